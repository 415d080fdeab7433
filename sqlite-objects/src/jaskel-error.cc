// Error domain, SQLite result code translation, enumerations and versions.
#include "jaskel-private.h"
#include <sqlite3.h>

// Turns SQLite result codes into errors of one GLib domain and back, and maps the library's mode
// enumerations to and from their text forms. An SQLite code that is recognised becomes the GError
// code unchanged, so it can later be read back from the error; the others collapse into one
// unknown code. The text parsers ignore case and fall back to a default instead of failing. The
// functions keep no state of their own between calls, and the enumeration names they return are
// static strings that callers must not free.
GQuark
jaskel_error_quark (void)
{
  return g_quark_from_static_string ("jaskel_error-quark");
}

// Takes ownership of src on both paths, so the caller must not use or free it afterwards. TRUE
// means only that there was an error: one of a foreign domain is logged and freed, leaving dest
// untouched, so callers must test the return value rather than dest.
gboolean
jaskel_propagate (GError **dest, GError *src, const char *file, int line)
{
  if (src == NULL)
    return FALSE;
  if (src->domain == JASKEL_ERROR)
    {
      g_propagate_error (dest, src);
    }
  else
    {
      g_critical ("file %s: line %d: uncaught error: %s (%s, %d)", file, line, src->message,
          g_quark_to_string (src->domain), src->code);
      g_error_free (src);
    }
  return TRUE;
}

// Only doubles the backticks inside the name, so a`b becomes a``b; the caller adds the enclosing
// pair. NULL gives an empty string.
std::string
jaskel_quote_identifier (const char *name)
{
  std::string out;
  for (const char *p = name ? name : ""; *p; p++)
    {
      if (*p == '`')
        out += '`';
      out += *p;
    }
  return out;
}

// The whole code is compared, without masking: 12, 15 and SQLite's extended codes such as 2067
// reach the default text.
const gchar *
jaskel_sqlite_errstr (gint code)
{
  switch (code)
    {
    case 1:
      return "SQL error or missing database";
    case 2:
      return "Internal logic error in SQLite";
    case 3:
      return "Access permission denied";
    case 4:
      return "Callback routine requested an abort";
    case 5:
      return "The database file is locked";
    case 6:
      return "A table in the database is locked";
    case 7:
      return "A malloc failed";
    case 8:
      return "Attempt to write to a read-only database";
    case 9:
      return "Operation interrupted";
    case 10:
      return "Some kind of disk I/O error occurred";
    case 11:
      return "The database disk image is malformed";
    case 13:
      return "Insertion failed because database is full";
    case 14:
      return "Unable to open the database file";
    case 16:
      return "Database is empty";
    case 17:
      return "The database schema changed";
    case 18:
      return "String or BLOB exceeds size limit";
    case 19:
      return "Abort due to constraint violation";
    case 20:
      return "Data type mismatch";
    case 21:
      return "Library used incorrectly";
    case 22:
      return "Uses OS features not supported on host";
    case 23:
      return "Authorization denied";
    case 24:
      return "Auxiliary database format error";
    case 25:
      return "Parameter out of range";
    case 26:
      return "File opened that is not a database file";
    case 100:
      return "sqlite3_step() has another row ready";
    case 101:
      return "sqlite3_step() has finished executing";
    default:
      return "An unknown error occured";
    }
}

// Decides which codes may serve as JASKEL_ERROR codes. 100 and 101 have a text above but lie
// outside these ranges, so an error made from them carries the unknown code.
static gboolean
is_mapped_code (gint code)
{
  return (code >= 1 && code <= 11) || code == 13 || code == 14 || (code >= 16 && code <= 26);
}

gboolean
jaskel_error_if_not_ok (gint code, JaskelQueryable *queryable, GError **error)
{
  (void) queryable;
  if (code == SQLITE_OK)
    return TRUE;
  // Code 19 stays 19 with its constraint text, while 12 is stored as JASKEL_ERROR_UNKNOWN; the
  // original number is then lost.
  g_set_error_literal (
      error, JASKEL_ERROR, is_mapped_code (code) ? code : JASKEL_ERROR_UNKNOWN, jaskel_sqlite_errstr (code));
  return FALSE;
}

// Reverses the translation above. Foreign domains and unmapped codes yield SQLITE_ERROR, and so
// does a NULL error, after a logged critical.
gint
jaskel_sqlite_code_from_error (const GError *error)
{
  g_return_val_if_fail (error != NULL, SQLITE_ERROR);
  if (error->domain == JASKEL_ERROR && is_mapped_code (error->code))
    return error->code;
  return SQLITE_ERROR;
}

/* Text forms. */
static gchar *
upper (const gchar *str)
{
  return g_utf8_strup (str, -1);
}

const gchar *
jaskel_transaction_type_to_string (JaskelTransactionType self)
{
  switch (self)
    {
    case JASKEL_TRANSACTION_TYPE_IMMEDIATE:
      return "IMMEDIATE";
    case JASKEL_TRANSACTION_TYPE_EXCLUSIVE:
      return "EXCLUSIVE";
    default:
      return "DEFERRED";
    }
}

// Indexed by the enumeration's value, so the order here must follow JaskelEncoding, and the bounds
// 3 and 4 below must change with the length.
static const char *const encoding_names[] = { "UTF-8", "UTF-16", "UTF-16le", "UTF-16be" };

const gchar *
jaskel_encoding_to_string (JaskelEncoding self)
{
  if ((int) self < 0 || (int) self > 3)
    return encoding_names[0];
  return encoding_names[self];
}

JaskelEncoding
jaskel_encoding_from_string (const gchar *str)
{
  if (str != NULL)
    {
      gchar *u = upper (str);
      for (int i = 0; i < 4; i++)
        {
          // The table holds mixed-case names, so both sides are upper-cased: "utf-16LE" and
          // "UTF-16le" both compare as "UTF-16LE".
          gchar *n = upper (encoding_names[i]);
          bool same = strcmp (u, n) == 0;
          g_free (n);
          if (same)
            {
              g_free (u);
              return (JaskelEncoding) i;
            }
        }
      g_free (u);
    }
  // Reached for NULL as well as for unmatched text; unlike the other parsers here, this one logs
  // before falling back.
  jaskel_critical ("Invalid encoding (%s).", str ? str : "null");
  return JASKEL_ENCODING_UTF_8;
}

// Indexed by JaskelJournalMode. Entries must stay upper case, because the parser below converts
// only its input: "wal" becomes "WAL" and gives index 4.
static const char *const journal_names[] = { "DELETE", "TRUNCATE", "PERSIST", "MEMORY", "WAL", "OFF" };

const gchar *
jaskel_journal_mode_to_string (JaskelJournalMode self)
{
  if ((int) self < 0 || (int) self > 5)
    return journal_names[0];
  return journal_names[self];
}

JaskelJournalMode
jaskel_journal_mode_from_string (const gchar *str)
{
  if (str == NULL)
    return JASKEL_JOURNAL_MODE_DELETE;
  gchar *u = upper (str);
  JaskelJournalMode r = JASKEL_JOURNAL_MODE_DELETE;
  for (int i = 0; i < 6; i++)
    if (strcmp (u, journal_names[i]) == 0)
      r = (JaskelJournalMode) i;
  g_free (u);
  return r;
}

const gchar *
jaskel_locking_mode_to_string (JaskelLockingMode self)
{
  return self == JASKEL_LOCKING_MODE_EXCLUSIVE ? "EXCLUSIVE" : "NORMAL";
}

JaskelLockingMode
jaskel_locking_mode_from_string (const gchar *str)
{
  if (str == NULL)
    return JASKEL_LOCKING_MODE_NORMAL;
  gchar *u = upper (str);
  JaskelLockingMode r
      = strcmp (u, "EXCLUSIVE") == 0 ? JASKEL_LOCKING_MODE_EXCLUSIVE : JASKEL_LOCKING_MODE_NORMAL;
  g_free (u);
  return r;
}

const gchar *
jaskel_synchronous_mode_to_string (JaskelSynchronousMode self)
{
  switch (self)
    {
    case JASKEL_SYNCHRONOUS_MODE_OFF:
      return "OFF";
    case JASKEL_SYNCHRONOUS_MODE_NORMAL:
      return "NORMAL";
    default:
      return "FULL";
    }
}

JaskelSynchronousMode
jaskel_synchronous_mode_from_string (const gchar *str)
{
  if (str == NULL)
    return JASKEL_SYNCHRONOUS_MODE_FULL;
  gchar *u = upper (str);
  JaskelSynchronousMode r = JASKEL_SYNCHRONOUS_MODE_FULL;
  if (strcmp (u, "OFF") == 0 || strcmp (u, "0") == 0)
    r = JASKEL_SYNCHRONOUS_MODE_OFF;
  else if (strcmp (u, "NORMAL") == 0 || strcmp (u, "1") == 0)
    r = JASKEL_SYNCHRONOUS_MODE_NORMAL;
  g_free (u);
  return r;
}

const gchar *
jaskel_temp_store_mode_to_string (JaskelTempStoreMode self)
{
  switch (self)
    {
    case JASKEL_TEMP_STORE_MODE_FILE:
      return "FILE";
    case JASKEL_TEMP_STORE_MODE_MEMORY:
      return "MEMORY";
    default:
      return "DEFAULT";
    }
}

JaskelTempStoreMode
jaskel_temp_store_mode_from_string (const gchar *str)
{
  if (str == NULL)
    return JASKEL_TEMP_STORE_MODE_DEFAULT;
  gchar *u = upper (str);
  JaskelTempStoreMode r = JASKEL_TEMP_STORE_MODE_DEFAULT;
  // Here too digits work: "2" gives MEMORY, while "0" matches nothing and stays DEFAULT.
  if (strcmp (u, "FILE") == 0 || strcmp (u, "1") == 0)
    r = JASKEL_TEMP_STORE_MODE_FILE;
  else if (strcmp (u, "MEMORY") == 0 || strcmp (u, "2") == 0)
    r = JASKEL_TEMP_STORE_MODE_MEMORY;
  g_free (u);
  return r;
}

// Returns a fresh copy that the caller must release with g_free(), unlike the static strings
// above.
gchar *
jaskel_version_api (void)
{
  return g_strdup ("0.2");
}

gint
jaskel_version_library (void)
{
  return 2000;
}

gint
jaskel_version_sqlite_library (void)
{
  // Asks the SQLite library in use at run time, which may differ from the header compiled against.
  return sqlite3_libversion_number ();
}
