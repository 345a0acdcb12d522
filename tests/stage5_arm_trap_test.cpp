// Stage 5 arm trap: it counts and springs by facing and gravity, runs its spring, swing and
// close frame by frame from the frame it sees the ship, keeps the hit points it had left
// when it closed, and shot down it pays, bursts and breaks its arms where they lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "tests/explosion_shape.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage5ArmTrapTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gScrollX = -1000.0;
        gScrollY = -1000.0;
    }

    void TearDown() override
    {
        gGravity = GRAVITY_DEFAULT;
        ObjectsTest::TearDown();
    }

    // A trap facing `angle` on a still parent.
    static Enemy* Trap(int angle)
    {
        Enemy* parent = MakeEnemy(300, 1400.0, 1200.0);
        Enemy* t = SpawnEnemyOfType(160, 34, 0, parent, angle, 0, 0, 0, 0.0, 0.0);
        EnemyS5_ArmTrap(t);
        return t;
    }

    static void Step(Enemy* t)
    {
        EnemyS5_ArmTrap(t);
        for (int i = 0; i < 2; ++i)
            if (Part* arm = PieceB(t, i)) PartS5_TrapArm(arm);
        ++t->age;
    }

    static void ShipAt(const Enemy* t, double dx, double dy)
    {
        gPlayerX = t->viewX + dx;
        gPlayerY = t->viewY + dy;
        gPlayerMapX = ViewToMapX(gPlayerX);
        gPlayerMapY = ViewToMapY(gPlayerY);
    }
};

TEST_F(Stage5ArmTrapTest, CountsAndSpringsByFacingAndGravity)
{
    // Facing, gravity, ship below (+) or above (-) -> sprung within 100 frames.
    struct Case { int angle; double gravity; double shipDy; bool springs; };
    const Case cases[] = {
        {256, GRAVITY_DEFAULT, 100.0, true},   {256, GRAVITY_DEFAULT, -100.0, false},
        {768, GRAVITY_DEFAULT, -100.0, false}, {768, -GRAVITY_DEFAULT, -100.0, true},
        {768, 0.0, -100.0, false},             {256, -GRAVITY_DEFAULT, 100.0, true},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* t = Trap(c.angle);
        ASSERT_EQ(t->state, ENEMY_ACTIVE);
        bool sprung = false;
        int springFrame = -1;
        for (int i = 0; i < 100; ++i) {
            ShipAt(t, 20.0, c.shipDy);
            Step(t);
            if (!sprung && t->phase > 0) springFrame = i + 1;
            sprung = sprung || t->phase > 0;
        }
        EXPECT_EQ(sprung, c.springs) << c.angle << " " << c.gravity << " " << c.shipDy;
        // The ship in range all along: it springs on its 60th armed frame, not sooner.
        if (c.springs) {
            EXPECT_EQ(springFrame, 60) << c.angle << " " << c.gravity;
        }
        if (c.angle != 256 && c.gravity >= 0.0) {
            EXPECT_EQ(t->childrenEnded, 0u) << "no count while gravity is not up";
        }
    }
}

// The trap stands 32 px right of and below its parent's place, and sees the ship only
// strictly inside 128 px across and 160 px up or down, strictly on its own side.
TEST_F(Stage5ArmTrapTest, SeesTheShipOnlyStrictlyInsideItsBoxOnItsSide)
{
    // Facing, gravity, ship offset from the trap -> springs.
    struct Case { int angle; double gravity; double dx, dy; bool springs; };
    const Case cases[] = {
        {256, GRAVITY_DEFAULT, 127.0, 100.0, true},   {256, GRAVITY_DEFAULT, 128.0, 100.0, false},
        {256, GRAVITY_DEFAULT, -127.0, 100.0, true},  {256, GRAVITY_DEFAULT, -128.0, 100.0, false},
        {256, GRAVITY_DEFAULT, 0.0, 159.0, true},     {256, GRAVITY_DEFAULT, 0.0, 160.0, false},
        {256, GRAVITY_DEFAULT, 0.0, 1.0, true},       {256, GRAVITY_DEFAULT, 0.0, 0.0, false},
        {768, -GRAVITY_DEFAULT, 0.0, -159.0, true},   {768, -GRAVITY_DEFAULT, 0.0, -160.0, false},
        {768, -GRAVITY_DEFAULT, 0.0, -1.0, true},     {768, -GRAVITY_DEFAULT, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.angle << " ship at " << c.dx << ", " << c.dy);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* t = Trap(c.angle);
        ASSERT_EQ(t->state, ENEMY_ACTIVE);
        ASSERT_NE(t->parent, nullptr);
        EXPECT_DOUBLE_EQ(t->mapX, t->parent->mapX + 32.0);
        EXPECT_DOUBLE_EQ(t->mapY, t->parent->mapY + 32.0);
        bool sprung = false;
        for (int i = 0; i < 80 && !sprung; ++i) {
            ShipAt(t, c.dx, c.dy);
            Step(t);
            sprung = t->phase > 0;
        }
        EXPECT_EQ(sprung, c.springs);
    }
}

// The spring takes the trap 64 px toward the ship on its side, down for a trap facing down,
// up for any other facing, and the close brings it back home.
TEST_F(Stage5ArmTrapTest, SpringsSixtyFourTowardTheShipAndSlidesBackHome)
{
    struct Case { int angle; double gravity; double shipDy; double slide; };
    const Case cases[] = {
        {256, GRAVITY_DEFAULT, 100.0, 64.0},
        {768, -GRAVITY_DEFAULT, -100.0, -64.0},
        {512, -GRAVITY_DEFAULT, -100.0, -64.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.angle);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* t = Trap(c.angle);
        ASSERT_EQ(t->state, ENEMY_ACTIVE);
        Step(t);
        const double home = t->viewY;
        double farthest = home;
        bool sprung = false;
        int frames = 0;
        while (frames++ < 400 && !(sprung && t->phase == 0)) {
            ShipAt(t, 20.0, c.shipDy);
            Step(t);
            sprung = sprung || t->phase > 0;
            if (std::abs(t->viewY - home) > std::abs(farthest - home)) farthest = t->viewY;
        }
        ASSERT_TRUE(sprung);
        EXPECT_EQ(t->phase, 0) << "closed again";
        EXPECT_DOUBLE_EQ(farthest - home, c.slide);
        Step(t);   // it stands where its offset was at the start of the frame
        EXPECT_DOUBLE_EQ(t->viewY, home) << "back home";
    }
}

TEST_F(Stage5ArmTrapTest, ClosedAt100HitPointsReopensAt100)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* t = Trap(256);
    EXPECT_EQ(t->hitPoints, -1);
    int frames = 0;
    while (t->hitPoints < 0 && frames++ < 200) {
        ShipAt(t, 0.0, 100.0);
        Step(t);
    }
    ASSERT_EQ(t->hitPoints, 240);
    EXPECT_EQ(t->collisionMode, 2);
    DamageEnemy(t, 140);
    ASSERT_EQ(t->hitPoints, 100);
    frames = 0;
    while (t->phase != 0 && frames++ < 400) Step(t);
    EXPECT_EQ(t->phase, 0);
    EXPECT_EQ(t->hitPoints, -1) << "closed: shots stop without damage";
    EXPECT_EQ(t->collisionMode, 0);
    frames = 0;
    while (t->hitPoints < 0 && frames++ < 400) {
        ShipAt(t, 0.0, 100.0);
        Step(t);
    }
    EXPECT_EQ(t->hitPoints, 100);
}

TEST_F(Stage5ArmTrapTest, SpringsInTheFrameItSeesTheShipAndRunsItsTimelineFromThere)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* t = Trap(256);
    ASSERT_EQ(t->state, ENEMY_ACTIVE);
    const double home = t->scratch1;
    // Frames counted from the one in which the ship is seen (0) -> what is true from then on.
    int seen = -1, moved = -1, hittable = -1, armsOut = -1, armsBack = -1, closing = -1, shut = -1, rest = -1;
    int fullOut[2] = {-1, -1}, fullOutFrames[2] = {0, 0}, drawnBack[2] = {-1, -1};
    for (int f = 0; f < 400 && rest < 0; ++f) {
        ShipAt(t, 0.0, 100.0);
        const int16_t phaseBefore = t->phase;
        UpdateEnemy(t, t->slotIndex);
        ASSERT_EQ(t->state, ENEMY_ACTIVE);
        // The arms touch the ship and stop shots only while the trap is open.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(PieceB(t, i), nullptr);
            EXPECT_EQ(PieceB(t, i)->collisionMode, t->collisionMode) << "arm " << i << " frame " << f;
        }
        if (seen < 0 && phaseBefore == 0 && t->phase > 0) seen = f;
        if (seen < 0) continue;
        const int n = f - seen;
        // Each arm is drawn at the trap's angle turned by its swing: out by a quarter turn,
        // arm 0 one way and arm 1 the other.
        for (int i = 0; i < 2; ++i) {
            const double out = WrapAngle(t->angle + (i == 0 ? 256.0 : 768.0));
            if (PieceB(t, i)->drawAngle == out) {
                if (fullOut[i] < 0) fullOut[i] = n;
                ++fullOutFrames[i];
            }
            if (fullOut[i] >= 0 && drawnBack[i] < 0 && PieceB(t, i)->drawAngle == t->angle) drawnBack[i] = n;
        }
        if (moved < 0 && t->scratch3 != home) moved = n;
        if (hittable < 0 && t->collisionMode == 2) hittable = n;
        if (armsOut < 0 && t->phase == 2) armsOut = n;
        if (armsBack < 0 && t->phase == 3) armsBack = n;
        if (closing < 0 && t->phase == 4) closing = n;
        if (closing >= 0 && shut < 0 && t->collisionMode == 0) shut = n;
        if (closing >= 0 && rest < 0 && t->phase == 0) rest = n;
    }
    ASSERT_GE(seen, 59) << "armed for 60 frames first";
    EXPECT_EQ(moved, 0) << "it slides toward the ship in the frame it sees it";
    // 16 frames of sliding (0-15), a cell every third frame at the sprung offset: open to
    // shots from cell 1, the arms swing from cell 3.
    EXPECT_EQ(hittable, 17);
    EXPECT_EQ(armsOut, 23);
    // 16 frames of swing and 12 of hold, then 32 back; the trap closes from the next frame.
    EXPECT_EQ(armsBack, 49);
    EXPECT_EQ(closing, 80);
    EXPECT_EQ(shut, 83);
    EXPECT_EQ(rest, 96);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "arm " << i);
        // Drawn a frame behind its swing: out from the frame after the 16th turn, held
        // there through the 12 counted frames, back at rest after 32 frames of return.
        EXPECT_EQ(fullOut[i], armsOut + 16);
        EXPECT_EQ(fullOutFrames[i], i == 0 ? 12 : 11) << "arm 1 starts back in the frame arm 0 ends the hold";
        EXPECT_EQ(drawnBack[i], armsBack + 32 + (i == 0 ? 1 : 0));
    }
    EXPECT_EQ(t->scratch3, home);
    EXPECT_EQ(t->frame, 0);
}

// Every opening swings the arms out, holds them 12 frames and brings them back, however
// often the trap has sprung before.
TEST_F(Stage5ArmTrapTest, EachOpeningHoldsTheArmsOutAsLongAsTheFirst)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* t = Trap(256);
    ASSERT_EQ(t->state, ENEMY_ACTIVE);
    std::vector<int> armsOutFor;   // frames in phase 2, one entry per opening
    int16_t last = t->phase;
    int frames = 0;
    for (int f = 0; f < 1000 && armsOutFor.size() < 3; ++f) {
        ShipAt(t, 0.0, 100.0);
        UpdateEnemy(t, t->slotIndex);
        ASSERT_EQ(t->state, ENEMY_ACTIVE);
        if (t->phase == 2) ++frames;
        if (last == 2 && t->phase != 2) {
            armsOutFor.push_back(frames);
            frames = 0;
        }
        last = t->phase;
    }
    // 16 frames of swing, the last of them the first of the 12 held, then 12 more: the
    // span the single-opening timeline above measures from phase 2 to phase 3.
    EXPECT_EQ(armsOutFor, (std::vector<int>{26, 26, 26}));
}

TEST_F(Stage5ArmTrapTest, ShotDownWhileOpenItPaysAndEachArmBreaksAtItsThreeCircles)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* t = Trap(256);
    int frames = 0;
    while (t->collisionMode != 2 && frames++ < 200) {
        ShipAt(t, 0.0, 100.0);
        UpdateEnemy(t, t->slotIndex);
    }
    ASSERT_EQ(t->collisionMode, 2) << "open to shots";
    ASSERT_EQ(t->phase, 1) << "the arms still lie along the trap";
    Part* arms[2] = {PieceB(t, 0), PieceB(t, 1)};
    ASSERT_NE(arms[0], nullptr);
    ASSERT_NE(arms[1], nullptr);
    // Open, the arms stop shots but no shot wears them down.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(arms[i]->hitPoints, -1) << "arm " << i;
    SoundRequests sounds;
    gScore = 0;
    DamageEnemy(t, 240);
    EXPECT_EQ(t->state, ENEMY_DYING);
    EXPECT_EQ(gScore, 3000);
    const double x = t->mapX, y = t->mapY;
    InitAllEffects();
    UpdateEnemy(t, t->slotIndex);
    EXPECT_EQ(t->state, ENEMY_DESTROYED);
    // A small explosion of the other look (flash 27 on the second set) with its shower of
    // four debris pieces.
    EXPECT_EQ(FlashesAt(27, x, y), 1);
    EXPECT_EQ(ShowerPieces(), 4);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{20 + 16}) << "the second set's enemy_death2";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(arms[i]->state, PART_DYING) << "arm " << i;
    UpdateEnemy(t, t->slotIndex);
    EXPECT_EQ(t->state, ENEMY_REMOVE);
    // Facing down, the arms lie 32 px to either side, their circles turned a quarter: the
    // breaks at (6, -59), (3, -42), (2, -9) of the right arm and (6, 59), (3, 42), (2, 9)
    // of the left one, each turned by 256.
    std::vector<std::pair<double, double>> expected = {
        {x + 32 + 59, y + 6}, {x + 32 + 42, y + 3}, {x + 32 + 9, y + 2},
        {x - 32 - 59, y + 6}, {x - 32 - 42, y + 3}, {x - 32 - 9, y + 2},
    };
    std::vector<std::pair<double, double>> breaks;
    for (const Effect& fx : gEffects)
        if (fx.state != EFFECT_FREE && fx.kind == 17) breaks.emplace_back(fx.mapX, fx.mapY);
    std::sort(expected.begin(), expected.end());
    std::sort(breaks.begin(), breaks.end());
    ASSERT_EQ(breaks.size(), expected.size());
    for (size_t i = 0; i < breaks.size(); ++i) {
        EXPECT_NEAR(breaks[i].first, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(breaks[i].second, expected[i].second, 1e-6) << i;
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(arms[i]->state, PART_REMOVE) << "arm " << i;
}

}  // namespace
