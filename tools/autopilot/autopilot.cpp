#include "tools/autopilot/autopilot.h"

#include <SDL2/SDL.h>

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "playfield/map_scroll.h"
#include "playfield/player_ship.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/trig_lookup.h"
#include "playfield/view_coordinates.h"
#include "shell/image_assets.h"
#include "shell/replay_files.h"
#include "shell/stage_frame_step.h"
#include "shell/win_main.h"
#include "shell/write_whole_file.h"
#include "tools/headless/headless_program.h"

namespace autopilot {
namespace {

namespace fs = std::filesystem;

// Where the ship likes to wait (view coordinates, the screen's centre at 0,0): the left
// third, mid-height, with room to dodge every way.
constexpr double HOME_X = -160.0;
constexpr double HOME_Y = 0.0;
// Frames a candidate direction is held before the ship stands for the rest of the look.
constexpr int MOVE_FRAMES = 12;
constexpr int WARP_FRAMES = 16;
constexpr int LONG_WARP_FRAMES = 64;
// Frames a LONG_MOVE candidate is held before the look may branch away from it.
constexpr int LONG_COMMIT_FRAMES = 24;
// How far ahead of stage 5's dashing boss the ship reckons the body, choosing its side.
constexpr double DASH_LEAD = 200.0;
// Distance from the stage's own enemies below which the look-ahead counts the ship crowded.
constexpr double CLEARANCE = 200.0;

// A run taken up from a checkpoint ends its process with this code when its ship is lost.
constexpr int EXIT_LOST = 3;
// Stage 6's boss lets the ship it holds go for good a little after this age: held fire
// until then loses the rescue.
constexpr int RESCUE_LOST_AGE = 2300;

// What the processes of one recording share: how deep the checkpoints go, and the
// finished run's replay, written by whichever process reached the end.
struct Shared {
    enum State : int { RUNNING, DONE, FAILED };
    int deepest;
    int state;
    int backoffs;
    int frontierLosses;          // runs lost since the deepest checkpoint was made
    unsigned heartbeat;          // raised by the run being played, each frame
    int escapeForks;             // branches the looks of the current choice have made
    int gameEnd, gameOver, shipSaved, programFrames;
    int stageCount;
    StageEnd stages[16];
    size_t replaySize;
    uint8_t replay[1 << 22];
};
Shared* gShared = nullptr;

// The directions tried, in the order ties are broken: standing first; the eight moves with
// LONG_MOVE are held through the whole look instead of MOVE_FRAMES; last the warps, WARP
// held with a direction for WARP_FRAMES (LONG_WARP_FRAMES with LONG_MOVE; the target moves
// while the field stands) and let go, which puts the ship where the target went: the way
// past what fills a tunnel.
constexpr uint8_t LONG_MOVE = 0x80;
// A warp aimed twice as long as a long one: across a boss whose reach fills the screen.
constexpr uint8_t FAR_WARP = 0x40;
constexpr uint8_t KEY_BITS = 0x3F & ~FAR_WARP;
constexpr int FAR_WARP_FRAMES = 144;
constexpr int MID_WARP_FRAMES = 104;   // FAR_WARP with LONG_MOVE
constexpr int FAR_WARP_CANDIDATES = 12;   // the last of kCandidates
constexpr int WAYS_OUT = 9;                // the first of kCandidates: standing, the eight moves
constexpr uint8_t kCandidates[] = {0,
                                   INPUT_UP,
                                   INPUT_DOWN,
                                   INPUT_LEFT,
                                   INPUT_RIGHT,
                                   INPUT_UP | INPUT_LEFT,
                                   INPUT_UP | INPUT_RIGHT,
                                   INPUT_DOWN | INPUT_LEFT,
                                   INPUT_DOWN | INPUT_RIGHT,
                                   LONG_MOVE | INPUT_UP,
                                   LONG_MOVE | INPUT_DOWN,
                                   LONG_MOVE | INPUT_LEFT,
                                   LONG_MOVE | INPUT_RIGHT,
                                   LONG_MOVE | INPUT_UP | INPUT_LEFT,
                                   LONG_MOVE | INPUT_UP | INPUT_RIGHT,
                                   LONG_MOVE | INPUT_DOWN | INPUT_LEFT,
                                   LONG_MOVE | INPUT_DOWN | INPUT_RIGHT,
                                   INPUT_WARP | INPUT_RIGHT,
                                   INPUT_WARP | LONG_MOVE | INPUT_RIGHT,
                                   INPUT_WARP | LONG_MOVE | INPUT_UP | INPUT_RIGHT,
                                   INPUT_WARP | LONG_MOVE | INPUT_DOWN | INPUT_RIGHT,
                                   INPUT_WARP | LONG_MOVE | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | INPUT_UP | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | INPUT_DOWN | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | INPUT_UP | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | INPUT_DOWN | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_UP | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_DOWN | INPUT_RIGHT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_UP | INPUT_LEFT,
                                   INPUT_WARP | FAR_WARP | LONG_MOVE | INPUT_DOWN | INPUT_LEFT};

void SetKey(SDL_Scancode code, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&event);
}

// The keyboard as the game reads it: the keys of a ReplayInput byte held, the rest let go.
void HoldButtons(uint8_t buttons)
{
    SetKey(SDL_SCANCODE_UP, (buttons & INPUT_UP) != 0);
    SetKey(SDL_SCANCODE_RIGHT, (buttons & INPUT_RIGHT) != 0);
    SetKey(SDL_SCANCODE_DOWN, (buttons & INPUT_DOWN) != 0);
    SetKey(SDL_SCANCODE_LEFT, (buttons & INPUT_LEFT) != 0);
    SetKey(SDL_SCANCODE_Z, (buttons & INPUT_SHOT) != 0);
    SetKey(SDL_SCANCODE_X, (buttons & INPUT_WARP) != 0);
    PumpMessages();
}

// Stage 5's boss fills the screen with its chains: the fight is played its own way, with
// a longer look that searches for ways out, far warps kept for crossing the boss (one a
// dash), and fire held, which refills the gauge twice as fast. The fight is over once the
// boss's time has run out (its phase from 100 on): it only stops and leaves, so the rest
// is played as the other stages are, without the costly search. The other bosses are
// played as the rest of the stages.
const Enemy* StageFiveBoss()
{
    if (static_cast<int16_t>(gStage) != 5 || !gBossPresent) return nullptr;
    for (const Enemy& e : gEnemies) {
        if (e.typeId == 24 && e.state == ENEMY_ACTIVE) return &e;
    }
    return nullptr;
}

bool StageFiveBossFight()
{
    const Enemy* boss = StageFiveBoss();
    return boss && boss->phase < 100;
}

// The keys of a play frame.
void HoldPlayButtons(uint8_t buttons)
{
    HoldButtons(StageFiveBossFight() ? static_cast<uint8_t>(buttons & ~INPUT_SHOT) : buttons);
}

bool InPlay()
{
    return gStageAssetsLoaded == 1 && gStageEnd == 0 && static_cast<int16_t>(gStage) >= 1 && gPaused == 0;
}

// What a look-ahead child reports.
struct ProbeReport {
    int32_t died;          // 1 when the ship was lost
    int32_t frames;        // frames it lived (in stage 5's boss fight those the field moved)
    int32_t stageEnded;    // 1 when the stage ended well within the look
    int32_t shieldLost;    // 1 when the shield took a hit for the ship
    double x, y;           // where the ship stood at the end
    double nearest;        // closest the stage's own enemies came to it
    double damage;         // hit points stage 6's main cannon lost in the look
};

// Stage 6's boss falls only with its main cannon, and the ship it holds is saved only when
// it falls soon: the cannon while it is open (it can be hurt), else null.
const Part* StageSixOpenCannon()
{
    if (static_cast<int16_t>(gStage) != 6) return nullptr;
    for (const Part& p : gParts) {
        if (p.typeId == 24 && p.owner && p.owner->typeId == 24 && p.frame >= 0 && p.frame <= 3 && p.hitPoints > 0)
            return &p;
    }
    return nullptr;
}

int32_t StageSixCannonHitPoints()
{
    const Part* cannon = StageSixOpenCannon();
    return cannon ? cannon->hitPoints : 0;
}

// How close the stage's own enemies (mid-bosses, bosses, their machinery) are to the ship.
double NearestOwnEnemy()
{
    double nearest = 1e9;
    for (const Enemy& e : gEnemies) {
        if (e.typeId < 24 || e.state >= ENEMY_DESTROYED || e.state == ENEMY_REMOVE) continue;
        nearest = std::min(nearest, std::hypot(e.viewX - gPlayerX, e.viewY - gPlayerY));
    }
    return nearest;
}

struct Session {
    Options options;
    Result* result = nullptr;
    int titleVisits = 0;

    // The run being steered.
    uint8_t held = 0;               // the candidate followed now
    int heldFrames = 0;             // frames since it was chosen
    int sinceDecision = 0;
    long choices = 0;
    int stage = 0;
    int stageFrames = 0;
    int stageDeaths = 0;
    uint16_t lives = 0;
    int screenFrames = 0;           // frames since play was left (the screens between stages)
    int skillRow = 0;               // the skill screen's selected row, as the keys moved it
    bool finished = false;
    int bossFrames = 0;             // frames a boss has been present in this stage
    bool keeping = false;           // the kept stages of an earlier recording are played back

    // Backing off.
    pid_t rootPid = 0;              // the process that called Record
    pid_t holderPid = 0;            // the checkpoint this process's run was forked from
    int depth = 0;                  // checkpoints behind this process's run
    int attempt = 0;                // tries of the nearest checkpoint before this one
    int lastCheckpoint = 0;         // stage frame of the nearest checkpoint
    std::mt19937 shuffle{1};

    // Set in a look-ahead child only.
    bool probing = false;
    int probeWrite = -1;
    uint8_t probeMove = 0;
    int probeFrames = 0;
    int probeStill = 0;             // frames of the look the field stood for an aimed warp
    int probeLength = 0;
    uint16_t probeLives = 0;
    double probeNearest = 1e9;
    bool probeShieldFull = false;
    uint8_t probeEscape = 0;        // the direction held once the candidate's own moves end
    int probeCommit = 0;            // the candidate's own frames
    int probeNextBranch = 0;        // the frame of the look's next branch
    bool probeBranches = false;     // the look searches for ways out (costly: bosses, retries)
    int32_t probeCannonHitPoints = 0;   // stage 6's main cannon as the look began
};

Session* gSession = nullptr;

// The earlier recording whose first stages are kept, in the scratch folder's replay list.
constexpr const char* KEPT_REPLAY = "kept.rpy";

// Aiming frames of a candidate: none unless it warps.
int WarpFramesOf(uint8_t candidate)
{
    if (!(candidate & INPUT_WARP)) return 0;
    if ((candidate & FAR_WARP) && (candidate & LONG_MOVE)) return MID_WARP_FRAMES;
    if (candidate & FAR_WARP) return FAR_WARP_FRAMES;
    return (candidate & LONG_MOVE) ? LONG_WARP_FRAMES : WARP_FRAMES;
}

// The keys of a candidate in the frame-th frame (from 1) after it was chosen.
uint8_t ButtonsOf(uint8_t candidate, int frame)
{
    if (candidate & INPUT_WARP)
        return static_cast<uint8_t>(frame <= WarpFramesOf(candidate) ? candidate & KEY_BITS : INPUT_SHOT);
    const bool moving = (candidate & LONG_MOVE) != 0 || frame < MOVE_FRAMES;
    return static_cast<uint8_t>((moving ? candidate & KEY_BITS : 0) | INPUT_SHOT);
}

// The frames of a candidate that the look keeps to before it may branch.
int CommitFramesOf(uint8_t candidate)
{
    if (candidate & INPUT_WARP) return WarpFramesOf(candidate) + 4;
    return (candidate & LONG_MOVE) ? LONG_COMMIT_FRAMES : MOVE_FRAMES;
}

uint8_t ProbeButtons(const Session& s)
{
    if (s.probeFrames <= s.probeCommit) return ButtonsOf(s.probeMove, s.probeFrames);
    return static_cast<uint8_t>(s.probeEscape | INPUT_SHOT);
}

// Which of two looks went better: alive beats lost, the shield kept beats it spent, and
// of two lost the one that lived longer.
bool Better(const ProbeReport& a, const ProbeReport& b)
{
    if (a.died != b.died) return !a.died;
    if (a.died) return a.frames > b.frames;
    return a.shieldLost < b.shieldLost;
}

[[noreturn]] void Report(Session& s, const ProbeReport& r)
{
    const ssize_t written = write(s.probeWrite, &r, sizeof r);
    _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
}

// A branch of the look: each way out is played on in a child of its own, in order, until
// one keeps the ship alive (and its shield); this process reports the best and ends. In a
// child it returns, with the child's way out set. With the choice's branches used up, the
// look plays on as it is.
void Branch(Session& s)
{
    s.probeNextBranch += s.options.branchEvery;
    // The ways out: the one held, then standing and the eight moves (kCandidates' first).
    uint8_t ways[WAYS_OUT] = {s.probeEscape};
    int count = 1;
    for (int i = 0; i < WAYS_OUT; ++i) {
        if (kCandidates[i] != s.probeEscape && count < WAYS_OUT) ways[count++] = kCandidates[i];
    }
    ProbeReport best{1, 0, 0, 0, gPlayerX, gPlayerY, 0.0, 0.0};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (__atomic_fetch_add(&gShared->escapeForks, 1, __ATOMIC_SEQ_CST) >= s.options.escapeBudget) break;
        int fds[2];
        if (pipe(fds) != 0) break;
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            close(s.probeWrite);
            s.probeWrite = fds[1];
            s.probeEscape = ways[i];
            return;
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        ProbeReport r{1, 0, 0, 0, 0.0, 0.0, 0.0, 0.0};
        const bool read_ = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!read_) continue;
        if (!any || Better(r, best)) best = r;
        any = true;
        if (!r.died && !r.shieldLost) break;
    }
    if (!any) return;   // no branch could be made: the look plays on as it is
    Report(s, best);
}

// A look's end as seen from its last frame: what it did to stage 6's cannon added.
ProbeReport Ended(const Session& s, ProbeReport r)
{
    if (s.probeCannonHitPoints > 0) r.damage = s.probeCannonHitPoints - StageSixCannonHitPoints();
    return r;
}

// A child's frame end: hold its candidate, and report once the ship is lost, the stage
// is over or the look is done.
void ProbeFrame(Session& s)
{
    const int32_t shieldLost = s.probeShieldFull && gShieldPoints < SHIELD_FULL ? 1 : 0;
    if (!InPlay()) Report(s, Ended(s, {gEndReason == END_GAME_OVER ? 1 : 0, s.probeFrames, 1, 0, gPlayerX, gPlayerY, 1e9, 0.0}));
    s.probeNearest = std::min(s.probeNearest, NearestOwnEnemy());
    // With every look lost in stage 5's boss fight, a warp aimed into the view's edge would
    // seem to live longest, only because the field stands while it is aimed: it spends the
    // gauge that the next crossing needs.
    if (gWarpAiming != 0 && StageFiveBossFight()) s.probeStill += 1;
    if (gDeathTimer > 0 || gLives < s.probeLives)
        Report(s, Ended(s, {1, s.probeFrames - s.probeStill, 0, shieldLost, gPlayerX, gPlayerY, 0.0, 0.0}));
    if (s.probeFrames >= s.probeLength)
        Report(s, Ended(s, {0, s.probeFrames, 0, shieldLost, gPlayerX, gPlayerY, s.probeNearest, 0.0}));
    s.probeFrames += 1;
    if (s.probeBranches && s.probeFrames == s.probeNextBranch &&
        s.probeFrames + s.options.branchEvery / 2 < s.probeLength)
        Branch(s);
    HoldPlayButtons(ProbeButtons(s));
}

// Stage 5's boss dashes from side to side spinning two chains that reach across the
// whole height of the view: the ship keeps to the other half from the body, in the corner
// away from where the body is heading, and crosses (by warp, or between the chains' sweeps)
// as the body passes the middle.
bool StageFiveBossTarget(double* x, double* y)
{
    const Enemy* boss = StageFiveBoss();
    if (!boss) return false;
    const Enemy& e = *boss;
    // Where the body heads vertically: set at a dash's first frame, toward the ship.
    double toY = e.viewY;
    if (e.phase == 0 || e.phase == 2) toY = e.childCount != 0 ? e.scratch6 : (e.viewY <= gPlayerY ? 160.0 : -160.0);
    // The side is taken from where a dashing body will be a little later, so that the
    // ship crosses before the body has come so near that no way over is left.
    const double aheadX = e.phase == 0 ? e.viewX + DASH_LEAD : e.phase == 2 ? e.viewX - DASH_LEAD : e.viewX;
    *x = aheadX > 0.0 ? -360.0 : 360.0;
    if (toY > 1.0) *y = -176.0;
    else if (toY < -1.0) *y = 176.0;
    else *y = gPlayerY >= 0.0 ? 176.0 : -176.0;
    return true;
}

// Stage 6's boss falls only with its main cannon, and only a quick fall saves the ship it
// holds: once open and in view, the cannon before anything else, the boss's body and arms
// on the ship's side or not.
bool StageSixCannonTarget(double* x, double* y)
{
    const Part* cannon = StageSixOpenCannon();
    if (!cannon) return false;
    const double vx = MapToViewX(cannon->mapX), vy = MapToViewY(cannon->mapY);
    if (vx <= -384.0 || vx >= 384.0 || vy <= -208.0 || vy >= 208.0) return false;
    *y = std::clamp(vy, -176.0, 176.0);
    *x = std::clamp(vx - 300.0, -340.0, HOME_X);
    return true;
}

// Where the ship wants to be: level with something that can be shot on screen, a part or
// body of the stage's own enemies (mid-bosses and bosses hold the scroll until they fall)
// before the standard ones, nearest first; else at home.
void TargetPoint(double* x, double* y)
{
    *x = HOME_X;
    *y = HOME_Y;
    if (StageFiveBossTarget(x, y) || StageSixCannonTarget(x, y)) return;
    // A boss or mid-boss come round to the ship's left pins it against the view's edge:
    // the ship waits on the right until it has gone back.
    for (const Enemy& e : gEnemies) {
        if (e.typeId < 24 || e.state >= ENEMY_DESTROYED || e.state == ENEMY_REMOVE) continue;
        if (e.viewX < gPlayerX + 64.0 && e.viewX > -480.0 && std::abs(e.viewY) < 400.0) {
            *x = -HOME_X;
            return;
        }
    }
    double bestX = 1e9, bestY = 0.0;
    bool bestOwn = false;
    auto consider = [&](double vx, double vy, bool own) {
        if (vx < gPlayerX + 32.0 || vx > 384.0 || vy < -208.0 || vy > 208.0) return;
        if (bestOwn && !own) return;
        if (own == bestOwn && vx >= bestX) return;
        bestX = vx;
        bestY = vy;
        bestOwn = own;
    };
    for (const Enemy& e : gEnemies) {
        if (e.typeId < 0 || e.state >= ENEMY_DESTROYED || e.state == ENEMY_REMOVE || e.hitPoints <= 0) continue;
        consider(e.viewX, e.viewY, e.typeId >= 24);
    }
    for (const Part& p : gParts) {
        if (p.typeId < 0 || p.hitPoints <= 0 || !p.owner) continue;
        consider(MapToViewX(p.mapX), MapToViewY(p.mapY), p.owner->typeId >= 24);
    }
    if (bestX > 1e8) return;
    *y = std::clamp(bestY, -176.0, 176.0);
    *x = std::clamp(bestX - 300.0, -340.0, HOME_X);
}

// A candidate's worth, against where the ship wants to be (TargetPoint, the same for
// every candidate of one choice).
double Score(const ProbeReport& r, uint8_t move, uint8_t held, double homeX, double homeY)
{
    if (r.died) return -1e6 + r.frames * 100.0;
    if (r.stageEnded) return 1e6;
    // The shield is spent only when nothing else lives.
    const double shield = r.shieldLost ? 5000.0 : 0.0;
    const double dx = r.x - homeX, dy = r.y - homeY;
    // A boss sweeping the screen is passed well clear, not grazed.
    const double crowding = std::max(0.0, CLEARANCE - r.nearest) * 3.0;
    const double change = (move & 0x0F) != (held & 0x0F) ? 4.0 : 0.0;
    // The gauge is kept for need, above all while a boss is present.
    const double warp = (move & INPUT_WARP) ? (StageFiveBossFight() ? 300.0 : 40.0) : 0.0;
    // New walls come in at the edge the view moves toward: the ship keeps off it, so that
    // it has time to find their gap.
    const double dirCos = CosAt(gScrollDir), dirSin = SinAt(gScrollDir);
    double leading = 1e9;
    if (gScrollSpeed > 0.0 && dirCos < -0.5) leading = r.x + 384.0;
    if (gScrollSpeed > 0.0 && dirCos > 0.5) leading = 384.0 - r.x;
    if (gScrollSpeed > 0.0 && dirSin < -0.5) leading = std::min(leading, r.y + 192.0);
    if (gScrollSpeed > 0.0 && dirSin > 0.5) leading = std::min(leading, 192.0 - r.y);
    const double edge = std::max(0.0, 160.0 - leading) * 3.0;
    // Stage 6's cannon wants hitting hard and soon: a warp's slash through it counts.
    return -std::sqrt(dx * dx + dy * dy) - crowding - change - warp - shield - edge + r.damage;
}

// Forks one child per candidate (up to `jobs` at a time, a new one as soon as any has
// reported, so one slow look holds up no others) from the state of this frame end and
// collects their reports; in a child it returns false at once, with the child's keys held,
// and the child goes on with the game. With `waysOut` each look searches for ways out
// (Branch) instead of playing its candidate through.
bool Probe(Session& s, const uint8_t* candidates, int count, ProbeReport* reports, bool waysOut)
{
    std::fflush(nullptr);
    __atomic_store_n(&gShared->escapeForks, 0, __ATOMIC_SEQ_CST);
    const size_t jobs = static_cast<size_t>(std::max(1, s.options.jobs));
    const int look = StageFiveBossFight() ? s.options.bossLookahead : s.options.lookahead;
    struct Look {
        pid_t pid;
        int index;
    };
    std::vector<Look> looks;         // the children running, beside their pipes' read ends
    std::vector<pollfd> pipes;
    int next = 0;
    while (next < count || !looks.empty()) {
        for (; next < count && looks.size() < jobs; ++next) {
            int fds[2];
            reports[next] = {1, 0, 0, 0, 0.0, 0.0, 0.0, 0.0};
            if (pipe(fds) != 0) continue;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                for (const pollfd& p : pipes) close(p.fd);
                s.probing = true;
                s.probeWrite = fds[1];
                s.probeMove = candidates[next];
                s.probeFrames = 1;
                s.probeStill = 0;
                s.probeLength = look + 12 * s.attempt + WarpFramesOf(candidates[next]);
                // Without the search for ways out the candidate is played through the look.
                s.probeCommit = waysOut ? CommitFramesOf(candidates[next]) : s.probeLength;
                s.probeEscape = 0;
                s.probeNextBranch = s.probeCommit + 1;
                s.probeBranches = waysOut;
                s.probeCannonHitPoints = StageSixCannonHitPoints();
                s.probeLives = gLives;
                s.probeNearest = 1e9;
                s.probeShieldFull = gShieldPoints == SHIELD_FULL;
                HoldPlayButtons(ProbeButtons(s));
                return false;
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                continue;
            }
            looks.push_back({pid, next});
            pipes.push_back({fds[0], POLLIN, 0});
        }
        if (looks.empty()) break;
        if (poll(pipes.data(), pipes.size(), -1) < 0) continue;
        // A look's report, or its pipe closed by a child that died without one.
        for (size_t i = looks.size(); i-- > 0;) {
            if (pipes[i].revents == 0) continue;
            ProbeReport r{};
            if (read(pipes[i].fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports[looks[i].index] = r;
            close(pipes[i].fd);
            int status = 0;
            waitpid(looks[i].pid, &status, 0);
            looks.erase(looks.begin() + static_cast<std::ptrdiff_t>(i));
            pipes.erase(pipes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return true;
}

// The direction to hold from here: the one held goes on while it keeps the ship alive,
// and every searchEvery-th choice (or when it would not) all the candidates are tried and
// the best taken. In stage 5's boss fight a fork costs far more than the frames it plays,
// and the search for ways out forks hundreds of times: it is made only when no candidate
// keeps the ship alive and its shield through its look as it is.
uint8_t Choose(Session& s)
{
    s.choices += 1;
    const auto began = std::chrono::steady_clock::now();
    // A run taken up again searches every choice, with the look's ties shuffled.
    const int searchEvery = s.attempt > 0 ? 1 : std::max(1, s.options.searchEvery);
    if (s.choices % searchEvery != 0) {
        ProbeReport held{};
        const uint8_t direction = s.held & 0x0F;
        const uint8_t going = static_cast<uint8_t>(direction != 0 ? direction | LONG_MOVE : 0);
        if (!Probe(s, &going, 1, &held, false)) return 0;
        if (!held.died && !held.shieldLost) return going;
    }
    // The far warps are for stage 5's boss only.
    const bool bossFight = StageFiveBossFight();
    constexpr int all = static_cast<int>(sizeof kCandidates);
    const int count = bossFight ? all : all - FAR_WARP_CANDIDATES;
    ProbeReport reports[all] = {};
    if (!Probe(s, kCandidates, count, reports, false)) return 0;
    double homeX, homeY;
    TargetPoint(&homeX, &homeY);
    std::uniform_real_distribution<double> noise(0.0, 40.0 * s.attempt);
    auto pick = [&] {
        double scores[all];
        for (int i = 0; i < count; ++i)
            scores[i] =
                Score(reports[i], kCandidates[i], s.held, homeX, homeY) + (s.attempt > 0 ? noise(s.shuffle) : 0.0);
        int best = 0;
        for (int i = 1; i < count; ++i) {
            if (scores[i] > scores[best]) best = i;
        }
        return best;
    };
    int best = pick();
    const bool searched = bossFight && (reports[best].died || reports[best].shieldLost);
    if (searched) {
        if (!Probe(s, kCandidates, count, reports, true)) return 0;
        best = pick();
    }
    if (s.options.trace && gBossPresent) {
        int alive = 0;
        for (int i = 0; i < count; ++i) alive += reports[i].died ? 0 : 1;
        double bx = 0.0, by = 0.0;
        int phase = 0;
        for (const Enemy& e : gEnemies) {
            if (e.typeId == 24 && e.state == ENEMY_ACTIVE) {
                bx = e.viewX;
                by = e.viewY;
                phase = e.phase;
            }
        }
        // The weakest of the boss's parts that can be hurt: where it is and what it has left.
        double px = 0.0, py = 0.0;
        int hp = 0;
        for (const Part& p : gParts) {
            if (p.typeId < 0 || p.hitPoints <= 0 || !p.owner || p.owner->typeId != 24) continue;
            px = MapToViewX(p.mapX);
            py = MapToViewY(p.mapY);
            hp = p.hitPoints;
        }
        std::fprintf(stderr,
                     "trace: f %d ship %.0f,%.0f gauge %d boss %.0f,%.0f ph %d part %.0f,%.0f hp %d target %.0f,%.0f pick "
                     "%02x alive %d/%d forks %d ms %.0f%s\n",
                     s.stageFrames, gPlayerX, gPlayerY, gWarpGauge, bx, by, phase, px, py, hp, homeX, homeY,
                     kCandidates[best], alive, count, __atomic_load_n(&gShared->escapeForks, __ATOMIC_SEQ_CST),
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
                     searched ? " searched" : "");
    }
    return kCandidates[best];
}

// The run is over in this process: its replay and course go where the recording's first
// process reads them.
void Capture(Session& s)
{
    Shared& shared = *gShared;
    const size_t n = std::min({gReplayLog.size(), static_cast<size_t>(std::max(gReplayPos, 0)), sizeof shared.replay});
    for (size_t i = 0; i < n; ++i) shared.replay[i] = static_cast<uint8_t>(gReplayLog[i] & 0xFF);
    shared.replaySize = n;
    shared.gameEnd = s.result->gameEnd;
    shared.gameOver = s.result->gameOver;
    shared.shipSaved = gShipSaved != 0;
    shared.programFrames = s.result->programFrames;
    shared.stageCount = static_cast<int>(std::min(s.result->stages.size(), std::size(shared.stages)));
    std::copy_n(s.result->stages.begin(), shared.stageCount, shared.stages);
    __atomic_store_n(&shared.state, Shared::DONE, __ATOMIC_SEQ_CST);
    s.finished = true;
    KitRequestClose();
}

// The run could not get on from here: a run taken up from a checkpoint hands back to it;
// the recording's first process, with nothing to hand back to, ends the recording.
void Lost(Session& s, const char* why)
{
    if (s.options.verbose)
        std::fprintf(stderr, "autopilot: %s in stage %d frame %d (checkpoint %d, try %d)\n", why, s.stage,
                     s.stageFrames, s.depth, s.attempt);
    std::fflush(nullptr);
    if (getpid() != s.rootPid) _exit(EXIT_LOST);
    __atomic_store_n(&gShared->state, Shared::FAILED, __ATOMIC_SEQ_CST);
    s.finished = true;
    KitRequestClose();
}

// Forks the run on from here and holds this state while it goes: when the ship is lost
// before the next checkpoint, the run is taken up again from here, each try with a wider
// search. Returns in the process that plays on (and in the first process once the
// recording is over, with `finished` set).
void Checkpoint(Session& s)
{
    Shared& shared = *gShared;
    const int depth = s.depth + 1;
    if (__atomic_load_n(&shared.deepest, __ATOMIC_SEQ_CST) < depth) {
        __atomic_store_n(&shared.deepest, depth, __ATOMIC_SEQ_CST);
        __atomic_store_n(&shared.frontierLosses, 0, __ATOMIC_SEQ_CST);
    }
    const bool root = getpid() == s.rootPid;
    const pid_t holder = s.holderPid;
    for (int attempt = 0; attempt <= s.options.retries; ++attempt) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            s.holderPid = getppid();
            s.depth = depth;
            s.attempt = attempt;
            s.shuffle.seed(static_cast<uint32_t>(depth * 1009 + attempt));
            return;
        }
        if (pid < 0) return;   // no checkpoint here: play on without one
        int status = 0;
        bool ended = false;
        unsigned lastBeat = 0;
        auto lastChange = std::chrono::steady_clock::now();
        for (;;) {
            // A run that stopped moving (its process gone with no one left to take it up)
            // ends the recording.
            const unsigned beat = __atomic_load_n(&shared.heartbeat, __ATOMIC_RELAXED);
            if (beat != lastBeat) {
                lastBeat = beat;
                lastChange = std::chrono::steady_clock::now();
            } else if (root && std::chrono::steady_clock::now() - lastChange > std::chrono::minutes(3)) {
                if (s.options.verbose) std::fprintf(stderr, "autopilot: the run stopped moving\n");
                __atomic_store_n(&shared.state, Shared::FAILED, __ATOMIC_SEQ_CST);
            }
            if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
            const int state = __atomic_load_n(&shared.state, __ATOMIC_SEQ_CST);
            if (ended) {
                const bool lost = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_LOST);
                if (lost) break;
                if (!root) _exit(0);
            }
            if (root && state != Shared::RUNNING) {
                if (!ended) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                }
                s.finished = true;
                KitRequestClose();
                return;
            }
            // Let go of a checkpoint far behind: its run goes on alone.
            if (!root && __atomic_load_n(&shared.deepest, __ATOMIC_SEQ_CST) >= depth + s.options.keepCheckpoints)
                _exit(0);
            usleep(2000);
        }
        __atomic_add_fetch(&shared.backoffs, 1, __ATOMIC_SEQ_CST);
        if (s.options.verbose)
            std::fprintf(stderr, "autopilot: taken up again at checkpoint %d (stage %d frame %d), try %d\n", depth,
                         s.stage, s.stageFrames, attempt + 1);
    }
    // Every try lost: hand back to the checkpoint before, or, when it was let go, give up.
    if (!root && getppid() != holder) {
        if (s.options.verbose) std::fprintf(stderr, "autopilot: every try lost at checkpoint %d, let go\n", depth);
        __atomic_store_n(&shared.state, Shared::FAILED, __ATOMIC_SEQ_CST);
        _exit(EXIT_LOST);
    }
    Lost(s, "every try lost");
}

void DumpState(const Session& s, const char* why)
{
    std::fprintf(stderr, "autopilot: %s: stage %d frame %d ship %.0f,%.0f quota %d/%d armed %d\n", why, s.stage,
                 s.stageFrames, gPlayerX, gPlayerY, gKillCount, gKillQuota, gQuotaArmed);
    std::fprintf(stderr, "    scroll %.2f dir %d view %d,%d boss slot %d\n", gScrollSpeed, gScrollDir, gViewLeft, gViewTop,
                 gBossSlot);
    for (const Enemy& e : gEnemies) {
        if (e.typeId < 0 || (e.countsForQuota != 1 && e.typeId < 24)) continue;
        std::fprintf(stderr, "    enemy type %d quota %d at %.0f,%.0f hp %d state %d\n", e.typeId, e.countsForQuota,
                     e.viewX, e.viewY, e.hitPoints, e.state);
    }
    // What stood close to the ship: the likely cause of a loss.
    for (const Part& p : gParts) {
        if (p.typeId < 0 || p.collisionMode == 0) continue;
        const double d = std::hypot(MapToViewX(p.mapX) - gPlayerX, MapToViewY(p.mapY) - gPlayerY);
        if (d < 96.0)
            std::fprintf(stderr, "    part type %d frame %d at distance %.0f state %d\n", p.typeId, p.frame, d, p.state);
    }
    for (const Bullet& b : gBullets) {
        if (b.typeId < 0 || !b.hurtsPlayer) continue;
        const double d = std::hypot(b.viewX - gPlayerX, b.viewY - gPlayerY);
        if (d < 48.0) std::fprintf(stderr, "    bullet type %d at distance %.0f state %d\n", b.typeId, d, b.state);
    }
}

// The log recorded so far, as a replay file's bytes.
std::string LogBytes()
{
    const size_t n = std::min(gReplayLog.size(), static_cast<size_t>(std::max(gReplayPos, 0)));
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(gReplayLog[i] & 0xFF);
    return bytes;
}

void EndOfStage(Session& s)
{
    using Ending = Options::Ending;
    if (s.stage == 6 && s.options.ending == Ending::Good && gShipSaved == 0) return Lost(s, "the ship was not saved");
    if (s.stage == 6 && s.options.ending == Ending::Bad && gShipSaved != 0) return Lost(s, "the ship was saved");
    s.result->stages.push_back({s.stage, s.stageFrames, s.stageDeaths});
    if (s.options.verbose)
        std::fprintf(stderr, "autopilot: stage %d cleared in %d frames, %d lives lost\n", s.stage, s.stageFrames,
                     s.stageDeaths);
    // Only the process that plays the run on gets here past its checkpoints' tries, so the
    // file always holds a log that reached this stage's end.
    if (!s.options.progressFile.empty() && !s.keeping && !WriteFileWhole(s.options.progressFile, LogBytes()))
        std::fprintf(stderr, "autopilot: cannot write %s\n", s.options.progressFile.c_str());
}

// The last kept stage has ended: the log is cut where playback stands and the game records
// on from there, as though the run had been played to here by this recording.
void TakeOver(Session& s)
{
    gReplayLog.resize(static_cast<size_t>(std::max(gReplayPos, 0)));
    gPlayMode = PLAYMODE_NORMAL;
    s.keeping = false;
    if (s.options.verbose)
        std::fprintf(stderr, "autopilot: kept stages 1-%d played back, recording on from the log's element %d\n",
                     s.stage, gReplayPos);
}

// The parent's frame end: steer while in play, answer the screens between stages with
// SHOT taps, and stop at the end the options ask for.
void SteerFrame(Session& s)
{
    s.result->programFrames += 1;
    if (s.finished) return;
    __atomic_add_fetch(&gShared->heartbeat, 1u, __ATOMIC_RELAXED);
    if (s.result->programFrames >= s.options.maxFrames) {
        if (s.options.verbose) std::fprintf(stderr, "autopilot: out of frames\n");
        Capture(s);
        return;
    }
    if (InPlay()) {
        s.screenFrames = 0;
        s.skillRow = 0;
        if (s.stage != static_cast<int16_t>(gStage)) {
            s.stage = static_cast<int16_t>(gStage);
            s.stageFrames = 0;
            s.stageDeaths = 0;
            s.lives = gLives;
            s.sinceDecision = 0;
            s.held = 0;
            s.heldFrames = 0;
            s.bossFrames = 0;
            s.lastCheckpoint = -s.options.checkpointEvery;
            if (s.stage == s.options.firstStage && !s.options.skills.empty()) {
                for (size_t i = 0; i < s.options.skills.size() && i < SKILL_COUNT; ++i)
                    gSkillLevels[i] = static_cast<uint16_t>(s.options.skills[i]);
                UpdateMaxPowerStats();
            }
        }
        s.stageFrames += 1;
        s.bossFrames = gBossPresent ? s.bossFrames + 1 : 0;
        if (s.keeping) {
            // Playback reads the log: nothing is held (a held WARP would end it).
            HoldPlayButtons(0);
            if (gStageCleared == 1 && gStageClearTimer == STAGE_END_TIMER) {
                EndOfStage(s);
                if (s.stage >= s.options.keepStages) TakeOver(s);
            }
            return;
        }
        // A life is spent only once the runs taken up from the checkpoints behind have all
        // been lost a good many times (the stage 8 ending is not played).
        const bool backingOff = s.depth > 0 && s.stage < 8 &&
                                __atomic_load_n(&gShared->frontierLosses, __ATOMIC_SEQ_CST) < s.options.lossBudget;
        if (backingOff && (gDeathTimer > 0 || gLives < s.lives)) {
            if (s.options.verbose) DumpState(s, "ship lost");
            __atomic_add_fetch(&gShared->frontierLosses, 1, __ATOMIC_SEQ_CST);
            return Lost(s, "ship lost");
        }
        if (gDeathTimer > 0 && gLives == s.lives) __atomic_store_n(&gShared->frontierLosses, 0, __ATOMIC_SEQ_CST);
        if (gLives < s.lives) {
            s.stageDeaths += 1;
            if (s.options.verbose) DumpState(s, "ship lost");
        }
        s.lives = gLives;
        if (s.options.verbose && s.stageFrames % 1000 == 0) DumpState(s, "progress");
        // The last frame of a cleared stage: the clear timer passes the end after it.
        if (gStageCleared == 1 && gStageClearTimer == STAGE_END_TIMER) EndOfStage(s);
        const bool steering = gDeathTimer == 0 && gStageCleared == 0;
        const bool warping = gWarpAiming != 0 || s.heldFrames <= WarpFramesOf(s.held);
        if (steering && !warping && s.options.checkpointEvery > 0 && s.stage < 8 &&
            s.stageFrames - s.lastCheckpoint >= s.options.checkpointEvery) {
            s.lastCheckpoint = s.stageFrames;
            Checkpoint(s);
            if (s.finished) return;
        }
        if (steering && !warping && ++s.sinceDecision >= s.options.decisionEvery) {
            s.sinceDecision = 0;
            const uint8_t choice = Choose(s);
            if (s.probing) return;   // a child: its first keys are already held
            s.held = choice;
            s.heldFrames = 0;
        }
        s.heldFrames += 1;
        uint8_t buttons = steering ? ButtonsOf(s.held, s.heldFrames) : INPUT_SHOT;
        // For the bad ending stage 6's boss is left alone until its arm has let go.
        if (s.options.ending == Options::Ending::Bad && s.stage == 6 && gBossPresent && s.bossFrames < RESCUE_LOST_AGE)
            buttons = static_cast<uint8_t>(buttons & ~INPUT_SHOT);
        HoldPlayButtons(buttons);
        return;
    }
    // Between frames of play: a screen.
    if (gStageEnd == 1 && gEndReason == END_GAME_END) {
        s.result->gameEnd = true;
        Capture(s);
        return;
    }
    if (gStageEnd == 1 && gEndReason == END_GAME_OVER) {
        if (s.depth > 0) return Lost(s, "GAME OVER");
        s.result->gameOver = true;
        if (s.options.verbose) std::fprintf(stderr, "autopilot: GAME OVER in stage %d\n", s.stage);
        Capture(s);
        return;
    }
    if (static_cast<int16_t>(gStage) > s.options.lastStage) {
        Capture(s);
        return;
    }
    // The screens between stages: keys tapped every fourth frame. On the skill screen the
    // points go to the shield first (it takes one hit for the ship and comes back), then to
    // warp recovery (the warp is the way past what fills the screen: stage 5's boss is
    // crossed by one warp a dash), the shield's refill, the shot, and the rest of the warp;
    // a tap of SHOT also moves the other screens on.
    s.screenFrames += 1;
    if (s.screenFrames < 8 || s.screenFrames % 4 != 0) {
        HoldButtons(0);
        return;
    }
    // Steering for the good ending, the slash comes before the rest of the shield: stage
    // 6's cannon must fall soon, and a warp's slash cuts deep.
    const bool slashEarly = s.options.ending == Options::Ending::Good;
    const int wanted = gSkillLevels[SKILL_SHIELD] < 3 ? SKILL_SHIELD
                       : gSkillLevels[SKILL_WARP] < 3 ? SKILL_WARP
                       : slashEarly && gSkillLevels[SKILL_SHOT] < 4 ? SKILL_SHOT
                       : slashEarly && gSkillLevels[SKILL_SLASH] < 3 ? SKILL_SLASH
                       : gSkillLevels[SKILL_SHIELD] < 5 ? SKILL_SHIELD
                       : gSkillLevels[SKILL_SHOT] < 8 ? SKILL_SHOT
                       : gSkillLevels[SKILL_WARP] < 5 ? SKILL_WARP
                                                       : SKILL_SLASH;
    if (gUpgradePoints > 0 && s.skillRow != wanted) {
        s.skillRow = (s.skillRow + 1) % SKILL_COUNT;
        HoldButtons(INPUT_DOWN);
        return;
    }
    HoldButtons(INPUT_SHOT);
}

void OnFrameEnd()
{
    Session& s = *gSession;
    if (s.probing) ProbeFrame(s);
    else SteerFrame(s);
}

bool StartNormalRun()
{
    Session& s = *gSession;
    if (++s.titleVisits > 1) return false;
    gPlayMode = PLAYMODE_NORMAL;
    gDifficulty = s.options.difficulty;
    gPractice = 0;
    gContinued = 0;
    gContinues = 0;
    gStage = static_cast<uint16_t>(std::clamp(s.options.firstStage, 1, 8));
    return true;
}

// The first visit to the title starts the replay file `name` of the scratch folder's list,
// as a replay chosen there would start.
bool StartListedReplay(const char* name)
{
    Session& s = *gSession;
    if (++s.titleVisits > 1) return false;
    if (!LoadReplayFile(name)) return false;
    gPlayMode = PLAYMODE_REPLAY;
    gReplayPos = 1;
    gPractice = 0;
    gContinued = 0;
    gContinues = 0;
    gStage = 1;
    return true;
}

// The kept stages are played back first.
bool StartKeptRun()
{
    if (!StartListedReplay(KEPT_REPLAY)) return false;
    gSession->keeping = true;
    return true;
}

// The hooks of one headless run steered by this tool, and its title hook, put back afterwards.
class SteeredProgram {
public:
    SteeredProgram(Session* session, bool (*startRun)(), void (*onFrameEnd)()) : hooks_(onFrameEnd)
    {
        gSession = session;
        SetTitleMenuForTesting(startRun);
    }
    ~SteeredProgram()
    {
        SetTitleMenuForTesting(nullptr);
        gSession = nullptr;
    }
    SteeredProgram(const SteeredProgram&) = delete;
    SteeredProgram& operator=(const SteeredProgram&) = delete;

private:
    headless::KitHooks hooks_;
};

}  // namespace

bool Record(const std::string& gameFolder, const Options& options, Result* result)
{
    *result = Result{};
    headless::ScratchFolder scratch(gameFolder, "korvane-autopilot");
    if (!scratch.Ok()) return false;
    void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    gShared = new (mapped) Shared{};
    Session session;
    session.options = options;
    session.result = result;
    session.rootPid = getpid();
    const bool keep = options.keepStages > 0 && !options.keep.empty();
    std::error_code ec;
    if (keep) fs::create_directories(scratch.Path() / "replay", ec);
    if (keep && !WriteFileWhole((scratch.Path() / "replay" / KEPT_REPLAY).string(),
                                std::string(options.keep.begin(), options.keep.end())))
        return false;
    SteeredProgram program(&session, keep ? StartKeptRun : StartNormalRun, OnFrameEnd);
    gRunning = 1;
    const int code = WinMain();
    // Look-ahead children and runs taken up from checkpoints never return into the caller.
    if (session.probing || getpid() != session.rootPid) _exit(code == 0 ? 0 : 1);
    const Shared& shared = *gShared;
    const bool done = shared.state == Shared::DONE;
    if (done) {
        result->replay.assign(shared.replay, shared.replay + shared.replaySize);
        result->stages.assign(shared.stages, shared.stages + shared.stageCount);
        result->gameEnd = shared.gameEnd != 0;
        result->gameOver = shared.gameOver != 0;
        result->shipSaved = shared.shipSaved != 0;
        result->programFrames = shared.programFrames;
    }
    result->backoffs = shared.backoffs;
    munmap(mapped, sizeof(Shared));
    gShared = nullptr;
    return code == 0 && done && !result->replay.empty();
}

// ---- Playback ------------------------------------------------------------------------

namespace {

Playback* gPlayback = nullptr;
std::function<void(int)> gOnStageEnd;
int gLastDeathTimer = 0;

void WatchPlayback()
{
    if (InPlay()) {
        gPlayback->playFrames += 1;
        if (gDeathTimer > 0 && gLastDeathTimer == 0) gPlayback->shipsLost += 1;
        gLastDeathTimer = gDeathTimer;
        // The last frame of a cleared stage: the clear timer passes the end after it.
        if (gStageCleared == 1 && gStageClearTimer == STAGE_END_TIMER) {
            const int stage = static_cast<int16_t>(gStage);
            gPlayback->stagesCleared.push_back(stage);
            if (gOnStageEnd) gOnStageEnd(stage);
        }
        return;
    }
    // The GAME END and GAME OVER screens of a replay wait for a key: the playback is over.
    if (gStageEnd == 1 && (gEndReason == END_GAME_END || gEndReason == END_GAME_OVER)) {
        gPlayback->gameEnd = gEndReason == END_GAME_END;
        KitRequestClose();
    }
}

bool StartReplay() { return StartListedReplay("autopilot.rpy"); }

}  // namespace

bool PlayBack(const std::string& gameFolder, const std::vector<uint8_t>& replay, Playback* playback,
              std::function<void(int stage)> onStageEnd)
{
    *playback = Playback{};
    headless::ScratchFolder scratch(gameFolder, "korvane-autopilot");
    if (!scratch.Ok()) return false;
    {
        std::error_code ec;
        fs::create_directories(scratch.Path() / "replay", ec);
        std::ofstream out(scratch.Path() / "replay" / "autopilot.rpy", std::ios::binary);
        out.write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
        if (!out) return false;
    }
    Session session;
    Result unused;
    session.result = &unused;
    gPlayback = playback;
    gOnStageEnd = std::move(onStageEnd);
    gLastDeathTimer = 0;
    SteeredProgram program(&session, StartReplay, WatchPlayback);
    gRunning = 1;
    const auto start = std::chrono::steady_clock::now();
    const int code = WinMain();
    playback->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gPlayback = nullptr;
    gOnStageEnd = nullptr;
    return code == 0;
}

}  // namespace autopilot
