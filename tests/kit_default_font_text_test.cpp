// Text in the default font: Shift-JIS in, pixels out.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct ConversionCase {
    const char* shiftJis;
    const char* utf8;
};

// Each case converts a whole string; a lead byte with no trail becomes '?', and empty text stays
// empty.
TEST(KitShiftJis, ConvertsWithTheWindowsExtensions)
{
    const ConversionCase cases[] = {
        {"PAUSE 1", "PAUSE 1"},
        {"\x83\x65\x83\x58\x83\x67", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"},   // katakana "tesuto"
        {"\x82\xA0", "\xE3\x81\x82"},                                           // hiragana a
        {"\x95\x5C", "\xE8\xA1\xA8"},                                           // trail byte 0x5C
        {"\xB1", "\xEF\xBD\xB1"},                                               // half-width katakana a
        {"\x87\x40", "\xE2\x91\xA0"},                                           // circled 1 (NEC row 13)
        {"\x81\x60", "\xEF\xBD\x9E"},                                           // wave dash as Windows maps it
        {"A\x83", "A?"},                                                        // lead byte cut off
        {"", ""},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(kit::ShiftJisToUtf8(c.shiftJis), c.utf8) << c.shiftJis;
    }
}

// Each test starts the kit, sets the standard font to size 16, thickness 3, kind 2, and draws into
// a 200 by 40 offscreen canvas.
class KitText : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitKit(), 0);
        SetStdFontSize(16);
        SetStdFontThickness(3);
        SetStdFontKind(2);
        canvas_ = CreateOffscreenImage(200, 40, 0);
        ASSERT_EQ(SelectDrawTarget(canvas_), 0);
    }
    void TearDown() override
    {
        // The font settings outlive the kit; later tests draw text at the kit's own start.
        SetStdFontSize(16);
        SetStdFontThickness(6);
        SetStdFontKind(0);
        EndKit();
    }

    // Pixels whose red channel is lit, and the largest red value seen.
    int LitPixels(int* brightest = nullptr)
    {
        // Scans the whole 200 by 40 canvas; p[0] is red.
        int lit = 0;
        int best = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                uint8_t p[4];
                KitReadPixel(canvas_, x, y, p);
                lit += p[0] > 0 ? 1 : 0;
                best = std::max<int>(best, p[0]);
            }
        }
        if (brightest != nullptr) {
            *brightest = best;
        }
        return lit;
    }

    int canvas_ = 0;
};

TEST_F(KitText, ShiftJisTextDrawsGlyphs)
{
    // Three Shift-JIS pairs and ASCII text; a brightest red above 200 means some glyph pixel is
    // drawn at near full strength.
    ASSERT_EQ(DrawTextAt(2, 2, "\x83\x65\x83\x58\x83\x67 OK", PackColor(255, 255, 255)), 0);
    int brightest = 0;
    EXPECT_GT(LitPixels(&brightest), 40);
    EXPECT_GT(brightest, 200);
}

TEST_F(KitText, ColourAppliesToTheCachedText)
{
    const char* text = "\x83\x65\x83\x58\x83\x67";
    // The white draw comes first; the green draw after it must still show no red, and the red draw
    // after that must.
    DrawTextAt(2, 2, text, PackColor(255, 255, 255));
    ClearTarget();
    DrawTextAt(2, 2, text, PackColor(0, 255, 0));
    EXPECT_EQ(LitPixels(), 0) << "a green text lights no red";
    DrawTextAt(2, 2, text, PackColor(255, 0, 0));
    EXPECT_GT(LitPixels(), 40);
}

TEST_F(KitText, LargerFontCoversMorePixels)
{
    DrawTextAt(0, 0, "WWWW", PackColor(255, 255, 255));
    const int small = LitPixels();
    ClearTarget();
    SetStdFontSize(32);
    // Doubling the size must more than double the lit pixels, since the area grows about fourfold.
    DrawTextAt(0, 0, "WWWW", PackColor(255, 255, 255));
    EXPECT_GT(LitPixels(), small * 2);
}

TEST_F(KitText, EmptyTextDrawsNothing)
{
    EXPECT_EQ(DrawTextAt(0, 0, "", PackColor(255, 255, 255)), 0);
    // Empty text succeeds and draws nothing; a null pointer returns -1.
    EXPECT_EQ(DrawTextAt(0, 0, nullptr, PackColor(255, 255, 255)), -1);
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(KitText, CaptionIsShownAsUtf8)
{
    // The caption is given in Shift-JIS and must reach SDL as UTF-8.
    SetWindowCaption("TALVORIN \x83\x65");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(kit::TheKit().window)), "TALVORIN \xE3\x83\x86");
}

}  // namespace
