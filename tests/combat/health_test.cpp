// Health in the level: bites and poison, the explosion cap, death, the death sequence and the return,
// respawning objects, the creature's drain and overlay, and attacks through DealDamage.
#include <gtest/gtest.h>

#include "combat/deal_damage.h"
#include "gameflow/level_fixture.h"
#include "gameflow/show_info.h"
#include "platform/core/object_pool.h"
#include "platform/physics/rigidbody.h"
#include "player/smack_object.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"

namespace hf::test {
namespace {

// Drives health through the loaded level. A test makes an object with victim(), hits it by bite,
// poison or an enemy's attack, then moves time on with run() or frames() and reads health, score,
// pool and log. Bites count only after the object's first second, so bite tests run 1.05 s first,
// while poison works at once. Part of the state is static and shared by all objects: the explosion
// count, the bite power, the countdown and the level. DealDamageTest builds on the same fixture
// and adds an attacker.
class HealthTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    loadLevel();
    gm().UnPauseGame();  // time runs; no game needed for hits
  }
  // A damageable object made after the level started; it has started when this returns.
  Health& victim(const std::string& name = "Victim", float health = 1.f) {
    // The start health and the position are set before the frame below, in which the object
    // starts. That is why a respawning object later returns to (5, 0.5, 5) even if a test has
    // moved it since.
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition({5, 0.5f, 5});
    o.addComponent<MeshRenderer>();
    o.addComponent<AudioSource>()->playOnAwake = false;
    Health* h = o.addComponent<Health>();
    h->currentHealth = health;
    h->startHealth = health;
    h->takeImpactDmg = true;
    h->impactSound = "Impact";
    h->model = o.getComponent<MeshRenderer>();
    frames(1);
    return *h;
  }
  const Template* tpl(const std::string& name) { return engine.scenes().findTemplate(name); }
  // Dereferences the result, so it may be used only with a level loaded that has the "Shapes"
  // pool. Tests compare its count before and after a hit to see which effects came out.
  SpawnPool& pool() { return *SpawnPool::find(engine, "Shapes"); }
  AudioSource& sourceOf(Health& h) { return *h.getComponent<AudioSource>(); }
  float experience() { return engine.find("Level")->getComponent<LevelUp>()->experience(); }
};

TEST_F(HealthTest, BitesInTheFirstSecondChangeNothingAndMakeNoSound) {
  Health& h = victim();
  h.spawnOnHit = {tpl("HitSpark")};
  const int spawned = pool().spawnedCount();
  h.TakeHitFromCharController(false);
  EXPECT_FLOAT_EQ(h.currentHealth, 1.f);
  EXPECT_FALSE(sourceOf(h).isPlaying());
  EXPECT_EQ(pool().spawnedCount(), spawned);
  // Just past the first second, when canDestroy turns true. The same bite now takes bitePower *
  // 1.2, starts the sound and spawns one spark.
  run(1.05);
  ASSERT_TRUE(h.canDestroy);
  h.TakeHitFromCharController(false);
  EXPECT_FLOAT_EQ(h.currentHealth, 1.f - SnakeStats::bitePower * 1.2f);
  EXPECT_TRUE(sourceOf(h).isPlaying());
  EXPECT_EQ(sourceOf(h).clip, "Impact");
  EXPECT_EQ(pool().spawnedCount(), spawned + 1);
}

// The flag passed to the bite asks for an instant kill, but takeImpactDmg decides whether health
// is touched at all. The spark is still spawned and counted as an explosion, and the
// activateOnDeath object is shown although nothing died.
TEST_F(HealthTest, AnInstantKillWithoutImpactDamageTakesNothingButStillSpawnsAndActivates) {
  Health& h = victim();
  h.takeImpactDmg = false;
  h.spawnOnHit = {tpl("HitSpark")};
  SceneObject& marker = engine.createObject("Splinters");
  marker.setActive(false);
  h.activateOnDeath = &marker;
  run(1.05);
  const int spawned = pool().spawnedCount();
  h.TakeHitFromCharController(true);
  EXPECT_FLOAT_EQ(h.currentHealth, 1.f);
  EXPECT_FALSE(h.dead);
  EXPECT_EQ(pool().spawnedCount(), spawned + 1);
  EXPECT_EQ(Health::numberOfExplosions, 1);
  EXPECT_TRUE(marker.activeSelf());
}

TEST_F(HealthTest, ABiteThatLeavesExactlyZeroKills) {
  // A bite takes 1.2 times the power: 0.5 * 1.2 = 0.6, the victim's whole health. Zero must
  // therefore count as dead, not only values below it.
  SnakeStats::bitePower = 0.5f;
  Health& h = victim("Victim", 0.6f);
  run(1.05);
  h.TakeHitFromCharController(false);
  EXPECT_FLOAT_EQ(h.currentHealth, 0.f);
  EXPECT_TRUE(h.dead);
  EXPECT_EQ(scoreHolder().score, 10);
  h.TakeHitFromCharController(false);  // the dead take no more hits
  EXPECT_EQ(scoreHolder().score, 10);
}

TEST_F(HealthTest, ThePoisonKillCapIsTestedOnceBeforeTheFirstEffect) {
  // Respawning victims have no death sequence, so only the capped list spawns.
  Health& first = victim("First", 0.01f);
  Health& second = victim("Second", 0.01f);
  for (Health* h : {&first, &second}) {
    h->respawn = true;
    h->spawnOnDeath = {tpl("HitSpark"), tpl("HitSpark"), tpl("BoxBurst")};
  }
  // A count of 9 is still under the cap, so the whole list of three goes out and the count ends at
  // 12. Testing the cap before each effect could cut the list short.
  Health::numberOfExplosions = 9;
  first.TakeHitFromFlame(1.f);
  EXPECT_EQ(Health::numberOfExplosions, 12);  // all three, past the cap
  const int out = pool().spawnedCount();
  run(1);
  second.TakeHitFromFlame(1.f);  // still dead effects on screen: none of its list
  EXPECT_EQ(Health::numberOfExplosions, 12);
  EXPECT_EQ(pool().spawnedCount(), out);
  // 3.7 s after the first kill its three effects have returned to the pool, and each took one off
  // the count: 12 - 3 = 9. That reopens the cap for the last kill.
  run(2.7);
  EXPECT_EQ(Health::numberOfExplosions, 9);  // the three despawned themselves
  EXPECT_EQ(pool().spawnedCount(), out - 3);
  second.currentHealth = 0.01f;
  second.TakeHitFromFlame(1.f);
  EXPECT_EQ(Health::numberOfExplosions, 12);
}

TEST_F(HealthTest, AnUncountedDeathEffectLeavesTheCountAloneWhenItGoes) {
  Health& h = victim("Victim", 0.01f);
  h.spawnOnDeath = {tpl("BoxBurst")};
  Health::numberOfExplosions = 0;
  run(1.05);
  h.TakeHitFromCharController(false);  // a bite kill: only the death sequence's effect, uncounted
  // The death sequence spawns its effect about a tenth of a second after the kill, so the pool is
  // read only after 0.2 s. With no spawnOnHit list, that effect is the only object out.
  run(0.2);
  EXPECT_EQ(Health::numberOfExplosions, 0);
  EXPECT_EQ(pool().spawnedCount(), 1);
  run(3.6);
  EXPECT_EQ(pool().spawnedCount(), 0);
  EXPECT_EQ(Health::numberOfExplosions, 0);  // counted out only what was counted in
}

TEST_F(HealthTest, APoisonKillSpawnsItsWholeListAndOneMoreATenthLater) {
  Health& h = victim("Victim", 0.01f);
  h.spawnOnDeath = {tpl("HitSpark"), tpl("BoxBurst")};
  h.TakeHitFromFlame(0.5f);
  EXPECT_EQ(pool().spawnedCount(), 2);
  // Two samples bracket the delayed effect: at 0.05 s only the two from the list are out, at 0.2 s
  // the death sequence has added a third.
  run(0.05);
  EXPECT_EQ(pool().spawnedCount(), 2);
  run(0.15);
  EXPECT_EQ(pool().spawnedCount(), 3);
}

TEST_F(HealthTest, ARespawningObjectGoesBackWhereItStartedAndStillScoresAndGivesTime) {
  Health& h = victim("Barrel", 0.5f);
  h.respawn = true;
  auto* body = h.object().addComponent<Rigidbody>();
  body->setVelocity({3, 0, 0});
  // Moved and set in motion after it started, so the checks below can tell a return to the start,
  // at rest, from simply staying put.
  h.transform().setPosition({9, 0.5f, 9});
  CountDown::count = 0.5f;
  playerHealth().currentHealth = 0.5f;
  const int level = LevelUp::level;
  run(1.05);
  // The bite takes 1.2 from a health of 0.5, which surely kills. The respawn happens inside the
  // call, so dead is already false and health is back at 0.5 when it returns.
  SnakeStats::bitePower = 1.f;
  h.TakeHitFromCharController(false);
  EXPECT_FALSE(h.dead);
  EXPECT_FLOAT_EQ(h.currentHealth, 0.5f);
  EXPECT_EQ(h.transform().position(), Vec3(5, 0.5f, 5));
  EXPECT_EQ(body->velocity(), Vec3(0.f));
  EXPECT_EQ(scoreHolder().score, 10);
  // The kill adds 0.2 to the countdown: 0.5 + 0.2 = 0.7.
  EXPECT_FLOAT_EQ(CountDown::count, 0.7f);
  run(2);
  EXPECT_FLOAT_EQ(experience(), 0.f);  // no death sequence: no experience...
  EXPECT_EQ(LevelUp::level, level);
  EXPECT_LT(playerHealth().currentHealth, 0.5f);  // ...and no health for the creature
}

TEST_F(HealthTest, ADeathAtAFullBarGivesNoTime) {
  Health& h = victim("Victim", 0.01f);
  CountDown::count = 1.f;
  h.TakeHitFromFlame(1.f);
  EXPECT_FLOAT_EQ(CountDown::count, 1.f);
  // The bar is tested before the time is added and the sum is not clamped: 0.9 is below full, so
  // it becomes 0.9 + 0.2 = 1.1.
  CountDown::count = 0.9f;
  victim("Other", 0.01f).TakeHitFromFlame(1.f);
  EXPECT_FLOAT_EQ(CountDown::count, 1.1f);
}

TEST_F(HealthTest, TheDeathSequenceFeedsTheCreatureHidesTheBodyAndBringsItBack) {
  Health& h = victim("Victim", 0.01f);
  h.healthPoints = 0.3f;
  playerHealth().currentHealth = 0.5f;
  // Without a slider the creature's health does not drain, so 0.5 + 0.3 stays exactly 0.8 for the
  // check.
  playerHealth().healthSlider = nullptr;  // no drain in this test
  run(1.05);
  h.TakeHitFromCharController(false);
  ASSERT_TRUE(h.dead);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 0.8f);  // at once
  EXPECT_TRUE(h.model->enabled());
  run(0.25);
  EXPECT_FLOAT_EQ(experience(), 0.4f);
  EXPECT_FALSE(h.model->enabled());
  EXPECT_EQ(engine.find("LabelInfo")->getComponent<ShowInfo>()->text(), "Wooden Box - 10 points");
  EXPECT_TRUE(h.hasScored);
  run(29.5);
  // 29.75 s after the kill, short of the earliest return. The next 30 s reach 59.75 s, past the
  // latest one at 59 s plus the sequence's own 0.2 s.
  EXPECT_TRUE(h.dead);  // at least 30 s away
  run(30);
  EXPECT_FALSE(h.dead);
  EXPECT_TRUE(h.model->enabled());
  EXPECT_FALSE(h.hasScored);
  EXPECT_FLOAT_EQ(h.currentHealth, 0.01f);
  EXPECT_EQ(h.transform().position(), Vec3(5, 0.5f, 5));  // back where it died
}

TEST_F(HealthTest, TheReturnComesAfterAWholeNumberOfSecondsFrom30To59) {
  for (int i = 0; i < 3; ++i) {
    // A fixed seed for each round makes the drawn waits repeatable, and a different one each time
    // tries three draws.
    engine.random().seed(100 + i);
    Health& h = victim("Victim" + std::to_string(i), 0.01f);
    run(1.05);
    h.TakeHitFromCharController(false);
    const double died = engine.time().time();
    run(0.25);
    while (h.dead) frames(1);
    const double away = engine.time().time() - died - 0.2;  // the sequence's own 0.2 s
    EXPECT_GE(away, 29.95);
    EXPECT_LE(away, 59.2);
    // The wait must lie close to a whole second. The 0.15 s of slack covers the frame steps, since
    // the return is noticed only at the end of a frame.
    EXPECT_NEAR(away, std::round(away), 0.15);
  }
}

TEST_F(HealthTest, TheScoreTextShowsOnceUntilTheObjectComesBack) {
  Health& h = victim("Victim", 0.5f);
  h.respawn = true;
  h.TakeHitFromFlame(0.1f);
  EXPECT_TRUE(h.hasScored);
  ShowInfo& info = *engine.find("LabelInfo")->getComponent<ShowInfo>();
  EXPECT_EQ(info.text(), "Wooden Box - 10 points");
  run(3);  // the message has gone
  // A respawn skips the death sequence, and with it the reset of hasScored. canShow() being true
  // afterwards means this kill put up no second message.
  h.TakeHitFromFlame(1.f);  // killed and respawned: still scored for this game
  EXPECT_TRUE(h.hasScored);
  EXPECT_TRUE(info.canShow());
}

TEST_F(HealthTest, PoisonScoresAgainEachTimeTheImpactSoundStartsAnew) {
  Health& h = victim("Victim", 100.f);
  h.TakeHitFromFlame(0.1f);
  EXPECT_EQ(scoreHolder().score, 10);
  h.TakeHitFromFlame(0.1f);  // the sound still plays
  EXPECT_EQ(scoreHolder().score, 10);
  // Stopping the sound by hand stands for its running out. The score depends on the sound, the
  // damage does not: three hits of 0.1 leave 99.7, the unscored one included.
  sourceOf(h).stop();
  h.TakeHitFromFlame(0.1f);
  EXPECT_EQ(scoreHolder().score, 20);
  EXPECT_NEAR(h.currentHealth, 99.7f, 1e-4f);
}

TEST_F(HealthTest, TheCreaturesDrainEndsTheGameInTheFrameHealthReachesZero) {
  startGame(false);
  playerHealth().currentHealth = 0.001f;
  frames(1);
  EXPECT_LE(playerHealth().currentHealth, 0.f);
  EXPECT_FALSE(GameManager::hasGameStarted);
  // The component switches itself off at game over. Health may end slightly below zero, yet the
  // slider reads exactly 0.
  EXPECT_FALSE(playerHealth().enabled());
  EXPECT_FLOAT_EQ(object("Canvas/HUD/HealthSlider").getComponent<Slider>()->value(), 0.f);
}

TEST_F(HealthTest, TheDrainFollowsTheCreatureStats) {
  startGame(false);
  const float before = playerHealth().currentHealth;
  run(2);
  // The drain is 0.05 a second, so 2 s take 0.1; the tolerance allows for a frame more or less.
  EXPECT_NEAR(before - playerHealth().currentHealth, 2 * 0.05f, 0.005f);
  EXPECT_NEAR(object("Canvas/HUD/HealthSlider").getComponent<Slider>()->value(), playerHealth().currentHealth, 1e-5f);
}

// A box's health has no bar and no overlay: after its first frame it is out of the per-frame calls, and
// is still hit, killed and brought back; the creature's stays in them.
TEST_F(HealthTest, OnlyTheCreaturesHealthIsCalledEveryFrame) {
  startGame(false);
  playerHealth().currentHealth = 100.f;  // alive through the box's return
  Health& box = victim("Victim", 0.01f);
  frames(1);
  EXPECT_TRUE(box.frameHooksPaused());
  EXPECT_FALSE(playerHealth().frameHooksPaused());
  run(1.05);
  box.TakeHitFromCharController(false);
  EXPECT_TRUE(box.dead);
  // Longer than the longest absence of 59.2 s, so the box must be back although its per-frame
  // calls are paused.
  run(60);
  EXPECT_FALSE(box.dead);
  // A lower bound for the drain: 60 * 0.04 = 2.4, so health must be under 97.6. At 0.05 a second
  // it has lost about 3.
  EXPECT_LT(playerHealth().currentHealth, 100.f - 60 * 0.04f);  // the drain went on
}

TEST_F(HealthTest, BloodOverlayAndHeartbeatFollowLowHealth) {
  startGame(false);
  playerHealth().healthSlider = nullptr;
  AudioSource& heart = *engine.find("Player/Heart")->getComponent<AudioSource>();
  CanvasGroup& overlay = *object("Canvas/BloodSplatter").getComponent<CanvasGroup>();
  struct Case {
    float health, alpha, pitch;
    // The order of the cases matters, because the pitch carries over. While the heart beats it is
    // 2.2 minus health: 0.3 gives 1.9 and 0.1 gives 2.1. At 0.6 the beat stops but the pitch stays
    // at 2.1.
    bool beating;
  } cases[] = {{0.8f, 0.f, 1.f, false}, {0.3f, 0.f, 1.9f, true}, {0.1f, 0.3f, 2.1f, true}, {0.6f, 0.f, 2.1f, false}};
  for (const Case& c : cases) {
    playerHealth().currentHealth = c.health;
    frames(1);
    EXPECT_NEAR(overlay.alpha, c.alpha, 1e-5f) << c.health;
    EXPECT_NEAR(heart.pitch, c.pitch, 1e-5f) << c.health;
    EXPECT_EQ(heart.isPlaying(), c.beating) << c.health;
  }
}

TEST_F(HealthTest, AStartingHealthOfZeroIsReported) {
  // The report comes from the object's start, which the frame inside victim() has already run.
  victim("Ghost", 0.f);
  EXPECT_TRUE(engine.log().contains(
      "Ghost has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start"));
}

class DealDamageTest : public HealthTest {
 protected:
  DealDamage& attacker() {
    SceneObject& o = engine.createObject("Enemy");
    o.addComponent<AudioSource>()->playOnAwake = false;
    return *o.addComponent<DealDamage>();
  }
};

TEST_F(DealDamageTest, AnAttackHurtsSpawnsAHitAndPushes) {
  Health& h = victim("Victim", 1.f);
  h.spawnOnHit = {tpl("HitSpark")};
  auto* body = h.object().addComponent<Rigidbody>();
  DealDamage& enemy = attacker();
  enemy.transform().setPosition({5, 0.5f, 2});  // 3 units behind the victim along z
  enemy.Attack(h.object(), 0.25f, 2.f, 4.f);
  EXPECT_FLOAT_EQ(h.currentHealth, 0.75f);
  EXPECT_EQ(pool().spawnedCount(), 1);
  // The push runs from attacker to victim with a lift of 0.2. Normalized and times 4 it gives
  // about 3.99 along z and 0.27 up, and the third argument adds 2 more upward. No frame runs
  // before the check, so gravity has not changed the velocity.
  const Vec3 dir = glm::normalize(Vec3(0, 0.2f, 3));
  EXPECT_NEAR(body->velocity().z, dir.z * 4.f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, dir.y * 4.f + 2.f, 1e-4f);
  EXPECT_FALSE(h.dead);  // an attack never ends a life by itself
  // A flashing victim is immune: the second attack takes no health and spawns no hit effect.
  h.flashing = true;
  enemy.Attack(h.object(), 0.25f, 0.f, 0.f);
  EXPECT_FLOAT_EQ(h.currentHealth, 0.75f);
  EXPECT_EQ(pool().spawnedCount(), 1);
}

// Biting shields the creature from the whole attack. The velocity is zeroed first, so any push
// would show, and ResetStuff() ends the shield by clearing isBiting.
TEST_F(DealDamageTest, ABitingCreatureTakesNothingNotEvenThePush) {
  SceneObject& player = object("Player");
  auto* smack = player.getComponent<SmackObject>();
  smack->isBiting = true;
  auto* body = player.getComponent<Rigidbody>();
  body->setVelocity(Vec3(0.f));
  attacker().Attack(player, 0.5f, 3.f, 5.f);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  EXPECT_EQ(body->velocity(), Vec3(0.f));
  smack->ResetStuff();
  EXPECT_FALSE(smack->isBiting);
}

// Without a Health component the attack stops before the push, even though the rock has a body
// that could take it.
TEST_F(DealDamageTest, AVictimWithoutHealthIsNotPushed) {
  SceneObject& rock = engine.createObject("Rock");
  auto* body = rock.addComponent<Rigidbody>();
  attacker().Attack(rock, 1.f, 3.f, 5.f);
  EXPECT_EQ(body->velocity(), Vec3(0.f));
}

TEST_F(DealDamageTest, AnAttackThatEmptiesTheCreatureEndsTheGameByItsOwnCheck) {
  startGame(false);
  attacker().Attack(object("Player"), 1.f, 0.f, 0.f);
  // The attack only empties the health. The creature's own per-frame check ends the game, so it
  // still runs until the next frame.
  EXPECT_TRUE(GameManager::hasGameStarted);
  frames(1);
  EXPECT_FALSE(GameManager::hasGameStarted);
}

}  // namespace
}  // namespace hf::test
