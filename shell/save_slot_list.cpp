/*
 * Reads every save slot's summary into five row arrays, which the SAVE and LOAD lists then draw.
 * ScanSaveSlots must run before DrawSaveSlotList whenever the slots may have changed, since
 * drawing only reads these arrays. FollowCursor picks the first visible row as the cursor moves.
 */
#include "shell/save_slot_list.h"

#include <cstdio>

#include "kit/kit.h"
#include "core/bitmap_text.h"
#include "core/image_tables.h"
#include "core/run_state.h"
#include "shell/save_slot_file.h"

uint8_t gSlotUsed[SAVE_LIST_ROWS_MAX] = {};
char gSlotDateText[SAVE_LIST_ROWS_MAX][20] = {};
char gSlotStageText[SAVE_LIST_ROWS_MAX][20] = {};
int16_t gSlotLives[SAVE_LIST_ROWS_MAX] = {};
int32_t gSlotScore[SAVE_LIST_ROWS_MAX] = {};

void ScanSaveSlots(bool forSave)
{
    // Saving leaves out the autosave, so only 60 rows are used and the last row stays cleared.
    const int rows = forSave ? SAVE_LIST_ROWS_MAX - 1 : SAVE_LIST_ROWS_MAX;
    // The loop runs over every row, so rows past `rows` are also reset and never show stale text
    // from an earlier scan.
    for (int row = 0; row < SAVE_LIST_ROWS_MAX; ++row) {
        gSlotUsed[row] = 0;
        gSlotDateText[row][0] = '\0';
        gSlotStageText[row][0] = '\0';
        gSlotLives[row] = 0;
        // -1 means no score, and the drawing skips the number for it. A used slot holding score 0
        // still shows its 0.
        gSlotScore[row] = -1;
        if (row >= rows) continue;
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, difficulty = 0, stage = 0, score = 0, lives = 0;
        // The summary refuses a slot that would not load, so a damaged file is shown empty.
        if (!ReadSaveSlotSummary(forSave ? row + 1 : row, &year, &month, &day, &hour, &minute, &difficulty, &stage,
                                 &score, &lives))
            continue;
        gSlotUsed[row] = 1;
        std::snprintf(gSlotDateText[row], sizeof gSlotDateText[row], "%04d/%02d/%02d %02d:%02d", year, month, day,
                      hour, minute);
        // The difficulty indexes gDifficultyLabels directly. The summary succeeds only for slots
        // that would load.
        std::snprintf(gSlotStageText[row], sizeof gSlotStageText[row], "%6s %d", gDifficultyLabels[difficulty], stage);
        gSlotLives[row] = static_cast<int16_t>(lives);
        gSlotScore[row] = score;
    }
}

// With top 0, cursor 9 and shown 8, the cursor is past row 7, so this returns 2 and rows 2-9 are
// shown with the cursor at the bottom. A cursor above `top` becomes the first row instead.
int FollowCursor(int top, int cursor, int shown)
{
    if (cursor >= top + shown) return cursor - (shown - 1);
    if (cursor < top) return cursor;
    return top;
}

void DrawSaveSlotList(int top, int cursor, bool forSave)
{
    DrawBigText(351, 20, forSave ? "SAVE" : "LOAD", 1);
    DrawSmallText(84, 86, "FILE");
    DrawSmallText(146, 86, "DATE");
    DrawSmallText(347, 86, "STAGE");
    DrawSmallText(471, 86, "LIFE");
    DrawSmallText(585, 86, "SCORE");
    const int rows = forSave ? SAVE_LIST_ROWS_MAX - 1 : SAVE_LIST_ROWS_MAX;
    for (int i = 0; i < SAVE_LIST_ROWS_SHOWN; ++i) {
        const int row = top + i;
        if (row < 0 || row >= rows) continue;
        // Rows are 38 pixels apart from y 112, so the eighth row sits at y 378.
        const int y = 112 + 38 * i;
        // The highlight is drawn first, so the row's text lands on top of it. The blend is reset
        // so the text is drawn opaque.
        if (row == cursor) {
            SetBlendMode(KIT_BLEND_ALPHA, 192);
            DrawImageAt(78, y - 8, gSaveSelectImage, 1);
            SetBlendMode(KIT_BLEND_NONE, 0);
        }
        if (!forSave && row == 0) {
            DrawSmallText(84, y - 7, "AUTO");
            DrawSmallText(84, y + 7, "SAVE");
        } else {
            DrawSmallNumber(87, y, 2, forSave ? row + 1 : row);
        }
        DrawSmallText(146, y, gSlotDateText[row]);
        DrawSmallText(347, y, gSlotStageText[row]);
        DrawSmallNumber(481, y, 2, gSlotLives[row]);
        if (gSlotScore[row] >= 0) DrawSmallNumber(585, y, 8, gSlotScore[row]);
    }
}
