/*
 * Only the replay and demo modes count; normal and resumed play do not.
 */
#include "shell/replay_playback.h"

#include "shell/run_state.h"

bool IsReplayPlayback()
{
    return gPlayMode == PLAYMODE_REPLAY || gPlayMode == PLAYMODE_DEMO;
}
