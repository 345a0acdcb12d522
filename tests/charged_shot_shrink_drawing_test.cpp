// The bosses' charged shots of stages 4 and 7 when what they charge on dies: through the
// bullet update, each stays where it hung and shrinks away there by 10 a frame, and every
// frame of that is drawn at its place and at its size, down to the last before it is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/image_tables.h"
#include "playfield/bullet_update.h"
#include "playfield/spawn_interface.h"
#include "tests/draw_fixture.h"

namespace {

constexpr Rgba kShotBlue{0, 0, 200, 255};
constexpr int kDiscRadius = 50;   // the shot's picture: a disc, so that its spin shows nothing

class ChargedShotShrinkDrawing : public DrawFixture {
protected:
    // Every cell of the shot's row is the disc.
    void GiveTheShotADisc(int32_t type)
    {
        const int disc = MakeImage(2 * kDiscRadius, 2 * kDiscRadius, [](int x, int y) {
            const double dx = x + 0.5 - kDiscRadius, dy = y + 0.5 - kDiscRadius;
            return dx * dx + dy * dy <= kDiscRadius * kDiscRadius ? kShotBlue : Rgba{0, 0, 0, 0};
        });
        for (int cell = 0; cell < ANIM_IMAGE_CELLS; ++cell) gBulletImages[type][cell] = disc;
    }

    // One frame of the bullets, drawn on a cleared picture.
    static void Frame()
    {
        ClearTarget();
        UpdateBulletRange(0, BULLET_POOL_SIZE);
    }

    // The disc drawn at (x, y) at scale percent: lit well inside its rim, dark just beyond.
    void ExpectDiscAt(int x, int y, double scalePercent, const std::string& when)
    {
        const int r = static_cast<int>(kDiscRadius * scalePercent / 100.0);
        ExpectColour(Pixel(x, y), 0, 0, 200, when + ": the centre", 40);
        if (r >= 4) {
            ExpectColour(Pixel(x + r - 2, y), 0, 0, 200, when + ": inside the right rim", 40);
            ExpectColour(Pixel(x - r + 2, y), 0, 0, 200, when + ": inside the left rim", 40);
            ExpectColour(Pixel(x, y - r + 2), 0, 0, 200, when + ": inside the top rim", 40);
        }
        ExpectColour(Pixel(x + r + 2, y), 0, 0, 0, when + ": beyond the right rim", 40);
        ExpectColour(Pixel(x - r - 2, y), 0, 0, 0, when + ": beyond the left rim", 40);
        ExpectColour(Pixel(x, y + r + 2), 0, 0, 0, when + ": beyond the bottom rim", 40);
    }
};

struct ShrinkCase {
    const char* name;
    uint16_t stage, standardSet;
    int32_t type;
    int32_t partType;
    int16_t partFrame;
    double offsetX;          // from the part it charges on, which stands at the view's centre
    double step;             // the charge a frame
    int chargeFrames;        // charged before the part dies
    bool shrinksAsItFindsIt; // the frame that finds the part dying also shrinks, in state 4
};

// Each frame from the one that finds the part dying: that frame still charges by its step
// (the stage 4 shot shrinks in it as well, the stage 7 shot from the next), then the shot
// shrinks by 10 a frame, drawn at every size down to the last one of 2 or more; below 2 it
// is gone and nothing is drawn.
TEST_F(ChargedShotShrinkDrawing, AChargedShotWhosePartDiesShrinksAwayWhereItHungAndIsSeenToTheEnd)
{
    const ShrinkCase cases[] = {
        {"stage 4 boss, on its core", 4, STDSET_2, 19, 30, 5, 128.0, 2.0, 30, true},
        {"stage 7 fourth boss, at its cannon", 7, STDSET_1, 20, 0, 0, 0.0, 4.0, 15, false},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        QuietField(c.stage, c.standardSet);
        GiveTheShotADisc(c.type);
        Enemy* boss = &gEnemies[300];
        InitEnemy(boss);
        boss->slotIndex = 300;
        boss->typeId = 24;   // each stage's boss type
        boss->state = ENEMY_ACTIVE;
        Part* part = &gParts[10];
        InitPart(part);
        part->typeId = c.partType;
        part->frame = c.partFrame;
        part->state = PART_ACTIVE;
        part->owner = boss;
        part->ownerSlot = boss->slotIndex;
        part->angle = 0.0;
        part->viewX = part->viewY = 0.0;
        part->mapX = ViewToMapX(0.0);
        part->mapY = ViewToMapY(0.0);
        Bullet* b = SpawnBullet(c.type, 0, 0, 1, 0, 0.0, 0.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        AttachBulletToPart(b, part, 0, c.offsetX, 0.0);
        for (int f = 0; f < c.chargeFrames; ++f) Frame();
        const double charged = c.step * c.chargeFrames;
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        ASSERT_DOUBLE_EQ(b->scalePercent, charged);
        const int x = 384 + static_cast<int>(c.offsetX), y = 192;
        ExpectDiscAt(x, y, charged, "charging");

        part->state = PART_DYING;
        std::vector<double> expected{charged + c.step - (c.shrinksAsItFindsIt ? 10.0 : 0.0)};
        while (expected.back() - 10.0 >= 2.0) expected.push_back(expected.back() - 10.0);
        for (size_t k = 0; k < expected.size(); ++k) {
            Frame();
            const std::string when = "shrinking frame " + std::to_string(k);
            ASSERT_EQ(b->typeId, c.type) << when;
            ASSERT_NE(b->state, BULLET_REMOVE) << when;
            EXPECT_EQ(b->state, k == 0 && !c.shrinksAsItFindsIt ? BULLET_DYING : 4) << when;
            EXPECT_DOUBLE_EQ(b->scalePercent, expected[k]) << when;
            ExpectDiscAt(x, y, expected[k], when);
        }
        Frame();
        EXPECT_TRUE(b->state == BULLET_REMOVE || b->typeId < 0) << "gone below 2";
        ExpectColour(Pixel(x, y), 0, 0, 0, "nothing drawn once it is gone");
    }
}

}  // namespace
