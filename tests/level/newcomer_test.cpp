// A newcomer's first game on course one: he walks the path with the stick, stops and bites whatever
// stands in front of his jaws, and jumps when something blocks the way. Nothing else: no poison, no
// hiding, no looking for food off the path. The course lays enough food along its first stretch that
// he lives a minute or more, with the game's own drain and damage, whatever the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "autoplay/creature_pilot.h"
#include "level/course_fixture.h"
#include "platform/physics/rigidbody.h"
#include "player/bite_zone_trigger.h"
#include "player/creature_controls.h"
#include "player/smack_object.h"

namespace hf::test {
namespace {

// Course one's path as scripts/make_courses.py lays it (world x, z), from the start yard to the goal.
const std::vector<Vec2> kPathOne = {{0, -6},  {0, 14},  {2, 27},   {-2, 40},  {1, 52},  {5, 66},   {6, 78},
                                    {6, 108}, {0, 118}, {-8, 129}, {-6, 142}, {3, 154}, {9, 163},  {12, 171}};

constexpr double kGiveUpAfter = 120.0;  // seconds of play: he has lived long enough
constexpr double kBiteAtMostFor = 6.0;  // seconds he stands biting one thing before walking on

struct Outcome {
  double lived = 0;  // seconds of play until the game was over (or the goal, or kGiveUpAfter)
  int score = 0;
  bool atGoal = false;
};

class NewcomerTest : public CourseTest, public testing::WithParamInterface<std::uint64_t> {
 protected:
  // The point `ahead` metres further along the path than the point of it nearest to `p`.
  static Vec2 alongPath(Vec2 p, float ahead) {
    float best = 1e9f, bestAt = 0.f, walked = 0.f;
    for (std::size_t i = 0; i + 1 < kPathOne.size(); ++i) {
      const Vec2 a = kPathOne[i], b = kPathOne[i + 1];
      const float len = glm::length(b - a);
      const float t = std::clamp(glm::dot(p - a, b - a) / (len * len), 0.f, 1.f);
      const float d = glm::length(a + (b - a) * t - p);
      if (d < best) {
        best = d;
        bestAt = walked + t * len;
      }
      walked += len;
    }
    float target = std::min(bestAt + ahead, walked);
    for (std::size_t i = 0; i + 1 < kPathOne.size(); ++i) {
      const Vec2 a = kPathOne[i], b = kPathOne[i + 1];
      const float len = glm::length(b - a);
      if (target <= len) return a + (b - a) * (target / len);
      target -= len;
    }
    return kPathOne.back();
  }

  // Something with health that a bite would hurt stands in the creature's jaws.
  Rigidbody* foodInFront() {
    const SmackObject* smack = player().getComponent<SmackObject>();
    const BiteZoneTrigger* zone = smack ? smack->biteZoneTrigger.get() : nullptr;
    if (!zone) return nullptr;
    for (const Ref<Rigidbody>& entry : zone->currentTarget) {
      Rigidbody* body = entry.get();
      if (!body || !body->object().activeInHierarchy()) continue;
      const Health* h = body->object().getComponent<Health>();
      if (h && h->isActiveAndEnabled() && !h->dead && h->takeImpactDmg && h->currentHealth > 0.f) return body;
    }
    return nullptr;
  }

  void button(const char* name, bool down) {
    input->pushEvent({down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, Key::Unknown, name, 0.f, Vec2(0.f), 0});
  }
  void axes(Vec2 a) {
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Horizontal", a.x, Vec2(0.f), 0});
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Vertical", a.y, Vec2(0.f), 0});
  }

  // One game on course one from its start button, played as a newcomer plays it.
  Outcome play(std::uint64_t seed) {
    engine.random().seed(seed);
    loadCourse("Level1");
    startGame();
    Outcome out;
    const double start = engine.time().time();
    Rigidbody* biting = nullptr;
    double bitingSince = 0, checkedAt = start;
    Vec3 checkedPos = at();
    bool held[2] = {false, false};  // Bite, Jump: pressed last frame, let go this one
    while (GameManager::hasGameStarted && engine.scenes().activeSceneName() == "BuildLevel1") {
      const double now = engine.time().time();
      if (now - start >= kGiveUpAfter) break;
      if (held[0]) button("Bite", false);
      if (held[1]) button("Jump", false);
      held[0] = held[1] = false;

      Rigidbody* food = foodInFront();
      if (food != biting) {
        biting = food;
        bitingSince = now;
      }
      const SmackObject* smack = player().getComponent<SmackObject>();
      if (food && now - bitingSince < kBiteAtMostFor) {
        axes({0.f, 0.f});  // he stops for it
        if (smack && !smack->isBiting) {
          button("Bite", true);
          held[0] = true;
        }
        checkedAt = now;
        checkedPos = at();
      } else {
        const Vec3 p = at();
        const Vec2 next = alongPath({p.x, p.z}, 3.f);
        Vec3 want(next.x - p.x, 0.f, next.y - p.z);
        if (glm::length(want) > 1e-3f) want = glm::normalize(want);
        const SteeringChoice* choice = player().getComponent<SteeringChoice>();
        const SceneObject* cam = engine.findWithTag("MainCamera");
        const bool tank = choice && choice->steering() == SteeringChoice::Steering::Tank;
        axes(tank ? CreaturePilot::tankAxes(want, player().transform().forward())
                  : CreaturePilot::cameraAxes(want, cam ? cam->transform().eulerAngles().y : 0.f));
        if (now - checkedAt > 1.0) {  // blocked: a hop over it
          if (glm::length(Vec2(p.x - checkedPos.x, p.z - checkedPos.z)) < 0.5f) {
            button("Jump", true);
            held[1] = true;
          }
          checkedAt = now;
          checkedPos = p;
        }
      }
      out.score = scoreHolder().score;
      frames(1);
    }
    out.lived = engine.time().time() - start;
    out.atGoal = engine.scenes().activeSceneName() != "BuildLevel1";
    return out;
  }
};

TEST_P(NewcomerTest, WalkingCourseOnesPathAndBitingWhatIsInFrontKeepsHimAliveForAMinute) {
  const Outcome o = play(GetParam());
  std::printf("newcomer, seed %llu: lived %.1f s, score %d%s\n", static_cast<unsigned long long>(GetParam()), o.lived,
              o.score, o.atGoal ? ", reached the goal" : "");
  EXPECT_GE(o.lived, 60.0) << "score " << o.score;
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewcomerTest, testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace hf::test
