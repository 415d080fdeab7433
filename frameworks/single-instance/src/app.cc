// The single-instance application object, its commands and responses.
#include <xeferrin/lorvel.h>

#include <cstdlib>

// ---- Enumerations ---------------------------------------------------------

// The values of a registered enumeration type; the class, once made, stays
// for the whole process.
static GEnumClass *
enum_class (GType type)
{
  gpointer klass = g_type_class_peek (type);
  return static_cast<GEnumClass *> (klass ? klass : g_type_class_ref (type));
}

const gchar *
lorvel_response_to_string (LorvelResponse response)
{
  const GEnumValue *v = g_enum_get_value (enum_class (LORVEL_TYPE_RESPONSE), response);
  return v ? v->value_nick : "invalid";
}

LorvelResponse
lorvel_response_from_string (const gchar *response)
{
  g_return_val_if_fail (response != NULL, LORVEL_RESPONSE_INVALID);
  const GEnumValue *v = g_enum_get_value_by_nick (enum_class (LORVEL_TYPE_RESPONSE), response);
  return v ? static_cast<LorvelResponse> (v->value) : LORVEL_RESPONSE_INVALID;
}

// ---- Marshaller -----------------------------------------------------------

void
lorvel_marshal_ENUM__INT_BOXED_UINT (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef gint (*Func) (gpointer data1, gint arg1, gpointer arg2, guint arg3, gpointer data2);
  g_return_if_fail (return_value != NULL);
  g_return_if_fail (n_param_values == 4);
  GCClosure *cc = reinterpret_cast<GCClosure *> (closure);
  gpointer data1, data2;
  // Handlers connected as "swapped" expect their user data first and the instance last, so the two
  // trade places.
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  else
    {
      data1 = g_value_peek_pointer (param_values + 0);
      data2 = closure->data;
    }
  // For the class handler, GObject passes the method found in the instance's class as
  // marshal_data; an ordinary connected handler has NULL there and is called through the closure's
  // own callback.
  Func callback = reinterpret_cast<Func> (marshal_data ? marshal_data : cc->callback);
  gint result = callback (data1, g_value_get_int (param_values + 1), g_value_get_boxed (param_values + 2),
      g_value_get_uint (param_values + 3), data2);
  g_value_set_enum (return_value, result);
}

// ---- Application ----------------------------------------------------------

typedef struct {
  // Owned by the app: made in lorvel_app_init() and released in dispose. Name, startup id and
  // screen are kept there, not here.
  LorvelBackend *backend;
  // Settled in app_constructed(); TRUE means this process did not get the name and may forward
  // commands.
  gboolean is_running;
  // The two tables mirror each other, so a name and an id form one pair. Both stay NULL until the
  // first custom command is added and are then made together.
  GHashTable *command_ids;   // name -> id
  GHashTable *command_names; // id -> name
  // Borrowed windows, newest first. Each entry is paired with a weak reference that removes it
  // when the window goes away.
  GSList *windows;
} LorvelAppPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LorvelApp, lorvel_app, G_TYPE_OBJECT)

#define APP_PRIV(a) static_cast<LorvelAppPrivate *> (lorvel_app_get_instance_private (a))

enum {
  PROP_0,
  PROP_NAME,
  PROP_STARTUP_ID,
  PROP_SCREEN,
  PROP_IS_RUNNING
};

enum {
  MESSAGE_RECEIVED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

// Decides after each handler whether the emission goes on: the latest response replaces the
// earlier one, and TRUE, meaning continue, is returned just for PASSTHROUGH. If one handler
// returns PASSTHROUGH (4) and the next CANCEL (2), the result goes from 4 to 2 and the emission
// stops there, before the class handler.
static gboolean
response_accumulator (GSignalInvocationHint *, GValue *return_accu, const GValue *handler_return, gpointer)
{
  gint response = g_value_get_enum (handler_return);
  g_value_set_enum (return_accu, response);
  return response == LORVEL_RESPONSE_PASSTHROUGH;
}

// Runs when no earlier handler has settled the answer. The list head it presents is the window
// watched most recently, because lorvel_app_watch_window() prepends. With no windows it still
// answers OK.
static LorvelResponse
default_message_received (LorvelApp *app, gint, LorvelMessageData *message_data, guint time_)
{
  LorvelAppPrivate *priv = APP_PRIV (app);
  if (priv->windows)
    {
      GtkWindow *window = GTK_WINDOW (priv->windows->data);
      GdkScreen *screen = message_data ? message_data->screen : NULL;
      if (screen)
        gtk_window_set_screen (window, screen);
      gtk_window_present_with_time (window, time_);
    }
  return LORVEL_RESPONSE_OK;
}

// The given startup id, else the environment's, else one made from the time.
static void
apply_startup_id (LorvelAppPrivate *priv, const char *given)
{
  // An empty variable counts as unset, whereas an empty string passed by the caller is kept as
  // given.
  const char *env = g_getenv ("DESKTOP_STARTUP_ID");
  char *id;
  if (given)
    id = g_strdup (given);
  else if (env && *env)
    id = g_strdup (env);
  else
    id = g_strdup_printf ("_TIME%lu", static_cast<unsigned long> (g_get_real_time () / G_USEC_PER_SEC));
  lorvel_backend_set_startup_id (priv->backend, id);
  g_free (id);
}

// Reached during construction even for properties the caller left out, since construct properties
// are then set to their defaults. This relies on lorvel_app_init() having created the back-end,
// which receives the values.
static void
app_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (object));
  switch (id)
    {
    case PROP_NAME:
      if (g_value_get_string (value))
        lorvel_backend_set_name (priv->backend, g_value_get_string (value));
      break;
    case PROP_STARTUP_ID:
      apply_startup_id (priv, g_value_get_string (value));
      break;
    case PROP_SCREEN:
      lorvel_backend_set_screen (priv->backend, GDK_SCREEN (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
app_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (object));
  switch (id)
    {
    case PROP_NAME:
      g_value_set_string (value, lorvel_backend_get_name (priv->backend));
      break;
    case PROP_STARTUP_ID:
      g_value_set_string (value, lorvel_backend_get_startup_id (priv->backend));
      break;
    case PROP_SCREEN:
      g_value_set_object (value, lorvel_backend_get_screen (priv->backend));
      break;
    case PROP_IS_RUNNING:
      g_value_set_boolean (value, priv->is_running);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Runs once the construct properties are set, and the order matters: the back-end must know the
// application's name before it asks the bus for it.
static void
app_constructed (GObject *object)
{
  G_OBJECT_CLASS (lorvel_app_parent_class)->constructed (object);
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (object));
  g_assert (LORVEL_IS_BACKEND (priv->backend));
  if (!lorvel_backend_get_startup_id (priv->backend))
    apply_startup_id (priv, NULL);
  // Asking for the name decides the role of this process: TRUE makes it the instance that
  // receives, so is_running becomes FALSE.
  priv->is_running = !lorvel_backend_request_name (priv->backend);
}

// Weak-reference callback: the window is already being disposed, so its address serves just to
// find the list entry. The weak reference is spent by now and needs no removal.
static void
window_destroyed (gpointer data, GObject *window)
{
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (data));
  priv->windows = g_slist_remove (priv->windows, window);
}

static void
app_dispose (GObject *object)
{
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (object));
  g_clear_object (&priv->backend);
  G_OBJECT_CLASS (lorvel_app_parent_class)->dispose (object);
}

static void
app_finalize (GObject *object)
{
  LorvelAppPrivate *priv = APP_PRIV (LORVEL_APP (object));
  if (priv->command_ids)
    g_hash_table_destroy (priv->command_ids);
  if (priv->command_names)
    g_hash_table_destroy (priv->command_names);
  // Windows may outlive the app. Without this loop their later disposal would call
  // window_destroyed() with a freed app. The function and data must match the pair given to
  // g_object_weak_ref().
  for (GSList *l = priv->windows; l; l = l->next)
    g_object_weak_unref (G_OBJECT (l->data), window_destroyed, object);
  g_slist_free (priv->windows);
  G_OBJECT_CLASS (lorvel_app_parent_class)->finalize (object);
}

static void
lorvel_app_class_init (LorvelAppClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = app_set_property;
  object_class->get_property = app_get_property;
  object_class->constructed = app_constructed;
  object_class->dispose = app_dispose;
  object_class->finalize = app_finalize;
  klass->message_received = default_message_received;
  GParamFlags construct_only
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_NAME,
      g_param_spec_string ("name", "Name", "The application name", NULL, construct_only));
  g_object_class_install_property (object_class, PROP_STARTUP_ID,
      g_param_spec_string ("startup-id", "Startup ID", "The startup notification id", NULL, construct_only));
  g_object_class_install_property (object_class, PROP_SCREEN,
      g_param_spec_object ("screen", "Screen", "The screen of the application", GDK_TYPE_SCREEN,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_IS_RUNNING,
      g_param_spec_boolean ("is-running", "Is Running", "Whether another instance is running", FALSE,
          static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  // RUN_LAST puts the class handler after handlers connected in the ordinary way, so they can
  // answer first; the accumulator then decides whether it is reached. NO_RECURSE turns an emission
  // started from within a handler into a restart of the running one.
  signals[MESSAGE_RECEIVED] = g_signal_new ("message-received", G_TYPE_FROM_CLASS (klass),
      static_cast<GSignalFlags> (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS),
      G_STRUCT_OFFSET (LorvelAppClass, message_received), response_accumulator, NULL,
      lorvel_marshal_ENUM__INT_BOXED_UINT, LORVEL_TYPE_RESPONSE, 3, G_TYPE_INT, LORVEL_TYPE_MESSAGE_DATA,
      G_TYPE_UINT);
}

static void
lorvel_app_init (LorvelApp *app)
{
  LorvelAppPrivate *priv = APP_PRIV (app);
  priv->backend = lorvel_backend_create ();
  if (priv->backend)
    lorvel_backend_set_parent (priv->backend, app);
  priv->is_running = FALSE;
}

LorvelApp *
lorvel_app_new (const gchar *name, const gchar *startup_id)
{
  g_return_val_if_fail (name != NULL, NULL);
  return LORVEL_APP (g_object_new (LORVEL_TYPE_APP, "name", name, "startup-id", startup_id, NULL));
}

// The loop body takes an id and the loop step takes the next name, so the arguments are consumed
// in pairs. For "quit", 1, "reload", 2, NULL it adds quit as 1 and reload as 2, then stops at the
// NULL.
LorvelApp *
lorvel_app_new_with_commands (
    const gchar *name, const gchar *startup_id, const gchar *first_command_name, ...)
{
  LorvelApp *app = lorvel_app_new (name, startup_id);
  if (!app)
    return NULL;
  va_list ap;
  va_start (ap, first_command_name);
  for (const gchar *command = first_command_name; command; command = va_arg (ap, const gchar *))
    lorvel_app_add_command (app, command, va_arg (ap, gint));
  va_end (ap);
  return app;
}

// Keeps names and ids one to one by removing whatever either side was tied to before storing the
// pair. With a=1 and b=2, adding a with id 2 removes id 1 from one table and b from the other,
// leaving just a=2.
void
lorvel_app_add_command (LorvelApp *app, const gchar *command_name, gint command_id)
{
  g_return_if_fail (LORVEL_IS_APP (app));
  g_return_if_fail (command_name != NULL);
  // Zero means unknown, and negative ids belong to the built-in commands.
  g_return_if_fail (command_id > 0);
  LorvelAppPrivate *priv = APP_PRIV (app);
  if (!priv->command_ids)
    {
      priv->command_ids = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
      priv->command_names = g_hash_table_new_full (g_direct_hash, g_direct_equal, NULL, g_free);
    }
  // Drop the earlier mappings of this name and this identifier.
  gpointer old_id;
  if (g_hash_table_lookup_extended (priv->command_ids, command_name, NULL, &old_id))
    g_hash_table_remove (priv->command_names, old_id);
  // Comes after the removal above, so adding the same pair again finds no old name here.
  const char *old_name
      = static_cast<const char *> (g_hash_table_lookup (priv->command_names, GINT_TO_POINTER (command_id)));
  if (old_name)
    g_hash_table_remove (priv->command_ids, old_name);
  g_hash_table_replace (priv->command_ids, g_strdup (command_name), GINT_TO_POINTER (command_id));
  g_hash_table_replace (priv->command_names, GINT_TO_POINTER (command_id), g_strdup (command_name));
}

gboolean
lorvel_app_is_running (LorvelApp *app)
{
  g_return_val_if_fail (LORVEL_IS_APP (app), FALSE);
  return APP_PRIV (app)->is_running;
}

// Works on its own message so that the caller's data is not altered; the sender's details
// overwrite whatever the copy held.
LorvelResponse
lorvel_app_send_message (LorvelApp *app, gint command_id, LorvelMessageData *message_data)
{
  g_return_val_if_fail (LORVEL_IS_APP (app), LORVEL_RESPONSE_INVALID);
  g_return_val_if_fail (command_id != 0, LORVEL_RESPONSE_INVALID);
  LorvelAppPrivate *priv = APP_PRIV (app);
  LorvelMessageData *message
      = message_data ? lorvel_message_data_copy (message_data) : lorvel_message_data_new ();
  message->screen = lorvel_backend_get_screen (priv->backend);
  g_free (message->startup_id);
  message->startup_id = g_strdup (lorvel_backend_get_startup_id (priv->backend));
  message->workspace = static_cast<guint> (lorvel_backend_get_workspace (priv->backend));
  guint now = static_cast<guint> (g_get_real_time () / G_USEC_PER_SEC);
  LorvelResponse response = LORVEL_RESPONSE_INVALID;
  // The process that holds the name sends nothing and gets INVALID back; the message is freed
  // either way.
  if (priv->is_running)
    response = lorvel_backend_send_message (priv->backend, command_id, message, now);
  lorvel_message_data_free (message);
  return response;
}

void
lorvel_app_watch_window (LorvelApp *app, GtkWindow *window)
{
  g_return_if_fail (LORVEL_IS_APP (app));
  g_return_if_fail (GTK_IS_WINDOW (window));
  LorvelAppPrivate *priv = APP_PRIV (app);
  // A second entry for the same window would also add a second weak reference, so repeats are
  // ignored.
  if (g_slist_find (priv->windows, window))
    return;
  priv->windows = g_slist_prepend (priv->windows, window);
  g_object_weak_ref (G_OBJECT (window), window_destroyed, app);
}

// Windows get the startup id before the signal is emitted, so a handler that presents one finds it
// in place. Without an id in the message, the windows keep what they had.
LorvelResponse
lorvel_app_emit_message_received (
    LorvelApp *app, gint command_id, LorvelMessageData *message_data, guint time_)
{
  g_return_val_if_fail (LORVEL_IS_APP (app), LORVEL_RESPONSE_INVALID);
  g_return_val_if_fail (command_id != 0, LORVEL_RESPONSE_INVALID);
  g_return_val_if_fail (message_data != NULL, LORVEL_RESPONSE_INVALID);
  LorvelAppPrivate *priv = APP_PRIV (app);
  if (message_data->startup_id)
    for (GSList *l = priv->windows; l; l = l->next)
      gtk_window_set_startup_id (GTK_WINDOW (l->data), message_data->startup_id);
  gint response = LORVEL_RESPONSE_INVALID;
  g_signal_emit (app, signals[MESSAGE_RECEIVED], 0, command_id, message_data, time_, &response);
  return static_cast<LorvelResponse> (response);
}

static const char no_commands[] = "No user commands defined. You should add new commands with "
                                  "lorvel_app_add_command().";

// Negative ids are looked up among the built-in commands, positive ones in the app's table. A
// custom name stays valid until its command is replaced or the app is finalized.
const gchar *
lorvel_command_to_string (LorvelApp *app, gint command_id)
{
  g_return_val_if_fail (LORVEL_IS_APP (app), NULL);
  g_return_val_if_fail (command_id != 0, NULL);
  if (command_id < 0)
    {
      const GEnumValue *v = g_enum_get_value (enum_class (LORVEL_TYPE_COMMAND), command_id);
      if (v)
        return v->value_nick;
      g_warning ("No nickname found for command value %d", command_id);
      return NULL;
    }
  LorvelAppPrivate *priv = APP_PRIV (app);
  if (!priv->command_names)
    {
      g_warning ("%s", no_commands);
      return NULL;
    }
  return static_cast<const gchar *> (g_hash_table_lookup (priv->command_names, GINT_TO_POINTER (command_id)));
}

gint
lorvel_command_from_string (LorvelApp *app, const gchar *command)
{
  g_return_val_if_fail (LORVEL_IS_APP (app), 0);
  g_return_val_if_fail (command != NULL, 0);
  // Built-in nicks are tried first, so they take precedence over a custom command of the same
  // name.
  const GEnumValue *v = g_enum_get_value_by_nick (enum_class (LORVEL_TYPE_COMMAND), command);
  if (v)
    return v->value;
  LorvelAppPrivate *priv = APP_PRIV (app);
  if (!priv->command_ids)
    {
      g_warning ("%s", no_commands);
      return 0;
    }
  // A missing name gives a NULL pointer, which converts to 0; since custom ids are above 0, that
  // cannot be mistaken for a command.
  return GPOINTER_TO_INT (g_hash_table_lookup (priv->command_ids, command));
}
