/*
 * Checks the objects that describe a plug-in without a context: configuration trees, extension
 * points, extensions and requirements. Configurations are looked up by dotted path from the
 * extension that holds them. Points and extensions get their full ids from the plug-in they are
 * put into, and a point loses its id again when that plug-in goes.
 */
#include "test_util.h"

#include <gtest/gtest.h>

// Takes over the references of its items: they are added without a ref and released by the array's
// free function. Pass newly created configurations.
static GPtrArray *
configs (std::initializer_list<LotremExtConfig *> items)
{
  GPtrArray *array = g_ptr_array_new_with_free_func (g_object_unref);
  for (auto *c : items)
    g_ptr_array_add (array, c);
  return array;
}

TEST (XenupraDescriptions, ConfigurationPaths)
{
  // The tree is built from the inside out, because the children of a have to exist before a does.
  // It ends up as c=3 and a=1, with b=2 below a.
  GPtrArray *under_a = configs ({ lotrem_ext_config_new ("b", "2", nullptr) });
  GPtrArray *top
      = configs ({ lotrem_ext_config_new ("c", "3", nullptr), lotrem_ext_config_new ("a", "1", under_a) });
  g_ptr_array_unref (under_a);
  LotremExtension *ext = lotrem_extension_new ("e", "E", "p.q.x", top);
  g_ptr_array_unref (top);

  // A path has to match to its last part: a.b goes through a to b and gives 2, while a.b.c gives
  // null although its first two parts exist.
  const struct {
    const char *path;
    const char *value;
  } cases[] = {
    { "a.b", "2" },
    { "a", "1" },
    { "c", "3" },
    { "c.x", nullptr },
    { "a.z", nullptr },
    { "z", nullptr },
    { "a.b.c", nullptr },
  };
  for (const auto &c : cases)
    EXPECT_STREQ (lotrem_extension_get_config_value (ext, c.path), c.value) << c.path;

  // A null path means the top level. The result is sorted by name, a before c, though c was added
  // first. The array belongs to the extension and is not released here.
  GPtrArray *sorted = lotrem_extension_get_configs (ext, nullptr);
  ASSERT_EQ (sorted->len, 2u);
  EXPECT_STREQ (lotrem_ext_config_get_name (LOTREM_EXTCONFIG (g_ptr_array_index (sorted, 0))), "a");
  EXPECT_STREQ (lotrem_ext_config_get_name (LOTREM_EXTCONFIG (g_ptr_array_index (sorted, 1))), "c");
  GPtrArray *below = lotrem_extension_get_configs (ext, "a");
  ASSERT_NE (below, nullptr);
  EXPECT_EQ (below->len, 1u);
  // An existing configuration without children gives null, not an empty array.
  EXPECT_EQ (lotrem_extension_get_configs (ext, "c"), nullptr);
  LotremExtConfig *a = lotrem_extension_get_config (ext, "a");
  EXPECT_STREQ (lotrem_ext_config_get_value (lotrem_ext_config_get_config (a, "b")), "2");
  EXPECT_EQ (lotrem_ext_config_get_config (lotrem_extension_get_config (ext, "c"), "x"), nullptr);
  g_object_unref (ext);

  LotremExtension *bare = lotrem_extension_new ("e", "E", "p.q.x", nullptr);
  EXPECT_EQ (lotrem_extension_get_configs (bare, nullptr), nullptr);
  EXPECT_EQ (lotrem_extension_get_config (bare, "a"), nullptr);
  g_object_unref (bare);
}

TEST (XenupraDescriptions, FullIdentifiersFollowTheOwner)
{
  LotremExtPoint *point = lotrem_ext_point_new ("x", "X");
  LotremExtension *ext = lotrem_extension_new ("y", "Y", "p.q.x", nullptr);
  EXPECT_EQ (lotrem_ext_point_get_id (point), nullptr);
  EXPECT_EQ (lotrem_ext_point_query_plugin (point), nullptr);
  // These arrays have no free function, so releasing them leaves the point and the extension
  // alone.
  GPtrArray *points = g_ptr_array_new ();
  g_ptr_array_add (points, point);
  GPtrArray *exts = g_ptr_array_new ();
  g_ptr_array_add (exts, ext);
  LotremPlugin *plugin
      = lotrem_plugin_new ("p.q", "P", "1", nullptr, nullptr, nullptr, nullptr, nullptr, points, exts);
  g_ptr_array_unref (points);
  g_ptr_array_unref (exts);
  // The full id is the plug-in's id, a dot and the local id: p.q and x give p.q.x.
  EXPECT_STREQ (lotrem_ext_point_get_id (point), "p.q.x");
  EXPECT_STREQ (lotrem_extension_get_id (ext), "p.q.y");
  LotremPlugin *owner = lotrem_ext_point_query_plugin (point);
  EXPECT_EQ (owner, plugin);
  g_clear_object (&owner);
  EXPECT_EQ (lotrem_plugin_get_extpoint (plugin, "x"), point);
  EXPECT_EQ (lotrem_plugin_get_extension (plugin, "y"), ext);
  GPtrArray *matching = lotrem_plugin_query_extensions (plugin, "p.q.x");
  ASSERT_NE (matching, nullptr);
  EXPECT_EQ (matching->len, 1u);
  g_ptr_array_unref (matching);
  // The point id has to match in full; the prefix p.q finds nothing, which is reported as null.
  EXPECT_EQ (lotrem_plugin_query_extensions (plugin, "p.q"), nullptr);

  // Keeps the point alive beyond its plug-in, so that its loss of the id can be observed.
  g_object_ref (point);
  g_object_unref (plugin);
  EXPECT_EQ (lotrem_ext_point_get_id (point), nullptr) << "detached when the plug-in goes";
  g_object_unref (point);
}

TEST (XenupraDescriptions, Requirements)
{
  // Built with the plugin property alone to show the defaults: mandatory, and no version.
  LotremRequire *plain = LOTREM_REQUIRE (g_object_new (LOTREM_TYPE_REQUIRE, "plugin", "a.b", nullptr));
  EXPECT_FALSE (lotrem_require_is_optional (plain));
  EXPECT_STREQ (lotrem_require_get_plugin_id (plain), "a.b");
  EXPECT_EQ (lotrem_require_get_version (plain), nullptr);
  g_object_unref (plain);
  LotremRequire *opt = lotrem_require_new ("c", "2.0", TRUE);
  EXPECT_TRUE (lotrem_require_is_optional (opt));
  EXPECT_STREQ (lotrem_require_get_version (opt), "2.0");
  g_object_unref (opt);
}
