// Stage 1's boss on treads: the body that sweeps across the view, its three cores that open
// once it has arrived, and its treads and guns.
#include <cmath>
#include <initializer_list>

#include "core/play_state.h"
#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

// The scroll speed the boss's behaviour eases toward by 0.05 each frame, in every state.
constexpr double FIGHT_SCROLL = 4.0;
// The number of frames before the boss escapes.
constexpr int32_t TIME_LIMIT = 3600;
constexpr int CORE_COUNT = 3;
constexpr uint32_t HOLD_FRAMES = 80;
constexpr int32_t BOSS_SCORE = 100000;

// Negative phases are the entry, 0 and 1 the sweeps, and 100 and above the escape.
// StepArmouredCore reads these: cores stay closed below 0, open from 0 and close again from 100.
enum BossPhase : int16_t {
    PHASE_ENTRY = -2, PHASE_ENTRY_BRAKE = -1, PHASE_SWEEP_RIGHT = 0, PHASE_SWEEP_LEFT = 1,
    PHASE_ESCAPE_BRAKE = 100, PHASE_ESCAPE = 101,
};

// Nine circles; SetHitCircles needs room for a tenth entry that ends the list.
constexpr HitCircle BODY_CIRCLES[] = {{-57, -121, 40}, {-57, 121, 40}, {15, -121, 40}, {15, 121, 40}, {74, -128, 23},
                                   {74, 128, 23},   {17, -28, 54},  {17, 28, 54},   {101, 0, 24}};

// The position in BOSS_PARTS becomes the entry in list A, so the cores are entries 0 to 2. For
// turrets, the frame selects the role: 0 to 7 is a tread, 9 the front gun, 10 the inner gun, and
// any other frame a side gun. For cores, a frame of 3 or less gives the large core.
struct PartPlace { int16_t type; int16_t dx, dy; int16_t angle; int16_t frame; };
constexpr int16_t TYPE_TURRET = 24;
constexpr int16_t TYPE_CORE = 27;
constexpr PartPlace BOSS_PARTS[] = {
    {TYPE_CORE, -32, 0, 512, 0},     {TYPE_CORE, 64, -48, 0, 4},       {TYPE_CORE, 64, 48, 0, 4},
    {TYPE_TURRET, 0, -144, 0, 7},    {TYPE_TURRET, 0, 144, 0, 0},      {TYPE_TURRET, -70, -108, 512, 8},
    {TYPE_TURRET, -70, 108, 512, 8}, {TYPE_TURRET, 110, 0, 0, 9},      {TYPE_TURRET, -29, -56, 512, 10},
    {TYPE_TURRET, -29, 56, 512, 10},
};

// Travel angle 512 is half of the 1024-unit turn, so the entry drives toward lower view x. The
// spawn point is shifted by (160, 16) in the view before the map position is derived.
void SetUpBoss(Enemy* enemy)
{
    enemy->state = ENEMY_ACTIVE;
    enemy->radius = 128.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->cullMargin = -1.0;
    SetHitCircles(enemy, BODY_CIRCLES);
    enemy->speed = 0.0;
    enemy->angleF = 512.0;
    enemy->angle = 0;
    enemy->frame = 0;
    enemy->viewX += 160.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    int16_t i = 0;
    for (const PartPlace& p : BOSS_PARTS) {
        AttachPart(static_cast<int16_t>(i++), p.type, enemy, p.dx, p.dy, p.angle, nullptr, p.frame);
        // A boss without all its parts is gone: it claims no quota and no boss flag.
        if (enemy->state == ENEMY_REMOVE) return;
    }
    enemy->phase = PHASE_ENTRY;
    // The quota, the boss flag and the time limit are only claimed once all ten parts exist.
    enemy->countsForQuota = 1;
    gBossPresent = 1;
    enemy->timeLimit = TIME_LIMIT;
}

// Phases 0 and 1: drive to the far end at up to 9.6 a frame, stand there for the phase
// length, then hold 80 frames more before turning round.
void StepSweep(Enemy* enemy, bool farther, uint32_t length, int16_t next)
{
    // childCount counts every frame of the phase, including the drive, and childrenEnded counts
    // the hold after it. With a length of 540, the boss turns on the 81st frame after frame 540.
    enemy->speed = farther ? Approach(enemy->speed, 0.8, 9.6) : Approach(enemy->speed, 0.4, 0.0);
    enemy->childCount += 1;
    if (enemy->childCount >= static_cast<int32_t>(length)) {
        enemy->childrenEnded += 1;
        if (enemy->childrenEnded > HOLD_FRAMES) {
            enemy->childCount = 0;
            enemy->speed = 0.0;
            enemy->childrenEnded = 0;
            enemy->phase = next;
        }
    }
}

void StepBossPhase(Enemy* enemy)
{
    Part* core = ListedPartA(enemy, 0);
    switch (enemy->phase) {
    case PHASE_ENTRY:
        // Pinned to view y 0 for the whole entry.
        enemy->viewY = 0.0;
        DeriveMapFromView(enemy);
        enemy->speed = 9.6;
        // Brakes once the body has passed view x 80.
        if (ConvertX(COORD_VIEW_TO_MAP, 80.0) > enemy->mapX) {
            enemy->phase = PHASE_ENTRY_BRAKE;
            enemy->childCount = 0;
        }
        break;
    case PHASE_ENTRY_BRAKE:
        enemy->speed = Approach(enemy->speed, 0.4, 0.0);
        if (enemy->speed == 0.0) {
            enemy->angleF = 0.0;
            enemy->phase = PHASE_SWEEP_RIGHT;
        }
        break;
    case PHASE_SWEEP_RIGHT: {
        enemy->angleF = 0.0;
        const bool active = core && core->state == PART_ACTIVE;
        // The far end is view x 224. The sweep lasts 540 frames while core 0 is still in its
        // active state and 270 once it is not.
        StepSweep(enemy, enemy->mapX < ConvertX(COORD_VIEW_TO_MAP, 224.0), active ? 540 : 270, PHASE_SWEEP_LEFT);
        break;
    }
    case PHASE_SWEEP_LEFT: {
        enemy->angleF = 512.0;
        const Part* upper = ListedPartA(enemy, 1);
        const Part* lower = ListedPartA(enemy, 2);
        const bool active = (upper && upper->state == PART_ACTIVE) || (lower && lower->state == PART_ACTIVE);
        // The far end is view x -256. The sweep lasts 270 frames while either small core is active
        // and 135 once both are gone.
        StepSweep(enemy, enemy->mapX > ConvertX(COORD_VIEW_TO_MAP, -256.0), active ? 270 : 135, PHASE_SWEEP_RIGHT);
        break;
    }
    case PHASE_ESCAPE_BRAKE:
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->speed == 0.0) {
            enemy->angleF = 512.0;
            enemy->phase = PHASE_ESCAPE;
        }
        break;
    case PHASE_ESCAPE:
        enemy->speed = Approach(enemy->speed, 0.8, 8.0);
        // The quota is armed only when the body has left the view.
        if (DespawnIfOffView(enemy)) gQuotaArmed = 1;
        break;
    default:
        break;
    }
}

// The boss dies once all three cores are down. Otherwise the time limit counts down and, at 0,
// forces the escape, but only from phases below 100, so an escape already under way is never
// started again. Movement is applied in view coordinates before the phase step, and the gauge is
// filled only if the phase step left the boss active.
void StepBossActive(Enemy* enemy)
{
    const Part* cores[CORE_COUNT] = {ListedPartA(enemy, 0), ListedPartA(enemy, 1), ListedPartA(enemy, 2)};
    if (IsPartDown(cores[0]) && IsPartDown(cores[1]) && IsPartDown(cores[2])) {
        enemy->state = ENEMY_DYING;
        return;
    }
    if (enemy->timeLimit > 0) enemy->timeLimit -= 1;
    if (enemy->timeLimit == 0 && enemy->phase < PHASE_ESCAPE_BRAKE) enemy->phase = PHASE_ESCAPE_BRAKE;
    SetVelocityFromTravel(enemy);
    enemy->viewX += enemy->velX;
    enemy->viewY += enemy->velY;
    DeriveMapFromView(enemy);
    StepBossPhase(enemy);
    if (enemy->state == ENEMY_ACTIVE) FillBossGauge(cores, CORE_COUNT);
}

// r1, r2, ... in the order drawn; each blast's y before its x.
void SpawnWreckSmoke(Enemy* enemy)
{
    // Every fourth frame of age, one blast within ±75 in y and 32 ± 64 in x. Two frames later, one
    // blast near each tread at ±118 in y. The order of the rand_game calls fixes the shared random
    // sequence, so reordering them changes every later draw.
    const int32_t beat = enemy->age % 4;
    if (beat == 0) {
        const double y = enemy->mapY + rand_game() % 151 - 75;
        const double x = enemy->mapX + 32 + rand_game() % 129 - 64;
        SpawnTinyExplosion(1, x, y);
    } else if (beat == 2) {
        for (const double side : {-118.0, 118.0}) {
            const double y = enemy->mapY + side + rand_game() % 65 - 32;
            const double x = enemy->mapX + rand_game() % 201 - 100;
            SpawnTinyExplosion(1, x, y);
        }
    }
}

void StepWreck(Enemy* enemy)
{
    // Eases 0.1 per frame toward -gScrollSpeed.
    enemy->velX = Approach(enemy->velX, 0.1, -gScrollSpeed);
    enemy->velY = 0.0;
    if (enemy->viewX > -512.0) MoveWithCollision(-1, enemy, 0, 0);
    // The final blasts come once the speed has settled exactly and more than 64 frames have passed
    // since the dying step reset the age. They are four medium blasts at the tread corners (±50,
    // ±118) and a huge one at +32 on the centre line.
    if (enemy->velX == -gScrollSpeed && enemy->age > 64) {
        const double x = enemy->mapX;
        const double y = enemy->mapY;
        SpawnMediumExplosion(1, 1, x - 50, y - 118);
        SpawnMediumExplosion(1, 1, x + 50, y - 118);
        SpawnMediumExplosion(1, 1, x - 50, y + 118);
        SpawnMediumExplosion(1, 1, x + 50, y + 118);
        SpawnHugeExplosion(1, 1, x + 32, y);
        SpawnBossDeathFlash(x + 32, y, BOSS_SCORE);
        enemy->state = ENEMY_REMOVE;
        UnlockUnlessPlayback(KILLBOSS_1_2);
        return;
    }
    SpawnWreckSmoke(enemy);
}

void StepTread(Part* part, const Enemy* owner)
{
    PlacePartOnOwner(part);
    // workInts[0] is a 0 to 255 counter that wraps, and workInts[1] is its step. Each wrap moves
    // it by 255, not 256. For example, a counter of 20 with a step of -44 becomes 231.
    int32_t counter = part->workInts[0] + part->workInts[1];
    if (counter > 255) counter -= 255;
    if (counter < 0) {
        counter += 255;
        if (counter < 0) counter = 0;
    }
    part->workInts[0] = counter;
    const double groundSpeed = owner->velX + gScrollSpeed;
    // The step is 8 times the ground speed, truncated, and is used the next frame: a velX of -9.6
    // with a scroll of 4 gives -44.
    part->workInts[1] = groundSpeed == 0.0 ? 0 : TruncToInt32(groundSpeed * 8.0);
    // Each tread takes counter / 64, giving cells 0 to 3 for the tread at positive offsetY and 7
    // down to 4 for the other, so the two run as mirror images.
    part->frame = part->offsetY > 0 ? counter / 64 : 7 - counter / 64;
}

void FireFrontVolley(const Part* part, double muzzleX, double muzzleY)
{
    // One bullet at 2.4 along the barrel, and two at 1.6 from muzzles at (35, ∓20) turned 32 units
    // to either side.
    const double a = part->angle;
    FireBullet(1, 1, muzzleX, muzzleY, 2.4, a);
    FireBullet(1, 1, RotateOffsetX(part->mapX, 35, -20, a), RotateOffsetY(part->mapY, 35, -20, a), 1.6,
               WrapAngle(a - 32));
    FireBullet(1, 1, RotateOffsetX(part->mapX, 35, 20, a), RotateOffsetY(part->mapY, 35, 20, a), 1.6,
               WrapAngle(a + 32));
}

// The front gun may aim through the arc 769 to 255, which wraps past 0. Side guns aim from 256 to
// 512 or from 512 to 768 according to their offsetY. Guns fire only while the body is stopped and
// not holding, in the left sweep for the front gun and the right sweep for the side guns. Outside
// that window the side guns turn back toward 512, while the front gun keeps tracking the aim
// point, 8 units a frame at most.
void StepAimedGun(Part* part, const Enemy* owner)
{
    PlacePartOnOwner(part);
    const bool front = part->frame == 9;
    const double muzzleX = RotateOffsetX(part->mapX, 40, 0, part->angle);
    const double muzzleY = RotateOffsetY(part->mapY, 40, 0, part->angle);
    const double aim = AimAngleFromPoint(muzzleX, muzzleY);
    double clamped;
    if (front) clamped = ClampAngleToArc(owner->angle, 769, 255, aim);
    else if (part->offsetY < 0) clamped = ClampAngleToArc(owner->angle, 256, 512, aim);
    else clamped = ClampAngleToArc(owner->angle, 512, 768, aim);

    const bool window = owner->velX == 0.0 && owner->childrenEnded == 0 &&
                        owner->phase == (front ? PHASE_SWEEP_LEFT : PHASE_SWEEP_RIGHT);
    if (window && IsPartFireTime(part, 12, 8, 2, 0) && part->workPhase == 0) part->workPhase = 1;
    const double target = (window || front) ? clamped : 512.0;
    part->angle = TurnAngleToward(target, part->angle, 8.0);
    if (part->workPhase != 0) {
        // After the stage is cleared, no bullets are fired, but the recoil and the reset of the
        // shot flag still happen.
        if (gStageCleared != 1) {
            if (front) FireFrontVolley(part, muzzleX, muzzleY);
            else FireBullet(3, 1, muzzleX, muzzleY, 2.8, TruncToInt32(part->angle));
        }
        part->recoil = 4.0;
        part->workPhase = 0;
    }
    part->drawAngle = part->angle;
}

// Does not turn: the gun fires along its fixed angle in the right sweep, on a 40/20 fire timing.
// workInts[0] switches between a five-bullet fan and a four-bullet fan that fills the gaps between
// the first fan's bullets.
void StepInnerGun(Part* part, const Enemy* owner)
{
    PlacePartOnOwner(part);
    const double muzzleX = RotateOffsetX(part->mapX, 16, 0, part->angle);
    const double muzzleY = RotateOffsetY(part->mapY, 16, 0, part->angle);
    const bool window = owner->velX == 0.0 && owner->childrenEnded == 0 && owner->phase == PHASE_SWEEP_RIGHT;
    if (window && IsPartFireTime(part, 40, 20, 2, 0) && part->workPhase == 0) part->workPhase = 1;
    if (part->workPhase == 0) return;
    if (gStageCleared != 1) {
        const double a = part->angle;
        if (part->workInts[0] == 0) {
            for (const int spread : {-100, -50, 0, 50, 100}) FireBullet(11, 1, muzzleX, muzzleY, 1.4, WrapAngle(a + spread));
        } else {
            for (const int spread : {-75, -25, 25, 75}) FireBullet(11, 1, muzzleX, muzzleY, 1.4, WrapAngle(a + spread));
        }
    }
    part->workInts[0] = (part->workInts[0] + 1) % 2;
    part->recoil = 16.0;
    part->workPhase = 0;
}

} // namespace

// The scroll eases toward the fight speed every frame, the wreck's frames included. A new boss
// steps in the same frame only if its set-up succeeded. Dying resets the age so that StepWreck's
// 64-frame wait starts from this point.
void EnemyS1_Boss(Enemy* enemy)
{
    gScrollSpeed = Approach(gScrollSpeed, 0.05, FIGHT_SCROLL);
    switch (enemy->state) {
    case ENEMY_NEW:
        SetUpBoss(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepBossActive(enemy);
        break;
    case ENEMY_ACTIVE:
        StepBossActive(enemy);
        break;
    case ENEMY_DYING:
        SpawnLargeExplosionB(1, 1, enemy->mapX + 32, enemy->mapY);
        enemy->state = ENEMY_DESTROYED;
        gQuotaArmed = 1;
        enemy->age = 0;
        break;
    case ENEMY_DESTROYED:
        StepWreck(enemy);
        break;
    default:
        break;
    }
}

// The first and open cells are the spawn frame and that frame plus 3: cells 0 to 3 for the large
// core and 4 to 7 for the small ones. The large core has radius 23 and 3000 hit points, the small
// ones 18 and 300. jointAngle keeps the core turned relative to its owner. A destroyed core stays
// finished with frame -1 until its owner is dying or later, and only then is removed.
void PartS1_BossCore(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 32.0;
        part->workInts[0] = part->frame;
        part->workInts[1] = part->frame + 3;
        const bool large = part->frame <= 3;
        part->hitOffsetX[0] = part->hitOffsetY[0] = 0;
        part->hitRadius[0] = large ? 23 : 18;
        part->hitRadius[1] = 0;
        part->maxHitPoints = large ? 3000 : 300;
        part->hitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
        part->jointAngle = TruncAngle(part->angle);
        part->drawAngle = WrapAngle(owner->angle + part->jointAngle);
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        part->drawAngle = WrapAngle(owner->angle + part->jointAngle);
        StepArmouredCore(part, owner->phase);
        break;
    case PART_DYING:
        SpawnSmallExplosionB(1, 1, part->mapX, part->mapY);
        part->state = PART_FINISHED;
        part->frame = -1;
        break;
    case PART_FINISHED:
        if (owner->state >= ENEMY_DYING) part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

// Treads keep stepping while dying, and this code never removes them. A dying gun is removed at
// once. Frame 10 gives the inner gun and every other non-tread frame an aimed gun.
void PartS1_BossTurret(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    const bool tread = part->frame >= 0 && part->frame <= 7;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        if (tread) {
            part->radius = 96.0;
            part->workInts[0] = part->workInts[1] = 0;
        } else {
            part->radius = 64.0;
            part->angle = part->drawAngle;
        }
    }
    if (tread) {
        if (part->state == PART_ACTIVE || part->state == PART_DYING) StepTread(part, owner);
        return;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    if (part->frame == 10) StepInnerGun(part, owner);
    else StepAimedGun(part, owner);
}
