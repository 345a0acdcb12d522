#include "shell/pause_menu_drawing.h"

#include "core/bitmap_text.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "shell/pause_menu_texts.h"

void DrawPauseMenu()
{
    static const char* const kItems[PAUSE_ITEM_COUNT] = {"RESUME", "RESTART", "SAVE", "LOAD", "RETURN"};
    SetBlendMode(KIT_BLEND_ALPHA, 128);
    DrawRectangle(0, 0, 768, 432, PackColor(0, 0, 0), 1);
    SetBlendMode(KIT_BLEND_NONE, 0);
    DrawBigText(45, 56, "PAUSE", 1);
    for (int i = 0; i < PAUSE_ITEM_COUNT; ++i) {
        DrawBigText(45, 110 + 36 * i, kItems[i], gPauseCursor == i ? 1 : 0);
    }
    // A cursor past the items draws no help, keeping the text table index in range.
    if (gPauseCursor >= PAUSE_ITEM_COUNT) return;
    for (int k = 0; k < PAUSE_LINES_PER_ITEM; ++k) {
        const char* line = gPauseTexts[gPauseCursor * PAUSE_LINES_PER_ITEM + k];
        if (line[0] != '\0') DrawTextAt(45, 300 + 20 * k, line, PackColor(255, 255, 255));
    }
}
