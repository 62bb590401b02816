/*
 * Brings scene objects to life, runs the frame that drives them and takes them down again. A
 * component passes from wakeComponent to componentEnabled, then waits in startQueue_ until
 * flushStarts runs start() and enters it in the frame lists. Going out, destroy() queues a Ref
 * with a due time, runDestructions picks what is due, and retireComponent takes each component off
 * the lists and schedules. Handlers may call back into the engine at nearly every step, so flags
 * are set before the handler they guard and queues are moved aside before they are walked.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/scene_builder.h"
#include "platform/prefs/memory_pref_store.h"

namespace hf {

// Numbers run from 0 without gaps and are shared by every Engine in the process, so each engine
// can use them as plain indexes into its systemCache_.
std::size_t detail::newSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

Engine::Engine() : clock_(std::make_unique<SystemClock>()), prefs_(std::make_unique<MemoryPrefStore>()) {}

Engine::~Engine() {
  // Scenes go first: retiring their components still calls into routines_ and invokes_, and
  // handlers may still ask for a system.
  scenes_.unloadAll();
  routines_.stopEverything();
  invokes_.clear();
  systems_.clear();
}

// The old store is freed without a save, and references taken from prefs() end with it. Null is
// not allowed, as autosavePrefs uses the store every frame.
void Engine::setPrefs(std::unique_ptr<PrefStore> p) { prefs_ = std::move(p); }

// ---- objects -------------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  if (parent) {
    SceneObject& ref = parent->adoptChild(std::move(obj));
    // Under a parent that is not live yet the child just waits: bringToLife on the parent's tree
    // reaches it later.
    if (parent->live_) bringToLife(ref);
    return ref;
  }
  SceneObject& ref = *obj;
  ref.markRooted(true);
  ref.takePlace();
  scenes_.roots().push_back(std::move(obj));
  bringToLife(ref);
  return ref;
}

// The walks over whole trees here keep lists of their own instead of recursing, so that a tree as
// deep as a scene file may nest cannot run out of stack.

void Engine::bringToLife(SceneObject& root) {
  // The whole tree is marked live before anything wakes, so a child that awake() creates under any
  // part of it comes to life at once.
  std::vector<SceneObject*> todo{&root};
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    o->live_ = true;
    for (auto& c : o->children_) todo.push_back(c.get());
  }
  const SceneObject* p = root.parent();
  const bool parentActive = p ? p->activeInHierarchy_ : true;
  root.activeInHierarchy_ = false;
  root.refreshActive(parentActive);
}

void Engine::wakeComponent(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so awake() switching its own object off and on cannot run it a second
    // time.
    c.awoken_ = true;
    kinds_.woke(c);
    c.awake();
  }
  // awake may have disabled it, deactivated its object or destroyed it.
  if (c.enabled_ && c.object().activeInHierarchy()) componentEnabled(c);
}

void Engine::componentEnabled(Component& c) {
  // enabledCalled_ means onEnable has run with no onDisable since; this check and the one in
  // componentDisabled keep the two calls paired.
  if (c.enabledCalled_ || c.destroyQueued_) return;
  c.enabledCalled_ = true;
  c.onEnable();
  if (!c.enabledCalled_) return;  // onEnable disabled it again
  kinds_.enabled(c);
  // Only the first enabling goes through the start queue. Disabled and enabled again before the
  // flush, the component still has one entry, because startQueued_ stays set.
  if (c.started_) {
    lists_.add(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Engine::componentDisabled(Component& c) {
  if (!c.enabledCalled_) return;
  // A start still queued is left in place: flushStarts sees this flag down and skips it.
  c.enabledCalled_ = false;
  lists_.remove(c);
  kinds_.disabled(c);
  c.onDisable();
}

void Engine::retireComponent(Component& c) {
  layoutChanged();  // finding it by type stops now
  componentDisabled(c);
  // A component that never woke gets no onDestroy, and one retired twice gets it once.
  if (c.awoken_ && !c.destroyQueued_) {
    c.destroyQueued_ = true;
    c.onDestroy();
  }
  c.destroyQueued_ = true;
  // onDisable ran before destroyQueued_ was set and may have enabled the component again, which
  // puts it back on the lists.
  lists_.remove(c);
  kinds_.retired(c);
  // After onDestroy, so that routines or delayed calls begun there are stopped too.
  routines_.stopAll(&c);
  invokes_.cancel(&c, {});
}

void Engine::flushStarts() {
  // start() may enable more components; they start in the same pass, before any update.
  while (!startQueue_.empty()) {
    // Components that start() enables land in the emptied queue, not in the batch being walked,
    // and the outer loop takes them next.
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component skipped because it is disabled can queue again
      // when it is next enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->enabledCalled_ || c->destroyQueued_) continue;
      c->started_ = true;
      c->start();
      if (c->enabledCalled_ && !c->destroyQueued_) lists_.add(*c);
    }
  }
}

// The copy is built apart, then joins the scene (or `parent`) without coming to life yet: the caller
// places it first, so awake sees where it stands.
SceneObject* Engine::buildInstance(const Template& t, SceneObject* parent) {
  if (!t.data) return nullptr;
  SceneBuilder builder(*this, t.source, t.data->text.get(), nullptr);
  // The copy belongs to `local` until it is complete. On either failure below, returning frees it
  // before any of it has joined the scene or woken.
  std::vector<std::unique_ptr<SceneObject>> local;
  SceneObject* root = nullptr;
  if (!builder.createTree(t.data->object, nullptr, &local, t.data->place, &root)) {
    log_.error(builder.error());
    return nullptr;
  }
  if (!builder.applyFields({&local, &scenes_.roots(), &scenes_.persistentRoots()})) {
    log_.error(builder.error());
    return nullptr;
  }
  std::unique_ptr<SceneObject> obj = std::move(local.front());
  if (parent) {
    parent->adoptChild(std::move(obj));
  } else {
    obj->markRooted(true);
    obj->takePlace();
    scenes_.roots().push_back(std::move(obj));
  }
  return root;
}

SceneObject* Engine::instantiate(const Template& t, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  SceneObject* root = buildInstance(t, parent);
  if (!root) return nullptr;
  // Set after buildInstance has hung the copy under `parent`, since both values are in world
  // space.
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  if (!parent || parent->live_) bringToLife(*root);
  return root;
}

SceneObject* Engine::instantiate(const Template& t, const Vec3& position) {
  SceneObject* root = buildInstance(t, nullptr);
  if (!root) return nullptr;
  root->transform().setPosition(position);
  bringToLife(*root);
  return root;
}

SceneObject* Engine::instantiate(const Template& t, SceneObject* parent) {
  SceneObject* root = buildInstance(t, parent);
  if (root && (!parent || parent->live_)) bringToLife(*root);
  return root;
}

void Engine::destroy(SceneObject& o, float delay) {
  // With time at 10, a delay of 1.5 falls due at 11.5, and a negative delay counts as 0. The Ref
  // reads null if the object is freed earlier, so queueing it twice does no harm.
  destroyQueue_.push_back({Ref<SceneObject>(&o), {}, time_.time() + std::max(0.f, delay)});
}

void Engine::destroy(Component& c, float delay) {
  destroyQueue_.push_back({{}, Ref<Component>(&c), time_.time() + std::max(0.f, delay)});
}

void Engine::destroyTree(SceneObject& o) {
  // Disable the whole tree first (onDisable), then onDestroy top down, then free.
  if (o.activeInHierarchy_) {
    o.destroyQueued_ = true;
    o.refreshActive(false);
  }
  // Everything is marked before the first onDestroy, so a handler calling forEachObject no longer
  // meets any of this tree.
  std::vector<SceneObject*> todo{&o};
  while (!todo.empty()) {
    SceneObject* x = todo.back();
    todo.pop_back();
    x->destroyQueued_ = true;
    for (auto& c : x->children_) todo.push_back(c.get());
  }
  // Top down in file order; each object's children counted afresh, as onDestroy may add one.
  const auto retire = [&](SceneObject& x) {
    for (auto& c : x.components_) retireComponent(*c);
  };
  retire(o);
  // An explicit stack of objects and child positions. For o with children A and B, and A1 under A,
  // the order is o, A, A1, B.
  std::vector<std::pair<SceneObject*, std::size_t>> open{{&o, 0}};  // and the next child to finish
  while (!open.empty()) {
    auto& [x, next] = open.back();
    if (next >= x->children_.size()) {
      open.pop_back();
      continue;
    }
    // `next` moves on before the push_back below, which may reallocate `open` and leave x and next
    // dangling.
    SceneObject& child = *x->children_[next++];
    retire(child);
    open.push_back({&child, 0});
  }
}

void Engine::destroyImmediate(SceneObject& o) {
  if (lists_.walking()) {  // freeing an object under a walk would pull it from under the walker
    if (!toldDeferredDestroy_) {
      toldDeferredDestroy_ = true;
      log_.warning("destroyImmediate(\"" + o.name() +
                   "\") during the frame's walk of components: destroyed at the end of the frame instead "
                   "(call destroy() from a component; said once)");
    }
    destroy(o);
    return;
  }
  destroyTree(o);
  // Read only now, as a handler in destroyTree may have moved the object under another parent.
  SceneObject* p = o.parent();
  // Freed after the list is consistent again.
  std::unique_ptr<SceneObject> doomed = SceneObject::takeOut(p ? p->children_ : scenes_.roots(), o);
  if (!doomed && !p) doomed = SceneObject::takeOut(scenes_.persistentRoots(), o);
  if (doomed) doomed->markRooted(false);
}

void Engine::runDestructions(bool all) {
  const double now = time_.time();
  // Destroying may queue more (onDestroy handlers); keep going until nothing due is left.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& d : queue) {
      if (!all && d.due > now) {
        destroyQueue_.push_back(std::move(d));
        continue;
      }
      if (SceneObject* o = d.object.get()) {
        destroyImmediate(*o);
        any = true;
      } else if (Component* c = d.component.get()) {
        SceneObject& owner = c->object();
        retireComponent(*c);
        auto doomed = owner.detachComponent(*c);  // freed once off the object's list
        any = true;
      }
    }
    if (!any) break;
  }
}

// ---- finding -------------------------------------------------------------------------------

SceneObject* Engine::find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // "A/B/C" splits at the first slash: each top object named "A" is asked for "B/C" until one
    // gives an active match.
    const auto slash = nameOrPath.find('/');
    for (SceneObject* top : objectIndex_.topsNamed(nameOrPath.substr(0, slash)))
      if (SceneObject* f = top->findChild(nameOrPath.substr(slash + 1)); f && f->activeInHierarchy_) return f;
    return nullptr;
  }
  return objectIndex_.firstNamed(nameOrPath);
}

SceneObject* Engine::findWithTag(std::string_view tag) { return objectIndex_.firstTagged(tag); }

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) { return objectIndex_.allTagged(tag); }

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) {
  std::vector<SceneObject*> all;  // collected first: fn may create or reparent objects
  std::vector<SceneObject*> todo;  // depth first in file order: the next at the back
  // Pushed in reverse because the back is taken first. With scene roots S1, S2 and persistent P1,
  // the visit runs S1 and its children, S2, then P1.
  for (auto* roots : {&scenes_.persistentRoots(), &scenes_.roots()})
    for (auto it = roots->rbegin(); it != roots->rend(); ++it) todo.push_back(it->get());
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    // Passing over an inactive object drops its children as well, and they cannot be active under
    // it.
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (o->destroyQueued_) continue;
    all.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(it->get());
  }
  // Held as Refs because fn may also free objects that come later in the list.
  std::vector<Ref<SceneObject>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (SceneObject* o = r.get()) fn(*o);
}

// ---- the frame -----------------------------------------------------------------------------

void Engine::step(double realSeconds) {
  insideFrame_ = true;
  time_.beginFrame(realSeconds);
  for (auto& s : systems_) s->beginFrame();
  scenes_.stepAsync();

  flushStarts();
  physicsAccumulator_ += time_.deltaTime();
  const float fixed = time_.fixedDeltaTime();
  int steps = 0;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; a frame of
  // 0.5 runs eight and the remaining 0.34 is dropped.
  while (physicsAccumulator_ >= fixed && steps < 8) {
    time_.setInFixedStep(true);
    lists_.walk(FrameHook::FixedUpdate, [](Component& c) { c.fixedUpdate(); });
    for (auto& s : systems_) s->physicsStep(fixed);
    time_.setInFixedStep(false);
    physicsAccumulator_ -= fixed;
    ++steps;
  }
  if (steps == 8) physicsAccumulator_ = 0;  // far behind: drop the rest rather than spiral

  // Again, for components enabled during the physics steps: they start before their first update.
  flushStarts();
  lists_.walk(FrameHook::Update, [](Component& c) { c.update(); });
  invokes_.runDue();
  routines_.resumeFrame();
  for (auto& s : systems_) s->afterRoutines();
  lists_.walk(FrameHook::LateUpdate, [](Component& c) { c.lateUpdate(); });
  for (auto& s : systems_) s->draw();
  lists_.walk(FrameHook::Gui, [](Component& c) { c.onGui(); });
  for (auto& s : systems_) s->afterGui();
  routines_.resumeEndOfFrame();
  // After the last walk, as destroyImmediate would otherwise only put the objects back in the
  // queue.
  runDestructions(false);
  insideFrame_ = false;
  scenes_.applyPending();
  for (auto& s : systems_) s->endFrame();
  autosavePrefs();
}

void Engine::autosavePrefs() {
  if (!prefs_->dirty()) {
    prefsDirtySince_ = -1;
    return;
  }
  // Counted from the first frame seen dirty and not restarted by later writes: dirty at 5.0 saves
  // on the first frame at or past 6.0, even if changes keep coming.
  if (prefsDirtySince_ < 0) prefsDirtySince_ = time_.unscaledTime();
  if (time_.unscaledTime() - prefsDirtySince_ >= 1.0) {  // a crash loses at most about a second
    prefs_->save();
    prefsDirtySince_ = -1;
  }
}

void Engine::setAppPaused(bool paused) {
  if (appPaused_ == paused) return;
  appPaused_ = paused;
  for (auto& s : systems_) s->appPaused(paused);
  forEachObject(
      [&](SceneObject& o) {
        // Checked again, since a handler called earlier in this walk may have deactivated the
        // object.
        if (!o.activeInHierarchy_) return;
        // By index with the size read each time, as a handler may add components and reallocate
        // the list.
        for (std::size_t i = 0; i < o.components_.size(); ++i)
          if (o.components_[i]->awoken_) o.components_[i]->onAppPause(paused);
      },
      false);
  // After the handlers, so preferences they write on pausing are saved too.
  if (paused && prefs_->dirty()) prefs_->save();
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  forEachObject(
      [&](SceneObject& o) {
        if (!o.activeInHierarchy_) return;
        for (std::size_t i = 0; i < o.components_.size(); ++i)
          if (o.components_[i]->awoken_) o.components_[i]->onAppQuit();
      },
      false);
  if (prefs_->dirty()) prefs_->save();
  // `true` ignores due times, so delayed destructions happen now instead of being lost.
  runDestructions(true);
  scenes_.unloadAll();
}

}  // namespace hf
