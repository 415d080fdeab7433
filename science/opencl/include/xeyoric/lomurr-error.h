/* OpenCL status codes as GError values, and the library's process-wide
 * last-error slot. */
#ifndef XEYORIC_LOMURR_ERROR_H
#define XEYORIC_LOMURR_ERROR_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/* The error domain; the code of an error is the OpenCL status itself. */
#define LOMURR_ERROR (lomurr_error_quark ())
GQuark lomurr_error_quark (void);

/* Returns FALSE for CL_SUCCESS; otherwise sets a new error of the domain
 * in @error and returns TRUE. */
gboolean lomurr_error_check_opencl (cl_int code, GError **error);
/* Clears the last-error slot; for a nonzero @code stores its error there
 * and returns TRUE. */
gboolean lomurr_error_check_opencl_internal (cl_int code);
/* Clears the last-error slot and returns its address. */
GError **lomurr_error_prepare (void);
/* A copy of the last error (free it), or NULL. */
GError *lomurr_error_get_last (void);
/* Clears the last-error slot. */
void lomurr_error_free (void);

G_END_DECLS

#endif
