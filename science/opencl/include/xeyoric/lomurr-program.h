/* OpenCL programs built from source, synchronously or on a worker
 * thread. */
#ifndef XEYORIC_LOMURR_PROGRAM_H
#define XEYORIC_LOMURR_PROGRAM_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/* The OpenCL handle and the context, owned by @program (no reference is
 * added); NULL for a bad @program. */
cl_program lomurr_program_get_program (LomurrProgram *program);
/**
 * lomurr_program_get_context:
 *
 * Returns: (transfer none): the context
 */
LomurrContext *lomurr_program_get_context (LomurrProgram *program);

/* A new program (unref it) from @count source texts (0: the length of the
 * NULL-terminated list); NULL on failure with the error in the last-error
 * slot. */
/**
 * lomurr_program_new:
 *
 * Returns: (transfer full) (nullable): the new program
 */
LomurrProgram *lomurr_program_new (LomurrContext *context, const gchar **sources, guint count);
/**
 * lomurr_program_new_from_file_sync:
 *
 * Returns: (transfer full) (nullable): the new program
 */
LomurrProgram *lomurr_program_new_from_file_sync (LomurrContext *context, const gchar *filename);

/**
 * lomurr_program_build_sync:
 *
 * Builds for every device of the context; errors to the last-error
 * slot.
 */
gboolean lomurr_program_build_sync (LomurrProgram *program, const gchar *options);
/* Builds on a worker thread; @callback runs in the calling thread's default
 * main context. One build at a time per program. */
/**
 * lomurr_program_build:
 * @options: (nullable): the options, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called when the build is done, or NULL
 */
void lomurr_program_build (LomurrProgram *program, const gchar *options, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * lomurr_program_build_finish:
 * @error: where the error is put
 */
gboolean lomurr_program_build_finish (LomurrProgram *program, GAsyncResult *result, GError **error);

/**
 * lomurr_program_get_kernel:
 *
 * A new kernel (unref it) of the built program; NULL on failure with the
 * error in the last-error slot.
 *
 * Returns: (transfer full) (nullable): the kernel
 */
LomurrKernel *lomurr_program_get_kernel (LomurrProgram *program, const gchar *name);

G_END_DECLS

#endif
