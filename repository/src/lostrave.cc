// Library start-up, the base types of schema declarations and the value
// transforms every process needs.
#include "lostrave_private.h"

#include <dlfcn.h>
#include <stdlib.h>

namespace {
// Conversion GLib runs when a string value is transformed to a float. NULL becomes 0.0, and so
// does text with no leading number; "2.5kg" gives 2.5 because parsing stops at the first character
// that doesn't fit.
void
transform_string_to_float (const GValue *src, GValue *dst)
{
  const gchar *text = g_value_get_string (src);
  // g_ascii_strtod reads "." as the decimal separator whatever the locale
  // and leaves the locale alone.
  g_value_set_float (dst, text != NULL ? (gfloat) g_ascii_strtod (text, NULL) : 0.0f);
}

void
transform_string_to_boolean (const GValue *src, GValue *dst)
{
  g_value_set_boolean (dst, lostrave_core_string_to_boolean (g_value_get_string (src)));
}

// Class initialiser that clears the two property handlers inherited from GObject, so a subclass
// that installs properties has to supply its own.
void
base_abstract_class_init (gpointer klass, gpointer)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = NULL;
  object_class->get_property = NULL;
}

// Evaluating the argument is what registers the type; the assertion then stops start-up if
// registration returned 0.
GType
init_type (GType type)
{
  g_assert (type != 0);
  return type;
}

// Builds the list shared by lostrave_init and lostrave_close, so the classes referenced and
// released are the same. The array is static and refilled with the same values on each call;
// callers must not free it.
const GType *
referenced_types (gsize *n)
{
  // The size must match the number of assignments below, since *n is taken from the array size and
  // an unfilled slot would be handed on as type 0.
  static GType types[13];
  types[0] = init_type (LOSTRAVE_TYPE_BLOB);
  types[1] = init_type (LOSTRAVE_TYPE_USER);
  types[2] = init_type (LOSTRAVE_TYPE_CONNECTION);
  types[3] = init_type (LOSTRAVE_TYPE_CONFIG);
  types[4] = init_type (LOSTRAVE_TYPE_COLLECTOR);
  types[5] = init_type (LOSTRAVE_TYPE_QUERY_BUILDER);
  types[6] = init_type (LOSTRAVE_TYPE_DBOBJECT);
  types[7] = init_type (LOSTRAVE_TYPE_OBJECT);
  types[8] = init_type (LOSTRAVE_TYPE_VIEW);
  types[9] = init_type (LOSTRAVE_TYPE_METADATA);
  types[10] = init_type (LOSTRAVE_TYPE_WORKSPACE);
  types[11] = init_type (LOSTRAVE_TYPE_LOKANTER);
  types[12] = init_type (LOSTRAVE_TYPE_BASE_ABSTRACT);
  *n = G_N_ELEMENTS (types);
  return types;
}

gchar *install_prefix = NULL;
} // namespace

gboolean
lostrave_core_string_to_boolean (const gchar *text)
{
  if (text == NULL || *text == '\0')
    return FALSE;
  // Only these exact spellings count as words; "True" falls through to the number scan and yields
  // FALSE.
  if (g_str_equal (text, "TRUE") || g_str_equal (text, "true"))
    return TRUE;
  if (g_str_equal (text, "FALSE") || g_str_equal (text, "false"))
    return FALSE;
  const gchar *p = text;
  while (*p == ' ' || *p == '\t')
    p++;
  gboolean negative = FALSE;
  if (*p == '+' || *p == '-')
    negative = *p++ == '-';
  gboolean positive = FALSE;
  // Digits are inspected, not converted, so a long number cannot overflow. One non-zero digit is
  // enough: " +10x" is TRUE, while "000", "-5" and "0.5" are FALSE, the last because the scan ends
  // at the point.
  for (; g_ascii_isdigit (*p); p++)
    if (*p != '0')
      positive = TRUE;
  return positive && !negative;
}

const gchar *
lostrave_version (void)
{
  return "12.09";
}

const gchar *
lostrave_core_get_prefix (void)
{
  if (install_prefix != NULL)
    return install_prefix;
  Dl_info info;
  gchar *prefix = NULL;
  // The address of a function in this library lets dladdr report the file it was loaded from.
  if (dladdr ((const void *) &lostrave_version, &info) != 0 && info.dli_fname != NULL)
    {
      // The library lies in {prefix}/lib or {prefix}/lib/<multiarch>.
      gchar *libdir = g_path_get_dirname (info.dli_fname);
      gchar *dir = libdir;
      // Looks at up to two directory levels for a name starting with "lib". For
      // /usr/lib/x86_64-linux-gnu the first pass fails, the second sees "lib" and takes /usr.
      for (int i = 0; i < 2 && prefix == NULL; i++)
        {
          gchar *base = g_path_get_basename (dir);
          gchar *up = g_path_get_dirname (dir);
          if (g_str_has_prefix (base, "lib"))
            prefix = g_strdup (up);
          g_free (base);
          // libdir is still needed for the fallback after the loop, so it is freed separately.
          if (dir != libdir)
            g_free (dir);
          dir = up;
        }
      if (prefix == NULL)
        prefix = g_path_get_dirname (libdir);
      if (dir != libdir)
        g_free (dir);
      g_free (libdir);
    }
  if (prefix == NULL)
    prefix = g_strdup ("/usr");
  // Threads may compute the prefix at the same time. The first one stores its string, the others
  // free theirs, and all return the stored one, which callers must not free.
  if (!g_atomic_pointer_compare_and_exchange (&install_prefix, NULL, prefix))
    g_free (prefix);
  return install_prefix;
}

GType
lostrave_base_abstract_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveBaseAbstractClass), NULL, NULL, base_abstract_class_init, NULL,
        NULL, sizeof (LostraveBaseAbstract), 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveBaseAbstract", &info, G_TYPE_FLAG_ABSTRACT);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GType
lostrave_base_interface_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info
          = { sizeof (LostraveBaseInterfaceIFace), NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_INTERFACE, "LostraveBaseInterface", &info, (GTypeFlags) 0);
      // Set before g_once_init_leave publishes the id, so no other thread obtains the type without
      // its prerequisite.
      g_type_interface_add_prerequisite (t, G_TYPE_OBJECT);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GType
lostrave_base_mixin_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info
          = { sizeof (LostraveBaseMixinIFace), NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_INTERFACE, "LostraveBaseMixin", &info, (GTypeFlags) 0);
      g_type_interface_add_prerequisite (t, G_TYPE_OBJECT);
      g_type_interface_add_prerequisite (t, LOSTRAVE_TYPE_BASE_INTERFACE);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Adds to type the interfaces that iface_type requires, but not iface_type itself. For
// LOSTRAVE_TYPE_BASE_MIXIN, G_TYPE_OBJECT is skipped as a class and LOSTRAVE_TYPE_BASE_INTERFACE
// is added.
void
lostrave_core_interface_add_prerequisites (GType type, GType iface_type)
{
  guint n = 0;
  GType *prereqs = g_type_interface_prerequisites (iface_type, &n);
  for (guint i = 0; i < n; i++)
    {
      GType p = prereqs[i];
      if (!G_TYPE_IS_INTERFACE (p) || g_type_is_a (type, p))
        continue;
      // Recursion comes first because GObject refuses an interface whose own prerequisites the
      // type does not yet meet.
      lostrave_core_interface_add_prerequisites (type, p);
      const GInterfaceInfo info = { NULL, NULL, NULL };
      g_type_add_interface_static (type, p, &info);
    }
  g_free (prereqs);
}

void
lostrave_init (void)
{
  // libgda's own threads are off unless a configuration asks for them
  // (each such connection then opens with thread isolation).  The variable
  // is set here, once, before libgda or any connection starts a thread.
  g_setenv ("LIBGDA_NO_THREADS", "yes", FALSE);
  gda_init ();
  gsize n = 0;
  const GType *types = referenced_types (&n);
  // Referencing a class runs its class initialiser now and keeps it alive until lostrave_close.
  for (gsize i = 0; i < n; i++)
    g_type_class_ref (types[i]);
  // These types are only registered; no class reference is held, so lostrave_close has nothing to
  // release for them.
  init_type (LOSTRAVE_TYPE_WORKSPACE_STORAGE);
  init_type (LOSTRAVE_TYPE_BASE_INTERFACE);
  init_type (LOSTRAVE_TYPE_BASE_MIXIN);
  init_type (LOSTRAVE_TYPE_TIMESTAMP);
  init_type (LOSTRAVE_TYPE_LONGTEXT);
  init_type (LOSTRAVE_TYPE_PARAM_LONGTEXT);
  init_type (LOSTRAVE_TYPE_GUID);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_FLOAT, transform_string_to_float);
  g_value_register_transform_func (G_TYPE_STRING, G_TYPE_BOOLEAN, transform_string_to_boolean);
}

void
lostrave_close (void)
{
  gsize n = 0;
  const GType *types = referenced_types (&n);
  for (gsize i = 0; i < n; i++)
    {
      // Peeking adds no reference, so the unref below drops the one taken in lostrave_init. NULL
      // means the class is not loaded.
      gpointer klass = g_type_class_peek (types[i]);
      if (klass != NULL)
        g_type_class_unref (klass);
    }
}
