/*
 * Moves a value one step toward a target without passing it. While current differs from target,
 * only the step's size counts and its sign is ignored. The double, 16-bit and 32-bit forms all
 * choose a sign, add, then clamp on the target.
 */
#include "playfield/approach.h"

#include <cmath>
#include <cstdlib>

double Approach(double current, double step, double target)
{
    double s = step;
    if (current < target) s = std::fabs(step);
    else if (current > target) s = -std::fabs(step);
    double n = current + s;
    // A zero step leaves the value unchanged. When current already equals target, a nonzero step
    // is clamped back onto target below.
    if (s == 0.0) return n;
    if (s > 0) return n < target ? n : target;
    return n > target ? n : target;
}

int16_t ApproachInt16(int16_t current, int16_t target, int16_t step)
{
    int16_t s = step;
    if (current < target) s = static_cast<int16_t>(std::abs(static_cast<int>(step)));
    else if (current > target) s = static_cast<int16_t>(-std::abs(static_cast<int>(step)));
    // The sum wraps at 16 bits; for example, 32767 stepping by 1 toward a larger target gives
    // -32768, which is below target and is returned.
    int16_t n = static_cast<int16_t>(current + s);
    if (s > 0) return n < target ? n : target;
    return n <= target ? target : n;
}

int32_t ApproachInt(int32_t current, int32_t target, int32_t step)
{
    int32_t s = step;
    if (current < target) s = static_cast<int32_t>(std::llabs(static_cast<int64_t>(step)));
    else if (current > target) s = static_cast<int32_t>(-std::llabs(static_cast<int64_t>(step)));
    // The sum is formed in 64 bits and then narrowed, so it wraps instead of overflowing.
    int32_t n = static_cast<int32_t>(static_cast<int64_t>(current) + s);
    if (s > 0) return n < target ? n : target;
    return n <= target ? target : n;
}
