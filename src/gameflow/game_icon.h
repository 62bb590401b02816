// The game's icon, painted by the program as the rest of its art: a horned creature's head on a
// rounded tile of meadow green under a day sky. RGBA, rows from the top, straight alpha.
#pragma once
#include <cstdint>
#include <vector>

namespace hf {

// `size` × `size` pixels (at least 16, at most 1024; other sizes are clamped).
std::vector<std::uint8_t> paintGameIcon(int size);

}  // namespace hf
