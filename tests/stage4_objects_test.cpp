// Stage 4 objects stepped through the dispatchers: the mid-boss's phases, gauge and
// falling death, its arms and weapons, the pod, eggs and hatchlings, the boss's patterns
// and charged shot, mines, gunners and grenades; and the guards against half-built
// bosses, a shot writing through a freed core, a wreck that never bursts and a grenade
// factor lost to integer division.
#include <gtest/gtest.h>

#include "playfield/hit_detection.h"

#include <cmath>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/achievements.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/map_grids.h"
#include "playfield/object_damage.h"
#include "playfield/player_shot_hits.h"
#include "playfield/rotated_offsets.h"
#include "playfield/tile_collision.h"
#include "playfield/type_dispatch.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t CODE_BOSS = 64 + 24, CODE_EGG = 64 + 25, CODE_MINE = 64 + 27, CODE_POD = 64 + 28,
                  CODE_MIDBOSS = 64 + 29, CODE_GUNNER = 64 + 30;

class Stage4ObjectsTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseStage(4);
    }

    static Part* PieceA(const Enemy* e, int i) { return OwnedPart(e, true, i); }
    static const Enemy* OwnerOfPods()
    {
        for (const Enemy& e : gEnemies)
            if (e.typeId == 29) return &e;
        return gEnemies;
    }
    static Part* PieceB(const Enemy* e, int i) { return OwnedPart(e, false, i); }
};

// ---- the mid-boss ----

TEST_F(Stage4ObjectsTest, MidBossEntersSweepsAndLeavesAfterItsTimeLimitReleasingTheLoopOnlyOffView)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(m->viewY, -692.0 + 4.4 * 0) << "placed far above the view";
    EXPECT_EQ(m->partCountA, 18);
    std::vector<std::pair<int, int16_t>> phases;
    int16_t last = m->phase;
    // How far the nearest arm segment lies outside the view after each frame: the exit ends
    // only once every one is out by more than its 192.
    double armsOut = 0.0;
    // A speed going by `step` toward `target` without passing it.
    auto toward = [](double v, double step, double target) {
        return std::fabs(target - v) <= step ? target : v + (target > v ? step : -step);
    };
    int opened = 0, closed = 0, bobbed = 0;
    for (int frame = 0; frame < 3600 + 400 && m->typeId == 29; ++frame) {
        const int16_t phaseBefore = m->phase;
        const double speedBefore = m->speed, headingBefore = m->angleF, yBefore = m->viewY;
        const int32_t cellBefore[2] = {PieceB(m, 3)->frame, PieceB(m, 4)->frame};
        const int16_t gait = PieceA(m, 0)->jointAngle;   // the first arm's, as the controller reads it
        const int16_t headBefore = PieceB(m, 2)->drawOffsetY;
        Step();
        if (m->typeId == 29 && m->state == ENEMY_ACTIVE) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " phase " << phaseBefore << " -> " << m->phase);
            // It moves by the speed and heading it had as the frame began, then its phase steps.
            EXPECT_NEAR(m->viewY - yBefore, (headingBefore == 256.0 ? 1.0 : -1.0) * speedBefore, 1e-9);
            double speed = speedBefore, heading = headingBefore;
            if (m->phase == 100) {
                speed = toward(speedBefore, 0.8, 3.2);
            } else if (phaseBefore == -2) {
                if (m->phase == -1) speed = 1.6, heading = 768.0;
            } else if (phaseBefore == -1 || phaseBefore == 1) {
                speed = toward(speedBefore, 0.1, 1.6);
                heading = phaseBefore == -1 ? 768.0 : 256.0;
            } else {
                speed = toward(speedBefore, 0.1, 0.0);
            }
            EXPECT_DOUBLE_EQ(m->speed, speed);
            EXPECT_EQ(m->angleF, heading);
            // It bobs with the first arm's gait by up to 16, its weak points by a third more.
            const int bob = static_cast<int>(std::fabs(16.0 * gCosTable[WrapAngleInt(gait)]));
            EXPECT_EQ(m->drawOffsetY, bob);
            // The weak points stay shut through the entry pass, then open a cell on every
            // fifth frame of their age while above view y 152, taking their 2200 hit points
            // at the open cell; leaving, they close a cell every fifth frame.
            for (int k = 0; k < 2; ++k) {
                const Part* w = PieceB(m, 3 + k);
                const bool beat = (w->age - 1) % 5 == 0;   // its age as it was stepped
                int32_t cell = cellBefore[k];
                if (m->phase == -2) {
                    cell = 0;
                } else if (m->phase < 100) {
                    if (cell < 3 && w->viewY < 152.0 && beat) ++cell;
                } else if (cell > 0 && beat) {
                    --cell;
                }
                EXPECT_EQ(w->frame, cell) << "weak point " << k;
                EXPECT_EQ(w->hitPoints, m->phase < 100 && cell == 3 ? 2200 : -1) << "weak point " << k;
                EXPECT_EQ(w->drawOffsetY, 4 * m->drawOffsetY / 3) << "weak point " << k;
                if (k == 0) {
                    // The hull bobs with the controller, the head by half again, the jaws
                    // with the head (stepped before it, so as it stood the frame before),
                    // and the pods, turrets and mouth with the hull.
                    const struct {
                        int index, offset;
                    } bobs[] = {{5, m->drawOffsetY}, {2, 3 * m->drawOffsetY / 2}, {0, headBefore}, {1, headBefore},
                                {6, m->drawOffsetY},
                                {7, m->drawOffsetY}, {8, m->drawOffsetY}, {9, m->drawOffsetY}, {10, m->drawOffsetY},
                                {11, m->drawOffsetY}, {12, m->drawOffsetY}, {13, m->drawOffsetY}, {14, m->drawOffsetY}};
                    for (const auto& piece : bobs)
                        EXPECT_EQ(PieceB(m, piece.index)->drawOffsetY, piece.offset) << "body piece " << piece.index;
                    bobbed = std::max(bobbed, static_cast<int>(m->drawOffsetY));
                }
                opened += cell == 3 && cellBefore[k] == 2 ? 1 : 0;
                closed += m->phase >= 100 && cell < cellBefore[k] ? 1 : 0;
            }
            if (HasFailure()) break;
        }
        if (m->typeId == 29) {
            armsOut = 1e9;
            for (int i = 0; i < m->partCountA; ++i) {
                const Part* p = PieceA(m, i);
                if (p == nullptr || p->frame < 0) continue;
                armsOut = std::min(armsOut, std::max(std::fabs(p->viewX) - 384.0, std::fabs(p->viewY) - 192.0));
            }
        }
        if (m->typeId == 29 && m->phase != last) {
            phases.push_back({frame, m->phase});
            last = m->phase;
            if (m->phase == -1 && phases.size() == 1) {
                EXPECT_GT(m->viewY, 692.0);
            }
            if (m->phase == 0) {
                EXPECT_LT(m->viewY, -352.0);
            }
            if (m->phase == 2) {
                EXPECT_GT(m->viewY, 352.0);
            }
        }
        if (m->typeId == 29 && m->phase < 100) {
            EXPECT_EQ(gLoopDone[0], 0);
        }
    }
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(phases[0].second, -1);
    EXPECT_EQ(phases[1].second, 0);
    EXPECT_EQ(phases[2].second, 1);
    EXPECT_EQ(phases[3].second, 2);
    EXPECT_EQ(phases.back().second, 100);
    EXPECT_EQ(phases.back().first, 3599) << "the exit begins in the 3600th active frame, as its count runs out";
    EXPECT_EQ(m->typeId, -1) << "gone off the view";
    EXPECT_GT(armsOut, 192.0) << "every arm segment out by more than its own 192";
    EXPECT_LT(armsOut, 192.0 + 2 * 3.2) << "and gone in the first frame they all are";
    EXPECT_EQ(gLoopDone[0], 1);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(opened, 2) << "both weak points opened once";
    EXPECT_GT(closed, 0) << "and closed again as it left";
    EXPECT_GE(bobbed, 15) << "the bob was seen near its height, where the head's half again shows";
}

TEST_F(Stage4ObjectsTest, MidBossGaugeCountsAClosedWeakPointAsMinusOne)
{
    struct Row {
        int32_t left, right;
        int16_t gauge;
        uint8_t visible;
    };
    const Row rows[] = {{-1, -1, 0, 0}, {2200, -1, 74, 1}, {2200, 2200, 150, 1}, {1100, 2200, 112, 1}, {1, -1, 0, 0}};
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i) Step();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.left << " " << r.right);
        PieceB(m, 3)->hitPoints = r.left;
        PieceB(m, 4)->hitPoints = r.right;
        PieceB(m, 3)->frame = 0;
        PieceB(m, 4)->frame = 0;
        m->phase = -2;   // the weak points stay as set
        Step();
        EXPECT_EQ(gBossGaugeVisible, r.visible);
        EXPECT_EQ(gBossGauge, r.gauge);
    }
}

TEST_F(Stage4ObjectsTest, MidBossDeathFallsBurstsAtViewY320ReleasesTheLoopAndScoresOnce)
{
    for (double startY : {0.0, 330.0}) {
        SCOPED_TRACE(startY);
        SetUp();
        Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        for (int i = 0; i < 3; ++i) Step();
        m->viewY = startY;   // a wreck that starts below 320 still bursts
        m->mapY = ViewToMapY(startY);
        DamagePart(PieceB(m, 3), 1);
        PieceB(m, 3)->state = PART_DYING;
        PieceB(m, 4)->state = PART_DYING;
        int frames = 0;
        double lastX = 0.0, lastY = 0.0;
        for (; frames < 500 && m->typeId == 29; ++frames) {
            const double vy = m->velY, y = m->mapY;
            const int16_t state = m->state;
            lastX = m->mapX;
            lastY = m->mapY;
            InitAllEffects();
            Step();
            if (m->typeId != 29 || m->state == ENEMY_REMOVE) {
                lastY += vy + GRAVITY_DEFAULT * 0.5;   // it fell once more before it burst
                break;
            }
            if (state == ENEMY_DESTROYED) {
                // Falling: half the gravity added to its speed each frame, then taken.
                EXPECT_DOUBLE_EQ(m->velY, vy + GRAVITY_DEFAULT * 0.5) << "frame " << frames;
                EXPECT_DOUBLE_EQ(m->mapY, y + m->velY) << "frame " << frames;
                EXPECT_LE(m->viewY, 320.0) << "it bursts once below view y 320";
            }
        }
        EXPECT_LT(frames, 500);
        // The last burst flashes 96 above the wreck's centre, and the screen shakes for 60.
        int flashes = 0;
        for (const Effect& fx : gEffects)
            flashes += fx.state != EFFECT_FREE && fx.kind == 4 && fx.mapX == lastX && fx.mapY == lastY - 96.0 &&
                               fx.drawAngle == 0 && fx.moveAngle == 0
                           ? 1
                           : 0;
        EXPECT_EQ(flashes, 1);
        EXPECT_EQ(gShakeDuration, 60);
        EXPECT_EQ(gLoopDone[0], 1);
        EXPECT_EQ(gScore, 50000);
        EXPECT_TRUE(Unlocked(KILLBOSS_4_1));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, MidBossWaitsForRoomForAllItsPiecesBeforeItStarts)
{
    FillPartPool(32);
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    EXPECT_EQ(m->state, ENEMY_NEW) << "no half-built mid-boss that never releases the loop";
    EXPECT_EQ(m->partCountA + m->partCountB, 0);
    gDifficulty = DIFF_EASY;   // 27 pieces on EASY
    Step();
    EXPECT_EQ(m->state, ENEMY_ACTIVE);
    EXPECT_EQ(m->partCountA, 12);
}

// The mid-boss's arm chains: four on EASY, six above it; each of three segments, the root
// at its place and angle, the others 136 px out along the one before, on their cells.
TEST_F(Stage4ObjectsTest, MidBossArmChainsStandAtTheirPlacesOnEveryDifficulty)
{
    struct Chain {
        int type;
        double dx, dy;
        int angle;
        int cells[3];
    };
    const std::vector<Chain> easy = {
        {26, -192, 16, 256, {1, 3, 5}}, {26, -192, -48, 768, {0, 2, 4}},
        {26, 192, 16, 256, {6, 8, 10}}, {26, 192, -48, 768, {7, 9, 11}},
    };
    const std::vector<Chain> others = {
        {26, -192, 16, 256, {1, 3, 5}},  {27, -192, -16, 512, {0, 2, 4}}, {26, -192, -48, 768, {0, 2, 4}},
        {26, 192, 16, 256, {6, 8, 10}},  {27, 192, -16, 0, {1, 3, 5}},    {26, 192, -48, 768, {7, 9, 11}},
    };
    for (const uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        const std::vector<Chain>& chains = difficulty == DIFF_EASY ? easy : others;
        Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        Step();
        ASSERT_EQ(m->state, ENEMY_ACTIVE);
        EXPECT_EQ(m->partCountA, static_cast<int>(chains.size()) * 3);
        for (size_t c = 0; c < chains.size(); ++c) {
            const Part* parent = nullptr;
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(testing::Message() << "chain " << c << " segment " << k);
                const Part* p = PieceA(m, static_cast<int>(c * 3 + k));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->typeId, chains[c].type);
                EXPECT_EQ(p->parentPart, parent);
                EXPECT_EQ(p->offsetX, k == 0 ? chains[c].dx : 136.0);
                EXPECT_EQ(p->offsetY, k == 0 ? chains[c].dy : 0.0);
                EXPECT_EQ(p->frame, chains[c].cells[k] % 6) << "both sides draw cells 0..5";
                // The root's gait starts at the chain's angle; the first chain's gait is
                // the one the whole body bobs by.
                if (k == 0) {
                    EXPECT_EQ(p->jointAngle, chains[c].angle);
                }
                parent = p;
            }
        }
    }
}

// The middle and tip segments of both kinds of arm carry their own circles, the
// odd-numbered segment of each pair mirrored top to bottom; roots have none.
TEST_F(Stage4ObjectsTest, MidBossArmSegmentsCarryTheirCircles)
{
    struct Circle {
        int16_t x, y;
        uint16_t r;
    };
    struct Row {
        int type, segment;
        std::vector<Circle> circles;
    };
    const Row rows[] = {
        {26, 0, {}},
        {26, 2, {{0, 0, 30}, {46, 8, 20}, {86, 8, 20}, {129, 0, 22}}},
        {26, 4, {{0, 0, 23}, {41, 5, 24}, {82, 3, 17}, {115, 2, 14}, {143, 0, 13}, {163, -3, 8}}},
        {27, 0, {}},
        {27, 2, {{9, 0, 32}, {59, 5, 26}, {106, 2, 22}, {139, 1, 13}}},
        {27, 4, {{20, 4, 25}, {63, 4, 23}, {101, 3, 20}, {132, -2, 16}, {156, -9, 9}}},
    };
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(m->partCountA, 18);
    int checked = 0;
    for (int i = 0; i < m->partCountA; ++i) {
        const Part* p = PieceA(m, i);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(testing::Message() << "piece " << i << " type " << p->typeId << " segment " << p->frame);
        const int sign = p->frame % 2 == 0 ? 1 : -1;
        for (const Row& row : rows) {
            if (row.type != p->typeId || row.segment != p->frame - p->frame % 2) continue;
            ++checked;
            for (size_t c = 0; c < row.circles.size(); ++c) {
                EXPECT_EQ(p->hitOffsetX[c], row.circles[c].x) << "circle " << c;
                EXPECT_EQ(p->hitOffsetY[c], sign * row.circles[c].y) << "circle " << c;
                EXPECT_EQ(p->hitRadius[c], row.circles[c].r) << "circle " << c;
            }
            EXPECT_LT(static_cast<int16_t>(p->hitRadius[row.circles.size()]), 1) << "no circle after the last";
        }
    }
    EXPECT_EQ(checked, 18);
}

// The mid-boss's body pieces hang on their parents at their places, on their cells.
TEST_F(Stage4ObjectsTest, MidBossBodyPiecesHangAtTheirPlaces)
{
    struct Piece {
        int index, parent;
        double dx, dy;
        int cell;
    };
    const Piece pieces[] = {
        {5, -1, 0, 0, 0},     {3, 5, -128, -85, 0}, {4, 5, 128, -85, 0},  {2, 5, 0, -144, 1},
        {0, 2, -48, -33, 2},  {1, 2, 48, -33, 3},   {6, 5, -96, 216, 4},  {7, 5, 96, 216, 4},
        {8, 5, -74, -104, 8}, {9, 5, 74, -104, 8},  {10, 5, -112, -56, 8}, {11, 5, 112, -56, 8},
        {12, 5, -98, 3, 8},   {13, 5, 98, 3, 8},    {14, 5, 0, -32, 12},
    };
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.index);
        const Part* piece = PieceB(m, p.index);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->parentPart, p.parent < 0 ? nullptr : PieceB(m, p.parent));
        EXPECT_EQ(piece->offsetX, p.dx);
        EXPECT_EQ(piece->offsetY, p.dy);
        EXPECT_EQ(piece->frame, p.cell);
    }
}

// A dying body piece of cells 4 to 7 bursts 96 px above where it stands.
// The controller itself touches the ship over its three circles: 12 at (18, -36) and
// (18, 36), 35 at (7, 0); and each weak point stops shots over its big circle, 33 at
// (28, 0), turned by its own spawn angle (608 left, 928 right) on the hull's.
TEST_F(Stage4ObjectsTest, MidBossBodyAndWeakPointsMeetOverTheirOwnCircles)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    for (int i = 0; i < 400 && !(m->viewY > -60.0 && m->viewY < 60.0); ++i) Step();
    ASSERT_LT(std::fabs(m->viewY), 60.0) << "the entry pass brings it through the view";
    const struct { double dx, dy; } inside[] = {{18, -36 - 11}, {18, 36 + 11}, {7 - 34, 0}};
    for (const auto& at : inside) {
        SCOPED_TRACE(testing::Message() << at.dx << ", " << at.dy);
        uint16_t slot = 0;
        const double x = RotateOffsetX(m->mapX, at.dx, at.dy, m->angle);
        const double y = RotateOffsetY(m->mapY + m->drawOffsetY, at.dx, at.dy, m->angle);
        EXPECT_NE(HitTestEnemyAndParts(m, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, x, y), NO_HIT);
        EXPECT_EQ(slot, NO_SLOT) << "the controller itself";
        // A shot there is stopped and the body takes nothing: only the weak points can be hurt.
        MakeShot(60, x, y, 4, 100);
        TestPlayerShotsOnEnemy(m);
        EXPECT_NE(gPlayerShots.state[60], SHOT_FLYING);
        EXPECT_EQ(m->hitPoints, -1);
        EXPECT_EQ(m->state, ENEMY_ACTIVE);
        gPlayerShots.state[60] = SHOT_FREE;
    }
    ExpectMetExactlyWithinCircles(m->mapX, m->mapY + m->drawOffsetY, m->angle, m->turnFrame >= 2,
                                  {{18, -36, 12}, {18, 36, 12}, {7, 0, 35}}, [&](double px, double py) {
                                      return HitTestEnemyCircles(m, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                 nullptr);
                                  });
    Part* hull = PieceB(m, 5);
    ASSERT_NE(hull, nullptr);
    auto probeHull = [&] {
        ExpectMetExactlyWithinCircles(hull->mapX, hull->mapY + hull->drawOffsetY, hull->drawAngle, hull->turnFrame >= 2,
                                      {{-38, 43, 158}, {38, 43, 158}, {-95, 187, 27}, {95, 187, 27}, {-46, -97, 82},
                                       {46, -97, 82}, {0, -135, 44}},
                                      [&](double px, double py) {
                                          return HitTestPartCircles(hull, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                    nullptr) != NO_HIT;
                                      });
    };
    {
        SCOPED_TRACE("hull");
        probeHull();
    }
    for (const auto& [index, spawnAngle] : {std::pair{3, 608}, std::pair{4, 928}}) {
        SCOPED_TRACE(testing::Message() << "weak point " << index);
        Part* weak = PieceB(m, index);
        ASSERT_NE(weak, nullptr);
        const double turn = WrapAngle(spawnAngle + hull->drawAngle);
        const double y = weak->mapY + weak->drawOffsetY;
        double cx = 0.0, cy = 0.0;
        uint16_t r = 0;
        EXPECT_NE(HitTestPartCircles(weak, 1, RotateOffsetX(weak->mapX, 60.0, 0.0, turn), RotateOffsetY(y, 60.0, 0.0, turn),
                                     &cx, &cy, &r),
                  NO_HIT);
        EXPECT_EQ(r, 33);
        EXPECT_NEAR(cx, RotateOffsetX(weak->mapX, 28.0, 0.0, turn), 1e-9);
        EXPECT_NEAR(cy, RotateOffsetY(y, 28.0, 0.0, turn), 1e-9);
        // Its whole set: the big circle and two of 16 at (37, -24) and (37, 24).
        ExpectMetExactlyWithinCircles(weak->mapX, y, turn, weak->turnFrame >= 2,
                                      {{28, 0, 33}, {37, -24, 16}, {37, 24, 16}}, [&](double px, double py) {
                                          return HitTestPartCircles(weak, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
    }
    // Lower in the view, so that the two small circles at the hull's far end are on it too.
    for (int i = 0; i < 100 && m->viewY < 120.0; ++i) Step();
    ASSERT_GE(m->viewY, 120.0);
    {
        SCOPED_TRACE("hull, lower");
        for (const double dx : {-95.0, 95.0}) {
            const double x = RotateOffsetX(hull->mapX, dx, 187.0, hull->drawAngle);
            const double y = RotateOffsetY(hull->mapY + hull->drawOffsetY, dx, 187.0, hull->drawAngle);
            ASSERT_FALSE(IsOutsideView(x, y, 27.0, -1.0)) << "the far circle at " << dx << " on the view";
        }
        probeHull();
    }
}

// A middle arm's tip is planted while its gait angle is 512 or more and neither it nor
// the middle segment swings: it keeps its height on the map and its stride shrinks by 8 to
// 0; at any other time the stride grows by 8 to 128.
TEST_F(Stage4ObjectsTest, MiddleArmTipsKeepTheirHeightOnlyWhilePlanted)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    std::vector<Part*> tips;
    for (int i = 0; i < m->partCountA; ++i)
        if (Part* p = PieceA(m, i); p && p->typeId == 27 && p->frame >= 4) tips.push_back(p);
    ASSERT_EQ(tips.size(), 2u);
    int planted = 0, lifted = 0, reachedOut = 0, footfalls = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        std::vector<std::pair<double, int32_t>> before;
        std::vector<int32_t> reachBefore;
        for (const Part* tip : tips) {
            before.push_back({tip->mapY, tip->workInts[1]});
            reachBefore.push_back(tip->workInts[0]);
        }
        Step();
        for (size_t k = 0; k < tips.size(); ++k) {
            const Part* tip = tips[k];
            if (tip->state != PART_ACTIVE || tip->age < 3) continue;
            SCOPED_TRACE(testing::Message() << "frame " << frame << " tip " << k);
            const auto [y, stride] = before[k];
            // The tip reaches out by 2 a frame up to 96 while its joint swings inside
            // 1..511 with the body moving up or down, else draws back by 8 to 0.
            const int32_t reach = reachBefore[k];
            const bool swinging = tip->jointAngle > 1 && tip->jointAngle < 511 && m->velY != 0.0;
            EXPECT_EQ(tip->workInts[0], swinging ? (reach < 96 ? reach + 2 : reach) : std::max(0, reach - 8));
            reachedOut += swinging && reach == 96;
            footfalls += !swinging && reach > 0 && tip->workInts[0] == 0;
            const bool down = tip->jointAngle >= 512 && tip->workInts[0] == 0 && tip->parentPart->workInts[0] == 0;
            if (down) {
                EXPECT_EQ(tip->mapY, y);
                EXPECT_EQ(tip->workInts[1], std::max(0, stride - 8));
                ++planted;
            } else {
                EXPECT_EQ(tip->workInts[1], std::min(128, stride + 8));
                ++lifted;
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(planted, 100);
    EXPECT_GT(lifted, 100);
    EXPECT_GT(reachedOut, 0);
    EXPECT_GT(footfalls, 0);
}

TEST_F(Stage4ObjectsTest, MidBossLowerBodyPiecesBurstAboveThemselves)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    for (const int index : {6, 7}) {
        SCOPED_TRACE(index);
        Part* piece = PieceB(m, index);
        ASSERT_NE(piece, nullptr);
        ASSERT_GE(piece->frame, 4);
        ASSERT_LE(piece->frame, 7);
        piece->state = PART_DYING;   // as the mid-boss's end leaves its pieces
        const double x = piece->mapX, y = piece->mapY - 96.0;
        InitAllEffects();
        Step();
        bool found = false;
        for (const Effect& e : gEffects) found = found || (e.state != EFFECT_FREE && e.mapX == x && e.mapY == y);
        EXPECT_TRUE(found);
    }
}

// ---- the arms ----

TEST_F(Stage4ObjectsTest, ArmGaitAdvancesBySpeedAndTipsPlantOnTheSideLinesWithinTheirStride)
{
    struct Row {
        double velY;
        int step;
    };
    for (const Row r : {Row{0.0, 0}, Row{1.6, 6}, Row{4.4, 15}}) {
        int16_t g = 300;
        TurnAngleByRate(reinterpret_cast<uint16_t*>(&g), 18, r.velY);
        EXPECT_EQ(g - 300, r.step) << r.velY;
    }
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    std::map<int, bool> rightSide;   // per tip: the side line it first stood on
    for (int frame = 0; frame < 1500; ++frame) {
        Step();
        for (int i = 0; i < m->partCountA; ++i) {
            const Part* p = PieceA(m, i);
            // Tips of the upper and lower arms and of the middle arms alike.
            if (!p || p->frame < 4 || p->state != PART_ACTIVE || p->age < 2) continue;
            const int32_t stride = p->workInts[1];
            ASSERT_GE(stride, 0);
            ASSERT_LE(stride, 128);
            EXPECT_DOUBLE_EQ(std::fabs(p->viewX), 192.0 - stride) << "frame " << frame << " part " << i;
            // Each foot stands on the side line of its own root, however far its stride draws it in.
            const Part* root = p->parentPart ? p->parentPart->parentPart : nullptr;
            ASSERT_NE(root, nullptr);
            if (std::fabs(root->viewX) < 1.0) continue;
            EXPECT_EQ(p->viewX > 0.0, root->viewX > 0.0) << "frame " << frame << " part " << i;
            rightSide[i] = p->viewX > 0.0;
        }
    }
    std::set<bool> sides;
    for (const auto& tip : rightSide) sides.insert(tip.second);
    EXPECT_EQ(sides.size(), 2u) << "feet on both side lines";
}

// Each root swings between its chain's angles at gait 0 and 512 (the middle arms' left
// root mirrored), and a lifted foot draws its chain in: the middle segment by three
// quarters of the stride, the root by half, both toward the centre.
TEST_F(Stage4ObjectsTest, ArmRootsSwingBetweenTheirChainAnglesAndTheChainBendsWithTheStride)
{
    struct RootRow {
        int type, spawnCell;
        int16_t at0, at512;
        bool mirrored;
    };
    const RootRow rows[] = {
        {26, 1, 192, 64, false}, {26, 0, 960, 832, false}, {26, 6, 448, 320, false},
        {26, 7, 704, 576, false}, {27, 0, 560, 464, true}, {27, 1, 560, 464, false},
    };
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(m->partCountA, 18);
    int bentFrames = 0, swungOut = 0;
    std::set<int> rootsSeen;
    for (int frame = 0; frame < 1500; ++frame) {
        int32_t swing[18];
        for (int i = 0; i < 18; ++i) swing[i] = PieceA(m, i)->workInts[0];
        Step();
        for (int chain = 0; chain < 6; ++chain) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " chain " << chain);
            const Part* root = PieceA(m, 3 * chain);
            const Part* middle = PieceA(m, 3 * chain + 1);
            const Part* tip = PieceA(m, 3 * chain + 2);
            const int cell = root->typeId == 26 ? root->workInts[3] : root->frame;
            const RootRow* row = nullptr;
            for (const RootRow& r : rows)
                if (r.type == root->typeId && r.spawnCell == cell) row = &r;
            ASSERT_NE(row, nullptr);
            rootsSeen.insert(static_cast<int>(row - rows));
            const int g = root->jointAngle;
            const int folded = g <= 512 ? g : 1024 - g;
            double a = row->at0 + static_cast<int>(folded * static_cast<double>(row->at512 - row->at0) / 512.0);
            if (row->mirrored) a = 512 - a;
            if (root->typeId == 26) a += root->frame % 2 == 0 ? swing[3 * chain] : -swing[3 * chain];
            ASSERT_EQ(root->drawAngle, WrapAngle(a)) << "gait " << g;
            if (root->typeId != 26) continue;
            // Each segment swings by 8 a frame toward 64 (root and middle) or 1 (tip) while
            // its gait lies inside 32..480 (right arms) or 544..992 (left arms) with the body
            // moving up or down, and back to 0 by 8 otherwise.
            for (int s = 0; s < 3; ++s) {
                const Part* seg = PieceA(m, 3 * chain + s);
                const int j = seg->jointAngle;
                const bool left = seg->workInts[3] < 6;
                const bool swinging = (left ? j > 544 && j < 992 : j > 32 && j < 480) && m->velY != 0.0;
                const int32_t target = swinging ? (s == 2 ? 1 : 64) : 0;
                const int32_t k = swing[3 * chain + s];
                ASSERT_EQ(seg->workInts[0], k < target ? std::min(k + 8, target) : std::max(k - 8, target))
                    << "segment " << s << " gait " << j;
                ASSERT_EQ(seg->workInts[2], swinging ? 1 : 0) << "segment " << s;
                swungOut += swinging && s < 2 && k == 64;
            }
            const int32_t stride = tip->workInts[1];
            const double rootAt = m->viewX + root->offsetX;
            const double rootIn = root->offsetX < 0 ? stride / 2 : -(stride / 2);
            ASSERT_NEAR(root->viewX, rootAt + rootIn, 1e-9) << "stride " << stride;
            const double middleAt = RotateOffsetX(rootAt, 136.0, 0.0, root->drawAngle);
            const double middleIn = middleAt >= 0.0 ? -(3 * stride / 4) : 3 * stride / 4;
            ASSERT_NEAR(middle->viewX, middleAt + middleIn, 1e-9) << "stride " << stride;
            bentFrames += stride > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(rootsSeen.size(), std::size(rows));
    EXPECT_GT(bentFrames, 1000) << "feet are lifted often";
    EXPECT_GT(swungOut, 0);
}

// ---- the body ----

TEST_F(Stage4ObjectsTest, HeadFansGrenadesAboveEasyAndLaunchPodsSendThreeGunnersUpInTheEntryPass)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        std::set<int> grenadeAngles;
        int gunnersUp = 0, gunnersDown = 0, releasesInEntry = 0, releasesAfter = 0;
        for (int frame = 0; frame < 2500; ++frame) {
            const Enemy* boss = OwnerOfPods();
            int16_t podBurst[2] = {};
            for (int i = 0; i < 2; ++i) podBurst[i] = PieceB(boss, 6 + i) ? PieceB(boss, 6 + i)->workPhase : 0;
            const bool entry = boss->phase == -2;
            Step();
            for (int i = 0; i < 2; ++i)
                if (podBurst[i] == 0 && PieceB(boss, 6 + i) && PieceB(boss, 6 + i)->workPhase > 0)
                    ++(entry ? releasesInEntry : releasesAfter);
            // Records made this frame have run their first update already or not at all.
            for (Bullet& b : gBullets)
                if (b.typeId == 18 && b.age <= 1) grenadeAngles.insert(b.angle);
            for (Enemy& e : gEnemies)
                if (e.typeId == 30 && e.age == (&e > OwnerOfPods() ? 1 : 0) && e.state <= ENEMY_ACTIVE) {
                    EXPECT_TRUE(e.angle == 768 || e.angle == 256) << "straight up or down, not " << e.angle;
                    (e.angle == 768 ? gunnersUp : gunnersDown)++;
                }
        }
        if (difficulty == DIFF_EASY) {
            EXPECT_TRUE(grenadeAngles.empty());
        } else {
            EXPECT_EQ(grenadeAngles, (std::set<int>{672, 696, 720, 744, 768, 792, 816, 840, 864}));
        }
        EXPECT_EQ(gunnersUp, 3 * releasesInEntry) << "three each from the pods in the entry pass";
        EXPECT_GE(gunnersUp, 3);
        EXPECT_EQ(gunnersDown, releasesAfter) << "one a release afterwards";
        EXPECT_GE(gunnersDown, 1);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A turret whose target is on the other half of the view points straight outward and
// keeps its fire clock at 0; back on its own half it counts afresh to its first spread.
TEST_F(Stage4ObjectsTest, TurretRestsOutwardWhileTheTargetIsAcrossAndCountsAfreshWhenItReturns)
{
    gDifficulty = DIFF_HARD;
    auto decoyAt = [](double x, double y) {
        gDecoyOut = 1;
        gDecoyX = x;
        gDecoyY = y;
        gDecoyMapX = ViewToMapX(x);
        gDecoyMapY = ViewToMapY(y);
    };
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    m->timeLimit = 1000000;
    for (int i = 0; i < 600 && m->phase == -2; ++i) {
        Step();
        for (int k = 8; k <= 13; ++k) {
            const Part* turret = PieceB(m, k);
            if (m->phase == -2 && turret && turret->frame >= 8) {
                ASSERT_EQ(turret->fireClock, 1) << "held at 0 through the entry pass, piece " << k;
            }
        }
    }
    ASSERT_GT(m->phase, -2);
    Part* left = nullptr;
    for (int i = 8; i <= 13; ++i)
        if (PieceB(m, i) && PieceB(m, i)->frame >= 8 && PieceB(m, i)->viewX < 0.0) left = PieceB(m, i);
    ASSERT_NE(left, nullptr);
    decoyAt(200.0, left->viewY);   // across, on the right
    for (int i = 0; i < 700; ++i) {
        Step();
        ASSERT_EQ(left->fireClock, 1) << "held at 0, then the frame's count";
        ASSERT_EQ(left->workPhase, 0) << "no spread while resting";
    }
    EXPECT_DOUBLE_EQ(left->angle, 512.0) << "pointing straight outward";
    decoyAt(-200.0, left->viewY + 40.0);   // back on its half
    const int before = CountBullets(13);
    int frames = 0;
    while (CountBullets(13) == before && frames < 1000) {
        Step();
        ++frames;
        EXPECT_EQ(left->drawAngle, left->angle) << "drawn where it has turned to, frame " << frames;
    }
    // HARD's period of 369 is reached on the 369th frame back; the turret opens a cell on
    // every third count (counting that frame as the first), reaching its open cell 8 frames
    // later, and fires on the fifth frame there.
    EXPECT_EQ(frames, 369 + 8 + 4) << "counted from 0 when the target came back";
    EXPECT_EQ(CountBullets(13) - before, 3);
    gDecoyOut = 0;
}

TEST_F(Stage4ObjectsTest, PiecesThatOpenToACellCountFromTheFrameTheyReachIt)
{
    // Launch pods (cell 7, their counter), mid-boss turrets (cell 11, their second counter)
    // and the pod's core (cell 3, its second counter): 1 in the frame the cell is reached.
    struct Watched {
        Part* part;
        int32_t open;
        int counter;   // index in workInts
        int reached = 0;
    };
    gDifficulty = DIFF_HARD;   // turrets fire only above NORMAL
    // The aim point on the centre line, on the half of every turret.
    gDecoyOut = 1;
    gDecoyX = 0.0;
    gDecoyY = 100.0;
    gDecoyMapX = ViewToMapX(0.0);
    gDecoyMapY = ViewToMapY(100.0);
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Enemy* pod = Place(CODE_POD, 0, 0.0, 100.0, 768);
    Step();
    m->timeLimit = 1000000;
    std::vector<Watched> watched;
    for (int i = 6; i <= 13; ++i) watched.push_back({PieceB(m, i), i <= 7 ? 7 : 11, i <= 7 ? 0 : 1});
    watched.push_back({PieceB(pod, 6), 3, 1});
    for (const Watched& w : watched) ASSERT_NE(w.part, nullptr);
    for (int frame = 0; frame < 4000; ++frame) {
        std::vector<int32_t> cells;
        for (const Watched& w : watched) cells.push_back(w.part->frame);
        Step();
        for (size_t i = 0; i < watched.size(); ++i) {
            Watched& w = watched[i];
            if (cells[i] == w.open - 1 && w.part->frame == w.open) {
                ++w.reached;
                EXPECT_EQ(w.part->workInts[w.counter], 1) << "piece " << i << " frame " << frame;
            }
        }
    }
    for (size_t i = 0; i < watched.size(); ++i) EXPECT_GT(watched[i].reached, 0) << "piece " << i;
    gDecoyOut = 0;
}

TEST_F(Stage4ObjectsTest, MouthGlowsAt140BeamsAt120AndStopsTurningInTheLast30)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    m->timeLimit = 1000000;
    // The decoy is the aim point; the ship stays far away and alive.
    gDecoyOut = 1;
    gDecoyX = 0.0;
    gDecoyY = 100.0;
    gDecoyMapX = ViewToMapX(0.0);
    gDecoyMapY = ViewToMapY(100.0);
    Part* mouth = nullptr;
    int glowAt = -1, beamAt = -1;
    for (int frame = 0; frame < 6000 && beamAt < 0; ++frame) {
        const int glows = CountBullets(4);
        Step();
        mouth = PieceB(m, 14);
        ASSERT_NE(mouth, nullptr);
        if (glowAt < 0 && CountBullets(4) > glows) glowAt = frame;
        if (glowAt >= 0 && beamAt < 0 && mouth->workInts[3] == 1) beamAt = frame;
    }
    ASSERT_GE(glowAt, 0);
    EXPECT_EQ(beamAt - glowAt, 20);
    for (int i = 0; i < 89; ++i) Step();
    EXPECT_EQ(mouth->workPhase, 30);
    EXPECT_DOUBLE_EQ(mouth->workF[0], 0.0);
    gDecoyMapX += 300.0;
    const double angle = mouth->angle;
    Step();
    EXPECT_DOUBLE_EQ(mouth->angle, angle) << "no turn in the last 30 frames";
}

// ---- the pod ----

TEST_F(Stage4ObjectsTest, PodCyclesHiddenLungeHoldRetreatAndItsCoreIsUntouchableWhileHidden)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* pod = Place(CODE_POD, 0, 0.0, 100.0, 768);
        Step();
        Part* core = PieceB(pod, 6);
        ASSERT_NE(core, nullptr);
        std::vector<int> changes;
        int16_t last = pod->phase;
        int volleys = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            const int shots = CountBullets(17);
            Step();
            if (CountBullets(17) >= shots + 5) ++volleys;
            if (pod->phase == 0) {
                EXPECT_EQ(core->collisionMode, 0) << "hidden";
            }
            if (pod->phase != last) {
                changes.push_back(frame);
                last = pod->phase;
            }
        }
        ASSERT_GE(changes.size(), 4u);
        EXPECT_EQ(changes[0], difficulty == DIFF_EASY ? 0 : BalancedInterval(2, 96, 1) - BalancedInterval(1, 96, 0) / 2 - 1);
        EXPECT_EQ(changes[2] - changes[1], BalancedInterval(1, 48, 0)) << "the hold";
        EXPECT_GE(volleys, 1);
        DamagePart(core, 1200);
        Step();
        Step();
        EXPECT_TRUE(pod->typeId == -1 || pod->state >= ENEMY_DYING);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The pod stands 16 right of where it was placed; each of its petals meets shots within its
// circles of 17 at 12 and 18 at 34 along it, its core within 23 at 14.
TEST_F(Stage4ObjectsTest, PodPiecesHangSixteenRightOfThePlacementAndAreMetExactlyWithinTheirCircles)
{
    Enemy* pod = Place(CODE_POD, 0, -40.0, 170.0, 768);
    Step();
    ASSERT_EQ(pod->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(pod->viewX, -40.0 + 16.0);
    // The first petal rides on the pod as it hides and lunges.
    int petalOff = 0;
    for (int i = 0; i < 2000 && pod->phase != 2; ++i) {
        Step();
        ASSERT_NE(PieceB(pod, 0), nullptr);
        petalOff += PieceB(pod, 0)->mapY == pod->mapY && PieceB(pod, 0)->mapX == pod->mapX ? 0 : 1;
    }
    EXPECT_EQ(petalOff, 0);
    ASSERT_EQ(pod->phase, 2);
    Step();
    EXPECT_DOUBLE_EQ(pod->viewX, -40.0 + 16.0);
    ASSERT_NE(PieceB(pod, 0), nullptr);
    EXPECT_DOUBLE_EQ(PieceB(pod, 0)->mapX, pod->mapX) << "the first petal on the pod";
    EXPECT_DOUBLE_EQ(PieceB(pod, 0)->mapY, pod->mapY) << "the first petal on the pod";
    // Each further piece 48 along the one before it, bent as that one is.
    for (int i = 1; i <= 6; ++i) {
        const Part* before = PieceB(pod, i - 1);
        const Part* p = PieceB(pod, i);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_NEAR(p->mapX, RotateOffsetX(before->mapX, 48.0, 0.0, before->drawAngle), 1e-9) << i;
        EXPECT_NEAR(p->mapY, RotateOffsetY(before->mapY, 48.0, 0.0, before->drawAngle), 1e-9) << i;
    }
    int probed = 0;
    bool coreProbed = false;
    for (int i = 0; i <= 6; ++i) {
        Part* p = PieceB(pod, i);
        ASSERT_NE(p, nullptr) << i;
        if (std::fabs(p->viewY) > 150.0) continue;   // circles past the view's edge are skipped
        SCOPED_TRACE(testing::Message() << "list B " << i);
        const std::vector<ProbeCircle> circles =
            i == 6 ? std::vector<ProbeCircle>{{14, 0, 23}} : std::vector<ProbeCircle>{{12, 0, 17}, {34, 0, 18}};
        ExpectMetExactlyWithinCircles(p->mapX, p->mapY + p->drawOffsetY, p->drawAngle, p->turnFrame >= 2, circles,
                                      [&](double px, double py) {
                                          return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                    nullptr) != NO_HIT;
                                      });
        ++probed;
        coreProbed = coreProbed || i == 6;
    }
    EXPECT_TRUE(coreProbed);
    EXPECT_GE(probed, 5);
}

// With room for exactly its six petals and core the pod is built whole and starts (one
// short, it is removed: the full-pool suite).
TEST_F(Stage4ObjectsTest, PodStartsWithRoomForExactlyItsSixPetalsAndCore)
{
    FillPartPool(7);
    Enemy* pod = Place(CODE_POD, 0, 0.0, 100.0, 768);
    Step();
    EXPECT_EQ(pod->state, ENEMY_ACTIVE);
    EXPECT_EQ(pod->partCountB, 7);
}

// Lunging and holding, the pod's second and fifth petals keep their angle whichever way it
// faces and whichever side the ship is on; the others fan out.
TEST_F(Stage4ObjectsTest, PodsSecondAndFifthPetalsHoldTheirAngleThroughTheLunge)
{
    for (const auto& [facing, side] : {std::pair<int, double>{768, -300.0}, {768, 300.0}, {256, -300.0}, {256, 300.0}}) {
        SCOPED_TRACE(testing::Message() << "facing " << facing << ", ship at " << side);
        SetUp();
        Enemy* pod = Place(CODE_POD, 0, 0.0, facing == 768 ? 100.0 : -100.0, facing);
        Step();
        ASSERT_EQ(pod->state, ENEMY_ACTIVE);
        double held[2] = {-1.0, -1.0};
        const int turning[4] = {0, 2, 3, 5};
        bool fanned = false;
        int lunging = 0;
        for (int f = 0; f < 2000 && pod->typeId >= 0; ++f) {
            gPlayerMapX = pod->mapX + side;
            gPlayerMapY = pod->mapY + (facing == 768 ? -100.0 : 100.0);
            double others[4];
            for (int k = 0; k < 4; ++k) others[k] = PieceB(pod, turning[k])->drawAngle;
            Step();
            if (pod->phase != 1 && pod->phase != 2) {
                held[0] = held[1] = -1.0;
                continue;
            }
            ++lunging;
            for (int k = 0; k < 4; ++k) fanned = fanned || PieceB(pod, turning[k])->drawAngle != others[k];
            // The others turn by 12 a frame toward their angle for the way the pod faces and
            // the side the ship is on, only while past the line the pod was placed on.
            static constexpr int TARGETS[4][4] = {
                {832, 704, 192, 320}, {576, 960, 448, 64}, {640, 896, 384, 128}, {960, 576, 64, 448}};
            const int column = (facing == 768 ? 0 : 2) + (side > 0.0 ? 0 : 1);
            for (int k = 0; k < 4; ++k) {
                const Part* petal = PieceB(pod, turning[k]);
                const bool past = facing == 768 ? petal->mapY < pod->scratch3 : petal->mapY > pod->scratch3;
                EXPECT_EQ(petal->drawAngle, past ? TurnAngleToward(TARGETS[k][column], others[k], 12.0) : others[k])
                    << "petal " << turning[k] << " frame " << f;
            }
            for (int k = 0; k < 2; ++k) {
                const Part* petal = PieceB(pod, k == 0 ? 1 : 4);
                ASSERT_NE(petal, nullptr);
                if (held[k] < 0.0) held[k] = petal->drawAngle;
                EXPECT_EQ(petal->drawAngle, held[k]) << "petal " << (k == 0 ? 1 : 4) << " frame " << f;
            }
        }
        EXPECT_GT(lunging, 0);
        EXPECT_TRUE(fanned);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The core shot down takes the pod with it: two frames later, as the pod goes, each of the
// six petals bursts where it stands in a tiny blast of the second set's look (its flash
// there, no debris shots) and is gone; nothing scores.
TEST_F(Stage4ObjectsTest, PodCoreShotDownBurstsEveryPetalWhereItStandsForNoScore)
{
    Enemy* pod = Place(CODE_POD, 0, 0.0, 100.0, 768);
    Step();
    for (int i = 0; i < 2000 && pod->phase != 2; ++i) Step();
    ASSERT_EQ(pod->phase, 2) << "holding in the view";
    Part* core = PieceB(pod, 6);
    std::vector<Part*> petals;
    for (int i = 0; i < 6; ++i) petals.push_back(PieceB(pod, i));
    for (const Part* p : petals) ASSERT_NE(p, nullptr);
    DamagePart(core, 1200);
    Step();   // the core bursts; the pod starts to die
    Step();   // the petals follow it
    for (const Part* p : petals) ASSERT_EQ(p->state, PART_DYING);
    std::vector<std::pair<double, double>> at;
    for (const Part* p : petals) at.emplace_back(p->mapX, p->mapY);
    InitAllEffects();
    const std::vector<Bullet> made = StepMaking();
    EXPECT_TRUE(made.empty()) << "no debris shots";
    for (size_t i = 0; i < petals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(petals[i]->typeId < 0 || petals[i]->state == PART_REMOVE);
        int flashes = 0;
        for (const Effect& fx : gEffects)
            flashes += fx.state != EFFECT_FREE && fx.kind == 27 && fx.variant == 0 &&
                               fx.mapX == at[i].first && fx.mapY == at[i].second
                           ? 1
                           : 0;
        EXPECT_EQ(flashes, 1);
    }
    EXPECT_TRUE(pod->typeId < 0 || pod->state == ENEMY_REMOVE);
    EXPECT_EQ(gScore, 0);
}

TEST_F(Stage4ObjectsTest, PodShotStopsAtFrame50ThenHomesWithARateThatFadesAfter32Frames)
{
    gPlayerMapX = 5000.0;
    gPlayerMapY = 192.0;
    Bullet* b = SpawnBullet(17, 1, 0, 0, 0, 384.0, 192.0, 2.4, 256, -1.0);
    ASSERT_NE(b, nullptr);
    int stopped = -1;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        if (stopped < 0 && b->mode == 1) stopped = frame;
        if (b->mode == 1 && b->bounces == 33) {
            EXPECT_DOUBLE_EQ(b->workF[1], 9.6 - 0.06);
        }
        if (b->mode == 1 && b->bounces <= 32) {
            EXPECT_DOUBLE_EQ(b->workF[1], 9.6);
        }
    }
    EXPECT_EQ(stopped, 50) << "a frame of set-up, then 50 braking frames";
}

// A pod's shot moves each frame by its heading and the speed it had as the frame began,
// across and down alike: braking to a stand on its own line, then homing.
TEST_F(Stage4ObjectsTest, PodShotMovesEachFrameAlongItsHeadingAtItsSpeed)
{
    gPlayerMapX = 100.0;
    gPlayerMapY = 40.0;
    Bullet* b = SpawnBullet(17, 1, 0, 0, 0, 384.0, 192.0, 2.4, 200, -1.0);
    ASSERT_NE(b, nullptr);
    Step();   // set-up only
    int moving = 0;
    for (int frame = 0; frame < 100 && b->state == BULLET_ACTIVE; ++frame) {
        const double x = b->viewX, y = b->viewY, speed = b->speed;
        const int angle = b->angle;
        Step();
        EXPECT_NEAR(b->viewX - x, gCosTable[angle] * speed, 1e-9) << "frame " << frame;
        EXPECT_NEAR(b->viewY - y, gSinTable[angle] * speed, 1e-9) << "frame " << frame;
        moving += speed > 0.0 ? 1 : 0;
    }
    EXPECT_GT(moving, 80) << "it brakes and homes within the frames followed";
}

// ---- eggs and hatchlings ----

// Placed beyond the view's corner while the scroll runs at 512 or below, an egg is held
// one margin outside each edge (the wider margin across its facing) and then pushed 16 px
// further the way it faces, or back in from below for any other facing.
// The mines' small shot keeps its course over the terrain (the scroll's motion taken off
// it, along both axes); the straight shot keeps its course on the screen. Both set up in
// their first frame and fly from the next, their cells cycling 4-7 every third frame.
TEST_F(Stage4ObjectsTest, SmallShotFollowsTheTerrainAndStraightShotTheScreen)
{
    const struct {
        int32_t type;
        uint16_t circle;
        double size;
        bool terrain;
    } rows[] = {{16, 3, 8.0, true}, {20, 8, 32.0, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        InitAllBullets();
        gScrollDir = 200;
        gScrollSpeed = 1.5;
        Bullet* b = SpawnBullet(r.type, 1, 1, 0, 0, 100.0, 50.0, 3.0, 700, -1.0);
        ASSERT_NE(b, nullptr);
        Step();
        EXPECT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(b->hitRadius[0], r.circle);
        EXPECT_DOUBLE_EQ(b->size, r.size);
        const double dx = b->velX - (r.terrain ? gCosTable[200] * 1.5 : 0.0);
        const double dy = b->velY - (r.terrain ? gSinTable[200] * 1.5 : 0.0);
        std::vector<int> cells;
        for (int i = 0; i < 12; ++i) {
            const double x = b->viewX, y = b->viewY;
            Step();
            EXPECT_NEAR(b->viewX - x, dx, 1e-9) << "frame " << i;
            EXPECT_NEAR(b->viewY - y, dy, 1e-9) << "frame " << i;
            cells.push_back(b->animFrame);
        }
        EXPECT_EQ(cells, (std::vector<int>{4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 4}));
    }
    gScrollDir = 0;
    gScrollSpeed = 0.0;
}

TEST_F(Stage4ObjectsTest, EggPlacedOffTheViewIsHeldOutsideItsEdgesByItsSizeAndFacing)
{
    struct Row {
        int16_t subType;
        int32_t facing;
        double x, y;
    };
    const Row rows[] = {
        {1, 0, -448.0, -224.0}, {1, 256, -416.0, -256.0}, {1, 512, -416.0, -224.0}, {1, 768, -416.0, -224.0},
        {0, 0, -496.0, -256.0}, {0, 256, -448.0, -304.0}, {0, 512, -464.0, -256.0}, {0, 768, -448.0, -272.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.subType == 1 ? "small" : "large") << " facing " << r.facing);
        SetUp();
        Enemy* egg = Place(CODE_EGG, r.subType, -600.0, -400.0, r.facing);
        Step();
        ASSERT_EQ(egg->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(egg->viewX, r.x);
        EXPECT_DOUBLE_EQ(egg->viewY, r.y);
        TearDown();
        StoreSetFolder(store.path().string());
    }
    // With the scroll turned past 512 it is not pinned but shifted by fixed amounts: up by
    // 16 (small) or 48 (large), then by its facing: back from the wall it faces away from
    // by 16 or 60, or up 32 more when it faces down.
    const Row shifted[] = {
        {1, 0, -16.0, -16.0}, {1, 256, 0.0, -48.0}, {1, 512, 16.0, -16.0}, {1, 768, 0.0, -16.0},
        {0, 0, -60.0, -48.0}, {0, 256, 0.0, -80.0}, {0, 512, 60.0, -48.0}, {0, 768, 0.0, -48.0},
    };
    for (const Row& r : shifted) {
        SCOPED_TRACE(testing::Message() << (r.subType == 1 ? "small" : "large") << " facing " << r.facing
                                        << ", scroll past 512");
        SetUp();
        Enemy* egg = Place(CODE_EGG, r.subType, 0.0, 0.0, r.facing);
        const double x = egg->mapX, y = egg->mapY;
        gScrollDir = 1000;
        Step();
        ASSERT_EQ(egg->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(egg->mapX - x, r.x);
        EXPECT_DOUBLE_EQ(egg->mapY - y, r.y);
        EXPECT_DOUBLE_EQ(egg->viewX, MapToViewX(egg->mapX)) << "its view follows the shift";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// An egg is met over one circle pushed forward along its facing: the small one 24 at 9,
// the large one 49 at 18. Probed on both sides along the facing, a hair inside and exactly
// touching (which is no hit).
TEST_F(Stage4ObjectsTest, EggIsMetOverOneCircleAheadOfItsCentreBySize)
{
    struct Row {
        int16_t subType;
        int32_t facing;
        double offset, radius;
        int32_t hitPoints, score;
        double reach;   // its drawing radius
    };
    const Row rows[] = {{1, 0, 9.0, 24.0, 90, 1800, 48.0},
                        {1, 512, 9.0, 24.0, 90, 1800, 48.0},
                        {0, 0, 18.0, 49.0, 360, 3600, 96.0},
                        {0, 512, 18.0, 49.0, 360, 3600, 96.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.subType == 1 ? "small" : "large") << " facing " << r.facing);
        SetUp();
        Enemy* egg = Place(CODE_EGG, r.subType, 0.0, 0.0, r.facing);
        gScrollDir = 1000;   // the fixed shift: it stays in the view
        Step();
        gScrollDir = 0;
        ASSERT_EQ(egg->state, ENEMY_ACTIVE);
        ASSERT_EQ(egg->angle, r.facing);
        EXPECT_EQ(egg->hitPoints, r.hitPoints);
        EXPECT_EQ(egg->maxHitPoints, r.hitPoints);
        EXPECT_EQ(egg->scoreValue, r.score);
        EXPECT_EQ(egg->radius, r.reach);
        const double way = r.facing == 0 ? 1.0 : -1.0;
        const double centre = egg->mapX + way * r.offset, reach = r.radius + 1.0;   // a probe of radius 1
        for (const double side : {-1.0, 1.0}) {
            const double y = egg->mapY + egg->drawOffsetY;
            EXPECT_TRUE(HitTestEnemyCircles(egg, 1, centre + side * (reach - 0.5), y, nullptr, nullptr, nullptr))
                << "inside, side " << side;
            EXPECT_FALSE(HitTestEnemyCircles(egg, 1, centre + side * reach, y, nullptr, nullptr, nullptr))
                << "touching, side " << side;
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, EggStartsItsWobbleOnlyForATargetWithin240InFront)
{
    struct Row {
        double dx, dy;
        bool triggers;
    };
    const Row rows[] = {{-240.0, 0.0, true}, {-241.0, 0.0, false}, {200.0, 0.0, false}, {-100.0, -100.0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy);
        SetUp();
        Enemy* egg = Place(CODE_EGG, 1, 0.0, 0.0, 512);
        gScrollDir = 1000;   // above 512: the fixed shift, not the pin into the view
        Step();
        gScrollDir = 0;
        gPlayerMapX = egg->mapX + r.dx;
        gPlayerMapY = egg->mapY + r.dy;
        Step();
        EXPECT_EQ(egg->phase > 0, r.triggers);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, EggWobblesBySixteenEitherWayThenHatches)
{
    // The large egg's shell flies as kind 30 at 4.8 and hatches sub-type 0; the small egg's
    // as kind 31 at 2.4, hatching sub-type 10.
    const struct {
        int16_t subType, kind;
        double speed;
        int16_t hatchling;
        double ahead;   // where the hatchling comes out, along the way the egg faces
    } rows[] = {{0, 30, 4.8, 0, 16.0}, {1, 31, 2.4, 10, 8.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.subType);
        SetUp();
        Enemy* egg = Place(CODE_EGG, row.subType, 0.0, 0.0, 512);
        gScrollDir = 1000;
        Step();
        gPlayerMapX = egg->mapX - 100.0;
        gPlayerMapY = egg->mapY;
        std::vector<int> angles;
        for (int i = 0; i < 9; ++i) {
            Step();
            angles.push_back(egg->angle);
        }
        EXPECT_EQ(angles, (std::vector<int>{512, 520, 528, 520, 512, 504, 496, 504, 512}));
        // It breaks into a still burst where it stood and four flung at its speed, 96 and 192
        // either side of the way it faces.
        std::multiset<std::pair<double, int>> pieces;
        int facing = -1, others = 0, counted = 9;
        double atX = 0.0, atY = 0.0;
        for (int i = 0; i < 130 && egg->typeId == 25; ++i) {
            const bool breaking = egg->state == ENEMY_DYING;
            if (breaking) {
                InitAllEffects();
                facing = egg->angle;
                atX = RotateOffsetX(egg->mapX, row.ahead, 0.0, facing);
                atY = RotateOffsetY(egg->mapY, row.ahead, 0.0, facing);
            }
            Step();
            if (!breaking && egg->state == ENEMY_ACTIVE) ++counted;
            if (!breaking) continue;
            for (const Enemy& e : gEnemies)
                if (e.typeId == 26) {   // as it comes out, before its first move
                    EXPECT_NEAR(e.mapX, atX, 1e-9);
                    EXPECT_NEAR(e.mapY, atY, 1e-9);
                }
            for (const Effect& e : gEffects) {
                if (e.state == EFFECT_FREE || (e.kind != 30 && e.kind != 31)) continue;
                if (e.kind != row.kind) ++others;
                else pieces.insert({e.speed, e.speed == 0.0 ? 0 : e.moveAngle});
            }
        }
        ASSERT_GE(facing, 0);
        EXPECT_EQ(others, 0) << "no shell of the other size";
        EXPECT_EQ(pieces, (std::multiset<std::pair<double, int>>{{0.0, 0},
                                                                {row.speed, WrapAngleInt(facing - 192)},
                                                                {row.speed, WrapAngleInt(facing - 96)},
                                                                {row.speed, WrapAngleInt(facing + 96)},
                                                                {row.speed, WrapAngleInt(facing + 192)}}));
        EXPECT_EQ(egg->typeId, -1);
        EXPECT_EQ(counted + 1, 128) << "it breaks in the 128th frame of its count";
        ASSERT_EQ(CountType(26), 1) << "the hatchling";
        for (const Enemy& e : gEnemies)
            if (e.typeId == 26) {
                EXPECT_EQ(e.frame / 10 * 10, row.hatchling);
            }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A small hatchling set off at a wall to its right, `framesIntoMove` frames into a move.
class HatchlingAtAWall {
public:
    explicit HatchlingAtAWall(Enemy* h) : h_(h)
    {
        UseCollisionGrid(std::vector<std::vector<int>>(16, std::vector<int>(32, 0)));
        const int column = MapTileOf(h->mapX) + 1;
        for (auto& row : gCollisionGrid) row[column] = 1;
        h->mapX = column * 32.0 - 8.0;
        h->viewX = MapToViewX(h->mapX);
        h->viewY = MapToViewY(h->mapY);
        gDecoyOut = 1;   // the aim point straight ahead, beyond the wall
        gDecoyMapX = h->mapX + 300.0;
        gDecoyMapY = h->mapY;
        gDecoyX = MapToViewX(gDecoyMapX);
        gDecoyY = MapToViewY(gDecoyMapY);
    }
    ~HatchlingAtAWall()
    {
        ResetStageMapGrids();
        gDecoyOut = 0;
    }
    void Heading(int32_t framesIntoMove, uint32_t quickBounces) const
    {
        h_->phase = 0;
        h_->angle = 0;
        h_->speed = 6.0;
        h_->scratch1 = 1000.0;
        h_->scratch2 = 0.0;
        h_->childrenEnded = static_cast<uint32_t>(framesIntoMove);
        h_->childrenDestroyed = quickBounces;
    }

private:
    Enemy* h_;
};

// A wall met on the first frame of a move counts as a quick bounce; at the second quick
// bounce the hatchling turns about instead of taking the reflected heading.
// A hatchling's set-up by size: its reach, cull margin, hit points, score, wall radius and
// two hit circles, met exactly within them whichever way it faces.
TEST_F(Stage4ObjectsTest, HatchlingSetsUpBySizeAndIsMetExactlyWithinItsCircles)
{
    struct Row {
        int16_t subType;
        double radius;
        int32_t hitPoints, score;
        int16_t wall;
        std::vector<ProbeCircle> circles;
    };
    const Row rows[] = {{0, 48.0, 560, 4600, 8, {{-12, 0, 27}, {14, 0, 12}}},
                        {10, 24.0, 160, 2400, 4, {{-9, 0, 12}, {4, 0, 9}}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.subType);
        for (const int32_t facing : {0, 300}) {
            SetUp();
            Enemy* h = Place(64 + 26, r.subType, 0.0, 0.0, facing);
            Step();
            ASSERT_EQ(h->state, ENEMY_ACTIVE);
            EXPECT_DOUBLE_EQ(h->radius, r.radius);
            EXPECT_DOUBLE_EQ(h->cullMargin, 256.0);
            EXPECT_EQ(h->hitPoints, r.hitPoints);
            EXPECT_EQ(h->maxHitPoints, r.hitPoints);
            EXPECT_EQ(h->scoreValue, r.score);
            EXPECT_EQ(h->sizeA, r.wall);
            h->angle = static_cast<int16_t>(facing);
            ExpectMetExactlyWithinCircles(h->mapX, h->mapY + h->drawOffsetY, facing, h->turnFrame >= 2, r.circles,
                                          [&](double px, double py) {
                                              return HitTestEnemyCircles(h, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                         nullptr, nullptr);
                                          });
            TearDown();
            StoreSetFolder(store.path().string());
        }
    }
}

TEST_F(Stage4ObjectsTest, HatchlingTurnsAboutAtItsSecondQuickBounce)
{
    struct Row {
        int32_t framesIntoMove;
        uint32_t quickBounces;
        int32_t heading;        // the heading it turns to
        uint32_t bouncesAfter;
    };
    const Row rows[] = {{0, 0, 512, 1}, {0, 1, 0, 0}, {3, 1, 512, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.framesIntoMove << " frames in, " << r.quickBounces << " before");
        SetUp();
        Enemy* h = Place(64 + 26, 10, 0.0, 0.0, 0);
        Step();
        ASSERT_EQ(h->state, ENEMY_ACTIVE);
        HatchlingAtAWall wall(h);
        wall.Heading(r.framesIntoMove, r.quickBounces);
        Step();
        EXPECT_EQ(h->phase, 1) << "stopped at the wall";
        EXPECT_EQ(h->childCount, r.heading);
        EXPECT_EQ(h->childrenDestroyed, r.bouncesAfter);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Every move of a hatchling toward the aim point is its distance at the start plus 16: it
// keeps its dash speed (large 16.0, small 6.0) for as many frames as that length holds
// whole, the large one leaving an afterimage in each, then brakes. So for the small one's
// first move from its set-up and for both kinds' dashes after re-aiming.
TEST_F(Stage4ObjectsTest, HatchlingMovesTheDistanceToTheAimPointPlus16AtItsDashSpeed)
{
    struct Row {
        int16_t subType;
        double speed;
        double dx, dy;   // the aim point from where the hatchling is placed
    };
    const Row rows[] = {{0, 16.0, 200.0, 0.0}, {0, 16.0, -150.0, 90.0}, {10, 6.0, 100.0, 0.0}, {10, 6.0, -45.0, -70.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sub-type " << r.subType << " aim " << r.dx << "," << r.dy);
        SetUp();
        gDifficulty = DIFF_ULTRA;   // the large one dashes as soon as it has aimed
        Enemy* h = Place(64 + 26, r.subType, 0.0, 0.0, 0);
        gPlayerMapX = h->mapX + r.dx;
        gPlayerMapY = h->mapY + r.dy;
        double start = std::hypot(r.dx, r.dy);
        std::vector<std::pair<double, int>> moves;   // distance at the start, frames at full speed
        int full = 0, trail = 0;
        for (int frame = 0; frame < 600 && moves.size() < 2; ++frame) {
            const int16_t phase = h->phase;
            const bool moving = h->state == ENEMY_ACTIVE && phase == 0;
            const double distance = std::hypot(gPlayerMapX - h->mapX, gPlayerMapY - h->mapY);
            std::vector<bool> held(ENEMY_POOL_SIZE);
            for (int s = 0; s < ENEMY_POOL_SIZE; ++s) held[s] = gEnemies[s].typeId >= 0;
            Step();
            if (h->state != ENEMY_ACTIVE) continue;
            if (h->phase == 0 && phase != 0) start = distance;   // a dash starts
            if (moving && h->phase == 0 && h->speed == r.speed) {
                ++full;
                for (int s = 0; s < ENEMY_POOL_SIZE; ++s) trail += !held[s] && gEnemies[s].typeId == 26 ? 1 : 0;
            }
            if (h->phase == 0 || full == 0) continue;
            moves.push_back({start, full});
            EXPECT_EQ(trail, r.subType == 0 ? full : 0) << "one afterimage a frame of a large dash";
            full = trail = 0;
        }
        ASSERT_EQ(moves.size(), 2u);
        for (const auto& [distance, frames] : moves)
            EXPECT_EQ(frames, static_cast<int>(std::floor((distance + 16.0) / r.speed))) << "from " << distance;
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Standing, a hatchling sets off only after a wait counted from the first frame its
// heading is within 10 of the target: the large one's first aim waits by the difficulty
// (140, 105, 70, 35, none), every re-aim 32. Moving, its heading turns toward the target
// by at most 2.0 (large) or 0.9 (small) a frame, cut to a whole step.
TEST_F(Stage4ObjectsTest, HatchlingWaitsOnItsAimThenSteersByItsForm)
{
    // Frames from the first one on target to the one it sets off in, standing in `phase`.
    auto waitOnAim = [](Enemy* h, int16_t phase) {
        int frames = 0;
        for (int i = 0; i < 400 && h->phase == phase; ++i) {
            Step();
            const int off = std::abs(AngleDiffInt(AngleBetween(h->mapX, h->mapY, gPlayerMapX, gPlayerMapY), h->angle));
            if (frames > 0 || off <= 10 || h->phase != phase) ++frames;
        }
        return frames;
    };
    // The turn of each of the next frames of a move, with the target straight above it.
    auto steers = [](Enemy* h, double rate) {
        gPlayerMapX = h->mapX;
        gPlayerMapY = h->mapY - 400.0;
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(h->phase, 0);
            const int want = static_cast<int>(TurnAngleToward(AimAngleFromPoint(h->mapX, h->mapY), h->angle, rate));
            Step();
            EXPECT_EQ(h->angle, want) << "frame " << i;
        }
    };
    const int32_t firstWait[] = {140, 105, 70, 35, 1};
    for (uint16_t difficulty = DIFF_EASY; difficulty <= DIFF_ULTRA; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* h = Place(64 + 26, 0, 0.0, 0.0, 0);
        gPlayerMapX = h->mapX + 200.0;
        gPlayerMapY = h->mapY;
        Step();
        ASSERT_EQ(h->phase, -1);
        EXPECT_EQ(waitOnAim(h, -1), firstWait[difficulty]) << "first aim";
        EXPECT_DOUBLE_EQ(h->speed, 16.0);
        if (difficulty == DIFF_NORMAL) {
            const int heading = h->angle;
            steers(h, 2.0);
            EXPECT_NE(h->angle, heading);
            for (int i = 0; i < 200 && h->phase == 0; ++i) Step();
            ASSERT_EQ(h->phase, 2);
            EXPECT_EQ(waitOnAim(h, 2), 32) << "re-aim";
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
    // The small one moves off at once and steers more slowly.
    SetUp();
    Enemy* h = Place(64 + 26, 10, 0.0, 0.0, 0);
    gPlayerMapX = h->mapX + 100.0;
    gPlayerMapY = h->mapY;
    Step();
    ASSERT_EQ(h->phase, 0);
    EXPECT_DOUBLE_EQ(h->speed, 6.0);
    steers(h, 0.9);
    for (int i = 0; i < 200 && h->phase == 0; ++i) Step();
    ASSERT_EQ(h->phase, 2);
    EXPECT_EQ(waitOnAim(h, 2), 32) << "re-aim";
    EXPECT_DOUBLE_EQ(h->speed, 6.0);
}

// A hatchling that meets a wall stands at its map position of the frame before, along both
// axes, and is drawn there: where the view has scrolled meanwhile, not carried along with it.
TEST_F(Stage4ObjectsTest, HatchlingThatMeetsAWallStandsWhereItWasOnTheMapTheFrameBefore)
{
    const struct {
        int16_t heading;
        double scrollX, scrollY;   // how far the view moves on the map before the frame of the contact
    } rows[] = {{0, 0.0, 0.0}, {0, 2.0, 0.0}, {64, 2.0, 1.5}, {960, 1.5, -1.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "heading " << r.heading << " scroll " << r.scrollX << "," << r.scrollY);
        SetUp();
        Enemy* h = Place(64 + 26, 10, 0.0, 0.0, 0);
        Step();
        ASSERT_EQ(h->state, ENEMY_ACTIVE);
        HatchlingAtAWall wall(h);
        wall.Heading(3, 0);
        h->angle = r.heading;
        const double x = h->mapX, y = h->mapY;
        // The view moves on the map (right and down for positive values), taking the moving
        // hatchling with it: to the right, nearer the wall.
        gScrollX -= r.scrollX;
        gScrollY -= r.scrollY;
        Step();
        ASSERT_EQ(h->phase, 1) << "stopped at the wall";
        EXPECT_DOUBLE_EQ(h->mapX, x);
        EXPECT_DOUBLE_EQ(h->mapY, y);
        EXPECT_DOUBLE_EQ(h->viewX, MapToViewX(x));
        EXPECT_DOUBLE_EQ(h->viewY, MapToViewY(y));
        // It stands there while it turns about and waits, till it sets off again.
        int turning = 0;
        for (; turning < 200 && h->phase == 1; ++turning) {
            EXPECT_DOUBLE_EQ(h->mapX, x) << "frame " << turning;
            EXPECT_DOUBLE_EQ(h->mapY, y) << "frame " << turning;
            if (HasFailure()) break;
            Step();
        }
        EXPECT_GE(turning, 16);
        EXPECT_EQ(h->phase, 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Past 1280 frames of life a hatchling stops hunting: it flies straight on and the first
// wall it meets destroys it.
TEST_F(Stage4ObjectsTest, OldHatchlingFliesStraightAndDiesAgainstTheFirstWall)
{
    Enemy* h = Place(64 + 26, 10, 0.0, 0.0, 0);
    Step();
    HatchlingAtAWall wall(h);
    wall.Heading(5, 0);
    h->mapX -= 60.0;
    h->viewX = MapToViewX(h->mapX);
    h->age = 1281;
    gDecoyMapY = h->mapY + 300.0;   // well off its line: a hunter would turn
    gDecoyY = MapToViewY(gDecoyMapY);
    int frames = 0;
    while (h->state == ENEMY_ACTIVE && frames < 40) {
        Step();
        ++frames;
        EXPECT_EQ(h->angle, 0) << "no turn toward the target";
    }
    EXPECT_EQ(h->state, ENEMY_DYING) << "the wall killed it, no bounce";
    EXPECT_EQ(frames, 11) << "64 px to the wall at 6 a frame";
    EXPECT_DOUBLE_EQ(h->cullMargin, h->radius);
}

// Turned away from a wall (by 16 a frame, then 16 frames on the new heading) a hatchling
// creeps 96 px at 2.4, brakes by 1.2 a frame the first frame it is past them, and re-aims;
// the large one leaves afterimages only at its dash speed, none at that pace.
TEST_F(Stage4ObjectsTest, HatchlingCreepsNinetySixFromAWallAtTwoPointFourWithoutAfterimages)
{
    for (int16_t sub : {int16_t{0}, int16_t{10}}) {
        SCOPED_TRACE(sub);
        SetUp();
        Enemy* h = Place(64 + 26, sub, 0.0, 0.0, 0);
        Step();
        ASSERT_EQ(h->state, ENEMY_ACTIVE);
        HatchlingAtAWall wall(h);
        wall.Heading(3, 0);
        Step();
        ASSERT_EQ(h->phase, 1);
        ASSERT_EQ(h->childCount, 512);
        gDecoyMapX = h->mapX - 300.0;   // behind it: the creep keeps its heading
        gDecoyX = MapToViewX(gDecoyMapX);
        int turning = 0;
        while (h->phase == 1 && turning < 100) {
            Step();
            ++turning;
        }
        EXPECT_EQ(turning, 512 / 16 + 15) << "the wait counts from the frame the turn ends";
        ASSERT_EQ(h->phase, 0);
        EXPECT_DOUBLE_EQ(h->speed, 2.4);
        std::vector<double> speeds;
        while (h->phase == 0 && speeds.size() < 100) {
            Step();
            speeds.push_back(h->speed);
            EXPECT_EQ(CountType(26), 1) << "no afterimage, frame " << speeds.size();
        }
        EXPECT_EQ(h->phase, 2);
        std::vector<double> expected;
        for (double covered = 2.4; covered <= 96.0; covered += 2.4) expected.push_back(2.4);
        expected.push_back(1.2);
        expected.push_back(0.0);
        EXPECT_EQ(speeds, expected);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, AfterimageLastsTenFramesAndHurtsForSix)
{
    Enemy* a = Place(64 + 26, 4, 0.0, 0.0, 0);
    std::vector<int> modes;
    for (int i = 0; i < 12 && a->typeId == 26; ++i) {
        Step();
        if (a->typeId == 26 && a->state == ENEMY_ACTIVE) modes.push_back(a->collisionMode);
        if (i == 0) {
            EXPECT_EQ(a->blendMode, 1) << "drawn additively";
            EXPECT_EQ(a->alpha, 255);
            // Its three circles of 12, at -9, 9 and 0 along x, meet the ship.
            uint16_t slot = 0;
            for (const double dx : {-20.0, 20.0}) {
                EXPECT_NE(HitTestEnemyAndParts(a, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, a->mapX + dx,
                                               a->mapY),
                          NO_HIT)
                    << dx;
            }
            EXPECT_EQ(HitTestEnemyAndParts(a, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, a->mapX + 23.0,
                                           a->mapY),
                      NO_HIT);
        }
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(a->typeId, -1);
}

// ---- the boss ----

TEST_F(Stage4ObjectsTest, BossFirstHoverEndsInADashNeverThreeHoversAndDashSpeedFollowsDifficulty)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        b->timeLimit = 0;
        std::vector<int16_t> patterns;
        int16_t last = -3;
        int braked = 0;
        for (int frame = 0; frame < 12000; ++frame) {
            const int16_t phaseBefore = b->phase;
            const double speedBefore = b->speed;
            const auto clockBefore = b->fireClock;
            Step();
            if (b->state == ENEMY_ACTIVE && phaseBefore >= 10 && phaseBefore <= 12) {
                // Braking before a dash and dashing, its fire time stands still.
                EXPECT_EQ(b->fireClock, clockBefore) << "phase " << phaseBefore;
            }
            if (b->state == ENEMY_ACTIVE && phaseBefore == 10) {
                // From the hover's top speed: 0.7, then stopped and dashing.
                EXPECT_DOUBLE_EQ(b->speed, b->phase == 10 ? speedBefore - 0.8 : 4.0 + 0.75 * difficulty);
                EXPECT_EQ(b->phase == 10, speedBefore == 1.5) << "brakes by 0.8 before a dash";
                braked += b->phase == 10;
            }
            if (b->state == ENEMY_ACTIVE && phaseBefore != 10 && b->phase == 10) b->speed = 1.5;
            if (HasFailure()) break;
            if (b->state == ENEMY_ACTIVE && b->phase != last) {
                last = b->phase;
                if (last == 0 || last == 1 || last == 10) patterns.push_back(last);
                if (last == 11 || last == 12) {
                    EXPECT_DOUBLE_EQ(b->speed, 4.0 + 0.75 * difficulty);
                }
            }
            if (frame == 1) b->timeLimit = 1000000;
        }
        ASSERT_GE(patterns.size(), 6u);
        EXPECT_GT(braked, 0) << "a braking frame that did not stop it";
        EXPECT_EQ(patterns[0], 0);
        EXPECT_EQ(patterns[1], 10) << "a dash always follows the first hover";
        int run = 0;
        for (int16_t p : patterns) {
            run = p == 10 ? 0 : run + 1;
            EXPECT_LE(run, 2) << "never three hovers in a row";
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The first hover pattern ends in a dash whatever the draw at its end says.
TEST_F(Stage4ObjectsTest, BossFirstHoverEndsInADashWhicheverWayTheDrawFalls)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        SetUp();
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        srand_game(seed);
        b->timeLimit = 1000000;
        int frame = 0;
        for (; frame < 3000 && b->phase != 0; ++frame) Step();
        ASSERT_EQ(b->phase, 0);
        for (; frame < 6000 && b->phase == 0; ++frame) Step();
        EXPECT_EQ(b->phase, 10);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Hovering, the boss heads for the right of the view at the aim point's height: each frame
// its heading turns by at most 8 toward (352, aim y) from where it now stands, and its speed
// goes by 0.8 toward 1.5 scaled down by how far the heading points away.
TEST_F(Stage4ObjectsTest, BossHoversTowardTheRightOfTheViewAtTheAimPointsHeight)
{
    for (const double aimY : {120.0, -90.0}) {
        SCOPED_TRACE(aimY);
        SetUp();
        gPlayerY = aimY;
        gPlayerMapY = ViewToMapY(aimY);
        gPlayerX = -200.0;
        gPlayerMapX = ViewToMapX(-200.0);
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        // It enters from view y -502 straight down at 6.4, shut; once below -192 it brakes
        // by 0.4 a frame and opens a cell every fourth frame, taking its 5500 hit points
        // open; stopped, it starts to hover.
        EXPECT_DOUBLE_EQ(b->viewY, -502.0);
        EXPECT_DOUBLE_EQ(b->speed, 6.4);
        int braking = 0;
        for (int i = 0; i < 3000 && b->phase != 0; ++i) {
            const int16_t phase = b->phase, cell = b->frame;
            const double y = b->viewY, speed = b->speed;
            Step();
            SCOPED_TRACE(testing::Message() << "entry frame " << i);
            EXPECT_NEAR(b->viewY, y + speed, 1e-9);
            if (phase == -2) {
                EXPECT_EQ(b->phase, b->viewY > -192.0 ? -1 : -2);
                EXPECT_DOUBLE_EQ(b->speed, 6.4);
                EXPECT_EQ(b->frame, 0) << "shut while it enters";
            } else {
                ++braking;
                EXPECT_DOUBLE_EQ(b->speed, std::max(speed - 0.4, 0.0));
                const int16_t want = cell < 3 && (b->age - 1) % 4 == 0 ? static_cast<int16_t>(cell + 1) : cell;
                EXPECT_EQ(b->frame, want);
                EXPECT_EQ(b->hitPoints, want == 3 ? 5500 : -1);
            }
            if (HasFailure()) break;
        }
        ASSERT_EQ(b->phase, 0);
        EXPECT_EQ(braking, 16) << "6.4 braked away by 0.4 a frame";
        int followed = 0;
        for (int f = 0; f < 400 && b->phase == 0; ++f) {
            const double heading = b->angleF, speed = b->speed;
            Step();
            if (b->phase != 0) break;
            const double target = AngleBetween(b->viewX, b->viewY, 352.0, aimY);
            const double want = TurnAngleToward(target, heading, 8.0);
            EXPECT_DOUBLE_EQ(b->angleF, want) << "frame " << f;
            const double goal = (512.0 - std::fabs(AngleDiff(want, target))) * 1.5 / 512.0;
            EXPECT_DOUBLE_EQ(b->speed, std::fabs(goal - speed) <= 0.8 ? goal : speed + (goal > speed ? 0.8 : -0.8))
                << "frame " << f;
            ++followed;
        }
        EXPECT_GT(followed, 300);
        EXPECT_NEAR(b->viewY, aimY, 16.0) << "at the aim point's height";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A charge that begins late in a hover pattern winds the pattern timer back: to 558 in the
// pattern facing left (which ends above 580), to 578 in the one facing the aim point (ends
// above 600). Either way the pattern ends 23 frames after the charge is over.
TEST_F(Stage4ObjectsTest, BossChargeLateInAHoverWindsItsTimerBackToTheHoverHold)
{
    struct Case {
        int16_t phase;
        int32_t end, hold;
    };
    for (const Case c : {Case{0, 580, 558}, Case{1, 600, 578}}) {
        SCOPED_TRACE(c.phase);
        SetUp();
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        int frame = 0;
        for (; frame < 20000 && !(b->phase == c.phase && b->childrenEnded == 0); ++frame) Step();
        ASSERT_EQ(b->phase, c.phase);
        // Keep the timer ten short of the end until a charge begins.
        for (; frame < 20000 && b->childrenEnded == 0; ++frame) {
            ASSERT_EQ(b->phase, c.phase);
            b->childCount = c.end - 10;
            Step();
        }
        ASSERT_GT(b->childrenEnded, 0u);
        EXPECT_EQ(b->childCount, c.hold) << "wound back when the charge began";
        for (int i = 0; i < 200 && b->childrenEnded > 0; ++i) Step();
        ASSERT_EQ(b->childrenEnded, 0u);
        int rest = 0;
        while (b->phase == c.phase && rest < 100) {
            Step();
            ++rest;
        }
        EXPECT_EQ(rest, c.end + 1 - c.hold) << "frames from the charge's end to the pattern's end";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The arms rest (their guns hold fire) for the first 40 frames of a hover pattern and
// from frame 541 of the one facing left, 561 of the one facing the aim point.
TEST_F(Stage4ObjectsTest, BossArmsRestOnlyNearTheStartAndTheEndOfAHover)
{
    struct Case {
        int16_t phase;
        int32_t lastBusy;
    };
    for (const Case c : {Case{0, 540}, Case{1, 560}}) {
        SCOPED_TRACE(c.phase);
        SetUp();
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        std::map<int32_t, uint32_t> restingAt;   // pattern timer -> the flag the arms read
        for (int frame = 0; frame < 20000 && !restingAt.count(c.lastBusy + 1); ++frame) {
            const int16_t before = b->phase;
            Step();
            if (before == c.phase && b->phase == c.phase) restingAt[b->childCount] = b->childrenDestroyed;
        }
        for (const int32_t timer : {1, 39, 40, 300, c.lastBusy, c.lastBusy + 1}) {
            ASSERT_TRUE(restingAt.count(timer)) << "timer " << timer;
            EXPECT_EQ(restingAt[timer], timer < 40 || timer > c.lastBusy ? 1u : 0u) << "timer " << timer;
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, BossBodyTurnsOnItsDashesByTheStepsOfTheTimerUpToFourUpAndThreeDown)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    b->timeLimit = 1000000;
    // The step each dash allows at a timer value: 1, then 2, 3 and (up only) 4 from the
    // blended intervals.
    auto allowed = [](bool up, int32_t timer) {
        if (up && timer >= BalancedInterval(2, 24, 1)) return 4;
        if (timer >= BalancedInterval(2, up ? 19 : 24, 1)) return 3;
        if (timer >= BalancedInterval(2, up ? 14 : 16, 1)) return 2;
        return 1;
    };
    int largest[2] = {0, 0};
    for (int frame = 0; frame < 12000; ++frame) {
        const int16_t before = b->angle;
        const int16_t phase = b->phase;
        Step();
        if (phase != b->phase || (phase != 11 && phase != 12)) continue;
        const bool up = b->phase == 11;
        const double target = up ? 640.0 : 384.0;
        const int turned = static_cast<int>(std::fabs(AngleDiff(b->angle, before)));
        const int left = static_cast<int>(std::fabs(AngleDiff(target, before)));
        EXPECT_EQ(turned, std::min(left, allowed(up, static_cast<int32_t>(b->childCount))))
            << (up ? "up" : "down") << " timer " << b->childCount;
        int& most = largest[up ? 0 : 1];
        most = std::max(most, turned);
    }
    EXPECT_EQ(largest[0], 4) << "the dash up reaches a step of 4";
    EXPECT_EQ(largest[1], 3) << "the dash down never turns faster than 3";
}

TEST_F(Stage4ObjectsTest, GunArmBendTurnsTowardThePoseItCopiesInThatSameFrame)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    b->timeLimit = 1000000;
    Step();
    std::vector<Part*> bends;   // gun-arm segments hung on another segment
    for (int i = 0; i < b->partCountA + b->partCountB; ++i) {
        Part* p = i < b->partCountA ? OwnedPart(b, true, i) : OwnedPart(b, false, i - b->partCountA);
        if (p && p->typeId == 31 && p->frame <= 1 && p->parentPart) bends.push_back(p);
    }
    ASSERT_FALSE(bends.empty());
    int poseChanges = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        std::vector<int32_t> pose;
        std::vector<int16_t> joint;
        for (const Part* p : bends) {
            pose.push_back(p->workInts[0]);
            joint.push_back(p->jointAngle);
        }
        const int16_t phase = b->phase;
        Step();
        if (phase == 11 || phase == 12 || b->phase != phase) continue;
        for (size_t i = 0; i < bends.size(); ++i) {
            const Part* p = bends[i];
            const int32_t now = p->workInts[0];
            if (now == pose[i]) continue;
            ++poseChanges;
            const double target = p->frame == 0 ? (now == -1 ? 992 : 80) : (now == -1 ? 32 : 944);
            EXPECT_EQ(p->jointAngle, static_cast<int16_t>(TurnAngleToward(target, joint[i], 1.0)))
                << "segment " << i << " frame " << frame << " pose " << pose[i] << " -> " << now;
        }
    }
    EXPECT_GT(poseChanges, 4);
}

TEST_F(Stage4ObjectsTest, BossTimeOutWaitsForItsChargeAndTheChargeCounterIsResetOnEveryEnd)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 3000 && b->childrenEnded == 0; ++i) Step();
    ASSERT_GT(b->childrenEnded, 0u);
    b->timeLimit = 0;
    Step();
    EXPECT_NE(b->phase, 100) << "the time-out waits while the shot charges";
    Bullet* shot = nullptr;
    for (Bullet& x : gBullets)
        if (x.typeId == 19) shot = &x;
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 120 && b->childrenEnded > 0; ++i) Step();
    EXPECT_EQ(b->childrenEnded, 0u) << "reset at the release";
    EXPECT_EQ(shot->mode, 1);
    EXPECT_EQ(shot->parentPart, nullptr) << "the released shot lets go of the core";
    Step();
    EXPECT_EQ(b->phase, 100);
}

TEST_F(Stage4ObjectsTest, ChargedShotLostWithItsCoreResetsTheCounterAndALateHitWritesNothing)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 3000 && b->childrenEnded == 0; ++i) Step();
    Bullet* shot = nullptr;
    for (Bullet& x : gBullets)
        if (x.typeId == 19) shot = &x;
    ASSERT_NE(shot, nullptr);
    Step();
    shot->state = BULLET_DYING;   // the shield took it while charging
    Step();
    EXPECT_EQ(b->childrenEnded, 0u);
    EXPECT_EQ(shot->parentPart, nullptr);
}

// Killed while its shot charges: on the next frame the shot charges once more on the core,
// then lets go of it, stays where it was and shrinks by 10 a frame until it is gone; the
// charge counter is clear.
TEST_F(Stage4ObjectsTest, BossKilledMidChargeLeavesItsShotToShrinkAwayWhereItHangs)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    b->timeLimit = 1000000;
    for (int i = 0; i < 3000 && b->childrenEnded == 0; ++i) Step();
    Step();
    Bullet* shot = nullptr;
    for (Bullet& x : gBullets)
        if (x.typeId == 19) shot = &x;
    ASSERT_NE(shot, nullptr);
    // While it charges to 90 it is met over two fifths of its size, spins by 32 a frame and
    // turns a cell every third frame, 0..3 round.
    std::vector<int> turns;
    for (int i = 0; i < 60 && shot->scalePercent < 90.0; ++i) {
        const int spin = shot->drawAngle, cell = shot->animFrame;
        Step();
        SCOPED_TRACE(testing::Message() << "size " << shot->scalePercent);
        EXPECT_EQ(shot->hitRadius[0], static_cast<int>(shot->scalePercent) * 2 / 5);
        EXPECT_EQ(shot->drawAngle, (spin + 32) % 1024);
        if (shot->animFrame != cell) {
            EXPECT_EQ(shot->animFrame, cell >= 3 ? 0 : cell + 1);
            turns.push_back(i);
        }
    }
    ASSERT_EQ(shot->scalePercent, 90.0);
    ASSERT_GE(turns.size(), 10u);
    for (size_t k = 1; k < turns.size(); ++k) EXPECT_EQ(turns[k] - turns[k - 1], 3);
    ASSERT_EQ(shot->mode, 0) << "still charging";
    ASSERT_GT(b->hitPoints, 0) << "open";
    DamageEnemy(b, b->hitPoints);   // the player's last hit, at the end of a frame
    const double x = shot->mapX, y = shot->mapY, size = shot->scalePercent;
    std::vector<double> sizes;
    for (int i = 0; i < 30 && shot->typeId == 19 && shot->state != BULLET_REMOVE; ++i) {
        Step();
        EXPECT_EQ(b->childrenEnded, 0u);
        EXPECT_EQ(shot->parentPart, nullptr);
        EXPECT_DOUBLE_EQ(shot->mapX, x);
        EXPECT_DOUBLE_EQ(shot->mapY, y);
        sizes.push_back(shot->scalePercent);
    }
    // The frame the core is found dying still charges by 2 first: from 90, 82, 72, ..., 12,
    // 2 (not yet below 2), then 0 and gone.
    std::vector<double> expected;
    for (double s = size + 2.0 - 10.0; s > -10.0; s -= 10.0) expected.push_back(std::max(s, 0.0));
    while (expected.size() > 1 && expected[expected.size() - 2] < 2.0) expected.pop_back();
    EXPECT_EQ(sizes, expected);
}

// The boss's core sits on its centre. Its wreck rides along with the scroll at its height, its x speed easing by 0.1
// toward the scroll's, and bursts after 64 frames.
TEST_F(Stage4ObjectsTest, BossCoreSitsOnItsCentreAndTheWreckKeepsItsHeightAndEasesToTheScroll)
{
    gScrollSpeed = 1.0;
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(b->state, ENEMY_ACTIVE);
    for (int f = 0; f < 20; ++f) {
        Step();
        // Its core sits on the body's centre.
        const Part* core = PieceB(b, 1);
        ASSERT_NE(core, nullptr);
        ASSERT_EQ(core->frame, 5);
        EXPECT_NEAR(core->mapX, b->mapX, 1e-9) << "frame " << f;
        EXPECT_NEAR(core->mapY, b->mapY, 1e-9) << "frame " << f;
    }
    // The core stays shown where it stood, counting 0 to 8, and goes without an effect.
    const Part* core = PieceB(b, 1);
    int coreShown = 0;
    bool coreGone = false;
    const auto watchCore = [&] {
        if (coreGone) return;
        if (core->state == PART_FINISHED) ++coreShown;
        coreGone = core->state == PART_REMOVE;
    };
    b->state = ENEMY_DYING;   // as the core's death leaves it
    InitAllEffects();
    Step();
    watchCore();
    ASSERT_EQ(b->state, ENEMY_DESTROYED);
    // Its first blast flashes 32 ahead of its centre.
    int firstFlash = 0;
    for (const Effect& fx : gEffects)
        firstFlash += fx.state != EFFECT_FREE && fx.mapX == b->mapX + 32.0 && fx.mapY == b->mapY ? 1 : 0;
    EXPECT_EQ(firstFlash, 1);
    const double height = b->viewY;
    int frames = 0;
    double lastX = 0.0, lastY = 0.0;
    while (b->typeId >= 0 && b->state == ENEMY_DESTROYED && frames < 200) {
        const double vx = b->velX, x = b->viewX;
        gScrollY -= 1.0;   // the view moves on down the map; the wreck keeps its place in the view
        InitAllEffects();
        Step();
        lastX = b->mapX;   // where it burst, having moved first
        lastY = b->mapY;
        watchCore();
        ++frames;
        if (b->state != ENEMY_DESTROYED) break;
        EXPECT_EQ(b->velY, 0.0) << "frame " << frames;
        EXPECT_EQ(b->viewY, height) << "frame " << frames;
        EXPECT_NEAR(b->viewX, x + b->velX, 1e-9) << "frame " << frames;
        EXPECT_NEAR(b->velX, vx > -1.0 ? std::max(vx - 0.1, -1.0) : std::min(vx + 0.1, -1.0), 1e-9) << "frame " << frames;
    }
    EXPECT_EQ(frames, 65) << "bursts once its age passes 64";
    EXPECT_TRUE(coreGone);
    EXPECT_EQ(coreShown, 9);
    // Its last burst flashes on its centre, unturned, and shakes the screen for 60.
    int flashes = 0;
    for (const Effect& fx : gEffects)
        flashes += fx.state != EFFECT_FREE && fx.kind == 4 && fx.mapX == lastX && fx.mapY == lastY &&
                           fx.drawAngle == 0 && fx.moveAngle == 0
                       ? 1
                       : 0;
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(gShakeDuration, 60);
    EXPECT_EQ(gScore, 100000);
}

// The boss's two arms are chains: each link after the first is turned by its joint from
// the link before it, frame after frame as the boss moves.
TEST_F(Stage4ObjectsTest, BossArmLinksTurnByTheirJointsFromTheLinkBefore)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(b->state, ENEMY_ACTIVE);
    b->timeLimit = 1000000;
    int checked = 0;
    for (int f = 0; f < 300; ++f) {
        Step();
        for (int index = 38; index <= 47; ++index) {
            const Part* link = PieceA(b, index);
            ASSERT_NE(link, nullptr) << index;
            if (!link->parentPart) continue;
            // Placed before its joint turns this frame: within that turn of the sum.
            const double off = std::remainder(link->drawAngle - (link->jointAngle + link->parentPart->drawAngle), 1024.0);
            EXPECT_LE(std::fabs(off), 4.0) << "link " << index << " frame " << f;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Every one of the boss's 50 pieces hangs on its parent at its offset, on its cell, and on
// its first placed frame is drawn at the sum of the spawn angles down its chain from the
// body's (256 while it enters). A small gun is stepped before the piece it hangs on, so it
// is first placed a frame later, on where that piece stood the frame before.
TEST_F(Stage4ObjectsTest, BossPiecesHangOnTheirParentsAtTheirOffsetsAndSpawnAngles)
{
    struct Piece {
        bool listA;
        int index, type, cell;
        int parent;   // list A index; -1 the body; -2 the core, list B 1
        double dx, dy;
        int angle;
    };
    std::vector<Piece> layout = {{true, 2, 30, 1, -1, 6, -61, 704}};
    for (int i : {5, 8, 11, 14, 17}) layout.push_back({true, i, 30, 1, i - 3, 93, 0, 8});
    layout.push_back({true, 18, 30, 3, 17, 93, 0, 8});
    for (int k = 0; k < 6; ++k) {
        layout.push_back({true, 3 * k, 30, 0, 3 * k + 2, 73, 18, 256});
        layout.push_back({true, 3 * k + 1, 30, 0, 3 * k + 2, 25, 18, 256});
    }
    layout.push_back({true, 21, 30, 2, -1, 6, 61, 320});
    for (int i : {24, 27, 30, 33, 36}) layout.push_back({true, i, 30, 2, i - 3, 93, 0, 1016});
    layout.push_back({true, 37, 30, 4, 36, 93, 0, 1016});
    for (int k = 0; k < 6; ++k) {
        layout.push_back({true, 19 + 3 * k, 30, 0, 21 + 3 * k, 25, -18, 768});
        layout.push_back({true, 20 + 3 * k, 30, 0, 21 + 3 * k, 73, -18, 768});
    }
    layout.push_back({true, 38, 31, 0, -1, 76, -51, 832});
    for (int i : {39, 40, 41}) layout.push_back({true, i, 31, 0, i - 1, 50, 0, 984});
    layout.push_back({true, 42, 31, 2, 41, 50, 0, 984});
    layout.push_back({true, 43, 31, 1, -1, 76, 51, 192});
    for (int i : {44, 45, 46}) layout.push_back({true, i, 31, 1, i - 1, 50, 0, 40});
    layout.push_back({true, 47, 31, 2, 46, 50, 0, 40});
    layout.push_back({false, 1, 30, 5, -1, 0, 0, 0});
    layout.push_back({false, 0, 30, 0, -2, 36, 0, 0});
    ASSERT_EQ(layout.size(), 50u);

    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    ASSERT_EQ(b->state, ENEMY_ACTIVE);
    const auto piece = [b](bool listA, int index) { return OwnedPart(b, listA, index); };
    const auto parentOf = [&](const Piece& q) -> const Part* {
        return q.parent == -1 ? nullptr : q.parent == -2 ? piece(false, 1) : piece(true, q.parent);
    };
    // The drawn angle each piece should have, summed down its chain.
    std::map<std::pair<bool, int>, int> drawn;
    for (const Piece& q : layout) {   // parents come before their pieces in the table
        const int base = q.parent == -1 ? 256 : drawn.at({q.parent != -2, q.parent == -2 ? 1 : q.parent});
        drawn[{q.listA, q.index}] = WrapAngleInt(base + q.angle);
    }
    std::map<std::pair<bool, int>, int> activeFrames;
    std::map<const Part*, std::pair<double, double>> before;
    int checked = 0;
    for (int frame = 0; frame < 3 && checked < 50; ++frame) {
        before.clear();
        for (const Piece& q : layout)
            if (const Part* p = piece(q.listA, q.index)) before[p] = {p->viewX, p->viewY};
        std::map<std::pair<bool, int>, bool> wasActive;
        for (const Piece& q : layout) wasActive[{q.listA, q.index}] = piece(q.listA, q.index)->state == PART_ACTIVE;
        Step();
        ASSERT_EQ(b->phase, -2) << "still entering";
        for (const Piece& q : layout) {
            if (!wasActive[{q.listA, q.index}]) continue;
            const bool gun = q.type == 30 && q.cell == 0;
            if (++activeFrames[{q.listA, q.index}] != (gun ? 2 : 1)) continue;
            SCOPED_TRACE(testing::Message() << (q.listA ? "A " : "B ") << q.index);
            const Part* p = piece(q.listA, q.index);
            const Part* parent = parentOf(q);
            EXPECT_EQ(p->typeId, q.type);
            EXPECT_EQ(p->frame, q.cell);
            EXPECT_EQ(p->parentPart, parent);
            EXPECT_EQ(p->drawAngle, drawn.at({q.listA, q.index}));
            const double baseAngle = q.parent == -1 ? 256.0 : drawn.at({q.parent != -2, q.parent == -2 ? 1 : q.parent});
            const std::pair<double, double> at =
                q.parent == -1 ? std::make_pair(b->viewX, b->viewY)
                               : gun ? before.at(parent) : std::make_pair(parent->viewX, parent->viewY);
            EXPECT_NEAR(p->viewX, RotateOffsetX(at.first, q.dx, q.dy, baseAngle), 1e-9);
            EXPECT_NEAR(p->viewY, RotateOffsetY(at.second, q.dx, q.dy, baseAngle), 1e-9);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 50);
}

// With every bullet slot taken when a charge begins, no shot is made and the counter is
// cleared that frame, so the pattern timer runs on; the next fire time charges again.
TEST_F(Stage4ObjectsTest, BossChargeWithNoFreeBulletSlotIsDroppedAndTheNextFireTimeTriesAgain)
{
    constexpr int32_t INERT = 30;   // no behaviour: it holds its slot and does nothing
    ASSERT_EQ(BulletBehaviourFor(INERT, gStandardSet, gStage), nullptr);
    auto toCharge = [this] {
        SetUp();
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        return b;
    };
    // A free run finds the frame of the first charge; the same run again meets it full.
    Enemy* b = toCharge();
    int first = 0;
    while (CountBullets(19) == 0 && first < 3000) {
        Step();
        ++first;
    }
    ASSERT_LT(first, 3000);
    TearDown();
    StoreSetFolder(store.path().string());
    b = toCharge();
    for (int i = 1; i < first; ++i) Step();
    std::vector<Bullet*> filler;
    for (Bullet& x : gBullets)
        if (x.typeId < 0) {
            x.typeId = INERT;
            x.state = BULLET_NEW;
            filler.push_back(&x);
        }
    Step();
    EXPECT_EQ(CountBullets(19), 0);
    EXPECT_EQ(b->childrenEnded, 0u) << "cleared in the frame it began";
    const int32_t timer = b->childCount;
    Step();
    EXPECT_EQ(b->childCount, timer + 1) << "the timer runs on, not held for a charge";
    for (Bullet* x : filler) InitBullet(x);
    int again = 0;
    while (CountBullets(19) == 0 && again < 3000) {
        Step();
        ++again;
    }
    ASSERT_LT(again, 3000) << "a later fire time charges";
    EXPECT_EQ(b->childrenEnded, 2u);
}

// ---- the boss's arms ----

// The core stops shots over its eight circles, and each arm's end section over its five
// (the two ends mirror each other): a probe at a circle's centre meets that very circle,
// first of the piece's list, at its offset turned with the piece.
TEST_F(Stage4ObjectsTest, BossCoreAndArmEndsMeetShotsOverTheirOwnCircles)
{
    struct Circle {
        int r, x, y;
        int probeX;   // from the centre, where the circle before would touch at its centre
    };
    const std::vector<Circle> core = {{39, 52, -27, 0}, {39, 52, 27, 0}, {13, -74, -37, 0}, {13, -74, 37, 0},
                                      {17, -46, -37, 0}, {17, -46, 37, 0}, {31, -27, 0, 0}, {57, 5, 0, 10}};
    const std::vector<Circle> upperEnd = {{38, 34, -13, 0}, {33, 83, -19, 0}, {29, 123, -18, 0}, {22, 160, -8, 0},
                                          {13, 194, -4, 0}};
    std::vector<Circle> lowerEnd;
    for (const Circle& c : upperEnd) lowerEnd.push_back({c.r, c.x, -c.y, 0});
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    b->timeLimit = 1000000;
    const struct {
        const char* name;
        bool listA;
        int index;
        const std::vector<Circle>* circles;
    } pieces[] = {{"core", false, 1, &core}, {"upper end", true, 18, &upperEnd}, {"lower end", true, 37, &lowerEnd}};
    // The other sections and the gun arms, by their type and first cell.
    const std::vector<Circle> gun = {{15, 0, 0, 0}}, upper = {{29, 28, -8, 0}, {26, 70, -6, 0}},
                              lower = {{29, 28, 8, 0}, {26, 70, 6, 0}}, armUpper = {{18, 14, -3, 0}, {14, 39, -2, 0}},
                              armLower = {{18, 14, 3, 0}, {14, 39, 2, 0}}, head = {{13, 5, 0, 0}};
    struct Other {
        std::string name;
        bool listA;
        int index;
        const std::vector<Circle>* circles;
    };
    std::vector<Other> others;
    for (const bool listA : {true, false})
        for (int i = 0; i < (listA ? b->partCountA : b->partCountB); ++i) {
            const Part* p = OwnedPart(b, listA, i);
            if (!p) continue;
            const std::vector<Circle>* c = nullptr;
            if (p->typeId == 30) c = p->frame == 0 ? &gun : p->frame == 1 ? &upper : p->frame == 2 ? &lower : nullptr;
            if (p->typeId == 31) c = p->frame == 0 ? &armUpper : p->frame == 1 ? &armLower : &head;
            if (c) others.push_back({(c == &gun ? "gun " : c == &upper ? "upper " : c == &lower ? "lower " : c == &armUpper ? "arm upper " : c == &armLower ? "arm lower " : "head ") + std::to_string(i), listA, i, c});
        }
    ASSERT_GE(others.size(), 10u);
    std::set<std::string> kinds;
    std::set<std::pair<std::string, size_t>> probed;
    for (int frame = 0; frame < 4000; ++frame) {
        Step();
        for (const Other& o : others) {
            Part* p = OwnedPart(b, o.listA, o.index);
            ASSERT_NE(p, nullptr) << o.name;
            for (size_t k = 0; k < o.circles->size(); ++k) {
                const Circle& c = (*o.circles)[k];
                const double cx = RotateOffsetX(p->mapX, c.x, c.y, p->drawAngle);
                const double cy = RotateOffsetY(p->mapY, c.x, c.y, p->drawAngle);
                if (IsOutsideView(cx, cy, 0.0, 0.0)) continue;
                double hx = 0.0, hy = 0.0;
                uint16_t hr = 0;
                ASSERT_NE(HitTestPartCircles(p, 1, cx, cy, &hx, &hy, &hr), NO_HIT) << o.name << " circle " << k;
                EXPECT_EQ(hr, c.r) << o.name << " circle " << k;
                EXPECT_NEAR(hx, cx, 1e-9) << o.name << " circle " << k;
                EXPECT_NEAR(hy, cy, 1e-9) << o.name << " circle " << k;
                // Just outside its rim (away from the piece's other circles) it is not met.
                const double ox = RotateOffsetX(p->mapX, c.x, c.y + (c.y < 0 ? -1 : 1) * (c.r + 1.5), p->drawAngle);
                const double oy = RotateOffsetY(p->mapY, c.x, c.y + (c.y < 0 ? -1 : 1) * (c.r + 1.5), p->drawAngle);
                EXPECT_EQ(HitTestPartCircles(p, 1, ox, oy, nullptr, nullptr, nullptr), NO_HIT) << o.name << " circle " << k;
                kinds.insert(o.name.substr(0, o.name.rfind(' ')) + " " + std::to_string(k));
                if (HasFailure()) return;
            }
        }
        for (const auto& piece : pieces) {
            Part* p = OwnedPart(b, piece.listA, piece.index);
            ASSERT_NE(p, nullptr) << piece.name;
            for (size_t k = 0; k < piece.circles->size(); ++k) {
                const Circle& c = (*piece.circles)[k];
                const double cx = RotateOffsetX(p->mapX, c.x, c.y, p->drawAngle);
                const double cy = RotateOffsetY(p->mapY, c.x, c.y, p->drawAngle);
                if (IsOutsideView(cx, cy, 0.0, 0.0)) continue;   // off-view circles are skipped
                const double px = RotateOffsetX(p->mapX, c.x + c.probeX, c.y, p->drawAngle);
                const double py = RotateOffsetY(p->mapY, c.x + c.probeX, c.y, p->drawAngle);
                double hx = 0.0, hy = 0.0;
                uint16_t hr = 0;
                ASSERT_NE(HitTestPartCircles(p, 1, px, py, &hx, &hy, &hr), NO_HIT)
                    << piece.name << " circle " << k << " frame " << frame;
                EXPECT_EQ(hr, c.r) << piece.name << " circle " << k;
                EXPECT_NEAR(hx, cx, 1e-9) << piece.name << " circle " << k;
                EXPECT_NEAR(hy, cy, 1e-9) << piece.name << " circle " << k;
                probed.insert({piece.name, k});
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_EQ(probed.size(), 18u) << "every circle probed in the view";
    EXPECT_EQ(kinds.size(), 10u) << "every other kind of circle probed in the view";
}

// The two gun arms are mirror images of each other across the body's axis, root to head,
// frame after frame: they hang at (76, -51) and (76, 51), fold and stretch in step.
TEST_F(Stage4ObjectsTest, BossGunArmsMirrorEachOtherAcrossTheBodysAxis)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    b->timeLimit = 1000000;
    const auto along = [b](const Part* p, bool across) {
        const double a = b->angle * 2.0 * M_PI / 1024.0, dx = p->mapX - b->mapX, dy = p->mapY - b->mapY;
        return across ? -dx * std::sin(a) + dy * std::cos(a) : dx * std::cos(a) + dy * std::sin(a);
    };
    int compared = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        Step();
        if (b->phase < 0) continue;
        for (int k = 0; k < 5; ++k) {
            const Part* upper = PieceA(b, 38 + k);
            const Part* lower = PieceA(b, 43 + k);
            ASSERT_TRUE(upper && lower);
            EXPECT_NEAR(along(upper, false), along(lower, false), 0.5) << "piece " << k << " frame " << frame;
            EXPECT_NEAR(along(upper, true), -along(lower, true), 0.5) << "piece " << k << " frame " << frame;
            ++compared;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(compared, 1000);
}

// A gun arm's root holds each pose 32 counted frames once it stands at the pose's angle
// (upper root 832 folded, 960 stretched; lower 192 and 64): folded, only frames without a
// charge count; stretched, only frames outside the braking before a dash and the time-out.
TEST_F(Stage4ObjectsTest, BossGunArmRootsCountTheirHeldPoseOnlyOnTheFramesThatCount)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    b->timeLimit = 3000;
    int counted[2][2] = {{0, 0}, {0, 0}};   // [pose stretched][frame counts]
    int flips = 0;
    for (int frame = 0; frame < 4500 && b->typeId == 24; ++frame) {
        int32_t pose[2], held[2], age[2];
        double joint[2];
        const uint32_t charge = b->childrenEnded;
        const int16_t phaseBefore = b->phase;
        for (int k = 0; k < 2; ++k) {
            const Part* root = PieceA(b, k == 0 ? 38 : 43);
            ASSERT_NE(root, nullptr);
            pose[k] = root->workInts[0];
            held[k] = root->workInts[1];
            joint[k] = root->jointAngle;
            age[k] = root->age;
        }
        Step();
        if (b->typeId != 24 || b->phase == 11 || b->phase == 12) continue;
        for (int k = 0; k < 2; ++k) {
            const Part* root = PieceA(b, k == 0 ? 38 : 43);
            const double target = k == 0 ? (pose[k] == -1 ? 832 : 960) : (pose[k] == -1 ? 192 : 64);
            if (joint[k] != target && phaseBefore != 11 && phaseBefore != 12) {
                // On its way to the pose: 3 nearer on frames of an even age, still on the others.
                const auto apart = [](double a, double t) {
                    const double d = std::fmod(std::fabs(a - t), 1024.0);
                    return std::min(d, 1024.0 - d);
                };
                const double want = age[k] % 2 == 0 ? std::max(0.0, apart(joint[k], target) - 3.0)
                                                    : apart(joint[k], target);
                EXPECT_NEAR(apart(root->jointAngle, target), want, 1e-9)
                    << "root " << k << " frame " << frame << " age " << age[k];
                if (HasFailure()) return;
            }
            // The shot's release or loss clears the charge after the arms have run: a frame
            // on which the charge starts or ends is left out.
            if (joint[k] != target || (pose[k] == -1 && (charge == 0) != (b->childrenEnded == 0))) continue;
            const bool counts = pose[k] == -1 ? b->childrenEnded == 0 : b->phase != 10 && b->phase < 100;
            const int32_t want = counts ? held[k] + 1 : held[k];
            SCOPED_TRACE(testing::Message() << "root " << k << " frame " << frame << " phase " << b->phase);
            EXPECT_EQ(root->workInts[1], want == 32 ? 0 : want);
            EXPECT_EQ(root->workInts[0], want == 32 ? -pose[k] : pose[k]);
            ++counted[pose[k] == 1][counts];
            flips += want == 32;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(counted[0][0], 0) << "folded through a charge";
    EXPECT_GT(counted[1][0], 0) << "stretched through a braking or the time-out";
    EXPECT_GT(flips, 20);
}

// Through a dash the hull sections bend toward the dash's angles: up, the upper arm's root
// to 896 and the rest to 16, the lower root to 320 and the rest to 1016; down, 704, 8, 128
// and 1008. The lower arm turns by 1 a frame, the upper by the body's timer: 1, then 2, 3
// and 4 from the blended intervals 14, 19 and 24.
TEST_F(Stage4ObjectsTest, BossHullSectionsBendThroughTheDashesByTheirSteps)
{
    for (uint16_t difficulty : {uint16_t{DIFF_NORMAL}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        const auto upperStep = [](int32_t timer) {
            if (timer >= BalancedInterval(2, 24, 1)) return 4;
            if (timer >= BalancedInterval(2, 19, 1)) return 3;
            if (timer >= BalancedInterval(2, 14, 1)) return 2;
            return 1;
        };
        const int upperArm[6] = {2, 5, 8, 11, 14, 17}, lowerArm[6] = {21, 24, 27, 30, 33, 36};
        std::set<int> stepsSeen, reached;
        for (int frame = 0; frame < 6000; ++frame) {
            int16_t before[48] = {};
            for (int i = 0; i < 48; ++i)
                if (const Part* p = PieceA(b, i)) before[i] = p->jointAngle;
            Step();
            if (b->phase != 11 && b->phase != 12) continue;
            const bool up = b->phase == 11;
            for (int upper = 0; upper < 2; ++upper) {
                for (int s = 0; s < 6; ++s) {
                    const int i = upper ? upperArm[s] : lowerArm[s];
                    const bool root = s == 0;
                    const int target = up ? (upper ? (root ? 896 : 16) : (root ? 320 : 1016))
                                          : (upper ? (root ? 704 : 8) : (root ? 128 : 1008));
                    const int step = upper ? upperStep(static_cast<int32_t>(b->childCount)) : 1;
                    const int left = static_cast<int>(std::fabs(AngleDiff(target, before[i])));
                    const int turned = static_cast<int>(std::fabs(AngleDiff(PieceA(b, i)->jointAngle, before[i])));
                    EXPECT_EQ(turned, std::min(left, step))
                        << (up ? "up" : "down") << " section " << i << " timer " << b->childCount;
                    if (turned > 0 && upper) stepsSeen.insert(turned);
                    if (PieceA(b, i)->jointAngle == target) reached.insert(target);
                    if (HasFailure()) return;
                }
            }
        }
        EXPECT_TRUE(stepsSeen.count(3)) << "the upper arm turned by 3";
        // Every dash target, but the lower root's 128, which a dash down on NORMAL ends too
        // soon to reach from the hover's 256.
        const std::set<int> targets{8, 16, 320, 704, 896, 1008, 1016};
        EXPECT_TRUE(std::includes(reached.begin(), reached.end(), targets.begin(), targets.end()));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}


TEST_F(Stage4ObjectsTest, GunHeadsFireSixSinglesBetweenRandomVolleysAndNothingOnEasy)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
        Step();
        b->timeLimit = 1000000;
        Part* head = PieceA(b, 42);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->workInts[2], 1);
        EXPECT_EQ(head->workInts[3], 5);
        std::vector<int32_t> patterns;   // the pattern of each volley, in order
        int straightShots = 0, opened = 0, shut = 0;
        // The head opens a cell on every third frame of its age (2 shut, 5 open) while the
        // arms may fire, and closes the same way while they rest.
        auto stepWatchingTheHead = [&](int frame) {
            const int32_t cell = head->frame;
            Step();
            const bool firing = (b->phase == 0 || b->phase == 1) && b->childrenDestroyed == 0;
            const bool beat = (head->age - 1) % 3 == 0;   // its age as it was stepped
            const int32_t want = !beat ? cell : firing ? std::min(cell + 1, 5) : std::max(cell - 1, 2);
            EXPECT_EQ(head->frame, want) << "frame " << frame << (firing ? " opening" : " closing");
            opened += want == 5 && cell == 4 ? 1 : 0;
            shut += want == 2 && cell == 3 ? 1 : 0;
        };
        for (int frame = 0; frame < 20000 && patterns.size() < 14; ++frame) {
            const int32_t pattern = head->workInts[2], singles = head->workInts[3];
            stepWatchingTheHead(frame);
            for (const Bullet& x : gBullets) straightShots += x.typeId == 1 && x.age == 1 ? 1 : 0;
            if (head->workInts[3] != singles || head->workInts[2] != pattern) patterns.push_back(pattern);
        }
        ASSERT_GE(patterns.size(), 8u);
        b->phase = 10;   // braking for a dash: the arms rest and the head shuts
        for (int frame = 0; frame < 12; ++frame) stepWatchingTheHead(frame);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(shut, 1);
        if (difficulty == DIFF_EASY) {
            EXPECT_EQ(straightShots, 0) << "the heads open but never fire on EASY";
            continue;
        }
        for (int v = 0; v < 6; ++v) EXPECT_EQ(patterns[v], 1) << "volley " << v;
        EXPECT_GE(patterns[6], 1);
        EXPECT_LE(patterns[6], 5);
        for (size_t v = 7; v < patterns.size() && v < 13; ++v) EXPECT_EQ(patterns[v], 1) << "volley " << v;
        EXPECT_GT(straightShots, 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, HullSectionsBendByPhaseAndBurstAtAge61AfterTheBodyDies)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    Step();
    b->timeLimit = 1000000;
    Part* upperRoot = PieceA(b, 2);
    Part* lowerRoot = PieceA(b, 21);
    Part* upperNext = PieceA(b, 5);
    b->phase = 0;
    for (int i = 0; i < 300; ++i) {
        b->phase = 0;
        b->childCount = 100;
        Step();
    }
    EXPECT_EQ(upperRoot->jointAngle, 768);
    EXPECT_EQ(lowerRoot->jointAngle, 256);
    EXPECT_EQ(upperNext->jointAngle, 0);
    for (int i = 0; i < 300; ++i) {
        b->phase = 1;
        b->childCount = 100;
        Step();
    }
    EXPECT_EQ(upperRoot->jointAngle, 864);
    EXPECT_EQ(lowerRoot->jointAngle, 160);
    b->hitPoints = 1;
    DamageEnemy(b, 1);
    int frames = 0;
    for (; frames < 200 && upperRoot->state != PART_REMOVE && upperRoot->typeId >= 0; ++frames) Step();
    EXPECT_EQ(frames, 63) << "dying frame, then finished from age 0 until its age passes 60";
}

// ---- mines, gunners, grenades ----

// A mine grows in by 5 a frame and only at full size stops shots and touches the ship; its
// cell steps every 8th frame while idle and every 3rd while it counts down; a target within
// 240 in front (within a quarter turn of its facing) starts the count, one at 241, behind
// it or just past the quarter turn does not.
TEST_F(Stage4ObjectsTest, MineGrowsInCountsDownForATargetWithin240InFrontAndAnimatesByItsPeriod)
{
    struct Form {
        int16_t subType;
        int32_t hitPoints;
        double radius, cullMargin;
        int16_t firstCell, lastCell;
    };
    for (const Form f : {Form{1, 360, 48.0, 96.0, 0, 3}, Form{5, 90, 24.0, 48.0, 4, 7}}) {
        SCOPED_TRACE(f.subType);
        SetUp();
        Enemy* mine = Place(CODE_MINE, f.subType, 0.0, 0.0, 512);
        gPlayerMapX = mine->mapX + 100.0;   // behind it
        gPlayerMapY = mine->mapY;
        Step();
        EXPECT_EQ(mine->hitPoints, f.hitPoints);
        EXPECT_EQ(mine->maxHitPoints, f.hitPoints);
        EXPECT_DOUBLE_EQ(mine->radius, f.radius);
        EXPECT_DOUBLE_EQ(mine->cullMargin, f.cullMargin);
        std::vector<int> steps;   // the ages at which the cell moved on
        for (int i = 1; i <= 40; ++i) {
            const int16_t cell = mine->frame;
            const int32_t age = mine->age;
            Step();
            ASSERT_EQ(mine->phase, 0) << "nothing in front";
            EXPECT_DOUBLE_EQ(mine->scalePercent, std::min(5.0 * i, 100.0)) << "frame " << i;
            EXPECT_EQ(mine->collisionMode, i >= 20 ? 2 : 0) << "frame " << i;
            if (mine->frame != cell) {
                steps.push_back(age);
                EXPECT_EQ(mine->frame, cell == f.lastCell ? f.firstCell : cell + 1);
            }
            if (f.subType < 4) {
                // The large mine's circles follow its cell.
                static const int16_t circles[4][3][3] = {
                    {{15, -11, 17}, {15, 11, 17}, {18, 0, 20}},
                    {{15, -5, 17}, {15, 5, 17}, {16, 0, 18}},
                    {{15, 0, 17}, {15, 0, 17}, {15, 0, 17}},
                    {{15, -5, 17}, {15, 5, 17}, {16, 0, 18}},
                };
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(mine->hitOffsetX[c], circles[mine->frame][c][0]) << "cell " << mine->frame;
                    EXPECT_EQ(mine->hitOffsetY[c], circles[mine->frame][c][1]) << "cell " << mine->frame;
                    EXPECT_EQ(mine->hitRadius[c], circles[mine->frame][c][2]) << "cell " << mine->frame;
                }
            } else {
                EXPECT_EQ(mine->hitRadius[0], 9);
                EXPECT_EQ(mine->hitOffsetX[0], 8);
            }
        }
        EXPECT_EQ(steps, (std::vector<int>{8, 16, 24, 32, 40}));
        // Counting down the cell steps every 3rd frame.
        gPlayerMapX = mine->mapX - 100.0;
        steps.clear();
        for (int i = 0; i < 12; ++i) {
            const int16_t cell = mine->frame;
            const int32_t age = mine->age;
            Step();
            if (mine->frame != cell) steps.push_back(age);
        }
        EXPECT_EQ(steps, (std::vector<int>{42, 45, 48, 51}));
        TearDown();
        StoreSetFolder(store.path().string());
    }
    const struct {
        double dx, dy;
        bool counts;
    } targets[] = {{-240.0, 0.0, true}, {-241.0, 0.0, false}, {-144.0, -192.0, true}, {-145.0, -192.0, false},
                   {100.0, 0.0, false}, {-2.0, 239.0, true}, {1.0, 239.0, false}};
    for (const auto& t : targets) {
        SCOPED_TRACE(testing::Message() << "target at " << t.dx << ", " << t.dy);
        SetUp();
        Enemy* mine = Place(CODE_MINE, 1, 0.0, 0.0, 512);
        gPlayerMapX = mine->mapX + t.dx;
        gPlayerMapY = mine->mapY + t.dy;
        Step();
        Step();
        EXPECT_EQ(mine->phase, t.counts ? 95 : 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, MinesBurstIntoTheirFansAndComeBackAsSubTypesOneAndFive)
{
    struct Row {
        int16_t subType;
        int shots;
        int16_t respawned;
    };
    for (const Row r : {Row{1, 33, 1}, Row{5, 17, 5}}) {
        SCOPED_TRACE(r.subType);
        SetUp();
        Enemy* mine = Place(CODE_MINE, r.subType, 0.0, 0.0, 512);
        gPlayerMapX = mine->mapX - 100.0;
        gPlayerMapY = mine->mapY;
        std::set<int> angles;
        int shots = 0, burst = -1;
        // Frame 0 sets it up; in frame 1 the target in front starts its 96-frame countdown.
        for (int i = 0; i < 130 && mine->typeId == 27 && mine->frame < 8; ++i) {
            Step();
            for (Bullet& b : gBullets)
                if (b.typeId == 16 && b.age == 1) {
                    ++shots;
                    angles.insert(b.angle);
                    if (burst < 0) burst = i;
                }
        }
        EXPECT_EQ(burst, 96) << "the frame its countdown runs out";
        EXPECT_EQ(shots, r.shots);
        ASSERT_FALSE(angles.empty());
        EXPECT_EQ(*angles.begin(), 256);
        EXPECT_EQ(*angles.rbegin(), 768);
        Enemy* respawner = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 27 && e.frame >= 8) respawner = &e;
        ASSERT_NE(respawner, nullptr);
        const int delay = BalancedInterval(2, 64, 1);
        int frames = 0;
        while (respawner->typeId == 27 && respawner->frame >= 8 && frames < 1000) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, delay);
        Enemy* back = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 27 && e.frame < 8) back = &e;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->frame, r.respawned);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage4ObjectsTest, SmallGunnerMovesToBand4FiresExactlySixAndDiesWhenBand4IsFull)
{
    Enemy* g = Place(CODE_GUNNER, 0, 0.0, 0.0, 256);
    // The decoy is the aim point, so the shots never reach the ship (a dead ship holds
    // every fire clock at 0).
    gDecoyOut = 1;
    gDecoyMapX = g->mapX - 300.0;
    gDecoyMapY = g->mapY;
    gDecoyX = MapToViewX(gDecoyMapX);
    gDecoyY = MapToViewY(gDecoyMapY);
    int fired = 0;
    bool inBand4 = false;
    std::vector<int> cells;   // the band 4 gunner's picture, frame by frame
    std::vector<double> glide;   // the placed record's speed after each frame of its glide
    for (int i = 0; i < 600; ++i) {
        int now = 0;
        const std::vector<Bullet> made = StepMaking();
        if (i == 0) {
            EXPECT_DOUBLE_EQ(g->viewY, -24.0) << "set 24 back against its heading";
            EXPECT_DOUBLE_EQ(g->speed, 3.2);
        }
        if (g->typeId == 30 && g->state == ENEMY_ACTIVE && g->phase == 0) glide.push_back(g->speed);
        for (const Bullet& b : made) {   // as they were made
            if (b.typeId != 2) continue;
            ++now;
            // From 12 px along the way it pointed, in the direction of its heading.
            const Enemy* gunner = nullptr;
            for (const Enemy& e : gEnemies)
                if (e.typeId == 30) gunner = &e;
            ASSERT_NE(gunner, nullptr);
            EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(gunner->angleF)));
            EXPECT_NEAR(b.mapX, gunner->mapX + 12.0 * gCosTable[gunner->angle], 1e-9);
            EXPECT_NEAR(b.mapY, gunner->mapY + 12.0 * gSinTable[gunner->angle], 1e-9);
            EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
            EXPECT_EQ(b.baseSpeed, 2.8);
        }
        for (int s = ENEMY_BAND_START[4]; s < ENEMY_BAND_LIMIT[4]; ++s)
            if (gEnemies[s].typeId == 30 && gEnemies[s].state == ENEMY_ACTIVE && cells.size() < 40) cells.push_back(gEnemies[s].frame);
        if (now > 0) {
            fired += now;
            for (int s = ENEMY_BAND_START[4]; s < ENEMY_BAND_LIMIT[4]; ++s) inBand4 = inBand4 || gEnemies[s].typeId == 30;
        }
    }
    EXPECT_EQ(fired, 6);
    EXPECT_TRUE(inBand4) << "it fires from band 4";
    // It glides in from 3.2, braking by 0.1 a frame, and leaves band 2 once stopped.
    ASSERT_GE(glide.size(), 32u);
    for (size_t k = 0; k < glide.size(); ++k) EXPECT_NEAR(glide[k], std::max(3.2 - 0.1 * k, 0.0), 1e-9) << k;
    // It turns its cells 0 to 3 round, four frames each.
    ASSERT_EQ(cells.size(), 40u);
    int run = 0;
    bool stepped = false;
    for (size_t i = 1; i < cells.size(); ++i) {
        if (cells[i] == cells[i - 1]) {
            ++run;
            continue;
        }
        EXPECT_EQ(cells[i], (cells[i - 1] + 1) % 4) << "frame " << i;
        if (stepped) {
            EXPECT_EQ(run, 3) << "frame " << i;
        }
        stepped = true;
        run = 0;
    }
    EXPECT_TRUE(stepped);

    SetUp();
    for (int s = ENEMY_BAND_START[4]; s < ENEMY_BAND_LIMIT[4]; ++s) {
        gEnemies[s].typeId = QUIET_ENEMY_TYPE;
        gEnemies[s].state = ENEMY_ACTIVE;
        gEnemies[s].cullMargin = -1.0;
    }
    Enemy* h = Place(CODE_GUNNER, 0, 0.0, 0.0, 256);
    for (int i = 0; i < 100 && h->typeId == 30; ++i) Step();
    EXPECT_EQ(h->typeId, -1) << "it died instead of re-homing";
    EXPECT_EQ(CountType(30), 0);
}

// Dying against the terrain does not end the gunner's frame: stopped on a fire time, the
// frame the terrain closes over it still makes its shot.
TEST_F(Stage4ObjectsTest, SmallGunnerKilledByTheTerrainOnAFireTimeStillFires)
{
    struct Run {
        int firstShot = -1;   // the frame its first shot was made
        int shotsAtWall = 0;  // shots made in the frame the wall came
        int16_t stateAfterWall = -1;
    };
    // The same scripted frames each time; from `wallFrame` on a wall fills its tile.
    auto run = [&](int wallFrame) {
        SetUp();
        UseCollisionGrid(std::vector<std::vector<int>>(16, std::vector<int>(32, 0)));
        const Enemy* placed = Place(CODE_GUNNER, 0, 0.0, 0.0, 256);
        gDecoyOut = 1;   // aim away from the ship, whose death would hold every fire clock
        gDecoyMapX = placed->mapX - 300.0;
        gDecoyMapY = placed->mapY;
        gDecoyX = MapToViewX(gDecoyMapX);
        gDecoyY = MapToViewY(gDecoyMapY);
        Run r;
        for (int frame = 0; frame < 300 && r.stateAfterWall < 0; ++frame) {
            Enemy* g = nullptr;
            for (Enemy& e : gEnemies)
                if (e.typeId == 30 && e.state != ENEMY_REMOVE) g = &e;
            if (!g) break;
            if (frame == wallFrame) gCollisionGrid[MapTileOf(g->mapY)][MapTileOf(g->mapX)] = 1;
            const int before = CountBullets(2);
            Step();
            const int made = CountBullets(2) - before;
            if (made > 0 && r.firstShot < 0) r.firstShot = frame;
            if (frame == wallFrame) {
                r.shotsAtWall = made;
                r.stateAfterWall = g->state;
            }
        }
        ResetStageMapGrids();
        gDecoyOut = 0;
        TearDown();
        StoreSetFolder(store.path().string());
        return r;
    };
    const Run open = run(-1);
    ASSERT_GE(open.firstShot, 0) << "it fired in the open";
    const Run walled = run(open.firstShot);
    EXPECT_EQ(walled.stateAfterWall, ENEMY_DYING) << "the terrain killed it";
    EXPECT_EQ(walled.shotsAtWall, 1);
}

// A large mine's three circles follow the cell it shows, set again at every step of its
// animation (cells 1 and 3 share theirs); a small mine keeps its one circle throughout.
TEST_F(Stage4ObjectsTest, MineCirclesFollowTheCellItShows)
{
    struct Circle {
        uint16_t r;
        int16_t x, y;
    };
    const std::map<int16_t, std::vector<Circle>> large = {
        {0, {{17, 15, -11}, {17, 15, 11}, {20, 18, 0}}},
        {1, {{17, 15, -5}, {17, 15, 5}, {18, 16, 0}}},
        {2, {{17, 15, 0}, {17, 15, 0}, {17, 15, 0}}},
        {3, {{17, 15, -5}, {17, 15, 5}, {18, 16, 0}}},
    };
    const std::vector<Circle> small = {{9, 8, 0}};
    for (const int16_t subType : {int16_t{0}, int16_t{1}, int16_t{4}}) {
        SCOPED_TRACE(testing::Message() << "sub-type " << subType);
        SetUp();
        Enemy* mine = Place(CODE_MINE, subType, 0.0, 0.0, 512);   // the ship far off: it never wakes
        std::set<int16_t> shown;
        for (int f = 0; f < 40; ++f) {
            Step();
            ASSERT_EQ(mine->state, ENEMY_ACTIVE) << "frame " << f;
            shown.insert(mine->frame);
            const std::vector<Circle>& want = subType < 4 ? large.at(mine->frame) : small;
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(mine->hitRadius[i], want[i].r) << "frame " << f << ", cell " << mine->frame << ", circle " << i;
                EXPECT_EQ(mine->hitOffsetX[i], want[i].x) << "frame " << f << ", cell " << mine->frame << ", circle " << i;
                EXPECT_EQ(mine->hitOffsetY[i], want[i].y) << "frame " << f << ", cell " << mine->frame << ", circle " << i;
            }
            EXPECT_LT(static_cast<int16_t>(mine->hitRadius[want.size()]), 1) << "no circle after the last";
        }
        EXPECT_EQ(shown, subType < 4 ? (std::set<int16_t>{0, 1, 2, 3}) : (std::set<int16_t>{4, 5, 6, 7}));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A mine placed by the map (sub-type 0 or 4) is held 16 px outside an edge it lies beyond,
// pushed 16 px along its facing, and a large one is set 16 px further across its facing:
// outward beyond the top or left edge, else down or right. A respawned mine (sub-type 1)
// stays where it is put.
TEST_F(Stage4ObjectsTest, MapPlacedMinesArePinnedPushedAndTheLargeOnesNudgedAcross)
{
    struct Row {
        const char* name;
        int16_t subType;
        int32_t facing;
        double x, y;     // placed, view
        double wx, wy;   // after its first frame, view
    };
    const Row rows[] = {
        {"large, facing left, in the view", 0, 512, 0.0, 0.0, 16.0, 16.0},
        {"large, facing right, in the view", 0, 0, 100.0, -50.0, 84.0, -34.0},
        {"large, facing left, above the view", 0, 512, 0.0, -250.0, 16.0, -224.0},
        {"large, facing left, below the view", 0, 512, 0.0, 250.0, 16.0, 224.0},
        {"large, facing down, in the view", 0, 256, 0.0, 0.0, 16.0, -16.0},
        {"large, facing up, in the view", 0, 768, 50.0, 100.0, 66.0, 116.0},
        {"large, facing down, left of the view", 0, 256, -450.0, 0.0, -416.0, -16.0},
        {"large, facing up, right of the view", 0, 768, 450.0, 0.0, 416.0, 16.0},
        {"small, facing left", 4, 512, 0.0, 0.0, 16.0, 0.0},
        {"small, facing down", 4, 256, 0.0, 0.0, 0.0, -16.0},
        {"large, respawned", 1, 512, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Enemy* mine = Place(CODE_MINE, r.subType, r.x, r.y, r.facing);
        Step();
        ASSERT_EQ(mine->state, ENEMY_ACTIVE);
        EXPECT_EQ(mine->viewX, r.wx);
        EXPECT_EQ(mine->viewY, r.wy);
        EXPECT_EQ(mine->mapX, ViewToMapX(r.wx)) << "it stays on the terrain there";
        EXPECT_EQ(mine->mapY, ViewToMapY(r.wy)) << "it stays on the terrain there";
        const bool large = r.subType < 4;
        EXPECT_EQ(mine->hitPoints, large ? 360 : 90);
        EXPECT_EQ(mine->maxHitPoints, large ? 360 : 90);
        EXPECT_EQ(mine->scoreValue, large ? 3600 : 1800);
        EXPECT_DOUBLE_EQ(mine->radius, large ? 48.0 : 24.0);
        EXPECT_DOUBLE_EQ(mine->cullMargin, large ? 96.0 : 48.0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The gunner the mid-boss's body lets go shows cell 0 from its set-up frame and turns a
// cell on every fourth frame of its age.
TEST_F(Stage4ObjectsTest, SmallGunnerShowsCellZeroFirstAndTurnsACellEveryFourthFrame)
{
    Enemy* g = Place(CODE_GUNNER, 0, 0.0, 0.0, 256);
    std::vector<int16_t> cells;
    for (int f = 0; f < 17; ++f) {
        Step();
        ASSERT_EQ(g->typeId, 30) << "still gliding in band 2 at frame " << f;
        ASSERT_EQ(g->state, ENEMY_ACTIVE);
        cells.push_back(g->frame);
    }
    EXPECT_EQ(cells, (std::vector<int16_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0}));
}

TEST_F(Stage4ObjectsTest, GrenadeLaunchScalesWithDifficultyAsARealNumber)
{
    struct Row {
        uint16_t difficulty;
        double factor;
    };
    for (const Row r : {Row{DIFF_EASY, 0.6}, Row{DIFF_NORMAL, 0.8}, Row{DIFF_ULTRA, 1.4}}) {
        InitAllBullets();
        gDifficulty = r.difficulty;
        Bullet* b = SpawnBullet(18, 1, 1, 0, 0, 384.0, 192.0, 5.6, 768, -1.0);
        ASSERT_NE(b, nullptr);
        Step();   // set-up only: scaled, not yet falling
        EXPECT_NEAR(b->velY, -5.6 * r.factor, 1e-9) << "grenade factor on difficulty " << r.difficulty;
        EXPECT_EQ(b->hitRadius[0], 9);
        EXPECT_DOUBLE_EQ(b->size, 24.0);
        // It rises and falls with the terrain under (difficulty + 3) x gravity / 35, free to
        // leave the top of the view until it falls inside it; from then on it is culled by 24.
        const double fall = (r.difficulty + 3) * gGravity / 35.0;
        bool culled = false;
        for (int i = 0; i < 1000 && b->typeId == 18 && !culled; ++i) {
            const double vy = b->velY, x = b->mapX, y = b->mapY, viewY = b->viewY;
            Step();
            EXPECT_NEAR(b->velY, vy + fall, 1e-9) << "frame " << i;
            EXPECT_NEAR(b->mapX, x + b->velX, 1e-9) << "frame " << i;
            EXPECT_NEAR(b->mapY, y + vy + fall, 1e-9) << "frame " << i;
            culled = vy > 0.0 && viewY > -192.0;
            EXPECT_DOUBLE_EQ(b->cullMargin, culled ? 24.0 : -1.0) << "frame " << i;
        }
        EXPECT_TRUE(culled);
    }
}

}  // namespace

namespace {

// Timed out, at the end of a hover pattern the boss turns its body to 512 by 1 a frame and
// brakes by 1.6; once both are there it leaves: speed climbing by 0.4 to 8.0, heading
// turning from 512 down to 256 by 6 a frame, each held once reached, until it is out of view.
TEST_F(Stage4ObjectsTest, TimedOutBossSquaresUpThenLeavesDownwardAtEight)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 3000 && !(b->state == ENEMY_ACTIVE && b->phase == 0); ++i) Step();
    ASSERT_EQ(b->phase, 0);
    b->timeLimit = 0;
    for (int i = 0; i < 3000 && b->phase != 100; ++i) Step();
    ASSERT_EQ(b->phase, 100);
    // Caught facing 40 below or above 512: 40 frames either way.
    for (const int16_t tilt : {int16_t{472}, int16_t{552}}) {
        SCOPED_TRACE(tilt);
        if (tilt == 552) {
            // Back into a squaring-up from the other side.
            b->phase = 100;
            b->speed = 3.2;
            b->angleF = 512.0;
        }
        b->angle = tilt;
        int16_t angle = tilt;
        double speed = b->speed;
        int squared = 0;
        while (b->phase == 100 && squared < 100) {
            Step();
            ++squared;
            EXPECT_EQ(b->angle, angle == 512 ? 512 : angle + (angle < 512 ? 1 : -1)) << "frame " << squared;
            EXPECT_NEAR(b->speed, std::max(speed - 1.6, 0.0), 1e-9) << "frame " << squared;
            angle = b->angle;
            speed = b->speed;
        }
        EXPECT_EQ(squared, 40);
    }
    ASSERT_EQ(b->phase, 101);
    double heading = 512.0;
    double speed = 0.0;
    int atTop = 0, down = 0;
    for (int f = 1; f <= 600 && b->state == ENEMY_ACTIVE; ++f) {
        Step();
        if (b->state != ENEMY_ACTIVE) break;
        EXPECT_NEAR(b->speed, std::min(speed + 0.4, 8.0), 1e-9) << "frame " << f;
        EXPECT_NEAR(b->angleF, std::max(heading - 6.0, 256.0), 1e-9) << "frame " << f;
        speed = b->speed;
        heading = b->angleF;
        atTop += speed == 8.0;
        down += heading == 256.0;
    }
    EXPECT_GT(atTop, 0);
    EXPECT_GT(down, 0);
    EXPECT_NE(b->state, ENEMY_ACTIVE) << "still in view at " << b->viewX << ", " << b->viewY;
}

}  // namespace
