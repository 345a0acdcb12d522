#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "shell/write_whole_file.h"
#include "tests/file_fixtures.h"
#include "tests/temp_folder.h"

namespace {

TEST(WriteFileWhole, CreatesMissingFoldersAndWritesTheBytes)
{
    TempFolder folder(true);
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileWhole("Option/sav/save01.dat", bytes));
    EXPECT_EQ(FileBytes("Option/sav/save01.dat"), bytes);
    EXPECT_EQ(FolderListing("Option/sav"), "save01.dat");
}

TEST(WriteFileWhole, ReplacesAnOldFileCompletely)
{
    TempFolder folder(true);
    PutFile("Option/score1.dat", "123456789\r\n");
    ASSERT_TRUE(WriteFileWhole("Option/score1.dat", "7\r\n"));
    EXPECT_EQ(FileBytes("Option/score1.dat"), "7\r\n");
}

TEST(WriteFileWhole, AWriteThatFailsMidwayLeavesTheOldFileWhole)
{
    TempFolder folder(true);
    PutFile("Option/sav/save05.dat", "old slot\r\n");
    for (long failAfter : {0L, 1L, 5L}) {
        SetWriteFileWholeFailAfterForTesting(failAfter);
        EXPECT_FALSE(WriteFileWhole("Option/sav/save05.dat", "a much longer new slot\r\n")) << failAfter;
        SetWriteFileWholeFailAfterForTesting(-1);
        EXPECT_EQ(FileBytes("Option/sav/save05.dat"), "old slot\r\n") << failAfter;
        EXPECT_EQ(FolderListing("Option/sav"), "save05.dat") << "no temporary file left behind";
    }
}

TEST(WriteFileWhole, AFailedRenameLeavesWhatWasThere)
{
    TempFolder folder(true);
    // A folder in the file's place cannot be replaced by a rename.
    PutFile("replay/EASY-000000000pts.rpy/keep.txt", "keep");
    EXPECT_FALSE(WriteFileWhole("replay/EASY-000000000pts.rpy", "x"));
    EXPECT_EQ(FileBytes("replay/EASY-000000000pts.rpy/keep.txt"), "keep");
    EXPECT_EQ(FolderListing("replay"), "EASY-000000000pts.rpy");
}

TEST(WriteFileWhole, AFileWhereAFolderShouldBeFailsCleanly)
{
    TempFolder folder(true);
    PutFile("Option", "not a folder");
    EXPECT_FALSE(WriteFileWhole("Option/volumese.dat", "5\r\n"));
    EXPECT_EQ(FileBytes("Option"), "not a folder");
}

// Every write closes the file it made, whether it succeeds or fails: a descriptor kept
// open per write would run the program out of them after about a thousand saves.
TEST(WriteFileWhole, EveryWriteGivesBackItsDescriptor)
{
    TempFolder folder(true);
    PutFile("replay/EASY-000000000pts.rpy/keep.txt", "keep");
    // The lowest free descriptor is what the next open gets: one left open by a write
    // takes it.
    const auto nextFree = [] {
        const int fd = ::open("/dev/null", O_RDONLY);
        ::close(fd);
        return fd;
    };
    const int before = nextFree();
    ASSERT_GE(before, 0);
    EXPECT_TRUE(WriteFileWhole("Option/score1.dat", "7\r\n"));
    EXPECT_EQ(nextFree(), before) << "after a write";
    SetWriteFileWholeFailAfterForTesting(1);
    EXPECT_FALSE(WriteFileWhole("Option/score1.dat", "8\r\n"));
    SetWriteFileWholeFailAfterForTesting(-1);
    EXPECT_EQ(nextFree(), before) << "after a write that failed midway";
    EXPECT_FALSE(WriteFileWhole("replay/EASY-000000000pts.rpy", "x"));
    EXPECT_EQ(nextFree(), before) << "after a failed rename";
}

}  // namespace
