// The enemies' facing, walking and falling helpers (declared in enemy_movement.h).
#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/object_damage.h"
#include "playfield/ship_position.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "playfield/walker_movement.h"

namespace {

constexpr uint16_t FACE_NEG_X = 0;      // 4-frame sprites: 0 faces -x, 3 faces +x
constexpr uint16_t FACE_POS_X = 3;
// Six-step turns run 0..5 in turnTarget; TurnFrameOfSixStep maps them onto the four turn frames.
constexpr uint16_t SIX_STEP_LAST = 5;
constexpr int TURN_EVERY = 3;           // frames between turn steps, 4-frame sprites
constexpr int TURN_EVERY_6 = 5;         // and 6-step turns
constexpr double LEDGE_DROP = 32.0;     // a drop this deep ahead is a wall for walkers
constexpr double WALK_ACCEL = 0.5;
constexpr double FALL_POSE_TURN = 8.0;

// Steps a turn frame by 1 toward the goal without passing it.
uint16_t StepToward(uint16_t frame, int16_t goal)
{
    if (frame < goal) return static_cast<uint16_t>(frame + 1);
    if (frame > goal) return static_cast<uint16_t>(frame - 1);
    return frame;
}

// Maps 0→0, 1–2→1, 3–4→2 and 5 or more→3. For example, step 3 shows turn frame 2.
uint16_t TurnFrameOfSixStep(uint16_t step)
{
    if (step == 0) return 0;
    if (step <= 2) return 1;
    if (step <= 4) return 2;
    return 3;
}

} // namespace

void ChooseFacingTarget(Enemy* enemy, bool useDecoy)
{
    if (!enemy) return;
    // A negative turnState means no goal yet, so the goal is seeded from the current frame and
    // nothing moves.
    if (enemy->turnState < 0) enemy->turnState = static_cast<int16_t>(enemy->turnFrame);
    // The goal is only re-aimed from a fully turned frame (0 or 3) and only while gDeathTimer is
    // 0, so a turn already under way finishes before it can reverse.
    if (gDeathTimer == 0) {
        const double a = useDecoy ? GetAimPointMapX() : gPlayerMapX;
        if (a < enemy->mapX && enemy->turnFrame == FACE_POS_X) enemy->turnState = FACE_NEG_X;
        else if (a > enemy->mapX && enemy->turnFrame == FACE_NEG_X) enemy->turnState = FACE_POS_X;
    }
    // Steps only when age is a multiple of 3, so turning 3→0 takes three steps spread over about
    // nine updates.
    if (enemy->age % TURN_EVERY == 0) enemy->turnFrame = StepToward(enemy->turnFrame, enemy->turnState);
}

void ChooseFacingTarget6(Enemy* enemy)
{
    if (!enemy) return;
    // Unlike the four-frame version, this one always reads the aim point and does not check the
    // death timer.
    if (enemy->turnState < 0) enemy->turnState = static_cast<int16_t>(enemy->turnTarget);
    const double a = GetAimPointMapX();
    if (a < enemy->mapX && enemy->turnTarget == SIX_STEP_LAST) enemy->turnState = 0;
    else if (a > enemy->mapX && enemy->turnTarget == 0) enemy->turnState = SIX_STEP_LAST;
    // Steps every fifth age value, so 0→5 takes five steps. turnFrame is re-derived from the step
    // on every call.
    if (enemy->age % TURN_EVERY_6 == 0) enemy->turnTarget = StepToward(enemy->turnTarget, enemy->turnState);
    enemy->turnFrame = TurnFrameOfSixStep(enemy->turnTarget);
}

void StepFacingFrame(Enemy* enemy, bool useDecoy, bool choose)
{
    if (!enemy) return;
    if (choose) {
        ChooseFacingTarget(enemy, useDecoy);
    } else if (enemy->turnFrame != FACE_NEG_X && enemy->turnFrame != FACE_POS_X) {
        // When not choosing, a mid-turn enemy settles on the nearer side: frame 1 goes toward 0
        // and frame 2 toward 3.
        enemy->turnState = enemy->turnFrame <= 1 ? FACE_NEG_X : FACE_POS_X;
        if (enemy->age % TURN_EVERY == 0) enemy->turnFrame = StepToward(enemy->turnFrame, enemy->turnState);
    }
    enemy->frame = static_cast<int16_t>(enemy->turnFrame);
}

void StepFacingFrame6(Enemy* enemy, bool choose)
{
    if (!enemy) return;
    if (choose) {
        ChooseFacingTarget6(enemy);
    } else if (enemy->turnFrame != FACE_NEG_X && enemy->turnFrame != FACE_POS_X) {
        if (enemy->age % TURN_EVERY_6 == 0)
            enemy->turnTarget = StepToward(enemy->turnTarget, enemy->turnTarget < 3 ? 0 : SIX_STEP_LAST);
        enemy->turnFrame = TurnFrameOfSixStep(enemy->turnTarget);
    }
    // The sprite frame shown here is the six-step index 0..5, not turnFrame.
    enemy->frame = static_cast<int16_t>(enemy->turnTarget);
}

void SnapFacingFrames(Enemy* enemy)
{
    if (!enemy) return;
    // turnFrame 0 or 1 snaps to step 0 and anything higher to 5; turnFrame itself is left as it
    // is.
    const uint16_t v = enemy->turnFrame <= 1 ? 0 : SIX_STEP_LAST;
    enemy->frame = static_cast<int16_t>(v);
    enemy->turnTarget = v;
}

void ChooseWalkDirection(Enemy* enemy, double targetX)
{
    if (!enemy) return;
    // An equal x counts as the +x side.
    enemy->facing = targetX < enemy->mapX ? -1 : 1;
    // If the last wall met was on the side the enemy now heads for, it stands still; otherwise
    // that memory is cleared.
    if (enemy->lastWallSide == enemy->facing) enemy->facing = 0;
    else enemy->lastWallSide = 0;
    // A wall on the heading side, or standing still next to one, turns the enemy away: wallSide -1
    // with facing 0 gives facing 1.
    if ((enemy->wallSide == -1 && enemy->facing <= 0) || (enemy->wallSide == 1 && enemy->facing >= 0))
        enemy->facing = static_cast<int16_t>(-enemy->wallSide);
}

void StepJumpAndFall(Enemy* enemy)
{
    if (!enemy) return;
    enemy->drawOffsetY = 0;
    enemy->lastDrawOffsetY = 0;
    enemy->angle = TruncToInt16(TurnAngleToward(0, enemy->angle, FALL_POSE_TURN));
    double x = enemy->mapX;
    // The fall uses the velocity from before this call's gravity, and only half of gGravity is
    // added per call.
    double y = enemy->mapY + enemy->velY;
    enemy->velY += gGravity * 0.5;
    const double oldX = enemy->mapX, oldY = enemy->mapY;
    int16_t push = 0;
    uint8_t crush = 0, carried = 0;
    // The ground mover starts from the point the obstacle mover left. Its speed, surface and wall
    // outputs are not used here.
    const int16_t r1 = MoveWalkerOnObstacles(&x, &y, enemy->airborne, &push, &crush, &enemy->standingObstacle,
                                             &carried, enemy->sizeB, enemy->sizeC, oldX, oldY);
    double speed = 1.0;
    uint16_t surface = 0;
    int16_t wall = 0;
    const int16_t r2 = MoveWalkerOnGround(&x, &y, enemy->airborne, &speed, &surface, &wall, 0, enemy->sizeB,
                                          enemy->sizeC, oldX, oldY);
    enemy->mapX = x;
    enemy->mapY = y;
    // Neither mover reporting contact (a result of 0 or less) leaves the enemy airborne; any
    // landing zeroes velY.
    if (r1 <= 0 && r2 <= 0) {
        enemy->airborne = 1;
    } else {
        enemy->airborne = 0;
        enemy->velY = 0.0;
    }
    enemy->viewX = MapToViewX(enemy->mapX);
    enemy->viewY = MapToViewY(enemy->mapY);
}

namespace {

// WalkOnTerrain's wall test: a drop of 32 pixels or more ahead, or a full block at the head
// (floor) or feet (ceiling), is a wall. Sets the wall fields and answers the new x.
double ProbeWallsAndLedges(Enemy* e, uint8_t onCeiling, double newX, double newY)
{
    // The half-width is at least 1, so the side probes never sit at the centre.
    const double hw = std::max<int16_t>(1, e->sizeD);
    const double fy = e->lastDrawOffsetY;
    e->wallSide = 0;
    auto ground = [onCeiling](double x, double y) {
        if (onCeiling == 1) return ProbeWalkerSurfaceA(x, y, 0.0);
        uint16_t angle = 0;
        return ProbeWalkerSurfaceB(&angle, x, y, 0.0);
    };
    // Floor: new minus old (deeper ahead); ceiling: old minus new.
    auto drop = [onCeiling](double oldH, double newH) { return onCeiling == 1 ? oldH - newH : newH - oldH; };
    const double blockY = onCeiling == 1 ? newY + fy + e->sizeC : newY + fy - e->sizeB;
    // Only the side the enemy moves toward is probed. With no horizontal move, wallSide stays 0.
    if (newX < e->mapX) {
        const double a = ground(e->mapX - hw, e->mapY + fy);
        const double c = ground(newX - hw, newY + fy);
        // On a floor, heights of 100 at the old point and 132 at the new one give a drop of 32,
        // which counts as a wall. The returned x is then the old x, so the enemy does not advance.
        if (drop(a, c) >= LEDGE_DROP || IsFullBlockAt(newX - hw, blockY)) {
            e->wallSide = -1;
            e->wallHitA = 1;
            return e->mapX;
        }
    } else if (newX > e->mapX) {
        const double b = ground(e->mapX + hw, e->mapY + fy);
        const double d = ground(newX + hw, newY + fy);
        if (drop(b, d) >= LEDGE_DROP || IsFullBlockAt(newX + hw, blockY)) {
            e->wallSide = 1;
            e->wallHitB = 1;
            return e->mapX;
        }
    }
    return newX;
}

// Zero has no sign, so a 0 result never counts as opposing.
bool OppositeSigns(int a, int b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

} // namespace

void WalkOnTerrain(Enemy* enemy, int16_t turnRate, uint8_t onCeiling, double walkSpeed)
{
    if (!enemy) return;
    Enemy* e = enemy;
    const int16_t dir = e->facing;
    // The walk target is zero while waiting or while standing mid-turn (turnFrame 1 or 2).
    if (e->waitTimer > 0 || (e->airborne == 0 && e->turnFrame % 3 != 0)) walkSpeed = 0.0;
    if (turnRate > 0) {
        // Tilts toward the ground angle stored by the previous call's ground move.
        e->angle = TruncToInt16(TurnAngleToward(e->groundAngle, e->angle, turnRate));
        e->angleOffset = TruncToInt16(TurnAngleToward(e->groundAngle, e->angleOffset, turnRate));
    }
    const double target = dir * std::fabs(walkSpeed);
    // In the air, a velocity opposite to the target is kept rather than braked. A target of 0
    // gives a product of 0, so it still eases toward 0.
    if (!(e->airborne == 1 && target * e->velX < 0)) e->velX = Approach(e->velX, WALK_ACCEL, target);
    // speed scales the horizontal step; it is set to 0 or 1 below and may be changed again by
    // MoveWalkerOnGround.
    double newX = e->mapX + e->speed * e->velX;
    double newY = e->mapY + e->velY;
    e->wasAirborne = e->airborne;

    newX = ProbeWallsAndLedges(e, onCeiling, newX, newY);

    const double oldX = e->mapX, oldY = e->mapY;
    int16_t r1 = 0, pA = 0;
    uint8_t crush = 0, carried = 0;
    // The ground move corrects the point the obstacles left: a side push or a bump from
    // below that does not land the walker still moves it.
    double x = newX, y = newY;
    // Obstacles are only tested for floor walkers.
    if (onCeiling == 0)
        r1 = MoveWalkerOnObstacles(&x, &y, e->airborne, &pA, &crush, &e->standingObstacle, &carried, e->sizeB,
                                   e->sizeC, oldX, oldY);
    const double x1 = x, y1 = y;
    const bool leaving = onCeiling == 1 ? e->velY > 0 : e->velY < 0;
    // While moving away from its own surface, the ground move treats the walker as airborne so it
    // is not snapped back onto that surface.
    const uint8_t groundAirborne = leaving ? 1 : e->airborne;
    e->speed = (e->velX == 0.0 && dir == 0) ? 0.0 : 1.0;
    e->groundAngle = 0;
    uint16_t groundAngle = 0;
    int16_t pB = 0;
    const int16_t r2 = MoveWalkerOnGround(&x, &y, groundAirborne, &e->speed, &groundAngle, &pB, onCeiling,
                                          e->sizeB, e->sizeC, oldX, oldY);
    e->groundAngle = static_cast<int16_t>(groundAngle);

    if (crush != 0 || OppositeSigns(r1, r2) || OppositeSigns(pA, pB)) {
        // A crush, or the two movers pushing in opposite directions, deals more than the enemy's
        // full hit points. The position update is then skipped.
        DamageEnemy(e, e->maxHitPoints + 1);
        return;
    }
    const int16_t push = pA != 0 ? pA : pB;
    // A push against the current horizontal motion stops that motion.
    if ((push < 0 && e->velX > 0) || (push > 0 && e->velX < 0)) e->velX = 0.0;

    // Standing on an obstacle and on the ground at once, the higher footing wins.
    newX = x;
    newY = y;
    // On a floor, obstacle y 100 against ground y 120 keeps the obstacle point, since the smaller
    // y is higher.
    if (r1 > 0 && r2 > 0 && (onCeiling == 1 ? y1 > y : y1 < y)) {
        newX = x1;
        newY = y1;
    }
    if (r1 > 0 || r2 > 0) {
        e->velY = 0.0;
        e->airborne = 0;
    } else {
        e->airborne = 1;
        // The opposite surface met while moving away from the own one stops that motion.
        const bool away = onCeiling == 1 ? e->velY > 0 : e->velY < 0;
        if ((r1 < 0 || r2 < 0) && away) e->velY = 0.0;
    }

    e->walkWork = e->facing;
    e->restoreFacing = 0;
    // A wall or a side push from the ground turns the facing to -wallSide, which is 0 when only
    // the ground pushed. The x move is dropped, and lastWallSide lets ChooseWalkDirection avoid
    // walking straight back.
    if (pB != 0 || e->wallSide != 0) {
        e->lastWallSide = e->wallSide;
        const int16_t before = e->facing;
        e->facing = static_cast<int16_t>(-e->wallSide);
        e->walkWork = e->facing;
        if (e->facing != before) e->velX = 0.0;
    } else {
        e->mapX = newX;
    }
    e->mapY = newY;

    // Gravity always pulls toward the walker's own surface, whatever the sign of gGravity.
    if (onCeiling == 1) e->velY -= std::fabs(gGravity);
    else e->velY += std::fabs(gGravity);
    // A move that ends at the old x zeroes velX, so a blocked walker restarts from rest.
    if (e->mapX == oldX) e->velX = 0.0;
    if (e->airborne == 1) e->restoreFacing = 1;
    e->viewX = ConvertX(COORD_MAP_TO_VIEW, e->mapX);
    e->viewY = ConvertY(COORD_MAP_TO_VIEW, e->mapY);
}
