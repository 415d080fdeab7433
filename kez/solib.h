/* The shared libraries of a program space, and the operations of an
   architecture that find and relocate them.  */
#ifndef KEZ_SOLIB_H
#define KEZ_SOLIB_H

#include "defs.h"

struct bfd_section;
struct objfile;
struct program_space;
struct target_section;
struct target_vector;
struct lm_info;

enum
{
  SO_NAME_MAX_PATH_SIZE = 512
};

/* One loaded library.  */
struct so_list
{
  struct so_list *next;
  /* The operations table's own record of the library.  */
  struct lm_info *lm_info;
  /* The name as the target reported it, and the name of the file that
     was opened on this host.  */
  char so_original_name[SO_NAME_MAX_PATH_SIZE];
  char so_name[SO_NAME_MAX_PATH_SIZE];
  struct program_space *pspace;
  struct bfd *abfd;
  char symbols_loaded;
  struct objfile *objfile;
  struct target_section *sections;
  struct target_section *sections_end;
  /* The range "info sharedlibrary" shows; both 0 when unknown.  */
  CORE_ADDR addr_low;
  CORE_ADDR addr_high;
};

/* The shared-library operations of an architecture.  */
struct shared_library_ops
{
  /* Move one section of SO to where the library is loaded.  */
  void (*relocate_section) (struct so_list *so,
			    struct target_section *section);
  void (*free_library) (struct so_list *so);
  void (*clear_library) (struct so_list *so);
  void (*clear_all_libraries) (void);
  void (*inferior_created_hook) (int from_tty);
  void (*after_symbols_loaded) (void);
  /* A new chain of what the process has loaded now.  */
  struct so_list *(*current_libraries) (void);
  int (*open_main_symbol_file) (int *from_ttyp);
  int (*in_dynamic_resolver) (CORE_ADDR pc);
  struct bfd *(*open_library_file) (const char *pathname);
  int (*find_library_file) (const char *name, unsigned open_flags,
			    char **path);
  struct symbol *(*lookup_library_global) (struct objfile *objfile,
					   const char *name, int domain);
  int (*same_library) (struct so_list *listed, struct so_list *reported);
  int (*library_data_in_core) (CORE_ADDR address, unsigned long size);
  void (*refresh_event_breakpoints) (void);
  void (*library_event) (void);
};

/* The operations that take the library list from the target's
   library-list document.  */
extern struct shared_library_ops solib_target_ops;

/* Select the shared-library operations of ARCH.  */
void solib_ops_set (struct kezarch *arch,
		    const struct shared_library_ops *ops);

/* "auto-solib-add".  */
extern int auto_solib_add;

void solib_load_all (const char *pattern, int from_tty,
		     struct target_vector *target, int readsyms);
void solib_update_list (int from_tty, struct target_vector *target);
int solib_load_symbols (struct so_list *so, int flags);
char *solib_locate_file (const char *in_pathname, int *fd);
struct bfd *solib_bfd_fopen (char *pathname, int fd);
struct bfd *solib_open_file (const char *pathname);
int solib_load_sections (struct so_list *so);
void solib_free (struct so_list *so);
void solib_clear_all (void);
/* Forget every shared library of the current program space.  */
void solib_discard_all (void);
void solib_reload_all (int from_tty);
void solib_create_inferior_hook (int from_tty);
/* The "sysroot" setting: the prefix of the target's absolute file names
   on this host ("" when none).  */
const char *solib_sysroot_get (void);
void solib_event_handle (void);
void solib_update_breakpoints (void);
int solib_in_dynamic_resolver (CORE_ADDR pc);
/* The global symbol NAME of DOMAIN that the shared-library support of
   OBJFILE's architecture resolves specially, or null.  */
struct symbol *solib_global_symbol (struct objfile *objfile, const char *name,
				    int domain);
int solib_contains_address (const struct so_list *so, CORE_ADDR address);
const char *solib_name_at_address (struct program_space *pspace,
				   CORE_ADDR address);
/* Take every code breakpoint location that lies in a shared library of
   the current program space out of insertion, until the libraries are
   read again.  */
void shlib_breakpoints_mark_disabled (void);
struct so_list *solib_list_head (void);
/* Whether any shared library of the current program space still has an
   object file.  */
int solib_any_has_objfile (void);

/* Free a shared-library record and its symbol data.  */
void so_record_free (struct so_list *so);

#endif
