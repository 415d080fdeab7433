/* The 3D scene library without a display or a GL context: a box, a model
 * read from JSON, a library shader built from its bundled chunks, and a
 * node tree under a scene. */
#include <xecorix/lorisk.h>

#include <string.h>

int
main (void)
{
  LoriskGeometry *box = lorisk_geometry_new_box (1, 1, 1, 1, 1, 1);
  LoriskLoader *loader = lorisk_loader_new_from_json (
      "{\"vertices\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"faces\": [0, 0, 1, 2]}", NULL, NULL);
  LoriskShader *basic = lorisk_get_shader_from_library ("basic");
  LoriskScene *scene = lorisk_scene_new ();
  g_object_ref_sink (scene);
  lorisk_object_add_child (
      LORISK_OBJECT (scene), LORISK_OBJECT (lorisk_point_light_new (&(GdkRGBA){ 1, 1, 1, 1 }, 1, 0)));
  lorisk_scene_realize_objects (scene);
  gboolean ok = lorisk_geometry_get_n_vertices (box) == 24 && lorisk_geometry_get_n_faces (box) == 12
                && loader != NULL && lorisk_geometry_get_n_faces (lorisk_loader_get_geometry (loader)) == 1
                && basic != NULL
                && strstr (lorisk_shader_get_fragment_shader_text (basic), "ALPHATEST") != NULL
                && g_list_length (lorisk_scene_get_lights (scene)) == 1
                && g_type_is_a (lorisk_area_get_type (), GTK_TYPE_GL_AREA);
  lorisk_object_destroy (LORISK_OBJECT (scene));
  lorisk_scene_realize_objects (scene);
  g_object_unref (scene);
  g_clear_object (&loader);
  g_object_unref (box);
  return ok ? 0 : 1;
}
