// Animator: named parameters (bool, float, int, trigger) that game code sets and reads, and an
// optional small state machine that turns them into clips: each state names a clip of the
// Animation on the same object; transitions from a state (or from "Any") fire when all their
// conditions hold and cross-fade to the next state's clip. A trigger stays set until a transition
// that tests it fires, or until reset. Without states it only keeps the parameters.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace hf {

enum class AnimatorParamType { Bool, Float, Int, Trigger };

struct AnimatorCondition {
  enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Op op = Op::If;
  float threshold = 0.f;
};

struct AnimatorState {
  std::string name;
  std::string clip;  // on the Animation of the same object; empty: no clip
  float speed = 1.f;
};

struct AnimatorTransition {
  std::string from = "Any";  // a state's name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; none: fires at once
  float fade = 0.25f;
};

class Animator : public Component {
  HF_COMPONENT(Animator, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string entryState;  // empty: the first state

  void setBool(std::string_view name, bool v);
  void setFloat(std::string_view name, float v);
  void setInteger(std::string_view name, int v);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;  // also a trigger's state
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;
  bool hasParameter(std::string_view name) const;
  AnimatorParamType parameterType(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  // Checks the transitions now (lateUpdate does this every frame).
  void evaluate();

  void SetTrue(std::string name) { setBool(name, true); }
  void SetFalse(std::string name) { setBool(name, false); }
  void SetTrigger(std::string name) { setTrigger(name); }

  void start() override;
  void lateUpdate() override;

 private:
  struct Param {
    AnimatorParamType type = AnimatorParamType::Float;
    float number = 0.f;  // bools, ints and triggers are kept as 0/1 or whole numbers
  };
  Param& param(std::string_view name, AnimatorParamType type);
  const Param* find(std::string_view name) const;
  bool holds(const AnimatorCondition& c) const;
  void enter(const std::string& state, float fade);
  const AnimatorState* stateNamed(std::string_view name) const;

  std::map<std::string, Param, std::less<>> params_;
  std::string current_;
  std::vector<std::string> warned_;
};

}  // namespace hf
