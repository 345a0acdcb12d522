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

// The table the game plays with when no file says otherwise, by difficulty: three fire
// periods, then three bullet speeds.
constexpr int32_t kShippedTable[DIFFICULTY_COUNT][BALANCE_COLUMN_COUNT] = {
    {9900, 7200, 4600, 540, 700, 840},      // EASY
    {7700, 5650, 3700, 655, 775, 880},      // NORMAL
    {5500, 4100, 2800, 770, 850, 920},      // HARD
    {3300, 2550, 1900, 885, 925, 960},      // INSANE
    {2450, 1950, 1500, 1000, 1000, 1000},   // ULTRA
};

// Without a file, with an empty one or with a heading alone, every entry is the built-in
// one, whatever the table held before.
TEST_F(BalanceTable, WithoutAFileTheBuiltInTableStands)
{
    // A null entry writes no file at all.
    for (const char* text : {static_cast<const char*>(nullptr), "", "heading\r\n"}) {
        TempFolder folder(true);
        if (text != nullptr) PutFile("data/balance.txt", text);
        // Filling with 1 keeps a table left from an earlier load from passing for the built-in
        // one.
        for (int row = 0; row < DIFFICULTY_COUNT; ++row)
            for (int column = 0; column < BALANCE_COLUMN_COUNT; ++column) gBalance[row][column] = 1;
        LoadBalanceTable();
        for (int row = 0; row < DIFFICULTY_COUNT; ++row)
            for (int column = 0; column < BALANCE_COLUMN_COUNT; ++column)
                EXPECT_EQ(gBalance[row][column], kShippedTable[row][column])
                    << (text == nullptr ? "no file" : text) << " " << row << "," << column;
    }
}

TEST_F(BalanceTable, ValuesAreTakenByLinePosition)
{
    TempFolder folder(true);
    PutFile("data/balance.txt", BalanceFile(100));
    LoadBalanceTable();
    int expected = 100;
    // Values run down the difficulties of one column before the next, so entry [row][column] gets
    // 100 + 5 * column + row.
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
    // Every entry whose line the file does not reach keeps its built-in value.
    for (int row = 0; row < DIFFICULTY_COUNT; ++row)
        for (int column = 1; column < BALANCE_COLUMN_COUNT; ++column)
            if (column > 1 || row > DIFF_NORMAL) {
                EXPECT_EQ(gBalance[row][column], kShippedTable[row][column]) << row << "," << column;
            }
}

TEST_F(BalanceTable, NumbersOnHeadingLinesNeverChangeTheTable)
{
    TempFolder folder(true);
    std::string text;
    // Heading lines get "1", which would be a valid fire period. Value lines repeat the built-in
    // entry, so any change could only come from a heading line.
    for (int line = 1; line <= 41; ++line) {
        const bool valueLine = line >= 2 && (line - 2) % 7 < 5;
        text += valueLine ? "" : "1\r\n";
        if (valueLine) text += std::to_string(kShippedTable[(line - 2) % 7][(line - 2) / 7]) + "\r\n";
    }
    text += "5\r\n6\r\n";   // past line 41
    PutFile("data/balance.txt", text);
    LoadBalanceTable();
    for (int row = 0; row < DIFFICULTY_COUNT; ++row)
        for (int column = 0; column < BALANCE_COLUMN_COUNT; ++column)
            EXPECT_EQ(gBalance[row][column], kShippedTable[row][column]);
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
