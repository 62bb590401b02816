/*
 * Runs a state machine that decides which clip the object's Animation plays. The setters store
 * each parameter as a float with a type; on each lateUpdate(), evaluate() takes the first
 * transition in list order that leaves the current state and whose conditions hold, clears its
 * triggers and calls enter(). enter() records the new state and starts its clip, and start() uses
 * it for the first state, without a fade.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_codecs.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"

namespace hf {

void Animator::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("entryState", &Animator::entryState)
      .method("SetTrue", &Animator::SetTrue)
      .method("SetFalse", &Animator::SetFalse)
      .method("SetTrigger", &Animator::SetTrigger);
}

// A parameter keeps the type it was first set with; setting it as another type converts the value.
Animator::Param& Animator::param(std::string_view name, AnimatorParamType type) {
  auto it = params_.find(name);
  // The type counts only when the name is new; later calls return the stored entry unchanged.
  if (it == params_.end()) it = params_.emplace(std::string(name), Param{type, 0.f}).first;
  return it->second;
}

const Animator::Param* Animator::find(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::setBool(std::string_view name, bool v) { param(name, AnimatorParamType::Bool).number = v ? 1.f : 0.f; }
void Animator::setFloat(std::string_view name, float v) {
  param(name, AnimatorParamType::Float).number = std::isfinite(v) ? v : 0.f;
}
void Animator::setInteger(std::string_view name, int v) {
  param(name, AnimatorParamType::Int).number = static_cast<float>(v);
}
// Stays at 1 until a transition that tests it is taken or resetTrigger() is called, so it can wait
// through many frames.
void Animator::setTrigger(std::string_view name) { param(name, AnimatorParamType::Trigger).number = 1.f; }
void Animator::resetTrigger(std::string_view name) { param(name, AnimatorParamType::Trigger).number = 0.f; }

bool Animator::getBool(std::string_view name) const {
  const Param* p = find(name);
  return p && p->number != 0.f;
}
float Animator::getFloat(std::string_view name) const {
  const Param* p = find(name);
  return p ? p->number : 0.f;
}
int Animator::getInteger(std::string_view name) const {
  const Param* p = find(name);
  // Rounds to the nearest whole number, so a float parameter of 2.6 reads as 3.
  return p ? static_cast<int>(std::lround(p->number)) : 0;
}
bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }
AnimatorParamType Animator::parameterType(std::string_view name) const {
  const Param* p = find(name);
  // An unknown name also gives Float; hasParameter() tells the two apart.
  return p ? p->type : AnimatorParamType::Float;
}

const AnimatorState* Animator::stateNamed(std::string_view name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::holds(const AnimatorCondition& c) const {
  // A parameter that was never set reads as 0, so "false" holds for it and "true" does not.
  const float v = getFloat(c.parameter);
  using Op = AnimatorCondition::Op;
  switch (c.op) {
    case Op::If: return v != 0.f;
    case Op::IfNot: return v == 0.f;
    case Op::Greater: return v > c.threshold;
    case Op::Less: return v < c.threshold;
    case Op::Equals: return std::fabs(v - c.threshold) < 1e-6f;
    case Op::NotEqual: return std::fabs(v - c.threshold) >= 1e-6f;
  }
  return false;
}

void Animator::enter(const std::string& state, float fade) {
  const AnimatorState* s = stateNamed(state);
  if (!s) {
    // An unknown state leaves current_ and the playing clip as they are, with one warning per
    // name.
    if (std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
      warned_.push_back(state);
      engine().log().warning("Animator on \"" + object().name() + "\": no state named \"" + state + "\"");
    }
    return;
  }
  // Set before the clip is looked at, so a state without a clip still becomes current while the
  // Animation goes on with what it was playing.
  current_ = s->name;
  if (s->clip.empty()) return;
  Animation* anim = getComponent<Animation>();
  if (!anim) return;
  if (fade > 0.f) anim->crossFade(s->clip, fade);
  else anim->play(s->clip);
  // Animation keeps speed per clip, not per animator state, so it is set on every entry; two
  // states can share a clip at different speeds.
  anim->setSpeed(s->clip, s->speed);
}

void Animator::start() {
  if (states.empty()) return;
  // Without an entry state, the first in the list is used.
  enter(entryState.empty() ? states.front().name : entryState, 0.f);
}

void Animator::evaluate() {
  if (states.empty()) return;
  for (const AnimatorTransition& t : transitions) {
    const bool fromAny = t.from == "Any";
    if (!fromAny && t.from != current_) continue;
    if (fromAny && t.to == current_) continue;  // "Any" never restarts the state it is in
    // all_of() is true for an empty list, so a transition without conditions is taken at the first
    // evaluation in its "from" state.
    if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return holds(c); }))
      continue;
    // Only the taken transition uses up its triggers; those tested by others stay set. The stored
    // type decides, so a name first set as a bool is not cleared here.
    for (const AnimatorCondition& c : t.conditions)
      if (const Param* p = find(c.parameter); p && p->type == AnimatorParamType::Trigger) resetTrigger(c.parameter);
    enter(t.to, t.fade);
    return;  // one transition a frame
  }
}

void Animator::lateUpdate() { evaluate(); }

}  // namespace hf
