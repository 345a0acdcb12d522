// Random bytes into every loader: nothing may crash (the sanitizer build watches for
// overruns), and whatever loads is a state the game can use.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/balance_table.h"
#include "shell/option_files.h"
#include "shell/pause_menu_texts.h"
#include "shell/record_files.h"
#include "shell/replay_files.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "shell/save_slot_file.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/save_slot_fixture.h"
#include "tests/temp_folder.h"

namespace {

// Mostly digits, blanks and signs, so that many inputs get past the first character.
std::string RandomBytes(std::mt19937& rng, std::size_t maxLength)
{
    static const char kLikely[] = "0123456789 -+\r\n\t";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    // sizeof kLikely counts the terminating null, so the top index, sizeof - 2, is the last real
    // character and the null is never picked.
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 3), likely(0, sizeof kLikely - 2);
    std::string s(length(rng), '\0');
    // pick is 0 one time in four, giving any byte, NUL and high bytes included; otherwise a likely
    // character. The length may be 0, giving an empty file.
    for (char& c : s) c = pick(rng) == 0 ? static_cast<char>(byte(rng)) : kLikely[likely(rng)];
    return s;
}

// The pause text and store tests run a third of these rounds.
constexpr int kRounds = 300;

using FileLoadersRandomBytes = GameStateTest;

TEST_F(FileLoadersRandomBytes, OptionsAndRecordsStayUsable)
{
    TempFolder folder(true);
    // A fixed seed, so a failing round repeats with the same bytes.
    std::mt19937 rng(1);
    const char* files[] = {"Option/volumese.dat", "Option/volumemusic.dat", "Option/screen.dat",
                           "Option/confKey0.dat", "Option/confKey8.dat", "Option/confPad0.dat",
                           "Option/confPad3.dat", "Option/score0.dat", "Option/rank0.dat",
                           "Option/start0.dat", "Option/savess.dat"};
    for (int round = 0; round < kRounds; ++round) {
        // Every round rewrites all eleven files with up to 24 bytes each before the loaders run.
        for (const char* file : files) PutFile(file, RandomBytes(rng, 24));
        ReadOptionFiles();
        ReadHiScores();
        ReadBestRanks();
        ReadReachedStages();
        ReadScreenShotNumber();
        // Volumes and screen size are checked only against their upper bounds; key bindings must
        // land in 1..255 and pad bindings in 4..11.
        ASSERT_LE(gSeVolume, 100);
        ASSERT_LE(gMusicVolume, 100);
        ASSERT_LE(gScreenSize, 3);
        ASSERT_TRUE(gKeyLeft >= 1 && gKeyLeft <= 255);
        ASSERT_TRUE(gKeyPause >= 1 && gKeyPause <= 255);
        ASSERT_TRUE(gPadShot >= 4 && gPadShot <= 11);
        ASSERT_TRUE(gPadPause >= 4 && gPadPause <= 11);
        // Only the first entry of each table is checked.
        ASSERT_TRUE(gHiScores[0] >= 0 && gHiScores[0] <= 99999999);
        ASSERT_TRUE(IsUsableBestRank(gBestRanks[0]));
        ASSERT_TRUE(gReachedStage[0] >= 0 && gReachedStage[0] <= 7);
    }
}

// A slot the game could have written: each field a value a run can hold.
std::vector<std::string> UsableSlotFields(std::mt19937& rng)
{
    // Both bounds are inclusive, as with any uniform_int_distribution.
    auto pick = [&rng](int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(rng));
    };
    // Fields in file order; the test below compares indices 5 to 13 with the run's values and does
    // not check the first five.
    std::vector<std::string> fields = {pick(2000, 2099), pick(1, 12), pick(1, 31), pick(0, 23), pick(0, 59),
                                       pick(0, DIFFICULTY_COUNT - 1), pick(1, 7), pick(0, 99999999),
                                       pick(0, 999999), pick(0, 1), pick(0, 99), pick(0, 3200),
                                       pick(0, 99), pick(0, 99)};
    // Then one level per skill up to its maximum, then one rank per stage from 0 to 6.
    for (int i = 0; i < SKILL_COUNT; ++i) fields.push_back(pick(0, gSkillMaxLevels[i]));
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) fields.push_back(pick(0, 6));
    return fields;
}

// One change a damaged or hand-edited file might carry: a field set to a value at or past
// the edge of what some field may hold, a field lost or doubled, a stray character, or
// other white space between the numbers (which still reads).
void DamageSlotFields(std::mt19937& rng, std::vector<std::string>& fields, std::vector<std::string>& blanks)
{
    static const char* const kEdgeValues[] = {"-1", "0", "+3", "-0", "6", "7", "8", "9", "999", "1000",
                                              "3200", "3201", "99999999", "100000000", "2147483647",
                                              "2147483648", "-2147483649", "5x", "0.5", "--1", "+-2", ""};
    static const char* const kBlanks[] = {"  ", "\t", " \r\n ", "\n", "x", ",", " . "};
    auto index = [&rng](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
    };
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
    // Cases 0 and 1 both land here, so a changed value is twice as likely as each other change.
    // The value "" empties the field, leaving its two separators side by side.
    case 1: fields[index(fields.size())] = kEdgeValues[index(std::size(kEdgeValues))]; break;
    // Later fields shift one place left, so each later value is read as the field before it.
    case 2: fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(index(fields.size()))); break;
    // A "1" goes before a randomly chosen field, never after the last one.
    case 3: fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(index(fields.size())), "1"); break;
    // Cases 4 and 5 change one separator; "x", "," and " . " are not white space.
    default: blanks[index(blanks.size())] = kBlanks[index(std::size(kBlanks))]; break;
    }
}

bool IsWholeNumber(const std::string& field)
{
    // Skips one leading sign. "+3" and "-0" pass. "-", "", "--1", "5x" and "0.5" fail, since at
    // least one character must follow the sign and all of them must be digits.
    std::size_t digits = field.empty() || (field[0] != '-' && field[0] != '+') ? 0 : 1;
    return digits < field.size() && field.find_first_not_of("0123456789", digits) == std::string::npos;
}

TEST_F(FileLoadersRandomBytes, SaveSlotsLoadOnlyUsableStates)
{
    TempFolder folder(true);
    std::mt19937 rng(2);
    int loaded = 0, rejected = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::string> fields = UsableSlotFields(rng);
        // One separator per field plus a final one. The text ends with the final "\r\n", and the
        // fields before the last use the others.
        std::vector<std::string> blanks(fields.size() + 1, " ");
        blanks.back() = "\r\n";
        // Zero, one or two damages, so about a third of the slots are left as the game would write
        // them.
        const int damages = std::uniform_int_distribution<int>(0, 2)(rng);
        for (int d = 0; d < damages; ++d) DamageSlotFields(rng, fields, blanks);
        std::string text;
        bool onlyWhiteSpaceBetween = true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The modulo keeps the index in range after an inserted field. With 30 separators
            // before the last one, field 30 of 31 reads blanks[0].
            const std::string& after = i + 1 < fields.size() ? blanks[i % (blanks.size() - 1)] : blanks.back();
            // Checks only the separators that are used; a damaged separator that no field reaches
            // does not count.
            onlyWhiteSpaceBetween &= after.find_first_not_of(" \t\r\n") == std::string::npos;
            text += fields[i] + after;
        }
        PutFile("Option/sav/save01.dat", text);

        // A known run is set up first, so a refused load can be told apart from one that changed
        // the run.
        SetLiveAndStageStartState();
        if (!LoadSaveSlot(1)) {
            ++rejected;
            // A slot that does not load leaves the run as it was.
            ASSERT_EQ(gStage, 4) << text;
            ASSERT_EQ(gScore, 2000000) << text;
            ASSERT_EQ(gSkillLevels[0], 5) << text;
            continue;
        }
        ++loaded;
        // A loaded slot must hold values in the ranges UsableSlotFields draws from.
        ASSERT_LT(gDifficulty, DIFFICULTY_COUNT) << text;
        ASSERT_TRUE(gStage >= 1 && gStage <= 7) << text;
        ASSERT_TRUE(gScore >= 0 && gScore <= 99999999) << text;
        ASSERT_LE(gShipSaved, 1) << text;
        ASSERT_LE(gShieldPoints, 3200) << text;
        for (int i = 0; i < SKILL_COUNT; ++i) ASSERT_LE(gSkillLevels[i], gSkillMaxLevels[i]) << text;
        for (int i = 0; i < STAGE_RANK_COUNT; ++i) ASSERT_LE(gStageRanks[i], 6) << text;
        // What loads is what the file holds, each field into its own value.
        ASSERT_TRUE(onlyWhiteSpaceBetween) << text;
        std::vector<long long> values;
        for (const std::string& field : fields) {
            // An empty field leaves nothing between its separators, so the next number takes its
            // place and the count below comes up one short.
            if (field.empty()) continue;
            // "5x" or "0.5" in a file that loaded fails here.
            ASSERT_TRUE(IsWholeNumber(field)) << text;
            values.push_back(std::stoll(field));
        }
        // A lost or doubled field changes this count, so such a file must not load.
        ASSERT_EQ(values.size(), std::size_t{SAVE_SLOT_FIELD_COUNT}) << text;
        EXPECT_EQ(gDifficulty, values[5]) << text;
        EXPECT_EQ(gStage, values[6]) << text;
        EXPECT_EQ(gScore, values[7]) << text;
        EXPECT_EQ(gExtendProgress, values[8]) << text;
        EXPECT_EQ(gShipSaved, values[9]) << text;
        EXPECT_EQ(gLives, values[10]) << text;
        EXPECT_EQ(gShieldPoints, values[11]) << text;
        EXPECT_EQ(gUpgradePointsGained, values[12]) << text;
        EXPECT_EQ(gUpgradePoints, values[13]) << text;
        // Skill levels start at index 14, and the stage ranks come after all of them.
        for (int i = 0; i < SKILL_COUNT; ++i) EXPECT_EQ(gSkillLevels[i], values[14 + i]) << text;
        for (int i = 0; i < STAGE_RANK_COUNT; ++i) EXPECT_EQ(gStageRanks[i], values[14 + SKILL_COUNT + i]) << text;
    }
    // Both outcomes over the fixed seed, so the checks above cannot fall silent.
    EXPECT_GT(loaded, kRounds / 4);
    EXPECT_GT(rejected, kRounds / 4);
}

TEST_F(FileLoadersRandomBytes, ReplaysLoadOnlyWithAUsableStart)
{
    TempFolder folder(true);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> small(0, 8);
    for (int round = 0; round < kRounds; ++round) {
        std::string bytes = RandomBytes(rng, 40);
        // Some with a plausible start, so the checks past the difficulty are reached.
        if (round % 2 == 0)
            for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) bytes[i] = static_cast<char>(small(rng));
        PutFile("replay/r.rpy", bytes);
        // A refused replay has nothing to check.
        if (!LoadReplayFile("r.rpy")) continue;
        ASSERT_LT(gDifficulty, DIFFICULTY_COUNT);
        uint16_t levels[SKILL_COUNT];
        // A loaded replay must give at least one set of skill levels.
        ASSERT_TRUE(TakeReplaySkillLevels(levels));
        // Reads until the log is exhausted. A take that fails first breaks out, and the assertion
        // after the loop reports it.
        while (!IsReplayLogExhausted()) {
            if (!TakeReplaySkillLevels(levels)) break;
        }
        ASSERT_TRUE(IsReplayLogExhausted());
    }
}

TEST_F(FileLoadersRandomBytes, BalanceFireColumnsStayPositive)
{
    TempFolder folder(true);
    std::mt19937 rng(4);
    for (int round = 0; round < kRounds; ++round) {
        PutFile("data/balance.txt", RandomBytes(rng, 600));
        LoadBalanceTable();
        for (int row = 0; row < DIFFICULTY_COUNT; ++row)
            for (int column = 0; column < 3; ++column) ASSERT_GT(gBalance[row][column], 0);
    }
}

TEST_F(FileLoadersRandomBytes, PauseTextsStayTerminated)
{
    TempFolder folder(true);
    std::mt19937 rng(5);
    gLanguageJapanese = 1;
    for (int round = 0; round < kRounds / 3; ++round) {
        // Each pause item from 1 to PAUSE_ITEM_COUNT gets its own random file.
        for (int item = 1; item <= PAUSE_ITEM_COUNT; ++item)
            PutFile("data/txt/PauseMenu" + std::to_string(item) + ".txt", RandomBytes(rng, 400));
        LoadPauseMenuTexts();
        // Each line must end with a null inside its buffer; a length of PAUSE_LINE_SIZE - 1 is the
        // longest allowed.
        for (const auto& line : gPauseTexts) ASSERT_LT(std::char_traits<char>::length(line), std::size_t{PAUSE_LINE_SIZE});
    }
}

TEST_F(FileLoadersRandomBytes, StoreRecordsFileNeverCrashesTheStore)
{
    TempFolder folder;
    // The store reads from the temporary folder until it is reset after the loop.
    StoreSetFolder(folder.path().string());
    std::mt19937 rng(6);
    for (int round = 0; round < kRounds / 3; ++round) {
        // Each file starts with the same header line followed by random text. Odd rounds add a
        // closing "end" line, so both endings are tried.
        std::string bytes = "korvane-store\t1\n" + RandomBytes(rng, 200);
        if (round % 2) bytes += "\nend\n";
        PutFile((folder.path() / "store.txt").string(), bytes);
        // Init must succeed whatever followed the header. The stat read below is checked only for
        // not crashing.
        ASSERT_TRUE(SteamAPI_Init());
        int32_t value = 0;
        SteamUserStats()->StatsGetInt("STAT_DEATH_20", &value);
        // Shutting down each round makes the next Init read the new file.
        SteamAPI_Shutdown();
    }
    StoreSetFolder("");
}

}  // namespace
