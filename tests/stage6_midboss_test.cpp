// Stage 6 mid-boss: the turn-end test at its bounds, the choice at a grid point by run,
// quadrant, rhythm and aim, its absence on EASY, and the kill with score and achievement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/hit_detection.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_snake.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6MidBossTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gBossSlot = -1;
        gScrollX = -400.0;
        gScrollY = -400.0;
        gScrollSpeed = 0.0;
    }

    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gBossSlot = -1;
        ObjectsTest::TearDown();
    }

    // Met exactly within one circle of the given radius on its centre, the view on it.
    template <class Hit>
    static void ExpectMetOnOneCircle(double mapX, double mapY, int radius, Hit hit)
    {
        const double scrollX = gScrollX, scrollY = gScrollY;
        gScrollX = PLAYFIELD_WIDTH / 2 - mapX;
        gScrollY = PLAYFIELD_HEIGHT / 2 - mapY;
        ExpectMetExactlyWithinCircles(mapX, mapY, 0.0, false, {{0.0, 0.0, radius}}, hit);
        gScrollX = scrollX;
        gScrollY = scrollY;
    }

    static Enemy* Snake()
    {
        Enemy* e = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
        EnemyS6_MidBoss(e);
        return e;
    }
};

TEST(IsAngleBetweenTest, BoundsIncludedAndQuarterTurnApartRefused)
{
    struct Case { int16_t target; double a, b; bool between; };
    const Case cases[] = {
        {256, 250.0, 260.0, true},   {256, 256.0, 260.0, true},  {256, 250.0, 256.0, true},
        {256, 257.0, 260.0, false},  {0, 1020.0, 4.0, true},      {0, 4.0, 1020.0, true},
        {0, 1000.0, 1020.0, false},  {256, 100.0, 356.0, false},  {256, 130.0, 385.0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAngleBetween(c.target, c.a, c.b), c.between) << c.target << " " << c.a << " " << c.b;
}

TEST_F(Stage6MidBossTest, GridChoiceByRunQuadrantRhythmAndAim)
{
    // Run, head position, grid points counted before, aim point -> next phase and, for a
    // dash, how far the grid point moves.
    struct Case { int16_t run; double x, y; uint32_t count; double aimX, aimY; int16_t phase; double gridShift; };
    const Case cases[] = {
        {10, -96.0, -96.0, 0, -300.0, 150.0, 1, 0.0},    // right, upper left: clockwise, down
        {10, -96.0, 96.0, 0, -300.0, 150.0, 7, 0.0},     // lower left: counter-clockwise, up
        {10, -96.0, -96.0, 4, -300.0, 150.0, 10, 288.0}, // fifth of ten: dash
        {10, -96.0, 96.0, 0, 300.0, 100.0, 10, 288.0},   // ship far ahead and level: dash
        {10, 96.0, -96.0, 4, 300.0, -96.0, 1, 0.0},      // right half: never dashes
        {12, 96.0, 96.0, 0, -300.0, 100.0, 12, 288.0},   // left run, ship far ahead: dash
        {12, 96.0, -96.0, 0, 300.0, 100.0, 5, 0.0},
        {11, -192.0, 0.0, 0, 300.0, 0.0, 4, 0.0},        // down run left of middle: to the right
        {11, 192.0, 0.0, 0, -300.0, 0.0, 2, 0.0},
        {11, 0.0, 0.0, 0, 300.0, 0.0, 4, 0.0},           // middle, toward the ship
        {11, 0.0, 0.0, 5, 300.0, 0.0, 2, 0.0},           // middle, away from it
        {13, 0.0, 0.0, 0, -300.0, 0.0, 6, 0.0},
        {13, 0.0, 0.0, 5, -300.0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Snake();
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->phase = c.run;
        e->angleF = (c.run - 10) * 256.0;
        e->viewX = e->scratch5 = c.x;
        e->viewY = e->scratch6 = c.y;
        e->mapX = ViewToMapX(c.x);
        e->mapY = ViewToMapY(c.y);
        e->childrenDestroyed = c.count;
        gPlayerX = c.aimX;
        gPlayerY = c.aimY;
        gPlayerMapX = ViewToMapX(c.aimX);
        gPlayerMapY = ViewToMapY(c.aimY);
        EnemyS6_MidBoss(e);
        EXPECT_EQ(e->phase, c.phase) << c.run << " " << c.x << "," << c.y << " count " << c.count;
        if (c.gridShift > 0.0) {
            const double moved = std::fabs(e->scratch5 - c.x) + std::fabs(e->scratch6 - c.y);
            EXPECT_EQ(moved, c.gridShift);
        }
    }
}

TEST_F(Stage6MidBossTest, OnEasyItRemovesItselfAndTheScrollGoesOn)
{
    gDifficulty = DIFF_EASY;
    gBossSlot = 3;
    Enemy* e = Snake();
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(e->partCountA, 0);
}

TEST_F(Stage6MidBossTest, KilledWhenOpenItPaysOnceAndFreesTheSlot)
{
    Enemy* e = Snake();
    ASSERT_EQ(e->partCountA, 23);
    // It starts left of the view, low, wherever its placement put it on the map.
    EXPECT_EQ(e->viewX, -288.0);
    EXPECT_EQ(e->viewY, 240.0);
    EXPECT_EQ(e->mapX, ViewToMapX(-288.0));
    EXPECT_EQ(e->mapY, ViewToMapY(240.0));
    EXPECT_EQ(gBossSlot, e->slotIndex);
    // On the grid its mouth opens a cell on every third frame of its age, hurtable once open.
    std::vector<int64_t> openedOnAge;
    for (int i = 0; i < 200 && e->hitPoints < 0; ++i) {
        const auto age = e->age;
        const auto cell = e->frame;
        EnemyS6_MidBoss(e), ++e->age;
        if (e->frame != cell) {
            openedOnAge.push_back(age);
            EXPECT_EQ(e->frame, cell + 1) << "age " << age;
        }
    }
    ASSERT_EQ(e->hitPoints, 7000) << "the mouth opens once it is on the grid";
    ASSERT_EQ(openedOnAge.size(), 3u);
    for (const auto age : openedOnAge) EXPECT_EQ(age % 3, 0) << age;
    EXPECT_EQ(openedOnAge[2] - openedOnAge[0], 6);
    ExpectMetOnOneCircle(e->mapX, e->mapY, 30, [&](double px, double py) {
        return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
    });
    // The gauge weighs what is left of the open mouth against its 7000 on the 150-pixel bar.
    for (const int32_t left : {7000, 2800, 40}) {
        e->hitPoints = left;
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        EnemyS6_MidBoss(e), ++e->age;
        EXPECT_EQ(gBossGauge, std::max(1, left * 150 / 7000)) << left;
        EXPECT_EQ(gBossGaugeVisible, 1) << left;
    }
    e->hitPoints = 7000;
    DamageEnemy(e, 7000);
    ASSERT_EQ(e->state, ENEMY_DYING);
    const auto made = [] {
        std::vector<std::pair<int32_t, uint8_t>> standing;
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE) standing.emplace_back(fx.kind, fx.variant);
        return standing;
    };
    for (int i = 0; i < 3; ++i) {
        // Dying it bursts in a huge explosion of the second set's colours with debris; the
        // frame after, once more with the boss flash, the boss death sound and a shake.
        const bool last = e->state == ENEMY_DESTROYED;
        const bool bursting = e->state == ENEMY_DYING || last;
        const uint32_t seed = GameRandomSeed();
        InitAllEffects();
        std::vector<int> heard;
        {
            SoundRequests sounds;
            EnemyS6_MidBoss(e);
            heard = SoundRequests::Requested();
        }
        if (bursting) {
            const auto burst = made();
            const uint32_t after = GameRandomSeed();
            InitAllEffects();
            srand_game(seed);
            SoundRequests sounds;
            SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
            if (last) {
                SpawnEffect(4, 0, 0, 0, e->mapX, e->mapY, 1.0, 1.0);
                RequestSoundEffect(1, 21);
            }
            EXPECT_EQ(burst, made()) << "frame " << i;
            EXPECT_EQ(heard, SoundRequests::Requested()) << "frame " << i;
            EXPECT_EQ(GameRandomSeed(), after) << "frame " << i;
            srand_game(after);
        }
        for (int k = 0; k < e->partCountA; ++k)
            if (Part* p = &gParts[e->partsA[k]]; e->partsA[k] != NO_SLOT) {
                if (p->state < PART_DYING) p->state = PART_DYING;   // as the dispatcher does
                PartS6_MidBossPart(p);
            }
    }
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScore, 16600 + 50000) << "paid once: the tail gun does not revive its head";
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_TRUE(Unlocked(KILLBOSS_6_1));
}

// A body segment shot away bursts in a tiny explosion of the second set's colours where it
// lies; the tail gun goes without one.
TEST_F(Stage6MidBossTest, ASegmentBurstsInTheSecondSetsTinyExplosion)
{
    Enemy* e = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
    for (int f = 0; f < 3; ++f) UpdateEnemy(e, e->slotIndex);
    const auto kinds = [] {
        std::vector<std::pair<int32_t, uint8_t>> standing;
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE) standing.emplace_back(fx.kind, fx.variant);
        return standing;
    };
    Part* segment = &gParts[e->partsA[11]];
    Part* gun = &gParts[e->partsA[21]];
    ASSERT_EQ(gun->frame, 6);
    InitAllEffects();
    gun->state = PART_DYING;
    PartS6_MidBossPart(gun);
    EXPECT_TRUE(kinds().empty());
    segment->state = PART_DYING;
    PartS6_MidBossPart(segment);
    EXPECT_EQ(segment->state, PART_FINISHED);
    const auto burst = kinds();
    InitAllEffects();
    SpawnTinyExplosion(1, segment->mapX, segment->mapY);
    EXPECT_EQ(burst, kinds());
}

TEST_F(Stage6MidBossTest, ArmedSegmentAnimatesFromTheFrameItFires)
{
    // An armed segment that fires shows cell 2 and counts that frame as its first animation
    // step: cell 3 two frames later, back to cell 1 eight frames after the shot.
    gDifficulty = DIFF_HARD;
    Enemy* e = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
    Part* fired = nullptr;
    std::vector<int16_t> cells;
    for (int f = 0; f < 400 && cells.size() < 9; ++f) {
        UpdateEnemy(e, e->slotIndex);
        if (!fired) {
            for (int k = 11; k <= 20; ++k)
                if (Part* p = &gParts[e->partsA[k]]; e->partsA[k] != NO_SLOT && p->frame == 2) fired = p;
        }
        if (fired) cells.push_back(fired->frame);
    }
    ASSERT_NE(fired, nullptr) << "on HARD the armed segments fire once the mouth is open";
    EXPECT_EQ(cells, (std::vector<int16_t>{2, 2, 3, 3, 3, 4, 4, 4, 1}));
    // Each body segment and the tail are met within one circle of 25 and cannot be hurt;
    // the tail gun has none.
    for (const int k : {0, 11, 10, 22}) {
        Part* p = &gParts[e->partsA[k]];
        SCOPED_TRACE(testing::Message() << "A" << k);
        EXPECT_EQ(p->hitPoints, -1);
        EXPECT_EQ(p->collisionMode, 2);
        EXPECT_EQ(p->radius, 32.0);
        ExpectMetOnOneCircle(p->mapX, p->mapY, 25, [&](double px, double py) {
            return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
        });
    }
    Part* gun = &gParts[e->partsA[21]];
    EXPECT_EQ(HitTestPartCircles(gun, 40, gun->mapX, gun->mapY, nullptr, nullptr, nullptr), NO_HIT);
}

// The first turn after the entry ends on its grid point heading right: it snaps there, then
// moves on in the same frame, and the next grid point lies one cell further on.
TEST_F(Stage6MidBossTest, TheFirstTurnEndsOnItsGridPointAndRunsOnOneCell)
{
    Enemy* e = Snake();
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    bool turned = false;
    for (int f = 0; f < 400 && e->phase != 10; ++f) {
        UpdateEnemy(e, e->slotIndex);
        turned = turned || e->phase == 0;
    }
    ASSERT_TRUE(turned);
    ASSERT_EQ(e->phase, 10);
    EXPECT_EQ(e->angleF, 0.0);
    EXPECT_NEAR(e->viewX, -288.0 + 96.0 + 3.2, 1e-9);
    EXPECT_NEAR(e->viewY, -64.0 - 96.0, 1e-9);
    EXPECT_EQ(e->scratch5, -288.0 + 96.0 + 96.0);
    EXPECT_EQ(e->scratch6, -64.0 - 96.0);
    EXPECT_EQ(e->childCount, 0) << "a run counts no turn frames";
}

// Every quarter turn, clockwise or not, swings round its pivot a cell to the side, ends on
// the grid point a cell along and a cell across, facing the way the run it starts goes, and
// that run aims one cell further on.
TEST_F(Stage6MidBossTest, EachQuarterTurnEndsOnItsGridPointFacingItsRun)
{
    // Turn, heading it starts on -> pivot, grid step, heading and run it ends on.
    struct Case { int16_t turn; double from, px, py, gx, gy, end; int16_t run; };
    const Case cases[] = {
        {0, 768, 96, 0, 96, -96, 0, 10},    {1, 0, 0, 96, 96, 96, 256, 11},
        {2, 256, -96, 0, -96, 96, 512, 12}, {3, 512, 0, -96, -96, -96, 768, 13},
        {4, 256, 96, 0, 96, 96, 0, 10},     {5, 512, 0, 96, -96, 96, 256, 11},
        {6, 768, -96, 0, -96, -96, 512, 12}, {7, 0, 0, -96, 96, -96, 768, 13},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Snake();
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->viewX = 0.0;
        e->viewY = 0.0;
        MapFromView(e);
        e->scratch5 = e->scratch6 = 0.0;
        e->angleF = c.from;
        e->angle = static_cast<int16_t>(c.from);
        e->phase = c.turn;
        e->childCount = 0;
        // The swing keeps the head close to a cell from its pivot all the way round, and it
        // goes the short way: never outside the cell between where it starts and its grid
        // point.
        double farthest = 0.0;
        int outside = 0;
        for (int f = 0; f < 200 && e->phase == c.turn; ++f) {
            UpdateEnemy(e, e->slotIndex);
            farthest = std::max(farthest, std::abs(std::hypot(e->viewX - c.px, e->viewY - c.py) - 96.0));
            if (e->phase == c.turn)
                outside += e->viewX < std::min(0.0, c.gx) - 0.5 || e->viewX > std::max(0.0, c.gx) + 0.5 ||
                           e->viewY < std::min(0.0, c.gy) - 0.5 || e->viewY > std::max(0.0, c.gy) + 0.5;
        }
        EXPECT_EQ(outside, 0) << "turn " << c.turn;
        EXPECT_LT(farthest, 8.0) << "turn " << c.turn;
        ASSERT_EQ(e->phase, c.run) << "turn " << c.turn;
        EXPECT_EQ(e->angleF, c.end) << "turn " << c.turn;
        const double ux = std::cos(c.end * M_PI / 512.0), uy = std::sin(c.end * M_PI / 512.0);
        EXPECT_NEAR(e->scratch5, c.gx + 96.0 * ux, 1e-6) << "turn " << c.turn;
        EXPECT_NEAR(e->scratch6, c.gy + 96.0 * uy, 1e-6) << "turn " << c.turn;
        EXPECT_NEAR(e->viewX, c.gx + 3.2 * ux, 1e-6) << "turn " << c.turn;
        EXPECT_NEAR(e->viewY, c.gy + 3.2 * uy, 1e-6) << "turn " << c.turn;
    }
}

// Once its time is up the head shuts its mouth (unhittable again), runs out of the view from
// the next grid point on and, gone, gives the scroll back; no score, no achievement.
TEST_F(Stage6MidBossTest, OutOfTimeItClosesRunsOutOfTheViewAndGivesTheScrollBack)
{
    Enemy* e = Snake();
    int lived = 0;
    for (; lived < 300 && e->hitPoints < 0; ++lived) UpdateEnemy(e, e->slotIndex);
    ASSERT_EQ(e->hitPoints, 7000);
    EXPECT_EQ(e->timeLimit, 3600 - lived) << "its 3600 frames count down from its first active frame";
    e->timeLimit = 1;
    std::vector<int16_t> mouth;
    std::vector<int64_t> closedOnAge;   // the age each closing step acted on
    int16_t outRun = -1;
    double outX = 0.0, outY = 0.0;
    int frames = 0;
    for (; frames < 2000 && e->state == ENEMY_ACTIVE; ++frames) {
        const uint32_t gridBefore = e->childrenDestroyed;
        const auto ageBefore = e->age;
        UpdateEnemy(e, e->slotIndex);
        if (e->state != ENEMY_ACTIVE) break;
        if (!mouth.empty() && mouth.back() != e->frame) closedOnAge.push_back(ageBefore);
        if (mouth.empty() || mouth.back() != e->frame) mouth.push_back(e->frame);
        if (e->frame < 3) {
            EXPECT_EQ(e->hitPoints, -1) << "frame " << frames;
        }
        if (outRun < 0 && e->childrenEnded == 2) {
            ASSERT_EQ(e->childrenDestroyed, gridBefore + 1) << "it leaves at a grid point";
            outRun = e->phase;
            outX = e->scratch5 - e->viewX;
            outY = e->scratch6 - e->viewY;
        }
        if (outRun >= 0) {
            ASSERT_EQ(e->phase, outRun) << "no more turns";
        }
    }
    ASSERT_FALSE(mouth.empty());
    EXPECT_TRUE(std::is_sorted(mouth.rbegin(), mouth.rend())) << "it only closes";
    EXPECT_EQ(mouth.back(), 0);
    // A cell a step, on every third frame of its age.
    EXPECT_EQ(mouth, (std::vector<int16_t>{3, 2, 1, 0}));
    ASSERT_EQ(closedOnAge.size(), 3u);
    for (size_t i = 0; i < closedOnAge.size(); ++i) {
        EXPECT_EQ(closedOnAge[i] % 3, 0) << "step " << i;
        if (i > 0) {
            EXPECT_EQ(closedOnAge[i] - closedOnAge[i - 1], 3) << "step " << i;
        }
    }
    ASSERT_GE(outRun, 10);
    const double heading = (outRun - 10) * 256.0;
    EXPECT_NEAR(outX, VelocityX(heading, 3840.0 - 3.2), 1e-6);
    EXPECT_NEAR(outY, VelocityY(heading, 3840.0 - 3.2), 1e-6);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_6_1));
}

// Mouth open: the tail gun fires a long shot straight backward, and from HARD on the armed
// segments fire a straight shot to each side; first shot and the period by difficulty.
TEST_F(Stage6MidBossTest, ItsGunsFireTheirShotsAtTheDifficultysPeriod)
{
    struct Case { uint16_t difficulty; int32_t type; double base; int period; };
    const Case cases[] = {
        {DIFF_NORMAL, 20, 2.4, 29}, {DIFF_HARD, 20, 2.4, 22}, {DIFF_INSANE, 20, 2.4, 15}, {DIFF_ULTRA, 20, 2.4, 12},
        {DIFF_HARD, 19, 1.7, 32},   {DIFF_INSANE, 19, 1.7, 20}, {DIFF_ULTRA, 19, 1.7, 15}, {DIFF_NORMAL, 19, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " type " << c.type);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        gScrollSpeed = 0.0;
        Enemy* e = Snake();
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        std::vector<int> shotFrames;
        for (int f = 0; f < 1500 && shotFrames.size() < 8; ++f) {
            const double tailAngle = gParts[e->partsA[22]].drawAngle;   // the gun steps before the tail
            UpdateEnemy(e, e->slotIndex);
            // Only the enemy update runs: a shot stays new until it is marked seen here.
            std::vector<Bullet*> fresh;
            for (Bullet& b : gBullets)
                if (b.typeId == c.type && b.state == BULLET_NEW) fresh.push_back(&b);
            for (Bullet* b : fresh) b->state = BULLET_ACTIVE;
            if (fresh.empty()) continue;
            shotFrames.push_back(f);
            if (shotFrames.size() > 1) continue;
            const double speed = 2 * BalancedBulletSpeed(0, c.base);
            if (c.type == 20) {
                ASSERT_EQ(fresh.size(), 1u);
                const Part* gun = &gParts[e->partsA[21]];
                EXPECT_EQ(fresh[0]->angle, WrapAngleInt(static_cast<int32_t>(gun->angle)));
                EXPECT_NEAR(gun->angle, WrapAngle(tailAngle + 512.0), 1e-9) << "backward";
                EXPECT_NEAR(fresh[0]->mapX, RotateOffsetX(gun->mapX, 28.0, 0.0, gun->angle), 1e-9);
                EXPECT_EQ(fresh[0]->baseSpeed, c.base);
                EXPECT_EQ(fresh[0]->speed, speed);
            } else {
                // Each shot square to an armed segment that has just fired, one to each side.
                int left = 0, right = 0;
                for (const Bullet* b : fresh) {
                    EXPECT_EQ(b->baseSpeed, c.base);
                    EXPECT_EQ(b->speed, speed);
                    for (int k = 11; k <= 20; ++k) {
                        const Part& seg = gParts[e->partsA[k]];
                        if (seg.frame != 2) continue;
                        const double mx = b->mapX - seg.mapX, my = b->mapY - seg.mapY;
                        if (std::fabs(std::hypot(mx, my) - 48.0) > 1e-6) continue;
                        left += b->angle == WrapAngleInt(static_cast<int32_t>(seg.drawAngle - 256.0)) ? 1 : 0;
                        right += b->angle == WrapAngleInt(static_cast<int32_t>(seg.drawAngle + 256.0)) ? 1 : 0;
                    }
                }
                EXPECT_GT(left, 0);
                EXPECT_GT(right, 0);
                EXPECT_EQ(left + right, static_cast<int>(fresh.size()));
            }
        }
        if (c.period == 0) {
            EXPECT_TRUE(shotFrames.empty()) << "the side shots start on HARD";
            continue;
        }
        // A shot whose muzzle is off the view is not made: the period is the shortest gap,
        // and every gap a whole number of periods.
        ASSERT_GE(shotFrames.size(), 4u);
        int shortest = 1 << 30;
        for (size_t i = 1; i < shotFrames.size(); ++i) {
            const int gap = shotFrames[i] - shotFrames[i - 1];
            shortest = std::min(shortest, gap);
            EXPECT_EQ(gap % c.period, 0) << gap;
        }
        EXPECT_EQ(shortest, c.period);
    }
}

}  // namespace
