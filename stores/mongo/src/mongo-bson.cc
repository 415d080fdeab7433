#include "xedalun/mongo-bson.h"

#include <string.h>
#include <unistr.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

/* An element of a type this library does not know ends the iteration.  */
G_GNUC_NO_INLINE gboolean
unknown_type (MongoBsonIter *it, guint8 type, const guint8 *key)
{
  BSON_WARNING ("Unknown type: %d key: %s", type, reinterpret_cast<const gchar *> (key));
  return end_iteration (it);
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

/* Texts are read sixteen bytes at a time: bit I of a block's masks stands
   for its byte I, a NUL in ZEROS and a byte above 127 in HIGHS.  */
constexpr gsize kBlock = 16;

struct Block {
  guint zeros;
  guint highs;
};

/* The block of the COUNT bytes at P, read one by one: the bytes of a
   document too short to hold sixteen.  */
G_GNUC_NO_INLINE Block
read_bytes (const guint8 *p, gsize count)
{
  Block b = { 0, 0 };
  for (gsize i = 0; i < count; i++)
    {
      b.zeros |= static_cast<guint> (p[i] == 0) << i;
      b.highs |= static_cast<guint> (p[i] >> 7) << i;
    }
  return b;
}

inline Block
read_block (const guint8 *p)
{
#ifdef __SSE2__
  const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (p));
  return { static_cast<guint> (_mm_movemask_epi8 (_mm_cmpeq_epi8 (bytes, _mm_setzero_si128 ()))),
    static_cast<guint> (_mm_movemask_epi8 (bytes)) };
#else
  return read_bytes (p, kBlock);
#endif
}

/* Bit I set for each of the sixteen bytes at P that is a NUL or above 127,
   the bytes that end a run of ASCII text.  */
inline guint
read_stops (const guint8 *p)
{
#ifdef __SSE2__
  const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (p));
  return static_cast<guint> (_mm_movemask_epi8 (_mm_cmpgt_epi8 (_mm_set1_epi8 (1), bytes)));
#else
  const Block b = read_bytes (p, kBlock);
  return b.zeros | b.highs;
#endif
}

/* The block of the COUNT (fewer than sixteen) bytes at P, in memory that
   runs from FIRST to END, its bits from COUNT on clear: read from P where
   sixteen bytes lie before END, else as the sixteen that end at P + COUNT,
   else byte by byte.  */
inline Block
read_short_block (const guint8 *p, gsize count, const guint8 *first, const guint8 *end)
{
  Block b = { 0, 0 };
  if (static_cast<gsize> (end - p) >= kBlock)
    {
      const guint kept = (1u << count) - 1;
      b = read_block (p);
      b.zeros &= kept;
      b.highs &= kept;
    }
  else if (static_cast<gsize> (p - first) + count >= kBlock)
    {
      b = read_block (p + count - kBlock);
      b.zeros >>= kBlock - count;
      b.highs >>= kBlock - count;
    }
  else
    b = read_bytes (p, count);
  return b;
}

/* Offset of the NUL ending the text at START, which must lie before the
   final byte of a document of length N, with the text's bytes valid
   UTF-8; or -1.  */
G_GNUC_NO_INLINE gssize
find_checked_text_end (const guint8 *data, gsize start, gsize n)
{
  gssize z = find_nul (data, start, n);
  return z >= 0 && valid_text (data, start, static_cast<gsize> (z)) ? z : -1;
}

/* The same a block at a time, each tested for the NUL and for bytes above
   127 together: only a text that holds such a byte is validated as UTF-8.  */
gssize
find_valid_text_end (const guint8 *data, gsize start, gsize n)
{
  const gsize limit = n - 1;
  for (gsize i = start; i < limit; i += kBlock)
    {
      const gsize left = limit - i;
      const Block b
          = left >= kBlock ? read_block (data + i) : read_short_block (data + i, left, data, data + n);
      if (b.zeros)
        {
          const guint before = (b.zeros & (0u - b.zeros)) - 1;
          if (b.highs & before)
            return find_checked_text_end (data, start, n);
          return static_cast<gssize> (i + static_cast<gsize> (__builtin_ctz (b.zeros)));
        }
      if (b.highs)
        return find_checked_text_end (data, start, n);
    }
  return -1;
}

/* The offset of the first byte above 127 in TEXT[0, LENGTH), which lies
   in a document from FIRST to END, or LENGTH: a block at a time, the last
   block of a long text being its last sixteen bytes, a short text read in
   one block.  */
inline gsize
first_high (const guint8 *text, gsize length, const guint8 *first, const guint8 *end)
{
  if (length < kBlock)
    {
      const guint highs = read_short_block (text, length, first, end).highs;
      return highs ? static_cast<gsize> (__builtin_ctz (highs)) : length;
    }
  for (gsize i = 0; i + kBlock < length; i += kBlock)
    if (const guint highs = read_block (text + i).highs)
      return i + static_cast<gsize> (__builtin_ctz (highs));
  const gsize last = length - kBlock;
  const guint highs = read_block (text + last).highs;
  return highs ? last + static_cast<gsize> (__builtin_ctz (highs)) : length;
}

/* The iterator's last word holds a string's text length with this bit
   set until the text is checked; it then holds the length of the text's
   valid UTF-8 prefix.  */
constexpr gsize kUnchecked = ~(G_MAXSIZE >> 1);

/* The text of the string IT is on, after its first read: the length of
   its valid UTF-8 is kept in IT and put in *LENGTH.  */
inline const gchar *
string_checked (MongoBsonIter *it, gsize *length, gsize valid)
{
  it->user_data8 = GSIZE_TO_POINTER (valid);
  if (length)
    *length = valid;
  return static_cast<const gchar *> (it->user_data7);
}

/* The first read of a string whose bytes from AT on include one above 127:
   its longest valid UTF-8 prefix, out of line, as most texts are ASCII.  */
G_GNUC_NO_INLINE const gchar *
check_string_from (MongoBsonIter *it, gsize *length, gsize at)
{
  const guint8 *text = static_cast<const guint8 *> (it->user_data7);
  const gsize size = GPOINTER_TO_SIZE (it->user_data8) & ~kUnchecked;
  const uint8_t *bad = u8_check (text + at, size - at);
  return string_checked (it, length, bad ? static_cast<gsize> (bad - text) : size);
}

/* The first read of a string: up to its first byte above 127 it is ASCII.  */
G_ALWAYS_INLINE inline const gchar *
check_string (MongoBsonIter *it, gsize *length)
{
  const guint8 *text = static_cast<const guint8 *> (it->user_data7);
  const gsize size = GPOINTER_TO_SIZE (it->user_data8) & ~kUnchecked;
  const gsize at = first_high (text, size, it_data (it), it_data (it) + it_length (it));
  return at < size ? check_string_from (it, length, at) : string_checked (it, length, size);
}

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

/* The iterator's last word for a string of LENGTH bytes at TEXT, in a
   document ending at END: its length where the text is short and in one
   block of ASCII (as most are, and its bytes are at hand), else the
   length with kUnchecked set.  */
inline gsize
short_ascii (const guint8 *text, gsize length, const guint8 *end)
{
  if (length < kBlock && static_cast<gsize> (end - text) >= kBlock
      && (read_block (text).highs & ((1u << length) - 1)) == 0)
    return length;
  return length | kUnchecked;
}

/* Moves IT onto the element of TYPE whose key runs from K to its NUL at Z;
   SECOND and TEXT_LENGTH are the words of a string or a regex.  */
inline gboolean
set_element (
    MongoBsonIter *it, guint8 type, gsize k, gsize z, gsize next, const guint8 *second, gsize text_length)
{
  const guint8 *data = it_data (it);
  it->user_data3 = GSIZE_TO_POINTER (next);
  it->user_data4 = const_cast<guint8 *> (data + k);
  it->user_data5 = GINT_TO_POINTER (type);
  it->user_data6 = const_cast<guint8 *> (data + z + 1);
  it->user_data7 = const_cast<guint8 *> (second);
  it->user_data8 = GSIZE_TO_POINTER (text_length);
  return TRUE;
}

/* Moves IT onto the regex whose key runs from K to its NUL at Z: its
   pattern and its options, each UTF-8 and ending with a NUL before the
   document's final byte.  */
G_GNUC_NO_INLINE gboolean
read_regex (MongoBsonIter *it, gsize k, gsize z)
{
  const guint8 *data = it_data (it);
  const gsize n = it_length (it), v = z + 1;
  gssize q = find_nul (data, v, n);
  if (q < 0 || !valid_text (data, v, static_cast<gsize> (q)) || static_cast<gsize> (q) + 2 >= n)
    return end_iteration (it);
  gsize start = static_cast<gsize> (q) + 1;
  gssize r = find_nul (data, start, n);
  if (r < 0 || !valid_text (data, start, static_cast<gsize> (r)))
    return end_iteration (it);
  return set_element (it, MONGO_BSON_REGEX, k, z, static_cast<gsize> (r), data + start, 0);
}

/* The size of the values of each type of a fixed size, by type code; -1
   for the others.  */
struct FixedSizes {
  gint8 size[256];
  constexpr FixedSizes () : size ()
  {
    for (gint8 &s : size)
      s = -1;
    size[MONGO_BSON_DOUBLE] = size[MONGO_BSON_DATE_TIME] = size[MONGO_BSON_INT64] = 8;
    size[MONGO_BSON_INT32] = 4;
    size[MONGO_BSON_OBJECT_ID] = 12;
    size[MONGO_BSON_BOOLEAN] = 1;
    size[MONGO_BSON_UNDEFINED] = size[MONGO_BSON_NULL] = 0;
  }
};
constexpr FixedSizes kFixed;

/* Moves IT onto the element of TYPE whose key, valid UTF-8, runs from K to
   its NUL at Z, or ends the iteration where the value does not fit in the
   document.  */
G_ALWAYS_INLINE inline gboolean
read_element (MongoBsonIter *it, guint8 type, gsize k, gsize z)
{
  const guint8 *data = it_data (it);
  const gsize n = it_length (it), v = z + 1;
  if (G_LIKELY (kFixed.size[type] >= 0))
    {
      const gsize size = static_cast<gsize> (kFixed.size[type]);
      if (G_UNLIKELY (v + size >= n))
        return end_iteration (it);
      return set_element (it, type, k, z, z + size, NULL, 0);
    }
  switch (type)
    {
      case MONGO_BSON_UTF8: {
        if (v + 5 >= n)
          return end_iteration (it);
        gint32 length = read_int32 (data + v);
        if (length < 1 || v + 4 + static_cast<gsize> (length) >= n)
          return end_iteration (it);
        const guint8 *text = data + v + 4;
        /* The text must end with its NUL.  A byte that is not UTF-8 cuts
           the value short there without touching the document, which other
           readers may share.  A short ASCII text is settled here, its bytes
           at hand; any other is checked when the value is first read
           (mongo_bson_iter_get_value_string).  A NUL inside the text
           is the character U+0000 and belongs to it: the length covers it
           and what follows, so that a reader using the length gets every
           byte.  */
        if (text[length - 1] != 0)
          return end_iteration (it);
        return set_element (it, type, k, z, v + 3 + static_cast<gsize> (length), text,
            short_ascii (text, static_cast<gsize> (length - 1), data + n));
      }
    case MONGO_BSON_DOCUMENT:
      case MONGO_BSON_ARRAY: {
        if (v + 5 >= n)
          return end_iteration (it);
        gint32 length = read_int32 (data + v);
        if (length < 5 || v + static_cast<gsize> (length) > n)
          return end_iteration (it);
        return set_element (it, type, k, z, v + static_cast<gsize> (length) - 1, NULL, 0);
      }
    case MONGO_BSON_REGEX:
      return read_regex (it, k, z);
    default:
      return unknown_type (it, type, data + k);
    }
}

/* read_element for a key that is long or holds bytes above 127.  */
G_GNUC_NO_INLINE gboolean
read_other_key (MongoBsonIter *it, guint8 type, gsize k)
{
  gssize z = find_valid_text_end (it_data (it), k, it_length (it));
  return z < 0 ? end_iteration (it) : read_element (it, type, k, static_cast<gsize> (z));
}

/* The type of an iterator on no element.  */
G_GNUC_NO_INLINE MongoBsonType
unknown_value_type (MongoBsonType type)
{
  BSON_WARNING ("Unknown BSON type 0x%02x", static_cast<guint> (type));
  return static_cast<MongoBsonType> (0);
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
  const gsize n = it_length (iter);
  const gsize o = it_offset (iter);
  /* The offset is 3 or more: an ended iterator, its length 0, ends here,
     as does a document too short for one more element.  */
  if (G_UNLIKELY (o + 3 >= n || data[o + 1] == 0))
    return end_iteration (iter);
  /* Most keys are short and ASCII, their NUL and every byte before it in
     the block at their start; a key the block does not settle, or near the
     end of the document, is read out of line.  */
  const guint8 type = data[o + 1];
  const gsize k = o + 2;
  if (G_LIKELY (n - k > kBlock))
    {
      const guint stops = read_stops (data + k);
      if (G_LIKELY (stops != 0))
        {
          const gsize z = k + static_cast<gsize> (__builtin_ctz (stops));
          if (G_LIKELY (data[z] == 0))
            return read_element (iter, type, k, z);
        }
    }
  return read_other_key (iter, type, k);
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
  /* An iterator on an element holds its type, one mongo_bson_iter_next
     knows; any other holds 0.  */
  const MongoBsonType type = it_type (iter);
  if (G_LIKELY (type != 0))
    return type;
  return unknown_value_type (type);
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
  const gsize checked = GPOINTER_TO_SIZE (iter->user_data8);
  if (checked & kUnchecked)
    return check_string (iter, length);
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
