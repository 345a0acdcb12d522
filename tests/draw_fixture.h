// The play field drawn into a 768x432 picture in the kit's renderer, with fixture images
// made by the test and every value the drawing reads put back to a plain start: no
// scroll, no shake, no fast-forward, no overlays, no stage clear, empty image tables.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/balance_table.h"
#include "core/image_tables.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/staff_roll.h"
#include "core/trig_tables.h"
#include "kit/kit.h"
#include "playfield/effect_pool.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_codes.h"
#include "tests/glyph_picture.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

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

    // For pictures of objects moved by their own updates: a still field of the stage, the
    // built-in balance on NORMAL, the ship far away and nothing dying or cleared, every
    // enemy band open and the obstacle table empty.
    static void QuietField(uint16_t stage, uint16_t standardSet)
    {
        BuildTrigTables();
        gBalance = kBuiltInBalance;
        gStage = stage;
        gStandardSet = standardSet;
        gDifficulty = DIFF_NORMAL;
        gScrollSpeed = 0.0;
        gScrollDir = 0;
        gViewMoved = 0;
        gBossSlot = -1;
        gDeathTimer = 0;
        gStageCleared = 0;
        gPlayerMapX = gPlayerMapY = -5000.0;
        for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_LIMIT[band];
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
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

    // Glyph cells coloured (2 x cell, mark, 40): a drawn character reads back as its cell
    // and its font (tests/glyph_picture.h).
    void LoadGlyphFonts() { LoadGlyphFontsFrom(folder_.path()); }
    // The glyph cell drawn at (x, y), -1 for none; mark names its font.
    int GlyphAt(int x, int y, uint8_t* mark = nullptr) { return GlyphOfPixel(Pixel(x, y), mark); }

    Rgba Pixel(int x, int y) { return ReadPixel(screen_, x, y); }
    // The picture as drawn so far, for reading figures back.
    Picture Shot() const { return Picture(screen_); }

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
