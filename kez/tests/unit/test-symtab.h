/* Hand-built object files for the symbol-table tests: a private program
   space whose object files are filled through the symbol-table builder,
   as a debug-information reader would fill them.  */
#ifndef KEZ_TESTS_SYMTAB_FIXTURE_H
#define KEZ_TESTS_SYMTAB_FIXTURE_H

#include "defs.h"
#include "block.h"
#include "buildsym.h"
#include "inferior.h"
#include "keztypes.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "utils.h"
#include "ui-file.h"

#include <hashtab.h>
#include <libiberty.h>

#include <memory>
#include <string>
#include <vector>

#ifndef obstack_chunk_alloc
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#endif

namespace symtab_fixture
{

/* A program space of its own, made current for the life of the record;
   its object files are released with it.  */
class test_program_space
{
public:
  test_program_space ()
  {
    memset (&m_pspace, 0, sizeof m_pspace);
    m_saved = current_program_space;
    current_program_space = &m_pspace;
    main_function_forget ();
  }

  ~test_program_space ()
  {
    current_program_space = m_saved;
    for (struct objfile *objfile : m_objfiles)
      {
	/* The source position may be in one of its symtabs.  */
	source_position_forget (objfile);
	obstack_free (&objfile->objfile_obstack, nullptr);
	if (objfile->per_bfd != nullptr)
	  {
	    obstack_free (&objfile->per_bfd->per_bfd_arena, nullptr);
	    if (objfile->per_bfd->demangled_name_table != nullptr)
	      htab_delete (objfile->per_bfd->demangled_name_table);
	    delete objfile->per_bfd;
	  }
	delete objfile;
      }
    main_function_forget ();
  }

  /* A new object file appended to the program space's list.  */
  struct objfile *
  add_objfile (const char *name)
  {
    struct objfile *objfile = new struct objfile ();
    memset ((void *) objfile, 0, sizeof *objfile);
    obstack_init (&objfile->objfile_obstack);
    objfile->per_bfd = new struct objfile_per_bfd ();
    memset ((void *) objfile->per_bfd, 0, sizeof *objfile->per_bfd);
    obstack_init (&objfile->per_bfd->per_bfd_arena);
    objfile->given_name = name;
    objfile->pspace = &m_pspace;
    struct objfile **tail = &m_pspace.objfiles;
    while (*tail != nullptr)
      tail = &(*tail)->next;
    *tail = objfile;
    m_objfiles.push_back (objfile);
    return objfile;
  }

  struct program_space *
  pspace ()
  {
    return &m_pspace;
  }

private:
  struct program_space m_pspace;
  struct program_space *m_saved;
  std::vector<struct objfile *> m_objfiles;
};

/* A symbol as a reader makes it.  */
inline struct symbol *
make_symbol (struct objfile *objfile, const char *name,
	     enum domain_enum domain, enum address_class aclass,
	     struct type *type, enum language language = language_c)
{
  struct symbol *sym = symbol_alloc (objfile);
  symbol_set_language (sym, language, &objfile->objfile_obstack);
  symbol_store_names (sym, name, (int) strlen (name), 1, objfile);
  sym->domain = domain;
  sym->aclass_index = aclass;
  sym->type = type;
  return sym;
}

/* A typedef-class symbol naming TYPE in the struct domain.  */
inline struct symbol *
make_type_symbol (struct objfile *objfile, const char *name, struct type *type,
		  enum language language = language_cplus)
{
  return make_symbol (objfile, name, STRUCT_DOMAIN, LOC_TYPEDEF, type,
		      language);
}

} // namespace symtab_fixture

#endif
