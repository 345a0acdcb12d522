// Sine and cosine of the game's 1024-step angle (0 = +x, 256 = +y, down on the screen).
// All game geometry reads these tables instead of the maths library, so every routine
// sees exactly the same values, including the eight entries patched for 2:1 slopes.
#pragma once

constexpr int TRIG_TABLE_SIZE = 1024;

// The angle step of one table entry: 2 pi / 1024 with the game's own pi, 3.1415926535898.
constexpr double TRIG_ANGLE_STEP = 3.1415926535898 * 2 / 1024;

extern double gSinTable[TRIG_TABLE_SIZE];
extern double gCosTable[TRIG_TABLE_SIZE];

// Fills both tables; the same values every time it runs.
void BuildTrigTables();
