namespace hf { int runApp(int, char**) { return 0; } }
