// The end of a run: GAME OVER after the last life, GAME END after the last stage, a
// practice stage or the demo's third stage. A normal run stores its records and uploads
// its score; the screen offers SAVE REPLAY, CONTINUE (GAME OVER only) and QUIT or EXIT.
#pragma once

#include <cstdint>

// The menu's first selectable item, fixed as the screen opens: 0 when the replay can be
// saved, else 1; in a replay only QUIT (2) on GAME OVER and EXIT (1) on GAME END.
uint16_t GameOverLowestItem(bool isGameEnd, bool replayCanBeSaved);

// Keep-running flag: false when the window was closed. Sends the run back to the title
// (gStage 0) unless CONTINUE was chosen, which sets gEndReason to END_RESTART.
bool RunGameOverScreen(bool isGameEnd);
