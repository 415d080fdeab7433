// Reuse of the small records that pass between threads: a work record is
// made by the thread that queues it and let go of by the worker that ran
// it, so each thread's allocator would see only one side of the traffic.
#include "records-private.h"

#include <cstring>
#include <mutex>

namespace {
// Records move between threads in batches of this many.
constexpr guint BATCH = 32;
// Batches kept for any thread; past these, records go back to the
// allocator.  Room for what a burst of work keeps in flight (two records
// an item queued from outside the workers, while they are behind): with
// less, a thread posting faster than the workers run made most of each
// burst's records through the allocator again, from memory the workers
// had just freed to it, and that was a fifth of the posting thread's time.
// At most 2 MiB are kept.
constexpr guint MAX_SPARE = 1024;

// Records are kept as arrays of their addresses, not chained through
// themselves: a record a thread takes was mostly let go of on another
// thread, and reading a link out of it would wait for its memory to come
// over, where writing into it, as its new user does next, need not.
std::mutex spare_lock;
gpointer spare[MAX_SPARE][BATCH];
guint spare_count;

// Plain data, so that it stays usable however late in a thread's exit a
// record goes (GLib's own thread data is released after C++'s).
struct Kept {
  gpointer records[2 * BATCH];
  guint count;
  bool registered;
  bool gone;
};
LOMECA_THREAD_DATA Kept kept;

/* Hands the batch at BATCH to the shared spares, or frees it when they
 * are full. */
void
give_to_spares (gpointer *batch)
{
  spare_lock.lock ();
  bool taken = spare_count < MAX_SPARE;
  if (taken)
    memcpy (spare[spare_count++], batch, sizeof spare[0]);
  spare_lock.unlock ();
  if (!taken)
    for (guint i = 0; i < BATCH; i++)
      g_free (batch[i]);
}

// At the thread's exit its records become spares, or go.
struct Exit {
  ~Exit ()
  {
    kept.gone = true;
    guint n = kept.count;
    kept.count = 0;
    while (n >= BATCH)
      {
        n -= BATCH;
        give_to_spares (kept.records + n);
      }
    for (guint i = 0; i < n; i++)
      g_free (kept.records[i]);
  }
};
thread_local Exit exit_hook;

void
enroll ()
{
  kept.registered = true;
  // Touching it registers its destructor for this thread.
  Exit *volatile hook = &exit_hook;
  (void) hook;
}
} // namespace

gpointer
lomeca_record_alloc (void)
{
  Kept &k = kept;
  if (G_UNLIKELY (k.count == 0))
    {
      if (G_UNLIKELY (k.gone))
        return g_malloc (LOMECA_RECORD_SIZE);
      if (!k.registered)
        enroll ();
      spare_lock.lock ();
      if (spare_count)
        {
          memcpy (k.records, spare[--spare_count], sizeof spare[0]);
          k.count = BATCH;
        }
      spare_lock.unlock ();
      if (k.count == 0)
        return g_malloc (LOMECA_RECORD_SIZE);
    }
  return k.records[--k.count];
}

gpointer
lomeca_record_alloc0 (void)
{
  return memset (lomeca_record_alloc (), 0, LOMECA_RECORD_SIZE);
}

void
lomeca_record_free (gpointer data)
{
  if (!data)
    return;
  Kept &k = kept;
  if (G_UNLIKELY (k.gone))
    {
      g_free (data);
      return;
    }
  if (G_UNLIKELY (!k.registered))
    enroll ();
  if (G_UNLIKELY (k.count == 2 * BATCH))
    {
      // Keep one batch; the other goes to the spares.
      k.count = BATCH;
      give_to_spares (k.records + BATCH);
    }
  k.records[k.count++] = data;
}
