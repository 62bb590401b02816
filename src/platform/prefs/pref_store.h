// The preference store: 32-bit ints, 32-bit floats and strings under string keys.
// Writes stay in memory until a save; the engine saves on pause, on quit and soon after a write.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

enum class PrefType { Int, Float, String };

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  // An absent key, or one stored with another type, reads as `fallback`.
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
  virtual std::optional<PrefType> typeOf(std::string_view key) const = 0;

  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  // Writes every value to disk now; false (with a logged reason) when the disk refused.
  virtual bool save() = 0;
  // True while there are writes not yet saved (the engine saves about a second after the first).
  virtual bool dirty() const = 0;

  virtual std::vector<std::string> keys() const = 0;
  // The whole store as one JSON object of {"key": {"type": "int|float|string", "value": ...}}.
  virtual std::string toJson() const = 0;
};

}  // namespace hf
