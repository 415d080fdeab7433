// References: the abstract reference, the simple reference, the reference
// helper and the reference it hands out.
#include <xehalder/model-reference.h>

#include "model-helper-reference.h"

namespace {

// Gives access to a value that may change, with a "changed" signal when it does. A simple
// reference owns and sets its value itself. A helper keeps the setting side to its holder and
// hands out a separate reference that reads the helper's slot through a pointer. Setting a helper
// stores the new value first and then emits on the handed-out reference, if one is alive. That
// reference holds the owner, while the helper knows the reference just by a weak pointer, so it
// disappears with its last user.
enum {
  SIGNAL_CHANGED,
  N_SIGNALS
};

guint reference_signals[N_SIGNALS];

} // namespace

G_DEFINE_ABSTRACT_TYPE (ModelReference, model_reference, G_TYPE_OBJECT)

static void
model_reference_init (ModelReference *)
{
}

static void
model_reference_class_init (ModelReferenceClass *klass)
{
  reference_signals[SIGNAL_CHANGED] = g_signal_new ("changed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

// The implementations below return a new reference or NULL for no value, so the caller must
// release what it gets. A subclass without the hook also yields NULL.
ModelObject *
model_reference_get_value (ModelReference *reference)
{
  g_return_val_if_fail (MODEL_IS_REFERENCE (reference), NULL);
  ModelReferenceClass *klass = MODEL_REFERENCE_GET_CLASS (reference);
  return klass->get_value ? klass->get_value (reference) : NULL;
}

// Carries no value: handlers call model_reference_get_value() to learn the new one, so it must be
// stored before this is called.
void
model_reference_changed (ModelReference *reference)
{
  g_return_if_fail (MODEL_IS_REFERENCE (reference));
  g_signal_emit (reference, reference_signals[SIGNAL_CHANGED], 0);
}

/* The simple reference. */

struct ModelSimpleReferencePrivate {
  // One owned reference, or NULL for no value.
  ModelObject *value;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModelSimpleReference, model_simple_reference, MODEL_TYPE_REFERENCE)

static ModelSimpleReferencePrivate *
simple_private (ModelSimpleReference *simple)
{
  return static_cast<ModelSimpleReferencePrivate *> (model_simple_reference_get_instance_private (simple));
}

static void
model_simple_reference_init (ModelSimpleReference *)
{
}

static void
model_simple_reference_finalize (GObject *object)
{
  g_clear_object (&simple_private (MODEL_SIMPLE_REFERENCE (object))->value);
  G_OBJECT_CLASS (model_simple_reference_parent_class)->finalize (object);
}

static ModelObject *
model_simple_reference_get_value (ModelReference *reference)
{
  ModelObject *value = simple_private (MODEL_SIMPLE_REFERENCE (reference))->value;
  return value ? MODEL_OBJECT (g_object_ref (value)) : NULL;
}

static void
model_simple_reference_class_init (ModelSimpleReferenceClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_simple_reference_finalize;
  MODEL_REFERENCE_CLASS (klass)->get_value = model_simple_reference_get_value;
}

// Takes its own reference on the value, so the caller keeps theirs. No signal is emitted, as
// nobody can be connected yet.
ModelSimpleReference *
model_simple_reference_new (ModelObject *value)
{
  g_return_val_if_fail (value == NULL || MODEL_IS_OBJECT (value), NULL);
  auto simple = static_cast<ModelSimpleReference *> (g_object_new (MODEL_TYPE_SIMPLE_REFERENCE, NULL));
  simple_private (simple)->value = value ? MODEL_OBJECT (g_object_ref (value)) : NULL;
  return simple;
}

ModelSimpleReference *
model_simple_reference_new_string (const gchar *value)
{
  g_return_val_if_fail (value != NULL, NULL);
  // The local reference is dropped on return, which leaves the new simple reference as the sole
  // holder of the string. The variants below work the same way.
  g_autoptr (ModelObject) made = model_string_new (value);
  return model_simple_reference_new (made);
}

ModelSimpleReference *
model_simple_reference_new_integer (gint value)
{
  g_autoptr (ModelObject) made = model_integer_new (value);
  return model_simple_reference_new (made);
}

ModelSimpleReference *
model_simple_reference_new_float (gdouble value)
{
  g_autoptr (ModelObject) made = model_float_new (value);
  return model_simple_reference_new (made);
}

ModelSimpleReference *
model_simple_reference_new_boolean (gboolean value)
{
  g_autoptr (ModelObject) made = model_boolean_new (value);
  return model_simple_reference_new (made);
}

// Stores the value and emits "changed" after it is in place, so that handlers read the new one.
// NULL clears the value.
void
model_simple_reference_set (ModelSimpleReference *simple, ModelObject *value)
{
  g_return_if_fail (MODEL_IS_SIMPLE_REFERENCE (simple));
  g_return_if_fail (value == NULL || MODEL_IS_OBJECT (value));
  ModelSimpleReferencePrivate *priv = simple_private (simple);
  // Compares object identity, not content. The typed setters make a new object each time, so
  // setting the integer 5 twice emits twice.
  if (priv->value == value)
    return;
  if (value)
    g_object_ref (value);
  // The old value is released only after the slot holds the new one, because its finalization can
  // run code that reads this reference.
  ModelObject *old = priv->value;
  priv->value = value;
  g_clear_object (&old);
  model_reference_changed (MODEL_REFERENCE (simple));
}

void
model_simple_reference_set_string (ModelSimpleReference *simple, const gchar *value)
{
  g_return_if_fail (MODEL_IS_SIMPLE_REFERENCE (simple));
  g_return_if_fail (value != NULL);
  g_autoptr (ModelObject) made = model_string_new (value);
  model_simple_reference_set (simple, made);
}

void
model_simple_reference_set_integer (ModelSimpleReference *simple, gint value)
{
  g_return_if_fail (MODEL_IS_SIMPLE_REFERENCE (simple));
  g_autoptr (ModelObject) made = model_integer_new (value);
  model_simple_reference_set (simple, made);
}

void
model_simple_reference_set_float (ModelSimpleReference *simple, gdouble value)
{
  g_return_if_fail (MODEL_IS_SIMPLE_REFERENCE (simple));
  g_autoptr (ModelObject) made = model_float_new (value);
  model_simple_reference_set (simple, made);
}

void
model_simple_reference_set_boolean (ModelSimpleReference *simple, gboolean value)
{
  g_return_if_fail (MODEL_IS_SIMPLE_REFERENCE (simple));
  g_autoptr (ModelObject) made = model_boolean_new (value);
  model_simple_reference_set (simple, made);
}

/* The reference handed out by helpers and dictionary entries. */

typedef struct _ModelReferenceHelperReference ModelReferenceHelperReference;
typedef struct _ModelReferenceHelperReferenceClass ModelReferenceHelperReferenceClass;

struct _ModelReferenceHelperReference {
  ModelReference parent_instance;
  // Where the value is read: a slot in a container or own_value below. It is never NULL, so
  // get_value needs no check for it.
  ModelObject **location;
  // Stays NULL until model_helper_reference_detach() moves the container's value here.
  ModelObject *own_value;
  // A strong reference or NULL. It keeps the owner alive for as long as somebody uses the value.
  GObject *owner;
};

struct _ModelReferenceHelperReferenceClass {
  ModelReferenceClass parent_class;
};

G_DEFINE_TYPE (ModelReferenceHelperReference, model_reference_helper_reference, MODEL_TYPE_REFERENCE)

#define HELPER_REFERENCE(obj)   \
  (G_TYPE_CHECK_INSTANCE_CAST ( \
      (obj), model_reference_helper_reference_get_type (), ModelReferenceHelperReference))
#define IS_HELPER_REFERENCE(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), model_reference_helper_reference_get_type ()))

static void
model_reference_helper_reference_init (ModelReferenceHelperReference *self)
{
  // Makes a bare instance readable at once: it reports no value until model_helper_reference_new()
  // points it at a slot.
  self->location = &self->own_value;
}

static void
model_reference_helper_reference_finalize (GObject *object)
{
  ModelReferenceHelperReference *self = HELPER_REFERENCE (object);
  // Dropping the owner may destroy the helper that made this reference. GObject clears weak
  // pointers during dispose, before finalize, so that helper finds no outstanding reference and
  // frees its cell normally.
  g_clear_object (&self->owner);
  g_clear_object (&self->own_value);
  G_OBJECT_CLASS (model_reference_helper_reference_parent_class)->finalize (object);
}

static ModelObject *
model_reference_helper_reference_get_value (ModelReference *reference)
{
  ModelObject *value = *HELPER_REFERENCE (reference)->location;
  return value ? MODEL_OBJECT (g_object_ref (value)) : NULL;
}

static void
model_reference_helper_reference_class_init (ModelReferenceHelperReferenceClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_reference_helper_reference_finalize;
  MODEL_REFERENCE_CLASS (klass)->get_value = model_reference_helper_reference_get_value;
}

// Borrows the slot and takes no reference on the value in it. Whoever owns the slot must keep it
// in place or detach the reference first.
ModelReference *
model_helper_reference_new (GObject *owner, ModelObject **location)
{
  g_return_val_if_fail (owner == NULL || G_IS_OBJECT (owner), NULL);
  g_return_val_if_fail (location != NULL, NULL);
  auto self = static_cast<ModelReferenceHelperReference *> (
      g_object_new (model_reference_helper_reference_get_type (), NULL));
  self->location = location;
  self->owner = owner ? G_OBJECT (g_object_ref (owner)) : NULL;
  return MODEL_REFERENCE (self);
}

void
model_helper_reference_set_owner (ModelReference *reference, GObject *owner)
{
  g_return_if_fail (IS_HELPER_REFERENCE (reference));
  g_return_if_fail (owner == NULL || G_IS_OBJECT (owner));
  ModelReferenceHelperReference *self = HELPER_REFERENCE (reference);
  // The new owner is referenced before the old one is dropped, so passing the current owner again
  // can't destroy it.
  if (owner)
    g_object_ref (owner);
  GObject *old = self->owner;
  self->owner = owner;
  g_clear_object (&old);
}

// Moves the value without changing its reference count or emitting a signal, since readers see the
// same value before and after. The owner stays held; replacing it takes
// model_helper_reference_set_owner().
void
model_helper_reference_detach (ModelReference *reference)
{
  g_return_if_fail (IS_HELPER_REFERENCE (reference));
  ModelReferenceHelperReference *self = HELPER_REFERENCE (reference);
  // Already detached: going on would read own_value into itself and then point at a slot just set
  // to NULL, losing the value.
  if (self->location == &self->own_value)
    return;
  // The container's slot is emptied once its reference has moved here, so the container can clear
  // the slot without releasing the value twice.
  self->own_value = *self->location;
  *self->location = NULL;
  self->location = &self->own_value;
}

/* The reference helper.  Its value slot and the weak pointer to its
 * reference live in a cell of their own, so that a helper destroyed while
 * its reference is still alive can leave them behind for the reference. */

namespace {

// Allocated apart from the helper so that its address can stay valid after the helper's own memory
// is gone.
struct HelperCell {
  ModelObject *value;
  // A weak pointer that GObject resets to NULL when the reference goes away.
  ModelReference *outstanding;
};

} // namespace

struct ModelReferenceHelperPrivate {
  // Borrowed: the helper takes no reference, so the owner must be alive whenever a new reference
  // is made from it.
  GObject *owner;
  HelperCell *cell;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModelReferenceHelper, model_reference_helper, G_TYPE_OBJECT)

static ModelReferenceHelperPrivate *
helper_private (ModelReferenceHelper *helper)
{
  return static_cast<ModelReferenceHelperPrivate *> (model_reference_helper_get_instance_private (helper));
}

static void
model_reference_helper_init (ModelReferenceHelper *helper)
{
  helper_private (helper)->cell = g_new0 (HelperCell, 1);
}

// With a reference still in use, the cell is left allocated on purpose: the reference reads its
// value from there, and its weak pointer will be written there when it goes away. Otherwise the
// value and the cell are released.
static void
model_reference_helper_finalize (GObject *object)
{
  ModelReferenceHelper *helper = MODEL_REFERENCE_HELPER (object);
  HelperCell *cell = helper_private (helper)->cell;
  if (cell->outstanding)
    g_critical ("a ModelReferenceHelper (%p) is being destroyed but there "
                "is still an outstanding ModelReference (%p) -- leaking "
                "memory in order to avoid future heap corruption.",
        (void *) helper, (void *) cell->outstanding);
  else
    {
      g_clear_object (&cell->value);
      g_free (cell);
    }
  G_OBJECT_CLASS (model_reference_helper_parent_class)->finalize (object);
}

static void
model_reference_helper_class_init (ModelReferenceHelperClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_reference_helper_finalize;
}

// Unlike a simple reference, a helper needs an owner: NULL fails the check and gives no helper.
// The value may be NULL and gets a reference of its own.
ModelReferenceHelper *
model_reference_helper_new (GObject *owner, ModelObject *value)
{
  g_return_val_if_fail (G_IS_OBJECT (owner), NULL);
  g_return_val_if_fail (value == NULL || MODEL_IS_OBJECT (value), NULL);
  auto helper = static_cast<ModelReferenceHelper *> (g_object_new (MODEL_TYPE_REFERENCE_HELPER, NULL));
  ModelReferenceHelperPrivate *priv = helper_private (helper);
  priv->owner = owner;
  priv->cell->value = value ? MODEL_OBJECT (g_object_ref (value)) : NULL;
  return helper;
}

ModelReferenceHelper *
model_reference_helper_new_string (GObject *owner, const gchar *value)
{
  g_return_val_if_fail (G_IS_OBJECT (owner), NULL);
  g_return_val_if_fail (value != NULL, NULL);
  // The helper takes its own reference in model_reference_helper_new(), so this one can be dropped
  // on return.
  g_autoptr (ModelObject) made = model_string_new (value);
  return model_reference_helper_new (owner, made);
}

ModelReferenceHelper *
model_reference_helper_new_integer (GObject *owner, gint value)
{
  g_return_val_if_fail (G_IS_OBJECT (owner), NULL);
  g_autoptr (ModelObject) made = model_integer_new (value);
  return model_reference_helper_new (owner, made);
}

ModelReferenceHelper *
model_reference_helper_new_float (GObject *owner, gdouble value)
{
  g_return_val_if_fail (G_IS_OBJECT (owner), NULL);
  g_autoptr (ModelObject) made = model_float_new (value);
  return model_reference_helper_new (owner, made);
}

ModelReferenceHelper *
model_reference_helper_new_boolean (GObject *owner, gboolean value)
{
  g_return_val_if_fail (G_IS_OBJECT (owner), NULL);
  g_autoptr (ModelObject) made = model_boolean_new (value);
  return model_reference_helper_new (owner, made);
}

// Works like model_simple_reference_set(), including the identity test, but emits on the
// handed-out reference. With none alive, the value is stored silently and the next reference reads
// it.
void
model_reference_helper_set (ModelReferenceHelper *helper, ModelObject *value)
{
  g_return_if_fail (MODEL_IS_REFERENCE_HELPER (helper));
  g_return_if_fail (value == NULL || MODEL_IS_OBJECT (value));
  HelperCell *cell = helper_private (helper)->cell;
  if (cell->value == value)
    return;
  if (value)
    g_object_ref (value);
  ModelObject *old = cell->value;
  cell->value = value;
  g_clear_object (&old);
  if (cell->outstanding)
    model_reference_changed (cell->outstanding);
}

void
model_reference_helper_set_string (ModelReferenceHelper *helper, const gchar *value)
{
  g_return_if_fail (MODEL_IS_REFERENCE_HELPER (helper));
  g_return_if_fail (value != NULL);
  g_autoptr (ModelObject) made = model_string_new (value);
  model_reference_helper_set (helper, made);
}

void
model_reference_helper_set_integer (ModelReferenceHelper *helper, gint value)
{
  // Checked before the value object is made, so a bad helper costs no allocation.
  g_return_if_fail (MODEL_IS_REFERENCE_HELPER (helper));
  g_autoptr (ModelObject) made = model_integer_new (value);
  model_reference_helper_set (helper, made);
}

void
model_reference_helper_set_float (ModelReferenceHelper *helper, gdouble value)
{
  g_return_if_fail (MODEL_IS_REFERENCE_HELPER (helper));
  g_autoptr (ModelObject) made = model_float_new (value);
  model_reference_helper_set (helper, made);
}

void
model_reference_helper_set_boolean (ModelReferenceHelper *helper, gboolean value)
{
  g_return_if_fail (MODEL_IS_REFERENCE_HELPER (helper));
  g_autoptr (ModelObject) made = model_boolean_new (value);
  model_reference_helper_set (helper, made);
}

// Callers share one reference for as long as somebody holds it, so a single emission reaches all
// their handlers. Once the last holder lets go, the next call makes a new one. Each call returns a
// reference the caller must release.
ModelReference *
model_reference_helper_get_reference (ModelReferenceHelper *helper)
{
  g_return_val_if_fail (MODEL_IS_REFERENCE_HELPER (helper), NULL);
  ModelReferenceHelperPrivate *priv = helper_private (helper);
  HelperCell *cell = priv->cell;
  if (cell->outstanding)
    return MODEL_REFERENCE (g_object_ref (cell->outstanding));
  // The new reference reads the cell directly, so later values show through it without being
  // copied over.
  ModelReference *reference = model_helper_reference_new (priv->owner, &cell->value);
  cell->outstanding = reference;
  // Weak, because a strong pointer would keep the reference, and through it the owner, alive with
  // no user left.
  g_object_add_weak_pointer (G_OBJECT (reference), reinterpret_cast<gpointer *> (&cell->outstanding));
  return reference;
}
