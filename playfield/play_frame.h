// One frame of play: every object of the play field updated and drawn in one pass. The
// order of the steps is also the drawing depth, from the back to the front.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

void RunPlayFrame();

constexpr int32_t RESPAWN_DELAY_FRAMES = 64;     // the ship comes back this long after dying
constexpr int32_t REFILL_START_FRAME = 30;       // shield and warp refill from this stage frame on

// What a play frame calls, kept in one table so that a test can put watchers in and see
// the order in which the frame updates and draws; the program never changes it.
struct PlayFrameServices {
    void (*updateScroll)();
    void (*startStageAtCheckpoint)();
    void (*drawBackgroundLayer)(int16_t layer);
    void (*drawMapTileLayer)(uint8_t grid, uint16_t pass);
    void (*updateEnemy)(Enemy* enemy, uint16_t slot);
    void (*updateEnemyRange)(int16_t first, int16_t end, double shipMapX, double shipMapY);
    void (*updateHeart)(int32_t slot);
    void (*drawHearts)(int16_t slot);
    void (*drawPlayerShip)();
    void (*updatePlayer)();
    void (*updateFlyers)();
    void (*updatePlayerShots)();
    void (*updateEffectLayer)(uint16_t layer);
    void (*updateBulletRange)(int16_t first, int16_t end);
    void (*drawDecoyAndCursor)();
    void (*updateBanners)(int32_t entry);
    void (*drawBanners)(int16_t entry);
};

extern PlayFrameServices gPlayFrameServices;
extern const PlayFrameServices kPlayFrameServices;   // the game's own
