#include <gtest/gtest.h>

#include <string>

#include "core/balance_table.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

// A whole file: headings on the text lines, each value line one number and a comment.
std::string BalanceFile(int firstValue)
{
    std::string text;
    int value = firstValue;
    for (int line = 1; line <= 41; ++line) {
        const bool valueLine = line >= 2 && (line - 2) % 7 < 5;
        text += valueLine ? std::to_string(value++) + " value\r\n" : std::string("heading\r\n");
    }
    return text;
}

using BalanceTable = GameStateTest;

TEST_F(BalanceTable, WithoutAFileTheBuiltInTableStands)
{
    TempFolder folder(true);
    gBalance[0][0] = 1;
    LoadBalanceTable();
    EXPECT_EQ(gBalance[DIFF_EASY][0], 9900);
    EXPECT_EQ(gBalance[DIFF_NORMAL][1], 5650);
    EXPECT_EQ(gBalance[DIFF_INSANE][2], 1900);
    EXPECT_EQ(gBalance[DIFF_ULTRA][5], 1000);
}

TEST_F(BalanceTable, ValuesAreTakenByLinePosition)
{
    TempFolder folder(true);
    PutFile("data/balance.txt", BalanceFile(100));
    LoadBalanceTable();
    int expected = 100;
    for (int column = 0; column < BALANCE_COLUMN_COUNT; ++column)
        for (int row = 0; row < DIFFICULTY_COUNT; ++row)
            EXPECT_EQ(gBalance[row][column], expected++) << row << "," << column;
}

TEST_F(BalanceTable, FileCases)
{
    struct Case {
        const char* why;
        std::string text;
        int row, column;
        int32_t expected;
    };
    const std::string heading = "fire period p0\r\n";
    const Case cases[] = {
        {"number then a word", heading + "12000 easy\r\n", DIFF_EASY, 0, 12000},
        {"leading blanks and sign", heading + "  +8000\r\n", DIFF_EASY, 0, 8000},
        {"empty file", "", DIFF_EASY, 0, 9900},
        {"ends before the line", heading + "1\r\n2\r\n", DIFF_HARD, 0, 5500},
        {"text on a value line: no fire period of 0", heading + "fast\r\n", DIFF_EASY, 0, 9900},
        {"negative fire period", heading + "-5\r\n", DIFF_EASY, 0, 9900},
        {"fire period past what a frame count can take", heading + "2000000\r\n", DIFF_EASY, 0, 9900},
        {"bare line feeds", "h\n7000\n7001\n", DIFF_NORMAL, 0, 7001},
        // Only 79 bytes of a line count; the rest is read as the next line.
        {"a long heading spills into the next line", std::string(100, 'h') + "\r\n12000\r\n", DIFF_NORMAL, 0, 12000},
    };
    for (const Case& c : cases) {
        TempFolder folder(true);
        PutFile("data/balance.txt", c.text);
        LoadBalanceTable();
        EXPECT_EQ(gBalance[c.row][c.column], c.expected) << c.why;
    }
}

TEST_F(BalanceTable, TenLinesChangeColumnZeroAndTheFirstTwoOfColumnOne)
{
    TempFolder folder(true);
    PutFile("data/balance.txt", "h\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
    LoadBalanceTable();
    for (int row = 0; row < DIFFICULTY_COUNT; ++row) EXPECT_EQ(gBalance[row][0], row + 1);
    EXPECT_EQ(gBalance[DIFF_EASY][1], 8);
    EXPECT_EQ(gBalance[DIFF_NORMAL][1], 9);
    EXPECT_EQ(gBalance[DIFF_HARD][1], 4100);
    EXPECT_EQ(gBalance[DIFF_EASY][3], 540);
}

TEST_F(BalanceTable, NumbersOnHeadingLinesNeverChangeTheTable)
{
    TempFolder folder(true);
    std::string text;
    for (int line = 1; line <= 41; ++line) {
        const bool valueLine = line >= 2 && (line - 2) % 7 < 5;
        text += valueLine ? "" : "1\r\n";
        if (valueLine) text += std::to_string(kBuiltInBalance[(line - 2) % 7][(line - 2) / 7]) + "\r\n";
    }
    text += "5\r\n6\r\n";   // past line 41
    PutFile("data/balance.txt", text);
    LoadBalanceTable();
    for (int row = 0; row < DIFFICULTY_COUNT; ++row)
        for (int column = 0; column < BALANCE_COLUMN_COUNT; ++column)
            EXPECT_EQ(gBalance[row][column], kBuiltInBalance[row][column]);
}

TEST_F(BalanceTable, SpeedColumnsTakeTheirValuesUnchecked)
{
    TempFolder folder(true);
    std::string text = "h\r\n1\r\n1\r\n1\r\n1\r\n1\r\nh\r\nh\r\n1\r\n1\r\n1\r\n1\r\n1\r\nh\r\nh\r\n1\r\n1\r\n1\r\n1\r\n1\r\nh\r\nh\r\n0\r\n-40\r\n";
    PutFile("data/balance.txt", text);
    LoadBalanceTable();
    EXPECT_EQ(gBalance[DIFF_EASY][3], 0);
    EXPECT_EQ(gBalance[DIFF_NORMAL][3], -40);
}

}  // namespace
