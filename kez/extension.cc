/* Extension languages and their hooks.  */
#include "extension.h"
#include "init.h"
#include "utils.h"
#include "observers.h"
#include "auto-load.h"
#include "quit.h"
#include "command-lines.h"

#include <csignal>

#include <kez_platform/windows.h>

/* The command language.  */

static void
source_kez_script (const struct extension_language_defn *, FILE *stream,
		   const char *file)
{
  command_file_run (stream, file);
}

static void
source_kez_objfile_script (const struct extension_language_defn *,
			   struct objfile *, FILE *stream, const char *file)
{
  command_file_run (stream, file);
}

static int
kez_auto_load_enabled (const struct extension_language_defn *)
{
  return auto_load_kez_scripts;
}

static const struct ext_lang_script_ops kez_extension_script_ops = {
  source_kez_script,
  source_kez_objfile_script,
  kez_auto_load_enabled,
};

const struct extension_language_defn extension_language_kez = {
  EXT_LANG_KEZ,
  "kez",
  "KEZ",
  ".kez",
  "-kez.kez",
  control_commands,
  &kez_extension_script_ops,
  nullptr,
};

static const struct extension_language_defn extension_language_python = {
  EXT_LANG_PYTHON,
  "python",
  "Python",
  ".py",
  "-kez.py",
  control_python,
  &python_extension_script_ops,
  &python_extension_ops,
};

static const struct extension_language_defn extension_language_quillon = {
  EXT_LANG_QUILLON, "quillon",	     "Quillon", ".scm",
  "-kez.scm",	    control_quillon, nullptr,	nullptr,
};

/* The languages the hooks ask, in order.  The command language is not
   among them.  */
static const struct extension_language_defn *const extension_languages[] = {
  &extension_language_python,
  &extension_language_quillon,
  nullptr,
};

#define ALL_EXTENSION_LANGUAGES(i, extlang)                                   \
  for (i = 0; (extlang = extension_languages[i]) != nullptr; ++i)

/* The languages whose hooks can be asked.  */
#define ALL_ENABLED_EXTENSION_LANGUAGES(i, extlang)                           \
  ALL_EXTENSION_LANGUAGES (i, extlang)                                        \
  if (extlang->ops == nullptr)                                                \
    continue;                                                                 \
  else

const struct extension_language_defn *
get_ext_lang_defn (enum extension_language lang)
{
  kez_assert (lang != EXT_LANG_NONE);
  if (lang == EXT_LANG_KEZ)
    return &extension_language_kez;

  int i;
  const struct extension_language_defn *extlang;
  ALL_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->language == lang)
    return extlang;
  raise_internal_error (__FILE__, __LINE__,
			"unable to find extension_language_defn");
}

static int
has_extension (const char *file, const char *extension)
{
  size_t file_len = strlen (file);
  size_t extension_len = strlen (extension);
  return file_len > extension_len
	 && strcmp (&file[file_len - extension_len], extension) == 0;
}

const struct extension_language_defn *
ext_lang_of_file (const char *file)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_EXTENSION_LANGUAGES (i, extlang)
  if (has_extension (file, extlang->suffix))
    return extlang;
  return nullptr;
}

int
ext_lang_present (const struct extension_language_defn *extlang)
{
  return extlang->script_ops != nullptr;
}

void
raise_ext_lang_unsupported (const struct extension_language_defn *extlang)
{
  raise_error ("Scripting in the \"%s\" language is not supported in this "
	       "copy of KEZ.",
	       ext_lang_capital_name (extlang));
}

script_sourcer_func *
ext_lang_script_sourcer (const struct extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return nullptr;
  kez_assert (extlang->script_ops->script_sourcer != NULL);
  return extlang->script_ops->script_sourcer;
}

objfile_script_sourcer_func *
ext_lang_objfile_script_sourcer (const struct extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return nullptr;
  kez_assert_as (extlang->script_ops->objfile_script_sourcer != nullptr,
		 "ext_lang_objfile_script_sourcer",
		 "extlang->script_ops->objfile_script_sourcer != NULL");
  return extlang->script_ops->objfile_script_sourcer;
}

int
ext_lang_auto_load_enabled (const struct extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return 0;
  kez_assert (extlang->script_ops->auto_load_enabled != NULL);
  return extlang->script_ops->auto_load_enabled (extlang);
}

int
ext_lang_initialized_p (const struct extension_language_defn *extlang)
{
  if (extlang->ops == nullptr)
    return 0;
  kez_assert (extlang->ops->initialized != NULL);
  return extlang->ops->initialized (extlang);
}

const char *
ext_lang_name (const struct extension_language_defn *extlang)
{
  return extlang->name;
}

const char *
ext_lang_capital_name (const struct extension_language_defn *extlang)
{
  return extlang->capitalized_name;
}

const char *
ext_lang_script_suffix (const struct extension_language_defn *extlang)
{
  return extlang->suffix;
}

const char *
ext_lang_auto_load_suffix (const struct extension_language_defn *extlang)
{
  return extlang->auto_load_suffix;
}

/* The language whose code runs at the moment.  */
static const struct extension_language_defn *active_ext_lang
  = &extension_language_kez;

const struct extension_language_defn *
ext_lang_active (void)
{
  return active_ext_lang;
}

/* Hooks.  */

void
finish_ext_lang_init (void)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->finish_init != nullptr)
    extlang->ops->finish_init (extlang);
}

void
eval_ext_lang_from_control_command (struct command_line *cmd)
{
  const struct extension_language_defn *extlang;
  if (cmd->kind == control_python)
    extlang = &extension_language_python;
  else if (cmd->kind == control_quillon)
    extlang = &extension_language_quillon;
  else
    raise_internal_error (__FILE__, __LINE__, "%s: %s",
			  "eval_ext_lang_from_control_command",
			  "unknown extension language in command_line");
  if (extlang->ops != nullptr && extlang->ops->eval_control_command != nullptr)
    {
      extlang->ops->eval_control_command (extlang, cmd);
      return;
    }
  raise_ext_lang_unsupported (extlang);
}

void
objfile_ext_lang_scripts_auto_load (struct objfile *objfile)
{
  if (ext_lang_auto_load_enabled (&extension_language_kez))
    objfile_script_auto_load (objfile, &extension_language_kez);

  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (ext_lang_auto_load_enabled (extlang))
    objfile_script_auto_load (objfile, extlang);
}

struct ext_lang_type_printers *
ext_lang_type_printers_start (void)
{
  struct ext_lang_type_printers *printers
    = (struct ext_lang_type_printers *) mem_zalloc_checked (sizeof *printers);
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->type_printers_start != nullptr)
    extlang->ops->type_printers_start (extlang, printers);
  return printers;
}

void
ext_lang_type_printers_free (struct ext_lang_type_printers *printers)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->type_printers_free != nullptr)
    extlang->ops->type_printers_free (extlang, printers);
  mem_free (printers);
}

char *
apply_ext_lang_type_printers (struct ext_lang_type_printers *printers,
			      struct type *type)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->apply_type_printers == nullptr)
      continue;
    char *result = nullptr;
    enum ext_lang_rc rc
      = extlang->ops->apply_type_printers (extlang, printers, type, &result);
    switch (rc)
      {
      case EXT_LANG_RC_OK:
	kez_assert (result != NULL);
	return result;
      case EXT_LANG_RC_ERROR:
	return nullptr;
      case EXT_LANG_RC_NOP:
	break;
      default:
	raise_internal_error (__FILE__, __LINE__,
			      "bad return from apply_type_printers");
      }
  }
  return nullptr;
}

int
apply_ext_lang_val_pretty_printer (struct type *type, const kez_byte *valaddr,
				   int embedded_offset, CORE_ADDR address,
				   struct ui_file *stream, int recurse,
				   const struct value *val,
				   const struct value_print_options *options,
				   const struct language_descriptor *language)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->apply_val_pretty_printer == nullptr)
      continue;
    enum ext_lang_rc rc = extlang->ops->apply_val_pretty_printer (
      extlang, type, valaddr, embedded_offset, address, stream, recurse, val,
      options, language);
    switch (rc)
      {
      case EXT_LANG_RC_OK:
	return 1;
      case EXT_LANG_RC_ERROR:
	return 0;
      case EXT_LANG_RC_NOP:
	break;
      default:
	raise_internal_error (__FILE__, __LINE__,
			      "bad return from apply_val_pretty_printer");
      }
  }
  return 0;
}

enum ext_lang_bt_status
ext_lang_apply_frame_filter (struct stack_frame *frame, int flags,
			     int args_type, struct ui_out *out, int frame_low,
			     int frame_high)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->frame_filter_apply == nullptr)
      continue;
    enum ext_lang_bt_status status = extlang->ops->frame_filter_apply (
      extlang, frame, flags, args_type, out, frame_low, frame_high);
    if (status != EXT_LANG_BT_NO_FILTERS)
      return status;
  }
  return EXT_LANG_BT_NO_FILTERS;
}

void
ext_lang_preserve_values (struct objfile *objfile, struct htab *copied_types)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->values_preserve != nullptr)
    extlang->ops->values_preserve (extlang, objfile, copied_types);
}

const struct extension_language_defn *
ext_lang_with_bp_condition (struct breakpoint *b,
			    enum extension_language skip_lang)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->language == skip_lang
	|| extlang->ops->breakpoint_has_condition == nullptr)
      continue;
    if (extlang->ops->breakpoint_has_condition (extlang, b))
      return extlang;
  }
  return nullptr;
}

int
breakpoint_ext_lang_cond_says_stop (struct breakpoint *b)
{
  enum ext_lang_bp_stop stop = EXT_LANG_BP_STOP_UNSET;
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->breakpoint_condition_says_stop == nullptr)
      continue;
    enum ext_lang_bp_stop this_stop
      = extlang->ops->breakpoint_condition_says_stop (extlang, b);
    if (this_stop != EXT_LANG_BP_STOP_UNSET)
      {
	/* At most one language may hold a condition for B.  */
	kez_assert (stop == EXT_LANG_BP_STOP_UNSET);
	stop = this_stop;
      }
  }
  return stop != EXT_LANG_BP_STOP_NO;
}

void
ext_lang_before_prompt (const char *current_prompt)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->before_prompt == nullptr)
      continue;
    enum ext_lang_rc rc
      = extlang->ops->before_prompt (extlang, current_prompt);
    switch (rc)
      {
      case EXT_LANG_RC_OK:
      case EXT_LANG_RC_ERROR:
	return;
      case EXT_LANG_RC_NOP:
	break;
      default:
	raise_internal_error (__FILE__, __LINE__, "%s: %s",
			      "ext_lang_before_prompt",
			      "bad return from before_prompt");
      }
  }
}

/* The interrupt flag.  The interrupt handler may run outside the main
   thread: it only reads the active language and either calls its
   quit_set or stores 1 in the debugger's own flag.  */

static volatile sig_atomic_t quit_flag;

void
quit_flag_clear (void)
{
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->quit_clear != nullptr)
    extlang->ops->quit_clear (extlang);
  quit_flag = 0;
}

void
quit_flag_set (void)
{
  const struct extension_language_defn *active = active_ext_lang;
  if (session_exiting.load ())
    quit_flag = 1;
  else if (active->ops != nullptr && active->ops->quit_set != nullptr)
    active->ops->quit_set (active);
  else
    quit_flag = 1;
}

int
quit_requested (void)
{
  int result = 0;
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  if (extlang->ops->quit_check != nullptr
      && extlang->ops->quit_check (extlang) != 0)
    result = 1;
  if (quit_flag)
    {
      quit_flag = 0;
      result = 1;
    }
  return result;
}

struct active_ext_lang_state
{
  const struct extension_language_defn *previous;
  int sigint_saved;
  /* The whole action: a handler that takes the signal's details (the
     one for the time the program has the terminal) keeps them.  */
  struct sigaction sigint_action;
};

struct active_ext_lang_state *
ext_lang_activate (const struct extension_language_defn *extlang)
{
  struct active_ext_lang_state *previous
    = (struct active_ext_lang_state *) mem_zalloc_checked (sizeof *previous);
  previous->previous = active_ext_lang;
  active_ext_lang = extlang;

  if (extlang->language == EXT_LANG_KEZ
      || (extlang->ops != nullptr && extlang->ops->quit_check != nullptr))
    {
      /* The disposition the console layer's handler may be standing for
	 is the one to save and compare.  */
      platform_console_ctrl_settle ();
      struct sigaction ours = {};
      ours.sa_handler = sigint_handler;
      ours.sa_flags = SA_RESTART;
      sigemptyset (&ours.sa_mask);
      struct sigaction old;
      if (sigaction (SIGINT, &ours, &old) == 0
	  && ((old.sa_flags & SA_SIGINFO) || old.sa_handler != sigint_handler))
	{
	  previous->sigint_action = old;
	  previous->sigint_saved = 1;
	}
    }

  /* A pending interrupt moves to the newly active language.  */
  if (quit_requested ())
    quit_flag_set ();
  return previous;
}

void
ext_lang_restore_previous (struct active_ext_lang_state *previous)
{
  active_ext_lang = previous->previous;
  if (previous->sigint_saved)
    sigaction (SIGINT, &previous->sigint_action, nullptr);
  if (quit_requested ())
    quit_flag_set ();
  mem_free (previous);
}

/* Xmethods.  */

struct xmethod_worker *
xmethod_worker_create (const struct extension_language_defn *extlang,
		       void *data)
{
  struct xmethod_worker *worker
    = (struct xmethod_worker *) mem_zalloc_checked (sizeof *worker);
  worker->extlang = extlang;
  worker->data = data;
  worker->value = nullptr;
  return worker;
}

struct xmethod_worker *
clone_xmethod_worker (struct xmethod_worker *worker)
{
  const struct extension_language_defn *extlang = worker->extlang;
  kez_assert_as (extlang->ops != nullptr
		   && extlang->ops->clone_xmethod_worker_data != nullptr,
		 __func__, "extlang->ops->clone_xmethod_worker_data != NULL");
  void *data = extlang->ops->clone_xmethod_worker_data (extlang, worker->data);
  return xmethod_worker_create (extlang, data);
}

void
free_xmethod_worker (struct xmethod_worker *worker)
{
  const struct extension_language_defn *extlang = worker->extlang;
  kez_assert_as (extlang->ops != nullptr
		   && extlang->ops->free_xmethod_worker_data != nullptr,
		 __func__,
		 "worker->extlang->ops->free_xmethod_worker_data != NULL");
  extlang->ops->free_xmethod_worker_data (extlang, worker->data);
  mem_free (worker);
}

void
xmethod_worker_list_free (VEC (xmethod_worker_ptr) * workers)
{
  xmethod_worker_ptr worker;
  for (unsigned ix = 0; VEC_iterate (xmethod_worker_ptr, workers, ix, worker);
       ix++)
    free_xmethod_worker (worker);
  VEC_free (xmethod_worker_ptr, workers);
}

/* clang-format off */
VEC (xmethod_worker_ptr) *
ext_lang_matching_xmethod_workers (struct type *type, const char *method_name)
/* clang-format on */
{
  VEC (xmethod_worker_ptr) *workers = nullptr;
  int i;
  const struct extension_language_defn *extlang;
  ALL_ENABLED_EXTENSION_LANGUAGES (i, extlang)
  {
    if (extlang->ops->match_xmethod_workers == nullptr)
      continue;
    VEC (xmethod_worker_ptr) *lang_workers = nullptr;
    enum ext_lang_rc rc = extlang->ops->match_xmethod_workers (
      extlang, type, method_name, &lang_workers);
    if (rc == EXT_LANG_RC_ERROR)
      {
	xmethod_worker_list_free (workers);
	raise_error ("Error while looking for matching xmethod workers "
		     "defined in %s.",
		     extlang->capitalized_name);
      }
    xmethod_worker_ptr worker;
    for (unsigned ix = 0;
	 VEC_iterate (xmethod_worker_ptr, lang_workers, ix, worker); ix++)
      VEC_safe_push (xmethod_worker_ptr, workers, worker);
    VEC_free (xmethod_worker_ptr, lang_workers);
  }
  return workers;
}

struct type **
get_xmethod_arg_types (struct xmethod_worker *worker, int *nargs)
{
  const struct extension_language_defn *extlang = worker->extlang;
  kez_assert_as (extlang->ops != nullptr
		   && extlang->ops->get_xmethod_arg_types != nullptr,
		 __func__, "extlang->ops->get_xmethod_arg_types != NULL");
  struct type **types = nullptr;
  enum ext_lang_rc rc
    = extlang->ops->get_xmethod_arg_types (extlang, worker, nargs, &types);
  if (rc == EXT_LANG_RC_ERROR)
    raise_error ("Error while looking for arg types of a xmethod worker "
		 "defined in %s.",
		 extlang->capitalized_name);
  return types;
}

struct value *
invoke_xmethod (struct xmethod_worker *worker, struct value *obj,
		struct value **args, int nargs)
{
  const struct extension_language_defn *extlang = worker->extlang;
  kez_assert_as (extlang->ops != nullptr
		   && extlang->ops->invoke_xmethod != nullptr,
		 __func__, "worker->extlang->ops->invoke_xmethod != NULL");
  return extlang->ops->invoke_xmethod (extlang, worker, obj, args, nargs);
}

void
_initialize_extension (void)
{
  observer_attach_before_prompt (ext_lang_before_prompt);
}
