/*
 * Two stored flags carry the share offer from step to step. A yes in the popup leads to
 * ShareFacebook, which opens the share page and sets both the shared flag and the reward-due flag.
 * AwardSocial then waits, pays and deletes the due flag, while the shared flag stays and closes
 * the offer for good. XPFBPlugin and FacebookUnlock never talk to the manager about a share; they
 * read the shared flag themselves.
 */
#include "rewards/social_sharing.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "settings/deployment_settings.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"

namespace hf {

// Works byte by byte, so a multi-byte character becomes several escapes. "?" is 0x3F: the high
// half gives "3", the low half "F", and the result is "%3F".
std::string encodeQueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Without the cast a byte above 0x7F could be negative where char is signed, and would index
    // outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {
// True only for a stored 1; a value that is not usable counts as not set.
bool flagSet(Engine& engine, const std::string& key) {
  const Stored<std::int32_t> v = readStoredInt(engine.prefs(), key);
  return v.usable() && v.value == 1;
}
}  // namespace

// ---- XPPopupManager ---------------------------------------------------------------------------

void XPPopupManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("fbUrl", &XPPopupManager::fbUrl)
      .field("IOSFBLink", &XPPopupManager::IOSFBLink)
      .field("AndroidFBLink", &XPPopupManager::AndroidFBLink)
      .field("popUp", &XPPopupManager::popUp)
      .field("headerText", &XPPopupManager::headerText)
      .field("messageText", &XPPopupManager::messageText);
  r.method("YesButtonPressed", &XPPopupManager::YesButtonPressed)
      .method("NoButtonPressed", &XPPopupManager::NoButtonPressed)
      .method("ShareFacebook", &XPPopupManager::ShareFacebook);
}

// The first manager becomes Instance and a second one destroys its object before it reads any
// settings. Links set in the scene win, since the deployment settings fill only empty fields.
void XPPopupManager::awake() {
  if (Instance && Instance.get() != this) {
    engine().destroy(object());
    return;
  }
  Instance = this;
  if (fbUrl.empty()) fbUrl = DeploymentSettings::Get(engine(), "share.page");
  if (IOSFBLink.empty()) IOSFBLink = DeploymentSettings::Get(engine(), "share.linkIOS");
  if (AndroidFBLink.empty()) AndroidFBLink = DeploymentSettings::Get(engine(), "share.linkAndroid");
}

// A reward still due (its popup went before the 5 s were over) is paid by the next manager to come.
void XPPopupManager::onEnable() {
  awarding_ = false;  // a routine ended by a deactivation pays nothing; it starts again here
  if (Instance.get() == this && flagSet(engine(), kRewardDueKey)) startRoutine(AwardSocial());
}

bool XPPopupManager::shared() const { return flagSet(engine(), kSharedKey); }

void XPPopupManager::ShowPopUp(const std::string& header, const std::string& message) {
  if (CanvasGroup* p = popUp.get()) p->object().setActive(true);
  if (Label* h = headerText.get()) h->text = header;
  if (Label* m = messageText.get()) m->text = message;
}

void XPPopupManager::hide() {
  if (CanvasGroup* p = popUp.get()) p->object().setActive(false);
}

// Only "FB" shares; any other name just closes the popup. It closes too when the share page could
// not be opened.
void XPPopupManager::YesButtonPressed(std::string name) {
  if (name == "FB") ShareFacebook();
  hide();
}

void XPPopupManager::NoButtonPressed(std::string) { hide(); }

void XPPopupManager::ShareFacebook() {
  // The shared flag stops a second share, and with it a second reward.
  if (shared() || fbUrl.empty()) return;
  const InputSystem* input = engine().system<InputSystem>();
  // Without an input system the iOS link is used.
  const bool android = input && input->platform() == Platform::Android;
  // The link is one query value of the share page: encoded, so that its own "?" and "&" stay in it.
  const std::string url = fbUrl + encodeQueryValue(android ? AndroidFBLink : IOSFBLink);
  DeviceServices* device = engine().system<DeviceServices>();
  if (!device || !device->openUrl(url)) {
    // A share page the device will not open (not http or https) earns nothing and stays on offer.
    engine().log().warning("XPPopupManager: the share page could not be opened; nothing was shared");
    return;
  }
  // Both flags are saved before the wait begins, so a reward cut off during the 5 s is still found
  // by onEnable.
  PrefStore& prefs = engine().prefs();
  prefs.setInt(kSharedKey, 1);
  prefs.setInt(kRewardDueKey, 1);
  prefs.save();
  startRoutine(AwardSocial());
}

// `awarding_` lets one wait run at a time on this manager. It is cleared straight after the wait,
// so both ways out leave it ready for another start.
Routine XPPopupManager::AwardSocial() {
  if (awarding_) co_return;
  awarding_ = true;
  co_await WaitForSeconds{5.f};
  awarding_ = false;
  PrefStore& prefs = engine().prefs();
  if (!flagSet(engine(), kRewardDueKey)) co_return;  // paid meanwhile
  // Nothing suspends between the check of the due flag and its removal, so no other routine can
  // pay the same reward in between.
  Wallet::credit(kShareReward);
  prefs.deleteKey(kRewardDueKey);
  prefs.save();
  if (DeviceServices* device = engine().system<DeviceServices>())
    device->showAlert("Thanks for sharing!", "Your reward has been added");
}

// ---- XPFBPlugin, FacebookUnlock ---------------------------------------------------------------

void XPFBPlugin::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("header", &XPFBPlugin::header).field("message", &XPFBPlugin::message).field("socialType", &XPFBPlugin::socialType);
  r.method("ShowPopUp", &XPFBPlugin::ShowPopUp);
}

void XPFBPlugin::ShowPopUp() {
  if (XPPopupManager* m = XPPopupManager::Instance.get()) m->ShowPopUp(header, message);
  else engine().log().warning("XPFBPlugin: there is no XPPopupManager to show the offer");
}

// Polled each frame, so the offer goes soon after ShareFacebook sets the flag, without being told.
void XPFBPlugin::update() {
  if (socialType == "FB" && flagSet(engine(), XPPopupManager::kSharedKey)) engine().destroy(object());
}

void FacebookUnlock::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("gameObjectToUnlock", &FacebookUnlock::gameObjectToUnlock);
}

// The flag is read once, here; a share made later does not show the object until a start that
// follows it.
void FacebookUnlock::start() {
  if (flagSet(engine(), XPPopupManager::kSharedKey))
    if (SceneObject* o = gameObjectToUnlock.get()) o->setActive(true);
}

}  // namespace hf
