/* Disassembly output: instruction lines with their address and symbol
   columns and optional raw bytes, the source-centric listing, and
   instruction lengths.  Decoding is the opcodes library's, reached
   through the architecture's print-instruction method.  */
#include "disassembly.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "cleanups.h"
#include "kezarch.h"
#include "kez_bfd.h"
#include "target.h"
#include "corefile.h"
#include "symtab.h"
#include "source.h"
#include "value.h"
#include "valprint.h"
#include "extension.h"

#include <dis-asm.h>

#include <algorithm>
#include <vector>

/* One source line range of the source-centric listing.  */
struct line_range_entry
{
  int line;
  CORE_ADDR start_pc;
  CORE_ADDR end_pc;
};

/* The formatted-output callback: paged printing on the record's
   stream.  */
static int ATTRIBUTE_PRINTF (2, 3)
disasm_fprintf (void *stream, const char *format, ...)
{
  va_list args;
  va_start (args, format);
  stream_vprintf_paged ((struct ui_file *) stream, format, args);
  va_end (args);
  return 0;
}

static int ATTRIBUTE_PRINTF (3, 4)
disasm_fprintf_styled (void *stream, enum disassembler_style,
		       const char *format, ...)
{
  va_list args;
  va_start (args, format);
  stream_vprintf_paged ((struct ui_file *) stream, format, args);
  va_end (args);
  return 0;
}

static int
disasm_read_memory (bfd_vma memaddr, bfd_byte *myaddr, unsigned int len,
		    struct disassemble_info *)
{
  return target_code_read (memaddr, myaddr, len);
}

static void
disasm_memory_error (int status, bfd_vma memaddr, struct disassemble_info *)
{
  raise_memory_error (status, memaddr);
}

static void
disasm_print_address (bfd_vma addr, struct disassemble_info *info)
{
  struct kezarch *arch = (struct kezarch *) info->application_data;
  print_code_address (arch, addr, (struct ui_file *) info->stream);
}

static struct disassemble_info
disassemble_info_for (struct kezarch *arch, struct ui_file *file)
{
  struct disassemble_info di;
  init_disassemble_info (&di, file, disasm_fprintf, disasm_fprintf_styled);
  di.flavour = bfd_target_unknown_flavour;
  di.memory_error_func = disasm_memory_error;
  di.print_address_func = disasm_print_address;
  di.read_memory_func = disasm_read_memory;
  di.arch = kezarch_bfd_arch_info (arch)->arch;
  di.mach = kezarch_bfd_arch_info (arch)->mach;
  di.endian = kezarch_byte_order (arch);
  di.endian_code = kezarch_byte_order_for_code (arch);
  di.application_data = arch;
  disassemble_init_for_target (&di);
  return di;
}

static void
delete_stream_cleanup (void *arg)
{
  stream_delete ((struct ui_file *) arg);
}

/* Print the instructions from LOW while below HIGH, at most HOW_MANY
   (when not negative); returns the number printed.  */
static int
dump_insns (struct kezarch *arch, struct ui_out *uiout,
	    struct disassemble_info *di, CORE_ADDR low, CORE_ADDR high,
	    int how_many, int flags, struct ui_file *stb)
{
  int num_displayed = 0;
  CORE_ADDR pc = low;
  while (pc < high && (how_many < 0 || num_displayed < how_many))
    {
      QUIT;
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      if ((flags & DISASSEMBLY_OMIT_PC) == 0)
	out_text (uiout, pc_prefix (pc));
      out_field_address (uiout, "address", arch, pc);

      char *name = nullptr;
      char *filename = nullptr;
      int offset, line, unmapped;
      if (!address_symbolic_parts (arch, pc, 0, &name, &offset, &filename,
				   &line, &unmapped))
	{
	  out_text (uiout, " <");
	  if ((flags & DISASSEMBLY_OMIT_FNAME) == 0)
	    out_field_string (uiout, "func-name", name);
	  out_text (uiout, "+");
	  out_field_int (uiout, "offset", offset);
	  out_text (uiout, ">:\t");
	}
      else
	out_text (uiout, ":\t");
      free (name);
      free (filename);

      stream_rewind (stb);
      if (flags & DISASSEMBLY_RAW_INSN)
	{
	  CORE_ADDR old_pc = pc;
	  pc += kezarch_print_insn (arch, pc, di);
	  struct ui_file *opcode_stream = membuf_stream_new ();
	  struct cleanup *opcode_cleanup
	    = cleanup_push (delete_stream_cleanup, opcode_stream);
	  const char *spacer = "";
	  for (; old_pc < pc; old_pc++)
	    {
	      bfd_byte data;
	      int status = (*di->read_memory_func) (old_pc, &data, 1, di);
	      if (status != 0)
		(*di->memory_error_func) (status, old_pc, di);
	      stream_printf (opcode_stream, "%s%02x", spacer,
			     (unsigned) data);
	      spacer = " ";
	    }
	  out_field_stream (uiout, "opcodes", opcode_stream);
	  out_text (uiout, "\t");
	  cleanup_run_to (opcode_cleanup);
	}
      else
	pc += kezarch_print_insn (arch, pc, di);
      out_field_stream (uiout, "inst", stb);
      stream_rewind (stb);
      cleanup_run_to (tuple);
      out_text (uiout, "\n");
      num_displayed++;
    }
  return num_displayed;
}

static bool
line_range_before (const struct line_range_entry &a,
		   const struct line_range_entry &b)
{
  if (a.line == 0 || b.line == 0)
    {
      if (a.start_pc != b.start_pc)
	return a.start_pc < b.start_pc;
      return a.line < b.line;
    }
  if (a.line != b.line)
    return a.line < b.line;
  return a.start_pc < b.start_pc;
}

/* The source-centric listing of the line table LE (NLINES entries).  */
static void
do_mixed_source_and_assembly (struct kezarch *arch, struct ui_out *uiout,
			      struct disassemble_info *di, int nlines,
			      struct linetable_entry *le, CORE_ADDR low,
			      CORE_ADDR high, struct symtab *symtab,
			      int how_many, int flags, struct ui_file *stb)
{
  std::vector<struct line_range_entry> mle;
  int out_of_order = 0;
  int i;

  /* First the entries at or after LOW (never skipping the last).  */
  for (i = 0; i < nlines - 1 && le[i].pc < low; i++)
    ;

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

  /* The last line of the table reaches to the end of its range.  */
  if (i == nlines - 1 && le[i].pc < high)
    {
      struct symtab_and_line sal = find_pc_line (le[i].pc, 0);
      mle.push_back ({ le[i].line, le[i].pc, sal.end });
    }

  if (out_of_order)
    std::stable_sort (mle.begin (), mle.end (), line_range_before);

  int next_line = 0;
  int num_displayed = 0;
  struct cleanup *ui_out_chain = out_list_begin_scoped (uiout, "asm_insns");
  struct cleanup *tuple_chain = nullptr;
  struct cleanup *list_chain = nullptr;
  int psl_flags = (flags & DISASSEMBLY_FILENAME)
    ? PRINT_SOURCE_LINES_FILENAME : 0;

  for (size_t n = 0; n < mle.size (); n++)
    {
      if (mle[n].line >= next_line)
	{
	  if (next_line != 0)
	    {
	      /* The lines without code in between get empty lists.  */
	      if (next_line == mle[n].line)
		{
		  tuple_chain = out_tuple_begin_scoped (uiout,
						       "src_and_asm_line");
		  source_lines_print (symtab, next_line, mle[n].line + 1,
				      psl_flags);
		}
	      else
		{
		  for (; next_line < mle[n].line; next_line++)
		    {
		      struct cleanup *t
			= out_tuple_begin_scoped (uiout, "src_and_asm_line");
		      source_lines_print (symtab, next_line, next_line + 1,
					  psl_flags);
		      struct cleanup *l
			= out_list_begin_scoped (uiout, "line_asm_insn");
		      cleanup_run_to (l);
		      cleanup_run_to (t);
		    }
		  tuple_chain = out_tuple_begin_scoped (uiout,
						       "src_and_asm_line");
		  source_lines_print (symtab, next_line, mle[n].line + 1,
				      psl_flags);
		}
	    }
	  else
	    {
	      tuple_chain = out_tuple_begin_scoped (uiout, "src_and_asm_line");
	      source_lines_print (symtab, mle[n].line, mle[n].line + 1,
				  psl_flags);
	    }
	  next_line = mle[n].line + 1;
	  list_chain = out_list_begin_scoped (uiout, "line_asm_insn");
	}

      num_displayed += dump_insns (arch, uiout, di, mle[n].start_pc,
				   mle[n].end_pc, how_many, flags, stb);

      /* Close the tuple when the next entry starts another line.  */
      if (n + 1 == mle.size () || mle[n + 1].line > mle[n].line)
	{
	  if (list_chain != nullptr)
	    cleanup_run_to (list_chain);
	  if (tuple_chain != nullptr)
	    cleanup_run_to (tuple_chain);
	  list_chain = tuple_chain = nullptr;
	  out_text (uiout, "\n");
	}
      if (how_many >= 0 && num_displayed >= how_many)
	break;
    }
  if (tuple_chain != nullptr)
    cleanup_run_to (tuple_chain);
  cleanup_run_to (ui_out_chain);
}

void
disassembly_print (struct kezarch *arch, struct ui_out *uiout, const char *,
		   int flags, int how_many, CORE_ADDR low, CORE_ADDR high)
{
  struct ui_file *stb = membuf_stream_new ();
  struct cleanup *cleanups = cleanup_push (delete_stream_cleanup, stb);
  struct disassemble_info di = disassemble_info_for (arch, stb);

  struct symtab *symtab = symtab_for_pc (low);
  struct linetable_entry *le = nullptr;
  int nlines = 0;
  if (symtab != nullptr && symtab->linetable != nullptr)
    {
      le = symtab->linetable->item;
      nlines = symtab->linetable->nitems;
    }

  if ((flags & DISASSEMBLY_SOURCE) == 0 || nlines <= 0 || le == nullptr)
    {
      struct cleanup *list = out_list_begin_scoped (uiout, "asm_insns");
      dump_insns (arch, uiout, &di, low, high, how_many, flags, stb);
      cleanup_run_to (list);
    }
  else
    do_mixed_source_and_assembly (arch, uiout, &di, nlines, le, low, high,
				  symtab, how_many, flags, stb);

  cleanup_run_to (cleanups);
  stream_flush (stdout_stream);
}

int
insn_print_one (struct kezarch *arch, CORE_ADDR memaddr,
		struct ui_file *stream, int *branch_delay_insns)
{
  struct disassemble_info di = disassemble_info_for (arch, stream);
  int length = kezarch_print_insn (arch, memaddr, &di);
  if (branch_delay_insns != nullptr)
    *branch_delay_insns = di.insn_info_valid ? di.branch_delay_insns : 0;
  return length;
}

/* The stream that instruction lengths are printed to.  */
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

static int ATTRIBUTE_PRINTF (2, 3)
fprintf_nothing (void *, const char *, ...)
{
  return 0;
}

static int ATTRIBUTE_PRINTF (3, 4)
fprintf_styled_nothing (void *, enum disassembler_style, const char *, ...)
{
  return 0;
}

int
insn_length_from_buffer (struct kezarch *arch, const kez_byte *insn,
			 int max_len, CORE_ADDR addr)
{
  struct disassemble_info di;
  init_disassemble_info (&di, nullptr, fprintf_nothing,
			 fprintf_styled_nothing);
  di.buffer = (bfd_byte *) insn;
  di.buffer_length = max_len;
  di.buffer_vma = addr;
  di.arch = kezarch_bfd_arch_info (arch)->arch;
  di.mach = kezarch_bfd_arch_info (arch)->mach;
  di.endian = kezarch_byte_order (arch);
  di.endian_code = kezarch_byte_order_for_code (arch);
  disassemble_init_for_target (&di);
  return kezarch_print_insn (arch, addr, &di);
}
