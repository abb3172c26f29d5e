#pragma once

// Rounds to the nearest integer, halves up (the floor of x + 0.500000001), clamped to [-32761, 32760].
int RealToInt(double x);
