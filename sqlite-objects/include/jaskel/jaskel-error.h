/* Error domain, enumerations and version information. */
#ifndef JASKEL_ERROR_H
#define JASKEL_ERROR_H

#include <glib-object.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

#define JASKEL_ERROR (jaskel_error_quark ())

/* Codes of the JASKEL_ERROR domain.  Codes 1 to 26 are SQLite's primary
 * result codes of the same meaning (SQL is SQLITE_ERROR, ACCESS_DENIED
 * SQLITE_PERM, DATABASE_LOCKED SQLITE_BUSY, MALFORMED SQLITE_CORRUPT, ...);
 * a result code with no code here gives UNKNOWN.  The library's own:
 * DATA_TYPE for a value of a type it cannot bind or convert, THREAD when a
 * worker thread cannot be started, TRANSACTION for committing or rolling back
 * a transaction that is resolved already, FEATURE_NOT_SUPPORTED for something the SQLite library
 * in use lacks, NO_SQL for a query without SQL, UNBOUND_PARAMETER for a
 * named parameter left without a value. */
typedef enum {
  JASKEL_ERROR_UNKNOWN = 0,
  JASKEL_ERROR_SQL = 1,
  JASKEL_ERROR_INTERNAL = 2,
  JASKEL_ERROR_ACCESS_DENIED = 3,
  JASKEL_ERROR_ABORTED = 4,
  JASKEL_ERROR_DATABASE_LOCKED = 5,
  JASKEL_ERROR_TABLE_LOCKED = 6,
  JASKEL_ERROR_NO_MEMORY = 7,
  JASKEL_ERROR_READ_ONLY = 8,
  JASKEL_ERROR_INTERRUPTED = 9,
  JASKEL_ERROR_IO = 10,
  JASKEL_ERROR_MALFORMED = 11,
  JASKEL_ERROR_FULL = 13,
  JASKEL_ERROR_CANNOT_OPEN = 14,
  JASKEL_ERROR_EMPTY = 16,
  JASKEL_ERROR_SCHEMA_CHANGED = 17,
  JASKEL_ERROR_TOO_BIG = 18,
  JASKEL_ERROR_CONSTRAINT = 19,
  JASKEL_ERROR_TYPE_MISMATCH = 20,
  JASKEL_ERROR_MISUSE = 21,
  JASKEL_ERROR_UNSUPPORTED_OS_FEATURE = 22,
  JASKEL_ERROR_AUTHORIZATION_DENIED = 23,
  JASKEL_ERROR_FORMAT = 24,
  JASKEL_ERROR_OUT_OF_RANGE = 25,
  JASKEL_ERROR_NOT_A_DATABASE = 26,
  JASKEL_ERROR_DATA_TYPE = 27,
  JASKEL_ERROR_THREAD = 28,
  JASKEL_ERROR_TRANSACTION = 29,
  JASKEL_ERROR_FEATURE_NOT_SUPPORTED = 30,
  JASKEL_ERROR_NO_SQL = 31,
  JASKEL_ERROR_UNBOUND_PARAMETER = 32
} JaskelError;

/* The BEGIN of a transaction: DEFERRED, IMMEDIATE or EXCLUSIVE. */
typedef enum {
  JASKEL_TRANSACTION_TYPE_DEFERRED = 0,
  JASKEL_TRANSACTION_TYPE_IMMEDIATE = 1,
  JASKEL_TRANSACTION_TYPE_EXCLUSIVE = 2
} JaskelTransactionType;

/* How a database file is opened: for reading, for writing (which implies
 * reading), and made when missing; a database opens with all three by
 * default. */
typedef enum {
  JASKEL_FILE_MODE_READ = 1 << 0,
  JASKEL_FILE_MODE_WRITE = 1 << 1,
  JASKEL_FILE_MODE_CREATE = 1 << 2
} JaskelFileMode;

/* The auto_vacuum setting of a database: none, full or incremental. */
typedef enum {
  JASKEL_AUTO_VACUUM_NONE = 0,
  JASKEL_AUTO_VACUUM_FULL = 1,
  JASKEL_AUTO_VACUUM_INCREMENTAL = 2
} JaskelAutoVacuum;

/* The text encoding of a database file. */
typedef enum {
  JASKEL_ENCODING_UTF_8 = 0,    /*< nick=utf-8 >*/
  JASKEL_ENCODING_UTF_16 = 1,   /*< nick=utf-16 >*/
  JASKEL_ENCODING_UTF_16LE = 2, /*< nick=utf-16le >*/
  JASKEL_ENCODING_UTF_16BE = 3  /*< nick=utf-16be >*/
} JaskelEncoding;

/* The journal_mode setting of a database. */
typedef enum {
  JASKEL_JOURNAL_MODE_DELETE = 0,
  JASKEL_JOURNAL_MODE_TRUNCATE = 1,
  JASKEL_JOURNAL_MODE_PERSIST = 2,
  JASKEL_JOURNAL_MODE_MEMORY = 3,
  JASKEL_JOURNAL_MODE_WAL = 4,
  JASKEL_JOURNAL_MODE_OFF = 5
} JaskelJournalMode;

/* The locking_mode setting of a database: NORMAL releases locks after each
 * transaction, EXCLUSIVE keeps them. */
typedef enum {
  JASKEL_LOCKING_MODE_NORMAL = 0,
  JASKEL_LOCKING_MODE_EXCLUSIVE = 1
} JaskelLockingMode;

/* The synchronous setting: how often SQLite waits for data to reach the
 * disk. */
typedef enum {
  JASKEL_SYNCHRONOUS_MODE_OFF = 0,
  JASKEL_SYNCHRONOUS_MODE_NORMAL = 1,
  JASKEL_SYNCHRONOUS_MODE_FULL = 2
} JaskelSynchronousMode;

/* Where temporary tables and indices are kept: as compiled in, in files or
 * in memory. */
typedef enum {
  JASKEL_TEMP_STORE_MODE_DEFAULT = 0,
  JASKEL_TEMP_STORE_MODE_FILE = 1,
  JASKEL_TEMP_STORE_MODE_MEMORY = 2
} JaskelTempStoreMode;

/* Whether a transaction is still open, was committed or was rolled back. */
typedef enum {
  JASKEL_TRANSACTION_STATUS_UNRESOLVED = 0,
  JASKEL_TRANSACTION_STATUS_COMMITTED = 1,
  JASKEL_TRANSACTION_STATUS_ROLLED_BACK = 2
} JaskelTransactionStatus;

/* The order of an ORDER BY column. */
typedef enum {
  JASKEL_SORT_ORDER_ASCENDING = 0,
  JASKEL_SORT_ORDER_DESCENDING = 1
} JaskelSortOrder;

/* The quark of the JASKEL_ERROR domain. */
GQuark jaskel_error_quark (void);

/* The GTypes of the enumerations above (JaskelFileMode is a flags type). */
GType jaskel_error_get_type (void);
GType jaskel_transaction_type_get_type (void);
GType jaskel_file_mode_get_type (void);
GType jaskel_auto_vacuum_get_type (void);
GType jaskel_encoding_get_type (void);
GType jaskel_journal_mode_get_type (void);
GType jaskel_locking_mode_get_type (void);
GType jaskel_synchronous_mode_get_type (void);
GType jaskel_temp_store_mode_get_type (void);
GType jaskel_transaction_status_get_type (void);
GType jaskel_sort_order_get_type (void);

#define JASKEL_TYPE_TRANSACTION_TYPE (jaskel_transaction_type_get_type ())
#define JASKEL_TYPE_FILE_MODE (jaskel_file_mode_get_type ())
#define JASKEL_TYPE_AUTO_VACUUM (jaskel_auto_vacuum_get_type ())
#define JASKEL_TYPE_ENCODING (jaskel_encoding_get_type ())
#define JASKEL_TYPE_JOURNAL_MODE (jaskel_journal_mode_get_type ())
#define JASKEL_TYPE_LOCKING_MODE (jaskel_locking_mode_get_type ())
#define JASKEL_TYPE_SYNCHRONOUS_MODE (jaskel_synchronous_mode_get_type ())
#define JASKEL_TYPE_TEMP_STORE_MODE (jaskel_temp_store_mode_get_type ())
#define JASKEL_TYPE_TRANSACTION_STATUS (jaskel_transaction_status_get_type ())
#define JASKEL_TYPE_SORT_ORDER (jaskel_sort_order_get_type ())

/**
 * jaskel_sqlite_errstr:
 * @result_code: an SQLite result code
 *
 * Static English message for an SQLite result code; never NULL.
 *
 * Returns: (transfer none): the message
 */
const gchar *jaskel_sqlite_errstr (gint result_code);
/**
 * jaskel_error_if_not_ok:
 * @result_code: the SQLite result code to check
 * @queryable: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * TRUE for SQLITE_OK; otherwise sets @error (JASKEL_ERROR, code mapped from
 * @result_code) and returns FALSE.
 */
gboolean jaskel_error_if_not_ok (gint result_code, JaskelQueryable *queryable, GError **error);
/**
 * jaskel_sqlite_code_from_error:
 * @error: the error to read
 *
 * The SQLite result code a JASKEL_ERROR stands for; SQLITE_ERROR otherwise.
 */
gint jaskel_sqlite_code_from_error (const GError *error);

/* Conversions between modes and their PRAGMA names.  Strings are static;
 * from_string is case-insensitive and falls back to the default mode
 * (logging a critical for an unknown encoding). */
/**
 * jaskel_transaction_type_to_string:
 * @self: a #JaskelTransactionType
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_transaction_type_to_string (JaskelTransactionType self);
/**
 * jaskel_encoding_to_string:
 * @self: a #JaskelEncoding
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_encoding_to_string (JaskelEncoding self);
/**
 * jaskel_encoding_from_string:
 * @str: (nullable): a PRAGMA name, or NULL for the default
 */
JaskelEncoding jaskel_encoding_from_string (const gchar *str);
/**
 * jaskel_journal_mode_to_string:
 * @self: a #JaskelJournalMode
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_journal_mode_to_string (JaskelJournalMode self);
/**
 * jaskel_journal_mode_from_string:
 * @str: (nullable): a PRAGMA name, or NULL for the default
 */
JaskelJournalMode jaskel_journal_mode_from_string (const gchar *str);
/**
 * jaskel_locking_mode_to_string:
 * @self: a #JaskelLockingMode
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_locking_mode_to_string (JaskelLockingMode self);
/**
 * jaskel_locking_mode_from_string:
 * @str: (nullable): a PRAGMA name, or NULL for the default
 */
JaskelLockingMode jaskel_locking_mode_from_string (const gchar *str);
/**
 * jaskel_synchronous_mode_to_string:
 * @self: a #JaskelSynchronousMode
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_synchronous_mode_to_string (JaskelSynchronousMode self);
/**
 * jaskel_synchronous_mode_from_string:
 * @str: (nullable): a PRAGMA name, or NULL for the default
 */
JaskelSynchronousMode jaskel_synchronous_mode_from_string (const gchar *str);
/**
 * jaskel_temp_store_mode_to_string:
 * @self: a #JaskelTempStoreMode
 *
 * Returns: (transfer none): the static name
 */
const gchar *jaskel_temp_store_mode_to_string (JaskelTempStoreMode self);
/**
 * jaskel_temp_store_mode_from_string:
 * @str: (nullable): a PRAGMA name, or NULL for the default
 */
JaskelTempStoreMode jaskel_temp_store_mode_from_string (const gchar *str);

/* API version string, newly allocated (g_free() it); library version as
 * an integer; version number of the SQLite library in use. */
/**
 * jaskel_version_api:
 *
 * The API version string, newly allocated (g_free() it).
 *
 * Returns: (transfer full): the version string
 */
gchar *jaskel_version_api (void);
gint jaskel_version_library (void);
gint jaskel_version_sqlite_library (void);

G_END_DECLS

#endif
