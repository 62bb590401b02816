// The component: a piece of behaviour on a scene object. The engine calls its hooks at fixed moments.
//
// Lifecycle, in the order the engine calls the hooks (each only if the type overrides it):
//   awake()            once, when its object is first active in hierarchy (scene load, instantiation
//                      of an active object, or first activation). Called even for disabled components.
//   onEnable()         after awake, and every time the component becomes enabled and its object active.
//   start()            once, before the first update: at the start of the next physics or update phase
//                      after it was first enabled. Components enabled during update start next frame.
//   fixedUpdate()      every physics step (0..n per frame, 1/50 s of scaled time each); inside it,
//                      time().deltaTime() reads as the fixed step.
//   onTriggerEnter/Stay/Exit, onCollisionEnter/Stay/Exit   after each physics step that produced them,
//                      to the components that override a trigger or a collision hook.
//   update()           every frame, after the physics steps.
//   (routines and delayed calls are resumed here)
//   lateUpdate()       every frame, after the routines.
//   onGui()            every frame, in the immediate-mode GUI pass after drawing.
//                      (The per-frame hooks stop while the component pauses them: pauseFrameHooks.)
//   onDisable()        when the component is disabled or its object leaves active in hierarchy.
//   onDestroy()        at the end of the frame in which it (or its object) was destroyed, if awake ran.
//   onAppPause(bool)   the app goes to the background (true) or comes back (false).
//   onAppQuit()        the app quits.
// Frame order: input, physics steps, update, routines, lateUpdate, draw, GUI pass, end-of-frame
// routines, destructions, scene change.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component_kinds.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace hf {

class Engine;
class SceneObject;
class Transform;
class Time;
class Collider;
struct Collision;
struct ControllerHit;

class Component : public Tracked {
 public:
  static constexpr std::string_view kTypeName = "Component";
  static void reflect(Reflector&) {}

  ~Component() override;

  // Hooks. Override only what the type needs: per-frame hooks that are not overridden are never called.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onGui() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onControllerHit(const ControllerHit&) {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppQuit() {}

  virtual const TypeInfo& typeInfo() const = 0;
  std::string_view typeName() const { return typeInfo().name; }

  // Whether this component is a T (or derives from it), without a cast once its type has been asked.
  template <class T>
  bool is() const;
  template <class T>
  T* as() {
    return is<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    return is<T>() ? static_cast<const T*>(this) : nullptr;
  }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  Time& time() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // True from the moment start() is called (so an onEnable before the first frame can tell).
  bool hasStarted() const { return started_; }
  bool isActiveAndEnabled() const;

  // A component with nothing to do for a while (a bar nobody can see) steps out of its per-frame
  // calls (fixedUpdate, update, lateUpdate, onGui) and back in, staying enabled meanwhile; its other
  // hooks, start among them, still come. Back in, a walk of a list under way reaches it at its end.
  void pauseFrameHooks(bool paused);
  bool frameHooksPaused() const { return framesPaused_; }

  // Routines (see routine.h). They end when the object is deactivated or destroyed.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed and repeating calls of a method registered by name, on scaled time.
  void invoke(std::string_view method, float delaySeconds);
  void invokeRepeating(std::string_view method, float firstDelay, float repeatEvery);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Calls a registered method by name on this component; false (with a warning) when there is none.
  bool call(std::string_view method, const Value& arg = {});

  template <class T>
  T* getComponent() const;

  // Engine side: `type` is the registry's entry of this component's own class.
  void bindTo(SceneObject& o, const TypeInfo& type) {
    object_ = &o;
    type_ = &type;
  }
  std::uint32_t hooks() const { return type_ ? type_->hooks : 0; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class FrameLists;
  friend class KindList;
  friend class ComponentKinds;
  struct KindSlot {
    KindList* list;
    std::size_t index;
  };
  // Kept small (a component is walked every frame): what is seldom needed lives elsewhere.
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyQueued_ = false;
  bool startQueued_ = false;
  bool framesPaused_ = false;  // out of the per-frame lists while enabled, see pauseFrameHooks
  int listIndex_[4] = {-1, -1, -1, -1};  // slot in each per-frame list, see FrameLists
  std::unique_ptr<std::vector<KindSlot>> kindSlots_;  // slot in each kind list it is in (ComponentKinds)
};

// Put in the body of every concrete component class. (Its local name keeps clear of fields such as
// "info" that a component may declare.)
#define HF_COMPONENT(Type, BaseType)                                               \
 public:                                                                           \
  using Base = BaseType;                                                           \
  static constexpr std::string_view kTypeName = #Type;                             \
  const ::hf::TypeInfo& typeInfo() const override {                                \
    static const ::hf::TypeInfo& hfTypeInfo_ = ::hf::TypeRegistry::global().add<Type>(); \
    return hfTypeInfo_;                                                            \
  }                                                                                \
                                                                                   \
 private:

// For abstract bases that are not created from scene files but carry fields and methods.
// (An abstract base in an unnamed namespace may never have its name read: that is no fault.)
#define HF_ABSTRACT_COMPONENT(Type, BaseType) \
 public:                                      \
  using Base = BaseType;                      \
  [[maybe_unused]] static constexpr std::string_view kTypeName = #Type;

template <class T>
constexpr std::uint32_t detectHooks() {
  using Plain = void (Component::*)();
  using OnTrigger = void (Component::*)(Collider&);
  using OnCollision = void (Component::*)(const Collision&);
  std::uint32_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), Plain>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Plain>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Plain>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onGui), Plain>) h |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), OnTrigger> ||
                !std::is_same_v<decltype(&T::onTriggerStay), OnTrigger> ||
                !std::is_same_v<decltype(&T::onTriggerExit), OnTrigger>)
    h |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), OnCollision> ||
                !std::is_same_v<decltype(&T::onCollisionStay), OnCollision> ||
                !std::is_same_v<decltype(&T::onCollisionExit), OnCollision>)
    h |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::onControllerHit), void (Component::*)(const ControllerHit&)>)
    h |= kHookControllerHit;
  return h;
}

// Whether components of `type` (`sample` is one of them) are of kind T.
template <class T>
bool typeIsKind(const TypeInfo& type, const Component& sample) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    const std::uint32_t kind = kindOf<T>();
    if (kind < type.kinds.size() && type.kinds[kind] >= 0) return type.kinds[kind] != 0;
    return kinds::learn(type, kind, sample);
  }
}

template <class T>
bool Component::is() const {
  static_assert(std::is_base_of_v<Component, T>);
  if (!type_) return dynamic_cast<const T*>(this) != nullptr;
  return typeIsKind<T>(*type_, *this);
}

template <class T>
const TypeInfo& TypeRegistry::add() {
  static_assert(std::is_base_of_v<Component, T>);
  if (const TypeInfo* existing = find(std::type_index(typeid(T)))) return *existing;
  TypeInfo& info = insert(std::string(T::kTypeName), std::type_index(typeid(T)));
  info.hooks = detectHooks<T>();
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  Reflector r(info);
  T::reflect(r);
  return info;
}

}  // namespace hf
