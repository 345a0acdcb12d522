// Stage 6 boss side blades through the enemy update: where a blade stands each frame as it
// swings, the owner's blade state it drives, and the shards it throws when it dies.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6BladesTest : public Stage6ObjectsTest {
protected:
    // A body of no behaviour of its own, at the view's centre, carrying the left blade.
    static Part* LeftBlade(Enemy** owner)
    {
        *owner = MakeEnemy(300, 384.0, 192.0);
        Part* blade = AttachPieceA(*owner, 10, 24, 0.0, 135.0, 256, nullptr, 4);
        EXPECT_NE(blade, nullptr);
        return blade;
    }
};

TEST_F(Stage6BladesTest, BladeStandsWhereLastFrameSwingPutItBeforeTurningOn)
{
    Enemy* owner = nullptr;
    Part* blade = LeftBlade(&owner);
    UpdateEnemy(owner, owner->slotIndex);   // set-up: swung out, base angle 256
    ASSERT_EQ(blade->state, PART_ACTIVE);
    // Frame -> base angle the blade is drawn at, and the one its extension was made with.
    struct Step { int drawn; int extendedAt; bool extended; };
    const Step steps[] = {{256, 256, false}, {248, 248, true}, {240, 240, true}};
    for (const Step& s : steps) {
        UpdateEnemy(owner, owner->slotIndex);
        EXPECT_EQ(blade->drawAngle, s.drawn);
        const double ex = s.extended ? VelocityX(s.extendedAt, -137.0) : 0.0;
        const double ey = s.extended ? VelocityY(s.extendedAt, -137.0) : 0.0;
        EXPECT_NEAR(blade->viewX, owner->viewX + ex, 1e-6) << s.drawn;
        EXPECT_NEAR(blade->viewY, owner->viewY + 135.0 + ey, 1e-6) << s.drawn;
    }
}

TEST_F(Stage6BladesTest, RequestedAttackSwingsTheBladeInAndStandingStraightStartsTheWindow)
{
    Enemy* owner = nullptr;
    Part* blade = LeftBlade(&owner);
    UpdateEnemy(owner, owner->slotIndex);
    for (int i = 0; i < 40; ++i) UpdateEnemy(owner, owner->slotIndex);
    ASSERT_EQ(blade->drawAngle, 0.0) << "swung out";
    owner->childrenEnded = 1;
    int frames = 0;
    while (owner->childrenEnded != 2 && frames++ < 100) UpdateEnemy(owner, owner->slotIndex);
    EXPECT_EQ(frames, 1 + 43) << "a frame to take the request, then 0 to 256 by 6 a frame";
    EXPECT_EQ(blade->drawAngle, 252.0) << "drawn a frame behind its turn";
    UpdateEnemy(owner, owner->slotIndex);
    EXPECT_EQ(blade->drawAngle, 256.0);
}

TEST_F(Stage6BladesTest, AttackEndsAfter140FramesAndTheBladeSwingsOutFromTheNextFrame)
{
    Enemy* owner = nullptr;
    Part* blade = LeftBlade(&owner);
    UpdateEnemy(owner, owner->slotIndex);
    for (int i = 0; i < 40; ++i) UpdateEnemy(owner, owner->slotIndex);
    owner->childrenEnded = 1;
    for (int i = 0; i < 100 && owner->childrenEnded != 2; ++i) UpdateEnemy(owner, owner->slotIndex);
    ASSERT_EQ(owner->childrenEnded, 2u);
    int frames = 1;   // the frame it stood straight counts
    while (owner->childrenEnded == 2 && frames < 300) {
        UpdateEnemy(owner, owner->slotIndex);
        ++frames;
    }
    EXPECT_EQ(frames, 140);
    EXPECT_EQ(owner->childrenEnded, 0u);
    // It turns out from the next frame, drawn a frame behind its turn: that frame still
    // shows it straight, the one after the first step out.
    UpdateEnemy(owner, owner->slotIndex);
    EXPECT_EQ(blade->drawAngle, 256.0);
    EXPECT_NEAR(blade->viewX, owner->viewX + VelocityX(256, -137.0), 1e-6);
    UpdateEnemy(owner, owner->slotIndex);
    EXPECT_EQ(blade->drawAngle, 248.0);
    EXPECT_NEAR(blade->viewX, owner->viewX + VelocityX(248, -137.0), 1e-6);
    EXPECT_NEAR(blade->viewY, owner->viewY + 135.0 + VelocityY(248, -137.0), 1e-6);
}

TEST_F(Stage6BladesTest, DyingBladeThrowsSevenShardsOneRandomAngleEach)
{
    Enemy* owner = nullptr;
    Part* blade = LeftBlade(&owner);
    UpdateEnemy(owner, owner->slotIndex);
    UpdateEnemy(owner, owner->slotIndex);
    blade->state = PART_DYING;   // as the boss's death leaves it
    srand_game(11);
    UpdateEnemy(owner, owner->slotIndex);
    const int next = rand_game();
    srand_game(11);
    std::vector<uint16_t> angles;
    for (int i = 0; i < 7; ++i) angles.push_back(static_cast<uint16_t>(rand_game() % 1024));
    EXPECT_EQ(next, rand_game()) << "one draw per shard, nothing else";
    std::vector<uint16_t> shards;
    for (const Effect& fx : gEffects)
        if (fx.state != EFFECT_FREE && fx.kind == 17) shards.push_back(fx.drawAngle);
    EXPECT_EQ(shards, angles) << "in circle order 1 to 7";
    EXPECT_EQ(blade->state, PART_DESTROYED);
}

}  // namespace
