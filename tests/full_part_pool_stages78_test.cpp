// Stage 7 and 8 owners whose pieces the Part pool cannot (all) give. Most set-ups write the
// owner's state after its pieces: that write holds, and the owner goes on with whatever
// pieces it got, still writing what it writes for the rest of the game (the boss slot, the
// scroll, the gauge, the quota flag, the boss position the rescue shots read); the drill car
// too. A ring drone opening its ring and gun mid-fight is removed in the frame it misses a
// piece, its pieces with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/map_scroll.h"
#include "playfield/screen_shake.h"
#include "stages/stage5-8/stage7.h"
#include "tests/sound_requests.h"
#include "tests/stage34_objects_fixture.h"

namespace full_part_pool_stages78 {

constexpr int KEPT = 0;      // the owner is never removed
constexpr int REMOVED = 1;   // removed; the row's own check tells in which frame
constexpr int BAND4_FIRST_SLOT = 369;
constexpr int16_t DRONE_FIRING = 1;
constexpr int16_t SE_DRILL_GO = 49, SE_DEATH = 20;

// What the run saw of the owner: the frame (1-based) after which no record of its type was
// left but removed ones, a copy of the removed record as it was then, and a copy of the
// last record before that frame.
struct Seen {
    int removedAfter = KEPT;
    Enemy removed{};
    Enemy before{};
    const Enemy* owner = nullptr;   // the live record at the end (kept owners)
    int fatalShots = 0;             // Bullets of the ending's fatal shot made meanwhile
};

struct Row {
    std::string name;
    int stage;
    uint16_t difficulty;
    int32_t code;
    double viewX, viewY;
    int32_t angle;         // the spawn angle argument
    int freeParts;         // Part slots left free
    int frames;
    int removedAfter;      // KEPT or REMOVED
    int piecesKept;        // list entries a kept owner holds
    std::function<void()> before;
    std::function<void(const Seen&)> check;
};

class FullPartPoolStages78Test : public Stage34ObjectsTest {
protected:
    void TearDown() override
    {
        gBossScrollDir = -1;
        gBossSlot = -1;
        gStage7BossPhase = 0;
        gShipSaved = 0;
        gBgMode = 0;
        gSavedScrollSpeed = 0.0;
        gShakeOn = gShakeFrame = gShakeDuration = 0;
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllEffects();
        Stage34ObjectsTest::TearDown();
    }

    static int FreeParts()
    {
        int n = 0;
        for (const Part& p : gParts) n += p.typeId < 0 ? 1 : 0;
        return n;
    }

    static int Pieces(const Enemy* e)
    {
        int n = 0;
        for (int i = 0; i < e->partCountA; ++i) n += e->partsA[i] != NO_SLOT && gParts[e->partsA[i]].typeId >= 0;
        for (int i = 0; i < e->partCountB; ++i) n += e->partsB[i] != NO_SLOT && gParts[e->partsB[i]].typeId >= 0;
        return n;
    }

    static const Enemy* Live(int32_t type)
    {
        for (const Enemy& e : gEnemies)
            if (e.typeId == type && e.state != ENEMY_REMOVE) return &e;
        return nullptr;
    }

    static const Enemy* Removed(int32_t type)
    {
        const Enemy* last = nullptr;
        for (const Enemy& e : gEnemies)
            if (e.typeId == type && e.state == ENEMY_REMOVE) last = &e;
        return last;
    }

    static int CountOfType(int32_t type)
    {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == type ? 1 : 0;
        return n;
    }
};

TEST_F(FullPartPoolStages78Test, AnOwnerIsRemovedOrKeptAsItsSetUpWritesItsState)
{
    SoundRequests sounds;
    const std::vector<Row> rows = {
        {"drill car, refused at its third piece", 7, DIFF_NORMAL, 35, 0.0, 0.0, 0, 2, 2, KEPT, 2,
         [] {
             gBossSlot = -1;
             gScrollSpeed = 1.5;
             gBossScrollDir = 0;   // a boss to drive at, or the car drifts off at once
         },
         [](const Seen& s) {
             EXPECT_EQ(s.owner->partCountA, 2) << "the head and the rear jet, nothing hung on a missing piece";
             EXPECT_EQ(gBossSlot, s.owner->slotIndex) << "the plate watches it";
             EXPECT_EQ(gScrollSpeed, 0.0) << "it stops the scroll";
             EXPECT_EQ(gSeRequest[SE_DRILL_GO], 1) << "and sets off";
         }},
        {"ring drone, ring made, gun refused", 7, DIFF_NORMAL, 95, 200.0, 0.0, 2, 1, 120, REMOVED, 0, [] {},
         [](const Seen& s) {
             EXPECT_EQ(s.before.phase, 0) << "it was coasting the frame before";
             EXPECT_GT(s.before.speed, 0.0);
             EXPECT_EQ(s.removed.phase, DRONE_FIRING) << "it stopped and opened up in that frame";
             EXPECT_GE(s.removed.slotIndex, BAND4_FIRST_SLOT) << "after its move into band 4";
             EXPECT_EQ(gScore, 0) << "gone, not shot down";
             EXPECT_EQ(gSeRequest[SE_DEATH], 0) << "no death sound";
         }},
        {"first boss, no piece at all", 7, DIFF_NORMAL, 112 + 24, 0.0, 0.0, 0, 0, 3, KEPT, 0,
         [] {
             gStage7BossPhase = 0;
             gBossScrollDir = -1;
         },
         [](const Seen& s) {
             EXPECT_EQ(gBossScrollDir, s.owner->slotIndex) << "the drill car can still find it";
             EXPECT_EQ(s.owner->timeLimit, 3600);
         }},
        {"second boss NORMAL, no piece at all", 7, DIFF_NORMAL, 140, 300.0, 0.0, 0, 0, 70, KEPT, 0, [] {},
         [](const Seen& s) {
             EXPECT_GE(s.owner->phase, 0) << "no pillar to wait for: it fights";
             EXPECT_LE(s.owner->phase, 3);
             EXPECT_EQ(gBossGaugeVisible, 1);
             EXPECT_EQ(gBossGauge, 150) << "its full gauge";
         }},
        {"second boss HARD, refused at its second satellite's second spoke", 7, DIFF_HARD, 141, 300.0, 0.0, 0, 7,
         70, KEPT, 7, [] {},
         [](const Seen& s) {
             EXPECT_GE(s.owner->phase, 0) << "no pillar to wait for: it fights";
             EXPECT_EQ(s.owner->partCountA, 7);
             EXPECT_EQ(s.owner->partCountB, 0);
         }},
        {"second boss ULTRA, refused at its upper shoulder's second gun", 7, DIFF_ULTRA, 142, 192.0, 0.0, 0, 14,
         150, KEPT, 14, [] {},
         [](const Seen& s) {
             EXPECT_GE(s.owner->phase, 0) << "its upper pillar docked and it fights";
             EXPECT_LE(s.owner->phase, 3);
             EXPECT_NE(s.owner->partsB[18], NO_SLOT) << "the upper shoulder";
             EXPECT_NE(s.owner->partsB[12], NO_SLOT) << "and its first gun";
             EXPECT_EQ(s.owner->partsB[13], NO_SLOT);
         }},
        {"third boss, no piece at all", 7, DIFF_NORMAL, 138, 300.0, 0.0, 0, 0, 80, KEPT, 0,
         [] { gScrollSpeed = 0.0; },
         [](const Seen& s) {
             EXPECT_GE(s.owner->phase, 0) << "arrived without its picture and field";
             EXPECT_EQ(s.owner->hitPoints, 9600);
             EXPECT_GT(gScrollSpeed, 1.0) << "it drives the scroll past its arrival speed";
         }},
        {"fourth boss, no piece at all", 7, DIFF_INSANE, 137, 0.0, 0.0, 0, 0, 3, KEPT, 0, [] {},
         [](const Seen& s) {
             EXPECT_EQ(s.owner->countsForQuota, 1);
             EXPECT_EQ(gKillCount, 0) << "not counted as ended";
             EXPECT_EQ(s.owner->phase, -2) << "flying in";
         }},
        {"returning boss, no piece at all", 8, DIFF_NORMAL, 138, -480.0, 88.0, 0, 0, 200, KEPT, 0,
         [] {
             gShipSaved = 0;
             gSavedScrollSpeed = 10000.0;
         },
         [](const Seen& s) {
             EXPECT_EQ(s.owner->phase, 1) << "it came to rest, when its gun would have fired";
             EXPECT_EQ(s.fatalShots, 0) << "no gun, no fatal shot";
             EXPECT_EQ(gSavedScrollSpeed, s.owner->viewX) << "the rescue shots still find it";
         }},
        {"rescued ship, no jet", 8, DIFF_NORMAL, 137, -512.0, 88.0, 0, 0, 2, KEPT, 0, [] { gShipSaved = 1; },
         [](const Seen&) { EXPECT_EQ(gBossSlot, 0) << "its hits on the boss are counted from 0"; }},
        {"storm, no fire", 8, DIFF_NORMAL, 236, 0.0, 0.0, 0, 0, 5, KEPT, 0, [] {},
         [](const Seen& s) {
             EXPECT_EQ(gShakeOn, 1) << "the screen shakes while it lives";
             EXPECT_EQ(gShakeDuration, 16);
             EXPECT_DOUBLE_EQ(s.owner->viewX, -704.0 + 0.2 * 4) << "creeping in from the left";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllEffects();
        UseStage(row.stage);
        gDifficulty = row.difficulty;
        gScore = 0;
        gKillCount = 0;
        row.before();
        FillPartPool(row.freeParts);
        ASSERT_EQ(FreeParts(), row.freeParts);
        SoundRequests::Clear();
        Enemy* spawned = Place(row.code, 0, row.viewX, row.viewY, row.angle);
        ASSERT_NE(spawned, nullptr);
        const int32_t type = spawned->typeId;
        Seen seen;
        for (int frame = 1; frame <= row.frames && seen.removedAfter == KEPT; ++frame) {
            if (const Enemy* live = Live(type)) seen.before = *live;
            for (const Bullet& b : StepMaking()) seen.fatalShots += row.stage == 8 && b.typeId == 16 ? 1 : 0;
            if (Live(type) != nullptr) continue;
            const Enemy* removed = Removed(type);
            ASSERT_NE(removed, nullptr) << "frame " << frame << ": removed, not freed at once";
            seen.removedAfter = frame;
            seen.removed = *removed;
        }
        if (row.removedAfter == KEPT) {
            EXPECT_EQ(seen.removedAfter, KEPT) << "the state written after its pieces holds";
            seen.owner = Live(type);
            if (seen.owner == nullptr) {
                ADD_FAILURE() << "the owner is gone";
                continue;
            }
            EXPECT_EQ(seen.owner->state, ENEMY_ACTIVE);
            EXPECT_EQ(Pieces(seen.owner), row.piecesKept) << "the pieces it got";
        } else {
            ASSERT_NE(seen.removedAfter, KEPT) << "never removed";
            EXPECT_LT(FreeParts(), row.freeParts) << "it took what the pool had before it missed one";
            Step();
            EXPECT_EQ(CountOfType(type), 0) << "freed in the next update";
            EXPECT_EQ(FreeParts(), row.freeParts) << "with the pieces it had";
        }
        row.check(seen);
    }
}

}  // namespace full_part_pool_stages78
