// The difficulty tuning table: per difficulty, three fire-period parameters (larger =
// slower fire) and three bullet-speed parameters (larger = faster bullets).
#pragma once

#include <cstdint>

#include "shell/run_state.h"

constexpr int BALANCE_COLUMNS = 6;

struct BalanceTable {
    int32_t rows[DIFFICULTY_COUNT][BALANCE_COLUMNS];
    int32_t* operator[](int row) { return rows[row]; }
    const int32_t* operator[](int row) const { return rows[row]; }
};

constexpr BalanceTable BUILT_IN_BALANCE = {{
    {9900, 7200, 4600, 540, 700, 840},     // EASY
    {7700, 5650, 3700, 655, 775, 880},     // NORMAL
    {5500, 4100, 2800, 770, 850, 920},     // HARD
    {3300, 2550, 1900, 885, 925, 960},     // INSANE
    {2450, 1950, 1500, 1000, 1000, 1000},  // ULTRA
}};

extern BalanceTable gBalance;
