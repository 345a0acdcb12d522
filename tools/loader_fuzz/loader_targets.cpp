/*
 * Builds the loader fuzzer's targets. It writes a seed for each option, record, save slot, replay,
 * text and map file with the game's own writers and the datagen helpers, reads the slot and replay
 * back to prove the seeds load, and pairs each target's file list with a check step. Each check
 * calls the game's loader on whatever the files now hold and returns an empty string when the
 * globals it leaves are in range, else a short reason. The steps share the game's globals, so
 * several set the ones they test (difficulty, pools, replay position) before loading. The seeds
 * must be written before the file lists are gathered, because those lists come from scanning the
 * working folder.
 */
#include "tools/loader_fuzz/loader_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/balance_table.h"
#include "core/input.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/spawn_interface.h"
#include "shell/option_files.h"
#include "shell/pause_menu_texts.h"
#include "shell/record_files.h"
#include "shell/replay_files.h"
#include "shell/save_slot_file.h"
#include "shell/skill_screen.h"
#include "shell/win_main.h"
#include "stages/stage1-4/stage3.h"
#include "tools/datagen/datagen.h"

namespace {

// Spawn code that LoadMazes passes to SpawnEnemy for the maze controller.
constexpr int32_t CODE_MAZE = 64 + 25;
// The slot used by both the seed writer and the slot loaders; with %02d, slot 1 becomes
// Option/sav/save01.dat.
constexpr int SAVE_SLOT = 1;

std::string Fail(const char* what) { return what; }

// Collects regular files below folder whose names start with prefix and end with suffix; an empty
// prefix matches every name. A missing folder or a read error stops the walk through ec and keeps
// what was found so far. The list is sorted because directory order is unspecified, and the fuzzer
// picks files by index; sorting keeps its inputs the same from run to run.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().generic_string();
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the option files, then checks both volumes, the screen size, every key binding and every
// pad binding against its range. The first value out of range is reported.
std::string LoadOptions()
{
    ReadOptionFiles();
    if (gSeVolume > 100 || gMusicVolume > 100) return Fail("a volume above 100");
    if (gScreenSize > 3) return Fail("a screen size above 3");
    for (int32_t key : {gKeyLeft, gKeyRight, gKeyUp, gKeyDown, gKeyShot, gKeyWarp, gKeyScreenShot, gKeyReset, gKeyPause})
        if (key < 1 || key > 255) return Fail("a key binding outside 1-255");
    for (int32_t button : {gPadShot, gPadWarp, gPadScreenShot, gPadPause})
        if (button < 4 || button > 11) return Fail("a pad binding outside 4-11");
    return {};
}

// Each reader fills its per-difficulty array first, and then every difficulty row is checked, so a
// bad value in any row is caught.
std::string LoadRecords()
{
    ReadHiScores();
    ReadBestRanks();
    ReadReachedStages();
    ReadScreenShotNumber();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        if (gHiScores[d] < 0 || gHiScores[d] > 99999999) return Fail("a high score outside 0-99999999");
        if (!IsUsableBestRank(gBestRanks[d])) return Fail("a best rank the game cannot use");
        if (gReachedStage[d] < 0 || gReachedStage[d] > 7) return Fail("a reached stage outside 0-7");
    }
    return {};
}

// The slot summary and the full loader read the same file, so a file one accepts and the other
// refuses counts as a finding. A file both refuse is fine. The summary's outputs are only needed
// for the call itself.
std::string LoadSlot()
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, difficulty = 0, stage = 0, score = 0, lives = 0;
    const bool listed = ReadSaveSlotSummary(SAVE_SLOT, &year, &month, &day, &hour, &minute, &difficulty, &stage,
                                            &score, &lives);
    const bool loaded = LoadSaveSlot(SAVE_SLOT);
    if (listed != loaded) return Fail("the slot list and the loader disagree");
    if (!loaded) return {};
    if (gDifficulty >= DIFFICULTY_COUNT) return Fail("a difficulty outside 0-4");
    if (gStage < 1 || gStage > 7) return Fail("a stage outside 1-7");
    for (int i = 0; i < SKILL_COUNT; ++i)
        if (gSkillLevels[i] > gSkillMaxLevels[i]) return Fail("a skill level above its maximum");
    for (int i = 0; i < STAGE_RANK_COUNT; ++i)
        if (gStageRanks[i] > 6) return Fail("a stage rank above 6");
    return {};
}

// A loaded replay must play out: skill levels at its start, and the log reaching its end.
std::string CheckLoadedReplay()
{
    if (gDifficulty >= DIFFICULTY_COUNT) return Fail("a difficulty outside 0-4");
    uint16_t levels[SKILL_COUNT];
    if (!TakeReplaySkillLevels(levels)) return Fail("no skill levels at the start");
    for (int i = 0; i < SKILL_COUNT; ++i)
        if (levels[i] > gSkillMaxLevels[i]) return Fail("a skill level above its maximum");
    // Each call to TakeReplaySkillLevels moves further through the log. The guard allows at most
    // one call per log entry plus one, so a log that never reports exhaustion ends the loop
    // instead of hanging, and the check below then reports it.
    for (size_t guard = 0; !IsReplayLogExhausted() && guard <= gReplayLog.size(); ++guard) {
        if (!TakeReplaySkillLevels(levels)) break;
    }
    if (!IsReplayLogExhausted()) return Fail("the log never runs out");
    return {};
}

std::string gReplayName;

// Both replay loaders run on every input. gDifficulty starts at normal so that the range check
// reads what the loader left. gReplayPos of 1 skips the log's first entry, which in the seed log
// is the difficulty, so the check starts at the seven skill levels.
std::string LoadReplays()
{
    gDifficulty = DIFF_NORMAL;
    if (LoadReplayFile(gReplayName.c_str())) {
        gReplayPos = 1;
        if (std::string problem = CheckLoadedReplay(); !problem.empty()) return problem;
    }
    if (LoadDemoReplay()) {
        gReplayPos = 1;
        if (std::string problem = CheckLoadedReplay(); !problem.empty()) return problem;
    }
    return {};
}

// For every difficulty row, the first three balance values must be above zero.
std::string LoadBalance()
{
    LoadBalanceTable();
    for (int row = 0; row < DIFFICULTY_COUNT; ++row)
        for (int column = 0; column < 3; ++column)
            if (gBalance[row][column] <= 0) return Fail("a fire interval of 0 or below");
    return {};
}

std::string LoadTexts()
{
    // Texts load once per language, so both language sets go through the same checks.
    for (uint8_t japanese : {0, 1}) {
        gLanguageJapanese = japanese;
        LoadPauseMenuTexts();
        for (const auto& line : gPauseTexts)
            if (strnlen(line, PAUSE_LINE_SIZE) >= PAUSE_LINE_SIZE) return Fail("a pause text not terminated");
        // The skill text buffer is filled with 'x' before each read. A line the reader leaves
        // unwritten then has no terminator and is reported, instead of passing on zeros left from
        // earlier.
        static SkillTexts texts;
        std::memset(texts, 'x', sizeof texts);
        ReadSkillTexts(texts);
        for (const auto& skill : texts)
            for (const auto& line : skill)
                if (strnlen(line, SKILL_TEXT_LINE_SIZE) >= SKILL_TEXT_LINE_SIZE) return Fail("a skill text not terminated");
    }
    return {};
}

// The corners of every layer read back, and the first values past them refused.
std::string ReadCorners(const FmfMap& map)
{
    for (uint8_t layer = 0; layer < map.layerCount; ++layer) {
        if (GetFmfLayer(&map, layer) == nullptr) return Fail("a layer of a loaded map is missing");
        for (uint32_t y : {0u, map.height - 1})
            for (uint32_t x : {0u, map.width - 1})
                if (GetFmfValue(&map, layer, x, y) < 0) return Fail("a value inside a loaded map reads as outside");
    }
    // One past the width, one past the height and one past the last layer must each read as -1.
    if (GetFmfValue(&map, 0, map.width, 0) != -1 || GetFmfValue(&map, 0, 0, map.height) != -1 ||
        GetFmfValue(&map, map.layerCount, 0, 0) != -1)
        return Fail("a value outside a loaded map reads as inside");
    return {};
}

// Parses the bytes straight from memory. The path only chooses the conversion: paths containing
// mapbg go to ConvertBackgroundMap, and all others go to ConvertStageMap. A parse result other
// than 1 is a refusal, after which the zeroed map must still hold no data. Conversion runs only
// when the corners read back, and a parsed map's data is freed whether or not it was converted.
std::string LoadMapBytes(const std::string& path, const std::string& bytes)
{
    FmfMap map{};
    if (ParseFmfMap(&map, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 1) {
        if (map.data != nullptr) return Fail("a refused map kept its data");
        return {};
    }
    std::string problem = ReadCorners(map);
    if (problem.empty()) {
        if (path.find("mapbg") != std::string::npos) {
            ConvertBackgroundMap(&map);
        } else {
            ConvertStageMap(&map);
        }
    }
    FreeFmfData(&map);
    return problem;
}

// The maze controller reads its file when it appears and spawns its cells as children.
std::string LoadMazes()
{
    // Three difficulties times two sub-types gives six maze runs. Before each run, the enemy, part
    // and bullet pools and the obstacle table are cleared, so each run starts from empty pools and
    // not from what the previous run spawned.
    for (uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_HARD}) {
        for (int16_t subType : {0, 1}) {
            gDifficulty = difficulty;
            InitAllEnemies();
            InitAllParts();
            InitAllBullets();
            for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
            gObstacleCount = 0;
            Enemy* maze = SpawnEnemy(CODE_MAZE, 0, 512, nullptr, 0, 0, subType, 0.0, 0.0);
            if (maze == nullptr) return Fail("no slot for the maze");
            EnemyS3_Maze(maze);
        }
    }
    return {};
}

// Sets gDifficulty and gScore before each per-difficulty writer call. Reached stages go out in one
// call after every row is filled. The values stay inside LoadRecords's ranges: scores are 1234500
// times d + 1, far under 99999999, ranks are 3, and reached stages are d + 2.
bool WriteRecordSeeds()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        gDifficulty = static_cast<uint16_t>(d);
        gScore = 1234500 * (d + 1);
        WriteHiScore();
        gBestRanks[d] = 3;
        WriteBestRank();
        gReachedStage[d] = static_cast<int16_t>(d + 2);
    }
    WriteReachedStages();
    gScreenShotNumber = 12;
    WriteScreenShotNumber();
    return true;
}

// A slot whose values sit inside LoadSlot's checks: stage 3, and stage ranks of 4 for the first
// two stages and 0 after that, all at or below 6. It is written to the path the slot loaders read.
bool WriteSlotSeed()
{
    SaveSlotFile slot{};
    slot.year = 2026;
    slot.month = 12;
    slot.day = 12;
    slot.hour = 21;
    slot.minute = 30;
    slot.difficulty = DIFF_HARD;
    slot.stage = 3;
    slot.score = 345600;
    slot.extendProgress = 1000;
    slot.shipSaved = 0;
    slot.lives = 3;
    slot.shieldPoints = 2;
    slot.upgradePointsGained = 3;
    slot.upgradePoints = 1;
    const int32_t levels[SKILL_COUNT] = {4, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < SKILL_COUNT; ++i) slot.skillLevels[i] = levels[i];
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) slot.stageRanks[i] = i < 2 ? 4 : 0;
    char path[64];
    std::snprintf(path, sizeof path, "Option/sav/save%02d.dat", SAVE_SLOT);
    return datagen::WriteFileBytes(path, FormatSaveSlot(slot).data(), FormatSaveSlot(slot).size());
}

// Builds a replay log by hand. It holds the difficulty and seven skill levels, then 600 inputs
// from a linear congruential sequence started at 7 (bits 16 to 21, so each input is 0 to 63), then
// seven levels for the next stage, then 100 frames of shot only.
bool WriteReplaySeeds()
{
    gDifficulty = DIFF_NORMAL;
    gScore = 42000;
    gReplayLog.assign({DIFF_NORMAL, 8, 3, 4, 2, 2, 5, 1});
    uint32_t s = 7;
    for (int frame = 0; frame < 600; ++frame) {
        s = s * 1103515245u + 12345u;
        gReplayLog.push_back(static_cast<int32_t>((s >> 16) & 0x3F));
    }
    for (int level : {4, 2, 3, 1, 2, 3, 1}) gReplayLog.push_back(level);   // the next stage's levels
    for (int frame = 0; frame < 100; ++frame) gReplayLog.push_back(INPUT_SHOT);
    // Puts the position at the log's end: 8 + 600 + 7 + 100 = 715.
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    if (!SaveReplayFile()) return false;
    // Keeps the saved file's bare name for LoadReplays and for the target's path under replay/.
    gReplayName = std::filesystem::path(ReplayFileName()).filename().string();
    std::error_code ec;
    std::filesystem::create_directories("data", ec);
    // A copy under data/ gives the replay target a second seed file. The result reports whether
    // the copy succeeded.
    std::filesystem::copy_file(ReplayFileName(), "data/mihon.rpy", ec);
    return !ec;
}

// Prints the reason to stderr and returns false, so it can sit in the comma expressions that
// return an empty target list.
bool Say(const char* what)
{
    std::fprintf(stderr, "loader_fuzz: %s\n", what);
    return false;
}

}  // namespace

std::vector<LoaderTarget> MakeSeedsAndTargets()
{
    InitGlobals();   // the difficulty names the replay files are named by
    std::error_code ec;
    // The replay target's files live under replay/, which is created here before any seed is
    // written.
    std::filesystem::create_directories("replay", ec);
    // Default bindings plus an in-range volume and screen size give WriteOptionFiles a seed that
    // LoadOptions accepts.
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    gSeVolume = 80;
    gMusicVolume = 60;
    gScreenSize = 1;
    WriteOptionFiles();
    if (!WriteRecordSeeds() || !WriteSlotSeed() || !WriteReplaySeeds())
        return Say("the seed files could not be written"), std::vector<LoaderTarget>{};
    if (datagen::WriteTexts("data") < 0 || datagen::WriteMaps("data") < 0)
        return Say("the stand-in data set's texts and maps could not be written"), std::vector<LoaderTarget>{};
    // Reading the slot and replay seeds back shows that fuzzing starts from accepted inputs. A
    // seed refused by its own loader ends setup before any mutation.
    if (!LoadSaveSlot(SAVE_SLOT) || !LoadReplayFile(gReplayName.c_str()))
        return Say("a seed is refused by its own loader"), std::vector<LoaderTarget>{};

    // The option and record targets start with no files, and the loop below fills them from
    // Option/. Only the fmf target uses loadBytes, and it has no load step.
    std::vector<LoaderTarget> targets = {
        {"option", {}, LoadOptions},
        {"record", {}, LoadRecords},
        {"save slot", FilesUnder("Option/sav", "save", ".dat"), LoadSlot},
        {"balance", {"data/balance.txt"}, LoadBalance},
        {"replay", {"replay/" + gReplayName, "data/mihon.rpy"}, LoadReplays},
        {"text", FilesUnder("data/txt", "", ".txt"), LoadTexts},
        {"fmf", FilesUnder("data/map", "map", ".fmf"), nullptr, LoadMapBytes},
        {"maze", FilesUnder("data/map", "meiro", ".fmf"), LoadMazes},
    };
    // Each .dat file under Option/ outside sav/ goes to the record target (index 1) when its name
    // starts with score, rank or start or is savess.dat; every other one goes to the option target
    // (index 0). These indices must match the order of the list above.
    for (const std::string& file : FilesUnder("Option", "", ".dat")) {
        const std::string name = std::filesystem::path(file).filename().string();
        if (file.find("/sav/") != std::string::npos) continue;
        const bool record = name.rfind("score", 0) == 0 || name.rfind("rank", 0) == 0 ||
                            name.rfind("start", 0) == 0 || name == "savess.dat";
        targets[record ? 1 : 0].files.push_back(file);
    }
    // A target without files would have nothing to mutate, so a single empty list drops every
    // target.
    for (LoaderTarget& target : targets) {
        if (target.files.empty()) return Say(("no seed files for " + target.name).c_str()), std::vector<LoaderTarget>{};
    }
    return targets;
}
