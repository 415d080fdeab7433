// Finds the solver, projector and regulariser modules by a short name
// through the plug-in manager: the name's parts, split at '-', '_' and ' ',
// give the module's file name and its constructor's name.
#include <mutomo/mutomo.h>

#include <string>

namespace {

// The file name is the prefix, the parts without separator and the
// platform's module suffix; the constructor is "ufo_", the parts joined by
// '_' and the constructor suffix.
GObject *
look_up (UfoPluginManager *manager, const gchar *name, const char *file_prefix,
    const char *constructor_suffix, GError **error)
{
  gchar **parts = g_regex_split_simple ("[-_ ]", name, G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT);
  gchar *joined = g_strjoinv ("", parts);
  gchar *underscored = g_strjoinv ("_", parts);
  g_strfreev (parts);

  std::string module = std::string (file_prefix) + joined + "." + G_MODULE_SUFFIX;
  std::string constructor = std::string ("ufo_") + underscored + constructor_suffix;
  g_free (joined);
  g_free (underscored);

  GObject *object = ufo_plugin_manager_get_plugin (manager, constructor.c_str (), module.c_str (), error);
  g_message ("UfoPluginManager: Created Mutomo's %s-%p", name, static_cast<void *> (object));
  return object;
}

} // namespace

Mutomo *
ufo_plugin_manager_get_art (UfoPluginManager *manager, const gchar *name, GError **error)
{
  g_return_val_if_fail (UFO_IS_PLUGIN_MANAGER (manager) && name != NULL, NULL);
  GObject *object = look_up (manager, name, "libmutomosolver", "_new", error);
  return object != NULL ? MUTOMO (object) : NULL;
}

UfoProjector *
ufo_plugin_manager_get_projector (UfoPluginManager *manager, const gchar *name, GError **error)
{
  g_return_val_if_fail (UFO_IS_PLUGIN_MANAGER (manager) && name != NULL, NULL);
  GObject *object = look_up (manager, name, "libmutomoprojector", "_projector_new", error);
  return object != NULL ? UFO_PROJECTOR (object) : NULL;
}

UfoRegularizer *
ufo_plugin_manager_get_regularizer (UfoPluginManager *manager, const gchar *name, GError **error)
{
  g_return_val_if_fail (UFO_IS_PLUGIN_MANAGER (manager) && name != NULL, NULL);
  GObject *object = look_up (manager, name, "libmutomoregularizer", "_new", error);
  return object != NULL ? UFO_REGULARIZER (object) : NULL;
}
