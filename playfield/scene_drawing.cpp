/*
 * Draws the scene back to front without updating anything. Map tiles are drawn in two passes
 * around the split chips, interleaved with the enemy bands, and the shots, effects, ship and
 * bullets come between them. The frame always ends with the shake bars and then the overlay handed
 * in through SetFrozenFrameOverlay.
 */
#include "playfield/scene_drawing.h"

#include "core/play_state.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/effect_pool.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/player_shots.h"
#include "playfield/screen_shake.h"
#include "playfield/view_coordinates.h"

int16_t gBackTileSplitChip = 128;
int16_t gTerrainSplitChip = 256;

namespace {

// Stays null until SetFrozenFrameOverlay is called; FinishFrozenFrame skips the call while it is
// null.
void (*gFrozenFrameOverlay)() = nullptr;

constexpr uint8_t REAR_TILES = 0;
constexpr uint8_t TERRAIN = 1;
constexpr uint16_t PASS_FROM_SPLIT = 0;
constexpr uint16_t PASS_BELOW_SPLIT = 1;

void DrawBand(int band)
{
    // A band end past the pool is clamped, so the band stops at the last enemy slot instead of
    // reading beyond gEnemies.
    const int end = gEnemyBandEnd[band] < ENEMY_POOL_SIZE ? gEnemyBandEnd[band] : ENEMY_POOL_SIZE;
    for (int i = ENEMY_BAND_START[band]; i < end; ++i) DrawEnemy(&gEnemies[i]);
}

void DrawFrontTilePasses()
{
    // These are the passes left out of the back layer at the start of DrawFrozenFrame: rear tiles
    // from the split and terrain below it.
    DrawMapTileLayer(REAR_TILES, PASS_FROM_SPLIT);
    DrawMapTileLayer(TERRAIN, PASS_BELOW_SPLIT);
}

void FinishFrozenFrame()
{
    DrawShakeBars();
    if (gFrozenFrameOverlay != nullptr) gFrozenFrameOverlay();
}

}  // namespace

void SetFrozenFrameOverlay(void (*drawOverlays)()) { gFrozenFrameOverlay = drawOverlays; }

void DrawShakeBars()
{
    // Each bar covers the strip the shake uncovered: a positive offset blacks out the left or top
    // edge up to the offset, and a negative offset blacks out the right or bottom edge from size
    // plus offset.
    const uint32_t black = PackColor(0, 0, 0);
    if (gShakeX > 0) DrawRectangle(0, 0, gShakeX, PLAYFIELD_HEIGHT, black, 1);
    if (gShakeX < 0) DrawRectangle(PLAYFIELD_WIDTH + gShakeX, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT, black, 1);
    if (gShakeY > 0) DrawRectangle(0, 0, PLAYFIELD_WIDTH, gShakeY, black, 1);
    if (gShakeY < 0) DrawRectangle(0, PLAYFIELD_HEIGHT + gShakeY, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT, black, 1);
}

void DrawFrozenFrame()
{
    // Once the stage-clear timer passes 240, the scene is no longer drawn and only the bars and
    // the overlay remain.
    if (gStageClearTimer > 240) {
        FinishFrozenFrame();
        return;
    }
    SetClipRect(0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT);
    DrawBackgroundLayer(0);
    DrawBand(0);
    DrawBackgroundLayer(1);
    DrawMapTileLayer(REAR_TILES, PASS_BELOW_SPLIT);
    DrawMapTileLayer(TERRAIN, PASS_FROM_SPLIT);
    DrawBand(1);
    for (int16_t i = 0; i < HEART_COUNT; ++i) DrawHearts(i);
    // During a drill ride the ship goes under bands 2 and 3 and the shots; otherwise it is drawn
    // after the first effect layer.
    if (gDrillRide == 1) DrawPlayerShip();
    DrawBand(2);
    DrawBand(3);
    for (Flyer& flyer : gFlyers) DrawFlyer(&flyer);
    for (int16_t i = 0; i < PLAYER_SHOT_COUNT; ++i) DrawPlayerShot(i);
    DrawBand(4);
    for (int16_t i = 0; i < EFFECT_LAYER1_FIRST; ++i) DrawEffect(i);
    if (gDrillRide == 0) DrawPlayerShip();
    for (Bullet& bullet : gBullets) DrawBullet(&bullet);
    // The flag decides whether band 5 covers the front tiles or the front tiles cover band 5.
    if (gFrontTilesBeforeBand5 == 1) DrawFrontTilePasses();
    DrawBand(5);
    if (gFrontTilesBeforeBand5 == 0) DrawFrontTilePasses();
    DrawDecoyAndCursor();
    // The effects from EFFECT_LAYER1_FIRST on are drawn over everything except the banners.
    for (int16_t i = EFFECT_LAYER1_FIRST; i < EFFECT_POOL_SIZE; ++i) DrawEffect(i);
    for (int16_t i = 0; i < BANNER_COUNT; ++i) DrawBanners(i);
    FinishFrozenFrame();
}
