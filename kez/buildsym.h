/* Building full symbol tables: what the debug-information readers call
   while they read one compilation unit.  */
#ifndef KEZ_BUILDSYM_H
#define KEZ_BUILDSYM_H

#include "defs.h"
#include "dictionary.h"
#include "language-code.h"

struct block;
struct objfile;
struct symtab;
struct macro_table;
struct using_directive;
struct linetable;

/* One source file of the unit being built.  */
struct subfile
{
  struct subfile *next;
  char *name;
  char *dirname;
  struct linetable *line_vector;
  int line_vector_length;
  enum language language;
  const char *producer;
  const char *debugformat;
  struct symtab *symtab;
};

/* One open scope.  */
struct context_stack
{
  struct pending *locals;
  struct using_directive *local_using_directives;
  struct pending_block *old_blocks;
  struct symbol *name;
  CORE_ADDR start_addr;
  CORE_ADDR end_addr;
  int depth;
};

/* A finished block waiting for its unit's block vector.  */
struct pending_block
{
  struct pending_block *next;
  struct block *block;
};

/* Builder state that readers use directly.  */
extern struct pending *file_symbols;
extern struct pending *global_symbols;
extern struct pending *local_symbols;
extern struct using_directive *using_directives;
extern struct subfile *current_subfile;
extern struct context_stack *context_stack;
extern int context_stack_depth;
extern int within_function;
extern struct pending_block *pending_blocks;

/* Unit life cycle.  */
void symtab_build_start (const char *name, const char *comp_dir,
			 CORE_ADDR start_addr);
void restart_symtab (CORE_ADDR start_addr);
struct block *end_symtab_static_block (CORE_ADDR end_addr,
				       struct objfile *objfile, int expandable,
				       int required);
struct symtab *end_symtab_finish (struct block *static_block,
				  struct objfile *objfile, int section,
				  int expandable);
struct symtab *end_symtab (CORE_ADDR end_addr, struct objfile *objfile,
			   int section);
struct symtab *end_symtab_expandable (CORE_ADDR end_addr,
				      struct objfile *objfile, int section);
void augment_type_symtab (struct objfile *objfile,
			  struct symtab *primary_symtab);
/* Start building symbol tables afresh for a new main symbol file.  */
void buildsym_init (void);
void buildsym_free_pending (void);
void buildsym_reset_unit (void);

/* Sub-files.  */
void subfile_start (const char *name, const char *dirname);
void subfile_stack_push (void);
char *subfile_stack_pop (void);
void subfile_name_patch (struct subfile *subfile, const char *name);
void subfile_set_debug_format (const char *format);
void subfile_set_producer (const char *producer);
void last_source_file_set (const char *name);
const char *last_source_file_get (void);

/* Symbols.  */
void pending_list_add_symbol (struct symbol *symbol,
			      struct pending **listhead);
struct symbol *pending_list_find (struct pending *list, const char *name,
				  int length);
void pending_list_merge (struct pending **srclist,
			 struct pending **targetlist);
int buildsym_name_hash (const char *name);
void pending_list_set_symtab (struct pending *list, struct symtab *symtab);

/* Scopes and blocks.  */
struct context_stack *context_stack_push (int depth, CORE_ADDR valu);
struct context_stack *pop_context (void);
struct block *block_finish (struct symbol *symbol, struct pending **listhead,
			    struct pending_block *old_blocks, CORE_ADDR start,
			    CORE_ADDR end, struct objfile *objfile);
void block_range_record (struct block *block, CORE_ADDR start,
			 CORE_ADDR end_inclusive);

/* Lines and macros.  */
void subfile_record_line (struct subfile *subfile, int line, CORE_ADDR pc);
struct macro_table *pending_macro_table (struct objfile *objfile,
					 const char *comp_dir);

/* The language a file name suggests, language_unknown when none.  */
enum language language_from_file_name (const char *filename);

#endif
