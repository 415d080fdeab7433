// What the wrapper's tests share: a context on the CPU device with its
// device and default queue, a capture of log messages, and a main-loop pump.
#ifndef XEYORIC_TESTS_LOMURR_TEST_H
#define XEYORIC_TESTS_LOMURR_TEST_H

#include <xeyoric/lomurr.h>

#include <gtest/gtest.h>

#include "log-capture.h"
#include "main-loop.h"

#include <string>
#include <unistd.h>
#include <vector>

// Iterates the thread-default main context until *flag is set.
inline void
pump_until (const bool &flag)
{
  GMainContext *context = g_main_context_ref_thread_default ();
  EXPECT_TRUE (test_support::run_until (context, [&flag] { return flag; }));
  g_main_context_unref (context);
}

// Runs every source that is ready now, without blocking.
inline void
pump_pending ()
{
  GMainContext *context = g_main_context_ref_thread_default ();
  test_support::drain (context);
  g_main_context_unref (context);
}

class CpuTest : public ::testing::Test {
protected:
  LomurrContext *context = nullptr;
  LomurrDevice *device = nullptr;
  LomurrQueue *queue = nullptr;

  void
  SetUp () override
  {
    use_own_kernel_cache ();
    context = lomurr_context_new_sync (CL_DEVICE_TYPE_CPU);
    ASSERT_NE (context, nullptr) << "no CPU OpenCL device";
    device = lomurr_context_get_device_by_index (context, 0);
    queue = lomurr_device_get_default_queue (device);
    ASSERT_NE (queue, nullptr);
  }
  void
  TearDown () override
  {
    pump_pending ();
    g_clear_object (&device);
    g_clear_object (&context);
    lomurr_error_free ();
  }

  // Gives this process a kernel cache of its own below the build's, before
  // the runtime first looks at it: test processes that run at once and
  // build the same program into a new shared cache can find the other's
  // entry half written.
  static void
  use_own_kernel_cache ()
  {
    static bool done = false;
    const char *cache = g_getenv ("POCL_CACHE_DIR");
    if (done || !cache)
      return;
    done = true;
    g_autofree char *own = g_strdup_printf ("%s/%d", cache, (int) getpid ());
    g_setenv ("POCL_CACHE_DIR", own, TRUE);
  }

  // The code and message of the last error, as "code: message".
  static std::string
  last_error ()
  {
    GError *error = lomurr_error_get_last ();
    if (error == nullptr)
      return "none";
    std::string text = std::to_string (error->code) + ": " + error->message;
    if (error->domain != LOMURR_ERROR)
      text = std::string (g_quark_to_string (error->domain)) + " " + text;
    g_error_free (error);
    return text;
  }
};

#endif
