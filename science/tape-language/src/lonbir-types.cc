// The error domain and the version of the library (the enumerations are
// generated from lonbir-types.h).
#include "lonbir-private.h"

GQuark
lonbir_error_quark (void)
{
  return g_quark_from_static_string ("lonbir-error-quark");
}

const guint lonbir_major_version = 1;
const guint lonbir_minor_version = 0;
const guint lonbir_micro_version = 1;

gboolean
lonbir_check_version (gint major, gint minor, gint micro)
{
  return major == 0 || (major == 1 && minor == 0 && static_cast<guint> (micro) <= 1);
}
