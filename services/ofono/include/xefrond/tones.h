/* Telephony event tones played by the tone-generator service.  */
#ifndef XEFROND_TONES_H
#define XEFROND_TONES_H

#include <xefrond/types.h>

G_BEGIN_DECLS

/* The tone player: a plain GObject (not an interface object) that adds
 * nothing public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemTones {
  GObject parent;
  ModemTonesPrivate *priv;
};
struct _ModemTonesClass {
  GObjectClass parent_class;
};
GType modem_tones_get_type (void);

#define MODEM_TYPE_TONES (modem_tones_get_type ())
#define MODEM_TONES(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_TONES, ModemTones))
#define MODEM_IS_TONES(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_TONES))

/* Called, in the default main context, once the tone service answered
 * the StopTone sent for the tone @source (an error is not reported). */
typedef void (*ModemTonesStoppedNotify) (ModemTones *self, guint source, gpointer user_data);

/**
 * modem_tones_start_full:
 * @self: a #ModemTones
 * @event: the event tone number to play; negative to play none
 * @volume: the change from the "volume" property, in dB
 * @duration: how long to play, in milliseconds; 0 plays until stopped
 * @notify: (scope async) (nullable): called when the tones stop, or NULL
 * @user_data: (closure): the data handed to @notify
 *
 * A ModemTones (g_object_new (MODEM_TYPE_TONES, NULL), unref when done)
 * plays one event tone at a time on the tone service of the system bus;
 * use it from the thread that iterates the default main context.
 *
 * start stops the current tone, then plays @event at the "volume"
 * property plus @volume (clamped to -63..0 dBm0) for @duration ms (0: until
 * stopped; event 257 at most 1200 ms) and returns the tone's id, never 0.
 * A negative @event only stops the current tone and returns 0.  @notify
 * (may be NULL) is called when the tone has stopped; without it, stopping
 * sends nothing and a tone with a duration ends on the service by
 * itself.
 */
guint modem_tones_start_full (ModemTones *self, int event, int volume, unsigned duration,
    ModemTonesStoppedNotify notify, gpointer user_data);
/**
 * modem_tones_start:
 * @self: a #ModemTones
 * @event: the event tone number to play; negative to play none
 * @duration: how long to play, in milliseconds; 0 plays until stopped
 *
 * modem_tones_start_full() at the "volume" property and without a notify.
 *
 * Returns: the tone's id, or 0 when @event is negative
 */
guint modem_tones_start (ModemTones *self, int event, unsigned duration);
/**
 * modem_tones_stop:
 * @self: a #ModemTones
 * @source: the id modem_tones_start() gave, or 0 for whichever tone plays
 *
 * Stops the current tone when @source is 0 or its id; otherwise does
 * nothing.
 */
void modem_tones_stop (ModemTones *self, guint source);
/**
 * modem_tones_is_playing:
 * @self: a #ModemTones
 * @source: the tone's id, or 0 for whichever tone plays
 *
 * For the current tone (@source 0 or its id): the milliseconds it has
 * played, at least 1, and its event number; 0 and -1 when no such tone
 * plays.
 */
guint modem_tones_is_playing (ModemTones const *self, guint source);
/**
 * modem_tones_playing_event:
 * @self: a #ModemTones
 * @source: the tone's id, or 0 for whichever tone plays
 */
int modem_tones_playing_event (ModemTones const *self, guint source);
/**
 * modem_tones_user_connection:
 * @self: a #ModemTones
 * @connected: TRUE when the call's own audio is up, FALSE when it went down
 *
 * Tells whether the call's user connection (its own audio) is up.  While
 * it is up, events 16 to 255 are tracked but not played, and a playing one
 * is stopped on the service; when it goes down, such a tone is restarted
 * for the rest of its duration.
 */
void modem_tones_user_connection (ModemTones *self, gboolean connected);

G_END_DECLS

#endif
