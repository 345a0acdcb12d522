// Stand-in until the status strip and result screen land: nothing is drawn.
#include "shell/status_overlays.h"

void DrawStatusAndOverlays() {}
