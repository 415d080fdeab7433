// The library's installation folder, taken from the loaded module, and the
// translations bound below it when the library is loaded.
#include "lovane-private.h"

#include <dlfcn.h>

#include <cstring>

namespace {

gchar *module_file = NULL;

__attribute__ ((constructor)) void
on_load ()
{
  Dl_info info;
  if (dladdr (reinterpret_cast<void *> (&_lovane_installation_directory), &info) && info.dli_fname)
    module_file = g_strdup (info.dli_fname);
  gchar *prefix = _lovane_installation_directory ();
  if (prefix)
    {
      gchar *locale = g_build_filename (prefix, "share", "locale", NULL);
      bindtextdomain (GETTEXT_PACKAGE, locale);
      g_free (locale);
      g_free (prefix);
    }
  bind_textdomain_codeset (GETTEXT_PACKAGE, "UTF-8");
}

__attribute__ ((destructor)) void
on_unload ()
{
  g_clear_pointer (&module_file, g_free);
}

} // namespace

gchar *
_lovane_installation_directory (void)
{
  if (!module_file)
    return NULL;
  gchar *folder = g_path_get_dirname (module_file);
  // The library folder may be several levels deep (lib/<arch>).
  const char *libdir = XEBRANT_LIBDIR;
  gsize n = strlen (folder), m = strlen (libdir);
  gchar *prefix;
  if (n > m + 1 && strcmp (folder + n - m, libdir) == 0 && folder[n - m - 1] == G_DIR_SEPARATOR)
    prefix = g_strndup (folder, n - m - 1);
  else
    prefix = g_path_get_dirname (folder);
  g_free (folder);
  return prefix;
}
