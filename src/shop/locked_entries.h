// What the menus put on their entries and buttons: Stats (an entry's name and price) and its kinds
// VehicleStats (a creature, whose values go to XPSettings when it is shown) and LevelStats (a course);
// LockedItem, an entry that stays locked until the int under its object's name is 1; UnlockForCash,
// a button that pays coins for a rewarded video; ShowIfButtonLocked, a label that reads "Locked" while
// its button cannot be pressed; DisplayPlayerData, the wallet on a label.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class Label;

class Stats : public Component {
  HF_COMPONENT(Stats, Component)
 public:
  static void reflect(Reflector& r);
  std::string itemName;  // the entry's object name, from its creation on
  // What the carousel calls it ("Raptor", "Hornfield Valley"); empty: its object name. The object name
  // stays the key the choice and the unlock are stored under.
  std::string displayName;
  int cost = 2000;
  const std::string& shownName() const { return displayName.empty() ? itemName : displayName; }
  void awake() override;
};

class VehicleStats : public Stats {
  HF_COMPONENT(VehicleStats, Stats)
 public:
  static void reflect(Reflector& r);
  float acceleration = 500.f;  // -> XPSettings::accelBoost
  float engineTorque = 2400.f;  // -> XPSettings::engineTorque, the health the creature loses
  float maximumSpeed = 201.f;  // -> XPSettings::topSpeed
  float weight = 152.f;         // shown only
  float nitroTime = 5.f;        // -> XPSettings::NitroTime, shown as the largest size
  float hp = 240.f;             // -> XPSettings::hp, the bite power in hundredths
  void onEnable() override;
};

class LevelStats : public Stats {
  HF_COMPONENT(LevelStats, Stats)
 public:
  static void reflect(Reflector& r);
  int firstPrize = 1000000;
  int secondPrize = 800000;
  int thirdPrize = 500000;
  void onEnable() override;
};

class LockedItem : public Component {
  HF_COMPONENT(LockedItem, Component)
 public:
  static void reflect(Reflector& r);

  bool unlocked = false;
  bool unlockedAtStart = false;
  int xplevelUnlock = 80;
  Ref<Label> info;
  Ref<Button> buyButton;    // watch a video to unlock (the rewards bring the video)
  Ref<Button> levelButton;  // the entry's own button: pressable only when unlocked

  // Stores 1 under the unlock key.
  void Unlock();
  // Asks for the unlock video; "JustUnlocked" tells every LockedItem when one was watched.
  void PlayVID();
  const std::string& unlockKey() const { return lockedName; }
  // Whether the store holds the entry as unlocked (1 under its key).
  bool storedUnlocked() const;

  void awake() override;
  void update() override;

 private:
  void hideBuyButton();
  std::string lockedName;
  bool canShowVid = false;
};

class UnlockForCash : public Component {
  HF_COMPONENT(UnlockForCash, Component)
 public:
  static void reflect(Reflector& r);
  int coins = 0;  // what a finished video pays
  void PlayVID();
};

class ShowIfButtonLocked : public Component {
  HF_COMPONENT(ShowIfButtonLocked, Component)
 public:
  static void reflect(Reflector& r);
  Ref<Button> button;
  Ref<Label> textGo;  // the label on its own object, taken before the first frame
  void start() override;
  void update() override;
};

class DisplayPlayerData : public Component {
  HF_COMPONENT(DisplayPlayerData, Component)
 public:
  enum class DataDisplayType { money = 0 };
  static void reflect(Reflector& r);
  // By its object's name: "Money" in it shows the wallet, "Coins" the coins.
  void update() override;
};

}  // namespace hf
