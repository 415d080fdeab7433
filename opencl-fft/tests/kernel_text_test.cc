// The generated kernel text: emitters, radix choices and the planner's
// chains, checked line by line where the layout is fixed.
#include "fft-internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string>
lines (const std::string &text)
{
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size ())
    {
      size_t end = text.find ('\n', start);
      if (end == std::string::npos)
        end = text.size ();
      out.push_back (text.substr (start, end - start + 1));
      start = end + 1;
    }
  return out;
}

bool
contains (const std::string &text, const std::string &piece)
{
  return text.find (piece) != std::string::npos;
}

TEST (KernelText, DecimalStrings)
{
  EXPECT_EQ (toDecimalString (0), "0");
  EXPECT_EQ (toDecimalString (1024), "1024");
  EXPECT_EQ (toDecimalString (-1), "-1");
}

TEST (KernelText, HeadDeclarationsAndElementAccess)
{
  std::string text;
  emitKernelHead (text, "fft0", Nelvik_InterleavedLayout);
  EXPECT_EQ (text, "__kernel void fft0(__global float2 *in, __global float2 "
                   "*out, int dir, int S)\n");
  text.clear ();
  emitKernelHead (text, "fft3", Nelvik_SplitLayout);
  EXPECT_EQ (text, "__kernel void fft3(__global float *in_real, __global "
                   "float *in_imag, __global float *out_real, __global float "
                   "*out_imag, int dir, int S)\n");

  text.clear ();
  emitKernelVariables (text, 16);
  auto l = lines (text);
  ASSERT_EQ (l.size (), 8u);
  EXPECT_EQ (l[5], "    float2 a[16];\n");

  text.clear ();
  emitElementLoad (text, 3, 48, Nelvik_SplitLayout);
  EXPECT_EQ (text, "        a[3].x = in_real[48];\n"
                   "        a[3].y = in_imag[48];\n");
  text.clear ();
  emitElementStore (text, 0, 0, Nelvik_InterleavedLayout);
  EXPECT_EQ (text, "        out[0] = a[0];\n");
}

struct RadixCase {
  unsigned int n, max;
  std::vector<unsigned int> radices;
};

TEST (KernelText, RadixSplits)
{
  const RadixCase cases[] = {
    { 1024, 0, { 16, 16, 4 } },
    { 4096, 16, { 16, 16, 16 } },
    { 32, 16, { 16, 2 } },
    { 8, 16, { 8 } },
    { 3000, 0, {} },
    { 2048, 0, { 8, 8, 8, 4 } },
    { 256, 0, { 4, 4, 4, 4 } },
    { 16, 0, { 8, 2 } },
    { 2048, 16, { 16, 16, 8 } },
  };
  for (const auto &c : cases)
    {
      unsigned int radices[32], count = 99;
      splitIntoRadices (c.n, radices, &count, c.max);
      EXPECT_EQ (std::vector<unsigned int> (radices, radices + count), c.radices) << c.n << " max " << c.max;
    }
}

TEST (KernelText, GlobalRadixInfo)
{
  struct {
    int n;
    std::vector<int> radix, r1, r2;
  } cases[] = {
    { 64, { 64 }, { 8 }, { 8 } },
    { 256, { 128, 2 }, { 16, 2 }, { 8, 1 } },
    { 4096, { 128, 32 }, { 16, 8 }, { 8, 4 } },
    { 1 << 21, { 128, 128, 128 }, { 16, 16, 16 }, { 8, 8, 8 } },
    { 16, { 16 }, { 4 }, { 4 } },
  };
  for (const auto &c : cases)
    {
      int radix[10] = {}, R1[10] = {}, R2[10] = {}, count = 0;
      getGlobalRadixInfo (c.n, radix, R1, R2, &count);
      EXPECT_EQ (std::vector<int> (radix, radix + count), c.radix) << c.n;
      EXPECT_EQ (std::vector<int> (R1, R1 + count), c.r1) << c.n;
      EXPECT_EQ (std::vector<int> (R2, R2 + count), c.r2) << c.n;
    }
}

TEST (KernelText, ButterfliesAndTwiddles)
{
  std::string text;
  emitButterflyCalls (text, 4, 2);
  EXPECT_EQ (text, "    fftKernel4(a+0, dir);\n    fftKernel4(a+4, dir);\n");

  text.clear ();
  emitTwiddleMultiplies (text, 2, 1, 1, 16, 8);
  EXPECT_EQ (text, "    angf = (float) ii;\n"
                   "    ang = dir * ( 2.0f * M_PI * 1.0f / 16.0f ) * angf;\n"
                   "    w = (float2)(native_cos(ang), native_sin(ang));\n"
                   "    a[1] = complexMul(a[1], w);\n");

  text.clear ();
  emitTwiddleMultiplies (text, 2, 2, 4, 16, 8);
  EXPECT_TRUE (contains (text, "    angf = (float) ((8 + ii) >>2);\n"));

  text.clear ();
  emitTwiddleMultiplies (text, 16, 1, 1, 16, 8);
  size_t count = 0;
  for (const auto &line : lines (text))
    count += contains (line, "complexMul");
  EXPECT_EQ (count, 15u);
}

TEST (KernelText, LocalPadding)
{
  struct {
    int W, Nb, F, X, R;
    int rowPad, blockPad, floats;
  } cases[] = {
    { 64, 1, 64, 1, 4, 4, 0, 272 },    // 256: 4,4,4,4 first exchange
    { 16, 1, 16, 4, 8, 2, 0, 576 },    // 128: 8,4,4 first exchange
    { 16, 8, 32, 4, 4, 8, 0, 640 },    // 128: second exchange
    { 4, 1, 4, 16, 16, 1, 4, 1340 },   // 64: 16,4
    { 64, 1, 64, 1, 16, 1, 0, 1040 },  // 1024: first exchange
    { 64, 16, 64, 1, 16, 0, 0, 1024 }, // 1024: second exchange
  };
  for (const auto &c : cases)
    {
      int rowPad = -1, blockPad = -1;
      EXPECT_EQ (computeLocalPadding (c.W, c.Nb, c.F, c.X, c.R, 16, &rowPad, &blockPad), c.floats);
      EXPECT_EQ (rowPad, c.rowPad);
      EXPECT_EQ (blockPad, c.blockPad);
    }
}

TEST (KernelText, LocalExchangeOf256Points)
{
  std::string text;
  emitLocalStoreIndex (text, 64, 1, 4, 4, 0);
  EXPECT_EQ (text, "    lMemStore = sMem + ii;\n");
  text.clear ();
  emitLocalLoadIndex (text, 1, 4, 64, 64, 1, 4, 0);
  EXPECT_EQ (text, "    j = ii & 3;\n    i = ii >> 2;\n"
                   "    lMemLoad = sMem + mad24(j, 68, i);\n");
  text.clear ();
  emitLocalStores (text, 1, 4, 64, 64, 4, "x");
  EXPECT_EQ (text, "    lMemStore[0] = a[0].x;\n    lMemStore[68] = a[1].x;\n"
                   "    lMemStore[136] = a[2].x;\n"
                   "    lMemStore[204] = a[3].x;\n"
                   "    barrier(CLK_LOCAL_MEM_FENCE);\n");
  text.clear ();
  emitLocalLoads (text, 256, 4, 4, 1, 4, 64, 64, 4, "x");
  EXPECT_EQ (text, "    a[0].x = lMemLoad[0];\n    a[1].x = lMemLoad[16];\n"
                   "    a[2].x = lMemLoad[32];\n    a[3].x = lMemLoad[48];\n"
                   "    barrier(CLK_LOCAL_MEM_FENCE);\n");
  text.clear ();
  emitLocalLoadIndex (text, 1, 16, 64, 16, 1, 0, 0);
  EXPECT_EQ (text, "    j = ii;\n    i = 0;\n"
                   "    lMemLoad = sMem + mad24(j, 64, i);\n");
}

TEST (KernelText, GlobalLoadAndStoreCases)
{
  // Case C: N = 8, R = 8, W = 1, X = 64.
  std::string text;
  EXPECT_EQ (emitGlobalLoads (text, 8, 1, 64, 8, 16, Nelvik_InterleavedLayout), 576);
  EXPECT_EQ (text.rfind ("        s = S & 63;\n", 0), 0u);
  EXPECT_TRUE (contains (text, "    offset = mad24( groupId,  512, lId );\n"));
  EXPECT_TRUE (contains (text, "    jj += 8;\n"));
  EXPECT_TRUE (contains (text, "    lMemLoad = sMem + mul24( jj, 9);\n"));
  EXPECT_TRUE (contains (text, "    if(jj < s )\n        a[0] = in[0];\n"));
  text.clear ();
  EXPECT_EQ (emitGlobalStores (text, 8, 8, 8, 1, 64, 16, Nelvik_InterleavedLayout), 576);

  // Split form of case C: both component loads under the guard.
  text.clear ();
  emitGlobalLoads (text, 8, 1, 64, 8, 16, Nelvik_SplitLayout);
  EXPECT_TRUE (contains (text, "    if(jj < s ) {\n"
                               "        a[0].x = in_real[0];\n"
                               "        a[0].y = in_imag[0];\n    }\n"));

  // Case B: N = 64, R = 8, W = 8, X = 8.
  text.clear ();
  EXPECT_EQ (emitGlobalLoads (text, 64, 8, 8, 8, 16, Nelvik_InterleavedLayout), 576);
  size_t guards = 0, steps = 0;
  for (const auto &line : lines (text))
    {
      guards += line == "    if( jj < s ) {\n";
      steps += line == "    jj += 4;\n";
    }
  EXPECT_EQ (guards, 2u);
  EXPECT_EQ (steps, 1u);
  text.clear ();
  EXPECT_EQ (emitGlobalStores (text, 64, 8, 8, 8, 8, 16, Nelvik_InterleavedLayout), 576);

  // Case A: N = 128, R = 8, W = 16, X = 4.
  text.clear ();
  EXPECT_EQ (emitGlobalLoads (text, 128, 16, 4, 8, 16, Nelvik_InterleavedLayout), 0);
  std::string expected = "        s = S & 3;\n"
                         "    ii = lId & 15;\n"
                         "    jj = lId >> 4;\n"
                         "    if( !s || (groupId < get_num_groups(0)-1) || (jj < s) ) {\n"
                         "        offset = mad24( mad24(groupId, 4, jj), 128, ii );\n"
                         "        in += offset;\n"
                         "        out += offset;\n";
  for (int k = 0; k < 8; k++)
    expected += "        a[" + std::to_string (k) + "] = in[" + std::to_string (16 * k) + "];\n";
  expected += "    }\n";
  EXPECT_EQ (text, expected);

  // X = 1 with W >= C: no s line and no guard.
  text.clear ();
  emitGlobalLoads (text, 1024, 64, 1, 16, 16, Nelvik_InterleavedLayout);
  EXPECT_FALSE (contains (text, "s = S"));
  EXPECT_TRUE (contains (text, "    offset =  mad24(groupId, 1024, ii);\n"));

  // Stores after a last radix of 4 out of 16: p(k) = k/4 + (k%4)*4.
  text.clear ();
  emitGlobalStores (text, 1024, 16, 4, 64, 1, 16, Nelvik_InterleavedLayout);
  auto l = lines (text);
  ASSERT_EQ (l.size (), 16u);
  EXPECT_EQ (l[1], "        out[64] = a[4];\n");
  EXPECT_EQ (l[4], "        out[256] = a[1];\n");
}

// A plan record without a context, planned as creation would.
struct PlanFixture {
  nelvik_plan plan{};
  PlanFixture (cl_uint x, cl_uint y, cl_uint z, int dim, int format, cl_uint maxItems = 256, int cpu = 0)
  {
    plan.cpu_device = cpu;
    plan.n = { x, y, z };
    plan.dim = dim;
    plan.format = format;
    plan.max_local_fft_size = maxLocalFftSize (cpu);
    plan.max_work_item_per_workgroup = maxItems;
    plan.max_radix = 16;
    plan.coalesce_width = 16;
    plan.local_mem_banks = 16;
    generatePlanSource (&plan);
  }
  ~PlanFixture ()
  {
    for (kernel_info_t *k = plan.kernel_list; k;)
      {
        kernel_info_t *next = k->next;
        free (k->name);
        free (k);
        k = next;
      }
  }
  std::vector<kernel_info_t>
  chain () const
  {
    std::vector<kernel_info_t> out;
    for (kernel_info_t *k = plan.kernel_list; k; k = k->next)
      out.push_back (*k);
    return out;
  }
};

struct ChainEntry {
  std::string name;
  kernel_dir_t dir;
  cl_uint items, localFloats;
  int groups, perGroup, inPlace;
};

TEST (Planner, Chains)
{
  struct {
    cl_uint x, y, z;
    int dim;
    cl_uint maxItems;
    int needsTemp;
    std::vector<ChainEntry> chain;
  } cases[] = {
    { 2, 1, 1, 0, 256, 0, { { "fft0", kernel_dir_x, 64, 192, 1, 64, 1 } } },
    { 16, 1, 1, 0, 256, 0, { { "fft0", kernel_dir_x, 64, 768, 1, 32, 1 } } },
    { 2048, 1, 1, 0, 256, 0, { { "fft0", kernel_dir_x, 256, 2112, 1, 1, 1 } } },
    { 2048, 1, 1, 0, 128, 0, { { "fft0", kernel_dir_x, 128, 2064, 1, 1, 1 } } },
    { 4096, 1, 1, 0, 256, 1,
        { { "fft0", kernel_dir_x, 128, 2064, 2, 1, 0 }, { "fft1", kernel_dir_x, 64, 512, 8, 1, 0 } } },
    { 1024, 1024, 1, 1, 256, 1,
        { { "fft0", kernel_dir_x, 64, 1040, 1, 1, 1 }, { "fft1", kernel_dir_y, 128, 2048, 512, 1, 0 },
            { "fft2", kernel_dir_y, 256, 0, 512, 1, 0 } } },
    { 256, 64, 1, 1, 256, 0,
        { { "fft0", kernel_dir_x, 64, 272, 1, 1, 1 }, { "fft1", kernel_dir_y, 128, 1024, 16, 1, 1 } } },
    { 1, 8, 1, 1, 256, 0, { { "fft0", kernel_dir_y, 1, 9, 1, 1, 1 } } },
    { 1, 1, 1, 0, 256, 0, {} },
    { 4, 1, 8, 3, 256, 0,
        { { "fft0", kernel_dir_x, 64, 320, 1, 64, 1 }, { "fft1", kernel_dir_z, 4, 0, 1, 1, 1 } } },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c.x << "x" << c.y << "x" << c.z << " limit " << c.maxItems);
      PlanFixture f (c.x, c.y, c.z, c.dim, Nelvik_InterleavedLayout, c.maxItems);
      EXPECT_EQ (f.plan.planner_failed, 0);
      EXPECT_EQ (f.plan.needs_temp_buffer, c.needsTemp);
      auto chain = f.chain ();
      ASSERT_EQ (chain.size (), c.chain.size ());
      for (size_t i = 0; i < chain.size (); i++)
        {
          const auto &e = c.chain[i];
          EXPECT_EQ (chain[i].name, e.name);
          EXPECT_EQ (chain[i].dir, e.dir) << e.name;
          EXPECT_EQ (chain[i].items_per_group, e.items) << e.name;
          EXPECT_EQ (chain[i].local_mem_floats, e.localFloats) << e.name;
          EXPECT_EQ (chain[i].group_count, e.groups) << e.name;
          EXPECT_EQ (chain[i].transforms_per_group, e.perGroup) << e.name;
          EXPECT_EQ (chain[i].in_place, e.inPlace) << e.name;
        }
    }
}

// A plan for CPU devices: no coalescing transposes in the local-memory
// kernel, the same chains where a pass of 256 saves no sweep, one pass
// fewer where it does, first passes that store without a transpose through
// local memory, strided passes of wider groups, local arrays of
// float2 values, twiddle factors from the tables only, and local-memory
// kernels of one transform a group in scalar form: the real and imaginary
// parts of the registers in float arrays, no complex vector value in the
// kernel, and exchanges that alternate between two halves of the local
// array, so that no barrier follows the loads of an exchange.
TEST (Planner, ChainsForCpuDevices)
{
  // One kernel a line.
  // clang-format off
  struct
  {
    cl_uint x, y;
    int dim;
    std::vector<ChainEntry> chain;
    int format = Nelvik_InterleavedLayout;
    // The chain starts with the local-memory kernel (not global passes).
    bool localFirst = true;
  } cases[] = {
    // Short transforms load and store their elements directly: the local
    // array holds only the exchange between the radices 8 and 2.
    { 16, 1, 0, { { "fft0", kernel_dir_x, 64, 1536, 1, 32, 1 } } },
    // 4096 points stay in one local-memory kernel of radices 16, 16, 16.
    { 4096, 1, 0, { { "fft0", kernel_dir_x, 256, 16448, 1, 1, 1 } } },
    // From 32 points on, a transform has a group of its own, one work item
    // per butterfly of the first radix: 32 points (8, 4) in 4 items, and
    // the radices of 128, 256 and 2048 points with as few passes as radices
    // of up to 16 give (16 and 8; 16 and 16; 16, 16 and 8).
    { 32, 1, 0, { { "fft0", kernel_dir_x, 4, 80, 1, 1, 1 } } },
    { 128, 1, 0, { { "fft0", kernel_dir_x, 8, 288, 1, 1, 1 } } },
    { 256, 1, 0, { { "fft0", kernel_dir_x, 16, 544, 1, 1, 1 } } },
    { 2048, 1, 0, { { "fft0", kernel_dir_x, 128, 8256, 1, 1, 1 } } },
    { 2048, 1, 0, { { "fft0", kernel_dir_x, 128, 8256, 1, 1, 1 } }, Nelvik_SplitLayout },
    // 2 to 128 times 4096 points: the local kernel of 4096 points on
    // each residue (one group each, not in place), then one column pass
    // of radix 2 to 128 in the scalar form, 64 columns a group, in place,
    // in either layout.
    { 8192, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 2, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } } },
    { 65536, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 16, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } } },
    { 16384, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 4, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } },
      Nelvik_SplitLayout },
    { 32768, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 8, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } },
      Nelvik_SplitLayout },
    { 1u << 17, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 32, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } } },
    { 1u << 18, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 64, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } } },
    { 1u << 18, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 64, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } },
      Nelvik_SplitLayout },
    { 1u << 19, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 128, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 64, 1, 1 } } },
    // 256 to 2048 times 4096 points: the residue kernels, then the column
    // pass in two sweeps, as the columns of 256 to 2048 rows along y
    // take them: transforms of 16 to 128 points over rows of 16 times
    // 4096 points in place, then butterflies of radix 16 on blocks of 16
    // rows, out of place.
    { 1u << 20, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 256, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 1024, 1, 1 },
        { "fft2", kernel_dir_x, 64, 0, 1024, 1, 0 } } },
    { 1u << 22, 1, 0,
      { { "fft0", kernel_dir_x, 256, 16448, 1024, 1, 0 },
        { "fft1", kernel_dir_x, 64, 0, 1024, 1, 1 },
        { "fft2", kernel_dir_x, 64, 0, 4096, 1, 0 } },
      Nelvik_SplitLayout },
    // Columns of 256 to 2048 rows take two sweeps: the column kernel of
    // 16 times their length over rows of 16 times the x length, in place,
    // then butterflies of radix 16 on blocks of 16 rows, 64 columns a
    // group, out of place.
    { 1024, 1024, 1,
      { { "fft0", kernel_dir_x, 64, 4160, 1, 1, 1 },
        { "fft1", kernel_dir_y, 64, 0, 256, 1, 1 },
        { "fft2", kernel_dir_y, 64, 0, 1024, 1, 0 } } },
    // Columns of up to 128 rows take one kernel in place, a work item a
    // column and 64 columns a group (fewer on narrower rows), in either
    // layout.
    { 128, 128, 1,
      { { "fft0", kernel_dir_x, 8, 288, 1, 1, 1 },
        { "fft1", kernel_dir_y, 64, 0, 2, 1, 1 } },
      Nelvik_SplitLayout },
    { 128, 64, 1,
      { { "fft0", kernel_dir_x, 8, 288, 1, 1, 1 },
        { "fft1", kernel_dir_y, 64, 0, 2, 1, 1 } } },
    { 16, 128, 1,
      { { "fft0", kernel_dir_x, 64, 1536, 1, 1, 1 },
        { "fft1", kernel_dir_y, 16, 0, 1, 1, 1 } } },
    { 256, 256, 1,
      { { "fft0", kernel_dir_x, 16, 544, 1, 1, 1 },
        { "fft1", kernel_dir_y, 64, 0, 64, 1, 1 },
        { "fft2", kernel_dir_y, 64, 0, 64, 1, 0 } },
      Nelvik_SplitLayout },
    // Past 2048 rows, the global passes.
    { 16, 4096, 1,
      { { "fft0", kernel_dir_x, 64, 1536, 1, 32, 1 },
        { "fft1", kernel_dir_y, 128, 4096, 32, 1, 0 },
        { "fft2", kernel_dir_y, 64, 1024, 128, 1, 0 } } },
    { 64, 64, 1,
      { { "fft0", kernel_dir_x, 8, 144, 1, 1, 1 },
        { "fft1", kernel_dir_y, 64, 0, 1, 1, 1 } },
      Nelvik_SplitLayout },
  };
  // clang-format on
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c.x << "x" << c.y << " format " << c.format);
      PlanFixture f (c.x, c.y, 1, c.dim, c.format, 256, 1);
      EXPECT_EQ (f.plan.planner_failed, 0);
      auto chain = f.chain ();
      ASSERT_EQ (chain.size (), c.chain.size ());
      for (size_t i = 0; i < chain.size (); i++)
        {
          const auto &e = c.chain[i];
          EXPECT_EQ (chain[i].dir, e.dir) << e.name;
          EXPECT_EQ (chain[i].items_per_group, e.items) << e.name;
          EXPECT_EQ (chain[i].local_mem_floats, e.localFloats) << e.name;
          EXPECT_EQ (chain[i].group_count, e.groups) << e.name;
          EXPECT_EQ (chain[i].in_place, e.inPlace) << e.name;
        }
      const std::string &text = f.plan.source;
      const size_t kernels = text.find ("__kernel void fft0(");
      ASSERT_NE (kernels, std::string::npos);
      EXPECT_EQ (text.find ("native_cos", kernels), std::string::npos);
      EXPECT_TRUE (contains (text, "__constant float2 twiddleTable0["));
      EXPECT_TRUE (contains (text, "__local float2 sMem["));
      EXPECT_FALSE (contains (text, "__local float sMem["));
      EXPECT_FALSE (contains (text, "get_num_groups(0)-1) && s)"));
      // A column kernel along y holds its column in the scalar form,
      // without twiddle factors of its own.
      if (chain.back ().dir == kernel_dir_y && chain.back ().local_mem_floats == 0 && c.y <= 128)
        {
          const std::string head = "__kernel void " + c.chain.back ().name + "(";
          const std::string column = text.substr (text.find ("{\n", text.find (head)));
          EXPECT_TRUE (contains (column, "    float ar[" + std::to_string (c.y) + "], ai[")) << column;
          EXPECT_FALSE (contains (column, "float2")) << column;
          EXPECT_FALSE (contains (column, "twiddle")) << column;
        }
      if (c.localFirst && chain[0].transforms_per_group == 1)
        {
          // The local-memory kernel: from its head to the next one.
          const size_t end = text.find ("__kernel void fft1(", kernels);
          const std::string local = text.substr (kernels, end == std::string::npos ? end : end - kernels);
          EXPECT_TRUE (contains (local, "    float ar[")) << local;
          EXPECT_FALSE (contains (local, "float2 a[")) << local;
          EXPECT_FALSE (contains (local, "complexMul")) << local;
          for (size_t at = local.find ("    barrier("); at != std::string::npos;
               at = local.find ("    barrier(", at + 1))
            {
              const size_t line = local.rfind ('\n', at - 2);
              EXPECT_FALSE (contains (local.substr (line, at - line), "= lMemLoad[")) << local;
            }
          const std::string body = local.substr (local.find ("{\n"));
          EXPECT_FALSE (contains (body.substr (body.find ('\n', body.find ("sMem[")) + 1), "float2"))
              << local;
          // So is the column pass that follows the residue kernels, where
          // it does not go through local memory.
          if (c.dim == 0 && (c.chain.size () < 2 || c.chain[1].localFloats == 0))
            {
              EXPECT_FALSE (contains (text.substr (kernels), "float2 a["));
            }
        }
    }
}

TEST (Planner, ProgramLayout)
{
  PlanFixture split (64, 1, 1, 0, Nelvik_SplitLayout);
  EXPECT_TRUE (contains (split.plan.source, "Nelvik_1DTwistSplit("));
  EXPECT_FALSE (contains (split.plan.source, "Nelvik_1DTwistInterleaved"));
  EXPECT_EQ (split.plan.source.rfind (kernelPreambleText, 0), 0u);

  PlanFixture inter (64, 1, 1, 0, Nelvik_InterleavedLayout);
  EXPECT_TRUE (contains (inter.plan.source, "Nelvik_1DTwistInterleaved("));
  EXPECT_FALSE (contains (inter.plan.source, "Nelvik_1DTwistSplit"));

  // A kernel without local memory goes straight from the brace to the body.
  PlanFixture wide (1024, 1024, 1, 1, Nelvik_InterleavedLayout);
  EXPECT_TRUE (contains (wide.plan.source, "fft2(__global float2 *in, __global float2 *out, "
                                           "int dir, int S)\n{\n    int i, j, r,"));
  PlanFixture large (256, 1, 1, 0, Nelvik_InterleavedLayout);
  EXPECT_TRUE (contains (large.plan.source, "int dir, int S)\n{\n    __local float sMem[272];\n"));

  // The identity plan carries only the fixed texts.
  PlanFixture one (1, 1, 1, 0, Nelvik_InterleavedLayout);
  EXPECT_EQ (one.plan.source, std::string (kernelPreambleText) + interleavedTwistText);
}

TEST (Planner, WorkDimensions)
{
  PlanFixture f (256, 64, 1, 1, Nelvik_InterleavedLayout);
  auto chain = f.chain ();
  ASSERT_EQ (chain.size (), 2u);
  cl_int batch = 3;
  cl_uint global = 0, local = 0;
  getKernelWorkDimensions (&f.plan, &chain[0], &batch, &global, &local);
  EXPECT_EQ (batch, 192);
  EXPECT_EQ (global / local, 192u);
  EXPECT_EQ (local, 64u);
  batch = 3;
  getKernelWorkDimensions (&f.plan, &chain[1], &batch, &global, &local);
  EXPECT_EQ (batch, 3);
  EXPECT_EQ (global / local, 48u);
  EXPECT_EQ (local, 128u);

  // Transforms along x are rounded up to whole groups.
  PlanFixture g (2, 1, 1, 0, Nelvik_InterleavedLayout);
  kernel_info_t x = g.chain ()[0];
  batch = 3;
  getKernelWorkDimensions (&g.plan, &x, &batch, &global, &local);
  EXPECT_EQ (global / local, 1u);
}

TEST (Planner, LimitsTooLowForTheFixedChoicesAreReported)
{
  // Global passes need at least 8 work items per group.
  PlanFixture f (2048, 1, 1, 0, Nelvik_InterleavedLayout, 4);
  EXPECT_NE (f.plan.planner_failed, 0);
}

} // namespace
