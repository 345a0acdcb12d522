// Stage 5 boss: the spinning body that dashes across the screen with its two chains of
// pods, opens its core once every pod is gone, leaves when its time is up, and pays its
// end after a drifting explosion sequence.
#include <algorithm>
#include <cstdlib>

#include "core/achievements.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/score.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_boss_layout.h"
#include "stages/stage5-8/hit_circles.h"

namespace {

// The body's maximum; its hitPoints take this value only once the core has fully opened, and it is
// also the base of the gauge's divisor.
constexpr int32_t FULL_HIT_POINTS = 1920;
// Added by StepWreck when the wreck finally blows, on top of scoreValue.
constexpr int32_t FINAL_SCORE = 100000;
// The number of entries in LIST_B; SetUp counts them among the parts it needs free.
constexpr int LIST_B_PIECES = 13;

// Working values: spin value, spin rate, spin target in scratch1..3; the dash target in
// scratch5/6; the dash's frame counter in childCount and the dash counter in childrenLeft.
double& Spin(Enemy* e) { return e->scratch1; }
double& SpinRate(Enemy* e) { return e->scratch2; }
double& SpinTarget(Enemy* e) { return e->scratch3; }

// S5BossChainLinks and S5BossChainPods test this on every call, so every list A index in the
// layout depends on gDifficulty.
bool Hard() { return gDifficulty >= DIFF_HARD; }

// Returns false at the first attach that fails or the first missing parent. On normal the chains
// take list A 0..6 and 7..13, pods and plates 14..25 and the turrets 26 and 27; on hard the chains
// take 0..21, pods and plates 22..41 and the turrets 42 and 43.
bool SpawnLayout(Enemy* e)
{
    const int links = S5BossChainLinks(), pods = S5BossChainPods();
    for (int side = 0; side < 2; ++side) {
        const int head = side * links;
        // Each chain head hangs on the owner 146 to one side, the right one at angle 0 and the
        // left one at 512.
        if (!AttachPieceA(e, head, 25, side == 0 ? 146.0 : -146.0, 0.0, side == 0 ? 0 : 512, nullptr, 0)) return false;
        for (int i = 1; i < links; ++i) {
            Part* prev = PieceA(e, head + i - 1);
            const int cell = i == links - 1 ? 2 : (i % 2 == 1 ? 3 : 0);
            // Every further link sits 40 on from the one before. Its angle 2*i becomes its
            // starting wave phase in the segment code (angle times 40, so link 3 starts at 240).
            // The last argument marks the tip with 2, odd links with 3 and even links with 0.
            if (!prev || !AttachPieceA(e, head + i, 25, 40.0, 0.0, 2 * i, prev, cell)) return false;
        }
    }
    // Pods on the even links, plates on the odd ones: right pods, right plates, left pods,
    // left plates.
    for (int group = 0; group < 4; ++group) {
        const int chainHead = group < 2 ? 0 : links;
        const int onOdd = group % 2;
        for (int k = 0; k < pods; ++k) {
            Part* link = PieceA(e, chainHead + 2 * k + onOdd);
            // Link 2k carries pod k and link 2k+1 carries its plate; on normal, group 2 (left
            // pods) with k 1 lands on 14 + 6 + 1 = 21.
            const int index = 2 * links + group * pods + k;
            if (!link || !AttachPieceA(e, index, 25, 0.0, 0.0, 0, link, onOdd ? 1 : 4)) return false;
        }
    }
    const int turret = S5BossUpperTurret();
    // The two turrets sit 85 above and below the centre; the first is the one Dash checks for a
    // running beam.
    if (!AttachPieceA(e, turret, 24, 0.0, -85.0, 768, nullptr, 8)) return false;
    if (!AttachPieceA(e, turret + 1, 24, 0.0, 85.0, 256, nullptr, 8)) return false;

    struct Piece { int index; double dx, dy; int angle, parent, cell; };
    // Parents come before their children in this table, since PieceB must already find them;
    // parent -1 hangs a piece on the owner. Each quarter (3, 6, 9, 12) carries two cell 9 guns,
    // and entry 0 is the core.
    static constexpr Piece LIST_B[LIST_B_PIECES] = {
        {0, 0, 0, 0, -1, 4},      {3, -80, -80, 0, -1, 0},  {1, 16, -48, 768, 3, 9},  {2, -48, 16, 512, 3, 9},
        {6, 80, -80, 0, -1, 1},   {4, -16, -48, 768, 6, 9}, {5, 48, 16, 0, 6, 9},     {9, -80, 80, 0, -1, 2},
        {7, 16, 48, 256, 9, 9},   {8, -48, -16, 512, 9, 9}, {12, 80, 80, 0, -1, 3},   {10, -16, 48, 256, 12, 9},
        {11, 48, -16, 0, 12, 9},
    };
    for (const Piece& p : LIST_B) {
        Part* parent = p.parent < 0 ? nullptr : PieceB(e, p.parent);
        if (p.parent >= 0 && !parent) return false;
        if (!AttachPieceB(e, p.index, 24, p.dx, p.dy, p.angle, parent, p.cell)) return false;
    }
    return true;
}

// While parts are short it returns with the state still ENEMY_NEW, so the next frame tries again;
// it needs 41 free parts below hard and 57 on hard and above.
void SetUp(Enemy* e)
{
    // The quota boss is built whole or waits for room: removing it for a full pool, as a
    // plain set-up would, leaves a stage that can never be cleared.
    if (CountFreeParts() < 2 * S5BossChainLinks() + 4 * S5BossChainPods() + 2 + LIST_B_PIECES) return;
    e->radius = 128.0;
    e->cullMargin = -1.0;
    e->maxHitPoints = FULL_HIT_POINTS;
    e->scoreValue = 8600;
    // Stays -1 while the core is shut; the gauge swaps in the body's maximum as soon as an open
    // pod is added to it.
    e->hitPoints = -1;
    static constexpr uint16_t R[5] = {64, 40, 40, 33, 33};
    static constexpr int16_t X[5] = {0, 0, 0, -86, 86};
    static constexpr int16_t Y[5] = {0, -54, 54, 0, 0};
    SetHitCircles(e, R, X, Y);
    e->speed = 4.8;
    e->angleF = 512.0;
    e->frame = 0;
    e->angle = 256;
    // Enters from the right at view x 624 with heading 512; phase -2 carries it along until view x
    // drops below -256.
    e->viewX = 624.0;
    e->viewY = 0.0;
    MapFromView(e);
    if (!SpawnLayout(e)) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->phase = -2;
    e->scratch5 = 320.0;
    e->scratch6 = 0.0;
    gBossPresent = 1;
    e->countsForQuota = 1;
    // Frames counted down by StepActive; at zero the boss switches to phase 100 and leaves.
    e->timeLimit = 3600;
    Spin(e) = 256.0;
    SpinRate(e) = 8.0;
    SpinTarget(e) = 0.0;
    e->state = ENEMY_ACTIVE;
}

void AdvanceSpin(Enemy* e) { Spin(e) = WrapAngle(Spin(e) + SpinRate(e)); }

// Brakes speed and spin; true once both have stopped.
bool Brake(Enemy* e, double speedStep, double spinStep)
{
    // Approach steps each value toward zero by the given amount; in phase -1, from speed 4.8 and
    // spin rate 8 at 0.1 a frame, the stop takes 80 frames.
    e->speed = Approach(e->speed, speedStep, 0.0);
    SpinRate(e) = Approach(SpinRate(e), spinStep, 0.0);
    AdvanceSpin(e);
    return e->speed == 0.0 && SpinRate(e) == 0.0;
}

// On a dash's first frame (childCount 0) it fixes a target at x 320, or -320 in phase 2, and y
// +160 when view y is at or below the aim point's y, otherwise -160. The spin target's sign
// follows y and flips again in phase 2. The heading is set once; after that, spin and speed ease
// toward their targets each frame.
void Dash(Enemy* e)
{
    static constexpr double SPIN_STEP[5] = {4, 5, 5, 6, 7};
    static constexpr double DASH_SPEED[5] = {4.0, 4.4, 4.4, 4.6, 4.8};
    static constexpr double FIFTH_DASH_SPEED[5] = {6.0, 6.8, 6.8, 7.0, 7.2};
    const int d = std::min<int>(gDifficulty, DIFF_ULTRA);
    // childrenLeft counts dashes modulo 5 at the end of each dash, so count 4 marks the fifth
    // dash: it heads to the opposite y and uses the faster speed table.
    const bool fifth = e->childrenLeft == 4;
    if (e->childCount == 0) {
        e->scratch5 = 320.0;
        e->scratch6 = e->viewY <= GetAimPointY() ? 160.0 : -160.0;
        if (fifth) e->scratch6 = -e->scratch6;
        SpinTarget(e) = e->scratch6 > 0 ? SPIN_STEP[d] : -SPIN_STEP[d];
        if (e->phase == 2) {
            e->scratch5 = -e->scratch5;
            SpinTarget(e) = -SpinTarget(e);
        }
        e->angleF = AngleBetween(e->viewX, e->viewY, e->scratch5, e->scratch6);
    }
    ++e->childCount;
    const Part* turret = PieceA(e, S5BossUpperTurret());
    // While the upper turret's beam sequence runs (workPhase above 0), the spin eases toward a
    // quarter of its target.
    const double target = turret && turret->workPhase > 0 ? SpinTarget(e) / 4.0 : SpinTarget(e);
    SpinRate(e) = Approach(SpinRate(e), 0.05, target);
    AdvanceSpin(e);
    e->speed = fifth ? Approach(e->speed, 0.06, FIFTH_DASH_SPEED[d]) : Approach(e->speed, 0.04, DASH_SPEED[d]);
    // The dash ends once the body passes the target x in its direction of travel: phase 0 goes to
    // 1 and phase 2 goes to 3, the braking phases.
    if ((e->scratch5 > 0 && e->viewX > e->scratch5) || (e->scratch5 < 0 && e->viewX < e->scratch5)) {
        ++e->phase;
        e->childrenLeft = (e->childrenLeft + 1) % 5;
    }
}

void StepPhase(Enemy* e)
{
    // Leave speeds by difficulty, reached at 0.4 a frame in phase 101.
    static constexpr double LEAVE_SPEED[5] = {6.0, 7.0, 7.0, 7.5, 8.0};
    // Phases run -2 entry, -1 stop, then 0 dash, 1 brake, 2 dash back, 3 brake, and back to 0; 100
    // and 101 are the give-up, entered from StepActive.
    switch (e->phase) {
    case -2:
        AdvanceSpin(e);
        if (e->viewX < -256.0) e->phase = -1;
        break;
    case -1:
        if (Brake(e, 0.1, 0.1)) {
            e->phase = 0;
            e->childCount = 0;
            e->childrenLeft = 0;
        }
        break;
    case 0:
    case 2:
        Dash(e);
        break;
    case 1:
    case 3:
        if (Brake(e, 0.1, 0.1)) {
            // (phase + 1) % 4 turns 1 into 2 and 3 into 0.
            e->phase = static_cast<int16_t>((e->phase + 1) % 4);
            e->childCount = 0;
        }
        break;
    case 100:
        // The give-up first stops everything, faster than a normal brake. It then faces 512 and
        // turns toward 256 at 6 a frame while speeding up.
        SpinRate(e) = Approach(SpinRate(e), 0.5, 0.0);
        AdvanceSpin(e);
        e->speed = Approach(e->speed, 1.6, 0.0);
        if (e->speed == 0.0 && SpinRate(e) == 0.0) {
            e->phase = 101;
            e->angleF = 512.0;
        }
        break;
    case 101:
        e->speed = Approach(e->speed, 0.4, LEAVE_SPEED[std::min<int>(gDifficulty, DIFF_ULTRA)]);
        // Once the boss is off view it goes, and gQuotaArmed is set just as a kill sets it.
        if (DespawnIfOffView(e)) gQuotaArmed = 1;
        e->angleF = TurnAngleToward(256.0, e->angleF, 6.0);
        SpinRate(e) = Approach(SpinRate(e), 0.5, -8.0);
        AdvanceSpin(e);
        break;
    default:
        break;
    }
    // The drawn angle follows the spin value in every phase.
    e->angle = static_cast<int16_t>(Spin(e));
}

void StepActive(Enemy* e)
{
    // The frame the time runs out is the frame the boss gives up.
    if (e->timeLimit > 0) --e->timeLimit;
    // From phase 100 on the timer no longer matters, since the boss is already leaving.
    if (e->timeLimit <= 0 && e->phase < 100) e->phase = 100;
    e->viewX += VelocityX(e->angleF, e->speed);
    e->viewY += VelocityY(e->angleF, e->speed);
    MapFromView(e);

    // The pod tally, and the gauge over the body and every open pod.
    const int pods = S5BossChainPods();
    // Each missing or inactive pod adds 1 on the right and 10 on the left, so the ones digit
    // counts right pods gone and the tens digit left ones. On normal, two right and one left gone
    // give 12, and all six give 33.
    uint32_t tally = 0;
    // The gauge adds every open pod's hit points to the body's; on normal the divisor comes to
    // 1920 + 6 × 480 = 4800.
    int32_t sum = e->hitPoints, divisor = e->maxHitPoints;
    for (int k = 0; k < 2 * pods; ++k) {
        Part* pod = PieceA(e, S5BossPod(k));
        const bool right = k < pods;
        if (!pod || pod->state != PART_ACTIVE) {
            tally += right ? 1 : 10;
        } else if (pod->hitPoints > 0) {
            if (sum < 1) sum = e->maxHitPoints;
            sum += pod->hitPoints;
        }
        divisor += pod ? pod->maxHitPoints : 480;
    }
    // Published for the pieces: the chains and the armour quarters read it.
    e->childrenDestroyed = tally;

    Part* core = PieceB(e, 0);
    // Giving up closes the core one frame every 4 frames down to 4 and tells every pod to close.
    // While fighting, the pods are told to open, and once every pod is gone the core opens one
    // frame per 4 frames and becomes hittable at 7.
    if (e->phase >= 100) {
        e->hitPoints = -1;
        if (core && core->frame > 4 && e->age % 4 == 0) --core->frame;
        for (int k = 0; k < 2 * pods; ++k)
            if (Part* pod = PieceA(e, S5BossPod(k))) pod->workPhase = 0;
    } else if (e->phase >= 0) {
        for (int k = 0; k < 2 * pods; ++k)
            if (Part* pod = PieceA(e, S5BossPod(k))) pod->workPhase = 1;
        if (tally == S5BossFullTally() && core && core->frame < 7 && e->age % 4 == 0 && ++core->frame == 7)
            e->hitPoints = e->maxHitPoints;
    }
    StepPhase(e);
    // Phase 101 may have removed the boss, so the gauge is fed only while it is still active.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(sum, divisor, 1);
}

void StepWreck(Enemy* e)
{
    // The wreck eases to the scroll's speed at 0.1 a frame and is moved only while view x is above
    // -512.
    e->velX = Approach(e->velX, 0.1, -gScrollSpeed);
    e->velY = 0.0;
    if (e->viewX > -512.0) MoveWithCollision(-1, e, 0, 1);
    // The end waits for both that speed and 64 frames, counted from the age reset in ENEMY_DYING.
    if (e->velX == -gScrollSpeed && e->age > 64) {
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        SpawnEffect(4, 0, 0, 1, e->mapX, e->mapY, 1.0, 1.0);
        RequestSoundEffect(1, 21);
        ShakeScreenFor(60);
        AddScore(FINAL_SCORE);
        e->state = ENEMY_REMOVE;
        UnlockUnlessReplay(KILLBOSS_5_2);
    } else if (e->age % 8 == 0) {
        // rand_game() % 121 - 60 gives offsets from -60 to 60; the small bursts below spread over
        // -90 to 90.
        const int dy = rand_game() % 121 - 60;
        const int dx = rand_game() % 121 - 60;
        SpawnMediumExplosion(1, 1, e->mapX + dx, e->mapY + dy);
    } else if (e->age % 8 == 4) {
        for (int i = 0; i < 2; ++i) {
            const int dy = rand_game() % 181 - 90;
            const int dx = rand_game() % 181 - 90;
            SpawnSmallExplosionB(1, 1, e->mapX + dx, e->mapY + dy);
        }
    }
}

}  // namespace

int S5BossChainLinks() { return Hard() ? 11 : 7; }
int S5BossChainPods() { return Hard() ? 5 : 3; }
// Reads scratch3, the spin target Dash sets; returns 0 when there is no boss.
double S5BossSpinTarget(const Enemy* boss) { return boss ? boss->scratch3 : 0.0; }

void EnemyS5_Boss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnLargeExplosionB(1, 1, e->mapX + 32.0, e->mapY);
        e->state = ENEMY_DESTROYED;
        // The age reset starts StepWreck's 64-frame minimum.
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
