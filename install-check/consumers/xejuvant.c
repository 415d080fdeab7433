/* The lunar date: Chinese New Year 2024, its festival from the installed
 * holiday file, and the version check. */
#include <string.h>
#include <xejuvant/rezez-azor.h>

int
main (void)
{
  if (rezez_azor_check_version (2, 4, 0) != NULL)
    return 1;
  RezezAzor *date = rezez_azor_new ();
  GError *error = NULL;
  if (!rezez_azor_set_solar_date (date, 2024, 2, 10, 12, &error))
    return 1;
  gchar *lunar = rezez_azor_strftime (date, "%(nian)-%(yue)-%(ri) %(Y60)");
  gchar *festivals = rezez_azor_get_jieri (date, " ");
  int ok = strcmp (lunar, "2024-1-1 JiǎChén") == 0 && strcmp (festivals, "春节") == 0;
  g_free (lunar);
  g_free (festivals);
  g_object_unref (date);
  return ok ? 0 : 1;
}
