// Receiver functions the library uses internally.
#ifndef XEPRADEL_RECEIVER_PRIVATE_H
#define XEPRADEL_RECEIVER_PRIVATE_H

#include <xepradel/lomeca.h>

// As lomeca_arbiter_receive, but the receiver is not yet attached to PORT:
// the caller attaches it (lomeca_port_set_receiver) once it has its
// arbiter, so that nothing the port holds reaches it before.
G_GNUC_INTERNAL LomecaReceiver *lomeca_receiver_new_unattached (
    LomecaScheduler *scheduler, LomecaPort *port, LomecaReceiverFunc callback,
    gpointer user_data, GDestroyNotify notify);

#endif
