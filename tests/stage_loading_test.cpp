/*
 * Tests the stage loader from the map paths it picks to what LoadStage does with the files it
 * finds. StageLoading resets the run globals to a fresh normal run on stage 1, and its scripted
 * clock counts every frame shown into framesShown_. The tests read that count to tell how often
 * the loading frame appears. StageMusic builds on it and records each sound start, so each music
 * slot can be checked against the one track written to disk. The tests then cover what a load
 * resets, what a retry skips, when the reached stage rises, and which broken maps are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/enemy_update.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/ship_position.h"
#include "shell/frame_end.h"
#include "shell/image_assets.h"
#include "shell/image_bindings.h"
#include "shell/result_sequence.h"
#include "core/staff_roll.h"
#include "shell/stage_loading.h"
#include "tests/glyph_picture.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/stage_files_fixture.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

// The map file each stage reads on each difficulty (EASY .. ULTRA).
TEST(StageMapChoice, ByStageAndDifficulty)
{
    // Indexed [stage - 1][difficulty] with difficulties 0 to 4. Stages 1 to 6 read map_e on the
    // first two difficulties and map_h on the other three; stages 7 and 8 have one map. For
    // example, stage 3 at difficulty 2 expects "data/map/stage03/map_h.fmf".
    const char* const expected[8][5] = {
        {"01/map_e", "01/map_e", "01/map_h", "01/map_h", "01/map_h"},
        {"02/map_e", "02/map_e", "02/map_h", "02/map_h", "02/map_h"},
        {"03/map_e", "03/map_e", "03/map_h", "03/map_h", "03/map_h"},
        {"04/map_e", "04/map_e", "04/map_h", "04/map_h", "04/map_h"},
        {"05/map_e", "05/map_e", "05/map_h", "05/map_h", "05/map_h"},
        {"06/map_e", "06/map_e", "06/map_h", "06/map_h", "06/map_h"},
        {"07/map", "07/map", "07/map", "07/map", "07/map"},
        {"08/map", "08/map", "08/map", "08/map", "08/map"},
    };
    for (int stage = 1; stage <= 8; ++stage) {
        char background[64];
        // %02d pads the stage to two digits, so stage 4 gives "data/map/stage04/mapbg.fmf".
        std::snprintf(background, sizeof background, "data/map/stage%02d/mapbg.fmf", stage);
        EXPECT_EQ(StageBackgroundMapPath(stage), background);
        for (int difficulty = 0; difficulty < 5; ++difficulty) {
            EXPECT_EQ(StageMapPath(stage, difficulty),
                      std::string("data/map/stage") + expected[stage - 1][difficulty] + ".fmf")
                << "stage " << stage << " difficulty " << difficulty;
        }
    }
}

using StageScrollParameters = GameStateTest;

// The drawing parameters set for each stage.
TEST_F(StageScrollParameters, ByStage)
{
    struct Row {
        int stage;
        int16_t terrainSplit;
        double divisor0, divisor1;
        int16_t columns;
    };
    const Row rows[] = {{1, 256, 3.0, 2.0, 14}, {2, 256, 8.0, 2.0, 12}, {3, 256, 8.0, 2.0, 12},
                        {4, 128, 8.0, 2.0, 12}, {5, 128, 8.0, 2.0, 12}, {6, 128, 3.0, 2.0, 12},
                        {7, 128, 3.0, 1.5, 12}, {8, 128, 8.0, 2.0, 12}};
    for (const Row& r : rows) {
        // Non-default values are put in before every call, so the checks below prove each stage's
        // call resets them and does not just find the last row's values.
        gBgMode = 3;
        gBgShiftX[1] = 5;
        gBgLoopY[0] = 0;
        gBgColumnBase[1] = 24;
        SetStageScrollParameters(r.stage);
        EXPECT_EQ(gTerrainSplitChip, r.terrainSplit) << r.stage;
        // The back tile split is the same 128 on every stage. Only the terrain split differs: 256
        // on stages 1 to 3 and 128 after.
        EXPECT_EQ(gBackTileSplitChip, 128) << r.stage;
        EXPECT_EQ(gBgParallaxDivisor[0], r.divisor0) << r.stage;
        EXPECT_EQ(gBgParallaxDivisor[1], r.divisor1) << r.stage;
        EXPECT_EQ(gBgColumns[0], r.columns) << r.stage;
        EXPECT_EQ(gBgColumns[1], r.columns) << r.stage;
        EXPECT_EQ(gBgMode, 0);
        EXPECT_EQ(gBgShiftX[1], 0);
        EXPECT_EQ(gBgLoopY[0], 1);
        EXPECT_EQ(gBgColumnBase[1], 0);
    }
}

// A fixture for LoadStage: a plain new run on stage 1 at NORMAL, not practice, retry or continue,
// with no stage reached on any difficulty.
class StageLoading : public GameStateTest {
protected:
    void SetUp() override
    {
        gFastForwardPhase = 0;
        gSoftRestart = 0;
        gLastFrameMillis = 1000;
        gStage = 1;
        gDifficulty = DIFF_NORMAL;
        gPlayMode = PLAYMODE_NORMAL;
        gPractice = 0;
        gRetry = 0;
        gContinued = 0;
        gCheckpointIndex = 0;
        gMusicVolume = 0;   // no music set is loaded: the stage tune is not what is tested here
        for (int16_t& reached : gReachedStage) reached = 0;
        // Both clock arguments are ignored, and each call counts as one frame shown. A test may
        // install its own callback in place of this one.
        clock_.Install([this](int, int) { ++framesShown_; });
    }
    // Frees the stage's sound handles, so what one test loads is not seen by the next.
    void TearDown() override { FreeStageSoundEffects(); }

    TempFolder folder_{true};
    KitSession kit_;
    ScriptedClock clock_{1000};
    int framesShown_ = 0;
};

// The stage's music slots as the stage asks for them: the stage start begins slot 0, the
// music cues, the result and the ending start the others by number, and a boss slot
// starts with its intro and goes on to its loop once the intro is over.
class StageMusic : public StageLoading {
protected:
    // One sound start: whether its handle was above 0, meaning the file loaded, and how it plays.
    // The defaulted == lets whole vectors be compared with EXPECT_EQ.
    struct Started {
        bool loaded;
        int playType;
        bool operator==(const Started&) const = default;
    };

    void SetUp() override
    {
        // Copied before the base SetUp, because that SetUp zeroes gReachedStage. TearDown copies
        // the values back.
        std::copy(std::begin(gReachedStage), std::end(gReachedStage), std::begin(reachedBefore_));
        StageLoading::SetUp();
        // Overrides the base's zero volume, so the stage's tunes are loaded and started here.
        gMusicVolume = 100;
        // Every sound start is recorded in order, with its handle kept apart so the first sound
        // can be halted later.
        SetSoundStartWatcherForTesting([this](int sound, int playType) {
            started_.push_back({sound > 0, playType});
            handles_.push_back(sound);
        });
    }
    void TearDown() override
    {
        // Removed first, because the watcher captures this fixture, which is gone after the test.
        SetSoundStartWatcherForTesting(nullptr);
        ReleaseAllAudio();
        gMusicSet = MUSIC_SET_NONE;
        gMusicVolume = volumeBefore_;
        std::copy(std::begin(reachedBefore_), std::end(reachedBefore_), std::begin(gReachedStage));
        gStage = stageBefore_;
        StageLoading::TearDown();
    }

    // Member initialisers run when the fixture is built, before SetUp, so they hold the values
    // from before the test.
    const int16_t volumeBefore_ = gMusicVolume;
    const uint16_t stageBefore_ = gStage;
    int16_t reachedBefore_[std::size(gReachedStage)];
    std::vector<Started> started_;   // whether each sound started had loaded, and how it plays
    // The handles of the sounds started, in the same order as started_.
    std::vector<int> handles_;
};

// Only the one track a check expects is on disk, so a slot that plays any other file
// starts a sound that did not load.
TEST_F(StageMusic, EachSlotOfEachStagePlaysItsTrack)
{
    constexpr int ONCE = KIT_PLAY_BACK;
    constexpr int LOOP = KIT_PLAY_LOOP;
    struct Track {
        const char* file = nullptr;   // under data/music/, without ".ogg"
        int playType = -1;
    };
    struct Slot {
        Track intro, track;
    };
    struct Row {
        int stage;
        Slot slots[MUSIC_SLOT_COUNT];
    };
    // An empty slot: a check expects nothing started.
    const Slot none{};
    // A boss slot: its intro plays once, then its loop starts.
    const Slot boss{{"boss_intro", ONCE}, {"boss", LOOP}};
    const Slot clear{{}, {"clear", ONCE}};
    const Slot bossIntro{{}, {"boss_intro", ONCE}};
    // Stage 7's slot 1 loops "lastboss" and its slot 2 loops "boss". Stage 8 has only the two
    // endings, each played once.
    const Row rows[] = {
        {1, {{{}, {"stage01", LOOP}}, boss, none, clear, bossIntro}},
        {2, {{{}, {"stage02", LOOP}}, boss, none, clear, bossIntro}},
        {3, {{{}, {"stage03", LOOP}}, boss, none, clear, bossIntro}},
        {4, {{{}, {"stage04", LOOP}}, boss, none, clear, bossIntro}},
        {5, {{{}, {"stage05", LOOP}}, boss, none, clear, bossIntro}},
        {6, {{{}, {"stage06", LOOP}}, boss, none, clear, bossIntro}},
        {7, {{{}, {"stage07", LOOP}}, {{"boss_intro", ONCE}, {"lastboss", LOOP}}, {{}, {"boss", LOOP}}, clear, bossIntro}},
        {8, {{{}, {"badend", ONCE}}, {{}, {"goodend", ONCE}}, none, none, none}},
    };
    for (const Row& r : rows) {
        stage_files::WriteStageMaps(r.stage);
        for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
            const Slot& s = r.slots[slot];
            // One check for each file of the slot; an empty slot is checked with none.
            std::vector<std::string> onDisk;
            for (const Track& t : {s.intro, s.track})
                if (t.file != nullptr) onDisk.emplace_back(t.file);
            // The empty name stands for nothing written, so an empty slot still gets one check.
            if (onDisk.empty()) onDisk.emplace_back();
            for (const std::string& file : onDisk) {
                SCOPED_TRACE(testing::Message() << "stage " << r.stage << " slot " << slot << ", on disk: " << file);
                // Clears the music folder, so only this check's file exists.
                std::filesystem::remove_all("data/music");
                if (!file.empty()) WriteSilentWav("data/music/" + file + ".ogg", 2000);
                // The audio and music set are dropped, so this load finds its music on the current
                // disk contents and not among the last check's sounds.
                ReleaseAllAudio();
                gMusicSet = MUSIC_SET_NONE;
                gStage = static_cast<uint16_t>(r.stage);
                started_.clear();
                handles_.clear();
                // The load itself starts slot 0, so slot 0's starts are already in started_.
                ASSERT_TRUE(LoadStage());
                // Every other slot is started by number after the load. On stage 8, even slot 0 is
                // started by number, and the load's own starts are dropped.
                if (slot != 0 || r.stage == 8) {
                    started_.clear();
                    handles_.clear();
                    PlayMusic(slot);
                }
                // The first sound plays out; a slot with an intro then goes on to its loop.
                if (!handles_.empty()) HaltSound(handles_.front());
                // With the first sound halted, an intro slot must go on to start its loop here; a
                // slot without an intro starts nothing more.
                ChainMusicIntro();
                std::vector<Started> expected;
                for (const Track& t : {s.intro, s.track})
                    if (t.file != nullptr) expected.push_back({file == t.file, t.playType});
                EXPECT_EQ(started_, expected);
            }
        }
    }
}

TEST_F(StageLoading, LoadsTheFixtureAndShowsNowLoadingOnce)
{
    stage_files::WriteStageMaps(1);
    // Every value set from here on differs from what the load leaves, so each check below proves
    // the load reset it.
    gBossSlot = 7;
    gBossWallMode = 2;
    gObstacleCount = 9;
    gObstacleTable[3] = 12;
    gEnemyBandEnd[2] = 200;
    gScrollSpeed = 3.0;
    gLoopIndex = 1;
    gBossGauge = 50;
    gBossGaugeVisible = 1;
    gQuotaArmed = 1;
    gBossPresent = 1;
    gKillCount = 4;
    gDestroyCount = 8;
    gBgVisible[1] = 0;
    gHeartsCollected = 3;
    gStageRank = 2;
    gDeaths = 5;
    gStage7BossPhase = 3;
    gResultBonus = 300000;
    gStaffLineCount = 12;
    gStaffRollOffset = 40;
    // The rest of what a stage leaves behind, each back to its start by the load.
    gSavedScrollSpeed = 2.5;
    gBossScrollDir = 1;
    gBossWallPattern = 3;
    gExtraHammersFlag = 1;
    gViewLeft = gViewTop = gViewRight = gViewBottom = 64;
    gLoopDone[0] = gLoopDone[1] = 1;
    gScrollDir = 2;
    gFrontTilesBeforeBand5 = 1;
    gDrillRide = 1;
    gPlayerAngle = 512;
    gFadeLevel = 128;
    gBgVisible[0] = 0;
    gStageAssetsLoaded = 0;
    gRetry = 0;
    // The loading frame covers whatever the last screen left on the game picture.
    const std::filesystem::path fonts = folder_.path() / "fixture-fonts";
    std::filesystem::create_directories(fonts);
    LoadGlyphFontsFrom(fonts);
    // The screen is filled with a colour first, so the black checks below prove the loading frame
    // painted over it.
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    SelectDrawTarget(gGameScreen);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(200, 100, 50), 1);
    Picture loading;
    // Replaces the SetUp counter and keeps a picture of the first frame shown only.
    clock_.Install([&](int, int) {
        if (++framesShown_ == 1) loading = Picture(gGameScreen);
    });

    // The fixture maps are written, so the load must succeed and show exactly one frame.
    ASSERT_TRUE(LoadStage());
    EXPECT_EQ(framesShown_, 1);
    ASSERT_TRUE(loading.Taken());
    EXPECT_EQ(loading.BigText(233, 231, 12), Shown("NOW LOADING", 12));
    EXPECT_EQ(loading.BigFont(233, 231, 11), 0) << "not highlighted";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{767, 431}, std::pair{200, 240}})
        EXPECT_EQ(loading.At(x, y), (Rgba{0, 0, 0, 255})) << x << ", " << y;
    ReleaseImage(gGameScreen);
    gGameScreen = 0;
    EXPECT_EQ(gMapColumns, play_fixture::MAP_COLUMNS);
    EXPECT_EQ(gMapRows, play_fixture::MAP_ROWS);
    EXPECT_EQ(gBgRows, 7);
    EXPECT_EQ(gCheckpointX[0], 2 * 32.0 + 16.0);   // the checkpoint tile's centre
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gBossWallMode, -1);
    EXPECT_EQ(gObstacleCount, 0);
    EXPECT_EQ(gObstacleTable[3], OBSTACLE_ENTRY_FREE);
    // The enemy band end is rebuilt from the fixture map, and the 200 put in above is replaced.
    EXPECT_EQ(gEnemyBandEnd[2], 169);
    EXPECT_EQ(gScrollSpeed, 0.0);
    EXPECT_EQ(gLoopIndex, -1);
    EXPECT_EQ(gBossGauge, 0);
    EXPECT_EQ(gBossGaugeVisible, 0);
    EXPECT_EQ(gQuotaArmed, 0);
    EXPECT_EQ(gBossPresent, 0);
    EXPECT_EQ(gKillCount, 0);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBgVisible[1], 1);
    EXPECT_EQ(gHeartsCollected, 0);
    EXPECT_EQ(gStageRank, 0);
    EXPECT_EQ(gDeaths, 0);
    EXPECT_EQ(gStage7BossPhase, 0);
    EXPECT_EQ(gResultBonus, 0);
    EXPECT_EQ(gStaffLineCount, 0);
    EXPECT_EQ(gStaffRollOffset, 0);
    EXPECT_EQ(gKillQuota, 1);   // the fixture places no quota chip: one quota kill all the same
    EXPECT_EQ(gTerrainSplitChip, 256);
    EXPECT_EQ(gBgColumns[0], 14);
    EXPECT_EQ(gStageAssetsLoaded, 1);
    EXPECT_EQ(gRetry, 0);
    EXPECT_EQ(gMusicFadingSlot, -1);
    EXPECT_EQ(gSavedScrollSpeed, 0.0);
    EXPECT_EQ(gBossScrollDir, -1);
    EXPECT_EQ(gBossWallPattern, -1);
    EXPECT_EQ(gExtraHammersFlag, -1);
    EXPECT_EQ(gLoopDone[0], 0);
    EXPECT_EQ(gLoopDone[1], 0);
    EXPECT_EQ(gScrollDir, 0);
    EXPECT_EQ(gFrontTilesBeforeBand5, 0);
    EXPECT_EQ(gDrillRide, 0);
    EXPECT_EQ(gPlayerAngle, 0);
    EXPECT_EQ(gFadeLevel, 0);
    EXPECT_EQ(gBgVisible[0], 1);
    EXPECT_EQ(gViewLeft, 0);
    EXPECT_EQ(gViewBottom, 0);
}

// The stage needs as many quota kills as its map places quota chips, and one kill when it
// places none.
TEST_F(StageLoading, TheKillQuotaCountsTheMapsQuotaChips)
{
    struct Case {
        int chips;
        uint16_t quota;
    };
    // No chips still gives a quota of 1; from one chip up, the quota equals the chip count.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.chips << " quota chips");
        FmfFixture map = play_fixture::StageMap();
        // Chips go on the marker layer at columns 40, 43 and 46 of row 12, so each one lands on
        // its own cell.
        for (int k = 0; k < c.chips; ++k) map.At(MAP_LAYER_MARKERS, 40 + 3 * k, 12) = ChipValue(MARKER_QUOTA);
        stage_files::WriteBackgroundMap(1);
        // Written under the EASY path: at NORMAL, stage 1 reads the same map_e file, as the first
        // test shows.
        PutFile(StageMapPath(1, DIFF_EASY), stage_files::Bytes(map));
        gStage = 1;
        gDifficulty = DIFF_NORMAL;
        // 7 matches no case, so the check proves the load counted the chips again.
        gKillQuota = 7;
        ASSERT_TRUE(LoadStage());
        EXPECT_EQ(gKillQuota, c.quota);
    }
}

// Whether each of the stage's own image cells was loaded: a missing file leaves -1 in it,
// a cell never loaded stays 0.
void ExpectStageImageCells(int stage, bool loaded)
{
    // Keeps only the bindings of this stage's load group, LOAD_STAGE_1 + stage - 1, and checks
    // every cell from firstCell to lastCell inclusive.
    for (const ImageBinding& b : AllImageBindings()) {
        if (b.load != LOAD_STAGE_1 + stage - 1) continue;
        for (int c = b.firstCell; c <= b.lastCell; ++c)
            EXPECT_EQ(*ImageCellAt(b.table, b.row, c) != 0, loaded) << (b.path != nullptr ? b.path : "a cut") << " cell " << c;
    }
}

// The stage's sounds and images show whether its assets were loaded: a stage sound that
// is missing becomes -1, one never loaded stays 0; likewise the image cells, the standard
// set and the map chips.
TEST_F(StageLoading, ARetryShowsNowLoadingAgainButLoadsNoAssets)
{
    stage_files::WriteStageMaps(1);
    ForgetLoadedImages();
    ASSERT_TRUE(LoadStage());
    // The fixture folder has no stage sounds, so the first load leaves -1, its mark for a missing
    // file.
    EXPECT_EQ(gSeHandles[SE_FIRST_STAGE_SLOT], -1);
    ExpectStageImageCells(1, true);
    EXPECT_EQ(gStandardSet, STDSET_1);
    EXPECT_EQ(gMapImagesStage, 1);

    // With the sounds and images forgotten, a 0 after the retry can only mean the retry did not
    // try to load them.
    FreeStageSoundEffects();
    ForgetLoadedImages();
    gRetry = 1;
    gDecoyOut = 90;   // the ship died with a decoy out and the boss shaking the screen
    StartScreenShake(400);
    gShakeX = 3;
    // The ship died past checkpoint 1: the retry takes the stage back to its start with
    // the score, extend progress, lives and shield it began with.
    gContinued = 0;
    gCheckpointIndex = 1;
    gDeaths = 2;
    gStageStartScore = 5000;
    gScore = 9000;
    gStageStartExtend = 700;
    gExtendProgress = 1900;
    gStageStartLives = 3;
    gLives = 1;
    gLivesShown = 1;
    gStageStartShield = 800;
    gShieldPoints = 0;
    gDeathTimer = 40;
    gPlayerVelX = 1.5;
    gPlayerVelY = -2.0;
    // The retry load must restore each value from its stage-start copy and clear the death, decoy,
    // shake and motion left from the death.
    ASSERT_TRUE(LoadStage());
    EXPECT_EQ(gCheckpointIndex, 0);
    EXPECT_EQ(gDeaths, 0);
    EXPECT_EQ(gScore, 5000);
    EXPECT_EQ(gExtendProgress, 700);
    EXPECT_EQ(gLives, 3);
    EXPECT_EQ(gLivesShown, 3);
    EXPECT_EQ(gShieldPoints, 800);
    EXPECT_EQ(gDeathTimer, 0);
    EXPECT_EQ(gPlayerVelX, 0.0);
    EXPECT_EQ(gPlayerVelY, 0.0);
    EXPECT_EQ(gDecoyOut, 0);
    EXPECT_EQ(gShakeOn, 0);
    EXPECT_EQ(gShakeX, 0);
    // Two loads give two frames shown: the retry shows its loading frame again.
    EXPECT_EQ(framesShown_, 2);
    // Zero, not -1, so nothing was even attempted.
    EXPECT_EQ(gSeHandles[SE_FIRST_STAGE_SLOT], 0);
    ExpectStageImageCells(1, false);
    EXPECT_EQ(gStandardSet, STDSET_NONE);
    EXPECT_EQ(gMapImagesLoaded, 0);
    // The load clears the retry flag. The assets flag stays 1 from the first load.
    EXPECT_EQ(gRetry, 0);
    EXPECT_EQ(gStageAssetsLoaded, 1);
}

TEST_F(StageLoading, ReachedStageIsRaisedOnlyInNormalAndResumedRunsOutsidePractice)
{
    struct Row {
        uint16_t playMode;
        uint8_t practice;
        int stage;
        int16_t before;
        int16_t after;
    };
    // Only NORMAL and RESUMED runs outside practice raise the entry. It is never lowered (5 stays
    // 5 on stage 3), and loading stage 8 leaves 7 as it was, while stage 7 raises 6 to 7.
    const Row rows[] = {
        {PLAYMODE_NORMAL, 0, 3, 2, 3},  {PLAYMODE_RESUMED, 0, 3, 2, 3}, {PLAYMODE_REPLAY, 0, 3, 2, 2},
        {PLAYMODE_DEMO, 0, 3, 2, 2},    {PLAYMODE_NORMAL, 1, 3, 2, 2},  {PLAYMODE_RESUMED, 1, 3, 2, 2},
        {PLAYMODE_NORMAL, 0, 3, 5, 5},  {PLAYMODE_NORMAL, 0, 7, 6, 7},  {PLAYMODE_NORMAL, 0, 8, 7, 7},
    };
    for (const Row& r : rows) {
        stage_files::WriteStageMaps(r.stage);
        gStage = static_cast<uint16_t>(r.stage);
        gPlayMode = r.playMode;
        gPractice = r.practice;
        gDifficulty = DIFF_HARD;
        // The NORMAL entry is set to 0 and checked after, to prove only the current difficulty's
        // entry moves.
        gReachedStage[DIFF_HARD] = r.before;
        gReachedStage[DIFF_NORMAL] = 0;
        ASSERT_TRUE(LoadStage());
        EXPECT_EQ(gReachedStage[DIFF_HARD], r.after) << "mode " << r.playMode << " practice " << int(r.practice)
                                                     << " stage " << r.stage;
        EXPECT_EQ(gReachedStage[DIFF_NORMAL], 0);
    }
}

// Each row spoils one file of stage 2 at EASY and expects the load to fail, name that file on
// stderr and leave the assets flag at 0.
TEST_F(StageLoading, AMissingOrRefusedMapReturnsFalseAndNamesTheFile)
{
    struct Row {
        const char* name;
        bool background;       // which file is spoilt
        const char* content;   // nullptr: the file is missing
    };
    const Row rows[] = {{"missing background", true, nullptr},
                        {"missing stage map", false, nullptr},
                        {"not an FMF file", false, "MAP_ and then some bytes"},
                        {"short stage map", false, "FMF_\x10\x00\x00\x00"}};
    for (const Row& r : rows) {
        // The whole data folder is removed, so each row starts from fresh maps and not from the
        // last row's spoilt file.
        std::filesystem::remove_all("data");
        stage_files::WriteStageMaps(2);
        gStage = 2;
        gDifficulty = DIFF_EASY;
        const std::string path = r.background ? StageBackgroundMapPath(2) : StageMapPath(2, DIFF_EASY);
        if (r.content == nullptr) {
            std::filesystem::remove(path);
        } else {
            PutFile(path, r.content);
        }
        gStageAssetsLoaded = 0;
        // stderr is captured, so the failure message can be searched for the spoilt file's path.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadStage()) << r.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path), std::string::npos) << r.name << ": " << said;
        EXPECT_EQ(gStageAssetsLoaded, 0) << r.name;
    }
    EXPECT_EQ(framesShown_, 0);   // nothing was shown for a stage that cannot be played
}

TEST_F(StageLoading, AStageMapLargerThanTheGridsIsRefused)
{
    stage_files::WriteStageMaps(1);
    // The map is one column wider than the grids hold, and everything else about it is small.
    FmfFixture wide(MAP_GRID_COLUMNS + 1, 2, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    // Stage 1 at NORMAL, the SetUp difficulty, reads this path.
    PutFile(StageMapPath(1, DIFF_NORMAL), stage_files::Bytes(wide));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadStage());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(StageMapPath(1, DIFF_NORMAL)), std::string::npos);
}

}  // namespace
