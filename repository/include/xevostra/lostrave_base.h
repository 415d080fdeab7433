/* Library start-up and the base types of schema declarations. */
#ifndef XEVOSTRA_LOSTRAVE_BASE_H
#define XEVOSTRA_LOSTRAVE_BASE_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_BASE_ABSTRACT (lostrave_base_abstract_get_type ())
#define LOSTRAVE_TYPE_BASE_INTERFACE (lostrave_base_interface_get_type ())
#define LOSTRAVE_TYPE_BASE_MIXIN (lostrave_base_mixin_get_type ())

/* The roots of a schema's declarations: an abstract declaration that
   extends nothing derives from LostraveBaseAbstract, a declared interface
   or mixin that extends nothing has LostraveBaseInterface or
   LostraveBaseMixin as its prerequisite.  They carry nothing of their
   own. */
typedef struct {
  GObject parent;
} LostraveBaseAbstract;
typedef struct {
  GObjectClass parent;
} LostraveBaseAbstractClass;
typedef struct {
  GTypeInterface parent;
  gpointer priv;
} LostraveBaseInterfaceIFace;
typedef struct {
  GTypeInterface parent;
} LostraveBaseMixinIFace;

/**
 * lostrave_version:
 *
 * The library version string (static).
 *
 * Returns: (transfer none): the text
 */
const gchar *lostrave_version (void);
/* Initialises (and releases) the database layer and the repository's types. */
void lostrave_init (void);
void lostrave_close (void);
/* The GTypes of the three base types above (the abstract class is
   G_TYPE_FLAG_ABSTRACT). */
GType lostrave_base_abstract_get_type (void);
GType lostrave_base_interface_get_type (void);
GType lostrave_base_mixin_get_type (void);
/**
 * lostrave_core_interface_add_prerequisites:
 * @type: the type that gets the interfaces
 * @iface_type: the interface whose prerequisite interfaces (and theirs, in turn) @type is given
 *
 * Adds to @type every interface prerequisite of @iface_type it lacks.
 */
void lostrave_core_interface_add_prerequisites (GType type, GType iface_type);

G_END_DECLS

#endif
