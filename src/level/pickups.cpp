#include "level/pickups.h"

#include <algorithm>

#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/game_text.h"
#include "gameflow/ui_manager.h"
#include "level/level_codecs.h"
#include "level/trigger_parent.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/gui.h"
#include "settings/load_through_loader.h"

namespace hf {

namespace {
// The object a touching collider belongs to as a body: the creature's mouth counts as the creature.
SceneObject& bodyOf(Collider& c) {
  Rigidbody* body = c.attachedRigidbody();
  return body ? body->object() : c.object();
}
}  // namespace

// ---- Coin -------------------------------------------------------------------------------------

void Coin::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("collectSound", &Coin::collectSound)
      .field("rotation", &Coin::rotation)
      .field("rotationGain", &Coin::rotationGain)
      .field("startSpeed", &Coin::startSpeed)
      .field("speedGain", &Coin::speedGain);
}

void Coin::awake() {
  gui = engine().findObjectOfType<GUIManager>();
  if (!object().compareTag("Coin")) {
    object().setTag("Coin");
    engine().log().warning("'Coin' script attached to object not tagged 'Coin', tag added automatically");
  }
  if (Collider* own = getComponent<Collider>()) own->setTrigger(true);
  // Its children are not yet counted as active while the coin wakes: look at them all.
  for (const auto& child : object().children())
    if (auto* t = child->getComponentInChildren<TriggerParent>(true)) {
      triggerParent = t;
      break;
    }
  if (triggerParent) return;
  SceneObject& bounds = engine().createObject("Bounds", &object());
  bounds.transform().setPosition(transform().position());
  auto* sphere = bounds.addComponent<SphereCollider>();
  sphere->setTrigger(true);
  sphere->setRadius(7.f);
  auto* t = bounds.addComponent<TriggerParent>();
  t->tagsToCheck = {"Player"};
  triggerParent = t;
  engine().log().warning("No pickup radius 'bounds' trigger attached to coin: " + object().name() +
                         ", one has been added automatically");
}

void Coin::start() { player = engine().findWithTag("Player"); }

void Coin::update() {
  const float dt = time().deltaTime();
  transform().rotate(rotation * dt, Space::World);
  if (TriggerParent* radius = triggerParent.get(); radius && radius->collided) collected = true;
  if (!collected) return;
  // Once attracted it never lets go, even if the creature runs out of the radius.
  startSpeed += speedGain;
  rotation += rotationGain;
  if (SceneObject* p = player.get()) {
    const Vec3 at = transform().position();
    transform().setPosition(glm::mix(at, p->transform().position(), std::min(startSpeed * dt, 1.f)));
  }
}

void Coin::onTriggerEnter(Collider& other) {
  if (bodyOf(other).compareTag("Player")) collect();
}

void Coin::collect() {
  if (taken_) return;
  taken_ = true;
  if (!collectSound.empty())
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->playClipAtPoint(collectSound, transform().position());
  if (GUIManager* overlay = gui.get()) ++overlay->coinsCollected;
  CountDown::count += 1.f;  // a full bar; the countdown's next tick caps it at 1
  object().setActive(false);
}

// ---- Checkpoint -------------------------------------------------------------------------------

void Checkpoint::reflect(Reflector& r) { Base::reflect(r); }

void Checkpoint::awake() {
  if (!object().compareTag("Respawn")) {
    object().setTag("Respawn");
    engine().log().warning(
        "'Checkpoint' script attached to object without the 'Respawn' tag, tag has been assigned automatically");
  }
  if (Collider* own = getComponent<Collider>()) own->setTrigger(true);
}

void Checkpoint::start() {
  if (SceneObject* p = engine().findWithTag("Player")) health = p->getComponent<Health>();
  if (!health) engine().log().error("For Checkpoint to work, the Player needs 'Health' script attached");
}

void Checkpoint::onTriggerEnter(Collider& other) {
  if (!bodyOf(other).compareTag("Player")) return;
  if (Health* h = health.get()) h->respawnPos = transform().position();
}

// ---- DeathZone --------------------------------------------------------------------------------

void DeathZone::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("delay", &DeathZone::delay);
}

void DeathZone::awake() {
  if (Collider* own = getComponent<Collider>()) own->setTrigger(true);
}

void DeathZone::fixedUpdate() { seen_ = false; }

void DeathZone::onTriggerStay(Collider& other) {
  SceneObject& o = bodyOf(other);
  if (!o.compareTag("Player") || seen_) return;  // its mouth and body inside count once a step
  seen_ = true;
  inside_ += time().deltaTime();
  if (inside_ < delay) return;
  Health* h = o.getComponent<Health>();
  // Only a creature that comes back dies here.
  if (!h || !h->respawn || !h->isActiveAndEnabled()) return;
  inside_ = 0.f;
  h->Death();
}

void DeathZone::onTriggerExit(Collider& other) {
  if (bodyOf(other).compareTag("Player")) inside_ = 0.f;
}

// ---- Goal -------------------------------------------------------------------------------------

void Goal::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("lift", &Goal::lift)
      .field("loadDelay", &Goal::loadDelay)
      .field("nextLevelIndex", &Goal::nextLevelIndex)
      .field("resultsTime", &Goal::resultsTime);
}

void Goal::awake() {
  if (Collider* own = getComponent<Collider>()) own->setTrigger(true);
}

void Goal::fixedUpdate() { liftedThisStep_.clear(); }

void Goal::onTriggerStay(Collider& other) {
  // A body with several colliders inside (the creature's mouth and poison cloud ride on it) is
  // lifted, and its time counted, once a physics step.
  Rigidbody* body = other.attachedRigidbody();
  if (body) {
    if (std::find(liftedThisStep_.begin(), liftedThisStep_.end(), body) != liftedThisStep_.end()) return;
    liftedThisStep_.push_back(body);
    body->addForce(Vec3(0.f, lift, 0.f));
  }
  if (!bodyOf(other).compareTag("Player")) return;
  // A creature that died on the way in (its game-over screen is coming) does not finish the course.
  if (GameManager::Instance.get() && !GameManager::hasGameStarted) return;
  counter += time().deltaTime();
  if (loadDelay < counter) loadNext();
}

void Goal::onTriggerExit(Collider& other) {
  if (bodyOf(other).compareTag("Player")) counter = 0.f;
}

void Goal::loadNext() {
  if (loading_) return;
  SceneManager& scenes = engine().scenes();
  const auto& list = scenes.buildList();
  if (nextLevelIndex < 0 || nextLevelIndex >= static_cast<int>(list.size())) {
    loading_ = true;  // said once
    engine().log().error("Goal: there is no scene of build index " + std::to_string(nextLevelIndex));
    return;
  }
  loading_ = true;
  // The run's score counts as it would at a game over: a course finished is not a run thrown away.
  // The player sees what it earned before the game goes on through the loader.
  const std::string wanted = list[static_cast<std::size_t>(nextLevelIndex)];
  GameManager* gm = GameManager::Instance.get();
  const int total = gm ? gm->FinishAtGoal() : 0;
  UIManager* ui = UIManager::Instance.get();
  if (ui && resultsTime > 0.f && ui->ShowGoalReached(total, gm ? gm->GetBestScore() : 0)) {
    startRoutine(loadAfterResults(wanted));
    return;
  }
  loadThroughLoader(engine(), wanted);
}

Routine Goal::loadAfterResults(std::string scene) {
  co_await WaitForRealSeconds{std::min(resultsTime, kLongestResults)};
  loadThroughLoader(engine(), scene);
}

// ---- GUIManager -------------------------------------------------------------------------------

void GUIManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("guiSkin", &GUIManager::guiSkin).field("coinsCollected", &GUIManager::coinsCollected);
}

bool GUIManager::shownInThisBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void GUIManager::start() {
  coinsInLevel_ = static_cast<int>(engine().findAllWithTag("Coin").size());
  if (SceneObject* p = engine().findWithTag("Player")) health = p->getComponent<Health>();
}

void GUIManager::onGui() {
  if (!shownInThisBuild()) return;
  Gui* gui = Gui::of(engine());
  if (!gui) return;
  const GuiSkin& skin = guiSkin;
  const float line = skin.fontSize * 1.4f;
  float y = skin.origin.y + 5.f;  // a little space above the first line
  auto label = [&](const std::string& text) {
    gui->label({skin.origin.x, y, 320.f, line}, text, skin.fontSize, skin.color);
    y += line;
  };
  if (const Health* h = health.get()) label("Health: " + numberText(h->currentHealth));
  if (coinsInLevel_ > 0) label("Cubes: " + std::to_string(coinsCollected) + " / " + std::to_string(coinsInLevel_));
}

}  // namespace hf
