/* The executable target: program memory read from the executable file
   and the object files of loaded libraries, through the section table of
   each program space; the "exec-file", "file" and "section" commands and
   the "write" setting.  */
#include "exec.h"
#include "pager.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "cleanups.h"
#include "inferior-list.h"
#include "progspace.h"
#include "objfiles.h"
#include "symfile.h"
#include "corefile.h"
#include "observers.h"
#include "arch-utils.h"
#include "kezarch.h"
#include "expression.h"
#include "cli/cli-decode.h"
#include "memattr.h"
#include "gcore.h"

#include <readline/tilde.h>
#include <libiberty.h>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct target_vector exec_ops;

/* The executable target is on the stack because sections were added.  */
static int using_exec_ops;

/* The owner key of the entries added for a program space's
   executable.  */
static void *
exec_owner (struct program_space *pspace)
{
  return &pspace->ebfd;
}

/* ------------------------------------------------------------------ */
/* Section tables.  */

void
add_target_sections (void *owner, struct target_section *start,
		     struct target_section *end)
{
  int count = end - start;
  if (count <= 0)
    return;
  struct target_section_table *table
    = program_space_section_table (current_program_space);
  int space = resize_section_table (table, count);
  for (int i = 0; i < count; i++)
    {
      table->sections[space + i] = start[i];
      table->sections[space + i].owner = owner;
    }
  if (!using_exec_ops)
    {
      using_exec_ops = 1;
      target_push (&exec_ops);
    }
}

static int
all_tables_empty (void)
{
  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    if (section_table_count (p->target_sections) != 0)
      return 0;
  return 1;
}

void
remove_target_sections (void *owner)
{
  kez_assert (owner != NULL);
  struct target_section_table *table = current_program_space->target_sections;
  if (table == nullptr)
    return;
  struct target_section *dest = table->sections;
  for (struct target_section *src = table->sections; src < table->sections_end;
       src++)
    if (src->owner != owner)
      {
	if (dest < src)
	  *dest = *src;
	dest++;
      }
  int removed = table->sections_end - dest;
  if (removed == 0)
    return;
  resize_section_table (table, -removed);
  if (section_table_count (table) == 0 && all_tables_empty ()
      && using_exec_ops)
    target_unpush (&exec_ops);
}

enum target_xfer_status
section_table_xfer_memory_partial (kez_byte *readbuf, const kez_byte *writebuf,
				   ULONGEST offset, ULONGEST len,
				   ULONGEST *xfered_len,
				   struct target_section *sections,
				   struct target_section *sections_end,
				   const char *section_name)
{
  if (len == 0)
    raise_internal_error (__FILE__, __LINE__,
			  "failed internal consistency check");

  for (struct target_section *p = sections; p < sections_end; p++)
    {
      asection *asect = p->the_bfd_section;
      if (section_name != nullptr
	  && strcmp (section_name, bfd_section_name (asect)) != 0)
	continue;
      if (offset < p->addr || offset >= p->endaddr)
	continue;
      ULONGEST piece = offset + len <= p->endaddr ? len : p->endaddr - offset;
      bfd_boolean ok;
      if (writebuf != nullptr)
	ok = bfd_set_section_contents (asect->owner, asect, writebuf,
				       offset - p->addr, piece);
      else
	ok = bfd_get_section_contents (asect->owner, asect, readbuf,
				       offset - p->addr, piece);
      if (!ok)
	return TARGET_XFER_EOF;
      *xfered_len = piece;
      return TARGET_XFER_OK;
    }
  return TARGET_XFER_EOF;
}

enum target_xfer_status
exec_read_partial_read_only (kez_byte *readbuf, ULONGEST offset, ULONGEST len,
			     ULONGEST *xfered_len)
{
  struct bfd *abfd = current_program_space->ebfd;
  if (abfd == nullptr)
    return TARGET_XFER_E_IO;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      flagword flags = bfd_section_flags (s);
      if ((flags & SEC_LOAD) == 0 || (flags & SEC_READONLY) == 0)
	continue;
      bfd_vma vma = bfd_section_vma (s);
      bfd_size_type size = bfd_section_size (s);
      if (vma <= offset && offset < vma + size)
	{
	  ULONGEST amt
	    = offset + len <= vma + size ? len : vma + size - offset;
	  if (!bfd_get_section_contents (abfd, s, readbuf, offset - vma, amt))
	    return TARGET_XFER_EOF;
	  *xfered_len = amt;
	  return TARGET_XFER_OK;
	}
    }
  return TARGET_XFER_E_IO;
}

enum target_xfer_status
section_table_read_available_memory (kez_byte *readbuf, ULONGEST offset,
				     ULONGEST len, ULONGEST *xfered_len)
{
  struct target_section_table *table = target_get_section_table (&exec_ops);
  std::vector<std::pair<ULONGEST, ULONGEST>> ranges;
  if (table != nullptr)
    for (struct target_section *p = table->sections; p < table->sections_end;
	 p++)
      {
	if ((bfd_section_flags (p->the_bfd_section) & SEC_READONLY) == 0)
	  continue;
	ULONGEST lo = p->addr > offset ? p->addr : offset;
	ULONGEST hi = p->endaddr < offset + len ? p->endaddr : offset + len;
	if (lo < hi)
	  ranges.emplace_back (lo, hi);
      }
  if (ranges.empty ())
    {
      *xfered_len = len;
      return TARGET_XFER_UNAVAILABLE;
    }
  /* Sorted, non-overlapping ranges.  */
  std::sort (ranges.begin (), ranges.end ());
  std::vector<std::pair<ULONGEST, ULONGEST>> merged;
  for (const auto &r : ranges)
    if (!merged.empty () && r.first <= merged.back ().second)
      merged.back ().second = std::max (merged.back ().second, r.second);
    else
      merged.push_back (r);

  const auto &r = merged.front ();
  ULONGEST end = r.second;
  kez_assert (end - offset <= len);
  if (offset >= r.first)
    return exec_read_partial_read_only (readbuf, offset, end - offset,
					xfered_len);
  *xfered_len = r.first - offset;
  return TARGET_XFER_UNAVAILABLE;
}

/* The width of addresses in the listing.  */
static int
address_width (struct bfd *abfd)
{
  struct kezarch *arch = target_kezarch_if_any ();
  int bits = arch != nullptr ? kezarch_addr_bit (arch)
			     : (int) bfd_arch_bits_per_address (abfd);
  return bits <= 32 ? 8 : 16;
}

void
print_section_info (struct target_section_table *t, struct bfd *abfd)
{
  int wid = address_width (abfd);
  stdout_printf_paged ("\t`%s', ", bfd_get_filename (abfd));
  pager_wrap_point ("        ");
  stdout_printf_paged ("file type %s.\n", bfd_get_target (abfd));

  if (abfd == current_program_space->ebfd)
    {
      CORE_ADDR entry_point = bfd_get_start_address (abfd);
      CORE_ADDR displacement = 0;
      struct target_section *p = nullptr;
      if (t != nullptr)
	for (p = t->sections; p < t->sections_end; p++)
	  {
	    asection *psect = p->the_bfd_section;
	    if ((bfd_section_flags (psect) & (SEC_ALLOC | SEC_LOAD))
		!= (SEC_ALLOC | SEC_LOAD))
	      continue;
	    if (bfd_section_vma (psect) <= entry_point
		&& entry_point
		     < (bfd_section_vma (psect) + bfd_section_size (psect)))
	      {
		displacement = p->addr - bfd_section_vma (psect);
		break;
	      }
	  }
      if (t == nullptr || p == t->sections_end)
	emit_warning ("Cannot find section for the entry point of %s.",
		      bfd_get_filename (abfd));
      entry_point += displacement;
      struct kezarch *arch = target_kezarch_if_any ();
      if (arch != nullptr)
	entry_point = kezarch_addr_bits_remove (arch, entry_point);
      stdout_printf_paged ("\tEntry point: %s\n",
			   address_hex_text_full (entry_point));
    }

  if (t == nullptr)
    return;
  for (struct target_section *p = t->sections; p < t->sections_end; p++)
    {
      asection *psect = p->the_bfd_section;
      struct bfd *pbfd = psect->owner;
      stdout_printf_paged ("\t%s", hex_string_custom (p->addr, wid));
      stdout_printf_paged (" - %s", hex_string_custom (p->endaddr, wid));
      if (verbose_messages)
	stdout_printf_paged (" @ %s", hex_string_custom (psect->filepos, 8));
      stdout_printf_paged (" is %s", bfd_section_name (psect));
      if (pbfd != abfd)
	stdout_printf_paged (" in %s", bfd_get_filename (pbfd));
      stdout_printf_paged ("\n");
    }
}

/* ------------------------------------------------------------------ */
/* The executable file.  */

void
exec_close (void)
{
  struct bfd *abfd = current_program_space->ebfd;
  if (abfd == nullptr)
    return;
  kez_bfd_unref (abfd);
  current_program_space->ebfd = nullptr;
  current_program_space->ebfd_mtime = 0;
  remove_target_sections (exec_owner (current_program_space));
  mem_free (current_program_space->exec_filename);
  current_program_space->exec_filename = nullptr;
}

/* Open NAME for the executable target: as given when it names a
   directory, otherwise in the current directory and then along PATH.
   Returns the descriptor and the full path in *FULL, or -1 with errno
   set.  */
static int
exec_file_search (const char *name, int mode, char **full)
{
  *full = nullptr;
  std::vector<std::string> candidates;
  if (strchr (name, '/') != nullptr)
    candidates.push_back (name);
  else
    {
      candidates.push_back (std::string ("./") + name);
      const char *path = getenv ("PATH");
      if (path != nullptr)
	{
	  std::string dirs (path);
	  size_t start = 0;
	  while (start <= dirs.size ())
	    {
	      size_t colon = dirs.find (':', start);
	      if (colon == std::string::npos)
		colon = dirs.size ();
	      /* An empty entry stands for the working directory.  */
	      std::string dir = colon > start
				  ? dirs.substr (start, colon - start)
				  : std::string (".");
	      candidates.push_back (dir + "/" + name);
	      start = colon + 1;
	    }
	}
    }
  int saved_errno = ENOENT;
  for (const std::string &candidate : candidates)
    {
      struct stat st;
      if (stat (candidate.c_str (), &st) == 0 && S_ISDIR (st.st_mode))
	{
	  if (saved_errno == ENOENT)
	    saved_errno = EISDIR;
	  continue;
	}
      int fd = open (candidate.c_str (), mode | O_NONBLOCK);
      if (fd >= 0)
	{
	  file_require_regular (fd, candidate.c_str ());
	  *full = path_full_copy (candidate.c_str ());
	  return fd;
	}
      if (saved_errno == ENOENT)
	saved_errno = errno;
    }
  errno = saved_errno;
  return -1;
}

static void
exec_file_attach_done (void *)
{
  bfd_cache_close_all ();
  observer_notify_executable_changed ();
}

void
exec_file_attach (const char *filename, int from_tty)
{
  /* Whatever happens, the host files the images keep open are closed and
     the observers learn of the change.  */
  struct cleanup *old = cleanup_push (exec_file_attach_done, nullptr);
  exec_close ();

  if (filename == nullptr)
    {
      if (from_tty)
	stdout_printf_paged ("No executable file now.\n");
      /* The architecture from no file: the default one, when this build
	 has any.  */
      struct kezarch_info info;
      kezarch_info_init (&info);
      struct kezarch *arch = kezarch_find_by_info (info);
      if (arch != nullptr)
	set_target_kezarch (arch);
    }
  else
    {
      char *scratch_pathname = nullptr;
      int mode = write_files ? O_RDWR : O_RDONLY;
      int scratch_chan = exec_file_search (filename, mode, &scratch_pathname);
      if (scratch_chan < 0)
	{
	  /* What the name itself is (a directory, say) tells more than a
	     missing NAME.exe.  */
	  int first_errno = errno;
	  char *exename = format_to_new_string ("%s.exe", filename);
	  scratch_chan = exec_file_search (exename, mode, &scratch_pathname);
	  mem_free (exename);
	  if (scratch_chan < 0 && errno == ENOENT)
	    errno = first_errno;
	}
      if (scratch_chan < 0)
	raise_system_error (filename);
      close (scratch_chan);
      cleanup_push (mem_free, scratch_pathname);

      /* With "set write on" the file is opened for update, so that memory
	 written through this target reaches it.  */
      struct bfd *abfd
	= write_files ? kez_bfd_fopen (scratch_pathname, zorvtarget, "r+b", -1)
		      : kez_bfd_open_read (scratch_pathname, zorvtarget);
      if (abfd == nullptr)
	raise_error ("\"%s\": could not open as an executable file: %s",
		     scratch_pathname, bfd_errmsg (bfd_get_error ()));

      kez_assert (current_program_space->exec_filename == NULL);
      current_program_space->ebfd = abfd;
      current_program_space->exec_filename
	= path_real_keep_file (scratch_pathname);

      char **matching = nullptr;
      if (!bfd_check_format_matches (abfd, bfd_object, &matching))
	{
	  char *text = bfd_error_text (bfd_get_error (), matching);
	  std::string message (text);
	  mem_free (text);
	  exec_close ();
	  raise_error ("\"%s\": not in executable format: %s",
		       scratch_pathname, message.c_str ());
	}

      struct target_section *sections = nullptr, *sections_end = nullptr;
      if (build_section_table (abfd, &sections, &sections_end))
	{
	  mem_free (sections);
	  exec_close ();
	  raise_error ("\"%s\": can't find the file sections: %s",
		       scratch_pathname, bfd_errmsg (bfd_get_error ()));
	}
      cleanup_push (mem_free, sections);

      current_program_space->ebfd_mtime = (int32_t) bfd_get_mtime (abfd);
      core_exec_files_check ();
      /* An executable whose architecture is unknown is not kept half
	 attached.  */
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [&] () { set_arch_from_file (abfd); });
      if (rec.reason < 0)
	{
	  exec_close ();
	  exception_raise (rec);
	}
      add_target_sections (exec_owner (current_program_space), sections,
			   sections_end);
      if (exec_file_display_hook != nullptr)
	exec_file_display_hook (filename);
    }

  cleanup_run_to (old);
}

/* ------------------------------------------------------------------ */
/* The target's operations.  */

static void
exec_open (struct target_vector *, const char *args, int from_tty)
{
  target_open_prepare (from_tty);
  exec_file_attach (args, from_tty);
}

static void
exec_target_close (struct target_vector *)
{
  struct program_space *saved = current_program_space;
  for (struct program_space *ss = program_spaces; ss != nullptr; ss = ss->next)
    {
      current_program_space = ss;
      target_section_table_free (ss->target_sections);
      ss->target_sections = nullptr;
      exec_close ();
    }
  current_program_space = saved;
  using_exec_ops = 0;
}

static void
exec_files_info (struct target_vector *)
{
  if (current_program_space->ebfd != nullptr)
    print_section_info (current_program_space->target_sections,
			current_program_space->ebfd);
  else
    stdout_puts_paged ("\t<no file loaded>\n");
}

static int
ignore_breakpoint (struct target_vector *, struct kezarch *,
		   struct bp_target_info *)
{
  return 0;
}

static struct target_section_table *
exec_get_section_table (struct target_vector *)
{
  return current_program_space->target_sections;
}

static int
exec_has_memory (struct target_vector *)
{
  return section_table_count (current_program_space->target_sections) != 0;
}

static char *
exec_make_note_section (struct target_vector *, struct bfd *, int *)
{
  raise_error ("Can't create a corefile");
}

static enum target_xfer_status
exec_xfer_partial (struct target_vector *ops, enum target_object object,
		   const char *, kez_byte *readbuf, const kez_byte *writebuf,
		   ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  struct target_section_table *table = target_get_section_table (ops);
  if (object == TARGET_OBJECT_MEMORY)
    {
      if (table == nullptr || table->sections == table->sections_end)
	return TARGET_XFER_EOF;
      return section_table_xfer_memory_partial (readbuf, writebuf, offset, len,
						xfered_len, table->sections,
						table->sections_end, nullptr);
    }
  return TARGET_XFER_E_IO;
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
exec_file_command (char *args, int from_tty)
{
  if (from_tty && target_has_execution_current ()
      && !ask_user ("A program is being debugged already.\n"
		    "Are you sure you want to change the file? "))
    raise_error ("File not changed.");

  if (args == nullptr)
    {
      exec_file_attach (nullptr, from_tty);
      return;
    }

  char **argv = split_args_checked (args);
  struct cleanup *old = cleanup_push ((cleanup_fn *) freeargv, argv);
  char **word = argv;
  while (word != nullptr && *word != nullptr && **word == '-')
    word++;
  if (word == nullptr || *word == nullptr)
    raise_error ("No executable file name was specified");
  char *expanded = tilde_expand (*word);
  cleanup_push (free, expanded);
  exec_file_attach (expanded, from_tty);
  cleanup_run_to (old);
}

static void
file_command (char *arg, int from_tty)
{
  exec_file_command (arg, from_tty);
  main_symbol_file_load (arg, from_tty);
}

static void
set_section_command (char *args, int from_tty)
{
  if (args == nullptr)
    raise_error ("Must specify section name and its virtual address");

  char *p = args;
  while (*p != '\0' && !isspace ((unsigned char) *p))
    p++;
  size_t seclen = p - args;
  CORE_ADDR secaddr = eval_string_to_address (p);

  struct target_section_table *table = current_program_space->target_sections;
  if (table != nullptr)
    for (struct target_section *s = table->sections; s < table->sections_end;
	 s++)
      {
	const char *name = bfd_section_name (s->the_bfd_section);
	if (strncmp (args, name, seclen) == 0 && name[seclen] == '\0')
	  {
	    CORE_ADDR offset = secaddr - s->addr;
	    s->addr += offset;
	    s->endaddr += offset;
	    if (from_tty)
	      exec_files_info (&exec_ops);
	    return;
	  }
      }
  if (seclen >= 100)
    seclen = 99;
  raise_error ("Section %.*s not found", (int) seclen, args);
}

static void
show_write_files (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file, "Writing into executable and core files is %s.\n",
		 value);
}

static void
init_exec_ops (void)
{
  exec_ops.to_shortname = "exec";
  exec_ops.to_longname = "Local exec file";
  exec_ops.to_doc = "Use an executable file as a target.\n"
		    "Specify the filename of the executable file.";
  exec_ops.to_open = exec_open;
  exec_ops.to_close = exec_target_close;
  exec_ops.to_files_info = exec_files_info;
  exec_ops.to_insert_breakpoint = ignore_breakpoint;
  exec_ops.to_remove_breakpoint = ignore_breakpoint;
  exec_ops.to_get_section_table = exec_get_section_table;
  exec_ops.to_has_memory = exec_has_memory;
  exec_ops.to_make_corefile_notes = exec_make_note_section;
  exec_ops.to_find_memory_regions = objfile_find_memory_regions;
  exec_ops.to_xfer_partial = exec_xfer_partial;
  exec_ops.to_stratum = file_stratum;
  exec_ops.to_magic = OPS_MAGIC;
}

void
_initialize_exec (void)
{
  init_exec_ops ();

  struct cmd_list_element *c;
  if (!dbx_mode)
    {
      c = install_top_cmd ("file", COMMAND_FILES, file_command,
			   "Use FILE as program to be debugged.\n"
			   "It is read for its symbols, for getting the "
			   "contents of pure memory,\n"
			   "and it is the program executed when you use the "
			   "`run' command.\n"
			   "If FILE cannot be found as specified, your "
			   "execution directory path\n"
			   "($PATH) is searched for a command of that name.\n"
			   "No arg means to have no executable file and no "
			   "symbols.");
      cmd_set_completer (c, file_name_completer);
    }

  c = install_top_cmd ("exec-file", COMMAND_FILES, exec_file_command,
		       "Use FILE as program for getting contents of pure "
		       "memory.\n"
		       "If FILE cannot be found as specified, your execution "
		       "directory path\n"
		       "is searched for a command of that name.\n"
		       "No arg means have no executable file.");
  cmd_set_completer (c, file_name_completer);

  install_top_cmd ("section", COMMAND_FILES, set_section_command,
		   "Change the base address of section SECTION of the exec "
		   "file to ADDR.\n"
		   "This can be used if the exec file does not contain "
		   "section addresses,\n"
		   "(such as in the a.out format), or when the addresses "
		   "specified in the\n"
		   "file itself are wrong.  Each section must be changed "
		   "separately.  The\n"
		   "``info files'' command lists all the sections and their "
		   "addresses.");

  install_setshow_boolean_cmd ("write", COMMAND_SUPPORT, &write_files,
			       "Set writing into executable and core files.",
			       "Show writing into executable and core files.",
			       nullptr, nullptr, show_write_files,
			       &set_commands, &show_commands);

  target_register_with_completer (&exec_ops, file_name_completer);
}
