/* libjadrum: complex single-precision FFTs of power-of-two sizes on OpenCL
   devices.

   A plan is made for one size, dimension and data layout on an OpenCL
   context; it carries one generated OpenCL C program whose kernels hold every
   size as a literal.  Executing a plan enqueues its kernel chain on the
   caller's in-order command queue and returns without waiting.

   Statuses are OpenCL codes: 0 for success, CL_INVALID_VALUE (-30) and
   CL_OUT_OF_RESOURCES (-5) of the library's own, and any other code as the
   OpenCL call that failed returned it.  */
#ifndef JADRUM_JADRUM_H
#define JADRUM_JADRUM_H

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The plan: an opaque handle.  */
typedef struct nelvik_plan nelvik_plan;

/* One kernel of a plan's chain.  */
typedef struct kernel_info_t kernel_info_t;

/* Transform lengths along x, y and z.  */
typedef struct {
  cl_uint x;
  cl_uint y;
  cl_uint z;
} nelvik_size3;

/* How many dimensions a plan transforms (the value 2 is not used).  */
typedef enum {
  Nelvik_Plan1D = 0,
  Nelvik_Plan2D = 1,
  Nelvik_Plan3D = 3
} nelvik_plan_dim;

/* Split: real and imaginary parts in two float buffers.  Interleaved: one
   buffer of float pairs, real part first.  */
typedef enum {
  Nelvik_SplitLayout = 0,
  Nelvik_InterleavedLayout = 1
} nelvik_layout;

/* The sign of the exponent of every twiddle factor; neither direction
   scales the result.  */
typedef enum {
  Nelvik_SignForward = -1,
  Nelvik_SignInverse = 1
} nelvik_sign;

/* The direction of one generated kernel.  */
typedef enum {
  kernel_dir_x = 0,
  kernel_dir_y = 1,
  kernel_dir_z = 2
} kernel_dir_t;

/* Creates a plan; returns NULL on failure.  STATUS, when not NULL, receives
   0 or the failing status.  Every length must be a power of two (1 counts)
   and one set of N.x * N.y * N.z elements at most 2^30 elements; other
   sizes give CL_INVALID_VALUE.  */
nelvik_plan *Nelvik_CreatePlan (
    cl_context context, nelvik_size3 n, nelvik_plan_dim dim, nelvik_layout format, cl_int *status);

/* Releases PLAN and everything it owns; NULL is ignored.  */
void Nelvik_DestroyPlan (nelvik_plan *plan);

/* Writes the kernel chain with its work sizes and the program text to
   STREAM (standard output when NULL).  */
void Nelvik_DumpPlan (nelvik_plan *plan, FILE *stream);

/* Enqueues the transform of BATCH consecutive data sets of the plan's size.
   The input and output may be the same buffers (in place).  The event of
   the last kernel goes to EVENT when it is not NULL.  A BATCH below 1, or
   a buffer smaller than BATCH sets, gives CL_INVALID_VALUE with nothing
   enqueued.  */
cl_int Nelvik_ExecuteInterleaved (cl_command_queue queue, nelvik_plan *plan, cl_int batch, nelvik_sign dir,
    cl_mem data_in, cl_mem data_out, cl_uint num_events, const cl_event *wait_list, cl_event *event);
cl_int Nelvik_ExecutePlannar (cl_command_queue queue, nelvik_plan *plan, cl_int batch, nelvik_sign dir,
    cl_mem data_in_real, cl_mem data_in_imag, cl_mem data_out_real, cl_mem data_out_imag, cl_uint num_events,
    const cl_event *wait_list, cl_event *event);

/* Multiplies, in place, element (row, col) of rows START_ROW ..
   START_ROW + ROWS_TO_PROCESS - 1 of a NUM_ROWS x NUM_COLS matrix by
   exp(i * dir * 2 pi * col * row / (NUM_ROWS * NUM_COLS)).  The rows are
   the first ROWS_TO_PROCESS * NUM_COLS elements of the buffers; smaller
   buffers give CL_INVALID_VALUE.  */
cl_int Nelvik_1DTwistInterleaved (nelvik_plan *plan, cl_command_queue queue, cl_mem array, cl_uint num_rows,
    cl_uint num_cols, cl_uint start_row, cl_uint rows_to_process, nelvik_sign dir);
cl_int Nelvik_1DTwistPlannar (nelvik_plan *plan, cl_command_queue queue, cl_mem array_real, cl_mem array_imag,
    cl_uint num_rows, cl_uint num_cols, cl_uint start_row, cl_uint rows_to_process, nelvik_sign dir);

#ifdef __cplusplus
}

/* Exported with C++ linkage: callers bind them by their mangled names.  */

/* The work sizes of KERNEL for *BATCH transforms of the plan; *BATCH
   becomes the kernel's S argument.  */
void getKernelWorkDimensions (
    nelvik_plan *plan, kernel_info_t *kernel, cl_int *batch, cl_uint *global_size, cl_uint *local_size);

/* 1 when some kernel of the chain asks for more work items than a device
   allows (the smallest limit goes to *LIMIT), 0 when all fit, -1 when a
   query failed.  */
int getMaxKernelWorkGroupSize (nelvik_plan *plan, cl_uint *limit, cl_uint num_devices, cl_device_id *devices);

/* Plans the transforms along one axis and appends their kernels.  */
void FFT1D (nelvik_plan *plan, kernel_dir_t dir);

/* Splits N into the radices of global-memory passes.  */
int getGlobalRadixInfo (int n, int *radix, int *R1, int *R2, int *count);
#endif

#endif /* JADRUM_JADRUM_H */
