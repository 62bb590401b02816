// The physics system on Bullet, for the app and tests: no Bullet header is needed to make one.
#pragma once
#include <memory>

#include "platform/physics/physics_system.h"

namespace hf {

class Engine;

std::unique_ptr<PhysicsSystem> makeBulletPhysics(Engine& engine);

}  // namespace hf
