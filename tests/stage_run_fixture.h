// What every stage fixture does to start a run on a map of its own, and what the soaks and
// replays on such stages check: the stage loader's resets before the ship is placed, a new
// run as the outer and stage loops start one, a census of the pools and their links, and
// a scripted input of the replay tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"
#include "tests/play_fixture.h"

namespace stage_run_fixture {

// What the stage loader does before the ship is placed, for a fixture map.
inline void LoadStageMap(const FmfFixture& fixture)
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
    gBossSlot = gBossScrollDir = gBossWallMode = gBossWallPattern = gExtraHammersFlag = -1;
    gViewLeft = gViewTop = gViewRight = gViewBottom = 0;
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
    gLoopIndex = -1;
    gScrollSpeed = 0.0;
    gLoopDone[0] = gLoopDone[1] = 0;
    gScrollDir = 0;
    gFrontTilesBeforeBand5 = 0;
    gDrillRide = 0;
    gPlayerAngle = 0;
    gFadeLevel = 0;
    gKillCount = 0;
    gDestroyCount = 0;
    FmfMap map{};
    if (fixture.LoadInto(&map)) ConvertStageMap(&map);
    FreeFmfData(&map);
    gTerrainSplitChip = 256;
    gBackTileSplitChip = 128;
    gRetry = 0;
}

// A new run on a stage of a fixture map, from checkpoint 0, as the outer and stage loops
// start one: generator seeded 1, the ship with every weapon.
inline void StartRunOnMap(int stage, const FmfFixture& fixture, uint16_t playMode, uint16_t difficulty,
                          uint16_t standardSet)
{
    using namespace play_fixture;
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
    gCheckpointIndex = 0;
    gDecoyOut = 0;
    LoadStageMap(fixture);
    StartStageAtCheckpoint();
}

struct Census {
    int enemies = 0, parts = 0, bullets = 0, flyers = 0, obstacles = 0;
    bool operator==(const Census&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Census& c)
{
    return out << c.enemies << " enemies, " << c.parts << " parts, " << c.bullets << " bullets, " << c.flyers
               << " flyers, " << c.obstacles << " obstacles";
}

inline Census Count()
{
    Census c;
    for (const Enemy& e : gEnemies) c.enemies += e.typeId >= 0 ? 1 : 0;
    for (const Part& p : gParts) c.parts += p.typeId >= 0 ? 1 : 0;
    for (const Bullet& b : gBullets) c.bullets += b.typeId >= 0 ? 1 : 0;
    for (const Flyer& f : gFlyers) c.flyers += f.kind >= 0 ? 1 : 0;
    for (uint16_t entry : gObstacleTable) c.obstacles += entry != OBSTACLE_ENTRY_FREE ? 1 : 0;
    return c;
}

// Every live part belongs to a live owner that lists it; every parent part is live; no
// enemy in play follows a freed parent.
inline ::testing::AssertionResult PoolsConsistent()
{
    for (const Part& p : gParts) {
        if (p.typeId < 0) continue;
        if (!p.owner || p.owner->typeId < 0)
            return ::testing::AssertionFailure() << "part " << (&p - gParts) << " of a freed owner";
        if (p.parentPart && p.parentPart->typeId < 0)
            return ::testing::AssertionFailure() << "part " << (&p - gParts) << " hangs on a freed part";
    }
    for (Enemy& e : gEnemies) {
        if (e.typeId < 0) continue;
        bool bad = false;
        VisitListedParts(&e, [&e, &bad](Part* p, uint16_t) {
            if (p->typeId >= 0 && p->owner != &e) bad = true;
            return bad;
        });
        if (bad) return ::testing::AssertionFailure() << "enemy " << (&e - gEnemies) << " lists another's part";
        if (e.parent && e.parent->typeId < 0 && e.state != ENEMY_REMOVE)
            return ::testing::AssertionFailure() << "enemy " << (&e - gEnemies) << " follows a freed parent";
    }
    return ::testing::AssertionSuccess();
}

// Input for one frame pass each: runs of 4 to 33 frames in one direction, mostly firing,
// now and then warping, from a seeded generator of the test's own.
inline std::vector<uint8_t> ReplayScript(uint32_t seed, size_t passes)
{
    std::vector<uint8_t> script;
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 16) & 0x7FFFu;
    };
    static constexpr uint8_t kDirections[] = {0, INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN,
                                              INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT, INPUT_RIGHT};
    while (script.size() < passes) {
        const uint32_t length = 4 + next() % 30;
        const uint8_t direction = kDirections[next() % (sizeof kDirections)];
        const bool shot = next() % 10 < 8;
        const bool warp = next() % 10 == 0;
        for (uint32_t i = 0; i < length; ++i) {
            uint8_t b = direction;
            if (shot) b |= INPUT_SHOT;
            if (warp && i + 3 < length) b |= INPUT_WARP;
            script.push_back(b);
        }
    }
    script.resize(passes);
    return script;
}

}  // namespace stage_run_fixture
