/* One instruction of a program: a value repeated a number of times, the
 * instruction that follows it and, for a loop, the loop's body. */
#ifndef XEABRIM_LONBIR_INSTRUCTION_H
#define XEABRIM_LONBIR_INSTRUCTION_H

#include <xeabrim/lonbir-types.h>

G_BEGIN_DECLS

#define LONBIR_TYPE_INSTRUCTION (lonbir_instruction_get_type ())
#define LONBIR_INSTRUCTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LONBIR_TYPE_INSTRUCTION, LonbirInstruction))
#define LONBIR_IS_INSTRUCTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LONBIR_TYPE_INSTRUCTION))

/* The instruction GObject; lonbir_instruction_new() returns one (unref it)
 * holding LONBIR_INSTRUCTION_NONE once.  set_value takes one of the
 * LonbirInstructionValue codes and ignores (with a critical) anything
 * else; get_value gives LONBIR_INSTRUCTION_NONE for a bad @self.  The
 * setters notify the matching property.  Not thread-safe. */
typedef struct _LonbirInstruction LonbirInstruction;
typedef struct _LonbirInstructionClass LonbirInstructionClass;
typedef struct _LonbirInstructionPrivate LonbirInstructionPrivate;
struct _LonbirInstruction {
  GObject parent_instance;
  LonbirInstructionPrivate *priv;
};
struct _LonbirInstructionClass {
  GObjectClass parent_class;
};
GType lonbir_instruction_get_type (void) G_GNUC_CONST;
/**
 * lonbir_instruction_new:
 *
 * Returns: (transfer full): a new instruction
 */
LonbirInstruction *lonbir_instruction_new (void);
/**
 * lonbir_instruction_set_value:
 * @self: a #LonbirInstruction
 * @value: one of the LonbirInstructionValue codes
 *
 * Sets what the instruction does.
 */
void lonbir_instruction_set_value (LonbirInstruction *self, LonbirInstructionValue value);
/**
 * lonbir_instruction_get_value:
 * @self: a #LonbirInstruction
 *
 * What the instruction does.
 */
LonbirInstructionValue lonbir_instruction_get_value (LonbirInstruction *self);
/**
 * lonbir_instruction_set_quantity:
 * @self: a #LonbirInstruction
 * @quantity: how many times the instruction is repeated, 1 to G_MAXINT - 1
 *
 * Sets how many times the instruction is repeated, notifying "quantity".
 */
void lonbir_instruction_set_quantity (LonbirInstruction *self, gint quantity);
/**
 * lonbir_instruction_get_quantity:
 * @self: a #LonbirInstruction
 *
 * How many times the instruction is repeated; -1 on failure.
 */
gint lonbir_instruction_get_quantity (LonbirInstruction *self);
/**
 * lonbir_instruction_set_next:
 * @self: a #LonbirInstruction
 * @next: (nullable): the next instruction, or NULL
 *
 * The setters keep a reference to the new instruction (or NULL) and drop
 * the old one; the getters return a new reference or NULL.
 */
void lonbir_instruction_set_next (LonbirInstruction *self, LonbirInstruction *next);
/**
 * lonbir_instruction_get_next:
 * @self: a #LonbirInstruction
 *
 * Returns: (transfer full) (nullable): the next instruction
 */
LonbirInstruction *lonbir_instruction_get_next (LonbirInstruction *self);
/**
 * lonbir_instruction_set_loop:
 * @self: a #LonbirInstruction
 * @loop: (nullable): the instruction of the loop, or NULL
 */
void lonbir_instruction_set_loop (LonbirInstruction *self, LonbirInstruction *loop);
/**
 * lonbir_instruction_get_loop:
 * @self: a #LonbirInstruction
 *
 * Returns: (transfer full) (nullable): the instruction of the loop
 */
LonbirInstruction *lonbir_instruction_get_loop (LonbirInstruction *self);

G_END_DECLS

#endif
