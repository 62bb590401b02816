// The level's end and pause screens laid out on phone screens as a phone shows them: the game-over
// screen in each of its endings (score lines and buttons, the video offer with its results line, the
// buttons after an interstitial), the goal's results panel and the pause panel. On each, every text in
// sight is at least 14 pixels tall (a video button's label in both its sizes), no text runs into
// another text or into a button it does not belong to, no text leaves the screen, and the buttons keep
// 48 pixels between each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gameflow/level_fixture.h"
#include "platform/input/standard_input.h"
#include "rewards/rewarded_ads_button.h"
#include "support/phone_layout.h"

namespace hf::test {
namespace {

bool overlap(const Vec4& a, const Vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}
bool within(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}
std::string rectText(const Vec4& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.z << "x" << r.w << ")";
  return s.str();
}

// How wide a line of the game's font is, in font sizes: DejaVu Sans's advances, a little generous.
float lineWidthInSizes(const std::string& line) {
  float w = 0.f;
  for (unsigned char c : line) {
    if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 letter
    if (c == ' ') w += 0.28f;
    else if (std::isupper(c)) w += 0.62f;
    else if (std::isdigit(c)) w += 0.56f;
    else if (std::islower(c)) w += 0.5f;
    else w += 0.4f;
  }
  return w;
}

// Where a label's text is drawn, in the label's units: its lines wrapped at the label's width, the
// block centred vertically on the label and aligned as the label says.
Vec4 textBox(const Label& l) {
  const Vec4 r = l.canvasRect();
  const float size = l.fontSize * l.canvasScale().y;
  int lines = 0;
  float widest = 0.f;
  std::istringstream in(l.text);
  for (std::string line; std::getline(in, line);) {
    const float w = lineWidthInSizes(line) * size;
    const int wrapped = r.z > 0.f ? std::max(1, static_cast<int>(std::ceil(w / r.z))) : 1;
    lines += wrapped;
    widest = std::max(widest, r.z > 0.f ? std::min(w, r.z) : w);
  }
  const float h = static_cast<float>(std::max(lines, 1)) * size;
  float x = r.x + (r.z - widest) * 0.5f;
  if (l.alignment == TextAlign::Left) x = r.x;
  else if (l.alignment == TextAlign::Right) x = r.x + r.z - widest;
  return {x, r.y + (r.w - h) * 0.5f, widest, h};
}

class PanelLayoutTest : public LevelTest, public testing::WithParamInterface<Vec2> {
 protected:
  UiSystem* uiSystem = nullptr;

  void SetUp() override {
    StandardInput& input = engine.addSystem(std::make_unique<StandardInput>(engine));
    uiSystem = &engine.addSystem(std::make_unique<UiSystem>(engine));
    LevelTest::SetUp();
    input.setPlatform(Platform::Android);
    uiSystem->setScreenSize(GetParam());
  }
  float pixelsPerUnit() { return object("Canvas").getComponent<Canvas>()->scaleFor(GetParam()); }
  Vec4 pixels(const Vec4& units) { return units * pixelsPerUnit(); }

  // What the player sees of the level's canvas now: its texts, and its buttons.
  template <class T>
  std::vector<T*> inSight() {
    std::vector<T*> out;
    for (T* e : object("Canvas").getComponentsInChildren<T>(false))
      if (e->enabled() && e->effectiveAlpha() > 0.02f) out.push_back(e);
    return out;
  }
  std::vector<Label*> textsInSight() {
    std::vector<Label*> out;
    for (Label* l : inSight<Label>())
      if (l->text.find_first_not_of(" \n") != std::string::npos) out.push_back(l);
    return out;
  }

  // Every rule of a phone's screen, for what shows now; `screen` names it in the failures.
  void checkTheScreen(const std::string& screen) {
    SCOPED_TRACE(screen);
    const Vec2 size = GetParam();
    const std::vector<Label*> texts = textsInSight();
    const std::vector<Button*> buttons = inSight<Button>();
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(buttons.empty() && screen != "goal") << "a screen to leave by";
    for (const Label* l : texts) {
      const float tall = l->fontSize * l->canvasScale().y * pixelsPerUnit();
      EXPECT_GE(tall, kLeastTextPixels) << l->object().path() << " \"" << l->text << "\"";
      const Vec4 box = pixels(textBox(*l));
      EXPECT_TRUE(box.x >= 0.f && box.y >= 0.f && box.x + box.z <= size.x && box.y + box.w <= size.y)
          << l->object().path() << " \"" << l->text << "\" leaves the screen: " << rectText(box);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(overlap(textBox(*texts[i]), textBox(*texts[j])))
            << "\"" << texts[i]->text << "\" (" << texts[i]->object().path() << ") runs into \"" << texts[j]->text
            << "\" (" << texts[j]->object().path() << ")";
    for (const Label* l : texts)
      for (const Button* b : buttons) {
        if (within(l->object(), b->object())) continue;
        EXPECT_FALSE(overlap(textBox(*l), b->canvasRect()))
            << "\"" << l->text << "\" (" << l->object().path() << ") runs into " << b->object().path();
      }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Vec4 r = pixels(buttons[i]->canvasRect());
      EXPECT_TRUE(r.x >= 0.f && r.y >= 0.f && r.x + r.z <= size.x && r.y + r.w <= size.y)
          << buttons[i]->object().path() << " on screen: " << rectText(r);
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_GE(gapBetween(r, pixels(buttons[j]->canvasRect())), kLeastButtonGapPixels)
            << buttons[i]->object().path() << " and " << buttons[j]->object().path();
    }
    // A video button's label changes size with what it offers: both sizes must read.
    for (const Button* b : buttons)
      if (const RewardedAdsButton* v = b->getComponent<RewardedAdsButton>()) {
        const Label* l = v->buttonText.get();
        ASSERT_NE(l, nullptr) << b->object().path();
        for (int font : {v->fontSizeA, v->fontSizeB})
          EXPECT_GE(static_cast<float>(font) * l->canvasScale().y * pixelsPerUnit(), kLeastTextPixels)
              << b->object().path() << " at font size " << font;
      }
  }
};

// Large numbers, so the longest lines are measured.
constexpr int kScore = 123456;

TEST_P(PanelLayoutTest, EveryEndingOfTheGameOverScreenReadsAndItsButtonsKeepAFingersWidthApart) {
  loadLevel();
  engine.prefs().setInt("score", kScore);
  engine.prefs().setInt("TimesPlayedGameBefore", 3);  // an interstitial may take the turn
  ads->setVideoReady("rewardedVideo", true);
  startGame();
  scoreHolder().score = kScore;
  std::set<std::string> endings;
  for (int i = 0; i < 60 && endings.size() < 3; ++i) {
    ui().HideGameOver();
    object("Canvas/GameOverPanel").getComponent<CanvasGroup>()->alpha = 0.f;
    engine.log().clear();
    ui().ShowGameOver();
    run(6.5);
    const std::string ending = gameOverEnding();
    if (!endings.insert(ending).second) continue;
    checkTheScreen(ending);
  }
  EXPECT_EQ(endings.size(), 3u) << "every ending was seen";
}

TEST_P(PanelLayoutTest, TheGoalsResultsPanelReads) {
  loadLevel();
  startGame();
  ASSERT_TRUE(ui().ShowGoalReached(kScore, kScore));
  frames(2);
  ASSERT_TRUE(object("Canvas/GoalPanel").activeInHierarchy());
  checkTheScreen("goal");
}

TEST_P(PanelLayoutTest, ThePausePanelReadsAndItsButtonsKeepAFingersWidthApart) {
  loadLevel();
  startGame();
  gm().PauseGame();
  frames(2);
  checkTheScreen("pause");
  EXPECT_GE(inSight<Button>().size(), 2u) << "resume and menu";
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, PanelLayoutTest, testing::Values(Vec2(800.f, 360.f), Vec2(844.f, 390.f)),
                         [](const testing::TestParamInfo<Vec2>& p) {
                           return std::to_string(static_cast<int>(p.param.x)) + "x" + std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace
}  // namespace hf::test
