// How the game writes numbers and flags into its labels and debug lines: floats in their shortest
// form ("0.05", "1"), flags as "True" and "False".
#pragma once
#include <charconv>
#include <string>

namespace hf {

inline std::string numberText(float v) {
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

inline std::string flagText(bool v) { return v ? "True" : "False"; }

// What a scored victim shows on the info text: "Wooden Box - 10 points".
inline std::string scoreText(const std::string& name, int points) {
  return name + " - " + std::to_string(points) + " points";
}

}  // namespace hf
