/* The transliteration framework refuses an unknown back-end.  */
#include <xesimbar/xesim.h>

int
main (void)
{
  GError *error = NULL;
  XesimTransliterator *t = xesim_transliterator_get ("none", "Any-Latin", &error);
  int ok = t == NULL && error != NULL;
  g_clear_error (&error);
  return ok ? 0 : 1;
}
