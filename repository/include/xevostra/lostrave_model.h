/* Models and references to stored objects: a model name and an identifier
   (a GUID or a numeric id), optionally with the workspace of the object. */
#ifndef XEVOSTRA_LOSTRAVE_MODEL_H
#define XEVOSTRA_LOSTRAVE_MODEL_H

#include <xevostra/lostrave_workspace.h>

G_BEGIN_DECLS

/* A model names what a content job works on; the call dispatches to the
   interface. */
#define LOSTRAVE_TYPE_MODEL (lostrave_model_get_type ())
G_DECLARE_INTERFACE (LostraveModel, lostrave_model, LOSTRAVE, MODEL, GObject)

struct _LostraveModelInterface {
  GTypeInterface parent;
  const gchar *(*get_name) (LostraveModel *self);
};

/**
 * lostrave_model_get_name:
 * @self: a #LostraveModel
 *
 * The model's name, owned by the model.
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lostrave_model_get_name (LostraveModel *self);

/* A reference to one object of a model, by identifier; the calls dispatch
   to the interface. */
#define LOSTRAVE_TYPE_MODEL_REFERENCE (lostrave_model_reference_get_type ())
G_DECLARE_INTERFACE (LostraveModelReference, lostrave_model_reference, LOSTRAVE, MODEL_REFERENCE, GObject)

struct _LostraveModelReferenceInterface {
  GTypeInterface parent;
  const gchar *(*get_id) (LostraveModelReference *self);
  GValue *(*get_id_value) (LostraveModelReference *self, GError **error);
};

/**
 * lostrave_model_reference_get_id:
 * @self: a #LostraveModelReference
 *
 * The identifier text, owned by the reference.
 *
 * Returns: (transfer none) (nullable): the id, or NULL
 */
const gchar *lostrave_model_reference_get_id (LostraveModelReference *self);
/**
 * lostrave_model_reference_get_id_value:
 * @self: a #LostraveModelReference
 * @error: return location for a #GError, or NULL
 *
 * A new value (free it with g_value_unset() and g_free()) holding the
 * identifier typed: a string for a GUID, an unsigned integer for digits.
 * NULL with @error set (LOSTRAVE_VALIDATION_ERROR) otherwise.
 *
 * Returns: (transfer full) (nullable): the id value, or NULL
 */
GValue *lostrave_model_reference_get_id_value (LostraveModelReference *self, GError **error);

#define LOSTRAVE_TYPE_OBJECT_REFERENCE (lostrave_object_reference_get_type ())
G_DECLARE_FINAL_TYPE (LostraveObjectReference, lostrave_object_reference, LOSTRAVE, OBJECT_REFERENCE, GObject)

/**
 * lostrave_object_reference_new:
 * @id: the object's identifier: a GUID or an unsigned number in digits
 * @name: the name of the object's model (its class)
 * @workspace: (nullable): the workspace, or NULL
 *
 * A new reference to the object of model @name with identifier @id, in
 * @workspace when one is given.
 *
 * Returns: (transfer full): the new object reference
 */
LostraveObjectReference *lostrave_object_reference_new (
    const gchar *id, const gchar *name, LostraveWorkspace *workspace);
/**
 * lostrave_object_reference_get_workspace:
 * @self: a #LostraveObjectReference
 *
 * The workspace (a new reference), or NULL.
 *
 * Returns: (transfer full) (nullable): the workspace, or NULL
 */
LostraveWorkspace *lostrave_object_reference_get_workspace (LostraveObjectReference *self);

G_END_DECLS

#endif
