/*
 * Keeps the player's shots in one pool of parallel arrays indexed by slot, each slot moving from
 * FREE to NEW, FLYING and ENDING and back to FREE through InitPlayerShot. UpdateFireControl,
 * called from the ship's update, fills a group of SHOT_GROUP_SIZE free slots per volley step: four
 * side shots and a main shot in the group's slot 4. Each play frame UpdatePlayerShots runs the
 * behaviour for a slot's kind, draws and ages it, ends shots that leave the view, and tests the
 * path swept this frame against obstacles and the map. Enemies and parts read the power, damaging
 * flag and hit circles set here.
 */
#include "playfield/player_shots.h"

#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/obstacle_collision.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/scene_drawing.h"
#include "playfield/scroll_state.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "core/game_random.h"
#include "core/input.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"

PlayerShotPool gPlayerShots;

uint16_t gShotHoldTimer = 0;
uint16_t gVolleyStep = 0;
uint16_t gVolleyTimer = 0;
uint8_t gVolleyDone = 0;
int16_t gMuzzleOffsetX = 12, gMuzzleOffsetY = 0;
double gPlayerRecoil = 0.0;
int32_t gOmegaActive = 0;
int32_t gOmegaKills = 0;

namespace {

PlayerShotPool& S = gPlayerShots;

constexpr uint32_t AGE_WRAP = 0x0FFFFFFF;
// Wall-probe radius for a slash's obstacle test and for the map test of every shot that ends on a
// hit.
constexpr int16_t SHOT_WALL_RADIUS = 4;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < PLAYER_SHOT_COUNT; }

void SetViewFromMap(int32_t i)
{
    S.viewX[i] = MapToViewX(S.mapX[i]);
    S.viewY[i] = MapToViewY(S.mapY[i]);
}

void SetMapFromView(int32_t i)
{
    S.mapX[i] = ViewToMapX(S.viewX[i]);
    S.mapY[i] = ViewToMapY(S.viewY[i]);
}

uint32_t ButtonFrames(int32_t index)
{
    const int32_t frames = GetButtonFrames(index);
    return frames > 0 ? static_cast<uint32_t>(frames) : 0;
}

// Main shots (kinds 0-2) and side shots (3-5).
struct BasicShotTraits {
    double speed;
    uint32_t power;
    double offsets[3];
};
// Each step of kind adds 1.5 speed and a quarter more power: main shots run from 13 to 16 with
// power 48 to 60, side shots from 11 to 14 with power 24 to 30. The offsets set three hit circles
// along the shot, turned by its angle when tested.
constexpr BasicShotTraits kBasicShots[6] = {
    {13.0, 48, {-9.0, -3.0, 3.0}}, {14.5, 54, {-9.0, -3.0, 3.0}}, {16.0, 60, {-9.0, -3.0, 3.0}},
    {11.0, 24, {-4.0, -2.0, 2.0}}, {12.5, 27, {-4.0, -2.0, 2.0}}, {14.0, 30, {-4.0, -2.0, 2.0}},
};

void StepBasicShot(int32_t i)
{
    const uint32_t kind = S.kind[i];
    if (S.state[i] == SHOT_NEW) {
        const BasicShotTraits& traits = kBasicShots[kind];
        S.speed[i] = traits.speed;
        S.power[i] = traits.power;
        for (int c = 0; c < 3; ++c) {
            // Three circles of radius 4; the radius 0 in the fourth ends the list the hit tests
            // walk.
            S.hitRadius[i][c] = 4;
            S.hitOffsetX[i][c] = traits.offsets[c];
            S.hitOffsetY[i][c] = 0;
        }
        S.hitRadius[i][3] = 0;
        S.cullMargin[i] = 64.0;
        S.drawSize[i] = 16.0;
        S.scale[i] = 0.0;
        S.scaleTarget[i] = 100.0;
        const uint16_t a = static_cast<uint16_t>(S.angle[i] & 1023);
        S.velX[i] = gCosTable[a] * S.speed[i];
        S.velY[i] = gSinTable[a] * S.speed[i];
        RequestSoundEffect(0, 8);
        S.state[i] = SHOT_FLYING;
    } else if (S.state[i] == SHOT_FLYING) {
        S.viewX[i] += S.velX[i];
        S.viewY[i] += S.velY[i];
        SetMapFromView(i);
        S.frame[i] = 4;
    } else if (S.state[i] == SHOT_ENDING) {
        StepShotHitAnimation(i);
    }
}

// Slash levels 1-3 (kind 7) and 4-5 (kind 14, level 1-2 there).
void StepSlash(int32_t i)
{
    const uint32_t level = S.level[i];
    if (S.state[i] == SHOT_NEW) {
        static constexpr uint32_t kPower[3] = {320, 450, 600};
        static constexpr uint32_t kStrongPower[2] = {770, 960};
        const bool strong = S.kind[i] == SHOT_KIND_STRONG_SLASH;
        // Level 0 counts as level 1, and levels beyond a table use its last entry: a strong slash
        // of level 3 has power 960.
        const uint32_t index = level >= 1 ? level - 1 : 0;
        S.power[i] = strong ? kStrongPower[index < 2 ? index : 1] : kPower[index < 3 ? index : 2];
        // A level-2 slash is 9·2+7 = 25 wide, so its hit radius is 12.
        S.width[i] = static_cast<uint16_t>(9 * level + (strong ? 34 : 7));
        S.hitRadius[i][0] = static_cast<uint16_t>(S.width[i] / 2);
        S.hitRadius[i][1] = 0;
        // The frame starts at 4·level−4 and the slash is freed on reaching 4·level, so each level
        // plays its own four frames; one step every fourth age gives level 1 about 16 frames.
        S.frame[i] = 4 * level - 4;
        S.endsOnHit[i] = 0;
        S.alpha[i] = 255;
        S.hitDone[i] = 0;
        RequestSoundEffect(0, 9);
        S.hitAngle[i] = static_cast<uint16_t>(AngleBetween(S.endX[i], S.endY[i], S.mapX[i], S.mapY[i]) & 1023);
        S.endViewX[i] = MapToViewX(S.endX[i]);
        S.endViewY[i] = MapToViewY(S.endY[i]);
        S.state[i] = SHOT_FLYING;
        return;
    }
    // The cut lands in the first flying frame only.
    S.damaging[i] = 0;
    S.hitDone[i] = 1;
    if (S.age[i] % 4 == 0) {
        S.frame[i] += 1;
        if (S.frame[i] >= 4 * level) InitPlayerShot(i);
    }
}

// Shockwave levels 1-3 (kind 8) and 4-5 (kind 15, level 1-2 there).
void StepShockwave(int32_t i)
{
    const uint32_t level = S.level[i];
    if (S.state[i] == SHOT_NEW) {
        static constexpr uint16_t kRadius[3] = {70, 81, 91};
        static constexpr double kScale[3] = {100.0, 120.0, 140.0};
        static constexpr uint32_t kPower[3] = {120, 150, 180};
        static constexpr uint16_t kStrongRadius[2] = {102, 112};
        static constexpr double kStrongScale[2] = {160.0, 180.0};
        static constexpr uint32_t kStrongPower[2] = {210, 240};
        const bool strong = S.kind[i] == SHOT_KIND_STRONG_SHOCKWAVE;
        uint32_t index = level >= 1 ? level - 1 : 0;
        if (strong && index > 1) index = 1;
        if (!strong && index > 2) index = 2;
        S.hitRadius[i][0] = strong ? kStrongRadius[index] : kRadius[index];
        S.hitRadius[i][1] = 0;
        S.scale[i] = strong ? kStrongScale[index] : kScale[index];
        S.power[i] = strong ? kStrongPower[index] : kPower[index];
        S.frame[i] = 4 * level - 4;
        S.endsOnHit[i] = 0;
        // Unlike a slash, the wave does no damage on the frame it is placed.
        S.damaging[i] = 0;
        RequestSoundEffect(0, 10);
        S.state[i] = SHOT_FLYING;
        return;
    }
    S.damaging[i] = 0;
    // Level 1 steps at ages 3, 6, 9 and 12: frame 2, reached at age 6, is its one damaging frame,
    // and frame 4 frees it.
    if (S.age[i] % 3 == 0) {
        S.frame[i] += 1;
        // The wave hurts in the one frame in which it is drawn at its widest ring.
        if (S.frame[i] == 4 * level - 2) S.damaging[i] = 1;
        if (S.frame[i] >= 4 * level) InitPlayerShot(i);
    }
}

void KeepBlastOnShip(int32_t i)
{
    if (S.state[i] == SHOT_FREE) return;
    S.viewX[i] = gPlayerX;
    S.viewY[i] = gPlayerY;
    SetMapFromView(i);
}

void StepShieldBurst(int32_t i)
{
    // endX carries the size factor given at spawn. HitPlayer passes 1.0, so the burst grows from
    // scale 50 toward 100 over four frames.
    const double factor = S.endX[i];
    StepExpandingBlast(i, 4, 32, 48, 50.0 * factor, 100.0 * factor);
    KeepBlastOnShip(i);
}

void StepOmegaCrash(int32_t i)
{
    static constexpr uint32_t kPeakPower[5] = {32, 40, 48, 56, 64};
    static constexpr uint32_t kBaseRadius[5] = {64, 96, 128, 160, 192};
    const uint32_t power = S.kind[i] - SHOT_KIND_OMEGA_FIRST;
    if (S.state[i] == SHOT_NEW) RequestSoundEffect(0, 11);
    const double factor = S.endX[i];
    StepExpandingBlast(i, 8, kPeakPower[power], kBaseRadius[power], 25.0 * factor, 250.0 * factor);
    KeepBlastOnShip(i);
}

void RunShotBehaviour(int32_t i)
{
    const uint32_t kind = S.kind[i];
    if (kind <= SHOT_KIND_SIDE_5) {
        StepBasicShot(i);
    } else if (kind == SHOT_KIND_SHIELD_BURST) {
        StepShieldBurst(i);
    } else if (kind == SHOT_KIND_SLASH || kind == SHOT_KIND_STRONG_SLASH) {
        StepSlash(i);
    } else if (kind == SHOT_KIND_SHOCKWAVE || kind == SHOT_KIND_STRONG_SHOCKWAVE) {
        StepShockwave(i);
    } else if (kind >= SHOT_KIND_OMEGA_FIRST && kind <= SHOT_KIND_OMEGA_LAST) {
        StepOmegaCrash(i);
    } else {
        // A kind no behaviour knows would otherwise hold its slot for the rest of the stage.
        InitPlayerShot(i);
    }
}

}  // namespace

void InitPlayerShot(int32_t slot)
{
    // Out-of-range slots are ignored. The defaults here (ends on a hit, damaging, scale 100) stay
    // unless a kind's first step changes them.
    if (!IsSlot(slot)) return;
    const int32_t i = slot;
    S.state[i] = SHOT_FREE;
    S.kind[i] = 0;
    S.viewX[i] = S.viewY[i] = S.mapX[i] = S.mapY[i] = 0.0;
    S.angle[i] = S.hitAngle[i] = 0;
    S.power[i] = 0;
    S.speed[i] = S.velX[i] = S.velY[i] = 0.0;
    for (int c = 0; c < PLAYER_SHOT_HIT_CIRCLES; ++c) {
        S.hitRadius[i][c] = 0;
        S.hitOffsetX[i][c] = 0.0;
        S.hitOffsetY[i][c] = 0;
    }
    S.cullMargin[i] = S.drawSize[i] = 0.0;
    S.age[i] = S.frame[i] = 0;
    S.blendMode[i] = S.alpha[i] = 0;
    S.scale[i] = 100.0;
    S.scaleTarget[i] = 0.0;
    S.level[i] = S.width[i] = S.hitDone[i] = 0;
    S.endX[i] = S.endY[i] = S.endViewX[i] = S.endViewY[i] = 0.0;
    S.endsOnHit[i] = 1;
    S.damaging[i] = 1;
    S.shipOffsetX[i] = S.shipOffsetY[i] = 0.0;
    S.spawnAngle[i] = 0;
    S.halfAge[i] = 0;
    S.hitAnimStarted[i] = 0;
}

void InitAllPlayerShots()
{
    for (int32_t i = 0; i < PLAYER_SHOT_COUNT; ++i) InitPlayerShot(i);
}

void SpawnPlayerShot(int32_t kind, int32_t slot, int32_t angle, double x, double y, double endX)
{
    // A negative kind spawns nothing, which is how fire control leaves out side pairs the shot
    // power does not yet allow. Whatever held the slot is overwritten.
    if (kind < 0 || !IsSlot(slot)) return;
    const int32_t i = slot;
    InitPlayerShot(i);
    S.state[i] = SHOT_NEW;
    S.kind[i] = static_cast<uint32_t>(kind);
    S.mapX[i] = x;
    S.mapY[i] = y;
    SetViewFromMap(i);
    S.angle[i] = S.hitAngle[i] = static_cast<uint16_t>(WrapAngleInt(angle));
    S.frame[i] = 4;
    // A halfAge of 100 means a shot that leaves the view is freed at once, without playing its
    // ending.
    S.halfAge[i] = 100;
    S.level[i] = 0;
    S.endX[i] = endX;
}

void PlaceShotOnShip(int32_t kind, int32_t slot, double dx, double dy)
{
    if (kind < 0 || !IsSlot(slot)) return;
    SpawnPlayerShot(kind, slot, gPlayerAngle, gPlayerMapX + dx, gPlayerMapY + dy, 0.0);
    S.shipOffsetX[slot] = dx;
    S.shipOffsetY[slot] = dy;
    S.spawnAngle[slot] = static_cast<uint16_t>(WrapAngleInt(gPlayerAngle));
    // The main shot starts its halfAge at 0, so if it leaves the view within its first eight
    // updates it plays the hit animation; later it is freed at once.
    S.halfAge[slot] = 0;
}

void SpawnPlayerShotInSlot(int32_t slot, int32_t kind, int32_t level, double x, double y, double endX,
                           double endY)
{
    if (!IsSlot(slot) || S.state[slot] != SHOT_FREE) return;
    const int32_t i = slot;
    InitPlayerShot(i);
    S.state[i] = SHOT_NEW;
    S.kind[i] = static_cast<uint32_t>(kind);
    S.level[i] = static_cast<uint16_t>(level);
    S.mapX[i] = x;
    S.mapY[i] = y;
    SetViewFromMap(i);
    S.angle[i] = S.hitAngle[i] = 0;
    S.endX[i] = endX;
    S.endY[i] = endY;
}

void UpdateFireControl()
{
    // While dead or out of control the hold timer is cleared, so an earlier press does not fire
    // once control returns.
    if (gCeaseFire != 0 || gDeathTimer != 0) {
        gShotHoldTimer = 0;
        return;
    }
    if (gVolleyTimer > 0) gVolleyTimer -= 1;
    if (gStageFrame < 4) return;
    if (gShotHoldTimer > 0) gShotHoldTimer -= 1;

    const uint32_t shot = ButtonFrames(gPadShot);
    if (gShotHeldAfterPause != 0) {
        // After RESUME the button still held from the menu must not fire.
        if (shot == 0) gShotHeldAfterPause = 0;
    } else if (shot > 0) {
        // Each frame the button is held resets an 8-frame hold, so a short tap is still acted on
        // at the next volley check.
        gShotHoldTimer = 8;
    }

    if (gVolleyTimer > 0) return;
    if (gVolleyDone == 1) {
        int flying = 0;
        for (int g = 0; g < SHOT_GROUP_COUNT; ++g) {
            // Counts main shots (slot 4 of each group) still flying; with three or more out, the
            // next volley waits.
            if (S.state[g * SHOT_GROUP_SIZE + 4] == SHOT_FLYING) ++flying;
        }
        if (flying >= 3) return;
        gVolleyDone = 0;
        gVolleyStep = 0;
    }
    // From here the timer restarts whether or not anything fires, so the rest runs at most every
    // fourth frame.
    gVolleyTimer = 4;

    const bool startVolley = gShotHoldTimer > 0 && gVolleyStep == 0;
    const bool volleyGoesOn = gVolleyStep >= 1 && gVolleyStep <= 4;
    if (!startVolley && !volleyGoesOn) return;
    // A volley is four spawns. The step is raised before use, so they fire at steps 2, 3, 4 and 5
    // and spread the side pairs ±60, ±90, ±120 and ±150; gVolleyDone is set with the fourth.
    if (startVolley) gVolleyStep = 1;

    int group = -1;
    for (int g = 0; g < SHOT_GROUP_COUNT && group < 0; ++g) {
        bool allFree = true;
        for (int k = 0; k < SHOT_GROUP_SIZE; ++k) allFree = allFree && S.state[g * SHOT_GROUP_SIZE + k] == SHOT_FREE;
        if (allFree) group = g;
    }
    // With no group free, the step is kept and the spawn is tried again four frames later.
    if (group < 0) return;

    if (gVolleyStep == 4) gVolleyDone = 1;
    gVolleyStep += 1;
    const int32_t step = gVolleyStep;

    const int16_t power = gSkillPowers[SKILL_SHOT];
    // Shot power 2 or more upgrades the main shot. Pair B gets side kinds 3 and 4 at power 3 and
    // 4, and kind 5 from 5 on; pair A gets 3, 4 and 5 at powers 6, 7 and 8 or more. Below those a
    // pair gets -1 and is not spawned.
    const int32_t mainKind = power >= 2 ? SHOT_KIND_MAIN_2 : SHOT_KIND_MAIN_1;
    const int32_t pairB = power >= 5 ? 5 : (power >= 3 ? power : -1);
    const int32_t pairA = power >= 6 ? (power >= 8 ? 5 : power - 3) : -1;

    const double muzzleX = gPlayerMapX + gMuzzleOffsetX;
    const double muzzleY = gPlayerMapY + gMuzzleOffsetY;
    const int32_t base = group * SHOT_GROUP_SIZE;
    SpawnPlayerShot(pairA, base + 0, 30 * step, muzzleX, muzzleY, 0.0);
    SpawnPlayerShot(pairA, base + 1, -30 * step, muzzleX, muzzleY, 0.0);
    SpawnPlayerShot(pairB, base + 2, 30 * step, muzzleX, muzzleY, 0.0);
    SpawnPlayerShot(pairB, base + 3, -30 * step, muzzleX, muzzleY, 0.0);
    PlaceShotOnShip(mainKind, base + 4, gMuzzleOffsetX, gMuzzleOffsetY);
    gPlayerRecoil = 3.0;
}

void UpdatePlayerShots()
{
    for (int32_t i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        if (S.state[i] == SHOT_FREE) continue;
        // Position before the behaviour moves the shot; the path from here to the new position is
        // what the obstacle and map tests sweep.
        const double fromX = S.mapX[i];
        const double fromY = S.mapY[i];
        RunShotBehaviour(i);
        DrawPlayerShot(static_cast<int16_t>(i));
        S.age[i] = (S.age[i] + 1) % AGE_WRAP;

        if (S.state[i] == SHOT_FREE) continue;
        // Only shots that end on a hit are culled. The blasts also set a margin of -1 and pass
        // through, so they last until their own end.
        if (S.endsOnHit[i] == 1 && IsOutsideView(S.mapX[i], S.mapY[i], S.cullMargin[i], -1.0)) {
            S.state[i] = SHOT_ENDING;
            if (S.halfAge[i] >= 4) {
                InitPlayerShot(i);
                continue;
            }
        }

        const uint32_t damage = S.damaging[i] == 1 ? S.power[i] : 0;
        // A shot that passes through still damages the obstacles it crosses but is not stopped.
        // Power 0, as on a blast's even ages, skips the test unless the shot ends on a hit.
        if (S.state[i] == SHOT_FLYING && (damage > 0 || S.endsOnHit[i] == 1)) {
            const int16_t dealt = static_cast<int16_t>(damage > 32767 ? 32767 : damage);
            int16_t obstacle;
            // Slashes sweep their blade from start to end point with the small wall radius; other
            // shots sweep this frame's move with their first circle's radius.
            if (i >= SLASH_SLOT_FIRST && i <= SLASH_SLOT_LAST) {
                obstacle = CollideLineShotWithObstacles(0, SHOT_WALL_RADIUS, dealt, static_cast<int16_t>(i),
                                                        S.mapX[i], S.mapY[i], S.endX[i], S.endY[i]);
            } else {
                obstacle = CollideLineShotWithObstacles(0, static_cast<int16_t>(S.hitRadius[i][0]), dealt,
                                                        static_cast<int16_t>(i), S.mapX[i], S.mapY[i], fromX,
                                                        fromY);
            }
            if (S.endsOnHit[i] == 1) {
                if (obstacle >= 0 ||
                    CollideCircleWithMap(SHOT_WALL_RADIUS, S.mapX[i], S.mapY[i], fromX, fromY) >= 0) {
                    S.state[i] = SHOT_ENDING;
                }
            }
        }

        if (S.scaleTarget[i] != 0.0 && S.age[i] > 2) {
            S.scale[i] = Approach(S.scale[i], S.scaleTarget[i], S.scaleTarget[i]);
        }
        if (S.age[i] % 2 == 0) S.halfAge[i] = static_cast<uint16_t>(S.halfAge[i] + 1);
    }
}

void StepShotHitAnimation(int32_t slot)
{
    if (!IsSlot(slot)) return;
    const int32_t i = slot;
    SetMapFromView(i);
    // Age restarts at 1 and the frame at 8. The frame advances at ages 3, 6 and 9, and the slot is
    // freed on the 12th call, when the frame passes 11.
    if (S.hitAnimStarted[i] == 0) {
        S.hitAnimStarted[i] = 1;
        S.age[i] = 1;
    }
    if (S.frame[i] < 8) S.frame[i] = 8;
    if (S.age[i] % 3 == 0) S.frame[i] += 1;
    if (S.frame[i] > 11) InitPlayerShot(i);
}

void StepExpandingBlast(int32_t slot, uint32_t frames, uint32_t peakPower, uint32_t baseRadius,
                        double startScale, double targetScale)
{
    if (!IsSlot(slot)) return;
    const int32_t i = slot;
    // On the spawn frame the blast is set never to be culled or stopped by a hit. level and width
    // are reused as the frame step (±1) and the count of swings, and endY and endViewX hold the
    // two scale values handed to Approach.
    if (S.state[i] == SHOT_NEW) {
        S.power[i] = 0;
        S.cullMargin[i] = -1.0;
        S.state[i] = SHOT_FLYING;
        S.age[i] = 0;
        S.scale[i] = startScale;
        S.endsOnHit[i] = 0;
        S.damaging[i] = 1;
        S.blendMode[i] = 1;
        S.alpha[i] = 192;
        S.frame[i] = 0;
        S.drawSize[i] = 96.0;
        S.level[i] = 1;            // frame step
        S.width[i] = 0;            // swings made
        S.endY[i] = targetScale / 10.0;
        S.endViewX[i] = targetScale;
        S.halfAge[i] = 100;
        S.hitAngle[i] = static_cast<uint16_t>(rand_game() & 1023);
        return;
    }

    // With 8 frames the frame counts 0 to 5, swings 5 to 3 and back until eight swings are made,
    // then goes on to 8 and the blast ends; a 4-frame blast just counts 0 to 4.
    if (S.age[i] % 3 == 0 && S.frame[i] <= frames) {
        S.frame[i] += static_cast<uint32_t>(static_cast<int16_t>(S.level[i]));
        // The long blast swings between frames 3 and 5 before it fades out.
        if (frames == 8) {
            if (S.frame[i] == 5 && S.width[i] < frames) {
                S.level[i] = static_cast<uint16_t>(-1);
                S.width[i] += 1;
            } else if (S.frame[i] == 3) {
                S.level[i] = 1;
            }
        }
    }
    if (S.frame[i] == frames) {
        InitPlayerShot(i);
        gOmegaActive = 0;
        gOmegaKills = 0;
        return;
    }
    gOmegaActive = 1;
    // A shield burst at its starting scale of 50 has a hit radius of 48 × 50 / 100 = 24.
    S.hitRadius[i][0] = static_cast<uint16_t>(TruncToInt32(baseRadius * S.scale[i] / 100.0));
    S.hitOffsetX[i][0] = 0.0;
    S.hitOffsetY[i][0] = 0;
    S.hitRadius[i][1] = 0;
    S.scale[i] = Approach(S.scale[i], S.endY[i], S.endViewX[i]);
    // Power comes only on odd ages and falls with the frame: a shield burst deals the full 32 at
    // frame 0 and (4 − 1) × 32 / 4 = 24 at frame 1.
    if (S.age[i] % 2 == 0) {
        S.power[i] = 0;
    } else {
        S.power[i] = (frames - S.frame[i]) * peakPower / frames;
    }
}

int16_t SlashHitEffectKind(int32_t slot)
{
    if (!IsSlot(slot) || S.state[slot] != SHOT_FLYING) return -1;
    if (S.kind[slot] == SHOT_KIND_STRONG_SLASH) return 9;
    if (S.kind[slot] != SHOT_KIND_SLASH) return -1;
    return S.level[slot] == 1 ? 21 : 25;
}

int16_t SlashHitEffectAngle(int32_t slot)
{
    if (!IsSlot(slot) || S.state[slot] != SHOT_FLYING) return -1;
    if (S.kind[slot] != SHOT_KIND_SLASH && S.kind[slot] != SHOT_KIND_STRONG_SLASH) return -1;
    // One random draw spreads the effect up to 120 angle steps to either side of the hit angle.
    const int32_t spread = rand_game() % 241 - 120;
    return WrapAngleInt(S.hitAngle[slot] + spread);
}

int16_t SlashHitExtraEffect(int32_t slot)
{
    if (!IsSlot(slot) || S.state[slot] != SHOT_FLYING) return -1;
    if (S.kind[slot] == SHOT_KIND_SLASH) return S.level[slot] == 3 ? 6 : 0;
    if (S.kind[slot] == SHOT_KIND_STRONG_SLASH) return S.level[slot] == 2 ? 6 : 0;
    return -1;
}
