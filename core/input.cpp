#include "core/input.h"

#include <algorithm>
#include <cstddef>

#include "kit/kit.h"
#include "core/replay_log.h"
#include "core/replay_playback.h"
#include "core/run_state.h"

uint32_t gKeyFrames[KEY_COUNT] = {};
uint32_t gButtonFrames[BUTTON_COUNT] = {};

namespace {

uint32_t Held(uint32_t frames)
{
    return frames < HOLD_FRAMES_MAX ? frames + 1 : HOLD_FRAMES_MAX;
}

// Bindings come from option files nobody checks, so every index is tested before use.
bool IsButtonIndex(int32_t index)
{
    return index >= 0 && index < BUTTON_COUNT;
}

bool IsScanCode(int32_t code)
{
    return code >= 0 && code < KEY_COUNT;
}

uint32_t ButtonFrames(int32_t index)
{
    return IsButtonIndex(index) ? gButtonFrames[index] : 0;
}

void MergeKeyIntoButton(int32_t buttonIndex, int32_t scanCode)
{
    if (IsButtonIndex(buttonIndex) && IsScanCode(scanCode)) {
        gButtonFrames[buttonIndex] = std::max(gButtonFrames[buttonIndex], gKeyFrames[scanCode]);
    }
}

struct ReplayBit {
    int32_t bit;
    const int32_t* buttonIndex;
};

const ReplayBit kReplayBits[] = {
    {INPUT_UP, &gPadUp},     {INPUT_RIGHT, &gPadRight}, {INPUT_DOWN, &gPadDown},
    {INPUT_LEFT, &gPadLeft}, {INPUT_SHOT, &gPadShot},   {INPUT_WARP, &gPadWarp},
};

bool InStageFrameLoop(uint8_t replayActive)
{
    return replayActive == 1 && static_cast<int16_t>(gStage) >= 1 && gPaused == 0;
}

void PlayBackReplayInput()
{
    int32_t input = 0;
    if (!IsReplayLogExhausted()) {
        input = gReplayLog[static_cast<size_t>(gReplayPos)] & 0xFF;
        gReplayPos += 1;
    }
    for (const ReplayBit& b : kReplayBits) {
        if (!IsButtonIndex(*b.buttonIndex)) {
            continue;
        }
        uint32_t& frames = gButtonFrames[*b.buttonIndex];
        frames = (input & b.bit) != 0 ? Held(frames) : 0;
    }
}

// A hat points one way at these angles (hundredths of a degree clockwise from up).
bool HatPoints(int hat, int direction)
{
    switch (direction) {
    case 0:
        return hat == 13500 || hat == 18000 || hat == 22500;
    case 1:
        return hat == 22500 || hat == 27000 || hat == 31500;
    case 2:
        return hat == 4500 || hat == 9000 || hat == 13500;
    case 3:
        return hat == 31500 || hat == 0 || hat == 4500;
    default:
        return false;
    }
}

}  // namespace

void RecordReplayInput()
{
    int32_t input = 0;
    for (const ReplayBit& b : kReplayBits) {
        if (ButtonFrames(*b.buttonIndex) > 0) {
            input |= b.bit;
        }
    }
    // After RESUME the ship holds its fire until SHOT is let go; playback never pauses,
    // so the held SHOT is written as released to keep the replay in step.
    if (gShotHeldAfterPause != 0) {
        input &= ~INPUT_SHOT;
    }
    gReplayLog.push_back(input);
    gReplayPos += 1;
}

void UpdateInput(uint8_t replayActive, uint8_t useKeyBindings)
{
    if (InStageFrameLoop(replayActive) && IsReplayPlayback()) {
        PlayBackReplayInput();
        return;
    }

    uint32_t before[BUTTON_COUNT];
    std::copy(std::begin(gButtonFrames), std::end(gButtonFrames), before);

    unsigned char keys[KEY_COUNT] = {};
    ReadAllKeys(keys);
    for (int i = 0; i < KEY_COUNT; ++i) {
        gKeyFrames[i] = keys[i] != 0 ? Held(gKeyFrames[i]) : 0;
    }

    KitPadRaw raw{};
    if (ReadPadRaw(KIT_PAD_1, &raw) != 0) {
        std::fill(std::begin(raw.pov), std::end(raw.pov), -1);
    }
    KitPadXInput pad{};
    if (ReadPadXInput(KIT_PAD_1, &pad) != 0) {
        pad.dpadDown = pad.dpadLeft = pad.dpadRight = pad.dpadUp = 0;
    }
    const int bits = ReadPadBits(KIT_PAD_1);

    int hat = -1;
    for (int pov : raw.pov) {
        if (pov != -1) {
            hat = pov;
            break;
        }
    }
    const unsigned char dpad[4] = {pad.dpadDown, pad.dpadLeft, pad.dpadRight, pad.dpadUp};

    for (int i = 0; i < BUTTON_COUNT; ++i) {
        bool held = (bits & (1 << i)) != 0;
        if (!held && i < 4) {
            held = dpad[i] != 0 || HatPoints(hat, i);
        }
        gButtonFrames[i] = held ? Held(gButtonFrames[i]) : 0;
    }

    if (useKeyBindings == 1) {
        MergeKeyIntoButton(gPadDown, gKeyDown);
        MergeKeyIntoButton(gPadLeft, gKeyLeft);
        MergeKeyIntoButton(gPadRight, gKeyRight);
        MergeKeyIntoButton(gPadUp, gKeyUp);
    }
    MergeKeyIntoButton(gPadDown, SCAN_DOWN);
    MergeKeyIntoButton(gPadLeft, SCAN_LEFT);
    MergeKeyIntoButton(gPadRight, SCAN_RIGHT);
    MergeKeyIntoButton(gPadUp, SCAN_UP);
    MergeKeyIntoButton(gPadShot, gKeyShot);
    MergeKeyIntoButton(gPadWarp, gKeyWarp);
    MergeKeyIntoButton(gPadScreenShot, gKeyScreenShot);
    MergeKeyIntoButton(gPadPause, gKeyPause);

    // A button counts how long it has been held by any of its keys or pad inputs. Taken
    // from one source alone, a hand-over (arrow to bound key, key to pad) would restart
    // the count at 1 where the replay, which keeps only held or not, counts on, and the
    // replay would fall out of step (a WARP counter of 1 starts a warp).
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        gButtonFrames[i] = gButtonFrames[i] > 0 ? Held(before[i]) : 0;
    }

    if (InStageFrameLoop(replayActive) && gPlayMode == PLAYMODE_NORMAL) {
        RecordReplayInput();
    }
}

bool IsShotOrWarpDown(uint8_t which)
{
    const int32_t key = which == 1 ? gKeyShot : gKeyWarp;
    const int32_t button = which == 1 ? gPadShot : gPadWarp;
    unsigned char keys[KEY_COUNT] = {};
    ReadAllKeys(keys);
    if (IsScanCode(key) && keys[key] != 0) {
        return true;
    }
    const int bits = ReadPadBits(KIT_PAD_1);
    return IsButtonIndex(button) && (bits & (1 << button)) != 0;
}

int32_t GetButtonFrames(int index)
{
    return IsButtonIndex(index) ? static_cast<int32_t>(gButtonFrames[index]) : -1;
}

uint32_t GetKeyFrames(int scanCode)
{
    return IsScanCode(scanCode) ? gKeyFrames[scanCode] : 0;
}
