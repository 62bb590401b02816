// Floating info texts, the health bars over damageable objects, the screenshot pause key and signs.
#include <gtest/gtest.h>

#include "backends/bullet/bullet_physics.h"
#include "gameflow/level_fixture.h"
#include "gameflow/overhead_text.h"
#include "gameflow/pause_key.h"
#include "gameflow/show_info.h"
#include "gameflow/sign_text.h"
#include "platform/input/standard_input.h"
#include "platform/physics/colliders.h"
#include "platform/render/render_components.h"
#include "platform/ui/floating_text.h"

namespace hf::test {
namespace {

// Checks the info label, the health bars that float over objects, the freeze key and the sign
// texts, all in a loaded level. The base fixture unpauses the level without starting a game, so
// time runs while no game is on. The freeze key tests put an input system in before that load, and
// the tests of resting bars a physics world, which their watch queries. Objects are moved by
// setting positions directly, and a frame has to run before a bar reacts.
class InfoTextTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    loadLevel();
    gm().UnPauseGame();
  }
  ShowInfo& info() { return *engine.find("LabelInfo")->getComponent<ShowInfo>(); }
  Label& infoLabel() { return *engine.find("LabelInfo")->getComponent<Label>(); }
};

TEST_F(InfoTextTest, AMessageRisesStaysTwoSecondsAndSinksBack) {
  // Taken before the message, because the label jumps up by 5 units as soon as the text is set and
  // must come back to exactly this place.
  const Vec3 rest = info().transform().localPosition();
  info().ShowInfoText("Crate - 25 points");
  EXPECT_FALSE(info().canShow());
  EXPECT_EQ(infoLabel().text, "Crate - 25 points");
  EXPECT_FLOAT_EQ(infoLabel().color.a, 1.f);
  EXPECT_EQ(info().transform().localPosition(), rest + Vec3(0, 5, 0));
  // The message is still full at 1.9 s and gone at 2.1 s, which brackets the two seconds.
  run(1.9);
  EXPECT_FLOAT_EQ(infoLabel().color.a, 1.f);
  run(0.2);
  EXPECT_FLOAT_EQ(infoLabel().color.a, 0.f);
  EXPECT_EQ(info().transform().localPosition(), rest);
  // Sinking back does not free the label at once. It takes a new message only a little later, by
  // 2.4 s at the latest.
  EXPECT_FALSE(info().canShow());
  run(0.3);
  EXPECT_TRUE(info().canShow());
}

TEST_F(InfoTextTest, ASecondMessageWhileOneShowsIsDroppedNotQueued) {
  info().ShowInfoText("first");
  run(1);
  // This comes one second into the first message and is lost. After 2.5 s the label is free again,
  // yet it still holds the first text.
  info().ShowInfoText("second");
  EXPECT_EQ(infoLabel().text, "first");
  run(1.5);
  EXPECT_TRUE(info().canShow());
  EXPECT_EQ(infoLabel().text, "first");  // nothing was waiting
  info().ShowInfoText("third");
  EXPECT_EQ(infoLabel().text, "third");
}

TEST_F(InfoTextTest, BarsShowOnlyNearTheCreatureAndNeverOverTheDead) {
  // The first box of the level carries a floating bar.
  XPOverheadText* overhead = nullptr;
  for (XPOverheadText* o : engine.findObjectsOfType<XPOverheadText>())
    if (!overhead) overhead = o;
  ASSERT_NE(overhead, nullptr);
  ASSERT_NE(overhead->bar(), nullptr);
  // The bar hangs under the shared floating root and not under its object, so it needs a
  // FollowTarget to stay with it.
  EXPECT_TRUE(overhead->bar()->transform().isChildOf(FloatingTextRoot::find(engine)->transform()));
  ASSERT_NE(overhead->bar()->getComponent<FollowTarget>(), nullptr);
  EnemyHealthBar& bar = *overhead->healthBar;
  Slider& slider = *bar.slider;
  SceneObject& player = object("Player");
  const Vec3 at = overhead->transform().position();
  struct Case {
    float distance;
    bool shown;
  } cases[] = {{3.f, true}, {7.f, true}, {7.1f, false}, {20.f, false}};
  for (const Case& c : cases) {
    player.transform().setPosition(at + Vec3(c.distance, 0, 0));
    frames(1);
    EXPECT_EQ(bar.isVisible, c.shown) << c.distance;
    EXPECT_FLOAT_EQ(slider.color.a, c.shown ? 1.f : 0.f) << c.distance;
  }
  player.transform().setPosition(at);
  // Distance and health are judged apart. The creature stands right at the object, so isVisible
  // stays true, but with no health left the bar is drawn with alpha 0.
  overhead->getComponent<Health>()->currentHealth = 0.f;
  frames(1);
  EXPECT_TRUE(bar.isVisible);
  EXPECT_FLOAT_EQ(slider.color.a, 0.f);
  EXPECT_FLOAT_EQ(slider.value(), 0.f);
}

// A far bar sits out its frames once it has hidden itself, and shows the health of that moment the
// frame the creature comes near.
TEST_F(InfoTextTest, AFarBarRestsAndComesBackShowingTheHealthOfNow) {
  XPOverheadText* overhead = engine.findObjectsOfType<XPOverheadText>().front();
  EnemyHealthBar& bar = *overhead->healthBar;
  Slider& slider = *bar.slider;
  FollowTarget& follow = *overhead->bar()->getComponent<FollowTarget>();
  SceneObject& player = object("Player");
  const Vec3 at = overhead->transform().position();
  player.transform().setPosition(at + Vec3(20, 0, 0));
  // Two frames, as the bar must first hide itself before it rests.
  frames(2);
  EXPECT_FLOAT_EQ(slider.color.a, 0.f);
  EXPECT_TRUE(bar.frameHooksPaused());
  EXPECT_TRUE(follow.frameHooksPaused());
  EXPECT_FALSE(slider.enabled());  // the UI pass does not even visit it
  Health& health = *overhead->getComponent<Health>();
  // Halved while the bar rests, so the right value on waking can only come from reading the health
  // again, and in the very frame the creature comes near.
  health.currentHealth = health.startHealth * 0.5f;
  frames(1);
  player.transform().setPosition(at + Vec3(2, 0, 0));
  frames(1);
  EXPECT_FALSE(bar.frameHooksPaused());
  EXPECT_FALSE(follow.frameHooksPaused());
  EXPECT_TRUE(slider.enabled());
  EXPECT_FLOAT_EQ(slider.color.a, 1.f);
  EXPECT_FLOAT_EQ(slider.value(), health.currentHealth);
}

// Resting, a bar whose object has a collider sits out its frames with it: the watch on the floating
// root finds it when the creature comes near, or when it comes near the creature. One without a
// collider cannot be found that way and keeps looking every frame.
class NearBarTest : public LevelTest {
 protected:
  void SetUp() override {
    engine.addSystem(makeBulletPhysics(engine));  // the watch asks the physics world
    LevelTest::SetUp();
    loadLevel();
    gm().UnPauseGame();
  }
};

TEST_F(NearBarTest, AFarObjectSitsOutItsFramesUntilItAndTheCreatureMeet) {
  XPOverheadText* overhead = engine.findObjectsOfType<XPOverheadText>().front();
  // An object that sits out its frames cannot notice the creature itself, so everything below
  // depends on this watch being there.
  ASSERT_NE(FloatingTextRoot::find(engine)->getComponent<NearBarWatch>(), nullptr);
  Slider& slider = *overhead->healthBar->slider;
  SceneObject& player = object("Player");
  SceneObject& box = overhead->object();
  const Vec3 at = box.transform().position();
  player.transform().setPosition(at + Vec3(30, 0, 0));
  frames(2);
  EXPECT_TRUE(overhead->frameHooksPaused());
  // Just inside the 7 units at which bars show. A single frame has to wake the object and show its
  // bar as well.
  player.transform().setPosition(at + Vec3(6.9f, 0, 0));
  frames(1);
  EXPECT_FALSE(overhead->frameHooksPaused());
  EXPECT_FLOAT_EQ(slider.color.a, 1.f);

  player.transform().setPosition(at + Vec3(30, 0, 0));
  frames(2);
  ASSERT_TRUE(overhead->frameHooksPaused());
  // This time the creature stays at 30 and the box goes to 25, five units away, so waking must not
  // depend on the creature being the one that moves.
  box.transform().setPosition(at + Vec3(25, 0, 0));  // carried to the creature
  frames(1);
  EXPECT_FLOAT_EQ(slider.color.a, 1.f);

  SceneObject& sign = engine.createObject("Bare Sign");
  // Sixty units from the creature and without a collider. Later the creature goes to -27, three
  // units from the sign, and the bar must show although no physics query can find the sign.
  sign.transform().setPosition(at + Vec3(-30, 0, 0));
  sign.addComponent<Health>();
  XPOverheadText* bare = sign.addComponent<XPOverheadText>();
  bare->healthBarTemplate = engine.scenes().findTemplate("HealthBar");
  frames(3);
  EXPECT_TRUE(bare->healthBar->frameHooksPaused());  // its bar rests...
  EXPECT_FALSE(bare->frameHooksPaused());            // ...and it keeps looking
  player.transform().setPosition(at + Vec3(-27, 0, 0));
  frames(1);
  EXPECT_FLOAT_EQ(bare->healthBar->slider->color.a, 1.f);
}

TEST_F(InfoTextTest, WithoutAFloatingRootObjectsGetNoBars) {
  engine.destroyImmediate(*engine.find("Canvas/FloatingBars"));  // the level's bars go with it
  SceneObject& box = engine.createObject("Lonely Box");
  box.addComponent<Health>();
  box.addComponent<XPOverheadText>()->healthBarTemplate = engine.scenes().findTemplate("HealthBar");
  frames(2);
  // With no root to hang a bar on, the component removes itself from the object and leaves the
  // Health beside it alone.
  EXPECT_EQ(box.getComponent<XPOverheadText>(), nullptr);
  EXPECT_TRUE(engine.findObjectsOfType<EnemyHealthBar>(true).empty());
  EXPECT_NE(box.getComponent<Health>(), nullptr);
}

class PauseKeyTest : public InfoTextTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which loads the level, so that the level starts with its
    // input in place.
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    InfoTextTest::SetUp();
  }
  // The key goes down and comes up in separate frames, so two calls in a row are two presses and
  // not one long hold.
  void press(Key key) {
    InputEvent e;
    e.key = key;
    e.type = InputEvent::Type::KeyDown;
    input->pushEvent(e);
    frames(1);
    e.type = InputEvent::Type::KeyUp;
    input->pushEvent(e);
    frames(1);
  }
  void pressFreezeKey() { press(PauseGameScreenShot::kFreezeKey); }
  StandardInput* input = nullptr;
};

TEST_F(PauseKeyTest, TheFreezeKeyFreezesForAScreenshotAndAgainRuns) {
  startGame(false);
  pressFreezeKey();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), PauseGameScreenShot::kScreenshotScale);
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/PausePanel"), 0.f);  // no panel for a screenshot
  pressFreezeKey();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_FALSE(GameManager::isPaused);
}

TEST_F(PauseKeyTest, TheFreezeKeyDuringTheButtonPauseSwitchesToTheKeyPause) {
  startGame(false);
  gm().PauseGame();
  // The key takes over from the button's pause and does not end it: the scale becomes the freeze's
  // own while the game still counts as paused.
  pressFreezeKey();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), PauseGameScreenShot::kScreenshotScale);
  EXPECT_TRUE(GameManager::isPaused);
}

TEST_F(PauseKeyTest, SpaceIsTheJumpAndFreezesNothing) {
  startGame(false);
  for (int i = 0; i < 2; ++i) {  // twice, as the old freeze would have frozen and then let run
    // The type is not set for the first event, so it relies on an InputEvent starting out as a
    // KeyDown; the Jump check below would fail otherwise.
    InputEvent e;
    e.key = Key::Space;
    input->pushEvent(e);
    frames(1);
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(GameManager::isPaused);
    e.type = InputEvent::Type::KeyUp;
    input->pushEvent(e);
    frames(1);
  }
}

TEST_F(PauseKeyTest, TheFreezeGivesBackTheTimeScaleAndPauseItReplaced) {
  struct Case {
    const char* what;
    // Brings the running game into the state to be frozen. The scale and pause flag after it are
    // what the second press must give back.
    void (*before)(GameManager&);
    float scale;
    bool paused;
  } cases[] = {
      {"playing", [](GameManager&) {}, 1.f, false},
      {"button pause", [](GameManager& g) { g.PauseGame(); }, Time::kPausedScale, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadLevel();
    startGame(false);
    c.before(gm());
    pressFreezeKey();
    ASSERT_FLOAT_EQ(engine.time().timeScale(), PauseGameScreenShot::kScreenshotScale);
    pressFreezeKey();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), c.scale);
    EXPECT_EQ(GameManager::isPaused, c.paused);
    EXPECT_TRUE(GameManager::hasGameStarted);
  }
}

TEST_F(PauseKeyTest, FreezingOnTheStartPanelNeverSetsTheLevelRunningBehindIt) {
  loadLevel();  // a fresh level, waiting behind its start panel
  ASSERT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  pressFreezeKey();
  // The second press must return to the paused scale it found, not to 1, or the level would run
  // and drain health behind the panel. The pause flag goes back to false, since a waiting level is
  // not a paused game.
  pressFreezeKey();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  EXPECT_FALSE(GameManager::isPaused);
  run(10);
  EXPECT_GT(playerHealth().currentHealth, 0.999f);  // nothing drained behind the panel
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/StartPanel"), 1.f);
  // START then runs the game as ever, and its health drains from full.
  startGame();
  run(2);
  // Health drains at 0.05 a second, so 2.2 s take 0.11 and leave about 0.89. That is the 2 s run
  // here and a little for the start, and the tolerance of 0.02 equals 0.4 s of drain.
  EXPECT_NEAR(playerHealth().currentHealth, 1.f - 2.2f * 0.05f, 0.02f);
}

TEST_F(PauseKeyTest, AFreezeThatSomethingElseEndedIsNotGivenBackLater) {
  startGame(false);
  pressFreezeKey();
  gm().PauseGame();  // the pause button during the freeze: its pause holds now
  gm().UnPauseGame();
  // The first freeze is over, so this press has to begin a new one. Taken as the second press of
  // the old freeze, it would give back a stale state and leave the game running.
  pressFreezeKey();  // a new freeze, of the running game
  EXPECT_FLOAT_EQ(engine.time().timeScale(), PauseGameScreenShot::kScreenshotScale);
  pressFreezeKey();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_FALSE(GameManager::isPaused);
}

TEST_F(InfoTextTest, SignTextsLightWhileTheCreatureStandsInTheTrigger) {
  SceneObject& sign = object("Sign");
  TextMesh& text = *sign.findChild("Text")->getComponent<TextMesh>();
  EXPECT_FALSE(text.enabled());
  auto* sensor = sign.getComponent<DemoTextFade>();
  Collider& creature = *engine.find("Player")->getComponent<CapsuleCollider>();
  Collider& box = *engine.find("Wooden Box")->getComponent<BoxCollider>();
  // The sensor is called directly, without physics. A box going in must not light the text, and
  // one going out must not darken it while the creature still stands there.
  sensor->onTriggerEnter(box);
  EXPECT_FALSE(text.enabled());
  sensor->onTriggerEnter(creature);
  EXPECT_TRUE(text.enabled());
  sensor->onTriggerExit(box);
  EXPECT_TRUE(text.enabled());
  sensor->onTriggerExit(creature);
  EXPECT_FALSE(text.enabled());
}

}  // namespace
}  // namespace hf::test
