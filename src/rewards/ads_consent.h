// The data-privacy question of the adverts: asked once, at the first start that sets the ads up,
// answered with "ConsentYesButton" or "ConsentNoButton" (Escape or pad B say no), stored under
// "AdsConsent" (1 yes, 0 no) and handed to the ad network then and at every later start. Until the
// player answers, the network has no consent (adverts are not personalised).
#pragma once
#include <string>

namespace hf {

class Engine;

class AdsConsent {
 public:
  AdsConsent() = delete;
  static inline const std::string kKey = "AdsConsent";
  static constexpr const char* kTitle = "Adverts and your data";
  static constexpr const char* kMessage =
      "Adverts keep this game free. May our advert partners use data from this device to choose adverts "
      "that suit you? You can play either way; only the choice of adverts changes.";

  // Passes the stored answer to the network, or asks (once a run) when there is none yet.
  static void ApplyOrAsk(Engine& engine);
  static void resetStatics() { asked_ = false; }

 private:
  static void answer(Engine& engine, bool granted);
  static inline bool asked_ = false;
};

}  // namespace hf
