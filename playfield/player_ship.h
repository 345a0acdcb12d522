// The player's ship: not a pool record but a set of globals. Its view position is the one
// that counts: it moves and is clamped in view coordinates, and the map position follows.
// HitPlayer is the only way anything hurts it.
#pragma once

#include <cstdint>

#include "playfield/ship_position.h"

// Where the ship was when its last update began (set to the final position again at the end).
extern double gPlayerPrevX, gPlayerPrevY, gPlayerPrevMapX, gPlayerPrevMapY;
// This frame's velocity; during the fly-out, the speed gathered so far.
extern double gPlayerVelX, gPlayerVelY;
// An extra vertical move for the next update, used up by it.
extern double gPlayerPushY;
extern int16_t gPlayerMarginX, gPlayerMarginTop, gPlayerMarginBottom;
extern int16_t gPlayerHitRadius;                 // the wall tests use a quarter of it
extern int16_t gPlayerHitOffsetX, gPlayerHitOffsetY;
extern int16_t gPlayerAngle;
extern int16_t gPlayerBankFrame;                 // tilt 0..84; the sprite is this / 5
extern uint16_t gShieldGrace;                    // frames the ship cannot be hurt after the shield broke

constexpr uint16_t SHIELD_FULL = 3200;
constexpr double SHIP_SPEED = 3.6;
constexpr double WARP_CURSOR_SPEED = 5.0;
constexpr double DIAGONAL_DIVISOR = 1.41;

// The warp: while gWarpAiming the game stands still and the aim point moves.
extern uint8_t gWarpAiming;
extern uint16_t gWarpGauge;                      // aiming time left, 6400 when full
extern int16_t gWarpDrain;                       // 640 after every play frame, 0 after aiming
extern double gWarpTargetX, gWarpTargetY;        // aim point, view position
extern double gWarpOriginX, gWarpOriginY;        // where the ship warped away from, view position
extern uint16_t gWarpAimFrames;
extern uint8_t gWarping;                         // from a release to the end of the next play frame

constexpr uint16_t WARP_GAUGE_FULL = 6400;
constexpr int16_t WARP_START_COST = 640;         // a warp needs more than this to start
constexpr uint16_t WARP_AIM_COST = 20;           // per aiming frame

enum HitCause : uint16_t { HIT_BY_ENEMY = 0, HIT_BY_WALL = 1 };

// Once per play frame: movement, walls, warp start, fire control and tilt, or the fly-out
// after a clear.
void UpdatePlayer();
// Once per aiming frame: the aim point follows the direction buttons.
void MoveWarpTarget();
// A full shield takes one enemy hit (HIT_BY_ENEMY) in the ship's place; walls always kill.
void HitPlayer(uint16_t cause);
void KillPlayer();
