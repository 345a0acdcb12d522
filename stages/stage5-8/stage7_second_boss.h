// The second boss of the stage 7 chain: where its pieces sit in its list B, its steps,
// and the working values its pieces read from the core.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

constexpr int S7B2_UPPER_PILLAR = 5;
constexpr int S7B2_NORMAL_SHIELD = 22;
constexpr int S7B2_HARD_UPPER_PILLAR = 4;
constexpr int S7B2_HARD_SHIELD = 10;
constexpr int S7B2_ULTRA_SHIELD = 30;

constexpr int16_t S7B2_APPEARING = -3;
constexpr int16_t S7B2_DOCKING = -1;
constexpr int16_t S7B2_ORBITING = 2;   // HARD form
constexpr int16_t S7B2_TIMED_OUT = 100;
constexpr int16_t S7B2_LEAVING = 101;

constexpr double S7B2_DOCKED_OFFSET = 48.0;

// True while the core fights (its phases 0 to 3): the pieces fire only then.
inline bool SecondBossFighting(const Enemy* core) { return core != nullptr && core->phase >= 0 && core->phase <= 3; }

// The HARD form's spin step m: the satellites and spokes turn with the core's.
inline int32_t SecondBossSpinStep(const Enemy* core) { return core->auxA[4]; }
inline void SetSecondBossSpinStep(Enemy* core, int32_t m) { core->auxA[4] = m; }
// The turn speed of spin step m, before each piece's own factor: 1.6 growing by `growth`
// every second turn, alternating in direction.
inline double SecondBossSpinTarget(int32_t m, double growth)
{
    const double s = (m / 2) % 2 == 0 ? 1.0 : -1.0;
    return s * ((m / 4) * growth + 1.6);
}

// A laser emitter's step: a warning line, then a beam of the width along the emitter, the
// shots hung on it at (offsetX, 0); `blend` as the balance table reads it.
void StepSecondBossLaser(Part* emitter, uint8_t blend, double offsetX, int32_t beamWidth);

// The ULTRA form's arm bends so that its hand can follow the ship: the forearm's and the
// shoulder's target angles for the hand's drawing angle.
struct ArmTargets {
    double forearm, shoulder;
};
ArmTargets SecondBossArmTargets(bool upperArm, double handAngle);

// A shot of the boss's guns: slot group 1, its speed scaled for the difficulty, none from a
// point more than 16 pixels outside the view or once the stage is cleared.
void SecondBossShoot(int32_t kind, double x, double y, double speed, double angle);
