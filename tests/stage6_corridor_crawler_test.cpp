// Stage 6 corridor crawler: the turns its route code and heading choose, the pause with its
// napalm by difficulty, and the launcher's launches by difficulty and crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game_random.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_update.h"
#include "playfield/part_lists.h"
#include "playfield/part_update.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage5-8/stage6.h"
#include "playfield/explosions.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6CrawlerTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gScrollX = -1000.0;
        gScrollY = -1000.0;
    }

    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        ObjectsTest::TearDown();
    }

    static Enemy* Crawler(int code, int heading)
    {
        Enemy* e = SpawnEnemyOfType(64, 28, static_cast<int16_t>(code), nullptr, heading, 0, 0, 0, 1384.0, 1192.0);
        EnemyS6_CorridorCrawler(e);
        e->angleF = heading;
        e->angle = static_cast<int16_t>(heading);
        return e;
    }
};

TEST_F(Stage6CrawlerTest, RouteCodeAndHeadingChooseTheTurns)
{
    // Route code, heading, aim point (map) -> the two turn phases taken.
    struct Case { int code; int heading; double aimX, aimY; std::vector<int16_t> turns; };
    const Case cases[] = {
        {0, 0, 0.0, 0.0, {3, 8}},             // right: up, then right again (a step)
        {0, 256, 0.0, 0.0, {7, 3}},           // down: right, then up (a U-turn)
        {1010, 0, 0.0, 0.0, {3, 6}},          // up, then left
        {110, 0, 0.0, 0.0, {1, 5}},           // down, then left
        {1111, 0, 3000.0, 2000.0, {1, 7}},    // toward the ship below and to the right
        {1111, 0, 0.0, 0.0, {3, 6}},          // toward the ship above and to the left
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gPlayerMapX = c.aimX;
        gPlayerMapY = c.aimY;
        Enemy* e = Crawler(c.code, c.heading);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        std::vector<int16_t> turns;
        for (int i = 0; i < 400 && e->phase != 99; ++i) {
            EnemyS6_CorridorCrawler(e);
            if (e->phase >= 1 && e->phase <= 8 && (turns.empty() || turns.back() != e->phase)) turns.push_back(e->phase);
        }
        EXPECT_EQ(turns, c.turns) << c.code << " " << c.heading;
    }
}

// Each of the eight quarter turns circles a pivot set 96 from where the head stood on the
// turn's first frame (below it for turns 1 and 2, above for 3 and 4, left for 5 and 6,
// right for 7 and 8): every frame it heads at the pivot's bearing leaning 244 inward (-244
// for turns 1, 4, 5 and 8), and on the frame its heading sweeps over the turn's end
// heading (256, 256, 768, 768, 512, 512, 0, 0) it takes that heading exactly.
TEST_F(Stage6CrawlerTest, EachTurnCirclesItsPivotAndEndsOnItsHeading)
{
    struct Turn { double pivotX, pivotY, lean; double end; };
    const Turn turns[9] = {{0, 0, 0, 0},         {0, 96, -244, 256},  {0, 96, 244, 256},
                           {0, -96, 244, 768},   {0, -96, -244, 768}, {-96, 0, -244, 512},
                           {-96, 0, 244, 512},   {96, 0, 244, 0},     {96, 0, -244, 0}};
    // Route code and heading -> the two turns taken; together every turn.
    struct Case { int code; int heading; int16_t first, second; };
    const Case cases[] = {{0, 0, 3, 8}, {110, 0, 1, 5}, {10, 512, 4, 6}, {100, 512, 2, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", heading " << c.heading);
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Crawler(c.code, c.heading);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        std::vector<int16_t> ended;
        double pivotX = 0.0, pivotY = 0.0;
        int16_t turn = 0;
        for (int f = 0; f < 400 && e->phase != 99; ++f) {
            const double x = e->mapX, y = e->mapY;
            const int16_t phase = e->phase;
            if (phase >= 1 && phase <= 8 && phase != turn) {
                turn = phase;
                pivotX = x + turns[phase].pivotX;
                pivotY = y + turns[phase].pivotY;
            }
            EnemyS6_CorridorCrawler(e);
            if (phase < 1 || phase > 8) continue;
            const Turn& t = turns[phase];
            if (e->phase != phase || e->phase == 99) {
                EXPECT_EQ(e->angleF, t.end) << "turn " << phase << " ends";
                ended.push_back(phase);
                turn = 0;
            } else {
                const double bearing = AngleBetween(x, y, pivotX, pivotY) + t.lean;
                EXPECT_NEAR(e->angleF, std::fmod(bearing + 2048.0, 1024.0), 1e-9) << "turn " << phase << ", frame " << f;
            }
        }
        EXPECT_EQ(ended, (std::vector<int16_t>{c.first, c.second}));
    }
}

// The body follows the head's trail from the start: before the head has laid a trail the
// segments wait where the head began, none jumping off to a corner of the map.
TEST_F(Stage6CrawlerTest, ItsBodyFollowsTheHeadsTrailFromItsFirstFrames)
{
    Enemy* e = Crawler(0, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    const double startX = e->mapX, startY = e->mapY;
    for (int f = 0; f < 40; ++f) {
        UpdateEnemy(e, e->slotIndex);
        for (int i = 0; i < e->partCountA; ++i)
            if (Part* p = OwnedPart(e, true, i)) UpdatePart(p);
        for (int i = 0; i < e->partCountA; ++i) {
            const Part* p = OwnedPart(e, true, i);
            ASSERT_NE(p, nullptr);
            EXPECT_LE(std::fabs(p->mapX - startX), std::fabs(e->mapX - startX) + 1.0) << "segment " << i << ", frame " << f;
            EXPECT_LE(std::fabs(p->mapY - startY), std::fabs(e->mapY - startY) + 1.0) << "segment " << i << ", frame " << f;
        }
    }
}

TEST_F(Stage6CrawlerTest, PauseAndNapalmByDifficulty)
{
    // Difficulty -> pause length, and the napalm within it.
    struct Case { uint16_t difficulty; int pause; };
    const Case cases[] = {{DIFF_EASY, 64}, {DIFF_NORMAL, 64}, {DIFF_HARD, 32}, {DIFF_ULTRA, 32}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        gPlayerMapX = gPlayerMapY = 0.0;
        Enemy* e = Crawler(0, 0);
        int stopped = 0, napalms = 0, spat = -1;
        for (int i = 0; i < 200; ++i) {
            EnemyS6_CorridorCrawler(e);
            stopped += e->phase == 0 && e->speed == 0.0 ? 1 : 0;
            if (spat < 0)
                for (const Bullet& b : gBullets)
                    if (b.typeId == 18) spat = stopped;
        }
        // Its fire count starts on the stopped frame a third of the pause in and rises that
        // frame too; the mouth takes a cell at counts 3, 6 and 9 and spits at 12, ten frames on.
        EXPECT_EQ(spat, c.pause / 3 + 10) << c.difficulty;
        for (const Bullet& b : gBullets) {
            if (b.typeId != 18) continue;
            ++napalms;
            EXPECT_EQ(b.angle, e->angle) << "spat straight ahead";
            EXPECT_EQ(b.baseSpeed, 2.4);
            EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(2, 2.4)) << c.difficulty;
        }
        EXPECT_EQ(stopped, c.pause) << c.difficulty;
        EXPECT_EQ(napalms, 1) << c.difficulty;
    }
}

TEST_F(Stage6CrawlerTest, MouthOpensToSpitAndClosesAgainAThirdOfACellAFrame)
{
    gPlayerMapX = gPlayerMapY = 0.0;
    Enemy* e = Crawler(0, 0);
    auto napalms = [] {
        int n = 0;
        for (const Bullet& b : gBullets) n += b.typeId == 18 ? 1 : 0;
        return n;
    };
    std::vector<int16_t> opening;
    for (int i = 0; i < 200 && napalms() == 0; ++i) {
        UpdateEnemy(e, e->slotIndex);
        if (e->frame > 0) opening.push_back(e->frame);
    }
    ASSERT_EQ(napalms(), 1);
    // The fire counter steps the mouth up every 3rd frame and spits with it wide open.
    EXPECT_EQ(opening, (std::vector<int16_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    // The closing count takes its first step in the spitting frame: cell 2 two frames on.
    std::vector<int16_t> closing;
    for (int i = 0; i < 12; ++i) {
        UpdateEnemy(e, e->slotIndex);
        closing.push_back(e->frame);
    }
    EXPECT_EQ(closing, (std::vector<int16_t>{3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(napalms(), 1);
}

TEST_F(Stage6CrawlerTest, LauncherLaunchesByDifficultyAndCrossing)
{
    // Difficulty, placement angle -> crawlers launched as the view scrolls down past it; the
    // hatch's set-up step from its placement into the view, back from its facing and across
    // it toward the view's lower side.
    struct Case { uint16_t difficulty; int angle; int launches; double stepX, stepY; };
    const Case cases[] = {{DIFF_NORMAL, 0, 1, -16.0, 16.0}, {DIFF_HARD, 0, 2, -16.0, 16.0},
                          {DIFF_HARD, 76, 1, -16.0, 16.0}, {DIFF_EASY, 332, 1, 16.0, -16.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gDifficulty = c.difficulty;
        gScrollY = -1000.0;
        const double placedY = ViewToMapY(300.0);
        Enemy* l = SpawnEnemyOfType(64, 29, 3, nullptr, c.angle, 0, 0, 0, 1384.0, placedY);
        EnemyS6_Launcher(l);
        EXPECT_EQ(l->mapX, 1384.0 + c.stepX) << c.angle;
        EXPECT_EQ(l->mapY, placedY + c.stepY) << c.angle;
        for (int i = 0; i < 500; ++i) {
            gScrollY -= 1.0;   // the view moves down the map: the launcher rises in the view
            EnemyS6_Launcher(l);
        }
        int crawlers = 0;
        for (const Enemy& e : gEnemies) {
            if (e.typeId != 28) continue;
            ++crawlers;
            // Each leaves 32 behind the hatch, against the way it faces, heading that way,
            // with the route of the hatch's kind 3 (up, then toward the aim point).
            EXPECT_DOUBLE_EQ(e.mapX, RotateOffsetX(l->mapX, -32.0, 0.0, l->angle)) << c.angle;
            EXPECT_DOUBLE_EQ(e.mapY, RotateOffsetY(l->mapY, -32.0, 0.0, l->angle)) << c.angle;
            EXPECT_EQ(e.angle, l->angle) << c.angle;
            EXPECT_EQ(e.frame, 1011) << c.angle;
        }
        EXPECT_EQ(crawlers, c.launches) << c.difficulty << " " << c.angle;
    }
}

// A napalm shot brakes once it has reached the ship's line, never before it has flown 96
// pixels and always once it has flown 256, whichever way it flies; it bursts where it stops.
TEST_F(Stage6CrawlerTest, NapalmBrakesAtTheShipsLineWithinItsRangeAndBurstsWhereItStops)
{
    // Heading, how far ahead the ship is -> distance flown when it starts braking (3 a frame).
    struct Case { int heading; double shipAhead; double brakesAt; };
    const Case cases[] = {{0, 150.0, 150.0},   {256, 150.0, 150.0}, {512, 150.0, 150.0}, {768, 150.0, 150.0},
                          {256, 30.0, 99.0},   {256, -60.0, 99.0},  {256, 1000.0, 258.0}, {768, 1000.0, 258.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " ship " << c.shipAhead);
        InitAllBullets();
        const double dx = c.heading == 0 ? 1.0 : c.heading == 512 ? -1.0 : 0.0;
        const double dy = c.heading == 256 ? 1.0 : c.heading == 768 ? -1.0 : 0.0;
        // Start behind the view's centre so that the whole flight stays in view.
        const double x0 = -130.0 * dx, y0 = -130.0 * dy;
        gPlayerX = x0 + dx * c.shipAhead;
        gPlayerY = y0 + dy * c.shipAhead;
        Bullet* b = SpawnBullet(18, 1, 1, 0, 0, ViewToMapX(x0), ViewToMapY(y0), 3.0, c.heading, -1.0);
        ASSERT_NE(b, nullptr);
        {
            SoundRequests sounds;
            UpdateBulletRange(0, 384);
            EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{49});
            EXPECT_EQ(b->size, 16.0);
            ExpectMetExactlyWithinCircles(b->mapX, b->mapY, b->drawAngle, false, {{0.0, 0.0, 4}}, [&](double px, double py) {
                return HitTestBulletCircles(b, CIRCLE_PROBE_RADIUS, px, py);
            });
        }
        double brakeAt = -1.0;
        int braking = 0;
        std::vector<uint16_t> cells;
        for (int f = 0; f < 200 && b->typeId == 18 && b->state != BULLET_DYING; ++f) {
            UpdateBulletRange(0, 384);
            cells.push_back(b->animFrame);
            if (brakeAt < 0.0 && b->mode == 1) {
                brakeAt = (b->viewX - x0) * dx + (b->viewY - y0) * dy;
            } else if (b->mode == 1 && ++braking == 1) {
                EXPECT_DOUBLE_EQ(b->speed, 3.0 - 3.0 / 20.0);
            }
        }
        EXPECT_NEAR(brakeAt, c.brakesAt, 1e-9);
        // It brakes by a twentieth of its speed a frame (the last step may leave a rounding
        // crumb for one frame more).
        EXPECT_NEAR(braking, 20, 1);
        // Its flight cells 4 to 7, a step on every third frame of its age.
        for (size_t f = 0; f < cells.size(); ++f) EXPECT_EQ(cells[f], 4 + (f + 1) / 3 % 4) << "flight frame " << f + 1;
        ASSERT_EQ(b->state, BULLET_DYING);
        UpdateBulletRange(0, 384);
        const Bullet* blast = nullptr;
        for (const Bullet& o : gBullets)
            if (o.typeId == 17) blast = &o;
        ASSERT_NE(blast, nullptr);
        EXPECT_NEAR(blast->mapX, b->mapX, 1e-9);
        EXPECT_NEAR(blast->mapY, b->mapY, 1e-9);
    }
    gPlayerX = gPlayerY = 0.0;
}

// The head is met within its one circle of 13, 5 ahead of its centre, and each segment
// within one of 17 on its own; it takes 800 to bring down, for 5600 points, and dies with a
// small burst and the enemy death sound (the second set's, 36), gone two frames later.
TEST_F(Stage6CrawlerTest, HeadAndSegmentsAreMetWithinTheirCirclesAndTheHeadFallsAt800For5600)
{
    Enemy* e = Crawler(0, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    UpdateEnemy(e, e->slotIndex);   // the segments set themselves up
    EXPECT_EQ(e->radius, 48.0);
    ExpectMetExactlyWithinCircles(e->mapX, e->mapY, e->angle, false, {{5.0, 0.0, 13}}, [&](double px, double py) {
        return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
    });
    for (int i : {0, 12}) {
        Part* p = OwnedPart(e, true, i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->radius, 32.0);
        EXPECT_EQ(p->frame, i == 12 ? 5 : 0) << "segment " << i;
        ExpectMetExactlyWithinCircles(p->mapX, p->mapY, p->drawAngle, false, {{0.0, 0.0, 17}}, [&](double px, double py) {
            return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
        });
    }
    EXPECT_EQ(OwnedPart(e, true, 11)->frame, 4);
    DamageEnemy(e, 799);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    EXPECT_EQ(gScore, 0);
    DamageEnemy(e, 1);
    EXPECT_EQ(e->state, ENEMY_DYING);
    EXPECT_EQ(gScore, 5600);
    SoundRequests sounds;
    const int effectsBefore = [] {
        int n = 0;
        for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE ? 1 : 0;
        return n;
    }();
    EnemyS6_CorridorCrawler(e);
    EXPECT_EQ(e->state, ENEMY_FINISHED);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{36});
    int effects = 0;
    for (const Effect& fx : gEffects) effects += fx.state != EFFECT_FREE ? 1 : 0;
    EXPECT_GT(effects, effectsBefore) << "a burst where it died";
    EnemyS6_CorridorCrawler(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
}

// Buried in wall both 40 ahead of its head and 40 behind, the head cannot be met. Row 37,
// the head at x 1384 (tile 43) heading right.
TEST_F(Stage6CrawlerTest, BuriedBothWaysAlongItsHeadingItCannotBeMet)
{
    struct Case { std::vector<int> fullTiles; bool buried; };
    const Case cases[] = {{{42, 43, 44}, true}, {{43, 44}, false}, {{42, 43}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tiles from " << c.fullTiles.front() << " to " << c.fullTiles.back());
        InitAllEnemies();
        InitAllParts();
        std::vector<std::vector<int>> rows(60, std::vector<int>(80, 0));
        for (const int column : c.fullTiles) rows[37][column] = 1;
        UseCollisionGrid(rows);
        Enemy* e = Crawler(0, 0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        UpdateEnemy(e, e->slotIndex);
        EXPECT_EQ(e->collisionMode, c.buried ? 0 : 2);
    }
    ResetStageMapGrids();
}

// Its head shot down, the body segments die with it: in the head's next frame each bursts
// once where it lies, in a tiny explosion of the second set's colours, and all go at once.
TEST_F(Stage6CrawlerTest, ItsSegmentsBurstWhereTheyLieTheFrameAfterTheHeadAndGoWithIt)
{
    Enemy* e = Crawler(0, 0);
    for (int f = 0; f < 3; ++f) UpdateEnemy(e, e->slotIndex);
    std::vector<Part*> segments;
    for (int i = 0; i < 13; ++i) {
        Part* p = OwnedPart(e, true, i);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->state, PART_ACTIVE);
        segments.push_back(p);
    }
    struct Made { int32_t kind; uint8_t variant; double x, y; bool operator==(const Made&) const = default; };
    const auto made = [] {
        std::vector<Made> all;
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE) all.push_back({fx.kind, fx.variant, fx.mapX, fx.mapY});
        return all;
    };
    DamageEnemy(e, 800);
    ASSERT_EQ(e->state, ENEMY_DYING);
    UpdateEnemy(e, e->slotIndex);
    for (const Part* p : segments) EXPECT_EQ(p->state, PART_DYING) << "segment " << p->listIndex;
    std::vector<std::pair<double, double>> places;
    for (const Part* p : segments) places.emplace_back(p->mapX, p->mapY);
    const uint32_t seed = GameRandomSeed();
    InitAllEffects();
    UpdateEnemy(e, e->slotIndex);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    for (const Part* p : segments) EXPECT_EQ(p->state, PART_REMOVE) << "segment " << p->listIndex;
    const std::vector<Made> bursts = made();
    const uint32_t after = GameRandomSeed();
    InitAllEffects();
    srand_game(seed);
    for (const auto& [x, y] : places) SpawnTinyExplosion(1, x, y);
    EXPECT_EQ(bursts, made());
    srand_game(after);
}

// After its second turn the head goes straight on; once it has travelled more than 416 it
// is leaving, and a leaving head stops on the first frame it starts more than 1.5 times its
// radius (72) outside the view. Its body then gathers on it, and it goes as the last
// segment's fourth recorded step lies on its own newest one.
TEST_F(Stage6CrawlerTest, AfterItsTurnsItLeavesPast416AndGoesWhenItsBodyHasGatheredOutsideTheView)
{
    Enemy* e = Crawler(0, 0);   // up, then right again: it leaves the view to the right
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    double leavingFrom = -1.0, lastStraight = -1.0, stopX = -1.0;
    int gathered = -1, removed = -1;
    for (int f = 0; f < 300 && removed < 0; ++f) {
        const double travelled = e->scratch1, speed = e->speed, x = e->mapX + gScrollX;
        const int16_t phase = e->phase;
        UpdateEnemy(e, e->slotIndex);
        if (e->state == ENEMY_REMOVE) {
            removed = f;
            break;
        }
        if (phase == 99 && e->phase == 99) lastStraight = travelled;
        if (phase == 99 && e->phase == 100) leavingFrom = travelled;
        if (phase >= 99) {
            // It counts what it travels all the way out.
            EXPECT_EQ(e->scratch1, travelled + speed) << "frame " << f;
        }
        if (e->phase == 100 && e->speed == 0.0) {
            if (stopX < 0.0) stopX = x;
            EXPECT_EQ(e->mapX + gScrollX, stopX) << "it stays stopped, frame " << f;
        }
        const Part* last = OwnedPart(e, true, 12);
        ASSERT_NE(last, nullptr);
        if (gathered < 0 && stopX > 0.0 && last->mapX == std::trunc(e->mapX) && last->mapY == std::trunc(e->mapY))
            gathered = f;
    }
    EXPECT_EQ(lastStraight, 416.0) << "still straight on at 416";
    EXPECT_EQ(leavingFrom, 424.0);
    EXPECT_GT(stopX, 840.0);
    EXPECT_LE(stopX, 848.0) << "stopped on the first frame past 840, 8 a frame";
    ASSERT_GT(gathered, 0) << "the body gathers on the stopped head";
    EXPECT_EQ(removed, gathered + 5) << "four more steps recorded, then checked on the next frame";
}

}  // namespace
