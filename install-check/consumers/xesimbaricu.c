/* The transliteration framework finds its ICU module where it was
   installed.  */
#include <string.h>
#include <xesimbar/xesim.h>

int
main (void)
{
  GError *error = NULL;
  XesimTransliterator *t = xesim_transliterator_get ("icu", "Any-Latin", &error);
  if (t == NULL)
    {
      g_printerr ("%s\n", error ? error->message : "no transliterator");
      return 1;
    }
  char *out = xesim_transliterator_transliterate (t, "\xd0\x9c\xd0\xb8\xd1\x80", NULL, &error);
  int ok = out != NULL && strcmp (out, "Mir") == 0;
  if (!ok)
    g_printerr ("got %s\n", out ? out : error->message);
  g_free (out);
  g_object_unref (t);
  return ok ? 0 : 1;
}
