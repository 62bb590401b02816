// How deep a JSON text nests, found before parsing it: a parser that recurses can then be spared a
// hostile file. Counts brackets outside strings; it does not check that the text is JSON.
#pragma once
#include <cstddef>
#include <string_view>

namespace hf {

// Where the text first nests deeper than `limit`, or npos. Linear, no recursion.
std::size_t jsonTooDeepAt(std::string_view text, int limit);

}  // namespace hf
