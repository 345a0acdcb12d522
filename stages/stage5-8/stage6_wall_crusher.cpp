// Stage 6 wall crusher: a spinning machine that drives in, bounces off walls and smashes
// every regenerating brick it passes; the large form carries a beam turret, the small one a
// centre and a half ring of thirteen guns. It breaks up when destroyed or stuck.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/tile_collision.h"
#include "playfield/view_coordinates.h"
#include "core/trig_tables.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_walls.h"

namespace {

// A form's constants: the ClampToView margin, body and cull radii, move radius, start and top
// speed, and start spin rate.
struct Form {
    int16_t margin;
    double radius, cullMargin;
    int16_t moveRadius;
    double startSpeed, topSpeed;
    int32_t startSpin;
};

// Frame 1 marks the large form; SetUp sets a small crusher's frame to 0.
bool Large(const Enemy* e) { return e->frame == 1; }

Form FormOf(const Enemy* e)
{
    if (Large(e)) return {48, 48.0, 72.0, 24, 0.9, 2.4, 15};
    return {32, 32.0, 48.0, 16, 1.4, 3.2, 12};
}

// Quarter turns are 256 steps. Headings in the first or third quarter give +1, the others -1: for
// example, 300 gives -1 and 600 gives +1.
int32_t SpinSign(double heading) { return (heading >= 0.0 && heading < 256.0) || (heading >= 512.0 && heading < 768.0) ? 1 : -1; }

// For example, difficulty 2 gives a large crusher a spin target of 11; the small form always aims
// at 12.
int32_t SpinTarget(const Enemy* e) { return Large(e) ? 2 * static_cast<int32_t>(gDifficulty) + 7 : 12; }

// Working values: spin target in childCount, spin rate in auxA[0], stuck count in auxA[1]
// (childrenEnded and childrenDestroyed are unsigned). The large form keeps cell 1.

void SetUp(Enemy* e)
{
    const Form f = FormOf(e);
    // A false ClampToView ends set-up before any field is written.
    if (!ClampToView(e, f.margin, f.margin, 0.0)) return;
    e->radius = f.radius;
    e->cullMargin = f.cullMargin;
    e->hitPoints = e->maxHitPoints = -1;
    const bool large = Large(e);
    static constexpr uint16_t RL[3] = {25, 16, 16}, RS[3] = {17, 11, 11};
    static constexpr int16_t XL[3] = {-15, 3, 3}, YL[3] = {0, -12, 12}, XS[3] = {-10, 2, 2}, YS[3] = {0, -8, 8};
    for (int i = 0; i < 3; ++i) {
        e->hitRadius[i] = large ? RL[i] : RS[i];
        e->hitOffsetX[i] = large ? XL[i] : XS[i];
        e->hitOffsetY[i] = large ? YL[i] : YS[i];
    }
    // A piece the pool refuses makes the crusher ENEMY_REMOVE, but the set-up goes on and
    // makes it active again: it drives on with the pieces it got.
    if (large) {
        // Cell 2 is set up by PartS6_BeamTurret as the 240-point beam turret.
        AttachPieceA(e, 0, 27, 0.0, 0.0, 0, nullptr, 2);
    } else {
        // The small form hangs the 60-point centre in cell 0 and a gun in cell 1, 25 units out
        // facing 512.
        AttachPieceA(e, 0, 27, 0.0, 0.0, 0, nullptr, 0);
        AttachPieceA(e, 1, 27, -25.0, 0.0, 512, nullptr, 1);
        for (int k = 1; k <= 6; ++k) {
            for (int side : {-1, 1}) {
                // Gun pairs fan out in steps of 52 on each side of 512, 25 units out, with offsets
                // truncated to whole units. k = 1 gives 460 and 564 in pieces 2 and 3; k = 6 gives
                // 200 and 824 in pieces 12 and 13.
                const int a = WrapAngleInt(512 + side * 52 * k);
                const double dx = static_cast<int32_t>(25.0 * gCosTable[a]);
                const double dy = static_cast<int32_t>(25.0 * gSinTable[a]);
                AttachPieceA(e, 2 * k + (side > 0 ? 1 : 0), 27, dx, dy, a, nullptr, 1);
            }
        }
    }
    e->speed = f.startSpeed;
    e->state = ENEMY_ACTIVE;
    if (!large) e->frame = 0;
    // The spin rate starts at its full target instead of building up from 0.
    e->childCount = SpinSign(e->angleF) * f.startSpin;
    e->auxA[0] = e->childCount;
    e->auxA[1] = 0;
}

void StepActive(Enemy* e)
{
    const bool large = Large(e);
    const double vx = e->viewX, vy = e->viewY;
    // Approach adds 0.1 a frame up to the top speed: a small crusher goes from 1.4 to 3.2 in 18
    // frames.
    e->speed = Approach(e->speed, 0.1, large ? 2.4 : 3.2);
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    const int16_t wall = MoveAndBreakRegenWalls(e, large ? 24 : 16);
    // A wall reflects the heading and stops both motion and spin. After each bounce the crusher
    // speeds up from 0 again, and the spin rate rebuilds by 1 every third frame, taking 36 frames
    // to reach 12.
    if (wall >= 0) {
        e->angleF = ReflectAngle(static_cast<int16_t>(e->angleF), wall);
        e->auxA[0] = 0;
        e->speed = 0.0;
    }
    e->angle = WrapAngleInt(e->angle + e->auxA[0]);
    // The target is recomputed from the heading every frame, so a bounce into the other pair of
    // quarters reverses the spin gradually, through 0.
    e->childCount = SpinSign(e->angleF) * SpinTarget(e);
    if (e->age % 3 == 0) e->auxA[0] += e->auxA[0] < e->childCount ? 1 : e->auxA[0] > e->childCount ? -1 : 0;
    // Compares the view position with the one at the start of the frame. The stuck count is never
    // reset, so unmoved frames add up over the crusher's life, and the fourth sends it to
    // ENEMY_DYING.
    if (e->viewX == vx && e->viewY == vy && ++e->auxA[1] > 3) e->state = ENEMY_DYING;
}

// Made aside, with no view test: the glow and the beam put themselves on the turret on
// their first update.
void FireTied(Part* p, int32_t kind, double speed)
{
    if (gStageCleared == 1) return;
    Bullet* b = SpawnBullet(kind, 0, 1, 0, 0, 40.0, 0.0, speed, WrapAngleInt(static_cast<int32_t>(p->angle)), -1.0);
    if (b) AttachBulletToPart(b, p, 16, 32.0, 0.0);
}

// workPhase runs one sequence. It is armed to 55 on the frame whose age equals BalancedInterval(1,
// 12, 0), fires the glow at 55 and the beam at 35, then holds at 33, with workInts[3] at 1, until
// the turret's view x leaves -384 to 384. workInts[0] then stays set, so the count runs down to 0,
// where workInts[3] is cleared.
void StepTurret(Part* p)
{
    const Enemy* body = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = p->angle = body->angle;
    if (p->age == BalancedInterval(1, 12, 0) && p->workPhase == 0) p->workPhase = 55;
    if (p->workPhase < 1) {
        p->workInts[3] = 0;
        return;
    }
    if (p->workPhase == 55) {
        RequestSoundEffect(1, 27);
        FireTied(p, 4, 40.0);
    } else if (p->workPhase == 35) {
        p->workInts[3] = 1;
        RequestSoundEffect(1, 30);
        FireTied(p, 9, 15.0);
        p->recoil = 16.0;
    }
    if ((p->viewX < -384.0 || p->viewX > 384.0) && p->workPhase < 35) p->workInts[0] = 1;
    if (p->workPhase > 33 || p->workInts[0] == 1) --p->workPhase;
}

void StepGun(Part* p)
{
    const Enemy* body = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = p->angle = WrapAngleInt(body->angle + p->jointAngle);
    // When no shot is fired, the recoil set to 16 by the last shot falls back by 1 a frame to 0.
    if (IsPartFireTime(p, 36, 18, 0, 0)) {
        p->recoil = 16.0;
        SpawnStdEnemyBullet(16, p->mapX, p->mapY, WrapAngleInt(static_cast<int32_t>(p->drawAngle)), 2.0);
    } else {
        p->recoil = Approach(p->recoil, 1.0, 0.0);
    }
}

}  // namespace

// The pre-move position is read back from the view position, and a wall collision restores it.
// Bricks are tested after the move but before the wall check, so a step that a wall undoes still
// breaks the bricks at the position it tried.
int16_t MoveAndBreakRegenWalls(Enemy* e, int16_t radius)
{
    const double ox = ViewToMapX(e->viewX), oy = ViewToMapY(e->viewY);
    e->mapX += e->velX;
    e->mapY += e->velY;
    ViewFromMap(e);
    // A negative radius only moves the enemy: no brick is broken, no wall is tested, and -1 comes
    // back.
    if (radius < 0) return -1;
    for (int i = 0; i < gObstacleCount && i < OBSTACLE_TABLE_SIZE; ++i) {
        Enemy* o = ObstacleEnemyAt(i);
        if (!o || o->isObstacle != 1) continue;
        for (int k = 0; k < PartListLength(o->partCountB); ++k) {
            Part* brick = PartOfEntry(o->partsB[k]);
            // Broken (FINISHED) bricks are set DYING too, which restarts their regrowth wait, so
            // bricks stay down while the crusher is over them.
            if (!brick || brick->typeId != 26 || brick->state == PART_REMOVE) continue;
            const double dx = e->viewX - brick->viewX, dy = e->viewY - brick->viewY;
            // Distances are in view units. For example, a brick of hit radius 16 and a small
            // crusher's 16 give a reach of 48.
            const double reach = 2.0 * brick->hitRadius[0] + radius;
            if (dx * dx + dy * dy < reach * reach) brick->state = PART_DYING;
        }
    }
    const int16_t surface = CollideCircleWithMap(radius, e->mapX, e->mapY, ox, oy);
    if (surface >= 0) {
        e->mapX = ox;
        e->mapY = oy;
        ViewFromMap(e);
    }
    return surface;
}

void EnemyS6_WallCrusher(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        // Both forms explode and are removed in the same frame; other states are ignored here.
        if (Large(e)) SpawnSmallExplosionB(1, 1, e->mapX, e->mapY);
        else SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

// One behaviour for three pieces, told apart by cell: 1 is a gun, 2 is the large form's turret,
// and any other cell is the small form's centre.
void PartS6_BeamTurret(Part* p)
{
    Enemy* body = p->owner;
    if (!body) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW: {
        p->collisionMode = 2;
        p->ownDamage = 1;
        // The angle the piece was hung at becomes its fixed offset from the body's spin, which
        // StepGun adds back each frame.
        p->jointAngle = static_cast<int16_t>(p->angle);
        p->state = PART_ACTIVE;
        struct Circles { uint16_t r[3]; int16_t x[3], y[3]; };
        static constexpr Circles TURRET{{17, 12, 12}, {17, 12, 12}, {0, -17, 17}};
        static constexpr Circles CENTRE{{11, 8, 8}, {11, 8, 8}, {0, -11, 11}};
        if (p->frame == 1) {
            p->radius = 16.0;
            p->hitPoints = p->maxHitPoints = -1;
            p->hitRadius[0] = 6;
            p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
            break;
        }
        const Circles& c = p->frame == 2 ? TURRET : CENTRE;
        p->radius = 48.0;
        p->hitPoints = p->maxHitPoints = p->frame == 2 ? 240 : 60;
        for (int i = 0; i < 3; ++i) {
            p->hitRadius[i] = c.r[i];
            p->hitOffsetX[i] = c.x[i];
            p->hitOffsetY[i] = c.y[i];
        }
        break;
    }
    case PART_ACTIVE:
        if (p->frame == 2) {
            StepTurret(p);
        } else if (p->frame == 1) {
            StepGun(p);
        } else {
            PlacePartOnOwner(p);
            p->drawAngle = body->angle;
        }
        break;
    case PART_DYING:
        // A gun's death removes only the gun; the body drives on.
        if (p->frame == 1) {
            p->state = PART_REMOVE;
            break;
        }
        // Only a crusher still driving is sent to its death: one already exploding would
        // explode a second time.
        if (body->state == ENEMY_ACTIVE) body->state = ENEMY_DYING;
        p->state = PART_FINISHED;
        break;
    // One frame in PART_FINISHED, then removal.
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}
