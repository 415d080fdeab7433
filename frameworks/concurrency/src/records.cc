// Reuse of the small records that pass between threads: a work record is
// made by the thread that queues it and let go of by the worker that ran
// it, so each thread's allocator would see only one side of the traffic.
#include "records-private.h"

#include <cstring>
#include <mutex>

namespace {
struct Record {
  Record *next;
};

// Records move between threads in batches of this many.
constexpr guint BATCH = 32;
// Batches kept for any thread; past these, records go back to the
// allocator.
constexpr guint MAX_SPARE = 64;

std::mutex spare_lock;
Record *spare[MAX_SPARE];
guint spare_count;

// Plain data, so that it stays usable however late in a thread's exit a
// record goes (GLib's own thread data is released after C++'s).
struct Kept {
  Record *first;
  guint count;
  bool registered;
  bool gone;
};
LOMECA_THREAD_DATA Kept kept;

void
release (Record *chain)
{
  while (chain)
    {
      Record *next = chain->next;
      g_free (chain);
      chain = next;
    }
}

/* Hands a batch of records to the shared spares, or frees it when they
 * are full. */
void
give_to_spares (Record *batch)
{
  spare_lock.lock ();
  bool taken = spare_count < MAX_SPARE;
  if (taken)
    spare[spare_count++] = batch;
  spare_lock.unlock ();
  if (!taken)
    release (batch);
}

// At the thread's exit its records become spares, or go.
struct Exit {
  ~Exit ()
  {
    kept.gone = true;
    Record *chain = kept.first;
    kept.first = NULL;
    kept.count = 0;
    while (chain)
      {
        Record *batch = chain, *last = chain;
        for (guint i = 1; i < BATCH && last->next; i++)
          last = last->next;
        chain = last->next;
        last->next = NULL;
        give_to_spares (batch);
      }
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
  if (G_UNLIKELY (!k.first))
    {
      if (G_UNLIKELY (k.gone))
        return g_malloc (LOMECA_RECORD_SIZE);
      if (!k.registered)
        enroll ();
      spare_lock.lock ();
      if (spare_count)
        {
          k.first = spare[--spare_count];
          k.count = BATCH;
        }
      spare_lock.unlock ();
      if (!k.first)
        return g_malloc (LOMECA_RECORD_SIZE);
    }
  Record *record = k.first;
  k.first = record->next;
  k.count--;
  return record;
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
  auto *record = static_cast<Record *> (data);
  record->next = k.first;
  k.first = record;
  if (G_LIKELY (++k.count < 2 * BATCH))
    return;
  // Keep one batch; the other goes to the spares.
  Record *last = k.first;
  for (guint i = 1; i < BATCH; i++)
    last = last->next;
  Record *batch = k.first;
  k.first = last->next;
  last->next = NULL;
  k.count -= BATCH;
  give_to_spares (batch);
}
