#include "shell/image_assets.h"

// No image tables exist yet: the screens and stages that fill them bring them along.
uint8_t gStageAssetsLoaded = 0;

void LoadCommonImages() {}
void ReleaseCommonImages() {}
void ReleaseStandardSetImages() {}
void ReleaseStageImages() {}
void ReleaseMapImages() {}
void LoadStandardSetImages(int) {}
void LoadStageImages(int) {}
void LoadMapImages(int) {}
