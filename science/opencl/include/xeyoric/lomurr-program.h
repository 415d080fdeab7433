/* OpenCL programs built from source, synchronously or on a worker
 * thread. */
#ifndef XEYORIC_LOMURR_PROGRAM_H
#define XEYORIC_LOMURR_PROGRAM_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_program_get_program:
 * @program: a #LomurrProgram
 *
 * The OpenCL handle and the context, owned by @program (no reference is
 * added); NULL for a bad @program.
 *
 * Returns: the OpenCL program
 */
cl_program lomurr_program_get_program (LomurrProgram *program);
/**
 * lomurr_program_get_context:
 * @program: a #LomurrProgram
 *
 * Returns: (transfer none): the context
 */
LomurrContext *lomurr_program_get_context (LomurrProgram *program);

/* A new program (unref it) from @count source texts (0: the length of the
 * NULL-terminated list); NULL on failure with the error in the last-error
 * slot. */
/**
 * lomurr_program_new:
 * @context: the context the program is made in
 * @sources: the OpenCL C source texts
 * @count: the number of texts in @sources, 0 when @sources is NULL-terminated
 *
 * Returns: (transfer full) (nullable): the new program
 */
LomurrProgram *lomurr_program_new (LomurrContext *context, const gchar **sources, guint count);
/**
 * lomurr_program_new_from_file_sync:
 * @context: the context the program is made in
 * @filename: the file of the OpenCL C source text
 *
 * Returns: (transfer full) (nullable): the new program
 */
LomurrProgram *lomurr_program_new_from_file_sync (LomurrContext *context, const gchar *filename);

/**
 * lomurr_program_build_sync:
 * @program: a #LomurrProgram
 * @options: (nullable): the compiler options, or NULL
 *
 * Builds for every device of the context; errors to the last-error
 * slot.
 *
 * Returns: TRUE when the program was built
 */
gboolean lomurr_program_build_sync (LomurrProgram *program, const gchar *options);
/* Builds on a worker thread; @callback runs in the calling thread's default
 * main context. One build at a time per program. */
/**
 * lomurr_program_build:
 * @program: a #LomurrProgram
 * @options: (nullable): the options, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called when the build is done, or NULL
 * @user_data: the data handed to @callback
 */
void lomurr_program_build (LomurrProgram *program, const gchar *options, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * lomurr_program_build_finish:
 * @program: a #LomurrProgram
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put
 *
 * Returns: TRUE when the program was built, FALSE with @error set
 */
gboolean lomurr_program_build_finish (LomurrProgram *program, GAsyncResult *result, GError **error);

/**
 * lomurr_program_get_kernel:
 * @program: a built #LomurrProgram
 * @name: the name of the kernel function
 *
 * A new kernel (unref it) of the built program; NULL on failure with the
 * error in the last-error slot.
 *
 * Returns: (transfer full) (nullable): the kernel
 */
LomurrKernel *lomurr_program_get_kernel (LomurrProgram *program, const gchar *name);

G_END_DECLS

#endif
