// The tweens: each eases one value from where it stands when it starts (after its delay) to its
// target, on scaled or real time, then calls its completion once. Targets are held weakly.
#include "platform/ui/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace hf {

// Shapes progress with easing curves and advances running tweens. The public calls build a Tween
// whose step closure writes the value; add queues it, and afterRoutines moves every live one by
// the frame's time. Ending a tween only marks it dead, and storage is freed after the walk, so
// callbacks may add or cancel tweens while one is being advanced.
float applyEase(Ease e, float t) {
  t = clamp01(t);
  switch (e) {
    case Ease::Linear: return t;
    // The two halves meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - (2.f - 2.f * t) * (2.f - 2.f * t) * 0.5f;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    // Goes past the target and comes back: halfway in time it is already at about 1.088.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1.f, u = t - 1.f;
      return 1.f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

namespace {

enum class Property { None, GroupAlpha, ElementColor, LocalPosition, LocalScale };

// Ends exactly on the target, whatever the rounding on the way.
template <class T>
T mixTo(const T& from, const T& to, float e) {
  return e == 1.f ? to : from + (to - from) * e;
}

// One queued change. It waits while `delay` counts down, takes its start value when `started`
// turns true, then collects `elapsed` until `duration` is reached.
struct Tween {
  std::uint64_t id = 0;
  Property property = Property::None;
  const void* key = nullptr;  // the target, for replacing; null: never replaced
  Life alive;
  bool tied = false;               // ends silently when `alive` expires
  const SceneObject* owner = nullptr;  // read only while `alive` holds
  TweenTime time = TweenTime::Real;
  Ease ease = Ease::Linear;
  double delay = 0, duration = 0, elapsed = 0;
  bool started = false;
  bool dead = false;
  // Applies the eased share; `begin` first takes the start value from the target.
  std::function<void(float eased, bool begin)> step;
  std::function<void()> onComplete;
};

}  // namespace

struct TweenSystem::Impl {
  std::vector<Tween> tweens;
  std::vector<Tween> added;  // made while advancing; they join after the walk
  // Sends new tweens to `added`; growing `tweens` during the walk could move the element whose
  // step or callback is running.
  bool advancing = false;
  std::uint64_t nextId = 1;

  TweenId add(Log& log, Tween t, float seconds, float delay);

  // Covers both lists, so a tween made inside a callback can be found, replaced or cancelled
  // before it joins the main one.
  template <class Fn>
  void forLive(Fn&& fn) {
    for (auto* list : {&tweens, &added})
      for (Tween& t : *list)
        if (!t.dead) fn(t);
  }
};

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

TweenSystem::~TweenSystem() = default;

namespace {

double checkedSeconds(double s, const char* what, Log& log) {
  // Negative times become 0 silently; only values that are not finite are warned about.
  if (std::isfinite(s)) return std::max(0.0, s);
  log.warning(std::string("a tween was given a ") + what + " that is not a number; it uses 0");
  return 0;
}

}  // namespace

// Queues a tween; a running one of the same property on the same target ends unfinished.
TweenId TweenSystem::Impl::add(Log& log, Tween t, float seconds, float delay) {
  // Ids start at 1, so 0 belongs to no tween.
  t.id = nextId++;
  t.duration = checkedSeconds(seconds, "duration", log);
  t.delay = checkedSeconds(delay, "delay", log);
  if (t.key)
    forLive([&](Tween& other) {
      // Both must match: a move and a scale of one object run side by side, while a fade and a
      // colour change of one widget replace each other, as both use ElementColor. The old tween's
      // completion is not called.
      if (other.key == t.key && other.property == t.property) other.dead = true;
    });
  const TweenId id{t.id};
  (advancing ? added : tweens).push_back(std::move(t));
  return id;
}

namespace {
// The target decides lifetime and replacement, while the owner is the scene object that cancelAll
// and scene unloading look at. For a widget's tween these differ: the component is the target, its
// object the owner.
Tween tiedTo(const Tracked& target, const SceneObject& owner, Property p, TweenTime time, Ease ease,
             std::function<void()> onComplete) {
  Tween t;
  t.property = p;
  t.key = &target;
  t.alive = target.life();
  t.tied = true;
  t.owner = &owner;
  t.time = time;
  t.ease = ease;
  t.onComplete = std::move(onComplete);
  return t;
}
}  // namespace

TweenId TweenSystem::alpha(CanvasGroup& g, float to, float seconds, TweenTime time, std::function<void()> onComplete,
                           float delay) {
  Tween t = tiedTo(g, g.object(), Property::GroupAlpha, time, Ease::Linear, std::move(onComplete));
  // The raw pointer is used only from afterRoutines, after `alive` has been checked there.
  t.step = [g = &g, to, from = 0.f](float e, bool begin) mutable {
    // Read on the first step and not at the call, so changes made during the delay count as the
    // start.
    if (begin) from = g->alpha;
    g->setAlpha(mixTo(from, to, e));
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

TweenId TweenSystem::alpha(UiElement& el, float to, float seconds, TweenTime time, std::function<void()> onComplete,
                           float delay) {
  Tween t = tiedTo(el, el.object(), Property::ElementColor, time, Ease::Linear, std::move(onComplete));
  t.step = [el = &el, to, from = 0.f](float e, bool begin) mutable {
    if (begin) from = el->color.a;
    el->color.a = mixTo(from, to, e);
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

TweenId TweenSystem::color(UiElement& el, const Color& to, float seconds, TweenTime time,
                           std::function<void()> onComplete, float delay) {
  Tween t = tiedTo(el, el.object(), Property::ElementColor, time, Ease::Linear, std::move(onComplete));
  t.step = [el = &el, to, from = Color(0.f)](float e, bool begin) mutable {
    if (begin) from = el->color;
    el->color = mixTo(from, to, e);
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

TweenId TweenSystem::localPosition(SceneObject& o, const Vec3& to, float seconds, TweenTime time,
                                   std::function<void()> onComplete, float delay, Ease ease) {
  Tween t = tiedTo(o, o, Property::LocalPosition, time, ease, std::move(onComplete));
  t.step = [o = &o, to, from = Vec3(0.f)](float e, bool begin) mutable {
    if (begin) from = o->transform().localPosition();
    o->transform().setLocalPosition(mixTo(from, to, e));
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

TweenId TweenSystem::localScale(SceneObject& o, const Vec3& to, float seconds, TweenTime time,
                                std::function<void()> onComplete, float delay, Ease ease) {
  Tween t = tiedTo(o, o, Property::LocalScale, time, ease, std::move(onComplete));
  t.step = [o = &o, to, from = Vec3(0.f)](float e, bool begin) mutable {
    if (begin) from = o->transform().localScale();
    o->transform().setLocalScale(mixTo(from, to, e));
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

// With no key, several of these can run at once and none replaces another. If the owner resolves
// to null the tween is untied and runs until it completes, is cancelled or the scene unloads.
TweenId TweenSystem::value(Ref<SceneObject> owner, float from, float to, float seconds, TweenTime time,
                           std::function<void(float)> set, std::function<void()> onComplete, float delay, Ease ease) {
  Tween t;
  if (SceneObject* o = owner.get()) {
    t.alive = o->life();
    t.tied = true;
    t.owner = o;
  }
  t.time = time;
  t.ease = ease;
  t.onComplete = std::move(onComplete);
  t.step = [set = std::move(set), from, to](float e, bool) {
    if (set) set(mixTo(from, to, e));
  };
  return impl_->add(engine_.log(), std::move(t), seconds, delay);
}

// Changes the curve but not the elapsed time, so a running tween's value may jump at its next
// step. False when no live tween has the id.
bool TweenSystem::setEase(TweenId id, Ease ease) {
  bool found = false;
  impl_->forLive([&](Tween& t) {
    if (t.id == id.value) t.ease = ease, found = true;
  });
  return found;
}

// The value stays where the last step left it, and the completion is not called.
void TweenSystem::cancel(TweenId id) {
  impl_->forLive([&](Tween& t) {
    if (t.id == id.value) t.dead = true;
  });
}

void TweenSystem::cancelAll(const SceneObject& o) {
  impl_->forLive([&](Tween& t) {
    // An expired tween may hold the address of an object that is gone, which a new object could
    // now occupy, so the address counts only while `alive` holds.
    if (t.owner == &o && !t.alive.expired()) t.dead = true;
  });
}

// True also while the tween is still waiting out its delay.
bool TweenSystem::running(TweenId id) const {
  bool found = false;
  impl_->forLive([&](Tween& t) { found = found || t.id == id.value; });
  return found;
}

std::size_t TweenSystem::count() const {
  std::size_t n = 0;
  impl_->forLive([&](Tween&) { ++n; });
  return n;
}

void TweenSystem::afterRoutines() {
  Impl& im = *impl_;
  const Time& time = engine_.time();
  im.advancing = true;
  // New tweens go to `added` during the walk, so `tweens` never moves under it.
  for (std::size_t i = 0; i < im.tweens.size(); ++i) {
    Tween& t = im.tweens[i];
    if (t.dead) continue;
    // The order matters: `owner` may be read only once `alive` is known not to have expired.
    if (t.tied && (t.alive.expired() || t.owner->destroyQueued())) {
      t.dead = true;  // the target is gone: no more values, no completion
      continue;
    }
    double dt = t.time == TweenTime::Real ? time.unscaledDeltaTime() : time.deltaTime();
    bool begin = false;
    if (!t.started) {
      t.delay -= dt;
      if (t.delay > 0) continue;
      // With 0.02 s of delay left and a 0.05 s frame, the delay falls to -0.03 and the tween
      // starts 0.03 s in.
      dt = -t.delay;  // what is left of this frame after the delay
      t.started = begin = true;
    }
    t.elapsed += dt;
    // The slack absorbs rounding in the summed frame times. A zero duration is done at once, so
    // the division below is not reached with it.
    const bool done = t.elapsed >= t.duration - 1e-6;
    t.step(done ? 1.f : applyEase(t.ease, static_cast<float>(t.elapsed / t.duration)), begin);
    if (!done) continue;
    // Marked before the callback, which then sees this tween as no longer running and can start
    // another on the same target.
    t.dead = true;
    if (auto callback = std::move(t.onComplete)) callback();
  }
  im.advancing = false;
  std::erase_if(im.tweens, [](const Tween& t) { return t.dead; });
  // These get their first step on the next call; any cancelled or replaced since they were made
  // are dropped.
  for (Tween& t : im.added)
    if (!t.dead) im.tweens.push_back(std::move(t));
  im.added.clear();
}

void TweenSystem::sceneUnloading() {
  // Tweens of objects that stay (kept across scenes) go on; every other one ends with its scene.
  impl_->forLive([](Tween& t) {
    // Untied and expired tweens are settled first, so `owner` is read only when it points to a
    // living object.
    if (!t.tied || t.alive.expired() || !t.owner->keptAcrossScenes()) t.dead = true;
  });
}

}  // namespace hf
