/* Symbols, symbol tables, line tables and symbol look-up.

   The symbol record is private to the symbol module; other modules use the
   accessors declared here.  */
#ifndef KEZ_SYMTAB_H
#define KEZ_SYMTAB_H

#include "defs.h"
#include "language-code.h"
#include "source.h"
#include "symfile.h"

#include "common/function-view.h"

#include <vector>

struct agent_expr;
struct axs_value;
struct fn_fieldlist;
struct macro_table;
struct obj_section;
struct probe;

/* Symbol domains.  */
enum domain_enum
{
  UNDEF_DOMAIN = 0,
  VAR_DOMAIN = 1,
  STRUCT_DOMAIN = 2,
  LABEL_DOMAIN = 4,
  COMMON_BLOCK_DOMAIN = 5,
};

/* Address classes: where a symbol's value lives.  */
enum address_class
{
  LOC_UNDEF = 0,
  LOC_CONST = 1,
  LOC_STATIC = 2,
  LOC_REGISTER = 3,
  LOC_ARG = 4,
  LOC_REF_ARG = 5,
  LOC_REGPARM_ADDR = 6,
  LOC_LOCAL = 7,
  LOC_TYPEDEF = 8,
  LOC_LABEL = 9,
  LOC_BLOCK = 10,
  LOC_CONST_BYTES = 11,
  LOC_UNRESOLVED = 12,
  LOC_OPTIMIZED_OUT = 13,
  LOC_COMPUTED = 14,
  LOC_COMMON_BLOCK = 15,
};

/* Operations of a symbol whose location a debug-information reader
   computes.  */
struct symbol_location_ops
{
  struct value *(*read_variable) (struct symbol *symbol,
				  struct stack_frame *frame);
  /* Optional: the value at the function's entry.  */
  struct value *(*read_variable_at_entry) (struct symbol *symbol,
					   struct stack_frame *frame);
  int (*read_needs_frame) (struct symbol *symbol);
  void (*describe_location) (struct symbol *symbol, CORE_ADDR addr,
			     struct ui_file *stream);
  int location_has_loclist;
  void (*tracepoint_var_ref) (struct symbol *symbol, struct kezarch *arch,
			      struct agent_expr *ax, struct axs_value *value);
};

/* Register numbering of a symbol held in a register.  */
struct symbol_regnum_ops
{
  int (*register_number) (struct symbol *symbol, struct kezarch *arch);
};

/* Symbol accessors.  */
const char *symbol_linkage_name (const struct symbol *symbol);
/* The natural (demangled) name.  */
const char *symbol_display_name (const struct symbol *symbol);
struct type *symbol_type (const struct symbol *symbol);
enum address_class symbol_class (const struct symbol *symbol);
enum domain_enum symbol_domain (const struct symbol *symbol);
enum language symbol_language (const struct symbol *symbol);
int symbol_is_argument (const struct symbol *symbol);
/* -1 when not known.  */
int symbol_section_index (const struct symbol *symbol);
LONGEST symbol_value_long (const struct symbol *symbol);
CORE_ADDR symbol_value_address (const struct symbol *symbol);
const kez_byte *symbol_value_bytes (const struct symbol *symbol);
/* The body of a function symbol (class LOC_BLOCK).  */
const struct block *symbol_block_value (const struct symbol *symbol);
struct symtab *symbol_symtab (const struct symbol *symbol);
/* The computed-location operations, or null.  */
const struct symbol_location_ops *
symbol_computed_ops (const struct symbol *symbol);
/* The register operations, or null.  */
const struct symbol_regnum_ops *
symbol_register_ops (const struct symbol *symbol);

/* "set print demangle" (on) and "set print asm-demangle" (off).  */
extern int demangle;
extern int asm_demangle;

/* The name to print: the natural name when demangling is on, the linkage
   name otherwise.  */
static inline const char *
symbol_print_name (const struct symbol *symbol)
{
  return demangle ? symbol_display_name (symbol)
		  : symbol_linkage_name (symbol);
}

/* A line table: entries in address order; line 0 ends a sequence.  */
struct linetable_entry
{
  int line;
  CORE_ADDR pc;
};

struct linetable
{
  int nitems;
  struct linetable_entry item[1];
};

/* The symbol table of one source file.  */
struct symtab
{
  struct symtab *next;
  const struct blockvector *blockvector;
  struct linetable *linetable;
  int block_line_section;
  /* This symtab owns the block vector.  */
  unsigned int primary : 1;
  unsigned int locations_valid : 1;
  /* The unit's call-frame information stays valid in epilogues.  */
  unsigned int epilogue_unwind_valid : 1;
  /* Of one piece of a large unit read by pieces: the symtabs of the other
     pieces have the same file names, and they are one file together.  */
  unsigned int unit_piece : 1;
  struct macro_table *macro_table;
  const char *filename;
  const char *dirname;
  int nlines;
  int *line_charpos;
  enum language language;
  const char *debugformat;
  const char *producer;
  char *fullname;
  struct objfile *objfile;
  void *call_site_htab;
  struct symtab **includes;
  struct symtab *user;
};

/* A source position.  */
struct symtab_and_line
{
  struct program_space *pspace;
  struct symtab *symtab;
  struct obj_section *section;
  int line;
  CORE_ADDR pc;
  CORE_ADDR end;
  int explicit_pc;
  int explicit_line;
  struct probe *probe;
  struct objfile *probe_objfile;
};

/* The member of `this' a look-up found.  */
struct field_of_this_result
{
  struct type *type;
  struct type_field *field;
  struct fn_fieldlist *fn_field;
};

/* "set debug symtab-create": trace the creation of symbol tables.  */
extern unsigned int symtab_create_debug;

/* Non-zero while a symbol reader runs.  */
extern int currently_reading_symbols;

/* The members of a Fortran COMMON block, the value of its symbol.  */
struct common_block
{
  size_t n;
  struct symbol *contents[1];
};

/* The block in which the last successful lookup_symbol found its
   symbol.  */
extern const struct block *symbol_lookup_block;

/* Look-ups.  Each returns null when nothing is found.  */
struct symbol *lookup_symbol (const char *name, const struct block *block,
			      enum domain_enum domain,
			      struct field_of_this_result *is_a_field_of_this);
struct symbol *lookup_static_symbol (const char *name,
				     enum domain_enum domain);
struct symbol *lookup_this_symbol (const struct language_descriptor *lang,
				   const struct block *block);
struct symbol *symbol_lookup_nonlocal_basic (const char *name,
					     const struct block *block,
					     enum domain_enum domain);
/* The complete definition of a struct, union or enum tag.  */
struct type *complete_type_lookup (const char *name);
struct type *complete_type_lookup_basic (const char *name);

/* The function symbol whose code contains PC, or null.  */
struct symbol *function_symbol_at_pc (CORE_ADDR pc);
struct symbol *function_symbol_at_pc_section (CORE_ADDR pc,
					      struct obj_section *section);

/* Symbol tables and lines by address.  */
struct symtab_and_line find_pc_line (CORE_ADDR pc, int notcurrent);
struct symtab_and_line find_pc_section_line (CORE_ADDR pc,
					     struct obj_section *section,
					     int notcurrent);
struct symtab *symtab_for_pc (CORE_ADDR pc);
/* The address after the prologue of the function starting at FUNC_ADDR,
   found from the line table, or 0.  */
CORE_ADDR prologue_end_by_line_table (struct kezarch *arch,
				      CORE_ADDR func_addr);
const char *symtab_display_filename (struct symtab *s);

/* Whether any object file of the current program space has partial or
   full symbols.  */
int any_objfile_has_partial_symbols (void);
int any_objfile_has_full_symbols (void);

/* Choose the current language from the program's main function.  */
void initial_language_set (void);

/* Completion.  Each returns a null-ended vector of new strings, or null
   when nothing matches.  */
char **symbol_completion_list (const char *text, const char *word);
char **symbol_completion_list_of_type_code (const char *text, const char *word,
					    int code);
char **symbol_completion_list_default (const char *text, const char *word,
				       int code);
/* The same for a language whose names may also hold the characters of
   NAME_CHARS.  */
char **completion_list_with_name_chars (const char *text, const char *word,
					const char *name_chars, int code);
char **file_symbol_completion_list (const char *text, const char *word,
				    const char *srcfile);

/* The generic symbol iteration of the language registry's descriptors:
   call CALLBACK for each symbol named NAME in BLOCK until it returns
   0.  */
typedef int symbol_found_callback_ftype (struct symbol *symbol, void *data);
void symbols_iterate_default (const struct block *block, const char *name,
			      enum domain_enum domain,
			      symbol_found_callback_ftype *callback,
			      void *data);

/* ------------------------------------------------------------------ */
/* Symbol tables and look-up in detail.  */

/* The symtab whose blocks hold PC in SECTION, or null.  */
struct symtab *symtab_for_pc_section (CORE_ADDR pc,
				      struct obj_section *section);

/* The block in which the last look-up found its symbol (the same variable
   as symbol_lookup_block).  */
#define symbol_found_block symbol_lookup_block

/* File names.  */
extern int basenames_may_differ;
/* Host file-name comparison: letters without case, "/" and "\" equal.  */
int file_name_compare (const char *a, const char *b);
int filename_matches_search_tail (const char *file_name,
				  const char *search_name);
typedef int symtab_callback_ftype (struct symtab *symtab, void *data);
int iterate_over_some_symtabs (const char *name, const char *real_path,
			       symtab_callback_ftype *callback, void *data,
			       struct symtab *first,
			       struct symtab *after_last);
void iterate_over_symtabs (const char *name, symtab_callback_ftype *callback,
			   void *data);
struct symtab *symtab_lookup_by_name (const char *name);
static inline struct symtab *
lookup_symtab (const char *name)
{
  return symtab_lookup_by_name (name);
}
void symtab_set_primary (struct symtab *symtab, int primary);
/* A symtab for FILENAME on OBJFILE, linked into its list.  */
struct symtab *symtab_alloc (const char *filename, struct objfile *objfile);

/* Look-up steps.  */
int symbol_domain_matches (enum language symbol_language,
			   enum domain_enum symbol_domain,
			   enum domain_enum domain);
struct symbol *block_find_symbol (const struct block *block, const char *name,
				  enum domain_enum domain);
struct symbol *
lookup_symbol_for_language (const char *name, const struct block *block,
			    enum domain_enum domain, enum language lang,
			    struct field_of_this_result *is_a_field_of_this);
struct symbol *static_block_lookup_symbol (const char *name,
					   const struct block *block,
					   enum domain_enum domain);
struct symbol *global_symbol_lookup (const char *name,
				     const struct block *block,
				     enum domain_enum domain);
struct symbol *default_lookup_symbol_nonlocal (const char *name,
					       const struct block *block,
					       enum domain_enum domain);
struct symbol *static_symbol_lookup (const char *name,
				     enum domain_enum domain);
struct symbol *objfile_lookup_global_symbol (struct objfile *main_objfile,
					     const char *name,
					     enum domain_enum domain);
struct symbol *objfile_lookup_linkage_name (struct objfile *objfile,
					    const char *linkage_name);

/* While one lives, names are looked up in the global and static blocks
   of the expanded symtabs of a file through an index of the hashes of
   their symbols' names, made on the first look-up in the file and kept up
   to date as more symtabs are expanded, instead of block by block in every
   symtab: for commands that look up a name for each of many results.  The
   answers are the same.  */
class expanded_lookup_index_scope
{
public:
  expanded_lookup_index_scope ();
  ~expanded_lookup_index_scope ();
  expanded_lookup_index_scope (const expanded_lookup_index_scope &) = delete;
  expanded_lookup_index_scope &operator= (const expanded_lookup_index_scope &)
    = delete;

  struct file_index;

private:
  bool m_outermost;
};
struct type *transparent_type_lookup (const char *name);
struct type *default_lookup_transparent_type (const char *name);
void block_for_each_symbol_named (const struct block *block, const char *name,
				  enum domain_enum domain,
				  symbol_found_callback_ftype *callback,
				  void *data);
struct symbol *fixup_symbol_section (struct symbol *sym,
				     struct objfile *objfile);
int matching_obj_sections (struct obj_section *obj_first,
			   struct obj_section *obj_second);
int producer_is_arm_realview (const char *producer);
void symtab_and_line_init (struct symtab_and_line *sal);
const char *main_function_name (void);
enum language main_function_language (void);
/* Forget the main function of the current program space.  */
void main_function_forget (void);

/* The names the language modules use for some of the look-ups.  */
static inline struct symbol *
lookup_symbol_in_block (const char *name, const struct block *block,
			enum domain_enum domain)
{
  return block_find_symbol (block, name, domain);
}
static inline struct symbol *
lookup_symbol_in_static_scope (const char *name, const struct block *block,
			       enum domain_enum domain)
{
  return static_block_lookup_symbol (name, block, domain);
}
static inline struct symbol *
symbol_lookup_in_language (const char *name, const struct block *block,
			   enum domain_enum domain, enum language lang,
			   struct field_of_this_result *is_a_field_of_this)
{
  return lookup_symbol_for_language (name, block, domain, lang,
				     is_a_field_of_this);
}
static inline struct type *
plain_transparent_type_lookup (const char *name)
{
  return default_lookup_transparent_type (name);
}
static inline struct symbol *
lookup_symbol_global (const char *name, const struct block *block,
		      enum domain_enum domain)
{
  return global_symbol_lookup (name, block, domain);
}

/* The line a symbol was declared on, 0 when unknown.  */
int symbol_line (const struct symbol *symbol);
/* The name of the program's main function.  */
const char *main_name (void);

/* Lines and addresses.  */
/* 1 and the address range of the line holding PC when PC has a symtab.  */
int pc_line_range (CORE_ADDR pc, CORE_ADDR *startptr, CORE_ADDR *endptr);
/* The index in L of the first entry of LINE from START (*EXACT_MATCH 1),
   else of the entry with the smallest later line; -1 when none.  */
int linetable_find_line (const struct linetable *l, int lineno,
			 int *exact_match, int start);
/* The symtab of the same file as SYMTAB whose line table has LINE, or the
   nearest later line; null when none.  */
struct symtab *symtab_for_line (struct symtab *symtab, int line, int *index,
				int *exact_match);
/* The pcs of every entry of LINE in SYMTAB; with none exact, the best
   later entry is offered through *BEST_ITEM.  */
std::vector<CORE_ADDR>
symtab_line_pcs (struct symtab *symtab, int line,
		 const struct linetable_entry **best_item);
int symtab_line_to_pc (struct symtab *symtab, int line, CORE_ADDR *pc);
int symtab_line_pc_range (struct symtab_and_line sal, CORE_ADDR *startptr,
			  CORE_ADDR *endptr);

/* Move SAL past the prologue of its function (never backwards).  */
void sal_skip_prologue (struct symtab_and_line *sal);
/* When SAL's pc lies in the code of an inlined function (within a
   function that is not inlined), give SAL the line and file of the
   outermost such call: a stop there shows the caller's frame.  */
void sal_at_inlined_call_site (struct symtab_and_line *sal);
/* The position of FUNCTION's first line, past its prologue with
   FUNFIRSTLINE.  */
struct symtab_and_line function_start_sal (struct symbol *function,
					   int funfirstline);
/* Whether PC may lie in the prologue of its function (starting at
   FUNC_START when that is known and non-zero).  */
int pc_in_prologue (struct kezarch *arch, CORE_ADDR pc, CORE_ADDR func_start);

/* Whether C marks a name the C++ compiler made up ("$" and ".").  */
int is_cplus_marker_char (int c);

/* Call FN with BLOCK (BV_GLOBAL or BV_STATIC) and each symbol of that
   block of every expanded primary symbol table of the current program
   space.  */
void file_level_symbols_iterate (
  function_view<void (int block, struct symbol *sym)> fn);

/* What the symbol tables ask of the languages' commands above them
   (the value history, the displays, the evaluation and printing of
   addresses, the parsing of locations): one table that the print
   commands install in the start-up phase symbol_language_ops_install
   (value.h).  */
struct symbol_language_ops
{
  /* Make the values that point into OBJFILE's types their own (the value
     history's values_preserve_from_objfile).  */
  void (*objfile_values_preserve) (struct objfile *objfile);
  /* Delete every auto-display (the print commands' displays_clear_all).  */
  void (*displays_clear) (void);
  /* The value of the expression EXP as an address (the expression
     evaluator's eval_string_to_address).  */
  CORE_ADDR (*address_expression) (const char *exp);
  /* Print ADDR in hex with "<symbol+offset>" (print_code_address).  */
  void (*code_address_print) (struct kezarch *arch, CORE_ADDR addr,
			      struct ui_file *stream);
  /* Parse one location at *ARGPTR, advancing it, with FLAGS and the
     default file and line; errors are raised.  The canonical text goes to
     CANONICAL when it is non-null (linespec.cc's
     decode_line_with_default).  */
  void (*decode_line_with_default) (struct symtabs_and_lines *result,
				    const char **argptr, int flags,
				    struct symtab *default_symtab,
				    int default_line,
				    struct linespec_canonical *canonical);
  /* Set the default address of the next examine command and "$_"
     (next_examine_address_set).  */
  void (*next_examine_address) (struct kezarch *arch, CORE_ADDR addr);
  /* Forget the blocks of the last parse (the parser's
     parse_blocks_forget).  */
  void (*parse_blocks_forget) (void);
  /* Set the convenience variable "$_" to the line number LINE (the value
     history's last_line_variable_set).  */
  void (*last_line_variable_set) (LONGEST line);
};

/* The operations of the languages' commands for the symbol tables.  */
extern const struct symbol_language_ops *symbol_languages;

#endif
