/* The symbol record and the operations of the modules that build symbols:
   the symbol-table builder, the debug-information readers and the
   address-class registry.  Other modules use the accessors of symtab.h.  */
#ifndef KEZ_SYMBOL_H
#define KEZ_SYMBOL_H

#include "defs.h"
#include "block.h"
#include "symtab.h"

#include <libiberty.h>
#include <obstack.h>

struct common_block;
struct objfile;

/* The frame base of a function symbol, as its reader describes it.  */
struct symbol_frame_base_ops
{
  void (*find_frame_base_location) (struct symbol *framefunc, CORE_ADDR pc,
				    const kez_byte **start, size_t *length);
};

/* One entry of the address-class implementation table.  */
struct address_class_impl
{
  enum address_class aclass;
  const struct symbol_location_ops *ops_computed;
  const struct symbol_frame_base_ops *ops_block;
  const struct symbol_regnum_ops *ops_register;
};

enum
{
  MAX_SYMBOL_IMPLS = 26
};
extern struct address_class_impl symbol_impls[MAX_SYMBOL_IMPLS];

struct symbol
{
  const char *linkage_name;
  union
  {
    LONGEST ivalue;
    const struct block *block;
    const kez_byte *bytes;
    CORE_ADDR address;
    const struct common_block *common_block;
    struct symbol *chain;
  } value;
  /* C++: the demangled-name record; Ada: the obstack or the decoded name;
     other languages: the demangled name.  */
  union
  {
    struct obstack *obstack;
    const char *demangled_name;
    struct cplus_specific *cplus_specific;
  } language_specific;
  unsigned int language : 8;
  unsigned int ada_mangled : 1;
  int section;
  struct type *type;
  struct symtab *symtab;
  unsigned int domain : 6;
  unsigned int aclass_index : 6;
  unsigned int is_argument : 1;
  unsigned int is_inlined : 1;
  unsigned int is_cplus_template_function : 1;
  unsigned int line;
  void *aux_value;
  /* The next symbol of the same bucket of a hashed dictionary.  */
  struct symbol *hash_next;
};

/* A template function with its template arguments.  */
struct template_symbol
{
  struct symbol base;
  int n_template_arguments;
  struct symbol **template_arguments;
};

#define SYMBOL_IMPL(symbol) (symbol_impls[(symbol)->aclass_index])
#define SYMBOL_CLASS(symbol) (SYMBOL_IMPL (symbol).aclass)
#define SYMBOL_DOMAIN(symbol) ((enum domain_enum) (symbol)->domain)
#define SYMBOL_LANGUAGE(symbol) ((enum language) (symbol)->language)
#define SYMBOL_TYPE(symbol) ((symbol)->type)
#define SYMBOL_SYMTAB(symbol) ((symbol)->symtab)
#define SYMBOL_BLOCK_VALUE(symbol) ((symbol)->value.block)
#define SYMBOL_VALUE(symbol) ((symbol)->value.ivalue)
#define SYMBOL_VALUE_ADDRESS(symbol) ((symbol)->value.address)
#define SYMBOL_IS_ARGUMENT(symbol) ((symbol)->is_argument)
#define SYMBOL_INLINED(symbol) ((symbol)->is_inlined)
#define SYMBOL_SECTION(symbol) ((symbol)->section)

/* Address-class registration; each returns the new implementation
   index.  */
int register_symbol_computed_impl (enum address_class aclass,
				   const struct symbol_location_ops *ops);
int register_symbol_block_impl (enum address_class aclass,
				const struct symbol_frame_base_ops *ops);
int register_symbol_register_impl (enum address_class aclass,
				   const struct symbol_regnum_ops *ops);

/* Allocation.  */
struct symbol *symbol_alloc (struct objfile *objfile);
struct template_symbol *template_symbol_alloc (struct objfile *objfile);
void symbol_record_clear (struct symbol *symbol);

/* Names.  */
void symbol_set_language (struct symbol *symbol, enum language language,
			  struct obstack *obstack);
void symbol_demangled_name_set (struct symbol *symbol, const char *name,
				struct obstack *obstack);
const char *symbol_demangled_name_get (const struct symbol *symbol);
void symbol_store_names (struct symbol *symbol, const char *linkage_name,
			 int len, int copy_name, struct objfile *objfile);
const char *symbol_demangled_text (const struct symbol *symbol);
const char *symbol_lookup_name (const struct symbol *symbol);
const char *domain_name (enum domain_enum domain);

/* A copy of TEXT on OBSTACK.  */
static inline char *
obstack_copy_string (struct obstack *obstack, const char *text)
{
  return (char *) obstack_copy0 (obstack, text, strlen (text));
}

#endif
