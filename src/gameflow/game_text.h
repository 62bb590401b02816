// How the game writes numbers and flags into its labels and debug lines: floats in their shortest
// form ("0.05", "1"), whole amounts with thousands separators ("2,000"), flags as "True" and "False".
#pragma once
#include <charconv>
#include <string>

namespace hf {

inline std::string numberText(float v) {
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Money and prices as the English display culture writes them: "2,000", "-1,500", "0".
inline std::string groupedNumber(long long v) {
  const bool negative = v < 0;
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(u);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

inline std::string flagText(bool v) { return v ? "True" : "False"; }

// What a scored victim shows on the info text: "Wooden Box - 10 points".
inline std::string scoreText(const std::string& name, int points) {
  return name + " - " + std::to_string(points) + " points";
}

}  // namespace hf
