// hornfield: the game's entry point. Everything it does is in the app library.
#include "app/app.h"

int main(int argc, char** argv) { return hf::runApp(argc, argv); }
