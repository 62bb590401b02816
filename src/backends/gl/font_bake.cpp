/*
 * Loads both fonts into atlas_ on a worker thread; take and the destructor join it before touching
 * atlas_ or error_, which bake writes without a lock.
 */
#include "backends/gl/font_bake.h"

#include <system_error>

namespace hf {

FontBake::FontBake() {
  try {
    worker_ = std::thread([this] { bake(); });
  } catch (const std::system_error&) {
    bake();
  }
}

FontBake::~FontBake() {
  if (worker_.joinable()) worker_.join();
}

void FontBake::bake() { atlas_->load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error_); }

std::unique_ptr<FontAtlas> FontBake::take(std::string& error) {
  if (worker_.joinable()) worker_.join();
  error = error_;
  return std::move(atlas_);
}

}  // namespace hf
