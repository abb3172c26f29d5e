#pragma once

// Adaptive-precision orientation test of three points given as arrays {x, y}: positive when a, b, c
// turn counter-clockwise, negative when clockwise, zero when collinear. The sign is exact for any
// finite doubles: the plain determinant is returned when its error bound proves the sign, and the
// determinant is refined with error-free expansions only when it does not.
double orient2d(double* a, double* b, double* c);

// The refinement stages of orient2d; magnitudeSum is |detleft| + |detright| of the plain determinant.
double orient2dadapt(double* a, double* b, double* c, double magnitudeSum);

// Sum of two nonoverlapping expansions (lengths at least 1) into sum, dropping zero components; answers
// the number of components written (at most lengthA + lengthB).
int fast_expansion_sum_zeroelim(int lengthA, double* a, int lengthB, double* b, double* sum);

// Splitting factor of the exact product and the error-bound coefficients, derived once from the
// machine epsilon of double arithmetic before the first test.
extern const double splitter;
extern const double ccwerrboundA;
extern const double ccwerrboundB;
extern const double ccwerrboundC;
extern const double resulterrbound;
