/* MuvexJingleMediaRtp: audio and video contents over RTP, and the records
 * that describe their payload types, feedback and header extensions. */
#ifndef MUVEX_JINGLE_MEDIA_RTP_H
#define MUVEX_JINGLE_MEDIA_RTP_H

#include <muvex/muvex-jingle-content.h>

G_BEGIN_DECLS

typedef struct {
  gchar *type;
  gchar *subtype;
} MuvexJingleFeedbackMessage;

typedef struct {
  guint id;
  MuvexJingleContentSenders senders;
  gchar *uri;
} MuvexJingleRtpHeaderExtension;

typedef struct {
  guint id;
  gchar *name;
  guint clockrate;
  guint channels;
  GHashTable *params;
  guint trr_int;
  GList *feedback_msgs;
} JingleMediaRtpCodec;

typedef struct {
  GList *codecs;
  GList *hdrexts;
  guint trr_int;
  GList *feedback_msgs;
} MuvexJingleMediaDescription;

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
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_MEDIA_RTP, \
      MuvexJingleMediaRtp))
#define MUVEX_IS_JINGLE_MEDIA_RTP(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_MEDIA_RTP))

void jingle_media_rtp_register (MuvexJingleFactory *factory);
/* Takes @md. */
gboolean jingle_media_rtp_set_local_media_description (
    MuvexJingleMediaRtp *self, MuvexJingleMediaDescription *md,
    gboolean ready, GError **error);
MuvexJingleMediaDescription *muvex_jingle_media_rtp_get_remote_media_description (
    MuvexJingleMediaRtp *self);

JingleMediaRtpCodec *jingle_media_rtp_codec_new (guint id, const gchar *name,
    guint clockrate, guint channels, GHashTable *params);
void jingle_media_rtp_codec_free (JingleMediaRtpCodec *p);
void jingle_media_rtp_free_codecs (GList *codecs);
GList *jingle_media_rtp_copy_codecs (GList *codecs);
gboolean jingle_media_rtp_compare_codecs (GList *old, GList *new_codecs,
    GList **changed, GError **e);

MuvexJingleMediaDescription *muvex_jingle_media_description_new (void);
MuvexJingleMediaDescription *muvex_jingle_media_description_copy (
    MuvexJingleMediaDescription *md);
void muvex_jingle_media_description_free (MuvexJingleMediaDescription *md);
void muvex_jingle_media_description_simplify (
    MuvexJingleMediaDescription *md);

MuvexJingleRtpHeaderExtension *muvex_jingle_rtp_header_extension_new (
    guint id, MuvexJingleContentSenders senders, const gchar *uri);
void muvex_jingle_rtp_header_extension_free (
    MuvexJingleRtpHeaderExtension *hdrext);
MuvexJingleFeedbackMessage *muvex_jingle_feedback_message_new (
    const gchar *type, const gchar *subtype);
void muvex_jingle_feedback_message_free (MuvexJingleFeedbackMessage *fb);

G_END_DECLS

#endif
