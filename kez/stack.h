/* Stack commands and the printing of frames.  The layers below run
   control print a frame through frame.h's hook and read the last
   displayed source position from source.h.  */
#ifndef KEZ_STACK_H
#define KEZ_STACK_H

#include "defs.h"
#include "inferior-list.h"
#include "frame.h"

#include <string>

struct stack_frame;
struct symbol;
struct value;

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

/* What a backtrace asks of frame filters.  */
enum frame_filter_flags
{
  PRINT_LEVEL = 1,
  PRINT_FRAME_INFO = 2,
  PRINT_ARGS = 4,
  PRINT_LOCALS = 8,
};

enum ext_lang_frame_args
{
  NO_VALUES = 0,
  MI_PRINT_ALL_VALUES = 1,
  MI_PRINT_SIMPLE_VALUES = 2,
  CLI_SCALAR_VALUES = 3,
  CLI_ALL_VALUES = 4,
};

/* frame_and_source_print, swallowing errors; with SET_POSITION the
   frame's source position also becomes the current source position.  */
void frame_print_guarded (struct stack_frame *frame, int print_level,
			  enum print_what print_what, int set_position);
/* Make FRAME's source line the current source position (so that the
   next listing centres on it), when it has one.  */
void source_position_from_frame (struct stack_frame *frame);

#endif
