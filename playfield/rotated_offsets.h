// An offset in an object's own frame (dx along its facing, dy across it, positive dy a
// quarter turn clockwise on the screen) turned by the object's angle into map coordinates.
// X reads only the cosine table and Y only the sine table: the tables are not exact mirror
// images of each other, and these are the entries every hit circle and muzzle has used.
#pragma once

double RotateOffsetX(double baseX, double dx, double dy, double angle);
double RotateOffsetY(double baseY, double dx, double dy, double angle);
