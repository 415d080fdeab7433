// Contexts, the default contexts, devices and queues, checked against the
// runtime's own answers to the same queries.
#include "lomurr-test.h"

#include <cstring>

namespace {

// Puts the same questions to the OpenCL runtime and to the wrapper and compares the answers. The
// helpers ask the first platform directly, and tests on device types that may be missing take the
// runtime's status as the error code to expect, so they hold on machines with and without such
// devices. Tests on the CPU use the fixture's context, device and queue, while those on the
// default contexts take and drop their own references. Since these compare exact reference counts,
// nothing else may hold the default context when they start.
cl_platform_id
first_platform ()
{
  cl_platform_id platform = nullptr;
  clGetPlatformIDs (1, &platform, nullptr);
  return platform;
}

// The runtime's status and device count for a device type.
cl_int
query_devices (cl_device_type type, cl_uint *count)
{
  *count = 0;
  // Zero entries and a null array make this a pure count, so the status is that of the lookup
  // itself, such as CL_DEVICE_NOT_FOUND where the platform has no device of the type.
  return clGetDeviceIDs (first_platform (), type, 0, nullptr, count);
}

TEST_F (CpuTest, ContextHoldsTheDevicesOfItsType)
{
  cl_uint count = 0;
  ASSERT_EQ (query_devices (CL_DEVICE_TYPE_CPU, &count), CL_SUCCESS);
  // The wrapper is expected to hold at most 8 devices: with 3 CPU devices both sides are 3, with
  // 10 the expected number is 8.
  EXPECT_EQ (lomurr_context_get_num_devices (context), MIN (count, 8u));
  EXPECT_NE (lomurr_context_get_context (context), nullptr);

  cl_device_id ids[8];
  clGetDeviceIDs (first_platform (), CL_DEVICE_TYPE_CPU, 8, ids, nullptr);
  // The fixture took its device by index 0, so this holds only if the wrapper keeps the runtime's
  // order for the first entry.
  EXPECT_EQ (lomurr_device_get_id (device), ids[0]);
  EXPECT_EQ (lomurr_device_get_context (device), context);

  // g_object_get writes through the pointer in the property's own type, so the variable has to
  // match it in width.
  guint type = 0;
  g_object_get (context, "device-type", &type, NULL);
  EXPECT_EQ (type, (guint) CL_DEVICE_TYPE_CPU);

  // The context the runtime made is one for the same devices.
  cl_uint context_devices = 0;
  clGetContextInfo (lomurr_context_get_context (context), CL_CONTEXT_NUM_DEVICES, sizeof context_devices,
      &context_devices, nullptr);
  EXPECT_EQ (context_devices, count);
}

TEST_F (CpuTest, DeviceIndexOutOfRangeIsRefused)
{
  // A programmer error: a critical warning naming the condition, no device.
  LogCapture log (nullptr, G_LOG_LEVEL_CRITICAL);
  // Valid indices end at the count less one, so the count itself is the first index past the end:
  // with one device, index 1.
  EXPECT_EQ (lomurr_context_get_device_by_index (context, lomurr_context_get_num_devices (context)), nullptr);
  // Fatal on purpose, since the next check reads the first line.
  ASSERT_EQ (log.lines.size (), 1u);
  EXPECT_NE (log.lines[0].find ("index < context->num_devices"), std::string::npos);
}

TEST (ContextTest, DeviceTypeWithoutDevicesFails)
{
  cl_uint count = 0;
  // The runtime's status picks the branch: success demands a context, and a failure code must come
  // back unchanged in the wrapper's last error.
  cl_int expected = query_devices (CL_DEVICE_TYPE_ACCELERATOR, &count);
  LomurrContext *context = lomurr_context_new_sync (CL_DEVICE_TYPE_ACCELERATOR);
  if (expected == CL_SUCCESS)
    {
      EXPECT_NE (context, nullptr);
      g_clear_object (&context);
      return;
    }
  EXPECT_EQ (context, nullptr);
  GError *error = lomurr_error_get_last ();
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, expected));
  if (expected == CL_DEVICE_NOT_FOUND)
    {
      EXPECT_STREQ (error->message, "Device not found.");
    }
  g_error_free (error);
}

TEST (ContextTest, DefaultCpuContextIsSharedUntilLastReferenceGoes)
{
  LomurrContext *first = lomurr_context_get_default_cpu_sync ();
  ASSERT_NE (first, nullptr);
  // A count of one means the caller holds the only reference. The library remembers the default
  // context without owning it, or dropping the callers' references could never finalize it.
  EXPECT_EQ (G_OBJECT (first)->ref_count, 1u);
  LomurrContext *second = lomurr_context_get_default_cpu_sync ();
  EXPECT_EQ (second, first);
  EXPECT_EQ (G_OBJECT (first)->ref_count, 2u);

  // Mark the first object: a new context does not carry the mark even if
  // it comes to lie at the same address.
  g_object_set_data (G_OBJECT (first), "test-mark", GINT_TO_POINTER (1));
  bool finalized = false;
  g_object_weak_ref (
      G_OBJECT (first), [] (gpointer data, GObject *) { *static_cast<bool *> (data) = true; }, &finalized);
  g_object_unref (second);
  g_object_unref (first);
  EXPECT_TRUE (finalized);

  // The remembered context died with its last reference, so this call has to build a new one
  // instead of returning the old pointer.
  LomurrContext *third = lomurr_context_get_default_cpu_sync ();
  ASSERT_NE (third, nullptr);
  EXPECT_EQ (g_object_get_data (G_OBJECT (third), "test-mark"), nullptr);
  EXPECT_EQ (G_OBJECT (third)->ref_count, 1u);
  g_object_unref (third);
}

TEST (ContextTest, DefaultGpuContextFollowsTheRuntime)
{
  cl_uint count = 0;
  cl_int expected = query_devices (CL_DEVICE_TYPE_GPU, &count);
  LomurrContext *first = lomurr_context_get_default_gpu_sync ();
  if (expected != CL_SUCCESS)
    {
      // No GPU here: nothing is remembered, each call tries again.
      EXPECT_EQ (first, nullptr);
      // Read before the second attempt below, which reports through the same slot.
      GError *error = lomurr_error_get_last ();
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, expected));
      g_error_free (error);
      EXPECT_EQ (lomurr_context_get_default_gpu_sync (), nullptr);
      return;
    }
  ASSERT_NE (first, nullptr);
  LomurrContext *second = lomurr_context_get_default_gpu_sync ();
  EXPECT_EQ (second, first);
  EXPECT_EQ (G_OBJECT (first)->ref_count, 2u);
  g_object_unref (second);
  g_object_unref (first);
}

TEST_F (CpuTest, GlSharingIsRefusedWithoutTheExtension)
{
  // The CPU device offers no sharing with OpenGL.
  ASSERT_FALSE (lomurr_device_has_extension (device, "cl_khr_gl_sharing"));
  // Only the addresses of these two ints are passed on, as non-null pointers. Neither belongs to
  // an OpenGL context, so the refusal has to come without using one.
  int fake_context, fake_display;
  GError *error = nullptr;
  // The cast to guint matters: variadic arguments are not converted to the property's type, so the
  // value has to be passed at the width GObject will read.
  GObject *shared = G_OBJECT (g_initable_new (LOMURR_TYPE_CONTEXT, nullptr, &error, "device-type",
      (guint) CL_DEVICE_TYPE_CPU, "gl-context", &fake_context, "gl-display", &fake_display, NULL));
  EXPECT_EQ (shared, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, CL_INVALID_OPERATION));
  EXPECT_STREQ (error->message, "Invalid operation");
  // Besides freeing the error this sets the pointer back to null, which the next construction
  // requires of its error location.
  g_clear_error (&error);

  // Only one of the two pointers asks for no sharing at all.
  shared = G_OBJECT (g_initable_new (LOMURR_TYPE_CONTEXT, nullptr, &error, "device-type",
      (guint) CL_DEVICE_TYPE_CPU, "gl-context", &fake_context, NULL));
  EXPECT_NE (shared, nullptr);
  EXPECT_EQ (error, nullptr);
  g_clear_object (&shared);
}

TEST_F (CpuTest, DeviceQueriesMatchTheRuntime)
{
  cl_device_id id = lomurr_device_get_id (device);
  size_t group = 0;
  clGetDeviceInfo (id, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof group, &group, nullptr);
  EXPECT_EQ (lomurr_device_get_max_work_group_size (device), group);
  // Asked a second time to show that a repeated query gives the same value as the first.
  EXPECT_EQ (lomurr_device_get_max_work_group_size (device), group);

  cl_uint units = 0;
  clGetDeviceInfo (id, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof units, &units, nullptr);
  EXPECT_EQ (lomurr_device_get_max_compute_units (device), units);
}

TEST_F (CpuTest, ExtensionsMatchAnywhereInTheList)
{
  // The array starts as zeros and the runtime is offered only 4095 of its 4096 bytes, so the text
  // stays terminated.
  char list[4096] = "";
  clGetDeviceInfo (lomurr_device_get_id (device), CL_DEVICE_EXTENSIONS, sizeof list - 1, list, nullptr);
  gchar **names = g_strsplit_set (list, " ", -1);
  int checked = 0;
  for (gchar **n = names; *n != nullptr; n++)
    {
      // Splitting at each space yields empty strings for leading, trailing or doubled spaces, and
      // these are not names.
      if (**n == '\0')
        continue;
      EXPECT_TRUE (lomurr_device_has_extension (device, *n)) << *n;
      // A prefix of a listed name matches as well.
      std::string prefix (*n, std::strlen (*n) - 2);
      EXPECT_TRUE (lomurr_device_has_extension (device, prefix.c_str ())) << prefix;
      checked++;
    }
  g_strfreev (names);
  // Without this an empty extension list would pass with nothing compared.
  EXPECT_GT (checked, 0);
  EXPECT_FALSE (lomurr_device_has_extension (device, "cl_zorv_no_such"));
}

TEST_F (CpuTest, DefaultQueueBelongsToTheDevice)
{
  EXPECT_EQ (lomurr_device_get_default_queue (device), queue);
  EXPECT_EQ (lomurr_queue_get_device (queue), device);
  EXPECT_EQ (lomurr_queue_get_flags (queue), 0u);
  cl_device_id queue_device = nullptr;
  clGetCommandQueueInfo (
      lomurr_queue_get_queue (queue), CL_QUEUE_DEVICE, sizeof queue_device, &queue_device, nullptr);
  EXPECT_EQ (queue_device, lomurr_device_get_id (device));
}

TEST_F (CpuTest, QueueFlagsRange)
{
  GError *error = nullptr;
  LomurrQueue *profiling = LOMURR_QUEUE (g_initable_new (LOMURR_TYPE_QUEUE, nullptr, &error, "device", device,
      "flags", (guint) CL_QUEUE_PROFILING_ENABLE, NULL));
  // The message is streamed only when the assertion fails, so the null error of a successful
  // construction is not dereferenced.
  ASSERT_NE (profiling, nullptr) << error->message;
  // CL_QUEUE_PROFILING_ENABLE is the bit 1 << 1, hence 2 here and in the runtime's own answer
  // below.
  EXPECT_EQ (lomurr_queue_get_flags (profiling), 2u);
  cl_command_queue_properties properties = 0;
  clGetCommandQueueInfo (
      lomurr_queue_get_queue (profiling), CL_QUEUE_PROPERTIES, sizeof properties, &properties, nullptr);
  EXPECT_EQ (properties, (cl_command_queue_properties) 2);
  g_object_unref (profiling);

  // 3 lies outside the property's range: GObject refuses the value and the
  // queue keeps the default.
  LogCapture log ("GLib-GObject", G_LOG_LEVEL_WARNING);
  // A refused property value is a warning, not a construction error, so the queue is still
  // created, and its flags read 0 rather than 3.
  LomurrQueue *refused = LOMURR_QUEUE (
      g_initable_new (LOMURR_TYPE_QUEUE, nullptr, &error, "device", device, "flags", 3u, NULL));
  ASSERT_NE (refused, nullptr);
  EXPECT_EQ (lomurr_queue_get_flags (refused), 0u);
  ASSERT_EQ (log.lines.size (), 1u);
  EXPECT_NE (log.lines[0].find ("out of range"), std::string::npos) << log.lines[0];
  g_object_unref (refused);
}

} // namespace
