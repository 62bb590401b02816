/*
 * Constructs and destroys rigid bodies by hand in raw blocks that stay put until the store goes,
 * so a body's address holds until its end().
 */
#include "backends/bullet/body_store.h"

#include <new>

namespace hf {

BodyStore::~BodyStore() {
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) at(static_cast<std::uint32_t>(i))->~btRigidBody();
}

// Slot 300 lies in block 300 / 256 = 1, at place 300 % 256 = 44.
btRigidBody* BodyStore::at(std::uint32_t slot) const {
  return reinterpret_cast<btRigidBody*>(blocks_[slot / kPerBlock][slot % kPerBlock].bytes);
}

btRigidBody* BodyStore::make(std::uint32_t slot, const btRigidBody::btRigidBodyConstructionInfo& info) {
  while (blocks_.size() * kPerBlock <= slot) blocks_.push_back(std::make_unique<Place[]>(kPerBlock));
  if (held_.size() <= slot) held_.resize(slot + 1, false);
  if (held_[slot]) end(slot);
  held_[slot] = true;
  return ::new (static_cast<void*>(at(slot))) btRigidBody(info);
}

void BodyStore::end(std::uint32_t slot) {
  if (slot >= held_.size() || !held_[slot]) return;
  held_[slot] = false;
  at(slot)->~btRigidBody();
}

}  // namespace hf
