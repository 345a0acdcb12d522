// The first boss of the stage 7 chain: an invisible record that holds 27 pieces, sits at
// the end of the scroll through an opening timeline (drones, the drill car, the arms
// unfolding), then a main phase in which its core can be destroyed; and its body pieces:
// the core, the two wing halves and the armour plate the drill car breaks.
#include <cmath>
#include <initializer_list>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/approach.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/score.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/allocated_enemy.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_first_boss.h"

namespace {

constexpr int16_t BODY = 24, ARM = 25, TURRET = 28, SHIELD = 34;
constexpr int CORE_CELL = 0, UPPER_WING_CELL = 1, LOWER_WING_CELL = 2, PLATE_CELL = 3;
constexpr int32_t CORE_HIT_POINTS = 7200;
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t DRONE_AGE_LIMIT = 2000;
constexpr int32_t DRILL_CAR_CODE = 35;
constexpr int32_t DRILL_CAR_TYPE = 27;
constexpr int32_t PLATE_DRILLED = 128;
constexpr double SCROLL_STOP_VIEW_X = 313.0;
constexpr int32_t KILL_SCORE = 50000;

// An arm of eight pieces: five segments, the gun end and its two claw halves. A piece
// that cannot be had leaves the rest of the arm off, so nothing hangs on a missing piece.
void SpawnArm(Enemy* e, int first, double dy)
{
    Part* previous = AttachPieceA(e, first, ARM, 48.0, dy, 512, nullptr, 0);
    for (int i = 1; i <= 4 && previous != nullptr; ++i)
        previous = AttachPieceA(e, first + i, ARM, 48.0, 0.0, 512, previous, 0);
    if (previous == nullptr) return;
    Part* gun = AttachPieceA(e, first + 5, ARM, 48.0, 0.0, 512, previous, 1);
    if (gun == nullptr) return;
    if (AttachPieceA(e, first + 6, ARM, 0.0, 0.0, 0, gun, 2) == nullptr) return;
    AttachPieceA(e, first + 7, ARM, 0.0, 0.0, 0, gun, 3);
}

void SpawnPieces(Enemy* e)
{
    SpawnArm(e, S7B1_UPPER_ARM, -176.0);
    SpawnArm(e, S7B1_LOWER_ARM, 176.0);
    AttachPieceB(e, S7B1_CORE, BODY, 2.0, 0.0, 0, nullptr, CORE_CELL);
    AttachPieceB(e, S7B1_PLATE, BODY, -31.0, 0.0, 0, nullptr, PLATE_CELL);
    // The wings before the turrets that hang on them.
    Part* upper = AttachPieceB(e, S7B1_UPPER_WING, BODY, -109.0, -112.0, 0, nullptr, UPPER_WING_CELL);
    Part* lower = AttachPieceB(e, S7B1_LOWER_WING, BODY, -109.0, 112.0, 0, nullptr, LOWER_WING_CELL);
    if (upper != nullptr) {
        AttachPieceB(e, S7B1_UPPER_BIG_TURRET, TURRET, -145.0, -80.0, 0, upper, 0);
        AttachPieceB(e, 6, TURRET, -32.0, -21.0, 512, upper, 2);
        AttachPieceB(e, 8, TURRET, 32.0, 26.0, 512, upper, 6);
    }
    if (lower != nullptr) {
        AttachPieceB(e, S7B1_LOWER_BIG_TURRET, TURRET, -145.0, 80.0, 0, lower, 1);
        AttachPieceB(e, 7, TURRET, -32.0, 21.0, 512, lower, 2);
        AttachPieceB(e, 9, TURRET, 32.0, -26.0, 512, lower, 6);
    }
    AttachPieceB(e, S7B1_SHIELD, SHIELD, 0.0, 0.0, 0, nullptr, 0);
}

void SetUp(Enemy* e)
{
    e->hitPoints = -1;
    e->radius = e->cullMargin = -1.0;
    e->hitRadius[0] = 16;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->hitRadius[1] = 10;
    e->hitOffsetX[1] = 31;
    e->hitOffsetY[1] = -13;
    e->viewX += 352.0;
    e->viewY += 16.0;
    MapFromView(e);
    SpawnPieces(e);
    e->frame = 0;
    gBossScrollDir = static_cast<int16_t>(e->slotIndex);
    e->angle = 0;
    e->timeLimit = TIME_LIMIT;
    e->childCount = 0;
    e->auxA[3] = DRONE_AGE_LIMIT;
    e->state = ENEMY_ACTIVE;
}

void SetBurst(const Enemy* e, Part* (*list)(const Enemy*, int), int index, int16_t burst)
{
    if (Part* p = list(e, index)) p->workPhase = burst;
}

void RunOpening(Enemy* e)
{
    switch (e->age) {
    case 1960: e->phase = S7B1_LATE_OPENING; break;
    case 2000: AllocateEnemyAt(DRILL_CAR_CODE, 0, ConvertXInt(COORD_VIEW_TO_MAP, 0.0), ConvertYInt(COORD_VIEW_TO_MAP, 0.0)); break;
    case 2160: SetBurst(e, PieceB, S7B1_LOWER_BIG_TURRET, 100); break;
    case 2200: SetBurst(e, PieceA, S7B1_LOWER_ARM, 1); break;
    case 2280: SetBurst(e, PieceB, S7B1_UPPER_BIG_TURRET, 100); break;
    case 2320:
        // Without the upper arm (a full pool at the set-up) nothing would ever start the
        // main phase, and with it the time limit: the stage would wait for ever.
        if (PieceA(e, S7B1_UPPER_ARM) == nullptr && e->phase < S7B1_MAIN) e->phase = S7B1_MAIN;
        SetBurst(e, PieceA, S7B1_UPPER_ARM, 1);
        break;
    default: break;
    }
}

void StepActive(Enemy* e)
{
    SetBurst(e, PieceB, S7B1_SHIELD, e->phase == S7B1_PLATE_BROKEN ? 1 : 0);
    const Part* core = PieceB(e, S7B1_CORE);
    if (core != nullptr && core->state >= PART_DYING) {
        e->state = ENEMY_DYING;
        return;
    }
    if (e->timeLimit > 0 && e->phase >= S7B1_MAIN) --e->timeLimit;
    if (e->timeLimit <= 0 && e->phase < S7B1_TIMED_OUT) e->phase = S7B1_TIMED_OUT;
    ViewFromMap(e);
    if (e->viewX <= SCROLL_STOP_VIEW_X) gScrollSpeed = Approach(gScrollSpeed, 0.05, 0.0);
    if (e->phase == S7B1_TIMED_OUT) {
        // Gone without its explosion, score and achievement; the chain goes on.
        e->state = ENEMY_FINISHED;
        e->age = 0;
        return;
    }
    if (e->phase < S7B1_MAIN) RunOpening(e);
    if (core != nullptr) AddToBossGauge(core->hitPoints, core->maxHitPoints, 1);
}

// The wings fly apart after the boss's death; the record ends when one has left the view.
// With no wing left to do that (a full pool at the set-up), it ends after the hand-over.
bool WingsGone(const Enemy* e)
{
    for (int index : {S7B1_UPPER_WING, S7B1_LOWER_WING}) {
        const Part* wing = PieceB(e, index);
        if (wing != nullptr && wing->state != PART_REMOVE) return false;
    }
    return true;
}

void StepDestroyed(Enemy* e)
{
    gScrollSpeed = 0.0;
    // The hand-over is run once, whatever a wing has written into the counter meanwhile.
    if (e->auxA[4] == 0) {
        e->auxA[4] = 1;
        HandOverChain(e);
        if (e->childCount != S7B1_WING_GONE) e->childCount = 1;
        return;
    }
    if (e->childCount == S7B1_WING_GONE || WingsGone(e)) {
        e->state = ENEMY_REMOVE;
        gBossScrollDir = -1;
    }
}

}  // namespace

void EnemyS7_FirstBoss(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        if (RunChainSpawner(e)) return;
        SetUp(e);
        return;
    }
    switch (e->state) {
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        AddScore(KILL_SCORE);
        e->state = ENEMY_FINISHED;
        e->age = 0;
        e->childCount = 0;
        UnlockUnlessReplay(KILLBOSS_7_1);
        break;
    case ENEMY_FINISHED:
        gScrollSpeed = 0.0;
        if (e->age > 32) {
            e->state = ENEMY_DESTROYED;
            e->childCount = 0;
        }
        break;
    case ENEMY_DESTROYED:
        StepDestroyed(e);
        break;
    default:
        break;
    }
}

void PartS7_FirstBossBody(Part* p)
{
    int32_t& role = p->auxA[0];
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->collisionMode = 2;
        p->ownDamage = 1;
        role = p->frame;
        struct Circle {
            uint16_t r;
            int16_t x, y;
        };
        static constexpr Circle CIRCLES[4][3] = {
            {{80, 0, 0}, {0, 0, 0}, {0, 0, 0}},
            {{145, 59, -104}, {94, 183, -58}, {69, -88, -88}},
            {{145, 59, 104}, {94, 183, 58}, {69, -88, 88}},
            {{92, 0, 0}, {86, 96, 0}, {78, 112, 0}},
        };
        static constexpr double RADIUS[4] = {96.0, 192.0, 192.0, 112.0};
        const int cell = role >= 0 && role < 4 ? role : PLATE_CELL;
        role = cell;
        p->radius = RADIUS[cell];
        for (int i = 0; i < 3 && CIRCLES[cell][i].r > 0; ++i) {
            p->hitRadius[i] = CIRCLES[cell][i].r;
            p->hitOffsetX[i] = CIRCLES[cell][i].x;
            p->hitOffsetY[i] = CIRCLES[cell][i].y;
        }
        p->hitPoints = p->maxHitPoints = -1;
        if (cell == CORE_CELL) {
            p->hitPoints = p->maxHitPoints = CORE_HIT_POINTS;
            p->collisionMode = 0;   // until the main phase
        }
        return;
    }
    Enemy* owner = p->owner;
    if (owner == nullptr) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(p);
        if (role == CORE_CELL && owner->phase == S7B1_MAIN) p->collisionMode = 2;
        if (role == PLATE_CELL) {
            if (p->workPhase == 0) {
                // On stage 7 gBossSlot holds the drill car; only a live car counts.
                const int16_t slot = gBossSlot;
                const Enemy* car = slot >= 0 && slot < ENEMY_POOL_SIZE ? &gEnemies[slot] : nullptr;
                if (car != nullptr && car->typeId == DRILL_CAR_TYPE && car->childCount >= PLATE_DRILLED) {
                    p->workPhase = 1;
                    owner->phase = S7B1_PLATE_BROKEN;
                    SpawnHugeExplosion(0, 2, p->mapX - 33, p->mapY);
                    SpawnHugeExplosion(0, 2, p->mapX + 55, p->mapY);
                }
            } else if (++p->workPhase > 3) {
                p->frame = -1;
                p->hitRadius[0] = p->hitRadius[1] = 0;
                p->hitOffsetX[0] = p->hitOffsetY[0] = p->hitOffsetX[1] = p->hitOffsetY[1] = 0;
                p->collisionMode = 0;
            }
        }
        break;
    case PART_DYING:
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        if (role == CORE_CELL) {
            if (owner->state == ENEMY_DESTROYED) p->state = PART_DESTROYED;
        } else if (role == PLATE_CELL) {
            if (owner->state == ENEMY_REMOVE || owner->state >= ENEMY_DESTROYED) p->state = PART_REMOVE;
        } else {
            p->offsetY = role == UPPER_WING_CELL ? -3.2 : 3.2;
            p->radius = 80.0;
            p->state = PART_DESTROYED;
        }
        break;
    case PART_DESTROYED:
        if (role == CORE_CELL || role == PLATE_CELL) {
            p->state = PART_REMOVE;
        } else {
            // The wing flies off up or down; its speed is kept in its offset.
            p->viewY += p->offsetY;
            PartMapFromView(p);
            if (std::fabs(p->viewY) >= p->radius + 192.0) {
                p->state = PART_REMOVE;
                owner->childCount = S7B1_WING_GONE;
            }
            if (owner->state == ENEMY_REMOVE) p->state = PART_REMOVE;
        }
        break;
    default:
        break;
    }
}
