// Registers the component types the engine core itself provides (object pools).
#pragma once

namespace hf {
void registerCoreTypes();
}
