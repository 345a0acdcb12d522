// Stage 2's boss: a wall-eating serpent that reverses the scroll, chases the ship with its
// jaws, teeth and mouth guns, lays rows of wall blocks and smashes through them. The same
// enemy type is also the wall blocks (sub-types 1 to 12) and their decorations (13 on).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/hit_detection.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int16_t TYPE_SEGMENT = 27;
constexpr int32_t BULLET_BALL = 16;
// Both codes come back into EnemyS2_Boss, which tells blocks from decorations by the sub-type kept
// in frame.
constexpr int32_t CODE_WALL_BLOCK = 208 + 24;   // band 5, this type
constexpr int32_t CODE_DECORATION = 160 + 24;   // band 4, this type
constexpr int16_t FIRST_DECORATION = 13;
// Counted down once per frame while active. At 0 the boss stops and leaves.
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t HEAD_HIT_POINTS = 3200;
constexpr int32_t BOSS_SCORE = 100000;
constexpr int16_t SE_BITE = 53;
constexpr int16_t SE_BALL = 54;
constexpr int16_t SE_WALL_BREAK = 16;
// Tail segments are read back with ListedPartB indexes 0 to 7. The head, mouth guns 1 and 2, teeth
// 3 to 10 and 12 to 19, jaws 11 and 20 and covers 21 to 27 are read with ListedPartA.
constexpr int TAIL_SEGMENTS = 8;
constexpr int JOINT_COVERS = 7;
constexpr int FIRST_COVER = 21;
constexpr int UPPER_JAW = 11;
constexpr int LOWER_JAW = 20;
// The view y at which the falling wreck and tail stop dropping.
constexpr double FALL_FLOOR = 372.0;

// One cycle runs FIRST_PASS to OPEN to BITE to CHASE to BRAKE to CHARGE and back to OPEN. The two
// leaving phases sit at 100 and above so a single compare can spot them.
enum Phase : int16_t {
    PHASE_FIRST_PASS = -1, PHASE_CHASE = 0, PHASE_BRAKE = 1, PHASE_CHARGE = 2, PHASE_OPEN = 10, PHASE_BITE = 11,
    PHASE_TIME_OVER = 100, PHASE_LEAVE = 101,
};

// A jaw closes toward its shut angle, opens toward 0, and is ready once it reaches 0.
enum JawPhase : int16_t { JAW_CLOSE = 0, JAW_OPEN = 1, JAW_READY = 2 };

// Chase lengths in frames, one picked at random after each bite.
constexpr int32_t CHASE_LENGTHS[4] = {960, 480, 1120, 1280};

struct WallBlock { int16_t viewY; int16_t subType; };
struct WallPattern { int count; WallBlock blocks[5]; };
// One column per call, in order, with 9 wrapping to 0. Entry 9 lays nothing, leaving a gap. Blocks
// alternate sub-types 5 and 6 at view y steps of 64 from -144 to 112.
constexpr WallPattern WALL_PATTERNS[10] = {
    {2, {{-144, 5}, {-80, 6}}},
    {3, {{-16, 5}, {48, 6}, {112, 5}}},
    {3, {{-144, 5}, {-80, 6}, {-16, 5}}},
    {2, {{48, 5}, {112, 6}}},
    {3, {{-144, 5}, {-80, 6}, {-16, 5}}},
    {3, {{-16, 5}, {48, 6}, {112, 5}}},
    {1, {{-144, 5}}},
    {1, {{112, 6}}},
    {5, {{-144, 5}, {-80, 6}, {-16, 5}, {48, 6}, {112, 5}}},
    {0, {}},
};

// Phase tests compare mapX with L of a view column, so they track fixed screen columns while the
// map scrolls.
double L(double viewX) { return ConvertX(COORD_VIEW_TO_MAP, viewX); }

// Explosions for parts appear only inside this area: x below 484 and y within ±304.
bool InsideDrawnArea(double viewX, double viewY) { return viewX < 484.0 && viewY >= -304.0 && viewY <= 304.0; }

// The body angle is turned back toward 0 by at most 2 per call.
void EaseBody(Enemy* enemy) { enemy->angle = TruncAngle(TurnAngleToward(0.0, enemy->angle, 2.0)); }

// ---- the boss ----

void StepScrollControl(const Enemy* enemy)
{
    (void)enemy;
    const int16_t mode = gBossWallMode;
    // With direction 0 the scroll slows by 0.05 per frame to 0 and then switches to 512. From
    // speed 8 that takes 160 frames. Any other direction eases toward 1 in wall mode and toward 8
    // otherwise.
    if (gScrollDir == 0) {
        gScrollSpeed = Approach(gScrollSpeed, 0.05, 0.0);
        if (gScrollSpeed == 0.0) gScrollDir = 512;
    } else {
        gScrollSpeed = Approach(gScrollSpeed, 0.05, mode != 0 ? 1.0 : 8.0);
    }
    // Both copies are refreshed every frame, whatever the boss's state.
    gSavedScrollSpeed = gScrollSpeed;
    gBossScrollDir = static_cast<int16_t>(gScrollDir);
}

bool SpawnBossParts(Enemy* enemy)
{
    // Returns false once AttachPart has marked the boss for removal, which ends the build at that
    // part.
    auto attach = [enemy](int16_t index, int16_t frame, double dx, double dy, int32_t angle, Part* parent) {
        AttachPart(index, TYPE_SEGMENT, enemy, dx, dy, angle, parent, frame);
        return enemy->state != ENEMY_REMOVE;
    };
    if (!attach(0, 0, -116, 0, 0, nullptr)) return false;
    if (!attach(1, 7, -118, -39, 512, nullptr)) return false;
    if (!attach(2, 7, -118, 39, 512, nullptr)) return false;
    if (!attach(UPPER_JAW, 8, -64, -54, 256, nullptr)) return false;
    if (!attach(LOWER_JAW, 9, -64, 54, 768, nullptr)) return false;
    Part* upper = ListedPartA(enemy, UPPER_JAW);
    Part* lower = ListedPartA(enemy, LOWER_JAW);
    for (int16_t k = 0; k < 8; ++k) {
        // Eight teeth per jaw at x -267 to -43 in steps of 32, with the jaw as parent so they open
        // with it.
        if (!attach(static_cast<int16_t>(3 + k), 7, -267 + 32 * k, 28, 256, upper)) return false;
        if (!attach(static_cast<int16_t>(12 + k), 7, -267 + 32 * k, -28, 768, lower)) return false;
    }
    // Covers get frame 4 and no placement here; PlaceJointCovers places them every frame.
    for (int16_t k = 0; k < JOINT_COVERS; ++k)
        if (!SpawnListedPart(enemy, true, static_cast<int16_t>(FIRST_COVER + k), TYPE_SEGMENT, 0, 0, 0, nullptr, 4))
            return false;
    Part* previous = nullptr;
    for (int16_t k = 0; k < TAIL_SEGMENTS; ++k) {
        const int16_t frame = k == TAIL_SEGMENTS - 1 ? 6 : 5;
        // Each segment's parent is the one spawned before. The first sits 48 behind and each later
        // one 128 behind; the last gets frame 6.
        previous = SpawnListedPart(enemy, false, k, TYPE_SEGMENT, k == 0 ? 48 : 128, 0, 0, previous, frame);
        if (!previous) return false;
    }
    return true;
}

void SetUpBoss(Enemy* enemy)
{
    // If clamping fails, the boss stays new and RunBoss skips the active step.
    if (!ClampToView(enemy, 0, -1, 0.0)) return;
    enemy->radius = 160.0;
    enemy->cullMargin = -1.0;
    // The body takes no hit points; the head part carries the weak point.
    enemy->hitPoints = enemy->maxHitPoints = -1;
    static constexpr HitCircle BODY[] = {{0, 0, 96}};
    SetHitCircles(enemy, BODY);
    enemy->sizeA = enemy->sizeB = enemy->sizeC = enemy->sizeD = 16;
    enemy->speed = 8.0;
    enemy->angleF = 512.0;
    enemy->frame = 0;
    enemy->angle = 0;
    enemy->state = ENEMY_ACTIVE;
    // The spawn point moves 160 right and 80 up in the view, then the map position is derived.
    enemy->viewX += 160.0;
    enemy->viewY -= 80.0;
    DeriveMapFromView(enemy);
    // A boss that could not be built whole claims no quota, slot or wall mode.
    if (!SpawnBossParts(enemy)) return;
    enemy->phase = PHASE_FIRST_PASS;
    enemy->countsForQuota = 1;
    enemy->childrenLeft = 960;
    // Wall blocks find the boss through this slot in BossInSlot.
    gBossSlot = static_cast<int16_t>(enemy->slotIndex);
    gBossWallMode = 0;
    gBossWallPattern = 0;
    gBossPresent = 1;
    enemy->timeLimit = TIME_LIMIT;
}

void LayWallPattern()
{
    // The global is clamped before indexing, so an out-of-range value picks the nearest end of the
    // table.
    const int index = std::clamp<int>(gBossWallPattern, 0, 9);
    const WallPattern& pattern = WALL_PATTERNS[index];
    for (int i = 0; i < pattern.count; ++i)
        SpawnEnemy(CODE_WALL_BLOCK, 0, 0, nullptr, 0, 0, pattern.blocks[i].subType, L(-432.0),
                   ConvertY(COORD_VIEW_TO_MAP, pattern.blocks[i].viewY));
    gBossWallPattern = static_cast<int16_t>((index + 1) % 10);
}

// Each cover halfway between a segment's head end and the next segment; its angle the
// circular mean of theirs, so that two angles on either side of 0 do not average to a half
// turn.
void PlaceJointCovers(const Enemy* enemy)
{
    for (int k = 0; k < JOINT_COVERS; ++k) {
        Part* cover = ListedPartA(enemy, FIRST_COVER + k);
        const Part* front = ListedPartB(enemy, k);
        const Part* back = ListedPartB(enemy, k + 1);
        if (!cover || !front || !back) continue;
        // The point 96 ahead of the front segment along its angle.
        const double aheadX = RotateOffsetX(front->viewX, 96, 0, front->drawAngle);
        const double aheadY = RotateOffsetY(front->viewY, 96, 0, front->drawAngle);
        cover->viewX = (aheadX + back->viewX) / 2.0;
        cover->viewY = (aheadY + back->viewY) / 2.0;
        cover->mapX = ConvertX(COORD_VIEW_TO_MAP, cover->viewX);
        cover->mapY = ConvertY(COORD_VIEW_TO_MAP, cover->viewY);
        cover->drawAngle = WrapAngle(front->drawAngle + AngleDiff(back->drawAngle, front->drawAngle) / 2.0);
    }
}

void OpenJaws(const Enemy* enemy)
{
    Part* upper = ListedPartA(enemy, UPPER_JAW);
    Part* lower = ListedPartA(enemy, LOWER_JAW);
    // Only a closed upper jaw starts opening, so a jaw already opening or ready is not restarted.
    // The upper jaw's state gates both.
    if (!upper || upper->workPhase != JAW_CLOSE) return;
    upper->workPhase = JAW_OPEN;
    if (lower) lower->workPhase = JAW_OPEN;
}

void StepChase(Enemy* enemy)
{
    Part* upper = ListedPartA(enemy, UPPER_JAW);
    Part* lower = ListedPartA(enemy, LOWER_JAW);
    // Both jaws are ordered shut on every chase frame.
    if (upper) upper->workPhase = JAW_CLOSE;
    if (lower) lower->workPhase = JAW_CLOSE;
    // The target is 588 right of the aim point, capped at view column 352, at the aim point's
    // height.
    const double targetX = std::min(GetAimPointMapX() + 588.0, L(352.0));
    const double targetY = GetAimPointMapY();
    const int16_t a = AngleBetween(enemy->mapX, enemy->mapY, targetX, targetY);
    enemy->angleF = TurnAngleToward(a, enemy->angleF, 4.0);
    const int16_t off = AngleDiffInt(a, TruncAngle(enemy->angleF));
    // Speed falls with heading error. An error of 0 gives 512/512 × 3.6 + 0.4 = 4.0, and an error
    // of 512 gives 0.4. Speed moves toward that value by 0.1 per frame.
    enemy->speed = Approach(enemy->speed, 0.1, (512 - std::abs(off)) * 0.001953125 * 3.6 + 0.4);
    EaseBody(enemy);
    // Only with both jaws fully shut does the boss arm the mouth guns and, at its fire times, set
    // the teeth counter to 2. StepBossActive lowers that counter by one per frame, and teeth fire
    // while it reads 1.
    if (upper && lower && upper->jointAngle == 256 && lower->jointAngle == 768) {
        enemy->childrenDestroyed = 1;
        if (IsFireTime(enemy, 32, 16, 2)) enemy->childrenEnded = 2;
    }
    // childCount counts chase frames until the chosen length.
    enemy->childCount += 1;
    if (enemy->childCount == enemy->childrenLeft) enemy->phase = PHASE_BRAKE;
}

void StepBossPhase(Enemy* enemy)
{
    switch (enemy->phase) {
    case PHASE_FIRST_PASS:
        // The first pass runs until the boss is left of view column -192.
        if (enemy->mapX < L(-192.0)) {
            enemy->phase = PHASE_OPEN;
            enemy->childCount = 0;
        }
        if (enemy->viewX < 0.0) OpenJaws(enemy);
        break;
    case PHASE_CHASE:
        StepChase(enemy);
        break;
    case PHASE_BRAKE:
        // Braking at 1.6 per frame stops the boss from speed 8 in 5 frames, then it turns toward
        // view column -160 at the ship's height.
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->speed == 0.0) {
            enemy->phase = PHASE_CHARGE;
            enemy->childCount = 0;
            enemy->angleF = AngleBetween(enemy->mapX, enemy->mapY, L(-160.0), GetAimPointMapY());
        }
        break;
    case PHASE_CHARGE:
        enemy->speed = Approach(enemy->speed, 0.8, 8.0);
        EaseBody(enemy);
        if (enemy->mapX < L(-160.0)) {
            enemy->phase = PHASE_OPEN;
            enemy->childCount = 0;
        }
        if (enemy->viewX < 0.0) OpenJaws(enemy);
        break;
    case PHASE_OPEN: {
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->viewX < 0.0) OpenJaws(enemy);
        const Part* upper = ListedPartA(enemy, UPPER_JAW);
        const Part* lower = ListedPartA(enemy, LOWER_JAW);
        const bool ready = upper && lower && upper->workPhase == JAW_READY && lower->workPhase == JAW_READY;
        // The bite needs the boss stopped and both jaws at JAW_READY.
        if (enemy->speed == 0.0 && ready) {
            RequestSoundEffect(1, SE_BITE);
            enemy->phase = PHASE_BITE;
            enemy->childCount = 0;
            // The boss heads back right toward view column 192.
            enemy->angleF = AngleBetween(enemy->mapX, enemy->mapY, L(192.0), GetAimPointMapY());
        }
        break;
    }
    case PHASE_BITE:
        EaseBody(enemy);
        // Up to view column 96 it speeds toward 4.4. Past it, it slows by 0.1 per frame, which is
        // 44 frames from 4.4, and then begins a chase.
        if (enemy->mapX <= L(96.0)) {
            enemy->speed = Approach(enemy->speed, 0.1, 4.4);
        } else {
            enemy->speed = Approach(enemy->speed, 0.1, 0.0);
            if (enemy->speed <= 0.0) {
                enemy->phase = PHASE_CHASE;
                enemy->childCount = 0;
                // The chase heading starts at 256 or 768, chosen at random.
                enemy->angleF = 256 + 512 * (rand_game() % 2);
                enemy->childrenLeft = CHASE_LENGTHS[rand_game() % 4];
            }
        }
        break;
    case PHASE_TIME_OVER:
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->speed == 0.0) {
            enemy->phase = PHASE_LEAVE;
            enemy->angleF = 512.0;
        }
        OpenJaws(enemy);
        break;
    case PHASE_LEAVE:
        enemy->speed = Approach(enemy->speed, 0.8, 8.0);
        // Once the leaving boss is gone from view, the quota is armed.
        if (DespawnIfOffView(enemy)) gQuotaArmed = 1;
        break;
    default:
        break;
    }
}

void StepBossActive(Enemy* enemy)
{
    // Wall mode toggles every 800 frames of age.
    if (enemy->age > 0 && enemy->age % 800 == 0) gBossWallMode = gBossWallMode == 1 ? 0 : 1;
    // In wall mode a column is laid every 128 frames, but only after the scroll has slowed to 1 or
    // less.
    if (gBossWallMode == 1 && gScrollSpeed <= 1.0 && enemy->age % 128 == 0) LayWallPattern();
    PlaceJointCovers(enemy);
    // The teeth counter falls each frame, and the gun flag lasts only for the frame in which
    // StepChase sets it.
    if (enemy->childrenEnded > 0) enemy->childrenEnded -= 1;
    enemy->childrenDestroyed = 0;
    const Part* head = ListedPartA(enemy, 0);
    // A downed head switches the boss to dying before any move that frame.
    if (IsPartDown(head)) {
        enemy->state = ENEMY_DYING;
        return;
    }
    SetVelocityFromTravel(enemy);
    // The boss moves in view space and then derives its map position, so it keeps its screen place
    // while the map scrolls.
    enemy->viewX += enemy->velX;
    enemy->viewY += enemy->velY;
    DeriveMapFromView(enemy);
    if (enemy->timeLimit > 0) enemy->timeLimit -= 1;
    // The phase is forced to TIME_OVER unless the boss is already stopping or leaving.
    if (enemy->timeLimit == 0 && enemy->phase < PHASE_TIME_OVER) enemy->phase = PHASE_TIME_OVER;
    StepBossPhase(enemy);
    if (enemy->state == ENEMY_ACTIVE) FillBossGauge(&head, 1);
}

void StepBossWreck(Enemy* enemy)
{
    // The wreck drifts left toward -3.2 and falls at half gravity until it reaches FALL_FLOOR.
    enemy->velX = Approach(enemy->velX, 0.05, -3.2);
    enemy->velY += gGravity * 0.5;
    if (enemy->viewY >= FALL_FLOOR) enemy->velY = 0.0;
    enemy->viewX += enemy->velX;
    enemy->viewY += enemy->velY;
    DeriveMapFromView(enemy);
    const double x = enemy->mapX;
    const double y = enemy->mapY;
    // The final blasts wait until the wreck has landed and at least 65 frames have passed since
    // dying, when age was reset.
    if (enemy->viewY >= FALL_FLOOR && enemy->age > 64) {
        SpawnLargeExplosionB(1, 1, x - 28, y - 45);
        SpawnLargeExplosionB(1, 1, x - 28, y + 45);
        SpawnHugeExplosion(1, 1, x - 48, y);
        SpawnBossDeathFlash(x - 48, y, BOSS_SCORE);
        enemy->state = ENEMY_REMOVE;
        UnlockUnlessPlayback(KILLBOSS_2_3);
        return;
    }
    // Smoke comes every fourth frame, and two small blasts in two bands come on the other even
    // frames.
    if (enemy->age % 4 == 0) {
        const int r1 = rand_game() % 97;
        const int r2 = rand_game() % 97;
        const int draw = rand_game() % 1024;
        SpawnEffect(0, static_cast<uint16_t>(draw), 0, 0, x - 48 + r2, y - 48 + r1, 0.0, 1.0);
    } else if (enemy->age % 4 == 2) {
        for (const double band : {-150.0, 86.0}) {
            const double by = y + band + rand_game() % 65;
            const double bx = x - 100 + rand_game() % 201;
            SpawnTinyExplosion(1, bx, by);
        }
    }
}

void RunBoss(Enemy* enemy)
{
    // Scroll control runs on every call, before the state switch, including set-up and the wreck.
    StepScrollControl(enemy);
    switch (enemy->state) {
    case ENEMY_NEW:
        SetUpBoss(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepBossActive(enemy);
        break;
    case ENEMY_ACTIVE:
        StepBossActive(enemy);
        break;
    case ENEMY_DYING:
        gQuotaArmed = 1;
        enemy->state = ENEMY_DESTROYED;
        enemy->age = 0;
        break;
    case ENEMY_DESTROYED:
        StepBossWreck(enemy);
        break;
    default:
        break;
    }
}

// ---- wall blocks and their decorations ----

void SetUpWallBlock(Enemy* enemy)
{
    const int16_t subType = enemy->frame;
    enemy->velX = enemy->velY = 0.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->radius = 32.0;
    enemy->cullMargin = -1.0;
    enemy->sizeA = enemy->sizeB = enemy->sizeC = enemy->sizeD = 32;
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    // The nudge of 16 takes the direction of the scroll, with -16 when the direction is 512.
    enemy->viewX += gScrollDir == 512 ? -16.0 : 16.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    // Sub-types up to 6 lie at angle 0 and the rest at 256.
    enemy->angle = subType <= 6 ? 0 : 256;
    enemy->state = ENEMY_ACTIVE;
    // Sub-types 5, 6, 11 and 12 get no decoration, so the columns laid by this file stand bare.
    if (subType != 5 && subType != 6 && subType != 11 && subType != 12)
        SpawnEnemy(CODE_DECORATION, 0, enemy->angle, enemy, 0, 0, FIRST_DECORATION, 0.0, 0.0);
}

// The boss named by the boss slot: the serpent or the second mid-boss, whichever holds it,
// as long as the slot has not been freed or taken by something else since.
Enemy* BossInSlot()
{
    if (gBossSlot < 0 || gBossSlot >= ENEMY_POOL_SIZE) return nullptr;
    Enemy* boss = &gEnemies[gBossSlot];
    if (boss->state == ENEMY_REMOVE) return nullptr;
    // The serpent is type 24 with sub-type 0; its wall blocks share the type but not the frame.
    const bool serpent = boss->typeId == 24 && boss->frame == 0;
    const bool secondMidBoss = boss->typeId == 30;
    return serpent || secondMidBoss ? boss : nullptr;
}

bool TouchesBoss(const Enemy* block)
{
    Enemy* boss = BossInSlot();
    if (!boss) return false;
    const uint16_t state = boss->state;
    // A dying or destroyed boss is tested as if active, so its wreck still breaks walls. The state
    // is restored right after.
    if (boss->state > ENEMY_ACTIVE) boss->state = ENEMY_ACTIVE;
    uint16_t partSlot = NO_SLOT;
    // The block's sizeA, 32, is used as the contact size at the block's centre.
    const int32_t hit = HitTestEnemyAndParts(boss, HITTEST_CONTACT, block->sizeA, &partSlot, 0, nullptr, nullptr, nullptr,
                                             block->mapX, block->mapY);
    boss->state = state;
    return hit != NO_HIT;
}

void BreakWallBlock(Enemy* enemy)
{
    const double x = enemy->mapX;
    const double y = enemy->mapY;
    for (int i = 0; i < 3; ++i) {
        // Speed ranges from 1.0 to 1.8. The direction is 1088 minus 0 to 191, wrapped, so it falls
        // from 897 to 1023 or 0 to 64.
        const double speed = (rand_game() % 5 + 5) / 5.0;
        const double by = y - 16 + rand_game() % 33;
        const double bx = x - 32 + rand_game() % 65;
        const int move = WrapAngleInt(1088 - rand_game() % 192);
        const int draw = rand_game() % 1024;
        SpawnEffect(31, static_cast<uint16_t>(draw), static_cast<uint16_t>(move), 0, bx, by, speed, 1.0);
    }
    for (const double side : {-32.0, 32.0}) {
        const int draw = rand_game() % 1024;
        SpawnEffect(31, static_cast<uint16_t>(draw), 0, 0, x + side, y, 0.0, 1.0);
    }
    for (uint16_t cell = 0; cell < 4; ++cell) {
        const int move = WrapAngleInt(1088 - rand_game() % 192);
        const double speed = (rand_game() % 5 + 5) / 5.0;
        const double by = y - 16 + rand_game() % 33;
        const double bx = x - 32 + rand_game() % 65;
        const int draw = rand_game() % 1024;
        const int16_t slot = SpawnEffect(32, static_cast<uint16_t>(draw), static_cast<uint16_t>(move), 0, bx, by, speed, 1.0);
        // The four debris pieces show cells 0 to 3, one each.
        if (Effect* debris = EffectAt(slot)) debris->animFrame = cell;
    }
    RequestSoundEffect(0, SE_WALL_BREAK);
    // Destroyed here, the block is removed on the next call.
    enemy->state = ENEMY_DESTROYED;
}

void RunWallBlock(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        SetUpWallBlock(enemy);
        if (enemy->state != ENEMY_ACTIVE) break;
        // A new block takes its first active step in its spawn frame.
        [[fallthrough]];
    case ENEMY_ACTIVE:
        enemy->scratch5 = enemy->mapX;
        enemy->scratch6 = enemy->mapY;
        // A block the boss touches breaks on the next call, through the dying case.
        if (TouchesBoss(enemy)) enemy->state = ENEMY_DYING;
        DeriveViewFromMap(enemy);
        // Off view it goes quietly, even if the boss reached it this frame.
        if (IsOutsideView(enemy->mapX, enemy->mapY, 96.0, -1.0)) enemy->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DYING:
        BreakWallBlock(enemy);
        break;
    case ENEMY_DESTROYED:
        enemy->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void RunDecoration(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) {
        enemy->radius = 64.0;
        enemy->cullMargin = -1.0;
        enemy->hitPoints = enemy->maxHitPoints = -1;
        enemy->isObstacle = 1;
        enemy->state = ENEMY_ACTIVE;
    }
    if (enemy->state == ENEMY_ACTIVE) {
        FollowParentEnemy(enemy);
        const Enemy* block = enemy->parent;
        // The decoration dies when its block is gone or dying.
        if (enemy->state == ENEMY_ACTIVE && (!block || block->state >= ENEMY_DYING)) enemy->state = ENEMY_DYING;
        return;
    }
    // The dying state and any other state are turned into removal on the next call.
    if (enemy->state != ENEMY_REMOVE) enemy->state = ENEMY_REMOVE;
}

// ---- parts ----

void FireBall(double x, double y, double angle, double baseSpeed)
{
    // No ball is fired after the stage is cleared, or from a point off view by 16.
    if (gStageCleared == 1 || IsOutsideView(x, y, 16.0, -1.0)) return;
    if (Bullet* ball = SpawnBullet(BULLET_BALL, 1, 0, 0, 0, x, y, baseSpeed, angle, -1.0)) ball->cullMargin = 64.0;
}

void StepHead(Part* part, const Enemy* owner)
{
    // The weak point has 3200 hit points and a circle of radius 32 set 40 ahead. A huge explosion
    // marks its end.
    StepStage2WeakPoint(part, owner, 32.0, HitCircle{40, 0, 32}, HEAD_HIT_POINTS,
                        [](const Part* head) { SpawnHugeExplosion(0, 1, head->mapX, head->mapY); });
}

void StepGunOrTooth(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 32.0;
        static constexpr HitCircle GUN[] = {{6, 0, 8}, {18, 0, 6}};
        SetHitCircles(part, GUN);
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
        part->jointAngle = TruncAngle(part->angle);
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    const Part* jaw = part->parentPart;
    // A part without a jaw parent is a mouth gun, listed 1 or 2.
    if (!jaw) {
        PlacePartOnOwner(part);
        part->drawAngle = WrapAngleInt(owner->angle + part->jointAngle);
        // When armed by the boss, a 40-frame burst starts.
        if (owner->childrenDestroyed == 1 && IsPartFireTime(part, 48, 24, 2, 0)) part->workInts[0] = 40;
        if (part->workInts[0] > 0) {
            part->workInts[0] -= 1;
            // The counter reads 39, 26, 13 and 0, so a burst fires four balls. Each comes from
            // offset -118, and the part is then pushed back to -86.
            if (part->workInts[0] % 13 == 0) {
                part->offsetX = -118.0;
                PlacePartOnOwner(part);
                part->offsetX = -86.0;
                FireBall(part->mapX, part->mapY, TruncToInt32(part->drawAngle), 4.0);
            }
        } else {
            // Back toward the muzzle only from the frame after the last shot, so the last
            // shot shows its recoil as the others do.
            part->offsetX = Approach(part->offsetX, 3.0, -118.0);
        }
        return;
    }
    PlacePartOnLinkedPart(part);
    part->drawAngle = WrapAngleInt(TruncToInt32(jaw->drawAngle) + part->jointAngle);
    const bool upperTooth = part->jointAngle == 256;
    if (owner->childrenEnded == 1) {
        // Teeth jump 4 toward the mouth and fire at speed 3.0. Otherwise they slide back toward
        // ±28 by 3 per frame.
        part->offsetY = upperTooth ? -4.0 : 4.0;
        FireBall(part->mapX, part->mapY, TruncToInt32(part->drawAngle), 3.0);
    } else {
        part->offsetY = Approach(part->offsetY, 3.0, upperTooth ? 28.0 : -28.0);
    }
}

void StepJaw(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 320.0;
        static constexpr HitCircle JAW[] = {{-256, 0, 32}, {-244, 0, 32}, {-192, 0, 32}, {-160, 0, 32},
                                            {-128, 0, 32}, {-96, 0, 32},  {-64, 0, 32},  {-32, 0, 32}};
        SetHitCircles(part, JAW);
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
        part->jointAngle = TruncAngle(part->angle);
    }
    switch (part->state) {
    case PART_ACTIVE: {
        PlacePartOnOwner(part);
        part->drawAngle = WrapAngleInt(owner->angle + part->jointAngle);
        // The upper jaw (frame 8) shuts at 256 and the lower at 768.
        const int16_t closed = part->frame == 8 ? 256 : 768;
        if (part->workPhase == JAW_CLOSE) {
            // Closing turns 4 per frame and opening turns 8 per frame toward 0.
            part->jointAngle = TruncAngle(TurnAngleToward(closed, part->jointAngle, 4.0));
        } else if (part->workPhase == JAW_OPEN) {
            part->jointAngle = TruncAngle(TurnAngleToward(0.0, part->jointAngle, 8.0));
            if (part->jointAngle == 0) part->workPhase = JAW_READY;
        }
        break;
    }
    case PART_DYING:
        part->state = PART_DESTROYED;
        part->age = 0;
        break;
    case PART_DESTROYED:
        PlacePartOnOwner(part);
        // The jaw waits 32 frames after dying before its explosions appear.
        if (part->age < 32) break;
        if (InsideDrawnArea(part->viewX, part->viewY)) {
            SpawnLargeExplosionB(0, 1, RotateOffsetX(part->mapX, -64, 0, part->drawAngle),
                                 RotateOffsetY(part->mapY, -64, 0, part->drawAngle));
            for (const double along : {-128.0, -192.0, -256.0})
                SpawnMediumExplosion(0, 1, RotateOffsetX(part->mapX, along, 0, part->drawAngle),
                                     RotateOffsetY(part->mapY, along, 0, part->drawAngle));
        }
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void StepCover(Part* part)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 224.0;
        static constexpr HitCircle COVER[] = {{0, 0, 32}};
        SetHitCircles(part, COVER);
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
    }
    if (part->state == PART_ACTIVE) {
        // placed is set from the fourth frame on, once PlaceJointCovers has positioned the cover.
        if (part->age >= 3) part->placed = 1;
    } else if (part->state == PART_DYING) {
        if (InsideDrawnArea(part->viewX, part->viewY))
            SpawnHugeExplosion(0, 1, RotateOffsetX(part->mapX, 82, 0, part->drawAngle),
                               RotateOffsetY(part->mapY, 82, 0, part->drawAngle));
        part->state = PART_REMOVE;
    }
}

void StepTail(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 224.0;
        // workF[0] is the sway, workF[1] the sway speed, workF[2] the divisor and workInts[0] the
        // swing direction.
        part->workInts[0] = 1;
        part->workF[0] = 0.0;
        part->workF[1] = 1.6;
        part->workF[2] = 8.0;
        static constexpr HitCircle TAIL[] = {{104, 0, 80}};
        SetHitCircles(part, TAIL);
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
    }
    switch (part->state) {
    case PART_ACTIVE: {
        const double noteX = part->viewX;
        const double noteY = part->viewY;
        const Part* parent = part->parentPart;
        if (parent) PlacePartOnLinkedPart(part);
        else PlacePartOnOwner(part);
        part->workF[0] += part->workF[1];
        const bool tight = owner->phase == PHASE_CHASE || owner->phase == PHASE_BRAKE || owner->phase == PHASE_OPEN ||
                           owner->phase == PHASE_BITE;
        // The divisor eases toward 1 in the chase and bite phases and toward 8 otherwise. A sway
        // of 48 then bends a segment 48 or 6 from its parent, and the first segment a quarter of
        // that.
        part->workF[2] = Approach(part->workF[2], 0.1, tight ? 1.0 : 8.0);
        // The sway swings between ±48 as its speed eases toward ±3.2.
        if (part->workF[0] >= 48.0) part->workInts[0] = -1;
        if (part->workF[0] <= -48.0) part->workInts[0] = 1;
        part->workF[1] = Approach(part->workF[1], 0.05, 3.2 * part->workInts[0]);
        const double base = parent ? parent->drawAngle : owner->angle;
        const double target = parent ? base + part->workF[0] / part->workF[2] : base + part->workF[0] / part->workF[2] / 4.0;
        part->drawAngle = TurnAngleToward(WrapAngle(target), part->drawAngle, 4.0);
        // Each segment stays within 128 either side of its parent's angle, or the body's angle for
        // the first segment.
        part->drawAngle = ClampAngleToArc(TruncAngle(base), -128, 128, part->drawAngle);
        // The frame's view movement is stored in angle and scratchF, which then serve as the
        // starting velocity of the fall after death.
        part->angle = part->viewX - noteX;
        part->scratchF = part->viewY - noteY;
        break;
    }
    case PART_DYING:
        part->state = PART_DESTROYED;
        part->age = 0;
        break;
    case PART_DESTROYED:
        part->angle = Approach(part->angle, 0.05, -3.2);
        part->scratchF += gGravity * 0.5;
        // The fall stops at FALL_FLOOR, as the wreck's does.
        if (part->viewY >= FALL_FLOOR) part->scratchF = 0.0;
        part->viewX += part->angle;
        part->viewY += part->scratchF;
        part->mapX = ConvertX(COORD_VIEW_TO_MAP, part->viewX);
        part->mapY = ConvertY(COORD_VIEW_TO_MAP, part->viewY);
        if (!InsideDrawnArea(part->viewX, part->viewY)) break;   // waits for its owner's removal
        if (part->age > 64) {
            SpawnHugeExplosion(0, 1, RotateOffsetX(part->mapX, 82, 0, part->drawAngle),
                               RotateOffsetY(part->mapY, 82, 0, part->drawAngle));
            part->state = PART_REMOVE;
        } else if (part->age % 5 == 0) {
            const int ry = rand_game() % 49;
            const int rx = rand_game() % 49;
            const int draw = rand_game() % 1024;
            SpawnEffect(0, static_cast<uint16_t>(draw), 0, 0, part->mapX - 24 - rx, part->mapY - 24 - ry, 0.0, 1.0);
        }
        break;
    default:
        break;
    }
}

} // namespace

void EnemyS2_Boss(Enemy* enemy)
{
    // The sub-type stays in the frame: 0 the boss, 1-12 wall blocks, 13 on decorations.
    if (enemy->frame >= FIRST_DECORATION) RunDecoration(enemy);
    else if (enemy->frame >= 1 && enemy->frame <= 12) RunWallBlock(enemy);
    else RunBoss(enemy);
}

void PartS2_BossSegment(Part* part)
{
    const Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    switch (part->frame) {
    case 0: case 1: case 2: case 3: StepHead(part, owner); break;
    case 4: StepCover(part); break;
    case 5: case 6: StepTail(part, owner); break;
    case 7: StepGunOrTooth(part, owner); break;
    // Frames 8 and 9 are the jaws.
    default: StepJaw(part, owner); break;
    }
}

void BulletS2_BossBall(Bullet* bullet)
{
    switch (bullet->state) {
    case BULLET_NEW:
        bullet->state = BULLET_ACTIVE;
        RequestSoundEffect(1, SE_BALL);
        bullet->hitRadius[0] = 5;
        bullet->hitOffsetX[0] = bullet->hitOffsetY[0] = 0;
        bullet->cullMargin = 32.0;
        bullet->size = 32.0;
        // framesAlive starts at 99.
        bullet->framesAlive = 99;
        break;   // a ball's first frame only sets it up; it flies from the next
    case BULLET_ACTIVE:
        bullet->viewX += bullet->velX;
        bullet->viewY += bullet->velY;
        bullet->mapX = ConvertX(COORD_VIEW_TO_MAP, bullet->viewX);
        bullet->mapY = ConvertY(COORD_VIEW_TO_MAP, bullet->viewY);
        if (bullet->age % 3 == 0 && ++bullet->animFrame > 3) bullet->animFrame = 0;   // spawn cell 4 steps to 0
        break;
    case BULLET_DYING:
        // The death animation starts at cell 4 or later, steps one cell every third frame, and the
        // ball is removed once past cell 7.
        bullet->animFrame = std::max(bullet->animFrame, 4);
        if (bullet->age % 3 == 0) bullet->animFrame += 1;
        if (bullet->animFrame > 7) bullet->state = BULLET_REMOVE;
        break;
    default:
        break;
    }
}
