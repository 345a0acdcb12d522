/*
 * Saves, loads and lists replay files. A replay is stored as one byte per log element. Loading
 * reads the bytes back sign-extended and checks the leading difficulty and skill levels. Only
 * after those checks does it replace gReplayLog, set gDifficulty and point gReplayPos past the
 * difficulty. The folder scan keeps plain files with an .rpy extension and a name of usable length
 * and sorts them. BuildReplayNameList then copies them into the fixed name table that the list
 * screen draws.
 */
#include "shell/replay_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "shell/write_whole_file.h"

std::vector<ReplayListEntry> gReplayList;
char gReplayNames[REPLAY_LIST_MAX][32] = {};

namespace {

// About 78 hours of play at one byte a frame: no real run comes near it.
constexpr std::size_t kMaxReplayBytes = 16u << 20;
// The minimum of 4 is the extension alone. The maximum of 28 plus the terminator fits a 32-byte
// gReplayNames row.
constexpr std::size_t kMinNameLength = 4;
constexpr std::size_t kMaxNameLength = 28;

bool HasReplayExtension(const std::string& name)
{
    // Folders copied from Windows may carry ".RPY"; its file search ignores case.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rpy";
}

// The difficulty and the first stage's seven skill levels are needed before the
// first frame; they must be there and usable.
bool IsUsableReplay(const std::vector<int32_t>& log)
{
    if (log.size() < 1 + SKILL_COUNT) return false;
    if (log[0] < 0 || log[0] >= DIFFICULTY_COUNT) return false;
    for (int i = 0; i < SKILL_COUNT; ++i)
        if (log[1 + i] < 0 || log[1 + i] > gSkillMaxLevels[i]) return false;
    return true;
}

bool LoadReplayFrom(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<int32_t> log;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::size_t count = static_cast<std::size_t>(in.gcount());
        // Checked before appending, so a file over 16 MiB is refused without the log ever growing
        // past that size.
        if (log.size() + count > kMaxReplayBytes) return false;
        for (std::size_t i = 0; i < count; ++i)
            log.push_back(static_cast<int8_t>(static_cast<unsigned char>(buffer[i])));   // sign-extended
    }
    // Reaching the end of the file sets eof and fail, which are expected here; only bad() marks a
    // read error.
    if (in.bad() || !IsUsableReplay(log)) return false;
    gReplayLog = std::move(log);
    gDifficulty = static_cast<uint16_t>(gReplayLog[0]);
    // Position 1 starts playback at the first skill level, past the difficulty in element 0.
    gReplayPos = 1;
    return true;
}

}  // namespace

std::string ReplayFileName()
{
    if (gDifficulty >= DIFFICULTY_COUNT || gDifficultyNames[gDifficulty][0] == '\0') return {};
    char name[64];
    // %.7s takes at most seven characters of the name, and %09d pads the score to nine digits.
    std::snprintf(name, sizeof name, "replay/%.7s-%09dpts.rpy", gDifficultyNames[gDifficulty], gScore);
    return name;
}

bool SaveReplayFile()
{
    const std::string path = ReplayFileName();
    if (path.empty()) return false;
    // A negative position writes nothing. A position beyond the log is cut to the log's size, so
    // position 500 on 300 elements writes 300 bytes.
    std::size_t count = gReplayPos < 0 ? 0 : static_cast<std::size_t>(gReplayPos);
    count = std::min(count, gReplayLog.size());
    std::string bytes(count, '\0');
    // Only the low byte is kept, so only elements from -128 to 127 come back unchanged after
    // LoadReplayFrom's sign extension.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(gReplayLog[i] & 0xFF);
    return WriteFileWhole(path, bytes);
}

bool LoadReplayFile(const char* name)
{
    // Names come from the folder listing; one that reaches elsewhere is refused.
    if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr ||
        std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return LoadReplayFrom(std::string("replay/") + name);
}

bool LoadDemoReplay()
{
    return LoadReplayFrom("data/mihon.rpy");
}

bool LoadReplayFromPath(const std::string& path) { return LoadReplayFrom(path); }

void AddReplayListEntry(const char* name, int32_t index)
{
    gReplayList.push_back(ReplayListEntry{name, index});
}

int ScanReplayFolder()
{
    gReplayList.clear();
    std::vector<std::string> names;
    std::error_code ec;
    // Errors end the walk through error_code rather than exceptions, so a missing replay folder
    // gives an empty list.
    for (std::filesystem::directory_iterator it("replay", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a directory and goes on to the name
        // checks.
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() < kMinNameLength || name.size() > kMaxNameLength || !HasReplayExtension(name)) continue;
        names.push_back(name);
    }
    // The directory lists in no fixed order here; the player sees the names sorted.
    std::sort(names.begin(), names.end());
    // Cutting after the sort keeps the first REPLAY_LIST_MAX names in name order, not the first
    // ones the folder returned.
    if (names.size() > static_cast<std::size_t>(REPLAY_LIST_MAX)) names.resize(REPLAY_LIST_MAX);
    // index is each file's place in the sorted list; the list screen shows it plus one.
    for (std::size_t i = 0; i < names.size(); ++i) AddReplayListEntry(names[i].c_str(), static_cast<int32_t>(i));
    return static_cast<int>(gReplayList.size());
}

int BuildReplayNameList()
{
    const int count = ScanReplayFolder();
    for (int i = 0; i < count; ++i)
        std::snprintf(gReplayNames[i], sizeof gReplayNames[i], "%s", gReplayList[static_cast<std::size_t>(i)].name.c_str());
    return count;
}
