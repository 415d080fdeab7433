// GFLOP/s (5 N log2 N per transform of N points) of batches of complex
// single-precision transforms on the CPU OpenCL device: 1-D transforms of
// 2^10 to 2^22 points and 2-D transforms of 2^10 to 2^22 points (32 x 32
// to 2048 x 2048, the x length the longer of the two), each in both
// layouts, 2^22 points a batch.  The target of every size: at most twice
// FFTW's time (a ratio of 2 or less in the rows against FFTW).
//
// Two anchors for each size and layout:
//  - FFTW 3 in single precision, the library a user would pick instead on
//    this machine: the same batch, forward, out of place, in host memory,
//    with as many threads as the device has compute units and plans made
//    with FFTW_MEASURE before any timing (interleaved: the advanced
//    interface, split: the guru split interface);
//  - one copy of the batch from the input buffer to the output buffer on
//    the same device and queue, the least an out-of-place transform must
//    do, given in the same unit (the rate a transform would reach if it
//    cost one copy): the device's floor.
// Then the batch from host memory to host memory, as FFTW does it: the
// caller's arrays wrapped in buffers made over them (CL_MEM_USE_HOST_PTR,
// made once, as FFTW's plans are made once over their arrays), the
// transform, and the output mapped for reading and unmapped ("host to
// host"), which on the CPU device copies nothing; and the same for host
// arrays handed over anew on every call ("host to host, per call"): the
// library takes device buffers only, so moving the data in and out is the
// caller's part, and on a CPU device the caller's cheapest way is the one
// the library's buffers over host memory give, buffers made over the
// arrays for the call (no copy there), where another device gets the
// input copied to device buffers and the output copied back.  Each size
// checks that the outputs of both host paths match FFTW's within
// single-precision rounding.
// For each size the sides alternate round by round (BENCH_ROUNDS, 7 by
// default), five batches a round; best, median and paired ratios as in
// every benchmark here.  Plan creation times go into the heading of each
// size.
//
//     jadrum_transform_bench [1d] [2d] [interleaved] [split] [LOG2 ...]
//
// Arguments restrict the run to those dimensions or layouts (all of both
// by default), numbers to those sizes of 2^LOG2 points.
#include <jadrum/jadrum.h>

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rounds.h"

namespace {

double
seconds (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
}

constexpr size_t totalPoints = size_t (1) << 22;
constexpr int repsPerRound = 5;

struct Shape {
  int log;
  nelvik_size3 n;
  nelvik_plan_dim dim;
};

// The device side: the batch in one interleaved buffer pair or in two
// split pairs.
struct DeviceData {
  cl_mem in[2] = { nullptr, nullptr };
  cl_mem out[2] = { nullptr, nullptr };
};

// The host side of the peer: the same batch in FFTW's arrays.
struct HostData {
  fftwf_complex *in = nullptr, *out = nullptr;
  float *inRe = nullptr, *inIm = nullptr, *outRe = nullptr, *outIm = nullptr;
};

fftwf_plan
peerPlan (const Shape &s, nelvik_layout layout, HostData &h)
{
  const int batch = totalPoints >> s.log;
  const int points = 1 << s.log;
  if (layout == Nelvik_InterleavedLayout)
    {
      // Row-major lengths, slowest first.
      int lengths[2] = { (int) s.n.y, (int) s.n.x };
      const int rank = s.dim == Nelvik_Plan1D ? 1 : 2;
      int *n = rank == 1 ? lengths + 1 : lengths;
      return fftwf_plan_many_dft (
          rank, n, batch, h.in, nullptr, 1, points, h.out, nullptr, 1, points, FFTW_FORWARD, FFTW_MEASURE);
    }
  fftwf_iodim dims[2] = { { (int) s.n.y, (int) s.n.x, (int) s.n.x }, { (int) s.n.x, 1, 1 } };
  const int rank = s.dim == Nelvik_Plan1D ? 1 : 2;
  fftwf_iodim *d = rank == 1 ? dims + 1 : dims;
  fftwf_iodim many = { batch, points, points };
  // The split interface transforms forward; the backward transform
  // would swap the real and imaginary arrays.
  return fftwf_plan_guru_split_dft (rank, d, 1, &many, h.inRe, h.inIm, h.outRe, h.outIm, FFTW_MEASURE);
}

void
copyBatch (cl_command_queue queue, nelvik_layout layout, const DeviceData &d)
{
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  for (int b = 0; b < buffers; b++)
    clEnqueueCopyBuffer (queue, d.in[b], d.out[b], 0, 0, bytes, 0, nullptr, nullptr);
}

// The caller's side of a host-to-host transform: the batch in host arrays
// of the layout (one interleaved array, or real and imaginary) and buffers
// made over them.
struct HostBuffers {
  float *in[2] = { nullptr, nullptr };
  float *out[2] = { nullptr, nullptr };
  DeviceData wrapped;
};

// Host memory as the CPU device can use it in place: aligned to a page,
// more than any device asks.
float *
hostArray (size_t bytes)
{
  return static_cast<float *> (std::aligned_alloc (4096, (bytes + 4095) / 4096 * 4096));
}

// The host data of one layout, wrapped once.
HostBuffers
wrapHost (cl_context context, nelvik_layout layout, const std::vector<float> &init)
{
  HostBuffers h;
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  cl_int err;
  for (int b = 0; b < buffers; b++)
    {
      h.in[b] = hostArray (bytes);
      h.out[b] = hostArray (bytes);
      std::memcpy (h.in[b], init.data () + b * totalPoints, bytes);
      h.wrapped.in[b]
          = clCreateBuffer (context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, bytes, h.in[b], &err);
      h.wrapped.out[b]
          = clCreateBuffer (context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, bytes, h.out[b], &err);
    }
  return h;
}

// Makes the output of the buffers over host memory readable by the host
// and gives it back to the device: what a caller does before it reads the
// transform's result.  Waits for the transform.
void
mapOutput (cl_command_queue queue, nelvik_layout layout, const HostBuffers &h)
{
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  for (int b = 0; b < buffers; b++)
    {
      cl_int err;
      void *p = clEnqueueMapBuffer (
          queue, h.wrapped.out[b], CL_TRUE, CL_MAP_READ, 0, bytes, 0, nullptr, nullptr, &err);
      clEnqueueUnmapMemObject (queue, h.wrapped.out[b], p, 0, nullptr, nullptr);
    }
}

// The host input copied to the device buffers, before a transform there.
void
writeInput (cl_command_queue queue, nelvik_layout layout, const HostBuffers &h, const DeviceData &d)
{
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  for (int b = 0; b < buffers; b++)
    clEnqueueWriteBuffer (queue, d.in[b], CL_FALSE, 0, bytes, h.in[b], 0, nullptr, nullptr);
}

// The device output copied back to the host output, after a transform
// there.  Waits for the transform.
void
readOutput (cl_command_queue queue, nelvik_layout layout, const DeviceData &d, const HostBuffers &h)
{
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  for (int b = 0; b < buffers; b++)
    clEnqueueReadBuffer (queue, d.out[b], b == buffers - 1, 0, bytes, h.out[b], 0, nullptr, nullptr);
}

cl_int transformBatch (
    cl_command_queue queue, nelvik_plan *plan, nelvik_layout layout, int batch, const DeviceData &d);

// A transform of host arrays handed over for one call: on a CPU device,
// buffers made over the arrays for the call, the output mapped for reading
// (no copy); on another, the input copied to the device buffers and the
// output copied back.  Waits for the transform.
cl_int
transformHostCall (cl_context context, cl_command_queue queue, bool cpuDevice, nelvik_plan *plan,
    nelvik_layout layout, int batch, const HostBuffers &h, const DeviceData &d)
{
  if (!cpuDevice)
    {
      writeInput (queue, layout, h, d);
      cl_int err = transformBatch (queue, plan, layout, batch, d);
      readOutput (queue, layout, d, h);
      return err;
    }
  const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
  const size_t bytes = totalPoints * 8 / buffers;
  HostBuffers call;
  cl_int err = CL_SUCCESS;
  for (int b = 0; b < buffers && err == CL_SUCCESS; b++)
    {
      call.in[b] = h.in[b];
      call.out[b] = h.out[b];
      call.wrapped.in[b]
          = clCreateBuffer (context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, bytes, h.in[b], &err);
      if (err == CL_SUCCESS)
        call.wrapped.out[b]
            = clCreateBuffer (context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, bytes, h.out[b], &err);
    }
  if (err == CL_SUCCESS)
    err = transformBatch (queue, plan, layout, batch, call.wrapped);
  if (err == CL_SUCCESS)
    mapOutput (queue, layout, call);
  for (int b = 0; b < buffers; b++)
    for (cl_mem m : { call.wrapped.in[b], call.wrapped.out[b] })
      if (m)
        clReleaseMemObject (m);
  return err;
}

// The largest difference between the host output and FFTW's, relative to
// the largest magnitude of FFTW's.
double
differenceFromPeer (nelvik_layout layout, const HostBuffers &h, const HostData &peer)
{
  double most = 0, largest = 0;
  for (size_t i = 0; i < totalPoints; i++)
    {
      float re, im, peerRe, peerIm;
      if (layout == Nelvik_InterleavedLayout)
        {
          re = h.out[0][2 * i], im = h.out[0][2 * i + 1];
          peerRe = peer.out[i][0], peerIm = peer.out[i][1];
        }
      else
        {
          re = h.out[0][i], im = h.out[1][i];
          peerRe = peer.outRe[i], peerIm = peer.outIm[i];
        }
      most = std::max (most, (double) std::hypot (re - peerRe, im - peerIm));
      largest = std::max (largest, (double) std::hypot (peerRe, peerIm));
    }
  return largest > 0 ? most / largest : most;
}

cl_int
transformBatch (
    cl_command_queue queue, nelvik_plan *plan, nelvik_layout layout, int batch, const DeviceData &d)
{
  if (layout == Nelvik_InterleavedLayout)
    return Nelvik_ExecuteInterleaved (
        queue, plan, batch, Nelvik_SignForward, d.in[0], d.out[0], 0, nullptr, nullptr);
  return Nelvik_ExecutePlannar (
      queue, plan, batch, Nelvik_SignForward, d.in[0], d.in[1], d.out[0], d.out[1], 0, nullptr, nullptr);
}

} // namespace

int
main (int argc, char **argv)
{
  bool dims[2], layouts[2];
  std::vector<int> sizes;
  {
    auto named = [&] (const char *w) {
      for (int i = 1; i < argc; i++)
        if (!std::strcmp (argv[i], w))
          return true;
      return false;
    };
    for (int i = 1; i < argc; i++)
      {
        const std::string w = argv[i];
        if (w == "1d" || w == "2d" || w == "interleaved" || w == "split")
          continue;
        if (w.find_first_not_of ("0123456789") == std::string::npos && w.size () <= 2)
          {
            sizes.push_back (std::atoi (argv[i]));
            continue;
          }
        std::fprintf (stderr, "usage: %s [1d] [2d] [interleaved] [split] [LOG2 ...]\n", argv[0]);
        return 2;
      }
    const bool anyDim = named ("1d") || named ("2d");
    const bool anyLayout = named ("interleaved") || named ("split");
    dims[0] = !anyDim || named ("1d");
    dims[1] = !anyDim || named ("2d");
    layouts[0] = !anyLayout || named ("interleaved");
    layouts[1] = !anyLayout || named ("split");
  }

  cl_uint count = 0;
  clGetPlatformIDs (0, nullptr, &count);
  std::vector<cl_platform_id> platforms (count);
  clGetPlatformIDs (count, platforms.data (), nullptr);
  cl_device_id device = nullptr;
  for (cl_platform_id p : platforms)
    if (clGetDeviceIDs (p, CL_DEVICE_TYPE_CPU, 1, &device, nullptr) == CL_SUCCESS)
      break;
  if (!device)
    {
      std::fprintf (stderr, "no CPU OpenCL device\n");
      return 1;
    }
  cl_device_type deviceType = 0;
  clGetDeviceInfo (device, CL_DEVICE_TYPE, sizeof deviceType, &deviceType, nullptr);
  const bool cpuDevice = (deviceType & CL_DEVICE_TYPE_CPU) != 0;
  cl_uint units = 1;
  clGetDeviceInfo (device, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof units, &units, nullptr);
  cl_int err;
  cl_context context = clCreateContext (nullptr, 1, &device, nullptr, nullptr, &err);
  cl_command_queue queue = clCreateCommandQueue (context, device, 0, &err);

  fftwf_init_threads ();
  fftwf_plan_with_nthreads ((int) units);

  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  std::printf ("%d rounds of %d batches of 2^22 points, forward, out of place.\n"
               "Anchors: \"vs FFTW\": FFTW 3 (fftwf) on the host with %u threads (the "
               "device's compute units) and FFTW_MEASURE plans, the library a user "
               "would pick instead;\n\"vs one copy\": one copy of the batch on the "
               "device, the floor of an out-of-place transform there, as the rate a "
               "transform costing one copy would reach.\n",
      rounds, repsPerRound, units);
  bench_print_header (stdout, "GFLOP/s");

  // Host and device data of the largest layout, reused by every size.
  std::vector<float> init (2 * totalPoints);
  for (size_t i = 0; i < init.size (); i++)
    init[i] = (float) ((i * 2654435761u) % 1000) / 1000.0f - 0.5f;
  DeviceData device2[2];
  for (int layout = 0; layout < 2; layout++)
    {
      const int buffers = layout == Nelvik_InterleavedLayout ? 1 : 2;
      for (int b = 0; b < buffers; b++)
        {
          const size_t bytes = totalPoints * 8 / buffers;
          device2[layout].in[b] = clCreateBuffer (
              context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, init.data () + b * totalPoints, &err);
          device2[layout].out[b] = clCreateBuffer (context, CL_MEM_READ_WRITE, bytes, nullptr, &err);
        }
    }
  HostBuffers callerHost[2]
      = { wrapHost (context, Nelvik_InterleavedLayout, init), wrapHost (context, Nelvik_SplitLayout, init) };
  HostData host;
  host.in = fftwf_alloc_complex (totalPoints);
  host.out = fftwf_alloc_complex (totalPoints);
  host.inRe = fftwf_alloc_real (totalPoints);
  host.inIm = fftwf_alloc_real (totalPoints);
  host.outRe = fftwf_alloc_real (totalPoints);
  host.outIm = fftwf_alloc_real (totalPoints);

  std::vector<Shape> shapes;
  for (int d = 0; d < 2; d++)
    if (dims[d])
      for (int log = 10; log <= 22; log++)
        {
          if (!sizes.empty () && std::find (sizes.begin (), sizes.end (), log) == sizes.end ())
            continue;
          if (d == 0)
            shapes.push_back ({ log, { 1u << log, 1, 1 }, Nelvik_Plan1D });
          else
            shapes.push_back ({ log, { 1u << (log - log / 2), 1u << (log / 2), 1 }, Nelvik_Plan2D });
        }

  for (const Shape &s : shapes)
    for (nelvik_layout layout : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      {
        if (!layouts[layout == Nelvik_InterleavedLayout ? 0 : 1])
          continue;
        const int batch = totalPoints >> s.log;
        const DeviceData &d = device2[layout];
        const HostBuffers &caller = callerHost[layout == Nelvik_InterleavedLayout ? 0 : 1];

        auto t0 = std::chrono::steady_clock::now ();
        nelvik_plan *plan = Nelvik_CreatePlan (context, s.n, s.dim, layout, &err);
        const double planMs = seconds (t0) * 1000;
        if (!plan)
          {
            std::fprintf (stderr, "plan %ux%u failed: %d\n", s.n.x, s.n.y, err);
            return 1;
          }
        t0 = std::chrono::steady_clock::now ();
        fftwf_plan peer = peerPlan (s, layout, host);
        const double peerMs = seconds (t0) * 1000;
        if (!peer)
          {
            std::fprintf (stderr, "FFTW plan %ux%u failed\n", s.n.x, s.n.y);
            return 1;
          }
        // Planning with FFTW_MEASURE overwrote the arrays.
        if (layout == Nelvik_InterleavedLayout)
          std::memcpy (host.in, init.data (), totalPoints * 8);
        else
          {
            std::memcpy (host.inRe, init.data (), totalPoints * 4);
            std::memcpy (host.inIm, init.data () + totalPoints, totalPoints * 4);
          }

        // One of each before timing.
        if ((err = transformBatch (queue, plan, layout, batch, d)))
          {
            std::fprintf (stderr, "execute %ux%u failed: %d\n", s.n.x, s.n.y, err);
            return 1;
          }
        copyBatch (queue, layout, d);
        clFinish (queue);
        fftwf_execute (peer);

        const double flops = 5.0 * (1 << s.log) * s.log * batch * repsPerRound;
        BenchSamples ours = BENCH_SAMPLES_INIT, fftw = BENCH_SAMPLES_INIT, copy = BENCH_SAMPLES_INIT;
        BenchSamples mapped = BENCH_SAMPLES_INIT, copied = BENCH_SAMPLES_INIT;
        for (int r = 0; r < rounds; r++)
          {
            t0 = std::chrono::steady_clock::now ();
            for (int i = 0; i < repsPerRound; i++)
              {
                transformBatch (queue, plan, layout, batch, caller.wrapped);
                mapOutput (queue, layout, caller);
              }
            bench_samples_add (&mapped, flops / seconds (t0) / 1e9);

            t0 = std::chrono::steady_clock::now ();
            for (int i = 0; i < repsPerRound; i++)
              transformHostCall (context, queue, cpuDevice, plan, layout, batch, caller, d);
            bench_samples_add (&copied, flops / seconds (t0) / 1e9);

            t0 = std::chrono::steady_clock::now ();
            for (int i = 0; i < repsPerRound; i++)
              transformBatch (queue, plan, layout, batch, d);
            clFinish (queue);
            bench_samples_add (&ours, flops / seconds (t0) / 1e9);

            t0 = std::chrono::steady_clock::now ();
            for (int i = 0; i < repsPerRound; i++)
              fftwf_execute (peer);
            bench_samples_add (&fftw, flops / seconds (t0) / 1e9);

            t0 = std::chrono::steady_clock::now ();
            for (int i = 0; i < repsPerRound; i++)
              copyBatch (queue, layout, d);
            clFinish (queue);
            bench_samples_add (&copy, flops / seconds (t0) / 1e9);
          }

        if (s.dim == Nelvik_Plan1D)
          std::printf ("\n1D %u", s.n.x);
        else
          std::printf ("\n2D %u x %u", s.n.x, s.n.y);
        std::printf (", %s, batch of %d; plan: ours %.1f ms, FFTW %.1f ms\n",
            layout == Nelvik_InterleavedLayout ? "interleaved" : "split", batch, planMs, peerMs);
        bench_print_row (stdout, "vs FFTW (target <= 2)", &ours, &fftw, BENCH_HIGHER_IS_BETTER);
        bench_print_row (stdout, "vs one copy", &ours, &copy, BENCH_HIGHER_IS_BETTER);
        bench_print_row (stdout, "host to host vs FFTW", &mapped, &fftw, BENCH_HIGHER_IS_BETTER);
        bench_print_row (stdout, "host to host, per call", &copied, &fftw, BENCH_HIGHER_IS_BETTER);

        // Both host paths against FFTW, from the same input, each into
        // cleared output arrays.
        auto clearOutput = [&] {
          for (float *p : caller.out)
            if (p)
              std::memset (p, 0, totalPoints * 8 / (layout == Nelvik_InterleavedLayout ? 1 : 2));
        };
        clearOutput ();
        if ((err = transformHostCall (context, queue, cpuDevice, plan, layout, batch, caller, d)))
          {
            std::fprintf (stderr, "host transform %ux%u failed: %d\n", s.n.x, s.n.y, err);
            return 1;
          }
        const double copiedOff = differenceFromPeer (layout, caller, host);
        clearOutput ();
        transformBatch (queue, plan, layout, batch, caller.wrapped);
        mapOutput (queue, layout, caller);
        const double mappedOff = differenceFromPeer (layout, caller, host);
        if (!(copiedOff < 1e-4 && mappedOff < 1e-4))
          {
            std::fprintf (stderr, "outputs differ from FFTW's: %g (per call), %g (over host memory)\n",
                copiedOff, mappedOff);
            return 1;
          }
        std::fflush (stdout);
        fftwf_destroy_plan (peer);
        Nelvik_DestroyPlan (plan);
      }

  for (HostBuffers &h : callerHost)
    {
      for (cl_mem m : { h.wrapped.in[0], h.wrapped.in[1], h.wrapped.out[0], h.wrapped.out[1] })
        if (m)
          clReleaseMemObject (m);
      for (float *p : { h.in[0], h.in[1], h.out[0], h.out[1] })
        std::free (p);
    }
  for (DeviceData &d : device2)
    for (cl_mem m : { d.in[0], d.in[1], d.out[0], d.out[1] })
      if (m)
        clReleaseMemObject (m);
  for (void *p : { (void *) host.in, (void *) host.out, (void *) host.inRe, (void *) host.inIm,
           (void *) host.outRe, (void *) host.outIm })
    fftwf_free (p);
  fftwf_cleanup_threads ();
  clReleaseCommandQueue (queue);
  clReleaseContext (context);
  return 0;
}
