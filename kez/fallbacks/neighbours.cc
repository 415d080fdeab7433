/* Stand-ins for the services of the neighbouring subsystems (architecture,
   symbols, debug information, execution control, targets, x86 support,
   language support, front ends and scripting).

   Each is a weak definition (KEZ_FALLBACK): the real one replaces it at
   link time.  The stand-ins answer as a debugger with no program, no
   symbols and only the dummy target (named "None") would; operations
   that cannot be answered that way raise "... is not available in this
   build.".  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "ada-lang.h"
#include "annotate.h"
#include "auto-load.h"
#include "bcache.h"
#include "block.h"
#include "breakpoint.h"
#include "c-lang.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "doublest.h"
#include "dwarf2loc.h"
#include "f-lang.h"
#include "findvar.h"
#include "frame.h"
#include "i386-tdep.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "linespec.h"
#include "minsyms.h"
#include "mingw-hdep.h"
#include "objfiles.h"
#include "regcache.h"
#include "source.h"
#include "symfile.h"
#include "symtab.h"
#include "target.h"
#include "tracepoint.h"
#include "tui/tui.h"
#include "typeprint.h"
#include "windows-nat.h"
#include "arch-utils.h"
#include "frame-unwind.h"
#include "osabi.h"
#include "thread.h"
#include "common/thread-identity.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

/* ------------------------------------------------------------------ */
/* Shared helpers.  */

void
kez_fallback_unavailable (const char *facility)
{
  raise_error ("%s is not available in this build.", facility);
}

int
kez_fallback_parse_integer (const char *text, LONGEST *result)
{
  if (text == nullptr)
    return 0;
  const char *p = text;
  while (isspace ((unsigned char) *p))
    p++;
  /* strtoll accepts its own leading blanks and sign; refuse a second sign
     or a blank between the sign and the digits.  */
  const char *digits = p;
  if (*digits == '+' || *digits == '-')
    digits++;
  if (!isdigit ((unsigned char) *digits))
    return 0;
  errno = 0;
  char *end;
  long long number = strtoll (p, &end, 0);
  if (errno == ERANGE)
    return 0;
  while (isspace ((unsigned char) *end))
    end++;
  if (*end != '\0')
    return 0;
  *result = (LONGEST) number;
  return 1;
}

static const char exec_facility[] = "Execution control";
static const char symbols_facility[] = "Symbol reading";
static const char arch_facility[] = "The architecture vector";
static const char floatformat_facility[] = "Target floating-point formats";
static const char findvar_facility[] = "Reading variables and registers";
static const char regs_facility[] = "Registers";
static const char frames_facility[] = "Stack frames";
static const char bfd_facility[] = "Object file access";
static const char symtab_facility[] = "Symbol tables";
static const char block_facility[] = "Lexical blocks";
static const char minsym_facility[] = "Minimal symbols";
static const char source_facility[] = "Source files";
static const char linespec_facility[] = "Location specifications";
static const char bcache_facility[] = "Byte caches";
static const char objfiles_facility[] = "Object files";
static const char dwarf_facility[] = "DWARF location expressions";
static const char c_facility[] = "C language support";
static const char cxx_facility[] = "C++ support";
static const char ada_facility[] = "Ada support";
static const char fortran_facility[] = "Fortran support";
static const char typeprint_facility[] = "Type printing";
static const char tui_facility[] = "The text user interface";

/* Keys handed out by the registration stand-ins: distinct and never
   null, though no slot is ever stored.  */
static const void *
fallback_key (void)
{
  static char keys[256];
  static unsigned next_key;
  return &keys[next_key++ % sizeof keys];
}

/* ------------------------------------------------------------------ */
/* Targets (target.h).  */

KEZ_FALLBACK struct target_vector *target_current_object = nullptr;
KEZ_FALLBACK struct target_vector *core_target = nullptr;
KEZ_FALLBACK struct bfd *core_bfd = nullptr;

KEZ_FALLBACK void
targets_init (void)
{
}

KEZ_FALLBACK void
targets_pop_all (void)
{
}

KEZ_FALLBACK void
target_unpush (struct target_vector *)
{
}

KEZ_FALLBACK void
target_command_log (const char *)
{
}

KEZ_FALLBACK int
target_is_async_p (void)
{
  return 0;
}

KEZ_FALLBACK int
target_can_async_p (void)
{
  return 0;
}

KEZ_FALLBACK void
inferior_event_callback (int, void *)
{
}

KEZ_FALLBACK void
target_async (inferior_event_handler_ftype *, void *)
{
  raise_error ("You can't do that when your target is `%s'", "None");
}

KEZ_FALLBACK void
target_terminal_ours (void)
{
}

KEZ_FALLBACK int
target_terminal_ours_available (void)
{
  return 0;
}

KEZ_FALLBACK void
target_terminal_info (const char *, int)
{
  stdout_printf_paged ("No saved terminal information.\n");
}

KEZ_FALLBACK int
target_has_execution_current (void)
{
  return 0;
}

/* The dummy target detaches from nothing.  */
KEZ_FALLBACK void
target_detach (const char *, int)
{
}

KEZ_FALLBACK void
target_kill (void)
{
  raise_no_process ();
}

KEZ_FALLBACK const char *
target_pid_to_str (int pid)
{
  static char text[32];
  xsnprintf (text, sizeof text, "process %d", pid);
  return text;
}

KEZ_FALLBACK void
raise_no_process (void)
{
  raise_error ("You can't do that without a process to debug.");
}

KEZ_FALLBACK void
target_dcache_invalidate_current (void)
{
}

/* Without a target no memory can be transferred: the status of a failed
   transfer (TARGET_XFER_E_IO), which the memory helpers report as a
   memory error.  */
KEZ_FALLBACK int
target_memory_read (CORE_ADDR, kez_byte *, ssize_t)
{
  return TARGET_XFER_E_IO;
}

KEZ_FALLBACK int
target_memory_write (CORE_ADDR, const kez_byte *, ssize_t)
{
  return TARGET_XFER_E_IO;
}

KEZ_FALLBACK int
target_code_read (CORE_ADDR, kez_byte *, ssize_t)
{
  return -1;
}

KEZ_FALLBACK int
target_stack_read (CORE_ADDR, kez_byte *, ssize_t)
{
  return -1;
}

KEZ_FALLBACK int
target_read_string (CORE_ADDR, char **string, int, int *error)
{
  *string = nullptr;
  if (error != nullptr)
    *error = TARGET_XFER_E_IO;
  return 0;
}

KEZ_FALLBACK enum target_xfer_status
target_xfer_partial (struct target_vector *, enum target_object,
		     const char *, kez_byte *, const kez_byte *, ULONGEST,
		     ULONGEST, ULONGEST *xfered_len)
{
  if (xfered_len != nullptr)
    *xfered_len = 0;
  return TARGET_XFER_E_IO;
}

KEZ_FALLBACK const char *
target_xfer_status_name (enum target_xfer_status status)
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

KEZ_FALLBACK int
target_trace_state_variable_value (int, LONGEST *)
{
  return 0;
}

KEZ_FALLBACK CORE_ADDR
target_tls_variable_address (struct objfile *, CORE_ADDR)
{
  raise_error ("Cannot find thread-local variables on this target");
}

/* ------------------------------------------------------------------ */
/* Inferiors (inferior.h).  */

KEZ_FALLBACK struct program_space *current_program_space = nullptr;
KEZ_FALLBACK int non_stop = 0;
KEZ_FALLBACK int child_exit_code = -1;
KEZ_FALLBACK struct ptid inferior_ptid = { 0, 0, 0 };

KEZ_FALLBACK void
inferiors_init (void)
{
}

KEZ_FALLBACK void
program_space_init (void)
{
}

KEZ_FALLBACK struct inferior *
inferior_current (void)
{
  return nullptr;
}

KEZ_FALLBACK int
inferiors_count_live (void)
{
  return 0;
}

KEZ_FALLBACK struct inferior *
inferiors_iterate (int (*) (struct inferior *, void *), void *)
{
  return nullptr;
}

KEZ_FALLBACK const struct inferior_slot_key *
inferior_slot_register (inferior_slot_save_ftype *,
			inferior_slot_free_ftype *)
{
  /* No inferior exists to hold data.  */
  return (const struct inferior_slot_key *) fallback_key ();
}

KEZ_FALLBACK void *
inferior_slot_get (struct inferior *, const struct inferior_slot_key *)
{
  return nullptr;
}

KEZ_FALLBACK void
inferior_slot_set (struct inferior *, const struct inferior_slot_key *,
		   void *)
{
  kez_fallback_unavailable (exec_facility);
}

/* The start-up passes "--tty" and "--args" on unguarded; with no inferior
   to keep them they are dropped.  */
KEZ_FALLBACK void
current_inferior_tty_set (const char *)
{
}

KEZ_FALLBACK void
inferior_args_set_vector (int, char **)
{
}

KEZ_FALLBACK void
process_attach_cmd (const char *, int)
{
  kez_fallback_unavailable ("Attaching to a process");
}

KEZ_FALLBACK void
core_file_command (const char *filename, int)
{
  /* Without a name there is no core file to detach.  */
  if (filename == nullptr)
    return;
  kez_fallback_unavailable ("Reading core files");
}

KEZ_FALLBACK void
exec_file_attach (const char *filename, int)
{
  if (filename == nullptr)
    return;
  kez_fallback_unavailable ("Reading executable files");
}

KEZ_FALLBACK void
run_breakpoint_commands (void)
{
}

KEZ_FALLBACK void
stop_actions_clear (void)
{
}

KEZ_FALLBACK void
so_record_free (struct so_list *)
{
}

KEZ_FALLBACK struct value *
call_function_by_hand (struct value *, int, struct value **)
{
  kez_fallback_unavailable ("Calling functions in the program");
}

KEZ_FALLBACK CORE_ADDR
infcall_function_address (struct value *, struct type **)
{
  kez_fallback_unavailable ("Calling functions in the program");
}

KEZ_FALLBACK void
report_end_stepping_range (struct ui_out *)
{
}

KEZ_FALLBACK void
report_signal_received (struct ui_out *, int)
{
}

KEZ_FALLBACK void
report_signal_exited (struct ui_out *, int)
{
}

KEZ_FALLBACK void
report_exited (struct ui_out *, int)
{
}

KEZ_FALLBACK void
report_no_history (struct ui_out *)
{
}

/* ------------------------------------------------------------------ */
/* Trace experiments (tracepoint.h).  */

KEZ_FALLBACK void
query_disconnect_tracing (int)
{
}

KEZ_FALLBACK void
reset_trace_frame_context (void)
{
}

KEZ_FALLBACK struct trace_state_variable *
trace_variable_find (const char *)
{
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Annotations (annotate.h).  */

KEZ_FALLBACK void annotate_error_begin (void) {}
KEZ_FALLBACK void annotate_error (void) {}
KEZ_FALLBACK void annotate_quit (void) {}
KEZ_FALLBACK void annotate_prompt_display (void) {}
KEZ_FALLBACK void annotate_value_history_begin (int, struct type *) {}
KEZ_FALLBACK void annotate_value_begin (struct type *) {}
KEZ_FALLBACK void annotate_value_history_value (void) {}
KEZ_FALLBACK void annotate_value_history_end (void) {}
KEZ_FALLBACK void annotate_value_end (void) {}
KEZ_FALLBACK void annotate_display_begin (void) {}
KEZ_FALLBACK void annotate_display_number_end (void) {}
KEZ_FALLBACK void annotate_display_format (void) {}
KEZ_FALLBACK void annotate_display_expression (void) {}
KEZ_FALLBACK void annotate_display_expression_end (void) {}
KEZ_FALLBACK void annotate_display_value (void) {}
KEZ_FALLBACK void annotate_display_end (void) {}
KEZ_FALLBACK void annotate_array_section_begin (int, struct type *) {}
KEZ_FALLBACK void annotate_elt_rep (unsigned int) {}
KEZ_FALLBACK void annotate_elt_rep_end (void) {}
KEZ_FALLBACK void annotate_elt (void) {}
KEZ_FALLBACK void annotate_array_section_end (void) {}

/* ------------------------------------------------------------------ */
/* Auto-loading (auto-load.h).  */

KEZ_FALLBACK int auto_load_global = 1;
KEZ_FALLBACK int auto_load_local_kezinit = 1;
KEZ_FALLBACK int auto_load_kez_scripts = 1;
KEZ_FALLBACK char *auto_load_local_kezinit_file = nullptr;
KEZ_FALLBACK int auto_load_local_kezinit_loaded = 0;

KEZ_FALLBACK void
auto_load_local_file_set (const char *full_path)
{
  mem_free (auto_load_local_kezinit_file);
  auto_load_local_kezinit_file
    = full_path != nullptr ? mem_strdup (full_path) : nullptr;
}

KEZ_FALLBACK int
auto_load_file_is_safe (const char *, const char *, ...)
{
  return 1;
}

KEZ_FALLBACK void
objfile_auto_load_scripts (struct objfile *)
{
}

KEZ_FALLBACK void
objfile_script_auto_load (struct objfile *,
			  const struct extension_language_defn *)
{
}

/* ------------------------------------------------------------------ */
/* Symbols (symtab.h).  */

KEZ_FALLBACK void
main_symbol_file_load (const char *, int)
{
  kez_fallback_unavailable (symbols_facility);
}

/* The start-up adds the "--directory" arguments unguarded; without source
   files to search they are dropped.  */
KEZ_FALLBACK void
source_directory_add (const char *, int)
{
}

KEZ_FALLBACK void
source_cache_forget (void)
{
}

/* ------------------------------------------------------------------ */
/* Neutral answers of the architecture, frame and register services.  */

KEZ_FALLBACK const char *
register_name_by_number (struct kezarch *, int)
{
  return nullptr;
}

KEZ_FALLBACK int
register_number_by_name (struct kezarch *, const char *, int)
{
  return -1;
}

/* Integers held in target bytes need no architecture.  */

/* ------------------------------------------------------------------ */
/* Neutral answers of the symbol services: no object file, no symbol.  */

KEZ_FALLBACK int demangle = 1;
KEZ_FALLBACK int asm_demangle = 0;
KEZ_FALLBACK int currently_reading_symbols = 0;
KEZ_FALLBACK const struct block *symbol_lookup_block = nullptr;
KEZ_FALLBACK char *source_search_path = nullptr;
KEZ_FALLBACK int overlay_debugging = 0;

KEZ_FALLBACK struct symbol *
lookup_symbol (const char *, const struct block *, enum domain_enum,
	       struct field_of_this_result *is_a_field_of_this)
{
  if (is_a_field_of_this != nullptr)
    *is_a_field_of_this = {};
  return nullptr;
}

KEZ_FALLBACK struct symbol *
lookup_static_symbol (const char *, enum domain_enum)
{
  return nullptr;
}

KEZ_FALLBACK struct symbol *
lookup_this_symbol (const struct language_descriptor *, const struct block *)
{
  return nullptr;
}

KEZ_FALLBACK struct symbol *
symbol_lookup_nonlocal_basic (const char *, const struct block *,
			      enum domain_enum)
{
  return nullptr;
}

KEZ_FALLBACK struct type *
complete_type_lookup (const char *)
{
  return nullptr;
}

KEZ_FALLBACK struct type *
complete_type_lookup_basic (const char *)
{
  return nullptr;
}

KEZ_FALLBACK struct symtab_and_line
find_pc_line (CORE_ADDR, int)
{
  return {};
}

KEZ_FALLBACK struct symtab_and_line
find_pc_section_line (CORE_ADDR, struct obj_section *, int)
{
  return {};
}

KEZ_FALLBACK struct symtab *
symtab_for_pc (CORE_ADDR)
{
  return nullptr;
}

KEZ_FALLBACK int
any_objfile_has_partial_symbols (void)
{
  return 0;
}

KEZ_FALLBACK int
any_objfile_has_full_symbols (void)
{
  return 0;
}

KEZ_FALLBACK void
initial_language_set (void)
{
}

KEZ_FALLBACK char **
symbol_completion_list (const char *, const char *)
{
  return nullptr;
}

KEZ_FALLBACK char **
symbol_completion_list_of_type_code (const char *, const char *, int)
{
  return nullptr;
}

KEZ_FALLBACK char **
symbol_completion_list_default (const char *, const char *, int)
{
  return nullptr;
}

KEZ_FALLBACK char **
file_symbol_completion_list (const char *, const char *, const char *)
{
  return nullptr;
}

KEZ_FALLBACK char **
symbol_completer (struct cmd_list_element *, const char *, const char *)
{
  return nullptr;
}

KEZ_FALLBACK void
symbols_iterate_default (const struct block *, const char *,
			 enum domain_enum, symbol_found_callback_ftype *,
			 void *)
{
}

KEZ_FALLBACK const struct block *
block_at_pc (CORE_ADDR)
{
  return nullptr;
}

KEZ_FALLBACK int
block_contains (const struct block *block, const struct block *outer)
{
  for (; block != nullptr; block = block->superblock)
    if (block == outer)
      return 1;
  return 0;
}

KEZ_FALLBACK struct bound_minimal_symbol
minsym_lookup_name (const char *)
{
  return {};
}

KEZ_FALLBACK struct bound_minimal_symbol
minsym_lookup_any_objfile (const char *)
{
  return {};
}

KEZ_FALLBACK struct bound_minimal_symbol
minsym_lookup_by_name (const char *, const char *, struct objfile *)
{
  return {};
}

KEZ_FALLBACK struct bound_minimal_symbol
minsym_lookup_by_pc (CORE_ADDR)
{
  return {};
}

KEZ_FALLBACK struct bound_minimal_symbol
minsym_lookup_by_pc_section (CORE_ADDR, struct obj_section *)
{
  return {};
}

/* No object file has minimal symbols.  */
KEZ_FALLBACK void
minsym_iterate_objfile (struct objfile *, minsym_iterate_ftype *, void *)
{
}

KEZ_FALLBACK void
default_source_location_select (void)
{
  raise_error ("No symbol table is loaded.  Use the \"file\" command.");
}

KEZ_FALLBACK struct source_location
current_source_location (void)
{
  return {};
}

KEZ_FALLBACK int
source_first_line_listed (void)
{
  return 0;
}

KEZ_FALLBACK int
source_lines_to_list (void)
{
  return 10;
}

KEZ_FALLBACK char **
source_file_completion_list (const char *, const char *)
{
  return nullptr;
}

KEZ_FALLBACK void
section_addr_info_free (struct section_addr_info *)
{
}

KEZ_FALLBACK void
bcache_free (struct bcache *cache)
{
  if (cache != nullptr)
    kez_fallback_unavailable (bcache_facility);
}

KEZ_FALLBACK void
kez_bfd_unref (struct bfd *abfd)
{
  if (abfd != nullptr)
    kez_fallback_unavailable (bfd_facility);
}

KEZ_FALLBACK struct objfile *
objfile_of_block (const struct block *)
{
  return nullptr;
}

KEZ_FALLBACK const struct objfile_registry_key *
objfile_registry_key_new_simple (void)
{
  return (const struct objfile_registry_key *) fallback_key ();
}

KEZ_FALLBACK void *
objfile_registry_get (struct objfile *, const struct objfile_registry_key *)
{
  return nullptr;
}

/* With no object file there is nothing to report.  */
KEZ_FALLBACK void
objfile_statistics_print (void)
{
}

KEZ_FALLBACK void
bcache_statistics_print (void)
{
}

/* Overlay debugging is off: no section is an overlay, addresses are used
   as they are.  */
KEZ_FALLBACK int
obj_section_is_overlay (struct obj_section *)
{
  return 0;
}

KEZ_FALLBACK int
obj_section_is_mapped (struct obj_section *)
{
  return 0;
}

KEZ_FALLBACK int
pc_in_overlay_load_range (CORE_ADDR, struct obj_section *)
{
  return 0;
}

KEZ_FALLBACK CORE_ADDR
overlay_address_to_mapped (CORE_ADDR pc, struct obj_section *)
{
  return pc;
}

KEZ_FALLBACK CORE_ADDR
overlay_address_to_load (CORE_ADDR pc, struct obj_section *)
{
  return pc;
}

KEZ_FALLBACK struct obj_section *
overlay_section_for_pc (CORE_ADDR)
{
  return nullptr;
}

KEZ_FALLBACK CORE_ADDR
overlay_symbol_address (CORE_ADDR addr, struct obj_section *)
{
  return addr;
}

/* ------------------------------------------------------------------ */
/* Neutral answers of the language support: no program, no C++ ABI.  */

static const char no_method_pointers[]
  = "KEZ does not support pointers to methods on this target";

KEZ_FALLBACK struct symbol *
cxx_lookup_in_namespace (const char *, const char *, const struct block *,
			 enum domain_enum)
{
  return nullptr;
}

KEZ_FALLBACK const char *disassembly_flavor = "att";

/* ------------------------------------------------------------------ */
/* Breakpoints: none exist.  */

KEZ_FALLBACK struct cmd_list_element *stop_command_hook_target = nullptr;

KEZ_FALLBACK int
breakpoint_commands_from_control (const char *, struct command_line *)
{
  raise_error ("No breakpoints specified.");
}

/* ------------------------------------------------------------------ */
/* The text user interface is never active.  */

KEZ_FALLBACK int tui_active = 0;

KEZ_FALLBACK int
tui_command_window_size (int *, int *)
{
  return 0;
}

KEZ_FALLBACK int
tui_display_layout_try (const char *)
{
  return 1;
}

KEZ_FALLBACK int
tui_window_is_visible (enum tui_win_type)
{
  return 0;
}

/* ------------------------------------------------------------------ */
/* Host services.  */

KEZ_FALLBACK late_ui_hook_ftype *late_ui_hook = nullptr;

/* ------------------------------------------------------------------ */
/* Raising stand-ins of kez_bfd.h.  */

KEZ_FALLBACK struct bfd *
kez_bfd_open_read (const char *, const char *)
{
  kez_fallback_unavailable (bfd_facility);
}

KEZ_FALLBACK struct bfd *
kez_bfd_open_write (const char *, const char *)
{
  kez_fallback_unavailable (bfd_facility);
}

KEZ_FALLBACK int
kez_bfd_section_index (struct bfd *, asection *)
{
  kez_fallback_unavailable (bfd_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of symtab.h.  */

KEZ_FALLBACK const char *
symbol_linkage_name (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const char *
symbol_display_name (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK struct type *
symbol_type (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK enum address_class
symbol_class (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK enum domain_enum
symbol_domain (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK enum language
symbol_language (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK int
symbol_is_argument (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK int
symbol_section_index (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK LONGEST
symbol_value_long (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK CORE_ADDR
symbol_value_address (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const kez_byte *
symbol_value_bytes (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const struct block *
symbol_block_value (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK struct symtab *
symbol_symtab (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const struct symbol_location_ops *
symbol_computed_ops (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const struct symbol_regnum_ops *
symbol_register_ops (const struct symbol *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK const char *
symtab_display_filename (struct symtab *)
{
  kez_fallback_unavailable (symtab_facility);
}

KEZ_FALLBACK char *
cplus_method_mangle_name (struct type *, int, int)
{
  kez_fallback_unavailable (symtab_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of block.h.  */

KEZ_FALLBACK int
block_is_inlined (const struct block *)
{
  kez_fallback_unavailable (block_facility);
}

KEZ_FALLBACK struct symbol *
block_enclosing_function (const struct block *)
{
  kez_fallback_unavailable (block_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of minsyms.h.  */

KEZ_FALLBACK const char *
minsym_linkage_name (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK const char *
minsym_demangled_name (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK CORE_ADDR
minsym_raw_address (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK int
minsym_section_index (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK enum minsym_type
minsym_kind (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK unsigned long
minsym_size (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK int
minsym_has_size (const struct minimal_symbol *)
{
  kez_fallback_unavailable (minsym_facility);
}

KEZ_FALLBACK CORE_ADDR
bound_minsym_address (struct bound_minimal_symbol)
{
  kez_fallback_unavailable (minsym_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of source.h.  */

KEZ_FALLBACK int
openp (const char *, int, const char *, int, char **)
{
  kez_fallback_unavailable (source_facility);
}

KEZ_FALLBACK const char *
symtab_full_path (struct symtab *)
{
  kez_fallback_unavailable (source_facility);
}

KEZ_FALLBACK void
source_lines_print (struct symtab *, int, int, int)
{
  kez_fallback_unavailable (source_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of linespec.h.  */

KEZ_FALLBACK void
decode_line_with_default (struct symtabs_and_lines *, const char **, int,
			  struct symtab *, int)
{
  kez_fallback_unavailable (linespec_facility);
}

KEZ_FALLBACK struct symtabs_and_lines
decode_line_at_current_source (const char *, int)
{
  kez_fallback_unavailable (linespec_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of bcache.h.  */

KEZ_FALLBACK struct bcache *
bcache_new (bcache_hash_ftype *, bcache_compare_ftype *)
{
  kez_fallback_unavailable (bcache_facility);
}

KEZ_FALLBACK const void *
bcache_full (const void *, int, struct bcache *, int *)
{
  kez_fallback_unavailable (bcache_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of objfiles.h.  */

KEZ_FALLBACK struct kezarch *
objfile_architecture (struct objfile *)
{
  kez_fallback_unavailable (objfiles_facility);
}

KEZ_FALLBACK const char *
objfile_name (const struct objfile *)
{
  kez_fallback_unavailable (objfiles_facility);
}

KEZ_FALLBACK void
free_objfile (struct objfile *)
{
  kez_fallback_unavailable (objfiles_facility);
}

KEZ_FALLBACK void
objfile_registry_set (struct objfile *, const struct objfile_registry_key *,
		      void *)
{
  kez_fallback_unavailable (objfiles_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of dwarf2loc.h.  */

KEZ_FALLBACK int
dwarf_bound_evaluate (const struct dynamic_prop *, CORE_ADDR *)
{
  kez_fallback_unavailable (dwarf_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of cp-support.h.  */

KEZ_FALLBACK struct symbol **
symbol_overload_list_in_namespace (const char *, const char *)
{
  kez_fallback_unavailable (cxx_facility);
}

KEZ_FALLBACK struct symbol **
make_symbol_overload_list_adl (struct type **, int, const char *)
{
  kez_fallback_unavailable (cxx_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of cp-abi.h.  */

KEZ_FALLBACK struct value *
cxx_virtual_fn_field (struct value **, struct fn_field *, int, struct type *,
		      int)
{
  kez_fallback_unavailable (cxx_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of ada-lang.h.  */

KEZ_FALLBACK struct value *
ada_value_fixed_form (struct value *)
{
  kez_fallback_unavailable (ada_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of f-lang.h.  */

KEZ_FALLBACK LONGEST
fortran_array_lower_bound (struct type *)
{
  kez_fallback_unavailable (fortran_facility);
}

/* ------------------------------------------------------------------ */
/* Raising stand-ins of tui/tui.h.  */

KEZ_FALLBACK void
tui_disassembly_start_address (struct kezarch *, CORE_ADDR *, CORE_ADDR)
{
  kez_fallback_unavailable (tui_facility);
}

KEZ_FALLBACK void
tui_show_disassembly_at (struct kezarch *, CORE_ADDR)
{
  kez_fallback_unavailable (tui_facility);
}

/* ------------------------------------------------------------------ */
/* Services that the architecture, register-cache, frame and thread
   modules call before their own modules are part of the build.  */

KEZ_FALLBACK_DATA unsigned int debug_displaced = 0;

KEZ_FALLBACK int
memory_breakpoint_insert_default (struct kezarch *, struct bp_target_info *)
{
  kez_fallback_unavailable ("Breakpoints");
}

KEZ_FALLBACK int
memory_breakpoint_remove_default (struct kezarch *, struct bp_target_info *)
{
  kez_fallback_unavailable ("Breakpoints");
}

KEZ_FALLBACK void
registers_info_print_default (struct kezarch *, struct ui_file *,
			      struct stack_frame *, int, int)
{
  kez_fallback_unavailable ("The register printer");
}

KEZ_FALLBACK const struct target_desc *
inferior_tdesc (void)
{
  return nullptr;
}

KEZ_FALLBACK const struct bfd_arch_info *
tdesc_arch_of (const struct target_desc *)
{
  return nullptr;
}

KEZ_FALLBACK enum kez_osabi
tdesc_osabi_of (const struct target_desc *)
{
  return KEZ_OSABI_UNKNOWN;
}

KEZ_FALLBACK int
tdesc_accepts_arch (const struct target_desc *, const struct bfd_arch_info *)
{
  return 0;
}

KEZ_FALLBACK int
objfile_entry_point_query (CORE_ADDR *)
{
  return 0;
}

KEZ_FALLBACK struct obj_section *
find_pc_section (CORE_ADDR)
{
  return nullptr;
}

KEZ_FALLBACK CORE_ADDR
minimal_symbol_upper_bound (struct bound_minimal_symbol msym)
{
  return bound_minsym_address (msym) + 1;
}

KEZ_FALLBACK int
inlined_callee_count (struct stack_frame *)
{
  return 0;
}

KEZ_FALLBACK struct value *
value_of_user_reg (int, struct stack_frame *)
{
  kez_fallback_unavailable ("User registers");
}

KEZ_FALLBACK const struct frame_unwinder *
target_frame_unwinder (void)
{
  return nullptr;
}

KEZ_FALLBACK const struct frame_unwinder *
target_frame_tailcall_unwinder (void)
{
  return nullptr;
}

KEZ_FALLBACK struct symbol *
inline_skipped_symbol (struct ptid)
{
  return nullptr;
}

KEZ_FALLBACK struct objfile *
symfile_objfile_of (struct program_space *)
{
  return nullptr;
}

KEZ_FALLBACK const char *
main_name (void)
{
  return "main";
}

KEZ_FALLBACK void
annotate_frames_invalid (void)
{
}

KEZ_FALLBACK int
target_any_has_registers (void)
{
  return 0;
}

KEZ_FALLBACK int
target_any_has_stack (void)
{
  return 0;
}

KEZ_FALLBACK int
target_any_has_memory (void)
{
  return 0;
}

KEZ_FALLBACK int
current_traceframe_number (void)
{
  return -1;
}

KEZ_FALLBACK void
dummy_frame_pop (struct frame_id)
{
  kez_fallback_unavailable ("Calling functions in the program");
}

KEZ_FALLBACK int
symbol_line (const struct symbol *)
{
  return 0;
}

KEZ_FALLBACK void
target_fetch_registers (struct regcache *, int)
{
}

KEZ_FALLBACK void
target_store_registers (struct regcache *, int)
{
}

KEZ_FALLBACK void
target_prepare_to_store (struct regcache *)
{
}

KEZ_FALLBACK struct kezarch *
target_thread_arch (struct ptid)
{
  return target_kezarch ();
}

KEZ_FALLBACK struct address_space *
target_thread_address_space (struct ptid)
{
  return nullptr;
}

KEZ_FALLBACK int
remote_register_number_and_offset (struct kezarch *kezarch, int regnum,
				   int *pnum, int *poffset)
{
  kez_assert (regnum < kezarch_num_regs (kezarch));
  (void) pnum;
  (void) poffset;
  return 0;
}

KEZ_FALLBACK void
annotate_new_thread (void)
{
}

KEZ_FALLBACK int
target_thread_alive (struct ptid)
{
  return 1;
}

KEZ_FALLBACK void
target_find_new_threads (void)
{
}

KEZ_FALLBACK const char *
target_ptid_to_string (struct ptid ptid)
{
  static char buf[64];
  if (thread_id_has_lwp (ptid))
    xsnprintf (buf, sizeof buf, "Thread %d.%d", (int) ptid.pid,
	       (int) ptid.lwp);
  else
    xsnprintf (buf, sizeof buf, "process %d", (int) ptid.pid);
  return buf;
}
