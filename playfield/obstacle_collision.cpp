#include "playfield/obstacle_collision.h"

#include <algorithm>
#include <cmath>

#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/object_damage.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/player_shots.h"
#include "playfield/rotated_offsets.h"
#include "playfield/segment_geometry.h"
#include "playfield/truncation.h"
#include "core/run_state.h"

namespace {

struct Probe {
    int16_t radius;
    double x, y, x0, y0;
};

bool MeetsSide(const Probe& p, PointF a, PointF b)
{
    return IntersectSegments(p.x, p.y, p.x0, p.y0, a.x, a.y, b.x, b.y) ||
           TestCircleSegment(a.x, a.y, b.x, b.y, p.x, p.y, p.radius);
}

// A box reaching `length` both ways along `angle` and from -`above` to +`below` across it,
// around (cx, cy).
int16_t CollideBox(const Probe& p, double cx, double cy, double length, double above, double below,
                   int16_t angle, bool checkReach)
{
    if (checkReach) {
        const double reach = p.radius + std::sqrt(length * length + std::max(above, below) * std::max(above, below));
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        if (std::sqrt(dx * dx + dy * dy) > reach) return -1;
    }
    const double corner[4][2] = {{-length, -above}, {length, -above}, {length, below}, {-length, below}};
    PointF q[4];
    for (int i = 0; i < 4; i++)
        q[i] = {RotateOffsetX(cx, corner[i][0], corner[i][1], angle),
                RotateOffsetY(cy, corner[i][0], corner[i][1], angle)};
    const int16_t inside = TestPointInQuad(angle, q[0], q[1], q[2], q[3], {p.x, p.y});
    if (inside >= 0) return inside;
    for (int i = 0; i < 4; i++) {
        if (MeetsSide(p, q[i], q[(i + 1) % 4]))
            return FoldToLineAngle(static_cast<int16_t>(i % 2 == 0 ? angle : angle - 256));
    }
    return -1;
}

// Hit circles in the owner's frame, unmirrored, turned by `angle`; the list ends at the
// first radius below 1.
int16_t CollideCircles(const Probe& p, double cx, double cy, const uint16_t* radii, const int16_t* offsetX,
                       const int16_t* offsetY, int count, int16_t angle)
{
    for (int i = 0; i < count && static_cast<int16_t>(radii[i]) >= 1; i++) {
        const double centreX = RotateOffsetX(cx, offsetX[i], offsetY[i], angle);
        const double centreY = RotateOffsetY(cy, offsetX[i], offsetY[i], angle);
        if (TestCircleSegment(p.x, p.y, p.x0, p.y0, centreX, centreY, static_cast<int16_t>(radii[i]) + p.radius))
            return FoldToLineAngle(AngleBetween(p.x, p.y, centreX, centreY));
    }
    return -1;
}

int16_t CollideEnemyBody(const Probe& p, const Enemy& e, bool checkReach)
{
    if (e.state != ENEMY_ACTIVE || e.collisionMode == 0) return -1;
    if (e.sizeA != 0 && e.sizeB != 0 && e.sizeC != 0)
        return CollideBox(p, e.mapX, e.mapY, e.sizeA, e.sizeB, e.sizeC, e.angle, checkReach);
    return CollideCircles(p, e.mapX, e.mapY, e.hitRadius, e.hitOffsetX, e.hitOffsetY, ENEMY_HIT_CIRCLES, e.angle);
}

int16_t CollidePart(const Probe& p, const Part& part)
{
    if ((part.state != PART_ACTIVE && part.state != PART_DYING) || part.collisionMode == 0) return -1;
    const int16_t angle = TruncToInt16(part.drawAngle);
    if (part.workWords[0] != 0 && part.workWords[1] != 0 && part.workWords[2] != 0)
        return CollideBox(p, part.mapX, part.mapY, part.workWords[0], part.workWords[1], part.workWords[2], angle,
                          true);
    return CollideCircles(p, part.mapX, part.mapY, part.hitRadius, part.hitOffsetX, part.hitOffsetY,
                          PART_HIT_CIRCLES, angle);
}

// The stage machinery whose touch the ship's wall death turns into an achievement.
void RecordSpecialDeathKind(const Enemy& e)
{
    if (gPlayMode == PLAYMODE_REPLAY || gPlayMode == PLAYMODE_DEMO) return;
    int kind = 0;
    if (gStage == 2 && e.typeId == 31) kind = 1;
    else if (gStage == 2 && e.typeId == 32) kind = 2;
    else if (gStage == 4 && e.typeId == 26) kind = 5;
    else if (gStage == 6 && (e.typeId == 25 || e.typeId == 26)) kind = 4;
    if (kind != 0) gSpecialDeathKind = kind;
}

// The first solid part of a list that the probe meets, and where.
int16_t CollidePartList(const Probe& p, const uint16_t* list, int16_t count, Part** hit)
{
    const int n = std::clamp<int>(count, 0, ENEMY_PART_LIST_SIZE);
    for (int i = 0; i < n; i++) {
        if (list[i] >= PART_POOL_SIZE) continue;
        const int16_t s = CollidePart(p, gParts[list[i]]);
        if (s >= 0) {
            *hit = &gParts[list[i]];
            return s;
        }
    }
    return -1;
}

constexpr uint16_t EFFECT_LAYER_FRONT = 1;

// A slash that cuts into an obstacle leaves the same spark as on any other target; for
// other shots and for probes that are no shot the three answers are -1 and nothing
// appears. Only a slash draws a random number, for the angle.
void SpawnProbeHitEffect(int16_t shotSlot, double x, double y)
{
    const int16_t kind = SlashHitEffectKind(shotSlot);
    const int16_t angle = SlashHitEffectAngle(shotSlot);
    const int16_t extra = SlashHitExtraEffect(shotSlot);
    if (kind < 0) return;
    SpawnEffect(kind, static_cast<uint16_t>(angle), 0, EFFECT_LAYER_FRONT, x, y, extra, 1.0);
}

// What a probe carrying damage does to the part it met. A part without damage of its own
// is a piece of the obstacle's body; one with its own hit points takes the damage itself,
// and an invulnerable one shrugs the hit off without a spark.
void HitObstaclePart(Enemy* e, Part* part, int16_t damage, int16_t shotSlot)
{
    const double x = part->mapX;
    const double y = part->mapY + part->drawOffsetY;
    if (part->ownDamage == 0) {
        if (damage >= 0 && e->hitPoints >= 0) SpawnProbeHitEffect(shotSlot, x, y);
        DamageEnemy(e, damage);
        return;
    }
    if (damage >= 0 && part->hitPoints < 0) return;
    if (damage >= 0) SpawnProbeHitEffect(shotSlot, x, y);
    if (part->hitPoints >= 0) DamagePart(part, damage);
}

}  // namespace

int16_t CollideProbeWithObstacles(int16_t obstacleIndex, uint8_t skipReach, int16_t radius, int16_t damage,
                                  int16_t shotSlot, double x, double y, double x0, double y0)
{
    Enemy* e = ObstacleEnemyAt(obstacleIndex);
    if (e == nullptr || e->isObstacle == 0) return -1;
    const Probe p{radius, x, y, x0, y0};

    int16_t s = CollideEnemyBody(p, *e, skipReach == 0);
    if (s >= 0) {
        if (damage >= 0 && e->hitPoints >= 0) SpawnProbeHitEffect(shotSlot, e->mapX, e->mapY + e->drawOffsetY);
        DamageEnemy(e, damage);
        RecordSpecialDeathKind(*e);
        return s;
    }
    Part* part = nullptr;
    s = CollidePartList(p, e->partsA, e->partCountA, &part);
    if (s < 0) s = CollidePartList(p, e->partsB, e->partCountB, &part);
    if (s < 0) return -1;
    HitObstaclePart(e, part, damage, shotSlot);
    RecordSpecialDeathKind(*e);
    return s;
}

int16_t CollideSegmentWithObstacles(int16_t radius, double x, double y, double x0, double y0)
{
    for (int i = 0; i < gObstacleCount && i < OBSTACLE_TABLE_SIZE; i++) {
        if (gObstacleTable[i] == OBSTACLE_ENTRY_FREE) continue;
        const int16_t s = CollideProbeWithObstacles(static_cast<int16_t>(i), 0, radius, 0, NO_SHOT_SLOT, x, y, x0, y0);
        if (s >= 0) return s;
    }
    return -1;
}

int16_t CollideLineShotWithObstacles(uint8_t skipReach, int16_t radius, int16_t damage, int16_t shotSlot,
                                     double x, double y, double x0, double y0)
{
    for (int i = 0; i < gObstacleCount && i < OBSTACLE_TABLE_SIZE; i++) {
        const Enemy* e = ObstacleEnemyAt(i);
        if (e == nullptr || e->isObstacle == 0) continue;
        if (shotSlot >= 60 && e->basicShotImmune == 1) continue;
        const int16_t s =
            CollideProbeWithObstacles(static_cast<int16_t>(i), skipReach, radius, damage, shotSlot, x, y, x0, y0);
        if (s >= 0) return s;
    }
    return -1;
}
