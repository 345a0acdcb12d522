#include "tools/replay_check/replay_check.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "kit/kit.h"
#include "playfield/stage_start.h"
#include "shell/frame_end.h"
#include "shell/image_assets.h"
#include "shell/option_files.h"
#include "shell/pause_menu_texts.h"
#include "shell/replay_files.h"
#include "shell/skill_screen.h"
#include "shell/stage_frame_step.h"
#include "shell/stage_loading.h"
#include "shell/win_main.h"
#include "tools/replay_check/game_state_hash.h"
#include "tools/replay_check/state_digest.h"

namespace replay_check {

namespace {

// Between a point's hash and its chained digest in a list.
constexpr const char* CHAINED_WORD = "chained";

// What the program sets up at start-up that play can depend on: the bindings (the
// defaults: a replay's inputs reach the game through the pad bindings, whatever the
// player's option files say), the balance table, the common sounds and images, the pause
// texts and the game screen drawn into.
void StartUpAsTheProgramDoes()
{
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    InitGlobals();
    LoadBalanceTable();
    LoadCommonSoundEffects();
    LoadCommonImages();
    LoadPauseMenuTexts();
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    gShotScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    // The screen mode of the default screen size, so that a drawn frame is shown at the
    // size a player's is: its letterbox is centred, and so spans the mode's width and,
    // with the bars, its height.
    const LetterboxRect box = GetLetterboxRect(gScreenSize);
    SetScreenMode(box.right, box.bottom + box.top, 32, 60);
    SelectDrawTarget(KIT_BACK_BUFFER);
}

void ShutDown()
{
    StopMusic();
    if (gStageAssetsLoaded) {
        ReleaseStageImages();
        FreeStageSoundEffects();
        gStageAssetsLoaded = 0;
    }
    if (gResultImage != 0) ReleaseImage(gResultImage);
    gResultImage = 0;
    ReleaseImage(gGameScreen);
    ReleaseImage(gShotScreen);
    gGameScreen = gShotScreen = 0;
    ReleaseMapImages();
    ReleaseCommonImages();
    ReleaseAllAudio();
}

// The end of a drawn frame as the program's frame end makes it, without the window, the
// store and the pacing: the picture scaled into the back buffer and presented, then the
// game screen cleared for the next frame. Presenting is what has the renderer carry out
// the frame's drawing in that frame; without it a whole stage's drawing piles up until
// the stage's images are released.
bool EndDrawnFrame()
{
    if (gFastForwardPhase != 0) return true;
    if (gFramePending == 1) {
        SelectDrawTarget(KIT_BACK_BUFFER);
        SetSampleFilter(KIT_FILTER_BILINEAR);
        PresentGameScreenScaled();
        SetSampleFilter(KIT_FILTER_NEAREST);
    }
    PresentFrame();
    SelectDrawTarget(KIT_BACK_BUFFER);
    ClearTarget();
    SelectDrawTarget(gGameScreen);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
    gFramePending = 1;
    return true;
}

std::string EndLabel(int stage)
{
    const char* how = "ended";
    if (gEndReason == END_GAME_OVER) {
        how = "game over";
    } else if (gEndReason == END_GAME_END) {
        how = "game end";
    } else if (IsReplayLogExhausted()) {
        how = "log ran out";
    } else if (static_cast<int16_t>(gStage) > stage) {
        how = "cleared";
    }
    return "stage " + std::to_string(stage) + " " + how;
}

// 16 hexadecimal digits and nothing else.
bool ReadHash(const std::string& hex, uint64_t* value)
{
    if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    *value = std::strtoull(hex.c_str(), nullptr, 16);
    return true;
}

void AddFrameTimed(StateDigest* digest, double* seconds)
{
    const auto start = std::chrono::steady_clock::now();
    digest->AddFrame();
    *seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CheckRun PlayLoadedReplay(bool draw, bool demo, int drawnStage)
{
    CheckRun run;
    const std::vector<int32_t> log = gReplayLog;
    KitSetDrawingEnabled(draw && drawnStage <= 0);
    bool drawnStagePlayed = false;
    StartUpAsTheProgramDoes();

    // The outer loop's new run, with the title menu's choices for a replay or the demo.
    gRunning = 1;
    InitNewGame();
    gReplayLog = log;
    gPlayMode = demo ? PLAYMODE_DEMO : PLAYMODE_REPLAY;
    gDifficulty = static_cast<uint16_t>(log.empty() ? DIFF_NORMAL : log[0]);
    gPractice = 0;
    gContinued = 0;
    gContinues = 0;
    gStage = 1;
    gReplayPos = 1;
    srand_game(1);
    gLastClearedStage = 0;
    gStageFrame = 0;
    gBossInTime = 3;
    gUpgradePointsGained = 3;

    StateDigest runChained;   // the stages' digests, one after the other
    const auto loopStart = std::chrono::steady_clock::now();
    // The stage loop as the program runs it for a replay: no autosave, no retry, and no
    // GAME OVER / GAME END screen at the end (in a replay it only waits for EXIT).
    while (static_cast<int16_t>(gStage) >= 1) {
        const int stage = static_cast<int16_t>(gStage);
        if (draw && drawnStage > 0) {
            KitSetDrawingEnabled(stage == drawnStage);
            drawnStagePlayed = drawnStagePlayed || stage == drawnStage;
        }
        gStageEnd = 0;
        gShipSavedAtStageStart = gShipSaved;
        if (stage <= 7) RunSkillScreen();
        gStageFrame = 0;
        gStageClearTimer = 0;
        gEndReason = END_NONE;
        if (!LoadStage()) {
            run.error = "stage " + std::to_string(stage) + " could not be loaded";
            break;
        }
        StartStageAtCheckpoint();
        StateDigest chained;
        const bool drawn = KitDrawingEnabled();
        std::vector<double> frameMs;
        bool goesOn = true;
        while (goesOn) {
            // Once the result screen shows, the play field stands still until the stage
            // ends: those passes have nothing to add.
            const bool playFrame = gStageClearTimer <= RESULT_SCREEN_TIMER;
            const auto frameStart = std::chrono::steady_clock::now();
            goesOn = RunStageFramePass(drawn ? EndDrawnFrame : FrameEndWithoutWindow);
            if (drawn) {
                frameMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
            }
            run.frames += 1;
            if (playFrame) AddFrameTimed(&chained, &run.digestSeconds);
        }
        if (drawn) run.drawCosts.push_back(SummarizeDrawCost(stage, std::move(frameMs)));
        run.points.push_back({EndLabel(stage), GameStateHash(), chained.Value()});
        runChained.Add(chained.Value());
        if (gResultImage != 0) {
            ReleaseImage(gResultImage);
            gResultImage = 0;
        }
        gFastForwardPhase = 0;
        StopMusic();
        ReleaseStageImages();
        FreeStageSoundEffects();
        gStageAssetsLoaded = 0;
        if (gEndReason == END_GAME_OVER || gEndReason == END_GAME_END) break;
    }
    run.points.push_back({"last frame " + std::to_string(run.frames), GameStateHash(), runChained.Value()});
    if (draw && drawnStage > 0 && !drawnStagePlayed && run.error.empty())
        run.error = "stage " + std::to_string(drawnStage) + " is not played, so nothing was drawn";
    run.playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    ShutDown();
    KitSetDrawingEnabled(true);
    return run;
}

CheckRun CheckReplayFile(const std::string& gameFolder, const std::string& replayPath, bool draw, bool demo,
                         int drawnStage)
{
    CheckRun run;
    std::error_code ec;
    const std::filesystem::path replay = std::filesystem::absolute(replayPath, ec);
    const std::filesystem::path previous = std::filesystem::current_path(ec);
    std::filesystem::current_path(gameFolder, ec);
    if (ec) {
        run.error = "cannot enter the game folder " + gameFolder;
        return run;
    }
    InitGlobals();   // the replay's difficulty is read against these limits
    if (!LoadReplayFromPath(replay.string())) {
        run.error = "cannot load the replay " + replayPath;
    } else if (InitKit() != 0) {
        run.error = "the kit did not start";
    } else {
        run = PlayLoadedReplay(draw, demo, drawnStage);
        EndKit();
    }
    std::filesystem::current_path(previous, ec);
    return run;
}

StageDrawCost SummarizeDrawCost(int stage, std::vector<double> frameMs)
{
    StageDrawCost cost;
    cost.stage = stage;
    cost.frames = static_cast<int64_t>(frameMs.size());
    if (frameMs.empty()) return cost;
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    cost.meanMs = sum / static_cast<double>(frameMs.size());
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(frameMs.size())));
    cost.p99Ms = frameMs[std::max<size_t>(rank, 1) - 1];
    cost.worstMs = frameMs.back();
    return cost;
}

std::string FormatCheckPoints(const std::vector<CheckPoint>& points)
{
    std::string text;
    char hashes[64];
    for (const CheckPoint& p : points) {
        std::snprintf(hashes, sizeof hashes, "%016" PRIx64 " %s %016" PRIx64, p.hash, CHAINED_WORD, p.chained);
        text += p.label + ": " + hashes + "\n";
    }
    return text;
}

bool ParseCheckPoints(const std::string& text, std::vector<CheckPoint>* points, std::string* error)
{
    points->clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t comment = line.find('#'); comment != std::string::npos) line.resize(comment);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const size_t colon = line.rfind(": ");
        const std::string hashes = colon == std::string::npos ? "" : line.substr(colon + 2);
        const std::string between = std::string(" ") + CHAINED_WORD + " ";
        uint64_t hash = 0, chained = 0;
        if (colon == 0 || hashes.size() != 16 + between.size() + 16 || hashes.compare(16, between.size(), between) != 0 ||
            !ReadHash(hashes.substr(0, 16), &hash) || !ReadHash(hashes.substr(16 + between.size()), &chained)) {
            *error = line;
            return false;
        }
        points->push_back({line.substr(0, colon), hash, chained});
    }
    return true;
}

std::vector<std::string> CompareCheckPoints(const std::vector<CheckPoint>& expected, const std::vector<CheckPoint>& got)
{
    std::vector<std::string> differences;
    const size_t n = std::max(expected.size(), got.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < expected.size() && i < got.size() && expected[i] == got[i]) continue;
        const std::string want = i < expected.size() ? FormatCheckPoints({expected[i]}) : "(nothing)\n";
        const std::string have = i < got.size() ? FormatCheckPoints({got[i]}) : "(nothing)\n";
        // The same end reached by another way: worth saying, it is the fault the end
        // hash alone would have let through.
        const bool sameEnd = i < expected.size() && i < got.size() && expected[i].label == got[i].label &&
                             expected[i].hash == got[i].hash;
        differences.push_back("expected " + want.substr(0, want.size() - 1) + ", got " + have.substr(0, have.size() - 1) +
                              (sameEnd ? " (the same end state; some frame before it differs)" : ""));
    }
    return differences;
}

}  // namespace replay_check
