// What each stage 4 gun and launcher makes, stepped through the dispatchers: the kind,
// speed and fan of its first shot or volley, where it points, and the time to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "playfield/angles.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "stages/stage1-4/stage4_parts.h"
#include "tests/stage34_objects_fixture.h"

namespace {

class Stage4GunsTest : public Stage34ObjectsTest {
protected:
    // The guns aim at a decoy held still at view (0, 100); its view place is taken from the
    // map again each frame, as the scroll moves under it.
    static void HoldDecoyAt0_100()
    {
        gDecoyOut = 1;
        gDecoyMapX = ViewToMapX(0.0);
        gDecoyMapY = ViewToMapY(100.0);
        KeepDecoyInView();
    }
    static void KeepDecoyInView()
    {
        gDecoyX = MapToViewX(gDecoyMapX);
        gDecoyY = MapToViewY(gDecoyMapY);
    }

    static constexpr int32_t BOSS = 64 + 24, MINE = 64 + 27, POD = 64 + 28, MIDBOSS = 64 + 29, GUNNER = 64 + 30;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseStage(4);
    }

    static int Trunc(double angle) { return WrapAngleInt(static_cast<int32_t>(angle)); }

    // Where the pieces that fire a volley point: one angle a piece, taken after the
    // frame that fired (each piece turns before it fires, never after).
    static std::multiset<int> PieceAngles(const Enemy* e, bool listA, std::initializer_list<int> indices)
    {
        std::multiset<int> angles;
        for (int i : indices) angles.insert(Trunc(OwnedPart(e, listA, i)->angle));
        return angles;
    }
};

using Aim = std::multiset<int> (*)(const Enemy*);

TEST_F(Stage4GunsTest, FirstVolleyKindSpeedFanAndPeriodByDifficulty)
{
    struct Row {
        const char* name;
        int32_t code;
        double viewY;
        int32_t angle;
        uint16_t difficulty;
        int32_t bullet;
        double base;
        int16_t speedColumn;   // -1: the speed is not scaled for the difficulty
        std::vector<int> fan;  // each gun's shots, as turns from its last one, in firing order
        Aim aim;               // where each gun's last shot points
        int guns;              // guns in the first volley; 0: those whose muzzle is in the view; -1: none fires
        int16_t periodColumn;
        int32_t periodFactor;  // 0: the next volley is not looked at
        uint8_t blend;
        double muzzle = 0.0;   // px out along each gun's last shot from a piece (0: not looked at)
    };
    const Aim upward = [](const Enemy*) { return std::multiset<int>{768}; };
    const Aim turrets = [](const Enemy* e) { return PieceAngles(e, false, {8, 9, 10, 11, 12, 13}); };
    const Aim mouth = [](const Enemy* e) { return PieceAngles(e, false, {14}); };
    const Aim podCore = [](const Enemy* e) {
        return std::multiset<int>{Trunc(OwnedPart(e, false, 6)->drawAngle)};
    };
    const Aim heads = [](const Enemy* e) { return PieceAngles(e, true, {42, 47}); };
    const Aim core = [](const Enemy* e) { return PieceAngles(e, false, {1}); };
    const Aim left = [](const Enemy*) { return std::multiset<int>{512}; };
    const std::vector<int> grenades = {-96, 96, -48, 48, 0}, spread = {-80, 80, 0},
                           podFan = {-128, 128, -64, 64, 0};
    const Row rows[] = {
        {"mid-boss head, NORMAL", MIDBOSS, 0.0, 512, DIFF_NORMAL, 18, 5.6, -1, grenades, upward, 1, 2, 8, 0},
        {"mid-boss head, ULTRA", MIDBOSS, 0.0, 512, DIFF_ULTRA, 18, 5.6, -1, grenades, upward, 1, 2, 8, 0},
        {"mid-boss turrets, NORMAL", MIDBOSS, 0.0, 512, DIFF_NORMAL, 13, 1.6, 0, spread, turrets, -1, 0, 0, 0},
        // Its next spread, and the ULTRA mouth's next beam, fall while the sweep has the
        // piece off the view's edge; the period shows on the rows beside them.
        {"mid-boss turrets, HARD", MIDBOSS, 0.0, 512, DIFF_HARD, 13, 1.6, 0, spread, turrets, 6, 1, 0, 0, 12.0},
        {"mid-boss turrets, ULTRA", MIDBOSS, 0.0, 512, DIFF_ULTRA, 13, 1.6, 0, spread, turrets, 6, 1, 90, 0, 12.0},
        {"mid-boss mouth glow, NORMAL", MIDBOSS, 0.0, 512, DIFF_NORMAL, 4, 0.0, -1, {0}, mouth, 1, 1, 150, 0},
        {"mid-boss mouth glow, ULTRA", MIDBOSS, 0.0, 512, DIFF_ULTRA, 4, 0.0, -1, {0}, mouth, 1, 1, 0, 0},
        {"mid-boss mouth, NORMAL", MIDBOSS, 0.0, 512, DIFF_NORMAL, 9, 15.0, -1, {0}, mouth, 1, 1, 150, 0},
        {"mid-boss mouth, ULTRA", MIDBOSS, 0.0, 512, DIFF_ULTRA, 9, 15.0, -1, {0}, mouth, 1, 1, 0, 0},
        {"pod core, NORMAL", POD, 200.0, 768, DIFF_NORMAL, 17, 2.4, 0, podFan, podCore, 1, 0, 0, 0, 12.0},
        {"pod core, ULTRA", POD, 200.0, 768, DIFF_ULTRA, 17, 2.4, 0, podFan, podCore, 1, 0, 0, 0, 12.0},
        {"small gunner, EASY", GUNNER, 0.0, 256, DIFF_EASY, 2, 2.8, 0, {0}, left, 1, 2, 4, 0},
        {"small gunner, ULTRA", GUNNER, 0.0, 256, DIFF_ULTRA, 2, 2.8, 0, {0}, left, 1, 2, 4, 0},
        {"boss gun heads, NORMAL", BOSS, 0.0, 512, DIFF_NORMAL, 1, 2.0, 0, {0}, heads, 0, 2, 5, 1, 21.0},
        {"boss gun heads, ULTRA", BOSS, 0.0, 512, DIFF_ULTRA, 1, 2.0, 0, {0}, heads, 0, 2, 5, 1, 21.0},
        {"boss charged shot, HARD", BOSS, 0.0, 512, DIFF_HARD, 19, 6.0, 0, {0}, core, 1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        gDifficulty = r.difficulty;
        Enemy* e = Place(r.code, 0, 0.0, r.viewY, r.angle);
        // The decoy is the aim point: far to the left on the gunner's line, else on the
        // centre line, on the half of every turret; the ship stays far away and alive.
        gDecoyOut = 1;
        gDecoyMapX = r.code == GUNNER ? e->mapX - 5000.0 : ViewToMapX(0.0);
        gDecoyMapY = r.code == GUNNER ? e->mapY + 52.8 : ViewToMapY(100.0);
        std::vector<int> fired;
        std::vector<Bullet> first;
        std::multiset<int> aimed;
        for (int frame = 0; frame < 6000 && fired.size() < 2; ++frame) {
            KeepDecoyInView();
            if (r.code == MIDBOSS || r.code == BOSS) e->timeLimit = 3600;   // the first volleys, not the exit
            std::vector<Bullet> made;
            for (const Bullet& b : StepMaking())
                if (b.typeId == r.bullet) made.push_back(b);
            if (made.empty()) continue;
            if (fired.empty()) {
                first = made;
                if (r.aim != left) aimed = r.aim(e);
                // Each shot of a gun's fan leaves one muzzle, out along the gun (its last shot).
                const size_t n = r.fan.size();
                for (size_t i = 0; r.muzzle > 0.0 && i < made.size(); ++i) {
                    const int along = made[i - i % n + n - 1].angle;
                    bool fromAPiece = false;
                    for (const Part& p : gParts)
                        fromAPiece = fromAPiece || (p.typeId >= 0 && p.owner == e &&
                                                    std::fabs(made[i].mapX - (p.mapX + r.muzzle * gCosTable[along])) < 1e-9 &&
                                                    std::fabs(made[i].mapY - (p.mapY + p.drawOffsetY + r.muzzle * gSinTable[along])) < 1e-9);
                    EXPECT_TRUE(fromAPiece) << "shot " << i << ", " << r.muzzle << " px out along its gun";
                }
            }
            fired.push_back(frame);
        }
        gDecoyOut = 0;
        if (r.guns < 0) {
            EXPECT_TRUE(fired.empty()) << "aims only";
            TearDown();
            StoreSetFolder(store.path().string());
            continue;
        }
        ASSERT_FALSE(fired.empty());
        if (r.periodFactor > 0) {
            ASSERT_EQ(fired.size(), 2u);
            EXPECT_EQ(fired[1] - fired[0], BalancedInterval(r.periodColumn, r.periodFactor, r.blend));
        }
        const size_t n = r.fan.size();
        ASSERT_EQ(first.size() % n, 0u);
        std::multiset<int> lastShots;
        for (size_t i = 0; i < first.size(); ++i) {
            const Bullet& b = first[i];
            EXPECT_DOUBLE_EQ(b.speed, r.speedColumn < 0 ? r.base : 2.0 * BalancedBulletSpeed(r.speedColumn, r.base));
            EXPECT_DOUBLE_EQ(b.baseSpeed, r.base);
            if (r.code == MIDBOSS && (r.bullet == 4 || r.bullet == 9)) {
                // The glow and the beam's head ride the mouth 23 px out.
                EXPECT_EQ(b.parentPart, OwnedPart(e, false, 14));
                EXPECT_EQ(b.offsetX, 23.0);
                EXPECT_EQ(b.offsetY, 0.0);
                EXPECT_EQ(b.mode, 36);
            }
            if (r.bullet == 19) {
                // The charged shot hangs 128 px out on the core while it charges.
                EXPECT_EQ(b.parentPart, OwnedPart(e, false, 1));
                EXPECT_EQ(b.offsetX, 128.0);
                EXPECT_EQ(b.offsetY, 0.0);
                EXPECT_EQ(b.mode, 0);
            }
            const Bullet& last = first[i - i % n + n - 1];
            EXPECT_EQ(b.angle, WrapAngleInt(last.angle + r.fan[i % n])) << "shot " << i;
            if (i % n == n - 1) lastShots.insert(last.angle);
        }
        if (r.guns > 0) {
            EXPECT_EQ(static_cast<int>(lastShots.size()), r.guns);
        }
        const std::multiset<int> pointing = r.aim == left ? r.aim(e) : aimed;
        EXPECT_TRUE(std::includes(pointing.begin(), pointing.end(), lastShots.begin(), lastShots.end()))
            << "a shot along a gun";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A mine's burst, shot by shot in the order they leave: a large one alternates a 1.6 shot
// on the 32-step fan and a 1.2 shot 16 past it, a small one fires the 1.2 fan alone; every
// shot starts 12 (large) or 6 (small) px out from the burst centre along its own angle.
TEST_F(Stage4GunsTest, MineBurstsShotByShotAroundTheWayItFaces)
{
    struct Row {
        const char* name;
        int16_t subType;
        int32_t facing;
        uint16_t difficulty;
        double centre, out;
        bool large;
    };
    const Row rows[] = {
        {"large, facing left, NORMAL", 1, 512, DIFF_NORMAL, 17.0, 12.0, true},
        {"large, facing up, ULTRA", 1, 768, DIFF_ULTRA, 17.0, 12.0, true},
        {"small, facing down, EASY", 5, 256, DIFF_EASY, 8.0, 6.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        gDifficulty = r.difficulty;
        const Enemy* mine = Place(MINE, r.subType, 0.0, 0.0, r.facing);
        const double x = mine->mapX, y = mine->mapY;
        // The ship 100 px in front of it wakes it.
        gPlayerMapX = x + 100.0 * gCosTable[r.facing];
        gPlayerMapY = y + 100.0 * gSinTable[r.facing];
        std::vector<Bullet> burst;
        for (int i = 0; i < 200 && burst.empty(); ++i)
            for (const Bullet& b : StepMaking())
                if (b.typeId == 16) burst.push_back(b);
        struct Shot { int angle; double base; };
        std::vector<Shot> expected;
        for (int o = -256; o <= 256; o += 32) {
            if (!r.large) {
                expected.push_back({WrapAngleInt(r.facing + o), 1.2});
                continue;
            }
            expected.push_back({WrapAngleInt(r.facing + o), 1.6});
            if (o < 256) expected.push_back({WrapAngleInt(r.facing + o + 16), 1.2});
        }
        ASSERT_EQ(burst.size(), expected.size());
        const double cx = x + r.centre * gCosTable[r.facing], cy = y + r.centre * gSinTable[r.facing];
        for (size_t i = 0; i < burst.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shot " << i);
            const Bullet& b = burst[i];
            EXPECT_EQ(b.angle, expected[i].angle);
            EXPECT_EQ(b.baseSpeed, expected[i].base);
            EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, expected[i].base));
            EXPECT_NEAR(b.mapX, cx + r.out * gCosTable[b.angle], 1e-9);
            EXPECT_NEAR(b.mapY, cy + r.out * gSinTable[b.angle], 1e-9);
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The boss's small guns on its hull arms: each shot leaves 20 px out along its gun, in
// the gun's own direction, at the difficulty's speed of 2.5; a gun fires once a period of
// 30, odd and even guns of an arm out of step by the gap between their phases 10 and 25.
TEST_F(Stage4GunsTest, BossSmallGunsFireAlongThemselvesOddAndEvenInTurn)
{
    for (const uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* boss = Place(BOSS, 0, 0.0, 0.0, 512);
        HoldDecoyAt0_100();
        std::map<const Part*, std::vector<int>> shotsOf;
        int shots = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            KeepDecoyInView();
            boss->timeLimit = 3600;
            for (const Bullet& b : StepMaking()) {
                if (b.typeId != 20) continue;
                const Part* gun = nullptr;
                for (const Part& p : gParts)
                    if (p.typeId == 30 && p.owner == boss && p.frame == 0 &&
                        std::fabs(b.mapX - RotateOffsetX(p.mapX, 20.0, 0.0, p.angle)) < 1e-9 &&
                        std::fabs(b.mapY - RotateOffsetY(p.mapY, 20.0, 0.0, p.angle)) < 1e-9)
                        gun = &p;
                ASSERT_NE(gun, nullptr) << "from a small gun's muzzle";
                EXPECT_DOUBLE_EQ(gun->recoil, 9.0 - 0.5) << "kicked back to 9, eased once since";
                EXPECT_EQ(b.angle, Trunc(gun->angle));
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(2, 2.5));
                EXPECT_EQ(b.baseSpeed, 2.5);
                EXPECT_EQ(b.velX, gCosTable[b.angle] * b.speed);
                EXPECT_EQ(b.velY, gSinTable[b.angle] * b.speed);
                shotsOf[gun].push_back(frame);
                ++shots;
            }
        }
        gDecoyOut = 0;
        ASSERT_GT(shots, 0);
        const int period = BalancedInterval(2, 30, 1);
        const int apart = (BalancedInterval(2, 25, 1) - BalancedInterval(2, 10, 1) + period) % period;
        int odd = -1, even = -1, repeats = 0;
        for (const auto& [gun, frames] : shotsOf) {
            for (size_t k = 0; k + 1 < frames.size(); ++k) {
                EXPECT_EQ((frames[k + 1] - frames[k]) % period, 0) << "list index " << gun->listIndex;
                repeats += frames[k + 1] - frames[k] == period ? 1 : 0;
            }
            (gun->listIndex % 2 == 1 ? odd : even) = frames[0];
        }
        EXPECT_GT(repeats, 0) << "a gun fires again one period on";
        ASSERT_GE(odd, 0);
        ASSERT_GE(even, 0);
        EXPECT_EQ(((even - odd) % period + period) % period, apart);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A pod fires one volley a lunge, so its volleys are a whole cycle apart: the hold
// (48 on column 1), the 42 frames each way of its 330 px pull-back and lunge at 8 a
// frame, and the wait while hidden (96 on column 2, blended). Every volley is the same fan
// of five around the core.
TEST_F(Stage4GunsTest, PodFiresOneVolleyALunge)
{
    for (const uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_HARD, DIFF_INSANE, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        const Enemy* pod = Place(POD, 0, 0.0, 200.0, 768);
        HoldDecoyAt0_100();
        std::vector<int> volleys;
        for (int frame = 0; frame < 6000 && volleys.size() < 3; ++frame) {
            std::vector<int> fan;
            for (const Bullet& b : StepMaking())
                if (b.typeId == 17) fan.push_back(b.angle);
            if (fan.empty()) continue;
            volleys.push_back(frame);
            const int core = Trunc(OwnedPart(pod, false, 6)->drawAngle);
            std::vector<int> expected;
            for (int d : {-128, 128, -64, 64, 0}) expected.push_back(WrapAngleInt(core + d));
            EXPECT_EQ(fan, expected) << "volley " << volleys.size();
        }
        gDecoyOut = 0;
        ASSERT_EQ(volleys.size(), 3u);
        const int cycle = BalancedInterval(1, 48, 0) + 42 + BalancedInterval(2, 96, 1) + 42;
        EXPECT_EQ(volleys[1] - volleys[0], cycle);
        EXPECT_EQ(volleys[2] - volleys[1], cycle);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Each lunge fires one volley, BalancedInterval(1, 16) frames after the pod has stopped
// for its trigger and fourteen more while the core opens a cell every third frame and
// counts to 8 - the first lunge as well as every later one; through it all the core shows
// one of its four cells, closed 0 to open 3.
TEST_F(Stage4GunsTest, PodCoreFiresItsVolleyAFixedTimeAfterThePodStopsInEveryLunge)
{
    for (const uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        const Enemy* pod = Place(POD, 0, 0.0, 200.0, 768);
        HoldDecoyAt0_100();
        std::vector<int> stops, volleys;
        int16_t phase = -1;
        for (int frame = 0; frame < 6000 && volleys.size() < 3; ++frame) {
            bool fired = false;
            for (const Bullet& b : StepMaking()) fired = fired || b.typeId == 17;
            if (fired) volleys.push_back(frame);
            if (pod->phase == 2 && phase != 2) stops.push_back(frame);
            phase = pod->phase;
            if (const Part* core = OwnedPart(pod, false, 6)) {
                ASSERT_GE(core->frame, 0) << "frame " << frame;
                ASSERT_LE(core->frame, 3) << "frame " << frame;
            }
        }
        gDecoyOut = 0;
        ASSERT_EQ(volleys.size(), 3u);
        ASSERT_EQ(stops.size(), 3u);
        std::vector<int> expected;
        for (int stop : stops) expected.push_back(stop + BalancedInterval(1, 16, 0) + 14);
        EXPECT_EQ(volleys, expected);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The boss's gun heads fan their random volleys shot by shot, in firing order about the
// head's direction: two at -10, +10; three at -20, +20, 0; four at -30, +10, -10, +30; five
// at -40, +40, -20, +20, 0 - each from 21 px out along the head at the scaled 2.0.
TEST_F(Stage4GunsTest, BossGunHeadsFanEachPatternShotByShot)
{
    const std::map<size_t, std::vector<int>> patterns = {
        {1, {0}}, {2, {-10, 10}}, {3, {-20, 20, 0}}, {4, {-30, 10, -10, 30}}, {5, {-40, 40, -20, 20, 0}}};
    for (const uint16_t difficulty : {DIFF_HARD, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* boss = Place(BOSS, 0, 0.0, 0.0, 512);
        HoldDecoyAt0_100();
        std::set<size_t> seen;
        for (int frame = 0; frame < 40000 && seen.size() < patterns.size(); ++frame) {
            KeepDecoyInView();
            boss->timeLimit = 3600;
            const std::vector<Bullet> made = StepMaking();
            for (const int index : {42, 47}) {
                const Part* head = OwnedPart(boss, true, index);
                ASSERT_NE(head, nullptr);
                std::vector<int> fan;   // in slot order, which is firing order
                for (const Bullet& b : made) {
                    if (b.typeId != 1 || std::fabs(b.mapX - RotateOffsetX(head->mapX, 21.0, 0.0, head->angle)) > 1e-9 ||
                        std::fabs(b.mapY - RotateOffsetY(head->mapY, 21.0, 0.0, head->angle)) > 1e-9)
                        continue;
                    EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.0));
                    EXPECT_EQ(b.baseSpeed, 2.0);
                    fan.push_back(b.angle);
                }
                if (fan.empty()) continue;
                const auto pattern = patterns.find(fan.size());
                ASSERT_NE(pattern, patterns.end()) << fan.size() << " shots";
                std::vector<int> expected;
                for (const int off : pattern->second) expected.push_back(WrapAngleInt(static_cast<int32_t>(head->angle + off)));
                EXPECT_EQ(fan, expected) << "frame " << frame;
                seen.insert(fan.size());
            }
        }
        gDecoyOut = 0;
        EXPECT_EQ(seen.size(), patterns.size()) << "every pattern came up";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The mid-boss's head throws its grenades five and four by turns, each volley in its own
// order, all from 32 px over the head at the raw 5.6.
TEST_F(Stage4GunsTest, MidBossHeadThrowsFiveThenFourGrenadesByTurns)
{
    const std::vector<int> five = {672, 864, 720, 816, 768}, four = {696, 840, 744, 792};
    for (const uint16_t difficulty : {DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* e = Place(MIDBOSS, 0, 0.0, 0.0, 512);
        HoldDecoyAt0_100();
        std::vector<std::vector<int>> volleys;
        for (int frame = 0; frame < 6000 && volleys.size() < 3; ++frame) {
            KeepDecoyInView();
            e->timeLimit = 3600;
            std::vector<int> volley;
            const std::vector<Bullet> made = StepMaking();
            const Part* head = OwnedPart(e, false, S4MB_HEAD);
            for (const Bullet& b : made) {
                if (b.typeId != 18) continue;
                ASSERT_NE(head, nullptr);
                EXPECT_EQ(b.mapX, head->mapX);
                EXPECT_EQ(b.mapY, head->mapY + head->drawOffsetY - 32.0);
                EXPECT_EQ(b.speed, 5.6);
                EXPECT_EQ(b.baseSpeed, 5.6);
                volley.push_back(b.angle);
            }
            if (!volley.empty()) volleys.push_back(volley);
        }
        gDecoyOut = 0;
        ASSERT_EQ(volleys.size(), 3u);
        EXPECT_EQ(volleys[0], five);
        EXPECT_EQ(volleys[1], four);
        EXPECT_EQ(volleys[2], five);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

}  // namespace
