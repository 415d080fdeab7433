/* The plug-in, plug-in connection, sidecar and capability channel-manager
 * interfaces: the wrappers both connection managers share come from
 * plugin-wrappers.h, and this source adds the server-based manager's own.
 * Each public function calls the implementation's member, with
 * the checks and fall-backs that plug-ins and the connection manager rely on.  */
#include <mudrak-plugins/caps-channel-manager.h>
#include <mudrak-plugins/debug.h>
#include <mudrak-plugins/plugin-connection.h>
#include <mudrak-plugins/plugin.h>
#include <mudrak-plugins/sidecar.h>

#include "interface-support.h"

#include <muvex/muvex-porter.h>

// Most functions here pass a call to a member of the implementation's interface structure and hand
// back its result unchanged; a few read tables that the plug-in stores there as plain data. Calls
// on a plug-in are guarded by a type check, while calls on a plug-in connection go through a macro
// that also tests that the member is filled in. Sidecar creation is split in two: the asynchronous
// half comes from the included header and the finish half stands below, the two being tied by the
// address of the asynchronous function. The porter signal is made when the connection interface is
// initialised.
#define DEBUG_FLAG MUDRAK_DEBUG_PLUGINS

namespace {

// Runs as the interface's default initialiser, so the signal exists before an implementation can
// emit it. It is detailed, has no default handler (class offset 0), returns nothing and carries
// one porter.
void
plugin_connection_default_init (gpointer, gpointer)
{
  // GObject refuses a second signal of the same name on one type, so the once-guard keeps a
  // repeated run from trying.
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

/* What the creation call reports when the plug-in cannot make a sidecar.  */
static const interface_support::SidecarFaultTexts pw_sidecar_faults = {
  "Mudrak is buggy: '%s' doesn't implement sidecar %s",
  "'%s' is buggy: it claims to implement %s, but does not implement create_sidecar_async",
  "'%s' is buggy: does not imlement create_sidecar_finish",
};

// The prefixes, the fault texts and the initialiser must all stand before the include, because the
// header expands to function definitions that use them at once.
#define PW_LOWER mudrak
#define PW_CAMEL Mudrak
#define PW_UPPER MUDRAK
#define PW_CONNECTION_DEFAULT_INIT plugin_connection_default_init
#include "plugin-wrappers.h"

extern "C" {

/* MudrakPlugin */

const TpPresenceStatusSpec *
mudrak_plugin_get_custom_presence_statuses (MudrakPlugin *plugin)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  return MUDRAK_PLUGIN_GET_INTERFACE (plugin)->presence_statuses;
}

// The tag handed to sidecar_result_failed must be the same function address that the asynchronous
// wrapper gives to report_sidecar_fault; that is how a result made by the wrapper is told from one
// made by the plug-in.
MudrakSidecar *
mudrak_plugin_create_sidecar_finish (MudrakPlugin *plugin, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), nullptr);
  g_return_val_if_fail (G_IS_ASYNC_RESULT (result), nullptr);

  /* A failure that the async call itself reported, or the plug-in's.  */
  if (interface_support::sidecar_result_failed (result, (gpointer) mudrak_plugin_create_sidecar_async, error))
    return nullptr;

  MudrakPluginInterface *iface = MUDRAK_PLUGIN_GET_INTERFACE (plugin);
  // The null return on this path is explained in the log only; error is not written here.
  if (iface->create_sidecar_finish == nullptr)
    {
      mudrak_log (G_LOG_LEVEL_WARNING, DEBUG_FLAG,
          "%s (%s): '%s' is buggy: does not implement create_sidecar_finish", __func__, G_STRLOC,
          iface->name);
      return nullptr;
    }

  MudrakSidecar *sidecar = iface->create_sidecar_finish (plugin, result, error);
  // The caller gets a reference of its own on top of whatever the plug-in holds. The null test
  // comes first because g_object_ref does not accept null.
  return sidecar != nullptr ? MUDRAK_SIDECAR (g_object_ref (sidecar)) : nullptr;
}

// A plug-in without a table, or a null status, gives FALSE. With entries "available", "hidden" and
// a null name, asking for "hidden" matches on the second entry and "away" stops at the null name.
gboolean
mudrak_plugin_implements_presence_status (MudrakPlugin *plugin, const gchar *status)
{
  g_return_val_if_fail (MUDRAK_IS_PLUGIN (plugin), FALSE);
  const TpPresenceStatusSpec *statuses = MUDRAK_PLUGIN_GET_INTERFACE (plugin)->presence_statuses;
  if (statuses == nullptr || status == nullptr)
    return FALSE;
  // The table carries no length: an entry with a null name must end it, or the walk runs past the
  // array.
  for (const TpPresenceStatusSpec *s = statuses; s->name != nullptr; s++)
    if (g_strcmp0 (s->name, status) == 0)
      return TRUE;
  return FALSE;
}

// The first entry with the list's name wins, so a later duplicate is never reached. The string
// returned belongs to the plug-in's table and must not be freed.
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

/* MudrakPluginConnection */

void
mudrak_plugin_connection_add_sidecar_own_caps (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities)
{
  // The macro declares iface for the line below it, and leaves the function with a critical
  // warning when the object is of the wrong type or lacks the member.
  PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID (plugin_connection, add_sidecar_own_caps);
  iface->add_sidecar_own_caps (plugin_connection, cap_set, identities);
}

void
mudrak_plugin_connection_add_sidecar_own_caps_full (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities, GPtrArray *data_forms)
{
  // Checks its own member only: an implementation that has just the shorter add_sidecar_own_caps
  // gets the warning here, with no fall-back to it.
  PLUGIN_CONNECTION_IFACE_OR_RETURN_VOID (plugin_connection, add_sidecar_own_caps_full);
  iface->add_sidecar_own_caps_full (plugin_connection, cap_set, identities, data_forms);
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
  // The null returned for a missing member looks the same to the caller as a null from the
  // implementation; the critical warning tells them apart.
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

} // extern "C"
