/* Objects that can be checked before use, and their error domain. */
#ifndef XEVOSTRA_LOSTRAVE_VALIDABLE_H
#define XEVOSTRA_LOSTRAVE_VALIDABLE_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_VALIDABLE (lostrave_validable_get_type ())
#define LOSTRAVE_VALIDABLE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_VALIDABLE, LostraveValidable))
#define LOSTRAVE_IS_VALIDABLE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_VALIDABLE))
#define LOSTRAVE_VALIDABLE_GET_INTERFACE(o) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((o), LOSTRAVE_TYPE_VALIDABLE, LostraveValidableIFace))
#define LOSTRAVE_VALIDATION_ERROR (lostrave_validation_error_quark ())

/* The interface, which classes that can check their own state implement:
   validate checks and reports, is_valid answers from the last check.
   Either may be left out; the calls below then report that the class
   cannot validate. */
typedef struct _LostraveValidable LostraveValidable;
typedef struct _LostraveValidableIface LostraveValidableIface;
/* The structure's former name. */
typedef LostraveValidableIface LostraveValidableIFace;
struct _LostraveValidableIface {
  GTypeInterface parent;
  gboolean (*validate) (LostraveValidable *self, GError **error);
  gboolean (*is_valid) (LostraveValidable *self);
};

/* The interface's GType, and the error domain of failed checks (the code
   is the checker's own number). */
GType lostrave_validable_get_type (void);
GQuark lostrave_validation_error_quark (void);
/**
 * lostrave_validable_validate:
 * @self: a #LostraveValidable
 * @error: return location for a #GError, or NULL
 *
 * Checks the object; FALSE with @error set (LOSTRAVE_VALIDATION_ERROR) when
 * it is invalid or the class cannot validate.
 */
gboolean lostrave_validable_validate (LostraveValidable *self, GError **error);
/**
 * lostrave_validable_is_valid:
 * @self: a #LostraveValidable
 *
 * Result of the last check; FALSE when the class cannot tell.
 *
 * Returns: the result of the last check; FALSE when the class cannot tell
 */
gboolean lostrave_validable_is_valid (LostraveValidable *self);

G_END_DECLS

#endif
