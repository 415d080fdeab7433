// lodrennik: runs SQL statements against the database of a repository
// configuration.  Statements are separated by ';' outside literals,
// identifiers and comments, as the database writes them; no rows are
// printed, failures are logged and make the exit status 1.
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include <libgda/libgda.h>
#include <libgda/sql-parser/gda-sql-statement.h>
#include <sqlite3.h>
#include <xevostra/lostrave.h>

namespace {
gchar *config_name = NULL;
gchar *query = NULL;
gchar *config_type = NULL;

// Each option keeps its text as soon as it is read.  The option parser
// undoes the texts it stored itself when a later argument is wrong, and the
// tool would then say that an option given before it was missed.
gboolean
keep (gchar **where, const gchar *value)
{
  g_free (*where);
  *where = g_strdup (value);
  return TRUE;
}

gboolean
take_config_name (const gchar *, const gchar *value, gpointer, GError **)
{
  return keep (&config_name, value);
}

gboolean
take_query (const gchar *, const gchar *value, gpointer, GError **)
{
  return keep (&query, value);
}

gboolean
take_config_type (const gchar *, const gchar *value, gpointer, GError **)
{
  return keep (&config_type, value);
}

GOptionEntry entries[] = { { "config-file", 'c', 0, G_OPTION_ARG_CALLBACK, (gpointer) take_config_name,
                               "Name of the configuration", NULL },
  { "query", 'q', 0, G_OPTION_ARG_CALLBACK, (gpointer) take_query, "Query to be executed", "Q" },
  { "config type", 't', 0, G_OPTION_ARG_CALLBACK, (gpointer) take_config_type,
      "Type of the configuration. (user or system)", NULL },
  { NULL, 0, 0, G_OPTION_ARG_NONE, NULL, NULL, NULL } };

// The end of the statement that starts TEXT as SQLite reads it: just past
// the ';' that ends it, or NULL when the rest of TEXT is one statement.
// libgda's parsers read a backslash before a quote as an escape, which SQLite
// does not, so they cannot tell where SQLite ends a literal.
const gchar *
sqlite_statement_end (const gchar *text)
{
  GString *prefix = g_string_new (NULL);
  const gchar *end = NULL;
  const gchar *from = text;
  for (const gchar *semicolon = strchr (text, ';'); semicolon != NULL;
       semicolon = strchr (semicolon + 1, ';'))
    {
      g_string_append_len (prefix, from, semicolon + 1 - from);
      from = semicolon + 1;
      if (sqlite3_complete (prefix->str))
        {
          end = semicolon + 1;
          break;
        }
    }
  g_string_free (prefix, TRUE);
  return end;
}

// Runs SQL on SQLite as it is written.  It does not go through libgda's
// parser, which would read it otherwise than SQLite and hand on a different
// statement.
gboolean
sqlite_execute (LostraveConnection *lorq, const gchar *sql)
{
  g_debug ("query = %s", sql);
  GdaSqlStatement *structure = gda_sql_statement_new (GDA_SQL_STATEMENT_UNKNOWN);
  GdaSqlExpr *text = gda_sql_expr_new (GDA_SQL_ANY_PART (structure->contents));
  text->value = gda_value_new (G_TYPE_STRING);
  g_value_set_string (text->value, sql);
  gda_sql_statement_unknown_take_expressions (structure, g_slist_append (NULL, text));
  structure->sql = g_strdup (sql);
  GdaStatement *stmt = GDA_STATEMENT (g_object_new (GDA_TYPE_STATEMENT, "structure", structure, NULL));
  gda_sql_statement_free (structure);
  GError *error = NULL;
  gint result = gda_connection_statement_execute_non_select (
      lostrave_core_connection_get_gda_connection (lorq), stmt, NULL, NULL, &error);
  g_object_unref (stmt);
  if (result == -1)
    g_warning ("Error executing '%s': %s\n", sql,
        error != NULL && error->message != NULL ? error->message : "No detail");
  g_clear_error (&error);
  return result != -1;
}

// Runs every statement of TEXT in order; FALSE when any of them failed.
gboolean
run_statements (LostraveConnection *lorq, LostraveConfig *config, const gchar *text)
{
  GdaConnection *connection = lostrave_core_connection_get_gda_connection (lorq);
  gboolean sqlite
      = g_strcmp0 (lostrave_config_get_database_type (config), "SQLite") == 0 && connection != NULL;
  // Elsewhere a delimiting parser only finds where statements end, so that
  // a statement the provider's parser refuses does not hide the next ones.
  // It is the provider's own, which reads literals, identifiers and
  // comments as that database does (backslashes in MySQL literals, dollar
  // quotes in PostgreSQL).
  GdaSqlParser *splitter = NULL;
  if (!sqlite)
    {
      splitter = connection != NULL ? gda_connection_create_parser (connection) : NULL;
      if (splitter == NULL)
        splitter = gda_sql_parser_new ();
      g_object_set (splitter, "mode", GDA_SQL_PARSER_MODE_DELIMIT, NULL);
    }
  GdaSqlParser *parser = lostrave_core_query_parser (lorq);
  gboolean all_done = TRUE;
  const gchar *rest = text;
  while (rest != NULL && *rest != '\0')
    {
      const gchar *remain = NULL;
      GError *error = NULL;
      if (sqlite)
        remain = sqlite_statement_end (rest);
      else
        {
          GdaStatement *piece = gda_sql_parser_parse_string (splitter, rest, &remain, &error);
          if (piece != NULL)
            g_object_unref (piece);
          g_clear_error (&error);
        }
      gchar *sql = remain != NULL ? g_strndup (rest, (gsize) (remain - rest)) : g_strdup (rest);
      // The piece ends with its ';'.
      g_strstrip (sql);
      gsize len = strlen (sql);
      while (len > 0 && sql[len - 1] == ';')
        sql[--len] = '\0';
      g_strstrip (sql);
      if (*sql != '\0' && sqlite)
        {
          if (!sqlite_execute (lorq, sql))
            all_done = FALSE;
        }
      else if (*sql != '\0')
        {
          GdaStatement *stmt
              = parser != NULL ? gda_sql_parser_parse_string (parser, sql, NULL, &error) : NULL;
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
  g_clear_object (&splitter);
  return all_done;
}
} // namespace

int
main (int argc, char **argv)
{
  // The option parser reads the arguments in the user's character set;
  // the rest of the locale (numbers in statements the library writes)
  // stays C.
  setlocale (LC_CTYPE, "");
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

  gboolean done = run_statements (lorq, config, query);
  g_object_unref (lorq);
  g_object_unref (config);
  g_free (config_name);
  g_free (query);
  g_free (config_type);
  return done ? 0 : 1;
}
