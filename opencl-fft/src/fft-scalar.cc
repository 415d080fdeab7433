/* The local-memory kernel of CPU devices in scalar form: each work item
   keeps the real and the imaginary parts of its elements in two float
   arrays and every operation works on single floats, so that the device
   compiler can run neighbouring work items in the lanes of its vector
   registers.  Complex vector values (float2) stop it from doing so.

   The kernel computes the forward transform only: the inverse one is the
   conjugate of the forward transform of the conjugate input, so the loads
   and the stores multiply the imaginary parts by -dir.  Butterflies are
   written out with their constants, and each radix pass looks up one
   twiddle factor a column and takes the others as its powers.  */
#include "fft-internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string
D (long v)
{
  return toDecimalString ((int) v);
}

/* V as a single-precision literal of OpenCL C, exact.  */
std::string
F (double v)
{
  char buf[32];
  std::snprintf (buf, sizeof buf, "%af", (double) (float) v);
  return buf;
}

/* Straight-line code of forward transforms on named floats.  */
class ScalarCode {
public:
  explicit ScalarCode (std::string &text) : text_ (text)
  {
  }

  struct Value {
    std::string re, im;
  };

  std::string
  let (const std::string &expr)
  {
    std::string name = "t" + D (count_++);
    text_ += "    float " + name + " = " + expr + ";\n";
    return name;
  }

  Value
  mul (const Value &x, const Value &w)
  {
    return { let (x.re + " * " + w.re + " - " + x.im + " * " + w.im),
      let (x.re + " * " + w.im + " + " + x.im + " * " + w.re) };
  }

  /* X times exp(-2 pi i num / den).  */
  Value
  rotate (const Value &x, long num, long den)
  {
    num %= den;
    if (num == 0)
      return x;
    if (4 * num == den)
      return { x.im, "(-" + x.re + ")" };
    if (2 * num == den)
      return { "(-" + x.re + ")", "(-" + x.im + ")" };
    if (4 * num == 3 * den)
      return { "(-" + x.im + ")", x.re };
    const double angle = -2 * M_PI * (double) num / (double) den;
    return mul (x, { F (std::cos (angle)), F (std::sin (angle)) });
  }

  /* The forward transform of X in natural order.  */
  std::vector<Value>
  dft (const std::vector<Value> &x)
  {
    const size_t n = x.size ();
    if (n == 1)
      return x;
    if (n == 2)
      return { { let (x[0].re + " + " + x[1].re), let (x[0].im + " + " + x[1].im) },
        { let (x[0].re + " - " + x[1].re), let (x[0].im + " - " + x[1].im) } };
    /* n = n1 n2: transforms of n1 points at stride n2, the twiddle
       factors, then transforms of n2 points.  */
    const size_t n1 = n % 4 == 0 && n > 4 ? 4 : 2;
    const size_t n2 = n / n1;
    std::vector<std::vector<Value>> inner (n2);
    for (size_t j2 = 0; j2 < n2; j2++)
      {
        std::vector<Value> column;
        for (size_t j1 = 0; j1 < n1; j1++)
          column.push_back (x[n2 * j1 + j2]);
        inner[j2] = dft (column);
        for (size_t k1 = 0; k1 < n1; k1++)
          inner[j2][k1] = rotate (inner[j2][k1], (long) (j2 * k1), (long) n);
      }
    std::vector<Value> out (n);
    for (size_t k1 = 0; k1 < n1; k1++)
      {
        std::vector<Value> row;
        for (size_t j2 = 0; j2 < n2; j2++)
          row.push_back (inner[j2][k1]);
        const std::vector<Value> z = dft (row);
        for (size_t k2 = 0; k2 < n2; k2++)
          out[k1 + n1 * k2] = z[k2];
      }
    return out;
  }

private:
  std::string &text_;
  int count_ = 0;
};

std::string
reg (const char *part, int index)
{
  return std::string (part) + "[" + D (index) + "]";
}

/* The butterflies of radix R on groups of R registers.  */
void
emitScalarButterflies (std::string &text, int R, int G)
{
  for (int z = 0; z < G; z++)
    {
      text += "    {\n";
      ScalarCode code (text);
      std::vector<ScalarCode::Value> x;
      for (int k = 0; k < R; k++)
        x.push_back ({ reg ("ar", z * R + k), reg ("ai", z * R + k) });
      const std::vector<ScalarCode::Value> y = code.dft (x);
      for (int k = 0; k < R; k++)
        text += "    " + reg ("ar", z * R + k) + " = " + y[k].re + "; " + reg ("ai", z * R + k) + " = "
                + y[k].im + ";\n";
      text += "    }\n";
    }
}

/* The twiddle tables' digits, as emitTwiddleTables lays them out.  */
struct Digit {
  int shift, size;
};

std::vector<Digit>
tableDigits (unsigned int order)
{
  const int bits = log2Floor (order);
  const int tables = (bits + 10) / 11;
  std::vector<Digit> digits;
  int shift = 0;
  for (int t = 0; t < tables; t++)
    {
      const int width = bits / tables + (t < bits % tables ? 1 : 0);
      digits.push_back ({ shift, 1 << width });
      shift += width;
    }
  return digits;
}

/* exp(-2 pi i J / ORDER) into WR and WI from the tables of conjugate
   roots, J an expression.  */
void
emitScalarTwiddleLookup (
    std::string &text, unsigned int order, const std::string &j, const std::string &wr, const std::string &wi)
{
  const std::vector<Digit> digits = tableDigits (order);
  for (size_t t = 0; t < digits.size (); t++)
    {
      const std::string index = "(" + j + " >> " + D (digits[t].shift) + ") & " + D (digits[t].size - 1);
      const std::string re = "twiddleRe" + D ((long) t) + "[" + index + "]";
      const std::string im = "twiddleIm" + D ((long) t) + "[" + index + "]";
      if (t == 0)
        text += "    " + wr + " = " + re + "; " + wi + " = " + im + ";\n";
      else
        {
          text += "    {\n        float ur = " + re + ", ui = " + im + ", vr = " + wr + ";\n";
          text += "        " + wr + " = vr * ur - " + wi + " * ui; " + wi + " = vr * ui + " + wi
                  + " * ur;\n    }\n";
        }
    }
}

/* With the factor of k = 1 in wr1 and wi1, the factors of k = 2 .. R-1
   as products of two earlier ones, and registers BASE + k times them.  */
void
emitScalarPowerMultiplies (std::string &text, int R, int base)
{
  for (int k = 2; k < R; k++)
    {
      int a = 1 << log2Floor ((unsigned) k);
      if (a == k)
        a = k / 2;
      const std::string b = D (k - a), c = D (a), K = D (k);
      text += "    float wr" + K + " = wr" + c + " * wr" + b + " - wi" + c + " * wi" + b + ", wi" + K
              + " = wr" + c + " * wi" + b + " + wi" + c + " * wr" + b + ";\n";
    }
  for (int k = 1; k < R; k++)
    {
      const std::string m = D (base + k), K = D (k);
      text += "    { float xr = ar[" + m + "]; ar[" + m + "] = xr * wr" + K + " - ai[" + m + "] * wi" + K
              + "; ai[" + m + "] = xr * wi" + K + " + ai[" + m + "] * wr" + K + "; }\n";
    }
}

/* Registers t of ROWS times the power t of exp(-2 pi i J / ORDER), J an
   expression: one lookup, the other factors as its powers.  */
void
emitScalarRowTwiddles (std::string &text, unsigned int order, const std::string &j, int rows)
{
  text += "    {\n";
  text += "    size_t tw = " + j + ";\n";
  text += "    float wr1, wi1;\n";
  emitScalarTwiddleLookup (text, order, "tw", "wr1", "wi1");
  emitScalarPowerMultiplies (text, rows, 0);
  text += "    }\n";
}

/* Registers G z + k, k = 1 .. R-1, times exp(-2 pi i k m / LSUB), m the
   column (z W + ii) / NB of the butterfly: one lookup of the factor of
   k = 1, the others as products of two earlier ones.  */
void
emitScalarTwiddleMultiplies (std::string &text, int R, int G, int Nb, int Lsub, int W, unsigned int order,
    const std::string &firstTable)
{
  const int L = log2Floor (Nb);
  const std::string scale = D (order / Lsub);
  for (int z = 0; z < G; z++)
    {
      const std::string column = z == 0 ? std::string ("ii") : "(" + D (z * W) + " + ii)";
      text += "    {\n";
      text += "    float wr1, wi1;\n";
      if (Nb == 1 && !firstTable.empty ())
        text += "    wr1 = " + firstTable + "Re[" + column + "]; wi1 = " + firstTable + "Im[" + column
                + "];\n";
      else
        {
          text += Nb > 1 ? "    tw = (int) ((" + column + " >> " + D (L) + ") * " + scale + ");\n"
                         : "    tw = (int) (" + column + " * " + scale + ");\n";
          emitScalarTwiddleLookup (text, order, "tw", "wr1", "wi1");
        }
      emitScalarPowerMultiplies (text, R, z * R);
      text += "    }\n";
    }
}

/* The local-memory exchange of emitLocalStoreIndex, emitLocalLoadIndex,
   emitLocalStores and emitLocalLoads with the real parts at the start of
   the local array and the imaginary parts HALF floats further, in one
   exchange.  */
void
emitScalarExchange (std::string &text, int N, int R, int Rn, int Nb, int W, int X, int rowPad, int blockPad,
    int G, int half, int base)
{
  const int F = N / R;
  const int Na = Nb * R;
  const int P = (F + rowPad) * R + blockPad;
  const std::string sF = base ? "(sF + " + D (base) + ")" : std::string ("sF");
  text += X == 1 ? "    lMemStore = " + sF + " + ii;\n"
                 : "    lMemStore = " + sF + " + jj * " + D (P) + " + ii;\n";
  std::string i, j;
  if (Na < W)
    {
      if (Nb == 1)
        j = "(ii & " + D (Na - 1) + ")", i = "(ii >> " + D (log2Floor (Na)) + ")";
      else
        j = "((ii & " + D (Na - 1) + ") >> " + D (log2Floor (Nb)) + ")",
        i = "((ii >> " + D (log2Floor (Na)) + ") * " + D (Nb) + " + (ii & " + D (Nb - 1) + "))";
    }
  else if (Nb == 1)
    j = "ii", i = "0";
  else
    j = "(ii >> " + D (log2Floor (Nb)) + ")", i = "(ii & " + D (Nb - 1) + ")";
  if (X > 1)
    i = "(jj * " + D (P) + " + " + i + ")";

  for (int z = 0; z < G; z++)
    for (int k = 0; k < R; k++)
      {
        const int at = z * W + k * (F + rowPad);
        text += "    lMemStore[" + D (at) + "] = ar[" + D (z * R + k) + "]; lMemStore[" + D (at + half)
                + "] = ai[" + D (z * R + k) + "];\n";
      }
  text += "    barrier(CLK_LOCAL_MEM_FENCE);\n";
  /* Set after the barrier, so that it is not kept across it.  */
  text += "    lMemLoad = " + sF + " + " + j + " * " + D (F + rowPad) + " + " + i + ";\n";

  const std::vector<int> offsets = localLoadOffsets (N, R, Rn, Nb, W, F, rowPad);
  for (size_t k = 0; k < offsets.size (); k++)
    text += "    ar[" + D ((int) k) + "] = lMemLoad[" + D (offsets[k]) + "]; ai[" + D ((int) k)
            + "] = lMemLoad[" + D (offsets[k] + half) + "];\n";
}

} // namespace

void
emitScalarTwiddleTables (std::string &text, unsigned int order)
{
  const std::vector<Digit> digits = tableDigits (order);
  for (size_t t = 0; t < digits.size (); t++)
    {
      std::string re = "__constant float twiddleRe" + D ((long) t) + "[" + D (digits[t].size) + "] = {\n";
      std::string im = "__constant float twiddleIm" + D ((long) t) + "[" + D (digits[t].size) + "] = {\n";
      for (int d = 0; d < digits[t].size; d++)
        {
          const long double turn = 6.28318530717958647692528676655900577L;
          const long double angle
              = turn * (long double) ((unsigned long long) d << digits[t].shift) / (long double) order;
          re += "    " + F ((double) std::cos (angle)) + ",\n";
          im += "    " + F (-(double) std::sin (angle)) + ",\n";
        }
      text += re + "};\n" + im + "};\n";
    }
}

int
emitScalarLocalMemKernelBody (std::string &tables, std::string &body, const std::string &name, int N,
    int rows, const unsigned int *radixArray, unsigned int numRadix, int X, int format, int banks,
    unsigned int order)
{
  const int R0 = radixArray[0];
  const int W = N / R0;
  const bool split = format == Nelvik_SplitLayout;

  /* The largest exchange fixes where the imaginary parts start.  */
  int half = 0;
  {
    int Nb = 1;
    for (unsigned int r = 0; r + 1 < numRadix; r++)
      {
        int rowPad, blockPad;
        half = std::max (half, computeLocalPadding (W, Nb, N / (int) radixArray[r], X, radixArray[r], banks,
                                   &rowPad, &blockPad));
        Nb *= radixArray[r];
      }
  }

  body += "    size_t ii, jj;\n"
          "    int s, tw;\n"
          "    __local float *lMemStore, *lMemLoad;\n";
  if (half > 0)
    body += "    __local float *sF = (__local float *) sMem;\n";
  body += "    float ar[" + D (R0) + "], ai[" + D (R0) + "];\n";
  body += "    const float sg = -(float) dir;\n"
          "    size_t lId = get_local_id(0);\n"
          "    size_t groupId = get_group_id(0);\n";
  body += split ? "    __global const float *pr, *pi;\n    __global float *qr, *qi;\n"
                : "    __global const float *pr;\n    __global float *qr;\n";

  /* Element m of the work item's input and output, from the pointers.  */
  auto load = [split] (int k, long m) {
    return split ? "    ar[" + D (k) + "] = pr[" + D (m) + "]; ai[" + D (k) + "] = sg * pi[" + D (m) + "];\n"
                 : "    ar[" + D (k) + "] = pr[" + D (2 * m) + "]; ai[" + D (k) + "] = sg * pr["
                       + D (2 * m + 1) + "];\n";
  };
  /* LANE, when not empty, is added to the output index: the stores of a
     group of one transform index the group's output by the local id.  */
  std::string lane;
  auto store = [split, &lane] (int k, long m) {
    const std::string at = lane.empty () ? std::string () : (split ? lane : "2 * " + lane) + " + ";
    return split ? "    qr[" + at + D (m) + "] = ar[" + D (k) + "]; qi[" + at + D (m) + "] = sg * ai[" + D (k)
                       + "];\n"
                 : "    qr[" + at + D (2 * m) + "] = ar[" + D (k) + "]; qr[" + at + D (2 * m + 1)
                       + "] = sg * ai[" + D (k) + "];\n";
  };
  /* The output pointers are set just before the stores, from other
     expressions than the input pointers: a value computed before a
     barrier and used after it would be kept for every work item, and
     stores through such values become scatters.  */
  auto inPointers = [split] (const std::string &in) {
    if (split)
      return "    pr = in_real + " + in + ";\n    pi = in_imag + " + in + ";\n";
    return "    pr = (__global const float *) (in + " + in + ");\n";
  };
  auto outPointers = [split] (const std::string &out) {
    if (split)
      return "    qr = out_real + " + out + ";\n    qi = out_imag + " + out + ";\n";
    return "    qr = (__global float *) (out + " + out + ");\n";
  };
  std::string outOffset;

  std::string guard;
  if (rows > 1)
    {
      body += "    ii = lId;\n    jj = 0;\n";
      body += inPointers ("(groupId >> " + D (log2Floor (rows)) + ") * " + D ((long) N * rows)
                          + " + (groupId & " + D (rows - 1) + ") + ii * " + D (rows));
      outOffset = "groupId * " + D (N);
      lane = "lId";
      /* The input of two residues steps by 2 lId, the index of the
         stores would too: the output pointer takes the lane instead.  */
      if (rows == 2 && !split)
        outOffset += " + lId", lane.clear ();
      for (int k = 0; k < R0; k++)
        body += load (k, (long) k * W * rows);
    }
  else
    {
      if (X > 1)
        {
          body += "    s = S & " + D (X - 1) + ";\n";
          body += "    ii = lId & " + D (W - 1) + ";\n";
          body += "    jj = lId >> " + D (log2Floor (W)) + ";\n";
          guard = "    if (!s || groupId < get_num_groups(0) - 1 || jj < (size_t) s) {\n";
        }
      else
        body += "    ii = lId;\n    jj = 0;\n";
      const std::string offset = "(groupId * " + D (X) + " + jj) * " + D (N) + " + ii";
      body += inPointers (offset);
      if (X == 1)
        outOffset = "groupId * " + D (N), lane = "lId";
      else
        outOffset = offset;
      body += guard;
      for (int k = 0; k < R0; k++)
        body += load (k, (long) k * W);
      if (!guard.empty ())
        body += "    }\n";
    }

  /* The factors of the first radix pass, exp(-2 pi i m / N) for its
     N / R0 columns m, from a table of their own: a work item of a group
     of one transform reads entry ii, which neighbouring work items read
     with one vector load instead of a gather, and the device compiler
     vectorizes the loads of the input only so.  */
  std::string firstTable;
  if (numRadix > 1 && X == 1)
    {
      firstTable = name + "Twiddle";
      const int columns = N / R0;
      std::string re = "__constant float " + firstTable + "Re[" + D (columns) + "] = {\n";
      std::string im = "__constant float " + firstTable + "Im[" + D (columns) + "] = {\n";
      for (int m = 0; m < columns; m++)
        {
          const long double turn = 6.28318530717958647692528676655900577L;
          const long double angle = turn * (long double) m / (long double) N;
          re += "    " + F ((double) std::cos (angle)) + ",\n";
          im += "    " + F (-(double) std::sin (angle)) + ",\n";
        }
      tables += re + "};\n" + im + "};\n";
    }

  int Nb = 1, Lsub = N;
  for (unsigned int r = 0; r < numRadix; r++)
    {
      const int R = radixArray[r];
      const int G = R0 / R;
      emitScalarButterflies (body, R, G);
      if (r + 1 == numRadix)
        break;
      emitScalarTwiddleMultiplies (body, R, G, Nb, Lsub, W, order, firstTable);
      int rowPad, blockPad;
      computeLocalPadding (W, Nb, N / R, X, R, banks, &rowPad, &blockPad);
      /* Exchanges alternate between two halves of the local array: the
         stores of one exchange never meet the loads of the one before,
         and no register crosses a barrier.  */
      emitScalarExchange (
          body, N, R, radixArray[r + 1], Nb, W, X, rowPad, blockPad, G, half, (r & 1) * 2 * half);
      Nb *= R;
      Lsub /= R;
    }

  const int Rl = radixArray[numRadix - 1];
  const int G = R0 / Rl;
  body += outPointers (outOffset);
  body += guard;
  for (int k = 0; k < R0; k++)
    body += store (k / G + (k % G) * Rl, (long) k * W);
  if (!guard.empty ())
    body += "    }\n";
  return numRadix > 2 ? 4 * half : 2 * half;
}

void
emitScalarColumnPassBody (std::string &body, int rowLength, int rows, int items, int format,
    unsigned int order, ColumnTwiddles twiddles, int period)
{
  const int n = rowLength * rows;
  const bool split = format == Nelvik_SplitLayout;
  const int groups = rowLength / items;
  body += "    float ar[" + D (rows) + "], ai[" + D (rows) + "];\n";
  body += "    const float sg = -(float) dir;\n"
          "    size_t lId = get_local_id(0);\n"
          "    size_t groupId = get_group_id(0);\n";
  body += "    size_t k = (groupId & " + D (groups - 1) + ") * " + D (items) + ";\n";
  body += "    size_t index = (groupId >> " + D (log2Floor (groups)) + ") * " + D (n) + " + k;\n";
  if (split)
    body += "    __global const float *pr = in_real + index, *pi = in_imag + index;\n"
            "    __global float *qr = out_real + index, *qi = out_imag + index;\n";
  else
    body += "    __global const float *pr = (__global const float *) (in + index);\n"
            "    __global float *qr = (__global float *) out + 2 * index;\n";
  /* Element M (an expression) of the group's input and output.  */
  auto re = [split] (const char *p, const std::string &m) {
    return std::string (p) + "[" + (split ? m : "2 * (" + m + ")") + "]";
  };
  auto im = [split] (const char *p, const std::string &m) {
    return split ? std::string (p == std::string ("pr") ? "pi" : "qi") + "[" + m + "]"
                 : std::string (p) + "[2 * (" + m + ") + 1]";
  };
  for (int t = 0; t < rows; t++)
    {
      const std::string m = D (t * rowLength) + " + lId";
      body
          += "    ar[" + D (t) + "] = " + re ("pr", m) + "; ai[" + D (t) + "] = sg * " + im ("pr", m) + ";\n";
    }
  /* Row t of column k times exp(-2 pi i t k / n), or, over rows of PERIOD
     times the column length, exp(-2 pi i t (k mod PERIOD) rowLength /
     (PERIOD n)): one lookup, the other factors as its powers.  */
  if (twiddles == ColumnTwiddles::Column)
    emitScalarRowTwiddles (body, order, "(k + lId) * " + D (order / n), rows);
  else if (twiddles == ColumnTwiddles::Periodic)
    emitScalarRowTwiddles (body, order,
        "((k + lId) & " + D (period - 1) + ") * " + D ((long) rowLength / period * (order / n)), rows);
  emitScalarButterflies (body, rows, 1);
  for (int t = 0; t < rows; t++)
    {
      const std::string m = D (t * rowLength) + " + lId";
      body
          += "    " + re ("qr", m) + " = ar[" + D (t) + "]; " + im ("qr", m) + " = sg * ai[" + D (t) + "];\n";
    }
}

void
emitScalarColumnBlockBody (std::string &body, int rowLength, int blocks, int rows, int items, int format,
    unsigned int order, bool columnTwiddles)
{
  const int n = blocks * rows;
  const bool split = format == Nelvik_SplitLayout;
  const int columnGroups = rowLength / items;
  const int groups = columnGroups * blocks;
  body += "    float ar[" + D (rows) + "], ai[" + D (rows) + "];\n";
  body += "    const float sg = -(float) dir;\n"
          "    size_t lId = get_local_id(0);\n"
          "    size_t groupId = get_group_id(0);\n";
  body += "    size_t b = (groupId & " + D (groups - 1) + ") >> " + D (log2Floor (columnGroups)) + ";\n";
  body += "    size_t plane = (groupId >> " + D (log2Floor (groups)) + ") * " + D ((long) n * rowLength)
          + " + (groupId & " + D (columnGroups - 1) + ") * " + D (items) + ";\n";
  body += "    size_t from = plane + b * " + D ((long) rows * rowLength) + ", to = plane + b * "
          + D (rowLength) + ";\n";
  if (split)
    body += "    __global const float *pr = in_real + from, *pi = in_imag + from;\n"
            "    __global float *qr = out_real + to, *qi = out_imag + to;\n";
  else
    body += "    __global const float *pr = (__global const float *) (in + from);\n"
            "    __global float *qr = (__global float *) (out + to);\n";
  auto at = [split] (long row, bool imag) {
    const std::string m = D (row) + " + lId";
    return split ? m : "2 * (" + m + ")" + (imag ? " + 1" : "");
  };
  for (int t = 0; t < rows; t++)
    body += "    ar[" + D (t) + "] = pr[" + at ((long) t * rowLength, false) + "]; ai[" + D (t) + "] = sg * "
            + (split ? "pi[" : "pr[") + at ((long) t * rowLength, true) + "];\n";
  /* Row t of block b times exp(-2 pi i t b / n), or, with the factors of
     the columns, exp(-2 pi i t (b ROWLENGTH + x) / (n ROWLENGTH)) in
     column x: one lookup for the block, the other factors as its
     powers.  */
  if (columnTwiddles)
    emitScalarRowTwiddles (body, order,
        "(b * " + D (rowLength) + " + (groupId & " + D (columnGroups - 1) + ") * " + D (items) + " + lId) * "
            + D (order / ((unsigned) n * rowLength)),
        rows);
  else
    emitScalarRowTwiddles (body, order, "b * " + D (order / n), rows);
  emitScalarButterflies (body, rows, 1);
  for (int t = 0; t < rows; t++)
    body += "    qr[" + at ((long) t * blocks * rowLength, false) + "] = ar[" + D (t) + "]; "
            + (split ? "qi[" : "qr[") + at ((long) t * blocks * rowLength, true) + "] = sg * ai[" + D (t)
            + "];\n";
}
