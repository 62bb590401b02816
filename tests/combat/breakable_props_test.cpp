// Breakable props with real physics: a broken box scatters each time the pool hands it out and is put
// back together and returned 4 s later; debris is pushed out (or not), sounds and returns; a knocked
// prop scores once per impact sound; a random prop shows one variant; a model swap.
#include <gtest/gtest.h>

#include <set>

#include "combat/breakable_props.h"
#include "platform/core/object_pool.h"
#include "player/bite_fixture.h"

namespace hf::test {
namespace {

class PropsTest : public BiteTest {
 protected:
  SpawnPool& pool() { return *SpawnPool::find(engine, "Shapes"); }
  const Template& tpl(const std::string& name) { return *engine.scenes().findTemplate(name); }
  // Each piece's world position.
  static std::vector<Vec3> placesOf(const SceneObject& o) {
    std::vector<Vec3> out;
    for (const auto& c : o.children()) out.push_back(c->transform().position());
    return out;
  }
  static float farthest(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float d = 0.f;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, glm::length(a[i] - b[i]));
    return d;
  }
};

TEST_F(PropsTest, ABrokenBoxScattersAndIsPutBackAndReturnedFourSecondsLaterEveryTime) {
  // A poison kill counts its box in among the effects on screen; a death sequence's box is not counted.
  for (const bool counted : {true, false, true}) {
    const Vec3 at = counted ? Vec3(6, 1.5f, 6) : Vec3(-6, 1.5f, 9);
    SCOPED_TRACE(counted);
    const int before = Health::numberOfExplosions;
    SceneObject* box = pool().spawn(tpl("BrokenBox"), at, Quat(1, 0, 0, 0));
    ASSERT_NE(box, nullptr);
    if (counted) Health::countIn(*box);
    const std::vector<Vec3> assembled = placesOf(*box);
    ASSERT_EQ(assembled.size(), 6u);
    EXPECT_LT(glm::length(assembled[0] - (at + Vec3(0, 0.45f, 0))), 1e-4f);  // the pieces start where it broke
    for (const auto& piece : box->children()) EXPECT_FALSE(piece->getComponent<Rigidbody>()->isKinematic());
    run(1.0);
    EXPECT_GT(farthest(placesOf(*box), assembled), 0.3f);  // fallen apart
    run(2.9);
    EXPECT_TRUE(pool().isSpawned(*box));
    run(0.15);
    EXPECT_FALSE(pool().isSpawned(*box));
    EXPECT_FALSE(box->activeSelf());
    EXPECT_LT(farthest(placesOf(*box), assembled), 1e-4f);
    for (const auto& piece : box->children()) EXPECT_TRUE(piece->getComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(Health::numberOfExplosions, before);  // counted out only when it was counted in
  }
  EXPECT_EQ(Health::numberOfExplosions, 0);
}

TEST_F(PropsTest, DebrisIsPushedOutSoundsAndReturnsAfterItsDelayOnEveryHandOut) {
  struct Case {
    float push;
    bool spreads;
  };
  std::vector<Vec3> firstMade;
  for (const Case& c : {Case{120.f, true}, Case{0.f, false}, Case{120.f, true}}) {
    SCOPED_TRACE(c.push);
    audio->clearPlayedEvents();
    SceneObject* debris = pool().spawn(tpl("BoxDebris"), {0, 8, 12}, Quat(1, 0, 0, 0));  // in the air: nothing under it
    ASSERT_NE(debris, nullptr);
    DestroyObject& d = *debris->getComponent<DestroyObject>();
    d.pushChildAmount = c.push;  // read at the first physics step of the hand-out
    const std::vector<Vec3> made = placesOf(*debris);
    // Handed out again, the pieces lie as they were made, not where the last hand-out threw them.
    if (firstMade.empty()) firstMade = made;
    EXPECT_LT(farthest(made, firstMade), 1e-4f);
    run(0.3);
    // Falling alone keeps the pieces' spread; a push spreads them out.
    float spread = 0.f;
    const std::vector<Vec3> now = placesOf(*debris);
    for (std::size_t i = 0; i + 1 < now.size(); ++i) {
      const Vec3 drop = now[i] - made[i];
      spread = std::max(spread, glm::length(Vec3(drop.x, 0, drop.z)));
    }
    EXPECT_EQ(spread > 0.15f, c.spreads) << spread;
    run(2.05);
    EXPECT_TRUE(pool().isSpawned(*debris));
    run(0.2);  // its delay of 2.5 s
    EXPECT_FALSE(pool().isSpawned(*debris));
    EXPECT_EQ(Health::numberOfExplosions, 0) << "debris that was never counted takes nothing off";
  }
}

TEST_F(PropsTest, AKnockedPropScoresOncePerPlayOfItsImpactSoundAndTheGroundIsNoKnock) {
  SceneObject& prop = *engine.instantiate(tpl("Clutter"), {0, 3, 20});
  scoreHolder().score = 0;
  run(2.0);  // it drops onto the ground and settles
  EXPECT_EQ(scoreHolder().score, 0);
  AudioSource& source = *prop.getComponent<AudioSource>();
  EXPECT_FALSE(source.isPlaying());
  XPHealth& xp = *prop.getComponent<XPHealth>();
  Collision knock;
  SceneObject& knocker = target("Knocker", {30, 1, 30});
  knock.rigidbody = knocker.getComponent<Rigidbody>();
  knock.object = &knocker;
  xp.onCollisionEnter(knock);
  EXPECT_EQ(scoreHolder().score, 1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, "Impact");
  xp.onCollisionEnter(knock);  // while the sound plays
  xp.onCollisionEnter(knock);
  EXPECT_EQ(scoreHolder().score, 1);
  run(2.0);
  ASSERT_FALSE(source.isPlaying());
  xp.onCollisionEnter(knock);
  EXPECT_EQ(scoreHolder().score, 2);
}

TEST_F(PropsTest, ARandomPropShowsExactlyOneOfItsVariantsAndEachCanCome) {
  std::set<std::string> seen;
  for (int i = 0; i < 24; ++i) {
    SceneObject& prop = *engine.instantiate(tpl("Clutter"), {static_cast<float>(i) * 2.f, 0.5f, 30.f});
    frames(1);
    RandomProp& r = *prop.getComponent<RandomProp>();
    ASSERT_TRUE(r.choosen);
    int shown = 0;
    for (const Ref<SceneObject>& v : r.props) shown += v->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(r.choosen->activeSelf());
    seen.insert(r.choosen->name());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Barrel", "Sack", "Crate"}));
  SceneObject& empty = engine.createObject("Empty Prop");
  empty.addComponent<RandomProp>();
  frames(1);
  EXPECT_TRUE(engine.log().contains("Empty Prop: RandomProp has no props to choose from"));
}

TEST_F(PropsTest, ASwapShowsTheOtherModel) {
  SceneObject& tree = *engine.instantiate(tpl("BurnableTree"), {-30, 0, 30});
  frames(1);
  ASSERT_TRUE(tree.findChild("Crown")->activeSelf());
  ASSERT_FALSE(tree.findChild("BurntCrown")->activeSelf());
  tree.getComponent<SwapModel>()->DoSwap();
  EXPECT_FALSE(tree.findChild("Crown")->activeSelf());
  EXPECT_TRUE(tree.findChild("BurntCrown")->activeSelf());
}

TEST_F(PropsTest, ABittenBoxBreaksIntoOneOfItsDeathEffectsWhichComesBackToThePool) {
  SceneObject& box = *engine.instantiate(tpl("WoodenBox"), mouth() + Vec3(0, -0.1f, 0.3f));
  run(1.1);
  ASSERT_FALSE(zone().currentTarget.empty());
  scoreHolder().score = 0;
  for (int i = 0; i < 3; ++i) {
    smack().DoBite();
    run(1.6);
  }
  EXPECT_TRUE(box.getComponent<Health>()->dead);
  EXPECT_GE(scoreHolder().score, 10);
  const int out = pool().spawnedCount();
  EXPECT_GE(out, 1);  // the broken boards or the splinters, beside the hit sparks
  run(4.5);
  EXPECT_LT(pool().spawnedCount(), out);
  // The sparks were counted in and out; the box's death effect, never counted, left the count alone,
  // so a bite kill does not loosen the cap on poison kills' effects.
  EXPECT_EQ(pool().spawnedCount(), 0);
  EXPECT_EQ(Health::numberOfExplosions, 0);
}

}  // namespace
}  // namespace hf::test
