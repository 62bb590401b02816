// The command line and the run of the game (window or headless).
#pragma once

namespace hf {
int runApp(int argc, char** argv);
}
