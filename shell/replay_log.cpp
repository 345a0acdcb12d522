/*
 * Defines the shared replay log, empty at start, with its cursor at element 0.
 */
#include "shell/replay_log.h"

std::vector<int32_t> gReplayLog;
int32_t gReplayPos = 0;
