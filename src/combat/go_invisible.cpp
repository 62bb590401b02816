/*
 * Runs a timed power and the look that goes with it. A press or key starts one routine, which
 * holds the static isInvisible for 14 s, keeps the button disabled for 17 s and sends a message
 * when the effect starts and ends. InvisibleShimmer answers by saving its renderers' colours,
 * rewriting them every frame and putting them back. The button's enabled state doubles as the
 * ready flag, and onDisable in both classes undoes a use that is cut short.
 */
#include "combat/go_invisible.h"

#include <cmath>

#include "gameflow/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/input/on_screen_controls.h"
#include "platform/render/render_components.h"
#include "progression/snake_stats.h"

namespace hf {

void GoInvisible::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("invisibleButton", &GoInvisible::invisibleButton);
  r.method("GoInvisiblePressed", &GoInvisible::GoInvisiblePressed).method("SetButtonActive", &GoInvisible::SetButtonActive);
}

void GoInvisible::start() { isInvisible = false; }

void GoInvisible::SetButtonActive() {
  if (OnScreenButton* b = invisibleButton.get()) b->setButtonEnabled(true);
}

void GoInvisible::update() {
  // The keyboard path opens while a game runs and the power is ready, as the on-screen button is.
  const OnScreenButton* b = invisibleButton.get();
  // With no button wired the power counts as ready; with one, the rest from 14 s to 17 s blocks
  // the key although isInvisible is already false.
  SnakeStats::canGoInvisble = GameManager::hasGameStarted && (!b || b->buttonEnabled());
  const InputSystem* input = engine().system<InputSystem>();
  if (input && input->getButtonDown("Invisible") && SnakeStats::canGoInvisble && !input->isMobilePlatform())
    GoInvisiblePressed();
}

void GoInvisible::GoInvisiblePressed() {
  // The flag is set before the routine starts, so a second press in the same frame starts nothing.
  if (isInvisible) return;
  isInvisible = true;
  startRoutine(iGoInvisible());
}

void GoInvisible::onDisable() {
  // A use cut short (the creature is switched off at a game over) ends here rather than leaving the
  // creature unseen and the button off for good when a continued game switches it on again.
  if (!using_) return;
  using_ = false;
  isInvisible = false;
  object().sendMessage("DontInvisible");
  if (AudioSystem* audio = engine().system<AudioSystem>()) audio->stop("Invisible");
  if (OnScreenButton* b = invisibleButton.get()) b->setButtonEnabled(true);
}

Routine GoInvisible::iGoInvisible() {
  using_ = true;
  AudioSystem* audio = engine().system<AudioSystem>();
  object().sendMessage("DoInvisible");
  if (OnScreenButton* b = invisibleButton.get()) b->setButtonEnabled(false);
  if (audio) audio->play("Invisible");
  co_await WaitForSeconds{11.f};
  object().sendMessage("DontInvisible");
  if (audio) audio->stop("Invisible");
  co_await WaitForSeconds{3.f};
  isInvisible = false;
  co_await WaitForSeconds{3.f};
  if (OnScreenButton* b = invisibleButton.get()) b->setButtonEnabled(true);
  using_ = false;
}

void InvisibleShimmer::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("model", &InvisibleShimmer::model)
      .field("alpha", &InvisibleShimmer::alpha)
      .field("shimmer", &InvisibleShimmer::shimmer)
      .field("speed", &InvisibleShimmer::speed)
      .field("tint", &InvisibleShimmer::tint);
  r.method("DoInvisible", &InvisibleShimmer::DoInvisible).method("DontInvisible", &InvisibleShimmer::DontInvisible);
}

void InvisibleShimmer::DoInvisible() {
  // A repeat while on would save the faded colours as the originals, and DontInvisible could not
  // bring the real ones back.
  if (on_) return;
  on_ = true;
  SceneObject& root = model ? *model.get() : object();
  // The model shown now: a creature chosen in the menu hides the others.
  for (MeshRenderer* m : root.getComponentsInChildren<MeshRenderer>()) {
    const Vec3 local = root.transform().inverseTransformPoint(m->transform().position());
    // The phase, in radians, comes from the renderer's place in the model: z = 1.5 and y = 0.2
    // give 3.2.
    faded_.push_back({m, m->color, local.z * 2.f + local.y});
  }
  update();
}

void InvisibleShimmer::DontInvisible() {
  if (!on_) return;
  on_ = false;
  for (const Faded& f : faded_)
    if (MeshRenderer* m = f.renderer.get()) m->color = f.color;
  faded_.clear();
}

void InvisibleShimmer::update() {
  if (!on_) return;
  const float t = static_cast<float>(time().time());
  for (const Faded& f : faded_) {
    MeshRenderer* m = f.renderer.get();
    if (!m) continue;
    const float wave = std::sin(t * speed + f.phase);
    const float glint = 0.5f + 0.5f * wave;
    const Vec3 rgb = glm::mix(Vec3(f.color), Vec3(tint), 0.35f + 0.25f * glint);
    // With the defaults the factor swings from 0.20 to 0.50 of the saved alpha; the clamp keeps
    // other settings from reaching 0 or 1.
    m->color = Color(rgb, f.color.w * std::clamp(alpha + shimmer * wave, 0.05f, 0.95f));
  }
}

void InvisibleShimmer::onDisable() { DontInvisible(); }

}  // namespace hf
