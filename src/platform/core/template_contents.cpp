/*
 * Walks the parsed JSON of a template without building objects, following each "template" name
 * through the scene manager into the description it copies. Both walks keep a list of descriptions
 * still to visit instead of recursing. The count expands a template wherever it is named outside
 * itself, since each copy makes objects; the search for names enters each template once, since a
 * second walk would find nothing new.
 */
#include "platform/core/template_contents.h"

#include <algorithm>

#include "platform/core/scene_builder.h"
#include "platform/core/scene_manager.h"

namespace hf {

using nlohmann::json;

namespace {

// The template a description copies ({"template": NAME, ...}), or null.
const Template* copied(SceneManager& scenes, const json& desc) {
  if (!desc.is_object()) return nullptr;
  const auto t = desc.find("template");
  if (t == desc.end() || !t->is_string()) return nullptr;
  const Template* tpl = scenes.findTemplate(t->get<std::string>());
  return tpl && tpl->data ? tpl : nullptr;
}

const json* childrenOf(const json& desc) {
  if (!desc.is_object()) return nullptr;
  const auto it = desc.find("children");
  return it != desc.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

int objectsInCopy(SceneManager& scenes, const Template& t) {
  if (!t.data) return 0;
  // One past the limit, so a caller can tell a copy that is exactly full from one that is too
  // large.
  constexpr int kPast = kMaxObjectsPerBuild + 1;
  int n = 0;
  // Depth first; a copy's own objects stand in for the object that names it. The templates being
  // expanded on the way down are kept, so a template inside itself is not expanded again.
  struct Step {
    const json* desc;
    std::vector<const Template*> within;
  };
  std::vector<Step> todo{{&t.data->object, {&t}}};
  while (!todo.empty() && n < kPast) {
    Step s = std::move(todo.back());
    todo.pop_back();
    if (const Template* inner = copied(scenes, *s.desc);
        inner && std::find(s.within.begin(), s.within.end(), inner) == s.within.end()) {
      // Only the copy's branch carries the inner template; it is taken off again so that this
      // object's own children may name the same one and have it counted.
      s.within.push_back(inner);
      todo.push_back({&inner->data->object, s.within});
      s.within.pop_back();
      // Say the naming object has one child and the inner template a top with one child: -1 and +1
      // here, then 1 for each of the other three, 3 in all.
      --n;  // the copy's top object is the object that names it
    }
    ++n;
    if (const json* children = childrenOf(*s.desc))
      for (const json& c : *children) todo.push_back({&c, s.within});
  }
  return std::min(n, kPast);
}

std::vector<const Template*> templatesNamedIn(SceneManager& scenes, const Template& t, std::string_view type,
                                              std::string_view field) {
  std::vector<const Template*> found, walked{&t};
  auto name = [&](const json& v) {
    if (!v.is_string()) return;
    const Template* named = scenes.findTemplate(v.get<std::string>());
    if (named && std::find(found.begin(), found.end(), named) == found.end()) found.push_back(named);
  };
  if (!t.data) return found;
  std::vector<const json*> todo{&t.data->object};
  while (!todo.empty()) {
    const json& desc = *todo.back();
    todo.pop_back();
    if (!desc.is_object()) continue;
    if (const auto cs = desc.find("components"); cs != desc.end() && cs->is_array())
      for (const json& c : *cs) {
        if (!c.is_object() || c.value("type", std::string()) != type) continue;
        const auto v = c.find(std::string(field));
        if (v == c.end()) continue;
        if (v->is_array())
          for (const json& item : *v) name(item);
        else
          name(*v);
      }
    // Components written beside the template name were read above and the template's own are read
    // too, so the result holds names from both.
    if (const Template* inner = copied(scenes, desc);
        inner && std::find(walked.begin(), walked.end(), inner) == walked.end()) {
      walked.push_back(inner);
      todo.push_back(&inner->data->object);
    }
    if (const json* children = childrenOf(desc))
      for (const json& c : *children) todo.push_back(&c);
  }
  return found;
}

}  // namespace hf
