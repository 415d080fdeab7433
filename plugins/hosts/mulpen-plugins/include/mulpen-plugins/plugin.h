/* The interface that a loadable plug-in of the link-local connection
 * manager implements.  */
#ifndef MULPEN_PLUGINS_PLUGIN_H
#define MULPEN_PLUGINS_PLUGIN_H

#include <gio/gio.h>
#include <muvex/muvex-session.h>
#include <mulpen-plugins/plugin-connection.h>
#include <mulpen-plugins/sidecar.h>
#include <telepathy-glib/telepathy-glib.h>

G_BEGIN_DECLS

typedef struct _MulpenPlugin MulpenPlugin;
typedef struct _MulpenPluginInterface MulpenPluginInterface;

#define MULPEN_TYPE_PLUGIN (mulpen_plugin_get_type ())
#define MULPEN_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MULPEN_TYPE_PLUGIN, MulpenPlugin))
#define MULPEN_IS_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MULPEN_TYPE_PLUGIN))
#define MULPEN_PLUGIN_GET_INTERFACE(obj)                                                                     \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MULPEN_TYPE_PLUGIN, MulpenPluginInterface))

typedef void (*MulpenPluginCreateSidecarImpl) (MulpenPlugin *plugin, const gchar *sidecar_interface,
    MulpenPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/* Returns the sidecar, owned by @result (the caller takes its own
 * reference), or NULL with @error set.  */
typedef MulpenSidecar *(*MulpenPluginCreateSidecarFinishImpl) (
    MulpenPlugin *plugin, GAsyncResult *result, GError **error);
typedef void (*MulpenPluginInitializeImpl) (
    MulpenPlugin *plugin, TpBaseConnectionManager *connection_manager, gconstpointer core_functions);
typedef GPtrArray *(*MulpenPluginCreateChannelManagersImpl) (
    MulpenPlugin *plugin, TpBaseConnection *connection);

struct _MulpenPluginInterface {
  GTypeInterface parent;

  /* Used by the connection manager itself, not by this library.  */
  gpointer reserved0;
  const gchar *name;
  const gchar *version;
  const gchar *const *sidecar_interfaces;
  MulpenPluginCreateSidecarImpl create_sidecar_async;
  MulpenPluginCreateSidecarFinishImpl create_sidecar_finish;
  MulpenPluginInitializeImpl initialize;
  MulpenPluginCreateChannelManagersImpl create_channel_managers;
  /* Used by the connection manager itself, not by this library.  */
  gpointer reserved[7];
};

GType mulpen_plugin_get_type (void);

const gchar *mulpen_plugin_get_name (MulpenPlugin *plugin);
const gchar *mulpen_plugin_get_version (MulpenPlugin *plugin);
const gchar *const *mulpen_plugin_get_sidecar_interfaces (MulpenPlugin *plugin);
gboolean mulpen_plugin_implements_sidecar (MulpenPlugin *plugin, const gchar *sidecar_interface);
void mulpen_plugin_create_sidecar_async (MulpenPlugin *plugin, const gchar *sidecar_interface,
    MulpenPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
MulpenSidecar *mulpen_plugin_create_sidecar_finish (
    MulpenPlugin *plugin, GAsyncResult *result, GError **error);
void mulpen_plugin_initialize (
    MulpenPlugin *plugin, TpBaseConnectionManager *connection_manager, gconstpointer core_functions);
GPtrArray *mulpen_plugin_create_channel_managers (MulpenPlugin *plugin, TpBaseConnection *connection);

G_END_DECLS

#endif
