// The stage 6 boss and the ship rescue: when the main cannon is destroyed decides whether
// the carrier takes the ship away; the blade pause by intact rail ends; the two blades
// moving as one; the fans; and the fixture stage played from its first checkpoint to the
// clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/achievements.h"
#include "core/game_random.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6_boss_layout.h"
#include "store/steam_api.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tests/store_stats.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace stage34_fixture;

class Stage6BossTest : public stage_run_fixture::StageRunTest {
protected:
    static void Shield()
    {
        gShieldGrace = 2;
        gShieldPoints = 0;
    }

    static void Step()
    {
        Shield();
        Frame();
    }

    static Enemy* Boss()
    {
        for (Enemy& e : gEnemies)
            if (e.typeId == 24 && e.frame != 4) return &e;
        return nullptr;
    }

    static Enemy* PlayUntilPhase(int16_t phase, uint16_t playMode = PLAYMODE_NORMAL, uint16_t difficulty = DIFF_NORMAL)
    {
        StartRun(6, playMode, difficulty, true);
        gLives = 99;
        for (int frame = 0; frame < 8000; ++frame) {
            Step();
            Enemy* boss = Boss();
            if (boss && boss->state == ENEMY_ACTIVE && boss->phase == phase) return boss;
        }
        return nullptr;
    }

    static bool KillCannon(Enemy* boss)
    {
        Part* cannon = PieceA(boss, S6B_CANNON);
        if (!cannon || cannon->state != PART_ACTIVE || cannon->hitPoints <= 0) return false;
        DamagePart(cannon, cannon->hitPoints);
        return true;
    }

    static int PlayUntilClear(int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            Step();
            if (gStageCleared == 1) return frame;
        }
        return limit;
    }

    struct Draw { int range, base; long value, slack; };

    // Whether, among the draws taken from this generator state on, some run in a row gives
    // each value as rand() % range + base, give or take its slack. The generator is left as
    // it was.
    static bool DrawnInARow(uint32_t seed, const std::vector<Draw>& draws)
    {
        const uint32_t now = GameRandomSeed();
        srand_game(seed);
        std::vector<int> r(6000);
        for (int& v : r) v = rand_game();
        srand_game(now);
        for (size_t k = 0; k + draws.size() <= r.size(); ++k) {
            bool all = true;
            for (size_t j = 0; j < draws.size() && all; ++j) all = std::labs(r[k + j] % draws[j].range + draws[j].base - draws[j].value) <= draws[j].slack;
            if (all) return true;
        }
        return false;
    }

    static void Settle(int frames)
    {
        for (int i = 0; i < frames; ++i) Step();
    }

};

TEST_F(Stage6BossTest, KillTimeDecidesTheCarrierAndTheRescue)
{
    // Frames after the late hover begins (-1: killed in the first hover phase; -2: never
    // killed, the time limit runs out) -> carrier released, ship saved.
    struct Case { int afterSwingStart; bool saved; };
    // The store keeps what earlier cases unlocked, so the cases run from least to most.
    const Case cases[] = {{-2, false}, {170, false}, {150, true}, {-1, true}};
    for (const Case& c : cases) {
        Enemy* boss = PlayUntilPhase(c.afterSwingStart == -1 ? 0 : 10);
        ASSERT_NE(boss, nullptr);
        if (c.afterSwingStart == -1) {
            for (int i = 0; i < 20; ++i) Step();
            ASSERT_TRUE(KillCannon(boss));
        } else if (c.afterSwingStart >= 0) {
            for (int i = 0; i < c.afterSwingStart; ++i) Step();
            ASSERT_TRUE(KillCannon(boss));
        }
        EXPECT_LT(PlayUntilClear(6000), 6000);
        bool carrierSeen = false;
        for (int i = 0; i < 200; ++i) {
            Step();
            carrierSeen = carrierSeen || FindEnemy(24, 4) != nullptr;
        }
        EXPECT_EQ(carrierSeen, c.saved) << c.afterSwingStart;
        EXPECT_EQ(gShipSaved, c.saved ? 1 : 0) << c.afterSwingStart;
        EXPECT_EQ(Unlocked(SAVESHIP), c.saved) << c.afterSwingStart;  // never in the earlier cases
        EXPECT_EQ(Unlocked(KILLBOSS_6_2), c.afterSwingStart != -2) << c.afterSwingStart;
        EXPECT_EQ(gBossInTime, c.afterSwingStart == -2 ? 0 : 3) << c.afterSwingStart;
        EXPECT_EQ(gScore, c.afterSwingStart == -2 ? 0 : 100000) << c.afterSwingStart;
    }
}

// When the late hover begins the arms swing wide for 160 frames; in the 161st their end
// segments break (cells 8 and 9) and smoke, and after their 200th frame of smoke each
// bursts and is hidden.
TEST_F(Stage6BossTest, ArmEndsBreakAfterTheWideSwingAndBurstAfterTwoHundredFramesOfSmoke)
{
    Enemy* boss = PlayUntilPhase(10);
    ASSERT_NE(boss, nullptr);
    // The late hover begins on its first frame older than 1800; its age counts on after.
    EXPECT_EQ(boss->age, 1802);
    std::vector<Part*> ends;
    for (Part& p : gParts)
        if (p.typeId == 33 && p.owner == boss && (p.frame == 6 || p.frame == 7)) ends.push_back(&p);
    ASSERT_EQ(ends.size(), 2u);
    // Each arm segment bends against what it hangs on: its draw angle less its base angle
    // and that piece's angle as it stood when the segment was updated (a piece listed after
    // it has not moved yet). Through the swing the bends go toward -92 on the left arm and
    // 92 on the right, 24 and -24 at the ends, by 3 a frame; with the ends broken, toward -80
    // and 80 by 2, the broken ends toward -16 and 16 by 3.
    std::vector<Part*> arm;
    std::vector<int> cells;
    for (Part& p : gParts)
        if (p.typeId == 33 && p.owner == boss && p.frame >= 0 && p.frame < 8) {
            arm.push_back(&p);
            cells.push_back(p.frame);
        }
    ASSERT_EQ(arm.size(), 8u);
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    std::vector<double> bend(8, 0.0), fullest(8, 0.0);
    std::vector<int> broke(2, -1), hidden(2, -1);
    int handedBack = -1;
    // Flashes of a medium explosion (kind 1 of the first set's colours, 17 of the second's)
    // made this frame on a spot (the view has scrolled on since, a pixel or so).
    std::vector<bool> had(EFFECT_POOL_SIZE);
    const auto flashesAt = [&](int kind, double x, double y) {
        int n = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            n += !had[i] && fx.state != EFFECT_FREE && fx.variant == 0 && fx.kind == kind && std::hypot(fx.mapX - x, fx.mapY - y) <= 2.0;
        }
        return n;
    };
    for (int f = 1; f <= 400; ++f) {
        std::vector<double> parentBefore(8);
        for (size_t i = 0; i < arm.size(); ++i) parentBefore[i] = arm[i]->parentPart->drawAngle;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) had[i] = gEffects[i].state != EFFECT_FREE;
        const double endAngle[2] = {ends[0]->drawAngle, ends[1]->drawAngle};
        const int16_t tilt = boss->angle;
        Step();
        // Through the late hover it makes for (0, -312) and levels its tilt by 1 every frame.
        if (boss->phase == 10) {
            EXPECT_EQ(boss->scratch5, 0.0) << "frame " << f;
            EXPECT_EQ(boss->scratch6, -312.0) << "frame " << f;
            EXPECT_EQ(boss->angle, tilt == 0 ? 0 : tilt < 512 ? tilt - 1 : (tilt + 1) % 1024) << "frame " << f;
        }
        for (int k = 0; k < 2; ++k) {
            const Part* end = ends[k];
            // Breaking, the left end bursts in the first set's colours 30 out and 15 aside
            // along the angle it had; bursting at last, each end in the second set's, on itself.
            if (f == 161 && end->frame == 8) {
                EXPECT_EQ(flashesAt(1, RotateOffsetX(end->mapX, 30.0, -15.0, endAngle[k]),
                                    RotateOffsetY(end->mapY, 30.0, -15.0, endAngle[k])), 1) << "the left end breaking";
            }
            if (f == 161 + 81 + 120) {
                EXPECT_EQ(flashesAt(17, end->mapX, end->mapY), 1) << "end " << k << " bursting";
            }
        }
        for (int k = 0; k < 2; ++k) {
            if (broke[k] < 0 && ends[k]->frame >= 8) broke[k] = f;
            if (hidden[k] < 0 && ends[k]->frame == -1) hidden[k] = f;
        }
        if (handedBack < 0 && boss->phase != 10) handedBack = f;
        for (size_t i = 0; i < arm.size(); ++i) {
            const Part* p = arm[i];
            const Part* parent = p->parentPart;
            const double parentAngle = parent->listIndex > p->listIndex ? parentBefore[i] : parent->drawAngle;
            const double now = std::remainder(p->drawAngle - p->jointAngle - parentAngle, 1024.0);
            if (f > 242) {
                // Handed back, each eases toward its wave again by at most 4.8 a frame.
                const double step = std::abs(now - bend[i]);
                EXPECT_LE(step, 4.8 + 1e-6) << "cell " << cells[i] << ", frame " << f;
                fullest[i] = std::max(fullest[i], step);
                bend[i] = now;
                continue;
            }
            const int c = cells[i];
            const bool left = c % 2 == 0;
            double goal, rate = 3.0;
            if (f <= 161) {
                goal = c < 6 ? (left ? -92.0 : 92.0) : (left ? 24.0 : -24.0);
            } else {
                goal = c < 6 ? (left ? -80.0 : 80.0) : (left ? -16.0 : 16.0);
                rate = c < 6 ? 2.0 : 3.0;
            }
            if (f > 1) {
                EXPECT_NEAR(now, toward(bend[i], rate, goal), 1e-6) << "cell " << c << ", frame " << f;
            }
            bend[i] = now;
        }
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(broke[k], 161) << "end " << k;
        EXPECT_EQ(hidden[k], 161 + 81 + 120) << "end " << k;
    }
    EXPECT_EQ(handedBack, 161 + 81) << "the arms hand the boss back its hover after their 81 frames of smoke";
    for (size_t i = 0; i < arm.size(); ++i) EXPECT_NEAR(fullest[i], 4.8, 1e-6) << "cell " << cells[i];
    EXPECT_EQ(boss->phase, 1);
}

TEST_F(Stage6BossTest, FixtureStagePlayedFromItsCheckpointPastTheWallsToTheRescue)
{
    StartRun(6, PLAYMODE_NORMAL);
    gLives = 99;
    int bricks = 0;
    Enemy* boss = nullptr;
    for (int frame = 0; frame < 12000 && !boss; ++frame) {
        Step();
        int now = 0;
        for (const Part& p : gParts) now += p.typeId == 26 ? 1 : 0;
        bricks = std::max(bricks, now);
        boss = Boss();
        if (boss && boss->phase != 0) boss = nullptr;
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(bricks, 8 + 4 + 3 + 3) << "every wall laid its bricks";
    Settle(12);
    ASSERT_TRUE(KillCannon(boss));
    EXPECT_LT(PlayUntilClear(6000), 6000);
    Settle(200);
    EXPECT_EQ(gShipSaved, 1);
    EXPECT_GE(gScore, 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_6_2));
    EXPECT_TRUE(Unlocked(SAVESHIP));
}

TEST_F(Stage6BossTest, DataSetStagePlayedFromItsFirstCheckpointClearsWithTheShipSaved)
{
    TempFolder game(true);
    ASSERT_GT(datagen::WriteMaps((game.path() / "data").string()), 0);
    StartRun(6, PLAYMODE_NORMAL, DIFF_NORMAL, false, "data/map/stage06/map_e.fmf");
    gLives = 99;
    ASSERT_EQ(gKillQuota, 1);
    int frame = 0;
    for (; frame < 40000 && gStageCleared != 1; ++frame) {
        Step();
        for (Enemy& e : gEnemies) {
            if (e.typeId == 30 && e.state == ENEMY_ACTIVE && e.hitPoints > 0) DamageEnemy(&e, e.hitPoints);
            if (e.typeId == 24 && e.frame != 4 && e.state == ENEMY_ACTIVE && e.phase == 0 && e.age > 200) KillCannon(&e);
        }
    }
    EXPECT_LT(frame, 40000) << "scroll at " << gScrollX << ", " << gScrollY;
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gBossInTime, 3);
    Settle(200);
    EXPECT_EQ(gShipSaved, 1);
    EXPECT_GE(gScore, 16600 + 50000 + 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_6_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_6_2));
    EXPECT_TRUE(Unlocked(SAVESHIP));
}

TEST_F(Stage6BossTest, TheQuotaCountsAtGlideAge65AndTheEndPaysLater)
{
    Enemy* boss = PlayUntilPhase(0);
    ASSERT_NE(boss, nullptr);
    Settle(12);
    ASSERT_TRUE(KillCannon(boss));
    int glideAgeAtClear = -1;
    for (int i = 0; i < 400 && glideAgeAtClear < 0; ++i) {
        Step();
        if (gStageCleared == 1) glideAgeAtClear = boss->age;
    }
    EXPECT_EQ(boss->state, ENEMY_DESTROYED);
    EXPECT_EQ(glideAgeAtClear, 66) << "counted in the frame its age reached 65";
    EXPECT_EQ(gScore, 0);
    Settle(200);
    EXPECT_EQ(gScore, 100000);
}

// Gliding down dead it bursts all over its hull, every other frame a puff somewhere within
// 200 px of its centre across and 110 up or down, until the last blast; the puffs go behind
// the enemy bullets.
TEST_F(Stage6BossTest, ItsDeathGlideThrowsPuffsOverTheWholeHull)
{
    Enemy* boss = PlayUntilPhase(0);
    ASSERT_NE(boss, nullptr);
    Settle(12);
    ASSERT_TRUE(KillCannon(boss));
    std::vector<bool> had(EFFECT_POOL_SIZE);
    int puffs = 0, above = 0, below = 0;
    for (int f = 0; f < 600; ++f) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) had[i] = gEffects[i].state != EFFECT_FREE && gEffects[i].kind == 16;
        const bool gliding = boss->state == ENEMY_DESTROYED;
        const uint32_t seed = GameRandomSeed();
        Step();
        if (!gliding || boss->state != ENEMY_DESTROYED) continue;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (had[i] || fx.state == EFFECT_FREE || fx.kind != 16 || fx.age > 1) continue;
            ++puffs;
            EXPECT_LT(i, EFFECT_LAYER1_FIRST) << "in the back layer, frame " << f;
            const double dx = fx.mapX - boss->mapX, dy = fx.mapY - boss->mapY;
            EXPECT_LE(std::fabs(dx), 200.0 + 2.0) << "frame " << f << ": 200 and the view's scroll since";
            EXPECT_LE(std::fabs(dy), 110.0) << "frame " << f;
            // Three draws in a row of this frame's make the puff: its y offset of 221
            // values, its x offset of 401 (the view has scrolled on since, a pixel or two),
            // its angle. A range of another width would read the same draws elsewhere.
            EXPECT_TRUE(DrawnInARow(seed, {{221, -110, std::lround(dy), 0}, {401, -200, std::lround(dx), 2}, {1024, 0, fx.drawAngle, 0}}))
                << "frame " << f << ", offset " << dx << ", " << dy;
            above += dy < -55.0;
            below += dy > 55.0;
        }
    }
    EXPECT_GE(puffs, 30);
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

// Its last blast, all in the frame it goes: one flash 80 below its centre in front of the
// enemy bullets, and eight puffs along the lower edge of its hull behind them.
TEST_F(Stage6BossTest, ItsLastBlastPutsEightPuffsBehindAndOneFlashInFront)
{
    Enemy* boss = PlayUntilPhase(0);
    ASSERT_NE(boss, nullptr);
    Settle(12);
    ASSERT_TRUE(KillCannon(boss));
    std::vector<bool> had(EFFECT_POOL_SIZE);
    for (int f = 0; f < 600 && boss->state != ENEMY_REMOVE; ++f) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) had[i] = gEffects[i].state != EFFECT_FREE;
        Step();
    }
    ASSERT_EQ(boss->state, ENEMY_REMOVE);
    const auto made = [&](int kind, double x, double y) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (!had[i] && fx.state != EFFECT_FREE && fx.kind == kind && fx.mapX == x && fx.mapY == y) return i;
        }
        return -1;
    };
    int flash = -1;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i)
        if (!had[i] && gEffects[i].state != EFFECT_FREE && gEffects[i].kind == 4) flash = i;
    ASSERT_GE(flash, 0);
    EXPECT_GE(flash, EFFECT_LAYER1_FIRST) << "the flash in the front layer";
    // Where it stood when it burst (the view has scrolled on since).
    const double x = gEffects[flash].mapX, y = gEffects[flash].mapY - 80.0;
    EXPECT_NEAR(x, boss->mapX, 2.0);
    EXPECT_NEAR(y, boss->mapY, 2.0);
    const double puffs[8][2] = {{-120, 65}, {120, 65}, {-200, 130}, {200, 130},
                                {-230, 160}, {230, 160}, {-260, 100}, {260, 100}};
    for (const auto& at : puffs) {
        SCOPED_TRACE(testing::Message() << "puff at " << at[0] << ", " << at[1]);
        const int puff = made(16, x + at[0], y + at[1]);
        ASSERT_GE(puff, 0);
        EXPECT_LT(puff, EFFECT_LAYER1_FIRST) << "in the back layer";
    }
}

TEST_F(Stage6BossTest, BladePauseShortensWithEachRailEndDestroyed)
{
    // Rail ends destroyed -> frames from the first hover frame to the first blade request.
    // The ends left standing are kept whole so that stray hits cannot change the case.
    struct Case { std::vector<int> ends; int pause; };
    const Case cases[] = {{{}, 400}, {{S6B_LEFT_RAIL_END}, 320}, {{S6B_LEFT_RAIL_END, S6B_RIGHT_RAIL_END}, 240}};
    for (const Case& c : cases) {
        StartRun(6, PLAYMODE_NORMAL, DIFF_NORMAL, true);
        gLives = 99;
        Enemy* boss = nullptr;
        int destroyed = 0;
        int frames = 0;
        for (int frame = 0; frame < 4000; ++frame) {
            Step();
            boss = boss ? boss : Boss();
            if (!boss || boss->state != ENEMY_ACTIVE) continue;
            for (int index : {S6B_LEFT_RAIL_END, S6B_RIGHT_RAIL_END}) {
                Part* end = PieceA(boss, index);
                const bool kill = std::find(c.ends.begin(), c.ends.end(), index) != c.ends.end();
                if (end->state != PART_ACTIVE || end->hitPoints < 0) continue;
                if (kill) {
                    DamagePart(end, end->hitPoints);
                    ++destroyed;
                } else {
                    end->hitPoints = end->maxHitPoints;
                }
            }
            if (boss->phase == 0 || boss->phase == 1) ++frames;
            if (boss->childrenEnded != 0) break;
        }
        EXPECT_EQ(destroyed, static_cast<int>(c.ends.size()));
        // The frame that enters the hover does not count yet.
        EXPECT_EQ(frames - 1, c.pause) << c.ends.size();
        EXPECT_EQ(boss->childCount, c.pause) << c.ends.size();
        // The sight tip of a destroyed end rests on the body, undrawn beyond its resting cell.
        for (const int index : c.ends) {
            const int tipIndex = index == S6B_LEFT_RAIL_END ? 20 : 21;
            const Part* tip = PieceA(boss, tipIndex);
            ASSERT_NE(tip, nullptr) << "A" << tipIndex;
            EXPECT_EQ(tip->state, PART_DYING) << "A" << tipIndex;
            EXPECT_EQ(tip->frame, 10) << "A" << tipIndex;
            EXPECT_EQ(tip->viewX, boss->viewX) << "A" << tipIndex;
            EXPECT_EQ(tip->viewY, boss->viewY) << "A" << tipIndex;
        }
    }
}

// Once the left blade stands straight the attack runs for 140 frames, counting the frame
// it arrived, however often the cannon's charge shots reset the attack state in between;
// then the blades swing out and the blade clock starts again.
TEST_F(Stage6BossTest, BladesHoldTheAttackFor140FramesThenSwingOut)
{
    Enemy* boss = PlayUntilPhase(0);
    ASSERT_NE(boss, nullptr);
    int running = -1, over = -1;
    for (int frame = 0; frame < 2000 && over < 0; ++frame) {
        Step();
        if (running < 0 && boss->childrenEnded == 2) running = frame;
        if (running >= 0 && boss->childCount == 0) over = frame;
    }
    ASSERT_GE(running, 0);
    ASSERT_GT(over, running);
    EXPECT_EQ(over - running + 1, 140);
    Step();
    EXPECT_EQ(boss->childrenEnded, 0u) << "the attack is over";
    EXPECT_EQ(boss->childCount, 1) << "and the blade clock runs again";
}

// The two blades move as one: through a whole attack and the swing-out after it, on every
// frame the right blade stands as the mirror of the left across the body's axis.
TEST_F(Stage6BossTest, BladesMirrorEachOtherThroughAnAttackAndItsSwingOut)
{
    Enemy* boss = PlayUntilPhase(0);
    ASSERT_NE(boss, nullptr);
    const Part* left = PieceA(boss, S6B_LEFT_BLADE);
    const Part* right = PieceA(boss, S6B_RIGHT_BLADE);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Where a blade stands in the body's own frame.
    auto local = [boss](const Part* p, bool wantX) {
        const double dx = p->viewX - boss->viewX, dy = p->viewY - boss->viewY;
        const double back = WrapAngle(-static_cast<double>(boss->angle));
        return wantX ? RotateOffsetX(0.0, dx, dy, back) : RotateOffsetY(0.0, dx, dy, back);
    };
    int requested = -1, over = -1, frame = 0;
    bool swungIn = false, swungOut = false;
    for (; frame < 2000 && (over < 0 || frame < over + 40); ++frame) {
        Step();
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        if (requested < 0 && boss->childrenEnded == 1) requested = frame;
        if (requested < 0) continue;
        if (over < 0 && boss->childrenEnded == 2) swungIn = true;
        if (over < 0 && swungIn && boss->childCount == 0) over = frame;
        const double leftTurn = WrapAngle(left->drawAngle - boss->angle);
        const double rightTurn = WrapAngle(right->drawAngle - boss->angle);
        EXPECT_EQ(WrapAngle(leftTurn + rightTurn), 0.0) << "frame " << frame - requested << " of the attack";
        EXPECT_NEAR(local(left, true), -local(right, true), 1e-6) << "frame " << frame - requested;
        EXPECT_NEAR(local(left, false), local(right, false), 1e-6) << "frame " << frame - requested;
        if (over >= 0 && leftTurn == 0.0) swungOut = true;
    }
    ASSERT_GE(requested, 0);
    EXPECT_TRUE(swungIn);
    ASSERT_GE(over, 0);
    EXPECT_TRUE(swungOut) << "the swing-out ran to its end";
}

TEST_F(Stage6BossTest, FansAlternateByDifficulty)
{
    // Difficulty -> the charge shots of the first and second fan of an attack, by their
    // angles to the cannon.
    struct Case { uint16_t difficulty; std::vector<int> first, second; };
    const Case cases[] = {
        {DIFF_EASY, {-192, -96, 0, 96, 192}, {-144, -48, 48, 144}},
        {DIFF_NORMAL, {-192, -128, -64, 0, 64, 128, 192}, {-160, -96, -32, 32, 96, 160}},
        {DIFF_ULTRA, {-192, -128, -64, 0, 64, 128, 192}, {-160, -96, -32, 32, 96, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Enemy* boss = PlayUntilPhase(0, PLAYMODE_NORMAL, c.difficulty);
        ASSERT_NE(boss, nullptr);
        std::vector<std::vector<int>> fans;
        int before = 0, opened = -1, firstFan = -1;
        for (int i = 0; i < 3000 && fans.size() < 2; ++i) {
            Step();
            if (opened < 0 && boss->childrenEnded == 2) opened = i;
            std::vector<int> fan;   // the shots in their first frame of charge
            for (const Bullet& b : gBullets) {
                if (b.typeId != 21 || b.scalePercent != 4.0) continue;
                fan.push_back(static_cast<int>(b.workF[0]));
                EXPECT_EQ(b.baseSpeed, 2.8);
                EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, 2.8));
            }
            const int now = static_cast<int>(fan.size());
            if (now > 0 && now != before) {
                std::sort(fan.begin(), fan.end());
                fans.push_back(fan);
                if (firstFan < 0) firstFan = i;
            }
            before = now;
        }
        ASSERT_EQ(fans.size(), 2u);
        // The window opens the frame after the left blade stands straight (the cannon is
        // updated before the blade); it counts toward a fan from its 12th frame.
        ASSERT_GE(opened, 0);
        EXPECT_EQ(firstFan - opened, 11 + BalancedInterval(2, 7, 0));
        for (size_t k = 0; k < 2; ++k) {
            std::vector<int> expected;
            for (int rel : k == 0 ? c.first : c.second) expected.push_back((rel + 1024) % 1024);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(fans[k], expected) << "fan " << k + 1;
        }
    }
}

TEST_F(Stage6BossTest, InDemoTheShipIsSavedButNothingIsUnlocked)
{
    Enemy* boss = PlayUntilPhase(0, PLAYMODE_DEMO);
    ASSERT_NE(boss, nullptr);
    Settle(12);
    ASSERT_TRUE(KillCannon(boss));
    EXPECT_LT(PlayUntilClear(6000), 6000);
    Settle(200);
    EXPECT_EQ(gShipSaved, 1);
    EXPECT_EQ(gScore, 100000);
    EXPECT_FALSE(Unlocked(SAVESHIP));
    EXPECT_FALSE(Unlocked(KILLBOSS_6_2));
}

}  // namespace
