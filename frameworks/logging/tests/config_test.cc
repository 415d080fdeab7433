// The XML configurator and start-up, with the modules the core loads.
#include "capture.h"

#include <xeinova/xeltor-appenders.h>

#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a temporary directory of its own and takes the configuration down again
// afterwards. Tests usually write a document with configure, log through the loggers and compare
// the files with read.
class ConfigTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    dir = g_dir_make_tmp ("xeltor-config-XXXXXX", nullptr);
    ASSERT_NE (dir, nullptr);
  }
  void
  TearDown () override
  {
    // The reset comes before the files are deleted, so that it closes the appenders while their
    // directory still exists.
    xeltor_log_manager_reset_configuration ();
    GDir *d = g_dir_open (dir, 0, nullptr);
    // g_rmdir removes only an empty directory, so the entries go first. When the directory cannot
    // be opened, the loop starts with a null name and does nothing.
    for (const char *n = d ? g_dir_read_name (d) : nullptr; n; n = g_dir_read_name (d))
      {
        char *p = g_build_filename (dir, n, nullptr);
        g_remove (p);
        g_free (p);
      }
    if (d)
      g_dir_close (d);
    g_rmdir (dir);
    g_free (dir);
  }
  std::string
  path (const char *name)
  {
    char *p = g_build_filename (dir, name, nullptr);
    std::string s = p;
    g_free (p);
    return s;
  }
  std::string
  write (const char *name, const std::string &text)
  {
    std::string p = path (name);
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // text is on disk before the path is returned.
    std::ofstream (p) << text;
    return p;
  }
  static std::string
  read (const std::string &p)
  {
    char *contents = nullptr;
    // A file that cannot be read gives a marker instead of an empty string, so a comparison with
    // "" passes only for a file that is there and empty.
    if (!g_file_get_contents (p.c_str (), &contents, nullptr, nullptr))
      return "<missing>";
    std::string s = contents;
    g_free (contents);
    return s;
  }
  // Runs a configuration; returns the error message, or "" on success, and
  // the diagnostics written meanwhile.
  std::string
  configure (const std::string &xml, std::string *diagnostics = nullptr)
  {
    std::string p = write ("config.xml", xml);
    // The repository is fetched before the capture starts, so anything written while the modules
    // load stays out of the diagnostics that the tests compare exactly.
    xeltor_log_manager_get_logger_repository ();
    testing::internal::CaptureStderr ();
    GError *error = nullptr;
    gboolean ok = xeltor_dom_configurator_configure (p.c_str (), &error);
    std::string err = testing::internal::GetCapturedStderr ();
    if (diagnostics)
      *diagnostics = err;
    // A failure that sets no error turns into "?", so it is not mistaken for the empty string that
    // stands for success.
    std::string message = ok ? "" : (error ? error->message : "?");
    g_clear_error (&error);
    return message;
  }
  char *dir = nullptr;
};

TEST (ConfigError, DomainIsNamedByItsQuarkString)
{
  // Quarks are unique for each string, so looking up the same text has to give back the same
  // number as the macro.
  EXPECT_STREQ (g_quark_to_string (XELTOR_ERROR), "xeltor-error-quark");
  EXPECT_EQ (XELTOR_ERROR, g_quark_from_string ("xeltor-error-quark"));
}

// Separates the two kinds of trouble: a wrong root element or unparsable text fails the call,
// while a bad threshold only leaves a diagnostic and the call still succeeds.
TEST_F (ConfigTest, DocumentLevelFailures)
{
  EXPECT_EQ (configure ("<log/>"), "log: invalid root element (expected xeltor:configuration)");
  EXPECT_EQ (configure ("<xeltor:configuration"), "failed to parse configuration");
  std::string diag;
  EXPECT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x' threshold='WARN'/>", &diag), "");
  // The WARN in the searched text is the refused attribute value, echoed in front of the colon,
  // and not the severity of the diagnostic.
  EXPECT_NE (diag.find ("WARN: invalid repository threshold"), std::string::npos) << diag;
  EXPECT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x' threshold='null'/>", &diag), "");
  EXPECT_EQ (diag, "");
}

// Follows events from the loggers through one shared appender into a file. The blanks around the
// path in the document are dropped on the way, since the file is read back under the bare path.
TEST_F (ConfigTest, FileAppenderWithPatternLayoutAndFilters)
{
  std::string log = path ("app.log");
  std::string xml = "<xeltor:configuration xmlns:xeltor='urn:x' reset='true'>\n"
                    " <!-- a file and a shared appender -->\n"
                    " <appender name='file' type='XeltorFileAppender'>\n"
                    "  <property name='file' value=' "
                    + log
                    + " '/>\n"
                      "  <property name='append' value='false'/>\n"
                      "  <layout type='XeltorPatternLayout'>\n"
                      "   <property name='conversion-pattern' value='%-5p %c - %m%n'/>\n"
                      "  </layout>\n"
                      "  <filter type='XeltorStringMatchFilter'>\n"
                      "   <property name='string-to-match' value='secret'/>\n"
                      "   <property name='accept-on-match' value='false'/>\n"
                      "  </filter>\n"
                      " </appender>\n"
                      " <logger name='app'><level value='info'/><appender "
                      "name='file'/></logger>\n"
                      " <logger name='net' additivity='false'><appender "
                      "name='file'/></logger>\n"
                      " <logger name='bad'><appender name='missing'/></logger>\n"
                      "</xeltor:configuration>\n";
  std::string diag;
  // A reference to an unknown appender is reported but does not fail the document: the loggers app
  // and net are still set up, as the lines logged below show.
  ASSERT_EQ (configure (xml, &diag), "");
  EXPECT_NE (diag.find ("missing: no such appender"), std::string::npos) << diag;
  xeltor_logger_debug (xeltor_logger_get_logger ("app"), "hidden");
  xeltor_logger_info (xeltor_logger_get_logger ("app.db"), "opened %s", "db");
  xeltor_logger_warn (xeltor_logger_get_logger ("app"), "the secret is out");
  xeltor_logger_error (xeltor_logger_get_logger ("net"), "down");
  // Two of the four events arrive. The debug one is below the info level of app, and the one with
  // "secret" is turned down by the filter. The logger app.db has no settings of its own and takes
  // level and appender from app. The conversion %-5p pads INFO to five characters, hence two
  // blanks after it and one after ERROR.
  EXPECT_EQ (read (log), "INFO  app.db - opened db\nERROR net - down\n");
  EXPECT_FALSE (xeltor_logger_get_additivity (xeltor_logger_get_logger ("net")));
  // A logger element without additivity makes it true again.
  ASSERT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x'><logger name='net'/>"
                        "</xeltor:configuration>"),
      "");
  EXPECT_TRUE (xeltor_logger_get_additivity (xeltor_logger_get_logger ("net")));
}

// Every problem inside a document is a diagnostic; the rest of the document
// still applies (the logger "after" that each case ends with gets its level).
TEST_F (ConfigTest, BadElementsAndAttributesAreDiagnosedAndSkipped)
{
  std::string log = path ("bad.log");
  // The appender element is left open on purpose: each case appends one faulty child and then the
  // closing tag. File and layout are already in place, so the child is the only thing left to
  // complain about.
  const std::string file_appender = "<appender name='f' type='XeltorFileAppender'><property name='file' "
                                    "value='"
                                    + log + "'/><layout type='XeltorSimpleLayout'/>";
  // The attributes go into the root element and the body inside it; the diagnostic is the complete
  // expected output, including the newline.
  struct Case {
    std::string attributes;
    std::string body;
    const char *diagnostic;
  };
  const Case cases[] = {
    { "", "<appendr/>", "xeltor:WARN appendr: invalid element\n" },
    { "", "stray text", "xeltor:WARN invalid text element\n" },
    { "debug='maybe'", "", "xeltor:ERROR maybe: invalid value for attribute `debug'\n" },
    { "debug='null'", "", "xeltor:WARN null: ignoring `debug' attribute\n" },
    { "threshold='loud'", "", "xeltor:ERROR loud: invalid repository threshold\n" },
    { "", "<logger><level value='info'/></logger>", "xeltor:ERROR loggers require a `name'\n" },
    { "", "<logger name='x' additivity='yes'/>", "xeltor:ERROR yes: `additivity' must be a boolean value\n" },
    { "", "<logger name='x'><level/></logger>", "xeltor:ERROR levels require a `value'\n" },
    { "", "<logger name='x'><level type='NoLevel' value='info'/></logger>",
        "xeltor:ERROR NoLevel: invalid `type'\n" },
    { "",
        "<logger name='x'><level type='XeltorSimpleLayout' value='info'/>"
        "</logger>",
        "xeltor:ERROR XeltorSimpleLayout: invalid `type'\n" },
    { "", "<logger name='x'><property name='a' value='b'/></logger>",
        "xeltor:WARN property: invalid element\n" },
    { "", "<logger name='x'>text</logger>", "xeltor:WARN invalid text element\n" },
    { "", "<appender/>", "xeltor:ERROR appenders without a `type' must have a `name'\n" },
    { "", "<appender name='s' type='XeltorSimpleLayout'/>",
        "xeltor:ERROR XeltorSimpleLayout: not an instance of XeltorAppender\n" },
    { "", "<appender name='a' type='XeltorAppender'/>",
        "xeltor:ERROR XeltorAppender: is a non-instantiable type\n" },
    { "", "<appender name='a' type='GObject'/>",
        "xeltor:ERROR GObject: not an instance of XeltorAppender\n" },
    { "", file_appender + "<layout/></appender>", "xeltor:ERROR layouts must have a `type'\n" },
    { "", file_appender + "<filter/></appender>", "xeltor:ERROR filters must have a `type'\n" },
    { "", file_appender + "<filter type='XeltorSimpleLayout'/></appender>",
        "xeltor:ERROR XeltorSimpleLayout: not an instance of XeltorFilter\n" },
    { "", file_appender + "<colour/></appender>", "xeltor:WARN colour: invalid element\n" },
    { "", file_appender + "<property value='1'/></appender>",
        "xeltor:ERROR properties must have a `name' attribute\n" },
    { "", file_appender + "<property name='append'/></appender>",
        "xeltor:ERROR properties must have a `value' attribute\n" },
    { "", file_appender + "<property name='writer' value='x'/></appender>",
        "xeltor:WARN writer: property cannot be set via DOM configuration\n" },
    { "", file_appender + "<appender name='g' type='XeltorNullAppender'/></appender>",
        "xeltor:ERROR XeltorFileAppender: does not implement "
        "xeltor_appender_attachable\n" },
    { "", "<object type='XeltorSimpleLayout'/>", "xeltor:ERROR objects must have a `name'\n" },
    { "", "<object name='o'/>", "xeltor:ERROR objects must have a `type'\n" },
    { "", "<object name='o' type='NoType'/>", "xeltor:ERROR NoType: invalid `type'\n" },
  };
  for (const Case &c : cases)
    {
      std::string diag;
      EXPECT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x' " + c.attributes + ">" + c.body
                                + "<logger name='after'><level value='error'/>"
                                  "</logger></xeltor:configuration>",
                     &diag),
          "")
          << c.body;
      // The whole output is compared, not searched, so a second complaint about the same element
      // fails the case just as a missing one does.
      EXPECT_EQ (diag, c.diagnostic) << c.attributes << c.body;
      XeltorLevel *level = xeltor_logger_get_level (xeltor_logger_get_logger ("after"));
      // The null test comes first because a logger may have no level set, and then there is
      // nothing to compare.
      EXPECT_TRUE (level && xeltor_level_equals (level, xeltor_level_ERROR ())) << c.body;
      xeltor_log_manager_reset_configuration ();
    }
  // A level name the level class does not know sets DEBUG.
  ASSERT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x'>"
                        "<logger name='y'><level value='loudest'/></logger>"
                        "</xeltor:configuration>"),
      "");
  XeltorLevel *level = xeltor_logger_get_level (xeltor_logger_get_logger ("y"));
  EXPECT_TRUE (level && xeltor_level_equals (level, xeltor_level_DEBUG ()));
}

// One document with several faults, so the diagnostics are searched one by one instead of being
// compared as a whole.
TEST_F (ConfigTest, PropertyConversionsAndAppendersWithoutLayout)
{
  std::string diag;
  std::string xml = "<xeltor:configuration xmlns:xeltor='urn:x'>"
                    " <appender name='r' type='XeltorRollingFileAppender'>"
                    "  <property name='file' value='"
                    + path ("r.log")
                    + "'/>"
                      "  <property name='max-backup-index' value='12abc'/>"
                      "  <property name='buffered-io' value='true '/>"
                      "  <property name='nope' value='1'/>"
                      "  <layout type='XeltorSimpleLayout'/>"
                      " </appender>"
                      " <appender name='c' type='XeltorConsoleAppender'/>"
                      " <appender name='x' type='NoSuchType'/>"
                      " <root><appender name='c'/></root>"
                      "</xeltor:configuration>";
  ASSERT_EQ (configure (xml, &diag), "");
  // Boolean values are matched exactly: the trailing blank in 'true ' is enough to have it
  // refused.
  EXPECT_NE (diag.find ("true : not a boolean value (true|false)"), std::string::npos) << diag;
  EXPECT_NE (diag.find ("object does not have the property `nope'"), std::string::npos);
  // The missing layout has a second effect. The console appender is dropped when its element ends,
  // so the reference to c from the root element finds nothing and adds a diagnostic of its own.
  EXPECT_NE (diag.find ("XeltorConsoleAppender: appender requires a layout"), std::string::npos);
  EXPECT_NE (diag.find ("c: no such appender"), std::string::npos);
  EXPECT_NE (diag.find ("NoSuchType: invalid `type'"), std::string::npos);
  // A logger without appenders gives null here, not an empty array, so callers have to test for it
  // before reading a length.
  EXPECT_EQ (xeltor_logger_get_all_appenders (xeltor_logger_get_root_logger ()), nullptr);
}

// An object with one object-typed property, for the "object" element.
// The type of the layout the last holder was left with.
std::string layout_holder_kept;
// GObject treats a pointer to the instance as a pointer to its parent, so parent_instance must
// stay the first member.
struct LayoutHolder {
  GObject parent_instance;
  // Holds one reference of its own: the setter swaps it for the new value's and finalize drops the
  // last one.
  GObject *layout;
};
// G_DEFINE_TYPE expects a class structure under this name; as no virtual methods are added, the
// one of GObject will do.
typedef GObjectClass LayoutHolderClass;
G_DEFINE_TYPE (LayoutHolder, layout_holder, G_TYPE_OBJECT)
static void
layout_holder_set_property (GObject *object, guint, const GValue *value, GParamSpec *)
{
  // The property id is not looked at because the class installs a single property.
  auto *self = reinterpret_cast<LayoutHolder *> (object);
  g_clear_object (&self->layout);
  // The dup call returns a new reference, or null when the value holds no object; in that case the
  // recorded type name is empty.
  self->layout = G_OBJECT (g_value_dup_object (value));
  layout_holder_kept = self->layout ? G_OBJECT_TYPE_NAME (self->layout) : "";
}
static void
layout_holder_finalize (GObject *object)
{
  // Clearing also sets the field to null and does nothing when it is null already, so a holder
  // that was given no layout can be finalized too.
  g_clear_object (&reinterpret_cast<LayoutHolder *> (object)->layout);
  G_OBJECT_CLASS (layout_holder_parent_class)->finalize (object);
}
static void
layout_holder_class_init (LayoutHolderClass *klass)
{
  klass->set_property = layout_holder_set_property;
  klass->finalize = layout_holder_finalize;
  // Ids start at 1, as GObject reserves 0. The property can only be written, so the class needs no
  // getter, and its declared type is what the configurator has to check stored objects against.
  g_object_class_install_property (
      klass, 1, g_param_spec_object ("layout", "Layout", "Layout", XELTOR_TYPE_LAYOUT, G_PARAM_WRITABLE));
}
static void
layout_holder_init (LayoutHolder *)
{
}

// An object-typed property takes a stored object of its type only; one of
// another type is refused with a diagnostic (GObject would refuse it with a
// critical and clear the property) and the value set before stays.
TEST_F (ConfigTest, ObjectPropertiesTakeStoredObjectsOfTheirTypeOnly)
{
  // A GType is registered on the first call of its get_type function. Without this line the name
  // LayoutHolder would be unknown when the document asks for it.
  layout_holder_get_type ();
  struct Case {
    const char *value;
    const char *diagnostic;
    const char *kept; // the type of the layout the holder keeps
  };
  // Each document first gives the holder the pattern layout and then the value of the case. What
  // is kept therefore tells a replaced layout (simple) from one left alone (missing and filter).
  const Case cases[] = {
    { "simple", "", "XeltorSimpleLayout" },
    { "missing", "xeltor:ERROR missing: undefined object\n", "XeltorPatternLayout" },
    { "filter", "xeltor:ERROR filter: not an instance of XeltorLayout\n", "XeltorPatternLayout" },
  };
  // Static, so that the handler below can count in it without capturing anything; only a lambda
  // without captures converts to the plain function pointer GLib wants.
  static int complaints;
  GLogFunc previous = g_log_set_default_handler (
      [] (const char *, GLogLevelFlags level, const char *, gpointer) {
        if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
          complaints++;
      },
      nullptr);
  for (const Case &c : cases)
    {
      complaints = 0;
      // The holder's setter overwrites this mark, so a "?" left over at the check means that no
      // layout was set at all.
      layout_holder_kept = "?";
      std::string diag;
      EXPECT_EQ (configure (std::string ("<xeltor:configuration xmlns:xeltor='urn:x'>"
                                         "<object name='simple' type='XeltorSimpleLayout'/>"
                                         "<object name='pattern' type='XeltorPatternLayout'/>"
                                         "<object name='filter' type='XeltorLevelMatchFilter'/>"
                                         "<object name='holder' type='LayoutHolder'>"
                                         "<property name='layout' value='pattern'/>"
                                         "<property name='layout' value='")
                                + c.value + "'/></object></xeltor:configuration>",
                     &diag),
          "")
          << c.value;
      EXPECT_EQ (diag, c.diagnostic) << c.value;
      EXPECT_EQ (layout_holder_kept, c.kept) << c.value;
      EXPECT_EQ (complaints, 0) << c.value;
    }
  // The loop checks with EXPECT, which carries on after a failure, so this line is reached either
  // way. An ASSERT up there would return early and leave the counting handler installed for the
  // tests that follow.
  g_log_set_default_handler (previous, nullptr);
}

// A number the property's type cannot hold, or that lies outside the
// property's range, is refused with the configurator's own error; GObject
// never sees it (and warns about nothing).
TEST_F (ConfigTest, NumbersOutsideAPropertysRangeAreRefused)
{
  struct Case {
    const char *type;
    const char *property;
    const char *value;
    const char *diagnostic;
  };
  // Two refusals are told apart: a number the type cannot hold is "not an int", one that fits the
  // type but not the property is "out of range". Several values would look harmless if cut to 32
  // bits: 4294967297 and -4294967295 would both become 1, and 4294967296 would become 0. The value
  // 2147483648 is one more than the largest int.
  const Case cases[] = {
    { "XeltorAsyncAppender", "buffer-size", "-1", "-1: out of range for property `buffer-size'" },
    { "XeltorAsyncAppender", "buffer-size", "4294967297", "4294967297: not an int" },
    { "XeltorAsyncAppender", "buffer-size", "-4294967295", "-4294967295: not an int" },
    { "XeltorRollingFileAppender", "max-backup-index", "-1", "-1: not an uint" },
    { "XeltorRollingFileAppender", "max-backup-index", "4294967296", "4294967296: not an uint" },
    { "XeltorRollingFileAppender", "maximum-file-size", "-1", "-1: not an ulong" },
    { "XeltorRollingFileAppender", "maximum-file-size", "2147483648",
        "2147483648: out of range for property `maximum-file-size'" },
    { "XeltorFileAppender", "buffer-size", "-8192", "-8192: not an uint" },
  };
  for (const Case &c : cases)
    {
      // Only the file appenders get a file. They need one to be activated without complaint, while
      // the asynchronous appender would add a diagnostic about a property it does not have.
      std::string file
          = strstr (c.type, "File") ? "<property name='file' value='" + path ("n.log") + "'/>" : "";
      std::string xml = std::string ("<xeltor:configuration xmlns:xeltor='urn:x'>"
                                     "<appender name='a' type='")
                        + c.type + "'><property name='" + c.property + "' value='" + c.value + "'/>" + file
                        + "<layout type='XeltorSimpleLayout'/></appender>"
                          "</xeltor:configuration>";
      std::string diag;
      ASSERT_EQ (configure (xml, &diag), "") << c.value;
      // With exactly one line allowed, this also shows that the refused number does not spoil the
      // rest of the appender element.
      EXPECT_EQ (diag, std::string ("xeltor:ERROR ") + c.diagnostic + "\n") << c.type << " " << c.property;
    }
  // The limits themselves are taken.
  std::string diag;
  // The property is set twice, once for each end: 2147483647 is the largest int, and 0 is the
  // neighbour of the refused -1.
  ASSERT_EQ (configure ("<xeltor:configuration xmlns:xeltor='urn:x'>"
                        "<appender name='a' type='XeltorAsyncAppender'>"
                        "<property name='buffer-size' value='2147483647'/>"
                        "<property name='buffer-size' value='0'/>"
                        "</appender></xeltor:configuration>",
                 &diag),
      "");
  EXPECT_EQ (diag, "");
}

// An asynchronous appender never holds itself, directly or through another
// one: each event reaches the file below it once.
TEST_F (ConfigTest, AppendersAreNotAttachedBelowThemselves)
{
  struct Case {
    std::string body;
    const char *diagnostic;
  };
  // The file appender that sits below the asynchronous one in each case. Its file is what shows
  // how many times an event came through.
  const std::string file = "<appender name='f' type='XeltorFileAppender'>"
                           "<property name='file' value='"
                           + path ("loop.log")
                           + "'/><layout type='XeltorSimpleLayout'/>"
                             "</appender>";
  const std::string async = "<appender name='a' type='XeltorAsyncAppender'>";
  // Three ways to close a loop: inside the element that defines a, in a later reference to the
  // finished a, and by way of a second asynchronous appender. In the last one the name reported is
  // b, since b is what gets refused as a child of a.
  const Case cases[] = {
    { "<root>" + async + file + "<appender name='a'/></appender></root>",
        "a: appender cannot be attached below itself" },
    { async + file
            + "</appender><root><appender name='a'>"
              "<appender name='a'/></appender></root>",
        "a: appender cannot be attached below itself" },
    { "<root>" + async + file
            + "<appender name='b' type='XeltorAsyncAppender'>"
              "<appender name='a'/></appender></appender></root>",
        "b: appender cannot be attached below itself" },
  };
  for (const Case &c : cases)
    {
      // The cases share one path and the file is compared as a whole, so lines of the case before
      // must be gone.
      g_remove (path ("loop.log").c_str ());
      std::string diag;
      ASSERT_EQ (configure (std::string ("<xeltor:configuration xmlns:xeltor='urn:x'>") + c.body
                                + "</xeltor:configuration>",
                     &diag),
          "");
      EXPECT_EQ (diag, std::string ("xeltor:ERROR ") + c.diagnostic + "\n");
      // The lookup hands back a reference, which is released below once the list has been read.
      // The list itself belongs to the appender and is not freed.
      XeltorAppender *a = xeltor_logger_get_appender (xeltor_logger_get_root_logger (), "a");
      ASSERT_NE (a, nullptr);
      const GPtrArray *below = xeltor_appender_attachable_get_all_appenders (XELTOR_APPENDER_ATTACHABLE (a));
      ASSERT_NE (below, nullptr);
      // Just the file appender may be left below a; a second entry would mean the loop was
      // attached after all. This is asserted because the next line reads the first entry.
      ASSERT_EQ (below->len, 1u) << c.body;
      EXPECT_STREQ (xeltor_appender_get_name (XELTOR_APPENDER (below->pdata[0])), "f");
      g_object_unref (a);
      xeltor_logger_warn (xeltor_logger_get_logger ("loop"), "once");
      // Closing the asynchronous appender waits for its queue.
      xeltor_log_manager_reset_configuration ();
      EXPECT_EQ (read (path ("loop.log")), "WARN - once\n") << c.body;
    }
}

// A root logger at debug writing to LOG through a rolling file appender
// named "roll" that rolls over at 100 bytes and keeps BACKUPS backups.
std::string
rolling_document (const std::string &log, const char *backups)
{
  // The number of backups is passed as text, so a value such as 4294967295, too large for an int,
  // reaches the configurator's own conversion unchanged.
  return "<xeltor:configuration xmlns:xeltor='urn:x'>"
         " <root><level value='debug'/>"
         "  <appender name='roll' type='XeltorRollingFileAppender'>"
         "   <property name='file' value='"
         + log
         + "'/>   <property name='maximum-file-size' value='100'/>"
           "   <property name='max-backup-index' value='"
         + backups
         + "'/>"
           "   <layout type='XeltorSimpleLayout'/>"
           "  </appender>"
           " </root>"
           "</xeltor:configuration>";
}

TEST_F (ConfigTest, RollingFileKeepsTheConfiguredNumberOfBackups)
{
  std::string log = path ("roll.log");
  ASSERT_EQ (configure (rolling_document (log, "3")), "");
  XeltorLogger *l = xeltor_logger_get_logger ("roll");
  for (int i = 0; i < 40; i++)
    xeltor_logger_info (l, "event number %02d", i); // 24 bytes each
  // A line is 7 + 13 + 2 characters and a newline, 23 bytes. Four lines make 92 and stay below the
  // limit, the fifth makes 115 and rolls the file over. So a file holds at most 115 bytes, within
  // the 120 allowed here.
  for (const char *suffix : { "", ".1", ".2", ".3" })
    {
      EXPECT_TRUE (g_file_test ((log + suffix).c_str (), G_FILE_TEST_EXISTS)) << suffix;
      EXPECT_LE (read (log + suffix).size (), 120u) << suffix;
    }
  EXPECT_FALSE (g_file_test ((log + ".4").c_str (), G_FILE_TEST_EXISTS));
  // Forty events at five to a file give eight roll-overs, the last one right after event 39. The
  // newest backup therefore holds 35 to 39, and events 0 to 24 have been dropped with the backups
  // beyond the third.
  EXPECT_EQ (read (log + ".1"), "INFO - event number 35\nINFO - event number 36\nINFO - event number "
                                "37\n"
                                "INFO - event number 38\nINFO - event number 39\n");
}

// The backups move up one place each at a roll-over however large the
// index: the work is that of the files kept.
TEST_F (ConfigTest, RollingFileWithTheLargestBackupIndexKeepsEveryBackup)
{
  std::string log = path ("huge.log");
  // This is the largest 32-bit unsigned number. Adding one to it wraps to 0, and stepping through
  // every index below it at each roll-over would take far too long.
  ASSERT_EQ (configure (rolling_document (log, "4294967295")), "");
  XeltorLogger *l = xeltor_logger_get_logger ("roll");
  for (int i = 0; i < 40; i++)
    xeltor_logger_info (l, "event number %02d", i); // 24 bytes each
  // The fortieth event caused a roll-over, so the log exists but is empty; a log that was not
  // opened again would read as the missing marker.
  EXPECT_EQ (read (log), "");
  for (int n = 1; n <= 8; n++)
    {
      std::string expected;
      // Backup n holds five events, starting at 40 - 5n. For n = 1 these are 35 to 39, and for n =
      // 8 they are 0 to 4, the oldest ones.
      for (int i = 40 - 5 * n; i < 45 - 5 * n; i++)
        {
          char line[32];
          g_snprintf (line, sizeof line, "INFO - event number %02d\n", i);
          expected += line;
        }
      EXPECT_EQ (read (log + "." + std::to_string (n)), expected) << n;
    }
  EXPECT_FALSE (g_file_test ((log + ".9").c_str (), G_FILE_TEST_EXISTS));
}

// Several threads log through their own loggers into one rolling file that
// rolls over many times meanwhile: every line arrives whole, once, and each
// thread's lines keep their order from the oldest backup to the log itself.
TEST_F (ConfigTest, RollingFileFromSeveralThreadsLosesNothing)
{
  std::string log = path ("threads.log");
  // The six threads write 720 lines of 25 bytes. Four lines reach the 100 bytes, which makes about
  // 180 backups, so with 1000 allowed none is dropped and each line can be accounted for.
  ASSERT_EQ (configure (rolling_document (log, "1000")), "");
  // As compile-time constants these can be used in the lambda below although it captures only t.
  constexpr int threads = 6, lines = 120;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back ([t] {
      // Each thread has its own logger, and all of these pass their events up to the one appender
      // at the root, which is where the threads meet.
      char name[32];
      g_snprintf (name, sizeof name, "app.worker%d", t);
      XeltorLogger *l = xeltor_logger_get_logger (name);
      for (int i = 0; i < lines; i++)
        xeltor_logger_info (l, "thread %d line %03d", t, i);
    });
  for (std::thread &w : workers)
    w.join ();
  // Closes the appender before the files are counted and read.
  xeltor_log_manager_reset_configuration ();
  int backups = 0;
  // Backups are numbered from 1 without gaps, so the first number with no file ends the count.
  while (g_file_test ((log + "." + std::to_string (backups + 1)).c_str (), G_FILE_TEST_EXISTS))
    backups++;
  EXPECT_GT (backups, 10);
  // For each thread, the line number that has to come next. It is carried over from file to file,
  // so the order is also checked across a roll-over.
  std::vector<int> next (threads, 0);
  int total = 0;
  // The highest number is the oldest backup and 0 stands for the log itself, so the files are read
  // in the order they were written.
  for (int n = backups; n >= 0; n--)
    {
      std::string file = n ? log + "." + std::to_string (n) : log;
      std::string text = read (file);
      // Only a backup must have reached the limit. The current log may be shorter, or empty when
      // the last line rolled it over.
      if (n)
        {
          EXPECT_GE (text.size (), 100u) << file;
        }
      size_t start = 0;
      for (size_t end; (end = text.find ('\n', start)) != std::string::npos; start = end + 1)
        {
          std::string line = text.substr (start, end - start);
          int t = -1, i = -1;
          char tail = 0;
          // The extra %c catches text after the line number. A clean line converts two fields; two
          // lines run together would convert three and fail.
          ASSERT_EQ (sscanf (line.c_str (), "INFO - thread %d line %d%c", &t, &i, &tail), 2)
              << file << ": " << line;
          // Has to be an ASSERT: the thread number is used as an index right after it.
          ASSERT_TRUE (t >= 0 && t < threads) << line;
          EXPECT_EQ (i, next[t]) << file << ": " << line;
          // Counting goes on from the number found, so a single lost line is reported once and not
          // again for each line after it.
          next[t] = i + 1;
          total++;
        }
      // After the loop, start is one past the last newline. It equals the size only when the file
      // ends with a newline or is empty, so a line cut in two by a roll-over shows up here.
      EXPECT_EQ (start, text.size ()) << file << " ends inside a line";
    }
  EXPECT_EQ (total, threads * lines);
}

// An appender closed while other threads go on logging to it writes its
// footer once, as the last thing in the file, and takes nothing after it;
// the threads' events after the close are refused, never written to a
// writer that is gone.
TEST_F (ConfigTest, FileAppendersClosedWhileThreadsLogEndWithTheFooter)
{
  // The end of what the HTML layout writes, with no newline after it. It must match the layout's
  // text to the byte, as it is compared with the end of the file.
  const char *footer = "</table>\n<br />\n</body></html>";
  // How the close falls between the threads' appends differs from run to run, so the race is
  // repeated many times for both classes.
  for (int round = 0; round < 50; round++)
    for (const char *type : { "XeltorFileAppender", "XeltorRollingFileAppender" })
      {
        std::string log = path ("closing.log");
        g_remove (log.c_str ());
        GObject *layout = make_object ("XeltorHTMLLayout");
        GObject *a = make_object (type, "file", log.c_str (), nullptr);
        xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
        xeltor_appender_activate_options (XELTOR_APPENDER (a));
        // Counts attempts, whether the appender took the event or refused it, so it keeps rising
        // after the close.
        std::atomic<int> appended{ 0 };
        std::atomic<bool> stop{ false };
        testing::internal::CaptureStderr ();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; t++)
          threads.emplace_back ([&, t] {
            for (int i = 0; !stop.load (); i++)
              {
                XeltorLoggingEvent *e = make_event ("app", xeltor_level_INFO (), "event %d %d", t, i);
                xeltor_appender_do_append (XELTOR_APPENDER (a), e);
                g_object_unref (e);
                appended++;
              }
          });
        // Waits until appending is well under way, so that the close really meets threads that are
        // logging.
        while (appended.load () < 400)
          std::this_thread::yield ();
        xeltor_appender_close (XELTOR_APPENDER (a));
        int closed_at = appended.load ();
        // Waits for 400 more attempts after the close. Without them the threads might be stopped
        // before any event had come to the closed appender.
        while (appended.load () < closed_at + 400)
          std::this_thread::yield ();
        stop = true;
        for (std::thread &t : threads)
          t.join ();
        testing::internal::GetCapturedStderr ();
        std::string text = read (log);
        // The lengths are unsigned. With a text shorter than the footer the subtraction below
        // would wrap round and substr would throw.
        ASSERT_GE (text.size (), strlen (footer)) << type;
        EXPECT_EQ (text.substr (text.size () - strlen (footer)), footer) << type;
        // The first place where the footer is found must also be the last possible one, which
        // rules out a second footer further up.
        EXPECT_EQ (text.find (footer), text.size () - strlen (footer)) << type;
        EXPECT_NE (text.find ("event "), std::string::npos) << type;
        g_object_unref (a);
        g_object_unref (layout);
      }
}

// Switching the file of an appender while other threads log to it loses no
// event and writes none to a stream that was closed: every event ends up in
// one of the two files, once, as a whole line.
TEST_F (ConfigTest, FileAppendersSwitchedWhileThreadsLogLoseNothing)
{
  for (const char *type : { "XeltorFileAppender", "XeltorRollingFileAppender" })
    {
      const std::string logs[] = { path ("one.log"), path ("two.log") };
      for (const std::string &l : logs)
        g_remove (l.c_str ());
      GObject *layout = make_object ("XeltorSimpleLayout");
      GObject *a = make_object (type, "file", logs[0].c_str (), nullptr);
      xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
      xeltor_appender_activate_options (XELTOR_APPENDER (a));
      // The file is switched through the class structure, so the call runs whichever
      // implementation the object's own class provides. The rolling appender is used through the
      // same structure as the plain one.
      auto *klass = G_TYPE_INSTANCE_GET_CLASS (a, G_OBJECT_TYPE (a), XeltorFileAppenderClass);
      constexpr int threads = 4, events = 2000;
      // Counts the threads still logging; the main thread goes on switching files until it reaches
      // zero.
      std::atomic<int> running{ threads };
      std::vector<std::thread> workers;
      for (int t = 0; t < threads; t++)
        workers.emplace_back ([&, t] {
          for (int i = 0; i < events; i++)
            {
              XeltorLoggingEvent *e = make_event ("app", xeltor_level_INFO (), "event %d %d", t, i);
              xeltor_appender_do_append (XELTOR_APPENDER (a), e);
              g_object_unref (e);
            }
          running--;
        });
      // Starting at 1 makes the first switch go to the second file, since the appender was opened
      // on the first. After that the two take turns, and a file that is returned to must keep what
      // it already holds.
      for (int n = 1; running.load () > 0; n++)
        klass->set_file_full (XELTOR_APPENDER (a), logs[n % 2].c_str (), TRUE, FALSE, 8192);
      for (std::thread &w : workers)
        w.join ();
      xeltor_appender_close (XELTOR_APPENDER (a));
      // One mark for each event. Order is not checked, as a thread's events are spread over both
      // files; what counts is that each turns up once, 4 times 2000 in all.
      std::vector<std::vector<bool>> seen (threads, std::vector<bool> (events, false));
      int total = 0;
      for (const std::string &l : logs)
        {
          std::string text = read (l);
          size_t start = 0;
          for (size_t end; (end = text.find ('\n', start)) != std::string::npos; start = end + 1)
            {
              std::string line = text.substr (start, end - start);
              int t = -1, i = -1;
              ASSERT_EQ (sscanf (line.c_str (), "INFO - event %d %d", &t, &i), 2) << type << ": " << line;
              // Both numbers are used as indexes below, so a line with wrong ones ends the test
              // here.
              ASSERT_TRUE (t >= 0 && t < threads && i >= 0 && i < events) << line;
              EXPECT_FALSE (seen[t][i]) << type << ": twice: " << line;
              seen[t][i] = true;
              total++;
            }
          EXPECT_EQ (start, text.size ()) << type << ": " << l;
        }
      EXPECT_EQ (total, threads * events) << type;
      g_object_unref (a);
      g_object_unref (layout);
    }
}

// With buffered output the text waiting in the buffer goes into the file
// before it is renamed, and the last file is complete once closed; with no
// backups to keep, the log starts again from empty and no backup appears.
TEST_F (ConfigTest, RollingFileBufferedOrWithoutBackupsKeepsWholeLines)
{
  struct Case {
    gboolean buffered;
    guint backups;
  };
  // Covers buffering with room for all backups, then no backups without and with buffering.
  for (const Case &c : { Case{ TRUE, 100 }, Case{ FALSE, 0 }, Case{ TRUE, 0 } })
    {
      std::string log = path ("buffered.log");
      GObject *layout = make_object ("XeltorSimpleLayout");
      // These values pass through variable arguments, where nothing converts them. Each must have
      // the exact type of its property, so the size is an unsigned long and the buffer size an
      // unsigned int.
      GObject *a = make_object ("XeltorRollingFileAppender", "file", log.c_str (), "maximum-file-size", 100ul,
          "max-backup-index", c.backups, "buffered-io", c.buffered, "buffer-size", 64u, nullptr);
      xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
      xeltor_appender_activate_options (XELTOR_APPENDER (a));
      std::string expected;
      // Five lines of 23 bytes pass the limit of 100, so 52 events make ten roll-overs and leave
      // two lines in the log. The buffer of 64 bytes is smaller than a file and no multiple of a
      // line, so it can fill up inside one.
      for (int i = 0; i < 52; i++)
        {
          XeltorLoggingEvent *e = make_event ("l", xeltor_level_INFO (), "event number %02d", i); // 23 bytes
          xeltor_appender_do_append (XELTOR_APPENDER (a), e);
          g_object_unref (e);
          char line[32];
          g_snprintf (line, sizeof line, "INFO - event number %02d\n", i);
          expected += line;
        }
      xeltor_appender_close (XELTOR_APPENDER (a));
      g_object_unref (a);
      g_object_unref (layout);
      std::string all;
      // Ends as the first number without a file, which is one more than the backups found; 1 means
      // there are none.
      guint n = 1;
      while (g_file_test ((log + "." + std::to_string (n)).c_str (), G_FILE_TEST_EXISTS))
        n++;
      // From the oldest backup to the newest. As k is unsigned the loop has to stop at 1, because
      // a test for k >= 0 would always hold; with no backups it starts at 0 and does not run.
      for (guint k = n - 1; k >= 1; k--)
        all += read (log + "." + std::to_string (k));
      all += read (log);
      // A roll-over follows every fifth event: ten of them, and two events
      // written since.
      if (c.backups)
        {
          EXPECT_EQ (n - 1, 10u) << c.buffered;
          EXPECT_EQ (all, expected) << c.buffered;
        }
      else
        {
          EXPECT_EQ (n, 1u) << c.buffered;
          // Without backups the text of each full file is gone, and only the two lines since the
          // tenth roll-over remain, 46 bytes.
          EXPECT_EQ (all, expected.substr (expected.size () - 2 * 23)) << c.buffered;
        }
      // The next case uses the same names, and files left here would be counted as its own
      // backups. Number 0 is the log itself.
      for (guint k = 0; k < n; k++)
        g_remove (k ? (log + "." + std::to_string (k)).c_str () : log.c_str ());
    }
}

TEST_F (ConfigTest, RollingFileContinuesTheSizeOfAnExistingFile)
{
  // The file already holds 80 bytes. Together with the event's 20 that makes exactly 100, so the
  // roll-over happens on reaching the limit. Counting from zero, the appender would see only 20
  // bytes and not roll over.
  std::string log = write ("cont.log", std::string (80, 'x'));
  GObject *layout = make_object ("XeltorSimpleLayout");
  GObject *a = make_object ("XeltorRollingFileAppender", "file", log.c_str (), "maximum-file-size", 100ul,
      "max-backup-index", 1u, nullptr);
  xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
  xeltor_appender_activate_options (XELTOR_APPENDER (a));
  XeltorLoggingEvent *e = make_event ("l", xeltor_level_WARN (), "%s", "0123456789ab"); // 20 bytes
  xeltor_appender_do_append (XELTOR_APPENDER (a), e);
  EXPECT_EQ (read (log + ".1").size (), 100u);
  EXPECT_EQ (read (log), "");
  xeltor_appender_close (XELTOR_APPENDER (a));
  g_object_unref (e);
  g_object_unref (a);
  g_object_unref (layout);
}

TEST_F (ConfigTest, FileAppenderTruncatesOrContinuesAndClosesOnce)
{
  GObject *html = make_object ("XeltorHTMLLayout", "title", "<T&>", nullptr);
  // Both settings start from the same old content, which write puts back each time. The integer
  // goes straight into the variable arguments because gboolean is an int.
  for (int append : { 0, 1 })
    {
      std::string log = write ("h.html", "old\n");
      GObject *a = make_object ("XeltorFileAppender", "file", log.c_str (), "append", append, nullptr);
      xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (html));
      xeltor_appender_activate_options (XELTOR_APPENDER (a));
      XeltorLoggingEvent *e = make_event ("l", xeltor_level_WARN (), "<b>bold</b>");
      xeltor_appender_do_append (XELTOR_APPENDER (a), e);
      xeltor_appender_close (XELTOR_APPENDER (a));
      // Closing again must change nothing. A second footer would make the first and last positions
      // compared below differ.
      xeltor_appender_close (XELTOR_APPENDER (a));
      std::string text = read (log);
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the text begins with the old line. It should do so just when appending.
      EXPECT_EQ (text.rfind ("old\n", 0) == 0, append == 1);
      EXPECT_NE (text.find ("<title>&lt;T&amp;&gt;</title>"), std::string::npos);
      // The message is markup itself and must arrive escaped, as the title did, or it would alter
      // the page.
      EXPECT_NE (text.find ("&lt;b&gt;bold&lt;/b&gt;"), std::string::npos);
      EXPECT_EQ (text.find ("</body></html>"), text.rfind ("</body></html>"));
      g_object_unref (e);
      g_object_unref (a);
    }
  g_object_unref (html);
}

// Configuring leaves the XML library's global state alone: another thread of
// the process may be parsing a document at the same moment.
TEST_F (ConfigTest, ConfiguringLeavesOtherThreadsXmlParsingAlone)
{
  // Read by the other thread and set by this one, so it must be atomic for the thread to see the
  // change and end.
  std::atomic<bool> stop{ false };
  std::atomic<int> parsed{ 0 };
  std::thread other ([&] {
    static const char doc[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b c=\"d\"/></a>";
    while (!stop)
      {
        // The size leaves out the string's closing zero byte, which is not part of the document.
        // The parser tables of libxml2 are shared by the whole process, so a configurator that
        // called xmlCleanupParser would free them in the middle of this parse.
        xmlDocPtr d = xmlReadMemory (doc, sizeof doc - 1, "other.xml", nullptr, XML_PARSE_NONET);
        if (d != nullptr)
          {
            parsed++;
            xmlFreeDoc (d);
          }
      }
  });
  const std::string xml = "<xeltor:configuration xmlns:xeltor='urn:x'>"
                          "<logger name='app'><level value='info'/></logger>"
                          "</xeltor:configuration>";
  // Many short configurations, so that some of them overlap with a parse in the other thread.
  for (int i = 0; i < 300; i++)
    ASSERT_EQ (configure (xml), "");
  stop = true;
  other.join ();
  // Without a single finished parse the two would not have been shown to work side by side.
  EXPECT_GT (parsed.load (), 0);
}

// An appender dropped without being closed still ends its file with the
// layout's footer, as a rolling one does with the file it writes last.
TEST_F (ConfigTest, FileAppendersDroppedUnclosedWriteTheFooter)
{
  GObject *html = make_object ("XeltorHTMLLayout", nullptr);
  for (int round = 0; round < 50; round++)
    for (const char *type : { "XeltorFileAppender", "XeltorRollingFileAppender" })
      {
        std::string log = path ("dropped.html");
        GObject *a = make_object (type, "file", log.c_str (), nullptr);
        xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (html));
        xeltor_appender_activate_options (XELTOR_APPENDER (a));
        XeltorLoggingEvent *e = make_event ("l", xeltor_level_WARN (), "last");
        // The event is released before the appender, and the layout is held until after the loops,
        // so the layout is still there when the footer is due.
        xeltor_appender_do_append (XELTOR_APPENDER (a), e);
        g_object_unref (e);
        // This drops the last reference, and no close was called before it. The file is read
        // straight afterwards, so footer and buffered text must be written during this call.
        g_object_unref (a);
        std::string text = read (log);
        EXPECT_NE (text.find ("last"), std::string::npos) << type;
        EXPECT_NE (text.find ("</body></html>"), std::string::npos) << type;
        // Both classes and all rounds use one path, so the file is removed to keep an earlier
        // footer from satisfying the next check.
        g_remove (log.c_str ());
      }
  g_object_unref (html);
}

TEST_F (ConfigTest, FileAppenderWithoutFileReportsOnce)
{
  GObject *layout = make_object ("XeltorSimpleLayout");
  GObject *a = make_object ("XeltorFileAppender");
  xeltor_appender_set_name (XELTOR_APPENDER (a), "nofile");
  xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
  // Starts after the objects are made, so what is compared begins with the activation.
  testing::internal::CaptureStderr ();
  xeltor_appender_activate_options (XELTOR_APPENDER (a));
  XeltorLoggingEvent *e = make_event ("l", xeltor_level_WARN (), "x");
  xeltor_appender_do_append (XELTOR_APPENDER (a), e);
  xeltor_appender_do_append (XELTOR_APPENDER (a), e);
  std::string err = testing::internal::GetCapturedStderr ();
  // The activation gives the two warnings and the first append the error. The second append adds
  // nothing, which shows that an appender without a file does not repeat itself for each event.
  EXPECT_EQ (err, "xeltor:WARN file option not set for appender [nofile]\n"
                  "xeltor:WARN are you using FileAppender instead of ConsoleAppender?\n"
                  "xeltor:ERROR no output stream or file set for the appender named "
                  "[nofile]\n");
  g_object_unref (e);
  g_object_unref (a);
  g_object_unref (layout);
}

TEST_F (ConfigTest, ConsoleTargetsAndBasicConfiguration)
{
  // The name is accepted in capitals and with blanks around it, as the line that arrives on stderr
  // shows.
  GObject *a = make_object ("XeltorConsoleAppender", "target", " STDERR ", nullptr);
  GObject *layout = make_object ("XeltorSimpleLayout");
  xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
  testing::internal::CaptureStderr ();
  // The capture is already running here, so the stream the appender takes up is the captured one.
  xeltor_appender_activate_options (XELTOR_APPENDER (a));
  XeltorLoggingEvent *e = make_event ("l", xeltor_level_WARN (), "disk full");
  xeltor_appender_do_append (XELTOR_APPENDER (a), e);
  xeltor_appender_close (XELTOR_APPENDER (a));
  // An unknown name only gives two warnings. It is set after the close, so it has no effect on the
  // line written before.
  g_object_set (a, "target", "console", nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
      "WARN - disk full\n"
      "xeltor:WARN [console] should be stdout or stderr\n"
      "xeltor:WARN using previously set target, stdout by default\n");
  g_object_unref (e);
  g_object_unref (a);
  g_object_unref (layout);

  testing::internal::CaptureStdout ();
  ASSERT_TRUE (xeltor_basic_configurator_configure (nullptr));
  // The thread's name is part of the line that the basic layout writes, so it is set before
  // logging.
  xeltor_thread_set_name ("main");
  xeltor_logger_info (xeltor_logger_get_logger ("app.net"), "started");
  std::string out = testing::internal::GetCapturedStdout ();
  // The line starts with a number that differs from run to run, so a pattern is used. The zeros
  // need a cast because C++ does not turn an int into an enum by itself.
  EXPECT_TRUE (g_regex_match_simple ("^-?[0-9]+ \\[main\\] INFO app.net - started\n$", out.c_str (),
      GRegexCompileFlags (0), GRegexMatchFlags (0)))
      << out;
}

// An appender dropped without being closed is closed then; one that follows
// the process's stream leaves it open, one with a stream of its own closes
// only that.  Each case runs in a process of its own (a closed stream would
// be lost to the rest of the tests), with GLib's warnings made fatal.
TEST_F (ConfigTest, ConsoleAppendersDroppedUnclosedKeepTheProcessStreams)
{
  // The descriptor belongs to the target, 1 for stdout and 2 for stderr, and is looked at after
  // the appender is gone.
  struct Case {
    const char *target;
    int fd;
    gboolean follow;
    bool activate;
  };
  // Both streams are tried with and without following. The last two cases drop an appender that
  // was not activated, which must not close the process's stream either.
  const Case cases[]
      = { { "stdout", 1, TRUE, true }, { "stderr", 2, TRUE, true }, { "stdout", 1, FALSE, true },
          { "stderr", 2, FALSE, true }, { "stdout", 1, TRUE, false }, { "stdout", 1, FALSE, false } };
  for (const Case &c : cases)
    {
      // In the child, fcntl returns -1 for a closed descriptor, which becomes exit code 3; an open
      // one gives 0. A GLib warning aborts the child, so it does not exit with 0 either. Leaving
      // through _exit skips exit handlers, so only what the two releases did is judged.
      EXPECT_EXIT (
          {
            g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
            GObject *layout = make_object ("XeltorSimpleLayout");
            GObject *a
                = make_object ("XeltorConsoleAppender", "target", c.target, "follow", c.follow, nullptr);
            xeltor_appender_set_layout (XELTOR_APPENDER (a), XELTOR_LAYOUT (layout));
            if (c.activate)
              xeltor_appender_activate_options (XELTOR_APPENDER (a));
            g_object_unref (a);
            g_object_unref (layout);
            _exit (fcntl (c.fd, F_GETFD) == -1 ? 3 : 0);
          },
          testing::ExitedWithCode (0), "")
          << c.target << (c.follow ? " followed" : " duplicated") << (c.activate ? "" : ", never activated");
    }
}

} // namespace
