/*
 * Keeps flags about what is inside a trigger volume: each stay call sets them, an exit clears
 * them, and other components read them in between.
 */
#include "level/trigger_parent.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace hf {

void TriggerParent::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("tagsToCheck", &TriggerParent::tagsToCheck)
      .field("collided", &TriggerParent::collided)
      .field("colliding", &TriggerParent::colliding)
      .field("hitObject", &TriggerParent::hitObject);
}

void TriggerParent::awake() {
  const Collider* c = getComponent<Collider>();
  if (!c || !c->isTrigger())
    engine().log().error("'TriggerParent' script attached to object which does not have a trigger collider");
}

void TriggerParent::onTriggerStay(Collider& other) {
  // A body is what carries the collider: the creature's mouth and poison cloud count as the creature.
  const Rigidbody* body = other.attachedRigidbody();
  SceneObject& o = body ? body->object() : other.object();
  // With no tags to look for, only `colliding` is set; `collided` is kept for a body that matched
  // a tag.
  if (tagsToCheck.empty()) {
    hitObject = &o;
    colliding = true;
    return;
  }
  if (std::find(tagsToCheck.begin(), tagsToCheck.end(), o.tag()) == tagsToCheck.end()) return;
  hitObject = &o;
  collided = colliding = true;
}

// Any collider that leaves clears the flags, whichever it was; a counted body still inside sets
// them again at its next stay call.
void TriggerParent::onTriggerExit(Collider&) {
  collided = colliding = false;
  hitObject = nullptr;
}

}  // namespace hf
