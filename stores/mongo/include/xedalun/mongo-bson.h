/* BSON documents held as their exact wire bytes in a reference-counted
   byte array.  Documents are built by appending typed elements and read
   with a caller-allocated iterator that walks the bytes.  Misuse (a NULL
   or truncated document, a NULL key) gives a GLib critical and does
   nothing; reading a value of the wrong type logs a warning (domain
   "mongo") and returns 0, FALSE or NULL.  Malformed bytes end the
   iteration.  */
#ifndef XEDALUN_MONGO_BSON_H
#define XEDALUN_MONGO_BSON_H

#include <glib-object.h>
#include <string.h>
#include <xedalun/mongo-object-id.h>

G_BEGIN_DECLS

#define MONGO_TYPE_BSON (mongo_bson_get_type ())
#define MONGO_TYPE_BSON_TYPE (mongo_bson_type_get_type ())

/* A document is the GByteArray of its bytes (a boxed type, copied by
   reference); MongoBsonType lists the element type codes the library reads
   and writes.  To introspection a document is an opaque boxed record, so
   that its functions are its methods and properties can hold one.  */
#ifdef __GI_SCANNER__
typedef struct _MongoBson MongoBson;
#else
typedef GByteArray MongoBson;
#endif
typedef enum {
  MONGO_BSON_DOUBLE = 0x01,    /*< nick=DOUBLE >*/
  MONGO_BSON_UTF8 = 0x02,      /*< nick=UTF8 >*/
  MONGO_BSON_DOCUMENT = 0x03,  /*< nick=DOCUMENT >*/
  MONGO_BSON_ARRAY = 0x04,     /*< nick=ARRAY >*/
  MONGO_BSON_UNDEFINED = 0x06, /*< nick=UNDEFINED >*/
  MONGO_BSON_OBJECT_ID = 0x07, /*< nick=OBJECT_ID >*/
  MONGO_BSON_BOOLEAN = 0x08,   /*< nick=BOOLEAN >*/
  MONGO_BSON_DATE_TIME = 0x09, /*< nick=DATE_TIME >*/
  MONGO_BSON_NULL = 0x0A,      /*< nick=NULL >*/
  MONGO_BSON_REGEX = 0x0B,     /*< nick=REGEX >*/
  MONGO_BSON_INT32 = 0x10,     /*< nick=INT32 >*/
  MONGO_BSON_INT64 = 0x12      /*< nick=INT64 >*/
} MongoBsonType;

/* Valid only while its document is alive and not appended to.  An ended
   iterator is all zeros.  */
typedef struct {
  gpointer user_data1; /* the document's bytes */
  gpointer user_data2; /* the document's length */
  gpointer user_data3; /* offset of the last byte consumed */
  gpointer user_data4; /* the current key */
  gpointer user_data5; /* the current type */
  gpointer user_data6; /* the current value */
  gpointer user_data7; /* text of a string, options of a regex */
  gpointer user_data8; /* length of a string's valid UTF-8 text, its top bit
                          set while the text is not yet checked */
} MongoBsonIter;

/* The same iterator under its longer name; the GTypes of the document box
   and of the element types.  */
typedef MongoBsonIter MongoBsonIterator;
GType mongo_bson_get_type (void);
GType mongo_bson_type_get_type (void);

/**
 * mongo_bson_new_empty:
 *
 * Constructors return a document with one reference, which the caller
 * drops with mongo_bson_unref (mongo_clear_bson also sets *BSON to NULL).
 * new_empty is the five-byte empty document.  dup copies the bytes (NULL
 * for NULL); ref adds a reference to the same bytes.
 *
 * Returns: (transfer full): a new document
 */
MongoBson *mongo_bson_new_empty (void);
/**
 * mongo_bson_new:
 *
 * A document holding one "_id" element with a new object id.
 *
 * Returns: (transfer full): a new document
 */
MongoBson *mongo_bson_new (void);
/**
 * mongo_bson_new_from_data:
 * @data: (array length=length): the bytes of a whole document, copied
 * @length: the number of bytes in @data, at least 5
 *
 * A copy of DATA; NULL unless the first 32-bit integer of DATA equals
 * LENGTH (at least 5).  The elements are checked only when read.
 *
 * Returns: (transfer full) (nullable): a new document
 */
MongoBson *mongo_bson_new_from_data (const guint8 *data, gsize length);
/**
 * mongo_bson_new_take_data:
 * @data: (array length=length) (transfer full): the bytes, taken on success
 * @length: the number of bytes in @data, at least 5
 *
 * Takes DATA (allocated with g_malloc) on success only.
 *
 * Returns: (transfer full) (nullable): a new document
 */
MongoBson *mongo_bson_new_take_data (guint8 *data, gsize length);
/**
 * mongo_bson_dup:
 * @bson: (nullable): the document, or NULL
 *
 * Returns: (transfer full) (nullable): a new copy
 */
MongoBson *mongo_bson_dup (const MongoBson *bson);
/**
 * mongo_bson_ref:
 * @bson: a #MongoBson
 *
 * Returns: (transfer full): @bson
 */
MongoBson *mongo_bson_ref (MongoBson *bson);
/**
 * mongo_bson_unref: (skip)
 * @bson: a #MongoBson, freed with its last reference
 *
 * C only: Python releases the records it holds itself.
 */
void mongo_bson_unref (MongoBson *bson);
/**
 * mongo_clear_bson:
 * @bson: (inout) (optional) (transfer full): where the document to drop is, set to NULL
 */
void mongo_clear_bson (MongoBson **bson);
/**
 * mongo_bson_get_empty:
 * @bson: a #MongoBson
 *
 * Returns: TRUE for a document without elements
 */
gboolean mongo_bson_get_empty (MongoBson *bson);
/**
 * mongo_bson_join:
 * @bson: the #MongoBson appended to
 * @other: the document whose elements are appended to @bson (may be @bson itself)
 *
 * Appends the elements of @other to @bson.
 */
void mongo_bson_join (MongoBson *bson, const MongoBson *other);
/**
 * mongo_bson_to_string:
 * @bson: a #MongoBson
 * @is_array: TRUE to write the document as an array (its values without keys)
 *
 * The document in the shell's notation; NULL with a warning for documents
 * nested more than 100 deep.
 *
 * Returns: (transfer full) (nullable): a new string, freed with g_free()
 */
gchar *mongo_bson_to_string (const MongoBson *bson, gboolean is_array);

/**
 * mongo_bson_append_double:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the number
 *
 * Appenders add one element with a copy of KEY and VALUE at the end (keys
 * are not checked for repeats).  A NULL string is stored as "" and NULL
 * regex options as ""; append_bson and append_array copy VALUE's bytes
 * (VALUE must not be BSON itself); append_object_id copies the id.
 * Appending invalidates iterators on BSON.
 */
void mongo_bson_append_double (MongoBson *bson, const gchar *key, gdouble value);
/**
 * mongo_bson_append_string:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: (nullable): the value, or NULL
 */
void mongo_bson_append_string (MongoBson *bson, const gchar *key, const gchar *value);
/**
 * mongo_bson_append_bson:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the embedded document, whose bytes are copied (not @bson itself)
 */
void mongo_bson_append_bson (MongoBson *bson, const gchar *key, const MongoBson *value);
/**
 * mongo_bson_append_array:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the array, a document keyed "0", "1", ..., whose bytes are copied
 *   (not @bson itself)
 */
void mongo_bson_append_array (MongoBson *bson, const gchar *key, const MongoBson *value);
/**
 * mongo_bson_append_undefined:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 */
void mongo_bson_append_undefined (MongoBson *bson, const gchar *key);
/**
 * mongo_bson_append_object_id:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @object_id: the id, copied
 */
void mongo_bson_append_object_id (MongoBson *bson, const gchar *key, const MongoObjectId *object_id);
/**
 * mongo_bson_append_boolean:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the truth value
 */
void mongo_bson_append_boolean (MongoBson *bson, const gchar *key, gboolean value);
/**
 * mongo_bson_append_date_time:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the date and time stored
 *
 * Whole milliseconds since the epoch; the rest is dropped (rounded down).
 */
void mongo_bson_append_date_time (MongoBson *bson, const gchar *key, GDateTime *value);
/**
 * mongo_bson_append_timeval:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the date, as seconds and microseconds since the epoch
 *
 * tv_sec * 1000 + tv_usec / 1000 milliseconds (64-bit, truncated toward
 * zero).  GTimeVal is the older form of a date, which GLib deprecates:
 * declaring these two functions warns no user of this header.
 */
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void mongo_bson_append_timeval (MongoBson *bson, const gchar *key, GTimeVal *value);
/**
 * mongo_bson_append_date_time_ms:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @msec: the date, in milliseconds since the epoch (UTC)
 */
G_GNUC_END_IGNORE_DEPRECATIONS
void mongo_bson_append_date_time_ms (MongoBson *bson, const gchar *key, gint64 msec);
/**
 * mongo_bson_append_null:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 */
void mongo_bson_append_null (MongoBson *bson, const gchar *key);
/**
 * mongo_bson_append_regex:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @regex: the pattern, copied
 * @options: (nullable): the option letters, or NULL for none
 */
void mongo_bson_append_regex (MongoBson *bson, const gchar *key, const gchar *regex, const gchar *options);
/**
 * mongo_bson_append_int:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the 32-bit integer
 */
void mongo_bson_append_int (MongoBson *bson, const gchar *key, gint32 value);
/**
 * mongo_bson_append_int64:
 * @bson: the #MongoBson appended to
 * @key: the element's key, copied
 * @value: the 64-bit integer
 */
void mongo_bson_append_int64 (MongoBson *bson, const gchar *key, gint64 value);

/**
 * mongo_bson_iter_init:
 * @iter: a caller-allocated #MongoBsonIter, filled in
 * @bson: the #MongoBson to walk, which must outlive @iter and not be
 *   appended to while @iter is used
 *
 * Iteration.  init places ITER before the first element; next moves to
 * the next element, FALSE (and an ended iterator) at the end or at bytes
 * that do not form a valid element, such as an unknown type (warned) or a
 * key that is not UTF-8.  get_key returns the key inside the document.
 * find moves forward to the first element of KEY, FALSE when none is
 * left; init_find does init then find.  recurse sets CHILD before the first
 * element of the current embedded document or array; FALSE with a
 * warning for other values.  get_value_type is the current element's type
 * (0 with a warning for an unknown one).
 */
void mongo_bson_iter_init (MongoBsonIter *iter, const MongoBson *bson);
/**
 * mongo_bson_iter_next:
 * @iter: a #MongoBsonIter
 *
 * Returns: TRUE when @iter is on the next element, FALSE at the end
 */
gboolean mongo_bson_iter_next (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_key:
 * @iter: a #MongoBsonIter on an element
 *
 * Returns: (transfer none): the key, inside the document
 */
const gchar *mongo_bson_iter_get_key (MongoBsonIter *iter);
/**
 * mongo_bson_iter_is_key:
 * @iter: a #MongoBsonIter on an element
 * @key: the key compared with the current element's
 *
 * Returns: TRUE when the current element's key is @key
 */
gboolean mongo_bson_iter_is_key (MongoBsonIter *iter, const gchar *key);
/**
 * mongo_bson_iter_find:
 * @iter: a #MongoBsonIter, moved forward
 * @key: the key looked for
 *
 * Returns: TRUE when @iter is on an element of @key
 */
gboolean mongo_bson_iter_find (MongoBsonIter *iter, const gchar *key);
/**
 * mongo_bson_iter_init_find:
 * @iter: a caller-allocated #MongoBsonIter, filled in
 * @bson: the #MongoBson to walk
 * @key: the key looked for
 *
 * Returns: TRUE when @iter is on an element of @key
 */
gboolean mongo_bson_iter_init_find (MongoBsonIter *iter, const MongoBson *bson, const gchar *key);
/**
 * mongo_bson_iter_recurse:
 * @iter: a #MongoBsonIter on an embedded document or array
 * @child: a caller-allocated #MongoBsonIter, set before the first element
 *   of the current value
 *
 * Returns: TRUE when @child was set
 */
gboolean mongo_bson_iter_recurse (MongoBsonIter *iter, MongoBsonIter *child);
/**
 * mongo_bson_iter_get_value_type:
 * @iter: a #MongoBsonIter on an element
 *
 * Returns: the current element's type
 */
MongoBsonType mongo_bson_iter_get_value_type (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_double:
 * @iter: a #MongoBsonIter on a double
 *
 * Value getters read the current element, which must be of their type
 * (get_value_boolean also accepts numbers: non-zero integers, and doubles
 * equal to 1.0, are TRUE).  get_value_object_id returns a new id the
 * caller frees with mongo_object_id_free.  get_value_regex points REGEX
 * and OPTIONS into the document.  get_value_bson and get_value_array
 * return a new document holding a copy (NULL when the embedded length is
 * wrong).
 *
 * Returns: the number, 0 for another type
 */
gdouble mongo_bson_iter_get_value_double (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_int:
 * @iter: a #MongoBsonIter on a 32-bit integer
 *
 * Returns: the integer, 0 for another type
 */
gint32 mongo_bson_iter_get_value_int (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_int64:
 * @iter: a #MongoBsonIter on a 64-bit integer
 *
 * Returns: the integer, 0 for another type
 */
gint64 mongo_bson_iter_get_value_int64 (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_string:
 * @iter: a #MongoBsonIter on a string
 * @length: (out) (optional): where the length is put
 *
 * Points into the document.  LENGTH receives the length of the text's valid
 * UTF-8 part: every byte before the element's final NUL, NUL bytes
 * (U+0000) inside the text included, or, for a text with a byte that is
 * not UTF-8, the part before that byte; the document itself is left
 * untouched, so use LENGTH to read the whole value.  (To introspection the
 * text is those LENGTH bytes.)
 *
 * Returns: (transfer none) (array length=length) (element-type guint8): the text
 */
const gchar *mongo_bson_iter_get_value_string (MongoBsonIter *iter, gsize *length);
/**
 * mongo_bson_iter_get_value_boolean:
 * @iter: a #MongoBsonIter on a boolean or a number
 *
 * Returns: the truth value, FALSE for another type
 */
gboolean mongo_bson_iter_get_value_boolean (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_object_id:
 * @iter: a #MongoBsonIter on an object id
 *
 * Returns: (transfer full): a new object id
 */
MongoObjectId *mongo_bson_iter_get_value_object_id (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_regex:
 * @iter: a #MongoBsonIter on a regular expression
 * @regex: (out) (optional) (transfer none): where the regex is put
 * @options: (out) (optional) (transfer none): where the options is put
 */
void mongo_bson_iter_get_value_regex (MongoBsonIter *iter, const gchar **regex, const gchar **options);
/**
 * mongo_bson_iter_get_value_date_time:
 * @iter: a #MongoBsonIter on a date
 *
 * A new UTC date-time, or NULL for a value outside GDateTime's range.
 *
 * Returns: (transfer full) (nullable): a new date-time
 */
GDateTime *mongo_bson_iter_get_value_date_time (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_timeval:
 * @iter: a #MongoBsonIter on a date
 * @value: (out caller-allocates): where the date is put
 *
 * Fills VALUE with the current date: tv_sec = ms / 1000, tv_usec =
 * (ms % 1000) * 1000; another type warns and leaves VALUE untouched.
 */
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void mongo_bson_iter_get_value_timeval (MongoBsonIter *iter, GTimeVal *value);
G_GNUC_END_IGNORE_DEPRECATIONS
/**
 * mongo_bson_iter_get_value_date_time_ms:
 * @iter: a #MongoBsonIter on a date
 *
 * Returns: the date in milliseconds since the epoch (UTC), 0 for another type
 */
gint64 mongo_bson_iter_get_value_date_time_ms (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_bson:
 * @iter: a #MongoBsonIter on an embedded document
 *
 * Returns: (transfer full) (nullable): a new copy of the embedded document, NULL when its length is invalid
 */
MongoBson *mongo_bson_iter_get_value_bson (MongoBsonIter *iter);
/**
 * mongo_bson_iter_get_value_array:
 * @iter: a #MongoBsonIter on an array
 *
 * Returns: (transfer full) (nullable): a new copy of the embedded array, NULL when its length is invalid
 */
MongoBson *mongo_bson_iter_get_value_array (MongoBsonIter *iter);

/* The getters a walk over the elements calls for each of them, inline in
   their common case: an iterator on an element of their type (and for a
   string, one whose text has been checked).  Anything else goes to the
   function, which warns as it must.  They read the iterator's words as
   mongo_bson_iter_next leaves them, which is why the layout above is part
   of the interface.  The library itself and the introspection tools see
   the functions only.  */
#if !defined(__GI_SCANNER__) && !defined(XEDALUN_COMPILATION)
static inline gboolean
mongo_bson_iter_on_ (const MongoBsonIter *iter, MongoBsonType type)
{
  return G_LIKELY (iter != NULL && GPOINTER_TO_INT (iter->user_data5) == (gint) type);
}

static inline MongoBsonType
mongo_bson_iter_get_value_type_inline (MongoBsonIter *iter)
{
  if (G_LIKELY (iter != NULL && iter->user_data5 != NULL))
    return (MongoBsonType) GPOINTER_TO_INT (iter->user_data5);
  return (mongo_bson_iter_get_value_type) (iter);
}

static inline const gchar *
mongo_bson_iter_get_value_string_inline (MongoBsonIter *iter, gsize *length)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_UTF8) && GPOINTER_TO_SIZE (iter->user_data8) <= G_MAXSSIZE)
    {
      if (length)
        *length = GPOINTER_TO_SIZE (iter->user_data8);
      return (const gchar *) iter->user_data7;
    }
  return (mongo_bson_iter_get_value_string) (iter, length);
}

static inline guint64
mongo_bson_iter_read_64_ (const MongoBsonIter *iter)
{
  guint64 v;
  memcpy (&v, iter->user_data6, 8);
  return GUINT64_FROM_LE (v);
}

static inline gint32
mongo_bson_iter_get_value_int_inline (MongoBsonIter *iter)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_INT32))
    {
      guint32 v;
      memcpy (&v, iter->user_data6, 4);
      return (gint32) GUINT32_FROM_LE (v);
    }
  return (mongo_bson_iter_get_value_int) (iter);
}

static inline gint64
mongo_bson_iter_get_value_int64_inline (MongoBsonIter *iter)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_INT64))
    return (gint64) mongo_bson_iter_read_64_ (iter);
  return (mongo_bson_iter_get_value_int64) (iter);
}

static inline gint64
mongo_bson_iter_get_value_date_time_ms_inline (MongoBsonIter *iter)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_DATE_TIME))
    return (gint64) mongo_bson_iter_read_64_ (iter);
  return (mongo_bson_iter_get_value_date_time_ms) (iter);
}

static inline gdouble
mongo_bson_iter_get_value_double_inline (MongoBsonIter *iter)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_DOUBLE))
    {
      const guint64 bits = mongo_bson_iter_read_64_ (iter);
      gdouble value;
      memcpy (&value, &bits, 8);
      return value;
    }
  return (mongo_bson_iter_get_value_double) (iter);
}

static inline gboolean
mongo_bson_iter_get_value_boolean_inline (MongoBsonIter *iter)
{
  if (mongo_bson_iter_on_ (iter, MONGO_BSON_BOOLEAN))
    return *(const guint8 *) iter->user_data6 != 0;
  return (mongo_bson_iter_get_value_boolean) (iter);
}

#define mongo_bson_iter_get_value_type(iter) mongo_bson_iter_get_value_type_inline (iter)
#define mongo_bson_iter_get_value_string(iter, length) mongo_bson_iter_get_value_string_inline (iter, length)
#define mongo_bson_iter_get_value_int(iter) mongo_bson_iter_get_value_int_inline (iter)
#define mongo_bson_iter_get_value_int64(iter) mongo_bson_iter_get_value_int64_inline (iter)
#define mongo_bson_iter_get_value_date_time_ms(iter) mongo_bson_iter_get_value_date_time_ms_inline (iter)
#define mongo_bson_iter_get_value_double(iter) mongo_bson_iter_get_value_double_inline (iter)
#define mongo_bson_iter_get_value_boolean(iter) mongo_bson_iter_get_value_boolean_inline (iter)
#endif

G_END_DECLS

#endif
