// The list of save slots that the SAVE and LOAD screens show: what each row holds and
// how the rows are drawn.
#pragma once

#include <cstdint>

constexpr int SAVE_LIST_ROWS_MAX = 61;
constexpr int SAVE_LIST_ROWS_SHOWN = 8;

extern uint8_t gSlotUsed[SAVE_LIST_ROWS_MAX];
extern char gSlotDateText[SAVE_LIST_ROWS_MAX][20];
extern char gSlotStageText[SAVE_LIST_ROWS_MAX][20];
extern int16_t gSlotLives[SAVE_LIST_ROWS_MAX];
extern int32_t gSlotScore[SAVE_LIST_ROWS_MAX];

// Row r is slot r for loading (61 rows, slot 0 the autosave) and slot r + 1 for saving
// (60 rows). A slot that would not load is listed as empty.
void ScanSaveSlots(bool forSave);

// Eight rows from `top`; a cursor of -1 highlights nothing.
void DrawSaveSlotList(int top, int cursor, bool forSave);

// The first row shown so that the cursor stays within `shown` rows.
int FollowCursor(int top, int cursor, int shown);
