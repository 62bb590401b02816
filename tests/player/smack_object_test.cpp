// The creature's bite, smack and swallowing in the level, with real physics: one bite per 1.5 s whose
// damage lands 0.5 s after the press, the bite zone's list and where a bite stops walking it, the
// companion biting along, the knock and the point of a smack, and a person swallowed once.
#include <gtest/gtest.h>

#include "player/bite_fixture.h"
#include "player/eat_person.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "shop/item_table.h"

namespace hf::test {
namespace {

TEST_F(BiteTest, OneBiteInOneAndAHalfSecondsAndItsDamageLandsHalfASecondAfterThePress) {
  SceneObject& victim = target("Victim", mouth());
  run(1.1);  // past the first second in which a prop takes no bites
  ASSERT_EQ(zone().currentTarget.size(), 1u);
  const float hit = SnakeStats::bitePower * 1.2f;
  OnScreenButton& button = *engine.find("Canvas/Controls/BiteButton")->getComponent<OnScreenButton>();

  press("Bite");
  EXPECT_TRUE(smack().isBiting);
  EXPECT_FALSE(button.buttonEnabled());
  run(0.42);
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f);
  run(0.1);
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f - hit);
  press("Bite");  // 0.55 s in: the bite is still running
  run(0.8);
  EXPECT_TRUE(smack().isBiting);
  run(0.2);  // 1.5 s after the press
  EXPECT_FALSE(smack().isBiting);
  EXPECT_TRUE(button.buttonEnabled());
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f - hit);  // the second press did nothing

  press("Bite");
  run(0.55);
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f - 2 * hit);
}

TEST_F(BiteTest, NoBiteBeforeAGameStartsOrFromTheCompanionsOwnButton) {
  GameManager::hasGameStarted = false;
  press("Bite");
  EXPECT_FALSE(smack().isBiting);
  GameManager::hasGameStarted = true;
  SceneObject& companion = object("Player/Companion");
  companion.setActive(true);
  press("Bite");
  EXPECT_TRUE(smack().isBiting);
  EXPECT_FALSE(companion.getComponent<SmackObject>()->isBiting);  // it bites along, later
}

TEST_F(BiteTest, TheZoneListsBodiesInTheOrderTheyCameOnceEachUntilTheyLeave) {
  SceneObject& a = target("A", mouth() + Vec3(-0.4f, 0, 0));
  SceneObject& b = target("B", mouth() + Vec3(0.4f, 0, 0));
  frames(2);
  ASSERT_EQ(zone().currentTarget.size(), 2u);
  EXPECT_EQ(zone().currentTarget[0].get(), a.getComponent<Rigidbody>());
  EXPECT_EQ(zone().currentTarget[1].get(), b.getComponent<Rigidbody>());
  zone().onTriggerEnter(*a.getComponent<Collider>());  // in again without having left
  EXPECT_EQ(zone().currentTarget.size(), 2u);
  a.transform().setPosition(mouth() + Vec3(0, 0, 5));
  frames(2);
  ASSERT_EQ(zone().currentTarget.size(), 1u);
  EXPECT_EQ(zone().currentTarget[0].get(), b.getComponent<Rigidbody>());
  // A static collider has no body to list.
  SceneObject& post = engine.createObject("Post");
  post.transform().setPosition(mouth());
  post.addComponent<BoxCollider>()->setSize(Vec3(0.2f));
  frames(2);
  EXPECT_EQ(zone().currentTarget.size(), 1u);
}

TEST_F(BiteTest, ABiteStopsAtTheFirstDestroyedOrKinematicBodyInTheListAndPassesOverOneSwitchedOff) {
  enum class Shield { None, Kinematic, Destroyed, SwitchedOff };
  struct Case {
    const char* name;
    int shield;  // index of the entry made the shield, -1 for none
    Shield how;
    std::vector<bool> hit;  // for every body still there
  };
  // A switched-off kinematic body is what a broken box's pieces become when their pool takes them back
  // inside the zone: it must not end the walk, or the jaws are stuck until the creature walks off.
  const Case cases[] = {
      {"all loose", -1, Shield::None, {true, true, true}},
      {"kinematic first", 0, Shield::Kinematic, {false, false, false}},
      {"kinematic second", 1, Shield::Kinematic, {true, false, false}},
      {"destroyed first", 0, Shield::Destroyed, {false, false}},
      {"switched off first", 0, Shield::SwitchedOff, {false, true, true}},
  };
  const float hit = SnakeStats::bitePower * 1.2f;
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 3; ++i) {
      const bool shield = i == c.shield;
      bodies.push_back(&target(std::string("T") + std::to_string(round) + "_" + std::to_string(i),
                               mouth() + Vec3(-0.45f + 0.45f * static_cast<float>(i), 0, 0), 10.f,
                               shield && c.how == Shield::Kinematic));
      frames(1);  // each comes in a step after the one before
    }
    run(1.1);
    SceneObject* shield = c.shield >= 0 ? bodies[static_cast<std::size_t>(c.shield)] : nullptr;
    if (c.how == Shield::Destroyed) engine.destroy(*shield);
    if (c.how == Shield::SwitchedOff) {
      shield->getComponent<Rigidbody>()->setKinematic(true);
      shield->setActive(false);
    }
    frames(1);
    smack().DoBite();
    run(0.6);
    std::size_t k = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (c.how == Shield::Destroyed && bodies[i] == shield) continue;
      EXPECT_FLOAT_EQ(healthOf(*bodies[i]).currentHealth, c.hit[k] ? 10.f - hit : 10.f) << "body " << i;
      ++k;
    }
    for (SceneObject* b : bodies)
      if (!(c.how == Shield::Destroyed && b == shield)) engine.destroy(*b);
    run(1.0);  // the bite ends; the destroyed leave dead entries behind
    zone().currentTarget.clear();
    ++round;
  }
}

TEST_F(BiteTest, WhileThePoisonRunsABiteKillsEveryDamageableBodyAtOnce) {
  SceneObject& strong = target("Strong", mouth() + Vec3(-0.3f, 0, 0), 50.f);
  SceneObject& weak = target("Weak", mouth() + Vec3(0.3f, 0, 0), 0.3f);
  run(1.1);
  flame().isFlaming = true;  // no spit routine: the damage passes run from loadData, which holds 0 here
  flame().loadData = nullptr;
  smack().OnAttackBite();  // the damage step needs no running bite while the poison runs
  EXPECT_TRUE(healthOf(strong).dead);
  EXPECT_TRUE(healthOf(weak).dead);
  EXPECT_LE(healthOf(strong).currentHealth, 0.f);
}

TEST_F(BiteTest, TheCompanionBitesHalfASecondAfterTheCreatureAndOnlyWhileItIsOut) {
  SceneObject& companion = object("Player/Companion");
  companion.setActive(true);
  frames(1);
  const Vec3 companionMouth = engine.find("Player/Companion/BiteZone")->transform().position();
  SceneObject& victim = target("Victim", companionMouth);
  run(1.1);
  const float hit = SnakeStats::bitePower * 1.2f;
  press("Bite");
  run(0.55);  // the creature's own bite has landed (its zone is empty)
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f);
  EXPECT_TRUE(companion.getComponent<SmackObject>()->isBiting);
  run(0.4);
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f);
  run(0.1);  // 1.0 s after the press
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f - hit);
  run(1.0);
  companion.setActive(false);
  press("Bite");
  run(1.6);
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, 10.f - hit);
}

TEST_F(BiteTest, OnAFreshInstallTheCompanionComesAtLevelSixForItsStartingStay) {
  ASSERT_FALSE(engine.prefs().hasKey("item_Companion_duration"));
  const ItemValues& item = *findGameItem("Companion");
  LevelUp& bar = *engine.find("Level")->getComponent<LevelUp>();
  SceneObject& companion = object("Player/Companion");
  for (int level = 2; level <= 6; ++level) {
    bar.UpdateLevel(1.f);
    frames(1);
    EXPECT_EQ(companion.activeSelf(), level == 6) << level;
  }
  run(item.startDuration - 0.2);
  EXPECT_TRUE(companion.activeSelf());
  run(0.3);
  EXPECT_FALSE(companion.activeSelf());
  EXPECT_TRUE(engine.log().contains("snake waiting " + std::to_string(static_cast<int>(item.startCooldown))));
}

TEST_F(BiteTest, RunningIntoALooseBodyScoresAPointAndKnocksItAlongItsOwnAxisEveryTime) {
  struct Case {
    bool forward;
    Vec3 expected;  // the knock's direction in the world: the box's own up, or its own forward
  };
  // The box is turned a quarter about its up: its forward is the world's +X.
  for (const Case& c : {Case{false, axis::up}, Case{true, axis::right}}) {
    SCOPED_TRACE(c.forward ? "forward" : "up");
    smack().forceForward = c.forward;
    scoreHolder().score = 0;
    SceneObject& box = engine.createObject("Loose Box");
    box.transform().setPosition({0.78f, 0.6f, 0.f});  // just into the creature's side
    box.transform().setRotation(quatFromEulerDegrees({0, 90, 0}));
    box.addComponent<BoxCollider>()->setSize(Vec3(0.6f));
    Rigidbody& body = *box.addComponent<Rigidbody>();
    body.setMass(1.f);
    body.setUseGravity(false);
    body.setConstraints(kFreezeAll);
    frames(1);
    EXPECT_EQ(scoreHolder().score, 1);
    EXPECT_EQ(body.constraints(), 0u);
    const Vec3 v = body.velocity();
    EXPECT_GT(glm::dot(v, c.expected), 4.f) << v.x << " " << v.y << " " << v.z;  // an impulse of 5 on 1 kg
    // Touching it again scores again.
    body.setVelocity(Vec3(0.f));
    box.transform().setPosition({4.f, 0.6f, 0.f});
    frames(2);
    box.transform().setPosition({0.78f, 0.6f, 0.f});
    frames(1);
    EXPECT_EQ(scoreHolder().score, 2);
    engine.destroy(box);
    frames(1);
  }
}

TEST_F(BiteTest, APersonWithinReachIsSwallowedOnceWithNoBiteAndRidesInTheJaw) {
  // The jaw of the creature on show, or one made for a level whose creature has none.
  SceneObject* shownJaw = engine.find("Jaw_End");
  SceneObject& jaw = shownJaw ? *shownJaw : engine.createObject("Jaw_End", engine.find("Player"));
  if (!shownJaw) jaw.transform().setLocalPosition({0, 0.3f, 1.2f});
  SceneObject& person = *engine.instantiate(*engine.scenes().findTemplate("Person"), mouth() + Vec3(0, -0.6f, 0.6f));
  person.setName("Person");
  audio->clearPlayedEvents();
  EatPerson& eat = *person.getComponent<EatPerson>();
  for (int i = 0; i < 3 && !eat.eaten(); ++i) frames(1);  // it comes in at the first physics step
  ASSERT_TRUE(eat.eaten());
  EXPECT_FALSE(smack().isBiting);
  EXPECT_EQ(countOf(audio->playedEvents(), "Eat"), 1);
  EXPECT_EQ(countOf(audio->playedEvents(), "Munch"), 0);
  SceneObject& blood = *person.findChild("Blood");
  EXPECT_FALSE(blood.activeSelf());

  run(0.65);
  EXPECT_EQ(countOf(audio->playedEvents(), "Munch"), 0);
  run(0.05);
  EXPECT_EQ(countOf(audio->playedEvents(), "Munch"), 1);
  EXPECT_EQ(person.parent(), &jaw);
  EXPECT_LT(glm::length(person.transform().position() - jaw.transform().position()), 1e-4f);
  EXPECT_TRUE(blood.activeSelf());
  EXPECT_FALSE(person.getComponent<Collider>()->enabled());  // it pushes nothing from inside the jaw

  eat.GetEaten();  // within reach again: nothing more
  engine.find("Player")->getComponent<SmackObject>()->onTriggerEnter(*person.getComponent<Collider>());
  run(1.4);
  EXPECT_TRUE(person.activeSelf());
  run(0.1);
  EXPECT_FALSE(person.activeSelf());
  EXPECT_EQ(countOf(audio->playedEvents(), "Eat"), 1);
  EXPECT_EQ(countOf(audio->playedEvents(), "Munch"), 1);
}

TEST_F(BiteTest, OnlyAPersonIsSwallowedAndAPersonWithoutAJawIsMunchedWhereItStands) {
  while (SceneObject* jaw = engine.find("Jaw_End")) jaw->setActive(false);  // a creature without a jaw
  SceneObject& notAPerson = *engine.instantiate(*engine.scenes().findTemplate("Person"), {20, 0, 20});
  notAPerson.setName("Scarecrow");
  zone().onTriggerEnter(*notAPerson.getComponent<Collider>());
  smack().onTriggerEnter(*notAPerson.getComponent<Collider>());
  EXPECT_FALSE(notAPerson.getComponent<EatPerson>()->eaten());

  SceneObject& person = *engine.instantiate(*engine.scenes().findTemplate("Person"), {-20, 0, 20});
  person.setName("Person 9");
  frames(1);
  smack().onTriggerEnter(*person.getComponent<Collider>());  // the creature's body touched it
  EXPECT_TRUE(person.getComponent<EatPerson>()->eaten());
  run(0.75);
  EXPECT_EQ(person.parent(), nullptr);
  EXPECT_LT(glm::length(person.transform().position() - Vec3(-20, 0, 20)), 1e-4f);
  EXPECT_TRUE(person.findChild("Blood")->activeSelf());
  run(1.5);
  EXPECT_FALSE(person.activeSelf());
}

TEST_F(BiteTest, AContinuedGameClearsABiteCutShortByTheGameOver) {
  smack().DoBite();
  object("Player").setActive(false);  // the game-over routine switches the creature off
  run(2.0);
  EXPECT_TRUE(smack().isBiting);
  OnScreenButton& button = *engine.find("Canvas/Controls/BiteButton")->getComponent<OnScreenButton>();
  EXPECT_FALSE(button.buttonEnabled());
  gm().ContinueGame();
  EXPECT_FALSE(smack().isBiting);
  EXPECT_TRUE(button.buttonEnabled());
}

}  // namespace
}  // namespace hf::test
