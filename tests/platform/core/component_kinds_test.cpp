// Lists of components by kind, and finding by name, tag and type without walking the scene: the lists
// follow enabling, disabling, deactivation and destruction, keep scene order, survive changes during a
// walk, and every search answers exactly as a walk of the scene over active objects does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_codecs.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class Shape : public Component {
  HF_ABSTRACT_COMPONENT(Shape, Component)
 public:
  static void reflect(Reflector&) {}
  std::string label;
};
class Round : public Shape {
  HF_COMPONENT(Round, Shape)
 public:
  static void reflect(Reflector&) {}
};
class Ball : public Round {
  HF_COMPONENT(Ball, Round)
 public:
  static void reflect(Reflector&) {}
};
class Block : public Shape {
  HF_COMPONENT(Block, Shape)
 public:
  static void reflect(Reflector&) {}
};

// Looks something up by name while it is being disabled (as game code may in its onDisable).
class LooksUpWhenDisabled : public Component {
  HF_COMPONENT(LooksUpWhenDisabled, Component)
 public:
  static void reflect(Reflector&) {}
  std::string target;
  SceneObject** found = nullptr;  // outlives the component: it may go with its scene
  void onDisable() override { *found = engine().find(target); }
};

std::vector<std::string> labels(const std::vector<Component*>& list) {
  std::vector<std::string> out;
  for (Component* c : list) out.push_back(static_cast<Shape*>(c)->label);
  return out;
}

class ComponentKindsTest : public EngineTest {
 protected:
  template <class T>
  T& add(SceneObject& o, const std::string& label) {
    T* t = o.addComponent<T>();
    t->label = label;
    return *t;
  }
  std::vector<std::string> enabledShapes() { return labels(engine.kinds().enabled<Shape>().inSceneOrder()); }

  // What a walk of the scene over active objects finds, for comparison.
  std::vector<Shape*> walkShapes() {
    std::vector<Shape*> out;
    engine.forEachObject(
        [&](SceneObject& o) {
          for (Shape* s : o.getComponents<Shape>()) out.push_back(s);
        },
        false);
    return out;
  }
  SceneObject* walkFind(const std::string& name, bool byTag = false) {
    SceneObject* found = nullptr;
    engine.forEachObject(
        [&](SceneObject& o) {
          if (!found && o.activeInHierarchy() && (byTag ? o.tag() : o.name()) == name) found = &o;
        },
        false);
    return found;
  }
};

TEST_F(ComponentKindsTest, IsAnswersForTheTypeItsBasesAndNothingElse) {
  SceneObject& o = engine.createObject("O");
  Ball& ball = add<Ball>(o, "ball");
  add<Block>(o, "block");
  EXPECT_TRUE(ball.is<Ball>());
  EXPECT_TRUE(ball.is<Round>());
  EXPECT_TRUE(ball.is<Shape>());
  EXPECT_FALSE(ball.is<Block>());
  EXPECT_EQ(o.getComponent<Round>(), &ball);
  EXPECT_EQ(o.getComponent<Block>()->label, "block");
  EXPECT_EQ(o.getComponents<Shape>().size(), 2u);
  EXPECT_EQ(ball.as<Block>(), nullptr);
  EXPECT_EQ(ball.as<Round>(), &ball);
}

struct MembershipCase {
  const char* what;
  std::function<void(SceneObject& parent, SceneObject& child, Ball& ball)> change;
  std::vector<std::string> enabled;  // members of the enabled list after the change
  std::vector<std::string> awake;    // members of the awake list
};

TEST_F(ComponentKindsTest, ListsFollowEnablingDeactivationAndDestruction) {
  const MembershipCase cases[] = {
      {"as made", [](SceneObject&, SceneObject&, Ball&) {}, {"block", "ball"}, {"block", "ball"}},
      {"disabled", [](SceneObject&, SceneObject&, Ball& b) { b.setEnabled(false); }, {"block"}, {"block", "ball"}},
      {"disabled and enabled again",
       [](SceneObject&, SceneObject&, Ball& b) {
         b.setEnabled(false);
         b.setEnabled(true);
       },
       {"block", "ball"},
       {"block", "ball"}},
      {"its object deactivated", [](SceneObject&, SceneObject& c, Ball&) { c.setActive(false); }, {"block"}, {"block", "ball"}},
      {"the parent deactivated", [](SceneObject& p, SceneObject&, Ball&) { p.setActive(false); }, {}, {"block", "ball"}},
      {"destroyed", [this](SceneObject&, SceneObject&, Ball& b) { engine.destroy(b); }, {"block"}, {"block"}},
      {"its object destroyed", [this](SceneObject&, SceneObject& c, Ball&) { engine.destroy(c); }, {"block"}, {"block"}},
  };
  for (const MembershipCase& c : cases) {
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = engine.createObject("Child", &parent);
    add<Block>(parent, "block");
    Ball& ball = add<Ball>(child, "ball");
    c.change(parent, child, ball);
    frames(1);
    EXPECT_EQ(enabledShapes(), c.enabled) << c.what;
    EXPECT_EQ(labels(engine.kinds().awake<Shape>().inSceneOrder()), c.awake) << c.what;
    engine.destroyImmediate(parent);
    EXPECT_EQ(engine.kinds().enabled<Shape>().size(), 0u) << c.what;
    EXPECT_EQ(engine.kinds().awake<Shape>().size(), 0u) << c.what;
  }
}

TEST_F(ComponentKindsTest, AListAskedForLateHoldsWhatCameBefore) {
  SceneObject& a = engine.createObject("A");
  add<Ball>(a, "ball");
  add<Block>(a, "off").setEnabled(false);
  SceneObject& hidden = engine.createObject("Hidden");
  hidden.setActive(false);
  add<Block>(hidden, "never woke");
  EXPECT_EQ(enabledShapes(), std::vector<std::string>({"ball"}));
  EXPECT_EQ(labels(engine.kinds().awake<Shape>().inSceneOrder()), std::vector<std::string>({"ball", "off"}));
  EXPECT_EQ(labels(engine.kinds().enabled<Round>().inSceneOrder()), std::vector<std::string>({"ball"}));
}

TEST_F(ComponentKindsTest, SceneOrderIsTheHierarchysNotTheOrderOfEnabling) {
  SceneObject& first = engine.createObject("First");
  SceneObject& second = engine.createObject("Second");
  SceneObject& inner = engine.createObject("Inner", &first);
  add<Ball>(second, "second");
  add<Ball>(inner, "inner");
  add<Ball>(first, "first");
  add<Block>(first, "first's block");
  first.setActive(false);
  first.setActive(true);  // enabled again last, still first in the scene
  EXPECT_EQ(enabledShapes(), std::vector<std::string>({"first", "first's block", "inner", "second"}));
  EXPECT_EQ(labels(engine.kinds().enabled<Shape>().inSceneOrder()).size(), 4u);

  inner.setParent(&second);  // moves after Second's own components
  EXPECT_EQ(enabledShapes(), std::vector<std::string>({"first", "first's block", "second", "inner"}));
  first.keepAcrossScenes();  // kept objects come after the scene's own
  EXPECT_EQ(enabledShapes(), std::vector<std::string>({"second", "inner", "first", "first's block"}));
}

TEST_F(ComponentKindsTest, MembersMayLeaveAndJoinDuringAWalk) {
  std::vector<Ball*> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(&add<Ball>(engine.createObject("B"), "b" + std::to_string(i)));
  std::vector<std::string> seen;
  engine.kinds().enabled<Ball>().forEach<Ball>([&](Ball& b) {
    seen.push_back(b.label);
    if (b.label == "b0") {
      balls[1]->setEnabled(false);                   // leaves before it is reached
      add<Ball>(engine.createObject("Late"), "late");  // joins at the end and is reached
    }
  });
  EXPECT_EQ(seen, std::vector<std::string>({"b0", "b2", "b3", "late"}));
  EXPECT_EQ(engine.kinds().enabled<Ball>().size(), 4u);
}

// Hours of play make and lose hundreds of thousands of components: a list read only in scene order
// (the lights, texts, canvases a frame draws), or not read at all, holds no more than about twice its
// members, not a hole for every component that ever came and went.
TEST_F(ComponentKindsTest, AListHoldsAboutTwiceItsMembersWhateverCameAndWent) {
  KindList& sorted = engine.kinds().enabled<Ball>();
  KindList& unread = engine.kinds().awake<Block>();
  SceneObject& stays = engine.createObject("Stays");
  add<Ball>(stays, "kept ball");
  add<Block>(stays, "kept block");
  for (int load = 0; load < 500; ++load) {
    SceneObject& level = engine.createObject("Level");
    for (int i = 0; i < 20; ++i) {
      SceneObject& o = engine.createObject("Thing", &level);
      add<Ball>(o, "ball");
      add<Block>(o, "block");
    }
    frames(1);
    if (load % 10 == 0) {
      EXPECT_EQ(sorted.inSceneOrder().size(), 21u);
    }
    engine.destroyImmediate(level);
  }
  EXPECT_EQ(labels(sorted.inSceneOrder()), std::vector<std::string>({"kept ball"}));
  EXPECT_EQ(unread.size(), 1u);
  EXPECT_LE(sorted.slotsHeld(), 2 * 21u + 16) << "holes of every ball that ever was";
  EXPECT_LE(unread.slotsHeld(), 2 * 21u + 16) << "holes of every block that ever was";
}

// A run of changes; after each, finding by type, name and tag must answer as a walk of the scene does.
TEST_F(ComponentKindsTest, FindingAnswersAsAWalkOfTheSceneDoes) {
  SceneObject& a = engine.createObject("Twin");
  SceneObject& b = engine.createObject("Holder");
  SceneObject& c = engine.createObject("Twin", &b);
  SceneObject& d = engine.createObject("Deep", &c);
  d.setTag("Marked");
  c.setTag("Marked");
  add<Ball>(a, "a");
  add<Block>(c, "c");
  add<Round>(d, "d");
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"as made", [] {}},
      {"the first twin hidden", [&] { a.setActive(false); }},
      {"the holder hidden", [&] { b.setActive(false); }},
      {"both back", [&] { a.setActive(true), b.setActive(true); }},
      {"the first twin moves under the deep one", [&] { a.setParent(&d); }},
      {"renamed", [&] { c.setName("Single"); }},
      {"retagged", [&] { d.setTag("Untagged"); }},
      {"a component disabled", [&] { c.getComponent<Block>()->setEnabled(false); }},
      {"the holder kept across scenes", [&] { b.keepAcrossScenes(); }},
      {"a new twin at the top", [&] { add<Block>(engine.createObject("Twin"), "e"); }},
      {"the deep one destroyed", [&] { engine.destroy(d); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    frames(1);
    EXPECT_EQ(engine.findObjectsOfType<Shape>(), walkShapes()) << what;
    Round* firstRound = nullptr;
    for (Shape* shape : walkShapes())
      if (!firstRound) firstRound = shape->as<Round>();
    EXPECT_EQ(engine.findObjectOfType<Round>(), firstRound) << what;
    for (const char* name : {"Twin", "Single", "Deep", "Holder", "Nobody"})
      EXPECT_EQ(engine.find(name), walkFind(name)) << what << ": " << name;
    EXPECT_EQ(engine.findWithTag("Marked"), walkFind("Marked", true)) << what;
    std::vector<SceneObject*> marked;
    engine.forEachObject([&](SceneObject& o) { if (o.tag() == "Marked") marked.push_back(&o); }, false);
    EXPECT_EQ(engine.findAllWithTag("Marked"), marked) << what;
  }
}

TEST_F(ComponentKindsTest, FindingByPathTriesEveryTopOfThatName) {
  SceneObject& first = engine.createObject("Panel");
  SceneObject& second = engine.createObject("Panel");
  engine.createObject("Button", &second);
  EXPECT_EQ(engine.find("Panel"), &first);
  ASSERT_NE(engine.find("Panel/Button"), nullptr);
  EXPECT_EQ(engine.find("Panel/Button")->parent(), &second);
  second.setActive(false);
  EXPECT_EQ(engine.find("Panel/Button"), nullptr);
}

// While a parent is being deactivated its children still say they are active; a walk never reached
// them through the inactive parent, and neither does the index. Nor does it reach a scene being torn
// down: objects of the old scene that have not gone yet are no longer found.
TEST_F(ComponentKindsTest, ObjectsOnTheirWayOutAreNotFoundFromTheHooksThatSeeThemGo) {
  SceneObject& panel = engine.createObject("Panel");
  SceneObject* found = &panel;
  auto* looker = panel.addComponent<LooksUpWhenDisabled>();
  looker->found = &found;
  looker->target = "Label";
  engine.createObject("Label", &panel);
  panel.setActive(false);
  EXPECT_EQ(found, nullptr);
  panel.setActive(true);
  looker->target = "Later";
  engine.createObject("Later");  // the next top of the scene, still whole when the panel goes
  found = &panel;
  engine.scenes().addSceneText("Empty", R"({"objects": []})");
  engine.scenes().loadNow("Empty");
  EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace hf::test
