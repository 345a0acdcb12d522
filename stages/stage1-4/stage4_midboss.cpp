// Stage 4 mid-boss: the invisible controller that carries the arms, the body
// and the two weak points, its sweeps, gauge, time-out and falling death.
#include <cmath>
#include <cstdlib>

#include "core/achievements.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/scroll_state.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage1-4/stage4_parts.h"

namespace {

// An invisible controller enemy drives the stage 4 mid-boss. Set-up attaches arm chains through
// AttachPieceA and body pieces through AttachPieceB; those parts then follow it and read its
// phase, heading and bob offset. It runs in until its view y passes 692, then sweeps back and
// forth between view y -352 and 352, feeding the weak points' summed hit points to the boss gauge.
// When both weak points are dying or gone, the wreck falls under half gravity, bursting as it
// goes, until it passes view y 320; it then pays the score and releases scroll loop 0. Phase 100
// leaves off view instead.
constexpr int32_t MIDBOSS_SCORE = 50000;

// One arm chain: the part type, the first segment's offset from the controller, the chain's angle,
// and the image cell of each of its three segments.
struct ArmChain {
    int type;
    double dx, dy;
    int angle;
    int cells[3];
};

// Easy builds four chains; other difficulties build six, adding a type 27 chain on each side.
constexpr ArmChain EASY_ARMS[4] = {
    {26, -192, 16, 256, {1, 3, 5}}, {26, -192, -48, 768, {0, 2, 4}},
    {26, 192, 16, 256, {6, 8, 10}}, {26, 192, -48, 768, {7, 9, 11}},
};
constexpr ArmChain ARMS[6] = {
    {26, -192, 16, 256, {1, 3, 5}},  {27, -192, -16, 512, {0, 2, 4}}, {26, -192, -48, 768, {0, 2, 4}},
    {26, 192, 16, 256, {6, 8, 10}},  {27, 192, -16, 0, {1, 3, 5}},    {26, 192, -48, 768, {7, 9, 11}},
};

struct BodyPiece {
    int index, type, parent;   // parent: list B index, -1 the owner
    double dx, dy;
    int angle, cell;
};

// Each entry's parent comes earlier in the table, so PieceB finds it already attached. For type 28
// pieces the cell picks the role in PartS4_MidBossBody: 0 hull, 1 head, 2 and 3 jaws, 4 pods, 8
// turrets, 12 mouth.
constexpr BodyPiece BODY[15] = {
    {5, 28, -1, 0, 0, 512, 0},     {3, 29, 5, -128, -85, 608, 0}, {4, 29, 5, 128, -85, 928, 0},
    {2, 28, 5, 0, -144, 0, 1},     {0, 28, 2, -48, -33, 0, 2},    {1, 28, 2, 48, -33, 0, 3},
    {6, 28, 5, -96, 216, 0, 4},    {7, 28, 5, 96, 216, 0, 4},     {8, 28, 5, -74, -104, 576, 8},
    {9, 28, 5, 74, -104, 960, 8},  {10, 28, 5, -112, -56, 512, 8}, {11, 28, 5, 112, -56, 0, 8},
    {12, 28, 5, -98, 3, 448, 8},   {13, 28, 5, 98, 3, 64, 8},     {14, 28, 5, 0, -32, 768, 12},
};

bool SetUpMidBoss(Enemy* e)
{
    const bool easy = gDifficulty == DIFF_EASY;
    const int chains = easy ? 4 : 6;
    // A set-up that fails part-way would leave scroll loop 0 unreleased for ever;
    // it waits in ENEMY_NEW until the pool holds every piece.
    if (CountFreeParts() < chains * 3 + 15) return false;
    e->hitPoints = -1;
    e->radius = 0.0;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    const int16_t r[3] = {12, 12, 35}, x[3] = {18, 18, 7}, y[3] = {-36, 36, 0};
    for (int i = 0; i < 3; ++i) {
        e->hitRadius[i] = r[i];
        e->hitOffsetX[i] = x[i];
        e->hitOffsetY[i] = y[i];
    }
    e->speed = 4.4;
    e->angleF = 256.0;
    e->angle = 0;
    e->frame = -1;
    // The start is 16 right of the spawn x at view y -692, and the map position is then derived
    // from the view.
    e->viewX += 16.0;
    e->viewY = -692.0;
    MapFromView(e);
    for (int c = 0; c < chains; ++c) {
        const ArmChain& a = easy ? EASY_ARMS[c] : ARMS[c];
        Part* parent = nullptr;
        for (int s = 0; s < 3; ++s) {
            // Only the first segment uses the table offset; each later one hangs 136 along from
            // the segment just attached. A null result removes the controller.
            parent = AttachPieceA(e, c * 3 + s, a.type, s == 0 ? a.dx : 136.0, s == 0 ? a.dy : 0.0, a.angle, parent,
                                  a.cells[s]);
            if (!parent) {
                e->state = ENEMY_REMOVE;
                return false;
            }
        }
    }
    for (const BodyPiece& b : BODY) {
        Part* parent = b.parent >= 0 ? PieceB(e, b.parent) : nullptr;
        if ((b.parent >= 0 && !parent) || !AttachPieceB(e, b.index, b.type, b.dx, b.dy, b.angle, parent, b.cell)) {
            e->state = ENEMY_REMOVE;
            return false;
        }
    }
    // scratch1 records the starting map x, phase -2 is the entry run, and timeLimit starts at
    // 3600.
    e->scratch1 = e->mapX;
    e->scratch2 = 0.0;
    e->phase = -2;
    e->timeLimit = 3600;
    return true;
}

void StepMidBoss(Enemy* e)
{
    const Part* left = PieceB(e, S4MB_LEFT_WEAK);
    const Part* right = PieceB(e, S4MB_RIGHT_WEAK);
    // A missing weak point counts as 0 toward both the gauge's current and full values.
    const int32_t hp = (left ? left->hitPoints : 0) + (right ? right->hitPoints : 0);
    const int32_t full = (left ? left->maxHitPoints : 0) + (right ? right->maxHitPoints : 0);
    // When both weak points are dying, destroyed or gone, the controller dies; the next call, in
    // ENEMY_DYING, starts the wreck.
    if ((!left || left->state >= PART_DYING) && (!right || right->state >= PART_DYING)) {
        e->state = ENEMY_DYING;
        return;
    }
    const Part* firstArm = PieceA(e, 0);
    const int16_t g = firstArm ? firstArm->jointAngle : 0;
    // The bob offset is the size of RotateOffsetX's result for a 16-unit offset at the first arm's
    // joint angle. The weak points draw at 4/3 of it and the head at 3/2.
    e->drawOffsetY = static_cast<int16_t>(std::fabs(RotateOffsetX(0.0, 16.0, 0.0, WrapAngleInt(g))));
    StepLeaningTrack(e, TimeOut::FrameOfZero);
    switch (e->phase) {
    // Phase -2 is the entry, and -1 to 2 form the sweep loop. The controller moves at heading 768
    // until view y is under -352, then brakes by 0.1 per frame to a stop (16 frames from 1.6). It
    // then moves at heading 256 until view y is over 352, brakes again, and repeats.
    case -2:
        if (e->viewY > 692.0) {
            e->speed = 1.6;
            e->angleF = 768.0;
            e->phase = -1;
        }
        break;
    case -1:
        e->speed = Approach(e->speed, 0.1, 1.6);
        e->angleF = 768.0;
        if (e->viewY < -352.0) e->phase = 0;
        break;
    case 0:
        e->speed = Approach(e->speed, 0.1, 0.0);
        if (e->speed == 0.0) e->phase = 1;
        break;
    case 1:
        e->speed = Approach(e->speed, 0.1, 1.6);
        e->angleF = 256.0;
        if (e->viewY > 352.0) e->phase = 2;
        break;
    case 2:
        e->speed = Approach(e->speed, 0.1, 0.0);
        if (e->speed == 0.0) e->phase = -1;
        break;
    case 100:
        // Phase 100 speeds up toward 3.2 and, once off view, releases scroll loop 0 without any
        // score.
        e->speed = Approach(e->speed, 0.8, 3.2);
        if (DespawnIfOffView(e)) {
            gLoopDone[0] = 1;
            return;
        }
        break;
    default:
        break;
    }
    // The gauge is fed only while the controller is still active.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(hp, full, 1);
}

void StepWreck(Enemy* e)
{
    // Every 16 frames an explosion bursts at a random angle, 0 to 169 units from the wreck.
    if (e->age % 16 == 0) {
        const int a = rand_game() % 1024;
        const int r = rand_game() % 170;
        SpawnLargeExplosionB(1, 1, RotateOffsetX(e->mapX, r, 0.0, a), RotateOffsetY(e->mapY, r, 0.0, a));
    }
    // The fall adds half the global gravity to velY each frame, starting from the 0 it was set to
    // on death.
    e->velY += gGravity * 0.5;
    e->mapY += e->velY;
    ViewFromMap(e);
    // A level test: the wreck may already be below 320 when it starts to fall,
    // where a crossing test would never burst, score or release the loop.
    if (e->viewY > 320.0) {
        gLoopDone[0] = 1;
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY - 96.0);
        SpawnEffect(4, 0, 0, 1, e->mapX, e->mapY - 96.0, 1.0, 1.0);
        RequestSoundEffect(1, 21);
        ShakeScreenFor(60);
        AddScore(MIDBOSS_SCORE);
        e->state = ENEMY_REMOVE;
        UnlockUnlessReplay(KILLBOSS_4_1);
    }
}

// A weak point takes its place from its link and draws at its joint angle plus the hull's draw
// angle, or at the joint angle alone when there is no hull.
void PlaceWeakPoint(Part* p, const Part* hull, int16_t drawOffset)
{
    PlacePartOnLinkedPart(p);
    p->drawOffsetY = drawOffset;
    p->drawAngle = WrapAngle(p->jointAngle + (hull ? hull->drawAngle : 0.0));
}

}  // namespace

void EnemyS4_MidBoss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpMidBoss(e);
        break;
    case ENEMY_ACTIVE:
        StepMidBoss(e);
        break;
    case ENEMY_DYING:
        // The controller stops, bursts once and becomes the falling wreck, with age reset to 1 for
        // the wreck's explosion timing.
        e->velY = 0.0;
        e->state = ENEMY_DESTROYED;
        SpawnLargeExplosionB(1, 1, e->mapX, e->mapY);
        e->age = 1;
        break;
    case ENEMY_DESTROYED:
        StepWreck(e);
        break;
    default:
        break;
    }
}

void PartS4_MidBossWeakPoint(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    const Part* hull = PieceB(owner, S4MB_HULL);
    switch (p->state) {
    case PART_NEW: {
        p->state = PART_ACTIVE;
        // The maximum is 2200, but hit points stay -1 until the weak point has opened to cell 3.
        p->maxHitPoints = 2200;
        p->hitPoints = -1;
        p->jointAngle = static_cast<int16_t>(p->angle);
        const int16_t r[3] = {33, 16, 16}, x[3] = {28, 37, 37}, y[3] = {0, -24, 24};
        for (int i = 0; i < 3; ++i) {
            p->hitRadius[i] = r[i];
            p->hitOffsetX[i] = x[i];
            p->hitOffsetY[i] = y[i];
        }
        p->radius = 80.0;
        p->collisionMode = 2;
        p->ownDamage = 1;
        break;
    }
    case PART_ACTIVE:
        // While active it bobs at 4/3 of the controller's offset; once dead it follows the hull's
        // offset instead.
        PlaceWeakPoint(p, hull, static_cast<int16_t>(4 * owner->drawOffsetY / 3));
        // From phase 100 it closes one cell every 5 frames with hit points -1. From phase -1
        // onward, below view y 152, it opens one cell every 5 frames and receives its full 2200 on
        // reaching cell 3. In entry phase -2 it stays as it is.
        if (owner->phase >= 100) {
            if (p->frame > 0) {
                p->hitPoints = -1;
                if (p->age % 5 == 0) --p->frame;
            }
        } else if (owner->phase >= -1) {
            if (p->frame < 3 && p->viewY < 152.0 && p->age % 5 == 0 && ++p->frame == 3)
                p->hitPoints = p->maxHitPoints;
        }
        break;
    case PART_DYING:
        PlaceWeakPoint(p, hull, hull ? hull->drawOffsetY : 0);
        SpawnLargeExplosionB(1, 1, p->mapX, p->mapY);
        p->state = PART_DESTROYED;
        break;
    case PART_DESTROYED:
        PlaceWeakPoint(p, hull, hull ? hull->drawOffsetY : 0);
        // A destroyed weak point keeps following the hull and is held at cell 4.
        p->frame = 4;
        break;
    default:
        break;
    }
}
