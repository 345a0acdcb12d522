// Heart items dropped by breakable blocks, and the two big text lines of a stage clear.
#pragma once

#include <cstdint>

constexpr int HEART_COUNT = 32;
constexpr int BANNER_COUNT = 2;
constexpr uint16_t HEART_PICKUP_RADIUS = 14;
constexpr uint16_t HEART_SHIELD_GAIN = 200;
constexpr int32_t BANNER_TIMER_WRAP = 0xFFFF;

enum HeartState : uint32_t { HEART_FREE = 0, HEART_NEW = 1, HEART_ACTIVE = 2 };

struct Heart {
    uint16_t kind;              // 0 and 1 also refill the shield
    uint32_t state;             // HeartState
    uint32_t age;
    double viewX, viewY;        // recomputed from the map position every frame
    double mapX, mapY;          // hearts do not move
    uint16_t pickupRadius;
    int32_t halfWidth, halfHeight;
};

enum BannerKind : int32_t {
    BANNER_VICTORY = 0,         // "    VICTORY    "
    BANNER_TIME_OVER = 1,       // "   TIME OVER   "
    BANNER_POINTS_3 = 2,        // "UPGRADE POINT  +3"
    BANNER_POINTS_0 = 3,        // "UPGRADE POINT  +0"
};

struct Banner {
    int32_t state;              // 0 free, 1 new, 2 shown
    int32_t timer;
    int32_t kind;               // BannerKind
    int16_t x, y;
};

extern Heart gHearts[HEART_COUNT];
extern Banner gBanners[BANNER_COUNT];

void ClearHeartsAndBanners();
// A map position; nothing when all 32 slots are taken.
void SpawnHeart(int16_t kind, double x, double y);
void UpdateHeart(int32_t slot);
// Nothing for a negative kind or when both entries are taken.
void AddBanner(int16_t kind, int16_t x, int16_t y);
void UpdateBanners(int32_t entry);
