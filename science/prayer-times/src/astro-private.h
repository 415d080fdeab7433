// Constants shared by the ephemeris and the prayer-time computation.
#ifndef XEUMBER_ASTRO_PRIVATE_H
#define XEUMBER_ASTRO_PRIVATE_H

// Radians per degree.
inline constexpr double DEG = 0.017453292519943334;

// The marker of a time that does not occur that day.
inline constexpr double NO_TIME = 99;

#endif
