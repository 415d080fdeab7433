/* The reconstruction library checks geometries, declares its base types
 * abstract and reports a module that is not there as an error. */
#include <mutomo/mutomo.h>

int
main (void)
{
  UfoScanGeometry geometry = { 4, 4, 2, 4, 1.0f };
  if (!ufo_geometry_valid (&geometry))
    return 1;
  ufo_geometry_reset (&geometry);
  if (ufo_geometry_valid (&geometry) || geometry.scale != 1.0f)
    return 1;

  /* The base types are abstract: a projector or a regulariser is an
   * instance of a subclass. */
  gpointer regularizer_class = g_type_class_ref (UFO_TYPE_REGULARIZER);
  GParamSpec *max_iterations
      = g_object_class_find_property (G_OBJECT_CLASS (regularizer_class), "max-iterations");
  if (!G_TYPE_IS_ABSTRACT (UFO_TYPE_PROJECTOR) || !G_TYPE_IS_ABSTRACT (UFO_TYPE_REGULARIZER)
      || max_iterations == NULL || g_value_get_uint (g_param_spec_get_default_value (max_iterations)) != 20)
    return 1;
  g_type_class_unref (regularizer_class);

  g_setenv ("UFO_PLUGIN_PATH", "/nonexistent", TRUE);
  UfoPluginManager *manager = ufo_plugin_manager_new ();
  GError *error = NULL;
  Mutomo *solver = ufo_plugin_manager_get_art (manager, "none", &error);
  int ok = solver == NULL && error != NULL;
  g_clear_error (&error);
  g_object_unref (manager);
  return ok ? 0 : 1;
}
