/* Frames: identities, the frame cache, the unwind loop with its stop
   reasons and limits, the selected frame, and registers and memory as
   seen from a frame.  */

#include "defs.h"
#include "init.h"
#include "frame.h"
#include "inline-frame.h"
#include "frame-base.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "annotate.h"
#include "arch-utils.h"
#include "block.h"
#include "common/thread-identity.h"
#include "findvar.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "print-options.h"
#include "regcache.h"
#include "symtab.h"
#include "current-target.h"
#include "trace-state.h"
#include "ui-file.h"
#include "user-regs.h"
#include "symfile.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/print-utils.h"

#include <climits>

#include <hashtab.h>
#include <libiberty.h>
#include <obstack.h>
#include <string>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

int backtrace_past_main = 0;
int backtrace_past_entry = 0;
unsigned int backtrace_limit = UINT_MAX;

frame_list_hook_ftype *frame_list_hook = nullptr;
register_changed_hook_ftype *register_changed_hook = nullptr;
selected_frame_level_changed_hook_ftype *selected_frame_level_changed_hook
  = nullptr;

/* ------------------------------------------------------------------ */
/* The frame-cache obstack.  */

static struct obstack frame_cache_obstack;
static int frame_cache_obstack_ready;

static void
frame_obstack_ensure (void)
{
  if (!frame_cache_obstack_ready)
    {
      obstack_init (&frame_cache_obstack);
      frame_cache_obstack_ready = 1;
    }
}

void *
frame_obstack_zalloc (unsigned long size)
{
  frame_obstack_ensure ();
  void *data = obstack_alloc (&frame_cache_obstack, size);
  memset (data, 0, size);
  return data;
}

static const char *
frame_obstack_strdup (const char *text)
{
  size_t len = strlen (text);
  char *copy = (char *) frame_obstack_zalloc (len + 1);
  memcpy (copy, text, len);
  return copy;
}

/* ------------------------------------------------------------------ */
/* Identities.  */

struct frame_id
frame_ident_make (CORE_ADDR stack_addr, CORE_ADDR code_addr)
{
  struct frame_id id = null_frame_id;
  id.stack_addr = stack_addr;
  id.stack_status = FID_STACK_SET;
  id.code_addr = code_addr;
  id.code_addr_p = 1;
  return id;
}

struct frame_id
frame_ident_make_special (CORE_ADDR stack_addr, CORE_ADDR code_addr,
			  CORE_ADDR special_addr)
{
  struct frame_id id = frame_ident_make (stack_addr, code_addr);
  id.special_addr = special_addr;
  id.special_addr_p = 1;
  return id;
}

struct frame_id
frame_ident_make_unavailable_stack (CORE_ADDR code_addr)
{
  struct frame_id id = null_frame_id;
  id.stack_status = FID_STACK_MISSING;
  id.code_addr = code_addr;
  id.code_addr_p = 1;
  return id;
}

struct frame_id
frame_ident_make_unavailable_stack_special (CORE_ADDR code_addr,
					    CORE_ADDR special_addr)
{
  struct frame_id id = frame_ident_make_unavailable_stack (code_addr);
  id.special_addr = special_addr;
  id.special_addr_p = 1;
  return id;
}

struct frame_id
frame_ident_make_wild (CORE_ADDR stack_addr)
{
  struct frame_id id = null_frame_id;
  id.stack_addr = stack_addr;
  id.stack_status = FID_STACK_SET;
  return id;
}

int
frame_ident_is_artificial (struct frame_id l)
{
  if (!frame_id_p (l))
    return 0;
  return l.artificial_depth != 0;
}

/* Whether the frame identity L is inner to R: for one function at two
   inline depths, whether L's block lies within R's; else, when both have
   a stack address, whether KEZARCH's stack puts L's inside R's.  0 when
   either lacks a stack address.  */
int
frame_id_inner (struct kezarch *kezarch, struct frame_id l, struct frame_id r)
{
  int inner;
  if (l.stack_status != FID_STACK_SET || r.stack_status != FID_STACK_SET)
    inner = 0;
  else if (l.artificial_depth > r.artificial_depth
	   && l.stack_addr == r.stack_addr && l.code_addr_p == r.code_addr_p
	   && l.special_addr_p == r.special_addr_p
	   && l.special_addr == r.special_addr)
    {
      /* One function at different inline depths.  */
      kez_assert (l.code_addr_p && r.code_addr_p);
      const struct block *lb = block_at_pc (l.code_addr);
      const struct block *rb = block_at_pc (r.code_addr);
      if (lb == nullptr || rb == nullptr)
	inner = 0;
      else
	inner = block_contains (lb, rb);
    }
  else
    inner = kezarch_inner_than (kezarch, l.stack_addr, r.stack_addr);
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ frame_id_inner (l=");
      frame_ident_print (stdlog_stream, l);
      stream_printf (stdlog_stream, ",r=");
      frame_ident_print (stdlog_stream, r);
      stream_printf (stdlog_stream, ") -> %d }\n", inner);
    }
  return inner;
}

/* ------------------------------------------------------------------ */
/* The stash of frames by identity.  */

static htab_t frame_stash;

/* The hash of the identity of the frame AP in the frame stash, from the
   parts of the identity it has (stack, code and special addresses).  */
static hashval_t
frame_addr_hash (const void *ap)
{
  const struct stack_frame *frame = (const struct stack_frame *) ap;
  const struct frame_id f_id = frame->this_id.value;
  hashval_t hash = 0;

  kez_assert (f_id.stack_status != FID_STACK_INVALID || f_id.code_addr_p
	      || f_id.special_addr_p);
  if (f_id.stack_status == FID_STACK_SET)
    hash = iterative_hash (&f_id.stack_addr, sizeof (f_id.stack_addr), hash);
  if (f_id.code_addr_p)
    hash = iterative_hash (&f_id.code_addr, sizeof (f_id.code_addr), hash);
  if (f_id.special_addr_p)
    hash
      = iterative_hash (&f_id.special_addr, sizeof (f_id.special_addr), hash);
  return hash;
}

static int
frame_addr_hash_eq (const void *a, const void *b)
{
  const struct stack_frame *f_entry = (const struct stack_frame *) a;
  const struct stack_frame *f_element = (const struct stack_frame *) b;
  return frame_id_eq (f_entry->this_id.value, f_element->this_id.value);
}

static void
frame_stash_create (void)
{
  frame_stash
    = htab_create (100, frame_addr_hash, frame_addr_hash_eq, nullptr);
}

/* Add FRAME; 0 when a frame of equal identity is there already.  */
static int
frame_stash_add (struct stack_frame *frame)
{
  kez_assert (frame->level >= 0);
  if (frame_stash == nullptr)
    frame_stash_create ();
  void **slot = htab_find_slot (frame_stash, frame, INSERT);
  if (*slot != nullptr)
    return 0;
  *slot = frame;
  return 1;
}

static struct stack_frame *
frame_stash_find (struct frame_id id)
{
  if (frame_stash == nullptr)
    return nullptr;
  struct stack_frame dummy;
  memset (&dummy, 0, sizeof (dummy));
  dummy.this_id.value = id;
  return (struct stack_frame *) htab_find (frame_stash, &dummy);
}

static void
frame_stash_invalidate (void)
{
  if (frame_stash != nullptr)
    htab_empty (frame_stash);
}

/* ------------------------------------------------------------------ */
/* The frame trace.  */

/* The enumerator's name of TYPE for the debug output, "<unknown type>"
   for a value that names none.  */
static const char *
frame_type_name (enum frame_type type)
{
  switch (type)
    {
    case NORMAL_FRAME:
      return "NORMAL_FRAME";
    case DUMMY_FRAME:
      return "DUMMY_FRAME";
    case INLINE_FRAME:
      return "INLINE_FRAME";
    case TAILCALL_FRAME:
      return "TAILCALL_FRAME";
    case SIGTRAMP_FRAME:
      return "SIGTRAMP_FRAME";
    case ARCH_FRAME:
      return "ARCH_FRAME";
    case SENTINEL_FRAME:
      return "SENTINEL_FRAME";
    default:
      return "<unknown type>";
    }
}

/* The enumerator's name of REASON for the debug output, "<unknown>" for
   a value that names none.  */
static const char *
stop_reason_name (enum unwind_stop_reason reason)
{
  switch (reason)
    {
    case UNWIND_NONE:
      return "UNWIND_NONE";
    case UNWIND_NULL_ID:
      return "UNWIND_NULL_ID";
    case UNWIND_OUTERMOST:
      return "UNWIND_OUTERMOST";
    case UNWIND_UNAVAILABLE:
      return "UNWIND_UNAVAILABLE";
    case UNWIND_INNER_ID:
      return "UNWIND_INNER_ID";
    case UNWIND_SAME_ID:
      return "UNWIND_SAME_ID";
    case UNWIND_NO_SAVED_PC:
      return "UNWIND_NO_SAVED_PC";
    case UNWIND_MEMORY_ERROR:
      return "UNWIND_MEMORY_ERROR";
    default:
      return "<unknown>";
    }
}

/* Print the frame FI on FILE for the debug output, as
   "{level=...,type=...,unwind=...,pc=...,id=...,func=...}", each part
   "<unknown>" (or why it is missing) until it is known; "<NULL frame>"
   for a null FI.  */
void
fprint_frame (struct ui_file *file, struct stack_frame *fi)
{
  if (fi == nullptr)
    {
      stream_printf (file, "<NULL frame>");
      return;
    }
  stream_printf (file, "{");
  stream_printf (file, "level=%d", fi->level);
  stream_printf (file, ",");
  stream_printf (file, "type=");
  if (fi->unwind != nullptr)
    stream_printf (file, "%s", frame_type_name (fi->unwind->type));
  else
    stream_printf (file, "<unknown>");
  stream_printf (file, ",");
  stream_printf (file, "unwind=");
  if (fi->unwind != nullptr)
    stream_printf (file, "%s", hex_pointer_text (fi->unwind));
  else
    stream_printf (file, "<unknown>");
  stream_printf (file, ",");
  stream_printf (file, "pc=");
  if (fi->next == nullptr || fi->next->prev_pc.status == CC_UNKNOWN)
    stream_printf (file, "<unknown>");
  else if (fi->next->prev_pc.status == CC_VALUE)
    stream_printf (file, "%s", hex_text (fi->next->prev_pc.value));
  else if (fi->next->prev_pc.status == CC_NOT_SAVED)
    stream_printf (file, "<not saved>");
  else
    stream_printf (file, "<unavailable>");
  stream_printf (file, ",");
  stream_printf (file, "id=");
  if (fi->this_id.p)
    frame_ident_print (file, fi->this_id.value);
  else
    stream_printf (file, "<unknown>");
  stream_printf (file, ",");
  stream_printf (file, "func=");
  if (fi->next != nullptr && fi->next->prev_func.status == 1)
    stream_printf (file, "%s", hex_text (fi->next->prev_func.addr));
  else
    stream_printf (file, "<unknown>");
  stream_printf (file, "}");
}

/* ------------------------------------------------------------------ */
/* Identity of a frame.  */

/* Compute the identity of FI, which has none yet, from its unwinder (found
   first when FI has none) and keep it; an internal error when the
   unwinder gives no valid identity.  */
static void
compute_frame_id (struct stack_frame *fi)
{
  kez_assert (!fi->this_id.p);
  if (frame_debug)
    stream_printf (stdlog_stream, "{ compute_frame_id (fi=%d) ", fi->level);
  if (fi->unwind == nullptr)
    frame_unwind_find_by_frame (fi, &fi->prologue_cache);
  fi->this_id.value = outer_frame_id;
  fi->unwind->this_id (fi, &fi->prologue_cache, &fi->this_id.value);
  kez_assert (frame_id_p (fi->this_id.value));
  fi->this_id.p = 1;
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "-> ");
      frame_ident_print (stdlog_stream, fi->this_id.value);
      stream_printf (stdlog_stream, " }\n");
    }
}

struct frame_id
get_frame_id (struct stack_frame *fi)
{
  if (fi == nullptr)
    return null_frame_id;
  kez_assert (fi->this_id.p);
  return fi->this_id.value;
}

CORE_ADDR
frame_base_of (struct stack_frame *frame)
{
  return get_frame_id (frame).stack_addr;
}

struct frame_id
frame_stack_ident (struct stack_frame *next_frame)
{
  while (next_frame != nullptr
	 && (frame_kind_of (next_frame) == INLINE_FRAME
	     || frame_kind_of (next_frame) == TAILCALL_FRAME))
    next_frame = get_prev_frame (next_frame);
  return get_frame_id (next_frame);
}

/* ------------------------------------------------------------------ */
/* Frame-cache state.  */

static struct stack_frame *current_frame;
static struct stack_frame *selected_frame;
/* Why the current frame could not be made, when the sentinel frame
   stands in for it.  */
static std::string current_frame_failure;

const char *
frame_current_failure (void)
{
  if (current_frame == nullptr || current_frame->level != -1
      || current_frame_failure.empty ())
    return nullptr;
  return current_frame_failure.c_str ();
}

/* A new sentinel frame, level -1 and its own next frame, that unwinds the
   registers of REGCACHE in PSPACE for the innermost real frame.  */
static struct stack_frame *
create_sentinel_frame (struct program_space *pspace, struct regcache *regcache)
{
  struct stack_frame *frame
    = (struct stack_frame *) frame_obstack_zalloc (sizeof *frame);
  frame->level = -1;
  frame->pspace = pspace;
  frame->aspace = regcache_address_space (regcache);
  frame->prologue_cache = sentinel_cache (regcache);
  frame->unwind = &sentinel_frame_unwind;
  frame->next = frame;
  frame->this_id.p = 1;
  frame->this_id.value = null_frame_id;
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ create_sentinel_frame (...) -> ");
      fprint_frame (stdlog_stream, frame);
      stream_printf (stdlog_stream, " }\n");
    }
  return frame;
}

int
frames_available (void)
{
  if (!target_any_has_registers () || !target_any_has_stack ()
      || !target_any_has_memory ())
    return 0;
  if (current_traceframe_number () < 0)
    {
      if (thread_id_equal (inferior_ptid, null_ptid))
	return 0;
      struct thread_record *tp = thread_by_ptid (inferior_ptid);
      if (tp != nullptr && (tp->state == THREAD_EXITED || tp->executing))
	return 0;
    }
  return 1;
}

/* The innermost frame of the selected thread, unwound from the sentinel
   on first use: an error without registers, stack or memory, without a
   live selected thread or while it runs.  When the innermost frame cannot
   be unwound the sentinel stands in and the failure is kept; a target
   closed meanwhile raises its error.  */
struct stack_frame *
frame_current (void)
{
  if (!target_any_has_registers ())
    raise_error ("No registers.");
  if (!target_any_has_stack ())
    raise_error ("No stack.");
  if (!target_any_has_memory ())
    raise_error ("No memory.");
  if (current_traceframe_number () < 0)
    {
      if (thread_id_equal (inferior_ptid, null_ptid))
	raise_error ("No selected thread.");
      struct thread_record *tp = thread_by_ptid (inferior_ptid);
      if (tp != nullptr && tp->state == THREAD_EXITED)
	raise_error ("Invalid selected thread.");
      if (tp != nullptr && tp->executing)
	raise_error ("Target is executing.");
    }

  if (current_frame == nullptr)
    {
      struct stack_frame *sentinel = create_sentinel_frame (
	current_program_space, current_thread_regcache ());
      struct exception_record rec;
      struct stack_frame *prev = nullptr;
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { prev = get_prev_frame (sentinel); });
      /* A target that went while its registers were read leaves no
	 frame at all to stand in.  */
      if (rec.reason < 0 && rec.error == ERR_TARGET_CLOSED)
	exception_raise (rec);
      if (rec.reason < 0 || prev == nullptr)
	{
	  /* The sentinel stands in, with no identity of a frame; what
	     failed is kept to be told to whoever needs a frame's
	     registers.  */
	  current_frame = sentinel;
	  current_frame_failure
	    = rec.reason < 0 && rec.message != nullptr ? rec.message : "";
	}
      else
	current_frame = prev;
    }
  return current_frame;
}

struct stack_frame *
selected_frame_if_set (void)
{
  return selected_frame;
}

struct stack_frame *
frame_selected_if_any (void)
{
  if (!frames_available ())
    return nullptr;
  return get_selected_frame (nullptr);
}

struct stack_frame *
get_selected_frame (const char *message)
{
  if (selected_frame == nullptr)
    {
      if (message != nullptr && !frames_available ())
	raise_error ("%s", message);
      frame_select (frame_current ());
    }
  kez_assert (selected_frame != NULL);
  return selected_frame;
}

void
frame_select (struct stack_frame *frame)
{
  selected_frame = frame;
  if (selected_frame_level_changed_hook != nullptr)
    selected_frame_level_changed_hook (frame_level_of (frame));

  /* Follow the language of the frame's code while the language is chosen
     automatically.  */
  CORE_ADDR pc;
  if (frame != nullptr && frame_pc_in_block_if_available (frame, &pc))
    {
      struct symtab *s = symtab_for_pc (pc);
      if (s != nullptr)
	language_follow_frame (s->language);
    }
}

/* A new frame at PC whose identity is STACK and PC, above a new sentinel
   of the current thread's registers, with the unwinder that claims it;
   stashed so that values of its registers find it again.  */
struct stack_frame *
create_new_frame (CORE_ADDR stack, CORE_ADDR pc)
{
  if (frame_debug)
    stream_printf (stdlog_stream, "{ create_new_frame (addr=%s, pc=%s) ",
		   hex_text (stack), hex_text (pc));

  struct stack_frame *fi
    = (struct stack_frame *) frame_obstack_zalloc (sizeof *fi);
  fi->next = create_sentinel_frame (current_program_space,
				    current_thread_regcache ());
  fi->next->prev_pc.value = pc;
  fi->next->prev_pc.status = CC_VALUE;
  fi->pspace = fi->next->pspace;
  fi->aspace = fi->next->aspace;
  frame_unwind_find_by_frame (fi, &fi->prologue_cache);
  fi->this_id.p = 1;
  fi->this_id.value = frame_ident_make (stack, pc);
  /* Values of its registers name the frame by its identity and are
     fetched by finding it again; it is on no chain from the current
     frame, so it has to be found in the stash.  */
  frame_stash_add (fi);

  if (frame_debug)
    {
      stream_printf (stdlog_stream, "-> ");
      fprint_frame (stdlog_stream, fi);
      stream_printf (stdlog_stream, " }\n");
    }
  return fi;
}

struct stack_frame *
frame_next_of (struct stack_frame *this_frame)
{
  if (this_frame->level > 0)
    return this_frame->next;
  return nullptr;
}

int
frame_level_of (struct stack_frame *this_frame)
{
  return this_frame != nullptr ? this_frame->level : -1;
}

enum frame_type
frame_kind_of (struct stack_frame *frame)
{
  if (frame->unwind == nullptr)
    frame_unwind_find_by_frame (frame, &frame->prologue_cache);
  return frame->unwind->type;
}

int
frame_unwinder_is (struct stack_frame *frame,
		   const struct frame_unwinder *unwinder)
{
  if (frame->unwind == nullptr)
    frame_unwind_find_by_frame (frame, &frame->prologue_cache);
  return frame->unwind == unwinder;
}

struct program_space *
frame_program_space_of (struct stack_frame *frame)
{
  return frame->pspace;
}

struct program_space *
frame_unwind_program_space (struct stack_frame *this_frame)
{
  kez_assert (this_frame);
  return this_frame->pspace;
}

struct address_space *
frame_address_space_of (struct stack_frame *frame)
{
  return frame->aspace;
}

/* Forget every frame: free the unwinders' caches, the frames' storage and
   the stash, clear the selected frame, and annotate that the frames
   changed when there were any.  */
void
reinit_frame_cache (void)
{
  for (struct stack_frame *fi = current_frame; fi != nullptr; fi = fi->prev)
    {
      if (fi->prologue_cache != nullptr && fi->unwind != nullptr
	  && fi->unwind->dealloc_cache != nullptr)
	fi->unwind->dealloc_cache (fi, fi->prologue_cache);
      if (fi->base_cache != nullptr && fi->base != nullptr
	  && fi->base->unwind != nullptr
	  && fi->base->unwind->dealloc_cache != nullptr)
	fi->base->unwind->dealloc_cache (fi, fi->base_cache);
    }

  if (frame_cache_obstack_ready)
    obstack_free (&frame_cache_obstack, 0);
  obstack_init (&frame_cache_obstack);
  frame_cache_obstack_ready = 1;

  if (current_frame != nullptr)
    annotate_frames_invalid ();

  current_frame = nullptr;
  frame_select (nullptr);
  frame_stash_invalidate ();
  if (frame_debug)
    stream_printf (stdlog_stream, "{ reinit_frame_cache () }\n");
}

/* ------------------------------------------------------------------ */
/* The pc, the function and the architecture of frames.  */

/* The pc of the frame outside THIS_FRAME, as the architecture unwinds it,
   cached in THIS_FRAME: an error of kind ERR_NOT_AVAILABLE when it is
   unavailable and ERR_OPTIMIZED_OUT when it was not saved; an internal
   error for an architecture that cannot unwind a pc.  */
CORE_ADDR
frame_unwind_pc (struct stack_frame *this_frame)
{
  if (this_frame->prev_pc.status == CC_UNKNOWN)
    {
      struct kezarch *prev_kezarch = frame_unwind_arch (this_frame);
      if (!kezarch_unwind_pc_p (prev_kezarch))
	raise_internal_error (__FILE__, __LINE__, "No unwind_pc method");

      struct exception_record rec;
      CORE_ADDR pc = 0;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	pc = kezarch_unwind_pc (prev_kezarch, this_frame);
      });
      if (rec.reason < 0 && rec.error == ERR_NOT_AVAILABLE)
	{
	  this_frame->prev_pc.status = CC_UNAVAILABLE;
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "{ frame_unwind_pc (this_frame=%d) "
			   "-> <unavailable> }\n",
			   this_frame->level);
	}
      else if (rec.reason < 0 && rec.error == ERR_OPTIMIZED_OUT)
	{
	  this_frame->prev_pc.status = CC_NOT_SAVED;
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "{ frame_unwind_pc (this_frame=%d) "
			   "-> <not saved> }\n",
			   this_frame->level);
	}
      else if (rec.reason < 0)
	exception_raise (rec);
      else
	{
	  this_frame->prev_pc.value = pc;
	  this_frame->prev_pc.status = CC_VALUE;
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "{ frame_unwind_pc (this_frame=%d) "
			   "-> %s }\n",
			   this_frame->level, hex_text (pc));
	}
    }

  if (this_frame->prev_pc.status == CC_VALUE)
    return this_frame->prev_pc.value;
  else if (this_frame->prev_pc.status == CC_UNAVAILABLE)
    error_throw (ERR_NOT_AVAILABLE, "PC not available");
  else if (this_frame->prev_pc.status == CC_NOT_SAVED)
    error_throw (ERR_OPTIMIZED_OUT, "PC not saved");
  else
    raise_internal_error (__FILE__, __LINE__, "unexpected prev_pc status: %d",
			  (int) this_frame->prev_pc.status);
}

CORE_ADDR
get_frame_pc (struct stack_frame *frame)
{
  kez_assert (frame->next != NULL);
  return frame_unwind_pc (frame->next);
}

int
get_frame_pc_if_available (struct stack_frame *frame, CORE_ADDR *pc)
{
  kez_assert (frame->next != NULL);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { *pc = frame_unwind_pc (frame->next); });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NOT_AVAILABLE)
	return 0;
      exception_raise (rec);
    }
  return 1;
}

/* 1 and in *PC an address inside the block of THIS_FRAME's function: its
   pc, less one for a caller's frame (a normal, tail-call or inline frame
   above a normal or tail-call frame), whose pc may be past a call at the
   end of the block; 0 when the pc is unavailable.  */
int
frame_pc_in_block_if_available (struct stack_frame *this_frame, CORE_ADDR *pc)
{
  if (!get_frame_pc_if_available (this_frame, pc))
    return 0;

  struct stack_frame *next_frame = this_frame->next;
  while (next_frame->level >= 0 && frame_kind_of (next_frame) == INLINE_FRAME)
    next_frame = next_frame->next;

  if ((next_frame->level >= 0
       && (frame_kind_of (next_frame) == NORMAL_FRAME
	   || frame_kind_of (next_frame) == TAILCALL_FRAME))
      && (frame_kind_of (this_frame) == NORMAL_FRAME
	  || frame_kind_of (this_frame) == TAILCALL_FRAME
	  || frame_kind_of (this_frame) == INLINE_FRAME))
    *pc = *pc - 1;
  return 1;
}

CORE_ADDR
frame_pc_in_block (struct stack_frame *frame)
{
  CORE_ADDR pc;
  if (!frame_pc_in_block_if_available (frame, &pc))
    error_throw (ERR_NOT_AVAILABLE, "PC not available");
  return pc;
}

/* 1 and in *ADDR the start of THIS_FRAME's function, cached in the next
   frame; 0 (and *ADDR 0) when the frame's pc is unavailable.  */
int
frame_func_if_available (struct stack_frame *this_frame, CORE_ADDR *addr)
{
  struct stack_frame *next_frame = this_frame->next;
  if (next_frame->prev_func.status == 0)
    {
      CORE_ADDR addr_in_block;
      if (!frame_pc_in_block_if_available (this_frame, &addr_in_block))
	{
	  next_frame->prev_func.status = -1;
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "{ get_frame_func (this_frame=%d) "
			   "-> unavailable }\n",
			   this_frame->level);
	}
      else
	{
	  next_frame->prev_func.status = 1;
	  next_frame->prev_func.addr = function_start_at_pc (addr_in_block);
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "{ get_frame_func (this_frame=%d) "
			   "-> %s }\n",
			   this_frame->level,
			   hex_text (next_frame->prev_func.addr));
	}
    }
  if (next_frame->prev_func.status == -1)
    {
      *addr = 0;
      return 0;
    }
  *addr = next_frame->prev_func.addr;
  return 1;
}

CORE_ADDR
get_frame_func (struct stack_frame *this_frame)
{
  CORE_ADDR addr;
  if (!frame_func_if_available (this_frame, &addr))
    error_throw (ERR_NOT_AVAILABLE, "PC not available");
  return addr;
}

/* The architecture of the frame outside NEXT_FRAME, as NEXT_FRAME's
   unwinder tells it (NEXT_FRAME's own when it does not), cached in
   NEXT_FRAME.  */
struct kezarch *
frame_unwind_arch (struct stack_frame *next_frame)
{
  if (!next_frame->prev_arch.p)
    {
      struct kezarch *arch;
      if (next_frame->unwind == nullptr)
	frame_unwind_find_by_frame (next_frame, &next_frame->prologue_cache);
      if (next_frame->unwind->prev_arch != nullptr)
	arch = next_frame->unwind->prev_arch (next_frame,
					      &next_frame->prologue_cache);
      else
	arch = frame_get_arch (next_frame);
      next_frame->prev_arch.arch = arch;
      next_frame->prev_arch.p = 1;
      if (frame_debug)
	stream_printf (stdlog_stream,
		       "{ frame_unwind_arch (next_frame=%d) "
		       "-> %s }\n",
		       next_frame->level,
		       kezarch_bfd_arch_info (arch)->printable_name);
    }
  return next_frame->prev_arch.arch;
}

struct kezarch *
frame_get_arch (struct stack_frame *this_frame)
{
  return frame_unwind_arch (this_frame->next);
}

struct stack_frame *
frame_skip_artificial (struct stack_frame *frame)
{
  while (frame != nullptr
	 && (frame_kind_of (frame) == INLINE_FRAME
	     || frame_kind_of (frame) == TAILCALL_FRAME))
    {
      frame = get_prev_frame (frame);
      if (frame == nullptr)
	break;
    }
  return frame;
}

struct kezarch *
caller_arch_of_frame (struct stack_frame *next_frame)
{
  next_frame = frame_skip_artificial (next_frame);
  kez_assert (next_frame != NULL);
  return frame_unwind_arch (next_frame);
}

CORE_ADDR
caller_pc_of_frame (struct stack_frame *this_frame)
{
  this_frame = frame_skip_artificial (this_frame);
  kez_assert (this_frame != NULL);
  return frame_unwind_pc (this_frame);
}

struct frame_id
caller_id_of_frame (struct stack_frame *next_frame)
{
  if (next_frame == nullptr)
    return null_frame_id;
  next_frame = frame_skip_artificial (next_frame);
  if (next_frame == nullptr)
    return null_frame_id;
  struct stack_frame *this_frame = get_prev_frame_always (next_frame);
  if (this_frame == nullptr)
    return null_frame_id;
  return get_frame_id (frame_skip_artificial (this_frame));
}

/* ------------------------------------------------------------------ */
/* Registers.  */

/* The value of register REGNUM of the frame outside FRAME, as FRAME's
   unwinder gives it (found first when FRAME has none): a new value the
   caller releases, saying where the register was saved.  */
struct value *
frame_unwind_register_value (struct stack_frame *frame, int regnum)
{
  kez_assert (frame != NULL);
  struct kezarch *kezarch = frame_unwind_arch (frame);

  if (frame_debug)
    {
      const char *name = register_name_by_number (kezarch, regnum);
      stream_printf (stdlog_stream,
		     "{ frame_unwind_register_value "
		     "(frame=%d,regnum=%d(%s),...) ",
		     frame->level, regnum, name != nullptr ? name : "");
    }

  if (frame->unwind == nullptr)
    frame_unwind_find_by_frame (frame, &frame->prologue_cache);
  struct value *value
    = frame->unwind->prev_register (frame, &frame->prologue_cache, regnum);

  if (frame_debug)
    {
      stream_printf (stdlog_stream, "->");
      if (value_optimized_out (value))
	stream_printf (stdlog_stream, " optimized out");
      else
	{
	  if (*value_lval_ref (value) == lval_register)
	    stream_printf (stdlog_stream, " register=%d",
			   *value_regnum_ref (value));
	  else if (*value_lval_ref (value) == lval_memory)
	    stream_printf (stdlog_stream, " address=%s",
			   hex_text (value_location_address (value)));
	  else
	    stream_printf (stdlog_stream, " computed");
	  if (value_lazy (value))
	    stream_printf (stdlog_stream, " lazy");
	  else
	    {
	      const kez_byte *buf = value_contents_fetched (value);
	      stream_printf (stdlog_stream, " bytes=[");
	      for (int i = 0; i < register_size (kezarch, regnum); i++)
		stream_printf (stdlog_stream, "%02x", buf[i]);
	      stream_printf (stdlog_stream, "]");
	    }
	}
      stream_printf (stdlog_stream, " }\n");
    }
  return value;
}

struct value *
frame_register_value (struct stack_frame *frame, int regnum)
{
  return frame_unwind_register_value (frame->next, regnum);
}

/* Free a register value made for one read: it leaves the value chain
   first, so that the chain never holds a freed value.  */
static void
register_value_release (struct value *value)
{
  value_detach_from_chain (value);
  value_free (value);
}

/* Register REGNUM of the frame outside FRAME as FRAME unwinds it: whether
   it is optimized out in *OPTIMIZEDP and unavailable in *UNAVAILABLEP,
   where it lives in *LVALP, *ADDRP (for memory) and *REALNUMP (for a
   register), and its contents in BUFFERP when non-null (zeros when it
   cannot be read).  */
void
frame_register_unwind (struct stack_frame *frame, int regnum, int *optimizedp,
		       int *unavailablep, int *lvalp, CORE_ADDR *addrp,
		       int *realnump, kez_byte *bufferp)
{
  kez_assert (optimizedp != NULL);
  kez_assert (lvalp != NULL);
  kez_assert (addrp != NULL);
  kez_assert (realnump != NULL);

  struct value *value = frame_unwind_register_value (frame, regnum);
  kez_assert (value != NULL);

  *optimizedp = value_optimized_out (value);
  *unavailablep = !value_fully_available (value);
  *lvalp = *value_lval_ref (value);
  *addrp = *lvalp == lval_memory ? value_location_address (value) : 0;
  *realnump = *value_regnum_ref (value);

  if (bufferp != nullptr)
    {
      int size = TYPE_LENGTH (value_type (value));
      if (!*optimizedp && !*unavailablep)
	memcpy (bufferp, value_contents_fetched (value), size);
      else
	memset (bufferp, 0, size);
    }

  register_value_release (value);
}

void
frame_register (struct stack_frame *frame, int regnum, int *optimizedp,
		int *unavailablep, int *lvalp, CORE_ADDR *addrp, int *realnump,
		kez_byte *bufferp)
{
  kez_assert (frame != NULL && frame->next != NULL);
  frame_register_unwind (frame->next, regnum, optimizedp, unavailablep, lvalp,
			 addrp, realnump, bufferp);
}

int
frame_register_read_checked (struct stack_frame *frame, int regnum,
			     kez_byte *buf)
{
  int optimized, unavailable, realnum, lval;
  CORE_ADDR addr;
  frame_register (frame, regnum, &optimized, &unavailable, &lval, &addr,
		  &realnum, buf);
  return !optimized && !unavailable;
}

enum register_status
frame_register_read_status (void *src, int regnum, kez_byte *buf)
{
  struct stack_frame *frame = (struct stack_frame *) src;
  if (!frame_register_read_checked (frame, regnum, buf))
    return REG_ABSENT;
  return REG_KNOWN;
}

void
unwound_register_bytes (struct stack_frame *frame, int regnum, kez_byte *buf)
{
  int optimized, unavailable, realnum, lval;
  CORE_ADDR addr;
  frame_register_unwind (frame, regnum, &optimized, &unavailable, &lval, &addr,
			 &realnum, buf);
  if (optimized)
    error_throw (ERR_OPTIMIZED_OUT, "Register %d was not saved", regnum);
  if (unavailable)
    error_throw (ERR_NOT_AVAILABLE, "Register %d is not available", regnum);
}

void
frame_register_bytes (struct stack_frame *frame, int regnum, kez_byte *buf)
{
  unwound_register_bytes (frame->next, regnum, buf);
}

LONGEST
unwound_register_signed (struct stack_frame *frame, int regnum)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  int size = register_size (kezarch, regnum);
  kez_byte buf[MAX_REGISTER_SIZE];
  unwound_register_bytes (frame, regnum, buf);
  return bytes_to_signed (buf, size, kezarch_byte_order (kezarch));
}

ULONGEST
unwound_register_unsigned (struct stack_frame *frame, int regnum)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  int size = register_size (kezarch, regnum);
  kez_byte buf[MAX_REGISTER_SIZE];
  unwound_register_bytes (frame, regnum, buf);
  return bytes_to_unsigned (buf, size, kezarch_byte_order (kezarch));
}

LONGEST
frame_register_as_signed (struct stack_frame *frame, int regnum)
{
  return unwound_register_signed (frame->next, regnum);
}

ULONGEST
frame_register_unsigned (struct stack_frame *frame, int regnum)
{
  return unwound_register_unsigned (frame->next, regnum);
}

int
frame_register_read_unsigned_if (struct stack_frame *frame, int regnum,
				 ULONGEST *val)
{
  struct value *regval = frame_register_value (frame, regnum);
  if (!value_optimized_out (regval) && value_fully_available (regval))
    {
      struct kezarch *kezarch = frame_unwind_arch (frame->next);
      int size = register_size (kezarch, regnum);
      *val = bytes_to_unsigned (value_contents_fetched (regval), size,
				kezarch_byte_order (kezarch));
      return 1;
    }
  return 0;
}

/* Write BUF as register REGNUM of FRAME where the register lives: the
   memory it was saved in, or the real register of the current thread.
   An error for a register not saved, one that lives nowhere writable, or
   memory that cannot be written.  */
void
frame_register_put (struct stack_frame *frame, int regnum, const kez_byte *buf)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  int realnum, optim, unavail, lval;
  CORE_ADDR addr;

  frame_register (frame, regnum, &optim, &unavail, &lval, &addr, &realnum,
		  nullptr);
  if (optim)
    raise_error ("Attempt to assign to a register that was not saved.");
  switch (lval)
    {
    case lval_memory:
      if (target_memory_write (addr, buf, register_size (kezarch, regnum))
	  != 0)
	error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		     hex_text (addr));
      break;
    case lval_register:
      regcache_cooked_write (current_thread_regcache (), realnum, buf);
      break;
    default:
      raise_error ("Attempt to assign to an unmodifiable value.");
    }
}

/* Refuse, as bad debug information, LEN bytes at OFFSET in the registers
   of KEZARCH from REGNUM on (up to the last one or to one of no size)
   that do not hold them, or a negative REGNUM; WRITING chooses the
   wording.  */
void
frame_registers_span_check (struct kezarch *kezarch, int regnum,
			    CORE_ADDR offset, int len, bool writing)
{
  int numregs = kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch);
  /* The registers from REGNUM on, up to the last or to one of no size,
     must hold LEN bytes past OFFSET.  */
  LONGEST room = -(LONGEST) offset;
  for (int i = regnum; i >= 0 && i < numregs; i++)
    {
      int thissize = register_size (kezarch, i);
      if (thissize == 0)
	break;
      room += thissize;
    }
  if (regnum < 0 || len > room)
    {
      if (writing)
	raise_error ("Bad debug information detected: "
		     "Attempt to write %d bytes to registers.",
		     len);
      raise_error ("Bad debug information detected: "
		   "Attempt to read %d bytes from registers.",
		   len);
    }
}

/* Read LEN bytes at OFFSET in the registers of FRAME from REGNUM on into
   BUF: 1 when all could be read, else 0 with *OPTIMIZEDP or
   *UNAVAILABLEP telling why.  An error when the registers do not hold
   them.  */
int
frame_register_read_bytes (struct stack_frame *frame, int regnum,
			   CORE_ADDR offset, int len, kez_byte *buf,
			   int *optimizedp, int *unavailablep)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  frame_registers_span_check (kezarch, regnum, offset, len, false);

  /* Skip whole registers.  */
  while (offset >= (CORE_ADDR) register_size (kezarch, regnum))
    {
      offset -= register_size (kezarch, regnum);
      regnum++;
    }

  while (len > 0)
    {
      int curr_len = register_size (kezarch, regnum) - offset;
      if (curr_len > len)
	curr_len = len;

      if (curr_len == register_size (kezarch, regnum))
	{
	  int lval, realnum;
	  CORE_ADDR addr;
	  frame_register (frame, regnum, optimizedp, unavailablep, &lval,
			  &addr, &realnum, buf);
	  if (*optimizedp || *unavailablep)
	    return 0;
	}
      else
	{
	  struct value *value = frame_register_value (frame, regnum);
	  *optimizedp = value_optimized_out (value);
	  *unavailablep = !value_fully_available (value);
	  if (*optimizedp || *unavailablep)
	    {
	      register_value_release (value);
	      return 0;
	    }
	  memcpy (buf, value_contents_fetched (value) + offset, curr_len);
	  register_value_release (value);
	}

      buf += curr_len;
      len -= curr_len;
      offset = 0;
      regnum++;
    }

  *optimizedp = 0;
  *unavailablep = 0;
  return 1;
}

/* Write the LEN bytes MYADDR at OFFSET in the registers of FRAME from
   REGNUM on, a partly written register read first and written whole; an
   error when the registers do not hold them or one cannot be written.  */
void
frame_register_write_bytes (struct stack_frame *frame, int regnum,
			    CORE_ADDR offset, int len, const kez_byte *myaddr)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  frame_registers_span_check (kezarch, regnum, offset, len, true);

  while (offset >= (CORE_ADDR) register_size (kezarch, regnum))
    {
      offset -= register_size (kezarch, regnum);
      regnum++;
    }

  while (len > 0)
    {
      int curr_len = register_size (kezarch, regnum) - offset;
      if (curr_len > len)
	curr_len = len;

      if (curr_len == register_size (kezarch, regnum))
	frame_register_put (frame, regnum, myaddr);
      else
	{
	  kez_byte buf[MAX_REGISTER_SIZE];
	  frame_register_bytes (frame, regnum, buf);
	  memcpy (buf + offset, myaddr, curr_len);
	  frame_register_put (frame, regnum, buf);
	}

      myaddr += curr_len;
      len -= curr_len;
      offset = 0;
      regnum++;
    }
}

void
frame_register_unwind_location (struct stack_frame *this_frame, int regnum,
				int *optimizedp, int *lvalp, CORE_ADDR *addrp,
				int *realnump)
{
  kez_assert (this_frame == NULL || this_frame->level >= 0);
  while (this_frame != nullptr)
    {
      int unavailable;
      frame_register_unwind (this_frame, regnum, optimizedp, &unavailable,
			     lvalp, addrp, realnump, nullptr);
      if (*optimizedp)
	break;
      if (*lvalp != lval_register)
	break;
      regnum = *realnump;
      this_frame = frame_next_of (this_frame);
    }
}

struct regcache *
frame_registers_snapshot (struct stack_frame *this_frame)
{
  struct regcache *regcache = regcache_xmalloc_1 (
    frame_get_arch (this_frame), frame_address_space_of (this_frame), 1);
  struct cleanup *cleanups = cleanup_push_regcache_free (regcache);
  regcache_save (regcache, frame_register_read_status, this_frame);
  cleanup_discard_to (cleanups);
  return regcache;
}

/* The source position of FRAME: the call site of the inlined callee when
   FRAME has one (its pc when the callee has no line), else the line of
   the pc (taken inside the block for a caller's frame); empty when the pc
   is unavailable.  */
struct symtab_and_line
find_frame_sal (struct stack_frame *frame)
{
  struct symtab_and_line sal;
  memset (&sal, 0, sizeof (sal));

  if (inlined_callee_count (frame) > 0)
    {
      /* The position is the call site of the inlined callee.  */
      struct symbol *sym;
      struct stack_frame *next_frame = frame_next_of (frame);
      if (next_frame != nullptr)
	sym = frame_function_symbol (next_frame);
      else
	sym = inline_skipped_symbol (inferior_ptid);
      kez_assert (sym);
      if (symbol_line (sym) != 0)
	{
	  sal.symtab = symbol_symtab (sym);
	  sal.line = symbol_line (sym);
	}
      else
	sal.pc = get_frame_pc (frame);
      sal.pspace = frame_program_space_of (frame);
      return sal;
    }

  CORE_ADDR pc;
  if (!get_frame_pc_if_available (frame, &pc))
    return sal;
  int notcurrent = pc != frame_pc_in_block (frame);
  return find_pc_line (pc, notcurrent);
}

/* Pop THIS_FRAME, which is no dummy frame, by writing the registers of
   the frame outside it (past tail-call frames) to the current thread,
   then forget every frame.  An error for the outermost frame.  */
void
pop_frame_registers (struct stack_frame *this_frame)
{
  struct stack_frame *prev_frame = get_prev_frame_always (this_frame);
  if (prev_frame == nullptr)
    raise_error ("Cannot pop the initial frame.");

  /* Tail-call frames have no registers of their own.  */
  while (prev_frame != nullptr && frame_kind_of (prev_frame) == TAILCALL_FRAME)
    prev_frame = get_prev_frame (prev_frame);
  if (prev_frame == nullptr)
    raise_error ("Cannot pop the initial frame.");

  struct regcache *scratch = frame_registers_snapshot (prev_frame);
  struct cleanup *cleanups = cleanup_push_regcache_free (scratch);
  regcache_cpy (current_thread_regcache (), scratch);
  cleanup_run_to (cleanups);

  reinit_frame_cache ();
}

CORE_ADDR
frame_sp (struct stack_frame *this_frame)
{
  struct kezarch *kezarch = frame_get_arch (this_frame);
  if (kezarch_unwind_sp_p (kezarch))
    return kezarch_unwind_sp (kezarch, this_frame->next);
  if (kezarch_sp_regnum (kezarch) >= 0)
    return unwound_register_unsigned (this_frame->next,
				      kezarch_sp_regnum (kezarch));
  raise_internal_error (__FILE__, __LINE__, "Missing unwind SP method");
}

/* ------------------------------------------------------------------ */
/* Frame bases.  */

static void
find_frame_base (struct stack_frame *fi)
{
  /* A base of the frame's own unwinder shares the prologue cache (see
     frame_base_cache_of); its own cache slot stays empty, so that the
     reset releases the shared cache only once.  */
  if (fi->base == nullptr)
    fi->base = frame_base_for_frame (fi);
}

static void **
frame_base_cache_of (struct stack_frame *fi)
{
  if (fi->base->unwind == fi->unwind)
    return &fi->prologue_cache;
  return &fi->base_cache;
}

CORE_ADDR
frame_base_address (struct stack_frame *frame)
{
  if (frame_kind_of (frame) != NORMAL_FRAME)
    return 0;
  find_frame_base (frame);
  return frame->base->this_base (frame, frame_base_cache_of (frame));
}

CORE_ADDR
frame_locals_address (struct stack_frame *frame)
{
  if (frame_kind_of (frame) != NORMAL_FRAME)
    return 0;
  find_frame_base (frame);
  return frame->base->this_locals (frame, frame_base_cache_of (frame));
}

CORE_ADDR
frame_args_address (struct stack_frame *frame)
{
  if (frame_kind_of (frame) != NORMAL_FRAME)
    return 0;
  find_frame_base (frame);
  return frame->base->this_args (frame, frame_base_cache_of (frame));
}

/* ------------------------------------------------------------------ */
/* The unwind loop.  */

static void
remove_prev_frame (void *arg)
{
  struct stack_frame *this_frame = (struct stack_frame *) arg;
  struct stack_frame *prev_frame = this_frame->prev;
  kez_assert (prev_frame != NULL);
  prev_frame->next = nullptr;
  this_frame->prev = nullptr;
}

static void
frame_debug_got_null_frame (struct stack_frame *this_frame, const char *reason)
{
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ get_prev_frame (this_frame=");
      if (this_frame != nullptr)
	stream_printf (stdlog_stream, "%d", this_frame->level);
      else
	stream_printf (stdlog_stream, "<NULL>");
      stream_printf (stdlog_stream, ") -> // %s}\n", reason);
    }
}

/* Make and link the frame outside THIS_FRAME; null when its identity
   repeats one already in the chain.  */
static struct stack_frame *
link_prev_frame (struct stack_frame *this_frame)
{
  struct stack_frame *prev_frame
    = (struct stack_frame *) frame_obstack_zalloc (sizeof *prev_frame);
  prev_frame->level = this_frame->level + 1;
  prev_frame->pspace = this_frame->pspace;
  prev_frame->aspace = this_frame->aspace;

  this_frame->prev = prev_frame;
  prev_frame->next = this_frame;

  struct cleanup *prev_frame_cleanup
    = cleanup_push (remove_prev_frame, this_frame);

  compute_frame_id (prev_frame);
  if (!frame_stash_add (prev_frame))
    {
      if (frame_debug)
	{
	  stream_printf (stdlog_stream, "-> ");
	  fprint_frame (stdlog_stream, nullptr);
	  stream_printf (stdlog_stream, " // this frame has same ID }\n");
	}
      this_frame->stop_reason = UNWIND_SAME_ID;
      prev_frame->next = nullptr;
      this_frame->prev = nullptr;
      cleanup_discard_to (prev_frame_cleanup);
      return nullptr;
    }

  cleanup_discard_to (prev_frame_cleanup);
  return prev_frame;
}

/* The minimal symbol's name at the frame's pc, or null.  */
static const char *
frame_minsym_name (struct stack_frame *frame)
{
  CORE_ADDR pc;
  if (!frame_pc_in_block_if_available (frame, &pc))
    return nullptr;
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
  return msym.minsym != nullptr ? minsym_linkage_name (msym.minsym) : nullptr;
}

static struct stack_frame *
get_prev_frame_if_no_cycle (struct stack_frame *this_frame)
{
  return link_prev_frame (this_frame);
}

/* The frame outside THIS_FRAME, unwound once and cached: null, with the
   reason in THIS_FRAME's stop reason, when the unwinder stops, when the
   frame outside would be inner to this one (but past a split stack's
   "__morestack"), when two frames save the pc in one place, or when it
   repeats a frame already on the chain.  */
static struct stack_frame *
get_prev_frame_always_1 (struct stack_frame *this_frame)
{
  kez_assert (this_frame != NULL);

  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ get_prev_frame_always (this_frame=");
      stream_printf (stdlog_stream, "%d", this_frame->level);
      stream_printf (stdlog_stream, ") ");
    }

  if (this_frame->prev_p)
    {
      if (frame_debug)
	{
	  stream_printf (stdlog_stream, "-> ");
	  fprint_frame (stdlog_stream, this_frame->prev);
	  stream_printf (stdlog_stream, " // cached \n");
	}
      return this_frame->prev;
    }

  if (this_frame->unwind == nullptr)
    frame_unwind_find_by_frame (this_frame, &this_frame->prologue_cache);

  this_frame->prev_p = 1;
  this_frame->stop_reason = UNWIND_NONE;

  /* An inline frame's identity depends on the frame outside it.  */
  if (frame_kind_of (this_frame) == INLINE_FRAME)
    return get_prev_frame_if_no_cycle (this_frame);

  this_frame->stop_reason = this_frame->unwind->stop_reason (
    this_frame, &this_frame->prologue_cache);
  if (this_frame->stop_reason != UNWIND_NONE)
    {
      if (frame_debug)
	{
	  stream_printf (stdlog_stream, "-> ");
	  fprint_frame (stdlog_stream, nullptr);
	  stream_printf (stdlog_stream, " // %s }\n",
			 stop_reason_name (this_frame->stop_reason));
	}
      return nullptr;
    }

  /* The frame outside must not be inner to this one, except where split
     stacks may continue anywhere.  */
  if (frame_kind_of (this_frame) == NORMAL_FRAME
      && this_frame->next->level >= 0
      && frame_kind_of (this_frame->next) == NORMAL_FRAME
      && frame_id_inner (frame_get_arch (this_frame->next),
			 get_frame_id (this_frame),
			 get_frame_id (this_frame->next)))
    {
      const char *name = frame_minsym_name (this_frame);
      if (name == nullptr || strcmp (name, "__morestack") != 0)
	{
	  if (frame_debug)
	    {
	      stream_printf (stdlog_stream, "-> ");
	      fprint_frame (stdlog_stream, nullptr);
	      stream_printf (stdlog_stream, " // this frame ID is inner }\n");
	    }
	  this_frame->stop_reason = UNWIND_INNER_ID;
	  return nullptr;
	}
    }

  /* Two frames cannot share the slot where the pc is saved.  */
  if (this_frame->level > 0
      && kezarch_pc_regnum (frame_get_arch (this_frame)) >= 0
      && frame_kind_of (this_frame) == NORMAL_FRAME
      && (frame_kind_of (this_frame->next) == NORMAL_FRAME
	  || frame_kind_of (this_frame->next) == INLINE_FRAME))
    {
      int optimized, realnum, nrealnum;
      int lval, nlval;
      CORE_ADDR addr, naddr;
      int pc_regnum = kezarch_pc_regnum (frame_get_arch (this_frame));

      frame_register_unwind_location (this_frame, pc_regnum, &optimized, &lval,
				      &addr, &realnum);
      frame_register_unwind_location (frame_next_of (this_frame), pc_regnum,
				      &optimized, &nlval, &naddr, &nrealnum);

      if ((lval == lval_memory && lval == nlval && addr == naddr)
	  || (lval == lval_register && lval == nlval && realnum == nrealnum))
	{
	  if (frame_debug)
	    {
	      stream_printf (stdlog_stream, "-> ");
	      fprint_frame (stdlog_stream, nullptr);
	      stream_printf (stdlog_stream, " // no saved PC }\n");
	    }
	  this_frame->stop_reason = UNWIND_NO_SAVED_PC;
	  this_frame->prev = nullptr;
	  return nullptr;
	}
    }

  return get_prev_frame_if_no_cycle (this_frame);
}

/* The frame outside THIS_FRAME, with no user limits: a memory error or a
   register or memory not available while unwinding ends the chain (null,
   the reason kept in THIS_FRAME); other errors propagate.  */
struct stack_frame *
get_prev_frame_always (struct stack_frame *this_frame)
{
  struct stack_frame *prev_frame = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    prev_frame = get_prev_frame_always_1 (this_frame);
  });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_MEMORY)
	{
	  this_frame->stop_reason = UNWIND_MEMORY_ERROR;
	  if (rec.message != nullptr)
	    this_frame->stop_string = frame_obstack_strdup (rec.message);
	  return nullptr;
	}
      /* An unwinder that needed a register or memory the target could
	 not give (a trace frame that did not collect it) ends the chain
	 as the unwinders' own check would.  */
      if (rec.error == ERR_NOT_AVAILABLE)
	{
	  this_frame->stop_reason = UNWIND_UNAVAILABLE;
	  return nullptr;
	}
      exception_raise (rec);
    }
  return prev_frame;
}

/* Whether the frame is in the program's main function.  */
static int
inside_main_func (struct stack_frame *this_frame)
{
  if (current_program_space == nullptr
      || symfile_objfile_of (current_program_space) == nullptr)
    return 0;
  struct bound_minimal_symbol msymbol = minsym_lookup_by_name (
    main_name (), nullptr, symfile_objfile_of (current_program_space));
  if (msymbol.minsym == nullptr)
    return 0;
  if (minsym_section_index (msymbol.minsym) < 0)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  CORE_ADDR maddr = kezarch_convert_from_func_ptr_addr (
    frame_get_arch (this_frame), bound_minsym_address (msymbol),
    target_current_object);
  return maddr == get_frame_func (this_frame);
}

static int
inside_entry_func (struct stack_frame *this_frame)
{
  CORE_ADDR entry_point;
  if (!objfile_entry_point_query (&entry_point))
    return 0;
  return get_frame_func (this_frame) == entry_point;
}

/* The frame outside THIS_FRAME within the user's limits: null for a
   normal frame inside "main" or the entry function (unless backtraces go
   past them), past the backtrace limit, or for a caller's frame at pc
   0.  */
struct stack_frame *
get_prev_frame (struct stack_frame *this_frame)
{
  CORE_ADDR frame_pc;
  int frame_pc_p;

  kez_assert (this_frame != NULL);
  frame_pc_p = get_frame_pc_if_available (this_frame, &frame_pc);

  if (this_frame->level >= 0 && frame_kind_of (this_frame) == NORMAL_FRAME
      && !backtrace_past_main && frame_pc_p && inside_main_func (this_frame))
    {
      frame_debug_got_null_frame (this_frame, "inside main func");
      return nullptr;
    }

  if ((unsigned int) (this_frame->level + 2) > backtrace_limit)
    {
      frame_debug_got_null_frame (this_frame, "backtrace limit exceeded");
      return nullptr;
    }

  if (this_frame->level >= 0 && frame_kind_of (this_frame) == NORMAL_FRAME
      && !backtrace_past_entry && frame_pc_p && inside_entry_func (this_frame))
    {
      frame_debug_got_null_frame (this_frame, "inside entry func");
      return nullptr;
    }

  if (this_frame->level > 0
      && (frame_kind_of (this_frame) == NORMAL_FRAME
	  || frame_kind_of (this_frame) == INLINE_FRAME)
      && frame_kind_of (this_frame->next) == NORMAL_FRAME && frame_pc_p
      && frame_pc == 0)
    {
      frame_debug_got_null_frame (this_frame, "zero PC");
      return nullptr;
    }

  return get_prev_frame_always (this_frame);
}

/* The frame with identity ID, from the stash or walking out from the
   innermost frame, stopping once ID would be inner to the frame reached;
   null for a null ID or when no frame has it.  */
struct stack_frame *
frame_find_by_ident (struct frame_id id)
{
  if (!frame_id_p (id))
    return nullptr;

  struct stack_frame *frame = frame_stash_find (id);
  if (frame != nullptr)
    return frame;

  for (frame = frame_current ();;)
    {
      struct frame_id self = get_frame_id (frame);
      if (frame_id_eq (id, self))
	return frame;

      struct stack_frame *prev_frame = get_prev_frame (frame);
      if (prev_frame == nullptr)
	return nullptr;

      /* Past the place where ID would be.  */
      if (frame_kind_of (frame) == NORMAL_FRAME
	  && !frame_id_inner (frame_get_arch (frame), id, self)
	  && frame_id_inner (frame_get_arch (prev_frame), id,
			     get_frame_id (prev_frame)))
	return nullptr;
      frame = prev_frame;
    }
}

/* The value of register REGNUM, read as TYPE, in the frame with identity
   ID, which must exist.  */
static struct value *
frame_register_value_by_ident (struct frame_id id, int regnum,
			       struct type *type)
{
  struct stack_frame *frame = frame_find_by_ident (id);
  kez_assert_as (frame != NULL, "value_fetch_lazy", "frame != NULL");
  kez_assert_as (
    !kezarch_convert_register_p (frame_get_arch (frame), regnum, type),
    "value_fetch_lazy",
    "!kezarch_convert_register_p (frame_get_arch (frame), regnum, "
    "type)");
  return frame_register_value (frame, regnum);
}

/* For the "frame" debug output: the level of the frame with identity ID
   (-1 when there is none), and the name (null when it has none) and the
   size in bytes (0) of its register REGNUM.  */
static void
frame_register_describe (struct frame_id id, int regnum, int *level,
			 const char **name, int *size)
{
  struct stack_frame *frame = frame_find_by_ident (id);
  struct kezarch *arch = frame != nullptr ? frame_get_arch (frame) : nullptr;
  *level = frame_level_of (frame);
  *name = arch != nullptr ? register_name_by_number (arch, regnum) : nullptr;
  *size = arch != nullptr ? register_size (arch, regnum) : 0;
}

void
frame_register_value_fetch (struct value *val)
{
  struct value *mark = value_chain_mark ();
  struct value *new_val = val;
  struct type *type = check_typedef (value_type (val));
  while (value_lval_const (new_val) == lval_register && value_lazy (new_val))
    {
      struct frame_id frame_id = *value_frame_id_ref (new_val);
      new_val = frame_register_value_by_ident (
	frame_id, *value_regnum_ref (new_val), type);
      if (value_lval_const (new_val) == lval_register && value_lazy (new_val)
	  && frame_id_eq (*value_frame_id_ref (new_val), frame_id))
	raise_internal_error (__FILE__, __LINE__,
			      "infinite loop while fetching a register");
    }
  if (value_lazy (new_val))
    value_fetch_lazy (new_val);
  if (value_optimized_out (new_val))
    value_set_optimized_out (val, 1);
  else
    {
      value_set_lazy (val, 0);
      value_contents_copy_fetched (val, value_embedded_offset_of (val),
				   new_val, value_embedded_offset_of (new_val),
				   type->length);
    }

  if (frame_debug)
    {
      int level, size;
      const char *rname;
      frame_register_describe (*value_frame_id_ref (val),
			       *value_regnum_ref (val), &level, &rname, &size);
      stream_printf (stdlog_stream,
		     "{ value_fetch_lazy "
		     "(frame=%d,regnum=%d(%s),...) ",
		     level, *value_regnum_ref (val),
		     rname != nullptr ? rname : "");
      stream_printf (stdlog_stream, "->");
      if (value_optimized_out (new_val))
	{
	  stream_printf (stdlog_stream, " ");
	  print_optimized_out_text (new_val, stdlog_stream);
	}
      else
	{
	  if (value_lval_const (new_val) == lval_register)
	    stream_printf (stdlog_stream, " register=%d",
			   *value_regnum_ref (new_val));
	  else if (value_lval_const (new_val) == lval_memory)
	    stream_printf (
	      stdlog_stream, " address=%s",
	      hex_string ((LONGEST) value_location_address (new_val)));
	  else
	    stream_printf (stdlog_stream, " computed");
	  stream_printf (stdlog_stream, " bytes=[");
	  const kez_byte *buf = value_contents_fetched (new_val);
	  for (int i = 0; i < size; i++)
	    stream_printf (stdlog_stream, "%02x", buf[i]);
	  stream_printf (stdlog_stream, "]");
	}
      stream_printf (stdlog_stream, " }\n");
    }
  value_free_back_to_mark (mark);
}

enum unwind_stop_reason
get_frame_unwind_stop_reason (struct stack_frame *frame)
{
  get_prev_frame_always (frame);
  kez_assert (frame->prev_p);
  return frame->stop_reason;
}

/* The words for the user of why the unwinding stopped at REASON; an
   internal error for a value that names no reason.  */
const char *
unwind_stop_reason_to_string (enum unwind_stop_reason reason)
{
  switch (reason)
    {
    case UNWIND_NONE:
      return "no reason";
    case UNWIND_NULL_ID:
      return "unwinder did not report frame ID";
    case UNWIND_OUTERMOST:
      return "outermost";
    case UNWIND_UNAVAILABLE:
      return "not enough registers or memory available to unwind further";
    case UNWIND_INNER_ID:
      return "previous frame inner to this frame (corrupt stack?)";
    case UNWIND_SAME_ID:
      return "previous frame identical to this frame (corrupt stack?)";
    case UNWIND_NO_SAVED_PC:
      return "frame did not save the PC";
    case UNWIND_MEMORY_ERROR:
      return "memory error while unwinding";
    default:
      raise_internal_error (__FILE__, __LINE__, "Invalid frame stop reason");
    }
}

const char *
frame_stop_reason_string (struct stack_frame *fi)
{
  kez_assert (fi->prev_p);
  kez_assert (fi->prev == NULL);
  if (fi->stop_string != nullptr)
    return fi->stop_string;
  return unwind_stop_reason_to_string (fi->stop_reason);
}

/* ------------------------------------------------------------------ */
/* Memory.  */

void
frame_read_memory (struct stack_frame *, CORE_ADDR addr, kez_byte *buf,
		   int len)
{
  if (target_memory_read (addr, buf, len) != 0)
    error_throw (ERR_MEMORY, "Cannot access memory at address %s",
		 hex_text (addr));
}

int
frame_read_memory_safe (struct stack_frame *, CORE_ADDR addr, kez_byte *buf,
			int len)
{
  return target_memory_read (addr, buf, len) == 0;
}

LONGEST
frame_read_memory_signed (struct stack_frame *this_frame, CORE_ADDR addr,
			  int len)
{
  kez_byte buf[sizeof (LONGEST)];
  kez_assert (len <= (int) sizeof (buf));
  frame_read_memory (this_frame, addr, buf, len);
  return bytes_to_signed (buf, len,
			  kezarch_byte_order (frame_get_arch (this_frame)));
}

ULONGEST
frame_read_memory_unsigned (struct stack_frame *this_frame, CORE_ADDR addr,
			    int len)
{
  kez_byte buf[sizeof (ULONGEST)];
  kez_assert (len <= (int) sizeof (buf));
  frame_read_memory (this_frame, addr, buf, len);
  return bytes_to_unsigned (buf, len,
			    kezarch_byte_order (frame_get_arch (this_frame)));
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static struct cmd_list_element *set_backtrace_cmdlist;
static struct cmd_list_element *show_backtrace_cmdlist;

static void
set_backtrace_cmd (char *, int)
{
  print_cmd_help_list (set_backtrace_cmdlist, "set backtrace ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_backtrace_cmd (char *, int from_tty)
{
  print_show_list (show_backtrace_cmdlist, from_tty, "show backtrace ");
}

static void
show_frame_debug (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file, "Frame debugging is %s.\n", value);
}

static void
show_backtrace_past_main (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf (file,
		 "Whether backtraces should continue past \"main\" "
		 "is %s.\n",
		 value);
}

static void
show_backtrace_past_entry (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Whether backtraces should continue past the entry "
		 "point of a program is %s.\n",
		 value);
}

static void
show_backtrace_limit (struct ui_file *file, int, struct cmd_list_element *,
		      const char *value)
{
  stream_printf (file,
		 "An upper bound on the number of backtrace levels "
		 "is %s.\n",
		 value);
}

static void
frame_observer_target_changed (struct target_vector *)
{
  reinit_frame_cache ();
}

/* The frames' storage, the forgetting of every frame when the target
   changes, and the "set backtrace" and "show backtrace" settings
   (past-main, past-entry, limit) with the frame debug setting.  */
void
_initialize_frame (void)
{
  frame_obstack_ensure ();
  observer_attach_target_changed (frame_observer_target_changed);

  install_prefix_cmd ("backtrace", COMMAND_MAINTENANCE, set_backtrace_cmd,
		      "Set backtrace specific variables.\n"
		      "Configure backtrace variables such as the backtrace "
		      "limit",
		      &set_backtrace_cmdlist, "set backtrace ", 0,
		      &set_commands);
  install_prefix_cmd ("backtrace", COMMAND_MAINTENANCE, show_backtrace_cmd,
		      "Show backtrace specific variables\n"
		      "Show backtrace variables such as the backtrace limit",
		      &show_backtrace_cmdlist, "show backtrace ", 0,
		      &show_commands);

  install_setshow_boolean_cmd (
    "past-main", COMMAND_OBSCURE, &backtrace_past_main,
    "Set whether backtraces should continue past "
    "\"main\".",
    "Show whether backtraces should continue past "
    "\"main\".",
    "Normally the caller of \"main\" is not of "
    "interest, so KEZ will terminate\nthe backtrace "
    "at \"main\".  Set this variable if you need to "
    "see the rest\nof the stack trace.",
    nullptr, show_backtrace_past_main, &set_backtrace_cmdlist,
    &show_backtrace_cmdlist);

  install_setshow_boolean_cmd (
    "past-entry", COMMAND_OBSCURE, &backtrace_past_entry,
    "Set whether backtraces should continue past "
    "the entry point of a program.",
    "Show whether backtraces should continue past "
    "the entry point of a program.",
    "Normally there are no callers beyond the entry "
    "point of a program, so KEZ\nwill terminate the "
    "backtrace there.  Set this variable if you need "
    "to see\nthe rest of the stack trace.",
    nullptr, show_backtrace_past_entry, &set_backtrace_cmdlist,
    &show_backtrace_cmdlist);

  install_setshow_uinteger_cmd ("limit", COMMAND_OBSCURE, &backtrace_limit,
				"Set an upper bound on the number of "
				"backtrace levels.",
				"Show the upper bound on the number of "
				"backtrace levels.",
				"No more than the specified number of frames "
				"can be displayed or examined.\nLiteral "
				"\"unlimited\" or zero means no limit.",
				nullptr, show_backtrace_limit,
				&set_backtrace_cmdlist,
				&show_backtrace_cmdlist);

  install_setshow_zuinteger_cmd (
    "frame", COMMAND_MAINTENANCE, &frame_debug, "Set frame debugging.",
    "Show frame debugging.",
    "When non-zero, frame specific internal "
    "debugging is enabled.",
    nullptr, show_frame_debug, &set_debug_commands, &show_debug_commands);
}
