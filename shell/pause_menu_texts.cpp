/*
 * Reads each item's help from its own numbered file, PauseMenu1 to PauseMenu5, in Japanese or the
 * _en form. An item whose file cannot be opened keeps four empty lines.
 */
#include "shell/pause_menu_texts.h"

#include <cstdio>

#include "kit/kit.h"
#include "core/run_state.h"

char gPauseTexts[PAUSE_ITEM_COUNT * PAUSE_LINES_PER_ITEM][PAUSE_LINE_SIZE] = {};

void LoadPauseMenuTexts()
{
    for (int item = 1; item <= PAUSE_ITEM_COUNT; ++item) {
        // Item 1 takes rows 0 to 3, item 2 rows 4 to 7, and so on.
        char (*lines)[PAUSE_LINE_SIZE] = &gPauseTexts[(item - 1) * PAUSE_LINES_PER_ITEM];
        for (int i = 0; i < PAUSE_LINES_PER_ITEM; ++i) lines[i][0] = '\0';
        char path[48];
        std::snprintf(path, sizeof path, gLanguageJapanese ? "data/txt/PauseMenu%d.txt" : "data/txt/PauseMenu%d_en.txt",
                      item);
        const int file = OpenDataFile(path);
        if (file == 0) continue;
        for (int i = 0; i < PAUSE_LINES_PER_ITEM; ++i) {
            // An empty line ends the item's text, like the end of the file.
            if (ReadDataLine(lines[i], PAUSE_LINE_SIZE, file) <= 0) {
                lines[i][0] = '\0';
                break;
            }
        }
        CloseDataFile(file);
    }
}
