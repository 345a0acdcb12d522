// Drawing of the play field's objects, each inside its own update.
#pragma once

#include <cstdint>

// Draws the active effect in a gEffects slot.
void DrawEffect(int16_t slot);
