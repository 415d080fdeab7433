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
double lokvar_tools_degrees_to_radians (double x);
double lokvar_tools_radians_to_degrees (double x);
/**
 * lokvar_tools_solarconstant:
 * @date: the day
 *
 * Extraterrestrial irradiance on the day of @date.
 */
double lokvar_tools_solarconstant (GDateTime *date);
/* Relative air mass 1/sin(height); 0 (with a warning) outside 0 < height
 * <= 90. */
double lokvar_tools_airmass (double sun_height);
/* Angle between the sun and a point of the sky, in degrees. */
double lokvar_tools_angle_sun_skypoint (
    double sun_height, double sun_azimuth, double point_height, double point_azimuth);
/* Angle of incidence of the sun's rays on a plane, in degrees. */
double lokvar_tools_angle_sunnormal_plainnormal (
    double sun_height, double sun_azimuth, double plane_tilt, double plane_azimuth);
double lokvar_tools_luminance_TO_irradiance (double x);

/**
 * lokvar_sky_sunpos_DIN5034:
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
 * @E_direct_hor: (out): the direct part
 * @E_diffuse_hor: (out): the diffuse part
 *
 * Splits the global horizontal irradiance @E_global_hor into its direct
 * and diffuse parts (both 0 when it is not above 0).
 */
void lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (
    double I0, double sun_height, double E_global_hor, double *E_direct_hor, double *E_diffuse_hor);
double lokvar_radiation_E_direct_hor_TO_E_direct_tilt (
    double sun_height, double sun_azimuth, double E_direct_hor, double plane_tilt, double plane_azimuth);
double lokvar_radiation_E_refl_tilt (double albedo, double E_global_hor, double plane_tilt);
double lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (double I0, double sun_height, double sun_azimuth,
    double E_direct_hor, double E_diffuse_hor, double plane_tilt, double plane_azimuth);

/* Sky. */
double lokvar_sky_brightness (double I0, double sun_height, double E_diffuse_hor);
double lokvar_sky_clearness (double sun_height, double E_direct_hor, double E_diffuse_hor);
/**
 * lokvar_sky_perez_parameter2:
 * @a: (out): the first parameter
 * @c: (out): the second parameter
 * @cp: (out): the third parameter
 * @d: (out): the fourth parameter
 *
 * The parameters of the clearness band of @epsilon.
 */
void lokvar_sky_perez_parameter2 (double epsilon, double *a, double *c, double *cp, double *d);
double lokvar_sky_zenith_luminance (double I0, double sun_height, double E_direct_hor, double E_diffuse_hor);
/**
 * lokvar_sky_perez_parameter3:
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
double lokvar_sky_point_luminance (double sun_height, double sun_azimuth, double zenith_luminance,
    double point_height, double point_azimuth, double delta, double epsilon);
double lokvar_sky_luminance_to_radiance (double x);

/* Photovoltaics. */
double lokvar_pv_current_short_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance);
double lokvar_pv_voltage_open_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance);
double lokvar_pv_power_dep_temp (double value_stc, double coefficient, double temperature, double irradiance);
double lokvar_pv_module_temperature (double ambient_temperature, double irradiance, int installation_type);
double lokvar_pv_newton_U (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
double lokvar_pv_newton_I (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
double lokvar_pv_U_open_circuit (double U, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
double lokvar_pv_I_short_circuit (double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp);
/**
 * lokvar_pv_module_characteristic_curve:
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
