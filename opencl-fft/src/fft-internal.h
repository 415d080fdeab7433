/* The plan and kernel records and the text emitters shared by the planner,
   plan creation and execution.  */
#ifndef JADRUM_FFT_INTERNAL_H
#define JADRUM_FFT_INTERNAL_H

#include <jadrum/jadrum.h>

#include <string>
#include <vector>

struct kernel_info_t {
  cl_kernel kernel;
  char *name;
  cl_uint local_mem_floats;
  int group_count;
  int transforms_per_group;
  cl_uint items_per_group;
  kernel_dir_t dir;
  int in_place;
  kernel_info_t *next;
};

struct nelvik_plan {
  cl_context context;
  nelvik_size3 n;
  int dim;
  int format;
  std::string source;
  cl_program program;
  kernel_info_t *kernel_list;
  int kernel_count;
  cl_kernel twist;
  int needs_temp_buffer;
  int temp_batch_size;
  cl_mem temp_buffer;
  cl_mem temp_buffer_real;
  cl_mem temp_buffer_imag;
  cl_uint max_local_fft_size;
  cl_uint max_work_item_per_workgroup;
  cl_uint max_radix;
  cl_uint coalesce_width;
  cl_uint local_mem_banks;
  /* Nonzero when the last generation met a size or limit its fixed choices
     cannot serve (a work-group limit lowered too far).  */
  int planner_failed;
  /* Nonzero when every device of the context is a CPU.  The kernels then
     take their twiddle factors from tables in the program instead of
     evaluating cosines and sines, and move whole complex values through
     local memory, one barrier pair per exchange: a CPU runs the work items
     of a group one after the other between barriers, so each barrier costs
     a pass over the group's saved registers, and the bank conflicts that
     split exchanges avoid do not exist there.  The local-memory kernel
     goes further: it is written in scalar form (fft-scalar.cc), which the
     device compiler runs across the lanes of its vector registers.  */
  int cpu_device;
};

/* Fixed texts of every program.  */
extern const char *const kernelPreambleText;
extern const char *const interleavedTwistText;
extern const char *const splitTwistText;

std::string toDecimalString (int value);
/* The truncated base-2 logarithm of V (V > 0).  */
int log2Floor (unsigned int v);

/* Kernel head, declarations and element access.  WHOLE declares the
   local-memory pointers of complex exchanges (float2) and the integer
   twiddle index of table twiddles.  */
void emitKernelHead (std::string &text, const std::string &name, int format);
void emitKernelVariables (std::string &text, int R, bool whole = false);
void emitElementLoad (std::string &text, int regIndex, int memIndex, int format);
void emitElementStore (std::string &text, int regIndex, int memIndex, int format);

/* Global loads and stores of the local-memory kernel; each returns the
   local elements its text needs (floats, or float2 values when WHOLE moves
   complex values through local memory in one exchange).  */
int emitGlobalLoads (std::string &text, int N, int W, int X, int R, int C, int format, bool whole = false);
int emitGlobalStores (
    std::string &text, int N, int R, int Rl, int W, int X, int C, int format, bool whole = false);

/* Radix decomposition, butterflies and twiddles.  RADICES has room for 32
   entries.  */
void splitIntoRadices (unsigned int N, unsigned int *radices, unsigned int *count, unsigned int maxRadix);
void emitButterflyCalls (std::string &text, int R, int G);
void emitTwiddleMultiplies (std::string &text, int R, int G, int Nb, int Lsub, int W);

/* Twiddle tables: the ORDER-th roots of unity (ORDER a power of two of at
   least 2) as a product of at most a few small tables of correctly
   rounded values, and the function twiddle(j, dir), exp(i dir 2 pi j /
   ORDER), that the table forms of the twiddle multiplications call.  */
void emitTwiddleTables (std::string &text, unsigned int order);
/* The twiddle multiplications of emitTwiddleMultiplies from the tables of
   ORDER, a multiple of LSUB.  */
void emitTableTwiddleMultiplies (
    std::string &text, int R, int G, int Nb, int Lsub, int W, unsigned int order);
/* The same roots of unity, conjugated, as tables of their real and of
   their imaginary parts, for the scalar form of the local-memory kernel.  */
void emitScalarTwiddleTables (std::string &text, unsigned int order);
/* The body of the local-memory kernel NAME of CPU devices in scalar form
   (see emitLocalMemKernel), and into TABLES the constant tables it reads,
   which go before it in the program; returns the floats of its local
   array.  */
int emitScalarLocalMemKernelBody (std::string &tables, std::string &body, const std::string &name, int N,
    int rows, const unsigned int *radixArray, unsigned int numRadix, int X, int format, int banks,
    unsigned int order);
/* The factors of the rows of a column pass before its butterflies: none
   (the transforms along y), those of the column (generateColumnPassKernel)
   or those of the column modulo a period (the first sweep of
   generateColumnBlockKernels along x).  */
enum class ColumnTwiddles {
  None,
  Column,
  Periodic
};
/* The body of the column pass of generateColumnPassKernel in the same
   scalar form, ITEMS columns a group, each work item reading and writing
   its own column; with periodic twiddles, the columns of rows of PERIOD
   times the column length of a transform (see emitScalarRowTwiddles).  */
void emitScalarColumnPassBody (std::string &body, int rowLength, int rows, int items, int format,
    unsigned int order, ColumnTwiddles twiddles = ColumnTwiddles::Column, int period = 1);
/* The second step of a transform along y of BLOCKS times ROWS points in
   the scalar form, after the transforms of length BLOCKS on the residues
   modulo ROWS (generateColumnTransformKernel over rows of ROWS times
   ROWLENGTH points): for each block b of ROWS consecutive rows and each
   column, row t times exp(-2 pi i t b / (BLOCKS ROWS)), a butterfly of
   radix ROWS, and output k stored to row BLOCKS k + b, out of place;
   ITEMS columns a group.  With COLUMN_TWIDDLES, the last step of a
   transform along x of BLOCKS ROWS ROWLENGTH points instead: row t of
   column x times exp(-2 pi i t (b ROWLENGTH + x) / (BLOCKS ROWS
   ROWLENGTH)).  */
void emitScalarColumnBlockBody (std::string &body, int rowLength, int blocks, int rows, int items, int format,
    unsigned int order, bool columnTwiddles = false);
/* The order of the twiddle tables of a plan: its longest planned axis.  */
unsigned int twiddleOrder (const nelvik_plan *plan);

/* Local-memory exchange between radix passes.  XY is the component ("x"
   or "y") that one exchange moves, or "" for whole complex values.  */
/* The parts of the complex values that the exchanges of a kernel move in
   turn: the x and then the y components, or whole values ("").  */
std::vector<const char *> exchangeParts (bool whole);
/* The accessor of part XY of a complex value: ".x", ".y", or "".  */
std::string part (const char *xy);
int computeLocalPadding (int W, int Nb, int F, int X, int R, int B, int *rowPad, int *blockPad);
void emitLocalStoreIndex (std::string &text, int F, int X, int R, int rowPad, int blockPad);
void emitLocalLoadIndex (std::string &text, int Nb, int R, int F, int W, int X, int rowPad, int blockPad);
void emitLocalStores (std::string &text, int G, int R, int W, int F, int rowPad, const char *xy);
/* Where, from lMemLoad, each of the values a work item reads back after a
   local exchange lies.  */
std::vector<int> localLoadOffsets (int N, int R, int Rn, int Nb, int W, int F, int rowPad);
void emitLocalLoads (
    std::string &text, int N, int R, int Rn, int Nb, int Na, int W, int F, int rowPad, const char *xy);

/* The planner.  */
/* The longest transform along x that one local-memory kernel takes, for a
   CPU device or not.  */
cl_uint maxLocalFftSize (int cpuDevice);
void generatePlanSource (nelvik_plan *plan);
void generateLocalMemKernel (nelvik_plan *plan);
void generateGlobalPassKernels (nelvik_plan *plan, int n, int innerStride, kernel_dir_t dir);
/* The column pass that finishes a transform of ROWS times ROWLENGTH
   points along x from its ROWS rows of ROWLENGTH points, each row the
   transform of one residue modulo ROWS: twiddle factors, then a butterfly
   of radix ROWS down each column, in place.  */
void generateColumnPassKernel (nelvik_plan *plan, int rowLength, int rows);
/* The transforms along y of a CPU device in one pass: each work item
   transforms one column of ROWS points in its registers, ITEMS
   neighbouring columns a group, in place.  */
void generateColumnTransformKernel (nelvik_plan *plan, int rowLength, int rows, int items);
/* The transforms along y of a CPU device of ROWS = BLOCKS times 16 points
   in two sweeps: transforms of BLOCKS points on the residues modulo 16,
   then twiddle factors and butterflies of radix 16, each work item one
   column in its registers, ITEMS neighbouring columns a group.  Along x
   (DIR), the same two sweeps with the factors of the column pass of
   generateColumnPassKernel: the last step of a transform of ROWS times
   ROWLENGTH points.  */
void generateColumnBlockKernels (
    nelvik_plan *plan, int rowLength, int rows, int items, kernel_dir_t dir = kernel_dir_y);
/* Appends a record named after the chain's length; returns it.  */
kernel_info_t *appendKernelRecord (nelvik_plan *plan, const std::string &name);
std::string nextKernelName (const nelvik_plan *plan);
/* Appends a kernel (head, brace, local array, body, brace) to the source.  */
void appendKernelText (nelvik_plan *plan, const kernel_info_t *record, const std::string &body);

#endif /* JADRUM_FFT_INTERNAL_H */
