/*
 * Counts each quota enemy once, when it is removed or destroyed, and decides the stage clear.
 * gKillCount counts both ends and gDestroyCount only kills; from the quota on, the upgrade points
 * are judged again at each end.
 */
#include "playfield/kill_quota.h"

#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "core/run_state.h"

namespace {

constexpr int32_t CODE_MUSIC_CUE = 86;       // band 2, the stage-independent music cue
constexpr int16_t MUSIC_CUE_STOP = 5;
constexpr uint16_t EXIT_RIGHT = 0;
constexpr uint16_t EXIT_UP = 768;
constexpr uint16_t UPGRADE_POINTS_FOR_CLEAR = 3;

// Places the stage-independent music cue at the map origin with the stop frame; nothing happens
// when AllocEnemy finds no slot.
void SpawnMusicStopCue()
{
    Enemy* cue = AllocEnemy(0, CODE_MUSIC_CUE);
    if (!cue) return;
    cue->mapX = 0.0;
    cue->mapY = 0.0;
    cue->angle = 0;
    cue->radius = 32.0;
    cue->spawnParam1 = 0;
    cue->spawnParam2 = 0;
    cue->frame = MUSIC_CUE_STOP;
    cue->parent = nullptr;
}

} // namespace

void CountQuotaEnd(Enemy* enemy)
{
    if (!enemy || enemy->countsForQuota != 1) return;
    // Only ENEMY_REMOVE or a state at or past ENEMY_DESTROYED counts; clearing countsForQuota
    // first makes later calls for this enemy do nothing.
    if (enemy->state != ENEMY_REMOVE && enemy->state < ENEMY_DESTROYED) return;
    enemy->countsForQuota = 0;
    gKillCount += 1;
    if (enemy->state != ENEMY_REMOVE) gDestroyCount += 1;
    if (gKillCount < gKillQuota) return;

    // A quota enemy that escaped costs the upgrade points; every end at or past the quota
    // judges them again.
    const uint16_t points = gDestroyCount >= gKillQuota ? UPGRADE_POINTS_FOR_CLEAR : 0;
    gBossInTime = points;
    gUpgradePointsGained = points;
    // Only the end that makes the count exactly equal a positive quota, while armed and not yet
    // cleared, clears the stage: exit up on stage 3, right elsewhere, ship stopped and firing
    // ceased.
    if (gKillQuota > 0 && gKillCount == gKillQuota && gQuotaArmed == 1 && gStageCleared == 0) {
        gStageCleared = 1;
        gExitDirection = gStage == 3 ? EXIT_UP : EXIT_RIGHT;
        gPlayerVelX = 0.0;
        gPlayerVelY = 0.0;
        gCeaseFire = 1;
    }
    // Disarmed on every end at or past the quota, so later ends re-judge the points but cannot
    // clear again.
    gQuotaArmed = 0;
    SpawnMusicStopCue();
}
