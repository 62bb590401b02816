// Lifecycle order of components: scene load, instantiation mid-frame, enabling, destruction.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

using Strings = std::vector<std::string>;

class LifecycleTest : public EngineTest {
 protected:
  // The journal is one static list shared by every test in the process, so lines left by an
  // earlier test must go first. Scene text names components by type, so Probe has to be registered
  // before a scene that uses it is loaded.
  void SetUp() override {
    journal().clear();
    TypeRegistry::global().add<Probe>();
    TypeRegistry::global().add<Quiet>();
  }
  // Hands over the journal and empties it, so each expectation covers only the hooks called since
  // the previous take.
  Strings take() {
    Strings out = journal();
    journal().clear();
    return out;
  }
};

TEST_F(LifecycleTest, SceneObjectsAwakeInFileOrderThenStartBeforeTheirFirstUpdate) {
  engine.scenes().addSceneText("S", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "tagName": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Probe", "tagName": "a1"}]}]},
    {"name": "B", "components": [{"type": "Probe", "tagName": "b", "enabled": false}]},
    {"name": "C", "active": false, "components": [{"type": "Probe", "tagName": "c"}]}]})");
  ASSERT_TRUE(engine.scenes().loadNow("S"));
  // A disabled component still awakes; an inactive object's components do not.
  EXPECT_EQ(take(), (Strings{"a.awake", "a.enable", "a1.awake", "a1.enable", "b.awake"}));
  // Start appears only in the first of the two frames. Within a frame the whole update walk ends
  // before the first late update, so a1.update comes before a.late.
  frames(2);
  EXPECT_EQ(take(), (Strings{"a.start", "a1.start", "a.update", "a1.update", "a.late", "a1.late", "a.update",
                             "a1.update", "a.late", "a1.late"}));
  // Switching A off reaches its child as well, parent first. B was never enabled and C never
  // active, so neither adds a line.
  engine.find("A")->setActive(false);
  EXPECT_EQ(take(), (Strings{"a.disable", "a1.disable"}));
  // The lookup by name sees only active objects, so C is reached by its place among the roots: A
  // is 0, B is 1, C is 2.
  engine.scenes().roots()[2]->setActive(true);  // C: awake on first activation
  EXPECT_EQ(take(), (Strings{"c.awake", "c.enable"}));
}

// Spawns an object from inside update: it awakes at once, starts and updates from the next frame.
class Spawner : public Component {
  HF_COMPONENT(Spawner, Component)
 public:
  static void reflect(Reflector&) {}
  bool done = false;
  void update() override {
    journal().push_back("spawner.update");
    // Update comes every frame; without this flag each frame would make another object.
    if (done) return;
    done = true;
    SceneObject& o = engine().createObject("Spawned");
    // Adding a component to an active object awakes it at once, while its tagName is still "p".
    // Kept inactive until the name is set, the object awakes as "s".
    o.setActive(false);
    o.addComponent<Probe>()->tagName = "s";
    o.setActive(true);
  }
};

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  engine.createObject("Root").addComponent<Spawner>();
  frames(1);
  EXPECT_EQ(take(), (Strings{"spawner.update", "s.awake", "s.enable"}));
  frames(1);
  // Pending starts run before the update walk, so s.start comes even before the update of the
  // older spawner.
  EXPECT_EQ(take(), (Strings{"s.start", "spawner.update", "s.update", "s.late"}));
}

TEST_F(LifecycleTest, EnableAndDisableCallPairsAndStartRunsOnce) {
  SceneObject& o = engine.createObject("O");
  Probe* p = o.addComponent<Probe>();
  frames(1);
  take();
  p->setEnabled(false);
  // The second call changes nothing, so the journal must hold a single p.disable.
  p->setEnabled(false);
  p->setEnabled(true);
  frames(1);
  // There is no p.start here: it came in the frame before the journal was emptied, and enabling
  // again does not repeat it.
  EXPECT_EQ(take(), (Strings{"p.disable", "p.enable", "p.update", "p.late"}));
  o.setActive(false);
  // A frame passes while the object is inactive and must add nothing between the disable and the
  // enable.
  frames(1);
  o.setActive(true);
  EXPECT_EQ(take(), (Strings{"p.disable", "p.enable"}));
}

// A component is listed only for the hooks its class overrides. Quiet overrides none and Probe has
// update but no fixedUpdate, so two components give list sizes of 1 and 0.
TEST_F(LifecycleTest, OnlyComponentsWithPerFrameHooksAreWalked) {
  SceneObject& o = engine.createObject("O");
  o.addComponent<Quiet>();
  o.addComponent<Probe>();
  frames(1);
  EXPECT_EQ(engine.frameLists().size(FrameHook::Update), 1u);
  EXPECT_EQ(engine.frameLists().size(FrameHook::FixedUpdate), 0u);
}

// Brings a paused component back from inside the update walk.
class Resumer : public Component {
  HF_COMPONENT(Resumer, Component)
 public:
  static void reflect(Reflector&) {}
  Component* other = nullptr;
  void update() override {
    if (other) other->pauseFrameHooks(false);
    other = nullptr;
  }
};

TEST_F(LifecycleTest, APausedComponentMissesOnlyItsPerFrameCalls) {
  SceneObject& o = engine.createObject("O");
  Probe* p = o.addComponent<Probe>();
  p->pauseFrameHooks(true);  // before it starts: start still comes, the frames do not
  // Drops the awake and enable lines that adding the component wrote.
  take();
  frames(2);
  EXPECT_EQ(take(), (Strings{"p.start"}));
  p->setEnabled(false);
  p->setEnabled(true);
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.disable", "p.enable"}));  // enabling again does not end the pause
  EXPECT_TRUE(p->enabled());
  // The pause takes the component out of the list although it still counts as enabled; the two
  // states are separate, and the frame calls need both enabled and not paused.
  EXPECT_EQ(engine.frameLists().size(FrameHook::Update), 0u);
  p->pauseFrameHooks(false);
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.update", "p.late"}));
  p->pauseFrameHooks(true);
  p->setEnabled(false);
  p->pauseFrameHooks(false);  // disabled: it comes back only with onEnable
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.disable"}));
  p->setEnabled(true);
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.enable", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, AComponentBroughtBackDuringTheUpdateWalkIsUpdatedThatFrame) {
  SceneObject& o = engine.createObject("O");
  Probe* p = o.addComponent<Probe>();  // before the resumer in the update list
  Resumer* r = o.addComponent<Resumer>();
  frames(1);
  p->pauseFrameHooks(true);
  take();
  frames(1);
  EXPECT_TRUE(take().empty());
  // The resumer acts in the middle of the walk, after the place p first held. p must rejoin behind
  // it to be reached by the same walk; put back in its old place, it would wait until the next
  // frame.
  r->other = p;
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.update", "p.late"}));
  frames(1);
  EXPECT_EQ(take(), (Strings{"p.update", "p.late"}));  // once a frame, from its new place on
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameOrTheDelay) {
  SceneObject& a = engine.createObject("A");
  a.addComponent<Probe>()->tagName = "a";
  SceneObject& b = engine.createObject("B");
  b.addComponent<Probe>()->tagName = "b";
  frames(1);
  take();
  // A Ref turns false once its object is gone, so the checks below never touch a destroyed object
  // through a or b.
  Ref<SceneObject> ra(&a), rb(&b);
  engine.destroy(a);
  engine.destroy(b, 1.0f);
  ASSERT_TRUE(ra);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  // The frame already stepped plus 0.9 s is still short of the 1 s delay; the next 0.1 s takes the
  // total just past it.
  run(0.9);
  EXPECT_TRUE(rb);
  run(0.1);
  EXPECT_FALSE(rb);
  Strings j = take();
  // The journal also holds the updates of these frames, so the destroy lines are counted rather
  // than the whole list compared.
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.destroy"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "b.destroy"), 1);
  EXPECT_EQ(engine.find("A"), nullptr);
}

// Destroys its target at once from its update, as careless game code might.
class DestroysAtOnce : public Component {
  HF_COMPONENT(DestroysAtOnce, Component)
 public:
  static void reflect(Reflector&) {}
  std::vector<Ref<SceneObject>> targets;
  void update() override {
    // A target that is already gone gives null and is skipped. The list is emptied afterwards, so
    // each target is asked for once.
    for (auto& t : targets)
      if (SceneObject* o = t.get()) engine().destroyImmediate(*o);
    targets.clear();
  }
};

TEST_F(LifecycleTest, ADestroyAtOnceDuringTheWalkWaitsForTheFrameEndAndIsToldOnce) {
  SceneObject& a = engine.createObject("A");
  a.addComponent<Probe>()->tagName = "a";
  SceneObject& b = engine.createObject("B");
  SceneObject& c = engine.createObject("C");
  auto* killer = engine.createObject("Killer").addComponent<DestroysAtOnce>();
  frames(1);
  take();
  Ref<SceneObject> ra(&a), rb(&b), rc(&c);
  // Two requests in one frame and a third in a later one: all three objects must go, but the log
  // gets one line for them, naming A, the first.
  killer->targets = {ra, rb};
  frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  killer->targets = {rc};
  frames(1);
  EXPECT_FALSE(rc);
  int told = 0;
  // Lines kept in memory are not folded by the repeat counter, so a count of one means the engine
  // itself spoke once.
  for (const std::string& line : engine.log().lines())
    if (line.find("destroyImmediate(") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(engine.log().contains("destroyImmediate(\"A\") during the frame's walk of components"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  SceneObject& a = engine.createObject("A");
  Probe* p = a.addComponent<Probe>();
  frames(1);
  // Only the component is asked to go. After the frame it is looked up through the object, since p
  // may no longer be used.
  engine.destroy(*p);
  frames(1);
  EXPECT_EQ(a.getComponent<Probe>(), nullptr);
  EXPECT_EQ(engine.find("A"), &a);
}

// Every way into an object kept across scenes keeps the whole tree that joins it: a child taken
// out of it later still survives the next load.
TEST_F(LifecycleTest, ATreeJoiningAKeptObjectIsKeptWhole) {
  SceneObject& keeper = engine.createObject("Keeper");
  // The mark is set while the keeper has no children, so everything below has to receive it on
  // joining.
  keeper.keepAcrossScenes();
  std::string error;
  const Template* t = engine.scenes().addTemplateText(
      "Crate", R"({"name": "Crate", "children": [{"name": "Lid", "children": [{"name": "Latch"}]}]})", error);
  ASSERT_NE(t, nullptr) << error;
  SceneObject* crate = engine.instantiate(*t, &keeper);
  ASSERT_NE(crate, nullptr);
  // Label joins the keeper directly and Tag joins Label, so the mark must also pass on through an
  // object that only inherited it.
  engine.createObject("Tag", &engine.createObject("Label", &keeper));
  // As a root of its own, Lid is no longer covered by the keeper and survives only if it was
  // marked itself. Latch moves with it.
  crate->findChild("Lid")->setParent(nullptr);
  engine.find("Keeper/Label/Tag")->setParent(nullptr);
  engine.scenes().addSceneText("Next", R"({"objects": [{"name": "Fresh"}]})");
  ASSERT_TRUE(engine.scenes().loadNow("Next"));
  // Fresh comes from the new scene, which proves that the load really replaced the old one.
  for (const char* path : {"Keeper/Crate", "Keeper/Label", "Lid", "Lid/Latch", "Tag", "Fresh"})
    EXPECT_NE(engine.find(path), nullptr) << path;
}

TEST_F(LifecycleTest, FindingSeesOnlyActiveObjectsByNamePathAndTag) {
  SceneObject& a = engine.createObject("A");
  SceneObject& child = engine.createObject("Child", &a);
  child.setTag("Player");
  SceneObject& hidden = engine.createObject("Hidden");
  hidden.setTag("Player");
  hidden.setActive(false);
  EXPECT_EQ(engine.find("Child"), &child);
  EXPECT_EQ(engine.find("A/Child"), &child);
  EXPECT_EQ(engine.findWithTag("Player"), &child);
  EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  // The child's own switch is untouched; an inactive parent is enough to hide it from lookups.
  a.setActive(false);
  EXPECT_EQ(engine.find("Child"), nullptr);
}

TEST_F(LifecycleTest, TransformsComposeDownTheHierarchyAndKeepWorldPlaceOnReparent) {
  SceneObject& p = engine.createObject("P");
  SceneObject& c = engine.createObject("C", &p);
  // The child's local (0,0,1) turns to (1,0,0) under the parent's yaw, and adding the parent's
  // (1,0,0) gives (2,0,0) in the world.
  p.transform().setLocalPosition({1, 0, 0});
  p.transform().setLocalEulerAngles({0, 90, 0});
  c.transform().setLocalPosition({0, 0, 1});
  // +90 degrees of yaw turns +Z to +X.
  EXPECT_NEAR(c.transform().position().x, 2.f, 1e-5f);
  EXPECT_NEAR(c.transform().position().z, 0.f, 1e-5f);
  // With no parent left to add its share, the child's local place has to be rewritten for the
  // world x to stay 2.
  c.setParent(nullptr);
  EXPECT_NEAR(c.transform().position().x, 2.f, 1e-5f);
  // Three different angles, so that axes swapped on the way to the quaternion and back would show.
  const Vec3 e = eulerDegreesFromQuat(quatFromEulerDegrees({10, 20, 30}));
  EXPECT_NEAR(e.x, 10.f, 1e-3f);
  EXPECT_NEAR(e.y, 20.f, 1e-3f);
  EXPECT_NEAR(e.z, 30.f, 1e-3f);
}

}  // namespace
}  // namespace hf::test
