/* The manager: connection and reconnection, the packet reader, routing of
 * responses and events to the actions that wait for them; the response
 * record and the four ways a packet becomes a response. */
#include "lobusk-private.h"

#include <glib-unix.h>
#include <glib/gi18n-lib.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <initializer_list>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

/* ---- Types ---- */

static gpointer
slist_copy (gpointer list)
{
  // The copy is shallow: it has cells of its own but shares the packets they point to, and it
  // takes no reference on them.
  return g_slist_copy ((GSList *) list);
}

// Frees the cells alone. Unsetting a list value therefore leaves its packets alive, which is why
// lobusk_response_unref drops their references before it unsets the value.
static void
slist_free (gpointer list)
{
  g_slist_free ((GSList *) list);
}

GType
g_slist_get_type (void)
{
  static gsize type = 0;
  // One thread registers the type while others that arrive meanwhile wait; once a nonzero type is
  // stored, later calls skip the block.
  if (g_once_init_enter (&type))
    {
      /* Another library of the process may have registered the name. */
      GType t = g_type_from_name ("GSList");
      // Only an unknown name is registered. Registering one that exists would give a critical
      // message and the type 0, which g_once_init_leave does not accept.
      if (t == 0)
        t = g_boxed_type_register_static ("GSList", slist_copy, slist_free);
      g_once_init_leave (&type, t);
    }
  return (GType) type;
}

/* ---- Start-up ---- */

static gboolean fatal_warnings;

// Swallows a log message. lobusk_init installs it for debug messages of the "Lobusk" domain, so
// that other levels and other domains still reach their usual handlers.
static void
discard (const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
}

// Runs after the options have been parsed, when fatal_warnings holds its final value, and makes
// warnings and criticals end the program if the option was given.
static gboolean
post_parse (GOptionContext *, GOptionGroup *, gpointer, GError **)
{
  if (fatal_warnings)
    {
      // GLib hands out the current mask only as the result of setting a new one. The first call
      // therefore sets a stand-by mask to learn the old one, and the second puts the old bits back
      // with warnings and criticals added.
      GLogLevelFlags fatal = g_log_set_always_fatal ((GLogLevelFlags) G_LOG_FATAL_MASK);
      g_log_set_always_fatal ((GLogLevelFlags) (fatal | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
    }
  return TRUE;
}

// Builds a new group on each call. The caller owns it until it gives it to an option context, as
// lobusk_parse_args does; the context then frees it.
GOptionGroup *
lobusk_get_option_group (void)
{
  static const GOptionEntry entries[] = {
    { "g-fatal-warnings", 0, 0, G_OPTION_ARG_NONE, &fatal_warnings, N_ ("Make all warnings fatal"), NULL },
    { NULL, 0, 0, G_OPTION_ARG_NONE, NULL, NULL, NULL },
  };
  GOptionGroup *group = g_option_group_new ("lobusk", g_dgettext ("liblobusk", "Lobusk Options"),
      g_dgettext ("liblobusk", "Show Lobusk Options"), NULL, NULL);
  g_option_group_set_translation_domain (group, "liblobusk");
  g_option_group_add_entries (group, entries);
  g_option_group_set_parse_hooks (group, NULL, post_parse);
  return group;
}

// Parses the library's own options out of the argument vector. A parse error is logged as a
// warning and does not change the result, which is TRUE either way.
gboolean
lobusk_parse_args (int *argc, char ***argv)
{
  setlocale (LC_ALL, "");
  GOptionContext *context = g_option_context_new (NULL);
  // Options the library does not know stay in argv for the application's own parser, and with help
  // disabled "--help" is left to it as well.
  g_option_context_set_ignore_unknown_options (context, TRUE);
  g_option_context_set_help_enabled (context, FALSE);
  g_option_context_set_main_group (context, lobusk_get_option_group ());
  GError *error = NULL;
  if (!g_option_context_parse (context, argc, argv, &error))
    {
      g_warning ("%s", error->message);
      g_error_free (error);
    }
  g_option_context_free (context);
  return TRUE;
}

gboolean
lobusk_init (int *argc, char ***argv)
{
  /* The socket layer of this system needs no start-up. */
  g_log_set_handler ("Lobusk", G_LOG_LEVEL_DEBUG, discard, NULL);
  return lobusk_parse_args (argc, argv);
}

/* ---- Responses ---- */

G_DEFINE_BOXED_TYPE (LobuskResponse, lobusk_response, lobusk_response_ref, lobusk_response_unref)

LobuskResponse *
lobusk_response_new (GValue *value, const gchar *message, const gchar *action_id)
{
  // Takes over VALUE, which must come from g_new or g_new0 because the last unref unsets and frees
  // it; NULL is allowed. The two strings are copied, so the caller keeps its own. The new response
  // starts with one reference, the caller's.
  LobuskResponse *r = g_new0 (LobuskResponse, 1);
  r->value = value;
  r->message = g_strdup (message);
  r->action_id = g_strdup (action_id);
  r->ref_count = 1;
  return r;
}

LobuskResponse *
lobusk_response_ref (LobuskResponse *response)
{
  g_return_val_if_fail (response != NULL, NULL);
  g_return_val_if_fail (response->ref_count > 0, NULL);
  g_atomic_int_inc (&response->ref_count);
  return response;
}

// Drops one reference and, with the last one, frees the strings, the value and what the value
// holds.
void
lobusk_response_unref (LobuskResponse *response)
{
  g_return_if_fail (response != NULL);
  g_return_if_fail (response->ref_count > 0);
  // The decrement and the test are one atomic step, so of several threads that drop references at
  // once exactly one goes on to free the response.
  if (!g_atomic_int_dec_and_test (&response->ref_count))
    return;
  if (response->value)
    {
      /* The list's cells are the value's; its packets are the response's. */
      if (G_VALUE_HOLDS (response->value, g_slist_get_type ()))
        for (GSList *l = (GSList *) g_value_get_boxed (response->value); l; l = l->next)
          g_hash_table_unref ((GHashTable *) l->data);
      g_value_unset (response->value);
      g_free (response->value);
    }
  g_free (response->message);
  g_free (response->action_id);
  g_free (response);
}

// Tells success from failure by the value's type. The parsers report a failure as a boolean FALSE,
// so a string, a table, a list or no value at all counts as success.
gboolean
lobusk_response_success (LobuskResponse *response)
{
  g_return_val_if_fail (response != NULL, FALSE);
  if (response->value && G_VALUE_HOLDS_BOOLEAN (response->value))
    return g_value_get_boolean (response->value);
  return TRUE;
}

// The string belongs to the response and lives only as long as it does. It is NULL when the server
// sent no message.
const gchar *
lobusk_response_message (LobuskResponse *response)
{
  g_return_val_if_fail (response != NULL, NULL);
  return response->message;
}

const gchar *
lobusk_response_action_id (LobuskResponse *response)
{
  g_return_val_if_fail (response != NULL, NULL);
  return response->action_id;
}

// The value stays the response's own. A caller that needs it after the last unref has to copy it
// or keep a reference on the response.
const GValue *
lobusk_response_value (LobuskResponse *response)
{
  g_return_val_if_fail (response != NULL, NULL);
  return response->value;
}

// Wraps a plain yes or no in a response. The parsers use it for refusals, and lobusk_manager_run
// for the outcome of sending and for a lost connection.
static LobuskResponse *
boolean_response (gboolean value, const gchar *message, const gchar *action_id)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_BOOLEAN);
  g_value_set_boolean (v, value);
  return lobusk_response_new (v, message, action_id);
}

/* ---- The manager ---- */

enum {
  // GObject property ids start at 1, so this entry only takes up the zero.
  PROP_0,
  PROP_HOST,
  PROP_PORT,
  PROP_MAX_LINE_SIZE,
  PROP_MAX_PACKET_SIZE,
  PROP_GREETING_TIMEOUT
};

enum {
  SIG_CONNECTED,
  SIG_DISCONNECTED,
  SIG_EVENT,
  // Gives the size of the signals array, so new signals go above it.
  N_SIGNALS
};

static guint signals[N_SIGNALS];

G_DEFINE_TYPE_WITH_PRIVATE (LobuskManager, lobusk_manager, G_TYPE_OBJECT)

static void
handler_free (gpointer data)
{
  // An action is registered under two keys with a handler each, and both handlers are freed
  // separately; each therefore owns its own copies of the strings. The user data is the caller's
  // and is left alone.
  LobuskActionHandler *h = (LobuskActionHandler *) data;
  g_free (h->arg);
  g_free (h->action_id);
  g_free (h);
}

// Brings the connection's state back to "nothing open". Each part is tested first, so it may be
// called at any time and more than once: on connecting, on reconnecting, after a failed greeting
// and on finalizing. It leaves the connected flag and the reconnection source to its callers.
static void
close_channel (LobuskManagerPrivate *priv)
{
  // The sources go before the channel: both would otherwise run later and read through a channel
  // that has been dropped.
  if (priv->watch)
    {
      g_source_remove (priv->watch);
      priv->watch = 0;
    }
  if (priv->buffered)
    {
      g_source_remove (priv->buffered);
      priv->buffered = 0;
    }
  if (priv->channel)
    {
      // The shutdown closes the socket, so the stored descriptor is reset with it; the system may
      // soon give the same number to another file.
      g_io_channel_shutdown (priv->channel, TRUE, NULL);
      g_io_channel_unref (priv->channel);
      priv->channel = NULL;
      priv->fd = -1;
    }
  if (priv->packet)
    {
      g_hash_table_unref (priv->packet);
      priv->packet = NULL;
    }
  // Bytes and half a packet left from the old connection must not be joined to what the next one
  // sends.
  priv->packet_size = 0;
  g_string_truncate (priv->input, 0);
  priv->input_start = 0;
}

static void
manager_finalize (GObject *object)
{
  LobuskManager *self = LOBUSK_MANAGER (object);
  LobuskManagerPrivate *priv = self->priv;
  // The reconnection source holds no reference on the manager, so it has to be removed here or it
  // would fire with a freed pointer. The same goes for the two sources close_channel removes.
  if (priv->reconnect)
    g_source_remove (priv->reconnect);
  close_channel (priv);
  g_free (priv->host);
  g_free (priv->port);
  g_free (self->api_version);
  g_hash_table_destroy (priv->handlers);
  g_hash_table_destroy (priv->sync_responses);
  g_string_free (priv->input, TRUE);
  g_slist_free_full (priv->items, (GDestroyNotify) g_hash_table_unref);
  g_free (priv->list_message);
  G_OBJECT_CLASS (lobusk_manager_parent_class)->finalize (object);
}

static void
manager_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LobuskManagerPrivate *priv = LOBUSK_MANAGER (object)->priv;
  switch (id)
    {
    case PROP_HOST:
      g_value_set_string (value, priv->host);
      break;
    case PROP_PORT:
      g_value_set_string (value, priv->port);
      break;
    case PROP_MAX_LINE_SIZE:
      g_value_set_uint (value, priv->max_line_size);
      break;
    case PROP_MAX_PACKET_SIZE:
      g_value_set_uint (value, priv->max_packet_size);
      break;
    case PROP_GREETING_TIMEOUT:
      g_value_set_uint (value, priv->greeting_timeout);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
manager_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LobuskManagerPrivate *priv = LOBUSK_MANAGER (object)->priv;
  switch (id)
    {
    case PROP_HOST:
      // Frees the old string first, since the property may be set again later. A new host or port
      // has no effect on an open connection; lobusk_manager_connect reads them the next time it
      // runs.
      g_free (priv->host);
      priv->host = g_value_dup_string (value);
      break;
    case PROP_PORT:
      g_free (priv->port);
      priv->port = g_value_dup_string (value);
      break;
    case PROP_MAX_LINE_SIZE:
      priv->max_line_size = g_value_get_uint (value);
      break;
    case PROP_MAX_PACKET_SIZE:
      priv->max_packet_size = g_value_get_uint (value);
      break;
    case PROP_GREETING_TIMEOUT:
      priv->greeting_timeout = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lobusk_manager_class_init (LobuskManagerClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = manager_finalize;
  object_class->get_property = manager_get_property;
  object_class->set_property = manager_set_property;
  // With G_PARAM_CONSTRUCT the setters also run while the object is being built, with the default
  // where the caller gave no value, so the limits and the timeout are in place before the first
  // connection.
  const GParamFlags flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_HOST,
      g_param_spec_string (
          "host", "Asterisk manager host", "Set Asterisk manager host to connect to", "localhost", flags));
  g_object_class_install_property (object_class, PROP_PORT,
      g_param_spec_string (
          "port", "Asterisk manager port", "Set Asterisk manager port to connect to", "5038", flags));
  // The lower bound of 2 leaves room for a bare CR LF, the line that ends a packet. The line's end
  // counts towards the limit.
  g_object_class_install_property (object_class, PROP_MAX_LINE_SIZE,
      g_param_spec_uint ("max-line-size", "Maximum line size",
          "Longest line, in bytes, taken from the server", 2, G_MAXUINT, 64 * 1024, flags));
  g_object_class_install_property (object_class, PROP_MAX_PACKET_SIZE,
      g_param_spec_uint ("max-packet-size", "Maximum packet size",
          "Largest packet, in bytes, taken from the server", 2, G_MAXUINT, 1024 * 1024, flags));
  g_object_class_install_property (object_class, PROP_GREETING_TIMEOUT,
      g_param_spec_uint ("greeting-timeout", "Greeting timeout",
          "Seconds a connection waits for the server's greeting", 1, G_MAXUINT / 1000, 10, flags));
  signals[SIG_CONNECTED] = g_signal_new (
      "connected", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
  signals[SIG_DISCONNECTED] = g_signal_new (
      "disconnected", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
  // Static scope hands the packet to the handlers without another boxed copy. A handler that wants
  // to keep the table takes its own reference.
  signals[SIG_EVENT] = g_signal_new ("event", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      NULL, G_TYPE_NONE, 1, G_TYPE_HASH_TABLE | G_SIGNAL_TYPE_STATIC_SCOPE);
}

/* An id waits without a response until its answer comes. */
static void
sync_response_free (gpointer response)
{
  if (response != NULL)
    lobusk_response_unref ((LobuskResponse *) response);
}

static void
lobusk_manager_init (LobuskManager *self)
{
  // Runs before the construct properties are set, and the setters already need self->priv.
  LobuskManagerPrivate *priv = (LobuskManagerPrivate *) lobusk_manager_get_instance_private (self);
  self->priv = priv;
  priv->fd = -1;
  priv->input = g_string_new (NULL);
  // Both tables own their keys and values, so inserting over an existing key frees the old value,
  // and each key passed in must be a fresh copy.
  priv->handlers = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, handler_free);
  priv->sync_responses = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, sync_response_free);
}

// True when both version numbers from the greeting are nonzero: "1.1" is new style, "1.0" is not.
// Before the first greeting both are 0, which counts as old style. The answer decides the event
// mask's words and the separator between variables.
gboolean
lobusk_manager_is_new_style (LobuskManager *ami)
{
  return ami->api_major != 0 && ami->api_minor != 0;
}

// Turns a mask into the words the server expects, in a new string the caller frees. No bits give
// "off", and any bit shared with LOBUSK_EVENT_MASK_ALL gives "on".
gchar *
lobusk_event_mask_to_string (LobuskManager *ami, LobuskEventMask mask)
{
  if (mask == 0)
    return g_strdup ("off");
  if (mask & LOBUSK_EVENT_MASK_ALL)
    return g_strdup ("on");
  if (lobusk_manager_is_new_style (ami))
    {
      // The table's order is the order of the words, so "cdr" comes last although its bit is the
      // second lowest. A mask of 1 | 4 that gets here becomes "call,system".
      static const struct {
        int bit;
        const char *name;
      } names[]
          = { { 1, "call" }, { 4, "system" }, { 8, "agent" }, { 16, "log" }, { 32, "user" }, { 2, "cdr" } };
      GString *text = g_string_new (NULL);
      for (const auto &n : names)
        if (mask & n.bit)
          {
            if (text->len)
              g_string_append_c (text, ',');
            g_string_append (text, n.name);
          }
      return g_string_free (text, FALSE);
    }
  // An old-style server is given a single word. Bits 1 and 2 both map to "call", and a combination
  // such as 4 | 8 = 12 matches no case and becomes "on".
  switch ((int) mask)
    {
    case 1:
    case 2:
      return g_strdup ("call");
    case 4:
      return g_strdup ("system");
    case 8:
      return g_strdup ("agent");
    case 16:
      return g_strdup ("log");
    case 32:
      return g_strdup ("user");
    default:
      return g_strdup ("on");
    }
}

/* ---- Reading ---- */

static const gchar *
header (GHashTable *packet, const char *key)
{
  return (const gchar *) g_hash_table_lookup (packet, key);
}

// A packet without a "Response" header compares as unequal, so it counts as not matching and needs
// no test by the caller.
static gboolean
check_response (GHashTable *packet, const gchar *value)
{
  g_return_val_if_fail (packet != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  return g_strcmp0 (header (packet, "Response"), value) == 0;
}

// Answers TRUE when the "Response" header equals EXPECTED. Any other packet becomes a FALSE
// response that carries the server's message, so this parser finishes its action with the first
// packet it is given.
LobuskResponse *
parse_boolean (LobuskManager *, GHashTable *packet, const gchar *expected)
{
  return boolean_response (
      check_response (packet, expected), header (packet, "Message"), header (packet, "ActionID"));
}

// Picks one header of a successful answer. If the header is missing the value is a string value
// holding NULL, which still counts as success.
LobuskResponse *
parse_string (LobuskManager *, GHashTable *packet, const gchar *key)
{
  if (!check_response (packet, "Success"))
    return boolean_response (FALSE, header (packet, "Message"), header (packet, "ActionID"));
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_STRING);
  g_value_set_string (v, header (packet, key));
  return lobusk_response_new (v, header (packet, "Message"), header (packet, "ActionID"));
}

LobuskResponse *
parse_hash (LobuskManager *, GHashTable *packet, const gchar *)
{
  // Copied because the removal below frees the table's own string, while the response still needs
  // the message.
  gchar *message = g_strdup (header (packet, "Message"));
  LobuskResponse *r;
  if (check_response (packet, "Success"))
    {
      g_hash_table_remove (packet, "Response");
      g_hash_table_remove (packet, "Message");
      GValue *v = g_new0 (GValue, 1);
      g_value_init (v, G_TYPE_HASH_TABLE);
      // For a hash table the boxed copy is a new reference, so the response shares this table and
      // keeps it alive after handle_line drops its own reference. "ActionID" stays among the
      // entries.
      g_value_set_boxed (v, packet);
      r = lobusk_response_new (v, message, header (packet, "ActionID"));
    }
  else
    r = boolean_response (FALSE, message, header (packet, "ActionID"));
  g_free (message);
  return r;
}

// Gathers a list that arrives as several packets: a "Response" opens it, each event adds an item,
// and COMPLETE_EVENT closes it. NULL means "not finished", and process_packet then leaves the
// handler registered for the next packet. What has been gathered so far lives in the manager's
// private data between calls.
LobuskResponse *
parse_list (LobuskManager *ami, GHashTable *packet, const gchar *complete_event)
{
  LobuskManagerPrivate *priv = ami->priv;
  if (header (packet, "Response") != NULL)
    {
      // Items of a list that never reached its closing event are dropped before a new one starts.
      g_slist_free_full (priv->items, (GDestroyNotify) g_hash_table_unref);
      priv->items = NULL;
      if (!check_response (packet, "Success"))
        return parse_boolean (ami, packet, "Success");
      g_free (priv->list_message);
      // Kept until the closing event, since that is when the response is made and the message came
      // with the opening packet.
      priv->list_message = g_strdup (header (packet, "Message"));
      return NULL;
    }
  if (g_strcmp0 (header (packet, "Event"), complete_event) == 0)
    {
      GValue *v = g_new0 (GValue, 1);
      g_value_init (v, g_slist_get_type ());
      // Items were prepended, which costs the same however long the list is, so one reversal
      // restores the server's order. The value takes the cells over, and clearing priv->items
      // keeps them from being freed twice.
      g_value_take_boxed (v, g_slist_reverse (priv->items));
      priv->items = NULL;
      LobuskResponse *r = lobusk_response_new (v, priv->list_message, header (packet, "ActionID"));
      g_clear_pointer (&priv->list_message, g_free);
      return r;
    }
  g_hash_table_remove (packet, "Event");
  // Takes a reference of its own, because handle_line gives up the packet as soon as it has been
  // routed.
  priv->items = g_slist_prepend (priv->items, g_hash_table_ref (packet));
  return NULL;
}

/* Routes a packet: by its ActionID, else a response to the last action
 * sent, else an event for the application. */
static void
process_packet (LobuskManager *self, GHashTable *packet)
{
  LobuskManagerPrivate *priv = self->priv;
  const gchar *key = header (packet, "ActionID");
  // An answer without an id is looked up under "current", the key lobusk_manager_run points at the
  // action sent last.
  if (key == NULL && header (packet, "Response") != NULL)
    key = "current";
  if (key == NULL)
    {
      if (header (packet, "Event") != NULL)
        g_signal_emit (self, signals[SIG_EVENT], 0, packet);
      return;
    }
  LobuskActionHandler *h = (LobuskActionHandler *) g_hash_table_lookup (priv->handlers, key);
  // No action waits for this id: it was answered before or was not sent from here. The packet is
  // dropped and not passed on as an event.
  if (h == NULL)
    return;
  // The parser only builds the response and reports through NULL that more packets are needed. It
  // does not touch the handler table, so h is still valid afterwards.
  LobuskResponse *r = h->parser (self, packet, h->arg);
  if (r == NULL)
    return;
  /* The action is answered: later packets with its id find no handler, so
   * none reaches a caller twice. */
  gchar *id = g_strdup (h->action_id);
  // Copied out before the removals below, which free the handler they are read from.
  LobuskResponseFunc callback = h->callback;
  gpointer user_data = h->user_data;
  LobuskActionHandler *current = (LobuskActionHandler *) g_hash_table_lookup (priv->handlers, "current");
  // "current" may by now belong to a later action, whose answer is still to come, so it is removed
  // only if it carries this id.
  if (current != NULL && g_strcmp0 (current->action_id, id) == 0)
    g_hash_table_remove (priv->handlers, "current");
  g_hash_table_remove (priv->handlers, id);
  // Called after the handlers are gone, so the callback may send a new action. It borrows the
  // response, which is released right after, and must take a reference to keep it.
  if (callback != NULL)
    callback (r, user_data);
  else if (g_hash_table_contains (priv->sync_responses, id))
    g_hash_table_insert (priv->sync_responses, g_strdup (id), lobusk_response_ref (r));
  lobusk_response_unref (r);
  g_free (id);
}

static void
rstrip (gchar *text)
{
  gsize n = strlen (text);
  while (n > 0 && g_ascii_isspace (text[n - 1]))
    text[--n] = '\0';
}

/* Takes one line of a packet; FALSE with ERROR set when the packet has
 * grown past its bound. */
static gboolean
handle_line (LobuskManager *self, const gchar *line, GError **error)
{
  LobuskManagerPrivate *priv = self->priv;
  if (priv->packet == NULL)
    {
      // The packet is created by its first line. A blank line with nothing before it thus makes an
      // empty packet, which process_packet ignores because it has neither an id nor an event.
      priv->packet = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
      priv->packet_size = 0;
      g_debug ("Reveiving an LOBUSK packet");
    }
  // Counts whole lines with their ends, including those without a separator that are not stored,
  // so such lines cannot make a packet endless.
  priv->packet_size += strlen (line);
  if (priv->packet_size > priv->max_packet_size)
    {
      g_set_error (error, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED,
          "A packet from the server is larger than %u bytes", priv->max_packet_size);
      return FALSE;
    }
  if (g_str_has_prefix (line, "\r\n"))
    {
      g_debug ("LOBUSK packet received.");
      GHashTable *packet = priv->packet;
      // Detached before it is routed: a callback may run the reader again, and that reader has to
      // start a packet of its own instead of adding to this one.
      priv->packet = NULL;
      process_packet (self, packet);
      g_hash_table_unref (packet);
      return TRUE;
    }
  // Splits at the first separator only, so "Message: Error: busy" gives the key "Message" and the
  // value "Error: busy". A line without a colon and a space is skipped.
  const gchar *sep = strstr (line, ": ");
  if (sep == NULL)
    return TRUE;
  gchar *key = g_strndup (line, (gsize) (sep - line));
  gchar *value = g_strdup (sep + 2);
  rstrip (key);
  rstrip (value);
  g_debug ("   %s: %s", key, value);
  // The table takes both strings. When a header is repeated the later value replaces the earlier
  // one.
  g_hash_table_insert (priv->packet, key, value);
  return TRUE;
}

/* Reads what the socket holds into the input buffer. */
static GIOStatus
fill_input (LobuskManagerPrivate *priv, GError **error)
{
  const gsize chunk = 64 * 1024;
  // Drops the lines already taken before reading more, so the buffer does not grow with the life
  // of the connection. This moves the bytes, so pointers into the buffer do not survive a call.
  if (priv->input_start > 0)
    {
      g_string_erase (priv->input, 0, (gssize) priv->input_start);
      priv->input_start = 0;
    }
  gsize old = priv->input->len;
  // Makes room for a full chunk so that recv can write straight into the string; the second resize
  // cuts it back to the bytes that really came.
  g_string_set_size (priv->input, old + chunk);
  ssize_t n;
  do
    n = recv (priv->fd, priv->input->str + old, chunk, 0);
  while (n < 0 && errno == EINTR);
  // Saved at once, as the calls that follow may change errno. It is looked at only when recv has
  // failed.
  int code = errno;
  g_string_set_size (priv->input, old + (n > 0 ? (gsize) n : 0));
  if (n > 0)
    return G_IO_STATUS_NORMAL;
  if (n == 0)
    return G_IO_STATUS_EOF;
  if (code == EAGAIN || code == EWOULDBLOCK)
    return G_IO_STATUS_AGAIN;
  g_set_error_literal (error, G_IO_CHANNEL_ERROR, g_io_channel_error_from_errno (code), g_strerror (code));
  return G_IO_STATUS_ERROR;
}

/* The next whole line of the input buffer, with its end; NULL when none is
 * complete, with ERROR set when the line is already past its bound. */
static gchar *
take_line (LobuskManagerPrivate *priv, GError **error)
{
  const gchar *start = priv->input->str + priv->input_start;
  gsize left = priv->input->len - priv->input_start;
  const gchar *end = (const gchar *) memchr (start, '\n', left);
  // A line counts with its newline; without a newline everything left counts. With a limit of 10,
  // ten bytes and no newline are still waited on, and the eleventh raises the error. An endless
  // line is thus caught before it ends.
  gsize length = end ? (gsize) (end - start) + 1 : left;
  if (length > priv->max_line_size)
    {
      g_set_error (error, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED,
          "A line from the server is longer than %u bytes", priv->max_line_size);
      return NULL;
    }
  if (end == NULL)
    return NULL;
  // The line is marked as taken before anyone handles it, and the caller gets a copy. A reader run
  // from inside a handler therefore goes on with the next line and may move the buffer freely.
  priv->input_start += length;
  return g_strndup (start, length);
}

static gboolean
input_pending (LobuskManagerPrivate *priv)
{
  return priv->input->len > priv->input_start;
}

static gboolean reconnect_cb (gpointer data);

/* The connection is gone: tell the application and try again. */
static void
connection_lost (LobuskManager *self)
{
  LobuskManagerPrivate *priv = self->priv;
  // Forgotten, not removed: the running watch ends itself by returning G_SOURCE_REMOVE, and
  // close_channel must not remove it a second time.
  priv->watch = 0;
  // Cleared before the signal goes out, so a handler sees the manager as disconnected; it also
  // ends the wait in lobusk_manager_run.
  priv->connected = FALSE;
  g_signal_emit (self, signals[SIG_DISCONNECTED], 0);
  // At most one reconnection is pending. The idle source lets the current reader return before
  // close_channel drops the channel it is using.
  if (priv->reconnect == 0)
    {
      priv->retrying = FALSE;
      priv->reconnect = g_idle_add (reconnect_cb, self);
    }
}

static gboolean
on_input (GIOChannel *channel, GIOCondition condition, gpointer data)
{
  LobuskManager *self = LOBUSK_MANAGER (data);
  /* A connection already given up (its reconnection waits for the next
   * idle moment) is not read again: it would be lost twice. */
  if (!self->priv->connected)
    return G_SOURCE_REMOVE;
  if (condition & (G_IO_ERR | G_IO_HUP))
    {
      connection_lost (self);
      return G_SOURCE_REMOVE;
    }
  if (!(condition & (G_IO_IN | G_IO_PRI)))
    return G_SOURCE_CONTINUE;
  /* A handler run from here may iterate the context, where this reader
   * runs again or the manager reconnects and drops this channel. */
  g_object_ref (self);
  g_io_channel_ref (channel);
  LobuskManagerPrivate *priv = self->priv;
  GError *error = NULL;
  // Reads one chunk per call. If the socket holds more it stays readable, and the watch fires
  // again.
  GIOStatus status = fill_input (priv, &error);
  // Runs on for "again" and end of file too, since whole lines may still be in the buffer. The
  // channel is compared each time round because a handler may have reconnected, and the rest of
  // the buffer then belongs to another connection.
  while (status != G_IO_STATUS_ERROR && priv->channel == channel)
    {
      gchar *line = take_line (priv, &error);
      if (line == NULL)
        break;
      gboolean ok = handle_line (self, line, &error);
      g_free (line);
      if (!ok)
        break;
    }
  gboolean keep = TRUE;
  // An error is held against the connection only if it is still the one this reader was started
  // for.
  if (error != NULL && priv->channel == channel)
    {
      /* A line or packet past its bound, or a failed read: this
       * connection is given up. */
      g_warning ("Closing the connection to the server: %s", error->message);
      connection_lost (self);
      keep = FALSE;
    }
  else if (status == G_IO_STATUS_EOF && priv->channel == channel)
    {
      /* A server that closed its end: a socket reports that as readable,
       * and reading it again would only find the end again. */
      connection_lost (self);
      keep = FALSE;
    }
  g_clear_error (&error);
  g_io_channel_unref (channel);
  g_object_unref (self);
  return keep ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

/* The read watch is on the socket, not on the channel: a channel's watch
 * also fires whenever the channel's buffer holds bytes, and a line the
 * server has not finished (a packet cut by the network, a slow server)
 * would keep it firing, and the context spinning, until the rest came. */
static gboolean
on_socket (gint, GIOCondition condition, gpointer data)
{
  LobuskManager *self = LOBUSK_MANAGER (data);
  return on_input (self->priv->channel, condition, data);
}

/* Lines that came with the greeting wait in the input buffer, where
 * the socket's watch does not see them: they are read at the next idle
 * moment. */
static gboolean
read_buffered (gpointer data)
{
  LobuskManager *self = LOBUSK_MANAGER (g_object_ref (data));
  LobuskManagerPrivate *priv = self->priv;
  priv->buffered = 0;
  // Remembered because connection_lost only zeroes the stored id, counting on the watch to end
  // itself. Here the reader was called from the idle source, so the socket's watch is still
  // attached and has to be removed by hand.
  guint watch = priv->watch;
  if (priv->channel != NULL && !on_input (priv->channel, G_IO_IN, data) && watch != 0 && priv->watch == 0)
    g_source_remove (watch); /* the reader found the end of the connection */
  g_object_unref (self);
  return G_SOURCE_REMOVE;
}

/* Reconnects, first at the next idle moment and then once a second while
 * the server does not accept. */
static gboolean
reconnect_cb (gpointer data)
{
  /* The "connected" handler may drop the application's last reference. */
  LobuskManager *self = LOBUSK_MANAGER (g_object_ref (data));
  LobuskManagerPrivate *priv = self->priv;
  close_channel (priv);
  gboolean keep = G_SOURCE_REMOVE;
  // priv->reconnect stays set during this call. If a "connected" handler loses the new connection
  // at once, connection_lost schedules nothing more, the call returns FALSE, and the retry below
  // takes over.
  if (lobusk_manager_connect (self, NULL))
    priv->reconnect = 0;
  else if (!priv->retrying)
    {
      // The first failure swaps the idle source for a one-second timer: this source ends and the
      // timer's id replaces its own. Later failures find retrying set and just keep the timer
      // running.
      priv->retrying = TRUE;
      priv->reconnect = g_timeout_add_seconds (1, reconnect_cb, self);
    }
  else
    keep = G_SOURCE_CONTINUE;
  g_object_unref (self);
  return keep;
}

// Opens a connection, waits for the greeting and installs the reader, dropping any earlier
// connection first. Resolving, connecting and waiting for the greeting block the calling thread.
// TRUE means the connection is still up after the "connected" handlers have run.
gboolean
lobusk_manager_connect (LobuskManager *ami, GError **error)
{
  g_return_val_if_fail (LOBUSK_IS_MANAGER (ami), FALSE);
  LobuskManagerPrivate *priv = ami->priv;
  close_channel (priv);
  priv->connected = FALSE;

  struct addrinfo hints = {};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  struct addrinfo *list = NULL;
  // The hints name no address family, so IPv4 and IPv6 addresses are both tried. A NULL host
  // resolves to the loopback address.
  int rc = getaddrinfo (priv->host, priv->port, &hints, &list);
  if (rc != 0)
    {
      g_warning ("Error resolving host '%s': %s", priv->host ? priv->host : "", "");
      g_set_error (error, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED, "%s", gai_strerror (rc));
      return FALSE;
    }
  int fd = -1;
  // Tries the addresses in the resolver's order and stops at the first that accepts. A refused
  // socket is closed and fd set back to -1, which keeps the loop going.
  for (struct addrinfo *a = list; a != NULL && fd < 0; a = a->ai_next)
    {
      fd = socket (a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
      if (fd >= 0 && connect (fd, a->ai_addr, a->ai_addrlen) != 0)
        {
          close (fd);
          fd = -1;
        }
    }
  freeaddrinfo (list);
  if (fd < 0)
    return FALSE;

  priv->fd = fd;
  priv->channel = g_io_channel_unix_new (fd);
  // From here on the channel owns the socket, and close_channel is enough to close it on every
  // later path.
  g_io_channel_set_close_on_unref (priv->channel, TRUE);
  /* The server's bytes are taken as they come: a byte that is not UTF-8
   * would otherwise stop the reader at the same place for ever. */
  g_io_channel_set_encoding (priv->channel, NULL, NULL);

  // Makes the socket itself non-blocking, so recv and send return EAGAIN instead of stopping the
  // main loop; fill_input and send_command depend on that.
  g_io_channel_set_flags (priv->channel, G_IO_FLAG_NONBLOCK, NULL);

  /* The greeting is one line, bounded like every other, that must come
   * within the greeting timeout. */
  gchar *line = NULL;
  GError *failure = NULL;
  // The monotonic clock is not moved by changes to the system time. One deadline covers the whole
  // greeting, so a server sending it byte by byte gains no extra time.
  const gint64 deadline = g_get_monotonic_time () + (gint64) priv->greeting_timeout * G_USEC_PER_SEC;
  while ((line = take_line (priv, &failure)) == NULL && failure == NULL)
    {
      gint64 left = deadline - g_get_monotonic_time ();
      struct pollfd readable = { fd, POLLIN, 0 };
      // Microseconds are rounded up to milliseconds: 1 left gives (1 + 999) / 1000 = 1. Rounding
      // down would give 0 and make the loop spin through the last millisecond.
      if (left <= 0 || poll (&readable, 1, (int) ((left + 999) / 1000)) == 0)
        {
          if (g_get_monotonic_time () < deadline)
            continue;
          g_set_error (&failure, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED,
              "No greeting from the server within %u seconds", priv->greeting_timeout);
          break;
        }
      // When poll was interrupted by a signal nothing may be there to read; fill_input then
      // reports "again" and the loop starts over.
      GIOStatus status = fill_input (priv, &failure);
      if (status == G_IO_STATUS_EOF)
        g_set_error_literal (&failure, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED,
            "The server closed the connection before its greeting");
    }
  if (failure != NULL)
    {
      g_propagate_error (error, failure);
      close_channel (priv);
      return FALSE;
    }
  {
    // The version is what follows the last slash. From a greeting ending in "/1.3" and CR LF come
    // the version "1.3", major 1 and minor 3. Without a slash the version is empty and both
    // numbers are 0, which means old style.
    const gchar *slash = strrchr (line, '/');
    g_free (ami->api_version);
    ami->api_version = g_strdup (slash ? slash + 1 : "");
    rstrip (ami->api_version);
    const gchar *dot = strchr (ami->api_version, '.');
    ami->api_major = (gint) g_ascii_strtoll (ami->api_version, NULL, 10);
    ami->api_minor = dot ? (gint) g_ascii_strtoll (dot + 1, NULL, 10) : 0;
    priv->connected = TRUE;
  }
  g_free (line);
  /* The reader is in place before "connected" goes out: a handler that logs
   * in again with a synchronous action waits for the answer it reads.  Its
   * source may recurse, so that a synchronous action called from an event
   * handler or from an action's callback (both run inside the reader) gets
   * its answer too. */
  GSource *source = g_unix_fd_source_new (fd, (GIOCondition) (G_IO_IN | G_IO_PRI | G_IO_ERR | G_IO_HUP));
  // The source holds no reference on the manager, so it has to be gone before the manager is;
  // close_channel sees to that. The double cast is needed because a descriptor source calls its
  // callback with other arguments than GSourceFunc has.
  g_source_set_callback (source, (GSourceFunc) (void (*) (void)) on_socket, ami, NULL);
  g_source_set_can_recurse (source, TRUE);
  // Attached to the default main context whichever thread connects, so packets are handled where
  // that context runs. The context keeps the source alive after the unref.
  priv->watch = g_source_attach (source, NULL);
  g_source_unref (source);
  if (input_pending (priv))
    priv->buffered = g_idle_add (read_buffered, ami);
  if (priv->connected)
    g_signal_emit (ami, signals[SIG_CONNECTED], 0);
  // A "connected" handler can run the main loop and lose the connection again, so the flag is
  // returned and not a plain TRUE.
  return priv->connected;
}

// Creates a manager and connects it before returning, so the caller gets either a connected
// manager it owns or NULL. The first connection is tried once; the automatic retries are for
// connections that were lost later.
LobuskManager *
lobusk_manager_new (const gchar *host, const gchar *port)
{
  LobuskManager *ami = LOBUSK_MANAGER (g_object_new (LOBUSK_TYPE_MANAGER, "host", host, "port", port, NULL));
  GError *error = NULL;
  if (!lobusk_manager_connect (ami, &error))
    {
      // A connection that no address accepted fails without setting an error, so the message has
      // to work without one.
      g_warning ("Failed to connect to the server%s%s", error ? ": " : "", error ? error->message : "");
      g_clear_error (&error);
      g_object_unref (ami);
      return NULL;
    }
  return ami;
}

typedef struct {
  gchar *host;
  gchar *port;
  LobuskManagerNewFunc callback;
  gpointer user_data;
} NewAsync;

// Runs the blocking connect in its own thread and calls the callback from that thread, not from
// the main loop. The callback gets NULL on failure, otherwise the only reference on the manager;
// without a callback the manager is released. The thread owns the job and frees it.
static gpointer
new_async_thread (gpointer data)
{
  NewAsync *job = (NewAsync *) data;
  LobuskManager *ami = lobusk_manager_new (job->host, job->port);
  if (job->callback)
    job->callback (ami, job->user_data);
  else if (ami)
    g_object_unref (ami);
  g_free (job->host);
  g_free (job->port);
  g_free (job);
  return NULL;
}

void
lobusk_manager_new_async (
    const gchar *host, const gchar *port, LobuskManagerNewFunc callback, gpointer user_data)
{
  NewAsync *job = g_new0 (NewAsync, 1);
  /* The caller may free its strings as soon as this returns. */
  job->host = g_strdup (host);
  job->port = g_strdup (port);
  job->callback = callback;
  job->user_data = user_data;
  // Nobody joins the thread, so its handle is given up at once; the thread runs on and cleans up
  // after itself.
  g_thread_unref (g_thread_new ("lobusk-connect", new_async_thread, job));
}

/* ---- Sending ---- */

static GIOStatus
send_command (LobuskManager *self, const gchar *packet, GError **error)
{
  LobuskManagerPrivate *priv = self->priv;
  g_debug ("Sending LOBUSK command");
  /* A login's secret (or the key derived from a challenge) never goes to
   * the log: its header is logged with the value hidden.  The "Key" of the
   * database actions is a plain name and is logged as it is. */
  const gboolean login = g_str_has_prefix (packet, "Action: Login\r\n");
  // Splitting at CR leaves each LF at the start of the next piece, where the loop strips it.
  // "Action: Ping" with its CR LF and the closing blank line gives the text, then two pieces
  // holding only LF, which are skipped.
  gchar **lines = g_strsplit (packet, "\r", -1);
  for (gchar **l = lines; *l; l++)
    {
      const gchar *text = *l;
      while (g_ascii_isspace (*text))
        text++;
      if (*text == '\0')
        continue;
      if (login && g_str_has_prefix (text, "Secret: "))
        g_debug ("   Secret: ********");
      else if (login && g_str_has_prefix (text, "Key: "))
        g_debug ("   Key: ********");
      else
        g_debug ("   %s", text);
    }
  g_strfreev (lines);
  if (priv->channel == NULL)
    {
      g_set_error_literal (error, G_IO_CHANNEL_ERROR, G_IO_CHANNEL_ERROR_FAILED, "Not connected");
      return G_IO_STATUS_ERROR;
    }
  /* The packet goes straight to the socket, without the channel's write
   * buffer (which so has nothing to flush): a server that has closed its end
   * before the reader saw it makes the write fail with an error instead of
   * raising SIGPIPE, which would end the application. */
  gsize length = strlen (packet), done = 0;
  GIOStatus status = G_IO_STATUS_NORMAL;
  // send may take only part of the packet, so the loop goes on from the first byte not yet sent.
  while (done < length)
    {
      ssize_t n = send (priv->fd, packet + done, length - done, MSG_NOSIGNAL);
      if (n >= 0)
        done += (gsize) n;
      else if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
          struct pollfd writable = { priv->fd, POLLOUT, 0 };
          // Waits without a time limit until the socket takes more; the calling thread does
          // nothing else meanwhile. A broken connection wakes poll too, and the next send then
          // reports the error.
          poll (&writable, 1, -1);
        }
      else if (errno != EINTR)
        {
          int code = errno;
          g_set_error_literal (
              error, G_IO_CHANNEL_ERROR, g_io_channel_error_from_errno (code), g_strerror (code));
          status = G_IO_STATUS_ERROR;
          break;
        }
    }
  g_debug ("LOBUSK command sent");
  return status;
}

// Logs a refused call as a critical message, in the manner of GLib's own argument checks. It
// returns normally unless criticals have been made fatal, so the caller still has to leave by
// itself.
void
lobusk_check_failed (int line, const char *expression)
{
  g_log (G_LOG_DOMAIN, G_LOG_LEVEL_CRITICAL, "lobusk-manager:%d: assertion '%s' failed", line, expression);
}

// Registers the action, sends the packet and, without a callback, waits for the answer. With a
// callback it returns at once, and its boolean response says only whether the packet was sent; the
// server's answer goes to the callback. The caller owns the returned response in either case.
LobuskResponse *
lobusk_manager_run (LobuskManager *ami, const gchar *packet, const gchar *action_id, LobuskParser parser,
    const gchar *arg, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  LobuskManagerPrivate *priv = ami->priv;
  // Registered before sending, so the answer finds its handler however soon it is read. Taking
  // over "current" makes this the action that answers without an id belong to.
  for (const char *key : { action_id, "current" })
    {
      LobuskActionHandler *h = g_new0 (LobuskActionHandler, 1);
      h->parser = parser;
      h->arg = g_strdup (arg);
      h->callback = callback;
      h->user_data = user_data;
      h->action_id = g_strdup (action_id);
      g_hash_table_insert (priv->handlers, g_strdup (key), h);
    }
  // The entry with no response marks the id as awaited; process_packet stores an answer only for
  // an id it finds here.
  if (callback == NULL)
    g_hash_table_insert (priv->sync_responses, g_strdup (action_id), NULL);
  GIOStatus status = send_command (ami, packet, error);
  if (status != G_IO_STATUS_NORMAL || callback != NULL)
    {
      g_hash_table_remove (priv->sync_responses, action_id);
      return boolean_response (status == G_IO_STATUS_NORMAL, NULL, action_id);
    }
  /* Other sources of the context run meanwhile; the wait ends with the
   * response, or with the connection. */
  g_object_ref (ami);
  LobuskResponse *r = NULL;
  // Each turn may run the reader, which puts the answer in the table through process_packet. The
  // table is looked at before the flag, so an answer that came just before the connection was lost
  // still counts.
  while ((r = (LobuskResponse *) g_hash_table_lookup (priv->sync_responses, action_id)) == NULL
         && priv->connected)
    g_main_context_iteration (NULL, TRUE);
  if (r != NULL)
    {
      /* The response goes to the caller; the table's copy of the id goes. */
      gpointer key = NULL;
      // Stealing skips the table's destructor, so its reference on the response becomes the
      // caller's. A plain remove would release the response about to be returned.
      g_hash_table_steal_extended (priv->sync_responses, action_id, &key, NULL);
      g_free (key);
    }
  else
    {
      g_hash_table_remove (priv->sync_responses, action_id);
      r = boolean_response (FALSE, "Connection to the server was lost", action_id);
    }
  g_object_unref (ami);
  return r;
}

/* ---- Outgoing packets ---- */

static bool
breaks_line (const char *text)
{
  // CR LF ends a header on the wire, so a text with either character would be read as more than
  // one line. NULL passes, as optional values may be missing.
  return text != NULL && strpbrk (text, "\r\n") != NULL;
}

// Starts the text with the "Action" header. Without an id given, a random one from 100000 to
// 999998 is made, the upper bound being excluded. The id is kept for matching the answer, but its
// header is written only when id() is called.
LobuskPacket::LobuskPacket (LobuskManager *ami, const char *action, const char *action_id)
    : ami_ (ami), text_ (g_string_new (NULL)),
      id_ (action_id ? g_strdup (action_id) : g_strdup_printf ("%d", g_random_int_range (100000, 999999))),
      mask_ (NULL), refused_ (breaks_line (action_id))
{
  add ("Action", action);
}

LobuskPacket::~LobuskPacket ()
{
  g_string_free (text_, TRUE);
  g_free (id_);
  g_free (mask_);
}

void
LobuskPacket::add (const char *key, const char *value)
{
  if (breaks_line (key) || breaks_line (value))
    refused_ = true;
  g_string_append_printf (text_, "%s: %s\r\n", key, value);
}

void
LobuskPacket::opt (const char *key, const char *value)
{
  // NULL leaves the header out, while an empty string is still sent as a header with an empty
  // value.
  if (value != NULL)
    add (key, value);
}

void
LobuskPacket::number (const char *key, gint value)
{
  // Goes round add(), since a formatted integer cannot hold a line end.
  g_string_append_printf (text_, "%s: %d\r\n", key, value);
}

void
LobuskPacket::nonzero (const char *key, gint value)
{
  // Zero stands for "not set", so a caller that has to send a real 0 uses number() instead.
  if (value != 0)
    number (key, value);
}

void
LobuskPacket::flag (const char *key, gboolean value)
{
  if (value)
    add (key, "1");
}

void
LobuskPacket::character (const char *key, gchar value)
{
  if (value != '\0')
    {
      // add() wants a terminated string, so the character gets a small buffer; add() copies it
      // before the buffer goes out of scope.
      char text[2] = { value, '\0' };
      add (key, text);
    }
}

void
LobuskPacket::load_type (LobuskModuleLoadType type)
{
  static const char *const names[] = { "load", "reload", "unload" };
  // The type is the index into the names, so their order must follow the enum: 0 is "load", 1
  // "reload" and 2 "unload". A value outside that range adds no header.
  if ((int) type >= 0 && (int) type <= 2)
    add ("LoadType", names[type]);
}

// Packs all variables into a single header: a=1 and b=2 become "a=1,b=2" for a new-style server
// and "a=1|b=2" for an old one. The style is read now, so the packet has to be built after the
// greeting has arrived. The order is the hash table's and is not fixed.
void
LobuskPacket::variables (GHashTable *variables)
{
  if (variables == NULL)
    return;
  GString *text = g_string_new (NULL);
  const char *separator = new_style () ? "," : "|";
  GHashTableIter iter;
  gpointer name, value;
  g_hash_table_iter_init (&iter, variables);
  for (bool first = true; g_hash_table_iter_next (&iter, &name, &value); first = false)
    g_string_append_printf (
        text, "%s%s=%s", first ? "" : separator, (const char *) name, (const char *) value);
  add ("Variable", text->str);
  g_string_free (text, TRUE);
}

void
LobuskPacket::lines (GHashTable *headers)
{
  if (headers == NULL)
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, headers);
  // Each entry becomes a header through add(), so keys and values are both checked for line ends.
  while (g_hash_table_iter_next (&iter, &key, &value))
    add ((const char *) key, (const char *) value);
}

const char *
LobuskPacket::mask_text (LobuskEventMask mask)
{
  // The packet owns the text. The pointer returned is good until the next call or the end of the
  // packet, so it should be passed to add() straight away.
  g_free (mask_);
  mask_ = lobusk_event_mask_to_string (ami_, mask);
  return mask_;
}

gboolean
LobuskPacket::new_style ()
{
  return lobusk_manager_is_new_style (ami_);
}

void
LobuskPacket::id ()
{
  add ("ActionID", id_);
}

// Ends the packet and hands it to lobusk_manager_run. It is meant to be called once per packet, as
// each call appends another closing blank line.
LobuskResponse *
LobuskPacket::run (
    LobuskParser parser, const char *arg, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  if (refused_)
    {
      // A refused packet never reaches the socket or the handler tables. The caller gets NULL with
      // ERROR left unset, unlike a failed send, which returns a FALSE response.
      lobusk_check_failed (__LINE__, "no parameter holds CR or LF");
      return NULL;
    }
  // The blank line tells the server that the packet is complete; without it the server would go on
  // waiting for headers.
  g_string_append (text_, "\r\n");
  return lobusk_manager_run (ami_, text_->str, id_, parser, arg, callback, user_data, error);
}
