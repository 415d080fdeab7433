/* The planner: the program text and kernel chain of a plan.  A transform
   along x that fits one work group is one local-memory kernel; every other
   transform is a chain of global-memory passes.  */
#include "fft-internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::string
nextKernelName (const nelvik_plan *plan)
{
  int count = 0;
  for (const kernel_info_t *k = plan->kernel_list; k; k = k->next)
    count++;
  return "fft" + toDecimalString (count);
}

kernel_info_t *
appendKernelRecord (nelvik_plan *plan, const std::string &name)
{
  auto *record = static_cast<kernel_info_t *> (std::calloc (1, sizeof (kernel_info_t)));
  char *copy = static_cast<char *> (std::malloc (name.size () + 1));
  if (!record || !copy)
    {
      std::free (record);
      std::free (copy);
      plan->planner_failed = 1;
      return nullptr;
    }
  std::memcpy (copy, name.c_str (), name.size () + 1);
  record->name = copy;
  record->dir = kernel_dir_x;
  record->in_place = 1;

  kernel_info_t **tail = &plan->kernel_list;
  while (*tail)
    tail = &(*tail)->next;
  *tail = record;
  return record;
}

void
appendKernelText (nelvik_plan *plan, const kernel_info_t *record, const std::string &body)
{
  emitKernelHead (plan->source, record->name, plan->format);
  plan->source += "{\n";
  /* Kernels that exchange whole complex values declare their local array
     as float2 values.  */
  if (record->local_mem_floats != 0 && plan->cpu_device)
    plan->source += "    __local float2 sMem[" + toDecimalString (record->local_mem_floats / 2) + "];\n";
  else if (record->local_mem_floats != 0)
    plan->source += "    __local float sMem[" + toDecimalString (record->local_mem_floats) + "];\n";
  plan->source += body;
  plan->source += "}\n";
}

/* A CPU keeps a transform of 4096 points (32 KiB) in its first-level
   cache: one local-memory kernel of three radix-16 passes beats two
   sweeps through global memory.  Longer transforms spill that cache and
   run slower in one work group there than in global passes.  */
cl_uint
maxLocalFftSize (int cpuDevice)
{
  return cpuDevice ? 4096 : 2048;
}

namespace {

bool
isPowerOfTwo (unsigned int v)
{
  return v != 0 && (v & (v - 1)) == 0;
}

/* The radices of the local-memory kernel of length N, or none when N does
   not fit the plan's limits.  */
unsigned int
localKernelRadices (const nelvik_plan *plan, unsigned int N, unsigned int *radices)
{
  unsigned int count = 0;
  splitIntoRadices (N, radices, &count, 0);
  /* A CPU runs a transform of up to 2048 points fastest in as few radix
     passes as radices of up to 16 give: every exchange between two passes
     reads the local array at positions that the device compiler turns
     into gathers.  128 points took half the time of the passes of 8, 4
     and 4, 256 points two fifths of that of four passes of 4, 2048 points
     five sixths of that of 8, 8, 8 and 4.  */
  if (plan->cpu_device)
    {
      static const struct {
        unsigned int n, count, radices[3];
      } cpu[] = { { 128, 2, { 16, 8 } }, { 256, 2, { 16, 16 } }, { 2048, 3, { 16, 16, 8 } } };
      for (const auto &row : cpu)
        if (row.n == N && plan->max_radix >= 16)
          {
            std::copy (row.radices, row.radices + row.count, radices);
            count = row.count;
          }
    }
  /* Lengths past the table (4096 on a CPU) take radices of the largest
     size.  */
  if (count == 0 && N <= plan->max_local_fft_size)
    splitIntoRadices (N, radices, &count, plan->max_radix);
  if (count == 0)
    return 0;
  if (N / radices[0] > plan->max_work_item_per_workgroup)
    splitIntoRadices (N, radices, &count, plan->max_radix);
  return count;
}

} // namespace

namespace {

/* The local-memory kernel of the x transforms, or, for ROWS > 1, of the
   first step of a transform of ROWS times its length N: each group
   transforms the N points of one residue n1 < ROWS, x[n1 + ROWS m] for
   m < N, and stores them as row n1 of N contiguous elements, for the
   column pass of generateColumnPassKernel to finish.  */
void
emitLocalMemKernel (nelvik_plan *plan, int N, int rows)
{
  unsigned int radixArray[32];
  const unsigned int numRadix = localKernelRadices (plan, N, radixArray);

  /* The fixed choices below hold for the default limits; a work-group limit
     lowered far enough by plan creation can break them.  */
  bool ok = (unsigned) N <= plan->max_work_item_per_workgroup * plan->max_radix && numRadix > 0
            && radixArray[0] <= plan->max_radix && N / radixArray[0] <= plan->max_work_item_per_workgroup;
  unsigned int product = 1;
  for (unsigned int r = 0; ok && r < numRadix; r++)
    {
      ok = isPowerOfTwo (radixArray[r]) && radixArray[r] <= 32;
      product *= radixArray[r];
    }
  const int R0 = ok ? radixArray[0] : 1;
  const int W = N / R0;
  /* A GPU group holds at least 64 work items, several short transforms
     to a group.  A CPU gives each transform of 32 points or more a group
     of its own, whose work items the device compiler runs in the lanes of
     its vector registers (the scalar form below): 32, 64 and 128 points
     took two to three fifths of the time of groups of several transforms
     of complex values.  */
  const int numWorkItemsPerWG = plan->cpu_device && N >= 32 ? W : std::max (W, 64);
  if (!ok || product != (unsigned) N || (unsigned) numWorkItemsPerWG > plan->max_work_item_per_workgroup)
    {
      plan->planner_failed = 1;
      return;
    }
  const int X = numWorkItemsPerWG / W;
  const int format = plan->format;
  const bool whole = plan->cpu_device != 0;

  std::string body;
  kernel_info_t *record = appendKernelRecord (plan, nextKernelName (plan));
  if (!record)
    return;
  record->group_count = 1;
  record->transforms_per_group = X;
  record->items_per_group = numWorkItemsPerWG;

  /* A group of one transform takes the scalar form; groups of several
     short transforms keep complex values, whose gathered loads and stores
     the scalar form would spread over twice as many accesses.  */
  if (whole && X == 1)
    {
      std::string tables;
      record->local_mem_floats = emitScalarLocalMemKernelBody (tables, body, record->name, N, rows,
          radixArray, numRadix, X, format, plan->local_mem_banks, twiddleOrder (plan));
      plan->source += tables;
      if (rows > 1)
        {
          record->group_count = rows;
          record->in_place = 0;
        }
      appendKernelText (plan, record, body);
      return;
    }

  /* The emitters count local elements: floats, or float2 values of two
     floats each for whole exchanges.  */
  cl_uint localFloats = 0;
  auto need = [&localFloats, whole] (int elements) {
    localFloats = std::max (localFloats, (cl_uint) elements * (whole ? 2 : 1));
  };

  emitKernelVariables (body, R0, whole);
  /* A CPU gains nothing from coalesced global accesses: its work items
     load and store their own elements directly, without the transposes
     through local memory that gather short transforms for a GPU.  */
  const int coalesce = whole ? 1 : (int) plan->coalesce_width;
  if (rows > 1)
    {
      /* One group per residue: its loads step ROWS elements through the
         transform, its stores fill row n1.  */
      record->group_count = rows;
      body += "    ii = lId;\n";
      body += "    jj = 0;\n";
      body += "    offset = mad24(groupId >> " + toDecimalString (log2Floor (rows)) + ", "
              + toDecimalString (N * rows) + ", groupId & " + toDecimalString (rows - 1) + ");\n";
      body += "    offset = mad24(ii, " + toDecimalString (rows) + ", offset);\n";
      if (format == Nelvik_InterleavedLayout)
        body += "        in += offset;\n";
      else
        body += "        in_real += offset;\n"
                "        in_imag += offset;\n";
      body += "    offset = mad24(groupId, " + toDecimalString (N) + ", ii);\n";
      if (format == Nelvik_InterleavedLayout)
        body += "        out += offset;\n";
      else
        body += "        out_real += offset;\n"
                "        out_imag += offset;\n";
      for (int k = 0; k < R0; k++)
        emitElementLoad (body, k, k * W * rows, format);
    }
  else
    need (emitGlobalLoads (body, N, W, X, R0, coalesce, format, whole));

  int Nb = 1, Lsub = N;
  for (unsigned int r = 0; r < numRadix; r++)
    {
      const int R = radixArray[r];
      const int G = R0 / R;
      const int F = N / R;
      const int Na = Nb * R;
      emitButterflyCalls (body, R, G);
      if (r + 1 == numRadix)
        break;
      if (whole)
        emitTableTwiddleMultiplies (body, R, G, Nb, Lsub, W, twiddleOrder (plan));
      else
        emitTwiddleMultiplies (body, R, G, Nb, Lsub, W);
      int rowPad, blockPad;
      need (computeLocalPadding (W, Nb, F, X, R, plan->local_mem_banks, &rowPad, &blockPad));
      emitLocalStoreIndex (body, F, X, R, rowPad, blockPad);
      emitLocalLoadIndex (body, Nb, R, F, W, X, rowPad, blockPad);
      const int Rn = radixArray[r + 1];
      for (const char *xy : exchangeParts (whole))
        {
          emitLocalStores (body, G, R, W, F, rowPad, xy);
          emitLocalLoads (body, N, R, Rn, Nb, Na, W, F, rowPad, xy);
        }
      Nb = Na;
      Lsub /= R;
    }
  need (emitGlobalStores (body, N, R0, radixArray[numRadix - 1], W, X, coalesce, format, whole));
  record->local_mem_floats = localFloats;
  if (rows > 1)
    record->in_place = 0;
  appendKernelText (plan, record, body);
}

/* A CPU transforms columns of up to 128 points along y in one sweep
   through memory, each work item one column in its registers, in the
   scalar form, whose loads and stores of neighbouring columns the device
   compiler joins into vector accesses.  Against the global passes, the y
   transforms of 128 by 64 and 128 by 128 points took about half the time
   in the interleaved layout, and a half to a third in the split one,
   whose strided passes lose their rows between neighbouring work items.
   Longer columns build too slowly: the straight-line code of 256 points
   took three times as long to build as that of 128, of 512 points four
   times as long again.  */
constexpr cl_uint maxColumnTransformLength = 128;

/* Columns of 256 to 2048 rows take two such sweeps, of 16 times up to
   128 points (generateColumnBlockKernels): against the global passes the
   2-D transforms of 256 x 256 and 512 x 512 points took half the time or
   less in either layout, 1024 x 1024 three fifths, at the build cost of
   two short column kernels.  */

/* A CPU computes a transform of N1 times 4096 points (N1 up to 128) as
   N1 local-memory kernels of 4096 points on the residues modulo N1, then
   one column pass of radix N1: two sweeps through memory, the first of
   them on 32 KiB rows that stay in the first-level cache, the second
   over blocks of 64 neighbouring columns, whose loads take whole cache
   lines.  The global passes of 128 points and more read one element a
   line at strides of up to 64 KiB, which map onto the same sets of the
   caches: against them, 2^17 points took half the time or less, 2^18
   four fifths.  N1 of 256 to 2048 (up to 2^23 points) take the column
   pass in the two sweeps of generateColumnBlockKernels: 2^20 to 2^22
   points took half to two thirds of the time of the global passes.  */
bool
planCpuRowsAndColumns (nelvik_plan *plan, unsigned int n)
{
  const unsigned int rowLength = plan->max_local_fft_size;
  if (!plan->cpu_device || n <= rowLength || n % rowLength != 0 || plan->max_work_item_per_workgroup < 256)
    return false;
  const unsigned int rows = n / rowLength;
  if (rows > 16 * maxColumnTransformLength)
    return false;
  emitLocalMemKernel (plan, rowLength, rows);
  if (rows <= maxColumnTransformLength)
    generateColumnPassKernel (plan, rowLength, rows);
  else
    generateColumnBlockKernels (
        plan, rowLength, rows, std::min (64u, plan->max_work_item_per_workgroup), kernel_dir_x);
  return true;
}

} // namespace

void
generateLocalMemKernel (nelvik_plan *plan)
{
  emitLocalMemKernel (plan, plan->n.x, 1);
}

void
FFT1D (nelvik_plan *plan, kernel_dir_t dir)
{
  switch (dir)
    {
      case kernel_dir_x: {
        const unsigned int n = plan->n.x;
        if (planCpuRowsAndColumns (plan, n))
          break;
        if (n > plan->max_local_fft_size)
          generateGlobalPassKernels (plan, n, 1, kernel_dir_x);
        else if (n >= 2)
          {
            unsigned int radices[32];
            const unsigned int count = localKernelRadices (plan, n, radices);
            if (count == 0 || n / radices[0] > plan->max_work_item_per_workgroup)
              generateGlobalPassKernels (plan, n, 1, kernel_dir_x);
            else
              generateLocalMemKernel (plan);
          }
        break;
      }
    case kernel_dir_y:
      if (plan->n.y >= 2 && plan->cpu_device && plan->n.y <= maxColumnTransformLength)
        generateColumnTransformKernel (
            plan, plan->n.x, plan->n.y, std::min ({ plan->n.x, 64u, plan->max_work_item_per_workgroup }));
      else if (plan->n.y >= 2 && plan->cpu_device && plan->n.y <= 16 * maxColumnTransformLength)
        generateColumnBlockKernels (
            plan, plan->n.x, plan->n.y, std::min ({ plan->n.x, 64u, plan->max_work_item_per_workgroup }));
      else if (plan->n.y >= 2)
        generateGlobalPassKernels (plan, plan->n.y, plan->n.x, kernel_dir_y);
      break;
    case kernel_dir_z:
      if (plan->n.z >= 2)
        generateGlobalPassKernels (plan, plan->n.z, plan->n.x * plan->n.y, kernel_dir_z);
      break;
    }
}

unsigned int
twiddleOrder (const nelvik_plan *plan)
{
  unsigned int order = plan->n.x;
  if (plan->dim == Nelvik_Plan2D || plan->dim == Nelvik_Plan3D)
    order = std::max (order, plan->n.y);
  if (plan->dim == Nelvik_Plan3D)
    order = std::max (order, plan->n.z);
  return order;
}

void
generatePlanSource (nelvik_plan *plan)
{
  plan->needs_temp_buffer = 0;
  plan->source += kernelPreambleText;
  plan->source += plan->format == Nelvik_SplitLayout ? splitTwistText : interleavedTwistText;
  if (plan->cpu_device && twiddleOrder (plan) >= 2)
    {
      emitTwiddleTables (plan->source, twiddleOrder (plan));
      emitScalarTwiddleTables (plan->source, twiddleOrder (plan));
    }
  switch (plan->dim)
    {
    case Nelvik_Plan1D:
      FFT1D (plan, kernel_dir_x);
      break;
    case Nelvik_Plan2D:
      FFT1D (plan, kernel_dir_x);
      FFT1D (plan, kernel_dir_y);
      break;
    case Nelvik_Plan3D:
      FFT1D (plan, kernel_dir_x);
      FFT1D (plan, kernel_dir_y);
      FFT1D (plan, kernel_dir_z);
      break;
    default:
      return;
    }
  for (const kernel_info_t *k = plan->kernel_list; k; k = k->next)
    if (!k->in_place)
      plan->needs_temp_buffer = 1;
}
