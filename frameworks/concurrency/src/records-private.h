// Small records the library makes and lets go of on different threads.
#ifndef XEPRADEL_RECORDS_PRIVATE_H
#define XEPRADEL_RECORDS_PRIVATE_H

#include <glib.h>

// The size of every record: room for a work record with what a delivery
// or a task's round of handling keeps beside it, and for a message.
#define LOMECA_RECORD_SIZE 64

// A record of LOMECA_RECORD_SIZE bytes, its content undefined; and one
// zeroed.  Records are reused: a thread keeps those it let go of for the
// next it makes, and hands a batch to the process-wide spares when it
// holds many, which threads that make more than they let go of (a thread
// posting work that workers run) take from.
G_GNUC_INTERNAL gpointer lomeca_record_alloc (void);
G_GNUC_INTERNAL gpointer lomeca_record_alloc0 (void);
// Lets go of RECORD, made by one of the above, on any thread.
G_GNUC_INTERNAL void lomeca_record_free (gpointer record);

// Thread data read on every record, message or task step: reached without
// a call through the dynamic linker (the library is linked, not opened).
#define LOMECA_THREAD_DATA thread_local __attribute__ ((tls_model ("initial-exec")))

#endif
