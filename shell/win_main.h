// The program: start-up, the run loops, the soft restart and shut-down.
#pragma once

// 0 after a normal shut-down (and when the store client cannot start), -1 when the kit
// cannot start.
int WinMain();
// The one-time global set-up, run at start-up and at every soft restart.
void InitGlobals();
