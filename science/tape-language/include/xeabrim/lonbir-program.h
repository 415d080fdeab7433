/* A program: the instruction tree parsed from a source text, and the input
 * that the text carries after a "!". */
#ifndef XEABRIM_LONBIR_PROGRAM_H
#define XEABRIM_LONBIR_PROGRAM_H

#include <xeabrim/lonbir-instruction.h>

G_BEGIN_DECLS

#define LONBIR_TYPE_PROGRAM (lonbir_program_get_type ())
#define LONBIR_PROGRAM(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LONBIR_TYPE_PROGRAM, LonbirProgram))
#define LONBIR_IS_PROGRAM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LONBIR_TYPE_PROGRAM))

/* The program GObject; lonbir_program_new() returns one (unref it) whose
 * instructions are a single LONBIR_INSTRUCTION_NONE and that has no input.
 * Not thread-safe. */
typedef struct _LonbirProgram LonbirProgram;
typedef struct _LonbirProgramClass LonbirProgramClass;
typedef struct _LonbirProgramPrivate LonbirProgramPrivate;
struct _LonbirProgram {
  GObject parent_instance;
  LonbirProgramPrivate *priv;
};
struct _LonbirProgramClass {
  GObjectClass parent_class;
};
GType lonbir_program_get_type (void) G_GNUC_CONST;
/**
 * lonbir_program_new:
 *
 * Returns: (transfer full): a new program
 */
LonbirProgram *lonbir_program_new (void);
/**
 * lonbir_program_load:
 * @self: a #LonbirProgram
 * @text: the text
 * @error: where the error is put, or NULL
 *
 * Parses @text, replacing the instructions and the input; on failure the
 * program is left as it was.
 */
gboolean lonbir_program_load (LonbirProgram *self, const gchar *text, GError **error);
/**
 * lonbir_program_set_instructions:
 * @self: a #LonbirProgram
 * @instructions: the first instruction of the new chain (referenced)
 */
void lonbir_program_set_instructions (LonbirProgram *self, LonbirInstruction *instructions);
/**
 * lonbir_program_get_instructions:
 * @self: a #LonbirProgram
 *
 * A new reference.
 *
 * Returns: (transfer full): the instructions
 */
LonbirInstruction *lonbir_program_get_instructions (LonbirProgram *self);
/**
 * lonbir_program_set_input:
 * @self: a #LonbirProgram
 * @input: (nullable): the input, or NULL
 *
 * The setter copies @input (NULL allowed); the getter returns a new copy
 * or NULL.
 */
void lonbir_program_set_input (LonbirProgram *self, const gchar *input);
/**
 * lonbir_program_get_input:
 * @self: a #LonbirProgram
 *
 * Returns: (transfer full) (nullable): a copy of the input
 */
gchar *lonbir_program_get_input (LonbirProgram *self);

G_END_DECLS

#endif
