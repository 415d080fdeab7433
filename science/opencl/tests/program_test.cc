// Programs built synchronously and on a worker thread, kernels with their
// arguments and work sizes, run on the CPU device and checked against the
// same arithmetic done here.
#include "lomurr-test.h"

#include <glib/gstdio.h>

namespace {

// Only factors.x and factors.w are read, so the y and z parts passed by the host have no effect on
// the result. The sum goes through float, which is exact for the small values used here.
const char *const source = R"(
kernel void scale (global int *out, int4 factors, float offset)
{
  size_t i = get_global_id (0);
  out[i] = (int) ((float) (i * factors.x + factors.w) + offset);
}
)";

// The helpers take context, queue and device from the CpuTest fixture. Objects they hand out, and
// those the tests create, are unreferenced by each test itself.
class ProgramTest : public CpuTest {
protected:
  // Returns a reference that the caller must drop. The checks are EXPECT rather than ASSERT
  // because a fatal assertion returns void and can't be used in a function with a result; after a
  // failure the caller still receives the pointer.
  LomurrProgram *
  built ()
  {
    const gchar *sources[] = { source, nullptr };
    LomurrProgram *program = lomurr_program_new (context, sources, 0);
    EXPECT_NE (program, nullptr) << last_error ();
    EXPECT_TRUE (lomurr_program_build_sync (program, nullptr)) << last_error ();
    return program;
  }

  // Sets the arguments of "scale" for out[i] = i * 3 + 5 + 2.
  static void
  set_arguments (LomurrKernel *kernel, LomurrBuffer *out)
  {
    // The four numbers fill x, y, z and w in that order, so x = 3 is the step and w = 5 the base.
    // Item 4 gives 4 * 3 + 5 = 17, and the offset makes it 19.
    const gint32 factors[] = { 3, 0, 0, 5 };
    const gfloat offset = 2.0f;
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
    // with the remaining arguments unset.
    ASSERT_TRUE (lomurr_kernel_set_argument_buffer (kernel, 0, out));
    ASSERT_TRUE (lomurr_kernel_set_argument_int32 (kernel, 1, 4, factors));
    ASSERT_TRUE (lomurr_kernel_set_argument_float (kernel, 2, 1, &offset));
  }

  void
  expect_scaled (LomurrBuffer *out, size_t n)
  {
    // Every expected value is at least 7 (item 0), so an element that the read leaves at -1 can't
    // pass as a result.
    std::vector<gint32> values (n, -1);
    ASSERT_TRUE (lomurr_buffer_read_sync (out, queue, values.data (), n * sizeof (gint32), 0, nullptr));
    for (size_t i = 0; i < n; i++)
      EXPECT_EQ (values[i], (gint32) (i * 3 + 5 + 2)) << i;
  }
};

TEST_F (ProgramTest, KernelRunsOnTheDevice)
{
  LomurrProgram *program = built ();
  EXPECT_EQ (lomurr_program_get_context (program), context);
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  ASSERT_NE (kernel, nullptr) << last_error ();
  // A string property is returned by g_object_get as a newly allocated copy, hence the g_free
  // below.
  gchar *name = nullptr;
  g_object_get (kernel, "name", &name, NULL);
  EXPECT_STREQ (name, "scale");
  g_free (name);

  // Write-only describes the kernel's access; the host may still read the buffer back, as
  // expect_scaled does.
  LomurrBuffer *out = lomurr_buffer_new (context, CL_MEM_WRITE_ONLY, 16 * sizeof (gint32), nullptr);
  set_arguments (kernel, out);
  lomurr_kernel_set_global_work_size (kernel, 16, 0, 0);
  // The 16 items run in groups of 4, so four groups. The global size has to stay divisible by the
  // local one where uniform work-groups are required.
  lomurr_kernel_set_local_work_size (kernel, 4, 0, 0);
  // The blocking form matters because expect_scaled reads the buffer immediately afterwards.
  ASSERT_TRUE (lomurr_kernel_run_in_device_sync (kernel, device, nullptr)) << last_error ();
  expect_scaled (out, 16);

  g_object_unref (out);
  g_object_unref (kernel);
  g_object_unref (program);
}

TEST_F (ProgramTest, ArgumentSizesFollowTheCount)
{
  LomurrProgram *program = built ();
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  ASSERT_NE (kernel, nullptr);
  // The arrays hold at least as many elements as the largest count tried (5 of 8 here, 2 of 2
  // below), so the refused cases never point past their end.
  const gint32 ints[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  const gfloat floats[2] = { 1.0f, 2.0f };
  // Argument 1 is an int4 (16 bytes), argument 2 a float (4 bytes); the
  // runtime refuses other sizes.
  const struct {
    // The count is in elements of 4 bytes: 2 integers make 8 bytes and 5 make 20, neither of which
    // fits the 16 of an int4.
    guint index;
    gsize count;
    bool is_float;
    bool accepted;
  } cases[] = {
    { 1, 4, false, true },
    { 1, 2, false, false },
    { 1, 5, false, false },
    { 2, 1, true, true },
    { 2, 2, true, false },
  };
  for (const auto &c : cases)
    {
      gboolean ok = c.is_float ? lomurr_kernel_set_argument_float (kernel, c.index, c.count, floats)
                               : lomurr_kernel_set_argument_int32 (kernel, c.index, c.count, ints);
      EXPECT_EQ (ok, c.accepted) << c.index << " " << c.count;
      // The fourth row expects "none" straight after two refused rows, so an error must not linger
      // beyond its own check.
      EXPECT_EQ (last_error (), c.accepted ? "none" : "-51: Invalid argument size")
          << c.index << " " << c.count;
    }
  // The untyped setter takes bytes instead of elements: 16 here is the same size as a count of 4
  // above.
  EXPECT_TRUE (lomurr_kernel_set_argument (kernel, 1, 16, ints));
  // The kernel has arguments 0 to 2 only, so index 7 is refused whatever the size.
  EXPECT_FALSE (lomurr_kernel_set_argument_int32 (kernel, 7, 1, ints));
  EXPECT_EQ (last_error (), "-49: Invalid argument index");
  g_object_unref (kernel);
  g_object_unref (program);
}

TEST_F (ProgramTest, UnsetGlobalSizeIsLeftToTheRuntime)
{
  LomurrProgram *program = built ();
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  LomurrBuffer *out = lomurr_buffer_new (context, CL_MEM_WRITE_ONLY, 16 * sizeof (gint32), nullptr);
  set_arguments (kernel, out);

  // What the runtime itself answers to a range without global sizes.
  cl_event event = nullptr;
  // Runtimes differ on a null global size, so the expected code is measured instead of fixed. The
  // arguments must be set before this call, or the answer would be about them and not about the
  // range.
  cl_int expected = clEnqueueNDRangeKernel (lomurr_queue_get_queue (queue), lomurr_kernel_get_kernel (kernel),
      1, nullptr, nullptr, nullptr, 0, nullptr, &event);
  // The event stays null if the range was refused. Otherwise the wait keeps this run from
  // overlapping the next one on the same buffer.
  if (event != nullptr)
    {
      clWaitForEvents (1, &event);
      clReleaseEvent (event);
    }
  EXPECT_EQ (lomurr_kernel_run_in_device_sync (kernel, device, nullptr), expected == CL_SUCCESS);
  GError *error = lomurr_error_get_last ();
  if (expected == CL_SUCCESS)
    EXPECT_EQ (error, nullptr);
  else
    {
      ASSERT_NE (error, nullptr);
      // The wrapper must pass on the runtime's own code unchanged, in the LOMURR_ERROR domain.
      EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, expected));
      g_error_free (error);
    }
  g_object_unref (out);
  g_object_unref (kernel);
  g_object_unref (program);
}

TEST_F (ProgramTest, BuildAndKernelErrors)
{
  // The assignment lacks its right-hand side. Creating the program still succeeds, since OpenCL
  // compiles source only when it is built.
  const gchar *broken[] = { "kernel void f (global int *x) { x[0] = ; }", nullptr };
  LomurrProgram *program = lomurr_program_new (context, broken, 1);
  ASSERT_NE (program, nullptr);
  EXPECT_FALSE (lomurr_program_build_sync (program, nullptr));
  EXPECT_EQ (last_error (), "-11: Program build failure");
  g_object_unref (program);

  program = built ();
  EXPECT_EQ (lomurr_program_get_kernel (program, "no_such_kernel"), nullptr);
  EXPECT_EQ (last_error (), "-46: Invalid kernel name");
  // The refused options come after the kernel lookup, which needs a successfully built program.
  EXPECT_FALSE (lomurr_program_build_sync (program, "-no-such-option"));
  EXPECT_EQ (last_error (), "-43: Invalid build options");
  g_object_unref (program);
}

TEST_F (ProgramTest, ProgramFromFile)
{
  gchar *dir = g_dir_make_tmp ("xeyoric-XXXXXX", nullptr);
  gchar *path = g_build_filename (dir, "scale.cl", nullptr);
  ASSERT_TRUE (g_file_set_contents (path, source, -1, nullptr));
  LomurrProgram *program = lomurr_program_new_from_file_sync (context, path);
  ASSERT_NE (program, nullptr) << last_error ();
  EXPECT_TRUE (lomurr_program_build_sync (program, "-cl-fast-relaxed-math"));
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  EXPECT_NE (kernel, nullptr);
  // Accepts a null kernel, which is possible here because the check above doesn't stop the test.
  g_clear_object (&kernel);
  g_object_unref (program);

  // Removing the file makes the second load fail with "no such file", and also empties the
  // directory so that g_rmdir can delete it.
  g_unlink (path);
  EXPECT_EQ (lomurr_program_new_from_file_sync (context, path), nullptr);
  GError *error = lomurr_error_get_last ();
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_FILE_ERROR, G_FILE_ERROR_NOENT));
  g_error_free (error);
  g_rmdir (dir);
  g_free (path);
  g_free (dir);
}

// Lives on the stack of the test and is passed by address as callback data, so a test has to pump
// until done is set before it returns.
struct BuildOutcome {
  bool done = false;
  gboolean ok = FALSE;
  GError *error = nullptr;
  GThread *thread = nullptr;
};

void
on_built (GObject *source, GAsyncResult *result, gpointer data)
{
  BuildOutcome *outcome = static_cast<BuildOutcome *> (data);
  // Finishing inside the callback moves the result out of the GAsyncResult; on failure the error
  // becomes the test's to free.
  outcome->ok = lomurr_program_build_finish (LOMURR_PROGRAM (source), result, &outcome->error);
  outcome->thread = g_thread_self ();
  // Set last, so that once pump_until sees it the other fields are already filled.
  outcome->done = true;
}

TEST_F (ProgramTest, AsynchronousBuildOneAtATime)
{
  const gchar *sources[] = { source, nullptr };
  LomurrProgram *program = lomurr_program_new (context, sources, 0);
  BuildOutcome first, second;
  lomurr_program_build (program, nullptr, nullptr, on_built, &first);
  // Requested before the first build has been reported. The refusal also arrives through the
  // callback and not from this call.
  lomurr_program_build (program, nullptr, nullptr, on_built, &second);
  // Neither completes before the main loop runs.
  EXPECT_FALSE (first.done);
  EXPECT_FALSE (second.done);
  pump_until (first.done);
  pump_until (second.done);

  EXPECT_TRUE (first.ok);
  EXPECT_EQ (first.error, nullptr);
  // The callback runs on the thread that asked for the build, not on the worker.
  EXPECT_EQ (first.thread, g_thread_self ());
  EXPECT_FALSE (second.ok);
  ASSERT_NE (second.error, nullptr);
  EXPECT_TRUE (g_error_matches (second.error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ (second.error->message, "A previous build operation is pending");
  g_error_free (second.error);

  // Once the first is done, another build may start; the built program
  // runs.
  BuildOutcome third;
  lomurr_program_build (program, "", nullptr, on_built, &third);
  pump_until (third.done);
  EXPECT_TRUE (third.ok);

  // The kernel is created only after the third build, because OpenCL refuses to rebuild a program
  // that has kernels attached.
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  LomurrBuffer *out = lomurr_buffer_new (context, CL_MEM_WRITE_ONLY, 8 * sizeof (gint32), nullptr);
  set_arguments (kernel, out);
  lomurr_kernel_set_global_work_size (kernel, 8, 0, 0);
  ASSERT_TRUE (lomurr_kernel_run_in_device_sync (kernel, device, nullptr));
  expect_scaled (out, 8);
  g_object_unref (out);
  g_object_unref (kernel);
  g_object_unref (program);
}

TEST_F (ProgramTest, AsynchronousBuildFailure)
{
  const gchar *broken[] = { "kernel void f (", nullptr };
  LomurrProgram *program = lomurr_program_new (context, broken, 0);
  // Plants a known error, -33, in the caller's last error. The build then fails with a different
  // code, so a worker that overwrote it would show up in the final check.
  lomurr_error_check_opencl_internal (CL_INVALID_DEVICE);
  BuildOutcome outcome;
  lomurr_program_build (program, nullptr, nullptr, on_built, &outcome);
  pump_until (outcome.done);
  EXPECT_FALSE (outcome.ok);
  ASSERT_NE (outcome.error, nullptr);
  EXPECT_TRUE (g_error_matches (outcome.error, LOMURR_ERROR, CL_BUILD_PROGRAM_FAILURE));
  EXPECT_STREQ (outcome.error->message, "Program build failure");
  g_error_free (outcome.error);
  // The worker leaves the caller's last error alone.
  EXPECT_EQ (last_error (), "-33: Invalid device");
  g_object_unref (program);
}

TEST_F (ProgramTest, AsynchronousKernelRun)
{
  LomurrProgram *program = built ();
  LomurrKernel *kernel = lomurr_program_get_kernel (program, "scale");
  LomurrBuffer *out = lomurr_buffer_new (context, CL_MEM_WRITE_ONLY, 32 * sizeof (gint32), nullptr);
  set_arguments (kernel, out);
  lomurr_kernel_set_global_work_size (kernel, 32, 0, 0);
  LomurrEvent *event = lomurr_kernel_run_in_device (kernel, device, nullptr);
  ASSERT_NE (event, nullptr);
  EXPECT_NE (lomurr_event_get_event (event), nullptr);
  // A lambda converts to a plain function pointer only without captures, so its state travels
  // through the data pointer; decltype names this unnamed type for the cast.
  struct {
    bool done = false;
    bool failed = false;
  } outcome;
  lomurr_event_then (
      event,
      [] (LomurrEvent *, GError *error, gpointer data) {
        auto *o = static_cast<decltype (outcome) *> (data);
        o->failed = error != nullptr;
        o->done = true;
      },
      &outcome);
  // The buffer is read only after the event has reported completion; the last of the 32 items
  // should then hold 31 * 3 + 5 + 2 = 100.
  pump_until (outcome.done);
  EXPECT_FALSE (outcome.failed);
  expect_scaled (out, 32);
  g_object_unref (out);
  g_object_unref (kernel);
  g_object_unref (program);
}

} // namespace
