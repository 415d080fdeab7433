// Log events per second through a pattern layout to a file appender,
// synchronously and through the asynchronous appender, beside fprintf of
// the same text to a buffered file (the anchor), and beside GLib's own
// structured logging writing the same records (g_log_structured, each
// record formatted by GLib's writer formatting and written to a buffered
// file: a second anchor, a logging library doing the same work).  The
// sides alternate round by round (BENCH_ROUNDS, 7 by default), each round
// to a fresh file; best and median compared.
//
//     xehurst_bench [events]
#include <xehurst/xeltor.h>

#include <glib/gstdio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rounds.h"

namespace {

const char *const pattern = "%d{%H:%M:%S} %-5p [%t] %c - %m%n";

double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
}

XeltorAppender *
file_appender (const std::string &path)
{
  GObject *layout = G_OBJECT (
      g_object_new (g_type_from_name ("XeltorPatternLayout"), "conversion-pattern", pattern, nullptr));
  GObject *file = G_OBJECT (g_object_new (g_type_from_name ("XeltorFileAppender"), "file", path.c_str (),
      "append", FALSE, "buffered-io", TRUE, nullptr));
  xeltor_appender_set_layout (XELTOR_APPENDER (file), XELTOR_LAYOUT (layout));
  xeltor_appender_activate_options (XELTOR_APPENDER (file));
  g_object_unref (layout);
  return XELTOR_APPENDER (file);
}

// Events per second through the logger to the appender, closed (and so
// flushed) within the time.
double
run_logger (const char *name, XeltorAppender *appender, int events)
{
  XeltorLogger *logger = xeltor_logger_get_logger (name);
  xeltor_logger_set_additivity (logger, FALSE);
  xeltor_logger_add_appender (logger, appender);
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < events; i++)
    xeltor_logger_info (logger, "request %d served in %d ms", i, i % 97);
  xeltor_appender_close (appender);
  double t = seconds_since (start);
  xeltor_logger_remove_all_appenders (logger);
  return events / t;
}

double
run_sync (const std::string &path, int events)
{
  XeltorAppender *sync = file_appender (path);
  double rate = run_logger ("bench.sync", sync, events);
  g_object_unref (sync);
  return rate;
}

double
run_async (const std::string &path, int events)
{
  XeltorAppender *inner = file_appender (path);
  GObject *async
      = G_OBJECT (g_object_new (g_type_from_name ("XeltorAsyncAppender"), "buffer-size", 4096, nullptr));
  xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (async), inner);
  double rate = run_logger ("bench.async", XELTOR_APPENDER (async), events);
  xeltor_appender_close (inner);
  g_object_unref (async);
  g_object_unref (inner);
  return rate;
}

// The same formatted text with fprintf to a buffered file.
double
run_reference (const std::string &path, int events)
{
  FILE *ref = fopen (path.c_str (), "w");
  if (!ref)
    return 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < events; i++)
    {
      time_t now = time (nullptr);
      struct tm tm;
      localtime_r (&now, &tm);
      char stamp[16];
      strftime (stamp, sizeof stamp, "%H:%M:%S", &tm);
      fprintf (ref, "%s %-5s [%s] %s - request %d served in %d ms\n", stamp, "INFO", "main", "bench.ref", i,
          i % 97);
    }
  fclose (ref);
  return events / seconds_since (start);
}

// Where GLib's structured log records of the benchmark's domain go while
// the GLib side runs; other records take GLib's default way.
FILE *glib_file = nullptr;
const char *const glib_domain = "bench.glib";

GLogWriterOutput
glib_writer (GLogLevelFlags level, const GLogField *fields, gsize n_fields, gpointer)
{
  if (glib_file)
    {
      for (gsize i = 0; i < n_fields; i++)
        if (g_strcmp0 (fields[i].key, "GLIB_DOMAIN") == 0
            && g_strcmp0 (static_cast<const char *> (fields[i].value), glib_domain) == 0)
          {
            gchar *line = g_log_writer_format_fields (level, fields, n_fields, FALSE);
            fputs (line, glib_file);
            fputc ('\n', glib_file);
            g_free (line);
            return G_LOG_WRITER_HANDLED;
          }
    }
  return g_log_writer_default (level, fields, n_fields, nullptr);
}

// The same records through GLib's structured logging to a buffered file.
double
run_glib (const std::string &path, int events)
{
  glib_file = fopen (path.c_str (), "w");
  if (!glib_file)
    return 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < events; i++)
    g_log_structured (glib_domain, G_LOG_LEVEL_INFO, "MESSAGE", "request %d served in %d ms", i, i % 97);
  fclose (glib_file);
  glib_file = nullptr;
  return events / seconds_since (start);
}

} // namespace

int
main (int argc, char **argv)
{
  int events = argc > 1 ? atoi (argv[1]) : 200000;
  char *dir = g_dir_make_tmp ("xehurst-bench-XXXXXX", nullptr);
  std::string base = dir;
  xeltor_log_manager_get_logger_repository ();
  xeltor_thread_set_name ("main");

  g_log_set_writer_func (glib_writer, nullptr, nullptr);
  BenchSamples ref = BENCH_SAMPLES_INIT, sync = BENCH_SAMPLES_INIT, async = BENCH_SAMPLES_INIT,
               glib = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      bench_samples_add (&sync, run_sync (base + "/sync.log", events));
      bench_samples_add (&ref, run_reference (base + "/ref.log", events));
      bench_samples_add (&async, run_async (base + "/async.log", events));
      bench_samples_add (&glib, run_glib (base + "/glib.log", events));
    }

  printf ("events: %d a round, %d rounds; anchor: fprintf of the same text "
          "to a buffered file\n",
      events, rounds);
  bench_print_header (stdout, "events/s");
  bench_print_row (stdout, "pattern -> file", &sync, &ref, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "async -> file", &async, &ref, BENCH_HIGHER_IS_BETTER);
  printf ("\nanchor: GLib's structured logging (g_log_structured, GLib's "
          "record format) of the same records to a buffered file\n");
  bench_print_header (stdout, "events/s");
  bench_print_row (stdout, "pattern -> file", &sync, &glib, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "async -> file", &async, &glib, BENCH_HIGHER_IS_BETTER);

  for (const char *f : { "ref.log", "sync.log", "async.log", "glib.log" })
    g_remove ((base + "/" + f).c_str ());
  g_rmdir (dir);
  g_free (dir);
  return 0;
}
