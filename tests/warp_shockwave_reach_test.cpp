#include <gtest/gtest.h>

#include <cstdint>

#include "tests/scripted_play_fixture.h"

namespace {

class WarpShockwaveReachTest : public ScriptedPlayTest {
protected:
    static constexpr uint16_t TARGET_RADIUS = 12;

    // An enemy of a type that does nothing by itself, at a map position, hard to kill.
    static Enemy* PlaceTarget(double mapX, double mapY)
    {
        Enemy* e = AllocEnemy(0, 64 + 18);   // band 2: tested before the shots' own update
        EXPECT_NE(e, nullptr);
        if (e == nullptr) return nullptr;
        e->state = ENEMY_ACTIVE;
        e->mapX = mapX;
        e->mapY = mapY;
        e->hitRadius[0] = TARGET_RADIUS;
        e->hitPoints = 10000;
        e->cullMargin = -1.0;
        return e;
    }
};

// The wave a warp leaves hits what lies within its radius of the landing point, once, with
// the power of the SHOCK level; levels 4 and 5 are the strong wave. A target whose circle
// reaches one pixel into the wave's is hit, one that just touches it is not.
TEST_F(WarpShockwaveReachTest, EachShockLevelReachesItsRadiusWithItsPower)
{
    const struct {
        int16_t level;
        int radius;
        int32_t power;
    } cases[] = {{1, 70, 120}, {2, 81, 150}, {3, 91, 180}, {4, 102, 210}, {5, 112, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SHOCK " << c.level);
        SetUp();
        Play(0, 10);
        gSkillPowers[SKILL_SHOCK] = c.level;
        gSkillPowers[SKILL_SLASH] = 0;
        Play({INPUT_WARP});
        ASSERT_EQ(gWarpAiming, 1);
        // The scene stands still while aiming: the ship lands where it is now.
        const double reach = c.radius + TARGET_RADIUS;
        Enemy* inside = PlaceTarget(gPlayerMapX + reach - 1.0, gPlayerMapY);
        Enemy* outside = PlaceTarget(gPlayerMapX - reach, gPlayerMapY);
        ASSERT_TRUE(inside != nullptr && outside != nullptr);
        Play({0});
        ASSERT_EQ(gWarping, 1);
        ASSERT_NE(gPlayerShots.state[SHOCKWAVE_SLOT_FIRST], SHOT_FREE);
        for (int frame = 0; frame < 60 && gPlayerShots.state[SHOCKWAVE_SLOT_FIRST] != SHOT_FREE; ++frame) Play({0});
        ASSERT_EQ(gPlayerShots.state[SHOCKWAVE_SLOT_FIRST], SHOT_FREE) << "the wave never ended";
        Play(0, 2);
        ASSERT_EQ(gDeathTimer, 0);
        EXPECT_EQ(10000 - inside->hitPoints, c.power) << "target " << c.radius + TARGET_RADIUS - 1 << " away";
        EXPECT_EQ(10000 - outside->hitPoints, 0) << "target " << c.radius + TARGET_RADIUS << " away";
    }
}

}  // namespace
