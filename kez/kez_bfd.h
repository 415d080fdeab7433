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

#include <memory>

/* Initialize BFD, with its messages printed by the debugger: BFD's own
   printer ends the whole process at a conversion it does not know, which
   a damaged file can lead it to.  */
void kez_bfd_init (void);

/* Open FILENAME for reading (TARGET null: any format), with one reference
   taken; null on failure.  */
struct bfd *kez_bfd_open_read (const char *filename, const char *target);
/* Open NAME for writing in TARGET's format, with one reference taken;
   null on failure (BFD's error state tells why).  */
struct bfd *kez_bfd_open_write (const char *name, const char *target);
/* Drop one reference, closing the image when none is left.  */
void kez_bfd_unref (struct bfd *abfd);
/* BFD's message for ERROR_TAG, with the MATCHING format names (freed)
   for an ambiguous file.  */
char *bfd_error_text (int error_tag, char **matching);
/* The same, on the cleanup chain.  */
struct cleanup *cleanup_push_bfd_release (struct bfd *abfd);
/* The index of SECTION in ABFD, with the four special sections numbered
   after the real ones.  */
int kez_bfd_section_index (struct bfd *abfd, asection *section);

/* The shared cache of open object files.  Every BFD opened here carries a
   reference count; files opened by name are shared while their
   modification time is unchanged.  */

/* Open NAME (DESCRIPTOR -1: open it here) through the cache; null on
   failure with BFD's error state set.  */
struct bfd *kez_bfd_open (const char *name, const char *target,
			  int descriptor);
/* Take one more reference (null: nothing).  */
void kez_bfd_ref (struct bfd *abfd);
/* Wrappers of BFD's own open calls that take the first reference.  */
struct bfd *kez_bfd_fopen (const char *name, const char *target,
			   const char *mode, int descriptor);
struct bfd *kez_bfd_openr (const char *name, const char *target);
struct bfd *kez_bfd_open_iovec (
  const char *name, const char *target,
  void *(*open_func) (struct bfd *nbfd, void *open_closure),
  void *open_closure,
  file_ptr (*pread_func) (struct bfd *nbfd, void *stream, void *buf,
			  file_ptr nbytes, file_ptr offset),
  int (*close_func) (struct bfd *nbfd, void *stream),
  int (*stat_func) (struct bfd *abfd, void *stream, struct stat *sb));
struct bfd *kez_bfd_fdopenr (const char *name, const char *target,
			     int descriptor);
/* The next member of ARCHIVE after PREV (null: the first), referenced and
   with ARCHIVE recorded as its parent.  */
struct bfd *kez_bfd_openr_next_archived_file (struct bfd *archive,
					      struct bfd *prev);
/* Reference CHILD and record PARENT (referenced once) as its archive.  */
void kez_bfd_mark_parent (struct bfd *child, struct bfd *parent);
/* Keep INCLUDED referenced for as long as INCLUDER lives.  */
void kez_bfd_record_inclusion (struct bfd *includer, struct bfd *included);
/* The contents of SECTP, read once and kept with the BFD; the size is
   stored in *SIZE.  Those the BFD library would read straight from the
   file (of a file on disk, not compressed) are a private read-only
   mapping of the file.  */
const kez_byte *kez_bfd_map_section (asection *sectp, bfd_size_type *size);
/* Map those of the COUNT SECTIONS of ABFD that kez_bfd_map_section would
   map, and have the kernel start reading their pages, so that the reading
   goes on beside the caller's work.  A section that cannot be mapped is
   read the ordinary way when it is asked for, with the same outcome.  */
void kez_bfd_prefetch_sections (struct bfd *abfd, asection *const *sections,
				int count);
/* Let the whole pages of the contents of SECTION from OFFSET for LENGTH
   bytes leave memory when they are mapped from the file: the kernel reads
   them back from it on their next use, and the contents that
   kez_bfd_map_section returned stay valid and unchanged.  Nothing happens
   to contents that are not mapped.  */
void kez_bfd_section_release_pages (asection *section, bfd_size_type offset,
				    bfd_size_type length);
/* The SIZE bytes at FILEPOS of the file of ABFD (a part that is no
   section of its own, such as a symbol table's strings) as a private
   read-only mapping of the file kept with the BFD, the same one each time
   it is asked for; null when the file cannot be mapped (in memory, an
   archive member, no longer the file opened).  */
const char *kez_bfd_map_file_range (struct bfd *abfd, file_ptr filepos,
				    bfd_size_type size);
/* Let the pages of the range at FILEPOS that kez_bfd_map_file_range
   mapped leave memory, as kez_bfd_section_release_pages does; nothing
   happens when it mapped none there.  */
void kez_bfd_file_range_release_pages (struct bfd *abfd, file_ptr filepos);
/* Reads the contents of a section from its start, decompressing them as
   it goes when the section is compressed, without holding more of them
   than the caller asks for at a time: a look at the headers of a section
   costs neither its whole contents in memory nor, when it is not
   compressed, reading them.  */
class kez_bfd_section_stream
{
public:
  explicit kez_bfd_section_stream (asection *section);
  ~kez_bfd_section_stream ();
  kez_bfd_section_stream (const kez_bfd_section_stream &) = delete;
  kez_bfd_section_stream &operator= (const kez_bfd_section_stream &) = delete;

  /* The next COUNT bytes into BUF; false when they cannot be read (past
     the end, or damaged contents), and every later call then fails.  */
  bool read (kez_byte *buf, bfd_size_type count);
  /* Pass over the next COUNT bytes, as read does.  */
  bool skip (bfd_size_type count);

private:
  struct decompressor;
  asection *m_section;
  bfd_size_type m_offset = 0;
  bool m_failed = false;
  std::unique_ptr<struct decompressor> m_decompressor;
};
/* The file's debug-link CRC-32, computed once; false when it cannot be
   read.  */
bool kez_bfd_crc (struct bfd *abfd, unsigned long *crc_out);
/* Whether any section of ABFD carries relocations (computed once).  */
int kez_bfd_requires_relocation (struct bfd *abfd);
/* The number of section indexes of ABFD: its sections plus the four
   special ones.  */
int kez_bfd_count_sections (struct bfd *abfd);
/* The reference count of ABFD (0 when the cache does not know it).  */
int kez_bfd_refcount (struct bfd *abfd);

/* Per-BFD data slots.  */
struct bfd_registry_key;
typedef void bfd_registry_callback (struct bfd *abfd, void *value);
const struct bfd_registry_key *
bfd_registry_key_new (bfd_registry_callback *save,
		      bfd_registry_callback *free_fn);
const struct bfd_registry_key *bfd_registry_key_new_simple (void);
void *bfd_registry_get (struct bfd *abfd, const struct bfd_registry_key *key);
void bfd_registry_set (struct bfd *abfd, const struct bfd_registry_key *key,
		       void *value);

/* The BFD target every object file is opened with ("set zorvtarget",
   corefile.cc): null for automatic detection.  */
extern const char *zorvtarget;

#endif
