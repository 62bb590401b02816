// What every device backend shares: the URL check, the in-game alert, the store-review prompt (an
// alert that says so, as no store is reachable from the game) and quitting. A backend only says how
// a checked URL reaches the browser.
#pragma once
#include <string>
#include <utility>

#include "platform/device/device_services.h"

namespace hf {

class Engine;

class GameDevice : public DeviceServices {
 public:
  explicit GameDevice(Engine& engine) : engine_(engine) {}

  bool openUrl(std::string_view url) override;
  void showAlert(std::string_view title, std::string_view message) override;
  void requestStoreReview() override;
  void quit() override;

  // The words of the store-review prompt, which the app gives (the engine names no game).
  void setReviewPrompt(std::string title, std::string message) {
    reviewTitle_ = std::move(title);
    reviewMessage_ = std::move(message);
  }
  const std::string& reviewTitle() const { return reviewTitle_; }

 protected:
  // Hands a URL that passed the check to the browser; false (with `why`) when the system refused it.
  virtual bool launchBrowser(const std::string& url, std::string& why) = 0;
  Engine& engine_;

 private:
  std::string reviewTitle_ = "Enjoying the game?";
  std::string reviewMessage_ = "This is where the store would ask you to rate the game.";
};

}  // namespace hf
