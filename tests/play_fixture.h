// A small stage and a fresh run on it, set up the way the stage loop leaves the game
// after loading a stage and placing the ship at its checkpoint; and the state hash of
// everything a replay must reproduce.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "playfield/effect_pool.h"
#include "playfield/fmf_reader.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/play_frame.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "playfield/spawn_codes.h"
#include "playfield/stage_start.h"
#include "core/game_random.h"
#include "core/input.h"
#include "shell/option_files.h"
#include "shell/stage_loading.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "tests/fmf_fixture.h"
#include "tools/replay_check/game_state_hash.h"

namespace play_fixture {

constexpr int MAP_COLUMNS = 64;
constexpr int MAP_ROWS = 14;

// 64 x 14 tiles: a ceiling and a floor just outside the view, pillars and a hanging
// block in the way, checkpoint 0 near the left edge with a scroll toward +x at 1 pixel a
// frame, checkpoint 1 further on, and enemies placed along the way.
inline FmfFixture StageMap()
{
    FmfFixture map(MAP_COLUMNS, MAP_ROWS, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    for (int c = 0; c < MAP_COLUMNS; ++c) {
        map.At(MAP_LAYER_COLLISION, c, 0) = ChipValue(1);
        map.At(MAP_LAYER_COLLISION, c, MAP_ROWS - 1) = ChipValue(1);
        map.At(MAP_LAYER_TERRAIN, c, 0) = ChipValue(3);
        map.At(MAP_LAYER_TERRAIN, c, MAP_ROWS - 1) = ChipValue(3);
    }
    for (int c : {20, 21, 34, 46}) {
        for (int r = 8; r < MAP_ROWS - 1; ++r) map.At(MAP_LAYER_COLLISION, c, r) = ChipValue(1);
    }
    map.At(MAP_LAYER_COLLISION, 28, 1) = ChipValue(1);
    map.At(MAP_LAYER_COLLISION, 28, 2) = ChipValue(1);
    map.At(MAP_LAYER_COLLISION, 29, 1) = ChipValue(2);
    // Checkpoint 0 at tile (2, 1): the view's top-left tile at the start.
    map.At(MAP_LAYER_MARKERS, 2, 1) = ChipValue(80);
    map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(0);     // direction 0: toward +x
    map.At(MAP_LAYER_MARKERS, 1, 2) = ChipValue(18);    // speed 1.0
    map.At(MAP_LAYER_MARKERS, 30, 1) = ChipValue(81);
    // Enemies of the stage-independent bands, placed ahead of the view.
    const int placements[][3] = {{27, 5, 65}, {30, 10, 66}, {33, 4, 113}, {36, 8, 161}, {40, 6, 65},
                                 {44, 11, 71}, {48, 3, 66},  {52, 9, 161}, {12, 6, 65},  {14, 9, 66}};
    for (const auto& p : placements) map.At(MAP_LAYER_PLACEMENT, p[0], p[1]) = ChipValue(p[2] + 1);
    return map;
}

// What the stage loader does before it converts the map: the player's stage start and the
// per-stage reset.
inline void ResetForStageLoad()
{
    ResetPlayerForStage();
    if (gCheckpointIndex == 0) {
        gDeaths = 0;
        gStage7BossPhase = 0;
    }
    gStageRank = 0;
    gHeartsCollected = 0;
    gHeartsInStage = 0;
    ResetStageState();
}

// What the stage loader does after it has read the map (loaded false when it could not);
// true when the map was read and converted.
inline bool ConvertLoadedMap(FmfMap* map, bool loaded)
{
    const bool converted = loaded && ConvertStageMap(map);
    FreeFmfData(map);
    gTerrainSplitChip = 256;
    gBackTileSplitChip = 128;
    gRetry = 0;
    return converted;
}

// What the stage loader does before the ship is placed, for a fixture map.
inline void LoadStageMap(const FmfFixture& fixture)
{
    ResetForStageLoad();
    FmfMap map{};
    const bool loaded = fixture.LoadInto(&map);
    ConvertLoadedMap(&map, loaded);
}

// What the stage loader does before the ship is placed, for the fixture map.
inline void LoadFixtureStage()
{
    LoadStageMap(StageMap());
    if (gKillQuota == 0) gKillQuota = 1;
}

// Skill levels chosen so that every weapon of the ship is in play; the stage start turns
// them into powers (warp 18 a frame, decoy 120 frames).
constexpr uint16_t FULL_SKILL_LEVELS[SKILL_COUNT] = {8, 3, 4, 2, 2, 5, 1};

// A new run as the outer and stage loops start one, up to the stage load: generator seeded
// 1, the ship with every weapon.
inline void StartNewRun(int stage, uint16_t playMode, uint16_t difficulty, uint16_t standardSet)
{
    BuildTrigTables();
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    for (uint32_t& f : gKeyFrames) f = 0;
    for (uint32_t& f : gButtonFrames) f = 0;
    gPlayMode = playMode;
    gRunning = 1;
    gPractice = 0;
    gContinued = 0;
    gPaused = 0;
    gShotHeldAfterPause = 0;
    gPauseCursor = 0;
    gFastForwardPhase = 0;
    gStandardSet = standardSet;
    gDifficulty = difficulty;
    InitNewGame();
    srand_game(1);
    gLastClearedStage = 0;
    gStageFrame = 0;
    gBossInTime = 3;
    gUpgradePointsGained = 3;
    if (playMode != PLAYMODE_REPLAY && playMode != PLAYMODE_DEMO) {
        gReplayLog.clear();
        gReplayLog.push_back(gDifficulty);
        gReplayPos = 1;
        srand_game(1);
    }
    gStage = static_cast<uint16_t>(stage);
    gStageEnd = 0;
    gEndReason = END_NONE;
    for (int s = 0; s < SKILL_COUNT; ++s) gSkillLevels[s] = FULL_SKILL_LEVELS[s];
    gStageClearTimer = 0;
}

// A new normal run on stage 1 of the fixture, as the outer and stage loops start it.
inline void StartFixtureRun(uint16_t playMode)
{
    StartNewRun(1, playMode, DIFF_NORMAL, STDSET_1);
    LoadFixtureStage();
    StartStageAtCheckpoint();
}

// The replay checker's state hash, shared so the tests and the tool agree on it.
using replay_check::GameStateHash;
using replay_check::StateHash;

}  // namespace play_fixture
