// The factory of the Bullet-backed physics system.
#include "backends/bullet/bullet_physics.h"

#include "backends/bullet/bullet_backend.h"

namespace hf {

std::unique_ptr<PhysicsSystem> makeBulletPhysics(Engine& engine) {
  return std::make_unique<PhysicsSystem>(engine, std::make_unique<BulletBackend>());
}

}  // namespace hf
