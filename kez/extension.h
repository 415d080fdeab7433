/* Extension languages: the definitions of the command language, Python and
   Quillon, the choice of language for a script file, the hooks through
   which the debugger asks the scripting languages for help, and the
   interrupt flag.  */
#ifndef KEZ_EXTENSION_H
#define KEZ_EXTENSION_H

#include "defs.h"
#include "common/vec.h"
#include "quit.h"
#include "value.h"

struct htab;
struct extension_language_defn;
struct ext_lang_type_printers;
struct xmethod_worker;

enum extension_language
{
  EXT_LANG_NONE = 0,
  EXT_LANG_KEZ = 1,
  EXT_LANG_PYTHON = 2,
  EXT_LANG_QUILLON = 3,
};

/* Answers of a language to a hook.  */
enum ext_lang_rc
{
  EXT_LANG_RC_OK = 0,
  EXT_LANG_RC_NOP = 1,
  EXT_LANG_RC_ERROR = 2,
};

/* Answers of a breakpoint stop condition.  */
enum ext_lang_bp_stop
{
  EXT_LANG_BP_STOP_UNSET = 0,
  EXT_LANG_BP_STOP_NO = 1,
  EXT_LANG_BP_STOP_YES = 2,
};

/* Statuses of a frame filter.  */
enum ext_lang_bt_status
{
  EXT_LANG_BT_ERROR = -1,
  EXT_LANG_BT_OK = 1,
  EXT_LANG_BT_COMPLETED = 2,
  EXT_LANG_BT_NO_FILTERS = 3,
};

struct ext_lang_script_ops
{
  void (*script_sourcer) (const struct extension_language_defn *lang,
			  FILE *stream, const char *file);
  void (*objfile_script_sourcer) (const struct extension_language_defn *lang,
				  struct objfile *objfile, FILE *stream,
				  const char *file);
  int (*auto_load_enabled) (const struct extension_language_defn *lang);
};

struct ext_lang_ops
{
  void (*finish_init) (const struct extension_language_defn *lang);
  int (*initialized) (const struct extension_language_defn *lang);
  void (*eval_control_command) (const struct extension_language_defn *lang,
				struct command_line *cmd);
  void (*type_printers_start) (const struct extension_language_defn *lang,
			       struct ext_lang_type_printers *printers);
  enum ext_lang_rc (*apply_type_printers) (
    const struct extension_language_defn *lang,
    const struct ext_lang_type_printers *printers, struct type *type,
    char **result);
  void (*type_printers_free) (const struct extension_language_defn *lang,
			      struct ext_lang_type_printers *printers);
  enum ext_lang_rc (*apply_val_pretty_printer) (
    const struct extension_language_defn *lang, struct type *type,
    const kez_byte *valaddr, int embedded_offset, CORE_ADDR address,
    struct ui_file *stream, int recurse, const struct value *val,
    const struct value_print_options *options,
    const struct language_descriptor *language);
  enum ext_lang_bt_status (*frame_filter_apply) (
    const struct extension_language_defn *lang, struct stack_frame *frame,
    int flags, int args_type, struct ui_out *out, int frame_low,
    int frame_high);
  void (*values_preserve) (const struct extension_language_defn *lang,
			   struct objfile *objfile, struct htab *copied_types);
  int (*breakpoint_has_condition) (const struct extension_language_defn *lang,
				   struct breakpoint *b);
  enum ext_lang_bp_stop (*breakpoint_condition_says_stop) (
    const struct extension_language_defn *lang, struct breakpoint *b);
  void (*quit_clear) (const struct extension_language_defn *lang);
  void (*quit_set) (const struct extension_language_defn *lang);
  int (*quit_check) (const struct extension_language_defn *lang);
  enum ext_lang_rc (*before_prompt) (
    const struct extension_language_defn *lang, const char *prompt);
  void *(*clone_xmethod_worker_data) (
    const struct extension_language_defn *lang, void *data);
  void (*free_xmethod_worker_data) (const struct extension_language_defn *lang,
				    void *data);
  enum ext_lang_rc (*match_xmethod_workers) (
    const struct extension_language_defn *lang, struct type *obj_type,
    const char *method_name, VEC (xmethod_worker_ptr) * *workers);
  enum ext_lang_rc (*get_xmethod_arg_types) (
    const struct extension_language_defn *lang, struct xmethod_worker *worker,
    int *nargs, struct type ***arg_types);
  struct value *(*invoke_xmethod) (const struct extension_language_defn *lang,
				   struct xmethod_worker *worker,
				   struct value *object, struct value **args,
				   int nargs);
};

struct extension_language_defn
{
  enum extension_language language;
  const char *name;
  const char *capitalized_name;
  const char *suffix;
  const char *auto_load_suffix;
  int cli_control_type;
  const struct ext_lang_script_ops *script_ops;
  const struct ext_lang_ops *ops;
};

/* The state shared by the type printers of one type-printing command.  */
struct ext_lang_type_printers
{
  void *py_type_printers;
};

struct xmethod_worker
{
  const struct extension_language_defn *extlang;
  void *data;
  /* The value that stands for the worker, made on first request.  */
  struct value *value;
};

/* What ext_lang_activate saved.  */
struct active_ext_lang_state;

/* The operation tables of the Python layer (python/python.cc).  */
extern const struct ext_lang_script_ops python_extension_script_ops;
extern const struct ext_lang_ops python_extension_ops;

extern const struct extension_language_defn extension_language_kez;

/* Definitions and script files.  */
const struct extension_language_defn *
get_ext_lang_defn (enum extension_language lang);
const struct extension_language_defn *ext_lang_of_file (const char *file);
int ext_lang_present (const struct extension_language_defn *extlang);
[[noreturn]] void
raise_ext_lang_unsupported (const struct extension_language_defn *extlang);
typedef void
objfile_script_sourcer_func (const struct extension_language_defn *lang,
			     struct objfile *objfile, FILE *stream,
			     const char *file);
typedef void script_sourcer_func (const struct extension_language_defn *lang,
				  FILE *stream, const char *file);
script_sourcer_func *
ext_lang_script_sourcer (const struct extension_language_defn *extlang);
objfile_script_sourcer_func *ext_lang_objfile_script_sourcer (
  const struct extension_language_defn *extlang);
int ext_lang_auto_load_enabled (const struct extension_language_defn *extlang);
int ext_lang_initialized_p (const struct extension_language_defn *extlang);
const char *ext_lang_name (const struct extension_language_defn *extlang);
const char *
ext_lang_capital_name (const struct extension_language_defn *extlang);
const char *
ext_lang_script_suffix (const struct extension_language_defn *extlang);
const char *
ext_lang_auto_load_suffix (const struct extension_language_defn *extlang);
const struct extension_language_defn *ext_lang_active (void);

/* Hooks.  */
void finish_ext_lang_init (void);
void eval_ext_lang_from_control_command (struct command_line *cmd);
void objfile_ext_lang_scripts_auto_load (struct objfile *objfile);
struct ext_lang_type_printers *ext_lang_type_printers_start (void);
char *apply_ext_lang_type_printers (struct ext_lang_type_printers *printers,
				    struct type *type);
void ext_lang_type_printers_free (struct ext_lang_type_printers *printers);
int apply_ext_lang_val_pretty_printer (
  struct type *type, const kez_byte *valaddr, int embedded_offset,
  CORE_ADDR address, struct ui_file *stream, int recurse,
  const struct value *val, const struct value_print_options *options,
  const struct language_descriptor *language);
enum ext_lang_bt_status ext_lang_apply_frame_filter (struct stack_frame *frame,
						     int flags, int args_type,
						     struct ui_out *out,
						     int frame_low,
						     int frame_high);
void ext_lang_preserve_values (struct objfile *objfile,
			       struct htab *copied_types);
const struct extension_language_defn *
ext_lang_with_bp_condition (struct breakpoint *b,
			    enum extension_language skip_lang);
int breakpoint_ext_lang_cond_says_stop (struct breakpoint *b);
void ext_lang_before_prompt (const char *current_prompt);

/* Make EXTLANG the active language until ext_lang_restore_previous.  */
struct active_ext_lang_state *
ext_lang_activate (const struct extension_language_defn *extlang);
void ext_lang_restore_previous (struct active_ext_lang_state *previous);

/* Xmethods.  */
struct xmethod_worker *
xmethod_worker_create (const struct extension_language_defn *extlang,
		       void *data);
struct xmethod_worker *clone_xmethod_worker (struct xmethod_worker *worker);
void free_xmethod_worker (struct xmethod_worker *worker);
void xmethod_worker_list_free (VEC (xmethod_worker_ptr) * workers);
/* clang-format off */
VEC (xmethod_worker_ptr) *ext_lang_matching_xmethod_workers
  (struct type *type, const char *method_name);
/* clang-format on */
struct type **get_xmethod_arg_types (struct xmethod_worker *worker,
				     int *nargs);
struct value *invoke_xmethod (struct xmethod_worker *worker, struct value *obj,
			      struct value **args, int nargs);

#endif
