/* Two nodes of the flow-graph model linked through their docks: the sink
 * takes the source's value. */
#include <xerrowan/lopryx-node.h>

int
main (void)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  LopryxSimpleSource *source = lopryx_simple_source_new (&v);
  LopryxSimpleSink *sink = lopryx_simple_sink_new (&v);
  LopryxSimpleNode *a = lopryx_simple_node_new ();
  LopryxSimpleNode *b = lopryx_simple_node_new ();
  int ok = lopryx_node_add_source (LOPRYX_NODE (a), LOPRYX_SOURCE (source), NULL)
           && lopryx_node_add_sink (LOPRYX_NODE (b), LOPRYX_SINK (sink), NULL)
           && lopryx_dock_link (LOPRYX_DOCK (source), LOPRYX_DOCK (sink), NULL);
  g_value_set_int (&v, 42);
  ok = ok && lopryx_simple_source_set_value (source, &v, NULL)
       && g_value_get_int (lopryx_dock_get_val (LOPRYX_DOCK (sink))) == 42
       && lopryx_node_is_recursive_forward (LOPRYX_NODE (a), LOPRYX_NODE (b), FALSE);
  lopryx_node_unlink_all (LOPRYX_NODE (a));
  ok = ok && !lopryx_dock_is_linked (LOPRYX_DOCK (sink));
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (source);
  g_object_unref (sink);
  return ok ? 0 : 1;
}
