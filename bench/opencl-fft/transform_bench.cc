// GFLOP/s (5 N log2 N per transform) of batches of 1-D interleaved
// transforms from 2^10 to 2^22 points (2^22 points a batch) on the CPU
// OpenCL device, against FFTW single precision (the anchor) with as many
// threads as the machine has cores.  For each size the two sides alternate
// round by round (BENCH_ROUNDS, 7 by default), five batches a round; best
// and median compared.  Our plan creation time is printed in the row label.
//
//     jadrum_transform_bench
#include <jadrum/jadrum.h>

#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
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

  const unsigned threads = std::thread::hardware_concurrency ();
  fftwf_init_threads ();
  fftwf_plan_with_nthreads (threads);

  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  const int reps = 5;
  std::printf ("%d rounds of %d batches; anchor: FFTW with %u threads\n",
               rounds, reps, threads);
  bench_print_header (stdout, "GFLOP/s");
  const size_t total = size_t (1) << 22;
  std::vector<float> host (2 * total, 0.5f);
  cl_mem in = clCreateBuffer (context,
                              CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                              host.size () * 4, host.data (), &err);
  cl_mem out = clCreateBuffer (context, CL_MEM_READ_WRITE, host.size () * 4,
                               nullptr, &err);
  fftwf_complex *a = fftwf_alloc_complex (total);
  fftwf_complex *b = fftwf_alloc_complex (total);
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

      int dims[1] = { (int) n };
      fftwf_plan fp = fftwf_plan_many_dft (1, dims, batch, a, nullptr, 1, n, b,
                                           nullptr, 1, n, FFTW_FORWARD,
                                           FFTW_MEASURE);
      std::memset (a, 0, total * sizeof (fftwf_complex));
      fftwf_execute (fp);

      const double flops = 5.0 * n * log * batch;
      BenchSamples ours = BENCH_SAMPLES_INIT, fftw = BENCH_SAMPLES_INIT;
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
            fftwf_execute (fp);
          bench_samples_add (&fftw, flops * reps / seconds (t0) / 1e9);
        }
      fftwf_destroy_plan (fp);

      char what[64];
      std::snprintf (what, sizeof what, "N %u, plan %.1f ms", n, planMs);
      bench_print_row (stdout, what, &ours, &fftw, BENCH_HIGHER_IS_BETTER);
      std::fflush (stdout);
      Nelvik_DestroyPlan (plan);
    }
  fftwf_free (a);
  fftwf_free (b);
  clReleaseMemObject (in);
  clReleaseMemObject (out);
  clReleaseCommandQueue (queue);
  clReleaseContext (context);
  return 0;
}
