// One call that sets every group of the game's and the engine's statics back to its first values.
#pragma once

namespace hf::test {
void resetAllStatics();
}
