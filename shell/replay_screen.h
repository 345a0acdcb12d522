// The replay list screen: the replay files by name, one chosen and loaded into the log.
#pragma once

constexpr int REPLAY_ROWS_SHOWN = 15;

// False when the window was closed (then gStageEnd is 1 and gStage 0). Otherwise true,
// with cancelled clear when a replay was loaded into the log.
bool RunReplayScreen(bool* cancelled);

void DrawReplayList(int cursor, int top, int count);
