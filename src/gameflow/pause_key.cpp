#include "gameflow/pause_key.h"

#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"

namespace hf {

void PauseGameScreenShot::reflect(Reflector& r) { Base::reflect(r); }

void PauseGameScreenShot::update() {
  const InputSystem* input = engine().system<InputSystem>();
  if (!input || !input->getKeyDown(Key::Space)) return;
  if (time().timeScale() != kScreenshotScale) {
    GameManager::isPaused = true;
    time().setTimeScale(kScreenshotScale);
  } else {
    GameManager::isPaused = false;
    time().setTimeScale(1.f);
  }
}

}  // namespace hf
