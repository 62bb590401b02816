// Scenes from files: the Demo scene end to end, build indices, templates, and broken files that must
// be reported with their place while the running scene stays.
#include <gtest/gtest.h>

#include "app/demo/demo_components.h"
#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "probe.h"
#include "support/engine_fixture.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

// Loads scenes and templates from the data directory and from inline text, then checks the objects
// built or the error reported. The Demo scene serves both as the full example and as the running
// scene that a failed load must leave in place. SetUp registers the component types and opens the
// data directory, which the loads by name depend on. SceneSwitcher asks for a load from inside
// update, to show that the change of scene waits for the end of the frame.
class SceneSwitcher : public Component {
  HF_COMPONENT(SceneSwitcher, Component)
 public:
  static void reflect(Reflector&) {}
  std::string target;
  bool oldSceneStillThere = false;
  void update() override {
    if (target.empty()) return;
    engine().scenes().load(target);
    // Emptied so that the load is asked for once; the component may live on into the new scene.
    target.clear();
    // Looked up right after the request, within the same update, when the old scene must still be
    // complete.
    oldSceneStillThere = engine().find("Counter") != nullptr;
  }
};

class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    registerAllTypes();
    TypeRegistry::global().add<Probe>();
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  }
};

TEST_F(SceneFileTest, DemoSceneBuildsHierarchyFieldsReferencesAndEvents) {
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  const int index = engine.scenes().buildIndex("Demo");
  // Checked before the cast below, where a negative index would turn into a huge position.
  ASSERT_GE(index, 0);
  EXPECT_EQ(engine.scenes().buildList()[static_cast<std::size_t>(index)], "Demo");
  SceneObject* tip = engine.find("Carousel/Arm/Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_NEAR(tip->transform().position().x, 2.f, 1e-4f);  // (2,0,0) + (0,1,0) under (0,0,5)
  EXPECT_NEAR(tip->transform().position().y, 1.f, 1e-4f);
  SceneObject* beacon = engine.find("Carousel/Beacon");
  ASSERT_NE(beacon, nullptr);  // an instance of the scene's own template, renamed
  EXPECT_EQ(beacon->tag(), "Respawn");
  EXPECT_NE(beacon->getComponent<DemoSpinner>(), nullptr);

  auto* counter = engine.find("Counter")->getComponent<DemoCounter>();
  auto* ticker = engine.find("Ticker")->getComponent<DemoTicker>();
  EXPECT_EQ(counter->label, "ticks");
  // The scene text names the object, and loading has turned that name into a reference to the
  // Badge itself.
  EXPECT_EQ(ticker->follow.get(), engine.find("Badge"));
  // The extra 0.2 s keeps the check clear of the third tick's exact moment and well before a
  // fourth.
  run(3.2);
  EXPECT_EQ(counter->count, 3);  // the ticker's event calls Increment by name each second
  EXPECT_NEAR(engine.find("Badge")->transform().position().y, 2.5f, 1e-4f);
  const Vec3 e = engine.find("Carousel")->transform().localEulerAngles();
  // At 30 degrees a second, 3.2 s give 96 degrees; the tolerance of 3 is a tenth of a second's
  // turn.
  EXPECT_NEAR(e.y, 30.f * 3.2f, 3.f);
}

struct BadScene {
  const char* name;
  const char* text;
  const char* mustSay;
  int line;
};

TEST_F(SceneFileTest, BrokenScenesAreReportedWithTheirPlaceAndTheSceneStays) {
  const BadScene cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "syntax error", 2},
      {"unknownComponent", "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Nope\"}]}]}",
       "unknown component \"Nope\"", 3},
      {"unknownField", "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Probe\",\n  \"colour\": 1}]}]}",
       "has no field \"colour\"", 3},
      {"wrongType", "{\"objects\": [{\"name\": \"A\", \"components\": [\n {\"type\": \"Probe\", \"tagName\": 5}]}]}",
       "expected a string, got the number 5", 2},
      {"noObject", "{\"objects\": [{\"name\": \"A\",\n\n \"components\": [{\"type\": \"Probe\", \"other\": \"Ghost\"}]}]}",
       "no object at \"Ghost\"", 3},
      {"badMethod",
       "{\"objects\": [{\"name\": \"T\", \"components\": [{\"type\": \"DemoTicker\",\n \"onTick\": [{\"target\": \"T\", "
       "\"method\": \"Explode\"}]}]}]}",
       "has no method \"Explode\"", 2},
      {"badKey", "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}", "unknown key \"colour\"", 1},
  };
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the single line demanded below belongs to this scene alone.
    engine.log().clear();
    engine.scenes().addSceneText(c.name, c.text);
    // The fault shows in the return value at once, although a good scene would only be switched to
    // at the end of the frame.
    EXPECT_FALSE(engine.scenes().load(c.name));
    ASSERT_EQ(engine.log().lines().size(), 1u);
    const std::string& line = engine.log().lines()[0];
    // For "wrongType" this looks for "scene wrongType:2:", the name and line ahead of the message.
    EXPECT_NE(line.find(std::string("scene ") + c.name + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << line;
    EXPECT_NE(line.find(c.mustSay), std::string::npos) << line;
    EXPECT_NE(line.find("the scene \"Demo\" stays"), std::string::npos) << line;
    // A load queued in spite of the error would take effect in this frame, so the old scene is
    // checked after it.
    frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Demo");
    EXPECT_NE(engine.find("Counter"), nullptr);
  }
}

// Found by the scene fuzzer: a number too large for any type once ended the process.
TEST_F(SceneFileTest, NumbersOutOfRangeAreReportedNotFatal) {
  // This number is beyond even a double, so the parser itself gives up and the message has no
  // line.
  engine.scenes().addSceneText("Huge", R"({"objects": [{"name": "A", "position": [99000e99000, 0, 0]}]})");
  EXPECT_FALSE(engine.scenes().load("Huge"));
  EXPECT_TRUE(engine.log().contains("scene Huge: number overflow"));
  // 1e300 fits a double and gets through the parser, but is far above a float's limit of about
  // 3.4e38. It is refused later, when the position is read.
  engine.scenes().addSceneText("Big", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})");
  EXPECT_FALSE(engine.scenes().load("Big"));
  EXPECT_TRUE(engine.log().contains("must be an array of 3 numbers"));
}

TEST_F(SceneFileTest, UnknownSceneNameOrIndexIsAnErrorAndTheSceneStays) {
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  EXPECT_FALSE(engine.scenes().load("Atlantis"));
  EXPECT_FALSE(engine.scenes().load(99));
  EXPECT_TRUE(engine.log().contains("there is no scene named \"Atlantis\""));
  // Even for an unknown name the caller gets an operation, already done and failed, so it can be
  // polled or waited on like any other.
  auto op = engine.scenes().loadAsync("Atlantis");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(engine.scenes().activeSceneName(), "Demo");
}

TEST_F(SceneFileTest, ABrokenObjectFailsAnAsynchronousLoadWithTheFilesMessage) {
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  // The first object is valid and the fault lies in the second, so the load has to fail as a
  // whole, with Demo still active.
  engine.scenes().addSceneText("Broken", R"({"objects": [{"name": "Fine"}, {"name": 5}]})");
  auto op = engine.scenes().loadAsync("Broken");
  // Unlike load(), the fault arrives through the operation, perhaps some frames later; the limit
  // of 5 stops a load that never ends.
  for (int i = 0; i < 5 && !op->isDone(); ++i) frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("\"name\" must be a string"), std::string::npos) << op->error();
  EXPECT_EQ(engine.scenes().activeSceneName(), "Demo");
}

// How many frames an asynchronous load of ten one-object trees takes before the scene is live: the
// fixed share (parsed the frame after the ask, then 64 objects a frame), or a time budget of 8 ms on
// a hand-driven clock read as the build goes (the first share in the frame that asks; always at
// least one tree a frame, however slow the clock says the frame is).
struct PaceCase {
  const char* what;
  double budget;      // seconds; 0: the fixed share
  double clockStep;   // seconds the clock moves at each reading
  int framesToLive;   // frames stepped after the ask until the scene is live
  int treesAtAsk;     // trees built inside loadAsync; -1: not even parsed
};

class AsyncPaceTest : public SceneFileTest, public testing::WithParamInterface<PaceCase> {};

TEST_P(AsyncPaceTest, ALoadBuildsItsShareEachFrameAndNoMore) {
  const PaceCase& c = GetParam();
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 10; ++i) text += std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) + "\"}";
  engine.scenes().addSceneText("Ten", text + "]}");
  double now = 0;
  if (c.budget > 0) engine.scenes().setAsyncBuildBudget(c.budget, [&now, &c] { return now += c.clockStep; });
  auto op = engine.scenes().loadAsync("Ten");
  // Progress is the share of the scene's eleven objects (its root counts) built, up to 90%.
  EXPECT_NEAR(op->progress(), c.treesAtAsk < 0 ? 0.f : 0.9f * static_cast<float>(1 + c.treesAtAsk) / 11.f, 1e-6f)
      << c.what;
  int frames = 0;
  while (engine.scenes().activeSceneName() != "Ten" && frames < 50) {
    engine.step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, c.framesToLive) << c.what;
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_NE(engine.find("T9"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, AsyncPaceTest,
    testing::Values(PaceCase{"fixed share: parse, then all ten in the next frame", 0, 0, 2, -1},
                    PaceCase{"a budget the clock never spends: all of it as it is asked for", 0.008, 0, 1, 10},
                    PaceCase{"3 ms a reading: two trees at the ask, then three a frame", 0.008, 0.003, 3, 2},
                    PaceCase{"a clock past the budget at once: parse at the ask, a tree a frame", 0.008, 1.0, 10, 0}));

TEST_F(SceneFileTest, ATimedLoadThatFailsAtTheAskFailsItsOperationAndTheSceneStays) {
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  engine.scenes().setAsyncBuildBudget(0.008, [] { return 0.0; });
  engine.scenes().addSceneText("Broken", R"({"objects": [{"name": "Fine"}, {"name": 5}]})");
  auto op = engine.scenes().loadAsync("Broken");
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("\"name\" must be a string"), std::string::npos) << op->error();
  frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Demo");
}

TEST_F(SceneFileTest, LoadingReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  SceneObject& keeper = engine.createObject("Keeper");
  keeper.keepAcrossScenes();
  // The handle is taken while Demo is loaded, so it can show afterwards that the old Counter is
  // really gone and not just missing from lookup.
  Ref<SceneObject> counter(engine.find("Counter"));
  engine.scenes().addSceneText("Empty", R"({"objects": [{"name": "Lonely"}]})");
  keeper.addComponent<SceneSwitcher>()->target = "Empty";
  frames(1);  // asked for during update: the old scene is still whole until the frame ends
  EXPECT_TRUE(keeper.getComponent<SceneSwitcher>()->oldSceneStillThere);
  EXPECT_FALSE(counter);
  // Compares addresses: the keeper is the same object, not a copy made for the new scene.
  EXPECT_EQ(engine.find("Keeper"), &keeper);
  EXPECT_NE(engine.find("Lonely"), nullptr);
}

TEST_F(SceneFileTest, TemplatesInstantiateAtAPlaceAndBrokenOnesAreRefused) {
  std::string error;
  const Template* t = engine.scenes().addTemplateText(
      "Crate", R"({"name": "Crate", "components": [{"type": "Probe", "tagName": "crate"}],
                  "children": [{"name": "Lid", "position": [0, 1, 0]}]})", error);
  ASSERT_NE(t, nullptr) << error;
  SceneObject* c = engine.instantiate(*t, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(c, nullptr);
  // The Lid sits at (0, 1, 0) in the crate, and the crate is placed at (5, 0, 0), so its world x
  // is 5.
  EXPECT_NEAR(c->findChild("Lid")->transform().position().x, 5.f, 1e-5f);
  EXPECT_EQ(c->getComponent<Probe>()->tagName, "crate");
  const Template* bad = engine.scenes().addTemplateText("Bad", R"({"components": [{"type": "Missing"}]})", error);
  // The text is well-formed JSON, so adding it succeeds; component names are looked up only when a
  // copy is made, and there the result is null and the reason is logged.
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(engine.instantiate(*bad), nullptr);
  EXPECT_TRUE(engine.log().contains("unknown component \"Missing\""));
}

}  // namespace
}  // namespace hf::test
