/* Telephony event tones played by the tone-generator service.  */
#ifndef XEFROND_TONES_H
#define XEFROND_TONES_H

#include <xefrond/types.h>

G_BEGIN_DECLS

struct _ModemTones
{
  GObject parent;
  ModemTonesPrivate *priv;
};

struct _ModemTonesClass
{
  GObjectClass parent_class;
};

GType modem_tones_get_type (void);

#define MODEM_TYPE_TONES (modem_tones_get_type ())
#define MODEM_TONES(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_TONES, ModemTones))
#define MODEM_IS_TONES(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_TONES))

typedef void (*ModemTonesStoppedNotify) (ModemTones *self, guint source, gpointer user_data);

guint modem_tones_start_full (ModemTones *self, int event, int volume, unsigned duration,
                              ModemTonesStoppedNotify notify, gpointer user_data);
guint modem_tones_start (ModemTones *self, int event, unsigned duration);
void modem_tones_stop (ModemTones *self, guint source);
guint modem_tones_is_playing (ModemTones const *self, guint source);
int modem_tones_playing_event (ModemTones const *self, guint source);
void modem_tones_user_connection (ModemTones *self, gboolean connected);

G_END_DECLS

#endif
