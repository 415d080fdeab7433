/* Location specifications.  */
#ifndef KEZ_LINESPEC_H
#define KEZ_LINESPEC_H

#include "defs.h"
#include "symtab.h"
/* The flags and results of the decoders.  */
#include "source.h"

#include <string>

/* Parse one location at *ARGPTR, advancing it; errors are raised.  The
   canonical text goes to CANONICAL when given.  */
void decode_line_with_default (struct symtabs_and_lines *result,
			       const char **argptr, int flags,
			       struct symtab *default_symtab, int default_line,
			       struct linespec_canonical *canonical = nullptr);

/* The text that names the places of a decoded location again after
   the program moved on: empty when the location as typed does.  LABEL
   is set when it names a label.  */
struct linespec_canonical
{
  std::string text;
  int label = 0;
  /* The location was wrapped whole in quotes; TEXT names it without
     them.  */
  int unquoted = 0;
};

/* Narrow the places of an ambiguous location by the "multiple-symbols"
   setting: all of them, an error, or those the user picks from a
   menu.  When one place was picked, CHOSEN_TEXT (when given) receives
   the text that names it alone.  */
void decode_line_select (struct symtabs_and_lines *result,
			 std::string *chosen_text = nullptr);
/* The "multiple-symbols" setting: "ask", "all" or "cancel".  */
const char *multiple_symbols_select_mode (void);
/* The locations of TEXT relative to the current source position.  */
struct symtabs_and_lines decode_line_at_current_source (const char *text,
							int flags);

#endif
