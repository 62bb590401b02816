// The font atlas baked on a thread of its own while the caller opens the window and its GL context
// (baking is CPU work of some 15 ms); inline where a thread cannot start (a web build without them).
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "backends/gl/font_atlas.h"

namespace hf {

class FontBake {
 public:
  FontBake();  // starts baking the game's two fonts
  ~FontBake();
  FontBake(const FontBake&) = delete;
  FontBake& operator=(const FontBake&) = delete;

  // Waits for the bake: the atlas (not loaded, with `error` set, when a font could not be read). Once.
  std::unique_ptr<FontAtlas> take(std::string& error);

 private:
  void bake();
  std::unique_ptr<FontAtlas> atlas_ = std::make_unique<FontAtlas>();
  std::string error_;
  std::thread worker_;
};

}  // namespace hf
