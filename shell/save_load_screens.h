// The SAVE and LOAD screens: false when the window was closed.
#pragma once

bool RunSaveScreen();
bool RunLoadScreen(bool* cancelled);
