// The leg cycles (declared in limbs.h): the walkers' two-pose legs, the
// jumper's three-segment legs, the heavy and leg walkers' segments, and the climbing and
// striding limbs of stage bosses.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/limb_sides.h"
#include "playfield/limbs.h"
#include "playfield/part_placement.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/walker_movement.h"

namespace {

// Passed as the first argument of every footfall sound request here.
constexpr int SOUND_SELECTOR = 1;
constexpr int16_t SOUND_FOOTFALL_HEAVY = 31;
constexpr int16_t SOUND_FOOTFALL_LIGHT = 32;
// On this stage the limb windows below are wider.
constexpr int STAGE_WIDE_WINDOWS = 4;

// Example: Inside(64, 64, 448) is false, Inside(65, 64, 448) is true.
bool Inside(int32_t v, int32_t lo, int32_t hi) { return v > lo && v < hi; }   // both excluded

void Footfall(int16_t shakeFrames, int16_t sound)
{
    StartScreenShake(shakeFrames);
    RequestSoundEffect(SOUND_SELECTOR, sound);
}

// Moves k toward target by at most step without overshooting: k 10, target 64, step 4 gives 14; k
// 62 gives 64.
int32_t StepToward(int32_t k, int32_t target, int32_t step)
{
    if (k < target) return std::min(k + step, target);
    if (k > target) return std::max(k - step, target);
    return k;
}

double Wrap(double a) { return WrapAngle(a); }

// Horizontal velocity nonzero and airborne 0.
bool OwnerOnGroundMoving(const Enemy* owner) { return owner->velX != 0.0 && owner->airborne == 0; }

} // namespace

// Copies the owner's turn frame, lets InitJointedPart place the leg and stops unless the leg is
// active; then sets its sprite frame, pushes it along x by reach times the cosine of its joint
// angle, and raises it by workWord.
void StepWalkerLegCycle(Part* leg, Enemy* owner, int16_t rate, int16_t reach, int16_t liftStep)
{
    if (!leg || !owner) return;
    leg->turnFrame = static_cast<int16_t>(owner->turnFrame);
    InitJointedPart(leg, owner, rate);
    if (leg->state != PART_ACTIVE) return;
    leg->drawAngle = 0.0;
    // Frames 13 and up are folded back by 8, e.g. 14 becomes 6.
    if (leg->frame >= 13) leg->frame -= 8;
    if (owner->airborne != 0) {
        // On the first airborne frame the leg restarts at frame 0 with its side angle; afterwards
        // every fourth age tick it advances one frame, up to 4 when velY is 0 or more, else up to
        // 2.
        if (owner->wasAirborne == 0) {
            leg->frame = 0;
            leg->jointAngle = LegSideAngle(leg);
        } else if (leg->age % 4 == 0) {
            const int32_t top = owner->velY >= 0 ? 4 : 2;
            if (leg->frame < top) leg->frame += 1;
        }
    } else {
        // On the landing frame the joint angle returns to rest and the owner's waitTimer is reset.
        if (owner->wasAirborne == 1) {
            leg->jointAngle = LegSideRest(leg);
            owner->waitTimer = 0;
        }
        // Frames above 8 count down one every other age tick; below that the frame follows the
        // joint angle and turn frame.
        if (leg->frame > 8) {
            if (leg->age % 2 == 1) leg->frame -= 1;
        } else {
            leg->frame = SpriteFrameForAngle(static_cast<uint16_t>(WrapAngleInt(leg->jointAngle)),
                                             static_cast<int16_t>(owner->turnFrame));
        }
    }
    leg->mapX += reach * CosAt(leg->jointAngle);
    leg->wasLifted = leg->lifted;
    leg->lifted = 0;
    // Lifting needs the owner to have moved more than half a unit in x and a joint angle past 512;
    // a move at 512 or less clears wasLifted so workWord eases back.
    if (std::fabs(owner->prevMapX - owner->mapX) > 0.5) {
        if (WrapAngleInt(leg->jointAngle) > 512) leg->lifted = 1;
        else leg->wasLifted = 0;
    }
    const int16_t step = static_cast<int16_t>(std::abs(liftStep));
    // workWord eases by |liftStep| toward 3 x liftStep while lifted (liftStep 2: 0, 2, 4, 6) and
    // toward 0 only when neither lifted now nor before, so it holds for the frame a lift ends.
    if (step != 0) {
        if (leg->lifted == 1) leg->workWord = static_cast<int16_t>(StepToward(leg->workWord, 3 * liftStep, step));
        else if (leg->wasLifted == 0) leg->workWord = static_cast<int16_t>(StepToward(leg->workWord, 0, step));
    }
    leg->mapY -= leg->workWord;
}

void StepJumperLegCycle(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle,
                        int16_t kneeBase, int16_t probeDx)
{
    if (!part || !owner) return;
    // Only turn frames 0 and 3 drive the leg; 3 mirrors the window about 512, e.g. 100 becomes
    // 412.
    if (owner->turnFrame != 0 && owner->turnFrame != 3) return;
    if (owner->turnFrame == 3) {
        minAngle = WrapAngleInt(512 - minAngle);
        maxAngle = WrapAngleInt(512 - maxAngle);
    }
    // The sign of kneeBase sets which way k bends the knee.
    const int32_t s = kneeBase >= 0 ? 1 : -1;
    // Kept so SnapAngleToHorizontal can compare against the angle before stepping.
    const int16_t before = part->jointAngle;
    StepJointAngleA(part, owner, rate, minAngle, maxAngle);
    Part* parent = part->parentPart;
    switch (part->frame) {
    case 0:
    case 3:
        // Root segments count workPhase down and reset it to 8 when the angle snaps.
        if (part->workPhase > 0) part->workPhase -= 1;
        if (SnapAngleToHorizontal(&part->jointAngle, before)) part->workPhase = 8;
        break;
    case 1:
    case 4: {
        if (!parent) break;
        // An inactive part restarts its bend at 0.
        int32_t k = part->state == PART_ACTIVE ? part->workInts[0] : 0;
        part->jointAngle = parent->jointAngle;
        // Frame 1 adds the bend to the parent's draw angle, frame 4 subtracts it.
        const double bend = Wrap(s * k + kneeBase);
        part->drawAngle = part->frame == 1 ? Wrap(bend + parent->drawAngle) : Wrap(parent->drawAngle - bend);
        const bool inWindow = part->frame == 1 ? Inside(part->jointAngle, 576, 960) : Inside(part->jointAngle, 64, 448);
        if (inWindow && OwnerOnGroundMoving(owner)) {
            // k grows 4 a frame up to 64 while the foot is in its window and the owner moves on
            // ground; otherwise it falls by 4 (owner still) or 6 (moving), and reaching 0 makes a
            // footfall without shake.
            k = std::min(k + 4, 64);
        } else if (k > 0) {
            k = std::max(k - (owner->velX == 0.0 ? 4 : 6), 0);
            if (k == 0) Footfall(0, SOUND_FOOTFALL_HEAVY);
        }
        part->workInts[0] = k;
        // The tip below reads this as middle->workF[3].
        part->workF[3] = parent->mapY;
        break;
    }
    case 2:
    case 5: {
        Part* middle = parent;
        if (!middle) break;
        Part* root = middle->parentPart;
        part->jointAngle = middle->jointAngle;
        // The tip's height relative to its middle's stored parent y, shifted by its own workF[3].
        part->workF[0] = part->mapY - middle->workF[3] + part->workF[3];
        if (owner->state == ENEMY_ACTIVE || owner->state == ENEMY_DYING) {
            // Only while the owner is active or dying, the owner's drawOffsetY is lowered to the
            // smallest value any tip asks for.
            const int16_t lowered = TruncToInt16(owner->sizeC - part->workF[0]);
            if (lowered < owner->drawOffsetY) owner->drawOffsetY = lowered;
        }
        uint16_t slope = 0;
        // The ground is probed probeDx ahead; when that finds a slope, it is probed again under
        // the foot itself.
        double ground = ProbeWalkerSurfaceB(&slope, part->mapX + probeDx, part->drawOffsetY + middle->mapY, part->workF[3]);
        if (probeDx != 0 && slope != 0)
            ground = ProbeWalkerSurfaceB(&slope, part->mapX, part->drawOffsetY + middle->mapY, part->workF[3]);
        // A draw angle outside 128..384 is reset to 256 before turning toward slope + 256 by 8.
        if (part->drawAngle < 128 || part->drawAngle > 384) part->drawAngle = 256;
        part->drawAngle = TurnAngleToward(Wrap(slope + 256), part->drawAngle, 8.0);
        double d = ground - (part->drawOffsetY + part->mapY);
        // A gap of 2 x workF[3] or more is treated as no gap.
        if (std::fabs(d) >= 2 * part->workF[3]) d = 0.0;
        // Applied when the middle has no bend left or d is positive: the tip gets all of d, the
        // middle two thirds, the root one third; d 9 gives 9, 6 and 3.
        if (middle->workInts[0] == 0 || d > 0) {
            part->drawOffsetY = static_cast<int16_t>(part->drawOffsetY + TruncToInt32(d));
            middle->drawOffsetY = static_cast<int16_t>(middle->drawOffsetY + TruncToInt32(2 * d / 3));
            if (root) root->drawOffsetY = static_cast<int16_t>(root->drawOffsetY + TruncToInt32(d / 3));
        }
        // The owner's waitTimer is added to its draw offset each call.
        owner->drawOffsetY = static_cast<int16_t>(owner->drawOffsetY + owner->waitTimer);
        break;
    }
    default:
        break;
    }
}

namespace {

// The airborne pose of StepWalkerLegSegment's segments: (rising, falling) and the speed.
struct Pose {
    double rising, falling, speed;
};

// Frames 0 to 3 have their own angle pairs and speeds; any other frame holds 256 at speed 6.4.
Pose AirbornePose(int32_t frame)
{
    switch (frame) {
    case 0: return {384, 448, 12.8};
    case 1: return {128, 64, 12.8};
    case 2: return {320, 384, 19.2};
    case 3: return {192, 128, 19.2};
    default: return {256, 256, 6.4};
    }
}

} // namespace

void StepWalkerLegSegment(Part* part, int16_t rate, Enemy* owner, int16_t soundFlag, uint8_t onCeiling,
                          double maxAdjust)
{
    if (!part || !owner) return;
    const bool even = part->frame % 2 == 0;
    // Airborne segments are placed unmirrored, aim at the pose angle for the sign of velY
    // (mirrored to 1024 - target on a ceiling) and skip the stride logic.
    if (owner->airborne != 0) {
        if (part->parentPart) PlacePartOnLinkedPartUnmirrored(part);
        else PlacePartOnOwnerUnmirrored(part);
        if (owner->wasAirborne == 0) part->jointAngle = LegSideAngle(part);
        const Pose pose = AirbornePose(part->frame);
        double target = owner->velY < 0 ? pose.rising : pose.falling;
        if (onCeiling == 1) target = Wrap(1024 - target);
        part->drawAngle = TurnAngleToward(target, part->drawAngle, pose.speed);
        return;
    }
    // Even frames step with limits 448 and 320, odd frames with 64 and 192.
    if (even) StepJointAngleB(part, owner, rate, 448, 320);
    else StepJointAngleB(part, owner, rate, 64, 192);
    if (owner->wasAirborne == 1) owner->waitTimer = 0;

    const bool middle = part->frame == 2 || part->frame == 3;
    const bool tip = part->frame == 4 || part->frame == 5;
    Part* parent = part->parentPart;
    if ((middle || tip) && parent) {
        int32_t k = part->state == PART_ACTIVE ? part->workInts[0] : 0;
        part->jointAngle = parent->jointAngle;
        if (middle) {
            // Frames 2 and 3 reflect the parent's draw angle and add or subtract k; workInts[1]
            // keeps the unbent angle, truncated.
            part->drawAngle = part->frame == 2 ? Wrap(1024 - parent->drawAngle + k) : Wrap(1024 - parent->drawAngle - k);
            part->workInts[1] = TruncToInt32(Wrap(1024 - parent->drawAngle));
        } else {
            part->drawAngle = part->frame == 4 ? Wrap(256 + k) : Wrap(256 - k);
        }
        const bool inWindow = even ? Inside(part->jointAngle, 64, 448) : Inside(part->jointAngle, 576, 960);
        if (inWindow && owner->velX != 0.0) {
            // The middle bends toward 128 (-128 on a ceiling), the tip toward 64, by 4 a frame;
            // out of the window k returns by 8.
            const int32_t target = middle ? (onCeiling == 1 ? -128 : 128) : 64;
            k = StepToward(k, target, 4);
        } else if (k != 0) {
            k = StepToward(k, 0, 8);
            // soundFlag above 0 gives the heavy footfall, 0 the light one, a negative value none.
            if (k == 0 && soundFlag >= 0) RequestSoundEffect(SOUND_SELECTOR, soundFlag > 0 ? SOUND_FOOTFALL_HEAVY : SOUND_FOOTFALL_LIGHT);
        }
        part->workInts[0] = k;
    }
    // On a ceiling every segment but the middle mirrors its draw angle.
    if (onCeiling == 1 && !middle) part->drawAngle = Wrap(1024 - part->drawAngle);

    if (tip && parent) {
        Part* mid = parent;
        Part* root = mid->parentPart;
        // The probe sits reach along the tip's angle, owner angleOffset included, from the tip's
        // x.
        const int32_t a = TruncToInt32(Wrap(owner->angleOffset + part->drawAngle));
        const double reach = part->workF[3];
        const double probeX = part->mapX + CosAt(a) * reach;
        const double probeY = mid->mapY + part->drawOffsetY;
        const double footY = part->mapY + part->drawOffsetY;
        double d;
        if (onCeiling == 1) {
            // On a ceiling the vertical reach is added to the surface, on a floor subtracted.
            d = ProbeWalkerSurfaceA(probeX, probeY, 0.0) + std::fabs(SinAt(a) * reach) - footY;
        } else {
            uint16_t slope = 0;
            d = ProbeWalkerSurfaceB(&slope, probeX, probeY, 0.0) - std::fabs(SinAt(a) * reach) - footY;
        }
        // A negative maxAdjust leaves d unclamped; maxAdjust 4 turns d -10 into -4.
        if (maxAdjust >= 0) d = std::clamp(d, -maxAdjust, maxAdjust);
        // Applied when the middle has no bend left, or d is positive on a floor or negative on a
        // ceiling.
        if (mid->workInts[0] == 0 || (onCeiling == 0 && d > 0) || (onCeiling == 1 && d < 0)) {
            const int32_t td = TruncToInt32(d);
            part->drawOffsetY = static_cast<int16_t>(part->drawOffsetY + td);
            // The root gets a quarter of truncated d by integer division (9 gives 2), the middle
            // five eighths (9 gives 5).
            if (root) root->drawOffsetY = static_cast<int16_t>(root->drawOffsetY + td / 4);
            mid->drawOffsetY = static_cast<int16_t>(mid->drawOffsetY + TruncToInt32(d * 5 * 0.125));
            // The middle is re-aimed at the tip from view positions including both draw offsets.
            mid->drawAngle = AngleBetween(mid->viewX, mid->viewY + mid->drawOffsetY, part->viewX,
                                          part->viewY + part->drawOffsetY);
        }
    }
    // On ground the owner's angleOffset is added last, after any ceiling mirroring.
    if (owner->airborne == 0) part->drawAngle = Wrap(part->drawAngle + owner->angleOffset);
}

void StepHeavyJointCycle(Part* part, Enemy* owner, uint8_t onCeiling, double bend)
{
    if (!part || !owner) return;
    // A fixed rate of 6 and limits of 320 and 192.
    StepJointAngleB(part, owner, 6, 320, 192);
    Part* parent = part->parentPart;
    if (owner->airborne != 0) {
        if (owner->wasAirborne == 0) part->jointAngle = LegSideAngle(part);
        double target = bend;
        // On a floor the target is half the bend while velY is 0 or more, else the full bend; on a
        // ceiling it is -bend while velY is positive, else half of -bend.
        if (onCeiling == 1) target = owner->velY > 0 ? -bend : -0.5 * bend;
        else if (owner->velY >= 0) target = 0.5 * bend;
        // workF[2] eases toward the target by 3.2; frame 0 adds a third of it, frame 1 two thirds,
        // others all, so 9 gives 3, 6 and 9.
        part->workF[2] = Approach(part->workF[2], 3.2, target);
        double grow = part->workF[2];
        if (part->frame == 0) grow = part->workF[2] / 3;
        else if (part->frame == 1) grow = 2 * part->workF[2] / 3;
        part->drawOffsetY = static_cast<int16_t>(part->drawOffsetY + TruncToInt32(grow));
    } else {
        // On ground the airborne offset is dropped at once.
        part->workF[2] = 0.0;
        if (part->frame == 0) {
            if (onCeiling == 1) part->drawAngle = Wrap(1024 - part->drawAngle);
        } else if (part->frame == 1 && parent) {
            part->jointAngle = parent->jointAngle;
            part->drawAngle = Wrap(1024 - parent->drawAngle);
        } else if (part->frame == 2 && parent) {
            part->drawAngle = 256;
            part->jointAngle = parent->jointAngle;
            int32_t k = part->workInts[0];
            // Frame 2 moves by k, up or down by side, in both map and view y.
            const double shift = onCeiling == 1 ? k : -k;
            part->mapY += shift;
            part->viewY += shift;
            // k grows 2 a frame up to 16 in window 64..384 while moving; otherwise it drops by 8,
            // and reaching 0 makes a light footfall.
            if (Inside(part->jointAngle, 64, 384) && owner->velX != 0.0) {
                k = std::min(k + 2, 16);
            } else if (k > 0) {
                k = std::max(k - 8, 0);
                if (k == 0) Footfall(0, SOUND_FOOTFALL_LIGHT);
            }
            part->workInts[0] = k;
        }
    }
    if (part->frame == 2 && parent) {
        Part* root = parent->parentPart;
        const double reach = part->workF[3];
        const double probeY = parent->mapY + part->drawOffsetY;
        double g;
        if (onCeiling == 1) {
            g = ProbeWalkerSurfaceA(part->mapX, probeY, 0.0) + reach;
        } else {
            uint16_t slope = 0;
            g = ProbeWalkerSurfaceB(&slope, part->mapX, probeY, 0.0) - reach;
        }
        const double d = g - (part->mapY + part->drawOffsetY);
        // A surface 2 x reach or more away is ignored here, as the jumper's foot ignores
        // it, so the leg never stretches for ground it cannot reach.
        const double c = std::fabs(d) < 2 * reach ? d : 0.0;
        // Applied when the parent has no bend left or c is negative; tip, parent and root take
        // all, two thirds and one third of c.
        if (parent->workInts[0] == 0 || c < 0) {
            part->drawOffsetY = static_cast<int16_t>(part->drawOffsetY + TruncToInt32(c));
            parent->drawOffsetY = static_cast<int16_t>(parent->drawOffsetY + TruncToInt32(2 * c / 3));
            if (root) root->drawOffsetY = static_cast<int16_t>(root->drawOffsetY + TruncToInt32(c / 3));
        }
        // The ceiling mirror is applied after the ground fit.
        if (onCeiling == 1) part->drawAngle = Wrap(1024 - part->drawAngle);
    }
}

void StepLimbSegment(Part* part, uint8_t otherSide, int16_t rate, Enemy* owner, int16_t minAngle,
                     int16_t maxAngle, int16_t midTarget, int16_t tipTarget, int16_t tipBase,
                     int16_t stepShake, GaitAxis axis)
{
    if (!part || !owner) return;
    int32_t lo, hi;
    // Stage 4 uses windows 32..480 (other side 544..992); other stages 128..384 (640..896).
    if (gStage == STAGE_WIDE_WINDOWS) {
        lo = otherSide == 1 ? 544 : 32;
        hi = otherSide == 1 ? 992 : 480;
    } else {
        lo = otherSide == 1 ? 640 : 128;
        hi = otherSide == 1 ? 896 : 384;
    }
    StepJointAngleC(part, owner, rate, minAngle, maxAngle, axis);
    Part* parent = part->parentPart;
    int32_t k = part->state == PART_ACTIVE ? part->workInts[0] : 0;
    bool isTip = false, isMiddle = false;
    switch (part->frame) {
    // Root frames 0 and 1 add or subtract k from the angle StepJointAngleC left.
    case 0: part->drawAngle = Wrap(part->drawAngle + k); break;
    case 1: part->drawAngle = Wrap(part->drawAngle - k); break;
    case 2:
    case 3:
        isMiddle = true;
        if (parent) {
            part->jointAngle = parent->jointAngle;
            const double p = parent->drawAngle;
            const double sk = part->frame == 2 ? k : -k;
            // Reflects the parent's angle about 256 before bending: parent 600 gives 1536 - 600 =
            // 936.
            part->drawAngle = p <= 512 ? Wrap(512 - p + sk) : Wrap(1536 - p + sk);
        }
        break;
    case 4:
    case 5:
        isTip = true;
        if (parent) part->jointAngle = parent->jointAngle;
        part->drawAngle = part->frame == 4 ? Wrap(tipBase - k) : Wrap(tipBase + k);
        break;
    // Frames outside 0..5 leave k and the flags untouched.
    default:
        return;
    }
    // This gait keys on velY; while stepping, k moves by 8 toward the tip or middle target and
    // workInts[2] is 1.
    if (Inside(part->jointAngle, lo, hi) && owner->velY != 0.0) {
        k = StepToward(k, isTip ? tipTarget : midTarget, 8);
        part->workInts[2] = 1;
    } else {
        const int32_t was = k;
        k = StepToward(k, 0, 8);
        part->workInts[2] = 0;
        // Only a middle segment whose k just reached 0 sounds, shaking for stepShake frames, heavy
        // when stepShake is positive; workInts[1] is set to 1 but not cleared here.
        if (isMiddle && was != 0 && k == 0) {
            Footfall(stepShake, stepShake > 0 ? SOUND_FOOTFALL_HEAVY : SOUND_FOOTFALL_LIGHT);
            part->workInts[1] = 1;
        }
    }
    part->workInts[0] = k;
}

void StepLimbTipSegment(Part* part, Enemy* owner, uint8_t otherSide, GaitAxis axis)
{
    if (!part || !owner) return;
    // Stage 4 uses window 1..511, other stages 64..384.
    const int32_t lo = gStage == STAGE_WIDE_WINDOWS ? 1 : 64;
    const int32_t hi = gStage == STAGE_WIDE_WINDOWS ? 511 : 384;
    // A fixed rate of 18 and limits of 560 and 464.
    StepJointAngleC(part, owner, 18, 560, 464, axis);
    if (part->frame < 0 || part->frame > 5) return;
    Part* parent = part->parentPart;
    // Frames 0 and 1 on the other side reflect about 256 (512 - angle).
    if (part->frame <= 1) {
        if (otherSide == 1) part->drawAngle = Wrap(512 - part->drawAngle);
        return;
    }
    // Frames 2 and 3 reflect the parent's draw angle, with no bend.
    if (part->frame <= 3) {
        if (parent) {
            part->jointAngle = parent->jointAngle;
            part->drawAngle = Wrap(512 - parent->drawAngle);
        }
        return;
    }
    if (parent) part->jointAngle = parent->jointAngle;
    int32_t k = part->workInts[0];
    // Tips 4 and 5 point to 0 or 512 and are pushed out along x by k, +k on the other side.
    part->drawAngle = otherSide == 1 ? 512 : 0;
    part->mapX += otherSide == 1 ? k : -k;
    if (Inside(part->jointAngle, lo, hi) && owner->velY != 0.0) {
        // From 0, k climbs by 2 a frame and stops at 96.
        if (k < 96) k += 2;
    } else if (k > 0) {
        k -= 8;
        // Dropping to 0 or below clamps k to 0 and makes a heavy footfall with one frame of shake.
        if (k <= 0) {
            k = 0;
            Footfall(1, SOUND_FOOTFALL_HEAVY);
        }
    }
    part->workInts[0] = k;
}
