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

/**
 * rt_greedy_peer_new:
 * @address: the bus address
 * @service: the bus name called
 * @path: the object path called
 * @interface_name: the D-Bus interface of the method
 * @method: the method's name
 * @calls: the number of calls written
 *
 * Connects to the bus at ADDRESS and starts writing CALLS calls of METHOD (no arguments) to the
 * object PATH of SERVICE from a thread of its own.
 *
 * Returns: (transfer full): the peer; free it with rt_greedy_peer_free()
 */
RtGreedyPeer *rt_greedy_peer_new (const gchar *address, const gchar *service, const gchar *path,
    const gchar *interface_name, const gchar *method, guint calls);
/**
 * rt_greedy_peer_written:
 * @peer: a #RtGreedyPeer
 *
 * The calls written so far.
 *
 * Returns: the calls written so far
 */
guint rt_greedy_peer_written (RtGreedyPeer *peer);
/**
 * rt_greedy_peer_free:
 * @peer: the peer to stop and free
 *
 * Stops writing and closes the connection.
 */
void rt_greedy_peer_free (RtGreedyPeer *peer);

/**
 * rt_flood_caller:
 *
 * A new connection to the private bus, for a caller that reads its replies.
 *
 * Returns: (transfer full): the connection
 */
GDBusConnection *rt_flood_caller (void);

/* A display (sync flavour) whose GetBrightness answers RT_FLOOD_BRIGHTNESS
 * at once, registered at PATH on the server connection (rt_serve). */
#define RT_FLOOD_BRIGHTNESS 63
/**
 * rt_flood_display_serve:
 * @path: the object path
 *
 * Returns: the registration id
 */
guint rt_flood_display_serve (const gchar *path);
/* The GetBrightness calls the displays have answered. */
gint rt_flood_display_served (void);
/**
 * rt_flood_display_hold:
 * @hold: TRUE to hold the calls, FALSE to let them go
 *
 * While HOLD is set, GetBrightness waits in the serving thread.
 */
void rt_flood_display_hold (gboolean hold);

G_END_DECLS

#endif
