/* The plug-in, plug-in connection, sidecar and capability channel-manager
 * interfaces of the link-local connection manager: each public function
 * calls the implementation's member, with the checks and fall-backs that
 * plug-ins and the connection manager rely on.  */
#include <mulpen-plugins/caps-channel-manager.h>
#include <mulpen-plugins/plugin-connection.h>
#include <mulpen-plugins/plugin.h>
#include <mulpen-plugins/sidecar.h>

#include "interface-support.h"

extern "C" {

/* MulpenPlugin */

GType
mulpen_plugin_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (
                                  "MulpenPlugin", G_TYPE_OBJECT, sizeof (MulpenPluginInterface)));
  return type;
}

const gchar *
mulpen_plugin_get_name (MulpenPlugin *plugin)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), nullptr);
  return MULPEN_PLUGIN_GET_INTERFACE (plugin)->name;
}

const gchar *
mulpen_plugin_get_version (MulpenPlugin *plugin)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), nullptr);
  return MULPEN_PLUGIN_GET_INTERFACE (plugin)->version;
}

const gchar *const *
mulpen_plugin_get_sidecar_interfaces (MulpenPlugin *plugin)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), nullptr);
  return MULPEN_PLUGIN_GET_INTERFACE (plugin)->sidecar_interfaces;
}

gboolean
mulpen_plugin_implements_sidecar (MulpenPlugin *plugin, const gchar *sidecar_interface)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), FALSE);
  const gchar *const *interfaces = MULPEN_PLUGIN_GET_INTERFACE (plugin)->sidecar_interfaces;
  return interfaces != nullptr && sidecar_interface != nullptr
         && g_strv_contains (interfaces, sidecar_interface);
}

/* What the creation call reports when the plug-in cannot make a sidecar.  */
static const interface_support::SidecarFaultTexts sidecar_faults = {
  "Mulpen is buggy: '%s' doesn't implement sidecar %s",
  "'%s' is buggy: it claims to implement %s, but does not implement create_sidecar",
  "'%s' is buggy: does not implement create_sidecar_finish",
};

void
mulpen_plugin_create_sidecar_async (MulpenPlugin *plugin, const gchar *sidecar_interface,
    MulpenPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (MULPEN_IS_PLUGIN (plugin));
  MulpenPluginInterface *iface = MULPEN_PLUGIN_GET_INTERFACE (plugin);

  if (!interface_support::report_sidecar_fault (plugin, (gpointer) mulpen_plugin_create_sidecar_async,
          callback, user_data, mulpen_plugin_implements_sidecar (plugin, sidecar_interface),
          iface->create_sidecar_async != nullptr, iface->create_sidecar_finish != nullptr, iface->name,
          sidecar_interface, sidecar_faults))
    iface->create_sidecar_async (plugin, sidecar_interface, connection, session, callback, user_data);
}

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

GPtrArray *
mulpen_plugin_create_channel_managers (MulpenPlugin *plugin, TpBaseConnection *connection)
{
  g_return_val_if_fail (MULPEN_IS_PLUGIN (plugin), nullptr);
  MulpenPluginInterface *iface = MULPEN_PLUGIN_GET_INTERFACE (plugin);
  if (iface->create_channel_managers == nullptr)
    return nullptr;
  return iface->create_channel_managers (plugin, connection);
}

/* MulpenPluginConnection */

GType
mulpen_plugin_connection_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface ("MulpenPluginConnection", G_TYPE_OBJECT,
                                  sizeof (MulpenPluginConnectionInterface)));
  return type;
}

/* The implementation's interface structure, when it has the member; a
 * critical warning naming the member otherwise.  */
#define PLUGIN_CONNECTION_IFACE_OR_RETURN(conn, member, value)                                               \
  MulpenPluginConnectionInterface *iface                                                                     \
      = MULPEN_IS_PLUGIN_CONNECTION (conn) ? MULPEN_PLUGIN_CONNECTION_GET_IFACE (conn) : nullptr;            \
  if (iface == nullptr || iface->member == nullptr)                                                          \
    {                                                                                                        \
      g_critical ("%s: the plug-in connection does not implement %s", __func__, #member);                    \
      return value;                                                                                          \
    }

MuvexSession *
mulpen_plugin_connection_get_session (MulpenPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_session, nullptr);
  return iface->get_session (plugin_connection);
}

const gchar *
mulpen_plugin_connection_get_name (MulpenPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_name, nullptr);
  return iface->get_name (plugin_connection);
}

/* MulpenSidecar */

GType
mulpen_sidecar_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (
                                  "MulpenSidecar", G_TYPE_OBJECT, sizeof (MulpenSidecarInterface)));
  return type;
}

const gchar *
mulpen_sidecar_get_interface (MulpenSidecar *sidecar)
{
  g_return_val_if_fail (MULPEN_IS_SIDECAR (sidecar), nullptr);
  return MULPEN_SIDECAR_GET_INTERFACE (sidecar)->interface;
}

GHashTable *
mulpen_sidecar_get_immutable_properties (MulpenSidecar *sidecar)
{
  g_return_val_if_fail (MULPEN_IS_SIDECAR (sidecar), nullptr);
  MulpenSidecarInterface *iface = MULPEN_SIDECAR_GET_INTERFACE (sidecar);
  if (iface->get_immutable_properties != nullptr)
    return iface->get_immutable_properties (sidecar);
  return g_hash_table_new (nullptr, nullptr);
}

/* MudrakCapsChannelManager */

GType
mudrak_caps_channel_manager_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface ("MudrakCapsChannelManager",
                                  TP_TYPE_CHANNEL_MANAGER, sizeof (MudrakCapsChannelManagerInterface)));
  return type;
}

void
mudrak_caps_channel_manager_reset_capabilities (MudrakCapsChannelManager *manager)
{
  g_return_if_fail (MUDRAK_IS_CAPS_CHANNEL_MANAGER (manager));
  MudrakCapsChannelManagerInterface *iface = MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE (manager);
  if (iface->reset_capabilities != nullptr)
    iface->reset_capabilities (manager);
}

void
mudrak_caps_channel_manager_get_contact_capabilities (
    MudrakCapsChannelManager *manager, TpHandle handle, const MudrakCapabilitySet *caps, GPtrArray *arr)
{
  g_return_if_fail (MUDRAK_IS_CAPS_CHANNEL_MANAGER (manager));
  MudrakCapsChannelManagerInterface *iface = MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE (manager);
  if (iface->get_contact_capabilities != nullptr)
    iface->get_contact_capabilities (manager, handle, caps, arr);
}

void
mudrak_caps_channel_manager_represent_client (MudrakCapsChannelManager *manager, const gchar *client_name,
    const GPtrArray *filters, const gchar *const *cap_tokens, MudrakCapabilitySet *cap_set,
    GPtrArray *data_forms)
{
  g_return_if_fail (MUDRAK_IS_CAPS_CHANNEL_MANAGER (manager));
  MudrakCapsChannelManagerInterface *iface = MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE (manager);
  if (iface->represent_client != nullptr)
    iface->represent_client (manager, client_name, filters, cap_tokens, cap_set, data_forms);
}

} // extern "C"
