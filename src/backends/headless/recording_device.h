// The device for tests and headless runs: records every call (see DeviceServices::calls), applies the
// same URL check as the real one and builds the same in-game alert, but never starts a browser.
#pragma once
#include <string>
#include <vector>

#include "platform/device/game_device.h"

namespace hf {

class RecordingDevice : public GameDevice {
 public:
  explicit RecordingDevice(Engine& engine) : GameDevice(engine) {}
  // URLs that passed the check and would have reached the browser.
  const std::vector<std::string>& openedUrls() const { return opened_; }

 protected:
  bool launchBrowser(const std::string& url, std::string&) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace hf
