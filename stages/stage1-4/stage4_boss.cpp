// Stage 4 boss: the body, the layout of its 50 pieces, its core (cell 5 of
// PartS4_BossSection) and the charged shot. The arm branches are in stage4_boss_arms.cpp.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/achievements.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage1-4/stage4_parts.h"

namespace {

// List B slot of the core; every layout row with parent -2 hangs on this piece, so the core row
// must be spawned before them.
constexpr int CORE_INDEX_B = 1;
// Added once, on the frame the wreck finally blows up, on top of the body's own scoreValue.
constexpr int32_t BOSS_FINAL_SCORE = 100000;

// One row of the layout: listA picks AttachPieceA or AttachPieceB, cell is the piece's frame, and
// dx, dy, angle are its offset and joint angle on the parent.
struct Attach {
    bool listA;
    int index, type, cell, parent;   // parent: list A index, -1 the body, -2 list B 1 (the core)
    double dx, dy;
    int angle;
};

// Where each of the 50 pieces hangs, in the order they are spawned.
std::vector<Attach> BossLayout()
{
    // Rows are ordered so that each parent is pushed before any piece hung on it: the upper hull
    // chain 2, 5, ..., 17 plus end 18, then two small guns on each link, the mirrored lower chain
    // 21 to 37 with its guns, the two gun arms 38 to 42 and 43 to 47, then the core and the piece
    // on it. 19 + 19 + 10 + 2 rows make the 50 pieces.
    std::vector<Attach> l;
    l.push_back({true, 2, 30, 1, -1, 6, -61, 704});
    for (int i : {5, 8, 11, 14, 17}) l.push_back({true, i, 30, 1, i - 3, 93, 0, 8});
    l.push_back({true, 18, 30, 3, 17, 93, 0, 8});
    for (int k = 0; k < 6; ++k) {
        // For k = 0 the guns 0 and 1 hang on link 2; for k = 5 the guns 15 and 16 hang on link 17.
        l.push_back({true, 3 * k, 30, 0, 3 * k + 2, 73, 18, 256});
        l.push_back({true, 3 * k + 1, 30, 0, 3 * k + 2, 25, 18, 256});
    }
    l.push_back({true, 21, 30, 2, -1, 6, 61, 320});
    for (int i : {24, 27, 30, 33, 36}) l.push_back({true, i, 30, 2, i - 3, 93, 0, 1016});
    l.push_back({true, 37, 30, 4, 36, 93, 0, 1016});
    for (int k = 0; k < 6; ++k) {
        l.push_back({true, 19 + 3 * k, 30, 0, 21 + 3 * k, 25, -18, 768});
        l.push_back({true, 20 + 3 * k, 30, 0, 21 + 3 * k, 73, -18, 768});
    }
    // Gun arm: three segments, each on the one before, ending in a head (cell 2) at 42; the second
    // arm at 43 to 47 mirrors it.
    l.push_back({true, 38, 31, 0, -1, 76, -51, 832});
    for (int i : {39, 40, 41}) l.push_back({true, i, 31, 0, i - 1, 50, 0, 984});
    l.push_back({true, 42, 31, 2, 41, 50, 0, 984});
    l.push_back({true, 43, 31, 1, -1, 76, 51, 192});
    for (int i : {44, 45, 46}) l.push_back({true, i, 31, 1, i - 1, 50, 0, 40});
    l.push_back({true, 47, 31, 2, 46, 50, 0, 40});
    l.push_back({false, 1, 30, 5, -1, 0, 0, 0});
    l.push_back({false, 0, 30, 0, -2, 36, 0, 0});
    return l;
}

void SetUpBoss(Enemy* e)
{
    e->radius = 128.0;
    e->cullMargin = -1.0;
    e->maxHitPoints = 5500;
    // Held at -1 until the opening animation brings frame up to 3, when StepBoss sets it to
    // maxHitPoints.
    e->hitPoints = -1;
    e->scoreValue = 14800;
    e->hitRadius[0] = 31;
    e->hitOffsetX[0] = 80;
    e->hitOffsetY[0] = 0;
    e->speed = 6.4;
    e->angleF = 256.0;
    e->angle = 256;
    e->frame = 0;
    e->viewX = 0.0;
    // Starts far above the view and moves down at speed 6.4 along angle 256.
    e->viewY = -502.0;
    MapFromView(e);
    // A piece the pool refuses ends the building there (no later piece could be had, and
    // none may hang on a missing one); the body is made active below all the same and
    // fights with the pieces it has, still counting for the quota.
    for (const Attach& a : BossLayout()) {
        // A null parent is only accepted for rows hung on the body; for any other row it means
        // that parent was never made.
        Part* parent = a.parent == -1 ? nullptr : a.parent == -2 ? PieceB(e, CORE_INDEX_B) : PieceA(e, a.parent);
        if (a.parent != -1 && !parent) break;
        const Part* p = a.listA ? AttachPieceA(e, a.index, a.type, a.dx, a.dy, a.angle, parent, a.cell)
                                : AttachPieceB(e, a.index, a.type, a.dx, a.dy, a.angle, parent, a.cell);
        if (!p) break;
    }
    // Phase -2 is the entry; StepBoss moves on to -1 once viewY passes -192.
    e->phase = -2;
    e->countsForQuota = 1;
    gBossPresent = 1;
    // Frames left before the boss retreats: once it reaches 0 during a hover with no charge under
    // way, phase 100 is forced.
    e->timeLimit = 3600;
    // Set once the first slow hover has forced a dash, so only that first hover is certain to end
    // in one.
    e->auxA[0] = 0;
    e->state = ENEMY_ACTIVE;
}

// 1, then 2, 3, 4 once the pattern timer reaches each threshold (BalancedInterval, blend).
double StepByTimer(int32_t timer, int f2, int f3, int f4)
{
    // A threshold of 0 or less skips its step: the downward dash passes f4 = 0, so it never turns
    // faster than 3.
    if (f4 > 0 && timer >= BalancedInterval(2, f4, 1)) return 4.0;
    if (f3 > 0 && timer >= BalancedInterval(2, f3, 1)) return 3.0;
    if (f2 > 0 && timer >= BalancedInterval(2, f2, 1)) return 2.0;
    return 1.0;
}

void TurnBodyAngle(Enemy* e, double target, double step)
{
    e->angle = static_cast<int16_t>(TurnAngleToward(target, e->angle, step));
}

void Hover(Enemy* e, bool facingAim, double target, int16_t aim)
{
    e->angleF = TurnAngleToward(target, e->angleF, 8.0);
    // The target speed falls as the heading strays from the target: 1.5 when on it, 0.75 when 256
    // off, 0 when 512 off, reached in steps of 0.8.
    e->speed = Approach(e->speed, 0.8, (512.0 - std::fabs(AngleDiff(e->angleF, target))) * 1.5 / 512.0);
    e->scratch5 = 352.0;
    e->scratch6 = GetAimPointY();
    TurnBodyAngle(e, facingAim ? aim : 512.0, 1.0);
    const int32_t hold = facingAim ? 578 : 558;
    // A shot starts the charge: childrenEnded goes to 1, and StepBoss raises it to 2 that same
    // frame, which makes the core fire. childCount is held at no more than hold, so at least 23
    // frames of hover remain after the charge.
    if (IsFireTime(e, 200, 20, 2)) {
        e->childrenEnded = 1;
        if (e->childCount >= hold + 1) e->childCount = hold;
    }
    // childCount is frozen while a charge is under way; it runs again once the shot or the core
    // resets childrenEnded to 0.
    if (e->childrenEnded == 0) ++e->childCount;
    if (e->childCount > (facingAim ? 600 : 580)) {
        e->childCount = 0;
        // Half the time the hover ends in a dash (phase 10); otherwise it switches to the other
        // hover kind.
        const int r = rand_game() & 1;
        if (facingAim) {
            e->phase = r == 0 ? 10 : 0;
        } else {
            e->phase = r == 0 ? 10 : 1;
        }
        if (e->timeLimit == 0) {
            e->phase = 100;
        } else {
            // childrenLeft counts hovers that did not end in a dash; the second one forces a dash
            // and resets the count.
            if (e->phase < 10 && ++e->childrenLeft == 2) {
                e->childrenLeft = 0;
                e->phase = 10;
            }
            if (!facingAim && e->auxA[0] == 0) {
                e->auxA[0] = 1;
                e->phase = 10;
            }
        }
    }
    // 1 during the first 40 and last 40 frames of the hover window; ArmsMayFire holds the arm guns
    // while it is 1.
    e->childrenDestroyed = e->childCount < 40 || e->childCount > (facingAim ? 560 : 540) ? 1 : 0;
}

// up is phase 11, launched when the boss is below the middle. The body turns toward 640 or 384,
// faster as childCount grows, and brakes by 1.6 a frame once past ±384. The dash ends only when
// the speed is 0 and the angle is exactly on target.
void Dash(Enemy* e, bool up)
{
    --e->fireClock;
    ++e->childCount;
    const double step = up ? StepByTimer(e->childCount, 14, 19, 24) : StepByTimer(e->childCount, 16, 24, 0);
    const double target = up ? 640.0 : 384.0;
    TurnBodyAngle(e, target, step);
    if (up ? e->viewY <= -384.0 : e->viewY >= 384.0) e->speed = Approach(e->speed, 1.6, 0.0);
    if (e->speed == 0.0 && e->angle == target) {
        e->childCount = 0;
        e->phase = static_cast<int16_t>(rand_game() & 1);
    }
}

void StepBoss(Enemy* e)
{
    // Sampled before this frame's changes, so the gauge shows the hit points from the start of the
    // frame.
    const int32_t hp = e->hitPoints, maxHp = e->maxHitPoints;
    if (e->timeLimit > 0) --e->timeLimit;
    if (e->timeLimit <= 0 && (e->phase == 0 || e->phase == 1) && e->childrenEnded == 0) {
        e->phase = 100;
    }
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    const int16_t aim = AimAngleFromPoint(e->mapX, e->mapY);
    const double target = AngleBetween(e->viewX, e->viewY, e->scratch5, e->scratch6);
    // From phase 100 on the boss can't be hurt and its frame steps back down. Otherwise, from
    // phase -1 on, it steps up once every 4 frames; the step that reaches 3 restores full hit
    // points, which happens once, since below phase 100 nothing lowers frame.
    if (e->phase >= 100) {
        e->hitPoints = -1;
        if (e->frame > 0 && e->age % 4 == 0) --e->frame;
    } else if (e->phase >= -1 && e->frame < 3 && e->age % 4 == 0 && ++e->frame == 3) {
        e->hitPoints = e->maxHitPoints;
    }
    switch (e->phase) {
    case -2:
        if (e->viewY > -192.0) e->phase = -1;
        break;
    case -1:
        // Brakes by 0.4 a frame: from the entry speed of 6.4 it stops in 16 frames, then the hover
        // point is set at (352, 0).
        e->speed = Approach(e->speed, 0.4, 0.0);
        if (e->speed == 0.0) {
            e->scratch5 = 352.0;
            e->scratch6 = 0.0;
            e->phase = 0;
        }
        break;
    case 0:
        Hover(e, false, target, aim);
        break;
    case 1:
        Hover(e, true, target, aim);
        break;
    case 10:
        --e->fireClock;
        e->speed = Approach(e->speed, 0.8, 0.0);
        // Once stopped, the dash is launched toward the opposite half of the view at the same x,
        // faster on higher difficulty: 4.0 at difficulty 0, 5.5 at 2.
        if (e->speed == 0.0) {
            e->scratch5 = e->viewX;
            e->childCount = 0;
            e->speed = 4.0 + 0.75 * gDifficulty;
            if (e->viewY > 0.0) {
                e->scratch6 = -384.0;
                e->angleF = 768.0;
                e->phase = 11;
            } else {
                e->scratch6 = 384.0;
                e->angleF = 256.0;
                e->phase = 12;
            }
            RequestSoundEffect(1, 51);
        }
        break;
    case 11:
        Dash(e, true);
        break;
    case 12:
        Dash(e, false);
        break;
    case 100:
        // The retreat first stops and faces 512 exactly, then phase 101 speeds up by 0.4 a frame
        // toward 8 while turning its heading toward 256, until it leaves the view.
        TurnBodyAngle(e, 512.0, 1.0);
        e->speed = Approach(e->speed, 1.6, 0.0);
        if (e->speed == 0.0 && e->angle == 512) {
            e->angleF = 512.0;
            e->phase = 101;
            RequestSoundEffect(1, 51);
        }
        break;
    case 101:
        e->speed = Approach(e->speed, 0.4, 8.0);
        if (DespawnIfOffView(e)) gQuotaArmed = 1;
        e->angleF = TurnAngleToward(256.0, e->angleF, 6.0);
        e->angle = static_cast<int16_t>(e->angleF);
        break;
    default:
        break;
    }
    // Keeps the charge counter moving, so the core sees the value 2 on only one frame per charge.
    if (e->childrenEnded > 0) ++e->childrenEnded;
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(hp, maxHp, 1);
}

// The wreck slows toward the scroll speed. At ages 2, 6, ..., 62 it sets off two tiny explosions
// within ±60 of its centre, 32 in all, and after age 64 the final blast.
void StepWreck(Enemy* e)
{
    e->velX = Approach(e->velX, 0.1, -gScrollSpeed);
    e->velY = 0.0;
    if (e->viewX > -512.0) MoveWithCollision(-1, e, 0, 0);
    if (e->age <= 64 && e->age % 4 == 2) {
        for (int i = 0; i < 2; ++i) {
            const int d2 = rand_game() % 121;
            const int d1 = rand_game() % 121;
            SpawnTinyExplosion(1, e->mapX + d1 - 60, e->mapY + d2 - 60);
        }
    }
    if (e->age > 64) {
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        SpawnEffect(4, 0, 0, 0, e->mapX, e->mapY, 0.0, 1.0);
        RequestSoundEffect(1, 21);
        ShakeScreenFor(60);
        AddScore(BOSS_FINAL_SCORE);
        e->state = ENEMY_REMOVE;
        UnlockUnlessReplay(KILLBOSS_4_2);
    }
}

// The body whose charge counter a shot may write: only through a live link to the core
// of a live boss, never through a core that has been freed or reused.
Enemy* ChargingBody(const Bullet* b)
{
    const Part* core = b->parentPart;
    if (!core || core->typeId != 30 || core->frame != 5 || core->state == PART_REMOVE) return nullptr;
    Enemy* body = core->owner;
    if (!body || body->typeId != 24 || body->state == ENEMY_REMOVE) return nullptr;
    return body;
}

}  // namespace

void EnemyS4_Boss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpBoss(e);
        break;
    case ENEMY_ACTIVE:
        StepBoss(e);
        break;
    case ENEMY_DYING:
        SpawnLargeExplosionB(1, 1, e->mapX + 32.0, e->mapY);
        // age is reset so the wreck's 64-frame countdown starts here.
        e->state = ENEMY_DESTROYED;
        gQuotaArmed = 1;
        e->age = 0;
        break;
    case ENEMY_DESTROYED:
        StepWreck(e);
        break;
    default:
        break;
    }
}

// The core has no hit points of its own and carries eight hit circles. It fires the charged shot
// on the one frame childrenEnded reads 2.
void StepS4BossCoreSection(Part* p)
{
    Enemy* body = p->owner;
    if (p->state == PART_NEW) {
        p->radius = 64.0;
        p->hitPoints = p->maxHitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->jointAngle = static_cast<int16_t>(p->angle);
        static constexpr uint16_t R[8] = {39, 39, 13, 13, 17, 17, 31, 57};
        static constexpr int16_t X[8] = {52, 52, -74, -74, -46, -46, -27, 5};
        static constexpr int16_t Y[8] = {-27, 27, -37, 37, -37, 37, 0, 0};
        for (int i = 0; i < 8; ++i) {
            p->hitRadius[i] = R[i];
            p->hitOffsetX[i] = X[i];
            p->hitOffsetY[i] = Y[i];
        }
        p->state = PART_ACTIVE;
        return;
    }
    if (p->state == PART_ACTIVE) {
        PlacePartOnOwner(p);
        p->drawAngle = p->angle = WrapAngle(body->angle + p->jointAngle);
        if (body->childrenEnded == 2) {
            // Resetting childrenEnded when no shot is made unfreezes the hover's childCount, which
            // would otherwise stay held.
            if (gStageCleared) {
                body->childrenEnded = 0;
                return;
            }
            Bullet* b = SpawnBullet(19, 1, 0, 1, 0, 0.0, 0.0, 6.0, WrapAngleInt(static_cast<int32_t>(p->angle)), -1.0);
            if (!b) {
                body->childrenEnded = 0;
                return;
            }
            // The shot rides 128 ahead of the core's centre along its angle.
            AttachBulletToPart(b, p, 0, 128.0, 0.0);
        }
    } else if (p->state == PART_DYING) {
        // workInts[0] counts the wait: removal comes on the ninth frame in PART_FINISHED.
        p->state = PART_FINISHED;
        p->workInts[0] = 0;
        PlacePartOnOwner(p);
    } else if (p->state == PART_FINISHED) {
        if (++p->workInts[0] > 8) p->state = PART_REMOVE;
    }
}

void BulletS4_BossChargeShot(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(0, 52);
        // The charge grows by 2 per frame from 0 to 200, 100 frames, while the hit radius follows
        // at 40%.
        b->scalePercent = 0.0;
        b->hitRadius[0] = 0;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 64.0;
        b->cullMargin = -1.0;
        b->framesAlive = 99;
        // It is made at the map's corner, where the frame's wall test would take it at
        // once; so it charges on the core from this very frame.
    }
    if (b->state == BULLET_ACTIVE) {
        if (b->mode == 0) {
            Enemy* body = ChargingBody(b);
            const Part* core = body ? b->parentPart : nullptr;
            if (core && core->state != PART_REMOVE) {
                // While charging, the shot is put back on the core each frame and takes its
                // heading from the core, so it leaves along the core's final angle.
                b->viewX = RotateOffsetX(core->viewX, b->offsetX, b->offsetY, core->angle);
                b->viewY = RotateOffsetY(core->viewY, b->offsetX, b->offsetY, core->angle);
                BulletMapFromView(b);
                b->velX = VelocityX(core->angle, b->speed);
                b->velY = VelocityY(core->angle, b->speed);
                b->scalePercent = Approach(b->scalePercent, 2.0, 200.0);
                if (b->scalePercent == 200.0) {
                    b->mode = 1;
                    // Clearing childrenEnded lets the boss's hover timer run again.
                    body->childrenEnded = 0;
                    RequestSoundEffect(0, 53);
                    // The released shot lets go of the core, so a late hit never
                    // writes through a Part that has been freed or reused.
                    b->parentPart = nullptr;
                }
            }
            // The core is looked at after this frame's charge, so a shot whose boss has died
            // shrinks from the charge it has just reached.
            if (!core || core->state == PART_REMOVE || core->state >= PART_DYING) {
                b->state = BULLET_DYING;
                if (body) body->childrenEnded = 0;
                b->parentPart = nullptr;
            }
        }
        // Released, it flies off from that same frame.
        if (b->state == BULLET_ACTIVE && b->mode == 1) {
            // From release on, the shot is culled once it is further off view than its size.
            b->cullMargin = b->size;
            b->viewX += b->velX;
            b->viewY += b->velY;
            BulletMapFromView(b);
        }
        if (b->state == BULLET_ACTIVE) {
            // At full charge 200 gives a radius of 80; at 150 it gives 60.
            b->hitRadius[0] = static_cast<uint16_t>(static_cast<int32_t>(b->scalePercent) * 40 / 100);
            b->drawAngle = WrapAngleInt(b->drawAngle + 32);
            // The animation frame cycles 0 to 3, one step every 3 frames.
            if (b->age % 3 == 0 && ++b->animFrame > 3) b->animFrame = 0;
            return;
        }
    }
    if (b->state == BULLET_DYING) {
        // Frees the boss from its charge hold if the core is still live, then lets go of the core.
        if (Enemy* body = ChargingBody(b)) body->childrenEnded = 0;
        b->parentPart = nullptr;
        b->state = 4;
    }
    if (b->state == 4) {
        // Shrinks by 10 a frame: from 200 it is removed on the 20th frame.
        b->scalePercent = Approach(b->scalePercent, 10.0, 0.0);
        if (b->scalePercent < 2.0) b->state = BULLET_REMOVE;
    }
}
