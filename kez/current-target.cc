/* The current target as the layers below the target stack reach it:
   the memory transfers with their errors, the section tables' entries,
   and the hooks the target stack installs.  */
#include "current-target.h"
#include "utils.h"
#include "exceptions.h"
#include "ui-out.h"
#include "kezarch.h"
#include "progspace.h"
#include "target-bytes.h"
#include "common/print-utils.h"

#include <cstring>

struct target_vector *target_current_object;
struct bfd *core_bfd;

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
  int old_count = section_table_count (table);
  int new_count = old_count + change;
  if (new_count > 0)
    {
      table->sections = (struct target_section *) mem_realloc_checked (
	table->sections, sizeof (struct target_section) * new_count);
      table->sections_end = table->sections + new_count;
    }
  else
    {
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
  mem_free (*start);
  *start = (struct target_section *) mem_calloc_checked (
    count + 1, sizeof (struct target_section));
  struct target_section *p = *start;
  for (asection *asect = abfd->sections; asect != nullptr; asect = asect->next)
    {
      kez_assert (abfd == asect->owner);
      if ((bfd_section_flags (asect) & SEC_ALLOC) == 0)
	continue;
      if ((unsigned) (p - *start) >= count)
	raise_internal_error (__FILE__, __LINE__,
			      "failed internal consistency check");
      p->owner = nullptr;
      p->the_bfd_section = asect;
      p->addr = bfd_section_vma (asect);
      p->endaddr = p->addr + bfd_section_size (asect);
      p++;
    }
  *end = p;
  return 0;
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
  if (target_stack_ops->code_read (addr, buffer, length) != 0)
    raise_memory_error (TARGET_XFER_E_IO, addr);
}

void
memory_write_checked (CORE_ADDR addr, const kez_byte *buffer, ssize_t length)
{
  if (target_stack_ops->memory_write (addr, buffer, length) != 0)
    raise_memory_error (TARGET_XFER_E_IO, addr);
}

void
memory_read_cstring (CORE_ADDR addr, char *buffer, size_t max_length)
{
  size_t done = 0;
  while (done < max_length)
    {
      size_t piece = max_length - done < 8 ? max_length - done : 8;
      memory_read_checked (addr + done, (kez_byte *) buffer + done, piece);
      if (memchr (buffer + done, '\0', piece) != nullptr)
	return;
      done += piece;
    }
  buffer[max_length - 1] = '\0';
}

/* Integers.  */

static void
check_integer_length (int length)
{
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
  return 1;
}

int
memory_read_integer_safe (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order, LONGEST *return_value)
{
  struct integer_read_args args = { addr, length, byte_order, 0 };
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
  cleanup_push_xfree (text);
  error_throw (status == TARGET_XFER_UNAVAILABLE ? ERR_NOT_AVAILABLE
						 : ERR_MEMORY,
	       "%s", text);
}

const struct current_target_ops *target_stack_ops;
