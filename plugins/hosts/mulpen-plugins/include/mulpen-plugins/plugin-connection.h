/* The connection object as the link-local connection manager offers it to
 * plug-ins.  The connection manager implements the interface; the
 * functions below only call its members (an object without the interface,
 * or a member left NULL, logs a critical warning and NULL is returned).
 * Plug-ins use it from the connection manager's main thread.  */
#ifndef MULPEN_PLUGINS_PLUGIN_CONNECTION_H
#define MULPEN_PLUGINS_PLUGIN_CONNECTION_H

#include <glib-object.h>
#include <muvex/muvex-session.h>

G_BEGIN_DECLS

/* The connection and its vtable.  */
typedef struct _MulpenPluginConnection MulpenPluginConnection;
typedef struct _MulpenPluginConnectionInterface MulpenPluginConnectionInterface;

#define MULPEN_TYPE_PLUGIN_CONNECTION (mulpen_plugin_connection_get_type ())
#define MULPEN_PLUGIN_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MULPEN_TYPE_PLUGIN_CONNECTION, MulpenPluginConnection))
#define MULPEN_IS_PLUGIN_CONNECTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MULPEN_TYPE_PLUGIN_CONNECTION))
#define MULPEN_PLUGIN_CONNECTION_GET_IFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MULPEN_TYPE_PLUGIN_CONNECTION, MulpenPluginConnectionInterface))

/* The members' types, one per function below.  */
typedef MuvexSession *(*MulpenPluginConnectionGetSessionImpl) (MulpenPluginConnection *plugin_connection);
typedef const gchar *(*MulpenPluginConnectionGetNameImpl) (MulpenPluginConnection *plugin_connection);

/* The vtable a connection fills in.  */
struct _MulpenPluginConnectionInterface {
  GTypeInterface parent;

  MulpenPluginConnectionGetSessionImpl get_session;
  MulpenPluginConnectionGetNameImpl get_name;
};

/* The interface type.  */
GType mulpen_plugin_connection_get_type (void);

/**
 * mulpen_plugin_connection_get_session:
 * @plugin_connection: a #MulpenPluginConnection
 *
 * The connection's XMPP session (transfer none), or NULL while it has
 * none.
 *
 * Returns: (transfer none) (nullable): the session
 */
MuvexSession *mulpen_plugin_connection_get_session (MulpenPluginConnection *plugin_connection);
/**
 * mulpen_plugin_connection_get_name:
 * @plugin_connection: a #MulpenPluginConnection
 *
 * The connection's name, owned by the connection.
 *
 * Returns: (transfer none): the name
 */
const gchar *mulpen_plugin_connection_get_name (MulpenPluginConnection *plugin_connection);

G_END_DECLS

#endif
