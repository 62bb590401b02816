// Triangle meshes of the built-in primitive shapes, for mesh colliders named in scene files. Sizes
// follow the level editors the content comes from: box 1 x 1 x 1, sphere 1 across, capsule and
// cylinder 1 across and 2 tall, cone 1 across and 1 tall, plane 10 x 10 on XZ. All centred on the
// origin except the plane, which lies at y = 0.
#pragma once
#include <memory>
#include <string_view>

#include "platform/physics/physics_backend.h"

namespace hf {

// Null for an unknown name. The same mesh is shared by every caller.
std::shared_ptr<const TriangleMesh> primitiveMesh(std::string_view name);

}  // namespace hf
