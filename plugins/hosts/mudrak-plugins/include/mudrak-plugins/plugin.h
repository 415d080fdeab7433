/* The interface that a loadable plug-in of the connection manager
 * implements.  */
#ifndef MUDRAK_PLUGINS_PLUGIN_H
#define MUDRAK_PLUGINS_PLUGIN_H

#include <gio/gio.h>
#include <muvex/muvex-session.h>
#include <mudrak-plugins/plugin-connection.h>
#include <mudrak-plugins/sidecar.h>
#include <telepathy-glib/telepathy-glib.h>

G_BEGIN_DECLS

typedef struct _MudrakPlugin MudrakPlugin;
typedef struct _MudrakPluginInterface MudrakPluginInterface;

#define MUDRAK_TYPE_PLUGIN (mudrak_plugin_get_type ())
#define MUDRAK_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_PLUGIN, MudrakPlugin))
#define MUDRAK_IS_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_PLUGIN))
#define MUDRAK_PLUGIN_GET_INTERFACE(obj)                                                                     \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_PLUGIN, MudrakPluginInterface))

/* One entry of a plug-in's privacy-list map: the presence status that the
 * privacy list stands for.  A map ends with an entry whose privacy_list_name
 * is NULL.  */
typedef struct {
  const gchar *presence_status_name;
  const gchar *privacy_list_name;
} MudrakPluginPrivacyListMap;

typedef void (*MudrakPluginCreateSidecarImpl) (MudrakPlugin *plugin, const gchar *sidecar_interface,
    MudrakPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/* Returns the sidecar, owned by @result (the caller takes its own
 * reference), or NULL with @error set.  */
typedef MudrakSidecar *(*MudrakPluginCreateSidecarFinishImpl) (
    MudrakPlugin *plugin, GAsyncResult *result, GError **error);
typedef GPtrArray *(*MudrakPluginCreateChannelManagersImpl) (
    MudrakPlugin *plugin, TpBaseConnection *connection);

struct _MudrakPluginInterface {
  GTypeInterface parent;

  const gchar *name;
  const gchar *const *sidecar_interfaces;
  MudrakPluginCreateSidecarImpl create_sidecar_async;
  MudrakPluginCreateSidecarFinishImpl create_sidecar_finish;
  const gchar *version;
  /* Ended by an entry whose name is NULL; may be NULL.  */
  const TpPresenceStatusSpec *presence_statuses;
  /* Ended by an entry whose privacy_list_name is NULL; may be NULL.  */
  const MudrakPluginPrivacyListMap *privacy_list_map;
  MudrakPluginCreateChannelManagersImpl create_channel_managers;
};

GType mudrak_plugin_get_type (void);

const gchar *mudrak_plugin_get_name (MudrakPlugin *plugin);
const gchar *mudrak_plugin_get_version (MudrakPlugin *plugin);
const gchar *const *mudrak_plugin_get_sidecar_interfaces (MudrakPlugin *plugin);
const TpPresenceStatusSpec *mudrak_plugin_get_custom_presence_statuses (MudrakPlugin *plugin);
gboolean mudrak_plugin_implements_sidecar (MudrakPlugin *plugin, const gchar *sidecar_interface);
void mudrak_plugin_create_sidecar_async (MudrakPlugin *plugin, const gchar *sidecar_interface,
    MudrakPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
MudrakSidecar *mudrak_plugin_create_sidecar_finish (
    MudrakPlugin *plugin, GAsyncResult *result, GError **error);
gboolean mudrak_plugin_implements_presence_status (MudrakPlugin *plugin, const gchar *status);
const gchar *mudrak_plugin_presence_status_for_privacy_list (MudrakPlugin *plugin, const gchar *list_name);
GPtrArray *mudrak_plugin_create_channel_managers (MudrakPlugin *plugin, TpBaseConnection *connection);

G_END_DECLS

#endif
