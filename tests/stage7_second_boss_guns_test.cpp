// The stage 7 second boss's forms on a quiet field, their guns shot by shot: the pillars' gun
// pieces (three medium shots along the piece, fast to slow, or one long shot); the NORMAL
// form's aimed gun and spread gun; the HARD form's spokes and core guns; the ULTRA form's
// shoulder guns; and where every piece of a form hangs once its pillars have docked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "playfield/screen_shake.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_second_boss.h"
#include "tests/sound_requests.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t STRAIGHT = 1, MEDIUM = 2, LONG_SHOT = 3;
constexpr int32_t PIECE = 31, NORMAL_PART = 32;

class Stage7SecondBossGunsTest : public Stage34ObjectsTest {
protected:
    // Empty pools and one form of the boss of `difficulty` on the centre line at view x `viewX`.
    static Enemy* FreshForm(int32_t type, uint16_t difficulty, double viewX)
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
        return SpawnEnemy(112 + type, 0, 0, nullptr, 0, 0, 0, ViewToMapX(viewX), ViewToMapY(0.0));
    }

    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
        gCeaseFire = 0;
        // Left of the boss and a little above: its guns turn toward it, their muzzles in the view.
        gPlayerMapX = ViewToMapX(-300.0);
        gPlayerMapY = ViewToMapY(-40.0);
    }
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        Stage34ObjectsTest::TearDown();
    }

    static bool At(const Bullet& b, double x, double y) { return b.mapX == x && b.mapY == y; }

    static void ExpectShot(const Bullet& b, int32_t type, double base, int angle)
    {
        EXPECT_EQ(b.typeId, type);
        EXPECT_EQ(b.baseSpeed, base);
        EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, base));
        EXPECT_EQ(b.angle, WrapAngleInt(angle));
    }

    static bool IsPillarGun(const Part& p)
    {
        return p.typeId == PIECE && p.parentPart != nullptr && (p.frame == 2 || p.frame == 3);
    }

    // A pillar's gun piece: three medium shots along it, fast to slow, from 28 px out (cell 2),
    // or one long shot from 25 px out (cell 3). The shots of `made` it fired.
    static size_t CheckPillarVolley(const Part& p, const std::vector<Bullet>& made, int* triples, int* longShots)
    {
        const bool triple = p.frame == 2;
        const double reach = triple ? 28.0 : 25.0;
        const double x = RotateOffsetX(p.mapX, reach, 0, p.drawAngle), y = RotateOffsetY(p.mapY, reach, 0, p.drawAngle);
        std::vector<Bullet> volley;
        for (const Bullet& b : made)
            if (At(b, x, y)) volley.push_back(b);
        if (volley.empty()) return 0;
        const int along = TruncToInt32(p.drawAngle);
        if (triple) {
            EXPECT_EQ(volley.size(), 3u);
            if (volley.size() != 3u) return volley.size();
            ExpectShot(volley[0], MEDIUM, 3.2, along);
            ExpectShot(volley[1], MEDIUM, 2.8, along);
            ExpectShot(volley[2], MEDIUM, 2.4, along);
            ++*triples;
        } else {
            EXPECT_EQ(volley.size(), 1u);
            ExpectShot(volley[0], LONG_SHOT, 2.4, along);
            ++*longShots;
        }
        return volley.size();
    }

    // The shots of a frame but the lasers' heads, which are no gun's.
    static size_t Shots(const std::vector<Bullet>& made)
    {
        size_t n = 0;
        for (const Bullet& b : made) n += b.typeId != 9 ? 1 : 0;
        return n;
    }
};

TEST_F(Stage7SecondBossGunsTest, TheNormalFormsGunsShotByShot)
{
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_NORMAL, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    const double r = BalancedRate(2, 12.0, 1);
    std::map<const Part*, int> spreadShots;   // a spread gun's shots of its first burst so far
    std::map<const Part*, int> firstBurst;    // and of the whole burst, once it has ended
    int triples = 0, longShots = 0, aimed = 0;
    for (int f = 0; f < 2400; ++f) {
        // Shots that reach the ship do not kill it: a death would hold the guns' clocks.
        gShieldGrace = 2;
        const std::vector<Bullet> made = StepMaking();
        for (const auto& [gun, shots] : spreadShots)
            if (shots > 0 && gun->workPhase == 0) firstBurst.emplace(gun, shots);
        if (made.empty()) continue;
        SCOPED_TRACE(testing::Message() << "frame " << f);
        size_t matched = 0;
        for (const Part& p : gParts) {
            if (p.owner != boss || p.state != PART_ACTIVE) continue;
            if (IsPillarGun(p)) {
                matched += CheckPillarVolley(p, made, &triples, &longShots);
            } else if (p.typeId == NORMAL_PART && p.frame >= 3 && p.frame <= 5) {
                for (const Bullet& b : made) {
                    if (!At(b, p.mapX, p.mapY)) continue;
                    ++matched;
                    ExpectShot(b, MEDIUM, 1.8, AngleBetween(p.mapX, p.mapY, gPlayerMapX, gPlayerMapY));
                    ++aimed;
                }
            } else if (p.typeId == NORMAL_PART && p.frame >= 6 && p.frame <= 9) {
                if (firstBurst.count(&p) != 0) {
                    // Past its first burst: only that its shots leave from its two points.
                    for (const Bullet& b : made)
                        for (double dy : {5.0, -5.0})
                            matched += At(b, RotateOffsetX(p.mapX, 9, dy, p.angle), RotateOffsetY(p.mapY, 9, dy, p.angle)) ? 1 : 0;
                    continue;
                }
                int& k = spreadShots[&p];
                for (const Bullet& b : made) {
                    // The pair's first from (9, 5) at the wider spread to one side, the second
                    // from (9, -5) one step in to the other; the points turn by the gun's 512.
                    const bool first = k % 2 == 0;
                    const double dy = first ? 5 : -5;
                    if (!At(b, RotateOffsetX(p.mapX, 9, dy, p.angle), RotateOffsetY(p.mapY, 9, dy, p.angle))) continue;
                    ++matched;
                    const double w = 192.0 - k * r;
                    SCOPED_TRACE(testing::Message() << "spread shot " << k);
                    ExpectShot(b, STRAIGHT, 1.2, TruncToInt32(first ? p.drawAngle + w : p.drawAngle - w));
                    ++k;
                }
            }
        }
        EXPECT_EQ(matched, Shots(made)) << "every shot from a gun's muzzle";
        if (triples >= 2 && longShots >= 2 && aimed >= 8 && firstBurst.size() >= 2) break;
    }
    EXPECT_GE(triples, 2);
    EXPECT_GE(longShots, 2);
    EXPECT_GE(aimed, 8);
    // A pair leaves while the spread, one step in, has not fallen below 0: the burst
    // stops before the first shot of a pair, never between the two.
    int pairs = 0;
    while (192.0 - (2 * pairs + 2) * r >= 0.0) ++pairs;
    ASSERT_GE(firstBurst.size(), 2u);
    for (const auto& [gun, shots] : firstBurst) EXPECT_EQ(shots, 2 * (pairs + 1));
}

// The HARD form's satellites carry their core gun at their own centre; each core
// gun waits 800 frames, then opens a cell every fourth frame of its age up to its last.
TEST_F(Stage7SecondBossGunsTest, TheHardFormsSatellitesCarryTheirGunsWhichOpenAfter800Frames)
{
    gDifficulty = DIFF_HARD;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_HARD, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    std::map<int, std::vector<int>> opening;   // by satellite: the ages at which its gun's cell rose
    std::map<int, int> lastCell;
    // By satellite: the ages at which its core gun fired and the gap each shot left, seen
    // whether or not its muzzle was in the view.
    std::map<int, std::vector<std::pair<int, int>>> fired;
    int placedChecks = 0;
    const auto enoughShots = [&fired] {
        return fired.size() == 3 && std::all_of(fired.begin(), fired.end(), [](const auto& g) { return g.second.size() >= 4; });
    };
    for (int f = 0; f < 1400 && boss->typeId == S7_SECOND_BOSS_HARD && !enoughShots(); ++f) {
        gShieldGrace = 2;
        Step();
        for (int k = 0; k < 3; ++k) {
            const Part* satellite = PieceA(boss, 5 * k);
            if (satellite == nullptr || satellite->age < 3) continue;
            // The spokes recoil when they fire; the core gun does not.
            for (int i = 4; i <= 4; ++i) {
                const Part* piece = PieceA(boss, 5 * k + i);
                ASSERT_NE(piece, nullptr);
                if (boss->phase < 2) continue;   // hung on once it orbits
                ASSERT_NEAR(piece->mapX, satellite->mapX, 1e-9) << "satellite " << k << " piece " << i << ", frame " << f;
                ASSERT_NEAR(piece->mapY, satellite->mapY, 1e-9) << "satellite " << k << " piece " << i << ", frame " << f;
                ++placedChecks;
            }
            const Part* gun = PieceA(boss, 5 * k + 4);
            if (lastCell.count(k) && gun->frame != lastCell[k]) opening[k].push_back(gun->age - 1);
            lastCell[k] = gun->frame;
            const int gap = gun->workInts[0];
            if (fired[k].empty() ? gap != 32 : gap != fired[k].back().second) fired[k].emplace_back(gun->age - 1, gap);
        }
    }
    EXPECT_GT(placedChecks, 300);
    ASSERT_EQ(opening.size(), 3u);
    for (const auto& [k, ages] : opening) {
        SCOPED_TRACE(testing::Message() << "satellite " << k);
        EXPECT_EQ(ages, (std::vector<int>{804, 808, 812})) << "its age rises after its step";
        EXPECT_EQ(lastCell[k], 5);
        // Its clock held at 0 until the frame before the last cell, it fires a balanced gap
        // of 32 from there, then each gap one shorter.
        const std::vector<std::pair<int, int>>& shots = fired[k];
        ASSERT_GE(shots.size(), 4u);
        EXPECT_EQ(shots[0].first, 811 + BalancedInterval(2, 32, 0));
        for (size_t n = 0; n < shots.size(); ++n) {
            EXPECT_EQ(shots[n].second, 31 - static_cast<int>(n)) << "shot " << n;
            if (n > 0) {
                EXPECT_EQ(shots[n].first - shots[n - 1].first, BalancedInterval(2, 32 - static_cast<int>(n), 0)) << "shot " << n;
            }
        }
    }
}

// The HARD form's satellites: each spoke's straight shot along it from 67 px out at 2.4, the
// core guns' medium shot at the ship at 1.8; the ULTRA form's shoulder guns: a long shot along
// each gun from 26 px out at 3.0. The pillars' pieces as on the NORMAL form.
TEST_F(Stage7SecondBossGunsTest, TheHardAndUltraFormsGunsShotByShot)
{
    constexpr int32_t HARD_PART = 33;
    struct Case { int32_t type; uint16_t difficulty; };
    for (const Case c : {Case{S7_SECOND_BOSS_HARD, DIFF_HARD}, Case{S7_SECOND_BOSS_ULTRA, DIFF_ULTRA}}) {
        SCOPED_TRACE(c.type);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        const bool hard = c.type == S7_SECOND_BOSS_HARD;
        Enemy* boss = SpawnEnemy(112 + c.type, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
        ASSERT_NE(boss, nullptr);
        int triples = 0, longShots = 0, spokes = 0, coreGuns = 0, shoulders = 0;
        for (int f = 0; f < 3000 && boss->typeId == c.type; ++f) {
            gShieldGrace = 2;
            const std::vector<Bullet> made = StepMaking();
            if (made.empty()) continue;
            SCOPED_TRACE(testing::Message() << "frame " << f);
            size_t matched = 0;
            for (const Part& p : gParts) {
                if (p.owner != boss || p.state != PART_ACTIVE) continue;
                if (IsPillarGun(p)) {
                    matched += CheckPillarVolley(p, made, &triples, &longShots);
                    continue;
                }
                if (p.typeId != HARD_PART || p.parentPart == nullptr) continue;
                for (const Bullet& b : made) {
                    if (hard && p.frame == 1 &&
                        At(b, RotateOffsetX(p.mapX, 67, 0, p.angle), RotateOffsetY(p.mapY, 67, 0, p.angle))) {
                        ExpectShot(b, STRAIGHT, 2.4, TruncToInt32(p.angle));
                        ++spokes;
                    } else if (hard && p.frame >= 2 && p.frame <= 5 && At(b, p.mapX, p.mapY)) {
                        ExpectShot(b, MEDIUM, 1.8, AngleBetween(p.mapX, p.mapY, gPlayerMapX, gPlayerMapY));
                        ++coreGuns;
                    } else if (!hard && p.frame == 9 &&
                               At(b, RotateOffsetX(p.mapX, 26, 0, p.angle), RotateOffsetY(p.mapY, 26, 0, p.angle))) {
                        ExpectShot(b, LONG_SHOT, 3.0, TruncToInt32(p.angle));
                        ++shoulders;
                    } else {
                        continue;
                    }
                    ++matched;
                }
            }
            EXPECT_EQ(matched, Shots(made)) << "every shot from a gun's muzzle";
        }
        EXPECT_GE(triples, 1);
        EXPECT_GE(longShots, 1);
        if (hard) {
            EXPECT_GE(spokes, 6);
            EXPECT_GE(coreGuns, 6);
        } else {
            EXPECT_GE(shoulders, 12);
        }
    }
}


// Each gun piece of the pillars fires from its own place on its pillar, in every form: the
// piece's offset from the pillar, turned with it, then 28 px (the triple piece) or 25 px on
// along the pillar's angle plus 512, less the recoil still pulling the piece back; its
// shots fly along that angle. The pieces are placed on their pillar before it moves in the
// frame, so the pillar is taken as the frame found it.
TEST_F(Stage7SecondBossGunsTest, EachPillarGunPieceFiresFromItsOwnPlaceOnThePillar)
{
    struct Row { int index, pillar; double dx, dy; int cell; };
    static const std::vector<Row> normalRows = {
        {0, 5, -80, 17, 2},   {1, 5, -76, -2, 3},  {2, 5, -69, -16, 3},  {3, 5, -62, -30, 3},
        {6, 11, -80, -17, 2}, {7, 11, -76, 2, 3},  {8, 11, -69, 16, 3},  {9, 11, -62, 30, 3},
    };
    static const std::vector<Row> hardRows = {
        {0, 4, -80, 17, 2},  {1, 4, -76, -2, 3}, {2, 4, -69, -16, 3}, {3, 4, -62, -30, 3},
        {5, 9, -80, -17, 2}, {6, 9, -76, 2, 3},  {7, 9, -69, 16, 3},  {8, 9, -62, 30, 3},
    };
    // Played only until the form's other guns that fire medium or long shots would start.
    struct Case { int32_t type; uint16_t difficulty; const std::vector<Row>* rows; int frames; };
    const Case cases[] = {
        {S7_SECOND_BOSS_NORMAL, DIFF_NORMAL, &normalRows, 600},
        {S7_SECOND_BOSS_HARD, DIFF_HARD, &hardRows, 780},
        {S7_SECOND_BOSS_ULTRA, DIFF_ULTRA, &normalRows, 390},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Enemy* boss = FreshForm(c.type, c.difficulty, 200.0);
        ASSERT_NE(boss, nullptr);
        std::map<int, int> volleys;   // by list index
        std::map<int, std::vector<int>> volleyAt;   // by list index: the fighting frame of each
        int fighting = 0;   // frames the form has spent in its phases 0 to 3
        for (int f = 0; f < c.frames; ++f) {
            gShieldGrace = 2;
            struct Muzzle { double x, y; int angle; };
            std::map<int, Muzzle> muzzles;
            for (const Row& r : *c.rows) {
                const Part* pillar = PieceB(boss, r.pillar);
                const Part* piece = PieceB(boss, r.index);
                if (pillar == nullptr || piece == nullptr) continue;
                const double a = WrapAngle(pillar->drawAngle + 512);
                const double reach = (r.cell == 2 ? 28.0 : 25.0) - piece->recoil;
                const double x = RotateOffsetX(pillar->mapX, r.dx, r.dy, pillar->drawAngle);
                const double y = RotateOffsetY(pillar->mapY, r.dx, r.dy, pillar->drawAngle);
                muzzles[r.index] = {RotateOffsetX(x, reach, 0, a), RotateOffsetY(y, reach, 0, a), TruncToInt32(a)};
            }
            const std::vector<Bullet> made = StepMaking();
            if (boss->phase >= 0 && boss->phase <= 3) ++fighting;
            std::map<int, std::vector<Bullet>> byPiece;
            for (const Bullet& b : made) {
                if (b.typeId != MEDIUM && b.typeId != LONG_SHOT) continue;
                int from = -1;
                for (const auto& [index, m] : muzzles)
                    if (std::abs(b.mapX - m.x) < 1e-6 && std::abs(b.mapY - m.y) < 1e-6) from = index;
                if (from < 0) {
                    ADD_FAILURE() << "frame " << f << ": a shot at (" << b.mapX << ", " << b.mapY
                                  << ") from no gun piece's muzzle";
                    continue;
                }
                byPiece[from].push_back(b);
            }
            for (const Row& r : *c.rows) {
                if (byPiece.count(r.index) == 0) continue;
                SCOPED_TRACE(testing::Message() << "piece B" << r.index << ", frame " << f);
                const std::vector<Bullet>& volley = byPiece[r.index];
                const int along = muzzles[r.index].angle;
                if (r.cell == 2) {
                    ASSERT_EQ(volley.size(), 3u);
                    ExpectShot(volley[0], MEDIUM, 3.2, along);
                    ExpectShot(volley[1], MEDIUM, 2.8, along);
                    ExpectShot(volley[2], MEDIUM, 2.4, along);
                } else {
                    ASSERT_EQ(volley.size(), 1u);
                    ExpectShot(volley[0], LONG_SHOT, 2.4, along);
                }
                ++volleys[r.index];
                volleyAt[r.index].push_back(fighting);
            }
        }
        for (const Row& r : *c.rows) EXPECT_GE(volleys[r.index], 1) << "piece B" << r.index << " fired";
        // Each piece's volleys: the first in its 48th (balanced) frame of the fight, then
        // five more 48 apart, six 6 apart, and 48 apart again (a volley whose muzzle is off
        // the view is lost, but keeps its time).
        const int slow = BalancedInterval(2, 48, 1), fast = BalancedInterval(2, 6, 1);
        std::vector<int> expected = {slow};
        for (int n = 1; n < 20; ++n) expected.push_back(expected.back() + (n >= 6 && n <= 11 ? fast : slow));
        for (const Row& r : *c.rows) {
            SCOPED_TRACE(testing::Message() << "piece B" << r.index);
            for (const int at : volleyAt[r.index]) {
                EXPECT_NE(std::find(expected.begin(), expected.end(), at), expected.end()) << "fighting frame " << at;
            }
        }
    }
}

// Docked and standing still, every piece of a form's list B hangs where its chain of offsets
// puts it, each offset turned by the angle of the piece it hangs on, and faces its own angle
// plus that piece's. The pillars stand 48 out; the connectors point up (768) and down (256),
// so a beam's offset (64, 32) or (64, -32) comes out turned a quarter and the beams lie
// level, their emitters and spread guns facing left and their aimed guns up or down. Angle
// -1: not looked at (the shield, and the ULTRA shoulders, which turn by themselves).
TEST_F(Stage7SecondBossGunsTest, EachFormsPiecesHangAtTheirPlacesOnceDocked)
{
    struct Row { int index; double x, y; int angle; };   // from the core
    const std::vector<Row> pillars = {
        {5, 0, -48, 0},    {0, -80, -31, 512}, {1, -76, -50, 512}, {2, -69, -64, 512},
        {3, -62, -78, 512}, {4, 0, -78, 768},   {11, 0, 48, 0},     {6, -80, 31, 512},
        {7, -76, 50, 512},  {8, -69, 64, 512},  {9, -62, 78, 512},  {10, 0, 78, 256},
    };
    std::vector<Row> normalRows = pillars;
    normalRows.insert(normalRows.end(), {
        {13, 32, -142, 0}, {12, -122, -142, 512}, {14, 0, -158, 768}, {15, 51, -158, 768}, {16, -48, -142, 512},
        {18, 32, 142, 0},  {17, -122, 142, 512},  {19, 0, 158, 256},  {20, 51, 158, 256},  {21, -48, 142, 512},
        {22, 0, 0, -1},
    });
    std::vector<Row> ultraRows = pillars;
    ultraRows.insert(ultraRows.end(), {{18, 0, -126, -1}, {27, 0, 126, -1}, {30, 0, 0, -1}});
    struct Case { int32_t type; uint16_t difficulty; const std::vector<Row>* rows; };
    const Case cases[] = {
        {S7_SECOND_BOSS_NORMAL, DIFF_NORMAL, &normalRows},
        {S7_SECOND_BOSS_ULTRA, DIFF_ULTRA, &ultraRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // On the centre line at view x 192, where neither form glides or slides at first.
        Enemy* boss = FreshForm(c.type, c.difficulty, 192.0);
        ASSERT_NE(boss, nullptr);
        // Pieces are placed on the piece they hang on as the frame found it: look only once
        // the core has stood still for two frames.
        int still = 0;
        for (int f = 0; f < 400 && still < 2; ++f) {
            const double x = boss->mapX, y = boss->mapY;
            Step();
            still = boss->phase >= 0 && boss->mapX == x && boss->mapY == y ? still + 1 : 0;
        }
        ASSERT_EQ(still, 2) << "docked and standing";
        for (const Row& r : *c.rows) {
            SCOPED_TRACE(testing::Message() << "piece B" << r.index);
            const Part* p = PieceB(boss, r.index);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->mapX - boss->mapX, r.x, 1e-9);
            EXPECT_NEAR(p->mapY - boss->mapY, r.y, 1e-9);
            if (r.angle >= 0) {
                EXPECT_EQ(p->drawAngle, r.angle);
            }
        }
    }
}

// The NORMAL form's pieces by their cell: the pillars and gun pieces are drawn over 96 or
// 32 and have no circle; of the form's own parts the guns have none, each connector one
// (23; 34, 0) and each beam six along it; none of them can be damaged, all stop shots.
TEST_F(Stage7SecondBossGunsTest, TheNormalFormsPiecesHaveTheirRadiiAndCirclesByCell)
{
    gDifficulty = DIFF_NORMAL;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_NORMAL, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    Step();
    Step();
    struct Circle { uint16_t r; int16_t x, y; };
    const std::vector<Circle> none, connector = {{23, 34, 0}},
                                    beam = {{30, -116, 0}, {30, -66, 0}, {30, -18, 0}, {30, 31, 0}, {30, 77, 0}, {24, 123, 0}};
    int seen[3] = {};   // connectors, beams, pieces
    for (const Part& p : gParts) {
        if (p.owner != boss || (p.typeId != 31 && p.typeId != 32)) continue;
        SCOPED_TRACE(testing::Message() << "type " << p.typeId << ", cell " << p.frame);
        double radius = 0.0;
        const std::vector<Circle>* circles = &none;
        if (p.typeId == 31) {
            radius = p.frame <= 1 ? 96.0 : 32.0;
            ++seen[2];
        } else if (p.frame >= 2 && p.frame <= 9) {
            radius = 32.0;
        } else if (p.frame == 10) {
            radius = 64.0;
            circles = &connector;
            ++seen[0];
        } else {
            radius = 160.0;
            circles = &beam;
            ++seen[1];
        }
        EXPECT_EQ(p.radius, radius);
        for (size_t i = 0; i < circles->size(); ++i) {
            EXPECT_EQ(p.hitRadius[i], (*circles)[i].r) << "circle " << i;
            EXPECT_EQ(p.hitOffsetX[i], (*circles)[i].x) << "circle " << i;
            EXPECT_EQ(p.hitOffsetY[i], (*circles)[i].y) << "circle " << i;
        }
        EXPECT_LT(static_cast<int16_t>(p.hitRadius[circles->size()]), 1) << "no circle after the last";
        EXPECT_EQ(p.hitPoints, -1);
        EXPECT_EQ(p.collisionMode, 2);
        EXPECT_EQ(p.ownDamage, 1);
    }
    EXPECT_EQ(seen[0], 2) << "two connectors";
    EXPECT_EQ(seen[1], 2) << "two beams";
    EXPECT_GE(seen[2], 4) << "both pillars and their guns";
}

// Handed in anywhere, the ULTRA form glides toward (192, 0) at 4.8 across and 3.2 down or
// up from its first frame, and stands still on an axis where it is already there.
TEST_F(Stage7SecondBossGunsTest, TheUltraFormSetsOffTowardTheViewsCentreLineAtX192)
{
    gDifficulty = DIFF_ULTRA;
    struct Case { double x, y, velX, velY; };
    for (const Case c : {Case{100.0, -50.0, 4.8, 3.2}, Case{192.0, 0.0, 0.0, 0.0}, Case{300.0, 60.0, -4.8, -3.2},
                         Case{192.0, -50.0, 0.0, 3.2}, Case{250.0, 0.0, -4.8, 0.0},
                         // Half a pixel either side of the column and of the centre line.
                         Case{192.5, 0.5, -4.8, -3.2}, Case{191.5, -0.5, 4.8, 3.2}}) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(c.x), ViewToMapY(c.y));
        ASSERT_NE(boss, nullptr);
        Step();
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        EXPECT_EQ(boss->velX, c.velX);
        EXPECT_EQ(boss->velY, c.velY);
    }
}

// An ULTRA shoulder turns toward its target by 3 a frame, but stands still through each fire
// window of its guns.
TEST_F(Stage7SecondBossGunsTest, AnUltraShoulderTurnsByThreeAFrameAndStandsStillWhileItsGunsFire)
{
    gDifficulty = DIFF_ULTRA;
    gPlayerMapX = ViewToMapX(-200.0);
    gPlayerMapY = ViewToMapY(100.0);
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    Step();
    int still = 0, turned = 0, forearmTurns = 0;
    for (int f = 0; f < 1200 && boss->typeId == S7_SECOND_BOSS_ULTRA; ++f) {
        gShieldGrace = 2;
        gPlayerMapY = ViewToMapY(f % 400 < 200 ? 100.0 : -100.0);   // the arms keep following
        std::map<int, std::pair<double, int16_t>> before;   // angle and fire window as the frame begins
        for (const int index : {18, 27}) {
            const Part* shoulder = PieceB(boss, index);
            ASSERT_NE(shoulder, nullptr);
            before[index] = {shoulder->drawAngle, shoulder->workPhase};
        }
        // The forearms follow their targets by 2 a frame at most, whatever the guns do.
        std::map<int, double> forearmWas;
        for (const int index : {19, 28}) {
            const Part* forearm = PieceB(boss, index);
            ASSERT_NE(forearm, nullptr);
            forearmWas[index] = forearm->drawAngle;
        }
        Step();
        for (const auto& [index, was] : forearmWas) {
            const double moved = std::fabs(AngleDiff(PieceB(boss, index)->drawAngle, was));
            EXPECT_LE(moved, 2.0) << "forearm B" << index << ", frame " << f;
            forearmTurns += moved == 2.0;
        }
        for (const auto& [index, was] : before) {
            const Part* shoulder = PieceB(boss, index);
            const double moved = std::fabs(AngleDiff(shoulder->drawAngle, was.first));
            SCOPED_TRACE(testing::Message() << "B" << index << ", frame " << f);
            if (was.second > 0) {
                EXPECT_EQ(moved, 0.0) << "in its guns' window";
                ++still;
            } else {
                EXPECT_LE(moved, 3.0);
                turned += moved == 3.0;
            }
        }
    }
    EXPECT_GT(still, 30) << "the guns had their windows";
    EXPECT_GT(turned, 30);
    EXPECT_GT(forearmTurns, 30);
}

// Killed, the ULTRA form's arms break up: the shoulder throws a medium explosion 32 px out
// along itself, the forearm a small one 36 px out, the hand a smaller one 20 px out (their
// debris shots show each burst's size and the first selector); the shoulder guns vanish.
TEST_F(Stage7SecondBossGunsTest, KilledTheUltraFormsArmsBurstAlongEachPiece)
{
    constexpr int32_t DEBRIS = 15;
    gDifficulty = DIFF_ULTRA;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 600; ++f) {
        gShieldGrace = 2;
        Step();
    }
    InitAllBullets();
    boss->hitPoints = 1;
    DamageEnemy(boss, 1);
    ASSERT_EQ(boss->state, ENEMY_DYING);
    struct Piece { int index; double reach; int debris; };
    const Piece pieces[] = {{18, 32.0, 3}, {19, 36.0, 2}, {20, 20.0, 2}, {27, 32.0, 3}, {28, 36.0, 2}, {29, 20.0, 2}};
    std::map<int, int> seen;
    // Where each piece stands as a frame ends: a dying piece moves no more.
    const auto standing = [&] {
        std::map<int, std::pair<double, double>> at;
        for (const Piece& piece : pieces) {
            const Part* p = PieceB(boss, piece.index);
            if (p == nullptr) continue;
            at[piece.index] = {RotateOffsetX(p->mapX, piece.reach, 0, p->drawAngle),
                               RotateOffsetY(p->mapY, piece.reach, 0, p->drawAngle)};
        }
        return at;
    };
    // Each pillar bursts small at three points along it, mirrored from the upper to the
    // lower one, throwing no wreckage.
    std::map<int, int> pillarDebris;
    int pillarShower = 0;
    const auto pillarPoints = [&] {
        std::vector<std::pair<int, std::pair<double, double>>> points;
        for (const int index : {5, 11}) {
            const Part* p = PieceB(boss, index);
            if (p == nullptr) continue;
            const double s = index == 5 ? -1.0 : 1.0;
            for (const auto& [x, y] : {std::pair{-64.0, 9.0 * s}, std::pair{0.0, 16.0 * s}, std::pair{64.0, 0.0}})
                points.push_back({index, {RotateOffsetX(p->mapX, x, y, p->drawAngle), RotateOffsetY(p->mapY, x, y, p->drawAngle)}});
        }
        return points;
    };
    InitAllEffects();
    for (int f = 0; f < 3; ++f) {
        const std::map<int, std::pair<double, double>> at = standing();
        const auto pillars = pillarPoints();
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        for (const Bullet& b : StepMaking()) {
            if (b.typeId != DEBRIS) continue;
            for (const auto& [index, where] : at) {
                if (b.mapX != where.first || b.mapY != where.second) continue;
                EXPECT_EQ(b.cullMargin, 1000.0) << "the first selector's debris, B" << index;
                ++seen[index];
            }
            for (const auto& [index, where] : pillars)
                if (b.mapX == where.first && b.mapY == where.second) ++pillarDebris[index];
        }
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE || fx.variant == 0 || fx.kind >= 16) continue;
            if (fx.kind % 8 != 6 && fx.kind % 8 != 7) continue;
            for (const auto& [index, where] : pillars)
                if (std::abs(fx.mapX - where.first) <= 21.0 && std::abs(fx.mapY - where.second) <= 21.0) ++pillarShower;
        }
    }
    for (const Piece& piece : pieces) EXPECT_EQ(seen[piece.index], piece.debris) << "B" << piece.index;
    EXPECT_EQ(pillarDebris[5], 6) << "two debris shots from each of the upper pillar's bursts";
    EXPECT_EQ(pillarDebris[11], 6) << "and the lower one's";
    EXPECT_EQ(pillarShower, 0);
}

// The HARD and ULTRA forms' own pieces by cell: how far past the view's edge each is still
// drawn, and the circles it stops shots and hurts the ship with.
TEST_F(Stage7SecondBossGunsTest, TheHardAndUltraFormsPiecesHaveTheirRadiiAndCirclesByCell)
{
    constexpr int32_t HARD_PART = 33;
    struct Circle { uint16_t r; int16_t x, y; };
    struct Cell { int16_t cell; double radius; std::vector<Circle> circles; int count; };
    struct Form { int32_t type; uint16_t difficulty; std::vector<Cell> cells; };
    const Form forms[] = {
        {S7_SECOND_BOSS_HARD, DIFF_HARD, {{0, 80.0, {{65, 0, 0}}, 3}, {1, 80.0, {{65, 0, 0}}, 9}, {2, 48.0, {}, 3}}},
        {S7_SECOND_BOSS_ULTRA, DIFF_ULTRA,
         {{6, 96.0, {{24, 0, 0}, {24, 29, 0}, {24, 58, 0}}, 2},
          {7, 96.0, {{13, 25, 0}, {13, 44, 0}, {13, 60, 0}}, 2},
          {8, 96.0, {}, 2},
          {9, 96.0, {}, 12}}},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.type);
        InitAllEnemies();
        InitAllParts();
        gDifficulty = form.difficulty;
        Enemy* boss = SpawnEnemy(112 + form.type, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
        ASSERT_NE(boss, nullptr);
        Step();
        Step();
        std::map<int16_t, int> seen;
        for (const Part& p : gParts) {
            if (p.owner != boss || p.typeId != HARD_PART) continue;
            SCOPED_TRACE(testing::Message() << "cell " << p.frame);
            const auto row = std::find_if(form.cells.begin(), form.cells.end(), [&](const Cell& c) { return c.cell == p.frame; });
            ASSERT_NE(row, form.cells.end());
            ++seen[p.frame];
            EXPECT_EQ(p.radius, row->radius);
            for (size_t i = 0; i < row->circles.size(); ++i) {
                EXPECT_EQ(p.hitRadius[i], row->circles[i].r) << "circle " << i;
                EXPECT_EQ(p.hitOffsetX[i], row->circles[i].x) << "circle " << i;
                EXPECT_EQ(p.hitOffsetY[i], row->circles[i].y) << "circle " << i;
            }
            EXPECT_LT(static_cast<int16_t>(p.hitRadius[row->circles.size()]), 1) << "no circle after the last";
            EXPECT_EQ(p.hitPoints, -1);
            EXPECT_EQ(p.collisionMode, 2);
            EXPECT_EQ(p.ownDamage, 1);
        }
        for (const Cell& c : form.cells) EXPECT_EQ(seen[c.cell], c.count) << "pieces of cell " << c.cell;
    }
}

// A NORMAL form's laser emitter: its burst begins with the charging sound, and 86 frames
// later (40 from HARD up) the beam comes with the beam sound and a kick of 16; the beam is
// on until the burst runs out.
TEST_F(Stage7SecondBossGunsTest, ALaserEmitterChargesWithItsSoundThenFiresTheBeamWithItsOwn)
{
    constexpr int16_t CHARGE_SOUND = 27, BEAM_SOUND = 30;
    struct Case { uint16_t difficulty; int burst; };
    for (const Case c : {Case{DIFF_NORMAL, 176}, Case{DIFF_HARD, 130}}) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        SoundRequests sounds;
        Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_NORMAL, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
        ASSERT_NE(boss, nullptr);
        std::map<const Part*, int> began;   // the frame its burst began
        int charges = 0, beams = 0;
        for (int f = 0; f < 1200 && beams < 4; ++f) {
            gShieldGrace = 2;
            std::map<const Part*, int16_t> before;
            for (const Part& p : gParts)
                if (p.owner == boss && p.typeId == NORMAL_PART && p.frame == 2) before[&p] = p.workPhase;
            SoundRequests::Clear();
            Step();
            const std::vector<int> heard = SoundRequests::Requested();
            const auto was = [&](int id) { return std::find(heard.begin(), heard.end(), id) != heard.end(); };
            for (const auto& [p, burst] : before) {
                SCOPED_TRACE(testing::Message() << "emitter B" << p->listIndex << ", frame " << f);
                if (burst == 0 && p->workPhase > 0) {
                    EXPECT_EQ(p->workPhase, c.burst - 1) << "its burst's first frame";
                    EXPECT_TRUE(was(CHARGE_SOUND));
                    began[p] = f;
                    ++charges;
                }
                if (burst == 90) {
                    ASSERT_EQ(began.count(p), 1u);
                    EXPECT_EQ(f - began[p], c.burst - 90) << "frames of warning";
                    EXPECT_TRUE(was(BEAM_SOUND));
                    EXPECT_EQ(p->workInts[3], 1) << "the beam is on";
                    EXPECT_GT(p->recoil, 8.0) << "kicked back by 16";
                    // The beam itself: 24 wide, from 16 along the emitter.
                    int wide = 0;
                    for (const Bullet& b : gBullets)
                        if (b.typeId == 9 && b.parentPart == p && b.beamWidth == 24 && b.offsetX == 16.0) ++wide;
                    EXPECT_EQ(wide, 1) << "its beam";
                    ++beams;
                }
                if (burst > 90 || burst <= 0) {
                    EXPECT_EQ(p->workInts[3], 0) << "no beam";
                } else {
                    EXPECT_EQ(p->workInts[3], p->workPhase > 0 ? 1 : 0) << "the beam lasts to its burst's end";
                }
            }
        }
        EXPECT_GE(charges, 4);
        EXPECT_GE(beams, 4);
    }
}

// The HARD form's satellites close in from 480 to 214 by 4 a frame and circle the core
// against its own turning at 1.5 times its spin's pace, while their spokes turn the other
// way round at 1.2 times it.
TEST_F(Stage7SecondBossGunsTest, TheHardFormsSatellitesCircleAgainstTheCoresTurn)
{
    gDifficulty = DIFF_HARD;
    // Docked at view x 194.1, its dash's 47th step ends at -63.5, just short of its braking line.
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_HARD, 0, 0, nullptr, 0, 0, 0, ViewToMapX(194.1), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 600 && (PieceA(boss, 0) == nullptr || PieceA(boss, 0)->age < 2); ++f) Step();
    const Part* satellite = PieceA(boss, 0);
    const Part* spoke = PieceA(boss, 1);
    ASSERT_NE(satellite, nullptr);
    ASSERT_NE(spoke, nullptr);
    double offset = satellite->offsetX;
    int closing = 0, against = 0, steady = 0;
    // Every piece is drawn and meets shots (placed) from docking on, not before.
    std::map<bool, int> placedSeen;
    // Orbiting, a spoke fires when its balanced gap has run, then moves the gap by 4 toward
    // 64 while the core's clock is below 160, else toward 4.
    struct Fire { int frame, gap; };
    std::map<const Part*, Fire> lastFire;
    int spokeGaps = 0;
    std::map<int, int> gapWay;   // by the way the gap moved: fires seen
    // Docked, the core dashes left at 5.6, brakes by 0.4 a frame once at or left of view x
    // -64, and once stopped starts its orbit of radius 144 at the circle's leftmost point,
    // the centre's x a whole pixel.
    int dashFrames = 0, brakeFrames = 0, orbitStarts = 0;
    double orbitFrom = 0.0;
    for (int f = 0; f < 900; ++f) {
        gShieldGrace = 2;   // the ship lives, so the guns' clocks run
        const int16_t phaseBefore = boss->phase;
        const double xBefore = boss->viewX, velBefore = boss->velX;
        Step();
        if (phaseBefore == 0) {
            EXPECT_EQ(boss->velX, xBefore > -64 ? -5.6 : 0.0) << "frame " << f;
            ++dashFrames;
        } else if (phaseBefore == 1) {
            const double x = xBefore + velBefore;
            EXPECT_NEAR(boss->viewX, x, 1e-9) << "frame " << f;
            EXPECT_NEAR(boss->velX, x <= -64 ? std::min(velBefore + 0.4, 0.0) : velBefore, 1e-9) << "frame " << f;
            brakeFrames += x <= -64 ? 1 : 0;
            orbitFrom = x;
        } else if (phaseBefore == S7B2_ORBITING && orbitStarts++ == 0) {
            EXPECT_NEAR(boss->viewX, TruncToInt32(std::fabs(orbitFrom + 144.0)) - 144.0, 1e-9);
            EXPECT_NEAR(boss->viewY, 0.0, 1e-9);
        }
        for (const Part& p : gParts) {
            if (p.owner != boss || p.typeId != 33 || p.frame != 1 || p.state != PART_ACTIVE) continue;
            if (phaseBefore != S7B2_ORBITING || boss->phase != S7B2_ORBITING) {
                lastFire.erase(&p);
                continue;
            }
            if (p.fireClock != 1) continue;
            const int gap = p.workInts[0];
            if (const auto last = lastFire.find(&p); last != lastFire.end()) {
                SCOPED_TRACE(testing::Message() << "spoke A" << p.listIndex << ", frame " << f);
                EXPECT_EQ(f - last->second.frame, BalancedInterval(2, last->second.gap, 0));
                const int goal = boss->fireClock < 160 ? 64 : 4;
                const int was = last->second.gap;
                EXPECT_EQ(gap, was < goal ? std::min(was + 4, goal) : std::max(was - 4, goal)) << "core clock " << boss->fireClock;
                ++gapWay[gap - was];
                ++spokeGaps;
            }
            lastFire[&p] = {f, gap};
        }
        for (const Part& p : gParts) {
            if (p.owner != boss || p.typeId != 33 || p.state != PART_ACTIVE || phaseBefore != boss->phase) continue;
            const bool docked = boss->phase >= S7B2_DOCKING;
            EXPECT_EQ(p.placed, docked ? 1 : 0) << "cell " << p.frame << ", frame " << f << ", phase " << boss->phase;
            ++placedSeen[docked];
        }
        if (boss->phase < 0) continue;
        if (offset > 214.0) {
            EXPECT_EQ(satellite->offsetX, std::max(214.0, offset - 4.0)) << "frame " << f;
            ++closing;
        } else {
            EXPECT_EQ(satellite->offsetX, 214.0);
        }
        offset = satellite->offsetX;
        const double turned = boss->scratch2;   // the core's own turning about its orbit
        if (std::fabs(turned) > 0.5 && std::fabs(satellite->workF[1]) > 0.5) {
            EXPECT_LT(turned * satellite->workF[1], 0.0) << "frame " << f;
            ++against;
        }
        if (std::fabs(spoke->workF[1]) > 0.5 && std::fabs(satellite->workF[1] / spoke->workF[1] + 1.25) < 1e-9) ++steady;
    }
    EXPECT_GE(closing, 60);
    EXPECT_GT(against, 100);
    EXPECT_GT(steady, 50) << "satellite and spoke at their paces, -1.5 to 1.2";
    EXPECT_EQ(dashFrames, 1);
    EXPECT_EQ(brakeFrames, 14) << "from 5.6 to 0 by 0.4";
    EXPECT_GT(orbitStarts, 0);
    EXPECT_GT(spokeGaps, 20);
    EXPECT_GT(gapWay[-4], 0) << "gaps seen shortening";
    EXPECT_GT(placedSeen[false], 0) << "pieces seen before docking";
    EXPECT_GT(placedSeen[true], 0) << "and after";
}

// Killed, each of the HARD form's satellites bursts into one huge explosion of the first
// selector 40 px left of where it stood (one unturned flash, its five debris shots); its
// spokes and core gun vanish without a burst.
TEST_F(Stage7SecondBossGunsTest, KilledTheHardFormsSatellitesEachBurstHugeFortyPixelsLeft)
{
    constexpr int32_t DEBRIS = 15;
    gDifficulty = DIFF_HARD;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_HARD, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 900 && boss->phase != S7B2_ORBITING; ++f) {
        gShieldGrace = 2;
        Step();
    }
    ASSERT_EQ(boss->phase, S7B2_ORBITING);
    for (int f = 0; f < 60; ++f) {
        gShieldGrace = 2;
        Step();
    }
    InitAllEffects();
    InitAllBullets();
    boss->hitPoints = 1;
    DamageEnemy(boss, 1);
    ASSERT_EQ(boss->state, ENEMY_DYING);
    std::map<int, int> flashes, debris, atItsPlace;   // by satellite
    for (int f = 0; f < 3; ++f) {
        // Where the satellites stood as the frame began: a dying one moves no more.
        struct Where { double x, y; };
        std::vector<Where> satellites;
        for (int k = 0; k < 3; ++k) {
            const Part* p = PieceA(boss, 5 * k);
            ASSERT_NE(p, nullptr);
            satellites.push_back({p->mapX, p->mapY});
        }
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        const std::vector<Bullet> made = StepMaking();
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE || fx.variant != 0) continue;
            for (size_t k = 0; k < satellites.size(); ++k) {
                // Its spokes and core gun hang right on it.
                if (fx.mapX == satellites[k].x && fx.mapY == satellites[k].y) ++atItsPlace[static_cast<int>(k)];
                if (fx.mapX != satellites[k].x - 40.0 || fx.mapY != satellites[k].y) continue;
                EXPECT_EQ(fx.kind, 0) << "the first set's huge flash";
                EXPECT_EQ(fx.drawAngle, 0);
                ++flashes[static_cast<int>(k)];
            }
        }
        for (const Bullet& b : made) {
            if (b.typeId != DEBRIS) continue;
            for (size_t k = 0; k < satellites.size(); ++k) {
                if (b.mapX != satellites[k].x - 40.0 || b.mapY != satellites[k].y) continue;
                EXPECT_EQ(b.cullMargin, 1000.0) << "the first selector's debris";
                ++debris[static_cast<int>(k)];
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "satellite " << k);
        EXPECT_EQ(flashes[k], 1);
        EXPECT_EQ(debris[k], 5);
        EXPECT_EQ(atItsPlace[k], 0) << "its spokes and core gun just vanish";
    }
}

// A gun of the HARD or ULTRA form holds its shot while its muzzle is less than 8 px inside
// any edge of the view. Each frame a gun fires, the frame is run again from its start with
// the view shaken so that the muzzle stands just inside or just outside that margin at each
// edge in turn.
TEST_F(Stage7SecondBossGunsTest, TheHardAndUltraFormsGunsHoldTheirShotWithin8PixelsOfAnEdge)
{
    constexpr int32_t HARD_PART = 33;
    struct Case {
        const char* name;
        int32_t type;
        uint16_t difficulty;
        int16_t cell;      // the gun's cell as it fires
        double reach;      // its muzzle, ahead along its angle
        int32_t shot;
    };
    const Case cases[] = {
        {"HARD spoke", S7_SECOND_BOSS_HARD, DIFF_HARD, 1, 67.0, STRAIGHT},
        {"HARD core gun", S7_SECOND_BOSS_HARD, DIFF_HARD, 5, 0.0, MEDIUM},
        {"ULTRA shoulder gun", S7_SECOND_BOSS_ULTRA, DIFF_ULTRA, 9, 26.0, LONG_SHOT},
    };
    struct Snapshot {
        std::vector<Enemy> enemies;
        std::vector<Part> parts;
        std::vector<Bullet> bullets;
        std::vector<Effect> effects;
        uint32_t seed;
        int32_t stageFrame;
    };
    // Taken every frame into storage kept from frame to frame: a new megabyte each frame
    // would cost the sanitized build most of this test's time.
    const auto take = [](Snapshot* k) {
        k->enemies.assign(gEnemies, gEnemies + ENEMY_POOL_SIZE);
        k->parts.assign(gParts, gParts + PART_POOL_SIZE);
        k->bullets.assign(gBullets, gBullets + BULLET_POOL_SIZE);
        k->effects.assign(gEffects, gEffects + EFFECT_POOL_SIZE);
        k->seed = GameRandomSeed();
        k->stageFrame = gStageFrame;
    };
    Snapshot before, after;
    const auto restore = [](const Snapshot& k) {
        std::copy(k.enemies.begin(), k.enemies.end(), gEnemies);
        std::copy(k.parts.begin(), k.parts.end(), gParts);
        std::copy(k.bullets.begin(), k.bullets.end(), gBullets);
        std::copy(k.effects.begin(), k.effects.end(), gEffects);
        srand_game(k.seed);
        gStageFrame = k.stageFrame;
    };
    constexpr double W = PLAYFIELD_WIDTH, H = PLAYFIELD_HEIGHT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* boss = FreshForm(c.type, c.difficulty, 200.0);
        ASSERT_NE(boss, nullptr);
        int tried = 0;
        for (int f = 0; f < 3000 && boss->typeId == c.type && tried < 3; ++f) {
            gShieldGrace = 2;
            take(&before);
            const std::vector<Bullet> made = StepMaking();
            for (int slot = 0; slot < PART_POOL_SIZE && tried < 3; ++slot) {
                const Part& gun = gParts[slot];
                if (gun.owner != boss || gun.typeId != HARD_PART || gun.parentPart == nullptr || gun.frame != c.cell)
                    continue;
                const double mx = RotateOffsetX(gun.mapX, c.reach, 0, gun.angle);
                const double my = RotateOffsetY(gun.mapY, c.reach, 0, gun.angle);
                if (std::none_of(made.begin(), made.end(), [&](const Bullet& b) { return b.typeId == c.shot && At(b, mx, my); }))
                    continue;
                ++tried;
                take(&after);
                // Where the muzzle stands on the screen, unshaken.
                const double px = mx + gScrollX, py = my + gScrollY;
                struct Spot { const char* edge; double x, y; bool fires; };
                // Whole-pixel shakes: each spot is the band of one pixel on its side of the margin.
                const Spot spots[] = {
                    {"left, 8 in", std::ceil(8.0 - px), std::floor(H / 2 - py), true},
                    {"left, under 8 in", std::ceil(7.0 - px), std::floor(H / 2 - py), false},
                    {"right, 8 in", std::floor(W - 8.0 - px), std::floor(H / 2 - py), true},
                    {"right, under 8 in", std::floor(W - 7.0 - px), std::floor(H / 2 - py), false},
                    {"top, 8 in", std::floor(W / 2 - px), std::ceil(8.0 - py), true},
                    {"top, under 8 in", std::floor(W / 2 - px), std::ceil(7.0 - py), false},
                    {"bottom, 8 in", std::floor(W / 2 - px), std::floor(H - 8.0 - py), true},
                    {"bottom, under 8 in", std::floor(W / 2 - px), std::floor(H - 7.0 - py), false},
                };
                for (const Spot& spot : spots) {
                    SCOPED_TRACE(testing::Message() << "frame " << f << ", gun B" << gun.listIndex << ", " << spot.edge);
                    restore(before);
                    gShakeX = static_cast<int32_t>(spot.x);
                    gShakeY = static_cast<int32_t>(spot.y);
                    const std::vector<Bullet> again = StepMaking();
                    const bool fired = std::any_of(again.begin(), again.end(),
                                                   [&](const Bullet& b) { return b.typeId == c.shot && At(b, mx, my); });
                    EXPECT_EQ(fired, spot.fires) << "muzzle on screen at (" << px + gShakeX << ", " << py + gShakeY << ")";
                }
                gShakeX = gShakeY = 0;
                restore(after);
            }
        }
        EXPECT_EQ(tried, 3) << "shots to try";
    }
}

// The ULTRA form's two shoulders each carry six guns, three on either side, turned 748, 768
// and 788 or 276, 256 and 236 from the shoulder: in each of the shoulders' fire windows every
// gun fires long shots along its angle from 26 px ahead of its place on the shoulder. The
// guns are placed before their shoulder turns in the frame, and are pulled back along the
// angle they had by what is left of their recoil.
TEST_F(Stage7SecondBossGunsTest, BothUltraShouldersSixGunsFireFromTheirPlaces)
{
    constexpr int UPPER_SHOULDER = 18, LOWER_SHOULDER = 27;
    struct Gun { int offsetIndex; double dx, dy; int angle; };
    const Gun guns[6] = {{0, 14, -21, 748}, {1, 29, -21, 768}, {2, 44, -21, 788},
                         {3, 14, 21, 276},  {4, 29, 21, 256},  {5, 44, 21, 236}};
    gDifficulty = DIFF_ULTRA;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    std::map<int, int> shots;   // by list index
    for (int f = 0; f < 1200 && boss->typeId == S7_SECOND_BOSS_ULTRA; ++f) {
        gShieldGrace = 2;
        struct Muzzle { double x, y; int angle; };
        std::map<int, Muzzle> muzzles;
        for (const int shoulderIndex : {UPPER_SHOULDER, LOWER_SHOULDER}) {
            const Part* shoulder = PieceB(boss, shoulderIndex);
            if (shoulder == nullptr) continue;   // made in the boss's first frame
            for (const Gun& g : guns) {
                const int index = shoulderIndex == UPPER_SHOULDER ? 12 + g.offsetIndex : 21 + g.offsetIndex;
                const Part* gun = PieceB(boss, index);
                if (gun == nullptr) continue;
                const double a = WrapAngle(g.angle + shoulder->drawAngle);
                double x = RotateOffsetX(shoulder->mapX, g.dx, g.dy, shoulder->drawAngle);
                double y = RotateOffsetY(shoulder->mapY, g.dx, g.dy, shoulder->drawAngle);
                x -= RotateOffsetX(0.0, gun->recoil, 0, gun->angle);
                y -= RotateOffsetY(0.0, gun->recoil, 0, gun->angle);
                muzzles[index] = {RotateOffsetX(x, 26, 0, a), RotateOffsetY(y, 26, 0, a), TruncToInt32(a)};
            }
        }
        const std::vector<Bullet> made = StepMaking();
        for (const Bullet& b : made) {
            if (b.typeId != LONG_SHOT) continue;
            for (const auto& [index, m] : muzzles) {
                if (std::abs(b.mapX - m.x) >= 1e-6 || std::abs(b.mapY - m.y) >= 1e-6) continue;
                SCOPED_TRACE(testing::Message() << "gun B" << index << ", frame " << f);
                ExpectShot(b, LONG_SHOT, 3.0, m.angle);
                ++shots[index];
            }
        }
    }
    for (const int first : {12, 21})
        for (int k = 0; k < 6; ++k) EXPECT_GE(shots[first + k], 4) << "gun B" << first + k;
}


// The NORMAL form's spread guns open to their last cell, count that frame as the first at
// it, and let each pair go when the count reaches a multiple of the balanced interval: the
// first pair an interval less one frame after the gun has opened, the next ones an
// interval apart.
TEST_F(Stage7SecondBossGunsTest, ASpreadGunsPairsLeaveAnIntervalApartCountedFromItsOpening)
{
    for (const uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_HARD}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
        const int32_t interval = BalancedInterval(2, 3, 1);
        Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_NORMAL, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
        ASSERT_NE(boss, nullptr);
        std::map<const Part*, int> opened;               // the frame its first burst opened it
        std::map<const Part*, std::vector<int>> pairs;   // the frames its pairs left
        std::map<const Part*, int> lastCell;
        const auto enough = [&pairs] {
            if (pairs.size() < 2) return false;
            for (const auto& [gun, frames] : pairs)
                if (frames.size() < 3) return false;
            return true;
        };
        for (int f = 0; f < 1200 && !enough(); ++f) {
            gShieldGrace = 2;
            const std::vector<Bullet> made = StepMaking();
            for (const Part& p : gParts) {
                if (p.owner != boss || p.typeId != NORMAL_PART || p.frame < 6 || p.frame > 9) continue;
                if (lastCell.count(&p) && lastCell[&p] != 9 && p.frame == 9 && !opened.count(&p)) opened[&p] = f;
                lastCell[&p] = p.frame;
                for (const Bullet& b : made)
                    if (b.typeId == STRAIGHT && At(b, RotateOffsetX(p.mapX, 9, 5, p.angle), RotateOffsetY(p.mapY, 9, 5, p.angle)))
                        pairs[&p].push_back(f);
            }
        }
        ASSERT_EQ(pairs.size(), 2u) << "both spread guns fired";
        for (const auto& [gun, frames] : pairs) {
            ASSERT_EQ(opened.count(gun), 1u);
            ASSERT_GE(frames.size(), 3u);
            EXPECT_EQ(frames[0] - opened[gun], interval - 1);
            EXPECT_EQ(frames[1] - frames[0], interval);
            EXPECT_EQ(frames[2] - frames[1], interval);
        }
    }
}


// A shoulder gun's fire clock starts again at each of its shoulder's fire windows: placed
// before the shoulder in the frame, a gun first sees the window in the frame after it opens,
// with its clock at 1, so it fires the balanced phase of 2 frames after the opening and
// then every balanced 4. A balance table whose window period is no multiple of the guns'
// keeps the first shot there only if the clock restarts.
TEST_F(Stage7SecondBossGunsTest, AShoulderGunsFirstShotOfEachWindowComesAtItsPhaseAfterTheOpening)
{
    gBalance[DIFF_ULTRA][2] = 1400;   // guns every 5 frames at phase 2; windows every 84 at 28
    gDifficulty = DIFF_ULTRA;
    const int32_t period = BalancedInterval(2, 4, 0), phase = BalancedInterval(2, 2, 0);
    ASSERT_NE(BalancedInterval(2, 60, 0) % period, 0);
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(200.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    Step();
    Part* shoulder = PieceB(boss, 18);
    const Part* gun = PieceB(boss, 13);
    ASSERT_NE(shoulder, nullptr);
    ASSERT_NE(gun, nullptr);
    std::vector<int> opened;                 // frames in which a window opened
    std::vector<int> closed;                 // frames in which a window closed
    std::vector<std::vector<int>> fired;     // per window, the frames the gun fired in
    for (int f = 0; f < 1500 && opened.size() < 4; ++f) {
        gShieldGrace = 2;
        const int16_t before = shoulder->workPhase;
        const std::vector<Bullet> made = StepMaking();
        if (before <= 0 && shoulder->workPhase > 0) {
            opened.push_back(f);
            fired.emplace_back();
        }
        if (before > 0 && shoulder->workPhase <= 0) closed.push_back(f);
        const double mx = RotateOffsetX(gun->mapX, 26, 0, gun->angle), my = RotateOffsetY(gun->mapY, 26, 0, gun->angle);
        for (const Bullet& b : made)
            if (b.typeId == LONG_SHOT && At(b, mx, my) && !fired.empty()) fired.back().push_back(f);
    }
    ASSERT_GE(opened.size(), 3u);
    for (size_t w = 0; w + 1 < opened.size(); ++w) {
        SCOPED_TRACE(testing::Message() << "window " << w << " opened at frame " << opened[w]);
        ASSERT_GE(fired[w].size(), 2u);
        EXPECT_EQ(fired[w][0] - opened[w], phase);
        for (size_t k = 1; k < fired[w].size(); ++k) EXPECT_EQ(fired[w][k] - fired[w][k - 1], period);
        // Its count starts at 1, steps in the frame it opens too, and closes the window once
        // it has passed the balanced 30.
        ASSERT_LT(w, closed.size());
        EXPECT_EQ(closed[w] - opened[w], BalancedInterval(2, 30, 0) - 1);
    }
}


// Every form appears untouchable behind its shield: the shield fades in by 8 a frame to full
// while the hit points fill by 180 a frame; from the frame they are full the core's body
// touches the ship and its pillars set off, gathering speed by 0.2 a frame, until they dock
// 48 out; then the shield fades out by 8 a frame.
TEST_F(Stage7SecondBossGunsTest, EachFormAppearsBehindItsShieldAndTouchesOnceFull)
{
    struct Case { int32_t type; uint16_t difficulty; int shield; };
    for (const Case c : {Case{S7_SECOND_BOSS_NORMAL, DIFF_NORMAL, S7B2_NORMAL_SHIELD},
                         Case{S7_SECOND_BOSS_HARD, DIFF_HARD, S7B2_HARD_SHIELD},
                         Case{S7_SECOND_BOSS_ULTRA, DIFF_ULTRA, S7B2_ULTRA_SHIELD}}) {
        SCOPED_TRACE(c.type);
        Enemy* boss = FreshForm(c.type, c.difficulty, 192.0);
        ASSERT_NE(boss, nullptr);
        Step();   // the set-up
        int appearing = 0, docking = 0, fadedIn = -1, fadedOut = -1, docked = -1;
        for (int f = 0; f < 600 && (docked < 0 || fadedOut < 0); ++f) {
            const Part* shield = PieceB(boss, c.shield);
            ASSERT_NE(shield, nullptr);
            const int32_t hitPoints = boss->hitPoints;
            const uint16_t alpha = shield->alpha;
            const bool wasAppearing = boss->phase == S7B2_APPEARING;
            Step();
            ASSERT_EQ(boss->state, ENEMY_ACTIVE);
            SCOPED_TRACE(testing::Message() << "frame " << f);
            uint16_t part = 0;
            const bool bodyTouches = HitTestEnemyAndParts(boss, HITTEST_CONTACT, 1, &part, 0, nullptr, nullptr, nullptr,
                                                          boss->mapX, boss->mapY) != NO_HIT &&
                                     part == NO_SLOT;
            if (wasAppearing) {
                ++appearing;
                EXPECT_EQ(boss->hitPoints, std::min(hitPoints + 180, 9600));
                EXPECT_EQ(bodyTouches, boss->hitPoints == 9600);
                EXPECT_EQ(boss->phase == S7B2_DOCKING, boss->hitPoints == 9600);
            } else {
                EXPECT_TRUE(bodyTouches);
            }
            if (docked < 0 && boss->phase >= 0) docked = f;
            if (boss->phase == S7B2_DOCKING || docked == f) {
                // The pillars start at rest 336 out and gather speed by 0.2 a frame.
                ++docking;
                const Part* pillar = PieceB(boss, c.type == S7_SECOND_BOSS_HARD ? S7B2_HARD_UPPER_PILLAR : S7B2_UPPER_PILLAR);
                ASSERT_NE(pillar, nullptr);
                EXPECT_NEAR(pillar->offsetY, std::min(-48.0, -336.0 + 0.1 * docking * (docking - 1)), 1e-9);
            }
            if (docked < 0) {
                EXPECT_EQ(shield->alpha, std::min(alpha + 8, 255)) << "fading in";
                if (fadedIn < 0 && shield->alpha == 255) fadedIn = f;
            } else {
                EXPECT_EQ(shield->alpha, std::max(alpha - 8, 0)) << "fading out";
                if (fadedOut < 0 && shield->alpha == 0) fadedOut = f;
            }
        }
        // From 1 to 9600 by 180: 54 frames.
        EXPECT_EQ(appearing, 54);
        EXPECT_EQ(fadedIn, 31) << "full in its 32nd frame";
        ASSERT_GT(docked, fadedIn);
        // 288 to go at 0, 0.2, 0.4, ...: home in the 55th frame, the core sees it in the next.
        EXPECT_EQ(docking, 56);
        EXPECT_EQ(fadedOut, docked + 31);
    }
}

// Docked, the NORMAL and ULTRA forms shuttle: left at 2.8 when they start right of view x
// 192, braking by 0.25 a frame once at or left of their braking line (192, 128), standing
// until that phase has lasted 193 or 129 frames; then right at 2.8 when left of their right
// line (320, 352), braking by 0.25 once at or right of it, until that phase has lasted 97
// frames; and again.
TEST_F(Stage7SecondBossGunsTest, TheNormalAndUltraFormsShuttleBrakingPastTheirLinesAndStanding)
{
    struct Case { int32_t type; uint16_t difficulty; double startX, brakeLeft, right; int leftFrames; };
    for (const Case c : {Case{S7_SECOND_BOSS_NORMAL, DIFF_NORMAL, 320.0, 192.0, 320.0, 193},
                         Case{S7_SECOND_BOSS_ULTRA, DIFF_ULTRA, 192.0, 128.0, 352.0, 129}}) {
        SCOPED_TRACE(c.type);
        Enemy* boss = FreshForm(c.type, c.difficulty, c.startX);
        ASSERT_NE(boss, nullptr);
        Step();   // the set-up
        for (int f = 0; f < 400 && boss->phase < 0; ++f) Step();
        ASSERT_EQ(boss->phase, 0) << "docked";
        std::map<int, std::vector<int>> lengths;   // by phase: the frames each stretch of it lasted
        int run = 1, stretches = 0;
        bool movedLeft = false, movedRight = false;
        for (int f = 0; f < 1000 && stretches < 8; ++f) {
            const int16_t phase = boss->phase;
            const double velX = boss->velX;
            Step();
            SCOPED_TRACE(testing::Message() << "frame " << f << " of phase " << phase << " at x " << boss->viewX);
            if (boss->phase == phase) {
                ++run;
            } else {
                lengths[phase].push_back(run);
                run = 1;
                ++stretches;
            }
            if (phase == 0) {
                EXPECT_EQ(boss->velX, boss->viewX > 192.0 ? -2.8 : 0.0);
            } else if (phase == 2) {
                EXPECT_EQ(boss->velX, boss->viewX < c.right ? 2.8 : 0.0);
            } else if (phase == 1) {
                const bool braking = boss->viewX <= c.brakeLeft;
                EXPECT_NEAR(boss->velX, braking ? std::min(velX + 0.25, 0.0) : velX, 1e-9);
                movedLeft = movedLeft || velX < 0.0;
            } else {
                ASSERT_EQ(phase, 3);
                const bool braking = boss->viewX >= c.right;
                EXPECT_NEAR(boss->velX, braking ? std::max(velX - 0.25, 0.0) : velX, 1e-9);
                movedRight = movedRight || velX > 0.0;
            }
        }
        EXPECT_TRUE(movedLeft);
        EXPECT_TRUE(movedRight);
        // Phases 0 and 2 only set it off.
        EXPECT_EQ(lengths[0], std::vector<int>(lengths[0].size(), 1));
        EXPECT_EQ(lengths[2], std::vector<int>(lengths[2].size(), 1));
        EXPECT_EQ(lengths[1], std::vector<int>(lengths[1].size(), c.leftFrames));
        EXPECT_EQ(lengths[3], std::vector<int>(lengths[3].size(), 97));
        EXPECT_GE(lengths[1].size(), 2u);
        EXPECT_GE(lengths[3].size(), 2u);
    }
}


// An ULTRA hand turns toward the ship and fires its laser along the way it points then.
TEST_F(Stage7SecondBossGunsTest, AnUltraHandFiresItsLaserTheWayItPoints)
{
    gDifficulty = DIFF_ULTRA;
    Enemy* boss = SpawnEnemy(112 + S7_SECOND_BOSS_ULTRA, 0, 0, nullptr, 0, 0, 0, ViewToMapX(192.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    int lasers = 0;
    for (int f = 0; f < 2000 && lasers < 2; ++f) {
        gShieldGrace = 2;
        for (const Bullet& b : StepMaking()) {
            if (b.typeId != 9 || b.parentPart == nullptr || b.parentPart->owner != boss) continue;
            const Part* hand = b.parentPart;
            if (hand->listIndex != 20 && hand->listIndex != 29) continue;
            EXPECT_EQ(b.angle, WrapAngleInt(TruncToInt32(hand->drawAngle))) << "hand B" << hand->listIndex << ", frame " << f;
            ++lasers;
        }
    }
    EXPECT_EQ(lasers, 2);
}

}  // namespace
