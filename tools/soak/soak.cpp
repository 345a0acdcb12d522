#include "tools/soak/soak.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <system_error>
#include <utility>

#include "core/play_state.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/play_frame.h"
#include "playfield/player_ship.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_file.h"
#include "shell/stage_frame_step.h"
#include "shell/win_main.h"
#include "shell/write_whole_file.h"
#include "tools/headless/headless_program.h"
#include "tools/replay_check/game_state_hash.h"
#include "tools/soak/map_census.h"
#include "tools/soak/pool_census.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace soak {
namespace {

namespace fs = std::filesystem;

// Program frames without a play frame after which the program counts as stuck: longer
// than any screen between stages waits with keys pressed.
constexpr long STUCK_FRAMES = 20000;
// One play frame in this many opens the pause menu.
constexpr int PAUSE_ODDS = 350;
// Slots the pause menu saves into and loads from (0 is the autosave), and the slot the
// soak writes for a resumed run of its own.
constexpr int SAVE_SLOTS_USED = 3;
constexpr int OWN_SLOT = 60;
constexpr int LAST_PAUSABLE_STAGE = 7;
constexpr int STAGE_COUNT = 8;
// A game-over or game-end menu takes choices from its 16th frame.
constexpr int MENU_WAIT_FRAMES = 20;
// The SAVE screen shows the saved list for 64 frames before it returns.
constexpr int SAVED_SHOWN_FRAMES = 70;

enum Key : int { K_UP, K_DOWN, K_LEFT, K_RIGHT, K_SHOT, K_WARP, K_ESCAPE, K_RETURN, K_RESET, KEY_COUNT };
constexpr SDL_Scancode kScanCodes[KEY_COUNT] = {SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                                SDL_SCANCODE_RIGHT,  SDL_SCANCODE_Z,    SDL_SCANCODE_X,
                                                SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_R};
constexpr uint32_t Bit(Key k) { return 1u << k; }

enum PauseItem : uint16_t { ITEM_RESUME = 0, ITEM_RESTART = 1, ITEM_SAVE = 2, ITEM_LOAD = 3 };

// One step of a menu script: keys held (by the step's frame count since it began) until
// its condition holds, or for a fixed number of frames when it has none. A condition not
// met within `frames` abandons the script.
struct Step {
    std::function<uint32_t(int elapsed)> keys;
    int frames = 1;
    std::function<bool()> until;
    std::function<void()> then;
    int elapsed = 0;
};

struct Session {
    Options options;
    Result* result = nullptr;
    std::mt19937 rng;
    MapCensus census;
    uint32_t held = 0;
    bool finished = false;

    // What the frames since the last frame end did.
    bool playedSinceEnd = false;
    bool played = false;              // a play frame ran before this frame end
    long framesWithoutPlay = 0;
    // Stage starts: a play frame after frames outside the stage's frame loop starts a stage.
    bool outOfLoop = true;
    bool respawnChecked = false;
    int32_t lastStageFrame = -1;
    StartKind nextKind = StartKind::Load;
    int32_t lastDeathTimer = 0;

    // Segments: every stage and difficulty in an order the seed shuffles.
    std::vector<std::pair<int, int>> order;
    size_t orderPos = 0;
    long segmentBudget = 0;
    long segmentFrames = 0;
    bool shielded = false;            // the ship cannot be hit in this segment

    // Random play: keys held for a burst of frames.
    int burstLeft = 0;
    uint32_t burstKeys = 0;

    std::deque<Step> script;
};

Session* gSession = nullptr;

// Drawn straight from the generator's output (the standard's distributions differ from one
// library to another), so a seed plays the same run wherever the soak is built.
uint32_t Uniform(uint32_t low, uint32_t high)
{
    return low + static_cast<uint32_t>(gSession->rng() % (static_cast<uint64_t>(high) - low + 1));
}

bool Chance(uint32_t inOdds) { return Uniform(0, inOdds - 1) == 0; }

// ---- Keys ------------------------------------------------------------------------------

void Hold(uint32_t keys)
{
    Session& s = *gSession;
    const uint32_t changed = keys ^ s.held;
    for (int k = 0; k < KEY_COUNT; ++k) {
        const uint32_t bit = 1u << k;
        if ((changed & bit) == 0) continue;
        const bool down = (keys & bit) != 0;
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = kScanCodes[k];
        event.key.keysym.sym = SDL_GetKeyFromScancode(kScanCodes[k]);
        SDL_PushEvent(&event);
    }
    s.held = keys;
    PumpMessages();
}

// ---- Findings --------------------------------------------------------------------------

void Finding(const std::string& what)
{
    Session& s = *gSession;
    if (s.finished) return;
    char where[160];
    std::snprintf(where, sizeof where, "seed %u, segment %d, play frame %ld: ", s.options.seed, s.result->segments,
                  s.result->playFrames);
    s.result->finding = where + what;
    s.finished = true;
    s.script.clear();
    KitRequestClose();
}

std::string StageText(int stage, int difficulty, int checkpoint)
{
    char text[96];
    std::snprintf(text, sizeof text, "stage %d, difficulty %d, checkpoint %d", stage, difficulty, checkpoint);
    return text;
}

void CheckStageStart(StartKind kind)
{
    Session& s = *gSession;
    const int stage = static_cast<int16_t>(gStage);
    const int difficulty = gDifficulty;
    const int checkpoint = gCheckpointIndex;
    s.result->starts.push_back({s.result->segments, s.result->playFrames, stage, difficulty, checkpoint, kind,
                                replay_check::GameStateHash()});
    if (s.options.verbose)
        std::fprintf(stderr, "soak: %c start, %s, at play frame %ld\n", static_cast<char>(kind),
                     StageText(stage, difficulty, checkpoint).c_str(), s.result->playFrames);
    if (s.options.atStageStart) s.options.atStageStart();
    const Census* expected = s.census.At(stage, difficulty, checkpoint);
    const Census now = Count();
    if (expected == nullptr) {
        Finding("a start at " + StageText(stage, difficulty, checkpoint) + ", which its map does not have");
    } else if (!(now == *expected)) {
        Finding("a start at " + StageText(stage, difficulty, checkpoint) + " holds " + ToString(now) +
                "; the map holds " + ToString(*expected));
    }
}

// ---- The play frame's watchers ---------------------------------------------------------

// The first step of every play frame: counts it, and at a stage's first frame holds the
// pools against the map before anything of the frame has run.
void WatchPlayFrame()
{
    Session& s = *gSession;
    s.result->playFrames += 1;
    s.segmentFrames += 1;
    s.playedSinceEnd = true;
    const bool firstAfterStart = gStageFrame == 1 && s.lastStageFrame != 0 && !s.respawnChecked;
    if (!s.finished && (s.outOfLoop || firstAfterStart)) {
        CheckStageStart(s.nextKind);
        s.nextKind = StartKind::Load;
    }
    s.outOfLoop = false;
    s.respawnChecked = false;
    s.lastStageFrame = gStageFrame;
    if (!s.finished) {
        const std::string fault = PoolLinkFault();
        if (!fault.empty()) Finding(fault);
    }
    if (s.shielded) gShieldGrace = 2;
    kPlayFrameServices.updateScroll();
}

void WatchRespawn()
{
    Session& s = *gSession;
    kPlayFrameServices.startStageAtCheckpoint();
    if (!s.finished) CheckStageStart(StartKind::Respawn);
    s.respawnChecked = true;
}

// ---- Scripts ---------------------------------------------------------------------------

Step HoldFor(uint32_t keys, int frames)
{
    Step step;
    step.keys = [keys](int) { return keys; };
    step.frames = frames;
    return step;
}

Step Wait(int frames) { return HoldFor(0, frames); }

Step WaitUntil(std::function<bool()> until, int frames, std::function<void()> then = nullptr)
{
    Step step = Wait(frames);
    step.until = std::move(until);
    step.then = std::move(then);
    return step;
}

Step Do(std::function<void()> then)
{
    Step step = Wait(0);
    step.then = std::move(then);
    return step;
}

// A key pressed for one frame and let go for one.
void Tap(std::deque<Step>& script, Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        script.push_back(HoldFor(Bit(key), 1));
        script.push_back(Wait(1));
    }
}

// Back to play from wherever the script left off: ESC every eighth frame while paused
// and no play frame runs (it cancels a slot list, then closes the pause menu).
void Unwind()
{
    Session& s = *gSession;
    s.script.clear();
    Step step;
    step.keys = [](int elapsed) { return gPaused != 0 && elapsed % 8 == 0 ? Bit(K_ESCAPE) : 0u; };
    step.frames = 400;
    step.until = [] { return gSession->played || gPaused == 0; };
    s.script.push_back(step);
}

// Runs the script's current step; false when there is none.
bool StepScript()
{
    Session& s = *gSession;
    while (!s.script.empty()) {
        Step& step = s.script.front();
        const bool met = step.until ? step.until() : step.elapsed >= step.frames;
        if (met) {
            std::function<void()> then = std::move(step.then);
            s.script.pop_front();
            if (then) then();
            continue;
        }
        if (step.until && step.elapsed >= step.frames) {
            // The menu did not answer as expected: leave it.
            Unwind();
            continue;
        }
        Hold(step.keys(step.elapsed));
        step.elapsed += 1;
        return true;
    }
    return false;
}

std::string SlotPath(int slot)
{
    char path[40];
    std::snprintf(path, sizeof path, "Option/sav/save%02d.dat", slot);
    return path;
}

bool SlotExists(int slot)
{
    std::error_code ec;
    return fs::exists(SlotPath(slot), ec);
}

// When the slot's file was last written; the clock's earliest time when there is none.
fs::file_time_type SlotWritten(int slot)
{
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(SlotPath(slot), ec);
    return ec ? fs::file_time_type::min() : written;
}

// The pause menu opened, its cursor moved to the item, and the item chosen.
// The confirming press is let go at the next step when `letGo` is false.
void OpenPauseMenuAt(uint16_t item, bool letGo = true)
{
    Session& s = *gSession;
    s.result->pauses += 1;
    s.script.push_back(Wait(1));   // every play key let go first
    s.script.push_back(HoldFor(Bit(K_ESCAPE), 1));
    s.script.push_back(WaitUntil([] { return gPaused != 0; }, 6));
    s.script.push_back(Wait(2));
    Step move;
    move.keys = [](int elapsed) { return elapsed % 2 == 0 ? Bit(K_DOWN) : 0u; };
    move.frames = 30;
    move.until = [item] { return gPauseCursor == item; };
    s.script.push_back(move);
    if (letGo) Tap(s.script, K_RETURN);
    else s.script.push_back(HoldFor(Bit(K_RETURN), 1));
}

void PauseAndResume()
{
    OpenPauseMenuAt(ITEM_RESUME);
    gSession->script.push_back(WaitUntil([] { return gSession->played; }, 10, [] { gSession->result->resumes += 1; }));
}

void PauseAndRestart()
{
    OpenPauseMenuAt(ITEM_RESTART, false);
    gSession->script.push_back(WaitUntil([] { return gPaused == 0 && !gSession->played; }, 4, [] {
        gSession->result->restarts += 1;
        gSession->nextKind = StartKind::Restart;
    }));
}

void PauseAndSave()
{
    Session& s = *gSession;
    const int slot = static_cast<int>(Uniform(1, SAVE_SLOTS_USED));
    const bool overwrite = SlotExists(slot);
    const fs::file_time_type before = SlotWritten(slot);
    OpenPauseMenuAt(ITEM_SAVE);
    s.script.push_back(Wait(4));
    Tap(s.script, K_DOWN, slot - 1);   // row r is slot r + 1
    Tap(s.script, K_RETURN);
    if (overwrite) {
        s.script.push_back(Wait(4));
        // The question opens on the list's row: YES but on the second row.
        if (slot == 2) Tap(s.script, K_UP);
        Tap(s.script, K_RETURN);
    }
    s.script.push_back(Wait(SAVED_SHOWN_FRAMES));
    s.script.push_back(Do([slot, before] {
        if (SlotWritten(slot) != before) gSession->result->saves += 1;
        Unwind();
    }));
}

void PauseAndLoad()
{
    Session& s = *gSession;
    const int slot = static_cast<int>(Uniform(0, SAVE_SLOTS_USED));
    OpenPauseMenuAt(ITEM_LOAD);
    s.script.push_back(Wait(4));
    Tap(s.script, K_DOWN, slot);   // row r is slot r
    s.script.push_back(HoldFor(Bit(K_RETURN), 1));
    s.script.push_back(Do([] {
        if (gSaveSlotLoadedInRun == 1) {
            gSession->result->loads += 1;
            gSession->nextKind = StartKind::SlotLoad;
            gSession->script.clear();
        } else {
            Unwind();   // an empty row: the list stays
        }
    }));
}

void StartPauseAction()
{
    const uint32_t roll = Uniform(0, 99);
    if (gSession->options.verbose)
        std::fprintf(stderr, "soak: pause menu at play frame %ld\n", gSession->result->playFrames);
    // A shielded segment keeps its way into the stage: it only resumes or saves.
    if (roll < 20 || (gSession->shielded && gPractice != 0)) PauseAndResume();
    else if (gSession->shielded) PauseAndSave();
    else if (roll < 40) PauseAndRestart();
    else if (roll < 75 && gPractice == 0) PauseAndSave();
    else PauseAndLoad();
}

// GAME OVER: CONTINUE or QUIT, from the first item the menu offers.
void AnswerGameOver()
{
    Session& s = *gSession;
    s.result->gameOvers += 1;
    const bool goOn = Uniform(0, 99) < 60;
    const int first = gPlayMode == PLAYMODE_NORMAL ? 0 : 1;   // SAVE REPLAY is offered first in a normal run
    s.script.push_back(Wait(MENU_WAIT_FRAMES));
    Tap(s.script, K_DOWN, (goOn ? 1 : 2) - first);
    s.script.push_back(HoldFor(Bit(K_RETURN), 1));
    s.script.push_back(WaitUntil([] { return !(gStageEnd == 1 && gEndReason == END_GAME_OVER && gStage >= 1); }, 30,
                                 [goOn] {
                                     if (goOn) {
                                         gSession->result->continues += 1;
                                         gSession->nextKind = StartKind::Continue;
                                     } else {
                                         gSession->result->quits += 1;
                                     }
                                 }));
}

void AnswerGameEnd()
{
    Session& s = *gSession;
    s.result->gameEnds += 1;
    s.script.push_back(Wait(MENU_WAIT_FRAMES));
    s.script.push_back(HoldFor(Bit(K_ESCAPE), 1));
    s.script.push_back(WaitUntil([] { return !(gStageEnd == 1 && gEndReason == END_GAME_END); }, 30));
}

// ---- Random play -----------------------------------------------------------------------

uint32_t PlayKeys()
{
    Session& s = *gSession;
    if (s.burstLeft <= 0) {
        static constexpr uint32_t kDirections[] = {0,
                                                   Bit(K_UP),
                                                   Bit(K_DOWN),
                                                   Bit(K_LEFT),
                                                   Bit(K_RIGHT),
                                                   Bit(K_UP) | Bit(K_LEFT),
                                                   Bit(K_UP) | Bit(K_RIGHT),
                                                   Bit(K_DOWN) | Bit(K_LEFT),
                                                   Bit(K_DOWN) | Bit(K_RIGHT)};
        const bool warp = Chance(8);
        s.burstLeft = static_cast<int>(warp ? Uniform(4, 30) : Uniform(4, 40));
        s.burstKeys = kDirections[Uniform(0, 8)];
        if (Uniform(0, 3) != 0) s.burstKeys |= Bit(K_SHOT);
        if (warp) s.burstKeys |= Bit(K_WARP);
    }
    s.burstLeft -= 1;
    return s.burstKeys;
}

// The screens between stages (skill levels, loading, the result): SHOT every other frame,
// now and then with UP or DOWN.
uint32_t ScreenKeys()
{
    if ((gSession->result->programFrames & 1) != 0) return 0;
    uint32_t keys = Bit(K_SHOT);
    const uint32_t roll = Uniform(0, 9);
    if (roll == 0) keys |= Bit(K_UP);
    else if (roll == 1) keys |= Bit(K_DOWN);
    return keys;
}

// ---- Frame ends ------------------------------------------------------------------------

void OnFrameEnd()
{
    Session& s = *gSession;
    Result& r = *s.result;
    r.programFrames += 1;
    s.played = s.playedSinceEnd;
    s.playedSinceEnd = false;
    if (s.finished) {
        Hold(0);
        return;
    }
    if (s.played) s.framesWithoutPlay = 0;
    else if (++s.framesWithoutPlay > STUCK_FRAMES) {
        Finding("no play frame for " + std::to_string(STUCK_FRAMES) + " program frames");
        return;
    }
    // A frame end outside the stage's frame loop: not a play frame, not a pause-menu or
    // warp-aiming frame, not the pause menu's RESUME, not the result screen.
    const bool resultScreen = gStageClearTimer > RESULT_SCREEN_TIMER && gStageEnd == 0;
    if (!s.played && gPaused == 0 && gWarpAiming == 0 && gShotHeldAfterPause == 0 && !resultScreen)
        s.outOfLoop = true;
    if (s.played && gDeathTimer > 0 && s.lastDeathTimer == 0) r.deaths += 1;
    if (s.played) s.lastDeathTimer = gDeathTimer;
    // The last frame of a cleared stage (the result screen's, not a play frame): the clear
    // timer passes the end after it.
    if (gStageCleared == 1 && gStageClearTimer == STAGE_END_TIMER && gStageEnd == 0) r.clears += 1;

    if (StepScript()) return;
    const bool inGameOver = gStageEnd == 1 && gEndReason == END_GAME_OVER && static_cast<int16_t>(gStage) >= 1;
    const bool inGameEnd = gStageEnd == 1 && gEndReason == END_GAME_END;
    if (inGameOver || inGameEnd) {
        if (inGameOver) AnswerGameOver();
        else AnswerGameEnd();
        StepScript();
        return;
    }
    // Warp-aiming frames play on with the burst that holds WARP.
    const bool aiming = gWarpAiming != 0 && gPaused == 0 && gStageEnd == 0;
    if (!s.played && !aiming) {
        Hold(ScreenKeys());
        return;
    }
    const bool overBudget = s.segmentFrames >= s.segmentBudget || r.playFrames >= s.options.frames;
    if (overBudget) {
        // Back to the title, where the next segment starts (or the soak ends).
        s.script.push_back(Wait(1));
        s.script.push_back(HoldFor(Bit(K_RESET), 1));
        s.script.push_back(Wait(2));
        StepScript();
        return;
    }
    const int16_t stage = static_cast<int16_t>(gStage);
    const bool pausable = stage >= 1 && stage <= LAST_PAUSABLE_STAGE && gWarpAiming == 0 &&
                          gStageClearTimer < RESULT_SCREEN_TIMER && gPlayMode != PLAYMODE_REPLAY;
    if (pausable && Chance(PAUSE_ODDS)) {
        s.burstLeft = 0;
        StartPauseAction();
        StepScript();
        return;
    }
    Hold(PlayKeys());
}

// ---- Segments --------------------------------------------------------------------------

// A slot of the soak's own for a resumed run at a stage (stage 7's for stage 8, which
// follows it), with values a saved run can have.
bool WriteOwnSlot(int stage, int difficulty)
{
    SaveSlotFile slot{};
    slot.year = 2026;
    slot.month = 1;
    slot.day = 1;
    slot.difficulty = difficulty;
    slot.stage = std::min(stage, LAST_PAUSABLE_STAGE);
    slot.score = static_cast<int32_t>(Uniform(0, 2000000));
    slot.shipSaved = static_cast<int32_t>(Uniform(0, 1));
    slot.lives = static_cast<int32_t>(Uniform(1, 5));
    slot.shieldPoints = static_cast<int32_t>(Uniform(0, 32) * 100);
    slot.upgradePointsGained = static_cast<int32_t>(Uniform(0, 6));
    slot.upgradePoints = static_cast<int32_t>(Uniform(0, 3 * (stage - 1)));
    for (int i = 0; i < SKILL_COUNT; ++i)
        slot.skillLevels[i] = static_cast<int32_t>(Uniform(gSkillBaseLevels[i], gSkillMaxLevels[i]));
    for (int i = 0; i < STAGE_RANK_COUNT; ++i)
        slot.stageRanks[i] = i < stage - 1 ? static_cast<int32_t>(Uniform(1, 6)) : 0;
    return WriteFileWhole(SlotPath(OWN_SLOT), FormatSaveSlot(slot));
}

// The title's start hook: the next stage and difficulty of the shuffled cycle, as a new
// game on stage 1, and elsewhere as a practice run or a run resumed from a slot.
bool StartSegment()
{
    Session& s = *gSession;
    Result& r = *s.result;
    Hold(0);
    if (s.finished || r.playFrames >= s.options.frames) return false;
    if (s.orderPos >= s.order.size()) {
        for (size_t i = s.order.size() - 1; i > 0; --i)
            std::swap(s.order[i], s.order[Uniform(0, static_cast<uint32_t>(i))]);
        s.orderPos = 0;
    }
    const auto [stage, difficulty] = s.order[s.orderPos++];
    r.segments += 1;
    r.segmentStarted[stage][difficulty] = true;
    // Segments short enough that the whole cycle fits in the soak.
    const long longest = std::max(600L, s.options.frames / 45);
    s.segmentBudget = static_cast<long>(Uniform(static_cast<uint32_t>(longest / 2), static_cast<uint32_t>(longest)));
    s.segmentFrames = 0;
    // One segment in three the ship cannot be hit, so that the soak also reaches the
    // bosses, the clears and the stages after them.
    s.shielded = Chance(3);
    s.script.clear();
    s.burstLeft = 0;
    s.outOfLoop = true;
    s.nextKind = StartKind::Load;

    gDifficulty = static_cast<uint16_t>(difficulty);
    gContinued = 0;
    gContinues = 0;
    const char* how = "new game";
    if (stage == 1) {
        gPlayMode = PLAYMODE_NORMAL;
        gPractice = 0;
        gStage = 1;
    } else if (stage < STAGE_COUNT && Uniform(0, 1) == 0) {
        how = "practice";
        gPlayMode = PLAYMODE_RESUMED;
        gPractice = 1;
        gStage = static_cast<uint16_t>(stage);
        gUpgradePoints = static_cast<uint16_t>(3 * (stage - 1));
    } else {
        how = "resumed";
        if (!WriteOwnSlot(stage, difficulty) || !LoadSaveSlot(OWN_SLOT)) {
            Finding("the soak's own save slot for stage " + std::to_string(stage) + " did not load");
            return false;
        }
        gPlayMode = PLAYMODE_RESUMED;
        gPractice = 0;
        gSaveSlotLoadedInRun = 0;
        gStage = static_cast<uint16_t>(stage);
    }
    if (s.options.verbose)
        std::fprintf(stderr, "soak: segment %d: stage %d, difficulty %d, %s%s, %ld play frames\n", r.segments, stage,
                     difficulty, how, s.shielded ? ", shielded" : "", s.segmentBudget);
    return true;
}

// ---- The program -----------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
void TellWhereOnDeath()
{
    if (gSession == nullptr) return;
    std::fprintf(stderr, "soak: the sanitizer stopped seed %u in segment %d at play frame %ld\n",
                 gSession->options.seed, gSession->result->segments, gSession->result->playFrames);
}
#endif

// The kit's hooks, the play frame's watchers and the title's hook for one run, all put
// back afterwards.
class Harness {
public:
    explicit Harness(Session* session) : hooks_(OnFrameEnd)
    {
        gSession = session;
        gPlayFrameServices.updateScroll = WatchPlayFrame;
        gPlayFrameServices.startStageAtCheckpoint = WatchRespawn;
        SetTitleMenuForTesting(StartSegment);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(TellWhereOnDeath);
#endif
    }
    ~Harness()
    {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(nullptr);
#endif
        SetTitleMenuForTesting(nullptr);
        gPlayFrameServices = kPlayFrameServices;
        gSession = nullptr;
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

private:
    headless::KitHooks hooks_;
};

}  // namespace

bool Run(const std::string& gameFolder, const Options& options, Result* result)
{
    *result = Result{};
    headless::ScratchFolder folder(gameFolder, "korvane-soak");
    if (!folder.Ok()) return false;
    Session session;
    session.options = options;
    session.result = result;
    session.rng.seed(options.seed);
    for (int stage = 1; stage <= STAGE_COUNT; ++stage)
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty)
            session.order.push_back({stage, difficulty});
    session.orderPos = session.order.size();   // shuffled before the first segment

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!session.census.Build(&error)) {
        result->finding = "the maps: " + error;
        return true;
    }
    Harness harness(&session);
    gRunning = 1;
    const int code = WinMain();
    result->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0 && result->finding.empty()) result->finding = "the program ended with " + std::to_string(code);
    return true;
}

}  // namespace soak
