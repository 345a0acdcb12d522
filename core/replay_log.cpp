/*
 * Holds the ReplayLog and the position of its next element, and hands out the skill levels
 * recorded for a stage.
 */
#include "core/replay_log.h"

std::vector<int32_t> gReplayLog;
int32_t gReplayPos = 0;

bool IsReplayLogExhausted()
{
    // A negative position counts as run out too.
    return gReplayPos < 0 || static_cast<std::size_t>(gReplayPos) >= gReplayLog.size();
}

bool TakeReplaySkillLevels(uint16_t levels[SKILL_COUNT])
{
    const std::size_t size = gReplayLog.size();
    // All seven are checked before any is stored: position 10 in a log of 16 fails, since 17 > 16.
    bool usable = gReplayPos >= 0 && static_cast<std::size_t>(gReplayPos) + SKILL_COUNT <= size;
    for (int i = 0; usable && i < SKILL_COUNT; ++i) {
        const int32_t level = gReplayLog[static_cast<std::size_t>(gReplayPos) + i];
        usable = level >= 0 && level <= gSkillMaxLevels[i];
    }
    if (!usable) {
        // Parking the position at the end makes IsReplayLogExhausted true from now on.
        gReplayPos = static_cast<int32_t>(size);
        return false;
    }
    for (int i = 0; i < SKILL_COUNT; ++i) levels[i] = static_cast<uint16_t>(gReplayLog[static_cast<std::size_t>(gReplayPos) + i]);
    gReplayPos += SKILL_COUNT;
    return true;
}
