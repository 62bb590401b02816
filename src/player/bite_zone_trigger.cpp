/*
 * Keeps currentTarget in step with the trigger's entry and exit events, comparing by Rigidbody
 * pointer: entry appends a body not yet listed, exit erases it.
 */
#include "player/bite_zone_trigger.h"

#include <algorithm>

#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/eat_person.h"

namespace hf {

void BiteZoneTrigger::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("currentTarget", &BiteZoneTrigger::currentTarget);
}

void BiteZoneTrigger::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  // Matches the word anywhere in the name, so "Person2" counts too. The code then goes on: a
  // person with a Rigidbody also reaches the list below.
  if (o.name().find("Person") != std::string::npos)
    if (EatPerson* person = o.getComponent<EatPerson>()) person->GetEaten();  // no bite needed
  Rigidbody* body = o.getComponent<Rigidbody>();
  if (!body) return;
  if (std::find(currentTarget.begin(), currentTarget.end(), body) == currentTarget.end()) currentTarget.emplace_back(body);
}

void BiteZoneTrigger::onTriggerExit(Collider& other) {
  Rigidbody* body = other.object().getComponent<Rigidbody>();
  if (!body) return;
  std::erase_if(currentTarget, [&](const Ref<Rigidbody>& r) { return r.get() == body; });
}

}  // namespace hf
