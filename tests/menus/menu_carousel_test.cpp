// The creature and course carousels: where they start, stepping and its ends, what they keep in the
// store for the level, the turning model, the "OK" confirmation, and the stats beside them.
#include <gtest/gtest.h>

#include <functional>

#include "menus/menu_carousel.h"
#include "menus/menu_fixture.h"
#include "menus/xp_menu_world_manager.h"
#include "settings/xp_settings.h"
#include "shop/locked_entries.h"

namespace hf::test {
namespace {

// Builds a small carousel in code instead of loading the menu scene, then drives it with arrow
// keys, Next() and Prev(). A step changes which entry is active, and the tests follow that one
// choice outwards: into the preference store, into the settings the OK button writes, and onto the
// stats labels. The stored index is read as the carousel starts, so a test that wants a given
// start fills the store before build(). A test that builds twice first unloads the scenes and
// empties the store, or the earlier carousel and its keys would still be there.
struct Creature {
  const char* name;
  float hp, speed, loss, weight, size;
  int cost;
};
// The values are picked for the label checks: 55.5 and 0.065 need their fractions kept, 1250000
// needs two thousands separators, and Rex's size of 0 is the case that leaves the size line
// untouched.
constexpr Creature kCreatures[] = {
    {"UVX", 40.f, 12.f, 0.05f, 150.f, 12.f, 0},
    {"Rex", 55.5f, 10.f, 0.04f, 320.f, 0.f, 2000},
    {"Spike", 30.f, 15.f, 0.065f, 90.f, 9.f, 1250000},
};

class CarouselTest : public MenuTest {
 protected:
  // Makes the manager, three entries under one stage, and the confirm button. Items share the
  // course object names, as only the player kind is told apart. The closing frame lets the
  // components start, so the carousel has already settled on an entry when this returns.
  void build(MenuType kind = MenuType::player) {
    engine.createObject("XPMenuWorldManager").addComponent<XPMenuWorldManager>();
    SceneObject& manager = engine.createObject(kind == MenuType::player ? "Menu_Manager" : "CourseManager");
    carousel = manager.addComponent<MenuScript>();
    carousel->menuType = kind;
    stage = &engine.createObject("Stage");
    stage->setActive(false);  // the entries' values are set before they wake, as a scene file does
    for (const Creature& c : kCreatures) {
      SceneObject& e = engine.createObject(c.name, stage);
      e.transform().setLocalEulerAngles({0.f, 30.f, 0.f});
      auto* v = e.addComponent<VehicleStats>();
      // The fields carry other meanings than their names: engineTorque holds the health loss and,
      // below, nitroTime holds the size, which is how the stats labels read them.
      v->hp = c.hp, v->maximumSpeed = c.speed, v->engineTorque = c.loss, v->weight = c.weight;
      v->nitroTime = c.size, v->cost = c.cost;
      carousel->menuCars.push_back({&e});
      // The size is tested after the push, so the first entry (size 1) stays active and the second
      // and third are switched off.
      if (carousel->menuCars.size() > 1) e.setActive(false);  // as the menu scene has them
    }
    stage->setActive(true);
    SceneObject& ok = engine.createObject(kind == MenuType::player ? "PlayerMenuButton" : "CourseMenuButton");
    engine.createObject("Text", &ok).addComponent<Label>()->text = "?";
    confirm = ok.addComponent<MenuButtonController>();
    confirm->menuType = kind;
    // The player's button is left without a carousel pointer, yet the OK test expects it to
    // confirm the shown entry, so that path is covered without the link.
    if (kind != MenuType::player) confirm->menuScript = carousel;
    confirm->activeButtonText = "OK";
    frames(1);
  }
  // Joins the names of all active entries, so two left on at once read "UVX,Rex" and none reads
  // "", and either fails a comparison with a single name. activeSelf() is the entry's own flag,
  // whatever the stage's state.
  std::string shown() {
    std::string out;
    for (const auto& e : carousel->menuCars)
      if (e.car->activeSelf()) out += (out.empty() ? "" : ",") + e.car->name();
    return out;
  }

  MenuScript* carousel = nullptr;
  MenuButtonController* confirm = nullptr;
  SceneObject* stage = nullptr;
};

TEST_F(CarouselTest, StartsOnTheStoredEntryAndKeepsTheShownOneInTheStore) {
  struct Case {
    const char* what;
    void (*store)(PrefStore&);
    const char* shown;
  };
  const Case cases[] = {
      {"nothing stored", [](PrefStore&) {}, "UVX"},
      {"the third", [](PrefStore& p) { p.setInt("PlayerIndexInMenu", 2); }, "Spike"},
      {"past the end", [](PrefStore& p) { p.setInt("PlayerIndexInMenu", 9); }, "Spike"},
      {"below the start", [](PrefStore& p) { p.setInt("PlayerIndexInMenu", -3); }, "UVX"},
      {"written as text", [](PrefStore& p) { p.setString("PlayerIndexInMenu", "1"); }, "Rex"},
      {"not a number", [](PrefStore& p) { p.setString("PlayerIndexInMenu", "lots"); }, "UVX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.scenes().unloadAll();
    engine.prefs().deleteAll();
    c.store(engine.prefs());
    build();
    frames(1);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(carousel->currentCar->name(), c.shown);
    EXPECT_EQ(engine.prefs().getString("PlayerSelected"), c.shown);
    // An index out of range must also be corrected in the store: a stored 9 shows Spike and
    // becomes 2. The default of -1 makes a missing key fail, since no entry has that index.
    EXPECT_EQ(engine.prefs().getInt("PlayerIndexInMenu", -1), carousel->shownIndex());
    EXPECT_FALSE(engine.prefs().hasKey("CourseSelected"));
  }
}

TEST_F(CarouselTest, ArrowsAndButtonsStepThroughTheEntriesAndStopAtBothEnds) {
  build();
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
  };
  // The steps run in order on one carousel, each starting from the entry the step before left, so
  // moving or dropping one changes what the later ones should show.
  const Step steps[] = {
      {"left at the first", [&] { key(Key::Left); }, "UVX"},
      {"right", [&] { key(Key::Right); }, "Rex"},
      {"next", [&] { carousel->Next(); frames(1); }, "Spike"},
      {"right at the last", [&] { key(Key::Right); }, "Spike"},
      {"next at the last", [&] { carousel->Next(); frames(1); }, "Spike"},
      {"prev", [&] { carousel->Prev(); frames(1); }, "Rex"},
      {"left", [&] { key(Key::Left); }, "UVX"},
      {"prev at the first", [&] { carousel->Prev(); carousel->Prev(); frames(1); }, "UVX"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(shown(), s.shown) << s.what;
    EXPECT_EQ(engine.prefs().getString("PlayerSelected"), s.shown) << s.what;
  }
}

TEST_F(CarouselTest, TheArrowsLeaveACarouselThatIsNotOnShowAlone) {
  build();
  key(Key::Right);
  ASSERT_EQ(shown(), "Rex");
  stage->setActive(false);  // another screen: the arrows move the focus there
  // One right and two lefts do not cancel out: if they were heeded, Rex would go to Spike, back to
  // Rex and on to UVX, and the checks below would see it.
  key(Key::Right);
  key(Key::Left);
  key(Key::Left);
  EXPECT_EQ(carousel->currentCar->name(), "Rex");
  EXPECT_EQ(engine.prefs().getString("PlayerSelected"), "Rex");
  stage->setActive(true);
  key(Key::Right);
  EXPECT_EQ(shown(), "Spike");
}

TEST_F(CarouselTest, TheShownModelTurnsSlowlyAndTheOthersGoBackToTheirPose) {
  build();
  carousel->shouldRotateCar = true;
  SceneObject& uvx = *carousel->menuCars[0].car;
  run(2.0);
  // Two seconds at that rate add 10 degrees to the 30 set in build(). The tolerance of 0.5 allows
  // for a tenth of a second of turning.
  EXPECT_NEAR(uvx.transform().localEulerAngles().y, 30.f + 10.f, 0.5f);  // 5 degrees a second
  key(Key::Right);
  EXPECT_NEAR(uvx.transform().localEulerAngles().y, 30.f, 1e-3f);  // the last entry's pose
}

TEST_F(CarouselTest, TheCourseCarouselKeepsItsOwnKeysAndItemsKeepNothing) {
  build(MenuType::course);
  key(Key::Right);
  EXPECT_EQ(engine.prefs().getString("CourseSelected"), "Rex");
  EXPECT_EQ(engine.prefs().getInt("CourseIndexInMenu", -1), 1);
  EXPECT_FALSE(engine.prefs().hasKey("PlayerSelected"));
  engine.scenes().unloadAll();
  // This also removes the AdsConsent entry that SetUp() wrote, without which the check for an
  // empty store below could not hold.
  engine.prefs().deleteAll();
  build(MenuType::items);
  key(Key::Right);
  EXPECT_TRUE(engine.prefs().keys().empty());
}

TEST_F(CarouselTest, OkConfirmsTheShownEntryAndMovesTheMenuOn) {
  build();
  EXPECT_EQ(labelText("PlayerMenuButton/Text"), "OK");  // the caption follows activeButtonText
  key(Key::Right);
  XPMenuWorldManager& nav = on<XPMenuWorldManager>("XPMenuWorldManager");
  struct Case {
    const char* button;
    const char* caption;
    bool confirms;
  };
  // Rex is on show throughout. The first two cases each spoil one condition, the button's name or
  // its caption, and only the third meets both.
  const Case cases[] = {{"PlayerPreviousButton", "OK", false}, {"PlayerMenuButton", "LOCKED", false}, {"PlayerMenuButton", "OK", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.caption);
    // currentBike is static and outlives a round, so it and the current menu are put back before
    // each click; otherwise a round could pass on an earlier one's result.
    XPSettings::currentBike = "UVX";
    nav.currentMenu = Menus::PLAYER;
    confirm->activeButtonText = c.caption;
    frames(1);
    confirm->ButtonClicked(c.button);
    EXPECT_EQ(XPSettings::currentBike, c.confirms ? "Rex" : "UVX");
    EXPECT_EQ(nav.currentMenu, c.confirms ? Menus::ITEMS : Menus::PLAYER);
  }
}

TEST_F(CarouselTest, OkOnTheCourseCarouselWritesTheCourseAndStartsTheGame) {
  build(MenuType::course);
  key(Key::Right);
  key(Key::Right);
  confirm->ButtonClicked("CourseMenuButton");  // outside a frame the loader comes at once
  // The course's name goes into the same setting as the creature's, while the level to load is
  // BuildLevel1 and not the entry's name.
  EXPECT_EQ(XPSettings::currentBike, "Spike");
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
  EXPECT_EQ(scene(), "Loader");
}

TEST_F(CarouselTest, TheStatsBesideTheCarouselFollowTheShownCreature) {
  build();
  SceneObject& panel = engine.createObject("Stats");
  auto* stats = panel.addComponent<BikeStatsUI>();
  Label* labels[7];
  // The order here must match both the pointer assignments below and the texts in each case, as
  // all three are paired by index: 3 is the loss and 6 the size.
  const char* names[7] = {"Name", "Power", "Speed", "Loss", "Weight", "Cost", "Size"};
  for (int i = 0; i < 7; ++i) (labels[i] = engine.createObject(names[i], &panel).addComponent<Label>())->text = "-";
  stats->bikeName = labels[0], stats->maxPower = labels[1], stats->maxSpeed = labels[2], stats->capacity = labels[3];
  stats->weight = labels[4], stats->cost = labels[5], stats->hasNitro = labels[6];
  stats->menuScript = carousel;
  struct Case {
    const char* texts[7];
  };
  const Case cases[] = {
      {{"Name : UVX", "Bite Power : 40", "Max Speed : 12", "Health loss : 0.05", "Weight : 150kg", "Cost : $ 0", "Max Size :  12"}},
      // A size of 0 leaves the size line as it was.
      {{"Name : Rex", "Bite Power : 55.5", "Max Speed : 10", "Health loss : 0.04", "Weight : 320kg", "Cost : $ 2,000", "Max Size :  12"}},
      {{"Name : Spike", "Bite Power : 30", "Max Speed : 15", "Health loss : 0.065", "Weight : 90kg", "Cost : $ 1,250,000", "Max Size :  9"}},
  };
  for (const Case& c : cases) {
    frames(1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(labels[i]->text, c.texts[i]);
    // The press after the last case finds no further entry, so Spike is still shown when its stats
    // are taken away below.
    key(Key::Right);
  }
  // An entry without stats is reported, and the labels stay.
  engine.destroy(*carousel->currentCar->getComponent<VehicleStats>());
  frames(2);  // gone at the end of the first
  EXPECT_TRUE(logHas("v is null for Stats"));
  EXPECT_TRUE(logHas("men name Spike"));
  EXPECT_EQ(labels[0]->text, "Name : Spike");
}

TEST_F(CarouselTest, CourseStatsShowTheShownCoursesNameAndPrice) {
  build(MenuType::course);
  for (std::size_t i = 0; i < carousel->menuCars.size(); ++i) {
    SceneObject& e = *carousel->menuCars[i].car;
    engine.destroy(*e.getComponent<VehicleStats>());
  }
  // The stage goes off again so that each cost is set before its new component wakes. The prices
  // come out as 0, 3000 and 6000, and one step right lands on 3000.
  stage->setActive(false);
  for (std::size_t i = 0; i < carousel->menuCars.size(); ++i)
    carousel->menuCars[i].car->addComponent<LevelStats>()->cost = static_cast<int>(i) * 3000;
  stage->setActive(true);
  SceneObject& panel = engine.createObject("CourseStats");
  auto* stats = panel.addComponent<RaceStatsUI>();
  stats->raceName = engine.createObject("Name", &panel).addComponent<Label>();
  stats->cost = engine.createObject("Cost", &panel).addComponent<Label>();
  stats->menuScript = carousel;
  key(Key::Right);
  EXPECT_EQ(stats->raceName->text, "Name : Rex");
  EXPECT_EQ(stats->cost->text, "Cost : $ 3,000");
  // A name for the player replaces the object's name on the label, and only there.
  carousel->currentCar->getComponent<LevelStats>()->displayName = "Hornfield Valley";
  frames(1);
  EXPECT_EQ(stats->raceName->text, "Name : Hornfield Valley");
  // The store keeps the object's name, so renaming a course for display does not change the saved
  // choice.
  EXPECT_EQ(engine.prefs().getString("CourseSelected"), "Rex");
}

}  // namespace
}  // namespace hf::test
