/* Objective-C: the language record, method names, the program's run
   time (classes, selectors, string objects, message dispatch) and the
   message-expression state of the C grammar.  */
#ifndef KEZ_OBJC_LANG_H
#define KEZ_OBJC_LANG_H

#include "defs.h"

#include <vector>

struct block;
struct parser_state;
struct stack_frame;
struct stoken;
struct symbol;

/* A string object made in the program from LEN characters PTR; null when
   the program is not running.  */
struct value *objc_nsstring_value (struct kezarch *arch, const char *ptr,
				   int len);
/* The selector number of SELNAME, asked of the program; 0 when it cannot
   be.  */
CORE_ADDR objc_selector_lookup (struct kezarch *arch, const char *selname);

/* The language record "objective-c".  */
extern const struct language_descriptor objc_language_defn;

/* The method name "-[Class(Category) sel:]" or "+[...]" of the linkage
   name MANGLED ("_i_..." or "_c_..."), a new string; null for any other
   name.  */
char *objc_demangle_symbol (const char *mangled, int options);

/* Parse the method name at the start of METHOD, editing it in
   place: *TYPE gets '+', '-' or 0, *THECLASS the class, *CATEGORY the
   category or null, *SELECTOR the selector with its blanks dropped.
   Returns the position after the method name, or null when METHOD does
   not start with one.  */
char *parse_method (char *method, char *type, char **theclass, char **category,
		    char **selector);

/* Append to *SYMBOL_NAMES the names of the method symbols the location
   text METHOD (a method name or a bare selector) stands for,
   then sort them and drop duplicates.  Returns the position in METHOD
   after the method name, or null when METHOD is neither form.  */
const char *objc_find_method_symbols (const char *method,
				      std::vector<const char *> *symbol_names);

/* The program's run time, asked by calling into the program; 0 or null
   without a running program.  */
CORE_ADDR objc_class_address_in_inferior (struct kezarch *arch,
					  const char *classname);
CORE_ADDR objc_selector_in_inferior (struct kezarch *arch,
				     const char *selname);
struct value *objc_make_nsstring (struct kezarch *arch, const char *ptr,
				  int len);
/* The code address of the method SELECTOR of the class of the object
   RECEIVER, found by the GNU run time's own class and method look-ups,
   which run none of the program's methods; 0 when the class implements
   no such method.  */
CORE_ADDR objc_gnu_class_method (struct kezarch *arch, CORE_ADDR receiver,
				 CORE_ADDR selector);

/* When set, the class and selector look-ups ask this instead of the
   program: RUNTIME_FUNCTION is the run-time function the program would be
   asked through ("objc_lookUpClass" or "sel_getUid"), NAME its argument.
   Lets the parser be exercised without a running program.  */
extern CORE_ADDR (*objc_runtime_lookup_override) (const char *runtime_function,
						  const char *name);

/* When set, method look-ups and the "info selectors" and "info classes"
   listings walk the symbols this gives instead of the minimal symbols of
   the program's object files: CALLBACK (natural name, name to print,
   DATA) for each.  */
typedef void objc_method_symbol_ftype (const char *natural_name,
				       const char *print_name, void *data);
extern void (*objc_method_symbols_override) (
  objc_method_symbol_ftype *callback, void *data);

/* The structure symbol NAME seen from BLOCK; with NOERR null instead of
   the errors for a missing name or a tag that is not a struct.  */
struct symbol *objc_struct_type_named (const char *name,
				       const struct block *block, int noerr);

/* When PC lies in one of the run time's dispatch functions, work out
   where the message goes: *NEW_PC gets that address (0 when not found).
   Returns 1 when the target could not be determined, else 0.  */
int objc_dispatch_target (CORE_ADDR pc, CORE_ADDR *new_pc);
/* The language's trampoline target: where stepping from PC through a
   message dispatch should continue, 0 when nowhere.  */
CORE_ADDR objc_skip_dispatch (struct stack_frame *frame, CORE_ADDR pc);

/* The message-expression state of the parser: a stack of selectors under
   construction with their argument counts.  */
void objc_message_begin (void);
/* Append NAME (null for none) to the selector, with a ':' and one more
   argument when ADDCOLON; without both only count one more argument.  */
void objc_message_add_part (struct stoken *name, int addcolon);
/* Pop the innermost message: look its selector up in the program and
   write the selector and the argument count into PS.  Returns the
   count.  */
int objc_message_end (struct parser_state *ps);

/* The name functions of Objective-C (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions objc_language_names;

#endif
