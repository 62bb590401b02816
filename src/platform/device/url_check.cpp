#include "platform/device/url_check.h"

#include <cctype>

namespace hf {

namespace {
bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

bool isOpenableUrl(std::string_view url, std::string* why) {
  if (url.empty()) return fail(why, "the address is empty");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return fail(why, "the address holds spaces or control characters");
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return fail(why, "the address has no scheme");
  const std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return fail(why, "only http and https addresses are opened");
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return fail(why, "the address has no host");
  rest.remove_prefix(2);
  const auto hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (const auto port = authority.rfind(':'); port != std::string_view::npos && authority.front() != '[')
    authority = authority.substr(0, port);
  if (authority.empty()) return fail(why, "the address has no host");
  return true;
}

}  // namespace hf
