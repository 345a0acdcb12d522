// Where the view lies on the stage map. gScrollX, gScrollY are minus the map position of
// the view's top-left corner: map = view + (384, 192) - (gScrollX, gScrollY).
#pragma once

extern double gScrollX;
extern double gScrollY;
