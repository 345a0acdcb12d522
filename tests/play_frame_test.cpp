#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/play_frame.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"
#include "tests/sound_requests.h"

namespace {

using namespace play_fixture;

// Every service of the play frame replaced by one that writes its name (and what the
// frame's inline steps had done by then) into a list.
std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& call) { gCalls->push_back(call); }

class PlayFrameTest : public GameStateTest {
protected:
    void SetUp() override
    {
        StartFixtureRun(PLAYMODE_NORMAL);
        gCalls = &calls_;
    }
    void TearDown() override
    {
        gPlayFrameServices = kPlayFrameServices;
        gCalls = nullptr;
    }

    void WatchEveryService()
    {
        PlayFrameServices& s = gPlayFrameServices;
        s.updateScroll = [] { Note("scroll"); };
        s.startStageAtCheckpoint = [] { Note("respawn"); };
        s.drawBackgroundLayer = [](int16_t layer) { Note("background " + std::to_string(layer)); };
        s.drawMapTileLayer = [](uint8_t grid, uint16_t pass) {
            Note(std::string(grid == 1 ? "terrain" : "rear tiles") + (pass == 0 ? " from split" : " below split"));
        };
        s.updateEnemy = [](Enemy*, uint16_t slot) { Note("enemy " + std::to_string(slot)); };
        s.updateEnemyRange = [](int16_t first, int16_t end, double, double) {
            Note("band " + std::to_string(first) + ".." + std::to_string(end));
        };
        s.updateHeart = [](int32_t slot) {
            Note("heart " + std::to_string(slot) + " notice " + std::to_string(gHeartGetTimer));
        };
        s.drawHearts = [](int16_t slot) { Note("draw heart " + std::to_string(slot)); };
        s.drawPlayerShip = [] { Note("ship picture"); };
        s.updatePlayer = [] {
            Note("ship shield " + std::to_string(gShieldPoints) + " decoy " + std::to_string(gDecoyOut));
        };
        s.updateFlyers = [] { Note("flyers"); };
        s.updatePlayerShots = [] { Note("shots"); };
        s.updateEffectLayer = [](uint16_t layer) { Note("effects " + std::to_string(layer)); };
        s.updateBulletRange = [](int16_t first, int16_t end) {
            Note("bullets " + std::to_string(first) + ".." + std::to_string(end));
        };
        s.drawDecoyAndCursor = [] { Note("decoy"); };
        s.updateBanners = [](int32_t entry) {
            Note("banner " + std::to_string(entry) + " timer " + std::to_string(gBanners[entry].timer));
        };
        s.drawBanners = [](int16_t entry) { Note("draw banner " + std::to_string(entry)); };
    }

    std::vector<std::string> calls_;
};

// The steps run in the order that is also the drawing depth; the inline steps (the
// heart notice, the refill, the decoy, the banner timers) sit between the right calls.
TEST_F(PlayFrameTest, StepsRunInDepthOrder)
{
    for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = static_cast<int16_t>(ENEMY_BAND_START[band] + 1);
    gHearts[3].state = HEART_ACTIVE;
    gHeartGetTimer = 5;
    AddBanner(BANNER_VICTORY, 0, 0);
    gStageFrame = 40;
    gShieldPoints = 100;
    gDecoyOut = 7;
    struct Variant {
        uint8_t drillRide;
        uint8_t frontTilesFirst;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> head = {
        "scroll", "background 0", "enemy 0", "background 1", "rear tiles below split", "terrain from split",
        "enemy 79", "heart 3 notice 4", "draw heart 3"};
    const std::vector<Variant> variants = {
        {0, 0, {"band 169..170", "ship shield 105 decoy 6", "band 269..270", "flyers", "shots", "band 369..370",
                "effects 0", "ship picture", "bullets 0..128", "bullets 128..384", "band 469..470",
                "rear tiles from split", "terrain below split", "decoy", "effects 1", "banner 0 timer 1",
                "draw banner 0"}},
        {1, 1, {"ship picture", "band 169..170", "ship shield 105 decoy 6", "band 269..270", "flyers", "shots",
                "band 369..370", "effects 0", "bullets 0..128", "bullets 128..384", "rear tiles from split",
                "terrain below split", "band 469..470", "decoy", "effects 1", "banner 0 timer 1",
                "draw banner 0"}},
    };
    WatchEveryService();
    for (const Variant& v : variants) {
        calls_.clear();
        gShieldPoints = 100;
        gDecoyOut = 7;
        gHeartGetTimer = 5;
        gBanners[0].timer = 0;
        gDrillRide = v.drillRide;
        gFrontTilesBeforeBand5 = v.frontTilesFirst;
        RunPlayFrame();
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), v.expected.begin(), v.expected.end());
        EXPECT_EQ(calls_, expected) << "drill ride " << int(v.drillRide) << ", front tiles first "
                                    << int(v.frontTilesFirst);
    }
}

// The frame of death counts as 1; 64 frames later the ship is back at the checkpoint, or
// the run is over when no ship is left.
TEST_F(PlayFrameTest, ShipReturnsSixtyFourFramesAfterDeathOrTheGameIsOver)
{
    for (uint16_t lives : {uint16_t{2}, uint16_t{0}}) {
        StartFixtureRun(PLAYMODE_NORMAL);
        gStageFrame = 100;
        gLives = lives;
        gEndReason = END_NONE;
        gStageEnd = 0;
        KillPlayer();
        const uint16_t livesAfter = gLives;
        gPlayerX = 100.0;    // somewhere else than the checkpoint's place
        int frames = 0;
        while (gDeathTimer != 0 && gStageEnd == 0 && frames < 200) {
            ++gStageFrame;
            RunPlayFrame();
            ++frames;
        }
        EXPECT_EQ(frames, 64) << "lives " << lives;
        if (livesAfter > 0) {
            EXPECT_EQ(gStageEnd, 0);
            EXPECT_EQ(gDeathTimer, 0);
            EXPECT_EQ(gPlayerX, -160.0);
            EXPECT_EQ(gStageFrame, 0) << "the respawn restarts the stage frame count";
        } else {
            EXPECT_EQ(gStageEnd, 1);
            EXPECT_EQ(gEndReason, END_GAME_OVER);
        }
    }
}

// Shield and warp gauge refill only while the ship lives and from stage frame 30; the
// shield sound comes once, on reaching full from below; an aim in progress ends while
// the ship is dead.
TEST_F(PlayFrameTest, RefillWaitsForFrameThirtyAndStopsWhileDead)
{
    gSkillPowers[SKILL_SHIELD] = 5;
    gSkillPowers[SKILL_WARP] = 18;
    gShieldPoints = 3190;
    gWarpGauge = 1000;
    gPlayerRecoil = 3.0;
    gStageFrame = 29;
    RunPlayFrame();
    EXPECT_EQ(gShieldPoints, 3190);
    EXPECT_EQ(gWarpGauge, 1000);
    EXPECT_EQ(gPlayerRecoil, 3.0) << "the arm eases back with the refill";

    SoundRequests sounds;
    gStageFrame = 30;
    RunPlayFrame();
    EXPECT_EQ(gShieldPoints, 3195);
    EXPECT_EQ(gWarpGauge, 1036) << "not firing doubles the warp refill";
    EXPECT_EQ(gPlayerRecoil, 2.5);
    EXPECT_TRUE(sounds.Requested().empty());
    gPlayerRecoil = 0.25;
    gWarpGauge = 6365;   // one past full
    RunPlayFrame();
    EXPECT_EQ(gShieldPoints, 3200) << "stops at full";
    EXPECT_EQ(sounds.Requested(), (std::vector<int>{5})) << "the shield is full again";
    EXPECT_EQ(gWarpGauge, 6400) << "stops at full";
    EXPECT_EQ(gPlayerRecoil, 0.0);
    SoundRequests::Clear();
    RunPlayFrame();
    EXPECT_EQ(gShieldPoints, 3200);
    EXPECT_TRUE(sounds.Requested().empty()) << "only on reaching full";
    gWarpGauge = 1072;

    gShieldPoints = 0;
    gDeathTimer = 1;
    gWarpAiming = 1;
    RunPlayFrame();
    EXPECT_EQ(gShieldPoints, 0);
    EXPECT_EQ(gWarpGauge, 1072);
    EXPECT_EQ(gWarpAiming, 0);
}

// Every frame the decoy closes an eighth of its distance to where the last warp began, and
// its time runs out a frame at a time.
TEST_F(PlayFrameTest, TheDecoyClosesAnEighthOfTheWayToTheWarpOrigin)
{
    gStageFrame = 40;
    gDecoyOut = 2;
    gDecoyX = 0.0;
    gDecoyY = 16.0;
    gWarpOriginX = 80.0;
    gWarpOriginY = -16.0;
    RunPlayFrame();
    EXPECT_EQ(gDecoyOut, 1);
    EXPECT_EQ(gDecoyX, 10.0);
    EXPECT_EQ(gDecoyY, 12.0);
    EXPECT_EQ(gDecoyMapX, ViewToMapX(10.0));
    EXPECT_EQ(gDecoyMapY, ViewToMapY(12.0));
    RunPlayFrame();
    RunPlayFrame();
    EXPECT_EQ(gDecoyOut, 0) << "and stays there";
}

// The warp refill doubles only while no volley is under way and SHOT is not held.
TEST_F(PlayFrameTest, WarpRefillDoublesOnlyWhenNeitherFiringNorHolding)
{
    struct Case { uint16_t volleyStep; uint16_t holdTimer; int gain; };
    for (const Case c : {Case{0, 0, 36}, Case{1, 0, 18}, Case{0, 1, 18}, Case{3, 7, 18}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.volleyStep << ", hold " << c.holdTimer);
        gSkillPowers[SKILL_WARP] = 18;
        gWarpGauge = 1000;
        gStageFrame = 40;
        gDeathTimer = 0;
        gVolleyStep = c.volleyStep;
        gShotHoldTimer = c.holdTimer;
        RunPlayFrame();
        EXPECT_EQ(gWarpGauge, 1000 + c.gain);
    }
}

// The end that meets the quota clears the stage, and the ship flies out by itself:
// upward after stage 3, rightward after every other stage.
TEST_F(PlayFrameTest, ShipFliesOutUpwardAfterStageThreeAndRightwardAfterTheOthers)
{
    for (uint16_t stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        StartFixtureRun(PLAYMODE_NORMAL);
        gStage = stage;
        gStageFrame = 100;
        gKillQuota = 1;
        gKillCount = 0;
        gQuotaArmed = 1;
        Enemy* boss = AllocEnemy(0, 64 + 18);   // band 2, a type that does nothing by itself
        ASSERT_NE(boss, nullptr);
        boss->countsForQuota = 1;
        boss->state = ENEMY_DESTROYED;
        const double x = gPlayerX, y = gPlayerY;
        for (int frame = 0; frame < 20; ++frame) {
            ++gStageFrame;
            RunPlayFrame();
        }
        ASSERT_EQ(gStageCleared, 1);
        if (stage == 3) {
            EXPECT_EQ(gPlayerX, x);
            EXPECT_LT(gPlayerY, y - 10.0);
        } else {
            EXPECT_GT(gPlayerX, x + 10.0);
            EXPECT_EQ(gPlayerY, y);
        }
    }
    gStage = 1;
}

// An enemy of band 0 or 1 that spawns another into a slot above the band's end runs the
// newcomer in the same pass: the band's end is read after every enemy.
TEST_F(PlayFrameTest, NewcomerAboveTheEndOfBandZeroOrOneRunsInTheSameFrame)
{
    static std::vector<uint16_t> ran;
    static int32_t spawnCode = 0;
    for (int32_t code : {0, 32}) {
        SCOPED_TRACE(testing::Message() << "spawn code " << code);
        InitAllEnemies();
        for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
        ran.clear();
        spawnCode = code;
        Enemy* first = AllocEnemy(0, code);
        ASSERT_NE(first, nullptr);
        gPlayFrameServices.updateEnemy = [](Enemy* e, uint16_t slot) {
            ran.push_back(slot);
            if (e->state == ENEMY_NEW) {
                e->state = ENEMY_ACTIVE;
                if (slot == ENEMY_BAND_START[spawnCode == 0 ? 0 : 1]) AllocEnemy(0, spawnCode);
            }
        };
        RunPlayFrame();
        const uint16_t start = first->slotIndex;
        EXPECT_EQ(ran, (std::vector<uint16_t>{start, static_cast<uint16_t>(start + 1)}));
        EXPECT_EQ(gEnemies[start + 1].state, ENEMY_ACTIVE);
    }
}

// The concrete case: stage 6's regenerating wall (band 1) hangs its blocks in the slots
// above it, and they lay their bricks in the frame the wall appears.
TEST_F(PlayFrameTest, RegeneratingWallBlocksSetUpInTheFrameTheWallAppears)
{
    gStage = 6;
    gStandardSet = STDSET_2;
    gBossSlot = -1;
    Enemy* wall = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0));
    ASSERT_NE(wall, nullptr);
    RunPlayFrame();
    int blocks = 0;
    for (const Enemy& e : gEnemies) {
        if (e.typeId != 26 || e.parent != wall) continue;
        ++blocks;
        EXPECT_GT(e.slotIndex, wall->slotIndex);
        EXPECT_EQ(e.state, ENEMY_ACTIVE) << "block in slot " << e.slotIndex;
        EXPECT_EQ(e.partCountB, 4) << "block in slot " << e.slotIndex;
    }
    EXPECT_EQ(blocks, 2);
    gStage = 1;
    gStandardSet = STDSET_1;
}

}  // namespace
