// Stage 2's invulnerable wall machinery: the hanging ceiling on its chain, the swinging
// hammer, the wall blade and the guillotine. All are solid obstacles fixed to the map.
#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/player_ship.h"
#include "playfield/rotated_offsets.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int16_t TYPE_CEILING_PART = 29;
constexpr int16_t TYPE_HAMMER_PART = 25;
constexpr int16_t TYPE_GUILLOTINE_BLADE = 30;
constexpr int32_t CODE_HAMMER = 235;     // band 5, type 27
// Links hang 32 apart above the ceiling, from 32 up to 384 units.
constexpr int CHAIN_LINKS = 12;
// Tile size in map units, turning map positions into grid row and column.
constexpr int TILE = 32;

constexpr int SE_BLADE = 49;
constexpr int SE_GUILLOTINE = 50;
constexpr int SE_CEILING_DROP = 51;
constexpr int SE_HAMMER = 55;
constexpr int SE_CEILING_LANDS = 56;

// Phases from CEILING_BROKEN up mean the chain is cut; the chain links compare against that value.
enum CeilingPhase : int16_t { CEILING_WAIT = 0, CEILING_DROP = 1, CEILING_LANDED = 2, CEILING_BROKEN = 99, CEILING_FALLEN = 100 };

// Each trap step begins by saving the start-of-frame position in scratch5 and scratch6.
void KeepPreviousPosition(Enemy* enemy)
{
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
}

// ---- hanging ceiling ----

bool SpawnCeilingParts(Enemy* enemy, int width)
{
    // Blocks are 64 wide and centred on the body. Width 3 starts at -64, giving blocks at -64 and
    // 64 with the middle skipped as the body itself; width 2 starts at -32, giving blocks at -32
    // and 32 while the body takes frame -1. End blocks get frames 3 and 5, inner ones 4.
    const bool even = width % 2 == 0;
    const int start = even ? 32 - (width / 2) * 64 : -(width / 2) * 64;
    int16_t index = 0;
    for (int i = 0; i < width; ++i) {
        const int dx = start + 64 * i;
        if (!even && dx == 0) continue;   // the body is this block
        const int16_t frame = i == 0 ? 3 : (i == width - 1 ? 5 : 4);
        // index counts only spawned blocks, so a skipped middle leaves no gap in the list.
        if (!SpawnListedPart(enemy, false, index++, TYPE_CEILING_PART, dx, 0, 0, nullptr, frame)) return false;
    }
    enemy->frame = even ? -1 : (width == 1 ? 2 : 4);
    // The links go on the other list, the lowest with frame 1, each 32 above the last.
    for (int k = 0; k < CHAIN_LINKS; ++k) {
        if (!SpawnListedPart(enemy, true, static_cast<int16_t>(k), TYPE_CEILING_PART, 0, -32.0 * (k + 1), 0, nullptr,
                             k == 0 ? 1 : 0))
            return false;
    }
    return true;
}

void SetUpHangingCeiling(Enemy* enemy)
{
    // The placed frame gives the width in blocks; zero or less means one.
    const int width = enemy->frame <= 0 ? 1 : enemy->frame;
    enemy->velX = enemy->velY = 0.0;
    enemy->radius = 48.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    // sizeA and sizeD are half the full width, 32 per 64-wide block; sizeC reaches from the centre
    // to the bottom edge used for landing.
    enemy->sizeA = static_cast<int16_t>(width * 32);
    enemy->sizeB = 16;
    enemy->sizeC = 26;
    enemy->sizeD = static_cast<int16_t>(width * 32);
    enemy->cullMargin = width * 32 + 16;
    if (!SpawnCeilingParts(enemy, width)) return;
    enemy->viewX += width * 32 - 16;
    DeriveMapFromView(enemy);
    // Home position; the ceiling climbs back to scratch2 after each drop.
    enemy->scratch1 = enemy->mapX;
    enemy->scratch2 = enemy->mapY;
    RegisterObstacle(enemy);
    // RegisterObstacle may mark the enemy for removal; it only goes active if registration kept
    // it.
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->angle = 0;
    enemy->state = ENEMY_ACTIVE;
}

// The first of three points along the bottom edge that lies on a tile with a collision
// value; a point beyond the map's last column never counts. Answers the row, or -1.
int32_t CeilingLandingRow(const Enemy* enemy)
{
    const double y = enemy->mapY + enemy->sizeC;
    for (const double x : {enemy->mapX - enemy->sizeA + 16, enemy->mapX, enemy->mapX + enemy->sizeA - 16}) {
        const int32_t column = TruncToInt32(x) / TILE;
        const int32_t row = TruncToInt32(y) / TILE;
        if (column >= gMapColumns) continue;
        if (GetCollisionValue(static_cast<int16_t>(row), static_cast<int16_t>(column)) > 0) return row;
    }
    return -1;
}

void LandCeiling(Enemy* enemy, int32_t row, bool loud)
{
    // Puts the bottom edge on the top of the struck row: with row 40 and sizeC 26, mapY becomes
    // 1254.
    enemy->mapY = row * TILE - enemy->sizeC;
    if (!loud) return;
    StartScreenShake(4);
    HaltStageSound(SE_CEILING_DROP);
    RequestSoundEffect(1, SE_CEILING_LANDS);
}

void StepHangingCeiling(Enemy* enemy)
{
    KeepPreviousPosition(enemy);
    // One phase a frame, as the guillotine: it stays home in the frame it is set off, and
    // the frame it lands is not yet counted as one at rest.
    switch (enemy->phase) {
    case CEILING_WAIT: {
        const double aimX = GetAimPointMapX();
        // Drops when the aim point's x is within the ceiling's half width of its centre.
        if (aimX >= enemy->mapX - enemy->sizeA && aimX <= enemy->mapX + enemy->sizeA) {
            enemy->phase = CEILING_DROP;
            RequestSoundEffect(1, SE_CEILING_DROP);
            enemy->speed = gDifficulty == DIFF_EASY ? 2.4 : (gDifficulty == DIFF_NORMAL ? 3.2 : 4.0);
        }
        break;
    }
    case CEILING_DROP: {
        enemy->mapY += enemy->speed;
        const int32_t row = CeilingLandingRow(enemy);
        if (row >= 0) {
            enemy->phase = CEILING_LANDED;
            enemy->childCount = 0;
            LandCeiling(enemy, row, true);
            enemy->speed = 0.0;
        }
        break;
    }
    case CEILING_LANDED:
        enemy->childCount += 1;
        // Rests 65 frames on the floor, then climbs 1.6 a frame back home and waits to drop again.
        if (enemy->childCount >= 65) {
            enemy->mapY = Approach(enemy->mapY, 1.6, enemy->scratch2);
            if (enemy->mapY == enemy->scratch2) enemy->phase = CEILING_WAIT;
        }
        break;
    case CEILING_BROKEN: {
        // A cut ceiling falls from its current speed, or from rest if that is negative, gaining
        // 0.1 a frame; from rest it lands loudly only after reaching 2.0, 20 frames in. It then
        // stays in CEILING_FALLEN.
        enemy->speed = std::max(enemy->speed, 0.0) + 0.1;
        enemy->mapY += enemy->speed;
        const int32_t row = CeilingLandingRow(enemy);
        if (row >= 0) {
            enemy->phase = CEILING_FALLEN;
            LandCeiling(enemy, row, enemy->speed >= 2.0);
        }
        break;
    }
    default:
        break;
    }
    // Traps move in map coordinates, so the view position is refreshed from them last.
    DeriveViewFromMap(enemy);
}

// ---- hammer ----

void SetUpHammer(Enemy* enemy)
{
    const int16_t subType = enemy->frame;
    // The placed frame picks the side: 0 shifts the pivot 16 left and sets plusSide, anything else
    // shifts it 16 right. It is kept in childCount because frame is overwritten below.
    enemy->childCount = subType;
    enemy->velX = enemy->velY = 0.0;
    enemy->radius = 448.0;
    enemy->frame = -1;
    enemy->cullMargin = -1.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->collisionMode = 0;
    enemy->viewX += subType == 0 ? -16.0 : 16.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    KeepPreviousPosition(enemy);
    enemy->angle = TruncAngle(enemy->angleF);
    // An attach can leave the enemy marked for removal, so each attach is followed by a check.
    AttachPartAtAngle(enemy, 0, enemy->angle, TYPE_HAMMER_PART, nullptr, 0, 80, 0);
    if (enemy->state == ENEMY_REMOVE) return;
    AttachPartAtAngle(enemy, 1, enemy->angle, TYPE_HAMMER_PART, nullptr, 1, 256, 0);
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->state = ENEMY_ACTIVE;
    // On EASY and NORMAL the first hammer set up while the flag is below zero spawns two more at
    // fixed map positions. The flag is set first, so no hammer spawns more until the flag is again
    // set below zero.
    if (gDifficulty <= DIFF_NORMAL && gExtraHammersFlag < 0) {
        gExtraHammersFlag = 1;
        SpawnEnemy(CODE_HAMMER, 0, enemy->angle, nullptr, 0, 0, 1, 4432.0, 1904.0);
        SpawnEnemy(CODE_HAMMER, 0, enemy->angle, nullptr, 0, 0, 0, 4272.0, 2416.0);
    }
}

void EndSwing(Enemy* enemy)
{
    // 128 frames of pause at each end of a swing.
    enemy->childrenEnded = 128;
    StartScreenShake(32);
    RequestSoundEffect(1, SE_HAMMER);
}

void StepHammer(Enemy* enemy)
{
    KeepPreviousPosition(enemy);
    if (enemy->childrenEnded > 0) {
        enemy->childrenEnded -= 1;
    } else {
        // EASY swings faster than NORMAL.
        const double step = gDifficulty == DIFF_EASY ? 3.0 : (gDifficulty == DIFF_NORMAL ? 2.0 : 4.0);
        const bool plusSide = enemy->childCount == 0;
        // The one-step nudge off the end decides which side the swing passes.
        if (enemy->phase == 0) {
            // 256 and 768 lie 512 apart, a tie for the shorter way round; the nudge breaks it.
            if (enemy->angleF == 256.0) enemy->angleF = plusSide ? 255.0 : 257.0;
            enemy->angleF = TurnAngleToward(768.0, enemy->angleF, step);
            if (enemy->angleF == 768.0) {
                enemy->phase = 1;
                EndSwing(enemy);
            }
        } else {
            if (enemy->angleF == 768.0) enemy->angleF = plusSide ? 769.0 : 767.0;
            enemy->angleF = TurnAngleToward(256.0, enemy->angleF, step);
            if (enemy->angleF == 256.0) {
                enemy->phase = 0;
                EndSwing(enemy);
            }
        }
    }
    enemy->angle = TruncAngle(enemy->angleF);
    DeriveViewFromMap(enemy);
    // angle % 512 == 256 holds only at 256 and 768, the two rest ends; once the scroll has
    // stopped, a hammer at rest is destroyed and removed on its next call.
    if (gScrollSpeed == 0.0 && enemy->angle % 512 == 256) enemy->state = ENEMY_DESTROYED;
    // Above the top of the view the cull margin widens to 672 and stays so.
    if (enemy->viewY < 0.0) enemy->cullMargin = enemy->radius * 1.5;
}

// ---- wall blade ----

constexpr HitCircle SHORT_BLADE[] = {{-35, 0, 12}, {-19, 0, 13}, {2, 0, 14}, {23, 0, 14}, {41, 0, 5}};
constexpr HitCircle LONG_BLADE[] = {{-70, 0, 25}, {-38, 0, 26}, {3, 0, 27}, {47, 0, 29}, {83, 0, 11}};

void SetUpWallBlade(Enemy* enemy)
{
    enemy->velX = enemy->velY = 0.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    // The blade starts retracted behind its rest spot, opposite its facing: 96 units for the short
    // blade (frame 0), 192 for the long one. scratch1 and scratch2 keep the rest spot it slides
    // to.
    const double back = enemy->angle + 512.0;
    if (enemy->frame == 0) {
        enemy->radius = 48.0;
        SetHitCircles(enemy, SHORT_BLADE);
        enemy->scratch1 = enemy->mapX;
        enemy->scratch2 = enemy->mapY;
        enemy->mapX = RotateOffsetX(enemy->mapX, 96, 0, back);
        enemy->mapY = RotateOffsetY(enemy->mapY, 96, 0, back);
    } else {
        enemy->radius = 96.0;
        SetHitCircles(enemy, LONG_BLADE);
        enemy->scratch1 = enemy->mapX + 16.0;
        enemy->scratch2 = enemy->mapY + 16.0;
        // A long blade at an angle that is not a multiple of 256 has its rest spot pushed 320/7,
        // about 45.7 units, further along its facing.
        if (enemy->angle % 256 != 0) {
            enemy->scratch1 = RotateOffsetX(enemy->scratch1, 320.0 / 7.0, 0, enemy->angle);
            enemy->scratch2 = RotateOffsetY(enemy->scratch2, 320.0 / 7.0, 0, enemy->angle);
        }
        enemy->mapX = RotateOffsetX(enemy->scratch1, 192, 0, back);
        enemy->mapY = RotateOffsetY(enemy->scratch2, 192, 0, back);
    }
    DeriveViewFromMap(enemy);
    // 128 for the short blade, 224 for the long one.
    enemy->cullMargin = (enemy->radius + 16.0) * 2.0;
    // Zero steps hold the blade still until it is triggered.
    enemy->scratch3 = enemy->scratch4 = 0.0;
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    KeepPreviousPosition(enemy);
    enemy->state = ENEMY_ACTIVE;
}

// Triggered by where the blade will be, not where it is.
bool AimPointInBladePath(const Enemy* enemy)
{
    const double ax = GetAimPointMapX();
    const double ay = GetAimPointMapY();
    // Circles are tested at the rest spot; the first radius below 1 ends the list. The test is
    // strict, so the aim point sitting exactly at reach does not trigger.
    for (int i = 0; i < ENEMY_HIT_CIRCLES && enemy->hitRadius[i] >= 1; ++i) {
        const double cx = RotateOffsetX(enemy->scratch1, enemy->hitOffsetX[i], enemy->hitOffsetY[i], enemy->angle);
        const double cy = RotateOffsetY(enemy->scratch2, enemy->hitOffsetX[i], enemy->hitOffsetY[i], enemy->angle);
        const double reach = enemy->hitRadius[i] + gPlayerHitRadius;
        if ((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy) < reach * reach) return true;
    }
    return false;
}

void SetBladeSteps(Enemy* enemy, double speed)
{
    // Splits a speed into positive per-axis steps; Approach toward scratch1 and scratch2 supplies
    // the direction.
    enemy->scratch3 = std::fabs(CosOf(enemy->angle) * speed);
    enemy->scratch4 = std::fabs(SinOf(enemy->angle) * speed);
}

void StepWallBlade(Enemy* enemy)
{
    KeepPreviousPosition(enemy);
    if (enemy->phase == 0 && AimPointInBladePath(enemy)) {
        enemy->phase = 1;
        enemy->childCount = 0;
        SetBladeSteps(enemy, 0.7);
    }
    // The frame that triggers the blade already counts its creep.
    if (enemy->phase == 1) {
        enemy->childCount += 1;
        // Creeps 0.7 a frame for 48 frames, 33.6 units, with the sound on the 48th. On EASY it
        // then halts until frame 80 and slides out at 3.2; otherwise it slides out at once at 4.8
        // on NORMAL or 6.4 on any other difficulty. It stays out once there.
        if (enemy->childCount == 48) RequestSoundEffect(1, SE_BLADE);
        if (enemy->childCount >= 49) {
            if (gDifficulty == DIFF_EASY) {
                if (enemy->childCount < 80) {
                    enemy->scratch3 = enemy->scratch4 = 0.0;
                } else {
                    SetBladeSteps(enemy, 3.2);
                    enemy->phase = 2;
                }
            } else {
                SetBladeSteps(enemy, gDifficulty == DIFF_NORMAL ? 4.8 : 6.4);
                enemy->phase = 2;
            }
        }
    }
    enemy->mapX = Approach(enemy->mapX, enemy->scratch3, enemy->scratch1);
    enemy->mapY = Approach(enemy->mapY, enemy->scratch4, enemy->scratch2);
    DeriveViewFromMap(enemy);
}

// ---- guillotine ----

void SetUpGuillotine(Enemy* enemy)
{
    enemy->velX = enemy->velY = 0.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->radius = 128.0;
    enemy->cullMargin = 144.0;
    enemy->sizeA = 48;
    enemy->sizeB = 128;
    enemy->sizeC = 128;
    enemy->sizeD = 48;
    enemy->viewX += 32.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    // scratch2 is the struck spot, the placed one; the body then moves 256 view units away (up
    // when placed at angle 256, down otherwise), and that spot becomes the rest position in
    // scratch1.
    enemy->scratch2 = enemy->mapY;
    // The placed angle is kept in angleF; the body's own angle becomes 0 or 512 and the blade gets
    // 48 or 560.
    const int16_t placed = enemy->angle;
    enemy->angleF = placed;
    const bool down = placed == 256;
    enemy->angle = down ? 0 : 512;
    if (!SpawnListedPart(enemy, false, 0, TYPE_GUILLOTINE_BLADE, 8, 128, down ? 48 : 560, nullptr, 0)) return;
    enemy->viewY += down ? -256.0 : 256.0;
    DeriveMapFromView(enemy);
    enemy->scratch1 = enemy->mapY;
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    KeepPreviousPosition(enemy);
    enemy->speed = 0.0;
    enemy->state = ENEMY_ACTIVE;
}

// 73 frames at rest, a fast strike, 41 frames down, a slow return at 1.2 a frame.
void StepGuillotine(Enemy* enemy)
{
    KeepPreviousPosition(enemy);
    if (enemy->phase == 0) {
        // Counting starts only once the body reaches its target, so each wait begins after the
        // move ends; on the first call speed is 0 but the body is already at rest.
        enemy->mapY = Approach(enemy->mapY, enemy->speed, enemy->scratch1);
        if (enemy->mapY == enemy->scratch1) enemy->childCount += 1;
        if (enemy->childCount > 72) {
            enemy->phase = 1;
            enemy->childCount = 0;
            // Strikes at 6.4 from DIFF_HARD up, otherwise at 4.0.
            enemy->speed = gDifficulty >= DIFF_HARD ? 6.4 : 4.0;
            RequestSoundEffect(1, SE_GUILLOTINE);
        }
    } else {
        enemy->mapY = Approach(enemy->mapY, enemy->speed, enemy->scratch2);
        if (enemy->mapY == enemy->scratch2) enemy->childCount += 1;
        if (enemy->childCount > 40) {
            enemy->speed = 1.2;
            enemy->phase = 0;
            enemy->childCount = 0;
        }
    }
    DeriveViewFromMap(enemy);
}

void SetPartBox(Part* part, uint16_t along, uint16_t up, uint16_t down)
{
    // Keeps a part's three box extents in workWords 0 to 2, in the order given.
    part->workWords[0] = along;
    part->workWords[1] = up;
    part->workWords[2] = down;
}

} // namespace

void EnemyS2_HangingCeiling(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) SetUpHangingCeiling(enemy);
    if (enemy->state == ENEMY_ACTIVE) StepHangingCeiling(enemy);
}

void PartS2_HangingCeilingPart(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    // Frames 0 and 1 are chain links; the blocks use 3 to 5.
    const bool link = part->frame <= 1;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 48.0;
        part->drawAngle = 0.0;
        if (link) {
            static constexpr HitCircle LINK_CIRCLES[] = {{0, -8, 7}, {0, 0, 7}, {0, 8, 7}};
            SetHitCircles(part, LINK_CIRCLES);
            // One hit point: a single hit breaks a link.
            part->hitPoints = part->maxHitPoints = 1;
            part->collisionMode = 0;
            part->ownDamage = 1;
        }
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        if (!link) break;
        // Once the ceiling is cut every remaining link dies too.
        if (owner->phase >= CEILING_BROKEN) part->state = PART_DYING;
        // A waiting ceiling's chain can be neither shot nor touched.
        else part->collisionMode = owner->phase == CEILING_WAIT ? 0 : 2;
        break;
    case PART_DYING:
        if (link) {
            // The first link to die cuts the chain for the whole ceiling; each dying link leaves
            // an effect at its spot.
            if (owner->phase < CEILING_BROKEN) owner->phase = CEILING_BROKEN;
            const int draw = rand_game() % 1024;
            SpawnEffect(30, static_cast<uint16_t>(draw), 0, 0, part->mapX, part->mapY, 0.0, 1.0);
        }
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void EnemyS2_Hammer(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) SetUpHammer(enemy);
    if (enemy->state == ENEMY_ACTIVE) StepHammer(enemy);
    else if (enemy->state == ENEMY_DESTROYED) enemy->state = ENEMY_REMOVE;
}

void PartS2_HammerHead(Part* part)
{
    const Enemy* owner = part->owner;
    if (!owner || part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        // Frame 0 takes the smaller head box, frame 1 the larger.
        if (part->frame == 0) {
            part->radius = 96.0;
            SetPartBox(part, 80, 32, 32);
        } else {
            part->radius = 320.0;
            SetPartBox(part, 96, 256, 256);
        }
    }
    if (part->state != PART_ACTIVE) return;
    PlacePartOnOwner(part);
    // Heads are drawn at the swing angle.
    part->drawAngle = owner->angle;
}

void EnemyS2_WallBlade(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) SetUpWallBlade(enemy);
    if (enemy->state == ENEMY_ACTIVE) StepWallBlade(enemy);
}

void EnemyS2_Guillotine(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) SetUpGuillotine(enemy);
    if (enemy->state == ENEMY_ACTIVE) StepGuillotine(enemy);
}

void PartS2_GuillotineBlade(Part* part)
{
    if (!part->owner || part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 64.0;
        part->hitPoints = part->maxHitPoints = -1;
        part->frame = 0;
        SetPartBox(part, 56, 32, 32);
        part->collisionMode = 2;
    }
    if (part->state == PART_ACTIVE) PlacePartOnOwner(part);
}
