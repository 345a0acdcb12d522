// Everything the ship deals damage with: the volleys of the basic weapon, the shield
// burst, the Omega Crash, and the slash and shockwave a warp leaves behind. The pool is a
// set of parallel arrays, one per field, indexed by slot.
#pragma once

#include <cstdint>

constexpr int PLAYER_SHOT_COUNT = 101;
constexpr int PLAYER_SHOT_HIT_CIRCLES = 8;
constexpr int SHOT_GROUP_COUNT = 12;         // slots 0-59 in groups of 5; the fifth is the main shot
constexpr int SHOT_GROUP_SIZE = 5;
constexpr int SHIELD_SHOT_SLOT = 60;         // shield burst or Omega Crash
constexpr int SLASH_SLOT_FIRST = 61;
constexpr int SLASH_SLOT_LAST = 80;
constexpr int SHOCKWAVE_SLOT_FIRST = 81;
constexpr int SHOCKWAVE_SLOT_LAST = 100;

enum ShotState : uint32_t { SHOT_FREE = 0, SHOT_NEW = 1, SHOT_FLYING = 2, SHOT_ENDING = 3 };

enum ShotKind : uint32_t {
    SHOT_KIND_MAIN_0 = 0, SHOT_KIND_MAIN_1 = 1, SHOT_KIND_MAIN_2 = 2,
    SHOT_KIND_SIDE_3 = 3, SHOT_KIND_SIDE_4 = 4, SHOT_KIND_SIDE_5 = 5,
    SHOT_KIND_SHIELD_BURST = 6,
    SHOT_KIND_SLASH = 7,
    SHOT_KIND_SHOCKWAVE = 8,
    SHOT_KIND_OMEGA_FIRST = 9, SHOT_KIND_OMEGA_LAST = 13,
    SHOT_KIND_STRONG_SLASH = 14,
    SHOT_KIND_STRONG_SHOCKWAVE = 15,
};

struct PlayerShotPool {
    uint32_t state[PLAYER_SHOT_COUNT];
    uint32_t kind[PLAYER_SHOT_COUNT];
    double viewX[PLAYER_SHOT_COUNT], viewY[PLAYER_SHOT_COUNT];
    double mapX[PLAYER_SHOT_COUNT], mapY[PLAYER_SHOT_COUNT];
    uint16_t angle[PLAYER_SHOT_COUNT];
    uint16_t hitAngle[PLAYER_SHOT_COUNT];       // turns the hit circles; a slash's direction
    uint32_t power[PLAYER_SHOT_COUNT];          // damage of a hit this frame
    double speed[PLAYER_SHOT_COUNT];
    double velX[PLAYER_SHOT_COUNT], velY[PLAYER_SHOT_COUNT];
    uint16_t hitRadius[PLAYER_SHOT_COUNT][PLAYER_SHOT_HIT_CIRCLES];   // 0 ends the list
    double hitOffsetX[PLAYER_SHOT_COUNT][PLAYER_SHOT_HIT_CIRCLES];
    int16_t hitOffsetY[PLAYER_SHOT_COUNT][PLAYER_SHOT_HIT_CIRCLES];
    double cullMargin[PLAYER_SHOT_COUNT];
    double drawSize[PLAYER_SHOT_COUNT];
    uint32_t age[PLAYER_SHOT_COUNT];
    uint32_t frame[PLAYER_SHOT_COUNT];
    uint16_t blendMode[PLAYER_SHOT_COUNT];      // DrawBlend
    uint16_t alpha[PLAYER_SHOT_COUNT];
    double scale[PLAYER_SHOT_COUNT];            // percent
    double scaleTarget[PLAYER_SHOT_COUNT];
    uint16_t level[PLAYER_SHOT_COUNT];          // slash or shockwave level; a blast's frame step
    uint16_t width[PLAYER_SHOT_COUNT];          // slash width; a blast's swing count
    uint16_t hitDone[PLAYER_SHOT_COUNT];        // the slash has had its damaging frame
    double endX[PLAYER_SHOT_COUNT], endY[PLAYER_SHOT_COUNT];          // slash tail (map); blast scale factor and step
    double endViewX[PLAYER_SHOT_COUNT], endViewY[PLAYER_SHOT_COUNT];  // slash tail (view); blast target scale
    uint8_t endsOnHit[PLAYER_SHOT_COUNT];
    uint8_t damaging[PLAYER_SHOT_COUNT];
    double shipOffsetX[PLAYER_SHOT_COUNT], shipOffsetY[PLAYER_SHOT_COUNT];
    uint16_t spawnAngle[PLAYER_SHOT_COUNT];
    uint16_t halfAge[PLAYER_SHOT_COUNT];        // +1 every second frame; the muzzle flash shows below 4
    uint8_t hitAnimStarted[PLAYER_SHOT_COUNT];
};

extern PlayerShotPool gPlayerShots;

// Fire control (the ship's other globals are in player_ship.h).
extern uint16_t gShotHoldTimer;
extern uint16_t gVolleyStep;
extern uint16_t gVolleyTimer;
extern uint8_t gVolleyDone;
extern int16_t gMuzzleOffsetX, gMuzzleOffsetY;
extern double gPlayerRecoil;
extern int32_t gOmegaActive;
extern int32_t gOmegaKills;

void InitAllPlayerShots();
void InitPlayerShot(int32_t slot);
// Overwrites the slot, whatever it held.
void SpawnPlayerShot(int32_t kind, int32_t slot, int32_t angle, double x, double y, double endX);
void PlaceShotOnShip(int32_t kind, int32_t slot, double dx, double dy);
// Only into a free slot.
void SpawnPlayerShotInSlot(int32_t slot, int32_t kind, int32_t level, double x, double y, double endX,
                           double endY);

void UpdateFireControl();
void UpdatePlayerShots();

void StepShotHitAnimation(int32_t slot);
void StepExpandingBlast(int32_t slot, uint32_t frames, uint32_t peakPower, uint32_t baseRadius,
                        double startScale, double targetScale);

// Where a slash hits an enemy or part, the hit code spawns an effect from these; each
// answers -1 for anything but a flying slash. Only the angle draws a random number.
int16_t SlashHitEffectKind(int32_t slot);
int16_t SlashHitEffectAngle(int32_t slot);
int16_t SlashHitExtraEffect(int32_t slot);
