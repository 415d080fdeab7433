/* The connection object as the link-local connection manager offers it to
 * plug-ins.  */
#ifndef MULPEN_PLUGINS_PLUGIN_CONNECTION_H
#define MULPEN_PLUGINS_PLUGIN_CONNECTION_H

#include <glib-object.h>
#include <muvex/muvex-session.h>

G_BEGIN_DECLS

typedef struct _MulpenPluginConnection MulpenPluginConnection;
typedef struct _MulpenPluginConnectionInterface MulpenPluginConnectionInterface;

#define MULPEN_TYPE_PLUGIN_CONNECTION (mulpen_plugin_connection_get_type ())
#define MULPEN_PLUGIN_CONNECTION(obj)                                                                        \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MULPEN_TYPE_PLUGIN_CONNECTION, MulpenPluginConnection))
#define MULPEN_IS_PLUGIN_CONNECTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MULPEN_TYPE_PLUGIN_CONNECTION))
#define MULPEN_PLUGIN_CONNECTION_GET_IFACE(obj)                                                              \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MULPEN_TYPE_PLUGIN_CONNECTION, MulpenPluginConnectionInterface))

typedef MuvexSession *(*MulpenPluginConnectionGetSessionImpl) (MulpenPluginConnection *plugin_connection);
typedef const gchar *(*MulpenPluginConnectionGetNameImpl) (MulpenPluginConnection *plugin_connection);

struct _MulpenPluginConnectionInterface {
  GTypeInterface parent;

  MulpenPluginConnectionGetSessionImpl get_session;
  MulpenPluginConnectionGetNameImpl get_name;
};

GType mulpen_plugin_connection_get_type (void);

MuvexSession *mulpen_plugin_connection_get_session (MulpenPluginConnection *plugin_connection);
const gchar *mulpen_plugin_connection_get_name (MulpenPluginConnection *plugin_connection);

G_END_DECLS

#endif
