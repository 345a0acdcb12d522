// Stage 6 mid-boss: a snake that winds over the view on a 96-pixel grid, choosing its turns
// by the quadrant it is in, a ten-step rhythm and where the ship is; its body follows in
// its tracks, armed segments fire to both sides from HARD on and the tail gun backward.
#include <cmath>
#include <cstdlib>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_snake.h"

namespace {

// Runs a stage 6 snake boss that enters from view (-288, 240) until its view Y reaches -64. It
// then moves on a 96-unit grid in view space, alternating runs and quarter turns around a pivot 96
// units aside. At each grid point it chooses its next move from its quadrant, a ten-point rhythm
// and the aim point. When timeLimit runs out, the next grid point sends it straight off the view.
// Twenty-one body pieces, a tail and a tail gun are chained by parentPart and follow each other's
// track histories; armed pieces fire sideways on HARD and up, and the gun fires backward.
constexpr int32_t FULL_HIT_POINTS = 7000;
constexpr double SPEED = 3.2;
constexpr double CELL = 96.0;
constexpr int PIECES = 23;
constexpr int TAIL = 22;

// Working values: the next grid point in scratch5/6, the pivot in scratch1/2, the turn
// counter in childCount, the leave flag in childrenEnded, the grid points reached in
// childrenDestroyed; the track history in auxA/auxB.

void SetUp(Enemy* e)
{
    if (gDifficulty == DIFF_EASY) {
        gBossSlot = -1;
        gScrollSpeed = 1.0;
        e->state = ENEMY_REMOVE;
        return;
    }
    // With too few free parts the head stays ENEMY_NEW and tries again next frame.
    if (CountFreeParts() < PIECES) return;
    e->radius = 48.0;
    e->state = ENEMY_ACTIVE;
    e->cullMargin = -1.0;
    e->viewX = -288.0;
    e->viewY = 240.0;
    MapFromView(e);
    e->hitRadius[0] = 30;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->maxHitPoints = FULL_HIT_POINTS;
    e->scoreValue = 16600;
    // Hit points stay -1 while entering; StepActive gives the full value once frame reaches 3.
    e->hitPoints = -1;
    e->collisionMode = 2;
    gBossSlot = static_cast<int16_t>(e->slotIndex);
    e->timeLimit = 3600;
    e->speed = SPEED;
    e->scratch5 = -288.0;
    e->scratch6 = -64.0;
    // Phase -1 is the entry. The pivot stays unset until the first turn.
    e->phase = -1;
    e->scratch1 = e->scratch2 = -1.0;
    e->childCount = 0;
    e->childrenEnded = e->childrenDestroyed = 0;
    e->angleF = 768.0;
    e->angle = 768;
    e->frame = 0;
    for (int i = 0; i < 16; ++i) {
        e->auxA[i] = static_cast<int32_t>(e->mapX);
        e->auxB[i] = static_cast<int32_t>(e->mapY);
    }
    // head -> A0 -> A11 -> A1 -> A12 -> ... -> A20 -> A10 -> A22 (tail) -> A21 (tail gun)
    Part* prev = nullptr;
    // Even k attaches pieces 0 to 10 with frame 0, and odd k attaches pieces 11 to 20 with frame
    // 1, which StepSegment treats as armed.
    for (int k = 0; k <= 20; ++k) {
        const int index = k % 2 == 0 ? k / 2 : 11 + k / 2;
        prev = AttachPieceA(e, index, 29, 0.0, 0.0, 0, prev, k % 2);
        if (!prev) {
            // Any refused piece removes the head.
            e->state = ENEMY_REMOVE;
            return;
        }
    }
    Part* tail = AttachPieceA(e, TAIL, 29, 0.0, 0.0, 0, prev, 5);
    if (!tail || !AttachPieceA(e, 21, 29, -23.0, 0.0, 0, tail, 6)) e->state = ENEMY_REMOVE;
}

void SnapToGrid(Enemy* e)
{
    e->viewX = e->scratch5;
    e->viewY = e->scratch6;
    MapFromView(e);
}

// Runs are phases 10 to 13, with heading (phase - 10) * 256, and move the target cells * 96 units
// along it. Example: StartRun(e, 12, 3) heads 512 and moves the target 288 units.
void StartRun(Enemy* e, int16_t run, double cells)
{
    e->phase = run;
    const double heading = (run - 10) * 256.0;
    e->scratch5 += VelocityX(heading, cells * CELL);
    e->scratch6 += VelocityY(heading, cells * CELL);
    e->childCount = 0;
}

void StartTurn(Enemy* e, int16_t turn)
{
    e->phase = turn;
    e->childCount = 0;
}

// In the second half of each ten-point rhythm a dash is always wanted. Otherwise the aim point
// must be over 96 units ahead in the run direction and farther off horizontally than vertically.
bool DashWanted(const Enemy* e, bool right)
{
    const double x = e->viewX, y = e->viewY, ax = GetAimPointX(), ay = GetAimPointY();
    if (e->childrenDestroyed % 10 >= 5) return true;
    const bool ahead = right ? ax > x + 96.0 : ax < x - 96.0;
    return ahead && std::fabs(ay - y) < std::fabs(ax - x);
}

// A run on heading 0 may dash three cells when x < 0, and one on 512 when x > 0, but neither when
// y is exactly 0. Otherwise it turns by quadrant. A vertical run turns toward the centre when
// beyond 128 units, and in the middle turns toward the aim point in the first half of the rhythm
// and away from it in the second.
void ChooseAtGridPoint(Enemy* e)
{
    const double x = e->viewX, y = e->viewY;
    const bool aimRight = GetAimPointX() > x;
    const bool toward = e->childrenDestroyed % 10 < 5;
    switch (e->phase) {
    case 10:
        if (x < 0.0 && y != 0.0 && DashWanted(e, true)) StartRun(e, 10, 3);
        else StartTurn(e, (x < 0.0 ? y < 0.0 : (x > 0.0 && y < 0.0)) ? 1 : 7);
        break;
    case 12:
        if (x > 0.0 && y != 0.0 && DashWanted(e, false)) StartRun(e, 12, 3);
        else StartTurn(e, (x > 0.0 ? y < 0.0 : (x < 0.0 && y < 0.0)) ? 5 : 3);
        break;
    case 11:
        if (x < -128.0) StartTurn(e, 4);
        else if (x > 128.0) StartTurn(e, 2);
        else StartTurn(e, (aimRight == toward) ? 4 : 2);
        break;
    default:
        if (x < -128.0) StartTurn(e, 0);
        else if (x > 128.0) StartTurn(e, 6);
        else StartTurn(e, (aimRight == toward) ? 0 : 6);
        break;
    }
}

void Turn(Enemy* e)
{
    struct TurnRow { double pivotX, pivotY, gridX, gridY; int16_t end, run; };
    // Each row places the pivot 96 units aside and moves the target one cell diagonally to where
    // the turn ends. Example: turn 0 from heading 768 pivots at +96 x, ends at offset (96, -96)
    // heading 0, and then StartRun adds one more cell.
    static constexpr TurnRow TURNS[8] = {
        {96, 0, 96, -96, 0, 10},   {0, 96, 96, 96, 256, 11},  {-96, 0, -96, 96, 512, 12}, {0, -96, -96, -96, 768, 13},
        {96, 0, 96, 96, 0, 10},    {0, 96, -96, 96, 256, 11}, {-96, 0, -96, -96, 512, 12}, {0, -96, 96, -96, 768, 13},
    };
    const TurnRow& t = TURNS[e->phase];
    // Pivot and target are set only on the first frame, while childCount is still 0.
    if (e->childCount == 0) {
        e->scratch1 = e->viewX + t.pivotX;
        e->scratch2 = e->viewY + t.pivotY;
        e->scratch5 += t.gridX;
        e->scratch6 += t.gridY;
    }
    ++e->childCount;
    const double old = e->angleF;
    const double lean = e->phase < 4 ? -248.0 : 248.0;
    e->angleF = WrapAngle(AngleBetween(e->viewX, e->viewY, e->scratch1, e->scratch2) + lean);
    // Snapping heading and position at each turn's end keeps rounding from carrying over to the
    // next turn.
    if (IsAngleBetween(t.end, old, e->angleF)) {
        e->angleF = t.end;
        SnapToGrid(e);
        StartRun(e, t.run, 1);
    }
}

void Run(Enemy* e)
{
    const double heading = (e->phase - 10) * 256.0;
    // along is the remaining distance to the target, projected on the heading; it reaches 0 or
    // less in the frame the head passes the target.
    const double along = e->phase % 2 == 0 ? (e->scratch5 - e->viewX) * VelocityX(heading, 1.0)
                                            : (e->scratch6 - e->viewY) * VelocityY(heading, 1.0);
    if (along > 0.0) return;
    SnapToGrid(e);
    // childrenDestroyed counts the grid points reached and drives the ten-point rhythm.
    ++e->childrenDestroyed;
    ChooseAtGridPoint(e);
    // The leave flag set by the timer becomes 2 at the next grid point. This replaces the choice
    // just made with a straight run 3840 units along the current heading, after which StepActive
    // despawns the head once it is off the view.
    if (e->childrenEnded > 0 && ++e->childrenEnded == 2) {
        e->phase = static_cast<int16_t>(10 + static_cast<int>(heading / 256.0));
        e->angleF = heading;
        e->scratch5 = e->viewX + VelocityX(heading, 3840.0);
        e->scratch6 = e->viewY + VelocityY(heading, 3840.0);
        e->childCount = 0;
    }
}

void StepActive(Enemy* e)
{
    // The frame the time runs out is the frame it starts to leave.
    if (e->timeLimit > 0) --e->timeLimit;
    if (e->timeLimit <= 0 && e->childrenEnded == 0) e->childrenEnded = 1;
    if (e->childrenEnded == 0) {
        // Frame steps up every third age, and the full hit points arrive at 3. While leaving, hit
        // points return to -1 and frame steps down while it exceeds childCount.
        if (e->phase >= 0 && e->frame < 3 && e->age % 3 == 0 && ++e->frame == 3) e->hitPoints = FULL_HIT_POINTS;
    } else if (e->frame > e->childCount) {
        e->hitPoints = -1;
        if (e->age % 3 == 0) --e->frame;
    }
    // Despawning resets the scroll speed and the boss slot, as a kill does.
    if (e->childrenEnded >= 2 && DespawnIfOffView(e)) {
        gScrollSpeed = 1.0;
        gBossSlot = -1;
        return;
    }
    if (e->phase == -1) {
        // The first turn, turn 0, starts directly, without ChooseAtGridPoint and without counting
        // a grid point.
        if (e->viewY <= e->scratch6) {
            SnapToGrid(e);
            e->phase = 0;
            e->childCount = 0;
        }
    } else if (e->phase >= 0 && e->phase <= 7) {
        Turn(e);
    } else if (e->phase >= 10 && e->phase <= 13) {
        Run(e);
    }
    e->angle = static_cast<int16_t>(e->angleF);
    // The head moves in map coordinates at a fixed SPEED, while the grid tests use view
    // coordinates; SnapToGrid converts back with MapFromView.
    e->mapX += VelocityX(e->angle, SPEED);
    e->mapY += VelocityY(e->angle, SPEED);
    ViewFromMap(e);
    PushTrack(e->auxA, e->auxB, e->mapX, e->mapY);
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(e->hitPoints, FULL_HIT_POINTS, 1);
}

// ---- body, tail and tail gun ----

void SetUpPart(Part* p)
{
    p->radius = 32.0;
    p->jointAngle = static_cast<int16_t>(p->angle);
    p->state = PART_ACTIVE;
    // The tail gun, frame 6, needs only radius and state, since PlacePartOnLinkedPart positions it
    // each frame.
    if (p->frame == 6) return;
    p->hitRadius[0] = 25;
    p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->placed = 1;
    p->mapX = p->owner->mapX;
    p->mapY = p->owner->mapY;
    p->viewX = MapToViewX(p->mapX);
    p->viewY = MapToViewY(p->mapY);
    for (int i = 0; i < 16; ++i) {
        p->auxA[i] = static_cast<int32_t>(p->mapX);
        p->auxB[i] = static_cast<int32_t>(p->mapY);
    }
}

void FireSideShot(const Part* p, double dy, double heading)
{
    const double x = RotateOffsetX(p->mapX, 0.0, dy, p->drawAngle);
    const double y = RotateOffsetY(p->mapY, 0.0, dy, p->drawAngle);
    SpawnBullet(19, 1, 0, 0, 0, x, y, 1.7, WrapAngleInt(static_cast<int32_t>(heading)), 16.0);
}

// Each piece takes entry 8 of its predecessor's track, about 25.6 units back at speed 3.2, and
// faces a point 4 units behind the predecessor.
void StepSegment(Part* p)
{
    const Enemy* head = p->owner;
    const Part* prev = p->parentPart;
    p->mapX = prev ? prev->auxA[8] : head->auxA[8];
    p->mapY = prev ? prev->auxB[8] : head->auxB[8];
    p->viewX = MapToViewX(p->mapX);
    p->viewY = MapToViewY(p->mapY);
    const double prevX = prev ? prev->mapX : head->mapX, prevY = prev ? prev->mapY : head->mapY;
    const double prevAngle = prev ? prev->drawAngle : head->angle;
    p->drawAngle = AngleBetween(p->mapX, p->mapY, RotateOffsetX(prevX, -4.0, 0.0, prevAngle),
                                RotateOffsetY(prevY, -4.0, 0.0, prevAngle));
    if (head->speed > 0.0) PushTrack(p->auxA, p->auxB, p->mapX, p->mapY);
    // Armed pieces fire only while the head has positive hit points. Each shot in the pair leaves
    // 48 units to one side and flies at right angles to the body.
    if (p->frame == 1 && head->hitPoints > 0 && gDifficulty >= DIFF_HARD && IsPartFireTime(p, 8, 4, 1, 0)) {
        p->frame = 2;
        p->workInts[0] = 0;
        FireSideShot(p, -48.0, p->drawAngle - 256.0);
        FireSideShot(p, 48.0, p->drawAngle + 256.0);
    }
    // The firing animation counts its first frame in the frame the pair leaves.
    if (p->frame >= 2 && p->frame <= 4 && ++p->workInts[0] % 3 == 0 && ++p->frame > 4) p->frame = 1;
}

void StepTailGun(Part* p)
{
    const Enemy* head = p->owner;
    PlacePartOnLinkedPart(p);
    // The gun faces half a turn from the tail's drawAngle, pointing back along the body.
    if (p->parentPart) p->drawAngle = p->angle = WrapAngle(p->parentPart->drawAngle + 512.0);
    if (head->hitPoints > 0 && IsPartFireTime(p, 8, 4, 2, 0)) {
        p->recoil = 8.0;
        const double x = RotateOffsetX(p->mapX, 28.0, 0.0, p->angle);
        const double y = RotateOffsetY(p->mapY, 28.0, 0.0, p->angle);
        SpawnBullet(20, 1, 0, 0, 0, x, y, 2.4, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
    }
}

}  // namespace

// Shifts a sixteen-entry history one place older and stores the new point, truncated to int, at
// entry 0. Followers read entry 4 (crawler) or entry 8 (this boss).
void PushTrack(int32_t* xs, int32_t* ys, double x, double y)
{
    for (int i = 15; i > 0; --i) {
        xs[i] = xs[i - 1];
        ys[i] = ys[i - 1];
    }
    xs[0] = static_cast<int32_t>(x);
    ys[0] = static_cast<int32_t>(y);
}

// Headings a quarter turn or more apart never count, so a wrap across the circle cannot look like
// a crossing. Otherwise it is true when target is on or between a and b. Example: target 256, a
// 250, b 262 give differences of opposite sign, so true.
bool IsAngleBetween(int16_t target, double a, double b)
{
    if (std::fabs(AngleDiff(a, b)) >= 256.0) return false;
    return AngleDiff(target, a) * AngleDiff(target, b) <= 0.0;
}

void EnemyS6_MidBoss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    // Death takes two frames: one huge explosion, then a second explosion with the effect, sound,
    // 60 frames of shake, 50000 points, the scroll and slot reset and the achievement.
    case ENEMY_DYING:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        SpawnEffect(4, 0, 0, 0, e->mapX, e->mapY, 1.0, 1.0);
        RequestSoundEffect(1, 21);
        ShakeScreenFor(60);
        gBossSlot = -1;
        AddScore(50000);
        gScrollSpeed = 1.0;
        e->state = ENEMY_REMOVE;
        UnlockUnlessReplay(KILLBOSS_6_1);
        break;
    default:
        break;
    }
}

void PartS6_MidBossPart(Part* p)
{
    Enemy* head = p->owner;
    if (!head) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        SetUpPart(p);
        break;
    case PART_ACTIVE:
        if (p->frame == 6) StepTailGun(p);
        else StepSegment(p);
        break;
    case PART_DYING:
        // The tail gun no longer sends its head back to dying: a head already past its
        // death would explode, pay and shake a second time.
        if (p->frame != 6) SpawnTinyExplosion(1, p->mapX, p->mapY);
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}
