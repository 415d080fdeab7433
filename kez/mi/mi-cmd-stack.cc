/* Machine-interface stack commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"
#include "frame.h"
#include "stack.h"
#include "block.h"
#include "symtab.h"
#include "symbol.h"
#include "value.h"
#include "valprint.h"
#include "findvar.h"
#include "language.h"
#include "keztypes.h"
#include "typeprint.h"
#include "top.h"
#include "extension.h"

#include <string>

// Answers the machine-interface stack commands by writing named fields and lists to current_uiout.
// The listing commands parse their options, find a frame, and offer the listing to the frame
// filters; they walk frames or blocks themselves only when no filter took the job. Filters stay
// out of play until mi_cmd_enable_frame_filters sets this flag, and nothing here clears it again.
// Variable listings that the filters leave alone go through list_args_or_locals, which picks and
// reads the symbols of one frame, and list_arg_or_local, which prints one record.
static int mi_frame_filters_enabled;

// These are plain alternatives, not bits to be combined: LOCALS | ARGUMENTS would be 1, not
// ALL_VARIABLES, so code compares them with ==.
enum what_to_list
{
  LOCALS = 0,
  ARGUMENTS = 1,
  ALL_VARIABLES = 2
};

void
mi_cmd_enable_frame_filters (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-enable-frame-filters: no arguments allowed");
  mi_frame_filters_enabled = 1;
}

bool
mi_type_is_aggregate (struct type *type)
{
  // Typedefs are resolved first, so a typedef name for a struct counts as a struct.
  type = check_typedef (type);
  return TYPE_CODE (type) == TYPE_CODE_ARRAY
	 || TYPE_CODE (type) == TYPE_CODE_STRUCT
	 || TYPE_CODE (type) == TYPE_CODE_UNION;
}

std::string
mi_type_text (struct type *type)
{
  struct ui_file *stb = membuf_stream_new ();
  current_language->print_type (type, "", stb, -1, 0,
				&standard_type_print_flags);
  // The collected text is a separate buffer owned by this function. It is copied into RESULT
  // before mem_free, since the string must outlive the buffer.
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result = text;
  mem_free (text);
  return result;
}

/* One record of a variable listing: ARG's name ("@entry" added for a
   value at entry) and, when read, its value or error.  */
static void
list_arg_or_local (const struct frame_argument &arg, enum what_to_list what,
		   enum print_values values, int skip_unavailable)
{
  struct ui_out *uiout = current_uiout;
  struct symbol *sym = arg.sym;
  struct value *val = arg.val;
  const std::string &error = arg.error;
  /* What cannot be shown at all is left out: a value none of which is
     available, or a scalar missing some of its bytes.  A structure with
     only some members collected is shown with what there is.  */
  if (skip_unavailable && val != nullptr
      && (value_wholly_unavailable (val)
	  || (type_is_scalar_for_printing (value_type (val))
	      && !value_bytes_available (
		val, value_embedded_offset_of (val),
		TYPE_LENGTH (check_typedef (value_type (val)))))))
    return;

  // A bare name needs no braces, but a record that can hold several fields does. Listing locals by
  // name gives name="x", while listing all variables by name gives {name="x",arg="1"} for an
  // argument.
  bool tuple = values != PRINT_NO_VALUES || what == ALL_VARIABLES;
  if (tuple)
    out_tuple_begin (uiout, nullptr);
  std::string name = symbol_print_name (sym);
  if (arg.printed_as_entry ())
    name += "@entry";
  out_field_string (uiout, "name", name.c_str ());
  // The mark is needed only in the mixed listing, where locals and arguments share one list.
  if (what == ALL_VARIABLES && SYMBOL_IS_ARGUMENT (sym))
    out_field_int (uiout, "arg", 1);
  // The type is printed even when no value follows, so an aggregate listed under
  // PRINT_SIMPLE_VALUES still shows what it is.
  if (values == PRINT_SIMPLE_VALUES)
    out_field_string (
      uiout, "type",
      mi_type_text (check_typedef (SYMBOL_TYPE (sym))).c_str ());
  // With neither a value nor an error the field is left out. That is the case for names-only
  // listings and for aggregates that were not read under PRINT_SIMPLE_VALUES.
  if (val != nullptr || arg.has_error)
    {
      std::string text;
      if (val != nullptr)
	{
	  struct ui_file *stb = membuf_stream_new ();
	  struct exception_record rec;
	  // Formatting may itself read target memory and fail. Catching the error here turns it into
	  // the text of this one record, so the rest of the listing still appears.
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    struct value_print_options opts;
	    print_options_no_pretty (&opts);
	    opts.deref_refs = 1;
	    // The symbol's own language is used, not the current one, so in a mixed-language program
	    // each variable is shown in the syntax it was written in.
	    value_print_with_language (
	      val, stb, 0, &opts, language_definition (symbol_language (sym)));
	  });
	  // The text is collected even after an error, because both the stream and the buffer have to
	  // be released; whatever was printed before the error is then dropped in favour of the
	  // message.
	  char *t = stream_collect_text (stb, nullptr);
	  stream_delete (stb);
	  text = rec.reason < 0
		   ? string_printf ("<error reading variable: %s>",
				    rec.message != nullptr ? rec.message : "")
		   : std::string (t);
	  mem_free (t);
	}
      else
	text = string_printf ("<error reading variable: %s>", error.c_str ());
      out_field_string (uiout, "value", text.c_str ());
    }
  if (tuple)
    out_tuple_end (uiout);
}

static void
list_args_or_locals (enum what_to_list what, enum print_values values,
		     struct stack_frame *frame, int skip_unavailable)
{
  const char *name;
  switch (what)
    {
    case LOCALS:
      name = "locals";
      break;
    case ARGUMENTS:
      name = "args";
      break;
    case ALL_VARIABLES:
      name = "variables";
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "unexpected what_to_list: %d",
			    (int) what);
    }
  // Running the returned cleanup closes the list. A frame without a block therefore still yields
  // an empty list rather than no list.
  struct cleanup *list = out_list_begin_scoped (current_uiout, name);
  const struct block *block = get_frame_block (frame, nullptr);
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (block, &iter);
	   sym != nullptr; sym = block_iter_next (&iter))
	{
	  // Only classes that stand for a stored or computed value pass; others, such as typedefs and
	  // labels, have nothing to read in a frame. The continue belongs to the symbol loop, not to
	  // the switch.
	  switch (SYMBOL_CLASS (sym))
	    {
	    case LOC_ARG:
	    case LOC_REF_ARG:
	    case LOC_REGPARM_ADDR:
	    case LOC_LOCAL:
	    case LOC_REGISTER:
	    case LOC_STATIC:
	    case LOC_COMPUTED:
	      break;
	    default:
	      continue;
	    }
	  bool is_arg = SYMBOL_IS_ARGUMENT (sym);
	  if ((what == ARGUMENTS && !is_arg) || (what == LOCALS && is_arg))
	    continue;
	  struct symbol *shown = sym;
	  if (is_arg)
	    {
	      // A block may hold two symbols for one parameter, such as where it was passed and where
	      // it lives afterwards. Looking the name up again settles which of them is read and
	      // shown.
	      shown = lookup_symbol_in_block (symbol_print_name (sym), block,
					      VAR_DOMAIN);
	      kez_assert_as (shown != nullptr, __func__, "sym2 != NULL");
	    }
	  // Values that will not be printed are not read at all. Under PRINT_SIMPLE_VALUES an int is
	  // read, while an int[4] is only named and typed.
	  bool read = values == PRINT_ALL_VALUES
		      || (values == PRINT_SIMPLE_VALUES
			  && !mi_type_is_aggregate (SYMBOL_TYPE (shown)));
	  // Only read_frame_arg fills ENTRY; for a local or an unread argument it stays as
	  // constructed.
	  struct frame_argument arg, entry;
	  arg.sym = entry.sym = shown;
	  if (read && is_arg)
	    read_frame_arg (shown, frame, &arg, &entry);
	  else if (read)
	    {
	      struct exception_record rec;
	      struct value *v = nullptr;
	      // A failed read is stored in ARG instead of ending the command, so one bad local does
	      // not hide the others.
	      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
		v = read_var_value (shown, frame);
	      });
	      if (rec.reason < 0)
		arg.set_error (rec.message);
	      else
		arg.val = v;
	    }
	  // One parameter can give two records, x and x@entry, or just one of them. The first test
	  // drops the plain record when only the entry value is wanted, the second drops the entry
	  // record when there is none.
	  if (!arg.has_entry_kind_only ())
	    list_arg_or_local (arg, what, values, skip_unavailable);
	  if (!entry.has_entry_kind_no ())
	    list_arg_or_local (entry, what, values, skip_unavailable);
	}
      // The walk goes from the innermost block outward and ends after the block that belongs to a
      // function, since the blocks beyond it hold file-level symbols. Inner variables come first,
      // and a shadowed outer one is listed as well.
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
    }
  cleanup_run_to (list);
}

/* Walk FRAME_LOW levels out from the innermost frame.  */
static struct stack_frame *
mi_frame_at_level (const char *command, int frame_low)
{
  // The result is ignored: the call is there to raise "No stack." before the walk starts from the
  // innermost frame.
  get_selected_frame ("No stack.");
  struct stack_frame *fi = frame_current ();
  for (int i = 0; fi != nullptr && i < frame_low; i++)
    fi = get_prev_frame (fi);
  // With two frames on the stack, FRAME_LOW 1 returns the outer one, while FRAME_LOW 2 steps past
  // it to null and ends here.
  if (fi == nullptr)
    raise_error ("%s: Not enough frames in stack.", command);
  return fi;
}

/* Offer a listing to the frame filters, unless they are off or the
   command bypasses them: FLAGS say what to print, VALUES how, of the
   frames the filters make from FRAME on, those numbered FRAME_LOW (-1:
   the first) to FRAME_HIGH (-1: no limit).  Whether the filters printed
   it (else the caller lists the frames itself).  */
static bool
mi_apply_frame_filters (bool bypassed, struct stack_frame *frame, int flags,
			enum print_values values, int frame_low,
			int frame_high)
{
  if (!mi_frame_filters_enabled || bypassed)
    return false;
  /* The Python side takes the end of the range exclusive.  */
  enum ext_lang_bt_status result = ext_lang_apply_frame_filter (
    frame, flags, (int) values, current_uiout, frame_low < 0 ? 0 : frame_low,
    frame_high < 0 ? -1 : frame_high + 1);
  // Every status except "no filters" counts as printed, failures included, so the caller does not
  // add a second listing to one already begun.
  return result != EXT_LANG_BT_NO_FILTERS;
}

void
mi_cmd_stack_list_frames (const char *, char **argv, int argc)
{
  // The entries omit the first dash of the option: "-no-frame-filters" matches --no-frame-filters
  // on the command line.
  static const struct mi_option opts[]
    = { { "-no-frame-filters", 0, 0 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  bool no_filters = false;
  while (
    mi_getopt_strict ("-stack-list-frames", argc, argv, opts, &index, &arg)
    >= 0)
    no_filters = true;
  argv += index;
  argc -= index;
  if (argc != 0 && argc != 2)
    raise_error ("-stack-list-frames: Usage: [--no-frame-filters] "
		 "[FRAME_LOW FRAME_HIGH]");
  int frame_low = argc == 2 ? atoi (argv[0]) : -1;
  int frame_high = argc == 2 ? atoi (argv[1]) : -1;
  // The frame is found before the list is opened, so a FRAME_LOW beyond the stack raises its error
  // with no output started.
  struct stack_frame *fi
    = mi_frame_at_level ("-stack-list-frames", frame_low < 0 ? 0 : frame_low);
  struct cleanup *list = out_list_begin_scoped (current_uiout, "stack");
  // The filters get the innermost frame, not FI, because they do their own counting up to
  // FRAME_LOW.
  if (mi_apply_frame_filters (no_filters, frame_current (),
			      PRINT_LEVEL | PRINT_FRAME_INFO, PRINT_NO_VALUES,
			      frame_low, frame_high))
    {
      cleanup_run_to (list);
      return;
    }
  // FRAME_HIGH is inclusive: 1 3 prints levels 1, 2 and 3. A range reaching past the outermost
  // frame just ends there, and 3 1 gives an empty list.
  for (int level = frame_low < 0 ? 0 : frame_low;
       fi != nullptr && (frame_high == -1 || level <= frame_high);
       level++, fi = get_prev_frame (fi))
    {
      // Lets the user interrupt a walk over a very deep stack.
      QUIT;
      frame_and_source_print (fi, 1, LOC_AND_ADDRESS, 0, 0);
    }
  cleanup_run_to (list);
}

void
mi_cmd_stack_info_depth (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("-stack-info-depth: Usage: [MAX_DEPTH]");
  int max = argc == 1 ? atoi (argv[0]) : -1;
  int depth = 0;
  get_selected_frame ("No stack.");
  struct stack_frame *fi = frame_current ();
  // A limit also stops the unwinding: with ten frames and MAX_DEPTH 4 the answer is 4, and the
  // frames further out are never asked for.
  for (; fi != nullptr && (max == -1 || depth < max); fi = get_prev_frame (fi))
    {
      QUIT;
      depth++;
    }
  out_field_int (current_uiout, "depth", depth);
}

void
mi_cmd_stack_list_args (const char *, char **argv, int argc)
{
  static const struct mi_option opts[] = { { "-no-frame-filters", 0, 0 },
					   { "-skip-unavailable", 1, 0 },
					   { nullptr, 0, 0 } };
  int index = 0, skip_unavailable = 0;
  bool no_filters = false;
  char *arg;
  for (;;)
    {
      // A range may follow PRINT_VALUES, so that word cannot be held back by its position as
      // mi_list_variables does; hence the lenient parser.
      int opt = mi_getopt_lenient ("-stack-list-arguments", argc, argv, opts,
				   &index, &arg);
      if (opt < 0)
	break;
      if (opt == 0)
	no_filters = true;
      if (opt == 1)
	skip_unavailable = 1;
    }
  argv += index;
  argc -= index;
  if (argc != 1 && argc != 3)
    raise_error ("-stack-list-arguments: Usage: [--no-frame-filters] "
		 "[--skip-unavailable] PRINT_VALUES [FRAME_LOW FRAME_HIGH]");
  enum print_values values = mi_parse_print_values_arg (argv[0]);
  int frame_low = argc == 3 ? atoi (argv[1]) : -1;
  int frame_high = argc == 3 ? atoi (argv[2]) : -1;
  struct stack_frame *fi = mi_frame_at_level ("-stack-list-arguments",
					      frame_low < 0 ? 0 : frame_low);
  struct cleanup *list = out_list_begin_scoped (current_uiout, "stack-args");
  // SKIP_UNAVAILABLE is not passed on to the filters; it affects only the listing made below.
  if (mi_apply_frame_filters (no_filters, frame_current (),
			      PRINT_LEVEL | PRINT_ARGS, values, frame_low,
			      frame_high))
    {
      cleanup_run_to (list);
      return;
    }
  for (int level = frame_low < 0 ? 0 : frame_low;
       fi != nullptr && (frame_high == -1 || level <= frame_high);
       level++, fi = get_prev_frame (fi))
    {
      QUIT;
      // Each frame becomes one tuple holding its level and then its argument list, as in
      // frame={level="0",args=[...]}.
      struct cleanup *tuple = out_tuple_begin_scoped (current_uiout, "frame");
      out_field_int (current_uiout, "level", level);
      list_args_or_locals (ARGUMENTS, values, fi, skip_unavailable);
      cleanup_run_to (tuple);
    }
  cleanup_run_to (list);
}

static void
mi_list_variables (const char *command, enum what_to_list what, char **argv,
		   int argc)
{
  static const struct mi_option opts[] = { { "-no-frame-filters", 0, 0 },
					   { "-skip-unavailable", 1, 0 },
					   { nullptr, 0, 0 } };
  int index = 0, skip_unavailable = 0;
  bool no_filters = false;
  char *arg;
  // The last word is PRINT_VALUES. Parsing only argc - 1 words keeps a spelling such as
  // --all-values from being taken for an option; with a single word there is nothing to parse.
  if (argc > 1)
    for (;;)
      {
	int opt
	  = mi_getopt_strict (command, argc - 1, argv, opts, &index, &arg);
	if (opt < 0)
	  break;
	if (opt == 0)
	  no_filters = true;
	if (opt == 1)
	  skip_unavailable = 1;
      }
  if (argc - index != 1)
    raise_error ("%s: Usage: [--no-frame-filters] [--skip-unavailable] "
		 "PRINT_VALUES",
		 command);
  enum print_values values = mi_parse_print_values_arg (argv[index]);
  // This works on the selected frame, not the innermost one, so an earlier frame selection decides
  // what is listed.
  struct stack_frame *frame = get_selected_frame ("No frame selected.");
  int flags = PRINT_LEVEL | PRINT_LOCALS;
  if (what == ALL_VARIABLES)
    flags |= PRINT_ARGS;
  // The range 0 0 becomes start 0 and exclusive end 1, which limits the filters to this one frame.
  if (!mi_apply_frame_filters (no_filters, frame, flags, values, 0, 0))
    list_args_or_locals (what, values, frame, skip_unavailable);
}

void
mi_cmd_stack_list_locals (const char *, char **argv, int argc)
{
  mi_list_variables ("-stack-list-locals", LOCALS, argv, argc);
}

void
mi_cmd_stack_list_variables (const char *, char **argv, int argc)
{
  mi_list_variables ("-stack-list-variables", ALL_VARIABLES, argv, argc);
}

void
mi_cmd_stack_select_frame (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-stack-select-frame: Usage: FRAME_SPEC");
  // The selection is left to the console command. Later variable listings and
  // mi_cmd_stack_info_frame follow it, since they ask for the selected frame.
  mi_run_cli_command ("select-frame", 1, argv[0]);
}

void
mi_cmd_stack_info_frame (const char *, char **, int argc)
{
  if (argc > 0)
    raise_error ("-stack-info-frame: No arguments allowed");
  frame_and_source_print (get_selected_frame ("No stack."), 1, LOC_AND_ADDRESS,
			  0, 1);
}
