/*
 * Each request is first added to calls_ and then acted on: alerts and the review prompt become
 * in-game dialogs, quitting is passed to the engine, and a URL has to pass isOpenableUrl before it
 * reaches the backend's launchBrowser.
 */
#include "platform/device/game_device.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/device/alert_dialog.h"
#include "platform/device/url_check.h"

namespace hf {

bool GameDevice::openUrl(std::string_view url) {
  // Recorded before the check, so calls() also lists URLs that were refused or failed to open.
  calls_.push_back({"openUrl", std::string(url), {}});
  std::string why;
  if (!isOpenableUrl(url, &why)) {
    engine_.log().warning("Device: not opening \"" + std::string(url) + "\": " + why);
    return false;
  }
  if (!launchBrowser(std::string(url), why)) {
    engine_.log().warning("Device: the browser could not open \"" + std::string(url) + "\": " + why);
    return false;
  }
  engine_.log().info("Device: opened " + std::string(url));
  return true;
}

void GameDevice::showAlert(std::string_view title, std::string_view message) {
  calls_.push_back({"alert", std::string(title), std::string(message)});
  showAlertDialog(engine_, title, message);
}

void GameDevice::requestStoreReview() {
  calls_.push_back({"storeReview", {}, {}});
  showAlertDialog(engine_, reviewTitle_, reviewMessage_);
}

void GameDevice::quit() {
  calls_.push_back({"quit", {}, {}});
  engine_.requestQuit();
}

}  // namespace hf
