/* MuvexJingleContent: one negotiated stream of a Jingle session, with its
 * description (from a subclass) and its transport. */
#ifndef MUVEX_JINGLE_CONTENT_H
#define MUVEX_JINGLE_CONTENT_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

typedef struct _MuvexJingleContentClass MuvexJingleContentClass;
typedef struct _MuvexJingleContentPrivate MuvexJingleContentPrivate;

struct _MuvexJingleContentClass {
  GObjectClass parent_class;

  void (*parse_description) (MuvexJingleContent *self,
      MuvexNode *description, GError **error);
  void (*produce_description) (MuvexJingleContent *self, MuvexNode *parent);
  void (*transport_created) (MuvexJingleContent *self,
      MuvexJingleTransportIface *transport);
  MuvexJingleContentSenders (*get_default_senders) (
      MuvexJingleContent *self);
};

struct _MuvexJingleContent {
  GObject parent;
  MuvexJingleContentPrivate *priv;
  MuvexJingleSession *session;
};

GType muvex_jingle_content_get_type (void);
#define MUVEX_TYPE_JINGLE_CONTENT (muvex_jingle_content_get_type ())
#define MUVEX_JINGLE_CONTENT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_CONTENT, \
      MuvexJingleContent))
#define MUVEX_JINGLE_CONTENT_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_JINGLE_CONTENT, \
      MuvexJingleContentClass))
#define MUVEX_IS_JINGLE_CONTENT(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_CONTENT))
#define MUVEX_JINGLE_CONTENT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_JINGLE_CONTENT, \
      MuvexJingleContentClass))

void muvex_jingle_content_parse_add (MuvexJingleContent *c,
    MuvexNode *content_node, gboolean google_mode, GError **error);
/* Adds this content to @parent; returns the element that carries the
 * candidates through @trans_node when @transport is TRUE. */
void muvex_jingle_content_produce_node (MuvexJingleContent *c,
    MuvexNode *parent, gboolean include_description,
    gboolean include_transport, MuvexNode **trans_node);
void muvex_jingle_content_parse_accept (MuvexJingleContent *c,
    MuvexNode *content_node, gboolean google_mode, GError **error);
void muvex_jingle_content_parse_description_info (MuvexJingleContent *c,
    MuvexNode *content_node, GError **error);
void muvex_jingle_content_update_senders (MuvexJingleContent *c,
    MuvexNode *content_node, GError **error);
void muvex_jingle_content_parse_transport_info (MuvexJingleContent *c,
    MuvexNode *trans_node, GError **error);
void muvex_jingle_content_parse_info (MuvexJingleContent *c,
    MuvexNode *content_node, GError **error);

gboolean muvex_jingle_content_is_ready (MuvexJingleContent *c);
/* Takes @li. */
void muvex_jingle_content_add_candidates (MuvexJingleContent *c, GList *li);
void _muvex_jingle_content_set_media_ready (MuvexJingleContent *c);
void muvex_jingle_content_set_transport_state (MuvexJingleContent *c,
    MuvexJingleTransportState state);
void muvex_jingle_content_retransmit_candidates (MuvexJingleContent *c,
    gboolean all);
void muvex_jingle_content_inject_candidates (MuvexJingleContent *c,
    MuvexNode *transport_node);
GList *muvex_jingle_content_get_remote_candidates (MuvexJingleContent *c);
GList *muvex_jingle_content_get_local_candidates (MuvexJingleContent *c);
gboolean muvex_jingle_content_get_credentials (MuvexJingleContent *c,
    gchar **ufrag, gchar **pwd);
MuvexJingleTransportType muvex_jingle_content_get_transport_type (
    MuvexJingleContent *c);

void muvex_jingle_content_maybe_send_description (MuvexJingleContent *c);
gboolean muvex_jingle_content_change_direction (MuvexJingleContent *c,
    MuvexJingleContentSenders senders);
void muvex_jingle_content_set_sending (MuvexJingleContent *c,
    gboolean send);
void muvex_jingle_content_request_receiving (MuvexJingleContent *c,
    gboolean receive);
gboolean muvex_jingle_content_sending (MuvexJingleContent *c);
gboolean muvex_jingle_content_receiving (MuvexJingleContent *c);

void muvex_jingle_content_remove (MuvexJingleContent *c,
    gboolean signal_peer);
void muvex_jingle_content_reject (MuvexJingleContent *c,
    MuvexJingleReason reason);

guint muvex_jingle_content_create_share_channel (MuvexJingleContent *c,
    const gchar *name);
void muvex_jingle_content_send_complete (MuvexJingleContent *c);

gboolean muvex_jingle_content_is_created_by_us (MuvexJingleContent *c);
gboolean muvex_jingle_content_creator_is_initiator (MuvexJingleContent *c);

const gchar *muvex_jingle_content_get_name (MuvexJingleContent *c);
const gchar *muvex_jingle_content_get_ns (MuvexJingleContent *c);
const gchar *muvex_jingle_content_get_transport_ns (MuvexJingleContent *c);
const gchar *muvex_jingle_content_get_disposition (MuvexJingleContent *c);

G_END_DECLS

#endif
