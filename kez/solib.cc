/* The shared-library list of each program space: kept in step with what
   the target reports, each library's file found and opened on this host,
   its sections relocated and registered, its symbols read; and the
   commands and settings around it.  */

#include "solib.h"
#include "remote-files.h"
#include "breakpoint-access.h"
#include "breakpoint-table.h"

#include "cleanups.h"
#include "cli/cli-decode.h"
#include "common/thread-identity.h"
#include "exceptions.h"
#include "current-target.h"
#include "inferior-list.h"
#include "progspace.h"
#include "init.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "objfiles.h"
#include "observers.h"
#include "source.h"
#include "symfile.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libiberty.h>
#include <readline/tilde.h>
#include <regex.h>
#include <string>
#include <unistd.h>

// Handed to solib_load_all as READSYMS on a library event, on a reload and when a process is
// created. The "sharedlibrary" command passes 1 instead and reads symbols whatever the setting.
int auto_solib_add = 1;
static char *kez_sysroot;
static char *solib_search_path;

/* ------------------------------------------------------------------ */
/* The operations of an architecture.  */

static const struct kezarch_data_key *solib_data;

// The value for an architecture that has not been given its own table through solib_ops_set.
static void *
solib_init (struct kezarch *)
{
  return &solib_target_ops;
}

static const struct shared_library_ops *
solib_ops (struct kezarch *arch)
{
  return (const struct shared_library_ops *) kezarch_data (arch, solib_data);
}

/* The operations of the current architecture; the default table while
   there is none yet.  */
static const struct shared_library_ops *
current_ops (void)
{
  struct kezarch *arch = target_kezarch_if_any ();
  return arch != nullptr ? solib_ops (arch) : &solib_target_ops;
}

void
solib_ops_set (struct kezarch *arch, const struct shared_library_ops *ops)
{
  deprecated_set_kezarch_data (
    arch, solib_data, (void *) const_cast<shared_library_ops *> (ops));
}

/* ------------------------------------------------------------------ */
/* Finding and opening a library's file.  */

static bool
is_separator (char c)
{
  return c == '/';
}

// Returns an allocated path that the caller must free, or null. A result with FD set to -1 is a
// "remote:" name that has not been opened; otherwise FD is open and passes to the caller. The
// places are tried in a fixed order, and the first hit ends the search.
char *
solib_locate_file (const char *in_pathname, int *fd)
{
  std::string sysroot;
  if (kez_sysroot != nullptr && *kez_sysroot != '\0')
    {
      sysroot = kez_sysroot;
      // Trailing separators go, because an absolute library name brings its own: "/opt/root/" and
      // "/lib/libm.so" give "/opt/root/lib/libm.so". The size test keeps a sysroot of "/" from
      // becoming empty, which would mean no sysroot.
      while (sysroot.size () > 1 && is_separator (sysroot.back ()))
	sysroot.pop_back ();
    }
  bool absolute = is_separator (in_pathname[0]);
  std::string candidate;
  if (!absolute || sysroot.empty ())
    candidate = in_pathname;
  else if (sysroot == "remote:" || is_separator (in_pathname[0]))
    candidate = sysroot + in_pathname;
  else
    candidate = sysroot + "/" + in_pathname;

  if (candidate.rfind ("remote:", 0) == 0)
    {
      *fd = -1;
      // A remote name is returned unchecked; whether the file exists shows only when
      // solib_bfd_fopen opens it.
      return xstrdup (candidate.c_str ());
    }

  char *found = nullptr;
  int found_fd = open (candidate.c_str (), O_RDONLY | O_CLOEXEC);
  if (found_fd >= 0)
    found = xstrdup (candidate.c_str ());

  const char *name = in_pathname;
  if (found_fd < 0 && absolute)
    {
      // Strips the leading separators, so that "/usr/lib/libm.so" is looked for as
      // "usr/lib/libm.so" below the search path directories.
      while (*name != '\0' && !is_separator (*name))
	name++;
      while (is_separator (*name))
	name++;
    }
  if (found_fd < 0 && solib_search_path != nullptr)
    found_fd
      = openp (solib_search_path, OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH,
	       name, O_RDONLY, &found);
  if (found_fd < 0 && solib_search_path != nullptr)
    {
      // The second try drops the directories, which finds libraries collected in one flat
      // directory.
      const char *base = lbasename (name);
      found_fd
	= openp (solib_search_path, OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH,
		 base, O_RDONLY, &found);
    }
  const struct shared_library_ops *ops = current_ops ();
  if (found_fd < 0 && ops->find_library_file != nullptr)
    found_fd = ops->find_library_file (name, O_RDONLY, &found);
  // PATH and LD_LIBRARY_PATH describe this host, so they are used only without a sysroot; with one
  // set, they could supply a host library in place of the target's.
  if (found_fd < 0 && sysroot.empty ())
    for (const char *var : { "PATH", "LD_LIBRARY_PATH" })
      {
	const char *path = getenv (var);
	if (found_fd >= 0 || path == nullptr)
	  continue;
	found_fd = openp (path, OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH, name,
			  O_RDONLY, &found);
      }
  if (found_fd < 0)
    {
      free (found);
      *fd = -1;
      return nullptr;
    }
  *fd = found_fd;
  return found;
}

// Takes over PATHNAME, which must be allocated, and frees it on success and on failure alike.
struct bfd *
solib_bfd_fopen (char *pathname, int fd)
{
  struct bfd *abfd = fd == -1 && remote_filename_p (pathname)
		       ? open_remote_bfd (pathname, nullptr)
		       : kez_bfd_open (pathname, nullptr, fd);
  if (abfd == nullptr)
    {
      // raise_error does not return, so the name is copied and PATHNAME freed before the call.
      std::string name = pathname;
      free (pathname);
      raise_error ("Could not open `%s' as an executable file: %s",
		   name.c_str (), bfd_errmsg (bfd_get_error ()));
    }
  free (pathname);
  return abfd;
}

struct bfd *
solib_open_file (const char *pathname)
{
  int fd = -1;
  char *found = solib_locate_file (pathname, &fd);
  if (found == nullptr)
    {
      // A file that is merely absent gives null, which solib_load_sections passes on as 0 and
      // solib_update_list gathers into one warning. Other failures, such as a denied permission,
      // are raised as errors.
      if (errno == ENOENT || errno == 0)
	return nullptr;
      raise_error ("%s: %s", pathname, strerror (errno));
    }
  struct bfd *abfd = solib_bfd_fopen (found, fd);
  if (!bfd_check_format (abfd, bfd_object))
    {
      // The file name belongs to the bfd, so it is copied before the reference is dropped.
      std::string name = bfd_get_filename (abfd);
      kez_bfd_unref (abfd);
      raise_error ("`%s': not in executable format: %s", name.c_str (),
		   bfd_errmsg (bfd_get_error ()));
    }
  struct kezarch *arch = target_kezarch_if_any ();
  if (arch != nullptr)
    {
      const struct bfd_arch_info *want = kezarch_bfd_arch_info (arch);
      const struct bfd_arch_info *have = bfd_get_arch_info (abfd);
      // A mismatch only warns, and the file is still returned and used.
      if (want != nullptr && want->compatible (want, have) == nullptr)
	emit_warning ("`%s': Shared library architecture %s is not "
		      "compatible with target architecture %s.",
		      bfd_get_filename (abfd), have->printable_name,
		      want->printable_name);
    }
  return abfd;
}

/* ------------------------------------------------------------------ */
/* One library.  */

/* Forget what SO opened and read, keeping its names.  */
static void
solib_clear_library (struct so_list *so)
{
  // The target must have dropped these sections through remove_target_sections before this point,
  // because the table it was given is freed here.
  if (so->sections != nullptr)
    {
      mem_free (so->sections);
      so->sections = so->sections_end = nullptr;
    }
  if (so->abfd != nullptr)
    {
      kez_bfd_unref (so->abfd);
      so->abfd = nullptr;
    }
  so->symbols_loaded = 0;
  // Only forgets the pointer. A caller that wants the object file released must call
  // solib_free_objfile_of first.
  so->objfile = nullptr;
  // A zero range means "not known" and lets the next solib_load_sections fall back to the .text
  // section.
  so->addr_low = so->addr_high = 0;
  const struct shared_library_ops *ops = current_ops ();
  if (ops->clear_library != nullptr)
    ops->clear_library (so);
  // Undoes the renaming in solib_load_sections, so the next search starts from the name that the
  // target reported.
  strcpy (so->so_name, so->so_original_name);
}

// The record must be off the list already, since nothing here unlinks it. free_library comes
// second because the clearing step still hands the record to the architecture's operations.
void
solib_free (struct so_list *so)
{
  solib_clear_library (so);
  current_ops ()->free_library (so);
  delete so;
}

void
so_record_free (struct so_list *so)
{
  solib_free (so);
}

// Returns 0 when the library's file is not found and 1 when the sections are registered; other
// failures are raised as errors.
int
solib_load_sections (struct so_list *so)
{
  const struct shared_library_ops *ops = current_ops ();
  char *expanded = tilde_expand (so->so_name);
  std::string name = expanded;
  free (expanded);
  struct bfd *abfd = ops->open_library_file (name.c_str ());
  if (abfd == nullptr)
    return 0;
  // Stored before the checks below, so that if one of them raises an error solib_clear_library can
  // still release the file.
  so->abfd = abfd;
  const char *file = bfd_get_filename (abfd);
  if (strlen (file) >= SO_NAME_MAX_PATH_SIZE)
    raise_error ("Shared library file name is too long.");
  // From here on the record goes by the file that was opened; so_original_name keeps the reported
  // name for matching and reloading.
  strcpy (so->so_name, file);
  if (build_section_table (abfd, &so->sections, &so->sections_end))
    raise_error ("Can't find the file sections in `%s': %s",
		 bfd_get_filename (abfd), bfd_errmsg (bfd_get_error ()));
  for (struct target_section *p = so->sections; p < so->sections_end; p++)
    {
      ops->relocate_section (so, p);
      // Some operations set the address range while relocating. If they leave it at zero, the
      // relocated .text section stands for the library.
      if (so->addr_low == 0 && so->addr_high == 0
	  && strcmp (bfd_section_name (p->the_bfd_section), ".text") == 0)
	{
	  so->addr_low = p->addr;
	  so->addr_high = p->endaddr;
	}
    }
  // Registered after the loop, so that the target is given relocated addresses.
  target_stack_ops->add_target_sections (so, so->sections, so->sections_end);
  return 1;
}

// Returns 0 when there was nothing to do: the symbols are already loaded or no file is open. It
// returns 1 after an attempt, even a failed one, and symbols_loaded tells the two apart.
int
solib_load_symbols (struct so_list *so, int flags)
{
  if (so->symbols_loaded || so->abfd == nullptr)
    return 0;
  flags |= inferior_current ()->symfile_flags;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    // An object file with the same name and low address is taken over instead of being read a
    // second time, so two list entries may share one.
    for (struct objfile *o = current_program_space->objfiles; o != nullptr;
	 o = o->next)
      if (o->given_name != nullptr
	  && filenames_equal (o->given_name, so->so_name)
	  && o->low_address == so->addr_low)
	{
	  so->objfile = o;
	  break;
	}
    if (so->objfile == nullptr)
      {
	size_t n = so->sections_end - so->sections;
	struct section_addr_info *addrs = section_addr_info_alloc (n);
	size_t k = 0;
	for (struct target_section *p = so->sections; p < so->sections_end;
	     p++, k++)
	  {
	    addrs->other[k].addr = p->addr;
	    addrs->other[k].name
	      = xstrdup (bfd_section_name (p->the_bfd_section));
	    addrs->other[k].sectindex = p->the_bfd_section->index;
	  }
	addrs->num_sections = k;
	// The list entry keeps its own reference, which solib_clear_library drops later, so the object
	// file needs another.
	kez_bfd_ref (so->abfd);
	so->objfile = symbol_file_add_bfd (so->abfd, so->so_name, flags, addrs,
					   OBJF_SHARED_LIBRARY, nullptr);
	section_addr_info_free (addrs);
	// Recorded for the search above, which tells two copies of one file at different addresses
	// apart by this value.
	so->objfile->low_address = so->addr_low;
      }
  });
  if (rec.reason != 0)
    {
      exception_fprintf (stderr_stream, rec,
			 "Error while reading shared library symbols for "
			 "%s:\n",
			 so->so_name);
      return 1;
    }
  if (((flags & SYMFILE_ADD_VERBOSE) != 0 || verbose_messages)
      && strcmp (print_symbol_loading, "full") == 0)
    stream_printf (stdout_stream, "Loaded symbols for %s\n", so->so_name);
  so->symbols_loaded = 1;
  return 1;
}

/* Whether another listed library than SO uses OBJFILE.  */
static int
solib_objfile_shared (struct objfile *objfile, struct so_list *so)
{
  for (struct so_list *o = current_program_space->so_list; o != nullptr;
       o = o->next)
    if (o != so && o->objfile == objfile)
      return 1;
  return 0;
}

static void
solib_free_objfile_of (struct so_list *so)
{
  // An object file that the user added, or that another entry still uses, outlives this library;
  // only the pointer is cleared.
  if (so->objfile != nullptr && (so->objfile->flags & OBJF_USER_ADDED) == 0
      && !solib_objfile_shared (so->objfile, so))
    free_objfile (so->objfile);
  so->objfile = nullptr;
}

int
solib_contains_address (const struct so_list *so, CORE_ADDR address)
{
  // Ranges include their start and exclude their end. A library whose file was not opened has null
  // bounds and contains no address.
  for (struct target_section *p = so->sections; p < so->sections_end; p++)
    if (p->addr <= address && address < p->endaddr)
      return 1;
  return 0;
}

const char *
solib_name_at_address (struct program_space *pspace, CORE_ADDR address)
{
  for (struct so_list *so = pspace->so_list; so != nullptr; so = so->next)
    if (solib_contains_address (so, address))
      return so->so_name;
  return nullptr;
}

void
shlib_breakpoints_mark_disabled (void)
{
  // Must run while the libraries are still listed, because solib_name_at_address searches that
  // list; solib_clear_all therefore calls it first.
  for_each_location ([] (struct bp_location *bl) {
    enum bptype type = bl->owner->type;
    if (!bl->shlib_disabled && bl->pspace == current_program_space
	&& (type == bp_breakpoint || type == bp_hardware_breakpoint
	    || type == bp_dprintf || type == bp_jit_event)
	&& solib_name_at_address (bl->pspace, bl->address) != nullptr)
      bl->shlib_disabled = 1;
  });
}

struct so_list *
solib_list_head (void)
{
  return current_program_space->so_list;
}

int
solib_any_has_objfile (void)
{
  for (struct so_list *so = current_program_space->so_list; so != nullptr;
       so = so->next)
    if (so->objfile != nullptr)
      return 1;
  return 0;
}

/* ------------------------------------------------------------------ */
/* The list.  */

void
solib_update_list (int from_tty, struct target_vector *)
{
  const struct shared_library_ops *ops = current_ops ();
  struct so_list *inferior = ops->current_libraries ();
  struct program_space *pspace = current_program_space;

  if (target_has_execution_current ()
      && !thread_id_equal (inferior_ptid, null_ptid)
      && inferior_current ()->attach_flag
      && symfile_objfile_of (pspace) == nullptr)
    {
      struct exception_record rec;
      // Attaching goes on even if the main symbol file cannot be read: whatever is thrown is
      // caught and printed, and the libraries are still handled.
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	ops->open_main_symbol_file (&from_tty);
      });
      if (rec.reason != 0)
	exception_fprintf (stderr_stream, rec,
			   "Error reading attached process's symbol file.\n");
    }

  struct so_list **link = &pspace->so_list;
  // Compares the known list with the reported one. With A and B known and B and C reported, A is
  // unloaded, the known B stays with its symbols while the reported B is freed, and C is left in
  // INFERIOR as new.
  while (*link != nullptr)
    {
      struct so_list *listed = *link;
      struct so_list **ilink = &inferior;
      while (*ilink != nullptr)
	{
	  bool same
	    = ops->same_library != nullptr
		? ops->same_library (listed, *ilink)
		: strcmp (listed->so_original_name, (*ilink)->so_original_name)
		    == 0;
	  if (same)
	    break;
	  ilink = &(*ilink)->next;
	}
      if (*ilink != nullptr)
	{
	  struct so_list *dup = *ilink;
	  *ilink = dup->next;
	  // The known record is kept because it holds the opened file, sections and symbols; the
	  // reported twin has none of these yet.
	  solib_free (dup);
	  link = &listed->next;
	}
      else
	{
	  // Observers are told while the record is still complete and linked. After that its object
	  // file goes, then its sections at the target, and the record last, because those steps still
	  // read it.
	  observer_notify_solib_unloaded (listed);
	  pspace->deleted_solibs = XRESIZEVEC (
	    char *, pspace->deleted_solibs, pspace->deleted_solibs_count + 1);
	  pspace->deleted_solibs[pspace->deleted_solibs_count++]
	    = xstrdup (listed->so_name);
	  *link = listed->next;
	  solib_free_objfile_of (listed);
	  target_stack_ops->remove_target_sections (listed);
	  solib_free (listed);
	}
    }

  // LINK now points at the null that ends the known list, so new libraries are appended in the
  // order reported.
  if (inferior == nullptr)
    return;
  *link = inferior;
  int not_found = 0;
  std::string first_missing;
  for (struct so_list *so = inferior; so != nullptr; so = so->next)
    {
      so->pspace = pspace;
      pspace->added_solibs
	= XRESIZEVEC (struct so_list *, pspace->added_solibs,
		      pspace->added_solibs_count + 1);
      pspace->added_solibs[pspace->added_solibs_count++] = so;
      struct exception_record rec;
      int loaded = 1;
      // Errors are caught for one library at a time, so a damaged file does not keep the rest from
      // being mapped.
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { loaded = solib_load_sections (so); });
      if (rec.reason != 0)
	exception_fprintf (stderr_stream, rec,
			   "Error while mapping shared library sections:\n");
      else if (!loaded)
	{
	  // Missing files are only counted here, which gives one warning after the loop instead of one
	  // for each library.
	  if (not_found++ == 0)
	    first_missing = so->so_original_name;
	}
      // Sent even if the file was missing or could not be mapped, since the process has loaded the
      // library all the same.
      observer_notify_solib_loaded (so);
    }
  if (not_found == 1)
    emit_warning ("Could not load shared library symbols for %s.\n"
		  "Do you need \"set solib-search-path\" or \"set sysroot\"?",
		  first_missing.c_str ());
  else if (not_found > 1)
    emit_warning ("Could not load shared library symbols for %d libraries, "
		  "e.g. %s.\nUse the \"info sharedlibrary\" command to see "
		  "the complete listing.\nDo you need \"set "
		  "solib-search-path\" or \"set sysroot\"?",
		  not_found, first_missing.c_str ());
}

static bool
loading_messages_brief (int from_tty)
{
  return (from_tty || verbose_messages)
	 && strcmp (print_symbol_loading, "brief") == 0;
}

void
solib_load_all (const char *pattern, int from_tty,
		struct target_vector *target, int readsyms)
{
  if (loading_messages_brief (from_tty))
    {
      if (pattern != nullptr)
	stream_printf (stdout_stream,
		       "Loading symbols for shared libraries: %s\n", pattern);
      else
	stream_printf (stdout_stream,
		       "Loading symbols for shared libraries.\n");
    }
  // Raised on each call, whether or not the list turns out to have changed.
  current_program_space->solib_add_generation++;
  regex_t re;
  // Marks a place on the cleanup stack, so that cleanup_run_to at the end runs just what was
  // pushed after it.
  struct cleanup *old = cleanup_push (cleanup_null, nullptr);
  if (pattern != nullptr)
    compile_rx_or_error (&re, pattern, "Invalid regexp");
  // Comes after the pattern is compiled, so an invalid pattern is refused before the library list
  // is touched.
  solib_update_list (from_tty, target);

  int any_matches = 0, loaded_any = 0;
  // Breakpoint resetting is deferred while symbols are read and done once after the loop, not
  // again for each library.
  int add_flags
    = SYMFILE_ADD_DEFER_BP_RESET | (from_tty ? SYMFILE_ADD_VERBOSE : 0);
  for (struct so_list *so = current_program_space->so_list; so != nullptr;
       so = so->next)
    {
      if (pattern != nullptr && regexec (&re, so->so_name, 0, nullptr, 0) != 0)
	continue;
      any_matches = 1;
      // With READSYMS zero, only names containing "/libpthread" get past this test, so that
      // library's symbols are read even when autoloading is off.
      if (!readsyms && strstr (so->so_name, "/libpthread") == nullptr)
	continue;
      if (so->symbols_loaded)
	{
	  if (pattern != nullptr && (from_tty || verbose_messages))
	    stream_printf (stdout_stream, "Symbols already loaded for %s\n",
			   so->so_name);
	}
      else if (solib_load_symbols (so, add_flags))
	loaded_any = 1;
    }
  if (loaded_any)
    reset_all_breakpoints ();
  if (from_tty && pattern != nullptr && !any_matches)
    stream_printf (stdout_stream,
		   "No loaded shared libraries match the pattern `%s'.\n",
		   pattern);
  if (loaded_any)
    {
      // Frames worked out before the new symbols arrived may be wrong, so they are dropped before
      // the architecture's hook runs.
      reinit_frame_cache ();
      current_ops ()->after_symbols_loaded ();
    }
  cleanup_run_to (old);
}

void
solib_clear_all (void)
{
  struct program_space *pspace = current_program_space;
  shlib_breakpoints_mark_disabled ();
  while (pspace->so_list != nullptr)
    {
      struct so_list *so = pspace->so_list;
      // The head is unlinked before observers hear of it, so during the notice the list already
      // lacks this library.
      pspace->so_list = so->next;
      observer_notify_solib_unloaded (so);
      target_stack_ops->remove_target_sections (so);
      solib_free (so);
    }
  current_ops ()->clear_all_libraries ();
}

void
solib_discard_all (void)
{
  // The list goes first, so that no entry still points to an object file when the shared ones are
  // purged.
  solib_clear_all ();
  objfile_purge_shared ();
}

void
solib_create_inferior_hook (int from_tty)
{
  current_ops ()->inferior_created_hook (from_tty);
}

void
solib_event_handle (void)
{
  const struct shared_library_ops *ops = current_ops ();
  // The architecture's own handling of the event comes first, before solib_load_all asks for the
  // current libraries.
  if (ops->library_event != nullptr)
    ops->library_event ();
  pspace_solib_cache_clear (current_program_space);
  target_terminal_ours_for_output ();
  solib_load_all (nullptr, 0, target_current_object, auto_solib_add);
  target_terminal_inferior ();
}

void
solib_update_breakpoints (void)
{
  const struct shared_library_ops *ops = current_ops ();
  if (ops->refresh_event_breakpoints != nullptr)
    ops->refresh_event_breakpoints ();
}

int
solib_in_dynamic_resolver (CORE_ADDR pc)
{
  return current_ops ()->in_dynamic_resolver (pc);
}

struct symbol *
solib_global_symbol (struct objfile *objfile, const char *name, int domain)
{
  // The object file's own architecture decides, because it may differ from the current one;
  // without one, the current operations are used.
  struct kezarch *arch
    = objfile != nullptr ? objfile_arch_if_any (objfile) : nullptr;
  const struct shared_library_ops *ops
    = arch != nullptr ? solib_ops (arch) : current_ops ();
  if (ops == nullptr || ops->lookup_library_global == nullptr)
    return nullptr;
  return ops->lookup_library_global (objfile, name, domain);
}

void
solib_reload_all (int from_tty)
{
  if (loading_messages_brief (from_tty))
    stream_printf (stdout_stream, "Loading symbols for shared libraries.\n");
  for (struct so_list *so = current_program_space->so_list; so != nullptr;
       so = so->next)
    {
      std::string found;
      // Saved now, because solib_clear_library resets the flag and the steps below must know
      // whether to read the symbols again.
      int had_symbols = so->symbols_loaded;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	char *expanded = tilde_expand (so->so_original_name);
	// Opened only to learn which file the reported name leads to under the current settings. The
	// file is closed again, and an error leaves FOUND empty, just as a missing file does.
	struct bfd *abfd = solib_open_file (expanded);
	free (expanded);
	if (abfd != nullptr)
	  {
	    found = bfd_get_filename (abfd);
	    kez_bfd_unref (abfd);
	  }
      });
      // The old file is dropped if its symbols were loaded and it is no longer found, or if the
      // search now ends elsewhere. After "set sysroot /root", a library mapped from "/lib/libm.so"
      // and now found as "/root/lib/libm.so" is dropped here and mapped again below.
      if ((had_symbols && found.empty ())
	  || (!found.empty () && found != so->so_name))
	{
	  // The object file must be released before solib_clear_library forgets the pointer, and the
	  // target's sections before it frees their table.
	  solib_free_objfile_of (so);
	  target_stack_ops->remove_target_sections (so);
	  solib_clear_library (so);
	}
      if (!found.empty () && (!so->symbols_loaded || found != so->so_name))
	{
	  int mapped = 0;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR,
				[&] () { mapped = solib_load_sections (so); });
	  if (rec.reason != 0)
	    exception_fprintf (stderr_stream, rec,
			       "Error while mapping shared library "
			       "sections:\n");
	  else if (mapped
		   && (auto_solib_add || had_symbols
		       || strstr (so->so_name, "/libpthread") != nullptr))
	    solib_load_symbols (so, SYMFILE_ADD_DEFER_BP_RESET);
	}
    }
  // With a running process the architecture's state is cleared and its hook run again, as at
  // process creation.
  if (target_has_execution_current ())
    {
      current_ops ()->clear_all_libraries ();
      solib_create_inferior_hook (from_tty);
    }
  // Brings the list in step with the target once more and reads the symbols that the loop above
  // left out.
  solib_load_all (nullptr, 0, nullptr, auto_solib_add);
  reset_all_breakpoints ();
  reinit_frame_cache ();
  current_ops ()->after_symbols_loaded ();
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
sharedlibrary_command (char *args, int from_tty)
{
  command_no_repeat ();
  solib_load_all (args, from_tty, nullptr, 1);
}

static void
nosharedlibrary_command (char *, int)
{
  solib_discard_all ();
}

static void
info_sharedlibrary_command (char *pattern, int from_tty)
{
  regex_t re;
  struct cleanup *old = cleanup_push (cleanup_null, nullptr);
  if (pattern != nullptr)
    compile_rx_or_error (&re, pattern, "Invalid regexp");
  struct kezarch *arch = target_kezarch ();
  // For 64-bit pointers this is 4 + 16 = 20, which makes the columns 19 wide: enough for "0x",
  // sixteen digits and a space.
  int addr_width = 4 + kezarch_ptr_bit (arch) / 4;
  solib_update_list (from_tty, nullptr);

  struct ui_out *uiout = current_uiout;
  int rows = 0;
  // Rows are counted before the table begins, which needs the number. The filter must stay the
  // same as in the loop that prints them.
  for (struct so_list *so = current_program_space->so_list; so != nullptr;
       so = so->next)
    if (so->so_name[0] != '\0'
	&& (pattern == nullptr
	    || regexec (&re, so->so_name, 0, nullptr, 0) == 0))
      rows++;

  int note_due = 0;
  {
    struct cleanup *table
      = out_table_begin_scoped (uiout, 4, rows, "SharedLibraryTable");
    out_table_header (uiout, addr_width - 1, OUT_ALIGN_LEFT, "from", "From");
    out_table_header (uiout, addr_width - 1, OUT_ALIGN_LEFT, "to", "To");
    out_table_header (uiout, 12 - 1, OUT_ALIGN_LEFT, "syms-read", "Syms Read");
    out_table_header (uiout, 0, OUT_ALIGN_NONE, "name",
		      "Shared Object Library");
    out_table_body (uiout);
    for (struct so_list *so = current_program_space->so_list; so != nullptr;
	 so = so->next)
      {
	if (so->so_name[0] == '\0'
	    || (pattern != nullptr
		&& regexec (&re, so->so_name, 0, nullptr, 0) != 0))
	  continue;
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, "lib");
	// A zero high address means that no range is known, as for a library whose file was not found,
	// and both cells stay blank.
	if (so->addr_high != 0)
	  {
	    out_field_address (uiout, "from", arch, so->addr_low);
	    out_field_address (uiout, "to", arch, so->addr_high);
	  }
	else
	  {
	    out_field_skip (uiout, "from");
	    out_field_skip (uiout, "to");
	  }
	// The mark shows symbols that were read from a file without debugging information.
	// Machine-interface output gets a plain "Yes", so programs need not know about the mark.
	if (!ui_out_is_mi_like_p (uiout) && so->symbols_loaded
	    && so->objfile != nullptr
	    && !objfile_has_partial_table (so->objfile)
	    && !objfile_has_full_symtabs (so->objfile))
	  {
	    note_due = 1;
	    out_field_string (uiout, "syms-read", "Yes (*)");
	  }
	else
	  out_field_string (uiout, "syms-read",
			    so->symbols_loaded ? "Yes" : "No");
	out_field_string (uiout, "name", so->so_name);
	out_text (uiout, "\n");
	cleanup_run_to (tuple);
      }
    cleanup_run_to (table);
  }
  if (rows == 0)
    {
      if (pattern != nullptr)
	out_message (uiout, 0, "No shared libraries matched.\n");
      else
	out_message (uiout, 0, "No shared libraries loaded at this time.\n");
    }
  else if (note_due)
    out_message (uiout, 0,
		 "(*): Shared library is missing debugging information.\n");
  cleanup_run_to (old);
}

static void
reload_on_change (char *, int from_tty, struct cmd_list_element *)
{
  solib_reload_all (from_tty);
}

static void
show_auto_solib_add (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf (file, "Autoloading of shared library symbols is %s.\n",
		 value);
}

static void
show_solib_search_path (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  stream_printf (file,
		 "The search path for loading non-absolute shared library "
		 "symbol files is %s.\n",
		 value);
}

/* A user-loaded object file that goes away is no library's any more.  */
static void
solib_forget_objfile (struct objfile *objfile)
{
  // Object files without this flag are skipped; solib_free_objfile_of clears the pointer itself
  // when it frees one.
  if ((objfile->flags & OBJF_USER_ADDED) == 0)
    return;
  for (struct so_list *so = current_program_space->so_list; so != nullptr;
       so = so->next)
    if (so->objfile == objfile)
      so->objfile = nullptr;
}

/* A process was started or attached to: the libraries it has already
   loaded.  */
static void
solib_on_inferior_created (struct target_vector *target, int from_tty)
{
  // The architecture's hook runs before the list is read from the target.
  solib_create_inferior_hook (from_tty);
  solib_load_all (nullptr, from_tty, target, auto_solib_add);
}

const char *
solib_sysroot_get (void)
{
  return kez_sysroot != nullptr ? kez_sysroot : "";
}

void
_initialize_solib (void)
{
  // Gives the key under which each architecture's table is kept, so it must run before solib_ops
  // or solib_ops_set is used.
  solib_data = kezarch_data_register_post (solib_init);

  install_top_cmd ("sharedlibrary", COMMAND_FILES, sharedlibrary_command,
		   "Load shared object library symbols for files matching "
		   "REGEXP.");
  install_info_cmd ("sharedlibrary", info_sharedlibrary_command,
		    "Status of loaded shared object libraries.");
  install_top_cmd ("nosharedlibrary", COMMAND_FILES, nosharedlibrary_command,
		   "Unload all shared object library symbols.");

  // No hook runs on a change, so a new value takes effect the next time libraries are loaded.
  install_setshow_boolean_cmd (
    "auto-solib-add", COMMAND_SUPPORT, &auto_solib_add,
    "Set autoloading of shared library symbols.",
    "Show autoloading of shared library symbols.",
    "If \"on\", symbols from all shared object "
    "libraries will be loaded\nautomatically when "
    "the inferior begins execution, when the "
    "dynamic linker\ninforms kez that a new library "
    "has been loaded, or when attaching to the\n"
    "inferior.  Otherwise, symbols must be loaded "
    "manually, using `sharedlibrary'.",
    nullptr, show_auto_solib_add, &set_commands, &show_commands);
  kez_sysroot = xstrdup ("");
  // A change of this setting or of the search path reloads the libraries at once, because either
  // can lead a name to another file.
  install_setshow_filename_cmd (
    "sysroot", COMMAND_SUPPORT, &kez_sysroot, "Set an alternate system root.",
    "Show the current system root.",
    "The system root is used to load absolute "
    "shared library symbol files.\nFor other "
    "(relative) files, you can add directories "
    "using\n`set solib-search-path'.",
    reload_on_change, nullptr, &set_commands, &show_commands);
  // The alias is added to both the "set" and the "show" list, as each has its own "sysroot"
  // command.
  add_alias_cmd ("solib-absolute-prefix", "sysroot", COMMAND_SUPPORT, 0,
		 &set_commands);
  add_alias_cmd ("solib-absolute-prefix", "sysroot", COMMAND_SUPPORT, 0,
		 &show_commands);
  install_setshow_optional_filename_cmd (
    "solib-search-path", COMMAND_SUPPORT, &solib_search_path,
    "Set the search path for loading non-absolute shared library symbol "
    "files.",
    "Show the search path for loading non-absolute shared library symbol "
    "files.",
    "This takes precedence over the environment variables PATH and "
    "LD_LIBRARY_PATH.",
    reload_on_change, show_solib_search_path, &set_commands, &show_commands);

  // Attached so that no list entry is left pointing to a user-added object file after it is freed.
  observer_attach_free_objfile (solib_forget_objfile);
  observer_attach_inferior_created (solib_on_inferior_created);
}
