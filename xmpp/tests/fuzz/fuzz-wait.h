// Waiting in the harnesses for an asynchronous call to finish.  Their
// streams never wait for anything, so a call that does not end within a
// bound number of main-loop turns is a hang, reported as a crash.
#ifndef MUVEX_TESTS_FUZZ_WAIT_H
#define MUVEX_TESTS_FUZZ_WAIT_H

#include <gio/gio.h>

struct FuzzWait {
  gboolean done = FALSE;
  GAsyncResult *result = nullptr;
};

/* The callback of an asynchronous call whose user data is a FuzzWait: keeps
 * a reference to the call's result, for its finish function. */
static inline void
fuzz_wait_done (GObject *, GAsyncResult *res, gpointer data)
{
  FuzzWait *w = static_cast<FuzzWait *> (data);
  w->result = G_ASYNC_RESULT (g_object_ref (res));
  w->done = TRUE;
}

/* Runs the default main context until @w is done, at most @turns times;
 * @w can then wait for another call. */
static inline void
fuzz_wait (FuzzWait *w, gint turns)
{
  for (gint i = 0; !w->done; i++)
    {
      if (i > turns)
        __builtin_trap ();
      g_main_context_iteration (nullptr, FALSE);
    }
  w->done = FALSE;
}

#endif
