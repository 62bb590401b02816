// Scene and template files nobody should write: templates that contain themselves, nesting and
// sizes past the limits, very deep and very wide trees. Each is refused with its place, or loads,
// runs and goes whole; the running scene always stays.
#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"
#include "probe.h"
#include "support/engine_fixture.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

// `levels` objects, each the only child of the one before; the deepest carries a probe.
std::string nestedScene(int levels) {
  // The loops open and close levels - 1 wrappers, and Deepest is the last level. For levels = 3
  // that is two objects "o" around Deepest, closed by two "]}" and a final "]}" for the object
  // list and the file.
  std::string s = R"({"objects": [)";
  for (int i = 1; i < levels; ++i) s += R"({"name": "o", "children": [)";
  s += R"({"name": "Deepest", "components": [{"type": "Probe", "tagName": "deep"}]})";
  for (int i = 1; i < levels; ++i) s += "]}";
  return s + "]}";
}

// Templates T0..T<levels-1>, each holding ten copies of the next: a few hundred bytes that would
// make ten to the power of `levels` objects.
std::string multiplyingScene(int levels) {
  std::string s = R"({"templates": [)";
  for (int i = 0; i < levels; ++i) {
    s += std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) + R"(", "children": [)";
    // The last template gets no children, which ends the chain. With levels = 6, one copy of T0
    // comes to 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 objects, just past the limit of
    // 100000.
    for (int k = 0; i + 1 < levels && k < 10; ++k)
      s += std::string(k ? "," : "") + R"({"template": "T)" + std::to_string(i + 1) + "\"}";
    s += "]}";
  }
  return s + R"(], "objects": [{"template": "T0"}]})";
}

class HostileSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // Types are registered before Demo loads, and Demo is the running scene that a refused file
    // must leave in place. The log is cleared last because the tests count its lines from zero.
    registerAllTypes();
    TypeRegistry::global().add<Probe>();
    journal().clear();
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
    ASSERT_TRUE(engine.scenes().loadNow("Demo"));
    engine.log().clear();
  }
  int count(const std::string& entry) { return static_cast<int>(std::count(journal().begin(), journal().end(), entry)); }
};

struct Refused {
  const char* name;
  std::string text;
  // Searched for anywhere in the line, while place must be its very beginning.
  const char* mustSay;
  const char* place;  // the start of the message: file, line and the place in the file
};

TEST_F(HostileSceneTest, FilesPastALimitOrCopyingThemselvesAreRefusedWithTheirPlace) {
  // Each text breaks one rule. The nested scene is one level over the limit, and the run of 30000
  // brackets is never closed, yet the depth limit is met before the text ends. The oversized file
  // is an empty JSON object padded with spaces, two bytes over the limit, so only its size can be
  // the reason.
  const Refused cases[] = {
      {"CopiesItself", R"({"templates": [{"name": "Loop", "children": [{"template": "Loop"}]}],
          "objects": [{"template": "Loop"}]})",
       "the template \"Loop\" contains a copy of itself (\"Loop\" > \"Loop\")",
       "scene CopiesItself:1: templates[0].children[0].template: "},
      {"CopiesEachOther", R"({"templates": [{"name": "A", "children": [{"template": "B"}]},
          {"name": "B", "children": [{"name": "Inner", "children": [{"template": "A"}]}]}],
          "objects": [{"name": "Holder", "children": [{"template": "A"}]}]})",
       "the template \"A\" contains a copy of itself (\"A\" > \"B\" > \"A\")",
       "scene CopiesEachOther:2: templates[1].children[0].children[0].template: "},
      {"IsItsOwnTemplate", R"({"templates": [{"name": "Self", "template": "Self"}], "objects": [{"template": "Self"}]})",
       "the template \"Self\" contains a copy of itself", "scene IsItsOwnTemplate:1: templates[0].template: "},
      {"NestedTooDeep", nestedScene(kMaxObjectDepth + 1), "objects are nested deeper than 10000 levels",
       "scene NestedTooDeep:1: objects[0].children[0].children[0].children[0] ... .children[0].children[0]"},
      {"TextNestedTooDeep",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tagName": )" + std::string(30000, '[') + "]}]}",
       "nested deeper than 20064 levels", "scene TextNestedTooDeep:1:"},
      {"CopiesMultiplying", multiplyingScene(6), "more than 100000 objects in one scene or copy",
       "scene CopiesMultiplying:1: templates["},
      {"TooLarge", "{" + std::string(kMaxSceneFileBytes, ' ') + "}", "the file is larger than 64 MB",
       "scene TooLarge: "},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the single line expected below belongs to this load.
    engine.log().clear();
    engine.scenes().addSceneText(c.name, c.text);
    EXPECT_FALSE(engine.scenes().load(c.name));
    ASSERT_EQ(engine.log().lines().size(), 1u);
    const std::string& line = engine.log().lines()[0];
    EXPECT_TRUE(line.starts_with(c.place)) << line;
    EXPECT_NE(line.find(c.mustSay), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("; the scene \"Demo\" stays")) << line;
    EXPECT_LT(line.size(), 500u) << "a deep place is shortened to one readable line";
    // A frame is run before looking at the scene, so a switch left waiting for the next frame
    // would show up too.
    frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Demo");
    EXPECT_NE(engine.find("Counter"), nullptr);
  }
}

TEST_F(HostileSceneTest, ATemplateCopiedDuringPlayThatContainsItselfIsRefused) {
  std::string error;
  const Template* course = engine.scenes().addTemplateText(
      "Course", R"({"name": "Course", "children": [{"name": "Track", "children": [{"template": "Course"}]}]})", error);
  // Adding the template succeeds even though it names itself; the refusal comes from instantiate,
  // which returns null and logs one line.
  ASSERT_NE(course, nullptr) << error;
  frames(1);
  EXPECT_EQ(engine.instantiate(*course), nullptr);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines()[0],
            "template Course:1: children[0].children[0].template: the template \"Course\" contains a copy of itself "
            "(\"Course\" > \"Course\")");
  EXPECT_EQ(engine.find("Course"), nullptr);
  frames(2);
  EXPECT_NE(engine.find("Counter"), nullptr);
}

TEST_F(HostileSceneTest, TheDeepestAllowedTreeLoadsRunsAndGoes) {
  // Exactly the limit, where the refused case uses one level more; together they pin the boundary.
  engine.scenes().addSceneText("Deep", nestedScene(kMaxObjectDepth));
  ASSERT_TRUE(engine.scenes().loadNow("Deep"));
  frames(2);
  auto* probe = engine.findObjectOfType<Probe>();
  ASSERT_NE(probe, nullptr);
  // Starts at 1 to count the probe's own object, so the walk up to the root ends at the full
  // number of levels.
  int depth = 1;
  SceneObject* top = &probe->object();
  for (; top->parent(); top = top->parent()) ++depth;
  EXPECT_EQ(depth, kMaxObjectDepth);
  EXPECT_EQ(probe->object().transform().position(), Vec3(0.f));
  EXPECT_EQ(count("deep.update"), 2);
  // All the local positions are zero, so moving the root must move the deepest object by the same
  // amount. The position was already read once above, so a stored value that is not renewed would
  // fail here.
  top->transform().setLocalPosition(Vec3(1, 2, 3));
  EXPECT_EQ(probe->object().transform().position(), Vec3(1, 2, 3));

  ASSERT_TRUE(engine.scenes().loadNow("Demo"));
  // Checked without running a frame: loadNow has to take the old scene down before it returns, and
  // each component must hear of it once.
  EXPECT_EQ(count("deep.destroy"), 1);
  EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
}

TEST_F(HostileSceneTest, AWideTreeKeepsItsChildrenInOrderAndGoesWhole) {
  constexpr int kChildren = 50000;
  std::string text = R"({"objects": [{"name": "Wide", "children": [)";
  for (int i = 0; i < kChildren; ++i)
    text += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) +
            R"(", "components": [{"type": "Probe", "tagName": "c"}]})";
  engine.scenes().addSceneText("Wide", text + "]}]}");
  ASSERT_TRUE(engine.scenes().loadNow("Wide"));
  SceneObject* wide = engine.find("Wide");
  ASSERT_NE(wide, nullptr);
  engine.destroy(*wide->children().front());
  // The expectations below rely on destroy leaving the list alone until the frame ends. The index
  // 25000 then still means c25000, although c0 has just been destroyed.
  engine.destroy(*wide->children()[kChildren / 2]);
  frames(1);
  ASSERT_EQ(wide->children().size(), static_cast<std::size_t>(kChildren - 2));
  ASSERT_EQ(wide->transform().childCount(), static_cast<std::size_t>(kChildren - 2));
  EXPECT_EQ(wide->children().front()->name(), "c1");
  // With c0 and c25000 gone, c24999 sits at index 24998 and c25001 follows at 24999.
  EXPECT_EQ(wide->children()[kChildren / 2 - 1]->name(), "c" + std::to_string(kChildren / 2 + 1));
  // The object's children and the transform's children are read through separate calls and must
  // agree on order after the removals.
  EXPECT_EQ(&wide->transform().child(kChildren / 2 - 1)->object(), wide->children()[kChildren / 2 - 1].get());

  engine.destroyImmediate(*wide);
  // The two removed earlier are in the journal as well, so 2 + 49998 makes 50000; a component
  // destroyed twice or missed would change the sum.
  EXPECT_EQ(count("c.destroy"), kChildren);
  EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
}

TEST_F(HostileSceneTest, TemplatesOfOneFileShareItsText) {
  engine.scenes().addSceneText("Three", R"({"templates": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
                                            "objects": [{"template": "A"}]})");
  ASSERT_TRUE(engine.scenes().loadNow("Three"));
  const Template* a = engine.scenes().findTemplate("A");
  ASSERT_NE(a, nullptr);
  // Only A is used by an object; B and C must be found all the same, with the same text as A.
  for (const char* other : {"B", "C"}) EXPECT_EQ(engine.scenes().findTemplate(other)->data->text, a->data->text);
}

}  // namespace
}  // namespace hf::test
