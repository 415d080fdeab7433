/* What the modules of the Python layer share: the embedded interpreter's
   state, the conversion helpers, the guarded-call pattern and the
   constructors and accessors of every object type.  */
#ifndef KEZ_PYTHON_PYTHON_INTERNAL_H
#define KEZ_PYTHON_PYTHON_INTERNAL_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "defs.h"
#include "exceptions.h"
#include "extension.h"
#include "cli/cli-decode.h"
#include "common/function-view.h"
#include "varobj.h"

struct block;
struct ui_out;
struct ptid;
struct cmd_list_element;
struct extension_language_defn;
struct ui_file;
struct value_print_options;
struct kezarch;
struct frame_id;
struct inferior;
struct language_descriptor;
struct objfile;
struct program_space;
struct stack_frame;
struct symbol;
struct symtab;
struct symtab_and_line;
struct type;
struct value;

/* A method taking keywords, in a method table.  */
#define PY_KW_FUNCTION(f) ((PyCFunction) (void (*) (void)) (f))

/* The interpreter's state (python.cc).  */
extern int py_initialized;
extern PyObject *py_kez_module;
extern PyObject *py_kez_package;
extern PyObject *py_exc_error;
extern PyObject *py_exc_memory_error;
extern PyObject *py_exc_kez_error;
extern struct kezarch *py_current_arch;
extern const struct language_descriptor *py_current_language;
extern struct objfile *py_current_objfile;

/* Attribute names made once at start-up (python.cc).  */
extern PyObject *py_name_to_string;
extern PyObject *py_name_children;
extern PyObject *py_name_display_hint;
extern PyObject *py_name_enabled;

/* The bracket around every call from the debugger into Python: returns
   the mark of a cleanup that leaves Python again.  */
struct cleanup *py_env_enter (struct kezarch *arch,
			      const struct language_descriptor *language);
/* Whether Python can be used, starting the interpreter first when it has
   not been yet: start-up leaves that to the first use.  */
bool py_available (void);
void py_report_error (void);
void py_run_file (const char *file);

/* Line input of Python code (py-readline.cc).  */
int py_readline_block_install (void);

/* Conversion helpers and exception mapping (py-utils.cc).  */
int py_text_check (PyObject *obj);
PyObject *py_text_to_unicode (PyObject *obj);
char *py_unicode_encode_copy (PyObject *unicode, const char *charset);
char *py_text_to_target_copy (PyObject *obj);
PyObject *py_text_to_target_bytes (PyObject *obj);
char *py_object_to_host_string (PyObject *obj);
char *py_str_copy (PyObject *obj);
char *py_error_text (PyObject *type, PyObject *value);
void py_raise_from_exception (const struct exception_record &rec);
int py_object_to_address (PyObject *obj, CORE_ADDR *addr);
PyObject *py_from_int64 (LONGEST l);
PyObject *py_from_uint64 (ULONGEST l);
int py_to_int32 (PyObject *obj, long *result);
PyObject *py_instance_dict_get (PyObject *self, void *closure);
int py_module_add (PyObject *module, const char *name, PyObject *object);
PyObject *py_host_string (const char *text);
struct cleanup *cleanup_push_py_decref (PyObject *obj);
struct cleanup *cleanup_push_py_xdecref (PyObject *obj);

/* Report the pending Python error of a script's method and raise it as
   a debugger error; WHAT names the kind of script ("command").  A
   kez.KezError with a message becomes that message alone.  */
[[noreturn]] void py_raise_script_error (const char *what);

/* The attribute ATTRIBUTE of OBJ as a new host string when it is a string,
   else a copy of DEFAULT_DOC; null with the Python error set when
   converting fails.  */
char *py_object_doc (PyObject *obj, const char *attribute,
		     const char *default_doc);

/* Commands (py-cmd.cc).  Split NAME into its last word (returned as a new
   string) and the command list it goes into, looked up from
   *START_LIST; null with the Python error set when that fails.  */
char *cmdpy_parse_name (const char *name, struct cmd_list_element ***base_list,
			struct cmd_list_element **start_list);
bool cmdpy_valid_class (int command_class);

/* Settings (py-param.cc): the value of a setting of KIND stored at VAR, as
   Python sees it.  */
PyObject *py_parameter_value (enum setshow_var_kind kind, void *var);
PyObject *py_parameter (PyObject *self, PyObject *args);

/* Breakpoints (py-breakpoint.cc).  */
struct breakpoint;
extern int bp_objects_live;
/* The Python object of B (borrowed), or null.  */
PyObject *py_breakpoint_object_of (struct breakpoint *b);
PyObject *py_breakpoints (PyObject *self, PyObject *args);
int py_breakpoint_has_stop (const struct extension_language_defn *lang,
			    struct breakpoint *b);
enum ext_lang_bp_stop
py_breakpoint_stop_check (const struct extension_language_defn *lang,
			  struct breakpoint *b);

/* Run BODY under an error catcher that catches errors and quits, with
   the value chain freed back to where it stood; a caught exception is
   raised into Python and the result is false.  */
bool py_guarded (function_view<void ()> body);

/* Give the zero-initialised TYPE its name and instance size.  */
void py_type_init (PyTypeObject *type, const char *name, Py_ssize_t size);
/* Ready TYPE and add it to the module under NAME.  */
int py_type_register (PyTypeObject *type, const char *name);

/* What each module registers with the debugger at start-up (its data
   slots and observers), in the order of the type initialisers, whether or
   not the interpreter ever starts.  */
void py_symbol_hooks_install (void);
void py_symtab_hooks_install (void);
void py_block_hooks_install (void);
void py_type_hooks_install (void);
void py_progspace_hooks_install (void);
void py_inferior_hooks_install (void);
void py_breakpoint_hooks_install (void);
void py_event_hooks_install (void);
/* Give the threads and breakpoints that came before the interpreter
   started the objects that their observers would have made.  */
void py_inferior_threads_adopt (void);
void py_breakpoints_adopt (void);

/* Type initialisers, called in the fixed start-up order.  */
int py_value_types_init (void);
int py_frame_types_init (void);
int py_symbol_types_init (void);
int py_symtab_types_init (void);
int py_block_types_init (void);
int py_type_types_init (void);
int py_progspace_types_init (void);
int py_objfile_types_init (void);
int py_lazy_string_types_init (void);
int py_linetable_types_init (void);
int py_inferior_types_init (void);
int py_arch_types_init (void);
int py_function_types_init (void);
int py_cmd_types_init (void);
int py_param_types_init (void);
int py_breakpoint_types_init (void);

/* Values (py-value.cc).  */
extern PyTypeObject value_object_type;
PyObject *value_to_py_value (struct value *value);
struct value *py_value_unwrap (PyObject *obj);
int py_value_check (PyObject *obj);
struct value *convert_value_from_python (PyObject *obj);
void py_values_preserve (struct objfile *objfile, struct htab *copied_types);
PyObject *py_history (PyObject *self, PyObject *args);
PyObject *py_parse_and_eval (PyObject *self, PyObject *args);

/* Types (py-type.cc).  */
extern PyTypeObject type_object_type;
extern PyTypeObject field_object_type;
PyObject *type_to_py_type (struct type *type);
struct type *py_type_unwrap (PyObject *obj);
int py_field_check (PyObject *obj);
PyObject *py_lookup_type (PyObject *self, PyObject *args, PyObject *kw);

/* Lazy strings (py-lazy-string.cc).  */
extern PyTypeObject lazy_string_object_type;
PyObject *py_lazy_string_new (CORE_ADDR address, long length,
			      const char *encoding, struct type *type);
int py_lazy_string_check (PyObject *obj);
/* The fields of the lazy string OBJ; *ENCODING is a new copy or null.  */
void py_lazy_string_extract (PyObject *obj, CORE_ADDR *address,
			     struct type **type, long *length,
			     char **encoding);

/* Pretty-printers (py-prettyprint.cc).  */
enum ext_lang_rc py_value_pretty_print (
  const struct extension_language_defn *lang, struct type *type,
  const kez_byte *valaddr, int embedded_offset, CORE_ADDR address,
  struct ui_file *stream, int recurse, const struct value *val,
  const struct value_print_options *options,
  const struct language_descriptor *language);
PyObject *py_printer_lookup (PyObject *value);
PyObject *py_printer_string_form (PyObject *printer, struct value **out_value);
char *py_printer_display_hint (PyObject *printer);
PyObject *py_default_visualizer (PyObject *self, PyObject *args);
PyObject *py_pretty_printer_for_value (struct value *value);
/* The text of VALUE as PRINTER shows it to a variable object.  */
std::string
py_printer_string_form_for_varobj (PyObject *printer, struct value *value,
				   enum varobj_display_format format);
extern const struct varobj_visualizer_ops py_varobj_visualizer_ops;

/* Frames (py-frame.cc).  */
extern PyTypeObject frame_object_type;
PyObject *frame_to_py_frame (struct stack_frame *frame);
struct stack_frame *py_frame_find (PyObject *obj);
PyObject *py_newest_frame (PyObject *self, PyObject *args);
PyObject *py_selected_frame (PyObject *self, PyObject *args);
PyObject *py_frame_stop_reason_string (PyObject *self, PyObject *args);

/* Symbols (py-symbol.cc).  */
extern PyTypeObject symbol_object_type;
PyObject *symbol_to_py_symbol (struct symbol *symbol);
struct symbol *py_symbol_unwrap (PyObject *obj);
PyObject *py_lookup_symbol (PyObject *self, PyObject *args, PyObject *kw);
PyObject *py_lookup_global_symbol (PyObject *self, PyObject *args,
				   PyObject *kw);

/* Symbol tables and source positions (py-symtab.cc).  */
extern PyTypeObject symtab_object_type;
PyObject *symtab_to_py_symtab (struct symtab *symtab);
PyObject *sal_to_py_sal (struct symtab_and_line sal);
struct symtab *py_symtab_unwrap (PyObject *obj);
PyObject *py_find_pc_line (PyObject *self, PyObject *args);

/* Blocks and architectures (py-block.cc, py-arch.cc).  */
extern PyTypeObject block_object_type;
PyObject *block_to_block_object (const struct block *block,
				 struct objfile *objfile);
const struct block *block_object_to_block (PyObject *obj);
PyObject *arch_to_arch_object (struct kezarch *arch);
PyObject *py_block_for_pc (PyObject *self, PyObject *args);

/* Object files and program spaces (py-objfile.cc).  */
PyObject *objfile_to_py_objfile (struct objfile *objfile);
PyObject *pspace_to_py_pspace (struct program_space *pspace);
PyObject *py_objfiles (PyObject *self, PyObject *args);
PyObject *py_current_objfile_get (PyObject *self, PyObject *args);
PyObject *py_current_progspace (PyObject *self, PyObject *args);
PyObject *py_progspaces (PyObject *self, PyObject *args);

/* Inferiors and threads (py-inferior.cc).  */
PyObject *inferior_to_py_inferior (struct inferior *inferior);
PyObject *py_inferiors (PyObject *self, PyObject *args);
PyObject *py_selected_inferior (PyObject *self, PyObject *args);
PyObject *py_selected_thread (PyObject *self, PyObject *args);
/* The thread object of PTID (a new reference), or null.  */
PyObject *py_thread_for_ptid (struct ptid ptid);

/* Backtraces through frame filters (py-framefilter.cc).  */
enum ext_lang_bt_status
py_frame_filter_backtrace (const struct extension_language_defn *lang,
			   struct stack_frame *frame, int flags, int mode,
			   struct ui_out *out, int frame_low, int frame_high);

/* Xmethods (py-xmethods.cc).  */
void *py_clone_xmethod_worker_data (const struct extension_language_defn *lang,
				    void *data);
void py_free_xmethod_worker_data (const struct extension_language_defn *lang,
				  void *data);
enum ext_lang_rc py_get_matching_xmethod_workers (
  const struct extension_language_defn *lang, struct type *obj_type,
  const char *method_name, VEC (xmethod_worker_ptr) * *workers);
enum ext_lang_rc
py_get_xmethod_arg_types (const struct extension_language_defn *lang,
			  struct xmethod_worker *worker, int *nargs,
			  struct type ***arg_types);
struct value *py_xmethod_invoke (const struct extension_language_defn *lang,
				 struct xmethod_worker *worker,
				 struct value *obj, struct value **args,
				 int nargs);

/* Events (py-events.cc).  */
int py_event_types_init (void);
PyObject *py_post_event (PyObject *self, PyObject *args);
/* Make the pipe that wakes the event loop for posted callables.  */
void py_posted_events_init (void);

/* Line tables (py-linetable.cc).  */
PyObject *symtab_to_linetable_object (PyObject *symtab);

#endif
