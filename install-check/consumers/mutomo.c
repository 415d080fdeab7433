/* The reconstruction library checks geometries, makes its base objects and
 * reports a module that is not there as an error. */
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

  UfoProjector *projector = ufo_projector_new ();
  UfoRegularizer *regularizer = ufo_regularizer_new ();
  guint max_iterations = 0;
  g_object_get (regularizer, "max-iterations", &max_iterations, NULL);
  if (!UFO_IS_PROJECTOR (projector) || max_iterations != 20)
    return 1;
  g_object_unref (projector);
  g_object_unref (regularizer);

  g_setenv ("UFO_PLUGIN_PATH", "/nonexistent", TRUE);
  UfoPluginManager *manager = ufo_plugin_manager_new ();
  GError *error = NULL;
  Mutomo *solver = ufo_plugin_manager_get_art (manager, "none", &error);
  int ok = solver == NULL && error != NULL;
  g_clear_error (&error);
  g_object_unref (manager);
  return ok ? 0 : 1;
}
