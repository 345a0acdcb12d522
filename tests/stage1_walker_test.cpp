// Stage 1's legged walker on a small floor map: its walking speed by slot, its bursts by
// difficulty, standing still while it fires, and which of its leg segments a shot can hurt.
#include <gtest/gtest.h>
#include <set>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/map_grids.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "playfield/player_shot_hits.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/hit_detection.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/spawn_match.h"

namespace {

constexpr int32_t CODE_WALKER = 64 + 28;

class Stage1Walker : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gScrollDir = 0;
        gScrollSpeed = 1.0;
        // 30 columns, 12 rows: a floor at row 9 (map y 288).
        std::vector<std::vector<int>> rows(12, std::vector<int>(30, 0));
        for (int r = 9; r < 12; ++r)
            for (int c = 0; c < 30; ++c) rows[r][c] = 1;
        UseCollisionGrid(rows);
    }
    void TearDown() override
    {
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    Enemy* SpawnWalker()
    {
        Enemy* walker = SpawnEnemy(CODE_WALKER, 0, 0, nullptr, 0, 0, 0, 500.0, 272.0);
        EXPECT_NE(walker, nullptr);
        UpdateEnemy(walker, walker->slotIndex);
        EXPECT_EQ(walker->state, ENEMY_ACTIVE);
        EXPECT_EQ(walker->partCountB, 15);
        return walker;
    }
};

struct BurstCase { uint16_t difficulty; int every; int shotEvery; double sweep; };

class Stage1WalkerBursts : public Stage1Walker, public testing::WithParamInterface<BurstCase> {};

TEST_P(Stage1WalkerBursts, BurstsComeAtTheDifficultysIntervalAndTheWalkerStandsWhileFiring)
{
    gDifficulty = GetParam().difficulty;
    gPlayerMapX = 200.0;
    gPlayerMapY = 250.0;
    Enemy* walker = SpawnWalker();
    const Part* mount = PartOfEntry(walker->partsB[14]);
    ASSERT_NE(mount, nullptr);
    std::vector<int> starts;
    std::vector<int> shots;   // frames on which the barrels fired
    const Part* barrel = PartOfEntry(walker->partsB[12]);
    ASSERT_NE(barrel, nullptr);
    double sweep = 0.0;       // a barrel's first turn in a burst
    std::vector<std::vector<int>> firstBurst;
    int16_t previous = 0;
    double back = 0.0;        // its first turn back to rest after a burst
    // A burst starts, and within it the barrels fire, at their own balanced times.
    const int32_t burstAt = BalancedInterval(1, 20, 0);
    int32_t shotAt = BalancedInterval(1, 1, 0);
    if (shotAt == GetParam().shotEvery) shotAt = GetParam().shotEvery - 1;
    for (int f = 0; f < 3 * GetParam().every + 200 && starts.size() < 3; ++f) {
        const double relative = barrel->workF[1];
        const int32_t mountClock = mount->fireClock, barrelClock = barrel->fireClock;
        UpdateEnemy(walker, walker->slotIndex);
        if (previous > 0 && mount->workPhase > 0 && sweep == 0.0) sweep = std::fabs(barrel->workF[1] - relative);
        if (mount->workPhase == 0 && back == 0.0) back = std::fabs(barrel->workF[1] - relative);
        if (std::any_of(std::begin(gBullets), std::end(gBullets), [](const Bullet& b) { return b.typeId >= 0; })) {
            EXPECT_EQ(barrelClock % GetParam().shotEvery, shotAt) << "a barrel's shot, frame " << f;
        }
        if (previous == 0 && mount->workPhase > 0) {
            EXPECT_EQ(mountClock % GetParam().every, burstAt) << "frame " << f;
            starts.push_back(f);
            // The ship moves on as the first burst starts: the walker holds its ground while
            // it fires and walks to its new stand point only after the burst.
            if (starts.size() == 1) gPlayerMapX = 150.0;
        }
        // Both barrels fire one long shot each at 2.8, on the same frames.
        int fired = 0;
        for (const Bullet& b : gBullets) {
            if (b.typeId < 0) continue;
            ++fired;
            EXPECT_EQ(b.typeId, 3);
            EXPECT_EQ(b.baseSpeed, 2.8);
            EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
            EXPECT_GE(b.slotIndex, 128);
            // Each from 33 px out along a barrel, in the barrel's direction.
            const Part* from = nullptr;
            for (const int i : {12, 13}) {
                const Part* p = PartOfEntry(walker->partsB[i]);
                if (p && std::fabs(b.mapX - RotateOffsetX(p->mapX, 33, 0, p->drawAngle)) < 1e-9 &&
                    std::fabs(b.mapY - RotateOffsetY(p->mapY + p->drawOffsetY, 33, 0, p->drawAngle)) < 1e-9)
                    from = p;
            }
            ASSERT_NE(from, nullptr) << "frame " << f;
            EXPECT_EQ(b.angle, static_cast<int>(from->angle));
        }
        if (fired > 0) {
            EXPECT_EQ(fired, 2) << "frame " << f;
            shots.push_back(f);
            // Each barrel is kicked back 8 by its shot (seen after the frame's easing by 0.5).
            for (const int i : {12, 13}) EXPECT_EQ(PartOfEntry(walker->partsB[i])->recoil, 7.5) << "frame " << f;
            // The first burst's volleys, as turns from the mount's direction.
            if (starts.size() == 1) {
                std::vector<int> turns;
                for (const Bullet& b : gBullets)
                    if (b.typeId >= 0) turns.push_back(WrapAngleInt(b.angle - static_cast<int>(mount->drawAngle)));
                std::sort(turns.begin(), turns.end());
                firstBurst.push_back(turns);
            }
        }
        InitAllBullets();
        // It brakes to a stand within a few frames of the burst start and stays until the end.
        if (mount->workPhase > 16) {
            EXPECT_EQ(walker->velX, 0.0) << "frame " << f;
        }
        previous = mount->workPhase;
    }
    // It stands within 16 of its new stand point, 160 beside the ship.
    EXPECT_NEAR(walker->mapX, 310.0, 16.0);
    EXPECT_EQ(walker->velX, 0.0) << "it stands at its stand point";
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[2] - starts[1], GetParam().every);
    // The barrels sweep across the line of fire to 16 past it each way; the burst ends
    // with the volley fired there.
    ASSERT_GE(firstBurst.size(), 2u);
    EXPECT_EQ(firstBurst.back(), (std::vector<int>{16, 1008}));
    // Within a burst the barrels fire at their own period; bursts are far apart.
    std::vector<int> gaps;
    for (size_t i = 1; i < shots.size(); ++i)
        if (shots[i] - shots[i - 1] < 3 * GetParam().shotEvery) gaps.push_back(shots[i] - shots[i - 1]);
    ASSERT_GE(gaps.size(), 3u);
    for (const int gap : gaps) EXPECT_EQ(gap, GetParam().shotEvery);
    EXPECT_NEAR(sweep, GetParam().sweep, 0.005);
    // Between bursts a barrel swings back to rest three times as fast as it sweeps.
    EXPECT_NEAR(back, 3.0 * sweep, 1e-9);
    // With the ship crossing to its right the mount turns round by 16 a frame and starts no
    // burst before it faces right exactly.
    for (int f = 0; f < 400 && mount->workPhase > 0; ++f) UpdateEnemy(walker, walker->slotIndex);
    ASSERT_EQ(mount->workPhase, 0);
    ASSERT_EQ(mount->drawAngle, 512.0);
    gPlayerMapX = walker->mapX + 200.0;
    int turning = 0;
    for (int f = 0; f < 64 && mount->drawAngle != 0.0; ++f) {
        const double before = mount->drawAngle;
        UpdateEnemy(walker, walker->slotIndex);
        EXPECT_DOUBLE_EQ(std::fabs(AngleDiff(mount->drawAngle, before)), 16.0) << f;
        if (mount->drawAngle != 0.0) {
            EXPECT_EQ(mount->workPhase, 0) << f;
        }
        ++turning;
    }
    EXPECT_EQ(turning, 32);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1WalkerBursts,
                         testing::Values(BurstCase{DIFF_EASY, 576, 21, 0.56}, BurstCase{DIFF_NORMAL, 452, 16, 0.71},
                                         BurstCase{DIFF_HARD, 328, 12, 0.98}, BurstCase{DIFF_INSANE, 204, 7, 1.57},
                                         BurstCase{DIFF_ULTRA, 156, 5, 2.05}));

// The walking speed depends on the slot: 2.8, 3.2 and 3.6 pixels a frame for slots whose
// index leaves 0, 1 and 2 over three.
TEST_F(Stage1Walker, ThreeWalkersInConsecutiveSlotsWalkAtTheirSlotsSpeed)
{
    gPlayerMapX = 100.0;   // far to their left: each walks the whole time
    gPlayerMapY = 250.0;
    Enemy* walkers[3];
    for (int i = 0; i < 3; ++i) walkers[i] = SpawnWalker();
    ASSERT_EQ(walkers[1]->slotIndex, walkers[0]->slotIndex + 1);
    ASSERT_EQ(walkers[2]->slotIndex, walkers[0]->slotIndex + 2);
    double fastest[3] = {0.0, 0.0, 0.0};
    // A root leg segment's joint turns by 1 + trunc(|velX| / 3 x 9 x 20 / 8) a frame.
    std::vector<std::pair<double, int>> turns[3];
    // A knee bends by 4 a frame toward 128 and a foot toward 64 while the joint swings
    // inside its window (64..448 for the even legs, 576..960 for the odd) with the walker
    // moving; else either straightens by 8.
    int feetOut = 0, straightened = 0;
    std::set<int> bobs;
    for (int f = 0; f < 40; ++f) {
        int16_t joints[3];
        int32_t bends[3][15];
        for (int i = 0; i < 3; ++i) {
            joints[i] = PartOfEntry(walkers[i]->partsB[0])->jointAngle;
            for (int e = 0; e < walkers[i]->partCountB; ++e) bends[i][e] = PartOfEntry(walkers[i]->partsB[e])->workInts[0];
        }
        for (Enemy* w : walkers) UpdateEnemy(w, w->slotIndex);
        for (int i = 0; i < 3; ++i) {
            // The body bobs by up to 4 with the first root's joint as it stood when it stepped.
            const int bob = static_cast<int>(std::fabs(4.0 * std::cos(WrapAngleInt(joints[i]) * M_PI / 512.0)) + 1e-9);
            EXPECT_EQ(walkers[i]->drawOffsetY, bob + walkers[i]->waitTimer - 4) << "walker " << i << " frame " << f;
            bobs.insert(bob);
            fastest[i] = std::max(fastest[i], std::fabs(walkers[i]->velX));
            const int turn = std::abs(WrapAngleInt(PartOfEntry(walkers[i]->partsB[0])->jointAngle - joints[i] + 512) - 512);
            if (walkers[i]->velX != 0.0) turns[i].push_back({std::fabs(walkers[i]->velX), turn});
            for (int e = 0; e < walkers[i]->partCountB; ++e) {
                const Part* seg = PartOfEntry(walkers[i]->partsB[e]);
                if (seg->frame < 2 || seg->frame > 5 || seg->age < 3) continue;
                const bool even = seg->frame % 2 == 0;
                const int32_t j = seg->jointAngle;
                const bool swinging = (even ? j > 64 && j < 448 : j > 576 && j < 960) && walkers[i]->velX != 0.0;
                const int32_t target = swinging ? (seg->frame < 4 ? 128 : 64) : 0;
                const int32_t k = bends[i][e];
                const int32_t step = swinging ? 4 : 8;
                EXPECT_EQ(seg->workInts[0], k < target ? std::min(k + step, target) : std::max(k - step, target))
                    << "walker " << i << " segment " << seg->frame << " frame " << f;
                feetOut += swinging && seg->frame >= 4 && seg->workInts[0] == 64;
                straightened += !swinging && k > 0 && seg->workInts[0] == 0;
            }
        }
    }
    EXPECT_GT(feetOut, 0);
    EXPECT_GT(straightened, 0);
    EXPECT_GE(bobs.size(), 3u) << "the legs' cycle moves the bob";
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(turns[i].empty());
        for (const auto& [speed, turn] : turns[i])
            EXPECT_EQ(turn, 1 + static_cast<int>(speed / 3.0 * 9.0 * (20.0 / 8.0))) << "walker " << i << " at " << speed;
    }
    for (int i = 0; i < 3; ++i) {
        const int slot = walkers[i]->slotIndex;
        const double want = slot % 3 == 0 ? 2.8 : slot % 3 == 1 ? 3.2 : 3.6;
        EXPECT_DOUBLE_EQ(fastest[i], want) << "slot " << slot;
        EXPECT_LT(walkers[i]->mapX, 500.0 - 10 * want) << "it walked toward its stand point";
    }
}

// Full-block chips in column 12 (map x 384 to 415) across its way to the ship: every step
// that would put its centre into them is taken back, and it stands there with no speed.
TEST_F(Stage1Walker, AStepIntoAFullBlockIsNotTakenAndTheWalkerLosesItsSpeed)
{
    gPlayerMapX = 100.0;
    gPlayerMapY = 250.0;
    for (int row = 0; row < 9; ++row) gSlopeGrid[row][12] = 64;
    Enemy* walker = SpawnWalker();
    int stopped = -1;
    for (int f = 0; f < 60; ++f) {
        const double x = walker->mapX;
        UpdateEnemy(walker, walker->slotIndex);
        ASSERT_GE(walker->mapX, 416.0) << "frame " << f;
        if (stopped < 0 && walker->mapX == x && x < 480.0) stopped = f;
    }
    ASSERT_GT(stopped, 0);
    EXPECT_LT(walker->mapX, 416.0 + 3.6);
    EXPECT_EQ(walker->velX, 0.0);
    EXPECT_EQ(walker->speed, 0.0);
    EXPECT_DOUBLE_EQ(walker->viewX, walker->mapX - 384.0);
}

TEST_F(Stage1Walker, OnlyTheLegTipsCollideAndAShotOnATipHurtsTheWalkerWhoseKillPays8000)
{
    gPlayerMapX = 200.0;
    gPlayerMapY = 250.0;
    Enemy* walker = SpawnWalker();
    for (int f = 0; f < 3; ++f) UpdateEnemy(walker, walker->slotIndex);
    const Part* tip = PartOfEntry(walker->partsB[2]);
    ASSERT_NE(tip, nullptr);
    // Four legs of three segments, each chained to the one before it 31 px out; the front
    // legs take the even cells, the back legs the odd ones.
    const int cells[12] = {0, 2, 4, 1, 3, 5, 0, 2, 4, 1, 3, 5};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(testing::Message() << "leg segment " << i);
        const Part* leg = PartOfEntry(walker->partsB[i]);
        ASSERT_NE(leg, nullptr);
        EXPECT_EQ(leg->frame % 6, cells[i]);
        if (i % 3 == 0) {
            EXPECT_EQ(leg->parentPart, nullptr);
        } else {
            EXPECT_EQ(leg->parentPart, PartOfEntry(walker->partsB[i - 1]));
            EXPECT_EQ(leg->offsetX, 31.0);
            // Hung straight on at the end of the segment before it.
            const Part* parent = leg->parentPart;
            EXPECT_NEAR(std::hypot(leg->mapX - parent->mapX, leg->mapY - parent->mapY), 31.0, 1e-9);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const Part* leg = PartOfEntry(walker->partsB[i]);
        const bool isTip = i % 3 == 2;
        EXPECT_EQ(leg->collisionMode, isTip ? 2 : 0) << "leg segment " << i;
        if (isTip) {
            EXPECT_EQ(leg->ownDamage, 0);   // its circles stand for the body
        }
    }
    // A tip's circles stand for the body.
    MakeShot(61, RotateOffsetX(tip->mapX, 54, 0, tip->drawAngle), RotateOffsetY(tip->mapY, 54, 0, tip->drawAngle), 2, 100);
    TestPlayerShotsOnEnemy(walker);
    EXPECT_LT(walker->hitPoints, 1600);
    DamageEnemy(walker, 5000);
    EXPECT_EQ(gScore, 8000);
    // Dying it settles onto its drawn bob; the next frame the body blows up where it lies (a
    // large blast, its flash of kind 1) and each leg tip, dying after it, bursts in two
    // standing blasts 16 and 48 along it (effects of kind 2).
    const double settled = walker->mapY + walker->drawOffsetY;
    InitAllEffects();
    UpdateEnemy(walker, walker->slotIndex);
    EXPECT_EQ(walker->state, ENEMY_FINISHED);
    EXPECT_EQ(walker->mapY, settled);
    EXPECT_EQ(walker->drawOffsetY, 0);
    spawn_match::ExpectSameSpawns([&] { UpdateEnemy(walker, walker->slotIndex); },
                                  [&] {
                                      SpawnLargeExplosionB(1, 1, walker->mapX, settled);
                                      for (const int i : {2, 5, 8, 11}) {
                                          const Part* legTip = PartOfEntry(walker->partsB[i]);
                                          for (const double along : {16.0, 48.0}) {
                                              const int draw = rand_game() % 1024;
                                              SpawnEffect(2, static_cast<uint16_t>(draw), 0, 0,
                                                          RotateOffsetX(legTip->mapX, along, 0, legTip->drawAngle),
                                                          RotateOffsetY(legTip->mapY, along, 0, legTip->drawAngle), 0.0, 1.0);
                                          }
                                      }
                                  },
                                  "the walker's end");
    EXPECT_EQ(walker->state, ENEMY_REMOVE);
    int flashes = 0;
    for (const Effect& e : gEffects)
        flashes += e.state != EFFECT_FREE && e.variant == 0 && e.kind == 1 && e.mapX == walker->mapX && e.mapY == settled;
    EXPECT_EQ(flashes, 1);
    for (const int i : {2, 5, 8, 11}) {
        const Part* legTip = PartOfEntry(walker->partsB[i]);
        ASSERT_NE(legTip, nullptr);
        for (const double along : {16.0, 48.0}) {
            const double x = RotateOffsetX(legTip->mapX, along, 0, legTip->drawAngle);
            const double y = RotateOffsetY(legTip->mapY, along, 0, legTip->drawAngle);
            int found = 0;
            for (const Effect& e : gEffects)
                found += e.state != EFFECT_FREE && e.kind == 2 && e.mapX == x && e.mapY == y && e.speed == 0.0;
            EXPECT_EQ(found, 1) << "tip " << i << ", " << along << " along";
        }
    }
}

// The body is met within its five circles, each leg tip within its four along the segment;
// the gun mount takes the mount's cell and both barrels the barrel's.
TEST_F(Stage1Walker, BodyAndTipsAreMetExactlyWithinTheirCirclesAndTheGunPiecesTakeTheirCells)
{
    gPlayerMapX = 200.0;
    gPlayerMapY = 250.0;
    Enemy* walker = SpawnWalker();
    for (int f = 0; f < 3; ++f) UpdateEnemy(walker, walker->slotIndex);
    {
        SCOPED_TRACE("body");
        ExpectMetExactlyWithinCircles(
            walker->mapX, walker->mapY + walker->drawOffsetY, walker->angle, walker->turnFrame >= 2,
            {{0, 0, 24}, {-26, -26, 15}, {-26, 26, 15}, {26, -26, 15}, {26, 26, 15}}, [&](double px, double py) {
                return HitTestEnemyCircles(walker, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
            });
    }
    for (const int i : {2, 5, 8, 11}) {
        SCOPED_TRACE(testing::Message() << "tip " << i);
        Part* tip = PartOfEntry(walker->partsB[i]);
        ASSERT_NE(tip, nullptr);
        ExpectMetExactlyWithinCircles(tip->mapX, tip->mapY + tip->drawOffsetY, tip->drawAngle, tip->turnFrame >= 2,
                                      {{0, 0, 12}, {18, 0, 12}, {36, 0, 12}, {54, 0, 12}},
                                      [&](double px, double py) {
                                          return HitTestPartCircles(tip, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
    }
    EXPECT_EQ(PartOfEntry(walker->partsB[14])->frame, 0);
    EXPECT_EQ(PartOfEntry(walker->partsB[12])->frame, 1);
    EXPECT_EQ(PartOfEntry(walker->partsB[13])->frame, 1);
}

// A walker standing at its stand point plants its near-side feet: each tip segment reaches
// 64 px down to the floor, so the foot's end is drawn on the floor line, not sunk into it.
TEST_F(Stage1Walker, AStandingWalkersNearSideFeetEndOnTheFloorLine)
{
    gPlayerMapX = 340.0;   // its stand point is where it enters: it never walks
    gPlayerMapY = 250.0;
    Enemy* walker = SpawnWalker();
    for (int f = 0; f < 30; ++f) UpdateEnemy(walker, walker->slotIndex);
    ASSERT_DOUBLE_EQ(walker->mapX, 500.0);
    ASSERT_EQ(walker->velX, 0.0);
    for (const int i : {2, 5}) {
        const Part* tip = PartOfEntry(walker->partsB[i]);
        ASSERT_NE(tip, nullptr);
        EXPECT_NEAR(RotateOffsetY(tip->mapY + tip->drawOffsetY, 64, 0, tip->drawAngle), 288.0, 1.0) << "tip " << i;
        // The foot stands upright: its end is straight below where the segment is drawn.
        EXPECT_NEAR(RotateOffsetX(tip->mapX, 64, 0, tip->drawAngle), tip->mapX, 1e-9) << "tip " << i;
    }
}

} // namespace
