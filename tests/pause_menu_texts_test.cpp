/*
 * Checks that LoadPauseMenuTexts fills each pause item's block of lines from its own text file,
 * picks the English or the Japanese file by gLanguageJapanese, and clears whatever an earlier load
 * left in lines the new files do not fill.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/pause_menu_texts.h"
#include "core/run_state.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

using PauseMenuTexts = GameStateTest;

TEST_F(PauseMenuTexts, LinesStopAtAnEmptyLineAndComeInTheChosenLanguage)
{
    TempFolder folder(true);
    PutFile("data/txt/PauseMenu1_en.txt", "Back to the game.\r\nKeeps everything.\r\n\r\nNot shown\r\n");
    // Five lines for a four-line block: the test checks none past "four".
    PutFile("data/txt/PauseMenu2_en.txt", "one\r\n2\r\nthree\r\nfour\r\nfive\r\n");
    PutFile("data/txt/PauseMenu1.txt", "\x83\x51\x81\x5B\x83\x80\r\n");   // Shift-JIS, kept as bytes
    PutFile("data/txt/PauseMenu3_en.txt", std::string(100, 'x') + "\r\n");

    // Writing "old" into every line shows which lines the load blanks rather than leaves
    // untouched.
    for (int i = 0; i < PAUSE_ITEM_COUNT * PAUSE_LINES_PER_ITEM; ++i) std::snprintf(gPauseTexts[i], PAUSE_LINE_SIZE, "old");
    gLanguageJapanese = 0;
    LoadPauseMenuTexts();
    EXPECT_STREQ(gPauseTexts[0], "Back to the game.");
    EXPECT_STREQ(gPauseTexts[1], "Keeps everything.");
    EXPECT_STREQ(gPauseTexts[2], "");
    EXPECT_STREQ(gPauseTexts[3], "");
    EXPECT_STREQ(gPauseTexts[4], "one");
    EXPECT_STREQ(gPauseTexts[5], "2") << "a one-character line is text, not the end";
    EXPECT_STREQ(gPauseTexts[7], "four");
    EXPECT_EQ(std::string(gPauseTexts[8]), std::string(79, 'x'));   // a long line is cut, never overrun
    for (int i = 12; i < 20; ++i) EXPECT_STREQ(gPauseTexts[i], "") << "missing files leave the item empty";

    gLanguageJapanese = 1;
    // No Japanese file exists for item 2, so this load must blank its "one" from the English pass.
    LoadPauseMenuTexts();
    EXPECT_STREQ(gPauseTexts[0], "\x83\x51\x81\x5B\x83\x80");
    EXPECT_STREQ(gPauseTexts[4], "");
}

}  // namespace
