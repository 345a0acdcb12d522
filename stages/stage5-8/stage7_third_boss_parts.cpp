// The third stage 7 boss's pieces (its tail, its gun and its shield) and its two blasts:
// the one a charge or dash leaves behind and the one its shield bursts into.
#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/fire_timing.h"
#include "playfield/limbs.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_third_boss.h"
#include "stages/stage5-8/swinging_tail.h"

namespace {

// Cells 4 to 6 animate the raised shield; cell 8 hides it.
constexpr int GUN_CELL = 3, SHIELD_CELL = 4, SHIELD_HIDDEN = 8;
constexpr int16_t SE_SHIELD = 55, SE_SHIELD_BLAST = 56;

// Shots leave 37 units ahead along the gun's angle.
void GunShot(const Part* p, int32_t kind, double speed, double angle)
{
    const double a = p->angle;
    SpawnBullet(kind, 1, 0, 0, 0, RotateOffsetX(p->mapX, 37, 0, a), RotateOffsetY(p->mapY, 37, 0, a), speed,
                WrapAngle(angle), 16.0);
}

void StepGun(Part* p, const Enemy* owner)
{
    p->turnFrame = static_cast<int16_t>(owner->turnFrame);
    PlacePartOnOwner(p);
    ApplyOwnerOffsetToPart(p, 0, 2.0);
    MirrorPartAngles(p);
    const bool left = p->turnFrame <= 1;
    // Aim is clamped to the arc on the side the owner faces: left when its turn frame is 1 or
    // less.
    const double aim = ClampAngleToArc(owner->angle, left ? 384 : 896, left ? 640 : 128,
                                       AimAngleFromPoint(p->mapX, p->mapY + p->drawOffsetY));
    int16_t& burst = p->workPhase;
    int32_t& frames = p->workInts[0];
    int32_t& volleys = p->workInts[1];
    int32_t& w1 = p->workInts[2];
    int32_t& w2 = p->workInts[3];
    // While the boss crosses, the gun turns straight ahead at 16 a frame. It fires only when
    // within 4 of ahead, with side spreads alternating 64 and 32.
    if (owner->phase == S7B3_CROSSING) {
        const double ahead = left ? 512 : 0;
        p->angle = TurnAngleToward(ahead, p->angle, 16);
        if (IsPartFireTime(p, 4, 2, 2, 0) && std::fabs(AngleDiff(p->angle, ahead)) <= 4) {
            const int spread = volleys % 2 == 0 ? 64 : 32;
            GunShot(p, 3, 5.6, p->angle);
            GunShot(p, 1, 4.0, p->angle - spread);
            GunShot(p, 1, 4.0, p->angle + spread);
            ++volleys;
            p->recoil = 4.0;
        }
        return;
    }
    // A burst starts only while stalking. The boss's Stalk sees the busy gun, slows to 1.2 and
    // puts off its wind-up until the burst ends.
    if (burst == 0 && owner->phase == S7B3_STALKING && IsPartFireTime(p, 60, 30, 2, 0) && p->turnFrame % 3 == 0)
        burst = 1;
    // When idle, the gun clears its counters and tracks the aim at 4.8 a frame; during a burst it
    // turns only 0.4.
    if (burst == 0) {
        frames = volleys = w1 = w2 = 0;
        p->angle = TurnAngleToward(aim, p->angle, 4.8);
        return;
    }
    p->angle = TurnAngleToward(aim, p->angle, 0.4);
    ++frames;
    const int32_t interval = BalancedInterval(2, 4, 0);
    // A non-positive interval fires nothing.
    if (interval <= 0 || frames % interval != 0) return;
    GunShot(p, 3, 5.6, p->angle);
    // Volley 1 is one shot, volley 2 adds ±14, and volley 3 fires ±28 and ±14. After 12 volleys
    // the last pairs sit at ±154 and ±77, and the burst ends.
    if (volleys >= 1) {
        GunShot(p, 1, 4.4, p->angle - w1);
        GunShot(p, 1, 4.4, p->angle + w1);
    }
    if (volleys >= 2) {
        GunShot(p, 1, 3.2, p->angle - w2);
        GunShot(p, 1, 3.2, p->angle + w2);
    }
    p->recoil = 4.0;
    ++volleys;
    w1 += 14;
    w2 += 7;
    if (volleys >= 12) burst = 0;
}

// The shield is raised by the boss setting workPhase to 1, and it drops itself once the boss has
// lost a quarter of its full hit points.
void StepShield(Part* p, const Enemy* owner)
{
    PlacePartOnOwner(p);
    p->turnFrame = 0;
    p->drawAngle = owner->turnFrame <= 1 ? 512 : 0;
    if (p->workPhase != 1) {
        // A quarter of the boss's full hit points below what it has now.
        p->workInts[0] = owner->hitPoints - owner->maxHitPoints / 4;
        p->collisionMode = 0;
        p->alpha = 0;
        p->frame = SHIELD_HIDDEN;
        return;
    }
    if (p->frame >= SHIELD_HIDDEN) p->frame = SHIELD_CELL;
    // The sound plays only on the frame the shield switches on.
    if (p->collisionMode != 3) RequestSoundEffect(1, SE_SHIELD);
    p->collisionMode = 3;
    // Fades in over 32 frames.
    p->alpha = static_cast<uint16_t>(std::min(255, p->alpha + 8));
    if (p->age % 3 == 0 && ++p->frame > 6) p->frame = SHIELD_CELL;
    if (owner->hitPoints > p->workInts[0]) return;
    // Lowering lets the boss's ShieldTimer run again toward the next raise.
    p->workPhase = 0;
    if (gStageCleared) return;
    if (Bullet* b = SpawnBullet(17, 0, 0, 0, 0, p->mapX, p->mapY, 0.0, 0, 16.0)) {
        // The burst follows this part, and its mode counts the loops of its middle cells.
        b->parentPart = p;
        b->mode = 0;
    }
}

void SetBlastCircle(Bullet* b, int percent)
{
    // The hurting radius is a percent of the drawn radius, truncated and at least 0. At radius 60,
    // 130% gives 78.
    b->hitRadius[0] = static_cast<uint16_t>(std::max(0, TruncToInt32(b->scalePercent * percent / 100)));
    b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
}

}  // namespace

void PartS7_ThirdBossPart(Part* p)
{
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        // Cells 0 to 2 are the tail. Only the tip, cell 2, has a hit circle, and it follows the
        // owner's collisionMode every frame.
        if (p->frame <= 2) {
            p->radius = 32.0;
            p->collisionMode = p->ownDamage = 0;
            if (p->frame == 2) {
                p->hitRadius[0] = 10;
                p->hitOffsetX[0] = 9;
                p->hitOffsetY[0] = 3;
            }
        } else if (p->frame == GUN_CELL) {
            p->radius = 48.0;
        } else {
            p->radius = 128.0;
            p->blendMode = DRAWBLEND_ALPHA;
            p->alpha = 0;
            p->collisionMode = 0;
            p->ownDamage = 1;
            p->hitRadius[0] = 50;
            p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
            p->hitRadius[1] = 32;
            p->hitOffsetX[1] = -46;
            p->hitOffsetY[1] = 0;
            p->hitPoints = -1;
            p->frame = SHIELD_HIDDEN;
            p->auxA[0] = 1;   // the shield, whatever cell it shows
        }
        return;
    }
    const Enemy* owner = p->owner;
    // The part goes with its owner, or when it leaves the active state.
    if (p->state != PART_ACTIVE || owner == nullptr) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->auxA[0] == 1) {
        StepShield(p, owner);
    } else if (p->frame == GUN_CELL) {
        StepGun(p, owner);
    } else {
        if (p->frame == 2) p->collisionMode = owner->collisionMode;
        StepSwingingTail(p, owner);
    }
}

void BulletS7_Blast(Bullet* b)
{
    // If gDifficulty is 2, full is 100, and the radius climbs from 10 by about 8.3 a frame,
    // reaching it on the 11th frame.
    const double full = 80 + 10 * gDifficulty;
    // The blast radius is the drawing scale too: the picture grows with the hurting circle.
    double& radius = b->scalePercent;
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->speed = 0.0;
        b->animFrame = 0;
        b->size = 320.0;
        b->cullMargin = -1.0;
        radius = 10.0;
        b->blendMode = DRAWBLEND_ADD;
        b->alpha = 255;
        b->wallMode = 0;
        b->framesAlive = 99;
        return;
    }
    radius = Approach(radius, full / 12, full);
    BulletMapFromView(b);
    if (b->state == BULLET_DYING) {
        if (b->age % 3 == 0 && ++b->animFrame > 5) b->state = BULLET_REMOVE;
        return;
    }
    // Cells advance every third frame, only once the radius passes half of full.
    if (radius > full / 2 && b->age % 3 == 0) ++b->animFrame;
    if (b->animFrame > 5) {
        b->state = BULLET_REMOVE;
        return;
    }
    // The blast hurts at 130% of its radius in cell 0 and 144% in cells 1 and 2, then stops
    // hurting until removal after cell 5.
    if (b->animFrame == 0) {
        SetBlastCircle(b, 130);
    } else if (b->animFrame <= 2) {
        SetBlastCircle(b, 144);
    } else {
        b->hitRadius[0] = 0;
        b->hurtsPlayer = 0;
    }
}

void BulletS7_ShieldBlast(Bullet* b)
{
    // The radius grows by 7.5% of full each frame.
    const double full = 120 + 20 * gDifficulty;
    // The blast radius is the drawing scale too: the picture grows with the hurting circle.
    double& radius = b->scalePercent;
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        // Plays only when the sound is loaded and not cooling down.
        if (gSeHandles[SE_SHIELD_BLAST] != 0 && gSeCooldown[SE_SHIELD_BLAST] == 0) RequestSoundEffect(0, SE_SHIELD_BLAST);
        radius = 10.0;
        b->hitRadius[0] = 0;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 192.0;
        b->cullMargin = -1.0;
        b->framesAlive = 99;
        return;
    }
    const Part* parent = b->parentPart;
    // The blast follows its shield while the shield's record is still the shield.
    if (parent != nullptr && parent->typeId < 0) parent = nullptr;
    if (parent != nullptr) {
        b->viewX = parent->viewX;
        b->viewY = parent->viewY;
    }
    BulletMapFromView(b);
    radius = Approach(radius, full * 0.075, full);
    if (b->state == BULLET_DYING) {
        if (b->age % 2 == 0 && ++b->animFrame > 7) b->state = BULLET_REMOVE;
        return;
    }
    static constexpr int PERCENT[4] = {50, 60, 70, 80};
    SetBlastCircle(b, PERCENT[std::clamp(b->animFrame, 0, 3)]);
    b->drawAngle = 0;
    if (b->age % 3 == 0) ++b->animFrame;
    // For 12 loops, passing cell 4 sends the animation back to cell 3, about 6 frames a loop.
    // Afterwards it stops hurting past cell 5 and goes past cell 7.
    if (b->mode < 12) {
        if (b->animFrame > 4) {
            b->animFrame = 3;
            ++b->mode;
        }
    } else {
        if (b->animFrame > 5) b->hurtsPlayer = 0;
        if (b->animFrame > 7) b->state = BULLET_REMOVE;
    }
    // If the shield part starts dying, the blast plays out its own dying steps, advancing every
    // second frame until past cell 7.
    if (parent != nullptr && parent->state >= PART_DYING) b->state = BULLET_DYING;
}
