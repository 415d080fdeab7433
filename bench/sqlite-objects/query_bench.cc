// Inserts and selects the same rows through the raw SQLite interface and
// through the library's prepared queries, interleaved, and prints rows per
// second (best and median round) and the ratios of the two.  "insert" runs
// each prepared insert as a query result that the caller releases;
// "insert+id" inserts the same rows again asking for each new row's id
// (jaskel_query_execute_insert against sqlite3_last_insert_rowid).
// Usage: jaskel_query_bench [rows] [rounds]
#include <jaskel/jaskel.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <algorithm>
#include <vector>
#include <glib/gstdio.h>

static double
now ()
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ().time_since_epoch ()).count ();
}

static std::string
db_path (const char *dir, const char *name)
{
  return std::string (dir) + "/" + name;
}

static void
check (int rc, sqlite3 *db)
{
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    fprintf (stderr, "sqlite: %s\n", sqlite3_errmsg (db));
    exit (1);
  }
}

struct Timing {
  double insert;
  double select;
  /* Inserting that asks for each new row's id. */
  double insert_id;
};

/* Creates the table, then inserts the rows in one transaction through one
 * prepared statement; with ask_id, also reads each new row's id.  Returns
 * the time taken, table creation left out. */
static double
raw_insert (sqlite3 *db, const char *table, int rows, bool ask_id, long long *sum)
{
  std::string create = std::string ("CREATE TABLE ") + table + " (a INTEGER, b TEXT);";
  std::string insert = std::string ("INSERT INTO ") + table + " (a, b) VALUES (:a, :b);";
  check (sqlite3_exec (db, create.c_str (), NULL, NULL, NULL), db);
  double t0 = now ();
  check (sqlite3_exec (db, "BEGIN;", NULL, NULL, NULL), db);
  sqlite3_stmt *ins = NULL;
  check (sqlite3_prepare_v2 (db, insert.c_str (), -1, &ins, NULL), db);
  for (int i = 0; i < rows; i++) {
    char text[32];
    snprintf (text, sizeof text, "row %d", i);
    sqlite3_bind_int64 (ins, 1, i);
    sqlite3_bind_text (ins, 2, text, -1, SQLITE_TRANSIENT);
    check (sqlite3_step (ins), db);
    if (ask_id)
      *sum += sqlite3_last_insert_rowid (db);
    sqlite3_reset (ins);
  }
  sqlite3_finalize (ins);
  check (sqlite3_exec (db, "COMMIT;", NULL, NULL, NULL), db);
  return now () - t0;
}

static Timing
raw (const std::string &file, int rows)
{
  sqlite3 *db = NULL;
  check (sqlite3_open (file.c_str (), &db), db);
  check (sqlite3_exec (db, "PRAGMA synchronous = OFF;", NULL, NULL, NULL), db);
  Timing t;
  long long sum = 0;
  t.insert = raw_insert (db, "t", rows, false, &sum);
  double t0 = now ();
  sqlite3_stmt *sel = NULL;
  check (sqlite3_prepare_v2 (db, "SELECT a, b FROM t;", -1, &sel, NULL), db);
  size_t len = 0;
  int rc;
  while ((rc = sqlite3_step (sel)) == SQLITE_ROW) {
    sum += sqlite3_column_int64 (sel, 0);
    char *copy = strdup ((const char *) sqlite3_column_text (sel, 1));
    len += strlen (copy);
    free (copy);
  }
  check (rc, db);
  sqlite3_finalize (sel);
  t.select = now () - t0;
  t.insert_id = raw_insert (db, "u", rows, true, &sum);
  sqlite3_close (db);
  if (sum < 0 || len == 0)
    exit (1);
  return t;
}

static void
fail (GError *err)
{
  if (err) {
    fprintf (stderr, "jaskel: %s\n", err->message);
    exit (1);
  }
}

/* The library's side of raw_insert(): each insert runs as a query result
 * that is released at once, or, with ask_id, through the insert shortcut
 * that gives the new row's id. */
static double
library_insert (JaskelDatabase *db, const char *table, int rows, bool ask_id, long long *sum)
{
  GError *err = NULL;
  std::string create = std::string ("CREATE TABLE ") + table + " (a INTEGER, b TEXT);";
  std::string insert = std::string ("INSERT INTO ") + table + " (a, b) VALUES (:a, :b);";
  jaskel_queryable_run (JASKEL_QUERYABLE (db), create.c_str (), &err, NULL);
  fail (err);
  double t0 = now ();
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (JASKEL_QUERYABLE (db), &err);
  JaskelQuery *ins = jaskel_queryable_prepare (JASKEL_QUERYABLE (trans), insert.c_str (), &err);
  fail (err);
  for (int i = 0; i < rows; i++) {
    char text[32];
    snprintf (text, sizeof text, "row %d", i);
    jaskel_query_bind_int64 (ins, 0, i, &err);
    jaskel_query_bind_string (ins, 1, text, &err);
    if (ask_id) {
      *sum += jaskel_query_execute_insert (ins, NULL, &err);
      fail (err);
    } else {
      JaskelQueryResult *r = jaskel_query_execute (ins, NULL, &err);
      fail (err);
      g_object_unref (r);
    }
  }
  g_object_unref (ins);
  jaskel_transaction_commit (trans, &err);
  fail (err);
  g_object_unref (trans);
  return now () - t0;
}

static Timing
library (const std::string &file, int rows)
{
  GError *err = NULL;
  JaskelDatabase *db = jaskel_database_new (
      file.c_str (), (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE), &err);
  fail (err);
  jaskel_database_set_synchronous (db, JASKEL_SYNCHRONOUS_MODE_OFF);
  Timing t;
  long long sum = 0;
  t.insert = library_insert (db, "t", rows, false, &sum);
  double t0 = now ();
  JaskelQuery *sel = jaskel_queryable_prepare (JASKEL_QUERYABLE (db), "SELECT a, b FROM t;", &err);
  JaskelQueryResult *r = jaskel_query_execute (sel, NULL, &err);
  fail (err);
  /* Cast once, as the raw loop names its statement once: a checked cast to
   * an interface costs about as much as reading a column. */
  JaskelRecord *rec = JASKEL_RECORD (r);
  JaskelRecordSet *set = JASKEL_RECORD_SET (r);
  size_t len = 0;
  while (!jaskel_query_result_get_finished (r)) {
    sum += jaskel_record_fetch_int64 (rec, 0, &err);
    gchar *s = jaskel_record_fetch_string (rec, 1, &err);
    len += strlen (s);
    g_free (s);
    jaskel_record_set_next (set, &err);
    fail (err);
  }
  g_object_unref (r);
  g_object_unref (sel);
  t.select = now () - t0;
  t.insert_id = library_insert (db, "u", rows, true, &sum);
  g_object_unref (db);
  if (sum < 0 || len == 0)
    exit (1);
  return t;
}

static double
median (std::vector<double> v)
{
  std::sort (v.begin (), v.end ());
  size_t n = v.size ();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

static double
minimum (const std::vector<double> &v)
{
  return *std::min_element (v.begin (), v.end ());
}

static void
report (const char *work, int rows, const std::vector<double> &raw_times, const std::vector<double> &lib_times)
{
  double raw_min = minimum (raw_times), lib_min = minimum (lib_times);
  double raw_med = median (raw_times), lib_med = median (lib_times);
  printf ("%-9s %12.0f %12.0f %12.0f %12.0f %8.2f %8.2f\n", work, rows / raw_min, rows / lib_min, rows / raw_med,
          rows / lib_med, lib_min / raw_min, lib_med / raw_med);
}

int
main (int argc, char **argv)
{
  int rows = argc > 1 ? atoi (argv[1]) : 100000;
  int rounds = argc > 2 ? atoi (argv[2]) : 9;
  gchar *dir = g_dir_make_tmp ("jaskel-bench-XXXXXX", NULL);
  std::string raw_file = db_path (dir, "raw.db"), lib_file = db_path (dir, "lib.db");
  std::vector<double> raw_insert, raw_select, raw_insert_id, lib_insert, lib_select, lib_insert_id;
  for (int round = 0; round < rounds; round++) {
    g_remove (raw_file.c_str ());
    g_remove (lib_file.c_str ());
    /* Alternate which side runs first, so that neither always finds the
     * other's leftovers in the caches. */
    Timing a, b;
    if (round % 2 == 0) {
      a = raw (raw_file, rows);
      b = library (lib_file, rows);
    } else {
      b = library (lib_file, rows);
      a = raw (raw_file, rows);
    }
    raw_insert.push_back (a.insert);
    raw_select.push_back (a.select);
    raw_insert_id.push_back (a.insert_id);
    lib_insert.push_back (b.insert);
    lib_select.push_back (b.select);
    lib_insert_id.push_back (b.insert_id);
  }
  g_remove (raw_file.c_str ());
  g_remove (lib_file.c_str ());
  g_rmdir (dir);
  g_free (dir);
  printf ("rows per second in %d rounds of %d rows, best and median round; ratio: library time over raw time\n",
          rounds, rows);
  printf ("%-9s %12s %12s %12s %12s %8s %8s\n", "work", "raw best", "lib best", "raw median", "lib median",
          "ratio", "ratio");
  printf ("%-9s %12s %12s %12s %12s %8s %8s\n", "", "", "", "", "", "best", "median");
  report ("insert", rows, raw_insert, lib_insert);
  report ("select", rows, raw_select, lib_select);
  report ("insert+id", rows, raw_insert_id, lib_insert_id);
  return 0;
}
