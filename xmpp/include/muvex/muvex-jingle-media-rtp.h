/* MuvexJingleMediaRtp: audio and video contents over RTP, and the records
 * that describe their payload types, feedback and header extensions.
 * Like every content, an RTP content is used from the thread of its
 * session's porter; signal "remote-media-description" (a borrowed
 * description) follows each accepted description of the peer.  The records
 * are plain structures: strings and lists in them belong to the record and
 * go with its _free function. */
#ifndef MUVEX_JINGLE_MEDIA_RTP_H
#define MUVEX_JINGLE_MEDIA_RTP_H

#include <muvex/muvex-jingle-content.h>

G_BEGIN_DECLS

/* One RTCP feedback message a codec or description accepts. */
typedef struct {
  gchar *type;
  gchar *subtype;
} MuvexJingleFeedbackMessage;

/* One RTP header extension: its id, the direction it is used in and its
 * URI. */
typedef struct {
  guint id;
  MuvexJingleContentSenders senders;
  gchar *uri;
} MuvexJingleRtpHeaderExtension;

/* One payload type: id, encoding name, clock rate, channels, the format
 * parameters (a string-to-string table, referenced), the RTCP trr-int
 * (G_MAXUINT: none) and a list of MuvexJingleFeedbackMessage. */
typedef struct {
  guint id;
  gchar *name;
  guint clockrate;
  guint channels;
  GHashTable *params;
  guint trr_int;
  GList *feedback_msgs;
} JingleMediaRtpCodec;

/* A side's media: codecs (JingleMediaRtpCodec), header extensions, and the
 * trr-int and feedback messages shared by all codecs. */
typedef struct {
  GList *codecs;
  GList *hdrexts;
  guint trr_int;
  GList *feedback_msgs;
} MuvexJingleMediaDescription;

/* The RTP content, a MuvexJingleContent; its "media-type" (construct-only)
 * is a MuvexJingleMediaType. */
typedef struct _MuvexJingleMediaRtpClass MuvexJingleMediaRtpClass;
typedef struct _MuvexJingleMediaRtpPrivate MuvexJingleMediaRtpPrivate;
struct _MuvexJingleMediaRtpClass {
  MuvexJingleContentClass parent_class;
};
struct _MuvexJingleMediaRtp {
  MuvexJingleContent parent;
  MuvexJingleMediaRtpPrivate *priv;
};
GType muvex_jingle_media_rtp_get_type (void);
#define MUVEX_TYPE_JINGLE_MEDIA_RTP (muvex_jingle_media_rtp_get_type ())
#define MUVEX_JINGLE_MEDIA_RTP(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_MEDIA_RTP, MuvexJingleMediaRtp))
#define MUVEX_IS_JINGLE_MEDIA_RTP(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_MEDIA_RTP))

/**
 * jingle_media_rtp_register:
 * @factory: the factory to register with
 *
 * Registers the RTP content with @factory for the RTP namespaces of every
 * dialect.
 */
void jingle_media_rtp_register (MuvexJingleFactory *factory);
/**
 * jingle_media_rtp_set_local_media_description:
 * @self: a #MuvexJingleMediaRtp
 * @md: (transfer full): the description, taken over
 * @ready: TRUE to mark the media ready
 * @error: return location for a #GError, or NULL
 *
 * Sets our media description; takes @md, also on failure.  A later
 * description may only change parameters of codecs already offered: else
 * FALSE with @error set (MUVEX_XMPP_ERROR_BAD_REQUEST), the previous one
 * staying in force.  A change is sent to the peer; @ready marks the media
 * ready, which lets the content be offered or accepted.
 */
gboolean jingle_media_rtp_set_local_media_description (
    MuvexJingleMediaRtp *self, MuvexJingleMediaDescription *md, gboolean ready, GError **error);
/**
 * muvex_jingle_media_rtp_get_remote_media_description:
 * @self: a #MuvexJingleMediaRtp
 *
 * The peer's description, owned by the content, or NULL before one came.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
MuvexJingleMediaDescription *muvex_jingle_media_rtp_get_remote_media_description (MuvexJingleMediaRtp *self);

/**
 * jingle_media_rtp_codec_new:
 * @id: the RTP payload type
 * @name: the encoding name, such as "PCMU"
 * @clockrate: the RTP clock rate in Hz
 * @channels: the number of audio channels, 0 when not given
 * @params: (nullable) (element-type utf8 utf8): the parameters, or NULL for none
 *
 * A new codec (jingle_media_rtp_codec_free) with a copy of @name, a
 * reference on @params (or a new empty table), no trr-int and no feedback.
 * free_codecs frees a list of codecs and the list.
 *
 * Returns: (transfer full): the codec
 */
JingleMediaRtpCodec *jingle_media_rtp_codec_new (
    guint id, const gchar *name, guint clockrate, guint channels, GHashTable *params);
/**
 * jingle_media_rtp_codec_free:
 * @p: the codec; NULL is ignored
 *
 * Frees a codec of jingle_media_rtp_codec_new(): its name, its feedback
 * messages and its reference on the parameters.
 */
void jingle_media_rtp_codec_free (JingleMediaRtpCodec *p);
/**
 * jingle_media_rtp_free_codecs:
 * @codecs: (transfer full) (element-type JingleMediaRtpCodec): the codecs
 *
 * See jingle_media_rtp_codec_new().
 */
void jingle_media_rtp_free_codecs (GList *codecs);
/**
 * jingle_media_rtp_copy_codecs:
 * @codecs: (element-type JingleMediaRtpCodec): the codecs
 *
 * A new list of new codecs with the same id, name, clock rate, channels and
 * trr-int, sharing the params tables; feedback messages are not copied.
 *
 * Returns: (transfer full) (element-type JingleMediaRtpCodec): the copies
 */
GList *jingle_media_rtp_copy_codecs (GList *codecs);
/**
 * jingle_media_rtp_compare_codecs:
 * @old: (element-type JingleMediaRtpCodec): the codecs offered before
 * @new_codecs: (element-type JingleMediaRtpCodec): the codecs offered now
 * @changed: (out) (transfer container) (element-type JingleMediaRtpCodec): where the changed codecs are put
 * @e: return location for a #GError, or NULL
 *
 * Checks @new_codecs against @old: every id must be known with the same
 * name, clock rate and channels, else FALSE with @e set
 * (MUVEX_XMPP_ERROR_BAD_REQUEST).  On success *@changed (which must be
 * NULL on entry) lists the new codecs whose parameters differ: the list is
 * the caller's (g_list_free), its codecs are @new_codecs'.
 */
gboolean jingle_media_rtp_compare_codecs (GList *old, GList *new_codecs, GList **changed, GError **e);

/**
 * muvex_jingle_media_description_new:
 *
 * A new empty description (trr-int G_MAXUINT), a deep copy (codecs as
 * jingle_media_rtp_copy_codecs), and its release with everything in it
 * (NULL is accepted).
 *
 * Returns: (transfer full): the new jingle media description
 */
MuvexJingleMediaDescription *muvex_jingle_media_description_new (void);
/**
 * muvex_jingle_media_description_copy:
 * @md: a #MuvexJingleMediaDescription
 *
 * See muvex_jingle_media_description_new().
 *
 * Returns: (transfer full): the new jingle media description
 */
MuvexJingleMediaDescription *muvex_jingle_media_description_copy (MuvexJingleMediaDescription *md);
/**
 * muvex_jingle_media_description_free: (skip)
 * @md: a #MuvexJingleMediaDescription
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_jingle_media_description_free (MuvexJingleMediaDescription *md);
/**
 * muvex_jingle_media_description_simplify:
 * @md: a #MuvexJingleMediaDescription
 *
 * Moves what every codec shares (the trr-int, the feedback messages) from
 * the codecs to the description.
 */
void muvex_jingle_media_description_simplify (MuvexJingleMediaDescription *md);

/**
 * muvex_jingle_rtp_header_extension_new:
 * @id: the extension's id in the RTP packets
 * @senders: the direction it is used in
 * @uri: the extension's URI (copied)
 *
 * New records with copies of the strings, and their release.
 *
 * Returns: (transfer full): the new jingle rtp header extension
 */
MuvexJingleRtpHeaderExtension *muvex_jingle_rtp_header_extension_new (
    guint id, MuvexJingleContentSenders senders, const gchar *uri);
/**
 * muvex_jingle_rtp_header_extension_free: (skip)
 * @hdrext: a #MuvexJingleRtpHeaderExtension
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_jingle_rtp_header_extension_free (MuvexJingleRtpHeaderExtension *hdrext);
/**
 * muvex_jingle_feedback_message_new:
 * @type: the feedback message's type, such as "nack" (copied)
 * @subtype: its subtype, such as "pli", or "" for none (copied)
 *
 * See muvex_jingle_rtp_header_extension_new().
 *
 * Returns: (transfer full): the new jingle feedback message
 */
MuvexJingleFeedbackMessage *muvex_jingle_feedback_message_new (const gchar *type, const gchar *subtype);
/**
 * muvex_jingle_feedback_message_free: (skip)
 * @fb: a #MuvexJingleFeedbackMessage
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_jingle_feedback_message_free (MuvexJingleFeedbackMessage *fb);

G_END_DECLS

#endif
