/* Exceptions and catchers.  */
#include "exceptions.h"
#include "utils.h"
#include "worker-pool.h"
#include "ui-file.h"

const struct exception_record exception_none = { 0, ERR_NONE, nullptr };

/* The innermost catcher, or null.  */
static struct catcher *current_catcher;

/* Slot DEPTH-1 holds the message of the last throw made while the chain
   had DEPTH catchers.  The array only grows.  */
static char **message_slots;
static int message_slots_capacity;

int
catcher_depth (void)
{
  int depth = 0;
  for (struct catcher *c = current_catcher; c != nullptr; c = c->prev)
    depth++;
  return depth;
}

struct catcher *
catcher_push (struct exception_record *rec, return_mask mask)
{
  *rec = exception_none;
  struct catcher *c
    = (struct catcher *) mem_zalloc_checked (sizeof (struct catcher));
  c->exception = rec;
  c->mask = mask;
  c->saved_cleanup_chain = cleanup_chain_save ();
  c->prev = current_catcher;
  current_catcher = c;
  return c;
}

void
catcher_pop (void)
{
  struct catcher *c = current_catcher;
  if (c == nullptr)
    return;
  current_catcher = c->prev;
  cleanup_chain_restore (c->saved_cleanup_chain);
  mem_free (c);
}

void
catch_exceptions_run (struct exception_record *rec, return_mask mask,
		      function_view<void ()> body)
{
  /* A helper thread raises no errors of ours: it gives its item up
     instead (throw_it), and that passes every catcher.  The catchers and
     cleanups stay the main thread's.  */
  if (on_worker_thread ())
    {
      *rec = exception_none;
      body ();
      return;
    }
  struct catcher *c = catcher_push (rec, mask);
  try
    {
      body ();
    }
  catch (const kez_exception &ex)
    {
      /* The throw already ran the cleanups pushed under this catcher.  */
      if (current_catcher == c)
	catcher_pop ();
      const exception_record thrown = ex.record ();
      if ((mask & RETURN_MASK (thrown.reason)) == 0)
	/* Pass it on: the throw runs the cleanups of the next region out
	   and reaches the next catcher.  */
	exception_raise (thrown);
      *rec = thrown;
      return;
    }
  catch (...)
    {
      /* A foreign C++ exception: unwind our own state the same way before
	 it leaves this region.  */
      cleanup_run_to (cleanup_sentinel ());
      if (current_catcher == c)
	catcher_pop ();
      throw;
    }
  catcher_pop ();
}

void (*error_begin_hook) (void);

void
exception_raise (struct exception_record rec)
{
  /* A quit serves the interrupt.  An error does not: one that a catcher
     takes on the way (a frame's argument that cannot be read, a guess of
     an unwinder) must leave the user's interrupt to the next check.  */
  if (ground_floor != nullptr && rec.reason == EXC_REASON_QUIT)
    ground_floor->quit_flag_clear ();
  quit_immediately_depth = 0;
  /* Each catcher swapped in an empty chain when it was opened, so this runs
     exactly the cleanups pushed since the innermost one.  */
  cleanup_run_to (cleanup_sentinel ());
  if (current_catcher != nullptr)
    *current_catcher->exception = rec;
  throw kez_exception (rec);
}

void
throw_it (enum return_reason reason, enum errors error, const char *fmt,
	  va_list ap)
{
  /* The catchers and cleanups are the main thread's.  */
  worker_give_up_if_helper ();
  int depth = catcher_depth ();
  kez_assert (depth > 0);

  /* Format before freeing the old message at this depth, so a message may
     be built from the text of the one it replaces.  */
  char *new_message = format_to_new_string_va (fmt, ap);

  if (depth > message_slots_capacity)
    {
      int old_capacity = message_slots_capacity;
      message_slots_capacity = depth + 10;
      message_slots = (char **) mem_realloc_checked (
	message_slots, sizeof (char *) * message_slots_capacity);
      for (int i = old_capacity; i < message_slots_capacity; i++)
	message_slots[i] = nullptr;
    }

  mem_free (message_slots[depth - 1]);
  message_slots[depth - 1] = new_message;

  struct exception_record rec;
  rec.reason = reason;
  rec.error = error;
  rec.message = new_message;
  exception_raise (rec);
}

void
error_throw_va (enum errors error, const char *fmt, va_list ap)
{
  throw_it (EXC_REASON_ERROR, error, fmt, ap);
}

void
error_throw (enum errors error, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  throw_it (EXC_REASON_ERROR, error, fmt, ap);
}

void
quit_throw_va (const char *fmt, va_list ap)
{
  throw_it (EXC_REASON_QUIT, ERR_NONE, fmt, ap);
}

/* Flush pending output before an error message.  */
static void
print_flush (void)
{
  if (ground_floor != nullptr)
    ground_floor->terminal_ours ();
  pager_wrap_point ("");
  stream_flush (stdout_stream);
  stream_flush (stderr_stream);
  if (error_begin_hook != nullptr)
    error_begin_hook ();
}

static void
print_exception (struct ui_file *file, const struct exception_record &e)
{
  /* Every piece that ends in a newline goes out raw; the last one through
     the pager.  */
  const char *start = e.message;
  const char *end;
  while ((end = strchr (start, '\n')) != nullptr)
    {
      end++;
      stream_write (file, start, end - start);
      start = end;
    }
  stream_puts_paged (start, file);
  stream_puts_paged ("\n", file);

  if (e.reason != EXC_REASON_QUIT && e.reason != EXC_REASON_ERROR)
    raise_internal_error (__FILE__, __LINE__, "Bad switch.");
}

void
exception_report (struct ui_file *stream, struct exception_record rec)
{
  if (rec.reason < 0 && rec.message != nullptr)
    {
      print_flush ();
      print_exception (stream, rec);
    }
}

void
exception_fprintf (struct ui_file *stream, struct exception_record rec,
		   const char *prefix_fmt, ...)
{
  if (rec.reason < 0 && rec.message != nullptr)
    {
      print_flush ();
      va_list ap;
      va_start (ap, prefix_fmt);
      stream_vprintf_paged (stream, prefix_fmt, ap);
      va_end (ap);
      print_exception (stream, rec);
    }
}
