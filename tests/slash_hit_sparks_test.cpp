// Where a slash meets an enemy or a part, its spark (whose angle is the one random draw of
// the hit) appears only on a target that has hit points: an invulnerable target (-1) stops
// the cut without a spark and without a draw.
#include <gtest/gtest.h>

#include "playfield/part_update.h"
#include "tests/objects_fixture.h"
#include "tests/random_draws.h"

namespace {

class SlashHitSparksTest : public ObjectsTest {
protected:
    static constexpr int SLOT = SLASH_SLOT_FIRST;

    static int Sparks()
    {
        int n = 0;
        for (const Effect& e : gEffects) n += e.state != EFFECT_FREE;
        return n;
    }
};

struct SparkCase {
    const char* name;
    bool part;          // else the enemy's body
    int32_t hitPoints;
    int draws;
    int sparks;
    int32_t hitPointsAfter;
};

}  // namespace

TEST_F(SlashHitSparksTest, OnlyATargetWithHitPointsDrawsForASpark)
{
    const SparkCase cases[] = {
        {"invulnerable part", true, -1, 0, 0, -1},
        {"part at 0 hit points", true, 0, 1, 1, 0},
        {"part with hit points", true, 50, 1, 1, 20},
        {"part the slash passes", true, -2, 0, 0, -2},
        {"invulnerable body", false, -1, 0, 0, -1},
        {"body at 0 hit points", false, 0, 1, 1, 0},
        {"body with hit points", false, 50, 1, 1, 20},
    };
    for (const SparkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Enemy* owner = MakeEnemy(200, 300, 200, 11);
        Part* part = nullptr;
        if (c.part) {
            owner->hitRadius[0] = NO_SLOT;   // only the part is in the way
            owner->hitPoints = 1000;
            part = MakePart(10, owner, 0, true, 300, 200);
            part->ownDamage = 1;
            part->hitPoints = c.hitPoints;
        } else {
            owner->hitPoints = c.hitPoints;
        }
        MakeSlash(SLOT, 3, 300, 300, 300, 100);   // down through both targets
        const int draws = DrawsMadeBy([&] {
            if (part != nullptr) UpdatePart(part);
            else UpdateEnemy(owner, 200);
        });
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(Sparks(), c.sparks);
        EXPECT_EQ(part != nullptr ? part->hitPoints : owner->hitPoints, c.hitPointsAfter);
        if (part != nullptr) {
            EXPECT_EQ(owner->hitPoints, 1000) << "a part with damage of its own keeps the cut";
        }
    }
}
