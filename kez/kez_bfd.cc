/* The shared cache of open object files: reference-counted BFDs, files
   opened by name shared while unchanged, section contents read once, and
   the section numbering used by the object-file tables.  */
#include "kez_bfd.h"
#include "registry.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "maint.h"
#include "init.h"
#include "cleanups.h"
#include "cli/cli-decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

/* The debugger's own record of one BFD, hung on its user-data pointer.  */
struct kez_bfd_data
{
  int refc;
  int32_t mtime;
  unsigned int relocation_computed : 1;
  unsigned int needs_relocations : 1;
  unsigned int crc_computed : 1;
  unsigned long crc;
  struct bfd *archive_bfd;
  std::vector<struct bfd *> included_bfds;
  struct registry_fields registry_data;
};

/* The contents of one section, hung on the section's user-data
   pointer.  */
struct kez_bfd_section_data
{
  bfd_size_type size;
  kez_byte *data;
};

/* Key of the cache of files opened by name.  */
struct name_key
{
  std::string name;
  int32_t mtime;
  bool operator== (const name_key &other) const
  {
    return mtime == other.mtime && name == other.name;
  }
};

struct name_key_hash
{
  size_t operator() (const name_key &key) const
  {
    return std::hash<std::string> () (key.name);
  }
};

std::unordered_map<name_key, struct bfd *, name_key_hash> *name_cache;
std::unordered_set<struct bfd *> *all_bfds;
struct registry_data_registry bfd_data_registry;

std::unordered_set<struct bfd *> &
all_bfds_set ()
{
  if (all_bfds == nullptr)
    all_bfds = new std::unordered_set<struct bfd *> (10);
  return *all_bfds;
}

struct kez_bfd_data *
bfd_data_of (struct bfd *abfd)
{
  return (struct kez_bfd_data *) bfd_usrdata (abfd);
}

void
bfd_registry_adaptor (registry_data_callback *func, void *container,
		      void *data)
{
  func (container, data);
}

}

int
kez_bfd_refcount (struct bfd *abfd)
{
  struct kez_bfd_data *gdata = abfd != nullptr ? bfd_data_of (abfd) : nullptr;
  return gdata != nullptr ? gdata->refc : 0;
}

void
kez_bfd_ref (struct bfd *abfd)
{
  if (abfd == nullptr)
    return;
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  if (gdata != nullptr)
    {
      gdata->refc += 1;
      return;
    }

  /* Sections are decompressed as they are read.  */
  abfd->flags |= BFD_DECOMPRESS;

  gdata = new kez_bfd_data ();
  gdata->refc = 1;
  gdata->mtime = (int32_t) bfd_get_mtime (abfd);
  gdata->archive_bfd = nullptr;
  gdata->registry_data = {};
  registry_alloc_data (&bfd_data_registry, &gdata->registry_data);
  bfd_set_usrdata (abfd, gdata);

  auto inserted = all_bfds_set ().insert (abfd);
  kez_assert (inserted.second);
}

struct bfd *
kez_bfd_open (const char *name, const char *target, int fd)
{
  if (name_cache == nullptr)
    name_cache = new std::unordered_map<name_key, struct bfd *,
					name_key_hash> (1);

  if (fd == -1)
    {
      fd = open (name, O_RDONLY | O_CLOEXEC);
      if (fd == -1)
	{
	  bfd_set_error (bfd_error_system_call);
	  return nullptr;
	}
    }

  struct stat st;
  int32_t mtime = fstat (fd, &st) < 0 ? 0 : (int32_t) st.st_mtime;

  name_key key { name, mtime };
  auto found = name_cache->find (key);
  if (found != name_cache->end ())
    {
      struct bfd *abfd = found->second;
      close (fd);
      kez_bfd_ref (abfd);
      return abfd;
    }

  struct bfd *abfd = bfd_fopen (name, target, "rb", fd);
  if (abfd == nullptr)
    return nullptr;

  auto inserted = name_cache->emplace (key, abfd);
  kez_assert (inserted.second);
  kez_bfd_ref (abfd);
  /* The record's time is that of the descriptor, so that the cache entry
     is found again when the last reference goes.  */
  bfd_data_of (abfd)->mtime = mtime;
  return abfd;
}

struct bfd *
kez_bfd_open_read (const char *filename, const char *target)
{
  return kez_bfd_open (filename, target, -1);
}

/* Release the cached contents of every section of ABFD.  */
static void
free_section_contents (struct bfd *abfd)
{
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      auto *descriptor = (struct kez_bfd_section_data *) sect->userdata;
      if (descriptor != nullptr)
	{
	  free (descriptor->data);
	  delete descriptor;
	  sect->userdata = nullptr;
	}
    }
}

void
kez_bfd_unref (struct bfd *abfd)
{
  if (abfd == nullptr)
    return;
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  kez_assert (gdata != NULL);
  kez_assert (gdata->refc >= 1);

  gdata->refc -= 1;
  if (gdata->refc > 0)
    return;

  struct bfd *archive_bfd = gdata->archive_bfd;
  const char *name = bfd_get_filename (abfd);

  if (name_cache != nullptr)
    {
      auto found = name_cache->find (name_key { name, gdata->mtime });
      if (found != name_cache->end () && found->second == abfd)
	name_cache->erase (found);
    }

  std::vector<struct bfd *> included;
  included.swap (gdata->included_bfds);
  for (struct bfd *inc : included)
    kez_bfd_unref (inc);

  registry_container_free_data (&bfd_data_registry, bfd_registry_adaptor,
				abfd, &gdata->registry_data);
  bfd_set_usrdata (abfd, nullptr);
  delete gdata;
  all_bfds_set ().erase (abfd);

  free_section_contents (abfd);

  std::string saved_name (name);
  if (!bfd_close (abfd))
    emit_warning ("cannot close \"%s\": %s", saved_name.c_str (),
		  bfd_errmsg (bfd_get_error ()));

  kez_bfd_unref (archive_bfd);
}

static void
do_bfd_release (void *arg)
{
  kez_bfd_unref ((struct bfd *) arg);
}

struct cleanup *
cleanup_push_bfd_release (struct bfd *abfd)
{
  return cleanup_push (do_bfd_release, abfd);
}

/* Take the first reference of a BFD that BFD's own open call returned.  */
static struct bfd *
ref_new (struct bfd *result)
{
  if (result != nullptr)
    kez_bfd_ref (result);
  return result;
}

struct bfd *
kez_bfd_fopen (const char *name, const char *target, const char *mode,
	       int fd)
{
  return ref_new (bfd_fopen (name, target, mode, fd));
}

struct bfd *
kez_bfd_openr (const char *name, const char *target)
{
  return ref_new (bfd_openr (name, target));
}

struct bfd *
kez_bfd_open_write (const char *name, const char *target)
{
  return ref_new (bfd_openw (name, target));
}

struct bfd *
kez_bfd_open_iovec
  (const char *name, const char *target,
   void *(*open_func) (struct bfd *nbfd, void *open_closure),
   void *open_closure,
   file_ptr (*pread_func) (struct bfd *nbfd, void *stream, void *buf,
			   file_ptr nbytes, file_ptr offset),
   int (*close_func) (struct bfd *nbfd, void *stream),
   int (*stat_func) (struct bfd *abfd, void *stream, struct stat *sb))
{
  return ref_new (bfd_openr_iovec (name, target, open_func, open_closure,
				   pread_func, close_func, stat_func));
}

struct bfd *
kez_bfd_fdopenr (const char *name, const char *target, int fd)
{
  return ref_new (bfd_fdopenr (name, target, fd));
}

void
kez_bfd_mark_parent (struct bfd *child, struct bfd *parent)
{
  kez_bfd_ref (child);
  struct kez_bfd_data *gdata = bfd_data_of (child);
  if (gdata->archive_bfd == nullptr)
    {
      gdata->archive_bfd = parent;
      kez_bfd_ref (parent);
    }
  else
    kez_assert (gdata->archive_bfd == parent);
}

struct bfd *
kez_bfd_openr_next_archived_file (struct bfd *archive, struct bfd *prev)
{
  struct bfd *result = bfd_openr_next_archived_file (archive, prev);
  if (result != nullptr)
    kez_bfd_mark_parent (result, archive);
  return result;
}

void
kez_bfd_record_inclusion (struct bfd *includer, struct bfd *included)
{
  kez_bfd_ref (included);
  bfd_data_of (includer)->included_bfds.push_back (included);
}

const kez_byte *
kez_bfd_map_section (asection *sectp, bfd_size_type *size)
{
  kez_assert ((sectp->flags & SEC_RELOC) == 0);
  kez_assert (size != NULL);

  struct bfd *abfd = sectp->owner;
  auto *descriptor = (struct kez_bfd_section_data *) sectp->userdata;
  if (descriptor == nullptr)
    {
      descriptor = new kez_bfd_section_data ();
      descriptor->size = bfd_section_size (sectp);
      descriptor->data = nullptr;
      sectp->userdata = descriptor;
    }

  if (descriptor->data == nullptr)
    {
      bfd_byte *data = nullptr;
      if (!bfd_get_full_section_contents (abfd, sectp, &data))
	{
	  free (data);
	  raise_error ("Can't read data for section '%s' in file '%s'",
		       bfd_section_name (sectp), bfd_get_filename (abfd));
	}
      descriptor->data = data;
      descriptor->size = bfd_section_size (sectp);
    }

  kez_assert (descriptor->data != NULL);
  *size = descriptor->size;
  return descriptor->data;
}

/* The debug-link CRC-32 of the whole file of ABFD.  */
static bool
get_file_crc (struct bfd *abfd, unsigned long *file_crc_return)
{
  unsigned long file_crc = 0;

  if (bfd_seek (abfd, 0, SEEK_SET) != 0)
    return false;

  for (;;)
    {
      kez_byte buffer[8 * 1024];
      bfd_size_type count = bfd_bread (buffer, sizeof (buffer), abfd);
      if (count == (bfd_size_type) -1)
	{
	  emit_warning ("Problem reading \"%s\" for CRC: %s",
			bfd_get_filename (abfd),
			bfd_errmsg (bfd_get_error ()));
	  return false;
	}
      if (count == 0)
	break;
      file_crc = bfd_calc_gnu_debuglink_crc32 (file_crc, buffer, count);
    }

  *file_crc_return = file_crc;
  return true;
}

bool
kez_bfd_crc (struct bfd *abfd, unsigned long *crc_out)
{
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  if (!gdata->crc_computed)
    gdata->crc_computed = get_file_crc (abfd, &gdata->crc);
  if (gdata->crc_computed)
    *crc_out = gdata->crc;
  return gdata->crc_computed;
}

int
kez_bfd_requires_relocation (struct bfd *abfd)
{
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  if (!gdata->relocation_computed)
    {
      int needs = 0;
      for (asection *sect = abfd->sections; sect != nullptr;
	   sect = sect->next)
	if ((sect->flags & SEC_RELOC) != 0)
	  {
	    needs = 1;
	    break;
	  }
      gdata->needs_relocations = needs;
      gdata->relocation_computed = 1;
    }
  return gdata->needs_relocations;
}

int
kez_bfd_section_index (struct bfd *abfd, asection *section)
{
  if (section == nullptr)
    return -1;
  else if (section == bfd_com_section_ptr)
    return bfd_count_sections (abfd);
  else if (section == bfd_und_section_ptr)
    return bfd_count_sections (abfd) + 1;
  else if (section == bfd_abs_section_ptr)
    return bfd_count_sections (abfd) + 2;
  else if (section == bfd_ind_section_ptr)
    return bfd_count_sections (abfd) + 3;
  return section->index;
}

int
kez_bfd_count_sections (struct bfd *abfd)
{
  return bfd_count_sections (abfd) + 4;
}

/* ------------------------------------------------------------------ */
/* Per-BFD data slots.  */

const struct bfd_registry_key *
bfd_registry_key_new (bfd_registry_callback *save,
		      bfd_registry_callback *free_fn)
{
  return (const struct bfd_registry_key *)
    registry_key_register (&bfd_data_registry,
			   (registry_data_callback *) save,
			   (registry_data_callback *) free_fn);
}

const struct bfd_registry_key *
bfd_registry_key_new_simple (void)
{
  return bfd_registry_key_new (nullptr, nullptr);
}

void *
bfd_registry_get (struct bfd *abfd, const struct bfd_registry_key *key)
{
  /* A key registered after the BFD was opened has no slot yet.  */
  return registry_data_if_any (&bfd_data_of (abfd)->registry_data,
			       (const struct registry_data *) key);
}

void
bfd_registry_set (struct bfd *abfd, const struct bfd_registry_key *key,
		  void *value)
{
  registry_set_data_growing (&bfd_data_registry,
			     &bfd_data_of (abfd)->registry_data,
			     (const struct registry_data *) key, value);
}

void
bfd_registry_clear (struct bfd *abfd)
{
  registry_clear_data (&bfd_data_registry, bfd_registry_adaptor, abfd,
		       &bfd_data_of (abfd)->registry_data);
}

/* ------------------------------------------------------------------ */
/* "maintenance info bfds".  */

static void
maintenance_info_bfds (char *, int)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *cleanup
    = out_table_begin_scoped (uiout, 3, -1, "bfds");
  out_table_header (uiout, 10, OUT_ALIGN_LEFT, "refcount", "Refcount");
  out_table_header (uiout, 18, OUT_ALIGN_LEFT, "addr", "Address");
  out_table_header (uiout, 40, OUT_ALIGN_LEFT, "filename", "Filename");
  out_table_body (uiout);

  for (struct bfd *abfd : all_bfds_set ())
    {
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      out_field_int (uiout, "refcount", bfd_data_of (abfd)->refc);
      out_field_string (uiout, "addr", hex_pointer_text (abfd));
      out_field_string (uiout, "filename", bfd_get_filename (abfd));
      out_text (uiout, "\n");
      cleanup_run_to (row);
    }

  cleanup_run_to (cleanup);
}

/* BFD errors.  */

char *
bfd_error_text (int error_tag, char **matching)
{
  if (error_tag != (int) bfd_error_file_ambiguously_recognized
      || matching == nullptr)
    return mem_strdup (bfd_errmsg ((bfd_error_type) error_tag));

  std::string text = bfd_errmsg ((bfd_error_type) error_tag);
  text += ".\nMatching formats:";
  for (char **p = matching; *p != nullptr; p++)
    {
      text += " ";
      text += *p;
    }
  text += ".\nUse \"set zorvtarget format-name\" to specify the format.";
  free (matching);
  return mem_strdup (text.c_str ());
}

void
_initialize_bfd_cache (void)
{
  all_bfds_set ();
  install_cmd ("bfds", COMMAND_MAINTENANCE, maintenance_info_bfds,
	       "List the BFDs that are currently open.",
	       &maintenance_info_commands);
}
