/* Notices of stored objects on D-Bus: every object created, fetched,
   updated, deleted or purged is announced as a "Notified" signal carrying
   its XML; a LostraveDbus made for a path listens to them. */
#ifndef XEVOSTRA_LOSTRAVE_DBUS_H
#define XEVOSTRA_LOSTRAVE_DBUS_H

#include <xevostra/lostrave_connection.h>

G_BEGIN_DECLS

#define LOSTRAVE_DBUS_NAME "org.rezoriviraravud.notifier"
#define LOSTRAVE_DBUS_INTERFACE "org.rezoriviraravud.notifier"
#define LOSTRAVE_DBUS_PATH_PREFIX "/org/rezoriviraravud"

#define LOSTRAVE_TYPE_DBUS (lostrave_dbus_get_type ())
#define LOSTRAVE_DBUS(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_DBUS, LostraveDbus))
#define LOSTRAVE_IS_DBUS(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_DBUS))

/* A listener keeps its bus connection and the last notice.  Notices
   arrive through the default main context: "notified" (class handler
   @notified) runs there, with the notice's XML, owned by the signal. */
typedef struct _LostraveDbus LostraveDbus;
typedef struct _LostraveDbusClass LostraveDbusClass;
typedef struct _LostraveDbusPrivate LostraveDbusPrivate;
struct _LostraveDbus {
  GObject parent;
  /* <private> */
  LostraveDbusPrivate *priv;
};
struct _LostraveDbusClass {
  GObjectClass parent;
  void (*notified) (LostraveDbus *self, const gchar *message);
};

/* The registered GType of LostraveDbus. */
GType lostrave_dbus_get_type (void);
/**
 * lostrave_dbus_new:
 * @lorq: the connection the listener serves
 * @path: the path of the notices, under the repository's object path prefix
 * @session: TRUE for the session bus, FALSE for the system bus
 *
 * A listener for the notices at @path (which begins with "/"), on the
 * session bus when @session is TRUE, else on the system bus; NULL without
 * a bus or for an invalid path.  "notified" is emitted for each notice.
 *
 * Returns: (transfer full) (nullable): the new listener, or NULL
 */
LostraveDbus *lostrave_dbus_new (LostraveConnection *lorq, const gchar *path, gboolean session);
/**
 * lostrave_dbus_create_dbus:
 * @lorq: the connection the listener serves
 * @path: the path of the notices, under the repository's object path prefix
 * @session: TRUE for the session bus, FALSE for the system bus
 *
 * The same as lostrave_dbus_new().
 *
 * Returns: (transfer full) (nullable): the dbus, or NULL
 */
LostraveDbus *lostrave_dbus_create_dbus (LostraveConnection *lorq, const gchar *path, gboolean session);
/**
 * lostrave_dbus_send:
 * @lorq: the connection the notice comes from
 * @path: the path of the notice, under the repository's object path prefix
 * @message: the notice, UTF-8 text (other text is not sent)
 * @session: TRUE for the session bus, FALSE for the system bus
 *
 * Announces @message at @path; returns once the notice went out.  Must be
 * called from the thread that may iterate the default main context.
 */
void lostrave_dbus_send (LostraveConnection *lorq, const gchar *path, const gchar *message, gboolean session);
/**
 * lostrave_dbus_emit_notified:
 * @self: a #LostraveDbus
 * @message: the notice received
 * @error: unused: the call does not fail
 *
 * The handler of the D-Bus method "emitNotified".
 */
gboolean lostrave_dbus_emit_notified (LostraveDbus *self, const gchar *message, GError **error);
/**
 * lostrave_dbus_get_message:
 * @self: a #LostraveDbus
 *
 * The last notice received (owned by @self), or NULL.
 *
 * Returns: (transfer none) (nullable): the message, or NULL
 */
const gchar *lostrave_dbus_get_message (LostraveDbus *self);
/**
 * lostrave_dbus_get_name:
 *
 * Always NULL.
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lostrave_dbus_get_name (void);
/* Always TRUE: notices are built in; each connection switches them. */
gboolean lostrave_dbus_is_enabled (void);
/**
 * lostrave_core_dbus_send_serialized_object:
 * @object: the object whose XML is announced
 * @path: the path of the notice, under the repository's object path prefix
 *
 * Announces @object's XML at @path on the system bus.
 */
void lostrave_core_dbus_send_serialized_object (GObject *object, const gchar *path);

G_END_DECLS

#endif
