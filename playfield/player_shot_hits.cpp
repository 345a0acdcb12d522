#include "playfield/player_shot_hits.h"

#include "playfield/effect_pool.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/player_shots.h"
#include "playfield/rotated_offsets.h"

namespace {

constexpr int FIRST_BASIC_SLOT = 0;
constexpr int LAST_BASIC_SLOT = 59;
constexpr int FIRST_SLASH_SLOT = 61;
constexpr int LAST_SLASH_SLOT = 80;
constexpr int16_t EFFECT_HIT_SPARK = 29;     // a shot that stops on a target that takes damage
constexpr int16_t EFFECT_HIT_BLOCKED = 28;   // a shot stopped by an invulnerable target
constexpr uint16_t LAYER_BACK = 0;
constexpr uint16_t LAYER_FRONT = 1;

bool IsSlashSlot(int s) { return s >= FIRST_SLASH_SLOT && s <= LAST_SLASH_SLOT; }
bool IsBasicSlot(int s) { return s >= FIRST_BASIC_SLOT && s <= LAST_BASIC_SLOT; }

// Where a slash met its target. The three answers are asked in this order, the angle's
// random draw included, whether or not an effect can be had.
void SpawnSlashHitEffect(int s, double x, double y)
{
    const int16_t kind = SlashHitEffectKind(s);
    const int16_t angle = SlashHitEffectAngle(s);
    const int16_t extra = SlashHitExtraEffect(s);
    if (kind < 0) return;
    SpawnEffect(kind, static_cast<uint16_t>(angle), 0, LAYER_FRONT, x, y, extra, 1.0);
}

void EndShotOnHit(int s, bool targetTakesDamage)
{
    gPlayerShots.state[s] = SHOT_ENDING;
    SpawnEffect(targetTakesDamage ? EFFECT_HIT_SPARK : EFFECT_HIT_BLOCKED, gPlayerShots.hitAngle[s], 0,
                LAYER_BACK, gPlayerShots.mapX[s], gPlayerShots.mapY[s], 0.0, 1.0);
}

int32_t PowerOf(int s) { return static_cast<int32_t>(gPlayerShots.power[s]); }

// The shot's circles in order until a radius of 0, each turned by the shot's hit angle;
// test(x, y, radius) answers whether that circle hit. A shot that ends on a hit stops at
// its first; one that passes through deals its power for every circle that hits.
template <typename Test, typename OnHit>
void ForEachShotCircleHit(int s, Test test, OnHit onHit)
{
    for (int c = 0; c < PLAYER_SHOT_HIT_CIRCLES; ++c) {
        const uint16_t radius = gPlayerShots.hitRadius[s][c];
        if (radius == 0) break;
        const double x = RotateOffsetX(gPlayerShots.mapX[s], gPlayerShots.hitOffsetX[s][c],
                                       gPlayerShots.hitOffsetY[s][c], gPlayerShots.hitAngle[s]);
        const double y = RotateOffsetY(gPlayerShots.mapY[s], gPlayerShots.hitOffsetX[s][c],
                                       gPlayerShots.hitOffsetY[s][c], gPlayerShots.hitAngle[s]);
        if (!test(x, y, static_cast<int16_t>(radius))) continue;
        onHit();
        if (gPlayerShots.endsOnHit[s] == 1) break;
    }
}

} // namespace

void TestPlayerShotsOnEnemy(Enemy* enemy)
{
    if (!enemy || enemy->state != ENEMY_ACTIVE) return;
    if (!(enemy->basicShotImmune == 1 || enemy->isObstacle == 0)) return;
    // A shrunk or grown enemy is out of reach.
    if (enemy->scalePercent != 100.0) return;

    for (int s = 0; s < PLAYER_SHOT_COUNT; ++s) {
        if (gPlayerShots.state[s] != SHOT_FLYING) continue;
        if (IsSlashSlot(s)) {
            double* endX = &gPlayerShots.endX[s];
            double* endY = &gPlayerShots.endY[s];
            const int16_t r = static_cast<int16_t>(gPlayerShots.hitRadius[s][0]);
            if (HitTestEnemySegment(endX, endY, r, enemy, gPlayerShots.mapX[s], gPlayerShots.mapY[s]) < -1)
                continue;
            if (gPlayerShots.damaging[s] != 1) continue;
            if (enemy->hitPoints >= 0) SpawnSlashHitEffect(s, *endX, *endY);
            DamageEnemy(enemy, PowerOf(s));
            continue;
        }
        if (IsBasicSlot(s) && enemy->basicShotImmune == 1) continue;
        if (enemy->state != ENEMY_ACTIVE || gPlayerShots.damaging[s] != 1) continue;
        ForEachShotCircleHit(
            s,
            [&](double x, double y, int16_t radius) {
                uint16_t slot;
                const int32_t hit = HitTestEnemyAndParts(enemy, HITTEST_SHOT, radius, &slot, 1, nullptr, nullptr,
                                                         nullptr, x, y);
                return static_cast<int16_t>(hit) >= -1;
            },
            [&] {
                if (gPlayerShots.endsOnHit[s] == 1) EndShotOnHit(s, enemy->hitPoints >= 0);
                DamageEnemy(enemy, PowerOf(s));
            });
    }
}

void TestPlayerShotsOnPart(Part* part)
{
    if (!part || !part->owner || part->state != PART_ACTIVE) return;
    const Enemy* owner = part->owner;
    if (owner->scalePercent != 100.0) return;
    if (!(owner->basicShotImmune == 1 || owner->isObstacle == 0)) return;
    if (part->collisionMode < 2 || part->placed != 1 || part->ownDamage < 1) return;

    for (int s = 0; s < PLAYER_SHOT_COUNT; ++s) {
        if (gPlayerShots.state[s] != SHOT_FLYING) continue;
        if (IsSlashSlot(s)) {
            double* endX = &gPlayerShots.endX[s];
            double* endY = &gPlayerShots.endY[s];
            const int16_t r = static_cast<int16_t>(gPlayerShots.hitRadius[s][0]);
            if (HitTestPartSegment(endX, endY, r, part, gPlayerShots.mapX[s], gPlayerShots.mapY[s]) < -1)
                continue;
            if (gPlayerShots.damaging[s] != 1 || part->hitPoints < 0) continue;
            SpawnSlashHitEffect(s, *endX, *endY);
            DamagePart(part, PowerOf(s));
            continue;
        }
        if (IsBasicSlot(s) && owner->basicShotImmune == 1) continue;
        if (gPlayerShots.damaging[s] != 1) continue;
        // The tests accept only an active part, so a part that one shot destroys is not
        // hit again by the next.
        ForEachShotCircleHit(
            s,
            [&](double x, double y, int16_t radius) {
                return HitTestPartCircles(part, radius, x, y, nullptr, nullptr, nullptr) >= -1;
            },
            [&] {
                if (gPlayerShots.endsOnHit[s] == 1) EndShotOnHit(s, part->hitPoints >= 0);
                if (part->hitPoints >= 0) DamagePart(part, PowerOf(s));
            });
    }
}
