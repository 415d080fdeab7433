// Levels, events, diagnostic contexts, loggers, the hierarchy, appender
// templates and the XML configurator.
#include "capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

struct LevelCase {
  const char *text;
  const char *expected;
};

TEST (Level, ConvertsNamesIgnoringCaseAndFallsBackToDebug)
{
  const LevelCase cases[] = { { "warn", "WARN" }, { "Trace", "TRACE" }, { "verbose", "DEBUG" },
    { "OFF", "OFF" }, { "all", "ALL" }, { "fatal", "FATAL" }, { nullptr, "DEBUG" } };
  for (const auto &c : cases)
    {
      EXPECT_STREQ (xeltor_level_to_string (xeltor_level_string_to_level (c.text)), c.expected)
          << (c.text ? c.text : "(null)");
    }
  EXPECT_EQ (xeltor_level_int_to_level (15000), xeltor_level_DEBUG ());
  EXPECT_EQ (xeltor_level_int_to_level (30000), xeltor_level_WARN ());
  EXPECT_EQ (xeltor_level_to_int (xeltor_level_ALL ()), INT_MIN);
  EXPECT_EQ (xeltor_level_get_syslog_equivalent (xeltor_level_WARN ()), 4);
}

TEST (Level, OrdersAllBelowAndOffAboveEveryLevel)
{
  XeltorLevel *levels[] = { xeltor_level_TRACE (), xeltor_level_DEBUG (), xeltor_level_INFO (),
    xeltor_level_WARN (), xeltor_level_ERROR (), xeltor_level_FATAL () };
  for (XeltorLevel *l : levels)
    {
      EXPECT_TRUE (xeltor_level_is_greater_or_equal (l, xeltor_level_ALL ()));
      EXPECT_FALSE (xeltor_level_is_greater_or_equal (l, xeltor_level_OFF ()));
    }
  EXPECT_TRUE (xeltor_level_is_greater_or_equal (xeltor_level_WARN (), xeltor_level_WARN ()));
  XeltorLevel *custom = xeltor_level_new (30000, "NOTICE", 5);
  EXPECT_TRUE (xeltor_level_equals (custom, xeltor_level_WARN ()));
  g_object_unref (custom);
}

XeltorLoggingEvent *event_without_location (const char *format, ...) G_GNUC_PRINTF (1, 2);
XeltorLoggingEvent *
event_without_location (const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  XeltorLoggingEvent *e
      = xeltor_logging_event_new ("a", xeltor_level_INFO (), nullptr, nullptr, nullptr, format, ap);
  va_end (ap);
  return e;
}

TEST (Event, ReportsUnknownLocationAsQuestionMarks)
{
  XeltorLoggingEvent *e = event_without_location ("%s", "m");
  EXPECT_STREQ (xeltor_logging_event_get_function_name (e), "?");
  EXPECT_STREQ (xeltor_logging_event_get_line_number (e), "?");
  EXPECT_STREQ (xeltor_logging_event_get_full_info (e), "?(?:?)");
  g_object_unref (e);
  XeltorLoggingEvent *f = make_event ("a", xeltor_level_INFO (), "n=%d", 3);
  EXPECT_STREQ (xeltor_logging_event_get_full_info (f), "func(file.c:42)");
  EXPECT_STREQ (xeltor_logging_event_get_rendered_message (f), "n=3");
  g_object_unref (f);
}

TEST (Context, NestedContextPushPeekPopAndDepth)
{
  xeltor_ndc_push ("a");
  xeltor_ndc_push ("b%d", 2);
  EXPECT_STREQ (xeltor_ndc_get (), "a b2");
  EXPECT_STREQ (xeltor_ndc_peek (), "b2");
  EXPECT_EQ (xeltor_ndc_size (), 2);
  EXPECT_STREQ (xeltor_ndc_pop (), "b2");
  EXPECT_STREQ (xeltor_ndc_get (), "a");
  xeltor_ndc_push ("b");
  xeltor_ndc_push ("c");
  xeltor_ndc_set_max_depth (1);
  EXPECT_EQ (xeltor_ndc_size (), 1);
  EXPECT_STREQ (xeltor_ndc_get (), "a");
  xeltor_ndc_set_max_depth (1);
  EXPECT_EQ (xeltor_ndc_size (), 1);
  GArray *copy = xeltor_ndc_clone ();
  xeltor_ndc_clear ();
  EXPECT_EQ (xeltor_ndc_size (), 0);
  EXPECT_EQ (xeltor_ndc_pop (), nullptr);
  std::thread ([copy] {
    xeltor_ndc_inherit (copy);
    EXPECT_STREQ (xeltor_ndc_get (), "a");
  }).join ();
  xeltor_ndc_remove ();
  EXPECT_EQ (xeltor_ndc_size (), 0);
}

TEST (Context, CopiedMappedContextSurvivesChangesOfTheThread)
{
  xeltor_mdc_put ("user", "%s", "alice");
  XeltorLoggingEvent *e = make_event ("a", xeltor_level_INFO (), "m");
  xeltor_logging_event_get_mdc_copy (e);
  xeltor_mdc_put ("user", "bob");
  EXPECT_STREQ (xeltor_logging_event_get_mdc (e, "user"), "alice");
  xeltor_mdc_remove ("user");
  EXPECT_STREQ (xeltor_logging_event_get_mdc (e, "user"), "alice");
  const GArray *keys = xeltor_logging_event_get_property_key_set (e);
  ASSERT_NE (keys, nullptr);
  EXPECT_STREQ (g_array_index (keys, char *, 0), "user");
  g_object_unref (e);
  EXPECT_EQ (xeltor_mdc_get ("user"), nullptr);
}

TEST (Context, UnnamedThreadsAreNumberedInOrder)
{
  std::string first, second;
  std::thread ([&] { first = xeltor_thread_get_name (); }).join ();
  std::thread ([&] { second = xeltor_thread_get_name (); }).join ();
  EXPECT_EQ (first, "thread1");
  EXPECT_EQ (second, "thread2");
  xeltor_thread_set_name ("worker");
  EXPECT_STREQ (xeltor_thread_get_name (), "worker");
}

// A private hierarchy keeps each test's loggers apart from the log manager.
class HierarchyTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    xeltor_set_quiet_mode (TRUE);
    root = xeltor_root_logger_new (xeltor_level_DEBUG ());
    repo = xeltor_hierarchy_new (root);
  }
  void
  TearDown () override
  {
    xeltor_logger_repository_shutdown (repo);
    xeltor_hierarchy_clear (repo);
    g_object_unref (repo);
    g_object_unref (root);
    xeltor_set_quiet_mode (FALSE);
  }
  XeltorLogger *
  get (const char *name)
  {
    return xeltor_logger_repository_get_logger (repo, name);
  }
  XeltorLogger *root = nullptr;
  XeltorLoggerRepository *repo = nullptr;
};

TEST_F (HierarchyTest, NewLoggersFindTheirNearestAncestor)
{
  XeltorLogger *a = get ("a");
  XeltorLogger *abc = get ("a.b.c");
  EXPECT_EQ (xeltor_logger_get_parent (abc), a);
  EXPECT_EQ (xeltor_logger_repository_exists (repo, "a.b"),
      nullptr); // provision node only
  XeltorLogger *ab = get ("a.b");
  EXPECT_EQ (xeltor_logger_get_parent (ab), a);
  EXPECT_EQ (xeltor_logger_get_parent (abc), ab);
  EXPECT_EQ (xeltor_logger_get_parent (get ("a.b.c.d")), abc);
  EXPECT_EQ (xeltor_logger_get_parent (get ("solo")), root);
  EXPECT_EQ (get ("a"), a);
}

TEST_F (HierarchyTest, CurrentLoggersSkipProvisionNodes)
{
  XeltorLoggerRepository *other = xeltor_hierarchy_new (root);
  EXPECT_EQ (xeltor_logger_repository_get_current_loggers (other), nullptr);
  get ("x.y");
  const GPtrArray *loggers = xeltor_logger_repository_get_current_loggers (repo);
  ASSERT_NE (loggers, nullptr);
  EXPECT_EQ (loggers->len, 1u);
  g_object_unref (other);
  xeltor_logger_set_logger_repository (root, repo);
}

TEST_F (HierarchyTest, LevelsAdditivityAndThresholdDecideWhoHearsAnEvent)
{
  XeltorAppender *at_root = capture_appender_new ("root");
  XeltorAppender *at_a = capture_appender_new ("a");
  XeltorAppender *at_ab = capture_appender_new ("ab");
  XeltorLogger *a = get ("a");
  XeltorLogger *ab = get ("a.b");
  xeltor_logger_add_appender (root, at_root);
  xeltor_logger_add_appender (a, at_a);
  xeltor_logger_add_appender (ab, at_ab);
  xeltor_logger_set_level (a, xeltor_level_WARN ());
  xeltor_logger_info (ab, "quiet");
  xeltor_logger_warn (ab, "loud %d", 1);
  EXPECT_EQ (capture_lines (at_ab), std::vector<std::string>{ "WARN loud 1" });
  EXPECT_EQ (capture_lines (at_a).size (), 1u);
  EXPECT_EQ (capture_lines (at_root).size (), 1u);

  xeltor_logger_set_additivity (a, FALSE);
  xeltor_logger_error (ab, "stops at a");
  EXPECT_EQ (capture_lines (at_a).size (), 2u);
  EXPECT_EQ (capture_lines (at_root).size (), 1u);

  xeltor_logger_set_level (a, nullptr);
  xeltor_logger_repository_set_threshold (repo, xeltor_level_WARN ());
  xeltor_logger_info (ab, "below threshold");
  EXPECT_EQ (capture_lines (at_ab).size (), 2u);
  xeltor_logger_repository_set_threshold_string (repo, "nonsense");
  EXPECT_EQ (xeltor_logger_repository_get_threshold (repo), xeltor_level_DEBUG ());

  _xeltor_logger_assert (ab, TRUE, "f", "x.c", "1", "held");
  _xeltor_logger_assert (ab, FALSE, "f", "x.c", "1", "failed");
  EXPECT_EQ (capture_lines (at_ab).back (), "ERROR failed");

  xeltor_logger_set_level (root, nullptr);
  EXPECT_EQ (xeltor_logger_get_level (root), xeltor_level_DEBUG ());
  for (auto *x : { at_root, at_a, at_ab })
    g_object_unref (x);
}

// The root always has a level; a new one given none takes DEBUG, and the
// loggers below it inherit that.
TEST (RootLogger, NewGivesTheRootALevel)
{
  struct Case {
    XeltorLevel *given;
    XeltorLevel *expected;
    gboolean debug_below;
  };
  const Case cases[] = {
    { nullptr, xeltor_level_DEBUG (), TRUE },
    { xeltor_level_WARN (), xeltor_level_WARN (), FALSE },
  };
  for (const Case &c : cases)
    {
      XeltorLogger *root = xeltor_root_logger_new (c.given);
      XeltorLoggerRepository *repo = xeltor_hierarchy_new (root);
      XeltorLogger *below = xeltor_logger_repository_get_logger (repo, "a.b");
      EXPECT_EQ (xeltor_logger_get_level (root), c.expected);
      EXPECT_EQ (xeltor_logger_get_effective_level (root), c.expected);
      EXPECT_EQ (xeltor_logger_get_effective_level (below), c.expected);
      EXPECT_EQ (xeltor_logger_is_debug_enabled (below), c.debug_below);
      xeltor_hierarchy_clear (repo);
      g_object_unref (repo);
      g_object_unref (root);
    }
}

TEST_F (HierarchyTest, AppenderSignalsCarryTheLoggerNameAsDetail)
{
  int added = 0, removed = 0;
  g_signal_connect_swapped (repo, "add-appender::a", G_CALLBACK (+[] (int *n) { ++*n; }), &added);
  g_signal_connect_swapped (repo, "remove-appender::a", G_CALLBACK (+[] (int *n) { ++*n; }), &removed);
  XeltorAppender *x = capture_appender_new ("x");
  XeltorAppender *y = capture_appender_new ("y");
  xeltor_logger_add_appender (get ("a"), x);
  xeltor_logger_add_appender (get ("a"), y);
  xeltor_logger_add_appender (get ("b"), x);
  EXPECT_EQ (added, 2);
  xeltor_logger_remove_appender_name (get ("a"), "x");
  EXPECT_FALSE (xeltor_logger_is_attached (get ("a"), x));
  xeltor_logger_remove_all_appenders (get ("a"));
  EXPECT_EQ (removed, 2);
  EXPECT_EQ (xeltor_logger_get_all_appenders (get ("a")), nullptr);
  g_object_unref (x);
  g_object_unref (y);
}

// Filters written for the tests: a fixed decision.
struct FixedFilter {
  XeltorFilter parent_instance;
  int decision;
};
typedef XeltorFilterClass FixedFilterClass;
GType fixed_filter_get_type ();
G_DEFINE_TYPE (FixedFilter, fixed_filter, XELTOR_TYPE_FILTER)
int
fixed_decide (XeltorFilter *f, XeltorLoggingEvent *)
{
  return reinterpret_cast<FixedFilter *> (f)->decision;
}
void
fixed_filter_class_init (FixedFilterClass *k)
{
  k->decide = fixed_decide;
}
void
fixed_filter_init (FixedFilter *)
{
}
XeltorFilter *
fixed_filter (int decision)
{
  auto *f = static_cast<FixedFilter *> (g_object_new (fixed_filter_get_type (), nullptr));
  f->decision = decision;
  return XELTOR_FILTER (f);
}

struct ChainCase {
  std::vector<int> decisions;
  bool appended;
};

TEST (Appender, FilterChainsThresholdsAndClosing)
{
  const ChainCase cases[] = { { { 0, 1, -1 }, true }, { { -1, 1 }, false }, { {}, true }, { { 0, 0 }, true },
    { { 1, -1 }, true } };
  for (const auto &c : cases)
    {
      XeltorAppender *a = capture_appender_new ("x");
      for (int d : c.decisions)
        {
          XeltorFilter *f = fixed_filter (d);
          xeltor_appender_add_filter (a, f);
          g_object_unref (f);
        }
      XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "m");
      xeltor_appender_do_append (a, e);
      EXPECT_EQ (capture_lines (a).size (), c.appended ? 1u : 0u) << c.decisions.size ();
      g_object_unref (e);
      g_object_unref (a);
    }

  XeltorAppender *a = capture_appender_new ("t");
  xeltor_appender_set_threshold (a, "WARN");
  XeltorLoggingEvent *info = make_event ("l", xeltor_level_INFO (), "i");
  XeltorLoggingEvent *warn = make_event ("l", xeltor_level_WARN (), "w");
  xeltor_appender_do_append (a, info);
  xeltor_appender_do_append (a, warn);
  EXPECT_EQ (capture_lines (a), std::vector<std::string>{ "WARN w" });
  xeltor_appender_set_threshold (a, "bogus");
  EXPECT_EQ (xeltor_appender_get_threshold (a), xeltor_level_DEBUG ());
  xeltor_appender_set_threshold (a, nullptr);
  EXPECT_EQ (xeltor_appender_get_threshold (a), nullptr);
  xeltor_set_quiet_mode (TRUE);
  xeltor_appender_set_closed (a, TRUE);
  xeltor_appender_do_append (a, warn);
  xeltor_set_quiet_mode (FALSE);
  EXPECT_EQ (capture_lines (a).size (), 1u);
  g_object_unref (info);
  g_object_unref (warn);
  g_object_unref (a);
}

TEST (Diagnostics, PrefixesOnlyOnceHandlerAndQuietMode)
{
  testing::internal::CaptureStderr ();
  xeltor_log_warn ("w %d", 1);
  XeltorErrorHandler *h = xeltor_only_once_error_handler_new ();
  xeltor_error_handler_error (h, nullptr, "first %s", "one");
  xeltor_error_handler_error (h, nullptr, "second");
  xeltor_set_quiet_mode (TRUE);
  xeltor_log_error ("hidden");
  xeltor_set_quiet_mode (FALSE);
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (err, "xeltor:WARN w 1\nxeltor:ERROR first one\n");
  g_object_unref (h);
  testing::internal::CaptureStdout ();
  xeltor_log_debug ("not shown");
  xeltor_set_internal_debugging (TRUE);
  xeltor_log_debug ("shown");
  xeltor_set_internal_debugging (FALSE);
  EXPECT_EQ (testing::internal::GetCapturedStdout (), "xeltor: shown\n");
}

TEST (LogManager, NoAppenderWarningIsWrittenOnce)
{
  testing::internal::CaptureStderr ();
  XeltorLogger *l = xeltor_log_manager_get_logger ("lonely");
  xeltor_logger_info (l, "one");
  xeltor_logger_info (l, "two");
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (err, "xeltor:WARN no appenders could be found for logger (lonely)\n"
                  "xeltor:WARN please initialize the xeltor system properly\n");
}

TEST (LogManager, SelectorGuardIsEnforced)
{
  XeltorLoggerRepository *repo = xeltor_log_manager_get_logger_repository ();
  XeltorRepositorySelector *s = xeltor_default_repository_selector_new (repo);
  int guard = 0, other = 0;
  xeltor_log_manager_set_repository_selector (s, &guard);
  xeltor_set_quiet_mode (TRUE);
  xeltor_log_manager_set_repository_selector (s, &other);
  xeltor_set_quiet_mode (FALSE);
  xeltor_log_manager_set_repository_selector (s, &guard);
  EXPECT_EQ (xeltor_log_manager_get_logger_repository (), repo);
  g_object_unref (s);
}

} // namespace
