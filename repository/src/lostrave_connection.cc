// The repository connection: opening through libgda, switches and signals.
#include "lostrave_core_dbobject.h"
#include "lostrave_core_schema.h"
#include "lostrave_core_workspace.h"

#include <string.h>

namespace {
// GObject property ids start at 1, so PROP_0 fills the zero slot and "config" is installed under
// 1.
enum {
  PROP_0,
  PROP_CONFIG
};

enum {
  SIGNAL_ERROR,
  SIGNAL_AUTH_CHANGED,
  SIGNAL_LOST_PROVIDER,
  SIGNAL_CONNECTED,
  SIGNAL_DISCONNECTED,
  N_SIGNALS
};

// Filled in by connection_class_init and indexed by the SIGNAL_ values above. It is local to this
// unit, which is why small functions such as lostrave_core_connection_emit_error exist for
// emitting from elsewhere.
guint signals[N_SIGNALS];
// Set by connection_class_init. The type is registered by hand, so no macro provides this pointer,
// and dispose and finalize need it to chain up to GObject.
gpointer parent_class = NULL;

void
append_part (GString *str, const gchar *name, const gchar *value, const gchar *def)
{
  if (value == NULL)
    value = def;
  if (value == NULL || *value == '\0')
    return;
  // The separator goes in front of every pair but the first, so a skipped part leaves no stray ';'
  // behind.
  if (str->len > 0)
    g_string_append_c (str, ';');
  // Encoding keeps separators inside a value from splitting the string: a password "p;w" is
  // written as PASSWORD=p%3Bw.
  gchar *n = gda_rfc1738_encode (name);
  gchar *v = gda_rfc1738_encode (value);
  g_string_append_printf (str, "%s=%s", n, v);
  g_free (n);
  g_free (v);
}

// Returns a new string that the caller frees. SQLite is addressed by directory and file name, the
// other types by host and database. For a type that is neither SQLite nor Oracle, host "db", port
// 3306 and a NULL database give "HOST=db;PORT=3306;DB_NAME=lostrave".
gchar *
build_connection_string (LostraveConfig *config)
{
  guint type = config->priv->db_type_id;
  if (type == LOSTRAVE_DB_TYPE_SQLITE)
    {
      gchar *dir;
      if (config->dbdir != NULL && *config->dbdir != '\0')
        dir = g_strdup (config->dbdir);
      else
        {
          const gchar *dirs[] = { "data", NULL };
          dir = lostrave_core_config_build_path (dirs, NULL, TRUE);
        }
      // Both are encoded as every part is, so that a ';' or '%' in them
      // stays part of the name.
      gchar *d = gda_rfc1738_encode (dir != NULL ? dir : "");
      // A NULL database becomes an empty DB_NAME here; the "lostrave" default applies to the
      // server branches below.
      gchar *n = gda_rfc1738_encode (config->database != NULL ? config->database : "");
      gchar *s = g_strconcat ("DB_DIR=", d, ";", "DB_NAME=", n, NULL);
      g_free (d);
      g_free (n);
      g_free (dir);
      return s;
    }
  GString *str = g_string_new (NULL);
  if (type == LOSTRAVE_DB_TYPE_ORACLE)
    {
      // The database name serves twice for Oracle, as TNSNAME and as DB_NAME, with different
      // defaults when it is NULL. dbport is not used in this branch.
      append_part (str, "TNSNAME", config->database, "127.0.0.1");
      append_part (str, "HOST", config->host, "127.0.0.1");
      append_part (str, "DB_NAME", config->database, "lostrave");
    }
  else
    {
      append_part (str, "HOST", config->host, "127.0.0.1");
      // Port 0 means that none is configured: PORT is then left out and the choice stays with the
      // provider.
      if (config->dbport != 0)
        {
          gchar *port = g_strdup_printf ("%u", config->dbport);
          append_part (str, "PORT", port, NULL);
          g_free (port);
        }
      append_part (str, "DB_NAME", config->database, "lostrave");
    }
  return g_string_free (str, FALSE);
}

// Builds the credentials apart from the connection string, because core_open puts the connection
// string into its error messages and the password must not show up there. The user name has a
// default, the password has none.
gchar *
build_auth_string (LostraveConfig *config)
{
  GString *str = g_string_new (NULL);
  append_part (str, "USERNAME", config->dbuser, "lostrave");
  append_part (str, "PASSWORD", config->dbpass, NULL);
  return g_string_free (str, FALSE);
}

// The common last stage of every open function. priv->config must be set before the call, since
// all settings are read from there. It opens the database, swaps the new connection and parser in,
// reads the schema if asked to and needed, prepares authentication types and workspaces, and emits
// "connected" at the very end.
gboolean
core_open (LostraveConnection *self, gboolean load_schema, GError **error)
{
  LostraveConnectionPrivate *priv = self->priv;
  LostraveConfig *config = priv->config;
  lostrave_connection_set_error (self, LORQ_ERR_OK);
  // libgda's threads were switched off at start-up; a configuration that
  // wants them gets its provider connection wrapped for thread isolation.
  gda_init ();
  lostrave_connection_set_loglevel (self, config->loglevel != NULL ? config->loglevel : "warn", NULL);

  gchar *cnc_string = build_connection_string (config);
  // An empty password counts as missing, and the check comes before any attempt to reach the
  // server. SQLite is exempt, as it is opened without credentials.
  if (config->priv->db_type_id != LOSTRAVE_DB_TYPE_SQLITE
      && (config->dbpass == NULL || *config->dbpass == '\0'))
    {
      // No password is built in: a server database needs one configured.
      gchar *text = g_strdup_printf (" Database [%s]. %s", cnc_string, "No database password configured");
      lostrave_core_connection_report (self, LORQ_ERR_NOT_CONNECTED, text, TRUE);
      // The text begins with a space, which the reported message keeps; text + 1 skips it for the
      // GError.
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_NOT_CONNECTED, "%s", text + 1);
      g_free (text);
      g_free (cnc_string);
      return FALSE;
    }
  // NULL tells libgda that there are no credentials, and the clean-up below is then skipped.
  gchar *auth_string
      = config->priv->db_type_id == LOSTRAVE_DB_TYPE_SQLITE ? NULL : build_auth_string (config);
  GError *gda_error = NULL;
  GdaConnection *cnc = gda_connection_open_from_string (config->dbtype, cnc_string, auth_string,
      config->gdathreads ? GDA_CONNECTION_OPTIONS_THREAD_ISOLATED : GDA_CONNECTION_OPTIONS_NONE, &gda_error);
  if (auth_string != NULL)
    {
      memset (auth_string, 0, strlen (auth_string));
      g_free (auth_string);
    }
  if (cnc == NULL)
    {
      const gchar *msg
          = gda_error != NULL && gda_error->message != NULL ? gda_error->message : "Unknown reason";
      gchar *text = g_strdup_printf (" Database [%s]. %s", cnc_string, msg);
      lostrave_core_connection_report (self, LORQ_ERR_NOT_CONNECTED, text, TRUE);
      if (gda_error != NULL)
        g_set_error (error, lostrave_error_generic (), LORQ_ERR_NOT_CONNECTED, "%s", text + 1);
      g_free (text);
      g_clear_error (&gda_error);
      g_free (cnc_string);
      return FALSE;
    }
  g_free (cnc_string);

  // A provider without an SQL dialect of its own returns no parser, and the generic one takes its
  // place, so priv->parser is set whenever a connection is.
  GdaSqlParser *parser = gda_connection_create_parser (cnc);
  if (parser == NULL)
    parser = gda_sql_parser_new ();
  // A copy borrows its parser and GdaConnection from the source connection, so it must not drop
  // references it does not own. The same test guards the old connection below.
  if (priv->parser != NULL && !priv->is_copy)
    g_object_unref (priv->parser);
  priv->parser = parser;
  if (priv->connection != NULL && !priv->is_copy)
    {
      // The error callback comes off while priv->connection still names the old object, and goes
      // on again once the new one is stored. Swapping these steps would leave the handler on the
      // wrong connection.
      lostrave_core_connection_disconnect_error_callback (self);
      g_object_unref (priv->connection);
    }
  priv->connection = cnc;
  lostrave_core_connection_connect_error_callback (self);

  // Only the first connection of a process reads the schema: its classes
  // stay registered for the life of the process.
  if (load_schema && g_type_from_name ("lostrave_quota") == 0)
    {
      // The registered type name acts as a process-wide flag. When lostrave_connection_open_all
      // opens three configurations and the first one registers lostrave_quota, the other two skip
      // this block and keep priv->schema as it was.
      LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
      gchar *core = g_build_filename (config->sharedir, "LostraveObjects.xml", NULL);
      lostrave_schema_init (schema, core);
      g_free (core);
      lostrave_schema_read_dir (schema, config->sharedir);
      // A fatal schema is released here and does not reach priv->schema, so a stored schema is one
      // that was read without a fatal error.
      if (schema->fatal)
        {
          const gchar *msg = "Schema processing stopped by a fatal schema error";
          lostrave_core_connection_report (self, LORQ_ERR_INTERNAL, msg, TRUE);
          g_set_error_literal (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, msg);
          g_object_unref (schema);
          return FALSE;
        }
      if (priv->schema != NULL)
        g_object_unref (priv->schema);
      priv->schema = G_OBJECT (schema);
    }

  GError *auth_error = NULL;
  if (!lostrave_core_connection_initialize_auth_types (self, &auth_error))
    {
      // The message is read without a NULL check, so the initializer has to set an error whenever
      // it returns FALSE. The report must come before g_propagate_error, which gives the error
      // away, or frees it when the caller passed NULL.
      lostrave_core_connection_report (self, LORQ_ERR_INTERNAL, auth_error->message, TRUE);
      g_propagate_error (error, auth_error);
      return FALSE;
    }
  lostrave_core_workspace_list_all (self, TRUE);

  // Emitted last, so that handlers find the authentication types and the workspace list in place.
  // The emission is also what sets priv->connected, through on_connected.
  g_signal_emit (self, signals[SIGNAL_CONNECTED], 0);
  return TRUE;
}

// Opens an existing but closed GdaConnection again. TRUE also covers the cases with nothing to do,
// a live connection or one not opened so far, so callers read it as "go on" and FALSE as "stop".
gboolean
reopen_dropped (LostraveConnection *self)
{
  LostraveConnectionPrivate *priv = self->priv;
  if (priv->connected || priv->connection == NULL)
    return TRUE;
  GError *error = NULL;
  if (gda_connection_open (priv->connection, &error))
    {
      g_signal_emit (self, signals[SIGNAL_CONNECTED], 0);
      return TRUE;
    }
  lostrave_core_connection_report (self, LORQ_ERR_NOT_CONNECTED,
      error != NULL && error->message != NULL ? error->message : "Unknown reason", TRUE);
  g_clear_error (&error);
  return FALSE;
}

// TRUE tells the caller to give up: a GError that is already set must not be overwritten. A NULL
// pointer passes, because it means the caller wants no details.
gboolean
refuse_set_error (GError **error)
{
  if (error != NULL && *error != NULL)
    {
      g_warning ("Error argument already holds an error");
      return TRUE;
    }
  return FALSE;
}

// Keeps priv->connected in step with the signals. Code that opens or closes the GdaConnection
// emits "connected" or "disconnected" and leaves the flag to these two handlers; an open without
// the emission would go unnoticed by lostrave_connection_is_connected.
void
on_connected (LostraveConnection *self, gpointer)
{
  self->priv->connected = TRUE;
}

void
on_disconnected (LostraveConnection *self, gpointer)
{
  self->priv->connected = FALSE;
}

void
connection_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveConnection *self = LOSTRAVE_CONNECTION (object);
  LostraveConnectionPrivate *priv = self->priv;
  switch (id)
    {
    case PROP_CONFIG:
      // The copy is made on the first read and then kept, so later changes to priv->config do not
      // show in it. User name and password are blanked before it is handed out. Without a
      // configuration the property reads as NULL.
      if (priv->config_copy == NULL && priv->config != NULL)
        {
          priv->config_copy = lostrave_config_copy (priv->config);
          g_object_set (priv->config_copy, "dbuser", "", "dbpass", "", NULL);
        }
      g_value_set_object (value, priv->config_copy);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

// Clears every pointer that stored objects hold to the connection.
void
release_holders (LostraveConnectionPrivate *priv)
{
  while (LostraveDBObjectPrivate *p = priv->held_objects)
    {
      // Pops the head of the list each round until it is empty. The next pointer is saved into
      // held_objects before the links of the object are cleared; otherwise the rest of the list
      // would be lost.
      priv->held_objects = p->held_next;
      p->lorq = NULL;
      p->held_prev = p->held_next = NULL;
    }
  GHashTable *holders = priv->holders;
  if (holders == NULL)
    return;
  // Detached before it is walked. The function runs from dispose and again from finalize, and the
  // second run finds either nothing or holders that registered in between.
  priv->holders = NULL;
  GHashTableIter iter;
  gpointer slot;
  g_hash_table_iter_init (&iter, holders);
  // Each key is the address of somebody's connection pointer, and the loop writes through it. A
  // holder must therefore call lostrave_core_connection_forget before the memory of its pointer
  // goes away.
  while (g_hash_table_iter_next (&iter, &slot, NULL))
    *(LostraveConnection **) slot = NULL;
  g_hash_table_destroy (holders);
}

// Takes the connection down in dependency order: the user is logged out while the database can
// still be reached, then workspace data goes, then the GdaConnection, and the holders are cleared
// last. Each step tolerates a second dispose.
void
connection_dispose (GObject *object)
{
  LostraveConnection *self = LOSTRAVE_CONNECTION (object);
  LostraveConnectionPrivate *priv = self->priv;
  // The loop can end only when logging out changes priv->user, so a refused log-out stops at the
  // assertion instead of spinning for ever.
  while (priv->user != NULL)
    {
      gboolean out = lostrave_user_log_out (LOSTRAVE_USER (priv->user));
      g_assert (out);
    }
  GdaConnection *cnc = NULL;
  // For a copy cnc stays NULL, so disposing it neither releases the shared GdaConnection nor emits
  // "disconnected".
  if (!priv->is_copy)
    {
      g_clear_object (&priv->parser);
      cnc = priv->connection;
    }
  g_clear_object (&priv->workspace);
  // Result models of some providers talk to their connection when freed.
  g_clear_object (&priv->workspace_model);
  if (priv->error_handler_connected)
    lostrave_core_connection_disconnect_error_callback (self);
  // The pointers are cleared before the reference is dropped, so handlers of "disconnected" see no
  // half-released connection. A repeated dispose finds NULL here and neither unrefs nor signals
  // twice.
  priv->connection = NULL;
  priv->parser = NULL;
  if (cnc != NULL)
    {
      g_object_unref (cnc);
      g_signal_emit (self, signals[SIGNAL_DISCONNECTED], 0);
    }
  release_holders (priv);
  G_OBJECT_CLASS (parent_class)->dispose (object);
}

void
connection_finalize (GObject *object)
{
  LostraveConnection *self = LOSTRAVE_CONNECTION (object);
  LostraveConnectionPrivate *priv = self->priv;
  g_clear_error (&self->error_record);
  g_free (self->error_text);
  // Frees the list cells but not the users in them, whereas the authentication types below are
  // freed with their data unless they belong to the source of a copy.
  g_slist_free (priv->users);
  if (!priv->is_copy)
    g_slist_free_full (priv->auth_types, (GDestroyNotify) lostrave_core_auth_type_free);
  g_timer_stop (priv->timer);
  if (priv->log_handler_id != 0)
    g_log_remove_handler (LOSTRAVE_LOG_DOMAIN, priv->log_handler_id);
  g_timer_destroy (priv->timer);
  if (!priv->is_copy && priv->config != NULL)
    g_object_unref (priv->config);
  g_clear_object (&priv->workspace_manager);
  // The content manager drops this connection while it is disposed: it
  // must not clear its pointer here afterwards.
  if (priv->content_manager != NULL)
    g_object_remove_weak_pointer (priv->content_manager, (gpointer *) &priv->content_manager);
  // The registered address lies inside priv, which is freed below. If it stayed registered, the
  // end of the parent would write NULL into freed memory.
  if (priv->parent != NULL)
    g_object_remove_weak_pointer (G_OBJECT (priv->parent), (gpointer *) &priv->parent);
  g_clear_object (&priv->config_copy);
  g_clear_object (&priv->schema);
  // Catches objects that attached themselves after dispose; their pointers would otherwise outlive
  // the connection.
  release_holders (priv);
  g_free (priv);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

// Registers a signal without arguments or return value; offset locates the default handler in the
// class structure. RUN_LAST calls that handler after the ordinary ones, and NO_RECURSE restarts a
// running emission instead of nesting a second one.
guint
new_signal (GObjectClass *klass, const char *name, glong offset)
{
  return g_signal_new (name, G_TYPE_FROM_CLASS (klass),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS), (guint) offset, NULL,
      NULL, NULL, G_TYPE_NONE, 0);
}

void
connection_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = connection_get_property;
  oc->dispose = connection_dispose;
  oc->finalize = connection_finalize;
  g_object_class_install_property (oc, PROP_CONFIG,
      g_param_spec_object ("config", "Config associated with LostraveConnection",
          "A deep copy of config with empty database username and password "
          "values.",
          LOSTRAVE_TYPE_CONFIG, G_PARAM_READABLE));
  LostraveConnectionClass *cc = (LostraveConnectionClass *) klass;
  // The id is kept twice: in the array for emissions from here, and in the class structure for
  // code that has just the class at hand.
  signals[SIGNAL_ERROR] = cc->signal_id_error
      = new_signal (oc, "error", G_STRUCT_OFFSET (LostraveConnectionClass, error));
  signals[SIGNAL_AUTH_CHANGED] = cc->signal_id_auth_changed
      = new_signal (oc, "auth-changed", G_STRUCT_OFFSET (LostraveConnectionClass, auth_changed));
  signals[SIGNAL_LOST_PROVIDER] = cc->signal_id_lost_provider
      = new_signal (oc, "lost-provider", G_STRUCT_OFFSET (LostraveConnectionClass, lost_provider));
  signals[SIGNAL_CONNECTED] = cc->signal_id_connected
      = new_signal (oc, "connected", G_STRUCT_OFFSET (LostraveConnectionClass, connected));
  signals[SIGNAL_DISCONNECTED] = cc->signal_id_disconnected
      = new_signal (oc, "disconnected", G_STRUCT_OFFSET (LostraveConnectionClass, disconnected));
}

void
connection_instance_init (GTypeInstance *instance, gpointer)
{
  LostraveConnection *self = LOSTRAVE_CONNECTION (instance);
  self->error_code = LORQ_ERR_OK;
  // On the heap although it is a constant, because finalize passes error_text to g_free.
  self->error_text = g_strdup ("LORQ_ERR_OK");
  self->error_record = NULL;
  // Zeroed, so a new connection is neither connected nor a copy and owns nothing but its timer.
  // connection_finalize frees the block.
  self->priv = g_new0 (LostraveConnectionPrivate, 1);
  self->priv->timer = g_timer_new ();
  // Connected at construction and thus ahead of handlers added by users, which can rely on
  // priv->connected being up to date when they run.
  g_signal_connect (self, "connected", G_CALLBACK (on_connected), NULL);
  g_signal_connect (self, "disconnected", G_CALLBACK (on_disconnected), NULL);
}
} // namespace

GType
lostrave_connection_get_type (void)
{
  // Zero means not registered yet. g_once_init_enter lets one thread register the type while
  // others wait, so the name is registered a single time.
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveConnectionClass), NULL, NULL, connection_class_init, NULL,
        NULL, sizeof (LostraveConnection), 0, connection_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveConnection", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

void
lostrave_core_connection_emit_error (LostraveConnection *lorq)
{
  g_signal_emit (lorq, signals[SIGNAL_ERROR], 0);
}

void
lostrave_core_connection_emit_lost_provider (LostraveConnection *lorq)
{
  g_signal_emit (lorq, signals[SIGNAL_LOST_PROVIDER], 0);
}

LostraveConnection *
lostrave_connection_new (void)
{
  return LOSTRAVE_CONNECTION (g_object_new (LOSTRAVE_TYPE_CONNECTION, NULL));
}

/* Whether the connection already has a configuration, which a second open
 * must not replace: then the failure is recorded and put in @error. */
static gboolean
refuse_second_config (LostraveConnection *self, GError **error)
{
  // A connection keeps the first configuration it was given, even when the open that brought it
  // failed.
  if (self->priv->config == NULL)
    return FALSE;
  const gchar *msg = "LostraveConfig already associated with LostraveConnection";
  // The record on the connection and the GError carry the same text but different codes,
  // LORQ_ERR_USER_MESSAGE and LORQ_ERR_INTERNAL.
  lostrave_core_connection_report (self, LORQ_ERR_USER_MESSAGE, msg, FALSE);
  g_set_error_literal (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, msg);
  return TRUE;
}

gboolean
lostrave_connection_open (LostraveConnection *self, const gchar *name, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  if (refuse_set_error (error))
    return FALSE;
  lostrave_connection_set_error (self, LORQ_ERR_OK);
  if (!reopen_dropped (self))
    return FALSE;
  if (refuse_second_config (self, error))
    return FALSE;
  LostraveConfig *config = lostrave_config_new ();
  if (!lostrave_config_read_file (config, name, FALSE, error))
    {
      g_object_unref (config);
      lostrave_connection_set_error (self, LORQ_ERR_NOT_CONNECTED);
      return FALSE;
    }
  // Stored before core_open, which reads it from there; from now on the connection owns it. It
  // stays set after a failure, so a new attempt by name needs a new LostraveConnection.
  self->priv->config = config;
  GError *open_error = NULL;
  if (core_open (self, TRUE, &open_error))
    return TRUE;
  // Comes after core_open, so LORQ_ERR_NOT_CONNECTED follows any code recorded there, such as
  // LORQ_ERR_INTERNAL for a fatal schema. The detailed reason travels in the GError.
  lostrave_connection_set_error (self, LORQ_ERR_NOT_CONNECTED);
  g_propagate_error (error, open_error);
  return FALSE;
}

gboolean
lostrave_connection_open_from_file (LostraveConnection *self, const gchar *filepath, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (filepath != NULL, FALSE);
  if (refuse_set_error (error))
    return FALSE;
  if (!reopen_dropped (self))
    return FALSE;
  if (refuse_second_config (self, error))
    return FALSE;
  LostraveConfig *config = lostrave_config_new ();
  if (!lostrave_config_read_file_at_path (config, filepath, error))
    {
      g_object_unref (config);
      return FALSE;
    }
  self->priv->config = config;
  return core_open (self, TRUE, error);
}

gboolean
lostrave_connection_open_config (LostraveConnection *self, LostraveConfig *config)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (config != NULL, FALSE);
  if (!reopen_dropped (self))
    return FALSE;
  LostraveConfig *current = self->priv->config;
  if (current != NULL)
    {
      // Type, database and host decide whether this is the same configuration; repeating the open
      // with a match succeeds without any work. g_strcmp0 treats two NULLs as equal.
      if (g_strcmp0 (current->dbtype, config->dbtype) == 0
          && g_strcmp0 (current->database, config->database) == 0
          && g_strcmp0 (current->host, config->host) == 0)
        return TRUE;
      lostrave_core_connection_report (self, LORQ_ERR_INTERNAL,
          "Lostrave connection already associated with "
          "configuration",
          TRUE);
      return FALSE;
    }
  // The connection works on its own copy, and the caller keeps and releases the one passed in.
  self->priv->config = lostrave_config_copy (config);
  return core_open (self, TRUE, NULL);
}

// Unlike the other open functions this one replaces a configuration that is already set, shares
// the caller's object by reference instead of copying it, and does not read the schema.
gboolean
lostrave_connection_struct_open_config (LostraveConnection *self, LostraveConfig *config)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (config != NULL, FALSE);
  if (self->priv->config != NULL && !self->priv->is_copy)
    g_object_unref (self->priv->config);
  self->priv->config = LOSTRAVE_CONFIG (g_object_ref (config));
  return core_open (self, FALSE, NULL);
}

GHashTable *
lostrave_connection_open_all (gboolean user)
{
  gchar **names = lostrave_config_list_files (user);
  if (names == NULL)
    return NULL;
  // The table owns both its key strings and its connections, so destroying it releases them all.
  // Configurations that fail are left out with a warning, and the table may come back empty.
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  for (gchar **n = names; *n != NULL; n++)
    {
      LostraveConnection *lorq = lostrave_connection_new ();
      g_debug ("Initialize new connection using '%s' configuration", *n);
      LostraveConfig *config = lostrave_config_new ();
      GError *error = NULL;
      if (!lostrave_config_read_file (config, *n, user, &error))
        {
          g_warning ("%s", error != NULL ? error->message : "");
          g_clear_error (&error);
          g_object_unref (config);
          g_object_unref (lorq);
          continue;
        }
      // The connection owns the configuration from here on. That is why the failure branch below
      // drops lorq alone, while the one above has to drop both.
      lorq->priv->config = config;
      if (core_open (lorq, TRUE, NULL))
        g_hash_table_insert (table, g_strdup (*n), lorq);
      else
        {
          g_object_unref (lorq);
          g_warning ("Configuration %s failed", *n);
        }
    }
  g_strfreev (names);
  return table;
}

// Tests the connection and revives it where possible. A working SELECT returns at once; otherwise
// the recorded events decide, and a reconnect is tried for MySQL with one of two error codes.
// Other failures return FALSE.
gboolean
lostrave_connection_reopen (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnectionPrivate *priv = self->priv;
  if (priv->connection == NULL)
    return FALSE;
  // The opened state is merely what libgda believes locally; a real round trip shows whether the
  // server still answers. The error is dropped because the event list below carries the code that
  // matters.
  if (gda_connection_is_opened (priv->connection))
    {
      GError *error = NULL;
      GdaStatement *stmt = gda_sql_parser_parse_string (priv->parser, "SELECT 1", NULL, NULL);
      GdaDataModel *model
          = stmt != NULL ? gda_connection_statement_execute_select (priv->connection, stmt, NULL, &error)
                         : NULL;
      g_clear_object (&stmt);
      g_clear_error (&error);
      if (model != NULL)
        {
          g_object_unref (model);
          return TRUE;
        }
    }
  const GList *events = gda_connection_get_events (priv->connection);
  if (events == NULL)
    {
      g_warning ("Can not get connection events. Error code is unknown.");
      return FALSE;
    }
  for (const GList *l = events; l != NULL; l = l->next)
    {
      GdaConnectionEvent *event = GDA_CONNECTION_EVENT (l->data);
      if (gda_connection_event_get_event_type (event) != GDA_CONNECTION_EVENT_ERROR)
        continue;
      glong code = gda_connection_event_get_code (event);
      if (priv->config->priv->db_type_id != LOSTRAVE_DB_TYPE_MYSQL || (code != 2006 && code != 18))
        continue;
      g_debug ("MySQL server has gone away. Reconnect.");
      // Every path from here on returns, so the event list, which belongs to the connection, is
      // not read again after the close.
      gda_connection_close (priv->connection);
      g_signal_emit (self, signals[SIGNAL_DISCONNECTED], 0);
      // Ten tries with five seconds of sleep before each one: the calling thread can be blocked
      // for 50 seconds plus the time the attempts take.
      for (int i = 0; i < 10; i++)
        {
          g_usleep (5 * G_USEC_PER_SEC);
          g_debug ("Trying to reopen connection");
          if (gda_connection_open (priv->connection, NULL))
            {
              g_signal_emit (self, signals[SIGNAL_CONNECTED], 0);
              g_debug ("Successfully reopened connection");
              return TRUE;
            }
        }
      return FALSE;
    }
  return FALSE;
}

void
lostrave_connection_close (LostraveConnection *self)
{
  g_return_if_fail (self != NULL);
  if (self->priv->connection == NULL)
    return;
  // The GdaConnection is closed but kept, which is what lets reopen_dropped open the same object
  // again later.
  gda_connection_close (self->priv->connection);
  g_signal_emit (self, signals[SIGNAL_DISCONNECTED], 0);
}

// Registers the address of a pointer to be set to NULL when the connection goes; no reference is
// taken. The table is a set of addresses, so registering the same slot twice has no further
// effect.
void
lostrave_core_connection_hold (LostraveConnection *lorq, LostraveConnection **slot)
{
  LostraveConnectionPrivate *priv = lorq->priv;
  if (priv->holders == NULL)
    priv->holders = g_hash_table_new (NULL, NULL);
  g_hash_table_add (priv->holders, slot);
}

void
lostrave_core_connection_forget (LostraveConnection *lorq, LostraveConnection **slot)
{
  if (lorq->priv->holders != NULL)
    g_hash_table_remove (lorq->priv->holders, slot);
}

// Moves an object into the list of another connection, or just out of its list when lorq is NULL.
// The links live in the object itself, so nothing is allocated and no reference is taken. An
// object must be detached before its private data is freed.
void
lostrave_core_dbobject_hold_connection (LostraveDBObjectPrivate *p, LostraveConnection *lorq)
{
  if (p->lorq == lorq)
    return;
  // With the list A, B, C, taking out B makes C follow A; taking out A, which has no predecessor,
  // makes B the new head.
  if (p->lorq != NULL)
    {
      if (p->held_prev != NULL)
        p->held_prev->held_next = p->held_next;
      else
        p->lorq->priv->held_objects = p->held_next;
      if (p->held_next != NULL)
        p->held_next->held_prev = p->held_prev;
      p->held_prev = p->held_next = NULL;
    }
  p->lorq = lorq;
  if (lorq != NULL)
    {
      LostraveConnectionPrivate *priv = lorq->priv;
      // The object becomes the new head. Its held_prev must be NULL at this point, which the
      // unlinking above ensures for an object that was in a list before.
      p->held_next = priv->held_objects;
      if (p->held_next != NULL)
        p->held_next->held_prev = p;
      priv->held_objects = p;
    }
}

// The returned pointer is borrowed: no reference is added, and it is NULL before the first open
// and after dispose.
GdaConnection *
lostrave_core_connection_get_gda_connection (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->connection;
}

gboolean
lostrave_connection_is_connected (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->priv->connected;
}

// Makes a second connection on the same GdaConnection. Configuration, parser, connection and
// authentication types are borrowed without references, and is_copy keeps dispose and finalize
// from releasing them, so the source has to outlive its copies.
LostraveConnection *
lostrave_connection_copy (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConnectionPrivate *src = self->priv;
  LostraveConnection *copy = lostrave_connection_new ();
  LostraveConnectionPrivate *dst = copy->priv;
  dst->config = src->config;
  dst->log_mask = src->log_mask;
  dst->parser = src->parser;
  dst->connection = src->connection;
  dst->auth_types = src->auth_types;
  dst->quota = src->quota;
  dst->dbus = src->dbus;
  dst->replication = src->replication;
  dst->debug = src->debug;
  dst->is_copy = TRUE;
  dst->parent = self;
  g_object_add_weak_pointer (G_OBJECT (self), (gpointer *) &dst->parent);
  // Both connections share one GdaConnection, so the error handler moves from the source to the
  // copy instead of being attached twice.
  lostrave_core_connection_disconnect_error_callback (self);
  lostrave_core_connection_connect_error_callback (copy);
  // The workspace is referenced, unlike the borrowed members, because dispose releases it for
  // copies too.
  if (src->workspace != NULL)
    dst->workspace = G_OBJECT (g_object_ref (src->workspace));
  lostrave_core_workspace_list_all (copy, TRUE);
  return copy;
}

gchar **
lostrave_connection_list_auth_types (LostraveConnection *self, guint *n_types)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (n_types != NULL, NULL);
  guint n = g_slist_length (self->priv->auth_types);
  *n_types = n;
  if (n == 0)
    return NULL;
  // The extra zeroed slot ends the array: two types give three slots. The names still belong to
  // the authentication types, so the caller frees the array with g_free and leaves the strings
  // alone.
  gchar **names = g_new0 (gchar *, n + 1);
  guint i = 0;
  for (GSList *l = self->priv->auth_types; l != NULL; l = l->next)
    names[i++] = ((LostraveAuthType *) l->data)->name;
  return names;
}

#define SWITCH_ACCESSORS(enable, is_enabled, member)      \
  void enable (LostraveConnection *self, gboolean toggle) \
  {                                                       \
    g_return_if_fail (self != NULL);                      \
    self->priv->member = toggle;                          \
  }                                                       \
  gboolean is_enabled (LostraveConnection *self)          \
  {                                                       \
    g_return_val_if_fail (self != NULL, FALSE);           \
    return self->priv->member;                            \
  }

SWITCH_ACCESSORS (lostrave_connection_enable_quota, lostrave_connection_is_enabled_quota, quota)
SWITCH_ACCESSORS (
    lostrave_connection_enable_replication, lostrave_connection_is_enabled_replication, replication)
SWITCH_ACCESSORS (lostrave_connection_enable_dbus, lostrave_connection_is_enabled_dbus, dbus)
SWITCH_ACCESSORS (
    lostrave_connection_enable_workspace, lostrave_connection_is_enabled_workspace, workspace_enabled)

gboolean
lostrave_connection_set_workspace (LostraveConnection *self, gpointer workspace)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (workspace == NULL || !LOSTRAVE_IS_WORKSPACE_STORAGE (workspace))
    {
      g_warning ("Expected LostraveWorkspaceStorage, got %s",
          workspace != NULL && G_IS_OBJECT (workspace) ? G_OBJECT_TYPE_NAME (workspace) : "nothing");
      return FALSE;
    }
  // Referenced before the old one is released, so that setting the current workspace again cannot
  // destroy it in between.
  g_object_ref (workspace);
  g_clear_object (&self->priv->workspace);
  self->priv->workspace = G_OBJECT (workspace);
  self->priv->has_workspace = TRUE;
  return TRUE;
}

LostraveWorkspaceStorage *
lostrave_connection_get_workspace (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  GObject *ws = self->priv->workspace;
  return ws != NULL && LOSTRAVE_IS_WORKSPACE_STORAGE (ws) ? LOSTRAVE_WORKSPACE_STORAGE (ws) : NULL;
}

LostraveWorkspaceManager *
lostrave_connection_get_workspace_manager (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // Created on first use and owned by the connection until finalize; callers get a borrowed
  // pointer.
  if (self->priv->workspace_manager == NULL)
    self->priv->workspace_manager = G_OBJECT (lostrave_core_workspace_manager_new_for_connection (self));
  return LOSTRAVE_WORKSPACE_MANAGER (self->priv->workspace_manager);
}
