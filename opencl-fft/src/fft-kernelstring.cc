/* The fixed texts of every program and the emitters of the kernel head, the
   declarations and the element accesses.  */
#include "fft-internal.h"

#include <cmath>
#include <cstdio>

/* Constants, complex arithmetic and the butterflies of radix 2 to 32.  Each
   butterfly replaces a[0..R-1] by its R-point transform in natural order.  */
const char *const kernelPreambleText
    = "#ifndef M_PI\n"
      "#define M_PI 0x1.921fb54442d18p+1\n"
      "#endif\n"
      "#define complexMul(a,b) ((float2)(mad(-(a).y, (b).y, (a).x * (b).x), "
      "mad((a).y, (b).x, (a).x * (b).y)))\n"
      "#define conj(a) ((float2)((a).x, -(a).y))\n"
      "#define conjTransp(a) ((float2)(-(a).y, (a).x))\n"
      "\n"
      "#define fftKernel2(a,dir) \\\n"
      "{ \\\n"
      "    float2 c = (a)[0]; \\\n"
      "    (a)[0] = c + (a)[1]; \\\n"
      "    (a)[1] = c - (a)[1]; \\\n"
      "}\n"
      "\n"
      "#define fftKernel2S(d1,d2,dir) \\\n"
      "{ \\\n"
      "    float2 c = (d1); \\\n"
      "    (d1) = c + (d2); \\\n"
      "    (d2) = c - (d2); \\\n"
      "}\n"
      "\n"
      "#define fftKernel4(a,dir) \\\n"
      "{ \\\n"
      "    fftKernel2S((a)[0], (a)[2], dir); \\\n"
      "    fftKernel2S((a)[1], (a)[3], dir); \\\n"
      "    fftKernel2S((a)[0], (a)[1], dir); \\\n"
      "    (a)[3] = (float2)(dir)*(conjTransp((a)[3])); \\\n"
      "    fftKernel2S((a)[2], (a)[3], dir); \\\n"
      "    float2 c = (a)[1]; \\\n"
      "    (a)[1] = (a)[2]; \\\n"
      "    (a)[2] = c; \\\n"
      "}\n"
      "\n"
      "#define fftKernel4s(a0,a1,a2,a3,dir) \\\n"
      "{ \\\n"
      "    fftKernel2S((a0), (a2), dir); \\\n"
      "    fftKernel2S((a1), (a3), dir); \\\n"
      "    fftKernel2S((a0), (a1), dir); \\\n"
      "    (a3) = (float2)(dir)*(conjTransp((a3))); \\\n"
      "    fftKernel2S((a2), (a3), dir); \\\n"
      "    float2 c = (a1); \\\n"
      "    (a1) = (a2); \\\n"
      "    (a2) = c; \\\n"
      "}\n"
      "\n"
      "#define bitreverse8(a) \\\n"
      "{ \\\n"
      "    float2 c; \\\n"
      "    c = (a)[1]; \\\n"
      "    (a)[1] = (a)[4]; \\\n"
      "    (a)[4] = c; \\\n"
      "    c = (a)[3]; \\\n"
      "    (a)[3] = (a)[6]; \\\n"
      "    (a)[6] = c; \\\n"
      "}\n"
      "\n"
      "#define fftKernel8(a,dir) \\\n"
      "{ \\\n"
      "    const float2 w1  = (float2)(0x1.6a09e6p-1f,  dir*0x1.6a09e6p-1f); \\\n"
      "    const float2 w3  = (float2)(-0x1.6a09e6p-1f, dir*0x1.6a09e6p-1f); \\\n"
      "    float2 c; \\\n"
      "    fftKernel2S((a)[0], (a)[4], dir); \\\n"
      "    fftKernel2S((a)[1], (a)[5], dir); \\\n"
      "    fftKernel2S((a)[2], (a)[6], dir); \\\n"
      "    fftKernel2S((a)[3], (a)[7], dir); \\\n"
      "    (a)[5] = complexMul(w1, (a)[5]); \\\n"
      "    (a)[6] = (float2)(dir)*(conjTransp((a)[6])); \\\n"
      "    (a)[7] = complexMul(w3, (a)[7]); \\\n"
      "    fftKernel2S((a)[0], (a)[2], dir); \\\n"
      "    fftKernel2S((a)[1], (a)[3], dir); \\\n"
      "    fftKernel2S((a)[4], (a)[6], dir); \\\n"
      "    fftKernel2S((a)[5], (a)[7], dir); \\\n"
      "    (a)[3] = (float2)(dir)*(conjTransp((a)[3])); \\\n"
      "    (a)[7] = (float2)(dir)*(conjTransp((a)[7])); \\\n"
      "    fftKernel2S((a)[0], (a)[1], dir); \\\n"
      "    fftKernel2S((a)[2], (a)[3], dir); \\\n"
      "    fftKernel2S((a)[4], (a)[5], dir); \\\n"
      "    fftKernel2S((a)[6], (a)[7], dir); \\\n"
      "    bitreverse8((a)); \\\n"
      "}\n"
      "\n"
      "#define bitreverse4x4(a) \\\n"
      "{ \\\n"
      "    float2 c; \\\n"
      "    c = (a)[1];  (a)[1]  = (a)[4];  (a)[4]  = c; \\\n"
      "    c = (a)[2];  (a)[2]  = (a)[8];  (a)[8]  = c; \\\n"
      "    c = (a)[3];  (a)[3]  = (a)[12]; (a)[12] = c; \\\n"
      "    c = (a)[6];  (a)[6]  = (a)[9];  (a)[9]  = c; \\\n"
      "    c = (a)[7];  (a)[7]  = (a)[13]; (a)[13] = c; \\\n"
      "    c = (a)[11]; (a)[11] = (a)[14]; (a)[14] = c; \\\n"
      "}\n"
      "\n"
      "#define fftKernel16(a,dir) \\\n"
      "{ \\\n"
      "    const float w0 = 0x1.d906bcp-1f; \\\n"
      "    const float w1 = 0x1.87de2ap-2f; \\\n"
      "    const float w2 = 0x1.6a09e6p-1f; \\\n"
      "    fftKernel4s((a)[0], (a)[4], (a)[8],  (a)[12], dir); \\\n"
      "    fftKernel4s((a)[1], (a)[5], (a)[9],  (a)[13], dir); \\\n"
      "    fftKernel4s((a)[2], (a)[6], (a)[10], (a)[14], dir); \\\n"
      "    fftKernel4s((a)[3], (a)[7], (a)[11], (a)[15], dir); \\\n"
      "    (a)[5]  = complexMul((a)[5], (float2)(w0, dir*w1)); \\\n"
      "    (a)[6]  = complexMul((a)[6], (float2)(w2, dir*w2)); \\\n"
      "    (a)[7]  = complexMul((a)[7], (float2)(w1, dir*w0)); \\\n"
      "    (a)[9]  = complexMul((a)[9], (float2)(w2, dir*w2)); \\\n"
      "    (a)[10] = (float2)(dir)*(conjTransp((a)[10])); \\\n"
      "    (a)[11] = complexMul((a)[11], (float2)(-w2, dir*w2)); \\\n"
      "    (a)[13] = complexMul((a)[13], (float2)(w1, dir*w0)); \\\n"
      "    (a)[14] = complexMul((a)[14], (float2)(-w2, dir*w2)); \\\n"
      "    (a)[15] = complexMul((a)[15], (float2)(-w0, dir*-w1)); \\\n"
      "    fftKernel4((a), dir); \\\n"
      "    fftKernel4((a) + 4, dir); \\\n"
      "    fftKernel4((a) + 8, dir); \\\n"
      "    fftKernel4((a) + 12, dir); \\\n"
      "    bitreverse4x4((a)); \\\n"
      "}\n"
      "\n"
      "#define bitreverse32(a) \\\n"
      "{ \\\n"
      "    float2 c1, c2; \\\n"
      "    c1 = (a)[2];  (a)[2]  = (a)[1];  c2 = (a)[4];  (a)[4]  = c1; "
      "c1 = (a)[8];  (a)[8]  = c2; c2 = (a)[16]; (a)[16] = c1; (a)[1]  = c2; \\\n"
      "    c1 = (a)[6];  (a)[6]  = (a)[3];  c2 = (a)[12]; (a)[12] = c1; "
      "c1 = (a)[24]; (a)[24] = c2; c2 = (a)[17]; (a)[17] = c1; (a)[3]  = c2; \\\n"
      "    c1 = (a)[10]; (a)[10] = (a)[5];  c2 = (a)[20]; (a)[20] = c1; "
      "c1 = (a)[9];  (a)[9]  = c2; c2 = (a)[18]; (a)[18] = c1; (a)[5]  = c2; \\\n"
      "    c1 = (a)[14]; (a)[14] = (a)[7];  c2 = (a)[28]; (a)[28] = c1; "
      "c1 = (a)[25]; (a)[25] = c2; c2 = (a)[19]; (a)[19] = c1; (a)[7]  = c2; \\\n"
      "    c1 = (a)[22]; (a)[22] = (a)[11]; c2 = (a)[13]; (a)[13] = c1; "
      "c1 = (a)[26]; (a)[26] = c2; c2 = (a)[21]; (a)[21] = c1; (a)[11] = c2; \\\n"
      "    c1 = (a)[30]; (a)[30] = (a)[15]; c2 = (a)[29]; (a)[29] = c1; "
      "c1 = (a)[27]; (a)[27] = c2; c2 = (a)[23]; (a)[23] = c1; (a)[15] = c2; \\\n"
      "}\n"
      "\n"
      "#define fftKernel32(a,dir) \\\n"
      "{ \\\n"
      "    fftKernel2S((a)[0],  (a)[16], dir); \\\n"
      "    fftKernel2S((a)[1],  (a)[17], dir); \\\n"
      "    fftKernel2S((a)[2],  (a)[18], dir); \\\n"
      "    fftKernel2S((a)[3],  (a)[19], dir); \\\n"
      "    fftKernel2S((a)[4],  (a)[20], dir); \\\n"
      "    fftKernel2S((a)[5],  (a)[21], dir); \\\n"
      "    fftKernel2S((a)[6],  (a)[22], dir); \\\n"
      "    fftKernel2S((a)[7],  (a)[23], dir); \\\n"
      "    fftKernel2S((a)[8],  (a)[24], dir); \\\n"
      "    fftKernel2S((a)[9],  (a)[25], dir); \\\n"
      "    fftKernel2S((a)[10], (a)[26], dir); \\\n"
      "    fftKernel2S((a)[11], (a)[27], dir); \\\n"
      "    fftKernel2S((a)[12], (a)[28], dir); \\\n"
      "    fftKernel2S((a)[13], (a)[29], dir); \\\n"
      "    fftKernel2S((a)[14], (a)[30], dir); \\\n"
      "    fftKernel2S((a)[15], (a)[31], dir); \\\n"
      "    (a)[17] = complexMul((a)[17], (float2)(0x1.f6297cp-1f, dir*0x1.8f8b84p-3f)); \\\n"
      "    (a)[18] = complexMul((a)[18], (float2)(0x1.d906bcp-1f, dir*0x1.87de2ap-2f)); \\\n"
      "    (a)[19] = complexMul((a)[19], (float2)(0x1.a9b662p-1f, dir*0x1.1c73b4p-1f)); \\\n"
      "    (a)[20] = complexMul((a)[20], (float2)(0x1.6a09e6p-1f, dir*0x1.6a09e6p-1f)); \\\n"
      "    (a)[21] = complexMul((a)[21], (float2)(0x1.1c73b4p-1f, dir*0x1.a9b662p-1f)); \\\n"
      "    (a)[22] = complexMul((a)[22], (float2)(0x1.87de2ap-2f, dir*0x1.d906bcp-1f)); \\\n"
      "    (a)[23] = complexMul((a)[23], (float2)(0x1.8f8b84p-3f, dir*0x1.f6297cp-1f)); \\\n"
      "    (a)[24] = complexMul((a)[24], (float2)(0x0p+0f, dir*0x1p+0f)); \\\n"
      "    (a)[25] = complexMul((a)[25], (float2)(-0x1.8f8b84p-3f, dir*0x1.f6297cp-1f)); \\\n"
      "    (a)[26] = complexMul((a)[26], (float2)(-0x1.87de2ap-2f, dir*0x1.d906bcp-1f)); \\\n"
      "    (a)[27] = complexMul((a)[27], (float2)(-0x1.1c73b4p-1f, dir*0x1.a9b662p-1f)); \\\n"
      "    (a)[28] = complexMul((a)[28], (float2)(-0x1.6a09e6p-1f, dir*0x1.6a09e6p-1f)); \\\n"
      "    (a)[29] = complexMul((a)[29], (float2)(-0x1.a9b662p-1f, dir*0x1.1c73b4p-1f)); \\\n"
      "    (a)[30] = complexMul((a)[30], (float2)(-0x1.d906bcp-1f, dir*0x1.87de2ap-2f)); \\\n"
      "    (a)[31] = complexMul((a)[31], (float2)(-0x1.f6297cp-1f, dir*0x1.8f8b84p-3f)); \\\n"
      "    fftKernel16((a), dir); \\\n"
      "    fftKernel16((a) + 16, dir); \\\n"
      "    bitreverse32((a)); \\\n"
      "}\n"
      "\n";

// LOAD and STORE are string literals that the compiler joins with their neighbours, so both twist
// kernels share one loop. Work item i owns column i and steps startIndex by numCols from row to
// row, so no two items touch the same element and the update can be done in place. Items with i >=
// numCols do nothing, so a global size larger than numCols is harmless. With dir 1, N 16, i 1 and
// startRow + j = 2 the angle is 2 pi * 2 / 16, an eighth of a turn.
#define TWIST_BODY(LOAD, STORE)                                                            \
  "{ \\\n"                                                                                 \
  "   float2 a, w; \\\n"                                                                   \
  "   float ang; \\\n"                                                                     \
  "   unsigned int j; \\\n"                                                                \
  "   unsigned int i = get_global_id(0); \\\n"                                             \
  "   unsigned int startIndex = i; \\\n"                                                   \
  "   if(i < numCols) \\\n"                                                                \
  "   { \\\n"                                                                              \
  "       for(j = 0; j < numRowsToProcess; j++) \\\n"                                      \
  "       { \\\n" LOAD "           ang = 2.0f * M_PI * dir * i * (startRow + j) / N; \\\n" \
  "           w = (float2)(native_cos(ang), native_sin(ang)); \\\n"                        \
  "           a = complexMul(a, w); \\\n" STORE "           startIndex += numCols; \\\n"   \
  "       } \\\n"                                                                          \
  "   } \\\n"                                                                              \
  "} \\\n"

// Every line of this text, the last one included, ends in a backslash and a newline, so the device
// preprocessor sees the kernel and the line after it as one logical line. The text appended next
// must therefore not start with a preprocessor directive. generatePlanSource follows it with table
// or kernel definitions, which may continue a line.
const char *const interleavedTwistText
    = "__kernel void \\\n"
      "Nelvik_1DTwistInterleaved(__global float2 *in, unsigned int startRow, "
      "unsigned int numCols, unsigned int N, unsigned int numRowsToProcess, "
      "int dir) \\\n" TWIST_BODY (
          "           a = in[startIndex]; \\\n", "           in[startIndex] = a; \\\n");

// The second buffer moves each scalar argument up by one: startRow is argument 2 here but 1 in the
// interleaved kernel, and dir is 6 instead of 5. A program contains only the one of the two
// kernels that matches the plan's format, so code that sets the arguments by index has to follow
// that format too.
const char *const splitTwistText = "__kernel void \\\n"
                                   "Nelvik_1DTwistSplit(__global float *in_real, __global float *in_imag , "
                                   "unsigned int startRow, unsigned int numCols, unsigned int N, "
                                   "unsigned int numRowsToProcess, int dir) \\\n" TWIST_BODY (
                                       "           a = (float2)(in_real[startIndex], "
                                       "in_imag[startIndex]); \\\n",
                                       "           in_real[startIndex] = a.x; \\\n"
                                       "           in_imag[startIndex] = a.y; \\\n");

// The parameter is an int, but callers also pass unsigned counts such as local_mem_floats. These
// must stay at or below 2147483647 to print as themselves.
std::string
toDecimalString (int value)
{
  // The longest result, -2147483648, takes 11 characters and the terminator, so 16 bytes hold
  // every 32-bit int.
  char buf[16];
  std::snprintf (buf, sizeof buf, "%d", value);
  return buf;
}

// Counts the right shifts that bring V down to 1: 4096 gives 12 and 5 gives 2. Both 0 and 1 give
// 0. The result is an exact logarithm only for powers of two, and emitLocalMemKernel needs that
// when it writes groupId >> log2Floor (rows) in place of a division by rows.
int
log2Floor (unsigned int v)
{
  int l = 0;
  while (v > 1)
    {
      v >>= 1;
      l++;
    }
  return l;
}

// Ends after the parameter list; appendKernelText adds the braces. The parameter names are fixed
// because the load and store emitters and the pointer offsets in emitLocalMemKernel spell them
// out. dir and S come after the buffers, as arguments 4 and 5 in the split layout and 2 and 3 in
// the interleaved one.
void
emitKernelHead (std::string &text, const std::string &name, int format)
{
  text += "__kernel void ";
  text += name;
  if (format == Nelvik_SplitLayout)
    text += "(__global float *in_real, __global float *in_imag, "
            "__global float *out_real, __global float *out_imag, "
            "int dir, int S)\n";
  else
    text += "(__global float2 *in, __global float2 *out, int dir, int S)\n";
}

// Must come first in a body, since the statements of the later emitters use these names without
// declaring them. R sizes the private array a and has to be the largest radix of the kernel: a
// pass of a smaller radix runs several butterflies over the same array. With radices 16 and 8,
// a[16] holds one 16-point butterfly in the first pass and two 8-point ones in the second.
void
emitKernelVariables (std::string &text, int R, bool whole)
{
  text += "    int i, j, r, indexIn, indexOut, index, tid, bNum, xNum, k, l;\n"
          "    int s, ii, jj, offset;\n"
          "    float2 w;\n"
          "    float ang, angf, ang1;\n";
  // The element type of these pointers has to agree with that of sMem in appendKernelText, which
  // is float2 when cpu_device is set and float otherwise. emitLocalMemKernel derives WHOLE from
  // the same flag, so a change to one choice needs the same change to the other.
  text += whole ? "    int tw;\n"
                  "    __local float2 *lMemStore, *lMemLoad;\n"
                : "    __local float *lMemStore, *lMemLoad;\n";
  text += "    float2 a[";
  text += toDecimalString (R);
  text += "];\n"
          "    int lId = get_local_id( 0 );\n"
          "    int groupId = get_group_id( 0 );\n";
}

// Indices 2 and 16 give a[2] = in[16]; in the interleaved layout. MEMINDEX is a constant in the
// generated text and counts from wherever the pointer stands at that moment, so an offset
// particular to a work item must already have been added to the pointer.
void
emitElementLoad (std::string &text, int regIndex, int memIndex, int format)
{
  std::string reg = toDecimalString (regIndex);
  std::string mem = toDecimalString (memIndex);
  // This tests for the interleaved layout while emitKernelHead tests for the split one. The two
  // agree only as long as FORMAT is one of these two values; a third layout would need its own
  // branch in both.
  if (format == Nelvik_InterleavedLayout)
    text += "        a[" + reg + "] = in[" + mem + "];\n";
  else
    {
      // The parts come from separate buffers at the same index, and both lines are needed before a
      // butterfly reads the element, because a starts out uninitialized.
      text += "        a[" + reg + "].x = in_real[" + mem + "];\n";
      text += "        a[" + reg + "].y = in_imag[" + mem + "];\n";
    }
}

// The mirror of emitElementLoad, with the memory index on the left. Register and memory index are
// separate so that a caller can write results in another order than the one they have in a.
void
emitElementStore (std::string &text, int regIndex, int memIndex, int format)
{
  std::string reg = toDecimalString (regIndex);
  std::string mem = toDecimalString (memIndex);
  if (format == Nelvik_InterleavedLayout)
    text += "        out[" + mem + "] = a[" + reg + "];\n";
  else
    {
      text += "        out_real[" + mem + "] = a[" + reg + "].x;\n";
      text += "        out_imag[" + mem + "] = a[" + reg + "].y;\n";
    }
}

namespace {

/* V as a hexadecimal float literal of OpenCL C: exact.  */
std::string
floatLiteral (float v)
{
  // A float printed through %a needs at most six hexadecimal digits after the point, as in
  // -0x1.fffffep-126f, so 32 bytes leave room to spare.
  char buf[32];
  // The f suffix makes the literal single precision; without it OpenCL C would read a double,
  // which not every device supports. 0.5 becomes 0x1p-1f. V must be finite, as infinities and NaNs
  // have no hexadecimal form.
  std::snprintf (buf, sizeof buf, "%af", (double) v);
  return buf;
}

} // namespace

// Writes the tables and then a function twiddle(j, dir) that returns exp(i 2 pi dir j / order).
// ORDER must be a power of two and at least 2: with 1 there would be no table and w would never be
// declared, which is why generatePlanSource checks for it. The text uses complexMul and so has to
// follow kernelPreambleText.
void
emitTwiddleTables (std::string &text, unsigned int order)
{
  /* Digits of at most 11 bits, the low digit first: table t holds
     exp(i 2 pi d 2^shift(t) / order) for its digit d, so a twiddle is the
     product of one entry of each table.  */
  const int bits = log2Floor (order);
  // Rounds bits / 11 up: 2048 has 11 bits and takes one table, 4096 has 12 and takes two, 2^23
  // takes three.
  const int tables = (bits + 10) / 11;
  int shift = 0;
  // Collects the statements of twiddle while the tables go straight to TEXT, so that one loop
  // fixes both and every table is still defined before the function that reads it.
  std::string lookup;
  for (int t = 0; t < tables; t++)
    {
      // The first bits % tables digits get one bit more, so that the widths add up to exactly
      // bits. 23 bits in three tables split into 8, 8 and 7; 12 bits split into 6 and 6, which
      // needs 128 entries in place of 4096.
      const int width = bits / tables + (t < bits % tables ? 1 : 0);
      const std::string name = "twiddleTable" + toDecimalString (t);
      const unsigned int size = 1u << width;
      text += "__constant float2 " + name + "[" + toDecimalString (size) + "] = {\n";
      for (unsigned int d = 0; d < size; d++)
        {
          const long double turn = 6.28318530717958647692528676655900577L;
          // Each angle is computed directly from its index, not by repeated multiplication, so no
          // rounding error builds up along a table. For order 4096, entry 16 of table 1 has shift
          // 6 and stands for 16 * 64 = 1024, a quarter turn.
          const long double angle
              = turn * (long double) ((unsigned long long) d << shift) / (long double) order;
          text += "    (float2)(" + floatLiteral ((float) std::cos (angle)) + ", "
                  + floatLiteral ((float) std::sin (angle)) + "),\n";
        }
      text += "};\n";
      // The mask isolates one digit and, in the top table, drops the bits of j above the order,
      // which is correct because the root repeats with period ORDER. For order 4096, j = 1030
      // reads entry 1030 & 63 = 6 of table 0 and entry 1030 >> 6 = 16 of table 1, and 6 + 16 * 64
      // is 1030 again.
      const std::string entry
          = name + "[(j >> " + toDecimalString (shift) + ") & " + toDecimalString (size - 1) + "]";
      // Multiplying the entries adds their angles. The first table declares w and the later ones
      // update it, at the cost of one complex multiplication per extra table.
      lookup += t == 0 ? "    float2 w = " + entry + ";\n" : "    w = complexMul(w, " + entry + ");\n";
      // Advance only after the entries and the lookup of this table have used the old value, as
      // both must refer to the same digit.
      shift += width;
    }
  text += "float2 twiddle(int j, int dir)\n{\n";
  text += lookup;
  // The tables hold the positive angle only. A dir of -1 negates the imaginary part, which is the
  // conjugate and so the root of the opposite direction, and one set of tables serves both. Values
  // other than 1 and -1 would not give a root of unity.
  text += "    return (float2)(w.x, (float)dir * w.y);\n}\n";
}
