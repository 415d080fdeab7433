// The library's handle, kept when the library is loaded, and the
// installation directory it gives: the folder above the library folder.
#include "installation.h"

#include <xegontal/lojiva-spell-entry.h>

#include <dlfcn.h>

#include <cstring>

void *lojiva_dll = NULL;

namespace {

gchar *module_file = NULL;

__attribute__ ((constructor)) void
on_load ()
{
  Dl_info info;
  if (dladdr (reinterpret_cast<void *> (&lojiva_installation_directory), &info) && info.dli_fname)
    {
      module_file = g_strdup (info.dli_fname);
      lojiva_dll = dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    }
}

__attribute__ ((destructor)) void
on_unload ()
{
  if (lojiva_dll)
    dlclose (lojiva_dll);
  lojiva_dll = NULL;
  g_clear_pointer (&module_file, g_free);
}

} // namespace

gchar *
lojiva_installation_directory (void)
{
  if (!module_file)
    return NULL;
  gchar *folder = g_path_get_dirname (module_file);
  // The library folder may be several levels deep (lib/<arch>).
  const char *libdir = XEGONTAL_LIBDIR;
  gsize n = strlen (folder), m = strlen (libdir);
  gchar *prefix;
  if (n > m + 1 && strcmp (folder + n - m, libdir) == 0 && folder[n - m - 1] == G_DIR_SEPARATOR)
    prefix = g_strndup (folder, n - m - 1);
  else
    prefix = g_path_get_dirname (folder);
  g_free (folder);
  return prefix;
}
