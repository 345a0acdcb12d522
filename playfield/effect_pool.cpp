/*
 * Keeps every visual effect in one global pool whose slots LayerRange splits into a back layer and
 * a front layer. SpawnEffect takes the first free slot of a layer, resets it with InitEffect, then
 * fills in position, angles, velocity and scale. UpdateEffectLayer then ages each live record in
 * slot order, re-derives its map position after a view move, runs its kind's behaviour and draws
 * it only once it is active. InitAllEffects zeroes the pool, which makes every slot EFFECT_FREE.
 */
#include "playfield/effect_pool.h"

#include <cstring>

#include "playfield/effect_behaviours.h"
#include "playfield/scene_drawing.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"
#include "core/trig_tables.h"

Effect gEffects[EFFECT_POOL_SIZE];

namespace {

// Layer 1 gives slots 400..439, any other layer 0..399, as a half-open [first, end) range.
void LayerRange(uint16_t layer, int* first, int* end)
{
    if (layer == 1) {
        *first = EFFECT_LAYER1_FIRST;
        *end = EFFECT_POOL_SIZE;
    } else {
        *first = 0;
        *end = EFFECT_LAYER1_FIRST;
    }
}

} // namespace

Effect* EffectAt(int slot)
{
    if (slot < 0 || slot >= EFFECT_POOL_SIZE) return nullptr;
    return &gEffects[slot];
}

void InitAllEffects()
{
    std::memset(gEffects, 0, sizeof gEffects);
}

void InitEffect(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    e->state = EFFECT_NEW;
    e->age = 0;
    e->animFrame = 0;
    e->stopFrames = 0;
    e->moveAngle = 0;
    e->blendMode = DRAWBLEND_NONE;
    e->alpha = 255;
    e->colorR = 255;
    e->colorG = 255;
    e->colorB = 255;
    e->scale = 1.0;
}

int16_t SpawnEffect(int16_t kind, uint16_t drawAngle, uint16_t moveAngle, uint16_t layer,
                    double x, double y, double speed, double scale)
{
    // A negative kind is refused outright. Otherwise kind 105 becomes variant 1 of base kind 5,
    // while kind 140 becomes base kind 40 and is refused below.
    if (kind < 0) return -1;
    uint8_t variant = 0;
    int32_t baseKind = kind;
    if (baseKind >= EFFECT_VARIANT_OFFSET) {
        variant = 1;
        baseKind -= EFFECT_VARIANT_OFFSET;
    }
    // A kind with no behaviour would never be updated and would hold its slot until the
    // stage ends; no effect of such a kind can exist, so it is refused here.
    if (baseKind >= EFFECT_KIND_COUNT) return -1;

    int first, end;
    LayerRange(layer, &first, &end);
    int slot = -1;
    // Takes the lowest free slot in the layer. A full layer gives -1 and no record is touched.
    for (int i = first; i < end; ++i) {
        if (gEffects[i].state == EFFECT_FREE) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;

    InitEffect(static_cast<int16_t>(slot));
    Effect& e = gEffects[slot];
    e.variant = variant;
    e.kind = baseKind;
    e.animFrame = 0;
    e.stopFrames = 0;
    e.mapX = x;
    e.viewX = MapToViewX(x);
    e.mapY = y;
    e.viewY = MapToViewY(y);
    e.drawAngle = drawAngle;
    e.moveAngle = moveAngle;
    e.speed = speed;
    e.scale = scale;
    // Some kinds keep a parameter in moveAngle, so only the table index is folded.
    e.velX = gCosTable[moveAngle & 1023] * speed;
    e.velY = gSinTable[moveAngle & 1023] * speed;
    e.growth = 0.0;
    e.deceleration = 0.0;
    e.radius = 60;
    // Variant effects lose a thirty-second of their start speed per update: speed 4 gives 0.125.
    if (variant == 1) e.deceleration = speed * 0.03125;
    return static_cast<int16_t>(slot);
}

void UpdateEffectLayer(uint16_t layer)
{
    int first, end;
    LayerRange(layer, &first, &end);
    for (int i = first; i < end; ++i) {
        Effect& e = gEffects[i];
        // Skips records whose kind has no behaviour; a zeroed free record has kind 0 and is then
        // skipped by the state test.
        if (e.kind < 0 || e.kind >= EFFECT_KIND_COUNT) continue;
        if (e.state != EFFECT_NEW && e.state != EFFECT_ACTIVE) continue;
        e.age = (e.age + 1) % EFFECT_AGE_WRAP;
        // After a view move the view position is the reference, so the map position is rebuilt
        // from it before the behaviour reads it.
        if (gViewMoved == 1) {
            e.mapX = ConvertX(COORD_VIEW_TO_MAP, e.viewX);
            e.mapY = ConvertY(COORD_VIEW_TO_MAP, e.viewY);
        }
        RunEffectBehaviour(static_cast<int16_t>(i));
        // A record still EFFECT_NEW after its behaviour has run is aged but not drawn this frame.
        if (e.state == EFFECT_ACTIVE) DrawEffect(static_cast<int16_t>(i));
    }
}
