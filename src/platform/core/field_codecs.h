// How each kind of field is read from a scene file and written back. Include this where a type's
// reflect() is defined. A module adds a kind by specialising FieldCodec<T> with
//   static bool read(const FieldSource&, T&, std::string& error);
//   static void write(const T&, FieldSink&);   // in the form read() takes, so a dump reads back
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/field_sink.h"
#include "platform/core/field_source.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"
#include "platform/core/type_registry.h"

namespace hf {

// The primary template is declared but has no body, so reflecting a field whose type has no codec
// stops the build instead of failing when a scene loads. Enable exists so that a partial
// specialisation can pick a whole family of types through enable_if, as the number, enum and
// component reference codecs do.
template <class T, class Enable = void>
struct FieldCodec;

namespace codec_detail {
// Returns false in every case, so a codec can set the message and report failure in a single
// return statement.
inline bool expected(const FieldSource& s, const char* what, std::string& error) {
  error = std::string("expected ") + what + ", got " + s.describe();
  return false;
}
// out must have room for maxN floats. Only s.size() of them are written, so a caller can preset
// defaults for optional trailing ones. A bad element stops the loop after earlier ones were
// stored, which is why callers pass a local array and not the field itself.
inline bool numbers(const FieldSource& s, float* out, std::size_t minN, std::size_t maxN, std::string& error,
                    const char* what) {
  if (!s.isArray() || s.size() < minN || s.size() > maxN) return expected(s, what, error);
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto v = s.at(i)->asNumber();
    // The bound is tested on the double, before narrowing: a value such as 1e39 does not fit in a
    // float.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e30) return expected(s, what, error);
    out[i] = static_cast<float>(*v);
  }
  return true;
}
// A float written as the double of its shortest decimal form, so 0.1f is written 0.1, not
// 0.100000001490116.
inline double shortest(float f) {
  // A non-finite value has no decimal form to shorten, so it goes to the sink as it is.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // One byte of buf is held back for the terminator, since to_chars writes none and strtod needs
  // one.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}
inline void writeNumbers(FieldSink& out, const float* v, std::size_t n) {
  out.beginArray();
  for (std::size_t i = 0; i < n; ++i) out.number(shortest(v[i]));
  out.endArray();
}
inline void writeObjectPath(const SceneObject* o, FieldSink& out) {
  if (o) out.string(o->path());
  else out.null();
}
// A Value holding none of these four types is written as null.
inline void writeValue(const Value& v, FieldSink& out) {
  if (auto* b = std::get_if<bool>(&v)) out.boolean(*b);
  else if (auto* i = std::get_if<int>(&v)) out.integer(*i);
  else if (auto* f = std::get_if<float>(&v)) out.number(shortest(*f));
  else if (auto* str = std::get_if<std::string>(&v)) out.string(*str);
  else out.null();
}
}  // namespace codec_detail

// A kind of field that can be written back.
template <class T>
concept WritableField = requires(const T& v, FieldSink& out) { FieldCodec<T>::write(v, out); };

template <>
struct FieldCodec<bool> {
  static bool read(const FieldSource& s, bool& out, std::string& error) {
    if (auto b = s.asBool()) {
      out = *b;
      return true;
    }
    return codec_detail::expected(s, "true or false", error);
  }
  static void write(const bool& v, FieldSink& out) { out.boolean(v); }
};

// The source hands over a double whatever T is, so the range has to be checked here before the
// cast. A refused value leaves the field as it was.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(const FieldSource& s, T& out, std::string& error) {
    auto v = s.asNumber();
    if (!v || !std::isfinite(*v)) return codec_detail::expected(s, "a number", error);
    if constexpr (std::is_floating_point_v<T>) {
      if (std::fabs(*v) > static_cast<double>(std::numeric_limits<T>::max()))
        return codec_detail::expected(s, "a number in range", error);
    }
    if constexpr (std::is_integral_v<T>) {
      // Fractions are refused, not rounded: an unsigned 8-bit field takes 255 but turns down 256,
      // -1 and 2.5.
      if (*v != std::floor(*v) || *v < static_cast<double>(std::numeric_limits<T>::min()) ||
          *v > static_cast<double>(std::numeric_limits<T>::max()))
        return codec_detail::expected(s, "a whole number in range", error);
    }
    out = static_cast<T>(*v);
    return true;
  }
  // Signed and unsigned integers take separate sink calls, because a large unsigned 64-bit value
  // passed as signed would come out negative.
  static void write(const T& v, FieldSink& out) {
    if constexpr (std::is_same_v<T, float>) out.number(codec_detail::shortest(v));
    else if constexpr (std::is_floating_point_v<T>) out.number(static_cast<double>(v));
    else if constexpr (std::is_signed_v<T>) out.integer(static_cast<std::int64_t>(v));
    else out.unsignedInteger(static_cast<std::uint64_t>(v));
  }
};

// A choice is stored as its number, not its name, so renumbering or reordering the enumerators
// changes what existing scene files mean.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool read(const FieldSource& s, T& out, std::string& error) {
    auto v = s.asNumber();
    if (!v || *v != std::floor(*v)) return codec_detail::expected(s, "the number of a choice", error);
    out = static_cast<T>(static_cast<int>(*v));
    return true;
  }
  static void write(const T& v, FieldSink& out) { out.integer(static_cast<std::int64_t>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static bool read(const FieldSource& s, std::string& out, std::string& error) {
    if (auto v = s.asString()) {
      out = *v;
      return true;
    }
    return codec_detail::expected(s, "a string", error);
  }
  static void write(const std::string& v, FieldSink& out) { out.string(v); }
};

template <>
struct FieldCodec<Vec2> {
  static bool read(const FieldSource& s, Vec2& out, std::string& error) {
    // Numbers are gathered in a local array first, so a bad second element does not leave the
    // field half changed.
    float v[2];
    if (!codec_detail::numbers(s, v, 2, 2, error, "an array of 2 numbers")) return false;
    out = {v[0], v[1]};
    return true;
  }
  static void write(const Vec2& v, FieldSink& out) {
    const float n[2] = {v.x, v.y};
    codec_detail::writeNumbers(out, n, 2);
  }
};

template <>
struct FieldCodec<Vec3> {
  static bool read(const FieldSource& s, Vec3& out, std::string& error) {
    float v[3];
    if (!codec_detail::numbers(s, v, 3, 3, error, "an array of 3 numbers")) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static void write(const Vec3& v, FieldSink& out) {
    const float n[3] = {v.x, v.y, v.z};
    codec_detail::writeNumbers(out, n, 3);
  }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vec4> {
  static bool read(const FieldSource& s, Vec4& out, std::string& error) {
    // The string form is tried first; anything that is not a string must then pass as an array of
    // 3 or 4 numbers.
    if (auto str = s.asString()) {
      const std::string& h = *str;
      if ((h.size() == 7 || h.size() == 9) && h[0] == '#') {
        // Alpha starts at 1, so the seven-character form without an alpha pair comes out opaque.
        float c[4] = {1, 1, 1, 1};
        // i steps over the digit pairs, each starting at i + 1. For "#ff8000" the pairs are "ff",
        // "80" and "00", giving 1, about 0.502 and 0; the loop ends at i = 6 because 7 is not
        // below the size. With nine characters i = 6 is still inside and fills alpha.
        for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
          char* end = nullptr;
          const std::string pair = h.substr(i + 1, 2);
          const long v = std::strtol(pair.c_str(), &end, 16);
          // strtol stops at the first character it can't use, so for "fg" end points at the g and
          // the colour is refused.
          if (*end) return codec_detail::expected(s, "a colour", error);
          c[i / 2] = static_cast<float>(v) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
      return codec_detail::expected(s, "a colour", error);
    }
    // The preset 1 survives when the array has only three elements, because numbers() leaves v[3]
    // alone.
    float v[4] = {0, 0, 0, 1};
    if (!codec_detail::numbers(s, v, 3, 4, error, "a colour [r, g, b, a]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  // Four numbers are written even when the colour was read from a hex string or from three
  // numbers; read() takes that form too.
  static void write(const Vec4& v, FieldSink& out) {
    const float n[4] = {v.x, v.y, v.z, v.w};
    codec_detail::writeNumbers(out, n, 4);
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  // The work is passed to the Vec3 codec, so a bad rotation is reported as needing an array of 3
  // numbers.
  static bool read(const FieldSource& s, Quat& out, std::string& error) {
    Vec3 e;
    if (!FieldCodec<Vec3>::read(s, e, error)) return false;
    out = quatFromEulerDegrees(e);
    return true;
  }
  // Angles to a ten-thousandth of a degree: the float error of the conversion (90 read back as
  // 90.00001) would otherwise grow with every write and read.
  static void write(const Quat& v, FieldSink& out) {
    Vec3 e = eulerDegreesFromQuat(v);
    for (int i = 0; i < 3; ++i) {
      float a = std::round(e[i] * 1e4f) / 1e4f;
      // Rounding can lift an angle just under a full turn, such as 359.99997, to 360; it is
      // written as 0, which is the same rotation.
      if (a >= 360.f || a == 0.f) a = 0.f;  // also turns -0 into 0
      e[i] = a;
    }
    FieldCodec<Vec3>::write(e, out);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  // Null clears the reference, while a path that leads nowhere is an error and leaves the old
  // reference in place.
  static bool read(const FieldSource& s, Ref<SceneObject>& out, std::string& error) {
    if (s.isNull()) {
      out = nullptr;
      return true;
    }
    auto path = s.asString();
    if (!path) return codec_detail::expected(s, "the path of an object", error);
    SceneObject* o = s.resolveObject(*path);
    if (!o) {
      error = "no object at \"" + *path + "\"";
      return false;
    }
    out = o;
    return true;
  }
  static void write(const Ref<SceneObject>& v, FieldSink& out) { codec_detail::writeObjectPath(v.get(), out); }
};

// A component reference names the object that carries it: the first component of that type there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  // Fails in two separate ways, with no object at the path or no such component on it, so the
  // message tells which to correct. T must provide kTypeName for the second message.
  static bool read(const FieldSource& s, Ref<T>& out, std::string& error) {
    if (s.isNull()) {
      out = nullptr;
      return true;
    }
    auto path = s.asString();
    if (!path) return codec_detail::expected(s, "the path of an object", error);
    SceneObject* o = s.resolveObject(*path);
    if (!o) {
      error = "no object at \"" + *path + "\"";
      return false;
    }
    T* c = o->getComponent<T>();
    if (!c) {
      error = "\"" + *path + "\" has no " + std::string(T::kTypeName);
      return false;
    }
    out = c;
    return true;
  }
  // The path written is that of the carrying object, since read() finds the component again from
  // its type. A reference whose get() gives null is written as null.
  static void write(const Ref<T>& v, FieldSink& out) {
    const T* c = v.get();
    codec_detail::writeObjectPath(c ? &c->object() : nullptr, out);
  }
};

template <>
struct FieldCodec<const Template*> {
  static bool read(const FieldSource& s, const Template*& out, std::string& error) {
    if (s.isNull()) {
      out = nullptr;
      return true;
    }
    auto name = s.asString();
    if (!name) return codec_detail::expected(s, "the name of a template", error);
    // The result goes straight into out, so after an unknown name the field holds null, not its
    // earlier template.
    out = s.resolveTemplate(*name);
    if (!out) {
      error = "no template named \"" + *name + "\"";
      return false;
    }
    return true;
  }
  static void write(const Template* const& v, FieldSink& out) {
    if (v) out.string(v->name);
    else out.null();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool read(const FieldSource& s, std::vector<T>& out, std::string& error) {
    if (!s.isArray()) return codec_detail::expected(s, "an array", error);
    // Items are read into a separate vector and moved over at the end, so one bad item leaves the
    // field's old contents whole. T must be default constructible.
    std::vector<T> result(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (!FieldCodec<T>::read(*s.at(i), result[i], error)) {
        // Each level puts its own index in front, so an error in nested arrays reads like "item 2:
        // item 0: expected a number, got ...".
        error = "item " + std::to_string(i) + ": " + error;
        return false;
      }
    }
    out = std::move(result);
    return true;
  }
  // The constraint makes a vector writable only if its items are. Without it WritableField would
  // hold for every vector, and Reflector::field would then fail to compile for items that have no
  // write().
  static void write(const std::vector<T>& v, FieldSink& out)
    requires WritableField<T>
  {
    out.beginArray();
    for (const T& item : v) FieldCodec<T>::write(item, out);
    out.endArray();
  }
};

// [{"target": path, "component": type, "method": name, "arg": value}, ...]
template <>
struct FieldCodec<Event> {
  static bool read(const FieldSource& s, Event& out, std::string& error) {
    if (!s.isArray()) return codec_detail::expected(s, "an array of bindings", error);
    Event result;
    for (std::size_t i = 0; i < s.size(); ++i) {
      auto b = s.at(i);
      auto target = b->member("target");
      auto method = b->member("method");
      auto tpath = target ? target->asString() : std::nullopt;
      auto mname = method ? method->asString() : std::nullopt;
      if (!tpath || !mname) {
        error = "binding " + std::to_string(i) + " needs a \"target\" and a \"method\"";
        return false;
      }
      MethodBinding mb;
      mb.targetPath = *tpath;
      mb.method = *mname;
      // The path is resolved once, here; targetPath keeps the text as written, which invoke() and
      // write() use once the target is gone.
      mb.target = s.resolveObject(*tpath);
      if (!mb.target) {
        error = "binding " + std::to_string(i) + ": no object at \"" + *tpath + "\"";
        return false;
      }
      if (auto comp = b->member("component")) {
        auto cname = comp->asString();
        if (!cname) return codec_detail::expected(*comp, "a component type name", error);
        mb.component = *cname;
      }
      // The method must exist on the target now, so a typo shows when the scene loads.
      bool found = false;
      // This must match the way Event::invoke picks a component, by type name if one is given and
      // then by method, or a binding accepted here might find nothing to call.
      for (const auto& c : mb.target->components())
        if ((mb.component.empty() || c->typeName() == mb.component) && c->typeInfo().method(mb.method)) found = true;
      if (!found) {
        error = "binding " + std::to_string(i) + ": \"" + *tpath + "\" has no method \"" + mb.method + "\"" +
                (mb.component.empty() ? "" : " on " + mb.component);
        return false;
      }
      // An argument given here wins over the value the event carries. An arg that is not a bool,
      // number or string leaves mb.argument unset.
      if (auto arg = b->member("arg")) {
        if (auto bv = arg->asBool()) mb.argument = *bv;
        else if (auto nv = arg->asNumber()) {
          // Whole numbers below 2e9 in size fit an int and become one, so 3 and 3.0 both arrive as
          // int 3; 2.5 and 3e9 become floats.
          if (*nv == std::floor(*nv) && std::fabs(*nv) < 2e9) mb.argument = static_cast<int>(*nv);
          else mb.argument = static_cast<float>(*nv);
        } else if (auto sv = arg->asString()) mb.argument = *sv;
      }
      result.addBinding(std::move(mb));
    }
    // Replaces the entire event, listeners included, so code has to add its listeners after the
    // field has been read.
    out = std::move(result);
    return true;
  }
  // The bindings a scene gave; listeners added by code have no form in a scene file.
  static void write(const Event& v, FieldSink& out) {
    out.beginArray();
    for (const MethodBinding& b : v.bindings()) {
      out.beginObject();
      out.key("target");
      // A live target is written by the path it has now; one that is gone falls back to the path
      // first given.
      if (const SceneObject* t = b.target.get()) out.string(t->path());
      else out.string(b.targetPath);
      // Left out when empty, so that reading it back again means the first component with the
      // method.
      if (!b.component.empty()) {
        out.key("component");
        out.string(b.component);
      }
      out.key("method");
      out.string(b.method);
      if (hasValue(b.argument)) {
        out.key("arg");
        codec_detail::writeValue(b.argument, out);
      }
      out.endObject();
    }
    out.endArray();
  }
};

// Stores a reader and, where possible, a writer that reach the field through the member pointer.
// The casts to C are unchecked, so both must be given a component that really is a C.
template <class C, class M>
Reflector& Reflector::field(const char* name, M C::*member) {
  FieldInfo f{name, [member](Component& c, const FieldSource& src, std::string& error) {
                return FieldCodec<M>::read(src, static_cast<C&>(c).*member, error);
              }, {}};
  // For a type without write(), get stays empty, and fieldJson gives null for such a field.
  if constexpr (WritableField<M>)
    f.get = [member](const Component& c, FieldSink& out) { FieldCodec<M>::write(static_cast<const C&>(c).*member, out); };
  info_.fields.push_back(std::move(f));
  return *this;
}

}  // namespace hf
