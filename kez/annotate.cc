/* Annotations.  */
#include "annotate.h"
#include "init.h"
#include "top-access.h"
#include "utils.h"
#include "ui-file.h"
#include "pager.h"
#include "keztypes.h"
#include "symtab.h"
#include "source.h"
#include "objfiles.h"
#include "observers.h"
#include "current-target.h"
#include "breakpoint-table.h"
#include "exceptions.h"
#include "common/print-utils.h"
#include "kezarch.h"

#include <cstdio>
#include <string>

// Writes marker records into the debugger's output so that a front end can find breakpoints,
// frames, values and source positions in it. The public functions that write a record test
// annotation_level first: some accept every level above 1, others exactly 2, and the source marker
// also has a short form at level 1. The two "invalid" records are held back by a pair of static
// flags, which annotate_prompt_display clears. _initialize_annotate connects the breakpoint
// observers and the error hook, so those records go out without an explicit call where the event
// happens.
static int breakpoints_invalid_emitted;
// Set once "frames-invalid" has gone out, so that a command which changes the frames a hundred
// times reports it once. The flag for breakpoints works the same way.
static int frames_invalid_emitted;

/* Write the record "\n\032\032TEXT" through the pager.  */
static void
annotation (const char *text)
{
  // TEXT must bring its own newline, which ends the record; none is added here.
  stdout_printf_paged ("\n\032\032%s", text);
}

/* The same without paging.  */
static void
annotation_unpaged (const char *text)
{
  stdout_printf ("\n\032\032%s", text);
}

/* "*" for a pointer to something other than void, else "-".  */
static const char *
type_flag (struct type *type)
{
  if (type != nullptr)
    {
      // Typedefs are stripped from the type and again from its target, so a typedef of "int *"
      // gives "*" while a pointer to a typedef of void gives "-".
      type = check_typedef (type);
      if (TYPE_CODE (type) == TYPE_CODE_PTR
	  && TYPE_TARGET_TYPE (type) != nullptr
	  && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
	       != TYPE_CODE_VOID)
	return "*\n";
    }
  // A null TYPE ends here too. The newline belongs to the result, so the formats that print it end
  // in %s without one.
  return "-\n";
}

// In this state a change can arrive while the prompt is already shown, and no new prompt has to
// follow that would clear the flags. The two "invalid" records therefore ignore their flags while
// this is true.
static bool
async_and_idle (void)
{
  return target_can_async_p () && !foreground_execution;
}

// When one foreground command modifies three breakpoints, this runs three times: the first call
// writes the record and sets the flag, the other two write nothing.
void
annotate_breakpoints_invalid (void)
{
  if (annotation_level == 2
      && (!breakpoints_invalid_emitted || async_and_idle ()))
    {
      // The terminal must be the debugger's before anything is written to it; with no ground_floor
      // target yet, the step is skipped.
      if (ground_floor != nullptr)
	ground_floor->terminal_ours ();
      annotation_unpaged ("breakpoints-invalid\n");
      breakpoints_invalid_emitted = 1;
    }
}

// Held back like annotate_breakpoints_invalid but by its own flag, so one kind of change never
// hides the other.
void
annotate_frames_invalid (void)
{
  if (annotation_level == 2 && (!frames_invalid_emitted || async_and_idle ()))
    {
      if (ground_floor != nullptr)
	ground_floor->terminal_ours ();
      annotation_unpaged ("frames-invalid\n");
      frames_invalid_emitted = 1;
    }
}

// Serves creation, deletion and modification alike. A breakpoint whose number is zero or negative
// changes without a record.
static void
annotate_breakpoint_changed (struct breakpoint *b)
{
  if (b->number > 0)
    annotate_breakpoints_invalid ();
}

// Writes nothing itself. Without this call each "invalid" record would appear once and then stay
// silent, except while async_and_idle is true.
void
annotate_prompt_display (void)
{
  breakpoints_invalid_emitted = 0;
  frames_invalid_emitted = 0;
}

// Defines a function that writes a fixed record at every level above 1, so at level 3 as well.
#define ANNOTATE_ABOVE_1(name, text)                                          \
  void name (void)                                                            \
  {                                                                           \
    if (annotation_level > 1)                                                 \
      annotation (text);                                                      \
  }
// The stricter form: the record appears at level 2 only, so raising the level to 3 silences it.
#define ANNOTATE_LEVEL_2(name, text)                                          \
  void name (void)                                                            \
  {                                                                           \
    if (annotation_level == 2)                                                \
      annotation (text);                                                      \
  }

ANNOTATE_ABOVE_1 (annotate_starting, "starting\n")
ANNOTATE_ABOVE_1 (annotate_stopped, "stopped\n")
ANNOTATE_ABOVE_1 (annotate_error, "error\n")
ANNOTATE_ABOVE_1 (annotate_quit, "quit\n")
ANNOTATE_LEVEL_2 (annotate_signal_name, "signal-name\n")
ANNOTATE_LEVEL_2 (annotate_signal_name_end, "signal-name-end\n")
ANNOTATE_LEVEL_2 (annotate_signal_string, "signal-string\n")
ANNOTATE_LEVEL_2 (annotate_signal_string_end, "signal-string-end\n")
ANNOTATE_LEVEL_2 (annotate_breakpoints_headers, "breakpoints-headers\n")
ANNOTATE_LEVEL_2 (annotate_breakpoints_table, "breakpoints-table\n")
ANNOTATE_LEVEL_2 (annotate_record, "record\n")
ANNOTATE_LEVEL_2 (annotate_breakpoints_table_end, "breakpoints-table-end\n")
ANNOTATE_LEVEL_2 (annotate_field_name_end, "field-name-end\n")
ANNOTATE_LEVEL_2 (annotate_field_value, "field-value\n")
ANNOTATE_LEVEL_2 (annotate_field_end, "field-end\n")
ANNOTATE_LEVEL_2 (annotate_value_history_value, "value-history-value\n")
ANNOTATE_LEVEL_2 (annotate_value_history_end, "value-history-end\n")
ANNOTATE_LEVEL_2 (annotate_value_end, "value-end\n")
ANNOTATE_LEVEL_2 (annotate_display_begin, "display-begin\n")
ANNOTATE_LEVEL_2 (annotate_display_number_end, "display-number-end\n")
ANNOTATE_LEVEL_2 (annotate_display_format, "display-format\n")
ANNOTATE_LEVEL_2 (annotate_display_expression, "display-expression\n")
ANNOTATE_LEVEL_2 (annotate_display_expression_end, "display-expression-end\n")
ANNOTATE_LEVEL_2 (annotate_display_value, "display-value\n")
ANNOTATE_LEVEL_2 (annotate_display_end, "display-end\n")
ANNOTATE_LEVEL_2 (annotate_arg_begin, "arg-begin\n")
ANNOTATE_LEVEL_2 (annotate_arg_name_end, "arg-name-end\n")
ANNOTATE_LEVEL_2 (annotate_arg_end, "arg-end\n")
ANNOTATE_LEVEL_2 (annotate_function_call, "function-call\n")
ANNOTATE_LEVEL_2 (annotate_signal_handler_caller, "signal-handler-caller\n")
ANNOTATE_LEVEL_2 (annotate_frame_address, "frame-address\n")
ANNOTATE_LEVEL_2 (annotate_frame_address_end, "frame-address-end\n")
ANNOTATE_LEVEL_2 (annotate_frame_function_name, "frame-function-name\n")
ANNOTATE_LEVEL_2 (annotate_frame_args, "frame-args\n")
ANNOTATE_LEVEL_2 (annotate_frame_source_begin, "frame-source-begin\n")
ANNOTATE_LEVEL_2 (annotate_frame_source_file, "frame-source-file\n")
ANNOTATE_LEVEL_2 (annotate_frame_source_file_end, "frame-source-file-end\n")
ANNOTATE_LEVEL_2 (annotate_frame_source_line, "frame-source-line\n")
ANNOTATE_LEVEL_2 (annotate_frame_source_end, "frame-source-end\n")
ANNOTATE_LEVEL_2 (annotate_frame_where, "frame-where\n")
ANNOTATE_LEVEL_2 (annotate_frame_end, "frame-end\n")
ANNOTATE_LEVEL_2 (annotate_elt_rep_end, "elt-rep-end\n")
ANNOTATE_LEVEL_2 (annotate_elt, "elt\n")
ANNOTATE_LEVEL_2 (annotate_array_section_end, "array-section-end\n")

void
annotate_error_begin (void)
{
  // This record goes to stderr_stream, while the others go to standard output.
  if (annotation_level > 1)
    stream_printf (stderr_stream, "\n\032\032error-begin\n");
}

void
annotate_breakpoint (int num)
{
  if (annotation_level > 1)
    stdout_printf_paged ("\n\032\032breakpoint %d\n", num);
}

void
annotate_catchpoint (int num)
{
  if (annotation_level > 1)
    stdout_printf_paged ("\n\032\032catchpoint %d\n", num);
}

void
annotate_watchpoint (int num)
{
  if (annotation_level > 1)
    stdout_printf_paged ("\n\032\032watchpoint %d\n", num);
}

void
annotate_exited (int exitstatus)
{
  if (annotation_level > 1)
    stdout_printf_paged ("\n\032\032exited %d\n", exitstatus);
}

void
annotate_signalled (void)
{
  if (annotation_level > 1)
    annotation ("signalled\n");
}

void
annotate_signal (void)
{
  if (annotation_level > 1)
    annotation ("signal\n");
}

void
annotate_new_thread (void)
{
  // The thread records skip the pager, so they cannot be held up by its prompt.
  if (annotation_level > 1)
    annotation_unpaged ("new-thread\n");
}

void
annotate_thread_changed (void)
{
  if (annotation_level > 1)
    annotation_unpaged ("thread-changed\n");
}

void
annotate_field (int num)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032field %d\n", num);
}

// For a pointer to int the record reads "field-begin *", for a plain int "field-begin -".
void
annotate_field_begin (struct type *type)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032field-begin %s", type_flag (type));
}

void
annotate_value_history_begin (int histindex, struct type *type)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032value-history-begin %d %s", histindex,
			 type_flag (type));
}

void
annotate_value_begin (struct type *type)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032value-begin %s", type_flag (type));
}

void
annotate_arg_value (struct type *type)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032arg-value %s", type_flag (type));
}

// Sent at every level above 1, although the records for the parts of a frame need exactly 2.
void
annotate_frame_begin (int level, struct kezarch *arch, CORE_ADDR pc)
{
  if (annotation_level > 1)
    stdout_printf_paged ("\n\032\032frame-begin %d %s\n", level,
			 format_target_address (arch, pc));
}

void
annotate_array_section_begin (int idx, struct type *elttype)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032array-section-begin %d %s", idx,
			 type_flag (elttype));
}

void
annotate_elt_rep (unsigned int repcount)
{
  if (annotation_level == 2)
    stdout_printf_paged ("\n\032\032elt-rep %u\n", repcount);
}

/* The byte offset of line LINE in the file at PATH, or -1.  */
static long
line_offset (const char *path, int line)
{
  // Binary mode counts raw bytes; text mode on Windows would count a CR LF pair as one.
  FILE *f = fopen (path, "rb");
  if (f == nullptr)
    return -1;
  long offset = 0;
  int current = 1;
  int c;
  while (current < line && (c = fgetc (f)) != EOF)
    {
      offset++;
      if (c == '\n')
	current++;
    }
  fclose (f);
  // A LINE below 1 never enters the loop and fails this test too.
  return current == line ? offset : -1;
}

// Each check that can fail comes before the first output, so a return of 0 has written nothing and
// the caller can still print the source text.
int
annotate_source_line (struct symtab *symtab, int line, int mid_statement,
		      CORE_ADDR pc)
{
  if (annotation_level <= 0 || symtab == nullptr)
    return 0;
  const char *full = symtab_full_path (symtab);
  if (full == nullptr)
    return 0;
  // The file is read from its start for each marker, so the cost grows with LINE.
  long offset = line_offset (full, line);
  if (offset < 0)
    return 0;
  // ARCH decides only how PC is printed; without one it appears as plain hex.
  struct kezarch *arch = symtab->objfile != nullptr
			   ? objfile_arch_if_any (symtab->objfile)
			   : nullptr;
  if (annotation_level == 1)
    stdout_printf_paged ("\032\032");
  else
    stdout_printf_paged ("\n\032\032source ");
  stdout_printf_paged (
    "%s:%d:%ld:%s:%s\n", full, line, offset, mid_statement ? "middle" : "beg",
    arch != nullptr ? format_target_address (arch, pc) : hex_text (pc));
  return 1;
}

void
_initialize_annotate (void)
{
  // The record only says that the breakpoint list is out of date, so one function serves all three
  // events.
  observer_attach_breakpoint_created (annotate_breakpoint_changed);
  observer_attach_breakpoint_deleted (annotate_breakpoint_changed);
  observer_attach_breakpoint_modified (annotate_breakpoint_changed);
  error_begin_hook = annotate_error_begin;
}
