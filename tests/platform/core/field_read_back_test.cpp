// Reading registered fields back: every kind of field a scene file can set is written in the form the
// scene file takes, and what is written sets the same value again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "platform/anim/anim_codecs.h"
#include "platform/core/field_codecs.h"
#include "platform/core/json_field_sink.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Loads a small scene with one field set from JSON text, reads the field back as JSON and compares
// it with the expected form. That output is then loaded in place of the input and must read back
// unchanged, which ties writer and reader together even where a file may spell a value in several
// ways. roundOnce does one load and one read, and AllKinds carries the fields of the core kinds.
// Other tests check that registered fields have a writer and that a reference to a destroyed
// object reads as null.
enum class Mood { Calm = 0, Cross = 1, Wild = 2 };

// One field of every kind the engine's core reads, and animation clips.
class AllKinds : public Component {
  HF_COMPONENT(AllKinds, Component)
 public:
  static void reflect(Reflector& r) {
    // The names given here are the keys that the case table and the scene text use, so a renamed
    // field has to change in both places.
    r.field("flag", &AllKinds::flag)
        .field("count", &AllKinds::count)
        .field("big", &AllKinds::big)
        .field("ratio", &AllKinds::ratio)
        .field("precise", &AllKinds::precise)
        .field("mood", &AllKinds::mood)
        .field("text", &AllKinds::text)
        .field("size", &AllKinds::size)
        .field("offset", &AllKinds::offset)
        .field("tint", &AllKinds::tint)
        .field("turn", &AllKinds::turn)
        .field("target", &AllKinds::target)
        .field("holder", &AllKinds::holder)
        .field("prefab", &AllKinds::prefab)
        .field("numbers", &AllKinds::numbers)
        .field("targets", &AllKinds::targets)
        .field("onDone", &AllKinds::onDone)
        .field("clips", &AllKinds::clips)
        .method("Done", &AllKinds::Done);
  }
  bool flag = false;
  int count = 0;
  std::uint64_t big = 0;
  float ratio = 0.f;
  double precise = 0.0;
  Mood mood = Mood::Calm;
  std::string text;
  Vec2 size{0.f};
  Vec3 offset{0.f};
  Vec4 tint{0.f};
  // The member holds a quaternion, w first, but the scene file gives three angles, so the case
  // [30, 90, 0] passes through a conversion in both directions.
  Quat turn{1.f, 0.f, 0.f, 0.f};
  Ref<SceneObject> target;
  Ref<AllKinds> holder;
  const Template* prefab = nullptr;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> targets;
  Event onDone;
  std::vector<AnimClip> clips;  // the Animation component takes its clips in on load; this keeps them
  // Nothing here fires onDone; the method is registered so that the event in the case table can
  // name it.
  void Done(int) {}
};

struct ReadBack {
  const char* type;
  const char* field;
  // Pasted into the scene text as raw JSON, so a string value has to bring its own quotes.
  const char* value;     // as a scene file gives it
  const char* expected;  // as it is read back
};

class FieldReadBackTest : public EngineTest {
 protected:
  void SetUp() override {
    // roundOnce looks types up by name, and the table also uses engine types such as Label and
    // Animator, so registering AllKinds alone would not do.
    registerAllTypes();
    TypeRegistry::global().add<AllKinds>();
  }
  // Loads a scene whose object "A/B" carries `type` with `field` = `value`, and reads the field back.
  nlohmann::ordered_json roundOnce(const ReadBack& c, const std::string& value) {
    // A carries an AllKinds and the template Spark exists so that references in the cases have
    // something to point at. The field under test sits on B, one level down, which makes "." come
    // back as "A/B" and "../B" lead to B itself.
    const std::string text = std::string(R"({"templates": [{"name": "Spark"}], "objects": [
        {"name": "A", "components": [{"type": "AllKinds"}], "children": [
          {"name": "B", "components": [{"type": ")") + c.type + R"(", ")" + c.field + R"(": )" + value + R"(}]}]}]})";
    // Each call uses the same scene name, so the second load of a case relies on the new text
    // taking the place of the old.
    engine.scenes().addSceneText("ReadBack", text);
    std::string error;
    if (!engine.scenes().loadNow("ReadBack", &error)) {
      ADD_FAILURE() << error;
      // This becomes a JSON null, which is also a proper result for an empty reference; the
      // recorded failure is what tells the two apart.
      return nullptr;
    }
    SceneObject* b = engine.find("A/B");
    const TypeInfo* info = TypeRegistry::global().find(c.type);
    if (!b || !info || !info->field(c.field)) {
      ADD_FAILURE() << "no field " << c.field;
      return nullptr;
    }
    for (const auto& comp : b->components())
      if (comp->typeName() == c.type) return fieldJson(*comp, *info->field(c.field));
    ADD_FAILURE() << "no " << c.type;
    return nullptr;
  }
};

TEST_F(FieldReadBackTest, EveryKindOfFieldIsWrittenAsTheSceneFileTakesItAndReadsBackTheSame) {
  // Some inputs are chosen for their edges. The value of "big" is 2^64 - 2048, beyond a signed
  // 64-bit integer. A tint of three numbers gains an alpha of 1, and the hex alpha 80 is 128 /
  // 255, about 0.50196.
  const ReadBack cases[] = {
      {"AllKinds", "flag", "true", "true"},
      {"AllKinds", "count", "-42", "-42"},
      {"AllKinds", "big", "18446744073709549568", "18446744073709549568"},
      {"AllKinds", "ratio", "0.1", "0.1"},  // a float's shortest form, not 0.100000001490116
      {"AllKinds", "precise", "0.123456789012", "0.123456789012"},
      {"AllKinds", "mood", "2", "2"},
      {"AllKinds", "text", R"("say \"hi\"")", R"("say \"hi\"")"},
      {"AllKinds", "size", "[1.5, -2]", "[1.5, -2.0]"},
      {"AllKinds", "offset", "[0, 0.6, -14]", "[0.0, 0.6, -14.0]"},
      {"AllKinds", "tint", "[0.2, 0.4, 0.6]", "[0.2, 0.4, 0.6, 1.0]"},
      {"AllKinds", "tint", R"("#ff000080")", "[1.0, 0.0, 0.0, 0.5019608]"},
      {"AllKinds", "turn", "[30, 90, 0]", "[30.0, 90.0, 0.0]"},
      {"AllKinds", "target", R"("A")", R"("A")"},
      {"AllKinds", "target", R"(".")", R"("A/B")"},  // relative paths come back from the roots
      {"AllKinds", "target", "null", "null"},
      {"AllKinds", "holder", R"("A")", R"("A")"},  // a component by the object that carries it
      {"AllKinds", "prefab", R"("Spark")", R"("Spark")"},
      {"AllKinds", "prefab", "null", "null"},
      {"AllKinds", "numbers", "[3, 1, 2]", "[3, 1, 2]"},
      {"AllKinds", "numbers", "[]", "[]"},
      {"AllKinds", "targets", R"(["A", "../B"])", R"(["A", "A/B"])"},
      {"AllKinds", "onDone", R"([{"target": "A", "component": "AllKinds", "method": "Done", "arg": 7}])",
       R"([{"target": "A", "component": "AllKinds", "method": "Done", "arg": 7}])"},
      {"AllKinds", "onDone", R"([{"target": "A", "method": "Done"}])", R"([{"target": "A", "method": "Done"}])"},
      // Kinds the engine's modules add.
      {"Label", "alignment", "0", R"("Left")"},
      {"Label", "alignment", R"("Right")", R"("Right")"},
      {"TweenAlpha", "ease", R"("OutBack")", R"("OutBack")"},
      {"TextEffect", "entry", "3", R"("Typewriter")"},
      {"Light", "lightType", "1", R"("Point")"},
      {"AllKinds", "clips",
       R"([{"name": "wag", "length": 2, "wrap": "pingpong", "tracks": [{"path": "Tail", "channel": "rotation",
            "keys": [[0, [0, 0, 0]], [0.5, [0, 30, 0]]], "amplitude": [0, 20, 0], "frequency": 1.5}]}])",
       R"([{"name": "wag", "length": 2.0, "wrap": "pingpong", "speed": 1.0, "tracks": [{"path": "Tail",
            "channel": "rotation", "keys": [[0.0, [0.0, 0.0, 0.0]], [0.5, [0.0, 30.0, 0.0]]],
            "amplitude": [0.0, 20.0, 0.0], "frequency": 1.5, "phase": 0.0, "bias": [0.0, 0.0, 0.0]}]}])"},
      {"Animator", "states", R"([{"name": "Walk", "clip": "walk", "speed": 2}])",
       R"([{"name": "Walk", "clip": "walk", "speed": 2.0}])"},
      {"Animator", "transitions",
       R"([{"to": "Walk", "conditions": [{"parameter": "Moving"}, {"parameter": "Speed", "is": ">", "value": 0.5}]}])",
       R"([{"from": "Any", "to": "Walk", "fade": 0.25, "conditions": [{"parameter": "Moving", "is": "true", "value": 0.0},
            {"parameter": "Speed", "is": ">", "value": 0.5}]}])"},
  };
  for (const ReadBack& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
    const nlohmann::ordered_json first = roundOnce(c, c.value);
    const auto expected = nlohmann::ordered_json::parse(c.expected);
    // Lists that start with a float are compared within 1e-5, since float members seldom match a
    // decimal exactly. Lists of integers, objects or strings take the exact branch, and so does
    // "[]", which must be ruled out before expected[0] is read.
    if (expected.is_array() && !expected.empty() && expected[0].is_number_float()) {
      ASSERT_TRUE(first.is_array());
      // The loop below indexes both lists, so a difference in length has to end the test first.
      ASSERT_EQ(first.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(first[i].get<double>(), expected[i].get<double>(), 1e-5);
    } else {
      // ordered_json keeps keys in order and compares them in order, so an object with the right
      // values in another sequence fails here.
      EXPECT_EQ(first, expected) << first.dump();
    }
    // What was written, given back to a scene file, sets the same value.
    const nlohmann::ordered_json second = roundOnce(c, first.dump());
    // No tolerance is needed, as both sides come from the writer. For the tint "#ff000080" this
    // second pass loads the list of four numbers, so the other input form is tested too.
    EXPECT_EQ(second, first) << second.dump();
  }
}

TEST_F(FieldReadBackTest, EveryRegisteredFieldOfTheGameCanBeReadBack) {
  std::size_t fields = 0;
  for (const std::string& name : TypeRegistry::global().names()) {
    const TypeInfo* info = TypeRegistry::global().find(name);
    ASSERT_NE(info, nullptr);
    for (const FieldInfo& f : info->fields) {
      ++fields;
      // The getter is empty for a field whose kind has no writer. The check does not stop the
      // loop, so one run names all such fields.
      EXPECT_TRUE(static_cast<bool>(f.get)) << name << "." << f.name << " has no writer for its kind";
    }
  }
  // Without a lower bound, an empty registry would pass the loop with nothing checked.
  EXPECT_GT(fields, 100u);  // the engine's, the demo's and the game's types are all registered
}

TEST_F(FieldReadBackTest, AReferenceToADestroyedObjectReadsAsNull) {
  engine.scenes().addSceneText("Gone", R"({"objects": [{"name": "A", "components": [{"type": "AllKinds", "target": "B"}]},
                                                        {"name": "B"}]})");
  ASSERT_TRUE(engine.scenes().loadNow("Gone"));
  AllKinds& k = *engine.find("A")->getComponent<AllKinds>();
  const FieldInfo& target = *k.typeInfo().field("target");
  // Reading "B" first proves that the reference was resolved, so the null below can only come from
  // the destruction.
  EXPECT_EQ(fieldJson(k, target), "B");
  engine.destroyImmediate(*engine.find("B"));
  EXPECT_TRUE(fieldJson(k, target).is_null());
}

}  // namespace
}  // namespace hf::test
