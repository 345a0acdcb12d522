#include "core/bitmap_text.h"

// The fonts arrive with the image tables; until then text draws nothing.
void DrawBigText(int, int, const char*, int) {}
void DrawBigNumber(int, int, int, int, int32_t) {}
void DrawSmallText(int, int, const char*) {}
void DrawSmallNumber(int, int, int, int32_t) {}
void DrawMedalDigits(int, int, int32_t) {}
void DrawKeyName(int, int, int, int) {}
