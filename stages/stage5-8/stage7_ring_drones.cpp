// The ring drones the first boss's big turrets launch: a drone coasts to a stop, moves up
// to the top drawing band, opens its spinning ring and its gun, fires five pellets (or,
// the large twin, one beam that keeps its direction) and then leaves toward where the
// ship was. Also the drones' ring and gun pieces and the beam's head.
#include <cstdint>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_bullets.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "stages/stage5-8/stage7.h"

namespace {

constexpr int16_t PIECE = 31;
constexpr int32_t PELLET = 25, LASER_HEAD = 19, LASER_SEGMENT = 18;
constexpr int16_t SE_DEATH = 20, SE_BEAM = 30;
constexpr int16_t RING = 0, GUN = 1;   // list B
constexpr int16_t BEAM_FRAMES = 70;

enum Phase : int16_t { COASTING = 0, FIRING = 1, AIMING = 2, LEAVING = 3 };

void SetUp(Enemy* e)
{
    e->radius = 24.0;
    e->maxHitPoints = e->hitPoints = 320;
    e->cullMargin = 36.0;
    e->scoreValue = 3400;
    e->hitRadius[0] = 16;
    e->hitOffsetX[0] = 5;
    e->hitOffsetY[0] = 0;
    e->sizeA = e->sizeB = e->sizeC = 16;
    e->frame = 0;
    e->state = ENEMY_ACTIVE;
    // The spawn angle argument is the launch strength.
    e->speed = e->angle * 1.45;
    e->angle = AngleBetween(e->mapX, e->mapY, GetAimPointMapX(), GetAimPointMapY());
    e->angleF = 512.0;
    e->soundSet = 2;
}

void StepActive(Enemy* e, bool large)
{
    e->angle = static_cast<int16_t>(TruncToInt32(TurnAngleToward(AimAngleFromObject(e), e->angle, 8.0)));
    e->velX = CosAtF(e->angleF) * e->speed;
    e->velY = SinAtF(e->angleF) * e->speed;
    MoveWithCollision(e->sizeA, e, 1, 0);
    switch (e->phase) {
    case COASTING:
        if (e->age >= 26) e->speed = Approach(e->speed, 0.1, 0.0);
        if (e->speed <= 0.0) {
            e->speed = 0.0;
            e->phase = FIRING;
            e->childCount = 0;
            // Drawn above the ship from now on; the copy goes on in band 4 this same frame.
            MoveEnemyToBand4(e);
        }
        break;
    case FIRING:
        if (e->frame == 0) {
            AttachPartAtAngle(e, RING, 0, PIECE, nullptr, static_cast<int16_t>(large ? 5 : 4), 0.0, 0.0);
            AttachPartAtAngle(e, GUN, e->angle, PIECE, nullptr, static_cast<int16_t>(large ? 10 : 6), 0.0, 0.0);
            e->frame = -1;
        }
        break;
    case AIMING:
        e->angleF = AimAngleFromPoint(e->mapX, e->mapY);
        e->phase = LEAVING;
        break;
    case LEAVING:
        e->speed = Approach(e->speed, 0.05, 4.8);
        break;
    default:
        break;
    }
}

void RingDrone(Enemy* e, bool large)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e, large);
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionC(0, 2, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        RequestSoundEffect(1, SE_DEATH);
        break;
    default:
        break;
    }
}

void StepRing(Part* p)
{
    PlacePartOnOwner(p);
    p->drawAngle = WrapAngle(p->drawAngle - 16.0);
    if (p->owner->phase >= FIRING) p->scalePercent = Approach(p->scalePercent, 10.0, 100.0);
}

// The gun turns toward the aim point while the drone fires, toward its path once it goes.
void TurnGun(Part* p)
{
    const Enemy* owner = p->owner;
    if (owner->phase < AIMING) p->drawAngle = TurnAngleToward(AimAngleFromObject(p), p->drawAngle, 8.0);
    else p->drawAngle = TurnAngleToward(owner->angleF, p->drawAngle, 8.0);
}

// One step of the gun's opening while its burst runs; true once it is fully open.
bool OpenGun(Part* p, int32_t lastCell)
{
    if (p->age % 3 == 0 && p->frame < lastCell) {
        ++p->frame;
        p->fireClock = 0;
        p->workInts[0] = 0;
    }
    return p->frame == lastCell;
}

void CloseGun(Part* p, int32_t firstCell)
{
    if (p->age % 3 == 0 && p->frame > firstCell) --p->frame;
}

// The open pellet gun fires on its rhythm; after the fifth pellet it stops and sends the
// drone off.
void FirePellets(Part* p)
{
    p->angle = p->drawAngle;
    int32_t& shots = p->workInts[0];
    if (p->fireClock > 16 && IsPartFireTime(p, 4, 2, 2, 0)) {
        ++shots;
        if (gStageCleared == 0) {
            const int32_t a = TruncToInt32(p->angle);
            SpawnBullet(PELLET, 1, 0, 0, 0, RotateOffsetX(p->mapX, 10, 0, a), RotateOffsetY(p->mapY, 10, 0, a), 0.9,
                        a, 16.0);
        }
        p->recoil = 4.0;
    }
    if (shots >= 5) {
        p->workPhase = 0;
        p->owner->phase = AIMING;
    }
}

void StepPelletGun(Part* p)
{
    Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    TurnGun(p);
    int16_t& burst = p->workPhase;
    if (owner->phase == FIRING) burst = 1;
    if (burst > 0 && OpenGun(p, 9)) FirePellets(p);
    // The gun starts closing in the frame of its last pellet.
    if (burst <= 0) CloseGun(p, 6);
}

void FireLaser(Part* gun)
{
    // No view test: the head puts itself on the gun on its first update.
    Bullet* b = SpawnBullet(LASER_HEAD, 0, 1, 1, 0, 40.0, 0.0, 15.0, gun->angle, -1.0);
    AttachBulletToPart(b, gun, 16, 8.0, 0.0);
}

// The open laser gun waits 16 frames, then holds one beam for its burst and sends the drone
// off when the burst runs out.
void FireBeam(Part* p)
{
    int16_t& burst = p->workPhase;
    p->angle = p->drawAngle;
    if (p->fireClock == 16) burst = BEAM_FRAMES;
    if (p->fireClock < 16 || burst <= 0) return;
    if (burst == BEAM_FRAMES) {
        RequestSoundEffect(1, SE_BEAM);
        if (gStageCleared == 0) FireLaser(p);
    }
    if (--burst == 0) p->owner->phase = AIMING;
}

void StepLaserGun(Part* p)
{
    Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    int16_t& burst = p->workPhase;
    // The gun holds still while it fires, so the beam keeps the direction it had.
    if (owner->phase >= AIMING || burst == 0) TurnGun(p);
    if (owner->phase == FIRING && burst == 0) burst = 1;
    if (burst > 0 && OpenGun(p, 13)) FireBeam(p);
    // The gun starts closing in the frame its beam's burst runs out.
    if (burst <= 0) CloseGun(p, 10);
}

}  // namespace

void EnemyS7_RingDrone(Enemy* e) { RingDrone(e, false); }
void EnemyS7_RingDroneLarge(Enemy* e) { RingDrone(e, true); }

void PartS7_RingDronePiece(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 40.0;
        p->state = PART_ACTIVE;
        if (p->frame <= 5) p->scalePercent = 0.0;
        return;
    }
    if (p->state != PART_ACTIVE) {
        if (p->state >= PART_DYING) p->state = PART_REMOVE;
        return;
    }
    if (p->owner == nullptr) return;
    if (p->frame <= 5) StepRing(p);
    else if (p->frame <= 9) StepPelletGun(p);
    else StepLaserGun(p);
}

void BulletS7_LaserHead(Bullet* b) { StepGunBeamHead(b, 1, LASER_SEGMENT, 64.0); }
