// Scene-file readers for the UI's choices, so a scene may write "alignment": "Left" as well as 0.
// Include this (after field_codecs.h) wherever a UI type's reflect() is defined.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/field_codecs.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace codec_detail {
template <class E, std::size_t N>
bool readChoice(const FieldSource& s, E& out, const std::array<std::string_view, N>& names, std::string& error) {
  if (auto name = s.asString()) {
    for (std::size_t i = 0; i < N; ++i)
      if (*name == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  } else if (auto v = s.asNumber(); v && *v == std::floor(*v) && *v >= 0 && *v < static_cast<double>(N)) {
    out = static_cast<E>(static_cast<int>(*v));
    return true;
  }
  std::string list;
  for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return expected(s, ("one of " + list + " (or its number)").c_str(), error);
}
}  // namespace codec_detail

template <>
struct FieldCodec<TextAlign> {
  static bool read(const FieldSource& s, TextAlign& out, std::string& error) {
    return codec_detail::readChoice(s, out, std::array<std::string_view, 3>{"Left", "Center", "Right"}, error);
  }
};

template <>
struct FieldCodec<NavigationMode> {
  static bool read(const FieldSource& s, NavigationMode& out, std::string& error) {
    return codec_detail::readChoice(
        s, out, std::array<std::string_view, 4>{"Automatic", "Vertical", "Horizontal", "None"}, error);
  }
};

template <>
struct FieldCodec<Ease> {
  static bool read(const FieldSource& s, Ease& out, std::string& error) {
    return codec_detail::readChoice(
        s, out, std::array<std::string_view, 4>{"Linear", "InOutQuad", "OutBack", "OutQuad"}, error);
  }
};

template <>
struct FieldCodec<TextEntry> {
  static bool read(const FieldSource& s, TextEntry& out, std::string& error) {
    return codec_detail::readChoice(s, out, std::array<std::string_view, 4>{"Fade", "Drop", "Pop", "Typewriter"},
                                    error);
  }
};

}  // namespace hf
