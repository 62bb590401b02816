/*
 * Runs a shared time bar from 1 down to 0 and ends the game when it empties. StartCount fills the
 * bar and starts a repeating tick, which subtracts the elapsed time, caps the bar at 1 and, at 0,
 * stops itself and starts the GameOver routine. count is static, so other code can add time
 * directly. UnlimitedTime loads and saves the flag that halts the drain.
 */
#include "gameflow/count_down.h"

#include "gameflow/game_audio.h"
#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "settings/stored_values.h"

namespace hf {

void CountDown::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("slider", &CountDown::slider).field("secondsForFullBar", &CountDown::secondsForFullBar);
  r.method("StartCount", &CountDown::StartCount)
      .method("TimeUpdate", &CountDown::TimeUpdate)
      .method("IPhoneUpdate", &CountDown::IPhoneUpdate);
}

void CountDown::resetStatics() {
  Instance = nullptr;
  count = 0.f;
  hasPlayedBuzzer = false;
}

void CountDown::awake() { Instance = this; }

void CountDown::start() { hasPlayedBuzzer = false; }

void CountDown::StartCount() {
  hasPlayedBuzzer = false;
  count = 1.f;
  // The first tick comes after 1 s and charges that whole second from here.
  lastTick_ = time().time();
  cancelInvoke("IPhoneUpdate");  // a second start must not double the ticks
  invokeRepeating("IPhoneUpdate", 1.f, 0.3f);
  if (Slider* s = slider.get()) s->setValue(count);
}

void CountDown::TimeUpdate(float t) { count = count + t; }

void CountDown::IPhoneUpdate() {
  // The clock runs down only while a game is played, and not at all with unlimited time.
  const double now = time().time();
  // Measured rather than taken as 0.3 s, so late ticks stay exact: with a 60 s bar, 0.3 s costs
  // 0.005.
  const float elapsed = static_cast<float>(now - lastTick_);
  // Moved on even when nothing drains, so halted time is not charged later.
  lastTick_ = now;
  if (GameManager::hasGameStarted && !GameManager::unlimitedTime && secondsForFullBar > 0.f)
    TimeUpdate(-elapsed / secondsForFullBar);

  if (count > 1.f) count = 1.f;
  if (count <= 0.f) {
    if (!hasPlayedBuzzer) {
      playAudioEvent(engine(), "AlternativeSound");
      hasPlayedBuzzer = true;
      startRoutine(GameOver());
    }
    cancelInvoke("IPhoneUpdate");
  }
  if (Slider* s = slider.get()) s->setValue(count);
}

Routine CountDown::GameOver() {
  engine().log().info("Game over");
  cancelInvoke("IPhoneUpdate");
  co_await WaitForSeconds{1.f};
  if (GameManager* gm = GameManager::Instance.get()) gm->GameOver();
}

void UnlimitedTime::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("Toggle", &UnlimitedTime::Toggle);
}

void UnlimitedTime::awake() {
  const Stored<std::int32_t> stored = readStoredInt(engine().prefs(), "UnlimitedTime");
  // A missing or unusable stored value means limited time.
  const bool on = stored.usable() && stored.value == 1;
  GameManager::unlimitedTime = on;
  // Set without notifying, so loading does not trigger the toggle's own change handling.
  if (hf::Toggle* toggle = getComponent<hf::Toggle>()) toggle->setIsOnWithoutNotify(on);
}

void UnlimitedTime::Toggle() {
  const hf::Toggle* toggle = getComponent<hf::Toggle>();
  if (toggle && toggle->isOn()) {
    GameManager::unlimitedTime = true;
    engine().prefs().setInt("UnlimitedTime", 1);
  } else {
    GameManager::unlimitedTime = false;
    engine().prefs().setInt("UnlimitedTime", 0);
  }
}

}  // namespace hf
