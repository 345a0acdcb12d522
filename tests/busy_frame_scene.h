// A busy play-field scene for the golden picture and the drawing benchmark: every pool
// full, both tile layers and both background layers, the status strip, boss gauge, decoy,
// banner and shake. Images are small patterns made here; nothing random.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "shell/frame_end.h"
#include "shell/status_overlays.h"
#include "tests/image_fixture.h"

namespace busy_frame {

// The top-left quarter is magenta (255, 0, 255), the colour key LoadImages sets, so that corner is
// clear; edges are at full strength, and the body ramps k from 120 at x 0 to 220 at x w - 1, e.g.
// w 24, x 23: 120 + 100 * 23 / 23 = 220.
inline Rgba Shade(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // A lit edge, a darker body and a clear corner, so turns and mirrors show.
    if (x < w / 4 && y < h / 4) return Rgba{255, 0, 255, 255};
    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    // std::max keeps a 1-pixel-wide image from dividing by zero.
    const int k = edge ? 255 : 120 + 100 * x / std::max(1, w - 1);
    return Rgba{uint8_t(r * k / 255), uint8_t(g * k / 255), uint8_t(b * k / 255), 255};
}

// Writes name.png into folder from Shade and returns the handle LoadImageFile gives for it.
inline int MakePattern(const std::filesystem::path& folder, const std::string& name, int w, int h, uint8_t r, uint8_t g,
                       uint8_t b)
{
    const std::string path = (folder / (name + ".png")).string();
    WritePng(path, w, h, [=](int x, int y) { return Shade(x, y, w, h, r, g, b); });
    return LoadImageFile(path.c_str());
}

// Fills the image tables with fixture images made in folder.
inline void LoadImages(const std::filesystem::path& folder)
{
    // Matches the clear corner Shade paints, so every pattern has a transparent quarter.
    SetColorKey(255, 0, 255);
    // Ten types, two frames each; enemy width grows by 4 per type (type 9: 24 + 36 = 60) and the
    // frame changes the blue channel.
    for (int type = 0; type < 10; ++type) {
        for (int frame = 0; frame < 2; ++frame) {
            const std::string id = std::to_string(type) + "_" + std::to_string(frame);
            gEnemyImages[type][frame] = MakePattern(folder, "enemy" + id, 24 + 4 * type, 28, uint8_t(60 + 19 * type),
                                                    uint8_t(200 - 15 * type), uint8_t(40 + 100 * frame));
            gPartImages[type][frame] = MakePattern(folder, "part" + id, 28, 10 + 2 * type, 220, uint8_t(20 * type), 90);
        }
    }
    for (int type = 0; type < 4; ++type) {
        const int bullet = MakePattern(folder, "bullet" + std::to_string(type), 10 + 2 * type, 10, 255,
                                       uint8_t(60 * type), 40);
        // One pattern fills every animation cell of a bullet type, so any animFrame draws the same
        // picture.
        std::fill(gBulletImages[type], gBulletImages[type] + ANIM_IMAGE_CELLS, bullet);
    }
    gLaserTailImages[0] = MakePattern(folder, "tail", 32, 16, 90, 240, 255);
    for (int kind = 0; kind < 6; ++kind) {
        const int fx = MakePattern(folder, "effect" + std::to_string(kind), 16 + 6 * kind, 16 + 6 * kind, 255,
                                   uint8_t(200 - 30 * kind), uint8_t(30 * kind));
        std::fill(gEffectImages[kind], gEffectImages[kind] + ANIM_IMAGE_CELLS, fx);
    }
    for (int kind = 0; kind < 2; ++kind) {
        const int flyer = MakePattern(folder, "flyer" + std::to_string(kind), 20, 20, 100, 255, uint8_t(100 * kind));
        std::fill(gFlyerImages[kind], gFlyerImages[kind] + OBJECT_IMAGE_CELLS, flyer);
    }
    for (int kind = 0; kind < 8; ++kind) {
        const int shot = MakePattern(folder, "shot" + std::to_string(kind), 18, 8, 120, 200, 255);
        std::fill(gWeaponImages[kind], gWeaponImages[kind] + ANIM_IMAGE_CELLS, shot);
    }
    // Slots 0 to 16 are the ship's bank frames, all one pattern; 17 and 18 are loaded separately.
    for (int i = 0; i < 17; ++i) gShipImages[i] = MakePattern(folder, "ship" + std::to_string(i), 48, 32, 230, 230, 240);
    gShipImages[17] = MakePattern(folder, "arm", 20, 8, 180, 180, 200);
    gShipImages[18] = MakePattern(folder, "decoy", 48, 32, 200, 120, 240);
    for (int i = 0; i < 4; ++i) gShieldImages[i] = MakePattern(folder, "shield" + std::to_string(i), 64, 48, 80, 160, 255);
    gTargetImages[0] = MakePattern(folder, "target0", 40, 40, 255, 255, 0);
    gTargetImages[1] = MakePattern(folder, "target1", 30, 30, 255, 128, 0);
    for (int kind = 0; kind < 2; ++kind) {
        for (int frame = 0; frame < 4; ++frame) {
            gItemImages[kind][frame] = MakePattern(folder, "heart" + std::to_string(kind * 4 + frame), 20, 18, 255,
                                                   uint8_t(40 * frame), uint8_t(120 * kind));
        }
    }
    // One pattern serves each block of 16 chip numbers, and the grids below use only multiples of
    // 16, so each drawn chip is the first of its block.
    for (int chip = 0; chip < MAP_CHIP_IMAGES; chip += 16) {
        const int rear = MakePattern(folder, "rear" + std::to_string(chip), 32, 32, uint8_t(chip), 60, 120);
        const int terrain = MakePattern(folder, "terrain" + std::to_string(chip), 32, 32, 140, uint8_t(chip), 60);
        const int far = MakePattern(folder, "far" + std::to_string(chip), 64, 64, 20, 40, uint8_t(chip / 2 + 60));
        const int near = MakePattern(folder, "near" + std::to_string(chip), 64, 64, 40, uint8_t(chip / 2 + 40), 30);
        for (int k = chip; k < chip + 16; ++k) {
            gMapChipImages[MAPCHIP_REAR_TILES][k] = rear;
            gMapChipImages[MAPCHIP_TERRAIN][k] = terrain;
            gMapChipImages[MAPCHIP_BACKGROUND_FAR][k] = far;
            gMapChipImages[MAPCHIP_BACKGROUND_NEAR][k] = near;
        }
    }
    // A cell is opaque only when it is 32 or above and not divisible by 3; its colour shifts with
    // the cell number (cell 95: 245, 65, 200).
    auto glyphs = [](int cell) {
        return Rgba{uint8_t(150 + cell), uint8_t(255 - cell * 2), 200, uint8_t(cell >= 32 && cell % 3 ? 255 : 0)};
    };
    // A sheet of 16 by 6 cells gives the 96 cells that are loaded back below, at 20 and 16 pixels.
    WriteCellSheet((folder / "font.png").string(), 16, 6, 20, 20, glyphs);
    WriteCellSheet((folder / "font_small.png").string(), 16, 6, 16, 16, glyphs);
    LoadImageCells((folder / "font.png").c_str(), 96, 16, 6, 20, 20, gFontLarge);
    LoadImageCells((folder / "font_small.png").c_str(), 96, 16, 6, 16, 16, gFontSmall);
    // The status frame is 768 wide, the full screen width.
    gStatusFrameImage = MakePattern(folder, "waku", 768, 48, 60, 60, 90);
    gLivesIcon = MakePattern(folder, "lives", 20, 16, 250, 250, 250);
    gBossGaugeImages[0] = MakePattern(folder, "gauge", 80, 14, 200, 40, 40);
    gBossGaugeImages[1] = MakePattern(folder, "gauge_frame", 250, 24, 120, 120, 160);
}

// Puts every pool, grid and overlay value of the scene in place.
inline void BuildState()
{
    BuildTrigTables();                      // beams and slashes are turned through them
    gStage = 1;
    gBgMode = 0;                            // the far layer in perspective
    gFastForwardPhase = 0;
    gStageClearTimer = 0;
    gStageFrame = 1234;
    gPaused = 0;
    // Object map X values below add 70.0, so they sit in view at this scroll.
    gScrollX = -70.0;
    gScrollY = 0.0;
    gShakeX = 2;
    gShakeY = -1;
    gBgRows = BG_GRID_ROWS;
    for (int layer = 0; layer < 2; ++layer) {
        gBgVisible[layer] = 1;
        gBgColumns[layer] = BG_GRID_COLUMNS;
        gBgLoopX[layer] = 1;
        gBgLoopY[layer] = 1;
        gBgShiftX[layer] = gBgShiftY[layer] = 0;
        gBgColumnBase[layer] = 0;
        gBgScrollX[layer] = layer == 0 ? -100.5 : -37.0;
        gBgScrollY[layer] = layer == 0 ? 0.0 : -20.0;
        // Values are multiples of 16 from 0 to 240, e.g. layer 1, r 1, c 2: (7 + 6 + 5) % 16 = 2,
        // giving 32.
        for (int r = 0; r < BG_GRID_ROWS; ++r)
            for (int c = 0; c < BG_GRID_COLUMNS; ++c) gBgGrid[layer][r][c] = ((r * 7 + c * 3 + layer * 5) % 16) * 16;
    }
    gMapRows = 14;
    gMapColumns = 96;
    gBackTileSplitChip = 128;
    gTerrainSplitChip = 128;
    gFrontTilesBeforeBand5 = 0;
    for (int r = 0; r < gMapRows; ++r) {
        for (int c = 0; c < gMapColumns; ++c) {
            // Every cell with (r + c) % 3 == 0 is empty (-1); the rest take multiples of 16 below
            // 256.
            gRearTileGrid[r][c] = (r + c) % 3 == 0 ? -1 : ((r * 5 + c) * 16) % 256;
            // Terrain fills only rows 0 and 1 and rows 11 to 13, with chips 16, 64, 112 and 160
            // repeating across the columns.
            gTerrainGrid[r][c] = (r < 2 || r > 10) ? ((c % 4) * 48 + 16) % 256 : -1;
        }
    }

    InitAllEnemies();
    InitAllParts();
    InitAllBullets();
    InitAllFlyers();
    // Every band's end is set to its limit, so all bands are full.
    for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_LIMIT[band];
    int partSlot = 0;
    // Each enemy takes up to three parts while part slots last; part 0 goes into partsB at index
    // 0, and parts 1 and 2 into partsA at indexes 1 and 2.
    for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
        Enemy& e = gEnemies[i];
        e.typeId = i % 10;
        e.state = ENEMY_ACTIVE;
        e.frame = static_cast<int16_t>(i % 2);
        e.mapX = 70.0 + 24 + (i * 53) % 740;
        e.mapY = 20 + (i * 29) % 350;
        e.angle = static_cast<int16_t>((i * 37) % 1024);
        e.radius = 24;
        e.partsBehind = static_cast<uint8_t>(i % 2);
        // Every fourth enemy (i % 4 == 3) gets turn frame 3.
        e.turnFrame = static_cast<uint16_t>((i % 4) * 1 == 3 ? 3 : 0);
        // Every seventh enemy starts flashing with a timer of 200.
        e.flashTimer = static_cast<uint16_t>(i % 7 == 0 ? 200 : 0);
        // Brightness runs from 160 to 255.
        e.brightness = 160 + i % 96;
        for (int k = 0; k < 3 && partSlot < PART_POOL_SIZE; ++k, ++partSlot) {
            Part& p = gParts[partSlot];
            p.typeId = (i + k) % 10;
            p.state = PART_ACTIVE;
            p.owner = &e;
            p.placed = 1;
            p.frame = k % 2;
            p.mapX = e.mapX + (k - 1) * 14;
            p.mapY = e.mapY + 10;
            p.drawAngle = (i * 11 + k * 200) % 1024;
            p.radius = 20;
            p.turnFrame = static_cast<int16_t>(k == 2 ? 3 : 0);
            p.frontWhenTurned = static_cast<uint8_t>(k == 1);
            const bool listA = k != 0;
            (listA ? e.partsA : e.partsB)[k] = static_cast<uint16_t>(partSlot);
        }
    }
    // Bullet types 0 to 3 match the four bullet images; every third bullet is additive, and every
    // 48th is a beam aimed 200 right and 30 down.
    for (int i = 0; i < BULLET_POOL_SIZE; ++i) {
        Bullet& b = gBullets[i];
        b.typeId = i % 4;
        b.state = BULLET_ACTIVE;
        b.animFrame = i % 12;
        b.mapX = 70.0 + (i * 41) % 760;
        b.mapY = (i * 17) % 380;
        b.tailMapX = b.mapX - 10;
        b.tailMapY = b.mapY;
        b.drawAngle = static_cast<int16_t>((i * 61) % 1024);
        b.size = 12;
        b.framesAlive = static_cast<int16_t>(i % 6);
        b.blendMode = i % 3 == 0 ? DRAWBLEND_ADD : DRAWBLEND_NONE;
        if (i % 48 == 0) {                  // a few beams
            b.targetMapX = b.mapX + 200;
            b.targetMapY = b.mapY + 30;
            b.beamImage = 0;
            b.beamWidth = 12;
        }
    }
    for (int i = 0; i < FLYER_POOL_SIZE; ++i) {
        Flyer& f = gFlyers[i];
        f.kind = i % 2;
        f.state = FLYER_ACTIVE;
        f.frame = i % 4;
        f.mapX = 90.0 + (i * 97) % 700;
        f.mapY = 30 + (i * 43) % 320;
        f.drawAngle = static_cast<int16_t>((i * 16) % 1024);
        f.radius = 12;
    }
    // Zeroed first, so every field not set below is zero.
    std::memset(gEffects, 0, sizeof gEffects);
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        Effect& fx = gEffects[i];
        fx.state = EFFECT_ACTIVE;
        fx.kind = i % 6;
        fx.animFrame = static_cast<uint16_t>(i % 12);
        fx.mapX = 70.0 + (i * 71) % 770;
        fx.mapY = (i * 23) % 384;
        fx.scale = 0.5 + (i % 5) * 0.25;
        fx.drawAngle = static_cast<uint16_t>((i * 13) % 1024);
        fx.radius = 16;
        fx.blendMode = i % 2 ? DRAWBLEND_ADD : DRAWBLEND_ALPHA;
        fx.alpha = static_cast<uint16_t>(100 + i % 156);
        fx.colorR = 255;
        fx.colorG = static_cast<uint16_t>(i % 4 == 0 ? 80 : 255);
        fx.colorB = 255;
    }
    // Shot slot 61 is a slash; the others take kinds 0 to 5.
    std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        gPlayerShots.state[i] = SHOT_FLYING;
        gPlayerShots.kind[i] = i == 61 ? uint32_t{SHOT_KIND_SLASH} : uint32_t(i % 6);
        gPlayerShots.mapX[i] = 200.0 + (i * 31) % 560;
        gPlayerShots.mapY[i] = 40 + (i * 19) % 300;
        gPlayerShots.hitAngle[i] = static_cast<uint16_t>((i * 5) % 1024);
        gPlayerShots.drawSize[i] = 20;
        gPlayerShots.scale[i] = 100;
        gPlayerShots.frame[i] = i % 8;
        gPlayerShots.blendMode[i] = i % 2 ? DRAWBLEND_ADD : DRAWBLEND_NONE;
        gPlayerShots.alpha[i] = 200;
        gPlayerShots.endX[i] = gPlayerShots.mapX[i] + 120;
        gPlayerShots.endY[i] = gPlayerShots.mapY[i] - 40;
        gPlayerShots.width[i] = 10;
    }
    // Hearts go in a row 21 apart, stepping down over four heights of 12.
    std::memset(gHearts, 0, sizeof gHearts);
    for (int i = 0; i < HEART_COUNT; ++i) {
        gHearts[i].state = HEART_ACTIVE;
        gHearts[i].kind = static_cast<uint16_t>(i % 2);
        gHearts[i].mapX = 100.0 + i * 21;
        gHearts[i].mapY = 300 + (i % 4) * 12;
        gHearts[i].halfWidth = 10;
        gHearts[i].halfHeight = 9;
    }
    std::memset(gBanners, 0, sizeof gBanners);
    gBanners[0] = Banner{2, 10, BANNER_VICTORY, 265, 160};
    gDeathTimer = 0;
    gDrillRide = 0;
    gPlayerMapX = 70.0 + 200;
    gPlayerMapY = 190;
    // Agrees with view = map - 384 + gScrollX: 270 - 384 - 70 = -184, and 190 - 192 + 0 = -2.
    gPlayerX = -184;
    gPlayerY = -2;
    gPlayerBankFrame = 42;
    gShieldPoints = 3200;
    gDecoyOut = 20;
    gDecoyMapX = 70.0 + 150;
    gDecoyMapY = 250;
    gWarpAiming = 0;
    gWarpGauge = 3000;
    gBossGaugeVisible = 1;
    gBossGauge = 100;
    gFadeLevel = 0;
    gLivesShown = 4;
    gHeartsCollected = 3;
    gHeartsInStage = 12;
    gHeartGetTimer = 0;
    gScore = 1234560;
    gDifficulty = DIFF_NORMAL;
    gHiScores[DIFF_NORMAL] = 9876540;
    gFrameMillis = 17;
    gFps = 59;
    // snprintf bounds the copy to the label buffer and always ends it with a terminator.
    std::snprintf(gDifficultyLabels[DIFF_NORMAL], sizeof gDifficultyLabels[DIFF_NORMAL], "%s", "NORMAL");
    gStaffLineCount = 0;
}

// Draws the scene into target as the pause menu and the warp aim draw a frame.
inline void Draw(int target)
{
    // The overlay is set before the frozen frame is drawn, so the status strip and overlays go on
    // top of the scene.
    SetFrozenFrameOverlay(DrawStatusAndOverlays);
    SelectDrawTarget(target);
    // The filter is set on every draw, so the picture does not depend on an earlier setting.
    SetSampleFilter(KIT_FILTER_NEAREST);
    // Cleared first, so nothing from an earlier draw stays on the target; the golden test's second
    // case draws three times.
    ClearTarget();
    DrawFrozenFrame();
}

}  // namespace busy_frame
