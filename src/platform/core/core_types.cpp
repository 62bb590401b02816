/*
 * Adds SpawnPool, the core's own component type, to the global registry.
 */
#include "platform/core/core_types.h"

#include "platform/core/object_pool.h"

namespace hf {
void registerCoreTypes() { TypeRegistry::global().add<SpawnPool>(); }
}  // namespace hf
