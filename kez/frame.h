/* Stack frames, frame identities, the unwind loop and the selected
   frame.  */
#ifndef KEZ_FRAME_H
#define KEZ_FRAME_H

#include "defs.h"
#include "language-code.h"
#include "regcache.h"
#include "findvar.h"
#include "frame-values.h"
#include "frame-id.h"
#include "thread-list.h"

/* Frame types.  */
enum frame_type
{
  NORMAL_FRAME = 0,
  DUMMY_FRAME = 1,
  INLINE_FRAME = 2,
  TAILCALL_FRAME = 3,
  SIGTRAMP_FRAME = 4,
  ARCH_FRAME = 5,
  SENTINEL_FRAME = 6,
};

/* Why a frame has no outer frame.  */
enum unwind_stop_reason
{
  UNWIND_NONE = 0,
  UNWIND_NULL_ID = 1,
  UNWIND_OUTERMOST = 2,
  UNWIND_UNAVAILABLE = 3,
  UNWIND_INNER_ID = 4,
  UNWIND_SAME_ID = 5,
  UNWIND_NO_SAVED_PC = 6,
  UNWIND_MEMORY_ERROR = 7,
  UNWIND_FIRST_ERROR = UNWIND_UNAVAILABLE,
};

/* The backtrace settings.  */
extern int backtrace_past_main;
extern int backtrace_past_entry;
extern unsigned int backtrace_limit;

/* A user-interface hook that frame printing calls instead of listing
   source lines; null when none.  */
typedef void frame_list_hook_ftype (struct symtab *symtab, int line,
				    int stopline, int noerror);
extern frame_list_hook_ftype *frame_list_hook;

/* Called after value assignment changes register REGNUM; null when
   none.  */
typedef void register_changed_hook_ftype (int regnum);
extern register_changed_hook_ftype *register_changed_hook;

/* Called with the level of a newly selected frame (-1 for none); null
   when none.  */
typedef void selected_frame_level_changed_hook_ftype (int level);
extern selected_frame_level_changed_hook_ftype
  *selected_frame_level_changed_hook;

/* Identities (frame-id.h declares the tests of validity and
   equality).  */
struct frame_id frame_ident_make (CORE_ADDR stack_addr, CORE_ADDR code_addr);
struct frame_id frame_ident_make_special (CORE_ADDR stack_addr,
					  CORE_ADDR code_addr,
					  CORE_ADDR special_addr);
struct frame_id frame_ident_make_unavailable_stack (CORE_ADDR code_addr);
struct frame_id
frame_ident_make_unavailable_stack_special (CORE_ADDR code_addr,
					    CORE_ADDR special_addr);
struct frame_id frame_ident_make_wild (CORE_ADDR stack_addr);
int frame_ident_is_artificial (struct frame_id l);
/* Whether L is strictly inner to R.  */
int frame_id_inner (struct kezarch *kezarch, struct frame_id l,
		    struct frame_id r);

/* 1 when the current target has registers, stack and memory and the
   current thread is not running, else 0.  */
int frames_available (void);

/* The innermost frame, made on demand.  */
struct stack_frame *frame_current (void);

/* When the current frame could not be made (its registers could not be
   read) and the sentinel frame stands in for it, the message of what
   failed; otherwise null.  */
const char *frame_current_failure (void);

/* The selected frame, selecting the innermost one when none is; raises
   MESSAGE (or the frame layer's own error) when there is no stack.  */
struct stack_frame *get_selected_frame (const char *message);

/* The selected frame, or null.  */
struct stack_frame *frame_selected_if_any (void);
struct stack_frame *selected_frame_if_set (void);

/* The frame outside THIS_FRAME, within the user's limits, or null.  */
struct stack_frame *get_prev_frame (struct stack_frame *this_frame);

struct frame_id get_frame_id (struct stack_frame *fi);

void frame_select (struct stack_frame *frame);
/* A level-0 frame on a fresh sentinel, at STACK and PC.  */
struct stack_frame *create_new_frame (CORE_ADDR stack, CORE_ADDR pc);

/* The same without the user's limits.  */
struct stack_frame *get_prev_frame_always (struct stack_frame *this_frame);
struct stack_frame *frame_next_of (struct stack_frame *this_frame);
int frame_unwinder_is (struct stack_frame *frame,
		       const struct frame_unwinder *unwinder);
struct program_space *frame_program_space_of (struct stack_frame *frame);
struct address_space *frame_address_space_of (struct stack_frame *frame);
struct program_space *
frame_unwind_program_space (struct stack_frame *this_frame);

/* 0 for the innermost frame, -1 for none.  */
int frame_level_of (struct stack_frame *this_frame);
enum frame_type frame_kind_of (struct stack_frame *frame);
/* The frame with identity ID, innermost first, or null.  */
struct stack_frame *frame_find_by_ident (struct frame_id id);

CORE_ADDR get_frame_pc (struct stack_frame *frame);
/* An address inside the frame's function.  */
CORE_ADDR frame_pc_in_block (struct stack_frame *frame);
CORE_ADDR get_frame_func (struct stack_frame *this_frame);
int frame_func_if_available (struct stack_frame *this_frame, CORE_ADDR *addr);
int frame_pc_in_block_if_available (struct stack_frame *this_frame,
				    CORE_ADDR *pc);
struct kezarch *frame_get_arch (struct stack_frame *this_frame);
struct kezarch *frame_unwind_arch (struct stack_frame *next_frame);

CORE_ADDR frame_base_of (struct stack_frame *frame);
struct frame_id frame_stack_ident (struct stack_frame *next_frame);

/* Non-zero and the pc in *PC when the frame's pc is known.  */
int get_frame_pc_if_available (struct stack_frame *frame, CORE_ADDR *pc);
CORE_ADDR frame_unwind_pc (struct stack_frame *this_frame);
struct stack_frame *frame_skip_artificial (struct stack_frame *frame);
struct kezarch *caller_arch_of_frame (struct stack_frame *next_frame);
CORE_ADDR caller_pc_of_frame (struct stack_frame *this_frame);
struct frame_id caller_id_of_frame (struct stack_frame *next_frame);

CORE_ADDR frame_locals_address (struct stack_frame *frame);
CORE_ADDR frame_args_address (struct stack_frame *frame);
CORE_ADDR frame_base_address (struct stack_frame *frame);
CORE_ADDR frame_sp (struct stack_frame *this_frame);

/* The source position of FRAME: the call site when inlined callees are
   shown inside it, else the line of its pc.  */
struct symtab_and_line find_frame_sal (struct stack_frame *frame);

void pop_frame_registers (struct stack_frame *this_frame);

enum unwind_stop_reason
get_frame_unwind_stop_reason (struct stack_frame *frame);
/* The text of a stop reason.  */
const char *unwind_stop_reason_to_string (enum unwind_stop_reason reason);
const char *frame_stop_reason_string (struct stack_frame *fi);

/* Memory as seen from a frame.  */
void frame_read_memory (struct stack_frame *frame, CORE_ADDR addr,
			kez_byte *buf, int len);
int frame_read_memory_safe (struct stack_frame *frame, CORE_ADDR addr,
			    kez_byte *buf, int len);
LONGEST frame_read_memory_signed (struct stack_frame *this_frame,
				  CORE_ADDR addr, int len);
ULONGEST frame_read_memory_unsigned (struct stack_frame *this_frame,
				     CORE_ADDR addr, int len);

/* Registers of a frame.  LVALP receives an enum lval_type.  */
struct value *frame_register_value (struct stack_frame *frame, int regnum);
struct value *frame_unwind_register_value (struct stack_frame *frame,
					   int regnum);
void frame_register_unwind (struct stack_frame *frame, int regnum,
			    int *optimizedp, int *unavailablep, int *lvalp,
			    CORE_ADDR *addrp, int *realnump,
			    kez_byte *bufferp);
void frame_register (struct stack_frame *frame, int regnum, int *optimizedp,
		     int *unavailablep, int *lvalp, CORE_ADDR *addrp,
		     int *realnump, kez_byte *bufferp);
int frame_register_read_checked (struct stack_frame *frame, int regnum,
				 kez_byte *buf);
enum register_status frame_register_read_status (void *src, int regnum,
						 kez_byte *buf);
void unwound_register_bytes (struct stack_frame *frame, int regnum,
			     kez_byte *buf);
void frame_register_bytes (struct stack_frame *frame, int regnum,
			   kez_byte *buf);
LONGEST unwound_register_signed (struct stack_frame *frame, int regnum);
ULONGEST unwound_register_unsigned (struct stack_frame *frame, int regnum);
LONGEST frame_register_as_signed (struct stack_frame *frame, int regnum);
ULONGEST frame_register_unsigned (struct stack_frame *frame, int regnum);
int frame_register_read_unsigned_if (struct stack_frame *frame, int regnum,
				     ULONGEST *val);
void frame_register_put (struct stack_frame *frame, int regnum,
			 const kez_byte *buf);
/* Errors unless the registers of KEZARCH from REGNUM on hold LEN bytes
   past OFFSET (as a location the debug information gives must), saying
   whether they were to be read or, when WRITING, written.  */
void frame_registers_span_check (struct kezarch *kezarch, int regnum,
				 CORE_ADDR offset, int len, bool writing);
/* Non-zero on success; otherwise *OPTIMIZEDP or *UNAVAILABLEP says
   why.  */
int frame_register_read_bytes (struct stack_frame *frame, int regnum,
			       CORE_ADDR offset, int len, kez_byte *buf,
			       int *optimizedp, int *unavailablep);
void frame_register_write_bytes (struct stack_frame *frame, int regnum,
				 CORE_ADDR offset, int len,
				 const kez_byte *myaddr);
void frame_register_unwind_location (struct stack_frame *this_frame,
				     int regnum, int *optimizedp, int *lvalp,
				     CORE_ADDR *addrp, int *realnump);
struct regcache *frame_registers_snapshot (struct stack_frame *this_frame);

/* What a frame printer shows.  */
enum print_what
{
  /* The source line only (stepping within a line).  */
  SRC_LINE = -1,
  /* Level, address when needed, function, arguments, file and line.  */
  LOCATION = 0,
  /* The source line and the location.  */
  SRC_AND_LOC = 1,
  /* The location with the address always shown.  */
  LOC_AND_ADDRESS = 2,
};

/* Print FRAME with its source line as the stack commands do; with
   SET_POSITION its source position becomes the last displayed one
   (stack-print.cc, in the languages layer).  */
void frame_and_source_print (struct stack_frame *frame, int print_level,
			     enum print_what print_what, int print_args,
			     int set_position);

#endif
