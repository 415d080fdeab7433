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

/* A plug-in (an object implementing the interface) and its vtable.  The
 * connection manager loads plug-ins and calls them from its main thread;
 * the functions below call the plug-in's members with the checks said.  */
typedef struct _MudrakPlugin MudrakPlugin;
typedef struct _MudrakPluginInterface MudrakPluginInterface;

#define MUDRAK_TYPE_PLUGIN (mudrak_plugin_get_type ())
#define MUDRAK_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_PLUGIN, MudrakPlugin))
#define MUDRAK_IS_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_PLUGIN))
#define MUDRAK_PLUGIN_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_PLUGIN, MudrakPluginInterface))

/* One entry of a plug-in's privacy-list map: the presence status that the
 * privacy list stands for.  A map ends with an entry whose privacy_list_name
 * is NULL.  */
typedef struct {
  const gchar *presence_status_name;
  const gchar *privacy_list_name;
} MudrakPluginPrivacyListMap;

/* Starts making the sidecar of D-Bus interface @sidecar_interface for
 * @connection and @session; @callback gets the result in the caller's main
 * context.  */
typedef void (*MudrakPluginCreateSidecarImpl) (MudrakPlugin *plugin, const gchar *sidecar_interface,
    MudrakPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/* Returns the sidecar, owned by @result (the caller takes its own
 * reference), or NULL with @error set.  */
typedef MudrakSidecar *(*MudrakPluginCreateSidecarFinishImpl) (
    MudrakPlugin *plugin, GAsyncResult *result, GError **error);
/* The plug-in's channel managers for @connection: a new array the
 * connection manager takes.  */
typedef GPtrArray *(*MudrakPluginCreateChannelManagersImpl) (
    MudrakPlugin *plugin, TpBaseConnection *connection);

/* The vtable a plug-in fills in: its name and version, the sidecar
 * interfaces it can make and the members the functions below call.  */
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

/* The interface type.  */
GType mudrak_plugin_get_type (void);
/**
 * mudrak_plugin_get_name:
 * @plugin: a #MudrakPlugin
 *
 * The plug-in's name, version, sidecar interfaces (NULL-terminated) and
 * extra presence statuses, as it declares them (owned by the plug-in).
 *
 * Returns: (transfer none): the name
 */
const gchar *mudrak_plugin_get_name (MudrakPlugin *plugin);
/**
 * mudrak_plugin_get_version:
 * @plugin: a #MudrakPlugin
 *
 * Returns: (transfer none): the version
 */
const gchar *mudrak_plugin_get_version (MudrakPlugin *plugin);
/**
 * mudrak_plugin_get_sidecar_interfaces:
 * @plugin: a #MudrakPlugin
 *
 * Returns: (transfer none) (nullable) (array zero-terminated=1): the sidecar interfaces
 */
const gchar *const *mudrak_plugin_get_sidecar_interfaces (MudrakPlugin *plugin);
/**
 * mudrak_plugin_get_custom_presence_statuses:
 * @plugin: a #MudrakPlugin
 *
 * Returns: (transfer none) (nullable): the extra presence statuses
 */
const TpPresenceStatusSpec *mudrak_plugin_get_custom_presence_statuses (MudrakPlugin *plugin);
/**
 * mudrak_plugin_implements_sidecar:
 * @plugin: a #MudrakPlugin
 * @sidecar_interface: (nullable): the D-Bus interface, or NULL
 *
 * Whether @sidecar_interface is among the plug-in's sidecar interfaces.
 */
gboolean mudrak_plugin_implements_sidecar (MudrakPlugin *plugin, const gchar *sidecar_interface);
/**
 * mudrak_plugin_create_sidecar_async:
 * @plugin: a #MudrakPlugin
 * @sidecar_interface: the D-Bus interface of the sidecar
 * @connection: the connection the sidecar serves
 * @session: the connection's XMPP session
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Asks the plug-in to make a sidecar.  A plug-in that does not list the
 * interface, or lacks either member, fails through @callback (from an idle
 * call, never within this call) with a TP_ERROR_NOT_IMPLEMENTED error.
 */
void mudrak_plugin_create_sidecar_async (MudrakPlugin *plugin, const gchar *sidecar_interface,
    MudrakPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mudrak_plugin_create_sidecar_finish:
 * @plugin: a #MudrakPlugin
 * @result: the result handed to the callback
 * @error: where the error is put, or NULL
 *
 * The new sidecar (the caller's reference), or NULL with @error set; NULL
 * with a logged warning when the plug-in lacks create_sidecar_finish.
 *
 * Returns: (transfer full) (nullable): the sidecar
 */
MudrakSidecar *mudrak_plugin_create_sidecar_finish (
    MudrakPlugin *plugin, GAsyncResult *result, GError **error);
/**
 * mudrak_plugin_implements_presence_status:
 * @plugin: a #MudrakPlugin
 * @status: (nullable): the status, or NULL
 *
 * Whether the plug-in lists a presence status called @status; the status
 * the privacy list @list_name stands for (the plug-in's string), or
 * NULL.
 */
gboolean mudrak_plugin_implements_presence_status (MudrakPlugin *plugin, const gchar *status);
/**
 * mudrak_plugin_presence_status_for_privacy_list:
 * @plugin: a #MudrakPlugin
 * @list_name: (nullable): the name of the privacy list, or NULL
 *
 * Returns: (transfer none) (nullable): the presence status
 */
const gchar *mudrak_plugin_presence_status_for_privacy_list (MudrakPlugin *plugin, const gchar *list_name);
/**
 * mudrak_plugin_create_channel_managers:
 * @plugin: a #MudrakPlugin
 * @connection: the connection the channel managers serve
 *
 * The plug-in's create_channel_managers, or NULL without it.
 *
 * Returns: (transfer full) (nullable) (element-type GObject): a new array of channel managers
 */
GPtrArray *mudrak_plugin_create_channel_managers (MudrakPlugin *plugin, TpBaseConnection *connection);

G_END_DECLS

#endif
