// The SCREEN SHOT button: the full 768x432 game picture saved as a numbered PNG file
// under "ScreenShots".
#pragma once

#include <cstdint>

extern uint8_t gScreenShotsOff;     // set while a binding screen is shown

// Saves gGameScreen when SCREEN SHOT went down in this frame. Leaves gShotScreen selected.
void TakeScreenShot();
