/* A raw bus connection that floods a service with calls: it authenticates,
 * says hello and then writes the same method call, each with a serial of
 * its own, as fast as the bus takes them, never reading anything after the
 * authentication (so the replies pile up on the bus's side). */
#ifndef GREEDY_PEER_H
#define GREEDY_PEER_H

#include <gio/gio.h>

G_BEGIN_DECLS

typedef struct _RtGreedyPeer RtGreedyPeer;

/* Connects to the bus at ADDRESS and starts writing CALLS calls of METHOD
 * (no arguments) to the object PATH of SERVICE from a thread of its own. */
RtGreedyPeer *rt_greedy_peer_new (const gchar *address, const gchar *service, const gchar *path,
    const gchar *interface_name, const gchar *method, guint calls);
/* The calls written so far. */
guint rt_greedy_peer_written (RtGreedyPeer *peer);
/* Stops writing and closes the connection. */
void rt_greedy_peer_free (RtGreedyPeer *peer);

G_END_DECLS

#endif
