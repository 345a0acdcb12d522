// The program's loops driven whole through WinMain, headless: a scripted title menu starts
// each run, scripted keys answer the skill and GAME OVER screens, and each stage is ended
// from the test by one of the ways a stage ends in play.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/achievements.h"
#include "core/game_random.h"
#include "core/image_tables.h"
#include "core/input.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/player_ship.h"
#include "shell/frame_end.h"
#include "shell/image_assets.h"
#include "shell/replay_screen.h"
#include "shell/stage_frame_step.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/stage_files_fixture.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"
#include "tools/replay_check/game_state_hash.h"

namespace {

enum class StageEnd { CLEAR, CLEAR_THROUGH_RESULT, GAME_OVER, RESTART, RETURN, CLOSE };

constexpr const char* AUTOSAVE_FILE = "Option/sav/save00.dat";
constexpr int32_t PLAY_FRAMES_PER_STAGE = 3;

struct StageVisit {
    int stage;
    uint16_t playMode;
    bool autosaved;            // the autosave was written on entering this stage pass
    size_t replayLogSize;      // when the stage ends
    bool operator==(const StageVisit&) const = default;
};

void PrintTo(const StageVisit& v, std::ostream* os)
{
    *os << "{stage " << v.stage << ", mode " << v.playMode << (v.autosaved ? ", autosaved" : "") << ", log "
        << v.replayLogSize << "}";
}

// What the scripted title menu starts, and how each stage pass ends, in order.
struct RunScript {
    uint16_t playMode = PLAYMODE_NORMAL;
    uint16_t difficulty = DIFF_NORMAL;
    std::vector<int32_t> demoLog;
    std::vector<StageEnd> ends;
    // A soft restart asked by the first title visit, with an option value the files refuse.
    bool softRestart = false;
    // The second title visit opens the REPLAY list and plays the replay it shows, after
    // cutting this many bytes off the end of its file.
    bool replayFromList = false;
    size_t replayBytesCut = 0;
};

// The first frame of a GAME END screen.
struct GameEndShown {
    uint16_t playMode;
    uint64_t hash;
    int32_t replayPos;
    size_t replayLogSize;
    bool operator==(const GameEndShown&) const = default;
};

// What the test saw.
struct RunRecord {
    std::vector<StageVisit> visits;
    int titleVisits = 0;
    std::vector<int> sleepsAtTitle;
    std::vector<uint16_t> softRestartAtTitle;
    std::vector<uint16_t> seVolumeAtTitle;
    std::vector<GameEndShown> gameEnds;
    // The result picture as the result screen loaded it, and at each later stage visit
    // whether the game still held it and whether its handle still named an image.
    int32_t resultImage = 0;
    std::vector<std::pair<int32_t, bool>> resultImageAfter;
    // The images the game keeps from start-up to shut-down, as the first stage visit found
    // them, and at each stage visit whether every one of them still names an image.
    std::vector<int32_t> keptImages;
    std::vector<bool> keptImagesAlive;
    // The map chips the first stage visit found loaded, and at each later title visit
    // whether any of them still names an image.
    std::vector<int32_t> mapChips;
    std::vector<bool> mapChipsAliveAtTitle;
};

std::vector<int32_t> LoadedMapChips()
{
    std::vector<int32_t> images;
    const ImageTableShape shape = ImageTableOf(IMAGES_MAP_CHIPS);
    for (int i = 0; i < shape.rows * shape.cellsPerRow; ++i)
        if (shape.cells[i] > 0) images.push_back(shape.cells[i]);
    return images;
}

bool AnyImageAlive(const std::vector<int32_t>& images)
{
    for (int32_t image : images) {
        int width = 0, height = 0;
        if (GetImageSize(image, &width, &height) == 0) return true;
    }
    return false;
}

// The game screens and every cell of the common image tables that holds an image.
std::vector<int32_t> ImagesKeptForTheSession()
{
    std::vector<int32_t> images = {gGameScreen, gShotScreen};
    for (int table : {IMAGES_SHIP, IMAGES_AIM, IMAGES_SHIELD, IMAGES_TARGET, IMAGES_SAVE_SELECT, IMAGES_FONT_LARGE,
                      IMAGES_FONT_SMALL, IMAGES_FONT_LARGE2, IMAGES_FONT_SMALL2, IMAGES_FONT_MINI, IMAGES_MEDAL,
                      IMAGES_WEAPON, IMAGES_EFFECT, IMAGES_ITEM, IMAGES_STATUS_FRAME, IMAGES_LIVES_ICON,
                      IMAGES_BOSS_GAUGE, IMAGES_PAUSE_WINDOW}) {
        const ImageTableShape shape = ImageTableOf(table);
        for (int i = 0; i < shape.rows * shape.cellsPerRow; ++i)
            if (shape.cells[i] > 0) images.push_back(shape.cells[i]);
    }
    return images;
}

RunScript gScript;
RunRecord gRecord;
ScriptedClock* gClock = nullptr;

// The title's REPLAY item: the list, SHOT tapped on its only entry, and the run started.
bool ReplayFromList()
{
    if (gScript.replayBytesCut > 0) {
        const std::string name = "replay/" + FolderListing("replay");
        const std::string bytes = FileBytes(name);
        PutFile(name, bytes.substr(0, bytes.size() - std::min(bytes.size(), gScript.replayBytesCut)));
    }
    gPlayMode = PLAYMODE_REPLAY;
    bool cancelled = true;
    if (!RunReplayScreen(&cancelled) || cancelled) return false;
    gStage = 1;
    gPractice = 0;
    gContinued = 0;
    gContinues = 0;
    gWarpDrain = 0;
    return true;
}

bool ScriptedTitleMenu()
{
    gRecord.titleVisits += 1;
    // The real title draws random numbers for its logo: every run must start from seed 1
    // whatever the title left, or a replay would not play back the run it recorded.
    srand_game(4321u * static_cast<uint32_t>(gRecord.titleVisits));
    gRecord.sleepsAtTitle.push_back(gClock->Sleeps());
    gRecord.softRestartAtTitle.push_back(gSoftRestart);
    gRecord.seVolumeAtTitle.push_back(gSeVolume);
    if (!gRecord.mapChips.empty()) gRecord.mapChipsAliveAtTitle.push_back(AnyImageAlive(gRecord.mapChips));
    if (gScript.softRestart && gRecord.titleVisits == 1) {
        gSeVolume = 500;   // written at shut-down, refused when read back
        gSoftRestart = 1;
        return false;
    }
    if (gRecord.titleVisits == 2 && gScript.replayFromList) return ReplayFromList();
    if (gRecord.titleVisits > 1) {
        gSoftRestart = 0;
        return false;   // the second visit closes the program (the third after a replay)
    }
    gPlayMode = gScript.playMode;
    gDifficulty = gScript.difficulty;
    gPractice = 0;
    gContinued = 0;
    gContinues = 0;
    gStage = 1;
    if (gScript.playMode == PLAYMODE_REPLAY || gScript.playMode == PLAYMODE_DEMO) {
        gReplayLog = gScript.demoLog;
        gReplayPos = 1;
    }
    gWarpDrain = 0;
    return true;
}

// Play frames set gWarpDrain; the ending below clears it, so a screen between stages is
// never taken for play.
bool InPlay() { return gWarpDrain == WARP_START_COST && gStageEnd == 0 && gStageAssetsLoaded == 1; }

void EndStage(StageEnd end)
{
    switch (end) {
    case StageEnd::CLEAR:   // the boss fell long ago: the result screen is over
        gStageCleared = 1;
        gDeathTimer = 0;
        gStageClearTimer = STAGE_END_TIMER;
        gUpgradePointsGained = 0;
        break;
    case StageEnd::CLEAR_THROUGH_RESULT:   // the boss has just fallen: the result screen is next
        gStageCleared = 1;
        gDeathTimer = 0;
        gStageClearTimer = RESULT_SCREEN_TIMER - 1;
        gUpgradePointsGained = 0;
        break;
    case StageEnd::GAME_OVER:   // the last life lost
        gStageEnd = 1;
        gEndReason = END_GAME_OVER;
        break;
    case StageEnd::RESTART:   // pause menu RESTART
        gStageEnd = 1;
        gEndReason = END_RESTART;
        break;
    case StageEnd::RETURN:   // pause menu RETURN
        gStageEnd = 1;
        gEndReason = END_NONE;
        gStage = 0;
        break;
    case StageEnd::CLOSE:
        KitRequestClose();
        break;
    }
}

// Runs the whole program once on the fixture maps.
int RunProgram(const RunScript& script)
{
    gScript = script;
    gRecord = RunRecord{};
    // A program starts with these; the start-up reads the records only from files that exist.
    gRunning = 1;
    for (int16_t& reached : gReachedStage) reached = 0;
    size_t nextEnd = 0;
    bool ended = false;
    ScriptedClock clock(1000);
    gClock = &clock;
    bool onGameEnd = false;
    clock.Install([&](int sleepIndex, int) {
        const bool gameEndShown = !InPlay() && gStageEnd == 1 && gEndReason == END_GAME_END;
        if (gameEndShown && !onGameEnd) {
            gRecord.gameEnds.push_back(
                {gPlayMode, replay_check::GameStateHash(), gReplayPos, gReplayLog.size()});
        }
        onGameEnd = gameEndShown;
        // SHOT held in a replay's stage fast-forwards it, and a fast-forwarded frame ends
        // without the clock, where stages are cleared: a replay must clear its stages on
        // the frames the run did.
        const bool replayStage = gPlayMode == PLAYMODE_REPLAY && gStageEnd == 0 && static_cast<int16_t>(gStage) >= 1;
        if (!InPlay()) {
            // Outside play SHOT is tapped every other frame: it skips the logo, spends
            // the points of the skill screen and confirms on the GAME OVER screen.
            SendKey(SDL_SCANCODE_Z, sleepIndex % 2 == 0 && !replayStage);
            PumpMessages();
            return;
        }
        SendKey(SDL_SCANCODE_Z, false);
        PumpMessages();
        if (gStageFrame < PLAY_FRAMES_PER_STAGE) {
            ended = false;
            return;
        }
        if (gResultImage > 0 && gRecord.resultImage == 0) {
            // The result screen has begun; the rest of its timeline is not what is tested.
            gRecord.resultImage = gResultImage;
            gStageClearTimer = STAGE_END_TIMER;
        }
        if (ended) return;
        ended = true;
        std::error_code ec;
        if (gRecord.resultImage > 0) {
            int width = 0, height = 0;
            gRecord.resultImageAfter.push_back(
                {gResultImage, GetImageSize(gRecord.resultImage, &width, &height) == 0});
        }
        gRecord.visits.push_back({static_cast<int16_t>(gStage), gPlayMode, std::filesystem::exists(AUTOSAVE_FILE),
                                  gReplayLog.size()});
        if (gRecord.visits.size() == 1) {
            gRecord.keptImages = ImagesKeptForTheSession();
            gRecord.mapChips = LoadedMapChips();
        }
        bool alive = true;
        for (int32_t image : gRecord.keptImages) {
            int width = 0, height = 0;
            alive = alive && GetImageSize(image, &width, &height) == 0;
        }
        gRecord.keptImagesAlive.push_back(alive);
        std::filesystem::remove(AUTOSAVE_FILE, ec);
        gWarpDrain = 0;
        if (nextEnd < gScript.ends.size()) {
            EndStage(gScript.ends[nextEnd++]);
        } else {
            ADD_FAILURE() << "a stage pass the script did not expect";
            KitRequestClose();
        }
    });
    SetTitleMenuForTesting(ScriptedTitleMenu);
    const int result = WinMain();
    SetTitleMenuForTesting(nullptr);
    KitSetClockForTesting(nullptr);
    KitSetSleepForTesting(nullptr);
    gClock = nullptr;
    EXPECT_EQ(nextEnd, gScript.ends.size()) << "stage endings left unused";
    return result;
}

class RunLoops : public GameStateTest {
protected:
    void SetUp() override
    {
        StoreSetFolder((folder_.path() / "store").string());
        stage_files::WriteAllStageMaps();
    }
    void TearDown() override { StoreSetFolder(""); }

    // The store keeps its records in its file: read them with the store up again.
    bool UnlockedAfterRun(Achievement a)
    {
        EXPECT_TRUE(SteamAPI_Init());
        const bool unlocked = Unlocked(a);
        SteamAPI_Shutdown();
        return unlocked;
    }

    TempFolder folder_{true};
};

std::string ReplayFiles() { return FolderListing("replay"); }

TEST_F(RunLoops, ANormalRunClearsEveryStageToGameEnd)
{
    RunScript script;
    script.ends.assign(8, StageEnd::CLEAR);
    EXPECT_EQ(RunProgram(script), 0);

    ASSERT_EQ(gRecord.visits.size(), 8u);
    for (int stage = 1; stage <= 8; ++stage) {
        const StageVisit& v = gRecord.visits[stage - 1];
        EXPECT_EQ(v.stage, stage);
        EXPECT_EQ(v.playMode, PLAYMODE_NORMAL) << stage;
        // Written on entering stages 2 to 7 after a clear.
        EXPECT_EQ(v.autosaved, stage >= 2 && stage <= 7) << stage;
    }
    // The log: the difficulty, then per stage seven levels (no skill screen before stage 8)
    // and one byte per play frame.
    const size_t wholeLog = 1 + 7 * 7 + 8 * PLAY_FRAMES_PER_STAGE;
    EXPECT_EQ(gRecord.visits[0].replayLogSize, 1u + 7 + PLAY_FRAMES_PER_STAGE);
    EXPECT_EQ(gRecord.visits[7].replayLogSize, wholeLog);
    EXPECT_EQ(gRecord.titleVisits, 2);   // GAME END went back to the title
    EXPECT_EQ(FileBytes("Option/start1.dat"), "7\r\n");
    EXPECT_EQ(ReplayFiles(), "NORMAL-000000000pts.rpy");   // SAVE REPLAY on the GAME END screen
    EXPECT_EQ(FileBytes("replay/NORMAL-000000000pts.rpy").size(), wholeLog);
    EXPECT_TRUE(UnlockedAfterRun(GAMECLEAR_1CC));
    EXPECT_FALSE(UnlockedAfterRun(GAMEOVER));
}

// That run's replay, saved on its GAME END screen, chosen on the REPLAY list and played:
// it reaches the same GAME END screen in the same state, with every byte of its log
// played and none asked for past it. Cut by one byte, it ends in the last stage before
// the frame that ended the run, and the title comes back.
TEST_F(RunLoops, AReplaySavedOnTheGameEndScreenPlaysFromTheListToGameEnd)
{
    const size_t wholeLog = 1 + 7 * 7 + 8 * PLAY_FRAMES_PER_STAGE;
    for (size_t cut : {0u, 1u}) {
        SCOPED_TRACE(cut);
        std::filesystem::remove_all("replay");
        RunScript script;
        script.replayFromList = true;
        script.replayBytesCut = cut;
        script.ends.assign(cut == 0 ? 16 : 15, StageEnd::CLEAR);
        EXPECT_EQ(RunProgram(script), 0);

        ASSERT_EQ(gRecord.visits.size(), script.ends.size());
        for (size_t i = 0; i < gRecord.visits.size(); ++i) {
            EXPECT_EQ(gRecord.visits[i].stage, 1 + i % 8) << i;
            EXPECT_EQ(gRecord.visits[i].playMode, i < 8 ? PLAYMODE_NORMAL : PLAYMODE_REPLAY) << i;
        }
        EXPECT_EQ(gRecord.titleVisits, 3);
        ASSERT_GE(gRecord.gameEnds.size(), 1u);
        const GameEndShown& recorded = gRecord.gameEnds[0];
        EXPECT_EQ(recorded.playMode, PLAYMODE_NORMAL);
        EXPECT_EQ(recorded.replayLogSize, wholeLog);
        if (cut == 0) {
            ASSERT_EQ(gRecord.gameEnds.size(), 2u);
            const GameEndShown& played = gRecord.gameEnds[1];
            EXPECT_EQ(played.playMode, PLAYMODE_REPLAY);
            EXPECT_EQ(played.hash, recorded.hash) << "the replay ends where the run ended";
            EXPECT_EQ(played.replayLogSize, wholeLog);
            EXPECT_EQ(played.replayPos, static_cast<int32_t>(wholeLog)) << "every byte played, none past the end";
        } else {
            EXPECT_EQ(gRecord.gameEnds.size(), 1u) << "a cut replay shows no GAME END";
        }
    }
}

// A clear that reaches the result screen loads its picture; the stage loop lets it go
// when the stage is over, so the next stage is played without it.
TEST_F(RunLoops, TheResultPictureIsLetGoWhenItsStageEnds)
{
    ASSERT_TRUE(WriteSolidPng("data/result.png", 64, 32, Rgba{200, 100, 50, 255}));
    RunScript script;
    script.ends = {StageEnd::CLEAR_THROUGH_RESULT, StageEnd::RETURN};
    EXPECT_EQ(RunProgram(script), 0);

    ASSERT_EQ(gRecord.visits.size(), 2u);
    EXPECT_EQ(gRecord.visits[1].stage, 2);
    ASSERT_GT(gRecord.resultImage, 0) << "the result screen began";
    const std::vector<std::pair<int32_t, bool>> expected = {{0, false}};
    EXPECT_EQ(gRecord.resultImageAfter, expected) << "in stage 2: neither held nor loaded";
}

// Back at the title the last stage's map chips are let go: the title holds no stage.
TEST_F(RunLoops, TheTitleLetsTheLastStagesMapChipsGo)
{
    ASSERT_TRUE(WriteSolidPng("data/map/stage01/chikei.png", 512, 512, Rgba{90, 120, 30, 255}));
    RunScript script;
    script.ends = {StageEnd::RETURN};
    EXPECT_EQ(RunProgram(script), 0);
    ASSERT_EQ(gRecord.visits.size(), 1u);
    ASSERT_FALSE(gRecord.mapChips.empty()) << "the stage's chips were loaded";
    EXPECT_EQ(gRecord.mapChipsAliveAtTitle, std::vector<bool>{false});
}

// Three stage passes from the program's start; says on stderr what it saw.
bool KeptImagesLiveThroughThreeStages()
{
    RunScript script;
    script.ends = {StageEnd::CLEAR, StageEnd::CLEAR_THROUGH_RESULT, StageEnd::RETURN};
    const int result = RunProgram(script);
    std::fprintf(stderr, "result %d, %zu kept images, alive at the stage visits:", result, gRecord.keptImages.size());
    for (bool a : gRecord.keptImagesAlive) std::fprintf(stderr, " %d", a ? 1 : 0);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    return result == 0 && !gRecord.keptImages.empty() && gRecord.keptImagesAlive == std::vector<bool>(3, true) &&
           !::testing::Test::HasFailure();
}

// A first start, in a process of its own so that the kit's images and the game's globals
// are as a player's start has them: a stage's end lets go of the result picture and of
// nothing else, so the game screens and the common images live on through every stage.
TEST_F(RunLoops, AFirstStartKeepsTheScreensAndCommonImagesThroughEveryStageEnd)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(KeptImagesLiveThroughThreeStages() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The same run on the stand-in data set's maps, which place every enemy of each stage, on
// an easy and a hard difficulty (map_e and map_h).
TEST_F(RunLoops, ANormalRunOnTheStandInMapsReachesGameEnd)
{
    std::filesystem::remove_all("data");
    ASSERT_GT(datagen::WriteMaps("data"), 0);
    for (uint16_t difficulty : {DIFF_EASY, DIFF_INSANE}) {
        RunScript script;
        script.difficulty = difficulty;
        script.ends.assign(8, StageEnd::CLEAR);
        EXPECT_EQ(RunProgram(script), 0) << difficulty;
        ASSERT_EQ(gRecord.visits.size(), 8u) << difficulty;
        for (int stage = 1; stage <= 8; ++stage) EXPECT_EQ(gRecord.visits[stage - 1].stage, stage);
        EXPECT_EQ(gRecord.titleVisits, 2) << difficulty;
        char reached[32];
        std::snprintf(reached, sizeof reached, "Option/start%d.dat", difficulty);
        EXPECT_EQ(FileBytes(reached), "7\r\n") << difficulty;
    }
}

// RESTART in stage 1 of a run without continues keeps it normal and starts its replay
// again; any later restart makes the run resumed, which records no input (only the skill
// levels) and writes no autosave.
TEST_F(RunLoops, RestartKeepsTheRunNormalOnlyInStageOne)
{
    RunScript script;
    script.ends = {StageEnd::RESTART, StageEnd::CLEAR, StageEnd::RESTART, StageEnd::CLEAR, StageEnd::RETURN};
    EXPECT_EQ(RunProgram(script), 0);

    const size_t stageLog = 7 + PLAY_FRAMES_PER_STAGE;
    const std::vector<StageVisit> expected = {
        {1, PLAYMODE_NORMAL, false, 1 + stageLog},       // restarted
        {1, PLAYMODE_NORMAL, false, 1 + stageLog},       // the replay starts again from here
        {2, PLAYMODE_NORMAL, true, 1 + 2 * stageLog},    // restarted
        {2, PLAYMODE_RESUMED, false, 1 + 7},             // a retry: no autosave
        {3, PLAYMODE_RESUMED, false, 1 + 7 + 7},         // after a clear, but resumed: none
    };
    EXPECT_EQ(gRecord.visits, expected);
    EXPECT_EQ(gRecord.titleVisits, 2);
    EXPECT_EQ(FileBytes("Option/start1.dat"), "3\r\n");
    EXPECT_EQ(ReplayFiles(), "");
}

// GAME OVER in stage 2: SAVE REPLAY, then CONTINUE plays stage 2 again as a resumed run.
// Closing the window in stage 3 shuts down normally: options and records are written.
TEST_F(RunLoops, ContinueAfterGameOverThenTheWindowClosed)
{
    RunScript script;
    script.difficulty = DIFF_HARD;
    script.ends = {StageEnd::CLEAR, StageEnd::GAME_OVER, StageEnd::CLEAR, StageEnd::CLOSE};
    EXPECT_EQ(RunProgram(script), 0);

    const size_t stageLog = 7 + PLAY_FRAMES_PER_STAGE;
    const std::vector<StageVisit> expected = {
        {1, PLAYMODE_NORMAL, false, 1 + stageLog},
        {2, PLAYMODE_NORMAL, true, 1 + 2 * stageLog},
        {2, PLAYMODE_RESUMED, false, 1 + 7},
        {3, PLAYMODE_RESUMED, false, 1 + 7 + 7},
    };
    EXPECT_EQ(gRecord.visits, expected);
    EXPECT_EQ(gRecord.titleVisits, 1);   // closed in stage 3: never back to the title
    EXPECT_EQ(gContinues, 1);
    EXPECT_EQ(ReplayFiles(), "HARD-000000000pts.rpy");
    EXPECT_EQ(FileBytes("Option/start2.dat"), "3\r\n");
    for (const char* name : {"volumese", "volumemusic", "screen", "confKey0", "confPad3", "savess", "start0"}) {
        EXPECT_TRUE(FileExists(std::string("Option/") + name + ".dat")) << name;
    }
    EXPECT_TRUE(UnlockedAfterRun(GAMEOVER));
    EXPECT_TRUE(UnlockedAfterRun(CONTINUE_1));
}

// The demo plays its three stages from its log and goes back to the title after the
// third, without a GAME END screen, an autosave or a reached stage.
TEST_F(RunLoops, TheDemoEndsAfterItsThirdStage)
{
    RunScript script;
    script.playMode = PLAYMODE_DEMO;
    script.demoLog = {DIFF_NORMAL};
    for (int stage = 1; stage <= 3; ++stage) {
        for (int32_t level : {2, 1, 1, 0, 1, 0, 0}) script.demoLog.push_back(level);
        for (int frame = 0; frame < PLAY_FRAMES_PER_STAGE; ++frame) script.demoLog.push_back(INPUT_RIGHT);
    }
    script.ends.assign(3, StageEnd::CLEAR);
    EXPECT_EQ(RunProgram(script), 0);

    ASSERT_EQ(gRecord.visits.size(), 3u);
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_EQ(gRecord.visits[stage - 1].stage, stage);
        EXPECT_EQ(gRecord.visits[stage - 1].playMode, PLAYMODE_DEMO);
        EXPECT_FALSE(gRecord.visits[stage - 1].autosaved);
    }
    EXPECT_EQ(gRecord.titleVisits, 2);
    EXPECT_EQ(ReplayFiles(), "");
    EXPECT_NE(FileBytes("Option/start1.dat"), "3\r\n");
}

// A demo whose skill levels are out of range is refused at its first skill screen: the
// playback ends with the stage's first frame and the title comes back.
TEST_F(RunLoops, ADemoWithLevelsOutOfRangeEndsAtOnce)
{
    RunScript script;
    script.playMode = PLAYMODE_DEMO;
    script.demoLog = {DIFF_NORMAL, 12, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(RunProgram(script), 0);
    EXPECT_TRUE(gRecord.visits.empty());
    EXPECT_EQ(gRecord.titleVisits, 2);
}

// A soft restart shuts down, reads the options again and comes back to the title
// without the logo.
TEST_F(RunLoops, ASoftRestartReadsTheOptionsAgainAndSkipsTheLogo)
{
    RunScript script;
    script.softRestart = true;
    EXPECT_EQ(RunProgram(script), 0);
    ASSERT_EQ(gRecord.titleVisits, 2);
    EXPECT_EQ(gRecord.softRestartAtTitle, (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(gRecord.seVolumeAtTitle[1], 100);   // 500 was written, refused on reading, default kept
    EXPECT_EQ(gRecord.sleepsAtTitle[1], gRecord.sleepsAtTitle[0]);   // no logo frame in between
    EXPECT_GT(gRecord.sleepsAtTitle[0], 0);                          // the first start showed it
}

// A stage map that cannot be read ends the program through the normal shut-down, and
// standard error names the file.
TEST_F(RunLoops, AMissingStageMapShutsDownNormallyNamingIt)
{
    std::filesystem::remove(StageMapPath(2, DIFF_NORMAL));
    RunScript script;
    script.ends = {StageEnd::CLEAR};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(script), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("data/map/stage02/map_e.fmf"), std::string::npos) << said;
    EXPECT_EQ(gRecord.visits.size(), 1u);
    EXPECT_EQ(gRecord.titleVisits, 1);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(FileBytes("Option/start1.dat"), "2\r\n");   // stage 2's background map was read
    EXPECT_TRUE(FileExists("Option/volumese.dat"));
}

}  // namespace
