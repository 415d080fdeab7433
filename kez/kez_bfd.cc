/* The shared cache of open object files: reference-counted BFDs, files
   opened by name shared while unchanged, section contents read once, and
   the section numbering used by the object-file tables.  */
#include "kez_bfd.h"
#include "registry.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "init.h"
#include "cleanups.h"
#include "cli/cli-decode.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <zlib.h>
#include <zstd.h>

/* The BFD target of every object file, null for automatic detection.  */
const char *zorvtarget;

namespace
{

/* One argument of a BFD message, as its directive reads it.  */
enum class bfd_arg_kind
{
  none,
  int_,
  long_,
  long_long,
  double_,
  long_double,
  ptr
};

union bfd_arg_value
{
  int i;
  long l;
  long long ll;
  double d;
  long double ld;
  const void *p;
};

/* One directive of a BFD message: the text before it, and its spec
   without the argument number.  */
struct bfd_directive
{
  std::string text;
  std::string spec;
  char conversion = 0;
  char extension = 0;
  int arg = -1;
  int width_arg = -1;
  int precision_arg = -1;
};

constexpr int bfd_max_args = 32;

/* Splits FMT into directives, noting each argument's kind in KINDS;
   false when a directive is not one BFD's messages use, or the argument
   numbers do not fit together.  */
bool
bfd_message_scan (const char *fmt, std::vector<bfd_directive> &out,
		  bfd_arg_kind *kinds, int *n_args, std::string &tail)
{
  int next = 0;
  bool numbered = false, unnumbered = false;
  std::string text;
  const char *p = fmt;
  auto take_arg = [&] (int explicit_arg, bfd_arg_kind kind) -> int {
    int index = explicit_arg >= 0 ? explicit_arg : next++;
    if (index >= bfd_max_args)
      return -1;
    if (kinds[index] != bfd_arg_kind::none && kinds[index] != kind)
      return -1;
    kinds[index] = kind;
    *n_args = std::max (*n_args, index + 1);
    return index;
  };
  auto number = [&] (const char *&q) -> int {
    /* "N$" after the '%' or '*': a 1-based argument number.  */
    const char *r = q;
    int n = 0;
    while (*r >= '0' && *r <= '9' && n < 1000)
      n = n * 10 + (*r++ - '0');
    if (r == q || *r != '$' || n == 0)
      return -1;
    q = r + 1;
    return n - 1;
  };
  while (*p != '\0')
    {
      if (*p != '%')
	{
	  text += *p++;
	  continue;
	}
      if (p[1] == '%')
	{
	  text += '%';
	  p += 2;
	  continue;
	}
      bfd_directive d;
      const char *q = p + 1;
      int arg = number (q);
      (arg >= 0 ? numbered : unnumbered) = true;
      d.spec = "%";
      while (*q != '\0' && strchr ("-+ #0'", *q) != nullptr)
	d.spec += *q++;
      /* A width or precision: digits, or '*' taking an int argument (into
	 *SLOT); false when that argument does not fit.  */
      auto amount = [&] (int *slot) -> bool {
	if (*q != '*')
	  {
	    while (*q >= '0' && *q <= '9')
	      d.spec += *q++;
	    return true;
	  }
	q++;
	*slot = take_arg (number (q), bfd_arg_kind::int_);
	d.spec += '*';
	return *slot >= 0;
      };
      if (!amount (&d.width_arg))
	return false;
      if (*q == '.')
	{
	  d.spec += *q++;
	  if (!amount (&d.precision_arg))
	    return false;
	}
      int longs = 0;
      bool shorts = false, big = false;
      while (*q != '\0' && strchr ("hlLzjt", *q) != nullptr)
	{
	  if (*q == 'h')
	    shorts = true;
	  else if (*q == 'L')
	    big = true;
	  else if (*q == 'l')
	    longs++;
	  else
	    /* size_t, intmax_t and ptrdiff_t are as wide as long here.  */
	    longs = std::max (longs, 1);
	  d.spec += *q++;
	}
      bfd_arg_kind kind;
      switch (*q)
	{
	case 'd':
	case 'i':
	case 'o':
	case 'u':
	case 'x':
	case 'X':
	case 'c':
	  kind = shorts || (longs == 0 && !big) ? bfd_arg_kind::int_
		 : longs == 1			? bfd_arg_kind::long_
						: bfd_arg_kind::long_long;
	  break;
	case 'f':
	case 'e':
	case 'E':
	case 'g':
	case 'G':
	  kind = longs == 0 && !big ? bfd_arg_kind::double_
				    : bfd_arg_kind::long_double;
	  break;
	case 's':
	  kind = bfd_arg_kind::ptr;
	  break;
	case 'p':
	  kind = bfd_arg_kind::ptr;
	  if (q[1] == 'A' || q[1] == 'B')
	    d.extension = q[1];
	  break;
	default:
	  return false;
	}
      d.conversion = *q++;
      if (d.extension != 0)
	q++;
      d.spec += d.conversion;
      d.arg = take_arg (arg, kind);
      if (d.arg < 0 || (numbered && unnumbered))
	return false;
      d.text = std::move (text);
      text.clear ();
      out.push_back (std::move (d));
      p = q;
    }
  tail = std::move (text);
  return true;
}

/* The name BFD's messages give ABFD: an archive member with its
   archive's.  */
std::string
bfd_message_name (const bfd *abfd)
{
  if (abfd == nullptr)
    return "(null)";
  const char *name = bfd_get_filename (abfd);
  std::string out = name != nullptr ? name : "(null)";
  if (abfd->my_archive != nullptr && !bfd_is_thin_archive (abfd->my_archive))
    out = std::string (bfd_get_filename (abfd->my_archive)) + "(" + out + ")";
  return out;
}

template <typename T>
void
bfd_message_put (std::string &out, const std::string &spec, int width,
		 int precision, bool has_width, bool has_precision, T value)
{
  char buf[512];
  if (has_width && has_precision)
    snprintf (buf, sizeof buf, spec.c_str (), width, precision, value);
  else if (has_width || has_precision)
    snprintf (buf, sizeof buf, spec.c_str (), has_width ? width : precision,
	      value);
  else
    snprintf (buf, sizeof buf, spec.c_str (), value);
  out += buf;
}

void
bfd_message_handler (const char *fmt, va_list ap)
{
  std::vector<bfd_directive> directives;
  bfd_arg_kind kinds[bfd_max_args] = {};
  int n_args = 0;
  std::string tail, out;
  if (fmt == nullptr)
    fmt = "";
  if (!bfd_message_scan (fmt, directives, kinds, &n_args, tail))
    /* A directive of no known kind: its arguments cannot be taken, so
       the text is shown as it stands.  */
    out = fmt;
  else
    {
      bfd_arg_value values[bfd_max_args] = {};
      va_list args;
      va_copy (args, ap);
      for (int i = 0; i < n_args; i++)
	switch (kinds[i])
	  {
	  case bfd_arg_kind::int_:
	    values[i].i = va_arg (args, int);
	    break;
	  case bfd_arg_kind::long_:
	    values[i].l = va_arg (args, long);
	    break;
	  case bfd_arg_kind::long_long:
	    values[i].ll = va_arg (args, long long);
	    break;
	  case bfd_arg_kind::double_:
	    values[i].d = va_arg (args, double);
	    break;
	  case bfd_arg_kind::long_double:
	    values[i].ld = va_arg (args, long double);
	    break;
	  case bfd_arg_kind::ptr:
	    values[i].p = va_arg (args, const void *);
	    break;
	  case bfd_arg_kind::none:
	    /* An argument no directive names: its kind is unknown, so
	       nothing after it can be taken either.  */
	    n_args = i;
	    break;
	  }
      va_end (args);
      for (const bfd_directive &d : directives)
	{
	  out += d.text;
	  if (d.arg >= n_args || d.width_arg >= n_args
	      || d.precision_arg >= n_args)
	    {
	      out += d.spec;
	      continue;
	    }
	  const bool has_width = d.width_arg >= 0;
	  const bool has_precision = d.precision_arg >= 0;
	  const int width = has_width ? values[d.width_arg].i : 0;
	  const int precision = has_precision ? values[d.precision_arg].i : 0;
	  const bfd_arg_value &v = values[d.arg];
	  auto put = [&] (auto value) {
	    bfd_message_put (out, d.spec, width, precision, has_width,
			     has_precision, value);
	  };
	  if (d.extension == 'A' || d.extension == 'B')
	    {
	      std::string name;
	      if (d.extension == 'B')
		name = bfd_message_name ((const bfd *) v.p);
	      else
		{
		  const asection *sec = (const asection *) v.p;
		  name = sec == nullptr		? "(null)"
			 : sec->name != nullptr ? sec->name
						: "(null)";
		}
	      out += name;
	      continue;
	    }
	  switch (kinds[d.arg])
	    {
	    case bfd_arg_kind::int_:
	      put (v.i);
	      break;
	    case bfd_arg_kind::long_:
	      put (v.l);
	      break;
	    case bfd_arg_kind::long_long:
	      put (v.ll);
	      break;
	    case bfd_arg_kind::double_:
	      put (v.d);
	      break;
	    case bfd_arg_kind::long_double:
	      put (v.ld);
	      break;
	    case bfd_arg_kind::ptr:
	      if (d.conversion == 's' && v.p == nullptr)
		out += "(null)";
	      else
		put (v.p);
	      break;
	    case bfd_arg_kind::none:
	      break;
	    }
	}
      out += tail;
    }
  fflush (stdout);
  fprintf (stderr, "BFD: %s\n", out.c_str ());
  fflush (stderr);
}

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
  /* The parts of the file mapped by kez_bfd_map_file_range, with where
     each starts in the file.  */
  std::vector<std::pair<file_ptr, struct kez_bfd_section_data *>> ranges;
};

/* The contents of one section, hung on the section's user-data
   pointer.  */
struct kez_bfd_section_data
{
  bfd_size_type size;
  kez_byte *data;
  /* When the contents are a private read-only mapping of the file (DATA
     lies in it): the mapping, unmapped instead of freed.  */
  void *map_base = nullptr;
  size_t map_length = 0;
};

/* The ranges of the sections mapped from their files.  A file rewritten
   in place (copied over, truncated) while it is mapped makes a read of a
   page past its new end fault with SIGBUS: the handler below puts a page
   of zeros there instead, so that the reader meets damaged contents, which
   it refuses as it refuses any, and says once that the file changed.  A
   fault anywhere else, or a SIGBUS sent to the debugger, takes the way it
   took before.  A section that finds no free slot is read, not mapped.  */
static const size_t mapped_range_slots = 8192;
static std::atomic<uintptr_t> mapped_range_start[mapped_range_slots];
static std::atomic<uintptr_t> mapped_range_end[mapped_range_slots];
static struct sigaction bus_fault_previous;
static std::atomic<bool> mapped_file_changed_told;

static void
bus_fault_handler (int sig, siginfo_t *info, void *context)
{
  const uintptr_t addr = (uintptr_t) info->si_addr;
  if (info->si_code > 0)
    for (size_t i = 0; i < mapped_range_slots; i++)
      {
	const uintptr_t start = mapped_range_start[i].load ();
	if (start == 0 || addr < start || addr >= mapped_range_end[i].load ())
	  continue;
	const uintptr_t page = (uintptr_t) sysconf (_SC_PAGESIZE);
	void *zeros = mmap ((void *) (addr - addr % page), page, PROT_READ,
			    MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0);
	if (zeros == MAP_FAILED)
	  break;
	if (!mapped_file_changed_told.exchange (true))
	  {
	    static const char text[]
	      = "warning: a file kez reads changed on disk while it was "
		"loaded; what is read of it is damaged until it is loaded "
		"again.\n";
	    ssize_t written = write (2, text, sizeof text - 1);
	    (void) written;
	  }
	return;
      }
  /* Not a page of ours: as before, the fault comes again, or the signal
     sent is raised again.  */
  sigaction (SIGBUS, &bus_fault_previous, nullptr);
  if (info->si_code <= 0)
    raise (sig);
  (void) context;
}

/* Note [BASE, BASE + LENGTH) as a mapped section, installing the handler
   on first use; false when every slot is taken.  */
static bool
note_mapped_range (void *base, size_t length)
{
  static const bool installed = [] {
    struct sigaction action;
    memset (&action, 0, sizeof action);
    action.sa_sigaction = bus_fault_handler;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset (&action.sa_mask);
    return sigaction (SIGBUS, &action, &bus_fault_previous) == 0;
  }();
  if (!installed)
    return false;
  for (size_t i = 0; i < mapped_range_slots; i++)
    {
      uintptr_t free_slot = 0;
      if (mapped_range_start[i].load () != 0)
	continue;
      mapped_range_end[i].store ((uintptr_t) base + length);
      if (mapped_range_start[i].compare_exchange_strong (free_slot,
							 (uintptr_t) base))
	return true;
    }
  return false;
}

/* Forget the mapped section at BASE.  */
static void
forget_mapped_range (void *base)
{
  for (size_t i = 0; i < mapped_range_slots; i++)
    if (mapped_range_start[i].load () == (uintptr_t) base)
      {
	mapped_range_start[i].store (0);
	return;
      }
}

static bool map_range_from_file (struct bfd *abfd, file_ptr filepos,
				 bfd_size_type size,
				 struct kez_bfd_section_data *descriptor);

/* Map the contents of SECTP of ABFD from its file, private and read-only,
   into DESCRIPTOR when the BFD library would read them from the file as
   they lie there (a file on disk that is still the one opened, not an
   archive member, not compressed); false, leaving DESCRIPTOR alone, when
   they are not or mapping fails.  */
static bool
map_section_from_file (struct bfd *abfd, asection *sectp,
		       struct kez_bfd_section_data *descriptor)
{
  if ((sectp->flags & (SEC_HAS_CONTENTS | SEC_RELOC | SEC_IN_MEMORY))
	!= SEC_HAS_CONTENTS
      || bfd_is_section_compressed (abfd, sectp)
      || (sectp->rawsize != 0 && sectp->rawsize != sectp->size))
    return false;
  return map_range_from_file (abfd, sectp->filepos, sectp->size, descriptor);
}

/* Map the SIZE bytes at FILEPOS of the file of ABFD, private and
   read-only, into DESCRIPTOR when ABFD is a file on disk that is still the
   one opened and not an archive member; false, leaving DESCRIPTOR alone,
   when it is not or mapping fails.  */
static bool
map_range_from_file (struct bfd *abfd, file_ptr filepos, bfd_size_type size,
		     struct kez_bfd_section_data *descriptor)
{
  if (abfd->my_archive != nullptr || (abfd->flags & BFD_IN_MEMORY) != 0
      || abfd->direction != read_direction || size == 0 || filepos < 0)
    return false;
  struct stat opened;
  if (bfd_stat (abfd, &opened) != 0 || opened.st_size < 0
      || size > (ufile_ptr) opened.st_size
      || (ufile_ptr) filepos > (ufile_ptr) opened.st_size - size)
    return false;
  int fd = open (bfd_get_filename (abfd), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat named;
  if (fstat (fd, &named) != 0 || named.st_dev != opened.st_dev
      || named.st_ino != opened.st_ino || named.st_size != opened.st_size
      || !S_ISREG (named.st_mode))
    {
      close (fd);
      return false;
    }
  const long page = sysconf (_SC_PAGESIZE);
  const file_ptr start = filepos - filepos % page;
  const size_t length = (size_t) (filepos - start) + size;
  void *base = mmap (nullptr, length, PROT_READ, MAP_PRIVATE, fd, start);
  close (fd);
  if (base == MAP_FAILED)
    return false;
  if (!note_mapped_range (base, length))
    {
      munmap (base, length);
      return false;
    }
  descriptor->map_base = base;
  descriptor->map_length = length;
  descriptor->data = (kez_byte *) base + (filepos - start);
  descriptor->size = size;
  return true;
}

/* Release what DESCRIPTOR holds of the contents.  */
static void
release_contents (struct kez_bfd_section_data *descriptor)
{
  if (descriptor->map_base != nullptr)
    {
      forget_mapped_range (descriptor->map_base);
      munmap (descriptor->map_base, descriptor->map_length);
    }
  else
    free (descriptor->data);
  descriptor->map_base = nullptr;
  descriptor->data = nullptr;
}

/* Key of the cache of files opened by name.  */
struct name_key
{
  std::string name;
  int32_t mtime;
  bool
  operator== (const name_key &other) const
  {
    return mtime == other.mtime && name == other.name;
  }
};

struct name_key_hash
{
  size_t
  operator() (const name_key &key) const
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
kez_bfd_open (const char *name, const char *target, int descriptor)
{
  if (name_cache == nullptr)
    name_cache
      = new std::unordered_map<name_key, struct bfd *, name_key_hash> (1);

  if (descriptor == -1)
    {
      descriptor = open (name, O_RDONLY | O_CLOEXEC);
      if (descriptor == -1)
	{
	  bfd_set_error (bfd_error_system_call);
	  return nullptr;
	}
    }

  struct stat st;
  int32_t mtime = fstat (descriptor, &st) < 0 ? 0 : (int32_t) st.st_mtime;

  name_key key{ name, mtime };
  auto found = name_cache->find (key);
  if (found != name_cache->end ())
    {
      struct bfd *abfd = found->second;
      close (descriptor);
      kez_bfd_ref (abfd);
      return abfd;
    }

  struct bfd *abfd = bfd_fopen (name, target, "rb", descriptor);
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

void
kez_bfd_init (void)
{
  bfd_init ();
  bfd_set_error_handler (bfd_message_handler);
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
	  release_contents (descriptor);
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
      auto found = name_cache->find (name_key{ name, gdata->mtime });
      if (found != name_cache->end () && found->second == abfd)
	name_cache->erase (found);
    }

  std::vector<struct bfd *> included;
  included.swap (gdata->included_bfds);
  for (struct bfd *inc : included)
    kez_bfd_unref (inc);

  registry_container_free_data (&bfd_data_registry, bfd_registry_adaptor, abfd,
				&gdata->registry_data);
  bfd_set_usrdata (abfd, nullptr);
  for (auto &range : gdata->ranges)
    {
      release_contents (range.second);
      delete range.second;
    }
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
	       int descriptor)
{
  return ref_new (bfd_fopen (name, target, mode, descriptor));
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
kez_bfd_open_iovec (const char *name, const char *target,
		    void *(*open_func) (struct bfd *nbfd, void *open_closure),
		    void *open_closure,
		    file_ptr (*pread_func) (struct bfd *nbfd, void *stream,
					    void *buf, file_ptr nbytes,
					    file_ptr offset),
		    int (*close_func) (struct bfd *nbfd, void *stream),
		    int (*stat_func) (struct bfd *abfd, void *stream,
				      struct stat *sb))
{
  return ref_new (bfd_openr_iovec (name, target, open_func, open_closure,
				   pread_func, close_func, stat_func));
}

struct bfd *
kez_bfd_fdopenr (const char *name, const char *target, int descriptor)
{
  return ref_new (bfd_fdopenr (name, target, descriptor));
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

  if (descriptor->data == nullptr
      && !map_section_from_file (abfd, sectp, descriptor))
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

/* The decompression of a compressed section's contents.  */
struct kez_bfd_section_stream::decompressor
{
  enum compression_type type = ch_none;
  z_stream zlib = {};
  ZSTD_DStream *zstd = nullptr;
  ZSTD_inBuffer zstd_input = {};
  bool ended = false;
  /* The compressed bytes not yet read from the file, and where they
     are.  */
  file_ptr at = 0;
  bfd_size_type left = 0;
  kez_byte chunk[4096];

  ~decompressor ()
  {
    if (type == ch_compress_zlib)
      inflateEnd (&zlib);
    if (zstd != nullptr)
      ZSTD_freeDStream (zstd);
  }

  /* The next piece of the compressed bytes into CHUNK; 0 at their end or
     when they cannot be read.  */
  size_t
  fill (struct bfd *abfd)
  {
    size_t want = (size_t) std::min<bfd_size_type> (sizeof chunk, left);
    if (want == 0 || bfd_seek (abfd, at, SEEK_SET) != 0
	|| bfd_bread (chunk, want, abfd) != want)
      return 0;
    at += want;
    left -= want;
    return want;
  }

  /* Decompress the next COUNT bytes into OUT.  */
  bool
  read (struct bfd *abfd, kez_byte *out, size_t count)
  {
    if (type == ch_compress_zlib)
      {
	zlib.next_out = out;
	zlib.avail_out = count;
	while (zlib.avail_out > 0 && !ended)
	  {
	    if (zlib.avail_in == 0)
	      {
		zlib.avail_in = fill (abfd);
		zlib.next_in = chunk;
		if (zlib.avail_in == 0)
		  return false;
	      }
	    int status = inflate (&zlib, Z_NO_FLUSH);
	    if (status == Z_STREAM_END)
	      ended = true;
	    else if (status != Z_OK)
	      return false;
	  }
	return zlib.avail_out == 0;
      }
    ZSTD_outBuffer output = { out, count, 0 };
    while (output.pos < output.size && !ended)
      {
	if (zstd_input.pos == zstd_input.size)
	  {
	    zstd_input = { chunk, fill (abfd), 0 };
	    if (zstd_input.size == 0)
	      return false;
	  }
	size_t status = ZSTD_decompressStream (zstd, &output, &zstd_input);
	if (ZSTD_isError (status))
	  return false;
	ended = status == 0;
      }
    return output.pos == output.size;
  }
};

kez_bfd_section_stream::kez_bfd_section_stream (asection *section)
    : m_section (section)
{
  struct bfd *abfd = section->owner;
  m_failed = (section->flags & SEC_HAS_CONTENTS) == 0;
  auto *descriptor = (struct kez_bfd_section_data *) section->userdata;
  if (m_failed || (descriptor != nullptr && descriptor->data != nullptr))
    return;
  int header_size = 0;
  bfd_size_type size = 0;
  unsigned int alignment = 0;
  enum compression_type type = ch_none;
  if (!bfd_is_section_compressed_info (abfd, section, &header_size, &size,
				       &alignment, &type))
    return;
  /* A ".zdebug" section: "ZLIB" and the size before the zlib stream.  */
  if (header_size == 0)
    {
      header_size = 12;
      type = ch_compress_zlib;
    }
  /* The compressed bytes follow the header in the file.  */
  bfd_size_type raw_size = section->compressed_size != 0
			     ? section->compressed_size
			   : section->rawsize != 0 ? section->rawsize
						   : section->size;
  if (header_size < 0 || section->filepos < 0
      || raw_size < (bfd_size_type) header_size
      || (type != ch_compress_zlib && type != ch_compress_zstd))
    {
      m_failed = true;
      return;
    }
  m_decompressor.reset (new decompressor ());
  m_decompressor->at = section->filepos + header_size;
  m_decompressor->left = raw_size - header_size;
  if (type == ch_compress_zlib)
    m_failed = inflateInit (&m_decompressor->zlib) != Z_OK;
  else
    {
      m_decompressor->zstd = ZSTD_createDStream ();
      m_failed = m_decompressor->zstd == nullptr
		 || ZSTD_isError (ZSTD_initDStream (m_decompressor->zstd));
    }
  if (!m_failed)
    m_decompressor->type = type;
}

kez_bfd_section_stream::~kez_bfd_section_stream () = default;

bool
kez_bfd_section_stream::read (kez_byte *buf, bfd_size_type count)
{
  if (m_failed || count > bfd_section_size (m_section) - m_offset)
    return false;
  auto *descriptor = (struct kez_bfd_section_data *) m_section->userdata;
  if (m_decompressor != nullptr)
    m_failed = !m_decompressor->read (m_section->owner, buf, (size_t) count);
  else if (descriptor != nullptr && descriptor->data != nullptr)
    memcpy (buf, descriptor->data + m_offset, count);
  else
    m_failed = !bfd_get_section_contents (m_section->owner, m_section, buf,
					  m_offset, count);
  m_offset += count;
  return !m_failed;
}

bool
kez_bfd_section_stream::skip (bfd_size_type count)
{
  if (m_failed || count > bfd_section_size (m_section) - m_offset)
    return false;
  if (m_decompressor == nullptr)
    {
      m_offset += count;
      return true;
    }
  kez_byte scratch[4096];
  while (count > 0 && !m_failed)
    {
      bfd_size_type piece = std::min<bfd_size_type> (count, sizeof scratch);
      read (scratch, piece);
      count -= piece;
    }
  return !m_failed;
}

void
kez_bfd_prefetch_sections (struct bfd *abfd, asection *const *sections,
			   int count)
{
  for (int i = 0; i < count; i++)
    {
      asection *sectp = sections[i];
      if (sectp == nullptr || sectp->userdata != nullptr)
	continue;
      auto *descriptor = new kez_bfd_section_data ();
      if (!map_section_from_file (abfd, sectp, descriptor))
	{
	  delete descriptor;
	  continue;
	}
      sectp->userdata = descriptor;
      /* The kernel reads the pages in meanwhile; they count as the
	 process's own only once they are used.  */
      madvise (descriptor->map_base, descriptor->map_length, MADV_WILLNEED);
    }
}

/* Let the whole pages of the mapped contents of DESCRIPTOR from OFFSET
   for LENGTH bytes leave memory.  */
static void
release_mapped_pages (const struct kez_bfd_section_data *descriptor,
		      bfd_size_type offset, bfd_size_type length)
{
  if (descriptor == nullptr || descriptor->map_base == nullptr
      || offset >= descriptor->size)
    return;
  length = std::min (length, descriptor->size - offset);
  const uintptr_t page = (uintptr_t) sysconf (_SC_PAGESIZE);
  uintptr_t from = (uintptr_t) (descriptor->data + offset);
  uintptr_t to = from + length;
  from = (from + page - 1) & ~(page - 1);
  to &= ~(page - 1);
  if (to > from)
    madvise ((void *) from, to - from, MADV_DONTNEED);
}

void
kez_bfd_section_release_pages (asection *section, bfd_size_type offset,
			       bfd_size_type length)
{
  release_mapped_pages ((struct kez_bfd_section_data *) section->userdata,
			offset, length);
}

/* The mapping of ABFD's file made for the range at FILEPOS, or null.  */
static struct kez_bfd_section_data *
mapped_range_at (struct bfd *abfd, file_ptr filepos)
{
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  if (gdata == nullptr)
    return nullptr;
  for (auto &range : gdata->ranges)
    if (range.first == filepos)
      return range.second;
  return nullptr;
}

const char *
kez_bfd_map_file_range (struct bfd *abfd, file_ptr filepos, bfd_size_type size)
{
  struct kez_bfd_data *gdata = bfd_data_of (abfd);
  if (gdata == nullptr)
    return nullptr;
  struct kez_bfd_section_data *descriptor = mapped_range_at (abfd, filepos);
  if (descriptor != nullptr)
    return descriptor->size == size ? (const char *) descriptor->data
				    : nullptr;
  descriptor = new kez_bfd_section_data ();
  if (!map_range_from_file (abfd, filepos, size, descriptor))
    {
      delete descriptor;
      return nullptr;
    }
  gdata->ranges.emplace_back (filepos, descriptor);
  return (const char *) descriptor->data;
}

void
kez_bfd_file_range_release_pages (struct bfd *abfd, file_ptr filepos)
{
  const struct kez_bfd_section_data *descriptor
    = mapped_range_at (abfd, filepos);
  if (descriptor != nullptr)
    release_mapped_pages (descriptor, 0, descriptor->size);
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
      for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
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
  return (const struct bfd_registry_key *) registry_key_register (
    &bfd_data_registry, (registry_data_callback *) save,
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

/* ------------------------------------------------------------------ */
/* "maintenance info bfds".  */

static void
maintenance_info_bfds (char *, int)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *cleanup = out_table_begin_scoped (uiout, 3, -1, "bfds");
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
