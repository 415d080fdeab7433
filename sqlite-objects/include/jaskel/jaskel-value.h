/* Values travelling between SQLite and callers, and value arrays. */
#ifndef JASKEL_VALUE_H
#define JASKEL_VALUE_H

#include <glib-object.h>
#include <sqlite3.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

/* GType used for an SQLite storage class (code or name): INT64, DOUBLE,
 * STRING, BYTE_ARRAY, or POINTER for NULL.  G_TYPE_INVALID with @error set
 * for anything else. */
/**
 * jaskel_sqlite_type_to_g_type:
 * @sqlite_type: an SQLite storage class code
 * @error: where the error is put, or NULL
 *
 * The GType of the storage class @sqlite_type.
 */
GType jaskel_sqlite_type_to_g_type (gint sqlite_type, GError **error);
/**
 * jaskel_sqlite_type_string_to_g_type:
 * @stype: an SQLite storage class name
 * @error: where the error is put, or NULL
 *
 * The GType of the storage class named @stype.
 */
GType jaskel_sqlite_type_string_to_g_type (const gchar *stype, GError **error);
/**
 * jaskel_sqlite_value_to_g_value:
 * @result: (out caller-allocates): a zero-filled GValue
 *
 * Initialises @result (zero-filled) with a copy of @value; the caller unsets it.
 */
void jaskel_sqlite_value_to_g_value (sqlite3_value *value, GValue *result);
/**
 * jaskel_sqlite_value_array_to_g_value_array:
 * @values: (array length=count): the SQLite values
 *
 * Copies @count SQLite values into a new GValueArray; free with g_value_array_free().
 *
 * Returns: (transfer full): the values
 */
GValueArray *jaskel_sqlite_value_array_to_g_value_array (sqlite3_value **values, gint count);
/**
 * jaskel_value_equal:
 *
 * TRUE when @a and @b hold the same type and value.
 */
gboolean jaskel_value_equal (const GValue *a, const GValue *b);
/* TRUE when values of @t can be bound to a statement. */
gboolean jaskel_check_type (GType t);
/**
 * jaskel_escape_string:
 *
 * Doubles the single quotes of @str for an SQL literal; newly allocated,
 * free with g_free().
 *
 * Returns: (transfer full): the escaped text
 */
gchar *jaskel_escape_string (const gchar *str);

/* A fixed-length array of GValue slots that copies lazily; the class adds
 * no methods. */
#define JASKEL_TYPE_VALUE_ARRAY (jaskel_value_array_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelValueArray, jaskel_value_array, JASKEL, VALUE_ARRAY, GObject)

struct _JaskelValueArrayClass {
  GObjectClass parent_class;
};

/* Returns a new array of @length NULL slots (unref it). */
/**
 * jaskel_value_array_new:
 *
 * A new value array.
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_new (gint length);
/**
 * jaskel_value_array_construct: (skip)
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_construct (GType object_type, gint length);
/**
 * jaskel_value_array_copy:
 *
 * Returns a new array (unref it) reading through to @self until written.
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_copy (JaskelValueArray *self);
gint jaskel_value_array_get_length (JaskelValueArray *self);
/**
 * jaskel_value_array_get:
 *
 * Returns the value at @index, owned by the array (NULL when unset).
 *
 * Returns: (transfer none) (nullable): the value, NULL when unset
 */
GValue *jaskel_value_array_get (JaskelValueArray *self, gint index);
/* Stores a copy of @value at @index; the typed setters do the same (a byte
 * array is referenced, not copied). */
/**
 * jaskel_value_array_set:
 */
void jaskel_value_array_set (JaskelValueArray *self, gint index, const GValue *value);
/**
 * jaskel_value_array_set_string:
 *
 * Stores a copy of the string @value at @index.
 */
void jaskel_value_array_set_string (JaskelValueArray *self, gint index, const gchar *value);
void jaskel_value_array_set_int (JaskelValueArray *self, gint index, gint value);
void jaskel_value_array_set_int64 (JaskelValueArray *self, gint index, gint64 value);
void jaskel_value_array_set_double (JaskelValueArray *self, gint index, gdouble value);
/**
 * jaskel_value_array_set_byte_array:
 * @value: (transfer none): the bytes, referenced
 *
 * Stores @value at @index, referenced, not copied.
 */
void jaskel_value_array_set_byte_array (JaskelValueArray *self, gint index, GByteArray *value);
void jaskel_value_array_set_null (JaskelValueArray *self, gint index);
/* Inserts, removes or pads with unset slots, shifting later values. */
/**
 * jaskel_value_array_insert:
 */
void jaskel_value_array_insert (JaskelValueArray *self, gint index, const GValue *value);
/**
 * jaskel_value_array_prepend:
 */
void jaskel_value_array_prepend (JaskelValueArray *self, const GValue *value);
/**
 * jaskel_value_array_append:
 */
void jaskel_value_array_append (JaskelValueArray *self, const GValue *value);
void jaskel_value_array_remove (JaskelValueArray *self, gint index);
void jaskel_value_array_insert_padding (JaskelValueArray *self, gint start, gint count);
/* Unsets every value, keeping the length. */
void jaskel_value_array_clear (JaskelValueArray *self);
/* The array a copy reads through to, owned by @self; NULL for none. */
/**
 * jaskel_value_array_get_source:
 *
 * The value array's source.
 *
 * Returns: (transfer none) (nullable): the source, or NULL
 */
JaskelValueArray *jaskel_value_array_get_source (JaskelValueArray *self);
/**
 * jaskel_value_array_set_source:
 * @source: (nullable) (transfer none): the source, referenced; or NULL
 *
 * Sets the value array's source.
 */
void jaskel_value_array_set_source (JaskelValueArray *self, JaskelValueArray *source);

G_END_DECLS

#endif
