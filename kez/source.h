/* Source files: the source search path, source positions and listing.  */
#ifndef KEZ_SOURCE_H
#define KEZ_SOURCE_H

#include "defs.h"

/* The directory path of the "directory" command.  */
extern char *source_search_path;

/* Add the directories named in TEXT to the source search path, as
   "directory" does.  */
void source_directory_add (const char *text, int from_tty);
/* Put the directories named in TEXT in front of the search path *PATH
   (an owned string, or null) as "directory" puts them in front of the
   source path: relative names made absolute, each one once.  */
void search_path_prepend (const char *text, char **path);

/* Forget the cached full file names and the last source file read.  */
void source_cache_forget (void);

/* Flags of openp.  */
enum
{
  OPF_TRY_CWD_FIRST = 1,
  OPF_SEARCH_IN_PATH = 2,
  OPF_RETURN_REALPATH = 4,
};

/* Open NAME along the directories of PATH; returns the descriptor, or -1
   with errno set.  With FILENAME_OPENED, the full path is stored there as
   a new string (null on failure).  */
int openp (const char *path, int opts, const char *name, int mode,
	   char **filename_opened);

/* The full path of S's source file, found once and cached.  */
const char *symtab_full_path (struct symtab *s);

/* The default source position: raises "No symbol table is loaded.  Use
   the \"file\" command." when no object file has symbols.  */
void default_source_location_select (void);

/* The current source position.  */
struct source_location
{
  struct program_space *pspace;
  struct symtab *symtab;
  int line;
};
struct source_location current_source_location (void);
/* Make SYMTAB and LINE the current source position.  */
void current_source_location_set (struct symtab *symtab, int line);

/* Flags of source_lines_print: no "cannot open" message; each line
   prefixed with the file name and ":".  */
enum
{
  PRINT_SOURCE_LINES_NOERROR = 1,
  PRINT_SOURCE_LINES_FILENAME = 2,
};

/* Print lines LINE to STOPLINE (exclusive) of S and record them as
   the last listing.  */
void source_lines_print (struct symtab *s, int line, int stopline, int flags);
/* First line of the last listing; 0 when nothing was listed since the
   current position was set.  */
int source_first_line_listed (void);
/* The "listsize" setting.  */
int source_lines_to_list (void);

/* Source file names starting with TEXT.  */
char **source_file_completion_list (const char *text, const char *word);

/* The last source position a frame print displayed: the frame's program
   space, its pc, symtab and line.  Clearing it leaves none.  */
void last_displayed_sal_set (struct program_space *pspace, CORE_ADDR addr,
			     struct symtab *symtab, int line);
void last_displayed_sal_clear (void);
int last_displayed_sal_valid (void);
struct symtab *last_displayed_symtab (void);
int last_displayed_line (void);
CORE_ADDR last_displayed_addr (void);

/* What the listings ask of the print commands and the value history is
   in the table symbol_languages of symtab.h.  */

/* Flags of the location decoders.  */
enum
{
  DECODE_LINE_FUNFIRSTLINE = 1,
  DECODE_LINE_LIST_MODE = 2,
};

/* A list of decoded positions (heap array owned by the caller).  */
struct symtab_and_line;
struct symtabs_and_lines
{
  struct symtab_and_line *sals;
  int nelts;
};

#endif
