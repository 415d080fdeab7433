/* Stand-ins for the value and preprocessor-macro services until those
   modules are part of the build.  Each is a weak definition
   (KEZ_FALLBACK) that the real one replaces at link time.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "macrotab.h"
#include "value.h"

#include <climits>

static const char macros_facility[] = "Preprocessor macros";

/* ------------------------------------------------------------------ */
/* Values (value.h).  */

KEZ_FALLBACK int
long_to_int_checked (LONGEST num)
{
  if (num < INT_MIN || num > INT_MAX)
    raise_error ("Value out of range.");
  return (int) num;
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of macrotab.h.  */

KEZ_FALLBACK struct macro_table *
macro_table_new (struct obstack *, struct bcache *, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_source *
macro_set_main (struct macro_table *, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_special_names (struct macro_table *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_source *
macro_include_add (struct macro_source *, int, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_object_like (struct macro_source *, int, const char *,
			  const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_define_function_like (struct macro_source *, int, const char *, int,
			    const char **, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_undefine (struct macro_source *, int, const char *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_table_for_each (struct macro_table *, macro_callback_fn *, void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK void
macro_table_for_each_in_scope (struct macro_source *, int, macro_callback_fn *,
			       void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_at_location (struct symtab *, int)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_user (void)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_scope *
macro_scope_default (void)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK struct macro_definition *
macro_standard_lookup (const char *, void *)
{
  kez_fallback_unavailable (macros_facility);
}

KEZ_FALLBACK char *
macro_expand_next_token (const char **, macro_lookup_ftype *, void *)
{
  kez_fallback_unavailable (macros_facility);
}
