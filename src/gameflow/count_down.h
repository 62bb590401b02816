// The clock a game runs against, shown as a bar: one shared fraction, 1 a full bar. It is started
// with the game and ticks every 0.3 s of scaled time; each tick of play takes time off (a full bar
// lasts `secondsForFullBar`), unless the player chose unlimited time. At 0 a buzzer plays and the game
// ends. Kills give 0.2 back, coins a full bar (the next tick clamps it to 1).
// UnlimitedTime is the settings toggle for a game without the clock, stored under "UnlimitedTime".
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Slider;
class Toggle;

class CountDown : public Component {
  HF_COMPONENT(CountDown, Component)
 public:
  static void reflect(Reflector& r);

  static inline Ref<CountDown> Instance;
  static inline float count = 0.f;
  static inline bool hasPlayedBuzzer = false;

  Ref<Slider> slider;
  float secondsForFullBar = 60.f;  // seconds of play that empty a full bar

  void StartCount();
  void TimeUpdate(float time);
  void IPhoneUpdate();
  bool ticking() const { return isInvoking("IPhoneUpdate"); }

  static void resetStatics();
  void awake() override;
  void start() override;

 private:
  Routine GameOver();
  double lastTick_ = 0;
};

class UnlimitedTime : public Component {
  HF_COMPONENT(UnlimitedTime, Component)
 public:
  static void reflect(Reflector& r);
  void Toggle();
  void awake() override;
};

}  // namespace hf
