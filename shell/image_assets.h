// Loading and freeing the image tables: the common images for the program's life, the
// standard set a stage needs, the stage's own rows and its map chips.
#pragma once

#include <cstdint>

extern uint8_t gStageAssetsLoaded;    // stage images and stage sounds are loaded

void LoadCommonImages();
void ReleaseCommonImages();
// Set 2 for stages 4 to 6, set 1 for any other; a set already loaded stays as it is.
void LoadStandardSetImages(int stage);
void ReleaseStandardSetImages();
// A stage's rows already loaded are kept; another stage's rows are let go first.
void LoadStageImages(int stage);
// Frees only the cells the stage loaded.
void ReleaseStageImages();
void LoadMapImages(int stage);
void ReleaseMapImages();
