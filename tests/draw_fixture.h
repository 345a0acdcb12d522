// The play field drawn into a 768x432 picture in the kit's renderer, with fixture images
// made by the test and every value the drawing reads put back to a plain start: no
// scroll, no shake, no fast-forward, no overlays, no stage clear, empty image tables.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/image_tables.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/staff_roll.h"
#include "kit/kit.h"
#include "playfield/effect_pool.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

// Glyph cells coloured (2 x cell, mark, 40): a drawn character reads back as its cell and
// its font.
constexpr uint8_t kFontLargeMark = 100, kFontLarge2Mark = 160, kFontSmallMark = 220;

class DrawFixture : public GameStateTest {
protected:
    void SetUp() override
    {
        ClearImageTables();
        gScrollX = gScrollY = 0.0;
        gShakeX = gShakeY = 0;
        gFastForwardPhase = 0;
        // The frozen frame ends with the status overlays: no fade, pause menu, warp aim or
        // boss gauge over it.
        gFadeLevel = 0;
        gPaused = 0;
        gWarpAiming = 0;
        gBossGaugeVisible = 0;
        gStageClearTimer = 0;
        gStageFrame = 0;
        gStage = 1;
        gBgMode = 0;
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllFlyers();
        std::memset(gEffects, 0, sizeof gEffects);
        std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
        std::memset(gHearts, 0, sizeof gHearts);
        std::memset(gBanners, 0, sizeof gBanners);
        // The kit's drawing state outlives a test; the game draws its frames unfiltered.
        SetSampleFilter(KIT_FILTER_NEAREST);
        SetBlendMode(KIT_BLEND_NONE, 0);
        SetTintRGB(255, 255, 255);
        screen_ = CreateOffscreenImage(768, 432, 0);
        SelectDrawTarget(screen_);
        ClearTarget();
    }
    void TearDown() override
    {
        SetBlendMode(KIT_BLEND_NONE, 0);
        SetTintRGB(255, 255, 255);
    }

    static void ClearImageTables()
    {
        for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
            const ImageTableShape shape = ImageTableOf(t);
            std::fill(shape.cells, shape.cells + shape.rows * shape.cellsPerRow, 0);
        }
    }

    // A loaded image whose pixel (x, y) is colourAt(x, y).
    int MakeImage(int width, int height, const std::function<Rgba(int, int)>& colourAt)
    {
        const std::string path = (folder_.path() / ("image" + std::to_string(++made_) + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, colourAt));
        return LoadImageFile(path.c_str());
    }
    int MakeSolid(int width, int height, Rgba colour)
    {
        return MakeImage(width, height, [colour](int, int) { return colour; });
    }

    void LoadGlyphFonts()
    {
        auto glyphs = [](uint8_t mark) { return [mark](int cell) { return Rgba{uint8_t(cell * 2), mark, 40, 255}; }; };
        const auto dir = folder_.path();
        WriteCellSheet((dir / "font.png").string(), 16, 6, 20, 20, glyphs(kFontLargeMark));
        WriteCellSheet((dir / "font2.png").string(), 16, 6, 20, 20, glyphs(kFontLarge2Mark));
        WriteCellSheet((dir / "font_small.png").string(), 16, 6, 16, 16, glyphs(kFontSmallMark));
        LoadImageCells((dir / "font.png").c_str(), 96, 16, 6, 20, 20, gFontLarge);
        LoadImageCells((dir / "font2.png").c_str(), 96, 16, 6, 20, 20, gFontLarge2);
        LoadImageCells((dir / "font_small.png").c_str(), 96, 16, 6, 16, 16, gFontSmall);
    }
    // The glyph cell whose centre is at (x, y), -1 for none; mark names its font.
    int GlyphAt(int x, int y, uint8_t* mark = nullptr)
    {
        const Rgba p = Pixel(x, y);
        if (mark) *mark = p[1];
        return p[2] == 40 ? p[0] / 2 : -1;
    }

    Rgba Pixel(int x, int y) { return ReadPixel(screen_, x, y); }

    TempFolder folder_;
    KitSession kit_;
    int screen_ = 0;
    int made_ = 0;
};

inline void ExpectColour(const Rgba& got, int r, int g, int b, const std::string& what, int tolerance = 3)
{
    EXPECT_NEAR(got[0], r, tolerance) << what << " red";
    EXPECT_NEAR(got[1], g, tolerance) << what << " green";
    EXPECT_NEAR(got[2], b, tolerance) << what << " blue";
}
