#include "playfield/balance_access.h"

#include <algorithm>

#include "core/play_state.h"
#include "core/balance_table.h"
#include "core/run_state.h"

namespace {

int BalanceRow()
{
    if (gCeaseFire != 0) return DIFF_INSANE;
    // A difficulty outside the table reads the last row rather than past it.
    return std::min<int>(gDifficulty, DIFF_ULTRA);
}

// Columns outside the three of a group are held to the group instead of reading past it.
int FirePeriodColumn(int16_t column) { return std::clamp<int>(column, 0, 2); }

// 32-bit arithmetic that wraps as the game's always has, without undefined overflow.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(v); }

int32_t FirePeriodValue(int16_t column, uint8_t blend)
{
    int c = FirePeriodColumn(column);
    int32_t v = gBalance[BalanceRow()][c];
    if (!blend) return v;
    int32_t ultra = gBalance[DIFF_ULTRA][c];
    return Wrap32(Wrap32(static_cast<int64_t>(v) - ultra) / 2 + static_cast<int64_t>(ultra));
}

} // namespace

int32_t BalancedInterval(int16_t column, int32_t factor, uint8_t blend)
{
    int32_t v = FirePeriodValue(column, blend);
    int32_t interval = Wrap32(static_cast<int64_t>(v) * factor) / 1000;
    return interval < 2 ? 2 : interval;
}

double BalancedRate(int16_t column, double x, uint8_t blend)
{
    if (x == 0.0) return x;
    int32_t v = FirePeriodValue(column, blend);
    // A parameter of 0 (a damaged balance file) is read as 1, the fastest turning, rather
    // than dividing by zero.
    if (v == 0) v = 1;
    return x * 1000.0 / v;
}

double BalancedBulletSpeed(int16_t column, double speed)
{
    int c = 3 + FirePeriodColumn(column);
    double s = static_cast<double>(gBalance[BalanceRow()][c]) * speed / 850.0 * 1.25;
    return s > 16.0 ? 16.0 : s;
}

int32_t StretchDelayForEasy(int32_t frames)
{
    if (gDifficulty == DIFF_EASY || gDifficulty == DIFF_NORMAL)
        return Wrap32(static_cast<int64_t>(frames) * 19) / 14;
    return frames;
}
