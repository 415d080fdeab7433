// Incremental character-set conversion through iconv, delivering the output
// in pieces of at most one output area and carrying an incomplete input
// sequence over from one feed to the next.
#include "lovane-private.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

// Converts text from one character set to another piece by piece and hands the result to a
// callback. The order of calls is set_callback, open, any number of feeds, then close; after close
// the object can be opened again. Feeding collects output in one reusable area, and the callback
// runs only when that area is full or when close flushes the rest. Input that stops in the middle
// of a character is kept and completed by the next feed.
#define OUTBUF_SIZE ((gsize) 0xFFFFF)

struct _LovaneEncodingConverterPrivate {
  GIConv conv;
  gchar *outbuf;
  // Free bytes at the end of outbuf; equal to OUTBUF_SIZE when nothing waits to be delivered.
  gsize outbytes_left;
  LovaneEncodingConverterCallback callback;
  gpointer callback_user_data;
  // Start of a character cut off at the end of a feed, or NULL when nothing is carried over.
  GString *remaining_inbuf;
};

G_DEFINE_TYPE_WITH_PRIVATE (LovaneEncodingConverter, _lovane_encoding_converter, G_TYPE_OBJECT)

namespace {

// How read_input ended: all input was consumed, the input stops inside a sequence that *inbuf now
// points at, or an error was set.
enum ReadResult {
  RESULT_DONE,
  RESULT_INCOMPLETE,
  RESULT_ERROR
};

// The value g_iconv_open returns on failure, used here also to mean closed.
const GIConv invalid_conv = (GIConv) -1;

gboolean
is_opened (LovaneEncodingConverter *converter)
{
  return converter->priv->conv != invalid_conv;
}

// Delivers the collected output and marks the area as empty; does nothing if there is none. The
// area is reused afterwards, so a callback must copy what it wants to keep. Without a callback the
// output is dropped.
void
flush (LovaneEncodingConverter *converter)
{
  LovaneEncodingConverterPrivate *priv = converter->priv;
  if (priv->outbuf && priv->outbytes_left < OUTBUF_SIZE)
    {
      gsize length = OUTBUF_SIZE - priv->outbytes_left;
      if (priv->callback)
        {
          // The NUL is not part of length. With a full area it goes to index OUTBUF_SIZE, which is
          // why open allocates one byte more.
          priv->outbuf[length] = '\0';
          priv->callback (priv->outbuf, length, priv->callback_user_data);
        }
      priv->outbytes_left = OUTBUF_SIZE;
    }
}

// Converts until the input is used up or cannot go on, advancing *inbuf and *inbytes_left past
// what was consumed. Of 3000000 ASCII bytes converted to UTF-8, two pieces of 1048575 bytes are
// delivered on the way and 902850 bytes stay in the area for later input or close.
ReadResult
read_input (LovaneEncodingConverter *converter, const gchar **inbuf, gsize *inbytes_left, GError **error)
{
  LovaneEncodingConverterPrivate *priv = converter->priv;
  while (*inbytes_left > 0)
    {
      gchar *out = priv->outbuf + (OUTBUF_SIZE - priv->outbytes_left);
      gsize rc = g_iconv (priv->conv, const_cast<gchar **> (inbuf), inbytes_left, &out, &priv->outbytes_left);
      // Any other result counts characters converted in a non-reversible way, which is accepted as
      // success.
      if (rc != (gsize) -1)
        continue;
      // Saved at once, since later library calls may overwrite errno.
      int saved = errno;
      switch (saved)
        {
        case E2BIG:
          if (priv->outbytes_left == OUTBUF_SIZE)
            {
              // Not even one character fits an empty area: give up rather
              // than loop.
              g_set_error (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Error when converting data: %s.",
                  g_strerror (saved));
              return RESULT_ERROR;
            }
          // The area is full: deliver it and go on with the same input, which iconv has already
          // advanced past the converted part.
          flush (converter);
          break;
        case EINVAL:
          return RESULT_INCOMPLETE;
        case EILSEQ:
          g_set_error_literal (
              error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "The input data contains an invalid sequence.");
          return RESULT_ERROR;
        default:
          g_set_error (
              error, G_IO_ERROR, G_IO_ERROR_FAILED, "Error when converting data: %s.", g_strerror (saved));
          return RESULT_ERROR;
        }
    }
  return RESULT_DONE;
}

void
free_remaining (LovaneEncodingConverterPrivate *priv)
{
  if (priv->remaining_inbuf)
    {
      g_string_free (priv->remaining_inbuf, TRUE);
      priv->remaining_inbuf = NULL;
    }
}

} // namespace

// Closes the descriptor without flushing, so output still in the area never reaches the callback
// unless close was called before the last reference went.
static void
_lovane_encoding_converter_finalize (GObject *object)
{
  LovaneEncodingConverter *converter = LOVANE_ENCODING_CONVERTER (object);
  LovaneEncodingConverterPrivate *priv = converter->priv;
  if (is_opened (converter))
    g_iconv_close (priv->conv);
  priv->conv = invalid_conv;
  free_remaining (priv);
  g_free (priv->outbuf);
  G_OBJECT_CLASS (_lovane_encoding_converter_parent_class)->finalize (object);
}

static void
_lovane_encoding_converter_class_init (LovaneEncodingConverterClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = _lovane_encoding_converter_finalize;
}

static void
_lovane_encoding_converter_init (LovaneEncodingConverter *converter)
{
  converter->priv = static_cast<LovaneEncodingConverterPrivate *> (
      _lovane_encoding_converter_get_instance_private (converter));
  // Private data starts zeroed, and a zero descriptor would pass for an open one, so the closed
  // state has to be set explicitly.
  converter->priv->conv = invalid_conv;
  converter->priv->outbytes_left = OUTBUF_SIZE;
}

LovaneEncodingConverter *
_lovane_encoding_converter_new (void)
{
  return LOVANE_ENCODING_CONVERTER (g_object_new (LOVANE_TYPE_ENCODING_CONVERTER, NULL));
}

// The callback runs inside feed and close. user_data is only passed through, so the caller has to
// keep it alive for as long.
void
_lovane_encoding_converter_set_callback (
    LovaneEncodingConverter *converter, LovaneEncodingConverterCallback callback, gpointer user_data)
{
  g_return_if_fail (LOVANE_IS_ENCODING_CONVERTER (converter));
  converter->priv->callback = callback;
  converter->priv->callback_user_data = user_data;
}

// Must be called on a closed converter. On failure it returns FALSE with error set and the
// converter stays closed, so another pair of character sets can be tried on the same object.
gboolean
_lovane_encoding_converter_open (
    LovaneEncodingConverter *converter, const gchar *to_codeset, const gchar *from_codeset, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_ENCODING_CONVERTER (converter), FALSE);
  g_return_val_if_fail (to_codeset != NULL, FALSE);
  g_return_val_if_fail (from_codeset != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  g_return_val_if_fail (!is_opened (converter), FALSE);

  LovaneEncodingConverterPrivate *priv = converter->priv;
  errno = 0;
  priv->conv = g_iconv_open (to_codeset, from_codeset);
  if (priv->conv == invalid_conv)
    {
      int saved = errno;
      // GLib looks up character-set aliases after a failed open, which may
      // change errno; ask iconv itself why the pair was refused.
      if (saved != EINVAL)
        {
          errno = 0;
          iconv_t probe = iconv_open (to_codeset, from_codeset);
          // If the probe succeeds it is closed at once and the first error code is reported.
          if (probe == (iconv_t) -1)
            saved = errno ? errno : saved;
          else
            iconv_close (probe);
        }
      if (saved == EINVAL)
        g_set_error (error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED,
            _ ("Conversion from character set '%s' to '%s' is not supported."), from_codeset, to_codeset);
      else
        g_set_error (error, G_IO_ERROR, G_IO_ERROR_FAILED,
            _ ("Could not open converter from '%s' to '%s': %s."), from_codeset, to_codeset,
            g_strerror (saved));
      return FALSE;
    }
  // Kept across close and reopen and freed only in finalize, so trying several encodings allocates
  // the area once.
  if (!priv->outbuf)
    priv->outbuf = static_cast<gchar *> (g_malloc (OUTBUF_SIZE + 1));
  priv->outbytes_left = OUTBUF_SIZE;
  return TRUE;
}

// Converts size bytes, or up to the NUL when size is -1; input that can contain zero bytes, such
// as UTF-16, needs the explicit size. TRUE does not mean that everything has been delivered:
// output may still wait in the area and an incomplete sequence in remaining_inbuf.
gboolean
_lovane_encoding_converter_feed (
    LovaneEncodingConverter *converter, const gchar *inbuf, gssize size, GError **error)
{
  g_return_val_if_fail (LOVANE_IS_ENCODING_CONVERTER (converter), FALSE);
  g_return_val_if_fail (size >= -1, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  g_return_val_if_fail (is_opened (converter), FALSE);

  LovaneEncodingConverterPrivate *priv = converter->priv;
  if (size == 0 || inbuf == NULL)
    return TRUE;
  gsize left = size == -1 ? strlen (inbuf) : (gsize) size;

  if (priv->remaining_inbuf)
    {
      if (priv->remaining_inbuf->len == 0)
        free_remaining (priv);
      else
        {
          // Completes the carried sequence one byte at a time, so that no more than needed is
          // taken from the new input. If a feed ended with the first byte of é in UTF-8 (C3 A9),
          // the string holds C3; adding A9 completes it, the string is freed and the rest is
          // converted directly from inbuf.
          while (left > 0)
            {
              g_string_append_c (priv->remaining_inbuf, *inbuf);
              inbuf++;
              left--;
              const gchar *p = priv->remaining_inbuf->str;
              gsize p_left = priv->remaining_inbuf->len;
              ReadResult r = read_input (converter, &p, &p_left, error);
              if (r == RESULT_ERROR)
                return FALSE;
              if (r == RESULT_INCOMPLETE)
                {
                  // iconv may have consumed some bytes and still need more, so only the unconsumed
                  // ones are kept; otherwise they would be converted twice.
                  g_string_erase (priv->remaining_inbuf, 0, p - priv->remaining_inbuf->str);
                  continue;
                }
              free_remaining (priv);
              break;
            }
          // The new input ran out before the sequence was complete, so there is nothing left to
          // convert now.
          if (priv->remaining_inbuf)
            return TRUE;
        }
    }

  switch (read_input (converter, &inbuf, &left, error))
    {
    case RESULT_DONE:
      return TRUE;
    case RESULT_INCOMPLETE:
      // Copies the unconsumed tail, because the caller's memory need not outlive this call.
      priv->remaining_inbuf = g_string_new_len (inbuf, left);
      return TRUE;
    default:
      return FALSE;
    }
}

// Ends the conversion and delivers the last output, so it must be called even after the final feed
// succeeded. The flush comes first, while the converter is still open, and the callback may run
// once more here.
void
_lovane_encoding_converter_close (LovaneEncodingConverter *converter)
{
  g_return_if_fail (LOVANE_IS_ENCODING_CONVERTER (converter));
  g_return_if_fail (is_opened (converter));
  flush (converter);
  g_iconv_close (converter->priv->conv);
  converter->priv->conv = invalid_conv;
  free_remaining (converter->priv);
}
