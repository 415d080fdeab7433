/* The logic behind the plug-in interface wrappers that both connection
 * managers' plug-in libraries share; each library keeps its own public
 * names around it.  */
#ifndef MUDRAK_PLUGINS_INTERFACE_SUPPORT_H
#define MUDRAK_PLUGINS_INTERFACE_SUPPORT_H

#include <gio/gio.h>
#include <telepathy-glib/telepathy-glib.h>

namespace interface_support {

/* Registers the interface type @name that requires @prerequisite.  */
inline GType
register_interface (const char *name, GType prerequisite, gsize size, GClassInitFunc init = nullptr)
{
  GTypeInfo info = {};
  info.class_size = static_cast<guint16> (size);
  info.class_init = init;
  GType type = g_type_register_static (G_TYPE_INTERFACE, name, &info, static_cast<GTypeFlags> (0));
  g_type_interface_add_prerequisite (type, prerequisite);
  return type;
}

/* The messages for the three ways a plug-in can fail to make a sidecar.
 * The first two take the plug-in's name and the sidecar interface, the
 * last the plug-in's name only.  */
struct SidecarFaultTexts {
  const char *not_listed;
  const char *no_create_async;
  const char *no_create_finish;
};

/* Reports to @callback, tagged @tag, why the plug-in cannot make the sidecar
 * and answers true; false when it can: it lists the interface and has both
 * halves of the creation call.  */
inline bool
report_sidecar_fault (gpointer plugin, gpointer tag, GAsyncReadyCallback callback, gpointer user_data,
    bool listed, bool has_create_async, bool has_create_finish, const char *plugin_name,
    const char *sidecar_interface, const SidecarFaultTexts &texts)
{
  if (!listed)
    g_task_report_new_error (plugin, callback, user_data, tag, TP_ERROR, TP_ERROR_NOT_IMPLEMENTED,
        texts.not_listed, plugin_name, sidecar_interface);
  else if (!has_create_async)
    g_task_report_new_error (plugin, callback, user_data, tag, TP_ERROR, TP_ERROR_NOT_IMPLEMENTED,
        texts.no_create_async, plugin_name, sidecar_interface);
  else if (!has_create_finish)
    g_task_report_new_error (plugin, callback, user_data, tag, TP_ERROR, TP_ERROR_NOT_IMPLEMENTED,
        texts.no_create_finish, plugin_name);
  else
    return false;
  return true;
}

/* True when @result is a failure: one the wrapper itself reported under
 * @tag, a legacy error, or a task that failed; the error lands in @error.  */
inline bool
sidecar_result_failed (GAsyncResult *result, gpointer tag, GError **error)
{
  if (g_async_result_is_tagged (result, tag))
    {
      g_task_propagate_pointer (G_TASK (result), error);
      return true;
    }
  if (g_async_result_legacy_propagate_error (result, error))
    return true;
  if (G_IS_TASK (result) && g_task_had_error (G_TASK (result)))
    {
      g_task_propagate_pointer (G_TASK (result), error);
      return true;
    }
  return false;
}

} // namespace interface_support

#endif
