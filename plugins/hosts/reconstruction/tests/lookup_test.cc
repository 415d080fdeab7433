// Finding the modules by name through the plug-in manager.
#include "mutomo-test.h"
#include "log-capture.h"

#include <glib/gstdio.h>

// Looks up one module of each kind, checks the type behind the name, then checks that creation and
// finalization are both logged.
TEST_F (ResourcesTest, FindsOurModulesByName)
{
  GError *error = nullptr;
  LogCapture log ("Mutomo", G_LOG_LEVEL_MESSAGE);
  Mutomo *sart = ufo_plugin_manager_get_art (manager, "sart", &error);
  ASSERT_NE (sart, nullptr) << error->message;
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (sart), "UfoSART");
  EXPECT_TRUE (MUTOMO_IS_MUTOMO (sart));

  UfoProjector *joseph = ufo_plugin_manager_get_projector (manager, "joseph", &error);
  ASSERT_NE (joseph, nullptr) << error->message;
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (joseph), "UfoJosephProjector");

  UfoRegularizer *tv = ufo_plugin_manager_get_regularizer (manager, "tv", &error);
  ASSERT_NE (tv, nullptr) << error->message;
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (tv), "UfoTV");

  // The log line holds the object's address, so the expected text can only be built once the
  // object exists.
  gchar *line = g_strdup_printf ("UfoPluginManager: Created Mutomo's joseph-%p", (void *) joseph);
  EXPECT_TRUE (log.has (line));
  g_free (line);

  // These must be the last references: if the manager kept one of its own, the finalized messages
  // below would not appear.
  g_object_unref (sart);
  g_object_unref (joseph);
  g_object_unref (tv);
  EXPECT_TRUE (log.has ("UfoSART: finalized"));
  EXPECT_TRUE (log.has ("UfoJosephProjector: finalized"));
  EXPECT_TRUE (log.has ("UfoTV: finalized"));
}

// Dashes, underscores and spaces vanish from the file name, so "tgv_2 x" is looked for as tgv2x.
// The kind is part of it too, which is why "sart" is not found as a projector.
TEST_F (ResourcesTest, UnknownNamesFailWithTheModuleFileName)
{
  struct {
    const char *kind;
    const char *name;
    const char *file;
  } cases[] = {
    { "solver", "fista", "libmutomosolverfista." G_MODULE_SUFFIX },
    { "projector", "fast-joseph", "libmutomoprojectorfastjoseph." G_MODULE_SUFFIX },
    { "regularizer", "tgv_2 x", "libmutomoregularizertgv2x." G_MODULE_SUFFIX },
    // A solver module asked for as a projector is not found either.
    { "projector", "sart", "libmutomoprojectorsart." G_MODULE_SUFFIX },
  };
  for (auto &c : cases)
    {
      // Made anew for each case, so that a line logged for one name cannot satisfy the check for
      // the next.
      LogCapture log ("Mutomo", G_LOG_LEVEL_MESSAGE);
      GError *error = nullptr;
      GObject *object = nullptr;
      if (g_str_equal (c.kind, "solver"))
        object = G_OBJECT (ufo_plugin_manager_get_art (manager, c.name, &error));
      else if (g_str_equal (c.kind, "projector"))
        object = G_OBJECT (ufo_plugin_manager_get_projector (manager, c.name, &error));
      else
        object = G_OBJECT (ufo_plugin_manager_get_regularizer (manager, c.name, &error));
      EXPECT_EQ (object, nullptr) << c.name;
      ASSERT_NE (error, nullptr) << c.name;
      EXPECT_NE (std::string (error->message).find (c.file), std::string::npos)
          << c.name << ": " << error->message;
      g_error_free (error);
      // The creation message is expected even when the look-up fails, with a null pointer.
      // Formatting NULL through the same %p gives the platform's own spelling of it.
      gchar *line = g_strdup_printf ("UfoPluginManager: Created Mutomo's %s-%p", c.name, (void *) NULL);
      EXPECT_TRUE (log.has (line)) << c.name;
      g_free (line);
    }
}

TEST_F (ResourcesTest, RefusesANonManagerOrNullName)
{
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  // The plain cast hands the wrong type through unchecked, leaving the refusal to the function
  // under test. The error argument is NULL in all three calls, so a refusal shows in the null
  // result and the log.
  EXPECT_EQ (
      ufo_plugin_manager_get_art (reinterpret_cast<UfoPluginManager *> (other), "sart", NULL), nullptr);
  EXPECT_EQ (ufo_plugin_manager_get_projector (manager, NULL, NULL), nullptr);
  EXPECT_EQ (ufo_plugin_manager_get_regularizer (manager, NULL, NULL), nullptr);
  // One critical message for each of the three refused calls.
  EXPECT_EQ (log.lines.size (), 3u);
  g_object_unref (other);
}

// With a module file of the right name present, the constructor's name is
// what the manager looks for: "a--b" keeps an empty part between the
// underscores.
TEST (ModuleLookUp, ConstructorNameKeepsEmptyParts)
{
  gchar *folder = g_dir_make_tmp ("mutomo-lookup-XXXXXX", NULL);
  ASSERT_NE (folder, nullptr);
  const gchar *plugins = g_getenv ("UFO_PLUGIN_PATH");
  ASSERT_NE (plugins, nullptr);
  gchar *target = g_build_filename (plugins, "libmutomosolversart." G_MODULE_SUFFIX, NULL);
  gchar *link = g_build_filename (folder, "libmutomosolverab." G_MODULE_SUFFIX, NULL);
  ASSERT_EQ (symlink (target, link), 0);

  // Copied because the string from g_getenv may be overwritten or freed once the variable is set
  // again.
  gchar *saved = g_strdup (plugins);
  // The variable points at the temporary folder only while the manager is constructed, and is put
  // back at once so that other tests in this process find the real modules.
  g_setenv ("UFO_PLUGIN_PATH", folder, TRUE);
  UfoPluginManager *manager = ufo_plugin_manager_new ();
  g_setenv ("UFO_PLUGIN_PATH", saved, TRUE);

  GError *error = nullptr;
  EXPECT_EQ (ufo_plugin_manager_get_art (manager, "a--b", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_NE (std::string (error->message).find ("ufo_a__b_new"), std::string::npos) << error->message;
  g_error_free (error);

  g_object_unref (manager);
  // The link has to go first, as g_rmdir removes only an empty folder.
  g_unlink (link);
  g_rmdir (folder);
  g_free (saved);
  g_free (link);
  g_free (target);
  g_free (folder);
}
