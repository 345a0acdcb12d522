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
