// hornfield-icon FILE.png [SIZE]: writes the game's icon (256 pixels unless told) for the desktop's
// menus; the install step runs it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/gl/png_writer.h"
#include "gameflow/game_icon.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: hornfield-icon FILE.png [SIZE]\n");
    return 2;
  }
  int size = 256;
  if (argc == 3) {
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    if (!end || *end || n < 16 || n > 1024) {
      std::fprintf(stderr, "hornfield-icon: SIZE is a whole number from 16 to 1024\n");
      return 2;
    }
    size = static_cast<int>(n);
  }
  if (!hf::writePng(argv[1], hf::paintGameIcon(size), size, size)) {
    std::fprintf(stderr, "hornfield-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
