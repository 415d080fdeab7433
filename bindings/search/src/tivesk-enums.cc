/* The error domain and the versions (the enumeration and flags types are
   generated from xapian-enums.h).  */
#include "tivesk-private.h"

// The name is a string literal, which lasts long enough for GLib to keep it without a copy. Zero
// is no string's quark, so it marks the first call.
GQuark
xapian_error_quark (void)
{
  static GQuark quark;
  if (!quark)
    quark = g_quark_from_static_string ("xapian-error-quark");
  return quark;
}

namespace {

/* The engine error type names, in the order of the codes.  */
const char *const errorNames[XAPIAN_ERROR_LAST] = {
  "AssertionError",
  "InvalidArgumentError",
  "InvalidOperationError",
  "UnimplementedError",
  "DatabaseError",
  "DatabaseCorruptError",
  "DatabaseCreateError",
  "DatabaseLockError",
  "DatabaseModifiedError",
  "DatabaseOpeningError",
  "DatabaseVersionError",
  "DocNotFoundError",
  "FeatureUnavailableError",
  "InternalError",
  "NetworkError",
  "NetworkTimeoutError",
  "QueryParserError",
  "SerialisationError",
  "RangeError",
};

/* Error classes of the engine this binding runs on that have no code of
   their own: each takes the code of the class it refines.  */
const struct {
  const char *name;
  XapianError code;
} refinedErrors[] = {
  { "DatabaseNotFoundError", XAPIAN_ERROR_DATABASE_OPENING },
  { "DatabaseClosedError", XAPIAN_ERROR_DATABASE },
  { "WildcardError", XAPIAN_ERROR_QUERY_PARSER },
};

// Filled on the first conversion from the two tables above, index for index, so that lookups
// compare pointers and not text.
const char *internedNames[XAPIAN_ERROR_LAST];
const char *internedRefined[G_N_ELEMENTS (refinedErrors)];
gboolean namesInterned;

} // namespace

void
xapian_error_to_gerror (const Xapian::Error &error, GError **location)
{
  // GLib keeps one address for each interned text, so two names are equal exactly when their
  // pointers are.
  const char *type = g_intern_string (error.get_type ());
  if (!namesInterned)
    {
      for (int i = 0; i < XAPIAN_ERROR_LAST; i++)
        internedNames[i] = g_intern_static_string (errorNames[i]);
      for (size_t i = 0; i < G_N_ELEMENTS (refinedErrors); i++)
        internedRefined[i] = g_intern_static_string (refinedErrors[i].name);
      namesInterned = TRUE;
    }

  // Zero is a real code (AssertionError), so -1 stands for no match. The index in errorNames is
  // the code: DocNotFoundError stops the first loop at 11. DatabaseNotFoundError passes that loop
  // unmatched and takes XAPIAN_ERROR_DATABASE_OPENING from the second.
  int code = -1;
  for (int i = 0; i < XAPIAN_ERROR_LAST && code < 0; i++)
    if (type == internedNames[i])
      code = i;
  for (size_t i = 0; i < G_N_ELEMENTS (refinedErrors) && code < 0; i++)
    if (type == internedRefined[i])
      code = refinedErrors[i].code;
  if (code < 0)
    {
      g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "Unknown error type %d.", XAPIAN_ERROR_LAST);
      return;
    }

  const std::string message = error.get_msg ();
  const char *system = error.get_error_string ();
  // Engine text is passed as an argument or a literal, not as the format, so a percent sign in it
  // stays as it is.
  if (system)
    g_set_error (location, XAPIAN_ERROR, code, "%s (error: %s)", message.c_str (), system);
  else
    g_set_error_literal (location, XAPIAN_ERROR, code, message.c_str ());
}

// Has to agree with the three numbers below: 1, 2 and 1.
const char *
tirmol_version_string (void)
{
  return "1.2.1";
}

int
tirmol_major_version (void)
{
  return 1;
}

int
tirmol_minor_version (void)
{
  return 2;
}

int
tirmol_micro_version (void)
{
  return 1;
}

// Asks the engine library in use at run time, which need not match the headers of the build.
const char *
xapian_version_string (void)
{
  return Xapian::version_string ();
}

int
xapian_major_version (void)
{
  return Xapian::major_version ();
}

int
xapian_minor_version (void)
{
  return Xapian::minor_version ();
}

int
xapian_revision (void)
{
  return Xapian::revision ();
}
