// Everything drawn over the play field, and the stage-result timeline it drives.
#pragma once

void DrawStatusAndOverlays();
