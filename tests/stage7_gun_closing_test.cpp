// The stage 7 pieces that open to fire and close again, stepped through the dispatchers on a
// quiet play field: a gun that stops firing starts closing in that very frame when it falls
// on a closing beat (every third frame of its age), not on the next beat.
#include <gtest/gtest.h>

#include <vector>

#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "tests/map_fixture.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t PLACED_IN_BAND2 = 64;
constexpr int32_t SMALL_DRONE_PLACEMENT = 95, LARGE_DRONE_PLACEMENT = 96;

struct GunCase {
    const char* name;
    int32_t code;          // what is placed
    int32_t angle;         // its spawn angle (a drone's launch strength)
    int32_t ownerType;     // the record that carries the gun once it fires
    int gunIndex;          // the gun's place in the owner's list B
    int16_t lastCell;      // fully open
};

Part* Gun(const GunCase& c)
{
    for (Enemy& e : gEnemies)
        if (e.typeId == c.ownerType && e.state == ENEMY_ACTIVE) return PieceB(&e, c.gunIndex);
    return nullptr;
}

class Stage7GunClosingTest : public Stage34ObjectsTest, public testing::WithParamInterface<GunCase> {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        // An open map, so a drone meets no wall.
        UseCollisionGrid(std::vector<std::vector<int>>(24, std::vector<int>(48, 0)));
    }

    void TearDown() override
    {
        ResetStageMapGrids();
        gStage7BossPhase = 0;
        Stage34ObjectsTest::TearDown();
    }
};

TEST_P(Stage7GunClosingTest, AGunStartsClosingInTheFrameItStopsFiring)
{
    const GunCase& c = GetParam();
    // The frame a burst ends falls on each of the three beats in one of these runs.
    for (int shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE(shift);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        UseStage(7);
        gStage7BossPhase = 0;
        ASSERT_NE(Place(c.code, 0, 0.0, 0.0, c.angle), nullptr);
        Part* gun = nullptr;
        for (int i = 0; i < 3000; ++i) {
            Step();
            gun = Gun(c);
            if (gun != nullptr && gun->workPhase > 0 && gun->frame == c.lastCell) break;
        }
        ASSERT_NE(gun, nullptr);
        ASSERT_EQ(gun->frame, c.lastCell) << "open and firing";
        gun->age += shift;
        for (int i = 0; i < 400 && gun->workPhase > 0; ++i) Step();
        ASSERT_LE(gun->workPhase, 0) << "the burst has ended";
        const int32_t ageInThatFrame = gun->age - 1;
        EXPECT_EQ(gun->frame, ageInThatFrame % 3 == 0 ? c.lastCell - 1 : c.lastCell);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guns, Stage7GunClosingTest,
    testing::Values(GunCase{"SecondBossAimedGun", PLACED_IN_BAND2 + S7_SECOND_BOSS_NORMAL, 512, S7_SECOND_BOSS_NORMAL, 14, 5},
                    GunCase{"SecondBossSpreadGun", PLACED_IN_BAND2 + S7_SECOND_BOSS_NORMAL, 512, S7_SECOND_BOSS_NORMAL, 16, 9},
                    GunCase{"DronePelletGun", SMALL_DRONE_PLACEMENT, 2, 31, 1, 9},
                    GunCase{"DroneLaserGun", LARGE_DRONE_PLACEMENT, 2, 32, 1, 13},
                    GunCase{"FirstBossFiveWayTurret", PLACED_IN_BAND2 + S7_FIRST_BOSS, 512, S7_FIRST_BOSS, 6, 5},
                    GunCase{"FirstBossSevenWayTurret", PLACED_IN_BAND2 + S7_FIRST_BOSS, 512, S7_FIRST_BOSS, 8, 9}),
    [](const testing::TestParamInfo<GunCase>& info) { return info.param.name; });

}  // namespace
