/* The tape: unbounded in both directions, cells of 7 bits (0 to 127) or
 * EOF (-1), with a stack of bookmarks. */
#ifndef XEABRIM_LONBIR_TAPE_H
#define XEABRIM_LONBIR_TAPE_H

#include <xeabrim/lonbir-types.h>

G_BEGIN_DECLS

#define LONBIR_TYPE_TAPE (lonbir_tape_get_type ())
#define LONBIR_TAPE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LONBIR_TYPE_TAPE, LonbirTape))
#define LONBIR_IS_TAPE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LONBIR_TYPE_TAPE))

/* The tape GObject; lonbir_tape_new() returns an empty tape (unref it)
 * whose one cell holds 0.  It grows in memory as the head moves, and takes
 * no locks: use a tape from one thread at a time. */
typedef struct _LonbirTape LonbirTape;
typedef struct _LonbirTapeClass LonbirTapeClass;
typedef struct _LonbirTapePrivate LonbirTapePrivate;
struct _LonbirTape {
  GObject parent_instance;
  LonbirTapePrivate *priv;
};
struct _LonbirTapeClass {
  GObjectClass parent_class;
};
GType lonbir_tape_get_type (void) G_GNUC_CONST;
/**
 * lonbir_tape_new:
 *
 * Returns: (transfer full): a new tape
 */
LonbirTape *lonbir_tape_new (void);
/**
 * lonbir_tape_set_current_value:
 * @self: a #LonbirTape
 * @value: the value to store, 0 to 127 or EOF
 *
 * Stores @value, 0 to 127 or EOF, in the current cell.
 */
void lonbir_tape_set_current_value (LonbirTape *self, gint value);
/**
 * lonbir_tape_get_current_value:
 * @self: a #LonbirTape
 *
 * The value of the current cell, 0 to 127 or EOF.
 */
gint lonbir_tape_get_current_value (LonbirTape *self);
/**
 * lonbir_tape_increase_current_value_by:
 * @self: a #LonbirTape
 * @n: the amount to add; a negative one subtracts
 *
 * Adds @n modulo 128; an EOF cell first becomes 0 (for a positive @n) or 127 (for a negative one),
 * which uses up one step.
 */
void lonbir_tape_increase_current_value_by (LonbirTape *self, gint n);
/**
 * lonbir_tape_increase_current_value:
 * @self: a #LonbirTape
 *
 * Adds 1 to the current cell, as lonbir_tape_increase_current_value_by() does.
 */
void lonbir_tape_increase_current_value (LonbirTape *self);
/**
 * lonbir_tape_decrease_current_value_by:
 * @self: a #LonbirTape
 * @n: the amount to subtract; a negative one adds
 *
 * Subtracts @n modulo 128, as lonbir_tape_increase_current_value_by() adds.
 */
void lonbir_tape_decrease_current_value_by (LonbirTape *self, gint n);
/**
 * lonbir_tape_decrease_current_value:
 * @self: a #LonbirTape
 *
 * Subtracts 1 from the current cell.
 */
void lonbir_tape_decrease_current_value (LonbirTape *self);
/**
 * lonbir_tape_move_left_by:
 * @self: a #LonbirTape
 * @n: the number of cells to move left
 *
 * Moves @n cells (a negative @n moves the other way), growing the tape where it ends.
 */
void lonbir_tape_move_left_by (LonbirTape *self, gint n);
/**
 * lonbir_tape_move_left:
 * @self: a #LonbirTape
 *
 * Moves one cell left.
 */
void lonbir_tape_move_left (LonbirTape *self);
/**
 * lonbir_tape_move_right_by:
 * @self: a #LonbirTape
 * @n: the number of cells to move right (a negative @n moves left)
 *
 * Moves @n cells right, growing the tape where it ends.
 */
void lonbir_tape_move_right_by (LonbirTape *self, gint n);
/**
 * lonbir_tape_move_right:
 * @self: a #LonbirTape
 *
 * Moves one cell right.
 */
void lonbir_tape_move_right (LonbirTape *self);
/**
 * lonbir_tape_is_at_beginning:
 * @self: a #LonbirTape
 *
 * Whether the current cell is the first one ever used.
 */
gboolean lonbir_tape_is_at_beginning (LonbirTape *self);
/**
 * lonbir_tape_is_at_end:
 * @self: a #LonbirTape
 *
 * Whether the current cell is the last one ever used.
 */
gboolean lonbir_tape_is_at_end (LonbirTape *self);
/**
 * lonbir_tape_push_bookmark:
 * @self: a #LonbirTape
 *
 * Remembers the current cell, for lonbir_tape_pop_bookmark().
 */
void lonbir_tape_push_bookmark (LonbirTape *self);
/**
 * lonbir_tape_pop_bookmark:
 * @self: a #LonbirTape
 *
 * Returns to the most recent bookmark and drops it; FALSE when there is none.
 */
gboolean lonbir_tape_pop_bookmark (LonbirTape *self);

G_END_DECLS

#endif
