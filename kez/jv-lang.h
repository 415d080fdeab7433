/* Java: the language record, its types, parser and printers.  */
#ifndef KEZ_JV_LANG_H
#define KEZ_JV_LANG_H

#include "defs.h"

#include <string>

struct block;
struct kezarch;
struct type;
struct ui_file;
struct value;
struct value_print_options;

/* The Java primitive types of an architecture, by index.  */
enum java_type_index
{
  java_type_int,
  java_type_byte,
  java_type_short,
  java_type_long,
  java_type_boolean,
  java_type_char,
  java_type_float,
  java_type_double,
  java_type_void,
  nr_java_primitive_types
};
struct type *java_builtin_type (struct kezarch *arch,
				enum java_type_index which);

/* The primitive type named by the first LENGTH characters of TEXT, or
   null.  */
struct type *java_primitive_type_by_name (struct kezarch *arch,
					  const char *text, int length);
/* The primitive type of a signature character ("unknown signature '%c'
   for primitive type" otherwise).  */
struct type *java_primitive_type_of_signature (struct kezarch *arch,
					       char signature);

/* The class type named NAME seen from BLOCK, or null.  */
struct type *java_class_lookup (const char *name, const struct block *block);
/* TYPE wrapped in RANK array levels.  */
struct type *java_array_type_of_rank (struct type *type, int rank);
/* The display form of a type signature ("[[I" gives "int[][]").  */
std::string java_signature_to_display (struct kezarch *arch,
				       const char *signature);
/* Whether TYPE is a reference to a Java object.  */
int java_is_object_reference (struct type *type);
/* The length of java.lang.Object, the header of every object.  */
int java_object_header_size (struct kezarch *arch);
/* The class object of the object that VALUE refers to.  */
struct value *java_class_of_object (struct value *value);
/* The type described by the class object CLAS, or null.  */
struct type *java_type_of_class_object (struct kezarch *arch,
					struct value *clas);

/* The parser and its error reporter.  */
int java_parse (void);
void java_parse_error (const char *message);

/* The printers.  */
void java_print_char_literal (int c, struct type *type,
			      struct ui_file *stream);
void java_char_emit (int c, struct type *type, struct ui_file *stream,
		     int quoter);
void java_print_string (struct ui_file *stream, struct type *type,
			const kez_byte *string, unsigned int length,
			const char *encoding, int force_ellipses,
			const struct value_print_options *options);
void java_print_value_top (struct value *val, struct ui_file *stream,
			   const struct value_print_options *options);
void java_print_contents (struct type *type, const kez_byte *valaddr,
			  int embedded_offset, CORE_ADDR address,
			  struct ui_file *stream, int recurse,
			  const struct value *val,
			  const struct value_print_options *options);
void java_type_print (struct type *type, const char *varstring,
		      struct ui_file *stream, int show, int level,
		      const void *flags);

#endif
