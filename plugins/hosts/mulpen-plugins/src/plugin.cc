/* The plug-in, plug-in connection, sidecar and capability channel-manager
 * interfaces of the link-local connection manager: the wrappers both
 * connection managers share come from the server-based manager's
 * plugin-wrappers.h, and this source adds this manager's own.  Each public
 * function calls the implementation's member, with the checks and
 * fall-backs that plug-ins and the connection manager rely on.  */
#include <mulpen-plugins/caps-channel-manager.h>
#include <mulpen-plugins/plugin-connection.h>
#include <mulpen-plugins/plugin.h>
#include <mulpen-plugins/sidecar.h>

#include "interface-support.h"

/* What the creation call reports when the plug-in cannot make a sidecar.  */
static const interface_support::SidecarFaultTexts pw_sidecar_faults = {
  "Mulpen is buggy: '%s' doesn't implement sidecar %s",
  "'%s' is buggy: it claims to implement %s, but does not implement create_sidecar",
  "'%s' is buggy: does not implement create_sidecar_finish",
};

#define PW_LOWER mulpen
#define PW_CAMEL Mulpen
#define PW_UPPER MULPEN
#define PW_CONNECTION_DEFAULT_INIT nullptr
#include "plugin-wrappers.h"

extern "C" {

/* MulpenPlugin */

MulpenSidecar *
mulpen_plugin_create_sidecar_finish (MulpenPlugin *plugin, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), nullptr);
  g_return_val_if_fail (G_IS_ASYNC_RESULT (result), nullptr);

  /* A failure that the async call itself reported, or the plug-in's.  */
  if (interface_support::sidecar_result_failed (result, (gpointer) mulpen_plugin_create_sidecar_async, error))
    return nullptr;

  MulpenPluginInterface *iface = MULPEN_PLUGIN_GET_INTERFACE (plugin);
  if (iface->create_sidecar_finish == nullptr)
    {
      g_warning ("'%s' is buggy: does not implement create_sidecar_finish", iface->name);
      return nullptr;
    }

  MulpenSidecar *sidecar = iface->create_sidecar_finish (plugin, result, error);
  return sidecar != nullptr ? MULPEN_SIDECAR (g_object_ref (sidecar)) : nullptr;
}

void
mulpen_plugin_initialize (
    MulpenPlugin *plugin, TpBaseConnectionManager *connection_manager, gconstpointer core_functions)
{
  g_return_if_fail (MULPEN_IS_PLUGIN (plugin));
  MulpenPluginInterface *iface = MULPEN_PLUGIN_GET_INTERFACE (plugin);
  if (iface->initialize != nullptr)
    iface->initialize (plugin, connection_manager, core_functions);
}

/* MulpenPluginConnection */

const gchar *
mulpen_plugin_connection_get_name (MulpenPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_name, nullptr);
  return iface->get_name (plugin_connection);
}

/* MudrakCapsChannelManager */

void
mudrak_caps_channel_manager_reset_capabilities (MudrakCapsChannelManager *manager)
{
  g_return_if_fail (MUDRAK_IS_CAPS_CHANNEL_MANAGER (manager));
  MudrakCapsChannelManagerInterface *iface = MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE (manager);
  if (iface->reset_capabilities != nullptr)
    iface->reset_capabilities (manager);
}

} // extern "C"
