/*
 * Checks heart pickups and stage banners by driving the playfield's update functions on the
 * fixture's global game state. A heart is placed with SpawnHeart, and each UpdateHeart(i) call
 * then decides for slot i whether the ship collects it or whether it has drifted too far off the
 * view and is freed. A collection adjusts the shield, requests the item sound, counts the heart
 * and can unlock GETHEARTS. Banners are added with AddBanner, and the local Frames helper stands
 * in for the game loop by ticking each live banner's timer before calling UpdateBanners. Tests
 * that loop over cases call SetUp() again themselves, because gtest runs it only once per test.
 */
#include <gtest/gtest.h>

#include "playfield/hearts_and_banners.h"
#include "playfield/view_coordinates.h"
#include "tests/kept_game_state.h"
#include "tests/objects_fixture.h"
#include "tests/play_fixture.h"
#include "tests/sound_requests.h"

namespace {

using namespace play_fixture;

// Resets the run before each case; the loops below call SetUp() directly because state such as the
// heart pool, shield and collected count would otherwise carry over from one case to the next.
class HeartsTest : public GameStateTest {
protected:
    void SetUp() override
    {
        StartFixtureRun(PLAYMODE_NORMAL);
        // Gives the stage a fixed heart count, because the pickup path compares the collected
        // count against it when deciding the GETHEARTS unlock.
        gHeartsInStage = 5;
    }
};

TEST_F(HeartsTest, SmallHeartOnTheShipRefillsTheShieldUpToFull)
{
    // One pickup: the heart kind, the shield before and the shield expected after, and the value
    // the pickup-notice timer should hold.
    struct Case {
        int16_t kind;
        uint16_t shield, shieldAfter;
        int16_t notice;
    };
    // Traced: kind 0 at 3150 tops out at 3200 and sets the notice to 16; kind 1 at 100 rises to
    // 300; kind 0 on a full shield of 3200 changes nothing and leaves the notice at 0; kind 2 adds
    // no shield at all.
    const Case cases[] = {{0, 3150, 3200, 16}, {1, 100, 300, 16}, {0, 3200, 3200, 0}, {2, 100, 100, 0}};
    SoundRequests sounds;
    for (const Case& c : cases) {
        // Fresh pool and counters for each case, so the heart always lands in slot 0 and the
        // collected count starts from zero.
        SetUp();
        // Empties the recorded sound requests so only this pickup's request is compared.
        SoundRequests::Clear();
        gShieldPoints = c.shield;
        SpawnHeart(c.kind, gPlayerMapX, gPlayerMapY);
        // The heart is spawned exactly on the ship, so the first update collects it.
        UpdateHeart(0);
        EXPECT_EQ(gHearts[0].state, HEART_FREE) << "collected in its first update";
        // Every case asks for sound 4 and nothing else, including those where the shield does not
        // change.
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{4}) << "the item sound";
        EXPECT_EQ(gHeartsCollected, 1);
        EXPECT_EQ(gShieldPoints, c.shieldAfter) << "kind " << c.kind << " shield " << c.shield;
        // The notice is set only when the shield actually rose, so a full shield or a kind-2 heart
        // leaves it at 0.
        EXPECT_EQ(gHeartGetTimer, c.notice) << "kind " << c.kind << " shield " << c.shield;
    }
}

// Touching means strictly closer than the ship's radius plus 14.
TEST_F(HeartsTest, PickupDistanceIsStrict)
{
    // At exactly 22 pixels the heart is on the reach and not inside it, so it stays.
    SpawnHeart(2, gPlayerMapX + 22.0, gPlayerMapY);
    UpdateHeart(0);
    EXPECT_EQ(gHearts[0].state, HEART_ACTIVE);
    // Moves the same live heart 0.01 pixels closer instead of respawning it, so only the distance
    // changes.
    gHearts[0].mapX = gPlayerMapX + 21.99;
    UpdateHeart(0);
    EXPECT_EQ(gHearts[0].state, HEART_FREE);
}

// The reach is a circle: a heart just outside it on either axis and either side stays,
// just inside it is collected.
TEST_F(HeartsTest, PickupReachIsTheSameOnEverySide)
{
    // Offsets from the ship and whether each is collected; the diagonal pair shows the reach is a
    // circle and not a box: 15.6 on both axes is about 22.06 away and stays, while 15.5 on both
    // axes is about 21.92 away and is taken.
    const struct {
        double dx, dy;
        bool collected;
    } cases[] = {
        {22.0, 0.0, false}, {-22.0, 0.0, false}, {0.0, 22.0, false}, {0.0, -22.0, false},
        {0.0, 21.99, true}, {0.0, -21.99, true}, {-21.99, 0.0, true},
        {15.6, 15.6, false}, {-15.5, 15.5, true},
    };
    for (const auto& c : cases) {
        // Resets between cases so each heart is spawned into slot 0.
        SetUp();
        SpawnHeart(2, gPlayerMapX + c.dx, gPlayerMapY + c.dy);
        UpdateHeart(0);
        EXPECT_EQ(gHearts[0].state, c.collected ? HEART_FREE : HEART_ACTIVE) << c.dx << ", " << c.dy;
    }
}

// A heart lying right on the ship is neither taken nor counted while the death timer runs.
TEST_F(HeartsTest, NothingIsCollectedWhileTheShipIsDead)
{
    // Any nonzero death timer counts as dead for the pickup test.
    gDeathTimer = 4;
    SpawnHeart(0, gPlayerMapX, gPlayerMapY);
    UpdateHeart(0);
    EXPECT_EQ(gHearts[0].state, HEART_ACTIVE);
    EXPECT_EQ(gHeartsCollected, 0);
}

// The first half fills the pool; the second half checks the off-view limit.
TEST_F(HeartsTest, PoolOfThirtyTwoAndHeartsOffViewAreFreed)
{
    // The hearts sit 200 pixels away so none is collected, and each carries its index in its y
    // offset so it can be identified afterwards.
    for (int i = 0; i < 33; ++i) SpawnHeart(2, gPlayerMapX + 200.0, gPlayerMapY + i);
    // The 32nd spawn lands in the last slot.
    EXPECT_EQ(gHearts[31].mapY, gPlayerMapY + 31);
    // A spawn into a full pool is dropped, not written over an existing heart.
    for (const Heart& h : gHearts) EXPECT_NE(h.mapY, gPlayerMapY + 32) << "the 33rd heart was not created";

    // Clears the full pool so the next heart goes into slot 0.
    SetUp();
    // Puts the heart exactly on the kept limit to the ship's left.
    SpawnHeart(2, gPlayerMapX - 224.0 - 48.0, gPlayerMapY);
    UpdateHeart(0);
    EXPECT_EQ(gHearts[0].state, HEART_ACTIVE) << "48 pixels outside is still kept";
    // Half a pixel further out crosses the limit, so the next update frees it.
    gHearts[0].mapX -= 0.5;
    UpdateHeart(0);
    EXPECT_EQ(gHearts[0].state, HEART_FREE);
}

// A heart is kept up to three half-sizes (48 pixels) beyond every edge of the view, and
// freed half a pixel further out.
TEST_F(HeartsTest, AHeartIsFreedJustBeyondEveryEdgeOfTheView)
{
    // Each edge's view position at the limit: the view reaches 384 pixels sideways and 192 up and
    // down from its centre, plus the 48-pixel margin; the out step then pushes the heart half a
    // pixel past it, e.g. left goes from view x -432 to -432.5.
    const struct {
        const char* edge;
        double viewX, viewY, outX, outY;
    } cases[] = {
        {"left", -384.0 - 48.0, 0.0, -0.5, 0.0},
        {"right", 384.0 + 48.0, 0.0, 0.5, 0.0},
        {"top", 0.0, -192.0 - 48.0, 0.0, -0.5},
        {"bottom", 0.0, 192.0 + 48.0, 0.0, 0.5},
    };
    for (const auto& c : cases) {
        SetUp();
        // The ship then sits at least 132 pixels from every test heart, e.g. 132 from the
        // left-edge heart at view x -432, so no pickup can free a heart first.
        gPlayerMapX = ViewToMapX(0.0) - 300.0;   // well away from the hearts
        SpawnHeart(2, ViewToMapX(c.viewX), ViewToMapY(c.viewY));
        UpdateHeart(0);
        EXPECT_EQ(gHearts[0].state, HEART_ACTIVE) << c.edge << ": 48 pixels outside is kept";
        // Nudges the already-live heart outward along only the axis of the edge under test.
        gHearts[0].mapX += c.outX;
        gHearts[0].mapY += c.outY;
        UpdateHeart(0);
        EXPECT_EQ(gHearts[0].state, HEART_FREE) << c.edge;
    }
}

// One GETHEARTS case: a name that becomes the test's name, the stage's heart count, the count
// before the pickup, the play mode, and whether the pickup should unlock it.
struct GetHeartsCase {
    const char* name;
    uint16_t inStage, collectedBefore, playMode;
    bool unlocked;
};

// Lets gtest print a failing case by its name and not as raw bytes.
void PrintTo(const GetHeartsCase& c, std::ostream* os) { *os << c.name; }

// On the quiet play field: the store is fresh for each case.
class HeartsGetHeartsTest : public ObjectsTest, public testing::WithParamInterface<GetHeartsCase> {
protected:
    // Empties the heart pool and places the ship where SpawnHeart at the ship's position will be
    // collected on the first update.
    void SetUp() override
    {
        ObjectsTest::SetUp();
        for (Heart& h : gHearts) h = Heart{};
        gPlayerMapX = 300.0;
        gPlayerMapY = 200.0;
    }
    // Puts back the counters captured when the fixture was built, and moves the ship far off so
    // that no later test collects a heart by accident.
    void TearDown() override
    {
        for (Heart& h : gHearts) h = Heart{};
        gHeartsCollected = collectedBefore_;
        gHeartsInStage = inStageBefore_;
        gPlayerMapX = gPlayerMapY = -5000.0;
        ObjectsTest::TearDown();
    }

    // Member initialisers run when the fixture is constructed, before SetUp, so these hold the
    // values from before the test changed them.
    const uint16_t collectedBefore_ = gHeartsCollected;
    const uint16_t inStageBefore_ = gHeartsInStage;
};

// GETHEARTS comes with the heart that makes half the stage's hearts, rounded down, and not
// a heart before; watching a replay or the demo earns it as playing does.
TEST_P(HeartsGetHeartsTest, HalfTheStagesHeartsUnlockIt)
{
    // Each case sets the counts before the single pickup, so the unlock is decided by the
    // collected count after this heart.
    const GetHeartsCase& c = GetParam();
    gPlayMode = c.playMode;
    gHeartsInStage = c.inStage;
    gHeartsCollected = c.collectedBefore;
    SpawnHeart(2, gPlayerMapX, gPlayerMapY);
    UpdateHeart(0);
    EXPECT_EQ(gHeartsCollected, c.collectedBefore + 1);
    // The unlock is checked in every play mode the cases use, replay and demo included.
    EXPECT_EQ(Unlocked(GETHEARTS), c.unlocked);
}

// Traced: with 6 hearts, half is 3, so the pickup that raises the count from 2 to 3 unlocks and 1
// to 2 does not; with 5, half rounds down to 2, so 1 to 2 unlocks. The last argument turns each
// case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Counts, HeartsGetHeartsTest,
    testing::Values(GetHeartsCase{"SecondOfSixIsShort", 6, 1, PLAYMODE_NORMAL, false},
                    GetHeartsCase{"ThirdOfSix", 6, 2, PLAYMODE_NORMAL, true},
                    GetHeartsCase{"FirstOfFiveIsShort", 5, 0, PLAYMODE_NORMAL, false},
                    GetHeartsCase{"SecondOfFiveRoundsDown", 5, 1, PLAYMODE_NORMAL, true},
                    GetHeartsCase{"ALoneHeart", 1, 0, PLAYMODE_NORMAL, true},
                    GetHeartsCase{"ThirdOfSixResumed", 6, 2, PLAYMODE_RESUMED, true},
                    GetHeartsCase{"ThirdOfSixInAReplay", 6, 2, PLAYMODE_REPLAY, true},
                    GetHeartsCase{"ThirdOfSixInTheDemo", 6, 2, PLAYMODE_DEMO, true},
                    GetHeartsCase{"SecondOfSixInAReplayIsShort", 6, 1, PLAYMODE_REPLAY, false}),
    [](const testing::TestParamInfo<GetHeartsCase>& info) { return std::string(info.param.name); });

// TearDown sets gStage back to 0 so the stage a test chose does not leak into later tests.
class BannersTest : public GameStateTest {
protected:
    void SetUp() override { StartFixtureRun(PLAYMODE_NORMAL); }
    void TearDown() override { gStage = 0; }
    // Stands in for the game loop: each frame, every live banner's timer advances, wrapping at
    // BANNER_TIMER_WRAP, and then its update runs. A banner added at a higher index during the
    // pass is updated in that same pass, which is why the upgrade line shows at once.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            for (int e = 0; e < BANNER_COUNT; ++e) {
                // Banners in state 0 are free slots and are skipped.
                if (gBanners[e].state < 1) continue;
                gBanners[e].timer = (gBanners[e].timer + 1) % BANNER_TIMER_WRAP;
                UpdateBanners(e);
            }
        }
    }
};

// A banner shows from its first update; the upgrade line follows 80 frames after the
// clear banner, 40 pixels lower, on stages 1 to 6 only; both leave at clear timer 238.
TEST_F(BannersTest, UpgradeLineFollowsOnStagesOneToSix)
{
    // The clear banner's kind and the kind of upgrade line expected to follow it.
    struct Case {
        int16_t kind;
        int16_t line;
    } cases[] = {{BANNER_VICTORY, BANNER_POINTS_3}, {BANNER_TIME_OVER, BANNER_POINTS_0}};
    for (const Case& c : cases) {
        // Stages 1 and 6 are the ends of the range that get a line, and 7 is the first stage
        // outside it.
        for (uint16_t stage : {1, 6, 7}) {
            SetUp();
            gStage = stage;
            // At y 160 the line is expected at 200, 40 pixels lower, and at the same x.
            AddBanner(c.kind, 265, 160);
            // Added but not yet shown; its first update moves it to state 2.
            EXPECT_EQ(gBanners[0].state, 1);
            Frames(1);
            EXPECT_EQ(gBanners[0].state, 2) << "shown from its first update";
            // With the earlier frame this makes 79 frames and still no line; the 80th frame adds
            // it.
            Frames(78);
            EXPECT_EQ(gBanners[1].state, 0);
            Frames(1);
            if (stage <= 6) {
                EXPECT_EQ(gBanners[1].kind, c.line) << "stage " << stage;
                EXPECT_EQ(gBanners[1].x, 265);
                EXPECT_EQ(gBanners[1].y, 200);
                EXPECT_EQ(gBanners[1].state, 2) << "the line shows in the pass that adds it";
            } else {
                EXPECT_EQ(gBanners[1].state, 0) << "stage " << stage;
            }
            // One frame short of the clear timer's exit point keeps the clear banner up.
            gStageClearTimer = 237;
            Frames(1);
            EXPECT_EQ(gBanners[0].state, 2);
            // At 238 the clear banner and its line are both removed in one frame.
            gStageClearTimer = 238;
            Frames(1);
            EXPECT_EQ(gBanners[0].state, 0);
            EXPECT_EQ(gBanners[1].state, 0);
        }
    }
    // The guard is checked once, after all cases, in a slot the last case left free.
    AddBanner(-1, 0, 0);
    EXPECT_EQ(gBanners[0].state, 0) << "a negative kind adds nothing";
}

}  // namespace
