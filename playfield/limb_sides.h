// The two sides of a leg, told by its brightness: 255 (list B, the default) is the near
// side, 192 (list A) the far side. Shared by the limb steps.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

constexpr int32_t FAR_SIDE_BRIGHTNESS = 192;

inline bool IsFarSideLeg(const Part* part) { return part->brightness == FAR_SIDE_BRIGHTNESS; }
// The joint angle of a leg in the air: 768 near, 256 far.
inline int16_t LegSideAngle(const Part* part) { return IsFarSideLeg(part) ? 256 : 768; }
// The joint angle of a leg at rest after a landing: 0 near, 512 far.
inline int16_t LegSideRest(const Part* part) { return IsFarSideLeg(part) ? 512 : 0; }
