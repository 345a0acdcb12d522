/*
 * Runs the LOAD and SAVE screens as per-frame loops that read input, draw the slot list and end on
 * a choice, a cancel or a closed window. LOAD acts from its third frame and leaves on any
 * confirmed used slot. SAVE moves through three phases: choosing a row, asking before overwriting
 * a used one, and showing the saved list. Each SAVE phase waits INPUT_FROM_FRAME frames before it
 * takes input. Both screens load their images first and release them on every exit.
 */
#include "shell/save_load_screens.h"

#include <algorithm>

#include "kit/kit.h"
#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/menu_cursor.h"
#include "shell/save_slot_file.h"
#include "shell/save_slot_list.h"

uint8_t gSaveSlotLoadedInRun = 0;

namespace {

constexpr int INPUT_FROM_FRAME = 2;          // the key that opened a screen does not act on it
// The saved list stays for this many frames. A cancel sets the count to this value at once, so the
// loop ends after that frame.
constexpr int SAVED_SHOWN_FRAMES = 64;

struct ListImages {
    // -1 marks a handle that was not loaded; only the SAVE screen fills dialog.
    int up[2] = {-1, -1};
    int down[2] = {-1, -1};
    int backdrop = -1;
    int dialog = -1;
};

ListImages LoadListImages(bool withDialog)
{
    ListImages img;
    LoadImageCells("data/selectU.png", 2, 2, 1, 32, 32, img.up);
    LoadImageCells("data/selectD.png", 2, 2, 1, 32, 32, img.down);
    img.backdrop = LoadImageFile("data/demo/demoback1.png");
    if (withDialog) img.dialog = LoadImageFile("data/dialog_sav.png");
    return img;
}

void ReleaseListImages(const ListImages& img)
{
    for (int h : {img.up[0], img.up[1], img.down[0], img.down[1], img.backdrop, img.dialog})
        ReleaseImage(h);
}

void DrawListArrows(const ListImages& img, int x, int upY, int downY)
{
    DrawImageAt(x, upY, img.up[1], 1);
    DrawImageAt(x, downY, img.down[1], 1);
}

bool KeyPressed(int32_t scanCode)
{
    // Only a frame count of 1 counts, so a key held down acts once.
    return GetKeyFrames(scanCode) == 1;
}

// Ends a screen whose window was closed: the loops above go straight to the shut-down.
bool WindowClosed()
{
    gStageEnd = 1;
    gStage = 0;
    return false;
}

}  // namespace

bool RunLoadScreen(bool* cancelled)
{
    bool cancelledHere = false;
    ScanSaveSlots(false);
    uint16_t cursor = 0;
    int top = 0;
    int frames = 0;
    const ListImages img = LoadListImages(false);
    bool keepRunning = true;
    for (;;) {
        UpdateInput(0, 1);
        // LOAD's cursor covers all SAVE_LIST_ROWS_MAX rows; SAVE's covers one fewer.
        cursor = MenuCursorMove(cursor, SAVE_LIST_ROWS_MAX, 0);
        bool leave = false;
        if (frames >= INPUT_FROM_FRAME) {
            top = FollowCursor(top, cursor, SAVE_LIST_ROWS_SHOWN);
            DrawImageAt(0, 0, img.backdrop, 0);
            DrawSaveSlotList(top, cursor, false);
            DrawListArrows(img, 368, 54, 407);
            // Confirm on an empty row does nothing and the screen stays open.
            if (MenuConfirmPressed() && gSlotUsed[cursor] == 1) {
                if (LoadSaveSlot(cursor)) {
                    gSaveSlotLoadedInRun = 1;
                    RequestMenuSound(SE_OK);
                } else {
                    // A slot that cannot be read or holds out-of-range values leaves the live
                    // values unchanged and counts as a cancel.
                    cancelledHere = true;
                    RequestMenuSound(SE_CANCEL);
                }
                leave = true;
            } else if (KeyPressed(SCAN_ESCAPE) || KeyPressed(gKeyReset) || MenuButtonPressed(gPadWarp)) {
                cancelledHere = true;
                RequestMenuSound(SE_CANCEL);
                leave = true;
            }
        }
        PlayRequestedSoundEffects();
        if (!FinishFrame()) {
            keepRunning = WindowClosed();
            break;
        }
        if (leave) break;
        frames = std::min(frames + 1, 8);
    }
    ReleaseListImages(img);
    if (cancelled != nullptr) *cancelled = cancelledHere || !keepRunning;
    return keepRunning;
}

namespace {

enum SavePhase { SAVE_CHOOSE, SAVE_ASK, SAVE_SAVED };

struct SaveScreen {
    SavePhase phase = SAVE_CHOOSE;
    uint16_t cursor = 0;
    int top = 0;
    // Frames since the phase began, capped at 8; input is ignored below INPUT_FROM_FRAME.
    int phaseFrames = 0;
    // Counts up in SAVE_SAVED; the loop ends once it reaches SAVED_SHOWN_FRAMES.
    int exitCount = 0;
    int row = 0;               // the used row the question is about
    // Set by GoToPhase so the confirm that opened a phase cannot also act in it.
    bool phaseRestarted = false;
    ListImages img;
};

void GoToPhase(SaveScreen& s, SavePhase phase)
{
    s.phase = phase;
    s.phaseFrames = 0;
    s.phaseRestarted = true;
}

// A write that fails leaves the old slot whole; the player hears it and stays in the list.
void WriteRow(SaveScreen& s, int row)
{
    // List row r is written as slot r + 1.
    if (WriteSaveSlot(static_cast<int16_t>(row + 1))) {
        // Rescanned after either outcome, so the list shows what is on disk.
        ScanSaveSlots(true);
        RequestMenuSound(SE_OK);
        GoToPhase(s, SAVE_SAVED);
    } else {
        ScanSaveSlots(true);
        RequestMenuSound(SE_CANCEL);
        // The question reused the cursor, so it is set back to the row that failed.
        s.cursor = static_cast<uint16_t>(row);
        GoToPhase(s, SAVE_CHOOSE);
    }
}

bool SaveCancelPressed()
{
    return KeyPressed(SCAN_ESCAPE) || MenuButtonPressed(gPadWarp);
}

void RunSaveChoose(SaveScreen& s)
{
    // One row fewer than LOAD, with row r written as slot r + 1.
    s.cursor = MenuCursorMove(s.cursor, SAVE_LIST_ROWS_MAX - 1, 0);
    s.top = FollowCursor(s.top, s.cursor, SAVE_LIST_ROWS_SHOWN);
    DrawImageAt(0, 0, s.img.backdrop, 0);
    DrawSaveSlotList(s.top, s.cursor, true);
    DrawListArrows(s.img, 368, 54, 407);
    // The list is drawn from the first frame, but input waits.
    if (s.phaseFrames < INPUT_FROM_FRAME) return;
    if (MenuConfirmPressed()) {
        if (gSlotUsed[s.cursor] == 1) {
            s.row = s.cursor;
            RequestMenuSound(SE_OK);
            GoToPhase(s, SAVE_ASK);
        } else {
            // An empty row is written without a question.
            WriteRow(s, s.cursor);
        }
    } else if (SaveCancelPressed()) {
        RequestMenuSound(SE_CANCEL);
        s.exitCount = SAVED_SHOWN_FRAMES;
    }
}

void RunSaveAsk(SaveScreen& s)
{
    // The question shares the list's cursor: it opens on YES, and NO leaves row 1 selected.
    s.cursor = MenuCursorMove(s.cursor, 2, 0);
    DrawImageAt(0, 0, s.img.backdrop, 0);
    DrawSaveSlotList(s.top, -1, true);
    DrawImageAt(224, 168, s.img.dialog, 1);
    DrawBigText(274, 187, "Overwrite", 1);
    DrawBigText(304, 223, "YES", s.cursor == 0);
    DrawBigText(304, 247, "NO", s.cursor == 1);
    DrawBigText(284, s.cursor == 0 ? 223 : 247, ">", 1);
    DrawListArrows(s.img, 432, 22, 375);
    if (s.phaseFrames < INPUT_FROM_FRAME) return;
    // Confirm on YES writes. Confirm on NO, or a cancel, returns to the list with nothing written.
    if (MenuConfirmPressed() && s.cursor == 0) {
        WriteRow(s, s.row);
    } else if (MenuConfirmPressed() || SaveCancelPressed()) {
        RequestMenuSound(SE_CANCEL);
        GoToPhase(s, SAVE_CHOOSE);
    }
}

}  // namespace

bool RunSaveScreen()
{
    SaveScreen s;
    ScanSaveSlots(true);
    s.img = LoadListImages(true);
    bool keepRunning = true;
    for (;;) {
        UpdateInput(0, 1);
        s.phaseRestarted = false;
        switch (s.phase) {
        case SAVE_CHOOSE:
            RunSaveChoose(s);
            break;
        case SAVE_ASK:
            RunSaveAsk(s);
            break;
        case SAVE_SAVED:
            DrawImageAt(0, 0, s.img.backdrop, 0);
            DrawSaveSlotList(s.top, -1, true);
            s.exitCount += 1;
            break;
        }
        PlayRequestedSoundEffects();
        if (!FinishFrame()) {
            keepRunning = WindowClosed();
            break;
        }
        // Skipped on the frame a phase began, so the new phase counts its delay from the next
        // frame.
        if (!s.phaseRestarted) s.phaseFrames = std::min(s.phaseFrames + 1, 8);
        // Checked after FinishFrame so the frame that reached the limit is still shown.
        if (s.exitCount >= SAVED_SHOWN_FRAMES) break;
    }
    ReleaseListImages(s.img);
    return keepRunning;
}
