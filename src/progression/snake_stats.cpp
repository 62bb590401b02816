/*
 * Turns the chosen creature's settings into the statics bitePower and speed, and changes the
 * creature as levels are gained. Growth and the companion's visit hang on the level-up event,
 * heard only while the component is enabled; the poison unlock is polled in update instead. A
 * visit is a routine that doubles the bite power, waits, restores it and rests before another may
 * begin.
 */
#include "progression/snake_stats.h"

#include "combat/flame.h"
#include "gameflow/game_text.h"
#include "gameflow/show_info.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "settings/xp_settings.h"
#include "shop/xp_load_data.h"

namespace hf {

void SnakeStats::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("startSpeed", &SnakeStats::startSpeed)
      .field("startBitePower", &SnakeStats::startBitePower)
      .field("healthRateDown", &SnakeStats::healthRateDown)
      .field("healthRateUpBonus", &SnakeStats::healthRateUpBonus)
      .field("poisonScript", &SnakeStats::poisonScript)
      .field("snakePrefab", &SnakeStats::snakePrefab)
      .field("secondSnakeStartPos", &SnakeStats::secondSnakeStartPos)
      .field("secondSnake", &SnakeStats::secondSnake)
      .field("maxSizeOfSnake", &SnakeStats::maxSizeOfSnake)
      .field("growthPerLevel", &SnakeStats::growthPerLevel)
      .field("loadData", &SnakeStats::loadData);
  r.method("ResetStats", &SnakeStats::ResetStats).method("HandleHasLeveledUp", &SnakeStats::HandleHasLeveledUp);
}

void SnakeStats::resetStatics() {
  bitePower = 0.4f;
  speed = 6.f;
  canGoInvisble = false;
  canPoison = false;
}

void SnakeStats::start() {
  ResetStats();
  if (SceneObject* o = engine().find("LabelInfo2")) showInfo = o->getComponent<ShowInfo>();
}

void SnakeStats::onEnable() {
  // The handler holds a bare this, so onDisable has to remove it; the handle test keeps a repeated
  // enable from subscribing twice.
  if (!subscription_) subscription_ = LevelUp::subscribeHasLeveledUp([this] { HandleHasLeveledUp(); });
}

void SnakeStats::onDisable() { LevelUp::unsubscribeHasLeveledUp(subscription_); }

void SnakeStats::ResetStats() {
  // Runs from start, so values loaded into these fields are replaced. An hp of 40 gives a bite
  // power of 0.4, and a topSpeed of 12 gives a speed of 6.
  startSpeed = XPSettings::topSpeed;
  startBitePower = XPSettings::hp / 100.f;
  speed = XPSettings::topSpeed * 0.5f;
  bitePower = startBitePower;
  healthRateDown = XPSettings::engineTorque;
  canPoison = false;
  canGoInvisble = false;
}

void SnakeStats::update() {
  // Exactly level 3 in some frame: a jump from 2 to 4 between two frames does not unlock it.
  if (LevelUp::level == 3 && !canPoison) {
    if (ShowInfo* info = showInfo.get()) info->ShowInfoText("You have unlocked poison");
    // Doubles as the guard that shows the message once, although level 3 lasts many frames.
    canPoison = true;
    if (Flame* f = poisonScript.get()) f->SetButtonActive();
  }
}

void SnakeStats::HandleHasLeveledUp() {
  if (SceneObject* model = snakePrefab.get()) {
    const Vec3 s = model->transform().localScale();
    // The limit is tested before the step is added, and on x alone: with a limit of 12 and steps
    // of 0.5, a scale of 11.5 still grows to 12.
    if (s.x < maxSizeOfSnake) model->transform().setLocalScale(s + Vec3(growthPerLevel));
  }
  if (LevelUp::level > 5 && canShowSecondSnake_) {
    if (ShowInfo* info = showInfo.get()) info->ShowInfoText("A friendly snake has arrived to help!");
    startRoutine(ShowSecondSnake());
  }
}

Routine SnakeStats::ShowSecondSnake() {
  bitePower = bitePower * 2.f;
  // Cleared ahead of the first wait, so a level gained during the visit or the rest starts no
  // second visit and no second doubling.
  canShowSecondSnake_ = false;
  SceneObject* companion = secondSnake.get();
  if (companion) {
    if (SceneObject* at = secondSnakeStartPos.get()) companion->transform().setLocalPosition(at->transform().localPosition());
    companion->setActive(true);
  }
  const XPLoadData* item = loadData.get();
  co_await WaitForSeconds{item ? item->duration : 0.f};
  // Restored from the start value, not halved: 0.4 goes to 0.8 and back to 0.4.
  bitePower = startBitePower;
  // The references are read again after the wait, since their objects may have gone meanwhile.
  if (SceneObject* c = secondSnake.get()) c->setActive(false);
  item = loadData.get();
  const float rest = item ? item->cooldown : 0.f;
  engine().log().info("snake waiting " + numberText(rest));
  co_await WaitForSeconds{rest};
  // Nothing starts here; the companion returns with the next level gained.
  canShowSecondSnake_ = true;
}

}  // namespace hf
