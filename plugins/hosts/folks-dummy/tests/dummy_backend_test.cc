// The back-end module loaded by the contact aggregation library's own
// back-end store, pointed at this module alone, and called directly. Each
// case runs in a process of its own: the store is one per process.
#include <folks/folks-dummy.h>
#include <folks/folks.h>

#include <gtest/gtest.h>

#include "log-capture.h"
#include "main-loop.h"
#include "temp-tree.h"

#include <dlfcn.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Whether the process maps a file of that path.
bool
mapped (const std::string &path)
{
  std::ifstream maps ("/proc/self/maps");
  std::string line;
  while (std::getline (maps, line))
    if (line.size () >= path.size () && line.compare (line.size () - path.size (), path.size (), path) == 0)
      return true;
  return false;
}

// A private configuration and data folder for the store while it lives;
// it goes with all the store wrote there.
class PrivateConfig {
public:
  PrivateConfig () : dir (test_support::make_temp_tree ("folks-dummy-XXXXXX"))
  {
    g_setenv ("XDG_CONFIG_HOME", dir.c_str (), TRUE);
    g_setenv ("XDG_DATA_HOME", dir.c_str (), TRUE);
  }

  ~PrivateConfig ()
  {
    test_support::remove_tree (dir);
  }

private:
  std::string dir;
};

gint
backend_count (FolksBackendStore *store)
{
  GeeCollection *backends = folks_backend_store_list_backends (store);
  gint n = gee_collection_get_size (backends);
  g_object_unref (backends);
  return n;
}

void
loaded (GObject *source, GAsyncResult *result, gpointer data)
{
  GError *error = nullptr;
  folks_backend_store_load_backends_finish (FOLKS_BACKEND_STORE (source), result, &error);
  *static_cast<bool *> (data) = error == nullptr;
  g_clear_error (&error);
}

struct Loading {
  bool ok = false;
  bool done = false;
};

void
load_done (GObject *source, GAsyncResult *result, gpointer data)
{
  Loading *l = static_cast<Loading *> (data);
  loaded (source, result, &l->ok);
  l->done = true;
}

// Loads the back-ends the store finds; the exit code tells what went wrong.
int
load_through_the_store ()
{
  PrivateConfig config;
  g_setenv ("FOLKS_BACKEND_PATH", DUMMY_MODULE, TRUE);
  FolksBackendStore *store = folks_backend_store_dup ();
  Loading loading;
  folks_backend_store_load_backends (store, load_done, &loading);
  test_support::run_until ([&loading] { return loading.done; });
  int rc = 0;
  if (!loading.ok)
    rc = 2;
  else if (backend_count (store) != 1)
    rc = 3;
  else
    {
      FolksBackend *b = folks_backend_store_dup_backend_by_name (store, "dummy");
      if (b == nullptr || !FOLKS_DUMMY_IS_BACKEND (b))
        rc = 4;
      else if (!mapped (DUMMY_MODULE))
        rc = 5;
      if (b)
        g_object_unref (b);
    }
  g_object_unref (store);
  return rc;
}

TEST (DummyBackendModule, TheStoreLoadsItAndGetsExactlyOneBackend)
{
  EXPECT_EXIT (_exit (load_through_the_store ()), testing::ExitedWithCode (0), "");
}

typedef void (*ModuleFunction) (FolksBackendStore *);

// Calls the module's functions directly, with no store and with one.
int
call_directly ()
{
  PrivateConfig config;
  void *module = dlopen (DUMMY_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    return 2;
  auto init = reinterpret_cast<ModuleFunction> (dlsym (module, "module_init"));
  auto finalize = reinterpret_cast<ModuleFunction> (dlsym (module, "module_finalize"));
  if (init == nullptr || finalize == nullptr)
    return 3;
  LogCapture log ("dummy", G_LOG_LEVEL_CRITICAL);
  const std::vector<std::string> &criticals = log.lines;
  FolksBackendStore *store = folks_backend_store_dup ();
  init (nullptr);
  finalize (nullptr);
  if (criticals.size () != 2
      || criticals[0].find ("module_init: assertion 'backend_store != NULL' failed") == std::string::npos
      || criticals[1].find ("module_finalize: assertion 'backend_store != NULL' failed") == std::string::npos)
    return 4;
  if (backend_count (store) != 0)
    return 5;
  init (store);
  if (backend_count (store) != 1)
    return 6;
  finalize (store);
  return backend_count (store) == 1 ? 0 : 7;
}

TEST (DummyBackendModule, ANullStoreIsRefusedAndTheStoreLeftAlone)
{
  EXPECT_EXIT (_exit (call_directly ()), testing::ExitedWithCode (0), "");
}

} // namespace
