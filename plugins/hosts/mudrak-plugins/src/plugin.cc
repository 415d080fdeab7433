/* The plug-in, plug-in connection, sidecar and capability channel-manager
 * interfaces: each public function calls the implementation's member, with
 * the checks and fall-backs that plug-ins and the connection manager rely on.  */
#include <mudrak-plugins/caps-channel-manager.h>
#include <mudrak-plugins/debug.h>
#include <mudrak-plugins/plugin-connection.h>
#include <mudrak-plugins/plugin.h>
#include <mudrak-plugins/sidecar.h>

#include "interface-support.h"

#include <muvex/muvex-porter.h>

#define DEBUG_FLAG MUDRAK_DEBUG_PLUGINS

namespace {

void
plugin_connection_default_init (gpointer, gpointer)
{
  static gsize signals_made = 0;
  if (g_once_init_enter (&signals_made))
    {
      g_signal_new ("porter-available", MUDRAK_TYPE_PLUGIN_CONNECTION,
          static_cast<GSignalFlags> (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, nullptr, nullptr, nullptr,
          G_TYPE_NONE, 1, MUVEX_TYPE_PORTER);
      g_once_init_leave (&signals_made, 1);
    }
}

} // namespace

extern "C" {

/* MudrakPlugin */

GType
mudrak_plugin_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (
                                  "MudrakPlugin", G_TYPE_OBJECT, sizeof (MudrakPluginInterface)));
  return type;
}

const gchar *
mudrak_plugin_get_name (MudrakPlugin *plugin)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  return MUDRAK_PLUGIN_GET_INTERFACE (plugin)->name;
}

const gchar *
mudrak_plugin_get_version (MudrakPlugin *plugin)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  return MUDRAK_PLUGIN_GET_INTERFACE (plugin)->version;
}

const gchar *const *
mudrak_plugin_get_sidecar_interfaces (MudrakPlugin *plugin)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  return MUDRAK_PLUGIN_GET_INTERFACE (plugin)->sidecar_interfaces;
}

const TpPresenceStatusSpec *
mudrak_plugin_get_custom_presence_statuses (MudrakPlugin *plugin)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  return MUDRAK_PLUGIN_GET_INTERFACE (plugin)->presence_statuses;
}

gboolean
mudrak_plugin_implements_sidecar (MudrakPlugin *plugin, const gchar *sidecar_interface)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), FALSE);
  const gchar *const *interfaces = MUDRAK_PLUGIN_GET_INTERFACE (plugin)->sidecar_interfaces;
  return interfaces != nullptr && sidecar_interface != nullptr
         && g_strv_contains (interfaces, sidecar_interface);
}

/* What the creation call reports when the plug-in cannot make a sidecar.  */
static const interface_support::SidecarFaultTexts sidecar_faults = {
  "Mudrak is buggy: '%s' doesn't implement sidecar %s",
  "'%s' is buggy: it claims to implement %s, but does not implement create_sidecar_async",
  "'%s' is buggy: does not imlement create_sidecar_finish",
};

void
mudrak_plugin_create_sidecar_async (MudrakPlugin *plugin, const gchar *sidecar_interface,
    MudrakPluginConnection *connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (MUDRAK_IS_PLUGIN (plugin));
  MudrakPluginInterface *iface = MUDRAK_PLUGIN_GET_INTERFACE (plugin);

  if (!interface_support::report_sidecar_fault (plugin, (gpointer) mudrak_plugin_create_sidecar_async,
          callback, user_data, mudrak_plugin_implements_sidecar (plugin, sidecar_interface),
          iface->create_sidecar_async != nullptr, iface->create_sidecar_finish != nullptr, iface->name,
          sidecar_interface, sidecar_faults))
    iface->create_sidecar_async (plugin, sidecar_interface, connection, session, callback, user_data);
}

MudrakSidecar *
mudrak_plugin_create_sidecar_finish (MudrakPlugin *plugin, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  g_return_val_if_fail (G_IS_ASYNC_RESULT (result), nullptr);

  /* A failure that the async call itself reported, or the plug-in's.  */
  if (interface_support::sidecar_result_failed (result, (gpointer) mudrak_plugin_create_sidecar_async, error))
    return nullptr;

  MudrakPluginInterface *iface = MUDRAK_PLUGIN_GET_INTERFACE (plugin);
  if (iface->create_sidecar_finish == nullptr)
    {
      mudrak_log (G_LOG_LEVEL_WARNING, DEBUG_FLAG,
          "%s (%s): '%s' is buggy: does not implement create_sidecar_finish", __func__, G_STRLOC,
          iface->name);
      return nullptr;
    }

  MudrakSidecar *sidecar = iface->create_sidecar_finish (plugin, result, error);
  return sidecar != nullptr ? MUDRAK_SIDECAR (g_object_ref (sidecar)) : nullptr;
}

gboolean
mudrak_plugin_implements_presence_status (MudrakPlugin *plugin, const gchar *status)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), FALSE);
  const TpPresenceStatusSpec *statuses = MUDRAK_PLUGIN_GET_INTERFACE (plugin)->presence_statuses;
  if (statuses == nullptr || status == nullptr)
    return FALSE;
  for (const TpPresenceStatusSpec *s = statuses; s->name != nullptr; s++)
    if (g_strcmp0 (s->name, status) == 0)
      return TRUE;
  return FALSE;
}

const gchar *
mudrak_plugin_presence_status_for_privacy_list (MudrakPlugin *plugin, const gchar *list_name)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  const MudrakPluginPrivacyListMap *map = MUDRAK_PLUGIN_GET_INTERFACE (plugin)->privacy_list_map;
  if (map == nullptr || list_name == nullptr)
    return nullptr;
  for (const MudrakPluginPrivacyListMap *m = map; m->privacy_list_name != nullptr; m++)
    if (g_strcmp0 (m->privacy_list_name, list_name) == 0)
      return m->presence_status_name;
  return nullptr;
}

GPtrArray *
mudrak_plugin_create_channel_managers (MudrakPlugin *plugin, TpBaseConnection *connection)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  MudrakPluginInterface *iface = MUDRAK_PLUGIN_GET_INTERFACE (plugin);
  if (iface->create_channel_managers == nullptr)
    return nullptr;
  return iface->create_channel_managers (plugin, connection);
}

/* MudrakPluginConnection */

GType
mudrak_plugin_connection_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface ("MudrakPluginConnection", G_TYPE_OBJECT,
                                  sizeof (MudrakPluginConnectionInterface), plugin_connection_default_init));
  return type;
}

/* The implementation's interface structure, when it has the member; a
 * critical warning naming the member otherwise.  */
#define PLUGIN_CONNECTION_IFACE_OR_RETURN(conn, member, value)                                               \
  MudrakPluginConnectionInterface *iface                                                                     \
      = MUDRAK_IS_PLUGIN_CONNECTION (conn) ? MUDRAK_PLUGIN_CONNECTION_GET_IFACE (conn) : nullptr;            \
  if (iface == nullptr || iface->member == nullptr)                                                          \
    {                                                                                                        \
      g_critical ("%s: the plug-in connection does not implement %s", __func__, #member);                    \
      return value;                                                                                          \
    }

#define PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID(conn, member)                                                 \
  PLUGIN_CONNECTION_IFACE_OR_RETURN (conn, member, )

void
mudrak_plugin_connection_add_sidecar_own_caps (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID (plugin_connection, add_sidecar_own_caps);
  iface->add_sidecar_own_caps (plugin_connection, cap_set, identities);
}

void
mudrak_plugin_connection_add_sidecar_own_caps_full (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities, GPtrArray *data_forms)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID (plugin_connection, add_sidecar_own_caps_full);
  iface->add_sidecar_own_caps_full (plugin_connection, cap_set, identities, data_forms);
}

MuvexSession *
mudrak_plugin_connection_get_session (MudrakPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_session, nullptr);
  return iface->get_session (plugin_connection);
}

gchar *
mudrak_plugin_connection_get_full_jid (MudrakPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_full_jid, nullptr);
  return iface->get_full_jid (plugin_connection);
}

const gchar *
mudrak_plugin_connection_get_jid_for_caps (
    MudrakPluginConnection *plugin_connection, MudrakCapabilitySet *cap_set)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_jid_for_caps, nullptr);
  return iface->get_jid_for_caps (plugin_connection, cap_set);
}

const gchar *
mudrak_plugin_connection_pick_best_resource_for_caps (MudrakPluginConnection *plugin_connection,
    const gchar *jid, MudrakCapabilitySetPredicate predicate, gconstpointer user_data)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, pick_best_resource_for_caps, nullptr);
  return iface->pick_best_resource_for_caps (plugin_connection, jid, predicate, user_data);
}

TpBaseContactList *
mudrak_plugin_connection_get_contact_list (MudrakPluginConnection *plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_contact_list, nullptr);
  return iface->get_contact_list (plugin_connection);
}

const MudrakCapabilitySet *
mudrak_plugin_connection_get_caps (MudrakPluginConnection *plugin_connection, TpHandle handle)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_caps, nullptr);
  return iface->get_caps (plugin_connection, handle);
}

/* MudrakSidecar */

GType
mudrak_sidecar_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (
                                  "MudrakSidecar", G_TYPE_OBJECT, sizeof (MudrakSidecarInterface)));
  return type;
}

const gchar *
mudrak_sidecar_get_interface (MudrakSidecar *sidecar)
{
  g_return_val_if_fail (MUDRAK_IS_SIDECAR (sidecar), nullptr);
  return MUDRAK_SIDECAR_GET_INTERFACE (sidecar)->interface;
}

GHashTable *
mudrak_sidecar_get_immutable_properties (MudrakSidecar *sidecar)
{
  g_return_val_if_fail (MUDRAK_IS_SIDECAR (sidecar), nullptr);
  MudrakSidecarInterface *iface = MUDRAK_SIDECAR_GET_INTERFACE (sidecar);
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
