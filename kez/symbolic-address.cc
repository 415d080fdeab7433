/* Code addresses shown symbolically: the nearest symbol and offset of an
   address from the symbol tables (overlays mapped, split functions named
   from their parts), the settings that limit and extend that form, and the
   marker of the selected frame's pc in a code listing.  */
#include "defs.h"
#include "init.h"
#include "symbolic-address.h"

#include "block.h"
#include "cli/cli-decode.h"
#include "findvar.h"
#include "frame.h"
#include "kezarch.h"
#include "minsyms.h"
#include "objfiles.h"
#include "pager.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <libiberty.h>

#include <climits>
#include <cstdlib>

// Turns a code address into text such as "<main+4>" and prints it after or without the raw number.
// address_symbolic_parts makes the decision and hands back heap strings;
// print_address_symbolic_form formats and frees them, and print_code_address puts the numeric
// address in front. The two settings below are plain globals that the set commands write and the
// lookup reads on each call, so a change takes effect at the next address. pc_prefix stands apart
// and depends only on the selected frame.
unsigned int max_symbolic_offset = UINT_MAX;
int print_symbol_filename = 0;

/* ------------------------------------------------------------------ */
/* Symbolic addresses.  */

static int
is_text_kind (enum minsym_type kind)
{
  return kind == MINSYM_TEXT || kind == MINSYM_TEXT_INDIRECT
	 || kind == MINSYM_FILE_TEXT;
}

// The demangle setting overrides the other two flags: with it off, even a nonzero do_demangle
// yields the linkage name, as does a symbol that has no demangled form.
static const char *
minsym_print_name (const struct minimal_symbol *msym, int do_demangle)
{
  const char *dem = minsym_demangled_name (msym);
  if ((do_demangle || asm_demangle) && demangle && dem != nullptr)
    return dem;
  return minsym_linkage_name (msym);
}

// Returns 0 on success, when the caller must free *name and *filename (the latter may be null). On
// failure it returns 1 with both null, though *unmapped may already be set.
int
address_symbolic_parts (struct kezarch *arch, CORE_ADDR addr, int do_demangle,
			char **name, int *offset, char **filename, int *line,
			int *unmapped)
{
  struct obj_section *section = nullptr;
  // The empty text never reaches the caller: a function symbol or a minimal symbol replaces it, or
  // the lookup fails first.
  const char *name_temp = "";
  CORE_ADDR name_location = 0;

  *unmapped = 0;
  *name = nullptr;
  *filename = nullptr;
  *line = 0;
  *offset = 0;

  if (overlay_debugging)
    {
      section = overlay_section_for_pc (addr);
      if (section != nullptr && pc_in_overlay_load_range (addr, section))
	{
	  *unmapped = 1;
	  // Both lookups below work on the mapped address, so this translation must come before them.
	  addr = overlay_address_to_mapped (addr, section);
	}
    }

  struct bound_minimal_symbol msymbol
    = minsym_lookup_by_pc_section (addr, section);
  struct symbol *symbol = function_symbol_at_pc_section (addr, section);

  int prefer_minsym = 0;
  if (symbol != nullptr)
    {
      addr = kezarch_addr_bits_remove (arch, addr);
      /* A function split into parts is named from its entry; below the
	 entry (a cold part) from the linker symbol of that part, when it
	 has one.  */
      const struct block *fblock = symbol_block_value (symbol);
      name_location = BLOCK_ENTRY_PC (fblock);
      // With the entry at 0x2000 and a cold part at 0x1000, address 0x1010 is measured from
      // 0x1000, giving +16 rather than a negative offset.
      if (addr < name_location)
	{
	  name_location = BLOCK_START (fblock);
	  // A linker symbol exactly at the block start would lose the tie in the comparison further
	  // down, so this flag lets it win.
	  prefer_minsym = msymbol.minsym != nullptr
			  && bound_minsym_address (msymbol) >= name_location;
	}
      if ((do_demangle || asm_demangle) && demangle)
	name_temp = symbol_display_name (symbol);
      else
	name_temp = symbol_linkage_name (symbol);
    }

  /* A data symbol known to be empty cannot hold the address; one whose
     size is not recorded still names what follows it.  */
  if (msymbol.minsym != nullptr && minsym_has_size (msymbol.minsym)
      && minsym_size (msymbol.minsym) == 0
      && !is_text_kind (minsym_kind (msymbol.minsym)))
    msymbol.minsym = nullptr;

  if (msymbol.minsym != nullptr)
    {
      CORE_ADDR maddr = bound_minsym_address (msymbol);
      // On equal addresses the function symbol wins. The null test is needed because name_location
      // is still 0 then, and a minimal symbol at address 0 would otherwise be ignored.
      if (maddr > name_location || symbol == nullptr || prefer_minsym)
	{
	  enum minsym_type kind = minsym_kind (msymbol.minsym);
	  // Only code addresses lose their non-address bits; in a data address the low bits are part
	  // of the location and count towards the offset.
	  if (is_text_kind (kind) || kind == MINSYM_SOLIB_TRAMPOLINE)
	    addr = kezarch_addr_bits_remove (arch, addr);
	  symbol = nullptr;
	  name_location = maddr;
	  name_temp = minsym_print_name (msymbol.minsym, do_demangle);
	}
    }
  if (symbol == nullptr && msymbol.minsym == nullptr)
    return 1;

  /* The sum may wrap around; only a sum that does not is a limit.  */
  if (name_location + max_symbolic_offset > name_location
      && name_location + max_symbolic_offset < addr)
    return 1;

  *offset = (int) (addr - name_location);
  *name = xstrdup (name_temp);

  if (print_symbol_filename)
    {
      struct symtab_and_line sal = find_pc_section_line (addr, section, 0);
      if (sal.symtab != nullptr)
	{
	  *filename = xstrdup (symtab_display_filename (sal.symtab));
	  *line = sal.line;
	}
    }
  return 0;
}

int
print_address_symbolic_form (struct kezarch *arch, CORE_ADDR addr,
			     struct ui_file *stream, int do_demangle,
			     const char *leadin)
{
  char *name = nullptr, *filename = nullptr;
  int unmapped = 0, offset = 0, line = 0;

  // The lead-in is written only after this succeeds, so a failed lookup prints nothing at all.
  if (address_symbolic_parts (arch, addr, do_demangle, &name, &offset,
			      &filename, &line, &unmapped))
    return 0;

  stream_puts_paged (leadin, stream);
  stream_puts_paged (unmapped ? "<*" : "<", stream);
  stream_puts_paged (name, stream);
  // The offset travels as an int, so one of 0x80000000 arrives negative; the cast prints it as
  // 2147483648.
  if (offset != 0)
    stream_printf_paged (stream, "+%u", (unsigned int) offset);
  if (print_symbol_filename && filename != nullptr)
    {
      if (line != -1)
	stream_printf_paged (stream, " at %s:%d", filename, line);
      else
	stream_printf_paged (stream, " in %s", filename);
    }
  stream_puts_paged (unmapped ? "*>" : ">", stream);
  free (name);
  free (filename);
  return 1;
}

void
print_code_address (struct kezarch *arch, CORE_ADDR addr,
		    struct ui_file *stream)
{
  stream_puts_paged (format_target_address (arch, addr), stream);
  print_address_symbolic_form (arch, addr, stream, asm_demangle, " ");
}

const char *
pc_prefix (CORE_ADDR addr)
{
  struct stack_frame *frame = frame_selected_if_any ();
  CORE_ADDR pc;
  // The order matters: pc is uninitialized until the frame call succeeds. Both results are three
  // characters wide, which keeps listing columns aligned.
  if (frame != nullptr && get_frame_pc_if_available (frame, &pc) && pc == addr)
    return "=> ";
  return "   ";
}

/* ------------------------------------------------------------------ */
/* Registration.  */

static void
show_max_symbolic_offset (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf_paged (file,
		       "The largest offset that will be printed in "
		       "<symbol+1234> form is %s.\n",
		       value);
}

static void
show_print_symbol_filename (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf_paged (file,
		       "Printing of source filename and line number "
		       "with <symbol> is %s.\n",
		       value);
}

void
_initialize_symbolic_address (void)
{
  // A stored zero also means no limit in the lookup, since adding it does not raise the symbol's
  // address. With a limit of 16, +16 is still shown and +17 is refused.
  install_setshow_uinteger_cmd (
    "max-symbolic-offset", COMMAND_NONE, &max_symbolic_offset,
    "Set the largest offset that will be printed in <symbol+1234> form.",
    "Show the largest offset that will be printed in <symbol+1234> form.",
    "Tell KEZ to only display the symbolic form of an address if the\n"
    "offset between the closest earlier symbol and the address is less "
    "than\nthe specified maximum offset.  The default is \"unlimited\", "
    "which tells KEZ\nto always print the symbolic form of an address if "
    "any symbol precedes\nit.  Zero is equivalent to \"unlimited\".",
    nullptr, show_max_symbolic_offset, &set_print_commands,
    &show_print_commands);
  install_setshow_boolean_cmd (
    "symbol-filename", COMMAND_NONE, &print_symbol_filename,
    "Set printing of source filename and line number with <symbol>.",
    "Show printing of source filename and line number with <symbol>.", nullptr,
    nullptr, show_print_symbol_filename, &set_print_commands,
    &show_print_commands);
}
