// The device on a real machine: checked http/https URLs go to the system browser through SDL; the
// alert, the store-review prompt and quitting are the shared in-game ones.
#pragma once
#include <string>

#include "platform/device/game_device.h"

namespace hf {

class SdlDevice : public GameDevice {
 public:
  explicit SdlDevice(Engine& engine) : GameDevice(engine) {}

 protected:
  bool launchBrowser(const std::string& url, std::string& why) override;
};

}  // namespace hf
