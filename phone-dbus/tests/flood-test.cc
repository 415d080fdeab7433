// A served object under a call flood on a real private bus: peers that send
// calls as fast as they can and never read their replies must not starve the
// peers that do, nor make the service hold memory for their backlog.
#include <libjamet-glib-2/nebrill-core.h>

#include "flood-fixture.h"
#include "resident-memory.h"
#include "roundtrip.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char *PATH = "/flood/display";
constexpr const char *INTERFACE = "org.nebrill.Device.Display";
// The number of calls of one peer the service holds at once.
constexpr gint PEER_BOUND = 128;

const gchar *
service_name ()
{
  return g_dbus_connection_get_unique_name (rt_server ());
}

void
register_display ()
{
  static guint id;
  if (id == 0)
    id = rt_flood_display_serve (PATH);
}

// Runs the default main context until DONE holds, failing after a minute.
template <typename Done>
void
wait_for (Done done, const char *what)
{
  gint64 deadline = g_get_monotonic_time () + 60 * G_USEC_PER_SEC;
  while (!done ())
    {
      if (g_get_monotonic_time () > deadline)
        g_error ("still waiting for %s", what);
      if (!g_main_context_iteration (nullptr, FALSE))
        g_usleep (2000);
    }
}

/* Each call of a well-behaved peer must be answered within this, however
 * busy the machine: far beyond what a call waits for the bus beside the
 * flood, far below the backlog of an unbounded one. */
constexpr gint CALL_TIMEOUT_MS = 10000;

// A peer that reads its replies: CALLS calls one after another, each
// checked as it comes back.
struct PoliteCaller {
  GDBusConnection *connection = nullptr;
  gint left = 0, right = 0;
  bool busy = false;
  gint64 slowest = 0, sent_at = 0;
  std::string failure;

  void
  next ()
  {
    if (left == 0)
      return;
    left--;
    busy = true;
    sent_at = g_get_monotonic_time ();
    g_dbus_connection_call (connection, service_name (), PATH, INTERFACE, "GetBrightness", nullptr,
        G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr, answered, this);
  }

  static void
  answered (GObject *, GAsyncResult *result, gpointer data)
  {
    auto *self = static_cast<PoliteCaller *> (data);
    GError *error = nullptr;
    GVariant *reply = g_dbus_connection_call_finish (self->connection, result, &error);
    self->busy = false;
    self->slowest = MAX (self->slowest, g_get_monotonic_time () - self->sent_at);
    if (reply == nullptr)
      {
        self->failure = error->message;
        g_error_free (error);
        self->left = 0;
        return;
      }
    gint value = 0;
    g_variant_get (reply, "(i)", &value);
    g_variant_unref (reply);
    if (value == RT_FLOOD_BRIGHTNESS)
      self->right++;
    else
      self->failure = "wrong brightness " + std::to_string (value);
    self->next ();
  }
};

void
test_flood ()
{
  constexpr gint GREEDY = 4, FLOOD = 200 * PEER_BOUND, POLITE = 16, CALLS = 5;
  // Resident growth the flood may cost the service, and what may stay.
  constexpr uint64_t MB = 1024 * 1024, FLOOD_GROWTH = 32 * MB, KEPT = 16 * MB;

  register_display ();
  std::vector<PoliteCaller> callers (POLITE);
  for (auto &caller : callers)
    caller.connection = rt_flood_caller ();
  uint64_t before = test_support::resident_bytes ();
  {
    std::vector<std::unique_ptr<RtGreedyPeer, void (*) (RtGreedyPeer *)>> greedy;
    for (gint i = 0; i < GREEDY; i++)
      greedy.emplace_back (
          rt_greedy_peer_new (rt_session_bus (), service_name (), PATH, INTERFACE, "GetBrightness", FLOOD),
          rt_greedy_peer_free);
    // The flood is in full swing once each greedy peer has sent many
    // times what the service holds of it, and the service has served them;
    // the well-behaved peers call while the greedy ones go on.
    gint start = rt_flood_display_served ();
    wait_for (
        [&] {
          for (auto &peer : greedy)
            if (rt_greedy_peer_written (peer.get ()) < 40 * PEER_BOUND)
              return false;
          return rt_flood_display_served () - start > GREEDY * PEER_BOUND;
        },
        "the flood");

    for (auto &caller : callers)
      {
        caller.left = CALLS;
        caller.next ();
      }
    wait_for (
        [&] {
          for (auto &caller : callers)
            if (caller.left > 0 || caller.busy)
              return false;
          return true;
        },
        "the well-behaved peers");
    uint64_t during = test_support::resident_bytes ();
    gint64 slowest = 0;
    for (auto &caller : callers)
      {
        g_assert_cmpstr (caller.failure.c_str (), ==, "");
        g_assert_cmpint (caller.right, ==, CALLS);
        slowest = MAX (slowest, caller.slowest);
      }
    g_test_message ("slowest call %" G_GINT64_FORMAT " ms; resident %" G_GUINT64_FORMAT
                    " MB before, %" G_GUINT64_FORMAT " MB during the flood",
        slowest / 1000, before / MB, during / MB);
    g_assert_cmpuint (during, <, before + FLOOD_GROWTH);
  }
  // The greedy peers are gone: what they held goes back.
  wait_for ([&] { return test_support::resident_bytes () < before + KEPT; }, "the memory of the flood");
  for (auto &caller : callers)
    g_object_unref (caller.connection);
}

// One peer that sends far more calls at once than the service holds: the
// calls past the bound are refused at once, those within it are served,
// and once they are the peer is served again.
void
test_peer_bound ()
{
  constexpr gint CALLS = 3 * PEER_BOUND;
  register_display ();
  GDBusConnection *peer = rt_flood_caller ();
  GError *error = nullptr;

  struct Tally {
    gint right = 0, refused = 0, other = 0;
  } tally;
  auto answered = [] (GObject *source, GAsyncResult *result, gpointer data) {
    auto *tally = static_cast<Tally *> (data);
    GError *error = nullptr;
    GVariant *reply = g_dbus_connection_call_finish (G_DBUS_CONNECTION (source), result, &error);
    if (reply != nullptr)
      {
        gint value = 0;
        g_variant_get (reply, "(i)", &value);
        g_variant_unref (reply);
        (value == RT_FLOOD_BRIGHTNESS ? tally->right : tally->other)++;
        return;
      }
    gchar *name = g_dbus_error_get_remote_error (error);
    (g_strcmp0 (name, "org.freedesktop.DBus.Error.LimitsExceeded") == 0 ? tally->refused : tally->other)++;
    g_free (name);
    g_error_free (error);
  };

  rt_flood_display_hold (TRUE);
  for (gint i = 0; i < CALLS; i++)
    g_dbus_connection_call (peer, service_name (), PATH, INTERFACE, "GetBrightness", nullptr,
        G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, answered, &tally);
  wait_for ([&] { return tally.refused + tally.other >= CALLS - PEER_BOUND; }, "the refusals");
  rt_flood_display_hold (FALSE);
  wait_for ([&] { return tally.right + tally.refused + tally.other == CALLS; }, "the held calls");
  g_assert_cmpint (tally.other, ==, 0);
  g_assert_cmpint (tally.refused, ==, CALLS - PEER_BOUND);
  g_assert_cmpint (tally.right, ==, PEER_BOUND);

  // Answered calls no longer count: a full bound more is served.
  auto full_bound_served = [&] {
    tally = Tally ();
    for (gint i = 0; i < PEER_BOUND; i++)
      g_dbus_connection_call (peer, service_name (), PATH, INTERFACE, "GetBrightness", nullptr,
          G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, answered, &tally);
    wait_for ([&] { return tally.right + tally.refused + tally.other == PEER_BOUND; }, "the next calls");
    g_assert_cmpint (tally.other, ==, 0);
    return tally.right == PEER_BOUND;
  };
  g_assert_true (full_bound_served ());

  // Calls that want no reply count until they are served, past the bound
  // they are dropped, and once served they no longer count either.  The
  // call with a reply behind them is refused once they have all come in.
  gint start = rt_flood_display_served (), normal = 0;
  rt_flood_display_hold (TRUE);
  for (gint i = 0; i < CALLS; i++)
    {
      GDBusMessage *call = g_dbus_message_new_method_call (service_name (), PATH, INTERFACE, "GetBrightness");
      g_dbus_message_set_flags (call, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
      g_dbus_connection_send_message (peer, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, &error);
      g_assert_no_error (error);
      g_object_unref (call);
    }
  tally = Tally ();
  g_dbus_connection_call (peer, service_name (), PATH, INTERFACE, "GetBrightness", nullptr,
      G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, answered, &tally);
  wait_for ([&] { return tally.right + tally.refused + tally.other == 1; }, "the call behind them");
  g_assert_cmpint (tally.refused, ==, 1);
  rt_flood_display_hold (FALSE);
  // The last of them may still be on its way out of the serving thread.
  wait_for (
      [&] {
        bool served = full_bound_served ();
        normal += tally.right;
        return served;
      },
      "a full bound served after the calls without reply");
  g_assert_cmpint (rt_flood_display_served () - start, ==, PEER_BOUND + normal);
  g_object_unref (peer);
}

} // namespace

int
main (int argc, char **argv)
{
  g_test_init (&argc, &argv, nullptr);
  rt_setup ();
  g_test_add_func ("/flood/peer-bound", test_peer_bound);
  g_test_add_func ("/flood/greedy-peers", test_flood);
  return g_test_run ();
}
