/* Splitting a printf-style format string into typed pieces.  */
#ifndef KEZ_COMMON_FORMAT_H
#define KEZ_COMMON_FORMAT_H

enum argclass
{
  literal_piece = 0,
  int_arg = 1,
  long_arg = 2,
  long_long_arg = 3,
  ptr_arg = 4,
  string_arg = 5,
  wide_string_arg = 6,
  wide_char_arg = 7,
  double_arg = 8,
  long_double_arg = 9,
  decfloat_arg = 10,
};

struct format_piece
{
  /* Points into one text block shared by all pieces; null in the
     terminating element.  */
  char *string;
  int argclass;
};

/* Parse the format at *CURSOR up to its closing double quote or NUL,
   leaving *CURSOR there.  Returns the pieces, ending with an element
   whose text is null.  */
struct format_piece *printf_format_parse (const char **cursor);
/* Parse the format of a printf-style command, *CURSOR just past its
   opening double quote, and the separator before its arguments.  Returns
   the pieces, sets *FORMAT_END at the closing quote and leaves *CURSOR at
   the first argument (or the end).  An unterminated format or junk after
   it is an error, which releases the pieces first.  */
struct format_piece *
printf_format_parse_to_arguments (const char **cursor,
				  const char **format_end);
/* Release the pieces and their text block.  */
void owned_pointer_free (struct format_piece *pieces);
/* Cleanup action: release the pieces held by *(struct format_piece **)
   ARG, if any, and clear the pointer.  */
void format_pieces_free_cleanup (void *arg);

#endif
