// GFLOP/s (5 N log2 N per transform) of batches of 1-D interleaved
// transforms from 2^10 to 2^22 points (2^22 points a batch) on the CPU
// OpenCL device.  The anchor is the least an out-of-place transform must
// do: one copy of the batch from the input buffer to the output buffer on
// the same device and queue, given in the same unit (the rate a transform
// would reach if it cost one copy), so that the ratio tells how many
// copies of the data a transform costs.  For each size the two sides
// alternate round by round (BENCH_ROUNDS, 7 by default), five batches a
// round; best and median compared.  Our plan creation time is printed in
// the row label.
//
//     jadrum_transform_bench
#include <jadrum/jadrum.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "rounds.h"

namespace
{

double
seconds (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ()
                                        - start)
    .count ();
}

} // namespace

int
main ()
{
  cl_uint count = 0;
  clGetPlatformIDs (0, nullptr, &count);
  std::vector<cl_platform_id> platforms (count);
  clGetPlatformIDs (count, platforms.data (), nullptr);
  cl_device_id device = nullptr;
  for (cl_platform_id p : platforms)
    if (clGetDeviceIDs (p, CL_DEVICE_TYPE_CPU, 1, &device, nullptr)
        == CL_SUCCESS)
      break;
  if (!device)
    {
      std::fprintf (stderr, "no CPU OpenCL device\n");
      return 1;
    }
  cl_int err;
  cl_context context
    = clCreateContext (nullptr, 1, &device, nullptr, nullptr, &err);
  cl_command_queue queue = clCreateCommandQueue (context, device, 0, &err);

  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  const int reps = 5;
  std::printf ("%d rounds of %d batches; anchor: one copy of the batch on "
               "the device\n",
               rounds, reps);
  bench_print_header (stdout, "GFLOP/s");
  const size_t total = size_t (1) << 22;
  std::vector<float> host (2 * total, 0.5f);
  cl_mem in = clCreateBuffer (context,
                              CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                              host.size () * 4, host.data (), &err);
  cl_mem out = clCreateBuffer (context, CL_MEM_READ_WRITE, host.size () * 4,
                               nullptr, &err);
  for (int log = 10; log <= 22; log++)
    {
      const cl_uint n = 1u << log;
      const int batch = total / n;
      auto t0 = std::chrono::steady_clock::now ();
      nelvik_plan *plan = Nelvik_CreatePlan (context, { n, 1, 1 },
                                             Nelvik_Plan1D,
                                             Nelvik_InterleavedLayout, &err);
      const double planMs = seconds (t0) * 1000;
      if (!plan)
        {
          std::fprintf (stderr, "plan %u failed: %d\n", n, err);
          return 1;
        }
      Nelvik_ExecuteInterleaved (queue, plan, batch, Nelvik_SignForward, in,
                                 out, 0, nullptr, nullptr);
      clFinish (queue);

      clEnqueueCopyBuffer (queue, in, out, 0, 0, host.size () * 4, 0, nullptr,
                           nullptr);
      clFinish (queue);

      const double flops = 5.0 * n * log * batch;
      BenchSamples ours = BENCH_SAMPLES_INIT, copy = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++)
        {
          t0 = std::chrono::steady_clock::now ();
          for (int i = 0; i < reps; i++)
            Nelvik_ExecuteInterleaved (queue, plan, batch,
                                       Nelvik_SignForward, in, out, 0,
                                       nullptr, nullptr);
          clFinish (queue);
          bench_samples_add (&ours, flops * reps / seconds (t0) / 1e9);

          t0 = std::chrono::steady_clock::now ();
          for (int i = 0; i < reps; i++)
            clEnqueueCopyBuffer (queue, in, out, 0, 0, host.size () * 4, 0,
                                 nullptr, nullptr);
          clFinish (queue);
          bench_samples_add (&copy, flops * reps / seconds (t0) / 1e9);
        }

      char what[64];
      std::snprintf (what, sizeof what, "N %u, plan %.1f ms", n, planMs);
      bench_print_row (stdout, what, &ours, &copy, BENCH_HIGHER_IS_BETTER);
      std::fflush (stdout);
      Nelvik_DestroyPlan (plan);
    }
  clReleaseMemObject (in);
  clReleaseMemObject (out);
  clReleaseCommandQueue (queue);
  clReleaseContext (context);
  return 0;
}
