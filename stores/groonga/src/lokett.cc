// Command client of the in-process search engine.
#include <xerustal/lokett.h>

#include <groonga.h>

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (lokett-error-quark, lokett_error)
// clang-format on

// Whether the engine is started (between lokett_init and lokett_fin): an
// engine context can only be opened then.
static gint engine_started;

gboolean
lokett_init (void)
{
  grn_init ();
  g_atomic_int_set (&engine_started, 1);
  return TRUE;
}

static void close_live_contexts ();

gboolean
lokett_fin (void)
{
  // The engine's own stop releases every engine context still open, so the
  // contexts alive now give theirs up first and do not close them again
  // when they are dropped later.
  g_atomic_int_set (&engine_started, 0);
  close_live_contexts ();
  grn_fin ();
  return TRUE;
}

const gchar *
lokett_error_to_string (gint code)
{
  static const char *const negative[] = {
    nullptr,
    "unknown error",
    "operation not permitted",
    "no such file or directory",
    "no such process",
    "interrupted function call",
    "input output error",
    "no such device or address",
    "arg list too long",
    "exec format error",
    "bad file descriptor",
    "no child processes",
    "resource temporarily unavailable",
    "not enough space",
    "permission denied",
    "bad address",
    "resource busy",
    "file exists",
    "improper link",
    "no such device",
    "not a directory",
    "is a directory",
    "invalid argument",
    "too many open files in system",
    "too many open files",
    "inappropriate IO control operation",
    "file too large",
    "no space left on device",
    "invalid seek",
    "read only file system",
    "too many links",
    "broken pipe",
    "domain error",
    "result too large",
    "resource deadlock avoided",
    "no memory available",
    "filename too long",
    "no locks available",
    "function not implemented",
    "directory not empty",
    "illegal byte sequence",
    "socket not initialized",
    "operation would block",
    "address is not available",
    "network is down",
    "no buffer",
    "socket is already connected",
    "socket is not connected",
    "socket is already shutdowned",
    "operation timeout",
    "connection refused",
    "range error",
    "tokenizer error",
    "file corrupt",
    "invalid format",
    "object corrupt",
    "too many symbolic links",
    "not socket",
    "operation not supported",
    "address is in use",
    "zlib error",
    "lzo error",
    "stack over flow",
    "syntax error",
    "retry max",
    "incompatible file format",
    "update not allowed",
    "too small offset",
    "too large offset",
    "too small limit",
    "cas error",
    "unsupported command version",
    "normalizer error",
  };
  if (code == 0)
    return "succeess";
  if (code == 1)
    return "end of data";
  if (code < 0 && -code < static_cast<gint> (G_N_ELEMENTS (negative)))
    return negative[-code];
  return "unknown";
}

gboolean
_lokett_rc_check (gint code, const gchar *message, GError **error)
{
  if (code == 0)
    return TRUE;
  g_set_error (error, LOKETT_ERROR, code, "%s (%d)%s%s", lokett_error_to_string (code), code,
      message ? ": " : "", message ? message : "");
  return FALSE;
}

/* Context */

struct _LokettContextPrivate {
  grn_ctx *ctx;
  gboolean database_opened;
};

G_DEFINE_TYPE_WITH_PRIVATE (LokettContext, lokett_context, G_TYPE_OBJECT)

// The contexts that still hold an engine context, which lokett_fin closes.
// Contexts may live on different threads.
G_LOCK_DEFINE_STATIC (live_contexts);
static GSList *live_contexts;

static void
release_database (LokettContextPrivate *priv)
{
  if (!priv->database_opened)
    return;
  grn_obj *db = grn_ctx_db (priv->ctx);
  if (db)
    grn_obj_close (priv->ctx, db);
  priv->database_opened = FALSE;
}

static void
close_engine_context (LokettContextPrivate *priv)
{
  if (!priv->ctx)
    return;
  release_database (priv);
  grn_ctx_close (priv->ctx);
  priv->ctx = nullptr;
}

static void
close_live_contexts ()
{
  G_LOCK (live_contexts);
  for (GSList *l = live_contexts; l; l = l->next)
    close_engine_context (LOKETT_CONTEXT (l->data)->priv);
  g_slist_free (live_contexts);
  live_contexts = nullptr;
  G_UNLOCK (live_contexts);
}

static void
lokett_context_init (LokettContext *self)
{
  self->priv = static_cast<LokettContextPrivate *> (lokett_context_get_instance_private (self));
  // Without the engine the context has no engine context, and every call
  // on it refuses.
  if (!g_atomic_int_get (&engine_started))
    {
      g_critical ("A search engine context is made before lokett_init () or after lokett_fin ()");
      return;
    }
  self->priv->ctx = grn_ctx_open (0);
  if (!self->priv->ctx)
    return;
  G_LOCK (live_contexts);
  live_contexts = g_slist_prepend (live_contexts, self);
  G_UNLOCK (live_contexts);
}

static void
lokett_context_finalize (GObject *object)
{
  LokettContextPrivate *priv = LOKETT_CONTEXT (object)->priv;
  G_LOCK (live_contexts);
  live_contexts = g_slist_remove (live_contexts, object);
  close_engine_context (priv);
  G_UNLOCK (live_contexts);
  G_OBJECT_CLASS (lokett_context_parent_class)->finalize (object);
}

static void
lokett_context_class_init (LokettContextClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lokett_context_finalize;
}

LokettContext *
lokett_context_new (void)
{
  return LOKETT_CONTEXT (g_object_new (LOKETT_TYPE_CONTEXT, nullptr));
}

gpointer
_lokett_context_get_ctx (LokettContext *context)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), nullptr);
  return context->priv->ctx;
}

// Whether CONTEXT still has its engine context (it has none when made
// without the engine, and none after lokett_fin).
static bool
has_engine_context (LokettContext *context)
{
  return context->priv->ctx != nullptr;
}

gboolean
_lokett_context_check (LokettContext *context, GError **error)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), FALSE);
  g_return_val_if_fail (has_engine_context (context), FALSE);
  grn_ctx *ctx = context->priv->ctx;
  return _lokett_rc_check (ctx->rc, ctx->errbuf, error);
}

static gboolean
open_or_create (LokettContext *context, const gchar *path, gboolean create, GError **error)
{
  LokettContextPrivate *priv = context->priv;
  release_database (priv);
  grn_obj *db = create ? grn_db_create (priv->ctx, path, nullptr) : grn_db_open (priv->ctx, path);
  if (!_lokett_context_check (context, error))
    {
      if (db)
        grn_obj_close (priv->ctx, db);
      return FALSE;
    }
  priv->database_opened = db != nullptr;
  return TRUE;
}

gboolean
lokett_context_open_database (LokettContext *context, const gchar *path, GError **error)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), FALSE);
  g_return_val_if_fail (has_engine_context (context), FALSE);
  g_return_val_if_fail (path != nullptr, FALSE);
  return open_or_create (context, path, FALSE, error);
}

gboolean
lokett_context_create_database (LokettContext *context, const gchar *path, GError **error)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), FALSE);
  g_return_val_if_fail (has_engine_context (context), FALSE);
  g_return_val_if_fail (path != nullptr, FALSE);
  return open_or_create (context, path, TRUE, error);
}

gchar *
lokett_context_receive_result (LokettContext *context)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (has_engine_context (context), nullptr);
  char *str = nullptr;
  unsigned int len = 0;
  int flags = 0;
  grn_ctx_recv (context->priv->ctx, &str, &len, &flags);
  if (!str)
    return nullptr;
  return g_strndup (str, len);
}

gchar *
lokett_context_execute_command (LokettContext *context, const gchar *command)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (has_engine_context (context), nullptr);
  g_return_val_if_fail (command != nullptr, nullptr);
  grn_ctx_send (context->priv->ctx, command, strlen (command), 0);
  return lokett_context_receive_result (context);
}

gboolean
lokett_context_send_command (LokettContext *context, const gchar *command, GError **error)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), FALSE);
  g_return_val_if_fail (has_engine_context (context), FALSE);
  g_return_val_if_fail (command != nullptr, FALSE);
  grn_ctx_send (context->priv->ctx, command, strlen (command), 0);
  return _lokett_context_check (context, error);
}

/* Command */

struct _LokettCommandPrivate {
  LokettContext *context;
  gchar *name;
  GHashTable *arguments;
};

enum {
  PROP_0,
  PROP_CONTEXT,
  PROP_NAME,
};

G_DEFINE_TYPE_WITH_PRIVATE (LokettCommand, lokett_command, G_TYPE_OBJECT)

static void
lokett_command_init (LokettCommand *self)
{
  self->priv = static_cast<LokettCommandPrivate *> (lokett_command_get_instance_private (self));
  self->priv->arguments = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
}

// A command made without its context or name (g_object_new alone) says so
// once; its calls then refuse.
static void
lokett_command_constructed (GObject *object)
{
  G_OBJECT_CLASS (lokett_command_parent_class)->constructed (object);
  LokettCommandPrivate *priv = LOKETT_COMMAND (object)->priv;
  if (priv->context == nullptr || priv->name == nullptr)
    g_critical ("A search engine command needs its \"context\" and \"name\" properties");
}

static void
lokett_command_dispose (GObject *object)
{
  g_clear_object (&LOKETT_COMMAND (object)->priv->context);
  G_OBJECT_CLASS (lokett_command_parent_class)->dispose (object);
}

static void
lokett_command_finalize (GObject *object)
{
  LokettCommandPrivate *priv = LOKETT_COMMAND (object)->priv;
  g_free (priv->name);
  g_hash_table_unref (priv->arguments);
  G_OBJECT_CLASS (lokett_command_parent_class)->finalize (object);
}

static void
lokett_command_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LokettCommandPrivate *priv = LOKETT_COMMAND (object)->priv;
  switch (id)
    {
    case PROP_CONTEXT:
      g_clear_object (&priv->context);
      priv->context = LOKETT_CONTEXT (g_value_dup_object (value));
      break;
    case PROP_NAME:
      g_free (priv->name);
      priv->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lokett_command_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LokettCommandPrivate *priv = LOKETT_COMMAND (object)->priv;
  switch (id)
    {
    case PROP_CONTEXT:
      g_value_set_object (value, priv->context);
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lokett_command_class_init (LokettCommandClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = lokett_command_constructed;
  object_class->dispose = lokett_command_dispose;
  object_class->finalize = lokett_command_finalize;
  object_class->set_property = lokett_command_set_property;
  object_class->get_property = lokett_command_get_property;
  const auto flags
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_CONTEXT,
      g_param_spec_object ("context", "Context", "The context for the command", LOKETT_TYPE_CONTEXT, flags));
  g_object_class_install_property (object_class, PROP_NAME,
      g_param_spec_string ("name", "Command name", "The name of the command", nullptr, flags));
}

LokettCommand *
lokett_command_new (LokettContext *context, const gchar *name)
{
  g_return_val_if_fail (LOKETT_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (name != nullptr, nullptr);
  return LOKETT_COMMAND (g_object_new (LOKETT_TYPE_COMMAND, "context", context, "name", name, nullptr));
}

void
lokett_command_add_argument (LokettCommand *command, const gchar *name, const gchar *value)
{
  g_return_if_fail (LOKETT_IS_COMMAND (command));
  g_return_if_fail (name != nullptr);
  g_return_if_fail (value != nullptr);
  g_hash_table_replace (command->priv->arguments, g_strdup (name), g_strdup (value));
}

// Whether COMMAND has a context with an engine context to run in.
static bool
has_engine (LokettCommand *command)
{
  return command->priv->context != nullptr && command->priv->context->priv->ctx != nullptr;
}

static grn_ctx *
command_ctx (LokettCommand *command)
{
  return static_cast<grn_ctx *> (_lokett_context_get_ctx (command->priv->context));
}

/* Runs one of the engine's escapers into a text buffer of the command's
 * context and copies the result out. */
template <typename Escaper>
static gchar *
escape_into_text (LokettCommand *command, Escaper escaper)
{
  grn_ctx *ctx = command_ctx (command);
  grn_obj *buffer = grn_obj_open (ctx, GRN_BULK, 0, GRN_DB_TEXT);
  if (!buffer)
    return nullptr;
  gchar *result = nullptr;
  if (escaper (ctx, buffer) == GRN_SUCCESS)
    result = g_strndup (GRN_TEXT_VALUE (buffer), GRN_TEXT_LEN (buffer));
  grn_obj_close (ctx, buffer);
  return result;
}

gchar *
lokett_command_escape (
    LokettCommand *command, const gchar *text, const gchar *target_characters, gchar escape_character)
{
  g_return_val_if_fail (LOKETT_IS_COMMAND (command), nullptr);
  g_return_val_if_fail (has_engine (command), nullptr);
  g_return_val_if_fail (text != nullptr, nullptr);
  g_return_val_if_fail (target_characters != nullptr, nullptr);
  return escape_into_text (command, [&] (grn_ctx *ctx, grn_obj *buffer) {
    return grn_expr_syntax_escape (ctx, text, strlen (text), target_characters, escape_character, buffer);
  });
}

gchar *
lokett_command_escape_query (LokettCommand *command, const gchar *query)
{
  g_return_val_if_fail (LOKETT_IS_COMMAND (command), nullptr);
  g_return_val_if_fail (has_engine (command), nullptr);
  g_return_val_if_fail (query != nullptr, nullptr);
  return escape_into_text (command, [&] (grn_ctx *ctx, grn_obj *buffer) {
    return grn_expr_syntax_escape_query (ctx, query, strlen (query), buffer);
  });
}

gchar *
lokett_command_to_command_line (LokettCommand *command)
{
  g_return_val_if_fail (LOKETT_IS_COMMAND (command), nullptr);
  g_return_val_if_fail (command->priv->name != nullptr, nullptr);
  GString *line = g_string_new (command->priv->name);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, command->priv->arguments);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      g_string_append_printf (line, " --%s \"", static_cast<const char *> (key));
      for (const char *p = static_cast<const char *> (value); *p; ++p)
        {
          if (*p == '"' || *p == '\\')
            g_string_append_c (line, '\\');
          g_string_append_c (line, *p);
        }
      g_string_append_c (line, '"');
    }
  return g_string_free (line, FALSE);
}

gchar *
lokett_command_to_path (LokettCommand *command)
{
  g_return_val_if_fail (LOKETT_IS_COMMAND (command), nullptr);
  g_return_val_if_fail (command->priv->name != nullptr, nullptr);
  GString *path = g_string_new ("/d/");
  g_string_append (path, command->priv->name);
  if (g_hash_table_size (command->priv->arguments) > 0)
    {
      g_string_append_c (path, '?');
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, command->priv->arguments);
      while (g_hash_table_iter_next (&iter, &key, &value))
        {
          if (path->str[path->len - 1] != '?')
            g_string_append_c (path, '&');
          g_string_append_uri_escaped (path, static_cast<const char *> (key), nullptr, FALSE);
          g_string_append_c (path, '=');
          g_string_append_uri_escaped (path, static_cast<const char *> (value), nullptr, FALSE);
        }
    }
  return g_string_free (path, FALSE);
}

gchar *
lokett_command_execute (LokettCommand *command)
{
  g_return_val_if_fail (LOKETT_IS_COMMAND (command), nullptr);
  g_return_val_if_fail (has_engine (command), nullptr);
  gchar *line = lokett_command_to_command_line (command);
  gchar *result = lokett_context_execute_command (command->priv->context, line);
  g_free (line);
  return result;
}
