// Single-instance applications against a private session bus and display.
#include <xeferrin/lorvel.h>

#include <gtest/gtest.h>

#include "private-bus.h"
#include "xvfb-display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include "log-guard.h"

namespace {

// Starts one bus and one display for the whole suite and runs the second instance as a child
// process, while the test process plays the first. The tests share environment variables, so those
// that set LORVEL_BACKEND unset it again.
class LorvelTest : public ::testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    const char *dbus = g_getenv ("LORVEL_TEST_DBUS_DAEMON");
    std::string why;
    std::string address = bus.start (why, dbus ? dbus : "dbus-daemon");
    if (address.empty ())
      ADD_FAILURE () << why;
    // Has to be set before the first session bus connection, since the connection is then reused
    // within the process.
    g_setenv ("DBUS_SESSION_BUS_ADDRESS", address.c_str (), TRUE);
    if (!display.start (why))
      ADD_FAILURE () << why;
    // Inherited values would leak into the tests: one checks the startup id generated when none is
    // given, and others rely on the default back-end.
    g_unsetenv ("DESKTOP_STARTUP_ID");
    g_unsetenv ("LORVEL_BACKEND");
    gtk_ready = gtk_init_check (nullptr, nullptr);
  }

  void
  SetUp () override
  {
    // A failure in the suite's set-up does not stop the tests by itself, so each one checks here
    // that GTK came up.
    ASSERT_TRUE (gtk_ready) << "no private display";
  }

  static void
  TearDownTestSuite ()
  {
    bus.stop ();
    display.stop ();
  }

public:
  // Runs the second instance while this process serves its main loop.
  // Its standard output; its standard error goes to ERRORS when given.
  static std::string
  run_second (const char *name, const char *command, const char *text = nullptr, const char *kind = nullptr,
      std::string *errors = nullptr)
  {
    // The first null entry ends the list for the child, so a missing text or kind is simply not
    // passed: a call with only "new" gives the program, the name and "new". A kind therefore needs
    // a text before it.
    std::vector<char *> argv = { const_cast<char *> (LORVEL_TEST_SECOND), const_cast<char *> (name),
      const_cast<char *> (command), const_cast<char *> (text), const_cast<char *> (kind), nullptr };
    GPid pid;
    int out = -1, err = -1;
    // DO_NOT_REAP_CHILD is required for the child watch below to see the exit. Without an errors
    // string the child shares this process's standard error.
    EXPECT_TRUE (g_spawn_async_with_pipes (nullptr, argv.data (), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
        nullptr, &pid, nullptr, &out, errors ? &err : nullptr, nullptr));
    // The child blocks until its message is answered, and the answer comes from this process.
    // Waiting with waitpid instead of a main loop would leave both sides stuck.
    GMainLoop *loop = g_main_loop_new (nullptr, FALSE);
    g_child_watch_add (
        pid,
        [] (GPid child, gint, gpointer data) {
          g_spawn_close_pid (child);
          g_main_loop_quit (static_cast<GMainLoop *> (data));
        },
        loop);
    // Limits the wait, so that an exchange that hangs does not block the whole test run.
    guint timeout = g_timeout_add_seconds (
        30,
        [] (gpointer data) -> gboolean {
          g_main_loop_quit (static_cast<GMainLoop *> (data));
          return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run (loop);
    g_source_remove (timeout);
    g_main_loop_unref (loop);
    std::string output;
    char buf[256];
    ssize_t n;
    // The pipe is read only after the loop has ended, so the child's output has to fit into the
    // pipe's buffer; it is a line or two here. Reading stops at end of file, once the write end is
    // closed.
    while ((n = read (out, buf, sizeof buf)) > 0)
      output.append (buf, static_cast<size_t> (n));
    close (out);
    if (errors)
      {
        errors->clear ();
        while ((n = read (err, buf, sizeof buf)) > 0)
          errors->append (buf, static_cast<size_t> (n));
        close (err);
      }
    return output;
  }

protected:
  static test_support::PrivateBus bus;
  static test_support::XvfbDisplay display;
  // Written once by SetUpTestSuite and then read before every test.
  static gboolean gtk_ready;
};

gboolean LorvelTest::gtk_ready = FALSE;

test_support::PrivateBus LorvelTest::bus;
test_support::XvfbDisplay LorvelTest::display;

// Filled by on_message, except for the answer, which the test sets to choose what the handler
// returns. The default passes the message on to the next handler.
struct Received {
  int count = 0;
  gint command = 0;
  std::string text;
  LorvelResponse answer = LORVEL_RESPONSE_PASSTHROUGH;
};

LorvelResponse
on_message (LorvelApp *, gint command, LorvelMessageData *message, guint, gpointer data)
{
  auto *r = static_cast<Received *> (data);
  r->count++;
  r->command = command;
  // The text getter returns NULL for a message without data, which is recorded as an empty string.
  char *text = lorvel_message_data_get_text (message);
  r->text = text ? text : "";
  g_free (text);
  return r->answer;
}

// The whole exchange, with the back-end LORVEL_BACKEND names (both
// processes inherit it).
static void
exchange (const char *backend, const char *name)
{
  // Set before the application is created, because the back-end is chosen from the environment at
  // that point.
  g_setenv ("LORVEL_BACKEND", backend, TRUE);
  LorvelApp *app = lorvel_app_new_with_commands (name, nullptr, "quit", 1, "refresh", 2, NULL);
  ASSERT_NE (app, nullptr);
  // Nobody else owns the name yet, so this process becomes the first instance.
  EXPECT_FALSE (lorvel_app_is_running (app));
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  lorvel_app_watch_window (app, GTK_WINDOW (window));
  Received received;
  g_signal_connect (app, "message-received", G_CALLBACK (on_message), &received);

  std::string out = LorvelTest::run_second (name, "activate", "hello\r\nworld");
  // The handler passed the message on, so the "ok" comes from the default handler, which also
  // presents the watched window.
  EXPECT_EQ (out, "running=1\nresponse=ok\n");
  EXPECT_EQ (received.command, LORVEL_ACTIVATE);
  // The data crosses the bus with its "\r\n" intact; the text getter in the handler reduces it to
  // "\n".
  EXPECT_EQ (received.text, "hello\nworld");
  EXPECT_TRUE (gtk_widget_get_visible (window)); // presented by the default handler

  // Any answer other than passthrough ends the emission, so the second instance should see exactly
  // this one.
  received.answer = LORVEL_RESPONSE_CANCEL;
  EXPECT_EQ (LorvelTest::run_second (name, "refresh"), "running=1\nresponse=cancel\n");
  EXPECT_EQ (received.command, 2);

  // A command the first instance does not know is refused over the bus.
  EXPECT_EQ (LorvelTest::run_second (name, "99"), "running=1\nresponse=invalid\n");
  // Only "activate" and "refresh" reached the handler; the unknown command was refused before the
  // signal was emitted.
  EXPECT_EQ (received.count, 2);

  // The primary instance sends nothing to itself.
  EXPECT_EQ (lorvel_app_send_message (app, LORVEL_ACTIVATE, nullptr), LORVEL_RESPONSE_INVALID);
  gtk_widget_destroy (window);
  // Has to come before the next application is created: dropping the last reference is what makes
  // the GDBus back-end give up the name.
  g_object_unref (app);

  // Once the first instance is gone, the GDBus back-end has given the name
  // up; the dbus-glib one keeps it with the process's shared connection.
  LorvelApp *again = lorvel_app_new (name, "given-id");
  // The expected value depends on the back-end: FALSE for gdbus, whose name is free again, and
  // TRUE for dbus.
  EXPECT_EQ (lorvel_app_is_running (again), strcmp (backend, "dbus") == 0);
  char *startup = nullptr;
  g_object_get (again, "startup-id", &startup, NULL);
  EXPECT_STREQ (startup, "given-id");
  g_free (startup);
  g_object_unref (again);
  g_unsetenv ("LORVEL_BACKEND");
}

TEST_F (LorvelTest, SecondInstanceHandsItsCommandToTheFirst)
{
  exchange ("gdbus", "org.example.LorvelTest");
}

TEST_F (LorvelTest, DbusGlibBackEndSpeaksTheSameProtocol)
{
  // Expected: an empty command is sent on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Invalid command");
  // Uses a name different from the GDBus test, so a name still held in this process cannot decide
  // who is first.
  exchange ("dbus", "org.example.LorvelDBus");
}

// What on_handed saw last, as raw bytes. The count tells a refused message from one that arrived
// with the same content.
struct Handed {
  std::string bytes;
  std::string startup_id;
  int count = 0;
};

LorvelResponse
on_handed (LorvelApp *, gint, LorvelMessageData *message, guint, gpointer data)
{
  auto *h = static_cast<Handed *> (data);
  h->count++;
  // The file name getter is used because the text getter would convert bytes and line ends, hiding
  // a change made on the way.
  char *name = lorvel_message_data_get_filename (message);
  // The marker keeps a missing value apart from an empty one.
  h->bytes = name ? name : "<none>";
  g_free (name);
  const char *id = lorvel_message_data_get_startup_id (message);
  h->startup_id = id ? id : "<none>";
  return LORVEL_RESPONSE_OK;
}

// What the second instance was started with reaches the first over the bus
// with either back-end: a file name, its startup identifier, which the
// watched window takes; a file name the bus cannot carry as text is refused
// by the sender with a warning, and the first instance goes on serving.
TEST_F (LorvelTest, SecondInstanceHandsOverFileNamesAndItsStartupId)
{
  for (const char *backend : { "gdbus", "dbus" })
    {
      g_setenv ("LORVEL_BACKEND", backend, TRUE);
      // Each back-end gets its own bus name, for example org.example.LorvelHand.gdbus, so that the
      // first round cannot influence the second.
      std::string name = std::string ("org.example.LorvelHand.") + backend;
      LorvelApp *app = lorvel_app_new (name.c_str (), nullptr);
      ASSERT_FALSE (lorvel_app_is_running (app)) << backend;
      GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
      lorvel_app_watch_window (app, GTK_WINDOW (window));
      Handed handed;
      g_signal_connect (app, "message-received", G_CALLBACK (on_handed), &handed);
      EXPECT_EQ (
          run_second (name.c_str (), "open", "/tmp/with space/\xc3\xa9t\xc3\xa9 \"q\".txt", "filename"),
          "running=1\nresponse=ok\n")
          << backend;
      // Spaces, quotes and two-byte UTF-8 characters must arrive unchanged, which shows that
      // nothing on the way quotes or escapes the name.
      EXPECT_EQ (handed.bytes, "/tmp/with space/\xc3\xa9t\xc3\xa9 \"q\".txt") << backend;
      // The test passes no startup id to run_second; this value comes from the second instance
      // itself.
      EXPECT_EQ (handed.startup_id, "second-startup") << backend;
      EXPECT_EQ (handed.count, 1) << backend;
      // A Latin-1 file name: the sender warns in its back-end's log domain.
      std::string errors;
      // Byte E9 opens a three-byte sequence in UTF-8, but a dot follows, so validation fails. The
      // sender answers "invalid" itself, without a call over the bus.
      EXPECT_EQ (run_second (name.c_str (), "open", "/tmp/caf\xe9.txt", "filename", &errors),
          "running=1\nresponse=invalid\n")
          << backend;
      const std::string domain = strcmp (backend, "gdbus") == 0 ? "Lorvel-GDBus" : "Lorvel-DBus";
      // GLib's default log handler prints the domain and level as "Lorvel-GDBus-WARNING", so this
      // checks which back-end spoke, not just the text.
      EXPECT_NE (errors.find (domain + "-WARNING"), std::string::npos) << errors;
      EXPECT_NE (errors.find ("Error while sending message: the command, "
                              "message or startup id is not valid UTF-8"),
          std::string::npos)
          << errors;
      // Still 1: the refused name never reached the first instance.
      EXPECT_EQ (handed.count, 1) << backend;
      EXPECT_EQ (run_second (name.c_str (), "new"), "running=1\nresponse=ok\n") << backend;
      // The next ordinary command arrives, so the refusal did not disturb either the connection or
      // the first instance.
      EXPECT_EQ (handed.count, 2) << backend;
      gtk_widget_destroy (window);
      g_object_unref (app);
    }
  g_unsetenv ("LORVEL_BACKEND");
}

TEST_F (LorvelTest, NameThatIsNoBusNameIsRefusedWithoutWaiting)
{
  // Three ways to fail the name check: no dot, an empty string, and a unique name, which the bus
  // assigns and nobody can request. Each must return before the main loop starts, or the test
  // would hang.
  for (const char *name : { "a", "", ":1.5" })
    {
      test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "is no well-known bus name");
      LorvelApp *app = lorvel_app_new (name, nullptr);
      EXPECT_EQ (refused.seen (), 1) << name;
      g_object_unref (app);
    }
  test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "is no well-known bus name");
  // Without a name property the back-end is left with NULL, which takes the same refusal path as a
  // malformed name.
  g_object_unref (g_object_new (LORVEL_TYPE_APP, NULL));
  EXPECT_EQ (refused.seen (), 1);
}

TEST_F (LorvelTest, CommandsResponsesAndStartupIds)
{
  LorvelApp *app
      = lorvel_app_new_with_commands ("org.example.LorvelNames", nullptr, "quit", 1, "refresh", 2, NULL);
  EXPECT_EQ (lorvel_command_from_string (app, "quit"), 1);
  // Built-in commands are found next to those the application registered.
  EXPECT_EQ (lorvel_command_from_string (app, "open"), LORVEL_OPEN);
  EXPECT_EQ (lorvel_command_from_string (app, "unknown"), 0);
  EXPECT_STREQ (lorvel_command_to_string (app, 2), "refresh");
  EXPECT_STREQ (lorvel_command_to_string (app, LORVEL_CLOSE), "close");
  // Adding a second name for id 2 replaces the first one: "refresh" no longer resolves and the id
  // now reads "reload".
  lorvel_app_add_command (app, "reload", 2);
  EXPECT_EQ (lorvel_command_from_string (app, "refresh"), 0);
  EXPECT_STREQ (lorvel_command_to_string (app, 2), "reload");
  // A value outside the enumeration maps to "invalid" rather than to NULL, so it can still be sent
  // as a D-Bus string.
  EXPECT_STREQ (lorvel_response_to_string (static_cast<LorvelResponse> (9)), "invalid");
  EXPECT_EQ (lorvel_response_from_string ("passthrough"), LORVEL_RESPONSE_PASSTHROUGH);
  char *startup = nullptr;
  g_object_get (app, "startup-id", &startup, NULL);
  // Without an id from the caller or the environment, one is made up of "_TIME" and digits.
  EXPECT_TRUE (g_regex_match_simple ("^_TIME[0-9]+$", startup, GRegexCompileFlags (0), GRegexMatchFlags (0)))
      << startup;
  g_free (startup);

  // Handlers that pass through let the next one, and finally the default, answer.
  Received first, second;
  g_signal_connect (app, "message-received", G_CALLBACK (on_message), &first);
  g_signal_connect (app, "message-received", G_CALLBACK (on_message), &second);
  LorvelMessageData *message = lorvel_message_data_new ();
  // Emitted directly, without the bus. Both handlers pass, so each is counted once and the OK can
  // only come from the default handler.
  EXPECT_EQ (lorvel_app_emit_message_received (app, 1, message, 0), LORVEL_RESPONSE_OK);
  EXPECT_EQ (first.count + second.count, 2);
  lorvel_message_data_free (message);
  g_object_unref (app);
}

// Needs no bus or display, hence a plain test outside the fixture. The steps reuse one message, so
// each store also has to replace what the previous one left.
TEST (MessageData, TextUrisAndRawBytes)
{
  LorvelMessageData *m = lorvel_message_data_new ();
  EXPECT_EQ (lorvel_message_data_get_text (m), nullptr);
  EXPECT_TRUE (lorvel_message_data_set_text (m, "a\r\nb\rc", -1));
  gint length = 0;
  EXPECT_STREQ (reinterpret_cast<const char *> (lorvel_message_data_get (m, &length)), "a\r\nb\rc");
  // The six bytes are a, \r, \n, b, \r and c: storing keeps the line ends, and only reading as
  // text changes them.
  EXPECT_EQ (length, 6);
  char *text = lorvel_message_data_get_text (m);
  EXPECT_STREQ (text, "a\nb\nc");
  g_free (text);

  const char *uris[] = { "file:///tmp/a", "http://example.com/x", nullptr };
  EXPECT_TRUE (lorvel_message_data_set_uris (m, const_cast<char **> (uris)));
  char **back = lorvel_message_data_get_uris (m);
  ASSERT_NE (back, nullptr);
  EXPECT_EQ (g_strv_length (back), 2u);
  EXPECT_STREQ (back[1], "http://example.com/x");
  g_strfreev (back);
  // Valid UTF-8 but not ASCII, so the store is refused; the message still begins with the "f" of
  // the earlier "file:" list.
  const char *bad[] = { "file:///tmp/caf\xC3\xA9", nullptr };
  EXPECT_FALSE (lorvel_message_data_set_uris (m, const_cast<char **> (bad)));
  EXPECT_EQ (lorvel_message_data_get (m, nullptr)[0], 'f'); // unchanged

  // With null data, length 0 leaves an empty string and -1 leaves no data at all. Both report
  // length 0, so only the pointer tells them apart.
  lorvel_message_data_set (m, nullptr, 0);
  EXPECT_STREQ (reinterpret_cast<const char *> (lorvel_message_data_get (m, &length)), "");
  lorvel_message_data_set (m, nullptr, -1);
  EXPECT_EQ (lorvel_message_data_get (m, &length), nullptr);
  EXPECT_EQ (length, 0);
  lorvel_message_data_set_filename (m, "/tmp/f.txt");
  LorvelMessageData *copy = lorvel_message_data_copy (m);
  char *name = lorvel_message_data_get_filename (copy);
  EXPECT_STREQ (name, "/tmp/f.txt");
  g_free (name);
  // The copy owns its own buffer, so each message is freed separately.
  lorvel_message_data_free (copy);
  lorvel_message_data_free (m);
}

} // namespace
