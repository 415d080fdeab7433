/* Command client of the in-process full-text search engine: a context
 * owning one engine context and database, and commands rendered as
 * command lines or HTTP-style paths.  Every call runs the engine in the
 * calling thread (only send_command leaves the result waiting); a context and its commands
 * take no locks, so use each from one thread at a time.  No main context
 * is involved. */
#ifndef XERUSTAL_LOKETT_H
#define XERUSTAL_LOKETT_H

#include <glib-object.h>

G_BEGIN_DECLS

#define LOKETT_ERROR (lokett_error_quark ())
/* The error domain (LOKETT_ERROR): the code is the engine's return code,
   the message its error text.  */
GQuark lokett_error_quark (void);

#define LOKETT_TYPE_CONTEXT (lokett_context_get_type ())
#define LOKETT_CONTEXT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOKETT_TYPE_CONTEXT, LokettContext))
#define LOKETT_IS_CONTEXT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOKETT_TYPE_CONTEXT))

#define LOKETT_TYPE_COMMAND (lokett_command_get_type ())
#define LOKETT_COMMAND(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOKETT_TYPE_COMMAND, LokettCommand))
#define LOKETT_IS_COMMAND(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOKETT_TYPE_COMMAND))

/* A context (one engine context and its database) and a command on it;
   nothing in the structures is public.  */
typedef struct _LokettContext LokettContext;
typedef struct _LokettContextClass LokettContextClass;
typedef struct _LokettContextPrivate LokettContextPrivate;
typedef struct _LokettCommand LokettCommand;
typedef struct _LokettCommandClass LokettCommandClass;
typedef struct _LokettCommandPrivate LokettCommandPrivate;
struct _LokettContext {
  GObject parent_instance;
  LokettContextPrivate *priv;
};
struct _LokettContextClass {
  GObjectClass parent_class;
};
struct _LokettCommand {
  GObject parent_instance;
  LokettCommandPrivate *priv;
};
struct _LokettCommandClass {
  GObjectClass parent_class;
};

/* Start and stop the search engine for the whole process: lokett_init
   before the first context.  lokett_fin closes the engine context (and
   database) of every context still alive: those can only be dropped
   afterwards.  Both return TRUE.  */
gboolean lokett_init (void);
gboolean lokett_fin (void);

/* The context's type.  */
GType lokett_context_get_type (void) G_GNUC_CONST;
/**
 * lokett_context_new:
 *
 * A new engine context without a database; the caller owns it.
 *
 * Returns: (transfer full): the context
 */
LokettContext *lokett_context_new (void);
/* Open the existing database at PATH, or create a new one there, for the
   context.  FALSE with *ERROR in the LOKETT_ERROR domain (the engine's
   return code and message) on failure.  */
/**
 * lokett_context_open_database:
 * @context: a #LokettContext
 * @path: the database's file
 * @error: where the error is put, or NULL
 *
 * Opens the existing database at @path for the context.
 */
gboolean lokett_context_open_database (LokettContext *context, const gchar *path, GError **error);
/**
 * lokett_context_create_database:
 * @context: a #LokettContext
 * @path: the database's file
 * @error: where the error is put, or NULL
 *
 * Creates a new database at @path for the context.
 */
gboolean lokett_context_create_database (LokettContext *context, const gchar *path, GError **error);
/**
 * lokett_context_execute_command:
 * @context: a #LokettContext
 * @command: the command line
 *
 * Send one command line and return its result text (the caller frees it
 * with g_free), or NULL when the engine gave no result.
 *
 * Returns: (transfer full) (nullable): the result text, or NULL
 */
gchar *lokett_context_execute_command (LokettContext *context, const gchar *command);
/**
 * lokett_context_send_command:
 * @context: a #LokettContext
 * @command: the command line
 * @error: where the error is put, or NULL
 *
 * Send one command line without waiting for its result; FALSE with
 * *ERROR set when the engine refused it.
 */
gboolean lokett_context_send_command (LokettContext *context, const gchar *command, GError **error);
/**
 * lokett_context_receive_result:
 * @context: a #LokettContext
 *
 * The result of the last command sent: a new string the caller frees, or
 * NULL when none is waiting.
 *
 * Returns: (transfer full) (nullable): the result text, or NULL
 */
gchar *lokett_context_receive_result (LokettContext *context);
/* The engine context (a grn_ctx *) and its return-code check. */
/**
 * _lokett_context_get_ctx:
 * @context: the context
 *
 * The engine context (a grn_ctx *), owned by @context.
 *
 * Returns: (transfer none): the engine context
 */
gpointer _lokett_context_get_ctx (LokettContext *context);
/**
 * _lokett_context_check:
 * @context: the context
 * @error: where the error is put, or NULL
 *
 * The engine context's return-code check: TRUE when the last call
 * succeeded, else FALSE with the error.
 */
gboolean _lokett_context_check (LokettContext *context, GError **error);

/* The command's type.  */
GType lokett_command_get_type (void) G_GNUC_CONST;
/* A command NAME to run on CONTEXT (which it keeps a reference to); the
   caller owns it.  Arguments are added by name, a later value replacing an
   earlier one.  */
/**
 * lokett_command_new:
 * @context: (transfer none): the context, which the command keeps a
 *   reference to
 * @name: the command's name
 *
 * A command @name to run on @context; the caller owns it.
 *
 * Returns: (transfer full): the command
 */
LokettCommand *lokett_command_new (LokettContext *context, const gchar *name);
/**
 * lokett_command_add_argument:
 * @command: a #LokettCommand
 * @name: the argument's name
 * @value: its value
 *
 * Adds the argument @name, replacing an earlier value of it.
 */
void lokett_command_add_argument (LokettCommand *command, const gchar *name, const gchar *value);
/* TEXT with each of TARGET_CHARACTERS preceded by ESCAPE_CHARACTER, or a
   query string escaped for the engine's query syntax: new strings the
   caller frees, NULL when the engine fails.  */
/**
 * lokett_command_escape:
 * @command: a #LokettCommand
 * @text: the text
 * @target_characters: the characters to escape
 * @escape_character: the character put before each
 *
 * @text with each of @target_characters preceded by @escape_character.
 *
 * Returns: (transfer full) (nullable): a new string, NULL when the engine
 *   fails
 */
gchar *lokett_command_escape (
    LokettCommand *command, const gchar *text, const gchar *target_characters, gchar escape_character);
/**
 * lokett_command_escape_query:
 * @command: a #LokettCommand
 * @query: the query string
 *
 * @query escaped for the engine's query syntax.
 *
 * Returns: (transfer full) (nullable): a new string, NULL when the engine
 *   fails
 */
gchar *lokett_command_escape_query (LokettCommand *command, const gchar *query);
/* The command as an HTTP-style path "/d/NAME?arg=value&..." (URI-escaped)
   or as a command line NAME --arg "value" ... (quotes and backslashes
   escaped); new strings the caller frees.  */
/**
 * lokett_command_to_path:
 * @command: a #LokettCommand
 *
 * The command as an HTTP-style path "/d/NAME?arg=value&..." (URI-escaped).
 *
 * Returns: (transfer full): a new string
 */
gchar *lokett_command_to_path (LokettCommand *command);
/**
 * lokett_command_to_command_line:
 * @command: a #LokettCommand
 *
 * The command as a command line NAME --arg "value" ... (quotes and
 * backslashes escaped).
 *
 * Returns: (transfer full): a new string
 */
gchar *lokett_command_to_command_line (LokettCommand *command);
/**
 * lokett_command_execute:
 * @command: a #LokettCommand
 *
 * Runs the command line on the command's context and returns the result
 * text as lokett_context_execute_command does.
 *
 * Returns: (transfer full) (nullable): the result text, or NULL
 */
gchar *lokett_command_execute (LokettCommand *command);

/**
 * lokett_error_to_string:
 * @code: an engine return code
 *
 * The text of an engine return code (static, never freed).
 *
 * Returns: (transfer none): the text
 */
const gchar *lokett_error_to_string (gint code);
/**
 * _lokett_rc_check:
 * @code: an engine return code
 * @message: (nullable): the engine's message, or NULL
 * @error: where the error is put, or NULL
 *
 * TRUE for code 0; otherwise sets *ERROR to the code's text and MESSAGE and
 * returns FALSE.
 */
gboolean _lokett_rc_check (gint code, const gchar *message, GError **error);

G_END_DECLS

#endif
