/* Plan creation checks its arguments before any OpenCL call.  */
#include <jadrum/jadrum.h>

int
main (void)
{
  cl_int status = 0;
  nelvik_size3 n = { 3, 1, 1 };
  nelvik_plan *plan = Nelvik_CreatePlan (NULL, n, Nelvik_Plan1D, Nelvik_InterleavedLayout, &status);
  return plan == NULL && status == CL_INVALID_VALUE ? 0 : 1;
}
