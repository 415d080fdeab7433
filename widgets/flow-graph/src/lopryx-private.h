/* Helpers shared by the docks and nodes of the model library. */
#ifndef XERROWAN_LOPRYX_PRIVATE_H
#define XERROWAN_LOPRYX_PRIVATE_H

#include <xerrowan/lopryx-node.h>

G_BEGIN_DECLS

void lopryx_dock_emit_linked (LopryxDock *self, LopryxDock *other);
void lopryx_dock_emit_unlinked (LopryxDock *self, LopryxDock *other);
void lopryx_dock_emit_changed (LopryxDock *self);

/* Property ids shared by both simple docks. */
enum {
  LOPRYX_DOCK_PROP_0,
  LOPRYX_DOCK_PROP_NAME,
  LOPRYX_DOCK_PROP_TYPENAME,
  LOPRYX_DOCK_PROP_HIGHLIGHT,
  LOPRYX_DOCK_PROP_ACTIVE,
  LOPRYX_DOCK_PROP_NODE,
  LOPRYX_DOCK_PROP_VALID,
  LOPRYX_DOCK_PROP_LINKS
};

void lopryx_dock_override_properties (GObjectClass *klass);

/* The value acceptance rule of the simple docks: a value is taken when its
 * type is that of @current or one @current's type derives from. */
gboolean lopryx_dock_accept_value (GValue **current, const GValue *value);

/* A copy of a list of objects that holds its own references. */
GList *lopryx_list_copy_refs (GList *list);

G_END_DECLS

#endif
