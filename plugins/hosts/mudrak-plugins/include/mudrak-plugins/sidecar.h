/* Extra D-Bus objects that plug-ins create for a connection.  */
#ifndef MUDRAK_PLUGINS_SIDECAR_H
#define MUDRAK_PLUGINS_SIDECAR_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A sidecar (an object implementing the interface, made by a plug-in and
 * used from the connection manager's main thread) and its vtable.  */
typedef struct _MudrakSidecar MudrakSidecar;
typedef struct _MudrakSidecarInterface MudrakSidecarInterface;

#define MUDRAK_TYPE_SIDECAR (mudrak_sidecar_get_type ())
#define MUDRAK_SIDECAR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDRAK_TYPE_SIDECAR, MudrakSidecar))
#define MUDRAK_IS_SIDECAR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUDRAK_TYPE_SIDECAR))
#define MUDRAK_SIDECAR_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUDRAK_TYPE_SIDECAR, MudrakSidecarInterface))

/* The member's type: a new table of property names to GValues.  */
typedef GHashTable *(*MudrakSidecarGetImmutablePropertiesImpl) (MudrakSidecar *sidecar);

/* The vtable a sidecar fills in.  */
struct _MudrakSidecarInterface {
  GTypeInterface parent;

  /* The sidecar's D-Bus interface name.  */
  const gchar *interface;
  /* New table of the sidecar's immutable D-Bus properties; may be NULL.  */
  MudrakSidecarGetImmutablePropertiesImpl get_immutable_properties;
};

/* The interface type, and the sidecar's D-Bus interface name (owned by
 * the sidecar's class).  */
GType mudrak_sidecar_get_type (void);
/**
 * mudrak_sidecar_get_interface:
 * @sidecar: a #MudrakSidecar
 *
 * Returns: (transfer none): the interface
 */
const gchar *mudrak_sidecar_get_interface (MudrakSidecar *sidecar);
/**
 * mudrak_sidecar_get_immutable_properties:
 * @sidecar: a #MudrakSidecar
 *
 * A new table: the implementation's, or an empty one.
 *
 * Returns: (transfer full): the immutable properties
 */
GHashTable *mudrak_sidecar_get_immutable_properties (MudrakSidecar *sidecar);

G_END_DECLS

#endif
