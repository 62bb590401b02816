// Kinds of component: a component type together with the types derived from it. Whether a component is
// of a kind is worked out once per concrete type (one cast) and kept, so finding a component of a kind
// on an object costs no casts; and an engine keeps a list of the components of each kind its systems
// ask for, as components wake, are enabled, disabled and destroyed, so no system walks the scene.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace hf {

class Component;
class Engine;
struct TypeInfo;

namespace kinds {
using Test = bool (*)(const Component&);
std::uint32_t add(Test test);                        // a new kind, with its test (a cast)
bool learn(const TypeInfo& type, std::uint32_t kind, const Component& sample);  // cast once, keep the answer
}  // namespace kinds

// The kind of T (T and every type derived from it).
template <class T>
std::uint32_t kindOf() {
  static const std::uint32_t id = kinds::add([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  return id;
}

// The members of one kind in an engine. A member that leaves during a walk leaves a hole the walk
// skips; one that joins is appended and the walk reaches it. Holes close before the next walk.
class KindList {
 public:
  // Members in the order they joined.
  template <class T, class Fn>
  void forEach(Fn&& fn) {
    if (walking_ == 0) compact();
    ++walking_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // Members lie all over the heap: asking for one a few places ahead hides most of the wait for it.
      if (i + kAhead < items_.size()) __builtin_prefetch(items_[i + kAhead]);
      if (Component* c = items_[i]) fn(*static_cast<T*>(c));
    }
    --walking_;
  }
  // Members in scene order: objects depth first as the scene lists them (the scene's, then those
  // kept across scenes), an object's components in their order. Sorted again only after members
  // joined or left, or objects moved in the scene.
  const std::vector<Component*>& inSceneOrder();
  std::size_t size() const { return count_; }
  // Members and the holes left by those gone, not yet closed (tests read it).
  std::size_t slotsHeld() const { return items_.size(); }

 private:
  friend class ComponentKinds;
  static constexpr std::size_t kAhead = 6;
  bool add(Component& c);  // false when it is a member already
  void remove(Component& c);
  void compact();

  std::vector<Component*> items_;
  std::vector<Component*> sorted_;
  const std::uint64_t* sceneMoves_ = nullptr;  // the engine's count of moves in the scene
  std::uint64_t changes_ = 0;
  std::uint64_t sortedAt_ = ~0ull, sortedMoves_ = ~0ull;
  std::size_t count_ = 0;
  int walking_ = 0;
  bool holes_ = false;
  bool awake_ = false;  // members from awake to destruction, else from onEnable to onDisable
};

class ComponentKinds {
 public:
  explicit ComponentKinds(Engine& engine);
  ~ComponentKinds();
  ComponentKinds(const ComponentKinds&) = delete;
  ComponentKinds& operator=(const ComponentKinds&) = delete;

  // Components of kind T between onEnable and onDisable (on active objects, enabled).
  template <class T>
  KindList& enabled() {
    return list(kindOf<T>(), false);
  }
  // Components of kind T from awake until destroyed, on active objects or not.
  template <class T>
  KindList& awake() {
    return list(kindOf<T>(), true);
  }

  // Engine side: the lifecycle moments that move components in and out of the lists.
  void woke(Component& c);
  void enabled(Component& c);
  void disabled(Component& c);
  void retired(Component& c);  // out of every list
  // Objects changed places in the scene (reparented, kept across scenes): sorted lists sort again.
  void sceneMoved() { ++sceneMoves_; }

 private:
  KindList& list(std::uint32_t kind, bool awake);
  static void join(const std::vector<KindList*>& lists, const std::vector<std::uint32_t>& kinds, Component& c);

  Engine& engine_;
  // By kind, null until asked for; the lists asked for, with their kinds, for the joins.
  std::vector<std::unique_ptr<KindList>> enabledByKind_, awakeByKind_;
  std::vector<KindList*> enabledLists_, awakeLists_;
  std::vector<std::uint32_t> enabledKinds_, awakeKinds_;
  std::uint64_t sceneMoves_ = 0;
};

}  // namespace hf
