/* A plug-in code module: its entry connects start and stop handlers that
 * count calls in bindings on the plug-in.  */
#include <xenupra/lotrem.h>

#include <stdlib.h>

GObject *fixture_plugin_entry (GObject *plugin);
GObject *fixture_make_label (GObject *plugin);

static void
bump (GObject *plugin, const char *name)
{
  const char *old = lotrem_lookup_string (plugin, name);
  char *text = g_strdup_printf ("%d", old ? atoi (old) + 1 : 1);
  lotrem_bind_string (plugin, name, text);
  g_free (text);
}

static gboolean
on_start (LotremPlugin *plugin, gpointer data)
{
  (void) data;
  bump (G_OBJECT (plugin), "fixture.started");
  /* A plug-in refuses to start when its descriptor says so.  */
  return lotrem_lookup_string (G_OBJECT (plugin), "fixture.refuse") == NULL;
}

static void
on_stop (LotremPlugin *plugin, gpointer data)
{
  (void) data;
  bump (G_OBJECT (plugin), "fixture.stopped");
}

GObject *
fixture_plugin_entry (GObject *plugin)
{
  bump (plugin, "fixture.entered");
  g_signal_connect (plugin, "start", G_CALLBACK (on_start), NULL);
  g_signal_connect (plugin, "stop", G_CALLBACK (on_stop), NULL);
  return g_object_ref (plugin);
}

GObject *
fixture_make_label (GObject *plugin)
{
  return G_OBJECT (lotrem_ext_config_new ("label", lotrem_plugin_get_id (LOTREM_PLUGIN (plugin)), NULL));
}
