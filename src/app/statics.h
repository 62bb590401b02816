// Every group of statics in the game has a reset; this calls them all (tests, and a fresh start).
#pragma once

namespace hf {
void resetGameStatics();
}
