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
#include "d-lang.h"
#include "go-lang.h"
#include "doublest.h"
#include "f-lang.h"
#include "findvar.h"
#include "frame.h"
#include "amd64-tdep.h"
#include "i386-tdep.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "minsyms.h"
#include "mingw-hdep.h"
#include "objc-lang.h"
#include "objfiles.h"
#include "regcache.h"
#include "source.h"
#include "symfile.h"
#include "symtab.h"
#include "target.h"
#include "target-descriptions.h"
#include "tracepoint.h"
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
#include <string>
#include <demangle.h>

/* ------------------------------------------------------------------ */
/* The names of the facilities that are not part of the build.  */

static const char ada_facility[] = "Ada support";
static const char fortran_facility[] = "Fortran support";

/* ------------------------------------------------------------------ */
/* Targets (target.h).  */

KEZ_FALLBACK struct target_vector *core_target = nullptr;
KEZ_FALLBACK struct bfd *core_bfd = nullptr;

KEZ_FALLBACK void
inferior_event_callback (int, void *)
{
}

/* ------------------------------------------------------------------ */
/* Inferiors (inferior.h).  */

KEZ_FALLBACK void
core_file_command (const char *filename, int)
{
  /* Without a name there is no core file to detach.  */
  if (filename == nullptr)
    return;
  kez_fallback_unavailable ("Reading core files");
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

/* ------------------------------------------------------------------ */
/* The built-in unwinder of inline frames claims no frame.  */

static int
sniffer_never (const struct frame_unwinder *, struct stack_frame *, void **)
{
  return 0;
}

KEZ_FALLBACK_DATA extern const struct frame_unwinder inline_frame_unwind = {
  INLINE_FRAME, frame_default_stop_reason, nullptr, nullptr, nullptr,
  sniffer_never, nullptr, nullptr,
};

/* ------------------------------------------------------------------ */
/* Neutral answers of the symbol services: no object file, no symbol.  */

KEZ_FALLBACK int currently_reading_symbols = 0;
KEZ_FALLBACK int overlay_debugging = 0;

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

KEZ_FALLBACK char *
d_demangle_name (const char *mangled, int options)
{
  return dlang_demangle (mangled, options);
}

KEZ_FALLBACK char *
go_demangle_name (const char *, int)
{
  return nullptr;
}

KEZ_FALLBACK const char *
ada_name_decode (const char *encoded)
{
  static std::string decoded;
  decoded = std::string ("<") + encoded + ">";
  return decoded.c_str ();
}

KEZ_FALLBACK const char *
ada_symbol_decoded_name (struct symbol *symbol)
{
  return symbol_linkage_name (symbol);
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
/* Services that the architecture, register-cache, frame and thread
   modules call before their own modules are part of the build.  */

KEZ_FALLBACK_DATA unsigned int debug_displaced = 0;

KEZ_FALLBACK int
inlined_callee_count (struct stack_frame *)
{
  return 0;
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

KEZ_FALLBACK void
annotate_frames_invalid (void)
{
}

KEZ_FALLBACK int
current_traceframe_number (void)
{
  return -1;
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

/* ------------------------------------------------------------------ */
/* Services the x86 architecture constructor installs from the probe
   parser and the remote target.  */

KEZ_FALLBACK int
i386_probe_parse_operand (struct kezarch *, struct stap_parse_info *)
{
  return 0;
}

KEZ_FALLBACK void
remote_support_xml_add (const char *)
{
}

/* The target stack's own description operation.  */

KEZ_FALLBACK const struct target_desc *
target_read_description (struct target_vector *)
{
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* What object files and symbol loading ask of the symbol tables, the
   partial-symbol index, the debug-information readers, the executable
   target, breakpoints and shared libraries.  */


KEZ_FALLBACK void
breakpoints_forget_objfile (struct objfile *)
{
}

KEZ_FALLBACK void
varobjs_invalidate (void)
{
}

KEZ_FALLBACK int
dwarf2_index_read (struct objfile *)
{
  return 0;
}

/* ------------------------------------------------------------------ */
/* What the target stack, the executable target and the inferiors ask of
   run control, breakpoints, target descriptions and the front ends.  */

KEZ_FALLBACK void
detach_prepare (void)
{
}

KEZ_FALLBACK void
inline_frame_state_clear (struct ptid)
{
}

KEZ_FALLBACK void
observer_mode_update (void)
{
}

KEZ_FALLBACK_DATA detach_hook_ftype *detach_hook = nullptr;

KEZ_FALLBACK_DATA int sync_execution = 0;

KEZ_FALLBACK void
tdesc_info_copy_user_file (struct inferior *, struct inferior *)
{
}

