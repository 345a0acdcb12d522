// Throw-range estimate for enemies that lob shots over terrain.
#pragma once

// Horizontal distance covered by a throw at angle 640 (up and toward -x) at the given
// speed until it has fallen to the given height; 0.0 without gravity.
double BallisticRange(double speed, double height);
