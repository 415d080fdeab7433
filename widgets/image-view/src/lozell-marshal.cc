/* VOID:BOXED,BOXED, in the form GLib's marshaller generator gives it. */
#include <xequorin/lozell-marshal.h>

// Turns the values of one signal emission into a plain C call. The instance and the user data take
// the outer places, and the two boxed pointers, borrowed for the call, take the middle ones.
void
lozell_marshal_VOID__BOXED_BOXED (GClosure *closure, GValue *, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef void (*MarshalFunc) (gpointer data1, gpointer arg1, gpointer arg2, gpointer data2);

  g_return_if_fail (n_param_values == 3);

  GCClosure *cc = reinterpret_cast<GCClosure *> (closure);
  gpointer data1;
  gpointer data2;
  // A swapped connection gets its user data first and the instance last.
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  else
    {
      data1 = g_value_peek_pointer (param_values + 0);
      data2 = closure->data;
    }
  MarshalFunc callback
      = reinterpret_cast<MarshalFunc> (marshal_data != nullptr ? marshal_data : cc->callback);
  callback (data1, g_value_get_boxed (param_values + 1), g_value_get_boxed (param_values + 2), data2);
}
