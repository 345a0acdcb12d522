/*
 * Moves the player's ship once per play frame and decides what hurts it. UpdatePlayer records the
 * start position, then either moves the ship by the pad (slowed in water), clamps it inside the
 * view and tests the swept path against obstacles and the map, or runs the fly-out after a clear.
 * It then may start warp aiming, runs fire control and advances the tilt from the distance
 * actually moved. HitPlayer lets a full shield take an enemy hit and otherwise hands the death to
 * KillPlayer, whose death timer the play frame counts toward a respawn.
 */
#include "playfield/player_ship.h"

#include "playfield/explosions.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_collision.h"
#include "core/play_state.h"
#include "playfield/player_shots.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/tile_collision.h"
#include "playfield/view_coordinates.h"
#include "core/achievements.h"
#include "core/game_random.h"
#include "core/input.h"
#include "core/music.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

double gPlayerPrevX = 0.0, gPlayerPrevY = 0.0, gPlayerPrevMapX = 0.0, gPlayerPrevMapY = 0.0;
double gPlayerVelX = 0.0, gPlayerVelY = 0.0;
double gPlayerPushY = 0.0;
int16_t gPlayerMarginX = 8, gPlayerMarginTop = 4, gPlayerMarginBottom = 4;
int16_t gPlayerHitRadius = 8;
int16_t gPlayerHitOffsetX = 0, gPlayerHitOffsetY = 0;
int16_t gPlayerAngle = 0;
int16_t gPlayerBankFrame = 24;
uint16_t gShieldGrace = 0;

uint8_t gWarpAiming = 0;
uint16_t gWarpGauge = WARP_GAUGE_FULL;
int16_t gWarpDrain = WARP_START_COST;
double gWarpTargetX = 0.0, gWarpTargetY = 0.0;
double gWarpOriginX = 0.0, gWarpOriginY = 0.0;
uint16_t gWarpAimFrames = 0;
uint8_t gWarping = 0;

namespace {

constexpr double FLY_OUT_ACCELERATION = 0.1;
constexpr int32_t AFTERIMAGE_BODY_CODE = 132;    // band 3, type 20
constexpr int32_t AFTERIMAGE_GLOW_CODE = 181;    // band 4, type 21

bool Held(int32_t buttonIndex) { return GetButtonFrames(buttonIndex) > 0; }

void SetShipMapFromView()
{
    gPlayerMapX = ViewToMapX(gPlayerX);
    gPlayerMapY = ViewToMapY(gPlayerY);
}

// A gWaterSide of -1 puts the water above gWaterLevel and 1 below it; any other value means no
// water.
bool InWater()
{
    return (gWaterSide == -1 && gPlayerY < gWaterLevel) || (gWaterSide == 1 && gPlayerY > gWaterLevel);
}

void ClampShipToView()
{
    // The view spans -384..384 across and -192..192 down; with a margin of 8 the ship's centre
    // stays within -376..376. Only the clamped axis loses its velocity.
    const double minX = gPlayerMarginX - 384.0, maxX = 384.0 - gPlayerMarginX;
    const double minY = gPlayerMarginTop - 192.0, maxY = 192.0 - gPlayerMarginBottom;
    if (gPlayerX < minX || gPlayerX > maxX) {
        gPlayerX = gPlayerX < minX ? minX : maxX;
        gPlayerVelX = 0.0;
    }
    if (gPlayerY < minY || gPlayerY > maxY) {
        gPlayerY = gPlayerY < minY ? minY : maxY;
        gPlayerVelY = 0.0;
    }
}

void MoveUnderControl()
{
    double vx = 0.0, vy = 0.0;
    if (Held(gPadLeft)) vx = -SHIP_SPEED;
    else if (Held(gPadRight)) vx = SHIP_SPEED;
    if (Held(gPadUp)) vy = -SHIP_SPEED;
    else if (Held(gPadDown)) vy = SHIP_SPEED;
    if (vx != 0.0 && vy != 0.0) {
        // Left wins over right and up over down. A diagonal moves about 2.55 on each axis instead
        // of 3.6.
        vx /= DIAGONAL_DIVISOR;
        vy /= DIAGONAL_DIVISOR;
    }
    gPlayerVelX = vx;
    gPlayerVelY = vy;
    // The stored velocity stays unslowed; only the move is cut to a third in water, 1.2 pixels for
    // a straight move. The push is added afterwards, so water never slows it.
    double mx = vx, my = vy;
    if (InWater()) {
        mx /= 3.0;
        my /= 3.0;
    }
    my += gPlayerPushY;
    gPlayerPushY = 0.0;
    gPlayerX += mx;
    gPlayerY += my;
    ClampShipToView();
    SetShipMapFromView();
}

void SpawnAfterimage(int32_t code, int16_t frame)
{
    Enemy* e = AllocEnemy(0, code);
    if (!e) return;
    e->mapX = gPlayerMapX;
    e->mapY = gPlayerMapY;
    e->viewX = MapToViewX(gPlayerMapX);
    e->viewY = MapToViewY(gPlayerMapY);
    e->angleF = 0.0;
    e->angle = 0;
    e->spawnParam1 = 0;
    e->spawnParam2 = 0;
    e->radius = 32.0;
    e->parent = nullptr;
    e->frame = frame;
}

void FlyOut()
{
    // The velocity is kept between frames, so the ship gathers 0.1 more every frame: rightward
    // after an exit direction of 0, upward after 768.
    if (gExitDirection == 0) gPlayerVelX += FLY_OUT_ACCELERATION;
    else if (gExitDirection == 768) gPlayerVelY -= FLY_OUT_ACCELERATION;
    // Only a ship flying out of a cleared stage leaves its trail; one the stage steers
    // itself (the exit direction still -1, as in the ending) leaves none.
    if (static_cast<int16_t>(gExitDirection) >= 0 && gStageFrame % 6 == 0) {
        SpawnAfterimage(AFTERIMAGE_BODY_CODE, static_cast<int16_t>(gPlayerBankFrame / 5));
        SpawnAfterimage(AFTERIMAGE_GLOW_CODE, 8);
    }
    gPlayerX += gPlayerVelX;
    gPlayerY += gPlayerVelY;
    SetShipMapFromView();
}

// Only a death reads the obstacle kind: a wall met during the grace after the shield broke
// leaves it for the death that may follow.
void AfterWallDeath(Achievement warpDeath)
{
    // Nothing is unlocked during replay playback, nor when the hit only fell within the shield
    // grace and the ship lives.
    if (IsReplayPlayback() || gDeathTimer == 0) return;
    if (gWarping != 0) UnlockAchievement(warpDeath);
    switch (gSpecialDeathKind) {
    case 1: UnlockAchievement(SPECIALDEATH_1); gSpecialDeathKind = 0; break;
    case 2: UnlockAchievement(SPECIALDEATH_2); gSpecialDeathKind = 0; break;
    case 4: UnlockAchievement(SPECIALDEATH_4); gSpecialDeathKind = 0; break;
    case 5: UnlockAchievement(SPECIALDEATH_5); gSpecialDeathKind = 0; break;
    default: break;
    }
}

// The move is probed three times, straight and shifted 2 pixels to either side, so a thin
// wall cannot slip between the probes of a fast ship.
void TestShipAgainstWalls()
{
    // A hit radius of 8 gives the wall probes a radius of 2.
    const int16_t r = static_cast<int16_t>(gPlayerHitRadius / 4);
    static constexpr double kShifts[3] = {0.0, -2.0, 2.0};
    bool hit = false;
    for (double s : kShifts) {
        // All three probes run even after one has hit; a result of 0 or above counts as a hit.
        if (CollideSegmentWithObstacles(r, gPlayerMapX + s, gPlayerMapY, gPlayerPrevMapX + s, gPlayerPrevMapY) >= 0) {
            hit = true;
        }
    }
    // Obstacles are tested before the map and a hit on them returns at once, so one frame calls
    // HitPlayer at most once, and an obstacle death unlocks WARPDEATH_ENEMY, not WARPDEATH_WALL.
    if (hit) {
        HitPlayer(HIT_BY_WALL);
        AfterWallDeath(WARPDEATH_ENEMY);
        return;
    }
    for (double s : kShifts) {
        if (CollideCircleWithMap(r, gPlayerMapX + s, gPlayerMapY, gPlayerPrevMapX + s, gPlayerPrevMapY) >= 0) {
            hit = true;
        }
    }
    if (hit) {
        HitPlayer(HIT_BY_WALL);
        AfterWallDeath(WARPDEATH_WALL);
    }
}

int16_t StepToward(int16_t c, int16_t v)
{
    if (c < v) return static_cast<int16_t>(c + 1);
    if (c > v) return static_cast<int16_t>(c - 1);
    return c;
}

bool Within(int16_t c, int16_t low, int16_t high) { return c >= low && c <= high; }

// The tilt counter: 0..19 banked one way, 20..64 around level (42), 65..84 the other way;
// a sideways move rolls the ship through the level middle.
int16_t NextBankFrame(int16_t c, double moveX, double moveY)
{
    // Moving up from level: 42 jumps to 19, then counts 18, 17 and on down to 0. Let go at 15, it
    // steps 16 up to 19, then 19 becomes 40 and it climbs to 42 and stays. A sideways move from 10
    // climbs to 19 and snaps to 42.
    if (moveX != 0.0) {
        if (c <= 19) {
            c = StepToward(c, 19);
            if (c == 19) c = 42;
        } else if (Within(c, 65, 80)) {
            c = StepToward(c, 65);
            if (c == 65) c = 42;
        } else {
            c = StepToward(c, moveX < 0.0 ? 20 : 64);
        }
    } else if (moveY < 0.0) {
        if (Within(c, 20, 64)) {
            c = StepToward(c, 42);
            if (c == 42) c = 19;
        } else {
            c = StepToward(c, 0);
            if (Within(c, 45, 64)) c = 44;
            else if (Within(c, 20, 39)) c = 19;
        }
    } else if (moveY > 0.0) {
        if (Within(c, 20, 64)) {
            c = StepToward(c, 42);
            if (c == 42) c = 65;
        } else {
            c = StepToward(c, 84);
            if (Within(c, 45, 64)) c = 65;
            else if (Within(c, 20, 39)) c = 40;
        }
    } else {
        if (c == 19) c = 40;
        else if (c == 65) c = 44;
        c = StepToward(c, 42);
    }
    return c;
}

}  // namespace

void UpdatePlayer()
{
    gPlayerPrevX = gPlayerX;
    gPlayerPrevY = gPlayerY;
    gPlayerPrevMapX = gPlayerMapX;
    gPlayerPrevMapY = gPlayerMapY;
    const double startX = gPlayerX, startY = gPlayerY;

    // The ship stays still in the first 8 stage frames and while dead. A gCeaseFire of 1 flies it
    // out; any other non-zero value only zeroes its horizontal velocity.
    if (gDeathTimer == 0 && gStageFrame >= 8) {
        if (gCeaseFire == 0) {
            MoveUnderControl();
            TestShipAgainstWalls();
            if (gShieldGrace > 0) gShieldGrace -= 1;
        } else if (gCeaseFire == 1) {
            FlyOut();
        } else {
            gPlayerVelX = 0.0;
        }
    }

    SetShipMapFromView();
    gWarpTargetX = gPlayerX;
    gWarpTargetY = gPlayerY;

    if (gDeathTimer == 0) {
        // A count of exactly 1 starts aiming only on the frame the warp button goes down, so
        // holding it does not restart aiming; the gauge must be above 640.
        if (gStageFrame > 1 && gCeaseFire == 0 && GetButtonFrames(gPadWarp) == 1 && gWarpGauge > WARP_START_COST) {
            gWarpAiming = 1;
        }
        UpdateFireControl();
    }

    // The tilt goes by the distance actually moved, so a ship pressed against the view edge or
    // frozen counts as level and eases back to 42.
    gPlayerBankFrame = NextBankFrame(gPlayerBankFrame, gPlayerX - startX, gPlayerY - startY);

    gPlayerPrevX = gPlayerX;
    gPlayerPrevY = gPlayerY;
    gPlayerPrevMapX = gPlayerMapX;
    gPlayerPrevMapY = gPlayerMapY;
}

void MoveWarpTarget()
{
    // Direction handling matches MoveUnderControl at 5 per frame (about 3.55 per axis diagonally),
    // within the same bounds as the ship.
    if (gCeaseFire != 0) return;
    double dx = 0.0, dy = 0.0;
    if (Held(gPadLeft)) dx = -WARP_CURSOR_SPEED;
    else if (Held(gPadRight)) dx = WARP_CURSOR_SPEED;
    if (Held(gPadUp)) dy = -WARP_CURSOR_SPEED;
    else if (Held(gPadDown)) dy = WARP_CURSOR_SPEED;
    if (dx != 0.0 && dy != 0.0) {
        dx /= DIAGONAL_DIVISOR;
        dy /= DIAGONAL_DIVISOR;
    }
    gWarpTargetX += dx;
    gWarpTargetY += dy;
    const double minX = gPlayerMarginX - 384.0, maxX = 384.0 - gPlayerMarginX;
    const double minY = gPlayerMarginTop - 192.0, maxY = 192.0 - gPlayerMarginBottom;
    if (gWarpTargetX < minX) gWarpTargetX = minX;
    if (gWarpTargetX > maxX) gWarpTargetX = maxX;
    if (gWarpTargetY < minY) gWarpTargetY = minY;
    if (gWarpTargetY > maxY) gWarpTargetY = maxY;
}

void HitPlayer(uint16_t cause)
{
    // Only an enemy hit can use the shield, and only at exactly 3200. A wall, or a shield still
    // refilling, goes on to the death test.
    if (cause == HIT_BY_ENEMY && gShieldPoints == SHIELD_FULL) {
        gShieldPoints = 0;
        const int16_t omega = gSkillPowers[SKILL_OMEGA];
        const int32_t kind = omega == 0 ? SHOT_KIND_SHIELD_BURST : SHOT_KIND_SHOCKWAVE + omega;
        // The 1.0 end values become the blast's size factor. If the shield slot is still busy no
        // blast spawns, but the shield is spent all the same.
        SpawnPlayerShotInSlot(SHIELD_SHOT_SLOT, kind, 0, gPlayerMapX, gPlayerMapY, 1.0, 1.0);
        RequestSoundEffect(0, 6);
        // Two frames of grace, counted down in UpdatePlayer while under control, keep the same
        // contact from killing the ship at once.
        gShieldGrace = 2;
        return;
    }
    if (gDeathTimer > 0 || gShieldGrace > 0) return;

    gShieldPoints = 0;
    gShieldGrace = 0;
    gShakeOn = 1;
    gShakeFrame = 0;
    gShakeDuration = 16;
    SpawnSmallExplosionB(1, gStandardSet == STDSET_2 ? 2 : 1, gPlayerMapX, gPlayerMapY);
    // Whatever led to the death, the game goes on from the same random numbers.
    srand_game(1);
    KillPlayer();
}

void KillPlayer()
{
    // Lives stop at 0. When the delay runs out, the play frame's death countdown reads 0 lives as
    // game over.
    if (gLives > 0) gLives -= 1;
    gDeaths += 1;
    gDeathTimer = 1;
    gStageCleared = 0;
    if (gStageClearTimer < 240) gStageClearTimer = 0;
    StopMusic();
    SpawnDeathBurst(gPlayerMapX, gPlayerMapY);
    if (!IsReplayPlayback()) CountPlayerDeath();
}
