// Creates objects through the repository and selects them back by a
// property constraint (ours), against the same inserts and select done
// with raw libgda statements on the same SQLite connection (the anchor).
// The two alternate round by round (BENCH_ROUNDS, 7 by default), each
// round on emptied tables, and objects per second are printed, best and
// median of each side, with the ratios.  The default is 20000 objects a
// round: inserting through libgda slows down as the table grows, on both
// sides alike, and a round of 100000 takes minutes.
// Usage: [BENCH_ROUNDS=n] xevostra_select_bench [objects]
#include <xevostra/lostrave_query_select.h>

#include "rounds.h"

#include "lostrave_core_query.h"
#include "lostrave_private.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glib/gstdio.h>
#include <string>

namespace {
// Seconds on a clock that never steps back. Its starting point means nothing, so only differences
// between two calls are used.
double
now ()
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ().time_since_epoch ()).count ();
}

// Prints the reason and ends the whole process with status 1. A call that gives no GError passes
// NULL and gets the word "failed".
void
fail (const char *what, const GError *error)
{
  fprintf (stderr, "%s: %s\n", what, error != NULL ? error->message : "failed");
  exit (1);
}

// Filled by main before setup builds its paths from it; everything setup writes lies below it, so
// one remove_tree at the end clears the run.
std::string root;

// Works depth first, because g_rmdir removes only an empty directory. A directory that cannot be
// opened is passed over.
void
remove_tree (const std::string &dir)
{
  GDir *d = g_dir_open (dir.c_str (), 0, NULL);
  if (d == NULL)
    return;
  while (const gchar *name = g_dir_read_name (d))
    {
      // The name belongs to the GDir and lasts only until the next read, so it is copied into a
      // path at once.
      std::string path = dir + "/" + name;
      if (g_file_test (path.c_str (), G_FILE_TEST_IS_DIR))
        remove_tree (path);
      else
        g_unlink (path.c_str ());
    }
  g_dir_close (d);
  g_rmdir (dir.c_str ());
}

// A private home and share directory holding the data files and the
// schema of the benchmark's class.
LostraveConfig *
setup (const char *dbname)
{
  std::string home = root + "/home", share = root + "/share";
  g_mkdir_with_parents (home.c_str (), 0700);
  g_mkdir_with_parents ((share + "/schema").c_str (), 0755);
  // The variables are set before lostrave_init, the first library call, so that paths taken from
  // them lead into the private tree and not to the user's own files.
  setenv ("HOME", home.c_str (), 1);
  setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str (), 1);
  setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str (), 1);
  setenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR", share.c_str (), 1);
  setenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR", (root + "/etc").c_str (), 1);
  g_mkdir_with_parents ((root + "/etc").c_str (), 0755);
  for (const char *f : { "lostrave_auth_types.xml", "LostraveObjects.xml" })
    {
      gchar *data = NULL;
      gsize len = 0;
      std::string src = std::string (XEVOSTRA_SOURCE_DATA) + "/" + f;
      if (!g_file_get_contents (src.c_str (), &data, &len, NULL))
        fail (src.c_str (), NULL);
      g_file_set_contents ((share + "/" + f).c_str (), data, (gssize) len, NULL);
      g_free (data);
    }
  // The type name is the key by which the later g_type_from_name and query storage calls find the
  // class, so it must match theirs. The index on count has its counterpart in raw_item_count on
  // the anchor's side.
  std::string schema
      = std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + R"(">
<type name="bench_item" table="bench_item" metadata="false">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="count" type="integer" index="yes"/>
</type></Schema>)";
  g_file_set_contents ((share + "/schema/bench.xml").c_str (), schema.data (), (gssize) schema.size (), NULL);
  lostrave_init ();
  LostraveSchema *s = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  lostrave_schema_read_dir (s, share.c_str ());
  g_object_unref (s);
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "SQLite");
  lostrave_config_set_database_name (config, dbname);
  // Both directories lie under root. The caller owns the returned config and releases it at the
  // end of main.
  g_object_set (config, "dbdir", root.c_str (), "sharedir", share.c_str (), NULL);
  return config;
}

// Seconds spent by one side in one round; main divides the number of objects by them.
struct Timing {
  double insert;
  double select;
};

// Runs one statement that returns no rows.
void
run_sql (GdaConnection *cnc, const char *sql)
{
  GError *error = NULL;
  GdaSqlParser *parser = gda_connection_create_parser (cnc);
  GdaStatement *s = gda_sql_parser_parse_string (parser, sql, NULL, &error);
  // Only -1 means an error. libgda returns -2 when it cannot tell how many rows were affected, so
  // a test for any negative number could reject a statement that worked.
  if (s == NULL || gda_connection_statement_execute_non_select (cnc, s, NULL, NULL, &error) == -1)
    fail (sql, error);
  g_object_unref (s);
  g_object_unref (parser);
}

// The tables of both sides, made once and emptied before every round.
void
create_tables (LostraveConnection *lorq)
{
  // Peeking takes no reference, so there is nothing to release. It gives NULL for a class not yet
  // set up, hence the check; the schema must have been read before this.
  gpointer klass = g_type_class_peek (g_type_from_name ("bench_item"));
  if (klass == NULL || !((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass))
    fail ("class storage", NULL);
  GdaConnection *cnc = lorq->priv->connection;
  // The id is SQLite's own row id, which it assigns itself, so the raw insert leaves that column
  // out.
  run_sql (cnc,
      "CREATE TABLE raw_item (id INTEGER PRIMARY KEY, guid VARCHAR(255), title VARCHAR(255), count INTEGER)");
  run_sql (cnc, "CREATE INDEX raw_item_count ON raw_item (count)");
}

// What a select round leaves to release once its time is taken.
struct SelectLeft {
  // Five slots fit the library's query objects; the raw side fills three and sets the rest to
  // NULL, which release skips.
  GObject *objects[5];
};

// Releases in array order, so the library's constraint goes before the value, property and storage
// it was built from, and the raw model before its parameters and statement.
void
release (SelectLeft &left)
{
  for (GObject *o : left.objects)
    if (o != NULL)
      g_object_unref (o);
}

// The timed select half of a round of each side, apart so that a profile
// can be limited to it (callgrind --toggle-collect='*library_select*'
// --toggle-collect='*raw_select*'); what it leaves is released after.
__attribute__ ((noinline)) void
library_select (LostraveConnection *lorq, int n, SelectLeft &left)
{
  LostraveQueryStorage *storage = lostrave_query_storage_new ("bench_item");
  LostraveQuerySelect *select = lostrave_query_select_new (lorq, storage);
  LostraveQueryProperty *property = lostrave_query_property_new ("count", storage);
  GValue zero = G_VALUE_INIT;
  // Initialising a GValue as an int also sets it to 0. The constraint is thus count >= 0, which
  // every row meets: with n = 3 the counts are 0, 1 and 2, and three objects must come back.
  g_value_init (&zero, G_TYPE_INT);
  LostraveQueryValue *value = lostrave_query_value_create_with_value (&zero);
  LostraveQueryConstraint *c
      = lostrave_query_constraint_new (property, ">=", LOSTRAVE_QUERY_HOLDER (value), storage);
  lostrave_query_executor_set_constraint (
      LOSTRAVE_QUERY_EXECUTOR (select), LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c));
  left = { { G_OBJECT (c), G_OBJECT (value), G_OBJECT (property), G_OBJECT (select), G_OBJECT (storage) } };
  GError *error = NULL;
  if (!lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
    fail ("select", error);
  guint count = 0;
  // The caller owns both the array and a reference to each object: the loop drops the references,
  // then the array is freed.
  LostraveDBObject **objects = lostrave_query_select_list_objects (select, &count);
  long sum = 0;
  for (guint i = 0; i < count; i++)
    {
      gchar *title = NULL;
      // g_object_get hands out a string of the caller's own, so each title is freed after it is
      // measured.
      g_object_get (objects[i], "title", &title, NULL);
      sum += title != NULL ? (long) strlen (title) : 0;
      g_free (title);
      g_object_unref (objects[i]);
    }
  g_free (objects);
  // The sum shows that titles were really loaded: even a single row, "title 0", adds 7.
  if ((int) count != n || sum == 0)
    fail ("select count", NULL);
}

Timing
library (LostraveConnection *lorq, int n)
{
  gpointer klass = g_type_class_peek (g_type_from_name ("bench_item"));
  GdaConnection *cnc = lorq->priv->connection;
  // Emptying the table comes before the clock starts, so its cost is not counted.
  run_sql (cnc, "DELETE FROM bench_item");
  Timing t;
  double t0 = now ();
  // One transaction holds all the inserts. Without it SQLite would commit after each one, and
  // those commits would weigh on the figure.
  gda_connection_begin_transaction (cnc, NULL, GDA_TRANSACTION_ISOLATION_UNKNOWN, NULL);
  for (int i = 0; i < n; i++)
    {
      auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
      // The same text as raw writes to its guid column, so both tables hold equal values. The
      // string is stored directly in the private struct and is not freed here.
      obj->dbpriv->guid = g_strdup_printf ("guid-%d", i);
      gchar *title = g_strdup_printf ("title %d", i);
      g_object_set (obj, "title", title, "count", i, NULL);
      g_free (title);
      if (!lostrave_core_query_create_dbobject_record (obj))
        fail ("create", NULL);
      g_object_unref (obj);
    }
  gda_connection_commit_transaction (cnc, NULL, NULL);
  // The commit is inside the measured time, as it is in raw.
  t.insert = now () - t0;
  SelectLeft left;
  t0 = now ();
  library_select (lorq, n, left);
  // The time is taken before release, so tearing down the query objects is not counted.
  t.select = now () - t0;
  release (left);
  return t;
}

__attribute__ ((noinline)) void
raw_select (GdaConnection *cnc, GdaSqlParser *parser, int n, SelectLeft &left)
{
  GError *error = NULL;
  GdaSet *params = NULL;
  // In libgda's syntax ##min::gint is a parameter called min of type gint; the set from
  // gda_statement_get_parameters has a holder for it.
  GdaStatement *sel = gda_sql_parser_parse_string (
      parser, "SELECT id, guid, title, count FROM raw_item WHERE count >= ##min::gint", NULL, &error);
  if (sel == NULL || !gda_statement_get_parameters (sel, &params, &error))
    fail ("select", error);
  // With 0 as the lower bound every row matches, as in library_select.
  gda_set_set_holder_value (params, NULL, "min", 0);
  GdaDataModel *model = gda_connection_statement_execute_select (cnc, sel, params, &error);
  if (model == NULL)
    fail ("select", error);
  left = { { G_OBJECT (model), G_OBJECT (params), G_OBJECT (sel), NULL, NULL } };
  gint rows = gda_data_model_get_n_rows (model);
  long sum = 0;
  for (gint i = 0; i < rows; i++)
    {
      // Column 2 is the title, counting from id as 0. The value belongs to the model, so it is
      // read in place and not freed.
      const GValue *v = gda_data_model_get_value_at (model, 2, i, NULL);
      sum += v != NULL && G_VALUE_HOLDS_STRING (v) ? (long) strlen (g_value_get_string (v)) : 0;
    }
  if (rows != n || sum == 0)
    fail ("select count", NULL);
}

Timing
raw (GdaConnection *cnc, int n)
{
  GError *error = NULL;
  run_sql (cnc, "DELETE FROM raw_item");
  GdaSqlParser *parser = gda_connection_create_parser (cnc);
  Timing t;
  double t0 = now ();
  gda_connection_begin_transaction (cnc, NULL, GDA_TRANSACTION_ISOLATION_UNKNOWN, NULL);
  // Parsed once, inside the measured time; the loop then only puts new values in the holders and
  // runs the same statement again.
  GdaStatement *ins = gda_sql_parser_parse_string (parser,
      "INSERT INTO raw_item (guid, title, count) VALUES (##guid::string, ##title::string, ##count::gint)",
      NULL, &error);
  GdaSet *params = NULL;
  if (ins == NULL || !gda_statement_get_parameters (ins, &params, &error))
    fail ("insert", error);
  for (int i = 0; i < n; i++)
    {
      gchar *guid = g_strdup_printf ("guid-%d", i), *title = g_strdup_printf ("title %d", i);
      gda_set_set_holder_value (params, NULL, "guid", guid);
      gda_set_set_holder_value (params, NULL, "title", title);
      gda_set_set_holder_value (params, NULL, "count", i);
      // An insert must report exactly one affected row; any other result ends the run.
      if (gda_connection_statement_execute_non_select (cnc, ins, params, NULL, &error) != 1)
        fail ("insert", error);
      g_free (guid);
      g_free (title);
    }
  gda_connection_commit_transaction (cnc, NULL, NULL);
  t.insert = now () - t0;
  g_object_unref (params);
  g_object_unref (ins);

  SelectLeft left;
  t0 = now ();
  // The parser made for the insert serves here too, so it is released only after the select.
  raw_select (cnc, parser, n, left);
  t.select = now () - t0;
  release (left);
  g_object_unref (parser);
  return t;
}
} // namespace

int
main (int argc, char **argv)
{
  int n = argc > 1 ? atoi (argv[1]) : 20000;
  // atoi gives 0 for text that is not a number, so such an argument falls back to the default, as
  // do zero and negative ones.
  if (n <= 0)
    n = 20000;
  gchar *dir = g_dir_make_tmp ("xevostra-bench-XXXXXX", NULL);
  root = dir;
  g_free (dir);
  LostraveConfig *config = setup ("bench");
  LostraveConnection *lorq = lostrave_connection_new ();
  if (!lostrave_connection_open_config (lorq, config))
    fail ("open", NULL);
  create_tables (lorq);
  BenchSamples lib_insert = BENCH_SAMPLES_INIT, lib_select = BENCH_SAMPLES_INIT;
  // Inside main this raw_select hides the function of that name, which is reached through raw
  // instead.
  BenchSamples raw_insert = BENCH_SAMPLES_INIT, raw_select = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      // Both sides use one connection in turn, so each must have ended its transaction before the
      // other begins.
      Timing lib = library (lorq, n);
      Timing base = raw (lorq->priv->connection, n);
      // Seconds become a rate: 20000 objects in 2 seconds count as 10000 a second, so higher is
      // better in the rows printed below.
      bench_samples_add (&lib_insert, n / lib.insert);
      bench_samples_add (&lib_select, n / lib.select);
      bench_samples_add (&raw_insert, n / base.insert);
      bench_samples_add (&raw_select, n / base.select);
    }
  printf ("%d objects a round, %d rounds; ours: the repository; anchor: raw libgda statements\n", n, rounds);
  bench_print_header (stdout, "objects (rows)/s");
  bench_print_row (stdout, "create", &lib_insert, &raw_insert, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "select", &lib_select, &raw_select, BENCH_HIGHER_IS_BETTER);
  // The connection is let go before the directory that holds its data is deleted.
  g_object_unref (lorq);
  g_object_unref (config);
  remove_tree (root);
  return 0;
}
