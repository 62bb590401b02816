/*
 * Gives the ad network the player's stored consent, or withholds it and asks, keeping the answer
 * for later calls.
 */
#include "rewards/ads_consent.h"

#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/device/alert_dialog.h"
#include "platform/prefs/pref_store.h"
#include "settings/stored_values.h"

namespace hf {

void AdsConsent::ApplyOrAsk(Engine& engine) {
  AdsService* ads = engine.system<AdsService>();
  const Stored<std::int32_t> stored = readStoredInt(engine.prefs(), kKey);
  if (stored.usable()) {
    // Only 1 grants consent; another usable number, such as 2, counts as a refusal.
    if (ads) ads->setConsent(stored.value == 1);
    return;
  }
  if (ads) ads->setConsent(false);
  if (asked_) return;  // one question on screen, however many scenes set the ads up meanwhile
  asked_ = true;
  showChoiceDialog(engine, kTitle, kMessage,
                   {{"YES", "ConsentYesButton", [&engine] { answer(engine, true); }},
                    {"NO", "ConsentNoButton", [&engine] { answer(engine, false); }, true}});
}

void AdsConsent::answer(Engine& engine, bool granted) {
  // Stored before the network is told, so the answer is kept even when there is no AdsService.
  engine.prefs().setInt(kKey, granted ? 1 : 0);
  engine.prefs().save();
  if (AdsService* ads = engine.system<AdsService>()) ads->setConsent(granted);
}

}  // namespace hf
