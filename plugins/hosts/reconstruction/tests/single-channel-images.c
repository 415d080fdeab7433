/* Linked into the tests, whose own definitions the task framework calls: the task framework makes its float images in
 * the intensity channel order, which the CPU device of the portable OpenCL
 * runtime does not offer.  A single-channel red image holds the same one
 * float per pixel and reads back the same in the first component, so image
 * creation is handed on with that order instead. */
#define _GNU_SOURCE
#define CL_TARGET_OPENCL_VERSION 120
#define CL_USE_DEPRECATED_OPENCL_1_1_APIS
#include <CL/cl.h>
#include <dlfcn.h>

static cl_image_format
single_channel (const cl_image_format *format)
{
  cl_image_format result = *format;
  if (result.image_channel_order == CL_INTENSITY || result.image_channel_order == CL_LUMINANCE)
    result.image_channel_order = CL_R;
  return result;
}

typedef cl_mem (*CreateImage) (
    cl_context, cl_mem_flags, const cl_image_format *, const cl_image_desc *, void *, cl_int *);
typedef cl_mem (*CreateImage2D) (
    cl_context, cl_mem_flags, const cl_image_format *, size_t, size_t, size_t, void *, cl_int *);
typedef cl_mem (*CreateImage3D) (cl_context, cl_mem_flags, const cl_image_format *, size_t, size_t, size_t,
    size_t, size_t, void *, cl_int *);

CL_API_ENTRY cl_mem CL_API_CALL
clCreateImage (cl_context context, cl_mem_flags flags, const cl_image_format *format,
    const cl_image_desc *desc, void *host, cl_int *status)
{
  CreateImage next = (CreateImage) dlsym (RTLD_NEXT, "clCreateImage");
  cl_image_format f = single_channel (format);
  return next (context, flags, &f, desc, host, status);
}

CL_API_ENTRY cl_mem CL_API_CALL
clCreateImage2D (cl_context context, cl_mem_flags flags, const cl_image_format *format, size_t width,
    size_t height, size_t pitch, void *host, cl_int *status)
{
  CreateImage2D next = (CreateImage2D) dlsym (RTLD_NEXT, "clCreateImage2D");
  cl_image_format f = single_channel (format);
  return next (context, flags, &f, width, height, pitch, host, status);
}

CL_API_ENTRY cl_mem CL_API_CALL
clCreateImage3D (cl_context context, cl_mem_flags flags, const cl_image_format *format, size_t width,
    size_t height, size_t depth, size_t row_pitch, size_t slice_pitch, void *host, cl_int *status)
{
  CreateImage3D next = (CreateImage3D) dlsym (RTLD_NEXT, "clCreateImage3D");
  cl_image_format f = single_channel (format);
  return next (context, flags, &f, width, height, depth, row_pitch, slice_pitch, host, status);
}
