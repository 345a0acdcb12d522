// The end of every frame: the game picture shown letterboxed, the window and the store
// given their turn, and the 17 ms frame period held.
#pragma once

#include <cstdint>

constexpr int GAME_SCREEN_WIDTH = 768;
constexpr int GAME_SCREEN_HEIGHT = 432;

extern int32_t gGameScreen;          // every frame is drawn into this 768x432 image
extern int32_t gShotScreen;          // screenshots are copied through this one
extern uint8_t gFramePending;        // gGameScreen is selected and cleared, so this call shows it
extern int32_t gLastFrameMillis;     // when the previous frame's wait ended
extern int32_t gFpsFrameCount;
extern int32_t gFpsTime;
extern int32_t gFps;

struct LetterboxRect {
    int left, top, right, bottom;
};
// Where the 768x432 picture lands in the back buffer of a screen size, keeping its shape.
LetterboxRect GetLetterboxRect(int screenSize);

// False when the window was closed or a soft restart is pending.
bool FinishFrame();
void PresentGameScreenScaled();
void DrawImageQuadF(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, int image);
