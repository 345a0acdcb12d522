/*
 * Runs one frame of play as a fixed sequence of updates and draws, each step drawn over the ones
 * before it: scroll, death countdown, background and tile layers between the six enemy bands, then
 * hearts, ship, shots, effects, bullets and banners. Every outside call goes through F, a
 * reference to gPlayFrameServices, so whatever that table holds at the moment of a call is what
 * runs. The steps kept here (respawn countdown, shield and warp refill, decoy easing and banner
 * timers) work on globals shared with the ship and shot code.
 */
#include "playfield/play_frame.h"

#include <cstdint>

#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/flyers.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "playfield/spawn_codes.h"
#include "playfield/stage_start.h"
#include "playfield/view_coordinates.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

const PlayFrameServices kPlayFrameServices = {
    UpdateScroll,      StartStageAtCheckpoint, DrawBackgroundLayer, DrawMapTileLayer, UpdateEnemy,
    UpdateEnemyRange,  UpdateHeart,            DrawHearts,          DrawPlayerShip,   UpdatePlayer,
    UpdateFlyers,      UpdatePlayerShots,      UpdateEffectLayer,   UpdateBulletRange, DrawDecoyAndCursor,
    UpdateBanners,     DrawBanners,
};
PlayFrameServices gPlayFrameServices = kPlayFrameServices;

namespace {

const PlayFrameServices& F = gPlayFrameServices;

constexpr uint8_t GRID_REAR_TILES = 0;
constexpr uint8_t GRID_TERRAIN = 1;
// Each grid is drawn once in each pass: the rear tiles below the split and the terrain from the
// split before band 1, and the other two passes later in DrawFrontTiles.
constexpr uint16_t PASS_FROM_SPLIT = 0;    // chips at or above the split chip
constexpr uint16_t PASS_BELOW_SPLIT = 1;
constexpr double RECOIL_EASE = 0.5;
constexpr double DECOY_EASE = 0.125;

void UpdateBand(int band)
{
    const int16_t first = static_cast<int16_t>(ENEMY_BAND_START[band]);
    if (band <= 1) {
        // The end is read again after every enemy: one spawned above it by an enemy of this
        // band raises it and runs in this same pass.
        for (int16_t slot = first; slot < gEnemyBandEnd[band]; ++slot)
            F.updateEnemy(&gEnemies[slot], static_cast<uint16_t>(slot));
    } else {
        // The deeper bands take their end as it stands now; a newcomer above it waits a frame.
        F.updateEnemyRange(first, gEnemyBandEnd[band], gPlayerMapX, gPlayerMapY);
    }
}

void CountDeathAndRespawn()
{
    // Warp aiming is dropped whenever the ship is dead or gCeaseFire is set, even before the death
    // countdown starts.
    if (gDeathTimer != 0 || gCeaseFire != 0) gWarpAiming = 0;
    if (gDeathTimer == 0) return;
    gDeathTimer += 1;
    // KillPlayer sets the timer to 1, so it passes RESPAWN_DELAY_FRAMES on the 64th play frame
    // after the death.
    if (gDeathTimer <= RESPAWN_DELAY_FRAMES) return;
    // KillPlayer has already taken the life, so 0 here means the ship that died was the last one.
    if (gLives > 0) {
        gDeathTimer = 0;
        F.startStageAtCheckpoint();
    } else {
        gStageEnd = 1;
        gEndReason = END_GAME_OVER;
    }
}

void RefillShieldAndWarp()
{
    // The early return also holds back the recoil easing at the end: nothing here runs while dead
    // or in the first 30 stage frames.
    if (gDeathTimer != 0 || gStageFrame < REFILL_START_FRAME) return;
    const int16_t shieldRate = gSkillPowers[SKILL_SHIELD];
    if (shieldRate != 0) {
        const uint16_t before = gShieldPoints;
        int32_t shield = gShieldPoints + shieldRate;
        if (shield > SHIELD_FULL) shield = SHIELD_FULL;
        if (shield < 0) shield = 0;
        gShieldPoints = static_cast<uint16_t>(shield);
        if (before < SHIELD_FULL && gShieldPoints == SHIELD_FULL) RequestSoundEffect(0, 5);
    }
    int32_t warpRate = gSkillPowers[SKILL_WARP];
    // Not firing doubles the refill: a warp power of 10 adds 20 a frame.
    if (gVolleyStep == 0 && gShotHoldTimer == 0) warpRate *= 2;
    int32_t gauge = gWarpGauge + warpRate;
    if (gauge > WARP_GAUGE_FULL) gauge = WARP_GAUGE_FULL;
    if (gauge < 0) gauge = 0;
    gWarpGauge = static_cast<uint16_t>(gauge);
    gPlayerRecoil = gPlayerRecoil > RECOIL_EASE ? gPlayerRecoil - RECOIL_EASE : 0.0;
}

void MoveDecoy()
{
    if (gDecoyOut > 0) gDecoyOut -= 1;
    // Eases an eighth of the remaining gap each frame: 80 pixels from the warp origin it moves 10,
    // then 8.75, and so on.
    gDecoyX += (gWarpOriginX - gDecoyX) * DECOY_EASE;
    gDecoyY += (gWarpOriginY - gDecoyY) * DECOY_EASE;
    gDecoyMapX = ViewToMapX(gDecoyX);
    gDecoyMapY = ViewToMapY(gDecoyY);
}

void DrawFrontTiles()
{
    F.drawMapTileLayer(GRID_REAR_TILES, PASS_FROM_SPLIT);
    F.drawMapTileLayer(GRID_TERRAIN, PASS_BELOW_SPLIT);
}

void UpdateAndDrawBanners()
{
    for (int32_t i = 0; i < BANNER_COUNT; ++i) {
        Banner& b = gBanners[i];
        if (b.state < 1) continue;
        b.timer = (b.timer + 1) % BANNER_TIMER_WRAP;
        if (b.kind >= BANNER_VICTORY && b.kind <= BANNER_POINTS_0) F.updateBanners(i);
        F.drawBanners(static_cast<int16_t>(i));
    }
}

}  // namespace

void RunPlayFrame()
{
    F.updateScroll();
    // The ship's map position is refreshed after a scroll, so the enemy updates below measure
    // against where it now is.
    if (gViewMoved == 1) {
        gPlayerMapX = ViewToMapX(gPlayerX);
        gPlayerMapY = ViewToMapY(gPlayerY);
    }
    CountDeathAndRespawn();

    F.drawBackgroundLayer(0);
    UpdateBand(0);
    F.drawBackgroundLayer(1);
    F.drawMapTileLayer(GRID_REAR_TILES, PASS_BELOW_SPLIT);
    F.drawMapTileLayer(GRID_TERRAIN, PASS_FROM_SPLIT);
    UpdateBand(1);

    if (gHeartGetTimer > 0) gHeartGetTimer -= 1;
    for (int32_t i = 0; i < HEART_COUNT; ++i) {
        if (gHearts[i].state == HEART_FREE) continue;
        F.updateHeart(i);
        F.drawHearts(static_cast<int16_t>(i));
    }

    // Riding the drill puts the ship behind bands 2 to 5 and the bullets; otherwise it is drawn
    // later, over band 4 and effect layer 0.
    if (gDrillRide == 1) F.drawPlayerShip();
    UpdateBand(2);
    RefillShieldAndWarp();
    MoveDecoy();
    F.updatePlayer();
    UpdateBand(3);
    F.updateFlyers();
    F.updatePlayerShots();
    UpdateBand(4);
    F.updateEffectLayer(0);
    if (gDrillRide == 0) F.drawPlayerShip();
    F.updateBulletRange(0, 128);
    F.updateBulletRange(128, 384);
    // The flag chooses whether band 5 appears behind or in front of the remaining tile passes.
    if (gFrontTilesBeforeBand5 == 1) DrawFrontTiles();
    UpdateBand(5);
    if (gFrontTilesBeforeBand5 == 0) DrawFrontTiles();
    F.drawDecoyAndCursor();
    F.updateEffectLayer(1);
    UpdateAndDrawBanners();
}
