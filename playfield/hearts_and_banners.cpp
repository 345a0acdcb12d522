/*
 * Runs two fixed pools, 32 hearts and 2 banners, which callers advance one slot at a time each
 * frame. SpawnHeart claims the first free heart as new; its next UpdateHeart makes it active with
 * a 16 by 16 half size, then collects it when the ship's hit circle reaches it, or frees it once
 * it lies far outside the view. AddBanner claims a free banner; UpdateBanners marks it shown, adds
 * a points line under a victory or time-over line, and frees every banner at the stage-clear leave
 * point.
 */
#include "playfield/hearts_and_banners.h"

#include <cstring>

#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"
#include "core/achievements.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

Heart gHearts[HEART_COUNT];
Banner gBanners[BANNER_COUNT];

namespace {

constexpr uint32_t HEART_AGE_WRAP = 0xFFFF;
constexpr int32_t SECOND_BANNER_DELAY = 80;
constexpr int16_t SECOND_BANNER_DROP = 40;
constexpr int32_t BANNERS_LEAVE_AT = 238;

void SetHeartViewFromMap(Heart& h)
{
    h.viewX = MapToViewX(h.mapX);
    h.viewY = MapToViewY(h.mapY);
}

}  // namespace

void ClearHeartsAndBanners()
{
    // All-zero bytes make every heart HEART_FREE and every banner state 0, so both pools are
    // wholly free.
    std::memset(gHearts, 0, sizeof gHearts);
    std::memset(gBanners, 0, sizeof gBanners);
}

void SpawnHeart(int16_t kind, double x, double y)
{
    for (Heart& h : gHearts) {
        if (h.state != HEART_FREE) continue;
        // The whole slot is value-initialised first, so no field of a collected or dropped heart
        // carries over.
        h = Heart{};
        h.kind = static_cast<uint16_t>(kind);
        h.state = HEART_NEW;
        h.age = 0;
        h.mapX = x;
        h.mapY = y;
        SetHeartViewFromMap(h);
        return;
    }
}

void UpdateHeart(int32_t slot)
{
    if (slot < 0 || slot >= HEART_COUNT) return;
    Heart& h = gHearts[slot];
    h.age = (h.age + 1) % HEART_AGE_WRAP;
    if (h.state == HEART_NEW) {
        h.state = HEART_ACTIVE;
        h.age = 0;
        h.halfWidth = 16;
        h.halfHeight = 16;
        h.pickupRadius = HEART_PICKUP_RADIUS;
    }
    // No pickup while the death timer runs. Squared distance is compared with the squared sum of
    // the two radii, so a ship exactly touching the pickup radius does not collect.
    if (h.state == HEART_ACTIVE && gDeathTimer == 0) {
        const double dx = h.mapX - (gPlayerMapX + gPlayerHitOffsetX);
        const double dy = h.mapY - (gPlayerMapY + gPlayerHitOffsetY);
        const double reach = gPlayerHitRadius + h.pickupRadius;
        if (dx * dx + dy * dy < reach * reach) {
            RequestSoundEffect(0, 4);
            gHeartsCollected += 1;
            const uint16_t kind = h.kind;
            // The kind is kept before the slot is cleared because the shield refill below still
            // needs it.
            h = Heart{};
            // Integer halving: with 5 hearts in the stage the second pickup unlocks it; with 0 or
            // 1 the first does.
            if (gHeartsCollected >= gHeartsInStage / 2) UnlockAchievement(GETHEARTS);
            if (kind <= 1 && gShieldPoints < SHIELD_FULL) {
                const int32_t refilled = gShieldPoints + HEART_SHIELD_GAIN;
                // The refill is capped at SHIELD_FULL; gHeartGetTimer is set only when shield was
                // actually added.
                gShieldPoints = static_cast<uint16_t>(refilled > SHIELD_FULL ? SHIELD_FULL : refilled);
                gHeartGetTimer = 16;
            }
            return;
        }
    }
    SetHeartViewFromMap(h);
    // Map position is turned into view position each frame; margins of three half sizes go to the
    // view test before the slot is freed.
    if (IsViewPointOutsideView(h.viewX, h.viewY, 3.0 * h.halfWidth, 3.0 * h.halfHeight)) h = Heart{};
}

void AddBanner(int16_t kind, int16_t x, int16_t y)
{
    if (kind < 0) return;
    for (Banner& b : gBanners) {
        if (b.state != 0) continue;
        b.state = 1;
        b.timer = 0;
        b.kind = kind;
        b.x = x;
        b.y = y;
        return;
    }
}

void UpdateBanners(int32_t entry)
{
    if (entry < 0 || entry >= BANNER_COUNT) return;
    Banner& b = gBanners[entry];
    if (b.state == 1) b.state = 2;
    // At the leave point each banner clears itself, whatever its kind or state.
    if (gStageClearTimer == BANNERS_LEAVE_AT) {
        b = Banner{};
        return;
    }
    const int16_t stage = static_cast<int16_t>(gStage);
    // Only in stages 1 to 6, and only when the first line's timer equals 80: kind + 2 maps victory
    // (0) to +3 (2) and time over (1) to +0 (3), placed 40 below.
    if ((b.kind == BANNER_VICTORY || b.kind == BANNER_TIME_OVER) && stage >= 1 && stage <= 6 &&
        b.timer == SECOND_BANNER_DELAY) {
        AddBanner(static_cast<int16_t>(b.kind + 2), b.x, static_cast<int16_t>(b.y + SECOND_BANNER_DROP));
    }
}
