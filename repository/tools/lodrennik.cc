// lodrennik: runs SQL statements against the database of a repository
// configuration.  Statements are separated by ';' outside literals,
// identifiers and comments, as the database writes them; no rows are
// printed, failures are logged and make the exit status 1.
#include <stdio.h>
#include <string.h>

#include <libgda/libgda.h>
#include <xevostra/lostrave.h>

#include "lostrave_core_query.h"
#include "lostrave_private.h"

namespace
{
gchar *config_name = NULL;
gchar *query = NULL;
gchar *config_type = NULL;

GOptionEntry entries[] = {
  { "config-file", 'c', 0, G_OPTION_ARG_STRING, &config_name, "Name of the configuration", NULL },
  { "query", 'q', 0, G_OPTION_ARG_STRING, &query, "Query to be executed", "Q" },
  { "config type", 't', 0, G_OPTION_ARG_STRING, &config_type,
    "Type of the configuration. (user or system)", NULL },
  { NULL, 0, 0, G_OPTION_ARG_NONE, NULL, NULL, NULL }
};

// Runs every statement of TEXT in order; FALSE when any of them failed.
gboolean
run_statements (LostraveConnection *lorq, const gchar *text)
{
  // A delimiting parser only finds where statements end, so that a
  // statement the provider's parser refuses does not hide the next ones.
  // It is the provider's own, which reads literals, identifiers and
  // comments as that database does (backslashes in MySQL literals, none in
  // SQLite's).
  GdaSqlParser *splitter = lorq->priv->connection != NULL ? gda_connection_create_parser (lorq->priv->connection)
                                                          : NULL;
  if (splitter == NULL)
    splitter = gda_sql_parser_new ();
  g_object_set (splitter, "mode", GDA_SQL_PARSER_MODE_DELIMIT, NULL);
  GdaSqlParser *parser = lostrave_core_query_parser (lorq);
  gboolean all_done = TRUE;
  const gchar *rest = text;
  while (rest != NULL && *rest != '\0')
    {
      const gchar *remain = NULL;
      GError *error = NULL;
      GdaStatement *piece = gda_sql_parser_parse_string (splitter, rest, &remain, &error);
      gchar *sql = remain != NULL ? g_strndup (rest, (gsize) (remain - rest)) : g_strdup (rest);
      if (piece != NULL)
        g_object_unref (piece);
      g_clear_error (&error);
      // The piece ends with its ';'.
      g_strstrip (sql);
      gsize len = strlen (sql);
      while (len > 0 && sql[len - 1] == ';')
        sql[--len] = '\0';
      g_strstrip (sql);
      if (*sql != '\0')
        {
          GdaStatement *stmt = parser != NULL ? gda_sql_parser_parse_string (parser, sql, NULL, &error)
                                              : NULL;
          if (stmt == NULL)
            {
              g_warning ("Error executing '%s': %s\n", sql,
                         error != NULL && error->message != NULL ? error->message : "No detail");
              all_done = FALSE;
            }
          else
            {
              g_object_unref (stmt);
              if (lostrave_core_query_execute (lorq, sql, FALSE) == -1)
                all_done = FALSE;
            }
          g_clear_error (&error);
        }
      g_free (sql);
      if (remain == NULL || remain == rest)
        break;
      rest = remain;
    }
  g_object_unref (splitter);
  return all_done;
}
} // namespace

int
main (int argc, char **argv)
{
  GOptionContext *context = g_option_context_new ("- execute SQL query");
  g_option_context_add_main_entries (context, entries, "lodrennik");
  GError *error = NULL;
  g_option_context_parse (context, &argc, &argv, &error);
  g_clear_error (&error);
  g_option_context_free (context);

  if (config_name == NULL)
    {
      printf ("Configuration name missed. Try --help \n");
      return 1;
    }
  if (query == NULL)
    {
      printf ("Query is missed. Try --help \n");
      return 1;
    }

  lostrave_init ();
  g_log_set_always_fatal ((GLogLevelFlags) (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL));

  LostraveConnection *lorq = lostrave_connection_new ();
  if (lorq == NULL)
    g_error ("Can not initialize lostrave connection");

  LostraveConfig *config = lostrave_config_new ();
  gboolean user = g_strcmp0 (config_type, "user") == 0;
  if (!lostrave_config_read_file (config, config_name, user, &error))
    {
      g_warning ("%s", error != NULL && error->message != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      g_object_unref (config);
      g_object_unref (lorq);
      return 1;
    }
  if (!lostrave_connection_open_config (lorq, config))
    {
      g_warning ("%s", lostrave_connection_get_error_string (lorq));
      g_object_unref (config);
      g_object_unref (lorq);
      return 1;
    }
  g_log_set_handler (NULL, (GLogLevelFlags) G_LOG_LEVEL_MASK, lostrave_error_default_log, lorq);

  gboolean done = run_statements (lorq, query);
  g_object_unref (lorq);
  g_object_unref (config);
  g_free (config_name);
  g_free (query);
  g_free (config_type);
  return done ? 0 : 1;
}
