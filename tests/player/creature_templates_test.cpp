// The creature models the menu offers and the level shows: each has the parts the bite, the people
// and the clips rely on, opens its jaw on a bite, steps its legs while moving, and looks its own.
#include <gtest/gtest.h>

#include <set>

#include "gameflow/level_fixture.h"
#include "platform/anim/animation.h"
#include "platform/render/render_components.h"

namespace hf::test {
namespace {

constexpr const char* kCreatures[] = {"CreatureUVX", "CreatureRex", "CreatureTrike", "CreatureStego", "CreatureCompanion"};

class CreatureTemplateTest : public LevelTest {
 protected:
  SceneObject& make(const char* name) {
    const Template* t = engine.scenes().findTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    SceneObject* o = t ? engine.instantiate(*t, Vec3(0.f)) : nullptr;
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static Quat rotationOf(SceneObject& model, const char* part) { return model.findChild(part)->transform().localRotation(); }
};

TEST_F(CreatureTemplateTest, EveryCreatureHasTheNamedPartsAndClips) {
  for (const char* name : kCreatures) {
    SceneObject& c = make(name);
    for (const char* part : {"Body", "Head", "Jaw", "Jaw/Jaw_End", "BiteZone", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"})
      EXPECT_NE(c.findChild(part), nullptr) << name << " has no " << part;
    Animation* anim = c.getComponent<Animation>();
    ASSERT_NE(anim, nullptr) << name;
    for (const char* clip : {"idle", "move", "attack", "Jump"}) EXPECT_TRUE(anim->hasClip(clip)) << name << " " << clip;
    EXPECT_TRUE(anim->isPlaying("idle")) << name << " breathes by itself (the menu shows it so)";
    // The jaw's end is in front of the body, the bite zone in front of the jaw.
    const float jawEnd = c.findChild("Jaw/Jaw_End")->transform().position().z;
    EXPECT_GT(jawEnd, 0.8f) << name;
    EXPECT_GT(c.findChild("BiteZone")->transform().position().z, jawEnd) << name;
  }
}

TEST_F(CreatureTemplateTest, TheBiteOpensTheJawAndWalkingStepsTheLegs) {
  for (const char* name : kCreatures) {
    SceneObject& c = make(name);
    Animation& anim = *c.getComponent<Animation>();
    anim.advance(0.f);
    const Quat jawShut = rotationOf(c, "Jaw"), legRest = rotationOf(c, "LegFL");
    const float tipShut = c.findChild("Jaw/Jaw_End")->transform().position().y;
    anim.play("attack");
    anim.advance(0.15f);  // the widest point of the bite
    EXPECT_GT(glm::degrees(glm::angle(rotationOf(c, "Jaw") * glm::inverse(jawShut))), 25.f) << name;
    EXPECT_LT(c.findChild("Jaw/Jaw_End")->transform().position().y, tipShut - 0.15f) << name << ": the open jaw hangs down";
    anim.play("move");
    anim.advance(0.2f);  // a quarter stride
    EXPECT_GT(glm::degrees(glm::angle(rotationOf(c, "LegFL") * glm::inverse(legRest))), 15.f) << name;
  }
}

TEST_F(CreatureTemplateTest, TheCreaturesLookTheirOwn) {
  std::set<std::string> names;
  std::set<std::tuple<float, float, float>> bodyColours;
  std::set<int> partCounts;
  for (const char* name : kCreatures) {
    SceneObject& c = make(name);
    names.insert(c.name());
    const MeshRenderer* torso = c.findChild("Body/Torso")->getComponent<MeshRenderer>();
    ASSERT_NE(torso, nullptr) << name;
    bodyColours.insert({torso->color.r, torso->color.g, torso->color.b});
    partCounts.insert(static_cast<int>(c.getComponentsInChildren<MeshRenderer>().size()));
  }
  EXPECT_EQ(names, (std::set<std::string>{"UVX", "Rex", "Trike", "Stego", "Companion"}));
  EXPECT_EQ(bodyColours.size(), std::size(kCreatures));
  EXPECT_GE(partCounts.size(), 4u) << "the shapes differ, not only the colours";
}

}  // namespace
}  // namespace hf::test
