/* Global-memory passes: one kernel per radix, each reading its input from
   and writing its output to global memory.  */
#include "fft-internal.h"

#include <algorithm>

namespace {

/* The passes of getGlobalRadixInfo with radix BASE instead of 128.  */
void
splitIntoPassRadices (int n, int base, int *radix, int *R1, int *R2, int *count)
{
  const int baseRadix = std::min (n, base);
  int numR = 0;
  int N = n;
  while (N > baseRadix)
    {
      N /= baseRadix;
      numR++;
    }
  for (int i = 0; i < numR; i++)
    radix[i] = baseRadix;
  radix[numR] = N;
  numR++;
  *count = numR;

  for (int i = 0; i < numR; i++)
    {
      const int B = radix[i];
      if (B <= 8)
        {
          R1[i] = B;
          R2[i] = 1;
          continue;
        }
      int r1 = 2, r2 = B / r1;
      while (r2 > r1)
        {
          r1 *= 2;
          r2 = B / r1;
        }
      R1[i] = r1;
      R2[i] = r2;
    }
}

/* The passes of a CPU device: radix 256 (16 by 16) where that saves a
   whole pass over the data (2^15, 2^16, 2^22 ... points), else those of
   getGlobalRadixInfo.  A pass is a sweep through memory, and a CPU's
   work items may keep 16 values each.  Radix 256 spreads over 16 work
   items: a work-group limit below that keeps the radices of 128.  */
void
cpuPassRadices (int n, int maxItems, int *radix, int *R1, int *R2, int *count)
{
  const int bits = log2Floor ((unsigned) n);
  if (maxItems >= 16 && (bits + 7) / 8 < (bits + 6) / 7)
    splitIntoPassRadices (n, 256, radix, R1, R2, count);
  else
    splitIntoPassRadices (n, 128, radix, R1, R2, count);
}

/* The passes of a CPU device along y and z in the split layout.  A work
   item of a strided pass reads and writes the rows of its columns in two
   arrays each, at addresses a multiple of 4 KiB apart, that share one set
   of the first-level cache: from 16 rows on, the lines are lost between
   neighbouring work items, which read the same ones.  Passes of radix 32
   (8 by 4) or 16 (4 by 4) read few enough rows for that set to keep
   them, at the cost of a second pass where radix 128 or 256 would take
   one; lengths up to 64 keep their single pass.  */
void
splitColumnPassRadices (int n, int *radix, int *R1, int *R2, int *count)
{
  if (n <= 64 || n > 1024)
    {
      splitIntoPassRadices (n, 128, radix, R1, R2, count);
      return;
    }
  /* 256 is 16 by 16: a last pass of radix 8, unsplit, would read and
     write 8 rows of each array, slower than a second radix 16.  */
  splitIntoPassRadices (n, n == 256 ? 16 : 32, radix, R1, R2, count);
}

std::string
D (int v)
{
  return toDecimalString (v);
}

} // namespace

int
getGlobalRadixInfo (int n, int *radix, int *R1, int *R2, int *count)
{
  splitIntoPassRadices (n, 128, radix, R1, R2, count);
  return 0;
}

void
generateGlobalPassKernels (nelvik_plan *plan, int n, int innerStride, kernel_dir_t dir)
{
  const int maxThreadsPerBlock = plan->max_work_item_per_workgroup;
  const int maxArrayLen = plan->max_radix;
  const int format = plan->format;
  const bool strided = dir == kernel_dir_y || dir == kernel_dir_z;
  const bool whole = plan->cpu_device != 0;
  const unsigned int order = twiddleOrder (plan);

  int radix[10] = { 0 }, R1[10] = { 0 }, R2[10] = { 0 }, passCount = 0;
  if (whole && strided && format == Nelvik_SplitLayout)
    splitColumnPassRadices (n, radix, R1, R2, &passCount);
  else if (whole)
    cpuPassRadices (n, maxThreadsPerBlock, radix, R1, R2, &passCount);
  else
    getGlobalRadixInfo (n, radix, R1, R2, &passCount);

  int N = n;
  /* A CPU reads the columns of a strided pass in rows of up to 64
     neighbouring elements (a whole cache line for eight work items) and in
     fewer, larger groups.  */
  const int columnWidth = whole ? 4 * (int) plan->coalesce_width : (int) plan->coalesce_width;
  int groupWidth = strided ? std::min (innerStride, columnWidth) : (int) plan->coalesce_width;
  const int stride = strided ? innerStride : 1;

  for (int p = 0; p < passCount; p++)
    {
      int inStride = stride, outStride = stride;
      for (int q = 0; q < passCount; q++)
        if (q != p)
          inStride *= radix[q];
      for (int q = 0; q < p; q++)
        outStride *= radix[q];

      if (R2[p] == 1)
        groupWidth = maxThreadsPerBlock;
      groupWidth = std::min (groupWidth, inStride);
      const int threadsPerBlock = std::min (groupWidth * R2[p], maxThreadsPerBlock);
      groupWidth = threadsPerBlock / R2[p];

      if (groupWidth < 1 || R2[p] > R1[p] || R1[p] * R2[p] != radix[p] || R1[p] > maxArrayLen
          || threadsPerBlock > maxThreadsPerBlock)
        {
          plan->planner_failed = 1;
          return;
        }

      const int G = R1[p] / R2[p];
      const int loadStep = threadsPerBlock / groupWidth;
      const int groupsPerSet = inStride / groupWidth;
      const int lmemExchangePitch = radix[p] + 1;

      kernel_info_t *record = appendKernelRecord (plan, nextKernelName (plan));
      if (!record)
        return;
      /* A CPU stores the elements of a pass that writes whole transforms
         (an output stride of 1) straight from its work items: the
         transpose through local memory that makes a GPU's stores
         contiguous only costs it a barrier pair and a second copy.  */
      const bool transposeOut = outStride == 1 && !whole;
      if (transposeOut)
        record->local_mem_floats = (radix[p] + 1) * groupWidth;
      else if (R2[p] == 1)
        record->local_mem_floats = 0;
      else
        record->local_mem_floats = threadsPerBlock * R1[p];
      if (whole)
        record->local_mem_floats *= 2;
      record->group_count = groupsPerSet;
      record->transforms_per_group = 1;
      record->items_per_group = threadsPerBlock;
      record->dir = dir;
      record->in_place = (p == passCount - 1 && passCount % 2 == 1) ? 1 : 0;

      std::string body;
      emitKernelVariables (body, R1[p], whole);

      if (strided)
        {
          const int q = log2Floor ((unsigned) n * innerStride);
          body += "xNum = groupId >> " + D (log2Floor (groupsPerSet)) + ";\n";
          body += "groupId = groupId & " + D (groupsPerSet - 1) + ";\n";
          body += "indexIn = mad24(groupId, " + D (groupWidth) + ", xNum << " + D (q) + ");\n";
          body += "tid = mul24(groupId, " + D (groupWidth) + ");\n";
          body += "i = tid >> " + D (log2Floor (outStride)) + ";\n";
          body += "j = tid & " + D (outStride - 1) + ";\n";
          body
              += "indexOut = mad24(i, " + D (radix[p] * outStride) + ", j + " + "(xNum << " + D (q) + "));\n";
          body += "bNum = groupId;\n";
        }
      else
        {
          body += "bNum = groupId & " + D (groupsPerSet - 1) + ";\n";
          body += "xNum = groupId >> " + D (log2Floor (groupsPerSet)) + ";\n";
          body += "indexIn = mul24(bNum, " + D (groupWidth) + ");\n";
          body += "tid = indexIn;\n";
          body += "i = tid >> " + D (log2Floor (outStride)) + ";\n";
          body += "j = tid & " + D (outStride - 1) + ";\n";
          body += "indexOut = mad24(i, " + D (radix[p] * outStride) + ", j);\n";
          body += "indexIn += (xNum << " + D (log2Floor (n)) + ");\n";
          body += "indexOut += (xNum << " + D (log2Floor (n)) + ");\n";
        }

      body += "tid = lId;\n";
      body += "i = tid & " + D (groupWidth - 1) + ";\n";
      body += "j = tid >> " + D (log2Floor (groupWidth)) + ";\n";
      body += "indexIn += mad24(j, " + D (inStride) + ", i);\n";

      if (format != Nelvik_SplitLayout)
        {
          body += "in += indexIn;\n";
          for (int t = 0; t < R1[p]; t++)
            body += "a[" + D (t) + "] = in[" + D (t * loadStep * inStride) + "];\n";
        }
      else
        {
          body += "in_real += indexIn;\n";
          body += "in_imag += indexIn;\n";
          for (int t = 0; t < R1[p]; t++)
            body += "a[" + D (t) + "].x = in_real[" + D (t * loadStep * inStride) + "];\n";
          for (int t = 0; t < R1[p]; t++)
            body += "a[" + D (t) + "].y = in_imag[" + D (t * loadStep * inStride) + "];\n";
        }

      body += "fftKernel" + D (R1[p]) + "(a, dir);\n";

      if (R2[p] > 1)
        {
          for (int t = 1; t < R1[p]; t++)
            if (whole)
              body += "a[" + D (t) + "] = complexMul(a[" + D (t) + "], twiddle(" + D (t * (order / radix[p]))
                      + " * j, dir));\n";
            else
              {
                body += "ang = dir*(2.0f*M_PI*" + D (t) + "/" + D (radix[p]) + ")*j;\n";
                body += "w = (float2)(native_cos(ang), native_sin(ang));\n";
                body += "a[" + D (t) + "] = complexMul(a[" + D (t) + "], w);\n";
              }
          body += "indexIn = mad24(j, " + D (threadsPerBlock * G) + ", i);\n";
          body += "lMemStore = sMem + tid;\n";
          body += "lMemLoad = sMem + indexIn;\n";
          for (const char *xy : exchangeParts (whole))
            {
              for (int t = 0; t < R1[p]; t++)
                body += "lMemStore[" + D (t * threadsPerBlock) + "] = a[" + D (t) + "]" + part (xy) + ";\n";
              body += "barrier(CLK_LOCAL_MEM_FENCE);\n";
              for (int u = 0; u < G; u++)
                for (int v = 0; v < R2[p]; v++)
                  body += "a[" + D (u * R2[p] + v) + "]" + part (xy) + " = lMemLoad["
                          + D (v * groupWidth + u * threadsPerBlock) + "];\n";
              body += "barrier(CLK_LOCAL_MEM_FENCE);\n";
            }
          for (int u = 0; u < G; u++)
            body += "fftKernel" + D (R2[p]) + "(a + " + D (u * R2[p]) + ", dir);\n";
        }

      if (p != passCount - 1)
        {
          body += "l = ((bNum << " + D (log2Floor (groupWidth)) + ") + i) >> " + D (log2Floor (outStride))
                  + ";\n";
          body += "k = j << " + D (log2Floor (G)) + ";\n";
          if (whole)
            {
              /* exp(i dir 2 pi l (k + c) / N) is entry l (k + c) order / N
                 of the tables.  */
              body += "tw = l * " + D (order / N) + ";\n";
              for (int t = 0; t < R1[p]; t++)
                body += "a[" + D (t) + "] = complexMul(a[" + D (t) + "], twiddle(tw * (k + "
                        + D ((t % R2[p]) * R1[p] + t / R2[p]) + "), dir));\n";
            }
          else
            body += "ang1 = dir*(2.0f*M_PI/" + D (N) + ")*l;\n";
          for (int t = 0; t < R1[p] && !whole; t++)
            {
              body += "ang = ang1*(k + " + D ((t % R2[p]) * R1[p] + t / R2[p]) + ");\n";
              body += "w = (float2)(native_cos(ang), native_sin(ang));\n";
              body += "a[" + D (t) + "] = complexMul(a[" + D (t) + "], w);\n";
            }
        }

      if (transposeOut)
        {
          body += "lMemStore = sMem + mad24(i, " + D (lmemExchangePitch) + ", j << " + D (log2Floor (G))
                  + ");\n";
          body += "lMemLoad = sMem + mad24(tid >> " + D (log2Floor (radix[p])) + ", " + D (lmemExchangePitch)
                  + ", tid & " + D (radix[p] - 1) + ");\n";
          for (const char *xy : exchangeParts (whole))
            {
              for (int u = 0; u < G; u++)
                for (int v = 0; v < R2[p]; v++)
                  body += "lMemStore[ " + D (u + v * R1[p]) + "] = a[" + D (u * R2[p] + v) + "]" + part (xy)
                          + ";\n";
              body += "barrier(CLK_LOCAL_MEM_FENCE);\n";
              if (threadsPerBlock >= radix[p])
                {
                  for (int t = 0; t < R1[p]; t++)
                    body += "a[" + D (t) + "]" + part (xy) + " = lMemLoad["
                            + D (lmemExchangePitch * t * (threadsPerBlock / radix[p])) + "];\n";
                }
              else
                {
                  const int span = radix[p] / threadsPerBlock;
                  const int reps = R1[p] / span;
                  for (int u = 0; u < reps; u++)
                    for (int v = 0; v < span; v++)
                      body += "a[" + D (u * span + v) + "]" + part (xy) + " = lMemLoad["
                              + D (v * threadsPerBlock + u * lmemExchangePitch) + "];\n";
                }
              body += "barrier(CLK_LOCAL_MEM_FENCE);\n";
            }
          body += "indexOut += tid;\n";
          if (format != Nelvik_SplitLayout)
            {
              body += "out += indexOut;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out[" + D (t * threadsPerBlock) + "] = a[" + D (t) + "];\n";
            }
          else
            {
              body += "out_real += indexOut;\n";
              body += "out_imag += indexOut;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out_real[" + D (t * threadsPerBlock) + "] = a[" + D (t) + "].x;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out_imag[" + D (t * threadsPerBlock) + "] = a[" + D (t) + "].y;\n";
            }
        }
      else
        {
          /* With a stride of 1 (a CPU's first pass) the RADIX outputs of
             column i of the group are neighbours, from indexOut + i RADIX
             on; with a larger one, column i is element i of each run of
             OUTSTRIDE.  */
          if (outStride == 1)
            body += "indexOut += mad24(i, " + D (radix[p]) + ", j << " + D (log2Floor (G)) + ");\n";
          else
            body += "indexOut += mad24(j, " + D (G * outStride) + ", i);\n";
          auto outIndex = [&] (int t) { return D (((t % R2[p]) * R1[p] + t / R2[p]) * outStride); };
          if (format != Nelvik_SplitLayout)
            {
              body += "out += indexOut;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out[" + outIndex (t) + "] = a[" + D (t) + "];\n";
            }
          else
            {
              body += "out_real += indexOut;\n";
              body += "out_imag += indexOut;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out_real[" + outIndex (t) + "] = a[" + D (t) + "].x;\n";
              for (int t = 0; t < R1[p]; t++)
                body += "out_imag[" + outIndex (t) + "] = a[" + D (t) + "].y;\n";
            }
        }

      appendKernelText (plan, record, body);
      N /= radix[p];
    }
}

namespace {

/* The record of a kernel that runs in place over a row of ROW_LENGTH
   columns, ITEMS of them a group, one transform a group; NULL when it
   cannot be made.  */
kernel_info_t *
appendColumnKernelRecord (nelvik_plan *plan, int rowLength, int items, kernel_dir_t dir, int localFloats)
{
  kernel_info_t *record = appendKernelRecord (plan, nextKernelName (plan));
  if (!record)
    return nullptr;
  record->group_count = rowLength / items;
  record->transforms_per_group = 1;
  record->items_per_group = items;
  record->dir = dir;
  record->in_place = 1;
  record->local_mem_floats = localFloats;
  return record;
}

} // namespace

void
generateColumnPassKernel (nelvik_plan *plan, int rowLength, int rows)
{
  /* Work item k of a transform takes column k: element k of each row r,
     the output of row r's transform at k, which the twiddle factor
     exp(i dir 2 pi r k / n) turns into that of the whole transform
     before the butterfly.  The columns are in the scalar form of the
     local-memory kernel (fft-scalar.cc), whose loads and stores of
     neighbouring work items the device compiler joins into vector
     accesses, 64 columns a group, as the transforms along y take them: a
     block of 64 columns reads whole cache lines of every row.  Against
     groups of 256 columns, and in the split layout against blocks of 8
     or 16 rows passed through local memory so that each work item moves
     neighbouring elements of one row, 2^13 to 2^16 points took from
     three quarters to the same time.  */
  const int items = std::min ({ rowLength, 64, (int) plan->max_work_item_per_workgroup });
  kernel_info_t *record = appendColumnKernelRecord (plan, rowLength, items, kernel_dir_x, 0);
  if (!record)
    return;
  std::string body;
  emitScalarColumnPassBody (body, rowLength, rows, items, plan->format, twiddleOrder (plan));
  appendKernelText (plan, record, body);
}

void
generateColumnTransformKernel (nelvik_plan *plan, int rowLength, int rows, int items)
{
  kernel_info_t *record = appendColumnKernelRecord (plan, rowLength, items, kernel_dir_y, 0);
  if (!record)
    return;
  /* Each work item reads the whole of its column before it writes any of
     it, and no other reads it: the kernel runs in place.  */
  std::string body;
  emitScalarColumnPassBody (
      body, rowLength, rows, items, plan->format, twiddleOrder (plan), ColumnTwiddles::None);
  appendKernelText (plan, record, body);
}

void
generateColumnBlockKernels (nelvik_plan *plan, int rowLength, int rows, int items, kernel_dir_t dir)
{
  const int radix = 16;
  const int blocks = rows / radix;
  const bool alongX = dir == kernel_dir_x;
  /* Row y = r + 16 m of a plane, r < 16: as row m of rows of 16 times
     ROWLENGTH points, element r ROWLENGTH + x.  Along x, row m of column
     x takes the part exp(-2 pi i 16 m x / n) of its factor before the
     transforms of BLOCKS points, and the second sweep the rest.  */
  if (alongX)
    {
      kernel_info_t *first = appendColumnKernelRecord (plan, radix * rowLength, items, dir, 0);
      if (!first)
        return;
      std::string body;
      emitScalarColumnPassBody (body, radix * rowLength, blocks, items, plan->format, twiddleOrder (plan),
          ColumnTwiddles::Periodic, rowLength);
      appendKernelText (plan, first, body);
    }
  else
    generateColumnTransformKernel (plan, radix * rowLength, blocks, items);
  kernel_info_t *record = appendColumnKernelRecord (plan, rowLength, items, dir, 0);
  if (!record)
    return;
  record->group_count = rowLength / items * blocks;
  record->in_place = 0;
  std::string body;
  emitScalarColumnBlockBody (
      body, rowLength, blocks, radix, items, plan->format, twiddleOrder (plan), alongX);
  appendKernelText (plan, record, body);
}
