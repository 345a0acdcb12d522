#include "tools/soak/map_census.h"

#include <vector>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/stage_start.h"
#include "shell/stage_loading.h"

namespace soak {

namespace {

constexpr int STAGE_COUNT = 8;

// The map converted as the stage loader converts it, from the same reset: the scroll a
// start reads near its checkpoint is the map's, not one left by an earlier start.
bool LoadMap(int stage, int difficulty, std::string* error)
{
    FmfMap map{};
    const std::string path = StageMapPath(stage, difficulty);
    if (LoadFmfFile(&map, path.c_str()) != 1) {
        FreeFmfData(&map);
        *error = "cannot read " + path;
        return false;
    }
    if (!StageMapIntoGrids(&map, stage)) {
        *error = "cannot convert " + path;
        return false;
    }
    return true;
}

}  // namespace

bool MapCensus::Build(std::string* error)
{
    table_.clear();
    const uint16_t stageBefore = gStage, difficultyBefore = gDifficulty;
    bool ok = true;
    for (int stage = 1; stage <= STAGE_COUNT && ok; ++stage) {
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT && ok; ++difficulty) {
            gStage = static_cast<uint16_t>(stage);
            gDifficulty = static_cast<uint16_t>(difficulty);
            ok = LoadMap(stage, difficulty, error);
            std::vector<int> checkpoints;
            for (int checkpoint = 0; ok && checkpoint < CHECKPOINT_COUNT; ++checkpoint)
                if (gCheckpointX[checkpoint] >= 0.0) checkpoints.push_back(checkpoint);
            for (size_t i = 0; i < checkpoints.size() && ok; ++i) {
                // Each start from a freshly converted map, as a continue there starts.
                if (i > 0) ok = LoadMap(stage, difficulty, error);
                if (!ok) break;
                gCheckpointIndex = static_cast<int16_t>(checkpoints[i]);
                StartStageAtCheckpoint();
                table_[{stage, difficulty, checkpoints[i]}] = Count();
            }
        }
    }
    // Nothing of the last start stays behind for the program.
    InitStagePools();
    ResetStageState();
    gCheckpointIndex = 0;
    gStage = stageBefore;
    gDifficulty = difficultyBefore;
    return ok;
}

const Census* MapCensus::At(int stage, int difficulty, int checkpoint) const
{
    const auto found = table_.find({stage, difficulty, checkpoint});
    return found == table_.end() ? nullptr : &found->second;
}

}  // namespace soak
