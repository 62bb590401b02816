/*
 * The carousel's index drives everything here. start() restores it from the preference store, the
 * arrow keys, Next() and Prev() move it, and update() clamps it, activates that entry alone,
 * publishes it as currentCar and stores it. The other components only read currentCar: the button
 * controller passes its name to XPSettings and tells the menu manager to go on, and the two stats
 * components copy the entry's figures into labels every frame.
 */
#include "menus/menu_carousel.h"

#include <algorithm>

#include "gameflow/game_text.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "settings/stored_values.h"
#include "settings/xp_settings.h"
#include "shop/locked_entries.h"

namespace hf {

// An entry is written {"car": "path/to/entry"} as the list's items.
template <>
struct FieldCodec<MenuScript::MenuCar> {
  // An item without "car" is an error; what the path itself may be is left to the reference's own
  // codec.
  static bool read(const FieldSource& s, MenuScript::MenuCar& out, std::string& error) {
    auto car = s.member("car");
    if (!car) return codec_detail::expected(s, "an entry {\"car\": path}", error);
    return FieldCodec<Ref<SceneObject>>::read(*car, out.car, error);
  }
  static void write(const MenuScript::MenuCar& v, FieldSink& out) {
    out.beginObject();
    out.key("car");
    FieldCodec<Ref<SceneObject>>::write(v.car, out);
    out.endObject();
  }
};

namespace {

// Null both when no object has the name and when the object lacks the component, so callers test
// one result.
template <class T>
T* componentOn(Engine& engine, const char* objectName) {
  SceneObject* o = engine.find(objectName);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void MenuScript::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("menuType", &MenuScript::menuType)
      .field("menuCars", &MenuScript::menuCars)
      .field("shouldRotateCar", &MenuScript::shouldRotateCar)
      .field("currentCar", &MenuScript::currentCar)
      .field("previousButton", &MenuScript::previousButton)
      .field("nextButton", &MenuScript::nextButton);
  r.method("Next", &MenuScript::Next).method("Prev", &MenuScript::Prev);
}

void MenuScript::start() {
  // An unset first entry counts as no entries at all. hasEntries_ then stays false and update()
  // does nothing.
  if (menuCars.empty() || !menuCars.front().car) {
    engine().log().warning("MenuScript on \"" + object().name() + "\" has no entries to show");
    return;
  }
  currentCar = menuCars.front().car;
  time().setTimeScale(1.f);  // a menu after a paused level runs at normal speed
  for (std::size_t i = 0; i < menuCars.size(); ++i) {
    SceneObject* car = menuCars[i].car.get();
    if (!car) continue;
    initialRotation = car->transform().localEulerAngles();
    if (static_cast<int>(i) != index) car->setActive(false);
  }
  // The items kind has no key: its index is neither restored here nor written by store().
  const char* key = menuType == MenuType::player ? "PlayerIndexInMenu" : menuType == MenuType::course ? "CourseIndexInMenu" : nullptr;
  if (key) {
    const Stored<std::int32_t> stored = readStoredInt(engine().prefs(), key);
    // A value that cannot be used counts as 0. Its range is not checked here: a stored 9 with 4
    // entries is brought down to 3 by the first update().
    index = stored.usable() ? stored.value : 0;
  }
  hasEntries_ = true;
}

void MenuScript::update() {
  if (!hasEntries_) return;
  // The arrows step only a carousel on show: on another screen they move the keyboard's focus, and a
  // hidden carousel must not change the creature or course the player confirmed.
  const InputSystem* in = engine().system<InputSystem>();
  if (in && arrowKeysStep()) {
    if (in->getKeyDown(Key::Left)) --index;
    if (in->getKeyDown(Key::Right)) ++index;
  }
  // Next() and Prev() move the index without limits, and this stops it at the ends instead of
  // going round: with 4 entries, a step past the last gives 4 and is put back to 3. It relies on
  // the hasEntries_ test above, as an empty list would make the upper bound -1, below the lower
  // one.
  index = std::clamp(index, 0, static_cast<int>(menuCars.size()) - 1);
  for (std::size_t i = 0; i < menuCars.size(); ++i) {
    SceneObject* car = menuCars[i].car.get();
    if (!car) continue;
    if (static_cast<int>(i) == index) {
      car->setActive(true);
      currentCar = car;
      // Scaled by the frame time, so the speed does not depend on the frame rate: 5 degrees a
      // second is a full turn in 72 seconds.
      if (shouldRotateCar) car->transform().rotate({0.f, kTurnDegreesPerSecond * time().deltaTime(), 0.f});
    } else {
      car->setActive(false);
      // Hidden entries are put back to the starting angles, so an entry begins its turn afresh
      // each time it is shown.
      car->transform().setLocalEulerAngles(initialRotation);
    }
  }
  // Comes after the loop so that the name written belongs to the entry just shown, not to the last
  // frame's.
  store();
}

// Needs the shown entry to be active together with its parents, which fails when the whole
// carousel is hidden. With neither button set that is enough; otherwise a press must reach at
// least one of those that are set.
bool MenuScript::arrowKeysStep() const {
  const SceneObject* shown = currentCar.get();
  if (!shown || !shown->activeInHierarchy()) return false;
  if (!previousButton && !nextButton) return true;
  for (const Ref<Button>& b : {previousButton, nextButton})
    if (Button* button = b.get(); button && pressReaches(engine(), button->object())) return true;
  return false;
}

// The level reads the shown entry from the store; written only when it changes, as a write a frame
// would keep the store saving to disk every second.
void MenuScript::store() {
  const SceneObject* car = currentCar.get();
  // From here on the kind is player or course, so one flag picks both keys.
  if (!car || menuType == MenuType::items) return;
  const bool player = menuType == MenuType::player;
  PrefStore& prefs = engine().prefs();
  const char* indexKey = player ? "PlayerIndexInMenu" : "CourseIndexInMenu";
  const char* nameKey = player ? "PlayerSelected" : "CourseSelected";
  // The type is tested before the value is read, so a key that holds another type is replaced by
  // an Int and never read as one. The name below is treated the same way.
  if (!prefs.hasKey(indexKey) || prefs.typeOf(indexKey) != PrefType::Int || prefs.getInt(indexKey) != index)
    prefs.setInt(indexKey, index);
  if (!prefs.hasKey(nameKey) || prefs.typeOf(nameKey) != PrefType::String || prefs.getString(nameKey) != car->name())
    prefs.setString(nameKey, car->name());
}

void MenuButtonController::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("menuType", &MenuButtonController::menuType)
      .field("menuScript", &MenuButtonController::menuScript)
      .field("xpMenuWorldManager", &MenuButtonController::xpMenuWorldManager)
      .field("activeButtonText", &MenuButtonController::activeButtonText);
  r.method("ButtonClicked", &MenuButtonController::ButtonClicked);
}

// Only the player kind looks up its carousel; the others keep the menuScript they were given. The
// menu manager is looked up for every kind and replaces a reference set before.
void MenuButtonController::awake() {
  if (menuType == MenuType::player) menuScript = componentOn<MenuScript>(engine(), "Menu_Manager");
  xpMenuWorldManager = componentOn<XPMenuWorldManager>(engine(), "XPMenuWorldManager");
}

Label* MenuButtonController::caption() const { return object().getComponentInChildren<Label>(); }

// Writes the caption every frame, so a change must go through activeButtonText: text set on the
// label directly lasts only until the next update().
void MenuButtonController::update() {
  if (Label* l = caption()) l->text = activeButtonText;
}

void MenuButtonController::ButtonClicked(const std::string& buttonName) {
  const Label* l = caption();
  // The caption acts as the lock: the click counts only while the label itself reads exactly "OK",
  // whatever activeButtonText holds at that moment.
  if (buttonName.find("MenuButton") == std::string::npos || !l || l->text != "OK") return;
  const MenuScript* carousel = menuScript.get();
  // The name is set before the manager is told to go on, so whatever that call starts already
  // finds the new choice. It is set even when there is no manager.
  if (const SceneObject* car = carousel ? carousel->currentCar.get() : nullptr) XPSettings::currentBike = car->name();
  XPMenuWorldManager* nav = xpMenuWorldManager.get();
  if (!nav) return;
  // The items kind has no step of its own and stops after setting the name.
  if (menuType == MenuType::player) nav->ButtonClickedWithName("ChoosePlayerOK");
  else if (menuType == MenuType::course) nav->ButtonClickedWithName("ChooseLevelOK");
}

void BikeStatsUI::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("bikeName", &BikeStatsUI::bikeName)
      .field("maxPower", &BikeStatsUI::maxPower)
      .field("maxSpeed", &BikeStatsUI::maxSpeed)
      .field("capacity", &BikeStatsUI::capacity)
      .field("weight", &BikeStatsUI::weight)
      .field("cost", &BikeStatsUI::cost)
      .field("hasNitro", &BikeStatsUI::hasNitro)
      .field("menuScript", &BikeStatsUI::menuScript);
}

void BikeStatsUI::update() {
  const MenuScript* carousel = menuScript.get();
  if (!carousel) return;
  const SceneObject* car = carousel->currentCar.get();
  const VehicleStats* v = car ? car->getComponent<VehicleStats>() : nullptr;
  if (!v) {
    engine().log().info("v is null for " + object().name());
    engine().log().info("men name " + (car ? car->name() : std::string("null")));
    return;
  }
  // Skips labels that are not set, so a panel may leave some out. The captions do not follow the
  // field names: hp is shown as Bite Power, engineTorque as Health loss and nitroTime as Max Size.
  auto set = [](const Ref<Label>& l, const std::string& text) {
    if (Label* label = l.get()) label->text = text;
  };
  set(bikeName, "Name : " + v->shownName());
  set(maxPower, "Bite Power : " + numberText(v->hp));
  set(maxSpeed, "Max Speed : " + numberText(v->maximumSpeed));
  set(capacity, "Health loss : " + numberText(v->engineTorque));
  set(weight, "Weight : " + numberText(v->weight) + "kg");
  if (v->nitroTime > 0.f) set(hasNitro, "Max Size :  " + numberText(v->nitroTime));
  set(cost, "Cost : $ " + groupedNumber(v->cost));
}

void RaceStatsUI::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("raceName", &RaceStatsUI::raceName).field("cost", &RaceStatsUI::cost).field("menuScript", &RaceStatsUI::menuScript);
}

void RaceStatsUI::awake() {
  if (!menuScript) menuScript = componentOn<MenuScript>(engine(), "Menu_Manager");
}

void RaceStatsUI::update() {
  const MenuScript* carousel = menuScript.get();
  const SceneObject* car = carousel ? carousel->currentCar.get() : nullptr;
  const LevelStats* s = car ? car->getComponent<LevelStats>() : nullptr;
  // Without a carousel, a shown entry or its LevelStats, the labels keep the text they had.
  if (!s) return;
  if (Label* l = raceName.get()) l->text = "Name : " + s->shownName();
  if (Label* l = cost.get()) l->text = "Cost : $ " + groupedNumber(s->cost);
}

}  // namespace hf
