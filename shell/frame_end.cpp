#include "shell/frame_end.h"

#include <climits>
#include <cstdlib>

#include "kit/kit.h"
#include "core/run_state.h"
#include "shell/screenshots.h"
#include "store/steam_api.h"

int32_t gGameScreen = 0;
int32_t gShotScreen = 0;
uint8_t gFramePending = 0;
int32_t gLastFrameMillis = 0;
int32_t gFpsFrameCount = 0;
int32_t gFpsTime = 0;
int32_t gFps = 0;

namespace {

// The millisecond counter is 31 bits wide; differences are taken on it so its wrap
// never stalls the wait.
int ElapsedMillis(int32_t now, int32_t since)
{
    return static_cast<int>((static_cast<uint32_t>(now) - static_cast<uint32_t>(since)) & 0x7FFFFFFFu);
}

// The wait sleeps to just before the deadline and spins the last fraction of a
// millisecond, so the period is exact on the millisecond counter while the processor
// rests for nearly all of it.
void WaitForFramePeriod()
{
    KitSleepUntilMillis(static_cast<int>((static_cast<uint32_t>(gLastFrameMillis) + gFrameMillis) & 0x7FFFFFFFu));
    while (ElapsedMillis(GetMillis(), gLastFrameMillis) < gFrameMillis) {
    }
    gLastFrameMillis = GetMillis();
}

}  // namespace

LetterboxRect GetLetterboxRect(int screenSize)
{
    switch (screenSize) {
    case 0:
        return {0, 60, 640, 420};
    case 1:
        return {0, 96, 1024, 672};
    case 2:
        return {0, 40, 1280, 760};
    default:
        return {0, 0, 1280, 720};
    }
}

void PresentGameScreenScaled()
{
    const LetterboxRect r = GetLetterboxRect(gScreenSize);
    DrawImageStretched(r.left, r.top, r.right, r.bottom, gGameScreen, 1);
}

void DrawImageQuadF(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, int image)
{
    // A corner that is not a number or lies beyond int cannot be converted: the quad is
    // not drawn rather than drawn from an undefined conversion.
    for (const double v : {x1, y1, x2, y2, x3, y3, x4, y4}) {
        if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return;
    }
    DrawImageQuad(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2), static_cast<int>(x3), static_cast<int>(y3),
                  static_cast<int>(x4), static_cast<int>(y4), image, 1);
}

bool FinishFrame()
{
    if (gFastForwardPhase != 0) {
        return true;
    }
    if (gSoftRestart == 1) {
        return false;
    }
    if (gFramePending == 1) {
        TakeScreenShot();
        SelectDrawTarget(KIT_BACK_BUFFER);
        SetSampleFilter(KIT_FILTER_BILINEAR);
        PresentGameScreenScaled();
        SetSampleFilter(KIT_FILTER_NEAREST);
        gFramePending = 0;
    }

    gFpsFrameCount += 1;
    const int32_t now = GetMillis();
    if (std::abs(static_cast<int64_t>(now) - gFpsTime) > 1000) {
        gFpsTime = now;
        gFps = gFpsFrameCount;
        gFpsFrameCount = 0;
    }

    bool keepRunning = true;
    if (PumpMessages() == -1) {
        keepRunning = false;   // the frame is still shown and paced once more
    }
    SteamAPI_RunCallbacks();
    PresentFrame();

    SelectDrawTarget(KIT_BACK_BUFFER);
    gFramePending = 0;
    ClearTarget();

    WaitForFramePeriod();

    SelectDrawTarget(gGameScreen);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
    gFramePending = 1;
    return keepRunning;
}
