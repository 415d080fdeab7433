/* The image-graph view library: the helper's geometry and the widget's
 * type, without a display or a GEGL graph. */
#include <xequorin/lozell-view.h>

int
main (void)
{
  ViewHelper *helper = view_helper_new ();
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  view_helper_set_scale (helper, 1.5);
  view_helper_set_x (helper, 10);
  GeglMatrix3 m;
  view_helper_get_transformation (helper, &m);
  gboolean ok = m.coeff[0][0] == 1.5 && m.coeff[0][2] == -10.0 && m.coeff[2][2] == 1.0
                && view_helper_get_node (helper) == NULL
                && g_type_is_a (lozell_view_get_type (), GTK_TYPE_DRAWING_AREA);
  g_object_unref (helper);
  return ok ? 0 : 1;
}
