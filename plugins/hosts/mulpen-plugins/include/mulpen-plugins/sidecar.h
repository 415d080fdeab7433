/* Extra D-Bus objects that plug-ins create for a connection.  */
#ifndef MULPEN_PLUGINS_SIDECAR_H
#define MULPEN_PLUGINS_SIDECAR_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A sidecar (an object implementing the interface, made by a plug-in and
 * used from the connection manager's main thread) and its vtable.  */
typedef struct _MulpenSidecar MulpenSidecar;
typedef struct _MulpenSidecarInterface MulpenSidecarInterface;

#define MULPEN_TYPE_SIDECAR (mulpen_sidecar_get_type ())
#define MULPEN_SIDECAR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MULPEN_TYPE_SIDECAR, MulpenSidecar))
#define MULPEN_IS_SIDECAR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MULPEN_TYPE_SIDECAR))
#define MULPEN_SIDECAR_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MULPEN_TYPE_SIDECAR, MulpenSidecarInterface))

/* The member's type: a new table of property names to GValues.  */
typedef GHashTable *(*MulpenSidecarGetImmutablePropertiesImpl) (MulpenSidecar *sidecar);

/* The vtable a sidecar fills in.  */
struct _MulpenSidecarInterface {
  GTypeInterface parent;

  /* The sidecar's D-Bus interface name.  */
  const gchar *interface;
  /* New table of the sidecar's immutable D-Bus properties; may be NULL.  */
  MulpenSidecarGetImmutablePropertiesImpl get_immutable_properties;
};

/* The interface type, and the sidecar's D-Bus interface name (owned by
 * the sidecar's class).  */
GType mulpen_sidecar_get_type (void);
/**
 * mulpen_sidecar_get_interface:
 * @sidecar: a #MulpenSidecar
 *
 * Returns: (transfer none): the interface
 */
const gchar *mulpen_sidecar_get_interface (MulpenSidecar *sidecar);
/**
 * mulpen_sidecar_get_immutable_properties:
 * @sidecar: a #MulpenSidecar
 *
 * A new table: the implementation's, or an empty one.
 *
 * Returns: (transfer full): the immutable properties
 */
GHashTable *mulpen_sidecar_get_immutable_properties (MulpenSidecar *sidecar);

G_END_DECLS

#endif
