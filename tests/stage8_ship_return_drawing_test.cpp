// The rescued ship of the good ending read back from the picture in its first frame: it is
// drawn at once where it comes in on the left edge, at view y 88 the first time and 96 after
// the flash, which makes it at the map's origin, not where it was made.
#include <gtest/gtest.h>

#include "core/image_tables.h"
#include "core/trig_tables.h"
#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "playfield/spawn_codes.h"
#include "playfield/scroll_state.h"
#include "stages/stage5-8/allocated_enemy.h"
#include "tests/draw_fixture.h"

namespace {

// Type 25 in band 3 as the controller makes it, in band 4 as the flash does.
constexpr int32_t SHIP_CODE_BY_CONTROLLER = 137, SHIP_CODE_BY_FLASH = 185;
constexpr Rgba kRed{200, 0, 0, 255};

class Stage8ShipReturnDrawing : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        QuietField(8, STDSET_1);
        gCeaseFire = 1;
    }
};

// A picture 320 wide and 4 high: centred 128 left of the view, its right end reaches 32
// into it. The controller makes the ship on the point where it comes in, at view y 88; the
// flash makes it at the map's origin and it comes in at view y 96.
TEST_F(Stage8ShipReturnDrawing, InItsFirstFrameTheShipIsDrawnOnTheLeftEdgeWhereItComesIn)
{
    struct Case {
        const char* name;
        int16_t bgMode;
        int32_t code;
        double madeX, madeY;   // map
        int row;               // view y + 192
    };
    const Case cases[] = {
        {"before the flash", 0, SHIP_CODE_BY_CONTROLLER, -512.0 + 384.0, 88.0 + 192.0, 280},
        {"after the flash", 1, SHIP_CODE_BY_FLASH, 0.0, 0.0, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gBgMode = c.bgMode;
        gEnemyImages[25][0] = MakeSolid(320, 4, kRed);
        ASSERT_NE(AllocateEnemyAt(c.code, 0, c.madeX, c.madeY), nullptr);
        UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
        ExpectColour(Pixel(4, c.row), 200, 0, 0, "left edge");
        ExpectColour(Pixel(28, c.row), 200, 0, 0, "its right end");
        ExpectColour(Pixel(40, c.row), 0, 0, 0, "past its right end");
        ExpectColour(Pixel(4, c.row - 6), 0, 0, 0, "above it");
        ExpectColour(Pixel(4, c.row + 6), 0, 0, 0, "below it");
        ExpectColour(Pixel(4, 1), 0, 0, 0, "the map's origin");
        ExpectColour(Pixel(100, 1), 0, 0, 0, "the map's origin");
    }
}

}  // namespace
