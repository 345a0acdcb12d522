// Stage 3 and 4 pieces whose frame runs its steps one after the other: when one step ends a
// burst or a firing sequence, the idle step after it already acts in that frame. A piece
// that waited a frame would turn, close and fire one frame behind the recorded runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "playfield/angles.h"
#include "playfield/ship_position.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t S3_WHEEL = 64 + 24, S3_MIDBOSS = 64 + 27, S4_POD = 64 + 28, S4_MIDBOSS = 64 + 29;

class Stage34StepsInOrderTest : public Stage34ObjectsTest {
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

// The stage 3 mid-boss's cannon and the stage 4 mid-boss's mouth: in the frame their burst
// counts down to 0 the beam's end signal is cleared and the idle turn applies.
TEST_F(Stage34StepsInOrderTest, BeamPiecesAreIdleInTheFrameTheirBurstRunsOut)
{
    struct Case {
        const char* what;
        int stage;
        std::function<Part*()> place;
        std::function<void(const Part*, double angleBefore)> idle;
    };
    const Case cases[] = {
        {"stage 3 cannon", 3,
         [] {
             Enemy* m = Place(S3_MIDBOSS, 0, 0.0, 0.0);
             Step();
             m->timeLimit = 1000000;
             return Piece(m, true, 0);
         },
         [](const Part* p, double before) {
             // 1 while it tracks, then 6 as it idles, toward an aim point far from both.
             EXPECT_DOUBLE_EQ(std::fabs(AngleDiff(p->angle, before)), 7.0);
         }},
        {"stage 4 mouth", 4,
         [] {
             gDifficulty = DIFF_HARD;
             Enemy* m = Place(S4_MIDBOSS, 0, 0.0, 0.0);
             Step();
             m->timeLimit = 1000000;
             return Piece(m, false, 14);
         },
         [](const Part* p, double) { EXPECT_DOUBLE_EQ(p->workF[0], 6.0) << "the idle turn rate"; }},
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
                const double before = p->angle;
                Step();
                ASSERT_EQ(p->workPhase, 0);
                EXPECT_EQ(p->workInts[3], 0) << "the beam's end signal";
                c.idle(p, before);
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

// Pieces that open to fire close again from the frame their sequence ends, on their own
// beat: the wheel's guns at once (their age restarts at 0), the mid-boss turrets at once
// (their count restarts at 0), the launch pods a frame later (on even counts from 1) and
// the pod's core two frames later (on multiples of 3 from 1).
TEST_F(Stage34StepsInOrderTest, PiecesThatOpenToFireStartClosingInTheFrameTheirSequenceEnds)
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
         [](const Part* p) { return p->workInts[0] > 0; }, 2, 3},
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

// A shot or gunner whose step moves it into its next mode runs that mode's step in the
// same frame: the pod's shot turns and speeds up again in the frame it stops, and the
// small gunner starts to leave in the frame of its last fire time.
TEST_F(Stage34StepsInOrderTest, PodShotStartsHomingInTheFrameItStops)
{
    UseStage(4);
    AimAt(-300.0, 0.0);
    Bullet* b = SpawnBullet(17, 1, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 2.4, 256, -1.0);
    ASSERT_NE(b, nullptr);
    for (int frame = 0; frame < 120 && b->mode == 0; ++frame) Step();
    ASSERT_EQ(b->mode, 1);
    EXPECT_EQ(b->bounces, 1) << "a homing frame already";
    EXPECT_DOUBLE_EQ(b->speed, b->workF[2]) << "one step back up from its stop";
}

TEST_F(Stage34StepsInOrderTest, SmallGunnerStartsToLeaveInTheFrameOfItsLastFireTime)
{
    UseStage(4);
    const Enemy* placed = Place(64 + 30, 0, 0.0, 0.0, 256);
    AimAt(MapToViewX(placed->mapX - 300.0), MapToViewY(placed->mapY));
    auto gunner = [] {
        for (Enemy& e : gEnemies)
            if (e.typeId == 30) return &e;
        return static_cast<Enemy*>(nullptr);
    };
    const Enemy* g = gunner();
    for (int frame = 0; frame < 600 && g && g->phase != 2; ++frame) {
        Step();
        g = gunner();   // it moves to band 4 when it stops gliding
    }
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->phase, 2);
    EXPECT_DOUBLE_EQ(g->scratch1, 32.0 - 0.05) << "its turn has begun to fade";
    EXPECT_DOUBLE_EQ(g->speed, 0.05) << "it has begun to speed up";
}

}  // namespace
