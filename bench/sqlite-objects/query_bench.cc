// Inserts and selects the same rows through the library's prepared queries
// (ours) and through the raw SQLite C interface (the anchor), interleaved
// round by round (BENCH_ROUNDS, 7 by default) and, within a round, step by
// step (insert, select, select (natural), insert+id), and prints rows per
// second, best and median round of each side, with the ratios; the selects
// run three times a round, each pair a sample.  "select"
// casts the result to its interfaces once, before the loop; "select
// (natural)" casts it at every call, as user code writes it.  "insert" runs each
// prepared insert as a query result that the caller releases; "insert+id"
// inserts the same rows again asking for each new row's id
// (jaskel_query_execute_insert against sqlite3_last_insert_rowid).  A row
// holds one column of each kind of value (an integer, a text, a real and a
// blob), or with "3" as the second argument the first three only, and the
// select reads every column of every row on both sides, a text or a blob as
// a copy of its own (the library's fetches return one).
// Usage: [BENCH_ROUNDS=n] jaskel_query_bench [rows [columns]]
#include <jaskel/jaskel.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <glib/gstdio.h>

#include "rounds.h"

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
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    {
      fprintf (stderr, "sqlite: %s\n", sqlite3_errmsg (db));
      exit (1);
    }
}

/* Whether the rows hold the blob column (the fourth). */
static bool with_blob = true;

/* The table's columns and the insert's values, with or without the blob. */
static std::string
create_sql (const char *table)
{
  return std::string ("CREATE TABLE ") + table
         + (with_blob ? " (a INTEGER, b TEXT, c REAL, d BLOB);" : " (a INTEGER, b TEXT, c REAL);");
}

static std::string
insert_sql (const char *table)
{
  return std::string ("INSERT INTO ") + table
         + (with_blob ? " (a, b, c, d) VALUES (:a, :b, :c, :d);" : " (a, b, c) VALUES (:a, :b, :c);");
}

static const char *
select_sql ()
{
  return with_blob ? "SELECT a, b, c, d FROM t;" : "SELECT a, b, c FROM t;";
}

/* The times of one step of a round on both sides. */
struct Timing {
  double ours;
  double anchor;
};

/* Creates the table, then inserts the rows in one transaction through one
 * prepared statement; with ask_id, also reads each new row's id.  Returns
 * the time taken, table creation left out. */
static double
raw_insert (sqlite3 *db, const char *table, int rows, bool ask_id, long long *sum)
{
  std::string create = create_sql (table);
  std::string insert = insert_sql (table);
  check (sqlite3_exec (db, create.c_str (), NULL, NULL, NULL), db);
  double t0 = now ();
  check (sqlite3_exec (db, "BEGIN;", NULL, NULL, NULL), db);
  sqlite3_stmt *ins = NULL;
  check (sqlite3_prepare_v2 (db, insert.c_str (), -1, &ins, NULL), db);
  for (int i = 0; i < rows; i++)
    {
      char text[32];
      snprintf (text, sizeof text, "row %d", i);
      sqlite3_bind_int64 (ins, 1, i);
      sqlite3_bind_text (ins, 2, text, -1, SQLITE_TRANSIENT);
      sqlite3_bind_double (ins, 3, i * 0.5);
      if (with_blob)
        sqlite3_bind_blob (ins, 4, text, 8, SQLITE_TRANSIENT);
      check (sqlite3_step (ins), db);
      if (ask_id)
        *sum += sqlite3_last_insert_rowid (db);
      sqlite3_reset (ins);
    }
  sqlite3_finalize (ins);
  check (sqlite3_exec (db, "COMMIT;", NULL, NULL, NULL), db);
  return now () - t0;
}

/* Keeps the compiler from dropping a copy that nothing reads: a copy made
 * and freed unread is work it may leave out, which would leave the anchor
 * doing less than the library's fetch, whose copy it cannot see into. */
static inline void
keep (const void *copy)
{
  __asm__ volatile("" : : "r"(copy) : "memory");
}

/* The anchor's select of every row, each text and blob copied as the
 * library's fetch does. */
static double
raw_select (sqlite3 *db, long long *sum)
{
  double t0 = now ();
  sqlite3_stmt *sel = NULL;
  check (sqlite3_prepare_v2 (db, select_sql (), -1, &sel, NULL), db);
  size_t len = 0;
  int rc;
  while ((rc = sqlite3_step (sel)) == SQLITE_ROW)
    {
      *sum += sqlite3_column_int64 (sel, 0);
      char *copy = strdup ((const char *) sqlite3_column_text (sel, 1));
      keep (copy);
      len += strlen (copy);
      free (copy);
      *sum += (long long) sqlite3_column_double (sel, 2);
      if (with_blob)
        {
          const void *blob = sqlite3_column_blob (sel, 3);
          const int bytes = sqlite3_column_bytes (sel, 3);
          void *blob_copy = malloc ((size_t) bytes);
          memcpy (blob_copy, blob, (size_t) bytes);
          keep (blob_copy);
          len += (size_t) bytes;
          free (blob_copy);
        }
    }
  check (rc, db);
  sqlite3_finalize (sel);
  double t = now () - t0;
  if (len == 0)
    exit (1);
  return t;
}

static sqlite3 *
raw_open (const std::string &file)
{
  sqlite3 *db = NULL;
  check (sqlite3_open (file.c_str (), &db), db);
  check (sqlite3_exec (db, "PRAGMA synchronous = OFF;", NULL, NULL, NULL), db);
  return db;
}

static void
fail (GError *err)
{
  if (err)
    {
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
  std::string create = create_sql (table);
  std::string insert = insert_sql (table);
  jaskel_queryable_run (JASKEL_QUERYABLE (db), create.c_str (), &err, NULL);
  fail (err);
  double t0 = now ();
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (JASKEL_QUERYABLE (db), &err);
  JaskelQuery *ins = jaskel_queryable_prepare (JASKEL_QUERYABLE (trans), insert.c_str (), &err);
  fail (err);
  for (int i = 0; i < rows; i++)
    {
      char text[32];
      snprintf (text, sizeof text, "row %d", i);
      jaskel_query_bind_int64 (ins, 0, i, &err);
      jaskel_query_bind_string (ins, 1, text, &err);
      jaskel_query_bind_double (ins, 2, i * 0.5, &err);
      if (with_blob)
        jaskel_query_bind_blob (ins, 3, (const guint8 *) text, 8, &err);
      if (ask_id)
        {
          *sum += jaskel_query_execute_insert (ins, NULL, &err);
          fail (err);
        }
      else
        {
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

static double
library_select (JaskelDatabase *db, long long *sum)
{
  GError *err = NULL;
  double t0 = now ();
  JaskelQuery *sel = jaskel_queryable_prepare (JASKEL_QUERYABLE (db), select_sql (), &err);
  JaskelQueryResult *r = jaskel_query_execute (sel, NULL, &err);
  fail (err);
  /* Cast once, as the raw loop names its statement once: a checked cast to
   * an interface costs about as much as reading a column. */
  JaskelRecord *rec = JASKEL_RECORD (r);
  JaskelRecordSet *set = JASKEL_RECORD_SET (r);
  size_t len = 0;
  while (!jaskel_query_result_get_finished (r))
    {
      *sum += jaskel_record_fetch_int64 (rec, 0, &err);
      gchar *s = jaskel_record_fetch_string (rec, 1, &err);
      len += strlen (s);
      g_free (s);
      *sum += (long long) jaskel_record_fetch_double (rec, 2, &err);
      if (with_blob)
        {
          gint bytes = 0;
          guint8 *blob = jaskel_record_fetch_blob (rec, 3, &bytes, &err);
          len += (size_t) bytes;
          g_free (blob);
        }
      jaskel_record_set_next (set, &err);
      fail (err);
    }
  g_object_unref (r);
  g_object_unref (sel);
  double t = now () - t0;
  if (len == 0)
    exit (1);
  return t;
}

/* The same select as user code writes it: the result cast to the record
 * and record-set interfaces at each call, and each row stepped to through
 * the record set. */
static double
library_select_natural (JaskelDatabase *db, long long *sum)
{
  GError *err = NULL;
  double t0 = now ();
  JaskelQuery *sel = jaskel_queryable_prepare (JASKEL_QUERYABLE (db), select_sql (), &err);
  JaskelQueryResult *r = jaskel_query_execute (sel, NULL, &err);
  fail (err);
  size_t len = 0;
  while (!jaskel_query_result_get_finished (r))
    {
      *sum += jaskel_record_fetch_int64 (JASKEL_RECORD (r), 0, &err);
      gchar *s = jaskel_record_fetch_string (JASKEL_RECORD (r), 1, &err);
      len += strlen (s);
      g_free (s);
      *sum += (long long) jaskel_record_fetch_double (JASKEL_RECORD (r), 2, &err);
      if (with_blob)
        {
          gint bytes = 0;
          guint8 *blob = jaskel_record_fetch_blob (JASKEL_RECORD (r), 3, &bytes, &err);
          len += (size_t) bytes;
          g_free (blob);
        }
      jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
      fail (err);
    }
  g_object_unref (r);
  g_object_unref (sel);
  double t = now () - t0;
  if (len == 0)
    exit (1);
  return t;
}

static JaskelDatabase *
library_open (const std::string &file)
{
  GError *err = NULL;
  JaskelDatabase *db = jaskel_database_new (file.c_str (),
      (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE), &err);
  fail (err);
  jaskel_database_set_synchronous (db, JASKEL_SYNCHRONOUS_MODE_OFF);
  return db;
}

/* Runs one step of both sides, in the order given, and returns their
 * times. */
template <typename Ours, typename Anchor>
static Timing
both (bool ours_first, Ours ours, Anchor anchor)
{
  Timing t;
  if (ours_first)
    {
      t.ours = ours ();
      t.anchor = anchor ();
    }
  else
    {
      t.anchor = anchor ();
      t.ours = ours ();
    }
  return t;
}

int
main (int argc, char **argv)
{
  int rows = argc > 1 ? atoi (argv[1]) : 100000;
  with_blob = !(argc > 2 && atoi (argv[2]) == 3);
  int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  /* The selects of a round, within what a sample set holds. */
  const int select_repeats = rounds * 3 <= BENCH_MAX_ROUNDS ? 3 : 1;
  gchar *dir = g_dir_make_tmp ("jaskel-bench-XXXXXX", NULL);
  std::string raw_file = db_path (dir, "raw.db"), lib_file = db_path (dir, "lib.db");
  BenchSamples raw_insert_rate = BENCH_SAMPLES_INIT, raw_select_rate = BENCH_SAMPLES_INIT,
               raw_insert_id_rate = BENCH_SAMPLES_INIT, raw_natural_rate = BENCH_SAMPLES_INIT;
  BenchSamples lib_insert_rate = BENCH_SAMPLES_INIT, lib_select_rate = BENCH_SAMPLES_INIT,
               lib_insert_id_rate = BENCH_SAMPLES_INIT, lib_natural_rate = BENCH_SAMPLES_INIT;
  for (int round = 0; round < rounds; round++)
    {
      g_remove (raw_file.c_str ());
      g_remove (lib_file.c_str ());
      sqlite3 *raw_db = raw_open (raw_file);
      JaskelDatabase *lib_db = library_open (lib_file);
      long long raw_sum = 0, lib_sum = 0;
      /* Each step runs on both sides back to back, so that drift of the
     * machine hits both alike, and which side goes first alternates, so
     * that neither always finds the other's leftovers in the caches. */
      bool ours_first = round % 2 == 0;
      Timing insert = both (
          ours_first, [&] { return library_insert (lib_db, "t", rows, false, &lib_sum); },
          [&] { return raw_insert (raw_db, "t", rows, false, &raw_sum); });
      /* The selects are short: each runs several times a round, every
       * pair a sample of its own, the side that goes first alternating. */
      long long raw_natural_sum = 0, lib_natural_sum = 0;
      for (int k = 0; k < select_repeats; k++)
        {
          const bool first = (round + k) % 2 == 0;
          Timing select = both (
              first, [&] { return library_select (lib_db, &lib_sum); },
              [&] { return raw_select (raw_db, &raw_sum); });
          Timing natural = both (
              first, [&] { return library_select_natural (lib_db, &lib_natural_sum); },
              [&] { return raw_select (raw_db, &raw_natural_sum); });
          bench_samples_add (&raw_select_rate, rows / select.anchor);
          bench_samples_add (&raw_natural_rate, rows / natural.anchor);
          bench_samples_add (&lib_select_rate, rows / select.ours);
          bench_samples_add (&lib_natural_rate, rows / natural.ours);
        }
      Timing insert_id = both (
          ours_first, [&] { return library_insert (lib_db, "u", rows, true, &lib_sum); },
          [&] { return raw_insert (raw_db, "u", rows, true, &raw_sum); });
      g_object_unref (lib_db);
      sqlite3_close (raw_db);
      if (lib_sum != raw_sum || lib_natural_sum != raw_natural_sum)
        {
          fprintf (stderr, "the two sides read different rows\n");
          return 1;
        }
      bench_samples_add (&raw_insert_rate, rows / insert.anchor);
      bench_samples_add (&raw_insert_id_rate, rows / insert_id.anchor);
      bench_samples_add (&lib_insert_rate, rows / insert.ours);
      bench_samples_add (&lib_insert_id_rate, rows / insert_id.ours);
    }
  g_remove (raw_file.c_str ());
  g_remove (lib_file.c_str ());
  g_rmdir (dir);
  g_free (dir);
  printf ("%d rows of %d columns a round, %d rounds (the selects %d times each a round); ours: the library's "
          "prepared queries; anchor: the raw SQLite C interface\n",
      rows, with_blob ? 4 : 3, rounds, select_repeats);
  bench_print_header (stdout, "rows/s");
  bench_print_row (stdout, "insert", &lib_insert_rate, &raw_insert_rate, BENCH_HIGHER_IS_BETTER);
  bench_print_row_target (stdout, "select", &lib_select_rate, &raw_select_rate, BENCH_HIGHER_IS_BETTER, 1.2);
  bench_print_row_target (
      stdout, "select (natural)", &lib_natural_rate, &raw_natural_rate, BENCH_HIGHER_IS_BETTER, 1.2);
  bench_print_row (stdout, "insert+id", &lib_insert_id_rate, &raw_insert_id_rate, BENCH_HIGHER_IS_BETTER);
  return 0;
}
