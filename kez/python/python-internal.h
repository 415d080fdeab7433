/* What the modules of the Python layer share: the embedded interpreter's
   state, the conversion helpers, the guarded-call pattern and the
   constructors and accessors of every object type.  */
#ifndef KEZ_PYTHON_PYTHON_INTERNAL_H
#define KEZ_PYTHON_PYTHON_INTERNAL_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "defs.h"
#include "exceptions.h"
#include "common/function-view.h"

struct block;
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

/* The bracket around every call from the debugger into Python: returns
   the mark of a cleanup that leaves Python again.  */
struct cleanup *py_env_enter (struct kezarch *arch,
			      const struct language_descriptor *language);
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

/* Run BODY under an error catcher that catches errors and quits, with
   the value chain freed back to where it stood; a caught exception is
   raised into Python and the result is false.  */
bool py_guarded (function_view<void ()> body);

/* Give the zero-initialised TYPE its name and instance size.  */
void py_type_init (PyTypeObject *type, const char *name, Py_ssize_t size);
/* Ready TYPE and add it to the module under NAME.  */
int py_type_register (PyTypeObject *type, const char *name);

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

/* Line tables (py-linetable.cc).  */
PyObject *symtab_to_linetable_object (PyObject *symtab);

#endif
