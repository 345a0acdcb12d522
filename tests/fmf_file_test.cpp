/*
 * Exercises LoadFmfFile against map files written into a fresh temporary folder, using bytes built
 * by FmfFixture. Successful loads are checked through the header fields and GetFmfValue. Refused
 * loads must leave the map emptied and answering -1, even when it held a map before. Every load,
 * good or bad, must close the data file handle it opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "playfield/fmf_reader.h"
#include "tests/file_fixtures.h"
#include "tests/fmf_fixture.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FmfFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
    }

    // Writes the bytes unchanged as a file with this name inside the temporary folder and returns
    // its full path, ready to pass to LoadFmfFile.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (folder_ / name).string();
        PutFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }

    TempFolder temp_;
    fs::path folder_;
};

}  // namespace

TEST_F(FmfFileTest, LoadsAMapFileThroughTheDataFileReader)
{
    FmfFixture fixture(4, 3, 5, 16, EMPTY_VALUE);
    // Layer 4, column 3, row 2 is the last value of the 4 x 3 x 5 grid: index (4 * 3 + 2) * 4 + 3
    // = 59 of 60, so a load that loses the tail of the data would miss it.
    fixture.At(4, 3, 2) = ChipValue(80);
    FmfMap map;
    ASSERT_EQ(LoadFmfFile(&map, Write("map_e.fmf", fixture.Bytes()).c_str()), 1);
    EXPECT_EQ(map.width, 4u);
    EXPECT_EQ(map.height, 3u);
    EXPECT_EQ(map.layerCount, 5);
    EXPECT_EQ(GetFmfValue(&map, 4, 3, 2), static_cast<int32_t>(ChipValue(80)));
    EXPECT_EQ(GetFmfValue(&map, 0, 0, 0), static_cast<int32_t>(EMPTY_VALUE));
}

TEST_F(FmfFileTest, RefusesMissingShortForeignAndOverclaimingFiles)
{
    const FmfFixture fixture(4, 3, 5, 16, 1);
    std::vector<uint8_t> shortData = fixture.Bytes();
    shortData.pop_back();
    std::vector<uint8_t> foreign = fixture.Bytes();
    foreign[3] = 'X';
    std::vector<uint8_t> headerOnly = fixture.Bytes(0xFFFFFFF0);   // claims 4 GB of layers
    // Keeps the header and just 8 data bytes, far fewer than the size field claims.
    headerOnly.resize(FMF_HEADER_SIZE + 8);
    std::vector<uint8_t> headerCut = fixture.Bytes();
    // Twelve bytes keep only the magic, the data size and the width; the height and the rest of
    // the header are gone.
    headerCut.resize(12);
    // A directory carrying a map file's name must be refused like a missing file.
    fs::create_directory(folder_ / "folder.fmf");

    const std::string cases[] = {
        (folder_ / "absent.fmf").string(),
        Write("short.fmf", shortData),
        Write("foreign.fmf", foreign),
        Write("claims.fmf", headerOnly),
        Write("header_cut.fmf", headerCut),
        (folder_ / "folder.fmf").string(),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        FmfMap map;
        ASSERT_TRUE(fixture.LoadInto(&map));   // a map loaded before is freed by the failed load
        EXPECT_EQ(LoadFmfFile(&map, path.c_str()), 0);
        EXPECT_EQ(map.data, nullptr);
        EXPECT_EQ(map.width, 0u);
        EXPECT_EQ(GetFmfValue(&map, 0, 0, 0), -1);
    }
}

// Stage maps can run past the reader's chunk: every value of a map of a few megabytes
// arrives where the header's grid puts it.
TEST_F(FmfFileTest, AMapOfSeveralMegabytesLoadsEveryValueInPlace)
{
    // 480 x 640 cells on 4 layers at 2 bytes each make 2,457,600 data bytes.
    FmfFixture fixture(480, 640, 4, 16, 0);
    for (int layer = 0; layer < 4; ++layer)
        for (int row = 0; row < 640; ++row)
            for (int column = 0; column < 480; ++column)
                fixture.At(layer, column, row) = static_cast<uint32_t>((column * 7 + row * 131 + layer * 4099) & 0xFFFF);
    FmfMap map;
    ASSERT_EQ(LoadFmfFile(&map, Write("big.fmf", fixture.Bytes()).c_str()), 1);
    for (int layer = 0; layer < 4; ++layer)
        for (int row : {0, 1, 200, 547, 548, 639})
            for (int column : {0, 255, 479}) {
                // The mask keeps each expected value inside 16 bits, matching how the grid was
                // filled.
                const auto want = static_cast<int32_t>((column * 7 + row * 131 + layer * 4099) & 0xFFFF);
                EXPECT_EQ(GetFmfValue(&map, layer, column, row), want) << layer << "/" << column << "/" << row;
            }
}

// Loading a map, whether it loads or is refused, leaves no data file open behind it.
TEST_F(FmfFileTest, ALoadLeavesNoFileOpen)
{
    const FmfFixture fixture(4, 3, 5, 16, 1);
    std::vector<uint8_t> shortData = fixture.Bytes();
    shortData.pop_back();
    const std::string good = Write("good.fmf", fixture.Bytes());
    const std::string bad = Write("short.fmf", shortData);
    for (const std::string& path : {good, bad}) {
        // Opening and closing the good file finds which handle number comes next without leaving
        // it open; CloseDataFile answers 0 for an open handle and -1 otherwise.
        const int before = OpenDataFile(good.c_str());
        ASSERT_NE(before, 0);
        ASSERT_EQ(CloseDataFile(before), 0);
        FmfMap map;
        // The result is ignored because a load and a refusal must both close their handle.
        LoadFmfFile(&map, path.c_str());
        // Handles are handed out in turn: the load's own was the next one.
        EXPECT_EQ(CloseDataFile(before + 1), -1) << path;
    }
}
