// How scene files write the level's own field kinds: a path's kind by name ("PlayOnce", "Loop",
// "PingPong", or its number) and the overlay's skin ({"origin": [x, y], "fontSize": 18, "color":
// [r, g, b, a]}, every member optional). Include after field_codecs.h where these types are reflected.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "level/move_to_points.h"
#include "level/pickups.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/ui_codecs.h"

namespace hf {

template <>
struct FieldCodec<MoveToPoints::type> {
  static constexpr std::array<std::string_view, 3> kNames{"PlayOnce", "Loop", "PingPong"};
  static bool read(const FieldSource& s, MoveToPoints::type& out, std::string& error) {
    return codec_detail::readChoice(s, out, kNames, error);
  }
  static void write(const MoveToPoints::type& v, FieldSink& out) { codec_detail::writeChoice(v, kNames, out); }
};

template <>
struct FieldCodec<GuiSkin> {
  static bool read(const FieldSource& s, GuiSkin& out, std::string& error) {
    if (s.isNull()) return true;
    if (!s.isObject()) return codec_detail::expected(s, "a skin: {\"origin\", \"fontSize\", \"color\"}", error);
    GuiSkin skin = out;
    if (!member(s, "origin", skin.origin, error) || !member(s, "fontSize", skin.fontSize, error) ||
        !member(s, "color", skin.color, error))
      return false;
    out = skin;
    return true;
  }
  static void write(const GuiSkin& v, FieldSink& out) {
    out.beginObject();
    out.key("origin");
    FieldCodec<Vec2>::write(v.origin, out);
    out.key("fontSize");
    FieldCodec<float>::write(v.fontSize, out);
    out.key("color");
    FieldCodec<Vec4>::write(v.color, out);
    out.endObject();
  }

 private:
  template <class T>
  static bool member(const FieldSource& s, const char* key, T& value, std::string& error) {
    auto m = s.member(key);
    if (!m || m->isNull()) return true;
    if (FieldCodec<T>::read(*m, value, error)) return true;
    error = std::string("\"") + key + "\": " + error;
    return false;
  }
};

}  // namespace hf
