/* The current target as the layers below the target stack reach it:
   the merged view of the stack and the questions it answers, the whole
   and the checked memory transfers with their errors, the section
   tables' entries, and the hooks the target stack installs.  */
#include "current-target.h"
#include "utils.h"
#include "exceptions.h"
#include "ui-out.h"
#include "ui-file.h"
#include "kezarch.h"
#include "progspace.h"
#include "target-bytes.h"
#include "thread-list.h"
#include "common/print-utils.h"

#include <cstring>

// The view's beneath pointer leads to the real targets. The searches and the memory helpers start
// there, while the one-line wrappers call a method of the view and pass the view itself as its
// first argument.
struct target_vector current_target;
struct target_vector *target_current_object;
unsigned int target_debug_level = 0;
int may_write_registers = 1;
struct bfd *core_bfd;

// Names just the two failure codes. TARGET_XFER_OK and TARGET_XFER_EOF come out as "<unknown>"
// too, which is why memory_error_text prints the number beside the name.
const char *
xfer_status_text (enum target_xfer_status status)
{
  switch (status)
    {
    case TARGET_XFER_E_IO:
      return "TARGET_XFER_E_IO";
    case TARGET_XFER_UNAVAILABLE:
      return "TARGET_XFER_UNAVAILABLE";
    default:
      return "<unknown>";
    }
}

const char *
target_xfer_status_name (enum target_xfer_status status)
{
  return xfer_status_text (status);
}

/* Section tables.  */

struct target_section_table *
program_space_section_table (struct program_space *pspace)
{
  // The table is zero-filled, so both of its pointers start null and section_table_count gives 0
  // before anything is added.
  if (pspace->target_sections == nullptr)
    pspace->target_sections
      = (struct target_section_table *) mem_zalloc_checked (
	sizeof (struct target_section_table));
  return pspace->target_sections;
}

int
section_table_count (const struct target_section_table *table)
{
  return table == nullptr ? 0 : table->sections_end - table->sections;
}

// Frees the entries before the table that points to them. The function gets the table alone and
// cannot clear the program space's pointer to it, so the caller must drop that pointer or
// program_space_section_table will hand out freed memory.
void
target_section_table_free (struct target_section_table *table)
{
  if (table == nullptr)
    return;
  mem_free (table->sections);
  mem_free (table);
}

int
resize_section_table (struct target_section_table *table, int change)
{
  // The count has to be taken before the reallocation, which may move the array and leave
  // sections_end pointing into the old block.
  int old_count = section_table_count (table);
  int new_count = old_count + change;
  if (new_count > 0)
    {
      // Added entries are not initialised. With 3 entries and a CHANGE of 2 the array grows to 5
      // and 3 is returned, which is the index of the first entry the caller must fill. Pointers
      // into the old array may be stale afterwards.
      table->sections = (struct target_section *) mem_realloc_checked (
	table->sections, sizeof (struct target_section) * new_count);
      table->sections_end = table->sections + new_count;
    }
  else
    {
      // Reached when the shrink takes away every entry, such as 3 entries with a CHANGE of -3.
      // Both pointers become null, the same empty state a new table has.
      mem_free (table->sections);
      table->sections = table->sections_end = nullptr;
    }
  return old_count;
}

int
build_section_table (struct bfd *abfd, struct target_section **start,
		     struct target_section **end)
{
  unsigned count = bfd_count_sections (abfd);
  // *START must be null or a heap block on entry, because it is freed before being replaced. The
  // spare element keeps the allocation from having size zero when ABFD has no sections.
  mem_free (*start);
  *start = (struct target_section *) mem_calloc_checked (
    count + 1, sizeof (struct target_section));
  struct target_section *p = *start;
  for (asection *asect = abfd->sections; asect != nullptr; asect = asect->next)
    {
      kez_assert (abfd == asect->owner);
      // Sections without SEC_ALLOC occupy no memory in the program, so they get no entry and the
      // result may hold fewer entries than the section count.
      if ((bfd_section_flags (asect) & SEC_ALLOC) == 0)
	continue;
      // Checked before the slot is filled, so a section list longer than the count BFD gave stops
      // here and does not run past the array.
      if ((unsigned) (p - *start) >= count)
	raise_internal_error (__FILE__, __LINE__,
			      "failed internal consistency check");
      // Entries built here belong to nobody yet; the owner is passed separately when they are
      // added through add_target_sections.
      p->owner = nullptr;
      p->the_bfd_section = asect;
      p->addr = bfd_section_vma (asect);
      // The end address is exclusive: a section at 0x1000 of size 0x200 gets the range 0x1000 to
      // 0x1200.
      p->endaddr = p->addr + bfd_section_size (asect);
      p++;
    }
  *end = p;
  return 0;
}

/* The merged view's answers.  */
/* Whether a target on the stack answers yes to the query HAS.  */
static int
any_target_has (int (*target_vector::*has) (struct target_vector *))
{
  // The walk begins below the merged view, so each real target is asked about itself, from the top
  // down, and the first yes ends it.
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if ((t->*has) (t))
      return 1;
  return 0;
}

int
target_any_has_memory (void)
{
  return any_target_has (&target_vector::to_has_memory);
}

int
target_any_has_stack (void)
{
  return any_target_has (&target_vector::to_has_stack);
}

int
target_any_has_registers (void)
{
  return any_target_has (&target_vector::to_has_registers);
}

int
target_any_has_execution_for (struct ptid ptid)
{
  // A loop of its own, since to_has_execution also takes a thread and so does not fit the member
  // type any_target_has accepts.
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if (t->to_has_execution (t, ptid))
      return 1;
  return 0;
}

int
target_has_execution_current (void)
{
  return target_any_has_execution_for (inferior_ptid);
}

int
target_can_async_p (void)
{
  return current_target.to_can_async_p (&current_target);
}

void
target_terminal_ours_for_output (void)
{
  current_target.to_terminal_ours_for_output (&current_target);
}

void
target_terminal_inferior (void)
{
  // When the target can run asynchronously and the debugger is not waiting for the program, the
  // terminal stays where it is, so the user can go on typing commands.
  if (current_target.to_can_async_p (&current_target) && !sync_execution)
    return;
  current_target.to_terminal_inferior (&current_target);
}

struct ptid
target_ada_task_ptid (long lwp, long thread)
{
  return current_target.to_ada_task_ptid (&current_target, lwp, thread);
}

int
target_min_fast_tracepoint_insn_len (void)
{
  return current_target.to_get_min_fast_tracepoint_insn_len (&current_target);
}

void
target_prepare_to_store (struct regcache *regcache)
{
  current_target.to_prepare_to_store (&current_target, regcache);
}

int
target_thread_alive (struct ptid ptid)
{
  int retval = current_target.to_thread_alive (&current_target, ptid);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_thread_alive (%d) = %d\n",
		   (int) ptid.pid, retval);
  return retval;
}

void
target_find_new_threads (void)
{
  current_target.to_find_new_threads (&current_target);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_find_new_threads ()\n");
}

int
target_get_tib_address (struct ptid ptid, CORE_ADDR *addr)
{
  return current_target.to_get_tib_address (&current_target, ptid, addr);
}

struct address_space *
target_thread_address_space (struct ptid ptid)
{
  struct address_space *aspace
    = current_target.to_thread_address_space (&current_target, ptid);
  // Callers may use the result without a null check; a target that gives no address space fails
  // here.
  kez_assert (aspace != NULL);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_thread_address_space (%s) = %d\n",
		   target_ptid_to_string (ptid),
		   address_space_number (aspace));
  return aspace;
}

struct kezarch *
target_thread_arch (struct ptid ptid)
{
  return current_target.to_thread_architecture (&current_target, ptid);
}

const char *
target_ptid_to_string (struct ptid ptid)
{
  return current_target.to_pid_to_str (&current_target, ptid);
}

int
target_trace_state_variable_value (int number, LONGEST *value)
{
  return current_target.to_get_trace_state_variable_value (&current_target,
							   number, value);
}

/* The unwinders a target of the stack supplies, or null.  */
const struct frame_unwinder *
target_frame_unwinder (void)
{
  return current_target.to_get_unwinder (&current_target);
}

const struct frame_unwinder *
target_frame_tailcall_unwinder (void)
{
  return current_target.to_get_tailcall_unwinder (&current_target);
}

/* The description the targets of the stack give, the topmost first.  */
const struct target_desc *
target_read_description (struct target_vector *target)
{
  // Dispatches on TARGET and not on current_target, so the caller chooses where in the stack the
  // question starts.
  return target->to_read_description (target);
}

/* Read LEN bytes of OBJECT at OFFSET into BUF by as many partial
   transfers as it takes; returns LEN, fewer when the object ends, -1 on
   an error.  A quit may come between transfers.  */
LONGEST
target_read_whole (struct target_vector *ops, enum target_object object,
		   const char *annex, kez_byte *buf, ULONGEST offset,
		   LONGEST len)
{
  // A partial transfer may move fewer bytes than asked, so buffer, offset and remaining length all
  // advance by the running total. For LEN 10 with 6 bytes moved first, the next request is 4 bytes
  // at OFFSET + 6.
  LONGEST xfered_total = 0;
  while (xfered_total < len)
    {
      ULONGEST xfered_partial = 0;
      enum target_xfer_status status = target_stack_ops->xfer_partial (
	ops, object, annex, buf + xfered_total, nullptr, offset + xfered_total,
	len - xfered_total, &xfered_partial);
      if (status == TARGET_XFER_EOF)
	return xfered_total;
      // The count of bytes already moved is lost here, though they remain in BUF. Only the end of
      // the object gives a short count.
      if (status != TARGET_XFER_OK)
	return -1;
      xfered_total += xfered_partial;
      QUIT;
    }
  return len;
}

/* Write LEN bytes of OBJECT at OFFSET as target_read_whole reads, calling
   PROGRESS with CONTEXT first with 0, then with each transfer's length;
   returns as target_read_whole does.  */
LONGEST
target_write_with_progress (struct target_vector *ops,
			    enum target_object object, const char *annex,
			    const kez_byte *buf, ULONGEST offset, LONGEST len,
			    target_write_progress_ftype *progress,
			    void *context)
{
  LONGEST xfered_total = 0;
  // The opening call with 0 is made even when LEN is 0, so a progress display can set itself up
  // before any data moves.
  if (progress != nullptr)
    progress (0, context);
  while (xfered_total < len)
    {
      ULONGEST xfered_partial = 0;
      enum target_xfer_status status = target_stack_ops->xfer_partial (
	ops, object, annex, nullptr, buf + xfered_total, offset + xfered_total,
	len - xfered_total, &xfered_partial);
      if (status == TARGET_XFER_EOF)
	return xfered_total;
      if (status != TARGET_XFER_OK)
	return -1;
      // PROGRESS gets the size of this piece, not the total, so a callback that shows a total must
      // add the pieces up itself.
      if (progress != nullptr)
	progress (xfered_partial, context);
      xfered_total += xfered_partial;
      QUIT;
    }
  return len;
}

LONGEST
target_write_whole (struct target_vector *ops, enum target_object object,
		    const char *annex, const kez_byte *buf, ULONGEST offset,
		    LONGEST len)
{
  return target_write_with_progress (ops, object, annex, buf, offset, len,
				     nullptr, nullptr);
}

// Turns a whole transfer into success or failure: a short count and an error both become -1, and
// BUFFER may then be partly filled. A LENGTH of 0 succeeds without asking any target.
static int
memory_read_kind (enum target_object object, CORE_ADDR addr, kez_byte *buffer,
		  ssize_t length)
{
  if (target_read_whole (current_target.beneath, object, nullptr, buffer, addr,
			 length)
      == length)
    return 0;
  return -1;
}

int
target_memory_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  return memory_read_kind (TARGET_OBJECT_MEMORY, addr, buffer, length);
}

int
target_raw_memory_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  return memory_read_kind (TARGET_OBJECT_RAW_MEMORY, addr, buffer, length);
}

int
target_stack_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  return memory_read_kind (TARGET_OBJECT_STACK_MEMORY, addr, buffer, length);
}

int
target_code_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  return memory_read_kind (TARGET_OBJECT_CODE_MEMORY, addr, buffer, length);
}

// On -1 some of the bytes may already have been written, since the pieces before the failure are
// not undone.
static int
memory_write_kind (enum target_object object, CORE_ADDR addr,
		   const kez_byte *bytes, ssize_t length)
{
  if (target_write_whole (current_target.beneath, object, nullptr, bytes, addr,
			  length)
      == length)
    return 0;
  return -1;
}

int
target_memory_write (CORE_ADDR addr, const kez_byte *bytes, ssize_t length)
{
  return memory_write_kind (TARGET_OBJECT_MEMORY, addr, bytes, length);
}

int
target_raw_memory_write (CORE_ADDR addr, const kez_byte *bytes, ssize_t length)
{
  return memory_write_kind (TARGET_OBJECT_RAW_MEMORY, addr, bytes, length);
}

/* Read a string of at most LIMIT bytes at ADDR into a new buffer in
   *STRING the caller frees, ending after its NUL when one comes; returns
   the bytes read, a NUL is put after them uncounted.  *ERROR, when not
   null, is -1 when a byte could not be read (those before it are kept).  */
int
target_read_string (CORE_ADDR addr, char **string, int limit, int *error)
{
  kez_assert (string);
  int buffer_allocated = 4;
  char *buffer = (char *) mem_alloc_checked (buffer_allocated);
  char *bufptr = buffer;
  int errcode = 0;
  kez_byte buf[4];

  while (limit > 0)
    {
      // Reads go by aligned words, so none crosses a word boundary into memory the string may not
      // reach. At 0x1002 the word at 0x1000 is read and its last two bytes used (tlen 2, offset
      // 2); the next round starts aligned at 0x1004.
      int tlen = 4 - (int) (addr & 3);
      int offset = (int) (addr & 3);
      if (target_memory_read (addr & ~(CORE_ADDR) 3, buf, 4) != 0)
	{
	  /* The word cannot be read: try the single byte.  */
	  if (target_memory_read (addr, buf, 1) != 0)
	    {
	      // Reaching this means even one byte at ADDR is unreadable. The bytes gathered so far are
	      // kept and returned with the error.
	      errcode = -1;
	      break;
	    }
	  tlen = 1;
	  offset = 0;
	}
      if (limit < tlen)
	tlen = limit;
      // One doubling is enough, because a round adds at most 4 bytes and the buffer never starts
      // smaller than that: 2 bytes held plus 4 more grows it from 4 to 8.
      if (bufptr - buffer + tlen > buffer_allocated)
	{
	  int bytes = bufptr - buffer;
	  buffer_allocated *= 2;
	  buffer = (char *) mem_realloc_checked (buffer, buffer_allocated);
	  // The reallocation may move the buffer, so the write position is rebuilt from the saved byte
	  // count.
	  bufptr = buffer + bytes;
	}
      int i;
      for (i = 0; i < tlen; i++)
	{
	  *bufptr++ = buf[i + offset];
	  if (buf[i + offset] == '\0')
	    {
	      // A zero limit ends the outer loop, and the extra increment counts the string's own NUL.
	      // Reading "ab" with its terminator therefore returns 3.
	      limit = 0;
	      i++;
	      break;
	    }
	}
      addr += i;
      if (limit > 0)
	limit -= i;
      if (limit > 0 && i < tlen)
	break;
    }
  /* A NUL after what was read, not counted, so that the text is a
     string even when memory ended it or the limit came first.  */
  int count = bufptr - buffer;
  // Needed when the text exactly fills the buffer, as with 4 bytes in the first 4 allocated.
  if (count + 1 > buffer_allocated)
    buffer = (char *) mem_realloc_checked (buffer, count + 1);
  buffer[count] = '\0';
  *string = buffer;
  if (error != nullptr)
    *error = errcode;
  return count;
}

/* Block transfers.  */

void
memory_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  ULONGEST done = 0;
  while (done < (ULONGEST) length)
    {
      ULONGEST xfered = 0;
      enum target_xfer_status status = target_stack_ops->xfer_partial (
	target_current_object, TARGET_OBJECT_MEMORY, nullptr, buffer + done,
	nullptr, addr + done, (ULONGEST) length - done, &xfered);
      // An end of object counts as a failure here, since the caller wants the whole block. It is
      // turned into TARGET_XFER_E_IO because memory_error_text has no message for TARGET_XFER_EOF.
      // The address reported is that of the first byte not transferred.
      if (status != TARGET_XFER_OK)
	raise_memory_error (
	  status == TARGET_XFER_EOF ? TARGET_XFER_E_IO : status, addr + done);
      done += xfered;
      QUIT;
    }
}

void
code_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length)
{
  // target_code_read reports no status and no position, so the error names the start of the block,
  // unlike memory_read_checked, which names the failing byte.
  if (target_code_read (addr, buffer, length) != 0)
    raise_memory_error (TARGET_XFER_E_IO, addr);
}

void
memory_write_checked (CORE_ADDR addr, const kez_byte *buffer, ssize_t length)
{
  if (target_memory_write (addr, buffer, length) != 0)
    raise_memory_error (TARGET_XFER_E_IO, addr);
}

void
memory_read_cstring (CORE_ADDR addr, char *buffer, size_t max_length)
{
  size_t done = 0;
  while (done < max_length)
    {
      // Reading in pieces of up to 8 bytes stops soon after the NUL and does not demand the whole
      // of max_length. With a max_length of 20 the pieces are 8, 8 and 4. An unreadable byte in a
      // piece raises a memory error.
      size_t piece = max_length - done < 8 ? max_length - done : 8;
      memory_read_checked (addr + done, (kez_byte *) buffer + done, piece);
      if (memchr (buffer + done, '\0', piece) != nullptr)
	return;
      done += piece;
    }
  // Reached when no NUL turned up; the last byte read gives way to the terminator, leaving
  // max_length - 1 characters.
  buffer[max_length - 1] = '\0';
}

/* Integers.  */

static void
check_integer_length (int length)
{
  // The bounds match the 8-byte buffers of the integer functions, so this must run before any
  // bytes are placed in them.
  kez_assert (length >= 1 && length <= 8);
}

/* The LENGTH bytes of an integer at ADDR into BUF, read as code when CODE
   and as data otherwise.  */
static void
read_integer_bytes (int code, CORE_ADDR addr, kez_byte *buf, int length)
{
  check_integer_length (length);
  if (code)
    code_read_checked (addr, buf, length);
  else
    memory_read_checked (addr, buf, length);
}

LONGEST
memory_read_signed (CORE_ADDR addr, int length, enum bfd_endian byte_order)
{
  kez_byte buf[8];
  read_integer_bytes (0, addr, buf, length);
  return bytes_to_signed (buf, length, byte_order);
}

ULONGEST
memory_read_unsigned (CORE_ADDR addr, int length, enum bfd_endian byte_order)
{
  kez_byte buf[8];
  read_integer_bytes (0, addr, buf, length);
  return bytes_to_unsigned (buf, length, byte_order);
}

LONGEST
code_read_signed (CORE_ADDR addr, int length, enum bfd_endian byte_order)
{
  kez_byte buf[8];
  read_integer_bytes (1, addr, buf, length);
  return bytes_to_signed (buf, length, byte_order);
}

ULONGEST
code_read_unsigned (CORE_ADDR addr, int length, enum bfd_endian byte_order)
{
  kez_byte buf[8];
  read_integer_bytes (1, addr, buf, length);
  return bytes_to_unsigned (buf, length, byte_order);
}

// Carries the arguments through the single void pointer that catch_errors_call passes on, and
// brings the value back.
struct integer_read_args
{
  CORE_ADDR addr;
  int length;
  enum bfd_endian byte_order;
  LONGEST result;
};

static int
integer_read_body (void *data)
{
  struct integer_read_args *args = (struct integer_read_args *) data;
  args->result
    = memory_read_signed (args->addr, args->length, args->byte_order);
  // Non-zero marks success, as memory_read_integer_safe takes 0 to mean that an error was caught.
  return 1;
}

int
memory_read_integer_safe (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order, LONGEST *return_value)
{
  struct integer_read_args args = { addr, length, byte_order, 0 };
  // On failure *RETURN_VALUE is left untouched, so a caller must test the result before using it.
  if (!catch_errors_call (integer_read_body, &args, "", EXC_MASK_ALL))
    return 0;
  *return_value = args.result;
  return 1;
}

void
memory_write_unsigned (CORE_ADDR addr, int length, enum bfd_endian byte_order,
		       ULONGEST value)
{
  kez_byte buf[8];
  check_integer_length (length);
  unsigned_to_bytes (buf, length, byte_order, value);
  memory_write_checked (addr, buf, length);
}

void
memory_write_signed (CORE_ADDR addr, int length, enum bfd_endian byte_order,
		     LONGEST value)
{
  kez_byte buf[8];
  check_integer_length (length);
  signed_to_bytes (buf, length, byte_order, value);
  memory_write_checked (addr, buf, length);
}

/* Memory errors.  */

char *
memory_error_text (int status, struct kezarch *arch, CORE_ADDR addr)
{
  switch (status)
    {
    case TARGET_XFER_E_IO:
      return format_to_new_string ("Cannot access memory at address %s",
				   format_target_address (arch, addr));
    case TARGET_XFER_UNAVAILABLE:
      return format_to_new_string ("Memory at address %s unavailable.",
				   format_target_address (arch, addr));
    // A status that is not a failure with a message, such as TARGET_XFER_OK or TARGET_XFER_EOF, is
    // a mistake of the caller and raises an internal error.
    default:
      raise_internal_error (
	__FILE__, __LINE__, "unhandled target_xfer_status: %s (%s)",
	target_xfer_status_name ((enum target_xfer_status) status),
	signed_text (status));
    }
}

void
raise_memory_error (int status, CORE_ADDR addr)
{
  char *text = memory_error_text (status, target_kezarch (), addr);
  // The throw does not return, so the message is handed to the cleanups beforehand to be freed.
  cleanup_push_xfree (text);
  error_throw (status == TARGET_XFER_UNAVAILABLE ? ERR_NOT_AVAILABLE
						 : ERR_MEMORY,
	       "%s", text);
}

// Null until the target stack installs its table. The whole transfers and memory_read_checked call
// through it unchecked, so installation must come before the first transfer.
const struct current_target_ops *target_stack_ops;
