// Stage 3 ring turrets: the twin hubs A and B, their 47 ring pieces (plain
// segments, key, gates and guns) and the shots that move with the terrain.
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage34_pieces.h"

namespace {

// Builds and runs two sizes of ring turret from one code path, each size given by a RingTwin table
// of dimensions, hit points, score and shot settings, with A the larger. A hub registers as an
// obstacle, hangs 16 plain segments, a key and 15 gates that each carry a gun, then spins while
// its phase is 0. Each frame the hub walks a counter between -32 and 32, heading for 32 when the
// aim point is inside the ring; the gates animate at the counter's ends, and their guns flip to
// the inner or outer side. Breaking the key stops the spin and breaks every gate.
struct RingTwin {
    double hubRadius;
    uint16_t hubCircle;
    double moveX, moveY;
    double ringRadius;
    double gunOffset;
    double pieceRadius;
    uint16_t segmentCircle, brokenCircle;
    int32_t keyHitPoints;
    uint16_t keyCircle;
    int32_t keyScore;
    int32_t gateHitPoints;
    uint16_t gateCircle;
    double muzzle;
    double shotSpeed;
    double recoil;
    bool smallExplosion;   // SpawnSmallExplosionB(0, 1), else SpawnTinyExplosion(1)
    uint16_t shotCircle;
    double shotSize;
    int partType, shotType;
};

constexpr RingTwin RING_A = {240, 30, 208, 16, 176, 31, 32, 16, 26, 800, 16, 5600, 700, 26, 17, 2.8, 4.0, true,
                             5,   32, 27, 18};
constexpr RingTwin RING_B = {128, 15, 96, 0, 88, 15, 16, 8, 13, 400, 8, 4000, 350, 13, 10, 2.0, 2.0, false,
                             3,   8,  28, 19};

constexpr int FRAME_SEGMENT = 0, FRAME_GUN = 1, FRAME_KEY = 2, FRAME_BROKEN = 8;

void Explode(const RingTwin& t, double x, double y)
{
    if (t.smallExplosion) {
        SpawnSmallExplosionB(0, 1, x, y);
    } else {
        SpawnTinyExplosion(1, x, y);
    }
}

void SetUpHub(Enemy* e, const RingTwin& t)
{
    // childCount is the spin multiplier: the spawn's frame, or -1 when that frame is 0, so the
    // direction and rate come from the sub-type.
    e->childCount = e->frame == 0 ? -1 : e->frame;
    e->velX = e->velY = 0.0;
    // childrenEnded and childrenDestroyed hold the gate counter and its target as signed values;
    // both start at -32, the outside end.
    e->childrenEnded = e->childrenDestroyed = static_cast<uint32_t>(-32);
    e->radius = t.hubRadius;
    e->state = ENEMY_ACTIVE;
    e->cullMargin = -1.0;
    e->frame = 0;
    e->hitRadius[0] = t.hubCircle;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    RegisterObstacle(e);
    // RegisterObstacle can mark the hub for removal, and then nothing is attached.
    if (e->state == ENEMY_REMOVE) return;
    e->hitPoints = -1;
    e->collisionMode = 2;
    // The hub is shifted by moveX and moveY in view space before its map position is taken.
    e->viewX += t.moveX;
    e->viewY += t.moveY;
    MapFromView(e);
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    for (int i = 0; i < 16; ++i) {
        // Segments sit between the gate positions: 16 steps of 64 angle units, each offset by half
        // a step, at ringRadius.
        const int a = i * 64 + 32;
        bool ok = AttachPieceA(e, i, t.partType, RotateOffsetX(0.0, t.ringRadius, 0.0, a),
                               RotateOffsetY(0.0, t.ringRadius, 0.0, a), a, nullptr, FRAME_SEGMENT) != nullptr;
        // At i = 0 the key (B piece 0) takes the place of a gate at angle 0. Every other i gets a
        // gate in B slot 2i at angle i*64, with its gun in slot 2i-1 hung from the gate at
        // gunOffset: 16 segments, 1 key, 15 gates and 15 guns.
        if (ok && i == 0) {
            ok = AttachPieceB(e, 0, t.partType, t.ringRadius, 0.0, 0, nullptr, FRAME_KEY) != nullptr;
        } else if (ok) {
            const int g = i * 64;
            Part* gate = AttachPieceB(e, 2 * i, t.partType, RotateOffsetX(0.0, t.ringRadius, 0.0, g),
                                      RotateOffsetY(0.0, t.ringRadius, 0.0, g), g, nullptr, 3);
            ok = gate && AttachPieceB(e, 2 * i - 1, t.partType, t.gunOffset, 0.0, 0, gate, FRAME_GUN);
        }
        // A piece the pool refuses removes the hub (the attach does it, and the hub's
        // obstacle entry goes with the record); no gun is hung on a gate that is missing.
        if (!ok) return;
    }
    e->angle = 0;
    // On normal and lower difficulty the ring starts turned by 768 when childCount is 0 or less,
    // and by 256 otherwise.
    if (gDifficulty <= DIFF_NORMAL) e->angle = e->childCount <= 0 ? 768 : 256;
    e->basicShotImmune = 1;
    // scratch1 keeps the fractional spin angle; angle gets it cut to int16 each frame.
    e->scratch1 = e->angle;
}

void StepHub(Enemy* e, const RingTwin& t)
{
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    if (e->phase == 0) {
        // Only phase 0 spins, and breaking the key sets phase 1, which freezes the ring. The rate
        // is BalancedRate(1, 1.2, 0) times childCount, so spawn frame 2 spins twice as fast as
        // frame 1, and -1 spins the other way.
        e->scratch1 = WrapAngle(e->scratch1 + BalancedRate(1, 1.2, 0) * e->childCount);
        e->angle = static_cast<int16_t>(e->scratch1);
    }
    ViewFromMap(e);
    int32_t c = static_cast<int32_t>(e->childrenEnded);
    int32_t target = static_cast<int32_t>(e->childrenDestroyed);
    // A new target is chosen only while the counter sits at an end: 32 if the aim point is within
    // ringRadius of the hub, and -32 otherwise. The counter then moves 1 a frame, so a crossing
    // takes 64 frames.
    if (c == 32 || c == -32) {
        const double dx = GetAimPointMapX() - e->mapX, dy = GetAimPointMapY() - e->mapY;
        target = std::sqrt(dx * dx + dy * dy) <= t.ringRadius ? 32 : -32;
    }
    c += c < target ? 1 : c > target ? -1 : 0;
    e->childrenEnded = static_cast<uint32_t>(c);
    e->childrenDestroyed = static_cast<uint32_t>(target);
    // A hub outside the view is destroyed and removed on the next frame, after which its pieces
    // see it as inactive.
    if (IsOutsideView(e->mapX, e->mapY, e->radius, e->radius)) e->state = ENEMY_DESTROYED;
}

void HubTurret(Enemy* e, const RingTwin& t)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpHub(e, t);
        break;
    case ENEMY_ACTIVE:
        StepHub(e, t);
        break;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void BreakPiece(Part* p, const RingTwin& t)
{
    // A broken key or gate stays on the ring as an unhittable frame 8 with the larger
    // brokenCircle, instead of being removed.
    p->state = PART_ACTIVE;
    p->frame = FRAME_BROKEN;
    p->hitRadius[0] = t.brokenCircle;
    p->hitPoints = p->maxHitPoints = -1;
}

void StepGate(Part* p, Enemy* hub)
{
    PlacePartOnOwner(p);
    // The sum reaches 2015, past the end of the angle tables: wrapped.
    p->drawAngle = WrapAngle(static_cast<double>(hub->angle) + p->jointAngle);
    const int32_t c = static_cast<int32_t>(hub->childrenEnded);
    const int32_t target = static_cast<int32_t>(hub->childrenDestroyed);
    // At -32 the gate steps down toward frame 3, and at 32 up toward frame 7, once every fifth
    // call. Between the ends, a gate at 3 or 7 holds; any other frame steps down while the counter
    // rises and up while it falls.
    if (c == -32) {
        if (++p->workInts[0] % 5 == 0 && p->frame > 3) --p->frame;
    } else if (c == 32) {
        if (++p->workInts[0] % 5 == 0 && p->frame < 7) ++p->frame;
    } else if (p->frame == 3 || p->frame == 7) {
        p->workInts[0] = 0;
    } else if (++p->workInts[0] % 5 == 0) {
        p->frame += c < target ? -1 : 1;
    }
    // With the key broken every gate dies, and RingPiece turns each one into a broken piece while
    // the hub is still active.
    if (hub->phase == 1) p->state = PART_DYING;
}

void StepGun(Part* p, Enemy* hub, const RingTwin& t)
{
    const Part* gate = p->parentPart;
    const int gateFrame = gate ? gate->frame : FRAME_BROKEN;
    // Gate frame 3 puts the gun on the gate's outer side. Frame 7 mirrors it to the inner side,
    // turned a half turn. Any other gate frame, including a broken gate's 8 or a missing gate,
    // hides the gun with frame -1, which also stops it firing.
    if (gateFrame == 3) {
        p->offsetX = std::fabs(p->offsetX);
        p->frame = FRAME_GUN;
        p->drawAngle = p->jointAngle + gate->drawAngle;
    } else if (gateFrame == 7) {
        p->offsetX = -std::fabs(p->offsetX);
        p->frame = FRAME_GUN;
        p->drawAngle = p->jointAngle + gate->drawAngle + 512.0;
    } else {
        p->frame = -1;
    }
    PlacePartOnLinkedPart(p);
    const double mx = RotateOffsetX(p->mapX, t.muzzle, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, t.muzzle, 0.0, p->angle);
    p->drawAngle = p->angle = WrapAngle(p->drawAngle);
    if (p->frame == FRAME_GUN && IsPartFireTime(p, 4, 1, 2, 0)) {
        if (!gStageCleared)
            SpawnBullet(t.shotType, 1, 0, 0, 0, mx, my, t.shotSpeed, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
        p->recoil = t.recoil;
    }
    (void)hub;
}

void RingPiece(Part* p, const RingTwin& t)
{
    Enemy* hub = p->owner;
    if (!hub) return;
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = t.pieceRadius;
        p->jointAngle = static_cast<int16_t>(p->angle);
        p->drawAngle = 0.0;
        // Every piece uses collision mode 2 with its own damage, except guns, which fall to the
        // last branch and take no hits.
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        if (p->frame == FRAME_SEGMENT || p->frame == FRAME_BROKEN) {
            p->hitRadius[0] = t.segmentCircle;
            p->hitPoints = p->maxHitPoints = -1;
        } else if (p->frame == FRAME_KEY) {
            p->hitRadius[0] = t.keyCircle;
            p->hitPoints = p->maxHitPoints = t.keyHitPoints;
            p->scoreValue = t.keyScore;
        } else if (p->frame >= 3 && p->frame <= 7) {
            p->hitRadius[0] = t.gateCircle;
            p->hitPoints = p->maxHitPoints = t.gateHitPoints;
            // Gates start at frame 5; with the counter at -32 from the hub's set-up, they then
            // step down to 3.
            p->frame = 5;
        } else {
            p->collisionMode = 0;
        }
        return;
    }
    // Anything that is not a segment, broken piece, key or gate is a gun, including a gun hidden
    // with frame -1.
    const bool gun = p->frame != FRAME_SEGMENT && p->frame != FRAME_BROKEN && p->frame != FRAME_KEY &&
                     !(p->frame >= 3 && p->frame <= 7);
    if (p->state == PART_DYING) {
        // Pieces that die because their hub left the view go quietly; only a
        // key or gate broken in play explodes.
        if (gun || p->frame == FRAME_SEGMENT || p->frame == FRAME_BROKEN || hub->state != ENEMY_ACTIVE) {
            p->state = PART_REMOVE;
            return;
        }
        Explode(t, p->mapX, p->mapY);
        const bool key = p->frame == FRAME_KEY;
        BreakPiece(p, t);
        // Breaking the key sets phase 1, which stops the spin and makes every gate die on its next
        // step.
        if (key) hub->phase = 1;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    if (gun) {
        StepGun(p, hub, t);
    } else if (p->frame >= 3 && p->frame <= 7) {
        StepGate(p, hub);
    } else {
        PlacePartOnOwner(p);
        // The sum reaches 2015, past the end of the angle tables: wrapped.
        p->drawAngle = WrapAngle(static_cast<double>(hub->angle) + p->jointAngle);
    }
}

void RingShot(Bullet* b, const RingTwin& t)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = t.shotCircle;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = t.shotSize;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state == BULLET_ACTIVE) {
        // The scroll vector, from the tables indexed modulo 1024, is taken off the view position
        // each frame, so the shot keeps its course relative to the terrain.
        b->viewX += b->velX - gCosTable[gScrollDir % 1024] * gScrollSpeed;
        b->viewY += b->velY - gSinTable[gScrollDir % 1024] * gScrollSpeed;
        BulletMapFromView(b);
        // The animation loops through frames 4 to 7, one step every third frame.
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

}  // namespace

void EnemyS3_RingTurretA(Enemy* e) { HubTurret(e, RING_A); }
void EnemyS3_RingTurretB(Enemy* e) { HubTurret(e, RING_B); }
void PartS3_RingPieceA(Part* p) { RingPiece(p, RING_A); }
void PartS3_RingPieceB(Part* p) { RingPiece(p, RING_B); }
void BulletS3_RingShotA(Bullet* b) { RingShot(b, RING_A); }
void BulletS3_RingShotB(Bullet* b) { RingShot(b, RING_B); }
