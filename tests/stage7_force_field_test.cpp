// The stage 7 bosses' force field: it fades up or down by 8 a frame as its boss orders,
// and it stops the player's shots and hurts the ship only while it is more than half
// visible. Played through the enemy update on a quiet play field.
#include <gtest/gtest.h>

#include "playfield/enemy_update.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t BOSS_SHIELD = 34;
constexpr double FIELD_X = 300.0;
constexpr double FIELD_Y = 200.0;

class Stage7ForceFieldTest : public ObjectsTest {
protected:
    void TearDown() override
    {
        gShieldPoints = 0;
        gShieldGrace = 0;
        gPlayerMapX = gPlayerMapY = -5000.0;
        ObjectsTest::TearDown();
    }

    // One frame of the boss and its field, the ship where it is.
    static void Frame() { UpdateEnemyRange(0, 1, gPlayerMapX, gPlayerMapY); }
};

TEST_F(Stage7ForceFieldTest, StopsShotsAndHurtsTheShipOnlyAboveHalfVisible)
{
    struct Case {
        const char* name;
        uint16_t alpha;
        int16_t raised;   // the boss's order: 1 up, 0 down
        uint16_t alphaAfter;
        bool solid;
    };
    const Case cases[] = {
        {"rising to half", 120, 1, 128, false},       {"rising past half", 128, 1, 136, true},
        {"falling to half", 136, 0, 128, false},      {"falling, still over half", 144, 0, 136, true},
        {"rising to full", 250, 1, 255, true},        {"gone", 0, 0, 0, false},
    };
    gStage = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        InitAllPlayerShots();
        gPlayerMapX = gPlayerMapY = -5000.0;
        gShieldPoints = SHIELD_FULL;
        gShieldGrace = 0;
        Enemy* boss = MakeEnemy(0, FIELD_X, FIELD_Y);
        boss->collisionMode = 0;   // only the field can be met
        Part* field = MakePart(0, boss, 0, true, FIELD_X, FIELD_Y);
        field->typeId = BOSS_SHIELD;
        field->state = PART_NEW;
        field->frame = 0;
        Frame();   // the field's set-up
        ASSERT_EQ(field->state, PART_ACTIVE);

        field->alpha = c.alpha;
        field->workPhase = c.raised;
        MakeShot(0, FIELD_X + 60.0, FIELD_Y);
        Frame();
        EXPECT_EQ(field->alpha, c.alphaAfter);
        EXPECT_EQ(gPlayerShots.state[0], c.solid ? SHOT_ENDING : SHOT_FLYING) << "the shot in the field";

        // The ship's contact is tested before the frame's update, against the field as
        // the last frame left it.
        InitAllPlayerShots();
        gPlayerMapX = FIELD_X + 40.0;
        gPlayerMapY = FIELD_Y;
        Frame();
        EXPECT_EQ(gShieldPoints, c.solid ? 0 : SHIELD_FULL) << "the ship's shield, the ship in the field";
    }
}

}  // namespace
