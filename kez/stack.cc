/* Stack commands: backtrace, frame, up, down, select-frame, info frame,
   info locals, info args and return; and the frame printer that stops
   and these commands share.  */

#include "defs.h"
#include "annotate.h"
#include "stack.h"
#include "init.h"
#include "block.h"
#include "cleanups.h"
#include "cp-support.h"
#include "expression.h"
#include "extension.h"
#include "findvar.h"
#include "frame.h"
#include "inline-frame.h"
#include "byte-order.h"
#include "inferior.h"
#include "kezarch.h"
#include "linespec.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "regcache.h"
#include "reggroups.h"
#include "solib.h"
#include "source.h"
#include "symbol.h"
#include "symtab.h"
#include "target.h"
#include "thread.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "disassembly.h"
#include "pager.h"
#include "common/print-utils.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <libiberty.h>

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_disassemble_next_line (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Debugger's willingness to use "
		 "disassemble-next-line is %s.\n",
		 value);
}

/* ------------------------------------------------------------------ */
/* Locals and arguments.  */

/* Print the locals of the blocks of FRAME up to its function's, or
   why there are none to print.  Each line is indented by 2 × INDENT
   blanks, and the values are printed at that depth.  */
static void
print_frame_locals (struct stack_frame *frame, int indent)
{
  // The pc is tested first because the block lookup below depends on it; the separate message
  // tells a missing pc apart from missing symbols.
  CORE_ADDR pc;
  if (!get_frame_pc_if_available (frame, &pc))
    {
      stdout_printf_paged ("PC unavailable, cannot determine locals.\n");
      return;
    }
  const struct block *block = get_frame_block (frame, nullptr);
  if (block == nullptr)
    {
      stdout_printf_paged ("No symbol table info available.\n");
      return;
    }
  // The frame is kept by id, not by pointer. The loop finds it again before each symbol, so it
  // does not rely on a frame object that printing an earlier value may have discarded.
  struct frame_id id = get_frame_id (frame);
  int count = 0;
  // Blocks are walked from the innermost scope outward, so a variable that shadows another of the
  // same name is printed before the one it hides.
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (block, &iter);
	   sym != nullptr; sym = block_iter_next (&iter))
	{
	  switch (SYMBOL_CLASS (sym))
	    {
	    // Symbols of other classes, such as typedefs or labels, hold no value to show. Arguments
	    // can share these classes, so they are filtered out by flag, and common blocks by domain;
	    // neither adds to the count.
	    case LOC_LOCAL:
	    case LOC_REGISTER:
	    case LOC_STATIC:
	    case LOC_COMPUTED:
	      if (SYMBOL_IS_ARGUMENT (sym)
		  || SYMBOL_DOMAIN (sym) == COMMON_BLOCK_DOMAIN)
		break;
	      {
		struct stack_frame *f = frame_find_by_ident (id);
		// Without the frame no further value can be read, so the whole listing ends here, and "No
		// locals." is not printed either.
		if (f == nullptr)
		  {
		    emit_warning ("Unable to restore previously selected "
				  "frame.");
		    return;
		  }
		variable_print_with_value (nullptr, sym, f, stdout_stream,
					   indent);
		count++;
	      }
	      break;
	    default:
	      break;
	    }
	}
      // The test comes after the symbols of the block are printed, so the function's own outermost
      // block is included while the file-level blocks around it are not.
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
    }
  if (count == 0)
    stdout_printf_paged ("No locals.\n");
}

// Prints the selected frame without moving the selection; the last argument also makes its line
// the current source position.
static void
current_frame_command (char *, int)
{
  frame_print_guarded (get_selected_frame ("No stack."), 1, SRC_AND_LOC, 1);
}

static void
info_locals_command (char *, int)
{
  struct stack_frame *frame = get_selected_frame ("No frame selected.");
  print_frame_locals (frame, 0);
}

// Lists the arguments of the selected frame from the function's outermost block only, as
// parameters are not declared in nested ones. Missing pc and missing symbols are reported
// separately, as for locals.
static void
info_args_command (char *, int)
{
  struct stack_frame *frame = get_selected_frame ("No frame selected.");
  CORE_ADDR pc;
  if (!get_frame_pc_if_available (frame, &pc))
    {
      stdout_printf_paged ("PC unavailable, cannot determine args.\n");
      return;
    }
  struct symbol *func = frame_function_symbol (frame);
  if (func == nullptr)
    {
      stdout_printf_paged ("No symbol table info available.\n");
      return;
    }
  const struct block *block = SYMBOL_BLOCK_VALUE (func);
  struct block_iterator iter;
  int count = 0;
  for (struct symbol *sym = block_iter_first (block, &iter); sym != nullptr;
       sym = block_iter_next (&iter))
    {
      if (!SYMBOL_IS_ARGUMENT (sym))
	continue;
      // The block may hold another symbol under the same name, and the one the lookup by name
      // finds is the one printed. The iterated symbol serves only when the lookup finds nothing.
      struct symbol *nsym
	= lookup_symbol_in_block (symbol_print_name (sym), block, VAR_DOMAIN);
      variable_print_with_value (nullptr, nsym != nullptr ? nsym : sym, frame,
				 stdout_stream, 0);
      count++;
    }
  if (count == 0)
    stdout_printf_paged ("No arguments.\n");
}

// Each half reports its own empty or unavailable case and returns normally, so the locals are
// still listed when there are no arguments.
static void
args_plus_locals_command (char *args, int from_tty)
{
  info_args_command (args, from_tty);
  info_locals_command (args, from_tty);
}

/* ------------------------------------------------------------------ */
/* Frame specifications and movement.  */

/* Move COUNT frames outward (inward when negative) from FRAME, stopping
   at either end; *COUNT keeps what could not be moved.  */
static struct stack_frame *
frame_relative_find (struct stack_frame *frame, int *count)
{
  // With frames 0 to 4, starting at level 2 with *COUNT 5, two steps reach level 4 and *COUNT is
  // left at 3. Callers take a nonzero rest to mean that the end was hit.
  while (*count > 0)
    {
      struct stack_frame *prev = get_prev_frame (frame);
      if (prev == nullptr)
	break;
      frame = prev;
      --*count;
    }
  while (*count < 0)
    {
      // Level 0 is the innermost frame, so the walk ends there without asking for a next one. From
      // level 1 with *COUNT -3, one step is made and -2 remains.
      struct stack_frame *next
	= frame_level_of (frame) > 0 ? frame_next_of (frame) : nullptr;
      if (next == nullptr)
	break;
      frame = next;
      ++*count;
    }
  return frame;
}

// Turns the text of a frame argument into a frame. Blank or null text means the selected frame,
// and *SELECTED (if wanted) is set to 1 only then. One word is tried as a level and then as a
// frame address; two words describe a frame to create. The result is not selected here, which is
// left to the caller.
static struct stack_frame *
frame_spec_parse (const char *text, const char *message, int *selected)
{
  if (selected != nullptr)
    *selected = 0;
  while (text != nullptr && isspace ((unsigned char) *text))
    text++;
  if (text == nullptr || *text == '\0')
    {
      if (selected != nullptr)
	*selected = 1;
      return get_selected_frame (message);
    }

  // Words are split at blanks and each is evaluated as an expression of its own, so an expression
  // must be written without blanks: "$sp+8" is one argument, "$sp 8" is two.
  std::vector<struct value *> args;
  std::string rest = text;
  size_t pos = 0;
  while (pos < rest.size ())
    {
      while (pos < rest.size () && isspace ((unsigned char) rest[pos]))
	pos++;
      if (pos >= rest.size ())
	break;
      size_t end = pos;
      while (end < rest.size () && !isspace ((unsigned char) rest[end]))
	end++;
      // A fifth word is refused before it is evaluated. Three or four words are evaluated first
      // and refused at the end of the function.
      if (args.size () >= 4)
	raise_error ("Too many args in frame selection");
      args.push_back (parse_and_eval (rest.substr (pos, end - pos).c_str ()));
      pos = end;
    }

  if (args.size () == 1)
    {
      int level = (int) value_to_long (args[0]);
      // The result is replaced at once; the call is made with MESSAGE for the case that there is
      // no frame to select from.
      struct stack_frame *frame = get_selected_frame (message);
      /* A level counts from the innermost frame.  */
      frame = frame_current ();
      int count = level;
      frame = frame_relative_find (frame, &count);
      // A rest of 0 means the level exists. With frames 0 to 2, "2" takes two steps and returns;
      // "7" leaves 5 and falls through to be read as an address. A negative number cannot move
      // inward from level 0, so it falls through too.
      if (count == 0)
	return frame;
    }

  std::vector<CORE_ADDR> addrs;
  for (struct value *v : args)
    addrs.push_back (value_to_address (v));
  if (addrs.size () == 1)
    {
      // The wild id is made from the address alone, so several neighbouring frames may compare
      // equal to it.
      struct frame_id id = frame_ident_make_wild (addrs[0]);
      for (struct stack_frame *fid = frame_current (); fid != nullptr;
	   fid = get_prev_frame (fid))
	if (frame_id_eq (id, get_frame_id (fid)))
	  {
	    // Of a run of matching frames the outermost is returned, so the walk goes on while the
	    // next frame out still has an equal id.
	    struct stack_frame *prev;
	    while ((prev = get_prev_frame (fid)) != nullptr
		   && frame_id_eq (id, get_frame_id (prev)))
	      fid = prev;
	    return fid;
	  }
      // No existing frame has this address, so one is made from it, with 0 given for the pc.
      return create_new_frame (addrs[0], 0);
    }
  // Both words are passed on in the order typed, without first searching the existing frames for a
  // match.
  if (addrs.size () == 2)
    return create_new_frame (addrs[0], addrs[1]);
  raise_error ("Too many args in frame selection");
}

static void
select_frame_command (char *args, int)
{
  frame_select (frame_spec_parse (args, "No stack.", nullptr));
}

// The argument is resolved and selected first, then the selection is read back and printed. A bad
// argument raises an error before anything is printed.
static void
frame_command (char *args, int from_tty)
{
  select_frame_command (args, from_tty);
  frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
}

// Moves the selection outward by COUNT_EXP frames, or by one when it is null. A negative count
// moves inward, since the shared walk handles both signs.
static void
up_silently_base (const char *count_exp)
{
  int count = 1;
  if (count_exp != nullptr)
    count = (int) value_to_long (parse_and_eval (count_exp));
  struct stack_frame *frame
    = frame_relative_find (get_selected_frame ("No stack."), &count);
  // Only a plain "up" fails at the outermost frame. With frames 0 to 4, "up 10" from level 1
  // leaves 7 steps over and quietly selects level 4. The error comes before the selection changes.
  if (count != 0 && count_exp == nullptr)
    raise_error ("Initial frame selected; you cannot go up.");
  frame_select (frame);
}

// The mirror of up_silently_base: the count is negated, so "down 2" walks with -2, and "down -1"
// moves one frame outward. Running past level 0 is an error only when no count was given.
static void
down_silently_base (const char *count_exp)
{
  int count = -1;
  if (count_exp != nullptr)
    count = -(int) value_to_long (parse_and_eval (count_exp));
  struct stack_frame *frame
    = frame_relative_find (get_selected_frame ("No stack."), &count);
  if (count != 0 && count_exp == nullptr)
    raise_error ("Bottom (innermost) frame selected; you cannot go down.");
  frame_select (frame);
}

static void
up_silently_command (char *args, int)
{
  up_silently_base (args);
}

static void
down_silently_command (char *args, int)
{
  down_silently_base (args);
}

// The base function selects or raises, so the frame printed is the new selection and a failed move
// prints nothing.
static void
up_command (char *args, int)
{
  up_silently_base (args);
  frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
}

static void
down_command (char *args, int)
{
  down_silently_base (args);
  frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
}

/* Select and print the innermost frame that lies in one of the
   functions ARG names.  */
static void
func_command (char *arg, int)
{
  if (arg == nullptr)
    return;
  struct stack_frame *frame = frame_current ();
  // ARG can name more than one function, so a pc range is gathered for each match before the stack
  // is walked.
  struct symtabs_and_lines sals
    = decode_line_at_current_source (arg, DECODE_LINE_FUNFIRSTLINE);
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> bounds;
  for (int i = 0; i < sals.nelts; i++)
    {
      CORE_ADDR low = 0, high = 0;
      // Matches from another program space, without an address or without known bounds get the
      // range 0 to 0. No pc is both at least 0 and below 0, so such an entry can never match.
      if (sals.sals[i].pspace == current_program_space && sals.sals[i].pc != 0
	  && !pc_function_bounds (sals.sals[i].pc, nullptr, &low, &high))
	low = high = 0;
      bounds.emplace_back (low, high);
    }
  // The ranges have been copied into BOUNDS, so the array of lines can be released before the
  // walk.
  mem_free (sals.sals);

  // The walk starts at the innermost frame, so of several activations of a recursive function the
  // most recent is chosen.
  for (; frame != nullptr; frame = get_prev_frame (frame))
    {
      CORE_ADDR pc = get_frame_pc (frame);
      for (const auto &b : bounds)
	if (pc >= b.first && pc < b.second)
	  {
	    // When the match is already selected, the command ends without printing anything.
	    if (frame != get_selected_frame (nullptr))
	      {
		frame_select (frame);
		frame_print_guarded (frame, 1, SRC_AND_LOC, 1);
	      }
	    return;
	  }
    }
  stdout_printf_paged ("'%s' not within current stack frame.\n", arg);
}

/* ------------------------------------------------------------------ */
/* backtrace.  */

static int
word_prefix_of (const std::string &word, const char *full)
{
  // An empty word is refused explicitly, because a comparison of length 0 would match anything. So
  // "f" and "fu" stand for "full", but "fullx" does not.
  return !word.empty () && strncmp (full, word.c_str (), word.size ()) == 0;
}

/* A backtrace with the words of ARG; FULL also prints each frame's
   locals, as the "full" qualifier does.  */
static void
backtrace_run (char *arg, int full, int from_tty)
{
  // FULL_WORD is kept apart from FULL so that the word "full" is still recognized when the caller
  // has already asked for locals. Each qualifier is taken once; a repeat becomes part of the count
  // expression.
  int no_filters = 0, full_word = 0;
  std::string count_exp;
  if (arg != nullptr)
    {
      /* Words as the shell splits them, quotes and all.  */
      char **argv = split_args_checked (arg);
      // For "full 3" the first word sets FULL and the second goes to COUNT_EXP, which becomes "3
      // ". Words left over are joined with blanks, so unlike a frame argument the count may be an
      // expression containing blanks.
      for (int i = 0; argv != nullptr && argv[i] != nullptr; i++)
	{
	  std::string lower = argv[i];
	  for (char &c : lower)
	    c = tolower ((unsigned char) c);
	  if (!no_filters && word_prefix_of (lower, "no-filters"))
	    no_filters = 1;
	  else if (!full_word && word_prefix_of (lower, "full"))
	    full = full_word = 1;
	  else
	    count_exp += lower + " ";
	}
      // The words were copied into strings, so the array can be freed before the code below that
      // may raise an error.
      freeargv (argv);
    }

  if (!frames_available ())
    raise_error ("No stack.");

  struct stack_frame *trailing = frame_current ();
  // A count of -1 means no limit: the printing loop stops at 0, and counting down from -1 moves
  // away from it.
  int count = -1;
  if (!count_exp.empty ())
    {
      count = (int) value_to_long (parse_and_eval (count_exp.c_str ()));
      if (count < 0)
	{
	  // Finds the start of the outermost frames with two pointers kept a fixed distance apart.
	  // With frames 0 to 4 and a count of -2, CURRENT starts at level 2; three joint steps run it
	  // off the end and leave TRAILING at level 3, so 3 and 4 are printed. If the stack is shorter
	  // than the count, CURRENT is null at once and TRAILING stays at the innermost frame.
	  struct stack_frame *current = trailing;
	  for (int i = count; current != nullptr && i < 0; i++)
	    current = get_prev_frame (current);
	  /* Advance both ends until the leading one runs out.  */
	  while (current != nullptr)
	    {
	      current = get_prev_frame (current);
	      trailing = get_prev_frame (trailing);
	    }
	  // The start is now fixed, so the loop below prints from there to the end of the stack.
	  count = -1;
	}
    }

  enum ext_lang_bt_status result = EXT_LANG_BT_NO_FILTERS;
  if (!no_filters)
    {
      int flags = PRINT_LEVEL | PRINT_FRAME_INFO | PRINT_ARGS;
      if (full)
	flags |= PRINT_LOCALS;
      // The setting is compared by address, not by text, so it must point to one of the named
      // choice arrays and not to a copy of the string. Whatever is neither "scalars" nor "all"
      // gives NO_VALUES.
      int args_type = print_frame_arguments == print_frame_arguments_scalars
			? CLI_SCALAR_VALUES
		      : print_frame_arguments == print_frame_arguments_all
			? CLI_ALL_VALUES
			: NO_VALUES;
      // The range for the filters is 0 and -1 without a count. A count of 3 gives 0 and 3, and a
      // count of -3 gives -3 and 0.
      int low = 0, high = -1;
      if (!count_exp.empty ())
	{
	  long n = value_to_long (parse_and_eval (count_exp.c_str ()));
	  if (n < 0)
	    low = (int) n, high = 0;
	  else
	    high = (int) n;
	}
      result = ext_lang_apply_frame_filter (trailing, flags, args_type,
					    current_uiout, low, high);
    }
  // The printing below runs only when no filter took the job or "no-filters" was given. Any other
  // result, a failure included, ends the command here.
  if (result != EXT_LANG_BT_NO_FILTERS)
    return;

  struct stack_frame *fi = trailing;
  for (; fi != nullptr && count != 0; count--)
    {
      // Gives the user a chance to interrupt a long or endless backtrace between frames.
      QUIT;
      frame_and_source_print (fi, 1, LOCATION, 1, 0);
      if (full)
	{
	  // The id is taken before the locals are printed, because reading them may invalidate FI; the
	  // frame is then found again by that id. If that fails, FI is null and the closing message is
	  // left out too.
	  struct frame_id id = get_frame_id (fi);
	  print_frame_locals (fi, 4);
	  fi = frame_find_by_ident (id);
	  if (fi == nullptr)
	    {
	      emit_warning ("Unable to restore previously selected frame.");
	      break;
	    }
	}
      // The next frame out is fetched even after the last frame the count allows. That shows
      // whether more frames follow, or why unwinding ended.
      struct stack_frame *prev = get_prev_frame (fi);
      if (prev == nullptr)
	{
	  enum unwind_stop_reason reason = get_frame_unwind_stop_reason (fi);
	  // Only reasons from UNWIND_FIRST_ERROR on are reported, so a stack that simply ends at its
	  // outermost frame gets no message.
	  if (reason >= UNWIND_FIRST_ERROR)
	    stdout_printf_paged ("Backtrace stopped: %s\n",
				 frame_stop_reason_string (fi));
	}
      fi = prev;
    }
  // FI is still set only if the count ran out first: "bt 2" on five frames ends with FI at level
  // 2. The hint is for interactive use only.
  if (fi != nullptr && from_tty)
    stdout_printf_paged ("(More stack frames follow...)\n");
}

// Passes 0 for FULL, which the word "full" in ARG can still turn on.
static void
backtrace_command (char *arg, int from_tty)
{
  backtrace_run (arg, 0, from_tty);
}

static void
backtrace_full_command (char *arg, int from_tty)
{
  backtrace_run (arg, 1, from_tty);
}

/* ------------------------------------------------------------------ */
/* info frame.  */

static void
info_frame_command (char *args, int)
{
  int selected;
  struct stack_frame *fi = frame_spec_parse (args, "No stack.", &selected);
  struct kezarch *arch = frame_get_arch (fi);
  const char *pc_regname
    = kezarch_pc_regnum (arch) >= 0
	? kezarch_register_name (arch, kezarch_pc_regnum (arch))
	: "pc";

  struct frame_id id = get_frame_id (fi);
  CORE_ADDR pc = 0;
  // PC stays 0 when it is unavailable, so PC_P and not the value must decide what is printed.
  int pc_p = get_frame_pc_if_available (fi, &pc);
  struct symtab_and_line sal = find_frame_sal (fi);
  struct symbol *func;
  // The name is newly allocated and much of what follows can raise an error, so a holder frees it
  // on every way out.
  std::unique_ptr<char, void (*) (void *)> funname_holder (
    frame_function_name (fi, &func), mem_free);
  const char *funname = funname_holder.get ();
  // A frame can have a name that does not come from a full symbol. The frame's function is then
  // looked up directly, and FUNC may still be null afterwards.
  if (func == nullptr)
    func = frame_function_symbol (fi);

  // The level appears only for the selected frame: "info frame 2" while frame 0 is selected starts
  // with "Stack frame at".
  if (fi == frame_selected_if_any () && frame_level_of (fi) >= 0)
    stdout_printf_paged ("Stack level %d, frame at ", frame_level_of (fi));
  else
    stdout_printf_paged ("Stack frame at ");
  stdout_printf_paged ("%s:\n", format_target_address (arch, id.stack_addr));
  stdout_printf_paged (" %s = %s", pc_regname,
		       pc_p ? format_target_address (arch, pc)
			    : "<unavailable>");
  if (funname != nullptr)
    stdout_printf_paged (" in %s", funname);
  if (sal.symtab != nullptr)
    stdout_printf_paged (" (%s:%d)", sal.symtab->filename, sal.line);
  stdout_printf_paged ("; saved %s = ", pc_regname);
  {
    // Unwinding the caller's pc can fail, for instance when it was not saved. The error is caught
    // so that the rest of the report still appears; only errors are caught, so a quit by the user
    // still gets through.
    struct exception_record rec;
    std::string saved;
    catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
      struct stack_frame *calling = frame_skip_artificial (fi);
      saved = format_target_address (arch, frame_unwind_pc (calling));
    });
    // The two expected errors get their usual short texts and must be tested before the general
    // case, which would otherwise match them as well.
    if (rec.reason < 0 && rec.error == ERR_NOT_AVAILABLE)
      print_unavailable_text (stdout_stream);
    else if (rec.reason < 0 && rec.error == ERR_OPTIMIZED_OUT)
      print_not_saved_text (stdout_stream);
    else if (rec.reason != 0)
      stdout_printf_paged ("<error: %s>", rec.message);
    else
      stdout_printf_paged ("%s", saved.c_str ());
    stdout_printf_paged ("\n");
  }

  struct stack_frame *calling_frame = get_prev_frame (fi);
  struct stack_frame *called_frame
    = frame_level_of (fi) > 0 ? frame_next_of (fi) : nullptr;
  if (calling_frame != nullptr)
    {
      if (frame_kind_of (fi) == TAILCALL_FRAME)
	stdout_printf_paged (" tail call frame");
      else if (frame_kind_of (fi) == INLINE_FRAME)
	stdout_printf_paged (" inlined into frame %d",
			     frame_level_of (calling_frame));
      else
	stdout_printf_paged (" called by frame at %s",
			     format_target_address (
			       arch, get_frame_id (calling_frame).stack_addr));
    }
  else if (get_frame_unwind_stop_reason (fi) != UNWIND_NONE)
    stdout_printf_paged (" Outermost frame: %s\n",
			 frame_stop_reason_string (fi));
  // The comma joins the two halves, so a middle frame shows "called by ..., caller of ..." while a
  // frame at either end of the stack shows one half alone.
  if (called_frame != nullptr && calling_frame != nullptr)
    stdout_printf_paged (",");
  if (called_frame != nullptr)
    stdout_printf_paged (
      " caller of frame at %s",
      format_target_address (arch, get_frame_id (called_frame).stack_addr));
  if (called_frame != nullptr || calling_frame != nullptr)
    stdout_printf_paged ("\n");

  if (sal.symtab != nullptr)
    stdout_printf_paged (" source language %s.\n",
			 language_definition (sal.symtab->language)->name);

  CORE_ADDR arg_list = frame_args_address (fi);
  if (arg_list == 0)
    stdout_printf_paged (" Arglist at unknown address.\n");
  else
    {
      stdout_printf_paged (" Arglist at %s,",
			   format_target_address (arch, arg_list));
      // The count picks the wording here and is also passed to print_frame_args, with -1 standing
      // for unknown in both places.
      int numargs = frame_arg_count (fi);
      if (numargs == -1)
	stdout_printf_paged (" args: ");
      else if (numargs == 0)
	stdout_printf_paged (" no args.");
      else if (numargs == 1)
	stdout_printf_paged (" 1 arg: ");
      else
	stdout_printf_paged (" %d args: ", numargs);
      // The arguments go through current_uiout while the text around them is printed directly;
      // flushing before and after keeps the two in order.
      out_flush (current_uiout);
      print_frame_args (func, fi, numargs, current_uiout);
      out_flush (current_uiout);
      stdout_printf_paged ("\n");
    }
  CORE_ADDR locals = frame_locals_address (fi);
  if (locals == 0)
    stdout_printf_paged (" Locals at unknown address,");
  else
    stdout_printf_paged (" Locals at %s,",
			 format_target_address (arch, locals));

  // The "Locals at" line is still open at this point. Each way of showing the previous sp below
  // ends it and clears this flag; otherwise the newline is left to the code at the end.
  int need_nl = 1;
  int sp_regnum = kezarch_sp_regnum (arch);
  if (sp_regnum >= 0)
    {
      struct value *value = frame_unwind_register_value (fi, sp_regnum);
      if (!value_optimized_out (value) && value_fully_available (value))
	{
	  // The kind of value tells how the caller's sp is known: a computed number is printed itself,
	  // while one saved in memory or in a register is shown by its place.
	  if (value_lval_const (value) == not_lval)
	    {
	      int size = register_size (arch, sp_regnum);
	      // The raw bytes are read in the target's byte order and at the register's own size. Four
	      // bytes 10 20 00 00 (hex) give 0x2010 on a little-endian target.
	      ULONGEST sp
		= bytes_to_unsigned (value_contents_fetched (value), size,
				     kezarch_byte_order (arch));
	      stdout_printf_paged (" Previous frame's sp is %s\n",
				   format_target_address (arch, sp));
	      need_nl = 0;
	    }
	  else if (value_lval_const (value) == lval_memory)
	    {
	      stdout_printf_paged (
		" Previous frame's sp at %s\n",
		format_target_address (arch, value_location_address (value)));
	      need_nl = 0;
	    }
	  else if (value_lval_const (value) == lval_register)
	    {
	      stdout_printf_paged (
		" Previous frame's sp in %s\n",
		kezarch_register_name (arch, *value_regnum_ref (value)));
	      need_nl = 0;
	    }
	}
    }

  int count = 0;
  /* Only raw registers are saved by callees.  */
  int numregs = kezarch_num_regs (arch);
  // Lists the registers whose value for the calling frame lies in memory. Those still held in a
  // register are left out, and sp is skipped because it was handled above.
  for (int i = 0; i < numregs; i++)
    if (i != sp_regnum && register_in_group (arch, i, all_reggroup))
      {
	int optimized, unavailable, realnum, lval;
	CORE_ADDR addr;
	// Only the location is wanted, so null is passed for the buffer that would receive the
	// contents.
	frame_register_unwind (fi, i, &optimized, &unavailable, &lval, &addr,
			       &realnum, nullptr);
	if (!optimized && !unavailable && lval == lval_memory)
	  {
	    if (count == 0)
	      stdout_printf_paged (" Saved registers:\n ");
	    else
	      stdout_printf_paged (",");
	    stdout_printf_paged (" %s at %s", kezarch_register_name (arch, i),
				 format_target_address (arch, addr));
	    count++;
	  }
      }
  // The register list leaves its line open as well, so a newline is due after it, or when no sp
  // line has closed the "Locals at" line.
  if (count || need_nl)
    stdout_printf_paged ("\n");
}

/* ------------------------------------------------------------------ */
/* return.  */

/* Pop FRAME: a dummy frame with the stop state of the call's caller,
   any other with the registers of the frame outside it.  */
static void
pop_frame (struct stack_frame *frame)
{
  if (frame_kind_of (frame) == DUMMY_FRAME)
    dummy_frame_pop (get_frame_id (frame));
  else
    pop_frame_registers (frame);
}

// Works in a fixed order: compute the value, ask the user, pop the frame, store the value, select
// frame 0. An error or a refusal in the first two steps leaves the frame in place.
static void
return_command (char *retval_exp, int from_tty)
{
  struct stack_frame *thisframe = get_selected_frame ("No selected frame.");
  struct symbol *thisfun = frame_function_symbol (thisframe);
  struct kezarch *arch = frame_get_arch (thisframe);
  if (frame_kind_of (frame_current ()) == INLINE_FRAME)
    raise_error ("Can not force return from an inlined function.");

  struct value *return_value = nullptr;
  std::string query_prefix;
  if (retval_exp != nullptr && *retval_exp != '\0')
    {
      struct expression *retval_expr = expression_parse (retval_exp);
      // The cleanup frees the expression even if evaluating it raises an error. It is run only
      // after the opcode check below, which still reads the expression.
      struct cleanup *old = cleanup_push_xfree (retval_expr);
      return_value = expression_evaluate (retval_expr);
      struct type *return_type = nullptr;
      // The symbol's type is that of the function itself, so its target type is the type returned.
      // It may be null when the debug information does not say.
      if (thisfun != nullptr)
	return_type = TYPE_TARGET_TYPE (SYMBOL_TYPE (thisfun));
      if (return_type == nullptr)
	{
	  // Without a known return type the user's own outermost cast supplies it: "(int) 5" passes
	  // this check, a bare "5" is refused.
	  if (retval_expr->elts[0].opcode != UNOP_CAST
	      && retval_expr->elts[0].opcode != UNOP_CAST_TYPE)
	    raise_error ("Return value type not available for selected "
			 "stack frame.\nPlease use an explicit cast of the "
			 "value to return.");
	  return_type = value_type (return_value);
	}
      cleanup_run_to (old);
      // Typedefs are stripped first so that the test for void below also recognizes a typedef of
      // void.
      return_type = check_typedef (return_type);
      // The value takes on the function's return type, so "return 3.7" in a function returning int
      // yields 3.
      return_value = value_cast (return_type, return_value);
      // A lazy value has not been read yet. It must be fetched now, because its memory or
      // registers may no longer hold it once the frame is popped.
      if (value_lazy (return_value))
	value_fetch_lazy (return_value);
      if (TYPE_CODE (return_type) == TYPE_CODE_VOID)
	return_value = nullptr;
      else if (thisfun != nullptr)
	{
	  // With null for the register cache and both buffers this call only asks how such a value is
	  // returned. An architecture without that method is treated as returning through memory.
	  struct value *function = read_var_value (thisfun, nullptr);
	  enum return_value_convention conv
	    = kezarch_return_value_p (arch) ? kezarch_return_value (
		arch, function, return_type, nullptr, nullptr, nullptr)
					    : RETURN_VALUE_STRUCT_CONVENTION;
	  if (conv == RETURN_VALUE_STRUCT_CONVENTION
	      || conv == RETURN_VALUE_ABI_RETURNS_ADDRESS)
	    {
	      // The address of the result is not known here, so the value is dropped and the question
	      // warns about it. The return itself can still go ahead.
	      query_prefix = "The location at which to store the function's "
			     "return value is unknown.\nIf you continue, the "
			     "return value that you specified will be "
			     "ignored.\n";
	      return_value = nullptr;
	    }
	}
    }

  if (from_tty)
    {
      int confirmed;
      if (thisfun == nullptr)
	confirmed = ask_user ("%sMake selected stack frame return now? ",
			      query_prefix.c_str ());
      else
	confirmed = ask_user ("%sMake %s return now? ", query_prefix.c_str (),
			      symbol_print_name (thisfun));
      if (!confirmed)
	raise_error ("Not confirmed");
    }

  // The selected frame is fetched again, as evaluating the expression may have run code in the
  // program and made the earlier pointer stale.
  pop_frame (get_selected_frame ("No selected frame."));

  // The value is stored after the pop, because the pop rewrites the registers and would overwrite
  // a result placed there earlier.
  if (return_value != nullptr)
    {
      struct type *return_type = value_type (return_value);
      struct kezarch *cache_arch
	= regcache_arch_of (current_thread_regcache ());
      struct value *function = read_var_value (thisfun, nullptr);
      kezarch_return_value (cache_arch, function, return_type,
			    current_thread_regcache (), nullptr,
			    value_contents_fetched (return_value));
    }

  // If the function had been called by the debugger itself, the innermost frame is now that call's
  // dummy frame. It is popped too, which brings back the state from before the call.
  if (frame_kind_of (frame_current ()) == DUMMY_FRAME)
    pop_frame (frame_current ());

  // The command functions take a writable char *, so the argument is an array and not a string
  // literal.
  char zero[] = "0";
  if (from_tty)
    frame_command (zero, 1);
  else
    select_frame_command (zero, 0);
}

/* ------------------------------------------------------------------ */

void
_initialize_stack (void)
{
  install_top_cmd ("return", COMMAND_STACK, return_command,
		   "Make selected stack frame return to its caller.\n"
		   "Control remains in the debugger, but when you continue\n"
		   "execution will resume in the frame above the one now "
		   "selected.\n"
		   "If an argument is given, it is an expression for the "
		   "value to return.");

  install_top_cmd ("up", COMMAND_STACK, up_command,
		   "Select and print stack frame that called this one.\n"
		   "An argument says how many frames up to go.");
  install_top_cmd ("up-silently", COMMAND_SUPPORT, up_silently_command,
		   "Same as the `up' command, but does not print anything.\n"
		   "This is useful in command scripts.");
  install_top_cmd ("down", COMMAND_STACK, down_command,
		   "Select and print stack frame called by this one.\n"
		   "An argument says how many frames down to go.");
  // These short forms are registered explicitly because "do" and "dow" are also prefixes of
  // "down-silently", so the prefix alone would not single out "down".
  install_top_alias ("do", "down", COMMAND_STACK, 1);
  install_top_alias ("dow", "down", COMMAND_STACK, 1);
  install_top_cmd ("down-silently", COMMAND_SUPPORT, down_silently_command,
		   "Same as the `down' command, but does not print "
		   "anything.\nThis is useful in command scripts.");

  install_top_cmd ("frame", COMMAND_STACK, frame_command,
		   "Select and print a stack frame.\n"
		   "With no argument, print the selected stack frame.  (See "
		   "also \"info frame\").\n"
		   "An argument specifies the frame to select.\n"
		   "It can be a stack frame number or the address of the "
		   "frame.\n"
		   "With argument, nothing is printed if input is coming "
		   "from\na command file or a user-defined command.");
  install_top_alias ("f", "frame", COMMAND_STACK, 1);
  // The mode flags are read once, while commands are being installed, so they must be set before
  // this function runs; a later change adds no commands.
  if (xdb_mode)
    {
      install_top_cmd ("L", COMMAND_STACK, current_frame_command,
		       "Print the current stack frame.\n");
      install_top_alias ("V", "frame", COMMAND_STACK, 1);
    }

  install_top_cmd ("select-frame", COMMAND_STACK, select_frame_command,
		   "Select a stack frame without printing anything.\n"
		   "An argument specifies the frame to select.\n"
		   "It can be a stack frame number or the address of the "
		   "frame.\n");

  install_top_cmd ("backtrace", COMMAND_STACK, backtrace_command,
		   "Print backtrace of all stack frames, or innermost COUNT "
		   "frames.\n"
		   "With a negative argument, print outermost -COUNT "
		   "frames.\n"
		   "Use of the 'full' qualifier also prints the values of "
		   "the local variables.\n"
		   "Use of the 'no-filters' qualifier prohibits frame "
		   "filters from executing\non this backtrace.\n");
  install_top_alias ("bt", "backtrace", COMMAND_STACK, 0);
  install_top_alias ("where", "backtrace", COMMAND_STACK, 0);
  if (xdb_mode)
    {
      install_top_alias ("t", "backtrace", COMMAND_STACK, 0);
      install_top_cmd (
	"T", COMMAND_STACK, backtrace_full_command,
	"Print backtrace of all stack frames, or innermost COUNT "
	"frames\nand the values of the local variables.\n"
	"With a negative argument, print outermost -COUNT "
	"frames.\nUsage: T <count>\n");
    }
  // Shares the handler of "backtrace", so it takes the same counts and qualifiers.
  install_info_cmd ("stack", backtrace_command,
		    "Backtrace of the stack, or innermost COUNT frames.");
  install_info_alias ("s", "stack", 1);

  install_info_cmd ("frame", info_frame_command,
		    "All about selected stack frame, or frame at ADDR.");
  install_info_alias ("f", "frame", 1);
  install_info_cmd ("locals", info_locals_command,
		    "Local variables of current stack frame.");
  install_info_cmd ("args", info_args_command,
		    "Argument variables of current stack frame.");
  if (dbx_mode)
    install_top_cmd ("func", COMMAND_STACK, func_command,
		     "Select the stack frame that contains <func>.\n"
		     "Usage: func <name>\n");
  if (xdb_mode)
    install_top_cmd ("l", COMMAND_STATUS, args_plus_locals_command,
		     "Argument and local variables of current stack frame.");

  install_setshow_enum_cmd (
    "frame-arguments", COMMAND_STACK, print_frame_arguments_choices,
    &print_frame_arguments, "Set printing of non-scalar frame arguments",
    "Show printing of non-scalar frame arguments", nullptr, nullptr, nullptr,
    &set_print_commands, &show_print_commands);
  install_setshow_enum_cmd ("entry-values", COMMAND_STACK,
			    print_entry_values_choices, &print_entry_values,
			    "Set printing of function arguments at function "
			    "entry",
			    "Show printing of function arguments at function "
			    "entry",
			    "KEZ can sometimes determine the values of "
			    "function arguments at entry,\nin addition to "
			    "their current values.  This option tells KEZ "
			    "whether\nto print the current value, the value "
			    "at entry (marked as val@entry),\nor both.  Note "
			    "that one or both of these values may be "
			    "<optimized out>.",
			    nullptr, nullptr, &set_print_commands,
			    &show_print_commands);
  install_setshow_auto_boolean_cmd (
    "disassemble-next-line", COMMAND_STACK, &disassemble_next_line,
    "Set whether to disassemble next source line or insn when execution "
    "stops.",
    "Show whether to disassemble next source line or insn when execution "
    "stops.",
    "If ON, KEZ will display disassembly of the next source line, in "
    "addition\nto displaying the source line itself.  If the next source "
    "line cannot\nbe displayed (e.g., source is unavailable or there's no "
    "line info), KEZ\nwill display disassembly of next instruction instead "
    "of showing the\nsource line.\nIf AUTO, display disassembly of next "
    "instruction only if the source line\ncannot be displayed.\nIf OFF "
    "(which is the default), never display the disassembly of the next\n"
    "source line.",
    nullptr, show_disassemble_next_line, &set_commands, &show_commands);
  // This has the same name as the setting above but sits in the "raw" command lists and has its
  // own variable, so the two are set independently.
  install_setshow_boolean_cmd (
    "frame-arguments", COMMAND_NONE, &print_raw_frame_arguments,
    "Set whether to print frame arguments in raw "
    "form.",
    "Show whether to print frame arguments in raw "
    "form.",
    "If set, frame arguments are printed in raw "
    "form, bypassing any\npretty-printers for that "
    "value.",
    nullptr, nullptr, &set_print_raw_commands, &show_print_raw_commands);
}
