// Turns the touching pairs of each physics step into enter, stay and exit calls on the components of
// both colliders' objects (and of their bodies' objects). Each pair is kept once per step, calls are
// made after the step, and a collider that leaves the world takes its pairs with it: no exit is sent
// for a disabled or destroyed collider. Calls go only to components whose type overrides a trigger
// hook (trigger pairs) or a collision hook (solid pairs); a pair that no such component on any of its
// objects hears is not read back or kept at all, so a component that starts hearing a pair already
// touching hears it enter.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_types.h"

namespace hf {

class Collider;
class Component;
class SceneObject;

class ContactTracker final : public ContactFilter {
 public:
  // `hooksVersion` is the engine's count of changes to its objects' contact hooks.
  explicit ContactTracker(const std::uint64_t* hooksVersion) : hooksVersion_(hooksVersion) {}
  // What the side of a collider hears (the backend reads back only pairs some side hears).
  Side side(BodyOwner* owner, int child) const override;
  std::uint64_t version() const override { return *hooksVersion_; }
  // Builds this step's list from the backend's raw pairs.
  void collect(const std::vector<RawContactPair>& pairs, const std::vector<RawContactPoint>& points);
  // Sends enter/stay for this step's pairs and exit for last step's pairs that are gone.
  void dispatch();
  // The collider left the world: its pairs end without an exit.
  void forget(const Collider& c);
  void clear();
  // The pairs kept from the last step (while one is being sent, that step's).
  std::size_t pairCount() const { return dispatching_ ? current_.size() : previous_.size(); }
  // Whether these two colliders touched at the last step (or touch in the step being sent).
  bool touching(const Collider& a, const Collider& b) const;

 private:
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t key = 0;
    bool trigger = false;
    bool dead = false;
    // This step's points: a run of the backend's list, and any more from other manifolds (copied).
    const RawContactPoint* first = nullptr;
    int count = 0;
    bool swapped = false;                // the run is seen from b
    std::vector<RawContactPoint> extra;  // relative to a (normal from b toward a)
  };
  static std::uint64_t keyOf(const Collider& a, const Collider& b);
  void addPoints(Pair& p, bool swapped, const RawContactPoint* pts, int n);
  // Whether a component on either collider's object, or on its body's object, has the hook for it.
  static bool heard(const Collider& a, const Collider& b, bool trigger);
  enum class Phase { Enter, Stay, Exit };
  void send(Pair& p, Phase phase);
  void sendSide(Pair& p, Collider& self, Collider& other, bool selfIsA, Phase phase);

  std::vector<Pair> current_, previous_;
  std::unordered_map<std::uint64_t, int> currentIndex_, previousIndex_;
  std::vector<Pair> spare_;  // recycled pairs keep their point storage
  std::vector<Ref<Component>> listeners_;  // scratch of one call: dispatch never runs inside itself
  Collision collision_;
  bool dispatching_ = false;
  const std::uint64_t* hooksVersion_;
};

}  // namespace hf
