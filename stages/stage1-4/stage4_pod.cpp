// Stage 4 pod: the hidden controller, its chain of six petals, the gun core
// and the braking homing shot.
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"

namespace {

// List B index of the gun core; the petals take indexes 0 to 5 below it, so the chain holds six
// petals ahead of the core.
constexpr int POD_CORE_INDEX = 6;

// Gives the pod the same two hit circles as a petal, then hangs the chain with each link as the
// parent of the next.
void SetUpPod(Enemy* e)
{
    e->velX = e->velY = 0.0;
    e->state = ENEMY_ACTIVE;
    e->radius = 0.0;
    e->cullMargin = -1.0;
    const int16_t r[2] = {17, 18}, x[2] = {12, 34};
    for (int i = 0; i < 2; ++i) {
        e->hitRadius[i] = r[i];
        e->hitOffsetX[i] = x[i];
        e->hitOffsetY[i] = 0;
    }
    e->hitPoints = -1;
    e->collisionMode = 2;
    // Moves the pod 16 along view x; map position is recomputed from the view so both agree before
    // the chain is placed.
    e->viewX += 16.0;
    MapFromView(e);
    // A link the pool refuses removes the pod with the links it has (the attach does it);
    // nothing is hung on the missing link.
    Part* parent = nullptr;
    for (int i = 0; i <= POD_CORE_INDEX; ++i) {
        // Link 0 sits on the pod itself; every later link sits 48 ahead of the link before it.
        // Type 24 is a petal, type 25 the core at the end.
        parent = AttachPieceB(e, i, i == POD_CORE_INDEX ? 25 : 24, i == 0 ? 0.0 : 48.0, 0.0, e->angle, parent, 0);
        if (!parent) return;
    }
    // The retracted offset of the chain from the base line, whose sign depends on the facing.
    // scratch2 is the current offset and starts retracted, and scratch3 keeps the base map y the
    // offset is added to.
    e->scratch1 = e->angle == 256 ? -330.0 : 330.0;
    e->scratch2 = e->scratch1;
    e->scratch3 = e->mapY;
    // Starting at half of one wait makes the first reach come sooner than later ones.
    e->fireClock = BalancedInterval(1, 96, 0) / 2;
}

void StepPod(Enemy* e)
{
    ViewFromMap(e);
    // The pod's map y is always the base plus the current offset; the second refresh makes the
    // view follow it.
    e->mapY = e->scratch3 + e->scratch2;
    ViewFromMap(e);
    switch (e->phase) {
    case 0:
        // Phase 0 waits retracted, then picks the side the petals turn to from where the aim point
        // lies.
        if (e->fireClock >= BalancedInterval(2, 96, 1)) {
            e->phase = 1;
            e->fireClock = 0;
            e->childCount = GetAimPointMapX() >= e->mapX ? 1 : -1;
        }
        break;
    case 1:
        // Phase 1 slides the chain in at 8 a frame: from 330 it reaches 0 in 42 frames.
        e->scratch2 = Approach(e->scratch2, 8.0, 0.0);
        if (e->scratch2 == 0.0) {
            e->phase = 2;
            e->childrenEnded = 0;
            e->fireClock = 0;
        }
        break;
    case 2:
        // The one-frame flag is read and cleared by the core, which then opens and fires one
        // volley.
        if (e->fireClock == BalancedInterval(1, 16, 0)) e->childrenEnded = 1;
        if (e->fireClock >= BalancedInterval(1, 48, 0)) {
            e->phase = 3;
            e->fireClock = 0;
        }
        break;
    case 3:
        // Phase 3 slides back out to the retracted offset and starts the wait again.
        e->scratch2 = Approach(e->scratch2, 8.0, e->scratch1);
        if (e->scratch2 == e->scratch1) {
            e->phase = 0;
            e->fireClock = 0;
        }
        break;
    default:
        break;
    }
    if (e->viewX < -384.0 && DespawnIfOffView(e)) e->state = ENEMY_REMOVE;
}

// Past the placement line: above it for a pod pointing up, below it otherwise.
bool PastBaseLine(const Part* p, const Enemy* pod)
{
    // workF[0] holds the pod's base map y, copied in set-up.
    return pod->angle == 768 ? p->mapY < p->workF[0] : p->mapY > p->workF[0];
}

void SetUpChainPiece(Part* p, const Enemy* pod, bool core)
{
    p->state = PART_ACTIVE;
    p->radius = 48.0;
    p->ownDamage = 1;
    p->collisionMode = 2;
    p->workF[0] = pod->scratch3;
    if (core) {
        p->hitRadius[0] = 23;
        p->hitOffsetX[0] = 14;
        p->hitOffsetY[0] = 0;
        p->hitPoints = p->maxHitPoints = 1200;
        // A core made while the pod waits starts with collisions off, matching what its step does
        // in phase 0.
        if (pod->phase == 0) p->collisionMode = 0;
    } else {
        const int16_t r[2] = {17, 18}, x[2] = {12, 34};
        for (int i = 0; i < 2; ++i) {
            p->hitRadius[i] = r[i];
            p->hitOffsetX[i] = x[i];
            p->hitOffsetY[i] = 0;
        }
        p->hitPoints = p->maxHitPoints = -1;
    }
}

void FireVolley(const Part* p)
{
    // The muzzle is 12 ahead of the core along its drawn angle.
    const double mx = RotateOffsetX(p->mapX, 12.0, 0.0, p->drawAngle);
    const double my = RotateOffsetY(p->mapY, 12.0, 0.0, p->drawAngle);
    // Five shots spread symmetrically about the facing at steps of 64, all at speed 2.4.
    for (double d : {-128.0, 128.0, -64.0, 64.0, 0.0})
        SpawnBullet(17, 1, 0, 0, 0, mx, my, 2.4, WrapAngleInt(static_cast<int32_t>(p->drawAngle + d)), 16.0);
}

}  // namespace

void EnemyS4_Pod(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpPod(e);
        break;
    case ENEMY_ACTIVE:
        StepPod(e);
        break;
    case ENEMY_DYING:
        // A dying pod spends one frame finished and is removed on the next.
        e->state = ENEMY_FINISHED;
        break;
    case ENEMY_FINISHED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS4_PodPetal(Part* p)
{
    const Enemy* pod = p->owner;
    if (!pod) return;
    if (p->state == PART_NEW) {
        SetUpChainPiece(p, pod, false);
        return;
    }
    if (p->state == PART_DYING) {
        SpawnTinyExplosion(1, p->mapX, p->mapY);
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    if (p->listIndex == 0) {
        // Link 0 follows the pod; each later link follows the link it was hung on.
        PlacePartOnOwner(p);
    } else {
        PlacePartOnLinkedPart(p);
    }
    if (pod->phase == 1 || pod->phase == 2) {
        static constexpr int16_t TARGETS[6][4] = {
            {832, 704, 192, 320}, {-1, -1, -1, -1}, {576, 960, 448, 64},
            {640, 896, 384, 128}, {-1, -1, -1, -1}, {960, 576, 64, 448},
        };
        // Rows 1 and 4 hold -1, so those petals keep their angle while the chain is in. An index
        // past 5 also uses row 1.
        const int i = p->listIndex < 6 ? p->listIndex : 1;
        // Columns 0 and 1 are for a pod facing 768, 2 and 3 for the other facing; the odd column
        // is used when the aim point lay to the left.
        const int column = (pod->angle == 768 ? 0 : 2) + (pod->childCount >= 0 ? 0 : 1);
        const int16_t target = TARGETS[i][column];
        if (target >= 0 && PastBaseLine(p, pod)) p->drawAngle = TurnAngleToward(target, p->drawAngle, 12.0);
    } else {
        // Outside phases 1 and 2 every petal eases back to the pod's facing.
        p->drawAngle = TurnAngleToward(pod->angle, p->drawAngle, 8.0);
    }
}

void PartS4_PodCore(Part* p)
{
    Enemy* pod = p->owner;
    if (!pod) return;
    if (p->state == PART_NEW) {
        SetUpChainPiece(p, pod, true);
        return;
    }
    if (p->state == PART_DYING) {
        SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
        p->state = PART_REMOVE;
        // Losing the core ends the whole pod, which then clears its chain through its own dying
        // steps.
        if (pod->state == ENEMY_ACTIVE || pod->state == ENEMY_NEW) pod->state = ENEMY_DYING;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnLinkedPart(p);
    // The core can be hit only while the chain is reaching, open or going back.
    p->collisionMode = pod->phase == 0 ? 0 : 2;
    if (pod->phase == 0 || pod->phase == 3) {
        p->drawAngle = TurnAngleToward(pod->angle, p->drawAngle, 8.0);
        return;
    }
    // Once past the base line the core turns to face the side chosen in phase 0 (angle 0 or 512).
    if (PastBaseLine(p, pod)) p->drawAngle = TurnAngleToward(pod->childCount >= 0 ? 0.0 : 512.0, p->drawAngle, 12.0);
    if (pod->childrenEnded == 1) {
        pod->childrenEnded = 0;
        // workInts[0] counts the opening from 1 and workInts[1] counts frames at the open cell.
        p->workInts[0] = 1;
        p->workInts[1] = 0;
    }
    if (p->workInts[0] > 0) {
        ++p->workInts[0];
        // Counting starts in the frame the core has opened.
        if (p->frame < 3 && p->workInts[0] % 3 == 0) ++p->frame;
        if (p->frame == 3) {
            ++p->workInts[1];
            // It fires on its eighth open frame and starts closing after the twelfth.
            if (p->workInts[1] == 8) FireVolley(p);
            if (p->workInts[1] == 12) p->workInts[0] = p->workInts[1] = 0;
        }
    } else {
        // Idle frames are counted from the frame after a volley ends, so its last frame at
        // the open cell is not counted twice.
        ++p->workInts[1];
        // Closing steps back one cell every third count, reaching cell 0 after nine counts.
        if (p->frame > 0 && p->workInts[1] % 3 == 0) --p->frame;
    }
}

void BulletS4_Homing(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->drawAngle = 0;
        b->mode = 0;
        b->bounces = 0;
        // workF[0] is the real-valued heading, workF[1] the turn rate, workF[2] the speed change
        // per frame and workF[3] the launch speed.
        b->workF[0] = b->angle;
        b->workF[1] = 9.6;
        // One fiftieth of the launch speed: a 2.4 shot loses 0.048 a frame and stops after 50
        // frames.
        b->workF[2] = b->speed / 50.0;
        b->workF[3] = b->speed;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state == BULLET_ACTIVE) {
        b->velX = VelocityX(b->angle, b->speed);
        b->velY = VelocityY(b->angle, b->speed);
        b->viewX += b->velX;
        b->viewY += b->velY;
        BulletMapFromView(b);
        if (b->mode == 0) {
            // Mode 0 brakes along the launch angle until it stands still.
            b->speed = Approach(b->speed, b->workF[2], 0.0);
            if (b->speed <= 0.0) b->mode = 1;
        } else {
            // Homing from the frame after it stops: it stands still for that one frame.
            b->speed = Approach(b->speed, b->workF[2], b->workF[3]);
            ++b->bounces;
            // The move above used last frame's heading, so each turn shows on the next frame.
            b->angle = WrapAngleInt(static_cast<int32_t>(b->workF[0]));
            b->drawAngle = 0;
            b->workF[0] = TurnAngleToward(AimAngleFromPoint(b->mapX, b->mapY), b->workF[0],
                                          BalancedRate(1, b->workF[1], 0));
            // After 32 homing frames the turn rate decays by 0.06 a frame: from 9.6 it reaches 0
            // after 160 frames and the shot then flies straight.
            if (b->bounces > 32) b->workF[1] = Approach(b->workF[1], 0.06, 0.0);
            if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
        }
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}
