// The stage 5 boss's pieces: the body ring (armour quarters, core, beam turrets, side
// guns) and the two wavy chains with their links, plates, pods and firing tips.
#include <algorithm>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemy_bullet.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_boss_layout.h"

namespace {

// Given to pods as their maximum; a pod gets these hit points only when it has opened to frame 7.
constexpr int32_t POD_HIT_POINTS = 480;
constexpr double SHOT_SPEED = 2.8;

// True from the first dash up to the give-up (phase 0 to 99).
bool Fighting(const Enemy* owner) { return owner && owner->phase >= 0 && owner->phase < 100; }

// True once the boss's pod tally shows every pod gone.
bool TallyFull(const Enemy* owner) { return owner && owner->childrenDestroyed == S5BossFullTally(); }

// Quarters (frames 0..3) get five hit circles each from the rows below, mirrored by frame. Other
// body pieces get a plain radius, 64 for the beam turrets (frame 8), and no collision. Every body
// piece is left unhittable with hitPoints -1.
void SetUpBodyPiece(Part* p)
{
    static constexpr uint16_t R[4][5] = {
        {55, 26, 30, 12, 12}, {55, 26, 30, 12, 12}, {55, 26, 30, 12, 12}, {55, 26, 30, 12, 12}};
    static constexpr int16_t X[4][5] = {{20, 47, -18, -1, 36}, {-20, -47, 18, 11, -26}, {20, 47, -18, -11, 26},
                                        {-20, -47, 18, 1, -36}};
    static constexpr int16_t Y[4][5] = {{20, -13, 40, -40, -43}, {20, -13, 40, -40, -43}, {-20, 13, -40, 40, 43},
                                        {-20, 13, -40, 40, 43}};
    p->state = PART_ACTIVE;
    p->hitPoints = p->maxHitPoints = -1;
    // Keeps the attach angle as the fixed offset PlaceOnOwnerOrLink adds.
    p->jointAngle = static_cast<int16_t>(p->angle);
    // Reset on each body piece's set-up. While the core is at frame 7 it rewrites this every frame
    // with four times the boss's spin target, and BulletS5_Curving reads it as its turn.
    gSavedScrollSpeed = -1.0;
    if (p->frame >= 0 && p->frame <= 3) {
        p->radius = 80.0;
        p->collisionMode = 2;
        p->ownDamage = 1;
        for (int i = 0; i < 5; ++i) {
            p->hitRadius[i] = R[p->frame][i];
            p->hitOffsetX[i] = X[p->frame][i];
            p->hitOffsetY[i] = Y[p->frame][i];
        }
    } else {
        p->radius = p->frame == 8 ? 64.0 : 32.0;
        p->collisionMode = 0;
    }
}

// On the owner, the draw angle is the owner's angle plus the joint angle and extraAngle. On a
// link, it either copies the link's draw angle or adds the two to it, so a chain's angles
// accumulate link by link.
void PlaceOnOwnerOrLink(Part* p, double extraAngle, bool followLinkAngle)
{
    if (!p->parentPart) {
        PlacePartOnOwner(p);
        p->drawAngle = WrapAngle(p->owner->angle + p->jointAngle + extraAngle);
    } else {
        PlacePartOnLinkedPart(p);
        p->drawAngle = followLinkAngle ? p->parentPart->drawAngle
                                       : WrapAngle(p->parentPart->drawAngle + p->jointAngle + extraAngle);
    }
}

void FireRing(Part* p)
{
    p->angle = p->drawAngle;
    // 16 shots 64 units apart cover 1024 units, one full ring around the core's draw angle.
    for (int k = 0; k < 16; ++k)
        SpawnStdEnemyBullet(16, p->mapX, p->mapY, WrapAngleInt(static_cast<int32_t>(p->angle) + 64 * k), SHOT_SPEED);
    p->workPhase = 0;
}

// Once armed (owner fighting and older than 400 frames, fire time, idle), workPhase runs down from
// 200. At 200 comes a glow and at 180 the laser with workInts[3] set; at 0 the count ends and
// workInts[3] is cleared. Dash slows the spin while this count is above 0.
void StepBeamTurret(Part* p)
{
    const Enemy* owner = p->owner;
    p->angle = p->drawAngle;
    if (Fighting(owner) && owner->age > 400 && IsPartFireTime(p, 280, 70, 2, 0) && p->workPhase == 0) p->workPhase = 200;
    if (p->workPhase <= 0) {
        p->workInts[3] = 0;
        return;
    }
    const int32_t angle = WrapAngleInt(static_cast<int32_t>(p->angle));
    // The glow and the laser are made aside, with no view test, and put themselves on the
    // turret on their first update.
    if (p->workPhase == 200) {
        RequestSoundEffect(1, 27);
        // No beam bullets are spawned once gStageCleared is 1; the count still runs.
        if (gStageCleared != 1) {
            if (Bullet* b = SpawnBullet(4, 0, 1, 1, 0, 40.0, 0.0, 0.0, angle, -1.0)) AttachBulletToPart(b, p, 48, 64.0, 0.0);
        }
    } else if (p->workPhase == 180) {
        p->workInts[3] = 1;
        RequestSoundEffect(1, 30);
        if (gStageCleared != 1) {
            if (Bullet* b = SpawnBullet(9, 0, 1, 1, 0, 40.0, 0.0, 15.0, angle, -1.0)) AttachBulletToPart(b, p, 48, 64.0, 0.0);
        }
        p->recoil = 48.0;
    }
    --p->workPhase;
}

void StepSideGun(Part* p)
{
    const Enemy* owner = p->owner;
    p->angle = p->drawAngle;
    // The muzzle is 16 ahead of the gun along its angle.
    const double mx = RotateOffsetX(p->mapX, 16.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 16.0, 0.0, p->angle);
    // After owner age 800 the gun fires every 64 frames, after 1600 every 32, and after 3200 an
    // extra 16-frame check adds more shots.
    if (Fighting(owner) && owner->age > 800) {
        if (owner->age > 3200 && IsPartFireTime(p, 16, 8, 2, 0) && p->workPhase == 0) p->workPhase = 1;
        const bool time = owner->age > 1600 ? IsPartFireTime(p, 32, 16, 2, 0) : IsPartFireTime(p, 64, 32, 2, 0);
        if (time && p->workPhase == 0) p->workPhase = 1;
    }
    if (p->workPhase > 0) {
        SpawnStdEnemyBullet(17, mx, my, WrapAngleInt(static_cast<int32_t>(p->angle)), SHOT_SPEED);
        p->recoil = 16.0;
        p->workPhase = 0;
    }
}

void StepBodyPiece(Part* p)
{
    Enemy* owner = p->owner;
    PlaceOnOwnerOrLink(p, 0.0, false);
    if (p->frame >= 0 && p->frame <= 3) {
        if (TallyFull(owner)) {
            // Once every pod is gone, each quarter slides 1 a frame out to its corner at ±88,
            // uncovering the core.
            const double tx = p->frame % 2 == 0 ? -88.0 : 88.0;
            const double ty = p->frame < 2 ? -88.0 : 88.0;
            p->offsetX = Approach(p->offsetX, 1.0, tx);
            p->offsetY = Approach(p->offsetY, 1.0, ty);
        }
    } else if (p->frame == 7) {
        // Counts the frames the core has spent at frame 7; it fires only after 48 of them.
        ++p->workInts[0];
        gSavedScrollSpeed = S5BossSpinTarget(owner) * 4.0;
        if (Fighting(owner) && p->workInts[0] > 48 && IsPartFireTime(p, 32, 16, 2, 0) && p->workPhase == 0)
            p->workPhase = 1;
        if (p->workPhase > 0) FireRing(p);
    } else if (p->frame == 8) {
        StepBeamTurret(p);
    } else if (p->frame == 9) {
        StepSideGun(p);
    }
}

}  // namespace

void PartS5_BossBody(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        SetUpBodyPiece(p);
        return;
    }
    if (p->state == PART_ACTIVE) {
        StepBodyPiece(p);
    } else if (p->state == PART_DYING) {
        if (p->frame >= 0 && p->frame <= 3) {
            const double dx = p->frame % 2 == 0 ? 20.0 : -20.0;
            const double dy = p->frame < 2 ? 20.0 : -20.0;
            // A dying quarter bursts 20 in from its own corner, rotated with its draw angle.
            SpawnLargeExplosion(0, 1, RotateOffsetX(p->mapX, dx, dy, p->drawAngle), RotateOffsetY(p->mapY, dx, dy, p->drawAngle));
        }
        p->state = PART_REMOVE;
    }
}

namespace {

// Pods start at frame 4, open to 7, and are set to 8 when finished.
bool IsPod(const Part* p) { return p->frame >= 4; }
// Plates (frame 1) and pods copy their link's draw angle instead of swinging on their own.
bool FollowsLinkAngle(const Part* p) { return p->frame == 1 || p->frame >= 4; }

void SetUpSegment(Part* p)
{
    p->state = PART_ACTIVE;
    p->radius = 64.0;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->hitPoints = p->maxHitPoints = -1;
    p->hitRadius[0] = 28;
    p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
    static constexpr double WAVE_SPEED[5] = {3.8, 3.8, 3.8, 4.4, 5.0};
    // The wave phase starts at the attach angle times 40. The left head, attached at 512, keeps
    // 512 as both joint angle and phase; every other segment swings with joint angle 0.
    p->workF[0] = p->angle * 40.0;
    p->workF[1] = WAVE_SPEED[std::min<int>(gDifficulty, DIFF_ULTRA)];
    p->jointAngle = static_cast<int16_t>(p->angle);
    if (p->jointAngle == 512) {
        p->workF[0] = 512.0;
    } else {
        p->jointAngle = 0;
        if (p->parentPart && p->listIndex >= 7) p->workF[0] = WrapAngle(p->workF[0] + 512.0);
    }
    // Segments below list index 7 advance their phase forwards, the rest backwards.
    p->workInts[0] = p->listIndex < 7 ? 1 : -1;
    // Frame 0 segments start with a zero hit circle; a pod that dies restores its link's circle to
    // 28.
    if (p->frame == 0) p->hitRadius[0] = 0;
    if (IsPod(p)) p->maxHitPoints = POD_HIT_POINTS;
}

// The list A indexes that die with a chain whose pods are all gone.
bool InRightChain(int i)
{
    const int links = S5BossChainLinks(), pods = S5BossChainPods();
    return i < links || (i >= 2 * links && i < 2 * links + 2 * pods);
}

bool InLeftChain(int i)
{
    const int links = S5BossChainLinks(), pods = S5BossChainPods();
    return (i >= links && i < 2 * links) || (i >= 2 * links + 2 * pods && i < 2 * links + 4 * pods);
}

void StepSegment(Part* p)
{
    const Enemy* owner = p->owner;
    // The phase moves by direction times wave speed each frame. The swing is the y of an 80-long
    // offset rotated to the phase, so it stays within ±80 angle units.
    p->workF[0] = WrapAngle(p->workF[0] + p->workInts[0] * p->workF[1]);
    const double wave = RotateOffsetY(0.0, 80.0, 0.0, p->workF[0]);
    PlaceOnOwnerOrLink(p, wave, FollowsLinkAngle(p));
    if (p->frame == 2) {
        p->angle = p->drawAngle;
        // The tip (frame 2) fires on a 4-frame clock, from 36 ahead.
        if (Fighting(owner) && IsPartFireTime(p, 4, 2, 2, 0) && p->workPhase == 0) p->workPhase = 1;
        if (p->workPhase > 0) {
            SpawnStdEnemyBullet(18, RotateOffsetX(p->mapX, 36.0, 0.0, p->angle), RotateOffsetY(p->mapY, 36.0, 0.0, p->angle),
                             WrapAngleInt(static_cast<int32_t>(p->angle)), SHOT_SPEED);
            p->recoil = 4.0;
            p->workPhase = 0;
        }
    }
    if (IsPod(p)) {
        // An open pod stays open; the boss's closing flag shuts it again.
        if (p->workPhase == 1) {
            // Opening steps one frame every 4 frames from 4 to 7 and gives the pod its hit points
            // at 7; closing strips them at once and steps back to 4.
            if (p->frame < 7 && p->age % 4 == 0 && ++p->frame == 7) p->hitPoints = p->maxHitPoints;
        } else {
            p->hitPoints = -1;
            if (p->frame > 4 && p->age % 4 == 0) --p->frame;
        }
    }
    const uint32_t tally = owner ? owner->childrenDestroyed : 0;
    const uint32_t pods = static_cast<uint32_t>(S5BossChainPods());
    // The tally's ones digit counts the right pods gone and its tens digit the left. On normal, a
    // tally of 30 kills the left chain, 3 or 13 kills the right, and 33 kills everything.
    if (tally == S5BossFullTally() || (tally % 10 == pods && InRightChain(p->listIndex)) ||
        (tally / 10 == pods && InLeftChain(p->listIndex)))
        p->state = PART_DYING;
}

}  // namespace

void PartS5_BossSegment(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        SetUpSegment(p);
        break;
    case PART_ACTIVE:
        StepSegment(p);
        break;
    case PART_DYING:
        SpawnTinyExplosion(1, p->mapX, p->mapY);
        if (IsPod(p)) {
            // A dead pod stays as a frame 8 shell riding its link, and the link gets its hit
            // circle back.
            p->frame = 8;
            p->state = PART_FINISHED;
            if (Part* link = p->parentPart) {
                link->hitRadius[0] = 28;
                link->hitOffsetX[0] = link->hitOffsetY[0] = 0;
            }
        } else {
            p->state = PART_DESTROYED;
        }
        break;
    case PART_FINISHED:
        // The shell follows its link until the link is gone or has reached PART_DYING or a later
        // state.
        if (!p->parentPart || p->parentPart->state >= PART_DYING) p->state = PART_DESTROYED;
        else PlacePartOnLinkedPart(p);
        break;
    case PART_DESTROYED:
        // The piece is kept at frame -1 and placed on the owner.
        p->frame = -1;
        PlacePartOnOwner(p);
        break;
    default:
        break;
    }
}
