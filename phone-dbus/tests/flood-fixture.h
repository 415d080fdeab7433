/* Fixture of the call-flood test and benchmark: the served object and the
 * greedy peers.
 *
 * A greedy peer is a raw bus connection that floods a service with calls:
 * it authenticates,
 * says hello and then writes the same method call, each with a serial of
 * its own, as fast as the bus takes them, never reading anything after the
 * authentication (so the replies pile up on the bus's side). */
#ifndef FLOOD_FIXTURE_H
#define FLOOD_FIXTURE_H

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

/* A new connection to the private bus, for a caller that reads its replies. */
GDBusConnection *rt_flood_caller (void);

/* A display (sync flavour) whose GetBrightness answers RT_FLOOD_BRIGHTNESS
 * at once, registered at PATH on the server connection (rt_serve). */
#define RT_FLOOD_BRIGHTNESS 63
guint rt_flood_display_serve (const gchar *path);
/* The GetBrightness calls the displays have answered. */
gint rt_flood_display_served (void);
/* While HOLD is set, GetBrightness waits in the serving thread. */
void rt_flood_display_hold (gboolean hold);

G_END_DECLS

#endif
