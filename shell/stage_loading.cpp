/*
 * Prepares a stage: LoadStage stops the music and resets the player. It reads and converts the
 * background map, then reads the stage map and converts it into the play grids through
 * StageMapIntoGrids, which first clears the per-stage state. Assets are loaded only when this is
 * not a retry, and the music comes last. One FmfMap is reused, so the background's data is freed
 * before the stage map is read into it. An unreadable or oversized map prints its path to stderr
 * and makes LoadStage return false.
 */
#include "shell/stage_loading.h"

#include <cstdio>

#include "core/bitmap_text.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/staff_roll.h"
#include "kit/kit.h"
#include "playfield/enemy_update.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/player_ship.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_codes.h"
#include "playfield/stage_start.h"
#include "shell/frame_end.h"
#include "shell/image_assets.h"
#include "shell/result_sequence.h"

namespace {

constexpr int LAST_RECORDED_STAGE = 7;
constexpr int LAST_STAGE_WITH_TUNE = 7;
constexpr int STAGE_TUNE_SLOT = 0;

}  // namespace

bool StageMapIntoGrids(FmfMap* map, int stage)
{
    // The state is cleared before conversion because the conversion fills in the grids,
    // checkpoints and quota afresh.
    ResetStageState();
    const bool converted = ConvertStageMap(map);
    // The file data is freed whether or not the conversion succeeded.
    FreeFmfData(map);
    if (!converted) return false;
    SetStageScrollParameters(stage);
    // A map without quota chips still ends at its boss.
    if (gKillQuota == 0) gKillQuota = 1;
    return true;
}

namespace {

// A map that cannot be used ends the program; the player is told which file it was.
bool ReadMapOrSay(FmfMap* map, const std::string& path)
{
    if (LoadFmfFile(map, path.c_str()) == 1) return true;
    std::fprintf(stderr, "korvane: cannot read the stage map %s\n", path.c_str());
    return false;
}

void RaiseReachedStage(int stage)
{
    // Only normal or resumed runs outside practice record progress, and only for stages up to 7.
    // The value only rises: with stage 3 reached, loading stage 2 leaves it at 3.
    if ((gPlayMode == PLAYMODE_NORMAL || gPlayMode == PLAYMODE_RESUMED) && gPractice == 0 &&
        stage <= LAST_RECORDED_STAGE && gDifficulty < DIFFICULTY_COUNT && gReachedStage[gDifficulty] < stage) {
        gReachedStage[gDifficulty] = static_cast<int16_t>(stage);
    }
}

void ShowLoadingFrame()
{
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
    DrawBigText(233, 231, "NOW LOADING", 0);
    // The result is ignored here.
    FinishFrame();   // a close is noticed by the first frame of the stage
}


void LoadStageAssets(int stage)
{
    LoadMapImages(stage);   // lets another stage's chips go first
    LoadStandardSetImages(stage);
    LoadStageImages(stage);
    LoadStageSoundEffects(stage);
}

}  // namespace

void ResetStageState()
{
    gBossGauge = 0;
    gBossGaugeVisible = 0;
    // Each enemy band's end goes back to that band's start, which empties the band.
    for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
    gSavedScrollSpeed = 0.0;
    gBossSlot = -1;
    gBossScrollDir = -1;
    gBossWallMode = -1;
    gBossWallPattern = -1;
    gExtraHammersFlag = -1;
    gViewLeft = gViewTop = gViewRight = gViewBottom = 0;
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
    gLoopIndex = -1;
    gScrollSpeed = 0.0;
    gLoopDone[0] = gLoopDone[1] = 0;
    gScrollDir = 0;
    gFrontTilesBeforeBand5 = 0;
    gDrillRide = 0;
    gQuotaArmed = 0;
    gBossPresent = 0;
    gPlayerAngle = 0;
    gFadeLevel = 0;
    gResultBonus = 0;
    gBgVisible[0] = gBgVisible[1] = 1;
    gKillCount = 0;
    gDestroyCount = 0;
    // The ship is placed anew at the checkpoint, so a decoy still out would stand where
    // nothing warped from, and a shake would outlive the frame that started it.
    gDecoyOut = 0;
    StopScreenShake();
    // The grids, checkpoints, event points, loops, quota and heart count go back with
    // the conversion itself.
}

std::string StageBackgroundMapPath(int stage)
{
    char path[64];
    std::snprintf(path, sizeof path, "data/map/stage%02d/mapbg.fmf", stage);
    return path;
}

std::string StageMapPath(int stage, int difficulty)
{
    // Stage 3 at DIFF_NORMAL or below reads data/map/stage03/map_e.fmf, and above it map_h.fmf.
    // Stages 7 and 8 always read map.fmf.
    const char* name = stage >= 7 ? "map" : difficulty <= DIFF_NORMAL ? "map_e" : "map_h";
    char path[64];
    std::snprintf(path, sizeof path, "data/map/stage%02d/%s.fmf", stage, name);
    return path;
}

void SetStageScrollParameters(int stage)
{
    // From stage 4 on the terrain splits at chip 128, and before that at 256.
    gTerrainSplitChip = stage >= 4 ? 128 : 256;
    gBackTileSplitChip = 128;
    gBgParallaxDivisor[0] = 8.0;
    gBgParallaxDivisor[1] = 2.0;
    gBgColumns[0] = gBgColumns[1] = 12;
    // Only stages 1, 6 and 7 change the defaults of divisors 8 and 2 and 12 columns. Stage 1 has
    // wider layers with 14 columns.
    switch (stage) {
    case 1:
        gBgParallaxDivisor[0] = 3.0;
        gBgColumns[0] = gBgColumns[1] = 14;
        break;
    case 6:
        gBgParallaxDivisor[0] = 3.0;
        break;
    case 7:
        gBgParallaxDivisor[0] = 3.0;
        gBgParallaxDivisor[1] = 1.5;
        break;
    default:
        break;
    }
    gBgMode = 0;
    for (int layer = 0; layer < BG_LAYER_COUNT; ++layer) {
        gBgColumnBase[layer] = 0;
        gBgShiftX[layer] = gBgShiftY[layer] = 0;
        gBgLoopX[layer] = gBgLoopY[layer] = 1;
    }
}

bool LoadStage()
{
    const int stage = static_cast<int16_t>(gStage);
    StopMusic();
    ResetPlayerForStage();
    // Checkpoint 0 is the stage's start. Deaths and the stage 7 boss phase are reset only then and
    // carry over a restart from a later checkpoint.
    if (gCheckpointIndex == 0) {
        gDeaths = 0;
        gStage7BossPhase = 0;
    }
    gStageRank = 0;
    gHeartsCollected = 0;
    gHeartsInStage = 0;
    gStaffLineCount = 0;
    gStaffRollOffset = 0;

    FmfMap map{};
    const std::string backgroundPath = StageBackgroundMapPath(stage);
    if (!ReadMapOrSay(&map, backgroundPath)) return false;
    // This is raised only once the background map has been read. It happens even if the stage map
    // fails afterwards.
    RaiseReachedStage(stage);
    ConvertBackgroundMap(&map);   // a background too large to hold stays empty: only drawing reads it
    FreeFmfData(&map);

    const std::string stagePath = StageMapPath(stage, gDifficulty);
    if (!ReadMapOrSay(&map, stagePath)) return false;

    // The loading frame is shown once both maps have been read, before the slower conversion and
    // asset loading.
    ShowLoadingFrame();
    if (!StageMapIntoGrids(&map, stage)) {
        std::fprintf(stderr, "korvane: the stage map %s is larger than %dx%d tiles or has fewer than %d layers\n",
                     stagePath.c_str(), MAP_GRID_COLUMNS, MAP_GRID_ROWS, STAGE_MAP_LAYERS);
        return false;
    }

    // A retry keeps the images and sounds of the load before it.
    if (gRetry == 0) LoadStageAssets(stage);
    // Stage 8 loads its music set, but no tune is started for it here.
    if (stage >= 1 && stage <= 8) LoadMusicSet(stage);
    if (stage <= LAST_STAGE_WITH_TUNE) PlayMusic(STAGE_TUNE_SLOT);

    gStageAssetsLoaded = 1;
    // Clearing the flag lets the next load of a stage load its assets again.
    gRetry = 0;
    ResetMusicVolumes();
    return true;
}
