// Shortest round-trip text of floats and doubles, and reading them back, as std::to_chars and
// std::from_chars do; for standard libraries that lack their floating-point forms (the web build's).
// Only the plain forms: no chars_format, no precision. Built everywhere so the tests can hold it to
// the real ones.
#pragma once
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace hf::compat {

namespace float_chars_detail {

inline std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
T parse(const char* text) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The shortest text, in the shorter of fixed and scientific notation (fixed on a tie).
template <class T>
std::string shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  const T magnitude = std::fabs(value);

  // The fewest significant digits that read back as this very value.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char buf[64];
  int digits = 1;
  for (; digits < kMaxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(magnitude));
    if (parse<T>(buf) == magnitude) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(magnitude));
  // buf is "d.ddde+XX": the digits without the point, and the exponent.
  const std::string e = std::strchr(buf, 'e');
  std::string mantissa(buf, std::strchr(buf, 'e') - buf);
  const int exponent = std::atoi(e.c_str() + 1);
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int n = static_cast<int>(mantissa.size());

  std::string scientific = mantissa.substr(0, 1);
  if (n > 1) scientific += "." + mantissa.substr(1);
  scientific += e;  // printf's exponent is the one wanted: a sign and at least two digits

  std::string fixed;
  if (magnitude >= std::ldexp(T(1), std::numeric_limits<T>::digits)) {
    // Past the last odd integer every value is a whole number; fixed notation shows it exactly.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
    fixed = buf;
  } else if (exponent >= n - 1) {
    fixed = mantissa + std::string(static_cast<std::size_t>(exponent - n + 1), '0');
  } else if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else {
    fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<std::size_t>(exponent + 1));
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool startsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// Reads the longest prefix of [first, last) in the general format: an optional '-', then digits with
// an optional point (at least one digit) and an optional exponent, or "inf", "infinity", "nan".
template <class T>
std::from_chars_result read(const char* first, const char* last, T& out) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (startsWithNoCase(p, last, "inf")) {
    p += startsWithNoCase(p, last, "infinity") ? 8 : 3;
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (startsWithNoCase(p, last, "nan")) {
    p += 3;
    // "nan(chars)": letters, digits and '_' inside the brackets.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    out = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }
  const char* start = p;
  bool anyDigit = false, nonZero = false;
  for (; p != last && isDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && isDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text = (negative ? "-" : "") + std::string(start, p);
  const T value = parse<T>(text.c_str());
  if (std::isinf(value) || (value == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  out = value;
  return {p, std::errc()};
}

}  // namespace float_chars_detail

inline std::to_chars_result floatToChars(char* first, char* last, float value) {
  return float_chars_detail::put(first, last, float_chars_detail::shortest(value));
}
inline std::to_chars_result floatToChars(char* first, char* last, double value) {
  return float_chars_detail::put(first, last, float_chars_detail::shortest(value));
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return float_chars_detail::read(first, last, value);
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return float_chars_detail::read(first, last, value);
}

}  // namespace hf::compat
