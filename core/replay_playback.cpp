/*
 * Decides from gPlayMode alone whether inputs come from the ReplayLog.
 */
#include "core/replay_playback.h"

#include "core/run_state.h"

bool IsReplayPlayback()
{
    return gPlayMode == PLAYMODE_REPLAY || gPlayMode == PLAYMODE_DEMO;
}
