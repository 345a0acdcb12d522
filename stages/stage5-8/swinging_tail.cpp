/*
 * Moves one piece of a three-piece limb each frame: the root sits on the owner and the others on
 * the piece before, the draw angle is mirrored when the owner's turn frame crosses 2, and the
 * piece then turns toward a resting angle picked by the owner's horizontal speed beyond ±0.8 and
 * its facing.
 */
#include "stages/stage5-8/swinging_tail.h"

#include <cmath>

#include "playfield/angles.h"
#include "playfield/part_placement.h"

namespace {

// The resting angles by the owner's motion and facing: going backward, forward, neither.
double TailTarget(int cell, double v, int f)
{
    static constexpr double TARGETS[3][3] = {{448, 256, 64}, {384, 128, 0}, {416, 320, 32}};
    const int row = (v > 0.8 && f < 2) || (v < -0.8 && f >= 2)   ? 0
                    : (v < -0.8 && f < 2) || (v > 0.8 && f >= 2) ? 1
                                                                  : 2;
    const double target = TARGETS[row][cell];
    return f == 3 ? WrapAngle(WrapAngle(512 - target) + 512) : target;
}

}  // namespace

void StepSwingingTail(Part* p, const Enemy* owner)
{
    const int cell = p->frame;
    if (cell < 0 || cell > 2) return;
    const int16_t before = p->turnFrame;
    p->turnFrame = static_cast<int16_t>(owner->turnFrame);
    if (cell == 0) PlacePartOnOwner(p);
    else PlacePartOnLinkedPart(p);
    if ((before < 2) != (p->turnFrame < 2)) p->drawAngle = WrapAngle(512 - WrapAngle(p->drawAngle + 512));
    static constexpr double FAR_STEP[3] = {3.0, 4.5, 6.0};
    const double target = TailTarget(cell, owner->velX, p->turnFrame);
    // Within 16 of the target the turn is 1 per frame; farther away the outer pieces turn faster.
    const double step = std::fabs(p->drawAngle - target) <= 16 ? 1.0 : FAR_STEP[cell];
    p->drawAngle = TurnAngleToward(target, p->drawAngle, step);
}
