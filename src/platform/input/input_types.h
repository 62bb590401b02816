// Registers the input module's component types (the on-screen kit) for scene files.
#pragma once

namespace hf {
void registerInputTypes();
}
