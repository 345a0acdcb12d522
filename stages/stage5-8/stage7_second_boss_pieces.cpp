// The second boss's structure: the pillars and their gun pieces (shared by every form),
// and the NORMAL form's connectors, beams, laser emitters, aimed guns and spread guns.
// All of it is invulnerable: it stops the ship's shots and hurts the ship on contact.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_second_boss.h"

namespace {

// Sound numbers passed to RequestSoundEffect.
constexpr int16_t SE_DOCKING = 53, SE_CHARGE = 27, SE_BEAM = 30;

// The pillar guns use Counter as a frame count, CounterB as the wait before the next volley and
// CounterC as the volley index. The aimed and spread guns reuse Counter and CounterB for their
// bursts. CounterD is 1 while a laser's beam is on.
int32_t& Counter(Part* p) { return p->workInts[0]; }
int32_t& CounterB(Part* p) { return p->workInts[1]; }
int32_t& CounterC(Part* p) { return p->workInts[2]; }
int32_t& CounterD(Part* p) { return p->workInts[3]; }
// The pillar's docking speed, which grows each frame it docks.
double& DockingSpeed(Part* p) { return p->workF[0]; }

// Pillars hang on the core, everything else on another piece; nothing of the boss is
// there to touch or be shot while the core comes in.
void Place(Part* p)
{
    if (p->parentPart == nullptr) {
        PlacePartOnOwner(p);
        p->drawAngle = WrapAngle(p->owner->angle + p->jointAngle);
    } else {
        PlacePartOnLinkedPart(p);
        p->drawAngle = WrapAngle(p->jointAngle + p->parentPart->drawAngle);
    }
    // A linked piece is placed only if its parent is, so a whole chain appears together.
    p->placed = p->owner->phase >= S7B2_DOCKING ? 1 : 0;
    if (p->parentPart != nullptr && p->parentPart->placed == 0) p->placed = 0;
}

// The wait after a volley depends on the new index: after volleys 6 to 11 it is a short one from
// base 6, and otherwise it is from base 48. After volley 12 the index returns to 0, so each cycle
// is five slow volleys then six quick ones.
void StepVolleyTiming(Part* p)
{
    if (!SecondBossFighting(p->owner)) return;
    if (++Counter(p) != CounterB(p)) return;
    if (p->workPhase == 0) p->workPhase = 1;
    ++CounterC(p);
    Counter(p) = 0;
    CounterB(p) = BalancedInterval(2, CounterC(p) >= 6 && CounterC(p) <= 11 ? 6 : 48, 1);
    if (CounterC(p) > 11) CounterC(p) = 0;
}

void FireVolley(Part* p)
{
    // The flag is cleared even when the muzzle is off view, so that volley is lost rather than
    // delayed.
    if (p->workPhase <= 0 || gStageCleared != 0) return;
    p->angle = p->drawAngle;
    const bool triple = p->frame == 2;
    const double reach = triple ? 28.0 : 25.0;
    const double x = RotateOffsetX(p->mapX, reach, 0, p->drawAngle);
    const double y = RotateOffsetY(p->mapY, reach, 0, p->drawAngle);
    if (!IsMuzzleOffView(8, x, y)) {
        if (triple) {
            // Three shots on the same line at falling speeds, so they spread out along it.
            for (double speed : {3.2, 2.8, 2.4}) SecondBossShoot(2, x, y, speed, p->drawAngle);
            p->recoil = 6.0;
        } else {
            SecondBossShoot(3, x, y, 2.4, p->drawAngle);
            p->recoil = 4.0;
        }
    }
    p->workPhase = 0;
}

// The frame 0 pillar moves to −48 and the other pillar to +48. The speed starts at 0 and grows by
// 0.2 per frame, so after n frames a pillar has moved 0.1·n·(n−1) pixels; 100 pixels takes about
// 33 frames.
void Dock(Part* p)
{
    if (p->owner->phase != S7B2_DOCKING) return;
    const double before = p->offsetY;
    p->offsetY = Approach(p->offsetY, DockingSpeed(p), p->frame == 0 ? -S7B2_DOCKED_OFFSET : S7B2_DOCKED_OFFSET);
    // The sound plays once, on the frame a pillar's offset passes from above 48 to 48 or below.
    if (before > S7B2_DOCKED_OFFSET && p->offsetY <= S7B2_DOCKED_OFFSET) RequestSoundEffect(1, SE_DOCKING);
    DockingSpeed(p) += 0.2;
}

void PillarExplodes(const Part* p)
{
    // The explosion points are mirrored across the pillar for the frame 0 pillar.
    const double s = p->frame == 0 ? -1.0 : 1.0;
    const double points[3][2] = {{-64, s * 9}, {0, s * 16}, {64, 0}};
    for (const auto& pt : points)
        SpawnSmallExplosionC(0, 1, RotateOffsetX(p->mapX, pt[0], pt[1], p->drawAngle),
                             RotateOffsetY(p->mapY, pt[0], pt[1], p->drawAngle));
}

// Mode 0 makes the warning line; a width makes the beam. Both are hung dx pixels along the
// emitter.
void StartLaser(Part* emitter, int32_t mode, double dx)
{
    if (gStageCleared != 0) return;
    Bullet* b = SpawnBullet(9, 0, 1, 1, 0, 40.0, 0.0, 15.0, WrapAngleInt(TruncToInt32(emitter->angle)), -1.0);
    AttachBulletToPart(b, emitter, mode, dx, 0.0);
}

void StepLaserEmitter(Part* p) { StepSecondBossLaser(p, 1, 16.0, 24); }

int32_t GunsStartAge(int32_t easyAndNormal, int32_t harder)
{
    return gDifficulty <= DIFF_NORMAL ? easyAndNormal : harder;
}

// One frame of the aimed gun's burst: it opens, then fires eight shots and stops.
void FireAimedBurst(Part* p)
{
    // The gun opens one frame every 3 frames and only shoots at frame 5. It fires one aimed shot
    // every interval frames, and its burst ends with the eighth.
    if (p->age % 3 == 0 && p->frame < 5) ++p->frame;
    if (p->frame != 5) return;
    ++Counter(p);
    const int32_t interval = BalancedInterval(2, 5, 1);
    if (interval <= 0 || Counter(p) % interval != 0) return;
    ++CounterB(p);
    SecondBossShoot(2, p->mapX, p->mapY, 1.8, AimAngleFromPoint(p->mapX, p->mapY));
    if (CounterB(p) == 8) p->workPhase = 0;
}

void StepAimedGun(Part* p)
{
    // A burst only starts while no burst runs. On EASY and NORMAL the guns wait until age 640, on
    // harder settings until age 960.
    if (SecondBossFighting(p->owner) && p->age >= GunsStartAge(640, 960) && IsPartFireTime(p, 90, 45, 2, 1) &&
        p->workPhase == 0) {
        p->workPhase = 1;
        Counter(p) = 0;
        CounterB(p) = 0;
    }
    if (p->workPhase > 0) FireAimedBurst(p);
    // A gun that has just fired its last shot starts closing in the same frame.
    if (p->workPhase <= 0 && p->age % 3 == 0 && p->frame > 3) --p->frame;
}

// One frame of the spread gun's burst: it opens, then fires pairs that close in on its
// direction until the spread is used up.
void FireSpreadBurst(Part* p)
{
    double& spread = p->workF[0];
    const double rate = p->workF[1];
    if (p->age % 3 == 0 && p->frame < 9) ++p->frame;
    if (p->frame != 9) return;
    ++Counter(p);
    const int32_t interval = BalancedInterval(2, 3, 1);
    if (interval <= 0 || Counter(p) % interval != 0) return;
    // Spread falls by the rate before each shot of a pair. With a rate of 12 it starts at 204, so
    // the shots go out at +192 and −180, then at +168 and −156, narrowing toward the gun's
    // direction.
    spread -= rate;
    if (spread < 0) {
        p->workPhase = 0;
        return;
    }
    SecondBossShoot(1, RotateOffsetX(p->mapX, 9, 5, p->angle), RotateOffsetY(p->mapY, 9, 5, p->angle), 1.2,
          p->drawAngle + spread);
    spread -= rate;
    SecondBossShoot(1, RotateOffsetX(p->mapX, 9, -5, p->angle), RotateOffsetY(p->mapY, 9, -5, p->angle), 1.2,
          p->drawAngle - spread);
}

void StepSpreadGun(Part* p)
{
    double& spread = p->workF[0];
    double& rate = p->workF[1];
    if (SecondBossFighting(p->owner) && p->age >= GunsStartAge(320, 480)) {
        // While the boss fights and after the start age, the gun turns toward the ship at up to
        // 6.4 per frame, even between bursts.
        p->drawAngle = TurnAngleToward(AimAngleFromPoint(p->mapX, p->mapY), p->drawAngle, 6.4);
        if (IsPartFireTime(p, 90, 45, 2, 1) && p->workPhase == 0) {
            p->workPhase = 1;
            Counter(p) = 0;
            rate = BalancedRate(2, 12.0, 1);
            // One rate is added here because the first shot subtracts it, so the opening shot is
            // at exactly 192.
            spread = 192.0 + rate;
        }
    }
    if (p->workPhase > 0) FireSpreadBurst(p);
    // A gun whose spread has just run out starts closing in the same frame.
    if (p->workPhase <= 0 && p->age % 3 == 0 && p->frame > 6) --p->frame;
}

void SetUpNormalPart(Part* p)
{
    p->state = PART_ACTIVE;
    // Frames 2 to 9 are guns and emitters with no hit circles. Frame 10 gets one circle 34 pixels
    // ahead. Every other frame gets six circles along its length, the last one smaller.
    if (p->frame >= 2 && p->frame <= 9) {
        p->radius = 32.0;
    } else if (p->frame == 10) {
        p->radius = 64.0;
        p->hitRadius[0] = 23;
        p->hitOffsetX[0] = 34;
        p->hitOffsetY[0] = 0;
    } else {
        p->radius = 160.0;
        static constexpr int16_t X[6] = {-116, -66, -18, 31, 77, 123};
        for (int i = 0; i < 6; ++i) {
            p->hitRadius[i] = i == 5 ? 24 : 30;
            p->hitOffsetX[i] = X[i];
            p->hitOffsetY[i] = 0;
        }
    }
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
}

}  // namespace

void SecondBossShoot(int32_t kind, double x, double y, double speed, double angle)
{
    if (gStageCleared == 0) SpawnBullet(kind, 1, 0, 0, 0, x, y, speed, angle, 16.0);
}

void StepSecondBossLaser(Part* p, uint8_t blend, double offsetX, int32_t beamWidth)
{
    p->angle = p->drawAngle;
    // workPhase counts down from this length, and the beam starts at 90. At a length of 130 the
    // warning lasts 40 frames; EASY lengthens only the warning, since the beam always lasts 90
    // frames.
    const int32_t length = StretchDelayForEasy(130);
    if (SecondBossFighting(p->owner) && IsPartFireTime(p, 180, 65, 2, blend) && p->workPhase == 0)
        p->workPhase = static_cast<int16_t>(length);
    if (p->workPhase > 0) {
        if (p->workPhase == length) {
            RequestSoundEffect(1, SE_CHARGE);
            StartLaser(p, 0, offsetX);
        }
        if (p->workPhase == 90) {
            CounterD(p) = 1;
            RequestSoundEffect(1, SE_BEAM);
            StartLaser(p, beamWidth, offsetX);
            p->recoil = 16.0;
        }
        --p->workPhase;
    }
    // CounterD stays 1 from the beam's start until the countdown ends.
    if (p->workPhase <= 0) CounterD(p) = 0;
}

void PartS7_SecondBossPiece(Part* p)
{
    if (p->frame > 3) {
        PartS7_RingDronePiece(p);   // cells 4-13 are the ring drones' rings and guns
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        // Frames 0 and 1 are the pillars; frames 2 and 3 are their guns. The first volley waits a
        // full base-48 interval.
        p->radius = p->frame <= 1 ? 96.0 : 32.0;
        p->hitPoints = p->maxHitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
        DockingSpeed(p) = 0.0;
        Counter(p) = 0;
        CounterB(p) = BalancedInterval(2, 48, 1);
        CounterC(p) = 0;
        return;
    }
    if (p->state == PART_DYING) {
        // Only the pillars explode; their guns vanish without one.
        if (p->parentPart == nullptr) PillarExplodes(p);
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE || p->owner == nullptr) return;
    Place(p);
    // Guns linked to a pillar fire volleys, while the pillars themselves only dock.
    if (p->parentPart != nullptr) {
        StepVolleyTiming(p);
        FireVolley(p);
    } else {
        Dock(p);
    }
}

void PartS7_SecondBossNormalPart(Part* p)
{
    if (p->state == PART_NEW) {
        SetUpNormalPart(p);
        return;
    }
    if (p->state == PART_DYING) {
        // Frames 0 and 1 end with a huge explosion and two large ones, 120 pixels to either side.
        if (p->frame <= 1) {
            SpawnLargeExplosionB(0, 1, p->mapX - 120, p->mapY);
            SpawnHugeExplosion(1, 1, p->mapX, p->mapY);
            SpawnLargeExplosionB(0, 1, p->mapX + 120, p->mapY);
        }
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE || p->owner == nullptr) return;
    Place(p);
    // Frames outside 2 to 9 are only placed each frame.
    if (p->frame == 2) StepLaserEmitter(p);
    else if (p->frame >= 3 && p->frame <= 5) StepAimedGun(p);
    else if (p->frame >= 6 && p->frame <= 9) StepSpreadGun(p);
}
