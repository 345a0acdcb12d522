// Where an object's hit circles meet a probe: points a half pixel inside and outside each
// circle's edge (grown by the probe's radius), in sixteen directions, each expected to hit
// exactly when it lies within some circle of the set. The circles are given as offsets
// turned by the object's angle around its centre, mirrored in x when the object is. A
// circle lying wholly outside the view cannot be met, so it counts as absent.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"

struct ProbeCircle {
    double dx, dy;
    int radius;
};

constexpr int16_t CIRCLE_PROBE_RADIUS = 1;

// hit(px, py) answers whether the object meets a probe of CIRCLE_PROBE_RADIUS there.
template <class Hit>
void ExpectMetExactlyWithinCircles(double x, double y, double angle, bool mirrored,
                                   const std::vector<ProbeCircle>& circles, Hit hit)
{
    std::vector<std::pair<double, double>> centres;
    for (const ProbeCircle& c : circles) {
        const double dx = mirrored ? -c.dx : c.dx;
        centres.push_back({RotateOffsetX(x, dx, c.dy, angle), RotateOffsetY(y, dx, c.dy, angle)});
    }
    for (size_t i = 0; i < circles.size(); ++i) {
        for (int k = 0; k < 16; ++k) {
            for (const double out : {-0.5, 0.5}) {
                const double reach = circles[i].radius + CIRCLE_PROBE_RADIUS + out;
                const double px = centres[i].first + reach * std::cos(k * M_PI / 8);
                const double py = centres[i].second + reach * std::sin(k * M_PI / 8);
                bool inside = false;
                for (size_t j = 0; j < circles.size(); ++j) {
                    if (IsOutsideView(centres[j].first, centres[j].second, circles[j].radius, -1.0)) continue;
                    const double sum = circles[j].radius + CIRCLE_PROBE_RADIUS;
                    const double ddx = px - centres[j].first, ddy = py - centres[j].second;
                    inside = inside || ddx * ddx + ddy * ddy < sum * sum;
                }
                EXPECT_EQ(hit(px, py), inside)
                    << "circle " << i << ", direction " << k << (out < 0 ? ", just inside" : ", just outside");
            }
        }
    }
}
