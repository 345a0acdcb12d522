/*
 * Checks ParseFmfMap on bytes that FmfFixture builds in memory. One test runs a table of altered
 * headers that must be accepted or refused. Others cover value and layer lookups for 16-bit and
 * 8-bit maps, and what a reload or FreeFmfData leaves behind. Refused or freed maps must hold no
 * data and answer -1 from GetFmfValue.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "playfield/fmf_reader.h"
#include "tests/fmf_fixture.h"

namespace {

// Overwrites the four bytes at offset at with v, low byte first, the same order the fixture writes
// header fields; offsets 4, 8 and 12 hold the data size, width and height.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One header alteration: change edits a fresh copy of the fixture's bytes, and accepted says
// whether ParseFmfMap must still return 1.
struct HeaderCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    bool accepted;
};

}  // namespace

TEST(FmfReader, AcceptsOnlyHeadersThatDescribeTheirData)
{
    // The 20-byte header (magic, size, width, height, then chip sizes, layers and bits) is
    // followed by 24 data bytes. That is why a size of 25 overclaims, 23 underclaims and a length
    // of 19 cuts the header.
    const FmfFixture base(3, 2, 2, 16, 7);   // 24 data bytes
    const HeaderCase cases[] = {
        {"unchanged", [](auto&) {}, true},
        {"fourth magic character", [](auto& b) { b[3] = '-'; }, false},
        {"first magic character", [](auto& b) { b[0] = 'f'; }, false},
        {"header cut short", [](auto& b) { b.resize(19); }, false},
        {"data cut short", [](auto& b) { b.pop_back(); }, false},
        {"data size beyond the file", [](auto& b) { Put32(b, 4, 25); }, false},
        {"data size below the layers", [](auto& b) { Put32(b, 4, 23); }, false},
        {"bits 0", [](auto& b) { b[19] = 0; }, false},
        {"bits 4", [](auto& b) { b[19] = 4; }, false},
        {"bits 32", [](auto& b) { b[19] = 32; }, false},
        {"bits 8 needs only half the data", [](auto& b) { b[19] = 8; }, true},
        {"width 0", [](auto& b) { Put32(b, 8, 0); }, false},
        {"height 0", [](auto& b) { Put32(b, 12, 0); }, false},
        {"no layers", [](auto& b) { b[18] = 0; }, false},
        {"one layer fewer than the data holds", [](auto& b) { b[18] = 1; }, true},
        {"bytes after the data", [](auto& b) { b.push_back(0); }, true},
        // 65536 x 65536 cells wrap to 0 in 32 bits; the check must not be fooled.
        {"cell count that wraps 32 bits", [](auto& b) { Put32(b, 8, 0x10000); Put32(b, 12, 0x10000); }, false},
        {"width at the top of 32 bits", [](auto& b) { Put32(b, 8, 0xFFFFFFFF); }, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = base.Bytes();
        c.change(bytes);
        FmfMap map;
        EXPECT_EQ(ParseFmfMap(&map, bytes.data(), bytes.size()), c.accepted ? 1 : 0);
        // The map holds data exactly when the parse succeeded.
        EXPECT_EQ(map.data != nullptr, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(GetFmfValue(&map, 0, 0, 0), -1);
        }
    }
}

TEST(FmfReader, ReadsValuesOfEveryLayerAndAnswersMinusOneOutside)
{
    FmfFixture fixture(3, 2, 2, 16, 0);
    fixture.At(0, 2, 1) = 0x0305;
    fixture.At(1, 0, 0) = 0xFFFE;   // above 255: returned as is
    fixture.At(1, 1, 1) = 300;
    FmfMap map;
    ASSERT_TRUE(fixture.LoadInto(&map));

    EXPECT_EQ(map.magic, FMF_MAGIC);
    EXPECT_EQ(map.width, 3u);
    EXPECT_EQ(map.height, 2u);
    EXPECT_EQ(map.chipWidth, 32);
    EXPECT_EQ(map.bitsPerValue, 16);
    EXPECT_EQ(GetFmfValue(&map, 0, 2, 1), 0x0305);
    EXPECT_EQ(GetFmfValue(&map, 1, 0, 0), 0xFFFE);
    EXPECT_EQ(GetFmfValue(&map, 1, 1, 1), 300);
    EXPECT_EQ(GetFmfValue(&map, 0, 1, 1), 0);
    EXPECT_EQ(GetFmfValue(&map, 0, 3, 0), -1);   // x equal to the width
    EXPECT_EQ(GetFmfValue(&map, 0, 0, 2), -1);
    EXPECT_EQ(GetFmfValue(&map, 2, 0, 0), -1);
    // Layer 1 starts 12 bytes into data, after layer 0's 3 x 2 cells at 2 bytes each.
    EXPECT_EQ(GetFmfLayer(&map, 1), map.data.get() + 12);
    // Layer 2 equals the layer count, so no such layer exists.
    EXPECT_EQ(GetFmfLayer(&map, 2), nullptr);
}

TEST(FmfReader, EightBitValuesAreSingleBytes)
{
    // At 8 bits each value is one byte, so the 2 x 2 x 2 grid needs 8 data bytes and 200 still
    // fits.
    FmfFixture fixture(2, 2, 2, 8, 0);
    fixture.At(0, 1, 0) = 200;
    fixture.At(1, 1, 1) = 17;
    FmfMap map;
    ASSERT_TRUE(fixture.LoadInto(&map));
    EXPECT_EQ(GetFmfValue(&map, 0, 1, 0), 200);
    EXPECT_EQ(GetFmfValue(&map, 1, 1, 1), 17);
    EXPECT_EQ(GetFmfValue(&map, 1, 0, 1), 0);
}

TEST(FmfReader, ReloadingReplacesTheOldMapAlsoWhenTheNewLoadFails)
{
    FmfFixture first(2, 2, 1, 8, 5);
    FmfFixture second(4, 1, 1, 8, 9);
    FmfMap map;
    ASSERT_TRUE(first.LoadInto(&map));
    ASSERT_TRUE(second.LoadInto(&map));
    EXPECT_EQ(map.width, 4u);
    EXPECT_EQ(GetFmfValue(&map, 0, 3, 0), 9);

    std::vector<uint8_t> broken = first.Bytes();
    // Spoiling the third magic character makes this parse fail while the map still holds the
    // second map.
    broken[2] = 'X';
    EXPECT_EQ(ParseFmfMap(&map, broken.data(), broken.size()), 0);
    EXPECT_EQ(map.data, nullptr);
    EXPECT_EQ(GetFmfValue(&map, 0, 0, 0), -1);
    EXPECT_EQ(GetFmfLayer(&map, 0), nullptr);

    ASSERT_TRUE(first.LoadInto(&map));
    // FreeFmfData empties a loaded map the same way a refused parse does.
    FreeFmfData(&map);
    EXPECT_EQ(map.data, nullptr);
    EXPECT_EQ(GetFmfValue(&map, 0, 0, 0), -1);
}
