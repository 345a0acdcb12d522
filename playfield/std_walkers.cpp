// The walking stage-independent enemies: the walker, the cannon, mortar and gun walkers,
// the two striders that stride on three-segment legs, and the second set's heavy walker
// and leg walkers.
#include <cmath>
#include <cstdlib>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/ballistics.h"
#include "playfield/enemy_facing.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemies.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/std_enemy_rules.h"
#include "playfield/view_coordinates.h"

namespace {

// Part types passed to the AttachStdPart calls. Every link of one chain shares a type: a strider's
// three leg segments, and each of the heavy walker's three chains.
constexpr int16_t PART_WALKER_LEG = 2;
constexpr int16_t PART_WALKER_GUN = 3;
constexpr int16_t PART_JUMPER_LEG = 4;
constexpr int16_t PART_JUMPER_LASER = 5;
constexpr int16_t PART_HEAVY_WALKER_LEG = 6;
constexpr int16_t PART_HEAVY_WALKER_JOINT = 7;
constexpr int16_t PART_CANNON_WALKER = 11;
constexpr int16_t PART_GUN_WALKER_LEG = 12;
constexpr int16_t PART_MORTAR_WALKER = 13;
constexpr int16_t PART_LEG_WALKER_A_LEG = 14;
constexpr int16_t PART_LEG_WALKER_B_LEG = 15;
constexpr int16_t PART_STRIDER_LEG = 17;
constexpr int16_t PART_STRIDER_BEAM_GUN = 18;
constexpr int16_t SOUND_DEATH_1 = 19;
// Kind of each bullet in the heavy walker's fan.
constexpr int32_t BULLET_GRENADE = 6;

// Set-up data of a walker.
struct WalkerForm {
    int16_t xMargin, yMargin;          // entering the view
    // Copied as they stand into the enemy. Twice sizeA is the width handed to GetStandoffX when
    // the walk target is worked out.
    int16_t sizeA, sizeB, sizeC, sizeD;
    double radius, cullMargin;
    double shiftY;                      // the body stands this far above its placement
    // Handed to SetStdHitPoints, not written directly.
    int32_t hitPoints;
};

// Waits to enter the view by the sub-type's depth, then writes the common set-up; false
// while it waits.
bool SetUpWalker(Enemy* e, const WalkerForm& f, std::initializer_list<HitCircle> circles)
{
    if (!ClampToView(e, f.xMargin, f.yMargin, e->frame)) return false;
    e->sizeA = f.sizeA;
    e->sizeB = f.sizeB;
    e->sizeC = f.sizeC;
    e->sizeD = f.sizeD;
    e->radius = f.radius;
    e->cullMargin = f.cullMargin;
    // Moving mapY leaves the view position stale, so it is derived again at once, before anything
    // reads it.
    e->mapY += f.shiftY;
    DeriveViewFromMap(e);
    e->state = ENEMY_ACTIVE;
    e->angle = 0;
    SetStdHitPoints(e, f.hitPoints);
    e->angleF = 0.0;
    // The heavy walker later changes hitRadius[2] by hand, so the order of the circles matters
    // where a behaviour reads them by index.
    SetHitCircles(e, circles);
    e->speed = 0.0;
    e->frame = 0;
    // Runs after speed and frame are cleared, so the first active frame already faces the aim
    // point.
    FaceAimPoint(e);
    return true;
}

// One frame of walking toward the target x: stands when within the tolerance, turns its
// sprite toward the aim point when allowed to, and walks the terrain.
void StandardWalk(Enemy* e, double targetX, double tolerance, bool choose, uint8_t onCeiling, double walkSpeed)
{
    // Kept so that the facing chosen below can be undone when restoreFacing asks for it.
    const int16_t kept = e->facing;
    ChooseWalkDirection(e, targetX);
    // Facing 0 makes it stand. With tolerance 16 and target x 500, any x from 484 to 516 stands.
    if (std::fabs(e->mapX - targetX) <= tolerance) e->facing = 0;
    // The sprite may turn toward the aim point only when the caller allows it and the enemy is on
    // the ground.
    StepFacingFrame(e, true, choose && e->airborne == 0);
    // The direction chosen this frame is dropped, and the enemy walks with the facing it had
    // before.
    if (e->restoreFacing == 1) e->facing = kept;
    WalkOnTerrain(e, 0, onCeiling, walkSpeed);
    // Brings the last offset up to date after the walk, for code that reads the pair.
    e->lastDrawOffsetY = e->drawOffsetY;
}

// The walk target is GetStandoffX of twice sizeA, the current x and a distance that SlotSpread
// gives for this slot and base, so walkers in different slots aim for different x.
double SpreadTarget(const Enemy* e, int32_t base)
{
    return GetStandoffX(static_cast<int16_t>(2 * e->sizeA), e->mapX, SlotSpread(e->slotIndex, base));
}

// The explosion, the sound and removal all come in one frame. The heavy walker instead passes
// through ENEMY_FINISHED first.
void DieAndRemove(Enemy* e, void (*explode)(Enemy*))
{
    explode(e);
    RequestStdDeathSound(SOUND_DEATH_1);
    e->state = ENEMY_REMOVE;
}

void MediumExplosion(Enemy* e) { SpawnMediumExplosion(1, 1, e->mapX, e->mapY); }
void SmallExplosion(Enemy* e) { SpawnSmallExplosion(e->mapX, e->mapY); }
void TinyExplosion(Enemy* e) { SpawnTinyExplosion(1, e->mapX, e->mapY); }

// The body leans with half the ground's slope, at most 8 steps a frame.
void TiltWithGround(Enemy* e)
{
    // Half of the ground's angle difference is the target lean. With a difference of 64 the target
    // is 32, which a body at 0 reaches in 4 frames at 8 a frame.
    const int16_t half = static_cast<int16_t>(AngleDiffInt(e->groundAngle, 0) / 2);
    e->angle = static_cast<int16_t>(std::floor(TurnAngleToward(half, e->angle, 8.0)));
}

// The body bobs with the swing of the first far-side segment; hanging bodies bob the
// other way.
void BobWithLegs(Enemy* e, bool hanging)
{
    // With no far-side root segment the joint angle is taken as 0.
    const Part* leg = OwnedPart(e, false, 0);
    const int16_t j = leg ? WrapAngleInt(leg->jointAngle) : 0;
    // c is the floored size of the x part of a 4-pixel arm turned to the joint angle, so it moves
    // as the leg swings.
    const int16_t c = static_cast<int16_t>(std::floor(std::fabs(RotateOffsetX(0.0, 4.0, 0.0, j))));
    // Standing bodies get 4 − waitTimer − c and hanging ones the negation, so the two bob in
    // opposite directions.
    e->drawOffsetY = hanging ? static_cast<int16_t>(c + e->waitTimer - 4) : static_cast<int16_t>(4 - e->waitTimer - c);
}

// A leg on each side: near (list A, at 256) and far (list B, at 768).
void AttachLegPair(Enemy* e, int16_t legType, double legY)
{
    AttachStdPartA(e, 0, legType, 0.0, legY, 256, nullptr, 0);
    AttachStdPartB(e, 0, legType, 0.0, legY, 768, nullptr, 0);
}

// Two three-segment legs, near (list A, at 256) and far (list B, at 768).
void AttachStriderLegs(Enemy* e, int16_t type, double middle, double tip)
{
    // Each segment is parented to the one before it and takes its own index as frame (0, 1, 2).
    // middle and tip are the later segments' x offsets.
    Part* a0 = AttachStdPartA(e, 0, type, 0.0, 0.0, 256, nullptr, 0);
    Part* a1 = AttachStdPartA(e, 1, type, middle, 0.0, 256, a0, 1);
    AttachStdPartA(e, 2, type, tip, 0.0, 256, a1, 2);
}

// The far leg is built the same way on list B at angle 768.
void AttachStriderFarLegs(Enemy* e, int16_t type, double middle, double tip)
{
    Part* b0 = AttachStdPartB(e, 0, type, 0.0, 0.0, 768, nullptr, 0);
    Part* b1 = AttachStdPartB(e, 1, type, middle, 0.0, 768, b0, 1);
    AttachStdPartB(e, 2, type, tip, 0.0, 768, b1, 2);
}

// The striders stride: a step is decided only when the last one has ended, they stand
// while turning, and their body dips in a turn.
void StepStrider(Enemy* e)
{
    const int16_t kept = e->facing;
    e->frameScratch = e->mapX;
    const double t = SpreadTarget(e, 320);
    // Slot 3 of list A is the weapon that RunStrider attaches (beam gun or laser). Its idleness
    // gates both turning and aiming.
    Part* weapon = OwnedPart(e, true, 3);
    const bool weaponIdle = IsPartIdle(weapon);

    bool deciding = false;
    // childCount serves as a "may decide" flag here. Once a direction is chosen it is cleared, and
    // until a step ends the strider keeps walking with walkWork.
    if (e->childCount == 1) {
        deciding = true;
        ChooseWalkDirection(e, t);
        if (std::fabs(e->mapX - t) <= 16.0) e->facing = 0;
        const double aimX = GetAimPointMapX();
        // The aim point's side, together with the half of the turn frames the sprite is in, forces
        // a nonzero facing, so a decision also starts a turn toward the aim point.
        if (e->turnFrame <= 1 && aimX > e->mapX) e->facing = -1;
        if (e->turnFrame >= 2 && aimX < e->mapX) e->facing = 1;
        if (e->facing != 0) e->childCount = 0;
    } else {
        e->facing = e->walkWork;
    }

    // The speed varies by slot: slotIndex % 3 of 0, 1 and 2 gives 3.4, 3.8 and 4.2.
    double v = 3.8 + 0.4 * ((e->slotIndex % 3) - 1);
    // The root segment's workPhase above 0 holds the body still, and phase 1 reopens the decision.
    if (const Part* root = OwnedPart(e, false, 0); root && root->workPhase > 0) {
        v = 0.0;
        if (root->workPhase == 1) e->childCount = 1;
    }
    const Part* nearMiddle = OwnedPart(e, true, 1);
    const Part* farMiddle = OwnedPart(e, false, 1);
    // The two middle segments' workInts[0] summing to 0 also reopens the decision.
    if (nearMiddle && farMiddle && nearMiddle->workInts[0] + farMiddle->workInts[0] == 0) e->childCount = 1;

    // The sprite may turn only with the weapon idle and on level ground.
    StepFacingFrame6(e, weaponIdle && e->groundAngle == 0);
    // It moves only on frames 0 and 3 of the turn (both multiples of 3), so it stands while
    // turning.
    double walkSpeed = e->turnFrame % 3 == 0 ? v : 0.0;
    if (!weaponIdle && deciding) walkSpeed = 0.0;
    if (e->restoreFacing == 1) e->facing = kept;
    WalkOnTerrain(e, 8, 0, walkSpeed);

    const double wx = weapon ? weapon->mapX : e->mapX;
    const double wy = weapon ? weapon->mapY : e->mapY;
    const int16_t raw = AimAngleFromPoint(wx, wy);
    // The second arc runs past 1024 to 1088, so it covers both sides of angle 0.
    const double a = e->turnFrame <= 1 ? ClampAngleToArc(0, 448, 640, raw) : ClampAngleToArc(0, 896, 1088, raw);

    if (e->turnFrame % 3 == 0) {
        e->lastDrawOffsetY = e->drawOffsetY;
        e->drawOffsetY = 0;
    } else {
        // During a turn the body is drawn at sizeC − 96. For the striders' sizeC of 32 that is
        // −64, the dip.
        e->drawOffsetY = static_cast<int16_t>(e->sizeC - 96);
        e->lastDrawOffsetY = e->drawOffsetY;
    }
    if (weaponIdle) {
        // −1 marks the aim as unset, so the first idle frame snaps to the clamped angle instead of
        // turning from nothing.
        if (e->scratch1 < 0.0) e->scratch1 = a;
        e->scratch1 = TurnAngleToward(a, e->scratch1, 4.8);
    }
    if (e->turnFrame % 3 != 0) {
        // A turn clears the aim, so the next settled frame snaps to the new side's arc.
        e->scratch1 = -1.0;
        e->angle = 0;
    } else {
        const int32_t aim = static_cast<int32_t>(std::floor(e->scratch1));
        // On frames 0 and 1 the sprite angle is the aim plus half a turn. An aim of 480 gives 992.
        e->angle = WrapAngleInt(e->turnFrame <= 1 ? aim + 512 : aim);
    }
    e->frameScratch = e->mapX - e->frameScratch;
}

// A dying strider drops from its body height and bursts as it falls; it ends with a large
// explosion on landing.
void StartStriderFall(Enemy* e)
{
    e->velY = 0.0;
    e->scratch1 = 0.0;
    // The drawn height is folded into mapY so the fall starts where the body was drawn, and the
    // view position is derived again to match.
    e->mapY += e->drawOffsetY;
    DeriveViewFromMap(e);
    e->drawOffsetY = 0;
    e->lastDrawOffsetY = 0;
    e->airborne = 1;
    e->sizeC = 0;
    e->age = 0;
    // Set to ENEMY_FINISHED in the same frame, so StartStriderFall runs once per death.
    SnapFacingFrames(e);
    e->state = ENEMY_FINISHED;
}

void StepStriderFall(Enemy* e)
{
    // Only the frame on which airborne turns to 0 ends the fall. StartStriderFall sets airborne,
    // so the fall always begins in the air.
    const bool wasAirborne = e->airborne != 0;
    StepJumpAndFall(e);
    if (e->airborne != 0) {
        if (e->age % 16 == 0) SpawnSmallExplosionB(0, 1, e->mapX, e->mapY);
    } else if (wasAirborne) {
        SpawnLargeExplosionB(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
    }
}

void RunStrider(Enemy* e, bool beamStrider)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (beamStrider) {
            if (!SetUpWalker(e, {80, -1, 24, 16, 32, 64, 96.0, 144.0, -16.0, 3000},
                             {{21, -69, -12}, {32, -22, -20}, {48, 15, -26}, {30, -38, -19}}))
                return;
            // List A gets its three leg segments first, so the weapon takes index 3 after them.
            AttachStriderLegs(e, PART_STRIDER_LEG, 32.0, 51.0);
            AttachStdPartA(e, 3, PART_STRIDER_BEAM_GUN, -65.0, -32.0, 512, nullptr, 0);
            AttachStriderFarLegs(e, PART_STRIDER_LEG, 32.0, 51.0);
        } else {
            if (!SetUpWalker(e, {80, -1, 24, 16, 32, 64, 96.0, 144.0, -16.0, 2400},
                             {{33, -24, -30}, {27, 29, -38}, {25, -4, 2}}))
                return;
            AttachStriderLegs(e, PART_JUMPER_LEG, 74.0, 86.0);
            AttachStdPartA(e, 3, PART_JUMPER_LASER, -57.0, -24.0, 0, nullptr, 0);
            AttachStriderFarLegs(e, PART_JUMPER_LEG, 74.0, 86.0);
        }
        // Allows a decision on the first active frame.
        e->childCount = 1;
        // Leaves the aim unset until the weapon is first idle.
        e->scratch1 = -1.0;
        return;
    case ENEMY_ACTIVE:
        StepStrider(e);
        return;
    case ENEMY_DYING:
        StartStriderFall(e);
        return;
    case ENEMY_FINISHED:
        StepStriderFall(e);
        return;
    default:
        return;
    }
}

// The heavy walker hangs from the ceiling at frames 4 and up, and stands on the floor
// below; its hatch opens from the shut to the open frame of its form.
bool HeavyOnCeiling(const Enemy* e) { return e->frame >= 4; }

void AttachHeavyWalkerList(Enemy* e, bool listA, bool ceiling)
{
    // Frame of each link by its index 3 × chain + link. Ceiling frames lie in 3..11, floor frames
    // in 0..5.
    static constexpr int16_t kCeilingFrames[9] = {6, 8, 10, 7, 9, 11, 3, 4, 5};
    static constexpr int16_t kFloorFrames[9] = {0, 2, 4, 1, 3, 5, 0, 1, 2};
    const int16_t* frames = ceiling ? kCeilingFrames : kFloorFrames;
    // The first link of each chain hangs 17 above the body on the ceiling and stands 17 below it
    // on the floor.
    const double y0 = ceiling ? -17.0 : 17.0;
    const int32_t angle = listA ? 256 : 768;
    struct Root {
        int16_t type;
        double x;
    };
    // Two leg chains rooted at x −31 and 31 and a joint chain at 0. Each later link is placed 27
    // along from its parent.
    static constexpr Root kRoots[3] = {{PART_HEAVY_WALKER_LEG, -31.0}, {PART_HEAVY_WALKER_LEG, 31.0},
                                       {PART_HEAVY_WALKER_JOINT, 0.0}};
    for (int chain = 0; chain < 3; ++chain) {
        Part* parent = nullptr;
        for (int link = 0; link < 3; ++link) {
            const int16_t index = static_cast<int16_t>(3 * chain + link);
            const double dx = link == 0 ? kRoots[chain].x : 27.0;
            const double dy = link == 0 ? y0 : 0.0;
            // The returned part becomes the next link's parent, so each chain is root, middle,
            // tip.
            parent = listA ? AttachStdPartA(e, index, kRoots[chain].type, dx, dy, angle, parent, frames[index])
                           : AttachStdPartB(e, index, kRoots[chain].type, dx, dy, angle, parent, frames[index]);
        }
    }
}

// The fan of grenades from under (ceiling) or over (floor) the body.
void FireHeavyFan(Enemy* e, bool ceiling)
{
    if (gStageCleared != 0) return;
    const double sx = e->mapX;
    const double sy = ceiling ? e->mapY + 16.0 : e->mapY - 16.0;
    // Nineteen grenades 20 apart span 360: 76..436 from the ceiling and 588..948 from the floor.
    const int first = ceiling ? 76 : 588;
    for (int i = 0; i < 19; ++i)
        SpawnBullet(BULLET_GRENADE, 1, 1, 0, 0, sx, sy, 4.4, first + 20 * i, 24.0);
}

void AttachLegWalkerParts(Enemy* e, bool hanging)
{
    const int16_t type = hanging ? PART_LEG_WALKER_B_LEG : PART_LEG_WALKER_A_LEG;
    const double ly = hanging ? -9.0 : 9.0;
    // Frames by index, the same pattern as the heavy walker's floor legs for indices 0..5.
    static constexpr int16_t kFrames[6] = {0, 2, 4, 1, 3, 5};
    for (int list = 0; list < 2; ++list) {
        const bool listA = list == 0;
        const int32_t angle = listA ? 256 : 768;
        for (int leg = 0; leg < 2; ++leg) {
            Part* parent = nullptr;
            for (int link = 0; link < 3; ++link) {
                const int16_t index = static_cast<int16_t>(3 * leg + link);
                // First links sit at x −9 and 9; later links are placed 13 along from their
                // parent.
                const double dx = link == 0 ? (leg == 0 ? -9.0 : 9.0) : 13.0;
                const double dy = link == 0 ? ly : 0.0;
                parent = listA ? AttachStdPartA(e, index, type, dx, dy, angle, parent, kFrames[index])
                               : AttachStdPartB(e, index, type, dx, dy, angle, parent, kFrames[index]);
            }
        }
        // Only list A gets the gun, at index 6, which RunLegWalker reads back as its gun.
        if (listA) AttachStdPartA(e, 6, type, 4.0, hanging ? 8.0 : -8.0, hanging ? 256 : 768, nullptr, 6);
    }
}

void RunLegWalker(Enemy* e, bool hanging)
{
    switch (e->state) {
    case ENEMY_NEW:
        // Hanging swaps sizeB and sizeC and flips the shift and the circle's y.
        if (!SetUpWalker(e, {48, 48, 8, static_cast<int16_t>(hanging ? 35 : 16), static_cast<int16_t>(hanging ? 16 : 35), 32,
                             40.0, 70.0, hanging ? 19.0 : -19.0, 64},
                         {{18, 0, static_cast<int16_t>(hanging ? -6 : 6)}}))
            return;
        AttachLegWalkerParts(e, hanging);
        return;
    case ENEMY_ACTIVE: {
        const Part* gun = OwnedPart(e, true, 6);
        StandardWalk(e, SpreadTarget(e, 280), 16.0, IsPartIdle(gun), hanging ? 1 : 0, 3.2);
        TiltWithGround(e);
        // The floor walker's body bobs like a hanging heavy walker's, and the other way
        // round: its legs are below it.
        BobWithLegs(e, !hanging);
        // During a turn the bob is replaced by a fixed offset of 11 toward the legs.
        if (e->turnFrame % 3 != 0) e->drawOffsetY = hanging ? -11 : 11;
        return;
    }
    case ENEMY_DYING:
        DieAndRemove(e, SmallExplosion);
        return;
    default:
        return;
    }
}

} // namespace

void EnemyStd_Walker(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!SetUpWalker(e, {48, 48, 8, 16, 40, 16, 40.0, 60.0, -24.0, 64}, {{22, 0, -8}, {15, 0, 24}})) return;
        AttachLegPair(e, PART_WALKER_LEG, 8.0);
        AttachStdPartB(e, 1, PART_WALKER_GUN, 3.0, -19.0, 0, nullptr, 0);
        return;
    case ENEMY_ACTIVE:
        StandardWalk(e, SpreadTarget(e, 280), 16.0, IsPartIdle(OwnedPart(e, false, 1)), 0, 3.2);
        return;
    case ENEMY_DYING:
        DieAndRemove(e, SmallExplosion);
        return;
    default:
        return;
    }
}

void EnemyStd_CannonWalker(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!SetUpWalker(e, {48, 48, 8, 16, 48, 16, 48.0, 96.0, -32.0, 240},
                         {{30, 0, -16}, {20, 0, 15}, {14, 0, 35}}))
            return;
        AttachLegPair(e, PART_CANNON_WALKER, 16.0);
        AttachStdPartB(e, 1, PART_CANNON_WALKER, 4.0, -22.0, 0, nullptr, 8);
        return;
    case ENEMY_ACTIVE: {
        const bool idle = IsPartIdle(OwnedPart(e, false, 1));
        // It stands still while its gun is busy, and turns only when the gun is idle.
        StandardWalk(e, SpreadTarget(e, 320), 16.0, idle, 0, idle ? 2.4 : 0.0);
        return;
    }
    case ENEMY_DYING:
        DieAndRemove(e, MediumExplosion);
        return;
    default:
        return;
    }
}

void EnemyStd_MortarWalker(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!SetUpWalker(e, {48, 48, 8, 24, 48, 16, 48.0, 96.0, -32.0, 320},
                         {{24, -2, -12}, {16, 0, 28}, {15, 28, -18}}))
            return;
        AttachLegPair(e, PART_MORTAR_WALKER, 0.0);
        AttachStdPartB(e, 1, PART_MORTAR_WALKER, -9.0, -18.0, 0, nullptr, 8);
        return;
    case ENEMY_ACTIVE: {
        // It stands where its shell, thrown at 7.6, lands at the aim point's height.
        const double range = BallisticRange(7.6, GetAimPointMapY() - e->mapY);
        const double t = GetStandoffX(static_cast<int16_t>(2 * e->sizeA), e->mapX, range);
        const bool idle = IsPartIdle(OwnedPart(e, false, 1));
        // A tolerance of 4 instead of 16, so it stands closer to the computed range.
        StandardWalk(e, t, 4.0, idle, 0, idle ? 3.0 : 0.0);
        return;
    }
    case ENEMY_DYING:
        DieAndRemove(e, MediumExplosion);
        return;
    default:
        return;
    }
}

void EnemyStd_GunWalker(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        // One hit point: any hit reaches ENEMY_DYING.
        if (!SetUpWalker(e, {32, 32, 8, 12, 24, 16, 24.0, 36.0, -8.0, 1}, {{18, 0, 0}})) return;
        AttachLegPair(e, PART_GUN_WALKER_LEG, 0.0);
        e->scratch1 = -1.0;
        return;
    case ENEMY_ACTIVE: {
        // It turns only between bursts.
        StandardWalk(e, SpreadTarget(e, 280), 16.0, e->phase == 0, 0, 2.4);
        const double gx = e->mapX;
        const double gy = e->mapY + e->drawOffsetY;
        double mx = gx;
        double my = gy;
        // With an aim set, the muzzle lies 21 along the aim and 6 across it, the side flipping
        // with the turn half.
        if (e->scratch1 >= 0.0) {
            const double k = e->turnFrame > 1 ? -6.0 : 6.0;
            mx = RotateOffsetX(gx, 21.0, k, e->scratch1);
            my = RotateOffsetY(gy, 21.0, k, e->scratch1);
        }
        const int16_t raw = AimAngleFromPoint(mx, my);
        const double c = e->turnFrame <= 1 ? ClampAngleToArc(0, 512, 704, raw) : ClampAngleToArc(0, 832, 1024, raw);
        // For the first 32 frames of age the aim snaps to the target and does not turn toward it.
        if (e->age < 32) e->scratch1 = c;
        // A burst starts only when the aim is within 64 of the target and fire timing allows it,
        // above EASY, and not during a burst.
        if (std::fabs(AngleDiff(c, e->scratch1)) < 64.0 && IsFireTime(e, 64, 48, 0) && gDifficulty > DIFF_EASY &&
            e->phase == 0)
            e->phase = 1;
        if (e->phase > 0 && gStageCleared == 0) {
            // A burst of three in the direction aimed when it began.
            e->phase += 1;
            // Shots go out at phases 6, 12 and 18; the reset at 24 ends the burst. During the
            // burst scratch1 does not turn, so all three share one direction.
            if (e->phase == 6 || e->phase == 12 || e->phase == 18) SpawnStdEnemyBullet(1, mx, my, e->scratch1, 2.0);
            if (e->phase >= 24) e->phase = 0;
        } else {
            if (e->scratch1 < 0.0) e->scratch1 = c;
            e->scratch1 = TurnAngleToward(c, e->scratch1, 4.8);
        }
        if (e->turnFrame % 3 != 0) {
            e->scratch1 = -1.0;
            e->angle = 0;
        } else {
            const int32_t aim = static_cast<int32_t>(std::floor(e->scratch1));
            e->angle = WrapAngleInt(e->turnFrame <= 1 ? aim + 512 : aim);
        }
        return;
    }
    case ENEMY_DYING:
        DieAndRemove(e, TinyExplosion);
        return;
    default:
        return;
    }
}

void EnemyStd_JumpingWalker(Enemy* e) { RunStrider(e, false); }

void EnemyStd_BeamStrider(Enemy* e) { RunStrider(e, true); }

void EnemyStd_HeavyWalker(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW: {
        // frame is not reset, so the placement's frame decides ceiling or floor for the enemy's
        // whole life. The hatch frames stay within 0..3 on the floor and 4..7 on the ceiling.
        if (!ClampToView(e, 128, 128, 0)) return;
        const bool ceiling = HeavyOnCeiling(e);
        e->sizeA = 8;
        e->sizeB = ceiling ? 64 : 16;
        e->sizeC = ceiling ? 16 : 64;
        e->sizeD = 96;
        e->radius = 40.0;
        e->cullMargin = 200.0;
        e->state = ENEMY_ACTIVE;
        e->angle = 0;
        SetStdHitPoints(e, 1440);
        e->angleF = 0.0;
        if (ceiling) SetHitCircles(e, {{22, -15, -5}, {22, 15, -5}, {22, 0, 4}});
        else SetHitCircles(e, {{22, -15, 5}, {22, 15, 5}, {22, 0, -4}});
        e->speed = 0.0;
        FaceAimPoint(e);
        AttachHeavyWalkerList(e, true, ceiling);
        AttachHeavyWalkerList(e, false, ceiling);
        return;
    }
    case ENEMY_ACTIVE: {
        const bool ceiling = HeavyOnCeiling(e);
        const int16_t shut = ceiling ? 4 : 0;
        const int16_t open = ceiling ? 7 : 3;
        const int16_t kept = e->facing;
        const double aimX = GetAimPointMapX();
        ChooseWalkDirection(e, aimX);
        // It also stands for the whole fan sequence, while childCount is above 0.
        if (std::fabs(e->mapX - aimX) <= 16.0 || e->childCount > 0) e->facing = 0;
        if (e->restoreFacing == 1) e->facing = kept;
        WalkOnTerrain(e, 0, ceiling ? 1 : 0, 4.8);
        TiltWithGround(e);
        BobWithLegs(e, ceiling);

        // The fan fires on every difficulty, only less often on EASY.
        const bool easy = gDifficulty == DIFF_EASY;
        // childCount serves as the sequence counter here, and childrenEnded counts the frames
        // spent fully open.
        if (IsFireTime(e, easy ? 128 : 64, easy ? 32 : 16, 0) && e->childCount == 0 && gStageCleared == 0) {
            e->childCount = 1;
            e->childrenEnded = 0;
            e->frame = shut;
        }
        if (e->childCount > 0) {
            e->childCount += 1;
            // The hatch opens one frame per third tick. On the floor it goes 0→3 as childCount
            // reaches 3, 6 and 9.
            if (e->frame < open && e->childCount % 3 == 0) e->frame += 1;
            if (e->frame == open) {
                e->childrenEnded += 1;
                // The fan goes out on the 8th open frame, and the sequence ends on the 12th.
                if (e->childrenEnded == 8) FireHeavyFan(e, ceiling);
                if (e->childrenEnded == 12) e->childCount = 0;
            }
        }
        // Once the sequence is over, the hatch closes one frame on every third age.
        if (e->childCount == 0 && e->age % 3 == 0 && e->frame > shut) e->frame -= 1;
        // The hatch's circle is there only while it is shut.
        e->hitRadius[2] = e->frame == shut ? 22 : 0;
        return;
    }
    case ENEMY_DYING:
        SpawnSmallExplosion(e->mapX, e->mapY);
        // It passes through ENEMY_FINISHED for one frame before removal.
        e->state = ENEMY_FINISHED;
        RequestStdDeathSound(SOUND_DEATH_1);
        return;
    case ENEMY_FINISHED:
        e->state = ENEMY_REMOVE;
        return;
    default:
        return;
    }
}

void EnemyStd_LegWalkerA(Enemy* e) { RunLegWalker(e, false); }

void EnemyStd_LegWalkerB(Enemy* e) { RunLegWalker(e, true); }
