// Stage 2's effect variants, crawler hatch, crawler and turret marker: lifetimes and cells of
// the two effects, the hatch's cadence while the ship lives, the crawler's phases and its last
// frame against a wall, and the marker's table by difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/hit_detection.h"
#include "playfield/map_grids.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/circle_probe.h"
#include "tests/effect_fixture.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/random_draws.h"

namespace {

using Stage2Effects = QuietPlayField;

TEST_F(Stage2Effects, TheBlastShowsCellsZeroToFiveFourFramesEachAndEndsAtAge24)
{
    gStage = 2;
    const int16_t slot = SpawnEffect(30, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
    ASSERT_GE(slot, 0);
    std::vector<int> cells;
    int life = 0;
    while (gEffects[slot].state != EFFECT_FREE && life < 100) {
        UpdateEffectLayer(0);
        ++life;
        if (gEffects[slot].state == EFFECT_ACTIVE) {
            cells.push_back(gEffects[slot].animFrame);
            EXPECT_EQ(gEffects[slot].radius, 16);
        }
    }
    EXPECT_EQ(life, 24);
    ASSERT_EQ(cells.size(), 23u);
    EXPECT_EQ(cells.front(), 0);
    EXPECT_EQ(cells[2], 0);
    EXPECT_EQ(cells[3], 1);
    EXPECT_EQ(cells.back(), 5);
    EXPECT_DOUBLE_EQ(gEffects[slot].mapX, 400.0);   // spawned still, it stays put
}

TEST_F(Stage2Effects, TheSlowBurstLives72FramesTranslucentOnStagesTwoAndFour)
{
    for (const uint16_t stage : {uint16_t{2}, uint16_t{4}}) {
        SCOPED_TRACE(stage);
        InitAllEffects();
        gStage = stage;
        const int16_t slot = SpawnEffect(31, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
        std::vector<int> alphas;
        int life = 0;
        while (gEffects[slot].state != EFFECT_FREE && life < 200) {
            UpdateEffectLayer(0);
            ++life;
            if (gEffects[slot].state == EFFECT_ACTIVE) {
                EXPECT_EQ(gEffects[slot].blendMode, DRAWBLEND_ALPHA);
                EXPECT_EQ(gEffects[slot].radius, 32);
                if (alphas.empty() || alphas.back() != gEffects[slot].alpha) alphas.push_back(gEffects[slot].alpha);
            }
        }
        EXPECT_EQ(life, 72);
        ASSERT_FALSE(alphas.empty());
        EXPECT_EQ(alphas.front(), 192);
        EXPECT_NE(std::find(alphas.begin(), alphas.end(), 160), alphas.end());
        EXPECT_EQ(alphas.back(), 64);
    }
}

class Stage2SmallObjects : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 2;
    }

    void TearDown() override
    {
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static int Count(int32_t type)
    {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == type ? 1 : 0;
        return n;
    }
};

TEST_F(Stage2SmallObjects, TheHatchReleasesACrawlerEvery64LiveFramesAndNoneWhileTheShipIsDead)
{
    constexpr int32_t CODE_HATCH = 64 + 29;
    constexpr int32_t TYPE_CRAWLER = 28;
    Enemy* hatch = SpawnEnemy(CODE_HATCH, 0, 768, nullptr, 0, 0, 0, ConvertX(COORD_VIEW_TO_MAP, 0.0),
                              ConvertY(COORD_VIEW_TO_MAP, 0.0));
    ASSERT_NE(hatch, nullptr);
    std::vector<int> releases;
    for (int f = 1; f <= 200; ++f) {
        const int before = Count(TYPE_CRAWLER);
        UpdateEnemy(hatch, hatch->slotIndex);
        if (Count(TYPE_CRAWLER) > before) releases.push_back(f);
    }
    EXPECT_EQ(releases, (std::vector<int>{65, 129, 193}));
    // Each crawler leaves from the hatch itself, heading along the hatch's angle.
    for (const Enemy& e : gEnemies) {
        if (e.typeId != TYPE_CRAWLER) continue;
        EXPECT_DOUBLE_EQ(e.mapX, hatch->mapX);
        EXPECT_DOUBLE_EQ(e.mapY, hatch->mapY);
        EXPECT_EQ(e.angleF, 768.0);
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ(e.parent, nullptr);
    }
    EXPECT_EQ(hatch->frame, -1);
    EXPECT_EQ(hatch->collisionMode, 0);

    // Dead ship: the clock is held, and counts again from 0 once it lives.
    const int before = Count(TYPE_CRAWLER);
    gDeathTimer = 1;
    for (int f = 0; f < 300; ++f) UpdateEnemy(hatch, hatch->slotIndex);
    EXPECT_EQ(Count(TYPE_CRAWLER), before);
    gDeathTimer = 0;
    int frames = 0;
    while (Count(TYPE_CRAWLER) == before && frames < 200) {
        UpdateEnemy(hatch, hatch->slotIndex);
        ++frames;
    }
    EXPECT_EQ(frames, 65);   // as after its set-up: the clock reads 64 on the 65th update
    // It stays until it is more than 48 outside the view.
    hatch->mapX = -48.0 - gScrollX;
    UpdateEnemy(hatch, hatch->slotIndex);
    EXPECT_EQ(hatch->state, ENEMY_ACTIVE);
    hatch->mapX = -48.5 - gScrollX;
    UpdateEnemy(hatch, hatch->slotIndex);
    EXPECT_NE(hatch->state, ENEMY_ACTIVE);
}

// Each phase hands over to the next within the frame it ends: the crawler runs 48 frames
// at 3.2 and brakes from the 48th (its travel a frame behind its speed), and the frame it
// comes to rest already counts toward its homing form, three cells at one every third
// frame. Braking by 0.8 from 3.2 leaves a rounding residue, so it rests on frame 52.
TEST_F(Stage2SmallObjects, TheCrawlerBrakesAndTakesItsHomingFormFromTheFramesItsPhasesEnd)
{
    constexpr int32_t CODE_CRAWLER = 64 + 28;
    gPlayerMapX = 700.0;
    gPlayerMapY = 200.0;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 100.0, 200.0);
    ASSERT_NE(crawler, nullptr);
    std::vector<double> moves;
    std::vector<int> glowCells;
    int homingForm = -1;
    for (int f = 1; f <= 70 && homingForm < 0; ++f) {
        const double x = crawler->mapX;
        UpdateEnemy(crawler, crawler->slotIndex);
        ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
        moves.push_back(crawler->mapX - x);
        if (crawler->frame == 3) homingForm = f;
        if (f <= 48) {
            const Part* glow = OwnedPart(crawler, true, 0);
            ASSERT_NE(glow, nullptr);
            glowCells.push_back(glow->frame);
        }
    }
    // Until it changes form its glow blinks between cells 1 and 2, three frames each.
    size_t first = 1;
    while (first < glowCells.size() && glowCells[first] == glowCells[0]) ++first;
    ASSERT_LE(first, 3u);
    for (size_t i = first; i < glowCells.size(); ++i)
        EXPECT_EQ(glowCells[i], ((i - first) / 3) % 2 == 0 ? glowCells[first] : 3 - glowCells[first]) << "frame " << i + 1;
    EXPECT_TRUE(glowCells[first] == 1 || glowCells[first] == 2);
    ASSERT_GE(moves.size(), 52u);
    for (int f = 1; f <= 48; ++f) EXPECT_NEAR(moves[f - 1], 3.2, 1e-9) << "frame " << f;
    EXPECT_NEAR(moves[48], 2.4, 1e-9);
    EXPECT_NEAR(moves[49], 1.6, 1e-9);
    EXPECT_NEAR(moves[50], 0.8, 1e-9);
    EXPECT_NEAR(moves[51], 0.0, 1e-9);
    EXPECT_EQ(homingForm, 60);
    // In its homing form it speeds up by 0.4 to 4.8 and its spin climbs by 4 a frame to 64,
    // its arms opening toward 128, 384, 640 and 896.
    double speed = crawler->speed;
    int spin = static_cast<int>(crawler->childrenEnded);
    // The arms swing out to their X by 32 a frame, the short way round.
    const int spread[4] = {128, 384, 640, 896};
    const auto stepped = [](int from, int goal) {
        const int d = ((goal - from) % 1024 + 1024 + 512) % 1024 - 512;
        return std::abs(d) <= 32 ? goal : (from + (d > 0 ? 32 : -32) + 1024) % 1024;
    };
    for (int f = 1; f <= 40; ++f) {
        const int angle = crawler->angle;
        int joints[4];
        for (int i = 0; i < 4; ++i) joints[i] = OwnedPart(crawler, false, i)->jointAngle;
        UpdateEnemy(crawler, crawler->slotIndex);
        ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
        speed = std::min(speed + 0.4, 4.8);
        spin = std::min(spin + 4, 64);
        EXPECT_NEAR(crawler->speed, speed, 1e-9) << "frame " << f;
        EXPECT_EQ(crawler->angle, WrapAngleInt(angle + spin)) << "frame " << f;
        // The arms draw in to its centre by 0.8 a frame from (-5 or 5, -8), from the frame
        // the form changed.
        for (int i = 0; i < 4; ++i) {
            const Part* arm = OwnedPart(crawler, false, i);
            ASSERT_NE(arm, nullptr);
            EXPECT_NEAR(std::fabs(arm->offsetX), std::max(5.0 - 0.8 * (f + 1), 0.0), 1e-9) << "arm " << i << " frame " << f;
            EXPECT_NEAR(arm->offsetY, std::min(-8.0 + 0.8 * (f + 1), 0.0), 1e-9) << "arm " << i << " frame " << f;
            EXPECT_EQ(arm->jointAngle, stepped(joints[i], spread[i])) << "arm " << i << " frame " << f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const Part* arm = OwnedPart(crawler, false, i);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->jointAngle, spread[i]) << "arm " << i;
    }
}

// Until its homing form the crawler's glow shines additively right on its centre, and its
// arms hang beside it, drawn at 320 (the first two) and 192 (the others) from its body; the
// frame its form first changes the glow is gone.
TEST_F(Stage2SmallObjects, TheCrawlersGlowShinesOnItsCentreUntilItsFormChangesAndItsArmsStandApart)
{
    constexpr int32_t CODE_CRAWLER = 64 + 28;
    gPlayerMapX = 700.0;
    gPlayerMapY = 200.0;
    std::vector<std::vector<int>> rows(12, std::vector<int>(24, 0));
    UseCollisionGrid(rows);
    for (int c = 0; c < 24; ++c) gSlopeGrid[6][c] = 64;   // full-block chips: it spins as it leaves
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 100.0, 208.0);
    ASSERT_NE(crawler, nullptr);
    int glowFrames = 0;
    bool spun = false;
    for (int f = 1; f <= 60; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        UpdateEnemy(crawler, crawler->slotIndex);
        ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
        spun = spun || crawler->angle != 0;
        if (f == 1) {
            // One glow and four arms, no more.
            int glows = 0, arms = 0;
            for (const Part& p : gParts)
                if (p.owner == crawler && p.state == PART_ACTIVE) (p.frame == 0 ? arms : glows) += 1;
            EXPECT_EQ(glows, 1);
            EXPECT_EQ(arms, 4);
        }
        const Part* glow = OwnedPart(crawler, true, 0);
        if (crawler->frame > 0) {
            EXPECT_TRUE(glow == nullptr || glow->state == PART_REMOVE) << "the glow ends with the first change of form";
            break;
        }
        ASSERT_NE(glow, nullptr);
        ASSERT_EQ(glow->state, PART_ACTIVE);
        EXPECT_EQ(glow->blendMode, DRAWBLEND_ADD);
        EXPECT_EQ(glow->alpha, 255);
        EXPECT_NEAR(glow->mapX, crawler->mapX, 1e-9);
        EXPECT_NEAR(glow->mapY, crawler->mapY, 1e-9);
        ++glowFrames;
        for (int i = 0; i < 4; ++i) {
            const Part* arm = OwnedPart(crawler, false, i);
            ASSERT_NE(arm, nullptr);
            EXPECT_NE(arm->blendMode, DRAWBLEND_ADD) << "arm " << i;
            EXPECT_EQ(arm->drawAngle, WrapAngleInt(crawler->angle + (i < 2 ? 320 : 192))) << "arm " << i;
            // Hung 8 behind its centre and 5 to either side, turning with its spin.
            const double dx = i < 2 ? -5.0 : 5.0;
            EXPECT_NEAR(arm->mapX, RotateOffsetX(crawler->mapX, dx, -8.0, crawler->angle), 1e-9) << "arm " << i;
            EXPECT_NEAR(arm->mapY, RotateOffsetY(crawler->mapY, dx, -8.0, crawler->angle), 1e-9) << "arm " << i;
        }
    }
    EXPECT_TRUE(spun);
    EXPECT_GT(glowFrames, 48);
    ASSERT_GT(crawler->frame, 0);
    // Gone for good: the parts' next update frees it, and it never comes back.
    for (int f = 0; f < 10; ++f) {
        UpdateEnemy(crawler, crawler->slotIndex);
        const Part* glow = OwnedPart(crawler, true, 0);
        EXPECT_TRUE(glow == nullptr || glow->state == PART_REMOVE) << "frame " << f;
    }
}

// Homing, the crawler turns at 1.6 steps a frame; from its 128th homing frame the rate falls
// by 0.01 a frame, so 160 frames later it no longer turns at all. The ship is kept a quarter
// turn to its side, and the crawler at the view's centre, so it always wants to turn.
TEST_F(Stage2SmallObjects, TheHomingCrawlersTurnRateFallsByAHundredthFromItsFrame128ToNothing)
{
    constexpr int32_t CODE_CRAWLER = 64 + 28;
    gPlayerMapX = 700.0;
    gPlayerMapY = 200.0;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 300.0, 200.0);
    ASSERT_NE(crawler, nullptr);
    for (int f = 0; f < 80 && crawler->phase != 2; ++f) UpdateEnemy(crawler, crawler->slotIndex);
    ASSERT_EQ(crawler->phase, 2);
    std::vector<std::pair<int, double>> turns;   // (homing frame, turn that frame)
    for (int f = 0; f < 330; ++f) {
        crawler->viewX = crawler->viewY = 0.0;
        crawler->mapX = ConvertX(COORD_VIEW_TO_MAP, 0.0);
        crawler->mapY = ConvertY(COORD_VIEW_TO_MAP, 0.0);
        const double heading = crawler->angleF;
        const int side = WrapAngleInt(static_cast<int>(heading) + 256);
        gPlayerMapX = crawler->mapX + 200.0 * std::cos(side * 2.0 * M_PI / 1024.0);
        gPlayerMapY = crawler->mapY + 200.0 * std::sin(side * 2.0 * M_PI / 1024.0);
        UpdateEnemy(crawler, crawler->slotIndex);
        ASSERT_EQ(crawler->state, ENEMY_ACTIVE) << f;
        double turn = crawler->angleF - heading;
        if (turn < -512.0) turn += 1024.0;
        if (turn > 512.0) turn -= 1024.0;
        turns.push_back({static_cast<int>(crawler->childCount), turn});
    }
    int still = -1;
    for (const auto& [count, turn] : turns) {
        SCOPED_TRACE(testing::Message() << "homing frame " << count);
        if (count <= 128) {
            EXPECT_NEAR(turn, 1.6, 1e-9);
        } else if (count < 286) {
            EXPECT_NEAR(turn, 1.6 - 0.01 * (count - 128), 1e-6);
        } else if (count > 289) {
            EXPECT_EQ(turn, 0.0);
        }
        if (turn == 0.0 && still < 0) still = count;
    }
    EXPECT_GE(still, 287);
    EXPECT_LE(still, 289);
}

// The frame a wall kills it the crawler still spins: it is drawn that frame, body and arms
// at the turned angle, and explodes the next.
TEST_F(Stage2SmallObjects, ACrawlerThatMeetsAWallStillSpinsInTheFrameItDies)
{
    constexpr int32_t CODE_CRAWLER = 64 + 28;
    std::vector<std::vector<int>> rows(12, std::vector<int>(24, 0));
    rows[6][10] = 1;   // a wall ahead on its row
    UseCollisionGrid(rows);
    for (int c = 0; c < 10; ++c) gSlopeGrid[6][c] = 64;   // full-block chips: it spins by 48
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 200.0, 208.0);
    ASSERT_NE(crawler, nullptr);
    int before = crawler->angle;
    int frames = 0;
    while (crawler->state != ENEMY_DYING && frames < 60) {
        ASSERT_NE(crawler->state, ENEMY_REMOVE);
        before = crawler->angle;
        UpdateEnemy(crawler, crawler->slotIndex);
        ++frames;
    }
    ASSERT_EQ(crawler->state, ENEMY_DYING);
    EXPECT_LT(crawler->mapX + 14.0, 320.0) << "put back before the wall";
    EXPECT_EQ(crawler->angle, WrapAngleInt(before + 48));
    for (int i = 0; i < 4; ++i) {
        const Part* arm = OwnedPart(crawler, false, i);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->drawAngle, WrapAngleInt(crawler->angle + arm->jointAngle)) << "arm " << i;
    }
    const double deathX = crawler->mapX, deathY = crawler->mapY;
    const int draws = DrawsMadeBy([&] { UpdateEnemy(crawler, crawler->slotIndex); });
    EXPECT_EQ(crawler->state, ENEMY_REMOVE);
    EXPECT_EQ(draws, 33) << "a small explosion with its debris";
    const bool flashThere = std::any_of(std::begin(gEffects), std::end(gEffects), [&](const Effect& e) {
        return e.state != EFFECT_FREE && e.variant == 0 && e.mapX == deathX && e.mapY == deathY;
    });
    EXPECT_TRUE(flashThere) << "the explosion's flash stands where the crawler died";
    EXPECT_EQ(gScore, 0) << "a wall gives no score";
}

// The crawler is met within its one circle of 14 and takes 44 points of damage; its
// kill pays 1200.
TEST_F(Stage2SmallObjects, ACrawlerIsMetWithinItsCircleAndFallsToItsFortyFourthPoint)
{
    constexpr int32_t CODE_CRAWLER = 64 + 28;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 200.0, 208.0);
    ASSERT_NE(crawler, nullptr);
    UpdateEnemy(crawler, crawler->slotIndex);
    ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
    ExpectMetExactlyWithinCircles(crawler->mapX, crawler->mapY, crawler->angle, false, {{0, 0, 14}},
                                  [&](double px, double py) {
                                      return HitTestEnemyCircles(crawler, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                 nullptr, nullptr);
                                  });
    DamageEnemy(crawler, 43);
    EXPECT_EQ(crawler->state, ENEMY_ACTIVE);
    EXPECT_EQ(gScore, 0);
    DamageEnemy(crawler, 1);
    EXPECT_EQ(crawler->state, ENEMY_DYING);
    EXPECT_EQ(gScore, 1200);
}

struct MarkerCase { uint16_t difficulty; int turrets; };

class Stage2Marker : public Stage2SmallObjects, public testing::WithParamInterface<MarkerCase> {};

TEST_P(Stage2Marker, BecomesATurretWithItsAngleAndParametersAboveEasyAndGoesEitherWay)
{
    constexpr int32_t CODE_MARKER = 64 + 33;
    constexpr int32_t TYPE_TURRET = 6;
    gDifficulty = GetParam().difficulty;
    Enemy* marker = SpawnEnemy(CODE_MARKER, 0, 300, nullptr, 7, 9, 0, 500.0, 220.0);
    ASSERT_NE(marker, nullptr);
    UpdateEnemy(marker, marker->slotIndex);
    EXPECT_EQ(marker->state, ENEMY_REMOVE);
    EXPECT_EQ(Count(TYPE_TURRET), GetParam().turrets);
    for (const Enemy& e : gEnemies) {
        if (e.typeId != TYPE_TURRET) continue;
        EXPECT_EQ(e.angle, 300);
        EXPECT_EQ(e.spawnParam1, 7);
        EXPECT_EQ(e.spawnParam2, 9);
        EXPECT_DOUBLE_EQ(e.mapX, 500.0);
        EXPECT_EQ(e.frame, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2Marker,
                         testing::Values(MarkerCase{DIFF_EASY, 0}, MarkerCase{DIFF_NORMAL, 1}, MarkerCase{DIFF_HARD, 1},
                                         MarkerCase{DIFF_INSANE, 1}, MarkerCase{DIFF_ULTRA, 1}));

} // namespace
