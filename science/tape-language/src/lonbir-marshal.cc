// Closure marshallers for boolean callbacks.
#include "lonbir-private.h"

// Unpacks a closure's GValue arguments, calls a C callback with its real types and stores the
// gboolean it returns. Parameter 0 is the instance and the closure's data goes last, unless the
// closure is swapped, when the two trade places. The two marshallers differ in the arguments
// passed between them.
void
lonbir_marshal_BOOLEAN__CHAR_POINTER (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef gboolean (*Callback) (gpointer data1, gchar arg1, gpointer arg2, gpointer data2);
  g_return_if_fail (return_value != NULL);
  g_return_if_fail (n_param_values == 3);
  gpointer data1 = g_value_peek_pointer (param_values + 0);
  gpointer data2 = closure->data;
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  // When marshal_data is given it takes the place of the closure's own callback, which is how
  // GObject passes a class handler.
  Callback callback = reinterpret_cast<Callback> (
      marshal_data ? marshal_data : reinterpret_cast<GCClosure *> (closure)->callback);
  const gboolean result
      = callback (data1, g_value_get_schar (param_values + 1), g_value_get_pointer (param_values + 2), data2);
  g_value_set_boolean (return_value, result);
}

void
lonbir_marshal_BOOLEAN__POINTER (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef gboolean (*Callback) (gpointer data1, gpointer arg1, gpointer data2);
  g_return_if_fail (return_value != NULL);
  // The count includes the instance: one instance plus one pointer.
  g_return_if_fail (n_param_values == 2);
  gpointer data1 = g_value_peek_pointer (param_values + 0);
  gpointer data2 = closure->data;
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  Callback callback = reinterpret_cast<Callback> (
      marshal_data ? marshal_data : reinterpret_cast<GCClosure *> (closure)->callback);
  const gboolean result = callback (data1, g_value_get_pointer (param_values + 1), data2);
  g_value_set_boolean (return_value, result);
}
