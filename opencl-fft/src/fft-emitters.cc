/* The emitters of the local-memory kernel: global loads and stores, radix
   passes with their twiddles, and the local-memory exchange between passes.
   Every size is a power of two and is written into the text as a literal.  */
#include "fft-internal.h"

#include <algorithm>

namespace {

std::string
D (int v)
{
  return toDecimalString (v);
}

// Moves the output pointers as well as the input ones, so that emitGlobalStores can later address
// global memory with literal offsets alone.
void
emitPointerLines (std::string &text, int format)
{
  if (format == Nelvik_InterleavedLayout)
    text += "        in += offset;\n"
            "        out += offset;\n";
  else
    text += "        in_real += offset;\n"
            "        in_imag += offset;\n"
            "        out_real += offset;\n"
            "        out_imag += offset;\n";
}

// Stands between the stores and loads of an exchange, because work items read slots that others in
// the group wrote.
const char *const globalBarrier = "    barrier( CLK_LOCAL_MEM_FENCE );\n";
// Opens the branch for the last group of a batch that does not fill it; there the emitted code
// tests each transform against s before touching its global elements. Other groups take the
// unguarded else branch.
const char *const lastGroupTest = "if((groupId == get_num_groups(0)-1) && s) {\n";

} // namespace

// A whole exchange moves a complex element in one round. Otherwise the x parts make a full store
// and load round before the y parts reuse the same local slots.
std::vector<const char *>
exchangeParts (bool whole)
{
  if (whole)
    return { "" };
  return { "x", "y" };
}

// Turns "x" into ".x"; the empty string gives no suffix, so the complex value is moved whole.
std::string
part (const char *xy)
{
  return *xy ? std::string (".") + xy : std::string ();
}

// Leaves a[k] holding element k * W + ii of transform jj, with R = N / W elements per work item.
// There are three ways to get there, depending on how W and N compare with C. Returns the number
// of local-memory elements the exchange takes, or 0 when the global loads already deliver that
// order.
int
emitGlobalLoads (std::string &text, int N, int W, int X, int R, int C, int format, bool whole)
{
  const int T = W * X;
  // X is a power of two, so the mask is S modulo X, the transforms left for the last group. With S
  // = 10 and X = 4, s is 2; s = 0 means the last group is full.
  if (X > 1)
    text += "        s = S & " + D (X - 1) + ";\n";

  if (W >= C)
    {
      if (X > 1)
        {
          text += "    ii = lId & " + D (W - 1) + ";\n";
          text += "    jj = lId >> " + D (log2Floor (W)) + ";\n";
          // The pointers are advanced inside this guard too. A work item without a transform skips
          // the load here and the store under the same test in emitGlobalStores.
          text += "    if( !s || (groupId < get_num_groups(0)-1) || (jj < s) ) {\n";
          text += "        offset = mad24( mad24(groupId, " + D (X) + ", jj), " + D (N) + ", ii );\n";
          emitPointerLines (text, format);
          for (int k = 0; k < R; k++)
            emitElementLoad (text, k, k * W, format);
          text += "    }\n";
        }
      else
        {
          text += "    ii = lId;\n";
          text += "    jj = 0;\n";
          text += "    offset =  mad24(groupId, " + D (N) + ", ii);\n";
          emitPointerLines (text, format);
          for (int k = 0; k < R; k++)
            emitElementLoad (text, k, k * W, format);
        }
      return 0;
    }

  if (C <= N)
    {
      // Each item reads Ni elements from each of No transforms, Ts transforms apart, and Ni * No =
      // R. With N = 64, W = 8, X = 4, C = 16 and R = 8, Ni is 4, Ts is 2 and No is 2, so jj = 1
      // serves transforms 1 and 3.
      const int Ni = N / C, Ts = T / C, No = X / Ts;
      text += "    ii = lId & " + D (C - 1) + ";\n";
      text += "    jj = lId >> " + D (log2Floor (C)) + ";\n";
      // Each transform takes N + W local elements, W of them padding. This stride has to agree
      // with the load index below and with the returned size.
      text += "    lMemStore = sMem + mad24( jj, " + D (N + W) + ", ii );\n";
      text += "    offset = mad24( groupId, " + D (X) + ", jj);\n";
      text += "    offset = mad24( offset, " + D (N) + ", ii );\n";
      emitPointerLines (text, format);
      text += lastGroupTest;
      for (int p = 0; p < No; p++)
        {
          text += "    if( jj < s ) {\n";
          for (int q = 0; q < Ni; q++)
            emitElementLoad (text, p * Ni + q, q * C + p * Ts * N, format);
          text += "    }\n";
          // jj steps to the next transform only for the comparison with s; the literal p * Ts * N
          // already moves the address. With s = 3, the item at jj = 1 loads transform 1 and skips
          // transform 3.
          if (p != No - 1)
            text += "    jj += " + D (Ts) + ";\n";
        }
      text += "}\n ";
      text += "else {\n";
      for (int p = 0; p < No; p++)
        for (int q = 0; q < Ni; q++)
          emitElementLoad (text, p * Ni + q, q * C + p * Ts * N, format);
      text += "}\n";
      // ii and jj change here from the split by C to the split by W, which the later passes and
      // emitGlobalStores go on using. The store pointer and the global offset must have been taken
      // before this.
      text += "    ii = lId & " + D (W - 1) + ";\n";
      text += "    jj = lId >> " + D (log2Floor (W)) + ";\n";
      text += "    lMemLoad  = sMem + mad24( jj, " + D (N + W) + ", ii);\n";
      for (const char *xy : exchangeParts (whole))
        {
          for (int p = 0; p < No; p++)
            for (int q = 0; q < Ni; q++)
              text += "    lMemStore[" + D (q * C + p * Ts * (N + W)) + "] = a[" + D (p * Ni + q) + "]"
                      + part (xy) + ";\n";
          text += globalBarrier;
          for (int k = 0; k < R; k++)
            text += "    a[" + D (k) + "]" + part (xy) + " = lMemLoad[" + D (k * W) + "];\n";
          // Without this barrier, a fast work item could store its y parts over x parts that
          // another has yet to load.
          text += globalBarrier;
        }
      return (N + W) * X;
    }

  // A transform is shorter than C here, so the group reads T consecutive elements at a time across
  // several transforms. Leg k of an item belongs to transform jj + k * Tn: with N = 8, W = 1 and X
  // = 64, Tn is 8 and leg 2 comes from transform jj + 16.
  const int Tn = T / N;
  text += "    offset = mad24( groupId,  " + D (N * X) + ", lId );\n";
  emitPointerLines (text, format);
  text += "    ii = lId & " + D (N - 1) + ";\n";
  text += "    jj = lId >> " + D (log2Floor (N)) + ";\n";
  text += "    lMemStore = sMem + mad24( jj, " + D (N + W) + ", ii );\n";
  text += lastGroupTest;
  for (int k = 0; k < R; k++)
    {
      if (format == Nelvik_InterleavedLayout)
        {
          text += "    if(jj < s )\n";
          emitElementLoad (text, k, k * T, format);
        }
      else
        {
          text += "    if(jj < s ) {\n";
          emitElementLoad (text, k, k * T, format);
          text += "    }\n";
        }
      if (k != R - 1)
        text += "    jj += " + D (Tn) + ";\n";
    }
  text += "}\n";
  text += "else {\n";
  for (int k = 0; k < R; k++)
    emitElementLoad (text, k, k * T, format);
  text += "}\n";
  if (W > 1)
    {
      text += "    ii = lId & " + D (W - 1) + ";\n";
      text += "    jj = lId >> " + D (log2Floor (W)) + ";\n";
      text += "    lMemLoad = sMem + mad24( jj, " + D (N + W) + ", ii );\n";
    }
  else
    {
      text += "    ii = 0;\n";
      text += "    jj = lId;\n";
      text += "    lMemLoad = sMem + mul24( jj, " + D (N + W) + ");\n";
    }
  for (const char *xy : exchangeParts (whole))
    {
      for (int k = 0; k < R; k++)
        text += "    lMemStore[" + D (k * Tn * (N + W)) + "] = a[" + D (k) + "]" + part (xy) + ";\n";
      text += globalBarrier;
      for (int k = 0; k < R; k++)
        text += "    a[" + D (k) + "]" + part (xy) + " = lMemLoad[" + D (k * W) + "];\n";
      text += globalBarrier;
    }
  return (N + W) * X;
}

// Mirrors emitGlobalLoads and has to be called with the same N, W, X, C and whole. It relies on ii
// and jj still holding the split by W, and on the output pointers already advanced by the loads.
// Returns the local elements used, 0 when a[] goes straight to global memory.
int
emitGlobalStores (std::string &text, int N, int R, int Rl, int W, int X, int C, int format, bool whole)
{
  const int T = W * X;
  const int G = R / Rl;
  // Maps output position k to its place in a[], where the last pass left G butterflies of Rl
  // results each. With R = 8 and Rl = 4, G is 2 and k = 3 is result 1 of butterfly 1, a[5].
  auto p = [G, Rl] (int k) { return k / G + (k % G) * Rl; };

  if (W >= C)
    {
      if (X > 1)
        text += "    if( !s || (groupId < get_num_groups(0)-1) || (jj < s) ) {\n";
      for (int k = 0; k < R; k++)
        emitElementStore (text, p (k), k * W, format);
      if (X > 1)
        text += "    }\n";
      return 0;
    }

  if (C <= N)
    {
      const int Ni = N / C, Ts = T / C, No = X / Ts;
      // In this function lMemLoad is the pointer written through and lMemStore the one read. The
      // first must be computed before ii and jj are split anew by C.
      text += "    lMemLoad  = sMem + mad24( jj, " + D (N + W) + ", ii );\n";
      text += "    ii = lId & " + D (C - 1) + ";\n";
      text += "    jj = lId >> " + D (log2Floor (C)) + ";\n";
      text += "    lMemStore = sMem + mad24( jj," + D (N + W) + ", ii );\n";
      for (const char *xy : exchangeParts (whole))
        {
          for (int k = 0; k < R; k++)
            text += "    lMemLoad[" + D (k * W) + "] = a[" + D (p (k)) + "]" + part (xy) + ";\n";
          text += globalBarrier;
          for (int st = 0; st < No; st++)
            for (int q = 0; q < Ni; q++)
              text += "    a[" + D (st * Ni + q) + "]" + part (xy) + " = lMemStore["
                      + D (q * C + st * Ts * (N + W)) + "];\n";
          text += globalBarrier;
        }
      text += lastGroupTest;
      for (int st = 0; st < No; st++)
        {
          text += "    if( jj < s ) {\n";
          for (int q = 0; q < Ni; q++)
            emitElementStore (text, st * Ni + q, q * C + st * Ts * N, format);
          text += "    }\n";
          if (st != No - 1)
            text += "    jj += " + D (Ts) + ";\n";
        }
      text += "}\n";
      text += "else {\n";
      for (int st = 0; st < No; st++)
        for (int q = 0; q < Ni; q++)
          emitElementStore (text, st * Ni + q, q * C + st * Ts * N, format);
      text += "}\n";
      return (N + W) * X;
    }

  // The same exchange for transforms shorter than C: an item writes its results by the W split,
  // then picks up leg k of transform jj + k * Tn, which lies at k * T in global memory.
  const int Tn = T / N;
  text += "    lMemLoad  = sMem + mad24( jj," + D (N + W) + ", ii );\n";
  text += "    ii = lId & " + D (N - 1) + ";\n";
  text += "    jj = lId >> " + D (log2Floor (N)) + ";\n";
  text += "    lMemStore = sMem + mad24( jj," + D (N + W) + ", ii );\n";
  for (const char *xy : exchangeParts (whole))
    {
      for (int k = 0; k < R; k++)
        text += "    lMemLoad[" + D (k * W) + "] = a[" + D (p (k)) + "]" + part (xy) + ";\n";
      text += globalBarrier;
      for (int k = 0; k < R; k++)
        text += "    a[" + D (k) + "]" + part (xy) + " = lMemStore[" + D (k * Tn * (N + W)) + "];\n";
      text += globalBarrier;
    }
  text += lastGroupTest;
  for (int k = 0; k < R; k++)
    {
      text += "    if(jj < s ) {\n";
      emitElementStore (text, k, k * T, format);
      text += "    }\n";
      if (k != R - 1)
        text += "    jj +=" + D (Tn) + ";\n";
    }
  text += "}\n";
  text += "else {\n";
  for (int k = 0; k < R; k++)
    emitElementStore (text, k, k * T, format);
  text += "}\n";
  return (N + W) * X;
}

// Writes radices whose product is N and sets *count. With maxRadix above 1 it divides greedily: N
// = 128 and maxRadix = 8 give 8, 8, 2. With 0 or 1 the table decides, and a size that is not in it
// gives a count of 0. RADICES needs room for the whole list.
void
splitIntoRadices (unsigned int N, unsigned int *radices, unsigned int *count, unsigned int maxRadix)
{
  unsigned int n = 0;
  if (maxRadix > 1)
    {
      const unsigned int m = std::min (N, maxRadix);
      while (N > m)
        {
          radices[n++] = m;
          N /= m;
        }
      radices[n++] = N;
      *count = n;
      return;
    }

  // The radices of a row must multiply to its n. Shorter rows are filled with zeros by the
  // initializer, and the copying loop skips those.
  static const struct {
    unsigned int n;
    unsigned int radices[4];
  } table[] = {
    { 2, { 2 } },
    { 4, { 4 } },
    { 8, { 8 } },
    { 16, { 8, 2 } },
    { 32, { 8, 4 } },
    { 64, { 8, 8 } },
    { 128, { 8, 4, 4 } },
    { 256, { 4, 4, 4, 4 } },
    { 512, { 8, 8, 8 } },
    { 1024, { 16, 16, 4 } },
    { 2048, { 8, 8, 8, 4 } },
  };
  for (const auto &row : table)
    if (row.n == N)
      {
        for (unsigned int r : row.radices)
          if (r != 0)
            radices[n++] = r;
        break;
      }
  *count = n;
}

void
emitButterflyCalls (std::string &text, int R, int G)
{
  for (int z = 0; z < G; z++)
    text += "    fftKernel" + D (R) + "(a+" + D (z * R) + ", dir);\n";
}

// Multiplies leg k of each butterfly by exp(i * dir * 2 pi * k * m / Lsub), m being the
// butterfly's column (z * W + ii) divided by Nb. With W = 16, Nb = 8, z = 1 and ii = 5, m is 21 >>
// 3 = 2. Leg 0 is left out because its factor is 1.
void
emitTwiddleMultiplies (std::string &text, int R, int G, int Nb, int Lsub, int W)
{
  const int L = log2Floor (Nb);
  for (int z = 0; z < G; z++)
    {
      if (z == 0)
        text += Nb > 1 ? "    angf = (float) (ii >> " + D (L) + ");\n"
                       : std::string ("    angf = (float) ii;\n");
      else
        text += Nb > 1 ? "    angf = (float) ((" + D (z * W) + " + ii) >>" + D (L) + ");\n"
                       : "    angf = (float) (" + D (z * W) + " + ii);\n";
      for (int k = 1; k < R; k++)
        {
          const std::string m = D (z * R + k);
          text += "    ang = dir * ( 2.0f * M_PI * " + D (k) + ".0f / " + D (Lsub) + ".0f ) * angf;\n";
          text += "    w = (float2)(native_cos(ang), native_sin(ang));\n";
          text += "    a[" + m + "] = complexMul(a[" + m + "], w);\n";
        }
    }
}

void
emitTableTwiddleMultiplies (std::string &text, int R, int G, int Nb, int Lsub, int W, unsigned int order)
{
  /* The angle dir 2 pi k m / Lsub of emitTwiddleMultiplies, m the index
     of the butterfly's column, is entry k m (order / Lsub) of the tables.  */
  const int L = log2Floor (Nb);
  // ORDER has to be a multiple of Lsub for this division to be exact. With order = 256 and Lsub =
  // 64 the scale is 4, so k = 3 and m = 2 read entry 24.
  const std::string scale = D (order / Lsub);
  for (int z = 0; z < G; z++)
    {
      const std::string column = z == 0 ? std::string ("ii") : "(" + D (z * W) + " + ii)";
      text += Nb > 1 ? "    tw = (" + column + " >> " + D (L) + ") * " + scale + ";\n"
                     : "    tw = " + column + " * " + scale + ";\n";
      for (int k = 1; k < R; k++)
        {
          const std::string m = D (z * R + k);
          text += "    a[" + m + "] = complexMul(a[" + m + "], twiddle("
                  + (k == 1 ? std::string ("tw") : D (k) + " * tw") + ", dir));\n";
        }
    }
}

// Chooses gaps between the R rows of a transform and between the X transforms, so that
// neighbouring work items fall on different residues modulo B. B must be a power of two, as B - 1
// serves as a mask. Returns the local elements needed; the last transform has no gap after it.
int
computeLocalPadding (int W, int Nb, int F, int X, int R, int B, int *rowPad, int *blockPad)
{
  if (W <= Nb || Nb >= B)
    *rowPad = 0;
  else
    {
      // With W = 16, B = 16, Nb = 1 and R = 8, rows is 16 and cols is 2, so each row is lengthened
      // by 2 elements.
      const int rows = std::min (W, B) / Nb;
      const int cols = rows > R ? rows / R : 1;
      *rowPad = cols * Nb;
    }

  if (W >= B || X == 1)
    *blockPad = 0;
  else
    {
      // With F = 8, R = 8, no row padding, B = 16 and W = 8, a transform spans 64 elements and the
      // next would start on residue 0 again; blockPad = 8 shifts it by W.
      const int bank = ((F + *rowPad) * R) & (B - 1);
      *blockPad = bank < W ? W - bank : 0;
    }
  return (F + *rowPad) * R * X + *blockPad * (X - 1);
}

void
emitLocalStoreIndex (std::string &text, int F, int X, int R, int rowPad, int blockPad)
{
  if (X == 1)
    text += "    lMemStore = sMem + ii;\n";
  else
    text += "    lMemStore = sMem + mad24(jj, " + D ((F + rowPad) * R + blockPad) + ", ii);\n";
}

// Finds where the next pass's column ii lies in the rows just stored: j is the row, i the place
// within it. With Nb = 4, R = 4 and ii = 23, j is 7 >> 2 = 1 and i is 1 * 4 + 3 = 7. F and both
// paddings must be those given to emitLocalStoreIndex.
void
emitLocalLoadIndex (std::string &text, int Nb, int R, int F, int W, int X, int rowPad, int blockPad)
{
  const int Na = Nb * R;
  if (Na < W)
    {
      if (Nb == 1)
        {
          text += "    j = ii & " + D (Na - 1) + ";\n";
          text += "    i = ii >> " + D (log2Floor (Na)) + ";\n";
        }
      else
        {
          text += "    j = (ii & " + D (Na - 1) + ") >> " + D (log2Floor (Nb)) + ";\n";
          text += "    i = mad24(ii >> " + D (log2Floor (Na)) + ", " + D (Nb) + ", ii & " + D (Nb - 1)
                  + ");\n";
        }
    }
  else
    {
      // Here ii stays below W and so below Na, which makes the mask and the upper part of i
      // needless.
      if (Nb == 1)
        {
          text += "    j = ii;\n";
          text += "    i = 0;\n";
        }
      else
        {
          text += "    j = ii >> " + D (log2Floor (Nb)) + ";\n";
          text += "    i = ii & " + D (Nb - 1) + ";\n";
        }
    }
  if (X > 1)
    text += "    i = mad24(jj, " + D ((F + rowPad) * R + blockPad) + ", i);\n";
  text += "    lMemLoad = sMem + mad24(j, " + D (F + rowPad) + ", i);\n";
}

// Puts leg k of every butterfly in row k, at column z * W + ii. The closing barrier completes the
// stores before emitLocalLoads reads them.
void
emitLocalStores (std::string &text, int G, int R, int W, int F, int rowPad, const char *xy)
{
  for (int z = 0; z < G; z++)
    for (int k = 0; k < R; k++)
      text += "    lMemStore[" + D (z * W + k * (F + rowPad)) + "] = a[" + D (z * R + k) + "]" + part (xy)
              + ";\n";
  text += "    barrier(CLK_LOCAL_MEM_FENCE);\n";
}

// Gives the literal offsets from lMemLoad, butterfly by butterfly, in the order in which the next
// pass expects a[]. With N = 64, R = Rn = 8, Nb = 1, W = 4, F = 8 and rowPad = 1, each item has
// two butterflies: the first takes offsets 0 to 7, the second 36 to 43, four rows of 9 further on.
std::vector<int>
localLoadOffsets (int N, int R, int Rn, int Nb, int W, int F, int rowPad)
{
  const int Nn = N / Rn;
  const int colBlocks = std::max (Nb / W, 1);
  const int colStride = W;
  const int rowsPerStep = std::min (std::max (W / Nb, 1), R);
  const int rowSteps = R / rowsPerStep;
  const int rowStride = (N / R + rowPad) * rowsPerStep;
  const int Gn = std::max (Nn / W, 1);
  const int spanStride = std::max (W / (Nb * R), 1) * Nb;
  const int elemStride = F / Rn;

  std::vector<int> offsets;
  offsets.reserve (Gn * Rn);
  for (int t = 0; t < Gn; t++)
    {
      // Butterfly t covers columns from t * W on. Its offset advances first by column blocks
      // within a row, then by rows, and by spanStride once all R rows have been passed.
      const int q = t / (colBlocks * rowSteps);
      const int u = t % (colBlocks * rowSteps);
      const int h = u % colBlocks;
      const int v = u / colBlocks;
      for (int z = 0; z < Rn; z++)
        offsets.push_back (v * rowStride + h * colStride + q * spanStride + z * elemStride);
    }
  return offsets;
}

void
emitLocalLoads (
    std::string &text, int N, int R, int Rn, int Nb, int /*Na*/, int W, int F, int rowPad, const char *xy)
{
  const std::vector<int> offsets = localLoadOffsets (N, R, Rn, Nb, W, F, rowPad);
  for (size_t k = 0; k < offsets.size (); k++)
    text += "    a[" + D ((int) k) + "]" + part (xy) + " = lMemLoad[" + D (offsets[k]) + "];\n";
  text += "    barrier(CLK_LOCAL_MEM_FENCE);\n";
}
