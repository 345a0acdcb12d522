/*
 * Gives each effect kind its per-frame update through kBehaviours, which is indexed by kind;
 * RunEffectBehaviour looks up the slot's kind and calls that routine with the slot. Most kinds
 * check EFFECT_NEW on their first update to set radius, blend and alpha and mark themselves
 * active, then hand over to a shared mover. The mover advances animFrame from the effect's age and
 * frees the slot by setting EFFECT_FREE. Effects keep both a view and a map position, and the
 * mover decides which one leads. Kinds 30 to 32 choose their routine by the current stage.
 */
#include "playfield/effect_behaviours.h"

#include <cmath>

#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/obstacle_collision.h"
#include "core/play_state.h"
#include "playfield/rotated_offsets.h"
#include "playfield/map_scroll.h"
#include "playfield/stage_effect_variants.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "core/game_random.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"

namespace {

constexpr int16_t SE_BLADE = 13;
constexpr int VARIANT_REST_FRAMES = 24;

// Keeps the effect's place on the map while the view scrolls, moved by (vx, vy).
void MoveWorldFixed(Effect& e, double vx, double vy)
{
    // The scroll step is subtracted from the view position, so the map position rebuilt from it
    // stays put apart from (vx, vy).
    int dir = gScrollDir & 1023;
    e.viewX += vx - gCosTable[dir] * gScrollSpeed;
    e.viewY += vy - gSinTable[dir] * gScrollSpeed;
    e.mapX = ConvertX(COORD_VIEW_TO_MAP, e.viewX);
    e.mapY = ConvertY(COORD_VIEW_TO_MAP, e.viewY);
}

void Free(Effect& e) { e.state = EFFECT_FREE; }

uint16_t AlphaToward(uint16_t alpha, int target)
{
    int a = alpha;
    // Moves by 16 at most without passing the target. Example: 200 toward 160 goes 184, 168, 160.
    if (a > target) a = a - 16 < target ? target : a - 16;
    else if (a < target) a = a + 16 > target ? target : a + 16;
    return static_cast<uint16_t>(a);
}

// Lowers alpha by `step`; answers true (and frees the effect) once it reaches 0.
bool FadeOut(Effect& e, int step)
{
    // Example: from alpha 255 with step 3, the 85th call reaches 0 and frees the slot.
    int a = static_cast<int>(e.alpha) - step;
    if (a <= 0) {
        e.alpha = 0;
        Free(e);
        return true;
    }
    e.alpha = static_cast<uint16_t>(a);
    return false;
}

// The common first update: radius, and blend and alpha where the kind has them.
void SetUp(Effect& e, uint16_t radius)
{
    e.radius = radius;
    // Marking the effect active makes later updates skip the EFFECT_NEW setup.
    e.state = EFFECT_ACTIVE;
}

void SetUpBlended(Effect& e, uint16_t radius, uint16_t blend, uint16_t alpha)
{
    e.blendMode = blend;
    e.alpha = alpha;
    SetUp(e, radius);
}

void Explosion(int16_t slot, uint16_t radius, int16_t interval, int16_t frames)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Explosions leave blend and alpha as they were at spawn.
    if (e->state == EFFECT_NEW) SetUp(*e, radius);
    AdvanceEffectAnimation(interval, slot, frames);
}

void WallBlast(int16_t slot, uint16_t radius)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Alpha 192; one cell every 6 frames of age, freed at cell 12.
    if (e->state == EFFECT_NEW) SetUpBlended(*e, radius, DRAWBLEND_ALPHA, 192);
    AdvanceEffectAnimation(6, slot, 12);
}

void FallingPiece(int16_t slot, uint16_t radius, int16_t interval, int16_t count)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        // For the flesh chunks, whose interval is -1, the mover overwrites this with the fixed
        // cell on every update.
        e->animFrame = 0;
        SetUpBlended(*e, radius, DRAWBLEND_ALPHA, 255);
    }
    MoveEffectFallingDebris(interval, slot, count);
}

// The slash afterimages: a positive speed picks the larger image, in the second half of
// the row.
void Slash(int16_t slot, uint16_t largeRadius, uint16_t radius, bool hasLarge)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Large slashes use cells 6 to 11 and are freed at 12; the others use cells 0 to 5 and are
    // freed at 6. The sound plays only on the first update.
    bool large = hasLarge && e->speed > 0.0;
    if (e->state == EFFECT_NEW) {
        e->animFrame = large ? 6 : 0;
        SetUpBlended(*e, large ? largeRadius : radius, DRAWBLEND_ADD, 255);
        RequestSoundEffect(0, SE_BLADE);
    }
    StepEffectFramesAnchored(slot, large ? 12 : 6);
}

void HitSpark(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        // One cell every 3 frames of age, freed at cell 6.
        e->moveAngle = e->drawAngle;
        SetUpBlended(*e, 24, DRAWBLEND_ADD, 128);
    }
    if (e->age % 3 == 0) ++e->animFrame;
    if (e->animFrame >= 6) Free(*e);
}

// The position in this table is the kind number; kinds 6 and 7 share a routine, as do kinds 22 to
// 24, and kind 20 has none.
const EffectBehaviour kBehaviours[EFFECT_KIND_COUNT] = {
    Effect_ExplosionLarge,      Effect_ExplosionMedium,     Effect_ExplosionSmall,
    Effect_ExplosionTiny,       Effect_BossDeathFlash,      Effect_DebrisLarge,
    Effect_DebrisSmall,         Effect_DebrisSmall,         Effect_PlayerExplosion,
    Effect_SlashLarge,          Effect_WallBlastLarge,      Effect_WallBlastMedium,
    Effect_WallBlastSmall,      Effect_FleshChunkA,         Effect_FleshChunkB,
    Effect_FleshChunkC,         Effect_ExplosionLargeSet2,  Effect_ExplosionMediumSet2,
    Effect_BossDeathRays,       Effect_Puff,                nullptr,
    Effect_SlashSmall,          Effect_CollapseDebris,      Effect_CollapseDebris,
    Effect_CollapseDebris,      Effect_SlashMedium,         Effect_HomingTrail,
    Effect_ExplosionSmallSet2,  Effect_HitSparkB,           Effect_HitSpark,
    Effect_StageSlot30,         Effect_StageSlot31,         Effect_StageSlot32,
};

} // namespace

EffectBehaviour EffectBehaviourFor(int32_t kind)
{
    // A kind outside the table gives null, and the caller then does nothing.
    if (kind < 0 || kind >= EFFECT_KIND_COUNT) return nullptr;
    return kBehaviours[kind];
}

void RunEffectBehaviour(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    EffectBehaviour behaviour = EffectBehaviourFor(e->kind);
    if (behaviour) behaviour(slot);
}

void AdvanceEffectAnimation(int16_t interval, int16_t slot, int16_t frames)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // An interval of 0 or less never advances the cell. Example: with interval 4 and 12 frames,
    // the cell steps at ages divisible by 4, cell 10 eases alpha toward 160, cell 11 toward 64,
    // and cell 12 frees the effect.
    if (interval > 0 && e->age % interval == 0) ++e->animFrame;
    if (e->animFrame == frames - 2) e->alpha = AlphaToward(e->alpha, 160);
    else if (e->animFrame == frames - 1) e->alpha = AlphaToward(e->alpha, 64);
    if (e->animFrame >= frames) Free(*e);
    MoveWorldFixed(*e, e->velX, e->velY);
    // Only variant 1 effects change speed; all others keep their velocity.
    if (e->variant != 1) return;

    // The new velocity is the one the next update moves by.
    int a = e->moveAngle & 1023;
    e->velX = gCosTable[a] * e->speed;
    e->velY = gSinTable[a] * e->speed;
    // Example: speed 3 with deceleration 1 goes 2, 1, 0; the rest counter then starts and
    // deceleration halves to 0.5. Once the counter passes 24, speed goes -0.5, -1.0 and so on, so
    // the effect drifts back along moveAngle.
    if (e->stopFrames == 0) {
        e->speed -= e->deceleration;
        if (!(e->speed > 0.0)) {
            e->speed = 0.0;
            e->stopFrames = 1;
            e->deceleration *= 0.5;
        }
    } else {
        ++e->stopFrames;
        if (e->stopFrames > VARIANT_REST_FRAMES) e->speed -= e->deceleration;
    }
}

void StepEffectFrames(int16_t slot, int16_t ticks)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // The effect is freed at cell 6 whatever the tick rate; only the map position moves and the
    // view position is left as it was.
    if (ticks > 0 && e->age % ticks == 0) ++e->animFrame;
    if (e->animFrame >= 6) Free(*e);
    e->mapX += e->velX;
    e->mapY += e->velY;
}

void StepEffectFramesAnchored(int16_t slot, int16_t frames)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // The map position is rebuilt from the unchanged view position, so the effect stays on the
    // screen while the view scrolls.
    if (e->age % 2 == 0) ++e->animFrame;
    if (e->animFrame >= frames) Free(*e);
    e->mapX = ConvertX(COORD_VIEW_TO_MAP, e->viewX);
    e->mapY = ConvertY(COORD_VIEW_TO_MAP, e->viewY);
}

void MoveEffectFallingDebris(int16_t interval, int16_t slot, int16_t count)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // A negative interval pins the cell to `count`; a positive one cycles through cells 0 to
    // count-1.
    if (interval < 0) {
        e->animFrame = static_cast<uint16_t>(count);
    } else if (interval > 0 && e->age % interval == 0) {
        ++e->animFrame;
        if (e->animFrame >= count) e->animFrame = 0;
    }
    // From age 9 alpha falls by 3 each frame; when the effect is freed it is not moved that frame.
    if (e->age > 8 && FadeOut(*e, 3)) return;

    // The position before the move, taken from the view, is the start of the segment tested for
    // walls.
    double x0 = ConvertX(COORD_VIEW_TO_MAP, e->viewX);
    double y0 = ConvertY(COORD_VIEW_TO_MAP, e->viewY);
    double stepX = e->velX;
    double stepY = e->velY;
    // gWaterSide 1 puts the water below gWaterLevel in view y, and -1 puts it above. Only this
    // frame's step is cut to a third; the stored velocity is not.
    bool inWater = (gWaterSide == 1 && e->viewY > gWaterLevel) ||
                   (gWaterSide == -1 && e->viewY < gWaterLevel);
    if (inWater) {
        stepX /= 3.0;
        stepY /= 3.0;
    }
    MoveWorldFixed(*e, stepX, stepY);
    e->velY += gGravity * 0.5;

    // Any hit ends falling debris; it never bounces.
    if (CollideSegmentWithObstacles(0, e->mapX, e->mapY, x0, y0) >= 0 ||
        CollideCircleWithMap(0, e->mapX, e->mapY, x0, y0) >= 0) {
        Free(*e);
    }
}

void MoveEffectBouncingDebris(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Fades by 8 each frame from age 112, which empties full alpha in 32 frames.
    if (e->age >= 112 && FadeOut(*e, 8)) return;
    // Spins 2 steps per frame, wrapped to 0..1023.
    e->drawAngle = static_cast<uint16_t>((e->drawAngle - 2) & 1023);

    double x0 = ConvertX(COORD_VIEW_TO_MAP, e->viewX);
    double y0 = ConvertY(COORD_VIEW_TO_MAP, e->viewY);
    e->mapX += e->velX;
    e->mapY += e->velY;
    e->viewX = ConvertX(COORD_MAP_TO_VIEW, e->mapX);
    e->viewY = ConvertY(COORD_MAP_TO_VIEW, e->mapY);
    e->velY += gGravity;

    // On a hit the debris goes back to its old position, its direction is reflected off the
    // surface, and its speed is halved. Example: velocity (3, 4) has speed 5 and leaves the wall
    // at 2.5.
    int16_t surface = CollideCircleWithMap(2, e->mapX, e->mapY, x0, y0);
    if (surface < 0) return;
    e->mapX = x0;
    e->mapY = y0;
    e->viewX = ConvertX(COORD_MAP_TO_VIEW, x0);
    e->viewY = ConvertY(COORD_MAP_TO_VIEW, y0);
    int a = ReflectAngle(AngleBetween(0, 0, e->velX, e->velY), surface) & 1023;
    double speed = std::sqrt(e->velX * e->velX + e->velY * e->velY) * 0.5;
    e->velX = gCosTable[a] * speed;
    e->velY = gSinTable[a] * speed;
}

void Effect_ExplosionLarge(int16_t slot) { Explosion(slot, 100, 4, 12); }
void Effect_ExplosionMedium(int16_t slot) { Explosion(slot, 48, 4, 12); }
void Effect_ExplosionSmall(int16_t slot) { Explosion(slot, 24, 4, 12); }
void Effect_ExplosionTiny(int16_t slot) { Explosion(slot, 19, 4, 12); }
void Effect_PlayerExplosion(int16_t slot) { Explosion(slot, 64, 5, 12); }
void Effect_ExplosionLargeSet2(int16_t slot) { Explosion(slot, 96, 5, 8); }
void Effect_ExplosionMediumSet2(int16_t slot) { Explosion(slot, 32, 5, 8); }
void Effect_ExplosionSmallSet2(int16_t slot) { Explosion(slot, 16, 5, 8); }

void Effect_WallBlastLarge(int16_t slot) { WallBlast(slot, 128); }
void Effect_WallBlastMedium(int16_t slot) { WallBlast(slot, 64); }
void Effect_WallBlastSmall(int16_t slot) { WallBlast(slot, 32); }

void Effect_DebrisLarge(int16_t slot) { FallingPiece(slot, 19, 4, 6); }
void Effect_DebrisSmall(int16_t slot) { FallingPiece(slot, 12, 4, 6); }
void Effect_FleshChunkA(int16_t slot) { FallingPiece(slot, 16, -1, 0); }
void Effect_FleshChunkB(int16_t slot) { FallingPiece(slot, 16, -1, 1); }
void Effect_FleshChunkC(int16_t slot) { FallingPiece(slot, 16, -1, 2); }

void Effect_SlashLarge(int16_t slot) { Slash(slot, 112, 104, true); }
void Effect_SlashSmall(int16_t slot) { Slash(slot, 80, 80, false); }
void Effect_SlashMedium(int16_t slot) { Slash(slot, 96, 88, true); }

void Effect_HitSparkB(int16_t slot) { HitSpark(slot); }
void Effect_HitSpark(int16_t slot) { HitSpark(slot); }

void Effect_BossDeathFlash(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        // Scale after n updates is 0.1 + 0.005·n(n+1)/2. It first passes 1.2 on the 21st update
        // (about 1.255), and fading starts then.
        e->scale = 0.1;
        e->animFrame = 0;
        e->growth = 0.0;
        // A positive speed drops green and blue from the flash's colour.
        if (e->speed > 0.0) {
            e->colorG = 0;
            e->colorB = 0;
        }
        SetUpBlended(*e, 640, DRAWBLEND_ADD, 255);
    }
    MoveWorldFixed(*e, 0.0, 0.0);
    e->growth += 0.005;
    e->scale += e->growth;
    if (e->scale > 1.2 && FadeOut(*e, 3)) return;
    // Rays come every 4th frame of age while alpha is above 216. Fading by 3 from 255 stops them
    // after 13 fading frames.
    if (e->age % 4 == 0 && e->alpha > 216) {
        uint16_t a = static_cast<uint16_t>(rand_game() % 1024);
        // The ray keeps the flash's speed, so a red flash sends red rays.
        SpawnEffect(18, a, a, 0, e->mapX, e->mapY, e->speed, 1.0);
    }
}

void Effect_BossDeathRays(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        e->blendMode = DRAWBLEND_ADD;
        e->alpha = 255;
        // The ray scale is 1 or 2, and the turn is ±4 or ±2 steps per frame at random.
        e->scale = 1 + rand_game() % 2;
        int16_t step = (rand_game() % 2 != 0) ? 4 : -4;
        if (rand_game() % 2 == 0) step /= 2;
        // The turn step is signed; it lives in moveAngle, which this kind does not use.
        e->moveAngle = static_cast<uint16_t>(step);
        // The point the ray turns around, on the map.
        e->velX = e->mapX;
        e->velY = e->mapY;
        if (e->speed > 0.0) {
            e->colorG = 0;
            e->colorB = 0;
        }
        SetUp(*e, 480);
    }
    e->radius = static_cast<uint16_t>(TruncToInt32(e->scale * 480));
    // Each frame the ray sits scale·440 from the pivot at drawAngle, and its radius tracks
    // scale·480.
    e->mapX = RotateOffsetX(e->velX, e->scale * 440, 0, e->drawAngle);
    e->mapY = RotateOffsetY(e->velY, e->scale * 440, 0, e->drawAngle);
    e->drawAngle = static_cast<uint16_t>((e->drawAngle + static_cast<int16_t>(e->moveAngle)) & 1023);
    if (e->age % 3 == 0) ++e->animFrame;
    // One cell every 3 frames of age; freed when the cell passes 5.
    if (e->animFrame > 5) Free(*e);
}

void Effect_Puff(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) SetUp(*e, 32);
    StepEffectFrames(slot, 5);
}

void Effect_HomingTrail(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        // The angle the effect was spawned with is kept in stopFrames, and moveAngle is cleared.
        e->stopFrames = e->moveAngle;
        e->moveAngle = 0;
        SetUp(*e, 16);
    }
    StepEffectFrames(slot, 4);
}

void Effect_CollapseDebris(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // The radius given at spawn is kept.
    if (e->state == EFFECT_NEW) SetUpBlended(*e, e->radius, DRAWBLEND_ALPHA, 255);
    MoveEffectBouncingDebris(slot);
}

void Effect_StageSlot30(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Stages 2 and 4 use their own routines, stage 6 uses bouncing debris, and any other stage
    // does nothing.
    switch (static_cast<int16_t>(gStage)) {
    case 2: EffectS2_Blast(slot); break;
    case 4: EffectS4_EggBurst(slot); break;
    case 6:
        if (e->state == EFFECT_NEW) SetUpBlended(*e, e->radius, DRAWBLEND_ALPHA, 255);
        MoveEffectBouncingDebris(slot);
        break;
    default: break;
    }
}

void Effect_StageSlot31(int16_t slot)
{
    if (!EffectAt(slot)) return;
    int16_t stage = static_cast<int16_t>(gStage);
    // Stages 2 and 4 share the same slow burst.
    if (stage == 2 || stage == 4) EffectS2_SlowBurst(slot);
}

void Effect_StageSlot32(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    // Only stage 2 has this kind.
    if (static_cast<int16_t>(gStage) != 2) return;
    if (e->state == EFFECT_NEW) SetUpBlended(*e, e->radius, DRAWBLEND_ALPHA, 255);
    MoveEffectBouncingDebris(slot);
}
