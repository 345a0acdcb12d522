#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/object_damage.h"
#include "tests/std_enemy_fixture.h"

namespace {

constexpr int32_t TYPE_TURRET = 6;
constexpr int32_t TYPE_LAUNCHER = 7;
constexpr int32_t TYPE_DRONE = 9;
constexpr int32_t TYPE_FADING_PICTURE = 20;
constexpr int32_t TYPE_MUSIC_CUE = 22;
constexpr int32_t TYPE_BLOCK = 23;

class StdFixedObjectsTest : public StdEnemyTest {
protected:
    // The frames (counted from the launcher's first) in which a drone was released.
    static std::vector<int> DroneReleases(int frames, std::vector<int16_t>* hatch = nullptr,
                                          std::vector<std::pair<double, double>>* where = nullptr)
    {
        // The ship far away: the drones chase it, and a ship they reached would hold the
        // fire clock while it is dead.
        gPlayerMapX = gPlayerMapY = -5000.0;
        std::vector<int> releases;
        RunFrames(frames, [&](int f) {
            for (const Enemy& e : gEnemies)
                if (e.typeId == TYPE_DRONE && e.age == 1) {
                    releases.push_back(f);
                    if (where) where->emplace_back(e.mapX, e.mapY);
                }
            if (hatch) hatch->push_back(gEnemies[169].frame);
        });
        return releases;
    }

    // Puts the ship 160 px from a point in the exact direction `angle` (whole steps: the
    // direction is truncated, so the half step either side that lands on it is taken).
    static void ShipInDirection(double x, double y, int16_t angle)
    {
        for (double half : {0.5, -0.5}) {
            const double a = (angle + half) * 2.0 * M_PI / 1024.0;
            gPlayerMapX = x + 160.0 * std::cos(a);
            gPlayerMapY = y + 160.0 * std::sin(a);
            if (AngleBetween(x, y, gPlayerMapX, gPlayerMapY) == angle) return;
        }
        ADD_FAILURE() << "no ship position in direction " << angle;
    }

    // The frames in which the turret fired, counted from its first.
    static std::vector<int> TurretShots(int frames, const std::function<void(int)>& beforeFrame = nullptr)
    {
        std::vector<int> shots;
        for (int f = 0; f < frames; ++f) {
            if (beforeFrame) beforeFrame(f);
            const int before = LiveBullets(1);
            RunFrames(1);
            if (LiveBullets(1) > before) shots.push_back(f);
        }
        return shots;
    }

    static constexpr double TURRET_X = 400.0, TURRET_Y = 200.0;
    // Period 24 stretched by the NORMAL balance (7700 / 1000).
    static constexpr int TURRET_PERIOD = 184;
};

TEST_F(StdFixedObjectsTest, LauncherOpensItsHatchReleasesABatch12FramesApartAndShuts)
{
    gStage = 1;
    gDifficulty = DIFF_NORMAL;
    Enemy* launcher = Spawn(TYPE_LAUNCHER, 0, 384.0, 192.0, 768);
    ASSERT_EQ(launcher - gEnemies, 169);
    std::vector<int16_t> hatch;
    RunFrames(1);
    EXPECT_EQ(launcher->hitRadius[2], 18) << "the hatch's circle while shut";
    std::vector<std::pair<double, double>> where;
    const std::vector<int> releases = DroneReleases(479, &hatch, &where);
    hatch.insert(hatch.begin(), 0);
    for (int& r : const_cast<std::vector<int>&>(releases)) r += 1;

    // The first batch starts when the fire clock reaches 192 (NORMAL); the clock is held
    // during the batch and counts its 192 frames again from the last release.
    const std::vector<int> expected = {214, 226, 238, 250, 464, 476};
    EXPECT_EQ(releases, expected);
    EXPECT_EQ(hatch[191], 0);
    EXPECT_EQ(hatch[193], 1);
    EXPECT_EQ(hatch[205], 5) << "open after 15 frames of the batch";
    EXPECT_EQ(hatch[250], 5);
    EXPECT_EQ(hatch[270], 0) << "shut again";
    // Launched 16 px out along the hatch's facing (up here).
    ASSERT_FALSE(where.empty());
    EXPECT_NEAR(where[0].first, launcher->mapX, 1e-9);
    EXPECT_NEAR(where[0].second, launcher->mapY - 16.0, 1e-9);
}

TEST_F(StdFixedObjectsTest, LauncherBatchSizeByStageAndPeriodByDifficulty)
{
    // The drones leave 16 px out along the hatch's facing, whichever way it faces.
    const struct {
        uint16_t stage, difficulty;
        int firstRelease, batch;
        int16_t angle;
        double outX, outY;
    } cases[] = {{1, DIFF_EASY, 256 + 22, 4, 768, 0.0, -16.0}, {2, DIFF_NORMAL, 192 + 22, 6, 0, 16.0, 0.0},
                 {3, DIFF_HARD, 128 + 22, 8, 512, -16.0, 0.0}, {7, DIFF_INSANE, 128 + 22, 8, 256, 0.0, 16.0}};
    for (const auto& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gStage = c.stage;
        gDifficulty = c.difficulty;
        const Enemy* launcher = Spawn(TYPE_LAUNCHER, 0, 384.0, 192.0, c.angle);
        std::vector<std::pair<double, double>> where;
        const std::vector<int> releases = DroneReleases(c.firstRelease + 12 * c.batch + 1, nullptr, &where);
        ASSERT_EQ(static_cast<int>(releases.size()), c.batch) << "stage " << c.stage;
        EXPECT_NEAR(where[0].first, launcher->mapX + c.outX, 1e-9) << "stage " << c.stage;
        EXPECT_NEAR(where[0].second, launcher->mapY + c.outY, 1e-9) << "stage " << c.stage;
        EXPECT_EQ(releases.front(), c.firstRelease) << "stage " << c.stage;
        EXPECT_EQ(releases.back(), c.firstRelease + 12 * (c.batch - 1)) << "stage " << c.stage;
    }
}

TEST_F(StdFixedObjectsTest, TurretHeldAtTheEdgeOfItsArcFiresOnlyWhileTheAimPointIsWithin15Steps)
{
    // Mounted facing right (angle 0): its arc runs from 769 through 0 to 255.
    const struct {
        int16_t aim;   // direction of the ship from the turret
        bool fires;
    } cases[] = {
        {100, true},           // inside the arc
        {255, true},           // on the edge
        {255 + 15, true},      // 15 beyond the lower edge
        {255 + 16, false},     // 16 beyond
        {255 + 40, false},
        {769 - 15, true},      // the upper edge
        {769 - 16, false},
        {512, false},          // straight behind
    };
    for (const auto& c : cases) {
        InitAllEnemies();
        InitAllBullets();
        ShipInDirection(TURRET_X, TURRET_Y, c.aim);
        Enemy* turret = Spawn(TYPE_TURRET, 0, TURRET_X, TURRET_Y, 0);
        const std::vector<int> shots = TurretShots(TURRET_PERIOD + 1);
        EXPECT_EQ(turret->state, ENEMY_ACTIVE) << "aim " << c.aim;
        const std::vector<int> expected = c.fires ? std::vector<int>{0, TURRET_PERIOD} : std::vector<int>{};
        EXPECT_EQ(shots, expected) << "aim " << c.aim;
    }
}

// A turret fires from the view's edge out to 8 px inside it, and holds its fire a half
// pixel further out, on each of the four sides.
TEST_F(StdFixedObjectsTest, TurretFiresOnlyFromWithinEightPixelsOfTheViewsEdges)
{
    const struct {
        double px, py;   // where the turret is drawn
        bool fires;
    } cases[] = {
        {8.0, 200.0, true},   {7.5, 200.0, false}, {760.0, 200.0, true}, {760.5, 200.0, false},
        {400.0, 8.0, true},   {400.0, 7.5, false}, {400.0, 376.0, true}, {400.0, 376.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawn at (" << c.px << ", " << c.py << ")");
        InitAllEnemies();
        InitAllBullets();
        const double x = c.px - gScrollX - gShakeX;
        const double y = c.py - gScrollY - gShakeY;
        ShipInDirection(x, y, 100);
        Enemy* turret = Spawn(TYPE_TURRET, 0, x, y, 0);
        const std::vector<int> shots = TurretShots(1);
        ASSERT_EQ(turret->state, ENEMY_ACTIVE);
        EXPECT_EQ(shots, c.fires ? std::vector<int>{0} : std::vector<int>{});
    }
}

// A turret settled on the ship shoots straight at it, or along the edge of its arc when
// the ship is just beyond; from a muzzle that reaches further the more the gun is turned
// from its mounting (12 px straight out, 13 or 14 at 100 steps off it, 17 at the edge), at the
// scaled 2.1, on every difficulty. (The frames are 36 steps wide, counted from 256 short of
// the mounting: 100 steps one way is frame 9, the other way frame 4.)
TEST_F(StdFixedObjectsTest, TurretShotLeavesItsMuzzleAlongItsAimAt2_1)
{
    const struct {
        int16_t mounting, aim;
        uint16_t difficulty;
        int angle;
        double muzzle;
    } cases[] = {
        {0, 100, DIFF_NORMAL, 100, 13.0},
        {0, 0, DIFF_EASY, 0, 12.0},
        {0, 255 + 10, DIFF_ULTRA, 255, 17.0},
        {512, 512 - 100, DIFF_HARD, 412, 14.0},
        {768, 768 + 255, DIFF_NORMAL, 1023, 17.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mounted at " << c.mounting << ", ship at " << c.aim);
        InitAllEnemies();
        InitAllBullets();
        gDifficulty = c.difficulty;
        ShipInDirection(TURRET_X, TURRET_Y, c.aim);
        Enemy* turret = Spawn(TYPE_TURRET, 0, TURRET_X, TURRET_Y, c.mounting);
        int shots = 0;
        RunFrames(2 * TURRET_PERIOD, [&](int) {
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                ++shots;
                EXPECT_EQ(b.typeId, 1);
                EXPECT_EQ(b.angle, c.angle);
                EXPECT_EQ(b.baseSpeed, 2.1);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.1));
                EXPECT_NEAR(b.mapX, turret->mapX + c.muzzle * gCosTable[c.angle], 1e-9);
                EXPECT_NEAR(b.mapY, turret->mapY + c.muzzle * gSinTable[c.angle], 1e-9);
                b.state = BULLET_ACTIVE;   // seen
            }
        });
        EXPECT_GT(shots, 0);
    }
    gDifficulty = DIFF_NORMAL;
}

TEST_F(StdFixedObjectsTest, TurretStillTurningTowardTheAimPointHoldsItsFireTime)
{
    // Aligned on a ship straight ahead, the ship moves 200 steps round (inside the arc) a
    // number of frames before the second fire time; the gun turns 8 steps a frame.
    const struct {
        int movedBefore;   // frames before the fire time
        int offAtFireTime; // steps still to turn when the fire time comes
        bool firesOnTime;
    } cases[] = {
        {10, 200 - 88, false},
        {18, 200 - 152, false},
        {22, 200 - 184, false},   // 16 away
        {23, 200 - 192, true},    // 8 away
        {40, 0, true},
    };
    for (const auto& c : cases) {
        InitAllEnemies();
        InitAllBullets();
        ShipInDirection(TURRET_X, TURRET_Y, 0);
        Enemy* turret = Spawn(TYPE_TURRET, 0, TURRET_X, TURRET_Y, 0);
        const int fireTime = TURRET_PERIOD;
        const std::vector<int> shots = TurretShots(2 * TURRET_PERIOD + 1, [&](int f) {
            if (f == fireTime - c.movedBefore) ShipInDirection(TURRET_X, TURRET_Y, 200);
            if (f == fireTime + 1) {   // as the fire time's frame left it
                EXPECT_DOUBLE_EQ(std::fabs(AngleDiff(200.0, turret->scratch1)), c.offAtFireTime)
                    << "moved " << c.movedBefore << " before";
            }
        });
        // A fire time missed while turning is not made up: the next comes a period later.
        const std::vector<int> expected = c.firesOnTime ? std::vector<int>{0, fireTime, 2 * fireTime}
                                                        : std::vector<int>{0, 2 * fireTime};
        EXPECT_EQ(shots, expected) << "moved " << c.movedBefore << " before";
    }
}

TEST_F(StdFixedObjectsTest, BlockDropsItsHeartsBySubType)
{
    const struct {
        int16_t subType;
        uint16_t scrollDir;
        int hearts;
        uint16_t kind;
        double firstX, firstY;   // first heart
        int32_t hitPoints, score;
    } cases[] = {
        {0, 0, 1, 0, 320.0, 160.0, 1, 200},       {1, 0, 4, 0, 320.0, 160.0, 120, 2000},
        {2, 0, 1, 0, 320.0, 160.0, 1, 200},       {3, 512, 4, 0, 288.0, 160.0, 120, 2000},
        {4, 0, 1, 1, 320.0, 160.0, 1, 200},       {5, 768, 4, 1, 320.0, 128.0, 120, 2000},
    };
    for (const auto& c : cases) {
        InitAllEnemies();
        ClearHeartsAndBanners();
        gScrollDir = c.scrollDir;
        gScore = 0;
        Enemy* block = Spawn(TYPE_BLOCK, c.subType, 320.0, 160.0);
        RunFrames(1);
        EXPECT_EQ(block->state, ENEMY_ACTIVE) << "sub-type " << c.subType;
        EXPECT_EQ(block->hitPoints, c.hitPoints) << "sub-type " << c.subType;
        DamageEnemy(block, block->hitPoints);
        EXPECT_EQ(gScore, c.score) << "sub-type " << c.subType;
        RunFrames(1);
        EXPECT_EQ(LiveHearts(), c.hearts) << "sub-type " << c.subType;
        EXPECT_EQ(gHearts[0].kind, c.kind) << "sub-type " << c.subType;
        // A large block sits 16 px toward the side the view scrolls from; its hearts lie in
        // a 32 px square around it, upper left first.
        EXPECT_EQ(gHearts[0].mapX, c.firstX) << "sub-type " << c.subType;
        EXPECT_EQ(gHearts[0].mapY, c.firstY) << "sub-type " << c.subType;
        if (c.hearts == 4) {
            EXPECT_EQ(gHearts[3].mapX - gHearts[0].mapX, 32.0);
            EXPECT_EQ(gHearts[3].mapY - gHearts[0].mapY, 32.0);
        }
        EXPECT_EQ(block->state, ENEMY_REMOVE) << "sub-type " << c.subType;
    }
}

TEST_F(StdFixedObjectsTest, FadingPictureFadesOutIn64FramesAndOutlivesTheStageClear)
{
    Enemy* picture = Spawn(TYPE_FADING_PICTURE, 11, 200.0, 200.0);
    const int slot = static_cast<int>(picture - gEnemies);
    gScrollX = -3.0;    // the view moves on; the picture stays on the screen
    RunFrames(1);
    EXPECT_EQ(picture->typeId, 21);
    EXPECT_EQ(picture->frame, 2);
    EXPECT_EQ(picture->alpha, 251);
    EXPECT_EQ(picture->collisionMode, 0);
    gStageCleared = 1;
    RunFrames(62);
    EXPECT_EQ(picture->state, ENEMY_ACTIVE);
    EXPECT_EQ(picture->alpha, 3);
    EXPECT_EQ(picture->viewX, 200.0 - 384.0);
    RunFrames(1);
    EXPECT_EQ(picture->state, ENEMY_REMOVE);
    RunFrames(1);
    EXPECT_EQ(gEnemies[slot].typeId, -1);
}

class MusicCueTest : public StdFixedObjectsTest {
protected:
    void SetUp() override
    {
        StdFixedObjectsTest::SetUp();
        gMusicVolume = 50;
        for (int s = 0; s < MUSIC_SLOT_COUNT; ++s) {
            gMusicHandles[s] = 0;
            gMusicPlayType[s] = -1;
            gMusicIntroOf[s] = -1;
        }
        gMusicSlot = -1;
        ResetMusicVolumes();
    }
    void TearDown() override
    {
        gMusicSlot = -1;
        ResetMusicVolumes();
        StdFixedObjectsTest::TearDown();
    }
};

TEST_F(MusicCueTest, ScenariosOfTheCue)
{
    const struct {
        const char* name;
        int16_t playingAtPlacement;   // -1 nothing
        int16_t track;
        int16_t playingAfterPlacement;  // the music may change after the cue's first frame
        bool shipDeadAtTheEnd;
        int framesToAct;                // frames until the cue has acted and gone
        int16_t playingAtTheEnd;
    } cases[] = {
        {"fades slot 0, then plays its own", 0, 1, 0, false, 255, 1},
        {"fades, but the ship is dead: stops", 0, 1, 0, true, 255, -1},
        {"its track already plays", 2, 2, 2, false, 1, 2},
        {"nothing playing: plays at once", -1, 3, -1, false, 1, 3},
        {"track 5 fades out and stops", 2, 5, 2, false, 255, -1},
        {"music changed since it appeared: one more fade step, then gone", 0, 1, 3, false, 2, 3},
    };
    for (const auto& c : cases) {
        InitAllEnemies();
        gMusicSlot = c.playingAtPlacement;
        ResetMusicVolumes();
        gDeathTimer = 0;
        Enemy* cue = Spawn(TYPE_MUSIC_CUE, c.track, 500.0, 100.0);
        const int slot = static_cast<int>(cue - gEnemies);
        int frames = 0;
        while (gEnemies[slot].typeId == TYPE_MUSIC_CUE && gEnemies[slot].state != ENEMY_REMOVE && frames < 400) {
            if (c.shipDeadAtTheEnd && frames == c.framesToAct - 1) gDeathTimer = 10;
            RunFrames(1);
            if (frames == 0 && gMusicSlot == c.playingAtPlacement) gMusicSlot = c.playingAfterPlacement;
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToAct) << c.name;
        EXPECT_EQ(gMusicSlot, c.playingAtTheEnd) << c.name;
        gDeathTimer = 0;
    }
}

} // namespace

namespace {

// Riding a carrier, a launcher sits out from its spawn point by its mounting angle's
// step, a turret by (16, 16) whatever its angle; both follow the carrier as it moves.
TEST_F(StdFixedObjectsTest, HatchesRidingACarrierSitOutByTheirMountingStep)
{
    const struct {
        int32_t type;
        int32_t angle;
        double dx, dy;
    } cases[] = {
        {TYPE_LAUNCHER, 0, 0.0, 32.0},  {TYPE_LAUNCHER, 256, 32.0, 0.0}, {TYPE_LAUNCHER, 512, 32.0, 32.0},
        {TYPE_LAUNCHER, 768, 32.0, 32.0}, {TYPE_TURRET, 0, 16.0, 16.0},   {TYPE_TURRET, 256, 16.0, 16.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " angle " << c.angle);
        StartCaseAt(DIFF_NORMAL);
        gPlayerMapX = gPlayerMapY = -5000.0;
        Enemy* carrier = MakeEnemy(100, 400.0, 200.0);
        Enemy* hatch = Spawn(c.type, 0, 0.0, 0.0, c.angle, carrier);
        ASSERT_NE(hatch, nullptr);
        RunFrames(1);
        ASSERT_EQ(hatch->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(hatch->mapX - carrier->mapX, c.dx);
        EXPECT_DOUBLE_EQ(hatch->mapY - carrier->mapY, c.dy);
        carrier->mapX += 20.0;
        carrier->mapY -= 10.0;
        RunFrames(1);
        EXPECT_DOUBLE_EQ(hatch->mapX - carrier->mapX, c.dx);
        EXPECT_DOUBLE_EQ(hatch->mapY - carrier->mapY, c.dy);
    }
}

}  // namespace
