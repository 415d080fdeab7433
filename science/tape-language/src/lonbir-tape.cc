// The tape: chunks of 128 cells linked both ways, grown where the head
// leaves them, with a stack of bookmarks.
#include "lonbir-private.h"

#include <stdio.h>

namespace {

// Stores the tape as a doubly linked list of chunks and a head made of a chunk and an offset in
// it. Moves walk from chunk to chunk and add zeroed ones at either edge, while lower and upper
// mark how far the two outer chunks are used. The moves do not check the size limit themselves, so
// the interpreter asks lonbir_tape_move_fits first. Cells hold 0 to 127, or -1 for EOF.
constexpr gint chunk_size = 128;

struct Chunk {
  Chunk *prev;
  Chunk *next;
  gint64 number; // 0 for the first chunk of a tape, counting outwards
  gint8 cells[chunk_size];
};

struct Bookmark {
  Chunk *chunk;
  gint offset;
};

enum {
  PROP_0,
  PROP_CURRENT_VALUE,
  N_PROPS
};

GParamSpec *props[N_PROPS];

} // namespace

// The used part runs from lower in the first chunk to upper in the last, both included, and the
// chunks between count in full.
struct _LonbirTapePrivate {
  gboolean disposed;
  Chunk *current;
  Chunk *first;
  Chunk *last;
  gint offset;
  gint lower; // lowest offset used in the first chunk
  gint upper; // highest offset used in the last chunk
  GSList *bookmarks;
};

G_DEFINE_TYPE_WITH_PRIVATE (LonbirTape, lonbir_tape, G_TYPE_OBJECT)

static void
lonbir_tape_init (LonbirTape *self)
{
  LonbirTapePrivate *priv = static_cast<LonbirTapePrivate *> (lonbir_tape_get_instance_private (self));
  self->priv = priv;
  // Everything starts at zero, so a new tape has one used cell, which is both its beginning and
  // its end.
  priv->current = priv->first = priv->last = g_new0 (Chunk, 1);
}

static void
lonbir_tape_dispose (GObject *object)
{
  // Frees nothing; it just makes the public functions refuse further calls. The cells go in
  // finalize.
  LONBIR_TAPE (object)->priv->disposed = TRUE;
  G_OBJECT_CLASS (lonbir_tape_parent_class)->dispose (object);
}

static void
lonbir_tape_finalize (GObject *object)
{
  LonbirTapePrivate *priv = LONBIR_TAPE (object)->priv;
  for (Chunk *c = priv->first, *next; c; c = next)
    {
      next = c->next;
      g_free (c);
    }
  g_slist_free_full (priv->bookmarks, g_free);
  G_OBJECT_CLASS (lonbir_tape_parent_class)->finalize (object);
}

static void
lonbir_tape_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_CURRENT_VALUE:
      lonbir_tape_set_current_value (LONBIR_TAPE (object), g_value_get_schar (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_tape_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LonbirTapePrivate *priv = LONBIR_TAPE (object)->priv;
  switch (id)
    {
    case PROP_CURRENT_VALUE:
      g_value_set_schar (value, priv->current->cells[priv->offset]);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_tape_class_init (LonbirTapeClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lonbir_tape_dispose;
  object_class->finalize = lonbir_tape_finalize;
  object_class->set_property = lonbir_tape_set_property;
  object_class->get_property = lonbir_tape_get_property;
  props[PROP_CURRENT_VALUE]
      = g_param_spec_char ("current-value", "Value of the current cell", "Get/set current value", -1, 127, 0,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPS, props);
}

LonbirTape *
lonbir_tape_new (void)
{
  return LONBIR_TAPE (g_object_new (LONBIR_TYPE_TAPE, NULL));
}

void
lonbir_tape_set_current_value (LonbirTape *self, gint value)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  g_return_if_fail ((value >= 0 && value <= 127) || value == EOF);
  self->priv->current->cells[self->priv->offset] = static_cast<gint8> (value);
}

gint
lonbir_tape_get_current_value (LonbirTape *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_TAPE, self, 0);
  return self->priv->current->cells[self->priv->offset];
}

/* Adds @n to the current cell modulo 128; an EOF cell first takes one step
 * to 0 (counting up) or 127 (counting down). */
static void
change_current_value (LonbirTapePrivate *priv, gint64 n)
{
  // Without this, an EOF cell changed by 0 would go through the step below and end up as 0.
  if (n == 0)
    return;
  gint64 value = priv->current->cells[priv->offset];
  if (value == EOF)
    {
      // The step out of EOF uses up one unit of n: -1 increased by 3 becomes 0 with 2 to go, so 2;
      // -1 decreased by 1 becomes 127 with nothing to go.
      value = n > 0 ? 0 : 127;
      n += n > 0 ? -1 : 1;
    }
  // The second addition and remainder bring a negative result back into range: 126 + 5 gives 3,
  // and 0 - 1 gives 127. The chunk size doubles as the modulus here, so changing it would change
  // the range of the cells.
  value = ((value + n) % chunk_size + chunk_size) % chunk_size;
  priv->current->cells[priv->offset] = static_cast<gint8> (value);
}

void
lonbir_tape_increase_current_value_by (LonbirTape *self, gint n)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  change_current_value (self->priv, n);
}

void
lonbir_tape_increase_current_value (LonbirTape *self)
{
  lonbir_tape_increase_current_value_by (self, 1);
}

void
lonbir_tape_decrease_current_value_by (LonbirTape *self, gint n)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  change_current_value (self->priv, -static_cast<gint64> (n));
}

void
lonbir_tape_decrease_current_value (LonbirTape *self)
{
  lonbir_tape_decrease_current_value_by (self, 1);
}

// Declared ahead because the two moves call each other for negative counts.
static void move_right (LonbirTapePrivate *priv, gint64 n);

static void
move_left (LonbirTapePrivate *priv, gint64 n)
{
  if (n < 0)
    {
      move_right (priv, -n);
      return;
    }
  // Each round crosses into the previous chunk. From offset 5, a move of 10 spends 6 to reach
  // offset 127 there, and the remaining 4 lead to 123.
  while (priv->offset < n)
    {
      if (!priv->current->prev)
        {
          Chunk *chunk = g_new0 (Chunk, 1);
          chunk->number = priv->current->number - 1;
          chunk->next = priv->current;
          priv->current->prev = chunk;
          priv->first = chunk;
          // Just the last cell of the new chunk has been reached so far; the test after the loop
          // lowers this to where the head stops.
          priv->lower = chunk_size - 1;
        }
      priv->current = priv->current->prev;
      n -= priv->offset + 1;
      priv->offset = chunk_size - 1;
    }
  priv->offset -= static_cast<gint> (n);
  if (priv->current == priv->first && priv->offset < priv->lower)
    priv->lower = priv->offset;
}

static void
move_right (LonbirTapePrivate *priv, gint64 n)
{
  if (n < 0)
    {
      move_left (priv, -n);
      return;
    }
  // Each round crosses into the next chunk. From offset 120, a move of 10 spends 8 to reach offset
  // 0 there, and the remaining 2 lead to 2.
  while (priv->offset + n >= chunk_size)
    {
      if (!priv->current->next)
        {
          Chunk *chunk = g_new0 (Chunk, 1);
          chunk->number = priv->current->number + 1;
          chunk->prev = priv->current;
          priv->current->next = chunk;
          priv->last = chunk;
          priv->upper = 0;
        }
      priv->current = priv->current->next;
      n -= chunk_size - priv->offset;
      priv->offset = 0;
    }
  priv->offset += static_cast<gint> (n);
  // The mark moves outwards but not back, so returning over used cells does not shrink the tape.
  if (priv->current == priv->last && priv->offset > priv->upper)
    priv->upper = priv->offset;
}

void
lonbir_tape_move_left_by (LonbirTape *self, gint n)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  move_left (self->priv, n);
}

void
lonbir_tape_move_left (LonbirTape *self)
{
  lonbir_tape_move_left_by (self, 1);
}

void
lonbir_tape_move_right_by (LonbirTape *self, gint n)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  move_right (self->priv, n);
}

void
lonbir_tape_move_right (LonbirTape *self)
{
  lonbir_tape_move_right_by (self, 1);
}

// Tells whether the head is on the first used cell. That is no wall: a move to the left from there
// extends the tape.
gboolean
lonbir_tape_is_at_beginning (LonbirTape *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_TAPE, self, FALSE);
  return self->priv->current == self->priv->first && self->priv->offset == self->priv->lower;
}

gboolean
lonbir_tape_is_at_end (LonbirTape *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_TAPE, self, FALSE);
  return self->priv->current == self->priv->last && self->priv->offset == self->priv->upper;
}

void
lonbir_tape_push_bookmark (LonbirTape *self)
{
  LONBIR_CHECK_SELF (LONBIR_IS_TAPE, self);
  Bookmark *bookmark = g_new (Bookmark, 1);
  bookmark->chunk = self->priv->current;
  // Chunks stay allocated until the tape is finalized, so the saved pointer remains valid however
  // the tape grows.
  bookmark->offset = self->priv->offset;
  self->priv->bookmarks = g_slist_prepend (self->priv->bookmarks, bookmark);
}

gboolean
lonbir_tape_pop_bookmark (LonbirTape *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_TAPE, self, FALSE);
  LonbirTapePrivate *priv = self->priv;
  // With no bookmark left the head stays where it is.
  if (!priv->bookmarks)
    return FALSE;
  Bookmark *bookmark = static_cast<Bookmark *> (priv->bookmarks->data);
  priv->bookmarks = g_slist_delete_link (priv->bookmarks, priv->bookmarks);
  // The saved place was in use when it was pushed and the used part does not shrink, so lower and
  // upper need no update.
  priv->current = bookmark->chunk;
  priv->offset = bookmark->offset;
  g_free (bookmark);
  return TRUE;
}

gboolean
lonbir_tape_move_fits (LonbirTape *tape, gint64 delta)
{
  LonbirTapePrivate *priv = tape->priv;
  // Chunk number times 128 plus offset gives one position along the whole tape: offset 123 in
  // chunk -1 is -5.
  const gint64 low = priv->first->number * chunk_size + priv->lower;
  const gint64 high = priv->last->number * chunk_size + priv->upper;
  const gint64 target = priv->current->number * chunk_size + priv->offset + delta;
  // The difference is one less than the number of cells, so the limit itself can be reached. With
  // cells 0 to 10 used, a target of 15 gives 15 - 0 = 15, meaning 16 cells. A target inside the
  // used part changes neither end.
  return MAX (high, target) - MIN (low, target) < LONBIR_TAPE_MAX_CELLS;
}
