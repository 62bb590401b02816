// The device: open a URL in the browser, a native-style alert, the store-review prompt and quitting.
// The headless backend records each call so tests can read them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace hf {

class DeviceServices : public EngineSystem {
 public:
  // Only http and https URLs are opened; anything else is refused and logged. Returns whether it opened.
  virtual bool openUrl(std::string_view url) = 0;
  // Shown in the game over the frame; never blocks the frame loop.
  virtual void showAlert(std::string_view title, std::string_view message) = 0;
  virtual void requestStoreReview() = 0;
  virtual void quit() = 0;

  struct Call {
    std::string what;  // "openUrl", "alert", "storeReview", "quit"
    std::string a, b;
  };
  const std::vector<Call>& calls() const { return calls_; }

 protected:
  std::vector<Call> calls_;
};

}  // namespace hf
