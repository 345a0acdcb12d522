// Everything drawn over the play field, and the stage-result timeline it drives.
#pragma once

#include <cstdint>

// Also ends every frozen frame (pause, warp aiming).
void DrawStatusAndOverlays();
// The score line along the top of the play field.
void DrawHud();

// The stage-clear timeline's frames and the result screen's limit.
constexpr int32_t CLEAR_BANNER_FRAME = 40;
constexpr int32_t CLEAR_TUNE_FRAME = 239;
constexpr int32_t RESULT_SCREEN_FRAME = 240;
