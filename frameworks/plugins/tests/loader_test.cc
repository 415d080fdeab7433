/*
 * Checks how a loader picks a factory by file suffix, searches its paths and caches results, and
 * how factories and dynamic modules behave on their own. Most loader tests register factories
 * whose user data is a tag; the probe object made keeps that tag and the file name it loaded, so
 * the result tells which entry and which directory were used. Failures are read from the library's
 * last error, which outlasts the call that set it, so tests clear it before expecting a new one.
 */
#include "test_util.h"

#include <gtest/gtest.h>

#include <string>

// A loadable test object: loading succeeds unless the file says "fail".
// Its class records which factory made it.
typedef struct {
  GObject parent_instance;
  // Owned copy of the name given to a successful load, null until then.
  char *loaded;
  // Borrowed from the factory's user data, here a string literal, so it is not freed.
  const char *maker;
} XenupraProbeDoc;
typedef struct {
  GObjectClass parent_class;
} XenupraProbeDocClass;

static gboolean
probe_doc_load (LotremLoadable *self, const char *file_name)
{
  // Stays null when there is no name or the file can't be read; both count as success, and g_free
  // accepts the null. Only a readable text that starts with "fail" is refused.
  char *text = nullptr;
  if (file_name && g_file_get_contents (file_name, &text, nullptr, nullptr)
      && g_str_has_prefix (text, "fail"))
    {
      g_free (text);
      return FALSE;
    }
  g_free (text);
  reinterpret_cast<XenupraProbeDoc *> (self)->loaded = g_strdup (file_name);
  return TRUE;
}

static void
probe_doc_loadable_init (LotremLoadableInterface *iface)
{
  iface->load = probe_doc_load;
}

static GType xenupra_probe_doc_get_type (void);
// Implementing the loadable interface is what makes the probe acceptable to a loader; the runnable
// from make_plain is turned down for lack of it.
G_DEFINE_TYPE_WITH_CODE (XenupraProbeDoc, xenupra_probe_doc, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOTREM_TYPE_LOADABLE, probe_doc_loadable_init))

static void
probe_doc_finalize (GObject *object)
{
  g_free (reinterpret_cast<XenupraProbeDoc *> (object)->loaded);
  G_OBJECT_CLASS (xenupra_probe_doc_parent_class)->finalize (object);
}

static void
xenupra_probe_doc_class_init (XenupraProbeDocClass *k)
{
  G_OBJECT_CLASS (k)->finalize = probe_doc_finalize;
}
static void
xenupra_probe_doc_init (XenupraProbeDoc *)
{
}

static GObject *
make_doc (gpointer maker)
{
  // GObject zero-fills the instance, so loaded is null without any work in the init function.
  auto *doc = static_cast<XenupraProbeDoc *> (g_object_new (xenupra_probe_doc_get_type (), nullptr));
  doc->maker = static_cast<const char *> (maker);
  return G_OBJECT (doc);
}

static GObject *
make_plain (gpointer)
{
  // Serves as the object a loader must reject, and as a plain result for the factory test.
  return G_OBJECT (lotrem_runnable_new ());
}

// A null suffix in an entry registers the default factory. The tags must outlive the loader, as
// only their pointers are passed on.
static LotremLoader *
loader_with (std::initializer_list<std::pair<const char *, const char *>> entries)
{
  LotremLoader *loader = lotrem_loader_new ();
  for (auto &e : entries)
    {
      LotremFactory *factory = lotrem_factory_new (make_doc, const_cast<char *> (e.second));
      lotrem_loader_register (loader, e.first, factory);
      // Drops the creator's reference; the factory lives on through the one the loader holds.
      g_object_unref (factory);
    }
  return loader;
}

static const char *
maker_of (GObject *object)
{
  // The cast is unchecked, so pass only objects that come from make_doc.
  return reinterpret_cast<XenupraProbeDoc *> (object)->maker;
}

TEST (XenupraLoader, SuffixEntryWinsAndFailureEndsTheWalk)
{
  TempDir dir;
  std::string good = dir.write ("good.xml", "ok");
  std::string bad = dir.write ("bad.xml", "fail");
  std::string other = dir.write ("notes.cfg", "ok");
  // With these two entries good.xml goes to "xml", while notes.cfg has no entry of its own and
  // falls to "default".
  LotremLoader *loader = loader_with ({ { nullptr, "default" }, { "xml", "xml" } });

  GObject *doc = lotrem_loader_load (loader, good.c_str ());
  ASSERT_NE (doc, nullptr);
  EXPECT_STREQ (maker_of (doc), "xml");
  g_object_unref (doc);
  // The default factory would also refuse this file, so the null result shows the failure but not
  // which entries were asked.
  EXPECT_EQ (lotrem_loader_load (loader, bad.c_str ()), nullptr);
  doc = lotrem_loader_load (loader, other.c_str ());
  ASSERT_NE (doc, nullptr);
  EXPECT_STREQ (maker_of (doc), "default");
  g_object_unref (doc);
  g_object_unref (loader);
}

TEST (XenupraLoader, UnknownSuffixLeavesErrorAlone)
{
  TempDir dir;
  std::string text = dir.write ("a.txt", "ok");
  LotremLoader *loader = loader_with ({ { "xml", "xml" } });
  // Plants an error beforehand: a suffix without an entry must return null and leave this code and
  // text as they were.
  lotrem_set_error_string (LOTREM_ERROR_CONFLICT, "earlier");
  EXPECT_EQ (lotrem_loader_load (loader, text.c_str ()), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_CONFLICT);
  EXPECT_EQ (error_text (), "earlier");
  lotrem_clear_error ();

  // Here the suffix does match. The probe itself would accept a missing file, so the error must
  // come from the loader's own check.
  std::string missing = dir.file ("missing.xml");
  EXPECT_EQ (lotrem_loader_load (loader, missing.c_str ()), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_FILE);
  EXPECT_EQ (error_text (), "LotremLoader file not exist: " + missing);
  lotrem_clear_error ();
  g_object_unref (loader);
}

TEST (XenupraLoader, RegisterOncePerSuffixAndRejectNonLoadables)
{
  TempDir dir;
  std::string file = dir.write ("x.xml", "ok");
  LotremLoader *loader = lotrem_loader_new ();
  LotremFactory *plain = lotrem_factory_new (make_plain, nullptr);
  LotremFactory *docs = lotrem_factory_new (make_doc, const_cast<char *> ("default"));
  EXPECT_TRUE (lotrem_loader_register (loader, "xml", plain));
  // The second registration for a suffix is refused and the first stays in force, which the
  // INVALID_OBJECT error below confirms. The null suffix follows the same rule.
  EXPECT_FALSE (lotrem_loader_register (loader, "xml", docs));
  EXPECT_TRUE (lotrem_loader_register (loader, nullptr, docs));
  EXPECT_FALSE (lotrem_loader_register (loader, nullptr, docs));

  // The "xml" factory makes no loadable object, so the default one is tried.
  GObject *doc = lotrem_loader_load (loader, file.c_str ());
  ASSERT_NE (doc, nullptr);
  EXPECT_STREQ (maker_of (doc), "default");
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_INVALID_OBJECT);
  lotrem_clear_error ();
  g_object_unref (doc);

  // Leaves only the "xml" factory, whose objects are rejected, so nothing can load the file any
  // more.
  lotrem_loader_unregister (loader, nullptr);
  EXPECT_EQ (lotrem_loader_load (loader, file.c_str ()), nullptr);
  g_object_unref (plain);
  g_object_unref (docs);
  g_object_unref (loader);
}

TEST (XenupraLoader, SearchPathsNewestFirst)
{
  TempDir a, b;
  a.write ("doc.xml", "ok");
  b.write ("doc.xml", "ok");
  LotremLoader *loader = loader_with ({ { "xml", "xml" } });
  // One string may carry several directories, split at the semicolon. They are added one by one,
  // each in front of the earlier ones, so the second directory ends up at index 0.
  std::string both = std::string (a.path ()) + ";" + b.path ();
  lotrem_loader_add_paths (loader, both.c_str ());
  GPtrArray *paths = lotrem_loader_dup_paths (loader);
  ASSERT_NE (paths, nullptr);
  ASSERT_EQ (paths->len, 2u);
  EXPECT_STREQ (static_cast<char *> (g_ptr_array_index (paths, 0)), b.path ());
  g_ptr_array_unref (paths);

  GObject *doc = lotrem_loader_load (loader, "doc.xml");
  ASSERT_NE (doc, nullptr);
  // The probe was given the full name the loader found, which tells the two equally named files
  // apart.
  EXPECT_EQ (std::string (reinterpret_cast<XenupraProbeDoc *> (doc)->loaded), b.file ("doc.xml"));
  g_object_unref (doc);

  // The same relative name now resolves to the remaining directory.
  lotrem_loader_remove_paths (loader, b.path ());
  doc = lotrem_loader_load (loader, "doc.xml");
  ASSERT_NE (doc, nullptr);
  EXPECT_EQ (std::string (reinterpret_cast<XenupraProbeDoc *> (doc)->loaded), a.file ("doc.xml"));
  g_object_unref (doc);
  lotrem_loader_remove_paths (loader, a.path ());
  // An empty path list is reported as null, not as an array of length 0.
  EXPECT_EQ (lotrem_loader_dup_paths (loader), nullptr);
  lotrem_clear_error ();
  g_object_unref (loader);
}

static GObject *
make_dlmodule (gpointer)
{
  return G_OBJECT (lotrem_dlmodule_new ());
}

TEST (XenupraLoader, CachingModuleLoaderSharesObjects)
{
  LotremLoader *loader = lotrem_loader_new_cached ();
  gboolean cache = FALSE;
  g_object_get (loader, "cache", &cache, nullptr);
  EXPECT_TRUE (cache);
  EXPECT_EQ (lotrem_loader_query_cached (loader), nullptr);
  LotremFactory *factory = lotrem_factory_new (make_dlmodule, nullptr);
  lotrem_loader_register (loader, nullptr, factory);
  g_object_unref (factory);
  // A null name goes to the default factory, and the module made then opens the running program
  // instead of a file.
  GObject *first = lotrem_loader_load (loader, nullptr);
  GObject *second = lotrem_loader_load (loader, nullptr);
  ASSERT_NE (first, nullptr);
  // Both loads give the same object, yet each hands out its own reference, so both are released
  // below. The cache lists the object once.
  EXPECT_EQ (first, second);
  GPtrArray *cached = lotrem_loader_query_cached (loader);
  ASSERT_NE (cached, nullptr);
  EXPECT_EQ (cached->len, 1u);
  g_ptr_array_unref (cached);
  g_object_unref (first);
  g_object_unref (second);
  g_object_unref (loader);

  LotremLoader *plain = lotrem_loader_new ();
  g_object_get (plain, "cache", &cache, nullptr);
  EXPECT_FALSE (cache);
  g_object_unref (plain);
}

TEST (XenupraFactory, MakeSignalOverridesFunction)
{
  LotremFactory *factory = lotrem_factory_new (make_plain, nullptr);
  GObject *made = lotrem_factory_make (factory);
  EXPECT_TRUE (LOTREM_IS_RUNNABLE (made));
  g_object_unref (made);
  // The handler's return value takes the place of the factory function's: the same factory made a
  // runnable before and makes a data store now. The plus sign turns the lambda into a function
  // pointer, which G_CALLBACK needs for its cast.
  g_signal_connect (factory, "make", G_CALLBACK (+[] (LotremFactory *, gpointer) -> GObject * {
    return G_OBJECT (lotrem_data_store_new ());
  }),
      nullptr);
  made = lotrem_factory_make (factory);
  EXPECT_TRUE (LOTREM_IS_DATASTORE (made));
  g_object_unref (made);
  g_object_unref (factory);
}

// C linkage keeps the symbol name unmangled and the export makes it visible in the test program,
// so that a module opened with a null name can find it.
extern "C" G_MODULE_EXPORT GObject *xenupra_test_echo (GObject *object);
GObject *
xenupra_test_echo (GObject *object)
{
  // The caller gets a new reference, which the module test drops separately from its own.
  return G_OBJECT (g_object_ref (object));
}

TEST (XenupraDlmodule, OpenResolveAndNeverClose)
{
  LotremDlmodule *module = lotrem_dlmodule_new ();
  // Closing before any open succeeds, whereas closing after a successful open is refused further
  // down. Name and symbol look-ups before the open give null.
  EXPECT_TRUE (lotrem_module_close (LOTREM_MODULE (module)));
  EXPECT_EQ (lotrem_module_get_name (LOTREM_MODULE (module)), nullptr);
  EXPECT_EQ (lotrem_module_resolve (LOTREM_MODULE (module), "xenupra_test_echo", nullptr), nullptr);
  ASSERT_TRUE (lotrem_module_open (LOTREM_MODULE (module), nullptr));
  EXPECT_NE (_lotrem_dlmodule_get_gmodule (module), nullptr);

  lotrem_clear_error ();
  // An open module can't be opened again; the error was cleared first so that CONFLICT can only
  // stem from this call.
  EXPECT_FALSE (lotrem_module_open (LOTREM_MODULE (module), nullptr));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_CONFLICT);

  EXPECT_FALSE (lotrem_module_close (LOTREM_MODULE (module)));
  GObject *arg = G_OBJECT (lotrem_runnable_new ());
  GObject *echoed = lotrem_module_resolve (LOTREM_MODULE (module), "xenupra_test_echo", arg);
  EXPECT_EQ (echoed, arg);
  g_clear_object (&echoed);
  lotrem_clear_error ();
  EXPECT_EQ (lotrem_module_resolve (LOTREM_MODULE (module), "xenupra_no_such_symbol", arg), nullptr);
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_NO_SYMBOL);
  lotrem_clear_error ();
  g_object_unref (arg);
  g_object_unref (module);
}

TEST (XenupraDlmodule, OpenFailureReportsLoaderText)
{
  TempDir dir;
  std::string junk = dir.write ("junk.so", "not a library");
  LotremDlmodule *module = lotrem_dlmodule_new ();
  lotrem_clear_error ();
  EXPECT_FALSE (lotrem_loadable_load (LOTREM_LOADABLE (module), junk.c_str ()));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_LOAD);
  // Compares only the start of the text, since what follows the last colon is the platform
  // loader's own wording. A match at position 0 means the text begins with the expected prefix.
  EXPECT_EQ (error_text ().rfind ("Dlmodule: open module error: " + junk + ": ", 0), 0u) << error_text ();
  lotrem_clear_error ();
  g_object_unref (module);
}
