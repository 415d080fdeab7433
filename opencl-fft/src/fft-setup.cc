/* Plan creation, destruction and dump.  */
#include "fft-internal.h"

#include <cstdint>
#include <cstdlib>
#include <sys/types.h>
#include <new>
#include <vector>

namespace {

bool
isPowerOfTwo (cl_uint v)
{
  // Clearing the lowest set bit leaves zero only when a single bit was set: 8 & 7 is 0, while 12 &
  // 11 is 8. Zero needs its own test, since 0 & anything is 0 as well.
  return v != 0 && (v & (v - 1)) == 0;
}

// The name and the record go back through free, so both must come from the malloc family. The
// kernel test covers plans abandoned before createPlanKernels reached this record.
void
releaseKernelRecord (kernel_info_t *record)
{
  std::free (record->name);
  if (record->kernel)
    clReleaseKernel (record->kernel);
  std::free (record);
}

// Leaves the context, the sizes and the limits alone, so the plan can be generated again
// afterwards. Every handle is reset to null once released, which lets Nelvik_DestroyPlan run this
// a second time without a double release.
void
releasePlanResources (nelvik_plan *plan)
{
  kernel_info_t *k = plan->kernel_list;
  while (k)
    {
      // Read the link first: the record is gone after the next call.
      kernel_info_t *next = k->next;
      releaseKernelRecord (k);
      k = next;
    }
  plan->kernel_list = nullptr;
  plan->source.clear ();
  plan->source.shrink_to_fit ();
  if (plan->twist)
    {
      clReleaseKernel (plan->twist);
      plan->twist = nullptr;
    }
  if (plan->program)
    {
      clReleaseProgram (plan->program);
      plan->program = nullptr;
    }
  for (cl_mem *buffer : { &plan->temp_buffer, &plan->temp_buffer_real, &plan->temp_buffer_imag })
    if (*buffer)
      {
        clReleaseMemObject (*buffer);
        *buffer = nullptr;
      }
}

cl_int
createKernel (cl_program program, const char *name, cl_kernel *kernel)
{
  cl_int err = CL_SUCCESS;
  *kernel = clCreateKernel (program, name, &err);
  if (!*kernel || err != CL_SUCCESS)
    return err;
  return CL_SUCCESS;
}

// Needs a built program. Stops at the first failure; kernels created until then stay in the list,
// and releasePlanResources frees them when the caller destroys the plan.
cl_int
createPlanKernels (nelvik_plan *plan)
{
  for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
    if (cl_int err = createKernel (plan->program, k->name, &k->kernel))
      return err;
  return createKernel (plan->program,
      plan->format == Nelvik_SplitLayout ? "Nelvik_1DTwistSplit" : "Nelvik_1DTwistInterleaved", &plan->twist);
}

cl_int
printBuildLog (cl_program program, cl_device_id device)
{
  // The first query asks for the length only, the second fetches the text. The extra zero byte
  // keeps the buffer a valid string even when the reported length is 0.
  size_t size = 0;
  cl_int err = clGetProgramBuildInfo (program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
  if (err != CL_SUCCESS)
    return err;
  std::vector<char> log (size + 1, '\0');
  err = clGetProgramBuildInfo (program, device, CL_PROGRAM_BUILD_LOG, size, log.data (), nullptr);
  if (err != CL_SUCCESS)
    return err;
  char deviceName[200] = "";
  err = clGetDeviceInfo (device, CL_DEVICE_NAME, sizeof deviceName, deviceName, nullptr);
  if (err != CL_SUCCESS)
    return err;
  deviceName[sizeof deviceName - 1] = '\0';
  std::printf ("FFT program build log on device %s\n", deviceName);
  std::printf ("%s\n", log.data ());
  return CL_SUCCESS;
}

/* The smallest work-group limit of the chain's kernels over DEVICES; 1 when
   some kernel asks for more, 0 when all fit, -1 with *STATUS set when a
   query failed.  */
int
kernelWorkGroupLimits (
    nelvik_plan *plan, cl_uint *limit, cl_uint numDevices, cl_device_id *devices, cl_int *status)
{
  // Stays at this value when there is no kernel or no device to ask.
  cl_uint smallest = 0x7FFFFFFF;
  int result = 0;
  for (cl_uint d = 0; d < numDevices; d++)
    for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
      {
        size_t wgSize = 0;
        cl_int err = clGetKernelWorkGroupInfo (
            k->kernel, devices[d], CL_KERNEL_WORK_GROUP_SIZE, sizeof wgSize, &wgSize, nullptr);
        if (err != CL_SUCCESS)
          {
            *status = err;
            return -1;
          }
        // The scan goes on after a misfit, because the limit must be the minimum over all pairs.
        // With kernels asking for 256 and 64 items and limits of 128 and 256, the result is 1 and
        // the limit 128.
        if (k->items_per_group > wgSize)
          result = 1;
        if (smallest > wgSize)
          smallest = (cl_uint) wgSize;
      }
  *limit = smallest;
  return result;
}

/* 1 when every device of CONTEXT is a CPU, 0 otherwise, also when a query
   fails: the generation loop then meets the failing device query itself
   and reports its status.  */
int
contextIsCpuOnly (cl_context context)
{
  cl_device_id devices[16];
  size_t bytes = 0;
  // The query fails if the context has more than 16 devices, which then counts as not CPU-only. An
  // empty list is refused here, since the loop below would otherwise answer 1 for it.
  if (clGetContextInfo (context, CL_CONTEXT_DEVICES, sizeof devices, devices, &bytes) != CL_SUCCESS
      || bytes < sizeof (cl_device_id))
    return 0;
  for (size_t d = 0; d < bytes / sizeof (cl_device_id); d++)
    {
      // The type is a bit field, so a CPU that also carries the default-device bit still passes.
      cl_device_type type = 0;
      if (clGetDeviceInfo (devices[d], CL_DEVICE_TYPE, sizeof type, &type, nullptr) != CL_SUCCESS
          || !(type & CL_DEVICE_TYPE_CPU))
        return 0;
    }
  return 1;
}

} // namespace

// Drops the OpenCL status: callers see only -1 on a failed query, and then the limit is left
// unwritten.
int
getMaxKernelWorkGroupSize (nelvik_plan *plan, cl_uint *limit, cl_uint num_devices, cl_device_id *devices)
{
  cl_int status = CL_SUCCESS;
  return kernelWorkGroupLimits (plan, limit, num_devices, devices, &status);
}

void
Nelvik_DestroyPlan (nelvik_plan *plan)
{
  if (!plan)
    return;
  releasePlanResources (plan);
  clReleaseContext (plan->context);
  delete plan;
}

// Checks the arguments, then generates, builds and measures in a loop until all kernels fit their
// devices. On success the caller owns the plan and frees it with Nelvik_DestroyPlan; on failure
// the result is null and the error goes to status, which may be null.
nelvik_plan *
Nelvik_CreatePlan (
    cl_context context, nelvik_size3 n, nelvik_plan_dim dim, nelvik_layout format, cl_int *status)
{
  nelvik_plan *plan = nullptr;
  // Captures plan by reference, so it works both before the allocation, when the plan is null, and
  // after it, when it frees whatever has been built so far.
  auto fail = [&] (cl_int err) -> nelvik_plan * {
    if (status)
      *status = err;
    Nelvik_DestroyPlan (plan);
    return nullptr;
  };

  if (!context)
    return fail (CL_INVALID_VALUE);
  if (!isPowerOfTwo (n.x) || !isPowerOfTwo (n.y) || !isPowerOfTwo (n.z))
    return fail (CL_INVALID_VALUE);
  switch (dim)
    {
    case Nelvik_Plan1D:
      if (n.y != 1 || n.z != 1)
        return fail (CL_INVALID_VALUE);
      break;
    case Nelvik_Plan2D:
      if (n.z != 1)
        return fail (CL_INVALID_VALUE);
      break;
    case Nelvik_Plan3D:
      break;
    default:
      /* Any other value would plan no transform at all, and executing such
         a plan would report success without touching the data.  */
      return fail (CL_INVALID_VALUE);
    }

  /* The generated index arithmetic is signed 32-bit: the elements of one
     set of the batch, which the pass along the slowest planned axis spans
     with its stride, must stay below 2^31, or the offsets wrap.  */
  if ((uint64_t) n.x * n.y > INT32_MAX || (uint64_t) n.x * n.y * n.z > INT32_MAX)
    return fail (CL_INVALID_VALUE);

  plan = new (std::nothrow) nelvik_plan ();
  if (!plan)
    return fail (CL_OUT_OF_RESOURCES);
  // Stored and retained together, before anything else can fail, because Nelvik_DestroyPlan
  // releases the context unconditionally.
  plan->context = context;
  clRetainContext (context);
  plan->n = n;
  plan->dim = dim;
  plan->format = format;
  plan->cpu_device = contextIsCpuOnly (context);
  // Depends on cpu_device, which must be set first.
  plan->max_local_fft_size = maxLocalFftSize (plan->cpu_device);
  // Starting value only: a round whose kernels do not fit lowers it to the measured limit.
  plan->max_work_item_per_workgroup = 256;
  plan->max_radix = 16;
  plan->coalesce_width = 16;
  plan->local_mem_banks = 16;

  for (;;)
    {
      try
        {
          plan->source.clear ();
          plan->planner_failed = 0;
          generatePlanSource (plan);
        }
      catch (const std::bad_alloc &)
        {
          return fail (CL_OUT_OF_RESOURCES);
        }
      /* Only a work-group limit lowered below what the planner's fixed
         choices need gets here: no device can run this plan.  */
      if (plan->planner_failed)
        return fail (CL_OUT_OF_RESOURCES);

      cl_int err = CL_SUCCESS;
      const char *text = plan->source.c_str ();
      plan->program = clCreateProgramWithSource (context, 1, &text, nullptr, &err);
      if (err != CL_SUCCESS)
        return fail (err);

      cl_device_id devices[16];
      size_t bytes = 0;
      err = clGetContextInfo (context, CL_CONTEXT_DEVICES, sizeof devices, devices, &bytes);
      if (err != CL_SUCCESS)
        return fail (err);
      const cl_uint numDevices = bytes / sizeof (cl_device_id);

      // The option lets the compiler fuse a * b + c into a mad, trading some accuracy for speed.
      // Without a callback the call returns only after the build has finished, so the kernels can
      // be created right after it.
      err = clBuildProgram (plan->program, numDevices, devices, "-cl-mad-enable", nullptr, nullptr);
      if (err != CL_SUCCESS)
        {
          // Prints the log of the first device only. If the log cannot be fetched, that error is
          // reported instead of the build error.
          if (numDevices > 0)
            if (cl_int logErr = printBuildLog (plan->program, devices[0]))
              return fail (logErr);
          return fail (err);
        }

      err = createPlanKernels (plan);
      if (err != CL_SUCCESS)
        return fail (err);

      cl_uint limit = 0;
      int fits = kernelWorkGroupLimits (plan, &limit, numDevices, devices, &err);
      if (fits < 0)
        return fail (err);
      if (fits == 1)
        {
          // Must come before the next round, which overwrites plan->program and would lose the old
          // handle.
          releasePlanResources (plan);
          plan->max_work_item_per_workgroup = limit;
          continue;
        }

      plan->kernel_count = 0;
      for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
        plan->kernel_count++;
      if (status)
        *status = CL_SUCCESS;
      return plan;
    }
}

void
Nelvik_DumpPlan (nelvik_plan *plan, FILE *stream)
{
  FILE *out = stream ? stream : stdout;
  for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
    {
      // With a batch of one, the printed global size is the factor that the text multiplies by
      // BatchSize.
      cl_int batch = 1;
      cl_uint global = 0, local = 0;
      getKernelWorkDimensions (plan, k, &batch, &global, &local);
      std::fprintf (out,
          "Run kernel %s with global dim = {%zd*BatchSize}, "
          "local dim={%zd}\n",
          k->name, (ssize_t) global, (ssize_t) local);
    }
  std::fprintf (out, "%s\n", plan->source.c_str ());
}
