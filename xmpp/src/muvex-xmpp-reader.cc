// MuvexXmppReader: a namespace-aware push parser building stanzas.
//
// Any document type declaration or entity declaration is refused: XMPP
// forbids them, and a peer could otherwise make the parser expand text
// without bound or read local files.  Only the predefined entities and
// character references are ever substituted.
//
// A stanza nested deeper than MAX_STANZA_DEPTH elements, or holding more
// than MAX_STANZA_SIZE bytes of names, attribute values and text, ends the
// stream with a parse error, so that a peer cannot make the reader build
// an unbounded tree.  So does a tag with more than MAX_TAG_ATTRIBUTES
// attributes and namespace declarations: the parser compares each of a
// tag's attributes with all earlier ones, so the tags are counted before
// it sees them.
//
// The parser keeps every distinct name and namespace of the stream for the
// stream's life: past MAX_STREAM_NAMES of them the stream ends.  An entity
// or character reference longer than MAX_REFERENCE_LENGTH bytes ends it
// too (the parser would look at the whole unfinished reference again with
// every piece that arrives), and so does text between stanzas that is not
// white space.
#include "muvex/muvex-xmpp-reader.h"
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <cstring>
#include <deque>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
/* The attribute scan has a version for processors with AVX2, chosen when
 * the reader is used. */
#define SCAN_WIDE 1
#endif

namespace {

/* Elements a stanza may nest, the stanza's own element counting as one. */
constexpr guint MAX_STANZA_DEPTH = 1000;

/* The most the parser is handed at once. */
constexpr int PARSE_PIECE_SIZE = 64 * 1024;
/* Bytes of element names, attribute names and values and text per stanza. */
constexpr gsize MAX_STANZA_SIZE = 10 * 1024 * 1024;
/* Attributes and namespace declarations of one tag. */
constexpr guint MAX_TAG_ATTRIBUTES = 1000;
/* Distinct element and attribute names, prefixes and namespaces of a
 * stream. */
constexpr gsize MAX_STREAM_NAMES = 10000;
/* Bytes of an entity or character reference, from its "&" up to its ";":
 * the longest one that is not padded with zeros is "&#x10FFFF;". */
constexpr gsize MAX_REFERENCE_LENGTH = 64;

/* Where the scan that counts a tag's attributes stands. */
enum TagScan {
  SCAN_TEXT,
  SCAN_TAG,
  SCAN_QUOTE,
  /* Inside a CDATA section, a comment or a processing instruction: quotes
   * there open no value, and its end is two "]", two "-" or one "?"
   * before a ">". */
  SCAN_CDATA,
  SCAN_COMMENT,
  SCAN_PI,
};

/* What the reader keeps of an element whose children it is reading. */
struct OpenElement {
  MuvexNode *node;
  GSList *last_child;
};

/* Character data of an open element.  A text grown past KEPT_TEXT_SIZE
 * gives its memory back when its element ends. */
constexpr gsize KEPT_TEXT_SIZE = 4096;
struct TextBuffer {
  gchar *data;
  gsize len;
  gsize size;
};

void
text_append (TextBuffer *text, const gchar *bytes, gsize len)
{
  if (text->size - text->len < len)
    {
      text->size = MAX (MAX (text->size * 2, text->len + len), gsize (64));
      text->data = static_cast<gchar *> (g_realloc (text->data, text->size));
    }
  memcpy (text->data + text->len, bytes, len);
  text->len += len;
}

/* Namespace URIs looked up recently, by the parser's own copy of the text:
 * the parser keeps one copy of each namespace name in its dictionary for
 * its whole life, so an element names its namespace by the same pointer
 * as every earlier element in it.  A slot keeps a peer's own number in
 * use while it lasts. */
constexpr guint NS_SLOTS = 8;
struct NsSlot {
  const xmlChar *uri;
  GQuark ns;
  /* The slot's lookup of a peer's own number (see _muvex_node_ns_hold). */
  gpointer hold;
  /* The lowest quark number not made when the slot was filled. */
  GQuark horizon;
  /* The URI is empty once trimmed. */
  gboolean empty;
};

/* Attributes of one tag kept on the stack. */
constexpr gsize TAG_ATTRIBUTES_HERE = 16;

/* Bytes that matter to count_attributes inside a tag. */
struct TagBytes {
  bool special[256];
  constexpr TagBytes () : special ()
  {
    special[guint8 ('"')] = special[guint8 ('\'')] = true;
    special[guint8 ('>')] = special[guint8 ('=')] = true;
  }
};
constexpr TagBytes tag_bytes;

/* The first byte from @p on that matters inside a tag, or @end.  Names and
 * blanks between them are short: sixteen bytes are looked at at once. */
inline const guint8 *
next_in_tag (const guint8 *p, const guint8 *end)
{
#ifdef __SSE2__
  const __m128i dquote = _mm_set1_epi8 ('"'), squote = _mm_set1_epi8 ('\''), equals = _mm_set1_epi8 ('='),
                close = _mm_set1_epi8 ('>');
  for (; end - p >= 16; p += 16)
    {
      __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (p));
      __m128i hits = _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (v, dquote), _mm_cmpeq_epi8 (v, squote)),
          _mm_or_si128 (_mm_cmpeq_epi8 (v, equals), _mm_cmpeq_epi8 (v, close)));
      int bits = _mm_movemask_epi8 (hits);
      if (bits != 0)
        return p + __builtin_ctz (bits);
    }
#endif
  while (p < end && !tag_bytes.special[*p])
    p++;
  return p;
}

/* The first byte @c from @p on, or @end.  Attribute values and texts
 * are mostly short: their first bytes are looked at here, sixteen at a
 * time, before memchr. */
inline const guint8 *
next_byte (const guint8 *p, const guint8 *end, guint8 c)
{
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8 (c);
  for (int i = 0; i < 4 && end - p >= 16; i++, p += 16)
    {
      __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (p));
      int bits = _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, wanted));
      if (bits != 0)
        return p + __builtin_ctz (bits);
    }
#endif
  const void *found = memchr (p, c, end - p);
  return found != NULL ? static_cast<const guint8 *> (found) : end;
}

/* Where the bytes that steer count_attributes lie in a window of
 * TAG_WINDOW bytes: bit i stands for byte i. */
constexpr gsize TAG_WINDOW = 64;
struct TagMasks {
  /* "<" */
  guint64 open;
  /* ">" and both quotes: where the parts of a tag that hold no value
   * end. */
  guint64 in_tag;
  guint64 close;
  guint64 equals;
  guint64 dquote;
  guint64 squote;
};

/* Adds to @m the bits of the bytes from @i on, one mask for each byte
 * that matters, as their comparisons with it gave them. */
inline void
add_tag_bits (
    TagMasks *m, gsize i, guint32 open, guint32 close, guint32 equals, guint32 dquote, guint32 squote)
{
  m->open |= guint64 (open) << i;
  m->close |= guint64 (close) << i;
  m->equals |= guint64 (equals) << i;
  m->dquote |= guint64 (dquote) << i;
  m->squote |= guint64 (squote) << i;
}

inline TagMasks
tag_masks (const guint8 *p)
{
  TagMasks m = { 0, 0, 0, 0, 0, 0 };
#ifdef __SSE2__
  const __m128i open = _mm_set1_epi8 ('<'), close = _mm_set1_epi8 ('>'), equals = _mm_set1_epi8 ('='),
                dquote = _mm_set1_epi8 ('"'), squote = _mm_set1_epi8 ('\'');
  for (gsize i = 0; i < TAG_WINDOW; i += 16)
    {
      __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (p + i));
      add_tag_bits (&m, i, _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, open)),
          _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, close)), _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, equals)),
          _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, dquote)), _mm_movemask_epi8 (_mm_cmpeq_epi8 (v, squote)));
    }
#else
  for (gsize i = 0; i < TAG_WINDOW; i++)
    add_tag_bits (&m, i, p[i] == '<', p[i] == '>', p[i] == '=', p[i] == '"', p[i] == '\'');
#endif
  return m;
}

#ifdef SCAN_WIDE
/* tag_masks thirty-two bytes at a time. */
__attribute__ ((target ("avx2"))) inline TagMasks
tag_masks_wide (const guint8 *p)
{
  TagMasks m = { 0, 0, 0, 0, 0, 0 };
  const __m256i open = _mm256_set1_epi8 ('<'), close = _mm256_set1_epi8 ('>'),
                equals = _mm256_set1_epi8 ('='), dquote = _mm256_set1_epi8 ('"'),
                squote = _mm256_set1_epi8 ('\'');
  for (gsize i = 0; i < TAG_WINDOW; i += 32)
    {
      __m256i v = _mm256_loadu_si256 (reinterpret_cast<const __m256i *> (p + i));
      add_tag_bits (&m, i, _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v, open)),
          _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v, close)),
          _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v, equals)),
          _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v, dquote)),
          _mm256_movemask_epi8 (_mm256_cmpeq_epi8 (v, squote)));
    }
  return m;
}
#endif

/* How many bits of @bits are set, without the instruction that not
 * every x86-64 has and the call that stands in for it. */
template <bool WIDE>
inline guint
count_bits (guint64 bits)
{
  if constexpr (WIDE)
    return guint (__builtin_popcountll (bits));

  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return guint ((bits * 0x0101010101010101ULL) >> 56);
}

template <bool WIDE>
inline TagMasks
masks_at (const guint8 *p)
{
  TagMasks m;
#ifdef SCAN_WIDE
  if constexpr (WIDE)
    m = tag_masks_wide (p);
  else
#endif
    m = tag_masks (p);
  m.in_tag = m.close | m.dquote | m.squote;
  return m;
}

/* Bit i set where an odd number of the bits of @bits lie at or below
 * bit i. */
inline guint64
odd_prefixes (guint64 bits)
{
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  bits ^= bits << 16;
  bits ^= bits << 32;
  return bits;
}

/* The bits of a window's mask after bit @i. */
inline guint64
bits_after (guint i)
{
  return (~guint64 (0) << i) << 1;
}

} // namespace

struct _MuvexXmppReaderPrivate {
  xmlParserCtxtPtr parser;
  guint depth;
  MuvexStanza *stanza;
  MuvexNode *node;
  /* Character data of the open elements of the stanza, by level (the
   * stanza's own element is level 0); each element's text is stored once,
   * at its end, so that a long text arriving in many small pieces is not
   * copied over and over. */
  std::vector<TextBuffer> *texts;
  /* The last child link of the current element, so that appending a child
   * takes constant time. */
  GSList *last_child;
  /* The node and last child link of each open ancestor. */
  std::vector<OpenElement> *ancestors;
  NsSlot ns_slots[NS_SLOTS];
  guint ns_slot_next;
  /* Where the elements are built. */
  MuvexNodeArena arena;
  gsize stanza_size;
  /* Bytes of the unfinished reference at the end of what was pushed, 0
   * outside one (see check_references). */
  gsize reference_length;
  /* The attribute count of the tag being pushed (see count_attributes). */
  TagScan scan;
  guint8 scan_quote;
  gint scan_match;
  guint scan_attributes;
  gchar *to;
  gchar *from;
  gchar *version;
  gchar *lang;
  gchar *id;
  gboolean dispose_has_run;
  GError *error;
  gboolean stream_mode;
  gchar *default_namespace;
  /* Completed stanzas, and NULL for the end of the stream. */
  std::deque<MuvexStanza *> *stanzas;
  MuvexXmppReaderState state;
};

enum {
  PROP_STREAMING_MODE = 1,
  PROP_DEFAULT_NAMESPACE,
  PROP_TO,
  PROP_FROM,
  PROP_VERSION,
  PROP_LANG,
  PROP_ID,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexXmppReader, muvex_xmpp_reader, G_TYPE_OBJECT)

extern "C" GQuark
muvex_xmpp_reader_error_quark (void)
{
  return g_quark_from_static_string ("muvex-xmpp-reader-error");
}

namespace {

void
record_error (MuvexXmppReader *self, GError *error)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  if (priv->error != NULL)
    {
      /* Only the first failure counts; the end marker is already queued. */
      g_error_free (error);
      return;
    }
  priv->error = error;
  priv->stanzas->push_back (NULL);
}

void
refuse_declaration (MuvexXmppReader *self, const gchar *what)
{
  record_error (self, g_error_new (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
                          "%s not allowed in an XMPP stream", what));
  if (self->priv->parser != NULL)
    xmlStopParser (self->priv->parser);
}

void
refuse_large_stanza (MuvexXmppReader *self)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  record_error (self, g_error_new (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
                          "Stanza larger than %" G_GSIZE_FORMAT " bytes", MAX_STANZA_SIZE));
  if (priv->parser != NULL)
    xmlStopParser (priv->parser);
}

/* Ends the stream with a parse error of @message. */
void
refuse (MuvexXmppReader *self, const gchar *message)
{
  record_error (
      self, g_error_new_literal (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR, message));
  if (self->priv->parser != NULL)
    xmlStopParser (self->priv->parser);
}

/* Follows the references of the pushed bytes: returns how many of the
 * bytes may go to the parser, all of them or those before the byte that
 * takes a reference past MAX_REFERENCE_LENGTH.  A reference ends at its
 * ";", or at a byte that cannot be part of it (the parser reports that
 * one itself); a "&" in a CDATA section or comment is taken alike, which
 * only a long run of name bytes after it could tell apart. */
gsize
check_references (MuvexXmppReaderPrivate *priv, const guint8 *data, gsize length)
{
  const guint8 *p = data, *end = data + length;
  gsize run = priv->reference_length;
  while (p < end)
    {
      if (run == 0)
        {
          p = static_cast<const guint8 *> (memchr (p, '&', end - p));
          if (p == NULL)
            break;
          run = 1;
          p++;
          continue;
        }
      guint8 c = *p;
      if (c == ';' || c <= ' ' || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'')
        run = 0;
      else if (++run > MAX_REFERENCE_LENGTH)
        {
          priv->reference_length = run;
          return p - data;
        }
      if (c != '&')
        p++;
    }
  priv->reference_length = run;
  return length;
}

/* Counts @bytes against the stanza's size; FALSE (with the stream ended)
 * when that takes it past the limit. */
inline gboolean
account_stanza_bytes (MuvexXmppReader *self, gsize bytes)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  if (priv->error != NULL)
    return FALSE;
  priv->stanza_size += bytes;
  if (G_LIKELY (priv->stanza_size <= MAX_STANZA_SIZE))
    return TRUE;
  refuse_large_stanza (self);
  return FALSE;
}

/* Follows the pushed bytes far enough to count the attributes of each
 * tag: an attribute or namespace declaration is an "=" inside a tag and
 * outside quotes; CDATA sections, comments and processing instructions
 * are skipped (a quote in them would otherwise be taken for the start of
 * a value and hide the attributes of the tags after it).  Returns how
 * many of the bytes may go to the parser: all of them, or those before
 * the "=" that takes a tag past MAX_TAG_ATTRIBUTES. */
template <bool WIDE>
__attribute__ ((always_inline)) inline gsize
count_attributes_in (MuvexXmppReaderPrivate *priv, const guint8 *data, gsize length)
{
  /* How a tag starts decides what it is: "<![CDATA[", "<!--", "<?" or
   * anything else.  While it is not known yet, @match counts the bytes of
   * "![CDATA[" seen, or is MATCH_DASH after "<!-". */
  static const char cdata_open[] = "![CDATA[";
  constexpr gint MATCH_DASH = 100;

  /* The scan's state lives in locals while it runs, and each state is a
   * label: the usual order of things in a tag (name, "=", quoted value)
   * follows the code's own order. */
  gint match = priv->scan_match;
  guint attributes = priv->scan_attributes;
  guint8 quote = priv->scan_quote;
  const guint8 *p = data, *end = data + length;
  gsize allowed = length;
  TagScan scan = priv->scan;
  guint8 c, closer = 0;
  gint closers = 0;

  switch (scan)
    {
    case SCAN_TEXT:
      goto text;
    case SCAN_TAG:
      goto tag;
    case SCAN_QUOTE:
      goto quoted;
    case SCAN_CDATA:
    case SCAN_COMMENT:
    case SCAN_PI:
      goto skipped;
    }

text:
  /* While whole windows of bytes are left, the bytes that matter in each
   * are found at once as bits, and the scan goes from one to the next.
   * Anything but a plain tag, and the last bytes, go on below. */
  if (end - p >= gssize (TAG_WINDOW))
    {
      const guint8 *base = p;
      TagMasks m = masks_at<WIDE> (base);
      guint64 live = ~guint64 (0), hits, equals, quotes, inside, ends;
      guint i, more;

    window_text:
      hits = m.open & live;
      if (hits == 0)
        {
          scan = SCAN_TEXT;
          goto next_window;
        }
      i = __builtin_ctzll (hits);
      p = base + i + 1;
      attributes = 0;
      match = 0;
      if (p == end || *p == '!' || *p == '?')
        goto tag;
      match = -1;
      live = bits_after (i);

    window_tag:
      /* Most tags quote all their values alike.  With one kind of quote in
       * the rest of the window, a byte lies in a value when an odd number
       * of quotes come up to it, and the tag ends at the first ">"
       * outside the values: the whole tag is taken at once. */
      if ((m.dquote & live) == 0 || (m.squote & live) == 0)
        {
          quotes = (m.dquote | m.squote) & live;
          inside = odd_prefixes (quotes);
          ends = m.close & live & ~inside;
          equals = m.equals & live & ~inside & (ends != 0 ? (ends & -ends) - 1 : ~guint64 (0));
          if (equals != 0)
            {
              more = count_bits<WIDE> (equals);
              if (attributes + more > MAX_TAG_ATTRIBUTES)
                goto too_many;
              attributes += more;
            }
          if (ends != 0)
            {
              live = bits_after (__builtin_ctzll (ends));
              goto window_text;
            }
          scan = SCAN_TAG;
          if ((inside >> (TAG_WINDOW - 1)) != 0)
            {
              scan = SCAN_QUOTE;
              quote = (m.dquote & live) != 0 ? '"' : '\'';
            }
          goto next_window;
        }

      /* Both kinds: from one quote or ">" to the next, every "=" on the
       * way being one more attribute. */
      hits = m.in_tag & live;
      equals = m.equals & live & (hits != 0 ? (hits & -hits) - 1 : ~guint64 (0));
      if (equals != 0)
        {
          more = count_bits<WIDE> (equals);
          if (attributes + more > MAX_TAG_ATTRIBUTES)
            goto too_many;
          attributes += more;
        }
      if (hits == 0)
        {
          scan = SCAN_TAG;
          goto next_window;
        }
      i = __builtin_ctzll (hits);
      live = bits_after (i);
      c = base[i];
      if (c == '>')
        goto window_text;
      quote = c;

    window_quoted:
      hits = (quote == '"' ? m.dquote : m.squote) & live;
      if (hits == 0)
        {
          scan = SCAN_QUOTE;
          goto next_window;
        }
      live = bits_after (__builtin_ctzll (hits));
      goto window_tag;

    next_window:
      /* On in the state @scan names. */
      base += TAG_WINDOW;
      if (end - base < gssize (TAG_WINDOW))
        {
          p = base;
          if (scan == SCAN_TEXT)
            goto text_bytes;
          if (scan == SCAN_TAG)
            goto tag;
          goto quoted;
        }
      m = masks_at<WIDE> (base);
      live = ~guint64 (0);
      if (scan == SCAN_TEXT)
        goto window_text;
      if (scan == SCAN_TAG)
        goto window_tag;
      goto window_quoted;

    too_many:
      /* Counted one by one from where the window's part of the tag starts,
       * and refused, below. */
      p = base + __builtin_ctzll (live);
      goto tag;
    }

text_bytes:
  /* Text holds no tags: on to the next one at once. */
  p = next_byte (p, end, '<');
  if (p == end)
    {
      scan = SCAN_TEXT;
      goto done;
    }
  p++;
  attributes = 0;
  match = 0;

tag:
  while (match >= 0)
    {
      if (p == end)
        {
          scan = SCAN_TAG;
          goto done;
        }
      c = *p;
      if (match == 0 && c == '?')
        scan = SCAN_PI;
      else if (match == MATCH_DASH && c == '-')
        scan = SCAN_COMMENT;
      else if (match == 1 && c == '-')
        {
          match = MATCH_DASH;
          p++;
          continue;
        }
      else if (match < MATCH_DASH && c == guint8 (cdata_open[match]))
        {
          p++;
          if (cdata_open[++match] != '\0')
            continue;
          scan = SCAN_CDATA;
          p--;
        }
      else
        {
          match = -1;
          break;
        }
      p++;
      match = 0;
      goto skipped;
    }
  for (;;)
    {
      p = next_in_tag (p, end);
      if (p == end)
        {
          scan = SCAN_TAG;
          goto done;
        }
      c = *p++;
      if (c == '>')
        goto text;
      if (c == '=')
        {
          if (++attributes > MAX_TAG_ATTRIBUTES)
            {
              allowed = p - 1 - data;
              scan = SCAN_TAG;
              goto done;
            }
          /* The value's quote follows at once, most of the time. */
          if (p == end || (*p != '"' && *p != '\''))
            continue;
          c = *p++;
        }
      quote = c;
    quoted:
      p = next_byte (p, end, quote);
      if (p == end)
        {
          scan = SCAN_QUOTE;
          goto done;
        }
      p++;
    }

skipped:
  /* @match counts the closing bytes seen just before. */
  closer = scan == SCAN_CDATA ? ']' : scan == SCAN_COMMENT ? '-' : '?';
  closers = scan == SCAN_PI ? 1 : 2;
  while (p < end)
    {
      if (match == 0)
        {
          p = next_byte (p, end, closer);
          if (p == end)
            break;
        }
      c = *p++;
      if (c == closer)
        match = MIN (match + 1, closers);
      else if (c == '>' && match == closers)
        goto text;
      else
        match = 0;
    }

done:
  priv->scan = scan;
  priv->scan_match = match;
  priv->scan_attributes = attributes;
  priv->scan_quote = quote;
  return allowed;
}

gsize
count_attributes_narrow (MuvexXmppReaderPrivate *priv, const guint8 *data, gsize length)
{
  return count_attributes_in<false> (priv, data, length);
}

#ifdef SCAN_WIDE
__attribute__ ((target ("avx2,popcnt,bmi"), flatten)) gsize
count_attributes_wide (MuvexXmppReaderPrivate *priv, const guint8 *data, gsize length)
{
  return count_attributes_in<true> (priv, data, length);
}
#endif

gsize
count_attributes (MuvexXmppReaderPrivate *priv, const guint8 *data, gsize length)
{
#ifdef SCAN_WIDE
  static const bool wide = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("popcnt")
                           && __builtin_cpu_supports ("bmi");
  if (wide)
    return count_attributes_wide (priv, data, length);
#endif
  return count_attributes_narrow (priv, data, length);
}

void
internal_subset_cb (
    void *user_data, const xmlChar *name, const xmlChar *external_id, const xmlChar *system_id)
{
  (void) name;
  (void) external_id;
  (void) system_id;
  refuse_declaration (static_cast<MuvexXmppReader *> (user_data), "Document type declarations are");
}

void
entity_decl_cb (void *user_data, const xmlChar *name, int type, const xmlChar *public_id,
    const xmlChar *system_id, xmlChar *content)
{
  (void) name;
  (void) type;
  (void) public_id;
  (void) system_id;
  (void) content;
  refuse_declaration (static_cast<MuvexXmppReader *> (user_data), "Entity declarations are");
}

/* A namespace URI without surrounding blanks: @uri itself when it has
 * none, else a copy left in *@copy for the caller to free. */
const gchar *
strip_ns (const xmlChar *uri, gchar **copy)
{
  *copy = NULL;
  if (uri == NULL)
    return NULL;
  const gchar *s = reinterpret_cast<const gchar *> (uri);
  gsize len = strlen (s);
  if (len == 0 || (!g_ascii_isspace (s[0]) && !g_ascii_isspace (s[len - 1])))
    return s;
  *copy = g_strstrip (g_strdup (s));
  return *copy;
}

void
handle_stream_open (MuvexXmppReader *self, const gchar *localname, const gchar *uri, int nb_attributes,
    const xmlChar **attributes)
{
  MuvexXmppReaderPrivate *priv = self->priv;
  MuvexXmppReaderClass *klass = MUVEX_XMPP_READER_GET_CLASS (self);

  if (muvex_strdiff (klass->stream_element_name, localname) || muvex_strdiff (klass->stream_element_ns, uri))
    {
      record_error (self,
          g_error_new (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START,
              "Invalid start of the XMPP stream "
              "(expected <%s xmlns=%s>, got <%s xmlns=%s>)",
              klass->stream_element_name, klass->stream_element_ns, localname, uri != NULL ? uri : "(null)"));
      if (priv->parser != NULL)
        xmlStopParser (priv->parser);
      return;
    }

  priv->state = MUVEX_XMPP_READER_STATE_OPENED;

  for (int i = 0; i < nb_attributes * 5; i += 5)
    {
      const gchar *name = reinterpret_cast<const gchar *> (attributes[i]);
      const gchar *prefix = reinterpret_cast<const gchar *> (attributes[i + 1]);
      const gchar *start = reinterpret_cast<const gchar *> (attributes[i + 3]);
      const gchar *end = reinterpret_cast<const gchar *> (attributes[i + 4]);
      gchar **slot = NULL;

      if (!strcmp (name, "to"))
        slot = &priv->to;
      else if (!strcmp (name, "from"))
        slot = &priv->from;
      else if (!strcmp (name, "version"))
        slot = &priv->version;
      else if (!strcmp (name, "id"))
        slot = &priv->id;
      else if (!strcmp (name, "lang") && !muvex_strdiff (prefix, "xml"))
        slot = &priv->lang;

      if (slot != NULL)
        {
          g_free (*slot);
          *slot = g_strndup (start, end - start);
        }
    }

  priv->depth++;
}

/* Forgets what a slot knew. */
void
clear_slot (NsSlot *slot)
{
  if (slot->hold != NULL)
    _muvex_node_ns_release_hold (slot->hold);
  memset (slot, 0, sizeof *slot);
}

/* The namespace number of @uri, as the parser reported it, with a
 * reference taken; *@empty tells whether the trimmed URI is empty, and
 * *@hold, when not NULL, is the slot's lookup the reference went
 * through. */
GQuark
take_namespace (MuvexXmppReaderPrivate *priv, const xmlChar *uri, gboolean *empty, gpointer *hold)
{
  NsSlot *slot = NULL;
  for (NsSlot &s : priv->ns_slots)
    if (s.uri == uri)
      {
        slot = &s;
        break;
      }
  /* A quark is the URI's for ever; a peer's own number, until a quark is
   * made that could be the URI's. */
  if (slot != NULL && (!_muvex_node_ns_is_peer (slot->ns) || g_quark_to_string (slot->horizon) == NULL))
    {
      if (slot->hold != NULL)
        _muvex_node_ns_ref_held (slot->hold);
      *empty = slot->empty;
      *hold = slot->hold;
      return slot->ns;
    }

  /* First seen here, or a peer's number maybe outdated. */
  if (slot == NULL)
    slot = &priv->ns_slots[priv->ns_slot_next++ % NS_SLOTS];
  clear_slot (slot);
  gchar *copy;
  const gchar *ns = strip_ns (uri, &copy);
  slot->uri = uri;
  slot->horizon = _muvex_node_quark_horizon ();
  slot->ns = _muvex_node_ns_for_peer_uri (ns);
  slot->hold = _muvex_node_ns_hold (slot->ns);
  slot->empty = *ns == '\0';
  g_free (copy);
  *empty = slot->empty;
  *hold = NULL;
  return slot->ns;
}

void
start_element_ns (void *user_data, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri,
    int nb_namespaces, const xmlChar **namespaces, int nb_attributes, int nb_defaulted,
    const xmlChar **attributes)
{
  (void) prefix;
  (void) nb_namespaces;
  (void) namespaces;
  (void) nb_defaulted;

  MuvexXmppReader *self = static_cast<MuvexXmppReader *> (user_data);
  MuvexXmppReaderPrivate *priv = self->priv;
  const gchar *name = reinterpret_cast<const gchar *> (localname);

  if (priv->stream_mode && priv->depth == 0)
    {
      gchar *ns_copy;
      const gchar *ns = strip_ns (uri, &ns_copy);
      handle_stream_open (self, name, ns, nb_attributes, attributes);
      g_free (ns_copy);
      return;
    }

  if (priv->error != NULL)
    return;

  if (priv->parser != NULL && priv->parser->dict != NULL
      && gsize (xmlDictSize (priv->parser->dict)) > MAX_STREAM_NAMES)
    {
      gchar *message
          = g_strdup_printf ("More than %" G_GSIZE_FORMAT " distinct names in the stream", MAX_STREAM_NAMES);
      refuse (self, message);
      g_free (message);
      return;
    }

  guint stanza_level = priv->stream_mode ? 1 : 0;
  if (priv->depth - stanza_level >= MAX_STANZA_DEPTH)
    {
      record_error (self, g_error_new (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
                              "Stanza nested deeper than %u elements", MAX_STANZA_DEPTH));
      if (priv->parser != NULL)
        xmlStopParser (priv->parser);
      return;
    }

  /* The parser has checked that every name and value is valid UTF-8 (it
   * stops at the first byte that is not), so the texts are taken as they
   * are.  Most tags have a few attributes: those live on the stack. */
  MuvexParsedAttribute attrs_here[TAG_ATTRIBUTES_HERE];
  MuvexParsedAttribute *attrs = attrs_here;
  if (G_UNLIKELY (nb_attributes > int (TAG_ATTRIBUTES_HERE)))
    attrs = g_new (MuvexParsedAttribute, nb_attributes);

  if (priv->stanza == NULL)
    priv->stanza_size = 0;
  gsize name_len = strlen (name);
  gsize bytes = name_len;
  for (int k = 0; k < nb_attributes; k++)
    {
      const xmlChar **attr = attributes + 5 * k;
      MuvexParsedAttribute &a = attrs[k];
      a.key = reinterpret_cast<const gchar *> (attr[0]);
      a.key_len = strlen (a.key);
      a.value = reinterpret_cast<const gchar *> (attr[3]);
      a.value_len = attr[4] - attr[3];
      bytes += a.key_len + a.value_len;
    }
  if (!account_stanza_bytes (self, bytes))
    {
      if (attrs != attrs_here)
        g_free (attrs);
      return;
    }

  /* Each attribute is completed where it is; xml:lang is taken out. */
  const gchar *lang = NULL;
  gsize lang_len = 0;
  gsize n_attrs = 0;
  for (int k = 0; k < nb_attributes; k++)
    {
      const xmlChar **attr = attributes + 5 * k;
      const gchar *aprefix = reinterpret_cast<const gchar *> (attr[1]);
      MuvexParsedAttribute &a = attrs[n_attrs];

      if (gsize (k) != n_attrs)
        a = attrs[k];
      a.prefix = NULL;
      a.prefix_len = 0;
      a.ns = 0;
      if (aprefix == NULL)
        {
          n_attrs++;
          continue;
        }
      if (strcmp (aprefix, "xml") == 0 && strcmp (a.key, "lang") == 0)
        {
          lang = a.value;
          lang_len = a.value_len;
          continue;
        }
      /* A prefix the peer never declared names no namespace. */
      if (attr[2] != NULL)
        {
          gboolean empty;
          gpointer hold;
          a.ns = take_namespace (priv, attr[2], &empty, &hold);
          /* A namespace this process knows gets the peer's prefix
           * registered, and keeps it unless the URI is empty; a peer's own
           * namespace keeps the prefix with the attribute only. */
          if (!_muvex_node_ns_register_prefix (a.ns, aprefix) || !empty)
            {
              a.prefix = aprefix;
              a.prefix_len = strlen (aprefix);
            }
        }
      n_attrs++;
    }

  GQuark ns;
  gboolean empty;
  gpointer hold = NULL;
  if (uri != NULL)
    ns = take_namespace (priv, uri, &empty, &hold);
  else if (priv->stanza == NULL)
    ns = _muvex_node_ns_for_peer_uri (priv->default_namespace);
  else
    {
      ns = priv->node->ns;
      if (_muvex_node_ns_is_peer (ns))
        _muvex_node_ns_ref (ns);
    }
  MuvexNode *node = _muvex_node_new_parsed (&priv->arena, name, name_len, ns, hold, attrs, n_attrs);
  if (attrs != attrs_here)
    g_free (attrs);
  if (lang != NULL)
    muvex_node_set_language_n (node, lang, lang_len);

  if (priv->stanza == NULL)
    {
      priv->node = node;
      priv->stanza = static_cast<MuvexStanza *> (_muvex_node_tree_new_adopting (MUVEX_TYPE_STANZA, node));
    }
  else
    {
      _muvex_node_append_parsed_child (priv->node, &priv->last_child, node);
      priv->ancestors->push_back ({ priv->node, priv->last_child });
      priv->node = node;
    }
  if (priv->texts->size () <= priv->ancestors->size ())
    priv->texts->push_back ({ NULL, 0, 0 });
  priv->last_child = NULL;

  priv->depth++;
}

void
end_element_ns (void *user_data, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri)
{
  (void) localname;
  (void) prefix;
  (void) uri;

  MuvexXmppReader *self = static_cast<MuvexXmppReader *> (user_data);
  MuvexXmppReaderPrivate *priv = self->priv;
  guint stanza_level = priv->stream_mode ? 1 : 0;

  if (priv->depth == 0 || priv->error != NULL)
    return;
  priv->depth--;

  if (priv->node != NULL)
    {
      TextBuffer *text = &(*priv->texts)[priv->ancestors->size ()];
      if (text->len > 0)
        _muvex_node_set_parsed_content (&priv->arena, priv->node, text->data, text->len);
      text->len = 0;
      if (text->size > KEPT_TEXT_SIZE)
        {
          g_clear_pointer (&text->data, g_free);
          text->size = 0;
        }
    }

  if (priv->stream_mode && priv->depth == 0)
    {
      priv->stanzas->push_back (NULL);
    }
  else if (priv->depth == stanza_level)
    {
      g_assert (priv->ancestors->empty ());
      priv->stanzas->push_back (priv->stanza);
      priv->stanza = NULL;
      priv->node = NULL;
    }
  else
    {
      const OpenElement &parent = priv->ancestors->back ();
      priv->node = parent.node;
      priv->last_child = parent.last_child;
      priv->ancestors->pop_back ();
    }
}

void
characters_cb (void *user_data, const xmlChar *ch, int len)
{
  MuvexXmppReader *self = static_cast<MuvexXmppReader *> (user_data);

  MuvexXmppReaderPrivate *priv = self->priv;

  if (priv->node != NULL)
    {
      if (account_stanza_bytes (self, len))
        text_append (&(*priv->texts)[priv->ancestors->size ()], reinterpret_cast<const gchar *> (ch), len);
      return;
    }
  /* Between stanzas only white space (the keep-alives) may come. */
  for (int i = 0; i < len; i++)
    if (ch[i] != ' ' && ch[i] != '\t' && ch[i] != '\r' && ch[i] != '\n')
      {
        if (priv->error == NULL)
          refuse (self, "Text between stanzas");
        return;
      }
}

void
handle_error (void *user_data, xmlErrorPtr error)
{
  MuvexXmppReader *self = static_cast<MuvexXmppReader *> (user_data);

  if (error->level < XML_ERR_FATAL)
    return;

  gchar *message = g_strdup (error->message != NULL ? error->message : "XML parse error");
  g_strchomp (message);
  record_error (
      self, g_error_new_literal (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR, message));
  g_free (message);
}

xmlSAXHandler *
sax_handler (void)
{
  static xmlSAXHandler handler;
  static gboolean initialised = FALSE;

  if (!initialised)
    {
      memset (&handler, 0, sizeof (handler));
      handler.initialized = XML_SAX2_MAGIC;
      handler.startElementNs = start_element_ns;
      handler.endElementNs = end_element_ns;
      handler.characters = characters_cb;
      handler.serror = handle_error;
      handler.internalSubset = internal_subset_cb;
      handler.entityDecl = entity_decl_cb;
      initialised = TRUE;
    }
  return &handler;
}

void
init_parser (MuvexXmppReader *self)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  priv->parser = xmlCreatePushParserCtxt (sax_handler (), self, NULL, 0, NULL);
  /* Attribute values need the predefined entities and character
   * references substituted; declared entities cannot exist because any
   * document type declaration stops the parser.  Never touch the network. */
  xmlCtxtUseOptions (priv->parser, XML_PARSE_NOENT | XML_PARSE_NONET);
  priv->state = priv->stream_mode ? MUVEX_XMPP_READER_STATE_INITIAL : MUVEX_XMPP_READER_STATE_OPENED;
}

void
clear_parser_state (MuvexXmppReader *self)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  for (MuvexStanza *s : *priv->stanzas)
    if (s != NULL)
      g_object_unref (s);
  priv->stanzas->clear ();

  g_clear_object (&priv->stanza);
  priv->ancestors->clear ();
  for (TextBuffer &text : *priv->texts)
    g_free (text.data);
  priv->texts->clear ();
  priv->last_child = NULL;
  priv->stanza_size = 0;
  priv->scan = SCAN_TEXT;
  priv->scan_attributes = 0;
  priv->reference_length = 0;
  priv->depth = 0;
  priv->node = NULL;

  g_clear_pointer (&priv->to, g_free);
  g_clear_pointer (&priv->from, g_free);
  g_clear_pointer (&priv->version, g_free);
  g_clear_pointer (&priv->lang, g_free);
  g_clear_pointer (&priv->id, g_free);
  g_clear_error (&priv->error);

  if (priv->parser != NULL)
    {
      xmlFreeParserCtxt (priv->parser);
      priv->parser = NULL;
    }
  /* The URIs of the slots went with the parser. */
  for (NsSlot &slot : priv->ns_slots)
    clear_slot (&slot);
  _muvex_node_arena_clear (&priv->arena);
}

void
update_state (MuvexXmppReader *self)
{
  MuvexXmppReaderPrivate *priv = self->priv;

  if (!priv->stanzas->empty () && priv->stanzas->front () == NULL)
    priv->state = priv->error != NULL ? MUVEX_XMPP_READER_STATE_ERROR : MUVEX_XMPP_READER_STATE_CLOSED;
}

} // namespace

static void
muvex_xmpp_reader_init (MuvexXmppReader *self)
{
  self->priv = static_cast<MuvexXmppReaderPrivate *> (muvex_xmpp_reader_get_instance_private (self));
  self->priv->ancestors = new std::vector<OpenElement> ();
  self->priv->texts = new std::vector<TextBuffer> ();
  self->priv->stanzas = new std::deque<MuvexStanza *> ();
  self->priv->stream_mode = TRUE;
  self->priv->default_namespace = g_strdup ("");
}

static void
muvex_xmpp_reader_constructed (GObject *object)
{
  if (G_OBJECT_CLASS (muvex_xmpp_reader_parent_class)->constructed)
    G_OBJECT_CLASS (muvex_xmpp_reader_parent_class)->constructed (object);

  init_parser (MUVEX_XMPP_READER (object));
}

static void
muvex_xmpp_reader_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexXmppReaderPrivate *priv = MUVEX_XMPP_READER (object)->priv;

  switch (property_id)
    {
    case PROP_STREAMING_MODE:
      priv->stream_mode = g_value_get_boolean (value);
      break;
    case PROP_DEFAULT_NAMESPACE:
      g_free (priv->default_namespace);
      priv->default_namespace = g_value_dup_string (value);
      if (priv->default_namespace == NULL)
        priv->default_namespace = g_strdup ("");
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_reader_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexXmppReaderPrivate *priv = MUVEX_XMPP_READER (object)->priv;

  switch (property_id)
    {
    case PROP_STREAMING_MODE:
      g_value_set_boolean (value, priv->stream_mode);
      break;
    case PROP_DEFAULT_NAMESPACE:
      g_value_set_string (value, priv->default_namespace);
      break;
    case PROP_TO:
      g_value_set_string (value, priv->to);
      break;
    case PROP_FROM:
      g_value_set_string (value, priv->from);
      break;
    case PROP_VERSION:
      g_value_set_string (value, priv->version);
      break;
    case PROP_LANG:
      g_value_set_string (value, priv->lang);
      break;
    case PROP_ID:
      g_value_set_string (value, priv->id);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_reader_dispose (GObject *object)
{
  MuvexXmppReader *self = MUVEX_XMPP_READER (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  clear_parser_state (self);

  G_OBJECT_CLASS (muvex_xmpp_reader_parent_class)->dispose (object);
}

static void
muvex_xmpp_reader_finalize (GObject *object)
{
  MuvexXmppReaderPrivate *priv = MUVEX_XMPP_READER (object)->priv;

  delete priv->stanzas;
  delete priv->ancestors;
  delete priv->texts;
  g_clear_error (&priv->error);
  g_free (priv->default_namespace);

  G_OBJECT_CLASS (muvex_xmpp_reader_parent_class)->finalize (object);
}

static void
muvex_xmpp_reader_class_init (MuvexXmppReaderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GParamFlags ro = static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  GParamFlags construct
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);

  klass->stream_element_name = "stream";
  klass->stream_element_ns = MUVEX_NS_STREAM;

  object_class->constructed = muvex_xmpp_reader_constructed;
  object_class->set_property = muvex_xmpp_reader_set_property;
  object_class->get_property = muvex_xmpp_reader_get_property;
  object_class->dispose = muvex_xmpp_reader_dispose;
  object_class->finalize = muvex_xmpp_reader_finalize;

  g_object_class_install_property (object_class, PROP_STREAMING_MODE,
      g_param_spec_boolean ("streaming-mode", "streaming-mode",
          "Whether the xml to be read is one big stream or separate documents", TRUE, construct));
  g_object_class_install_property (object_class, PROP_DEFAULT_NAMESPACE,
      g_param_spec_string ("default-namespace", "default namespace",
          "The default namespace for the root element of the document. "
          "Only meaningful if streaming-mode is FALSE.",
          "", construct));
  g_object_class_install_property (object_class, PROP_TO,
      g_param_spec_string ("to", "to", "to attribute in the xml stream opening", NULL, ro));
  g_object_class_install_property (object_class, PROP_FROM,
      g_param_spec_string ("from", "from", "from attribute in the xml stream opening", NULL, ro));
  g_object_class_install_property (object_class, PROP_VERSION,
      g_param_spec_string ("version", "version", "version attribute in the xml stream opening", NULL, ro));
  g_object_class_install_property (object_class, PROP_LANG,
      g_param_spec_string ("lang", "lang", "xml:lang attribute in the xml stream opening", NULL, ro));
  g_object_class_install_property (object_class, PROP_ID,
      g_param_spec_string ("id", "ID", "id attribute in the xml stream opening", NULL, ro));
}

extern "C" {

MuvexXmppReader *
muvex_xmpp_reader_new (void)
{
  return MUVEX_XMPP_READER (g_object_new (MUVEX_TYPE_XMPP_READER, NULL));
}

MuvexXmppReader *
muvex_xmpp_reader_new_no_stream (void)
{
  return MUVEX_XMPP_READER (g_object_new (MUVEX_TYPE_XMPP_READER, "streaming-mode", FALSE, NULL));
}

MuvexXmppReader *
muvex_xmpp_reader_new_no_stream_ns (const gchar *default_namespace)
{
  return MUVEX_XMPP_READER (g_object_new (
      MUVEX_TYPE_XMPP_READER, "streaming-mode", FALSE, "default-namespace", default_namespace, NULL));
}

MuvexXmppReaderState
muvex_xmpp_reader_get_state (MuvexXmppReader *reader)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_READER (reader), MUVEX_XMPP_READER_STATE_ERROR);
  return reader->priv->state;
}

void
muvex_xmpp_reader_push (MuvexXmppReader *reader, const guint8 *data, gsize length)
{
  g_return_if_fail (MUVEX_IS_XMPP_READER (reader));
  MuvexXmppReaderPrivate *priv = reader->priv;
  g_return_if_fail (priv->state < MUVEX_XMPP_READER_STATE_CLOSED);

  /* After a failure the parser has stopped; nothing more is parsed. */
  if (priv->error == NULL)
    {
      gsize allowed = count_attributes (priv, data, length);
      gboolean too_many = allowed < length;
      gsize referenced = check_references (priv, data, allowed);
      gboolean too_long = referenced < allowed;
      if (too_long)
        too_many = FALSE;
      length = referenced;

      /* The parser looks ahead only so far into one piece of input (a
         larger piece ends it with "Huge input lookup"): a large buffer is
         fed in parts of a size a read from the network has. */
      while (length > 0 && priv->error == NULL)
        {
          int chunk = length > PARSE_PIECE_SIZE ? PARSE_PIECE_SIZE : static_cast<int> (length);
          xmlParseChunk (priv->parser, reinterpret_cast<const char *> (data), chunk, 0);
          data += chunk;
          length -= chunk;
        }

      if (too_many && priv->error == NULL)
        {
          record_error (reader, g_error_new (MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
                                    "Tag with more than %u attributes", MAX_TAG_ATTRIBUTES));
          xmlStopParser (priv->parser);
        }
      if (too_long && priv->error == NULL)
        {
          gchar *message
              = g_strdup_printf ("Reference longer than %" G_GSIZE_FORMAT " bytes", MAX_REFERENCE_LENGTH);
          refuse (reader, message);
          g_free (message);
        }
    }

  update_state (reader);
}

MuvexStanza *
muvex_xmpp_reader_peek_stanza (MuvexXmppReader *reader)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_READER (reader), NULL);
  MuvexXmppReaderPrivate *priv = reader->priv;
  return priv->stanzas->empty () ? NULL : priv->stanzas->front ();
}

MuvexStanza *
muvex_xmpp_reader_pop_stanza (MuvexXmppReader *reader)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_READER (reader), NULL);
  MuvexXmppReaderPrivate *priv = reader->priv;

  if (priv->stanzas->empty ())
    return NULL;

  MuvexStanza *s = priv->stanzas->front ();
  priv->stanzas->pop_front ();
  update_state (reader);

  if (!priv->stream_mode)
    priv->state = MUVEX_XMPP_READER_STATE_CLOSED;

  return s;
}

GError *
muvex_xmpp_reader_get_error (MuvexXmppReader *reader)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_READER (reader), NULL);
  return reader->priv->error != NULL ? g_error_copy (reader->priv->error) : NULL;
}

void
muvex_xmpp_reader_reset (MuvexXmppReader *reader)
{
  g_return_if_fail (MUVEX_IS_XMPP_READER (reader));
  clear_parser_state (reader);
  init_parser (reader);
}

} // extern "C"
