/* What the manager and its actions share. */
#ifndef XEMORRA_LOBUSK_PRIVATE_H
#define XEMORRA_LOBUSK_PRIVATE_H

#include <xemorra/lobusk.h>

/* Turns a packet of the action's handler into its response, or none while
 * more packets are to come. */
typedef LobuskResponse *(*LobuskParser) (LobuskManager *ami, GHashTable *packet, const gchar *arg);

LobuskResponse *parse_boolean (LobuskManager *ami, GHashTable *packet, const gchar *expected);
LobuskResponse *parse_string (LobuskManager *ami, GHashTable *packet, const gchar *key);
LobuskResponse *parse_hash (LobuskManager *ami, GHashTable *packet, const gchar *unused);
LobuskResponse *parse_list (LobuskManager *ami, GHashTable *packet, const gchar *complete_event);

/* The handler of one sent action. */
typedef struct {
  LobuskParser parser;
  gchar *arg;
  LobuskResponseFunc callback;
  gpointer user_data;
  gchar *action_id;
} LobuskActionHandler;

struct _LobuskManagerPrivate {
  GIOChannel *channel;
  int fd;
  gboolean connected;
  gchar *host;
  gchar *port;
  GHashTable *handlers;
  /* The ids that synchronous calls wait for, each with its response once it
   * came; a response nobody waits for is not kept. */
  GHashTable *sync_responses;
  guint watch;
  guint buffered;
  guint reconnect;
  gboolean retrying;
  GHashTable *packet;
  /* Bytes of the packet under way, bounded by max_packet_size. */
  gsize packet_size;
  /* What came from the socket and is not yet read as lines: the unread
   * part starts at input_start. */
  GString *input;
  gsize input_start;
  guint max_line_size;
  guint max_packet_size;
  guint greeting_timeout;
  GSList *items;
  gchar *list_message;
};

gboolean lobusk_manager_is_new_style (LobuskManager *ami);
gchar *lobusk_event_mask_to_string (LobuskManager *ami, LobuskEventMask mask);

/* Registers the action's handler, sends the packet and completes: the
 * response when there is no callback, else at once whether it was sent. */
LobuskResponse *lobusk_manager_run (LobuskManager *ami, const gchar *packet, const gchar *action_id,
    LobuskParser parser, const gchar *arg, LobuskResponseFunc callback, gpointer user_data, GError **error);

/* Reports a failed entry check of an action: a caller error. */
void lobusk_check_failed (int line, const char *expression);

/* One outgoing packet, built in the order its headers go out.  A value
 * holding a line break would let a caller's text add headers or packets of
 * its own, so such a packet is refused before anything is sent. */
class LobuskPacket {
public:
  LobuskPacket (LobuskManager *ami, const char *action, const char *action_id);
  ~LobuskPacket ();
  void add (const char *key, const char *value);
  void opt (const char *key, const char *value);
  void number (const char *key, gint value);
  void nonzero (const char *key, gint value);
  void flag (const char *key, gboolean value);
  void character (const char *key, gchar value);
  void load_type (LobuskModuleLoadType type);
  void variables (GHashTable *variables);
  void lines (GHashTable *headers);
  const char *mask_text (LobuskEventMask mask);
  gboolean new_style ();
  void id ();
  LobuskResponse *run (
      LobuskParser parser, const char *arg, LobuskResponseFunc callback, gpointer user_data, GError **error);

private:
  LobuskManager *ami_;
  GString *text_;
  gchar *id_;
  gchar *mask_;
  bool refused_;
};

#define CHECK(expr)                            \
  G_STMT_START                                 \
  {                                            \
    if (!(expr))                               \
      {                                        \
        lobusk_check_failed (__LINE__, #expr); \
        return NULL;                           \
      }                                        \
  }                                            \
  G_STMT_END

#define ENTRY_CHECKS()                     \
  CHECK (error == NULL || *error == NULL); \
  CHECK (ami != NULL && LOBUSK_IS_MANAGER (ami))

#define CONNECTED_CHECK()                 \
  LobuskManagerPrivate *priv = ami->priv; \
  CHECK (priv->connected == TRUE)

#endif
