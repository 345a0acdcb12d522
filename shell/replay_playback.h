#pragma once

// True while the play buttons come from the replay log (a replay or the demo).
bool IsReplayPlayback();
