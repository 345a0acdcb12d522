// The frame in which a stage 3 or 4 piece ends a burst, a firing sequence or a mode, and the
// frame its next step first acts. Some go straight on in that frame (the mouth, the wheel's
// guns, the mid-boss turrets and launch pods); the others wait for the next frame, so that no
// turn, cell or count steps twice in the frame the hand-over happens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "playfield/angles.h"
#include "playfield/ship_position.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t S3_WHEEL = 64 + 24, S3_MIDBOSS = 64 + 27, S4_POD = 64 + 28, S4_MIDBOSS = 64 + 29;

class Stage34HandOverTest : public Stage34ObjectsTest {
protected:
    void TearDown() override
    {
        gDecoyOut = 0;
        Stage34ObjectsTest::TearDown();
    }

    // The decoy as the aim point, at a view position.
    static void AimAt(double viewX, double viewY)
    {
        gDecoyOut = 1;
        gDecoyX = viewX;
        gDecoyY = viewY;
        gDecoyMapX = ViewToMapX(viewX);
        gDecoyMapY = ViewToMapY(viewY);
    }

    static Part* Piece(const Enemy* e, bool listA, int i) { return OwnedPart(e, listA, i); }
};

// The frame a beam burst counts down to 0 and the frame after it. The stage 3 cannon's last
// burst frame only tracks slowly (1) and keeps the beam's end signal; it idles (6) from the
// next frame. The stage 4 mouth, whose turn comes before its countdown, is idle at once.
TEST_F(Stage34HandOverTest, BeamPiecesAtTheEndOfTheirBurst)
{
    struct Case {
        const char* what;
        int stage;
        std::function<Part*()> place;
        std::function<void(const Part*, double angleBefore)> lastFrame, nextFrame;
    };
    const Case cases[] = {
        {"stage 3 cannon", 3,
         [] {
             Enemy* m = Place(S3_MIDBOSS, 0, 0.0, 0.0);
             Step();
             m->timeLimit = 1000000;
             return Piece(m, true, 0);
         },
         // Toward an aim point far from where it points, so every turn is a full one.
         [](const Part* p, double before) {
             EXPECT_EQ(p->workInts[3], 1) << "the beam's end signal lasts through the burst";
             EXPECT_DOUBLE_EQ(std::fabs(AngleDiff(p->angle, before)), 1.0) << "only the slow tracking";
         },
         [](const Part* p, double before) {
             EXPECT_EQ(p->workInts[3], 0);
             EXPECT_DOUBLE_EQ(std::fabs(AngleDiff(p->angle, before)), 6.0) << "the idle turn";
         }},
        {"stage 4 mouth", 4,
         [] {
             gDifficulty = DIFF_HARD;
             Enemy* m = Place(S4_MIDBOSS, 0, 0.0, 0.0);
             Step();
             m->timeLimit = 1000000;
             return Piece(m, false, 14);
         },
         [](const Part* p, double) {
             EXPECT_EQ(p->workInts[3], 0) << "the beam's end signal";
             EXPECT_DOUBLE_EQ(p->workF[0], 6.0) << "the idle turn rate";
         },
         [](const Part* p, double before) {
             EXPECT_NEAR(std::fabs(AngleDiff(p->angle, before)), BalancedRate(2, 6.0, 0), 1e-9) << "turning again";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        UseStage(c.stage);
        AimAt(0.0, 120.0);
        Part* p = c.place();
        ASSERT_NE(p, nullptr);
        bool ended = false;
        for (int frame = 0; frame < 8000 && !ended; ++frame) {
            if (p->workPhase == 1) {
                AimAt(-300.0, -150.0);   // far from where it points now
                double before = p->angle;
                Step();
                ASSERT_EQ(p->workPhase, 0);
                c.lastFrame(p, before);
                before = p->angle;
                Step();
                c.nextFrame(p, before);
                ended = true;
            } else {
                Step();
            }
        }
        EXPECT_TRUE(ended) << "a burst ran out";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Pieces that open to fire close again on their own beat once their sequence ends. The
// wheel's guns and the mid-boss turrets restart that beat at 0 and drop a cell in the frame
// the sequence ends. The launch pods restart their count at 0 and take its first step in that
// frame, so they drop on the next (even) count, a frame later. The pod's core (multiples of
// 3) counts its closing from the frame after, so the frame that ends the sequence is not
// counted again as a closing one.
TEST_F(Stage34HandOverTest, PiecesThatOpenToFireCloseOnTheirOwnBeatAfterTheirSequence)
{
    struct Case {
        const char* what;
        int stage;
        std::function<std::vector<Part*>()> place;
        std::function<bool(const Part*)> firing;
        int firstDrop, beat;   // frames from the end to the first cell drop, and between drops
    };
    auto stage4Pieces = [](int first, int last, bool core) {
        gDifficulty = DIFF_HARD;   // the turrets fire only above NORMAL
        AimAt(0.0, 100.0);         // on the centre line, on the half of every turret
        Enemy* m = Place(S4_MIDBOSS, 0, 0.0, 0.0);
        Enemy* pod = Place(S4_POD, 0, 0.0, 100.0, 768);
        Step();
        m->timeLimit = 1000000;
        std::vector<Part*> parts;
        if (core) {
            parts.push_back(Piece(pod, false, 6));
        } else {
            for (int i = first; i <= last; ++i) parts.push_back(Piece(m, false, i));
        }
        return parts;
    };
    const Case cases[] = {
        {"stage 3 wheel guns", 3,
         [] {
             Enemy* w = Place(S3_WHEEL, 0, 0.0, 0.0);
             Step();
             w->timeLimit = 1000000;
             std::vector<Part*> guns;
             for (int i = 9; i <= 20; ++i) guns.push_back(Piece(w, true, i));
             return guns;
         },
         [](const Part* p) { return p->workPhase > 0; }, 0, 3},
        {"stage 4 launch pods", 4, [&] { return stage4Pieces(6, 7, false); },
         [](const Part* p) { return p->workPhase > 0; }, 1, 2},
        {"stage 4 turrets", 4, [&] { return stage4Pieces(8, 13, false); },
         [](const Part* p) { return p->workPhase > 0; }, 0, 3},
        {"stage 4 pod core", 4, [&] { return stage4Pieces(0, 0, true); },
         [](const Part* p) { return p->workInts[0] > 0; }, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        UseStage(c.stage);
        const std::vector<Part*> parts = c.place();
        std::vector<int> endedAt(parts.size(), -1), droppedAt(parts.size(), -1);
        int checked = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            std::vector<int16_t> cells;
            std::vector<bool> wasFiring;
            for (const Part* p : parts) {
                ASSERT_NE(p, nullptr);
                cells.push_back(p->frame);
                wasFiring.push_back(c.firing(p));
            }
            Step();
            for (size_t i = 0; i < parts.size(); ++i) {
                const Part* p = parts[i];
                if (c.firing(p)) {
                    endedAt[i] = droppedAt[i] = -1;
                    continue;
                }
                if (wasFiring[i]) endedAt[i] = frame;
                if (endedAt[i] < 0 || p->frame >= cells[i]) continue;
                if (droppedAt[i] < 0) {
                    EXPECT_EQ(frame - endedAt[i], c.firstDrop) << "piece " << i << " frame " << frame;
                    droppedAt[i] = frame;
                    ++checked;
                } else {
                    EXPECT_EQ(frame - droppedAt[i], c.beat) << "piece " << i << " frame " << frame;
                    endedAt[i] = -1;
                }
            }
        }
        EXPECT_GT(checked, 0) << "a sequence ended and the piece closed";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The pod's shot brakes to a stop, stands still for one frame, and homes from the next: in
// the frame it stops its speed is 0 and it has not homed yet.
TEST_F(Stage34HandOverTest, PodShotStandsStillForAFrameBeforeItHomes)
{
    UseStage(4);
    AimAt(-300.0, 0.0);
    Bullet* b = SpawnBullet(17, 1, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 2.4, 256, -1.0);
    ASSERT_NE(b, nullptr);
    for (int frame = 0; frame < 120 && b->mode == 0; ++frame) Step();
    ASSERT_EQ(b->mode, 1);
    EXPECT_EQ(b->bounces, 0) << "no homing frame yet";
    EXPECT_DOUBLE_EQ(b->speed, 0.0) << "stopped";
    const double x = b->viewX, y = b->viewY;
    Step();
    EXPECT_DOUBLE_EQ(b->viewX, x) << "it stands still";
    EXPECT_DOUBLE_EQ(b->viewY, y);
    EXPECT_EQ(b->bounces, 1) << "its first homing frame";
    EXPECT_DOUBLE_EQ(b->speed, b->workF[2]) << "one step back up from its stop";
    Step();
    EXPECT_GT(std::hypot(b->viewX - x, b->viewY - y), 0.0) << "and moves again";
}

// The small gunner's last fire time ends its firing; it starts to leave from the next frame,
// so its heading turns once in that frame, not once for firing and again for leaving.
TEST_F(Stage34HandOverTest, SmallGunnerStartsToLeaveTheFrameAfterItsLastFireTime)
{
    UseStage(4);
    const Enemy* placed = Place(64 + 30, 0, 0.0, 0.0, 256);
    AimAt(MapToViewX(placed->mapX - 300.0), MapToViewY(placed->mapY));
    auto gunner = [] {
        for (Enemy& e : gEnemies)
            if (e.typeId == 30) return &e;
        return static_cast<Enemy*>(nullptr);
    };
    const double rate = BalancedRate(2, 32.0, 0);
    Enemy* g = gunner();
    double before = 0.0;
    for (int frame = 0; frame < 600 && g && g->phase != 2; ++frame) {
        if (g->childCount == 15) {
            // An aim point well off its heading: every turn from here on is a full one.
            const double a = (g->angleF + 400.0) * 2.0 * std::numbers::pi / 1024.0;
            AimAt(g->viewX + 300.0 * std::cos(a), g->viewY + 300.0 * std::sin(a));
        }
        before = g->angleF;
        Step();
        g = gunner();   // it moves to band 4 when it stops gliding
    }
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->phase, 2);
    EXPECT_NEAR(std::fabs(AngleDiff(g->angleF, before)), rate, 1e-9) << "one turn in the frame of its last fire time";
    EXPECT_DOUBLE_EQ(g->scratch1, 32.0) << "its turn has not begun to fade";
    EXPECT_DOUBLE_EQ(g->speed, 0.0) << "nor has it begun to speed up";
    before = g->angleF;
    Step();
    EXPECT_NEAR(std::fabs(AngleDiff(g->angleF, before)), rate, 1e-9);
    EXPECT_DOUBLE_EQ(g->scratch1, 32.0 - 0.05) << "leaving";
    EXPECT_DOUBLE_EQ(g->speed, 0.05);
}

}  // namespace
