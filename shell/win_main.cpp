// Placeholder entry until the shell's start-up lands.
int WinMain() { return 0; }
