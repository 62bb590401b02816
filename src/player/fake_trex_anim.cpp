/*
 * Picks the clip the creature's model plays. On each frame update chooses between "idle" and
 * "move" from the body's velocity, while bites and jumps go through oneShot, which lowers the
 * shared canPlay_ flag and starts the hold routine that raises it again. While the flag is down
 * update returns early, so it cannot cross-fade over a running one-shot clip.
 */
#include "player/fake_trex_anim.h"

#include "gameflow/game_audio.h"
#include "gameflow/game_manager.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/rigidbody.h"

namespace hf {

void FakeTrexAnim::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("playerBody", &FakeTrexAnim::playerBody).field("animation", &FakeTrexAnim::animation);
  r.method("Bite", &FakeTrexAnim::Bite).method("BiteDown", &FakeTrexAnim::BiteDown).method("Jump", &FakeTrexAnim::Jump);
}

// A replacement found among the children is stored, so later calls return at the first test while
// it stays active. With none found the old reference comes back, possibly null, so callers must
// test the result.
Animation* FakeTrexAnim::clips() {
  Animation* set = animation.get();
  if (set && set->object().activeInHierarchy()) return set;
  for (Animation* shown : object().getComponentsInChildren<Animation>()) {
    animation = shown;
    return shown;
  }
  return set;
}

void FakeTrexAnim::start() {
  if (Animation* a = clips()) a->play("idle");
}

// A creature switched off in the middle of a one-shot clip (game over, the companion leaving) ends
// its hold routine with it; it comes back free to play.
void FakeTrexAnim::onEnable() { canPlay_ = true; }

void FakeTrexAnim::update() {
  if (!canPlay_ || !GameManager::hasGameStarted) return;
  Animation* a = clips();
  AudioSystem* audio = engine().system<AudioSystem>();
  const Rigidbody* body = playerBody.get();
  const Vec3 v = body ? body->velocity() : Vec3(0.f);
  // This is the squared speed, so walking starts above about 1.41: a velocity of (1, 0, 1) gives
  // exactly 2 and still counts as standing.
  if (glm::dot(v, v) > 2.f) {
    if (a) {
      a->setSpeed("move", 0.5f);
      a->crossFade("move");
    }
    if (audio && !audio->isPlaying("Foot")) audio->play("Foot", 1.f, 0.1f, 0.f);
  } else {
    if (a) a->crossFade("idle");
    if (audio && audio->isPlaying("Foot")) audio->stop("Foot", 0.2f);
  }
}

bool FakeTrexAnim::oneShot(const char* clip, float holdSeconds) {
  if (!canPlay_) return false;
  canPlay_ = false;
  if (Animation* a = clips()) a->crossFade(clip);
  startRoutine(hold(holdSeconds));
  return true;
}

Routine FakeTrexAnim::hold(float seconds) {
  co_await WaitForSeconds{seconds};
  canPlay_ = true;
}

void FakeTrexAnim::Bite() {
  // oneShot makes the same test, but too late for the sound and clip speed set before it: a
  // refused bite would still bleat.
  if (!canPlay_) return;
  playAudioEvent(engine(), "Bleat");
  if (Animation* a = clips()) a->setSpeed("attack", 0.75f);
  oneShot("attack", 0.45f);
}

void FakeTrexAnim::BiteDown() { oneShot("attack", 0.8f); }

void FakeTrexAnim::Jump() { oneShot("Jump", 0.5f); }

void SFX::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("DoBitten", &SFX::DoBitten).method("DoInvisible", &SFX::DoInvisible).method("DontInvisible", &SFX::DontInvisible);
}

}  // namespace hf
