#include "gameflow/pause_key.h"

#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void PauseGameScreenShot::reflect(Reflector& r) { Base::reflect(r); }

bool PauseGameScreenShot::frozen() const { return freezing_ && time().timeScale() == kScreenshotScale; }

void PauseGameScreenShot::update() {
  const InputSystem* input = engine().system<InputSystem>();
  if (!input || !input->getKeyDown(kFreezeKey)) return;
  if (frozen()) {
    freezing_ = false;
    GameManager::isPaused = replacedPaused_;
    time().setTimeScale(replacedScale_);
    return;
  }
  // A freeze that something else ended (the pause button, a resume, a start) is over: this is a new one.
  freezing_ = true;
  replacedScale_ = time().timeScale();
  replacedPaused_ = GameManager::isPaused;
  GameManager::isPaused = true;
  time().setTimeScale(kScreenshotScale);
}

}  // namespace hf
