/* Shared BFD images: opening object files for reading and writing, and
   section numbering.  */
#ifndef KEZ_KEZ_BFD_H
#define KEZ_KEZ_BFD_H

#include "defs.h"

/* bfd.h refuses to be included unless a package name is defined.  */
#ifndef PACKAGE
#define PACKAGE "kez"
#endif
/* defs.h defines ATTRIBUTE_PRINTF itself, which keeps ansidecl.h from
   defining the numbered forms that bfd.h uses.  */
#ifndef ATTRIBUTE_PRINTF_1
#define ATTRIBUTE_PRINTF_1 ATTRIBUTE_PRINTF (1, 2)
#define ATTRIBUTE_PRINTF_2 ATTRIBUTE_PRINTF (2, 3)
#define ATTRIBUTE_PRINTF_3 ATTRIBUTE_PRINTF (3, 4)
#define ATTRIBUTE_PRINTF_4 ATTRIBUTE_PRINTF (4, 5)
#define ATTRIBUTE_PRINTF_5 ATTRIBUTE_PRINTF (5, 6)
#endif
#include <bfd.h>

/* Open FILENAME for reading (TARGET null: any format), with one reference
   taken; null on failure.  */
struct bfd *kez_bfd_open_read (const char *filename, const char *target);
/* Open FILENAME for writing in TARGET's format, with one reference taken;
   null on failure (BFD's error state tells why).  */
struct bfd *kez_bfd_open_write (const char *filename, const char *target);
/* Drop one reference, closing the image when none is left.  */
void kez_bfd_unref (struct bfd *abfd);
/* The index of SECTION in ABFD, with the four special sections numbered
   after the real ones.  */
int kez_bfd_section_index (struct bfd *abfd, asection *section);

#endif
