// Reading stored values that may have been written with another type (an older build, a hand edit):
// a number kept as text or as a float is converted, and what cannot be read is reported, not lost.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

class PrefStore;

enum class StoredStatus {
  Absent,      // no such key
  Exact,       // stored with the expected type
  Converted,   // stored with another type, but it holds a usable value
  Unreadable,  // stored, but nothing usable can be made of it (text that is no number, NaN)
};

template <class T>
struct Stored {
  StoredStatus status = StoredStatus::Absent;
  T value{};           // the value read or converted; the type's zero otherwise
  std::string raw;     // the stored value as text, for messages and for keeping it aside
  bool usable() const { return status == StoredStatus::Exact || status == StoredStatus::Converted; }
};

// Integers: a float is rounded and clamped to the 32-bit range; text is read as a decimal number.
Stored<std::int32_t> readStoredInt(const PrefStore& store, std::string_view key);
// Floats: an integer is widened; text is read as a number.
Stored<float> readStoredFloat(const PrefStore& store, std::string_view key);
// Strings: a number is written as its text.
Stored<std::string> readStoredString(const PrefStore& store, std::string_view key);

// a + b kept inside the 32-bit range, so a large credit never wraps a wallet round to a debt.
std::int32_t addClamped(std::int32_t a, std::int64_t b);
std::int32_t mulClamped(std::int32_t a, std::int32_t b);

}  // namespace hf
