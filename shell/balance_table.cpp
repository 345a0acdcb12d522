/*
 * Holds the live tuning table, initialised from BUILT_IN_BALANCE.
 */
#include "shell/balance_table.h"

BalanceTable gBalance = BUILT_IN_BALANCE;
