// A stage of the stand-in data set played headless: a data folder with the data set's maps
// and texts made the working folder, a fresh run loaded on a stage's map as the stage loop
// loads it (at a checkpoint), and one full frame pass (play frame, overlays with the staff
// roll, the clear timer and the stage's end) at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/achievements.h"
#include "core/music.h"
#include "core/staff_roll.h"
#include "playfield/map_grids.h"
#include "shell/stage_frame_step.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/play_fixture.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"

namespace dataset_stage {

constexpr const char* STAFF_FILE = "data/end/staff.txt";

// The data set's maps and texts in a folder of their own, the working folder while it
// lives.
class DataSetFolder {
public:
    DataSetFolder()
    {
        const std::string data = (temp_.path() / "data").string();
        datagen::WriteMaps(data);
        datagen::WriteTexts(data);
    }
    DataSetFolder(const DataSetFolder&) = delete;
    DataSetFolder& operator=(const DataSetFolder&) = delete;

    // Puts other bytes in the staff file.
    void WriteStaffFile(const std::string& bytes) const { PutFile((temp_.path() / STAFF_FILE).string(), bytes); }
    void RemoveStaffFile() const { std::filesystem::remove(temp_.path() / STAFF_FILE); }

private:
    TempFolder temp_{true};
};

inline bool LoadDataSetStage(int stage)
{
    // The stage loader starts from silence; a tune left by an earlier run would change
    // what the map's music cues do.
    StopMusic();
    gMusicSlot = -1;
    gMusicFadingSlot = -1;
    gIntroPlaying = 0;
    gMusicFade = 1000;
    for (uint16_t& fade : gMusicSlotFade) fade = 255;
    play_fixture::ResetForStageLoad();
    FmfMap map{};
    return play_fixture::ConvertLoadedMap(&map, LoadFmfFile(&map, StageMapPath(stage, gDifficulty).c_str()) == 1);
}

// A new run straight onto a stage, started at a checkpoint.
inline bool StartDataSetStage(int stage, uint16_t playMode, uint16_t difficulty, int16_t checkpoint)
{
    using namespace play_fixture;
    BuildTrigTables();
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    for (uint32_t& f : gKeyFrames) f = 0;
    for (uint32_t& f : gButtonFrames) f = 0;
    gShotHeldAfterPause = 0;
    gPauseCursor = 0;
    gPlayMode = playMode;
    gRunning = 1;
    gPractice = 0;
    gContinued = 0;
    gRetry = 0;   // a run that ended in a retry must not make this start one
    gDecoyOut = 0;
    gPaused = 0;
    gFastForwardPhase = 0;
    gStandardSet = stage >= 4 && stage <= 6 ? STDSET_2 : STDSET_1;
    gDifficulty = difficulty;
    InitNewGame();
    srand_game(1);
    gLastClearedStage = static_cast<uint16_t>(stage - 1);
    gStageFrame = 0;
    gBossInTime = 3;
    gUpgradePointsGained = 3;
    gReplayLog.clear();
    gReplayLog.push_back(gDifficulty);
    for (uint16_t level : FULL_SKILL_LEVELS) gReplayLog.push_back(level);
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    gStage = static_cast<uint16_t>(stage);
    gStageEnd = 0;
    gEndReason = END_NONE;
    for (int s = 0; s < SKILL_COUNT; ++s) gSkillLevels[s] = FULL_SKILL_LEVELS[s];
    gStageClearTimer = 0;
    gStageCleared = 0;
    ClearStaffRoll();
    const bool loaded = LoadDataSetStage(stage);
    gCheckpointIndex = checkpoint;
    StartStageAtCheckpoint();
    return loaded;
}

// A new run straight onto stage 8 with the ship saved or not on stage 6.
inline bool StartEnding(uint16_t playMode, uint8_t shipSaved, int16_t backgroundPhaseLeft = 0)
{
    const bool loaded = StartDataSetStage(8, playMode, DIFF_NORMAL, 0);
    gShipSaved = shipSaved;
    gBgMode = backgroundPhaseLeft;   // what the stage before left behind
    return loaded;
}

// One pass of the stage loop; false once the run has left the stage.
inline bool Pass() { return RunStageFramePass(FrameEndWithoutWindow); }

inline Enemy* FindEnemy(int32_t type)
{
    for (Enemy& e : gEnemies)
        if (e.typeId == type) return &e;
    return nullptr;
}

inline int CountEnemies(int32_t type)
{
    int n = 0;
    for (const Enemy& e : gEnemies) n += e.typeId == type ? 1 : 0;
    return n;
}

// A test on a data-set stage: the kit up headless, a store of its own, the data folder,
// and the game's state left clean afterwards.
class DataSetStageTest : public GameStateTest {
protected:
    void SetUp() override
    {
        StoreSetFolder(store_->path().string());
        ASSERT_TRUE(SteamAPI_Init());
    }
    void TearDown() override
    {
        SteamAPI_Shutdown();
        StoreSetFolder("");
    }

    // A fresh store, nothing unlocked.
    void RenewStore()
    {
        SteamAPI_Shutdown();
        store_ = std::make_unique<TempFolder>();
        StoreSetFolder(store_->path().string());
        ASSERT_TRUE(SteamAPI_Init());
    }

    KitSession kit_;
    DataSetFolder data_;
    std::unique_ptr<TempFolder> store_ = std::make_unique<TempFolder>();
};

}  // namespace dataset_stage
