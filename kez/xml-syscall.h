/* System-call names and numbers, read from the table file that the
   architecture in use names.  */
#ifndef KEZ_XML_SYSCALL_H
#define KEZ_XML_SYSCALL_H

#include "defs.h"

struct syscall
{
  /* Null when the number has no name.  */
  const char *name;
  int number;
};

/* Name the table file, found in the data directory (null: none).  */
void syscall_xml_file_set (const char *name);

/* Fill S with NUMBER and its name.  */
void syscall_by_number (int number, struct syscall *s);
/* Fill S with NAME and its number (-1 when unknown).  */
void syscall_by_name (const char *name, struct syscall *s);
/* The names of the table in order, null-terminated and newly allocated
   (the array only: free it with mem_free); null without a table.  */
const char **syscall_names (void);

#endif
