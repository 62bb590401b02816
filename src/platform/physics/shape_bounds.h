// Internal to physics: the world-space box around a shape placed on an owner's pose, worked out from
// the shape's description alone (so bounds need no physics world).
#pragma once
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_types.h"

namespace hf {

Bounds shapeWorldBounds(const ShapeDesc& shape, const Vec3& ownerPosition, const Quat& ownerRotation);

}  // namespace hf
