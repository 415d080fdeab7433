// What the parts of the library share beyond the public interface.
#ifndef XEABRIM_LONBIR_PRIVATE_H
#define XEABRIM_LONBIR_PRIVATE_H

#include <xeabrim/lonbir.h>

/* The checks every public function makes of its object: the class, then
 * that the object is not disposed. */
#define LONBIR_CHECK_SELF(is_type, self)      \
  G_STMT_START                                \
  {                                           \
    g_return_if_fail (is_type (self));        \
    g_return_if_fail (!self->priv->disposed); \
  }                                           \
  G_STMT_END
#define LONBIR_CHECK_SELF_VAL(is_type, self, val)      \
  G_STMT_START                                         \
  {                                                    \
    g_return_val_if_fail (is_type (self), val);        \
    g_return_val_if_fail (!self->priv->disposed, val); \
  }                                                    \
  G_STMT_END

/* Whether moving @delta cells (negative: to the left) keeps the used part
 * of @tape within LONBIR_TAPE_MAX_CELLS cells. */
G_GNUC_INTERNAL gboolean lonbir_tape_move_fits (LonbirTape *tape, gint64 delta);

#endif
