// Layouts, filters, the asynchronous appender and the syslog appender.
#include "capture.h"

#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

namespace {

// Formats an event and copies the text. A null result becomes "(null)", so a layout that returns
// nothing fails a comparison instead of breaking the construction of the string.
std::string
format_with (GObject *layout, XeltorLoggingEvent *event)
{
  const char *text = xeltor_layout_format (XELTOR_LAYOUT (layout), event);
  return text ? text : "(null)";
}

// A pattern and the text that the one shared event must give with it.
struct PatternCase {
  const char *pattern;
  const char *expected;
};

TEST (PatternLayout, ConversionTable)
{
  // The contexts and the thread name are set before the event is made; %X, %x and %t take their
  // values from them.
  xeltor_mdc_put ("user", "alice");
  xeltor_ndc_push ("ctx");
  xeltor_thread_set_name ("main");
  XeltorLoggingEvent *e = make_event ("app.net.client", xeltor_level_INFO (), "hello");
  // Widths work on the converted text. With "app.net.client", %c{2} keeps the last two parts,
  // "net.client". In %8.3c{2} the maximum of 3 then keeps the end, "ent", and the minimum of 8
  // adds no padding to a text that was cut. A bad specifier stays in the output as written and the
  // rest of the pattern still works.
  const PatternCase cases[] = {
    { "%-5p|%5p|", "INFO | INFO|" },
    { "%.3c", "ent" },
    { "%c{2}", "net.client" },
    { "%c{5}", "app.net.client" },
    { "%c{0}", "app.net.client" },
    { "%40m", "                                   hello" },
    { "%-8m|", "hello   |" },
    { "%X{user}", "alice" },
    { "%X{nobody}|%8X{nobody}|", "|        |" },
    { "100%", "100%" },
    { "%%d", "%d" },
    { "a%nb", "a\nb" },
    { "%q", "%q" },
    { "%5.x", "%5.x" },
    // A minimum width beyond 4096 or a maximum beyond an int is refused and
    // stays literal text.
    { "%4097m|%m", "%4097m|hello" },
    { "%3000000000m|%m", "%3000000000m|hello" },
    { "%.4294967297m", "%.4294967297m" },
    { "%2147483647.2147483648m", "%2147483647.2147483648m" },
    { "%-2147483648m", "%-2147483648m" },
    { "%.2147483647m", "hello" },
    { "[%t] %x", "[main] ctx" },
    { "%F:%L %M %l", "file.c:42 func func(file.c:42)" },
    { "", "hello\n" },
    // Width modifiers combine with every conversion; a text cut to its
    // maximum keeps its end and is not padded again.
    { "%-10.3m|", "llo|" },
    { "%10.3m|", "llo|" },
    { "%.2p|%-6.4c|", "FO|ient|" },
    { "%8.3c{2}|", "ent|" },
    { "%-12.6c{2}|", "client|" },
    { "%-6t|%6x|", "main  |   ctx|" },
    { "%4F|%.2L|%-6M|", "file.c|42|func  |" },
    { "%.6l", ".c:42)" },
    { "%3X{user}|%-7X{user}|%.2X{user}", "alice|alice  |ce" },
    // An MDC conversion without a key goes on reading the same specifier;
    // after a maximum width what was read stays literal text.
    { "%Xm", "hello" },
    { "%5Xm|", "hello|" },
    { "%.2Xm", "%.2Xm" },
    { "%X", "%X" },
    // A category option that is no positive number keeps the whole name.
    { "%c{x}|%c{-1}|%c{}|%c{1", "app.net.client|app.net.client|"
                                "app.net.client|client" },
    { "%c{1}%m", "clienthello" },
    { "%-%m", "%-%m" },
    { "%5%|", "%5%|" },
    { "%%%m%%", "%hello%" },
    { "%n%n", "\n\n" },
    { "%", "%" },
    { "%5", "%5" },
    { "%.", "%." },
  };
  for (const auto &c : cases)
    {
      // Several patterns are wrong on purpose, so diagnostics are silenced while the layout is
      // built. Quiet mode ends right after, so it does not hide anything from the later steps.
      xeltor_set_quiet_mode (TRUE);
      GObject *layout = make_object ("XeltorPatternLayout", "conversion-pattern", c.pattern, nullptr);
      xeltor_set_quiet_mode (FALSE);
      ASSERT_NE (layout, nullptr);
      EXPECT_EQ (format_with (layout, e), c.expected) << "pattern " << c.pattern;
      g_object_unref (layout);
    }
  // 4096 is the largest minimum width accepted. "hello" is padded on the left by 4096 - 5 = 4091
  // spaces, and "INFO", left-justified, is followed by 4096 - 4 = 4092.
  GObject *widest = make_object ("XeltorPatternLayout", "conversion-pattern", "%4096m|%-4096p|", nullptr);
  EXPECT_EQ (format_with (widest, e), std::string (4091, ' ') + "hello|INFO" + std::string (4092, ' ') + "|");
  g_object_unref (widest);
  char year[8];
  time_t now = time (nullptr);
  struct tm tm;
  localtime_r (&now, &tm);
  strftime (year, sizeof year, "%Y", &tm);
  // The braces after %d hold a strftime format, and the expected year is computed in local time.
  GObject *layout = make_object ("XeltorPatternLayout", "conversion-pattern", "%d{%Y}", nullptr);
  EXPECT_EQ (format_with (layout, e), year);
  g_object_unref (layout);
  // A layout whose pattern was never set gives an empty text, unlike the empty pattern in the
  // table, which gives the message and a line feed.
  GObject *unset = make_object ("XeltorPatternLayout");
  EXPECT_EQ (format_with (unset, e), "");
  g_object_unref (unset);
  g_object_unref (e);
  // The contexts belong to the thread, which goes on to run other tests, so they are cleared here.
  xeltor_ndc_clear ();
  xeltor_mdc_remove ("user");
}

TEST (PatternLayout, ReportsPatternErrors)
{
  GObject *layout = make_object ("XeltorPatternLayout");
  // The capture starts once the layout exists, so the text holds just what the four settings below
  // report, in their order.
  testing::internal::CaptureStderr ();
  g_object_set (layout, "conversion-pattern", "%q", nullptr);
  g_object_set (layout, "conversion-pattern", "%5.x", nullptr);
  g_object_set (layout, "conversion-pattern", "%4097m", nullptr);
  g_object_set (layout, "conversion-pattern", "%.3000000000m", nullptr);
  // Positions count from 1. In "%q" the q is character 2, and in "%5.x" the x is character 4. A
  // width that is too large is reported at its last digit: the 7 of "%4097m" is character 5, and
  // the tenth digit of "%.3000000000m" is character 12.
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
      "xeltor:ERROR unexpected char [q] at position 2 in conversion pattern\n"
      "xeltor:ERROR error occurred in position 4\nwas expecting digit, "
      "instead got char x\n"
      "xeltor:ERROR error occurred in position 5\nwidth is too large\n"
      "xeltor:ERROR error occurred in position 12\nwidth is too large\n");
  g_object_unref (layout);
}

TEST (Layouts, SimpleTtccAndDateFormats)
{
  xeltor_thread_set_name ("main");
  XeltorLoggingEvent *e = make_event ("app.net", xeltor_level_WARN (), "disk full");
  GObject *simple = make_object ("XeltorSimpleLayout");
  EXPECT_EQ (format_with (simple, e), "WARN - disk full\n");
  GObject *ttcc = make_object ("XeltorTTCCLayout");
  // The line starts with a number that differs from run to run, so the search begins at the thread
  // name.
  std::string full = format_with (ttcc, e);
  EXPECT_NE (full.find (" [main] WARN app.net - disk full\n"), std::string::npos) << full;
  // With these three switched off, the number, the level and the message remain, and the
  // expression below can match the whole line.
  g_object_set (
      ttcc, "thread-printing", FALSE, "category-prefixing", FALSE, "context-printing", FALSE, nullptr);
  std::string bare = format_with (ttcc, e);
  EXPECT_TRUE (g_regex_match_simple (
      "^-?[0-9]+ WARN - disk full\n$", bare.c_str (), GRegexCompileFlags (0), GRegexMatchFlags (0)))
      << bare;
  // A date format takes the place of the leading number. The options are activated again after the
  // change and before the next event is formatted.
  g_object_set (ttcc, "date-format", "%H:%M", "time-zone", "UTC", nullptr);
  xeltor_layout_activate_options (XELTOR_LAYOUT (ttcc));
  // The expected time comes from the event's own time stamp and not from the clock, so a minute
  // that passes in between cannot upset the comparison.
  time_t seconds = xeltor_logging_event_get_time_stamp (e)->tv_sec;
  struct tm tm;
  gmtime_r (&seconds, &tm);
  char hm[16];
  strftime (hm, sizeof hm, "%H:%M", &tm);
  EXPECT_EQ (format_with (ttcc, e), std::string (hm) + " WARN - disk full\n");
  // The zone is the layout's own: the process environment stays as it was.
  EXPECT_EQ (g_getenv ("TZ") ? std::string (g_getenv ("TZ")) : "", std::string (""));
  g_object_unref (simple);
  g_object_unref (ttcc);
  g_object_unref (e);
}

TEST (Layouts, HtmlRowsColourLevelsAndSpanTheContextRow)
{
  GObject *html = make_object ("XeltorHTMLLayout");
  // A null colour means that the row must contain no font element at all.
  struct {
    XeltorLevel *level;
    const char *colour;
  } rows[] = { { xeltor_level_DEBUG (), "#339933" }, { xeltor_level_WARN (), "#993300" },
    { xeltor_level_FATAL (), "#993300" }, { xeltor_level_INFO (), nullptr },
    { xeltor_level_TRACE (), nullptr } };
  for (const auto &r : rows)
    {
      XeltorLoggingEvent *e = make_event ("l", r.level, "m");
      std::string row = format_with (html, e);
      if (r.colour)
        {
          EXPECT_NE (row.find (r.colour), std::string::npos) << row;
        }
      else
        {
          EXPECT_EQ (row.find ("<font"), std::string::npos) << row;
        }
      // No nested context is set at this point, so the extra row for it must be missing.
      EXPECT_EQ (row.find ("NDC"), std::string::npos);
      g_object_unref (e);
    }
  // Location information adds the file and line cell. The context row has to span six columns
  // then, which is why both are checked on the same output.
  g_object_set (html, "location-info", TRUE, nullptr);
  xeltor_ndc_push ("ctx");
  XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "m");
  std::string row = format_with (html, e);
  EXPECT_NE (row.find ("colspan=\"6\""), std::string::npos) << row;
  EXPECT_NE (row.find ("<td>file.c:42</td>"), std::string::npos) << row;
  xeltor_ndc_clear ();
  g_object_unref (e);
  g_object_unref (html);
}

TEST (Layouts, XmlEscapesFieldsAndSplitsCdataEnds)
{
  GObject *xml = make_object ("XeltorXMLLayout", "properties", TRUE, nullptr);
  // The input holds what each place cannot take as it is: a quote and a "<" in the logger name,
  // which becomes an attribute, and a "]]>" in the message, which would end its CDATA section
  // early.
  XeltorLoggingEvent *e = make_event ("a\"<b", xeltor_level_INFO (), "say \"hi\" ]]> <x/>");
  std::string text = format_with (xml, e);
  // Quotes in the message get a back-slash. The "]]>" is divided after its two brackets: the first
  // section ends there and a second one opens with the ">", so an XML parser reads the same
  // characters back.
  EXPECT_NE (text.find ("<xeltor:message><![CDATA[say \\\"hi\\\" ]]]]><![CDATA[> <x/>]]>"
                        "</xeltor:message>\r\n"),
      std::string::npos)
      << text;
  EXPECT_NE (text.find ("logger=\"a\\&quot;&lt;b\""), std::string::npos) << text;
  // The properties element is left out when the mapped context is empty, even with the option on.
  EXPECT_EQ (text.find ("<xeltor:properties>"), std::string::npos);
  EXPECT_EQ (text.find ("\n\""), std::string::npos) << "timestamp ends in a line feed";
  EXPECT_TRUE (g_str_has_suffix (text.c_str (), "</xeltor:event>\r\n\r\n"));
  g_object_unref (e);
  // The context value goes into an attribute, so its ampersand has to come out as an entity.
  xeltor_mdc_put ("k", "v&");
  e = make_event ("l", xeltor_level_INFO (), "m");
  text = format_with (xml, e);
  EXPECT_NE (text.find ("<xeltor:data name=\"k\" value=\"v&amp;\" />"), std::string::npos) << text;
  xeltor_mdc_remove ("k");
  g_object_unref (e);
  g_object_unref (xml);
}

// Up to two property pairs for a filter, the event to show it and the decision expected: 1
// accepts, 0 leaves the event undecided and -1 denies. A null property name ends the list early,
// so what follows it is ignored.
struct FilterCase {
  const char *type;
  const char *p1;
  const char *v1;
  const char *p2;
  const char *v2;
  XeltorLevel *(*level) ();
  const char *message;
  int expected;
};

TEST (Filters, DecisionTable)
{
  // With INFO to ERROR, DEBUG and FATAL fall outside and are denied, while WARN is accepted. With
  // neither limit set, TRACE passes. A minimum that is no level name still denies TRACE, so it
  // does not act like an unset one. The string filter distinguishes case: "Timeout" does not
  // contain "timeout".
  const FilterCase cases[] = {
    { "XeltorLevelRangeFilter", "level-min", "INFO", "level-max", "ERROR", xeltor_level_DEBUG, "m", -1 },
    { "XeltorLevelRangeFilter", "level-min", "INFO", "level-max", "ERROR", xeltor_level_FATAL, "m", -1 },
    { "XeltorLevelRangeFilter", "level-min", "INFO", "level-max", "ERROR", xeltor_level_WARN, "m", 1 },
    { "XeltorLevelRangeFilter", "level-min", "INFO", nullptr, nullptr, xeltor_level_TRACE, "m", -1 },
    { "XeltorLevelRangeFilter", nullptr, nullptr, nullptr, nullptr, xeltor_level_TRACE, "m", 1 },
    { "XeltorLevelRangeFilter", "level-min", "nolevel", nullptr, nullptr, xeltor_level_TRACE, "m", -1 },
    { "XeltorLevelMatchFilter", "level-to-match", "WARN", nullptr, nullptr, xeltor_level_WARN, "m", 1 },
    { "XeltorLevelMatchFilter", "level-to-match", "WARN", nullptr, nullptr, xeltor_level_ERROR, "m", 0 },
    { "XeltorStringMatchFilter", "string-to-match", "timeout", nullptr, nullptr, xeltor_level_INFO,
        "connect timeout", 1 },
    { "XeltorStringMatchFilter", "string-to-match", "timeout", nullptr, nullptr, xeltor_level_INFO, "Timeout",
        0 },
    { "XeltorDenyAllFilter", nullptr, nullptr, nullptr, nullptr, xeltor_level_FATAL, "m", -1 },
  };
  for (const auto &c : cases)
    {
      GObject *f = make_object (c.type, c.p1, c.v1, c.p2, c.v2, nullptr);
      ASSERT_NE (f, nullptr) << c.type;
      XeltorLoggingEvent *e = make_event ("l", c.level (), "%s", c.message);
      EXPECT_EQ (xeltor_filter_decide (XELTOR_FILTER (f), e), c.expected)
          << c.type << " " << (c.v1 ? c.v1 : "") << " " << xeltor_level_to_string (c.level ());
      g_object_unref (e);
      g_object_unref (f);
    }
  // With accepting switched off, a level inside the range gives 0 in place of 1, and a matching
  // level gives -1. The second filter also shows that the level name is accepted in lower case.
  GObject *range
      = make_object ("XeltorLevelRangeFilter", "level-min", "INFO", "accept-on-range", FALSE, nullptr);
  XeltorLoggingEvent *warn = make_event ("l", xeltor_level_WARN (), "m");
  EXPECT_EQ (xeltor_filter_decide (XELTOR_FILTER (range), warn), 0);
  GObject *match
      = make_object ("XeltorLevelMatchFilter", "level-to-match", "warn", "accept-on-match", FALSE, nullptr);
  EXPECT_EQ (xeltor_filter_decide (XELTOR_FILTER (match), warn), -1);
  g_object_unref (warn);
  g_object_unref (range);
  g_object_unref (match);
}

TEST (AsyncAppender, BlockingDeliversABurstInOrder)
{
  // Room for one event against a burst of 50 makes the caller wait for the worker again and again.
  // The blocking property is left alone, so the default is under test.
  GObject *async = make_object ("XeltorAsyncAppender", "buffer-size", 1, nullptr);
  XeltorAppender *sink = capture_appender_new ("sink");
  xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (async), sink);
  xeltor_ndc_push ("caller");
  for (int i = 0; i < 50; i++)
    {
      XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "%d", i);
      xeltor_appender_do_append (XELTOR_APPENDER (async), e);
      // The caller lets go of the event at once, while it may still be queued, so the appender has
      // to hold it until the worker is done.
      g_object_unref (e);
    }
  xeltor_ndc_clear ();
  // Closing waits for the worker, so from here on the sink can be read from this thread and must
  // be complete.
  xeltor_appender_close (XELTOR_APPENDER (async));
  ASSERT_EQ (capture_lines (sink).size (), 50u);
  for (int i = 0; i < 50; i++)
    EXPECT_EQ (capture_lines (sink)[i], "INFO " + std::to_string (i));
  // An event after the close is refused with a diagnostic, which quiet mode suppresses. The
  // unchanged count shows that it did not reach the sink.
  xeltor_set_quiet_mode (TRUE);
  XeltorLoggingEvent *late = make_event ("l", xeltor_level_INFO (), "late");
  xeltor_appender_do_append (XELTOR_APPENDER (async), late);
  xeltor_set_quiet_mode (FALSE);
  EXPECT_EQ (capture_lines (sink).size (), 50u);
  g_object_unref (late);
  g_object_unref (async);
  g_object_unref (sink);
}

// Several threads append at once: the worker delivers every event once, each
// thread's in the order it appended them, with the thread name, nested and
// mapped contexts the caller had when it appended.
TEST (AsyncAppender, SeveralThreadsKeepTheirOrderAndContexts)
{
  GObject *async = make_object ("XeltorAsyncAppender", "buffer-size", 8, nullptr);
  XeltorAppender *sink = capture_appender_new ("sink");
  // The pattern writes thread name, nested context, mapped context and message, separated by bars,
  // so the line shows whose context the worker used.
  GObject *layout = make_object ("XeltorPatternLayout", "conversion-pattern", "%t|%x|%X{k}|%m", nullptr);
  xeltor_appender_set_layout (sink, XELTOR_LAYOUT (layout));
  xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (async), sink);
  constexpr int threads = 6, events = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back ([t, async] {
      std::string name = "w" + std::to_string (t);
      // The name and both contexts are set inside the thread because they belong to it. They carry
      // the thread's number, so a mix-up between callers becomes visible.
      xeltor_thread_set_name (name.c_str ());
      xeltor_ndc_push ("n%d", t);
      xeltor_mdc_put ("k", "m%d", t);
      for (int i = 0; i < events; i++)
        {
          XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "%d %d", t, i);
          xeltor_appender_do_append (XELTOR_APPENDER (async), e);
          g_object_unref (e);
        }
      xeltor_ndc_clear ();
      xeltor_mdc_remove ("k");
    });
  // The producers are joined before the close; otherwise late events would be refused and the
  // total would fall short of 6 * 200 = 1200.
  for (std::thread &w : workers)
    w.join ();
  xeltor_appender_close (XELTOR_APPENDER (async));
  const std::vector<std::string> &lines = capture_lines (sink);
  EXPECT_EQ (lines.size (), static_cast<size_t> (threads * events));
  // The next event number due from each thread. Starting at 0 and demanding equality catches a
  // lost, repeated or swapped event.
  std::vector<int> next (threads, 0);
  for (const std::string &line : lines)
    {
      int t = -1, i = -1;
      char name[16] = "", ndc[16] = "", mdc[16] = "";
      // A line such as "w3|n3|m3|3 17" must fill all five fields. Each %15 leaves room for the
      // terminating null in a 16-byte array.
      ASSERT_EQ (sscanf (line.c_str (), "%15[^|]|%15[^|]|%15[^|]|%d %d", name, ndc, mdc, &t, &i), 5) << line;
      // Checked before the number is used as an index into the vector.
      ASSERT_TRUE (t >= 0 && t < threads) << line;
      EXPECT_EQ (name, "w" + std::to_string (t)) << line;
      EXPECT_EQ (ndc, "n" + std::to_string (t)) << line;
      EXPECT_EQ (mdc, "m" + std::to_string (t)) << line;
      EXPECT_EQ (i, next[t]) << line;
      next[t] = i + 1;
    }
  g_object_unref (async);
  g_object_unref (sink);
  g_object_unref (layout);
}

// An appender slow enough that a burst overflows the queue.  While the
// gate is shut, an append waits there, telling that it does.
struct SlowAppender {
  CaptureAppender parent;
};
// No class members are added, so the base class structure is reused. GObject demands a class no
// smaller than its parent's, so this fits as long as the capture appender's class adds nothing
// either.
typedef XeltorAppenderClass SlowAppenderClass;
GType slow_appender_get_type ();
G_DEFINE_TYPE (SlowAppender, slow_appender, capture_appender_get_type ())
std::atomic<bool> slow_gate_shut{ false };
std::atomic<bool> slow_waits_at_gate{ false };
// Counts the appends that are finished, which lets a test wait for the worker without closing the
// appender.
std::atomic<int> slow_delivered{ 0 };
void
slow_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  // 20 milliseconds per event is long against the time a caller needs to append, so a small queue
  // fills up.
  g_usleep (20000);
  if (slow_gate_shut.load ())
    {
      // Set before the wait and cleared after it: while it is true the worker has taken an event
      // from the queue and is held with it.
      slow_waits_at_gate = true;
      while (slow_gate_shut.load ())
        g_usleep (1000);
      slow_waits_at_gate = false;
    }
  // The parent stores the line first and the counter rises after it, so whoever sees the count
  // also finds the line stored.
  XELTOR_APPENDER_CLASS (slow_appender_parent_class)->append (base, event);
  slow_delivered++;
}
void
slow_appender_class_init (SlowAppenderClass *k)
{
  // Replaces just the append method; the remaining behaviour is inherited from the capture
  // appender.
  k->append = slow_append;
}
void
slow_appender_init (SlowAppender *)
{
}

// Closed while threads go on appending, blocking (also on a full queue in
// front of a slow appender) or not: the close waits for what was queued,
// every event delivered came once and in its thread's order, and the events
// after the close are refused without touching the worker that is gone
// (GLib would complain about a missing pool, or worse).
TEST (AsyncAppender, ClosedWhileThreadsAppendDeliversWhatWasQueued)
{
  struct Case {
    gboolean blocking;
    bool slow;
    int buffer_size, rounds;
  };
  // The slow row runs 4 rounds, as its events take 20 milliseconds apiece; the fast rows run 20 to
  // give the race between close and append more chances.
  const Case cases[] = { { TRUE, true, 1, 4 }, { TRUE, false, 4, 20 }, { FALSE, false, 4, 20 } };
  constexpr int threads = 4;
  // Static, because a lambda that captures nothing is needed to convert to GLogFunc, and such a
  // lambda can still use a static variable.
  static std::atomic<int> complaints;
  GLogFunc previous = g_log_set_default_handler (
      [] (const char *, GLogLevelFlags level, const char *, gpointer) {
        if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
          complaints++;
      },
      nullptr);
  // The threads go on appending after the close, and the refusals would otherwise flood standard
  // error.
  xeltor_set_quiet_mode (TRUE);
  for (const Case &c : cases)
    for (int round = 0; round < c.rounds; round++)
      {
        complaints = 0;
        GObject *async = make_object (
            "XeltorAsyncAppender", "buffer-size", c.buffer_size, "blocking", c.blocking, nullptr);
        XeltorAppender *sink = c.slow ? XELTOR_APPENDER (g_object_new (slow_appender_get_type (), nullptr))
                                      : capture_appender_new ("sink");
        xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (async), sink);
        std::atomic<int> appended{ 0 };
        std::atomic<bool> stop{ false };
        std::vector<std::thread> workers;
        // The thread number is captured by value because the loop variable changes. The rest is
        // captured by reference and stays valid because the threads are joined within the same
        // round.
        for (int t = 0; t < threads; t++)
          workers.emplace_back ([&, t] {
            for (int i = 0; !stop.load (); i++)
              {
                XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "%d %d", t, i);
                xeltor_appender_do_append (XELTOR_APPENDER (async), e);
                g_object_unref (e);
                // Counts appends that have returned, whether the event was accepted or refused.
                appended++;
              }
          });
        // Makes sure that the close comes in the middle of the traffic. With the slow sink 3
        // appends are enough, since the remaining callers then find the one-place queue occupied.
        while (appended.load () < (c.slow ? 3 : 100))
          std::this_thread::yield ();
        xeltor_appender_close (XELTOR_APPENDER (async));
        // The size is taken right after the close. Then 200 more appends are awaited, which meet a
        // closed appender, and the size must still be the same.
        size_t delivered = capture_lines (sink).size ();
        int closed_at = appended.load ();
        while (appended.load () < closed_at + 200)
          std::this_thread::yield ();
        stop = true;
        for (std::thread &w : workers)
          w.join ();
        const std::vector<std::string> &lines = capture_lines (sink);
        EXPECT_EQ (lines.size (), delivered) << "delivered after the close";
        EXPECT_GT (lines.size (), 0u);
        EXPECT_EQ (complaints.load (), 0);
        std::vector<int> next (threads, 0);
        for (const std::string &line : lines)
          {
            int t = -1, i = -1;
            // Summaries of discarded events carry no thread and event number, so they take no part
            // in the order check.
            if (line.rfind ("INFO Discarded ", 0) == 0)
              continue;
            ASSERT_EQ (sscanf (line.c_str (), "INFO %d %d", &t, &i), 2) << line;
            ASSERT_TRUE (t >= 0 && t < threads) << line;
            // When blocking, nothing may be missing, so the numbers follow without a gap. Without
            // blocking, events may be dropped: after 5 a 9 is allowed, but a second 5 or a 4
            // fails.
            if (c.blocking)
              EXPECT_EQ (i, next[t]) << line;
            else
              EXPECT_GE (i, next[t]) << line;
            next[t] = i + 1;
          }
        g_object_unref (async);
        g_object_unref (sink);
      }
  xeltor_set_quiet_mode (FALSE);
  // The handler is global to the process, so the former one is put back for the tests that follow.
  g_log_set_default_handler (previous, nullptr);
}

TEST (AsyncAppender, NonBlockingDiscardsAndSummarises)
{
  GObject *async = make_object ("XeltorAsyncAppender", "blocking", FALSE, "buffer-size", 0, nullptr);
  auto *sink = XELTOR_APPENDER (g_object_new (slow_appender_get_type (), nullptr));
  xeltor_appender_attachable_add_appender (XELTOR_APPENDER_ATTACHABLE (async), sink);
  // The worker holds the first message at the gate while the rest come:
  // one more finds room in the queue, the eight after it are discarded.
  slow_gate_shut = true;
  auto append = [&] (int i) {
    XeltorLoggingEvent *e = make_event ("burst", xeltor_level_INFO (), "msg %d", i);
    xeltor_appender_do_append (XELTOR_APPENDER (async), e);
    g_object_unref (e);
  };
  append (0);
  // Polls in steps of one millisecond, up to 30000 times, so a worker that does not arrive fails
  // the test after about half a minute instead of hanging it.
  for (int tries = 0; !slow_waits_at_gate.load () && tries < 30000; tries++)
    g_usleep (1000);
  ASSERT_TRUE (slow_waits_at_gate.load ());
  for (int i = 1; i < 10; i++)
    append (i);
  // Message 0 is still at the gate and not yet counted, so the counter starts from 0. The reset
  // has to come before the gate opens, or a delivery could be lost from the count.
  slow_delivered = 0;
  slow_gate_shut = false;
  // The first message, the summary of the discarded ones and the one that
  // found room: the queue is empty again.
  for (int tries = 0; slow_delivered.load () < 3 && tries < 30000; tries++)
    g_usleep (1000);
  ASSERT_EQ (slow_delivered.load (), 3);
  // With the queue empty, this event finds the appender working normally after the overflow.
  XeltorLoggingEvent *next = make_event ("burst", xeltor_level_INFO (), "after");
  xeltor_appender_do_append (XELTOR_APPENDER (async), next);
  g_object_unref (next);
  xeltor_appender_close (XELTOR_APPENDER (async));
  const auto &lines = capture_lines (sink);
  ASSERT_GE (lines.size (), 3u);
  EXPECT_EQ (lines[0], "INFO msg 0");
  bool summary = false;
  for (const auto &l : lines)
    {
      if (l.rfind ("INFO Discarded ", 0) == 0)
        {
          summary = true;
          // The summary quotes the last of the discarded messages: of 2 to 9 that is "msg 9".
          EXPECT_NE (l.find ("messages due to full event buffer including: msg 9"), std::string::npos) << l;
        }
    }
  EXPECT_TRUE (summary);
  g_object_unref (async);
  g_object_unref (sink);
}

// A UDP listener on a loopback port stands in for the syslog host.
class SyslogTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    fd = socket (AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE (fd, 0);
    // The port stays 0, so the system picks a free one, and getsockname below tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ASSERT_EQ (bind (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname (fd, reinterpret_cast<sockaddr *> (&addr), &len);
    port = ntohs (addr.sin_port);
    // A datagram that does not arrive makes the receive give up after 5 seconds, so the test fails
    // rather than waits for ever.
    timeval tv{ 5, 0 };
    setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    dir = g_dir_make_tmp ("xeltor-syslog-XXXXXX", nullptr);
    host_file = std::string (dir) + "/syslog.host";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // an appender reads it.
    std::ofstream (host_file) << "localhost:" << port << "\n";
    // Points the appender to the folder with the host file. It must be set before the appender is
    // activated.
    g_setenv ("USERPROFILE", dir, TRUE);
  }
  void
  TearDown () override
  {
    close (fd);
    // The file goes first, since a folder can be removed only when it is empty.
    g_remove (host_file.c_str ());
    g_rmdir (dir);
    g_free (dir);
  }
  // Returns one datagram per call. A timeout or an error gives an empty string, which then fails
  // the caller's comparison.
  std::string
  receive ()
  {
    char buf[9000];
    ssize_t n = recv (fd, buf, sizeof buf, 0);
    return n > 0 ? std::string (buf, n) : "";
  }
  int fd = -1;
  int port = 0;
  char *dir = nullptr;
  std::string host_file;
};

TEST_F (SyslogTest, SendsOneDatagramPerEventToTheConfiguredHost)
{
  GObject *layout = make_object ("XeltorPatternLayout", "conversion-pattern", "%c: %m", nullptr);
  GObject *a = make_object ("XeltorSyslogAppender", "ident", "tester", "option", 1, "facility", 8, nullptr);
  xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
  xeltor_appender_activate_options (XELTOR_APPENDER (a));
  // The message has two lines, and the expression below ends after the first: the second line is
  // not sent.
  XeltorLoggingEvent *e = make_event ("app", xeltor_level_WARN (), "first line\nsecond line");
  xeltor_appender_do_append (XELTOR_APPENDER (a), e);
  XeltorLoggingEvent *f = make_event ("app", xeltor_level_ERROR (), "again");
  xeltor_appender_do_append (XELTOR_APPENDER (a), f);
  std::string one = receive ();
  std::string two = receive ();
  std::string pid = std::to_string (getpid ());
  // <priority>1 time host program pid number   ident text
  GRegex *re = g_regex_new ("^<12>1 \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\S+ \\S+ "
                            "(\\d+) 1  tester "
                            "app: first line$",
      GRegexCompileFlags (0), GRegexMatchFlags (0), nullptr);
  GMatchInfo *info = nullptr;
  EXPECT_TRUE (g_regex_match (re, one.c_str (), GRegexMatchFlags (0), &info)) << one;
  // Group 1 is the process id, compared with this process's own because the expression accepts
  // digits of whatever value. Without a match the fetch can give null, which is read as an empty
  // string.
  char *got_pid = g_match_info_fetch (info, 1);
  EXPECT_EQ (std::string (got_pid ? got_pid : ""), pid);
  g_free (got_pid);
  g_match_info_free (info);
  g_regex_unref (re);
  EXPECT_EQ (two.rfind ("<11>1 ", 0), 0u) << two;
  // The number before the ident rises from 1 to 2, so it counts the messages sent.
  EXPECT_NE (two.find (" 2  tester app: again"), std::string::npos) << two;
  xeltor_appender_close (XELTOR_APPENDER (a));
  g_object_unref (e);
  g_object_unref (f);
  g_object_unref (a);
  g_object_unref (layout);
}

} // namespace
