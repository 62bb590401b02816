// Canvas groups: alpha, interactable and pointer blocking multiply down the hierarchy.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks how a widget's alpha, interactable and raycast-blocking values are worked out from the
// groups above it. The fixture nests an image in two groups, and the tests set plain fields on the
// groups, then ask the image or the inner group for its effective value. Nothing steps the engine
// between a write and a read, so the effective values have to be right straight after a field
// changes.
class CanvasGroupTest : public UiTest {
 protected:
  // Canvas / Outer (group) / Inner (group) / Widget (image).
  void SetUp() override {
    Canvas& c = makeCanvas();
    outer = child(c.object(), "Outer").addComponent<CanvasGroup>();
    inner = child(outer->object(), "Inner").addComponent<CanvasGroup>();
    image = &widget<Image>(inner->object(), "Widget", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  }
  CanvasGroup* outer = nullptr;
  CanvasGroup* inner = nullptr;
  Image* image = nullptr;
};

TEST_F(CanvasGroupTest, AlphaIsTheProductOfEveryEnabledGroupAboveTimesTheColour) {
  struct Case {
    const char* what;
    float outer, inner, colour;
    bool innerEnabled;
    float want;
  };
  const Case cases[] = {
      {"all opaque", 1, 1, 1, true, 1},
      {"halves multiply", 0.5f, 0.5f, 0.5f, true, 0.125f},
      {"a disabled group counts as not there", 0.5f, 0.1f, 1, false, 0.5f},
      {"above 1 reads as 1", 1.5f, 1, 1, true, 1},
      {"below 0 reads as 0", -1, 1, 1, true, 0},
  };
  for (const Case& k : cases) {
    // The objects are shared by all rows, so each row writes all four inputs. Without that, the
    // disabled inner group of the third row would carry over into the fourth.
    SCOPED_TRACE(k.what);
    outer->alpha = k.outer;
    inner->alpha = k.inner;
    inner->setEnabled(k.innerEnabled);
    image->color.a = k.colour;
    EXPECT_NEAR(image->effectiveAlpha(), k.want, 1e-6f);
    // The group's own answer leaves the image's colour out: in the halves row the image reads
    // 0.125 and the group 0.125 / 0.5 = 0.25. The division means a row must not use a colour of 0.
    EXPECT_NEAR(inner->effectiveAlpha(), k.want / k.colour, 1e-6f);
  }
}

TEST_F(CanvasGroupTest, InteractableAndBlockingAreLostByAnyGroupAbove) {
  EXPECT_TRUE(image->effectiveInteractable());
  EXPECT_TRUE(image->effectiveBlocksRaycasts());
  outer->interactable = false;
  EXPECT_FALSE(image->effectiveInteractable());
  // The inner group's own flag is still true here; it reads false because of the group above it.
  EXPECT_FALSE(inner->effectiveInteractable());
  EXPECT_TRUE(image->effectiveBlocksRaycasts());
  outer->interactable = true;
  outer->alpha = 0.f;  // a group faded out cannot be worked
  EXPECT_FALSE(image->effectiveInteractable());
  outer->alpha = 1.f;
  outer->blocksRaycasts = false;
  EXPECT_FALSE(image->effectiveBlocksRaycasts());
  EXPECT_TRUE(image->effectiveInteractable());
  // blocksRaycasts is still false at this point, so only the disabling can turn the answer back to
  // true.
  outer->setEnabled(false);  // disabled: no effect at all
  EXPECT_TRUE(image->effectiveBlocksRaycasts());
}

TEST_F(CanvasGroupTest, SetAlphaClamps) {
  inner->setAlpha(3.f);
  EXPECT_EQ(inner->alpha, 1.f);
  inner->setAlpha(-0.5f);
  EXPECT_EQ(inner->alpha, 0.f);
  inner->setAlpha(0.25f);
  EXPECT_EQ(inner->alpha, 0.25f);
}

}  // namespace
}  // namespace hf::test
