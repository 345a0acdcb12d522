// The fourth boss's pieces: the arms (roots, segments, plates, spiked tips) that spread
// and curl by turns, the charge cannon, the twelve guns on the arms' inner sides, the
// drill car's wreck it pushes in; and the drill, jets and flare shared with the drill car.
#include <algorithm>
#include <cstdlib>

#include "core/game_random.h"
#include "core/play_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/hit_circles.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_fourth_boss.h"

namespace {

// The enemy type id that StepJet checks to tell a jet hung on this boss from one on the drill car,
// which is placed differently and fades out on its own.
constexpr int32_t FOURTH_BOSS = 25;
constexpr int32_t CHARGE_SHOT = 20, AIMED_SHOT = 21, PELLET = 25;
// The frame value that marks a piece as the charge cannon in PartS7_FourthBossPart; a piece with
// any other frame is set up and stepped as an arm piece.
constexpr int32_t CANNON_CELL = 14;

// True for phases 0 to 99, which covers S7B4_RIGHT and S7B4_LEFT; the negative entry phases and
// the 100+ phases (timed out, levelling, leaving) hold fire for the cannon and the guns.
bool Firing(const Enemy* owner) { return owner->phase >= 0 && owner->phase <= 99; }

// ---- the charge cannon ----

void FireChargeShot(Part* cannon, int32_t s, double baseSpeed)
{
    // The shot spawns at 0,0 and is then tied to the cannon part; s goes in as the angle argument,
    // so the pairs 928/96 and 832/192 below are -96/+96 and -192/+192 on the 1024-step circle
    // around the centre shot.
    Bullet* b = SpawnBullet(CHARGE_SHOT, 0, 0, 1, 0, 0.0, 0.0, baseSpeed, s, -1.0);
    AttachBulletToPart(b, cannon, 0, 0.0, 0.0);
}

void StepCannon(Part* p)
{
    const Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = owner->angle;
    // The cannon's aim angle is the boss's facing turned by 512 (half a turn); only drawAngle
    // follows the facing directly.
    p->angle = WrapAngle(owner->angle + 512);
    int16_t& burst = p->workPhase;
    int32_t& volley = p->workInts[0];
    // Each fire time starts a new burst from the beginning, even while an older one is still
    // counting.
    if (Firing(owner) && IsPartFireTime(p, 160, 20, 1, 0)) {
        burst = 1;
        volley = 0;
    }
    if (burst <= 0) return;
    ++burst;
    // burst counts up every frame, and a volley falls on each multiple of the interval; if the
    // interval were 12, burst 12, 24 and 36 would give volleys 1, 2 and 3.
    if (burst % BalancedInterval(2, 12, 0) != 0) return;
    ++volley;
    // The volley count still advances after the stage is cleared, so the pattern keeps its timing
    // but fires nothing.
    if (gStageCleared != 0) return;
    // Volleys grow from one shot to three, each wider and slower; from volley 4 on nothing fires
    // until the next fire time resets the counters.
    switch (volley) {
    case 1: FireChargeShot(p, 0, 2.8); break;
    case 2:
        FireChargeShot(p, 928, 2.7);
        FireChargeShot(p, 96, 2.7);
        break;
    case 3:
        FireChargeShot(p, 0, 2.6);
        FireChargeShot(p, 832, 2.6);
        FireChargeShot(p, 192, 2.6);
        break;
    default: break;
    }
}

// ---- the arms ----

void SetUpArmPiece(Part* p)
{
    // Each cell range gets its own draw radius and hit circles: cells 2-5 one circle of 21, cells
    // 6 and 7 seven circles mirrored in y by s, cells 8 and up three circles of 27 on y -10 (cells
    // 8-10) or +10 (11 and up). Cells 0 and 1 keep radius 128 and get no circles here.
    p->radius = 128.0;
    p->state = PART_ACTIVE;
    const int32_t cell = p->frame;
    if (cell >= 2 && cell <= 5) {
        p->radius = 192.0;
        p->hitRadius[0] = 21;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
    } else if (cell == 6 || cell == 7) {
        p->radius = 112.0;
        const int16_t s = cell == 6 ? 1 : -1;
        SetHitCircles(p, {5, 6, 8, 10, 12, 14, 20}, {-102, -85, -64, -42, -19, 5, 41},
                      {static_cast<int16_t>(12 * s), static_cast<int16_t>(11 * s), static_cast<int16_t>(9 * s),
                       static_cast<int16_t>(7 * s), static_cast<int16_t>(5 * s), static_cast<int16_t>(1 * s),
                       static_cast<int16_t>(-4 * s)});
    } else if (cell >= 8) {
        p->radius = 80.0;
        const int16_t y = cell <= 10 ? -10 : 10;
        SetHitCircles(p, {27, 27, 27}, {-34, 0, 34}, {y, y, y});
    }
    p->maxHitPoints = p->hitPoints = -1;
    p->collisionMode = 0;
    p->ownDamage = 1;
    // The spawn angle becomes the joint angle, which StepArmPiece adds to the parent's (or boss's)
    // angle every frame.
    p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
}

// Joint angles for segment cells; 960 is -64 on the 1024-step circle, so cells 2 and 3 swap sides
// between spreading and curling. Cell 5 and any other cell take 0 or 960.
int16_t SegmentTarget(int32_t cell, bool spreading)
{
    switch (cell) {
    case 2: return spreading ? 960 : 64;
    case 3: return spreading ? 64 : 960;
    case 4: return spreading ? 0 : 64;
    default: return spreading ? 0 : 960;
    }
}

// The guns hang on the segment's old position this frame: put them on its new one.
void CarryGuns(const Part* segment)
{
    // The two list B entries just before the segment are taken as its guns; an empty entry is
    // skipped.
    for (int back = 1; back <= 2; ++back) {
        Part* gun = PieceB(segment->owner, segment->listIndex - back);
        if (gun == nullptr) continue;
        gun->viewX = RotateOffsetX(segment->viewX, gun->offsetX, gun->offsetY, segment->drawAngle);
        gun->viewY = RotateOffsetY(segment->viewY, gun->offsetX, gun->offsetY, segment->drawAngle);
        PartMapFromView(gun);
        ApplyPartPivot(gun);
    }
}

// Each piece first slides to its length, and only once it holds that exact target does its joint
// turn, so an arm extends before it bends.
void MoveArm(Part* p, bool spreading)
{
    const int32_t cell = p->frame;
    // Cells 0 and 1 move along y to -64 or +64 at 4 per frame, then turn to ±128 (128 or 896) when
    // spreading, or back to 0 when curling.
    if (cell <= 1) {
        const double target = cell == 0 ? -64.0 : 64.0;
        p->offsetY = Approach(p->offsetY, 4.0, target);
        if (p->offsetY == target) {
            const int16_t angle = spreading ? (cell == 0 ? 128 : 896) : 0;
            p->jointAngle = TurnAngleTowardInt(angle, p->jointAngle);
        }
        return;
    }
    // With each arm's pieces at list B 0-9 or 10-19 (as StepGun reads them), the piece at 3 or 13
    // stops at -48, every other segment at -160, at 2 per frame.
    const double target = p->listIndex % 10 == 3 ? -48.0 : -160.0;
    p->offsetX = Approach(p->offsetX, 2.0, target);
    if (p->offsetX == target) p->jointAngle = TurnAngleTowardInt(SegmentTarget(cell, spreading), p->jointAngle);
    // Called every frame, not only once the target is reached, so the guns follow each step of the
    // slide and the turn.
    CarryGuns(p);
}

// One effect on each hit circle's centre, rotated by the piece's draw angle, each with a random
// draw angle of 0-1023. Cells 6 and 7 give seven effects of kinds 3,3,3,2,2,2,1; cells 8 and up
// give three, with kind 0 on the middle circle; cells 0-5 give none.
void ExplodeArmPiece(const Part* p)
{
    int kinds[7] = {};
    int order[7] = {};
    int n = 0;
    if (p->frame == 6 || p->frame == 7) {
        n = 7;
        for (int i = 0; i < 7; ++i) {
            order[i] = i;
            kinds[i] = i < 3 ? 3 : i < 6 ? 2 : 1;
        }
    } else if (p->frame >= 8) {
        n = 3;
        order[0] = 0, order[1] = 2, order[2] = 1;
        kinds[0] = 1, kinds[1] = 1, kinds[2] = 0;
    }
    for (int i = 0; i < n; ++i) {
        const int c = order[i];
        const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
        SpawnEffect(static_cast<int16_t>(kinds[i]), draw, 0, 0,
                    RotateOffsetX(p->mapX, p->hitOffsetX[c], p->hitOffsetY[c], p->drawAngle),
                    RotateOffsetY(p->mapY, p->hitOffsetX[c], p->hitOffsetY[c], p->drawAngle), 0.0, 1.0);
    }
}

void StepArmPiece(Part* p)
{
    const Enemy* owner = p->owner;
    // The arms take on the boss's arrival flash: solid from then on, never damaged.
    if (p->flashTimer > 192) p->collisionMode = 2;
    // The roots stand on the boss; every other piece stands on its parent and adds its joint to
    // the parent's angle, so turning a root swings everything further out on that arm.
    if (p->frame <= 1) {
        PlacePartOnOwner(p);
        p->drawAngle = WrapAngle(owner->angle + p->jointAngle);
    } else {
        PlacePartOnLinkedPart(p);
        if (p->parentPart != nullptr) p->drawAngle = WrapAngle(p->parentPart->drawAngle + p->jointAngle);
    }
    // From arrival on, cells 0-5 move every frame: they spread only in S7B4_RIGHT and curl in
    // every other phase, the 100+ ones included.
    if (owner->phase >= S7B4_ARRIVING && p->frame <= 5) MoveArm(p, owner->phase == S7B4_RIGHT);
}

// ---- the guns and the wreck ----

void FireGun(const Part* p)
{
    if (gStageCleared != 0) return;
    const double a = p->angle;
    // Shots leave 12 units ahead of the gun along its angle.
    const double x = RotateOffsetX(p->mapX, 12, 0, a), y = RotateOffsetY(p->mapY, 12, 0, a);
    // Pattern 0 fires one aimed shot; any other value fires the five-pellet fan: ±48 at 1.2, then
    // ±96 and straight ahead at 1.6.
    if (p->workInts[1] == 0) {
        SpawnBullet(AIMED_SHOT, 1, 0, 0, 0, x, y, 3.2, TruncToInt32(a), 16.0);
        return;
    }
    static constexpr struct {
        int offset;
        double speed;
    } FAN[5] = {{-48, 1.2}, {48, 1.2}, {-96, 1.6}, {96, 1.6}, {0, 1.6}};
    for (const auto& shot : FAN)
        SpawnBullet(PELLET, 1, 0, 0, 0, x, y, shot.speed, TruncToInt32(WrapAngle(a + shot.offset)), 16.0);
}

// A salvo opens the gun one cell every third frame up to 3, holds it open, fires, then closes it
// one cell every third frame. The frame is pattern + open, so pattern 0 and 4 pick two sets of
// four cells.
void StepGun(Part* p)
{
    Enemy* owner = p->owner;
    PlacePartOnLinkedPart(p);
    if (p->parentPart != nullptr) p->drawAngle = p->angle = WrapAngle(p->jointAngle + p->parentPart->drawAngle);
    int16_t& burst = p->workPhase;
    int32_t& open = p->workInts[0];
    int32_t& pattern = p->workInts[1];
    const int32_t number = p->workInts[2];
    int32_t& held = p->workInts[3];
    // The fire time is staggered by 10 times the gun's number, so the guns along an arm fire in a
    // ripple; a gun already in a salvo is not restarted.
    if (Firing(owner) && IsPartFireTime(p, 150, static_cast<int16_t>(10 * number), 2, 0) && burst == 0) {
        // The salvo's pattern follows the boss's phase as gun 1 of the upper arm finds it;
        // gun 6 of the lower arm sets it again for the next ripple.
        const int32_t byPhase = owner->phase != S7B4_RIGHT ? 4 : 0;
        if (p->listIndex < 10 && number == 1) owner->childrenLeft = byPhase;
        pattern = owner->childrenLeft;
        if (p->listIndex >= 10 && number == 6) owner->childrenLeft = byPhase;
        burst = 1;
        held = 0;
    }
    if (burst > 0) {
        if (p->age % 3 == 0) open = std::min(3, open + 1);
        // held counts from the frame the gun is fully open, so the shot leaves on the fourth such
        // frame, three frames after it opens.
        if (open == 3 && ++held == 4) {
            FireGun(p);
            burst = 0;
        }
    }
    if (burst == 0 && p->age % 3 == 0) open = std::max(0, open - 1);
    p->frame = pattern + open;
}

void StepWreck(Part* p)
{
    if (p->state == PART_ACTIVE) {
        PlacePartOnOwner(p);
        p->drawAngle = 0.0;
        if (p->owner->phase >= S7B4_ARRIVING) p->state = PART_DYING;
    }
    // The wreck bursts in the frame the boss arrives, and is gone the frame after.
    if (p->state == PART_DYING) {
        if (p->frame == 8)
            for (int dx = -96; dx <= 192; dx += 96) SpawnTinyExplosion(1, p->mapX + dx, p->mapY);
        p->state = PART_FINISHED;
        p->workInts[0] = 0;
    }
    if (p->state == PART_FINISHED && ++p->workInts[0] >= 2) p->state = PART_REMOVE;
}

// ---- the drill, its flare and the jets ----

void StepFlare(Part* p)
{
    const Enemy* owner = p->owner;
    PlacePartOnLinkedPart(p);
    // While the owner shows frame 1, the flare only follows its parent's position: its angle,
    // animation and alpha hold.
    if (owner->frame == 1) return;
    if (p->parentPart != nullptr) p->drawAngle = WrapAngle(p->jointAngle + p->parentPart->drawAngle);
    // Cycles cells 10-14, one step every second frame.
    if (p->age % 2 == 0 && ++p->frame >= 15) p->frame = 10;
    // The flare fades in at 16 per frame while the owner is in phase 2 with childCount under 128,
    // and fades out at 8 per frame otherwise.
    const bool drilling = owner->phase == 2 && owner->childCount < 128;
    p->alpha = static_cast<uint16_t>(drilling ? ApproachInt16(static_cast<int16_t>(p->alpha), 255, 16)
                                              : ApproachInt16(static_cast<int16_t>(p->alpha), 0, 8));
}

void StepJet(Part* p)
{
    const Enemy* owner = p->owner;
    int32_t& step = p->workInts[2];
    if (p->age % 3 == 0) {
        // The frame swings between workInts[0] and workInts[1] every third frame; for cell 4 it
        // goes 4, 5, 6, 5, 4, 5 and so on.
        p->frame += step;
        if (p->frame <= p->workInts[0]) step = std::abs(step);
        else if (p->frame >= p->workInts[1]) step = -std::abs(step);
    }
    if (owner->typeId == FOURTH_BOSS) {
        PlacePartOnLinkedPart(p);
        // On the boss, a jet is removed once the piece it hangs on is dying or later.
        if (p->parentPart != nullptr && p->parentPart->state >= PART_DYING) p->state = PART_REMOVE;
        return;
    }
    PlacePartOnOwner(p);
    p->drawAngle = WrapAngle(owner->angle + p->jointAngle);
    if (owner->phase >= 3) p->alpha = static_cast<uint16_t>(ApproachInt16(static_cast<int16_t>(p->alpha), 0, 8));
}

void StepDrillHead(Part* p)
{
    const Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = owner->angle;
    int32_t& spin = p->workInts[0];
    int32_t& rate = p->workInts[1];
    // spin runs 1-255 and frame = spin / 64 gives cells 0-3; at the starting rate of 32, spin goes
    // 32, 64 … 256, which wraps to 1.
    spin += rate;
    if (spin > 255) spin -= 255;
    p->frame = spin / 64;
    // The car knocked away: the drill winds down.
    if (owner->phase == 3) rate = ApproachInt(rate, 0, 1);
}

}  // namespace

void PartS7_FourthBossPart(Part* p)
{
    const bool cannon = p->frame == CANNON_CELL;
    // Setup takes the piece's first frame; its first step comes on the next one.
    if (p->state == PART_NEW) {
        if (cannon) {
            p->radius = 0.0;
            p->state = PART_ACTIVE;
            p->workInts[0] = p->workInts[1] = p->workInts[2] = 0;
        } else {
            SetUpArmPiece(p);
        }
        return;
    }
    // With no owner, an active piece is frozen where it is.
    if (p->owner == nullptr) return;
    if (p->state == PART_ACTIVE) {
        if (cannon) StepCannon(p);
        else StepArmPiece(p);
        return;
    }
    if (cannon) {
        // The cannon leaves over two frames with no effect.
        if (p->state == PART_DYING) p->state = PART_DESTROYED;
        else if (p->state == PART_DESTROYED) p->state = PART_REMOVE;
        return;
    }
    // An arm piece bursts in the frame it starts dying and is removed in the same frame; a piece
    // past dying is removed without bursting.
    if (p->state == PART_DYING) ExplodeArmPiece(p);
    if (p->state >= PART_DYING) p->state = PART_REMOVE;
}

void PartS7_FourthBossGun(Part* p)
{
    // Frames 8 and up are wreck pieces (the frame 8 one larger); lower frames are guns, whose
    // spawn frame is kept as their number before StepGun overwrites frame with pattern + open.
    const bool wreck = p->frame >= 8;
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->collisionMode = 0;
        p->ownDamage = 1;
        p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
        if (wreck) {
            p->radius = p->frame == 8 ? 192.0 : 96.0;
        } else {
            p->radius = 32.0;
            p->workInts[0] = p->workInts[1] = p->workInts[3] = 0;
            p->workInts[2] = p->frame;
        }
        return;
    }
    if (p->owner == nullptr) return;
    if (wreck) {
        StepWreck(p);
        return;
    }
    if (p->state == PART_ACTIVE) StepGun(p);
    else if (p->state >= PART_DYING) p->state = PART_REMOVE;
}

void PartS7_Drill(Part* p)
{
    // Cells 10 and up are the flare, which starts invisible; cells 4-9 are jets that swing over
    // three cells from their own; cells 0-3 are the drill head, spinning at rate 32.
    const int32_t cell = p->frame;
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
        if (cell >= 10) {
            p->radius = 64.0;
            p->blendMode = DRAWBLEND_ADD;
            p->alpha = 0;
        } else if (cell >= 4) {
            p->workInts[0] = cell;
            p->workInts[1] = cell + 2;
            p->workInts[2] = 1;
            p->blendMode = DRAWBLEND_ADD;
            p->alpha = 255;
            p->radius = cell <= 6 ? 128.0 : 64.0;
        } else {
            p->radius = 96.0;
            p->workInts[0] = 0;
            p->workInts[1] = 32;
        }
        return;
    }
    // Pieces that are no longer active are removed from dying on, even when they have no owner.
    if (p->state != PART_ACTIVE) {
        if (p->state >= PART_DYING) p->state = PART_REMOVE;
        return;
    }
    if (p->owner == nullptr) return;
    if (cell >= 10) StepFlare(p);
    else if (cell >= 4) StepJet(p);
    else StepDrillHead(p);
}
