/*
 * Runs the replay list as a per-frame loop. Each frame reads input and moves the cursor. From the
 * third frame on it also draws the list and acts on confirm or cancel. The arrow and backdrop
 * images are loaded before the loop and released after it on every exit path.
 */
#include "shell/replay_screen.h"

#include <algorithm>

#include "kit/kit.h"
#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/menu_cursor.h"
#include "shell/replay_files.h"
#include "shell/save_slot_list.h"

namespace {

// Frames 0 and 1 neither draw nor act, so the key that opened the screen is not taken as a choice.
constexpr int INPUT_FROM_FRAME = 2;

}  // namespace

void DrawReplayList(int cursor, int top, int count)
{
    DrawSmallText(335, 20, "REPLAY");
    if (count <= 0) {
        DrawSmallText(90, 26, "NOTHING");
        return;
    }
    for (int i = 0; i < REPLAY_ROWS_SHOWN; ++i) {
        const int row = top + i;
        // Rows are 21 pixels apart starting at y 96, so the third shown row (i = 2) is at 138.
        const int y = 96 + 21 * i;
        if (row == cursor) DrawSmallText(76, y, ">");
        if (row < 0 || row >= count) continue;
        DrawSmallNumber(90, y, 4, gReplayList[static_cast<std::size_t>(row)].index + 1);
        DrawSmallText(185, y, gReplayNames[row]);
    }
}

bool RunReplayScreen(bool* cancelled)
{
    const int count = BuildReplayNameList();
    bool cancelledHere = false;
    uint16_t cursor = 0;
    int top = 0;
    int frames = 0;
    int up[2] = {-1, -1}, down[2] = {-1, -1};
    LoadImageCells("data/selectU.png", 2, 2, 1, 32, 32, up);
    LoadImageCells("data/selectD.png", 2, 2, 1, 32, 32, down);
    const int backdrop = LoadImageFile("data/demo/demoback1.png");
    bool keepRunning = true;
    for (;;) {
        UpdateInput(0, 1);
        cursor = MenuCursorMove(cursor, static_cast<uint16_t>(count), 0);
        bool leave = false;
        if (frames >= INPUT_FROM_FRAME) {
            top = FollowCursor(top, cursor, REPLAY_ROWS_SHOWN);
            DrawImageAt(0, 0, backdrop, 0);
            DrawReplayList(cursor, top, count);
            DrawImageAt(368, 54, up[1], 1);
            DrawImageAt(368, 407, down[1], 1);
            if (MenuConfirmPressed()) {
                // With no files, confirm leaves the screen as a cancel.
                if (count == 0) {
                    cancelledHere = true;
                    RequestMenuSound(SE_CANCEL);
                    leave = true;
                } else if (LoadReplayFile(gReplayNames[cursor])) {
                    RequestMenuSound(SE_OK);
                    leave = true;
                } else {
                    // A damaged or foreign file is refused; the list stays for another choice.
                    RequestMenuSound(SE_CANCEL);
                }
            } else if (GetKeyFrames(SCAN_ESCAPE) == 1 || GetKeyFrames(gKeyReset) == 1 ||
                       MenuButtonPressed(gPadWarp)) {
                cancelledHere = true;
                RequestMenuSound(SE_CANCEL);
                leave = true;
            }
        }
        PlayRequestedSoundEffects();
        // A closed window ends the screen at once, even in the middle of a choice, and tells the
        // caller to stop.
        if (!FinishFrame()) {
            gStageEnd = 1;
            gStage = 0;
            keepRunning = false;
            break;
        }
        if (leave) break;
        // Capped at 8 so the count never overflows while the screen stays open.
        frames = std::min(frames + 1, 8);
    }
    for (int h : {up[0], up[1], down[0], down[1], backdrop}) ReleaseImage(h);
    // cancelled is set whenever no replay was loaded, including when the window was closed.
    if (cancelled != nullptr) *cancelled = cancelledHere || !keepRunning;
    return keepRunning;
}
