// The help lines that the pause menu shows under its five items, in the chosen
// language: four lines of at most 79 bytes for each item.
#pragma once

constexpr int PAUSE_ITEM_COUNT = 5;
constexpr int PAUSE_LINES_PER_ITEM = 4;
constexpr int PAUSE_LINE_SIZE = 80;

extern char gPauseTexts[PAUSE_ITEM_COUNT * PAUSE_LINES_PER_ITEM][PAUSE_LINE_SIZE];

void LoadPauseMenuTexts();
