/* Separate debug files.  */

#include "defs.h"
#include "debug-files.h"

#include "current-target.h"
#include "objfiles.h"
#include "symfile.h"
#include "utils.h"
#include "common/kez_vecs.h"

#include <lzma.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>
#include <libiberty.h>

/* The most memory the decoder of the mini debug information may use, and
   the largest image it may produce.  */
static const uint64_t mini_debug_memory_limit = 64 * 1024 * 1024;
static const uint64_t mini_debug_size_limit = 256 * 1024 * 1024;

int
debug_file_name_is_bare (const char *name)
{
  if (name == nullptr || *name == '\0')
    return 0;
  if (strcmp (name, ".") == 0 || strcmp (name, "..") == 0)
    return 0;
  for (const char *p = name; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      return 0;
  if (name[0] != '\0' && name[1] == ':')
    return 0;
  return 1;
}

struct bfd *
debug_file_open_bare (const char *dir, const char *name)
{
  if (!debug_file_name_is_bare (name) || dir == nullptr)
    return nullptr;
  std::string path = std::string (dir) + "/" + name;
  int fd
    = open (path.c_str (), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat st;
  if (fstat (fd, &st) != 0 || !S_ISREG (st.st_mode))
    {
      close (fd);
      return nullptr;
    }
  struct bfd *abfd = kez_bfd_open (path.c_str (), zorvtarget, fd);
  if (abfd == nullptr)
    return nullptr;
  if (!bfd_check_format (abfd, bfd_object))
    {
      kez_bfd_unref (abfd);
      return nullptr;
    }
  return abfd;
}

/* ------------------------------------------------------------------ */
/* Build IDs.  */

static const struct bfd_build_id *
bfd_build_id_record (struct bfd *abfd)
{
  if (!bfd_check_format (abfd, bfd_object))
    return nullptr;
  if (bfd_get_flavour (abfd) != bfd_target_elf_flavour)
    return nullptr;
  return abfd->build_id;
}

bool
bfd_build_id_matches (struct bfd *abfd, size_t length, const kez_byte *bytes)
{
  const struct bfd_build_id *id = bfd_build_id_record (abfd);
  if (id == nullptr)
    {
      emit_warning ("File \"%s\" has no build-id, file skipped",
		    bfd_get_filename (abfd));
      return false;
    }
  if (id->size != length || memcmp (id->data, bytes, length) != 0)
    {
      emit_warning ("File \"%s\" has a different build-id, file skipped",
		    bfd_get_filename (abfd));
      return false;
    }
  return true;
}

static std::vector<std::string>
debug_file_directories (void)
{
  std::vector<std::string> dirs;
  if (separate_debug_directory == nullptr)
    return dirs;
  std::string text = separate_debug_directory;
  size_t start = 0;
  while (start <= text.size ())
    {
      size_t end = text.find_first_of (";:", start);
      if (end == std::string::npos)
	end = text.size ();
      if (end > start)
	dirs.push_back (text.substr (start, end - start));
      start = end + 1;
    }
  return dirs;
}

static std::string
canonical_path (const std::string &path)
{
  char *real = realpath (path.c_str (), nullptr);
  if (real == nullptr)
    return "";
  std::string result = real;
  free (real);
  return result;
}

struct bfd *
debug_bfd_for_build_id (size_t length, const kez_byte *bytes)
{
  if (length == 0)
    return nullptr;
  for (const std::string &dir : debug_file_directories ())
    {
      std::string link = dir + "/.build-id/";
      char hex[3];
      snprintf (hex, sizeof hex, "%02x", bytes[0]);
      link += hex;
      if (length > 1)
	link += "/";
      for (size_t i = 1; i < length; i++)
	{
	  snprintf (hex, sizeof hex, "%02x", bytes[i]);
	  link += hex;
	}
      link += ".debug";
      if (access (link.c_str (), F_OK) != 0)
	continue;
      std::string real = canonical_path (link);
      if (real.empty ())
	continue;
      struct bfd *abfd = symfile_bfd_open_plain (real.c_str ());
      if (abfd == nullptr)
	continue;
      if (bfd_build_id_matches (abfd, length, bytes))
	return abfd;
      kez_bfd_unref (abfd);
    }
  return nullptr;
}

char *
debug_file_find_by_buildid (struct objfile *objfile)
{
  const struct bfd_build_id *id = bfd_build_id_record (objfile->obfd);
  if (id == nullptr)
    return nullptr;
  struct bfd *abfd = debug_bfd_for_build_id (id->size, id->data);
  if (abfd == nullptr)
    return nullptr;
  std::string name = bfd_get_filename (abfd);
  kez_bfd_unref (abfd);
  if (filenames_equal (name.c_str (), objfile_name (objfile)))
    {
      emit_warning ("\"%s\": separate debug info file has no debug info",
		    name.c_str ());
      return nullptr;
    }
  return mem_strdup (name.c_str ());
}

/* ------------------------------------------------------------------ */
/* Debug links.  */

static bool
debug_file_crc_matches (const std::string &name, unsigned long crc,
			struct objfile *objfile)
{
  if (filenames_equal (name.c_str (), objfile_name (objfile)))
    return false;
  if (access (name.c_str (), F_OK) != 0)
    return false;
  struct bfd *abfd = symfile_bfd_open_plain (name.c_str ());
  if (abfd == nullptr)
    return false;
  bool verified_as_different = false;
  struct stat parent_stat, abfd_stat;
  if (bfd_stat (abfd, &abfd_stat) == 0 && abfd_stat.st_ino != 0
      && bfd_stat (objfile->obfd, &parent_stat) == 0)
    {
      if (abfd_stat.st_dev == parent_stat.st_dev
	  && abfd_stat.st_ino == parent_stat.st_ino)
	{
	  kez_bfd_unref (abfd);
	  return false;
	}
      verified_as_different = true;
    }
  unsigned long file_crc;
  bool have_crc = kez_bfd_crc (abfd, &file_crc);
  kez_bfd_unref (abfd);
  if (!have_crc)
    return false;
  if (crc == file_crc)
    return true;
  unsigned long parent_crc;
  if (verified_as_different
      || (kez_bfd_crc (objfile->obfd, &parent_crc) && parent_crc != file_crc))
    emit_warning ("the debug information found in \"%s\" does not match "
		  "\"%s\" (CRC mismatch).\n",
		  name.c_str (), objfile_name (objfile));
  return false;
}

char *
debug_file_find_by_debuglink (struct objfile *objfile)
{
  unsigned long crc32 = 0;
  char *link = bfd_get_debug_link_info (objfile->obfd, &crc32);
  if (link == nullptr)
    return nullptr;
  std::string debuglink = link;
  free (link);
  /* The name comes from the file: only a plain file name is looked for.  */
  if (!debug_file_name_is_bare (debuglink.c_str ()))
    return nullptr;

  std::string dir = objfile_name (objfile);
  size_t slash = dir.find_last_of ("/\\");
  dir = slash == std::string::npos ? "" : dir.substr (0, slash + 1);
  std::string canon_dir
    = dir.empty () ? canonical_path (".") : canonical_path (dir);

  std::vector<std::string> candidates;
  candidates.push_back (dir + debuglink);
  candidates.push_back (dir + ".debug/" + debuglink);
  for (const std::string &d : debug_file_directories ())
    {
      candidates.push_back (d + "/" + dir + debuglink);
      const char *root = sysroot_path != nullptr ? sysroot_path : "";
      size_t root_len = strlen (root);
      if (!canon_dir.empty () && root_len > 0
	  && strncmp (canon_dir.c_str (), root, root_len) == 0
	  && (canon_dir[root_len] == '/' || canon_dir[root_len] == '\\'))
	candidates.push_back (d + canon_dir.substr (root_len) + "/"
			      + debuglink);
    }
  for (const std::string &candidate : candidates)
    if (debug_file_crc_matches (candidate, crc32, objfile))
      return mem_strdup (candidate.c_str ());
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Mini debug information.  */

struct mini_debug_stream
{
  asection *section;
  lzma_index *index;
  kez_byte *data;
  uint64_t data_start;
  uint64_t data_end;
};

/* The xz index of the LENGTH bytes at DATA, or null.  */
static lzma_index *
mini_debug_index_decode (const kez_byte *data, size_t length)
{
  if (length < LZMA_STREAM_HEADER_SIZE)
    return nullptr;
  lzma_stream_flags options;
  if (lzma_stream_footer_decode (&options,
				 data + length - LZMA_STREAM_HEADER_SIZE)
      != LZMA_OK)
    return nullptr;
  if (options.backward_size > length - LZMA_STREAM_HEADER_SIZE)
    return nullptr;
  const kez_byte *index_start
    = data + length - LZMA_STREAM_HEADER_SIZE - options.backward_size;
  lzma_index *index = nullptr;
  uint64_t memlimit = mini_debug_memory_limit;
  size_t pos = 0;
  if (lzma_index_buffer_decode (&index, &memlimit, nullptr, index_start, &pos,
				options.backward_size)
      != LZMA_OK)
    return nullptr;
  if (lzma_index_size (index) != options.backward_size
      || lzma_index_uncompressed_size (index) > mini_debug_size_limit)
    {
      lzma_index_end (index, nullptr);
      return nullptr;
    }
  return index;
}

static void *
mini_debug_open (struct bfd *, void *open_closure)
{
  asection *section = (asection *) open_closure;
  bfd_size_type size = 0;
  const kez_byte *data = kez_bfd_map_section (section, &size);
  if (data == nullptr)
    {
      bfd_set_error (bfd_error_wrong_format);
      return nullptr;
    }
  lzma_index *index = mini_debug_index_decode (data, size);
  if (index == nullptr)
    {
      bfd_set_error (bfd_error_wrong_format);
      return nullptr;
    }
  struct mini_debug_stream *stream = new mini_debug_stream ();
  stream->section = section;
  stream->index = index;
  stream->data = nullptr;
  stream->data_start = stream->data_end = 0;
  return stream;
}

static file_ptr
mini_debug_pread (struct bfd *, void *stream_arg, void *buf, file_ptr nbytes,
		  file_ptr offset)
{
  struct mini_debug_stream *stream = (struct mini_debug_stream *) stream_arg;
  bfd_size_type section_size = 0;
  const kez_byte *section_data
    = kez_bfd_map_section (stream->section, &section_size);
  file_ptr done = 0;
  while (done < nbytes)
    {
      uint64_t pos = offset + done;
      if (stream->data == nullptr || pos < stream->data_start
	  || pos >= stream->data_end)
	{
	  lzma_index_iter iter;
	  lzma_index_iter_init (&iter, stream->index);
	  if (lzma_index_iter_locate (&iter, pos))
	    break;
	  uint64_t comp_off = iter.block.compressed_file_offset;
	  uint64_t comp_size = iter.block.total_size;
	  uint64_t uncomp_size = iter.block.uncompressed_size;
	  if (comp_off > section_size || comp_size > section_size - comp_off
	      || uncomp_size > mini_debug_size_limit || comp_size == 0)
	    break;
	  const kez_byte *block_data = section_data + comp_off;
	  lzma_filter filters[LZMA_FILTERS_MAX + 1];
	  lzma_block block;
	  memset (&block, 0, sizeof block);
	  block.filters = filters;
	  block.header_size = lzma_block_header_size_decode (block_data[0]);
	  if (block.header_size > comp_size
	      || lzma_block_header_decode (&block, nullptr, block_data)
		   != LZMA_OK)
	    break;
	  uint64_t memusage = lzma_raw_decoder_memusage (filters);
	  if (memusage == UINT64_MAX || memusage > mini_debug_memory_limit)
	    {
	      for (int i = 0; filters[i].id != LZMA_VLI_UNKNOWN; i++)
		free (filters[i].options);
	      break;
	    }
	  kez_byte *uncompressed = (kez_byte *) xmalloc (uncomp_size + 1);
	  size_t compressed_pos = block.header_size;
	  size_t uncompressed_pos = 0;
	  lzma_ret ret = lzma_block_buffer_decode (
	    &block, nullptr, block_data, &compressed_pos, comp_size,
	    uncompressed, &uncompressed_pos, uncomp_size);
	  for (int i = 0; filters[i].id != LZMA_VLI_UNKNOWN; i++)
	    free (filters[i].options);
	  if (ret != LZMA_OK)
	    {
	      free (uncompressed);
	      break;
	    }
	  free (stream->data);
	  stream->data = uncompressed;
	  stream->data_start = iter.block.uncompressed_file_offset;
	  stream->data_end = stream->data_start + uncomp_size;
	}
      uint64_t avail = stream->data_end - pos;
      uint64_t want = nbytes - done;
      uint64_t count = avail < want ? avail : want;
      memcpy ((kez_byte *) buf + done,
	      stream->data + (pos - stream->data_start), count);
      done += count;
    }
  return done;
}

static int
mini_debug_close (struct bfd *, void *stream_arg)
{
  struct mini_debug_stream *stream = (struct mini_debug_stream *) stream_arg;
  lzma_index_end (stream->index, nullptr);
  free (stream->data);
  delete stream;
  return 0;
}

static int
mini_debug_stat (struct bfd *, void *stream_arg, struct stat *sb)
{
  struct mini_debug_stream *stream = (struct mini_debug_stream *) stream_arg;
  memset (sb, 0, sizeof *sb);
  sb->st_size = lzma_index_uncompressed_size (stream->index);
  return 0;
}

struct bfd *
debug_file_from_mini_section (struct objfile *objfile)
{
  if (objfile->obfd == nullptr)
    return nullptr;
  asection *section
    = bfd_get_section_by_name (objfile->obfd, ".gnu_debugdata");
  if (section == nullptr)
    return nullptr;
  struct bfd *abfd = kez_bfd_open_iovec (
    objfile_name (objfile), zorvtarget, mini_debug_open, section,
    mini_debug_pread, mini_debug_close, mini_debug_stat);
  if (abfd == nullptr)
    return nullptr;
  if (!bfd_check_format (abfd, bfd_object))
    {
      emit_warning ("Cannot parse .gnu_debugdata section; not a BFD object");
      kez_bfd_unref (abfd);
      return nullptr;
    }
  return abfd;
}
