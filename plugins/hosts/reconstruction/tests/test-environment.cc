// Points the tests at the CPU device of the portable OpenCL runtime alone,
// with its kernel cache in the build folder, and at the build's module
// folder, before anything opens OpenCL or a plug-in manager.
#include <glib.h>

namespace {

struct TestEnvironment {
  TestEnvironment ()
  {
    g_setenv ("OCL_ICD_VENDORS", "/etc/OpenCL/vendors/pocl.icd", TRUE);
    g_setenv ("POCL_CACHE_DIR", MUTOMO_TEST_POCL_CACHE, TRUE);
    g_setenv ("UFO_DEVICE_TYPE", "cpu", TRUE);
    g_setenv ("UFO_PLUGIN_PATH", MUTOMO_TEST_MODULE_DIR, TRUE);
  }
};

const TestEnvironment environment;

} // namespace
