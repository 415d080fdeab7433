/* The connection object as the connection manager offers it to plug-ins.
 * The connection manager implements the interface; the functions below
 * only call its members.  An object without the interface, or a member left
 * NULL, logs a critical warning and the call returns NULL (or does
 * nothing).  Plug-ins use the connection from the connection manager's
 * main thread, where the connection emits "porter-available" (detailed;
 * the connection's MuvexPorter) when its porter becomes available.  */
#ifndef MUDRAK_PLUGINS_PLUGIN_CONNECTION_H
#define MUDRAK_PLUGINS_PLUGIN_CONNECTION_H

#include <glib-object.h>
#include <muvex/muvex-session.h>
#include <mudrak-plugins/capabilities-set.h>
#include <telepathy-glib/telepathy-glib.h>

G_BEGIN_DECLS

/* The connection (an object implementing the interface) and its vtable.  */
typedef struct _MudrakPluginConnection MudrakPluginConnection;
typedef struct _MudrakPluginConnectionInterface MudrakPluginConnectionInterface;

#define MUDRAK_TYPE_PLUGIN_CONNECTION (mudrak_plugin_connection_get_type ())
#define MUDRAK_PLUGIN_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_PLUGIN_CONNECTION, MudrakPluginConnection))
#define MUDRAK_IS_PLUGIN_CONNECTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_PLUGIN_CONNECTION))
#define MUDRAK_PLUGIN_CONNECTION_GET_IFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_PLUGIN_CONNECTION, MudrakPluginConnectionInterface))

/* Whether a resource with capabilities @set is acceptable.  */
typedef gboolean (*MudrakCapabilitySetPredicate) (const MudrakCapabilitySet *set, gconstpointer user_data);

/* The members' types, one per function below (same arguments).  */
typedef void (*MudrakPluginConnectionAddSidecarOwnCapsImpl) (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities);
typedef void (*MudrakPluginConnectionAddSidecarOwnCapsFullImpl) (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities, GPtrArray *data_forms);
typedef MuvexSession *(*MudrakPluginConnectionGetSessionImpl) (MudrakPluginConnection *plugin_connection);
typedef gchar *(*MudrakPluginConnectionGetFullJidImpl) (MudrakPluginConnection *plugin_connection);
typedef const gchar *(*MudrakPluginConnectionGetJidForCapsImpl) (
    MudrakPluginConnection *plugin_connection, MudrakCapabilitySet *cap_set);
typedef const gchar *(*MudrakPluginConnectionPickBestResourceForCapsImpl) (
    MudrakPluginConnection *plugin_connection, const gchar *jid, MudrakCapabilitySetPredicate predicate,
    gconstpointer user_data);
typedef TpBaseContactList *(*MudrakPluginConnectionGetContactListImpl) (
    MudrakPluginConnection *plugin_connection);
typedef const MudrakCapabilitySet *(*MudrakPluginConnectionGetCapsImpl) (
    MudrakPluginConnection *plugin_connection, TpHandle handle);

/* The vtable a connection fills in.  */
struct _MudrakPluginConnectionInterface {
  GTypeInterface parent;

  MudrakPluginConnectionAddSidecarOwnCapsImpl add_sidecar_own_caps;
  MudrakPluginConnectionAddSidecarOwnCapsFullImpl add_sidecar_own_caps_full;
  MudrakPluginConnectionGetSessionImpl get_session;
  MudrakPluginConnectionGetFullJidImpl get_full_jid;
  MudrakPluginConnectionGetJidForCapsImpl get_jid_for_caps;
  MudrakPluginConnectionPickBestResourceForCapsImpl pick_best_resource_for_caps;
  MudrakPluginConnectionGetContactListImpl get_contact_list;
  MudrakPluginConnectionGetCapsImpl get_caps;
};

/* The interface type.  */
GType mudrak_plugin_connection_get_type (void);

/**
 * mudrak_plugin_connection_add_sidecar_own_caps:
 * @plugin_connection: a #MudrakPluginConnection
 * @cap_set: the features to advertise
 * @identities: the service-discovery identities to advertise
 *
 * Add @cap_set and the disco identities @identities (and, with _full, the
 * data forms @data_forms) to what our own capabilities advertise for a
 * sidecar; the connection copies what it keeps.
 */
void mudrak_plugin_connection_add_sidecar_own_caps (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities);
/**
 * mudrak_plugin_connection_add_sidecar_own_caps_full:
 * @plugin_connection: a #MudrakPluginConnection
 * @cap_set: the features to advertise
 * @identities: the service-discovery identities to advertise
 * @data_forms: the data forms to advertise
 */
void mudrak_plugin_connection_add_sidecar_own_caps_full (MudrakPluginConnection *plugin_connection,
    const MudrakCapabilitySet *cap_set, const GPtrArray *identities, GPtrArray *data_forms);
/**
 * mudrak_plugin_connection_get_session:
 * @plugin_connection: a #MudrakPluginConnection
 *
 * The connection's XMPP session (transfer none), or NULL while it has
 * none.
 *
 * Returns: (transfer none) (nullable): the session
 */
MuvexSession *mudrak_plugin_connection_get_session (MudrakPluginConnection *plugin_connection);
/**
 * mudrak_plugin_connection_get_full_jid:
 * @plugin_connection: a #MudrakPluginConnection
 *
 * Our full JID: a new string (g_free), or NULL.
 *
 * Returns: (transfer full) (nullable): the full JID
 */
gchar *mudrak_plugin_connection_get_full_jid (MudrakPluginConnection *plugin_connection);
/**
 * mudrak_plugin_connection_get_jid_for_caps:
 * @plugin_connection: a #MudrakPluginConnection
 * @cap_set: the capabilities advertised
 *
 * The full JID under which we advertise @cap_set, owned by the
 * connection.
 *
 * Returns: (transfer none): the full JID
 */
const gchar *mudrak_plugin_connection_get_jid_for_caps (
    MudrakPluginConnection *plugin_connection, MudrakCapabilitySet *cap_set);
/**
 * mudrak_plugin_connection_pick_best_resource_for_caps:
 * @plugin_connection: a #MudrakPluginConnection
 * @jid: the bare JID of the contact
 * @predicate: (scope call): the test of a resource's capabilities
 * @user_data: (closure): the data handed to @predicate
 *
 * The resource of @jid best suited to talk to whose capabilities
 * @predicate (called with @user_data, in the calling thread) accepts, owned
 * by the connection, or NULL when none is.
 *
 * Returns: (transfer none) (nullable): the resource
 */
const gchar *mudrak_plugin_connection_pick_best_resource_for_caps (MudrakPluginConnection *plugin_connection,
    const gchar *jid, MudrakCapabilitySetPredicate predicate, gconstpointer user_data);
/**
 * mudrak_plugin_connection_get_contact_list:
 * @plugin_connection: a #MudrakPluginConnection
 *
 * The connection's contact list (transfer none).
 *
 * Returns: (transfer none): the contact list
 */
TpBaseContactList *mudrak_plugin_connection_get_contact_list (MudrakPluginConnection *plugin_connection);
/**
 * mudrak_plugin_connection_get_caps:
 * @plugin_connection: a #MudrakPluginConnection
 * @handle: the contact's handle
 *
 * The capabilities of contact @handle (transfer none), or NULL when not
 * known.
 *
 * Returns: (transfer none) (nullable): the capabilities
 */
const MudrakCapabilitySet *mudrak_plugin_connection_get_caps (
    MudrakPluginConnection *plugin_connection, TpHandle handle);

G_END_DECLS

#endif
