/* Command client of the in-process full-text search engine: a context
 * owning one engine context and database, and commands rendered as
 * command lines or HTTP-style paths. */
#ifndef XERUSTAL_LOKETT_H
#define XERUSTAL_LOKETT_H

#include <glib-object.h>

G_BEGIN_DECLS

#define LOKETT_ERROR (lokett_error_quark ())
GQuark lokett_error_quark (void);

#define LOKETT_TYPE_CONTEXT (lokett_context_get_type ())
#define LOKETT_CONTEXT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOKETT_TYPE_CONTEXT, LokettContext))
#define LOKETT_IS_CONTEXT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOKETT_TYPE_CONTEXT))

#define LOKETT_TYPE_COMMAND (lokett_command_get_type ())
#define LOKETT_COMMAND(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOKETT_TYPE_COMMAND, LokettCommand))
#define LOKETT_IS_COMMAND(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOKETT_TYPE_COMMAND))

typedef struct _LokettContext LokettContext;
typedef struct _LokettContextClass LokettContextClass;
typedef struct _LokettContextPrivate LokettContextPrivate;
typedef struct _LokettCommand LokettCommand;
typedef struct _LokettCommandClass LokettCommandClass;
typedef struct _LokettCommandPrivate LokettCommandPrivate;

struct _LokettContext
{
  GObject parent_instance;
  LokettContextPrivate *priv;
};

struct _LokettContextClass
{
  GObjectClass parent_class;
};

struct _LokettCommand
{
  GObject parent_instance;
  LokettCommandPrivate *priv;
};

struct _LokettCommandClass
{
  GObjectClass parent_class;
};

gboolean lokett_init (void);
gboolean lokett_fin (void);

GType lokett_context_get_type (void) G_GNUC_CONST;
LokettContext *lokett_context_new (void);
gboolean lokett_context_open_database (LokettContext *context, const gchar *path, GError **error);
gboolean lokett_context_create_database (LokettContext *context, const gchar *path, GError **error);
gchar *lokett_context_execute_command (LokettContext *context, const gchar *command);
gboolean lokett_context_send_command (LokettContext *context, const gchar *command, GError **error);
gchar *lokett_context_receive_result (LokettContext *context);
/* The engine context (a grn_ctx *) and its return-code check. */
gpointer _lokett_context_get_ctx (LokettContext *context);
gboolean _lokett_context_check (LokettContext *context, GError **error);

GType lokett_command_get_type (void) G_GNUC_CONST;
LokettCommand *lokett_command_new (LokettContext *context, const gchar *name);
void lokett_command_add_argument (LokettCommand *command, const gchar *name, const gchar *value);
gchar *lokett_command_escape (LokettCommand *command, const gchar *text, const gchar *target_characters,
                              gchar escape_character);
gchar *lokett_command_escape_query (LokettCommand *command, const gchar *query);
gchar *lokett_command_to_path (LokettCommand *command);
gchar *lokett_command_to_command_line (LokettCommand *command);
gchar *lokett_command_execute (LokettCommand *command);

const gchar *lokett_error_to_string (gint code);
gboolean _lokett_rc_check (gint code, const gchar *message, GError **error);

G_END_DECLS

#endif
