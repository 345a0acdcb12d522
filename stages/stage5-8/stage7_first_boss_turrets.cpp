// The first boss's turrets: two big ones that launch ring drones in the opening, four
// small ones that fire fans of five or seven shots at the ship.
#include <initializer_list>

#include "core/play_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_first_boss.h"

namespace {

constexpr int32_t RING_DRONE_CODE = 95, RING_DRONE_LARGE_CODE = 96;
// The boss's opening timeline writes this into a big turret's burst. From then on the turret only
// turns to its launch angle and launches nothing.
constexpr int16_t BIG_TURRET_AIMED_AWAY = 100;

void StepBigTurret(Part* p, const Enemy* owner)
{
    const bool upper = p->frame == 0;
    const double target = upper ? 640 : 384;
    int16_t& burst = p->workPhase;
    if (burst == BIG_TURRET_AIMED_AWAY) {
        p->drawAngle = TurnAngleToward(target, p->drawAngle, 8);
        return;
    }
    // A launch needs the opening phase and a stopped scroll, a turret age above 480, and a boss
    // age below auxA[3], which the boss sets to 2000.
    if (owner->phase == S7B1_OPENING && gScrollSpeed == 0.0) {
        if (burst == 0 && p->age > 480 && owner->age < owner->auxA[3] &&
            IsPartFireTime(p, 120, upper ? 20 : 80, 2, 0)) {
            burst = 1;
            p->workInts[0] = 0;
            p->workInts[2] = 0;
            // The lower turret bumps its count once per burst, which shifts which launch is large.
            // Its first burst counts 2 to 5, so the fifth drone is large. The upper turret's first
            // large drone is its seventh, in its second burst.
            if (!upper) ++p->workInts[1];
        }
    } else {
        // The wait for a launch starts again whenever the boss is not at rest.
        p->age = 0;
        p->fireClock = 0;
    }
    if (burst == 0) {
        p->drawAngle = TurnAngleToward(0, p->drawAngle, 16);
        return;
    }
    p->drawAngle = TurnAngleToward(target, p->drawAngle, 16);
    if (p->drawAngle != target) return;
    int32_t& frames = p->workInts[0];
    int32_t& launched = p->workInts[1];
    int32_t& ticks = p->workInts[2];
    ++frames;
    // Each interval makes one tick. Ticks 1 to 4 each launch a drone, passing on 5, 4, 3 and 2;
    // ticks 5 and 6 are a pause, after which the burst ends. A zero interval launches nothing.
    const int32_t interval = BalancedInterval(2, 6, 0);
    if (interval > 0 && frames % interval == 0) {
        ++ticks;
        if (ticks <= 4) {
            ++launched;
            const bool large = launched % 7 == (upper ? 0 : 5);
            SpawnEnemy(large ? RING_DRONE_LARGE_CODE : RING_DRONE_CODE, 0, 6 - ticks, nullptr, 0, 0, 0, p->mapX + 32,
                       p->mapY + (upper ? 24 : -24));
        }
    }
    if (ticks >= 6) burst = 0;
}

void FireFan(const Part* p, bool seven)
{
    const int32_t a = TruncToInt32(p->angle);
    if (!seven) {
        const double x = RotateOffsetX(p->mapX, 12, 0, a), y = RotateOffsetY(p->mapY, 12, 0, a);
        for (int o : {0, -30, 30, -60, 60}) SpawnBullet(23, 1, 0, 0, 0, x, y, 2.8, WrapAngleInt(a + o), 16.0);
        return;
    }
    const double x = RotateOffsetX(p->mapX, 8, 0, a), y = RotateOffsetY(p->mapY, 8, 0, a);
    SpawnBullet(22, 1, 0, 0, 0, x, y, 2.1, WrapAngleInt(a), 16.0);
    static constexpr struct {
        int offset;
        double speed;
    } PAIRS[3] = {{6, 1.7}, {12, 1.3}, {18, 0.9}};
    for (const auto& pair : PAIRS) {
        SpawnBullet(22, 1, 0, 0, 0, x, y, pair.speed, WrapAngleInt(a - pair.offset), 16.0);
        SpawnBullet(22, 1, 0, 0, 0, x, y, pair.speed, WrapAngleInt(a + pair.offset), 16.0);
    }
}

void StepSmallTurret(Part* p, const Enemy* owner)
{
    const int32_t first = p->auxA[0];
    // A small turret's cells run from first to first + 3. Turrets starting at cell 6 fire the
    // seven-shot fan, and those starting at cell 2 fire the five-shot one.
    const bool seven = first == 6;
    const int32_t last = first + 3;
    int16_t& burst = p->workPhase;
    // Phase % 20 == 0 lets the turret fire in the opening and main phases, but not while the plate
    // is broken or in the late opening. Outside those, an idle turret rests at 512.
    if (owner->phase % 20 == 0 && gScrollSpeed == 0.0) {
        if (burst == 0) {
            p->drawAngle = TurnAngleToward(AimAngleFromObject(p), p->drawAngle, 8);
            if (IsPartFireTime(p, seven ? 60 : 80, seven ? 15 : 20, 2, 0)) {
                burst = 1;
                p->workInts[0] = p->workInts[1] = 0;
            }
        }
    } else if (burst == 0) {
        p->drawAngle = TurnAngleToward(512, p->drawAngle, 8);
    }
    if (burst > 0) {
        // During a burst the aim is frozen. The turret opens one cell every 3 frames and reaches
        // the last at frame 9, fires on the fourth fully open frame (frame 12), and ends the burst
        // on the eighth (frame 16).
        ++p->workInts[0];
        p->angle = p->drawAngle;
        if (p->workInts[0] % 3 == 0 && p->frame < last) ++p->frame;
        if (p->frame >= last) {
            ++p->workInts[1];
            if (p->workInts[1] == 4) FireFan(p, seven);
            if (p->workInts[1] >= 8) burst = 0;
        }
    }
    // Idle, and so also in the frame its burst ends, the turret closes on its beat.
    if (burst == 0 && p->age % 3 == 0 && p->frame > first) --p->frame;
}

}  // namespace

void PartS7_FirstBossTurret(Part* p)
{
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 32.0;
        p->workInts[0] = p->workInts[1] = 0;
        // Turrets at cell 6 or above animate from 6 and the others from 2. Cells 0 and 1 are the
        // big turrets.
        p->auxA[0] = p->frame >= 6 ? 6 : 2;   // a small turret's first cell
        p->auxA[1] = p->frame <= 1 ? 1 : 0;   // 1 = a big turret
        if (p->frame <= 1) {
            p->radius = 64.0;
            p->collisionMode = 2;
            p->ownDamage = 1;
            p->hitRadius[0] = 23;
            p->hitOffsetX[0] = -12;
            p->hitOffsetY[0] = p->frame == 0 ? 22 : -22;
            p->hitPoints = -1;
        }
        return;
    }
    if (p->state != PART_ACTIVE) {
        if (p->state == PART_DYING) SpawnSmallExplosionB(0, 2, p->mapX, p->mapY);
        p->state = PART_REMOVE;
        return;
    }
    const Enemy* owner = p->owner;
    if (owner == nullptr) return;
    PlacePartOnLinkedPart(p);
    if (p->auxA[1] == 1) StepBigTurret(p, owner);
    else StepSmallTurret(p, owner);
}
