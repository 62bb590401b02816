/*
 * Keeps a sign's texts dark from awake() on and switches them as colliders enter and leave its
 * trigger. Colliders whose object lacks the "Player" tag change nothing, and the objects
 * themselves stay active because only the TextMesh components are toggled.
 */
#include "gameflow/sign_text.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/render/render_components.h"

namespace hf {

void DemoTextFade::reflect(Reflector& r) { Base::reflect(r); }

void DemoTextFade::awake() { showTexts(false); }

void DemoTextFade::showTexts(bool on) {
  for (const auto& child : object().children())
    for (TextMesh* text : child->getComponents<TextMesh>()) text->setEnabled(on);
}

void DemoTextFade::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player")) showTexts(true);
}

void DemoTextFade::onTriggerExit(Collider& other) {
  if (other.object().compareTag("Player")) showTexts(false);
}

}  // namespace hf
