// The shop: the items page of the main menu. The player picks an item button (a power), sees its
// name, description and values, and buys one upgrade at a time for the item's cost: each kind of
// upgrade has its own buy button, which goes while the selected item is at that kind's limit. A
// purchase goes through a confirmation popup; too little money opens a second popup instead. A
// purchase is saved at once, so it survives the app being killed right after it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class CanvasGroup;
class Label;
class SceneObject;
class Slider;
class XPItem;
class XPMenuWorldManager;

class XPMenuItemManager : public Component {
  HF_COMPONENT(XPMenuItemManager, Component)
 public:
  static void reflect(Reflector& r);
  static constexpr float kFadeSeconds = 0.3f;

  std::vector<Ref<SceneObject>> buttons;  // the item buttons, found on start
  Ref<XPItem> currentPressedButton;        // the selected item; its scene value is selected on start
  std::vector<Ref<XPItem>> buttonsAsItems;
  Ref<Label> nameLabel;
  Ref<Label> amountLeft, cost, fireRate, damage, duration;  // nothing writes them
  Ref<Label> popUpCost;
  Ref<Slider> amountLeftSlider;
  Ref<Label> cooldownText;
  Ref<Label> durationText;
  Ref<Slider> damageSlider;
  Ref<Slider> damageSliderMax;
  Ref<Label> infoText;
  Ref<CanvasGroup> itemStatsDisplay;
  Ref<CanvasGroup> buyPopupDisplay;
  Ref<CanvasGroup> noCashPopupDisplay;
  Ref<Button> ammoButton, cooldownButton, durationButton, damageButton;
  std::string currentItemBeingBought;  // "ammo", "cooldown", "duration" or "damage"

  void ItemButtonPressed(XPItem* item);
  // By name: the item button's object name ("Item_Poison").
  void ItemButtonPressedNamed(const std::string& buttonName);
  void BuyItemPressed(const std::string& item);
  void DoBuyFinalPressed();
  void ClosePopups();
  bool BuyItem();
  void UpdateInteractive();
  // Whether the selected item has reached the limit of that kind of upgrade.
  bool atLimit(const std::string& kind) const;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void fade(CanvasGroup& group, float to, bool deactivateAfter);
  void sparkle(const Ref<Slider>& slider);
  void sparkle(const Ref<Label>& label);
  float speedOfSliderAnimation = 2.f;
  Ref<XPMenuWorldManager> xpMenuWorldManager;
};

}  // namespace hf
