/*
 * Checks that aiming follows the ship while gDecoyOut is 0 and the decoy once it is set, both for
 * the position getters and for angles taken from an object's map position or from a bare point.
 * The fixture gives the ship and the decoy different positions and zeroes them again on teardown.
 */
#include <gtest/gtest.h>

#include "playfield/aim_point.h"
#include "playfield/ship_position.h"

#include "tests/kept_game_state.h"

namespace {

class AimPoint : public GameStateTest {
protected:
    void SetUp() override
    {
        gPlayerX = -100.0; gPlayerY = 10.0; gPlayerMapX = 400.0; gPlayerMapY = 200.0;
        gDecoyX = 50.0; gDecoyY = -20.0; gDecoyMapX = 550.0; gDecoyMapY = 170.0;
        gDecoyOut = 0;
    }
    void TearDown() override
    {
        gPlayerX = gPlayerY = gPlayerMapX = gPlayerMapY = 0.0;
        gDecoyX = gDecoyY = gDecoyMapX = gDecoyMapY = 0.0;
        gDecoyOut = 0;
    }
};

} // namespace

TEST_F(AimPoint, ShipUnlessTheDecoyIsOut)
{
    EXPECT_EQ(GetAimPointX(), -100.0);
    EXPECT_EQ(GetAimPointMapY(), 200.0);
    Part part{};
    part.mapX = 400.0;
    part.mapY = 100.0;
    // The part has the same map X as the ship and sits above it, so the result is the
    // straight-down angle, 255.
    EXPECT_EQ(AimAngleFromObject(&part), 255);     // straight down to the ship

    gDecoyOut = 1;
    EXPECT_EQ(GetAimPointX(), 50.0);
    EXPECT_EQ(GetAimPointY(), -20.0);
    EXPECT_EQ(GetAimPointMapX(), 550.0);
    EXPECT_EQ(GetAimPointMapY(), 170.0);
    Enemy enemy{};
    enemy.mapX = 600.0;
    enemy.mapY = 170.0;
    EXPECT_EQ(AimAngleFromObject(&enemy), 512);    // left to the decoy
    EXPECT_EQ(AimAngleFromPoint(550.0, 100.0), 255);
}
