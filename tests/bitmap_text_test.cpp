// Bitmap text on fixture fonts whose every glyph cell is filled with a colour that names
// its cell: the character rule, the number places, the medal row and the key names, read
// back from the picture.
#include <gtest/gtest.h>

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

TEST_F(BitmapText, KeyNamesByScanCode)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {{1, "ESCAPE"}, {30, "A"}, {57, "SPACE"}, {200, "UP"}, {156, "NUMPADENTER"}, {13, ""}, {40, ""},
                 {255, ""}, {-3, ""}, {999, ""}};
    for (const auto& c : cases) {
        ClearTarget();
        DrawKeyName(c.code, 0, 0, 1);
        std::vector<int> want;
        for (const char* p = c.name; *p; ++p) want.push_back(*p);
        want.push_back(-1);
        EXPECT_EQ(BigRow(0, 0, static_cast<int>(want.size())), want) << c.code;
    }
}

}  // namespace
