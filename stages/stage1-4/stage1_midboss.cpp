// Stage 1's mid-boss: it stops the scroll, hovers near the ship turning its front toward
// it, fires its small guns and launches flyers while it moves, and halts to sweep its two
// beam cannons across the field. Its core is the only thing that can be destroyed.
#include <algorithm>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

// The mid-boss flies with the view: it comes in from the right, brakes, then alternates between
// two phases. In the first it hovers toward random points near the ship's aim point while its guns
// and flyer hatches fire; in the second it halts while both beam cannons charge, fire and sweep.
// The parts read its phase and halt-frame count: the cannons start on the first halt frame and end
// the halt, and the guns and hatches fire only while it hovers. When the 3600-frame time limit
// runs out it leaves to the left and the scroll resumes. Destroying its core kills it instead.
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t MIDBOSS_SCORE = 50000;
constexpr int16_t SE_CHARGE = 27;
constexpr int16_t SE_BEAM = 30;
constexpr int32_t BULLET_LASER = 9;
constexpr int32_t LASER_BEAM_MODE = 36;
constexpr int32_t CHARGE_DELAY = 70;
constexpr int32_t BEAM_AT = 30;

// Phases from 2 to 99 all lead back to hovering, and the escape phases sit at 100 and up so the
// time-limit check can test phase < 100.
enum MidBossPhase : int16_t {
    PHASE_ENTRY = -2, PHASE_ENTRY_BRAKE = -1, PHASE_HOVER = 0, PHASE_HALT = 1, PHASE_ATTACK_OVER = 2,
    PHASE_ESCAPE_BRAKE = 100, PHASE_ESCAPE = 101,
};

// Hover states in scratch3.
constexpr double HOVER_CHOOSE = 0.0;
// A resting scratch3 counts down from 9 toward 0 at scratch4 per frame; at 0 the next frame picks
// a new target.
constexpr double HOVER_REST = 9.0;
constexpr double HOVER_BRAKE = 10.0;
constexpr double HOVER_TRAVEL = 11.0;

constexpr HitCircle BODY_CIRCLES[] = {{-33, -48, 10}, {-33, 48, 10}, {1, -74, 36}, {1, 74, 36},
                                   {53, -51, 44},  {53, 51, 44},  {88, 0, 32}};

constexpr int16_t TYPE_TURRET = 26;
struct PartPlace { int16_t dx, dy; int16_t angle; int16_t frame; };
// LIST_A gives two beam cannons (frame 8) and four small guns (frame 9). LIST_B gives the core
// (frame 0) and two flyer hatches (frame 4). Indices restart at 0 for each list.
constexpr PartPlace LIST_A[] = {{-17, -27, 768, 8}, {-17, 27, 256, 8}, {-39, -98, 512, 9},
                                {-39, 98, 512, 9},  {-63, -27, 512, 9}, {-63, 27, 512, 9}};
constexpr PartPlace LIST_B[] = {{0, 0, 0, 0}, {30, -90, 768, 4}, {30, 90, 256, 4}};
// Hover lengths in frames between halts; one is drawn at each halt.
constexpr int32_t HOVER_LENGTHS[4] = {240, 160, 280, 320};

bool AttachAllParts(Enemy* enemy)
{
    int16_t i = 0;
    for (const PartPlace& p : LIST_A) {
        AttachPart(i++, TYPE_TURRET, enemy, p.dx, p.dy, p.angle, nullptr, p.frame);
        // A failed attach has already marked the boss for removal, so no further parts are
        // attached.
        if (enemy->state == ENEMY_REMOVE) return false;
    }
    i = 0;
    for (const PartPlace& p : LIST_B) {
        AttachPartAtAngle(enemy, i++, p.angle, TYPE_TURRET, nullptr, p.frame, p.dx, p.dy);
        if (enemy->state == ENEMY_REMOVE) return false;
    }
    return true;
}

void SetUpMidBoss(Enemy* enemy)
{
    enemy->state = ENEMY_ACTIVE;
    enemy->radius = 128.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->cullMargin = -1.0;
    SetHitCircles(enemy, BODY_CIRCLES);
    enemy->speed = 0.0;
    enemy->angleF = 512.0;
    enemy->angle = 0;
    enemy->frame = 0;
    enemy->viewX += 160.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    // The scroll stops only for a mid-boss that is whole: one removed for want of a part
    // would otherwise leave the stage standing still for good.
    if (!AttachAllParts(enemy)) return;
    gScrollSpeed = 0.0;
    enemy->scratch1 = enemy->scratch2 = 0.0;
    enemy->phase = PHASE_ENTRY;
    // childrenEnded 1 ends the first hover on its first frame, so the first halt follows straight
    // after entry.
    enemy->childrenEnded = 1;
    enemy->scratch3 = HOVER_CHOOSE;
    enemy->timeLimit = TIME_LIMIT;
    enemy->scratch4 = 1.0;
}

void StepHover(Enemy* enemy, int16_t aim)
{
    // Target x is 400 right of the aim point but no further right than view x 224. Target y is
    // clamped to view -64 to 64 before being shifted.
    double x = std::min(GetAimPointMapX() + 400.0, ConvertX(COORD_VIEW_TO_MAP, 224.0));
    double y = std::clamp(GetAimPointMapY(), ConvertY(COORD_VIEW_TO_MAP, -64.0), ConvertY(COORD_VIEW_TO_MAP, 64.0));
    // Drawn every hovering frame, whether the candidate is taken or not.
    const int r = rand_game();
    // The shift of 32 to 95 points toward view y 0. For example, at view y 40 with r % 64 = 10,
    // map y drops by 42.
    if (MapToViewY(y) >= 0.0) y -= r % 64 + 32;
    else y += r % 64 + 32;

    if (enemy->scratch3 <= HOVER_CHOOSE) {
        enemy->scratch1 = MapToViewX(x);
        enemy->scratch2 = MapToViewY(y);
        enemy->scratch3 = HOVER_TRAVEL;
        // The travel direction is fixed when the target is chosen, so the boss does not steer
        // during travel.
        enemy->angleF = AngleBetween(enemy->viewX, enemy->viewY, enemy->scratch1, enemy->scratch2);
        enemy->speed = 2.4;
        enemy->scratch4 = (rand_game() / 91 + 10) / 300.0;
    } else {
        if (enemy->scratch3 <= HOVER_REST) enemy->scratch3 = Approach(enemy->scratch3, enemy->scratch4, 0.0);
        if (enemy->scratch3 >= HOVER_TRAVEL) {
            const double dx = enemy->scratch1 - enemy->viewX;
            const double dy = enemy->scratch2 - enemy->viewY;
            // Within 32 units of the target (32 squared is 1024) it brakes at 0.2 a frame.
            if (dx * dx + dy * dy <= 1024.0) enemy->scratch3 = HOVER_BRAKE;
            if (enemy->speed <= 0.0) enemy->scratch3 = HOVER_REST;
        }
        if (enemy->scratch3 == HOVER_BRAKE) {
            enemy->speed = Approach(enemy->speed, 0.2, 0.0);
            if (enemy->speed <= 0.0) enemy->scratch3 = HOVER_REST;
        }
    }
    // The body turns 8 a frame toward a point half a turn from the aim angle.
    enemy->angle = TruncAngle(TurnAngleToward(WrapAngle(aim + 512.0), enemy->angle, 8.0));
    enemy->childCount += 1;
    // childCount counts hover frames. When it reaches the hover length the boss halts, and
    // childCount restarts to count halt frames.
    if (enemy->childCount == static_cast<int32_t>(enemy->childrenEnded)) {
        enemy->childCount = 0;
        enemy->phase = PHASE_HALT;
        // This discarded draw still advances the shared random sequence; removing it would change
        // every later value.
        rand_game();
        enemy->childrenEnded = static_cast<uint32_t>(HOVER_LENGTHS[rand_game() % 4]);
    }
}

void StepMidBossPhase(Enemy* enemy, int16_t aim)
{
    switch (enemy->phase) {
    case PHASE_ENTRY:
        // Entry waits for a stopped scroll, which SetUpMidBoss has already arranged.
        if (gScrollSpeed != 0.0) break;
        enemy->viewY = 0.0;
        DeriveMapFromView(enemy);
        // With angleF 512 from set-up, the boss moves left at 8 until it passes view x 192.
        enemy->speed = 8.0;
        if (ConvertX(COORD_VIEW_TO_MAP, 192.0) > enemy->mapX) {
            enemy->phase = PHASE_ENTRY_BRAKE;
            enemy->childCount = 0;
        }
        break;
    case PHASE_ENTRY_BRAKE:
        // Braking from 8 at 0.8 a frame takes 10 frames.
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        if (enemy->speed == 0.0) {
            enemy->angleF = 0.0;
            enemy->phase = PHASE_HOVER;
        }
        break;
    case PHASE_HOVER:
        StepHover(enemy, aim);
        break;
    case PHASE_HALT:
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        // The cannons arm on halt frame 1 and end the halt once their sequence is over.
        enemy->childCount += 1;
        break;
    case PHASE_ESCAPE_BRAKE:
        // Escape first stops and turns level. It then flies left, speeding up 0.8 a frame to 8.
        enemy->angle = TruncAngle(TurnAngleToward(0.0, enemy->angle, 8.0));
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->speed == 0.0 && enemy->angle == 0) {
            enemy->angleF = 512.0;
            enemy->phase = PHASE_ESCAPE;
        }
        break;
    case PHASE_ESCAPE:
        enemy->speed = Approach(enemy->speed, 0.8, 8.0);
        // The scroll resumes only once the boss has left the view.
        if (DespawnIfOffView(enemy)) gScrollSpeed = 1.0;
        break;
    default:
        // PHASE_ATTACK_OVER, set by a beam cannon, returns the boss to hovering with a fresh hover
        // count.
        if (enemy->phase >= PHASE_ATTACK_OVER && enemy->phase < PHASE_ESCAPE_BRAKE) {
            enemy->childCount = 0;
            enemy->phase = PHASE_HOVER;
        }
        break;
    }
}

void StepMidBossActive(Enemy* enemy)
{
    // The first LIST_B part is the core, and its loss is the only way the boss dies.
    const Part* core = ListedPartB(enemy, 0);
    if (IsPartDown(core)) {
        enemy->state = ENEMY_DYING;
        return;
    }
    if (enemy->timeLimit > 0) enemy->timeLimit -= 1;
    // Once the limit is 0, every later frame pushes any phase below escape into
    // PHASE_ESCAPE_BRAKE.
    if (enemy->timeLimit == 0 && enemy->phase < PHASE_ESCAPE_BRAKE) enemy->phase = PHASE_ESCAPE_BRAKE;
    // Free flight with the view: no collision.
    SetVelocityFromTravel(enemy);
    enemy->viewX += enemy->velX;
    enemy->viewY += enemy->velY;
    DeriveMapFromView(enemy);
    // The aim is taken from the position after this frame's move.
    const int16_t aim = AimAngleFromPoint(enemy->mapX, enemy->mapY);
    StepMidBossPhase(enemy, aim);
    // This is skipped when the escape has despawned the boss this frame.
    if (enemy->state == ENEMY_ACTIVE) FillBossGauge(&core, 1);
}

void StepCore(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 32.0;
        part->workInts[0] = part->frame;
        part->workInts[1] = part->frame + 3;
        part->hitOffsetX[0] = part->hitOffsetY[0] = 0;
        part->hitRadius[0] = 36;
        part->hitRadius[1] = 0;
        part->maxHitPoints = 2200;
        part->hitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        // The boss's phase is passed on to StepArmouredCore every frame.
        StepArmouredCore(part, owner->phase);
        break;
    case PART_DYING:
        // The core explodes on its dying frame and is removed one update later.
        SpawnSmallExplosionB(1, 1, part->mapX, part->mapY);
        part->state = PART_DESTROYED;
        break;
    case PART_DESTROYED:
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void StepFlyerHatch(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 16.0;
        // jointAngle is the hatch's fixed angle relative to the body, so the hatch turns with the
        // boss.
        part->jointAngle = TruncAngle(part->angle);
        part->drawAngle = WrapAngle(owner->angle + part->jointAngle);
        part->hitRadius[0] = 0;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    part->drawAngle = WrapAngle(owner->angle + part->jointAngle);
    PlacePartOnOwner(part);
    part->angle = part->drawAngle;
    // A launch starts only while the boss hovers, the fire timer allows it and no launch is
    // running.
    if (owner->phase == PHASE_HOVER && IsPartFireTime(part, 45, 15, 2, 0) && part->workPhase == 0) {
        part->workPhase = 1;
        part->workInts[0] = 0;
        part->workInts[1] = 0;
    }
    if (part->workPhase != 0) {
        part->workInts[0] += 1;
        // Opening from frame 4 to 7 takes one step every 3 frames. frame must stay within 4 to 7,
        // or PartS1_MidBossTurret would step this part as another kind.
        if (part->frame < 7 && part->workInts[0] % 3 == 0) part->frame += 1;
        // The launch count starts on the frame the hatch stands fully open.
        if (part->frame >= 7) {
            part->workInts[1] += 1;
            // One flyer leaves on the 5th fully open frame, aimed along the hatch, and the 10th
            // frame ends the sequence.
            if (part->workInts[1] == 5) SpawnFlyer(0, part->mapX, part->mapY, part->angle);
            if (part->workInts[1] == 10) part->workPhase = 0;
        }
    }
    // A sequence that ended this frame already lets the hatch close.
    if (part->workPhase == 0 && part->frame > 4 && part->age % 3 == 0) part->frame -= 1;
}

void HangLaser(Part* part, int32_t mode)
{
    // No laser is hung once the stage is cleared.
    if (gStageCleared == 1) return;
    Bullet* bullet = SpawnBullet(BULLET_LASER, 0, 1, 0, 0, part->mapX, part->mapY, 15.0, TruncAngle(part->angle), -1.0);
    // The bullet is attached to the part at 142 units out, so it moves with the cannon as it
    // sweeps.
    if (bullet) AttachBulletToPart(bullet, part, mode, 142.0, 0.0);
}

void StepBeamCannon(Part* part, Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 160.0;
        static constexpr HitCircle CANNON_CIRCLES[] = {{82, 0, 28}, {120, 0, 11}, {133, 0, 10}};
        SetHitCircles(part, CANNON_CIRCLES);
        part->maxHitPoints = part->hitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
        // workF[0] is the current angle relative to the body; workF[1] is the resting angle it
        // returns to.
        part->workF[0] = part->workF[1] = TruncAngle(part->angle);
        part->drawAngle = WrapAngle(owner->angle + part->workF[0]);
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        SpawnMediumExplosion(1, 1, RotateOffsetX(part->mapX, 70, 0, part->drawAngle),
                             RotateOffsetY(part->mapY, 70, 0, part->drawAngle));
        SpawnSmallExplosionB(1, 1, RotateOffsetX(part->mapX, 124, 0, part->drawAngle),
                             RotateOffsetY(part->mapY, 124, 0, part->drawAngle));
        return;
    }
    if (part->state != PART_ACTIVE) return;
    part->drawAngle = part->angle = WrapAngle(owner->angle + part->workF[0]);
    PlacePartOnOwner(part);
    const int32_t chargeFrames = StretchDelayForEasy(CHARGE_DELAY);
    // Both cannons arm on the first halt frame, and the countdown runs down from 70, as stretched
    // for easy, to 0.
    if (owner->phase == PHASE_HALT && owner->childCount == 1 && part->workPhase == 0)
        part->workPhase = static_cast<int16_t>(chargeFrames);
    if (part->workPhase > 0) {
        bool advance = true;
        // At the top of the countdown the charge sound plays and a laser hangs in mode 0.
        if (part->workPhase == chargeFrames) {
            RequestSoundEffect(1, SE_CHARGE);
            HangLaser(part, 0);
        }
        // At 30 the beam fires in mode 36 and workInts[3] is set until the sequence ends.
        if (part->workPhase == BEAM_AT) {
            part->workInts[3] = 1;
            RequestSoundEffect(1, SE_BEAM);
            HangLaser(part, LASER_BEAM_MODE);
        }
        // Below 30 the cannon sweeps toward relative angle 512, and the countdown pauses until it
        // gets there, so the beam lasts the sweep plus about 29 frames.
        if (part->workPhase < BEAM_AT) {
            part->workF[0] = TurnAngleToward(512.0, part->workF[0], BalancedRate(2, 8.0, 0));
            advance = part->workF[0] == 512.0;
        }
        if (advance) part->workPhase -= 1;
    }
    if (part->workPhase == 0) {
        // Whichever cannon finishes first ends the halt; requiring childCount above 1 keeps the
        // arming frame from ending it.
        if (owner->phase == PHASE_HALT && owner->childCount > 1) owner->phase = PHASE_ATTACK_OVER;
        part->workInts[3] = 0;
        // Idle cannons drift back to their resting angle.
        part->workF[0] = TurnAngleToward(part->workF[1], part->workF[0], BalancedRate(1, 4.0, 0));
    }
}

void StepSmallGun(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 32.0;
        part->jointAngle = TruncAngle(part->angle);
        part->drawAngle = WrapAngle(owner->angle + part->jointAngle);
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        SpawnSmallExplosionC(1, 1, part->mapX, part->mapY);
        return;
    }
    if (part->state != PART_ACTIVE) return;
    part->drawAngle = part->angle = WrapAngle(owner->angle + part->jointAngle);
    // A fire time sets workPhase for one frame only: one shot at speed 2.4 from 26 units along the
    // barrel, with recoil 6.
    if (owner->phase == PHASE_HOVER && IsPartFireTime(part, 30, 10, 2, 0) && part->workPhase == 0)
        part->workPhase = 1;
    if (part->workPhase != 0) {
        // The muzzle is where the gun was last frame: it is placed only after firing.
        if (gStageCleared != 1)
            FireBullet(3, 1, RotateOffsetX(part->mapX, 26, 0, part->angle), RotateOffsetY(part->mapY, 26, 0, part->angle),
                       2.4, TruncToInt32(part->angle));
        part->recoil = 6.0;
        part->workPhase = 0;
    }
    PlacePartOnOwner(part);
}

} // namespace

void EnemyS1_MidBoss(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        SetUpMidBoss(enemy);
        // Set-up leaves the boss removed when a part fails to attach, and then it is not stepped.
        if (enemy->state == ENEMY_ACTIVE) StepMidBossActive(enemy);
        break;
    case ENEMY_ACTIVE:
        StepMidBossActive(enemy);
        break;
    case ENEMY_DYING:
        // Death takes two updates, each with a huge explosion. The second also spawns the death
        // flash with the 50000 score, restores the scroll and calls UnlockUnlessPlayback.
        SpawnHugeExplosion(1, 1, enemy->mapX, enemy->mapY);
        enemy->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnHugeExplosion(1, 1, enemy->mapX, enemy->mapY);
        SpawnBossDeathFlash(enemy->mapX, enemy->mapY, MIDBOSS_SCORE);
        gScrollSpeed = 1.0;
        enemy->state = ENEMY_REMOVE;
        UnlockUnlessPlayback(KILLBOSS_1_1);
        break;
    default:
        break;
    }
}

void PartS1_MidBossTurret(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    // Frames 0 to 3 step as the core, 4 to 7 as flyer hatches, 8 as a beam cannon and the rest as
    // small guns. This lets a hatch animate its frame within 4 to 7.
    if (part->frame >= 0 && part->frame <= 3) StepCore(part, owner);
    else if (part->frame <= 7) StepFlyerHatch(part, owner);
    else if (part->frame == 8) StepBeamCannon(part, owner);
    else StepSmallGun(part, owner);
}
