/*
 * Keeps one owned entry per registered type, with two maps that point into those entries for
 * lookup by name and by C++ type. Lookups that find nothing return null.
 */
#include "platform/core/type_registry.h"

#include <algorithm>

namespace hf {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // The entry lives on the heap, so this pointer stays good when types_ grows and moves its
  // owners.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_.emplace(raw->name, raw);  // a later type of the same name never shadows the first
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  // The map's keys are std::string, so the view is copied for the search.
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& t : types_) out.push_back(t->name);
  // Entries are held in registration order; sorting makes the list independent of it.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace hf
