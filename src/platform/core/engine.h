// The engine: owns time, the log, randomness, the wall clock, the preference store, scenes, routines
// and the plugged-in systems, and runs one frame at a time in this order:
//   input -> physics steps (every-physics-step calls, simulate, contacts) -> update -> delayed calls
//   and routines -> lateUpdate -> draw -> GUI pass -> end-of-frame routines -> destructions ->
//   scene change -> preference autosave.
// Tests build an Engine with null backends and drive it with step(seconds).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_kinds.h"
#include "platform/core/engine_system.h"
#include "platform/core/frame_lists.h"
#include "platform/core/invoke_scheduler.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object_index.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

namespace hf {

class PrefStore;
struct Template;

namespace detail {
std::size_t newSystemSlot();
}
// A number per system type, for the engine's cache of system<T>() answers.
template <class T>
std::size_t systemSlotOf() {
  static const std::size_t slot = detail::newSystemSlot();
  return slot;
}

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  WallClock& clock() { return *clock_; }
  void setClock(std::unique_ptr<WallClock> c) { clock_ = std::move(c); }
  PrefStore& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<PrefStore> p);
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  FrameLists& frameLists() { return lists_; }
  // The components of each kind systems ask for (component_kinds.h): engine.kinds().enabled<Light>().
  ComponentKinds& kinds() { return kinds_; }
  ObjectIndex& objectIndex() { return objectIndex_; }
  std::uint64_t nextScenePlace() { return ++scenePlaces_; }
  // A number never handed out before, for marks on objects that must not be taken for older ones.
  std::uint64_t nextStamp() { return ++stamps_; }
  // Counts changes to the contact hooks of the engine's objects (components with contact hooks joining
  // or leaving), so physics may keep what it worked out from them until the count moves.
  const std::uint64_t& contactHooksVersion() const { return contactHooksVersion_; }
  void contactHooksChanged() { ++contactHooksVersion_; }
  // Counts changes to which components objects hold and where objects hang (a component added or
  // leaving, an object moved under another): what a component found above or beside itself stays
  // true until the count moves.
  std::uint64_t layoutVersion() const { return layoutVersion_; }
  void layoutChanged() { ++layoutVersion_; }

  // Systems: one of each type; found by type (or a base type) with system<T>(), the answer kept.
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_.push_back(std::move(s));
    systemCache_.clear();
    return ref;
  }
  template <class T>
  T* system() {
    const std::size_t slot = systemSlotOf<T>();
    if (slot < systemCache_.size() && systemCache_[slot].known) return static_cast<T*>(systemCache_[slot].found);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (systemCache_.size() <= slot) systemCache_.resize(slot + 1);
    systemCache_[slot] = {true, found};
    return found;
  }

  // Objects. Created objects are live at once: awake and onEnable run before the call returns.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A copy of a template: at a world position and rotation, at a position with the template's own
  // rotation, or with the template's own transform under `parent`. Null (with a logged error) when
  // the template's description is broken.
  SceneObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  SceneObject* instantiate(const Template& t, const Vec3& position);
  SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);
  // Destroyed at the end of the frame, or after `delay` seconds of scaled time.
  void destroy(SceneObject& o, float delay = 0.f);
  void destroy(Component& c, float delay = 0.f);
  // Destroys now; never from inside a walk over objects (tests and scene changes). Asked during a
  // walk of the frame's components, it destroys at the frame's end instead, and the log says so once.
  void destroyImmediate(SceneObject& o);

  // Finding sees only active objects: by name (or a path "A/B/C"), by tag. A name or a tag costs a
  // lookup in the engine's index, not a walk of the scene; so does a type, when not including
  // inactive objects (its components are kept in a list of their kind).
  SceneObject* find(std::string_view nameOrPath);
  SceneObject* findWithTag(std::string_view tag);
  std::vector<SceneObject*> findAllWithTag(std::string_view tag);
  template <class T>
  T* findObjectOfType(bool includeInactive = false);
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false);
  // Every object of the scene and the persistent ones, depth first in file order.
  void forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = true);

  // One frame of `realSeconds` (scaled by the time scale for game time).
  void step(double realSeconds);
  // The app goes to the background (true) or comes back; components hear it, the store saves.
  void setAppPaused(bool paused);
  bool appPaused() const { return appPaused_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Calls onAppQuit everywhere, saves the store, destroys every object.
  void shutdown();

  // Engine side (components and objects call these). Each lifecycle step is written once, here:
  void bringToLife(SceneObject& root);  // first activation of a tree that joined the scene
  // Wakes a component whose object is active: awake (once), then onEnable if it is enabled.
  void wakeComponent(Component& c);
  void componentEnabled(Component& c);
  void componentDisabled(Component& c);
  // Retires a component for good: onDisable, onDestroy (once, if it woke), out of every list and
  // schedule. Its memory is freed by whoever owns it.
  void retireComponent(Component& c);
  bool insideFrame() const { return insideFrame_; }
  // The scene manager's side of a scene change: lifecycle calls for a tree about to be freed.
  void destroyTreeForSceneChange(SceneObject& root) { destroyTree(root); }
  std::vector<EngineSystem*> systemsForScenes() {
    std::vector<EngineSystem*> out;
    for (auto& s : systems_) out.push_back(s.get());
    return out;
  }

 private:
  SceneObject* buildInstance(const Template& t, SceneObject* parent);
  void flushStarts();
  void runDestructions(bool all);
  void destroyTree(SceneObject& o);
  void autosavePrefs();

  Time time_;
  Log log_;
  Random random_;
  std::unique_ptr<WallClock> clock_;
  std::unique_ptr<PrefStore> prefs_;
  RoutineScheduler routines_{time_, log_};
  InvokeScheduler invokes_{time_, log_};
  FrameLists lists_;
  ObjectIndex objectIndex_;
  ComponentKinds kinds_{*this};
  std::uint64_t scenePlaces_ = 0;
  std::uint64_t stamps_ = 0;
  std::uint64_t contactHooksVersion_ = 1;
  std::uint64_t layoutVersion_ = 1;
  SceneManager scenes_{*this};
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct CachedSystem {
    bool known = false;
    void* found = nullptr;  // the T* of system<T>(), or null when there is none
  };
  std::vector<CachedSystem> systemCache_;

  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Ref<Component>> startQueue_;
  double physicsAccumulator_ = 0;
  double prefsDirtySince_ = -1;
  bool appPaused_ = false;
  bool quitRequested_ = false;
  bool insideFrame_ = false;
  bool shutDown_ = false;
  bool toldDeferredDestroy_ = false;  // the log says once that a destroy at once was put off
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) {
  if (!includeInactive) {
    for (Component* c : kinds_.awake<T>().inSceneOrder())
      if (ObjectIndex::reachable(c->object(), true) && !c->destroyQueued_) return static_cast<T*>(c);
    return nullptr;
  }
  T* found = nullptr;
  forEachObject(
      [&](SceneObject& o) {
        if (!found) found = o.getComponent<T>();
      },
      true);
  return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  if (!includeInactive) {
    for (Component* c : kinds_.awake<T>().inSceneOrder())
      if (ObjectIndex::reachable(c->object(), true) && !c->destroyQueued_) out.push_back(static_cast<T*>(c));
    return out;
  }
  forEachObject(
      [&](SceneObject& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
      },
      true);
  return out;
}

}  // namespace hf
