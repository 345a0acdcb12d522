/*
 * Draws one active effect from the pool. It draws nothing while objects are hidden, for a slot
 * outside the pool, for an effect that is not active, or when its circle lies off screen. It sets
 * blend and an optional tint, then resets both afterwards.
 */
#include "kit/kit.h"
#include "core/image_tables.h"
#include "core/run_state.h"
#include "playfield/draw_helpers.h"
#include "playfield/effect_pool.h"
#include "playfield/scene_drawing.h"
#include "playfield/view_coordinates.h"

void DrawEffect(int16_t slot)
{
    if (slot < 0 || slot >= EFFECT_POOL_SIZE || ObjectsHidden()) return;
    const Effect& e = gEffects[slot];
    if (e.state != EFFECT_ACTIVE) return;
    const int32_t x = MapPixelX(e.mapX), y = MapPixelY(e.mapY);
    if (IsOffScreen(x, y, e.radius, -1)) return;
    ApplyDrawBlend(e.blendMode, e.alpha);
    const bool tinted = e.colorR != 255 || e.colorG != 255 || e.colorB != 255;
    if (tinted) SetTintRGB(e.colorR, e.colorG, e.colorB);
    DrawCentred(x, y, e.scale, AngleRadians(e.drawAngle),
                ImageAtFlatIndex(IMAGES_EFFECT, static_cast<int64_t>(e.kind) * ANIM_IMAGE_CELLS + e.animFrame));
    if (tinted) ResetTint();
    ResetDrawBlend();
}
