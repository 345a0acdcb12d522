// The difficulty tuning table: for each difficulty three fire-period parameters
// (columns 0-2, larger = slower fire) and three bullet-speed parameters (columns 3-5).
#pragma once

#include <cstdint>

#include "core/run_state.h"

constexpr int BALANCE_COLUMN_COUNT = 6;

struct BalanceTable {
    int32_t values[DIFFICULTY_COUNT][BALANCE_COLUMN_COUNT];

    int32_t* operator[](int row) { return values[row]; }
    const int32_t* operator[](int row) const { return values[row]; }
};

extern BalanceTable gBalance;
extern const BalanceTable kBuiltInBalance;

// Built-in values, then whatever "data/balance.txt" gives.
void LoadBalanceTable();
