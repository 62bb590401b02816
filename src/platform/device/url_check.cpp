#include "platform/device/url_check.h"

#include <cctype>
#include <cstdint>

namespace hf {

namespace {
bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which bytes from 0x80 up become
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The next code point of well-formed UTF-8 (no overlong forms, no surrogates), or -1.
std::int32_t nextCodePoint(std::string_view s, std::size_t& i) {
  // Moves `i` past the character only on success. The lead byte gives the number of continuation
  // bytes, the first payload bits and the least value that needs this length. Bytes C3 A9 give cp
  // = 3, then (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and so accepted.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return s[i++];
  int extra = 0;
  std::int32_t cp = 0;
  std::int32_t least = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The `least` test catches overlong forms: C0 AF decodes to 0x2F, a slash, but two bytes must
  // give 0x80 or more.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Characters a person cannot see or that change how the text around them is shown: spaces and
// separators of every script, direction marks and overrides, zero-width characters, controls.
bool hiddenOrSpacing(std::int32_t cp) {
  if (cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;
  switch (cp) {
    case 0x00A0: case 0x00AD: case 0x061C: case 0x1680: case 0x180E: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x2060: case 0x3000: case 0xFEFF:
      return true;
    default:
      break;
  }
  return (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// The percent sign is in the set, so escaped user names pass. '@', ':' and the backslash are not;
// the caller allows ':' itself.
bool isUnreservedOrSubDelim(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("-._~!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// A name of dot-separated labels of letters, digits and inner hyphens (an IPv4 address is one).
bool isHostName(std::string_view host) {
  if (host.size() > 253) return false;
  // Just one final dot is dropped. "a.." becomes "a.", whose last label is empty, so it still
  // fails below.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);  // a fully qualified name
  if (host.empty()) return false;
  std::size_t start = 0;
  // `<=` lets the loop run once more when a dot ends the name, so that the empty label after it is
  // seen and refused.
  while (start <= host.size()) {
    const auto dot = host.find('.', start);
    const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool isIpv6Literal(std::string_view inside) {
  if (inside.find(':') == std::string_view::npos) return false;
  for (char c : inside)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  return true;
}

bool isPort(std::string_view port) {
  // Five digits at most keep `value` at 99999 or less, so the sum cannot overflow before the range
  // is tested. Leading zeros are accepted: "00080" is 80.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}
}  // namespace

bool isOpenableUrl(std::string_view url, std::string* why) {
  if (url.empty()) return fail(why, "the address is empty");
  // The loop has no step of its own, as nextCodePoint advances `i`; on failure it does not, but
  // then the function returns at once.
  for (std::size_t i = 0; i < url.size();) {
    const std::int32_t cp = nextCodePoint(url, i);
    if (cp < 0) return fail(why, "the address is not valid UTF-8");
    if (hiddenOrSpacing(cp)) return fail(why, "the address holds spaces, invisible or control characters");
  }
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return fail(why, "the address has no scheme");
  const std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return fail(why, "only http and https addresses are opened");
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return fail(why, "the address has no host");
  rest.remove_prefix(2);
  // The authority must be cut off before looking for '@' or a port, since both '@' and ':' may
  // also stand in a path or query. With none of the three end marks, it is all that remains.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    // Browsers read a backslash as a slash: "a.com\@b.com" opens a.com, so only plain user names pass.
    for (char c : authority.substr(0, at))
      if (!isUnreservedOrSubDelim(c) && c != ':') return fail(why, "the address has a malformed user name");
    authority.remove_prefix(at + 1);
  }
  if (authority.empty()) return fail(why, "the address has no host");
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // An IPv6 literal holds colons of its own, so the port is looked for only after the closing
  // bracket; "[::1]:80" gives port "80".
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos || !isIpv6Literal(authority.substr(1, close - 1)))
      return fail(why, "the address has a malformed host");
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return fail(why, "the address has a malformed host");
      hasPort = true;
      port = authority.substr(close + 2);
    }
  } else {
    // Splitting at the first colon leaves any further one in the port: "a.com:1:2" gives "1:2",
    // which isPort refuses.
    if (const auto c = authority.find(':'); c != std::string_view::npos) {
      host = authority.substr(0, c);
      port = authority.substr(c + 1);
      hasPort = true;
    }
    if (host.empty()) return fail(why, "the address has no host");
    if (!isHostName(host)) return fail(why, "the address has a malformed host");
  }
  // hasPort tells "a.com" from "a.com:". The second has an empty port and is refused.
  if (hasPort && !isPort(port)) return fail(why, "the address has a malformed port");
  return true;
}

}  // namespace hf
