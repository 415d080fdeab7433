/*
 * Takes a plug-in context through its life cycle, from the built-in plug-ins it starts with to
 * installing, resolving, starting, stopping, loading from disk, saving and destroying. Tests on
 * the fixture class get a fresh context whose state-changed signal is recorded in changes_;
 * clearing that list before a call isolates the transitions the call causes. Plug-ins come from
 * two sources: objects built in memory, whose entry symbols are looked up in the test program
 * itself, and descriptors written to a temporary directory, which name the fixture module on disk.
 * The fixture module reports back through string bindings on its plug-in. Failures show in the
 * return value and in the library's last error, so that error has to be read before another call
 * replaces it.
 */
#include "test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One emission of state-changed. The id is copied into a std::string, so a record stays readable
// after its plug-in is gone.
struct StateChange {
  std::string id;
  LotremPluginState from, to;
};

// The parameters follow the GObject order: emitter, signal arguments, user data. The user data has
// to be the vector given at connect time, and the plug-in needs an id, because a std::string
// cannot be built from null.
void
record_state (
    LotremContext *, LotremPlugin *plugin, LotremPluginState from, LotremPluginState to, gpointer data)
{
  static_cast<std::vector<StateChange> *> (data)->push_back ({ lotrem_plugin_get_id (plugin), from, to });
}

// Builds a plug-in with neither path nor module, so a given symbol is looked up in the running
// program. The caller owns the returned reference and still has to install the plug-in.
LotremPlugin *
bare_plugin (
    const char *id, std::initializer_list<const char *> requires_ids = {}, const char *symbol = nullptr)
{
  GPtrArray *reqs = nullptr;
  // With no requirements the constructor gets null instead of an empty array. Each requirement
  // made here is mandatory, since the last argument of lotrem_require_new is the optional flag.
  if (requires_ids.size ())
    {
      // The free function makes this array the owner of the new requirement objects, which is why
      // they are added without an unref of their own.
      reqs = g_ptr_array_new_with_free_func (g_object_unref);
      for (auto *r : requires_ids)
        g_ptr_array_add (reqs, lotrem_require_new (r, "1.0", FALSE));
    }
  LotremPlugin *plugin
      = lotrem_plugin_new (id, id, "1.0", "tests", nullptr, nullptr, symbol, reqs, nullptr, nullptr);
  if (reqs)
    g_ptr_array_unref (reqs);
  return plugin;
}

// Without the environment variable the module is expected in the working directory, as
// ./fixture-plugin.so.
std::string
fixture_module ()
{
  const char *dir = g_getenv ("XENUPRA_FIXTURE_DIR");
  return std::string (dir ? dir : ".") + "/fixture-plugin.so";
}

// The arguments are pasted in unescaped, so an id or module containing & or < would break the XML.
// A relative module name has to be found by the loader later; an absolute one works from any
// descriptor directory. The extra text lands inside the object element, after the symbol.
std::string
descriptor (const std::string &id, const std::string &module, const std::string &extra = "")
{
  return "<?xml version='1.0'?>\n<archive version='1.0'>\n"
         " <object class='LotremPlugin' name='Fixture' version='1.0'>\n"
         "  <id>"
         + id
         + "</id>\n"
           "  <module>"
         + module
         + "</module>\n"
           "  <symbol>fixture_plugin_entry</symbol>\n"
         + extra + " </object>\n</archive>\n";
}

// ASSERT macros return from the function they stand in and so need it to return void. A failure
// here leaves this helper, not the test that called it.
void
copy_file (const std::string &from, const std::string &to)
{
  char *data = nullptr;
  gsize len = 0;
  ASSERT_TRUE (g_file_get_contents (from.c_str (), &data, &len, nullptr)) << from;
  // The length is passed explicitly because a shared object contains zero bytes; with -1 the data
  // would be cut at the first of them.
  ASSERT_TRUE (g_file_set_contents (to.c_str (), data, (gssize) len, nullptr));
  g_free (data);
}

} // namespace

// googletest creates a new instance per test, so the context, the recorded changes and the
// temporary directory are not shared between tests.
class XenupraContext : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // The last error outlives a single test, so it is reset before the context is created and
    // again after it is released.
    lotrem_clear_error ();
    context_ = lotrem_context_new ();
    // The handler is connected after construction, so whatever the built-in plug-ins went through
    // inside lotrem_context_new is not in changes_.
    g_signal_connect (context_, "state-changed", G_CALLBACK (record_state), &changes_);
  }
  void
  TearDown () override
  {
    // Members are destroyed after TearDown, so a state change emitted while the context is being
    // disposed of still has a list to be written to.
    g_object_unref (context_);
    lotrem_clear_error ();
  }
  // Maps an unknown id to UNINSTALLED, so tests can ask about a plug-in that may not be there. The
  // query hands out a reference, which is given back before returning.
  LotremPluginState
  state (const char *id)
  {
    LotremPlugin *plugin = lotrem_context_query_plugin (context_, id);
    if (!plugin)
      return LOTREM_PLUGIN_UNINSTALLED;
    LotremPluginState s = lotrem_plugin_get_state (plugin);
    g_object_unref (plugin);
    return s;
  }
  LotremContext *context_;
  std::vector<StateChange> changes_;
  TempDir dir_;
};

TEST_F (XenupraContext, BuiltInPluginsAndLoaders)
{
  GPtrArray *plugins = lotrem_context_query_plugins (context_);
  ASSERT_NE (plugins, nullptr);
  // The length is asserted rather than expected because g_ptr_array_index does no bounds check,
  // and the next checks read elements 0 and 1.
  ASSERT_EQ (plugins->len, 2u);
  EXPECT_STREQ (
      lotrem_plugin_get_id (LOTREM_PLUGIN (g_ptr_array_index (plugins, 0))), "org.lotrem.core.loader");
  EXPECT_STREQ (
      lotrem_plugin_get_id (LOTREM_PLUGIN (g_ptr_array_index (plugins, 1))), "org.lotrem.core.xml.archive");
  for (guint i = 0; i < plugins->len; i++)
    EXPECT_EQ (
        lotrem_plugin_get_state (LOTREM_PLUGIN (g_ptr_array_index (plugins, i))), LOTREM_PLUGIN_ACTIVE);
  g_ptr_array_unref (plugins);

  // The id splits at its last dot: plug-in org.lotrem.core.loader, local id module.
  LotremExtPoint *point = lotrem_context_query_extpoint (context_, "org.lotrem.core.loader.module");
  ASSERT_NE (point, nullptr);
  EXPECT_STREQ (lotrem_ext_point_get_local_id (point), "module");
  g_object_unref (point);
  GObject *archive_loader = lotrem_context_resolve_extpoint (context_, "org.lotrem.core.loader.archive");
  GObject *module_loader = lotrem_context_resolve_extpoint (context_, "org.lotrem.core.loader.module");
  EXPECT_TRUE (LOTREM_IS_LOADER (archive_loader));
  EXPECT_TRUE (LOTREM_IS_LOADER (module_loader));
  EXPECT_NE (archive_loader, module_loader);
  // g_clear_object accepts null, which matters because the EXPECT checks above let the test go on
  // after a failed resolve.
  g_clear_object (&archive_loader);
  g_clear_object (&module_loader);

  // The point belongs to one built-in plug-in and the extension found on it to the other, as the
  // prefix of the extension's id shows.
  GPtrArray *exts = lotrem_context_query_extensions (context_, "org.lotrem.core.loader.archive");
  ASSERT_NE (exts, nullptr);
  EXPECT_STREQ (lotrem_extension_get_id (LOTREM_EXTENSION (g_ptr_array_index (exts, 0))),
      "org.lotrem.core.xml.archive.loader");
  g_ptr_array_unref (exts);

  // Clearing first gives the next check its meaning: an id without a dot has no plug-in part, and
  // the lookup returns null without setting an error.
  lotrem_clear_error ();
  EXPECT_EQ (lotrem_context_query_extpoint (context_, "nodot"), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NONE);
  // Here the plug-in exists but the point does not, and the message names both parts. In the next
  // case org.nobody.x splits into org.nobody and x, and the lookup already fails at the plug-in.
  EXPECT_EQ (lotrem_context_query_extpoint (context_, "org.lotrem.core.loader.none"), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_EXTPOINT);
  EXPECT_EQ (error_text (), "LotremContext query extpoint failed: org.lotrem.core.loader: none");
  EXPECT_EQ (lotrem_context_query_extpoint (context_, "org.nobody.x"), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_PLUGIN);
  EXPECT_EQ (error_text (), "LotremContext query plugin failed: org.nobody");
}

TEST_F (XenupraContext, InstallConflictsAndUninstall)
{
  // Two separate objects share one id. The second is refused, and the pointer comparison below
  // shows that the first keeps its place.
  LotremPlugin *first = bare_plugin ("t.one");
  LotremPlugin *second = bare_plugin ("t.one");
  EXPECT_TRUE (lotrem_context_install_plugin (context_, nullptr, first));
  EXPECT_FALSE (lotrem_context_install_plugin (context_, nullptr, second));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_CONFLICT);
  LotremPlugin *found = lotrem_context_query_plugin (context_, "t.one");
  EXPECT_EQ (found, first);
  g_clear_object (&found);

  LotremPlugin *nameless = bare_plugin ("");
  EXPECT_FALSE (lotrem_context_install_plugin (context_, nullptr, nameless));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_INVALID_ID);

  // The program itself is the module of a plug-in without one.
  ASSERT_TRUE (lotrem_plugin_start (first, nullptr));
  EXPECT_EQ (lotrem_plugin_get_state (first), LOTREM_PLUGIN_ACTIVE);
  // Drops the records of installing and starting, so that what follows belongs to the two
  // uninstall calls.
  changes_.clear ();
  lotrem_context_uninstall_plugin (context_, "t.one");
  lotrem_context_uninstall_plugin (context_, "t.absent");
  // The plug-in was active, yet one record is expected, and it starts at INSTALLED: the way down
  // from ACTIVE is not reported as a change. Uninstalling the unknown id adds nothing.
  ASSERT_EQ (changes_.size (), 1u);
  EXPECT_EQ (changes_[0].from, LOTREM_PLUGIN_INSTALLED);
  EXPECT_EQ (changes_[0].to, LOTREM_PLUGIN_UNINSTALLED);
  EXPECT_EQ (lotrem_plugin_get_state (first), LOTREM_PLUGIN_UNINSTALLED);
  // The test still holds its own reference, so the plug-in object outlives its removal and can be
  // asked for its context, which is now null.
  LotremContext *owner = lotrem_plugin_query_context (first);
  EXPECT_EQ (owner, nullptr);
  g_object_unref (first);
  g_object_unref (second);
  g_object_unref (nameless);
}

TEST_F (XenupraContext, RequirementsResolve)
{
  // The first two plug-ins require each other, so resolving has to cope with a cycle instead of
  // following it forever. The third requires an id that is not installed.
  LotremPlugin *a = bare_plugin ("t.a", { "t.b" });
  LotremPlugin *b = bare_plugin ("t.b", { "t.a" });
  LotremPlugin *lonely = bare_plugin ("t.lonely", { "t.missing" });
  for (auto *p : { a, b, lonely })
    {
      lotrem_context_install_plugin (context_, nullptr, p);
      // After this the context's reference keeps the plug-in alive, and the checks below fetch it
      // again by id.
      g_object_unref (p);
    }
  changes_.clear ();
  LotremPlugin *pa = lotrem_context_query_plugin (context_, "t.a");
  EXPECT_TRUE (lotrem_plugin_start (pa, nullptr));
  g_object_unref (pa);
  EXPECT_EQ (state ("t.a"), LOTREM_PLUGIN_ACTIVE);
  // Starting a plug-in resolves what it requires but does not start it.
  EXPECT_EQ (state ("t.b"), LOTREM_PLUGIN_RESOLVED);
  // One of the two records is t.b reaching RESOLVED, which leaves a single one for t.a on its
  // whole way from INSTALLED to ACTIVE.
  EXPECT_EQ (changes_.size (), 2u);

  LotremPlugin *pl = lotrem_context_query_plugin (context_, "t.lonely");
  EXPECT_FALSE (lotrem_plugin_start (pl, nullptr));
  // A missing mandatory requirement stops the plug-in before it resolves. Asking for its module
  // below fails for the same reason and sets the error that names it.
  EXPECT_EQ (lotrem_plugin_get_state (pl), LOTREM_PLUGIN_INSTALLED);
  EXPECT_EQ (_lotrem_plugin_query_module (pl, nullptr, FALSE), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_PLUGIN);
  g_object_unref (pl);

  // An uninstalled plug-in does not resolve.
  LotremPlugin *outside = bare_plugin ("t.outside");
  EXPECT_FALSE (lotrem_plugin_start (outside, nullptr));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_OBJECT);
  g_object_unref (outside);
}

// C linkage keeps the names unmangled and the export macro keeps them visible, so a lookup by
// plain name in the running program can find them. The definitions below take both from these
// declarations.
extern "C" G_MODULE_EXPORT GObject *xenupra_context_test_entry (GObject *plugin);
extern "C" G_MODULE_EXPORT GObject *xenupra_context_test_named (GObject *plugin);
// Lives as long as the process, so a test that counts entry calls has to reset it first.
static int entry_calls;
// The object an entry returns serves as the module. This one returns the plug-in itself, with a
// new reference because the result is handed over to the caller.
GObject *
xenupra_context_test_entry (GObject *plugin)
{
  entry_calls++;
  return G_OBJECT (g_object_ref (plugin));
}
// The fixed value tells the test that the object it received came from this function.
GObject *
xenupra_context_test_named (GObject *)
{
  return G_OBJECT (lotrem_ext_config_new ("named", "from-module", nullptr));
}

TEST_F (XenupraContext, ResolveNamesAndProgramSymbols)
{
  entry_calls = 0;
  LotremPlugin *plugin = bare_plugin ("t.sym", {}, "xenupra_context_test_entry");
  lotrem_context_install_plugin (context_, nullptr, plugin);
  // A bound object answers for its name directly. No module is needed, so the entry count below
  // stays at 0.
  GObject *bound = G_OBJECT (lotrem_runnable_new ());
  lotrem_plugin_define_object (plugin, "thing", bound);
  GObject *got = lotrem_plugin_resolve (plugin, "thing");
  EXPECT_EQ (got, bound);
  g_clear_object (&got);
  EXPECT_EQ (entry_calls, 0) << "a bound object needs no module";

  // A bound string redirects the lookup: alias leads to xenupra_context_test_named, which is found
  // in the program and called. That needs the module, so the entry runs once and the plug-in
  // becomes RESOLVED.
  lotrem_plugin_define_string (plugin, "alias", "xenupra_context_test_named");
  EXPECT_STREQ (lotrem_plugin_get_string (plugin, "alias"), "xenupra_context_test_named");
  got = lotrem_plugin_resolve (plugin, "alias");
  ASSERT_TRUE (LOTREM_IS_EXTCONFIG (got));
  EXPECT_STREQ (lotrem_ext_config_get_value (LOTREM_EXTCONFIG (got)), "from-module");
  g_clear_object (&got);
  EXPECT_EQ (entry_calls, 1);
  EXPECT_EQ (lotrem_plugin_get_state (plugin), LOTREM_PLUGIN_RESOLVED);
  // The plug-in was not started, so stopping it changes nothing.
  lotrem_plugin_stop (plugin);
  EXPECT_EQ (lotrem_plugin_get_state (plugin), LOTREM_PLUGIN_RESOLVED);
  g_object_unref (bound);
  g_object_unref (plugin);

  LotremPlugin *broken = bare_plugin ("t.broken", {}, "xenupra_no_such_entry");
  lotrem_context_install_plugin (context_, nullptr, broken);
  EXPECT_FALSE (lotrem_plugin_start (broken, nullptr));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_LOAD);
  // The message lists the module path and then the symbol; (null) is the path of a plug-in that
  // names no module.
  EXPECT_EQ (error_text (), "LotremPlugin load module error: (null): xenupra_no_such_entry");
  // A failed entry leaves nothing attached: asking again fails again.
  EXPECT_EQ (_lotrem_plugin_query_module (broken, nullptr, FALSE), nullptr);
  // The calls before this have already set an error. Clearing it means the LOAD code below has to
  // come from the second start.
  lotrem_clear_error ();
  EXPECT_FALSE (lotrem_plugin_start (broken, nullptr));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_LOAD);
  EXPECT_EQ (lotrem_plugin_get_state (broken), LOTREM_PLUGIN_INSTALLED);
  g_object_unref (broken);
}

TEST_F (XenupraContext, FixturePluginLifeCycleFromDescriptors)
{
  // The tree holds one descriptor with its module beside it, a file that is no descriptor, and a
  // second descriptor one level down with no module next to it.
  dir_.write ("plugins/one.xml", descriptor ("t.fixture.one", "fixture-plugin.so"));
  copy_file (fixture_module (), dir_.file ("plugins/fixture-plugin.so"));
  dir_.write ("plugins/notes.txt", "not a descriptor");
  dir_.write ("plugins/nested/two.xml", descriptor ("t.fixture.two", "fixture-plugin.so"));
  std::string plugins_dir = dir_.file ("plugins");

  GPtrArray *installed = nullptr;
  // Without recursion the count is 1: notes.txt is not counted and nested/two.xml is not reached.
  EXPECT_EQ (lotrem_context_load_plugin (context_, plugins_dir.c_str (), FALSE, nullptr, &installed), 1);
  ASSERT_NE (installed, nullptr);
  ASSERT_EQ (installed->len, 1u);
  // Borrowed from the array, which is therefore released after the last use of this pointer.
  auto *one = LOTREM_PLUGIN (g_ptr_array_index (installed, 0));
  EXPECT_STREQ (lotrem_plugin_get_id (one), "t.fixture.one");
  // The path is the directory of the descriptor, without the file name. The relative module name
  // is found there.
  EXPECT_EQ (std::string (lotrem_plugin_get_path (one)), plugins_dir);
  EXPECT_EQ (lotrem_plugin_get_state (one), LOTREM_PLUGIN_INSTALLED);

  ASSERT_TRUE (lotrem_plugin_start (one, nullptr)) << error_text ();
  EXPECT_EQ (lotrem_plugin_get_state (one), LOTREM_PLUGIN_ACTIVE);
  // The module counts its calls in string bindings on the plug-in: its entry sets fixture.entered
  // to 1, then its start handler sets fixture.started to 1.
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.entered"), "1");
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.started"), "1");
  // Starting an active plug-in succeeds without emitting start again, so the counter keeps its
  // value.
  EXPECT_TRUE (lotrem_plugin_start (one, nullptr));
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.started"), "1") << "already active";

  // The name has no binding, so it is taken as a symbol of the module. The function gets the
  // plug-in as its argument and puts the plug-in's id into the label.
  GObject *label = lotrem_plugin_resolve (one, "fixture_make_label");
  ASSERT_TRUE (LOTREM_IS_EXTCONFIG (label));
  EXPECT_STREQ (lotrem_ext_config_get_value (LOTREM_EXTCONFIG (label)), "t.fixture.one");
  g_object_unref (label);

  // Stopping goes back to RESOLVED, not to INSTALLED, because the module remains. The second stop
  // finds nothing active and emits nothing.
  lotrem_plugin_stop (one);
  EXPECT_EQ (lotrem_plugin_get_state (one), LOTREM_PLUGIN_RESOLVED);
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.stopped"), "1");
  lotrem_plugin_stop (one);
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.stopped"), "1");

  // Restarting calls the entry no more: the module stays attached.
  ASSERT_TRUE (lotrem_plugin_start (one, nullptr));
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.entered"), "1");
  EXPECT_STREQ (lotrem_plugin_get_string (one, "fixture.started"), "2");
  g_ptr_array_unref (installed);

  // The recursive scan reaches the nested descriptor; the installed one
  // conflicts and is not counted again.
  EXPECT_EQ (lotrem_context_load_plugin (context_, plugins_dir.c_str (), TRUE, nullptr, nullptr), 1);
  EXPECT_EQ (state ("t.fixture.two"), LOTREM_PLUGIN_INSTALLED);

  // The module of the nested plug-in is found through the search paths.
  lotrem_context_add_paths (context_, plugins_dir.c_str ());
  LotremPlugin *two = lotrem_context_query_plugin (context_, "t.fixture.two");
  ASSERT_TRUE (lotrem_plugin_start (two, nullptr)) << error_text ();
  EXPECT_STREQ (lotrem_plugin_get_string (two, "fixture.started"), "1");
  g_object_unref (two);

  // Destroying stops every active plug-in; they stay installed.
  int destroyed = 0;
  // The plus sign turns the captureless lambda into a plain function pointer, which the cast in
  // G_CALLBACK needs. The swapped connection passes the user data first, so the handler can take
  // the counter alone.
  g_signal_connect_swapped (context_, "destroy", G_CALLBACK (+[] (int *n) { ++*n; }), &destroyed);
  lotrem_context_destroy (context_);
  EXPECT_EQ (destroyed, 1);
  // These lookups still find the plug-ins; if destroying had removed them, state would report
  // UNINSTALLED. The built-in loader is stopped as well.
  EXPECT_EQ (state ("t.fixture.one"), LOTREM_PLUGIN_RESOLVED);
  EXPECT_EQ (state ("t.fixture.two"), LOTREM_PLUGIN_RESOLVED);
  EXPECT_EQ (state ("org.lotrem.core.loader"), LOTREM_PLUGIN_RESOLVED);
}

TEST_F (XenupraContext, RefusedStartLeavesStateAlone)
{
  // The module path comes from the fixture directory, so nothing has to be copied next to the
  // descriptor.
  dir_.write ("d/refuse.xml", descriptor ("t.refuse", fixture_module ()));
  ASSERT_EQ (
      lotrem_context_load_plugin (context_, dir_.file ("d/refuse.xml").c_str (), FALSE, nullptr, nullptr), 1);
  LotremPlugin *plugin = lotrem_context_query_plugin (context_, "t.refuse");
  // Has to be bound before the start: the module's start handler returns false as soon as this
  // name has a string, whatever its value.
  lotrem_plugin_define_string (plugin, "fixture.refuse", "yes");
  EXPECT_FALSE (lotrem_plugin_start (plugin, nullptr)) << error_text ();
  // The module was loaded before its handler refused, so the plug-in has moved on from INSTALLED
  // to RESOLVED and stays there.
  EXPECT_EQ (lotrem_plugin_get_state (plugin), LOTREM_PLUGIN_RESOLVED);
  g_object_unref (plugin);
}

TEST_F (XenupraContext, LoadErrorsAndCancellation)
{
  EXPECT_EQ (lotrem_context_load_plugin (context_, "no-such-descriptor.xml", FALSE, nullptr, nullptr), 0);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_FILE);
  EXPECT_EQ (error_text (), "LotremContext plugin not exist: no-such-descriptor.xml");

  dir_.write ("c/one.xml", descriptor ("t.cancel", "fixture-plugin.so"));
  GCancellable *cancellable = g_cancellable_new ();
  // Cancelled before the load begins, so the scan installs nothing and the count is 0.
  g_cancellable_cancel (cancellable);
  EXPECT_EQ (lotrem_context_load_plugin (context_, dir_.file ("c").c_str (), TRUE, cancellable, nullptr), 0);
  EXPECT_EQ (state ("t.cancel"), LOTREM_PLUGIN_UNINSTALLED);
  g_object_unref (cancellable);

  // A relative name is looked up along the search paths.
  lotrem_context_add_paths (context_, dir_.file ("c").c_str ());
  // This is the descriptor from the cancelled load. A count of 1 also shows that the earlier
  // attempt left no plug-in behind to conflict with.
  EXPECT_EQ (lotrem_context_load_plugin (context_, "one.xml", FALSE, nullptr, nullptr), 1);

  // A malformed descriptor installs nothing.
  dir_.write ("bad/broken.xml", "<archive version='1.0'><object class='LotremPlugin'>");
  EXPECT_EQ (lotrem_context_load_plugin (context_, dir_.file ("bad").c_str (), FALSE, nullptr, nullptr), 0);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_LOAD);
}

TEST_F (XenupraContext, SaveRestoreAndRunnables)
{
  LotremPlugin *plugin = bare_plugin ("t.saved");
  lotrem_context_install_plugin (context_, nullptr, plugin);
  g_signal_connect (plugin, "save", G_CALLBACK (+[] (LotremPlugin *, LotremDataStore *store, gpointer) {
    lotrem_data_store_set_string (store, "greeting", "hello");
  }),
      nullptr);
  std::string restored;
  // The handler assigns the looked-up text to a std::string, which must not be given null. The
  // store therefore has to be filled by the save handler first.
  g_signal_connect (plugin, "restore",
      G_CALLBACK (+[] (LotremPlugin *, LotremDataStore *store, gpointer data) {
        *static_cast<std::string *> (data) = lotrem_data_store_get_string (store, "greeting");
      }),
      &restored);
  LotremDataStore *store = lotrem_data_store_new ();
  lotrem_context_save (context_, store);
  // The outer store holds one nested store per plug-in, under the plug-in's id. The greeting goes
  // into the nested one.
  EXPECT_TRUE (LOTREM_IS_DATASTORE (lotrem_data_store_get_object (store, "org.lotrem.core.loader")));
  // Puts a string where restore would look for a nested store; the restore of the other entries
  // has to get past it.
  lotrem_data_store_set_string (store, "t.not-a-store", "skipped");
  lotrem_context_restore (context_, store);
  EXPECT_EQ (restored, "hello");
  g_object_unref (store);

  int runs = 0;
  g_signal_connect_swapped (plugin, "run", G_CALLBACK (+[] (int *n) { ++*n; }), &runs);
  lotrem_context_run_plugins (context_);
  EXPECT_EQ (runs, 1);

  // The context passes the runnable on through a signal, leaving it to the handler to run it. This
  // handler notes the pointer, takes no reference and runs nothing.
  LotremRunnable *seen = nullptr;
  g_signal_connect (context_, "async-run", G_CALLBACK (+[] (LotremContext *, LotremRunnable *r, gpointer d) {
    *static_cast<LotremRunnable **> (d) = r;
  }),
      &seen);
  lotrem_context_async_run (context_, LOTREM_RUNNABLE (plugin));
  EXPECT_EQ (seen, LOTREM_RUNNABLE (plugin));
  // Starts as FALSE, so TRUE below shows both that the handler ran and that the argument reached
  // it.
  gboolean gc = FALSE;
  g_signal_connect (context_, "call-gc",
      G_CALLBACK (+[] (LotremContext *, gboolean full, gpointer d) { *static_cast<gboolean *> (d) = full; }),
      &gc);
  lotrem_context_call_gc (context_, TRUE);
  EXPECT_TRUE (gc);
  g_object_unref (plugin);
}

TEST_F (XenupraContext, InstallDirectoryAndPluginPaths)
{
  // Each row gives the install directory, the plug-in's own path and the result. A missing path
  // takes the directory, a relative one is joined to it, so demo becomes /opt/host/plugins/demo,
  // and an absolute one wins over it.
  const struct {
    const char *directory;
    const char *path;
    const char *expected;
  } cases[] = {
    { nullptr, nullptr, nullptr },
    { "/opt/host/plugins", nullptr, "/opt/host/plugins" },
    { "/opt/host/plugins", "demo", "/opt/host/plugins/demo" },
    { "/opt/host/plugins", "/usr/lib/demo", "/usr/lib/demo" },
  };
  int n = 0;
  for (const auto &c : cases)
    {
      // The rows share one context, which refuses a duplicate id, so they are numbered t.path.0 to
      // t.path.3.
      std::string id = "t.path." + std::to_string (n++);
      LotremPlugin *plugin = lotrem_plugin_new (
          id.c_str (), "P", "1", nullptr, c.path, nullptr, nullptr, nullptr, nullptr, nullptr);
      ASSERT_TRUE (lotrem_context_install_plugin (context_, c.directory, plugin));
      // EXPECT_STREQ treats two null pointers as equal, which the first row relies on.
      EXPECT_STREQ (lotrem_plugin_get_path (plugin), c.expected) << id;
      g_object_unref (plugin);
    }
}

TEST (XenupraLoader, DefaultPathSitsBelowTheInstallation)
{
  LotremLoader *loader = lotrem_loader_new ();
  // A null path stands for the default directory. Its prefix depends on where the library is
  // installed, so the check below compares the end of the path.
  lotrem_loader_add_paths (loader, nullptr);
  GPtrArray *paths = lotrem_loader_dup_paths (loader);
  ASSERT_NE (paths, nullptr);
  ASSERT_EQ (paths->len, 1u);
  EXPECT_TRUE (
      g_str_has_suffix (static_cast<char *> (g_ptr_array_index (paths, 0)), "/lib/lotrem-plugins-1.0"));
  g_ptr_array_unref (paths);
  g_object_unref (loader);
}

// Eight threads ask for the module of the same unresolved plug-in. They must all get one object,
// and the entry must run a single time.
TEST_F (XenupraContext, ConcurrentResolutionAttachesOneModule)
{
  dir_.write ("r/race.xml", descriptor ("t.race", fixture_module ()));
  ASSERT_EQ (
      lotrem_context_load_plugin (context_, dir_.file ("r/race.xml").c_str (), FALSE, nullptr, nullptr), 1);
  LotremPlugin *plugin = lotrem_context_query_plugin (context_, "t.race");
  const int n = 8;
  GThread *threads[n];
  for (auto &t : threads)
    t = g_thread_new (
        "resolve",
        [] (gpointer p) -> gpointer {
          // The returned reference travels through the thread's result to the joining side, which
          // releases it.
          return _lotrem_plugin_query_module (LOTREM_PLUGIN (p), nullptr, TRUE);
        },
        plugin);
  gpointer modules[n];
  // All threads are joined before the first check, since a failing ASSERT leaves the test and must
  // not do so while threads still use the plug-in.
  for (int i = 0; i < n; i++)
    modules[i] = g_thread_join (threads[i]);
  for (int i = 0; i < n; i++)
    {
      ASSERT_NE (modules[i], nullptr);
      // From the second round on modules[0] is compared as an address; its reference has already
      // been given back.
      EXPECT_EQ (modules[i], modules[0]);
      g_object_unref (modules[i]);
    }
  EXPECT_STREQ (lotrem_plugin_get_string (plugin, "fixture.entered"), "1");
  EXPECT_EQ (lotrem_plugin_get_state (plugin), LOTREM_PLUGIN_RESOLVED);
  g_object_unref (plugin);
}
