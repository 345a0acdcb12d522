// Bitmap text on fixture fonts whose every glyph cell is filled with a colour that names
// its cell: the character rule, the number places, the medal row and the key names, read
// back from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/bitmap_text.h"
#include "tests/draw_fixture.h"

namespace {

constexpr uint8_t kLargeMark = kFontLargeMark, kLarge2Mark = kFontLarge2Mark, kSmallMark = kFontSmallMark;

class BitmapText : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        LoadGlyphFonts();
        const auto medals = (folder_.path() / "medal.png").string();
        ASSERT_TRUE(WriteCellSheet(medals, 7, 1, 24, 24, [](int cell) { return Rgba{uint8_t(30 * (cell + 1)), 0, 90, 255}; }));
        LoadImageCells(medals.c_str(), 7, 7, 1, 24, 24, gMedalImages);
    }

    int CellAt(int x, int y, uint8_t* mark = nullptr) { return GlyphAt(x, y, mark); }

    std::vector<int> BigRow(int x, int y, int places)
    {
        std::vector<int> cells;
        for (int i = 0; i < places; ++i) cells.push_back(CellAt(x + 8 + 16 * i, y + 10));
        return cells;
    }
};

struct TextCase {
    const char* text;
    std::vector<int> cells;     // per place; -1 = nothing drawn there
};

TEST_F(BitmapText, TheCharacterRuleKeepsEveryPlace)
{
    const TextCase cases[] = {
        {"Stage", {'S', 'T', 'A', 'G', 'E'}},
        {"[\\]^_`", {91, 91, 91, 91, 91, 91}},
        {"a{~", {'A', -1, -1}},
        {"\x10\x11Z", {-1, 17, 'Z'}},
        {"\x82\xa0OK", {-1, -1, 'O', 'K'}},
        {" 09:", {' ', '0', '9', ':'}},
    };
    for (const TextCase& c : cases) {
        ClearTarget();
        DrawBigText(100, 50, c.text, 1);
        const std::vector<int>& want = c.cells;
        EXPECT_EQ(BigRow(100, 50, static_cast<int>(want.size())), want) << c.text;
        EXPECT_EQ(CellAt(100 + 8 + 16 * static_cast<int>(want.size()), 60), -1) << c.text;
    }
}

TEST_F(BitmapText, BigTextTakesTheFontByHighlightAndSmallTextItsOwnPlaces)
{
    uint8_t mark = 0;
    DrawBigText(0, 0, "A", 1);
    EXPECT_EQ(CellAt(8, 10, &mark), 'A');
    EXPECT_EQ(mark, kLargeMark);
    DrawBigText(0, 40, "A", 0);
    EXPECT_EQ(CellAt(8, 50, &mark), 'A');
    EXPECT_EQ(mark, kLarge2Mark);
    DrawSmallText(200, 100, "HI+");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CellAt(200 + 5 + 11 * i, 108, &mark), "HI+"[i]);
        EXPECT_EQ(mark, kSmallMark);
    }
}

struct NumberCase {
    int n;
    int32_t value;
    const char* shown;          // the last n + 1 places, left to right; '.' = empty
};

TEST_F(BitmapText, NumbersAreRightAlignedWithoutLeadingZerosAndCutFromTheLeft)
{
    const NumberCase cases[] = {
        {3, 7, "...7"},
        {2, 12345, "345"},
        {3, 0, "...0"},
        {5, 1234, "..1234"},
        {2, -5, "..."},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.n));
        ClearTarget();
        DrawBigNumber(100, 50, c.n, 1, c.value);
        DrawSmallNumber(100, 200, c.n, c.value);
        for (int i = 0; i <= c.n; ++i) {
            const int want = c.shown[i] == '.' ? -1 : c.shown[i];
            EXPECT_EQ(CellAt(100 + 8 + 16 * i, 60), want) << "big place " << i;
            EXPECT_EQ(CellAt(100 + 5 + 11 * i, 208), want) << "small place " << i;
        }
        EXPECT_EQ(CellAt(100 + 8 - 16, 60), -1);
    }
}

TEST_F(BitmapText, FastForwardDrawsNoTextButTheMedals)
{
    gFastForwardPhase = 3;
    DrawBigText(0, 0, "A", 1);
    DrawSmallNumber(0, 100, 2, 5);
    EXPECT_EQ(CellAt(8, 10), -1);
    EXPECT_EQ(CellAt(27, 108), -1);
    DrawMedalDigits(300, 300, 6);
    EXPECT_EQ(Pixel(312, 312)[0], 30 * 7);
}

TEST_F(BitmapText, MedalsShowOneRankDigitEachAndNothingForADigitWithoutAMedal)
{
    DrawMedalDigits(10, 20, 9654321);
    const int want[7] = {1, 2, 3, 4, 5, 6, -1};   // digit k from the right, drawn at 22k
    for (int k = 0; k < 7; ++k) {
        const Rgba p = Pixel(10 + 22 * k + 12, 32);
        if (want[k] < 0) {
            EXPECT_EQ(p[2], 0) << "place " << k;
        } else {
            EXPECT_EQ(p[0], 30 * (want[k] + 1)) << "place " << k;
        }
    }
}

// The 24-pixel medals stand 22 pixels apart, each drawn over the last two columns of the
// one before: every medal's first column is its own and the column before it still shows
// the previous medal.
// A damaged records file can hold digits 7 to 9 or a negative value: those places stay
// empty, even with every other image table filled so that a read past the medals shows.
TEST_F(BitmapText, MedalDigitsWithoutAMedalDrawNothingWhateverLiesBesideTheMedals)
{
    const int stray = MakeSolid(24, 24, Rgba{0, 250, 0, 255});
    for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
        if (t == IMAGES_MEDAL) continue;
        const ImageTableShape shape = ImageTableOf(t);
        std::fill(shape.cells, shape.cells + shape.rows * shape.cellsPerRow, stray);
    }
    for (const int32_t packed : {7989878, -1234567, -9999999, -7898989}) {
        ClearTarget();
        DrawMedalDigits(10, 20, packed);
        for (int k = 0; k < 7; ++k) {
            const Rgba p = Pixel(10 + 22 * k + 12, 32);
            EXPECT_EQ(p[0], 0) << packed << " place " << k;
            EXPECT_EQ(p[1], 0) << packed << " place " << k;
            EXPECT_EQ(p[2], 0) << packed << " place " << k;
        }
    }
    // The same tables leave the real medals alone.
    ClearTarget();
    DrawMedalDigits(10, 20, 6543210);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Pixel(10 + 22 * k + 12, 32)[0], 30 * (k + 1)) << "place " << k;
}

TEST_F(BitmapText, MedalsStandTwentyTwoPixelsApart)
{
    DrawMedalDigits(10, 20, 6543210);
    for (int k = 0; k < 7; ++k) {
        const int left = 10 + 22 * k;
        EXPECT_EQ(Pixel(left, 32)[0], 30 * (k + 1)) << "first column of place " << k;
        EXPECT_EQ(Pixel(left - 1, 32)[0], k == 0 ? 0 : 30 * k) << "column before place " << k;
    }
    EXPECT_EQ(Pixel(10 + 22 * 6 + 23, 32)[0], 30 * 7) << "last column of the row";
    EXPECT_EQ(Pixel(10 + 22 * 6 + 24, 32)[2], 0) << "nothing after the row";
}

// Every scan code from below the table to past it: the named ones draw their name, all
// others draw nothing.
TEST_F(BitmapText, KeyNamesByScanCode)
{
    const std::map<int, std::string> names = {
        {1, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"},
        {11, "0"}, {12, "MINUS"}, {14, "BACK"}, {15, "TAB"}, {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"},
        {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "LBRACKET"}, {27, "RBRACKET"}, {28, "RETURN"},
        {29, "LCONTROL"}, {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
        {38, "L"}, {39, "SEMICOLON"}, {42, "LSHIFT"}, {43, "BACKSLASH"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"},
        {48, "B"}, {49, "N"}, {50, "M"}, {51, "COMMA"}, {52, "PERIOD"}, {53, "SLASH"}, {54, "RSHIFT"},
        {55, "MULTIPLY"}, {56, "LALT"}, {57, "SPACE"}, {58, "CAPSLOCK"}, {59, "F1"}, {60, "F2"}, {61, "F3"},
        {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {70, "SCROLL"},
        {71, "NUMPAD7"}, {72, "NUMPAD8"}, {73, "NUMPAD9"}, {74, "SUBTRACT"}, {75, "NUMPAD4"}, {76, "NUMPAD5"},
        {77, "NUMPAD6"}, {78, "ADD"}, {79, "NUMPAD1"}, {80, "NUMPAD2"}, {81, "NUMPAD3"}, {82, "NUMPAD0"},
        {83, "DECIMAL"}, {87, "F11"}, {88, "F12"}, {125, "YEN"}, {144, "PREVTRACK"}, {145, "AT"}, {146, "COLON"},
        {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"}, {183, "SYSRQ"}, {184, "RALT"}, {197, "PAUSE"},
        {199, "HOME"}, {200, "UP"}, {201, "PGUP"}, {203, "LEFT"}, {205, "RIGHT"}, {207, "END"}, {208, "DOWN"},
        {209, "PGDN"}, {210, "INSERT"}, {211, "DELETE"}};
    for (int code = -3; code <= 300; ++code) {
        const auto named = names.find(code);
        const std::string name = named == names.end() ? "" : named->second;
        ClearTarget();
        DrawKeyName(code, 0, 0, 1);
        std::vector<int> want;
        for (char c : name) want.push_back(c);
        want.push_back(-1);
        EXPECT_EQ(BigRow(0, 0, static_cast<int>(want.size())), want) << code;
    }
    ClearTarget();
    DrawKeyName(999, 0, 0, 1);
    EXPECT_EQ(BigRow(0, 0, 1), std::vector<int>{-1});
}

}  // namespace
