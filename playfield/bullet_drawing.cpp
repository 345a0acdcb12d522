// Enemy bullets with their beams and muzzle flashes, and the ship's shots.
#include <algorithm>
#include <cstdlib>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/angles.h"
#include "playfield/draw_helpers.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/rotated_offsets.h"
#include "playfield/scene_drawing.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"

namespace {

// The band between two points, half-width w either side, as a quadrilateral: head side
// first, turned a quarter either way from angle.
void BeamCorners(double headX, double headY, double tailX, double tailY, double w, int angle, double out[8])
{
    // The two sides are the beam angle turned 256 steps back and forward. The same two offsets are
    // added at head and tail, so the band has the same width along its length.
    const int a1 = WrapAngleInt(angle - 256);
    const int a2 = WrapAngleInt(angle + 256);
    const double r2x = RotateOffsetX(0.0, w, 0.0, a2), r2y = RotateOffsetY(0.0, w, 0.0, a2);
    const double r1x = RotateOffsetX(0.0, w, 0.0, a1), r1y = RotateOffsetY(0.0, w, 0.0, a1);
    // The corners run head, tail, tail, head around the band, so the quadrilateral never crosses
    // itself.
    const double corners[8] = {headX + r2x, headY + r2y, tailX + r2x, tailY + r2y,
                               tailX + r1x, tailY + r1y, headX + r1x, headY + r1y};
    std::copy(corners, corners + 8, out);
}

int32_t BulletImage(int32_t typeId, int64_t cell)
{
    // Each bullet type owns ANIM_IMAGE_CELLS consecutive cells; the index is widened to 64 bits
    // before multiplying.
    return ImageAtFlatIndex(IMAGES_BULLET, static_cast<int64_t>(typeId) * ANIM_IMAGE_CELLS + cell);
}

int32_t WeaponImage(uint32_t kind, int64_t cell)
{
    return ImageAtFlatIndex(IMAGES_WEAPON, static_cast<int64_t>(kind) * ANIM_IMAGE_CELLS + cell);
}

}  // namespace

void DrawBullet(Bullet* b)
{
    if (b == nullptr || ObjectsHidden()) return;
    // Every state from active up: a behaviour's own last steps (a charged shot shrinking
    // away in state 4) are still seen.
    if (b->state < BULLET_ACTIVE) return;
    const int32_t hx = MapPixelX(b->mapX), hy = MapPixelY(b->mapY);
    // Culling is by the head position only, so a beam whose head is off screen is not drawn even
    // if its tail is visible.
    if (IsOffScreen(hx, hy, b->size, -1)) return;
    const int32_t ex = MapPixelX(b->targetMapX), ey = MapPixelY(b->targetMapY);
    const int32_t tx = MapPixelX(b->tailMapX), ty = MapPixelY(b->tailMapY);
    // Behaviours fade bullets through signed alphas; the strength is its size.
    const int alpha = std::abs(static_cast<int16_t>(b->alpha));
    const int strength = std::min(alpha, 255);
    double s = b->scalePercent / 100.0;
    ApplyDrawBlend(b->blendMode, strength);
    // A negative alpha still blends at its magnitude but hides the body sprite, leaving only the
    // beam and the flash to show.
    if (b->animFrame >= 0 && static_cast<int16_t>(b->alpha) > 0) {
        DrawCentred(hx, hy, s, AngleRadians(b->drawAngle), BulletImage(b->typeId, b->animFrame));
    }
    if (b->targetMapX > BULLET_NO_TARGET) {
        s = b->beamWidth / 24.0;
        // The beam fades twice as fast as the body: alpha 127 or less gives no beam, and alpha 200
        // gives opacity 146.
        const int opacity = std::min(2 * alpha - 254, 255);
        const int mode = b->blendMode == DRAWBLEND_ADD ? KIT_BLEND_ADD : KIT_BLEND_ALPHA;
        // beamImage indexes gLaserTailImages, so out-of-range values are skipped rather than read.
        if (b->beamImage >= 0 && b->beamImage < LASER_TAIL_IMAGES && opacity > 0) {
            SetBlendMode(mode, opacity);
            double corners[8];
            BeamCorners(ex, ey, tx, ty, b->beamWidth, b->drawAngle, corners);
            DrawQuad(corners, gLaserTailImages[b->beamImage]);
            // Restores the body strength for the head sprite drawn next.
            SetBlendMode(mode, strength);
        }
        if (b->animFrame >= 0) {
            // The beam's end sprite cycles through cells 8..11, moving on every two stage frames.
            DrawCentred(ex, ey, s, AngleRadians(b->drawAngle), BulletImage(b->typeId, 8 + (gStageFrame / 2) % 4));
        }
    }
    // The muzzle flash uses framesAlive 0..3 as its cell and is drawn at the tail along the spawn
    // angle. When a beam was drawn, s here is the beam scale.
    if (b->framesAlive >= 0 && b->framesAlive < 4) {
        DrawCentred(tx, ty, s, AngleRadians(b->spawnAngle), BulletImage(b->typeId, b->framesAlive));
    }
    ResetDrawBlend();
}

void DrawPlayerShot(int16_t slot)
{
    if (slot < 0 || slot >= PLAYER_SHOT_COUNT || ObjectsHidden()) return;
    const PlayerShotPool& s = gPlayerShots;
    if (s.state[slot] != SHOT_FLYING && s.state[slot] != SHOT_ENDING) return;
    const uint32_t kind = s.kind[slot];
    const int32_t frame = static_cast<int32_t>(s.frame[slot]);
    const int32_t x = MapPixelX(s.mapX[slot]), y = MapPixelY(s.mapY[slot]);
    // Slashes are drawn as an additive band from the shot's position to its end point, with no
    // off-screen test.
    if (kind == SHOT_KIND_SLASH || kind == SHOT_KIND_STRONG_SLASH) {
        double corners[8];
        BeamCorners(x, y, MapPixelX(s.endX[slot]), MapPixelY(s.endY[slot]), s.width[slot], s.hitAngle[slot], corners);
        SetBlendMode(KIT_BLEND_ADD, s.alpha[slot]);
        DrawQuad(corners, WeaponImage(kind, frame));
        ResetDrawBlend();
        return;
    }
    if (IsOffScreen(x, y, s.drawSize[slot], -1)) return;
    // Only the add and alpha modes are reset afterwards.
    const bool blended = s.blendMode[slot] == DRAWBLEND_ADD || s.blendMode[slot] == DRAWBLEND_ALPHA;
    ApplyDrawBlend(s.blendMode[slot], s.alpha[slot]);
    if (frame >= 0) {
        DrawCentred(x, y, s.scale[slot] / 100.0, AngleRadians(s.hitAngle[slot]), WeaponImage(kind, frame));
    }
    // The second sprite sits at a stored offset from the ship, and its angle adds the ship's
    // current angle so it turns with the ship. halfAge 0..3 serves as its cell.
    if (s.scaleTarget[slot] > 0.0 && s.halfAge[slot] < 4) {
        DrawCentred(MapPixelX(gPlayerMapX + s.shipOffsetX[slot]), MapPixelY(gPlayerMapY + s.shipOffsetY[slot]),
                    s.scaleTarget[slot] / 100.0, AngleRadians(WrapAngleInt(s.spawnAngle[slot] + gPlayerAngle)),
                    WeaponImage(kind, s.halfAge[slot]));
    }
    if (blended) ResetDrawBlend();
}
