// Preferences held only in memory: the store used by tests, and the value map the file store loads into.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace hf {

class MemoryPrefStore : public PrefStore {
 public:
  bool hasKey(std::string_view key) const override;
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.f) const override;
  std::string getString(std::string_view key, std::string_view fallback = "") const override;
  std::optional<PrefType> typeOf(std::string_view key) const override;

  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  // Nothing to write: only marks the store clean.
  bool save() override;
  bool dirty() const override { return dirty_; }

  std::vector<std::string> keys() const override;  // sorted
  // Floats are written in their shortest exact form; NaN and infinities, which JSON has no
  // number for, as the strings "nan", "inf" and "-inf". Invalid UTF-8 in strings becomes U+FFFD.
  std::string toJson() const override;

 protected:
  void setDirty(bool dirty) { dirty_ = dirty; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  void set(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace hf
