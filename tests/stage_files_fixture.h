// Stage map files on disk, as the stage loader reads them: a small background map and the
// play fixture's stage map under data/map/stageNN/, for every stage and difficulty.
#pragma once

#include <string>
#include <vector>

#include "shell/stage_loading.h"
#include "tests/file_fixtures.h"
#include "tests/fmf_fixture.h"
#include "tests/play_fixture.h"

namespace stage_files {

inline std::string Bytes(const FmfFixture& map)
{
    const std::vector<uint8_t> bytes = map.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// 12 x 7 cells of 64 pixels, two 8-bit layers.
inline FmfFixture BackgroundMap()
{
    FmfFixture map(12, 7, 2, 8, 0);
    for (uint32_t i = 0; i < map.values.size(); ++i) map.values[i] = i % 7;
    return map;
}

inline void WriteBackgroundMap(int stage) { PutFile(StageBackgroundMapPath(stage), Bytes(BackgroundMap())); }

// Every map file a stage can read on any difficulty.
inline void WriteStageMaps(int stage)
{
    WriteBackgroundMap(stage);
    const std::string map = Bytes(play_fixture::StageMap());
    if (stage >= 7) {
        PutFile(StageMapPath(stage, DIFF_NORMAL), map);
    } else {
        PutFile(StageMapPath(stage, DIFF_EASY), map);
        PutFile(StageMapPath(stage, DIFF_HARD), map);
    }
}

inline void WriteAllStageMaps()
{
    for (int stage = 1; stage <= 8; ++stage) WriteStageMaps(stage);
}

}  // namespace stage_files
