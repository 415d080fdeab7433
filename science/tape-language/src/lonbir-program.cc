// Programs: parsing a source text into an instruction tree.
#include "lonbir-private.h"

#include <vector>

// Turns a source text into a tree of instructions and an optional input string, and keeps both for
// the interpreter. Loading checks the encoding and the bracket sum, parses, and stores the results
// through the public setters, which notify when something changes. The parser chains siblings
// through next and hangs each loop body from its loop begin; the text left where it stops becomes
// the input. Both checks come before anything is stored, so a failed load leaves the program as it
// was.
struct _LonbirProgramPrivate {
  gboolean disposed;
  LonbirInstruction *instructions;
  gchar *input;
};

namespace {

enum {
  PROP_0,
  PROP_INSTRUCTIONS,
  PROP_INPUT,
  N_PROPS
};

GParamSpec *props[N_PROPS];

// Returns a new reference, which the parser hands on to append or to its caller.
LonbirInstruction *
instruction_new (LonbirInstructionValue value, gint quantity)
{
  LonbirInstruction *instruction = lonbir_instruction_new ();
  lonbir_instruction_set_value (instruction, value);
  lonbir_instruction_set_quantity (instruction, quantity);
  return instruction;
}

// Brackets are missing here because parse deals with them first. Any other character is a remark
// in the source and produces no instruction.
bool
is_instruction (gunichar c)
{
  switch (c)
    {
    case '#':
    case '+':
    case ',':
    case '-':
    case '.':
    case '<':
    case '>':
      return true;
    default:
      return false;
    }
}

/* The sum of the brackets up to the end or the first "!": +1 for each
 * opening one, -1 for each closing one. */
gint64
bracket_count (const gchar *text)
{
  // A sum says nothing about order: "][" gives 0 and passes, and its stray loop end is met when
  // the program runs.
  gint64 count = 0;
  // Going byte by byte is enough, since no byte of a multibyte UTF-8 character equals an ASCII
  // one.
  for (const gchar *p = text; *p && *p != '!'; p++)
    if (*p == '[')
      count++;
    else if (*p == ']')
      count--;
  return count;
}

/* One level of the tree being built: the instructions of the program or
 * of one loop body, in order. */
struct Level {
  LonbirInstruction *owner; // the loop-begin whose body this is, or NULL
  LonbirInstruction *first; // our reference
  LonbirInstruction *last;  // held by the chain
};

// Takes over the caller's reference. The first instruction's is kept in the level; a later one's
// is dropped once the instruction before it links to it.
void
append (Level &level, LonbirInstruction *instruction)
{
  if (!level.first)
    level.first = instruction;
  else
    {
      lonbir_instruction_set_next (level.last, instruction);
      g_object_unref (instruction);
    }
  level.last = instruction;
}

// Hands the body to its loop begin and drops the level's reference. The bottom level has no owner
// and must not be passed here.
void
close_level (Level &level)
{
  if (level.first)
    {
      lonbir_instruction_set_loop (level.owner, level.first);
      g_object_unref (level.first);
    }
}

/* Parses @text into the instruction tree; *rest is where the top level
 * stopped.  The levels are kept on a stack of our own, so that the depth
 * of nesting is bounded by the text, not by the thread's stack. */
LonbirInstruction *
parse (const gchar *text, const gchar **rest)
{
  // The bottom level stands for the program itself and is not popped.
  std::vector<Level> levels{ { NULL, NULL, NULL } };
  const gchar *p = text;
  for (;;)
    {
      const gunichar c = g_utf8_get_char (p);
      if (c == 0)
        break;
      // Stepping over the "!" makes the rest start with the first character of the input.
      if (c == '!')
        {
          p++;
          break;
        }
      if (c == '[')
        {
          LonbirInstruction *begin = instruction_new (LONBIR_INSTRUCTION_LOOP_BEGIN, 1);
          // Appended before the new level is pushed, so the loop begin becomes a sibling in the
          // outer level, whose chain keeps it alive while the inner level borrows it as owner.
          append (levels.back (), begin);
          levels.push_back ({ begin, NULL, NULL });
          p++;
          continue;
        }
      if (c == ']')
        {
          // The loop end is the last instruction of the body itself, so even "[]" has a body of
          // one instruction that leads back to the loop begin.
          append (levels.back (), instruction_new (LONBIR_INSTRUCTION_LOOP_END, 1));
          p++;
          // A closing bracket at the bottom level has no loop to close and ends the parsing: "]["
          // yields one loop end and leaves "[" as the rest.
          if (levels.size () == 1)
            break;
          close_level (levels.back ());
          levels.pop_back ();
          continue;
        }
      /* A run of one character is one instruction; a run too long for a
         quantity goes on in another. */
      gint quantity = 0;
      // The first test holds by construction, so p advances in each round. "+++" gives quantity 3,
      // while "+ +" gives two instructions of 1, because the space breaks the run.
      while (g_utf8_get_char (p) == c && quantity < G_MAXINT - 1)
        {
          p = g_utf8_next_char (p);
          quantity++;
        }
      // The cast works because these instruction values are the character codes themselves. Runs
      // of other characters have been stepped over and are dropped.
      if (is_instruction (c))
        append (levels.back (), instruction_new (static_cast<LonbirInstructionValue> (c), quantity));
    }
  /* Only a text that fails the bracket count can leave bodies open. */
  while (levels.size () > 1)
    {
      close_level (levels.back ());
      levels.pop_back ();
    }
  *rest = p;
  // A text without instructions still yields one, since the setter refuses NULL.
  return levels[0].first ? levels[0].first : instruction_new (LONBIR_INSTRUCTION_NONE, 1);
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LonbirProgram, lonbir_program, G_TYPE_OBJECT)

static void
lonbir_program_init (LonbirProgram *self)
{
  self->priv = static_cast<LonbirProgramPrivate *> (lonbir_program_get_instance_private (self));
  // Gives the getter something to return before the first load.
  self->priv->instructions = lonbir_instruction_new ();
}

static void
lonbir_program_dispose (GObject *object)
{
  LonbirProgramPrivate *priv = LONBIR_PROGRAM (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      g_clear_object (&priv->instructions);
    }
  G_OBJECT_CLASS (lonbir_program_parent_class)->dispose (object);
}

static void
lonbir_program_finalize (GObject *object)
{
  g_free (LONBIR_PROGRAM (object)->priv->input);
  G_OBJECT_CLASS (lonbir_program_parent_class)->finalize (object);
}

static void
lonbir_program_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LonbirProgram *self = LONBIR_PROGRAM (object);
  switch (id)
    {
    case PROP_INSTRUCTIONS:
      lonbir_program_set_instructions (self, LONBIR_INSTRUCTION (g_value_get_object (value)));
      break;
    case PROP_INPUT:
      lonbir_program_set_input (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_program_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LonbirProgramPrivate *priv = LONBIR_PROGRAM (object)->priv;
  switch (id)
    {
    case PROP_INSTRUCTIONS:
      g_value_set_object (value, priv->instructions);
      break;
    case PROP_INPUT:
      g_value_set_string (value, priv->input);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_program_class_init (LonbirProgramClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lonbir_program_dispose;
  object_class->finalize = lonbir_program_finalize;
  object_class->set_property = lonbir_program_set_property;
  object_class->get_property = lonbir_program_get_property;
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_INSTRUCTIONS] = g_param_spec_object (
      "instructions", "Instructions to be executed", "Get/set instruction", LONBIR_TYPE_INSTRUCTION, flags);
  props[PROP_INPUT]
      = g_param_spec_string ("input", "Input for the program", "Get/set program's input", NULL, flags);
  g_object_class_install_properties (object_class, N_PROPS, props);
}

LonbirProgram *
lonbir_program_new (void)
{
  return LONBIR_PROGRAM (g_object_new (LONBIR_TYPE_PROGRAM, NULL));
}

gboolean
lonbir_program_load (LonbirProgram *self, const gchar *text, GError **error)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_PROGRAM, self, FALSE);
  g_return_val_if_fail (text != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  // Has to come first, because parse steps through the text by UTF-8 characters and relies on them
  // being well formed. It covers the input after the "!" as well.
  if (!g_utf8_validate (text, -1, NULL))
    {
      g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_BAD_UTF8, "Invalid UTF-8");
      return FALSE;
    }
  if (bracket_count (text) != 0)
    {
      g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_UNBALANCED_BRACKETS, "Unbalanced brackets");
      return FALSE;
    }
  const gchar *rest = NULL;
  LonbirInstruction *instructions = parse (text, &rest);
  lonbir_program_set_instructions (self, instructions);
  g_object_unref (instructions);
  // ",.!hi" gets the input "hi". Both "+" and "+!" leave an empty rest and get NULL, so a run then
  // reads from the input handler.
  lonbir_program_set_input (self, *rest ? rest : NULL);
  return TRUE;
}

void
lonbir_program_set_instructions (LonbirProgram *self, LonbirInstruction *instructions)
{
  LONBIR_CHECK_SELF (LONBIR_IS_PROGRAM, self);
  g_return_if_fail (LONBIR_IS_INSTRUCTION (instructions));
  if (self->priv->instructions == instructions)
    return;
  LonbirInstruction *old = self->priv->instructions;
  // References the new tree before the old one is released, in case the old one holds it.
  self->priv->instructions = LONBIR_INSTRUCTION (g_object_ref (instructions));
  g_object_unref (old);
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_INSTRUCTIONS]);
}

LonbirInstruction *
lonbir_program_get_instructions (LonbirProgram *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_PROGRAM, self, NULL);
  return LONBIR_INSTRUCTION (g_object_ref (self->priv->instructions));
}

void
lonbir_program_set_input (LonbirProgram *self, const gchar *input)
{
  LONBIR_CHECK_SELF (LONBIR_IS_PROGRAM, self);
  // g_strcmp0 accepts NULL on either side, so clearing an input that is already unset sends no
  // notification.
  if (g_strcmp0 (self->priv->input, input) == 0)
    return;
  // Copied before the free, so input may point into the stored string.
  gchar *copy = g_strdup (input);
  g_free (self->priv->input);
  self->priv->input = copy;
  g_object_notify_by_pspec (G_OBJECT (self), props[PROP_INPUT]);
}

// Returns a copy for the caller to free, or NULL when the program has no input.
gchar *
lonbir_program_get_input (LonbirProgram *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_PROGRAM, self, NULL);
  return g_strdup (self->priv->input);
}
