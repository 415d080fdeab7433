// Debug categories from "MUDRAK_DEBUG" and the logging function: what reaches
// GLib's log and what the debug sender publishes on the (private) session
// bus.
#include <mudrak-plugins/debug.h>

#include <gio/gio.h>
#include <telepathy-glib/telepathy-glib.h>

#include <gtest/gtest.h>
#include "log-capture.h"
#include "main-loop.h"
#include "private-bus.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

// (domain, level, message) of every message the sender holds, read over
// D-Bus the way a debug viewer reads them.
std::vector<std::tuple<std::string, guint, std::string>>
sender_messages ()
{
  // The sender lives in this same process, so the process's own unique bus name is the address to
  // ask.
  TpDBusDaemon *dbus = tp_dbus_daemon_dup (nullptr);
  std::string unique = tp_dbus_daemon_get_unique_name (dbus);
  GDBusConnection *bus = g_bus_get_sync (G_BUS_TYPE_SESSION, nullptr, nullptr);
  GVariant *reply = nullptr;
  GError *error = nullptr;
  // The call is asynchronous because this process also has to answer it: a blocking call would
  // keep the main loop from serving the request it waits for.
  g_dbus_connection_call (
      bus, unique.c_str (), "/org/freedesktop/Telepathy/debug", "org.freedesktop.Telepathy.Debug",
      "GetMessages", nullptr, G_VARIANT_TYPE ("(a(dsus))"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        // The lambda captures nothing, as it has to convert to a plain C callback; the reply
        // travels through the user data instead.
        GError *e = nullptr;
        GVariant *v = g_dbus_connection_call_finish (G_DBUS_CONNECTION (source), res, &e);
        if (v == nullptr)
          {
            g_printerr ("GetMessages: %s\n", e->message);
            g_error_free (e);
            // On an error an empty list stands in for the reply, so that the wait below ends at
            // once. Sinking the floating reference makes it owned, like a real reply, and the one
            // unref further down suits both.
            v = g_variant_new ("(a(dsus))", nullptr);
            g_variant_ref_sink (v);
          }
        *static_cast<GVariant **> (data) = v;
      },
      &reply);
  // A fatal ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by
  // a return.
  EXPECT_TRUE (test_support::run_until ([&reply] { return reply != nullptr; }));
  if (reply == nullptr)
    return {};
  g_clear_error (&error);

  std::vector<std::tuple<std::string, guint, std::string>> out;
  GVariantIter *iter;
  g_variant_get (reply, "(a(dsus))", &iter);
  gdouble ts;
  const gchar *domain, *message;
  guint level;
  // The & formats lend strings that live inside the reply, so they are copied into out before it
  // is released. The time stamp differs from run to run and is dropped.
  while (g_variant_iter_next (iter, "(d&su&s)", &ts, &domain, &level, &message))
    out.emplace_back (domain, level, message);
  g_variant_iter_free (iter);
  g_variant_unref (reply);
  g_object_unref (bus);
  g_object_unref (dbus);
  return out;
}

// The sender publishes itself on the session bus: a private one for the
// test program.
class Debug : public ::testing::Test {
protected:
  // The address has to be in the environment before anything opens the session bus, because the
  // shared connection is made from it on first use.
  static void
  SetUpTestSuite ()
  {
    const std::string address = bus.start (failure);
    g_setenv ("DBUS_SESSION_BUS_ADDRESS", address.c_str (), TRUE);
  }

  static void
  TearDownTestSuite ()
  {
    bus.stop ();
  }

  void
  SetUp () override
  {
    // The suite's set-up only records a failure; asserting it here keeps the test body from
    // running without a bus.
    ASSERT_TRUE (failure.empty ()) << failure;
  }

  // Static, because the suite-wide set-up and tear-down have no fixture object to work on.
  static test_support::PrivateBus bus;
  static std::string failure;
};
test_support::PrivateBus Debug::bus;
std::string Debug::failure;

TEST_F (Debug, FlagsFromEnvironmentAndLogging)
{
  // The sender lives while someone holds it; keep it for the whole test.
  TpDebugSender *sender = tp_debug_sender_dup ();

  EXPECT_FALSE (mudrak_debug_flag_is_set (MUDRAK_DEBUG_ROSTER));
  g_setenv ("MUDRAK_DEBUG", "roster,tls", TRUE);
  mudrak_debug_set_flags_from_env ();
  // The raw numbers pin the bit values behind the two names in the variable, not just the
  // enumerators.
  EXPECT_TRUE (mudrak_debug_flag_is_set (static_cast<MudrakDebugFlags> (0x4)));
  EXPECT_TRUE (mudrak_debug_flag_is_set (static_cast<MudrakDebugFlags> (0x4000000)));
  EXPECT_FALSE (mudrak_debug_flag_is_set (MUDRAK_DEBUG_PRESENCE));
  EXPECT_FALSE (mudrak_debug_flag_is_set (MUDRAK_DEBUG_PLUGINS));

  // The table of domains is made by the first message logged, not by setting flags: it is null
  // here and filled after the block.
  EXPECT_EQ (flag_to_domains, nullptr);
  {
    LogCapture glib_log ("mudrak", G_LOG_LEVEL_MASK);
    mudrak_log (G_LOG_LEVEL_DEBUG, MUDRAK_DEBUG_ROSTER, "roster %d", 1);
    mudrak_log (G_LOG_LEVEL_DEBUG, MUDRAK_DEBUG_PRESENCE, "presence %d", 2);
    mudrak_log (G_LOG_LEVEL_DEBUG, static_cast<MudrakDebugFlags> (0x4 | 0x1), "two flags");
    // GLib's log gets a message when at least one of its flags is on: 0x4 | 0x1 passes through
    // 0x4, while presence is off and missing here.
    EXPECT_EQ (glib_log.lines, (std::vector<std::string>{ "roster 1", "two flags" }));
  }
  ASSERT_NE (flag_to_domains, nullptr);
  EXPECT_STREQ (static_cast<const char *> (g_hash_table_lookup (flag_to_domains, GUINT_TO_POINTER (0x80000))),
      "mudrak/search");
  EXPECT_EQ (g_hash_table_size (flag_to_domains), 26u);

  // Every message reaches the sender, with the domain of a single known flag.
  auto messages = sender_messages ();
  // Three messages against two in GLib's log: the sender also holds the presence one, whose flag
  // is off.
  ASSERT_EQ (messages.size (), 3u);
  EXPECT_EQ (messages[0], std::make_tuple (std::string ("mudrak/roster"), (guint) TP_DEBUG_LEVEL_DEBUG,
                              std::string ("roster 1")));
  EXPECT_EQ (messages[1], std::make_tuple (std::string ("mudrak/presence"), (guint) TP_DEBUG_LEVEL_DEBUG,
                              std::string ("presence 2")));
  // Only the text is checked, since two flags together do not name a single domain.
  EXPECT_EQ (std::get<2> (messages[2]), "two flags");

  mudrak_debug_free ();
  EXPECT_EQ (flag_to_domains, nullptr);
  // Freeing dropped the domain table but not the flags, and setting flags adds to those already
  // on, so roster is still set beside presence.
  mudrak_debug_set_flags (MUDRAK_DEBUG_PRESENCE);
  EXPECT_TRUE (mudrak_debug_flag_is_set (MUDRAK_DEBUG_PRESENCE));
  EXPECT_TRUE (mudrak_debug_flag_is_set (MUDRAK_DEBUG_ROSTER));
  g_object_unref (sender);
}

} // namespace
