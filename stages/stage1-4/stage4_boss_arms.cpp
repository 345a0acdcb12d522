// Stage 4 boss arms: the hull sections and their small guns
// (PartS4_BossSection cells 0-4; cell 5, the core, is in stage4_boss.cpp) and the gun
// arms (PartS4_BossArmGun).
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage1-4/stage4_parts.h"

namespace {

// One hit circle: its radius and its offset from the piece's centre.
struct Circle {
    uint16_t r;
    int16_t x, y;
};

// Only the first N slots are written; later slots keep whatever they held.
template <int N>
void SetCircles(Part* p, const Circle (&c)[N])
{
    for (int i = 0; i < N; ++i) {
        p->hitRadius[i] = c[i].r;
        p->hitOffsetX[i] = c[i].x;
        p->hitOffsetY[i] = c[i].y;
    }
}

// Type 30 uses the cell to choose the circles of a small gun (0), a hull link (1 upper, 2 lower)
// or a chain end (3, 4). Type 31 takes arm segment or head circles and sets its work values: pose
// -1, the hold counter at 0, head pattern 1 and 5 single-shot volleys to come.
void SetUpArmPiece(Part* p, int type)
{
    p->radius = 48.0;
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(p->angle);
    p->state = PART_ACTIVE;
    static constexpr Circle GUN[1] = {{15, 0, 0}};
    static constexpr Circle UPPER[2] = {{29, 28, -8}, {26, 70, -6}};
    static constexpr Circle LOWER[2] = {{29, 28, 8}, {26, 70, 6}};
    static constexpr Circle UPPER_END[5] = {{38, 34, -13}, {33, 83, -19}, {29, 123, -18}, {22, 160, -8}, {13, 194, -4}};
    static constexpr Circle LOWER_END[5] = {{38, 34, 13}, {33, 83, 19}, {29, 123, 18}, {22, 160, 8}, {13, 194, 4}};
    static constexpr Circle ARM_UPPER[2] = {{18, 14, -3}, {14, 39, -2}};
    static constexpr Circle ARM_LOWER[2] = {{18, 14, 3}, {14, 39, 2}};
    static constexpr Circle HEAD[1] = {{13, 5, 0}};
    if (type == 30) {
        switch (p->frame) {
        case 0: SetCircles(p, GUN); break;
        case 1: SetCircles(p, UPPER); break;
        case 2: SetCircles(p, LOWER); break;
        case 3: SetCircles(p, UPPER_END); break;
        case 4: SetCircles(p, LOWER_END); break;
        default: break;
        }
        return;
    }
    if (p->frame == 0) SetCircles(p, ARM_UPPER);
    if (p->frame == 1) SetCircles(p, ARM_LOWER);
    if (p->frame >= 2) SetCircles(p, HEAD);
    p->workInts[0] = -1;
    p->workInts[1] = 0;
    p->workInts[2] = 1;
    p->workInts[3] = 5;
}

// Root pieces follow the body; linked pieces follow their parent and add its drawAngle, so joint
// angles add up along a chain.
void PlaceArmPiece(Part* p, const Enemy* body)
{
    if (!p->parentPart) {
        PlacePartOnOwner(p);
        p->drawAngle = WrapAngle(body->angle + p->jointAngle);
    } else {
        PlacePartOnLinkedPart(p);
        p->drawAngle = WrapAngle(p->jointAngle + p->parentPart->drawAngle);
    }
}

void TurnJoint(Part* p, double target, double step)
{
    p->jointAngle = static_cast<int16_t>(TurnAngleToward(target, p->jointAngle, step));
}

// Step 1 rising to 4 as the dash timer passes the thresholds for 14, 19 and 24.
double StepByTimer(int32_t timer)
{
    if (timer >= BalancedInterval(2, 24, 1)) return 4.0;
    if (timer >= BalancedInterval(2, 19, 1)) return 3.0;
    if (timer >= BalancedInterval(2, 14, 1)) return 2.0;
    return 1.0;
}

// Chain ends copy their parent's joint so they bend with the last link. A root link turns toward a
// spread pose and other links straighten in the hovers and retreat. In dashes all links bend, the
// upper chain faster as the dash goes on. In the other phases the joint holds.
void BendHullSection(Part* p, const Enemy* body)
{
    if (p->frame >= 3) {
        if (p->parentPart) p->jointAngle = p->parentPart->jointAngle;
        return;
    }
    const bool root = p->parentPart == nullptr;
    const bool upper = p->frame == 1;
    double target = 0.0, step = 1.0;
    switch (body->phase) {
    case 0:
        target = root ? (upper ? 768 : 256) : 0;
        break;
    case 1: case 100: case 101:
        target = root ? (upper ? 864 : 160) : 0;
        break;
    case 11:
        target = upper ? (root ? 896 : 16) : (root ? 320 : 1016);
        step = upper ? StepByTimer(body->childCount) : 1.0;
        break;
    case 12:
        target = upper ? (root ? 704 : 8) : (root ? 128 : 1008);
        step = upper ? StepByTimer(body->childCount) : 1.0;
        break;
    default:
        return;
    }
    TurnJoint(p, target, step);
}

// Only in the two hover phases and outside their first and last 40 frames.
bool ArmsMayFire(const Enemy* body)
{
    return (body->phase == 0 || body->phase == 1) && body->childrenDestroyed == 0;
}

void FireSmallGun(Part* p, const Enemy* body)
{
    p->angle = p->drawAngle;
    // Odd list indices fire at another offset than even ones, so the two guns on a link don't fire
    // together.
    if (!ArmsMayFire(body) || !IsPartFireTime(p, 30, p->listIndex % 2 == 1 ? 10 : 25, 2, 1)) return;
    p->recoil = 9.0;
    const double mx = RotateOffsetX(p->mapX, 20.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 20.0, 0.0, p->angle);
    // The shot starts 20 ahead of the muzzle, and none is made once the stage is cleared or when
    // that point is outside the view.
    if (gStageCleared || IsOutsideView(mx, my, 32.0, 32.0)) return;
    SpawnBullet(20, 1, 0, 0, 2, mx, my, 2.5, WrapAngleInt(static_cast<int32_t>(p->angle)), -1.0);
}

void BurstHullSection(Part* p)
{
    // Waits 60 frames after PART_FINISHED, whose age is reset in PartS4_BossSection.
    if (p->age <= 60) return;
    if (!IsOutsideView(p->mapX, p->mapY, p->radius, p->radius)) {
        const bool end = p->frame >= 3;
        const int kinds[3] = {end ? 0 : 1, 0, 1};
        // Chain ends are longer (their circles reach 194), so their three bursts are spread out to
        // 150 instead of 80.
        const double at[3] = {end ? 20.0 : 10.0, end ? 90.0 : 45.0, end ? 150.0 : 80.0};
        for (int i = 0; i < 3; ++i)
            SpawnEffect(static_cast<int16_t>(kinds[i]), static_cast<uint16_t>(rand_game() & 1023), 0, 0,
                        RotateOffsetX(p->mapX, at[i], 0.0, p->drawAngle), RotateOffsetY(p->mapY, at[i], 0.0, p->drawAngle),
                        0.0, 1.0);
    }
    p->state = PART_REMOVE;
}

void StepGunArmSegment(Part* p, const Enemy* body)
{
    const bool dash = body->phase == 11 || body->phase == 12;
    // Linked segments take the root's pose one link per frame and bend toward its angle, except
    // during dashes.
    if (p->parentPart) {
        // The pose is the one just copied, so a bend turns toward the new pose at once.
        const int32_t pose = p->workInts[0] = p->parentPart->workInts[0];
        if (!dash) TurnJoint(p, p->frame == 0 ? (pose == -1 ? 992 : 80) : (pose == -1 ? 32 : 944), 1.0);
        return;
    }
    if (dash) return;
    const int32_t pose = p->workInts[0];
    const double target = p->frame == 0 ? (pose == -1 ? 832 : 960) : (pose == -1 ? 192 : 64);
    // The root turns 3 every other frame; the pose is held 32 frames once reached, then flips. -1
    // to 1 waits for no charge under way, and 1 to -1 is blocked in phase 10 and from 100 on.
    if (p->age % 2 == 0) TurnJoint(p, target, 3.0);
    if (p->jointAngle != target) return;
    int32_t& held = p->workInts[1];
    if (pose == -1) {
        if (body->childrenEnded == 0 && ++held == 32) {
            p->workInts[0] = 1;
            held = 0;
        }
    } else if (body->phase != 10 && body->phase < 100 && ++held == 32) {
        p->workInts[0] = -1;
        held = 0;
    }
}

void FireHeadShot(double mx, double my, double angle)
{
    SpawnBullet(1, 1, 0, 0, 0, mx, my, 2.0, WrapAngleInt(static_cast<int32_t>(angle)), 16.0);
}

void StepGunHead(Part* p, const Enemy* body)
{
    // The head opens one frame per 3 frames up to 5 while the arms may fire and closes back to 2
    // otherwise; it shoots only when fully open.
    if (p->age % 3 == 0) {
        if (ArmsMayFire(body)) {
            if (p->frame < 5) ++p->frame;
        } else if (p->frame > 2) {
            --p->frame;
        }
    }
    p->angle = p->drawAngle;
    if (p->parentPart) p->jointAngle = p->parentPart->jointAngle;
    if (p->frame != 5) {
        p->fireClock = 0;
        return;
    }
    int32_t& pattern = p->workInts[2];
    // The wait before a volley grows with the shots in it: 5 per shot, passed through the balance
    // table.
    const int32_t interval = pattern == 0 ? 0 : BalancedInterval(2, static_cast<int32_t>(5 * pattern), 1);
    if (p->fireClock != interval) return;
    p->fireClock = 0;
    // On easy the count is zeroed, so no shot leaves; the next pattern is still chosen below and
    // sets the next wait.
    if (gDifficulty == DIFF_EASY) pattern = 0;
    static constexpr int OFFSETS[6][5] = {
        {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {-10, 10, 0, 0, 0}, {-20, 20, 0, 0, 0}, {-30, 10, -10, 30, 0},
        {-40, 40, -20, 20, 0},
    };
    const double a = p->angle;
    const double mx = RotateOffsetX(p->mapX, 21.0, 0.0, a);
    const double my = RotateOffsetY(p->mapY, 21.0, 0.0, a);
    // Row N holds the angle offsets of an N-shot volley: 1 fires straight, 2 at ±10, 5 at 0, ±20
    // and ±40.
    const int count = pattern >= 0 && pattern <= 5 ? pattern : 0;
    for (int i = 0; i < count; ++i) FireHeadShot(mx, my, a + OFFSETS[count][i]);
    // Six single-shot volleys, then one of 1 to 5 shots chosen at random, over and over.
    if (p->workInts[3] > 0) {
        --p->workInts[3];
        pattern = 1;
    } else {
        p->workInts[3] = 6;
        pattern = rand_game() % 5 + 1;
    }
}

}  // namespace

void PartS4_BossSection(Part* p)
{
    const Enemy* body = p->owner;
    if (!body) return;
    // Cell 5 is the core and has its own handler.
    if (p->frame == 5) {
        StepS4BossCoreSection(p);
        return;
    }
    if (p->state == PART_NEW) {
        SetUpArmPiece(p, 30);
        return;
    }
    if (p->state == PART_ACTIVE) {
        PlaceArmPiece(p, body);
        if (p->frame == 0) {
            FireSmallGun(p, body);
        } else {
            BendHullSection(p, body);
        }
    } else if (p->state == PART_DYING) {
        // Hull links and ends go on to the burst; the age is reset for its 60-frame wait.
        if (p->frame >= 1) {
            p->state = PART_FINISHED;
            p->age = 0;
        }
    } else if (p->state == PART_FINISHED && p->frame >= 1) {
        BurstHullSection(p);
    }
}

void PartS4_BossArmGun(Part* p)
{
    const Enemy* body = p->owner;
    if (!body) return;
    if (p->state == PART_NEW) {
        SetUpArmPiece(p, 31);
        return;
    }
    if (p->state == PART_ACTIVE) {
        PlaceArmPiece(p, body);
        if (p->frame <= 1) {
            StepGunArmSegment(p, body);
        } else {
            StepGunHead(p, body);
        }
    } else if (p->state == PART_DYING) {
        // Heads burst in a small explosion, segments in a single effect; either way the piece is
        // removed at once.
        if (p->frame >= 2) {
            SpawnSmallExplosionB(1, 0, p->mapX, p->mapY);
        } else {
            SpawnEffect(1, static_cast<uint16_t>(rand_game() % 1024), 0, 0, p->mapX, p->mapY, 0.0, 1.0);
        }
        p->state = PART_REMOVE;
    }
}
