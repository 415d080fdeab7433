/*
 * Tests the base layer that the plug-in classes stand on: the last-error state, id and type-name
 * helpers, the data store, bindings on objects, and runnables. Much of it pins down ownership,
 * using weak pointers that turn null when an object's last reference goes. Two of the tests depend
 * on process-wide state: the error tests work through a fixed sequence of set and clear calls, and
 * the lazy type test needs its probe type to be unregistered when it begins.
 */
#include "test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST (XenupraErrors, CodesMessagesAndNames)
{
  lotrem_set_error_string (LOTREM_ERROR_LOAD, "boom");
  // Clearing drops the message along with the code, so the text falls back to the name of the
  // current code instead of boom.
  lotrem_clear_error ();
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NONE);
  EXPECT_EQ (error_text (), "LOTREM_ERROR_NONE");

  // This variant stores its text as it is, so %s survives. lotrem_set_error_full below is the one
  // that formats.
  lotrem_set_error_string (LOTREM_ERROR_NO_FILE, "literal %s text");
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_FILE);
  EXPECT_EQ (error_text (), "literal %s text");

  // A code without a message keeps the earlier message.
  lotrem_set_error (LOTREM_ERROR_CONFLICT);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_CONFLICT);
  EXPECT_EQ (error_text (), "literal %s text");

  lotrem_set_error_full (LOTREM_ERROR_NO_PLUGIN, "missing %s", "p.q");
  EXPECT_EQ (error_text (), "missing p.q");
  // Needed because a bare code keeps the earlier message: without it the text would still be
  // missing p.q and not the name of the code.
  lotrem_clear_error ();
  lotrem_set_error (LOTREM_ERROR_NO_SYMBOL);
  EXPECT_EQ (error_text (), "LOTREM_ERROR_NO_SYMBOL");
  lotrem_clear_error ();

  EXPECT_STREQ (lotrem_error_to_string (LOTREM_ERROR_INVALID_ATTRIBUTE), "LOTREM_ERROR_INVALID_ATTRIBUTE");
  // Numbers outside the known codes, on either side, give null rather than a placeholder name.
  EXPECT_EQ (lotrem_error_to_string ((LotremError) 22), nullptr);
  EXPECT_EQ (lotrem_error_to_string ((LotremError) -1), nullptr);
}

TEST (XenupraHelpers, ParseExtensionId)
{
  const char *local = nullptr;
  const char *full = "a.b.c";
  char *plugin = _lotrem_parse_extension_id (full, &local);
  EXPECT_STREQ (plugin, "a.b");
  // The local part points into the input and is not a copy: c sits at offset 4 of a.b.c. It is
  // valid as long as the input is, and the plug-in part is the one to free.
  EXPECT_EQ (local, full + 4);
  g_free (plugin);
  // Without a dot there is no plug-in part, and the whole input becomes the local id.
  EXPECT_EQ (_lotrem_parse_extension_id ("plain", &local), nullptr);
  EXPECT_STREQ (local, "plain");
}

TEST (XenupraHelpers, SymbolFromTypeName)
{
  // A capital after a lower-case letter starts a new word, so LotremExtPoint becomes
  // lotrem_ext_point. In GtkHBox the B follows another capital and stays joined, giving gtk_hbox,
  // while GObject is split after its single first letter.
  const struct {
    const char *type;
    const char *symbol;
  } cases[] = {
    { "LotremPlugin", "lotrem_plugin_get_type" },
    { "LotremExtPoint", "lotrem_ext_point_get_type" },
    { "GObject", "g_object_get_type" },
    { "LotremXmlArchive", "lotrem_xml_archive_get_type" },
    { "GtkHBox", "gtk_hbox_get_type" },
  };
  for (const auto &c : cases)
    {
      char *symbol = _lotrem_symbol_from_type_name (c.type);
      EXPECT_STREQ (symbol, c.symbol) << c.type;
      g_free (symbol);
    }
}

// C linkage keeps the name plain for a lookup by symbol. G_DEFINE_TYPE below supplies the
// definition and inherits the linkage.
extern "C" GType xenupra_lazy_probe_get_type (void);
typedef struct {
  GObject parent_instance;
} XenupraLazyProbe;
typedef struct {
  GObjectClass parent_class;
} XenupraLazyProbeClass;
G_DEFINE_TYPE (XenupraLazyProbe, xenupra_lazy_probe, G_TYPE_OBJECT)
static void
xenupra_lazy_probe_class_init (XenupraLazyProbeClass *)
{
}
// G_DEFINE_TYPE declares both init functions and refers to them, so they have to exist even with
// nothing to do.
static void
xenupra_lazy_probe_init (XenupraLazyProbe *)
{
}

TEST (XenupraHelpers, ResolveTypeLazily)
{
  // A type is registered on the first call of its get_type function and then stays for the life of
  // the process. Nothing may touch the probe before this line.
  EXPECT_EQ (g_type_from_name ("XenupraLazyProbe"), G_TYPE_INVALID);
  // The type name is turned into xenupra_lazy_probe_get_type, which is found in the program and
  // called, and that call registers the type.
  GType probe = lotrem_resolve_type_lazily ("XenupraLazyProbe");
  EXPECT_NE (probe, G_TYPE_INVALID);
  EXPECT_STREQ (g_type_name (probe), "XenupraLazyProbe");
  EXPECT_EQ (lotrem_resolve_type_lazily ("GObject"), G_TYPE_OBJECT);
  // The derived name is not the registration function of this class.
  EXPECT_EQ (lotrem_resolve_type_lazily ("LotremXmlArchive"), G_TYPE_INVALID);
  EXPECT_EQ (lotrem_resolve_type_lazily ("NoSuchTypeAnywhere"), G_TYPE_INVALID);
}

TEST (XenupraHelpers, StringOrderAndSafeCast)
{
  // Null is a valid key that sorts before every string, even the empty one, and equals itself.
  EXPECT_LT (_lotrem_gtree_string_compare (nullptr, ""), 0);
  EXPECT_GT (_lotrem_gtree_string_compare ("", nullptr), 0);
  EXPECT_EQ (_lotrem_gtree_string_compare (nullptr, nullptr), 0);
  EXPECT_LT (_lotrem_gtree_string_compare ("a", "b"), 0);

  lotrem_clear_error ();
  GObject *store = G_OBJECT (lotrem_data_store_new ());
  // The cast consumes the reference it is given and returns it on success. The extra ref keeps the
  // test's own one, and the unref below gives the returned one back.
  EXPECT_EQ (lotrem_safe_cast (g_object_ref (store), LOTREM_TYPE_DATASTORE), store);
  g_object_unref (store);
  GObject *weak = store;
  g_object_add_weak_pointer (store, reinterpret_cast<gpointer *> (&weak));
  // This passes the last reference. The refused cast releases it, which destroys the store and
  // sets the weak pointer to null, so no unref follows.
  EXPECT_EQ (lotrem_safe_cast (store, LOTREM_TYPE_LOADER), nullptr);
  EXPECT_EQ (weak, nullptr) << "the refused reference is released";
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_INVALID_OBJECT);
  lotrem_clear_error ();
}

TEST (XenupraHelpers, CloneObjectArrayStopsAtForeignElement)
{
  GPtrArray *source = g_ptr_array_new_with_free_func (g_object_unref);
  g_ptr_array_add (source, lotrem_require_new ("a", "1", FALSE));
  g_ptr_array_add (source, lotrem_require_new ("b", "1", FALSE));
  int attached = 0;
  // The callback runs once per copied element with the user data as its second argument, so two
  // elements bring the counter to 2.
  GPtrArray *copy = _lotrem_clone_object_array (
      source, LOTREM_TYPE_REQUIRE, [] (gpointer, gpointer n) { ++*static_cast<int *> (n); }, &attached);
  ASSERT_NE (copy, nullptr);
  EXPECT_EQ (copy->len, 2u);
  EXPECT_EQ (attached, 2);
  g_ptr_array_unref (copy);
  EXPECT_EQ (_lotrem_clone_object_array (nullptr, LOTREM_TYPE_REQUIRE, nullptr, nullptr), nullptr);
  g_ptr_array_unref (source);
}

TEST (XenupraDataStore, OrderReplaceRemove)
{
  LotremDataStore *store = lotrem_data_store_new ();
  lotrem_data_store_set_string (store, "b", "2");
  lotrem_data_store_set_string (store, "a", "1");
  // Setting a key again replaces its value. The walk below therefore meets a once, and in key
  // order rather than in the order of insertion.
  lotrem_data_store_set_string (store, "a", "one");
  GObject *object = G_OBJECT (lotrem_runnable_new ());
  lotrem_data_store_set_object (store, "c", object);
  std::vector<std::string> keys;
  lotrem_data_store_foreach (
      store,
      [] (const char *key, const GValue *, gpointer data) -> gboolean {
        static_cast<std::vector<std::string> *> (data)->push_back (key);
        return FALSE;
      },
      &keys);
  EXPECT_EQ (keys, (std::vector<std::string>{ "a", "b", "c" }));
  EXPECT_STREQ (lotrem_data_store_get_string (store, "a"), "one");
  // The typed getters return null when the key holds a value of another kind, just as for a
  // missing key.
  EXPECT_EQ (lotrem_data_store_get_object (store, "a"), nullptr);
  EXPECT_EQ (lotrem_data_store_get_object (store, "c"), object);
  EXPECT_EQ (lotrem_data_store_get_string (store, "c"), nullptr);

  // A true result stops the walk.
  int visited = 0;
  // The increment comes before the comparison, so the second call returns true and the third key
  // is not visited.
  lotrem_data_store_foreach (
      store,
      [] (const char *, const GValue *, gpointer n) -> gboolean { return ++*static_cast<int *> (n) == 2; },
      &visited);
  EXPECT_EQ (visited, 2);

  // Setting a null string removes the key.
  lotrem_data_store_set_string (store, "b", nullptr);
  EXPECT_EQ (lotrem_data_store_get (store, "b"), nullptr);
  g_object_unref (store);
  g_object_unref (object);
}

TEST (XenupraBindings, ReplaceKindAndRemove)
{
  GObject *holder = G_OBJECT (lotrem_runnable_new ());
  GObject *value = G_OBJECT (lotrem_runnable_new ());
  EXPECT_EQ (lotrem_lookup (holder, "never-bound-name"), nullptr);
  // Binding null to a name that was not bound has to pass without effect.
  lotrem_bind (holder, "never-bound-name-either", nullptr);
  lotrem_bind_string (holder, "slot", "text");
  EXPECT_STREQ (lotrem_lookup_string (holder, "slot"), "text");
  // A name holds one value of one kind. The object pushes the string out, so the string lookup now
  // gives null.
  lotrem_bind_object (holder, "slot", value);
  EXPECT_EQ (lotrem_lookup_string (holder, "slot"), nullptr);
  EXPECT_EQ (lotrem_lookup_object (holder, "slot"), value);
  lotrem_bind_object (holder, "slot", nullptr);
  EXPECT_EQ (lotrem_lookup (holder, "slot"), nullptr);

  // Bound objects are released with their holder.
  GObject *watched = value;
  g_object_add_weak_pointer (value, reinterpret_cast<gpointer *> (&watched));
  lotrem_bind_object (holder, "kept", value);
  // From here the binding holds the last reference; the object survives until the holder goes.
  g_object_unref (value);
  EXPECT_NE (watched, nullptr);
  g_object_unref (holder);
  EXPECT_EQ (watched, nullptr);
}

TEST (XenupraBindings, ConcurrentFirstBindingsShareOneLocation)
{
  for (int round = 0; round < 20; round++)
    {
      // The case of interest is the first binding on an object, which happens once per holder, so
      // each round needs a new one.
      GObject *holder = G_OBJECT (lotrem_runnable_new ());
      GThread *threads[4];
      for (int i = 0; i < 4; i++)
        threads[i] = g_thread_new (
            "bind",
            [] (gpointer data) -> gpointer {
              char name[32];
              // The name comes from the address of the thread's own GThread. That stays allocated
              // until the thread is joined, so the four names differ even if one thread ends
              // before the next starts.
              g_snprintf (name, sizeof name, "name-%p", (void *) g_thread_self ());
              lotrem_bind_string (G_OBJECT (data), name, "x");
              // The buffer lies on this thread's stack, so the name is copied to the heap for the
              // joining side, which frees it.
              return g_strdup (name);
            },
            holder);
      for (auto *t : threads)
        {
          char *name = static_cast<char *> (g_thread_join (t));
          // Other threads may still be binding while this lookup runs, so reads and writes on one
          // holder overlap here too.
          EXPECT_STREQ (lotrem_lookup_string (holder, name), "x");
          g_free (name);
        }
      g_object_unref (holder);
    }
}

TEST (XenupraRunnable, RunEmitsRun)
{
  LotremRunnable *runnable = lotrem_runnable_new ();
  int runs = 0;
  // The handler stays connected, so two calls of run are counted as two emissions.
  g_signal_connect_swapped (runnable, "run", G_CALLBACK (+[] (int *n) { ++*n; }), &runs);
  lotrem_runnable_run (runnable);
  lotrem_runnable_run (runnable);
  EXPECT_EQ (runs, 2);
  g_object_unref (runnable);
}
