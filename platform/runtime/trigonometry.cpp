// The compiler joins a sine and a cosine of one angle into this call, which MinGW's library lacks.
#include <math.h>

extern "C" void sincos(double angle, double* sine, double* cosine) {
  *sine = sin(angle);
  *cosine = cos(angle);
}
