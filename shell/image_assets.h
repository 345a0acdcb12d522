// The image handle tables and their loading and freeing. The tables arrive with the
// screens and stages that draw them; until then these keep start-up and shut-down whole.
#pragma once

#include <cstdint>

extern uint8_t gStageAssetsLoaded;    // stage images and stage sounds are loaded

void LoadCommonImages();
void ReleaseCommonImages();
void LoadStandardSetImages(int stage);
void ReleaseStandardSetImages();
void LoadStageImages(int stage);
void ReleaseStageImages();
void LoadMapImages(int stage);
void ReleaseMapImages();
