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

#include "bcache.h"
#include "block.h"
#include "breakpoint.h"
#include "c-lang.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "doublest.h"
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
/* Targets (target.h).  */

KEZ_FALLBACK void
inferior_event_callback (int, void *)
{
}

/* ------------------------------------------------------------------ */
/* Symbols (symtab.h).  */

/* ------------------------------------------------------------------ */
/* Neutral answers of the symbol services: no object file, no symbol.  */

KEZ_FALLBACK int currently_reading_symbols = 0;

/* ------------------------------------------------------------------ */
/* What object files and symbol loading ask of the symbol tables, the
   partial-symbol index, the debug-information readers, the executable
   target, breakpoints and shared libraries.  */

KEZ_FALLBACK void
breakpoints_forget_objfile (struct objfile *)
{
}

/* ------------------------------------------------------------------ */
/* What the target stack, the executable target and the inferiors ask of
   run control, breakpoints, target descriptions and the front ends.  */

KEZ_FALLBACK_DATA detach_hook_ftype *detach_hook = nullptr;

KEZ_FALLBACK_DATA int sync_execution = 0;

KEZ_FALLBACK void
tdesc_info_copy_user_file (struct inferior *, struct inferior *)
{
}

