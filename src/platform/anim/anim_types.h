// Registers the animation components for scene files.
#pragma once

namespace hf {
void registerAnimTypes();
}
