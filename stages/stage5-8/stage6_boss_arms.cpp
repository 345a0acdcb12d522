// The stage 6 boss's plate, its two jet arms (the left one holding the ship until its
// late swing), the carrier's jet flame, the holder over the ship and the saved ship.
#include "core/game_random.h"
#include "core/play_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_boss_layout.h"
#include "stages/stage5-8/stage6_gunship.h"

void S6SetUpWave(Part* p, const S6WaveStart& s)
{
    // workF[1] takes the step and workF[2] the amplitude, so a START row {0, 32, 4} gives wave
    // angle 0, amplitude 32 and step 4; the swing and both phase values start at zero.
    p->workF[0] = s.angle;
    p->workF[1] = s.step;
    p->workF[2] = s.amplitude;
    p->workF[3] = 0.0;
    p->auxA[0] = p->auxA[1] = 0;
}

double S6NaturalSwing(const Part* p)
{
    // The amplitude is taken off on the side the step runs: a positive step subtracts it and a
    // negative step adds it.
    const double side = p->workF[1] > 0.0 ? 1.0 : -1.0;
    return VelocityX(p->workF[0], p->workF[2]) - side * p->workF[2];
}

void S6Wave(Part* p, double swingStep)
{
    p->workF[0] = WrapAngle(p->workF[0] + p->workF[1]);
    // A negative swingStep snaps the swing onto the natural swing at once; otherwise Approach
    // moves it toward that value by at most swingStep each frame.
    p->workF[3] = swingStep < 0.0 ? S6NaturalSwing(p) : Approach(p->workF[3], swingStep, S6NaturalSwing(p));
}

void S6FlyOff(Part* p, int32_t angle)
{
    // From here on workF[0..1] hold the velocity, in place of the wave angle and step, and
    // S6StepFlight reads them each PART_DESTROYED frame.
    p->workF[0] = VelocityX(angle, 3.2);
    p->workF[1] = VelocityY(angle, 3.2);
    p->state = PART_DESTROYED;
}

void S6StepFlight(Part* p, double gravityShare, int16_t smokeKind)
{
    // Gravity is added before the move, so the first flight frame already falls; smoke comes only
    // on every fourth frame of age and only while the part is inside the view.
    p->workF[1] += gGravity * gravityShare;
    p->mapX += p->workF[0];
    p->mapY += p->workF[1];
    p->viewX = MapToViewX(p->mapX);
    p->viewY = MapToViewY(p->mapY);
    if (!IsOutsideView(p->mapX, p->mapY, p->radius, -1.0) && p->age % 4 == 0)
        SpawnEffect(smokeKind, static_cast<uint16_t>(rand_game() % 1024), 0, 0, p->mapX, p->mapY, 0.0, 1.0);
}

namespace {

// Cells 8 and 9 are the arm ends, made when StepJet moves cells 6 and 7 up by two.
bool IsEndCell(int32_t cell) { return cell == 8 || cell == 9; }

void Smoke(Part* p)
{
    if (!IsEndCell(p->frame)) return;
    // auxA[2] counts frames spent as an end and also times the end's blow-off in StepJet's last
    // phase; every fourth count puts a smoke up to 50 across and 30 up or down from the part.
    if (++p->auxA[2] % 4 == 0) {
        const int dy = rand_game() % 61 - 30;
        const int dx = rand_game() % 101 - 50;
        SpawnEffect(2, static_cast<uint16_t>(rand_game() % 1024), 0, 0, p->mapX + dx, p->mapY + dy, 0.0, 1.0);
    }
}

void SetUpJet(Part* p)
{
    p->state = PART_ACTIVE;
    // Cells 10 and up are the carrier's jet flame: additive, with auxA[0] = 15 as the last cell of
    // its first run.
    if (p->frame >= 10) {
        p->radius = 128.0;
        p->drawAngle = 512.0;
        p->blendMode = DRAWBLEND_ADD;
        p->alpha = 255;
        p->auxA[0] = 15;
        return;
    }
    p->radius = 192.0;
    p->jointAngle = static_cast<int16_t>(p->angle);
    p->collisionMode = 0;
    static constexpr S6WaveStart START[8] = {{0, 32, 4},   {512, 32, -4}, {256, 40, 5}, {256, 40, -5},
                                             {512, 48, 6}, {0, 48, -6},   {768, 40, 5}, {256, 40, -5}};
    // The wave row is picked by cell, so a cell outside 0..7 keeps zero wave values.
    if (p->frame >= 0 && p->frame < 8) S6SetUpWave(p, START[p->frame]);
}

void StepJetFlame(Part* p)
{
    PlacePartOnOwner(p);
    // Every third frame the cell advances; going past the limit resets it to cell 10 with limit
    // 11, so the flame plays 10..15 once and then alternates 10 and 11.
    if (p->age % 3 == 0 && ++p->frame > p->auxA[0]) {
        p->frame = 10;
        p->auxA[0] = 11;
    }
}

void StepJet(Part* p)
{
    PlacePartOnLinkedPart(p);
    // A segment blown off (cell -1) is still placed but no longer waves or swings.
    if (p->frame < 0) return;
    Enemy* owner = p->owner;
    const bool left = p->frame % 2 == 0;
    int32_t& phase = p->auxA[0];
    int32_t& counter = p->auxA[1];
    switch (phase) {
    case 0:
        // Phase 0 waves freely until the boss reaches phase 10.
        S6Wave(p, -1.0);
        if (owner->phase == 10) {
            phase = 1;
            counter = 0;
        }
        break;
    case 1: {
        // Cells 0..5 swing out to 92 either side; cells 6 and 7 only to 24, toward the other side.
        const double goal = p->frame < 6 ? (left ? -92.0 : 92.0) : (left ? 24.0 : -24.0);
        p->workF[3] = Approach(p->workF[3], 3.0, goal);
        // After 161 frames, cell 6 bursts at offset 30, -15 turned by its angle, and cells 6 and 7
        // become the end cells 8 and 9.
        if (++counter > 160) {
            phase = 2;
            counter = 0;
            if (p->frame == 6)
                SpawnMediumExplosion(1, 2, RotateOffsetX(p->mapX, 30.0, -15.0, p->drawAngle),
                                     RotateOffsetY(p->mapY, 30.0, -15.0, p->drawAngle));
            if (p->frame >= 6) p->frame += 2;
        }
        break;
    }
    case 2:
        if (IsEndCell(p->frame)) p->workF[3] = Approach(p->workF[3], 3.0, left ? -16.0 : 16.0);
        else p->workF[3] = Approach(p->workF[3], 2.0, left ? -80.0 : 80.0);
        Smoke(p);
        // After 81 frames the segment hands the boss back phase 1 and goes on to waving with a
        // swing step of 4.8.
        if (++counter > 80) {
            phase = 3;
            counter = 0;
            owner->phase = 1;
        }
        break;
    default:
        S6Wave(p, 4.8);
        Smoke(p);
        // An end blows off once its smoke count passes 200.
        if (IsEndCell(p->frame) && p->auxA[2] > 200) {
            SpawnMediumExplosion(1, 1, p->mapX, p->mapY);
            p->frame = -1;
        }
        break;
    }
    const double parentAngle = p->parentPart ? p->parentPart->drawAngle : owner->angle;
    // The angle stacks the joint angle, the swing and the parent segment's angle, or the boss's
    // angle for a root segment.
    p->drawAngle = WrapAngle(p->jointAngle + p->workF[3] + parentAngle);
}

void StepJetDying(Part* p)
{
    Enemy* owner = p->owner;
    PlacePartOnLinkedPart(p);
    // Even cells 0..6 fold toward a fixed angle at 3 per frame; odd cells keep the stacked angle.
    if (p->frame >= 0 && p->frame < 8 && p->frame % 2 == 0) {
        static constexpr double FOLD[4] = {448, 192, 32, 896};
        p->drawAngle = TurnAngleToward(FOLD[p->frame / 2], p->drawAngle, 3.0);
    } else if (p->frame >= 0) {
        const double parentAngle = p->parentPart ? p->parentPart->drawAngle : owner->angle;
        p->drawAngle = WrapAngle(p->jointAngle + p->workF[3] + parentAngle);
    }
    // At age 80 of a destroyed boss each remaining segment bursts and finishes; cell 6 first
    // spawns enemy type 88 at its own place and angle.
    if (owner->state == ENEMY_DESTROYED && owner->age == 80) {
        if (p->frame == 6)
            SpawnEnemy(88, 0, static_cast<int32_t>(p->drawAngle), nullptr, 0, 0, 4, p->mapX, p->mapY);
        SpawnSmallExplosionB(0, 1, p->mapX, p->mapY);
        p->state = PART_FINISHED;
    }
}

void StepJetFinished(Part* p)
{
    static constexpr int32_t FLIGHT[10] = {576, 960, 512, 0, 448, 64, -1, -1, 384, 128};
    // An end that still holds the ship goes with the carrier; one already blown off has
    // nothing left to fly.
    if (p->frame < 0 || p->frame >= 10 || FLIGHT[p->frame] < 0) {
        p->state = PART_REMOVE;
        return;
    }
    S6FlyOff(p, FLIGHT[p->frame]);
}

}  // namespace

void PartS6_BossJet(Part* p)
{
    // A part without its boss is removed at once.
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        SetUpJet(p);
        break;
    case PART_ACTIVE:
        if (p->frame >= 10) StepJetFlame(p);
        else StepJet(p);
        break;
    case PART_DYING:
        // The flame has nothing to fold or fly, so it goes as soon as the boss dies.
        if (p->frame >= 10) p->state = PART_REMOVE;
        else StepJetDying(p);
        break;
    case PART_FINISHED:
        StepJetFinished(p);
        break;
    case PART_DESTROYED:
        // A blown-off segment falls with a third of gravity and leaves smoke kind 27.
        S6StepFlight(p, 1.0 / 3.0, 27);
        break;
    default:
        break;
    }
}

void PartS6_BossPlate(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        p->radius = 224.0;
        p->state = PART_ACTIVE;
        return;
    }
    if (p->state == PART_REMOVE) return;
    PlacePartOnOwnerEased(p);
    p->drawAngle = p->owner->angle;
}

void PartS6_ShipPiece(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) {
        p->state = PART_REMOVE;
        return;
    }
    // Cells other than 2 and 3 run the gunship's shared gun step.
    if (p->frame != 2 && p->frame != 3) {
        StepGunshipGun(p);
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->blendMode = DRAWBLEND_ALPHA;
        if (p->frame == 2) {
            p->radius = 128.0;
            p->scalePercent = 80.0;
            p->alpha = 0;
        } else {
            p->radius = 176.0;
            p->alpha = 255;
        }
        return;
    }
    if (p->state != PART_ACTIVE) return;
    if (p->frame == 2) {
        PlacePartOnOwner(p);
        p->drawAngle = owner->angle;
        // The cell 2 overlay shows as the boss grows past 100 percent: scale 112 gives alpha 120,
        // and from 125 on it is held at 255.
        const int32_t alpha = static_cast<int32_t>((owner->scalePercent - 100.0) * 10.0);
        p->alpha = static_cast<uint16_t>(alpha >= 250 ? 255 : alpha < 0 ? 0 : alpha);
        return;
    }
    PlacePartOnLinkedPart(p);
    if (p->parentPart) p->drawAngle = p->parentPart->drawAngle;
    // While the boss is in phase -3 or -4 cell 3 keeps its alpha; otherwise it fades by 4 per
    // frame, so from 255 it is removed on the 64th frame.
    if (owner->phase == -3 || owner->phase == -4) return;
    if (p->alpha <= 4) {
        p->alpha = 0;
        p->state = PART_REMOVE;
    } else {
        p->alpha = static_cast<uint16_t>(p->alpha - 4);
    }
}
