#pragma once

// True while the inputs come from the ReplayLog: a replay or the attract demo.
bool IsReplayPlayback();
