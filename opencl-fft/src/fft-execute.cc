/* Execution: the kernel chain enqueued on the caller's queue, alternating
   between the caller's buffers and the plan's temporary buffer so that the
   last kernel writes the output.  */
#include "fft-internal.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// The x kernels count single rows and round up to whole groups: 10 rows at 4 per group make 3
// groups, and the generated code skips the empty places of the last. The y kernels run group_count
// groups per xy plane, the z kernels per data set. checkBatch repeats this arithmetic in 64 bits,
// so the two must change together.
void
getKernelWorkDimensions (
    nelvik_plan *plan, kernel_info_t *kernel, cl_int *batch, cl_uint *global_size, cl_uint *local_size)
{
  const cl_uint local = kernel->items_per_group;
  cl_uint groups = kernel->group_count;
  switch (kernel->dir)
    {
    case kernel_dir_x:
      *batch = *batch * plan->n.y * plan->n.z;
      groups
          = (*batch + kernel->transforms_per_group - 1) / kernel->transforms_per_group * kernel->group_count;
      break;
    case kernel_dir_y:
      *batch = *batch * plan->n.z;
      groups = kernel->group_count * *batch;
      break;
    case kernel_dir_z:
      groups = kernel->group_count * *batch;
      break;
    }
  *global_size = groups * local;
  *local_size = local;
}

namespace {

/* The temporary buffers hold the whole batch; their size is computed in
   the platform's size type so that large batches cannot wrap.  */
size_t
batchElements (const nelvik_plan *plan, cl_int batch)
{
  return (size_t) plan->n.x * plan->n.y * plan->n.z * (size_t) batch;
}

// Keeps the buffer while the batch size stays the same and replaces it on any change, smaller
// batches included. OpenCL defers the deletion of a released buffer until queued commands using it
// have finished, so an earlier execution may still be running.
cl_int
ensureTempBufferInterleaved (nelvik_plan *plan, cl_int batch)
{
  if (!plan->needs_temp_buffer || batch == plan->temp_batch_size)
    return CL_SUCCESS;
  if (plan->temp_buffer)
    clReleaseMemObject (plan->temp_buffer);
  cl_int err = CL_SUCCESS;
  plan->temp_buffer = clCreateBuffer (
      plan->context, CL_MEM_READ_WRITE, batchElements (plan, batch) * 2 * sizeof (cl_float), nullptr, &err);
  if (err != CL_SUCCESS)
    {
      if (plan->temp_buffer)
        clReleaseMemObject (plan->temp_buffer);
      plan->temp_buffer = nullptr;
      // Batch sizes that reach this function are at least 1, so 0 matches none of them and the
      // next call allocates again.
      plan->temp_batch_size = 0;
      return err;
    }
  plan->temp_batch_size = batch;
  return CL_SUCCESS;
}

// The split counterpart, sharing temp_batch_size with the interleaved one. A plan has one layout,
// and the execute functions refuse the other, so the field describes one kind of buffer.
cl_int
ensureTempBuffersSplit (nelvik_plan *plan, cl_int batch)
{
  if (!plan->needs_temp_buffer || batch == plan->temp_batch_size)
    return CL_SUCCESS;
  for (cl_mem *buffer : { &plan->temp_buffer_real, &plan->temp_buffer_imag })
    if (*buffer)
      {
        clReleaseMemObject (*buffer);
        *buffer = nullptr;
      }
  const size_t bytes = batchElements (plan, batch) * sizeof (cl_float);
  cl_int errReal = CL_SUCCESS, errImag = CL_SUCCESS;
  plan->temp_buffer_real = clCreateBuffer (plan->context, CL_MEM_READ_WRITE, bytes, nullptr, &errReal);
  plan->temp_buffer_imag = clCreateBuffer (plan->context, CL_MEM_READ_WRITE, bytes, nullptr, &errImag);
  const cl_int err = errReal | errImag;
  if (err != CL_SUCCESS)
    {
      // One of the two may have been created; both are dropped so that the plan never keeps half a
      // pair.
      for (cl_mem *buffer : { &plan->temp_buffer_real, &plan->temp_buffer_imag })
        if (*buffer)
          {
            clReleaseMemObject (*buffer);
            *buffer = nullptr;
          }
      plan->temp_batch_size = 0;
      return err;
    }
  plan->temp_batch_size = batch;
  return CL_SUCCESS;
}

/* The number of complex elements BATCH sets of the plan's size span, or 0
   when that does not fit the platform's size type.  */
size_t
elementsSpanned (const nelvik_plan *plan, cl_int batch)
{
  size_t elements = 0;
  // Zero can stand for overflow because the lengths are at least 1 and checkBatch has already
  // refused a batch below 1. That check also keeps a negative batch from turning into a huge
  // size_t.
  if (__builtin_mul_overflow ((size_t) plan->n.x, (size_t) plan->n.y, &elements)
      || __builtin_mul_overflow (elements, (size_t) plan->n.z, &elements)
      || __builtin_mul_overflow (elements, (size_t) batch, &elements))
    return 0;
  return elements;
}

/* 0 when every buffer of BUFFERS holds at least BYTES; the status of a
   failed size query (an invalid buffer) or -30 for a buffer too small,
   which the kernels would read and write past its end.  */
cl_int
checkBufferSizes (const cl_mem *buffers, size_t count, size_t bytes)
{
  for (size_t b = 0; b < count; b++)
    {
      size_t size = 0;
      if (cl_int err = clGetMemObjectInfo (buffers[b], CL_MEM_SIZE, sizeof size, &size, nullptr))
        return err;
      if (size < bytes)
        return CL_INVALID_VALUE;
    }
  return CL_SUCCESS;
}

/* Checks a batch size before anything is created or enqueued: at least one
   set, the batch argument S and the global work size of every kernel of
   the chain within the types that carry them, and caller buffers that
   hold the whole batch (BYTES_PER_ELEMENT bytes per complex element in
   each).  */
cl_int
checkBatch (nelvik_plan *plan, cl_int batch, const cl_mem *buffers, size_t count, size_t bytesPerElement)
{
  if (batch < 1)
    return CL_INVALID_VALUE;
  // With no kernels nothing will be enqueued, so there are no work sizes or buffer accesses to
  // check.
  if (!plan->kernel_list)
    return CL_SUCCESS;
  for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
    {
      // 64 bits hold the set count even when it is far too large for S: the batch is below 2^31
      // and a plan has at most 2^30 elements.
      uint64_t sets = (uint64_t) batch;
      uint64_t groups;
      switch (k->dir)
        {
        case kernel_dir_x:
          sets *= (uint64_t) plan->n.y * plan->n.z;
          groups = (sets + k->transforms_per_group - 1) / k->transforms_per_group * k->group_count;
          break;
        case kernel_dir_y:
          sets *= plan->n.z;
          groups = sets * k->group_count;
          break;
        default:
          groups = sets * k->group_count;
          break;
        }
      // S is passed as a cl_int and the global size is computed as a cl_uint, hence the two
      // different limits.
      if (sets > INT_MAX || groups * k->items_per_group > UINT_MAX)
        return CL_INVALID_VALUE;
    }
  const size_t elements = elementsSpanned (plan, batch);
  // Dividing the limit instead of multiplying the count keeps the byte size handed to
  // checkBufferSizes from wrapping.
  if (elements == 0 || elements > SIZE_MAX / bytesPerElement)
    return CL_INVALID_VALUE;
  return checkBufferSizes (buffers, count, elements * bytesPerElement);
}

/* Runs the chain; SLOTS holds, per slot (input, output, temporary), the
   buffers that one kernel argument group takes (one, or real and
   imaginary).  */
template <size_t Width>
cl_int
runChain (cl_command_queue queue, nelvik_plan *plan, cl_int batchSize, int dir,
    const cl_mem (&slots)[3][Width], bool sameBuffers, cl_uint numEvents, const cl_event *waitList,
    cl_event *event)
{
  // Slot 0 is the input, 1 the output, 2 the temporary. With separate buffers an odd chain of
  // three runs 0 to 1, 1 to 2, 2 to 1, and an even chain of two runs 0 to 2, 2 to 1. Both end in
  // the output, and the input is never written.
  const bool odd = plan->kernel_count % 2 == 1;
  const bool temp = plan->needs_temp_buffer != 0;
  int read, write;
  bool inPlaceTaken = false;
  if (!temp)
    read = 0, write = 1;
  else if (sameBuffers)
    read = 1, write = 2;
  else
    read = 0, write = odd ? 1 : 2;

  for (kernel_info_t *k = plan->kernel_list; k; k = k->next)
    {
      // In place, the alternation starts 1 to 2 and returns to the output only after an even
      // number of steps. An odd chain therefore runs one kernel with equal source and target:
      // three kernels with the second in place go 1 to 2, 2 to 2, 2 to 1. This depends on the plan
      // having marked at least one kernel of such a chain as in_place.
      if (temp && sameBuffers && odd && !inPlaceTaken && k->in_place)
        {
          write = read;
          inPlaceTaken = true;
        }
      // getKernelWorkDimensions overwrites its batch argument with S, so each kernel starts from a
      // fresh copy of the caller's value.
      cl_int batch = batchSize;
      cl_uint global = 0, local = 0;
      getKernelWorkDimensions (plan, k, &batch, &global, &local);

      cl_int err = CL_SUCCESS;
      cl_uint arg = 0;
      // The argument order, sources, targets, direction, then S, must match the signature of the
      // generated kernels. Arguments are set on the plan's own kernel objects, so callers sharing
      // a plan between threads have to serialize these calls.
      for (size_t w = 0; w < Width; w++)
        err |= clSetKernelArg (k->kernel, arg++, sizeof (cl_mem), &slots[read][w]);
      for (size_t w = 0; w < Width; w++)
        err |= clSetKernelArg (k->kernel, arg++, sizeof (cl_mem), &slots[write][w]);
      err |= clSetKernelArg (k->kernel, arg++, sizeof (cl_int), &dir);
      err |= clSetKernelArg (k->kernel, arg++, sizeof (cl_int), &batch);

      const size_t globalSize = global, localSize = local;
      // Every kernel gets the caller's wait list, but nothing links one kernel to the next; their
      // order comes from the in-order queue. The event is requested from the last kernel alone.
      err |= clEnqueueNDRangeKernel (queue, k->kernel, 1, nullptr, &globalSize, &localSize, numEvents,
          waitList, k->next ? nullptr : event);
      // Kernels enqueued in earlier rounds stay on the queue when a later one fails.
      if (err != CL_SUCCESS)
        return err;

      if (temp)
        {
          const bool wroteOutput = write == 1;
          read = wroteOutput ? 1 : 2;
          write = wroteOutput ? 2 : 1;
        }
      else
        read = 1, write = 1;
    }
  return CL_SUCCESS;
}

cl_int
enqueueTwist (nelvik_plan *plan, cl_command_queue queue, const cl_mem *buffers, cl_uint numBuffers,
    cl_uint numRows, cl_uint numCols, cl_uint startRow, cl_uint rowsToProcess, int dir)
{
  /* The kernel walks ROWS_TO_PROCESS rows of NUM_COLS elements from the
     buffer's start.  */
  size_t elements = 0;
  // The bound uses the interleaved element size, the larger of the two, so the product below fits
  // for either layout.
  if (__builtin_mul_overflow ((size_t) numCols, (size_t) rowsToProcess, &elements)
      || elements > SIZE_MAX / (2 * sizeof (cl_float)))
    return CL_INVALID_VALUE;
  const size_t bytesPerElement = numBuffers == 1 ? 2 * sizeof (cl_float) : sizeof (cl_float);
  if (cl_int err = checkBufferSizes (buffers, numBuffers, elements * bytesPerElement))
    return err;

  cl_device_id device;
  cl_int err = clGetCommandQueueInfo (queue, CL_QUEUE_DEVICE, sizeof device, &device, nullptr);
  if (err != CL_SUCCESS)
    return err;
  // The work-group limit belongs to the pair of kernel and device, so it is asked for the device
  // behind this queue.
  size_t limit = 0;
  err = clGetKernelWorkGroupInfo (
      plan->twist, device, CL_KERNEL_WORK_GROUP_SIZE, sizeof limit, &limit, nullptr);
  if (err != CL_SUCCESS)
    return err;
  const size_t localSize = std::min<size_t> (limit, 128);
  // Rounds the columns up to whole groups, as OpenCL 1.2 wants a global size divisible by the
  // local one. With 300 columns and a local size of 128, 3 groups give 384 work items. The minimum
  // of 1 keeps the global size from being zero.
  const size_t groups = std::max<size_t> ((numCols + localSize - 1) / localSize, 1);
  const size_t globalSize = groups * localSize;
  const cl_uint N = numRows * numCols;

  cl_uint arg = 0;
  for (cl_uint b = 0; b < numBuffers; b++)
    err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_mem), &buffers[b]);
  err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_uint), &startRow);
  err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_uint), &numCols);
  err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_uint), &N);
  err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_uint), &rowsToProcess);
  err |= clSetKernelArg (plan->twist, arg++, sizeof (cl_int), &dir);
  err |= clEnqueueNDRangeKernel (
      queue, plan->twist, 1, nullptr, &globalSize, &localSize, 0, nullptr, nullptr);
  return err;
}

} // namespace

cl_int
Nelvik_ExecuteInterleaved (cl_command_queue queue, nelvik_plan *plan, cl_int batch, nelvik_sign dir,
    cl_mem data_in, cl_mem data_out, cl_uint num_events, const cl_event *wait_list, cl_event *event)
{
  // The kernels take one buffer per side in this layout and two in the other, so a plan of the
  // wrong layout cannot be run here.
  if (plan->format != Nelvik_InterleavedLayout)
    return CL_INVALID_VALUE;
  const cl_mem buffers[2] = { data_in, data_out };
  if (cl_int err = checkBatch (plan, batch, buffers, 2, 2 * sizeof (cl_float)))
    return err;
  if (cl_int err = ensureTempBufferInterleaved (plan, batch))
    return err;
  // Must follow ensureTempBufferInterleaved, which may have replaced the handle. When the plan
  // needs no temporary buffer, runChain never selects this slot.
  const cl_mem slots[3][1] = { { data_in }, { data_out }, { plan->temp_buffer } };
  return runChain (queue, plan, batch, dir, slots, data_in == data_out, num_events, wait_list, event);
}

cl_int
Nelvik_ExecutePlannar (cl_command_queue queue, nelvik_plan *plan, cl_int batch, nelvik_sign dir,
    cl_mem data_in_real, cl_mem data_in_imag, cl_mem data_out_real, cl_mem data_out_imag, cl_uint num_events,
    const cl_event *wait_list, cl_event *event)
{
  if (plan->format != Nelvik_SplitLayout)
    return CL_INVALID_VALUE;
  const cl_mem buffers[4] = { data_in_real, data_in_imag, data_out_real, data_out_imag };
  if (cl_int err = checkBatch (plan, batch, buffers, 4, sizeof (cl_float)))
    return err;
  if (cl_int err = ensureTempBuffersSplit (plan, batch))
    return err;
  const cl_mem slots[3][2] = { { data_in_real, data_in_imag }, { data_out_real, data_out_imag },
    { plan->temp_buffer_real, plan->temp_buffer_imag } };
  // Counts as in place only when both parts coincide, since runChain switches the real and
  // imaginary buffers together.
  const bool same = data_in_real == data_out_real && data_in_imag == data_out_imag;
  return runChain (queue, plan, batch, dir, slots, same, num_events, wait_list, event);
}

cl_int
Nelvik_1DTwistInterleaved (nelvik_plan *plan, cl_command_queue queue, cl_mem array, cl_uint num_rows,
    cl_uint num_cols, cl_uint start_row, cl_uint rows_to_process, nelvik_sign dir)
{
  // The buffer count tells enqueueTwist the layout: one buffer means 8 bytes per element, two mean
  // 4 bytes in each.
  return enqueueTwist (plan, queue, &array, 1, num_rows, num_cols, start_row, rows_to_process, dir);
}

cl_int
Nelvik_1DTwistPlannar (nelvik_plan *plan, cl_command_queue queue, cl_mem array_real, cl_mem array_imag,
    cl_uint num_rows, cl_uint num_cols, cl_uint start_row, cl_uint rows_to_process, nelvik_sign dir)
{
  const cl_mem buffers[2] = { array_real, array_imag };
  return enqueueTwist (plan, queue, buffers, 2, num_rows, num_cols, start_row, rows_to_process, dir);
}
