/* Channel managers that take part in capability advertisement.  */
#ifndef MUDRAK_PLUGINS_CAPS_CHANNEL_MANAGER_H
#define MUDRAK_PLUGINS_CAPS_CHANNEL_MANAGER_H

#include <glib-object.h>
#include <mudrak-plugins/capabilities-set.h>
#include <telepathy-glib/telepathy-glib.h>

G_BEGIN_DECLS

/* A channel manager (a TpChannelManager implementing the interface) and
 * its vtable; the functions below call a member when it is set and do
 * nothing otherwise.  All run in the connection manager's main thread.  */
typedef struct _MudrakCapsChannelManager MudrakCapsChannelManager;
typedef struct _MudrakCapsChannelManagerInterface MudrakCapsChannelManagerInterface;

#define MUDRAK_TYPE_CAPS_CHANNEL_MANAGER (mudrak_caps_channel_manager_get_type ())
#define MUDRAK_CAPS_CHANNEL_MANAGER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER, MudrakCapsChannelManager))
#define MUDRAK_IS_CAPS_CHANNEL_MANAGER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER))
#define MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER, MudrakCapsChannelManagerInterface))

/* The members' types, one per function below.  */
typedef void (*MudrakCapsChannelManagerGetContactCapsFunc) (
    MudrakCapsChannelManager *manager, TpHandle handle, const MudrakCapabilitySet *caps, GPtrArray *arr);
typedef void (*MudrakCapsChannelManagerRepresentClientFunc) (MudrakCapsChannelManager *manager,
    const gchar *client_name, const GPtrArray *filters, const gchar *const *cap_tokens,
    MudrakCapabilitySet *cap_set, GPtrArray *data_forms);

/* The vtable a channel manager fills in.  */
struct _MudrakCapsChannelManagerInterface {
  GTypeInterface g_iface;

  MudrakCapsChannelManagerGetContactCapsFunc get_contact_capabilities;
  MudrakCapsChannelManagerRepresentClientFunc represent_client;
  /* Used by the connection manager itself, not by this library.  */
  gpointer reserved;
};

/* The interface type.  */
GType mudrak_caps_channel_manager_get_type (void);

/**
 * mudrak_caps_channel_manager_get_contact_capabilities:
 * @manager: a #MudrakCapsChannelManager
 * @handle: the contact's handle
 * @caps: the contact's capabilities
 * @arr: the array the channel classes are appended to
 *
 * Appends to @arr the channel classes contact @handle can take part in,
 * given its capabilities @caps.
 */
void mudrak_caps_channel_manager_get_contact_capabilities (
    MudrakCapsChannelManager *manager, TpHandle handle, const MudrakCapabilitySet *caps, GPtrArray *arr);
/**
 * mudrak_caps_channel_manager_represent_client:
 * @manager: a #MudrakCapsChannelManager
 * @client_name: the client's name
 * @filters: the client's channel filters
 * @cap_tokens: the client's capability tokens, a NULL-terminated array
 * @cap_set: the set the features to advertise are added to
 * @data_forms: the array the data forms to advertise are added to
 *
 * Adds to @cap_set (and @data_forms) what client @client_name, with its
 * channel @filters and @cap_tokens, needs advertised.
 */
void mudrak_caps_channel_manager_represent_client (MudrakCapsChannelManager *manager,
    const gchar *client_name, const GPtrArray *filters, const gchar *const *cap_tokens,
    MudrakCapabilitySet *cap_set, GPtrArray *data_forms);

G_END_DECLS

#endif
