// The guns of the stage-independent enemies: pod, bouncer, walker, cannon,
// mortar, swarm, spray, aimed and leg-walker guns, and the two beam guns.
#include <cmath>
#include <cstdlib>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/fire_timing.h"
#include "playfield/limbs.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_part_common.h"
#include "playfield/std_parts.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace {

// Recoil values written to Part.recoil when a gun fires: the light one for the leg walkers' gun,
// the gun one for most shots, and the beam one for a strider volley and for a beam's second head.
constexpr double RECOIL_LIGHT = 2.0;
constexpr double RECOIL_GUN = 6.0;
constexpr double RECOIL_BEAM = 16.0;
// Largest angle difference at which a riding gun counts as on target; angles here take 512 as the
// reverse, so 64 is a sixteenth of a turn.
constexpr double AIM_WITHIN = 64.0;

bool AboveEasy() { return gDifficulty > DIFF_EASY; }
// Turn frames 0 and 1 face negative X, and 2 and 3 face positive X; the leg file tests the other
// half with turnFrame >= 2.
bool OwnerFacesNegX(const Part* p) { return p->owner->turnFrame <= 1; }
// Frames 1 and 2 lie between the two facings; the bouncer, mortar and beam guns only fire, or
// start a sequence, on 0 or 3.
bool RestingTurn(int turnFrame) { return turnFrame == 0 || turnFrame == 3; }

// Set-up of a gun on PART_NEW; false when the part is to do nothing more this frame.
bool GunStateStep(Part* p, double radius)
{
    // With no owner the part is left untouched, not even removed.
    if (!p->owner) return false;
    // The first frame sets the radius and activates, then falls through, so the gun already acts
    // on the frame it appears.
    if (p->state == PART_NEW) {
        p->radius = radius;
        p->state = PART_ACTIVE;
    }
    // A dying gun is removed at once, with no effect of its own.
    if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return false;
    }
    // Any other state, such as a part already marked for removal, stops the caller.
    return p->state == PART_ACTIVE;
}

// Placement of the guns that ride a walking owner: turn frame copied, bobbing offset, and
// angles kept on the facing side.
void PlaceRidingGun(Part* p, uint8_t useLast, double lift)
{
    PlacePartOnOwner(p);
    // Copied every frame, so the side offsets and the draw-angle flip below follow the owner's
    // turn.
    p->turnFrame = static_cast<int16_t>(p->owner->turnFrame);
    ApplyOwnerOffsetToPart(p, useLast, lift);
    MirrorPartAngles(p);
}

// d runs along the gun's angle and y across it; only Y adds drawOffsetY, so the muzzle rises and
// falls with the bob.
double MuzzleX(const Part* p, double d, double y) { return RotateOffsetX(p->mapX, d, y, p->angle); }
double MuzzleY(const Part* p, double d, double y) { return RotateOffsetY(p->mapY + p->drawOffsetY, d, y, p->angle); }

// The aim is taken from a muzzle base, not from the part's centre, so it points from the barrel.
int16_t AimFrom(double x, double y) { return AngleBetween(x, y, GetAimPointMapX(), GetAimPointMapY()); }

// Picks the arc by facing and clamps the aim into it; for the bouncer facing negative X the arc is
// 384 to 640, centred on 512, and facing positive X it is 896 to 128, wrapping through 0.
double ClampToFacingArc(const Part* p, double a, int16_t negFrom, int16_t negTo, int16_t posFrom, int16_t posTo)
{
    const bool negX = OwnerFacesNegX(p);
    return ClampAngleToArc(p->owner->angle, negX ? negFrom : posFrom, negX ? negTo : posTo, a);
}

// Fires along the current angle truncated to an integer, so a gun that turns later this frame
// shoots at its heading from before the turn.
void Shoot(Part* p, int32_t kind, double x, double y, double speed, double recoil)
{
    SpawnStdEnemyBullet(kind, x, y, TruncToInt32(p->angle), speed);
    p->recoil = recoil;
}

// Adds 512 to draw the sprite reversed; the walker-type guns flip when facing negative X, while
// the leg walkers' gun and the beam guns flip when facing positive X.
void DrawAngleFlippedWhen(Part* p, bool flipped) { p->drawAngle = flipped ? WrapAngle(p->angle + 512) : p->angle; }

} // namespace

void PartStd_PodGun(Part* part)
{
    if (!part || !GunStateStep(part, 24.0)) return;
    PlacePartOnOwner(part);
    // Muzzle 13 ahead of the centre, rotated from mapY alone without the bob offset.
    const double fromX = RotateOffsetX(part->mapX, 13, 0, part->angle);
    const double fromY = RotateOffsetY(part->mapY, 13, 0, part->angle);
    const int16_t a = AimFrom(fromX, fromY);
    // On its first frame the gun snaps to the aim; after that it only turns.
    if (part->age == 0) part->angle = a;
    // Arming needs the fire time, a total skill level of 9 or more and a difficulty above easy.
    if (part->workPhase == 0 && IsPartFireTime(part, 32, 16, 0, 0) && gTotalSkillLevel >= 9 && AboveEasy())
        part->workPhase = 1;
    // The armed state is cleared even when the muzzle is out of view, so an off-view shot is
    // dropped rather than kept; while the stage is cleared the gun stays armed.
    if (part->workPhase > 0 && gStageCleared == 0) {
        if (!IsMuzzleOffView(8, fromX, fromY)) Shoot(part, 5, fromX, fromY, 2.8, RECOIL_GUN);
        part->workPhase = 0;
    }
    // Turning at up to 8 steps a frame comes after the shot, so the bullet leaves at the angle
    // from before this frame's turn.
    part->angle = TurnAngleToward(a, part->angle, 8.0);
    part->drawAngle = part->angle;
}

void PartStd_BouncerGun(Part* part)
{
    if (!part || !GunStateStep(part, 32.0)) return;
    PlaceRidingGun(part, 0, 2.0);
    // The muzzle sits 4 units to one side, the sign following the facing.
    const double side = part->turnFrame > 1 ? 4.0 : -4.0;
    const double a = AimFrom(MuzzleX(part, 0, side), MuzzleY(part, 0, side));
    const double c = ClampToFacingArc(part, a, 384, 640, 896, 128);
    if (part->workPhase == 0 && IsPartFireTime(part, 48, 24, 0, 0) && AboveEasy()) part->workPhase = 1;
    // The armed state survives turn frames 1 and 2, and the shot goes on the first resting frame;
    // after a stage clear the gun simply stays armed.
    if (part->workPhase > 0 && gStageCleared == 0 && RestingTurn(part->turnFrame)) {
        const double mx = MuzzleX(part, 21, side), my = MuzzleY(part, 21, side);
        if (!IsMuzzleOffView(8, mx, my)) Shoot(part, 1, mx, my, 2.5, RECOIL_GUN);
        part->workPhase = 0;
    }
    // Turning at 4.8 a frame can lag a moving target, so the bouncer may fire off target.
    part->angle = TurnAngleToward(c, part->angle, 4.8);
    DrawAngleFlippedWhen(part, part->turnFrame <= 1);
}

namespace {

// The walker, cannon and leg-walker guns: snapped to the clamped aim in their first four
// frames, turning toward it only while idle (or the stage is cleared).
struct AimedGun {
    // The aim after clamping to the facing arc.
    double c;
    // True when the current angle is within AIM_WITHIN of c; the walker, cannon and leg-walker
    // guns only arm when it is.
    bool onTarget;
};

AimedGun AimRidingGun(Part* p, double a, int16_t nf, int16_t nt, int16_t pf, int16_t pt)
{
    const double c = ClampToFacingArc(p, a, nf, nt, pf, pt);
    // For the first four frames the angle is set to c outright, so a new gun starts on target
    // without turning.
    if (p->age < 4) p->angle = c;
    return {c, std::fabs(AngleDiff(p->angle, c)) < AIM_WITHIN};
}

void TurnRidingGun(Part* p, double c)
{
    // While a sequence runs the angle holds still, unless the stage is cleared.
    if (p->workPhase == 0 || gStageCleared != 0) p->angle = TurnAngleToward(c, p->angle, 4.8);
}

} // namespace

void PartStd_WalkerGun(Part* part)
{
    if (!part || !GunStateStep(part, 48.0)) return;
    PlaceRidingGun(part, 0, 2.0);
    const double side = part->turnFrame > 1 ? 11.0 : -11.0;
    const AimedGun aim = AimRidingGun(part, AimFrom(MuzzleX(part, 0, side), MuzzleY(part, 0, side)), 320, 704, 832, 192);
    // The arming frame does not count; from the next frame workPhase rises by one each frame, the
    // shot leaves at 16, and at 33 the gun is idle again, so one cycle blocks arming for 33
    // frames.
    if (part->workPhase == 0 && IsPartFireTime(part, 64, 32, 0, 0) && AboveEasy() && aim.onTarget) part->workPhase = 1;
    else if (part->workPhase > 0) part->workPhase += 1;
    // The muzzle is 48 ahead and 11 to the side.
    if (part->workPhase == 16) Shoot(part, 10, MuzzleX(part, 48, side), MuzzleY(part, 48, side), 2.5, RECOIL_GUN);
    if (part->workPhase > 32) part->workPhase = 0;
    TurnRidingGun(part, aim.c);
    DrawAngleFlippedWhen(part, part->turnFrame <= 1);
}

// The cannon of the cannon walker (spawn frame 8 or more).
void StdCannonGun(Part* part)
{
    // There is no null check here; the cannon walker's dispatcher checks before calling.
    if (!GunStateStep(part, 48.0)) return;
    PlaceRidingGun(part, 0, 2.0);
    const double side = part->turnFrame > 1 ? 6.0 : -6.0;
    const double a = AimAngleFromPoint(MuzzleX(part, 0, side), MuzzleY(part, 0, side));
    const AimedGun aim = AimRidingGun(part, a, 320, 704, 832, 192);
    if (part->workPhase == 0) {
        if (IsPartFireTime(part, 64, 32, 0, 0) && aim.onTarget) {
            part->workPhase = 1;
            // workInts[0] counts the shells in this burst.
            part->workInts[0] = 0;
        }
    } else {
        part->workPhase += 1;
        // fireClock is held at 0 through the whole burst, so the fire timing only starts over
        // after it.
        part->fireClock = 0;
        const int16_t count = part->workPhase;
        // Every fourth count the frame steps through 8 to 11: count 4 gives 9, 8 gives 10, 12
        // gives 11 and 16 gives 8. The changing frame is why the dispatcher reads the stored spawn
        // frame.
        if (count % 4 == 0) part->frame = 8 + (count / 4) % 4;
        // Shells leave at counts 16, 20 and so on up to 44, eight in all; at count 48 the slot
        // index reaches 9, the cap in workInts[0] blocks a ninth shell, and the burst ends.
        if (count >= 16 && count % 4 == 0) {
            if (part->workInts[0] < 8) {
                Shoot(part, 13, MuzzleX(part, 86, side), MuzzleY(part, 86, side), 3.0, RECOIL_GUN);
                part->workInts[0] += 1;
            }
            if ((count - 16) / 4 + 1 >= 9) part->workPhase = 0;
        }
    }
    TurnRidingGun(part, aim.c);
    DrawAngleFlippedWhen(part, part->turnFrame <= 1);
}

// The mortar of the mortar walker (spawn frame 8).
void StdMortarGun(Part* part)
{
    if (!GunStateStep(part, 64.0)) return;
    PlaceRidingGun(part, 0, 2.0);
    const bool negX = OwnerFacesNegX(part);
    // The barrel angle for the volley, chosen by facing.
    const double raise = negX ? 672.0 : 864.0;
    // workInts[0] counts shells and workInts[1] counts frames.
    if (part->workPhase == 0 && IsPartFireTime(part, 60, 30, 0, 0) && RestingTurn(part->turnFrame)) {
        part->workPhase = 1;
        part->workInts[0] = 0;
        part->workInts[1] = 0;
    }
    // Phase 1 swings the barrel up at 6.4 a frame, and phase 2 begins only once the angle equals
    // raise exactly.
    if (part->workPhase == 1) {
        part->angle = TurnAngleToward(raise, part->angle, 6.4);
        if (part->angle == raise) part->workPhase = 2;
    } else if (part->workPhase == 2) {
        // A shell leaves every eighth frame, so eight shells take 64 frames before the gun goes
        // idle.
        part->workInts[1] += 1;
        if (part->workInts[1] % 8 == 0) {
            const double side = negX ? -16.0 : 16.0;
            // The muzzle is rotated by raise, not by the current angle: 55 along and 16 across,
            // the side mirrored by facing.
            const double mx = RotateOffsetX(part->mapX, 55, side, raise);
            const double my = RotateOffsetY(part->mapY + part->drawOffsetY, 55, side, raise);
            // After a stage clear the shells are skipped, but recoil and the count still advance,
            // so the volley still ends.
            if (gStageCleared == 0) SpawnBullet(6, 1, 1, 0, 0, mx, my, 8.0, raise, 64.0);
            part->recoil = RECOIL_GUN;
            part->workInts[0] += 1;
            if (part->workInts[0] >= 8) part->workPhase = 0;
        }
    } else {
        // When idle, the barrel turns back level, toward 512 or 0 by facing.
        part->angle = TurnAngleToward(negX ? 512.0 : 0.0, part->angle, 4.8);
    }
    DrawAngleFlippedWhen(part, part->turnFrame <= 1);
}

namespace {

// The frame of the set-2 guns opens (toward 3) or closes (toward 0) one step every third
// count.
void StepHatch(Part* p, bool open, int32_t count)
{
    // Only counts divisible by 3 move the frame, so a full opening from 0 to 3 takes three such
    // counts, up to nine frames.
    if (count % 3 != 0) return;
    if (open && p->frame < 3) p->frame += 1;
    if (!open && p->frame > 0) p->frame -= 1;
}

} // namespace

void PartStd_SwarmFlyerGun(Part* part)
{
    if (!part || !GunStateStep(part, 24.0)) return;
    PlacePartOnOwner(part);
    // The gun points wherever the owner points, every frame.
    part->angle = part->owner->angle;
    const bool easy = gDifficulty == DIFF_EASY;
    // Arms only while the owner's phase is above 0; on easy the fire-time values are doubled.
    if (part->workPhase == 0 && part->owner->phase > 0 && IsPartFireTime(part, easy ? 40 : 20, easy ? 16 : 8, 0, 0))
        part->workPhase = 1;
    // Counted every frame, armed or not, so the hatch keeps a steady three-count rhythm both ways.
    part->workInts[0] += 1;
    StepHatch(part, part->workPhase > 0, part->workInts[0]);
    // One bullet leaves from the centre once the hatch is fully open; clearing workPhase then
    // closes it.
    if (part->workPhase > 0 && part->frame >= 3) {
        SpawnStdEnemyBullet(12, part->mapX, part->mapY, TruncToInt32(part->angle), 2.8);
        part->workPhase = 0;
    }
    part->drawAngle = part->angle;
}

void PartStd_SprayGun(Part* part)
{
    if (!part || !GunStateStep(part, 24.0)) return;
    PlacePartOnOwner(part);
    part->angle = part->owner->angle;
    // While the owner's phase is below 2 the clock is held at 0, so no spray starts.
    if (part->owner->phase < 2) part->fireClock = 0;
    if (part->workPhase == 0 && IsPartFireTime(part, 64, 4, 1, 0)) {
        part->workPhase = 1;
        // workInts[1] is the spacing in frames between pairs; workInts[2] counts frames with the
        // hatch fully open.
        part->workInts[1] = BalancedInterval(1, 3, 0);
        part->workInts[2] = 0;
    }
    part->workInts[0] += 1;
    StepHatch(part, part->workPhase > 0, part->workInts[0]);
    if (part->workPhase > 0 && part->frame >= 3) {
        // Each pair is 512 plus and minus 64, 192, 320 and 448, so the fan opens outward from 512
        // at fixed angles, not turned with the owner.
        static constexpr int16_t kPairs[4][2] = {{576, 448}, {704, 320}, {832, 192}, {960, 64}};
        // A spacing of 0 or less falls back to 1, so the modulo never divides by zero.
        const int32_t k = part->workInts[1] > 0 ? part->workInts[1] : 1;
        part->workInts[2] += 1;
        // With spacing 2 the pairs leave at counts 2, 4, 6 and 8, and the spray ends after the
        // fourth pair, eight bullets in all.
        if (part->workInts[2] % k == 0) {
            const int pair = part->workInts[2] / k - 1;
            if (pair >= 0 && pair < 4) {
                SpawnStdEnemyBullet(7, part->mapX, part->mapY, kPairs[pair][0], 2.8);
                SpawnStdEnemyBullet(7, part->mapX, part->mapY, kPairs[pair][1], 2.8);
            }
            if (pair >= 3) part->workPhase = 0;
        }
    }
    part->drawAngle = part->angle;
}

void PartStd_PodAimedGun(Part* part)
{
    if (!part || !GunStateStep(part, 24.0)) return;
    PlacePartOnOwner(part);
    // Only the draw angle follows the owner; the bullet is aimed separately from the part's
    // centre.
    part->drawAngle = part->owner->angle;
    if (part->workPhase == 0 && IsPartFireTime(part, 24, 12, 0, 0) && AboveEasy()) {
        part->workPhase = 1;
        part->workInts[0] = 0;
    }
    if (part->workPhase > 0) {
        // Opens one step on ages divisible by 3.
        if (part->age % 3 == 0 && part->frame < 3) part->frame += 1;
        if (part->frame >= 3) {
            // Counts frames fully open: the shot goes on the third and the gun is idle after the
            // fifth, with the counter reset for the closing rhythm.
            part->workInts[0] += 1;
            if (part->workInts[0] == 3)
                SpawnStdEnemyBullet(0, part->mapX, part->mapY, AimAngleFromPoint(part->mapX, part->mapY), 4.9);
            if (part->workInts[0] >= 5) {
                part->workPhase = 0;
                part->workInts[0] = 0;
            }
        }
    } else {
        // When idle, workInts[0] is reused to close the hatch one step every third count.
        part->workInts[0] += 1;
        if (part->workInts[0] % 3 == 0 && part->frame > 0) part->frame -= 1;
    }
}

// The gun of the leg walkers (types 14 and 15, spawn frame 6).
void StdLegWalkerGun(Part* part, bool walkerB)
{
    // There is no null check here; both leg-walker dispatchers check before calling.
    if (!GunStateStep(part, 32.0)) return;
    PlaceRidingGun(part, 0, 0.0);
    // Aims from the part's bobbed centre, with no muzzle offset.
    const double a = AimAngleFromPoint(part->mapX, part->mapY + part->drawOffsetY);
    // Walker B's arcs are 256 to 576 facing negative X and 960 to 256 facing positive X; walker
    // A's are 448 to 768 and 768 to 64.
    const AimedGun aim = walkerB ? AimRidingGun(part, a, 256, 576, 960, 256) : AimRidingGun(part, a, 448, 768, 768, 64);
    // As with the walker gun, the arming frame is not counted; the shot goes at 8 and the gun is
    // idle after 16, half the walker gun's cycle.
    if (part->workPhase == 0 && IsPartFireTime(part, 28, 0, 0, 0) && AboveEasy() && aim.onTarget) part->workPhase = 1;
    else if (part->workPhase > 0) part->workPhase += 1;
    if (part->workPhase == 8) Shoot(part, 10, MuzzleX(part, 21, 0), MuzzleY(part, 21, 0), 2.5, RECOIL_LIGHT);
    if (part->workPhase > 16) part->workPhase = 0;
    TurnRidingGun(part, aim.c);
    DrawAngleFlippedWhen(part, part->turnFrame >= 2);
}

namespace {

// workPhase holds two countdowns: 1008 down to 1000 for a volley, and the charge length down to 0
// for a beam, kept apart by the 1000 line.
constexpr int16_t VOLLEY_START = 1008;
constexpr int16_t VOLLEY_END = 1000;
// The count at which the second head fires and workInts[3] is set.
constexpr int16_t BEAM_SECOND_HEAD = 90;
// Glow length kept in workInts[2]; it is held full while charging and drops by one each idle
// frame.
constexpr int32_t GLOW_FRAMES = 40;
constexpr int16_t SOUND_CHARGE = 27;
constexpr int16_t SOUND_BEAM = 30;
constexpr double HEAD_SPEED = 15.0;

// A laser head put straight into the pool, held on its part by its own behaviour.
void SpawnLaserHead(Part* p, double offsetX, int32_t mode)
{
    // No head is spawned after a stage clear.
    if (gStageCleared != 0) return;
    Bullet* b = SpawnBullet(9, 0, 1, 0, 0, 40.0, 0.0, HEAD_SPEED, WrapAngleInt(TruncToInt32(p->angle)), -1.0);
    // A full pool gives null, and no head is spawned.
    if (!b) return;
    b->cullMargin = 64.0;
    b->speed = HEAD_SPEED;
    b->baseSpeed = HEAD_SPEED;
    // The head keeps a pointer to this part and its offset from it; mode is 0 for the first head
    // and 24 for the second.
    b->parentPart = p;
    b->offsetX = offsetX;
    b->offsetY = 0.0;
    b->mode = mode;
}

// The first head spawns on the frame this count is set, and the second when the count reaches 90,
// so a charge of 140 puts them 50 frames apart. A charge below 90 never reaches the second head,
// and one of 1000 or more would read as a volley.
int32_t ChargeLength() { return StretchDelayForEasy(140); }

void BeamGun(Part* p, bool laser)
{
    // With no owner the gun does nothing, not even its removal.
    if (!p->owner) return;
    Enemy* owner = p->owner;
    if (p->state == PART_NEW) {
        p->radius = laser ? 96.0 : 48.0;
        p->angle = owner->turnFrame >= 2 ? 0.0 : 512.0;
        p->state = PART_ACTIVE;
    }
    if (p->state == PART_DYING) {
        // Three draws whatever the pool holds.
        for (double along : {80.0, 40.0, 0.0}) {
            const uint16_t angle = static_cast<uint16_t>(rand_game() % 1024);
            // Debris lands at 80, 40 and 0 along the barrel from the part's centre.
            SpawnEffect(2, angle, 0, 0, RotateOffsetX(p->mapX, along, 0, p->angle),
                        RotateOffsetY(p->mapY, along, 0, p->angle), 0.0, 1.0);
        }
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlaceRidingGun(p, 1, 0.0);
    const double headOffset = laser ? 82.0 : 40.0;
    // A sequence starts only when the gun is idle, on a resting turn frame and at its fire time;
    // the laser and the strider use different timing values.
    if (p->workPhase == 0 && RestingTurn(p->turnFrame) &&
        (laser ? IsPartFireTime(p, 200, 65, 2, 0) : IsPartFireTime(p, 44, 22, 2, 0))) {
        // Near view means the part's bobbed Y is within 128 of the view; charges need it, volleys
        // do not.
        const bool nearView = !IsYOutsideView(p->mapY + p->drawOffsetY, 128.0);
        if (laser) {
            if (nearView) p->workPhase = static_cast<int16_t>(ChargeLength());
        } else {
            // workInts[0] cycles 0 to 3, giving three volleys and then one beam attempt; an
            // off-view fourth turn is skipped, not held over.
            if (p->workInts[0] == 3) {
                if (nearView) p->workPhase = static_cast<int16_t>(ChargeLength());
            } else {
                p->workPhase = VOLLEY_START;
            }
            p->workInts[0] = (p->workInts[0] + 1) % 4;
        }
    }
    if (p->workPhase >= VOLLEY_END) {
        // One bullet leaves 40 ahead at 1008; the countdown then runs 8 frames, and at 1000 the
        // gun goes idle with fireClock reset.
        if (p->workPhase == VOLLEY_START) {
            SpawnStdEnemyBullet(12, RotateOffsetX(p->mapX, 40, 0, p->angle), RotateOffsetY(p->mapY + p->drawOffsetY, 40, 0, p->angle),
                               TruncToInt32(p->angle), 4.4);
            p->recoil = RECOIL_BEAM;
        }
        p->workPhase -= 1;
        if (p->workPhase <= VOLLEY_END) {
            p->workPhase = 0;
            p->fireClock = 0;
        }
    }
    // The range test keeps a volley and a charge from both running in one frame.
    if (p->workPhase > 0 && p->workPhase < VOLLEY_END) {
        p->workInts[2] = GLOW_FRAMES;
        if (p->workPhase == ChargeLength()) {
            RequestSoundEffect(1, SOUND_CHARGE);
            SpawnLaserHead(p, headOffset, 0);
        }
        if (p->workPhase == BEAM_SECOND_HEAD) {
            p->workInts[3] = 1;
            RequestSoundEffect(1, SOUND_BEAM);
            SpawnLaserHead(p, headOffset, 24);
            p->recoil = RECOIL_BEAM;
        }
        p->workPhase -= 1;
        // Only the strider resets fireClock when a beam ends.
        if (p->workPhase == 0 && !laser) p->fireClock = 0;
    }
    // Idle is its own step after the sequence's: the frame a charge or volley runs out is
    // already idle, so the beam goes off and the glow starts fading in that frame.
    if (p->workPhase == 0) {
        p->workInts[3] = 0;
        if (p->workInts[2] > 0) p->workInts[2] -= 1;
    }
    // The angle is taken from the owner's scratch1 after firing, so this frame's heads and bullets
    // left along the previous frame's value.
    p->angle = owner->scratch1;
    DrawAngleFlippedWhen(p, p->turnFrame >= 2);
}

} // namespace

void PartStd_JumperLaser(Part* part)
{
    if (part) BeamGun(part, true);
}

void PartStd_StriderBeamGun(Part* part)
{
    if (part) BeamGun(part, false);
}
