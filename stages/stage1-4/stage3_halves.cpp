// Stage 3 boss halves: the two walkers the wheel splits into, with their
// legs, core and guns (PartS3_SplitBossLeg; frame 12 of that type is the maze pedestal).
#include <cmath>
#include <cstdlib>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/limbs.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage3_parts.h"
#include "stages/stage1-4/stage34_pieces.h"

namespace {

constexpr int HALF_PIECES = 10;
constexpr int CORE_INDEX = 9;
constexpr int32_t HALF_SCORE = 50000;

struct HalfPiece {
    int index;
    double dx, dy;
    int angle;
    int parent;   // list index of the piece it hangs on, -1 the half
    int frame;
};

// Entries attach in this order, and every parent comes before the pieces hung on it: index 9
// precedes 6, 7 and 8, because PieceA of an index not yet stored answers none. Indices 0-1-2 and
// 3-4-5 are the two legs (frames 0..5), frame 6 is the core, 10 the side guns on it and 11 the
// centre gun.
constexpr HalfPiece HALF_LAYOUT[HALF_PIECES] = {
    {0, 0, -38, 640, -1, 0}, {1, 52, 0, 896, 0, 2}, {2, 44, 0, 384, 1, 4},
    {3, 0, 38, 384, -1, 1},  {4, 52, 0, 128, 3, 3}, {5, 44, 0, 640, 4, 5},
    {9, 12, 0, 0, -1, 6},    {6, 16, -32, 512, 9, 10}, {7, 16, 32, 512, 9, 10}, {8, 26, 0, 512, 9, 11},
};

// Returning with the state still ENEMY_NEW makes the dispatcher call this again next frame, so the
// half waits until ten parts are free.
void SetUpHalf(Enemy* e)
{
    // Wait for the whole set of pieces instead of half-building a quota boss that could
    // then never be beaten.
    if (CountFreeParts() < HALF_PIECES) return;
    e->radius = 80.0;
    e->maxHitPoints = e->hitPoints = -1;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    const int16_t r[3] = {12, 12, 35}, x[3] = {18, 18, 7}, y[3] = {-36, 36, 0};
    for (int i = 0; i < 3; ++i) {
        e->hitRadius[i] = r[i];
        e->hitOffsetX[i] = x[i];
        e->hitOffsetY[i] = y[i];
    }
    e->speed = 4.4;
    e->frame = 0;
    // The heading is the facing angle plus 512, the same half turn that EndPause adds to reverse.
    e->angleF = WrapAngleInt(e->angle + 512);
    for (const HalfPiece& h : HALF_LAYOUT) {
        Part* parent = h.parent >= 0 ? PieceA(e, h.parent) : nullptr;
        if (!AttachPieceA(e, h.index, 26, h.dx, h.dy, h.angle, parent, h.frame)) {
            e->state = ENEMY_REMOVE;
            return;
        }
    }
    // The track x starts at the current map x with no lean, and phase -2 is the walk in from the
    // set-up point.
    e->scratch1 = e->mapX;
    e->phase = -2;
    e->childCount = 0;
    e->scratch2 = 0.0;
    e->childrenEnded = e->childrenDestroyed = 0;
    e->childrenLeft = 0;
    e->countsForQuota = 1;
    gBossPresent = 1;
    e->timeLimit = 3600;
}

// The end of a pause: turn at the top or bottom (or head down after the time limit).
void EndPause(Enemy* e)
{
    // childCount holds the vertical direction, -1 or 1. Going -1 past -160, or going 1 past 160,
    // the direction flips and 512 is added to the heading; between those bounds the heading is
    // kept.
    if (e->phase >= 100) {
        e->angleF = 256.0;
    } else if (e->viewY < -160.0 && e->childCount < 0) {
        e->childCount = 1;
        e->angleF = WrapAngle(e->angleF + 512.0);
    } else if (e->viewY > 160.0 && e->childCount > 0) {
        e->childCount = -1;
        e->angleF = WrapAngle(e->angleF + 512.0);
    }
}

// childrenEnded is the pause countdown. At 0 the half walks at 2.4 while its lean eases back to 0
// by 0.4 a frame; otherwise it stands while the lean eases toward lean by 0.8 a frame, and the
// frame the count reaches 0 ends the pause.
void WalkOrPause(Enemy* e, double lean)
{
    if (e->childrenEnded == 0) {
        e->scratch2 = Approach(e->scratch2, 0.4, 0.0);
        e->speed = 2.4;
    } else {
        e->scratch2 = Approach(e->scratch2, 0.8, lean);
        e->speed = 0.0;
        if (--e->childrenEnded == 0) EndPause(e);
    }
}

void StepHalf(Enemy* e)
{
    const Part* core = PieceA(e, CORE_INDEX);
    // A core that is missing from the list (a guarded read answers none) counts as lost,
    // so the half still ends and the quota can still be met.
    if (!core || core->state > PART_ACTIVE) {
        e->state = ENEMY_DYING;
        return;
    }
    // The track step runs before the phase logic, so a time limit that runs out sends the half
    // into the leaving branch within the same call.
    StepLeaningTrack(e, TimeOut::FrameAfterZero);
    const bool left = e->viewX < 0.0;
    const double lean = left ? -16.0 : 16.0;
    if (e->phase == -2) {
        if (std::fabs(e->viewX) > 235.0) {
            e->speed = 0.0;
            e->phase = -1;
            e->angleF = left ? 768.0 : 256.0;
        }
    } else if (e->phase == -1) {
        e->scratch2 = Approach(e->scratch2, 0.8, lean);
        // The lean grows by 0.8 a frame until it reaches 16, which takes 20 frames from zero; then
        // the walk starts with a 32-frame pause.
        if (std::fabs(e->scratch2) >= 16.0) {
            e->speed = 2.4;
            e->phase = 0;
            e->angleF = left ? 768.0 : 256.0;
            e->childCount = left ? -1 : 1;
            e->childrenEnded = 32;
        }
    } else if (e->phase < 100) {
        WalkOrPause(e, lean);
        // childrenDestroyed is the wind-up count. IsFireTime sets it to 1, it climbs by one each
        // frame, and at windUp it starts the sweep (childrenLeft 1); with windUp 60 the sweep
        // starts 59 frames later.
        if (IsFireTime(e, 400, left ? 150 : 350, 1)) e->childrenDestroyed = 1;
        const int32_t windUp = BalancedInterval(1, 60, 0);
        if (e->childrenDestroyed > 0 && static_cast<int32_t>(++e->childrenDestroyed) >= windUp) {
            e->childrenLeft = 1;
            e->childrenDestroyed = 0;
        }
        // StepSideGun raises childrenLeft to 2 at the end of its sweep; from there it counts up
        // and returns to 0 at windUp, which lets the guns aim again.
        if (e->childrenLeft > 1 && ++e->childrenLeft >= windUp) e->childrenLeft = 0;
    } else {
        WalkOrPause(e, lean);
        // The leaving half keeps walking and pausing until it is off the view, and then it arms
        // the quota.
        if (DespawnIfOffView(e)) gQuotaArmed = 1;
    }
    // Before the core opens, its hit points are -1 and nothing is added; an open, unhurt core of
    // 2400 adds 2400 x 150 / 2400 / 2 = 75 for this half.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(core->hitPoints, core->maxHitPoints, 2);
}

struct ChainArgs {
    uint8_t side;
    int16_t angle0, angle512, tipBase;
};

// A half with a nonzero angle is the right one. Even frames are the leg of indices 0..2 and odd
// frames the leg of 3..5; the four cases choose the side and the angles passed to StepLimbSegment.
ChainArgs ChainOf(const Part* p, const Enemy* half)
{
    const bool right = half->angle != 0;
    const bool chainA = p->frame % 2 == 0;
    if (!right) return chainA ? ChainArgs{1, 576, 704, 576} : ChainArgs{1, 320, 448, 448};
    return chainA ? ChainArgs{0, 64, 192, 64} : ChainArgs{0, 832, 960, 960};
}

void StepLegSegment(Part* p, Enemy* half)
{
    if (p->state == PART_NEW) {
        p->maxHitPoints = p->hitPoints = -1;
        // The frame, plus 6 on the right half, gives the left half's segments 0..5 and the right
        // half's 6..11.
        p->workInts[3] = p->frame + (half->angle != 0 ? 6 : 0);
        p->state = PART_ACTIVE;
        // Frames 0 and 1 get four radius-12 circles at x 0, 15, 30 and 45, and frames 2 and 3 get
        // three of them; frames 4 and 5 get five circles, with y mirrored for frame 5.
        if (p->frame <= 1) {
            for (int i = 0; i < 4; ++i) {
                p->hitRadius[i] = 12;
                p->hitOffsetX[i] = static_cast<int16_t>(15 * i);
            }
        } else if (p->frame <= 3) {
            for (int i = 0; i < 3; ++i) {
                p->hitRadius[i] = 12;
                p->hitOffsetX[i] = static_cast<int16_t>(15 * i);
            }
        } else {
            const int16_t r[5] = {14, 20, 20, 14, 9}, x[5] = {-14, 18, 52, 82, 104}, y[5] = {-6, 7, 7, 2, -9};
            const int sign = p->frame == 4 ? 1 : -1;
            for (int i = 0; i < 5; ++i) {
                p->hitRadius[i] = r[i];
                p->hitOffsetX[i] = x[i];
                p->hitOffsetY[i] = static_cast<int16_t>(sign * y[i]);
            }
        }
        p->radius = 128.0;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->drawAngle = WrapAngle(p->angle + half->angle);
        p->jointAngle = p->frame % 2 == 0 ? 768 : 256;
        return;
    }
    if (p->state == PART_ACTIVE) {
        // During the walk in, the segments are posed directly: each leg's first segment eases its
        // offset toward (24, -54) or (24, 54) at 4 a frame, and every segment turns its drawing
        // angle 4 a frame toward the half's angle plus a fixed amount.
        if (half->phase == -2) {
            if (p->frame <= 1) {
                PlacePartOnOwner(p);
                const int add = p->listIndex == 0 ? 576 : 448;
                p->drawAngle = TurnAngleToward(WrapAngleInt(half->angle + add), p->drawAngle, 4.0);
                p->offsetX = Approach(p->offsetX, 4.0, 24.0);
                p->offsetY = Approach(p->offsetY, 4.0, p->listIndex == 0 ? -54.0 : 54.0);
            } else {
                PlacePartOnLinkedPart(p);
                const int add[6] = {0, 0, 896, 128, 576, 448};
                p->drawAngle = TurnAngleToward(WrapAngleInt(half->angle + add[p->frame]), p->drawAngle, 4.0);
            }
        } else {
            const ChainArgs c = ChainOf(p, half);
            StepLimbSegment(p, c.side, 6, half, c.angle0, c.angle512, 128, -64, c.tipBase, 0, GaitAxis::OwnerVelY);
        }
        // The lean is taken back out of the lower segments: all of it for frames 4 and 5, half of
        // it for frames 2 and 3.
        if (p->frame >= 4) {
            p->mapX -= half->scratch2;
            p->viewX = MapToViewX(p->mapX);
        } else if (p->frame >= 2) {
            p->mapX -= 0.5 * half->scratch2;
            p->viewX = MapToViewX(p->mapX);
            if (half->phase != -2) {
                // A value left in workInts[1] starts a pause of 8 times that value (2 gives 16
                // frames), but only when no pause is running, so a running pause is never
                // lengthened. The value is cleared either way.
                if (half->childrenEnded == 0) half->childrenEnded = static_cast<uint32_t>(8 * p->workInts[1]);
                p->workInts[1] = 0;
            }
        }
        return;
    }
    if (p->state == PART_DYING) {
        if (p->frame >= 4) {
            SpawnSmallExplosionB(0, 1, p->mapX, p->mapY);
            SpawnLargeExplosionB(0, 1, RotateOffsetX(p->mapX, 80.0, 0.0, p->drawAngle),
                                 RotateOffsetY(p->mapY, 80.0, 0.0, p->drawAngle));
        }
        p->state = PART_REMOVE;
    }
}

// The core keeps hit points of -1 until its frame reaches 9, when it gets its full 2400; the guns
// test for frame 9 as the core being open.
void StepCore(Part* p, Enemy* half)
{
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 48.0;
        p->hitRadius[0] = 28;
        p->maxHitPoints = 2400;
        p->hitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->jointAngle = static_cast<int16_t>(p->angle);
        return;
    }
    if (p->state == PART_ACTIVE) {
        PlacePartOnOwner(p);
        p->drawAngle = WrapAngle(half->angle + p->jointAngle);
        if (half->phase >= 100) {
            // While the half is leaving, the core drops back to -1 hit points and steps back one
            // frame on every third frame until it reaches 6.
            if (p->frame > 6) {
                p->hitPoints = -1;
                if (p->age % 3 == 0) --p->frame;
            }
        } else if (half->phase < 0) {
            // Before the walk the offset eases toward 54 at 0.25 a frame, and during it at 0.5.
            // Once at 54, every third frame of age advances the frame, so 6 becomes 9 in three
            // steps.
            p->offsetX = Approach(p->offsetX, 0.25, 54.0);
        } else if (p->frame < 9) {
            p->offsetX = Approach(p->offsetX, 0.5, 54.0);
            if (p->age % 3 == 0 && p->offsetX >= 54.0 && ++p->frame == 9) p->hitPoints = p->maxHitPoints;
        }
    } else if (p->state == PART_DYING) {
        SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
        // Dying lasts one frame here and destroyed one more before removal; StepHalf reads any
        // state past PART_ACTIVE as a lost core.
        p->state = PART_DESTROYED;
    } else if (p->state == PART_DESTROYED) {
        p->state = PART_REMOVE;
    }
}

void FireStraight(const Part* p, double mx, double my)
{
    SpawnBullet(1, 1, 0, 0, 0, mx, my, 2.8, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
}

// Side guns work only while the core is open, in one of three modes read from the half. With no
// wind-up and no sweep they aim and fire; during the wind-up they turn to rest; during the sweep
// (childrenLeft 1) they turn toward the sweep target and fire at each fire time.
void StepSideGun(Part* p, Enemy* half)
{
    if (p->state == PART_NEW) {
        // The side guns get the centre gun's first frame; left new, they would never fire.
        p->state = PART_ACTIVE;
        p->radius = 32.0;
        return;
    }
    if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnLinkedPart(p);
    const bool upper = p->offsetY <= 0.0;
    const bool right = half->angle != 0;
    // Rest is 768 for the upper gun and 256 for the lower, plus 512 on the right half, so the
    // lower gun of the right half rests at 768.
    const double rest = WrapAngleInt((upper ? 768 : 256) + (right ? 512 : 0));
    const double sweepTarget = right ? 512.0 : 0.0;
    const Part* core = PieceA(half, CORE_INDEX);
    if (core && core->frame == 9) {
        const double mx = RotateOffsetX(p->mapX, 16.0, 0.0, p->angle);
        const double my = RotateOffsetY(p->mapY, 16.0, 0.0, p->angle);
        if (half->childrenDestroyed == 0 && half->childrenLeft == 0) {
            // The aim is clamped to an arc measured from the half's angle: 768..0 for the upper
            // gun and 0..256 for the lower.
            const double aim = upper ? ClampAngleToArc(half->angle, 768, 0, AimAngleFromPoint(mx, my))
                                     : ClampAngleToArc(half->angle, 0, 256, AimAngleFromPoint(mx, my));
            // workPhase latches a fire time. The latch clears whether the shot goes out or the
            // muzzle is off view, so a missed shot is dropped rather than delayed.
            if (IsPartFireTime(p, 20, 10, 1, 0) && p->workPhase == 0) p->workPhase = 1;
            if (p->workPhase > 0 && !gStageCleared) {
                if (IsMuzzleOffView(8, mx, my)) {
                    p->workPhase = 0;
                } else {
                    FireStraight(p, mx, my);
                    p->recoil = 6.0;
                    p->workPhase = 0;
                }
            }
            // The turn comes after any shot, so a shot leaves along the previous frame's angle.
            p->angle = TurnAngleToward(aim, p->angle, 8.0);
        } else if (half->childrenLeft == 0) {
            p->angle = TurnAngleToward(rest, p->angle, BalancedRate(2, 8.0, 0));
        } else if (half->childrenLeft == 1) {
            p->angle = TurnAngleToward(sweepTarget, p->angle, BalancedRate(2, 4.0, 0));
            if (IsPartFireTime(p, 3, 1, 2, 0)) {
                if (!gStageCleared) FireStraight(p, mx, my);
                // The sweep ends on a fire frame at which the gun has reached its target;
                // childrenLeft 2 hands the count back to StepHalf.
                if (p->angle == sweepTarget) half->childrenLeft = 2;
            }
        }
    }
    p->drawAngle = p->angle;
}

void StepCentreGun(Part* p, Enemy* half)
{
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 32.0;
        return;
    }
    if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnLinkedPart(p);
    const Part* core = PieceA(half, CORE_INDEX);
    // The centre gun never turns here, so it fires along the angle it holds, and only while the
    // core is open and the half is neither winding up nor sweeping.
    if (!core || core->frame != 9 || half->childrenDestroyed != 0 || half->childrenLeft != 0) return;
    const double mx = RotateOffsetX(p->mapX, 23.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 23.0, 0.0, p->angle);
    if (IsPartFireTime(p, 60, 30, 1, 0) && p->workPhase == 0) p->workPhase = 1;
    if (p->workPhase > 0) {
        if (!IsMuzzleOffView(8, mx, my) && !gStageCleared)
            SpawnBullet(4, 1, 0, 0, 0, mx, my, 2.2, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
        p->recoil = 6.0;
        p->workPhase = 0;
    }
}

}  // namespace

// Death spans two frames. Dying gives a small explosion and arms the quota; the next frame brings
// the large explosion, the sound, the score and the achievement before removal.
void EnemyS3_BossHalf(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpHalf(e);
        break;
    case ENEMY_ACTIVE:
        StepHalf(e);
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionB(1, 1, e->mapX, e->mapY);
        gQuotaArmed = 1;
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnLargeExplosion(1, 1, e->mapX, e->mapY);
        RequestSoundEffect(1, 21);
        e->state = ENEMY_REMOVE;
        AddScore(HALF_SCORE);
        UnlockUnlessReplay(KILLBOSS_3_2);
        break;
    default:
        break;
    }
}

void StepMazePedestal(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 256.0;
        p->state = PART_ACTIVE;
        p->jointAngle = static_cast<int16_t>(p->angle);
        return;
    }
    if (p->state == PART_ACTIVE) {
        PlacePartOnOwner(p);
        // The sum reaches 1535, past the end of the angle tables; it is wrapped before any
        // table lookup reads it.
        p->drawAngle = WrapAngle(static_cast<double>(p->owner->angle) + p->jointAngle);
    } else if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
    }
}

// Behaviour is chosen by frame: 12 is the pedestal, 0..5 the leg segments, 6..9 the core (whose
// frame animates within that range), 10 the side guns and 11 the centre gun. Any other frame does
// nothing.
void PartS3_SplitBossLeg(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    if (p->frame == 12) {
        StepMazePedestal(p);
    } else if (p->frame >= 0 && p->frame <= 5) {
        StepLegSegment(p, owner);
    } else if (p->frame >= 6 && p->frame <= 9) {
        StepCore(p, owner);
    } else if (p->frame == 10) {
        StepSideGun(p, owner);
    } else if (p->frame == 11) {
        StepCentreGun(p, owner);
    }
}
