/*
 * Prints a message to stderr with the wall-clock time in seconds, if HF_STAMPS is in the
 * environment at the first call.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
namespace hf {
inline void scratchStamp(const std::string& what) {
  static const bool on = std::getenv("HF_STAMPS") != nullptr;
  if (!on) return;
  const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "%.4f STAMP %s\n", wall, what.c_str());
}
}  // namespace hf
