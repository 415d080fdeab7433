// The reference that a reference helper or a dictionary entry hands out.
// Its value is whatever its value location holds: a slot of the container
// while the container lives, its own slot once the container has handed
// the value over.  It holds its owner, when it has one, so that the owner
// outlives it.
#ifndef XEHALDER_MODEL_HELPER_REFERENCE_H
#define XEHALDER_MODEL_HELPER_REFERENCE_H

#include <xehalder/model-reference.h>

G_BEGIN_DECLS

GType model_reference_helper_reference_get_type (void) G_GNUC_CONST;

/**
 * model_helper_reference_new:
 * @owner: (nullable): the object the reference holds a reference on, or NULL
 * @location: the slot the value is read from, owned by the container; it must
 *   stay valid until model_helper_reference_detach()
 *
 * A new reference reading its value from *@location and holding @owner (which
 * may be NULL).
 *
 * Returns: (transfer full): the new reference
 */
ModelReference *model_helper_reference_new (GObject *owner, ModelObject **location);
/**
 * model_helper_reference_set_owner:
 * @reference: a reference made by model_helper_reference_new()
 * @owner: (nullable): the new owner, which the reference holds, or NULL
 *
 * Replaces the held owner (NULL: hold none).
 */
void model_helper_reference_set_owner (ModelReference *reference, GObject *owner);
/**
 * model_helper_reference_detach:
 * @reference: a reference made by model_helper_reference_new()
 *
 * The container is going away: the reference takes the value at its location
 * over (the reference the container held) and reads its own slot from now on.
 */
void model_helper_reference_detach (ModelReference *reference);

G_END_DECLS

#endif
