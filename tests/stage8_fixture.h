// The ending on the stand-in data set's stage 8 map: a data folder with the data set's
// maps and texts made the working folder, a fresh run loaded on stage 8 as the stage loop
// loads it, and one full frame pass (play frame, overlays with the staff roll, the clear
// timer and the stage's end) at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/achievements.h"
#include "core/staff_roll.h"
#include "playfield/map_grids.h"
#include "shell/stage_frame_step.h"
#include "tests/file_fixtures.h"
#include "tests/play_fixture.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"

namespace stage8_fixture {

constexpr const char* STAGE8_MAP = "data/map/stage08/map.fmf";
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

inline bool LoadEndingStage()
{
    ResetPlayerForStage();
    if (gCheckpointIndex == 0) {
        gDeaths = 0;
        gStage7BossPhase = 0;
    }
    gStageRank = 0;
    gHeartsCollected = 0;
    gHeartsInStage = 0;
    for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
    gSavedScrollSpeed = 0.0;
    gBossSlot = gBossScrollDir = -1;
    gViewLeft = gViewTop = gViewRight = gViewBottom = 0;
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
    gLoopIndex = -1;
    gScrollSpeed = 0.0;
    gLoopDone[0] = gLoopDone[1] = 0;
    gScrollDir = 0;
    gFrontTilesBeforeBand5 = 0;
    gDrillRide = 0;
    gKillCount = 0;
    gDestroyCount = 0;
    FmfMap map{};
    const bool loaded = LoadFmfFile(&map, STAGE8_MAP) == 1 && ConvertStageMap(&map);
    FreeFmfData(&map);
    gRetry = 0;
    return loaded;
}

// A new run straight onto stage 8 with the ship saved or not on stage 6.
inline bool StartEnding(uint16_t playMode, uint8_t shipSaved, int16_t backgroundPhaseLeft = 0)
{
    using namespace play_fixture;
    BuildTrigTables();
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    gPlayMode = playMode;
    gRunning = 1;
    gPractice = 0;
    gContinued = 0;
    gPaused = 0;
    gFastForwardPhase = 0;
    gStandardSet = STDSET_1;
    gDifficulty = DIFF_NORMAL;
    InitNewGame();
    srand_game(1);
    gLastClearedStage = 7;
    gStageFrame = 0;
    gReplayLog.clear();
    gReplayLog.push_back(gDifficulty);
    for (uint16_t level : FULL_SKILL_LEVELS) gReplayLog.push_back(level);
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    gStage = 8;
    gStageEnd = 0;
    gEndReason = END_NONE;
    for (int s = 0; s < SKILL_COUNT; ++s) gSkillLevels[s] = FULL_SKILL_LEVELS[s];
    gStageClearTimer = 0;
    gStageCleared = 0;
    gShipSaved = shipSaved;
    gBgMode = backgroundPhaseLeft;   // what the stage before left behind
    ClearStaffRoll();
    const bool loaded = LoadEndingStage();
    StartStageAtCheckpoint();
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

}  // namespace stage8_fixture
