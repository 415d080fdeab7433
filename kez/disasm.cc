/* Disassembly: instruction text from the opcodes library, with address and
   symbol columns, optional raw bytes, and a listing grouped under the
   source lines of the line table.  */
#include "defs.h"
#include "disassembly.h"
#include "cleanups.h"
#include "current-target.h"
#include "exceptions.h"
#include "kezarch.h"
#include "kez_bfd.h"
#include "source.h"
#include "symbolic-address.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <dis-asm.h>

#include <cstdarg>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Keeping our exceptions out of the library.

   The library is C: nothing may unwind through its frames.  Each callback
   runs its work under a catcher of its own and parks what was raised;
   once the library has returned, disassemble_one raises it again.  A
   memory error is parked as its status and address.  */

namespace
{

struct parked_exception
{
  bool set = false;
  bool memory = false;
  int status = 0;
  CORE_ADDR addr = 0;
  int reason = 0;
  enum errors error = ERR_NONE;
  std::string message;
  std::exception_ptr foreign;
};

parked_exception parked;

template <typename Body>
void
run_contained (Body &&body)
{
  if (parked.set)
    return;
  try
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, body);
      if (rec.reason < 0)
	{
	  parked.set = true;
	  parked.reason = rec.reason;
	  parked.error = rec.error;
	  parked.message = rec.message != nullptr ? rec.message : "";
	}
    }
  catch (...)
    {
      parked.set = true;
      parked.foreign = std::current_exception ();
    }
}

[[noreturn]] void raise_kind (enum return_reason reason, enum errors error,
			      const char *fmt, ...) ATTRIBUTE_PRINTF (3, 4);

void
raise_kind (enum return_reason reason, enum errors error, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  throw_it (reason, error, fmt, ap);
}

void
raise_parked (void)
{
  if (!parked.set)
    return;
  parked_exception p = std::move (parked);
  parked = parked_exception ();
  if (p.foreign)
    std::rethrow_exception (p.foreign);
  if (p.memory)
    raise_memory_error (p.status, p.addr);
  raise_kind ((enum return_reason) p.reason, p.error, "%s",
	      p.message.c_str ());
}

} // namespace

/* ------------------------------------------------------------------ */
/* The callbacks of the disassembler-information record.  */

static int
disasm_vprintf (void *stream, const char *format, va_list args)
{
  va_list copy;
  va_copy (copy, args);
  run_contained ([&] () {
    stream_vprintf_paged ((struct ui_file *) stream, format, copy);
  });
  va_end (copy);
  return 0;
}

static int ATTRIBUTE_PRINTF (2, 3)
  disasm_fprintf (void *stream, const char *format, ...)
{
  va_list args;
  va_start (args, format);
  disasm_vprintf (stream, format, args);
  va_end (args);
  return 0;
}

static int ATTRIBUTE_PRINTF (3, 4)
  disasm_fprintf_styled (void *stream, enum disassembler_style,
			 const char *format, ...)
{
  va_list args;
  va_start (args, format);
  disasm_vprintf (stream, format, args);
  va_end (args);
  return 0;
}

static void
disasm_memory_error (int status, bfd_vma memaddr, struct disassemble_info *)
{
  if (parked.set)
    return;
  parked.set = true;
  parked.memory = true;
  parked.status = status;
  parked.addr = (CORE_ADDR) memaddr;
}

static void
disasm_print_address (bfd_vma addr, struct disassemble_info *info)
{
  struct kezarch *arch = (struct kezarch *) info->application_data;
  run_contained ([&] () {
    print_code_address (arch, (CORE_ADDR) addr,
			(struct ui_file *) info->stream);
  });
}

static int
disasm_read_memory (bfd_vma memaddr, bfd_byte *myaddr, unsigned int len,
		    struct disassemble_info *)
{
  int status = TARGET_XFER_E_IO;
  run_contained (
    [&] () { status = target_code_read ((CORE_ADDR) memaddr, myaddr, len); });
  return status;
}

void
disassemble_info_for (struct disassemble_info *info, struct kezarch *arch,
		      struct ui_file *stream)
{
  init_disassemble_info (info, stream, disasm_fprintf, disasm_fprintf_styled);
  info->flavour = bfd_target_unknown_flavour;
  info->memory_error_func = disasm_memory_error;
  info->print_address_func = disasm_print_address;
  info->read_memory_func = disasm_read_memory;
  info->application_data = arch;
  info->arch = kezarch_bfd_arch_info (arch)->arch;
  info->mach = kezarch_bfd_arch_info (arch)->mach;
  info->endian = kezarch_byte_order (arch);
  info->endian_code = kezarch_byte_order_for_code (arch);
  disassemble_init_for_target (info);
}

int
disassemble_one (struct kezarch *arch, CORE_ADDR addr,
		 struct disassemble_info *info)
{
  parked = parked_exception ();
  int length;
  try
    {
      length = kezarch_print_insn (arch, addr, info);
    }
  catch (...)
    {
      /* Raised by the method itself, not from inside the library.  */
      parked = parked_exception ();
      throw;
    }
  raise_parked ();
  return length;
}

/* ------------------------------------------------------------------ */
/* The listing.  */

/* Print the instructions from LOW while below HIGH, at most HOW_MANY
   when that is not negative; returns the number printed.  */
static int
dump_insns (struct kezarch *arch, struct ui_out *uiout,
	    struct disassemble_info *di, CORE_ADDR low, CORE_ADDR high,
	    int how_many, int flags, struct ui_file *stb)
{
  int num_displayed = 0;

  while (low < high && (how_many < 0 || num_displayed < how_many))
    {
      QUIT;
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);

      if ((flags & listing_omit_pc) == 0)
	out_text (uiout, pc_prefix (low));
      out_field_address (uiout, "address", arch, low);

      char *name = nullptr, *filename = nullptr;
      int offset = 0, line = 0, unmapped = 0;
      if (!address_symbolic_parts (arch, low, 0, &name, &offset, &filename,
				   &line, &unmapped))
	{
	  cleanup_push_xfree (name);
	  cleanup_push_xfree (filename);
	  out_text (uiout, " <");
	  if ((flags & listing_omit_function) == 0)
	    out_field_string (uiout, "func-name", name);
	  out_text (uiout, "+");
	  out_field_int (uiout, "offset", offset);
	  out_text (uiout, ">:\t");
	}
      else
	out_text (uiout, ":\t");

      stream_rewind (stb);
      if (flags & listing_raw_bytes)
	{
	  CORE_ADDR old_pc = low;
	  low += disassemble_one (arch, low, di);

	  struct ui_file *opcode_stream = membuf_stream_new ();
	  cleanup_push_stream_delete (opcode_stream);
	  const char *spacer = "";
	  for (; old_pc < low; old_pc++)
	    {
	      bfd_byte data = 0;
	      int status = di->read_memory_func (old_pc, &data, 1, di);
	      if (status != 0)
		{
		  parked = parked_exception ();
		  di->memory_error_func (status, old_pc, di);
		  raise_parked ();
		}
	      stream_printf (opcode_stream, "%s%02x", spacer, data);
	      spacer = " ";
	    }
	  out_field_stream (uiout, "opcodes", opcode_stream);
	  out_text (uiout, "\t");
	}
      else
	low += disassemble_one (arch, low, di);

      out_field_stream (uiout, "inst", stb);
      stream_rewind (stb);
      cleanup_run_to (tuple);
      out_text (uiout, "\n");
      num_displayed++;
    }
  return num_displayed;
}

namespace
{

/* One range of instructions of one source line.  */
struct line_range_entry
{
  int line;
  CORE_ADDR start_pc;
  CORE_ADDR end_pc;
};

int
compare_line_ranges (const void *a_p, const void *b_p)
{
  const struct line_range_entry *a = (const struct line_range_entry *) a_p;
  const struct line_range_entry *b = (const struct line_range_entry *) b_p;

  /* An end-of-sequence mark sorts by address, then by line.  */
  if (a->line == 0 || b->line == 0)
    {
      if (a->start_pc != b->start_pc)
	return a->start_pc < b->start_pc ? -1 : 1;
      return (a->line > b->line) - (a->line < b->line);
    }
  if (a->line != b->line)
    return a->line < b->line ? -1 : 1;
  if (a->start_pc != b->start_pc)
    return a->start_pc < b->start_pc ? -1 : 1;
  return 0;
}

} // namespace

static void
print_source_and_assembly (struct kezarch *arch, struct ui_out *uiout,
			   struct disassemble_info *di, int nlines,
			   const struct linetable_entry *le, CORE_ADDR low,
			   CORE_ADDR high, struct symtab *symtab,
			   const struct disassembly_line_source *lines,
			   int how_many, int flags, struct ui_file *stb)
{
  std::vector<line_range_entry> mle;
  mle.reserve (nlines);
  int out_of_order = 0;
  int psl_flags = 0;
  if (flags & listing_file_names)
    psl_flags |= PRINT_SOURCE_LINES_FILENAME;

  int i;
  for (i = 0; i < nlines - 1 && le[i].pc < low; i++)
    continue;

  for (; i < nlines - 1 && le[i].pc < high; i++)
    {
      if (le[i].line == le[i + 1].line && le[i].pc == le[i + 1].pc)
	continue;
      if (le[i].line == 0)
	continue;
      mle.push_back ({ le[i].line, le[i].pc, le[i + 1].pc });
      if (le[i].line > le[i + 1].line)
	out_of_order = 1;
    }

  if (i == nlines - 1 && le[i].pc < high)
    {
      struct symtab_and_line sal = lines->find_pc_line (le[i].pc, 0);
      mle.push_back ({ le[i].line, le[i].pc, sal.end });
    }

  if (out_of_order && !mle.empty ())
    qsort (mle.data (), mle.size (), sizeof (mle[0]), compare_line_ranges);

  struct cleanup *list_mark = out_list_begin_scoped (uiout, "asm_insns");
  struct cleanup *range_mark = nullptr;
  int next_line = 0;
  int num_displayed = 0;
  int newlines = (int) mle.size ();

  for (i = 0; i < newlines; i++)
    {
      if (mle[i].line >= next_line)
	{
	  if (next_line != 0)
	    {
	      /* Lines without code between the previous range and this
		 one.  */
	      for (; next_line < mle[i].line; next_line++)
		{
		  struct cleanup *mark
		    = out_tuple_begin_scoped (uiout, "src_and_asm_line");
		  lines->source_lines_print (symtab, next_line, next_line + 1,
					     psl_flags);
		  out_list_begin_scoped (uiout, "line_asm_insn");
		  cleanup_run_to (mark);
		}
	    }
	  range_mark = out_tuple_begin_scoped (uiout, "src_and_asm_line");
	  lines->source_lines_print (symtab, mle[i].line, mle[i].line + 1,
				     psl_flags);
	  next_line = mle[i].line + 1;
	  out_list_begin_scoped (uiout, "line_asm_insn");
	}

      /* The count limits each range on its own; the listing stops after
	 the range at which the total reached it.  */
      num_displayed += dump_insns (arch, uiout, di, mle[i].start_pc,
				   mle[i].end_pc, how_many, flags, stb);

      if (i == newlines - 1 || mle[i + 1].line > mle[i].line)
	{
	  if (range_mark != nullptr)
	    cleanup_run_to (range_mark);
	  range_mark = nullptr;
	  out_text (uiout, "\n");
	}
      if (how_many >= 0 && num_displayed >= how_many)
	break;
    }
  cleanup_run_to (list_mark);
}

void
disassembly_print_with (struct kezarch *arch, struct ui_out *uiout,
			struct disassemble_info *info,
			struct ui_file *insn_stream, struct symtab *symtab,
			const struct disassembly_line_source *lines, int flags,
			int how_many, CORE_ADDR low, CORE_ADDR high)
{
  struct linetable *table = symtab != nullptr ? symtab->linetable : nullptr;
  int nlines = table != nullptr ? table->nitems : 0;

  if ((flags & listing_source) == 0 || nlines <= 0)
    {
      struct cleanup *mark = out_list_begin_scoped (uiout, "asm_insns");
      dump_insns (arch, uiout, info, low, high, how_many, flags, insn_stream);
      cleanup_run_to (mark);
    }
  else
    print_source_and_assembly (arch, uiout, info, nlines, table->item, low,
			       high, symtab, lines, how_many, flags,
			       insn_stream);

  stream_flush (stdout_stream);
}

static const struct disassembly_line_source symbol_table_lines = {
  find_pc_line,
  source_lines_print,
};

void
disassembly_print (struct kezarch *arch, struct ui_out *uiout, const char *,
		   int flags, int how_many, CORE_ADDR low, CORE_ADDR high)
{
  struct ui_file *stb = membuf_stream_new ();
  struct cleanup *mark = cleanup_push_stream_delete (stb);
  struct disassemble_info di;
  disassemble_info_for (&di, arch, stb);

  struct symtab *symtab = symtab_for_pc (low);
  disassembly_print_with (arch, uiout, &di, stb, symtab, &symbol_table_lines,
			  flags, how_many, low, high);
  cleanup_run_to (mark);
}

/* ------------------------------------------------------------------ */
/* One instruction, and instruction lengths.  */

int
insn_print_one (struct kezarch *arch, CORE_ADDR addr, struct ui_file *stream,
		int *branch_delay_insns)
{
  struct disassemble_info di;
  disassemble_info_for (&di, arch, stream);
  int length = disassemble_one (arch, addr, &di);
  if (branch_delay_insns != nullptr)
    *branch_delay_insns = di.insn_info_valid ? di.branch_delay_insns : 0;
  return length;
}

static struct ui_file *null_stream;

static void
null_stream_delete (void *)
{
  if (null_stream != nullptr)
    stream_delete (null_stream);
  null_stream = nullptr;
}

int
insn_length (struct kezarch *arch, CORE_ADDR addr)
{
  if (null_stream == nullptr)
    {
      null_stream = stream_new ();
      cleanup_push_final (null_stream_delete, nullptr);
    }
  return insn_print_one (arch, addr, null_stream, nullptr);
}

static int ATTRIBUTE_PRINTF (2, 3) print_nothing (void *, const char *, ...)
{
  return 0;
}

static int ATTRIBUTE_PRINTF (3, 4)
  print_nothing_styled (void *, enum disassembler_style, const char *, ...)
{
  return 0;
}

int
insn_length_from_buffer (struct kezarch *arch, const kez_byte *insn,
			 int max_len, CORE_ADDR addr)
{
  struct disassemble_info di;
  init_disassemble_info (&di, nullptr, print_nothing, print_nothing_styled);
  di.application_data = arch;
  di.arch = kezarch_bfd_arch_info (arch)->arch;
  di.mach = kezarch_bfd_arch_info (arch)->mach;
  di.endian = kezarch_byte_order (arch);
  di.endian_code = kezarch_byte_order_for_code (arch);
  di.read_memory_func = buffer_read_memory;
  di.buffer = (bfd_byte *) insn;
  di.buffer_length = max_len;
  di.buffer_vma = addr;
  disassemble_init_for_target (&di);
  return disassemble_one (arch, addr, &di);
}
