/*
 * Checks that ReadOptionFiles takes each setting from its own small text file under Option/, and
 * falls back to a default when that file is missing, unreadable, not a number or out of range. It
 * also checks that WriteOptionFiles writes every setting back as a decimal number ended by CR LF.
 * Each test starts a fresh TempFolder, so the relative Option/ paths begin empty. It then fills in
 * files with PutFile, or checks them with FileBytes and FolderListing, and compares the globals.
 */
#include <gtest/gtest.h>

#include <functional>

#include "shell/option_files.h"
#include "core/run_state.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

using OptionFiles = GameStateTest;

// Each setting is first moved off its default, so the test proves that reading with no files
// assigns every default rather than leaving the old values in place.
TEST_F(OptionFiles, WithoutAnyFileEverySettingHasItsDefault)
{
    TempFolder folder(true);
    gSeVolume = gMusicVolume = 7;
    gScreenSize = 3;
    gWindowed = 1;
    // Every binding away from its default first, so that each must be put back.
    for (int32_t* binding : {&gKeyLeft, &gKeyRight, &gKeyUp, &gKeyDown, &gKeyShot, &gKeyWarp, &gKeyScreenShot,
                             &gKeyReset, &gKeyPause, &gPadShot, &gPadWarp, &gPadScreenShot, &gPadPause, &gPadDown,
                             &gPadLeft, &gPadRight, &gPadUp})
        *binding = 99;
    ReadOptionFiles();
    EXPECT_EQ(gSeVolume, 100);
    EXPECT_EQ(gMusicVolume, 100);
    EXPECT_EQ(gScreenSize, 1);
    EXPECT_EQ(gWindowed, 0);
    const int32_t keys[] = {gKeyLeft, gKeyRight, gKeyUp, gKeyDown, gKeyShot, gKeyWarp, gKeyScreenShot, gKeyReset, gKeyPause};
    // These are the defaults of the nine keys, in the order of keys above: left, right, up, down,
    // shot, warp, screenshot, reset, pause.
    const int32_t expectedKeys[] = {30, 32, 17, 31, 44, 45, 25, 19, 29};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(keys[i], expectedKeys[i]) << i;
    EXPECT_EQ(gPadShot, 4);
    EXPECT_EQ(gPadWarp, 6);
    EXPECT_EQ(gPadScreenShot, 10);
    EXPECT_EQ(gPadPause, 11);
    EXPECT_EQ(gPadDown, 0);
    EXPECT_EQ(gPadLeft, 1);
    EXPECT_EQ(gPadRight, 2);
    EXPECT_EQ(gPadUp, 3);
}

// One row of the table holds the file to create, its exact bytes, a getter for the one setting to
// check, and the value that setting must have after reading.
struct OptionCase {
    const char* file;
    std::string content;         // nullopt-like: "<missing>" leaves no file
    // Widening every getter to int64_t lets one table check settings of different integer types.
    std::function<int64_t()> read;
    int64_t expected;
};

TEST_F(OptionFiles, EachFileIsReadIntoItsSettingOrLeavesTheDefault)
{
    auto se = [] { return int64_t{gSeVolume}; };
    auto music = [] { return int64_t{gMusicVolume}; };
    auto size = [] { return int64_t{gScreenSize}; };
    auto windowed = [] { return int64_t{gWindowed}; };
    auto right = [] { return int64_t{gKeyRight}; };
    auto up = [] { return int64_t{gKeyUp}; };
    auto pause = [] { return int64_t{gKeyPause}; };
    auto padWarp = [] { return int64_t{gPadWarp}; };
    auto padPause = [] { return int64_t{gPadPause}; };
    // Volumes take 0 to 100, with optional leading white space and sign, and ignore text after the
    // digits; anything else keeps 100. screen.dat takes 0 to 39: the tens digit gives the size and
    // a nonzero units digit sets windowed, so 21 gives size 2 and windowed 1. confKey files take 1
    // to 255. confPad files fall back on 3 and 12 but take 4 and 11.
    const OptionCase cases[] = {
        {"Option/volumese.dat", "55\r\n", se, 55},
        {"Option/volumese.dat", "  55abc", se, 55},        // white space first, text after
        {"Option/volumese.dat", "\r\n\t+0\r\n", se, 0},
        {"Option/volumese.dat", "abc", se, 100},           // not a number
        {"Option/volumese.dat", "", se, 100},              // empty
        {"Option/volumese.dat", "-", se, 100},             // cut off after the sign
        {"Option/volumese.dat", "101", se, 100},           // above what the game uses
        {"Option/volumese.dat", "-1", se, 100},
        {"Option/volumese.dat", "65536", se, 100},
        {"Option/volumese.dat", "99999999999999999999999", se, 100},
        {"Option/volumemusic.dat", "0\r\n", music, 0},
        {"Option/volumemusic.dat", "500\r\n", music, 100},
        {"Option/screen.dat", "21\r\n", size, 2},
        {"Option/screen.dat", "21\r\n", windowed, 1},
        {"Option/screen.dat", "30\r\n", size, 3},
        {"Option/screen.dat", "30\r\n", windowed, 0},
        {"Option/screen.dat", "7\r\n", size, 0},
        {"Option/screen.dat", "7\r\n", windowed, 1},
        {"Option/screen.dat", "39\r\n", size, 3},          // the highest there is
        {"Option/screen.dat", "39\r\n", windowed, 1},
        {"Option/screen.dat", "0\r\n", size, 0},
        {"Option/screen.dat", "40\r\n", size, 1},          // no size 4: both keep their defaults
        {"Option/screen.dat", "40\r\n", windowed, 0},
        {"Option/screen.dat", "-5\r\n", windowed, 0},
        {"Option/confKey1.dat", "205\r\n", right, 205},    // file 1 is RIGHT, not UP
        {"Option/confKey1.dat", "205\r\n", up, 17},
        {"Option/confKey2.dat", "200\r\n", up, 200},
        {"Option/confKey8.dat", "255", pause, 255},
        {"Option/confKey8.dat", "256", pause, 29},         // past the 256-key table
        {"Option/confKey8.dat", "0", pause, 29},
        {"Option/confKey8.dat", "1", pause, 1},
        {"Option/confKey8.dat", "9999", pause, 29},
        {"Option/confPad1.dat", "11", padWarp, 11},
        {"Option/confPad1.dat", "12", padWarp, 6},         // not a button index
        {"Option/confPad1.dat", "3", padWarp, 6},          // a direction, cannot be bound
        {"Option/confPad1.dat", "4", padWarp, 4},
        {"Option/confPad3.dat", "-1", padPause, 11},
    };
    // A new folder per row keeps one row's file from being read by the next, and each
    // ReadOptionFiles call puts the other settings back to defaults.
    for (const OptionCase& c : cases) {
        TempFolder folder(true);
        PutFile(c.file, c.content);
        ReadOptionFiles();
        EXPECT_EQ(c.read(), c.expected) << c.file << " holding \"" << c.content << "\"";
    }
}

// A directory with the file's name cannot be read as a number, so the volume keeps its default.
TEST_F(OptionFiles, AFolderInPlaceOfAFileLeavesTheDefault)
{
    TempFolder folder(true);
    std::filesystem::create_directories("Option/volumese.dat");
    ReadOptionFiles();
    EXPECT_EQ(gSeVolume, 100);
}

TEST_F(OptionFiles, WrittenFilesHoldTheNumberAndCrLfAndReadBack)
{
    TempFolder folder(true);
    // Reading from the empty folder first puts every setting at its default, so the settings not
    // changed below are written with their default values.
    ReadOptionFiles();
    gSeVolume = 35;
    gMusicVolume = 0;
    gScreenSize = 1;
    gWindowed = 1;
    gKeyLeft = 203;
    gKeyRight = 205;
    gKeyUp = 200;
    gKeyDown = 208;
    gKeyPause = 1;
    gPadShot = 5;
    gPadPause = 4;
    WriteOptionFiles();
    EXPECT_EQ(FileBytes("Option/volumese.dat"), "35\r\n");
    EXPECT_EQ(FileBytes("Option/volumemusic.dat"), "0\r\n");
    // Size 1 and windowed 1 are written as the tens and units digits.
    EXPECT_EQ(FileBytes("Option/screen.dat"), "11\r\n");
    EXPECT_EQ(FileBytes("Option/confKey0.dat"), "203\r\n");
    EXPECT_EQ(FileBytes("Option/confKey1.dat"), "205\r\n");
    EXPECT_EQ(FileBytes("Option/confKey2.dat"), "200\r\n");
    EXPECT_EQ(FileBytes("Option/confKey3.dat"), "208\r\n");
    EXPECT_EQ(FileBytes("Option/confKey8.dat"), "1\r\n");
    EXPECT_EQ(FileBytes("Option/confPad0.dat"), "5\r\n");
    EXPECT_EQ(FileBytes("Option/confPad3.dat"), "4\r\n");
    // Every one of the sixteen files is written, even for settings left at their defaults.
    EXPECT_EQ(FolderListing("Option"), std::string(
        "confKey0.dat confKey1.dat confKey2.dat confKey3.dat confKey4.dat confKey5.dat confKey6.dat "
        "confKey7.dat confKey8.dat confPad0.dat confPad1.dat confPad2.dat confPad3.dat screen.dat "
        "volumemusic.dat volumese.dat"));

    // The values are scrambled before reading back, so a match can only come from the written
    // files.
    gSeVolume = 1;
    gWindowed = 0;
    gKeyLeft = 2;
    gPadShot = 9;
    ReadOptionFiles();
    EXPECT_EQ(gSeVolume, 35);
    EXPECT_EQ(gScreenSize, 1);
    EXPECT_EQ(gWindowed, 1);
    EXPECT_EQ(gKeyLeft, 203);
    EXPECT_EQ(gKeyUp, 200);
    EXPECT_EQ(gPadShot, 5);
    EXPECT_EQ(gPadPause, 4);
}

}  // namespace
