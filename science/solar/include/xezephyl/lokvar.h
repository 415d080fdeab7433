/* Solar radiation and photovoltaic models: the sun position, the split of
 * global horizontal irradiance into direct and diffuse parts, their
 * transposition to a tilted plane, the all-weather sky luminance
 * distribution and a two-diode photovoltaic module model.
 *
 * Angles are in degrees: sun height above the horizon, sun azimuth from
 * north through east (180 is south), plane tilt from the horizontal, and a
 * plane's azimuth counted so that the plane faces away from it (a plane of
 * azimuth 0 faces south).  Irradiances are in W/m2, luminances in cd/m2 and
 * temperatures in degrees Celsius.  The photovoltaic functions take the
 * module's two-diode parameters in this order: ideality factors n1 and n2,
 * thermal voltage vt, photocurrent iph, saturation currents i01 and i02,
 * series resistance rs and parallel resistance rp. */
#ifndef XEZEPHYL_LOKVAR_H
#define XEZEPHYL_LOKVAR_H

#include <glib.h>

G_BEGIN_DECLS

/* Tools. */
/**
 * lokvar_tools_degrees_to_radians:
 * @x: an angle in degrees
 *
 * @x in radians.
 */
double lokvar_tools_degrees_to_radians (double x);
/**
 * lokvar_tools_radians_to_degrees:
 * @x: an angle in radians
 *
 * @x in degrees.
 */
double lokvar_tools_radians_to_degrees (double x);
/**
 * lokvar_tools_solarconstant:
 * @date: the day
 *
 * Extraterrestrial irradiance on the day of @date.
 */
double lokvar_tools_solarconstant (GDateTime *date);
/**
 * lokvar_tools_airmass:
 * @sun_height: the sun's height above the horizon, in degrees
 *
 * Relative air mass 1/sin(height); 0 (with a warning) outside 0 < height <= 90.
 */
double lokvar_tools_airmass (double sun_height);
/**
 * lokvar_tools_angle_sun_skypoint:
 * @sun_height: the sun's height above the horizon, in degrees
 * @sun_azimuth: the sun's azimuth, in degrees from north through east
 * @point_height: the sky point's height above the horizon, in degrees
 * @point_azimuth: the sky point's azimuth, in degrees from north through east
 *
 * Angle between the sun and a point of the sky, in degrees.
 */
double lokvar_tools_angle_sun_skypoint (
    double sun_height, double sun_azimuth, double point_height, double point_azimuth);
/**
 * lokvar_tools_angle_sunnormal_plainnormal:
 * @sun_height: the sun's height above the horizon, in degrees
 * @sun_azimuth: the sun's azimuth, in degrees from north through east
 * @plane_tilt: the plane's tilt from the horizontal, in degrees
 * @plane_azimuth: the azimuth the plane faces, in degrees from north through east
 *
 * Angle of incidence of the sun's rays on a plane, in degrees.
 */
double lokvar_tools_angle_sunnormal_plainnormal (
    double sun_height, double sun_azimuth, double plane_tilt, double plane_azimuth);
/**
 * lokvar_tools_luminance_TO_irradiance:
 * @x: an illuminance, in lux
 *
 * The irradiance of @x in W/m², at a luminous efficacy of 109 lm/W.
 */
double lokvar_tools_luminance_TO_irradiance (double x);

/**
 * lokvar_sky_sunpos_DIN5034:
 * @longitude: the longitude in degrees, east positive
 * @latitude: the latitude in degrees, north positive
 * @year: the year of the local clock time
 * @month: its month, 1 to 12
 * @day: its day of the month
 * @hour: its hour, 0 to 23
 * @minute: its minute
 * @second: its seconds, with their fraction
 * @tz_identifier: the time zone
 * @sun_height: (out): the sun's height, in degrees
 * @sun_azimuth: (out): the sun's azimuth, in degrees
 *
 * Sun position for a local clock time in the time zone @tz_identifier
 * (an identifier GTimeZone knows, such as "Europe/Berlin" or "+02:00").
 * A time zone or time that cannot be made gives a warning and leaves
 * @sun_height and @sun_azimuth as they were.
 */
void lokvar_sky_sunpos_DIN5034 (double longitude, double latitude, int year, int month, int day, int hour,
    int minute, double second, const char *tz_identifier, double *sun_height, double *sun_azimuth);

/* Radiation. */
/**
 * lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor:
 * @I0: the extraterrestrial irradiance, in W/m², as lokvar_tools_solarconstant() gives it
 * @sun_height: the sun's height above the horizon, in degrees
 * @E_global_hor: the global irradiance on the horizontal, in W/m²
 * @E_direct_hor: (out): the direct part
 * @E_diffuse_hor: (out): the diffuse part
 *
 * Splits the global horizontal irradiance @E_global_hor into its direct
 * and diffuse parts (both 0 when it is not above 0).
 */
void lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (
    double I0, double sun_height, double E_global_hor, double *E_direct_hor, double *E_diffuse_hor);
/**
 * lokvar_radiation_E_direct_hor_TO_E_direct_tilt:
 * @sun_height: the sun's height above the horizon, in degrees
 * @sun_azimuth: the sun's azimuth, in degrees from north through east
 * @E_direct_hor: the direct irradiance on the horizontal, in W/m²
 * @plane_tilt: the plane's tilt from the horizontal, in degrees
 * @plane_azimuth: the azimuth the plane faces, in degrees from north through east
 *
 * The direct irradiance on the tilted plane, in W/m²; 0 when the sun is not up, the direct irradiance
 * is not above 0 or the sun is behind the plane.
 */
double lokvar_radiation_E_direct_hor_TO_E_direct_tilt (
    double sun_height, double sun_azimuth, double E_direct_hor, double plane_tilt, double plane_azimuth);
/**
 * lokvar_radiation_E_refl_tilt:
 * @albedo: the ground's reflectance, 0 to 1
 * @E_global_hor: the global irradiance on the horizontal, in W/m²
 * @plane_tilt: the plane's tilt from the horizontal, in degrees
 *
 * The irradiance the ground reflects onto the tilted plane, in W/m².
 */
double lokvar_radiation_E_refl_tilt (double albedo, double E_global_hor, double plane_tilt);
/**
 * lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt:
 * @I0: the extraterrestrial irradiance, in W/m²
 * @sun_height: the sun's height above the horizon, in degrees
 * @sun_azimuth: the sun's azimuth, in degrees from north through east
 * @E_direct_hor: the direct irradiance on the horizontal, in W/m²
 * @E_diffuse_hor: the diffuse irradiance on the horizontal, in W/m²
 * @plane_tilt: the plane's tilt from the horizontal, in degrees
 * @plane_azimuth: the azimuth the plane faces, in degrees from north through east
 *
 * The diffuse irradiance on the tilted plane, in W/m², by the Perez sky model; a sky clearness out of
 * its range gives a warning.
 */
double lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (double I0, double sun_height, double sun_azimuth,
    double E_direct_hor, double E_diffuse_hor, double plane_tilt, double plane_azimuth);

/* Sky. */
/**
 * lokvar_sky_brightness:
 * @I0: the extraterrestrial irradiance, in W/m²
 * @sun_height: the sun's height above the horizon, in degrees
 * @E_diffuse_hor: the diffuse irradiance on the horizontal, in W/m²
 *
 * The sky brightness (Perez's delta): the air mass times @E_diffuse_hor over @I0.
 */
double lokvar_sky_brightness (double I0, double sun_height, double E_diffuse_hor);
/**
 * lokvar_sky_clearness:
 * @sun_height: the sun's height above the horizon, in degrees
 * @E_direct_hor: the direct irradiance on the horizontal, in W/m²
 * @E_diffuse_hor: the diffuse irradiance on the horizontal, in W/m²
 *
 * The sky clearness (Perez's epsilon), 1 for an overcast sky and more the clearer it is.
 */
double lokvar_sky_clearness (double sun_height, double E_direct_hor, double E_diffuse_hor);
/**
 * lokvar_sky_perez_parameter2:
 * @epsilon: the sky clearness, from lokvar_sky_clearness(); below 1 gives a warning and zeros
 * @a: (out): the first parameter
 * @c: (out): the second parameter
 * @cp: (out): the third parameter
 * @d: (out): the fourth parameter
 *
 * The parameters of the clearness band of @epsilon.
 */
void lokvar_sky_perez_parameter2 (double epsilon, double *a, double *c, double *cp, double *d);
/**
 * lokvar_sky_zenith_luminance:
 * @I0: the extraterrestrial irradiance, in W/m²
 * @sun_height: the sun's height above the horizon, in degrees
 * @E_direct_hor: the direct irradiance on the horizontal, in W/m²
 * @E_diffuse_hor: the diffuse irradiance on the horizontal, in W/m²
 *
 * The luminance of the zenith, in cd/m².
 */
double lokvar_sky_zenith_luminance (double I0, double sun_height, double E_direct_hor, double E_diffuse_hor);
/**
 * lokvar_sky_perez_parameter3:
 * @sun_height: the sun's height above the horizon, in degrees
 * @epsilon: the sky clearness, from lokvar_sky_clearness()
 * @delta: the sky brightness, from lokvar_sky_brightness()
 * @a: (out): the a parameter
 * @b: (out): the b parameter
 * @c: (out): the c parameter
 * @d: (out): the d parameter
 * @e: (out): the e parameter
 *
 * The five parameters of the sky luminance distribution for the
 * clearness @epsilon and brightness @delta.
 */
void lokvar_sky_perez_parameter3 (
    double sun_height, double epsilon, double delta, double *a, double *b, double *c, double *d, double *e);
/**
 * lokvar_sky_point_luminance:
 * @sun_height: the sun's height above the horizon, in degrees
 * @sun_azimuth: the sun's azimuth, in degrees from north through east
 * @zenith_luminance: the zenith's luminance, in cd/m², from lokvar_sky_zenith_luminance()
 * @point_height: the sky point's height above the horizon, in degrees, above 0
 * @point_azimuth: the sky point's azimuth, in degrees from north through east
 * @delta: the sky brightness, from lokvar_sky_brightness()
 * @epsilon: the sky clearness, from lokvar_sky_clearness()
 *
 * The luminance of a point of the sky, in cd/m², by the Perez distribution.
 */
double lokvar_sky_point_luminance (double sun_height, double sun_azimuth, double zenith_luminance,
    double point_height, double point_azimuth, double delta, double epsilon);
/**
 * lokvar_sky_luminance_to_radiance:
 * @x: a luminance, in cd/m²
 *
 * The radiance of @x in W/(m² sr), at a luminous efficacy of 125.4 lm/W.
 */
double lokvar_sky_luminance_to_radiance (double x);

/* Photovoltaics. */
/**
 * lokvar_pv_current_short_circuit_dep_temp:
 * @value_stc: the short-circuit current at standard test conditions (25 °C, 1000 W/m²), in A
 * @coefficient: its temperature coefficient, a fraction per kelvin
 * @temperature: the module's temperature, in °C
 * @irradiance: the irradiance on the module, in W/m²
 *
 * The short-circuit current at @temperature and @irradiance: @value_stc scaled by @irradiance / 1000
 * and by 1 + @coefficient × (@temperature - 25).
 */
double lokvar_pv_current_short_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance);
/**
 * lokvar_pv_voltage_open_circuit_dep_temp:
 * @value_stc: the open-circuit voltage at standard test conditions (25 °C, 1000 W/m²), in V
 * @coefficient: its temperature coefficient, a fraction per kelvin
 * @temperature: the module's temperature, in °C
 * @irradiance: the irradiance on the module, in W/m²
 *
 * The open-circuit voltage at @temperature and @irradiance, scaled as
 * lokvar_pv_current_short_circuit_dep_temp() scales the current.
 */
double lokvar_pv_voltage_open_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance);
/**
 * lokvar_pv_power_dep_temp:
 * @value_stc: the power at standard test conditions (25 °C, 1000 W/m²), in W
 * @coefficient: its temperature coefficient, a fraction per kelvin
 * @temperature: the module's temperature, in °C
 * @irradiance: the irradiance on the module, in W/m²
 *
 * The power at @temperature and @irradiance, scaled as lokvar_pv_current_short_circuit_dep_temp()
 * scales the current.
 */
double lokvar_pv_power_dep_temp (double value_stc, double coefficient, double temperature, double irradiance);
/**
 * lokvar_pv_module_temperature:
 * @ambient_temperature: the air temperature, in °C
 * @irradiance: the irradiance on the module, in W/m²
 * @installation_type: how the module is mounted, 0 (free-standing, coolest) to 7 (hottest); another
 *   value gives a warning and counts as 0
 *
 * The module's temperature, in °C: @ambient_temperature plus the installation's factor times
 * @irradiance / 1000.
 */
double lokvar_pv_module_temperature (double ambient_temperature, double irradiance, int installation_type);
/**
 * lokvar_pv_newton_U:
 * @U: the first guess of the voltage, in V
 * @I: the current the voltage is solved for, in A
 * @tolerance: the step, in V, below which the iteration stops
 * @n1: the ideality factor of the first diode
 * @n2: the ideality factor of the second diode
 * @vt: the thermal voltage, in V
 * @iph: the photocurrent, in A
 * @i01: the saturation current of the first diode, in A
 * @i02: the saturation current of the second diode, in A
 * @rs: the series resistance, in ohms
 * @rp: the parallel resistance, in ohms
 *
 * The voltage of the two-diode module model at current @I, by Newton's method from @U.
 */
double lokvar_pv_newton_U (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
/**
 * lokvar_pv_newton_I:
 * @U: the voltage the current is solved for, in V
 * @I: the first guess of the current, in A
 * @tolerance: the step, in A, below which the iteration stops
 * @n1: the ideality factor of the first diode
 * @n2: the ideality factor of the second diode
 * @vt: the thermal voltage, in V
 * @iph: the photocurrent, in A
 * @i01: the saturation current of the first diode, in A
 * @i02: the saturation current of the second diode, in A
 * @rs: the series resistance, in ohms
 * @rp: the parallel resistance, in ohms
 *
 * The current of the two-diode module model at voltage @U, by Newton's method from @I.
 */
double lokvar_pv_newton_I (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
/**
 * lokvar_pv_U_open_circuit:
 * @U: the first guess of the voltage, in V
 * @tolerance: the step, in V, below which the iteration stops
 * @n1: the ideality factor of the first diode
 * @n2: the ideality factor of the second diode
 * @vt: the thermal voltage, in V
 * @iph: the photocurrent, in A
 * @i01: the saturation current of the first diode, in A
 * @i02: the saturation current of the second diode, in A
 * @rs: the series resistance, in ohms
 * @rp: the parallel resistance, in ohms
 *
 * The open-circuit voltage of the two-diode module model: lokvar_pv_newton_U() at a current of 0.
 */
double lokvar_pv_U_open_circuit (double U, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
/**
 * lokvar_pv_I_short_circuit:
 * @I: the first guess of the current, in A
 * @tolerance: the step, in A, below which the iteration stops
 * @n1: the ideality factor of the first diode
 * @n2: the ideality factor of the second diode
 * @vt: the thermal voltage, in V
 * @iph: the photocurrent, in A
 * @i01: the saturation current of the first diode, in A
 * @i02: the saturation current of the second diode, in A
 * @rs: the series resistance, in ohms
 * @rp: the parallel resistance, in ohms
 *
 * The short-circuit current of the two-diode module model: lokvar_pv_newton_I() at a voltage of 0.
 */
double lokvar_pv_I_short_circuit (double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
/**
 * lokvar_pv_module_characteristic_curve:
 * @points: the number of steps, above 0
 * @U: the first guess of the open-circuit voltage, in V
 * @tolerance: the step below which each iteration stops
 * @n1: the ideality factor of the first diode
 * @n2: the ideality factor of the second diode
 * @vt: the thermal voltage, in V
 * @iph: the photocurrent, in A, also the first guess of each current
 * @i01: the saturation current of the first diode, in A
 * @i02: the saturation current of the second diode, in A
 * @rs: the series resistance, in ohms
 * @rp: the parallel resistance, in ohms
 * @U_values: (out) (transfer full) (element-type gdouble): the voltages
 * @I_values: (out) (transfer full) (element-type gdouble): the currents
 * @U_mpp: (out): the voltage of the maximum power point
 * @I_mpp: (out): the current of the maximum power point
 *
 * The current-voltage curve in @points steps from 0 to the open-circuit
 * voltage, which ends it with the entry (open-circuit voltage, 0).
 * @U_values and @I_values receive new arrays of doubles that the caller
 * frees with g_array_unref; @U_mpp and @I_mpp the maximum power point.
 */
void lokvar_pv_module_characteristic_curve (int points, double U, double tolerance, double n1, double n2,
    double vt, double iph, double i01, double i02, double rs, double rp, GArray **U_values, GArray **I_values,
    double *U_mpp, double *I_mpp);

G_END_DECLS

#endif
