// The file-side services that start-up and shut-down call, gathered from the option,
// record, balance and table files that now provide them.
#pragma once

#include "shell/balance_table.h"
#include "shell/option_files.h"
#include "shell/record_files.h"
#include "shell/run_state.h"
#include "shell/trig_tables.h"
