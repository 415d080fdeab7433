/* Ada exception catchpoints: "catch exception", "catch assert" and their
   temporary forms, each an ordinary breakpoint on a routine of the Ada
   run time, and the "catch" and "tcatch" prefixes when no module before
   made them.  */

#include "defs.h"
#include "ada-lang.h"
#include "annotate.h"
#include "break-catch-ada.h"
#include "init.h"

#include "expression.h"
#include "keztypes.h"
#include "kezarch.h"
#include "language.h"
#include "symbol.h"
#include "language-code.h"
#include "symtab.h"
#include "amd64-tdep.h"
#include "block.h"
#include "breakpoint.h"
#include "byte-order.h"
#include "c-lang.h"
#include "current-target.h"
#include "dwarf2loc.h"
#include "exceptions.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "pager.h"
#include "symfile.h"
#include "target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "cli/cli-args.h"
#include "common/thread-identity.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "findvar.h"
#include "linespec.h"
#include "top-access.h"
#include "valprint.h"
#include "value.h"
#include "utils.h"
#include "common/common-utils.h"
#include "quit.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <regex.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

/* ------------------------------------------------------------------ */
/* Exception catchpoints.  A catchpoint is an ordinary breakpoint on a
   routine of the Ada run time that the run time calls when an exception
   is raised, is not handled, or an assertion fails.  */

enum ada_catch_kind
{
  ada_catch_exception = 0,
  ada_catch_unhandled = 1,
  ada_catch_assert = 2,
};

struct ada_runtime_hooks
{
  const char *raise_routine;
  const char *unhandled_routine;
  const char *assert_routine;
};

/* The descriptions tried in order: the current and the older run time,
   then the names that the run time of this system's compiler exports.  */
static const struct ada_runtime_hooks ada_runtime_hooks_table[] = {
  { "__faldor_debug_raise_exception", "__faldor_unhandled_exception",
    "__faldor_debug_raise_assert_failure" },
  { "__faldor_raise_nodefer_with_msg", "__faldor_unhandled_exception",
    "system__assertions__raise_assert_failure" },
  { "__gnat_debug_raise_exception", "__gnat_unhandled_exception",
    "__gnat_debug_raise_assert_failure" },
};

/* What a catchpoint catches, by breakpoint number.  */
struct ada_catch_info
{
  enum ada_catch_kind kind;
  std::string exception_name;
};
static std::map<int, ada_catch_info> ada_catchpoints;
static std::map<const struct breakpoint *, ada_catch_info> ada_pending_catch;

static const ada_catch_info *
ada_catch_info_of (const struct breakpoint *b)
{
  auto it = ada_catchpoints.find (b->number);
  if (it != ada_catchpoints.end ())
    return &it->second;
  auto pending = ada_pending_catch.find (b);
  return pending != ada_pending_catch.end () ? &pending->second : nullptr;
}

/* The routine of KIND in the first description whose raise routine the
   program has, or an error that says why there is none.  */
static std::string
ada_runtime_routine (enum ada_catch_kind kind, CORE_ADDR *address)
{
  for (const struct ada_runtime_hooks &hooks : ada_runtime_hooks_table)
    {
      struct bound_minimal_symbol raise
	= minsym_lookup_name (hooks.raise_routine);
      if (raise.minsym == nullptr)
	continue;
      const char *routine = kind == ada_catch_exception ? hooks.raise_routine
			    : kind == ada_catch_unhandled
			      ? hooks.unhandled_routine
			      : hooks.assert_routine;
      struct bound_minimal_symbol msym = minsym_lookup_name (routine);
      if (msym.minsym == nullptr)
	continue;
      *address = bound_minsym_address (msym);
      return routine;
    }
  if (minsym_lookup_name ("__gnat_ada_main_program_name").minsym == nullptr
      && minsym_lookup_name ("__faldor_ada_main_program_name").minsym
	   == nullptr)
    raise_error ("Unable to insert catchpoint.  Is this an Ada main "
		 "program?");
  if (thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("Unable to insert catchpoint. Try to start the program "
		 "first.");
  raise_error ("Cannot insert Ada exception catchpoints in this "
	       "configuration.");
}

/* The address of the name of the exception being raised, from the
   exception record that the run-time routine receives first; 0 when it
   cannot be read.  */
static CORE_ADDR
ada_raised_name_address (enum ada_catch_kind kind)
{
  if (kind == ada_catch_assert)
    return 0;
  CORE_ADDR name = 0;
  std::string message;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct stack_frame *frame = frame_current ();
    struct kezarch *arch = frame_get_arch (frame);
    if (kezarch_ptr_bit (arch) != 64)
      return;
    CORE_ADDR data = frame_register_unsigned (frame, AMD64_RDI_REGNUM);
    /* The exception record: two flags, the name length, then the
	 address of the full name.  */
    kez_byte bytes[8];
    if (target_memory_read (data + 8, bytes, 8) != 0)
      return;
    name = (CORE_ADDR) bytes_to_unsigned (bytes, 8, kezarch_byte_order (arch));
  });
  if (rec.reason < 0)
    {
      emit_warning ("failed to get exception name: %s", rec.message);
      return 0;
    }
  return name;
}

static std::string
ada_raised_name (enum ada_catch_kind kind)
{
  CORE_ADDR address = ada_raised_name_address (kind);
  if (address == 0)
    return "";
  char *text = nullptr;
  int error = 0;
  target_read_string (address, &text, 255, &error);
  std::string name = text != nullptr ? text : "";
  mem_free (text);
  return name;
}

static bool
ada_matches_regex (const char *pattern, const char *file)
{
  regex_t re;
  if (regex_compile (&re, pattern, REG_EXTENDED | REG_NOSUB) != 0)
    return false;
  bool match = regexec (&re, file, 0, nullptr, 0) == 0;
  regfree (&re);
  return match;
}

/* Whether FRAME belongs to the run time or to compiler-made code.  */
static bool
ada_is_support_frame (struct stack_frame *frame)
{
  struct symtab_and_line sal = find_frame_sal (frame);
  if (sal.symtab == nullptr)
    return true;
  const char *file = sal.symtab->fullname != nullptr ? sal.symtab->fullname
						     : sal.symtab->filename;
  if (file == nullptr || access (file, R_OK) != 0)
    return true;
  const char *base = lbasename (file);
  if (ada_matches_regex ("^unwind-seh.c$", base)
      || ada_matches_regex ("^[agis]-.*\\.ad[bs]$", base))
    return true;
  struct symbol *func = frame_function_symbol (frame);
  if (func == nullptr)
    return true;
  const char *name = symbol_linkage_name (func);
  return (ada_matches_regex ("___clean[.$a-zA-Z0-9_]*$", name)
	  || ada_matches_regex ("___finalizer[.$a-zA-Z0-9_]*$", name));
}

void
ada_user_frame_select (struct stack_frame *frame)
{
  for (struct stack_frame *f = frame; f != nullptr; f = get_prev_frame (f))
    if (!ada_is_support_frame (f))
      {
	frame_select (f);
	return;
      }
}

static const char *
ada_catch_what (const ada_catch_info *info, std::string *buffer)
{
  switch (info->kind)
    {
    case ada_catch_exception:
      if (!info->exception_name.empty ())
	{
	  *buffer = "`" + info->exception_name + "' Ada exception";
	  return buffer->c_str ();
	}
      return "all Ada exceptions";
    case ada_catch_unhandled:
      return "unhandled Ada exceptions";
    case ada_catch_assert:
      return "failed Ada assertions";
    }
  raise_internal_error (__FILE__, __LINE__, "unexpected catchpoint type");
}

/* Whether the raised exception's full name is NAME as the user typed it:
   case does not matter, and "standard." may stand before a standard
   exception.  */
static bool
ada_exception_name_matches (const std::string &raised,
			    const std::string &wanted)
{
  std::string want = wanted;
  if (strncasecmp (want.c_str (), "standard.", 9) == 0)
    want = want.substr (9);
  return strcasecmp (raised.c_str (), want.c_str ()) == 0;
}

static void
ada_catch_check_status (struct bpstat *bs)
{
  const ada_catch_info *info = ada_catch_info_of (bs->breakpoint_at);
  if (info == nullptr || info->exception_name.empty ())
    return;
  std::string raised = ada_raised_name (info->kind);
  if (raised.empty ())
    return;
  if (!ada_exception_name_matches (raised, info->exception_name))
    {
      bs->stop = 0;
      bs->print = 0;
    }
}

static enum print_stop_action
ada_catch_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  const ada_catch_info *info = ada_catch_info_of (b);
  struct ui_out *uiout = current_uiout;
  annotate_catchpoint (b->number);
  if (ui_out_is_mi_like_p (uiout))
    {
      out_field_string (uiout, "reason", "breakpoint-hit");
      out_field_string (uiout, "disp",
			b->disposition == disp_del ? "del" : "keep");
    }
  out_text (uiout, b->disposition == disp_del ? "\nTemporary catchpoint "
					      : "\nCatchpoint ");
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, ", ");
  enum ada_catch_kind kind
    = info != nullptr ? info->kind : ada_catch_exception;
  if (kind == ada_catch_assert)
    out_text (uiout, "failed assertion");
  else
    {
      std::string name = ada_raised_name (kind);
      if (name.empty ())
	name = "exception";
      if (kind == ada_catch_unhandled)
	out_text (uiout, "unhandled ");
      out_field_string (uiout, "exception-name", name.c_str ());
    }
  out_text (uiout, " at ");
  ada_user_frame_select (frame_current ());
  return print_src_and_loc;
}

static void
ada_catch_print_mention (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    return;
  const ada_catch_info *info = ada_catch_info_of (b);
  std::string buffer;
  out_text (uiout, b->disposition == disp_del ? "Temporary catchpoint "
					      : "Catchpoint ");
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, ": ");
  if (info != nullptr)
    out_text (uiout, ada_catch_what (info, &buffer));
}

static struct breakpoint_kind_ops ada_catch_ops;

void
ada_catchpoint_create (struct kezarch *arch, int kind_number,
		       const std::string &name, const char *condition,
		       int temporary, int enabled, int)
{
  if (kind_number < ada_catch_exception || kind_number > ada_catch_assert)
    raise_internal_error (__FILE__, __LINE__, "unexpected catchpoint type");
  enum ada_catch_kind kind = (enum ada_catch_kind) kind_number;
  CORE_ADDR address = 0;
  std::string routine = ada_runtime_routine (kind, &address);
  if (ada_catch_ops.print_it == nullptr)
    {
      ada_catch_ops = *breakpoint_ordinary_ops ();
      ada_catch_ops.check_status = ada_catch_check_status;
      ada_catch_ops.print_it = ada_catch_print_it;
      ada_catch_ops.print_mention = ada_catch_print_mention;
    }
  struct breakpoint *b = breakpoint_new (bp_catchpoint, &ada_catch_ops, arch);
  breakpoint_location_add (b, address);
  b->location_text = mem_strdup (routine.c_str ());
  b->disposition = temporary ? disp_del : disp_keep;
  if (condition != nullptr)
    b->condition_text = mem_strdup (condition);
  if (!enabled)
    b->enable_state = bp_disabled;
  ada_catch_info info = { kind, name };
  ada_pending_catch[b] = info;
  breakpoint_install (b, 0);
  ada_pending_catch.erase (b);
  ada_catchpoints[b->number] = info;
  update_global_location_list (1);
}

/* The condition after "if" at *TEXT, or null; MISSING is the error for
   an "if" with nothing after it.  */
static const char *
ada_catch_condition (const char **text, const char *missing)
{
  const char *p = skip_blanks_const (*text);
  if (strncmp (p, "if", 2) == 0
      && (p[2] == '\0' || isspace ((unsigned char) p[2])))
    {
      p = skip_blanks_const (p + 2);
      if (*p == '\0')
	raise_error ("%s", missing);
      *text = p + strlen (p);
      return p;
    }
  *text = p;
  return nullptr;
}

static void
ada_catch_exception_run (char *args, int temporary)
{
  const char *p = skip_blanks_const (args != nullptr ? args : "");
  std::string name;
  const char *end = p;
  while (*end != '\0' && !isspace ((unsigned char) *end))
    end++;
  std::string word (p, end);
  if (!word.empty () && word != "if")
    {
      name = word;
      p = end;
    }
  const char *condition
    = ada_catch_condition (&p, "Condition missing after `if' keyword");
  if (*skip_blanks_const (p) != '\0')
    raise_error ("Junk at end of expression");
  enum ada_catch_kind kind = ada_catch_exception;
  if (name == "unhandled")
    {
      kind = ada_catch_unhandled;
      name.clear ();
    }
  ada_catchpoint_create (current_arch (), kind, name, condition, temporary, 1,
			 1);
}

static void
ada_catch_assert_run (char *args, int temporary)
{
  const char *p = args != nullptr ? args : "";
  const char *condition
    = ada_catch_condition (&p, "condition missing after `if' keyword");
  if (*skip_blanks_const (p) != '\0')
    raise_error ("Junk at end of arguments.");
  ada_catchpoint_create (current_arch (), ada_catch_assert, "", condition,
			 temporary, 1, 1);
}

static void
catch_exception_command (char *args, int)
{
  ada_catch_exception_run (args, 0);
}

static void
tcatch_exception_command (char *args, int)
{
  ada_catch_exception_run (args, 1);
}

static void
catch_assert_command (char *args, int)
{
  ada_catch_assert_run (args, 0);
}

static void
tcatch_assert_command (char *args, int)
{
  ada_catch_assert_run (args, 1);
}

static struct cmd_list_element *catch_commands_list;
static struct cmd_list_element *tcatch_commands_list;

static void
catch_command (char *, int)
{
  stdout_printf_paged ("\"catch\" must be followed by the name of an "
		       "event.\n");
  print_cmd_help_list (catch_commands_list, "catch ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

static void
tcatch_command (char *, int)
{
  stdout_printf_paged ("\"tcatch\" must be followed by the name of an "
		       "event.\n");
  print_cmd_help_list (tcatch_commands_list, "tcatch ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

void
_initialize_break_catch_ada (void)
{
  /* The "catch" and "tcatch" prefixes, unless a module before this one
     made them.  */
  struct cmd_list_element **catch_list = &catch_commands_list;
  struct cmd_list_element **tcatch_list = &tcatch_commands_list;
  const char *word = "catch";
  struct cmd_list_element *catch_cmd
    = find_cmd_in_list (&word, top_commands, nullptr, 1);
  if (catch_cmd != nullptr && catch_cmd->prefixlist != nullptr)
    catch_list = catch_cmd->prefixlist;
  else
    install_prefix_cmd ("catch", COMMAND_BREAKPOINTS, catch_command,
			"Set catchpoints to catch events.", catch_list,
			"catch ", 0, &top_commands);
  word = "tcatch";
  struct cmd_list_element *tcatch_cmd
    = find_cmd_in_list (&word, top_commands, nullptr, 1);
  if (tcatch_cmd != nullptr && tcatch_cmd->prefixlist != nullptr)
    tcatch_list = tcatch_cmd->prefixlist;
  else
    install_prefix_cmd ("tcatch", COMMAND_BREAKPOINTS, tcatch_command,
			"Set temporary catchpoints to catch events.",
			tcatch_list, "tcatch ", 0, &top_commands);
  static const char exception_doc[]
    = "Catch Ada exceptions, when raised.\n"
      "With an argument, catch only exceptions with the given name.";
  static const char assert_doc[]
    = "Catch failed Ada assertions, when raised.\n"
      "With an argument, catch only exceptions with the given name.";
  install_cmd ("exception", COMMAND_BREAKPOINTS, catch_exception_command,
	       exception_doc, catch_list);
  install_cmd ("assert", COMMAND_BREAKPOINTS, catch_assert_command, assert_doc,
	       catch_list);
  install_cmd ("exception", COMMAND_BREAKPOINTS, tcatch_exception_command,
	       exception_doc, tcatch_list);
  install_cmd ("assert", COMMAND_BREAKPOINTS, tcatch_assert_command,
	       assert_doc, tcatch_list);
}
