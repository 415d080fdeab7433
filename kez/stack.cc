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

static const char print_frame_arguments_all[] = "all";
static const char print_frame_arguments_scalars[] = "scalars";
static const char print_frame_arguments_none[] = "none";
static const char *const print_frame_arguments_choices[]
  = { print_frame_arguments_all, print_frame_arguments_scalars,
      print_frame_arguments_none, nullptr };
static const char *print_frame_arguments = print_frame_arguments_scalars;

static int print_raw_frame_arguments;

/* ------------------------------------------------------------------ */
/* Printing frames.  */

/* "set print entry-values".  */
static const char print_entry_values_no[] = "no";
static const char print_entry_values_only[] = "only";
static const char print_entry_values_preferred[] = "preferred";
static const char print_entry_values_if_needed[] = "if-needed";
static const char print_entry_values_both[] = "both";
static const char print_entry_values_compact[] = "compact";
static const char print_entry_values_default[] = "default";
static const char *const print_entry_values_choices[] = {
  print_entry_values_no,	print_entry_values_only,
  print_entry_values_preferred, print_entry_values_if_needed,
  print_entry_values_both,	print_entry_values_compact,
  print_entry_values_default,	nullptr,
};
static const char *print_entry_values = print_entry_values_default;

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

/* The arguments of FUNCTION in FRAME, as "name=value, ...".  NUM is
   the number of 4-byte argument words the architecture knows the frame
   to have (-1 when it cannot tell); words that no symbol covers are
   printed as plain integers after the named arguments.  */
static void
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

/* The number of argument words the architecture sees in FRAME, -1 when
   it has no way to tell.  */
static int
frame_arg_count (struct stack_frame *frame)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (!kezarch_frame_num_args_p (arch))
    return -1;
  int numargs = kezarch_frame_num_args (arch, frame);
  kez_assert_in ("stack", numargs >= 0, __func__, "numargs >= 0");
  return numargs;
}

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

/* Whether a stop shows the disassembly of the next line (on), of the
   next instruction when there is no source line to show (auto), or
   neither (off).  */
static enum auto_boolean disassemble_next_line = AUTO_BOOLEAN_FALSE;

static void
show_disassemble_next_line (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Debugger's willingness to use "
		 "disassemble-next-line is %s.\n",
		 value);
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

void
source_position_from_frame (struct stack_frame *frame)
{
  struct symtab_and_line sal = find_frame_sal (frame);
  if (sal.symtab != nullptr)
    current_source_location_set (sal.symtab, sal.line);
}

/* ------------------------------------------------------------------ */
/* Locals and arguments.  */

/* Print the locals of the blocks of FRAME up to its function's, or
   why there are none to print.  Each line is indented by 2 × INDENT
   blanks, and the values are printed at that depth.  */
static void
print_frame_locals (struct stack_frame *frame, int indent)
{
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
  struct frame_id id = get_frame_id (frame);
  int count = 0;
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (block, &iter);
	   sym != nullptr; sym = block_iter_next (&iter))
	{
	  switch (SYMBOL_CLASS (sym))
	    {
	    case LOC_LOCAL:
	    case LOC_REGISTER:
	    case LOC_STATIC:
	    case LOC_COMPUTED:
	      if (SYMBOL_IS_ARGUMENT (sym)
		  || SYMBOL_DOMAIN (sym) == COMMON_BLOCK_DOMAIN)
		break;
	      {
		struct stack_frame *f = frame_find_by_ident (id);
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
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
    }
  if (count == 0)
    stdout_printf_paged ("No locals.\n");
}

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
      struct symbol *nsym
	= lookup_symbol_in_block (symbol_print_name (sym), block, VAR_DOMAIN);
      variable_print_with_value (nullptr, nsym != nullptr ? nsym : sym, frame,
				 stdout_stream, 0);
      count++;
    }
  if (count == 0)
    stdout_printf_paged ("No arguments.\n");
}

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
      struct stack_frame *next
	= frame_level_of (frame) > 0 ? frame_next_of (frame) : nullptr;
      if (next == nullptr)
	break;
      frame = next;
      ++*count;
    }
  return frame;
}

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
      if (args.size () >= 4)
	raise_error ("Too many args in frame selection");
      args.push_back (parse_and_eval (rest.substr (pos, end - pos).c_str ()));
      pos = end;
    }

  if (args.size () == 1)
    {
      int level = (int) value_to_long (args[0]);
      struct stack_frame *frame = get_selected_frame (message);
      /* A level counts from the innermost frame.  */
      frame = frame_current ();
      int count = level;
      frame = frame_relative_find (frame, &count);
      if (count == 0)
	return frame;
    }

  std::vector<CORE_ADDR> addrs;
  for (struct value *v : args)
    addrs.push_back (value_to_address (v));
  if (addrs.size () == 1)
    {
      struct frame_id id = frame_ident_make_wild (addrs[0]);
      for (struct stack_frame *fid = frame_current (); fid != nullptr;
	   fid = get_prev_frame (fid))
	if (frame_id_eq (id, get_frame_id (fid)))
	  {
	    struct stack_frame *prev;
	    while ((prev = get_prev_frame (fid)) != nullptr
		   && frame_id_eq (id, get_frame_id (prev)))
	      fid = prev;
	    return fid;
	  }
      return create_new_frame (addrs[0], 0);
    }
  if (addrs.size () == 2)
    return create_new_frame (addrs[0], addrs[1]);
  raise_error ("Too many args in frame selection");
}

static void
select_frame_command (char *args, int)
{
  frame_select (frame_spec_parse (args, "No stack.", nullptr));
}

static void
frame_command (char *args, int from_tty)
{
  select_frame_command (args, from_tty);
  frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
}

static void
up_silently_base (const char *count_exp)
{
  int count = 1;
  if (count_exp != nullptr)
    count = (int) value_to_long (parse_and_eval (count_exp));
  struct stack_frame *frame
    = frame_relative_find (get_selected_frame ("No stack."), &count);
  if (count != 0 && count_exp == nullptr)
    raise_error ("Initial frame selected; you cannot go up.");
  frame_select (frame);
}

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
  struct symtabs_and_lines sals
    = decode_line_at_current_source (arg, DECODE_LINE_FUNFIRSTLINE);
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> bounds;
  for (int i = 0; i < sals.nelts; i++)
    {
      CORE_ADDR low = 0, high = 0;
      if (sals.sals[i].pspace == current_program_space && sals.sals[i].pc != 0
	  && !pc_function_bounds (sals.sals[i].pc, nullptr, &low, &high))
	low = high = 0;
      bounds.emplace_back (low, high);
    }
  mem_free (sals.sals);

  for (; frame != nullptr; frame = get_prev_frame (frame))
    {
      CORE_ADDR pc = get_frame_pc (frame);
      for (const auto &b : bounds)
	if (pc >= b.first && pc < b.second)
	  {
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
  return !word.empty () && strncmp (full, word.c_str (), word.size ()) == 0;
}

/* A backtrace with the words of ARG; FULL also prints each frame's
   locals, as the "full" qualifier does.  */
static void
backtrace_run (char *arg, int full, int from_tty)
{
  int no_filters = 0, full_word = 0;
  std::string count_exp;
  if (arg != nullptr)
    {
      /* Words as the shell splits them, quotes and all.  */
      char **argv = split_args_checked (arg);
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
      freeargv (argv);
    }

  if (!frames_available ())
    raise_error ("No stack.");

  struct stack_frame *trailing = frame_current ();
  int count = -1;
  if (!count_exp.empty ())
    {
      count = (int) value_to_long (parse_and_eval (count_exp.c_str ()));
      if (count < 0)
	{
	  struct stack_frame *current = trailing;
	  for (int i = count; current != nullptr && i < 0; i++)
	    current = get_prev_frame (current);
	  /* Advance both ends until the leading one runs out.  */
	  while (current != nullptr)
	    {
	      current = get_prev_frame (current);
	      trailing = get_prev_frame (trailing);
	    }
	  count = -1;
	}
    }

  enum ext_lang_bt_status result = EXT_LANG_BT_NO_FILTERS;
  if (!no_filters)
    {
      int flags = PRINT_LEVEL | PRINT_FRAME_INFO | PRINT_ARGS;
      if (full)
	flags |= PRINT_LOCALS;
      int args_type = print_frame_arguments == print_frame_arguments_scalars
			? CLI_SCALAR_VALUES
		      : print_frame_arguments == print_frame_arguments_all
			? CLI_ALL_VALUES
			: NO_VALUES;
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
  if (result != EXT_LANG_BT_NO_FILTERS)
    return;

  struct stack_frame *fi = trailing;
  for (; fi != nullptr && count != 0; count--)
    {
      QUIT;
      frame_and_source_print (fi, 1, LOCATION, 1, 0);
      if (full)
	{
	  struct frame_id id = get_frame_id (fi);
	  print_frame_locals (fi, 4);
	  fi = frame_find_by_ident (id);
	  if (fi == nullptr)
	    {
	      emit_warning ("Unable to restore previously selected frame.");
	      break;
	    }
	}
      struct stack_frame *prev = get_prev_frame (fi);
      if (prev == nullptr)
	{
	  enum unwind_stop_reason reason = get_frame_unwind_stop_reason (fi);
	  if (reason >= UNWIND_FIRST_ERROR)
	    stdout_printf_paged ("Backtrace stopped: %s\n",
				 frame_stop_reason_string (fi));
	}
      fi = prev;
    }
  if (fi != nullptr && from_tty)
    stdout_printf_paged ("(More stack frames follow...)\n");
}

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
  int pc_p = get_frame_pc_if_available (fi, &pc);
  struct symtab_and_line sal = find_frame_sal (fi);
  struct symbol *func;
  std::unique_ptr<char, void (*) (void *)> funname_holder (
    frame_function_name (fi, &func), mem_free);
  const char *funname = funname_holder.get ();
  if (func == nullptr)
    func = frame_function_symbol (fi);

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
    struct exception_record rec;
    std::string saved;
    catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
      struct stack_frame *calling = frame_skip_artificial (fi);
      saved = format_target_address (arch, frame_unwind_pc (calling));
    });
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
      int numargs = frame_arg_count (fi);
      if (numargs == -1)
	stdout_printf_paged (" args: ");
      else if (numargs == 0)
	stdout_printf_paged (" no args.");
      else if (numargs == 1)
	stdout_printf_paged (" 1 arg: ");
      else
	stdout_printf_paged (" %d args: ", numargs);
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

  int need_nl = 1;
  int sp_regnum = kezarch_sp_regnum (arch);
  if (sp_regnum >= 0)
    {
      struct value *value = frame_unwind_register_value (fi, sp_regnum);
      if (!value_optimized_out (value) && value_fully_available (value))
	{
	  if (value_lval_const (value) == not_lval)
	    {
	      int size = register_size (arch, sp_regnum);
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
  for (int i = 0; i < numregs; i++)
    if (i != sp_regnum && kezarch_register_reggroup_p (arch, i, all_reggroup))
      {
	int optimized, unavailable, realnum, lval;
	CORE_ADDR addr;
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
  if (count || need_nl)
    stdout_printf_paged ("\n");
}

/* ------------------------------------------------------------------ */
/* return.  */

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
      struct cleanup *old = cleanup_push_xfree (retval_expr);
      return_value = expression_evaluate (retval_expr);
      struct type *return_type = nullptr;
      if (thisfun != nullptr)
	return_type = TYPE_TARGET_TYPE (SYMBOL_TYPE (thisfun));
      if (return_type == nullptr)
	{
	  if (retval_expr->elts[0].opcode != UNOP_CAST
	      && retval_expr->elts[0].opcode != UNOP_CAST_TYPE)
	    raise_error ("Return value type not available for selected "
			 "stack frame.\nPlease use an explicit cast of the "
			 "value to return.");
	  return_type = value_type (return_value);
	}
      cleanup_run_to (old);
      return_type = check_typedef (return_type);
      return_value = value_cast (return_type, return_value);
      if (value_lazy (return_value))
	value_fetch_lazy (return_value);
      if (TYPE_CODE (return_type) == TYPE_CODE_VOID)
	return_value = nullptr;
      else if (thisfun != nullptr)
	{
	  struct value *function = read_var_value (thisfun, nullptr);
	  enum return_value_convention conv
	    = kezarch_return_value_p (arch) ? kezarch_return_value (
		arch, function, return_type, nullptr, nullptr, nullptr)
					    : RETURN_VALUE_STRUCT_CONVENTION;
	  if (conv == RETURN_VALUE_STRUCT_CONVENTION
	      || conv == RETURN_VALUE_ABI_RETURNS_ADDRESS)
	    {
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

  pop_frame_registers (get_selected_frame ("No selected frame."));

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

  if (frame_kind_of (frame_current ()) == DUMMY_FRAME)
    pop_frame_registers (frame_current ());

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
