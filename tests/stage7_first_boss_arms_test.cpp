// The stage 7 first boss on a quiet field, its own timeline left to run: the drill car it
// calls in breaks the armour plate and nothing else; the arms unfold step by step to the
// angles of their table, each segment at its own, swing by their steps, and only once the
// main phase has begun do their gun ends fire big shots; killed, the boss comes apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/allocated_enemy.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_first_boss.h"
#include "tests/explosion_shape.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t FIRST_BOSS_CODE = 112 + 24;
constexpr int32_t CALLED_DRILL_CAR = 35;
constexpr int32_t BIG_SHOT_TYPE = 24;

class Stage7FirstBossArmsTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
        gCeaseFire = 0;
    }

    // The boss standing at view (300, 0) once it has moved itself on its first frame.
    static Enemy* Boss()
    {
        Enemy* boss = SpawnEnemy(FIRST_BOSS_CODE, 0, 0, nullptr, 0, 0, 0, ViewToMapX(-52.0), ViewToMapY(-16.0));
        EXPECT_NE(boss, nullptr);
        return boss;
    }

    // The signed way from a to b, -512..512.
    static double Toward(double a, double b) { return std::remainder(b - a, 1024.0); }
};

// The car drills for 128 frames, then the plate alone breaks: the boss's phase 1, and three
// frames later the plate is hidden and its two big circles are gone, the small one left,
// and it stops the ship's shots no more. The core and the wing halves stay as they were.
TEST_F(Stage7FirstBossArmsTest, TheDrillCarBreaksTheArmourPlateAndNothingElse)
{
    Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Step();
    const Enemy* car = AllocateEnemyAt(CALLED_DRILL_CAR, 0, ViewToMapX(0.0), ViewToMapY(0.0));
    ASSERT_NE(car, nullptr);
    int broke = -1, drilledBefore = -1;
    for (int f = 0; f < 600 && broke < 0; ++f) {
        drilledBefore = car->childCount;
        Step();
        if (boss->phase == S7B1_PLATE_BROKEN) broke = f;
    }
    ASSERT_GE(broke, 0) << "the car broke the plate";
    // It gives way in the frame the car's count of drilling frames reaches 128.
    EXPECT_EQ(drilledBefore, 127);
    EXPECT_EQ(car->childCount, 128);
    const Part* plate = PieceB(boss, S7B1_PLATE);
    ASSERT_NE(plate, nullptr);
    Step();
    Step();
    EXPECT_EQ(plate->frame, 3) << "still shown two frames after the break";
    Step();
    EXPECT_EQ(plate->frame, -1) << "hidden in the third";
    EXPECT_EQ(plate->collisionMode, 0);
    EXPECT_EQ(plate->hitRadius[0], 0);
    EXPECT_EQ(plate->hitRadius[1], 0);
    EXPECT_EQ(plate->hitRadius[2], 78);

    struct Whole { int index, cell; uint16_t firstCircle; uint8_t collisionMode; };
    for (const Whole& w : {Whole{S7B1_CORE, 0, 80, 0}, Whole{S7B1_UPPER_WING, 1, 145, 2}, Whole{S7B1_LOWER_WING, 2, 145, 2}}) {
        SCOPED_TRACE(w.index);
        const Part* piece = PieceB(boss, w.index);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->frame, w.cell);
        EXPECT_EQ(piece->hitRadius[0], w.firstCircle);
        EXPECT_EQ(piece->collisionMode, w.collisionMode);
    }
}

// Its force field stands only while the plate lies broken: through the opening it stays
// out; from the frame after the car breaks the plate it fades up by 8 a frame to full,
// stopping shots and hurting the ship once more than half visible; with the main phase it
// fades out again the same way.
TEST_F(Stage7FirstBossArmsTest, ItsForceFieldStandsOnlyWhileThePlateLiesBroken)
{
    Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Step();
    const Part* field = PieceB(boss, S7B1_SHIELD);
    ASSERT_NE(field, nullptr);
    int alpha = field->alpha;
    EXPECT_EQ(alpha, 0);
    int upFrames = 0, fullFrames = 0, mainFrames = 0;
    for (int f = 0; f < 3600 && boss->state == ENEMY_ACTIVE && mainFrames < 40; ++f) {
        gShieldGrace = 2;
        // The boss orders the field as its frame begins, by its phase then.
        const bool raised = boss->phase == S7B1_PLATE_BROKEN;
        Step();
        SCOPED_TRACE(testing::Message() << "frame " << f << ", phase " << boss->phase);
        alpha = raised ? std::min(255, alpha + 8) : std::max(0, alpha - 8);
        ASSERT_EQ(field->alpha, alpha);
        EXPECT_EQ(field->collisionMode, alpha > 128 ? 2 : 0);
        upFrames += raised;
        fullFrames += alpha == 255;
        mainFrames += boss->phase == S7B1_MAIN;
    }
    EXPECT_GT(upFrames, 32) << "the plate lay broken while the arms unfolded";
    EXPECT_GT(fullFrames, 0);
    EXPECT_EQ(mainFrames, 40);
    EXPECT_EQ(alpha, 0) << "gone in the main phase";
}

// Each arm's segments (position p 0-4 along it) turn to the angles of their step; at the
// end of every step the whole arm stands at them, and the arm's first segment moves there
// by its step's turn a frame until it is within one turn of it, then holds for the step's
// frames before it moves on. The upper arm's fourth step lasts 141 frames and then starts
// the main phase.
TEST_F(Stage7FirstBossArmsTest, TheArmsUnfoldAndSwingToTheirStepsAngles)
{
    struct Swing { int16_t step; double root, turn; int hold, base, scale, sign; };   // others: (base + sign p) x scale
    const std::map<int16_t, Swing> upper = {
        {2, {2, 544, 4, 32, 17, 32, 1}},   {3, {3, 448, -16, 64, 7, 64, -1}}, {4, {4, 544, 4, 0, 17, 32, 1}},
        {10, {10, 448, -5, 96, 7, 64, -1}}, {11, {11, 544, 5, 96, 17, 32, 1}},
    };
    const std::map<int16_t, Swing> lower = {
        {2, {2, 480, 4, 32, 15, 32, -1}},  {3, {3, 576, 16, 64, 9, 64, 1}},  {4, {4, 480, -4, 0, 15, 32, -1}},
        {10, {10, 576, 5, 96, 9, 64, 1}},  {11, {11, 480, -5, 96, 15, 32, -1}},
    };
    Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Step();
    struct Arm { const char* name; int first; const std::map<int16_t, Swing>* swings; };
    const Arm arms[] = {{"upper", S7B1_UPPER_ARM, &upper}, {"lower", S7B1_LOWER_ARM, &lower}};
    std::map<int, std::vector<int16_t>> ended;   // by arm: the steps whose end pose was seen
    int arrived[2] = {-1, -1};                   // the frame the first segment reached its step's angle
    int upperFourthStarted = -1, mainStarted = -1;
    int slideFrames[2] = {0, 0};                 // frames the first segment spent sliding out
    double clawOpen[2][2] = {};                  // by arm and claw half: its angle off the gun end
    int clawFrames[2][2] = {};
    for (int f = 0; f < 3600 && boss->state == ENEMY_ACTIVE; ++f) {
        gShieldGrace = 2;
        double before[2][5];
        int16_t stepBefore[2];
        double slidBefore[2];
        for (int a = 0; a < 2; ++a) {
            for (int p = 0; p < 5; ++p) {
                const Part* segment = PieceA(boss, arms[a].first + p);
                ASSERT_NE(segment, nullptr);
                before[a][p] = segment->drawAngle;
            }
            stepBefore[a] = PieceA(boss, arms[a].first)->workPhase;
            slidBefore[a] = PieceA(boss, arms[a].first)->offsetX;
        }
        Step();
        if (mainStarted < 0 && boss->phase == S7B1_MAIN) mainStarted = f;
        for (int a = 0; a < 2; ++a) {
            SCOPED_TRACE(testing::Message() << arms[a].name << " arm, frame " << f);
            const Part* root = PieceA(boss, arms[a].first);
            const int16_t after = root->workPhase;
            // Sliding out, the root runs along the boss by 8 a frame and stops dead at -272.
            // (The boss puts the root into step 1 before the root's own update of that frame.)
            if (root->offsetX != slidBefore[a]) {
                ++slideFrames[a];
                EXPECT_EQ(root->offsetX, std::max(slidBefore[a] - 8.0, -272.0)) << "sliding out";
                EXPECT_EQ(after, root->offsetX == -272.0 ? 2 : 1) << "the step ends as the slide does";
            }
            if (arms[a].swings->count(after) && root->drawAngle == arms[a].swings->at(after).root && arrived[a] < 0)
                arrived[a] = f;
            // The step ends when the first segment moves on: the arm stood at the step's angles.
            if (after != stepBefore[a] && arms[a].swings->count(stepBefore[a])) {
                const Swing& s = arms[a].swings->at(stepBefore[a]);
                SCOPED_TRACE(testing::Message() << "end of step " << s.step);
                EXPECT_EQ(before[a][0], s.root);
                for (int p = 1; p < 5; ++p)
                    EXPECT_EQ(before[a][p], WrapAngle((s.base + s.sign * p) * s.scale)) << "segment " << p;
                if (s.hold > 0) {
                    EXPECT_EQ(f - arrived[a], s.hold) << "frames held at the angle";
                }
                ended[a].push_back(s.step);
            }
            if (after != stepBefore[a]) {
                arrived[a] = -1;
                if (a == 0 && after == 4) upperFourthStarted = f;
            }
            // The main phase puts the arm into step 10 as the frame begins; any other change
            // of step comes after the first segment's turn.
            const int16_t turning = after == 10 && stepBefore[a] < 10 ? after : stepBefore[a];
            if (!arms[a].swings->count(turning)) continue;
            const Swing& s = arms[a].swings->at(turning);
            const double left = Toward(before[a][0], s.root);
            double expected = before[a][0];
            if (left != 0.0) {
                const double turn = turning == 2 ? std::copysign(s.turn, left) : s.turn;
                expected = std::fabs(left) <= std::fabs(turn) ? s.root : WrapAngle(before[a][0] + turn);
            }
            EXPECT_EQ(root->drawAngle, expected) << "the first segment's turn in step " << turning;
        }
        // The claw halves open from the swinging on, by 4 a frame to an eighth of a turn.
        for (int a = 0; a < 2; ++a) {
            const Part* gun = PieceA(boss, arms[a].first + 5);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(testing::Message() << arms[a].name << " arm, claw cell " << 2 + k << ", frame " << f);
                const Part* claw = PieceA(boss, arms[a].first + 6 + k);
                ASSERT_NE(claw, nullptr);
                const double now = Toward(gun->drawAngle, claw->drawAngle);
                if (now != clawOpen[a][k]) {
                    EXPECT_EQ(now, clawOpen[a][k] + (k == 0 ? -4.0 : 4.0));
                    EXPECT_EQ(boss->phase, S7B1_MAIN) << "only in the main phase";
                    ++clawFrames[a][k];
                }
                clawOpen[a][k] = now;
            }
        }
        if (ended[0].size() >= 7 && ended[1].size() >= 7) break;
    }
    for (int a = 0; a < 2; ++a) EXPECT_EQ(slideFrames[a], 40) << arms[a].name << ": 320 px at 8 a frame";
    for (int a = 0; a < 2; ++a) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(clawOpen[a][k], k == 0 ? -128.0 : 128.0) << arms[a].name << ", claw " << k;
            EXPECT_EQ(clawFrames[a][k], 32) << arms[a].name << ", claw " << k;
        }
    }
    ASSERT_GE(upperFourthStarted, 0);
    EXPECT_EQ(mainStarted - upperFourthStarted, 141);
    const std::vector<int16_t> order = {2, 3, 4, 10, 11, 10, 11};
    for (int a = 0; a < 2; ++a) {
        SCOPED_TRACE(arms[a].name);
        ASSERT_GE(ended[a].size(), order.size());
        EXPECT_EQ(std::vector<int16_t>(ended[a].begin(), ended[a].begin() + 7), order);
    }
}

// The gun ends hold their fire while the arms unfold; from the main phase on each fires big
// shots along its segment's angle from 34 px ahead at 2.4, the first once its clock, which
// starts with the main phase, has passed 32. Then, the core destroyed, the boss bursts, its
// arm pieces burst where they hang and its wing halves fly off.
TEST_F(Stage7FirstBossArmsTest, TheGunEndsFireBigShotsOnlyFromTheMainPhaseUntilTheBossIsKilled)
{
    Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Step();
    int mainFrame = -1;
    std::map<int, std::vector<int>> shots;   // by the gun end's list index: the frames it fired in
    int early = 0;
    for (int f = 0; f < 3400 && boss->state == ENEMY_ACTIVE; ++f) {
        gShieldGrace = 2;
        const std::vector<Bullet> made = StepMaking();
        if (mainFrame < 0 && boss->phase == S7B1_MAIN) mainFrame = f;
        for (const Bullet& b : made) {
            if (b.typeId != BIG_SHOT_TYPE) continue;
            if (mainFrame < 0) {
                ++early;
                continue;
            }
            bool matched = false;
            for (const int index : {S7B1_UPPER_ARM + 5, S7B1_LOWER_ARM + 5}) {
                const Part* gun = PieceA(boss, index);
                const Part* segment = PieceA(boss, index - 1);
                ASSERT_NE(gun, nullptr);
                ASSERT_NE(segment, nullptr);
                const double a = segment->drawAngle;
                if (std::abs(b.mapX - RotateOffsetX(gun->mapX, 34, 0, a)) > 1e-6 ||
                    std::abs(b.mapY - RotateOffsetY(gun->mapY, 34, 0, a)) > 1e-6)
                    continue;
                matched = true;
                SCOPED_TRACE(testing::Message() << "gun end A" << index << ", frame " << f);
                EXPECT_EQ(b.angle, TruncToInt32(a));
                EXPECT_EQ(b.baseSpeed, 2.4);
                EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, 2.4));
                shots[index].push_back(f);
            }
            EXPECT_TRUE(matched) << "frame " << f << ": a big shot from no gun end";
        }
    }
    EXPECT_EQ(early, 0) << "big shots before the main phase";
    ASSERT_GE(mainFrame, 0);
    for (const int index : {S7B1_UPPER_ARM + 5, S7B1_LOWER_ARM + 5}) {
        SCOPED_TRACE(testing::Message() << "gun end A" << index);
        ASSERT_GE(shots[index].size(), 3u);
        EXPECT_GT(shots[index][0] - mainFrame, 32);
        EXPECT_LE(shots[index][0] - mainFrame, 32 + BalancedInterval(2, 5, 0));
        // Then one shot every balanced 5 frames while the muzzle is in the view.
        bool atThePeriod = false;
        for (size_t k = 1; k < shots[index].size(); ++k) {
            const int gap = shots[index][k] - shots[index][k - 1];
            EXPECT_EQ(gap % BalancedInterval(2, 5, 0), 0) << "shot " << k;
            atThePeriod = atThePeriod || gap == BalancedInterval(2, 5, 0);
        }
        EXPECT_TRUE(atThePeriod);
    }

    // Killed then, each arm piece bursts small of the second selector where it hangs: one
    // flash on it (the gun end and its claw halves share a place, and three flashes) and no
    // shower of wreckage around it.
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    Part* core = PieceB(boss, S7B1_CORE);
    ASSERT_NE(core, nullptr);
    DamagePart(core, core->hitPoints);
    const int16_t flashKind = gStandardSet == STDSET_1 ? 27 : 2;
    std::map<int, int> flashes, showers, burst, sharing;
    int bossFlashes = 0, bossShower = 0;
    for (int f = 0; f < 6; ++f) {
        std::map<int, std::pair<double, double>> dying;   // by list index: where it stood
        for (int index = 0; index < 16; ++index)
            if (const Part* p = PieceA(boss, index); p != nullptr && p->state == PART_DYING) dying[index] = {p->mapX, p->mapY};
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        const double bossX = boss->mapX, bossY = boss->mapY;
        Step();
        // The boss itself bursts huge of the first selector where it stands, with its shower.
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
            if (fx.variant == 0 && fx.kind == (gStandardSet == STDSET_2 ? 16 : 0) && fx.mapX == bossX && fx.mapY == bossY) ++bossFlashes;
            if (IsShowerPiece(fx) && std::fabs(fx.mapX - bossX) <= 60 && std::fabs(fx.mapY - bossY) <= 20)
                ++bossShower;
        }
        for (const auto& [index, at] : dying) {
            ++burst[index];
            for (const auto& [other, there] : dying) sharing[index] += there == at ? 1 : 0;
            for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
                const Effect& fx = gEffects[i];
                if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
                if (fx.variant == 0 && fx.kind == flashKind && fx.mapX == at.first && fx.mapY == at.second) ++flashes[index];
                // A shower piece lands within 21 across and 20 up or down of its burst; the
                // boss's own huge burst throws its shower up to 60 across.
                const bool nearPiece = std::fabs(fx.mapX - at.first) <= 21 && std::fabs(fx.mapY - at.second) <= 20;
                const bool nearBoss = std::fabs(fx.mapX - bossX) <= 61 && std::fabs(fx.mapY - bossY) <= 21;
                if (fx.variant == 1 && fx.kind < 16 && fx.kind % 8 >= 6 && nearPiece && !nearBoss) ++showers[index];
            }
        }
    }
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(testing::Message() << "arm piece A" << index);
        EXPECT_EQ(burst[index], 1) << "dying for one frame";
        EXPECT_EQ(flashes[index], sharing[index]);
        EXPECT_EQ(sharing[index], index % 8 >= 5 ? 3 : 1);
        EXPECT_EQ(showers[index], 0);
    }

    EXPECT_EQ(bossFlashes, 1);
    EXPECT_EQ(bossShower, 10);

    // Then each wing half flies off, the upper up and the lower down at 3.2 a frame, its view x
    // kept, and goes once 272 from the centre line, telling the boss it has.
    struct Wing { Part* p; double way; bool gone; int moves; };
    Wing wings[] = {{PieceB(boss, S7B1_UPPER_WING), -3.2, false, 0}, {PieceB(boss, S7B1_LOWER_WING), 3.2, false, 0}};
    for (int f = 0; f < 120; ++f) {
        double x[2], y[2];
        int32_t state[2];
        for (int w = 0; w < 2; ++w) {
            ASSERT_NE(wings[w].p, nullptr);
            x[w] = wings[w].p->viewX;
            y[w] = wings[w].p->viewY;
            state[w] = wings[w].p->state;
        }
        Step();
        for (int w = 0; w < 2; ++w) {
            Wing& wing = wings[w];
            if (wing.gone || state[w] != PART_DESTROYED) continue;
            SCOPED_TRACE(testing::Message() << "wing " << w << ", frame " << f);
            EXPECT_EQ(wing.p->radius, 80.0);
            if (std::fabs(y[w] + wing.way) >= 272.0) {
                EXPECT_EQ(wing.p->state, PART_REMOVE);
                EXPECT_EQ(boss->childCount, 1000);
                wing.gone = true;
                continue;
            }
            EXPECT_EQ(wing.p->state, PART_DESTROYED);
            EXPECT_NEAR(wing.p->viewY, y[w] + wing.way, 1e-9);
            EXPECT_EQ(wing.p->viewX, x[w]);
            ++wing.moves;
        }
    }
    for (const Wing& wing : wings) {
        EXPECT_TRUE(wing.gone);
        EXPECT_GT(wing.moves, 40);
    }
}

}  // namespace
