/*
 * One component polls an integer preference and activates one object of a pair; the other decides
 * once, at start, whether its own object stays.
 */
#include "settings/scene_switches.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"

namespace hf {

void XPToggleSceneObjects::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("playerPrefsName", &XPToggleSceneObjects::playerPrefsName)
      .field("objectA", &XPToggleSceneObjects::objectA)
      .field("objectB", &XPToggleSceneObjects::objectB);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  r.method("DoToggle", static_cast<void (XPToggleSceneObjects::*)()>(&XPToggleSceneObjects::DoToggle));
  r.method("RewardPlayer", &XPToggleSceneObjects::RewardPlayer);
}

void XPToggleSceneObjects::update() { DoToggle(); }

void XPToggleSceneObjects::DoToggle() { DoToggle(engine().prefs().getInt(playerPrefsName, 0) == 1); }

void XPToggleSceneObjects::DoToggle(bool win) {
  if (SceneObject* a = objectA.get()) a->setActive(!win);
  if (SceneObject* b = objectB.get()) b->setActive(win);
}

// The flag is set before the objects switch, because the next update reads it again and would undo
// the switch otherwise.
void XPToggleSceneObjects::RewardPlayer() {
  engine().prefs().setInt(playerPrefsName, 1);
  engine().prefs().save();
  DoToggle(true);
}

void XPRemove::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("removeType", &XPRemove::removeType);
}

void XPRemove::start() {
  const InputSystem* input = engine().system<InputSystem>();
  // Without an input system this is false, so removeIfMobile removes the object and removeIfOSX
  // keeps it.
  const bool onMac = input && input->platform() == Platform::MacOS;
  if ((removeType == RemoveType::removeIfMobile && !onMac) || (removeType == RemoveType::removeIfOSX && onMac))
    engine().destroy(object());
}

}  // namespace hf
