// The interpreter: runs a program's instruction tree on a tape.
#include "lonbir-private.h"

#include <errno.h>
#include <stdio.h>

#include <vector>

// Walks a program's linked instructions one at a time, applying each to the tape and calling
// handlers for input, output and debugging. A run loads the program's own input, then repeats
// execute, which hands back the next instruction and keeps the open loops on a stack. Input passes
// through one buffer: feed replaces it and rewinds the cursor, and read_character consumes it byte
// by byte, asking the input handler when it is used up. The configuration, program and tape are
// owned references. Handlers receive the interpreter itself, so what they change through its
// public functions is seen while the run goes on.
struct _LonbirInterpreterPrivate {
  gboolean disposed;
  LonbirConfiguration *configuration;
  LonbirProgram *program;
  LonbirTape *tape;
  LonbirInputHandler input_handler;
  // Handed back to the handler as it is. No destroy function goes with it, so the caller keeps it
  // alive while the handler is installed; the same holds for the other two data pointers.
  gpointer input_data;
  LonbirOutputHandler output_handler;
  gpointer output_data;
  LonbirDebugHandler debug_handler;
  gpointer debug_data;
  gboolean program_input; // the input comes from the program
  gchar *input;
  // Points into input, so it has to be reset whenever input is freed or replaced.
  const gchar *cursor;
  // Set by a NULL feed or by a handler that brings no new text; from then on the input handler is
  // not asked again.
  gboolean end_of_input;
};

namespace {

enum {
  PROP_0,
  PROP_CONFIGURATION,
  PROP_PROGRAM,
  PROP_TAPE,
  N_PROPS
};

GParamSpec *props[N_PROPS];

// Takes the errno value as an argument, so that it is captured before g_strerror or the error code
// can change it. Returns FALSE for the caller to pass on.
gboolean
fail_with_errno (GError **error, int saved_errno)
{
  g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_IO, g_strerror (saved_errno));
  return FALSE;
}

gboolean
default_output (LonbirInterpreter *, gchar character, gpointer, GError **error)
{
  // A cell holding -1 goes out as byte 255.
  if (fputc (static_cast<guchar> (character), stdout) == EOF)
    return fail_with_errno (error, errno);
  return TRUE;
}

// Feeds one line per call, or the first 255 bytes of a longer one; the rest stays in stdin for the
// next call. End of file feeds NULL, which marks the end of the input.
gboolean
default_input (LonbirInterpreter *interpreter, gpointer, GError **error)
{
  char line[256];
  if (fgets (line, sizeof line, stdin))
    lonbir_interpreter_feed (interpreter, line);
  else if (ferror (stdin))
    return fail_with_errno (error, errno);
  else
    lonbir_interpreter_feed (interpreter, NULL);
  return TRUE;
}

/* Writes the used part of the tape on standard error, the current cell
 * between "<" and ">", through a buffer of our own: standard error is not
 * buffered, and a tape may hold millions of cells. */
gboolean
default_debug (LonbirInterpreter *interpreter, gpointer, GError **error)
{
  // The getter returns a new reference, which also keeps this tape alive until the dump is done.
  LonbirTape *tape = lonbir_interpreter_get_tape (interpreter);
  GString *out = g_string_new ("[");
  gboolean ok = TRUE;
  auto flush = [&] () {
    // After a failed write ok stays FALSE, so later flushes just empty the buffer and the error is
    // set once.
    if (ok && out->len && fwrite (out->str, 1, out->len, stderr) != out->len)
      ok = fail_with_errno (error, errno);
    g_string_truncate (out, 0);
  };
  // The dump moves the real head, so its place is saved here and restored by the pop below.
  lonbir_tape_push_bookmark (tape);
  // Counts the cells from the head back to the first used one, which makes cell number steps the
  // current cell. With the head on the third used cell steps is 2, and the marks go around i = 2.
  gsize steps = 0;
  while (!lonbir_tape_is_at_beginning (tape))
    {
      lonbir_tape_move_left (tape);
      steps++;
    }
  for (gsize i = 0;; i++)
    {
      const gint value = lonbir_tape_get_current_value (tape);
      if (i == steps)
        g_string_append_c (out, '<');
      // Spaces, control characters and EOF cells are written in hexadecimal: a space as 0x20, a
      // cell of -1 as 0xFFFFFFFF because the sign is extended before the cast to guint.
      if (value >= 0 && g_ascii_isgraph (value))
        g_string_append_c (out, static_cast<gchar> (value));
      else
        g_string_append_printf (out, "0x%X", static_cast<guint> (static_cast<signed char> (value)));
      if (i == steps)
        g_string_append_c (out, '>');
      // Tested before the move: one step further right would add a cell to the used part of the
      // tape.
      if (lonbir_tape_is_at_end (tape))
        break;
      g_string_append_c (out, ' ');
      lonbir_tape_move_right (tape);
      if (out->len >= 4096)
        flush ();
    }
  g_string_append (out, "]\n");
  flush ();
  lonbir_tape_pop_bookmark (tape);
  g_string_free (out, TRUE);
  g_object_unref (tape);
  return ok;
}

/* A handler's failure: its own error, or an I/O error when it set none. */
gboolean
handler_failed (gboolean ok, GError *handler_error, GError **error)
{
  // A handler that returns TRUE but has set an error counts as failed too.
  if (ok && !handler_error)
    return FALSE;
  // Passes ownership of the handler's error to the caller, or frees it when the caller gave no
  // place for it.
  if (handler_error)
    g_propagate_error (error, handler_error);
  else
    g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_IO, "Unknown I/O error");
  return TRUE;
}

/* Reads one character of input into *character: 0 to 127, or -1 at the end
 * of the input. */
gboolean
read_character (LonbirInterpreter *self, gint *character, GError **error)
{
  LonbirInterpreterPrivate *priv = self->priv;
  // Text already fed is used up before the handler is asked for more. A program with its own input
  // does not reach the handler at all.
  if (!priv->program_input && !priv->end_of_input && (!priv->cursor || !*priv->cursor))
    {
      LonbirInputHandler handler = priv->input_handler ? priv->input_handler : default_input;
      GError *handler_error = NULL;
      const gboolean ok = handler (self, priv->input_data, &handler_error);
      if (handler_failed (ok, handler_error, error))
        return FALSE;
      // The handler delivers its text by calling lonbir_interpreter_feed, not through a return
      // value, so the buffer is looked at again here.
      if (!priv->input)
        priv->end_of_input = TRUE;
      else if (!g_utf8_validate (priv->input, -1, NULL))
        {
          // Malformed bytes are reported for the whole text at once, while well-formed characters
          // outside ASCII fail further down, when the cursor reaches them.
          g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_BAD_UTF8, "Invalid UTF-8 input");
          return FALSE;
        }
    }
  // When program input runs out with end_of_input unset, the read gives 0 and not EOF, so the
  // configured end-of-file action does not come into play.
  gint c;
  if (priv->end_of_input)
    c = EOF;
  else if (priv->cursor && *priv->cursor)
    c = static_cast<guchar> (*priv->cursor++);
  else if (priv->program_input)
    c = 0;
  else
    {
      // The handler succeeded but the cursor still has nothing to read: it fed an empty text or
      // nothing new. That counts as the end of the input.
      priv->end_of_input = TRUE;
      c = EOF;
    }
  // The cast through guchar makes bytes of 128 and above positive, so 0xC3, the first byte of a
  // two-byte character, arrives as 195 and is refused here. The cursor has already passed it.
  if (c < -1 || c > 127)
    {
      g_set_error_literal (
          error, LONBIR_ERROR, LONBIR_ERROR_INPUT_OUT_OF_RANGE, "Non-ASCII input is not supported");
      return FALSE;
    }
  *character = c;
  return TRUE;
}

gboolean
unbalanced (GError **error)
{
  g_set_error_literal (error, LONBIR_ERROR, LONBIR_ERROR_UNBALANCED_BRACKETS, "Unbalanced brackets");
  return FALSE;
}

// Asks whether the move fits before touching the tape, so a refused move leaves the head and the
// used part as they were. A delta of -3 becomes a move of 3 to the left.
gboolean
move (LonbirTape *tape, gint64 delta, GError **error)
{
  if (!lonbir_tape_move_fits (tape, delta))
    {
      g_set_error (error, LONBIR_ERROR, LONBIR_ERROR_TAPE_LIMIT, "The tape cannot grow past %d cells",
          LONBIR_TAPE_MAX_CELLS);
      return FALSE;
    }
  if (delta < 0)
    lonbir_tape_move_left_by (tape, static_cast<gint> (-delta));
  else
    lonbir_tape_move_right_by (tape, static_cast<gint> (delta));
  return TRUE;
}

/* Executes one instruction; *next becomes the instruction to go on with (a
 * new reference, or NULL).  The loop stack holds references of its own,
 * so a handler that changes the program under a run cannot pull an
 * instruction away from it. */
gboolean
execute (LonbirInterpreter *self, LonbirInstruction *instruction, std::vector<LonbirInstruction *> &loops,
    LonbirInstruction **next, GError **error)
{
  LonbirInterpreterPrivate *priv = self->priv;
  const gint quantity = lonbir_instruction_get_quantity (instruction);
  *next = NULL;
  switch (lonbir_instruction_get_value (instruction))
    {
    case LONBIR_INSTRUCTION_INCREASE:
      // A run such as "+++" is one instruction with quantity 3, applied in a single step.
      lonbir_tape_increase_current_value_by (priv->tape, quantity);
      break;
    case LONBIR_INSTRUCTION_DECREASE:
      lonbir_tape_decrease_current_value_by (priv->tape, quantity);
      break;
    case LONBIR_INSTRUCTION_MOVE_LEFT:
      // Widened before the negation, since the negative of G_MININT does not fit in a gint.
      if (!move (priv->tape, -static_cast<gint64> (quantity), error))
        return FALSE;
      break;
    case LONBIR_INSTRUCTION_MOVE_RIGHT:
      if (!move (priv->tape, quantity, error))
        return FALSE;
      break;
    case LONBIR_INSTRUCTION_PRINT:
      // Handler, tape and cell are looked up anew for each repeat, so a change made by the handler
      // shows in the next one.
      for (gint i = 0; i < quantity; i++)
        {
          LonbirOutputHandler handler = priv->output_handler ? priv->output_handler : default_output;
          const gchar c = static_cast<gchar> (lonbir_tape_get_current_value (priv->tape));
          GError *handler_error = NULL;
          const gboolean ok = handler (self, c, priv->output_data, &handler_error);
          if (handler_failed (ok, handler_error, error))
            return FALSE;
        }
      break;
    case LONBIR_INSTRUCTION_DEBUG:
      // The switch is tested before each repeat, so a handler can turn debugging off in the middle
      // of a run of "#". With debugging disabled the instruction does nothing.
      for (gint i = 0; i < quantity && lonbir_configuration_get_debug_is_enabled (priv->configuration); i++)
        {
          LonbirDebugHandler handler = priv->debug_handler ? priv->debug_handler : default_debug;
          GError *handler_error = NULL;
          const gboolean ok = handler (self, priv->debug_data, &handler_error);
          if (handler_failed (ok, handler_error, error))
            return FALSE;
        }
      break;
      case LONBIR_INSTRUCTION_READ: {
        gint c = 0;
        // Each repeat overwrites c, so the last character wins: ",,," on "abc" leaves "c" in the
        // cell. If the input ends on the way, c ends up as EOF and the action below applies. A
        // failed read leaves the cell unchanged.
        for (gint i = 0; i < quantity; i++)
          if (!read_character (self, &c, error))
            return FALSE;
        if (c != EOF)
          lonbir_tape_set_current_value (priv->tape, c);
        else
          switch (lonbir_configuration_get_on_eof_action (priv->configuration))
            {
            case LONBIR_ON_EOF_STORE_ZERO:
              lonbir_tape_set_current_value (priv->tape, 0);
              break;
            case LONBIR_ON_EOF_STORE_EOF:
              // The tape accepts -1 besides 0 to 127; increasing such a cell by one gives 0.
              lonbir_tape_set_current_value (priv->tape, EOF);
              break;
            case LONBIR_ON_EOF_DO_NOTHING:
              break;
            }
        break;
      }
    case LONBIR_INSTRUCTION_LOOP_BEGIN:
      // With a zero cell control falls through to the next sibling, which skips the whole body.
      if (lonbir_tape_get_current_value (priv->tape) != 0)
        {
          // This reference goes to *next at the matching loop end, or is released by the run if it
          // stops inside the loop.
          loops.push_back (LONBIR_INSTRUCTION (g_object_ref (instruction)));
          *next = lonbir_instruction_get_loop (instruction);
          return TRUE;
        }
      break;
    case LONBIR_INSTRUCTION_LOOP_END:
      // The load checks just the sum of the brackets, so "][" gets through it, and its stray loop
      // end is caught here.
      if (loops.empty ())
        return unbalanced (error);
      *next = loops.back ();
      // Popped without an unref, because the reference now belongs to *next. Going back to the
      // loop begin tests the cell again: "[-]" on a cell of 2 runs its body twice and leaves at
      // the third test.
      loops.pop_back ();
      return TRUE;
    // Stands for an empty program; it has no effect and control passes on.
    case LONBIR_INSTRUCTION_NONE:
      break;
    }
  *next = lonbir_instruction_get_next (instruction);
  return TRUE;
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LonbirInterpreter, lonbir_interpreter, G_TYPE_OBJECT)

static void
lonbir_interpreter_init (LonbirInterpreter *self)
{
  LonbirInterpreterPrivate *priv
      = static_cast<LonbirInterpreterPrivate *> (lonbir_interpreter_get_instance_private (self));
  self->priv = priv;
  // The setters refuse NULL, so these three stay set until dispose, and the run uses them without
  // checking.
  priv->configuration = lonbir_configuration_new ();
  priv->program = lonbir_program_new ();
  priv->tape = lonbir_tape_new ();
}

static void
lonbir_interpreter_dispose (GObject *object)
{
  LonbirInterpreterPrivate *priv = LONBIR_INTERPRETER (object)->priv;
  // GObject may call dispose more than once. The flag goes up before the references are dropped,
  // so public functions called from then on are refused.
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      g_clear_object (&priv->configuration);
      g_clear_object (&priv->program);
      g_clear_object (&priv->tape);
    }
  G_OBJECT_CLASS (lonbir_interpreter_parent_class)->dispose (object);
}

static void
lonbir_interpreter_finalize (GObject *object)
{
  // The cursor points into this same block and needs no free of its own.
  g_free (LONBIR_INTERPRETER (object)->priv->input);
  G_OBJECT_CLASS (lonbir_interpreter_parent_class)->finalize (object);
}

// Goes through the public setters, so their type checks and notifications apply here as well.
static void
lonbir_interpreter_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LonbirInterpreter *self = LONBIR_INTERPRETER (object);
  switch (id)
    {
    case PROP_CONFIGURATION:
      lonbir_interpreter_set_configuration (self, LONBIR_CONFIGURATION (g_value_get_object (value)));
      break;
    case PROP_PROGRAM:
      lonbir_interpreter_set_program (self, LONBIR_PROGRAM (g_value_get_object (value)));
      break;
    case PROP_TAPE:
      lonbir_interpreter_set_tape (self, LONBIR_TAPE (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Reads the fields directly, so after dispose it yields NULL without a warning. g_value_set_object
// takes a reference of its own.
static void
lonbir_interpreter_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LonbirInterpreterPrivate *priv = LONBIR_INTERPRETER (object)->priv;
  switch (id)
    {
    case PROP_CONFIGURATION:
      g_value_set_object (value, priv->configuration);
      break;
    case PROP_PROGRAM:
      g_value_set_object (value, priv->program);
      break;
    case PROP_TAPE:
      g_value_set_object (value, priv->tape);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_interpreter_class_init (LonbirInterpreterClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lonbir_interpreter_dispose;
  object_class->finalize = lonbir_interpreter_finalize;
  object_class->set_property = lonbir_interpreter_set_property;
  object_class->get_property = lonbir_interpreter_get_property;
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_CONFIGURATION] = g_param_spec_object ("configuration", "Configuration for the interpreter",
      "Get/set interpreter's configuration", LONBIR_TYPE_CONFIGURATION, flags);
  props[PROP_PROGRAM] = g_param_spec_object (
      "program", "Program to be executed", "Get/set interpreter's program", LONBIR_TYPE_PROGRAM, flags);
  props[PROP_TAPE] = g_param_spec_object (
      "tape", "Tape used by the interpreter", "Get/set interpreter's tape", LONBIR_TYPE_TAPE, flags);
  // Entry 0 stays NULL, because property ids start at 1.
  g_object_class_install_properties (object_class, N_PROPS, props);
}

LonbirInterpreter *
lonbir_interpreter_new (void)
{
  return LONBIR_INTERPRETER (g_object_new (LONBIR_TYPE_INTERPRETER, NULL));
}

// Takes the new reference and fills the slot before releasing the old object, so anything that
// runs as the old one goes away already sees the new one. Setting the same object again does
// nothing and sends no notification.
template <typename T>
static void
replace_object (LonbirInterpreter *self, T **slot, T *object, GParamSpec *pspec)
{
  if (*slot == object)
    return;
  T *old = *slot;
  *slot = static_cast<T *> (g_object_ref (object));
  g_object_unref (old);
  g_object_notify_by_pspec (G_OBJECT (self), pspec);
}

void
lonbir_interpreter_set_configuration (LonbirInterpreter *self, LonbirConfiguration *configuration)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  g_return_if_fail (LONBIR_IS_CONFIGURATION (configuration));
  replace_object (self, &self->priv->configuration, configuration, props[PROP_CONFIGURATION]);
}

// Returns a new reference that the caller must release, as the program and tape getters do, or
// NULL on a disposed interpreter.
LonbirConfiguration *
lonbir_interpreter_get_configuration (LonbirInterpreter *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INTERPRETER, self, NULL);
  return LONBIR_CONFIGURATION (g_object_ref (self->priv->configuration));
}

// A run under way goes on with the instructions it started from; the new program is used from the
// next run on.
void
lonbir_interpreter_set_program (LonbirInterpreter *self, LonbirProgram *program)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  g_return_if_fail (LONBIR_IS_PROGRAM (program));
  replace_object (self, &self->priv->program, program, props[PROP_PROGRAM]);
}

LonbirProgram *
lonbir_interpreter_get_program (LonbirInterpreter *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INTERPRETER, self, NULL);
  return LONBIR_PROGRAM (g_object_ref (self->priv->program));
}

// Takes effect at once, even during a run, because each instruction looks the tape up again.
void
lonbir_interpreter_set_tape (LonbirInterpreter *self, LonbirTape *tape)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  g_return_if_fail (LONBIR_IS_TAPE (tape));
  replace_object (self, &self->priv->tape, tape, props[PROP_TAPE]);
}

LonbirTape *
lonbir_interpreter_get_tape (LonbirInterpreter *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INTERPRETER, self, NULL);
  return LONBIR_TAPE (g_object_ref (self->priv->tape));
}

// A NULL handler brings back the default one, which is chosen at the time of each call. The output
// and debug setters work alike.
void
lonbir_interpreter_set_input_handler (LonbirInterpreter *self, LonbirInputHandler handler, gpointer user_data)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  self->priv->input_handler = handler;
  self->priv->input_data = user_data;
}

void
lonbir_interpreter_set_output_handler (
    LonbirInterpreter *self, LonbirOutputHandler handler, gpointer user_data)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  self->priv->output_handler = handler;
  self->priv->output_data = user_data;
}

void
lonbir_interpreter_set_debug_handler (LonbirInterpreter *self, LonbirDebugHandler handler, gpointer user_data)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  self->priv->debug_handler = handler;
  self->priv->debug_data = user_data;
}

// Replaces whatever is left of the earlier text instead of adding to it.
void
lonbir_interpreter_feed (LonbirInterpreter *self, const gchar *text)
{
  LONBIR_CHECK_SELF (LONBIR_IS_INTERPRETER, self);
  LonbirInterpreterPrivate *priv = self->priv;
  // Copied before the old buffer is freed, so text may point into that buffer.
  gchar *copy = g_strdup (text);
  g_free (priv->input);
  priv->input = copy;
  priv->cursor = copy;
  if (!text)
    priv->end_of_input = TRUE;
}

// Does not reset the tape: a second run starts with the cells and head position the first one
// left.
gboolean
lonbir_interpreter_run (LonbirInterpreter *self, GError **error)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_INTERPRETER, self, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  LonbirInterpreterPrivate *priv = self->priv;

  // Text fed earlier and not yet read is dropped here.
  g_free (priv->input);
  priv->input = lonbir_program_get_input (priv->program);
  priv->cursor = priv->input;
  // An empty but non-NULL input still counts as the program's own and keeps the handler out of the
  // run.
  priv->program_input = priv->input != NULL;

  std::vector<LonbirInstruction *> loops;
  LonbirInstruction *current = lonbir_program_get_instructions (priv->program);
  gboolean ok = TRUE;
  while (current && ok)
    {
      LonbirInstruction *next = NULL;
      ok = execute (self, current, loops, &next, error);
      // Released after execute has fetched the next instruction from it. Each round owns exactly
      // one reference, which next then replaces.
      g_object_unref (current);
      current = next;
    }
  if (current)
    g_object_unref (current);
  // A chain that ends inside a loop body without a loop end leaves its loop on the stack.
  if (ok && !loops.empty ())
    ok = unbalanced (error);

  // Fed text is kept, until the next feed, the next run or finalization frees it.
  if (priv->program_input)
    {
      g_clear_pointer (&priv->input, g_free);
      priv->cursor = NULL;
    }
  priv->program_input = FALSE;
  // A run that fails inside loops still owns the references of those left open.
  for (LonbirInstruction *loop : loops)
    g_object_unref (loop);
  return ok;
}
