/* OpenCL status codes as GError values, and the library's process-wide
 * last-error slot. */
#ifndef XEYORIC_LOMURR_ERROR_H
#define XEYORIC_LOMURR_ERROR_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/* The error domain; the code of an error is the OpenCL status itself. */
#define LOMURR_ERROR (lomurr_error_quark ())
GQuark lomurr_error_quark (void);

/**
 * lomurr_error_check_opencl:
 * @code: (type gint32): the OpenCL status
 * @error: where the error is put
 *
 * Returns FALSE for CL_SUCCESS; otherwise sets a new error of the domain
 * in @error and returns TRUE.
 */
gboolean lomurr_error_check_opencl (cl_int code, GError **error);
/**
 * lomurr_error_check_opencl_internal:
 * @code: the OpenCL status
 *
 * Clears the last-error slot; for a nonzero @code stores its error there
 * and returns TRUE.
 *
 * Returns: TRUE for a failure, FALSE for CL_SUCCESS
 */
gboolean lomurr_error_check_opencl_internal (cl_int code);
/**
 * lomurr_error_prepare:
 *
 * Clears the last-error slot and returns its address.
 *
 * Returns: (transfer none): the address of the last-error slot
 */
GError **lomurr_error_prepare (void);
/**
 * lomurr_error_get_last:
 *
 * A copy of the last error (free it), or NULL.
 *
 * Returns: (transfer full) (nullable): the copy, or NULL
 */
GError *lomurr_error_get_last (void);
/* Clears the last-error slot. */
void lomurr_error_free (void);

G_END_DECLS

#endif
