#include "core/balance_table.h"

#include <cstdint>
#include <cstdlib>

#include "kit/kit.h"

const BalanceTable kBuiltInBalance = {{
    {9900, 7200, 4600, 540, 700, 840},
    {7700, 5650, 3700, 655, 775, 880},
    {5500, 4100, 2800, 770, 850, 920},
    {3300, 2550, 1900, 885, 925, 960},
    {2450, 1950, 1500, 1000, 1000, 1000},
}};

BalanceTable gBalance = kBuiltInBalance;

namespace {

constexpr int kLastLine = 41;
constexpr int kLineBufferSize = 80;
// The fire-period columns divide, and are multiplied by a frame count in 32 bits:
// keep them positive and well inside that range.
constexpr int32_t kFirePeriodMin = 1;
constexpr int32_t kFirePeriodMax = 1000000;

// Lines 2-6 hold column 0 for the five difficulties, then every 7 lines the next
// column; the two lines between are headings.
bool ValueLine(int line, int* difficulty, int* column)
{
    if (line < 2) return false;
    const int offset = (line - 2) % 7;
    const int col = (line - 2) / 7;
    if (offset >= DIFFICULTY_COUNT || col >= BALANCE_COLUMN_COUNT) return false;
    *difficulty = offset;
    *column = col;
    return true;
}

}  // namespace

void LoadBalanceTable()
{
    gBalance = kBuiltInBalance;
    const int file = OpenDataFile("data/balance.txt");
    if (file == 0) return;
    char line[kLineBufferSize];
    for (int number = 1; number <= kLastLine; ++number) {
        if (ReadDataLine(line, sizeof line, file) < 0) break;
        int difficulty = 0, column = 0;
        if (!ValueLine(number, &difficulty, &column)) continue;
        // Leading blanks, a sign and digits; whatever follows is a comment.
        long parsed = std::strtol(line, nullptr, 10);
        if (parsed > INT32_MAX) parsed = INT32_MAX;
        if (parsed < INT32_MIN) parsed = INT32_MIN;
        const int32_t value = static_cast<int32_t>(parsed);
        if (column < 3 && (value < kFirePeriodMin || value > kFirePeriodMax)) continue;
        gBalance.values[difficulty][column] = value;
    }
    CloseDataFile(file);
}
