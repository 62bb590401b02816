// Object pools: named pools of template copies that are handed out and taken back instead of being
// created and destroyed. A hand-out activates the copy (onEnable runs); a return deactivates it
// (onDisable runs). A pool is a component, so it belongs to its scene; find one by name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
struct Template;

class SpawnPool : public Component {
  HF_COMPONENT(SpawnPool, Component)
 public:
  static void reflect(Reflector& r);

  std::string poolName = "Pool";
  std::vector<const Template*> templates;  // what the pool can hand out
  int preload = 0;                         // copies of each template made when the pool awakes
  int limit = 0;                           // most live copies of one template; 0: no limit

  // The pool of that name among the active objects, or null.
  static SpawnPool* find(Engine& engine, std::string_view poolName);

  // A copy of the template of that name (or of `templates[0]` when empty) at a place, active.
  // Null when the pool has no such template or its limit is reached.
  SceneObject* spawn(std::string_view templateName, const Vec3& position, const Quat& rotation);
  SceneObject* spawn(const Template& t, const Vec3& position, const Quat& rotation);
  // Takes a copy back (deactivated, kept under the pool); after `delay` seconds of scaled time if given.
  // False when the object is not one of this pool's.
  bool despawn(SceneObject& o, float delay = 0.f);
  bool isSpawned(const SceneObject& o) const;
  int spawnedCount() const;
  int idleCount() const;

  void awake() override;
  void update() override;

 private:
  struct Copy {
    Ref<SceneObject> object;
    const Template* from;
    bool out;
    double returnAt;  // < 0: no return pending
  };
  SceneObject* make(const Template& t);
  std::vector<Copy> copies_;
};

}  // namespace hf
