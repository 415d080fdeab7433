/* Variable objects: named, persistent handles on expressions and on the
   children of their values, for front ends.  */
#ifndef KEZ_VAROBJ_H
#define KEZ_VAROBJ_H

#include "defs.h"
#include <string>
#include <utility>
#include <vector>

struct varobj;

enum varobj_display_format
{
  FORMAT_NATURAL = 0,
  FORMAT_BINARY = 1,
  FORMAT_DECIMAL = 2,
  FORMAT_HEXADECIMAL = 3,
  FORMAT_OCTAL = 4,
};

enum varobj_scope_status
{
  VAROBJ_IN_SCOPE = 0,
  VAROBJ_NOT_IN_SCOPE = 1,
  VAROBJ_INVALID = 2,
};

/* One entry of an update's change list.  */
struct varobj_update_result
{
  struct varobj *varobj;
  int type_changed;
  int children_changed;
  int changed;
  enum varobj_scope_status status;
  std::vector<struct varobj *> newobj;
};

enum varobj_type
{
  USE_SPECIFIED_FRAME = 0,
  USE_CURRENT_FRAME = 1,
  USE_SELECTED_FRAME = 2,
};

struct varobj *varobj_create_root (const char *obj_name,
				   const char *expression,
				   CORE_ADDR frame_address,
				   enum varobj_type kind);
/* The object named NAME; raises "Variable object not found".  */
struct varobj *varobj_find (const char *name);
int varobj_delete (struct varobj *var, int only_children);
char *varobj_generate_name (void);
/* Whether "set debug varobj" asks for the debugging output.  */
int varobj_debug_enabled (void);

std::vector<struct varobj *> varobj_list_children_range (struct varobj *var,
							 int *from, int *to);
int varobj_child_count (struct varobj *var);
int varobj_has_more_children (struct varobj *var, int to);

const char *varobj_obj_name (struct varobj *var);
std::string varobj_value_text (struct varobj *var);
std::string varobj_value_text_in_format (struct varobj *var,
					 enum varobj_display_format format);
std::string varobj_type_text (struct varobj *var);
/* Whether the object's type, typedefs stripped, is an array, structure
   or union; false when its type is unknown.  */
int varobj_type_is_aggregate (struct varobj *var);
int varobj_type_known (struct varobj *var);
std::string varobj_get_path_expr (struct varobj *var);
std::string varobj_expression_text (struct varobj *var);
const char *varobj_language_name (struct varobj *var);
int varobj_editable_p (struct varobj *var);
int varobj_set_value (struct varobj *var, const char *expression);
enum varobj_display_format
varobj_set_display_format (struct varobj *var,
			   enum varobj_display_format format);
enum varobj_display_format varobj_display_format (struct varobj *var);
void varobj_set_frozen (struct varobj *var, int frozen);
int varobj_frozen (struct varobj *var);
void varobj_set_child_range (struct varobj *var, int from, int to);
/* The child range the front end asked for (-1 for all).  */
void varobj_child_range (struct varobj *var, int *from, int *to);
int varobj_floating_p (struct varobj *var);
int varobj_thread_number (struct varobj *var);
/* Update VAR's tree; EXPLICIT updates a frozen object too.  */
std::vector<struct varobj_update_result>
varobj_update_tree (struct varobj *var, int is_explicit);
void varobj_for_each_root (void (*function) (struct varobj *, void *),
			   void *data);
void varobj_enable_pretty_printing (void);
void varobj_invalidate_all (void);

/* Visualizers: printer objects of a scripting language that give a
   value its text and its children.  Printers and constructors are opaque
   handles of that language, each held once and given back through
   RELEASE.  */
struct varobj_visualizer_ops
{
  /* The default printer of VALUE, or null for none.  */
  void *(*printer_for_value) (struct value *value);
  /* The constructor the expression TEXT names (possibly the language's
     "no printer" object); an error when it cannot be evaluated.  */
  void *(*evaluate_constructor) (const char *text);
  /* The printer CONSTRUCTOR makes for VALUE, or null.  */
  void *(*construct) (void *constructor, struct value *value);
  /* The text of VALUE as PRINTER shows it in FORMAT.  */
  std::string (*string_form) (void *printer, struct value *value,
			      enum varobj_display_format format);
  /* The printer's display hint, or "" for none.  */
  std::string (*display_hint) (void *printer);
  /* Whether PRINTER gives children.  */
  int (*has_children) (void *printer);
  /* PRINTER's children, as (name, value) pairs (the value null when it
     could not be converted), at most LIMIT of them unless LIMIT is
     negative.  */
  void (*children) (void *printer, int limit,
		    std::vector<std::pair<std::string, struct value *>> *out);
  void (*release) (void *object);
};

void varobj_set_visualizer_ops (const struct varobj_visualizer_ops *ops);
void varobj_set_visualizer_expr (struct varobj *var, const char *text);
int varobj_is_dynamic_p (struct varobj *var);
std::string varobj_display_hint_text (struct varobj *var);

/* The text of VAL printed with the print options of FORMAT.  */
std::string varobj_formatted_value_text (struct value *val,
					 enum varobj_display_format format);

/* The children of a language's variable objects, for languages whose
   values do not follow the C rules.  Every operation works on a
   (value, type) pair of the parent; the value may be null, when only
   the static description is known.  */
struct lang_varobj_ops
{
  int (*number_of_children) (struct value *value, struct type *type);
  std::string (*name_of_variable) (const std::string &name);
  std::string (*name_of_child) (struct value *value, struct type *type,
				const std::string &parent_name, int index);
  std::string (*path_expr_of_child) (struct value *value, struct type *type,
				     const std::string &parent_name,
				     const std::string &parent_path,
				     int index);
  struct value *(*value_of_child) (struct value *value, struct type *type,
				   const std::string &parent_name, int index);
  struct type *(*type_of_child) (struct value *value, struct type *type,
				 const std::string &parent_name, int index);
  std::string (*value_of_variable) (struct value *value, struct type *type,
				    enum varobj_display_format format);
  int (*value_is_changeable_p) (struct type *type);
  /* Whether the new value of the object NAME has another shape than
     the one that had KNOWN_COUNT children, of which CHILD_NAMES were made
     (null for children not made yet).  */
  int (*value_has_mutated) (
    const std::string &name, int known_count,
    const std::vector<const std::string *> &child_names,
    struct value *new_value, struct type *new_type);
};

#endif
