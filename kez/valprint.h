/* Printing values: print options, the generic printers, markers and
   character and string printing.  */
#ifndef KEZ_VALPRINT_H
#define KEZ_VALPRINT_H

#include "defs.h"
#include "kez_bfd.h"
#include "print-options.h"

#include <string>

/* The "set print raw" and "show print raw" lists.  */
extern struct cmd_list_element *set_print_raw_commands;
extern struct cmd_list_element *show_print_raw_commands;

/* Register the print settings and the radix commands.  */
void valprint_commands_init (void);

/* "set input-radix" (read by the parsers when they read numbers) and
   "set output-radix"; 10 at start.  */
extern unsigned int input_radix;
extern unsigned int output_radix;

/* Texts a language gives generic_val_print.  */
struct print_decorations
{
  const char *complex_prefix;
  const char *complex_infix;
  const char *complex_suffix;
  const char *true_name;
  const char *false_name;
  const char *void_name;
};

/* Top-level printing.  */
void value_print_top (struct value *val, struct ui_file *stream,
		      const struct value_print_options *options);
void value_print_with_language (struct value *val, struct ui_file *stream,
				int recurse,
				const struct value_print_options *options,
				const struct language_descriptor *language);
void value_contents_print (struct type *type, const kez_byte *valaddr,
			   int embedded_offset, CORE_ADDR address,
			   struct ui_file *stream, int recurse,
			   const struct value *val,
			   const struct value_print_options *options,
			   const struct language_descriptor *language);
int value_check_printable (struct value *val, struct ui_file *stream,
			   const struct value_print_options *options);
int print_validity_check (struct ui_file *stream, struct type *type,
			  int embedded_offset, const struct value *val);
int type_is_scalar_for_printing (struct type *type);

/* Printers for the languages.  */
void generic_val_print (struct type *type, const kez_byte *valaddr,
			int embedded_offset, CORE_ADDR address,
			struct ui_file *stream, int recurse,
			const struct value *original_value,
			const struct value_print_options *options,
			const struct print_decorations *decorations);
void val_print_scalar_formatted (struct type *type, const kez_byte *valaddr,
				 int embedded_offset, const struct value *val,
				 const struct value_print_options *options,
				 int size, struct ui_file *stream);
void print_scalar_formatted (const kez_byte *valaddr, struct type *type,
			     const struct value_print_options *options,
			     int size, struct ui_file *stream);
/* The elements of the array of TYPE (a typedef of one is resolved) at
   VALADDR + EMBEDDED_OFFSET from FIRST_INDEX on, separated by commas.  */
void print_array_elements (struct type *type, const kez_byte *valaddr,
			   int embedded_offset, CORE_ADDR address,
			   struct ui_file *stream, int recurse,
			   const struct value *val,
			   const struct value_print_options *options,
			   unsigned int first_index);
void print_array_index_if_enabled (struct type *index_type, LONGEST index,
				   struct ui_file *stream,
				   const struct value_print_options *options);
void default_print_array_index (struct value *index_value,
				struct ui_file *stream,
				const struct value_print_options *options);
void print_func_ptr_address (const struct value_print_options *options,
			     struct kezarch *arch, CORE_ADDR address,
			     struct ui_file *stream);
/* Print ADDR and "<symbol+offset>"; 1 when something was printed.  */
int print_address_with_options (const struct value_print_options *options,
				struct kezarch *arch, CORE_ADDR addr,
				struct ui_file *stream, int do_demangle);

/* Numbers.  */
void print_longest_formatted (struct ui_file *stream, int format,
			      int use_c_format, LONGEST val_long);
void print_int_bytes (struct type *type, const kez_byte *valaddr,
		      struct ui_file *stream);
void print_float_bytes (const kez_byte *valaddr, struct type *type,
			struct ui_file *stream);
void print_decimal_float_bytes (const kez_byte *valaddr, struct type *type,
				struct ui_file *stream);
void print_flags_value (struct type *type, const kez_byte *valaddr,
			struct ui_file *stream);
/* Wide integers, read from their most significant byte.  */
void print_binary_bytes (struct ui_file *stream, const kez_byte *valaddr,
			 unsigned len, enum bfd_endian byte_order);
void print_octal_bytes (struct ui_file *stream, const kez_byte *valaddr,
			unsigned len, enum bfd_endian byte_order);
void print_decimal_bytes (struct ui_file *stream, const kez_byte *valaddr,
			  unsigned len, enum bfd_endian byte_order);
void print_char_bytes (struct ui_file *stream, struct type *type,
		       const kez_byte *valaddr, unsigned len,
		       enum bfd_endian byte_order);
/* "0x" and two digits per byte, most significant first.  */
void print_bytes_as_hex (struct ui_file *stream, const kez_byte *valaddr,
			 unsigned len, enum bfd_endian byte_order);

/* Characters and strings.  */
int char_is_printable (int c);
/* Append C (or, for C == -1, the escaped BYTES) to *OUT.  */
void print_wide_char (int c, const kez_byte *bytes, int length, int width,
		      enum bfd_endian byte_order, std::string *out, int quoter,
		      int *need_escapep);
/* Read what the target gives of LEN bytes at ADDR; returns the count
   read and stores the error code of the failing byte in *ERROR.  */
int memory_read_partial (CORE_ADDR addr, kez_byte *buffer, int len,
			 int *error);
void emit_char_generic (int c, struct type *type, struct ui_file *stream,
			int quoter, const char *encoding);
void print_string_generic (struct ui_file *stream, struct type *type,
			   const kez_byte *string, unsigned int length,
			   const char *encoding, int force_ellipses,
			   int quote_char, int c_style_terminator,
			   const struct value_print_options *options);
/* Read a string at ADDR into a new buffer *BUFFER (the caller frees it);
   returns 0 or the error code of the read that failed.  */
int string_read_from_memory (CORE_ADDR addr, int len, int width,
			     unsigned int fetchlimit,
			     enum bfd_endian byte_order, kez_byte **buffer,
			     int *bytes_read);
int print_string_from_memory (struct type *elttype, const char *encoding,
			      CORE_ADDR addr, int len, struct ui_file *stream,
			      const struct value_print_options *options);

/* ------------------------------------------------------------------ */
/* The printing commands.  */

/* The parsed "/FMT" of the printing commands.  */
struct format_request
{
  int count;
  char letter;
  char size;
  char raw;
};

/* Examine state shared by "print", "x" and the displays.  */
extern char last_format;
extern char last_size;
extern CORE_ADDR next_address;
extern struct kezarch *next_arch;

/* Parse the text after "/" at *TEXT, leaving *TEXT after it and the
   blanks that follow.  */
struct format_request format_decode (const char **text, int oformat,
				     int osize);
/* Reject what "print" and "output" (CMDNAME) cannot use.  */
void format_validate (struct format_request fmt, const char *cmdname);
void print_formatted (struct value *val, int size,
		      const struct value_print_options *options,
		      struct ui_file *stream);
struct type *float_type_from_length (struct type *type);
void examine_memory (struct format_request fmt, struct kezarch *arch,
		     CORE_ADDR addr);
/* The body of "printf": parse ARG and print to STREAM.  */
void printf_core (const char *arg, struct ui_file *stream);
/* Print the parsed format PIECES with the NARGS values ARGS.  */
struct format_piece;
void printf_pieces_print (struct ui_file *stream,
			  const struct format_piece *pieces,
			  struct value **args, int nargs);
void printcmd_commands_init (void);
/* Evaluate the assignment EXP (the "set" command's own form).  */
void set_assignment_command (char *exp, int from_tty);

/* Auto-display.  */
void display_disable_by_number (int num);
/* The handlers of "enable display", "disable display" and "delete display"
   (also "undisplay"), for the prefixes of the breakpoint commands.  */
void enable_display_command (char *args, int from_tty);
void disable_display_command (char *args, int from_tty);
void undisplay_command (char *args, int from_tty);

#endif
