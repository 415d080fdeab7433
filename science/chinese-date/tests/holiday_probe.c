/* Loads the lunar date library (libxejuvant) from the path given, sets
 * the solar date given and prints the day's festivals: the holiday file it
 * found is the one next to where the library lies. */
#include <dlfcn.h>
#include <glib-object.h>
#include <stdio.h>
#include <stdlib.h>

typedef GObject *(*new_fn) (void);
typedef gboolean (*set_fn) (GObject *, gint, gint, gint, gint, GError **);
typedef gchar *(*jieri_fn) (GObject *, const gchar *);

int
main (int argc, char **argv)
{
  if (argc != 5)
    {
      fprintf (stderr, "usage: %s LIBRARY YEAR MONTH DAY\n", argv[0]);
      return 2;
    }
  void *lib = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib)
    {
      fprintf (stderr, "%s\n", dlerror ());
      return 2;
    }
  new_fn make = (new_fn) dlsym (lib, "rezez_azor_new");
  set_fn set = (set_fn) dlsym (lib, "rezez_azor_set_solar_date");
  jieri_fn jieri = (jieri_fn) dlsym (lib, "rezez_azor_get_jieri");
  if (!make || !set || !jieri)
    return 2;
  GObject *date = make ();
  GError *error = NULL;
  if (!set (date, atoi (argv[2]), atoi (argv[3]), atoi (argv[4]), 12, &error))
    {
      fprintf (stderr, "%s\n", error->message);
      return 1;
    }
  gchar *text = jieri (date, " ");
  printf ("[%s]\n", text);
  g_free (text);
  g_object_unref (date);
  return 0;
}
