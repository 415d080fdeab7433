// Runs a task graph read from a JSON file with the scheduler, optionally
// spreading the work over remote servers.
#include <ufo/ufo.h>

#include <cstdio>

// Parses the options, reads the graph from the file named last on the command line and runs it,
// returning 0 on success and 1 on a failure or a missing file name. Resources are created here
// only when remote addresses are given, and they must be handed to the scheduler before the run. A
// single error variable passes through all the stages; each stage ends the program when it is set,
// so the next one starts with it NULL.
int
main (int argc, char *argv[])
{
  gchar **paths = NULL;
  gchar **addresses = NULL;
  gboolean show_version = FALSE;
  // A string array option may be repeated: -a one -a two gives a NULL-terminated array of two
  // strings, which g_strfreev releases. Without the option the pointer stays NULL.
  GOptionEntry entries[] = {
    { "path", 'p', 0, G_OPTION_ARG_STRING_ARRAY, &paths, "Path to node plugins or OpenCL kernels", NULL },
    { "address", 'a', 0, G_OPTION_ARG_STRING_ARRAY, &addresses, "Address of remote server running `ufod'",
        NULL },
    { "version", 'v', 0, G_OPTION_ARG_NONE, &show_version, "Show version information", NULL },
    { NULL, 0, 0, G_OPTION_ARG_NONE, NULL, NULL, NULL },
  };

  GOptionContext *context = g_option_context_new ("FILE");
  g_option_context_add_main_entries (context, entries, NULL);
  GError *error = NULL;
  // Parsing removes the options it recognises from argv and lowers argc, which the count below
  // relies on.
  if (!g_option_context_parse (context, &argc, &argv, &error))
    {
      g_print ("Option parsing failed: %s\n", error->message);
      g_error_free (error);
      g_option_context_free (context);
      return 1;
    }

  // Tested before the file name, so that the version can be shown without one.
  if (show_version)
    {
      g_print ("mutraza %s\n", "0.8.0.0");
      g_strfreev (paths);
      g_strfreev (addresses);
      g_option_context_free (context);
      return 0;
    }

  // Only the program name is left, so no file was given.
  if (argc < 2)
    {
      gchar *help = g_option_context_get_help (context, TRUE, NULL);
      g_print ("%s", help);
      g_free (help);
      g_strfreev (paths);
      g_strfreev (addresses);
      g_option_context_free (context);
      return 1;
    }

  // The last argument wins: with a.json b.json only b.json is read.
  const char *file = argv[argc - 1];
  UfoPluginManager *manager = ufo_plugin_manager_new ();
  UfoTaskGraph *graph = UFO_TASK_GRAPH (ufo_task_graph_new ());
  ufo_task_graph_read_from_file (graph, manager, file, &error);
  if (error != NULL)
    {
      g_warning ("%s: %s", "Reading JSON", error->message);
      g_error_free (error);
      return 1;
    }

  UfoBaseScheduler *scheduler = UFO_BASE_SCHEDULER (ufo_scheduler_new ());
  UfoResources *resources = NULL;
  if (addresses != NULL)
    {
      resources = ufo_resources_new (&error);
      // Older builds of the task framework cannot hand work to remote
      // servers; running locally instead would not be what was asked for.
      if (resources != NULL
          && g_object_class_find_property (G_OBJECT_GET_CLASS (resources), "remotes") == NULL)
        g_set_error_literal (&error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED,
            "Remote servers are not supported by the installed task "
            "framework");
      if (error != NULL)
        {
          g_warning ("%s: %s", "Executing", error->message);
          g_error_free (error);
          return 1;
        }
      GValueArray *remotes = g_value_array_new (0);
      // The array from the option parser ends with NULL, which stops the loop.
      for (gchar **address = addresses; *address != NULL; address++)
        {
          GValue value = G_VALUE_INIT;
          g_value_init (&value, G_TYPE_STRING);
          g_value_set_string (&value, *address);
          // Appending copies the value, and the value holds its own copy of the string, so it can
          // be unset in each turn.
          g_value_array_append (remotes, &value);
          g_value_unset (&value);
        }
      g_object_set (resources, "remotes", remotes, NULL);
      g_value_array_free (remotes);
      ufo_base_scheduler_set_resources (scheduler, resources);
    }

  ufo_base_scheduler_run (scheduler, graph, &error);
  if (error != NULL)
    {
      g_warning ("%s: %s", "Executing", error->message);
      g_error_free (error);
      return 1;
    }

  g_object_unref (graph);
  g_object_unref (scheduler);
  g_object_unref (manager);
  // Still NULL in a run without addresses.
  if (resources != NULL)
    g_object_unref (resources);
  g_strfreev (paths);
  g_strfreev (addresses);
  g_option_context_free (context);
  return 0;
}
