/* Marshaller of the view's drawing signals. */
#ifndef XEQUORIN_LOZELL_MARSHAL_H
#define XEQUORIN_LOZELL_MARSHAL_H

#include <glib-object.h>

G_BEGIN_DECLS

/**
 * lozell_marshal_VOID__BOXED_BOXED:
 * @closure: the #GCClosure whose callback is called
 * @return_value: (nullable): unused, the signal returns nothing
 * @n_param_values: the number of values in @param_values: 3
 * @param_values: the instance, then the two boxed arguments
 * @invocation_hint: (nullable): unused
 * @marshal_data: (nullable): the callback to call instead of the closure's
 *
 * VOID:BOXED,BOXED
 */
void lozell_marshal_VOID__BOXED_BOXED (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

G_END_DECLS

#endif
