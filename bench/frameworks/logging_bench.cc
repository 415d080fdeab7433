// Log events per second through a pattern layout to a file appender,
// synchronously and through the asynchronous appender, beside fprintf of
// the same text to a buffered file.
#include <xehurst/xeltor.h>

#include <glib/gstdio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *const pattern = "%d{%H:%M:%S} %-5p [%t] %c - %m%n";

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

XeltorAppender *file_appender(const std::string &path) {
  GObject *layout =
      G_OBJECT(g_object_new(g_type_from_name("XeltorPatternLayout"),
                            "conversion-pattern", pattern, nullptr));
  GObject *file = G_OBJECT(g_object_new(g_type_from_name("XeltorFileAppender"),
                                        "file", path.c_str(), "append", FALSE,
                                        "buffered-io", TRUE, nullptr));
  xeltor_appender_set_layout(XELTOR_APPENDER(file), XELTOR_LAYOUT(layout));
  xeltor_appender_activate_options(XELTOR_APPENDER(file));
  g_object_unref(layout);
  return XELTOR_APPENDER(file);
}

double run_logger(const char *name, XeltorAppender *appender, int events) {
  XeltorLogger *logger = xeltor_logger_get_logger(name);
  xeltor_logger_set_additivity(logger, FALSE);
  xeltor_logger_add_appender(logger, appender);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < events; i++)
    xeltor_logger_info(logger, "request %d served in %d ms", i, i % 97);
  xeltor_appender_close(appender);
  return seconds_since(start);
}

} // namespace

int main(int argc, char **argv) {
  int events = argc > 1 ? atoi(argv[1]) : 200000;
  char *dir = g_dir_make_tmp("xehurst-bench-XXXXXX", nullptr);
  std::string base = dir;
  xeltor_log_manager_get_logger_repository();
  xeltor_thread_set_name("main");

  // Reference: the same formatted text with fprintf to a buffered file.
  std::string ref_path = base + "/ref.log";
  FILE *ref = fopen(ref_path.c_str(), "w");
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < events; i++) {
    time_t now = time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    char stamp[16];
    strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    fprintf(ref, "%s %-5s [%s] %s - request %d served in %d ms\n", stamp,
            "INFO", "main", "bench.ref", i, i % 97);
  }
  fclose(ref);
  double ref_time = seconds_since(start);

  XeltorAppender *sync = file_appender(base + "/sync.log");
  double sync_time = run_logger("bench.sync", sync, events);

  XeltorAppender *inner = file_appender(base + "/async.log");
  GObject *async = G_OBJECT(g_object_new(
      g_type_from_name("XeltorAsyncAppender"), "buffer-size", 4096, nullptr));
  xeltor_appender_attachable_add_appender(XELTOR_APPENDER_ATTACHABLE(async),
                                          inner);
  double async_time = run_logger("bench.async", XELTOR_APPENDER(async), events);
  xeltor_appender_close(inner);

  printf("events: %d\n", events);
  printf("fprintf reference: %10.0f events/s\n", events / ref_time);
  printf("pattern -> file:   %10.0f events/s (%.2fx reference time)\n",
         events / sync_time, sync_time / ref_time);
  printf("async -> file:     %10.0f events/s (%.2fx reference time)\n",
         events / async_time, async_time / ref_time);

  for (const char *f : {"ref.log", "sync.log", "async.log"})
    g_remove((base + "/" + f).c_str());
  g_rmdir(dir);
  g_free(dir);
  g_object_unref(sync);
  g_object_unref(async);
  g_object_unref(inner);
  return 0;
}
