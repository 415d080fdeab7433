// What the classes of the OpenCL wrapper share among themselves.
#ifndef XEYORIC_LOMURR_PRIVATE_H
#define XEYORIC_LOMURR_PRIVATE_H

#include <xeyoric/lomurr.h>

// The OpenCL extension through which memory objects are shared with OpenGL.
#define LOMURR_GL_SHARING_EXTENSION "cl_khr_gl_sharing"

// A new error of the library's domain for @code.
GError *lomurr_error_new (cl_int code);

// CL_SUCCESS when some device of @context offers sharing with OpenGL,
// CL_INVALID_OPERATION otherwise.
cl_int lomurr_context_check_gl_sharing (LomurrContext *context);

// The event of an enqueued command: with @status CL_SUCCESS and an
// @cl_event, an event that owns @cl_event and whose completion OpenCL
// reports; with CL_SUCCESS and no @cl_event, one already resolved without an
// error; otherwise one already resolved with @error, or the error of @status
// when @error is NULL. Keeps references to @wait_list.
LomurrEvent *lomurr_event_new_for_command (
    LomurrQueue *queue, cl_int status, cl_event cl_event, GList *wait_list, const GError *error);

#endif
