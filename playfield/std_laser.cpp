// The laser of the standard enemies: the head hung on its gun, the travelling
// segments it feeds, and the set-2 muzzle glow.
#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/bullet_update.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/rotated_offsets.h"
#include "playfield/segment_geometry.h"
#include "playfield/ship_position.h"
#include "playfield/std_bullets.h"
#include "playfield/tile_collision.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace {

// Drives three bullet kinds each frame: a laser head attached to a gun part, the segments that
// travel along its beam, and a muzzle glow. The head takes its muzzle from the parent part every
// active frame and rebuilds its beam from there, growing toward the view edge and the first wall.
// It then shortens the beam at the player's shield and at the ship and, while firing, tries to
// spawn one segment into the bullet pool. Each segment keeps a pointer to its head and moves 32
// further out per frame until it passes the beam end or the head stops being active. The public
// entry points only choose the LaserKind tuning and forward to the shared head routine.
constexpr int32_t LASER_SEGMENT_TYPE = 8;
// The free-slot search covers slots below this index first, then the rest of the pool.
constexpr int16_t BULLET_GROUP_SPLIT_SLOT = 128;

struct LaserKind {
    double grow;          // per frame
    // Length removed per pass while the beam still crosses the shield.
    double shieldStep;
    bool set2;
    double activeMargin;  // the firing beam grows while its tip stays this far past width
    int16_t beamImage;
    // Type id given to each segment the firing head spawns.
    int32_t segmentType;
    bool keepsReach;      // the standard set-2 head keeps half its width plus 38.4 in workF[2]
};

// The muzzle M from the part, the head and the beam end put there.
void TakeMuzzleFromPart(Bullet* b, const Part* p)
{
    // The part angle is truncated and wrapped so it can index the CosAt/SinAt lookups.
    b->drawAngle = static_cast<int16_t>(WrapAngleInt(TruncToInt32(p->angle)));
    // The muzzle is the bullet's own offset rotated by the draw angle around the part position,
    // with the part's drawOffsetY added on Y.
    b->tailMapX = RotateOffsetX(p->mapX, b->offsetX, b->offsetY, b->drawAngle);
    b->tailMapY = RotateOffsetY(p->mapY + p->drawOffsetY, b->offsetX, b->offsetY, b->drawAngle);
    b->spawnAngle = b->drawAngle;
}

// Head and beam end collapse onto the muzzle, so each frame's beam is rebuilt from the muzzle
// using only the stored length.
void StartAtMuzzle(Bullet* b)
{
    b->tailViewX = MapToViewX(b->tailMapX);
    b->tailViewY = MapToViewY(b->tailMapY);
    b->viewX = b->tailViewX;
    b->viewY = b->tailViewY;
    b->mapX = b->tailMapX;
    b->mapY = b->tailMapY;
    b->targetMapX = b->tailMapX;
    b->targetMapY = b->tailMapY;
}

// The beam grows by `grow` unless that would reach past the view by more than the
// margin, then stops at the first wall.
void GrowBeam(Bullet* b, double grow, double margin)
{
    // A trial end point is computed with the grown length; if it would leave the view by more than
    // the margin, the old length is kept and the beam stops growing.
    double length = b->length + grow;
    const double endX = b->tailMapX + length * CosAt(b->drawAngle);
    const double endY = b->tailMapY + length * SinAt(b->drawAngle);
    if (IsOutsideView(endX, endY, margin, -1.0)) length = b->length;
    double x = b->targetMapX, y = b->targetMapY;
    // The ray starts at the muzzle, because StartAtMuzzle reset the target, and may shorten length
    // to where it meets a wall.
    CastRayToWall(&x, &y, &length, b->drawAngle);
    b->targetMapX = x;
    b->targetMapY = y;
    b->length = length;
}

void SetBeamEnd(Bullet* b)
{
    b->targetMapX = b->tailMapX + b->length * CosAt(b->drawAngle);
    b->targetMapY = b->tailMapY + b->length * SinAt(b->drawAngle);
}

// The shield cuts the beam back in steps until it no longer touches.
void CutAtShield(Bullet* b, double step)
{
    const int s = SHIELD_SHOT_SLOT;
    // Only a flying shield shot whose damaging flag is 1 blocks the beam.
    if (gPlayerShots.state[s] != SHOT_FLYING || gPlayerShots.damaging[s] != 1) return;
    const double cx = gPlayerShots.mapX[s], cy = gPlayerShots.mapY[s];
    const double r = gPlayerShots.hitRadius[s][0];
    // The loop always ends because the length is clamped at 0. Example: step 16 and length 200
    // give 184, 168 and so on until the segment clears the shield circle.
    while (b->length > 0 && TestCircleSegment(b->targetMapX, b->targetMapY, b->tailMapX, b->tailMapY, cx, cy, r)) {
        b->length = std::max(0.0, b->length - step);
        SetBeamEnd(b);
    }
}

// The beam ends at the ship; true when it touches.
bool MeetShip(Bullet* b)
{
    // No contact while the death timer runs or fire has ceased.
    if (gDeathTimer != 0 || gCeaseFire != 0) return false;
    double ax = b->targetMapX, ay = b->targetMapY;
    // The test radius is the beam's hit radius plus the player's, measured against the player's
    // hit point.
    const double r = b->hitRadius[0] + gPlayerHitRadius;
    if (!GetSegmentContactPoint(&ax, &ay, b->tailMapX, b->tailMapY, gPlayerMapX + gPlayerHitOffsetX,
                                gPlayerMapY + gPlayerHitOffsetY, r))
        return false;
    b->targetMapX = ax;
    b->targetMapY = ay;
    // The beam end moves to the contact point, and its length becomes the distance from the
    // muzzle, so the beam stops at the ship.
    b->length = std::hypot(ax - b->tailMapX, ay - b->tailMapY);
    return true;
}

void SpawnSegment(Bullet* head, int32_t type)
{
    uint16_t slot = NO_SLOT;
    Bullet* s = FindFreeBulletSlot(0, BULLET_GROUP_SPLIT_SLOT, &slot);
    if (!s) s = FindFreeBulletSlot(BULLET_GROUP_SPLIT_SLOT, BULLET_POOL_SIZE, &slot);
    if (!s) return;
    InitBullet(s);
    s->slotIndex = slot;
    s->typeId = type;
    s->state = BULLET_NEW;
    s->angle = head->drawAngle;
    s->drawAngle = head->drawAngle;
    // The segment starts 32 ahead of the muzzle along the beam.
    s->mapX = head->tailMapX + 32 * CosAt(head->drawAngle);
    s->mapY = head->tailMapY + 32 * SinAt(head->drawAngle);
    s->viewX = MapToViewX(s->mapX);
    s->viewY = MapToViewY(s->mapY);
    s->velX = s->velY = 0.0;
    s->speed = s->baseSpeed = 0.0;
    s->hitRadius[0] = 2;
    s->beamImage = -1;
    s->beamWidth = -1;
    s->cullMargin = 64.0;
    s->size = 16.0;
    s->targetMapX = s->targetMapY = BULLET_NO_TARGET;
    s->tailMapX = s->mapX;
    s->tailMapY = s->mapY;
    s->tailViewX = s->viewX;
    s->tailViewY = s->viewY;
    s->spawnAngle = s->angle;
    s->framesAlive = 0;
    // The head's workInt, set to 0 by the active head, becomes the segment's base animation frame.
    s->animFrame = head->workInt;
    // The segment follows this head each frame and removes itself when the head is gone or
    // inactive.
    s->leader = head;
}

void LaserHead(Bullet* b, const LaserKind& kind)
{
    if (b->state == BULLET_NEW) {
        const int32_t m = b->mode;
        b->cullMargin = -1.0;
        b->size = -1.0;
        b->alpha = 255;
        b->blendMode = kind.set2 ? DRAWBLEND_ALPHA : DRAWBLEND_ADD;
        // Only the first set's head takes itself out of the wall test; the set-2 heads
        // keep what they were made with (an attached head is never wall-tested anyway).
        if (!kind.set2) b->wallMode = 0;
        b->hurtsPlayer = 1;
        b->attached = 1;
        b->length = 0.0;
        b->beamImage = 0;
        // A first-set head with mode 0 gets width 8 and becomes a dim sight line; otherwise the
        // mode is the width. Example: width 40 gives hit radius 8.
        b->beamWidth = static_cast<int16_t>((kind.set2 || m != 0) ? m : 8);
        b->hitRadius[0] = static_cast<uint16_t>(std::max(0, b->beamWidth / 5));
        const bool sight = !kind.set2 && m == 0;
        b->animFrame = sight ? -1 : 4;
        b->framesAlive = sight ? 99 : 0;
        if (sight) b->alpha = 64;
        // From here on, mode 1 means firing and 0 means sight.
        b->mode = sight ? 0 : 1;
        // Example: width 40 stores 58.4.
        if (kind.keepsReach) b->workF[2] = b->beamWidth / 2.0 + 38.4;
        b->state = BULLET_ACTIVE;
    }
    // The mode word is the firing flag while the head is active; dying, it counts on from it.
    const bool firing = b->mode != 0;
    const double w = b->beamWidth;
    if (b->state == BULLET_ACTIVE) {
        Part* p = b->parentPart;
        // Bounces doubles as the non-firing beam image: 9 for the sight, while a firing beam uses
        // the kind's image.
        b->bounces = firing ? 0 : 9;
        b->beamImage = firing ? kind.beamImage : static_cast<int16_t>(b->bounces);
        b->workInt = 0;
        // The dying count goes on from the firing flag: a firing beam fades a frame sooner.
        if (!p) {
            b->state = BULLET_DYING;
            return;
        }
        // Alpha follows the part's workPhase: 10 gives 80, 32 or more gives 255, and 2 gives 16,
        // which starts the fade.
        b->alpha = static_cast<uint16_t>(std::min(8 * std::abs(static_cast<int>(p->workPhase)), 255));
        if (p->state != PART_ACTIVE || b->alpha <= 16) {
            b->state = BULLET_DYING;
            return;
        }
        TakeMuzzleFromPart(b, p);
        StartAtMuzzle(b);
        // Example: width 40 with margin 256 lets the tip run up to 296 past the view.
        GrowBeam(b, kind.grow, w + kind.activeMargin);
        if (!firing) {
            // The sight is removed outright, without fading, once the part's workInts[3] is set;
            // it never spawns segments or touches the shield or ship.
            if (p->workInts[3] != 0) b->state = BULLET_REMOVE;
            return;
        }
        if (gStageCleared != 1) SpawnSegment(b, kind.segmentType);
        CutAtShield(b, kind.shieldStep);
        // MeetShip runs first, so the beam is clipped at the ship even when hurtsPlayer is off.
        if (MeetShip(b) && b->hurtsPlayer == 1) HitPlayer(0);
        // framesAlive cycles 0 to 3, advancing every second frame.
        if (b->age % 2 == 0) {
            b->framesAlive += 1;
            if (b->framesAlive > 3) b->framesAlive = 0;
        }
        return;
    }
    if (b->state == BULLET_DYING) {
        b->mode += 1;
        // Alpha steps toward 0 by 16 each frame.
        b->alpha = static_cast<uint16_t>(Approach(b->alpha, 16, 0));
        StartAtMuzzle(b);
        // The muzzle is no longer taken from the part, so the fading beam stays where the gun last
        // aimed and grows with a fixed 64 margin.
        GrowBeam(b, kind.grow, w + 64);
        CutAtShield(b, kind.shieldStep);
        // The fading beam is still clipped at the ship but no longer hurts it.
        MeetShip(b);
        if (b->mode >= 3 && b->alpha <= 16) b->state = BULLET_REMOVE;
    }
}

} // namespace

void BulletStd_LaserHead(Bullet* b)
{
    // First set: grows 32 per frame, shield step 16.
    if (b) LaserHead(b, {32.0, 16.0, false, 256.0, 0, LASER_SEGMENT_TYPE, false});
}

void BulletStd_LaserHeadSet2(Bullet* b)
{
    if (!b) return;
    // Set 2 grows 8 per frame, or 10 from hard difficulty up, and cuts at the shield in
    // half-steps.
    const double g = gDifficulty >= DIFF_HARD ? 10.0 : 8.0;
    LaserHead(b, {g, g / 2, true, 256.0, 0, LASER_SEGMENT_TYPE, true});
}

// Same set-2 growth as BulletStd_LaserHeadSet2, but the caller chooses beam image, segment type
// and view margin, and no reach is stored.
void StepGunBeamHead(Bullet* b, int16_t beamImage, int32_t segmentType, double activeMargin)
{
    if (!b) return;
    const double g = gDifficulty >= DIFF_HARD ? 10.0 : 8.0;
    LaserHead(b, {g, g / 2, true, activeMargin, beamImage, segmentType, false});
}

void BulletStd_LaserSegment(Bullet* b)
{
    if (!b) return;
    Bullet* leader = b->leader;
    if (b->state == BULLET_NEW) {
        b->cullMargin = -1.0;
        // The frame the head passed in becomes the base frame, and bounces holds the top frame, so
        // the animation loops over base to base+3.
        b->mode = b->animFrame;
        b->bounces = static_cast<uint32_t>(b->mode + 3);
        b->hitRadius[0] = 0;
        b->hurtsPlayer = 0;
        b->framesAlive = 99;
        b->blendMode = DRAWBLEND_ADD;
        b->alpha = 255;
        b->animFrame = b->mode + rand_game() % 4;
        b->length = 0.0;
        const double width = leader ? leader->beamWidth : 0;
        // Scale follows the head's width: width 48 gives 99 percent and a size of 47.52.
        b->scalePercent = width * 99 / 48;
        b->size = 48 * b->scalePercent / 100;
        b->state = BULLET_ACTIVE;
        return;
    }
    // A segment found in any state other than active, or without a head, is removed.
    if (b->state != BULLET_ACTIVE || !leader) {
        b->state = BULLET_REMOVE;
        return;
    }
    // Length is the segment's distance from the muzzle, growing 32 per frame: 32, 64, 96 and so
    // on.
    const double d = b->length + 32;
    b->length = d;
    // The segment is removed once it comes within 32 of the beam end, or when its head stops being
    // active or has a negative type.
    if (!(d < leader->length - 32 && leader->state == BULLET_ACTIVE && leader->typeId >= 0)) {
        b->state = BULLET_REMOVE;
        return;
    }
    b->alpha = leader->alpha;
    b->scalePercent = leader->beamWidth * 99.0 / 48.0;
    b->drawAngle = leader->drawAngle;
    // The position is rebuilt from the head's view position, converted back to map coordinates and
    // rotated out by the distance d.
    b->mapX = RotateOffsetX(ViewToMapX(leader->viewX), d, 0, b->drawAngle);
    b->mapY = RotateOffsetY(ViewToMapY(leader->viewY), d, 0, b->drawAngle);
    b->viewX = MapToViewX(b->mapX);
    b->viewY = MapToViewY(b->mapY);
    // Every fourth frame the animation steps and wraps back to the base frame.
    if (b->age % 4 == 0) {
        b->animFrame += 1;
        if (b->animFrame > static_cast<int32_t>(b->bounces)) b->animFrame = b->mode;
    }
}

void BulletStd_BeamMuzzle(Bullet* b)
{
    if (!b) return;
    if (b->state == BULLET_NEW) {
        b->cullMargin = -1.0;
        b->hitRadius[0] = 0;
        b->size = 32.0;
        b->scalePercent = 0.0;
        b->hurtsPlayer = 0;
        b->blendMode = DRAWBLEND_ALPHA;
        b->alpha = 255;
        b->animFrame = 0;
        b->framesAlive = 99;
        // Example: mode 24 gives a target scale of 99 and a step of 19.8, so the glow reaches full
        // size in five steps.
        b->workF[0] = b->mode * 99.0 / 24.0;
        b->workF[1] = b->workF[0] / 5.0;
        // Mode is now reused as the phase: 0 is growing and 1 is fading.
        b->mode = 0;
        b->state = BULLET_ACTIVE;
    }
    if (b->state == BULLET_DYING) {
        b->state = BULLET_REMOVE;
        return;
    }
    if (b->state != BULLET_ACTIVE) return;
    Part* p = b->parentPart;
    // The glow is removed one frame after it enters dying: when its part is gone or inactive, or
    // once its alpha has fallen to 16 or below.
    if (!p || p->state != PART_ACTIVE || b->alpha <= 16) {
        b->state = BULLET_DYING;
        return;
    }
    TakeMuzzleFromPart(b, p);
    StartAtMuzzle(b);
    if (b->mode == 0) {
        if (p->workInts[3] != 0) b->mode = 1;
        // While growing, alpha rises by 16 toward 255 and scale rises toward the target.
        b->alpha = static_cast<uint16_t>(Approach(b->alpha, 16, 255));
        b->scalePercent = Approach(b->scalePercent, b->workF[1], b->workF[0]);
    }
    // The glow starts fading in the frame its gun fires.
    if (b->mode == 1) {
        b->alpha = static_cast<uint16_t>(Approach(b->alpha, 16, 0));
        // Alpha falls by 16 per frame.
        if (b->alpha == 0) b->state = BULLET_DYING;
    }
    // The four glow frames advance every fourth frame.
    if (b->age % 4 == 0) {
        b->animFrame += 1;
        if (b->animFrame > 3) b->animFrame = 0;
    }
}
