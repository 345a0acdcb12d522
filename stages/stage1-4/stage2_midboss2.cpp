// Stage 2's second mid-boss: a crab-like machine that hovers in short hops in front of the
// ship, charges across the screen and returns, with two wobbling jointed claws, two guns
// and an armoured core.
#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/screen_shake.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

// Every part SpawnAllParts creates has this type, so PartS2_MidBoss2Part tells the core, guns and
// claws apart by frame alone.
constexpr int16_t TYPE_PART = 28;
// Counted down once per active frame in StepActive; at zero, any phase below PHASE_TIME_OVER
// becomes PHASE_TIME_OVER and the machine brakes and leaves.
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t MIDBOSS_SCORE = 50000;
constexpr int32_t CORE_HIT_POINTS = 1280;
constexpr int16_t SE_CHARGE = 52;
// Hover lengths in frames. After each return one is picked at random into childrenEnded, which
// StepHover compares with its frame count; the first hover uses the 240 set in SetUp.
constexpr int32_t HOVER_LENGTHS[4] = {240, 160, 280, 320};

// Order matters: StepActive compares phase with PHASE_TIME_OVER, so the two leaving phases must
// stay above every fighting phase. Phases 0 to 5 form the repeating hover, charge and return loop.
enum Phase : int16_t {
    PHASE_WAIT = -2, PHASE_ENTRY_BRAKE = -1, PHASE_HOVER = 0, PHASE_CHARGE_BRAKE = 1, PHASE_CHARGE = 2,
    PHASE_CHARGE_END = 3, PHASE_RETURN = 4, PHASE_RETURN_BRAKE = 5, PHASE_TIME_OVER = 100, PHASE_LEAVE = 101,
};

// Hop state kept in scratch3: 11 while flying to a target, 10 while braking, and from 9 down to 0
// a wait that falls by scratch4 each frame. At 0 or below a new target is chosen, so with scratch4
// at 0.1 the wait lasts 90 frames.
constexpr double HOP_MOVING = 11.0;
constexpr double HOP_BRAKING = 10.0;
constexpr double HOP_WAITING = 9.0;

constexpr HitCircle BODY_CIRCLES[] = {{-1, -27, 30}, {-1, 27, 30}, {30, 0, 20}};
constexpr HitCircle CLAW_CIRCLES[] = {{16, 0, 16}, {48, 0, 16}};
constexpr HitCircle PINCER_CIRCLES[] = {{16, 0, 16}, {48, 0, 16}, {69, 0, 12}, {90, 0, 13},
                                        {115, 0, 13}, {139, 0, 13}, {158, 0, 10}};

// One placed part: sprite frame, offset, starting angle and the LIST_A index of the part it hangs
// from. Entries 0 to 3 and 4 to 7 are the two four-joint claws ending in the pincer frames 7 and
// 8; entries 8 and 9 are the guns.
struct PartPlace { int16_t frame; int16_t dx, dy; int16_t angle; int16_t parent; };
constexpr int16_t NO_PARENT = -1;
constexpr PartPlace LIST_A[] = {
    {5, 32, -32, 832, NO_PARENT}, {5, 56, 0, 576, 0}, {5, 56, 0, 512, 1}, {7, 56, 0, 384, 2},
    {6, 32, 32, 192, NO_PARENT},  {6, 56, 0, 448, 4}, {6, 56, 0, 512, 5}, {8, 56, 0, 640, 6},
    {4, -52, -21, 512, NO_PARENT}, {4, -52, 21, 512, NO_PARENT},
};

double L(double viewX) { return ConvertX(COORD_VIEW_TO_MAP, viewX); }

void EaseTilt(Enemy* enemy) { enemy->angle = TruncAngle(TurnAngleToward(0.0, enemy->angle, 2.0)); }

// Parents are looked up by LIST_A index while spawning, so each entry's parent must come earlier
// in the list. Stops at the first failed spawn; the core, looked up later through ListedPartB, is
// spawned last.
bool SpawnAllParts(Enemy* enemy)
{
    int16_t index = 0;
    for (const PartPlace& p : LIST_A) {
        Part* parent = p.parent == NO_PARENT ? nullptr : ListedPartA(enemy, p.parent);
        if (!SpawnListedPart(enemy, true, index++, TYPE_PART, p.dx, p.dy, p.angle, parent, p.frame)) return false;
    }
    return SpawnListedPart(enemy, false, 0, TYPE_PART, -24, 0, 0, nullptr, 0) != nullptr;
}

void SetUp(Enemy* enemy)
{
    enemy->radius = 64.0;
    enemy->state = ENEMY_ACTIVE;
    enemy->cullMargin = -1.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    SetHitCircles(enemy, BODY_CIRCLES);
    enemy->speed = 0.0;
    enemy->sizeA = enemy->sizeB = enemy->sizeC = enemy->sizeD = 64;
    enemy->angleF = 512.0;
    enemy->frame = 0;
    // Starts 192 right of and 16 below its placed view position; PHASE_WAIT later pins viewY to 0.
    enemy->viewX += 192.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    enemy->angle = 0;
    // Nothing global is claimed for a mid-boss that could not be built whole.
    if (!SpawnAllParts(enemy)) return;
    gBossSlot = static_cast<int16_t>(enemy->slotIndex);
    enemy->scratch1 = enemy->scratch2 = enemy->scratch3 = 0.0;
    enemy->phase = PHASE_WAIT;
    // Frames of the first hover before a charge.
    enemy->childrenEnded = 240;
    enemy->scratch4 = 1.0;
    enemy->timeLimit = TIME_LIMIT;
    // Re-arms the one-time spawn of the two extra hammers in SetUpHammer.
    gExtraHammersFlag = -1;
}

void StepHover(Enemy* enemy)
{
    // The target is 512 map units ahead of the aim point but never beyond view x 352, and its y is
    // held between view rows -64 and 64.
    double x = GetAimPointMapX() + 512.0;
    if (MapToViewX(x) > 352.0) x = L(352.0);
    const double y = std::clamp(GetAimPointMapY(), ConvertY(COORD_VIEW_TO_MAP, -64.0), ConvertY(COORD_VIEW_TO_MAP, 64.0));
    double& hop = enemy->scratch3;
    // A fresh hop stores the target in view coordinates, heads straight for it at 3.2 and rolls
    // the wait rate for the pause that follows.
    if (hop <= 0.0) {
        enemy->scratch1 = MapToViewX(x);
        enemy->scratch2 = MapToViewY(y);
        hop = HOP_MOVING;
        enemy->angleF = AngleBetween(enemy->viewX, enemy->viewY, enemy->scratch1, enemy->scratch2);
        enemy->speed = 3.2;
        enemy->scratch4 = (rand_game() / 91 + 10) / 100.0;
    } else {
        if (hop <= HOP_WAITING) hop = Approach(hop, enemy->scratch4, 0.0);
        if (hop >= HOP_MOVING) {
            const double dx = enemy->scratch1 - enemy->viewX;
            const double dy = enemy->scratch2 - enemy->viewY;
            // Within 32 units of the target (32 squared is 1024) the hop starts braking; at 0.2 a
            // frame, braking from 3.2 takes 16 frames.
            if (dx * dx + dy * dy <= 1024.0) hop = HOP_BRAKING;
            if (enemy->speed <= 0.0) hop = HOP_WAITING;
        }
        if (hop == HOP_BRAKING) {
            enemy->speed = Approach(enemy->speed, 0.2, 0.0);
            if (enemy->speed <= 0.0) hop = HOP_WAITING;
        }
    }
    EaseTilt(enemy);
    enemy->childCount += 1;
    // An equality test, so childCount must be zeroed whenever hovering starts. childrenLeft picks
    // the tilt side and the claw pose for the coming charge.
    if (enemy->childCount == static_cast<int32_t>(enemy->childrenEnded)) {
        enemy->childCount = 0;
        enemy->phase = PHASE_CHARGE_BRAKE;
        enemy->childrenLeft = rand_game() % 2;
    }
}

void StepPhase(Enemy* enemy)
{
    switch (enemy->phase) {
    case PHASE_WAIT:
        // Stays put until the scroll has stopped, then flies in along angleF (512 from SetUp) at 8
        // until past view x 192; braking by 0.8 from 8 then takes 10 frames.
        if (gScrollSpeed != 0.0) break;
        enemy->viewY = 0.0;
        DeriveMapFromView(enemy);
        enemy->speed = 8.0;
        if (enemy->mapX < L(192.0)) {
            enemy->phase = PHASE_ENTRY_BRAKE;
            enemy->childCount = 0;
        }
        break;
    case PHASE_ENTRY_BRAKE:
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        if (enemy->speed == 0.0) {
            enemy->angleF = 0.0;
            enemy->phase = PHASE_HOVER;
        }
        break;
    case PHASE_HOVER:
        StepHover(enemy);
        break;
    case PHASE_CHARGE_BRAKE:
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        enemy->childCount += 1;
        // Braking from any hop speed takes far less than 80 frames; the count stays the gate.
        if (enemy->speed == 0.0 && enemy->childCount >= 80) {
            enemy->phase = PHASE_CHARGE;
            enemy->childCount = 0;
            // Heads level along its current row toward view x -192; the charge speed rises 1.6 for
            // each step of gDifficulty.
            enemy->angleF = AngleBetween(enemy->mapX, enemy->mapY, L(-192.0), enemy->mapY);
            enemy->speed = gDifficulty * 1.6 + 6.4;
            RequestSoundEffect(1, SE_CHARGE);
        }
        break;
    case PHASE_CHARGE:
        // Tilts 8 a frame toward 32 or 992, the side rolled in StepHover.
        enemy->angle = TruncAngle(TurnAngleToward(enemy->childrenLeft == 1 ? 32.0 : 992.0, enemy->angle, 8.0));
        if (enemy->mapX < L(-192.0)) {
            enemy->phase = PHASE_CHARGE_END;
            enemy->childCount = 0;
        }
        break;
    case PHASE_CHARGE_END:
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        if (enemy->speed == 0.0) {
            enemy->childCount += 1;
            // Sits still for 16 frames past the edge before turning back.
            if (enemy->childCount > 15) {
                enemy->phase = PHASE_RETURN;
                enemy->childCount = 0;
                enemy->angleF = AngleBetween(enemy->mapX, enemy->mapY, L(192.0), enemy->mapY);
            }
        }
        break;
    case PHASE_RETURN:
        EaseTilt(enemy);
        // Speeds up by 0.8 a frame toward a cap of 4.8 plus 1.2 per step of gDifficulty.
        enemy->speed = Approach(enemy->speed, 0.8, gDifficulty * 1.2 + 4.8);
        if (enemy->mapX > L(192.0)) {
            enemy->phase = PHASE_RETURN_BRAKE;
            enemy->childCount = 0;
        }
        break;
    case PHASE_RETURN_BRAKE:
        EaseTilt(enemy);
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        if (enemy->speed == 0.0) {
            enemy->phase = PHASE_HOVER;
            enemy->childCount = 0;
            enemy->angleF = 0.0;
            enemy->childrenEnded = static_cast<uint32_t>(HOVER_LENGTHS[rand_game() % 4]);
        }
        break;
    case PHASE_TIME_OVER:
        enemy->speed = Approach(enemy->speed, 1.6, 0.0);
        if (enemy->speed == 0.0) {
            enemy->angleF = 512.0;
            enemy->phase = PHASE_LEAVE;
        }
        break;
    case PHASE_LEAVE:
        // After braking at 1.6 a frame it accelerates along angle 512 up to 8; once despawned it
        // restarts the scroll and frees the boss slot.
        enemy->speed = Approach(enemy->speed, 0.8, 8.0);
        if (DespawnIfOffView(enemy)) {
            gScrollSpeed = 1.0;
            gBossSlot = -1;
        }
        break;
    default:
        break;
    }
}

void StepActive(Enemy* enemy)
{
    const Part* core = ListedPartB(enemy, 0);
    // A downed core ends the fight at once, before any movement this frame.
    if (IsPartDown(core)) {
        enemy->state = ENEMY_DYING;
        return;
    }
    if (enemy->timeLimit > 0) enemy->timeLimit -= 1;
    // timeLimit rests at 0, and the phase test keeps the leaving phases from being reset on every
    // later frame.
    if (enemy->timeLimit == 0 && enemy->phase < PHASE_TIME_OVER) enemy->phase = PHASE_TIME_OVER;
    // Free flight with the view: no collision.
    SetVelocityFromTravel(enemy);
    enemy->viewX += enemy->velX;
    enemy->viewY += enemy->velY;
    DeriveMapFromView(enemy);
    // Movement uses the velocity set before StepPhase runs, so speed and heading changes made
    // there show from the next frame.
    StepPhase(enemy);
    if (enemy->state == ENEMY_ACTIVE) FillBossGauge(&core, 1);
}

void StepCore(Part* part, const Enemy* owner)
{
    // Frames 0 to 3 all run this weak point with 1280 hit points; the callback gets the core part
    // and spawns a small explosion at its position.
    StepStage2WeakPoint(part, owner, 24.0, HitCircle{0, 0, 32}, CORE_HIT_POINTS,
                        [](const Part* core) { SpawnSmallExplosionB(1, 1, core->mapX, core->mapY); });
}

void StepGun(Part* part, const Enemy* owner)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 48.0;
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    PlacePartOnOwner(part);
    // The muzzle sits 44 units along the gun's current angle.
    const double muzzleX = RotateOffsetX(part->mapX, 44, 0, part->angle);
    const double muzzleY = RotateOffsetY(part->mapY, 44, 0, part->angle);
    double aim = AimAngleFromPoint(muzzleX, muzzleY);
    // The gun with positive offsetY may turn only within 448 to 512 of the owner's angle, the
    // other within 512 to 576; outside hovering both swing back to 512.
    aim = part->offsetY > 0 ? ClampAngleToArc(owner->angle, 448, 512, aim) : ClampAngleToArc(owner->angle, 512, 576, aim);
    if (owner->phase != PHASE_HOVER) aim = 512.0;
    // A shot is armed only while hovering. It fires along the angle from before this frame's turn,
    // and none leave once gStageCleared is 1.
    if (IsPartFireTime(part, 10, 5, 2, 0) && owner->phase == PHASE_HOVER) part->workPhase = 1;
    if (part->workPhase != 0 && gStageCleared != 1) {
        FireBullet(3, 1, muzzleX, muzzleY, 2.8, TruncToInt32(part->angle));
        part->recoil = 6.0;
        part->workPhase = 0;
    }
    part->angle = TurnAngleToward(aim, part->angle, 8.0);
    part->drawAngle = part->angle;
}

// A claw pose: turn step per frame toward each joint's target angle, the wobble amplitude to ease
// toward, and one target for each LIST_A index 0 to 7.
struct ClawPose { double step; double amplitude; int16_t targets[8]; };
constexpr ClawPose POSE_BRAKE = {8.0, 0.0, {960, 640, 576, 512, 64, 384, 448, 512}};
constexpr ClawPose POSE_CHARGE_TILTED = {16.0, 0.0, {960, 704, 576, 512, 320, 512, 576, 576}};
constexpr ClawPose POSE_CHARGE_LEVEL = {8.0, 0.0, {704, 512, 448, 448, 64, 320, 448, 512}};
constexpr ClawPose POSE_RELAXED = {2.0, 1.0, {832, 576, 512, 384, 192, 448, 512, 640}};

// Only the relaxed pose wobbles; the brake and charge poses hold the claws at amplitude 0.
const ClawPose& PoseFor(const Enemy* owner)
{
    if (owner->phase == PHASE_CHARGE_BRAKE) return POSE_BRAKE;
    if (owner->phase == PHASE_CHARGE || owner->phase == PHASE_CHARGE_END)
        return owner->childrenLeft == 1 ? POSE_CHARGE_TILTED : POSE_CHARGE_LEVEL;
    return POSE_RELAXED;
}

void StepClaw(Part* part, const Enemy* owner)
{
    const bool pincer = part->frame == 7 || part->frame == 8;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 192.0;
        if (pincer) SetHitCircles(part, PINCER_CIRCLES);
        else SetHitCircles(part, CLAW_CIRCLES);
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
        // workF[0] is a wobble value bouncing between -16 and 16 by workF[1] a frame from a random
        // start; workF[2] scales it; workF[3] is the base angle, starting at the placed angle.
        part->workF[0] = rand_game() % 33 - 16;
        part->workF[1] = 1.0;
        part->workF[2] = 0.5;
        part->workF[3] = part->angle;
    }
    if (part->state == PART_DYING) {
        SpawnSmallExplosionB(0, 1, part->mapX, part->mapY);
        // A dying pincer also scatters six effects 60 to 160 units out along its drawn angle.
        if (pincer) {
            for (int k = 1; k <= 6; ++k) {
                const double along = 40.0 + 20.0 * k;
                const int draw = rand_game() % 1024;
                SpawnEffect(2, static_cast<uint16_t>(draw), 0, 0, RotateOffsetX(part->mapX, along, 0, part->drawAngle),
                            RotateOffsetY(part->mapY, along, 0, part->drawAngle), 0.0, 1.0);
            }
        }
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    if (part->parentPart) PlacePartOnLinkedPart(part);
    else PlacePartOnOwner(part);
    const ClawPose& pose = PoseFor(owner);
    const int16_t target = pose.targets[std::min<int>(part->listIndex, 7)];
    part->workF[3] = TurnAngleToward(target, part->workF[3], pose.step);
    // Amplitude moves 0.1 a frame, so leaving the relaxed pose fades the wobble over 10 frames.
    // With workF[0] at 12 and amplitude 1 the claw draws 12 steps off its base angle.
    part->workF[2] = Approach(part->workF[2], 0.1, pose.amplitude);
    part->drawAngle = WrapAngle(part->workF[2] * part->workF[0] + part->workF[3]);
    part->workF[0] += part->workF[1];
    // Bouncing at 16 and -16 with step 1 gives one full swing every 64 frames.
    if (part->workF[0] >= 16.0) part->workF[1] = -std::fabs(part->workF[1]);
    if (part->workF[0] <= -16.0) part->workF[1] = std::fabs(part->workF[1]);
}

} // namespace

void EnemyS2_MidBoss2(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        // SetUp and the first active step run in the same frame.
        SetUp(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepActive(enemy);
        break;
    case ENEMY_ACTIVE:
        StepActive(enemy);
        break;
    case ENEMY_DYING:
        // Death spans two frames: the huge explosion now, then on the next call the flash with the
        // score, the scroll restart and the release of the boss slot.
        SpawnHugeExplosion(1, 1, enemy->mapX, enemy->mapY);
        enemy->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnSmallExplosionB(1, 1, enemy->mapX, enemy->mapY);
        SpawnBossDeathFlash(enemy->mapX, enemy->mapY, MIDBOSS_SCORE);
        gScrollSpeed = 1.0;
        enemy->state = ENEMY_REMOVE;
        gBossSlot = -1;
        UnlockUnlessPlayback(KILLBOSS_2_2);
        break;
    default:
        break;
    }
}

void PartS2_MidBoss2Part(Part* part)
{
    const Enemy* owner = part->owner;
    // An orphaned part removes itself.
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->frame >= 0 && part->frame <= 3) StepCore(part, owner);
    else if (part->frame == 4) StepGun(part, owner);
    else StepClaw(part, owner);
}
