/* The node editor's types, without a display: the view and the node are
 * containers, the default renderers derive from the abstract ones. */
#include <xequint/lowenda-node-view.h>

int
main (void)
{
  gpointer klass = g_type_class_ref (lowenda_node_view_get_type ());
  int ok = g_type_is_a (lowenda_node_view_get_type (), GTK_TYPE_CONTAINER)
           && g_type_is_a (lowenda_node_get_type (), GTK_TYPE_CONTAINER)
           && g_type_is_a (lowenda_default_node_renderer_get_type (), LOWENDA_TYPE_NODE_RENDERER)
           && g_type_is_a (lowenda_default_dock_renderer_get_type (), LOWENDA_TYPE_DOCK_RENDERER)
           && G_TYPE_IS_ABSTRACT (LOWENDA_TYPE_NODE_RENDERER)
           && g_signal_lookup ("color-calculation", lowenda_node_view_get_type ()) != 0
           && g_type_is_a (lopryx_simple_node_get_type (), LOPRYX_TYPE_NODE);
  g_type_class_unref (klass);
  return ok ? 0 : 1;
}
