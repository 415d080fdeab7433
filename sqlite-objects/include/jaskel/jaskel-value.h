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
GType jaskel_sqlite_type_to_g_type (gint sqlite_type, GError **error);
GType jaskel_sqlite_type_string_to_g_type (const gchar *stype, GError **error);
/* Initialises @result (zero-filled) with a copy of @value; the caller unsets it. */
void jaskel_sqlite_value_to_g_value (sqlite3_value *value, GValue *result);
/* Copies @count SQLite values into a new GValueArray; free with g_value_array_free(). */
GValueArray *jaskel_sqlite_value_array_to_g_value_array (sqlite3_value **values, gint count);
/* TRUE when @a and @b hold the same type and value. */
gboolean jaskel_value_equal (const GValue *a, const GValue *b);
/* TRUE when values of @t can be bound to a statement. */
gboolean jaskel_check_type (GType t);
/* Doubles the single quotes of @str for an SQL literal; newly allocated,
 * free with g_free(). */
gchar *jaskel_escape_string (const gchar *str);

/* A fixed-length array of GValue slots that copies lazily; the class adds
 * no methods. */
#define JASKEL_TYPE_VALUE_ARRAY (jaskel_value_array_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelValueArray, jaskel_value_array, JASKEL, VALUE_ARRAY, GObject)

struct _JaskelValueArrayClass {
  GObjectClass parent_class;
};

/* Returns a new array of @length NULL slots (unref it). */
JaskelValueArray *jaskel_value_array_new (gint length);
JaskelValueArray *jaskel_value_array_construct (GType object_type, gint length);
/* Returns a new array (unref it) reading through to @self until written. */
JaskelValueArray *jaskel_value_array_copy (JaskelValueArray *self);
gint jaskel_value_array_get_length (JaskelValueArray *self);
/* Returns the value at @index, owned by the array (NULL when unset). */
GValue *jaskel_value_array_get (JaskelValueArray *self, gint index);
/* Stores a copy of @value at @index; the typed setters do the same (a byte
 * array is referenced, not copied). */
void jaskel_value_array_set (JaskelValueArray *self, gint index, const GValue *value);
void jaskel_value_array_set_string (JaskelValueArray *self, gint index, const gchar *value);
void jaskel_value_array_set_int (JaskelValueArray *self, gint index, gint value);
void jaskel_value_array_set_int64 (JaskelValueArray *self, gint index, gint64 value);
void jaskel_value_array_set_double (JaskelValueArray *self, gint index, gdouble value);
void jaskel_value_array_set_byte_array (JaskelValueArray *self, gint index, GByteArray *value);
void jaskel_value_array_set_null (JaskelValueArray *self, gint index);
/* Inserts, removes or pads with unset slots, shifting later values. */
void jaskel_value_array_insert (JaskelValueArray *self, gint index, const GValue *value);
void jaskel_value_array_prepend (JaskelValueArray *self, const GValue *value);
void jaskel_value_array_append (JaskelValueArray *self, const GValue *value);
void jaskel_value_array_remove (JaskelValueArray *self, gint index);
void jaskel_value_array_insert_padding (JaskelValueArray *self, gint start, gint count);
/* Unsets every value, keeping the length. */
void jaskel_value_array_clear (JaskelValueArray *self);
/* The array a copy reads through to, owned by @self; NULL for none. */
JaskelValueArray *jaskel_value_array_get_source (JaskelValueArray *self);
void jaskel_value_array_set_source (JaskelValueArray *self, JaskelValueArray *source);

G_END_DECLS

#endif
