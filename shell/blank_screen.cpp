/*
 * Runs frames that only read input and play requested sounds, until FinishFrame answers false.
 */
#include "shell/blank_screen.h"

#include "shell/frame_end.h"
#include "core/input.h"
#include "core/sound_effects.h"

bool RunBlankScreen()
{
    for (;;) {
        UpdateInput(0, 1);
        PlayRequestedSoundEffects();
        if (!FinishFrame()) {
            return false;
        }
    }
}
