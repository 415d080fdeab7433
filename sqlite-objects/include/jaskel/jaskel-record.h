/* Record, record set, mutable record and cursor interfaces. */
#ifndef JASKEL_RECORD_H
#define JASKEL_RECORD_H

#include <glib-object.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

/* The columns of one record, read by index or name.  Implemented by query
 * results (the current row) and rows; the calls below dispatch to the
 * interface and block on the database when they read it.  Use a record
 * from one thread at a time. */
#define JASKEL_TYPE_RECORD (jaskel_record_get_type ())
GType jaskel_record_get_type (void);
JASKEL_DECLARE_INTERFACE (JaskelRecord, jaskel_record, JASKEL, RECORD, GObject)

struct _JaskelRecordInterface {
  GTypeInterface parent_iface;
  gchar *(*field_name) (JaskelRecord *self, gint field, GError **error);
  gint (*field_index) (JaskelRecord *self, const gchar *field, GError **error);
  gchar **(*field_names) (JaskelRecord *self, gint *length);
  GType (*field_type) (JaskelRecord *self, gint field, GError **error);
  void (*fetch) (JaskelRecord *self, gint field, GValue *result, GError **error);
  GValue *(*get) (JaskelRecord *self, const gchar *field, GError **error);
  JaskelRow *(*fetch_foreign_row) (JaskelRecord *self, gint field, GError **error);
  JaskelRow *(*get_foreign_row) (JaskelRecord *self, const gchar *field, GError **error);
  GValueArray *(*fetch_row) (JaskelRecord *self, GError **error);
  void (*fetch_with_type) (
      JaskelRecord *self, GType requested_type, gint field, GValue *result, GError **error);
  gchar *(*fetch_string) (JaskelRecord *self, gint field, GError **error);
  gchar *(*get_string) (JaskelRecord *self, const gchar *field, GError **error);
  gint (*fetch_int) (JaskelRecord *self, gint field, GError **error);
  gint (*get_int) (JaskelRecord *self, const gchar *field, GError **error);
  gint64 (*fetch_int64) (JaskelRecord *self, gint field, GError **error);
  gint64 (*get_int64) (JaskelRecord *self, const gchar *field, GError **error);
  gdouble (*fetch_double) (JaskelRecord *self, gint field, GError **error);
  gdouble (*get_double) (JaskelRecord *self, const gchar *field, GError **error);
  guint8 *(*fetch_blob) (JaskelRecord *self, gint field, gint *length, GError **error);
  guint8 *(*get_blob) (JaskelRecord *self, const gchar *field, gint *length, GError **error);
  gint64 (*fetch_time_t) (JaskelRecord *self, gint field, GError **error);
  gint64 (*get_time_t) (JaskelRecord *self, const gchar *field, GError **error);
  gint (*get_field_count) (JaskelRecord *self);
};

/**
 * jaskel_record_field_name:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Name of column @field: newly allocated, free with g_free().  NULL with
 * @error set when @field is out of range.
 *
 * Returns: (transfer full) (nullable): the name, or NULL with @error set
 */
gchar *jaskel_record_field_name (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_field_index:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * Index of the column called @field, or 0 with @error set when unknown.
 */
gint jaskel_record_field_index (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_field_names:
 * @self: a #JaskelRecord
 * @length: (out) (optional): the number of names
 *
 * Every column name as a NULL-terminated vector; free with g_strfreev().
 * *@length receives the count.
 *
 * Returns: (transfer full) (array zero-terminated=1): the names
 */
gchar **jaskel_record_field_names (JaskelRecord *self, gint *length);
/**
 * jaskel_record_field_type:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * GType of column @field's value; G_TYPE_INVALID with @error set on failure.
 */
GType jaskel_record_field_type (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_fetch:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @result: (out caller-allocates): a zero-filled GValue
 * @error: where the error is put, or NULL
 *
 * Fills @result, a zero-filled GValue the caller then unsets, with column
 * @field.  Errors (index out of range, SQLite failure) through @error.
 */
void jaskel_record_fetch (JaskelRecord *self, gint field, GValue *result, GError **error);
/**
 * jaskel_record_get:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * Returns a newly allocated copy of column @field (g_value_unset() then
 * g_free() it), or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the value, or NULL with @error set
 */
GValue *jaskel_record_get (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_foreign_row:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Returns a new JaskelRow (unref it) for the row a foreign-key column points at, or NULL with
 * @error set when the column is no foreign key.
 *
 * Returns: (transfer full) (nullable): the row, or NULL with @error set
 */
JaskelRow *jaskel_record_fetch_foreign_row (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_foreign_row:
 * @self: a #JaskelRecord
 * @field: the name of the foreign-key column
 * @error: where the error is put, or NULL
 *
 * The row the foreign-key column called @field points at.
 *
 * Returns: (transfer full) (nullable): the row, or NULL with @error set
 */
JaskelRow *jaskel_record_get_foreign_row (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_row:
 * @self: a #JaskelRecord
 * @error: where the error is put, or NULL
 *
 * Returns every column in a new GValueArray (free with g_value_array_free()),
 * or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the values, or NULL with @error set
 */
GValueArray *jaskel_record_fetch_row (JaskelRecord *self, GError **error);
/**
 * jaskel_record_fetch_with_type:
 * @self: a #JaskelRecord
 * @requested_type: the #GType to convert the value to
 * @field: the position of the column, counted from 0
 * @result: (out caller-allocates): a zero-filled GValue
 * @error: where the error is put, or NULL
 *
 * Like jaskel_record_fetch(), converted to @requested_type; @error is set
 * (JASKEL_ERROR_DATA_TYPE) when the value cannot be transformed.
 */
void jaskel_record_fetch_with_type (
    JaskelRecord *self, GType requested_type, gint field, GValue *result, GError **error);
/**
 * jaskel_record_fetch_string:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Typed reads by index (fetch_*) or by column name (get_*). Strings and blobs are newly allocated,
 * free with g_free() (an empty blob is NULL); on error they return NULL or 0 with @error set.
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *jaskel_record_fetch_string (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_string:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * The string value of the column called @field.
 *
 * Returns: (transfer full) (nullable): the string, or NULL
 */
gchar *jaskel_record_get_string (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_int:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * The column's value as an integer; 0 with @error set on failure.
 */
gint jaskel_record_fetch_int (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_int:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * The int value of the column called @field.
 */
gint jaskel_record_get_int (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_int64:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * The column's value as a 64-bit integer; 0 with @error set on failure.
 */
gint64 jaskel_record_fetch_int64 (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_int64:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * The int64 value of the column called @field.
 */
gint64 jaskel_record_get_int64 (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_double:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * The column's value as a floating-point number; 0 with @error set on failure.
 */
gdouble jaskel_record_fetch_double (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_double:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * The double value of the column called @field.
 */
gdouble jaskel_record_get_double (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_fetch_blob: (virtual fetch_blob)
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @length: (out) (optional): the blob's length
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable) (array length=length): the blob, or NULL
 */
guint8 *jaskel_record_fetch_blob (JaskelRecord *self, gint field, gint *length, GError **error);
/**
 * jaskel_record_get_blob: (virtual get_blob)
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @length: (out) (optional): the blob's length
 * @error: where the error is put, or NULL
 *
 * The blob value of the column called @field.
 *
 * Returns: (transfer full) (nullable) (array length=length): the blob, or NULL
 */
guint8 *jaskel_record_get_blob (JaskelRecord *self, const gchar *field, gint *length, GError **error);
/**
 * jaskel_record_fetch_time_t:
 * @self: a #JaskelRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * The column's value as a time in seconds since the Unix epoch; 0 with @error set on failure.
 */
gint64 jaskel_record_fetch_time_t (JaskelRecord *self, gint field, GError **error);
/**
 * jaskel_record_get_time_t:
 * @self: a #JaskelRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * The time_t value of the column called @field.
 */
gint64 jaskel_record_get_time_t (JaskelRecord *self, const gchar *field, GError **error);
/**
 * jaskel_record_get_field_count:
 * @self: a #JaskelRecord
 *
 * Number of columns.
 */
gint jaskel_record_get_field_count (JaskelRecord *self);

/* Records read one after the other: query results and table cursors. */
#define JASKEL_TYPE_RECORD_SET (jaskel_record_set_get_type ())
GType jaskel_record_set_get_type (void);
JASKEL_DECLARE_INTERFACE (JaskelRecordSet, jaskel_record_set, JASKEL, RECORD_SET, GObject)

struct _JaskelRecordSetInterface {
  GTypeInterface parent_iface;
  gboolean (*next) (JaskelRecordSet *self, GError **error);
};

/**
 * jaskel_record_set_next:
 * @self: a #JaskelRecordSet
 * @error: where the error is put, or NULL
 *
 * Steps to the next record.  TRUE when one is ready, FALSE at the end or
 * with @error set.
 */
gboolean jaskel_record_set_next (JaskelRecordSet *self, GError **error);

/* A record whose columns can be changed and written back to its table, or
 * deleted from it: rows. */
#define JASKEL_TYPE_MUTABLE_RECORD (jaskel_mutable_record_get_type ())
GType jaskel_mutable_record_get_type (void);
JASKEL_DECLARE_INTERFACE (JaskelMutableRecord, jaskel_mutable_record, JASKEL, MUTABLE_RECORD, JaskelRecord)

struct _JaskelMutableRecordInterface {
  GTypeInterface parent_iface;
  void (*put) (JaskelMutableRecord *self, gint field, const GValue *value, GError **error);
  void (*set) (JaskelMutableRecord *self, const gchar *field, const GValue *value, GError **error);
  void (*put_string) (JaskelMutableRecord *self, gint field, const gchar *value, GError **error);
  void (*set_string) (JaskelMutableRecord *self, const gchar *field, const gchar *value, GError **error);
  void (*put_null) (JaskelMutableRecord *self, gint field, GError **error);
  void (*set_null) (JaskelMutableRecord *self, const gchar *field, GError **error);
  void (*put_int) (JaskelMutableRecord *self, gint field, gint value, GError **error);
  void (*set_int) (JaskelMutableRecord *self, const gchar *field, gint value, GError **error);
  void (*put_int64) (JaskelMutableRecord *self, gint field, gint64 value, GError **error);
  void (*set_int64) (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error);
  void (*put_double) (JaskelMutableRecord *self, gint field, gdouble value, GError **error);
  void (*set_double) (JaskelMutableRecord *self, const gchar *field, gdouble value, GError **error);
  void (*put_blob) (JaskelMutableRecord *self, gint field, const guint8 *value, gint length, GError **error);
  void (*set_blob) (
      JaskelMutableRecord *self, const gchar *field, const guint8 *value, gint length, GError **error);
  void (*put_time_t) (JaskelMutableRecord *self, gint field, gint64 value, GError **error);
  void (*set_time_t) (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error);
  void (*save) (JaskelMutableRecord *self, GError **error);
  void (*delete_) (JaskelMutableRecord *self, GError **error);
};

/**
 * jaskel_mutable_record_put:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: the value, copied; its type must be one the library stores
 * @error: where the error is put, or NULL
 *
 * Stores a copy of @value in column @field (by index) or in the column called @field (set). The
 * typed variants do the same; errors (unknown column, unsupported type, SQLite failure) come back
 * through @error.
 */
void jaskel_mutable_record_put (JaskelMutableRecord *self, gint field, const GValue *value, GError **error);
/**
 * jaskel_mutable_record_set:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: the value, copied; its type must be one the library stores
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_set (
    JaskelMutableRecord *self, const gchar *field, const GValue *value, GError **error);
/**
 * jaskel_mutable_record_put_string:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: (nullable): the string, copied; NULL stores SQL NULL
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_string (
    JaskelMutableRecord *self, gint field, const gchar *value, GError **error);
/**
 * jaskel_mutable_record_set_string:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: (nullable): the string, copied; NULL stores SQL NULL
 * @error: where the error is put, or NULL
 *
 * Stores the string value in the column called @field.
 */
void jaskel_mutable_record_set_string (
    JaskelMutableRecord *self, const gchar *field, const gchar *value, GError **error);
/**
 * jaskel_mutable_record_put_null:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_null (JaskelMutableRecord *self, gint field, GError **error);
/**
 * jaskel_mutable_record_set_null:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * Stores the null value in the column called @field.
 */
void jaskel_mutable_record_set_null (JaskelMutableRecord *self, const gchar *field, GError **error);
/**
 * jaskel_mutable_record_put_int:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: the integer to store
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_int (JaskelMutableRecord *self, gint field, gint value, GError **error);
/**
 * jaskel_mutable_record_set_int:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: the integer to store
 * @error: where the error is put, or NULL
 *
 * Stores the int value in the column called @field.
 */
void jaskel_mutable_record_set_int (
    JaskelMutableRecord *self, const gchar *field, gint value, GError **error);
/**
 * jaskel_mutable_record_put_int64:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: the 64-bit integer to store
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_int64 (JaskelMutableRecord *self, gint field, gint64 value, GError **error);
/**
 * jaskel_mutable_record_set_int64:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: the 64-bit integer to store
 * @error: where the error is put, or NULL
 *
 * Stores the int64 value in the column called @field.
 */
void jaskel_mutable_record_set_int64 (
    JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error);
/**
 * jaskel_mutable_record_put_double:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: the floating-point number to store
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_double (JaskelMutableRecord *self, gint field, gdouble value, GError **error);
/**
 * jaskel_mutable_record_set_double:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: the floating-point number to store
 * @error: where the error is put, or NULL
 *
 * Stores the double value in the column called @field.
 */
void jaskel_mutable_record_set_double (
    JaskelMutableRecord *self, const gchar *field, gdouble value, GError **error);
/**
 * jaskel_mutable_record_put_blob:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: (nullable) (array length=length): the bytes
 * @length: the number of bytes of @value
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_blob (
    JaskelMutableRecord *self, gint field, const guint8 *value, gint length, GError **error);
/**
 * jaskel_mutable_record_set_blob:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: (nullable) (array length=length): the bytes
 * @length: the number of bytes of @value
 * @error: where the error is put, or NULL
 *
 * Stores the blob value in the column called @field.
 */
void jaskel_mutable_record_set_blob (
    JaskelMutableRecord *self, const gchar *field, const guint8 *value, gint length, GError **error);
/**
 * jaskel_mutable_record_put_time_t:
 * @self: a #JaskelMutableRecord
 * @field: the position of the column, counted from 0
 * @value: the time to store, in seconds since the Unix epoch
 * @error: where the error is put, or NULL
 */
void jaskel_mutable_record_put_time_t (JaskelMutableRecord *self, gint field, gint64 value, GError **error);
/**
 * jaskel_mutable_record_set_time_t:
 * @self: a #JaskelMutableRecord
 * @field: the name of the column
 * @value: the time to store, in seconds since the Unix epoch
 * @error: where the error is put, or NULL
 *
 * Stores the time_t value in the column called @field.
 */
void jaskel_mutable_record_set_time_t (
    JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error);
/**
 * jaskel_mutable_record_save:
 * @self: a #JaskelMutableRecord
 * @error: where the error is put, or NULL
 *
 * Writes pending changes; errors through @error.
 */
void jaskel_mutable_record_save (JaskelMutableRecord *self, GError **error);
/**
 * jaskel_mutable_record_delete:
 * @self: a #JaskelMutableRecord
 * @error: where the error is put, or NULL
 *
 * Deletes the record from its table; errors through @error.
 */
void jaskel_mutable_record_delete (JaskelMutableRecord *self, GError **error);

/* A record set that moves both ways over a table and hands out the record
 * under it: table cursors. */
#define JASKEL_TYPE_CURSOR (jaskel_cursor_get_type ())
GType jaskel_cursor_get_type (void);
JASKEL_DECLARE_INTERFACE (JaskelCursor, jaskel_cursor, JASKEL, CURSOR, JaskelRecordSet)

struct _JaskelCursorInterface {
  GTypeInterface parent_iface;
  gboolean (*previous) (JaskelCursor *self, GError **error);
  GObject *(*get) (JaskelCursor *self, GError **error);
  gboolean (*move_to) (JaskelCursor *self, gint64 offset, GError **error);
};

/**
 * jaskel_cursor_previous:
 * @self: a #JaskelCursor
 * @error: where the error is put, or NULL
 *
 * Steps back one record: FALSE at the start or with @error set.
 */
gboolean jaskel_cursor_previous (JaskelCursor *self, GError **error);
/**
 * jaskel_cursor_get:
 * @self: a #JaskelCursor
 * @error: where the error is put, or NULL
 *
 * Returns a new reference (unref it) to the record under the cursor, or NULL
 * with @error set when the cursor is not on a stored record.
 *
 * Returns: (transfer full) (nullable): the record, or NULL with @error set
 */
GObject *jaskel_cursor_get (JaskelCursor *self, GError **error);
/**
 * jaskel_cursor_move_to:
 * @self: a #JaskelCursor
 * @offset: the position of the record in the cursor's order, counted from 0; a negative one is no
 *   record
 * @error: where the error is put, or NULL
 *
 * Moves to the record at @offset: FALSE when there is none or with @error set.
 */
gboolean jaskel_cursor_move_to (JaskelCursor *self, gint64 offset, GError **error);
/**
 * jaskel_cursor_first:
 * @self: a #JaskelCursor
 * @error: where the error is put, or NULL
 *
 * Moves to the first record, or to the last by stepping to the end; errors through @error.
 */
void jaskel_cursor_first (JaskelCursor *self, GError **error);
/**
 * jaskel_cursor_last:
 * @self: a #JaskelCursor
 * @error: where the error is put, or NULL
 *
 * Moves to the last record, stepping to the end.
 */
void jaskel_cursor_last (JaskelCursor *self, GError **error);

G_END_DECLS

#endif
