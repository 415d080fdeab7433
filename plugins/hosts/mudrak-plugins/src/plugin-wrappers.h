/* The wrapper functions that the plug-in interface libraries of both
 * connection managers have in common, written once for the prefix that the
 * including source sets, after including its public headers:
 *
 *   PW_LOWER, PW_CAMEL, PW_UPPER   the prefix (mudrak, Mudrak, MUDRAK)
 *   PW_CONNECTION_DEFAULT_INIT     the plug-in connection's default_init,
 *                                  or nullptr
 *   pw_sidecar_faults              the SidecarFaultTexts of the sidecar
 *                                  creation call
 *
 * The capability channel manager keeps the server-based manager's names in
 * both libraries.  Each library keeps its functions of its own, the
 * sidecar creation's finish among them, in its own source.  */
#ifndef MUDRAK_PLUGINS_PLUGIN_WRAPPERS_H
#define MUDRAK_PLUGINS_PLUGIN_WRAPPERS_H

#include "interface-support.h"

#define PW_CAT_(a, b) a##b
#define PW_CAT(a, b) PW_CAT_ (a, b)

/* Public names: PW_FN (_plugin_get_name) is mudrak_plugin_get_name,
 * PW_TYPE (Plugin) MudrakPlugin and PW_MACRO (_PLUGIN_GET_INTERFACE)
 * MUDRAK_PLUGIN_GET_INTERFACE.  */
#define PW_FN(suffix) PW_CAT (PW_LOWER, suffix)
#define PW_TYPE(suffix) PW_CAT (PW_CAMEL, suffix)
#define PW_MACRO(suffix) PW_CAT (PW_UPPER, suffix)

/* The argument checks, spelt out with the public type-check macro so that
 * the warning of a failed check names it: PW_CHECK (PLUGIN, plugin) is
 * g_return_if_fail (MUDRAK_IS_PLUGIN (plugin)).  */
#define PW_CHECK_SPELT(upper, what, object) g_return_if_fail (upper##_IS_##what (object))
#define PW_CHECK_VAL_SPELT(upper, what, object, value) \
  g_return_val_if_fail (upper##_IS_##what (object), value)
#define PW_CHECK_(upper, what, object) PW_CHECK_SPELT (upper, what, object)
#define PW_CHECK_VAL_(upper, what, object, value) PW_CHECK_VAL_SPELT (upper, what, object, value)
#define PW_CHECK(what, object) PW_CHECK_ (PW_UPPER, what, object)
#define PW_CHECK_VAL(what, object, value) PW_CHECK_VAL_ (PW_UPPER, what, object, value)

/* The implementation's interface structure, when it has the member; a
 * critical warning naming the member otherwise.  */
#define PLUGIN_CONNECTION_IFACE_OR_RETURN(conn, member, value)                                              \
  PW_TYPE (PluginConnectionInterface) *iface                                                                \
      = PW_MACRO (_IS_PLUGIN_CONNECTION) (conn) ? PW_MACRO (_PLUGIN_CONNECTION_GET_IFACE) (conn) : nullptr; \
  if (iface == nullptr || iface->member == nullptr)                                                         \
    {                                                                                                       \
      g_critical ("%s: the plug-in connection does not implement %s", __func__, #member);                   \
      return value;                                                                                         \
    }

#define PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID(conn, member) \
  PLUGIN_CONNECTION_IFACE_OR_RETURN (conn, member, )

extern "C" {

/* The plug-in */

GType
PW_FN (_plugin_get_type) (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (G_STRINGIFY (PW_CAMEL) "Plugin",
                                  G_TYPE_OBJECT, sizeof (PW_TYPE (PluginInterface))));
  return type;
}

const gchar *
PW_FN (_plugin_get_name) (PW_TYPE (Plugin) * plugin)
{
  PW_CHECK_VAL (PLUGIN, plugin, nullptr);
  return PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin)->name;
}

const gchar *
PW_FN (_plugin_get_version) (PW_TYPE (Plugin) * plugin)
{
  PW_CHECK_VAL (PLUGIN, plugin, nullptr);
  return PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin)->version;
}

const gchar *const *
PW_FN (_plugin_get_sidecar_interfaces) (PW_TYPE (Plugin) * plugin)
{
  PW_CHECK_VAL (PLUGIN, plugin, nullptr);
  return PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin)->sidecar_interfaces;
}

gboolean
PW_FN (_plugin_implements_sidecar) (PW_TYPE (Plugin) * plugin, const gchar *sidecar_interface)
{
  PW_CHECK_VAL (PLUGIN, plugin, FALSE);
  const gchar *const *interfaces = PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin)->sidecar_interfaces;
  return interfaces != nullptr && sidecar_interface != nullptr
         && g_strv_contains (interfaces, sidecar_interface);
}

void
PW_FN (_plugin_create_sidecar_async) (PW_TYPE (Plugin) * plugin, const gchar *sidecar_interface,
    PW_TYPE (PluginConnection) * connection, MuvexSession *session, GAsyncReadyCallback callback,
    gpointer user_data)
{
  PW_CHECK (PLUGIN, plugin);
  PW_TYPE (PluginInterface) *iface = PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin);

  if (!interface_support::report_sidecar_fault (plugin, (gpointer) PW_FN (_plugin_create_sidecar_async),
          callback, user_data, PW_FN (_plugin_implements_sidecar) (plugin, sidecar_interface),
          iface->create_sidecar_async != nullptr, iface->create_sidecar_finish != nullptr, iface->name,
          sidecar_interface, pw_sidecar_faults))
    iface->create_sidecar_async (plugin, sidecar_interface, connection, session, callback, user_data);
}

GPtrArray *
PW_FN (_plugin_create_channel_managers) (PW_TYPE (Plugin) * plugin, TpBaseConnection *connection)
{
  PW_CHECK_VAL (PLUGIN, plugin, nullptr);
  PW_TYPE (PluginInterface) *iface = PW_MACRO (_PLUGIN_GET_INTERFACE) (plugin);
  if (iface->create_channel_managers == nullptr)
    return nullptr;
  return iface->create_channel_managers (plugin, connection);
}

/* The plug-in connection */

GType
PW_FN (_plugin_connection_get_type) (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (
        &type, interface_support::register_interface (G_STRINGIFY (PW_CAMEL) "PluginConnection",
                   G_TYPE_OBJECT, sizeof (PW_TYPE (PluginConnectionInterface)), PW_CONNECTION_DEFAULT_INIT));
  return type;
}

MuvexSession *
PW_FN (_plugin_connection_get_session) (PW_TYPE (PluginConnection) * plugin_connection)
{
  PLUGIN_CONNECTION_IFACE_OR_RETURN (plugin_connection, get_session, nullptr);
  return iface->get_session (plugin_connection);
}

/* The sidecar */

GType
PW_FN (_sidecar_get_type) (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, interface_support::register_interface (G_STRINGIFY (PW_CAMEL) "Sidecar",
                                  G_TYPE_OBJECT, sizeof (PW_TYPE (SidecarInterface))));
  return type;
}

const gchar *
PW_FN (_sidecar_get_interface) (PW_TYPE (Sidecar) * sidecar)
{
  PW_CHECK_VAL (SIDECAR, sidecar, nullptr);
  return PW_MACRO (_SIDECAR_GET_INTERFACE) (sidecar)->interface;
}

GHashTable *
PW_FN (_sidecar_get_immutable_properties) (PW_TYPE (Sidecar) * sidecar)
{
  PW_CHECK_VAL (SIDECAR, sidecar, nullptr);
  PW_TYPE (SidecarInterface) *iface = PW_MACRO (_SIDECAR_GET_INTERFACE) (sidecar);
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

#endif
