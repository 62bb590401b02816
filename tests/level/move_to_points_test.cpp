// Waypoint paths: the order each kind visits its waypoints in, the rest at each, the waypoints left
// where they stood, a finished one-way path, a path of one waypoint, and a follower without any.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/level_objects_fixture.h"
#include "level/move_to_points.h"

namespace hf::test {
namespace {

class PathTest : public LevelObjectsTest {
 protected:
  // A platform on a path through `n` waypoints two apart along X, starting on the first.
  SceneObject& platform(const char* kind, int n, float delay = 0.1f) {
    std::string waypoints;
    for (int i = 0; i < n; ++i)
      waypoints += std::string(i ? ", " : "") + R"({"name": "WP)" + std::to_string(i) + R"(", "tag": "Waypoint", "position": [)" +
                   std::to_string(2 * i) + ", 0, 0]}";
    const std::string json = R"({"name": "Raft", "tag": "MovingPlatform", "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
        {"type": "MoveToPoints", "speed": 10, "delay": )" + std::to_string(delay) + R"(, "movementType": ")" + kind + R"("}],
        "children": [)" + waypoints + "]}";
    return make(std::string("Raft ") + kind, json, {0, 5, 20});
  }
  // The waypoint index at each arrival, over `seconds`.
  std::vector<int> arrivals(MoveToPoints& path, double seconds) {
    std::vector<int> seen;
    bool was = false;
    const double end = engine.time().time() + seconds;
    while (engine.time().time() < end) {
      steps(1);
      if (path.hasArrived() && !was) seen.push_back(path.currentWaypoint());
      was = path.hasArrived();
    }
    return seen;
  }
};

TEST_F(PathTest, EachKindVisitsItsWaypointsInItsOrder) {
  struct Case {
    const char* kind;
    std::vector<int> order;
    bool onAtTheEnd;
  } cases[] = {
      {"PlayOnce", {0, 1, 2}, false},
      {"Loop", {0, 1, 2, 0, 1, 2, 0}, true},
      {"PingPong", {0, 1, 2, 1, 0, 1, 2}, true},
  };
  for (const Case& c : cases) {
    SceneObject& raft = platform(c.kind, 3);
    MoveToPoints& path = *raft.getComponent<MoveToPoints>();
    const std::vector<int> seen = arrivals(path, 3.2);
    ASSERT_GE(seen.size(), c.order.size()) << c.kind;
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(c.order.size())), c.order) << c.kind;
    EXPECT_EQ(path.enabled(), c.onAtTheEnd) << c.kind;
    engine.destroyImmediate(raft);
  }
}

TEST_F(PathTest, AMoverRestsAtEachWaypointAndTheWaypointsStayWhereTheyStood) {
  SceneObject& raft = platform("Loop", 2, 0.5f);
  MoveToPoints& path = *raft.getComponent<MoveToPoints>();
  ASSERT_EQ(path.path().size(), 2u);
  EXPECT_TRUE(raft.children().empty()) << "the waypoints are loose from it";
  const Vec3 second = path.path()[1]->transform().position();
  EXPECT_EQ(second, Vec3(2, 5, 20));
  Rigidbody& body = *raft.getComponent<Rigidbody>();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FALSE(body.useGravity());

  steps(2);  // arrived on the first
  ASSERT_TRUE(path.hasArrived());
  const Vec3 at = raft.transform().position();
  run(0.4);
  EXPECT_EQ(raft.transform().position(), at) << "resting";
  run(0.5);
  EXPECT_GT(raft.transform().position().x, at.x + 0.5f) << "on its way to the next";
  EXPECT_EQ(path.path()[1]->transform().position(), second);
}

TEST_F(PathTest, APathOfOneWaypointAndAFinishedOneWayPathKeepToTheirLastWaypoint) {
  SceneObject& single = platform("PingPong", 1);
  MoveToPoints& one = *single.getComponent<MoveToPoints>();
  const std::vector<int> seen = arrivals(one, 1.5);
  EXPECT_GE(seen.size(), 3u) << "it rests and arrives again and again";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), static_cast<std::ptrdiff_t>(seen.size()));
  EXPECT_LT(glm::length(single.transform().position() - Vec3(0, 5, 20)), 0.3f);

  SceneObject& once = platform("PlayOnce", 3);
  MoveToPoints& path = *once.getComponent<MoveToPoints>();
  run(2);
  ASSERT_FALSE(path.enabled());
  const Vec3 end = once.transform().position();
  EXPECT_LT(glm::length(end - Vec3(4, 5, 20)), 0.3f);
  // Switched on again (as an enemy's AI does whenever it is not chasing), it stays at its end.
  path.setEnabled(true);
  run(1);
  EXPECT_LT(glm::length(once.transform().position() - Vec3(4, 5, 20)), 0.3f);
}

TEST_F(PathTest, AFollowerWithoutWaypointsSaysSoAndDoesNothing) {
  SceneObject& raft = make("Bare", R"({"name": "Bare", "components": [{"type": "MoveToPoints", "speed": 5}]})", {0, 5, 0});
  EXPECT_TRUE(engine.log().contains("No waypoints found for 'MoveToPoints' script"));
  run(1);
  EXPECT_EQ(raft.transform().position(), Vec3(0, 5, 0));
}

}  // namespace
}  // namespace hf::test
