// What every stage fixture does to start a run on a map of its own, and what the soaks and
// replays on such stages check: the stage loader's resets before the ship is placed, a new
// run as the outer and stage loops start one, a census of the pools and their links, and
// a scripted input of the replay tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "playfield/object_pools.h"
#include "store/steam_api.h"
#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"
#include "tests/pool_census.h"
#include "tests/temp_folder.h"

namespace stage_run_fixture {

// A new run on a stage of a fixture map, from checkpoint 0, as the outer and stage loops
// start one.
inline void StartRunOnMap(int stage, const FmfFixture& fixture, uint16_t playMode, uint16_t difficulty,
                          uint16_t standardSet)
{
    play_fixture::StartNewRun(stage, playMode, difficulty, standardSet);
    gCheckpointIndex = 0;
    play_fixture::LoadStageMap(fixture);
    StartStageAtCheckpoint();
}

// A test that plays a fixture stage: a store of its own while it runs, and the game's
// globals put back as they were afterwards.
class StageRunTest : public GameStateTest {
protected:
    void SetUp() override
    {
        StoreSetFolder(store_.path().string());
        ASSERT_TRUE(SteamAPI_Init());
    }

    void TearDown() override
    {
        SteamAPI_Shutdown();
        StoreSetFolder("");
    }

    TempFolder store_;
};

using ::Census;
using ::Count;
using ::PoolsConsistent;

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
