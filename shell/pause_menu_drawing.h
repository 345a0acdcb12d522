// The pause menu over the frozen play field: the five items and the help lines of the
// selected one.
#pragma once

void DrawPauseMenu();
