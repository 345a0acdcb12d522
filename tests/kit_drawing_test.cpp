// Drawing: where images and shapes land, and how blend, tint and clip change the pixels.
#include "kit/kit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "shell/frame_end.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Rgba = std::array<uint8_t, 4>;

// Each test starts the kit and draws into a 100 by 100 offscreen canvas; TearDown puts blend, tint
// and the drawing switch back to their plain values before ending the kit.
class KitDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitKit(), 0);
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
        canvas_ = CreateOffscreenImage(100, 100, 0);
        ASSERT_EQ(SelectDrawTarget(canvas_), 0);
    }
    void TearDown() override
    {
        SetBlendMode(KIT_BLEND_NONE, 0);
        SetTintRGB(255, 255, 255);
        KitSetDrawingEnabled(true);
        EndKit();
    }

    // An image from rows of RGBA pixels, written as a PNG and loaded through the kit.
    int MakeImage(int width, int height, const std::vector<Rgba>& pixels)
    {
        // RGBA32 stores bytes as R, G, B, A in memory order, so each Rgba copies straight in;
        // pixels fill rows left to right, with x = i % width.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            auto* at = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            std::copy(pixels[i].begin(), pixels[i].end(), at);
        }
        // A counter numbers the files, so each image gets its own path.
        const std::string path = (folder_ / ("image" + std::to_string(++made_) + ".png")).string();
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        return LoadImageFile(path.c_str());
    }

    Rgba Pixel(int x, int y)
    {
        Rgba rgba{};
        EXPECT_EQ(KitReadPixel(canvas_, x, y, rgba.data()), 0);
        return rgba;
    }

    TempFolder temp_;
    fs::path folder_;
    int canvas_ = 0;
    int made_ = 0;
};

// Checks red, green and blue to within 2; alpha is not compared.
void ExpectNear(const Rgba& got, const Rgba& want, const char* what)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], want[c], 2) << what << ", channel " << c;
    }
}

struct BlendCase {
    const char* name;
    int mode;
    int param;
    Rgba source;
    Rgba ground;
    Rgba expected;
};

TEST_F(KitDrawing, BlendModesMixImagePixelsWithTheGround)
{
    // With ALPHA the parameter weights the source: 128 with 200 over black gives about 100. With
    // ADD it scales the source before adding: 200*128/255 is about 100, plus 10 gives 110. A
    // parameter outside 0 to 255 is clamped; NONE ignores it, yet a transparent pixel still stays
    // transparent.
    const BlendCase cases[] = {
        {"none (0,0) covers", KIT_BLEND_NONE, 0, {200, 100, 50, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}},
        {"none (0,100) covers", KIT_BLEND_NONE, 100, {200, 100, 50, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}},
        {"none keeps transparency", KIT_BLEND_NONE, 0, {200, 100, 50, 0}, {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"alpha half", KIT_BLEND_ALPHA, 128, {200, 100, 50, 255}, {0, 0, 0, 255}, {100, 50, 25, 255}},
        {"alpha zero", KIT_BLEND_ALPHA, 0, {200, 100, 50, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"alpha clamped to 255", KIT_BLEND_ALPHA, 999, {200, 100, 50, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}},
        {"add full saturates", KIT_BLEND_ADD, 255, {200, 50, 0, 255}, {100, 100, 100, 255}, {255, 150, 100, 255}},
        {"add half", KIT_BLEND_ADD, 128, {200, 100, 0, 255}, {10, 10, 10, 255}, {110, 60, 10, 255}},
        {"add clamped to 0", KIT_BLEND_ADD, -5, {200, 100, 0, 255}, {10, 10, 10, 255}, {10, 10, 10, 255}},
    };
    for (const BlendCase& c : cases) {
        const int image = MakeImage(1, 1, {c.source});
        // The ground is drawn without blending, so the previous case's mode cannot colour it; the
        // 4 by 4 square covers pixel (1, 1).
        SetBlendMode(KIT_BLEND_NONE, 0);
        DrawRectangle(0, 0, 4, 4, PackColor(c.ground[0], c.ground[1], c.ground[2]), 1);
        SetBlendMode(c.mode, c.param);
        DrawImageAt(1, 1, image, 1);
        ExpectNear(Pixel(1, 1), c.expected, c.name);
    }
}

TEST_F(KitDrawing, ShapesBlendToo)
{
    DrawRectangle(0, 0, 4, 4, PackColor(200, 200, 200), 1);
    SetBlendMode(KIT_BLEND_ALPHA, 128);
    // Black at half strength over 200 leaves 100; adding (50, 0, 200) then gives 150, 100, and 300
    // saturated to 255.
    DrawRectangle(0, 0, 4, 4, PackColor(0, 0, 0), 1);
    ExpectNear(Pixel(2, 2), {100, 100, 100, 255}, "half-dark veil");
    SetBlendMode(KIT_BLEND_ADD, 255);
    DrawRectangle(0, 0, 4, 4, PackColor(50, 0, 200), 1);
    ExpectNear(Pixel(2, 2), {150, 100, 255, 255}, "added light");
}

TEST_F(KitDrawing, TintMultipliesImagesAndShapes)
{
    const int white = MakeImage(1, 1, {{255, 255, 255, 255}});
    // The tint multiplies each channel by its value over 255: white becomes (255, 0, 128).
    SetTintRGB(255, 0, 128);
    DrawImageAt(0, 0, white, 1);
    DrawRectangle(1, 0, 2, 1, PackColor(255, 255, 255), 1);
    SetTintRGB(255, 255, 255);
    ExpectNear(Pixel(0, 0), {255, 0, 128, 255}, "tinted image");
    ExpectNear(Pixel(1, 0), {255, 0, 128, 255}, "tinted shape");
}

TEST_F(KitDrawing, QuadCornersFollowTheImageCorners)
{
    // Corners 1-4 are the image's top-left, top-right, bottom-right, bottom-left; here they
    // are placed a quarter turn clockwise, so the image's top-left lands top right.
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    std::vector<Rgba> quarters;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            quarters.push_back(y < 8 ? (x < 8 ? red : green) : (x < 8 ? white : blue));
        }
    }
    const int image = MakeImage(16, 16, quarters);
    // The corners in order are (60, 20), (60, 60), (20, 60), (20, 20); each probe sits 10 pixels
    // inside one corner of that square.
    ASSERT_EQ(DrawImageQuad(60, 20, 60, 60, 20, 60, 20, 20, image, 1), 0);
    ExpectNear(Pixel(50, 30), red, "image top-left");
    ExpectNear(Pixel(50, 50), green, "image top-right");
    ExpectNear(Pixel(30, 50), blue, "image bottom-right");
    ExpectNear(Pixel(30, 30), white, "image bottom-left");
    ExpectNear(Pixel(70, 40), {0, 0, 0, 255}, "outside the quad");
}

// Corners that cannot become pixels (not a number, beyond int) leave the target untouched;
// finite ones draw as the integer quad does.
TEST_F(KitDrawing, FloatQuadWithACornerOutOfRangeDrawsNothing)
{
    const int image = MakeImage(1, 1, {{255, 255, 255, 255}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinity are values no pixel can have; 1e30 and -3e9 lie beyond int's range of about
    // plus or minus 2.1e9.
    for (const double bad : {nan, std::numeric_limits<double>::infinity(), 1e30, -3e9}) {
        DrawImageQuadF(0.0, 0.0, 10.0, 0.0, 10.0, bad, 0.0, 10.0, image);
        ExpectNear(Pixel(5, 5), {0, 0, 0, 255}, "nothing drawn");
    }
    // The same square with corners at 10.5 covers (5, 5).
    DrawImageQuadF(0.0, 0.0, 10.5, 0.0, 10.5, 10.5, 0.0, 10.5, image);
    ExpectNear(Pixel(5, 5), {255, 255, 255, 255}, "a finite quad draws");
}

TEST_F(KitDrawing, QuadHonoursBlendAndTint)
{
    const int image = MakeImage(1, 1, {{200, 200, 200, 255}});
    // The tint turns 200 into (200, 0, 200); added at 128 of 255, that is about 100 per lit
    // channel over black.
    SetBlendMode(KIT_BLEND_ADD, 128);
    SetTintRGB(255, 0, 255);
    DrawImageQuad(0, 0, 10, 0, 10, 10, 0, 10, image, 1);
    ExpectNear(Pixel(5, 5), {100, 0, 100, 255}, "added at half strength, tinted");
}

TEST_F(KitDrawing, RotationTurnsClockwiseAroundTheImageCentreAndMirrorFlipsFirst)
{
    // 20x10: left half red, right half blue.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            pixels.push_back(x < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
        }
    }
    const int image = MakeImage(20, 10, pixels);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};

    // 20 by 10 scaled by 2 is 40 by 20, centred on (50, 50): x 30 to 70 and y 40 to 60, so (29,
    // 50) and (50, 61) fall just outside.
    DrawImageRotated(50, 50, 2.0, 0.0, image, 1);
    ExpectNear(Pixel(31, 41), red, "scaled, left edge");
    ExpectNear(Pixel(68, 58), blue, "scaled, right edge");
    ExpectNear(Pixel(29, 50), black, "left of the scaled image");
    ExpectNear(Pixel(50, 61), black, "below the scaled image");

    ClearTarget();
    // A clockwise quarter turn stands the image 10 wide and 20 tall, over x 45 to 55, so (43, 50)
    // is outside; the left half rises to the top.
    DrawImageRotated(50, 50, 1.0, std::numbers::pi / 2, image, 1);
    ExpectNear(Pixel(50, 43), red, "quarter turn: the left half goes up");
    ExpectNear(Pixel(50, 57), blue, "quarter turn: the right half goes down");
    ExpectNear(Pixel(43, 50), black, "quarter turn: narrow now");

    ClearTarget();
    // The last argument mirrors: red moves to the right half, and the turn then carries it down.
    DrawImageRotated(50, 50, 1.0, std::numbers::pi / 2, image, 1, 1);
    ExpectNear(Pixel(50, 43), blue, "mirrored then turned");
    ExpectNear(Pixel(50, 57), red, "mirrored then turned");
}

TEST_F(KitDrawing, OddSizedImageCentresOnTheHalfPixel)
{
    // A 3x3 image centred on (10.5, 10.5) covers pixels 9 to 11 exactly.
    const int image = MakeImage(3, 3, std::vector<Rgba>(9, Rgba{255, 255, 255, 255}));
    // 3 pixels wide centred on 10.5 spans 9 to 12, with 12 excluded.
    DrawImageRotated(10.5, 10.5, 1.0, 0.0, image, 1);
    ExpectNear(Pixel(9, 9), {255, 255, 255, 255}, "first covered pixel");
    ExpectNear(Pixel(11, 11), {255, 255, 255, 255}, "last covered pixel");
    ExpectNear(Pixel(8, 10), {0, 0, 0, 255}, "left of it");
    ExpectNear(Pixel(12, 10), {0, 0, 0, 255}, "right of it");
}

TEST_F(KitDrawing, RectangleEndsAreExclusiveAndOutlinesHollow)
{
    const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // Ends are exclusive: (10, 10)-(20, 15) fills x 10 to 19 and y 10 to 14. A last argument of 0
    // draws only the border.
    DrawRectangle(10, 10, 20, 15, PackColor(255, 255, 255), 1);
    EXPECT_EQ(Pixel(10, 10), white);
    EXPECT_EQ(Pixel(19, 14), white);
    EXPECT_EQ(Pixel(20, 14), black);
    EXPECT_EQ(Pixel(19, 15), black);
    DrawRectangle(30, 30, 40, 40, PackColor(255, 255, 255), 0);
    EXPECT_EQ(Pixel(30, 35), white);
    EXPECT_EQ(Pixel(39, 35), white);
    EXPECT_EQ(Pixel(35, 35), black);
}

TEST_F(KitDrawing, CirclesAndLinesLandOnTheirPixels)
{
    const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // Radius 10 includes (60, 50) but not (61, 50); (58, 58) lies about 11.3 from the centre,
    // outside.
    DrawCircleAt(50, 50, 10, PackColor(255, 255, 255), 1);
    EXPECT_EQ(Pixel(50, 50), white);
    EXPECT_EQ(Pixel(60, 50), white);
    EXPECT_EQ(Pixel(50, 40), white);
    EXPECT_EQ(Pixel(61, 50), black);
    EXPECT_EQ(Pixel(58, 58), black) << "outside the round edge";
    ClearTarget();
    DrawCircleAt(50, 50, 10, PackColor(255, 255, 255), 0);
    EXPECT_EQ(Pixel(60, 50), white);
    EXPECT_EQ(Pixel(50, 60), white);
    EXPECT_EQ(Pixel(50, 50), black) << "an outline is hollow";
    ClearTarget();
    DrawLineSegment(10, 80, 30, 80, PackColor(255, 255, 255));
    EXPECT_EQ(Pixel(20, 80), white);
    EXPECT_EQ(Pixel(20, 81), black);
    // Thickness 5 reaches the row below the line's own.
    DrawLineSegment(10, 90, 30, 90, PackColor(255, 255, 255), 5);
    EXPECT_EQ(Pixel(20, 91), white) << "a thick line is wide";
}

TEST_F(KitDrawing, TranslucentOutlineDrawsEachPixelOnce)
{
    // One add at 64 of 255 leaves red near 64; a pixel drawn twice would reach about 128, well
    // over the limit of 66.
    SetBlendMode(KIT_BLEND_ADD, 64);
    DrawCircleAt(50, 50, 20, PackColor(255, 255, 255), 0);
    SetBlendMode(KIT_BLEND_NONE, 0);
    for (int y = 28; y <= 72; ++y) {
        for (int x = 28; x <= 72; ++x) {
            EXPECT_LE(Pixel(x, y)[0], 66) << "pixel (" << x << ", " << y << ") drawn twice";
        }
    }
}

TEST_F(KitDrawing, ClipHoldsAcrossPresentAndSelectingATargetResetsIt)
{
    // The clip takes corners with exclusive ends: (9, 9) is inside and (10, 10) outside.
    SetClipRect(0, 0, 10, 10);
    PresentFrame();
    DrawRectangle(0, 0, 100, 100, PackColor(255, 255, 255), 1);
    EXPECT_EQ(Pixel(9, 9)[0], 255);
    EXPECT_EQ(Pixel(10, 10)[0], 0) << "clip lost by presenting";
    // Selecting the target again resets the clip to the whole canvas.
    SelectDrawTarget(canvas_);
    DrawRectangle(0, 0, 100, 100, PackColor(255, 0, 0), 1);
    EXPECT_EQ(Pixel(50, 50)[0], 255) << "clip kept after selecting the target again";
}

TEST_F(KitDrawing, EmptyOrInvertedClipDrawsNothing)
{
    // x1 equal to x2 gives an empty clip; corners given backwards give an inverted one.
    for (const std::array<int, 4>& clip : {std::array<int, 4>{10, 10, 10, 20}, std::array<int, 4>{20, 20, 10, 10}}) {
        SetClipRect(clip[0], clip[1], clip[2], clip[3]);
        DrawRectangle(0, 0, 100, 100, PackColor(255, 255, 255), 1);
        EXPECT_EQ(Pixel(10, 10)[0], 0);
        EXPECT_EQ(Pixel(50, 50)[0], 0);
    }
}

TEST_F(KitDrawing, PresentKeepsDrawingInTheSelectedTarget)
{
    PresentFrame();
    DrawRectangle(0, 0, 1, 1, PackColor(255, 255, 255), 1);
    EXPECT_EQ(Pixel(0, 0)[0], 255);
}

TEST_F(KitDrawing, StretchedImageFillsItsRectangleAndBackwardsCornersMirror)
{
    // A red and a blue pixel stretched to 40 by 10: the left 20 columns are red and the right 20
    // blue.
    const int image = MakeImage(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    DrawImageStretched(0, 0, 40, 10, image, 1);
    EXPECT_EQ(Pixel(5, 5)[0], 255);
    EXPECT_EQ(Pixel(35, 5)[2], 255);
    EXPECT_EQ(Pixel(40, 5)[2], 0) << "x2 is exclusive";
    // x1 of 40 and x2 of 0 run backwards, so the image is drawn mirrored, with blue on the left.
    DrawImageStretched(40, 20, 0, 30, image, 1);
    EXPECT_EQ(Pixel(5, 25)[2], 255) << "mirrored";
}

TEST_F(KitDrawing, WithDrawingOffNothingChanges)
{
    const int image = MakeImage(1, 1, {{255, 255, 255, 255}});
    // While drawing is off, each call still returns 0; the scan below covers pixels that every
    // call would have touched.
    KitSetDrawingEnabled(false);
    EXPECT_FALSE(KitDrawingEnabled());
    EXPECT_EQ(DrawRectangle(0, 0, 100, 100, PackColor(255, 255, 255), 1), 0);
    EXPECT_EQ(DrawImageAt(0, 0, image, 1), 0);
    EXPECT_EQ(DrawImageRotated(5, 5, 3.0, 1.0, image, 1), 0);
    EXPECT_EQ(DrawImageQuad(0, 0, 9, 0, 9, 9, 0, 9, image, 1), 0);
    EXPECT_EQ(DrawCircleAt(5, 5, 5, PackColor(255, 255, 255), 1), 0);
    EXPECT_EQ(DrawTextAt(0, 0, "HELLO", PackColor(255, 255, 255)), 0);
    KitSetDrawingEnabled(true);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(Pixel(x, y)[0], 0);
        }
    }
}

TEST_F(KitDrawing, BackBufferHasTheScreenModeSize)
{
    // The back buffer becomes 320 by 200: (319, 199) is its last pixel, x 320 or y 200 is outside
    // and reads -1, and a width of 0 is refused.
    ASSERT_EQ(SetScreenMode(320, 200, 32, 60), 0);
    uint8_t rgba[4];
    EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, 319, 199, rgba), 0);
    EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, 320, 0, rgba), -1);
    EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, 0, 200, rgba), -1);
    EXPECT_EQ(SetScreenMode(0, 200, 32, 60), -1);
}

}  // namespace

// The game's bullets are 17x17 cells drawn turned about whole-pixel points. Such a cell
// has no pixel whose centre is the point: its centre pixel must still be drawn, on the
// same target pixel at every angle (the one it takes upright), or the bullet's core winks
// out and the bullet shakes by a pixel as it turns.
TEST_F(KitDrawing, TurnedOddSizedSpriteKeepsItsCentrePixelWhereTheUprightOneHasIt)
{
    // A 17 by 17 white sprite with one red core pixel at (8, 8).
    constexpr int kSide = 17;
    const Rgba core{255, 0, 0, 255};
    std::vector<Rgba> pixels(kSide * kSide, Rgba{255, 255, 255, 255});
    pixels[kSide / 2 * kSide + kSide / 2] = core;
    const int image = MakeImage(kSide, kSide, pixels);
    constexpr double kPi = std::numbers::pi;
    struct Case {
        double point;
        double angle;
        int mirror;
    };
    // Points on whole, half and quarter pixels; tiny angles either side of 0, quarter and half
    // turns, other angles, and one mirrored draw.
    const Case cases[] = {{50.0, 0.0, 0},      {50.0, 1e-6, 0},    {50.0, -1e-6, 0},     {50.0, kPi / 2, 0},
                          {50.0, kPi, 0},      {50.0, 1.5 * kPi, 0}, {50.0, kPi / 6, 0}, {50.0, 1.0, 0},
                          {50.0, kPi / 4, 1},  {50.5, 0.0, 0},    {50.5, kPi / 2, 0},   {50.5, kPi / 6, 0},
                          {50.25, 0.0, 0},     {50.25, kPi / 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << ", angle " << c.angle << ", mirror " << c.mirror);
        ClearTarget();
        // The upright draw sets the reference: where the core lands at angle 0.
        DrawImageRotated(c.point, c.point, 1.0, 0.0, image, 1);
        int uprightX = -1;
        int uprightY = -1;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (Pixel(x, y) == core) {
                    uprightX = x;
                    uprightY = y;
                }
            }
        }
        ClearTarget();
        DrawImageRotated(c.point, c.point, 1.0, c.angle, image, 1, c.mirror);
        std::vector<std::pair<int, int>> cores;
        double sumX = 0.0;
        double sumY = 0.0;
        int drawn = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Rgba p = Pixel(x, y);
                if (p == core) {
                    cores.emplace_back(x, y);
                }
                // White and red both have red 255 and the ground has 0, so this counts every
                // sprite pixel, weighted at its middle.
                if (p[0] > 128) {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    ++drawn;
                }
            }
        }
        // A turn that misses the core altogether stops the whole test here.
        ASSERT_FALSE(cores.empty()) << "the centre pixel is not drawn";
        for (const auto& [x, y] : cores) {
            // A single core pixel must land exactly on the upright one; when the core covers two
            // target pixels, each may be one step off.
            EXPECT_LE(std::abs(x - uprightX) + std::abs(y - uprightY), cores.size() > 1 ? 1 : 0)
                << "centre pixel at (" << x << ", " << y << "), upright at (" << uprightX << ", " << uprightY << ")";
        }
        // The whole sprite stays centred there too: its pixels balance on the centre
        // pixel's middle, within what a turned edge of whole pixels allows.
        ASSERT_GT(drawn, 0);
        EXPECT_NEAR(sumX / drawn, uprightX + 0.5, 0.1);
        EXPECT_NEAR(sumY / drawn, uprightY + 0.5, 0.1);
    }
}
