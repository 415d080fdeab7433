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

/* A plug-in (an object implementing the interface) and its vtable.  The
 * connection manager loads plug-ins and calls them from its main thread;
 * the functions below call the plug-in's members with the checks said.  */
typedef struct _MulpenPlugin MulpenPlugin;
typedef struct _MulpenPluginInterface MulpenPluginInterface;

#define MULPEN_TYPE_PLUGIN (mulpen_plugin_get_type ())
#define MULPEN_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MULPEN_TYPE_PLUGIN, MulpenPlugin))
#define MULPEN_IS_PLUGIN(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MULPEN_TYPE_PLUGIN))
#define MULPEN_PLUGIN_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MULPEN_TYPE_PLUGIN, MulpenPluginInterface))

/* Starts making the sidecar of D-Bus interface @sidecar_interface for
 * @connection and @session; @callback gets the result in the caller's main
 * context.  */
typedef void (*MulpenPluginCreateSidecarImpl) (MulpenPlugin *plugin, const gchar *sidecar_interface,
    MulpenPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/* Returns the sidecar, owned by @result (the caller takes its own
 * reference), or NULL with @error set.  */
typedef MulpenSidecar *(*MulpenPluginCreateSidecarFinishImpl) (
    MulpenPlugin *plugin, GAsyncResult *result, GError **error);
/* Lets the plug-in set itself up with the connection manager.  */
typedef void (*MulpenPluginInitializeImpl) (
    MulpenPlugin *plugin, TpBaseConnectionManager *connection_manager, gconstpointer core_functions);
/* The plug-in's channel managers for @connection: a new array the
 * connection manager takes.  */
typedef GPtrArray *(*MulpenPluginCreateChannelManagersImpl) (
    MulpenPlugin *plugin, TpBaseConnection *connection);

/* The vtable a plug-in fills in: its name and version, the sidecar
 * interfaces it can make and the members the functions below call.  */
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

/* The interface type.  */
GType mulpen_plugin_get_type (void);
/**
 * mulpen_plugin_get_name:
 * @plugin: a #MulpenPlugin
 *
 * The plug-in's name, version, sidecar interfaces (NULL-terminated), as it
 * declares them (owned by the plug-in).
 *
 * Returns: (transfer none): the name
 */
const gchar *mulpen_plugin_get_name (MulpenPlugin *plugin);
/**
 * mulpen_plugin_get_version:
 * @plugin: a #MulpenPlugin
 *
 * Returns: (transfer none): the version
 */
const gchar *mulpen_plugin_get_version (MulpenPlugin *plugin);
/**
 * mulpen_plugin_get_sidecar_interfaces:
 * @plugin: a #MulpenPlugin
 *
 * Returns: (transfer none) (nullable) (array zero-terminated=1): the sidecar interfaces
 */
const gchar *const *mulpen_plugin_get_sidecar_interfaces (MulpenPlugin *plugin);
/**
 * mulpen_plugin_implements_sidecar:
 * @plugin: a #MulpenPlugin
 * @sidecar_interface: (nullable): the D-Bus interface, or NULL
 *
 * Whether @sidecar_interface is among the plug-in's sidecar interfaces.
 */
gboolean mulpen_plugin_implements_sidecar (MulpenPlugin *plugin, const gchar *sidecar_interface);
/**
 * mulpen_plugin_create_sidecar_async:
 * @plugin: a #MulpenPlugin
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
void mulpen_plugin_create_sidecar_async (MulpenPlugin *plugin, const gchar *sidecar_interface,
    MulpenPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mulpen_plugin_create_sidecar_finish:
 * @plugin: a #MulpenPlugin
 * @result: the result handed to the callback
 * @error: where the error is put, or NULL
 *
 * The new sidecar (the caller's reference), or NULL with @error set; NULL
 * with a logged warning when the plug-in lacks create_sidecar_finish.
 *
 * Returns: (transfer full) (nullable): the sidecar
 */
MulpenSidecar *mulpen_plugin_create_sidecar_finish (
    MulpenPlugin *plugin, GAsyncResult *result, GError **error);
/**
 * mulpen_plugin_initialize:
 * @plugin: a #MulpenPlugin
 * @connection_manager: the connection manager that loaded the plug-in
 * @core_functions: the connection manager's table of functions for plug-ins, handed on as it is
 *
 * Calls the plug-in's initialize when it has one.
 */
void mulpen_plugin_initialize (
    MulpenPlugin *plugin, TpBaseConnectionManager *connection_manager, gconstpointer core_functions);
/**
 * mulpen_plugin_create_channel_managers:
 * @plugin: a #MulpenPlugin
 * @connection: the connection the channel managers serve
 *
 * The plug-in's create_channel_managers, or NULL without it.
 *
 * Returns: (transfer full) (nullable) (element-type GObject): a new array of channel managers
 */
GPtrArray *mulpen_plugin_create_channel_managers (MulpenPlugin *plugin, TpBaseConnection *connection);

G_END_DECLS

#endif
