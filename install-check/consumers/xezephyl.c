/* The solar models: air mass, a sun position and an open-circuit voltage. */
#include <math.h>
#include <xezephyl/lokvar.h>

int
main (void)
{
  double h = -100, az = -100;
  lokvar_sky_sunpos_DIN5034 (15.0, 50.0, 2023, 6, 21, 13, 0, 0, "+02:00", &h, &az);
  if (h < 55 || h > 70 || az < 150 || az > 210)
    return 1;
  if (fabs (lokvar_tools_airmass (90) - 1.0) > 1e-12)
    return 1;
  double voc = lokvar_pv_U_open_circuit (0.8, 1e-12, 1, 2, 0.0257, 5, 1e-9, 0, 0, INFINITY);
  return fabs (voc - 0.0257 * log1p (5 / 1e-9)) < 1e-9 ? 0 : 1;
}
