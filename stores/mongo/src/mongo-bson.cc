#include "xedalun/mongo-bson.h"

#include <string.h>
#include <unistr.h>

G_DEFINE_BOXED_TYPE (MongoBson, mongo_bson, mongo_bson_ref, mongo_bson_unref)

namespace {

#define BSON_WARNING(...) g_log ("mongo", G_LOG_LEVEL_WARNING, __VA_ARGS__)

gint32
read_int32 (const guint8 *p)
{
  guint32 v;
  memcpy (&v, p, 4);
  return static_cast<gint32> (GUINT32_FROM_LE (v));
}

gint64
read_int64 (const guint8 *p)
{
  guint64 v;
  memcpy (&v, p, 8);
  return static_cast<gint64> (GUINT64_FROM_LE (v));
}

void
write_length (MongoBson *bson)
{
  guint32 v = GUINT32_TO_LE (bson->len);
  memcpy (bson->data, &v, 4);
}

/* Whether TEXT lies in the bytes of BSON, as a key or a string read from
   the document itself does: growing the buffer would move it away.  */
bool
inside (const MongoBson *bson, const gchar *text)
{
  const guint8 *p = reinterpret_cast<const guint8 *> (text);
  return p >= bson->data && p < bson->data + bson->len;
}

/* Starts an element: the final byte becomes the type, then the key.  */
void
begin_element (MongoBson *bson, MongoBsonType type, const gchar *key)
{
  gchar *copy = inside (bson, key) ? g_strdup (key) : NULL;
  if (copy)
    key = copy;
  bson->data[bson->len - 1] = static_cast<guint8> (type);
  g_byte_array_append (bson, reinterpret_cast<const guint8 *> (key), static_cast<guint> (strlen (key) + 1));
  g_free (copy);
}

void
end_element (MongoBson *bson)
{
  static const guint8 zero = 0;
  g_byte_array_append (bson, &zero, 1);
  write_length (bson);
}

void
append_raw (MongoBson *bson, const void *data, gsize size)
{
  g_byte_array_append (bson, static_cast<const guint8 *> (data), static_cast<guint> (size));
}

bool
valid_document (const MongoBson *bson)
{
  return bson != NULL && bson->len >= 5;
}

/* Accessors of the iterator's words.  */
const guint8 *
it_data (const MongoBsonIter *it)
{
  return static_cast<const guint8 *> (it->user_data1);
}

gsize
it_length (const MongoBsonIter *it)
{
  return GPOINTER_TO_SIZE (it->user_data2);
}

gsize
it_offset (const MongoBsonIter *it)
{
  return GPOINTER_TO_SIZE (it->user_data3);
}

MongoBsonType
it_type (const MongoBsonIter *it)
{
  return static_cast<MongoBsonType> (GPOINTER_TO_INT (it->user_data5));
}

const guint8 *
it_value (const MongoBsonIter *it)
{
  return static_cast<const guint8 *> (it->user_data6);
}

gboolean
end_iteration (MongoBsonIter *it)
{
  memset (it, 0, sizeof *it);
  return FALSE;
}

/* Offset of the NUL ending the text at START, which must lie before the
   final byte of a document of length N, or -1.  */
gssize
find_nul (const guint8 *data, gsize start, gsize n)
{
  if (start >= n - 1)
    return -1;
  const void *p = memchr (data + start, 0, n - 1 - start);
  return p ? static_cast<const guint8 *> (p) - data : -1;
}

bool
valid_text (const guint8 *data, gsize start, gsize end)
{
  return g_utf8_validate (
      reinterpret_cast<const gchar *> (data + start), static_cast<gssize> (end - start), NULL);
}

constexpr guint64 kOnes = G_GUINT64_CONSTANT (0x0101010101010101);
constexpr guint64 kHighs = G_GUINT64_CONSTANT (0x8080808080808080);

guint64
read_word (const guint8 *p)
{
  guint64 w;
  memcpy (&w, p, 8);
  return GUINT64_FROM_LE (w);
}

/* Offset of the NUL ending the text at START, which must lie before the
   final byte of a document of length N, with the text's bytes valid
   UTF-8; or -1.  Keys are mostly short and ASCII: eight bytes at a time
   are tested for the NUL and for bytes above 127 together, and only a text
   that holds such a byte is validated as UTF-8.  */
gssize
find_valid_text_end (const guint8 *data, gsize start, gsize n)
{
  if (start >= n - 1)
    return -1;
  gsize i = start;
  for (; i + 8 <= n - 1; i += 8)
    {
      guint64 w = read_word (data + i);
      guint64 zeros = (w - kOnes) & ~w & kHighs;
      if (zeros)
        {
          /* Below the lowest NUL the borrows of the test are exact.  */
          guint64 below = (zeros & (0 - zeros)) - 1;
          gsize z = i + static_cast<gsize> (__builtin_ctzll (zeros)) / 8;
          if ((w & kHighs & below) == 0)
            return static_cast<gssize> (z);
          return valid_text (data, start, z) ? static_cast<gssize> (z) : -1;
        }
      if (w & kHighs)
        {
          gssize z = find_nul (data, i, n);
          return z >= 0 && valid_text (data, start, static_cast<gsize> (z)) ? z : -1;
        }
    }
  for (; i < n - 1; i++)
    {
      if (data[i] == 0)
        return static_cast<gssize> (i);
      if (data[i] & 0x80)
        {
          gssize z = find_nul (data, i, n);
          return z >= 0 && valid_text (data, start, static_cast<gsize> (z)) ? z : -1;
        }
    }
  return -1;
}

/* The length of the longest valid UTF-8 prefix of TEXT[0, LENGTH), from
   the first byte above 127 on, AT: out of line, as most texts are ASCII.  */
G_GNUC_NO_INLINE gsize
valid_prefix_from (const guint8 *text, gsize at, gsize length)
{
  const uint8_t *bad = u8_check (text + at, length - at);
  return bad ? static_cast<gsize> (bad - text) : length;
}

/* The length of the longest valid UTF-8 prefix of TEXT[0, LENGTH), which
   lies in a document ending at END: runs of ASCII eight bytes at a time,
   the last bytes in one word too where the document holds eight from
   them on.  */
gsize
valid_prefix (const guint8 *text, gsize length, const guint8 *end)
{
  gsize i = 0;
  for (; i + 8 <= length; i += 8)
    if (read_word (text + i) & kHighs)
      return valid_prefix_from (text, i, length);
  if (i == length)
    return length;
  if (text + i + 8 <= end)
    {
      guint64 kept = (G_GUINT64_CONSTANT (1) << (8 * (length - i))) - 1;
      return read_word (text + i) & kHighs & kept ? valid_prefix_from (text, i, length) : length;
    }
  for (; i < length; i++)
    if (text[i] & 0x80)
      return valid_prefix_from (text, i, length);
  return length;
}

/* The iterator's last word holds a string's text length with this bit
   set until the string is first read; it then holds the length of the
   text's valid UTF-8 prefix.  */
constexpr gsize kUnchecked = ~(G_MAXSIZE >> 1);

MongoBson *
copy_embedded (MongoBsonIter *it)
{
  const guint8 *value = it_value (it);
  gint32 length = read_int32 (value);
  gsize room = it_length (it) - static_cast<gsize> (value - it_data (it));
  if (length < 5 || static_cast<gsize> (length) > room)
    return NULL;
  return mongo_bson_new_from_data (value, static_cast<gsize> (length));
}

/* Appends the LENGTH bytes of TEXT quoted and escaped with g_strescape; a
   NUL among them, which g_strescape would take for the end, is written as
   the octal escape it gives every other control byte.  */
void
append_escaped (GString *out, const gchar *text, gsize length)
{
  g_string_append_c (out, '"');
  const gchar *end = text + length;
  for (const gchar *p = text;;)
    {
      const gchar *nul = static_cast<const gchar *> (memchr (p, 0, static_cast<size_t> (end - p)));
      const gchar *stop = nul ? nul : end;
      gchar *copy = g_strndup (p, static_cast<gsize> (stop - p));
      gchar *escaped = g_strescape (copy, "");
      g_string_append (out, escaped);
      g_free (escaped);
      g_free (copy);
      if (!nul)
        break;
      g_string_append (out, "\\000");
      p = nul + 1;
    }
  g_string_append_c (out, '"');
}

/* Deeper documents are refused by the text form instead of exhausting the
   stack.  */
constexpr int max_print_depth = 100;

bool to_string (GString *out, MongoBsonIter *it, gboolean is_array, int depth);

bool
append_value_text (GString *out, MongoBsonIter *it, int depth)
{
  switch (it_type (it))
    {
      case MONGO_BSON_DOUBLE: {
        gchar buf[G_ASCII_DTOSTR_BUF_SIZE + 320];
        g_ascii_formatd (buf, sizeof buf, "%f", mongo_bson_iter_get_value_double (it));
        g_string_append (out, buf);
        break;
      }
      case MONGO_BSON_UTF8: {
        gsize length = 0;
        const gchar *text = mongo_bson_iter_get_value_string (it, &length);
        append_escaped (out, text, length);
        break;
      }
    case MONGO_BSON_DOCUMENT:
      case MONGO_BSON_ARRAY: {
        MongoBsonIter child;
        mongo_bson_iter_recurse (it, &child);
        if (!to_string (out, &child, it_type (it) == MONGO_BSON_ARRAY, depth + 1))
          return false;
        break;
      }
    case MONGO_BSON_UNDEFINED:
      g_string_append (out, "undefined");
      break;
      case MONGO_BSON_OBJECT_ID: {
        MongoObjectId *id = mongo_bson_iter_get_value_object_id (it);
        gchar *text = mongo_object_id_to_string (id);
        g_string_append_printf (out, "ObjectId(\"%s\")", text);
        g_free (text);
        mongo_object_id_free (id);
        break;
      }
    case MONGO_BSON_BOOLEAN:
      g_string_append (out, mongo_bson_iter_get_value_boolean (it) ? "true" : "false");
      break;
      case MONGO_BSON_DATE_TIME: {
        GDateTime *dt = mongo_bson_iter_get_value_date_time (it);
        if (dt)
          {
            gchar *text = g_date_time_format_iso8601 (dt);
            g_string_append_printf (out, "ISODate(\"%s\")", text);
            g_free (text);
            g_date_time_unref (dt);
          }
        else
          g_string_append_printf (
              out, "Date(%" G_GINT64_FORMAT ")", mongo_bson_iter_get_value_date_time_ms (it));
        break;
      }
    case MONGO_BSON_NULL:
      g_string_append (out, "null");
      break;
      case MONGO_BSON_REGEX: {
        const gchar *regex = NULL, *options = NULL;
        mongo_bson_iter_get_value_regex (it, &regex, &options);
        gchar *escaped = g_strescape (regex, "");
        g_string_append_printf (out, "/%s/%s", escaped, options);
        g_free (escaped);
        break;
      }
    case MONGO_BSON_INT32:
      g_string_append_printf (out, "NumberLong(%d)", mongo_bson_iter_get_value_int (it));
      break;
    case MONGO_BSON_INT64:
      g_string_append_printf (out, "NumberLong(%" G_GINT64_FORMAT ")", mongo_bson_iter_get_value_int64 (it));
      break;
    }
  return true;
}

bool
to_string (GString *out, MongoBsonIter *iter, gboolean is_array, int depth)
{
  if (depth > max_print_depth)
    return false;
  g_string_append (out, is_array ? "[ " : "{ ");
  MongoBsonIter it = *iter;
  bool first = true;
  while (mongo_bson_iter_next (&it))
    {
      if (!first)
        g_string_append (out, ", ");
      first = false;
      if (!is_array)
        {
          const gchar *key = mongo_bson_iter_get_key (&it);
          append_escaped (out, key, strlen (key));
          g_string_append (out, ": ");
        }
      if (!append_value_text (out, &it, depth))
        return false;
    }
  g_string_append (out, is_array ? " ]" : " }");
  return true;
}

} // namespace

MongoBson *
mongo_bson_new_empty (void)
{
  static const guint8 empty[5] = { 5, 0, 0, 0, 0 };
  MongoBson *bson = g_byte_array_sized_new (64);
  g_byte_array_append (bson, empty, 5);
  return bson;
}

MongoBson *
mongo_bson_new (void)
{
  MongoBson *bson = mongo_bson_new_empty ();
  MongoObjectId *id = mongo_object_id_new ();
  mongo_bson_append_object_id (bson, "_id", id);
  mongo_object_id_free (id);
  return bson;
}

MongoBson *
mongo_bson_new_from_data (const guint8 *data, gsize length)
{
  g_return_val_if_fail (data != NULL, NULL);
  if (length < 5 || length > G_MAXINT32 || read_int32 (data) != static_cast<gint32> (length))
    return NULL;
  MongoBson *bson = g_byte_array_sized_new (static_cast<guint> (length));
  g_byte_array_append (bson, data, static_cast<guint> (length));
  return bson;
}

MongoBson *
mongo_bson_new_take_data (guint8 *data, gsize length)
{
  g_return_val_if_fail (data != NULL, NULL);
  if (length < 5 || length > G_MAXINT32 || read_int32 (data) != static_cast<gint32> (length))
    return NULL;
  return g_byte_array_new_take (data, length);
}

MongoBson *
mongo_bson_dup (const MongoBson *bson)
{
  if (!bson)
    return NULL;
  MongoBson *copy = g_byte_array_sized_new (bson->len);
  g_byte_array_append (copy, bson->data, bson->len);
  return copy;
}

MongoBson *
mongo_bson_ref (MongoBson *bson)
{
  g_return_val_if_fail (bson != NULL, NULL);
  return g_byte_array_ref (bson);
}

void
mongo_bson_unref (MongoBson *bson)
{
  g_return_if_fail (bson != NULL);
  g_byte_array_unref (bson);
}

void
mongo_clear_bson (MongoBson **bson)
{
  if (bson && *bson)
    {
      mongo_bson_unref (*bson);
      *bson = NULL;
    }
}

gboolean
mongo_bson_get_empty (MongoBson *bson)
{
  g_return_val_if_fail (bson != NULL, FALSE);
  return bson->len == 5;
}

void
mongo_bson_join (MongoBson *bson, const MongoBson *other)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (valid_document (other));
  if (other->len > 5)
    {
      /* A document joined to itself: its elements are taken before the
         buffer changes.  */
      guint size = other->len - 4;
      guint8 *copy = other == bson ? static_cast<guint8 *> (g_memdup2 (other->data + 4, size)) : NULL;
      const guint8 *elements = copy ? copy : other->data + 4;
      g_byte_array_set_size (bson, bson->len - 1);
      g_byte_array_append (bson, elements, size);
      g_free (copy);
    }
  write_length (bson);
}

gchar *
mongo_bson_to_string (const MongoBson *bson, gboolean is_array)
{
  g_return_val_if_fail (valid_document (bson), NULL);
  GString *out = g_string_new (NULL);
  MongoBsonIter it;
  mongo_bson_iter_init (&it, bson);
  if (!to_string (out, &it, is_array, 0))
    {
      BSON_WARNING ("Document nested too deeply to print.");
      g_string_free (out, TRUE);
      return NULL;
    }
  return g_string_free (out, FALSE);
}

void
mongo_bson_append_double (MongoBson *bson, const gchar *key, gdouble value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  guint64 bits;
  memcpy (&bits, &value, 8);
  bits = GUINT64_TO_LE (bits);
  begin_element (bson, MONGO_BSON_DOUBLE, key);
  append_raw (bson, &bits, 8);
  end_element (bson);
}

void
mongo_bson_append_string (MongoBson *bson, const gchar *key, const gchar *value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  if (!value)
    value = "";
  gsize size = strlen (value) + 1;
  g_return_if_fail (size <= G_MAXINT32);
  gchar *copy = inside (bson, value) ? g_strdup (value) : NULL;
  if (copy)
    value = copy;
  guint32 length = GUINT32_TO_LE (static_cast<guint32> (size));
  begin_element (bson, MONGO_BSON_UTF8, key);
  append_raw (bson, &length, 4);
  append_raw (bson, value, size);
  end_element (bson);
  g_free (copy);
}

static void
append_document (MongoBson *bson, MongoBsonType type, const gchar *key, const MongoBson *value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  g_return_if_fail (valid_document (value));
  g_return_if_fail (value != bson);
  begin_element (bson, type, key);
  append_raw (bson, value->data, value->len);
  end_element (bson);
}

void
mongo_bson_append_bson (MongoBson *bson, const gchar *key, const MongoBson *value)
{
  append_document (bson, MONGO_BSON_DOCUMENT, key, value);
}

void
mongo_bson_append_array (MongoBson *bson, const gchar *key, const MongoBson *value)
{
  append_document (bson, MONGO_BSON_ARRAY, key, value);
}

void
mongo_bson_append_undefined (MongoBson *bson, const gchar *key)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  begin_element (bson, MONGO_BSON_UNDEFINED, key);
  end_element (bson);
}

void
mongo_bson_append_object_id (MongoBson *bson, const gchar *key, const MongoObjectId *object_id)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  g_return_if_fail (object_id != NULL);
  begin_element (bson, MONGO_BSON_OBJECT_ID, key);
  append_raw (bson, mongo_object_id_get_data (object_id, NULL), 12);
  end_element (bson);
}

void
mongo_bson_append_boolean (MongoBson *bson, const gchar *key, gboolean value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  guint8 byte = value ? 1 : 0;
  begin_element (bson, MONGO_BSON_BOOLEAN, key);
  append_raw (bson, &byte, 1);
  end_element (bson);
}

void
mongo_bson_append_date_time_ms (MongoBson *bson, const gchar *key, gint64 msec)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  guint64 v = GUINT64_TO_LE (static_cast<guint64> (msec));
  begin_element (bson, MONGO_BSON_DATE_TIME, key);
  append_raw (bson, &v, 8);
  end_element (bson);
}

void
mongo_bson_append_timeval (MongoBson *bson, const gchar *key, GTimeVal *value)
{
  g_return_if_fail (value != NULL);
  mongo_bson_append_date_time_ms (
      bson, key, static_cast<gint64> (value->tv_sec) * 1000 + value->tv_usec / 1000);
}

void
mongo_bson_append_date_time (MongoBson *bson, const gchar *key, GDateTime *value)
{
  g_return_if_fail (value != NULL);
  gint64 msec = g_date_time_to_unix (value) * 1000 + g_date_time_get_microsecond (value) / 1000;
  mongo_bson_append_date_time_ms (bson, key, msec);
}

void
mongo_bson_append_null (MongoBson *bson, const gchar *key)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  begin_element (bson, MONGO_BSON_NULL, key);
  end_element (bson);
}

void
mongo_bson_append_regex (MongoBson *bson, const gchar *key, const gchar *regex, const gchar *options)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  g_return_if_fail (regex != NULL);
  if (!options)
    options = "";
  gchar *regex_copy = inside (bson, regex) ? g_strdup (regex) : NULL;
  gchar *options_copy = inside (bson, options) ? g_strdup (options) : NULL;
  if (regex_copy)
    regex = regex_copy;
  if (options_copy)
    options = options_copy;
  begin_element (bson, MONGO_BSON_REGEX, key);
  append_raw (bson, regex, strlen (regex) + 1);
  append_raw (bson, options, strlen (options) + 1);
  end_element (bson);
  g_free (regex_copy);
  g_free (options_copy);
}

void
mongo_bson_append_int (MongoBson *bson, const gchar *key, gint32 value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  guint32 v = GUINT32_TO_LE (static_cast<guint32> (value));
  begin_element (bson, MONGO_BSON_INT32, key);
  append_raw (bson, &v, 4);
  end_element (bson);
}

void
mongo_bson_append_int64 (MongoBson *bson, const gchar *key, gint64 value)
{
  g_return_if_fail (valid_document (bson));
  g_return_if_fail (key != NULL);
  guint64 v = GUINT64_TO_LE (static_cast<guint64> (value));
  begin_element (bson, MONGO_BSON_INT64, key);
  append_raw (bson, &v, 8);
  end_element (bson);
}

void
mongo_bson_iter_init (MongoBsonIter *iter, const MongoBson *bson)
{
  g_return_if_fail (iter != NULL);
  g_return_if_fail (bson != NULL);
  memset (iter, 0, sizeof *iter);
  iter->user_data1 = bson->data;
  iter->user_data2 = GSIZE_TO_POINTER (static_cast<gsize> (bson->len));
  iter->user_data3 = GSIZE_TO_POINTER (3);
}

gboolean
mongo_bson_iter_next (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  const guint8 *data = it_data (iter);
  gsize n = it_length (iter);
  gsize o = it_offset (iter);
  if (!data || n < 5 || o + 1 >= n || data[o + 1] == 0)
    return end_iteration (iter);
  guint8 type = data[o + 1];
  gsize k = o + 2;
  gssize found = find_valid_text_end (data, k, n);
  if (found < 0)
    return end_iteration (iter);
  gsize z = static_cast<gsize> (found);
  gsize v = z + 1;
  gsize next;
  const guint8 *second = NULL;
  gsize text_length = 0;
  switch (type)
    {
    case MONGO_BSON_DOUBLE:
    case MONGO_BSON_DATE_TIME:
    case MONGO_BSON_INT64:
      if (v + 8 >= n)
        return end_iteration (iter);
      next = z + 8;
      break;
    case MONGO_BSON_INT32:
      if (v + 4 >= n)
        return end_iteration (iter);
      next = z + 4;
      break;
    case MONGO_BSON_OBJECT_ID:
      if (v + 12 >= n)
        return end_iteration (iter);
      next = z + 12;
      break;
    case MONGO_BSON_BOOLEAN:
      if (v + 1 >= n)
        return end_iteration (iter);
      next = v;
      break;
    case MONGO_BSON_UNDEFINED:
    case MONGO_BSON_NULL:
      next = z;
      break;
      case MONGO_BSON_UTF8: {
        if (v + 5 >= n)
          return end_iteration (iter);
        gint32 length = read_int32 (data + v);
        if (length < 1 || v + 4 + static_cast<gsize> (length) >= n)
          return end_iteration (iter);
        const guint8 *text = data + v + 4;
        /* The text must end with its NUL.  A byte that is not UTF-8 cuts
           the value short there without touching the document, which other
           readers may share; the bytes are checked when the value is first
           read (mongo_bson_iter_get_value_string).  A NUL inside the text
           is the character U+0000 and belongs to it: the length covers it
           and what follows, so that a reader using the length gets every
           byte.  */
        if (text[length - 1] != 0)
          return end_iteration (iter);
        text_length = static_cast<gsize> (length - 1) | kUnchecked;
        second = text;
        next = v + 3 + static_cast<gsize> (length);
        break;
      }
    case MONGO_BSON_DOCUMENT:
      case MONGO_BSON_ARRAY: {
        if (v + 5 >= n)
          return end_iteration (iter);
        gint32 length = read_int32 (data + v);
        if (length < 5 || v + static_cast<gsize> (length) > n)
          return end_iteration (iter);
        next = v + static_cast<gsize> (length) - 1;
        break;
      }
      case MONGO_BSON_REGEX: {
        gssize q = find_nul (data, v, n);
        if (q < 0 || !valid_text (data, v, static_cast<gsize> (q)) || static_cast<gsize> (q) + 2 >= n)
          return end_iteration (iter);
        gsize start = static_cast<gsize> (q) + 1;
        gssize r = find_nul (data, start, n);
        if (r < 0 || !valid_text (data, start, static_cast<gsize> (r)))
          return end_iteration (iter);
        second = data + start;
        next = static_cast<gsize> (r);
        break;
      }
    default:
      BSON_WARNING ("Unknown type: %d key: %s", type, reinterpret_cast<const gchar *> (data + k));
      return end_iteration (iter);
    }
  iter->user_data3 = GSIZE_TO_POINTER (next);
  iter->user_data4 = const_cast<guint8 *> (data + k);
  iter->user_data5 = GINT_TO_POINTER (type);
  iter->user_data6 = const_cast<guint8 *> (data + v);
  iter->user_data7 = const_cast<guint8 *> (second);
  iter->user_data8 = GSIZE_TO_POINTER (text_length);
  return TRUE;
}

const gchar *
mongo_bson_iter_get_key (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  return static_cast<const gchar *> (iter->user_data4);
}

gboolean
mongo_bson_iter_is_key (MongoBsonIter *iter, const gchar *key)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  return g_strcmp0 (key, mongo_bson_iter_get_key (iter)) == 0;
}

gboolean
mongo_bson_iter_find (MongoBsonIter *iter, const gchar *key)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (key != NULL, FALSE);
  while (mongo_bson_iter_next (iter))
    if (mongo_bson_iter_is_key (iter, key))
      return TRUE;
  return FALSE;
}

gboolean
mongo_bson_iter_init_find (MongoBsonIter *iter, const MongoBson *bson, const gchar *key)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (bson != NULL, FALSE);
  mongo_bson_iter_init (iter, bson);
  return mongo_bson_iter_find (iter, key);
}

gboolean
mongo_bson_iter_recurse (MongoBsonIter *iter, MongoBsonIter *child)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (child != NULL, FALSE);
  MongoBsonType type = it_type (iter);
  if (type != MONGO_BSON_DOCUMENT && type != MONGO_BSON_ARRAY)
    {
      BSON_WARNING ("Current value is not a BSON document or array.");
      return FALSE;
    }
  memset (child, 0, sizeof *child);
  child->user_data1 = const_cast<guint8 *> (it_value (iter));
  child->user_data2 = GSIZE_TO_POINTER (static_cast<gsize> (read_int32 (it_value (iter))));
  child->user_data3 = GSIZE_TO_POINTER (3);
  return TRUE;
}

MongoBsonType
mongo_bson_iter_get_value_type (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, static_cast<MongoBsonType> (0));
  switch (it_type (iter))
    {
    case MONGO_BSON_DOUBLE:
    case MONGO_BSON_UTF8:
    case MONGO_BSON_DOCUMENT:
    case MONGO_BSON_ARRAY:
    case MONGO_BSON_UNDEFINED:
    case MONGO_BSON_OBJECT_ID:
    case MONGO_BSON_BOOLEAN:
    case MONGO_BSON_DATE_TIME:
    case MONGO_BSON_NULL:
    case MONGO_BSON_REGEX:
    case MONGO_BSON_INT32:
    case MONGO_BSON_INT64:
      return it_type (iter);
    }
  BSON_WARNING ("Unknown BSON type 0x%02x", static_cast<guint> (it_type (iter)));
  return static_cast<MongoBsonType> (0);
}

#define RETURN_UNLESS_TYPE(iter, type, message, value) \
  G_STMT_START                                         \
  {                                                    \
    if (it_type (iter) != (type))                      \
      {                                                \
        BSON_WARNING (message);                        \
        return value;                                  \
      }                                                \
  }                                                    \
  G_STMT_END

gdouble
mongo_bson_iter_get_value_double (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, 0.0);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_DOUBLE, "Current value is not a double.", 0.0);
  guint64 bits = static_cast<guint64> (read_int64 (it_value (iter)));
  gdouble value;
  memcpy (&value, &bits, 8);
  return value;
}

gint32
mongo_bson_iter_get_value_int (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, 0);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_INT32, "Current value is not an int32.", 0);
  return read_int32 (it_value (iter));
}

gint64
mongo_bson_iter_get_value_int64 (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, 0);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_INT64, "Current value is not an int64.", 0);
  return read_int64 (it_value (iter));
}

const gchar *
mongo_bson_iter_get_value_string (MongoBsonIter *iter, gsize *length)
{
  g_return_val_if_fail (iter != NULL, NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_UTF8, "Current value is not a String", NULL);
  gsize checked = GPOINTER_TO_SIZE (iter->user_data8);
  if (checked & kUnchecked)
    {
      checked = valid_prefix (static_cast<const guint8 *> (iter->user_data7), checked & ~kUnchecked,
          it_data (iter) + it_length (iter));
      iter->user_data8 = GSIZE_TO_POINTER (checked);
    }
  if (length)
    *length = checked;
  return static_cast<const gchar *> (iter->user_data7);
}

gboolean
mongo_bson_iter_get_value_boolean (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, FALSE);
  switch (it_type (iter))
    {
    case MONGO_BSON_BOOLEAN:
      return *it_value (iter) != 0;
    case MONGO_BSON_INT32:
      return read_int32 (it_value (iter)) != 0;
    case MONGO_BSON_INT64:
      return read_int64 (it_value (iter)) != 0;
    case MONGO_BSON_DOUBLE:
      return mongo_bson_iter_get_value_double (iter) == 1.0;
    default:
      BSON_WARNING ("Current key cannot be coerced to boolean.");
      return FALSE;
    }
}

MongoObjectId *
mongo_bson_iter_get_value_object_id (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_OBJECT_ID, "Current value is not an ObjectId.", NULL);
  return mongo_object_id_new_from_data (it_value (iter));
}

void
mongo_bson_iter_get_value_regex (MongoBsonIter *iter, const gchar **regex, const gchar **options)
{
  g_return_if_fail (iter != NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_REGEX, "Current value is not a Regex.", );
  if (regex)
    *regex = reinterpret_cast<const gchar *> (it_value (iter));
  if (options)
    *options = static_cast<const gchar *> (iter->user_data7);
}

gint64
mongo_bson_iter_get_value_date_time_ms (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, 0);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_DATE_TIME, "Current value is not a DateTime", 0);
  return read_int64 (it_value (iter));
}

void
mongo_bson_iter_get_value_timeval (MongoBsonIter *iter, GTimeVal *value)
{
  g_return_if_fail (iter != NULL);
  g_return_if_fail (value != NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_DATE_TIME, "Current value is not a DateTime", );
  gint64 msec = read_int64 (it_value (iter));
  value->tv_sec = msec / 1000;
  value->tv_usec = (msec % 1000) * 1000;
}

GDateTime *
mongo_bson_iter_get_value_date_time (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_DATE_TIME, "Current value is not a DateTime", NULL);
  gint64 msec = read_int64 (it_value (iter));
  GDateTime *seconds = g_date_time_new_from_unix_utc (msec / 1000);
  if (!seconds)
    return NULL;
  GDateTime *result = g_date_time_add (seconds, (msec % 1000) * 1000);
  g_date_time_unref (seconds);
  return result;
}

MongoBson *
mongo_bson_iter_get_value_bson (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_DOCUMENT, "Current key is not a document.", NULL);
  return copy_embedded (iter);
}

MongoBson *
mongo_bson_iter_get_value_array (MongoBsonIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  RETURN_UNLESS_TYPE (iter, MONGO_BSON_ARRAY, "Current key is not an array.", NULL);
  return copy_embedded (iter);
}
