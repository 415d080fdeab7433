/* Well-behaved callers of a served object while greedy peers flood it with
 * calls they never read, against the same callers on a quiet bus (the
 * anchor), in interleaved rounds (BENCH_ROUNDS, 5 by default).  Each round
 * has CALLERS connections (40) making five GetBrightness calls each one
 * after another, each given five seconds; in the flood rounds GREEDY raw
 * connections (4) write calls as fast as the bus takes them, from a second
 * before the callers start until they are done.  Prints the calls answered
 * within their time, their median and slowest latency, and the resident
 * memory of the process (which serves the object) during the flood and a
 * second after the greedy peers have gone.
 *
 *     jamet_flood_bench [greedy peers] [callers]                          */
#include <libjamet-glib-2/nebrill-core.h>

#include "flood-fixture.h"
#include "resident-memory.h"
#include "rounds.h"
#include "roundtrip.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr const char *PATH = "/bench/display";
constexpr const char *INTERFACE = "org.nebrill.Device.Display";
constexpr gint CALLS = 5, TIMEOUT_MS = 5000;
constexpr double MB = 1024.0 * 1024.0;

struct Caller {
  GDBusConnection *connection;
  gint left, busy;
  gint64 sent_at;
  std::vector<double> *latencies;
  gint *answered;

  void
  next ()
  {
    if (left == 0)
      return;
    left--;
    busy = 1;
    sent_at = g_get_monotonic_time ();
    g_dbus_connection_call (connection, g_dbus_connection_get_unique_name (rt_server ()), PATH, INTERFACE,
        "GetBrightness", nullptr, G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, TIMEOUT_MS, nullptr, done,
        this);
  }

  static void
  done (GObject *, GAsyncResult *result, gpointer data)
  {
    auto *self = static_cast<Caller *> (data);
    GVariant *reply = g_dbus_connection_call_finish (self->connection, result, nullptr);
    gint value = 0;
    self->busy = 0;
    self->latencies->push_back ((g_get_monotonic_time () - self->sent_at) / 1000.0);
    if (reply != nullptr)
      {
        g_variant_get (reply, "(i)", &value);
        g_variant_unref (reply);
      }
    if (value == RT_FLOOD_BRIGHTNESS)
      (*self->answered)++;
    self->next ();
  }
};

struct Round {
  double answered, median_ms, slowest_ms, during_mb, after_mb;
};

Round
run_round (std::vector<Caller> &callers, gint greedy_peers)
{
  std::vector<double> latencies;
  gint answered = 0;
  std::vector<std::unique_ptr<RtGreedyPeer, void (*) (RtGreedyPeer *)>> greedy;
  for (gint i = 0; i < greedy_peers; i++)
    greedy.emplace_back (
        rt_greedy_peer_new (rt_session_bus (), g_dbus_connection_get_unique_name (rt_server ()), PATH,
            INTERFACE, "GetBrightness", G_MAXUINT),
        rt_greedy_peer_free);
  if (greedy_peers > 0)
    g_usleep (G_USEC_PER_SEC);
  for (auto &caller : callers)
    {
      caller.left = CALLS;
      caller.latencies = &latencies;
      caller.answered = &answered;
      caller.next ();
    }
  auto busy = [&] {
    for (auto &caller : callers)
      if (caller.left > 0 || caller.busy)
        return true;
    return false;
  };
  while (busy ())
    g_main_context_iteration (nullptr, TRUE);
  Round round;
  round.during_mb = test_support::resident_bytes () / MB;
  greedy.clear ();
  if (greedy_peers > 0)
    g_usleep (G_USEC_PER_SEC);
  round.after_mb = test_support::resident_bytes () / MB;
  std::sort (latencies.begin (), latencies.end ());
  round.answered = answered;
  round.median_ms = latencies[latencies.size () / 2];
  round.slowest_ms = latencies.back ();
  return round;
}

} // namespace

int
main (int argc, char **argv)
{
  gint greedy_peers = argc > 1 ? atoi (argv[1]) : 4, count = argc > 2 ? atoi (argv[2]) : 40;
  const gint rounds = bench_rounds (5);
  BenchSamples answered[2] = { BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT },
               median[2] = { BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT },
               slowest[2] = { BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT },
               during[2] = { BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT },
               after[2] = { BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT };

  rt_setup ();
  rt_flood_display_serve (PATH);
  std::vector<Caller> callers (count);
  for (auto &caller : callers)
    caller.connection = rt_flood_caller ();
  double before = test_support::resident_bytes () / MB;
  for (gint r = 0; r < rounds; r++)
    for (gint side = 0; side < 2; side++)
      {
        Round round = run_round (callers, side == 0 ? greedy_peers : 0);
        bench_samples_add (&answered[side], round.answered);
        bench_samples_add (&median[side], round.median_ms);
        bench_samples_add (&slowest[side], round.slowest_ms);
        bench_samples_add (&during[side], round.during_mb);
        bench_samples_add (&after[side], round.after_mb);
      }

  g_print ("%d greedy peers, %d callers of %d calls (of %d s at most), %d rounds; resident %.1f MB before;\n"
           "anchor: the same callers on a quiet bus\n",
      greedy_peers, count, CALLS, TIMEOUT_MS / 1000, rounds, before);
  bench_print_header (stdout, "");
  bench_print_row (stdout, "calls answered", &answered[0], &answered[1], BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "median latency (ms)", &median[0], &median[1], BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "slowest latency (ms)", &slowest[0], &slowest[1], BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "resident, flood (MB)", &during[0], &during[1], BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "resident, after (MB)", &after[0], &after[1], BENCH_LOWER_IS_BETTER);
  return 0;
}
