// A scene object: name, tag, active flag, transform, components and children.
// Objects are created by scene files, templates or code through the Engine, never with `new`.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace hf {

class Engine;
class SceneObject;

// Hears that an object's place in the world changed: its own transform, or one above it.
class MoveWatcher {
 public:
  virtual void moved(SceneObject& o) = 0;

 protected:
  ~MoveWatcher() = default;
};

class SceneObject : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating calls awake/onEnable on components that become active; deactivating calls onDisable
  // and ends every routine of the object and its children.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  SceneObject* parent() const;
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  SceneObject* findChild(std::string_view pathOrName) const;
  void setParent(SceneObject* newParent, bool worldPositionStays = true);
  std::string path() const;  // names from the root, separated by '/'

  // Survives scene loads (kept at the top of the engine's persistent objects).
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return persistent_; }
  bool destroyQueued() const { return destroyQueued_; }
  // Orders it among its siblings (or the tops): later in their list, higher.
  std::uint64_t siblingPlace() const { return place_; }
  // A walk's mark (a number from Engine::nextStamp): true when the object did not bear it yet.
  bool markOnce(std::uint64_t stamp) const {
    if (mark_ == stamp) return false;
    mark_ = stamp;
    return true;
  }

  template <class T, class... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Engine side: takes a component off the object (it is freed by the caller); null when not here.
  std::unique_ptr<Component> detachComponent(const Component& c);

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Calls fn with each component not queued for destruction, in order, without making a list (for
  // what runs every frame). fn must not add or remove components.
  template <class Fn>
  void forEachComponent(Fn&& fn) const {
    for (const auto& c : components_)
      if (!c->destroyQueued_) fn(*c);
  }
  // This object first, then its children depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Calls the method of that name on every component that has one (inactive objects get nothing).
  // Returns how many were called.
  int sendMessage(std::string_view method, const Value& arg = {});

  // Engine side: whether it stands at the top of the scene's objects (or of those kept across scenes).
  void markRooted(bool on) { rooted_ = on; }
  // Engine side: takes `o` out of `list` (a list of siblings or of tops); null when it is not there.
  static std::unique_ptr<SceneObject> takeOut(std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject& o);

  // Engine side (scene building, instantiation, reparenting): takes `child`, which belongs to no list,
  // as the last child of this object; the child (and its tree) survives scene loads if this object
  // does. Nothing is called on its components: the engine brings it to life when it joins the scene.
  SceneObject& adoptChild(std::unique_ptr<SceneObject> child);

  // The contact hooks (kHookTrigger, kHookCollision, kHookControllerHit) of its components together.
  std::uint32_t contactHooks() const { return contactHooks_; }
  // Engine side: one watcher hears every change of this object's place (null: none); physics uses it
  // to leave resting bodies alone until they are moved.
  void watchMoves(MoveWatcher* w) { moveWatcher_ = w; }

 private:
  friend class Engine;
  friend class ObjectIndex;
  friend class Transform;
  friend bool inSceneOrder(const SceneObject& a, const SceneObject& b);
  void attachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
  void componentsChanged();  // after components leave: the contact hooks again
  void takePlace();          // joins the end of a list of siblings (or of roots): its place in the scene
  void refreshActive(bool parentActive);
  // This object's own part of refreshActive; true when its children are to follow.
  bool refreshSelf(bool parentActive);
  void markPersistent(bool on);  // this object and its tree
  template <class T, class Fn>
  bool walk(bool includeInactive, Fn& fn) const;  // fn returns false to stop

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_{*this};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the engine brings the object to life
  bool persistent_ = false;
  bool destroyQueued_ = false;
  bool live_ = false;  // has entered a scene (loaded, instantiated) and takes part in lifecycle calls
  bool rooted_ = false;  // at the top of the scene's objects or of those kept across scenes
  std::uint32_t contactHooks_ = 0;
  MoveWatcher* moveWatcher_ = nullptr;
  std::uint64_t place_ = 0;  // orders siblings: later in the list, higher
  mutable std::uint64_t mark_ = 0;  // see markOnce
  std::size_t nameSlot_ = 0, tagSlot_ = 0;  // in the engine's index by name and by tag
  std::vector<std::unique_ptr<Component>> components_;
  // The type of each component, side by side with them: looking for a kind reads only this list.
  std::vector<const TypeInfo*> componentTypes_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

// Whether `a` comes before `b` in the scene: depth first, in the order the scene lists its objects
// (the scene's own first, then those kept across scenes). Both must be in the scene.
bool inSceneOrder(const SceneObject& a, const SceneObject& b);

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
  static const TypeInfo& info = TypeRegistry::global().add<T>();
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  attachComponent(std::move(c), info);
  return raw;
}

template <class T>
T* SceneObject::getComponent() const {
  for (std::size_t i = 0; i < componentTypes_.size(); ++i)
    if (typeIsKind<T>(*componentTypes_[i], *components_[i]) && !components_[i]->destroyQueued_)
      return static_cast<T*>(components_[i].get());
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (std::size_t i = 0; i < componentTypes_.size(); ++i)
    if (typeIsKind<T>(*componentTypes_[i], *components_[i]) && !components_[i]->destroyQueued_)
      out.push_back(static_cast<T*>(components_[i].get()));
  return out;
}

template <class T, class Fn>
bool SceneObject::walk(bool includeInactive, Fn& fn) const {
  std::vector<const SceneObject*> todo{this};  // depth first in order, without recursion
  while (!todo.empty()) {
    const SceneObject* o = todo.back();
    todo.pop_back();
    if (!includeInactive && o->live_ && !o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->componentTypes_.size(); ++i)
      if (typeIsKind<T>(*o->componentTypes_[i], *o->components_[i]) && !o->components_[i]->destroyQueued_)
        if (!fn(static_cast<T*>(o->components_[i].get()))) return false;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(it->get());
  }
  return true;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  auto take = [&](T* t) {
    found = t;
    return false;
  };
  walk<T>(includeInactive, take);
  return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto collect = [&](T* t) {
    out.push_back(t);
    return true;
  };
  walk<T>(includeInactive, collect);
  return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace hf
