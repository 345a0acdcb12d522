// Every standard enemy type of both sets on the fixture stage: each comes into play and
// acts, dies to a player shot paying its score, and leaves nothing behind; and a long run
// with random input ends with no record in any pool that the map does not account for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"
#include "playfield/spawn_interface.h"
#include "playfield/player_shot_hits.h"
#include "playfield/type_dispatch.h"
#include "playfield/view_coordinates.h"
#include "tests/kept_game_state.h"
#include "tests/standard_stage_fixture.h"

namespace {

namespace fixture = standard_stage_fixture;

constexpr int TYPES = fixture::STANDARD_TYPE_COUNT;

// Random held buttons for the ship, from a generator of the test's own.
class RandomPad {
public:
    void Step()
    {
        if (hold_ == 0) {
            hold_ = 3 + Next() % 40;
            buttons_ = Next();
        }
        hold_ -= 1;
        static constexpr int kDirections[4] = {0, 1, 2, 3};   // down, left, right, up
        for (int i : kDirections) Press(i, (buttons_ >> i) & 1);
        Press(gPadShot, ((buttons_ >> 4) & 3) != 0);            // SHOT three times in four
        Press(gPadWarp, ((buttons_ >> 6) & 7) == 0);
    }

private:
    uint32_t Next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & 0x7FFFu;
    }
    static void Press(int index, bool down)
    {
        gButtonFrames[index] = down ? gButtonFrames[index] + 1 : 0;
    }
    uint32_t state_ = 77;
    uint32_t hold_ = 0;
    uint32_t buttons_ = 0;
};

void PlayFrame()
{
    gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    // The ship cannot be hit: a death would start the stage again from its checkpoint.
    gShieldGrace = 2;
    RunPlayFrame();
    gLives = 99;
}

bool HasBehaviour(int32_t type) { return EnemyBehaviourFor(type, gStandardSet, gStage) != nullptr; }

// A shot that cannot miss and kills at once, over the enemy's centre.
void ShootAt(const Enemy* e)
{
    const int s = SHIELD_SHOT_SLOT;   // neither a basic shot nor a slash
    gPlayerShots.state[s] = SHOT_FLYING;
    gPlayerShots.kind[s] = 0;
    gPlayerShots.mapX[s] = e->mapX;
    gPlayerShots.mapY[s] = e->mapY + e->drawOffsetY;
    gPlayerShots.hitRadius[s][0] = 120;
    gPlayerShots.hitRadius[s][1] = 0;
    gPlayerShots.hitOffsetX[s][0] = 0.0;
    gPlayerShots.hitOffsetY[s][0] = 0;
    gPlayerShots.power[s] = 100000;
    gPlayerShots.endsOnHit[s] = 1;
    gPlayerShots.damaging[s] = 1;
    gPlayerShots.scale[s] = 100.0;
}

class StandardEnemiesSoakTest : public GameStateTest, public testing::WithParamInterface<uint16_t> {
protected:
    void TearDown() override
    {
        gStage = 0;
        gStandardSet = STDSET_1;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
};

// Killable: shot at, it dies and pays; its slot, parts and obstacle entry come free.
TEST_P(StandardEnemiesSoakTest, EveryTypeActsDiesToAShotPaysItsScoreAndLeavesNothing)
{
    fixture::StartRun(PLAYMODE_NORMAL, GetParam());
    std::array<bool, TYPES> active{}, killed{};
    std::set<int32_t> noBehaviour;
    for (int frame = 0; frame < 2600; ++frame) {
        // The fixture stands every ground type in the row on the floor. The second set's
        // heavy walker needs its legs' height above the floor and the spray pod flies:
        // one more of each where they can live.
        if (frame == 100 && GetParam() == STDSET_2) {
            SpawnEnemy(fixture::BAND2_BASE + 4, 0, 0, nullptr, 0, 0, 0, ViewToMapX(420.0), 416.0 - 64.0);
            SpawnEnemy(fixture::BAND2_BASE + 15, 0, 512, nullptr, 0, 0, 0, ViewToMapX(420.0), 208.0);
        }
        PlayFrame();
        for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[3]; ++slot) {
            Enemy* e = &gEnemies[slot];
            if (e->typeId < 0 || e->typeId >= TYPES) continue;
            if (!HasBehaviour(e->typeId)) {
                noBehaviour.insert(e->typeId);
                continue;
            }
            if (e->state == ENEMY_ACTIVE) active[e->typeId] = true;
            // Band 2 holds the plain placements; an emitter or nest is never shot.
            if (killed[e->typeId] || e->state != ENEMY_ACTIVE || e->hitPoints <= 0 || e->collisionMode != 2 ||
                e->scalePercent != 100.0 || e->frame < 0 || e->age < 30 ||
                IsOutsideView(e->mapX, e->mapY + e->drawOffsetY, 0.0, 32.0))
                continue;
            const int32_t before = gScore;
            const int32_t worth = e->scoreValue;
            ShootAt(e);
            TestPlayerShotsOnEnemy(e);
            ASSERT_EQ(e->state, ENEMY_DYING) << "type " << e->typeId;
            EXPECT_EQ(gScore - before, worth) << "type " << e->typeId;
            EXPECT_EQ(worth, 200 * std::max(1, static_cast<int>(std::sqrt(e->maxHitPoints)))) << "type " << e->typeId;
            killed[e->typeId] = true;
        }
    }
    for (int type = 0; type < TYPES; ++type) {
        if (noBehaviour.count(type)) continue;
        EXPECT_TRUE(active[type]) << "type " << type << " never became active";
        const bool killable = type != 20 && type != 21 && type != 22;
        if (killable) {
            EXPECT_TRUE(killed[type]) << "type " << type << " was never shot down";
        }
    }
}

// What a pass over the stage must leave once the stage-clear kill has ended everything in
// play: only what the map still holds, the types that do nothing in this set, standing
// where they were placed; no part, bullet, flyer or obstacle entry.
void ExpectOnlyTheMapsIdleTypesLeft(const char* pass)
{
    SCOPED_TRACE(pass);
    int leftEnemies = 0;
    for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[4]; ++slot) {
        const Enemy& e = gEnemies[slot];
        if (e.typeId < 0) continue;
        ++leftEnemies;
        EXPECT_FALSE(HasBehaviour(e.typeId)) << "type " << e.typeId << " left in slot " << slot << " state " << e.state;
        EXPECT_EQ(e.state, ENEMY_NEW);
        EXPECT_EQ(e.partCountA + e.partCountB, 0);
    }
    EXPECT_LE(leftEnemies, 10);
    int parts = 0;
    for (const Part& p : gParts) {
        if (p.typeId >= 0) ++parts;
    }
    EXPECT_EQ(parts, 0);
    int bullets = 0;
    for (const Bullet& b : gBullets) {
        if (b.typeId >= 0) ++bullets;
    }
    EXPECT_EQ(bullets, 0);
    int flyers = 0;
    for (const Flyer& f : gFlyers) {
        if (f.kind >= 0) ++flyers;
    }
    EXPECT_EQ(flyers, 0);
    for (uint16_t entry : gObstacleTable) EXPECT_EQ(entry, OBSTACLE_ENTRY_FREE);
    EXPECT_EQ(gObstacleCount, 0);
}

// Four passes over the stage on the four difficulties, 2,600 frames of random play each
// and then 1,000 frames after a stage-clear kill: 14,400 frames a set.
TEST_P(StandardEnemiesSoakTest, LongRandomRunsLeaveNoRecordBehind)
{
    RandomPad pad;
    static constexpr struct {
        uint16_t difficulty;
        const char* name;
    } kPasses[] = {{DIFF_EASY, "EASY"}, {DIFF_NORMAL, "NORMAL"}, {DIFF_HARD, "HARD"}, {DIFF_INSANE, "INSANE"}};
    for (const auto& pass : kPasses) {
        fixture::StartRun(PLAYMODE_NORMAL, GetParam(), pass.difficulty);
        for (int frame = 0; frame < 2600; ++frame) {
            pad.Step();
            PlayFrame();
            if (frame % 200 != 0) continue;
            // Every live part hangs on a live owner.
            for (const Part& p : gParts) {
                if (p.typeId < 0) continue;
                ASSERT_NE(p.owner, nullptr) << pass.name << " frame " << frame;
                ASSERT_GE(p.owner->typeId, 0) << "part of a freed enemy, " << pass.name << " frame " << frame;
            }
        }
        for (uint32_t& f : gButtonFrames) f = 0;
        gStageCleared = 1;
        for (int frame = 0; frame < 1000; ++frame) PlayFrame();
        ExpectOnlyTheMapsIdleTypesLeft(pass.name);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, StandardEnemiesSoakTest, testing::Values(uint16_t{STDSET_1}, uint16_t{STDSET_2}),
                         [](const testing::TestParamInfo<uint16_t>& info) {
                             return info.param == STDSET_1 ? std::string("Set1") : std::string("Set2");
                         });

} // namespace
