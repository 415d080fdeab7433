/* Helpers shared by the docks and nodes of the model library. */
#ifndef XERROWAN_LOPRYX_PRIVATE_H
#define XERROWAN_LOPRYX_PRIVATE_H

#include <xerrowan/lopryx-node.h>

G_BEGIN_DECLS

/**
 * lopryx_dock_emit_linked:
 * @self: the #LopryxDock that emits "linked"
 * @other: the dock it was linked to
 */
void lopryx_dock_emit_linked (LopryxDock *self, LopryxDock *other);
/**
 * lopryx_dock_emit_unlinked:
 * @self: the #LopryxDock that emits "unlinked"
 * @other: the dock it was unlinked from
 */
void lopryx_dock_emit_unlinked (LopryxDock *self, LopryxDock *other);
/**
 * lopryx_dock_emit_changed:
 * @self: the #LopryxDock that emits "changed"
 */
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

/**
 * lopryx_dock_override_properties:
 * @klass: the class of a dock implementation
 *
 * Installs the dock interface's properties on @klass, under the ids above
 * (all but LOPRYX_DOCK_PROP_LINKS).
 */
void lopryx_dock_override_properties (GObjectClass *klass);

/**
 * lopryx_dock_accept_value:
 * @current: where the dock's value is; replaced by a new copy of @value when it is taken
 * @value: the value offered
 *
 * The value acceptance rule of the simple docks: a value is taken when its
 * type is that of @current or one @current's type derives from.
 *
 * Returns: TRUE when @value was taken
 */
gboolean lopryx_dock_accept_value (GValue **current, const GValue *value);

/**
 * lopryx_list_copy_refs:
 * @list: (element-type GObject): a list of objects
 *
 * A copy of a list of objects that holds its own references.
 *
 * Returns: (transfer full) (element-type GObject): a new list holding a reference on each object
 */
GList *lopryx_list_copy_refs (GList *list);

G_END_DECLS

#endif
