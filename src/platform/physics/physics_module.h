// Registers every physics component type, so scene files can name them.
#pragma once

namespace hf {
void registerPhysicsTypes();
}
