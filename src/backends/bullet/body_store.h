// Internal to the Bullet backend: its rigid bodies side by side in blocks, one place per slot of the
// backend, so that Bullet's walks over every body each step read memory in order and not all over
// the heap. It only makes and ends bodies; the backend adds them to the world and takes them out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace hf {

class BodyStore {
 public:
  BodyStore() = default;
  BodyStore(const BodyStore&) = delete;
  BodyStore& operator=(const BodyStore&) = delete;
  ~BodyStore();

  // The body of `slot`, made in its place (the slot must hold none).
  btRigidBody* make(std::uint32_t slot, const btRigidBody::btRigidBodyConstructionInfo& info);
  // Ends the body of `slot`; its place waits for the slot's next body.
  void end(std::uint32_t slot);

 private:
  static constexpr std::size_t kPerBlock = 256;
  struct alignas(btRigidBody) Place {
    unsigned char bytes[sizeof(btRigidBody)];
  };
  btRigidBody* at(std::uint32_t slot) const;
  std::vector<std::unique_ptr<Place[]>> blocks_;
  std::vector<bool> held_;  // by slot: a body lives in its place
};

}  // namespace hf
