/* Channel managers of the link-local connection manager that take part in
 * capability advertisement.  */
#ifndef MULPEN_PLUGINS_CAPS_CHANNEL_MANAGER_H
#define MULPEN_PLUGINS_CAPS_CHANNEL_MANAGER_H

#include <glib-object.h>
#include <mulpen-plugins/capabilities-set.h>
#include <telepathy-glib/telepathy-glib.h>

/* Declares a GObject interface through which a channel manager takes part in building and reading
   capability sets. An implementation fills in the vtable in its interface init function, and
   callers use the functions at the end, whose parameters match those of the corresponding members. */
G_BEGIN_DECLS

typedef struct _MudrakCapsChannelManager MudrakCapsChannelManager;
typedef struct _MudrakCapsChannelManagerInterface MudrakCapsChannelManagerInterface;

#define MUDRAK_TYPE_CAPS_CHANNEL_MANAGER (mudrak_caps_channel_manager_get_type ())
#define MUDRAK_CAPS_CHANNEL_MANAGER(obj)                                                                     \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER, MudrakCapsChannelManager))
#define MUDRAK_IS_CAPS_CHANNEL_MANAGER(obj)                                                                  \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER))
#define MUDRAK_CAPS_CHANNEL_MANAGER_GET_INTERFACE(obj)                                                       \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_CAPS_CHANNEL_MANAGER, MudrakCapsChannelManagerInterface))

typedef void (*MudrakCapsChannelManagerResetCapsFunc) (MudrakCapsChannelManager *manager);
/* The capability set is const input, whereas the array is not const and is where an implementation
   can add its results. */
typedef void (*MudrakCapsChannelManagerGetContactCapsFunc) (
    MudrakCapsChannelManager *manager, TpHandle handle, const MudrakCapabilitySet *caps, GPtrArray *arr);
/* Filters and tokens are read-only input; the capability set and the data forms are the two
   parameters that an implementation can change. */
typedef void (*MudrakCapsChannelManagerRepresentClientFunc) (MudrakCapsChannelManager *manager,
    const gchar *client_name, const GPtrArray *filters, const gchar *const *cap_tokens,
    MudrakCapabilitySet *cap_set, GPtrArray *data_forms);

/* The GTypeInterface has to stay first, because GObject reads a vtable through that header.
   Compiled implementations depend on the order and size of the members, so moving or removing one
   means rebuilding them. */
struct _MudrakCapsChannelManagerInterface {
  GTypeInterface g_iface;

  MudrakCapsChannelManagerResetCapsFunc reset_capabilities;
  MudrakCapsChannelManagerGetContactCapsFunc get_contact_capabilities;
  MudrakCapsChannelManagerRepresentClientFunc represent_client;
  /* Used by the connection manager itself, not by this library.  */
  gpointer reserved;
};

GType mudrak_caps_channel_manager_get_type (void);

void mudrak_caps_channel_manager_reset_capabilities (MudrakCapsChannelManager *manager);
void mudrak_caps_channel_manager_get_contact_capabilities (
    MudrakCapsChannelManager *manager, TpHandle handle, const MudrakCapabilitySet *caps, GPtrArray *arr);
void mudrak_caps_channel_manager_represent_client (MudrakCapsChannelManager *manager,
    const gchar *client_name, const GPtrArray *filters, const gchar *const *cap_tokens,
    MudrakCapabilitySet *cap_set, GPtrArray *data_forms);

G_END_DECLS

#endif
