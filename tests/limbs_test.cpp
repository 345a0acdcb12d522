// Part placement corrections and jointed limbs: the footfall snap, the
// mirror, the limb windows (stage 4's wide ones too), the walking leg's lift, the jumper's
// turn freeze, the ground the strider's foot takes and the foot's maxAdjust clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "playfield/limbs.h"
#include "playfield/map_grids.h"
#include "playfield/spawn_interface.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class LimbsTest : public ObjectsTest {
protected:
    void TearDown() override
    {
        ResetStageMapGrids();
        gStage = 1;
        ObjectsTest::TearDown();
    }

    // A ceiling whose underside is y 64 (rows 0-1) and a floor whose top is y 320 (rows 10-11).
    static void UseCeilingAndFloor()
    {
        std::vector<std::vector<int>> grid(14, std::vector<int>(12, 0));
        for (int c = 0; c < 12; ++c) grid[0][c] = grid[1][c] = grid[10][c] = grid[11][c] = 1;
        UseCollisionGrid(grid);
    }

    struct Leg {
        Enemy* owner;
        Part *root, *middle, *tip;
    };
    // A standing owner's three-piece leg hanging at (200, y), the knee bent by `knee`;
    // the middle and tip frames say which kind of leg it is.
    Leg MakeStandingLeg(double y, int32_t knee, uint16_t middleFrame, uint16_t tipFrame, double reach)
    {
        Leg leg;
        leg.owner = MakeEnemy(200, 200, y);
        leg.owner->velX = 0.0;
        leg.root = MakePart(10, leg.owner, 0, false, 200, y);
        leg.root->frame = 0;
        leg.middle = MakePart(11, leg.owner, 1, false, 200, y);
        leg.middle->frame = middleFrame;
        leg.middle->parentPart = leg.root;
        leg.middle->workInts[0] = knee;
        leg.tip = MakePart(12, leg.owner, 2, false, 200, y);
        leg.tip->frame = tipFrame;
        leg.tip->parentPart = leg.middle;
        leg.tip->workF[3] = reach;
        return leg;
    }
};

}  // namespace

TEST(Limbs, SnapAngleToHorizontalTable)
{
    struct Case {
        int16_t previous, current;
        bool snapped;
        int16_t result;
    };
    const Case cases[] = {
        {500, 520, true, 512},  {511, 767, true, 512},  {500, 768, false, 768}, {520, 500, true, 512},
        {600, 257, true, 512},  {600, 256, false, 256}, {1020, 4, true, 0},     {897, 255, true, 0},
        {896, 10, false, 10},   {0, 1000, false, 1000}, {100, 1000, true, 0},   {100, 0, true, 0},
        {127, 768, false, 768}, {128, 0, false, 0},     {300, 310, false, 310}, {512, 512, false, 512},
        // Landing exactly on the crossing still snaps; starting exactly on it does not.
        {500, 512, true, 512},  {520, 512, true, 512},  {1000, 0, true, 0},     {100, 769, true, 0},
        {512, 600, false, 600}, {512, 400, false, 400},
        // One past each bound.
        {513, 500, true, 512},  {600, 513, false, 513}, {500, 511, false, 511}, {900, 256, false, 256},
        {127, 1000, true, 0},
    };
    for (const Case& c : cases) {
        int16_t joint = c.current;
        EXPECT_EQ(SnapAngleToHorizontal(&joint, c.previous), c.snapped) << c.previous << " -> " << c.current;
        EXPECT_EQ(joint, c.result) << c.previous << " -> " << c.current;
    }
}

TEST_F(LimbsTest, MirrorPartAnglesTable)
{
    struct Case {
        uint16_t turnFrame;
        double angle, want;
    };
    const Case cases[] = {
        {0, 256, 256}, {0, 768, 768}, {3, 256, 256}, {3, 768, 768}, {0, 100, 412}, {0, 900, 636},
        {0, 400, 400}, {1, 0, 512},   {3, 400, 112}, {2, 600, 936}, {3, 100, 100}, {3, 900, 900},
    };
    Enemy* owner = MakeEnemy(200, 0, 0);
    Part* p = MakePart(10, owner, 0, true, 0, 0);
    for (const Case& c : cases) {
        owner->turnFrame = c.turnFrame;
        p->angle = c.angle;
        p->drawAngle = c.angle;
        MirrorPartAngles(p);
        EXPECT_DOUBLE_EQ(p->angle, c.want) << "turn " << c.turnFrame << " angle " << c.angle;
        EXPECT_DOUBLE_EQ(p->drawAngle, c.want) << "turn " << c.turnFrame << " angle " << c.angle;
    }
}

TEST_F(LimbsTest, LimbSegmentWindowsNarrowAndStageFourWide)
{
    struct Case {
        uint16_t stage;
        uint8_t otherSide;
        int16_t joint;
        bool inside;
    };
    const Case cases[] = {
        {1, 0, 129, true},  {1, 0, 128, false}, {1, 0, 383, true},  {1, 0, 384, false}, {1, 0, 40, false},
        {1, 1, 641, true},  {1, 1, 640, false}, {1, 1, 895, true},  {1, 1, 550, false},
        {4, 0, 33, true},   {4, 0, 32, false},  {4, 0, 479, true},  {4, 0, 480, false}, {4, 0, 40, true},
        {4, 1, 545, true},  {4, 1, 544, false}, {4, 1, 991, true},  {4, 1, 992, false}, {4, 1, 550, true},
    };
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->velY = 1.0;   // climbing
    owner->velX = 0.0;   // with the gait on x, the joint angle stays put
    for (const Case& c : cases) {
        gStage = c.stage;
        Part* root = MakePart(10, owner, 0, true, 300, 200);
        root->frame = 0;
        root->jointAngle = c.joint;
        root->workInts[0] = 16;
        StepLimbSegment(root, c.otherSide, 6, owner, 0, 256, 48, 32, 0, 2, GaitAxis::OwnerVelX);
        EXPECT_EQ(root->workInts[2], c.inside ? 1 : 0)
            << "stage " << c.stage << " side " << int(c.otherSide) << " joint " << c.joint;
        EXPECT_EQ(root->workInts[0], c.inside ? 24 : 8);
    }
    // The striding arm's window: 64..384, on stage 4 1..511, both ends outside.
    const Case tipCases[] = {
        {1, 0, 400, false}, {1, 0, 64, false}, {1, 0, 65, true}, {1, 0, 383, true}, {1, 0, 384, false},
        {4, 0, 400, true},  {4, 0, 1, false},  {4, 0, 2, true},  {4, 0, 510, true}, {4, 0, 511, false},
    };
    for (const Case& c : tipCases) {
        gStage = c.stage;
        Part* tip = MakePart(11, owner, 1, true, 300, 200);
        tip->frame = 4;
        tip->jointAngle = c.joint;
        tip->workInts[0] = 0;
        StepLimbTipSegment(tip, owner, 0, GaitAxis::OwnerVelX);
        EXPECT_EQ(tip->workInts[0], c.inside ? 2 : 0) << "tip, stage " << c.stage << " joint " << c.joint;
    }
}

// A leg on the ceiling is the floor leg turned upside down: its root and its foot take the
// mirrored angle of the same step on the floor.
TEST_F(LimbsTest, ACeilingLegMirrorsTheFloorLegsRootAndFoot)
{
    UseCollisionGrid(std::vector<std::vector<int>>(14, std::vector<int>(24, 0)));
    for (const int16_t frame : {0, 1, 4}) {
        double angle[2] = {0.0, 0.0};
        for (uint8_t ceiling = 0; ceiling < 2; ++ceiling) {
            Enemy* owner = MakeEnemy(200, 300, 200);
            owner->velX = 0.0;
            Part* root = MakePart(10, owner, 0, false, 300, 200);
            root->frame = static_cast<int16_t>(frame % 2);
            root->drawAngle = 100;
            root->jointAngle = 100;
            Part* middle = MakePart(11, owner, 1, false, 300, 220);
            middle->frame = 2;
            middle->parentPart = root;
            Part* tip = MakePart(12, owner, 2, false, 300, 240);
            tip->frame = 4;
            tip->parentPart = middle;
            Part* leg = frame == 4 ? tip : root;
            StepWalkerLegSegment(leg, 8, owner, -1, ceiling, 0.0);
            angle[ceiling] = leg->drawAngle;
        }
        EXPECT_DOUBLE_EQ(angle[1], std::fmod(1024.0 - angle[0], 1024.0)) << "frame " << frame;
        if (frame == 4) {
            EXPECT_DOUBLE_EQ(angle[1], 768.0);
        }
    }
}

// A broken-off segment swings about the point where it broke: from its start angle to
// the target it ends length x (cos0 - cos, |sin0 - sin|) away.
TEST_F(LimbsTest, ALooseSegmentSwingsAboutWhereItBroke)
{
    const struct {
        double start;
        int16_t target;
        double x, y;
    } cases[] = {
        {256.0, 0, 260.0, 240.0},
        {768.0, 0, 260.0, 240.0},
        {256.0, 512, 340.0, 240.0},
        {0.0, 256, 340.0, 240.0},
    };
    Enemy* owner = MakeEnemy(200, 300, 200);
    for (const auto& c : cases) {
        Part* p = MakePart(10, owner, 0, false, 300, 200);
        p->drawAngle = c.start;
        int frames = 0;
        for (p->age = 0; frames < 3000; ++p->age, ++frames) {
            TrackLegMotion(p, 40, c.target);
            if (p->drawAngle == c.target && p->age > 1) break;
        }
        ASSERT_DOUBLE_EQ(p->drawAngle, c.target) << "from " << c.start;
        EXPECT_NEAR(p->mapX, c.x, 1e-9) << "from " << c.start;
        EXPECT_NEAR(p->mapY, c.y, 1e-9) << "from " << c.start;
    }
}

// A climbing limb's knee that straightens to 0 stamps: it shakes the view for its step's
// frames with the heavy footfall, or with none and the light footfall, and flags the step.
TEST_F(LimbsTest, MiddleSegmentFootfallShakesAndFlags)
{
    SoundRequests sounds;
    for (const int16_t stepShake : {5, 0}) {
        SCOPED_TRACE(testing::Message() << "step shake " << stepShake);
        gStage = 1;
        gShakeOn = 0;
        gShakeDuration = 99;
        SoundRequests::Clear();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->velY = 0.0;
        Part* root = MakePart(10, owner, 0, true, 300, 200);
        root->frame = 0;
        Part* middle = MakePart(11, owner, 1, true, 300, 200);
        middle->frame = 2;
        middle->parentPart = root;
        middle->workInts[0] = 16;
        middle->workInts[1] = 0;
        StepLimbSegment(middle, 0, 6, owner, 0, 256, 48, 32, 0, stepShake, GaitAxis::OwnerVelY);
        EXPECT_EQ(middle->workInts[0], 8);
        EXPECT_EQ(gShakeOn, 0) << "still bent";
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{});
        StepLimbSegment(middle, 0, 6, owner, 0, 256, 48, 32, 0, stepShake, GaitAxis::OwnerVelY);
        EXPECT_EQ(middle->workInts[0], 0);
        EXPECT_EQ(middle->workInts[1], 1);
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeDuration, stepShake);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{stepShake > 0 ? 31 : 32});
    }
}

// The striding arm's tip reaches out by 2 a frame to 96 while its owner climbs with the
// joint in its window, sticking out that far from where it hangs (left, or right on the
// other side); once the owner stops it draws back by 8 a frame and stamps on reaching 0.
TEST_F(LimbsTest, AStridingArmsTipReachesOutTo96AndStampsBackAtEight)
{
    SoundRequests sounds;
    for (const uint8_t otherSide : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "other side " << int(otherSide));
        gStage = 1;
        gShakeOn = 0;
        SoundRequests::Clear();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->velX = 0.0;   // the joint stays put
        owner->velY = 1.0;
        Part* tip = MakePart(11, owner, 1, true, 300, 200);
        tip->frame = 4;
        tip->jointAngle = 200;
        tip->workInts[0] = 0;
        StepLimbTipSegment(tip, owner, otherSide, GaitAxis::OwnerVelX);
        const double hangs = tip->mapX;
        EXPECT_DOUBLE_EQ(tip->drawAngle, otherSide ? 512.0 : 0.0);
        std::vector<int> reach{tip->workInts[0]};
        const int sign = otherSide ? 1 : -1;
        for (int frame = 0; frame < 50; ++frame) {
            const int before = tip->workInts[0];
            StepLimbTipSegment(tip, owner, otherSide, GaitAxis::OwnerVelX);
            EXPECT_DOUBLE_EQ(tip->mapX, hangs + sign * before) << "frame " << frame;
            reach.push_back(tip->workInts[0]);
        }
        std::vector<int> want;
        for (int f = 1; f <= 51; ++f) want.push_back(std::min(2 * f, 96));
        EXPECT_EQ(reach, want);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{});

        owner->velY = 0.0;
        reach.clear();
        for (int frame = 0; frame < 12; ++frame) {
            EXPECT_EQ(gShakeOn, 0) << "frame " << frame;
            StepLimbTipSegment(tip, owner, otherSide, GaitAxis::OwnerVelX);
            reach.push_back(tip->workInts[0]);
        }
        EXPECT_EQ(reach, (std::vector<int>{88, 80, 72, 64, 56, 48, 40, 32, 24, 16, 8, 0}));
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeDuration, 1);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{31});
    }
}

TEST_F(LimbsTest, WalkingLegLiftHoldsOneFrameThenDecays)
{
    std::vector<std::vector<int>> grid(8, std::vector<int>(12, 0));
    UseCollisionGrid(grid);
    Enemy* owner = MakeEnemy(200, 200, 100);
    owner->velX = 0.0;
    Part* leg = MakePart(10, owner, 0, false, 200, 100);
    leg->jointAngle = 600;   // above 512: lifted while the owner moves
    const int16_t liftStep = 2;
    std::vector<int> lifts;
    // Two frames moving, then standing.
    for (int frame = 0; frame < 6; ++frame) {
        owner->prevMapX = owner->mapX;
        if (frame < 2) owner->mapX += 1.0;
        StepWalkerLegCycle(leg, owner, 8, 0, liftStep);
        EXPECT_EQ(leg->jointAngle, 600);   // velX 0: the joint stays put
        lifts.push_back(leg->workWord);
    }
    // Up by 2 a frame toward 6; held for the first standing frame; then back by 2.
    EXPECT_EQ(lifts, (std::vector<int>{2, 4, 4, 2, 0, 0}));
    EXPECT_DOUBLE_EQ(leg->mapY, 100.0);
}

TEST_F(LimbsTest, JumperLegFrozenWhileTurning)
{
    Enemy* owner = MakeEnemy(200, 200, 100);
    owner->velX = 3.0;
    Part* root = MakePart(10, owner, 0, true, 200, 100);
    root->frame = 0;
    root->jointAngle = 100;
    for (uint16_t turn : {1, 2}) {
        owner->turnFrame = turn;
        const Part before = *root;
        StepJumperLegCycle(root, owner, 8, 300, 400, 64, 0);
        EXPECT_EQ(root->jointAngle, before.jointAngle);
        EXPECT_DOUBLE_EQ(root->drawAngle, before.drawAngle);
        EXPECT_DOUBLE_EQ(root->mapX, before.mapX);
    }
    owner->turnFrame = 0;
    StepJumperLegCycle(root, owner, 8, 300, 400, 64, 0);
    EXPECT_NE(root->jointAngle, 100);
}

// A jumping walker's knee bends by 4 a frame up to 64 while its joint lies inside its
// window and the walker walks on the ground; outside, it straightens by 4 standing or 6
// walking, and the frame it is straight again the foot falls with its heavy sound.
TEST_F(LimbsTest, AJumpersKneeBendsToSixtyFourAndStraightensToAFootfall)
{
    const struct {
        const char* name;
        int16_t frame, inside, outside;
        double velX;
        int straightenBy;
    } cases[] = {
        {"front knee, walking", 1, 577, 576, 3.0, 6},
        {"front knee, other end of its window", 1, 959, 960, 3.0, 6},
        {"back knee, walking", 4, 65, 64, -2.0, 6},
        {"back knee, other end of its window", 4, 447, 448, -2.0, 6},
    };
    SoundRequests sounds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gShakeOn = 0;
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->turnFrame = 0;
        owner->velX = c.velX;
        Part* root = MakePart(10, owner, 0, true, 300, 200);
        root->frame = c.frame == 1 ? 0 : 3;
        Part* knee = MakePart(11, owner, 1, true, 300, 230);
        knee->frame = c.frame;
        knee->parentPart = root;
        knee->workInts[0] = 0;
        root->jointAngle = c.inside;
        std::vector<int> bends;
        for (int f = 0; f < 18; ++f) {
            StepJumperLegCycle(knee, owner, 8, 300, 400, 64, 0);
            bends.push_back(knee->workInts[0]);
        }
        EXPECT_EQ(bends, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 64, 64}));

        root->jointAngle = c.outside;
        SoundRequests::Clear();
        int frames = 0;
        while (knee->workInts[0] > 0 && frames < 40) {
            const int k = knee->workInts[0];
            ASSERT_TRUE(SoundRequests::Requested().empty()) << "no footfall at " << k;
            StepJumperLegCycle(knee, owner, 8, 300, 400, 64, 0);
            EXPECT_EQ(knee->workInts[0], std::max(k - c.straightenBy, 0));
            ++frames;
        }
        EXPECT_EQ(frames, (64 + c.straightenBy - 1) / c.straightenBy);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{31}) << "the heavy footfall";
        EXPECT_EQ(gShakeOn, 1);
    }
    // Standing still inside its window, a bent knee straightens by 4.
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->turnFrame = 0;
    owner->velX = 0.0;
    Part* root = MakePart(10, owner, 0, true, 300, 200);
    root->frame = 0;
    root->jointAngle = 700;
    Part* knee = MakePart(11, owner, 1, true, 300, 230);
    knee->frame = 1;
    knee->parentPart = root;
    knee->workInts[0] = 10;
    std::vector<int> bends;
    for (int f = 0; f < 4; ++f) {
        StepJumperLegCycle(knee, owner, 8, 300, 400, 64, 0);
        bends.push_back(knee->workInts[0]);
    }
    EXPECT_EQ(bends, (std::vector<int>{6, 2, 0, 0}));
}

TEST_F(LimbsTest, FootMovesByAtMostMaxAdjust)
{
    // A floor at y 320 (row 10); the foot hangs at y 100, far above it.
    std::vector<std::vector<int>> grid(14, std::vector<int>(12, 0));
    for (int c = 0; c < 12; ++c) grid[10][c] = grid[11][c] = 1;
    UseCollisionGrid(grid);
    Enemy* owner = MakeEnemy(200, 200, 60);
    owner->velX = 0.0;
    Part* root = MakePart(10, owner, 0, false, 200, 60);
    root->frame = 0;
    Part* middle = MakePart(11, owner, 1, false, 200, 80);
    middle->frame = 2;
    middle->parentPart = root;
    Part* tip = MakePart(12, owner, 2, false, 200, 100);
    tip->frame = 4;
    tip->parentPart = middle;
    tip->workF[3] = 0.0;
    // Each frame starts from the owner's draw offset (0) and moves by 6, not by the 200
    // or so to the floor.
    for (int frame = 0; frame < 3; ++frame) {
        StepWalkerLegSegment(tip, 8, owner, -1, 0, 6.0);
        EXPECT_EQ(tip->drawOffsetY, 6) << "frame " << frame;
    }
    // A surface inside the limit is met exactly: the foot 4 above a floor.
    tip->workF[3] = 0.0;
    owner->lastDrawOffsetY = 0;
    const double gap = 320.0 - tip->mapY;
    const int16_t rootBefore = root->drawOffsetY, middleBefore = middle->drawOffsetY;
    StepWalkerLegSegment(tip, 8, owner, -1, 0, gap + 1.0);
    EXPECT_EQ(tip->drawOffsetY, static_cast<int16_t>(gap));
    // The hip follows by a quarter of the foot's move, the knee by five eighths.
    ASSERT_GT(gap, 100.0);
    EXPECT_EQ(root->drawOffsetY - rootBefore, static_cast<int>(gap) / 4);
    EXPECT_EQ(middle->drawOffsetY - middleBefore, static_cast<int>(gap * 5 * 0.125));
}

// While the knee is bent a floor foot only follows ground that falls away beneath it and a
// ceiling foot only a ceiling that comes down to it; a straight knee follows either way.
TEST_F(LimbsTest, ABentKneeLetsTheFootFollowTheGroundOnlyAwayFromTheBody)
{
    UseCeilingAndFloor();
    struct Case {
        const char* what;
        uint8_t ceiling;
        double y;  // the foot hangs where the knee is
        int32_t knee;
        int16_t moved;
    } cases[] = {
        {"floor below, knee bent", 0, 300, 40, 6},
        {"floor above, knee bent", 0, 330, 40, 0},
        {"floor above, knee straight", 0, 330, 0, -6},
        {"ceiling above, knee bent", 1, 100, -40, -6},
        {"ceiling below, knee bent", 1, 50, -40, 0},
        {"ceiling below, knee straight", 1, 50, 0, 6},
    };
    for (const Case& c : cases) {
        const Leg leg = MakeStandingLeg(c.y, c.knee, 2, 4, 0.0);
        StepWalkerLegSegment(leg.tip, 8, leg.owner, -1, c.ceiling, 6.0);
        ASSERT_EQ(leg.tip->mapY, c.y) << c.what;
        EXPECT_EQ(leg.tip->drawOffsetY, c.moved) << c.what;
    }
}

// The heavy walker's foot (reach 48) rises to ground above it whatever its knee does, but
// takes ground below it only with a straight knee, and none 96 or more away; the knee
// follows by two thirds of the move and the hip by a third.
TEST_F(LimbsTest, AHeavyFootRisesToGroundAboveButTakesGroundBelowOnlyWithAStraightKnee)
{
    UseCeilingAndFloor();
    struct Case {
        const char* what;
        uint8_t ceiling;
        double y;  // the foot hangs where the knee is; it stands at 272 (floor) or 112 (ceiling)
        int32_t knee;
        int16_t foot, middle, hip;
    } cases[] = {
        {"floor above, knee bent", 0, 280, 8, -8, -5, -2},
        {"floor below, knee bent", 0, 260, 8, 0, 0, 0},
        {"floor below, knee straight", 0, 260, 0, 12, 8, 4},
        {"floor just within reach", 0, 177, 0, 95, 63, 31},
        {"floor out of reach", 0, 176, 0, 0, 0, 0},
        {"ceiling below, knee bent", 1, 120, 8, -8, -5, -2},
        {"ceiling above, knee bent", 1, 100, 8, 0, 0, 0},
        {"ceiling above, knee straight", 1, 100, 0, 12, 8, 4},
    };
    for (const Case& c : cases) {
        const Leg leg = MakeStandingLeg(c.y, c.knee, 1, 2, 48.0);
        StepHeavyJointCycle(leg.tip, leg.owner, c.ceiling, 0.0);
        ASSERT_EQ(leg.tip->mapY, c.y) << c.what;
        EXPECT_EQ(leg.tip->drawOffsetY, c.foot) << c.what;
        EXPECT_EQ(leg.middle->drawOffsetY, c.middle) << c.what;
        EXPECT_EQ(leg.root->drawOffsetY, c.hip) << c.what;
    }
}

TEST_F(LimbsTest, OwnerOffsetAndPivot)
{
    Enemy* owner = MakeEnemy(200, 0, 0);
    owner->angleOffset = 0;
    owner->drawOffsetY = 5;
    owner->lastDrawOffsetY = 9;
    Part* p = MakePart(10, owner, 0, true, 100, 100);
    p->turnFrame = 3;   // a = 256: lift along y only
    p->recoil = 4;
    p->angle = 0;
    ApplyOwnerOffsetToPart(p, 1, 2.0);
    EXPECT_NEAR(p->mapX, 100 - 4, 1e-9);
    EXPECT_NEAR(p->mapY, 100 + 9 - 4, 1e-9);   // h - 2 |2 sin 256|
    ApplyPartPivotToMapPos(p);
    EXPECT_NEAR(p->mapX, 92, 1e-9);
    const double viewX = p->viewX;
    EXPECT_DOUBLE_EQ(p->viewX, viewX);
}

// The strider's foot looks for ground 48 pixels ahead of it, but a slope found there is not
// what it will stand on: it then takes the ground under itself, and its slope. Ground ahead
// that is flat is taken as it is, a step higher or not.
TEST_F(LimbsTest, StriderFootTakesTheGroundAheadUnlessThatIsSloped)
{
    gStandardSet = STDSET_1;
    constexpr int16_t STRIDER_LEG = 17;
    Enemy* owner = MakeEnemy(200, 400, 160);
    owner->turnFrame = 0;   // facing -x: the foot looks 48 to its left
    AttachPart(0, STRIDER_LEG, owner, 0.0, 0.0, 256, nullptr, 0);
    AttachPart(1, STRIDER_LEG, owner, 32.0, 0.0, 256, &gParts[owner->partsA[0]], 1);
    AttachPart(2, STRIDER_LEG, owner, 51.0, 0.0, 256, &gParts[owner->partsA[1]], 2);
    Part* foot = &gParts[owner->partsA[2]];
    UseCollisionGrid(std::vector<std::vector<int>>(14, std::vector<int>(24, 0)));
    UpdateEnemy(owner, owner->slotIndex);
    ASSERT_EQ(foot->state, PART_ACTIVE);
    const double footX = foot->mapX, footY = foot->mapY;
    const int under = static_cast<int>(footX) / 32;
    const int ahead = static_cast<int>(footX - 48.0) / 32;
    ASSERT_NE(under, ahead);
    // The floor row whose top lies 40 to 72 below where the foot reaches (70 below it).
    const int row = static_cast<int>(footY + 70.0 + 40.0 + 31.0) / 32;

    const struct {
        const char* name;
        int aheadShape, aheadRow;
        double groundTop;
    } cases[] = {
        {"a slope ahead (32 down to 0 across the tile): the flat floor under it", 2, row, row * 32.0},
        {"a flat step a tile higher ahead: that step", 1, row - 1, (row - 1) * 32.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<int>> grid(14, std::vector<int>(24, 0));
        for (int col = 0; col < 24; ++col) grid[row][col] = 1;
        grid[row][ahead] = 0;
        grid[c.aheadRow][ahead] = c.aheadShape;
        UseCollisionGrid(grid);
        foot->drawAngle = 200.0;
        for (int frame = 0; frame < 20; ++frame) UpdateEnemy(owner, owner->slotIndex);
        ASSERT_DOUBLE_EQ(foot->mapX, footX) << "the owner stands: its foot stays put";
        EXPECT_EQ(foot->drawOffsetY, static_cast<int16_t>(c.groundTop - 70.0 - footY));
        EXPECT_DOUBLE_EQ(foot->drawAngle, 256.0) << "level, as the ground it takes";
    }

    // On ground falling 32 across each tile (slope 896) the foot turns toward 128 by 8 a
    // frame; one drawn outside 128..384 starts over from 256.
    std::vector<std::vector<int>> slopes(14, std::vector<int>(24, 0));
    for (int col = 0; col < 24; ++col) slopes[row][col] = 2;
    UseCollisionGrid(slopes);
    const struct { double before, after; } turns[] = {
        {127.0, 248.0}, {128.0, 128.0}, {384.0, 376.0}, {385.0, 248.0},
    };
    for (const auto& t : turns) {
        foot->drawAngle = t.before;
        UpdateEnemy(owner, owner->slotIndex);
        EXPECT_DOUBLE_EQ(foot->drawAngle, t.after) << "from " << t.before;
    }
}

// In the air the heavy walker's foot bends toward its target by 3.2 a frame and is drawn
// that far from the body's offset: the full bend while rising off the floor, half while
// falling or level; on the ceiling the other way, the full bend while dropping away.
TEST_F(LimbsTest, AHeavyFootBendsInTheAirTowardItsTargetForFloorAndCeiling)
{
    const struct {
        uint8_t ceiling;
        double velY;
        std::vector<int16_t> offsets;   // drawing offset after each frame, bend 12, body at 0
    } cases[] = {
        {0, -1.0, {3, 6, 9, 12, 12}},
        {0, 0.0, {3, 6, 6, 6, 6}},
        {0, 1.0, {3, 6, 6, 6, 6}},
        {1, 1.0, {-3, -6, -9, -12, -12}},
        {1, 0.0, {-3, -6, -6, -6, -6}},
        {1, -1.0, {-3, -6, -6, -6, -6}},
    };
    for (const auto& c : cases) {
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->airborne = 1;
        owner->wasAirborne = 1;
        owner->velY = c.velY;
        Part* foot = MakePart(12, owner, 2, false, 300, 240);
        foot->frame = 2;
        std::vector<int16_t> offsets;
        for (size_t frame = 0; frame < c.offsets.size(); ++frame) {
            StepHeavyJointCycle(foot, owner, c.ceiling, 12.0);
            offsets.push_back(foot->drawOffsetY);
        }
        EXPECT_EQ(offsets, c.offsets) << (c.ceiling ? "ceiling" : "floor") << ", velY " << c.velY;
    }
}

// On the ground a ceiling walker's hip takes the mirrored angle of the floor walker's.
TEST_F(LimbsTest, AHeavyHipOnTheCeilingMirrorsTheFloorHip)
{
    double angle[2] = {0.0, 0.0};
    for (uint8_t ceiling = 0; ceiling < 2; ++ceiling) {
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->velX = 1.0;
        Part* hip = MakePart(10, owner, 0, false, 300, 200);
        hip->frame = 0;
        hip->drawAngle = 300;
        hip->jointAngle = 300;
        StepHeavyJointCycle(hip, owner, ceiling, 0.0);
        angle[ceiling] = hip->drawAngle;
    }
    EXPECT_NE(angle[0], 512.0);
    EXPECT_DOUBLE_EQ(angle[1], std::fmod(1024.0 - angle[0], 1024.0));
}

// In the air every segment of a walking leg swings toward its pose, rising or falling, at
// its segment's speed; on the ceiling the poses are turned upside down.
TEST_F(LimbsTest, AnAirborneLegSwingsEachSegmentToItsPoseAtItsSpeed)
{
    const struct {
        int16_t frame;
        double rising, falling, speed;
    } poses[] = {
        {0, 384, 448, 12.8}, {1, 128, 64, 12.8}, {2, 320, 384, 19.2},
        {3, 192, 128, 19.2}, {4, 256, 256, 6.4}, {5, 256, 256, 6.4},
    };
    for (const auto& p : poses) {
        for (const double velY : {-1.0, 1.0}) {
            for (uint8_t ceiling = 0; ceiling < 2; ++ceiling) {
                SCOPED_TRACE(testing::Message() << "frame " << p.frame << " velY " << velY << " ceiling " << int(ceiling));
                Enemy* owner = MakeEnemy(200, 300, 200);
                owner->airborne = 1;
                owner->wasAirborne = 1;
                owner->velY = velY;
                Part* leg = MakePart(10, owner, 0, false, 300, 200);
                leg->frame = p.frame;
                double want = velY < 0 ? p.rising : p.falling;
                if (ceiling == 1) want = std::fmod(1024.0 - want, 1024.0);
                // Start a quarter turn short of the pose, on the side of smaller angles.
                leg->drawAngle = std::fmod(want - 200.0 + 1024.0, 1024.0);
                StepWalkerLegSegment(leg, 8, owner, -1, ceiling, 0.0);
                EXPECT_NEAR(leg->drawAngle, std::fmod(want - 200.0 + p.speed + 1024.0, 1024.0), 1e-9);
                for (int frame = 0; frame < 40; ++frame) StepWalkerLegSegment(leg, 8, owner, -1, ceiling, 0.0);
                EXPECT_NEAR(leg->drawAngle, want, 1e-9);
            }
        }
    }
}

// While the owner walks with the joint in its window the knee bends by 4 a frame up to a
// quarter turn: forward on the floor, backward on the ceiling.
TEST_F(LimbsTest, AWalkingKneeBendsForwardOnTheFloorAndBackwardOnTheCeiling)
{
    for (uint8_t ceiling = 0; ceiling < 2; ++ceiling) {
        SCOPED_TRACE(ceiling ? "ceiling" : "floor");
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->velX = 1.0;
        Part* hip = MakePart(10, owner, 0, false, 300, 200);
        hip->frame = 0;
        hip->drawAngle = 300;
        hip->jointAngle = 200;
        Part* knee = MakePart(11, owner, 1, false, 300, 220);
        knee->frame = 2;
        knee->parentPart = hip;
        const int sign = ceiling ? -1 : 1;
        for (int frame = 1; frame <= 40; ++frame) {
            StepWalkerLegSegment(knee, 8, owner, -1, ceiling, 0.0);
            const int bend = sign * std::min(4 * (frame - 1), 128);
            EXPECT_DOUBLE_EQ(knee->drawAngle, 1024 - 300 + bend) << "frame " << frame;
        }
    }
}

// On the frame its owner leaves the ground a leg's joint takes its side angle, 768 for the
// near side and 256 for the far side, whatever angle it walked at; the heavy walker's hip
// is then drawn from it, halfway between its two bounds.
TEST_F(LimbsTest, ALegTakesItsSideAngleOnTheFrameItsOwnerLeavesTheGround)
{
    const struct {
        const char* what;
        std::function<void(Part*, Enemy*)> step;
    } cycles[] = {
        {"heavy joint", [](Part* p, Enemy* o) { StepHeavyJointCycle(p, o, 0, 0.0); }},
        {"leg segment", [](Part* p, Enemy* o) { StepWalkerLegSegment(p, 8, o, -1, 0, 0.0); }},
        {"walking leg", [](Part* p, Enemy* o) { StepWalkerLegCycle(p, o, 8, 0, 0); }},
    };
    for (const auto& c : cycles) {
        for (const bool far : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (far ? ", far side" : ", near side"));
            Enemy* owner = MakeEnemy(200, 300, 200);
            owner->velX = 0.0;
            owner->airborne = 1;
            owner->wasAirborne = 0;
            Part* hip = MakePart(10, owner, 0, false, 300, 200);
            hip->frame = 0;
            hip->brightness = far ? 192 : 255;
            hip->jointAngle = 100;
            c.step(hip, owner);
            EXPECT_EQ(hip->jointAngle, far ? 256 : 768);
            owner->wasAirborne = 1;
            c.step(hip, owner);
            EXPECT_EQ(hip->jointAngle, far ? 256 : 768);
            if (std::string(c.what) == "heavy joint") {
                EXPECT_DOUBLE_EQ(hip->drawAngle, 256.0);
            }
        }
    }
}

// A walking leg on the ground: a kick-back cell of 13 or more comes back by 8, a cell above
// 8 steps down one on odd ages; a leg lifts only once its owner moved more than half a
// pixel. In the air it takes no walking turn; its cell climbs every fourth frame to 4 while
// the owner falls or floats level, to 2 while it rises.
TEST_F(LimbsTest, AWalkingLegsCellsAndLiftFollowTheOwnersGroundAndMotion)
{
    std::vector<std::vector<int>> grid(8, std::vector<int>(12, 0));
    UseCollisionGrid(grid);
    const struct {
        const char* what;
        int16_t frame;
        uint32_t age;   // before the step, which adds none itself
        int16_t after;
    } kicks[] = {
        {"13 comes back by 8 to the cell of its joint", 13, 2, 6},
        {"12 waits on an even age", 12, 2, 12},
        {"12 steps down on an odd age", 12, 3, 11},
        {"9 steps down on an odd age", 9, 3, 8},
    };
    for (const auto& k : kicks) {
        Enemy* owner = MakeEnemy(200, 200, 100);
        owner->velX = 0.0;
        Part* leg = MakePart(10, owner, 0, false, 200, 100);
        leg->jointAngle = 256;   // straight down: cell 6
        leg->frame = k.frame;
        leg->age = k.age;
        StepWalkerLegCycle(leg, owner, 8, 0, 0);
        EXPECT_EQ(leg->frame, k.after) << k.what;
    }

    for (const double moved : {0.5, 0.51}) {
        Enemy* owner = MakeEnemy(200, 200, 100);
        owner->velX = 0.0;
        owner->prevMapX = owner->mapX - moved;
        Part* leg = MakePart(10, owner, 0, false, 200, 100);
        leg->jointAngle = 600;
        StepWalkerLegCycle(leg, owner, 8, 0, 0);
        EXPECT_EQ(leg->lifted, moved > 0.5 ? 1 : 0) << "moved " << moved;
    }

    for (const double velY : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "velY " << velY);
        Enemy* owner = MakeEnemy(200, 200, 100);
        owner->airborne = 1;
        owner->wasAirborne = 1;
        owner->velX = 3.0;
        owner->velY = velY;
        Part* leg = MakePart(10, owner, 0, false, 200, 100);
        leg->jointAngle = 700;
        leg->frame = 0;
        std::vector<int> cells;
        for (uint32_t age = 0; age < 24; ++age) {
            leg->age = age;
            StepWalkerLegCycle(leg, owner, 8, 0, 0);
            cells.push_back(leg->frame);
        }
        EXPECT_EQ(leg->jointAngle, 700) << "no walking turn in the air";
        const int top = velY < 0 ? 2 : 4;
        std::vector<int> want;
        for (int age = 0; age < 24; ++age) want.push_back(std::min(age / 4 + 1, top));
        EXPECT_EQ(cells, want);
    }
}

// In the air a jumping leg's root swings its joint 8 a frame toward its side angle.
TEST_F(LimbsTest, AnAirborneJumpingRootSwingsEightAFrameToItsSide)
{
    for (const bool far : {false, true}) {
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->turnFrame = 0;
        owner->airborne = 1;
        owner->velX = 3.0;
        Part* root = MakePart(10, owner, 0, false, 300, 200);
        root->frame = 0;
        root->brightness = far ? 192 : 255;
        root->jointAngle = far ? 300 : 740;
        std::vector<int> joints;
        for (int frame = 0; frame < 6; ++frame) {
            StepJumperLegCycle(root, owner, 8, 10, 205, 269, 0);
            joints.push_back(root->jointAngle);
        }
        EXPECT_EQ(joints, far ? (std::vector<int>{292, 284, 276, 268, 260, 256})
                              : (std::vector<int>{748, 756, 764, 768, 768, 768}));
    }
}

// A broken-off segment turns slowly at first: 1 every 4th frame, then every 3rd, 2nd and
// every frame, 5 frames at each pace, then by 1, 2, 3 a frame, 5 frames each.
TEST_F(LimbsTest, ALooseSegmentsSwingQuickensEveryFifthFrame)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, false, 300, 200);
    p->drawAngle = 0.0;
    std::vector<int> turns;
    for (p->age = 0; p->age < 36; ++p->age) {
        const double before = p->drawAngle;
        TrackLegMotion(p, 40, 512);
        turns.push_back(static_cast<int>(p->drawAngle - before));
    }
    const std::vector<int> want = {
        1, 0, 0, 0, 1, 0,              // ages 0-5: every 4th (the start is taken again at age 1)
        1, 0, 0, 1,                    // 6-9: every 3rd
        0, 0, 1, 0, 1,                 // 10-14: every 2nd
        0, 1, 1, 1, 1, 1,              // 15-20: every frame
        1, 1, 1, 1, 1,                 // 21-25: 1 a frame
        2, 2, 2, 2, 2,                 // 26-30: 2 a frame
        3, 3, 3, 3, 3,                 // 31-35: 3 a frame
    };
    EXPECT_EQ(turns, want);
}

// The heavy walker's foot pushes its ground away by 2 a frame up to 16 while the walker
// walks with its joint in 64..384, rising that far (sinking, on the ceiling) a frame later;
// once out of the window it draws back by 8 a frame and stamps on reaching 0.
TEST_F(LimbsTest, AHeavyFootPushesUpTo16AndStampsBackByEight)
{
    std::vector<std::vector<int>> grid(14, std::vector<int>(24, 0));
    UseCollisionGrid(grid);
    SoundRequests sounds;
    for (const uint8_t ceiling : {0, 1}) {
        SCOPED_TRACE(ceiling ? "ceiling" : "floor");
        gShakeOn = 0;
        SoundRequests::Clear();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->velX = 0.5;
        Part* knee = MakePart(11, owner, 1, false, 300, 200);
        knee->frame = 1;
        knee->jointAngle = 200;
        Part* foot = MakePart(12, owner, 2, false, 300, 200);
        foot->frame = 2;
        foot->parentPart = knee;
        foot->workF[3] = 0.0;
        std::vector<int> pushes;
        const int sign = ceiling ? 1 : -1;
        double hangs = 0.0;   // where the knee hangs the foot, taken on the first frame
        for (int frame = 0; frame < 10; ++frame) {
            const int before = foot->workInts[0];
            StepHeavyJointCycle(foot, owner, ceiling, 0.0);
            if (frame == 0) hangs = foot->mapY;
            EXPECT_DOUBLE_EQ(foot->mapY, hangs + sign * before) << "frame " << frame;
            pushes.push_back(foot->workInts[0]);
        }
        EXPECT_EQ(pushes, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 16, 16}));
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{});
        pushes.clear();
        for (int frame = 0; frame < 2; ++frame) {
            knee->jointAngle = 400;
            EXPECT_EQ(gShakeOn, 0);
            StepHeavyJointCycle(foot, owner, ceiling, 0.0);
            pushes.push_back(foot->workInts[0]);
        }
        EXPECT_EQ(pushes, (std::vector<int>{8, 0}));
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeDuration, 0);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{32});
    }
}
