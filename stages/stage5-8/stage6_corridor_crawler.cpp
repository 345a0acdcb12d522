// Stage 6 corridor crawler: an armoured worm on a fixed route (straight, two quarter turns
// chosen by its route code, straight on out), its body in its tracks; once it pauses and
// spits napalm that flies to the ship's line and bursts into a fire blast. Also the
// launcher that releases crawlers as the view scrolls down over it.
#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_snake.h"

namespace {

// Drives a stage 6 worm. Its head follows a route code through a straight, two back-to-back
// quarter turns and a straight exit, and up to thirteen chained segments take their places from
// the track history of the piece ahead. The head keeps its distance, pivot, pause, spit and
// closing counters in reused Enemy fields. Once on the opening straight it stops, opens its mouth
// and launches napalm. The napalm flies until it reaches the aim point's line or a set distance,
// brakes, and on dying spawns a growing fire blast. A launcher spawns crawlers, with a route code
// chosen by its launch kind, when its view Y crosses set lines.
constexpr int SEGMENTS = 13;
constexpr double SPEED = 8.0;

// Head working values: distance in scratch1, pivot in scratch5/6, route code in
// childrenEnded, pause counter in childCount, turns done in scratch2, turn started in
// scratch3, fire counter in scratch4, closing counter in childrenLeft (not frameScratch,
// which the enemy update clears every frame); the track history in auxA/auxB.

struct Preferences { bool down, left; };

// Splits the route code into four decimal digits. When exactly one of the two upper digits is set,
// the hundreds digit alone fixes the vertical choice. When both are set, the choice is whether the
// aim point's map Y is not less than the head's. When both are zero, it is false. The two lower
// digits decide the horizontal choice the same way, using the aim point's map X. Example: 1010
// gives down false and left true whatever the ship does, and 1111 follows the aim point on both
// axes.
Preferences Prefer(const Enemy* e)
{
    const uint32_t code = e->childrenEnded;
    const uint32_t d3 = code / 1000 % 10, d2 = code / 100 % 10, d1 = code / 10 % 10, d0 = code % 10;
    Preferences p{};
    p.down = (d2 == 0) == (d3 == 0) ? d2 != 0 && !(GetAimPointMapY() < e->mapY) : d2 != 0;
    p.left = (d1 == 0) == (d0 == 0) ? d1 != 0 && GetAimPointMapX() < e->mapX : d1 != 0;
    return p;
}

// Maps the heading to a turn row of RouteStep's tables. After truncation to int, only exact 0, 512
// and 256 match; every other value takes the last case, turn 6 or 8.
int16_t TurnFrom(double heading, const Preferences& p)
{
    const int h = static_cast<int>(heading);
    if (h == 0) return p.down ? 1 : 3;
    if (h == 512) return p.down ? 2 : 4;
    if (h == 256) return p.left ? 5 : 7;
    return p.left ? 6 : 8;
}

// True only when the points reach units ahead of and behind the centre, along angle, both lie in
// full-block tiles. Head and segments use it to drop collisionMode to 0 while buried.
bool Burrowed(double x, double y, double angle, double reach)
{
    return IsPointInFullBlock(RotateOffsetX(x, reach, 0.0, angle), RotateOffsetY(y, reach, 0.0, angle)) &&
           IsPointInFullBlock(RotateOffsetX(x, -reach, 0.0, angle), RotateOffsetY(y, -reach, 0.0, angle));
}

void SetUp(Enemy* e)
{
    e->radius = 48.0;
    e->hitPoints = e->maxHitPoints = 800;
    e->cullMargin = -1.0;
    e->scoreValue = 5600;
    e->hitRadius[0] = 13;
    e->hitOffsetX[0] = 5;
    e->hitOffsetY[0] = 0;
    // A segment the pool refuses ends the body there and makes the head ENEMY_REMOVE, but
    // the set-up goes on and makes it active again: it crawls with the segments it got.
    Part* prev = nullptr;
    for (int i = 0; i < SEGMENTS; ++i) {
        // Pieces 0 to 10 get frame 0, piece 11 frame 4 and piece 12 frame 5. Each is chained to
        // the one before, which PartS6_CrawlerSegment reads as parentPart.
        prev = AttachPieceA(e, i, 28, 0.0, 0.0, 0, prev, i < 11 ? 0 : i == 11 ? 4 : 5);
        if (!prev) break;
    }
    e->speed = SPEED;
    e->scratch1 = 0.0;
    e->state = ENEMY_ACTIVE;
    e->scratch5 = e->scratch6 = 0.0;
    e->childCount = 0;
    e->scratch2 = e->scratch3 = e->scratch4 = 0.0;
    e->childrenLeft = 0;
    // The spawn parameter arrives in frame, and a negative one becomes route code 0. After that,
    // frame is reused as the mouth animation.
    e->childrenEnded = static_cast<uint32_t>(std::max<int16_t>(e->frame, 0));
    e->frame = 0;
    // Seeding all sixteen track entries with the spawn point keeps the segments on the head until
    // real history builds up.
    for (int i = 0; i < 16; ++i) {
        e->auxA[i] = static_cast<int32_t>(e->mapX);
        e->auxB[i] = static_cast<int32_t>(e->mapY);
    }
}

void FireNapalm(const Enemy* e)
{
    if (gStageCleared || IsOutsideView(e->mapX, e->mapY, 16.0, -1.0)) return;
    Bullet* b = SpawnBullet(18, 1, 0, 0, 2, e->mapX, e->mapY, 2.4, e->angle, -1.0);
    if (b) b->cullMargin = 64.0;
}

// Answers whether the head stands still on this frame.
bool RouteStep(Enemy* e, const Preferences& pref)
{
    // Phase 0 is the opening straight: after 96 units the first turn is chosen from the current
    // heading.
    if (e->phase == 0) {
        e->scratch1 += std::fabs(e->speed);
        if (e->scratch1 >= 96.0) {
            e->phase = TurnFrom(e->angleF, pref);
            e->scratch3 = 0.0;
        }
        return false;
    }
    if (e->phase >= 1 && e->phase <= 8) {
        // Each row puts the pivot 96 units to one side, leans 244 off the bearing to the pivot (a
        // quarter turn is 256), and names the heading that ends the turn. Example: turn 1 from
        // heading 0 pivots 96 units along +y and ends at 256.
        static constexpr double PIVOT[9][2] = {{0, 0}, {0, 96}, {0, 96}, {0, -96}, {0, -96},
                                               {-96, 0}, {-96, 0}, {96, 0}, {96, 0}};
        static constexpr double LEAN[9] = {0, -244, 244, 244, -244, -244, 244, 244, -244};
        static constexpr int16_t END[9] = {0, 256, 256, 768, 768, 512, 512, 0, 0};
        // The pivot is fixed only on a turn's first frame, so it does not move with the head.
        if (e->scratch3 == 0.0) {
            e->scratch3 = 1.0;
            e->scratch5 = e->mapX + PIVOT[e->phase][0];
            e->scratch6 = e->mapY + PIVOT[e->phase][1];
        }
        e->scratch1 += std::fabs(e->speed);
        const double old = e->angleF;
        e->angleF = WrapAngle(AngleBetween(e->mapX, e->mapY, e->scratch5, e->scratch6) + LEAN[e->phase]);
        // Once the end heading lies between last frame's heading and this one, the heading snaps
        // to it. After the second turn, phase 99 starts the exit; otherwise the next turn begins
        // at once with no straight between.
        if (IsAngleBetween(END[e->phase], old, e->angleF)) {
            e->angleF = END[e->phase];
            e->scratch2 += 1.0;
            e->phase = e->scratch2 >= 2.0 ? 99 : TurnFrom(e->angleF, pref);
            e->scratch3 = 0.0;
        }
        return false;
    }
    // The distance keeps counting through both turns. Past 416 units, phase 100 lets the head stop
    // once it is 1.5 radii outside the view.
    if (e->scratch1 > 416.0) e->phase = 100;
    e->scratch1 += std::fabs(e->speed);
    // On the exit a burrowed head also stops, wherever it is.
    const bool still = (e->phase == 100 && IsOutsideView(e->mapX, e->mapY, 1.5 * e->radius, -1.0)) || e->collisionMode == 0;
    if (still) {
        e->speed = 0.0;
        // A head built short waits for the last segment it has.
        const Part* last = nullptr;
        for (int i = SEGMENTS - 1; i >= 0 && !last; --i) last = PieceA(e, i);
        // Removal waits until the last segment's track entry 4 equals the head's newest entry,
        // meaning the body has closed up onto the stopped head. A head with no segments goes at
        // once.
        if (!last || (last->auxA[4] == e->auxA[0] && last->auxB[4] == e->auxB[0])) e->state = ENEMY_REMOVE;
    }
    return still;
}

void StepHead(Enemy* e)
{
    const Preferences pref = Prefer(e);
    e->collisionMode = Burrowed(e->mapX, e->mapY, e->angle, 40.0) ? 0 : 2;
    const bool still = RouteStep(e, pref);
    if (e->state != ENEMY_ACTIVE) return;
    const int32_t pause = gDifficulty <= DIFF_NORMAL ? 64 : 32;
    // The pause starts at 80 units, inside the 96-unit opening straight. With speed 0 the distance
    // stops growing, so the head holds until childCount reaches 64 on NORMAL or lower, or 32
    // above.
    if (e->scratch1 >= 80.0 && e->childCount < pause) {
        e->speed = 0.0;
        // The spit starts a third of the way in: at count 21 of 64, or 10 of 32.
        if (++e->childCount == pause / 3) e->scratch4 = 1.0;
    } else if (!still) {
        e->speed = SPEED;
    }
    // scratch4 counts up from 2 in its first frame. At 3, 6 and 9 the mouth frame steps to 1, 2
    // and 3, and at 12 the open mouth fires and the counter clears.
    if (e->scratch4 > 0.0) {
        e->scratch4 += 1.0;
        if (static_cast<int32_t>(e->scratch4) % 3 == 0) {
            if (e->frame == 3) {
                FireNapalm(e);
                e->scratch4 = 0.0;
            }
            if (e->frame < 3) ++e->frame;
        }
    }
    // The mouth starts closing in the frame it spits.
    if (e->scratch4 == 0.0 && e->frame > 0 && ++e->childrenLeft % 3 == 0) --e->frame;
    e->angle = static_cast<int16_t>(e->angleF);
    e->mapX += VelocityX(e->angle, e->speed);
    e->mapY += VelocityY(e->angle, e->speed);
    ViewFromMap(e);
    // History grows only while the head moves, so the body keeps its spacing during the pause. In
    // phase 100 it keeps pushing the stopped position so the segments close in.
    if (e->speed > 0.0 || e->phase == 100) PushTrack(e->auxA, e->auxB, e->mapX, e->mapY);
}

}  // namespace

void EnemyS6_CorridorCrawler(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepHead(e);
        break;
    case ENEMY_DYING:
        SpawnTinyExplosion(1, e->mapX, e->mapY);
        e->state = ENEMY_FINISHED;
        RequestSoundEffect(1, 20);
        break;
    case ENEMY_FINISHED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

// Each segment takes entry 4 of its predecessor's track (the head's for the first), trailing about
// 32 units at speed 8. It faces a point 16 units behind the predecessor along that piece's angle.
void PartS6_CrawlerSegment(Part* p)
{
    const Enemy* head = p->owner;
    if (!head) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        p->state = PART_ACTIVE;
        p->radius = 32.0;
        p->hitRadius[0] = 17;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        p->collisionMode = 2;
        p->ownDamage = 0;
        p->placed = 1;
        p->mapX = head->mapX;
        p->mapY = head->mapY;
        p->viewX = MapToViewX(p->mapX);
        p->viewY = MapToViewY(p->mapY);
        for (int i = 0; i < 16; ++i) {
            p->auxA[i] = static_cast<int32_t>(p->mapX);
            p->auxB[i] = static_cast<int32_t>(p->mapY);
        }
        break;
    case PART_ACTIVE: {
        const Part* prev = p->parentPart;
        p->mapX = prev ? prev->auxA[4] : head->auxA[4];
        p->mapY = prev ? prev->auxB[4] : head->auxB[4];
        p->viewX = MapToViewX(p->mapX);
        p->viewY = MapToViewY(p->mapY);
        const double px = prev ? prev->mapX : head->mapX, py = prev ? prev->mapY : head->mapY;
        const double pa = prev ? prev->drawAngle : head->angle;
        p->drawAngle = AngleBetween(p->mapX, p->mapY, RotateOffsetX(px, -16.0, 0.0, pa), RotateOffsetY(py, -16.0, 0.0, pa));
        // Uses the head's push rule, so every segment's history pauses and resumes together.
        if (head->speed > 0.0 || head->phase == 100) PushTrack(p->auxA, p->auxB, p->mapX, p->mapY);
        p->collisionMode = Burrowed(p->mapX, p->mapY, p->drawAngle, 32.0) ? 0 : 2;
        break;
    }
    case PART_DYING:
        SpawnTinyExplosion(1, p->mapX, p->mapY);
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void BulletS6_Napalm(Bullet* b)
{
    // workF: braking step, distance flown; workInt: the blast is made.
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(0, 49);
        b->hitRadius[0] = 4;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 16.0;
        b->mode = 0;
        b->workInt = 0;
        // The braking step is a twentieth of the launch speed: 2.4 gives 0.12, so braking lasts 20
        // frames.
        b->workF[0] = b->speed / 20.0;
        b->workF[1] = 0.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        b->velX = VelocityX(b->angle, b->speed);
        b->velY = VelocityY(b->angle, b->speed);
        b->mapX += b->velX;
        b->mapY += b->velY;
        BulletViewFromMap(b);
        b->tailMapX = ViewToMapX(b->tailViewX);
        b->tailMapY = ViewToMapY(b->tailViewY);
        b->workF[1] += b->speed;
        // After one pass through frames 0 to 7, the animation loops over 4 to 7, one step every
        // third age.
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
        if (b->mode == 1) {
            b->speed = Approach(b->speed, b->workF[0], 0.0);
            if (b->speed <= 0.0) b->state = BULLET_DYING;
        } else {
            const double ax = GetAimPointX(), ay = GetAimPointY();
            bool onLine;
            // Compares the aim point with the bullet on the axis of travel, once for each quarter
            // heading. Any heading other than 0, 256 or 512 uses the last comparison.
            switch (b->angle) {
            case 0: onLine = ax <= b->viewX; break;
            case 256: onLine = ay <= b->viewY; break;
            case 512: onLine = ax >= b->viewX; break;
            default: onLine = ay >= b->viewY; break;
            }
            // Braking starts after 96 units once the bullet is on the aim line, or after 256 units
            // in any case.
            if ((b->workF[1] > 96.0 && onLine) || b->workF[1] > 256.0) b->mode = 1;
        }
        b->drawAngle = 0;
        return;
    }
    if (b->state == BULLET_DYING) {
        // workInt limits the blast to the first dying frame. No blast is spawned when the stage is
        // cleared or the napalm is more than 16 units outside the view.
        if (b->workInt == 0) {
            b->workInt = 1;
            if (!gStageCleared && !IsOutsideView(b->mapX, b->mapY, 16.0, -1.0))
                SpawnBullet(17, 0, 1, 0, 0, b->mapX, b->mapY, 0.0, 0, -1.0);
        }
        StepBulletDying(b);
    }
}

void BulletS6_NapalmBlast(Bullet* b)
{
    // The blast radius is the drawing scale, so the fire grows and dies away on screen;
    // workInt: loop count; mode: grown.
    const double full = gDifficulty <= DIFF_NORMAL ? 75.0 : 100.0;
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(0, 50);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->speed = 0.0;
        b->drawAngle = 0;
        b->size = 160.0;
        b->framesAlive = 99;
        b->scalePercent = 10.0;
        b->blendMode = DRAWBLEND_ADD;
        b->alpha = 192;
        b->animFrame = 0;
        b->workInt = 0;
        b->mode = 0;
        b->wallMode = 0;
        return;
    }
    // This runs before the state checks, so loops keep counting while dying. Each wrap from 7 back
    // to 4 adds one to workInt.
    if (b->age % 2 == 0 && ++b->animFrame > 7) {
        b->animFrame = 4;
        ++b->workInt;
    }
    if (b->state == BULLET_ACTIVE) {
        // Grows by 3.5 per frame from 10, reaching full in about 19 frames at 75 or 26 at 100. The
        // hit radius follows at 1.2 times the scale, so 90 or 120 when full.
        b->scalePercent = Approach(b->scalePercent, 3.5, full);
        if (b->scalePercent >= full) b->mode = 1;
        BulletViewFromMap(b);
        if (b->workInt >= 4) b->state = BULLET_DYING;
        b->hitRadius[0] = static_cast<uint16_t>(static_cast<int32_t>(b->scalePercent * 1.2));
    } else if (b->state == BULLET_DYING) {
        // A blast that died before it was full first finishes growing, then shrinks by 5 per frame
        // and is removed at 0.
        if (b->mode == 0) {
            b->scalePercent = Approach(b->scalePercent, 3.5, full);
            if (b->scalePercent >= full) b->mode = 1;
        } else {
            b->scalePercent = Approach(b->scalePercent, 5.0, 0.0);
            if (b->scalePercent <= 0.0) b->state = BULLET_REMOVE;
        }
    }
}

void EnemyS6_Launcher(Enemy* e)
{
    // The single-launch flag in childrenLeft, the launch kind in childCount.
    if (e->state == ENEMY_NEW) {
        e->state = ENEMY_ACTIVE;
        e->radius = 32.0;
        e->cullMargin = 96.0;
        e->childrenLeft = 0;
        // A base angle plus 76 marks the single-launch variant. The marker is stripped so the
        // angle is a plain heading again.
        if (e->angle % 256 == 76) {
            e->angle = static_cast<int16_t>(e->angle - 76);
            e->childrenLeft = 1;
        }
        PushIntoViewByAngle(0, e);
        e->hitPoints = e->maxHitPoints = -1;
        e->collisionMode = 0;
        // The launch kind arrives in frame; kind 0 never launches.
        e->childCount = e->frame;
        e->frame = 0;
    }
    if (e->state == ENEMY_DYING) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    // Comparing viewY before and after the update finds the frame it moves from above a line to at
    // or below it.
    const double y0 = e->viewY;
    ViewFromMap(e);
    const double y1 = e->viewY;
    e->phase = 0;
    if (e->childCount > 0) {
        // NORMAL or lower, and the single-launch variant, launch once at 96. Higher difficulties
        // launch twice, at 192 and at -96.
        if (gDifficulty <= DIFF_NORMAL || e->childrenLeft == 1) {
            if (y0 > 96.0 && y1 <= 96.0) e->phase = 1;
        } else if ((y0 > 192.0 && y1 <= 192.0) || (y0 > -96.0 && y1 <= -96.0)) {
            e->phase = 1;
        }
    }
    if (e->phase == 1) {
        e->phase = 0;
        // Kinds above 9 use the last code, and the code reaches the crawler as its frame. Example:
        // kind 4 gives 110, with down and left both fixed true.
        static constexpr int16_t ROUTE[10] = {0, 1010, 1001, 1011, 110, 101, 111, 1110, 1101, 1111};
        const int16_t route = ROUTE[std::min(e->childCount, 9)];
        // Spawns enemy kind 92 on the launcher's angle, 32 units behind it.
        SpawnEnemy(92, 0, e->angle, nullptr, 0, 0, route, RotateOffsetX(e->mapX, -32.0, 0.0, e->angle),
                   RotateOffsetY(e->mapY, -32.0, 0.0, e->angle));
    }
}
