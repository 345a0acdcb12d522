/*
 * Gates firing for enemies and parts. A frame fires only when the object's fireClock modulo the
 * balance-scaled period equals the scaled phase, its cooldown is not above zero and the turnFrame
 * of the enemy or owner is a multiple of 3. Firing then restarts the cooldown.
 */
#include "playfield/fire_timing.h"

#include "playfield/balance_access.h"

namespace {

int32_t Scaled(int32_t balanceParam, int16_t frames, uint8_t blend)
{
    // A frame count of 0 returns 0 without calling BalancedInterval.
    if (frames == 0) return 0;
    return BalancedInterval(static_cast<int16_t>(balanceParam), frames, blend);
}

} // namespace

bool IsFireTime(Enemy* enemy, int16_t period, int16_t phase, int32_t balanceParam)
{
    if (!enemy) return false;
    const int32_t p = Scaled(balanceParam, period, 0);
    if (p == 0) return false;   // no period: a remainder by 0 would be undefined
    int32_t q = Scaled(balanceParam, phase, 0);
    if (q >= p) q = p - 1;
    if (enemy->fireClock % p != q || enemy->fireCooldown > 0 || enemy->turnFrame % 3 != 0) return false;
    // With p 60 and q 10, the enemy fires when fireClock % 60 is 10, and the cooldown is set to
    // 59.
    enemy->fireCooldown = static_cast<int16_t>(p - 1);
    return true;
}

bool IsPartFireTime(Part* part, int16_t period, int16_t phase, int32_t balanceParam, uint8_t blend)
{
    if (!part || !part->owner) return false;
    const int32_t p = Scaled(balanceParam, period, blend);
    if (p == 0) return false;
    int32_t q = Scaled(balanceParam, phase, blend);
    if (q == p) q = p - 1;
    if (part->fireClock % p != q || part->fireCooldown > 0 || part->owner->turnFrame % 3 != 0) return false;
    part->fireCooldown = static_cast<int16_t>(p - 1);
    return true;
}
