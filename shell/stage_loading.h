// The stage loader: the stage's two maps read and turned into grids, the "NOW LOADING"
// frame, the per-stage reset, and the stage's images, sounds and music (kept on a retry).
#pragma once

#include <string>

#include "playfield/fmf_reader.h"

// Prepares gStage for play. False when its background map or its stage map cannot be
// read or is refused (too large, too few layers); the program then shuts down, and a
// message naming the file goes to standard error.
bool LoadStage();

// The play field's per-stage values back to a stage's start (boss and scroll state, the
// enemy bands, the obstacle table, the view, the kill counts); the map's own grids go back
// with their conversion. Test fixtures that set up a stage without map files can call it.
void ResetStageState();

// A stage map read from its file turned into the grids, from the per-stage reset, with the
// stage's drawing parameters; the map's data is freed either way. False when the map is
// refused (too large, too few layers).
bool StageMapIntoGrids(FmfMap* map, int stage);
// The per-stage drawing parameters: tile splits, parallax, background columns and modes.
void SetStageScrollParameters(int stage);

// The files a stage reads: "data/map/stageNN/mapbg.fmf", and "map.fmf" on stages 7 and 8,
// else "map_e.fmf" for EASY and NORMAL and "map_h.fmf" for HARD and above.
std::string StageBackgroundMapPath(int stage);
std::string StageMapPath(int stage, int difficulty);
