// Text and numbers drawn from the game's bitmap fonts (one glyph a cell), the rank medal
// rows and the names of keys.
#pragma once

#include <cstdint>

void DrawBigText(int x, int y, const char* text, int highlighted);
void DrawBigNumber(int x, int y, int n, int highlighted, int32_t value);
void DrawSmallText(int x, int y, const char* text);
void DrawSmallNumber(int x, int y, int n, int32_t value);
void DrawMedalDigits(int x, int y, int32_t packed);
void DrawKeyName(int code, int x, int y, int highlighted);
