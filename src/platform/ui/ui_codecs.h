// Scene-file readers and writers for the UI's choices, so a scene may write "alignment": "Left" as
// well as 0; they are written back by name.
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
// The position of a name in `names` is the enum's value, so the arrays below must list the names
// in the order of the enumerators. Names match exactly, case included. When nothing matches, `out`
// is left as it was and `error` goes to expected().
template <class E, std::size_t N>
bool readChoice(const FieldSource& s, E& out, const std::array<std::string_view, N>& names, std::string& error) {
  if (auto name = s.asString()) {
    for (std::size_t i = 0; i < N; ++i)
      if (*name == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  } else if (auto v = s.asNumber(); v && *v == std::floor(*v) && *v >= 0 && *v < static_cast<double>(N)) {
    // Only a whole number from 0 to N - 1 gets here: with three names 2 is taken, while 3, -1, 1.5
    // and NaN fall through to the error.
    out = static_cast<E>(static_cast<int>(*v));
    return true;
  }
  std::string list;
  // Builds "Left, Center, Right" for the error; the first name gets no comma.
  for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return expected(s, ("one of " + list + " (or its number)").c_str(), error);
}
template <class E, std::size_t N>
void writeChoice(E v, const std::array<std::string_view, N>& names, FieldSink& out) {
  // A negative value turns into a huge index here, so it fails the range test too and is written
  // as its number instead of reading outside the array.
  const auto i = static_cast<std::size_t>(v);
  if (i < N) out.string(names[i]);
  else out.integer(static_cast<std::int64_t>(v));
}
}  // namespace codec_detail

template <>
struct FieldCodec<TextAlign> {
  static constexpr std::array<std::string_view, 3> kNames{"Left", "Center", "Right"};
  static bool read(const FieldSource& s, TextAlign& out, std::string& error) {
    return codec_detail::readChoice(s, out, kNames, error);
  }
  static void write(const TextAlign& v, FieldSink& out) { codec_detail::writeChoice(v, kNames, out); }
};

template <>
struct FieldCodec<NavigationMode> {
  static constexpr std::array<std::string_view, 4> kNames{"Automatic", "Vertical", "Horizontal", "None"};
  static bool read(const FieldSource& s, NavigationMode& out, std::string& error) {
    return codec_detail::readChoice(s, out, kNames, error);
  }
  static void write(const NavigationMode& v, FieldSink& out) { codec_detail::writeChoice(v, kNames, out); }
};

template <>
struct FieldCodec<Ease> {
  // Same order as the values of Ease: "OutBack" is at index 2, so it reads as Ease::OutBack, as
  // does the number 2.
  static constexpr std::array<std::string_view, 4> kNames{"Linear", "InOutQuad", "OutBack", "OutQuad"};
  static bool read(const FieldSource& s, Ease& out, std::string& error) {
    return codec_detail::readChoice(s, out, kNames, error);
  }
  static void write(const Ease& v, FieldSink& out) { codec_detail::writeChoice(v, kNames, out); }
};

template <>
struct FieldCodec<TextEntry> {
  static constexpr std::array<std::string_view, 4> kNames{"Fade", "Drop", "Pop", "Typewriter"};
  static bool read(const FieldSource& s, TextEntry& out, std::string& error) {
    return codec_detail::readChoice(s, out, kNames, error);
  }
  static void write(const TextEntry& v, FieldSink& out) { codec_detail::writeChoice(v, kNames, out); }
};

}  // namespace hf
