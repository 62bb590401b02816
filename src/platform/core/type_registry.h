// Reflection: every component type registers its tunable fields (set from scene files, read back for
// dumps and the inspector) and its methods callable by name (button bindings, messages, delayed
// calls). One line per field or method:
//
//   void Door::reflect(Reflector& r) {
//     r.field("speed", &Door::speed).field("target", &Door::target).method("Open", &Door::Open);
//   }
//
// Component headers declare `HF_COMPONENT(Door, Component)` and `static void reflect(Reflector&)`;
// the definition of reflect includes "platform/core/field_codecs.h".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/value.h"

namespace hf {

class Component;
class FieldSource;
class FieldSink;

// Which hooks a type overrides; only those are called (see component.h): the per-frame ones, and the
// contact ones (trigger, collision, character-controller hit), which physics sends only to the
// components that have them.
enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookTrigger = 1u << 4,         // onTriggerEnter, Stay or Exit
  kHookCollision = 1u << 5,       // onCollisionEnter, Stay or Exit
  kHookControllerHit = 1u << 6,   // onControllerHit
};

struct FieldInfo {
  std::string name;
  // Sets the field from `src`; on failure returns false and fills `error` ("expected a number, got ...").
  std::function<bool(Component&, const FieldSource&, std::string& error)> set;
  // Writes the field's current value to `out` in the form `set` reads (references as object paths).
  // Empty only for a kind of field whose codec has no writer.
  std::function<void(const Component&, FieldSink& out)> get;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Whether this type is of each kind (component_kinds.h), by kind: -1 not known yet, 0 no, 1 yes.
  mutable std::vector<signed char> kinds;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

// A field a component inherits from a plain table of values, as a member of the component itself, so
// that it reflects like one it declares: r.field("cost", asMemberOf<Item>(&ItemValues::cost)).
template <class C, class Table, class M>
constexpr M C::*asMemberOf(M Table::*member) {
  static_assert(std::is_base_of_v<Table, C>);
  return static_cast<M C::*>(member);
}

class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  Reflector& field(const char* name, M C::*member);  // defined in field_codecs.h

  template <class C>
  Reflector& method(const char* name, void (C::*fn)()) {
    info_.methods.push_back({name, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  template <class C, class A>
  Reflector& method(const char* name, void (C::*fn)(A)) {
    info_.methods.push_back({name, [fn](Component& c, const Value& v) {
                               (static_cast<C&>(c).*fn)(argumentAs<std::decay_t<A>>(v));
                             }});
    return *this;
  }

  TypeInfo& info() { return info_; }

  // Converts a call's argument to the parameter type; a missing or mismatched one reads as zero/empty.
  template <class A>
  static A argumentAs(const Value& v);

 private:
  TypeInfo& info_;
};

// Detects at compile time which per-frame hooks T overrides.
template <class T>
constexpr std::uint32_t detectHooks();

class TypeRegistry {
 public:
  static TypeRegistry& global();

  // Registers T (once; later calls return the same entry). T needs kTypeName and static reflect.
  template <class T>
  const TypeInfo& add();

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<std::string> names() const;

 private:
  TypeInfo& insert(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class A>
A Reflector::argumentAs(const Value& v) {
  if constexpr (std::is_same_v<A, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<A>) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
    if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
    if (auto* b = std::get_if<bool>(&v)) return static_cast<A>(*b ? 1 : 0);
    return A{};
  } else if constexpr (std::is_floating_point_v<A>) {
    if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
    if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
    return A{};
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::string{};
  } else {
    static_assert(sizeof(A) == 0, "methods callable by name take bool, int, float or a string");
  }
}

}  // namespace hf
