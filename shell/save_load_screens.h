// The SAVE and LOAD screens: false when the window was closed (then gStageEnd is 1 and
// gStage 0).
#pragma once

#include <cstdint>

bool RunSaveScreen();
// cancelled is set when no game was loaded; otherwise the slot's values are live.
bool RunLoadScreen(bool* cancelled);

// 1 once LOAD has filled the live values from a slot, until the stage loop takes it: a
// stage restarted by a load starts from the slot, never from the stage-start snapshot.
extern uint8_t gSaveSlotLoadedInRun;
