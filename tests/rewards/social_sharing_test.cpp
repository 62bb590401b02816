// The share popup: yes opens the share page through the device (with the link encoded as one value),
// pays 500 once, five seconds later; no and other names only close; a second manager steps aside; the
// offer and the bonus object follow the "Facebook" flag; a reward cut short is paid by the next manager.
#include <gtest/gtest.h>

#include "platform/input/standard_input.h"
#include "rewards/rewards_fixture.h"
#include "rewards/social_sharing.h"

namespace hf::test {
namespace {

constexpr const char* kShareScene = R"({"objects": [
  {"name": "Popups", "components": [{"type": "XPPopupManager", "popUp": "Canvas/SharePopup",
                                     "headerText": "Canvas/SharePopup/Header", "messageText": "Canvas/SharePopup/Message"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ShareOffer", "components": [{"type": "XPFBPlugin"},
       {"type": "Button", "onClick": [{"target": "Canvas/ShareOffer", "method": "ShowPopUp"}]}]},
    {"name": "Bonus", "active": false},
    {"name": "BonusSwitch", "components": [{"type": "FacebookUnlock", "gameObjectToUnlock": "Canvas/Bonus"}]},
    {"name": "SharePopup", "active": false, "components": [{"type": "CanvasGroup"}], "children": [
      {"name": "Header", "components": [{"type": "Label"}]},
      {"name": "Message", "components": [{"type": "Label"}]},
      {"name": "ShareYesButton", "components": [{"type": "Button", "onClick": [{"target": "Popups", "method": "YesButtonPressed", "arg": "FB"}]}]},
      {"name": "ShareNoButton", "components": [{"type": "Button", "onClick": [{"target": "Popups", "method": "NoButtonPressed", "arg": "FB"}]}]}]}]}]})";

class SocialSharingTest : public RewardsTest {
 protected:
  void open() {
    engine.scenes().addSceneText("Share", kShareScene);
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow("Share", &error)) << error;
    frames(1);
  }
  bool popup() { return engine.find("Canvas/SharePopup") != nullptr; }
  std::string label(const char* path) { return engine.find(path)->getComponent<Label>()->text; }
};

TEST_F(SocialSharingTest, YesOpensTheSharePageAndPaysFiveHundredOnceFiveSecondsLater) {
  auto& input = engine.addSystem(std::make_unique<StandardInput>(engine));
  input.setPlatform(Platform::Android);
  open();
  ASSERT_TRUE(clickByName(engine, "ShareOffer"));
  EXPECT_TRUE(popup());
  EXPECT_EQ(label("Canvas/SharePopup/Header"), "get 500 reward");
  EXPECT_EQ(label("Canvas/SharePopup/Message"), "sharing on social media really helps us. thank you for being so kind.");
  ASSERT_TRUE(clickByName(engine, "ShareYesButton"));
  EXPECT_FALSE(popup());
  ASSERT_EQ(device->openedUrls().size(), 1u);
  EXPECT_EQ(device->openedUrls()[0],
            "https://www.facebook.com/sharer/sharer.php?u="
            "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.quarrelbrook.hornfield");
  EXPECT_EQ(prefs().getInt("Facebook"), 1);
  EXPECT_FALSE(prefs().dirty());  // the flag is saved at once
  run(4.9);
  EXPECT_EQ(money(), 0);
  run(0.2);
  EXPECT_EQ(money(), 500);
  EXPECT_EQ(alertsSaying("Thanks for sharing!", "Your reward has been added"), 1);
  EXPECT_EQ(engine.find("ShareOffer"), nullptr);  // the offer went within a frame of sharing

  // A second yes (the popup shown by hand) only closes it.
  XPPopupManager::Instance->ShowPopUp("again", "again");
  ASSERT_TRUE(clickByName(engine, "ShareYesButton"));
  run(6);
  EXPECT_FALSE(popup());
  EXPECT_EQ(device->openedUrls().size(), 1u);
  EXPECT_EQ(money(), 500);
}

TEST_F(SocialSharingTest, NoOrAnotherNetworksNameOnlyClose) {
  open();
  for (const char* press : {"no", "other"}) {
    XPPopupManager::Instance->ShowPopUp("h", "m");
    if (press == std::string("no")) ASSERT_TRUE(clickByName(engine, "ShareNoButton"));
    else XPPopupManager::Instance->YesButtonPressed("Twitter");
    EXPECT_FALSE(popup()) << press;
  }
  run(6);
  EXPECT_TRUE(device->openedUrls().empty());
  EXPECT_EQ(money(), 0);
  EXPECT_FALSE(prefs().hasKey("Facebook"));
}

TEST_F(SocialSharingTest, ASharePageTheDeviceWillNotOpenSharesNothing) {
  open();
  XPPopupManager::Instance->fbUrl = "javascript:alert(1)//";
  XPPopupManager::Instance->ShareFacebook();
  run(6);
  EXPECT_TRUE(device->openedUrls().empty());
  EXPECT_FALSE(prefs().hasKey("Facebook"));
  EXPECT_EQ(money(), 0);
  XPPopupManager::Instance->fbUrl.clear();  // no share page at all: the same
  XPPopupManager::Instance->ShareFacebook();
  EXPECT_FALSE(prefs().hasKey("Facebook"));
}

TEST_F(SocialSharingTest, ASecondManagerStepsAsideAndTheFirstKeepsTheCalls) {
  open();
  XPPopupManager* first = XPPopupManager::Instance.get();
  SceneObject& extra = engine.createObject("MorePopups");
  extra.addComponent<XPPopupManager>();
  frames(1);
  EXPECT_EQ(engine.find("MorePopups"), nullptr);
  EXPECT_EQ(XPPopupManager::Instance.get(), first);
  ASSERT_TRUE(clickByName(engine, "ShareOffer"));
  EXPECT_TRUE(popup());
}

TEST_F(SocialSharingTest, ARewardCutShortByASceneChangeIsPaidByTheNextManagerOnce) {
  open();
  XPPopupManager::Instance->ShareFacebook();
  run(2);
  open();  // the menu is left and entered again before the five seconds were over
  EXPECT_TRUE(engine.find("Canvas/Bonus"));  // the bonus object shows from the next load on
  EXPECT_EQ(money(), 0);
  run(5.1);
  EXPECT_EQ(money(), 500);
  open();
  run(6);
  EXPECT_EQ(money(), 500);
  EXPECT_FALSE(prefs().hasKey(XPPopupManager::kRewardDueKey));
}

TEST(ShareLink, IsEncodedAsOneQueryValue) {
  EXPECT_EQ(encodeQueryValue("https://a.b/c?d=e&f=g h~_.-"), "https%3A%2F%2Fa.b%2Fc%3Fd%3De%26f%3Dg%20h~_.-");
  EXPECT_EQ(encodeQueryValue("\xC3\xA9"), "%C3%A9");
}

}  // namespace
}  // namespace hf::test
