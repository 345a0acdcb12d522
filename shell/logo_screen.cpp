/*
 * Shows the logo under a black cover. The cover's alpha falls from 255 over the first 32 frames,
 * holds at 0 until frame 128, then rises until the screen is black. A skip press jumps straight to
 * the fade-out. The logo is released on every way out, and gFadeLevel is 255 on return.
 */
#include "shell/logo_screen.h"

#include <algorithm>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/input.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

namespace {

constexpr int FADE_IN_END = 32;
constexpr int HOLD_END = 128;

bool SkipPressed()
{
    return GetKeyFrames(SCAN_ESCAPE) == 1 || GetButtonFrames(gPadShot) == 1 ||
           GetButtonFrames(gPadWarp) == 1 || GetKeyFrames(SCAN_RETURN) == 1;
}

}  // namespace

bool RunLogoScreen()
{
    gStageFrame = 0;
    gFadeLevel = 0;
    const int logo = LoadImageFile("data/demo/logo.png", 0);
    bool keepRunning = true;
    for (;;) {
        int t = gStageFrame;
        UpdateInput(0, 1);
        // Presses count only before frame 128, so pressing during the fade-out changes nothing.
        if (t < HOLD_END && SkipPressed()) {
            t = HOLD_END;
            gStageFrame = HOLD_END;
        }
        int cover = 0;
        if (t < FADE_IN_END) {
            // t = 0 gives 255, t = 16 gives 128, and from 32 on the logo shows plainly.
            cover = std::min((FADE_IN_END - t) * 8, 255);
        } else if (t > HOLD_END) {
            // t = 129 gives 8 and t = 159 gives 248. At t = 160 the value 256 ends the loop before
            // another frame is drawn.
            cover = t * 8 - 1024;
            if (cover >= 255) {
                break;
            }
        }
        DrawImageRotated(GAME_SCREEN_WIDTH / 2, GAME_SCREEN_HEIGHT / 2, 1.0, 0.0, logo, 1);
        SetBlendMode(KIT_BLEND_ALPHA, cover);
        DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
        SetBlendMode(KIT_BLEND_NONE, 0);
        PlayRequestedSoundEffects();
        if (!FinishFrame()) {
            keepRunning = false;
            break;
        }
        gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    }
    ReleaseImage(logo);
    gFadeLevel = 255;
    return keepRunning;
}
