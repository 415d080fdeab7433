/* The printing of frames, the line a stop, a frame command or a
   backtrace shows for a frame with its arguments and source line, and
   the settings it reads.  The stack commands, run control and the layers
   below them print a frame through it.  */

#include "defs.h"
#include "stack-print.h"
#include "annotate.h"
#include "block.h"
#include "cleanups.h"
#include "cp-support.h"
#include "expression.h"
#include "extension.h"
#include "findvar.h"
#include "frame.h"
#include "inline-frame.h"
#include "byte-order.h"
#include "kezarch.h"
#include "linespec.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "regcache.h"
#include "solib.h"
#include "source.h"
#include "symbol.h"
#include "symtab.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "disassembly.h"
#include "pager.h"
#include "common/print-utils.h"

#include <cstring>
#include <string>

/* ------------------------------------------------------------------ */
/* Settings.  */

const char print_frame_arguments_all[] = "all";
const char print_frame_arguments_scalars[] = "scalars";
const char print_frame_arguments_none[] = "none";
const char *const print_frame_arguments_choices[]
  = { print_frame_arguments_all, print_frame_arguments_scalars,
      print_frame_arguments_none, nullptr };
const char *print_frame_arguments = print_frame_arguments_scalars;

int print_raw_frame_arguments;

static const char print_entry_values_no[] = "no";
static const char print_entry_values_only[] = "only";
static const char print_entry_values_preferred[] = "preferred";
static const char print_entry_values_if_needed[] = "if-needed";
static const char print_entry_values_both[] = "both";
static const char print_entry_values_compact[] = "compact";
static const char print_entry_values_default[] = "default";
const char *const print_entry_values_choices[] = {
  print_entry_values_no,	print_entry_values_only,
  print_entry_values_preferred, print_entry_values_if_needed,
  print_entry_values_both,	print_entry_values_compact,
  print_entry_values_default,	nullptr,
};
const char *print_entry_values = print_entry_values_default;
enum auto_boolean disassemble_next_line = AUTO_BOOLEAN_FALSE;

/* ------------------------------------------------------------------ */
/* Printing frames.  */

frame_argument::frame_argument () : entry_kind (print_entry_values_no)
{
}

bool
frame_argument::printed_as_entry () const
{
  return entry_kind == print_entry_values_only
	 || entry_kind == print_entry_values_compact;
}

bool
frame_argument::has_entry_kind_only () const
{
  return entry_kind == print_entry_values_only;
}

bool
frame_argument::has_entry_kind_no () const
{
  return entry_kind == print_entry_values_no;
}

std::string
frame_argument::display_name () const
{
  std::string name = symbol_print_name (sym);
  if (entry_kind == print_entry_values_compact)
    name += "=" + std::string (symbol_print_name (sym));
  if (printed_as_entry ())
    name += "@entry";
  return name;
}

static bool
missing_or_optimized_out (const struct frame_argument &arg)
{
  return arg.val == nullptr || value_optimized_out (arg.val);
}

/* Whether two fetched values of one type have equal, equally available
   contents.  */
static bool
values_same (struct value *a, struct value *b)
{
  struct type *type = value_type (a);
  int len = (int) TYPE_LENGTH (check_typedef (type));
  if (value_lazy (a))
    value_fetch_lazy (a);
  if (value_lazy (b))
    value_fetch_lazy (b);
  return value_available_bytes_eq (a, 0, b, 0, len) != 0;
}

/* Read the current and the entry value of SYM in FRAME as the
   entry-values setting asks.  */
void
read_frame_arg (struct symbol *sym, struct stack_frame *frame,
		struct frame_argument *argp, struct frame_argument *entryargp)
{
  const char *e = print_entry_values;
  struct frame_argument arg, entry;
  arg.sym = entry.sym = sym;
  bool mi = ui_out_is_mi_like_p (current_uiout) != 0;

  auto read_current = [&] () {
    struct exception_record rec;
    struct value *v = nullptr;
    catch_exceptions_run (&rec, EXC_MASK_ERROR,
			  [&] () { v = read_var_value (sym, frame); });
    if (rec.reason != 0)
      arg.set_error (rec.message);
    else
      arg.val = v;
  };

  if (e != print_entry_values_only && e != print_entry_values_preferred)
    read_current ();

  const struct symbol_location_ops *ops = symbol_computed_ops (sym);
  bool equal = false;
  if (ops != nullptr && ops->read_variable_at_entry != nullptr
      && e != print_entry_values_no
      && (e != print_entry_values_if_needed || missing_or_optimized_out (arg)))
    {
      struct exception_record rec;
      struct value *v = nullptr;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	v = ops->read_variable_at_entry (sym, frame);
	if (v != nullptr && value_lazy (v))
	  value_fetch_lazy (v);
      });
      if (rec.reason != 0)
	{
	  /* Where the caller is cannot be known (in a trace frame, say):
	     then there is no entry value to tell of, as there is none
	     without the call site.  */
	  if (rec.error != ERR_NO_ENTRY_VALUE
	      && rec.error != ERR_NOT_AVAILABLE)
	    entry.set_error (rec.message);
	}
      else if (v != nullptr && !value_optimized_out (v))
	entry.val = v;

      if ((e == print_entry_values_compact || e == print_entry_values_default)
	  && arg.val != nullptr && entry.val != nullptr && !mi
	  && !value_optimized_out (arg.val))
	{
	  struct exception_record cmp;
	  bool same = false;
	  catch_exceptions_run (&cmp, EXC_MASK_ERROR, [&] () {
	    same = values_same (arg.val, entry.val);
	  });
	  if (cmp.reason == 0 && same)
	    {
	      struct type *type = check_typedef (value_type (arg.val));
	      if (TYPE_CODE (type) == TYPE_CODE_REF)
		{
		  /* Compare what the two references refer to.  */
		  struct exception_record ref;
		  bool ref_same = false;
		  catch_exceptions_run (&ref, EXC_MASK_ERROR, [&] () {
		    struct value *a = value_deref_reference (arg.val);
		    struct value *b = value_deref_reference (entry.val);
		    ref_same = values_same (a, b);
		  });
		  if (ref.reason != 0)
		    {
		      if (ref.error == ERR_NO_ENTRY_VALUE)
			equal = true;
		      else
			entry.set_error (ref.message);
		    }
		  else
		    equal = ref_same;
		}
	      else
		equal = true;
	    }
	  if (equal)
	    entry.val = nullptr;
	}
      if (arg.has_error && entry.has_error && arg.error == entry.error)
	entry.clear ();
    }

  if (entry.empty ())
    {
      if (e == print_entry_values_preferred)
	read_current ();
      if (e == print_entry_values_only || e == print_entry_values_both
	  || (e == print_entry_values_preferred
	      && missing_or_optimized_out (arg)))
	{
	  entry.clear ();
	  entry.val = value_new_optimized_out (SYMBOL_TYPE (sym));
	}
    }

  if ((e == print_entry_values_compact || e == print_entry_values_if_needed
       || e == print_entry_values_preferred)
      && missing_or_optimized_out (arg) && !entry.empty ())
    arg.clear ();

  if (arg.empty ())
    arg.entry_kind = print_entry_values_only;
  else if ((e == print_entry_values_compact || e == print_entry_values_default)
	   && equal)
    {
      kez_assert_in ("stack", !mi, __func__,
		     "!ui_out_is_mi_like_p (current_uiout)");
      arg.entry_kind = print_entry_values_compact;
    }
  else
    arg.entry_kind = print_entry_values_no;
  entry.entry_kind
    = entry.empty () ? print_entry_values_no : print_entry_values_only;
  *argp = arg;
  *entryargp = entry;
}

/* Print ARG's value on STREAM as the printer shows it, with "<error
   reading variable: ...>" for an error.  SUMMARY prints only scalars in
   full.  */
static void
frame_arg_value_print (const struct frame_argument &arg, int summary,
		       struct ui_file *stream)
{
  if (arg.empty ())
    {
      stream_puts_paged ("...", stream);
      return;
    }
  if (arg.has_error)
    {
      stream_printf_paged (stream, "<error reading variable: %s>",
			   arg.error.c_str ());
      return;
    }
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct value_print_options opts;
    print_options_user (&opts);
    opts.summary = summary;
    opts.deref_refs = 1;
    opts.raw = print_raw_frame_arguments;
    const struct language_descriptor *lang
      = language_mode == language_mode_auto
	  ? language_definition (symbol_language (arg.sym))
	  : current_language;
    value_print_with_language (arg.val, stream, 0, &opts, lang);
  });
  if (rec.reason != 0)
    stream_printf_paged (stream, "<error reading variable: %s>", rec.message);
}

/* ARG's value as frame_arg_value_print shows it, as a text.  */
static std::string
frame_arg_value_text (const struct frame_argument &arg, int summary)
{
  struct ui_file *mem = membuf_stream_new ();
  scoped_wrap_points_off wrap_off;
  frame_arg_value_print (arg, summary, mem);
  char *contents = stream_collect_text (mem, nullptr);
  std::string text = contents;
  mem_free (contents);
  stream_delete (mem);
  return text;
}

/* One argument: "name=value", "name@entry=value" or
   "name=name@entry=value".  */
static void
print_frame_arg (const struct frame_argument &arg, struct ui_out *uiout)
{
  annotate_arg_begin ();
  out_tuple_begin (uiout, nullptr);
  out_field_string (uiout, "name", arg.display_name ().c_str ());
  annotate_arg_name_end ();
  out_text (uiout, "=");
  annotate_arg_value (SYMBOL_TYPE (arg.sym));
  std::string value = frame_arg_value_text (
    arg, print_frame_arguments == print_frame_arguments_scalars);
  out_field_string (uiout, "value", value.c_str ());
  out_tuple_end (uiout);
  annotate_arg_end ();
}

/* Print the arguments of FUNCTION (null: none known) in FRAME to UIOUT,
   parted by ", ": each as print_frame_arg shows it, its entry value beside
   it as "set print entry-values" asks; a register argument is shown
   through the symbol the function's block finds under its name.  With
   "set print frame-arguments none" only the names are printed.  When NUM
   is not -1 (the architecture counts the arguments the frame was given),
   the words past the named stack arguments, up to NUM in all, follow as
   signed decimal numbers read from the frame's argument area.  A value
   that cannot be read is printed as an error in its place; an error
   reading the unnamed words propagates.  */
void
print_frame_args (struct symbol *function, struct stack_frame *frame, int num,
		  struct ui_out *uiout)
{
  int first = 1;
  /* The offset just past the highest stack argument, and the words the
     named ones cover.  */
  long highest_offset = -1;
  int args_printed = 0;
  const struct block *block
    = function != nullptr ? SYMBOL_BLOCK_VALUE (function) : nullptr;
  struct block_iterator iter;
  for (struct symbol *sym
       = block != nullptr ? block_iter_first (block, &iter) : nullptr;
       sym != nullptr; sym = block_iter_next (&iter))
    {
      if (!SYMBOL_IS_ARGUMENT (sym))
	continue;
      if (SYMBOL_CLASS (sym) == LOC_ARG || SYMBOL_CLASS (sym) == LOC_REF_ARG)
	{
	  long size = TYPE_LENGTH (SYMBOL_TYPE (sym));
	  long offset = (SYMBOL_VALUE (sym) + size + 3) & ~3L;
	  if (offset > highest_offset)
	    highest_offset = offset;
	  args_printed += (size + 3) / 4;
	}
      struct symbol *shown = sym;
      const char *name = symbol_print_name (sym);
      if (name != nullptr && *name != '\0')
	{
	  /* Looked up under the name the block is searched by: a
	     printed name may differ (an Ada name that does not decode).  */
	  struct symbol *nsym = lookup_symbol_in_block (
	    symbol_lookup_name (sym), block, VAR_DOMAIN);
	  kez_assert_in ("stack", nsym != nullptr, __func__, "nsym != NULL");
	  if (!(SYMBOL_CLASS (nsym) == LOC_REGISTER
		&& !SYMBOL_IS_ARGUMENT (nsym)))
	    shown = nsym;
	}
      if (!first)
	{
	  out_text (uiout, ", ");
	  out_wrap_hint (uiout, "    ");
	}
      first = 0;
      struct frame_argument arg, entry;
      if (print_frame_arguments == print_frame_arguments_none)
	arg.sym = entry.sym = shown;
      else
	read_frame_arg (shown, frame, &arg, &entry);
      if (arg.entry_kind != print_entry_values_only)
	print_frame_arg (arg, uiout);
      if (entry.entry_kind != print_entry_values_no)
	{
	  if (arg.entry_kind != print_entry_values_only)
	    {
	      out_text (uiout, ", ");
	      out_wrap_hint (uiout, "    ");
	    }
	  print_frame_arg (entry, uiout);
	}
    }

  if (num != -1)
    {
      long start = highest_offset == -1
		     ? (long) kezarch_frame_args_skip (frame_get_arch (frame))
		     : highest_offset;
      enum bfd_endian order = kezarch_byte_order (frame_get_arch (frame));
      for (int i = 0; i < num - args_printed; i++)
	{
	  QUIT;
	  CORE_ADDR args = frame_args_address (frame);
	  if (args == 0)
	    break;
	  kez_byte word[4];
	  frame_read_memory (frame, args + start, word, sizeof word);
	  if (!first)
	    out_text (uiout, ", ");
	  out_text (uiout, string_printf ("%ld", (long) bytes_to_signed (
						   word, sizeof word, order))
			     .c_str ());
	  first = 0;
	  start += sizeof word;
	}
    }
}

/* The number of argument words FRAME was given, when its architecture
   can tell, or -1.  */
int
frame_arg_count (struct stack_frame *frame)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (!kezarch_frame_num_args_p (arch))
    return -1;
  int numargs = kezarch_frame_num_args (arch, frame);
  kez_assert_in ("stack", numargs >= 0, __func__, "numargs >= 0");
  return numargs;
}

/* The name to show for the function FRAME is in, as a new string the
   caller frees, or null when nothing names it; *FUNCP gets the function's
   symbol when the name is the symbol's, else null.  A minimal symbol that
   starts past the function's entry names the code instead (a function
   without debugging information that follows it), except in an inlined
   block; a C++ name is shown without its parameter list.  */
char *
frame_function_name (struct stack_frame *frame, struct symbol **funcp)
{
  *funcp = nullptr;
  CORE_ADDR pc;
  struct symbol *func = frame_function_symbol (frame);
  if (func != nullptr)
    {
      /* A minimal symbol past the function's start names the code the
	 frame is in (a function without debug information that follows
	 it); the block of an inlined function keeps its own name.  */
      if (!block_is_inlined (SYMBOL_BLOCK_VALUE (func))
	  && frame_pc_in_block_if_available (frame, &pc))
	{
	  struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
	  if (msym.minsym != nullptr
	      && bound_minsym_address (msym)
		   > BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (func)))
	    return mem_strdup (minsym_print_name (msym.minsym));
	}
      *funcp = func;
      const char *print_name = symbol_print_name (func);
      /* The symbol of a C++ function carries its parameter list; the
	 frame shows the arguments instead.  */
      if (SYMBOL_LANGUAGE (func) == language_cplus)
	{
	  char *stripped = cxx_strip_parameters (print_name);
	  if (stripped != nullptr)
	    return stripped;
	}
      return mem_strdup (print_name);
    }
  if (frame_pc_in_block_if_available (frame, &pc))
    {
      struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
      if (msym.minsym != nullptr)
	return mem_strdup (minsym_print_name (msym.minsym));
    }
  return nullptr;
}

/* Whether FRAME's line SAL is shown with the pc: when the pc is not at
   the start of the line or is unavailable.  An inlined call site, a line
   with no address of its own, shows none.  */
static int
frame_show_address (struct stack_frame *frame,
		    const struct symtab_and_line &sal)
{
  /* An inlined call site has a line but no address of its own.  */
  if (sal.symtab != nullptr && sal.pc == 0 && sal.end == 0)
    {
      struct stack_frame *next_frame = frame_next_of (frame);
      if (next_frame == nullptr)
	kez_assert (inline_skipped_frames (inferior_ptid) > 0);
      else
	kez_assert (frame_kind_of (next_frame) == INLINE_FRAME);
      return 0;
    }
  CORE_ADDR pc;
  if (!get_frame_pc_if_available (frame, &pc))
    return 1;
  return pc != sal.pc;
}

/* The location line of FRAME at SAL: "#LEVEL" with PRINT_LEVEL, the
   address when it is not the start of the line, there is no line, or
   PRINT_WHAT asks for it, then "FUNC (ARGS)" (the arguments with
   PRINT_ARGS, an error in them printed in their place), " at FILE:LINE"
   when the line is known and " from LIBRARY" for code in a shared library
   that has no name or no line.  Written as the "frame" tuple of UIOUT,
   with the annotations around each part.  */
static void
print_frame (struct stack_frame *frame, int print_level,
	     enum print_what print_what, int print_args,
	     const struct symtab_and_line &sal)
{
  struct ui_out *uiout = current_uiout;
  struct kezarch *arch = frame_get_arch (frame);
  CORE_ADDR pc = 0;
  int pc_p = get_frame_pc_if_available (frame, &pc);
  struct symbol *func;
  std::unique_ptr<char, void (*) (void *)> name_holder (
    frame_function_name (frame, &func), mem_free);
  const char *name = name_holder.get ();
  if (func == nullptr)
    func = frame_function_symbol (frame);

  annotate_frame_begin (print_level ? frame_level_of (frame) : 0, arch, pc);
  out_tuple_begin (uiout, "frame");
  if (print_level)
    {
      out_text (uiout, "#");
      out_field_int_aligned (uiout, 2, OUT_ALIGN_LEFT, "level",
			     frame_level_of (frame));
    }
  if (user_print_options.address_print
      && (sal.symtab == nullptr || frame_show_address (frame, sal)
	  || print_what == LOC_AND_ADDRESS))
    {
      annotate_frame_address ();
      if (pc_p)
	out_field_string (uiout, "addr", address_hex_fixed_width (arch, pc));
      else
	out_field_string (uiout, "addr", "<unavailable>");
      annotate_frame_address_end ();
      out_text (uiout, " in ");
    }
  annotate_frame_function_name ();
  out_field_string (uiout, "func", name != nullptr ? name : "??");
  out_wrap_hint (uiout, "   ");
  annotate_frame_args ();
  out_text (uiout, " (");
  if (print_args)
    {
      out_begin (uiout, OUT_LIST, "args");
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	print_frame_args (func, frame, frame_arg_count (frame), uiout);
      });
      out_end (uiout, OUT_LIST);
    }
  out_text (uiout, ")");
  if (sal.symtab != nullptr)
    {
      annotate_frame_source_begin ();
      out_wrap_hint (uiout, "   ");
      out_text (uiout, " at ");
      annotate_frame_source_file ();
      out_field_string (uiout, "file", sal.symtab->filename);
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "fullname", symtab_full_path (sal.symtab));
      annotate_frame_source_file_end ();
      out_text (uiout, ":");
      annotate_frame_source_line ();
      out_field_int (uiout, "line", sal.line);
      annotate_frame_source_end ();
    }
  if (pc_p && (name == nullptr || sal.symtab == nullptr))
    {
      const char *lib
	= solib_name_at_address (frame_program_space_of (frame), pc);
      if (lib != nullptr)
	{
	  annotate_frame_where ();
	  out_text (uiout, " from ");
	  out_field_string (uiout, "from", lib);
	}
    }
  out_tuple_end (uiout);
  annotate_frame_end ();
  out_text (uiout, "\n");
}

/* Disassemble at most HOW_MANY instructions (-1: all) from LOW up to
   HIGH with their bytes; an error is reported and goes no further.  */
static void
frame_disassembly_print (struct kezarch *arch, int how_many, CORE_ADDR low,
			 CORE_ADDR high)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    disassembly_print (arch, current_uiout, nullptr, DISASSEMBLY_RAW_INSN,
		       how_many, low, high);
  });
  if (rec.reason < 0)
    exception_report (stderr_stream, rec);
}

/* Disassemble the instruction at FRAME's pc.  */
static void
frame_next_insn_print (struct stack_frame *frame)
{
  CORE_ADDR pc = get_frame_pc (frame);
  frame_disassembly_print (frame_get_arch (frame), 1, pc, pc + 1);
}

/* Print FRAME as PRINT_WHAT asks: its location line (print_frame), its
   source line, or both.  A dummy frame, a signal trampoline and a
   cross-architecture frame print as one line naming what they are.  The
   source line comes from the source path, or as an annotation, and a line
   the file lacks is reported without ending the print; without a source
   line the instruction at the pc may be disassembled ("set
   disassemble-next-line").  With SET_POSITION the frame's line becomes
   the last one displayed, where "list" and "break" without an argument
   start.  */
void
frame_and_source_print (struct stack_frame *frame, int print_level,
			enum print_what print_what, int print_args,
			int set_position)
{
  struct ui_out *uiout = current_uiout;
  enum frame_type type = frame_kind_of (frame);
  if (type == DUMMY_FRAME || type == SIGTRAMP_FRAME || type == ARCH_FRAME)
    {
      annotate_frame_begin (print_level ? frame_level_of (frame) : 0,
			    frame_get_arch (frame), get_frame_pc (frame));
      if (type == DUMMY_FRAME)
	annotate_function_call ();
      else if (type == SIGTRAMP_FRAME)
	annotate_signal_handler_caller ();
      out_tuple_begin (uiout, "frame");
      if (print_level)
	{
	  out_text (uiout, "#");
	  out_field_int_aligned (uiout, 2, OUT_ALIGN_LEFT, "level",
				 frame_level_of (frame));
	}
      if (ui_out_is_mi_like_p (uiout))
	out_field_address (uiout, "addr", frame_get_arch (frame),
			   get_frame_pc (frame));
      out_field_string (uiout, "func",
			type == DUMMY_FRAME ? "<function called from kez>"
			: type == SIGTRAMP_FRAME
			  ? "<signal handler called>"
			  : "<cross-architecture call>");
      out_text (uiout, "\n");
      if (disassemble_next_line != AUTO_BOOLEAN_FALSE)
	frame_next_insn_print (frame);
      out_tuple_end (uiout);
      annotate_frame_end ();
      return;
    }

  struct symtab_and_line sal = find_frame_sal (frame);
  if (print_what != SRC_LINE || sal.symtab == nullptr)
    print_frame (frame, print_level, print_what, print_args, sal);
  bool source_print = print_what == SRC_LINE || print_what == SRC_AND_LOC;
  if (source_print && sal.symtab == nullptr
      && disassemble_next_line != AUTO_BOOLEAN_FALSE)
    frame_next_insn_print (frame);
  if (source_print && sal.symtab != nullptr)
    {
      int mid_statement
	= print_what == SRC_LINE && frame_show_address (frame, sal);
      /* An annotated source position stands in for the source text.  */
      int annotated = annotation_level > 0
		      && annotate_source_line (sal.symtab, sal.line,
					       frame_show_address (frame, sal),
					       get_frame_pc (frame));
      if (!annotated)
	{
	  if (mid_statement && user_print_options.address_print)
	    {
	      out_field_string (
		uiout, "addr",
		address_hex_fixed_width (frame_get_arch (frame),
					 get_frame_pc (frame)));
	      out_text (uiout, "\t");
	    }
	  if (frame_list_hook != nullptr)
	    frame_list_hook (sal.symtab, sal.line, sal.line + 1, 0);
	  else
	    {
	      /* Found along the source path like any listing; a line the
		 file does not have is reported and the frame stays
		 printed.  */
	      struct exception_record rec;
	      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
		source_lines_print (sal.symtab, sal.line, sal.line + 1, 0);
	      });
	      if (rec.reason < 0)
		exception_report (stderr_stream, rec);
	    }
	}
      if (disassemble_next_line == AUTO_BOOLEAN_TRUE)
	frame_disassembly_print (frame_get_arch (frame), -1, sal.pc, sal.end);
    }
  if (set_position)
    {
      CORE_ADDR pc;
      if (get_frame_pc_if_available (frame, &pc))
	last_displayed_sal_set (frame_program_space_of (frame), pc, sal.symtab,
				sal.line);
      else
	last_displayed_sal_clear ();
    }
  out_flush (uiout);
}

/* frame_and_source_print with the arguments, an error caught and
   dropped so that the caller's command goes on; under the machine
   interface the frame is always printed with its location and address.
   With SET_POSITION the current source position moves to the frame's
   line too.  */
void
frame_print_guarded (struct stack_frame *frame, int print_level,
		     enum print_what print_what, int set_position)
{
  if (ui_out_is_mi_like_p (current_uiout))
    print_what = LOC_AND_ADDRESS;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    frame_and_source_print (frame, print_level, print_what, 1, set_position);
    if (set_position)
      source_position_from_frame (frame);
  });
}

/* Make FRAME's line, when it has one, the current source position.  */
void
source_position_from_frame (struct stack_frame *frame)
{
  struct symtab_and_line sal = find_frame_sal (frame);
  if (sal.symtab != nullptr)
    current_source_location_set (sal.symtab, sal.line);
}
