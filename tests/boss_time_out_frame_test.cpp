// The frame in which a boss's time limit runs out: the bosses whose count drops and is then
// tested turn to their time-out phase in the very frame the count reaches 0; those that
// test it before the drop turn a frame later. Stepped through the enemy dispatcher.
#include <gtest/gtest.h>

#include "stages/stage5-8/stage7_chain.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t BAND2 = 64;

struct TimeOutCase {
    const char* name;
    uint16_t stage;
    int32_t type;
    bool sameFrame;   // phase 100 in the frame the count reaches 0
    bool (*ready)(const Enemy*);
};

bool Active(const Enemy* e) { return e->state == ENEMY_ACTIVE && e->phase >= 0 && e->phase < 100; }
bool ActiveAnyPhase(const Enemy* e) { return e->state == ENEMY_ACTIVE && e->phase < 100; }
// The stage 4 boss gives up only from a hover with no charge running.
bool Hovering(const Enemy* e) { return Active(e) && e->phase <= 1 && e->childrenEnded == 0; }

class BossTimeOutFrameTest : public Stage34ObjectsTest, public testing::WithParamInterface<TimeOutCase> {};

TEST_P(BossTimeOutFrameTest, PhaseHundredComesInTheFrameTheWordingGives)
{
    const TimeOutCase& c = GetParam();
    UseStage(c.stage);
    Enemy* e = Place(BAND2 + c.type, 0, 0.0, 0.0);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 2000 && !c.ready(e); ++i) Step();
    ASSERT_TRUE(c.ready(e));
    e->collisionMode = 2;   // the stage 7 bosses count down only while they can be touched
    e->timeLimit = 2;
    Step();
    EXPECT_EQ(e->timeLimit, 1);
    EXPECT_LT(e->phase, 100) << "one frame still left";
    Step();
    EXPECT_EQ(e->timeLimit, 0);
    if (c.sameFrame) {
        EXPECT_GE(e->phase, 100);
    } else {
        EXPECT_LT(e->phase, 100);
        Step();
        EXPECT_GE(e->phase, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bosses, BossTimeOutFrameTest,
    testing::Values(TimeOutCase{"Stage3MidBoss", 3, 27, true, ActiveAnyPhase},
                    TimeOutCase{"Stage3Half", 3, 29, false, ActiveAnyPhase},
                    TimeOutCase{"Stage4MidBoss", 4, 29, true, ActiveAnyPhase},
                    TimeOutCase{"Stage4Boss", 4, 24, true, Hovering},
                    TimeOutCase{"Stage7SecondBoss", 7, S7_SECOND_BOSS_NORMAL, true, ActiveAnyPhase},
                    TimeOutCase{"Stage7FourthBoss", 7, S7_FOURTH_BOSS, true, ActiveAnyPhase}),
    [](const testing::TestParamInfo<TimeOutCase>& info) { return info.param.name; });

}  // namespace
