#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hf {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  takePlace();
  engine_.objectIndex().add(*this);
}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole: each child's whole tree in
  // file order, the deepest objects first. The tree is taken apart here, with a list instead of
  // nested destructors, and each parent's list of child transforms is emptied before its children
  // go, so a deep tree cannot run out of stack and a wide one goes in time linear in its size.
  std::vector<std::unique_ptr<SceneObject>> doomed;  // freed from the back
  const auto takeChildren = [&doomed](SceneObject& o) {
    o.transform_.children_.clear();
    for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it) doomed.push_back(std::move(*it));
    o.children_.clear();
  };
  takeChildren(*this);
  while (!doomed.empty()) {
    SceneObject& last = *doomed.back();
    if (last.children_.empty()) {
      doomed.pop_back();
    } else {
      takeChildren(last);
    }
  }
  while (!components_.empty()) {
    components_.pop_back();
    componentTypes_.pop_back();
  }
  if (transform_.parent_) {
    auto& siblings = transform_.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
  }
  engine_.objectIndex().remove(*this);
}

void SceneObject::setName(std::string n) { engine_.objectIndex().rename(*this, std::move(n)); }
void SceneObject::setTag(std::string t) { engine_.objectIndex().retag(*this, std::move(t)); }

void SceneObject::takePlace() { place_ = engine_.nextScenePlace(); }

std::unique_ptr<SceneObject> SceneObject::takeOut(std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject& o) {
  // A list holds its objects in the order of their places: found by halves, not one by one.
  auto it = std::lower_bound(list.begin(), list.end(), o.place_,
                             [](const std::unique_ptr<SceneObject>& e, std::uint64_t place) { return e->place_ < place; });
  if (it == list.end() || it->get() != &o) it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.get() == &o; });
  if (it == list.end()) return nullptr;
  auto out = std::move(*it);
  list.erase(it);
  return out;
}

bool inSceneOrder(const SceneObject& a, const SceneObject& b) {
  auto depth = [](const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
  };
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  int dx = depth(x), dy = depth(y);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return depth(&a) < depth(&b);  // an ancestor comes before what is under it
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  if (!x->parent() && x->persistent_ != y->persistent_) return !x->persistent_;  // the scene's own first
  return x->place_ < y->place_;
}

SceneObject* SceneObject::parent() const {
  return transform_.parent_ ? &transform_.parent_->object() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->parent();
      if (!at) return nullptr;
      continue;
    }
    const SceneObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->destroyQueued_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
  SceneObject* old = parent();
  if (old == newParent) return;
  if (newParent && newParent->transform_.isChildOf(transform_)) {
    engine_.log().warning("\"" + name_ + "\" cannot become a child of its own child \"" + newParent->name_ + "\"");
    return;
  }
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();

  // Take this object out of whichever list owns it.
  std::unique_ptr<SceneObject> self;
  if (old) {
    self = takeOut(old->children_, *this);
    auto& sib = old->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  } else {
    self = takeOut(engine_.scenes().roots(), *this);
    if (!self) self = takeOut(engine_.scenes().persistentRoots(), *this);
    rooted_ = false;
  }
  if (!self) return;  // not owned by anything yet (being built): nothing to move
  engine_.kinds().sceneMoved();

  if (newParent) {
    newParent->adoptChild(std::move(self));
  } else {
    transform_.parent_ = nullptr;
    (persistent_ ? engine_.scenes().persistentRoots() : engine_.scenes().roots()).push_back(std::move(self));
    rooted_ = true;
    takePlace();
    engine_.layoutChanged();
    transform_.dirty_ = false;
    transform_.markDirty();
  }
  if (worldPositionStays) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1.f);
    transform_.setLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
  }
  if (live_) refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

void SceneObject::keepAcrossScenes() {
  if (parent()) setParent(nullptr, true);  // only whole trees from the top survive
  if (persistent_) return;
  if (auto self = takeOut(engine_.scenes().roots(), *this)) {
    engine_.scenes().persistentRoots().push_back(std::move(self));
    takePlace();
    engine_.kinds().sceneMoved();
  }
  markPersistent(true);
}

void SceneObject::markPersistent(bool on) {
  std::vector<SceneObject*> todo{this};  // a list, not recursion: deep trees must not run out of stack
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    o->persistent_ = on;
    for (auto& c : o->children_) todo.push_back(c.get());
  }
}

SceneObject& SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
  SceneObject& c = *child;
  c.rooted_ = false;
  c.takePlace();
  engine_.layoutChanged();
  c.transform_.parent_ = &transform_;
  transform_.children_.push_back(&c.transform_);
  c.markPersistent(persistent_);
  children_.push_back(std::move(child));
  c.transform_.dirty_ = false;  // force the mark down the tree: world values moved with the parent
  c.transform_.markDirty();
  return c;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!live_) return;
  const SceneObject* p = parent();
  refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
  if (!refreshSelf(parentActive)) return;
  // Then the children, each whole tree before the next, as recursion would go, but with a list of
  // the objects whose children are under way, so that a deep tree cannot run out of stack.
  std::vector<std::pair<SceneObject*, std::size_t>> open{{this, 0}};  // and the next child
  while (!open.empty()) {
    auto& [o, next] = open.back();
    if (next >= o->children_.size()) {
      open.pop_back();
      continue;
    }
    SceneObject& child = *o->children_[next++];
    child.live_ = o->live_;
    if (child.refreshSelf(o->activeInHierarchy_)) open.push_back({&child, 0});
  }
}

bool SceneObject::refreshSelf(bool parentActive) {
  const bool now = live_ && activeSelf_ && parentActive && !destroyQueued_;
  if (now == activeInHierarchy_) return false;
  activeInHierarchy_ = now;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (activeInHierarchy_ != now) break;  // a hook flipped this object back: its own call did the rest
    if (now) {
      engine_.wakeComponent(c);
    } else {
      engine_.componentDisabled(c);
      engine_.routines().stopAll(&c);
    }
  }
  return activeInHierarchy_ == now;
}

namespace {
constexpr std::uint32_t kContactHooks = kHookTrigger | kHookCollision | kHookControllerHit;
}

void SceneObject::attachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->bindTo(*this, type);
  engine_.layoutChanged();
  if ((type.hooks & kContactHooks & ~contactHooks_) != 0) engine_.contactHooksChanged();
  contactHooks_ |= type.hooks & kContactHooks;
  Component& ref = *c;
  components_.push_back(std::move(c));
  componentTypes_.push_back(&type);
  if (activeInHierarchy_) engine_.wakeComponent(ref);
}

std::unique_ptr<Component> SceneObject::detachComponent(const Component& c) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i].get() != &c) continue;
    auto out = std::move(components_[i]);
    components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
    componentTypes_.erase(componentTypes_.begin() + static_cast<std::ptrdiff_t>(i));
    componentsChanged();
    engine_.layoutChanged();
    return out;
  }
  return nullptr;
}

void SceneObject::componentsChanged() {
  std::uint32_t hooks = 0;
  for (const auto& c : components_) hooks |= c->hooks() & kContactHooks;
  if (hooks != contactHooks_) engine_.contactHooksChanged();
  contactHooks_ = hooks;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  attachComponent(std::move(c), type);
  return raw;
}

int SceneObject::sendMessage(std::string_view method, const Value& arg) {
  if (!activeInHierarchy_) return 0;
  int called = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyQueued_) continue;
    if (const MethodInfo* m = c.typeInfo().method(method)) {
      m->call(c, arg);
      ++called;
    }
  }
  return called;
}

}  // namespace hf
