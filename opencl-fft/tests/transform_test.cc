// Transforms run on the CPU OpenCL device, checked in double precision
// against sums of the transform's definition and a radix-2 transform
// written here; plan creation and execution errors; the plan dump.
#include "fft-internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using cplx = std::complex<double>;

// Owns the one OpenCL context and command queue the tests share. When no fitting device turns up,
// context and queue stay null, so each test that uses the device first asserts that the context is
// not null.
class Device {
public:
  cl_context context = nullptr;
  cl_command_queue queue = nullptr;
  cl_device_id device = nullptr;

  Device ()
  {
    cl_uint count = 0;
    // The first call asks only for the number of platforms and the second fills a vector of that
    // size. If the first fails, count stays 0 and the loop below has nothing to visit.
    clGetPlatformIDs (0, nullptr, &count);
    std::vector<cl_platform_id> platforms (count);
    clGetPlatformIDs (count, platforms.data (), nullptr);
    for (cl_platform_id p : platforms)
      {
        // Starts as an empty string, so a failed name query matches nothing below.
        char name[256] = "";
        clGetPlatformInfo (p, CL_PLATFORM_NAME, sizeof name, name, nullptr);
        // Takes the first platform that both carries this name and offers a CPU device. The device
        // query runs only once the name matches, and its success ends the search with device set.
        if (std::strstr (name, "Portable Computing Language")
            && clGetDeviceIDs (p, CL_DEVICE_TYPE_CPU, 1, &device, nullptr) == CL_SUCCESS)
          break;
        // Clears whatever a rejected platform may have left, so that after the loop a non-null
        // device means that one was found.
        device = nullptr;
      }
    if (!device)
      return;
    cl_int err;
    context = clCreateContext (nullptr, 1, &device, nullptr, nullptr, &err);
    // With no properties the queue runs its commands in order. The helpers rely on this: a
    // blocking read enqueued after the kernels returns only once they have finished, without any
    // events passed around.
    queue = clCreateCommandQueue (context, device, 0, &err);
  }
  ~Device ()
  {
    // Both handles are null when the constructor returned early, hence the checks.
    if (queue)
      clReleaseCommandQueue (queue);
    if (context)
      clReleaseContext (context);
  }
};

// The static is built on the first call and released at program exit, so the platform search runs
// once and every caller gets the same context and queue.
Device &
device ()
{
  static Device d;
  return d;
}

std::vector<cplx>
randomData (size_t n, unsigned seed)
{
  // A fixed seed makes the sequence repeatable. Each component goes through float before it is
  // stored as a double, so the reference starts from exactly the values that are uploaded to the
  // device; without the cast the measured error would include the rounding of the input.
  std::mt19937 gen (seed);
  std::uniform_real_distribution<double> dist (-1.0, 1.0);
  std::vector<cplx> v (n);
  for (auto &c : v)
    c = cplx ((float) dist (gen), (float) dist (gen));
  return v;
}

// exp(i * dir * 2 pi * k / n) for k = 0 .. n-1, each from its own angle.
std::vector<cplx>
roots (size_t n, int dir)
{
  // For n = 4 and dir = 1 the table is 1, i, -1, -i. For n = 1 it is the single value 1, which
  // lets definitionSum treat an axis of length one like any other.
  std::vector<cplx> w (n);
  for (size_t k = 0; k < n; k++)
    w[k] = std::polar (1.0, dir * 2.0 * M_PI * (double) k / (double) n);
  return w;
}

// In place, the N points LINE[0], LINE[STRIDE], ... become
// X[k] = sum over j of x[j] * exp(i * dir * 2 pi * j * k / N): iterative
// radix 2, inputs in bit-reversed order.
void
transformLine (cplx *line, size_t n, size_t stride, const std::vector<cplx> &w)
{
  // Works on a contiguous copy, so the stages below need no stride. N must be a power of two,
  // since both the bit reversal and the doubling of len depend on it.
  std::vector<cplx> a (n);
  for (size_t j = 0; j < n; j++)
    a[j] = line[j * stride];
  // Keeps j equal to i with its bits reversed by adding one from the top bit downwards: the inner
  // loop clears the leading ones and the next bit is then set. For n = 8, j takes the values 0, 4,
  // 2, 6, 1, 5, 3, 7. Because i stays below n, j is not yet all ones when it is advanced, so bit
  // does not run down to zero.
  for (size_t i = 1, j = 0; i < n; i++)
    {
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1)
        j ^= bit;
      j |= bit;
      // Each pair is met twice, once from either side. Swapping only when i is the smaller keeps
      // the second visit from undoing the first.
      if (i < j)
        std::swap (a[i], a[j]);
    }
  // Each stage joins two finished transforms of len / 2 points into one of len points. The table
  // holds roots of order n, so the root of order len is reached in steps of n / len: with n = 8,
  // len = 4 and k = 1 the factor is w[2], a quarter turn.
  for (size_t len = 2; len <= n; len <<= 1)
    for (size_t start = 0; start < n; start += len)
      for (size_t k = 0; k < len / 2; k++)
        {
          const cplx t = a[start + k + len / 2] * w[k * (n / len)];
          // The upper element is written first because it needs the old value of the lower one,
          // which the next line overwrites.
          a[start + k + len / 2] = a[start + k] - t;
          a[start + k] += t;
        }
  // Scatters the result back with the same stride it was gathered with; elements between the
  // strides belong to other lines and stay as they were.
  for (size_t j = 0; j < n; j++)
    line[j * stride] = a[j];
}

// The reference: BATCH transforms of shape (x, y, z), x fastest, one axis
// after the other.
std::vector<cplx>
reference (const std::vector<cplx> &in, nelvik_size3 n, int batch, int dir)
{
  // The axes are transformed in place on this copy. Every length must be a power of two, as
  // transformLine requires.
  std::vector<cplx> out = in;
  const size_t nx = n.x, ny = n.y, nz = n.z, set = nx * ny * nz;
  const auto wx = roots (nx, dir), wy = roots (ny, dir), wz = roots (nz, dir);
  for (size_t b = 0; b < (size_t) batch; b++)
    {
      // An axis of length one is skipped below, its transform being the identity. Neighbours lie 1
      // apart along x, nx along y and nx * ny along z: for 8x4x2 a set has 64 elements, the y
      // lines step by 8 from starts z * 32 + x, and the z lines step by 32 from starts 0 to 31.
      cplx *base = out.data () + b * set;
      if (nx > 1)
        for (size_t l = 0; l < ny * nz; l++)
          transformLine (base + l * nx, nx, 1, wx);
      if (ny > 1)
        for (size_t z = 0; z < nz; z++)
          for (size_t x = 0; x < nx; x++)
            transformLine (base + z * nx * ny + x, ny, nx, wy);
      if (nz > 1)
        for (size_t l = 0; l < nx * ny; l++)
          transformLine (base + l, nz, nx * ny, wz);
    }
  return out;
}

// Output (kx, ky, kz) of set B as the plain sum of the definition over
// every input element of the set; WX, WY and WZ are the roots of the
// direction along each axis.
cplx
definitionSum (const std::vector<cplx> &in, nelvik_size3 n, size_t b, size_t kx, size_t ky, size_t kz,
    const std::vector<cplx> &wx, const std::vector<cplx> &wy, const std::vector<cplx> &wz)
{
  // Visits the whole set for a single output, which is why the callers check only a handful of
  // outputs this way. It shares no step with transformLine except the table of roots.
  const size_t nx = n.x, ny = n.y, nz = n.z;
  const cplx *set = in.data () + b * nx * ny * nz;
  cplx sum = 0;
  for (size_t z = 0; z < nz; z++)
    for (size_t y = 0; y < ny; y++)
      {
        // The roots repeat with period n, so the exponent is reduced modulo the length to index
        // the table. The y and z factors are constant along a row and are applied once to the
        // row's sum instead of to every element.
        const cplx wyz = wy[y * ky % ny] * wz[z * kz % nz];
        const cplx *row = set + (z * ny + y) * nx;
        cplx rowSum = 0;
        for (size_t x = 0; x < nx; x++)
          rowSum += row[x] * wx[x * kx % nx];
        sum += rowSum * wyz;
      }
  return sum;
}

// The Euclidean norm of the difference over that of WANT, so the figure does not depend on the
// size of the data. WANT must hold at least as many elements as GOT. A NaN in the result, or a
// reference of zeros that GOT matches, makes the quotient NaN, and EXPECT_LT fails on that.
double
relativeError (const std::vector<cplx> &got, const std::vector<cplx> &want)
{
  double num = 0, den = 0;
  for (size_t i = 0; i < got.size (); i++)
    {
      num += std::norm (got[i] - want[i]);
      den += std::norm (want[i]);
    }
  return std::sqrt (num / den);
}

// Owns the buffers it makes and releases them when it goes out of scope. The handles that make
// returns are borrowed, so callers must not release them or use them beyond the life of this
// object.
struct Buffers {
  std::vector<cl_mem> mems;
  ~Buffers ()
  {
    for (cl_mem m : mems)
      clReleaseMemObject (m);
  }
  cl_mem
  make (size_t bytes, const void *data)
  {
    cl_int err;
    // The contents are copied while the buffer is created, so the host array may be changed or
    // freed afterwards. DATA must be readable for BYTES bytes. The const_cast only satisfies the
    // parameter type of the API.
    cl_mem m = clCreateBuffer (
        device ().context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, const_cast<void *> (data), &err);
    EXPECT_EQ (err, CL_SUCCESS);
    mems.push_back (m);
    return m;
  }
};

// Runs PLAN over IN (BATCH sets) and returns the result.
std::vector<cplx>
run (nelvik_plan *plan, int format, const std::vector<cplx> &in, int batch, int dir, bool inPlace)
{
  cl_command_queue q = device ().queue;
  const size_t n = in.size ();
  std::vector<cplx> result (n);
  // Lives until the function returns, which is after the blocking reads, so no buffer is released
  // while a kernel may still use it.
  Buffers b;
  if (format == Nelvik_InterleavedLayout)
    {
      // Pairs of floats, the real part at 2 * i and the imaginary part at 2 * i + 1. The same
      // array receives the result further down.
      std::vector<float> host (2 * n);
      for (size_t i = 0; i < n; i++)
        host[2 * i] = in[i].real (), host[2 * i + 1] = in[i].imag ();
      cl_mem src = b.make (host.size () * 4, host.data ());
      // In place, source and destination are one handle, recorded and released once. Otherwise the
      // destination starts as a second copy of the input, so an output that no kernel writes reads
      // back as a defined wrong value instead of arbitrary memory.
      cl_mem dst = inPlace ? src : b.make (host.size () * 4, host.data ());
      EXPECT_EQ (Nelvik_ExecuteInterleaved (q, plan, batch, (nelvik_sign) dir, src, dst, 0, nullptr, nullptr),
          CL_SUCCESS);
      EXPECT_EQ (
          clEnqueueReadBuffer (q, dst, CL_TRUE, 0, host.size () * 4, host.data (), 0, nullptr, nullptr),
          CL_SUCCESS);
      for (size_t i = 0; i < n; i++)
        result[i] = cplx (host[2 * i], host[2 * i + 1]);
    }
  else
    {
      std::vector<float> re (n), im (n);
      for (size_t i = 0; i < n; i++)
        re[i] = in[i].real (), im[i] = in[i].imag ();
      // The split layout takes one buffer of n floats per component, four in all when it runs out
      // of place and two when it runs in place.
      cl_mem sr = b.make (n * 4, re.data ()), si = b.make (n * 4, im.data ());
      cl_mem dr = inPlace ? sr : b.make (n * 4, re.data ());
      cl_mem di = inPlace ? si : b.make (n * 4, im.data ());
      EXPECT_EQ (
          Nelvik_ExecutePlannar (q, plan, batch, (nelvik_sign) dir, sr, si, dr, di, 0, nullptr, nullptr),
          CL_SUCCESS);
      // Both reads block, so re and im are complete before they are joined into complex values.
      clEnqueueReadBuffer (q, dr, CL_TRUE, 0, n * 4, re.data (), 0, nullptr, nullptr);
      clEnqueueReadBuffer (q, di, CL_TRUE, 0, n * 4, im.data (), 0, nullptr, nullptr);
      for (size_t i = 0; i < n; i++)
        result[i] = cplx (re[i], im[i]);
    }
  return result;
}

// One parameter set of the Transform tests. The lengths are powers of two, because the reference
// can handle nothing else.
struct Case {
  nelvik_size3 n;
  nelvik_plan_dim dim;
  nelvik_layout format;
  int batch;
  bool inPlace;
};

// Builds names such as 256x64x1_split_b2_inplace. GoogleTest insists on unique names made of
// letters, digits and underscores, and dim is not part of the name, so two cases that differ only
// in dim would clash.
std::string
caseName (const testing::TestParamInfo<Case> &info)
{
  const Case &c = info.param;
  char buf[128];
  std::snprintf (buf, sizeof buf, "%ux%ux%u_%s_b%d_%s", c.n.x, c.n.y, c.n.z,
      c.format == Nelvik_SplitLayout ? "split" : "interleaved", c.batch,
      c.inPlace ? "inplace" : "outofplace");
  return buf;
}

class Transform : public testing::TestWithParam<Case> {};

// Three checks of one plan: the whole output against the radix-2 reference in both directions, a
// few outputs against the plain sum, and a round trip. The plain sum guards against a mistake in
// the reference itself.
TEST_P (Transform, MatchesTheReferenceBothWays)
{
  ASSERT_NE (device ().context, nullptr) << "no CPU OpenCL device";
  const Case &c = GetParam ();
  // Starts at a value other than CL_SUCCESS, so the check below also proves that creation wrote
  // the status.
  cl_int status = 1;
  nelvik_plan *plan = Nelvik_CreatePlan (device ().context, c.n, c.dim, c.format, &status);
  ASSERT_NE (plan, nullptr) << status;
  ASSERT_EQ (status, CL_SUCCESS);

  // The cast comes first so that the product is formed in size_t rather than in 32 bits.
  const size_t total = (size_t) c.n.x * c.n.y * c.n.z * c.batch;
  const double log2n = std::log2 ((double) c.n.x * c.n.y * c.n.z);
  // Rounding errors of a fast transform grow with its number of stages, hence the logarithm. For
  // 1024 points the bound is 2e-6 * 11 = 2.2e-5, and for 2^20 points it is 4.2e-5.
  const double tolerance = 2e-6 * (log2n + 1);
  // The seed depends on the shape alone, so the variants of a shape in layout and placement see
  // the same leading input.
  auto input = randomData (total, c.n.x * 31 + c.n.y * 7 + c.n.z);

  double energy = 0;
  for (const cplx &v : input)
    energy += std::norm (v);
  // By Parseval's theorem the root mean square of a set's outputs equals the square root of the
  // summed squares of its inputs, so this is the typical size of one output. For 1024 points with
  // components uniform in -1 to 1 it is about 26, which makes the bound on a single output below
  // about 2.3e-3.
  const double setRms = std::sqrt (energy / c.batch);
  std::mt19937 pick (c.n.x + c.n.y + c.n.z + c.batch);
  for (int dir : { -1, 1 })
    {
      auto got = run (plan, c.format, input, c.batch, dir, c.inPlace);
      auto want = reference (input, c.n, c.batch, dir);
      EXPECT_LT (relativeError (got, want), tolerance) << "dir " << dir;
      // A few outputs, among them the first and the last of the batch,
      // straight from the definition.
      const auto wx = roots (c.n.x, dir), wy = roots (c.n.y, dir), wz = roots (c.n.z, dir);
      // Round 0 takes the first element of the batch, round 1 the last and the other four take
      // random ones. The ends are where an offset or a partly filled group would show first.
      for (int k = 0; k < 6; k++)
        {
          const size_t b = k == 0 ? 0 : k == 1 ? c.batch - 1 : pick () % c.batch;
          const size_t kx = k == 0 ? 0 : k == 1 ? c.n.x - 1 : pick () % c.n.x;
          const size_t ky = k == 0 ? 0 : k == 1 ? c.n.y - 1 : pick () % c.n.y;
          const size_t kz = k == 0 ? 0 : k == 1 ? c.n.z - 1 : pick () % c.n.z;
          // The position in the flat batch, x running fastest and the set slowest. In 256x64x1,
          // output kx = 3, ky = 2 of set 1 lies at 3 + 256 * (2 + 64 * 1) = 16899.
          const size_t at = kx + c.n.x * (ky + (size_t) c.n.y * (kz + (size_t) c.n.z * b));
          const cplx sum = definitionSum (input, c.n, b, kx, ky, kz, wx, wy, wz);
          EXPECT_LT (std::abs (got[at] - sum), 4 * tolerance * setRms)
              << "dir " << dir << " output " << kx << "," << ky << "," << kz << " of set " << b;
        }
    }

  // Forward then inverse gives back the input scaled by the size.
  auto there = run (plan, c.format, input, c.batch, -1, c.inPlace);
  auto back = run (plan, c.format, there, c.batch, 1, c.inPlace);
  // Neither direction normalises, so each element comes back multiplied by the number of points in
  // a set, whatever the batch size.
  const double size = (double) c.n.x * c.n.y * c.n.z;
  for (auto &v : back)
    v /= size;
  // Two transforms ran one after the other, so their errors add up and the bound is doubled.
  EXPECT_LT (relativeError (back, input), 2 * tolerance);

  Nelvik_DestroyPlan (plan);
}

std::vector<Case>
cases ()
{
  std::vector<Case> out;
  // Every power of two from 2 to 2^20, which takes in each change of chain along the way.
  for (cl_uint x = 2; x <= (1u << 20); x *= 2)
    out.push_back ({ { x, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, 1, false });
  for (cl_uint x : { 2u, 16u, 128u, 1024u, 4096u, 8192u, 1u << 15, 1u << 16, 1u << 17, 1u << 18 })
    out.push_back ({ { x, 1, 1 }, Nelvik_Plan1D, Nelvik_SplitLayout, 1, false });
  // Batches, with a last work group that is only partly filled, and
  // transforms of several rows of 4096 points.
  for (cl_uint x : { 2u, 8u, 16u, 64u, 256u, 4096u, 16384u, 1u << 15, 1u << 18 })
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      out.push_back ({ { x, 1, 1 }, Nelvik_Plan1D, format, 3, false });
  // In place, with chains of one, two and three kernels.
  for (cl_uint x : { 1024u, 4096u, 8192u, 1u << 16, 1u << 17, 1u << 18 })
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      out.push_back ({ { x, 1, 1 }, Nelvik_Plan1D, format, 2, true });
  // The lengths that a CPU gives a group each transform, those of 128,
  // 256 and 2048 points in fewer radix passes than a GPU, in batches of
  // both layouts, in place.
  for (cl_uint x : { 32u, 128u, 256u, 2048u })
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      out.push_back ({ { x, 1, 1 }, Nelvik_Plan1D, format, 3, true });
  // The mix includes an x axis of length one, short rows with long columns and long rows with
  // short columns, so that either axis can be the one needing several kernels. With two layouts
  // and two placements the ten shapes give 40 cases.
  const nelvik_size3 shapes2[] = { { 16, 8, 1 }, { 256, 64, 1 }, { 1024, 1024, 1 }, { 1, 8, 1 },
    { 4096, 4, 1 }, { 2, 2048, 1 }, { 64, 128, 1 }, { 32, 512, 1 }, { 2048, 8, 1 }, { 128, 256, 1 } };
  for (auto s : shapes2)
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      for (bool inPlace : { false, true })
        out.push_back ({ s, Nelvik_Plan2D, format, 2, inPlace });
  // 4x1x8 has a middle axis of length one, which must drop out of the chain without disturbing the
  // stride of the z axis.
  const nelvik_size3 shapes3[]
      = { { 8, 4, 2 }, { 16, 16, 16 }, { 4, 1, 8 }, { 64, 32, 16 }, { 2, 2, 256 }, { 4, 256, 2 } };
  // Only the 16x16x16 shape runs in place here; the table further down runs its 3D shapes both
  // ways.
  for (auto s : shapes3)
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      out.push_back ({ s, Nelvik_Plan3D, format, 2, s.x == 16 });
  // Lengths past 2^20, chains of global passes along y and z only, and
  // long y and z axes next to short x ones, both layouts, in place and not.
  const struct {
    nelvik_size3 n;
    nelvik_plan_dim dim;
    int batch;
  } more[] = {
    { { 1u << 21, 1, 1 }, Nelvik_Plan1D, 1 },
    { { 1u << 22, 1, 1 }, Nelvik_Plan1D, 1 },
    { { 1u << 18, 1, 1 }, Nelvik_Plan1D, 5 },
    { { 1, 1u << 14, 1 }, Nelvik_Plan2D, 2 },
    { { 2, 1u << 16, 1 }, Nelvik_Plan2D, 1 },
    { { 8192, 32, 1 }, Nelvik_Plan2D, 1 },
    { { 1, 1, 4096 }, Nelvik_Plan3D, 3 },
    { { 2, 1, 4096 }, Nelvik_Plan3D, 1 },
    { { 1, 2048, 4 }, Nelvik_Plan3D, 1 },
    { { 4096, 2, 8 }, Nelvik_Plan3D, 1 },
    { { 32, 32, 32 }, Nelvik_Plan3D, 7 },
  };
  // The batch sizes keep these names apart from the earlier ones: 2^18 points appear above with 1,
  // 2 and 3 sets and here with 5.
  for (const auto &m : more)
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      for (bool inPlace : { false, true })
        out.push_back ({ m.n, m.dim, format, m.batch, inPlace });
  return out;
}

// cases builds plain values and does not call device, so the list of tests can be made on a
// machine without an OpenCL device.
INSTANTIATE_TEST_SUITE_P (Sizes, Transform, testing::ValuesIn (cases ()), caseName);

TEST (PlanCreation, RefusesBadArguments)
{
  ASSERT_NE (device ().context, nullptr);
  // dim is a plain int so that the table can hold 2 and 7, which have to be refused as dimensions.
  // The other rows offer a null context, a length of zero, a length that is no power of two, or a
  // length other than one on an axis the plan's dimension does not cover, such as 64x2x1 as a 1D
  // plan.
  struct {
    cl_context context;
    nelvik_size3 n;
    int dim;
  } bad[] = {
    { nullptr, { 64, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 0, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 3, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 1000, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 64, 2, 1 }, Nelvik_Plan1D },
    { device ().context, { 64, 1, 2 }, Nelvik_Plan1D },
    { device ().context, { 64, 64, 2 }, Nelvik_Plan2D },
    { device ().context, { 64, 6, 1 }, Nelvik_Plan2D },
    { device ().context, { 64, 64, 0 }, Nelvik_Plan3D },
    { device ().context, { 64, 1, 1 }, 2 },
    { device ().context, { 64, 1, 1 }, 7 },
    // Radices 3, 5 and 7 and mixed lengths are not supported.
    { device ().context, { 5, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 7, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 12, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 105, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 3u << 20, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 0xFFFFFFFFu, 1, 1 }, Nelvik_Plan1D },
    { device ().context, { 64, 5, 1 }, Nelvik_Plan2D },
    { device ().context, { 7, 64, 1 }, Nelvik_Plan2D },
    { device ().context, { 64, 64, 7 }, Nelvik_Plan3D },
    { device ().context, { 16, 9, 4 }, Nelvik_Plan3D },
  };
  for (const auto &b : bad)
    {
      // Starts as CL_SUCCESS, so a refusal that forgot to write the status would fail the check.
      cl_int status = 0;
      EXPECT_EQ (
          Nelvik_CreatePlan (b.context, b.n, (nelvik_plan_dim) b.dim, Nelvik_InterleavedLayout, &status),
          nullptr);
      EXPECT_EQ (status, CL_INVALID_VALUE) << b.n.x << "x" << b.n.y << "x" << b.n.z << " dim " << b.dim;
    }
  // Powers of two whose set of the batch has 2^31 elements or more: the
  // kernels' signed 32-bit offsets would wrap (65536 x 65536 made a plan
  // whose y pass computed every offset modulo 2^32).  Refused before any
  // program is built; 2^30 elements still make a plan.
  const struct {
    // Each product reaches 2^31 or more, though each length fits in 32 bits: 2^30 * 2 is exactly
    // 2^31 and 2048 * 2048 * 1024 is 2^32. The last entry multiplies out to 2^93, which wraps to 0
    // even in 64 bits, so a check made only on the finished product would let it pass.
    nelvik_size3 n;
    nelvik_plan_dim dim;
  } tooLarge[] = {
    { { 1u << 31, 1, 1 }, Nelvik_Plan1D },
    { { 1, 1u << 31, 1 }, Nelvik_Plan2D },
    { { 1, 1, 1u << 31 }, Nelvik_Plan3D },
    { { 1u << 16, 1u << 16, 1 }, Nelvik_Plan2D },
    { { 1u << 30, 2, 1 }, Nelvik_Plan2D },
    { { 2048, 2048, 1024 }, Nelvik_Plan3D },
    { { 1, 1u << 16, 1u << 15 }, Nelvik_Plan3D },
    { { 1u << 31, 1u << 31, 1u << 31 }, Nelvik_Plan3D },
  };
  for (const auto &t : tooLarge)
    {
      cl_int status = 0;
      EXPECT_EQ (
          Nelvik_CreatePlan (device ().context, t.n, t.dim, Nelvik_InterleavedLayout, &status), nullptr);
      EXPECT_EQ (status, CL_INVALID_VALUE) << t.n.x << "x" << t.n.y << "x" << t.n.z;
    }
  // Both shapes hold exactly 2^30 elements, the largest power of two below the limit. The plans
  // are only created and not run, as one set would take 8 GiB.
  for (nelvik_size3 n : { nelvik_size3{ 1u << 15, 1u << 15, 1 }, nelvik_size3{ 2048, 1024, 512 } })
    {
      cl_int status = 1;
      nelvik_plan *plan = Nelvik_CreatePlan (
          device ().context, n, n.z > 1 ? Nelvik_Plan3D : Nelvik_Plan2D, Nelvik_SplitLayout, &status);
      EXPECT_NE (plan, nullptr) << n.x << "x" << n.y << "x" << n.z;
      EXPECT_EQ (status, CL_SUCCESS);
      // EXPECT_NE lets the loop go on after a null plan, so this depends on destruction accepting
      // null, which the last line of the test checks.
      Nelvik_DestroyPlan (plan);
    }
  // A null status pointer is never written.
  EXPECT_EQ (
      Nelvik_CreatePlan (nullptr, { 64, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr), nullptr);
  Nelvik_DestroyPlan (nullptr);
}

TEST (PlanExecution, RefusesTheOtherLayoutAndRunsEmptyChains)
{
  ASSERT_NE (device ().context, nullptr);
  cl_command_queue q = device ().queue;
  nelvik_plan *inter
      = Nelvik_CreatePlan (device ().context, { 64, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  nelvik_plan *split
      = Nelvik_CreatePlan (device ().context, { 64, 1, 1 }, Nelvik_Plan1D, Nelvik_SplitLayout, nullptr);
  ASSERT_TRUE (inter && split);
  float data[128] = {};
  Buffers b;
  // 128 floats are 64 complex elements, enough for one set in either layout, so only the mismatch
  // of layouts can cause the two refusals below.
  cl_mem m = b.make (sizeof data, data);
  EXPECT_EQ (Nelvik_ExecutePlannar (q, inter, 1, Nelvik_SignForward, m, m, m, m, 0, nullptr, nullptr),
      CL_INVALID_VALUE);
  EXPECT_EQ (Nelvik_ExecuteInterleaved (q, split, 1, Nelvik_SignForward, m, m, 0, nullptr, nullptr),
      CL_INVALID_VALUE);
  Nelvik_DestroyPlan (inter);
  Nelvik_DestroyPlan (split);

  // The identity plan enqueues nothing and leaves the event slot alone.
  nelvik_plan *one
      = Nelvik_CreatePlan (device ().context, { 1, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  ASSERT_NE (one, nullptr);
  // A marker that is no real event. It may be compared but not handed to OpenCL, and finding it
  // unchanged proves that the slot was not written.
  cl_event event = reinterpret_cast<cl_event> (0x1);
  EXPECT_EQ (Nelvik_ExecuteInterleaved (q, one, 1, Nelvik_SignForward, m, m, 0, nullptr, &event), CL_SUCCESS);
  EXPECT_EQ (event, reinterpret_cast<cl_event> (0x1));
  Nelvik_DestroyPlan (one);
}

// Batches of no set or a negative count and buffers too small for the
// batch are refused before anything is created or enqueued: the kernels
// would run a wrapped-around number of work items or read and write past
// the buffers' ends.
TEST (PlanExecution, RefusesBatchesAndBuffersThatDoNotFit)
{
  ASSERT_NE (device ().context, nullptr);
  cl_command_queue q = device ().queue;
  // The rows miss the limits in different ways. A batch of 2 at n = 1024 needs 2048 elements per
  // buffer: one row has the input too small, the next has the output short by a single element.
  // The row with batch -3 has ample buffers, so only the sign can be at fault. 64 * INT_MAX is
  // 2^37 - 64, which in 32 bits would wrap to -64.
  struct {
    cl_uint n;
    cl_int batch;
    size_t inElements, outElements; // per buffer, in complex elements
  } bad[] = {
    // One local kernel, no temporary buffer; then two passes with one.
    { 1024, 0, 1024, 1024 },
    { 1024, -1, 1024, 1024 },
    { 1024, -3, 4096, 4096 },
    { 1024, 2, 1024, 2048 },
    { 1024, 2, 2048, 2047 },
    { 1024, 1000, 1024, 1024 },
    { 4096, 0, 4096, 4096 },
    { 4096, -2, 8192, 8192 },
    { 4096, 1, 8, 4096 },
    { 4096, 1, 4096, 4095 },
    { 64, INT_MAX, 64, 64 },
  };
  for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
    for (const auto &b : bad)
      {
        SCOPED_TRACE (std::to_string (b.n) + " batch " + std::to_string (b.batch) + " buffers "
                      + std::to_string (b.inElements) + ", " + std::to_string (b.outElements)
                      + (format == Nelvik_SplitLayout ? " split" : " interleaved"));
        nelvik_plan *plan
            = Nelvik_CreatePlan (device ().context, { b.n, 1, 1 }, Nelvik_Plan1D, format, nullptr);
        ASSERT_NE (plan, nullptr);
        // Bytes per element in one buffer: a single float where each component has its own buffer,
        // a pair where they are interleaved.
        const size_t width = format == Nelvik_SplitLayout ? 4 : 8;
        // Holds two floats for each element of the larger buffer, because make copies from it for
        // both sizes.
        std::vector<float> zeros (2 * std::max (b.inElements, b.outElements), 0.0f);
        Buffers mem;
        cl_mem in = mem.make (b.inElements * width, zeros.data ());
        cl_mem out = mem.make (b.outElements * width, zeros.data ());
        cl_event event = reinterpret_cast<cl_event> (0x1);
        // In the split case one buffer stands for both components, so the real and imaginary parts
        // fit or fail together.
        cl_int status = format == Nelvik_SplitLayout ? Nelvik_ExecutePlannar (
                            q, plan, b.batch, Nelvik_SignForward, in, in, out, out, 0, nullptr, &event)
                                                     : Nelvik_ExecuteInterleaved (q, plan, b.batch,
                                                         Nelvik_SignForward, in, out, 0, nullptr, &event);
        EXPECT_EQ (status, CL_INVALID_VALUE);
        EXPECT_EQ (event, reinterpret_cast<cl_event> (0x1));
        // A new plan is made for every row, so a pointer that is not null here could only come
        // from the refused call.
        EXPECT_EQ (plan->temp_buffer, nullptr);
        EXPECT_EQ (plan->temp_buffer_real, nullptr);
        // Waits for anything that was enqueued in spite of the refusal, so it cannot run on after
        // the plan and the buffers are gone.
        EXPECT_EQ (clFinish (q), CL_SUCCESS);
        Nelvik_DestroyPlan (plan);
      }

  // A missing buffer is refused with the status of its size query.
  nelvik_plan *plan
      = Nelvik_CreatePlan (device ().context, { 64, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  ASSERT_NE (plan, nullptr);
  float data[128] = {};
  Buffers mem;
  cl_mem m = mem.make (sizeof data, data);
  EXPECT_NE (Nelvik_ExecuteInterleaved (q, plan, 1, Nelvik_SignForward, m, nullptr, 0, nullptr, nullptr),
      CL_SUCCESS);
  // Buffers that fit exactly are taken.
  EXPECT_EQ (
      Nelvik_ExecuteInterleaved (q, plan, 1, Nelvik_SignForward, m, m, 0, nullptr, nullptr), CL_SUCCESS);
  // The twist walks ROWS_TO_PROCESS rows of NUM_COLS elements.
  EXPECT_EQ (Nelvik_1DTwistInterleaved (plan, q, m, 8, 16, 0, 4, Nelvik_SignForward), CL_SUCCESS);
  // The buffer holds 64 elements. The accepted call above uses 4 * 16 = 64 of them, while 5 * 16 =
  // 80 is too many, and so is the single row of 65 on the next line.
  EXPECT_EQ (Nelvik_1DTwistInterleaved (plan, q, m, 8, 16, 0, 5, Nelvik_SignForward), CL_INVALID_VALUE);
  EXPECT_EQ (Nelvik_1DTwistInterleaved (plan, q, m, 8, 65, 0, 1, Nelvik_SignForward), CL_INVALID_VALUE);
  EXPECT_EQ (clFinish (q), CL_SUCCESS);
  Nelvik_DestroyPlan (plan);

  plan = Nelvik_CreatePlan (device ().context, { 64, 1, 1 }, Nelvik_Plan1D, Nelvik_SplitLayout, nullptr);
  ASSERT_NE (plan, nullptr);
  // 64 floats, exactly one component of 64 elements, so 4 rows of 16 just fit.
  cl_mem half = mem.make (sizeof data / 2, data);
  EXPECT_EQ (Nelvik_1DTwistPlannar (plan, q, half, half, 8, 16, 0, 4, Nelvik_SignForward), CL_SUCCESS);
  // 8 * 16 = 128 floats fit the imaginary buffer but not the real one, so each buffer must be
  // checked by itself.
  EXPECT_EQ (Nelvik_1DTwistPlannar (plan, q, half, m, 8, 16, 0, 8, Nelvik_SignForward), CL_INVALID_VALUE);
  EXPECT_EQ (clFinish (q), CL_SUCCESS);
  Nelvik_DestroyPlan (plan);
}

// The size in bytes, or 0 when the query fails, which no expected size in these tests equals.
size_t
bufferSize (cl_mem m)
{
  size_t size = 0;
  clGetMemObjectInfo (m, CL_MEM_SIZE, sizeof size, &size, nullptr);
  return size;
}

// Plan creation generates the chain again with the smallest work-group
// limit of the context's devices when a kernel asks for more.  The CPU
// device allows large groups, so the plan is regenerated here the way
// creation does it with a lower limit: the greedy radices of the
// local-memory kernel and global passes of narrower groups then run on the
// device.
nelvik_plan *
planWithLimit (nelvik_size3 n, nelvik_plan_dim dim, nelvik_layout format, cl_uint limit)
{
  // Creation supplies a complete plan with its device limits filled in; only the parts that depend
  // on the work-group limit are replaced below. The caller owns the result and destroys it with
  // Nelvik_DestroyPlan.
  nelvik_plan *plan = Nelvik_CreatePlan (device ().context, n, dim, format, nullptr);
  if (!plan)
    return nullptr;
  for (kernel_info_t *k = plan->kernel_list; k;)
    {
      // The successor is read before the node is freed. Name and node come from malloc, whereas
      // the kernel handle is released through OpenCL.
      kernel_info_t *next = k->next;
      clReleaseKernel (k->kernel);
      std::free (k->name);
      std::free (k);
      k = next;
    }
  // The freed list and the released handles are reset, so that neither the generator nor a later
  // destruction meets stale pointers, and the source starts out empty again.
  plan->kernel_list = nullptr;
  clReleaseKernel (plan->twist);
  clReleaseProgram (plan->program);
  plan->twist = nullptr;
  plan->program = nullptr;
  plan->source.clear ();
  plan->max_work_item_per_workgroup = limit;
  plan->planner_failed = 0;
  generatePlanSource (plan);
  // OpenCL error codes are negative, so a 1 in the failure message means that the planner gave up
  // before any OpenCL call was made. Each later step runs only while err is zero, so the first
  // failure is the one reported.
  cl_int err = plan->planner_failed ? 1 : CL_SUCCESS;
  const char *text = plan->source.c_str ();
  if (!err)
    plan->program = clCreateProgramWithSource (device ().context, 1, &text, nullptr, &err);
  if (!err)
    err = clBuildProgram (plan->program, 1, &device ().device, "-cl-mad-enable", nullptr, nullptr);
  // Counted again from zero, since the new chain may have a different number of kernels.
  plan->kernel_count = 0;
  for (kernel_info_t *k = plan->kernel_list; k && !err; k = k->next)
    {
      // Kernels are found by name, so the names in the list have to match those in the generated
      // text.
      k->kernel = clCreateKernel (plan->program, k->name, &err);
      plan->kernel_count++;
    }
  if (!err)
    plan->twist = clCreateKernel (plan->program,
        format == Nelvik_SplitLayout ? "Nelvik_1DTwistSplit" : "Nelvik_1DTwistInterleaved", &err);
  // ADD_FAILURE records the error without leaving the function, so the partly rebuilt plan can
  // still be destroyed. The null result then stops the calling test.
  if (err)
    {
      ADD_FAILURE () << "regeneration with limit " << limit << ": " << err;
      Nelvik_DestroyPlan (plan);
      return nullptr;
    }
  return plan;
}

// A plain test beside the parameterised ones of the same name: it runs as
// Transform.LoweredWorkGroupLimits, while those run under the prefix Sizes/Transform.
TEST (Transform, LoweredWorkGroupLimits)
{
  ASSERT_NE (device ().context, nullptr);
  const struct {
    nelvik_size3 n;
    nelvik_plan_dim dim;
    cl_uint limit;
    int batch;
  } cases[] = {
    // 16, 16, 8 in one local kernel of 128 work items.
    { { 2048, 1, 1 }, Nelvik_Plan1D, 128, 3 },
    { { 2048, 4, 1 }, Nelvik_Plan2D, 128, 1 },
    // Too wide for 64 work items: global passes along x.
    { { 2048, 1, 1 }, Nelvik_Plan1D, 64, 2 },
    { { 1024, 1, 1 }, Nelvik_Plan1D, 64, 3 },
    { { 4096, 1, 1 }, Nelvik_Plan1D, 64, 2 },
    { { 4096, 1, 1 }, Nelvik_Plan1D, 32, 1 },
    { { 1u << 16, 1, 1 }, Nelvik_Plan1D, 16, 1 },
    { { 8192, 1, 1 }, Nelvik_Plan1D, 8, 1 },
    // Passes along y and z with narrow groups.
    { { 1, 1024, 1 }, Nelvik_Plan2D, 16, 2 },
    { { 16, 256, 1 }, Nelvik_Plan2D, 64, 2 },
    { { 4096, 8, 1 }, Nelvik_Plan2D, 32, 1 },
    { { 4, 8, 256 }, Nelvik_Plan3D, 64, 2 },
    { { 1, 2, 4096 }, Nelvik_Plan3D, 8, 1 },
  };
  for (const auto &c : cases)
    for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
      {
        SCOPED_TRACE (testing::Message () << c.n.x << "x" << c.n.y << "x" << c.n.z << " limit " << c.limit
                                          << (format ? " interleaved" : " split"));
        nelvik_plan *plan = planWithLimit (c.n, c.dim, format, c.limit);
        ASSERT_NE (plan, nullptr);
        // Confirms that the lowered limit really shaped the chain; otherwise the accuracy checks
        // below could pass on the device's ordinary kernels.
        for (const kernel_info_t *k = plan->kernel_list; k; k = k->next)
          EXPECT_LE (k->items_per_group, c.limit) << k->name;
        const size_t total = (size_t) c.n.x * c.n.y * c.n.z * c.batch;
        const double tolerance = 2e-6 * (std::log2 ((double) c.n.x * c.n.y * c.n.z) + 1);
        auto input = randomData (total, c.limit + c.n.x);
        // One plan serves all four combinations of placement and direction, so this also shows
        // that a plan can be reused with either sign and with other buffers.
        for (bool inPlace : { false, true })
          for (int dir : { -1, 1 })
            EXPECT_LT (relativeError (run (plan, format, input, c.batch, dir, inPlace),
                           reference (input, c.n, c.batch, dir)),
                tolerance)
                << "dir " << dir << (inPlace ? " in place" : " out of place");
        Nelvik_DestroyPlan (plan);
      }
}

// Runs KERNEL over GLOBAL work items and reads OUT into HOST.
void
runAndRead (cl_kernel kernel, size_t global, cl_mem out, std::vector<float> &host)
{
  // The runtime picks the group size, which suits the small test kernels here: they use only the
  // global id and no local memory. HOST must already have the length to be read.
  EXPECT_EQ (
      clEnqueueNDRangeKernel (device ().queue, kernel, 1, nullptr, &global, nullptr, 0, nullptr, nullptr),
      CL_SUCCESS);
  EXPECT_EQ (clEnqueueReadBuffer (
                 device ().queue, out, CL_TRUE, 0, host.size () * 4, host.data (), 0, nullptr, nullptr),
      CL_SUCCESS);
}

// Every butterfly of the base text, radix 32 among them, which no chain of
// the planner uses: an impulse at a[n] becomes exp(i dir 2 pi n k / R) at
// a[k], in natural order, for both directions.
TEST (KernelTextOnDevice, ButterfliesComputeTheirTransforms)
{
  ASSERT_NE (device ().context, nullptr);
  const int radices[] = { 2, 4, 8, 16, 32 };
  std::string text = kernelPreambleText;
  for (int R : radices)
    {
      // Builds one kernel per radix. Work item n puts a one at position n, runs the butterfly and
      // writes its R outputs as row n of an R by R table. A butterfly is linear, so its responses
      // to all R impulses determine it completely.
      const std::string r = std::to_string (R);
      text += "__kernel void butterfly" + r
              + "(__global float2 *out, int dir)\n{\n"
                "    int n = get_global_id(0);\n"
                "    float2 a["
              + r + "];\n    for (int k = 0; k < " + r
              + "; k++)\n"
                "        a[k] = (float2)(k == n ? 1.0f : 0.0f, 0.0f);\n"
                "    fftKernel"
              + r + "(a, dir);\n    for (int k = 0; k < " + r + "; k++)\n        out[n * " + r
              + " + k] = a[k];\n}\n";
    }
  cl_int err;
  const char *source = text.c_str ();
  cl_program program = clCreateProgramWithSource (device ().context, 1, &source, nullptr, &err);
  ASSERT_EQ (err, CL_SUCCESS);
  ASSERT_EQ (clBuildProgram (program, 1, &device ().device, "-cl-mad-enable", nullptr, nullptr), CL_SUCCESS);
  for (int R : radices)
    for (int dir : { -1, 1 })
      {
        SCOPED_TRACE (testing::Message () << "radix " << R << " dir " << dir);
        cl_kernel kernel = clCreateKernel (program, ("butterfly" + std::to_string (R)).c_str (), &err);
        ASSERT_EQ (err, CL_SUCCESS);
        // Filled with -7, which no root of unity comes near, so an output that is not written
        // cannot pass.
        std::vector<float> host (2 * R * R, -7.0f);
        Buffers b;
        cl_mem out = b.make (host.size () * 4, host.data ());
        EXPECT_EQ (clSetKernelArg (kernel, 0, sizeof out, &out), CL_SUCCESS);
        EXPECT_EQ (clSetKernelArg (kernel, 1, sizeof dir, &dir), CL_SUCCESS);
        runAndRead (kernel, R, out, host);
        for (int n = 0; n < R; n++)
          for (int k = 0; k < R; k++)
            {
              // For R = 4, dir = 1, n = 1 and k = 1 this is i, a quarter turn, expected in the two
              // floats from index 2 * (1 * 4 + 1) = 10.
              const cplx want = std::polar (1.0, dir * 2.0 * M_PI * n * k / R);
              const size_t at = 2 * (n * R + k);
              EXPECT_NEAR (host[at], want.real (), 1e-6) << n << " " << k;
              EXPECT_NEAR (host[at + 1], want.imag (), 1e-6) << n << " " << k;
            }
        clReleaseKernel (kernel);
      }
  clReleaseProgram (program);
}

// The twiddle tables of plans for CPU devices: twiddle(j, dir) is
// exp(i dir 2 pi j / order) to a few units in the last place, for one,
// two and three tables, past the orders the transforms above reach.
TEST (KernelTextOnDevice, TwiddleTablesHoldTheRootsOfUnity)
{
  ASSERT_NE (device ().context, nullptr);
  for (unsigned int order : { 2u, 16u, 2048u, 4096u, 1u << 21, 1u << 22, 1u << 23, 1u << 30 })
    {
      SCOPED_TRACE (testing::Message () << "order " << order);
      std::string text = kernelPreambleText;
      emitTwiddleTables (text, order);
      text += "__kernel void roots(__global const int *j, "
              "__global float2 *out, int dir)\n{\n"
              "    int n = get_global_id(0);\n"
              "    out[n] = twiddle(j[n], dir);\n}\n";
      // The ends of the range and the quarter turns, where sine and cosine are 0, 1 or -1. For
      // order 16 these are 0, 1, 15, 8, 4 and 12. For order 2 the quarters round down to 0, which
      // is still a valid index.
      std::vector<cl_int> js = { 0, 1, (cl_int) order - 1, (cl_int) (order / 2), (cl_int) (order / 4),
        (cl_int) (3 * (order / 4)) };
      std::mt19937 gen (order);
      // Brings the list to 256 indices. Every order here is a power of two, so the remainder
      // favours no index.
      for (int k = 0; k < 250; k++)
        js.push_back ((cl_int) (gen () % order));
      cl_int err;
      const char *source = text.c_str ();
      cl_program program = clCreateProgramWithSource (device ().context, 1, &source, nullptr, &err);
      ASSERT_EQ (err, CL_SUCCESS);
      ASSERT_EQ (
          clBuildProgram (program, 1, &device ().device, "-cl-mad-enable", nullptr, nullptr), CL_SUCCESS);
      cl_kernel kernel = clCreateKernel (program, "roots", &err);
      ASSERT_EQ (err, CL_SUCCESS);
      for (int dir : { -1, 1 })
        {
          // New buffers for each direction, so the output starts from the filler values again and
          // results of the first direction cannot stand in for the second.
          Buffers b;
          std::vector<float> host (2 * js.size (), -7.0f);
          cl_mem in = b.make (js.size () * sizeof (cl_int), js.data ());
          cl_mem out = b.make (host.size () * 4, host.data ());
          clSetKernelArg (kernel, 0, sizeof in, &in);
          clSetKernelArg (kernel, 1, sizeof out, &out);
          clSetKernelArg (kernel, 2, sizeof dir, &dir);
          runAndRead (kernel, js.size (), out, host);
          for (size_t n = 0; n < js.size (); n++)
            {
              const cplx want = std::polar (1.0, dir * 2.0 * M_PI * (double) js[n] / (double) order);
              // The distance in the complex plane. Floats just below 1 are about 6e-8 apart, so
              // the bound allows roughly five such steps.
              EXPECT_LT (std::abs (cplx (host[2 * n], host[2 * n + 1]) - want), 3e-7)
                  << "j " << js[n] << " dir " << dir;
            }
        }
      clReleaseKernel (kernel);
      clReleaseProgram (program);
    }
}

TEST (PlanExecution, TemporaryBufferFollowsTheBatchSize)
{
  ASSERT_NE (device ().context, nullptr);
  nelvik_plan *plan = Nelvik_CreatePlan (
      device ().context, { 8192, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  ASSERT_NE (plan, nullptr);
  // Creation does not know the batch size, so the temporary buffer must not exist before the first
  // execution.
  EXPECT_EQ (plan->temp_buffer, nullptr);
  auto input = randomData (8192 * 4, 1);
  run (plan, Nelvik_InterleavedLayout, input, 4, -1, false);
  cl_mem first = plan->temp_buffer;
  ASSERT_NE (first, nullptr);
  // Four sets of 8192 elements at 8 bytes each, 262144 bytes.
  EXPECT_EQ (bufferSize (first), 8192u * 4 * 8);
  run (plan, Nelvik_InterleavedLayout, input, 4, -1, false);
  // The same batch size must reuse the buffer, so the handle stays the same.
  EXPECT_EQ (plan->temp_buffer, first);
  input.resize (8192 * 2);
  run (plan, Nelvik_InterleavedLayout, input, 2, -1, false);
  // A smaller batch replaces the buffer as well, leaving 131072 bytes. The size is compared and
  // not the handle, because a new buffer may get the address of a released one.
  EXPECT_EQ (bufferSize (plan->temp_buffer), 8192u * 2 * 8);
  Nelvik_DestroyPlan (plan);

  // A chain that runs in place everywhere needs no temporary buffer.
  plan = Nelvik_CreatePlan (
      device ().context, { 1024, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  run (plan, Nelvik_InterleavedLayout, randomData (1024, 2), 1, -1, false);
  EXPECT_EQ (plan->temp_buffer, nullptr);
  Nelvik_DestroyPlan (plan);
}

TEST (PlanExecution, TwistMultipliesByTheTwiddles)
{
  ASSERT_NE (device ().context, nullptr);
  for (auto format : { Nelvik_InterleavedLayout, Nelvik_SplitLayout })
    {
      nelvik_plan *plan = Nelvik_CreatePlan (device ().context, { 16, 1, 1 }, Nelvik_Plan1D, format, nullptr);
      ASSERT_NE (plan, nullptr);
      // The twist takes its shape from these arguments and not from the plan's 16 points; 200
      // columns show that it needs no power of two either.
      const cl_uint rows = 8, cols = 200, startRow = 2, count = 3;
      auto data = randomData (rows * cols, 5);
      // Both layouts are filled from the same data, so one expected result serves both branches.
      std::vector<float> re (data.size ()), im (data.size ()), pairs (2 * data.size ());
      for (size_t i = 0; i < data.size (); i++)
        {
          re[i] = pairs[2 * i] = data[i].real ();
          im[i] = pairs[2 * i + 1] = data[i].imag ();
        }
      Buffers b;
      cl_command_queue q = device ().queue;
      std::vector<cplx> got (data.size ());
      if (format == Nelvik_InterleavedLayout)
        {
          cl_mem m = b.make (pairs.size () * 4, pairs.data ());
          ASSERT_EQ (Nelvik_1DTwistInterleaved (plan, q, m, rows, cols, startRow, count, Nelvik_SignInverse),
              CL_SUCCESS);
          clEnqueueReadBuffer (q, m, CL_TRUE, 0, pairs.size () * 4, pairs.data (), 0, nullptr, nullptr);
          for (size_t i = 0; i < got.size (); i++)
            got[i] = cplx (pairs[2 * i], pairs[2 * i + 1]);
        }
      else
        {
          cl_mem mr = b.make (re.size () * 4, re.data ());
          cl_mem mi = b.make (im.size () * 4, im.data ());
          ASSERT_EQ (Nelvik_1DTwistPlannar (plan, q, mr, mi, rows, cols, startRow, count, Nelvik_SignInverse),
              CL_SUCCESS);
          clEnqueueReadBuffer (q, mr, CL_TRUE, 0, re.size () * 4, re.data (), 0, nullptr, nullptr);
          clEnqueueReadBuffer (q, mi, CL_TRUE, 0, im.size () * 4, im.data (), 0, nullptr, nullptr);
          for (size_t i = 0; i < got.size (); i++)
            got[i] = cplx (re[i], im[i]);
        }
      // The block starts at the buffer's first element and holds COUNT
      // rows; everything after it is untouched.
      std::vector<cplx> want = data;
      // The element in column i of block row j turns by i * (startRow + j) / (rows * cols) of a
      // full circle. For j = 1 and i = 100 that is 100 * 3 / 1600, or 67.5 degrees. Leaving
      // startRow out would show at once, as the block starts at row 2 of the matrix.
      for (cl_uint j = 0; j < count; j++)
        for (cl_uint i = 0; i < cols; i++)
          want[j * cols + i] *= std::polar (1.0, 2 * M_PI * i * (startRow + j) / (rows * cols));
      // Compares the whole buffer, so the five rows behind the block count too and any change to
      // them raises the error.
      EXPECT_LT (relativeError (got, want), 1e-5);
      Nelvik_DestroyPlan (plan);
    }
}

TEST (PlanDump, ListsTheChainAndTheProgram)
{
  ASSERT_NE (device ().context, nullptr);
  nelvik_plan *plan = Nelvik_CreatePlan (
      device ().context, { 8192, 1, 1 }, Nelvik_Plan1D, Nelvik_InterleavedLayout, nullptr);
  ASSERT_NE (plan, nullptr);
  char *text = nullptr;
  size_t size = 0;
  // The stream writes into memory it allocates itself. The pointer and the size are reliable only
  // after a flush or close, so fclose has to come before the string is built, and the memory must
  // then be freed here.
  FILE *f = open_memstream (&text, &size);
  Nelvik_DumpPlan (plan, f);
  fclose (f);
  std::string dump (text, size);
  free (text);
  // A search backwards from position 0 can match only at the very start, so the chain must come
  // first in the dump. The global sizes are groups times group size for one set: 2 * 256 = 512 and
  // 64 * 64 = 4096.
  EXPECT_EQ (dump.rfind ("Run kernel fft0 with global dim = {512*BatchSize}, "
                         "local dim={256}\n"
                         "Run kernel fft1 with global dim = {4096*BatchSize}, "
                         "local dim={64}\n",
                 0),
      0u);
  EXPECT_NE (dump.find ("__kernel void fft1("), std::string::npos);
  Nelvik_DestroyPlan (plan);
}

} // namespace
