// Stage 5 and 6 objects that cannot have all their pieces: the part pool is filled so that
// only a few slots are free, and each owner goes through the real update. An owner whose
// set-up makes it active before its pieces goes away in the frame a piece is refused (its
// slot freed on the next), and what its set-up writes before the refusal still stands; one
// whose set-up makes it active after its pieces stays with the pieces it got; the bosses
// wait in their first state until the whole layout fits.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/enemy_update.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5_gravity.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace full_part_pool_stages56 {

enum class Outcome { Removed, Kept, Waits };

struct Row {
    std::string name;
    int stage;
    int room;                                   // part slots left free
    std::function<void()> prepare;              // game-wide values before the spawn
    std::function<Enemy*()> spawn;
    Outcome outcome;
    int frame;                                  // the update in which it is removed or set up
    int parts;                                  // pieces it holds when kept
    int frames;                                 // updates run in all
    std::function<void(const Enemy*)> atFrame;  // the owner in the frame of `frame`
    std::function<void(Enemy*)> after;          // what the set-up wrote, or must not have
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name << ", " << row.room << " part slots free"; }

// A record of a type spawned at a view position, under the scroll the rows use.
Enemy* At(int base, int type, int subType, int angle, double viewX, double viewY)
{
    return SpawnEnemyOfType(base, type, static_cast<int16_t>(subType), nullptr, angle, 0, 0, 0, ViewToMapX(viewX),
                            ViewToMapY(viewY));
}

int OwnedParts(const Enemy* e)
{
    int n = 0;
    for (const Part& p : gParts) n += p.typeId >= 0 && p.owner == e;
    return n;
}

int Records(int type, int subType)
{
    int n = 0;
    for (const Enemy& e : gEnemies) n += e.typeId == type && e.frame == subType;
    return n;
}

class FullPartPoolStages56Test : public ObjectsTest, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = static_cast<uint16_t>(GetParam().stage);
        gStandardSet = STDSET_2;
        gScrollX = gScrollY = -1000.0;
        gScrollSpeed = 0.0;
        gWaterLevel = -224.0;
        gWaterSide = 0;
        gPlayerPushY = 0.0;
        UseCollisionGrid(std::vector<std::vector<int>>(60, std::vector<int>(80, 0)));
    }

    void TearDown() override
    {
        InitAllParts();
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }
};

TEST_P(FullPartPoolStages56Test, OwnerEndsAsItsSetUpOrdersIt)
{
    const Row& row = GetParam();
    SoundRequests sounds;
    if (row.prepare) row.prepare();
    for (int i = row.room; i < PART_POOL_SIZE; ++i) gParts[i].typeId = QUIET_PART_TYPE;
    Enemy* e = row.spawn();
    ASSERT_NE(e, nullptr);
    const uint16_t slot = e->slotIndex;

    int removedIn = 0;
    for (int f = 1; f <= row.frames && e->typeId >= 0; ++f) {
        UpdateEnemy(e, slot);
        if (f == row.frame && row.atFrame) row.atFrame(e);
        if (removedIn == 0 && e->state == ENEMY_REMOVE) removedIn = f;
        switch (row.outcome) {
        case Outcome::Removed:
            if (removedIn == 0) continue;
            if (f == removedIn) {
                EXPECT_GE(e->typeId, 0) << "still in its slot in the frame of its removal";
            } else {
                EXPECT_LT(e->typeId, 0) << "frame " << f << ": freed the update after its removal";
            }
            break;
        case Outcome::Kept:
            if (f < row.frame) continue;
            ASSERT_EQ(e->state, ENEMY_ACTIVE) << "frame " << f;
            if (f == row.frame) {
                EXPECT_EQ(OwnedParts(e), row.parts);
            }
            break;
        case Outcome::Waits:
            EXPECT_EQ(e->state, ENEMY_NEW) << "frame " << f;
            EXPECT_EQ(OwnedParts(e), 0) << "frame " << f;
            break;
        }
    }
    if (row.outcome == Outcome::Removed) {
        EXPECT_EQ(removedIn, row.frame);
        EXPECT_LT(e->typeId, 0) << "never freed";
        EXPECT_EQ(OwnedParts(e), 0) << "its pieces go with it";
    }
    if (row.after) row.after(e);
}

const Row ROWS[] = {
    // Stage 5. The switch is refused its fourth chevron: gravity is never turned, though
    // the switch's sound is still asked for in its set-up.
    {"GravitySwitchLeavesGravity", 5, 3, [] { gGravity = -S5_GRAVITY; },
     [] { return At(64, 26, 0, 0, 0.0, 100.0); }, Outcome::Removed, 1, 0, 80, nullptr,
     [](Enemy*) {
         EXPECT_EQ(gGravity, -S5_GRAVITY);
         EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{49});
     }},
    // A waterfall without its foot neither pushes the ship nor releases anything more, but
    // the eight pieces of its set-up fall.
    {"WaterfallWithoutItsFoot", 5, 0,
     [] {
         gWaterLevel = 0.0;
         gPlayerX = -36.0;   // in its push area
         gPlayerY = -100.0;
     },
     [] { return At(64, 27, 1, 0, -100.0, 40.0); }, Outcome::Removed, 1, 0, 60, nullptr,
     [](Enemy*) {
         EXPECT_EQ(Records(27, 2), 8);
         EXPECT_EQ(Records(30, 0), 0) << "no swimmer";
         EXPECT_EQ(gPlayerPushY, 0.0);
     }},
    // The water body's set-up stops at the strip it is refused: the line it set first
    // stays, the water side it would set after is not written.
    {"WaterBodyStopsAtItsStrips", 5, 0, nullptr, [] { return At(64, 27, 4, 0, 0.0, 0.0); }, Outcome::Removed, 1, 0,
     10, nullptr,
     [](Enemy*) {
         EXPECT_EQ(gWaterLevel, -16.0);
         EXPECT_EQ(gWaterSide, 0);
     }},
    // A pod thrown down lands on the floor in its second frame and goes there, gunless.
    {"TurretPodLandingWithoutItsGun", 5, 0, [] { gGravity = S5_GRAVITY; },
     [] { return At(64, 29, 0, 256, 0.0, 150.0); }, Outcome::Removed, 2, 0, 40,
     [](const Enemy* pod) {
         EXPECT_EQ(pod->phase, 1);
         EXPECT_EQ(pod->viewY, 155.0);
     },
     nullptr},

    // Stage 6. The ship carrier has set the ship saved before it is refused the ship.
    {"ShipCarrierWithoutTheShip", 6, 0, [] { gShipSaved = 0; }, [] { return At(64, 24, 4, 0, 0.0, 0.0); },
     Outcome::Removed, 1, 0, 10, nullptr, [](Enemy*) { EXPECT_EQ(gShipSaved, 1); }},
    // With the ship on board but no room for its jet flame it goes as it turns to leave,
    // once stopped and past its 96th frame.
    {"ShipCarrierWithoutItsJet", 6, 1, [] { gShipSaved = 0; }, [] { return At(64, 24, 4, 0, 0.0, 0.0); },
     Outcome::Removed, 98, 0, 120, [](const Enemy* c) { EXPECT_EQ(c->phase, 1); },
     [](Enemy*) { EXPECT_EQ(gShipSaved, 1); }},
    // The crawler is made active after its segments: with room for five it crawls with
    // five, and at the end of its route it waits for the last of them to gather on it.
    {"CorridorCrawlerKeepsTheSegmentsItGot", 6, 5, nullptr, [] { return At(64, 28, 0, 0, 0.0, 0.0); },
     Outcome::Kept, 1, 5, 40, nullptr,
     [](Enemy* head) {
         EXPECT_GT(head->mapX, ViewToMapX(0.0));
         const Part* last = PieceA(head, 4);
         ASSERT_NE(last, nullptr);
         for (int f = 0; f < 1000 && head->state != ENEMY_REMOVE; ++f) {
             const int32_t lastX = last->auxA[4], lastY = last->auxB[4];
             UpdateEnemy(head, head->slotIndex);
             if (head->state == ENEMY_REMOVE) {
                 EXPECT_EQ(lastX, head->auxA[0]);
                 EXPECT_EQ(lastY, head->auxB[0]);
             }
         }
         EXPECT_EQ(head->state, ENEMY_REMOVE);
     }},
    // The crusher too is made active after its pieces: the small form with room for its
    // centre and two guns drives on with them.
    {"WallCrusherKeepsThePiecesItGot", 6, 3,
     [] {
         gScrollSpeed = 1.0;   // the view moves toward +x: a crusher in view has entered
         gScrollDir = 0;
     },
     [] { return At(64, 27, 0, 0, 0.0, 0.0); }, Outcome::Kept, 1, 3, 40, nullptr,
     [](Enemy* c) { EXPECT_GT(c->viewX, 40.0) << "it drives"; }},
    // The quota boss waits for room for all 23 pieces, writing nothing meanwhile.
    {"BossWaitsForItsWholeLayout", 6, 22, [] { gShipSaved = 1; }, [] { return At(64, 24, 0, 0, 0.0, 0.0); },
     Outcome::Waits, 0, 0, 10, nullptr,
     [](Enemy*) {
         EXPECT_EQ(gShipSaved, 1);
         EXPECT_EQ(gBossPresent, 0);
     }},
    // So does the mid-boss, which the stopped scroll waits for; with exactly 23 free it is
    // built and claims the boss slot.
    {"MidBossWaitsForItsWholeBody", 6, 22, nullptr, [] { return At(112, 30, 0, 0, 0.0, 0.0); }, Outcome::Waits, 0, 0,
     10, nullptr, [](Enemy*) { EXPECT_EQ(gBossSlot, -1); }},
    {"MidBossBuiltWithRoomForItsWholeBody", 6, 23, nullptr, [] { return At(112, 30, 0, 0, 0.0, 0.0); },
     Outcome::Kept, 1, 23, 10, nullptr, [](Enemy* e) { EXPECT_EQ(gBossSlot, static_cast<int16_t>(e->slotIndex)); }},
};

INSTANTIATE_TEST_SUITE_P(Owners, FullPartPoolStages56Test, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace full_part_pool_stages56
