// GFLOP/s (5 N log2 N per transform) of 1-D interleaved transforms from
// 2^10 to 2^22 points, and plan creation time, against FFTW single
// precision with as many threads as the machine has cores.
#include <jadrum/jadrum.h>

#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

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

  std::printf ("%8s %10s %12s %12s %8s\n", "N", "plan ms", "GFLOP/s",
               "FFTW GFLOP/s", "ratio");
  const size_t total = size_t (1) << 22;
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
      std::vector<float> host (2 * total, 0.5f);
      cl_mem in = clCreateBuffer (context,
                                  CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                                  host.size () * 4, host.data (), &err);
      cl_mem out = clCreateBuffer (context, CL_MEM_READ_WRITE,
                                   host.size () * 4, nullptr, &err);
      Nelvik_ExecuteInterleaved (queue, plan, batch, Nelvik_SignForward, in,
                                 out, 0, nullptr, nullptr);
      clFinish (queue);
      const int reps = 5;
      t0 = std::chrono::steady_clock::now ();
      for (int r = 0; r < reps; r++)
        Nelvik_ExecuteInterleaved (queue, plan, batch, Nelvik_SignForward,
                                   in, out, 0, nullptr, nullptr);
      clFinish (queue);
      const double t = seconds (t0) / reps;
      const double flops = 5.0 * n * log * batch;

      fftwf_complex *a = fftwf_alloc_complex (total);
      fftwf_complex *b = fftwf_alloc_complex (total);
      int dims[1] = { (int) n };
      fftwf_plan fp = fftwf_plan_many_dft (1, dims, batch, a, nullptr, 1, n, b,
                                           nullptr, 1, n, FFTW_FORWARD,
                                           FFTW_MEASURE);
      std::memset (a, 0, total * sizeof (fftwf_complex));
      fftwf_execute (fp);
      t0 = std::chrono::steady_clock::now ();
      for (int r = 0; r < reps; r++)
        fftwf_execute (fp);
      const double tf = seconds (t0) / reps;
      fftwf_destroy_plan (fp);
      fftwf_free (a);
      fftwf_free (b);

      std::printf ("%8u %10.1f %12.2f %12.2f %8.2f\n", n, planMs,
                   flops / t / 1e9, flops / tf / 1e9, t / tf);
      clReleaseMemObject (in);
      clReleaseMemObject (out);
      Nelvik_DestroyPlan (plan);
    }
  clReleaseCommandQueue (queue);
  clReleaseContext (context);
  return 0;
}
