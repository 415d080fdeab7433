// Receiver functions the library uses internally.
#ifndef XEPRADEL_RECEIVER_PRIVATE_H
#define XEPRADEL_RECEIVER_PRIVATE_H

#include <xepradel/lomeca.h>

// As lomeca_arbiter_receive, but the receiver is not yet attached to PORT:
// the caller attaches it (lomeca_port_set_receiver) once it has its
// arbiter, so that nothing the port holds reaches it before.
G_GNUC_INTERNAL LomecaReceiver *lomeca_receiver_new_unattached (LomecaScheduler *scheduler, LomecaPort *port,
    LomecaReceiverFunc callback, gpointer user_data, GDestroyNotify notify);

// Ends RECEIVER's part in its group: from now on it refuses every message
// (its port holds them and lets it go), and the message it was told to
// wait with goes back to its port.
G_GNUC_INTERNAL void lomeca_receiver_close (LomecaReceiver *receiver);

// Drops a reference to RECEIVER that the library held; see receiver_unref
// in port.cc.
G_GNUC_INTERNAL void lomeca_receiver_release (LomecaReceiver *receiver);

// Queues WORK, a record the caller made with lomeca_record_alloc and filled in (its
// callback, data and notify), on SCHEDULER when SCHEDULER queues work the
// library's own way: it then runs and goes as a record that
// lomeca_scheduler_queue made would, freed with lomeca_thread_work_free
// after its notify.  FALSE, with nothing queued, for any other scheduler.
G_GNUC_INTERNAL gboolean lomeca_scheduler_queue_work (LomecaScheduler *scheduler, LomecaThreadWork *work);

#endif
