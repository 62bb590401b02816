/*
 * Reuses copies of templates by switching them on and off. Each copy has a record that says which
 * template it came from, whether it is out and when it is due back; spawning, returning and the
 * per-frame update all work on these records. The records hold weak references, so a copy
 * destroyed elsewhere reads as null and its record is dropped at the next spawn.
 */
#include "platform/core/object_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void SpawnPool::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("poolName", &SpawnPool::poolName)
      .field("templates", &SpawnPool::templates)
      .field("preload", &SpawnPool::preload)
      .field("limit", &SpawnPool::limit);
}

SpawnPool* SpawnPool::find(Engine& engine, std::string_view name) {
  for (SpawnPool* p : engine.findObjectsOfType<SpawnPool>())
    if (p->poolName == name) return p;
  return nullptr;
}

void SpawnPool::awake() {
  // The limit plays no part here, as it counts only copies that are out. A preload of 3 with two
  // templates makes up to 6 idle copies.
  for (const Template* t : templates)
    if (t)
      for (int i = 0; i < preload; ++i) make(*t);
}

SceneObject* SpawnPool::make(const Template& t) {
  SceneObject* o = engine().instantiate(t, &object());
  if (!o) return nullptr;
  o->setActive(false);
  // spawn relies on a new record being the last one.
  copies_.push_back({Ref<SceneObject>(o), &t, false, -1});
  return o;
}

SceneObject* SpawnPool::spawn(std::string_view name, const Vec3& position, const Quat& rotation) {
  for (const Template* t : templates)
    if (t && (name.empty() || t->name == name)) return spawn(*t, position, rotation);
  engine().log().warning("the pool \"" + poolName + "\" has no template \"" + std::string(name) + "\"");
  return nullptr;
}

SceneObject* SpawnPool::spawn(const Template& t, const Vec3& position, const Quat& rotation) {
  // Done before any pointer into copies_ is taken, because erasing shifts the records.
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.object; }),
                copies_.end());
  int live = 0;
  Copy* idle = nullptr;
  for (auto& c : copies_) {
    if (c.from != &t) continue;
    if (c.out) ++live;
    else if (!idle) idle = &c;
  }
  // With a limit of 2 and two copies out, this gives null even if an idle one exists.
  if (limit > 0 && live >= limit) return nullptr;
  SceneObject* o = idle ? idle->object.get() : make(t);
  if (!o) return nullptr;
  Copy* copy = idle;
  // make() may have reallocated copies_, so the new record is looked up afterwards.
  if (!copy) copy = &copies_.back();
  copy->out = true;
  copy->returnAt = -1;
  o->transform().setPosition(position);
  o->transform().setRotation(rotation);
  // Activation comes last, so onEnable sees the copy in place and already marked as out.
  o->setActive(true);
  return o;
}

bool SpawnPool::despawn(SceneObject& o, float delay) {
  for (auto& c : copies_) {
    if (c.object.get() != &o) continue;
    if (!c.out) return true;
    if (delay > 0) {
      // Only notes the time; update() does the return. At time 10 a delay of 2 gives 12, and a
      // later call with a delay replaces it.
      c.returnAt = time().time() + delay;
      return true;
    }
    // The record is settled before deactivation, so an onDisable that despawns the same object
    // finds it already returned.
    c.out = false;
    c.returnAt = -1;
    o.setActive(false);
    return true;
  }
  return false;
}

void SpawnPool::update() {
  const double now = time().time();
  // Goes by index because a return runs onDisable, which may spawn and so reallocate copies_.
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    Copy& c = copies_[i];
    if (c.out && c.returnAt >= 0 && now >= c.returnAt)
      if (SceneObject* o = c.object.get()) despawn(*o);
  }
}

bool SpawnPool::isSpawned(const SceneObject& o) const {
  return std::any_of(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.object.get() == &o && c.out; });
}

// A copy waiting out its delay still counts as spawned; a destroyed one counts neither here nor as
// idle.
int SpawnPool::spawnedCount() const {
  return static_cast<int>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.object && c.out; }));
}

int SpawnPool::idleCount() const {
  return static_cast<int>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.object && !c.out; }));
}

}  // namespace hf
