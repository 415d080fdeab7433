// Instructions: a value, its repeat count, the next instruction and a
// loop's body.
#include "lonbir-private.h"

#include <vector>

// Builds a program as a tree of reference-counted nodes, where each node owns one reference to its
// successor and one to its loop body. Both links are changed through one shared helper that fixes
// the order of referencing, storing, releasing and notifying. Direct calls and property writes
// meet in the same setters, so the same checks apply to both. Disposal takes the links apart with
// an explicit stack in place of recursion, and leaves alone the links of nodes that somebody else
// still holds.
struct _LonbirInstructionPrivate {
  gboolean disposed;
  LonbirInstructionValue value;
  gint quantity;
  // Owned reference, NULL at the end of a chain. As links own their targets, a chain leading back
  // to itself would keep its own count above zero.
  LonbirInstruction *next;
  // Owned reference to the first instruction of the body, NULL when there is none; the body
  // continues through that instruction's own next.
  LonbirInstruction *loop;
};

namespace {

enum {
  PROP_0,
  PROP_VALUE,
  PROP_QUANTITY,
  PROP_NEXT,
  PROP_LOOP,
  N_PROPS
};

GParamSpec *props[N_PROPS];

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LonbirInstruction, lonbir_instruction, G_TYPE_OBJECT)

static void
lonbir_instruction_init (LonbirInstruction *self)
{
  self->priv = static_cast<LonbirInstructionPrivate *> (lonbir_instruction_get_instance_private (self));
  // Zeroed memory would not do here: 0 is no LonbirInstructionValue code, and the quantity setter
  // accepts nothing below 1. Both values repeat the defaults declared in class_init.
  self->priv->value = LONBIR_INSTRUCTION_NONE;
  self->priv->quantity = 1;
}

/* A parsed program is a chain as long as its text: releasing it one
 * reference inside the other would nest one dispose per instruction.  An
 * instruction that only this chain still holds gives up its own next and
 * loop here first, so every release stays one level deep. */
static void
lonbir_instruction_dispose (GObject *object)
{
  LonbirInstructionPrivate *priv = LONBIR_INSTRUCTION (object)->priv;
  // GObject may run dispose more than once on an object, so the links are taken apart on the first
  // pass only.
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      // Each entry carries the reference that its link owned. Clearing the link as the pointer is
      // pushed moves that reference here without touching the count.
      std::vector<LonbirInstruction *> pending;
      for (LonbirInstruction **link : { &priv->next, &priv->loop })
        if (*link)
          {
            pending.push_back (*link);
            *link = NULL;
          }
      // For a chain A, B, C with A being disposed, B is pending first. Popping B pushes C and
      // clears B's link, so B's own dispose finds nothing to follow; C is then released by the
      // next turn, not from inside B.
      while (!pending.empty ())
        {
          LonbirInstruction *instruction = pending.back ();
          pending.pop_back ();
          // A count of 1 means the pending entry is the last owner, so the unref below will
          // destroy the instruction. With a count of 2 or more it survives, and its next and loop
          // must stay intact for the other holder.
          if (g_atomic_int_get (reinterpret_cast<gint *> (&G_OBJECT (instruction)->ref_count)) == 1)
            for (LonbirInstruction **link : { &instruction->priv->next, &instruction->priv->loop })
              if (*link)
                {
                  pending.push_back (*link);
                  *link = NULL;
                }
          // Gives back the reference taken from the link. This has to follow the emptying of the
          // links above, as the instruction may be gone afterwards.
          g_object_unref (instruction);
        }
    }
  G_OBJECT_CLASS (lonbir_instruction_parent_class)->dispose (object);
}

static void
lonbir_instruction_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LonbirInstruction *self = LONBIR_INSTRUCTION (object);
  switch (id)
    {
    case PROP_VALUE:
      lonbir_instruction_set_value (self, static_cast<LonbirInstructionValue> (g_value_get_enum (value)));
      break;
    case PROP_QUANTITY:
      lonbir_instruction_set_quantity (self, g_value_get_int (value));
      break;
    case PROP_NEXT:
      // The GValue keeps its own reference and only lends the pointer; the setter takes another
      // one for the link. A NULL object passes through the cast and clears the link.
      lonbir_instruction_set_next (self, LONBIR_INSTRUCTION (g_value_get_object (value)));
      break;
    case PROP_LOOP:
      lonbir_instruction_set_loop (self, LONBIR_INSTRUCTION (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_instruction_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LonbirInstructionPrivate *priv = LONBIR_INSTRUCTION (object)->priv;
  switch (id)
    {
    case PROP_VALUE:
      g_value_set_enum (value, priv->value);
      break;
    case PROP_QUANTITY:
      g_value_set_int (value, priv->quantity);
      break;
    case PROP_NEXT:
      // g_value_set_object() takes its own reference, so the link keeps the one it owns. Going
      // through the public getter would add a further reference that had to be dropped.
      g_value_set_object (value, priv->next);
      break;
    case PROP_LOOP:
      g_value_set_object (value, priv->loop);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_instruction_class_init (LonbirInstructionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lonbir_instruction_dispose;
  object_class->set_property = lonbir_instruction_set_property;
  object_class->get_property = lonbir_instruction_get_property;
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_VALUE] = g_param_spec_enum ("value", "Value of the instruction", "Get/set instruction's value",
      LONBIR_TYPE_INSTRUCTION_VALUE, LONBIR_INSTRUCTION_NONE, flags);
  props[PROP_QUANTITY] = g_param_spec_int ("quantity", "Number of times the instruction is repeated",
      "Get/set instruction's quantity", 0, G_MAXINT, 1, flags);
  props[PROP_NEXT] = g_param_spec_object (
      "next", "Next instruction to be executed", "Get/set next instruction", LONBIR_TYPE_INSTRUCTION, flags);
  props[PROP_LOOP] = g_param_spec_object (
      "loop", "Instructions executed in the loop", "Get/set loop code", LONBIR_TYPE_INSTRUCTION, flags);
  // Installs ids 1 to N_PROPS - 1 from the table; slot 0 is skipped, and N_PROPS counts it.
  g_object_class_install_properties (object_class, N_PROPS, props);
}

LonbirInstruction *
lonbir_instruction_new (void)
{
  return LONBIR_INSTRUCTION (g_object_new (LONBIR_TYPE_INSTRUCTION, NULL));
}

void
lonbir_instruction_set_value (LonbirInstruction *self, LonbirInstructionValue value)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INSTRUCTION, self);
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (LONBIR_TYPE_INSTRUCTION_VALUE));
  // Codes are sparse characters, so a range test would not do: '+' is accepted, while a letter
  // such as 'a' finds no entry and leaves the instruction unchanged.
  GEnumValue *enum_value = g_enum_get_value (klass, value);
  g_type_class_unref (klass);
  g_return_if_fail (enum_value != NULL);
  if (self->priv->value != value)
    {
      self->priv->value = value;
      g_object_notify_by_pspec (G_OBJECT (self), props[PROP_VALUE]);
    }
}

LonbirInstructionValue
lonbir_instruction_get_value (LonbirInstruction *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INSTRUCTION, self, LONBIR_INSTRUCTION_NONE);
  return self->priv->value;
}

void
lonbir_instruction_set_quantity (LonbirInstruction *self, gint quantity)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INSTRUCTION, self);
  g_return_if_fail ((quantity > 0) && (quantity < G_MAXINT));
  if (self->priv->quantity != quantity)
    {
      self->priv->quantity = quantity;
      g_object_notify_by_pspec (G_OBJECT (self), props[PROP_QUANTITY]);
    }
}

gint
lonbir_instruction_get_quantity (LonbirInstruction *self)
{
  // The setter accepts only positive quantities, so -1 cannot be mistaken for a stored one.
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INSTRUCTION, self, -1);
  return self->priv->quantity;
}

// Swaps one owned link of self for another instruction or NULL; link must point into self's
// private data and pspec must be the property for that same link. Setting the same pointer again
// changes no count and sends no notification.
static void
replace_link (
    LonbirInstruction *self, LonbirInstruction **link, LonbirInstruction *instruction, GParamSpec *pspec)
{
  if (*link == instruction)
    return;
  // The new reference must come before the old one is dropped. When B is cut out of A, B, C by
  // making C the next of A, C may be held by B alone; releasing B first would destroy C before it
  // was stored.
  if (instruction)
    g_object_ref (instruction);
  // The link is switched before the old instruction is released, so code run by that release does
  // not find a dangling pointer in self.
  LonbirInstruction *old = *link;
  *link = instruction;
  if (old)
    g_object_unref (old);
  // Sent last, when the link and both counts are settled, so a handler may read the property or
  // set it again.
  g_object_notify_by_pspec (G_OBJECT (self), pspec);
}

void
lonbir_instruction_set_next (LonbirInstruction *self, LonbirInstruction *next)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INSTRUCTION, self);
  g_return_if_fail (next == NULL || LONBIR_IS_INSTRUCTION (next));
  replace_link (self, &self->priv->next, next, props[PROP_NEXT]);
}

LonbirInstruction *
lonbir_instruction_get_next (LonbirInstruction *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INSTRUCTION, self, NULL);
  // The added reference keeps the result alive even if self is released or relinked while the
  // caller uses it. A caller walking the chain therefore has to unref each instruction it gets.
  return self->priv->next ? LONBIR_INSTRUCTION (g_object_ref (self->priv->next)) : NULL;
}

void
lonbir_instruction_set_loop (LonbirInstruction *self, LonbirInstruction *loop)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INSTRUCTION, self);
  g_return_if_fail (loop == NULL || LONBIR_IS_INSTRUCTION (loop));
  replace_link (self, &self->priv->loop, loop, props[PROP_LOOP]);
}

LonbirInstruction *
lonbir_instruction_get_loop (LonbirInstruction *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INSTRUCTION, self, NULL);
  return self->priv->loop ? LONBIR_INSTRUCTION (g_object_ref (self->priv->loop)) : NULL;
}
