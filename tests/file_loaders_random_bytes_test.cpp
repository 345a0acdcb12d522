// Random bytes into every loader: nothing may crash (the sanitizer build watches for
// overruns), and whatever loads is a state the game can use.
#include <gtest/gtest.h>

#include <random>
#include <string>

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
#include "tests/temp_folder.h"

namespace {

// Mostly digits, blanks and signs, so that many inputs get past the first character.
std::string RandomBytes(std::mt19937& rng, std::size_t maxLength)
{
    static const char kLikely[] = "0123456789 -+\r\n\t";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 3), likely(0, sizeof kLikely - 2);
    std::string s(length(rng), '\0');
    for (char& c : s) c = pick(rng) == 0 ? static_cast<char>(byte(rng)) : kLikely[likely(rng)];
    return s;
}

constexpr int kRounds = 300;

using FileLoadersRandomBytes = GameStateTest;

TEST_F(FileLoadersRandomBytes, OptionsAndRecordsStayUsable)
{
    TempFolder folder(true);
    std::mt19937 rng(1);
    const char* files[] = {"Option/volumese.dat", "Option/volumemusic.dat", "Option/screen.dat",
                           "Option/confKey0.dat", "Option/confKey8.dat", "Option/confPad0.dat",
                           "Option/confPad3.dat", "Option/score0.dat", "Option/rank0.dat",
                           "Option/start0.dat", "Option/savess.dat"};
    for (int round = 0; round < kRounds; ++round) {
        for (const char* file : files) PutFile(file, RandomBytes(rng, 24));
        ReadOptionFiles();
        ReadHiScores();
        ReadBestRanks();
        ReadReachedStages();
        ReadScreenShotNumber();
        ASSERT_LE(gSeVolume, 100);
        ASSERT_LE(gMusicVolume, 100);
        ASSERT_LE(gScreenSize, 3);
        ASSERT_TRUE(gKeyLeft >= 1 && gKeyLeft <= 255);
        ASSERT_TRUE(gKeyPause >= 1 && gKeyPause <= 255);
        ASSERT_TRUE(gPadShot >= 4 && gPadShot <= 11);
        ASSERT_TRUE(gPadPause >= 4 && gPadPause <= 11);
        ASSERT_TRUE(gHiScores[0] >= 0 && gHiScores[0] <= 99999999);
        ASSERT_TRUE(IsUsableBestRank(gBestRanks[0]));
        ASSERT_TRUE(gReachedStage[0] >= 0 && gReachedStage[0] <= 7);
    }
}

TEST_F(FileLoadersRandomBytes, SaveSlotsLoadOnlyUsableStates)
{
    TempFolder folder(true);
    std::mt19937 rng(2);
    for (int round = 0; round < kRounds; ++round) {
        PutFile("Option/sav/save01.dat", RandomBytes(rng, 120));
        if (!LoadSaveSlot(1)) continue;
        ASSERT_LT(gDifficulty, DIFFICULTY_COUNT);
        ASSERT_TRUE(gStage >= 1 && gStage <= 7);
        for (int i = 0; i < SKILL_COUNT; ++i) ASSERT_LE(gSkillLevels[i], gSkillMaxLevels[i]);
        for (int i = 0; i < STAGE_RANK_COUNT; ++i) ASSERT_LE(gStageRanks[i], 6);
    }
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
        if (!LoadReplayFile("r.rpy")) continue;
        ASSERT_LT(gDifficulty, DIFFICULTY_COUNT);
        uint16_t levels[SKILL_COUNT];
        ASSERT_TRUE(TakeReplaySkillLevels(levels));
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
        for (int item = 1; item <= PAUSE_ITEM_COUNT; ++item)
            PutFile("data/txt/PauseMenu" + std::to_string(item) + ".txt", RandomBytes(rng, 400));
        LoadPauseMenuTexts();
        for (const auto& line : gPauseTexts) ASSERT_LT(std::char_traits<char>::length(line), std::size_t{PAUSE_LINE_SIZE});
    }
}

TEST_F(FileLoadersRandomBytes, StoreRecordsFileNeverCrashesTheStore)
{
    TempFolder folder;
    StoreSetFolder(folder.path().string());
    std::mt19937 rng(6);
    for (int round = 0; round < kRounds / 3; ++round) {
        std::string bytes = "korvane-store\t1\n" + RandomBytes(rng, 200);
        if (round % 2) bytes += "\nend\n";
        PutFile((folder.path() / "store.txt").string(), bytes);
        ASSERT_TRUE(SteamAPI_Init());
        int32_t value = 0;
        SteamUserStats()->StatsGetInt("STAT_DEATH_20", &value);
        SteamAPI_Shutdown();
    }
    StoreSetFolder("");
}

}  // namespace
