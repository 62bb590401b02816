// Which URLs the game may hand to the browser: http and https with a well-formed host (ASCII
// labels, or an IPv6 literal) and port, in valid UTF-8 with no spaces, separators, direction
// controls or other invisible characters anywhere; nothing else (no file:, no javascript:, no
// custom schemes). Every device backend asks this one function.
#pragma once
#include <string>
#include <string_view>

namespace hf {

// True when `url` may be opened; otherwise false with `why` set to a short reason for the log.
bool isOpenableUrl(std::string_view url, std::string* why = nullptr);

}  // namespace hf
