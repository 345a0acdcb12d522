#include "playfield/scene_drawing.h"

// Stand-in until the scene drawing is built: effects are updated but not drawn.
void DrawEffect(int16_t /*slot*/) {}
