/* Loading symbol files: the registry of symbol readers, the steps of
   reading one object file, the symbol-file commands, the re-reading of
   changed files, and the section address lists and section offsets that
   carry load addresses to the readers.  */
#include "symfile.h"
#include "pager.h"
#include "remote-files.h"
#include "objfiles.h"
#include "symtab.h"
#include "minsyms.h"
#include "psymtab.h"
#include "breakpoint-access.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "findvar.h"
#include "language-code.h"
#include "observers.h"
#include "complaints.h"
#include "current-target.h"
#include "cleanups.h"
#include "source.h"
#include "current-target.h"
#include "utils.h"
#include "ui-file.h"
#include "init.h"
#include "cli/cli-decode.h"
#include "solib.h"

#include <readline/tilde.h>
#include <libiberty.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef obstack_chunk_alloc
// obstack_init expands to calls of these two names, so they must be defined before it is used.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#endif

// Turns a file on disk into an object file record with symbols, keeps the record in step with the
// file and drops it again. Readers register by BFD flavour; symbol_file_add_bfd allocates the
// record, picks the reader, turns load addresses into section offsets and has the symbols read
// with them. The symbol-file and add-symbol-file commands end up there, while
// reread_changed_symbol_files repeats the reader's steps in an existing record and keeps its
// offsets. Cleanups hold half-made state, so an error partway releases the record and the
// temporary lists. symtab_users_reset then tells breakpoints, caches and observers of the change.
int currently_reading_symbols = 0;

// The setting is compared with these arrays by address, not by text, so print_symbol_loading must
// point at one of them; the list given to the command uses the same arrays.
static const char print_symbol_loading_off[] = "off";
static const char print_symbol_loading_brief[] = "brief";
static const char print_symbol_loading_full[] = "full";
static const char *const print_symbol_loading_enums[]
  = { print_symbol_loading_off, print_symbol_loading_brief,
      print_symbol_loading_full, nullptr };
const char *print_symbol_loading = print_symbol_loading_full;

/* A tilde-expanded copy of NAME, freed with mem_free.  */
static char *
tilde_expand_copy (const char *name)
{
  // readline allocates its result with malloc, so that is released with free and the callers get a
  // copy that suits mem_free.
  char *expanded = tilde_expand (name);
  char *copy = mem_strdup (expanded);
  free (expanded);
  return copy;
}

/* Whether NAME1 and NAME2 name the same file: case-insensitive, with "/"
   and "\\" equal.  */
int
filenames_equal (const char *name1, const char *name2)
{
  // Both names are read in step until a difference or the common end, so a name that is a prefix
  // of the other differs at its terminator. C:\Dir\a.exe and c:/dir/A.EXE compare equal. The casts
  // keep bytes above 127 from reaching tolower as negative numbers.
  for (;; name1++, name2++)
    {
      int c1 = tolower ((unsigned char) *name1);
      int c2 = tolower ((unsigned char) *name2);
      if (c1 == '\\')
	c1 = '/';
      if (c2 == '\\')
	c2 = '/';
      if (c1 != c2)
	return 0;
      if (c1 == '\0')
	return 1;
    }
}

/* ------------------------------------------------------------------ */
/* The reader registry.  */

namespace
{

struct registered_sym_fns
{
  enum bfd_flavour sym_flavour;
  const struct sym_fns *sym_fns;
};

// The list is built on the first call, so readers can register during start-up in whatever order
// the program initializes them.
std::vector<registered_sym_fns> &
symtab_fns ()
{
  static std::vector<registered_sym_fns> fns;
  return fns;
}

}

// Keeps the pointer, not a copy, so SF must last as long as the program. A flavour may be
// registered more than once.
void
sym_fns_register (enum bfd_flavour flavour, const struct sym_fns *sf)
{
  symtab_fns ().push_back ({ flavour, sf });
}

const struct sym_fns *
sym_fns_find (struct bfd *abfd)
{
  enum bfd_flavour our_flavour = bfd_get_flavour (abfd);

  // The S-record, Intel hex and Tektronix hex formats get no reader, and null says so. Callers
  // must handle that: symbol_file_add_bfd then makes an object file with zero offsets and skips
  // the reading. An unknown flavour raises an error instead.
  if (our_flavour == bfd_target_srec_flavour
      || our_flavour == bfd_target_ihex_flavour
      || our_flavour == bfd_target_tekhex_flavour)
    return nullptr;

  /* The reader registered last for a flavour wins, so that a reader can
     be put in place of the built-in one.  */
  const auto &fns = symtab_fns ();
  for (auto it = fns.rbegin (); it != fns.rend (); ++it)
    if (our_flavour == it->sym_flavour)
      return it->sym_fns;

  raise_error ("Symbol format `%s' unknown.", bfd_get_target (abfd));
}

/* ------------------------------------------------------------------ */
/* Opening.  */

int
symbol_loading_messages_on (int from_tty, int exec, int full)
{
  if (!from_tty && !verbose_messages)
    return 0;

  // With "brief", a main program's messages are on, and for other files FULL decides: 1 gives 0
  // and 0 gives 1. The full and the brief form are thus not both printed for one file.
  if (exec)
    return print_symbol_loading != print_symbol_loading_off;

  if (full)
    return print_symbol_loading == print_symbol_loading_full;
  return print_symbol_loading == print_symbol_loading_brief;
}

// Opens NAME as it stands, without a PATH search or a format check, and can return null.
// Re-reading uses it because the name is already resolved.
struct bfd *
symfile_bfd_open_plain (const char *name)
{
  if (remote_filename_p (name))
    return open_remote_bfd (name, zorvtarget);
  return kez_bfd_open (name, zorvtarget, -1);
}

// Returns an opened file already checked to be an object file, or raises an error; there is no
// null result to test. The caller owns the reference.
struct bfd *
symbol_bfd_open (const char *cname)
{
  char *absolute_name;
  int desc;

  if (remote_filename_p (cname))
    {
      struct bfd *remote_bfd = open_remote_bfd (cname, zorvtarget);
      if (remote_bfd == nullptr)
	raise_error ("`%s': can't open to read symbols: %s.", cname,
		     bfd_errmsg (bfd_get_error ()));
      if (!bfd_check_format (remote_bfd, bfd_object))
	{
	  std::string message = bfd_errmsg (bfd_get_error ());
	  kez_bfd_unref (remote_bfd);
	  raise_error ("`%s': can't read symbols: %s.", cname,
		       message.c_str ());
	}
      return remote_bfd;
    }

  char *name = tilde_expand_copy (cname);
  struct cleanup *back_to = cleanup_push_xfree (name);

  // The current directory is tried before PATH, and the full path comes back in absolute_name.
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
  desc = openp (getenv ("PATH"), OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH, name,
		O_RDONLY | O_CLOEXEC | O_NONBLOCK, &absolute_name);
  if (desc < 0)
    {
      std::string exename = std::string (name) + ".exe";
      desc = openp (getenv ("PATH"), OPF_TRY_CWD_FIRST | OPF_RETURN_REALPATH,
		    exename.c_str (), O_RDONLY | O_CLOEXEC | O_NONBLOCK,
		    &absolute_name);
    }
  if (desc < 0)
    {
      /* The search takes only regular files: say why a name that exists
	 was passed over.  */
      int saved_errno = errno;
      int fd = open (name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd >= 0)
	{
	  file_require_regular (fd, name);
	  close (fd);
	}
      errno = saved_errno;
      raise_system_error (name);
    }
  file_require_regular (desc, name);

  cleanup_run_to (back_to);
  name = absolute_name;
  back_to = cleanup_push_xfree (name);

  struct bfd *sym_bfd = kez_bfd_open (name, nullptr, desc);
  if (sym_bfd == nullptr)
    raise_error ("`%s': can't open to read symbols: %s.", name,
		 bfd_errmsg (bfd_get_error ()));
  // Allows BFD to close the descriptor when it has too many files open and to reopen the file by
  // name later, so a relative name would break after a change of directory.
  bfd_set_cacheable (sym_bfd, 1);

  if (!bfd_check_format (sym_bfd, bfd_object))
    {
      kez_bfd_unref (sym_bfd);
      raise_error ("`%s': can't read symbols: %s.", name,
		   bfd_errmsg (bfd_get_error ()));
    }

  cleanup_run_to (back_to);
  return sym_bfd;
}

/* ------------------------------------------------------------------ */
/* Reading.  */

static void
decrement_reading_symtab (void *)
{
  currently_reading_symbols--;
  kez_assert (currently_reading_symbols >= 0);
}

// Returns the cleanup that lowers the count again, so the count is right after a normal
// cleanup_run_to and after an error alike.
struct cleanup *
increment_reading_symtab (void)
{
  ++currently_reading_symbols;
  kez_assert (currently_reading_symbols > 0);
  return cleanup_push (decrement_reading_symtab, nullptr);
}

// Clears what was derived from the old symbol tables, so it has to run once the tables are in
// their new state. SYMFILE_ADD_DEFER_BP_RESET leaves the breakpoints out for a caller that resets
// them itself later. The null notification stands for no particular object file;
// symbol_file_add_bfd sends another with the new one.
void
symtab_users_reset (int add_flags)
{
  source_position_forget (nullptr);
  symbol_languages->displays_clear ();
  if ((add_flags & SYMFILE_ADD_DEFER_BP_RESET) == 0)
    reset_all_breakpoints ();
  pc_function_cache_clear ();
  observer_notify_new_objfile (nullptr);
  symbol_languages->parse_blocks_forget ();
  varobjs_invalidate ();
}

static void
symtab_users_reset_cleanup (void *data)
{
  symtab_users_reset ((int) (intptr_t) data);
}

void
entry_info_init (struct objfile *objfile)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  // The result belongs to the per-BFD data and is worked out once; re-reading a file clears the
  // flag to have it done again.
  if (pb->entry_info_ready)
    return;
  pb->entry_info_ready = 1;

  struct bfd *abfd = objfile->obfd;
  CORE_ADDR entry;
  // An executable's start address is taken even when it is 0; a shared library's counts just when
  // it is not 0, as 0 there means that none was set.
  if (abfd != nullptr && (bfd_get_file_flags (abfd) & EXEC_P) != 0)
    entry = bfd_get_start_address (abfd);
  else if (abfd != nullptr && (bfd_get_file_flags (abfd) & DYNAMIC) != 0
	   && bfd_get_start_address (abfd) != 0)
    entry = bfd_get_start_address (abfd);
  else
    {
      pb->entry_point_known = 0;
      return;
    }

  pb->entry_point_known = 1;
  struct kezarch *arch = objfile_arch_if_any (objfile);
  if (arch != nullptr)
    entry = kezarch_convert_from_func_ptr_addr (arch, entry,
						target_current_object);
  // Stored without bits that are not part of the address. Like the section addresses compared
  // below, it is an address in the file, with no load offset added.
  pb->entry_point
    = arch != nullptr ? kezarch_addr_bits_remove (arch, entry) : entry;

  int found = 0;
  struct obj_section *osect;
  ALL_OBJFILE_OSECTIONS (objfile, osect)
  {
    asection *sect = osect->the_bfd_section;
    if (entry >= bfd_section_vma (sect)
	&& entry < bfd_section_vma (sect) + bfd_section_size (sect))
      {
	pb->entry_section_index = kez_bfd_section_index (abfd, sect);
	found = 1;
	break;
      }
  }

  // An entry point outside the sections is treated as lying in .text, so sect_index_text must be
  // set by now; for that, sym_offsets has to run before this.
  if (!found)
    {
      if (objfile->sect_index_text == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_text not initialized");
      pb->entry_section_index = objfile->sect_index_text;
    }
}

void
symfile_read_symbols (struct objfile *objfile, int add_flags)
{
  // The count covers the reader's call alone and is down again before a companion file is read,
  // which counts for itself.
  struct cleanup *reading = increment_reading_symtab ();
  objfile->sf->sym_read (objfile, add_flags);
  cleanup_run_to (reading);
  objfile->per_bfd->minsyms_read = 1;

  // A file without partial symbols or a debug file of its own may carry a small one in a section.
  // The backlink test stops a companion from looking for a companion in turn.
  if (!objfile_has_partial_table (objfile)
      && objfile->separate_debug_objfile == nullptr
      && objfile->separate_debug_objfile_backlink == nullptr)
    {
      struct bfd *abfd = debug_file_from_mini_section (objfile);
      if (abfd != nullptr)
	{
	  struct cleanup *cleanup = cleanup_push_bfd_release (abfd);
	  symbol_file_add_debug_companion (abfd, objfile->given_name,
					   add_flags, objfile);
	  cleanup_run_to (cleanup);
	}
    }

  if ((add_flags & SYMFILE_ADD_NO_READ) == 0)
    partial_symbols_ensure (objfile, 0);
}

/* Free OBJFILE when an error unwinds its reading.  */
static void
free_objfile_cleanup (void *arg)
{
  free_objfile ((struct objfile *) arg);
}

struct objfile *
symbol_file_add_bfd (struct bfd *abfd, const char *name, int add_flags,
		     struct section_addr_info *addrs, int flags,
		     struct objfile *parent)
{
  const int from_tty = add_flags & SYMFILE_ADD_VERBOSE;
  const int mainline = add_flags & SYMFILE_ADD_MAIN;
  const int should_print
    = (symbol_loading_messages_on (from_tty, mainline, 1)
       && (read_symbols_now || (add_flags & SYMFILE_ADD_NO_READ) == 0));

  if (read_symbols_now)
    {
      flags |= OBJF_EXPAND_NOW;
      add_flags &= ~SYMFILE_ADD_NO_READ;
    }

  // Asked before anything is allocated, so a refusal leaves nothing to undo.
  if (from_tty && mainline
      && (any_objfile_has_partial_symbols ()
	  || any_objfile_has_full_symbols ())
      && !ask_user ("Load new symbol table from \"%s\"? ", name))
    raise_error ("Not confirmed.");

  struct objfile *objfile = allocate_objfile (
    abfd, name, flags | (mainline ? OBJF_MAIN_PROGRAM : 0));
  if (parent != nullptr)
    add_separate_debug_objfile (objfile, parent);

  if (should_print)
    {
      stdout_printf_paged ("Reading symbols from %s...", name);
      pager_wrap_point ("");
      stream_flush (stdout_stream);
    }

  const struct sym_fns *sf;
  // free_objfile_cleanup is not pushed yet, so an error for an unknown format has to free the
  // object file here.
  try
    {
      sf = sym_fns_find (abfd);
    }
  catch (...)
    {
      free_objfile (objfile);
      throw;
    }
  // Goes through objfile_set_sym_fns, not a plain store, so that the "set debug symfile" layer is
  // added when logging is on.
  objfile_set_sym_fns (objfile, sf);

  if (objfile->sf == nullptr)
    {
      objfile->num_sections = kez_bfd_count_sections (abfd);
      objfile->section_offsets = XOBNEWVEC (&objfile->objfile_obstack, LONGEST,
					    objfile->num_sections);
      memset (objfile->section_offsets, 0,
	      objfile->num_sections * sizeof (LONGEST));
    }
  else
    {
      struct cleanup *old_chain = cleanup_push (free_objfile_cleanup, objfile);
      struct section_addr_info *local_addr = nullptr;
      if (addrs == nullptr)
	{
	  // Without addresses the list gets one zeroed entry. Its null name marks it as empty for the
	  // test below, and the zero it gives section 0 is what that offset would be anyway.
	  local_addr = section_addr_info_alloc (1);
	  cleanup_push_free_section_addrs (local_addr);
	  addrs = local_addr;
	}

      if (mainline)
	{
	  // Pushed before the previous main file is freed: if reading the new one then fails, the
	  // caches that may refer to the freed symbols are still cleared.
	  cleanup_push (symtab_users_reset_cleanup, (void *) (intptr_t) 0);
	  struct objfile *previous
	    = symfile_objfile_of (current_program_space);
	  if (previous != nullptr)
	    free_objfile (previous);
	  kez_assert (symfile_objfile_of (current_program_space) == NULL);
	  if (objfile->sf->sym_new_init != nullptr)
	    objfile->sf->sym_new_init (objfile);
	}

      /* A list whose first entry has no name is empty.  */
      if (addrs->num_sections > 0 && addrs->other[0].name != nullptr)
	addr_info_make_relative (addrs, objfile->obfd);

      // The order matters: sym_init prepares the reader, sym_offsets fills section_offsets, and
      // reading then places symbols with those offsets.
      objfile->sf->sym_init (objfile);
      complaints_clear (&symfile_complaints, 1, from_tty != 0);
      objfile->sf->sym_offsets (objfile, addrs);

      symfile_read_symbols (objfile, add_flags);

      /* The file is complete: only the temporary list goes.  */
      cleanup_discard_to (old_chain);
      if (local_addr != nullptr)
	section_addr_info_free (local_addr);
    }

  entry_info_init (objfile);

  if ((objfile->flags & OBJF_EXPAND_NOW) != 0)
    {
      if (should_print)
	{
	  stdout_printf_paged ("expanding to full symbols...");
	  pager_wrap_point ("");
	  stream_flush (stdout_stream);
	}
      if (objfile->sf != nullptr)
	objfile_expand_all_symtabs (objfile);
    }

  if (should_print && !objfile_has_any_symbols (objfile))
    {
      pager_wrap_point ("");
      stdout_printf_paged ("(no debugging symbols found)...");
      pager_wrap_point ("");
    }
  if (should_print)
    stdout_printf_paged ("done.\n");
  stream_flush (stdout_stream);

  if (objfile->sf != nullptr)
    {
      if (mainline)
	{
	  objfile->is_symfile_objfile = 1;
	  symtab_users_reset (add_flags);
	}
      else if ((add_flags & SYMFILE_ADD_DEFER_BP_RESET) == 0)
	reset_all_breakpoints ();
      complaints_clear (&symfile_complaints, 0, 1);
      observer_notify_new_objfile (objfile);
      bfd_cache_close_all ();
    }
  else
    observer_notify_new_objfile (objfile);

  return objfile;
}

struct objfile *
symbol_file_add_by_name (const char *name, int add_flags,
			 struct section_addr_info *addrs, int flags)
{
  struct bfd *bfd = symbol_bfd_open (name);
  struct cleanup *cleanup = cleanup_push_bfd_release (bfd);
  /* The file as found, with its full path.  */
  std::string found_name = bfd_get_filename (bfd);
  struct objfile *objf = symbol_file_add_bfd (
    bfd, found_name.c_str (), add_flags, addrs, flags, nullptr);
  cleanup_run_to (cleanup);
  return objf;
}

void
symbol_file_add_debug_companion (struct bfd *bfd, const char *name,
				 int add_flags, struct objfile *objfile)
{
  // The companion gets the parent's addresses as loaded, so both end up at the same place. With
  // .text at 0x1000 in both files and the parent loaded 0x400000 higher, the list says 0x401000,
  // and addr_info_make_relative turns that back into 0x400000 for the companion.
  struct section_addr_info *sap = section_addr_info_from_objfile (objfile);
  struct cleanup *cleanup = cleanup_push_free_section_addrs (sap);

  symbol_file_add_bfd (bfd, name, add_flags, sap,
		       objfile->flags
			 & (OBJF_OUT_OF_ORDER | OBJF_SHARED_LIBRARY
			    | OBJF_EXPAND_NOW | OBJF_USER_ADDED),
		       objfile);
  cleanup_run_to (cleanup);
}

void
symbol_file_add_program (const char *name, int from_tty, int flags)
{
  struct inferior *inf = inferior_current ();
  const int add_flags
    = ((inf != nullptr ? inf->symfile_flags : 0) | SYMFILE_ADD_MAIN
       | (from_tty ? SYMFILE_ADD_VERBOSE : 0));
  symbol_file_add_by_name (name, add_flags, nullptr, flags);

  reinit_frame_cache ();
  initial_language_set ();
}

void
main_symbol_file_add (const char *filename, int from_tty)
{
  symbol_file_add_program (filename, from_tty, 0);
}

void
main_symbol_file_load (const char *filename, int from_tty)
{
  symbol_file_command (filename, from_tty);
}

void
initial_language_set (void)
{
  // Tried in order: the language the reader recorded with the main name, the language of the
  // symbol of that name or of "main", and at last C.
  enum language lang = language_unknown;
  struct objfile *symfile = symfile_objfile_of (current_program_space);
  if (symfile != nullptr && symfile->per_bfd->main_name != nullptr)
    lang = symfile->per_bfd->main_language;

  if (lang == language_unknown)
    {
      const char *name
	= symfile != nullptr && symfile->per_bfd->main_name != nullptr
	    ? symfile->per_bfd->main_name
	    : "main";
      struct symbol *sym = lookup_symbol (name, nullptr, VAR_DOMAIN, nullptr);
      if (sym != nullptr)
	lang = symbol_language (sym);
    }

  if (lang == language_unknown)
    lang = language_c;

  language_select (lang);
  expected_language = current_language;
}

void
symbol_file_clear (int from_tty)
{
  struct objfile *symfile = symfile_objfile_of (current_program_space);
  if ((any_objfile_has_full_symbols () || any_objfile_has_partial_symbols ())
      && from_tty
      && (symfile != nullptr ? !ask_user ("Discard symbol table from `%s'? ",
					  objfile_name (symfile))
			     : !ask_user ("Discard symbol table? ")))
    raise_error ("Not confirmed.");

  solib_discard_all ();
  free_all_objfiles ();

  kez_assert (symfile_objfile_of (current_program_space) == NULL);
  if (from_tty)
    stdout_printf_paged ("No symbol file now.\n");
}

kez_byte *
symfile_relocate_debug_section (struct objfile *objfile, asection *sectp,
				kez_byte *buf)
{
  kez_assert (objfile->sf->sym_relocate);
  return objfile->sf->sym_relocate (objfile, sectp, buf);
}

kez_byte *
symfile_relocate_default (struct objfile *objfile, asection *sectp,
			  kez_byte *buf)
{
  struct bfd *abfd = sectp->owner;
  if ((sectp->flags & SEC_RELOC) == 0)
    return nullptr;

  /* Every section is its own output section at offset 0.  */
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      s->output_section = s;
      s->output_offset = 0;
    }

  (void) objfile;
  return bfd_simple_get_relocated_section_contents (abfd, sectp, buf, nullptr);
}

/* ------------------------------------------------------------------ */
/* Commands.  */

void
symbol_file_command (const char *args, int from_tty)
{
  command_no_repeat ();

  if (args == nullptr)
    {
      symbol_file_clear (from_tty);
      return;
    }

  char **argv = split_args_checked (args);
  int flags = OBJF_USER_ADDED;
  struct cleanup *cleanups = cleanup_push_argv_free (argv);
  char *name = nullptr;
  // Arguments take effect in order: -readnow applies to the files named after it. ARGV can be
  // advanced because the cleanup holds the start of the vector.
  for (char *arg = *argv; arg != nullptr; arg = *++argv)
    {
      if (strcmp (arg, "-readnow") == 0)
	flags |= OBJF_EXPAND_NOW;
      else if (*arg == '-')
	raise_error ("unknown option `%s'", arg);
      else
	{
	  symbol_file_add_program (arg, from_tty, flags);
	  name = arg;
	}
    }

  if (name == nullptr)
    raise_error ("no symbol file name was specified");

  cleanup_run_to (cleanups);
}

static void
symbol_file_cmd (char *args, int from_tty)
{
  symbol_file_command (args, from_tty);
}

static void
add_symbol_file_command (char *args, int from_tty)
{
  char *filename = nullptr;
  // remove-symbol-file recognizes the files added here by this pair of flags.
  int flags = OBJF_USER_ADDED | OBJF_SHARED_LIBRARY;
  int expecting_sec_name = 0;
  int expecting_sec_addr = 0;

  struct sect_opt
  {
    const char *name;
    const char *value;
  };
  std::vector<sect_opt> sect_opts;
  sect_opts.reserve (16);

  command_no_repeat ();

  if (args == nullptr)
    raise_error ("add-symbol-file takes a file name and an address");

  char **argv = split_args_checked (args);
  struct cleanup *my_cleanups = cleanup_push_argv_free (argv);

  // The first argument is the file and the second the address of .text; after those, the two flags
  // say what must follow a -s. "m.o 0x1000 -s .data 0x2000" gives the pairs .text 0x1000 and .data
  // 0x2000. The flags are tested before the options, so a section name may begin with a dash.
  for (int argcnt = 0; argv[argcnt] != nullptr; argcnt++)
    {
      char *arg = argv[argcnt];
      if (argcnt == 0)
	{
	  filename = tilde_expand_copy (arg);
	  cleanup_push_xfree (filename);
	}
      else if (argcnt == 1)
	sect_opts.push_back ({ ".text", arg });
      else if (expecting_sec_name)
	{
	  sect_opts.push_back ({ arg, nullptr });
	  expecting_sec_name = 0;
	  expecting_sec_addr = 1;
	}
      else if (expecting_sec_addr)
	{
	  sect_opts.back ().value = arg;
	  expecting_sec_addr = 0;
	}
      else if (strcmp (arg, "-readnow") == 0)
	flags |= OBJF_EXPAND_NOW;
      else if (strcmp (arg, "-s") == 0)
	expecting_sec_name = 1;
      else
	raise_error ("USAGE: add-symbol-file <filename> <textaddress> "
		     "[-readnow] [-s <secname> <addr>]*");
    }

  if (sect_opts.empty ())
    raise_error ("The address where %s has been loaded is missing", filename);
  /* A "-s" without its section name or address is a usage error too.  */
  if (expecting_sec_name || expecting_sec_addr)
    raise_error ("USAGE: add-symbol-file <filename> <textaddress> "
		 "[-readnow] [-s <secname> <addr>]*");

  stdout_printf_paged ("add symbol table from file \"%s\" at\n", filename);
  struct section_addr_info *section_addrs
    = section_addr_info_alloc (sect_opts.size ());
  cleanup_push_free_section_addrs (section_addrs);
  size_t sec_num = 0;
  for (const auto &opt : sect_opts)
    {
      CORE_ADDR addr = symbol_languages->address_expression (opt.value);
      section_addrs->other[sec_num].addr = addr;
      section_addrs->other[sec_num].name = mem_strdup (opt.name);
      // -1 means not yet matched to a section of the file; addr_info_make_relative fills in the
      // index.
      section_addrs->other[sec_num].sectindex = -1;
      sec_num++;
      stdout_printf_paged ("\t%s_addr = %s\n", opt.name, hex_text (addr));
    }
  section_addrs->num_sections = sec_num;

  if (from_tty && !ask_user ("%s", ""))
    raise_error ("Not confirmed.");

  struct objfile *objf = symbol_file_add_by_name (
    filename, from_tty ? SYMFILE_ADD_VERBOSE : 0, section_addrs, flags);

  add_target_sections_of_objfile (objf);

  reinit_frame_cache ();
  cleanup_run_to (my_cleanups);
}

static void
remove_symbol_file_command (char *args, int from_tty)
{
  struct objfile *objf = nullptr;
  struct program_space *pspace = current_program_space;

  command_no_repeat ();

  if (args == nullptr)
    raise_error ("remove-symbol-file: no symbol file provided");

  char **argv = split_args_checked (args);
  struct cleanup *my_cleanups = cleanup_push_argv_free (argv);

  if (argv[0] == nullptr)
    raise_error ("No symbol file found");

  if (strcmp (argv[0], "-a") == 0)
    {
      if (argv[1] == nullptr)
	raise_error ("Missing address argument");
      if (argv[2] != nullptr)
	raise_error ("Junk after %s", argv[1]);

      CORE_ADDR addr = symbol_languages->address_expression (argv[1]);
      // Files that lack either flag, such as one loaded with symbol-file, are not candidates for
      // removal; the first match in the list is taken.
      for (struct objfile *o = pspace->objfiles; o != nullptr; o = o->next)
	if ((o->flags & OBJF_USER_ADDED) != 0
	    && (o->flags & OBJF_SHARED_LIBRARY) != 0
	    && obj_section_contains_address (addr, o))
	  {
	    objf = o;
	    break;
	  }
    }
  else
    {
      if (argv[1] != nullptr)
	raise_error ("Junk after %s", argv[0]);

      char *filename = tilde_expand_copy (argv[0]);
      cleanup_push_xfree (filename);
      for (struct objfile *o = pspace->objfiles; o != nullptr; o = o->next)
	if ((o->flags & OBJF_USER_ADDED) != 0
	    && (o->flags & OBJF_SHARED_LIBRARY) != 0
	    && filenames_equal (filename, objfile_name (o)))
	  {
	    objf = o;
	    break;
	  }
    }

  if (objf == nullptr)
    raise_error ("No symbol file found");

  if (from_tty
      && !ask_user ("Remove symbol table from file \"%s\"? ",
		    objfile_name (objf)))
    raise_error ("Not confirmed.");

  // Freed before the reset, so that breakpoints and caches are worked out again without this file.
  free_objfile (objf);
  symtab_users_reset (0);
  cleanup_run_to (my_cleanups);
}

/* ------------------------------------------------------------------ */
/* Re-reading files changed on disk.  */

/* Empty OBJFILE's storage for a new reading, keeping the record.  */
static void
objfile_reset_for_reread (struct objfile *objfile, struct bfd *new_bfd)
{
  // The offsets and the name live in storage that is freed below, so they are copied out first and
  // put back later; the file thus keeps the place it was loaded at.
  std::vector<LONGEST> offsets (objfile->section_offsets,
				objfile->section_offsets
				  + objfile->num_sections);
  int num_offsets = objfile->num_sections;
  std::string given_name = objfile->given_name;

  objfile_psymbols_free (objfile);
  mem_free (objfile->global_psymbols.list);
  mem_free (objfile->static_psymbols.list);
  memset (&objfile->global_psymbols, 0, sizeof (objfile->global_psymbols));
  memset (&objfile->static_psymbols, 0, sizeof (objfile->static_psymbols));
  psymbol_cache_free (objfile->psymbol_cache);
  objfile->psymbol_cache = psymbol_cache_new ();

  // Freeing to 0 releases the whole obstack, so the pointers into it are cleared and it is set up
  // anew before something is allocated on it.
  obstack_free (&objfile->objfile_obstack, 0);
  objfile->sections = nullptr;
  objfile->sections_end = nullptr;
  objfile->symtabs = nullptr;
  objfile->psymtabs = nullptr;
  objfile->psymtab_address_map = nullptr;
  objfile->spare_psymtabs = nullptr;
  objfile->blockless_symbols = nullptr;
  obstack_init (&objfile->objfile_obstack);

  objfile->obfd = new_bfd;
  objfile->per_bfd = objfile_per_bfd_get (objfile, new_bfd);
  objfile->given_name = (const char *) obstack_copy0 (
    &objfile->objfile_obstack, given_name.c_str (), given_name.size ());

  // Chosen again from the new BFD, as the file's format may have changed. An error here unwinds to
  // the caller's cleanup, which frees the object file.
  objfile_set_sym_fns (objfile, sym_fns_find (new_bfd));
  objfile_section_table_build (objfile);
  minsym_table_terminate (objfile);

  objfile->section_offsets
    = XOBNEWVEC (&objfile->objfile_obstack, LONGEST, num_offsets);
  std::copy (offsets.begin (), offsets.end (), objfile->section_offsets);
  objfile->num_sections = num_offsets;
}

void
reread_changed_symbol_files (void)
{
  std::vector<struct objfile *> new_objfiles;

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->obfd == nullptr)
	continue;
      // Separate debug files are left to their parent, which frees them before it is read again.
      if (objfile->separate_debug_objfile_backlink != nullptr)
	continue;

      const char *stat_name = objfile->obfd->my_archive != nullptr
				? bfd_get_filename (objfile->obfd->my_archive)
				: objfile_name (objfile);
      struct stat new_statbuf;
      if (stat (stat_name, &new_statbuf) != 0)
	{
	  stdout_printf_paged ("`%s' has disappeared; keeping its symbols.\n",
			       stat_name);
	  continue;
	}
      // A different time is enough, so an older file put in place is noticed too. Both sides are
      // cut to 32 bits in the same way, as file_time is stored below.
      if ((int32_t) new_statbuf.st_mtime == objfile->file_time)
	continue;

      stdout_printf_paged ("`%s' has changed; re-reading symbols.\n",
			   objfile_name (objfile));

      // From here until the discard the object file is half torn down; an error frees it and
      // resets the users of its symbols.
      struct cleanup *old_cleanups
	= cleanup_push (free_objfile_cleanup, objfile);
      cleanup_push (symtab_users_reset_cleanup, (void *) (intptr_t) 0);

      struct program_space *pspace = current_program_space;
      if (pspace->exec_filename != nullptr
	  && filenames_equal (bfd_get_filename (objfile->obfd),
			      pspace->exec_filename))
	exec_file_attach (bfd_get_filename (objfile->obfd), 0);

      while (objfile->separate_debug_objfile != nullptr)
	free_objfile (objfile->separate_debug_objfile);
      // Values that outlive the reading may refer to types of this file, so they are dealt with
      // while those still exist.
      symbol_languages->objfile_values_preserve (objfile);
      if (objfile->sf != nullptr && objfile->sf->sym_finish != nullptr)
	objfile->sf->sym_finish (objfile);
      // Cleared after sym_finish, since with logging on that call finds the real reader through
      // the registry.
      objfile_registry_clear (objfile);

      std::string obfd_filename = bfd_get_filename (objfile->obfd);
      struct bfd *new_bfd = symfile_bfd_open_plain (obfd_filename.c_str ());
      if (new_bfd == nullptr)
	raise_error ("Can't open %s to read symbols.", obfd_filename.c_str ());
      kez_bfd_unref (objfile->obfd);
      // Set to null at once, so that an error below does not leave the cleanup with a BFD that was
      // already released.
      objfile->obfd = nullptr;
      if (!bfd_check_format (new_bfd, bfd_object))
	{
	  std::string message = bfd_errmsg (bfd_get_error ());
	  kez_bfd_unref (new_bfd);
	  raise_error ("Can't read symbols from %s: %s.",
		       objfile_name (objfile), message.c_str ());
	}

      objfile_reset_for_reread (objfile, new_bfd);

      if (objfile->sf != nullptr)
	{
	  // The reader steps are those of a first load without sym_offsets, as the old offsets were
	  // put back.
	  if (objfile->is_symfile_objfile && objfile->sf->sym_new_init)
	    objfile->sf->sym_new_init (objfile);
	  objfile->sf->sym_init (objfile);
	  complaints_clear (&symfile_complaints, 1, 1);
	  objfile->flags &= ~OBJF_PARTIALS_READ;
	  symfile_read_symbols (objfile, 0);
	  if (!objfile_has_any_symbols (objfile))
	    {
	      pager_wrap_point ("");
	      stdout_printf_paged ("(no debugging symbols found)\n");
	      pager_wrap_point ("");
	    }
	  complaints_clear (&symfile_complaints, 0, 1);
	}
      reinit_frame_cache ();

      cleanup_discard_to (old_cleanups);

      // This is the time from before the reading: a file changed meanwhile has another time and is
      // read again at the next check.
      objfile->file_time = (int32_t) new_statbuf.st_mtime;
      objfile->per_bfd->entry_info_ready = 0;
      entry_info_init (objfile);
      new_objfiles.push_back (objfile);
    }

  if (!new_objfiles.empty ())
    {
      section_map_mark_dirty ();
      symtab_users_reset (0);
      for (struct objfile *o : new_objfiles)
	observer_notify_new_objfile (o);
      observer_notify_executable_changed ();
    }
}

/* ------------------------------------------------------------------ */
/* Section address lists.  */

struct section_addr_info *
section_addr_info_alloc (size_t num_sections)
{
  // struct section_addr_info already contains one entry, so N entries need N - 1 more: 3 take the
  // structure plus 2, and 0 still takes the structure. The zeroed memory leaves unused names null.
  size_t size = (sizeof (struct section_addr_info)
		 + sizeof (struct other_sections)
		     * (num_sections ? num_sections - 1 : 0));
  auto *sap = (struct section_addr_info *) mem_zalloc_checked (size);
  sap->num_sections = num_sections;
  return sap;
}

void
section_addr_info_free (struct section_addr_info *addrs)
{
  if (addrs == nullptr)
    return;
  for (size_t idx = 0; idx < addrs->num_sections; idx++)
    mem_free (addrs->other[idx].name);
  mem_free (addrs);
}

static void
do_free_section_addrs (void *arg)
{
  section_addr_info_free ((struct section_addr_info *) arg);
}

struct cleanup *
cleanup_push_free_section_addrs (struct section_addr_info *addrs)
{
  return cleanup_push (do_free_section_addrs, addrs);
}

struct section_addr_info *
section_addr_info_from_bfd (struct bfd *abfd)
{
  size_t i = 0;
  asection *sec;
  // Allocated for the full count and then cut to the sections that are allocated or loaded; of
  // five sections with three such, num_sections ends as 3. Names are copied because
  // section_addr_info_free frees them.
  struct section_addr_info *sap
    = section_addr_info_alloc (bfd_count_sections (abfd));
  for (sec = abfd->sections; sec != nullptr; sec = sec->next)
    if ((bfd_section_flags (sec) & (SEC_ALLOC | SEC_LOAD)) != 0)
      {
	sap->other[i].addr = bfd_section_vma (sec);
	sap->other[i].name = mem_strdup (bfd_section_name (sec));
	sap->other[i].sectindex = kez_bfd_section_index (abfd, sec);
	i++;
      }
  sap->num_sections = i;
  return sap;
}

struct section_addr_info *
section_addr_info_from_objfile (const struct objfile *objfile)
{
  struct section_addr_info *sap = section_addr_info_from_bfd (objfile->obfd);
  for (size_t i = 0; i < sap->num_sections; i++)
    sap->other[i].addr
      += objfile_section_offset (objfile, sap->other[i].sectindex);
  return sap;
}

/* The section name used to sort and match: ".dynbss" and ".sdynbss" are
   taken as ".bss" and ".sbss".  */
static const char *
addr_section_name (const char *s)
{
  if (strcmp (s, ".dynbss") == 0)
    return ".bss";
  if (strcmp (s, ".sdynbss") == 0)
    return ".sbss";
  return s;
}

static bool
addrs_section_less (const struct other_sections *a,
		    const struct other_sections *b)
{
  int retval
    = strcmp (addr_section_name (a->name), addr_section_name (b->name));
  // Equal names, as with several .text sections in one file, are kept in file order by index;
  // addr_info_make_relative pairs them off in that order.
  if (retval != 0)
    return retval < 0;
  return a->sectindex < b->sectindex;
}

static std::vector<struct other_sections *>
addrs_section_sort (struct section_addr_info *addrs)
{
  // Pointers are sorted, not entries: addr_info_make_relative depends on the caller's order when
  // it fills in missing addresses.
  std::vector<struct other_sections *> array (addrs->num_sections);
  for (size_t i = 0; i < addrs->num_sections; i++)
    array[i] = &addrs->other[i];
  std::sort (array.begin (), array.end (), addrs_section_less);
  return array;
}

// Turns absolute load addresses into offsets from the addresses in the file. With .text at 0x1000
// and .data at 0x3000 in the file, a list of .text 0x401000 and .data 0 ends with 0x400000 for
// both, and each matched entry gets the index of its section.
void
addr_info_make_relative (struct section_addr_info *addrs, struct bfd *abfd)
{
  asection *lower_sect = nullptr;
  CORE_ADDR lower_offset;

  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((bfd_section_flags (sect) & (SEC_ALLOC | SEC_LOAD)) != 0)
      {
	// The lowest section wins, and at equal addresses the larger one, so an empty section does not
	// hide the one that begins at the same place.
	if (lower_sect == nullptr
	    || bfd_section_vma (sect) < bfd_section_vma (lower_sect)
	    || (bfd_section_vma (sect) == bfd_section_vma (lower_sect)
		&& bfd_section_size (sect) >= bfd_section_size (lower_sect)))
	  lower_sect = sect;
      }
  if (lower_sect == nullptr)
    {
      emit_warning ("no loadable sections found in added symbol-file %s",
		    bfd_get_filename (abfd));
      lower_offset = 0;
    }
  else
    lower_offset = bfd_section_vma (lower_sect);

  std::vector<struct other_sections *> addrs_sorted
    = addrs_section_sort (addrs);

  struct section_addr_info *abfd_addrs = section_addr_info_from_bfd (abfd);
  struct cleanup *my_cleanup = cleanup_push_free_section_addrs (abfd_addrs);
  std::vector<struct other_sections *> abfd_addrs_sorted
    = addrs_section_sort (abfd_addrs);

  std::vector<struct other_sections *> addrs_to_abfd_addrs (
    addrs->num_sections, nullptr);

  auto abfd_sorted_iter = abfd_addrs_sorted.begin ();
  // Both lists are sorted by the same name, so one pass pairs them. The BFD position moves forward
  // and never back; names missing from the file are stepped past on the list's side and stay null
  // in addrs_to_abfd_addrs.
  for (struct other_sections *sect : addrs_sorted)
    {
      const char *sect_name = addr_section_name (sect->name);

      while (
	abfd_sorted_iter != abfd_addrs_sorted.end ()
	&& strcmp (addr_section_name ((*abfd_sorted_iter)->name), sect_name)
	     < 0)
	abfd_sorted_iter++;

      if (abfd_sorted_iter != abfd_addrs_sorted.end ()
	  && strcmp (addr_section_name ((*abfd_sorted_iter)->name), sect_name)
	       == 0)
	{
	  size_t index_in_addrs = sect - addrs->other;
	  kez_assert (addrs_to_abfd_addrs[index_in_addrs] == NULL);
	  addrs_to_abfd_addrs[index_in_addrs] = *abfd_sorted_iter;
	  /* Never use the same BFD entry twice.  */
	  abfd_sorted_iter++;
	}
    }

  for (size_t i = 0; i < addrs->num_sections; i++)
    {
      struct other_sections *sect = addrs_to_abfd_addrs[i];
      if (sect != nullptr)
	{
	  // An address of 0 means not given: the entry takes the offset of the last matched entry
	  // before it that had one, so the list's order counts. The subtraction may wrap for a file
	  // loaded below its own addresses, and adding the offset wraps back.
	  if (addrs->other[i].addr != 0)
	    {
	      addrs->other[i].addr -= sect->addr;
	      lower_offset = addrs->other[i].addr;
	    }
	  else
	    addrs->other[i].addr = lower_offset;
	  addrs->other[i].sectindex = sect->sectindex;
	}
      else
	{
	  // No warning for the two sections that prelinking adds, nor for a .bss right after a matched
	  // .dynbss: both names count as .bss, so .dynbss may already have used up the file's one
	  // .bss. The same goes for .sbss and .sdynbss.
	  const char *sect_name = addrs->other[i].name;
	  if (!(strcmp (sect_name, ".gnu.liblist") == 0
		|| strcmp (sect_name, ".gnu.conflict") == 0
		|| (strcmp (sect_name, ".bss") == 0 && i > 0
		    && strcmp (addrs->other[i - 1].name, ".dynbss") == 0
		    && addrs_to_abfd_addrs[i - 1] != nullptr)
		|| (strcmp (sect_name, ".sbss") == 0 && i > 0
		    && strcmp (addrs->other[i - 1].name, ".sdynbss") == 0
		    && addrs_to_abfd_addrs[i - 1] != nullptr)))
	    emit_warning ("section %s not found in %s", sect_name,
			  bfd_get_filename (abfd));
	  addrs->other[i].addr = 0;
	  addrs->other[i].sectindex = -1;
	}
    }

  cleanup_run_to (my_cleanup);
}

void
section_offsets_from_relative_addrs (LONGEST *offsets, int num_sections,
				     const struct section_addr_info *addrs)
{
  // OFFSETS is indexed by section number, so NUM_SECTIONS must exceed the largest sectindex;
  // sections not listed get 0.
  memset (offsets, 0, num_sections * sizeof (LONGEST));
  for (size_t i = 0; i < addrs->num_sections; i++)
    {
      const struct other_sections *osp = &addrs->other[i];
      if (osp->sectindex == -1)
	continue;
      offsets[osp->sectindex] = osp->addr;
    }
}

/* Place the allocated sections of a relocatable file that all sit at 0
   one after the other, storing their offsets.  */
static void
place_sections (struct bfd *abfd, LONGEST *offsets)
{
  CORE_ADDR lowest = 0;

  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      if ((bfd_section_flags (sect) & SEC_ALLOC) == 0)
	continue;
      int idx = kez_bfd_section_index (abfd, sect);
      // An offset other than 0 came from the caller's address list and is left where it is.
      if (offsets[idx] != 0)
	continue;

      // The alignment is an exponent: 4 means 16 bytes, and a LOWEST of 0x25 is rounded up to
      // 0x30.
      CORE_ADDR align = (CORE_ADDR) 1 << bfd_section_alignment (sect);
      CORE_ADDR start_addr = (lowest + align - 1) & -align;
      CORE_ADDR size = bfd_section_size (sect);

      int done;
      // A move past one section can land on another that was checked earlier, so the scan starts
      // over until a pass finds no overlap.
      do
	{
	  done = 1;
	  for (asection *cur = abfd->sections; cur != nullptr; cur = cur->next)
	    {
	      if (cur == sect || (bfd_section_flags (cur) & SEC_ALLOC) == 0)
		continue;
	      int cur_idx = kez_bfd_section_index (abfd, cur);
	      CORE_ADDR cur_start = offsets[cur_idx];
	      // 0 means not placed. The section placed at 0 itself also looks like that, but
	      // START_ADDR already begins at or past its end through LOWEST.
	      if (cur_start == 0)
		continue;
	      CORE_ADDR cur_end = cur_start + bfd_section_size (cur);
	      if (start_addr < cur_end && cur_start < start_addr + size)
		{
		  // 0x100 to 0x140 overlaps a section at 0x120 to 0x180, so with 16-byte alignment the
		  // next try is 0x180.
		  CORE_ADDR next = (cur_end + align - 1) & -align;
		  /* Past the end of the address space there is no room
		     left: the section stays where it is.  */
		  if (next <= start_addr)
		    break;
		  start_addr = next;
		  done = 0;
		  break;
		}
	    }
	}
      while (!done);

      offsets[idx] = start_addr;
      lowest = start_addr + size;
    }
}

void
symfile_offsets_default (struct objfile *objfile,
			 const struct section_addr_info *addrs)
{
  struct bfd *abfd = objfile->obfd;
  objfile->num_sections = kez_bfd_count_sections (abfd);
  objfile->section_offsets
    = XOBNEWVEC (&objfile->objfile_obstack, LONGEST, objfile->num_sections);
  section_offsets_from_relative_addrs (objfile->section_offsets,
				       objfile->num_sections, addrs);

  // Neither an executable nor a shared library: a relocatable file, such as a .o or a kernel
  // module, whose sections often have no addresses yet.
  if ((bfd_get_file_flags (abfd) & (EXEC_P | DYNAMIC)) == 0)
    {
      bool all_zero = true;
      for (asection *cur = abfd->sections; cur != nullptr; cur = cur->next)
	if ((bfd_section_flags (cur) & SEC_ALLOC) != 0
	    && bfd_section_vma (cur) != 0)
	  all_zero = false;

      if (all_zero)
	{
	  LONGEST *offsets = objfile->section_offsets;
	  place_sections (abfd, offsets);

	  // The chosen places become the sections' own addresses, and the offsets go back to 0 so that
	  // they are not added a second time: .data placed at 0x30 ends with address 0x30 and offset
	  // 0.
	  for (asection *cur = abfd->sections; cur != nullptr; cur = cur->next)
	    {
	      if ((bfd_section_flags (cur) & SEC_ALLOC) == 0)
		continue;
	      int idx = kez_bfd_section_index (abfd, cur);
	      bfd_set_section_vma (cur, offsets[idx]);
	      bfd_set_section_lma (cur, offsets[idx]);
	      exec_section_address_set (bfd_get_filename (abfd), idx,
					offsets[idx]);
	      offsets[idx] = 0;
	    }
	}
    }

  objfile_sect_indices_init (objfile);
}

int
objfile_section_index_by_name (struct objfile *objfile, const char *name)
{
  asection *sect = bfd_get_section_by_name (objfile->obfd, name);
  if (sect == nullptr)
    return -1;
  return kez_bfd_section_index (objfile->obfd, sect);
}

void
objfile_sect_indices_init (struct objfile *objfile)
{
  struct bfd *abfd = objfile->obfd;
  asection *sect;

  sect = bfd_get_section_by_name (abfd, ".text");
  if (sect != nullptr)
    objfile->sect_index_text = kez_bfd_section_index (abfd, sect);
  sect = bfd_get_section_by_name (abfd, ".data");
  if (sect != nullptr)
    objfile->sect_index_data = kez_bfd_section_index (abfd, sect);
  sect = bfd_get_section_by_name (abfd, ".bss");
  if (sect != nullptr)
    objfile->sect_index_bss = kez_bfd_section_index (abfd, sect);
  sect = bfd_get_section_by_name (abfd, ".rodata");
  if (sect != nullptr)
    objfile->sect_index_rodata = kez_bfd_section_index (abfd, sect);

  struct symfile_segment_data *data = symfile_segment_data_get (abfd);
  // Where a usual name is missing, the first section of the segment stands in, since sections of
  // one segment move together: segment 1 for text and read-only data, segment 2 for data and bss.
  if (data != nullptr && (data->num_segments == 1 || data->num_segments == 2))
    {
      int i = 0;
      for (sect = abfd->sections; sect != nullptr; sect = sect->next, i++)
	{
	  if (data->segment_info[i] == 1)
	    {
	      if (objfile->sect_index_text == -1)
		objfile->sect_index_text = sect->index;
	      if (objfile->sect_index_rodata == -1)
		objfile->sect_index_rodata = sect->index;
	    }
	  else if (data->segment_info[i] == 2)
	    {
	      if (objfile->sect_index_data == -1)
		objfile->sect_index_data = sect->index;
	      if (objfile->sect_index_bss == -1)
		objfile->sect_index_bss = sect->index;
	    }
	}
    }
  symfile_segment_data_free (data);

  int i;
  for (i = 0; i < objfile->num_sections; i++)
    if (objfile->section_offsets[i] != 0)
      break;
  // With all offsets 0, section 0 gives the right offset for a missing section. Otherwise the
  // index stays -1, since no section can be shown to be right.
  if (i == objfile->num_sections)
    {
      if (objfile->sect_index_text == -1)
	objfile->sect_index_text = 0;
      if (objfile->sect_index_data == -1)
	objfile->sect_index_data = 0;
      if (objfile->sect_index_bss == -1)
	objfile->sect_index_bss = 0;
      if (objfile->sect_index_rodata == -1)
	objfile->sect_index_rodata = 0;
    }
}

/* ------------------------------------------------------------------ */
/* Segments.  */

struct symfile_segment_data *
symfile_segment_data_get (struct bfd *abfd)
{
  // The reader's registered table is used, not an object file's, so the logging layer is bypassed;
  // see debug_sym_segments. Raises an error for an unknown format.
  const struct sym_fns *sf = sym_fns_find (abfd);
  if (sf == nullptr || sf->sym_segments == nullptr)
    return nullptr;
  return sf->sym_segments (abfd);
}

void
symfile_segment_data_free (struct symfile_segment_data *data)
{
  if (data == nullptr)
    return;
  // symfile_segments_default allocates with libiberty's XCNEW, hence free; a reader that builds
  // its own data must allocate in a matching way.
  free (data->segment_bases);
  free (data->segment_sizes);
  free (data->segment_info);
  free (data);
}

struct symfile_segment_data *
symfile_segments_default (struct bfd *abfd)
{
  if ((bfd_get_file_flags (abfd) & (EXEC_P | DYNAMIC)) == 0)
    return nullptr;

  int num_sections = bfd_count_sections (abfd);
  if (num_sections == 0)
    return nullptr;

  CORE_ADDR low = 0, high = 0;
  // Needed because 0 is a valid address and cannot mark LOW as unset. .text at 0x1000 with size
  // 0x200 and .data at 0x3000 with size 0x100 give base 0x1000 and size 0x2100.
  bool any = false;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      if ((bfd_section_flags (sect) & SEC_ALLOC) == 0)
	continue;
      CORE_ADDR vma = bfd_section_vma (sect);
      CORE_ADDR end = vma + bfd_section_size (sect);
      if (!any || vma < low)
	low = vma;
      if (!any || end > high)
	high = end;
      any = true;
    }
  if (!any)
    return nullptr;

  struct symfile_segment_data *data = XCNEW (struct symfile_segment_data);
  data->num_segments = 1;
  data->segment_bases = XCNEW (CORE_ADDR);
  data->segment_sizes = XCNEW (CORE_ADDR);
  data->segment_bases[0] = low;
  data->segment_sizes[0] = high - low;
  data->segment_info = XCNEWVEC (int, num_sections);
  int i = 0;
  for (asection *sect = abfd->sections; sect != nullptr;
       sect = sect->next, i++)
    if ((bfd_section_flags (sect) & SEC_ALLOC) != 0)
      data->segment_info[i] = 1;

  return data;
}

int
symfile_map_offsets_to_segments (struct bfd *abfd,
				 const struct symfile_segment_data *data,
				 LONGEST *offsets, int num_segment_bases,
				 const CORE_ADDR *segment_bases)
{
  kez_assert (num_segment_bases > 0);
  kez_assert (data != NULL);
  kez_assert (data->num_segments > 0);

  int i = 0;
  for (asection *sect = abfd->sections; sect != nullptr;
       sect = sect->next, i++)
    {
      int which = data->segment_info[i];
      kez_assert (0 <= which && which <= data->num_segments);
      // Leaves the caller's value in OFFSETS for a section outside the segments.
      if (which == 0)
	continue;
      // Segments beyond the bases given move with the last of them: with the bases 0x1000 and
      // 0x3000 in the file and just 0x401000 given, sections of segment 2 also get 0x400000.
      if (which > num_segment_bases)
	which = num_segment_bases;
      offsets[i] = segment_bases[which - 1] - data->segment_bases[which - 1];
    }
  return 1;
}

/* ------------------------------------------------------------------ */

static void
show_debug_file_directory (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "The directory where separate debug symbols are searched "
		 "for is \"%s\".\n",
		 value);
}

void
_initialize_symfile (void)
{
  struct cmd_list_element *c;

  c = install_cmd ("symbol-file", COMMAND_FILES, symbol_file_cmd,
		   "Load symbol table from executable file FILE.\n"
		   "The `file' command can also load symbol tables, as well "
		   "as setting the file\nto execute.",
		   &top_commands);
  (void) c;

  c = install_cmd ("add-symbol-file", COMMAND_FILES, add_symbol_file_command,
		   "Load symbols from FILE, assuming FILE has been "
		   "dynamically loaded.\n"
		   "Usage: add-symbol-file FILE ADDR [-s <SECT> <SECT_ADDR> "
		   "-s <SECT> <SECT_ADDR> ...]\n"
		   "ADDR is the starting address of the file's text.\n"
		   "The optional arguments are section-name section-address "
		   "pairs and\nshould be specified if the data and bss "
		   "segments are not contiguous\n"
		   "with the text.  SECT is a section name to be loaded at "
		   "SECT_ADDR.",
		   &top_commands);

  install_cmd ("remove-symbol-file", COMMAND_FILES, remove_symbol_file_command,
	       "Remove a symbol file added via the add-symbol-file command.\n"
	       "Usage: remove-symbol-file FILENAME\n"
	       "       remove-symbol-file -a ADDRESS\n"
	       "The file to remove can be identified by its filename or by "
	       "an address\nthat lies within the boundaries of this symbol "
	       "file in memory.",
	       &top_commands);

  // Null hooks are enough, as symbol_loading_messages_on reads the variable at each call.
  install_setshow_enum_cmd (
    "symbol-loading", COMMAND_NONE, print_symbol_loading_enums,
    &print_symbol_loading, "Set printing of symbol loading messages.",
    "Show printing of symbol loading messages.",
    "off   == turn all messages off\n"
    "brief == print messages for the executable,\n"
    "         and brief messages for shared libraries\n"
    "full  == print messages for the executable,\n"
    "         and messages for each shared library.",
    nullptr, nullptr, &set_commands, &show_commands);

  install_setshow_optional_filename_cmd (
    "debug-file-directory", COMMAND_SUPPORT, &separate_debug_directory,
    "Set the directories where separate debug symbols are searched for.",
    "Show the directories where separate debug symbols are searched for.",
    "Separate debug symbols are first searched for in the same\n"
    "directory as the binary, then in the `.debug' subdirectory,\n"
    "and lastly at the path of the directory of the binary with\n"
    "each global debug-file-directory component prepended.",
    nullptr, show_debug_file_directory, &set_commands, &show_commands);
}
