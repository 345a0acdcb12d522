// A small stage and a fresh run on it, set up the way the stage loop leaves the game
// after loading a stage and placing the ship at its checkpoint; and a state hash of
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

// What the stage loader does after it has read the map (loaded false when it could not).
inline void ConvertLoadedMap(FmfMap* map, bool loaded)
{
    if (loaded) ConvertStageMap(map);
    FreeFmfData(map);
    gTerrainSplitChip = 256;
    gBackTileSplitChip = 128;
    gRetry = 0;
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

// FNV-1a over the values a replay must reproduce.
class StateHash {
public:
    template <typename T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

inline int32_t SlotOf(const Enemy* e) { return e ? static_cast<int32_t>(e - gEnemies) : -1; }
inline int32_t SlotOf(const Part* p) { return p ? static_cast<int32_t>(p - gParts) : -1; }

inline uint64_t GameStateHash()
{
    StateHash h;
    for (const Enemy& e : gEnemies) {
        h.Add(e.typeId);
        if (e.typeId < 0) continue;
        h.Add(e.state); h.Add(e.age); h.Add(e.mapX); h.Add(e.mapY); h.Add(e.viewX); h.Add(e.viewY);
        h.Add(e.velX); h.Add(e.velY); h.Add(e.angleF); h.Add(e.angle); h.Add(e.hitPoints); h.Add(e.frame);
        h.Add(e.phase); h.Add(e.fireClock); h.Add(e.speed); h.Add(e.scratch1); h.Add(e.scratch2);
        h.Add(e.scratch3); h.Add(e.scratch4); h.Add(e.scratch5); h.Add(e.scratch6); h.Add(e.flashTimer);
        h.Add(e.turnFrame); h.Add(e.childCount); h.Add(e.partCountA); h.Add(e.partCountB);
        h.Add(SlotOf(e.parent));
    }
    for (const Part& p : gParts) {
        h.Add(p.typeId);
        if (p.typeId < 0) continue;
        h.Add(p.state); h.Add(p.age); h.Add(p.mapX); h.Add(p.mapY); h.Add(p.angle); h.Add(p.drawAngle);
        h.Add(p.hitPoints); h.Add(p.frame); h.Add(p.workPhase); h.Add(p.ownerSlot); h.Add(p.brightness);
        h.Add(p.flashTimer); h.Add(SlotOf(p.owner)); h.Add(SlotOf(p.parentPart));
    }
    for (const Bullet& b : gBullets) {
        h.Add(b.typeId);
        if (b.typeId < 0) continue;
        h.Add(b.state); h.Add(b.age); h.Add(b.mapX); h.Add(b.mapY); h.Add(b.velX); h.Add(b.velY);
        h.Add(b.angle); h.Add(b.speed); h.Add(SlotOf(b.parentPart));
    }
    for (const Flyer& f : gFlyers) {
        h.Add(f.kind);
        if (f.kind < 0) continue;
        h.Add(f.state); h.Add(f.mapX); h.Add(f.mapY); h.Add(f.angle);
    }
    for (const Effect& fx : gEffects) {
        h.Add(fx.state);
        if (fx.state == EFFECT_FREE) continue;
        h.Add(fx.kind); h.Add(fx.age); h.Add(fx.animFrame); h.Add(fx.mapX); h.Add(fx.mapY); h.Add(fx.velX);
        h.Add(fx.velY); h.Add(fx.scale); h.Add(fx.alpha); h.Add(fx.drawAngle);
    }
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        h.Add(gPlayerShots.state[i]);
        if (gPlayerShots.state[i] == SHOT_FREE) continue;
        h.Add(gPlayerShots.kind[i]); h.Add(gPlayerShots.mapX[i]); h.Add(gPlayerShots.mapY[i]);
        h.Add(gPlayerShots.age[i]); h.Add(gPlayerShots.frame[i]); h.Add(gPlayerShots.power[i]);
        h.Add(gPlayerShots.damaging[i]); h.Add(gPlayerShots.scale[i]); h.Add(gPlayerShots.hitAngle[i]);
        h.Add(gPlayerShots.hitRadius[i][0]); h.Add(gPlayerShots.halfAge[i]);
    }
    for (const Heart& heart : gHearts) {
        h.Add(heart.state); h.Add(heart.kind); h.Add(heart.mapX); h.Add(heart.mapY);
    }
    for (const Banner& b : gBanners) {
        h.Add(b.state); h.Add(b.timer); h.Add(b.kind);
    }
    h.Add(gPlayerX); h.Add(gPlayerY); h.Add(gPlayerMapX); h.Add(gPlayerMapY); h.Add(gPlayerVelX);
    h.Add(gPlayerVelY); h.Add(gPlayerBankFrame); h.Add(gPlayerRecoil); h.Add(gShieldPoints); h.Add(gShieldGrace);
    h.Add(gDeathTimer); h.Add(gWarpAiming); h.Add(gWarpGauge); h.Add(gWarpTargetX); h.Add(gWarpTargetY);
    h.Add(gDecoyOut); h.Add(gDecoyX); h.Add(gDecoyY); h.Add(gVolleyStep); h.Add(gVolleyTimer);
    h.Add(gShotHoldTimer); h.Add(gScrollX); h.Add(gScrollY); h.Add(gScrollDir); h.Add(gScrollSpeed);
    h.Add(gCheckpointIndex); h.Add(gScore); h.Add(gExtendProgress); h.Add(gLives); h.Add(gDeaths);
    h.Add(gKillQuota); h.Add(gKillCount); h.Add(gStageCleared); h.Add(gCeaseFire); h.Add(gStageClearTimer);
    h.Add(gHeartsCollected); h.Add(gStageFrame); h.Add(gShakeX); h.Add(gShakeY); h.Add(GameRandomSeed());
    return h.Value();
}

}  // namespace play_fixture
