// The built-in player's hands in a running game: it picks the nearest body it can hurt (a live
// Health that is not the creature's), steers the creature at it with the axes, bites when the bite
// zone holds it, jumps when the creature stops making progress, goes round or gives up on a body it
// cannot reach, spits poison when the power is ready and a body is close, and turns invisible when
// that power is ready. It only reads the scene; everything it does is an action for the input driver.
// The menus and panels are the AutoPlayer's.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/script_player.h"

namespace hf {

class Engine;
class SceneObject;
class Health;

class CreaturePilot {
 public:
  explicit CreaturePilot(Engine& engine) : engine_(engine) {}

  // One frame of play: appends the actions for it. `creature` is the creature's object.
  void fly(SceneObject& creature, std::vector<ScriptAction>& out);
  // Out of play (a panel, a menu, the loader): lets go of every axis and button it holds.
  void letGo(std::vector<ScriptAction>& out);

  // What it is after, for tests and the log: the body, and the way the axes push (flat, unit or 0).
  Health* target() const { return target_.get(); }
  Vec3 heading() const { return heading_; }
  int jumps() const { return jumps_; }

  // The axis values a push in the world direction `want` (flat) takes: for steering that follows the
  // camera (`cameraYaw` in degrees), or for tank steering (the creature's `facing`, flat).
  static Vec2 cameraAxes(const Vec3& want, float cameraYaw);
  static Vec2 tankAxes(const Vec3& want, const Vec3& facing);

 private:
  struct Gave {  // a body given up on, until a moment of game time
    Ref<Health> body;
    double until = 0;
  };
  bool hurtable(const Health& h, const SceneObject& creature) const;
  void chooseTarget(SceneObject& creature);
  bool givenUp(const Health& h) const;
  // Whether the bite would reach `only` (null: any body it can hurt).
  bool inBiteZone(SceneObject& creature, const Health* only) const;
  // No ground within a few metres below a point just ahead that way (flat, unit).
  bool ledgeAhead(SceneObject& creature, const Vec3& way) const;
  void watchProgress(const Vec3& at, float distance, std::vector<ScriptAction>& out);
  void steer(SceneObject& creature, const Vec3& want, std::vector<ScriptAction>& out);
  void setAxis(const std::string& name, float value, std::vector<ScriptAction>& out);
  void tap(const std::string& button, std::vector<ScriptAction>& out);
  void releaseTaps(std::vector<ScriptAction>& out);

  Engine& engine_;
  Ref<Health> target_;
  float targetHealth_ = 0.f;  // as last seen: more means it came back
  std::vector<Gave> givenUp_;
  double nextChoice_ = -1;  // game time of the next look round for a target
  bool enemyNear_ = false;  // as of the last look round (or the level has no enemies)
  Vec3 heading_{0.f};

  // Progress: where the creature was and how far from its target when last measured.
  double sampledAt_ = -1;
  Vec3 sampledPos_{0.f};
  float sampledDistance_ = 0.f;
  float bestDistance_ = 0.f;  // the nearest it came to this target, and when
  double bestAt_ = 0;
  int stuck_ = 0;            // measurements in a row without progress toward this target
  double detourUntil_ = -1;  // game time until which it goes round sideways
  float detourSide_ = 1.f;
  int jumps_ = 0;

  struct Held {
    std::string button;
    double releaseAt = 0;  // real time
  };
  std::vector<Held> held_;
  float axisH_ = 0.f, axisV_ = 0.f;  // as last sent
};

}  // namespace hf
