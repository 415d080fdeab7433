/* Program spaces and address spaces: what the symbol tables and everything
   above them read of them (the structures, the list and the current program
   space, their data slots).  Switching between program spaces with their
   threads and inferiors belongs to run control (inferior.h).  */
#ifndef KEZ_PROGSPACE_H
#define KEZ_PROGSPACE_H

#include "defs.h"
#include "registry.h"

/* The identity of the memory that breakpoint addresses refer to.  */
struct address_space
{
  int num;
  struct registry_fields slots;
};

/* A program space: the fields the rest of the debugger reads.  */
struct program_space
{
  struct program_space *next;
  int num;
  /* The executable's image and its modification time when it was opened
     (0 when unknown), and its file name; null when none is loaded.  */
  struct bfd *ebfd;
  int32_t ebfd_mtime;
  char *exec_filename;
  struct address_space *aspace;
  /* The object files loaded in this program space.  */
  struct objfile *objfiles;
  int executing_startup;
  int breakpoints_not_allowed;
  /* The sections of the executable and the shared libraries.  */
  struct target_section_table *target_sections;
  /* The shared libraries.  */
  struct so_list *so_list;
  unsigned int solib_add_generation;
  /* Libraries added and names of libraries removed since the last
     report.  */
  struct so_list **added_solibs;
  int added_solibs_count;
  char **deleted_solibs;
  int deleted_solibs_count;
  /* The per-program-space data slots.  */
  struct registry_fields slots;
};

/* The list of program spaces, newest first.  */
extern struct program_space *program_spaces;

extern struct program_space *current_program_space;

struct address_space *address_space_new (void);
int address_space_number (struct address_space *aspace);
void address_space_free (struct address_space *aspace);
/* Number the next address space 1 again (every address space is about to
   be made anew).  */
void address_space_numbers_reset (void);
struct program_space *program_space_add (struct address_space *aspace);
int program_spaces_count (void);
void pspace_solib_cache_clear (struct program_space *pspace);
/* Free the data slots of PSPACE, which is being released.  */
void pspace_slots_free (struct program_space *pspace);

/* Per-program-space and per-address-space data slots.  */
typedef void pspace_slot_ftype (struct program_space *pspace, void *data);
struct pspace_slot_key;
const struct pspace_slot_key *
pspace_slot_register (pspace_slot_ftype *save, pspace_slot_ftype *free_fn);
const struct pspace_slot_key *pspace_slot_register_simple (void);
void pspace_slot_set (struct program_space *pspace,
		      const struct pspace_slot_key *key, void *data);
void *pspace_slot_get (struct program_space *pspace,
		       const struct pspace_slot_key *key);
void pspace_slots_clear (struct program_space *pspace);

typedef void aspace_slot_ftype (struct address_space *aspace, void *data);
struct aspace_slot_key;
const struct aspace_slot_key *
aspace_slot_register (aspace_slot_ftype *save, aspace_slot_ftype *free_fn);
const struct aspace_slot_key *aspace_slot_register_simple (void);
void aspace_slot_set (struct address_space *aspace,
		      const struct aspace_slot_key *key, void *data);
void *aspace_slot_get (struct address_space *aspace,
		       const struct aspace_slot_key *key);
void aspace_slots_clear (struct address_space *aspace);

#endif
