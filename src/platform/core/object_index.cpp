// Objects by name and tag; each object knows its slot in both lists, so it leaves them at once.
#include "platform/core/object_index.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace hf {

// `slot` refers to the object's own field, so appending also tells the object where it sits.
void ObjectIndex::insert(Map& map, const std::string& key, SceneObject& o, std::size_t& slot) {
  auto& list = map[key];
  slot = list.size();
  list.push_back(&o);
}

// Constant-time removal: the last object moves into the freed slot and has its own slot corrected.
// With [A, B, C], erasing A at slot 0 gives [C, B] and C's slot becomes 0. The lists therefore
// keep no useful order, and searches must compare by scene order.
void ObjectIndex::erase(Map& map, const std::string& key, std::size_t& slot, bool tags) {
  auto it = map.find(key);
  if (it == map.end()) return;
  auto& list = it->second;
  SceneObject* last = list.back();
  list[slot] = last;
  (tags ? last->tagSlot_ : last->nameSlot_) = slot;
  list.pop_back();
  // Dropping emptied lists also keeps back() above valid, since a list found in the map holds at
  // least one object.
  if (list.empty()) map.erase(it);
}

void ObjectIndex::add(SceneObject& o) {
  insert(byName_, o.name_, o, o.nameSlot_);
  insert(byTag_, o.tag_, o, o.tagSlot_);
}

// The object must still be indexed under its current name and tag, because the stored slots are
// used as they are.
void ObjectIndex::remove(SceneObject& o) {
  erase(byName_, o.name_, o.nameSlot_, false);
  erase(byTag_, o.tag_, o.tagSlot_, true);
}

void ObjectIndex::rename(SceneObject& o, std::string name) {
  // The old name is the key to the old list, so this must come before the name changes.
  erase(byName_, o.name_, o.nameSlot_, false);
  o.name_ = std::move(name);
  insert(byName_, o.name_, o, o.nameSlot_);
}

void ObjectIndex::retag(SceneObject& o, std::string tag) {
  erase(byTag_, o.tag_, o.tagSlot_, true);
  o.tag_ = std::move(tag);
  insert(byTag_, o.tag_, o, o.tagSlot_);
}

// Climbs from the object to its top. Every step must be active, and with skipDestroyed none may be
// queued for destruction, so a child of a queued parent is left out too. The top must also be
// rooted.
bool ObjectIndex::reachable(const SceneObject& o, bool skipDestroyed) {
  const SceneObject* at = &o;
  while (true) {
    if (!at->activeInHierarchy_ || (skipDestroyed && at->destroyQueued_)) return false;
    const SceneObject* up = at->parent();
    if (!up) return at->rooted_;
    at = up;
  }
}

SceneObject* ObjectIndex::first(const Map& map, std::string_view key) {
  auto it = map.find(key);
  if (it == map.end()) return nullptr;
  SceneObject* best = nullptr;
  // One pass keeps the earliest object so far, which avoids sorting the list.
  for (SceneObject* o : it->second)
    if (reachable(*o) && (!best || inSceneOrder(*o, *best))) best = o;
  return best;
}

SceneObject* ObjectIndex::firstNamed(std::string_view name) const { return first(byName_, name); }

std::vector<SceneObject*> ObjectIndex::topsNamed(std::string_view name) const {
  std::vector<SceneObject*> out;
  auto it = byName_.find(name);
  if (it == byName_.end()) return out;
  for (SceneObject* o : it->second)
    if (!o->parent() && reachable(*o)) out.push_back(o);
  std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return inSceneOrder(*a, *b); });
  return out;
}
SceneObject* ObjectIndex::firstTagged(std::string_view tag) const { return first(byTag_, tag); }

std::vector<SceneObject*> ObjectIndex::allTagged(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (SceneObject* o : it->second)
    if (reachable(*o, true)) out.push_back(o);
  std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return inSceneOrder(*a, *b); });
  return out;
}

}  // namespace hf
