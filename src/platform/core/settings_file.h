// A small data file of named settings (a build's ids and addresses): one JSON object whose nested
// objects give dotted names ({"store": {"host": "..."}} is "store.host"). Numbers and true/false are
// kept as their text. Reading only; nothing here knows which settings a game has.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace hf {

// A build's settings are a few hundred bytes; a larger file is refused unread.
constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

using SettingsTable = std::map<std::string, std::string, std::less<>>;

// False, with `error` naming the file and what is wrong, when it cannot be read as such an object (only
// a regular file of at most kMaxSettingsFileBytes is read: a FIFO or a device is never waited on);
// `out` then keeps what it held.
bool readSettingsFile(const std::string& path, SettingsTable& out, std::string& error);

}  // namespace hf
