// Image handles: loading with the colour key, cells, sub-images, off-screen images and
// what stale or bad handles answer.
#include "kit/kit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Rgba = std::array<uint8_t, 4>;

// Writes a PNG whose pixels are given row by row.
void WritePng(const fs::path& path, int width, int height, std::initializer_list<Rgba> pixels)
{
    // The surface is 32-bit RGBA and pixel i goes to row i / width, column i % width, stepping
    // rows by pitch so any row padding is skipped; with width 2, i = 3 lands at row 1, column 1.
    // An ASSERT here returns only from this helper, so the calling test records the failure and
    // carries on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    int i = 0;
    for (const Rgba& p : pixels) {
        auto* at = static_cast<uint8_t*>(surface->pixels) + (i / width) * surface->pitch + (i % width) * 4;
        std::copy(p.begin(), p.end(), at);
        ++i;
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0);
    SDL_FreeSurface(surface);
}

// Uses EXPECT instead of ASSERT so a failed read still hands back the zeroed value and the test
// goes on checking.
Rgba Pixel(int target, int x, int y)
{
    Rgba rgba{};
    EXPECT_EQ(KitReadPixel(target, x, y, rgba.data()), 0);
    return rgba;
}

// Each test gets a fresh kit and a temporary folder, with a 16x16 off-screen canvas selected as
// the target and filled green, so a transparent pixel drawn onto it reads back as green.
class KitImages : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitKit(), 0);
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
        canvas_ = CreateOffscreenImage(16, 16, 0);
        ASSERT_GT(canvas_, 0);
        ASSERT_EQ(SelectDrawTarget(canvas_), 0);
        DrawRectangle(0, 0, 16, 16, PackColor(0, 255, 0), 1);   // green ground
    }
    void TearDown() override
    {
        // Several tests set a colour key that only later loads use, so each teardown resets it to
        // -1 components before the next test starts.
        SetColorKey(-1, -1, -1);
        EndKit();
    }
    std::string File(const char* name) const { return (folder_ / name).string(); }

    TempFolder temp_;
    fs::path folder_;
    int canvas_ = 0;
};

// Only an exact match is keyed: (255, 0, 255) lets the green ground through, while (254, 0, 255),
// one step away, is drawn as it is.
TEST_F(KitImages, ColorKeyMakesExactKeyPixelsTransparentInLaterLoads)
{
    WritePng(File("keyed.png"), 2, 1, {{255, 0, 255, 255}, {254, 0, 255, 255}});
    SetColorKey(255, 0, 255);
    const int image = LoadImageFile(File("keyed.png").c_str());
    ASSERT_GT(image, 0);
    DrawImageAt(0, 0, image, 1);
    EXPECT_EQ(Pixel(canvas_, 0, 0), (Rgba{0, 255, 0, 255})) << "the key colour shows the ground";
    EXPECT_EQ(Pixel(canvas_, 1, 0), (Rgba{254, 0, 255, 255})) << "a near colour is kept";
}

// A white pixel and a key pixel are stretched from 2 to 16 wide with bilinear filtering, so the
// columns between them blend the two. The check demands blue minus green of at most 2 at every x,
// which holds for white, black, the green ground and their mixes but not for any pink blend.
// Nearest filtering is put back afterwards so later draws are not smoothed.
TEST_F(KitImages, KeyPixelsAreBlackSoBilinearScalingLeavesNoPinkFringe)
{
    WritePng(File("edge.png"), 2, 1, {{255, 255, 255, 255}, {255, 0, 255, 255}});
    SetColorKey(255, 0, 255);
    const int image = LoadImageFile(File("edge.png").c_str());
    ASSERT_GT(image, 0);
    SetSampleFilter(KIT_FILTER_BILINEAR);
    DrawImageStretched(0, 0, 16, 1, image, 1);
    SetSampleFilter(KIT_FILTER_NEAREST);
    for (int x = 0; x < 16; ++x) {
        const Rgba p = Pixel(canvas_, x, 0);
        EXPECT_LE(static_cast<int>(p[2]) - static_cast<int>(p[1]), 2) << "magenta tint at x " << x;
    }
}

// Cells are numbered left to right, then top to bottom, so cell 2 is the blue lower-left one. Each
// is drawn at x 4*i, y 8 and sampled at (4*i + 1, 9), a pixel inside the cell.
TEST_F(KitImages, CellsAreCutRowByRow)
{
    // A 2x2 grid of 2x2 cells: red, green / blue, white.
    const Rgba r{255, 0, 0, 255}, g{0, 128, 0, 255}, b{0, 0, 255, 255}, w{255, 255, 255, 255};
    WritePng(File("sheet.png"), 4, 4, {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w});
    int cells[4] = {0, 0, 0, 0};
    ASSERT_EQ(LoadImageCells(File("sheet.png").c_str(), 4, 2, 2, 2, 2, cells), 0);
    const Rgba expected[4] = {r, g, b, w};
    for (int i = 0; i < 4; ++i) {
        int width = 0, height = 0;
        ASSERT_EQ(GetImageSize(cells[i], &width, &height), 0);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        DrawImageAt(4 * i, 8, cells[i], 1);
        EXPECT_EQ(Pixel(canvas_, 4 * i + 1, 9), expected[i]) << "cell " << i;
    }
}

// Six cells laid 3 across with 2 pixels each need a 6-pixel-wide sheet, more than the 4 written.
// Every entry starts at 7, so the test proves failure overwrites each one with -1 instead of
// leaving it untouched.
TEST_F(KitImages, SheetTooSmallOrMissingFailsWithEveryCellMinusOne)
{
    WritePng(File("small.png"), 4, 4, {});
    int cells[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(LoadImageCells(File("small.png").c_str(), 6, 3, 2, 2, 2, cells), -1);
    for (int cell : cells) {
        EXPECT_EQ(cell, -1);
    }
    int more[2] = {7, 7};
    EXPECT_EQ(LoadImageCells(File("absent.png").c_str(), 2, 2, 1, 2, 2, more), -1);
    EXPECT_EQ(more[0], -1);
    EXPECT_EQ(more[1], -1);
}

TEST_F(KitImages, MissingOrCorruptFilesLoadAsMinusOne)
{
    // The file starts with a real PNG signature followed by junk, so the load has to fail after
    // the header check too, not only when the file is missing or the name is null.
    std::ofstream(File("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n but then nothing";
    EXPECT_EQ(LoadImageFile(File("absent.png").c_str()), -1);
    EXPECT_EQ(LoadImageFile(File("broken.png").c_str()), -1);
    EXPECT_EQ(LoadImageFile(nullptr), -1);
}

// The folders and extension are written in mixed case and asked for in lower case, so the lookup
// must match names regardless of case.
TEST_F(KitImages, MixedCaseFileNamesAreFound)
{
    fs::create_directories(folder_ / "Data" / "Map");
    WritePng(folder_ / "Data" / "Map" / "bak30.PNG", 1, 1, {{1, 2, 3, 255}});
    EXPECT_GT(LoadImageFile(File("data/map/bak30.png").c_str()), 0);
}

// The part cut at x 1 of the 2-wide sheet is its blue pixel. A 2-wide part starting there would
// reach past the sheet. After the sheet handle is released, the part still draws blue.
TEST_F(KitImages, SubImagesAndCellsOutliveTheirSheetHandle)
{
    const Rgba r{255, 0, 0, 255}, b{0, 0, 255, 255};
    WritePng(File("pair.png"), 2, 1, {r, b});
    const int sheet = LoadImageFile(File("pair.png").c_str());
    const int right = DeriveSubImage(1, 0, 1, 1, sheet);
    ASSERT_GT(right, 0);
    EXPECT_EQ(DeriveSubImage(1, 0, 2, 1, sheet), -1) << "a part reaching outside its source";
    ASSERT_EQ(ReleaseImage(sheet), 0);
    EXPECT_EQ(DrawImageAt(5, 5, right, 1), 0);
    EXPECT_EQ(Pixel(canvas_, 5, 5), b);
}

// A released handle, -1 and 0 are each refused by every call. The canvas still reading green at
// (0, 0) shows that nothing was drawn, and a new load returns a handle larger than the released
// one.
TEST_F(KitImages, StaleAndBadHandlesAnswerMinusOneAndAreNeverReused)
{
    WritePng(File("dot.png"), 1, 1, {{9, 9, 9, 255}});
    const int first = LoadImageFile(File("dot.png").c_str());
    ASSERT_GT(first, 0);
    ASSERT_EQ(ReleaseImage(first), 0);
    int width = 0;
    for (int handle : {first, -1, 0}) {
        EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
        EXPECT_EQ(DrawImageRotated(4, 4, 1.0, 0.0, handle, 1), -1);
        EXPECT_EQ(DrawImageQuad(0, 0, 1, 0, 1, 1, 0, 1, handle, 1), -1);
        EXPECT_EQ(GetImageSize(handle, &width, nullptr), -1);
        EXPECT_EQ(DeriveSubImage(0, 0, 1, 1, handle), -1);
        EXPECT_EQ(ReleaseImage(handle), -1);
        EXPECT_EQ(SelectDrawTarget(handle), -1);
    }
    EXPECT_EQ(Pixel(canvas_, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_GT(LoadImageFile(File("dot.png").c_str()), first);
}

// Neither a loaded image nor a part cut from the off-screen canvas can be selected as a draw
// target.
TEST_F(KitImages, OnlyOffscreenImagesAreDrawTargets)
{
    WritePng(File("dot.png"), 1, 1, {{9, 9, 9, 255}});
    const int loaded = LoadImageFile(File("dot.png").c_str());
    EXPECT_EQ(SelectDrawTarget(loaded), -1);
    EXPECT_EQ(SelectDrawTarget(DeriveSubImage(0, 0, 4, 4, canvas_)), -1);
}

// Drawing after the selected canvas is released lands on KIT_BACK_BUFFER instead of failing.
TEST_F(KitImages, ReleasingTheSelectedTargetFallsBackToTheBackBuffer)
{
    ASSERT_EQ(ReleaseImage(canvas_), 0);
    EXPECT_EQ(DrawRectangle(0, 0, 2, 2, PackColor(255, 0, 0), 1), 0);
    EXPECT_EQ(Pixel(KIT_BACK_BUFFER, 1, 1), (Rgba{255, 0, 0, 255}));
}

TEST_F(KitImages, OffscreenImageWithoutAlphaDrawsOpaque)
{
    // A key pixel drawn into an opaque image leaves black there, not a hole.
    WritePng(File("keyed.png"), 1, 1, {{255, 0, 255, 255}});
    SetColorKey(255, 0, 255);
    const int keyed = LoadImageFile(File("keyed.png").c_str());
    const int opaque = CreateOffscreenImage(2, 2, 0);
    ASSERT_EQ(SelectDrawTarget(opaque), 0);
    DrawImageAt(0, 0, keyed, 0);
    // The canvas must be selected again before the opaque image is drawn into it and read back at
    // (8, 8).
    ASSERT_EQ(SelectDrawTarget(canvas_), 0);
    DrawImageAt(8, 8, opaque, 1);
    EXPECT_EQ(Pixel(canvas_, 8, 8), (Rgba{0, 0, 0, 255}));
}

}  // namespace
