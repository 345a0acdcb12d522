// The standard-enemy fixture stage brings every standard enemy type of both sets into
// play within its first 2,000 frames.
#include <gtest/gtest.h>

#include <set>

#include "tests/kept_game_state.h"
#include "tests/standard_stage_fixture.h"

using StandardStageFixture = GameStateTest;

TEST_F(StandardStageFixture, EveryStandardTypeComesIntoPlayUnderBothSets)
{
    for (uint16_t set : {uint16_t{STDSET_1}, uint16_t{STDSET_2}}) {
        SCOPED_TRACE(set == STDSET_1 ? "set 1" : "set 2");
        standard_stage_fixture::StartRun(PLAYMODE_NORMAL, set);
        gLives = 99;
        std::set<int32_t> band2, band3;
        for (int frame = 0; frame < 2000; ++frame) {
            gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
            // The enemies shoot back: a death would start the stage again from its checkpoint.
            gShieldGrace = 2;
            RunPlayFrame();
            for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[2]; ++slot)
                if (gEnemies[slot].typeId >= 0) band2.insert(gEnemies[slot].typeId);
            for (int slot = ENEMY_BAND_START[3]; slot < ENEMY_BAND_LIMIT[3]; ++slot)
                if (gEnemies[slot].typeId >= 0) band3.insert(gEnemies[slot].typeId);
        }
        EXPECT_EQ(gStandardSet, set);
        EXPECT_LT(gScrollX, -1500.0);   // the view has moved on past the last placement
        for (int type = 0; type < standard_stage_fixture::STANDARD_TYPE_COUNT; ++type) {
            EXPECT_TRUE(band2.count(type)) << "band 2 type " << type;
            EXPECT_TRUE(band3.count(type)) << "band 3 type " << type;
        }
    }
    gStage = 0;
    gStandardSet = STDSET_1;
}
