// MuvexJingleMediaRtp: audio and video contents, their payload types,
// feedback messages and header extensions in each Jingle dialect.
#include "muvex-jingle-internal.h"
#include "muvex/muvex-utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The two descriptions are owned by the object and freed in media_rtp_dispose. GObject hands out
// private data zeroed, so they start as NULL, and other methods use that NULL to tell a first
// description from an update.
struct _MuvexJingleMediaRtpPrivate {
  MuvexJingleMediaDescription *local_media_description;
  // Holds borrowed codecs: the links belong to this list, but the codecs belong to
  // local_media_description. It is non-NULL only while an update is being sent, so free it with
  // g_list_free and never with jingle_media_rtp_free_codecs, which would free the codecs twice.
  GList *local_codec_updates;
  MuvexJingleMediaDescription *remote_media_description;
  // Can be given at construction. If it is still MUVEX_JINGLE_MEDIA_TYPE_NONE, parse_description
  // works it out from the first description it accepts.
  MuvexJingleMediaType media_type;
  gboolean remote_mute;
  // This flag and has_rtp_hdrext decide whether produce_description writes the matching elements.
  // Either the peer's capabilities or its use of the elements in a description turns them on, and
  // nothing here turns them off again.
  gboolean has_rtcp_fb;
  gboolean has_rtp_hdrext;
  // GObject may run dispose more than once on an object, so the release of the fields is guarded
  // by this flag.
  gboolean dispose_has_run;
};

// Besides the type function, this macro generates muvex_jingle_media_rtp_parent_class and the
// instance-private getter, which dispose and init use below.
G_DEFINE_TYPE_WITH_PRIVATE (MuvexJingleMediaRtp, muvex_jingle_media_rtp, MUVEX_TYPE_JINGLE_CONTENT)

enum {
  // Numbering starts at 1 because GObject reserves property id 0.
  PROP_MEDIA_TYPE = 1,
  PROP_REMOTE_MUTE,
};

enum {
  REMOTE_MEDIA_DESCRIPTION,
  N_SIGNALS
};
// Filled in by class_init, which runs before the first instance exists, so parse_description can
// rely on the id when it emits.
static guint signals[N_SIGNALS];

/* Records. */

MuvexJingleFeedbackMessage *
muvex_jingle_feedback_message_new (const gchar *type, const gchar *subtype)
{
  // Both strings are copied, so the caller keeps its own. A NULL argument stays NULL, but
  // feedback_equal needs real strings, which is why parse_rtcp_fb passes "" when there is no
  // subtype.
  MuvexJingleFeedbackMessage *fb = g_slice_new0 (MuvexJingleFeedbackMessage);
  fb->type = g_strdup (type);
  fb->subtype = g_strdup (subtype);
  return fb;
}

void
muvex_jingle_feedback_message_free (MuvexJingleFeedbackMessage *fb)
{
  if (fb == NULL)
    return;
  g_free (fb->type);
  g_free (fb->subtype);
  g_slice_free (MuvexJingleFeedbackMessage, fb);
}

// The unused second parameter gives this the GCopyFunc signature that g_list_copy_deep calls.
static gpointer
feedback_copy (gconstpointer p, gpointer)
{
  const MuvexJingleFeedbackMessage *fb = static_cast<const MuvexJingleFeedbackMessage *> (p);
  return muvex_jingle_feedback_message_new (fb->type, fb->subtype);
}

// Case is ignored in both fields, so "NACK"/"pli" equals "nack"/"PLI". None of the four strings
// may be NULL.
static gboolean
feedback_equal (const MuvexJingleFeedbackMessage *a, const MuvexJingleFeedbackMessage *b)
{
  return !g_ascii_strcasecmp (a->type, b->type) && !g_ascii_strcasecmp (a->subtype, b->subtype);
}

// Frees the messages as well as the links, so use it only on lists that own their messages, not on
// the shallow "common" list in muvex_jingle_media_description_simplify.
static void
free_feedback_list (GList *l)
{
  g_list_free_full (l, (GDestroyNotify) muvex_jingle_feedback_message_free);
}

MuvexJingleRtpHeaderExtension *
muvex_jingle_rtp_header_extension_new (guint id, MuvexJingleContentSenders senders, const gchar *uri)
{
  MuvexJingleRtpHeaderExtension *h = g_slice_new0 (MuvexJingleRtpHeaderExtension);
  h->id = id;
  h->senders = senders;
  h->uri = g_strdup (uri);
  return h;
}

void
muvex_jingle_rtp_header_extension_free (MuvexJingleRtpHeaderExtension *h)
{
  if (h == NULL)
    return;
  g_free (h->uri);
  g_slice_free (MuvexJingleRtpHeaderExtension, h);
}

// The name is copied, while a given params table is shared by taking a reference. The caller keeps
// its own reference and must still release it.
JingleMediaRtpCodec *
jingle_media_rtp_codec_new (guint id, const gchar *name, guint clockrate, guint channels, GHashTable *params)
{
  JingleMediaRtpCodec *p = g_slice_new0 (JingleMediaRtpCodec);
  p->id = id;
  p->name = g_strdup (name);
  p->clockrate = clockrate;
  p->channels = channels;
  // G_MAXUINT marks an interval that was not set. Zero is a real value and has to stay distinct
  // from it, because simplify and parse_description test for the marker.
  p->trr_int = G_MAXUINT;
  // A table made here frees its keys and values with g_free, so whatever is inserted must be a
  // heap copy, as parse_description does with g_strdup.
  if (params != NULL)
    p->params = g_hash_table_ref (params);
  else
    p->params = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  return p;
}

void
jingle_media_rtp_codec_free (JingleMediaRtpCodec *p)
{
  if (p == NULL)
    return;
  // Drops one reference only; the table lives on if a copied codec or an updated remote codec
  // still holds it.
  g_hash_table_unref (p->params);
  g_free (p->name);
  free_feedback_list (p->feedback_msgs);
  g_slice_free (JingleMediaRtpCodec, p);
}

void
jingle_media_rtp_free_codecs (GList *codecs)
{
  g_list_free_full (codecs, (GDestroyNotify) jingle_media_rtp_codec_free);
}

// The new list has its own codecs, but each shares its params table with the original. Inserting
// into one codec's table would therefore show in both; to change one alone, give it a new table,
// as parse_description does for the remote codecs.
GList *
jingle_media_rtp_copy_codecs (GList *codecs)
{
  GList *out = NULL;
  for (GList *l = codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *c = static_cast<JingleMediaRtpCodec *> (l->data);
      JingleMediaRtpCodec *n
          = jingle_media_rtp_codec_new (c->id, c->name, c->clockrate, c->channels, c->params);
      // The constructor leaves the interval unset, so it has to be carried over separately.
      n->trr_int = c->trr_int;
      out = g_list_prepend (out, n);
    }
  // Prepending and reversing once keeps the order without walking the list for each append.
  return g_list_reverse (out);
}

MuvexJingleMediaDescription *
muvex_jingle_media_description_new (void)
{
  MuvexJingleMediaDescription *md = g_slice_new0 (MuvexJingleMediaDescription);
  // Without this the zeroed record would claim an interval of 0 instead of having none.
  md->trr_int = G_MAXUINT;
  return md;
}

void
muvex_jingle_media_description_free (MuvexJingleMediaDescription *md)
{
  if (md == NULL)
    return;
  jingle_media_rtp_free_codecs (md->codecs);
  g_list_free_full (md->hdrexts, (GDestroyNotify) muvex_jingle_rtp_header_extension_free);
  free_feedback_list (md->feedback_msgs);
  g_slice_free (MuvexJingleMediaDescription, md);
}

// The caller owns the result and frees it with muvex_jingle_media_description_free. Header
// extensions and description-level feedback messages are duplicated; codecs go through
// jingle_media_rtp_copy_codecs and so share their params tables.
MuvexJingleMediaDescription *
muvex_jingle_media_description_copy (MuvexJingleMediaDescription *md)
{
  g_return_val_if_fail (md != NULL, NULL);
  MuvexJingleMediaDescription *n = muvex_jingle_media_description_new ();
  n->codecs = jingle_media_rtp_copy_codecs (md->codecs);
  for (GList *l = md->hdrexts; l != NULL; l = l->next)
    {
      MuvexJingleRtpHeaderExtension *h = static_cast<MuvexJingleRtpHeaderExtension *> (l->data);
      n->hdrexts
          = g_list_prepend (n->hdrexts, muvex_jingle_rtp_header_extension_new (h->id, h->senders, h->uri));
    }
  n->hdrexts = g_list_reverse (n->hdrexts);
  n->trr_int = md->trr_int;
  n->feedback_msgs = g_list_copy_deep (md->feedback_msgs, feedback_copy, NULL);
  return n;
}

// Moves feedback settings that all codecs share up to the description. For example, with codec A
// having "nack" and "nack"/"pli", codec B having only "nack", and both with interval 100, the
// description ends with "nack" and 100, A keeps "nack"/"pli", B keeps no messages, and both
// intervals become G_MAXUINT.
void
muvex_jingle_media_description_simplify (MuvexJingleMediaDescription *md)
{
  g_return_if_fail (md != NULL);
  guint trr_int = 0;
  gboolean trr_int_all_equal = TRUE;
  GList *common = NULL;
  gboolean first = TRUE;

  for (GList *l = md->codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *c = static_cast<JingleMediaRtpCodec *> (l->data);
      // The first codec seeds the candidates, and the later ones can only remove from them. The
      // list copy is shallow: its messages still belong to that codec.
      if (first)
        {
          trr_int = c->trr_int;
          common = g_list_copy (c->feedback_msgs);
          first = FALSE;
          continue;
        }
      if (c->trr_int != trr_int)
        trr_int_all_equal = FALSE;
      // Intersects the candidates with this codec's messages. The next link is read first because
      // the current one may be deleted.
      for (GList *m = common; m != NULL;)
        {
          GList *next = m->next;
          gboolean found = FALSE;
          for (GList *k = c->feedback_msgs; k != NULL && !found; k = k->next)
            found = feedback_equal (static_cast<MuvexJingleFeedbackMessage *> (m->data),
                static_cast<MuvexJingleFeedbackMessage *> (k->data));
          if (!found)
            common = g_list_delete_link (common, m);
          m = next;
        }
      // Stop only when both results are settled: no shared message can come back, and the
      // intervals already differ.
      if (common == NULL && !trr_int_all_equal)
        break;
    }

  gboolean trr_moved = FALSE;
  // An interval that every codec leaves unset counts as equal but gives nothing to move, hence the
  // test for G_MAXUINT.
  if (trr_int != G_MAXUINT && trr_int_all_equal)
    {
      md->trr_int = trr_int;
      trr_moved = TRUE;
    }
  if (common != NULL)
    {
      // The shared messages must be deep-copied before the loop below frees the codecs' own, since
      // "common" only borrows them.
      free_feedback_list (md->feedback_msgs);
      md->feedback_msgs = g_list_copy_deep (common, feedback_copy, NULL);
      g_list_free (common);
    }
  // Messages that were on the description beforehand also count: even if nothing moved just now,
  // codecs repeating them still need the duplicates removed.
  if (!trr_moved && md->feedback_msgs == NULL)
    return;
  for (GList *l = md->codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *c = static_cast<JingleMediaRtpCodec *> (l->data);
      if (trr_moved)
        c->trr_int = G_MAXUINT;
      for (GList *m = c->feedback_msgs; m != NULL;)
        {
          GList *next = m->next;
          for (GList *k = md->feedback_msgs; k != NULL; k = k->next)
            if (feedback_equal (static_cast<MuvexJingleFeedbackMessage *> (m->data),
                    static_cast<MuvexJingleFeedbackMessage *> (k->data)))
              {
                // Free the message before its link goes, as g_list_delete_link releases only the
                // link and the pointer would be lost.
                muvex_jingle_feedback_message_free (static_cast<MuvexJingleFeedbackMessage *> (m->data));
                c->feedback_msgs = g_list_delete_link (c->feedback_msgs, m);
                break;
              }
          m = next;
        }
    }
}

/* Comparing codecs. */

static gboolean
compare_codec (JingleMediaRtpCodec *old, JingleMediaRtpCodec *n, gboolean *changed, GError **e)
{
  *changed = FALSE;
  // Checks whether codec n may replace the known codec with the same id. FALSE with an error means
  // an illegal change: an unknown id, or a different name, clockrate or channel count. TRUE means
  // it is allowed, and *changed then tells whether the parameters differ.
  if (old == NULL)
    {
      _muvex_jingle_bad_request (e, "Codec with id %u ('%s') unknown", n->id, n->name);
      return FALSE;
    }
  if (g_ascii_strcasecmp (old->name, n->name))
    {
      _muvex_jingle_bad_request (
          e, "tried to change codec %u's name from %s to %s", n->id, old->name, n->name);
      return FALSE;
    }
  if (old->clockrate != n->clockrate)
    {
      _muvex_jingle_bad_request (e, "tried to change codec %u (%s)'s clockrate from %u to %u", n->id, n->name,
          old->clockrate, n->clockrate);
      return FALSE;
    }
  // A stored count of 0 means it was never given, so any new count passes. The reverse does not
  // hold: going from 2 to 0 is refused.
  if (old->channels != 0 && old->channels != n->channels)
    {
      _muvex_jingle_bad_request (e, "tried to change codec %u (%s)'s channels from %u to %u", n->id, n->name,
          old->channels, n->channels);
      return FALSE;
    }
  // Comparing sizes first makes the one-way walk below enough. With equal sizes, a key found only
  // in the new table means some old key is missing from it, and the lookup of that old key exposes
  // the difference.
  if (g_hash_table_size (old->params) != g_hash_table_size (n->params))
    {
      *changed = TRUE;
      return TRUE;
    }
  GHashTableIter it;
  gpointer key, value;
  g_hash_table_iter_init (&it, old->params);
  while (g_hash_table_iter_next (&it, &key, &value))
    if (muvex_strdiff (static_cast<const gchar *> (value),
            static_cast<const gchar *> (g_hash_table_lookup (n->params, key))))
      {
        *changed = TRUE;
        break;
      }
  return TRUE;
}

// Builds a lookup from id to codec. The ids are stored directly in the key pointers, which is why
// the hash and equality functions are NULL. Codecs are borrowed, so the list must outlive the
// table, and if an id occurs twice the later codec wins.
static GHashTable *
index_codecs (GList *codecs)
{
  GHashTable *t = g_hash_table_new (NULL, NULL);
  for (GList *l = codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *c = static_cast<JingleMediaRtpCodec *> (l->data);
      g_hash_table_insert (t, GUINT_TO_POINTER (c->id), c);
    }
  return t;
}

// Collects in *changed the new codecs whose parameters differ from the old ones. With old codecs
// 96 and 97, and a new list holding 97 with another parameter value, the result is just 97;
// leaving out 96 is no error. The list borrows from new_codecs, so free only its links, and before
// those codecs go.
gboolean
jingle_media_rtp_compare_codecs (GList *old, GList *new_codecs, GList **changed, GError **e)
{
  // The caller must pass a pointer to an empty list, because results are prepended to whatever is
  // there.
  g_return_val_if_fail (changed != NULL && *changed == NULL, FALSE);
  GHashTable *by_id = index_codecs (old);
  gboolean ok = TRUE;
  for (GList *l = new_codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *n = static_cast<JingleMediaRtpCodec *> (l->data);
      gboolean differs;
      if (!compare_codec (
              static_cast<JingleMediaRtpCodec *> (g_hash_table_lookup (by_id, GUINT_TO_POINTER (n->id))), n,
              &differs, e))
        {
          ok = FALSE;
          break;
        }
      if (differs)
        *changed = g_list_prepend (*changed, n);
    }
  g_hash_table_unref (by_id);
  // On failure a partly filled list is dropped, so callers see NULL and have nothing to clean up.
  if (!ok)
    g_clear_pointer (changed, g_list_free);
  return ok;
}

/* The object. */

static void
muvex_jingle_media_rtp_init (MuvexJingleMediaRtp *self)
{
  self->priv = static_cast<MuvexJingleMediaRtpPrivate *> (muvex_jingle_media_rtp_get_instance_private (self));
}

static void
media_rtp_dispose (GObject *object)
{
  MuvexJingleMediaRtpPrivate *priv = MUVEX_JINGLE_MEDIA_RTP (object)->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      // Frees links only; the codecs they point to go with the local description on the next line.
      g_clear_pointer (&priv->local_codec_updates, g_list_free);
      g_clear_pointer (&priv->local_media_description, muvex_jingle_media_description_free);
      g_clear_pointer (&priv->remote_media_description, muvex_jingle_media_description_free);
    }
  // Chaining up stays outside the guard so that the parent's dispose runs on each call.
  G_OBJECT_CLASS (muvex_jingle_media_rtp_parent_class)->dispose (object);
}

static void
media_rtp_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexJingleMediaRtpPrivate *priv = MUVEX_JINGLE_MEDIA_RTP (object)->priv;
  switch (property_id)
    {
    case PROP_MEDIA_TYPE:
      g_value_set_uint (value, priv->media_type);
      break;
    case PROP_REMOTE_MUTE:
      g_value_set_boolean (value, priv->remote_mute);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
media_rtp_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexJingleMediaRtpPrivate *priv = MUVEX_JINGLE_MEDIA_RTP (object)->priv;
  switch (property_id)
    {
    case PROP_MEDIA_TYPE:
      priv->media_type = MuvexJingleMediaType (g_value_get_uint (value));
      break;
    case PROP_REMOTE_MUTE:
      // Only the flag is stored. GObject emits the notify signal for g_object_set itself, as the
      // property is not installed with explicit notification.
      priv->remote_mute = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

// Names the RTP and RTCP components of a Google transport, numbered 1 and 2; other transports are
// left alone.
static void
transport_created (MuvexJingleContent *content, MuvexJingleTransportIface *t)
{
  MuvexJingleMediaRtp *self = MUVEX_JINGLE_MEDIA_RTP (content);
  if (!MUVEX_IS_JINGLE_TRANSPORT_GOOGLE (t))
    return;
  MuvexJingleTransportGoogle *g = MUVEX_JINGLE_TRANSPORT_GOOGLE (t);
  MuvexJingleSession *sess = content->session;
  // The "video_" names need a video content plus either a Google dialect or a peer with one of the
  // two capabilities tested. Audio contents, and video towards any other peer, get the plain "rtp"
  // and "rtcp".
  if (self->priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_VIDEO
      && (MUVEX_JINGLE_DIALECT_IS_GOOGLE (muvex_jingle_session_get_dialect (sess))
          || muvex_jingle_session_peer_has_cap (sess, "\agoogle-webmail-client")
          || muvex_jingle_session_peer_has_cap (sess, "zndroid-gtalk-client")))
    {
      jingle_transport_google_set_component_name (g, "video_rtp", 1);
      jingle_transport_google_set_component_name (g, "video_rtcp", 2);
    }
  else
    {
      jingle_transport_google_set_component_name (g, "rtp", 1);
      jingle_transport_google_set_component_name (g, "rtcp", 2);
    }
}

/* Parsing. */

static gboolean
parse_uint (const gchar *s, gulong *out)
{
  // strtoul itself would skip spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (s == NULL || !g_ascii_isdigit (*s))
    return FALSE;
  gchar *end;
  // strtoul reports overflow through errno but never clears it, so an older error would otherwise
  // look like a failure here.
  errno = 0;
  gulong v = strtoul (s, &end, 10);
  // The whole string has to be consumed: "12" passes, "12x" does not, and *out is then left
  // untouched.
  if (errno != 0 || *end != '\0')
    return FALSE;
  *out = v;
  return TRUE;
}

// Returns a new message owned by the caller, or NULL if the namespace or the type is missing. What
// NULL leads to depends on the level: parse_description skips it inside a payload type but rejects
// the whole description when it stands directly below the description.
static MuvexJingleFeedbackMessage *
parse_rtcp_fb (MuvexNode *node)
{
  if (!muvex_node_has_ns (node, MUVEX_NS_JINGLE_RTCP_FB))
    return NULL;
  const gchar *type = muvex_node_get_attribute (node, "type");
  if (type == NULL)
    return NULL;
  const gchar *subtype = muvex_node_get_attribute (node, "subtype");
  return muvex_jingle_feedback_message_new (type, subtype != NULL ? subtype : "");
}

// Laxer than parse_uint: text after the number is ignored, so "100ms" gives 100. Only a value
// without any leading number fails, and *out is then not written.
static gboolean
parse_trr_int (MuvexNode *node, guint *out)
{
  if (!muvex_node_has_ns (node, MUVEX_NS_JINGLE_RTCP_FB))
    return FALSE;
  const gchar *value = muvex_node_get_attribute (node, "value");
  if (value == NULL)
    return FALSE;
  gchar *end;
  glong v = strtol (value, &end, 10);
  if (end == value)
    return FALSE;
  *out = guint (v);
  return TRUE;
}

static MuvexJingleRtpHeaderExtension *
parse_hdrext (MuvexNode *node)
{
  gulong id;
  // Accepts 1 to 256 and 4096 to 4351. The range test also ensures that the id fits the narrowing
  // to guint at the end.
  if (!parse_uint (muvex_node_get_attribute (node, "id"), &id)
      || !((id >= 1 && id <= 256) || (id >= 4096 && id <= 4351)))
    return NULL;
  const gchar *senders_s = muvex_node_get_attribute (node, "senders");
  MuvexJingleContentSenders senders;
  // A missing attribute means both sides send. produce_description relies on the same default when
  // it leaves the attribute out.
  if (senders_s == NULL || !g_ascii_strcasecmp (senders_s, "both"))
    senders = MUVEX_JINGLE_CONTENT_SENDERS_BOTH;
  else if (!g_ascii_strcasecmp (senders_s, "initiator"))
    senders = MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR;
  else if (!g_ascii_strcasecmp (senders_s, "responder"))
    senders = MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER;
  else
    return NULL;
  const gchar *uri = muvex_node_get_attribute (node, "uri");
  if (uri == NULL)
    return NULL;
  return muvex_jingle_rtp_header_extension_new (guint (id), senders, uri);
}

// Reads the peer's description into a fresh record, then either adopts it as the first one or uses
// it to update the parameters of the stored one. On failure it sets the error, frees the fresh
// record and returns before the signal is emitted.
static void
parse_description (MuvexJingleContent *content, MuvexNode *desc_node, GError **error)
{
  MuvexJingleMediaRtp *self = MUVEX_JINGLE_MEDIA_RTP (content);
  MuvexJingleMediaRtpPrivate *priv = self->priv;
  MuvexJingleDialect dialect = muvex_jingle_session_get_dialect (content->session);
  if (desc_node == NULL)
    {
      _muvex_jingle_bad_request (error, "invalid description");
      return;
    }

  // Worked out in a local variable and stored only after the children have parsed, so a malformed
  // description does not fix the content's type.
  MuvexJingleMediaType mtype = priv->media_type;
  if (mtype == MUVEX_JINGLE_MEDIA_TYPE_NONE)
    {
      if (muvex_node_has_ns (desc_node, MUVEX_NS_JINGLE_RTP))
        {
          const gchar *media = muvex_node_get_attribute (desc_node, "media");
          if (media == NULL)
            {
              _muvex_jingle_bad_request (error, "missing required media type attribute");
              return;
            }
          if (!strcmp (media, "audio"))
            mtype = MUVEX_JINGLE_MEDIA_TYPE_AUDIO;
          else if (!strcmp (media, "video"))
            mtype = MUVEX_JINGLE_MEDIA_TYPE_VIDEO;
          else
            {
              _muvex_jingle_bad_request (error, "unknown media type %s", media);
              return;
            }
        }
      else if (muvex_node_has_ns (desc_node, MUVEX_NS_JINGLE_DRAFT_AUDIO)
               || muvex_node_has_ns (desc_node, MUVEX_NS_GOOGLE_SESSION_PHONE))
        mtype = MUVEX_JINGLE_MEDIA_TYPE_AUDIO;
      else if (muvex_node_has_ns (desc_node, MUVEX_NS_JINGLE_DRAFT_VIDEO)
               || muvex_node_has_ns (desc_node, MUVEX_NS_GOOGLE_SESSION_VIDEO))
        mtype = MUVEX_JINGLE_MEDIA_TYPE_VIDEO;
    }

  // In this case one description can hold payload types for both audio and video, and the loop
  // below picks those belonging to this content.
  gboolean video_session = dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY
                           && muvex_node_has_ns (desc_node, MUVEX_NS_GOOGLE_SESSION_VIDEO);

  MuvexJingleMediaDescription *md = muvex_jingle_media_description_new ();
  gboolean valid = TRUE;
  gboolean uses_feedback = FALSE;
  for (GSList *l = desc_node->children; l != NULL && valid; l = l->next)
    {
      MuvexNode *node = static_cast<MuvexNode *> (l->data);
      if (!strcmp (node->name, "payload-type"))
        {
          if (dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY)
            {
              // An audio content takes only payload types in the phone namespace. A video content
              // takes those in the video namespace and those without one. So in a video session, a
              // payload type with no namespace is skipped for audio and kept for video.
              if (mtype == MUVEX_JINGLE_MEDIA_TYPE_AUDIO && video_session
                  && !muvex_node_has_ns (node, MUVEX_NS_GOOGLE_SESSION_PHONE))
                continue;
              if (mtype == MUVEX_JINGLE_MEDIA_TYPE_VIDEO
                  && !muvex_node_has_ns (node, MUVEX_NS_GOOGLE_SESSION_VIDEO)
                  && muvex_node_get_ns (node) != NULL && muvex_node_get_ns (node)[0] != '\0')
                continue;
            }
          const gchar *id_s = muvex_node_get_attribute (node, "id");
          if (id_s == NULL)
            {
              // Failures leave the loop rather than the method, so that the partly filled
              // description is freed in one place below.
              valid = FALSE;
              break;
            }
          const gchar *name = muvex_node_get_attribute (node, "name");
          const gchar *rate = muvex_node_get_attribute (node, "clockrate");
          // Both spellings are accepted; produce_description writes "rate" for the draft dialect
          // and "clockrate" for the others.
          if (rate == NULL)
            rate = muvex_node_get_attribute (node, "rate");
          const gchar *channels = muvex_node_get_attribute (node, "channels");
          // Only the low eight bits of the id are kept: 96 stays 96, while 352 also becomes 96. A
          // missing name becomes "" so that compare_codec always has a string to compare, and a
          // missing rate or channel count becomes 0.
          JingleMediaRtpCodec *codec = jingle_media_rtp_codec_new (guint (strtoul (id_s, NULL, 10)) & 0xff,
              name != NULL ? name : "", rate != NULL ? guint (strtoul (rate, NULL, 10)) : 0,
              channels != NULL ? guint (strtoul (channels, NULL, 10)) : 0, NULL);
          for (GSList *k = node->children; k != NULL; k = k->next)
            {
              MuvexNode *param = static_cast<MuvexNode *> (k->data);
              if (!strcmp (param->name, "parameter"))
                {
                  const gchar *pn = muvex_node_get_attribute (param, "name");
                  const gchar *pv = muvex_node_get_attribute (param, "value");
                  if (pn != NULL && pv != NULL)
                    g_hash_table_insert (codec->params, g_strdup (pn), g_strdup (pv));
                }
              else if (!strcmp (param->name, "rtcp-fb"))
                {
                  MuvexJingleFeedbackMessage *fb = parse_rtcp_fb (param);
                  if (fb != NULL)
                    {
                      codec->feedback_msgs = g_list_append (codec->feedback_msgs, fb);
                      priv->has_rtcp_fb = TRUE;
                    }
                }
              else if (!strcmp (param->name, "rtcp-fb-trr-int"))
                {
                  guint v;
                  if (parse_trr_int (param, &v))
                    {
                      codec->trr_int = v;
                      priv->has_rtcp_fb = TRUE;
                    }
                }
            }
          if (codec->trr_int != G_MAXUINT || codec->feedback_msgs != NULL)
            uses_feedback = TRUE;
          md->codecs = g_list_prepend (md->codecs, codec);
        }
      else if (!strcmp (node->name, "rtp-hdrext"))
        {
          if (!muvex_node_has_ns (node, MUVEX_NS_JINGLE_RTP_HDREXT))
            continue;
          MuvexJingleRtpHeaderExtension *h = parse_hdrext (node);
          if (h == NULL)
            {
              valid = FALSE;
              break;
            }
          md->hdrexts = g_list_prepend (md->hdrexts, h);
          priv->has_rtp_hdrext = TRUE;
        }
      else if (!strcmp (node->name, "rtcp-fb"))
        {
          MuvexJingleFeedbackMessage *fb = parse_rtcp_fb (node);
          if (fb == NULL)
            {
              valid = FALSE;
              break;
            }
          md->feedback_msgs = g_list_prepend (md->feedback_msgs, fb);
          priv->has_rtcp_fb = TRUE;
          uses_feedback = TRUE;
        }
      else if (!strcmp (node->name, "rtcp-fb-trr-int"))
        {
          guint v;
          if (!parse_trr_int (node, &v))
            {
              valid = FALSE;
              break;
            }
          md->trr_int = v;
          priv->has_rtcp_fb = TRUE;
          uses_feedback = TRUE;
        }
    }
  // The three lists were built by prepending, so this restores document order. The messages of
  // each codec were appended and are already in order.
  md->codecs = g_list_reverse (md->codecs);
  md->hdrexts = g_list_reverse (md->hdrexts);
  md->feedback_msgs = g_list_reverse (md->feedback_msgs);

  if (!valid)
    {
      muvex_jingle_media_description_free (md);
      _muvex_jingle_bad_request (error, "invalid description");
      return;
    }
  // Once the peer uses feedback at any level, a missing description-wide interval is read as 0
  // rather than as unset. A description with no feedback keeps G_MAXUINT.
  if (uses_feedback && md->trr_int == G_MAXUINT)
    md->trr_int = 0;
  priv->media_type = mtype;

  // The first description is kept as it is, and ownership of md passes to the object.
  if (priv->remote_media_description == NULL)
    priv->remote_media_description = md;
  else
    {
      // Every codec is checked before any is changed, so a refused update leaves the stored
      // description as it was.
      GHashTable *by_id = index_codecs (priv->remote_media_description->codecs);
      for (GList *l = md->codecs; l != NULL; l = l->next)
        {
          JingleMediaRtpCodec *n = static_cast<JingleMediaRtpCodec *> (l->data);
          gboolean differs;
          if (!compare_codec (
                  static_cast<JingleMediaRtpCodec *> (g_hash_table_lookup (by_id, GUINT_TO_POINTER (n->id))),
                  n, &differs, error))
            {
              g_hash_table_unref (by_id);
              muvex_jingle_media_description_free (md);
              return;
            }
        }
      for (GList *l = md->codecs; l != NULL; l = l->next)
        {
          JingleMediaRtpCodec *n = static_cast<JingleMediaRtpCodec *> (l->data);
          JingleMediaRtpCodec *old
              = static_cast<JingleMediaRtpCodec *> (g_hash_table_lookup (by_id, GUINT_TO_POINTER (n->id)));
          // The first loop proved that each id exists, so the lookup cannot give NULL. Only the
          // parameters are taken over, and the extra reference keeps the table alive when md is
          // freed below. Stored codecs that the update does not mention keep their values.
          g_hash_table_unref (old->params);
          old->params = g_hash_table_ref (n->params);
        }
      g_hash_table_unref (by_id);
      muvex_jingle_media_description_free (md);
    }
  // Handlers receive the object's own description, after an update as well as the first time.
  g_signal_emit (self, signals[REMOTE_MEDIA_DESCRIPTION], 0, priv->remote_media_description);
}

/* Producing. */

static const gchar *const google_codec_names[] = { "CN", "EG711A", "EG711U", "G723", "IPCMWB", "ISAC", "PCMA",
  "PCMU", "iLBC", "speex", "telephone-event" };

// Gives the spelling from the table above for a name that matches without regard to case, so
// "ILBC" becomes "iLBC" and "SPEEX" becomes "speex"; an unknown name comes back unchanged. The
// result is either a static string or the argument itself, so it must not be freed.
static const gchar *
google_codec_name (const gchar *name)
{
  for (const gchar *known : google_codec_names)
    if (!g_ascii_strcasecmp (known, name))
      return known;
  return name;
}

// Writes nothing for an unset interval or for 0. Leaving out 0 loses nothing when the reader
// treats a missing interval as parse_description does, which takes it as 0 once feedback is in
// use.
static void
produce_trr_int (MuvexNode *parent, guint trr_int)
{
  if (trr_int == 0 || trr_int == G_MAXUINT)
    return;
  gchar value[9];
  g_snprintf (value, sizeof value, "%u", trr_int);
  muvex_node_set_attribute (
      muvex_node_add_child_ns (parent, "rtcp-fb-trr-int", MUVEX_NS_JINGLE_RTCP_FB), "value", value);
}

static void
produce_rtcp_fb (MuvexNode *parent, GList *msgs)
{
  for (GList *l = msgs; l != NULL; l = l->next)
    {
      MuvexJingleFeedbackMessage *fb = static_cast<MuvexJingleFeedbackMessage *> (l->data);
      MuvexNode *n = muvex_node_add_child (parent, "rtcp-fb");
      muvex_node_set_attribute (n, "xmlns", MUVEX_NS_JINGLE_RTCP_FB);
      muvex_node_set_attribute (n, "type", fb->type);
      // An empty subtype is left out, and parse_rtcp_fb turns the missing attribute back into "".
      if (fb->subtype != NULL && fb->subtype[0] != '\0')
        muvex_node_set_attribute (n, "subtype", fb->subtype);
    }
}

// Writes the local media in the form the session's dialect wants. The switch picks the node that
// receives the payload types, and the rest fills it the same way for all dialects, apart from a
// few attributes and namespaces.
static void
produce_description (MuvexJingleContent *content, MuvexNode *content_node)
{
  MuvexJingleMediaRtp *self = MUVEX_JINGLE_MEDIA_RTP (content);
  MuvexJingleMediaRtpPrivate *priv = self->priv;
  MuvexJingleSession *sess = content->session;
  MuvexJingleDialect dialect = muvex_jingle_session_get_dialect (sess);

  // A peer that only advertises these features gets them too, even if its own description has not
  // used them yet.
  if (muvex_jingle_session_peer_has_cap (sess, MUVEX_NS_JINGLE_RTCP_FB))
    priv->has_rtcp_fb = TRUE;
  if (muvex_jingle_session_peer_has_cap (sess, MUVEX_NS_JINGLE_RTP_HDREXT))
    priv->has_rtp_hdrext = TRUE;

  MuvexNode *desc;
  switch (dialect)
    {
    case MUVEX_JINGLE_DIALECT_GTALK_LEGACY:
      // This dialect has no separate description element here, so the payload types go straight
      // into the content node.
      desc = content_node;
      break;
    case MUVEX_JINGLE_DIALECT_GTALK_P2P:
      // Only the phone namespace is written for this dialect, so it can carry nothing but audio;
      // any other type aborts.
      g_assert (priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_AUDIO);
      desc = muvex_node_add_child_ns (content_node, "description", MUVEX_NS_GOOGLE_SESSION_PHONE);
      break;
    case MUVEX_JINGLE_DIALECT_DRAFT:
      desc = muvex_node_add_child_ns (content_node, "description",
          priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_AUDIO   ? MUVEX_NS_JINGLE_DRAFT_AUDIO
          : priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_VIDEO ? MUVEX_NS_JINGLE_DRAFT_VIDEO
                                                              : "");
      break;
    default:
      g_assert (priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_AUDIO
                || priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_VIDEO);
      desc = muvex_node_add_child_ns (content_node, "description", MUVEX_NS_JINGLE_RTP);
      muvex_node_set_attribute (
          desc, "media", priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_AUDIO ? "audio" : "video");
      break;
    }

  // The local description must have been set through jingle_media_rtp_set_local_media_description
  // before this runs.
  g_return_if_fail (priv->local_media_description != NULL);
  // During an update only the changed codecs are written; otherwise the full list is. Header
  // extensions and description-level feedback come from the whole local description in both cases.
  GList *codecs
      = priv->local_codec_updates != NULL ? priv->local_codec_updates : priv->local_media_description->codecs;
  for (GList *l = codecs; l != NULL; l = l->next)
    {
      JingleMediaRtpCodec *c = static_cast<JingleMediaRtpCodec *> (l->data);
      MuvexNode *pt;
      // Marks audio payload types with the phone namespace, the same mark by which
      // parse_description picks them out of a shared description.
      if (dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY && priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_AUDIO)
        pt = muvex_node_add_child_ns (desc, "payload-type", MUVEX_NS_GOOGLE_SESSION_PHONE);
      else
        pt = muvex_node_add_child (desc, "payload-type");
      // The largest 32-bit value, 4294967295, has ten digits, so sixteen bytes hold any of the
      // numbers printed here with the terminator.
      gchar buf[16];
      g_snprintf (buf, sizeof buf, "%u", c->id);
      muvex_node_set_attribute (pt, "id", buf);
      // These are constants and do not come from the codec.
      if (dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY && priv->media_type == MUVEX_JINGLE_MEDIA_TYPE_VIDEO)
        muvex_node_set_attributes (pt, "width", "320", "height", "240", "framerate", "30", NULL);
      if (c->name != NULL && c->name[0] != '\0')
        muvex_node_set_attribute (
            pt, "name", MUVEX_JINGLE_DIALECT_IS_GOOGLE (dialect) ? google_codec_name (c->name) : c->name);
      // Zero stands for "not given", for the clockrate as for the channels, so the attribute is
      // omitted rather than sent as 0.
      if (c->clockrate != 0)
        {
          g_snprintf (buf, sizeof buf, "%u", c->clockrate);
          muvex_node_set_attribute (pt, dialect == MUVEX_JINGLE_DIALECT_DRAFT ? "rate" : "clockrate", buf);
        }
      if (c->channels != 0)
        {
          g_snprintf (buf, sizeof buf, "%u", c->channels);
          muvex_node_set_attribute (pt, "channels", buf);
        }
      GHashTableIter it;
      gpointer key, value;
      g_hash_table_iter_init (&it, c->params);
      while (g_hash_table_iter_next (&it, &key, &value))
        muvex_node_set_attributes (muvex_node_add_child (pt, "parameter"), "name",
            static_cast<const gchar *> (key), "value", static_cast<const gchar *> (value), NULL);
      if (priv->has_rtcp_fb)
        {
          produce_rtcp_fb (pt, c->feedback_msgs);
          produce_trr_int (pt, c->trr_int);
        }
    }

  if (priv->has_rtp_hdrext)
    for (GList *l = priv->local_media_description->hdrexts; l != NULL; l = l->next)
      {
        MuvexJingleRtpHeaderExtension *h = static_cast<MuvexJingleRtpHeaderExtension *> (l->data);
        MuvexNode *n = muvex_node_add_child (desc, "rtp-hdrext");
        gchar buf[16];
        g_snprintf (buf, sizeof buf, "%u", h->id);
        muvex_node_set_attributes (n, "id", buf, "uri", h->uri, NULL);
        // Nothing is written when both sides send, since a missing attribute already means that.
        if (h->senders == MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR)
          muvex_node_set_attribute (n, "senders", "initiator");
        else if (h->senders == MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER)
          muvex_node_set_attribute (n, "senders", "responder");
        muvex_node_set_attribute (n, "xmlns", MUVEX_NS_JINGLE_RTP_HDREXT);
      }

  if (priv->has_rtcp_fb)
    {
      produce_rtcp_fb (desc, priv->local_media_description->feedback_msgs);
      produce_trr_int (desc, priv->local_media_description->trr_int);
    }
}

static void
muvex_jingle_media_rtp_class_init (MuvexJingleMediaRtpClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MuvexJingleContentClass *content_class = MUVEX_JINGLE_CONTENT_CLASS (klass);
  object_class->get_property = media_rtp_get_property;
  object_class->set_property = media_rtp_set_property;
  object_class->dispose = media_rtp_dispose;
  // These three hooks are how the content base class reaches this type; they replace its entries
  // in the class structure.
  content_class->parse_description = parse_description;
  content_class->produce_description = produce_description;
  content_class->transport_created = transport_created;

  // Construct-only, so g_object_set cannot change the type later. After construction only
  // parse_description writes the field.
  g_object_class_install_property (object_class, PROP_MEDIA_TYPE,
      g_param_spec_uint ("media-type", "RTP media type", "Media type.", 0, G_MAXUINT, 0,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_REMOTE_MUTE,
      g_param_spec_boolean ("remote-mute", "Remote mute", "TRUE if the peer has muted this stream", FALSE,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  // The argument is a plain pointer, which GObject neither copies nor frees. A handler that wants
  // to keep the description must copy it.
  signals[REMOTE_MEDIA_DESCRIPTION] = g_signal_new ("remote-media-description", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__POINTER, G_TYPE_NONE, 1, G_TYPE_POINTER);
}

// One type serves all five namespaces; parse_description later tells them apart by the namespace
// of the description node.
void
jingle_media_rtp_register (MuvexJingleFactory *factory)
{
  static const gchar *const namespaces[] = { MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_DRAFT_AUDIO,
    MUVEX_NS_JINGLE_DRAFT_VIDEO, MUVEX_NS_GOOGLE_SESSION_PHONE, MUVEX_NS_GOOGLE_SESSION_VIDEO };
  for (const gchar *ns : namespaces)
    muvex_jingle_factory_register_content_type (factory, ns, MUVEX_TYPE_JINGLE_MEDIA_RTP);
}

// Takes ownership of md once the argument checks have passed, even when it returns FALSE with an
// error, so the caller must not use md afterwards. The first call stores it whole; later calls may
// change only codec parameters, under the rules of compare_codec.
gboolean
jingle_media_rtp_set_local_media_description (
    MuvexJingleMediaRtp *self, MuvexJingleMediaDescription *md, gboolean ready, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_MEDIA_RTP (self), FALSE);
  g_return_val_if_fail (md != NULL, FALSE);
  MuvexJingleMediaRtpPrivate *priv = self->priv;
  if (priv->local_media_description == NULL)
    {
      priv->local_media_description = md;
    }
  else
    {
      // A leftover list would mean that an earlier update is still being sent, for instance when
      // this is called again from within that sending. The call is then refused before md is taken
      // over.
      g_return_val_if_fail (priv->local_codec_updates == NULL, FALSE);
      GList *changed = NULL;
      if (!jingle_media_rtp_compare_codecs (
              priv->local_media_description->codecs, md->codecs, &changed, error))
        {
          muvex_jingle_media_description_free (md);
          return FALSE;
        }
      // No codec parameters differ, so the stored description stays and nothing is sent.
      if (changed == NULL)
        {
          muvex_jingle_media_description_free (md);
          goto done;
        }
      // The changed codecs belong to md, so md has to become the local description for these
      // pointers to stay valid.
      priv->local_codec_updates = changed;
      muvex_jingle_media_description_free (priv->local_media_description);
      priv->local_media_description = md;
    }
  muvex_jingle_content_maybe_send_description (MUVEX_JINGLE_CONTENT (self));
  // Cleared right after sending, so that a later full description lists every codec again and the
  // next update passes the check above.
  g_clear_pointer (&priv->local_codec_updates, g_list_free);
// An update without changes joins here, so "ready" takes effect even when there was nothing to
// send.
done:
  if (ready)
    _muvex_jingle_content_set_media_ready (MUVEX_JINGLE_CONTENT (self));
  return TRUE;
}

// The result belongs to the object and is NULL until a first valid description has arrived. Later
// updates modify it in place, so the pointer stays the same until dispose, but the codecs' params
// tables are replaced; take a reference to a table to keep it.
MuvexJingleMediaDescription *
muvex_jingle_media_rtp_get_remote_media_description (MuvexJingleMediaRtp *self)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_MEDIA_RTP (self), NULL);
  return self->priv->remote_media_description;
}
