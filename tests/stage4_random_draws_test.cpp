// The order of the random draws in the stage 4 wrecks and bursts, traced through the
// dispatchers: each test reseeds the game's generator, replays the same draws on a second
// run of it, and finds the effect that the first draws placed.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t CODE_BOSS = 64 + 24, CODE_EGG = 64 + 25, CODE_MIDBOSS = 64 + 29;
constexpr uint32_t SEED = 777;

class Stage4RandomDrawsTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(4);
    }

    // The first n numbers the generator gives from SEED.
    static std::vector<int> Draws(int n)
    {
        srand_game(SEED);
        std::vector<int> d;
        for (int i = 0; i < n; ++i) d.push_back(rand_game());
        srand_game(SEED);
        return d;
    }

    static bool EffectAt(double x, double y)
    {
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE && fx.mapX == x && fx.mapY == y) return true;
        return false;
    }
};

TEST_F(Stage4RandomDrawsTest, MidBossWreckDrawsTheAngleBeforeTheDistance)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    Step();
    // Brought into the view, where its bursts are made.
    m->viewY = -100.0;
    m->mapY = ViewToMapY(m->viewY);
    for (int i : {3, 4}) DamagePart(OwnedPart(m, false, i), 100000);
    for (int i = 0; i < 40 && !(m->state == ENEMY_DESTROYED && m->age % 16 == 0); ++i) Step();
    ASSERT_EQ(m->state, ENEMY_DESTROYED);
    const double x = m->mapX, y = m->mapY;
    const std::vector<int> d = Draws(2);
    std::memset(gEffects, 0, sizeof gEffects);
    Step();
    const int a = d[0] % 1024, r = d[1] % 170;
    EXPECT_TRUE(EffectAt(RotateOffsetX(x, r, 0.0, a), RotateOffsetY(y, r, 0.0, a)))
        << "the burst at distance draw 2 along angle draw 1";
}

TEST_F(Stage4RandomDrawsTest, BossWreckDrawsTheYOffsetBeforeTheX)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 400 && b->hitPoints <= 0; ++i) Step();
    ASSERT_GT(b->hitPoints, 0);
    b->viewX = b->viewY = 0.0;
    b->mapX = ViewToMapX(0.0);
    b->mapY = ViewToMapY(0.0);
    DamageEnemy(b, b->hitPoints);
    for (int i = 0; i < 40 && !(b->state == ENEMY_DESTROYED && b->age % 4 == 2); ++i) Step();
    ASSERT_EQ(b->state, ENEMY_DESTROYED);
    const std::vector<int> d = Draws(2);
    std::memset(gEffects, 0, sizeof gEffects);
    Step();
    EXPECT_TRUE(EffectAt(b->mapX + d[1] % 121 - 60, b->mapY + d[0] % 121 - 60))
        << "the first small burst: y offset from draw 1, x offset from draw 2";
}

// A hull section bursts in three blasts along itself (cells 1 and 2: kind 1 at 10, kind 0 at
// 45, kind 1 at 80; the end sections: kind 0 at 20 and 90, kind 1 at 150), each turned by a
// draw of its own over the whole turn.
TEST_F(Stage4RandomDrawsTest, HullSectionsBurstAlongThemselvesEachBlastTurnedByItsOwnDraw)
{
    Enemy* b = Place(CODE_BOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 400 && b->hitPoints <= 0; ++i) Step();
    ASSERT_GT(b->hitPoints, 0);
    DamageEnemy(b, b->hitPoints);
    std::vector<Part*> sections;
    for (int i = 0; i <= 37; ++i) {
        Part* p = OwnedPart(b, true, i);
        if (p && p->frame >= 1) sections.push_back(p);
    }
    ASSERT_EQ(sections.size(), 14u);
    for (int i = 0; i < 5 && sections[0]->state != PART_FINISHED; ++i) Step();
    for (int i = 0; i < 80 && sections[0]->age <= 60; ++i) Step();
    ASSERT_EQ(sections[0]->state, PART_FINISHED) << "the frame before the burst";
    struct Where {
        double x, y, angle;
        int frame;
    };
    std::vector<Where> before;
    for (const Part* p : sections) before.push_back({p->mapX, p->mapY, p->drawAngle, p->frame});
    std::memset(gEffects, 0, sizeof gEffects);
    Step();
    std::set<int> angles;
    int blasts = 0;

    for (const Where& w : before) {
        if (IsOutsideView(w.x, w.y, 48.0, 48.0)) continue;
        const bool end = w.frame >= 3;
        const struct {
            int kind;
            double at;
        } expected[3] = {{end ? 0 : 1, end ? 20.0 : 10.0}, {0, end ? 90.0 : 45.0}, {1, end ? 150.0 : 80.0}};
        for (const auto& e : expected) {
            const double x = RotateOffsetX(w.x, e.at, 0.0, w.angle), y = RotateOffsetY(w.y, e.at, 0.0, w.angle);
            const Effect* found = nullptr;
            for (const Effect& fx : gEffects)
                if (fx.state != EFFECT_FREE && fx.kind == e.kind && fx.mapX == x && fx.mapY == y) found = &fx;
            ASSERT_NE(found, nullptr) << "kind " << e.kind << " at " << e.at << " of cell " << w.frame;
            EXPECT_LT(found->drawAngle, 1024);
            angles.insert(found->drawAngle);
            ++blasts;
        }
    }
    ASSERT_GE(blasts, 9) << "three sections or more burst in the view";
    EXPECT_GT(angles.size(), static_cast<size_t>(blasts / 2)) << "a turn drawn afresh for every blast";
}

TEST_F(Stage4RandomDrawsTest, EggBurstDrawsOneDrawAngleForEachFragmentInOrder)
{
    Enemy* egg = Place(CODE_EGG, 0, 0.0, 0.0, 768);
    Step();
    egg->phase = 1;   // the last frame of its wobble
    Step();
    ASSERT_EQ(egg->state, ENEMY_DYING);
    const int a = egg->angle;
    const std::vector<int> d = Draws(5);
    std::memset(gEffects, 0, sizeof gEffects);
    Step();
    // The still piece first, then the fragments at -192, -96, +96, +192.
    const int moves[5] = {0, (a - 192 + 1024) % 1024, (a - 96 + 1024) % 1024, (a + 96) % 1024, (a + 192) % 1024};
    for (int k = 0; k < 5; ++k) {
        bool found = false;
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE && fx.kind == 30 && fx.moveAngle == moves[k] && fx.drawAngle == d[k] % 1024)
                found = true;
        EXPECT_TRUE(found) << "piece " << k;
    }
}

}  // namespace
