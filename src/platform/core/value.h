// The argument of a call by name (a message, a delayed call, a button binding): nothing, or one value.
#pragma once
#include <string>
#include <variant>

namespace hf {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

inline bool hasValue(const Value& v) { return !std::holds_alternative<std::monostate>(v); }

}  // namespace hf
