// Buying a locked creature or course for the price it shows: XPBuyEntry sits beside a carousel and,
// while the shown entry is locked, shows a buy button with the price. The buy button asks first, in
// a popup with the price (as an upgrade of the shop does); its YES buys, once a showing, and its NO
// (or Escape, pad B) closes it. Buying takes the price from the wallet once, stores 1 under the
// entry's unlock key and saves the store at once, so a purchase survives the app being killed right
// after it. Without enough money it says so and takes nothing.
// (Unlocking by a rewarded video is LockedItem's own way; both end in the same key.)
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class CanvasGroup;
class Label;
class MenuScript;
class SceneObject;

class XPBuyEntry : public Component {
  HF_COMPONENT(XPBuyEntry, Component)
 public:
  static void reflect(Reflector& r);
  static constexpr float kFadeSeconds = 0.3f;

  Ref<MenuScript> menuScript;  // the carousel whose shown entry is for sale
  Ref<Button> buyButton;       // shown while that entry is locked; its click is bound to AskToBuy
  Ref<Label> priceLabel;       // the buy button's caption: "Buy : $ 2,000"
  Ref<Label> message;          // what came of the last try
  Ref<CanvasGroup> confirmPopup;  // "Buy Rex for $ 2,000?", with YES (Buy) and NO (ClosePopup)
  Ref<Label> confirmText;         // the popup's question

  // Opens the popup for the shown entry when it is for sale (without a popup it buys at once).
  void AskToBuy();
  // The shown entry, when it is locked and has a price; else nothing happens. Closes the popup.
  void Buy();
  void ClosePopup();
  // The shown entry if it can be bought now (locked, with a LockedItem and Stats), else null.
  SceneObject* entryForSale() const;

  void update() override;

 private:
  void fadePopup(float to, bool deactivateAfter);
  Ref<SceneObject> lastShown_;
};

}  // namespace hf
