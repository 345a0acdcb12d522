/*
 * Runs ResetAllData inside a temporary folder. It deletes the files of the save, replay and
 * screenshot folders but keeps the folders, their subfolders and what those hold. A link inside
 * the replay folder is removed without touching its target. The score, rank and start files of
 * every difficulty are rewritten as "0", and the settings return to their defaults while the
 * chosen difficulty stays. A second test calls the folder deletion on folders that are not there,
 * and on nullptr.
 */
#include <gtest/gtest.h>

#include "core/play_state.h"
#include "shell/data_reset.h"
#include "shell/option_files.h"
#include "shell/record_files.h"
#include "core/run_state.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

using DataReset = GameStateTest;

TEST_F(DataReset, ClearsRecordsAndDeletesFilesButNotFolders)
{
    TempFolder folder(true);
    PutFile("Option/sav/save00.dat", "x");
    PutFile("Option/sav/save12.dat", "x");
    PutFile("replay/HARD-001234500pts.rpy", "x");
    PutFile("replay/kept/inner.rpy", "x");
    PutFile("ScreenShots/SS0004.png", "x");
    PutFile("Option/score2.dat", "1234500\r\n");
    PutFile("Option/rank2.dat", "3640000\r\n");
    PutFile("Option/start2.dat", "6\r\n");
    PutFile("outside.txt", "x");
    // The replay folder gets a link to a file outside it; afterwards the folder lists only "kept"
    // while outside.txt still holds "x", so the link itself went and its target stayed.
    std::filesystem::create_symlink("../outside.txt", "replay/link.rpy");

    // Reading the files first fills the globals with nonzero records, so the checks below show the
    // reset clearing both the files and the values in memory.
    ReadOptionFiles();
    ReadHiScores();
    ReadBestRanks();
    ReadReachedStages();
    gDifficulty = DIFF_INSANE;
    gScore = 555;   // whatever the title menu left there
    gKeyShot = 57;
    gPadWarp = 9;
    // Every setting away from what the reset brings back.
    gWindowed = 1;
    gScreenSize = 3;
    gSeVolume = 90;
    gMusicVolume = 80;
    gScreenShotNumber = 7;
    gSoftRestart = 0;
    gTitleReturnToConfig = 0;

    ResetAllData();

    EXPECT_EQ(FolderListing("Option/sav"), "");
    EXPECT_EQ(FolderListing("replay"), "kept");
    EXPECT_EQ(FolderListing("replay/kept"), "inner.rpy");
    EXPECT_EQ(FolderListing("ScreenShots"), "");
    EXPECT_EQ(FileBytes("outside.txt"), "x");
    // For every difficulty the start file holds 0 after the reset while gReachedStage holds 1.
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        const std::string n = std::to_string(d);
        EXPECT_EQ(FileBytes("Option/score" + n + ".dat"), "0\r\n") << d;
        EXPECT_EQ(FileBytes("Option/rank" + n + ".dat"), "0\r\n") << d;
        EXPECT_EQ(FileBytes("Option/start" + n + ".dat"), "0\r\n") << d;
        EXPECT_EQ(gHiScores[d], 0);
        EXPECT_EQ(gBestRanks[d], 0);
        EXPECT_EQ(gReachedStage[d], 1);
    }
    EXPECT_EQ(gDifficulty, DIFF_INSANE);
    EXPECT_EQ(gSeVolume, 50);
    EXPECT_EQ(gMusicVolume, 50);
    EXPECT_EQ(gScreenSize, 1);
    EXPECT_EQ(gWindowed, 0);
    EXPECT_EQ(gKeyShot, 44);
    EXPECT_EQ(gPadWarp, 6);
    EXPECT_EQ(gScreenShotNumber, 1);
    EXPECT_EQ(gSoftRestart, 1);
    EXPECT_EQ(gTitleReturnToConfig, 1);

    // What the soft restart then writes and reads back.
    WriteOptionFiles();
    WriteScreenShotNumber();
    WriteReachedStages();
    EXPECT_EQ(FileBytes("Option/start0.dat"), "1\r\n");
    EXPECT_EQ(FileBytes("Option/savess.dat"), "1\r\n");
    ReadOptionFiles();
    EXPECT_EQ(gSeVolume, 50);
    EXPECT_EQ(gMusicVolume, 50);

    // These globals go back to ordinary values so that tests run later do not inherit a soft
    // restart or the insane difficulty.
    gScore = 0;
    gSoftRestart = 0;
    gTitleReturnToConfig = 0;
    gDifficulty = DIFF_NORMAL;
}

TEST_F(DataReset, MissingFoldersChangeNothing)
{
    TempFolder folder(true);
    // Each call names a folder the temporary folder lacks, or none at all; the empty listing of
    // "." shows that none of them created anything.
    DeleteFilesInFolder("Option/sav");
    DeleteFilesInFolder("replay");
    DeleteFilesInFolder(nullptr);
    EXPECT_EQ(FolderListing("."), "");
}

}  // namespace
