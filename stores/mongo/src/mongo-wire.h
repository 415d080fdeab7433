/* Byte-level helpers shared by the wire messages and the protocol engine:
   all integers little-endian, texts NUL-terminated, documents verbatim.  */
#ifndef XEDALUN_MONGO_WIRE_H
#define XEDALUN_MONGO_WIRE_H

#include <string.h>

#include "xedalun/mongo-bson.h"

namespace xedalun {

/* Builds a message: header, then body fields; the length word last.  */
class Writer {
public:
  Writer (gint32 request_id, gint32 response_to, gint32 operation) : buf_ (g_byte_array_sized_new (64))
  {
    i32 (0);
    i32 (request_id);
    i32 (response_to);
    i32 (operation);
  }
  Writer (const Writer &) = delete;
  Writer &operator= (const Writer &) = delete;
  ~Writer ()
  {
    if (buf_)
      g_byte_array_unref (buf_);
  }
  void
  i32 (gint32 v)
  {
    guint32 le = GUINT32_TO_LE (static_cast<guint32> (v));
    g_byte_array_append (buf_, reinterpret_cast<guint8 *> (&le), 4);
  }
  void
  u64 (guint64 v)
  {
    guint64 le = GUINT64_TO_LE (v);
    g_byte_array_append (buf_, reinterpret_cast<guint8 *> (&le), 8);
  }
  void
  text (const gchar *s)
  {
    if (!s)
      s = "";
    g_byte_array_append (buf_, reinterpret_cast<const guint8 *> (s), static_cast<guint> (strlen (s) + 1));
  }
  void
  doc (const MongoBson *b)
  {
    static const guint8 empty[5] = { 5, 0, 0, 0, 0 };
    if (b)
      g_byte_array_append (buf_, b->data, b->len);
    else
      g_byte_array_append (buf_, empty, 5);
  }
  /* Starts a second message in the same buffer.  */
  void
  next_message (gint32 request_id, gint32 operation)
  {
    close_message ();
    start_ = buf_->len;
    i32 (0);
    i32 (request_id);
    i32 (0);
    i32 (operation);
  }
  guint8 *
  finish (gsize *length)
  {
    close_message ();
    *length = buf_->len;
    GByteArray *buf = buf_;
    buf_ = NULL;
    return g_byte_array_free (buf, FALSE);
  }

private:
  void
  close_message ()
  {
    guint32 le = GUINT32_TO_LE (static_cast<guint32> (buf_->len - start_));
    memcpy (buf_->data + start_, &le, 4);
  }

  GByteArray *buf_;
  guint start_ = 0;
};

/* Reads a body field by field, never past its end.  */
struct Reader {
  const guint8 *data;
  gsize length;
  gsize pos = 0;

  gsize
  remaining () const
  {
    return length - pos;
  }
  bool
  i32 (gint32 *v)
  {
    if (remaining () < 4)
      return false;
    guint32 le;
    memcpy (&le, data + pos, 4);
    *v = static_cast<gint32> (GUINT32_FROM_LE (le));
    pos += 4;
    return true;
  }
  bool
  u64 (guint64 *v)
  {
    if (remaining () < 8)
      return false;
    guint64 le;
    memcpy (&le, data + pos, 8);
    *v = GUINT64_FROM_LE (le);
    pos += 8;
    return true;
  }
  /* A text whose NUL lies inside the body; optionally valid UTF-8.  */
  bool
  text (const gchar **s, gsize *len, bool check_utf8)
  {
    const void *nul = pos < length ? memchr (data + pos, 0, remaining ()) : NULL;
    if (!nul)
      return false;
    *s = reinterpret_cast<const gchar *> (data + pos);
    *len = static_cast<gsize> (static_cast<const guint8 *> (nul) - (data + pos));
    if (check_utf8 && !g_utf8_validate (*s, static_cast<gssize> (*len), NULL))
      return false;
    pos += *len + 1;
    return true;
  }
  /* A document whose declared length fits in the rest of the body.  */
  MongoBson *
  doc ()
  {
    gint32 declared;
    if (remaining () < 4)
      return NULL;
    memcpy (&declared, data + pos, 4);
    declared = static_cast<gint32> (GUINT32_FROM_LE (static_cast<guint32> (declared)));
    if (declared < 5 || static_cast<gsize> (declared) > remaining ())
      return NULL;
    MongoBson *b = mongo_bson_new_from_data (data + pos, static_cast<gsize> (declared));
    if (b)
      pos += static_cast<gsize> (declared);
    return b;
  }
};

} // namespace xedalun

#endif
