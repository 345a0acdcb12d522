// The staff roll's file read into the shared roll: line ends, the 63-byte cut of a long
// line (its tail is no line of its own), the 64-line limit, the first empty line, and
// missing or empty files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/staff_roll.h"
#include "stages/stage5-8/stage8_ending.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

std::string Lines(int count, const char* end)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "LINE " + std::to_string(i) + end;
    return bytes;
}

using StaffFile = GameStateTest;

TEST_F(StaffFile, ReadsTheCreditsLineByLine)
{
    struct Case {
        const char* name;
        std::string bytes;   // "-" = no file
        std::vector<std::string> lines;
    };
    const std::string long70(70, 'X');
    const std::vector<Case> cases = {
        {"CR LF", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
        {"LF only", "ONE\nTWO\n", {"ONE", "TWO"}},
        {"no end after the last line", "ONE\r\nTWO", {"ONE", "TWO"}},
        {"first empty line ends the list", "ONE\r\n\r\nTWO\r\n", {"ONE"}},
        {"70 characters keep 63", long70 + "\r\nNEXT\r\n", {std::string(63, 'X'), "NEXT"}},
        {"63 characters stay whole", std::string(63, 'Y') + "\nNEXT\n", {std::string(63, 'Y'), "NEXT"}},
        {"a lone CR is text", "A\rB\n", {"A\rB"}},
        {"empty file", "", {}},
        {"missing file", "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder(true);
        if (c.bytes != "-") PutFile((folder.path() / STAFF_ROLL_FILE).string(), c.bytes);
        AddStaffLine("LEFT OVER");   // from an earlier roll
        ASSERT_EQ(ReadStaffRollFile(STAFF_ROLL_FILE), static_cast<int>(c.lines.size()));
        ASSERT_EQ(gStaffLineCount, static_cast<int16_t>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(gStaffLines[i], c.lines[i]) << i;
    }
    ClearStaffRoll();
}

TEST_F(StaffFile, KeepsTheFirstSixtyFourLines)
{
    for (int count : {63, 64, 65, 200}) {
        SCOPED_TRACE(count);
        TempFolder folder(true);
        PutFile((folder.path() / STAFF_ROLL_FILE).string(), Lines(count, "\r\n"));
        EXPECT_EQ(ReadStaffRollFile(STAFF_ROLL_FILE), std::min(count, 64));
        EXPECT_STREQ(gStaffLines[0], "LINE 0");
        EXPECT_EQ(gStaffLines[std::min(count, 64) - 1], "LINE " + std::to_string(std::min(count, 64) - 1));
    }
    ClearStaffRoll();
}

}  // namespace
