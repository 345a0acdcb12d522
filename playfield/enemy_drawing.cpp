// Enemies with their parts layered around the body, and flyers.
#include <cmath>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/draw_helpers.h"
#include "playfield/part_lists.h"
#include "playfield/scene_drawing.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int32_t RESULT_SCREEN_TIMER = 240;
constexpr int32_t FAR_SIDE_BRIGHTNESS = 192;
constexpr int32_t NEAR_SIDE_BRIGHTNESS = 255;

// Enemies and flyers hide only once the result screen is up: during a replay's
// fast-forward nothing is drawn, but the flash timers that drawing lowers still fall as in a
// drawn frame, because some behaviours read them and a replay watched fast must be the same
// run as one watched at normal speed.
bool HiddenAfterClear() { return gStageClearTimer > RESULT_SCREEN_TIMER; }
bool FastForwarding() { return gFastForwardPhase != 0; }

enum class PartPass { Behind1, Behind2, Front1, Front2 };

// Whether a part of the list walked in this pass is drawn in it, given its owner's turn.
bool InPass(const Part& p, PartPass pass, uint16_t tf)
{
    const bool plain = p.frontWhenTurned == 0 && p.behindWhenTurned == 0;
    switch (pass) {
    case PartPass::Behind1: return p.behindWhenTurned == 1 && tf == 3;
    case PartPass::Behind2: return plain || (p.frontWhenTurned == 1 && tf == 0);
    case PartPass::Front1: return plain || (p.behindWhenTurned == 1 && tf == 0);
    case PartPass::Front2: return p.frontWhenTurned == 1 && tf == 3;
    }
    return false;
}

void DrawPartPass(Enemy* e, const uint16_t* list, PartPass pass)
{
    const uint16_t tf = e->turnFrame;
    const int32_t fallback =
        (pass == PartPass::Behind1 || pass == PartPass::Behind2) ? FAR_SIDE_BRIGHTNESS : NEAR_SIDE_BRIGHTNESS;
    for (int i = 0; i < ENEMY_PART_LIST_SIZE; ++i) {
        Part* p = PartOfEntry(list[i]);
        if (p == nullptr) continue;
        if (tf % 3 != 0 && p->showWhileTurning != 1) continue;
        if (!InPass(*p, pass, tf)) continue;
        p->brightness = p->brightnessOverride >= 0 ? p->brightnessOverride : fallback;
        DrawPart(p, e);
    }
}

}  // namespace

void DrawPart(Part* p, Enemy* owner)
{
    if (p == nullptr || owner == nullptr || HiddenAfterClear()) return;
    if (p->state < PART_ACTIVE || p->turnFrame % 3 != 0 || p->owner == nullptr || p->placed == 0) return;
    const double s = (p->scalePercent / 100.0) * (owner->scalePercent / 100.0);
    if (!(s > 0.0)) return;
    const int32_t x = MapPixelX(p->mapX);
    const int32_t y = MapPixelY(p->mapY + p->drawOffsetY);
    if (IsOffScreen(x, y, p->radius, -1) || p->frame < 0) return;
    // A flash timer below 0 marks a part that never flashes.
    int16_t own = static_cast<int16_t>(p->flashTimer);
    if (own >= 0) {
        own = static_cast<int16_t>(own > 16 ? own - 16 : 0);
        p->flashTimer = static_cast<uint16_t>(own);
    }
    if (FastForwarding()) return;
    const int32_t image = ImageAtFlatIndex(IMAGES_PART, static_cast<int64_t>(p->typeId) * OBJECT_IMAGE_CELLS + p->frame);
    const double radians = AngleRadians(p->drawAngle);
    const int mirror = p->turnFrame == 3 ? 1 : 0;
    ApplyDrawBlend(p->blendMode, p->alpha);
    ApplyBrightness(p->brightness);
    DrawCentred(x, y, s, radians, image, mirror);
    ResetTint();
    ResetDrawBlend();
    if (p->blendMode != DRAWBLEND_ADD && own >= 0) {
        const int ownerFlash = owner->flashTimer;
        const int f = ownerFlash > 0 ? ownerFlash : own;
        DrawHitFlash(x, y, s, radians, image, mirror, f, ownerFlash > 128);
    }
}

void DrawEnemy(Enemy* e)
{
    if (e == nullptr || HiddenAfterClear()) return;
    const double s = e->scalePercent / 100.0;
    if (e->state < ENEMY_ACTIVE || !(s > 0.0)) return;
    e->flashTimer = FallenFlash(e->flashTimer);

    // List A is always drawn behind the body: the stage bosses hang their cores, guns,
    // jaws and chains there without ever setting partsBehind, which only adds the passes
    // that swap parts with the owner's facing.
    const bool behind = e->partsBehind == 1;
    if (behind) DrawPartPass(e, e->partsB, PartPass::Behind1);
    DrawPartPass(e, e->partsA, PartPass::Behind2);
    const int32_t x = MapPixelX(e->mapX);
    const int32_t y = MapPixelY(e->mapY + e->drawOffsetY);
    if (!FastForwarding() && !IsOffScreen(x, y, e->radius, -1) && e->frame >= 0) {
        const int32_t image =
            ImageAtFlatIndex(IMAGES_ENEMY, static_cast<int64_t>(e->typeId) * OBJECT_IMAGE_CELLS + e->frame);
        const double radians = AngleRadians(e->angle);
        ApplyDrawBlend(e->blendMode, e->alpha);
        ApplyBrightness(e->brightness);
        DrawCentred(x, y, s, radians, image);
        ResetTint();
        ResetDrawBlend();
        DrawHitFlash(x, y, s, radians, image, 0, e->flashTimer, e->flashTimer > 128);
    }
    DrawPartPass(e, e->partsB, PartPass::Front1);
    if (behind) DrawPartPass(e, e->partsA, PartPass::Front2);
}

void DrawFlyer(Flyer* f)
{
    if (f == nullptr || HiddenAfterClear() || f->state < FLYER_ACTIVE) return;
    f->flashTimer = FallenFlash(f->flashTimer);
    if (FastForwarding()) return;
    SetBlendMode(KIT_BLEND_NONE, 100);
    const int32_t x = MapPixelX(f->mapX);
    const int32_t y = MapPixelY(f->mapY);
    if (IsOffScreen(x, y, f->radius, -1) || f->frame < 0) return;
    ApplyBrightness(f->brightness);
    DrawCentred(x, y, 1.0, AngleRadians(f->drawAngle),
                ImageAtFlatIndex(IMAGES_FLYER, static_cast<int64_t>(f->kind) * OBJECT_IMAGE_CELLS + f->frame));
    ResetTint();
}
