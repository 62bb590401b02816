/*
 * The three readers share one pattern: ask the store for the key's type, return Absent with a zero
 * value if there is none, else fetch with the matching getter, convert, and record the status and
 * the original text. They never write to the store; that is left to the caller. Numbers held as
 * text go through parseNumber, and every narrowing to 32-bit integers, the clamped arithmetic
 * included, goes through clampToInt.
 */
#include "settings/stored_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/prefs/pref_store.h"

namespace hf {

namespace {

constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// Limits are tested before rounding, so 3e9 gives 2147483647 and the cast always fits. Halves
// round away from zero: 2.5 gives 3, -2.5 gives -3. NaN would pass both tests, so callers must
// exclude it first.
std::int32_t clampToInt(double v) {
  if (v <= kIntMin) return std::numeric_limits<std::int32_t>::min();
  if (v >= kIntMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::llround(v));
}

std::string floatText(float v) {
  // to_chars writes the shortest text that reads back as the same float (0.1f gives "0.1") and no
  // terminator, hence the string built from a range.
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// The whole text (spaces around allowed) as a finite number, or nothing.
std::optional<double> parseNumber(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t\r\n");
  std::size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return std::nullopt;
  const std::string trimmed = text.substr(b, e - b + 1);
  const char* start = trimmed.c_str();
  char* stop = nullptr;
  const double v = std::strtod(start, &stop);
  // The number must reach the end of the text: "12abc" stops at the "a" and is refused. "1e999"
  // overflows to infinity and is refused too.
  if (stop == start || *stop != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

Stored<std::int32_t> readStoredInt(const PrefStore& store, std::string_view key) {
  Stored<std::int32_t> out;
  const auto type = store.typeOf(key);
  if (!type) return out;
  switch (*type) {
    case PrefType::Int:
      out.value = store.getInt(key);
      out.raw = std::to_string(out.value);
      out.status = StoredStatus::Exact;
      break;
    case PrefType::Float: {
      const float f = store.getFloat(key);
      out.raw = floatText(f);
      if (std::isfinite(f)) {
        out.value = clampToInt(f);
        out.status = StoredStatus::Converted;
      } else {
        out.status = StoredStatus::Unreadable;
      }
      break;
    }
    case PrefType::String: {
      out.raw = store.getString(key);
      if (auto v = parseNumber(out.raw)) {
        out.value = clampToInt(*v);
        out.status = StoredStatus::Converted;
      } else {
        out.status = StoredStatus::Unreadable;
      }
      break;
    }
  }
  return out;
}

Stored<float> readStoredFloat(const PrefStore& store, std::string_view key) {
  Stored<float> out;
  const auto type = store.typeOf(key);
  if (!type) return out;
  switch (*type) {
    case PrefType::Float:
      out.value = store.getFloat(key);
      out.raw = floatText(out.value);
      out.status = std::isfinite(out.value) ? StoredStatus::Exact : StoredStatus::Unreadable;
      // The text was taken first, so raw still says "nan" or "inf" while the value falls back to
      // zero.
      if (!std::isfinite(out.value)) out.value = 0.f;
      break;
    case PrefType::Int:
      // A float holds whole numbers exactly only up to 16777216, so 16777217 loses its last unit
      // here; raw keeps all digits.
      out.value = static_cast<float>(store.getInt(key));
      out.raw = std::to_string(store.getInt(key));
      out.status = StoredStatus::Converted;
      break;
    case PrefType::String: {
      out.raw = store.getString(key);
      const auto v = parseNumber(out.raw);
      // 1e39 is finite as a double but beyond the float range, where the cast would be undefined.
      if (v && std::fabs(*v) <= std::numeric_limits<float>::max()) {
        out.value = static_cast<float>(*v);
        out.status = StoredStatus::Converted;
      } else {
        out.status = StoredStatus::Unreadable;
      }
      break;
    }
  }
  return out;
}

Stored<std::string> readStoredString(const PrefStore& store, std::string_view key) {
  Stored<std::string> out;
  const auto type = store.typeOf(key);
  if (!type) return out;
  switch (*type) {
    case PrefType::String:
      out.value = store.getString(key);
      out.status = StoredStatus::Exact;
      break;
    case PrefType::Int:
      out.value = std::to_string(store.getInt(key));
      out.status = StoredStatus::Converted;
      break;
    case PrefType::Float:
      out.value = floatText(store.getFloat(key));
      out.status = StoredStatus::Converted;
      break;
  }
  out.raw = out.value;
  return out;
}

std::int32_t addClamped(std::int32_t a, std::int64_t b) {
  // The sum is formed in 64 bits before clamping: 2147483647 + 1 gives 2147483647. The double may
  // round a huge sum, but only far outside the 32-bit range.
  return clampToInt(static_cast<double>(static_cast<std::int64_t>(a) + b));
}

std::int32_t mulClamped(std::int32_t a, std::int32_t b) {
  // Two 32-bit factors always fit a 64-bit product: 50000 * 50000 is 2500000000, which clamps to
  // 2147483647.
  return clampToInt(static_cast<double>(static_cast<std::int64_t>(a) * b));
}

}  // namespace hf
