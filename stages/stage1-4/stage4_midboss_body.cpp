// Stage 4 mid-boss body and weapons: PartS4_MidBossBody in its roles: hull,
// head with its jaws and grenade fans, launch pods, turrets and the beam mouth.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage1-4/stage4_parts.h"

namespace {

// The mid-boss body pieces run through PartS4_MidBossBody, which picks a role from the image cell:
// 0 hull, 1 head, 2 and 3 jaws, 4 to 7 launch pods, 8 to 11 turrets, 12 to 15 mouth. For pods,
// turrets and mouth the cell is also the animation frame within that range. The hull follows the
// controller, and the other pieces follow their linked parts with the hull's bob offset. The
// weapons read the controller's phase and heading: the head opens its jaws and throws grenade
// fans, pods release gunners, turrets fire three-shot spreads above normal difficulty, and the
// mouth fires two attached shots.
constexpr int CELL_HULL = 0, CELL_HEAD = 1, CELL_LEFT_JAW = 2, CELL_RIGHT_JAW = 3;
constexpr int GUNNER_SPAWN_CODE = 94;

const Part* Hull(const Enemy* owner) { return PieceB(owner, S4MB_HULL); }

// Places the piece on its link and draws it at its joint angle plus the parent's draw angle.
void Follow(Part* p, const Part* parent)
{
    PlacePartOnLinkedPart(p);
    p->drawAngle = WrapAngle(p->jointAngle + (parent ? parent->drawAngle : 0.0));
}

void SetUpBody(Part* p)
{
    p->state = PART_ACTIVE;
    p->jointAngle = static_cast<int16_t>(p->angle);
    if (p->frame == CELL_HULL) {
        const int16_t x[7] = {-38, 38, -95, 95, -46, 46, 0}, y[7] = {43, 43, 187, 187, -97, -97, -135};
        const uint16_t r[7] = {158, 158, 27, 27, 82, 82, 44};
        for (int i = 0; i < 7; ++i) {
            p->hitRadius[i] = r[i];
            p->hitOffsetX[i] = x[i];
            p->hitOffsetY[i] = y[i];
        }
        p->radius = 224.0;
        p->hitPoints = p->maxHitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        return;
    }
    p->radius = 64.0;
    p->collisionMode = 0;
    // Mouth cells start with a turn-rate factor of 4 in workF[0].
    if (p->frame >= 12) p->workF[0] = 4.0;
}

void FireGrenade(const Part* head, double angle)
{
    // Grenades leave at map y 32 less than the head's drawn position, at speed 5.6.
    SpawnBullet(18, 1, 1, 0, 0, head->mapX, head->mapY + head->drawOffsetY - 32.0, 5.6, angle, 24.0);
}

void StepHead(Part* p, const Enemy* owner)
{
    Follow(p, Hull(owner));
    p->drawOffsetY = static_cast<int16_t>(3 * owner->drawOffsetY / 2);
    const bool inBand = p->viewY >= 0.0 && p->viewY <= 192.0;
    // A fan run starts once the controller is past its entry, heading 768, with the head between
    // view y 0 and 192. workPhase 1 makes the jaws open, and the left jaw sets 2 when fully open,
    // which starts the shots.
    if (owner->phase > -2 && inBand && owner->angleF == 768.0 && p->workPhase == 0) {
        p->workPhase = 1;
        p->workInts[0] = 0;
        p->workInts[1] = 0;
    }
    if (p->workPhase != 2) return;
    ++p->workInts[1];
    // On Easy the counter is zeroed before the comparison, so it matches only an interval of 0.
    if (gDifficulty == DIFF_EASY) p->workInts[1] = 0;
    if (p->workInts[1] == BalancedInterval(2, 8, 0)) {
        // The fans alternate: five grenades 48 apart centred on 768, then four that fall into the
        // gaps between them.
        static constexpr int EVEN[5] = {672, 864, 720, 816, 768};
        static constexpr int ODD[4] = {696, 840, 744, 792};
        if (p->workInts[0] % 2 == 0) {
            for (int a : EVEN) FireGrenade(p, a);
        } else {
            for (int a : ODD) FireGrenade(p, a);
        }
        ++p->workInts[0];
        p->workInts[1] = 0;
    }
    // Leaving the band, or the controller turning to heading 256, ends the run and the jaws close.
    if (!inBand || owner->angleF == 256.0) p->workPhase = 0;
}

void StepJaw(Part* p, const Enemy* owner)
{
    Part* head = PieceB(owner, S4MB_HEAD);
    Follow(p, head);
    if (head) p->drawOffsetY = head->drawOffsetY;
    // The left jaw opens to 832 and the right to 192, turning 8 per frame; both close toward 0
    // whenever the head is not in a run.
    const double open = p->frame == CELL_LEFT_JAW ? 832.0 : 192.0;
    if (head && head->workPhase >= 1) {
        p->jointAngle = static_cast<int16_t>(TurnAngleToward(open, p->jointAngle, 8.0));
        // Only the left jaw's arrival moves the head on to firing.
        if (p->frame == CELL_LEFT_JAW && p->jointAngle == 832) head->workPhase = 2;
    } else {
        p->jointAngle = static_cast<int16_t>(TurnAngleToward(0.0, p->jointAngle, 8.0));
    }
}

void StepLaunchPod(Part* p, const Enemy* owner)
{
    const Part* hull = Hull(owner);
    Follow(p, hull);
    p->drawOffsetY = hull ? hull->drawOffsetY : 0;
    // The pod counts as turned when the hull is drawn at 512, which the hull keeps only during the
    // entry phase; gunners then head 768 instead of 256.
    const bool turned = hull && hull->drawAngle == 512.0;
    // A release starts during the entry anywhere, or while heading 768 with the pod within 96 of
    // view y 0, when IsPartFireTime allows. workInts[1] is the spacing between gunners.
    if (p->workPhase == 0 &&
        (owner->phase == -2 || (p->viewY >= -96.0 && p->viewY <= 96.0 && owner->angleF == 768.0)) &&
        IsPartFireTime(p, 60, 20, 1, 0)) {
        p->workPhase = 1;
        p->workInts[0] = 0;
        p->workInts[1] = BalancedInterval(1, 5, 0);
    }
    if (p->workPhase > 0) {
        ++p->workPhase;
        // The pod opens one cell every 2 frames from 4 to 7 and releases only at 7.
        if (p->frame < 7 && p->workPhase % 2 == 0) ++p->frame;
        if (p->frame == 7) {
            const int32_t every = p->workInts[1] > 0 ? p->workInts[1] : 1;
            ++p->workInts[0];
            if (p->workInts[0] % every == 0)
                SpawnEnemy(GUNNER_SPAWN_CODE, 0, turned ? 768 : 256, nullptr, 0, 0, 0, p->mapX, p->mapY);
            // The run ends after 2 or 4 times the spacing less 1 counted frames, so it gives one
            // gunner, or three when turned, for any spacing. For example, with spacing 3 and the
            // pod turned, gunners come at counts 3, 6 and 9 and the run ends at 11.
            if (p->workInts[0] >= (turned ? 4 : 2) * every - 1) {
                p->workPhase = 0;
                p->workInts[0] = 0;
            }
        }
    }
    // The release that ends this frame hands straight over to closing: its count starts
    // afresh from 0 and takes its first step now, as the mouth and turrets do.
    if (p->workPhase == 0) {
        ++p->workInts[0];
        // Closing steps back one cell every 2 frames until cell 4.
        if (p->frame > 4 && p->workInts[0] % 2 == 0) --p->frame;
    }
}

void StepTurret(Part* p, const Enemy* owner)
{
    const Part* hull = Hull(owner);
    PlacePartOnLinkedPart(p);
    p->drawOffsetY = hull ? hull->drawOffsetY : 0;
    // During the entry the turret holds its set angle on the hull, and its fire clock stays at 0.
    if (owner->phase == -2) {
        p->drawAngle = p->angle = WrapAngle(p->jointAngle + (hull ? hull->drawAngle : 0.0));
        p->fireClock = 0;
        return;
    }
    const double a = AimAngleFromPoint(p->mapX, p->mapY);
    double target;
    // A turret tracks only while the aim point is on its own side of view x 0, within the arc
    // given to ClampAngleToArc. Otherwise it turns to rest at 0 on the right or 512 on the left,
    // and its fire clock is held at 0.
    if (p->viewX >= 0.0) {
        if (GetAimPointX() >= 0.0) {
            target = ClampAngleToArc(0, 832, 192, a);
        } else {
            target = 0.0;
            p->fireClock = 0;
        }
    } else if (GetAimPointX() <= 0.0) {
        target = ClampAngleToArc(0, 320, 704, a);
    } else {
        target = 512.0;
        p->fireClock = 0;
    }
    // It turns at most 5 per frame.
    p->angle = TurnAngleToward(target, p->angle, 5.0);
    p->drawAngle = p->angle;
    // Spreads start only above normal difficulty, once the fire clock reaches BalancedInterval(1,
    // 90, 0).
    if (p->workPhase == 0 && p->fireClock >= BalancedInterval(1, 90, 0) && gDifficulty > DIFF_NORMAL) {
        p->workPhase = 1;
        p->fireClock = 0;
        p->workInts[0] = 0;
        p->workInts[1] = 0;
    }
    ++p->workInts[0];
    if (p->workPhase == 1) {
        // Counting starts in the frame the turret has opened, as the launch pods' does.
        if (p->frame < 11 && p->workInts[0] % 3 == 0) ++p->frame;
        if (p->frame == 11) {
            ++p->workInts[1];
            // The fifth counted frame at cell 11 fires three bullets at speed 1.6 from 12 ahead,
            // at the turret's angle and 80 either side; the tenth ends the spread.
            if (p->workInts[1] == 5) {
                const double mx = RotateOffsetX(p->mapX, 12.0, 0.0, p->angle);
                const double my = RotateOffsetY(p->mapY + p->drawOffsetY, 12.0, 0.0, p->angle);
                for (double d : {-80.0, 80.0, 0.0})
                    SpawnBullet(13, 1, 0, 0, 0, mx, my, 1.6, WrapAngleInt(static_cast<int32_t>(p->angle + d)), 16.0);
            }
            if (p->workInts[1] == 10) {
                p->workPhase = 0;
                p->workInts[0] = 0;
            }
        }
    }
    // Closing starts in the frame the spread ends, its count back at 0.
    if (p->workPhase == 0 && p->frame > 8 && p->workInts[0] % 3 == 0) --p->frame;
}

void StepMouth(Part* p, const Enemy* owner)
{
    const Part* hull = Hull(owner);
    PlacePartOnLinkedPart(p);
    p->drawOffsetY = hull ? hull->drawOffsetY : 0;
    if (owner->phase == -2) {
        p->drawAngle = p->angle = WrapAngle(p->jointAngle + (hull ? hull->drawAngle : 0.0));
        return;
    }
    // The mouth opens one cell every 4 frames of age up to 15 and fires only when fully open.
    if (p->frame < 15 && p->age % 4 == 0) ++p->frame;
    // Its turn rate comes from BalancedRate with workF[0]: 4 at first, 6 when idle, 1.5 while
    // firing, and 0 in the last 30 frames, which holds its aim fixed.
    p->angle = TurnAngleToward(AimAngleFromPoint(p->mapX, p->mapY), p->angle, BalancedRate(2, p->workF[0], 0));
    p->drawAngle = p->angle;
    // A shot needs fire time, no shot under way, and the mouth within 128 of the view; workPhase
    // then counts down 140 frames.
    if (p->frame == 15 && IsPartFireTime(p, 150, 75, 1, 0) && p->workPhase == 0 &&
        !IsOutsideView(p->mapX, p->mapY, 128.0, 128.0))
        p->workPhase = 140;
    if (p->workPhase > 0) {
        const double angle = WrapAngleInt(static_cast<int32_t>(p->angle));
        // At 140 an attached type 4 bullet appears. At 120 a type 9 bullet at speed 15 follows,
        // and workInts[3] stays raised until the countdown ends.
        if (p->workPhase == 140) {
            RequestSoundEffect(1, 27);
            AttachBulletToPart(SpawnBullet(4, 0, 1, 0, 0, p->mapX, p->mapY, 0.0, angle, -1.0), p, 36, 23.0, 0.0);
        }
        if (p->workPhase == 120) {
            p->workInts[3] = 1;
            RequestSoundEffect(1, 30);
            AttachBulletToPart(SpawnBullet(9, 0, 1, 0, 0, p->mapX, p->mapY, 15.0, angle, -1.0), p, 36, 23.0, 0.0);
        }
        --p->workPhase;
        p->workF[0] = p->workPhase > 30 ? 1.5 : 0.0;
    }
    // The frame the countdown runs out is already an idle one.
    if (p->workPhase == 0) {
        p->workInts[3] = 0;
        p->workF[0] = 6.0;
    }
}

}  // namespace

void PartS4_MidBossBody(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    if (p->state == PART_NEW) {
        SetUpBody(p);
        return;
    }
    if (p->frame == CELL_HULL) {
        // Any dying state of the hull becomes PART_FINISHED, and the hull keeps following the
        // controller.
        if (p->state >= PART_DYING) p->state = PART_FINISHED;
        PlacePartOnOwner(p);
        p->drawOffsetY = owner->drawOffsetY;
        // Outside the entry phase, the active hull is held at draw angle 0.
        if (p->state == PART_ACTIVE && owner->phase > -2) p->drawAngle = 0.0;
        return;
    }
    if (p->state == PART_DYING) {
        if (p->frame == CELL_HEAD) SpawnLargeExplosionB(1, 1, p->mapX, p->mapY);
        // The head bursts large and the pods burst small at map y 96 less; every non-hull piece is
        // then removed.
        if (p->frame >= 4 && p->frame <= 7) SpawnSmallExplosionC(1, 1, p->mapX, p->mapY - 96.0);
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    if (p->frame == CELL_HEAD) {
        StepHead(p, owner);
    } else if (p->frame == CELL_LEFT_JAW || p->frame == CELL_RIGHT_JAW) {
        StepJaw(p, owner);
    } else if (p->frame >= 4 && p->frame <= 7) {
        StepLaunchPod(p, owner);
    } else if (p->frame >= 8 && p->frame <= 11) {
        StepTurret(p, owner);
    } else if (p->frame >= 12 && p->frame <= 15) {
        StepMouth(p, owner);
    }
}
