/*
 * Carries a hit from the first sound to death and return. Bites and poison lower currentHealth,
 * set dead and call Death(), which either resets the object on the spot or runs DeathSeq() and
 * then ReSpawn(); dead refuses further hits in between. An object with a health slider is also
 * watched by update(), which drains it and ends the game. All instances share one count of effects
 * on screen, which limits the effects of poison kills and which EffectAutoDespawn lowers again.
 */
#include "combat/health.h"

#include <algorithm>

#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/game_text.h"
#include "gameflow/show_info.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/core/object_pool.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/ui/widgets.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"

namespace hf {

void Health::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("impactSound", &Health::impactSound)
      .field("deadSound", &Health::deadSound)
      .field("currentHealth", &Health::currentHealth)
      .field("startHealth", &Health::startHealth)
      .field("takeImpactDmg", &Health::takeImpactDmg)
      .field("respawn", &Health::respawn)
      .field("spawnOnDeath", &Health::spawnOnDeath)
      .field("spawnOnHit", &Health::spawnOnHit)
      .field("activateOnDeath", &Health::activateOnDeath)
      .field("dead", &Health::dead)
      .field("flashing", &Health::flashing)
      .field("respawnPos", &Health::respawnPos)
      .field("deathAnim", &Health::deathAnim)
      .field("legacyAnimatorController", &Health::legacyAnimatorController)
      .field("canDestroy", &Health::canDestroy)
      .field("hasScored", &Health::hasScored)
      .field("levelUpPoints", &Health::levelUpPoints)
      .field("name", &Health::name)
      .field("score", &Health::score)
      .field("model", &Health::model)
      .field("healthSlider", &Health::healthSlider)
      .field("healthPoints", &Health::healthPoints)
      .field("bloodSplatter", &Health::bloodSplatter)
      .field("heart", &Health::heart);
  r.method("TakeHitFromCharController", &Health::TakeHitFromCharController)
      .method("TakeHitFromFlame", &Health::TakeHitFromFlame)
      .method("Death", &Health::Death)
      .method("spawnHit", &Health::spawnHit);
}

void Health::start() {
  Engine& e = engine();
  if (SceneObject* o = e.find("Level")) levelUp = o->getComponent<LevelUp>();
  particlePos = e.find("PrefabPos");
  if (SceneObject* o = e.find("LabelInfo")) showInfo = o->getComponent<ShowInfo>();
  resetStatics();  // the effects of a level that went are not on this one's screen
  shapesPool = SpawnPool::find(e, "Shapes");
  if (SceneObject* o = e.find("GameManager")) scoreMaf = o->getComponent<ScoreMaf>();
  if (currentHealth <= 0.f)
    e.log().warning(object().name() + " has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start");
  source_ = getComponent<AudioSource>();
  if (AudioSource* s = source_.get()) s->playOnAwake = false;
  // Two starting values exist: Death() with respawn set restores this one, taken from
  // currentHealth, while ReSpawn() restores startHealth. The position taken next replaces whatever
  // respawnPos held before.
  defHealth = currentHealth;
  respawnPos = transform().position();
}

void Health::onEnable() { startRoutine(WaitTillFewSecondsToSettleBoxes()); }

// Bites are refused until this first second is over; poison does not test canDestroy. Nothing here
// clears the flag again, so enabling the object later gives no new delay.
Routine Health::WaitTillFewSecondsToSettleBoxes() {
  co_await WaitForSeconds{1.f};
  canDestroy = true;
}

bool Health::sourcePlaying() const {
  const AudioSource* s = source_.get();
  return s && s->isPlaying();
}

void Health::impact() {
  AudioSource* s = source_.get();
  if (!s || s->isPlaying() || impactSound.empty()) return;
  s->clip = impactSound;
  s->volume = 1.f;
  s->play();
}

void Health::showScoreText() {
  // Guards the text, not the points: PlusScore() is called elsewhere without this test. ReSpawn()
  // clears the flag, so the text can show once in each life.
  if (hasScored) return;
  if (ShowInfo* info = showInfo.get()) {
    info->ShowInfoText(scoreText(name, score));
    hasScored = true;
  }
}

void Health::TakeHitFromCharController(bool instantKill) {
  if (!canDestroy || dead) return;
  impact();
  // With a bitePower of 0.5 a bite takes 0.6, so a health of 1 falls to 0.4 and the second bite
  // kills. An instant kill takes exactly what is left, but it too needs takeImpactDmg.
  const float hit = instantKill ? currentHealth : SnakeStats::bitePower * 1.2f;
  if (takeImpactDmg) currentHealth -= hit;
  spawnHit();
  // Switched on by any accepted hit, whether or not it kills.
  if (SceneObject* o = activateOnDeath.get()) o->setActive(true);
  // Must be set before Death(), which clears it again for an object that respawns at once.
  dead = currentHealth <= 0.f;
  if (dead) Death();
}

void Health::TakeHitFromFlame(float hitPower) {
  if (dead) return;
  // Poison hits every frame, so the sound sets the pace of the points: with a clip of 0.5 s, 2 s
  // of poison score about four times.
  if (!sourcePlaying() && !impactSound.empty()) {
    impact();
    if (ScoreMaf* s = scoreMaf.get()) s->PlusScore(score);
  }
  if (takeImpactDmg) currentHealth -= hitPower;
  showScoreText();
  if (SceneObject* o = activateOnDeath.get()) o->setActive(true);
  dead = currentHealth <= 0.f;
  if (!dead) return;
  // The cap is tested once, before the first effect, so one death may take the count past it.
  if (!spawnOnDeath.empty() && numberOfExplosions < GameManager::maxNumberOfExplosionsOnScreenAtOnce) {
    if (SpawnPool* pool = shapesPool.get())
      for (const Template* t : spawnOnDeath)
        if (SceneObject* e = t ? pool->spawn(*t, transform().position(), Quat(1, 0, 0, 0)) : nullptr) countIn(*e);
  }
  // Comes after the effects because Death() may move the object to respawnPos, and they belong
  // where it died.
  Death();
}

void Health::spawnHit() {
  if (spawnOnHit.empty()) return;
  // The upper end is exclusive: three templates give 0, 1 or 2. The test for an empty list above
  // keeps the index valid.
  const int i = engine().random().range(0, static_cast<int>(spawnOnHit.size()));
  SpawnPool* pool = shapesPool.get();
  const Template* t = spawnOnHit[static_cast<std::size_t>(i)];
  if (!pool || !t) return;
  const Vec3 at = particlePos ? particlePos->transform().position() : transform().position();
  // Only an effect that was handed out counts: one the pool refused will never despawn itself.
  if (SceneObject* e = pool->spawn(*t, at, Quat(1, 0, 0, 0))) countIn(*e);
}

void Health::countIn(SceneObject& effect) {
  // Keeps an effect from being listed twice: handed out again at a count of 5, it goes to 4 and
  // back to 5.
  countOut(effect);  // handed out again without going through its own return: that count is over
  std::erase_if(countedEffects_, [](const Ref<SceneObject>& r) { return !r; });
  countedEffects_.emplace_back(&effect);
  ++numberOfExplosions;
}

void Health::countOut(SceneObject& effect) {
  const auto it = std::find(countedEffects_.begin(), countedEffects_.end(), &effect);
  if (it == countedEffects_.end()) return;  // never counted in: nothing to take off
  // Removing the entry makes a second call for the same effect harmless.
  countedEffects_.erase(it);
  --numberOfExplosions;
}

void Health::Death() {
  if (ScoreMaf* s = scoreMaf.get()) s->PlusScore(score);
  if (CountDown::count < 1.f) CountDown::count += 0.2f;  // each kill gives back a fifth of the bar
  if (!deadSound.empty() && !sourcePlaying())
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->playClipAtPoint(deadSound, transform().position());
  if (!respawn) {
    startRoutine(DeathSeq());
    return;
  }
  // Stopped first, so the body does not carry its old motion to the starting place. This branch
  // has no waits and gives no health or level points.
  if (Rigidbody* body = getComponent<Rigidbody>()) body->setVelocity(Vec3(0.f));
  transform().setPosition(respawnPos);
  dead = false;
  currentHealth = defHealth;
}

Routine Health::DeathSeq() {
  if (GameManager* gm = GameManager::Instance.get()) {
    // The bonus multiplies the gift: healthPoints of 0.3 with a bonus of 1.5 gives 0.45. Without
    // stats the factor is 1.
    const SnakeStats* stats = gm->snakeStats.get();
    gm->AddPlayerHealth(healthPoints * (stats ? stats->healthRateUpBonus : 1.f));
  }
  setEnemyAIEnabled(false);
  // With a death clip the text and effect come after 1.7 s and the body is hidden at 1.8 s;
  // without one, at 0.1 and 0.2 s. The wait is fixed and does not follow the clip's length.
  if (!deathAnim.empty()) {
    co_await WaitForSeconds{0.1f};
    playClip(deathAnim);
    co_await WaitForSeconds{1.5f};
    co_await WaitForSeconds{0.1f};
  } else {
    co_await WaitForSeconds{0.1f};
  }
  showScoreText();
  if (LevelUp* bar = levelUp.get()) bar->UpdateLevel(levelUpPoints);
  // One template at random, where a poison kill has already spawned the whole list if the cap
  // allowed it.
  if (!spawnOnDeath.empty()) {
    const int i = engine().random().range(0, static_cast<int>(spawnOnDeath.size()));
    SpawnPool* pool = shapesPool.get();
    if (const Template* t = spawnOnDeath[static_cast<std::size_t>(i)]; pool && t)
      if (SceneObject* e = pool->spawn(*t, transform().position(), Quat(1, 0, 0, 0)))
        countOut(*e);  // not counted, not capped: a count it carried from an earlier hand-out is over

  }
  co_await WaitForSeconds{0.1f};
  // Just the renderer goes; the object stays active and dead keeps refusing hits until ReSpawn().
  if (MeshRenderer* m = model.get()) m->setEnabled(false);
  startRoutine(ReSpawn());
}

Routine Health::ReSpawn() {
  // Whole seconds, 30 to 59. The object is not moved, so it comes back where it lies.
  co_await WaitForSeconds{static_cast<float>(engine().random().range(30, 60))};
  playClip("idle");
  dead = false;
  setEnemyAIEnabled(true);
  if (MeshRenderer* m = model.get()) m->setEnabled(true);
  hasScored = false;
  currentHealth = startHealth;
}

// Matches by type name: if EnemyAI were renamed without this string, a dead enemy's AI would keep
// running.
void Health::setEnemyAIEnabled(bool on) {
  // Enemies are optional here: any EnemyAI on this object is switched, whoever provides it.
  for (const auto& c : object().components())
    if (c->typeName() == "EnemyAI") c->setEnabled(on);
}

void Health::playClip(const std::string& clip) {
  if (Animation* anim = legacyAnimatorController.get(); anim && !clip.empty()) anim->play(clip);
}

void Health::update() {
  Slider* slider = healthSlider.get();
  CanvasGroup* overlay = bloodSplatter.get();
  // A box, a prop or a person has neither: no frame of theirs has anything to do (a level has many).
  if (!slider && !overlay) {
    pauseFrameHooks(true);
    return;
  }
  if (slider) {
    GameManager* gm = GameManager::Instance.get();
    const SnakeStats* stats = gm ? gm->snakeStats.get() : nullptr;
    // Scaled by frame time, so the drain is the same at any frame rate: a rate of 0.02 empties a
    // health of 1 in 50 s. It needs the slider; an overlay alone drains nothing.
    if (stats) currentHealth -= time().deltaTime() * stats->healthRateDown;
    slider->setValue(currentHealth);
    if (currentHealth <= 0.f) {
      if (!deathAnim.empty()) playClip(deathAnim);
      if (gm) gm->GameOver();
      // Stops the per-frame calls, so GameOver() is not called again on the next frame. The
      // overlay below is still updated this once.
      setEnabled(false);  // a continued game enables it again
    }
  }
  if (overlay) {
    // The heartbeat starts below 0.5, the overlay shows only below 0.25. At 0.4 the pitch is 1.8
    // and the alpha, -0.3, is clamped to 0; at 0.1 they are 2.1 and 0.3.
    if (GameManager::hasGameStarted && currentHealth < 0.5f) {
      if (AudioSource* h = heart.get()) {
        if (!h->isPlaying()) h->play();
        h->pitch = (1.2f - currentHealth) + 1.f;
      }
      overlay->alpha = clamp01(0.5f - 2.f * currentHealth);
    } else {
      overlay->alpha = 0.f;
      if (AudioSource* h = heart.get()) h->stop();
    }
  }
}

void EffectAutoDespawn::reflect(Reflector& r) { Base::reflect(r); }

void EffectAutoDespawn::start() { pool_ = SpawnPool::find(engine(), "Shapes"); }

void EffectAutoDespawn::onEnable() {
  // Each hand-out plays the effect afresh: particle systems play by themselves only when first made.
  for (ParticleSystem* p : object().getComponentsInChildren<ParticleSystem>()) p->play();
  startRoutine(despawnLater());
}

Routine EffectAutoDespawn::despawnLater() {
  co_await WaitForSeconds{3.5f};
  // Done before the pool is looked up, so the count falls even when no pool is found.
  Health::countOut(object());
  // Tries again in case start() found no pool or the one it found has gone.
  if (!pool_) pool_ = SpawnPool::find(engine(), "Shapes");
  if (SpawnPool* pool = pool_.get()) pool->despawn(object());
}

}  // namespace hf
