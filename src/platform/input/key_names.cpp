/*
 * Translates between key values and their written names with one table indexed by the key's number
 * and a short list of other spellings. Both directions use the same table, so a name from keyName
 * leads back to its key, except "Unknown".
 */
#include "platform/input/key_names.h"

#include <array>
#include <cctype>
#include <string>

namespace hf {

namespace {
// The order must match enum Key exactly, because the position is the key's value. A new key needs
// its name at the same place here.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "Space", "Escape", "Return", "Backspace", "Tab", "Up", "Down", "Left", "Right",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F11", "AndroidBack",
    "MouseLeft", "MouseRight", "MouseMiddle", "Comma", "Period", "F12"};

struct Alias {
  std::string_view name;
  Key key;
};
// Written in lower case, because keyFromName lowers its input but not these entries before
// comparing.
constexpr Alias kAliases[] = {
    {"enter", Key::Return},       {"esc", Key::Escape},          {"ctrl", Key::LeftControl},
    {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl}, {"shift", Key::LeftShift},
    {"alt", Key::LeftAlt},        {"back", Key::AndroidBack},    {"uparrow", Key::Up},
    {"downarrow", Key::Down},     {"leftarrow", Key::Left},      {"rightarrow", Key::Right},
    {",", Key::Comma},            {".", Key::Period},            {" ", Key::Space},
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string_view keyName(Key k) {
  // A negative value turns into a huge index here and so also ends up as "Unknown".
  const auto i = static_cast<std::size_t>(k);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<Key> keyFromName(std::string_view name) {
  const std::string n = lower(name);
  // Relies on Num0 to Num9 being consecutive in the enum: "5" gives Num0 + 5, which is Num5.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
  // Starts at 1 so that the word "Unknown" counts as no key instead of giving Key::Unknown.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (lower(kNames[i]) == n) return static_cast<Key>(i);
  for (const Alias& a : kAliases)
    if (a.name == n) return a.key;
  return std::nullopt;
}

}  // namespace hf
