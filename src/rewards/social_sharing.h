// A modal popup of the menus (a header, a message, a yes and a no button) and the share offer that
// uses it: yes opens the social network's web share page in the device's browser with a link to the
// game and, 5 s later, pays a one-time reward of 500 into the wallet. "Facebook" = 1 remembers that
// the player shared: the offer (XPFBPlugin) removes itself and FacebookUnlock shows its bonus object.
// A reward not yet paid when its popup went away (a scene change, the app closed) is kept under
// "Facebook.RewardDue" and paid by the next popup manager, so sharing is paid exactly once.
// The share page and the links are deployment settings.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class CanvasGroup;
class Label;
class SceneObject;

class XPPopupManager : public Component {
  HF_COMPONENT(XPPopupManager, Component)
 public:
  static void reflect(Reflector& r);

  static inline Ref<XPPopupManager> Instance;
  static inline const std::string kSharedKey = "Facebook";
  static inline const std::string kRewardDueKey = "Facebook.RewardDue";
  static constexpr int kShareReward = 500;

  std::string fbUrl;  // the share page, ending in "u=" so that the link can follow
  std::string IOSFBLink;
  std::string AndroidFBLink;
  Ref<CanvasGroup> popUp;
  Ref<Label> headerText;
  Ref<Label> messageText;

  void ShowPopUp(const std::string& header, const std::string& message);
  void YesButtonPressed(std::string name);
  void NoButtonPressed(std::string type);
  void ShareFacebook();
  bool shared() const;

  static void resetStatics() { Instance = nullptr; }
  void awake() override;
  void onEnable() override;

 private:
  Routine AwardSocial();
  void hide();
  bool awarding_ = false;
};

class XPFBPlugin : public Component {
  HF_COMPONENT(XPFBPlugin, Component)
 public:
  static void reflect(Reflector& r);
  std::string header = "get 500 reward";
  std::string message = "sharing on social media really helps us. thank you for being so kind.";
  std::string socialType = "FB";
  void ShowPopUp();
  void update() override;
};

class FacebookUnlock : public Component {
  HF_COMPONENT(FacebookUnlock, Component)
 public:
  static void reflect(Reflector& r);
  Ref<SceneObject> gameObjectToUnlock;
  void start() override;
};

// `text` as one query value: every byte but letters, digits and "-._~" written as %XX.
std::string encodeQueryValue(const std::string& text);

}  // namespace hf
