// Random FMF files, from plausible to garbage, loaded, converted, scrolled through and
// collided with. Run under the sanitizers this shows that no header, size or content
// makes the map code read or write outside its buffers and grids.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/scroll_state.h"
#include "playfield/tile_collision.h"
#include "playfield/walker_movement.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "tests/fmf_fixture.h"
#include "tests/kept_game_state.h"

namespace {

using Rng = std::mt19937;

// Both ends of the range can be drawn, so Pick(rng, 0, 1) is a fair coin. Every draw advances the
// one shared generator, so adding or removing a draw anywhere changes every file produced after
// it.
uint32_t Pick(Rng& rng, uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); }
double PickReal(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// A value for a layer: mostly chip numbers the map code gives a meaning to, some raw.
uint32_t RandomValue(Rng& rng)
{
    // Each of the four branches comes up a quarter of the time: the empty value, a chip up to 160,
    // any chip up to 4095, or a raw 16-bit number that need not be a chip value at all.
    switch (Pick(rng, 0, 3)) {
    case 0: return EMPTY_VALUE;
    case 1: return ChipValue(static_cast<int>(Pick(rng, 0, 160)));
    case 2: return ChipValue(static_cast<int>(Pick(rng, 0, 4095)));
    default: return Pick(rng, 0, 0xFFFF);
    }
}

std::vector<uint8_t> RandomFmfBytes(Rng& rng)
{
    // The hundred kinds split into bands: 0..14 random bytes, 15..19 a size just beyond the grids,
    // 20..59 a fixture file left as built, 60..79 header bytes changed, 80..89 cut short, and
    // 90..99 trailing bytes added.
    const uint32_t kind = Pick(rng, 0, 99);
    if (kind < 15) {   // anything at all
        std::vector<uint8_t> bytes(Pick(rng, 0, 600));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(Pick(rng, 0, 255));
        // Half of the random files of four bytes or more start with the bytes FMF_ followed by
        // noise.
        if (bytes.size() >= 4 && Pick(rng, 0, 1) == 1) bytes[0] = 'F', bytes[1] = 'M', bytes[2] = 'F', bytes[3] = '_';
        return bytes;
    }
    uint32_t width = Pick(rng, 1, 40);
    uint32_t height = Pick(rng, 1, 30);
    // Only one side grows and the other keeps its small random size, so the file stays moderate:
    // 490 x 30 cells x 8 layers is under 120,000 values.
    if (kind < 20) {   // just beyond the grids in one direction
        if (Pick(rng, 0, 1) == 0) width = Pick(rng, 470, 490);
        else height = Pick(rng, 390, 410);
    }
    // A quarter of the files get 1 to 8 layers and the rest exactly five. The grid tests show that
    // a four-layer map is refused, so the odd counts exercise that refusal.
    const uint8_t layers = static_cast<uint8_t>(Pick(rng, 0, 3) == 0 ? Pick(rng, 1, 8) : 5);
    const uint8_t bits = Pick(rng, 0, 4) == 0 ? 8 : 16;
    FmfFixture fixture(width, height, layers, bits, 0);
    // The large maps keep the fixture's fill of 0 and get only 64 random cells. Masking to the
    // value width keeps an 8-bit file's values within a byte.
    if (kind < 20) {   // large: a few random cells are enough
        for (int n = 0; n < 64; n++)
            fixture.values[Pick(rng, 0, static_cast<uint32_t>(fixture.values.size() - 1))] = RandomValue(rng) & (bits == 8 ? 0xFF : 0xFFFF);
    } else {
        // 8-bit files take any byte, because RandomValue's chip numbers can need more than eight
        // bits.
        for (uint32_t& v : fixture.values) v = bits == 8 ? Pick(rng, 0, 255) : RandomValue(rng);
    }
    std::vector<uint8_t> bytes = fixture.Bytes();
    if (kind >= 60 && kind < 80) {   // a few header bytes changed
        // The changes start at offset 4, so bytes 0..3 survive and the reader gets past its first
        // bytes. Two picks may hit the same byte.
        for (uint32_t n = Pick(rng, 1, 3); n > 0; n--)
            bytes[Pick(rng, 4, FMF_HEADER_SIZE - 1)] = static_cast<uint8_t>(Pick(rng, 0, 255));
    } else if (kind >= 80 && kind < 90) {   // cut short
        // The new size can be zero or the whole file, so a few of the cut-short files are still
        // intact.
        bytes.resize(Pick(rng, 0, static_cast<uint32_t>(bytes.size())));
    } else if (kind >= 90) {   // trailing bytes
        bytes.resize(bytes.size() + Pick(rng, 1, 64), 0xAB);
    }
    return bytes;
}

void ProbeCollisions(Rng& rng)
{
    // The probe points reach 100 pixels beyond each side of the map's pixel extent (32 pixels per
    // tile), so negative and past-the-end coordinates reach the collision code. The previous
    // position lies within 40 pixels of each point.
    const double w = gMapColumns * 32.0, h = gMapRows * 32.0;
    for (int i = 0; i < 8; i++) {
        const double x = PickReal(rng, -100, w + 100), y = PickReal(rng, -100, h + 100);
        const double x0 = x + PickReal(rng, -40, 40), y0 = y + PickReal(rng, -40, 40);
        CollideCircleWithMap(static_cast<int16_t>(Pick(rng, 0, 100)), x, y, x0, y0);
        double rx = x, ry = y, length = PickReal(rng, 0, 1500);
        // The angle runs from -2000 to 3000, far outside the 0..1023 directions the scroll uses,
        // so out-of-range angles reach the ray cast.
        CastRayToWall(&rx, &ry, &length, PickReal(rng, -2000, 3000));
        IsFullBlockAt(x, y);
        IsPointInFullBlock(x, y);
        ClassifyPointInWall(x - x0, x, y);
        GetSlopeChipAngle(static_cast<int16_t>(Pick(rng, 0, 500)) - 50, static_cast<int16_t>(Pick(rng, 0, 600)) - 50);
        uint16_t angle;
        ProbeWalkerSurfaceB(&angle, x, y, PickReal(rng, 0, 64));
        ProbeWalkerSurfaceA(x, y, PickReal(rng, 0, 64));
        double wx = x, wy = y, speed = 1.0;
        int16_t wall;
        MoveWalkerOnGround(&wx, &wy, static_cast<uint8_t>(Pick(rng, 0, 1)), &speed, &angle, &wall,
                           static_cast<uint8_t>(Pick(rng, 0, 1)), 16, 16, x0, y0);
    }
}

void ScrollAround(Rng& rng)
{
    InitAllEnemies();
    gStage = static_cast<uint16_t>(Pick(rng, 0, 9));
    gStageFrame = static_cast<int32_t>(Pick(rng, 0, 3));
    gCheckpointIndex = static_cast<int16_t>(Pick(rng, 0, 8));
    gBossSlot = static_cast<int16_t>(Pick(rng, 0, 1) == 0 ? -1 : 200);
    gBossScrollDir = static_cast<int16_t>(Pick(rng, 0, 2000)) - 500;
    gSavedScrollSpeed = PickReal(rng, 0, 8);
    gLoopIndex = -1;
    gLoopDone[0] = static_cast<uint8_t>(Pick(rng, 0, 1));
    gLoopDone[1] = static_cast<uint8_t>(Pick(rng, 0, 1));
    // gScrollX and gScrollY hold the negated view position, as in the scroll tests' StartAt. The
    // view starts anywhere from 200 pixels before the map to 200 pixels past it, and
    // UpdateViewEdges derives the edges from it.
    gScrollX = -PickReal(rng, -200, gMapColumns * 32.0 + 200);
    gScrollY = -PickReal(rng, -200, gMapRows * 32.0 + 200);
    UpdateViewEdges();
    gScrollDir = static_cast<uint16_t>(Pick(rng, 0, 1023));
    gScrollSpeed = PickReal(rng, 0, 12);
    // The direction is picked again on frames 0, 10, 20 and 30, so the 40 updates run in four
    // headings.
    for (int frame = 0; frame < 40; frame++) {
        UpdateScroll();
        if (frame % 10 == 0) gScrollDir = static_cast<uint16_t>(Pick(rng, 0, 1023));
    }
    // The spawn range runs from two cells before the map to one cell past it on both axes.
    SpawnMapEnemies(-2, gMapColumns + 1, -2, gMapRows + 1, NO_SKIP_COLUMN, static_cast<uint8_t>(Pick(rng, 0, 1)));
}

}  // namespace

using MapFuzz = GameStateTest;

TEST_F(MapFuzz, RandomFilesLoadConvertScrollAndCollideWithinBounds)
{
    // The trig tables are built before any scroll or walker call, as the scroll tests' SetUp also
    // does.
    BuildTrigTables();
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
    // The fixed seed gives the same 3000 files on every run, so a sanitizer report can be
    // replayed.
    Rng rng(20260512);
    int loaded = 0, converted = 0;
    for (int i = 0; i < 3000; i++) {
        const std::vector<uint8_t> bytes = RandomFmfBytes(rng);
        FmfMap map;
        // A refused parse returns 0 and must leave map.data null.
        if (ParseFmfMap(&map, bytes.data(), bytes.size()) == 0) {
            EXPECT_EQ(map.data, nullptr);
            continue;
        }
        loaded++;
        for (int k = 0; k < 8; k++)
            GetFmfValue(&map, static_cast<uint8_t>(Pick(rng, 0, 9)), Pick(rng, 0, map.width + 2), Pick(rng, 0, map.height + 2));
        // The background conversion's result is ignored. The stage conversion alone decides
        // whether the map is scrolled and probed, because those read the grids it fills.
        ConvertBackgroundMap(&map);
        if (!ConvertStageMap(&map)) continue;
        converted++;
        ScrollAround(rng);
        ProbeCollisions(rng);
    }
    // The pool, stage, boss slot and loop index are put back so that tests running later start
    // from plain state.
    InitAllEnemies();
    gStage = 0;
    gBossSlot = -1;
    gLoopIndex = -1;
    // The loop really exercised the conversion and the scroll, not only refusals.
    EXPECT_GT(loaded, 1000);
    EXPECT_GT(converted, 800);
}
