// The second boss of the stage 7 chain: a core between two pillars that slide in and dock,
// fighting on three tracks; its NORMAL form carries beams with lasers and guns. Each form
// fills its hit points while it comes in, fights for a limited time and hands over to the
// next boss of the chain when it ends, beaten or timed out.
#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_second_boss.h"

namespace {

constexpr int32_t FULL_HIT_POINTS = 9600;
constexpr int32_t SCORE_VALUE = 19400;
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t KILL_SCORE = 50000;
constexpr int16_t PIECE = 31, NORMAL_PART = 32, SHIELD = 34;
constexpr double SLIDE = 2.8;
constexpr double ULTRA_GLIDE_X = 4.8, HARD_GLIDE = 3.2, HARD_DASH = 5.6, ORBIT_RADIUS = 144.0;

// The track the core holds: -1 upper, 0 middle, +1 lower.
int32_t& Track(Enemy* e) { return e->auxA[0]; }
// The step (+1 or -1) that Track takes next; StepTracks flips it at either end so the core runs
// -1, 0, 1, 0, -1 and so on.
int32_t& TrackStep(Enemy* e) { return e->auxA[1]; }
// Frames the core has held its current track; the track changes when this reaches the hold count.
int32_t& TrackFrames(Enemy* e) { return e->auxA[2]; }
// The HARD form's orbit.
int32_t& OrbitCentreX(Enemy* e) { return e->auxA[3]; }
// Orbit angle, current turn speed and the per-frame change of that speed live in the scratch
// fields; only the HARD form uses them.
double& OrbitAngle(Enemy* e) { return e->scratch1; }
double& TurnSpeed(Enemy* e) { return e->scratch2; }
double& LastStep(Enemy* e) { return e->scratch3; }

// One piece in spawn order: its list B slot, part type, cell, the slot it hangs on and its offset
// and angle from there.
struct PieceRow {
    int index;
    int16_t type;
    int cell;
    int parent;   // list B index, -1 = the core
    double dx, dy;
    int32_t angle;
};

// In spawn order: a piece always comes after the one it hangs on.
constexpr PieceRow NORMAL_PIECES[] = {
    {5, PIECE, 0, -1, 0, -336, 0},       {0, PIECE, 2, 5, -80, 17, 512},      {1, PIECE, 3, 5, -76, -2, 512},
    {2, PIECE, 3, 5, -69, -16, 512},     {3, PIECE, 3, 5, -62, -30, 512},     {4, NORMAL_PART, 10, 5, 0, -30, 768},
    {11, PIECE, 1, -1, 0, 336, 0},       {6, PIECE, 2, 11, -80, -17, 512},    {7, PIECE, 3, 11, -76, 2, 512},
    {8, PIECE, 3, 11, -69, 16, 512},     {9, PIECE, 3, 11, -62, 30, 512},     {10, NORMAL_PART, 10, 11, 0, 30, 256},
    {13, NORMAL_PART, 0, 4, 64, 32, 256}, {12, NORMAL_PART, 2, 13, -154, 0, 512}, {14, NORMAL_PART, 3, 13, -32, -16, 768},
    {15, NORMAL_PART, 3, 13, 19, -16, 768}, {16, NORMAL_PART, 6, 13, -80, 0, 512}, {18, NORMAL_PART, 1, 10, 64, -32, 768},
    {17, NORMAL_PART, 2, 18, -154, 0, 512}, {19, NORMAL_PART, 3, 18, -32, 16, 256}, {20, NORMAL_PART, 3, 18, 19, 16, 256},
    {21, NORMAL_PART, 6, 18, -80, 0, 512},  {22, SHIELD, 0, -1, 0, 0, 0},
};

// The HARD form has only the two pillars and the shield in list B; its satellites go in list A.
constexpr PieceRow HARD_PIECES_B[] = {
    {4, PIECE, 0, -1, 0, -336, 0},   {0, PIECE, 2, 4, -80, 17, 512},  {1, PIECE, 3, 4, -76, -2, 512},
    {2, PIECE, 3, 4, -69, -16, 512}, {3, PIECE, 3, 4, -62, -30, 512}, {9, PIECE, 1, -1, 0, 336, 0},
    {5, PIECE, 2, 9, -80, -17, 512}, {6, PIECE, 3, 9, -76, 2, 512},   {7, PIECE, 3, 9, -69, 16, 512},
    {8, PIECE, 3, 9, -62, 30, 512},  {10, SHIELD, 0, -1, 0, 0, 0},
};

// A piece the pool could not give leaves its entry empty, and whatever hangs on it is
// left off too (it would have nothing to be placed on).
constexpr int16_t HARD_PART = 33;

// The NORMAL form's pillars and parts (minus its beam parts), with a HARD_PART assembly hung on
// each of slots 4 and 10.
constexpr PieceRow ULTRA_PIECES[] = {
    {5, PIECE, 0, -1, 0, -336, 0},       {0, PIECE, 2, 5, -80, 17, 512},      {1, PIECE, 3, 5, -76, -2, 512},
    {2, PIECE, 3, 5, -69, -16, 512},     {3, PIECE, 3, 5, -62, -30, 512},     {4, NORMAL_PART, 10, 5, 0, -30, 768},
    {11, PIECE, 1, -1, 0, 336, 0},       {6, PIECE, 2, 11, -80, -17, 512},    {7, PIECE, 3, 11, -76, 2, 512},
    {8, PIECE, 3, 11, -69, 16, 512},     {9, PIECE, 3, 11, -62, 30, 512},     {10, NORMAL_PART, 10, 11, 0, 30, 256},
    {18, HARD_PART, 6, 4, 48, 0, 768},   {12, HARD_PART, 9, 18, 14, -21, 748}, {13, HARD_PART, 9, 18, 29, -21, 768},
    {14, HARD_PART, 9, 18, 44, -21, 788}, {15, HARD_PART, 9, 18, 14, 21, 276}, {16, HARD_PART, 9, 18, 29, 21, 256},
    {17, HARD_PART, 9, 18, 44, 21, 236}, {19, HARD_PART, 7, 18, 58, 0, 512},  {20, HARD_PART, 8, 19, 58, 0, 512},
    {27, HARD_PART, 6, 10, 48, 0, 256},  {21, HARD_PART, 9, 27, 14, -21, 748}, {22, HARD_PART, 9, 27, 29, -21, 768},
    {23, HARD_PART, 9, 27, 44, -21, 788}, {24, HARD_PART, 9, 27, 14, 21, 276}, {25, HARD_PART, 9, 27, 29, 21, 256},
    {26, HARD_PART, 9, 27, 44, 21, 236}, {28, HARD_PART, 7, 27, 58, 0, 512},  {29, HARD_PART, 8, 28, 58, 0, 512},
    {30, SHIELD, 0, -1, 0, 0, 0},
};

template <size_t N>
void SpawnPiecesB(Enemy* e, const PieceRow (&rows)[N])
{
    for (const PieceRow& r : rows) {
        Part* parent = nullptr;
        // A parent of -1 attaches the row to the core with no parent; otherwise the parent is
        // looked up by slot, which only works because the tables list parents first.
        if (r.parent >= 0 && (parent = PieceB(e, r.parent)) == nullptr) continue;
        AttachPieceB(e, r.index, r.type, r.dx, r.dy, r.angle, parent, r.cell);
    }
}

// Three satellites 341 apart, each with three spokes and a core gun, in list A.
void SpawnSatellites(Enemy* e)
{
    for (int k = 0; k < 3; ++k) {
        // Satellite k takes list A slots 5k to 5k+4; 341 is a third of 1024, so the satellites sit
        // 480 out at thirds of a turn, and the spokes likewise around their satellite.
        const int first = k * 5;
        Part* satellite = AttachPieceA(e, first, HARD_PART, 480, 0, k * 341, nullptr, 0);
        // A satellite that could not be given also drops its spokes and gun.
        if (satellite == nullptr) continue;
        for (int spoke = 0; spoke < 3; ++spoke)
            AttachPieceA(e, first + 1 + spoke, HARD_PART, 0, 0, spoke * 341, satellite, 1);
        AttachPieceA(e, first + 4, HARD_PART, 0, 0, 0, satellite, 2);
    }
}

void SpawnPieces(Enemy* e)
{
    if (e->typeId == S7_SECOND_BOSS_HARD) {
        SpawnSatellites(e);
        SpawnPiecesB(e, HARD_PIECES_B);
    } else if (e->typeId == S7_SECOND_BOSS_ULTRA) {
        SpawnPiecesB(e, ULTRA_PIECES);
    } else {
        SpawnPiecesB(e, NORMAL_PIECES);
    }
}

// Gives the velocity that takes the core to view y 0: +speed from above, -speed from below, 0 on
// the line.
double TowardCentre(const Enemy* e, double speed = SLIDE);

void SetUp(Enemy* e)
{
    e->radius = 96.0;
    e->maxHitPoints = e->hitPoints = FULL_HIT_POINTS;
    e->cullMargin = -1.0;
    e->scoreValue = SCORE_VALUE;
    e->hitRadius[0] = 80;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    SpawnPieces(e);
    e->speed = 0.0;
    e->frame = 0;
    e->state = ENEMY_ACTIVE;
    e->angle = 0;
    e->timeLimit = TIME_LIMIT;
    e->childCount = 0;
    // hit points start at 1 and fill back to 9600 at 180 per frame while the boss appears (54
    // frames), and collisionMode stays 0 until they are full.
    e->hitPoints = 1;
    e->collisionMode = 0;
    e->phase = S7B2_APPEARING;
    if (e->typeId == S7_SECOND_BOSS_HARD) {
        e->velY = TowardCentre(e, HARD_GLIDE);
        SetSecondBossSpinStep(e, 0);
        return;
    }
    // A random start track; from -1 the first step is down, from 0 or +1 it is up.
    Track(e) = rand_game() % 3 - 1;
    TrackStep(e) = Track(e) == -1 ? 1 : -1;
    TrackFrames(e) = 0;
    if (e->typeId == S7_SECOND_BOSS_ULTRA) {
        // The ULTRA form glides toward view x 192 at 4.8 and toward y 0 at 3.2; the HARD form
        // above glides only in y.
        e->velX = e->viewX < 192 ? ULTRA_GLIDE_X : e->viewX > 192 ? -ULTRA_GLIDE_X : 0.0;
        e->velY = TowardCentre(e, HARD_GLIDE);
    }
}

void SetBurst(const Enemy* e, int index, int16_t burst)
{
    // Sets the burst of a list B piece if it exists; it holds the shield's at 1 while the boss
    // appears and clears it once the pillars dock.
    if (Part* p = PieceB(e, index)) p->workPhase = burst;
}

double TowardCentre(const Enemy* e, double speed) { return e->viewY < 0 ? speed : e->viewY > 0 ? -speed : 0.0; }

void ToCentreLine(Enemy* e)
{
    // Snaps to y 0 only once the move has reached or crossed the line in its direction of travel;
    // at viewY -2 and velY 3.2, the move to 1.2 is snapped back to 0. With velY 0 nothing changes.
    if ((e->velY > 0 && e->viewY >= 0) || (e->velY < 0 && e->viewY <= 0)) {
        e->viewY = 0.0;
        MapFromView(e);
        e->velY = 0.0;
    }
}

// A missing upper pillar counts as docked: the fight must not wait for it forever.
bool PillarsDocked(const Enemy* e, int upperPillar)
{
    const Part* pillar = PieceB(e, upperPillar);
    // The pillar counts only at exactly the docked offset.
    return pillar == nullptr || pillar->offsetY == -S7B2_DOCKED_OFFSET;
}

// Where the NORMAL and ULTRA forms stand and how long: left and right stations, the
// view x left of which it brakes in phase 1, and the frames of phases 1 and 3.
struct Stations {
    // left and right are the view x stations of the slides; leftFrames and rightFrames bound
    // childCount in phases 1 and 3; shield is the list B slot of the shield.
    double left, brakeLeft, right;
    int32_t leftFrames, rightFrames;
    int shield;
};
constexpr Stations NORMAL_STATIONS = {192, 192, 320, 192, 96, S7B2_NORMAL_SHIELD};
// The ULTRA form brakes only once past x 128, so at 0.25 per frame from 2.8 it needs 12 more
// frames to stop beyond its left station.
constexpr Stations ULTRA_STATIONS = {192, 128, 352, 128, 96, S7B2_ULTRA_SHIELD};

// The ULTRA form glides to view x 192 while it comes in.
void ToStartColumn(Enemy* e)
{
    if ((e->velX > 0 && e->viewX >= 192) || (e->velX < 0 && e->viewX <= 192)) {
        e->viewX = 192.0;
        MapFromView(e);
        e->velX = 0.0;
    }
}

void StepNormalPhase(Enemy* e)
{
    const bool ultra = e->typeId == S7_SECOND_BOSS_ULTRA;
    const Stations& st = ultra ? ULTRA_STATIONS : NORMAL_STATIONS;
    switch (e->phase) {
    case S7B2_APPEARING:
        if (ultra) {
            ToStartColumn(e);
            ToCentreLine(e);
        }
        SetBurst(e, st.shield, 1);
        e->hitPoints = ApproachInt(e->hitPoints, e->maxHitPoints, 180);
        // The NORMAL form docks once its hit points are full; the ULTRA form must also have
        // finished both glides. Setting collisionMode starts the time limit in StepActive.
        if (e->hitPoints == e->maxHitPoints && (!ultra || (e->velX == 0.0 && e->velY == 0.0))) {
            e->phase = S7B2_DOCKING;
            e->collisionMode = 2;
        }
        break;
    case S7B2_DOCKING:
        if (PillarsDocked(e, S7B2_UPPER_PILLAR)) {
            e->phase = 0;
            SetBurst(e, st.shield, 0);
        }
        break;
    // Phases 0 to 3 loop: slide left, wait leftFrames + 1 frames (193 for NORMAL), slide right,
    // wait rightFrames + 1 frames (97).
    case 0:
        // Already at or left of the station, the core does not slide.
        e->velX = e->viewX > st.left ? -SLIDE : 0.0;
        e->phase = 1;
        e->childCount = 0;
        break;
    case 1:
        if (e->viewX <= st.brakeLeft) e->velX = Approach(e->velX, 0.25, 0.0);
        if (++e->childCount > st.leftFrames) e->phase = 2;
        break;
    case 2:
        e->velX = e->viewX < st.right ? SLIDE : 0.0;
        e->phase = 3;
        e->childCount = 0;
        break;
    case 3:
        if (e->viewX >= st.right) e->velX = Approach(e->velX, 0.25, 0.0);
        if (++e->childCount > st.rightFrames) e->phase = 0;
        break;
    // Out of time, the core heads to the centre line; once there it dies with the kill score on
    // DIFF_NORMAL and ends without it on any other difficulty.
    case S7B2_TIMED_OUT:
        e->velY = TowardCentre(e);
        e->phase = S7B2_LEAVING;
        break;
    case S7B2_LEAVING:
        ToCentreLine(e);
        if (e->velY == 0.0) e->state = gDifficulty == DIFF_NORMAL ? ENEMY_DYING : ENEMY_FINISHED;
        break;
    default:
        break;
    }
}

void StepOrbit(Enemy* e)
{
    // The core's view position comes from the orbit alone, 144 around OrbitCentreX on y 0.
    e->viewX = RotateOffsetX(OrbitCentreX(e), ORBIT_RADIUS, 0.0, OrbitAngle(e));
    e->viewY = RotateOffsetY(0.0, ORBIT_RADIUS, 0.0, OrbitAngle(e));
    MapFromView(e);
    OrbitAngle(e) = WrapAngle(OrbitAngle(e) + TurnSpeed(e));
    // A frame either turns, its fire clock counting double, or brakes: a turn that ends
    // brakes from the next frame on.
    if (const int32_t m = SecondBossSpinStep(e); m % 2 == 0) {
        // The turn speed changes by a hundredth of its target each frame, so it reaches the target
        // in 100 frames; braking reuses that step and also takes 100 frames.
        const double target = SecondBossSpinTarget(m, 0.4) * 0.75;
        LastStep(e) = std::fabs(target) / 100;
        TurnSpeed(e) = Approach(TurnSpeed(e), LastStep(e), target);
        // A turn lasts until fireClock passes 1800; fireClock is reset when the braking ends.
        if (++e->fireClock > 1800) SetSecondBossSpinStep(e, m + 1);
    } else {
        TurnSpeed(e) = Approach(TurnSpeed(e), LastStep(e), 0.0);
        if (TurnSpeed(e) == 0.0) {
            SetSecondBossSpinStep(e, m + 1);
            e->fireClock = 0;
        }
    }
}

void StepHardPhase(Enemy* e)
{
    switch (e->phase) {
    case S7B2_APPEARING:
        ToCentreLine(e);
        SetBurst(e, S7B2_HARD_SHIELD, 1);
        e->hitPoints = ApproachInt(e->hitPoints, e->maxHitPoints, 180);
        if (e->hitPoints == e->maxHitPoints && e->velY == 0.0) {
            e->phase = S7B2_DOCKING;
            e->collisionMode = 2;
        }
        break;
    case S7B2_DOCKING:
        if (PillarsDocked(e, S7B2_HARD_UPPER_PILLAR)) {
            e->phase = 0;
            SetBurst(e, S7B2_HARD_SHIELD, 0);
        }
        break;
    case 0:
        // Dashes left at 5.6 until x -64, then brakes at 0.4 per frame (14 frames from full speed)
        // and starts orbiting once stopped.
        e->velX = e->viewX > -64 ? -HARD_DASH : 0.0;
        e->phase = 1;
        break;
    case 1:
        if (e->viewX <= -64) e->velX = Approach(e->velX, 0.4, 0.0);
        if (e->velX == 0.0) {
            e->phase = S7B2_ORBITING;
            // Starting at angle 512, half a turn, puts the core at centre - 144; from viewX -70
            // the centre is 74, and 74 - 144 is -70 again, so the orbit begins where the dash
            // stopped.
            OrbitCentreX(e) = TruncToInt32(std::fabs(e->viewX + ORBIT_RADIUS));
            OrbitAngle(e) = 512.0;
            TurnSpeed(e) = 0.0;
            LastStep(e) = 0.0;
            e->fireClock = 0;
        }
        break;
    case S7B2_ORBITING:
        StepOrbit(e);
        break;
    case S7B2_TIMED_OUT:
        e->phase = S7B2_LEAVING;
        break;
    case S7B2_LEAVING:
        // The HARD form explodes and pays the kill when its time runs out, on every difficulty.
        e->state = ENEMY_DYING;
        break;
    default:
        break;
    }
}

void StepTracks(Enemy* e, double height, int32_t holdFrames)
{
    // On the outer tracks velY is set until the core passes ±height and is then snapped back every
    // frame; frames count only while it is there.
    if (Track(e) == -1) {
        if (e->viewY <= -height) {
            e->viewY = -height;
            MapFromView(e);
            ++TrackFrames(e);
        } else {
            e->velY = -SLIDE;
        }
    } else if (Track(e) == 1) {
        if (e->viewY >= height) {
            e->viewY = height;
            MapFromView(e);
            ++TrackFrames(e);
        } else {
            e->velY = SLIDE;
        }
    } else {
        // The middle track counts a frame only if the core was already still at its start, so the
        // arrival frame does not count.
        const bool resting = e->velY == 0.0;
        ToCentreLine(e);
        if (resting) ++TrackFrames(e);
    }
    // NORMAL holds each track 80 frames at height 40, ULTRA 120 frames at 20.
    if (TrackFrames(e) != holdFrames) return;
    Track(e) += TrackStep(e);
    TrackFrames(e) = 0;
    if (Track(e) == 1) TrackStep(e) = -1;
    if (Track(e) == -1) TrackStep(e) = 1;
    // Only a move to the middle gets its velocity here; the outer tracks set theirs on the next
    // frame.
    if (Track(e) == 0) e->velY = TowardCentre(e);
}

void StepActive(Enemy* e)
{
    // The gauge is fed with the hit points from before this frame's step.
    const int32_t hitPoints = e->hitPoints, maxHitPoints = e->maxHitPoints;
    // The time limit runs only once collisionMode is set, so time spent appearing and filling hit
    // points is not counted.
    if (e->timeLimit > 0 && e->collisionMode != 0) --e->timeLimit;
    if (e->timeLimit <= 0 && e->phase < S7B2_TIMED_OUT) e->phase = S7B2_TIMED_OUT;
    // Once the core is at or left of view x 290, the scroll slows by 0.05 per frame to 0.
    if (e->viewX <= 290) gScrollSpeed = Approach(gScrollSpeed, 0.05, 0.0);
    const bool hard = e->typeId == S7_SECOND_BOSS_HARD;
    // While the map still scrolls, the core keeps its map place and its velocity is not applied;
    // after that it moves by velocity in view space, except the HARD form while it orbits.
    if (gScrollSpeed > 0) {
        ViewFromMap(e);
    } else if (!hard || e->phase < S7B2_ORBITING) {
        e->viewX += e->velX;
        e->viewY += e->velY;
        MapFromView(e);
    }
    if (hard) {
        StepHardPhase(e);
    } else {
        StepNormalPhase(e);
        const bool ultra = e->typeId == S7_SECOND_BOSS_ULTRA;
        // Track moves run alongside the phase's x moves, only while SecondBossFighting holds.
        if (SecondBossFighting(e)) StepTracks(e, ultra ? 20.0 : 40.0, ultra ? 120 : 80);
    }
    // A boss that has just left the active state this frame adds nothing to the gauge.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(hitPoints, maxHitPoints, 1);
}

// The end every form shares: the explosion and the kill score when it dies, then the
// hand-over on the first of its two last frames.
void StepEnd(Enemy* e)
{
    switch (e->state) {
    case ENEMY_DYING:
        SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        AddScore(KILL_SCORE);
        e->state = ENEMY_FINISHED;
        break;
    case ENEMY_FINISHED:
        // childCount is reused as a frame count, so HandOverChain runs once and removal follows on
        // the second destroyed frame.
        e->childCount = 0;
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        if (e->childCount == 0) HandOverChain(e);
        if (++e->childCount >= 2) e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void StepSecondBoss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    default:
        StepEnd(e);
        break;
    }
}

}  // namespace

// All three forms share one routine, which chooses its behaviour by typeId.
void EnemyS7_SecondBossNormal(Enemy* e) { StepSecondBoss(e); }
void EnemyS7_SecondBossHard(Enemy* e) { StepSecondBoss(e); }
void EnemyS7_SecondBossUltra(Enemy* e) { StepSecondBoss(e); }
