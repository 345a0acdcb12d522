// Replay files: the low byte of each ReplayLog element, nothing else, under
// "replay/%s-%09dpts.rpy" (plain difficulty name and score); the attract demo
// "data/mihon.rpy" has the same form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int REPLAY_LIST_MAX = 1000;

struct ReplayListEntry {
    std::string name;
    int32_t index;
};

extern std::vector<ReplayListEntry> gReplayList;   // in name order
extern char gReplayNames[REPLAY_LIST_MAX][32];

// The file name of this run's replay ("replay/HARD-001234500pts.rpy"); empty when
// gDifficulty has no name.
std::string ReplayFileName();

// Writes elements 0 .. gReplayPos - 1. False when it could not be written whole.
bool SaveReplayFile();

// Loads "replay/<name>" into the log and sets gDifficulty from it. False, with the
// log and gDifficulty unchanged, when the file is missing, is not a usable replay
// (shorter than the difficulty and the first seven skill levels, a difficulty
// outside 0-4, a skill level out of range, larger than any run), or when the name
// would leave the replay folder.
bool LoadReplayFile(const char* name);
bool LoadDemoReplay();
// The same checks for a file anywhere, named by its path: for tools that check replays
// kept outside the game's folders.
bool LoadReplayFromPath(const std::string& path);

void AddReplayListEntry(const char* name, int32_t index);
int ScanReplayFolder();
int BuildReplayNameList();
