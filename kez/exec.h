/* The executable target and the section tables of program spaces.  The
   entry of a table, building, growing and freeing one are in
   current-target.h, where the shared libraries reach adding and removing
   entries through hooks; objfiles.h adds an object file's sections.  */
#ifndef KEZ_EXEC_H
#define KEZ_EXEC_H

#include "defs.h"
#include "target.h"
#include "kez_bfd.h"
#include "symfile.h"

/* The executable target.  */
extern struct target_vector exec_ops;

/* Drop the current program space's executable.  */
void exec_close (void);

/* Append copies of [START, END) with OWNER to the current program space's
   table, pushing the executable target when needed.  */
void add_target_sections (void *owner, struct target_section *start,
			  struct target_section *end);
/* Remove OWNER's entries from the current program space's table.  */
void remove_target_sections (void *owner);

enum target_xfer_status section_table_xfer_memory_partial (
  kez_byte *readbuf, const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
  ULONGEST *xfered_len, struct target_section *sections,
  struct target_section *sections_end, const char *section_name);
enum target_xfer_status exec_read_partial_read_only (kez_byte *readbuf,
						     ULONGEST offset,
						     ULONGEST len,
						     ULONGEST *xfered_len);
enum target_xfer_status
section_table_read_available_memory (kez_byte *readbuf, ULONGEST offset,
				     ULONGEST len, ULONGEST *xfered_len);
void print_section_info (struct target_section_table *t, struct bfd *abfd);

#endif
