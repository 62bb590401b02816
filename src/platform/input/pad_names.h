// Game pad words, as the window reports a pad: its buttons (ButtonDown/ButtonUp of these names) and
// its sticks (Axis of these names, -1..1, right and up positive). A game binds them to its own axes
// and buttons (input_bindings.h); unbound, they read as buttons and axes of these names.
#pragma once

namespace hf::pad {

// Face buttons by their place on the usual layout: A bottom, B right, X left, Y top.
inline constexpr const char* A = "pad A";
inline constexpr const char* B = "pad B";
inline constexpr const char* X = "pad X";
inline constexpr const char* Y = "pad Y";
inline constexpr const char* Back = "pad Back";
inline constexpr const char* Guide = "pad Guide";
inline constexpr const char* Start = "pad Start";
inline constexpr const char* LeftStick = "pad LS";  // the sticks pressed in
inline constexpr const char* RightStick = "pad RS";
inline constexpr const char* LeftShoulder = "pad LB";
inline constexpr const char* RightShoulder = "pad RB";
inline constexpr const char* LeftTrigger = "pad LT";  // a trigger is down past half its travel
inline constexpr const char* RightTrigger = "pad RT";
inline constexpr const char* Up = "pad Up";  // the d-pad
inline constexpr const char* Down = "pad Down";
inline constexpr const char* Left = "pad Left";
inline constexpr const char* Right = "pad Right";

inline constexpr const char* LeftX = "pad LX";
inline constexpr const char* LeftY = "pad LY";
inline constexpr const char* RightX = "pad RX";
inline constexpr const char* RightY = "pad RY";

}  // namespace hf::pad
