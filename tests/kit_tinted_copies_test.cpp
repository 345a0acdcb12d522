// A tinted sprite draws the same pixels whether the kit tints it as it copies or keeps a
// tinted copy of the picture: tints that change between draws, pictures whose handle is
// gone, off-screen pictures that are drawn into again, and every way of drawing an image.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "kit/kit.h"
#include "tests/image_fixture.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

// The channels differ, so each tint channel is checked against its own value.
constexpr Rgba kGrey{200, 100, 50, 255};

class KitTintedCopies : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test draws onto this 100x100 off-screen canvas as its target.
        canvas_ = CreateOffscreenImage(100, 100, 0);
        ASSERT_GT(canvas_, 0);
        ASSERT_EQ(SelectDrawTarget(canvas_), 0);
    }
    void TearDown() override
    {
        // Blend and tint are kit-wide state, so they are reset to none and white to keep them from
        // reaching the next test.
        SetBlendMode(KIT_BLEND_NONE, 0);
        SetTintRGB(255, 255, 255);
    }

    int Solid(int width, int height, Rgba colour)
    {
        // The ++made_ counter gives each image its own file name. The expectation is non-fatal
        // because the helper must still return a handle.
        const std::string path = (temp_.path() / ("solid" + std::to_string(++made_) + ".png")).string();
        EXPECT_TRUE(WriteSolidPng(path, width, height, colour));
        return LoadImageFile(path.c_str());
    }

    // The pixel at (x, y) after the draw on a cleared canvas.
    Rgba DrawnPixel(int x, int y, const std::function<void()>& draw)
    {
        // The canvas is cleared first so the pixel shows only this draw.
        ClearTarget();
        draw();
        return ReadPixel(canvas_, x, y);
    }

    static void ExpectTinted(const Rgba& got, Rgba picture, int r, int g, int b, const std::string& what)
    {
        const int tint[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            // The expected value is picture * tint / 255 in integer arithmetic, within 1. For
            // example, red 200 under tint 128 expects 100. Alpha is not checked.
            EXPECT_NEAR(got[c], picture[c] * tint[c] / 255, 1) << what << ", channel " << c;
        }
    }

    KitSession session_;
    TempFolder temp_;
    int canvas_ = 0;
    int made_ = 0;
};

TEST_F(KitTintedCopies, EachDrawShowsTheTintSetForIt)
{
    const int image = Solid(8, 8, kGrey);
    struct Step {
        int r, g, b;
    };
    // A tint, another, the first again, none, the first once more.
    for (const Step& s : {Step{128, 255, 255}, Step{255, 64, 10}, Step{128, 255, 255}, Step{255, 255, 255},
                          Step{128, 255, 255}}) {
        const std::string what = "tint " + std::to_string(s.r) + "," + std::to_string(s.g) + "," + std::to_string(s.b);
        SetTintRGB(s.r, s.g, s.b);
        ExpectTinted(DrawnPixel(3, 3, [&] { DrawImageAt(0, 0, image, 1); }), kGrey, s.r, s.g, s.b, what);
    }
}

TEST_F(KitTintedCopies, EveryImageCallTintsAlike)
{
    const int image = Solid(10, 10, kGrey);
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"at", [&] { DrawImageAt(45, 45, image, 1); }},
        {"stretched", [&] { DrawImageStretched(40, 40, 60, 60, image, 1); }},
        {"stretched backwards", [&] { DrawImageStretched(60, 60, 40, 40, image, 1); }},
        {"rotated upright", [&] { DrawImageRotated(50, 50, 1.0, 0.0, image, 1); }},
        {"rotated and scaled", [&] { DrawImageRotated(50, 50, 2.0, 0.0, image, 1); }},
        {"turned", [&] { DrawImageRotated(50, 50, 1.0, std::numbers::pi / 5, image, 1); }},
        {"turned and mirrored", [&] { DrawImageRotated(50, 50, 1.5, 2.0, image, 1, 1); }},
        {"quad", [&] { DrawImageQuad(40, 40, 60, 40, 60, 60, 40, 60, image, 1); }},
    };
    for (const auto& c : cases) {
        // The tint is set again for each case. Every draw covers pixel (50, 50) of the cleared
        // canvas.
        SetTintRGB(100, 200, 255);
        ExpectTinted(DrawnPixel(50, 50, c.draw), kGrey, 100, 200, 255, c.name);
    }
}

TEST_F(KitTintedCopies, TintMixesWithBlendAndOpacity)
{
    const int image = Solid(4, 4, kGrey);
    SetTintRGB(128, 128, 128);
    SetBlendMode(KIT_BLEND_ALPHA, 128);
    const Rgba half = DrawnPixel(1, 1, [&] { DrawImageAt(0, 0, image, 1); });
    SetBlendMode(KIT_BLEND_ADD, 255);
    const Rgba twice = DrawnPixel(1, 1, [&] {
        DrawImageAt(0, 0, image, 1);
        DrawImageAt(0, 0, image, 1);
    });
    for (int c = 0; c < 3; ++c) {
        // Red 200 tinted by 128 gives 100, and half opacity gives 50. Added twice it gives 200,
        // capped at 255.
        EXPECT_NEAR(half[c], kGrey[c] * 128 / 255 * 128 / 255, 2) << "half opacity, channel " << c;
        EXPECT_NEAR(twice[c], std::min(255, 2 * (kGrey[c] * 128 / 255)), 2) << "added twice, channel " << c;
    }
}

TEST_F(KitTintedCopies, ACellOutlivesItsSheetTinted)
{
    const std::string path = (temp_.path() / "sheet.png").string();
    ASSERT_TRUE(WriteCellSheet(path, 2, 1, 4, 4, [](int cell) { return cell == 0 ? kGrey : Rgba{0, 255, 0, 255}; }));
    const int sheet = LoadImageFile(path.c_str());
    // The cell is the sheet's second 4x4 cell, the green one. It must still draw tinted after the
    // sheet's handle is released.
    const int cell = DeriveSubImage(4, 0, 4, 4, sheet);
    SetTintRGB(255, 128, 255);
    ExpectTinted(DrawnPixel(1, 1, [&] { DrawImageAt(0, 0, sheet, 1); }), kGrey, 255, 128, 255, "sheet");
    ASSERT_EQ(ReleaseImage(sheet), 0);
    ExpectTinted(DrawnPixel(1, 1, [&] { DrawImageAt(0, 0, cell, 1); }), {0, 255, 0, 255}, 255, 128, 255,
                 "cell after its sheet went");
}

TEST_F(KitTintedCopies, AnOffscreenPictureDrawsWhatWasLastDrawnIntoIt)
{
    const int picture = CreateOffscreenImage(4, 4, 1);
    for (const Rgba colour : {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}}) {
        SelectDrawTarget(picture);
        // A white tint while drawing into the picture keeps its content the plain colour.
        SetTintRGB(255, 255, 255);
        DrawRectangle(0, 0, 4, 4, PackColor(colour[0], colour[1], colour[2]), 1);
        SelectDrawTarget(canvas_);
        SetTintRGB(128, 128, 128);
        // The second pass must show blue. A tinted copy kept from the red pass would be wrong.
        ExpectTinted(DrawnPixel(1, 1, [&] { DrawImageAt(0, 0, picture, 1); }), colour, 128, 128, 128,
                     "redrawn off-screen picture");
    }
}

TEST_F(KitTintedCopies, ManyTintsOfLargePicturesStillDrawRight)
{
    // More tints of pictures this large than all the copies kept together would hold.
    const int pictures[] = {Solid(256, 256, kGrey), Solid(600, 600, kGrey)};
    for (const int picture : pictures) {
        // The small picture takes every n from 0 to 299, the large one every 25th. r = n % 256,
        // and g drops from 200 to 100 once n reaches 256, so no two steps share a tint.
        for (int n = 0; n < 300; n += picture == pictures[0] ? 1 : 25) {
            const int r = n % 256, g = 200 - n / 256 * 100;
            SetTintRGB(r, g, 255);
            ExpectTinted(DrawnPixel(3, 3, [&] { DrawImageAt(0, 0, picture, 1); }), kGrey, r, g, 255,
                         "tint " + std::to_string(n));
        }
    }
}

}  // namespace
