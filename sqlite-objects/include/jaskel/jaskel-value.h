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
 * @value: the SQLite value to copy
 * @result: (out caller-allocates): a zero-filled GValue
 *
 * Initialises @result (zero-filled) with a copy of @value; the caller unsets it.
 */
void jaskel_sqlite_value_to_g_value (sqlite3_value *value, GValue *result);
/**
 * jaskel_sqlite_value_array_to_g_value_array:
 * @values: (array length=count): the SQLite values
 * @count: the number of values in @values
 *
 * Copies @count SQLite values into a new GValueArray; free with g_value_array_free().
 *
 * Returns: (transfer full): the values
 */
GValueArray *jaskel_sqlite_value_array_to_g_value_array (sqlite3_value **values, gint count);
/**
 * jaskel_value_equal:
 * @a: a #GValue
 * @b: another #GValue, of the type of @a or one derived from it
 *
 * TRUE when @a and @b hold the same type and value.
 */
gboolean jaskel_value_equal (const GValue *a, const GValue *b);
/**
 * jaskel_check_type:
 * @t: the #GType to check
 *
 * TRUE when values of @t can be bound to a statement.
 */
gboolean jaskel_check_type (GType t);
/**
 * jaskel_escape_string:
 * @str: the text to escape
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
 * @length: the number of slots, each unset
 *
 * A new value array.
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_new (gint length);
/**
 * jaskel_value_array_construct: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_VALUE_ARRAY or a subtype
 * @length: the number of slots, each unset
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_construct (GType object_type, gint length);
/**
 * jaskel_value_array_copy:
 * @self: a #JaskelValueArray
 *
 * Returns a new array (unref it) reading through to @self until written.
 *
 * Returns: (transfer full): the array
 */
JaskelValueArray *jaskel_value_array_copy (JaskelValueArray *self);
/**
 * jaskel_value_array_get_length:
 * @self: a #JaskelValueArray
 *
 * The number of slots of the array.
 */
gint jaskel_value_array_get_length (JaskelValueArray *self);
/**
 * jaskel_value_array_get:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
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
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: the value, copied
 */
void jaskel_value_array_set (JaskelValueArray *self, gint index, const GValue *value);
/**
 * jaskel_value_array_set_string:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: the string, copied
 *
 * Stores a copy of the string @value at @index.
 */
void jaskel_value_array_set_string (JaskelValueArray *self, gint index, const gchar *value);
/**
 * jaskel_value_array_set_int:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: the integer to store
 *
 * Stores the integer @value at @index.
 */
void jaskel_value_array_set_int (JaskelValueArray *self, gint index, gint value);
/**
 * jaskel_value_array_set_int64:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: the 64-bit integer to store
 *
 * Stores the 64-bit integer @value at @index.
 */
void jaskel_value_array_set_int64 (JaskelValueArray *self, gint index, gint64 value);
/**
 * jaskel_value_array_set_double:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: the floating-point number to store
 *
 * Stores the floating-point number @value at @index.
 */
void jaskel_value_array_set_double (JaskelValueArray *self, gint index, gdouble value);
/**
 * jaskel_value_array_set_byte_array:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 * @value: (transfer none): the bytes, referenced
 *
 * Stores @value at @index, referenced, not copied.
 */
void jaskel_value_array_set_byte_array (JaskelValueArray *self, gint index, GByteArray *value);
/**
 * jaskel_value_array_set_null:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 *
 * Stores SQL NULL at @index.
 */
void jaskel_value_array_set_null (JaskelValueArray *self, gint index);
/* Inserts, removes or pads with unset slots, shifting later values. */
/**
 * jaskel_value_array_insert:
 * @self: a #JaskelValueArray
 * @index: the position to insert at, counted from 0, at most the length
 * @value: the value, copied
 *
 * Inserts a copy of @value at @index, shifting the later values up by one.
 */
void jaskel_value_array_insert (JaskelValueArray *self, gint index, const GValue *value);
/**
 * jaskel_value_array_prepend:
 * @self: a #JaskelValueArray
 * @value: the value, copied
 *
 * Inserts a copy of @value before the first slot.
 */
void jaskel_value_array_prepend (JaskelValueArray *self, const GValue *value);
/**
 * jaskel_value_array_append:
 * @self: a #JaskelValueArray
 * @value: the value, copied
 *
 * Adds a copy of @value after the last slot.
 */
void jaskel_value_array_append (JaskelValueArray *self, const GValue *value);
/**
 * jaskel_value_array_remove:
 * @self: a #JaskelValueArray
 * @index: the position of the slot, counted from 0, below the length
 *
 * Removes the slot at @index, shifting the later values down by one.
 */
void jaskel_value_array_remove (JaskelValueArray *self, gint index);
/**
 * jaskel_value_array_insert_padding:
 * @self: a #JaskelValueArray
 * @start: the position of the first slot to insert or remove, counted from 0, at most the length
 * @count: the number of unset slots to insert, or when negative the number of slots to remove
 *
 * Inserts unset slots at @start, or removes slots from it, shifting the later values.
 */
void jaskel_value_array_insert_padding (JaskelValueArray *self, gint start, gint count);
/* Unsets every value, keeping the length. */
/**
 * jaskel_value_array_clear:
 * @self: a #JaskelValueArray
 */
void jaskel_value_array_clear (JaskelValueArray *self);
/* The array a copy reads through to, owned by @self; NULL for none. */
/**
 * jaskel_value_array_get_source:
 * @self: a #JaskelValueArray
 *
 * The value array's source.
 *
 * Returns: (transfer none) (nullable): the source, or NULL
 */
JaskelValueArray *jaskel_value_array_get_source (JaskelValueArray *self);
/**
 * jaskel_value_array_set_source:
 * @self: a #JaskelValueArray
 * @source: (nullable) (transfer none): the source, referenced; or NULL
 *
 * Sets the value array's source.
 */
void jaskel_value_array_set_source (JaskelValueArray *self, JaskelValueArray *source);

G_END_DECLS

#endif
