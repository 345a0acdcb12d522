// The stage 5 boss alone through the enemy and bullet updates, the ship far above: its dash
// pattern (entry, braking, four dashes and the faster fifth against the ship's side), the
// wave of its two chains, and its guns as the fight lasts: the beam turrets' charge and
// laser with their sounds, the side guns from frame 801 at three rates, the chain tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/hit_detection.h"
#include "playfield/map_scroll.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/screen_shake.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5_boss_layout.h"
#include "tests/circle_probe.h"
#include "tests/explosion_shape.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"
#include "tests/stage5_fixture.h"

namespace {

class Stage5BossPatternsTest : public OnStage5<BossObjectsTest> {
protected:
    void TearDown() override
    {
        gPlayerY = 0.0;
        OnStage5<BossObjectsTest>::TearDown();
    }

    // A boss of its own for one case of a table, in emptied pools, on a difficulty.
    static Enemy* FreshBoss(uint16_t difficulty)
    {
        InitAllEnemies();
        InitAllParts();
        gDifficulty = difficulty;
        gPlayerY = -180.0;
        return Spawn(64 + 24, 0.0);
    }

    // The dash target (view) is kept in scratch5/scratch6.
    struct Dash { int16_t phase; double targetX, targetY; double topSpeed; };

    // What a frame of the fight shows: the boss's age, the shots made by type and the
    // sounds requested.
    struct Frame_ { int32_t age; std::map<int32_t, int> shots; std::vector<int> sounds; };

    static std::vector<Frame_> Fight(Enemy* boss, int frames, std::vector<Dash>* dashes)
    {
        std::vector<Frame_> seen;
        int16_t phase = boss->phase;
        for (int f = 0; f < frames && boss->state == ENEMY_ACTIVE; ++f) {
            SoundRequests::Clear();
            Frame_ fr{boss->age, {}, {}};
            Frame(boss);
            for (const Bullet& b : gBullets)
                if (b.typeId >= 0 && b.state == BULLET_NEW) ++fr.shots[b.typeId];
            UpdateBulletRange(0, 128);
            UpdateBulletRange(128, 384);
            fr.sounds = SoundRequests::Requested();
            seen.push_back(fr);
            // A dash takes its heading on its first frame, the one after the phase changed.
            if (!dashes->empty() && dashes->back().phase == boss->phase && boss->phase == phase) {
                if (dashes->back().targetX == 0.0) {
                    dashes->back().targetX = boss->scratch5;
                    dashes->back().targetY = boss->scratch6;
                }
                dashes->back().topSpeed = std::max(dashes->back().topSpeed, boss->speed);
            }
            if (boss->phase != phase && (boss->phase == 0 || boss->phase == 2)) dashes->push_back({boss->phase, 0.0, 0.0, 0.0});
            phase = boss->phase;
        }
        return seen;
    }

    // The boss's age on the frame of the first shot of a type at or after an age; -1 none.
    static int32_t FirstShot(const std::vector<Frame_>& seen, int32_t type, int32_t fromAge)
    {
        for (const Frame_& fr : seen)
            if (fr.age >= fromAge && fr.shots.count(type)) return fr.age;
        return -1;
    }
};

TEST_F(Stage5BossPatternsTest, DashesAlternateSidesAwayFromTheShipAndTheFifthFlipsAndRunsFaster)
{
    SoundRequests sounds;
    // The dash reads the ship's height in the view only; its map position stays out of
    // the shots' reach.
    gPlayerY = -180.0;
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    EXPECT_EQ(boss->phase, -2);
    std::vector<Dash> dashes;
    Fight(boss, 3000, &dashes);
    ASSERT_GE(dashes.size(), 6u);
    // The ship is above the body: the dashes aim 160 up, the fifth 160 down; the
    // even phases to the right, the odd ones to the left.
    for (size_t i = 0; i < 6; ++i) {
        const Dash& d = dashes[i];
        EXPECT_EQ(d.phase, i % 2 == 0 ? 0 : 2) << i;
        EXPECT_EQ(d.targetX, d.phase == 0 ? 320.0 : -320.0) << "dash " << i;
        EXPECT_EQ(d.targetY, i == 4 ? 160.0 : -160.0) << "dash " << i;
        EXPECT_NEAR(d.topSpeed, i == 4 ? 6.8 : 4.4, 1e-9) << "dash " << i;
    }
}

// The armour: four quarters round the core, each carrying its two side guns, the whole
// turning with the body; a quarter or gun out of place shows and is shot at off its mark.
TEST_F(Stage5BossPatternsTest, ArmourQuartersAndSideGunsHangWhereTheBodyPutsThem)
{
    struct Piece { int index; double dx, dy; int16_t angle; int parent; };
    const Piece pieces[] = {
        {0, 0, 0, 0, -1},      {3, -80, -80, 0, -1},  {1, 16, -48, 768, 3},  {2, -48, 16, 512, 3},
        {6, 80, -80, 0, -1},   {4, -16, -48, 768, 6}, {5, 48, 16, 0, 6},     {9, -80, 80, 0, -1},
        {7, 16, 48, 256, 9},   {8, -48, -16, 512, 9}, {12, 80, 80, 0, -1},   {10, -16, 48, 256, 12},
        {11, 48, -16, 0, 12},
    };
    gPlayerY = -180.0;
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    // It sets up at view (624, 0) wherever the map placed it, its map position with it.
    EXPECT_DOUBLE_EQ(boss->viewX, 624.0);
    EXPECT_DOUBLE_EQ(boss->viewY, 0.0);
    EXPECT_DOUBLE_EQ(boss->mapX, 1008.0 - gScrollX);
    EXPECT_DOUBLE_EQ(boss->mapY, 192.0 - gScrollY);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    for (const Piece& c : pieces) {
        const Part* p = PieceB(boss, c.index);
        ASSERT_NE(p, nullptr) << c.index;
        EXPECT_EQ(p->offsetX, c.dx) << "B" << c.index;
        EXPECT_EQ(p->offsetY, c.dy) << "B" << c.index;
        EXPECT_EQ(p->jointAngle, c.angle) << "B" << c.index;
        EXPECT_EQ(p->parentPart, c.parent < 0 ? nullptr : PieceB(boss, c.parent)) << "B" << c.index;
        if (c.parent >= 0) continue;
        EXPECT_NEAR(p->mapX, RotateOffsetX(boss->mapX, c.dx, c.dy, boss->angle), 1e-6) << "B" << c.index;
        EXPECT_NEAR(p->mapY, RotateOffsetY(boss->mapY, c.dx, c.dy, boss->angle), 1e-6) << "B" << c.index;
    }
    // Each quarter stops shots (and the ship) on its own five circles: radius; x, y.
    struct Circle { uint16_t r; int16_t x, y; };
    const Circle quarters[4][5] = {
        {{55, 20, 20}, {26, 47, -13}, {30, -18, 40}, {12, -1, -40}, {12, 36, -43}},
        {{55, -20, 20}, {26, -47, -13}, {30, 18, 40}, {12, 11, -40}, {12, -26, -43}},
        {{55, 20, -20}, {26, 47, 13}, {30, -18, -40}, {12, -11, 40}, {12, 26, 43}},
        {{55, -20, -20}, {26, -47, 13}, {30, 18, -40}, {12, 1, 40}, {12, -36, 43}},
    };
    int seen = 0;
    for (const int index : {3, 6, 9, 12}) {
        const Part* p = PieceB(boss, index);
        ASSERT_GE(p->frame, 0);
        ASSERT_LE(p->frame, 3);
        seen |= 1 << p->frame;
        EXPECT_EQ(p->radius, 80.0) << "B" << index;
        EXPECT_EQ(p->collisionMode, 2) << "B" << index;
        EXPECT_EQ(p->ownDamage, 1) << "B" << index;
        EXPECT_EQ(p->hitPoints, -1) << "B" << index;
        for (int k = 0; k < 5; ++k) {
            const Circle& c = quarters[p->frame][k];
            EXPECT_EQ(p->hitRadius[k], c.r) << "cell " << p->frame << " circle " << k;
            EXPECT_EQ(p->hitOffsetX[k], c.x) << "cell " << p->frame << " circle " << k;
            EXPECT_EQ(p->hitOffsetY[k], c.y) << "cell " << p->frame << " circle " << k;
        }
    }
    EXPECT_EQ(seen, 0xF) << "one quarter of each cell";
    // The core, the side guns and the beam turrets neither stop shots nor touch the ship.
    struct Other { const Part* p; double radius; };
    std::vector<Other> others = {{PieceB(boss, 0), 32.0},
                                 {PieceA(boss, S5BossUpperTurret()), 64.0},
                                 {PieceA(boss, S5BossUpperTurret() + 1), 64.0}};
    for (const int index : {1, 2, 4, 5, 7, 8, 10, 11}) others.push_back({PieceB(boss, index), 32.0});
    for (const Other& o : others) {
        ASSERT_NE(o.p, nullptr);
        EXPECT_EQ(o.p->radius, o.radius) << "cell " << o.p->frame;
        EXPECT_EQ(o.p->collisionMode, 0) << "cell " << o.p->frame;
        EXPECT_EQ(o.p->hitPoints, -1) << "cell " << o.p->frame;
    }
    // Once every pod is gone the quarters slide apart by 1 px a frame, 8 px out to 88.
    for (int k = 0; k < 2 * S5BossChainPods(); ++k) PieceA(boss, S5BossPod(k))->state = PART_DYING;
    std::vector<double> slid;
    for (int f = 0; f < 12; ++f) {
        Frame(boss);
        slid.push_back(PieceB(boss, 3)->offsetX);
    }
    EXPECT_EQ(slid, (std::vector<double>{-81, -82, -83, -84, -85, -86, -87, -88, -88, -88, -88, -88}));
    for (const int index : {3, 6, 9, 12}) {
        const Part* p = PieceB(boss, index);
        EXPECT_EQ(p->offsetX, p->frame % 2 == 0 ? -88.0 : 88.0) << "cell " << p->frame;
        EXPECT_EQ(p->offsetY, p->frame < 2 ? -88.0 : 88.0) << "cell " << p->frame;
    }
}

// Each armour quarter, dying, bursts once at its large circle, (+-20, +-20) turned with it.
TEST_F(Stage5BossPatternsTest, ArmourQuartersBurstAtTheirLargeCircles)
{
    SoundRequests sounds;
    gPlayerY = -180.0;
    Enemy* boss = Spawn(64 + 24, 0.0);
    for (int f = 0; f < 40; ++f) Frame(boss);   // spun away from its starting angle
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    for (const int index : {3, 6, 9, 12}) {
        Part* p = PieceB(boss, index);
        ASSERT_NE(p, nullptr);
        InitAllBullets();
        InitAllEffects();
        SoundRequests::Clear();
        const double dx = p->frame % 2 == 0 ? 20.0 : -20.0, dy = p->frame < 2 ? 20.0 : -20.0;
        const double x = RotateOffsetX(p->mapX, dx, dy, p->drawAngle), y = RotateOffsetY(p->mapY, dx, dy, p->drawAngle);
        ASSERT_NE(std::fmod(p->drawAngle, 256.0), 0.0) << "a turned quarter tells the offset's signs apart";
        p->state = PART_DYING;
        Frame(boss);
        EXPECT_EQ(p->state, PART_REMOVE);
        int debris = 0;
        for (const Bullet& b : gBullets) {
            if (b.typeId != 15) continue;
            ++debris;
            EXPECT_NEAR(b.mapX, x, 1e-9) << "cell " << p->frame;
            EXPECT_NEAR(b.mapY, y, 1e-9) << "cell " << p->frame;
        }
        EXPECT_EQ(debris, 4) << "cell " << p->frame;
        // The plain large explosion in the second set's look (flash 16), no shower of
        // debris pieces, and its sound.
        EXPECT_EQ(FlashesAt(16, x, y), 1) << "cell " << p->frame;
        EXPECT_EQ(ShowerPieces(), 0) << "cell " << p->frame;
        const std::vector<int> heard = SoundRequests::Requested();
        EXPECT_NE(std::find(heard.begin(), heard.end(), 19 + 16), heard.end()) << "cell " << p->frame;
    }
}

// The quota boss is built whole or waits for room: every chain piece, pod, plate, turret
// and body piece of its difficulty's layout (41 on NORMAL, 57 on HARD), no fewer.
TEST_F(Stage5BossPatternsTest, WaitsForRoomForItsWholeLayout)
{
    struct Case { uint16_t difficulty; int pieces; };
    for (const Case c : {Case{DIFF_NORMAL, 41}, Case{DIFF_HARD, 57}}) {
        for (const int room : {c.pieces - 1, c.pieces}) {
            SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", " << room << " part slots free");
            InitAllEnemies();
            InitAllParts();
            gDifficulty = c.difficulty;
            for (int i = room; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
            gBossPresent = 0;
            Enemy* boss = Spawn(64 + 24, 0.0);
            Frame(boss);
            int built = 0;
            for (int i = 0; i < room; ++i) built += gParts[i].typeId >= 0;
            const bool whole = room == c.pieces;
            EXPECT_EQ(boss->state, whole ? ENEMY_ACTIVE : ENEMY_NEW);
            EXPECT_EQ(built, whole ? c.pieces : 0);
            EXPECT_EQ(gBossPresent, whole ? 1 : 0);
            for (Part& p : gParts) p.typeId = -1;
        }
    }
    gBossPresent = 0;
}

// Each chain is a head 146 px to its side of the body and links 40 px on from the one
// before, every link turned 2 more than the last and drawn as a plate holder (3), a pod
// holder (0) or the tip (2); the pods hang on the even links, the plates on the odd ones,
// both right where their link is; the two beam turrets stand 85 px above and below.
TEST_F(Stage5BossPatternsTest, ChainsCarryTheirPodsAndPlatesOnAlternateLinks)
{
    struct Layout { uint16_t difficulty; int links, pods; };
    for (const Layout& c : {Layout{DIFF_NORMAL, 7, 3}, Layout{DIFF_ULTRA, 11, 5}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        Enemy* boss = FreshBoss(c.difficulty);
        Frame(boss);
        Frame(boss);   // the pieces take their places from their second frame
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        struct Row { int index; int32_t type; double dx, dy; int16_t angle; int parent; int32_t cell; };
        std::vector<Row> rows;
        for (int side = 0; side < 2; ++side) {
            const int head = side * c.links;
            rows.push_back({head, 25, side == 0 ? 146.0 : -146.0, 0.0, int16_t(side == 0 ? 0 : 512), -1, 0});
            for (int i = 1; i < c.links; ++i)
                rows.push_back({head + i, 25, 40.0, 0.0, int16_t(2 * i), head + i - 1, i == c.links - 1 ? 2 : i % 2 == 1 ? 3 : 0});
        }
        const int pods = 2 * c.links;
        for (int k = 0; k < c.pods; ++k) {
            rows.push_back({pods + k, 25, 0.0, 0.0, 0, 2 * k, 4});
            rows.push_back({pods + c.pods + k, 25, 0.0, 0.0, 0, 2 * k + 1, 1});
            rows.push_back({pods + 2 * c.pods + k, 25, 0.0, 0.0, 0, c.links + 2 * k, 4});
            rows.push_back({pods + 3 * c.pods + k, 25, 0.0, 0.0, 0, c.links + 2 * k + 1, 1});
        }
        const int turret = pods + 4 * c.pods;
        rows.push_back({turret, 24, 0.0, -85.0, 768, -1, 8});
        rows.push_back({turret + 1, 24, 0.0, 85.0, 256, -1, 8});
        EXPECT_EQ(boss->partCountA, turret + 2);
        int owned = 0;
        for (const Part& p : gParts) owned += p.typeId >= 0 && p.owner == boss;
        EXPECT_EQ(owned, turret + 2 + 13) << "no piece beyond the two lists";
        for (const Row& r : rows) {
            const Part* p = PieceA(boss, r.index);
            ASSERT_NE(p, nullptr) << "A" << r.index;
            EXPECT_EQ(p->typeId, r.type) << "A" << r.index;
            EXPECT_EQ(p->offsetX, r.dx) << "A" << r.index;
            EXPECT_EQ(p->offsetY, r.dy) << "A" << r.index;
            EXPECT_EQ(p->frame, r.cell) << "A" << r.index;
            EXPECT_EQ(p->parentPart, r.parent < 0 ? nullptr : PieceA(boss, r.parent)) << "A" << r.index;
            if (r.type == 24) {
                EXPECT_EQ(p->jointAngle, r.angle) << "A" << r.index;
            }
            if (r.type == 24 || r.cell == 0 || r.cell == 2 || r.cell == 3) continue;
            const Part* link = PieceA(boss, r.parent);
            EXPECT_EQ(p->mapX, link->mapX) << "A" << r.index;
            EXPECT_EQ(p->mapY, link->mapY) << "A" << r.index;
            EXPECT_EQ(p->drawAngle, link->drawAngle) << "A" << r.index;
        }
        // Links, tips, plates and pods stop shots within 28 of their middles; a pod's holder
        // is bare while its pod hangs on it, and takes the same circle once the pod is gone.
        // (The body is held at the view's middle until it has spun the holder looked at
        // into the view: off the view nothing is met.)
        Part* holder = PieceA(boss, 2);
        const auto wellInView = [](const Part* p) {
            return std::fabs(MapToViewX(p->mapX)) < 300.0 && std::fabs(MapToViewY(p->mapY)) < 120.0;
        };
        for (int f = 0; f < 128 && (f == 0 || !wellInView(holder)); ++f) {
            boss->viewX = 0.0;
            MapFromView(boss);
            Frame(boss);
        }
        const auto metWithin28 = [](Part* p) {
            ASSERT_FALSE(IsOutsideView(p->mapX, p->mapY, 28.0, -1.0));
            ExpectMetExactlyWithinCircles(p->mapX, p->mapY, p->drawAngle, false, {{0, 0, 28}}, [p](double px, double py) {
                return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
            });
        };
        for (const Row& r : rows) {
            Part* p = PieceA(boss, r.index);
            if (r.type == 24 || r.cell == 0 || IsOutsideView(p->mapX, p->mapY, 28.0, -1.0)) continue;
            SCOPED_TRACE(testing::Message() << "A" << r.index);
            metWithin28(p);
        }
        EXPECT_EQ(HitTestPartCircles(holder, CIRCLE_PROBE_RADIUS, holder->mapX, holder->mapY, nullptr, nullptr, nullptr), NO_HIT);
        ASSERT_TRUE(wellInView(holder));
        PieceA(boss, pods + 1)->state = PART_DYING;
        boss->viewX = 0.0;
        MapFromView(boss);
        Frame(boss);
        SCOPED_TRACE("the holder of a pod shot down");
        metWithin28(holder);
    }
    gDifficulty = DIFF_NORMAL;
}

// The two chains wave: every head and link turns from the one before it (a head from the
// body, the left head a half-turn round) by 80 x the sine of its own wave phase, which
// starts at 40 x its spawn angle (512 for the left head, a half-turn on for the links from
// list index 7) and runs by the difficulty's wave speed, forward below list index 7 and
// backward from it.
TEST_F(Stage5BossPatternsTest, ChainsWaveLinkByLinkFromTheirStartingPhases)
{
    struct Case { uint16_t difficulty; int links; double speed; };
    const Case cases[] = {{DIFF_NORMAL, 7, 3.8}, {DIFF_HARD, 11, 3.8}, {DIFF_ULTRA, 11, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        Enemy* boss = FreshBoss(c.difficulty);
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        std::vector<double> phase, base, direction;
        for (int i = 0; i < 2 * c.links; ++i) {
            const int k = i % c.links;
            const bool leftHead = i == c.links;
            const int spawnAngle = k == 0 ? (leftHead ? 512 : 0) : 2 * k;
            double start = leftHead ? 512.0 : spawnAngle * 40.0;
            if (k > 0 && i >= 7) start = WrapAngle(start + 512.0);
            phase.push_back(start);
            base.push_back(leftHead ? 512.0 : 0.0);
            direction.push_back(i < 7 ? 1.0 : -1.0);
        }
        for (int f = 1; f <= 60; ++f) {
            Frame(boss);
            for (int i = 0; i < 2 * c.links; ++i) {
                phase[i] = WrapAngle(phase[i] + direction[i] * c.speed);
                const double wave = RotateOffsetY(0.0, 80.0, 0.0, phase[i]);
                const Part* link = PieceA(boss, i);
                ASSERT_NE(link, nullptr) << "A" << i;
                const double from = i % c.links == 0 ? boss->angle : PieceA(boss, i - 1)->drawAngle;
                EXPECT_NEAR(link->drawAngle, WrapAngle(from + base[i] + wave), 1e-9) << "A" << i << ", frame " << f;
            }
        }
    }
    gDifficulty = DIFF_NORMAL;
}

// Whatever sub-type the map gives it, the body shows its one cell.
TEST_F(Stage5BossPatternsTest, BodyShowsCellZeroWhateverItsSubType)
{
    for (const int16_t subType : {int16_t{0}, int16_t{3}, int16_t{9}}) {
        InitAllEnemies();
        InitAllParts();
        gPlayerY = -180.0;
        Enemy* boss = Spawn(64 + 24, 0.0, subType);
        for (int f = 0; f < 200; ++f) {
            Frame(boss);
            ASSERT_EQ(boss->state, ENEMY_ACTIVE);
            ASSERT_EQ(boss->frame, 0) << "sub-type " << subType << ", frame " << f;
        }
    }
}

// The gauge is the body's and every pod's hit points against all they started with: full
// it fills its 150 pixels on either layout, and a pod shot half through shortens it.
TEST_F(Stage5BossPatternsTest, GaugeWeighsTheBodyAndEveryPodAgainstTheirFullHitPoints)
{
    // Difficulty, pods in all -> gauge full and with one pod at half.
    struct Case { uint16_t difficulty; int pods; int16_t full, half; };
    const Case cases[] = {{DIFF_NORMAL, 6, 150, 142}, {DIFF_HARD, 10, 150, 144}};
    for (const Case& c : cases) {
        Enemy* boss = FreshBoss(c.difficulty);
        // Fighting, the pods open a cell every fourth frame.
        int open = 0;
        for (int f = 0; f < 800 && open < c.pods; ++f) {
            Frame(boss);
            open = 0;
            for (int k = 0; k < c.pods; ++k) {
                const Part* pod = PieceA(boss, S5BossPod(k));
                open += pod && pod->state == PART_ACTIVE && pod->hitPoints == 480;
            }
        }
        ASSERT_EQ(open, c.pods) << c.difficulty;
        gBossGauge = 0;
        Frame(boss);
        EXPECT_EQ(gBossGauge, c.full) << c.difficulty;
        EXPECT_EQ(gBossGaugeVisible, 1);
        PieceA(boss, S5BossPod(0))->hitPoints = 240;
        gBossGauge = 0;
        Frame(boss);
        EXPECT_EQ(gBossGauge, c.half) << c.difficulty;
    }
    gDifficulty = DIFF_NORMAL;
}

TEST_F(Stage5BossPatternsTest, GunsJoinInAsTheFightLasts)
{
    SoundRequests sounds;
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    std::vector<Dash> dashes;
    const std::vector<Frame_> seen = Fight(boss, 3500, &dashes);
    // Beam turrets: from age 401 a charge muzzle (standard type 4) with the charge sound,
    // 20 frames later the laser head (type 9) with the beam sound.
    const int32_t charge = FirstShot(seen, 4, 0);
    ASSERT_GT(charge, 400);
    EXPECT_EQ(FirstShot(seen, 9, 0), charge + 20);
    auto soundsAt = [&seen](int32_t age) {
        for (const Frame_& fr : seen)
            if (fr.age == age) return fr.sounds;
        return std::vector<int>{};
    };
    const std::vector<int> atCharge = soundsAt(charge), atBeam = soundsAt(charge + 20);
    EXPECT_NE(std::find(atCharge.begin(), atCharge.end(), 27 + 16), atCharge.end()) << "the charge sound";
    EXPECT_NE(std::find(atBeam.begin(), atBeam.end(), 30 + 16), atBeam.end()) << "the beam sound";
    // Side guns: nothing up to age 800, then at their three rates.
    const int32_t first = FirstShot(seen, 17, 0);
    EXPECT_GT(first, 800);
    EXPECT_LE(first, 800 + BalancedInterval(2, 64, 0));
    auto gapsFrom = [&](int32_t from, int32_t to) {
        std::vector<int32_t> ages;
        for (const Frame_& fr : seen)
            if (fr.age >= from && fr.age < to && fr.shots.count(17)) ages.push_back(fr.age);
        int32_t shortest = 1 << 30;
        for (size_t i = 1; i < ages.size(); ++i) shortest = std::min(shortest, ages[i] - ages[i - 1]);
        return shortest;
    };
    EXPECT_EQ(gapsFrom(810, 1600), BalancedInterval(2, 64, 0));
    EXPECT_EQ(gapsFrom(1610, 3200), BalancedInterval(2, 32, 0));
    // From 3201 the 16-frame time is tested first, but on NORMAL it always falls inside the
    // cooldown that the 32-frame time leaves (both share the gun's fire clock), so the
    // rate holds.
    EXPECT_EQ(gapsFrom(3210, 3500), BalancedInterval(2, 32, 0));
    // Chain tips fire their braking shots from the start of the dashes.
    EXPECT_GT(FirstShot(seen, 18, 0), 0);
}

// Shot down, the wreck eases its drift to the scroll's by 0.1 a frame, bursting a medium
// explosion every eighth frame within 60 px and two small ones between within 90 px, and
// goes with the final burst once the drift has settled and 65 frames have passed.
TEST_F(Stage5BossPatternsTest, WreckDriftsToTheScrollBurstingAndGoesOnceSettledAndOld)
{
    // Scroll speed -> the wreck frame of the final burst.
    struct Case { double scroll; int end; };
    const Case cases[] = {{2.0, 65}, {7.05, 71}};
    SoundRequests sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll);
        Enemy* boss = FreshBoss(DIFF_NORMAL);
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        gScrollSpeed = c.scroll;
        boss->velX = 0.0;
        // The wreck alone: its pieces burst on their own.
        InitAllParts();
        boss->partCountA = boss->partCountB = 0;
        boss->state = ENEMY_DYING;
        InitAllEffects();
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_DESTROYED);
        // The death's own burst: the large explosion of the other look (flash 17 on the
        // second set), 32 px right of the body, throwing its eight pieces.
        EXPECT_EQ(FlashesAt(17, boss->mapX + 32.0, boss->mapY), 1);
        EXPECT_EQ(ShowerPieces(), 8);
        gScore = 0;
        int end = -1;
        for (int f = 1; f <= 100 && end < 0; ++f) {
            InitAllEffects();
            SoundRequests::Clear();
            srand_game(static_cast<uint32_t>(1000 + f));
            int draws[4];
            for (int& d : draws) d = rand_game();
            srand_game(static_cast<uint32_t>(1000 + f));
            const int32_t age = boss->age;
            const double viewX = boss->viewX;
            Frame(boss);
            EXPECT_NEAR(boss->velX, -std::min(0.1 * f, c.scroll), 1e-9) << "frame " << f;
            EXPECT_DOUBLE_EQ(boss->viewX, viewX + boss->velX) << "frame " << f;
            if (boss->state == ENEMY_REMOVE) {
                end = f;
                ExpectDeathFlashAt(boss->mapX, boss->mapY);
                // The final burst is the huge explosion: its unturned flash (16 on the second
                // set) where the wreck stands, and its own sound.
                int hugeFlashes = 0;
                for (const Effect& fx : gEffects)
                    hugeFlashes += fx.state != EFFECT_FREE && fx.kind == 16 && fx.speed == 0.0 && fx.mapX == boss->mapX &&
                                   fx.mapY == boss->mapY;
                EXPECT_EQ(hugeFlashes, 1);
                EXPECT_EQ(ShowerPieces(), 10) << "the huge explosion's debris";
                EXPECT_EQ(gShakeDuration, 60);
                EXPECT_EQ(gScore, 100000);
                const std::vector<int> sounds = SoundRequests::Requested();
                EXPECT_NE(std::find(sounds.begin(), sounds.end(), 21 + 16), sounds.end()) << "the second set's boss_death";
                EXPECT_NE(std::find(sounds.begin(), sounds.end(), 18 + 16), sounds.end()) << "the huge explosion's";
                break;
            }
            // The still flashes of the bursts: medium 17, small 27 on the second set.
            std::vector<std::pair<double, double>> medium, small;
            for (const Effect& fx : gEffects) {
                if (fx.state == EFFECT_FREE || fx.speed != 0.0) continue;
                if (fx.kind == 17) medium.emplace_back(fx.mapX - boss->mapX, fx.mapY - boss->mapY);
                if (fx.kind == 27) small.emplace_back(fx.mapX - boss->mapX, fx.mapY - boss->mapY);
            }
            if (age % 8 == 0) {
                ASSERT_EQ(medium.size(), 1u) << "frame " << f;
                EXPECT_TRUE(small.empty());
                EXPECT_NEAR(medium[0].second, draws[0] % 121 - 60, 1e-6) << "y drawn first";
                EXPECT_NEAR(medium[0].first, draws[1] % 121 - 60, 1e-6);
                EXPECT_EQ(ShowerPieces(), 7) << "frame " << f;
            } else if (age % 8 == 4) {
                EXPECT_TRUE(medium.empty());
                ASSERT_EQ(small.size(), 2u) << "frame " << f;
                auto isFirst = [&draws](const std::pair<double, double>& at) {
                    return std::abs(at.first - (draws[1] % 181 - 90)) < 1e-6 &&
                           std::abs(at.second - (draws[0] % 181 - 90)) < 1e-6;
                };
                EXPECT_TRUE(isFirst(small[0]) || isFirst(small[1])) << "frame " << f;
                EXPECT_EQ(ShowerPieces(), 8) << "frame " << f;
                for (const auto& [dx, dy] : small) {
                    EXPECT_LE(std::abs(dx), 90.0);
                    EXPECT_LE(std::abs(dy), 90.0);
                }
            } else {
                EXPECT_TRUE(medium.empty() && small.empty()) << "frame " << f;
            }
        }
        EXPECT_EQ(end, c.end);
        gScrollSpeed = 0.0;
    }
}

}  // namespace

namespace {

struct DashCase { uint16_t difficulty; double dash, fifth; int spin; };

void PrintTo(const DashCase& c, std::ostream* os) { *os << "difficulty " << c.difficulty; }

class Stage5BossDashSpeeds : public Stage5BossPatternsTest, public testing::WithParamInterface<DashCase> {};

// Frame by frame through the fight: the entry at 4.8; the brakes by 0.1 to a stand; each
// dash easing by 0.04 to the difficulty's dash speed (the fifth by 0.06 to its faster one)
// until the body passes its target x; its spin (from 256 at 8 a frame on entry) slowing by 0.1
// to a stand with the body, and in each dash picking up by 0.05 a frame to the difficulty's
// step, toward a quarter of it while the upper beam turret fires, and no faster.
TEST_P(Stage5BossDashSpeeds, EachDashEasesToTheDifficultysSpeedAndSpinAndEndsPastItsTarget)
{
    const DashCase& c = GetParam();
    gDifficulty = c.difficulty;
    gPlayerY = -180.0;
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->phase, -2);
    int dashes = 0, fullSpin = 0, fastest = 0, quartered = 0;
    double topFifth = 0.0, topDash = 0.0;
    double spin = 256.0, rate = 8.0;
    const Part* turret = PieceA(boss, S5BossUpperTurret());
    ASSERT_NE(turret, nullptr);
    for (int f = 0; f < 3000 && dashes < 6; ++f) {
        boss->timeLimit = 3000;
        const int16_t phase = boss->phase;
        const double speed = boss->speed;
        const int16_t angle = boss->angle;
        const bool beam = turret->workPhase > 0;
        Frame(boss);
        if (phase == -1 || phase == 1 || phase == 3) rate = toward(rate, 0.1, 0.0);
        if (phase == 0 || phase == 2) {
            const double goal = S5BossSpinTarget(boss);
            rate = toward(rate, 0.05, beam ? goal / 4.0 : goal);
            quartered += beam;
        }
        spin = WrapAngle(spin + rate);
        EXPECT_EQ(boss->angle, static_cast<int16_t>(spin)) << "phase " << phase << ", frame " << f;
        UpdateBulletRange(0, 128);
        UpdateBulletRange(128, 384);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        const int spun = ((boss->angle - angle) % 1024 + 1024 + 512) % 1024 - 512;
        switch (phase) {
        case -2:
            EXPECT_EQ(boss->speed, 4.8);
            break;
        case -1: case 1: case 3:
            EXPECT_NEAR(boss->speed, toward(speed, 0.1, 0.0), 1e-9) << "phase " << phase << ", frame " << f;
            break;
        case 0: case 2: {
            const bool fifth = dashes % 5 == 4;
            EXPECT_NEAR(boss->speed, fifth ? toward(speed, 0.06, c.fifth) : toward(speed, 0.04, c.dash), 1e-9)
                << "dash " << dashes << ", frame " << f;
            (fifth ? topFifth : topDash) = std::max(fifth ? topFifth : topDash, boss->speed);
            const double target = boss->scratch5;
            EXPECT_EQ(target, phase == 0 ? 320.0 : -320.0);
            EXPECT_EQ(std::abs(S5BossSpinTarget(boss)), c.spin);
            EXPECT_EQ(boss->phase != phase, target > 0 ? boss->viewX > target : boss->viewX < target)
                << "dash " << dashes << ", frame " << f;
            EXPECT_LE(std::abs(spun), c.spin) << "dash " << dashes << ", frame " << f;
            fullSpin += std::abs(spun) == c.spin;
            fastest = std::max(fastest, std::abs(spun));
            if (boss->phase != phase) ++dashes;
            break;
        }
        default:
            break;
        }
    }
    ASSERT_EQ(dashes, 6);
    EXPECT_EQ(topDash, c.dash);
    EXPECT_EQ(topFifth, c.fifth);
    EXPECT_GT(fullSpin, 10) << "the spin reaches the difficulty's step";
    EXPECT_EQ(fastest, c.spin);
    EXPECT_GT(quartered, 0) << "the beam turret fired during a dash";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage5BossDashSpeeds,
                         testing::Values(DashCase{DIFF_EASY, 4.0, 6.0, 4}, DashCase{DIFF_NORMAL, 4.4, 6.8, 5},
                                         DashCase{DIFF_HARD, 4.4, 6.8, 5}, DashCase{DIFF_INSANE, 4.6, 7.0, 6},
                                         DashCase{DIFF_ULTRA, 4.8, 7.2, 7}));

struct LeaveCase { uint16_t difficulty; double leaveSpeed; };

class Stage5BossLeaving : public Stage5BossPatternsTest, public testing::WithParamInterface<LeaveCase> {
protected:
    // Every shown piece lies farther outside the view than its size: 64 for the chain
    // segments, 80 for the armour quarters, 64 for the beam turrets, 32 for the core and
    // the side guns.
    static bool PiecesOutOfSight(Enemy* boss)
    {
        bool showing = false;
        VisitListedParts(boss, [&showing](Part* p, uint16_t) {
            if (!p->owner || p->state == PART_REMOVE || p->frame < 0 || p->alpha == 0) return false;
            double size = 64.0;
            if (p->typeId == 24) size = p->frame <= 3 ? 80.0 : p->frame == 8 ? 64.0 : 32.0;
            showing = showing || !IsViewPointOutsideView(p->viewX, p->viewY, size, -1.0);
            return false;
        });
        return !showing;
    }
};

// Timed out mid-dash the boss brakes by 1.6 to a stop, then leaves: its speed climbs by 0.4
// to the difficulty's leaving speed and holds there, and its heading turns from left (512)
// down to 256 by 6 a frame and stays there, until it and all its pieces are out of view,
// and not a frame longer.
TEST_P(Stage5BossLeaving, TimedOutItStopsThenLeavesDownwardAtTheDifficultysSpeed)
{
    gDifficulty = GetParam().difficulty;
    gPlayerY = -180.0;
    Enemy* boss = Spawn(64 + 24, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0 && boss->speed > 2.0; }, 2000), 0);
    boss->timeLimit = 1;
    double speed = boss->speed;
    ASSERT_GT(RunUntil(boss, [&] {
        EXPECT_NEAR(boss->speed, std::max(speed - 1.6, 0.0), 1e-9);
        speed = boss->speed;
        return boss->phase != 100;
    }, 100), 0);
    ASSERT_EQ(boss->phase, 101);
    EXPECT_EQ(boss->speed, 0.0);
    EXPECT_EQ(boss->angleF, 512.0);
    const double cap = GetParam().leaveSpeed;
    double heading = 512.0;
    int atCap = 0, atHeading = 0;
    for (int f = 1; f <= 600 && boss->state == ENEMY_ACTIVE; ++f) {
        // The boss looks for its pieces where the frame before placed them.
        const bool piecesGone = PiecesOutOfSight(boss);
        Frame(boss);
        if (boss->state == ENEMY_REMOVE) {
            EXPECT_TRUE(piecesGone) << "gone while a piece still showed, frame " << f;
        } else {
            EXPECT_FALSE(piecesGone && IsViewPointOutsideView(boss->viewX, boss->viewY, 128.0, -1.0))
                << "kept after it and every piece had left the view, frame " << f;
        }
        EXPECT_LE(boss->speed, cap) << "frame " << f;
        EXPECT_NEAR(boss->speed, std::min(speed + 0.4, cap), 1e-9) << "frame " << f;
        EXPECT_NEAR(boss->angleF, std::max(heading - 6.0, 256.0), 1e-9) << "frame " << f;
        speed = boss->speed;
        heading = boss->angleF;
        atCap += speed == cap;
        atHeading += heading == 256.0;
    }
    EXPECT_EQ(boss->state, ENEMY_REMOVE);
    EXPECT_GT(atCap, 0);
    EXPECT_GT(atHeading, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage5BossLeaving,
                         testing::Values(LeaveCase{DIFF_EASY, 6.0}, LeaveCase{DIFF_NORMAL, 7.0},
                                         LeaveCase{DIFF_HARD, 7.0}, LeaveCase{DIFF_INSANE, 7.5},
                                         LeaveCase{DIFF_ULTRA, 8.0}));

}  // namespace
