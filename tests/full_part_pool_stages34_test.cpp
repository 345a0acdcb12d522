// Stage 3 and 4 owners placed into a part pool with no room for all their pieces, stepped
// through the real dispatchers: the ones whose set-up makes them active before their pieces
// are removed in their first frame and freed with what they got; the ones whose set-up makes
// them active after their pieces stay, with the pieces they got; a quota boss that could not
// be beaten half-built waits for room.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"
#include "tests/file_fixtures.h"
#include "tests/fmf_fixture.h"
#include "tests/stage34_objects_fixture.h"
#include "tests/temp_folder.h"

namespace full_part_pool_stages34 {

enum class Outcome { Removed, Kept, Waits };

struct FullPoolRow {
    std::string name;
    int stage;
    int32_t code;
    int16_t subType;
    double viewX, viewY;
    int32_t angle;
    int leave;   // free part slots when the owner is placed
    Outcome outcome;
    bool solid;   // registers itself in the obstacle table before its pieces
    std::function<void()> before;
    std::function<void(const Enemy&)> firstFrame;   // right after the set-up frame
    std::function<void()> later;                     // two frames on
};

void PrintTo(const FullPoolRow& row, std::ostream* os) { *os << row.name; }

class FullPartPoolStages34Test : public Stage34ObjectsTest, public testing::WithParamInterface<FullPoolRow> {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseStage(GetParam().stage);
        // The second maze reads its file: an empty 2 x 2 maze, so it spawns no children.
        const std::vector<uint8_t> bytes = FmfFixture(2, 2, 4, 16, EMPTY_VALUE).Bytes();
        PutFile((data_.path() / "data/map/stage03/meiro/meiro02_01_e.fmf").string(),
                std::string(bytes.begin(), bytes.end()));
    }

    static int FreeParts()
    {
        int n = 0;
        for (const Part& p : gParts) n += p.typeId < 0 ? 1 : 0;
        return n;
    }

    static int ListedPieces(const Enemy& e)
    {
        int n = 0;
        for (int i = 0; i < ENEMY_PART_LIST_SIZE; ++i) {
            n += OwnedPart(&e, true, i) ? 1 : 0;
            n += OwnedPart(&e, false, i) ? 1 : 0;
        }
        return n;
    }

    TempFolder data_{true};
};

TEST_P(FullPartPoolStages34Test, OwnerEndsOrStaysAsItsSetUpOrdersItsStateAndItsPieces)
{
    const FullPoolRow& row = GetParam();
    if (row.before) row.before();
    FillPartPool(row.leave);
    Enemy* e = Place(row.code, row.subType, row.viewX, row.viewY, row.angle);
    ASSERT_NE(e, nullptr);
    const int32_t type = e->typeId;

    Step();
    int16_t obstacleEntry = -1;
    switch (row.outcome) {
    case Outcome::Removed:
        EXPECT_EQ(e->typeId, type);
        EXPECT_EQ(e->state, ENEMY_REMOVE) << "removed in its set-up frame";
        EXPECT_EQ(ListedPieces(*e), row.leave) << "it took the pieces there was room for";
        EXPECT_EQ(FreeParts(), 0);
        break;
    case Outcome::Kept:
        EXPECT_EQ(e->state, ENEMY_ACTIVE) << "the state written after the pieces holds";
        EXPECT_EQ(ListedPieces(*e), row.leave) << "it goes on with the pieces it got";
        EXPECT_EQ(FreeParts(), 0);
        break;
    case Outcome::Waits:
        EXPECT_EQ(e->state, ENEMY_NEW);
        EXPECT_EQ(ListedPieces(*e), 0);
        EXPECT_EQ(FreeParts(), row.leave) << "no piece taken while it waits";
        break;
    }
    if (row.solid) {
        ASSERT_EQ(e->isObstacle, 1);
        ASSERT_GE(e->obstacleIndex, 0);
        EXPECT_EQ(gObstacleTable[e->obstacleIndex], e->slotIndex);
        obstacleEntry = e->obstacleIndex;
    } else {
        EXPECT_EQ(e->isObstacle, 0);
    }
    if (row.firstFrame) row.firstFrame(*e);

    Step();
    Step();
    switch (row.outcome) {
    case Outcome::Removed:
        EXPECT_LT(e->typeId, 0) << "freed the frame after";
        EXPECT_EQ(FreeParts(), row.leave) << "its pieces went with it";
        if (row.solid) {
            EXPECT_EQ(gObstacleTable[obstacleEntry], OBSTACLE_ENTRY_FREE) << "its obstacle entry went with it";
        }
        break;
    case Outcome::Kept:
        EXPECT_EQ(e->typeId, type);
        EXPECT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(ListedPieces(*e), row.leave);
        if (row.solid) {
            EXPECT_EQ(gObstacleTable[obstacleEntry], e->slotIndex);
        }
        break;
    case Outcome::Waits:
        EXPECT_EQ(e->typeId, type);
        EXPECT_EQ(e->state, ENEMY_NEW);
        EXPECT_EQ(FreeParts(), row.leave);
        break;
    }
    if (row.later) row.later();
}

constexpr int32_t S3_MAZE = 64 + 25, S3_MIDBOSS = 64 + 27, S3_HALF = 64 + 29, S3_RING_A = 64 + 30,
                  S3_RING_B = 64 + 31, S4_BOSS = 64 + 24, S4_POD = 64 + 28;

std::vector<FullPoolRow> Rows()
{
    return {
        // Left of the centre line it would stop the scroll in its first active frame.
        {"StageThreeMidBossFailingAtItsFourthPiece", 3, S3_MIDBOSS, 0, -50.0, 0.0, 512, 3, Outcome::Removed,
         false, [] { gScrollSpeed = 1.0; }, nullptr,
         [] {
             EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0) << "a removed mid-boss never holds the scroll";
             EXPECT_EQ(gBossSlot, -1) << "nor reports itself done";
         }},
        {"MazeTurretWithoutItsGun", 3, S3_MIDBOSS, 1, 100.0, 0.0, 512, 0, Outcome::Removed, false, nullptr, nullptr,
         nullptr},
        {"RingTurretAWithoutItsFirstSegment", 3, S3_RING_A, 0, -208.0, -16.0, 512, 0, Outcome::Removed, true,
         nullptr, nullptr, nullptr},
        // Segment 0, key, segment 1 and gate 2 are made; the gun on that gate is not.
        {"RingTurretBFailingAtTheGunOnItsFirstGate", 3, S3_RING_B, 1, -96.0, 0.0, 512, 4, Outcome::Removed, true,
         nullptr,
         [](const Enemy& hub) {
             EXPECT_NE(OwnedPart(&hub, false, 2), nullptr);
             EXPECT_EQ(OwnedPart(&hub, false, 1), nullptr) << "no gun hung";
         },
         nullptr},
        // One pedestal made, the other refused; with the scroll standing the maze turns.
        {"SecondMazeShortOfItsSecondPedestal", 3, S3_MAZE, 1, 0.0, 0.0, 512, 1, Outcome::Kept, true,
         [] { gScrollSpeed = 0.0; },
         [](const Enemy& maze) {
             EXPECT_NE(OwnedPart(&maze, true, 0), nullptr);
             EXPECT_EQ(OwnedPart(&maze, true, 1), nullptr);
         },
         [] {
             EXPECT_EQ(gShakeDuration, 4) << "it started turning";
             EXPECT_DOUBLE_EQ(gScrollSpeed, 0.0);
         }},
        {"StageThreeHalfOnePieceShort", 3, S3_HALF, 0, -40.0, 0.0, 0, 9, Outcome::Waits, false, nullptr,
         [](const Enemy& half) { EXPECT_EQ(half.countsForQuota, 0); },
         [] { EXPECT_EQ(gBossPresent, 0) << "nothing game-wide written while it waits"; }},
        {"PodFailingAtItsFourthPetal", 4, S4_POD, 0, 0.0, 100.0, 768, 3, Outcome::Removed, false, nullptr,
         nullptr, nullptr},
        // Every list A piece and the core made; the core's gun refused.
        {"StageFourBossShortOfItsLastPiece", 4, S4_BOSS, 0, 0.0, 0.0, 512, 49, Outcome::Kept, false, nullptr,
         [](const Enemy& boss) {
             EXPECT_NE(OwnedPart(&boss, false, 1), nullptr) << "the core";
             EXPECT_EQ(OwnedPart(&boss, false, 0), nullptr);
             EXPECT_EQ(boss.countsForQuota, 1);
             EXPECT_EQ(boss.phase, -2);
         },
         [] { EXPECT_EQ(gBossPresent, 1); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Owners, FullPartPoolStages34Test, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<FullPoolRow>& info) { return info.param.name; });

}  // namespace full_part_pool_stages34
