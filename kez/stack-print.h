/* The printing of frames: the line a stop, a frame command or a
   backtrace shows for a frame, its arguments as read for a listing, and
   the print settings those read ("set print frame-arguments", "set print
   raw-frame-arguments", "set print entry-values" and "set
   disassemble-next-line", whose commands the stack commands register).
   frame.h declares frame_and_source_print for the layers below the
   languages.  */
#ifndef KEZ_STACK_PRINT_H
#define KEZ_STACK_PRINT_H

#include "defs.h"
#include "frame.h"
#include "cli/cli-decode.h"

#include <string>

struct stack_frame;
struct symbol;
struct value;
struct ui_out;

/* "set print frame-arguments": which arguments a frame line prints with
   their values, one of the choices named here.  */
extern const char print_frame_arguments_all[];
extern const char print_frame_arguments_scalars[];
extern const char print_frame_arguments_none[];
extern const char *const print_frame_arguments_choices[];
extern const char *print_frame_arguments;
/* "set print raw-frame-arguments": the arguments printed without their
   pretty-printers.  */
extern int print_raw_frame_arguments;
/* "set print entry-values": one of the choices.  */
extern const char *const print_entry_values_choices[];
extern const char *print_entry_values;
/* "set disassemble-next-line": whether a stop shows the disassembly of
   the next line (on), of the next instruction when there is no source
   line to show (auto), or neither (off).  */
extern enum auto_boolean disassemble_next_line;

/* One argument as a frame listing shows it: the current value (entry
   kind "no"), the value at entry (kind "only", "name@entry"), or both
   when they are the same (kind "compact", "name=name@entry").  VAL and
   an error text are never both set.  */
struct frame_argument
{
  struct symbol *sym = nullptr;
  struct value *val = nullptr;
  std::string error;
  bool has_error = false;
  /* One of the choices of "set print entry-values".  */
  const char *entry_kind = nullptr;

  frame_argument ();
  bool
  empty () const
  {
    return val == nullptr && !has_error;
  }
  void
  set_error (const char *message)
  {
    val = nullptr;
    has_error = true;
    error = message != nullptr ? message : "";
  }
  void
  clear ()
  {
    val = nullptr;
    has_error = false;
    error.clear ();
  }
  /* Whether the name is shown with "@entry".  */
  bool printed_as_entry () const;
  bool has_entry_kind_only () const;
  bool has_entry_kind_no () const;
  /* The name a frame line shows: "name", "name@entry" or
     "name=name@entry".  */
  std::string display_name () const;
};

/* Read argument SYM of FRAME: *ARGP gets its current value, *ENTRYARGP
   its value at function entry, as "set print entry-values" asks.  */
void read_frame_arg (struct symbol *sym, struct stack_frame *frame,
		     struct frame_argument *argp,
		     struct frame_argument *entryargp);

/* The name to show for FRAME's function (a C++ function without its
   parameter list), newly allocated (free it with mem_free), or null;
   *FUNCP gets its symbol when the name is that symbol's.  */
char *frame_function_name (struct stack_frame *frame, struct symbol **funcp);

/* The arguments of FUNCTION in FRAME, as "name=value, ...".  NUM is
   the number of 4-byte argument words the architecture knows the frame
   to have (-1 when it cannot tell); words that no symbol covers are
   printed as plain integers after the named arguments.  */
void print_frame_args (struct symbol *function, struct stack_frame *frame,
		       int num, struct ui_out *uiout);
/* The number of argument words the architecture sees in FRAME, -1 when
   it has no way to tell.  */
int frame_arg_count (struct stack_frame *frame);

/* frame_and_source_print, swallowing errors; with SET_POSITION the
   frame's source position also becomes the current source position.  */
void frame_print_guarded (struct stack_frame *frame, int print_level,
			  enum print_what print_what, int set_position);
/* Make FRAME's source line the current source position (so that the
   next listing centres on it), when it has one.  */
void source_position_from_frame (struct stack_frame *frame);

#endif
