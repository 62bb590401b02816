// Names of keys as scripts and the inspector write them ("Space", "P", "LeftControl", "Up", "1").
#pragma once
#include <optional>
#include <string_view>

#include "platform/input/input_system.h"

namespace hf {

// The name of a key ("Unknown" for Key::Unknown and out-of-range values).
std::string_view keyName(Key k);
// The key of a name, case-insensitive; a few other spellings are accepted ("Enter", "Esc", "Ctrl",
// "LeftCtrl", "Num5" or "5", "Comma"...). Empty for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace hf
