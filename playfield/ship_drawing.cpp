// The ship, its decoy, the heart items and the clear banners.
#include <algorithm>

#include "core/bitmap_text.h"
#include "core/image_tables.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/draw_helpers.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"

// Nothing is drawn while fast-forwarding or while the death timer runs. The bank frame picks the
// hull image in steps of 5, so the reset value 24 gives flat image 4.
void DrawPlayerShip()
{
    if (gFastForwardPhase != 0 || gDeathTimer != 0) return;
    const int32_t x = MapPixelX(gPlayerMapX), y = MapPixelY(gPlayerMapY);
    DrawCentred(x, y, 1.0, 0.0, ImageAtFlatIndex(IMAGES_SHIP, gPlayerBankFrame / 5));
    // Ship image 17 goes over the hull, shifted left by the recoil.
    DrawCentred(x - gPlayerRecoil, y, 1.0, 0.0, gShipImages[17]);
    // Only a full shield shows. It is drawn half-opaque, 20 pixels left of the ship, as one of
    // four images stepping every 3 frames.
    if (gShieldPoints == SHIELD_FULL) {
        SetBlendMode(KIT_BLEND_ALPHA, 128);
        DrawCentred(x - 20, y, 1.0, 0.0, gShieldImages[(gStageFrame / 3) % 4]);
        ResetDrawBlend();
    }
}

void DrawDecoyAndCursor()
{
    if (gFastForwardPhase != 0 || gDecoyOut == 0) return;
    // The decoy fades with its frame counter and is halved: 4 frames left gives 32, and 16 or more
    // gives 127.
    const int16_t opacity = static_cast<int16_t>(std::min(16 * static_cast<int32_t>(gDecoyOut), 255) / 2);
    const int32_t x = MapPixelX(gDecoyMapX), y = MapPixelY(gDecoyMapY);
    // The two target rings spin opposite ways, each making a full 1024-unit turn every 256 frames.
    const int32_t turn = (4 * gStageFrame) % 1024;
    SetBlendMode(KIT_BLEND_ALPHA, opacity);
    DrawCentred(x, y, 1.0, 0.0, gShipImages[18]);
    DrawCentred(x, y, 1.0, AngleRadians(turn), gTargetImages[0]);
    DrawCentred(x, y, 1.0, AngleRadians(1023 - turn), gTargetImages[1]);
    ResetDrawBlend();
}

void DrawHearts(int16_t slot)
{
    if (slot < 0 || slot >= HEART_COUNT || ObjectsHidden()) return;
    const Heart& h = gHearts[slot];
    if (h.state != HEART_ACTIVE) return;
    const int32_t x = MapPixelX(h.mapX), y = MapPixelY(h.mapY);
    if (IsOffScreen(x, y, h.halfWidth, h.halfHeight)) return;
    // Each heart kind has four animation cells stepping every 4 frames, so kind 2 at stage frame 9
    // uses image 10.
    DrawCentred(x, y, 1.0, 0.0, ImageAtFlatIndex(IMAGES_ITEM, static_cast<int64_t>(h.kind) * 4 + (gStageFrame / 4) % 4));
}

void DrawBanners(int16_t entry)
{
    if (entry < 0 || entry >= BANNER_COUNT || ObjectsHidden()) return;
    const Banner& b = gBanners[entry];
    if (b.state != 2) return;
    // Only banners in state 2 are drawn, and any kind besides the three named shows the +0 text.
    const char* text = b.kind == BANNER_VICTORY     ? "    VICTORY    "
                       : b.kind == BANNER_TIME_OVER ? "   TIME OVER   "
                       : b.kind == BANNER_POINTS_3  ? "UPGRADE POINT  +3"
                                                    : "UPGRADE POINT  +0";
    DrawBigText(b.x, b.y, text, 1);
}
