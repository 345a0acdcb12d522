/*
 * Tests probe circles and slash segments against the hit-circle lists of enemies, parts, bullets
 * and flyers. Each public test builds a CircleFrame from the object's map position, angle and
 * facing, and AnyCircleMeets or AnyCircleOnSegment walks the object's parallel radius and offset
 * arrays until a list end. Enemy tests try the body and then visit its listed parts, first
 * bringing map positions up to date from view positions when gViewMoved is 1. TestPlayerContact
 * turns a contact into play: it probes with the ship's hit circle, hurts the ship and damages the
 * enemy or the part touched.
 */
#include "playfield/hit_detection.h"

#include "playfield/map_scroll.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/rotated_offsets.h"
#include "playfield/segment_geometry.h"
#include "playfield/view_coordinates.h"
#include "core/achievements.h"
#include "core/replay_playback.h"
#include "core/run_state.h"

namespace {

// A circle list ends at its first radius below 1 read as a signed value, so the reset
// value 0xFFFF ends it at once.
bool EndsList(uint16_t radius) { return static_cast<int16_t>(radius) < 1; }

// How one record lays its circles out on the map.
struct CircleFrame {
    // Enemies and parts add drawOffsetY here; bullets and flyers use their plain map y.
    double x, y;          // map position, y already carrying the record's own y term
    double angle;
    // Set for enemies and parts whose turnFrame is 2 or more; bullets and flyers never mirror.
    bool mirrored;
    bool skipOffView;
};

// The centre of one circle. The mirrored offset is formed in 16 bits, as the offsets are.
void CircleCentre(const CircleFrame& frame, int16_t offsetX, int16_t offsetY, double* cx, double* cy)
{
    // Mirroring negates only the x offset before rotation, e.g. an offset of 5 becomes -5.
    const int16_t dx = frame.mirrored ? static_cast<int16_t>(-offsetX) : offsetX;
    *cx = RotateOffsetX(frame.x, dx, offsetY, frame.angle);
    *cy = RotateOffsetY(frame.y, dx, offsetY, frame.angle);
}

// A circle lying wholly outside the play field can be neither hit nor touched.
bool IsCircleOffView(const CircleFrame& frame, double cx, double cy, uint16_t radius)
{
    // With skipOffView false, as for bullets, every circle is tested wherever it lies.
    return frame.skipOffView && IsOutsideView(cx, cy, radius, -1.0);
}

// Touching exactly is no hit. The sum is squared in 64 bits so that no pair of radii can
// overflow it.
bool CirclesMeet(int16_t probeRadius, uint16_t radius, double px, double py, double cx, double cy)
{
    // Example: probe radius 8 and circle radius 12 meet only when the centres are less than 20
    // apart, so squared distance must stay below 400.
    const int64_t sum = static_cast<int64_t>(probeRadius) + radius;
    const double dx = px - cx;
    const double dy = py - cy;
    return static_cast<double>(sum * sum) > dx * dx + dy * dy;
}

// Optional out pointers; each null one is simply not written.
struct CircleOut {
    double* centreX;
    double* centreY;
    uint16_t* radius;

    void Write(double cx, double cy, uint16_t r) const
    {
        if (centreX) *centreX = cx;
        if (centreY) *centreY = cy;
        if (radius) *radius = r;
    }
};

template <int N>
bool AnyCircleMeets(const CircleFrame& frame, const uint16_t (&radii)[N], const int16_t (&offsetX)[N],
                    const int16_t (&offsetY)[N], int16_t probeRadius, double px, double py,
                    const CircleOut& out)
{
    for (int i = 0; i < N && !EndsList(radii[i]); ++i) {
        double cx, cy;
        CircleCentre(frame, offsetX[i], offsetY[i], &cx, &cy);
        // Written before the off-view skip and the meet test, so after a miss the outs hold the
        // last circle examined, not a hit.
        out.Write(cx, cy, radii[i]);
        if (IsCircleOffView(frame, cx, cy, radii[i])) continue;
        if (CirclesMeet(probeRadius, radii[i], px, py, cx, cy)) return true;
    }
    return false;
}

// The segment tests are inclusive; on a hit the end point has moved onto the segment.
template <int N>
bool AnyCircleOnSegment(const CircleFrame& frame, const uint16_t (&radii)[N], const int16_t (&offsetX)[N],
                        const int16_t (&offsetY)[N], int16_t probeRadius, double* endX, double* endY,
                        double startX, double startY)
{
    for (int i = 0; i < N && !EndsList(radii[i]); ++i) {
        double cx, cy;
        CircleCentre(frame, offsetX[i], offsetY[i], &cx, &cy);
        if (IsCircleOffView(frame, cx, cy, radii[i])) continue;
        // The probe and circle radii are summed as the reach handed to the segment contact test.
        if (GetSegmentContactPoint(endX, endY, startX, startY, cx, cy, probeRadius + radii[i])) return true;
    }
    return false;
}

CircleFrame FrameOf(const Enemy* e)
{
    // The enemy's integer angle is widened to double for rotation; off-view circles are skipped.
    return {e->mapX, e->mapY + e->drawOffsetY, static_cast<double>(e->angle), e->turnFrame >= 2, true};
}

CircleFrame FrameOf(const Part* p)
{
    return {p->mapX, p->mapY + p->drawOffsetY, p->drawAngle, p->turnFrame >= 2, true};
}

// A part shows its circles only while active, placed, and not caught between two turn
// frames.
bool PartHasCircles(const Part* p)
{
    // turnFrame 0 and 3 pass the modulo test; 1, 2 and 4 do not.
    return p->state == PART_ACTIVE && p->placed == 1 && p->turnFrame % 3 == 0;
}

void RefreshMapPosition(Enemy* e)
{
    // Converts the stored view position back to map coordinates so tests match where the object is
    // drawn after the view moved.
    e->mapX = ConvertX(COORD_VIEW_TO_MAP, e->viewX);
    e->mapY = ConvertY(COORD_VIEW_TO_MAP, e->viewY);
}

void RefreshMapPosition(Part* p)
{
    p->mapX = ConvertX(COORD_VIEW_TO_MAP, p->viewX);
    p->mapY = ConvertY(COORD_VIEW_TO_MAP, p->viewY);
}

} // namespace

bool HitTestEnemyCircles(Enemy* enemy, int16_t probeRadius, double probeX, double probeY,
                         double* centreX, double* centreY, uint16_t* circleRadius)
{
    // A probe radius below 1 never hits.
    if (!enemy || probeRadius < 1 || enemy->state != ENEMY_ACTIVE) return false;
    return AnyCircleMeets(FrameOf(enemy), enemy->hitRadius, enemy->hitOffsetX, enemy->hitOffsetY,
                          probeRadius, probeX, probeY, {centreX, centreY, circleRadius});
}

int32_t HitTestEnemyAndParts(Enemy* enemy, uint8_t mode, int16_t probeRadius, uint16_t* partSlot,
                             uint8_t wantHitPoints, double* centreX, double* centreY,
                             uint16_t* circleRadius, double probeX, double probeY)
{
    // Cleared first so that a body hit or a miss leaves NO_SLOT.
    if (partSlot) *partSlot = NO_SLOT;
    if (!enemy) return NO_HIT;
    if (gViewMoved == 1) RefreshMapPosition(enemy);
    // Without hit points wanted the answer is 1, so any hit reads as positive.
    const int32_t hit = wantHitPoints ? enemy->hitPoints : 1;
    const CircleOut out{centreX, centreY, circleRadius};

    // Contact mode counts the body only for collision modes 1 and 2, an active non-obstacle enemy
    // and a positive probe; shot mode needs collision mode 2 or more and leaves the active check
    // to HitTestEnemyCircles.
    if (mode == HITTEST_CONTACT) {
        if ((enemy->collisionMode == 1 || enemy->collisionMode == 2) && probeRadius >= 1 &&
            enemy->isObstacle == 0 && enemy->state == ENEMY_ACTIVE &&
            AnyCircleMeets(FrameOf(enemy), enemy->hitRadius, enemy->hitOffsetX, enemy->hitOffsetY,
                           probeRadius, probeX, probeY, out))
            return hit;
    } else if (enemy->collisionMode >= 2 &&
               HitTestEnemyCircles(enemy, probeRadius, probeX, probeY, centreX, centreY, circleRadius)) {
        return hit;
    }

    // The parts are tested whatever became of the body's conditions.
    const bool found = VisitListedParts(enemy, [&](Part* part, uint16_t entry) {
        // Each visited part is refreshed before its state is checked.
        if (gViewMoved == 1) RefreshMapPosition(part);
        if (part->state != PART_ACTIVE || part->placed != 1) return false;
        if (wantHitPoints) {
            // With hit points wanted, only parts of collision mode 2 or more and ownDamage 0
            // count; otherwise parts of modes 1 and 2.
            if (part->collisionMode < 2 || part->ownDamage != 0) return false;
        } else if (part->collisionMode != 1 && part->collisionMode != 2) {
            return false;
        }
        // Answers below -1, NO_HIT or a part whose hit points are -2 or less, count as misses for
        // this part.
        if (HitTestPartCircles(part, probeRadius, probeX, probeY, centreX, centreY, circleRadius) < -1)
            return false;
        // The entry of the part that answered true is stored for the caller.
        if (partSlot) *partSlot = entry;
        return true;
    });
    return found ? hit : NO_HIT;
}

int16_t HitTestEnemySegment(double* endX, double* endY, int16_t probeRadius, Enemy* enemy,
                            double startX, double startY)
{
    if (!enemy || !endX || !endY) return NO_HIT;
    // Both a body hit and a part hit answer the enemy's hit points cut to 16 bits.
    const int16_t hitPoints = static_cast<int16_t>(enemy->hitPoints);
    // The body is tried first; on a hit the end point has already moved onto the segment.
    if (enemy->state == ENEMY_ACTIVE && enemy->collisionMode >= 2 &&
        AnyCircleOnSegment(FrameOf(enemy), enemy->hitRadius, enemy->hitOffsetX, enemy->hitOffsetY,
                           probeRadius, endX, endY, startX, startY))
        return hitPoints;
    const bool found = VisitListedParts(enemy, [&](Part* part, uint16_t) {
        if (part->state != PART_ACTIVE || part->placed != 1 || part->collisionMode < 2 || part->ownDamage != 0)
            return false;
        // An answer of -1 or more counts, so invulnerable parts stop the slash too.
        return HitTestPartSegment(endX, endY, probeRadius, part, startX, startY) >= -1;
    });
    return found ? hitPoints : NO_HIT;
}

int16_t HitTestPartCircles(Part* part, int16_t probeRadius, double probeX, double probeY,
                           double* centreX, double* centreY, uint16_t* circleRadius)
{
    if (!part || !PartHasCircles(part)) return NO_HIT;
    if (!AnyCircleMeets(FrameOf(part), part->hitRadius, part->hitOffsetX, part->hitOffsetY, probeRadius,
                        probeX, probeY, {centreX, centreY, circleRadius}))
        return NO_HIT;
    return static_cast<int16_t>(part->hitPoints);
}

int16_t HitTestPartSegment(double* endX, double* endY, int16_t probeRadius, Part* part,
                           double startX, double startY)
{
    if (!part || !endX || !endY || !PartHasCircles(part)) return NO_HIT;
    if (!AnyCircleOnSegment(FrameOf(part), part->hitRadius, part->hitOffsetX, part->hitOffsetY, probeRadius,
                            endX, endY, startX, startY))
        return NO_HIT;
    return static_cast<int16_t>(part->hitPoints);
}

bool HitTestBulletCircles(Bullet* bullet, int16_t probeRadius, double probeX, double probeY)
{
    if (!bullet || bullet->state != BULLET_ACTIVE) return false;
    // Bullets are tested even where their circles lie outside the view.
    const CircleFrame frame{bullet->mapX, bullet->mapY, static_cast<double>(bullet->drawAngle), false, false};
    return AnyCircleMeets(frame, bullet->hitRadius, bullet->hitOffsetX, bullet->hitOffsetY, probeRadius, probeX,
                          probeY, {nullptr, nullptr, nullptr});
}

int16_t HitTestFlyerCircles(Flyer* flyer, int16_t probeRadius, double probeX, double probeY,
                            double* centreX, double* centreY, uint16_t* circleRadius)
{
    if (!flyer || flyer->state != FLYER_ACTIVE) return NO_HIT;
    // Flyers are never mirrored and carry no y term, but their off-view circles are skipped.
    const CircleFrame frame{flyer->mapX, flyer->mapY, static_cast<double>(flyer->drawAngle), false, true};
    if (!AnyCircleMeets(frame, flyer->hitRadius, flyer->hitOffsetX, flyer->hitOffsetY, probeRadius, probeX,
                        probeY, {centreX, centreY, circleRadius}))
        return NO_HIT;
    return static_cast<int16_t>(flyer->hitPoints);
}

int16_t HitTestFlyerSegment(double* endX, double* endY, int16_t probeRadius, Flyer* flyer,
                            double startX, double startY)
{
    // Unlike HitTestFlyerCircles there is no FLYER_ACTIVE check.
    if (!flyer || !endX || !endY) return NO_HIT;
    const CircleFrame frame{flyer->mapX, flyer->mapY, static_cast<double>(flyer->drawAngle), false, true};
    if (!AnyCircleOnSegment(frame, flyer->hitRadius, flyer->hitOffsetX, flyer->hitOffsetY, probeRadius, endX,
                            endY, startX, startY))
        return NO_HIT;
    return static_cast<int16_t>(flyer->hitPoints);
}

void TestPlayerContact(Enemy* enemy, double shipMapX, double shipMapY)
{
    // A ship that is already dying is not tested, nor are obstacles.
    if (!enemy || enemy->state != ENEMY_ACTIVE || enemy->isObstacle != 0 || gDeathTimer > 0) return;
    uint16_t slot = NO_SLOT;
    // Contact mode with no hit points wanted: 1 on a hit, NO_HIT otherwise; slot names the part
    // touched, if any.
    const int32_t touched = HitTestEnemyAndParts(enemy, HITTEST_CONTACT, gPlayerHitRadius, &slot, 0, nullptr,
                                                 nullptr, nullptr, shipMapX + gPlayerHitOffsetX,
                                                 shipMapY + gPlayerHitOffsetY);
    // Only a part whose ownDamage is 1 takes the damage itself; touching any other part damages
    // the enemy body.
    Part* part = PartOfEntry(slot);
    if (part && part->ownDamage != 1) part = nullptr;
    // The death timer is checked again so a contact in the same frame as another death does
    // nothing; cease-fire also blocks it.
    if (touched <= 0 || gDeathTimer != 0 || gCeaseFire != 0) return;

    // gDeathTimer above 0 after HitPlayer shows this contact killed the ship; achievements are
    // skipped during replay playback.
    HitPlayer(0);
    if (!IsReplayPlayback() && gDeathTimer > 0) {
        if (gWarping) UnlockAchievement(WARPDEATH_ENEMY);
        if (gStage == 4 && enemy->typeId == 29) UnlockAchievement(SPECIALDEATH_3);
    }
    if (!part) DamageEnemy(enemy, 128);
    else if (part->hitPoints >= 0) DamagePart(part, 128);
}

bool TestPlayerContactFlyer(Flyer* flyer)
{
    if (!flyer || flyer->state != FLYER_ACTIVE) return false;
    return HitTestFlyerCircles(flyer, gPlayerHitRadius, gPlayerMapX + gPlayerHitOffsetX,
                               gPlayerMapY + gPlayerHitOffsetY, nullptr, nullptr, nullptr) >= 0;
}
