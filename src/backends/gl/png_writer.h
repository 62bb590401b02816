// PNG files of RGBA pixels (screenshots), through stb_image_write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hf {
// Rows from the top; false when the file cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
}  // namespace hf
