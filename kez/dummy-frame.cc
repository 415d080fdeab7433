/* The dummy frames that calls into the program leave on its stack, and
   their unwinder.  */

#include "defs.h"
#include "dummy-frame.h"

#include <vector>

#include "cleanups.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "frame-unwind.h"
#include "frame.h"
#include "init.h"
#include "kezarch.h"
#include "observers.h"
#include "regcache.h"
#include "thread-list.h"
#include "ui-file.h"
#include "utils.h"

struct regcache *
call_stop_snapshot_registers (struct call_stop_snapshot *s)
{
  return s->registers;
}

void
call_stop_snapshot_discard (struct call_stop_snapshot *s)
{
  regcache_release (s->registers);
  delete s;
}

/* ------------------------------------------------------------------ */
/* The dummy-frame stack.  */

struct dummy_frame
{
  struct dummy_frame *next;
  struct frame_id id;
  struct call_stop_snapshot *caller;
  /* The thread that made the call.  */
  struct ptid ptid;
};

static struct dummy_frame *dummy_frame_stack = nullptr;

/* Push the dummy frame ID that a call into the program made in the
   current thread, with CALLER, the registers and state from before the
   call, which the stack now owns (freed when the frame is dropped).  The
   newest call is first, so the unwinder and the searches find it first.  */
void
dummy_frame_add (struct call_stop_snapshot *caller, struct frame_id id)
{
  struct dummy_frame *d = new dummy_frame;
  d->next = dummy_frame_stack;
  d->id = id;
  d->caller = caller;
  d->ptid = inferior_ptid;
  dummy_frame_stack = d;
}

static struct dummy_frame **
dummy_frame_link (struct frame_id id)
{
  struct dummy_frame **link = &dummy_frame_stack;
  while (*link != nullptr && !frame_id_eq ((*link)->id, id))
    link = &(*link)->next;
  return link;
}

static void
dummy_frame_unlink (struct dummy_frame **link)
{
  struct dummy_frame *d = *link;
  *link = d->next;
  if (d->caller != nullptr)
    call_stop_snapshot_discard (d->caller);
  delete d;
}

int
dummy_frame_present (struct frame_id id)
{
  return *dummy_frame_link (id) != nullptr;
}

/* The dummy frame ID, which must be on the stack.  */
static struct dummy_frame *
dummy_frame_on_stack (struct frame_id id)
{
  struct dummy_frame *d = *dummy_frame_link (id);
  if (d == nullptr)
    raise_internal_error (__FILE__, __LINE__, "dp != NULL");
  return d;
}

struct call_stop_snapshot *
dummy_frame_caller (struct frame_id id)
{
  return dummy_frame_on_stack (id)->caller;
}

void
dummy_frame_caller_restored (struct frame_id id)
{
  dummy_frame_on_stack (id)->caller = nullptr;
}

void
dummy_frame_drop (struct frame_id id)
{
  struct dummy_frame **link = dummy_frame_link (id);
  if (*link != nullptr)
    dummy_frame_unlink (link);
}

/* The newest dummy frame of process PID: sets *ID and *PTID, the thread
   that made the call, and returns 1, or returns 0 when the process has
   none.  Frames of threads that have exited or are no longer known are
   dropped on the way, with their snapshots.  */
int
dummy_frame_newest_of_process (int pid, struct frame_id *id, struct ptid *ptid)
{
  struct dummy_frame **link = &dummy_frame_stack;
  while (*link != nullptr)
    {
      struct dummy_frame *d = *link;
      if (d->ptid.pid != pid)
	{
	  link = &d->next;
	  continue;
	}
      struct thread_record *tp = thread_by_ptid (d->ptid);
      if (tp == nullptr || tp->state == THREAD_EXITED)
	{
	  dummy_frame_unlink (link);
	  continue;
	}
      *id = d->id;
      *ptid = d->ptid;
      return 1;
    }
  return 0;
}

static void
dummy_frames_clear (struct target_vector *, int)
{
  while (dummy_frame_stack != nullptr)
    dummy_frame_unlink (&dummy_frame_stack);
}

/* The unwinder of dummy frames: the caller's registers come from the
   snapshot taken before the call.  */

struct dummy_frame_cache
{
  struct frame_id id;
  struct regcache *registers;
};

/* Whether FRAME is a dummy frame: the architecture's dummy id of FRAME
   names a frame on the stack whose caller's snapshot is still there.  If
   so, *THIS_CACHE gets the id and the snapshot's registers, which the
   unwinder reads FRAME's caller from; an architecture without a dummy id
   has no dummy frames.  */
static int
dummy_frame_sniffer (const struct frame_unwinder *, struct stack_frame *frame,
		     void **this_cache)
{
  if (dummy_frame_stack == nullptr)
    return 0;
  struct kezarch *arch = frame_get_arch (frame);
  if (!kezarch_dummy_id_p (arch))
    return 0;
  struct frame_id id = kezarch_dummy_id (arch, frame);
  for (struct dummy_frame *d = dummy_frame_stack; d != nullptr; d = d->next)
    if (d->caller != nullptr && frame_id_eq (d->id, id))
      {
	struct dummy_frame_cache *cache = new dummy_frame_cache;
	cache->id = id;
	cache->registers = call_stop_snapshot_registers (d->caller);
	*this_cache = cache;
	return 1;
      }
  return 0;
}

static void
dummy_frame_this_id (struct stack_frame *, void **this_cache,
		     struct frame_id *this_id)
{
  if (*this_cache == nullptr)
    raise_internal_error (__FILE__, __LINE__, "cache != NULL");
  *this_id = static_cast<struct dummy_frame_cache *> (*this_cache)->id;
}

static struct value *
dummy_frame_prev_register (struct stack_frame *frame, void **this_cache,
			   int regnum)
{
  if (*this_cache == nullptr)
    raise_internal_error (__FILE__, __LINE__, "cache != NULL");
  struct dummy_frame_cache *cache
    = static_cast<struct dummy_frame_cache *> (*this_cache);
  struct kezarch *arch = frame_get_arch (frame);
  std::vector<kez_byte> buf (register_size (arch, regnum));
  regcache_cooked_read (cache->registers, regnum, buf.data ());
  return unwound_value_bytes (frame, regnum, buf.data ());
}

static void
dummy_frame_dealloc (struct stack_frame *, void *this_cache)
{
  delete static_cast<struct dummy_frame_cache *> (this_cache);
}

extern const struct frame_unwinder dummy_frame_unwind = {
  DUMMY_FRAME,
  frame_default_stop_reason,
  dummy_frame_this_id,
  dummy_frame_prev_register,
  nullptr,
  dummy_frame_sniffer,
  dummy_frame_dealloc,
  nullptr,
};

/* "maintenance print dummy-frames [FILE]": each dummy frame, newest
   first, with its id, to standard output or to FILE, which is made anew;
   a file that cannot be opened is an error.  */
static void
maintenance_print_dummy_frames (char *args, int)
{
  struct ui_file *file = stdout_stream;
  struct cleanup *mark = nullptr;
  if (args != nullptr && *args != '\0')
    {
      file = stream_open_file (args, "w");
      if (file == nullptr)
	raise_system_error ("maintenance print dummy-frames");
      mark = cleanup_push_stream_delete (file);
    }
  for (struct dummy_frame *d = dummy_frame_stack; d != nullptr; d = d->next)
    {
      stream_printf (file, "%p:", (void *) d);
      stream_printf (file, " id=");
      frame_ident_print (file, d->id);
      stream_printf (file, "\n");
    }
  if (mark != nullptr)
    cleanup_run_to (mark);
}

void
_initialize_dummy_frame (void)
{
  install_cmd ("dummy-frames", COMMAND_MAINTENANCE,
	       maintenance_print_dummy_frames,
	       "Print the contents of the internal dummy-frame stack.",
	       &maintenance_print_commands);
  observer_attach_inferior_created (dummy_frames_clear);
}
