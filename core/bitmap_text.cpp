/*
 * Draws text, numbers, medal rows and key names from the font handle tables, one glyph per
 * character cell, each centred at a fixed advance from the one before. Big text steps 16 pixels
 * and takes the highlighted or the plain large font; small text steps 11. Text and numbers draw
 * nothing while gFastForwardPhase is non-zero, but medal rows still draw. A cell whose handle is 0
 * or negative is skipped, but its place is kept.
 */
#include "core/bitmap_text.h"

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"

namespace {

// The font cell a text byte draws, or -1 when it draws nothing but keeps its place.
int GlyphCell(char c)
{
    // The signed char cast makes bytes 128-255 negative whether or not plain char is signed.
    int code = static_cast<signed char>(c);
    if (code < 0) return -1;                       // half of a two-byte character
    // Lower case folds to upper, so 'a' draws the 'A' cell.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    // The six codes 91-96 all share cell 91; codes below 17 or above 96 draw nothing.
    if (code >= 91 && code <= 96) code = 91;
    if (code < 17 || code > 96) return -1;
    return code;
}

void DrawGlyph(const int32_t* font, int cell, int centreX, int centreY)
{
    // The cell is checked against FONT_CELLS before the table is read.
    if (cell < 0 || cell >= FONT_CELLS || font[cell] <= 0) return;
    DrawImageRotated(centreX, centreY, 1.0, 0.0, font[cell], 1);
}

void DrawText(const int32_t* font, int x, int y, const char* text, int advance)
{
    if (gFastForwardPhase != 0 || text == nullptr) return;
    for (int i = 0; text[i] != '\0'; ++i) {
        // Every character, drawn or not, moves the next one by one advance.
        DrawGlyph(font, GlyphCell(text[i]), x + advance * i, y);
    }
}

// Right-aligned, no leading zeros; places beyond n are dropped from the left.
void DrawNumber(const int32_t* font, int lastX, int y, int n, int32_t value, int advance)
{
    // A negative value draws nothing at all.
    if (gFastForwardPhase != 0 || value < 0) return;
    int32_t rest = value;
    // Draws at most n+1 digits, lowest first, moving left. Value 1234 with n 2 draws 4, 3 and 2,
    // and the 1 is lost; value 0 draws a single 0 because of the break.
    for (int i = 0; i <= n; ++i) {
        // '0' plus the digit is the cell, since a cell's index is its character code.
        DrawGlyph(font, '0' + static_cast<int>(rest % 10), lastX - advance * i, y);
        rest /= 10;
        if (rest == 0) break;
    }
}

// Only 1 picks gFontLarge; any other value picks gFontLarge2.
const int32_t* BigFont(int highlighted) { return highlighted == 1 ? gFontLarge : gFontLarge2; }

struct KeyName {
    int code;
    const char* name;
};

// DirectInput scan codes and the names the key configuration shows; others have none.
constexpr KeyName kKeyNames[] = {
    {1, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {12, "MINUS"}, {14, "BACK"}, {15, "TAB"}, {16, "Q"}, {17, "W"}, {18, "E"},
    {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "LBRACKET"},
    {27, "RBRACKET"}, {28, "RETURN"}, {29, "LCONTROL"}, {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"},
    {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, "SEMICOLON"}, {42, "LSHIFT"},
    {43, "BACKSLASH"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, "COMMA"}, {52, "PERIOD"}, {53, "SLASH"}, {54, "RSHIFT"}, {55, "MULTIPLY"}, {56, "LALT"},
    {57, "SPACE"}, {58, "CAPSLOCK"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"},
    {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {70, "SCROLL"}, {71, "NUMPAD7"},
    {72, "NUMPAD8"}, {73, "NUMPAD9"}, {74, "SUBTRACT"}, {75, "NUMPAD4"}, {76, "NUMPAD5"},
    {77, "NUMPAD6"}, {78, "ADD"}, {79, "NUMPAD1"}, {80, "NUMPAD2"}, {81, "NUMPAD3"},
    {82, "NUMPAD0"}, {83, "DECIMAL"}, {87, "F11"}, {88, "F12"}, {125, "YEN"}, {144, "PREVTRACK"},
    {145, "AT"}, {146, "COLON"}, {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"},
    {183, "SYSRQ"}, {184, "RALT"}, {197, "PAUSE"}, {199, "HOME"}, {200, "UP"}, {201, "PGUP"},
    {203, "LEFT"}, {205, "RIGHT"}, {207, "END"}, {208, "DOWN"}, {209, "PGDN"}, {210, "INSERT"},
    {211, "DELETE"},
};

}  // namespace

void DrawBigText(int x, int y, const char* text, int highlighted)
{
    DrawText(BigFont(highlighted), x + 8, y + 10, text, 16);
}

void DrawBigNumber(int x, int y, int n, int highlighted, int32_t value)
{
    // The last digit sits n advances to the right of where text at x would draw its first glyph: x
    // 100 with n 3 puts it at 156.
    DrawNumber(BigFont(highlighted), x + 16 * n + 8, y + 10, n, value, 16);
}

void DrawSmallText(int x, int y, const char* text)
{
    DrawText(gFontSmall, x + 5, y + 8, text, 11);
}

void DrawSmallNumber(int x, int y, int n, int32_t value)
{
    DrawNumber(gFontSmall, x + 11 * n + 5, y + 8, n, value, 11);
}

void DrawMedalDigits(int x, int y, int32_t packed)
{
    // Drawn during fast-forward too. A digit with no medal (a damaged records file) draws
    // nothing rather than reading past the medals.
    int32_t rest = packed;
    // Seven base-10 digits, lowest first, drawn left to right 22 pixels apart. Packed 21 draws
    // medal 1, then medal 2, then five of medal 0.
    for (int k = 0; k < 7; ++k) {
        const int digit = static_cast<int>(rest % 10);
        rest /= 10;
        // A negative packed value gives negative remainders, which are skipped.
        if (digit < 0 || digit >= MEDAL_IMAGES || gMedalImages[digit] <= 0) continue;
        DrawImageAt(x + 22 * k, y, gMedalImages[digit], 1);
    }
}

void DrawKeyName(int code, int x, int y, int highlighted)
{
    // A linear search; a code with no entry draws nothing.
    for (const KeyName& key : kKeyNames) {
        if (key.code == code) {
            DrawBigText(x, y, key.name, highlighted);
            return;
        }
    }
}
