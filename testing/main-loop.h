// Ways for the libraries' tests to run the default main context
// while they wait.
#ifndef TESTING_MAIN_LOOP_H
#define TESTING_MAIN_LOOP_H

#include <glib.h>

namespace test_support {

// Runs CONTEXT (the global default one for NULL) until DONE holds; a
// stuck test ends after a generous guard with DONE still false.
template <typename Pred>
bool
run_until (GMainContext *context, Pred done, guint guard_seconds = 30)
{
  bool expired = false;
  GSource *guard = g_timeout_source_new_seconds (guard_seconds);
  g_source_set_callback (
      guard,
      [] (gpointer data) -> gboolean {
        *static_cast<bool *> (data) = true;
        return G_SOURCE_REMOVE;
      },
      &expired, nullptr);
  g_source_attach (guard, context);
  while (!done () && !expired)
    g_main_context_iteration (context, TRUE);
  g_source_destroy (guard);
  g_source_unref (guard);
  return done ();
}

// Runs the default main context until DONE holds, as above.
template <typename Pred>
bool
run_until (Pred done, guint guard_seconds = 30)
{
  return run_until (nullptr, done, guard_seconds);
}

// Runs what CONTEXT (the global default one for NULL) has ready, without
// waiting, until nothing is left.
inline void
drain (GMainContext *context = nullptr)
{
  while (g_main_context_iteration (context, FALSE))
    ;
}

// Runs the default main context for MS milliseconds.
inline void
spin (guint ms)
{
  bool over = false;
  g_timeout_add (
      ms,
      [] (gpointer data) -> gboolean {
        *static_cast<bool *> (data) = true;
        return G_SOURCE_REMOVE;
      },
      &over);
  while (!over)
    g_main_context_iteration (nullptr, TRUE);
}

// Runs CONTEXT (the global default one for NULL) without blocking until
// PRED holds, also when what it waits for happens on another thread or in
// another process; gives up after TIMEOUT_MS so that a fault shows as a
// failure, not a hang.
template <typename Pred>
bool
poll_until (GMainContext *context, Pred pred, guint timeout_ms = 5000)
{
  const gint64 end = g_get_monotonic_time () + gint64 (timeout_ms) * 1000;
  while (!pred () && g_get_monotonic_time () < end)
    if (!g_main_context_iteration (context, FALSE))
      g_usleep (500);
  return pred ();
}

// The same on the default main context.
template <typename Pred>
bool
poll_until (Pred pred, guint timeout_ms = 5000)
{
  return poll_until (nullptr, pred, timeout_ms);
}

} // namespace test_support

using test_support::poll_until;

#endif
