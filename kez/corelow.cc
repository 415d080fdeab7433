/* The core-file target: a core dump examined as a stopped program.
   Memory comes from the dump's memory sections, registers and threads
   from its register sections, and further objects from named sections,
   all through BFD's core-file readers.  */

#include "defs.h"
#include "init.h"
#include "corefile.h"
#include "exec.h"
#include "frame.h"
#include "inferior-list.h"
#include "target-threads.h"
#include "progspace.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "arch-utils.h"
#include "regcache.h"
#include "regset.h"
#include "solib.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/signals.h"
#include "common/thread-identity.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <readline/tilde.h>

/* The process id used when the dump names none.  */
enum
{
  CORELOW_PID = 1
};

static struct target_vector core_ops;
static struct target_vector *core_target;

/* The open core file's section table.  */
static struct target_section_table *core_data;
/* The architecture found for the core file, or null.  */
static struct kezarch *core_kezarch;

/* Drop the open core file, its threads and its shared libraries.  */
static void
core_close (struct target_vector *)
{
  if (core_bfd != nullptr)
    {
      int pid = inferior_ptid.pid;
      inferior_ptid = null_ptid;
      if (pid != 0)
	inferior_exit_silent (pid);
      solib_clear_all ();
      if (core_data != nullptr)
	{
	  mem_free (core_data->sections);
	  mem_free (core_data);
	  core_data = nullptr;
	}
      struct bfd *abfd = core_bfd;
      core_bfd = nullptr;
      kez_bfd_unref (abfd);
    }
  core_kezarch = nullptr;
}

static void
core_close_cleanup (void *)
{
  core_close (&core_ops);
}

static void
core_detach (struct target_vector *ops, const char *args, int from_tty)
{
  if (args != nullptr)
    raise_error ("Too many arguments");
  target_unpush (ops);
  reinit_frame_cache ();
  if (from_tty)
    stdout_printf ("No core file now.\n");
}

/* The section NAME of the current thread: "NAME/N" with its
   light-weight process number N when it has one, else NAME; its whole
   name in *SECTION_NAME.  The core readers write N as the core holds it,
   a 32-bit number of either sign, and a thread keeps it as a signed one:
   a negative one is also looked up as its unsigned counterpart.  */
static asection *
core_thread_section (const char *name, std::string *section_name)
{
  *section_name = name;
  if (inferior_ptid.lwp == 0)
    return bfd_get_section_by_name (core_bfd, name);
  std::string base = *section_name + "/";
  *section_name = base + std::to_string ((long) inferior_ptid.lwp);
  asection *section
    = bfd_get_section_by_name (core_bfd, section_name->c_str ());
  if (section == nullptr && inferior_ptid.lwp < 0)
    {
      std::string other
	= base + std::to_string ((unsigned long) (uint32_t) inferior_ptid.lwp);
      section = bfd_get_section_by_name (core_bfd, other.c_str ());
      if (section != nullptr)
	*section_name = other;
    }
  return section;
}

/* Read the register section NAME (of the current thread when it has a
   light-weight process number) into REGCACHE through the core
   architecture's register set.  */
static void
get_core_register_section (struct regcache *regcache, const char *name,
			   const char *human_name, int required)
{
  std::string section_name;
  asection *section = core_thread_section (name, &section_name);
  if (section == nullptr)
    {
      if (required)
	emit_warning ("Couldn't find %s registers in core file.", human_name);
      return;
    }

  bfd_size_type size = bfd_section_size (section);
  ufile_ptr file_size = bfd_get_file_size (core_bfd);
  /* The size is checked before anything is made of that size.  */
  std::vector<kez_byte> contents;
  if (file_size == 0 || size <= file_size)
    contents.resize (size);
  if ((file_size != 0 && size > file_size)
      || !bfd_get_section_contents (core_bfd, section, contents.data (), 0,
				    size))
    {
      emit_warning ("Couldn't read %s registers from `%s' section in core "
		    "file.",
		    human_name, section_name.c_str ());
      return;
    }

  const struct regset *regset = nullptr;
  if (core_kezarch != nullptr
      && kezarch_regset_from_core_section_p (core_kezarch))
    regset = kezarch_regset_from_core_section (core_kezarch, name, size);
  /* A register set lays its registers out as the architecture of the
     register cache does: when the cache is of another architecture (an
     executable of another kind than the core), it fits only if that
     architecture reads the section with the same set.  */
  struct kezarch *cache_arch = regcache_arch_of (regcache);
  if (regset != nullptr && cache_arch != core_kezarch
      && (!kezarch_regset_from_core_section_p (cache_arch)
	  || kezarch_regset_from_core_section (cache_arch, name, size)
	       != regset))
    regset = nullptr;
  if (regset == nullptr)
    {
      if (required)
	emit_warning ("Couldn't recognize %s registers in core file.",
		      human_name);
      return;
    }
  regset->supply_regset (regset, regcache, -1, contents.data (), size);
}

static void
get_core_registers (struct target_vector *, struct regcache *regcache, int)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  const struct core_regset_section *sections
    = kezarch_core_regset_sections (arch);
  if (sections != nullptr)
    for (; sections->sect_name != nullptr; sections++)
      get_core_register_section (regcache, sections->sect_name,
				 sections->human_name,
				 strcmp (sections->sect_name, ".reg") == 0);
  else
    {
      get_core_register_section (regcache, ".reg", "general-purpose", 1);
      get_core_register_section (regcache, ".reg2", "floating-point", 0);
    }

  for (int i = 0; i < kezarch_num_regs (arch); i++)
    if (regcache_register_status (regcache, i) == REG_UNKNOWN)
      regcache_raw_supply (regcache, i, nullptr);
}

/* A read-only transfer of the whole section NAME of the core file.  */
static enum target_xfer_status
core_section_read (const char *name, const char *failure, kez_byte *readbuf,
		   const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		   ULONGEST *xfered_len)
{
  if (writebuf != nullptr)
    return TARGET_XFER_E_IO;
  asection *section = bfd_get_section_by_name (core_bfd, name);
  if (section == nullptr)
    return TARGET_XFER_E_IO;
  ULONGEST size = bfd_section_size (section);
  if (offset >= size)
    return TARGET_XFER_EOF;
  if (len > size - offset)
    len = size - offset;
  if (len == 0)
    return TARGET_XFER_EOF;
  if (!bfd_get_section_contents (core_bfd, section, readbuf, (file_ptr) offset,
				 len))
    {
      emit_warning ("%s", failure);
      return TARGET_XFER_E_IO;
    }
  *xfered_len = len;
  return TARGET_XFER_OK;
}

/* A library document through the architecture's hook FUNC.  */
static enum target_xfer_status
core_library_read (ULONGEST (*func) (struct kezarch *, kez_byte *, ULONGEST,
				     ULONGEST),
		   kez_byte *readbuf, const kez_byte *writebuf,
		   ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (writebuf != nullptr)
    return TARGET_XFER_E_IO;
  ULONGEST got = func (core_kezarch, readbuf, offset, len);
  if (got == 0)
    return TARGET_XFER_EOF;
  *xfered_len = got;
  return TARGET_XFER_OK;
}

static enum target_xfer_status
core_xfer_partial (struct target_vector *ops, enum target_object object,
		   const char *annex, kez_byte *readbuf,
		   const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		   ULONGEST *xfered_len)
{
  switch (object)
    {
    case TARGET_OBJECT_MEMORY:
      if (core_data == nullptr)
	return TARGET_XFER_E_IO;
      {
	/* A dump leaves out the contents of memory that a file on disk
	   holds (the unmodified code of the program and its libraries):
	   such a section only records the range.  Its bytes, and those
	   of memory the dump does not cover, come from the files beneath
	   rather than as zeros; never past the start of memory the dump
	   holds, which may have changed since the files were made.  */
	int held = 0;
	ULONGEST end = offset + len;
	for (struct target_section *p = core_data->sections;
	     p < core_data->sections_end; p++)
	  {
	    int contents
	      = (bfd_section_flags (p->the_bfd_section) & SEC_HAS_CONTENTS)
		!= 0;
	    if (offset >= p->addr && offset < p->endaddr)
	      {
		if (contents)
		  held = 1;
		else if (p->endaddr < end)
		  end = p->endaddr;
	      }
	    else if (contents && p->addr > offset && p->addr < end)
	      end = p->addr;
	  }
	if (!held)
	  {
	    if (ops->beneath == nullptr)
	      return TARGET_XFER_EOF;
	    return ops->beneath->to_xfer_partial (ops->beneath, object, annex,
						  readbuf, writebuf, offset,
						  end - offset, xfered_len);
	  }
      }
      return section_table_xfer_memory_partial (
	readbuf, writebuf, offset, len, xfered_len, core_data->sections,
	core_data->sections_end, nullptr);

    case TARGET_OBJECT_AUXV:
      return core_section_read (".auxv",
				"Couldn't read NT_AUXV note in core file.",
				readbuf, writebuf, offset, len, xfered_len);

    case TARGET_OBJECT_WCOOKIE:
      return core_section_read (".wcookie",
				"Couldn't read StackGhost cookie in core "
				"file.",
				readbuf, writebuf, offset, len, xfered_len);

    case TARGET_OBJECT_LIBRARIES:
      if (core_kezarch != nullptr
	  && kezarch_core_xfer_shared_libraries_p (core_kezarch))
	return core_library_read (kezarch_core_xfer_shared_libraries, readbuf,
				  writebuf, offset, len, xfered_len);
      [[fallthrough]];
    case TARGET_OBJECT_LIBRARIES_AIX:
      if (core_kezarch != nullptr
	  && kezarch_core_xfer_shared_libraries_aix_p (core_kezarch))
	return core_library_read (kezarch_core_xfer_shared_libraries_aix,
				  readbuf, writebuf, offset, len, xfered_len);
      [[fallthrough]];
    case TARGET_OBJECT_SPU:
      {
	if (writebuf != nullptr)
	  return TARGET_XFER_E_IO;
	if (object == TARGET_OBJECT_SPU && annex != nullptr)
	  {
	    std::string name = std::string ("SPU/") + annex;
	    return core_section_read (name.c_str (),
				      "Couldn't read SPU section in core "
				      "file.",
				      readbuf, writebuf, offset, len,
				      xfered_len);
	  }
	/* The list of context numbers, one 4-byte entry per
	   "SPU/N/regs" section.  */
	ULONGEST pos = 0, copied = 0;
	for (asection *s = core_bfd->sections; s != nullptr; s = s->next)
	  {
	    int fd, consumed = 0;
	    const char *name = bfd_section_name (s);
	    if (sscanf (name, "SPU/%d/regs%n", &fd, &consumed) != 1
		|| consumed == 0 || name[consumed] != '\0')
	      continue;
	    if (pos >= offset && pos + 4 <= offset + len)
	      {
		bfd_put_32 (core_bfd, (bfd_vma) fd, readbuf + (pos - offset));
		copied += 4;
	      }
	    pos += 4;
	  }
	if (copied == 0)
	  return TARGET_XFER_EOF;
	*xfered_len = copied;
	return TARGET_XFER_OK;
      }

    case TARGET_OBJECT_SIGINFO:
      {
	if (writebuf != nullptr)
	  return TARGET_XFER_E_IO;
	std::string name;
	asection *section
	  = core_thread_section (".note.linuxcore.siginfo", &name);
	if (section == nullptr)
	  return TARGET_XFER_E_IO;
	ULONGEST size = bfd_section_size (section);
	if (offset >= size || size == 0)
	  return TARGET_XFER_E_IO;
	if (len > size - offset)
	  len = size - offset;
	if (len == 0
	    || !bfd_get_section_contents (core_bfd, section, readbuf,
					  (file_ptr) offset, len))
	  return TARGET_XFER_E_IO;
	*xfered_len = len;
	return TARGET_XFER_OK;
      }

    default:
      if (ops->beneath != nullptr)
	return ops->beneath->to_xfer_partial (ops->beneath, object, annex,
					      readbuf, writebuf, offset, len,
					      xfered_len);
      return TARGET_XFER_E_IO;
    }
}

static void
core_files_info (struct target_vector *)
{
  if (core_data != nullptr)
    print_section_info (core_data, core_bfd);
}

static int
ignore_breakpoint (struct target_vector *, struct kezarch *,
		   struct bp_target_info *)
{
  return 0;
}

static int
core_thread_alive (struct target_vector *, struct ptid)
{
  return 1;
}

static const struct target_desc *
core_read_description (struct target_vector *ops)
{
  if (core_kezarch != nullptr
      && kezarch_core_read_description_p (core_kezarch))
    {
      const struct target_desc *result
	= kezarch_core_read_description (core_kezarch, ops, core_bfd);
      if (result != nullptr)
	return result;
    }
  if (ops->beneath != nullptr)
    return ops->beneath->to_read_description (ops->beneath);
  return nullptr;
}

static char *
core_pid_to_str (struct target_vector *, struct ptid ptid)
{
  static char buf[64];
  if (core_kezarch != nullptr && kezarch_core_pid_to_str_p (core_kezarch))
    return kezarch_core_pid_to_str (core_kezarch, ptid);
  if (ptid.lwp != 0)
    {
      xsnprintf (buf, sizeof buf, "process %ld", (long) ptid.lwp);
      return buf;
    }
  struct inferior *inf = find_inferior_pid (ptid.pid);
  if (inf == nullptr || inf->fake_pid_p)
    {
      xsnprintf (buf, sizeof buf, "<main task>");
      return buf;
    }
  xsnprintf (buf, sizeof buf, "process %d", (int) ptid.pid);
  return buf;
}

static int
core_has_contents (struct target_vector *)
{
  return core_bfd != nullptr;
}

static void
core_info_proc (struct target_vector *, const char *args, int what)
{
  struct kezarch *arch = target_kezarch ();
  if (arch != nullptr && kezarch_core_info_proc_p (arch))
    kezarch_core_info_proc (arch, args, what);
}

/* Add the thread of the register section ASECT when it is a ".reg/N"
   section; the one at the file position of ".reg" becomes current.  */
static void
add_thread_of_section (asection *asect, asection *reg_sect)
{
  const char *name = bfd_section_name (asect);
  if (strncmp (name, ".reg/", 5) != 0)
    return;
  /* N is a 32-bit number, written signed or unsigned.  */
  char *end;
  errno = 0;
  long lwp = strtol (name + 5, &end, 10);
  if (*end != '\0' || end == name + 5 || errno != 0 || lwp < INT32_MIN
      || lwp > (long) UINT32_MAX)
    return;

  int core_pid = bfd_core_file_pid (core_bfd);
  int fake = 0;
  if (core_pid == 0)
    {
      core_pid = CORELOW_PID;
      fake = 1;
    }

  struct inferior *inf = inferior_current ();
  if (inf->pid == 0)
    {
      inferior_mark_appeared (inf, core_pid);
      inf->fake_pid_p = fake;
    }

  struct ptid ptid = thread_id_make (core_pid, (int) (uint32_t) lwp, 0);
  thread_add (ptid);

  if (reg_sect != nullptr && asect->filepos == reg_sect->filepos)
    inferior_ptid = ptid;
}

static void
core_open (struct target_vector *ops, const char *filename, int from_tty)
{
  /* Preparing the open closes the core file in use: remember it for the
     message.  */
  int had_core = core_bfd != nullptr;
  target_open_prepare (from_tty);
  if (filename == nullptr)
    raise_error (
      had_core ? "No core file specified.  (Use `detach' to stop debugging "
		 "a core file.)"
	       : "No core file specified.");

  char *expanded = tilde_expand (filename);
  struct cleanup *old_chain = cleanup_push (mem_free, expanded);
  std::string name = expanded;
  if (name[0] != '/' && name[0] != '\\'
      && !(name.size () >= 2 && name[1] == ':'))
    name = std::string (working_directory) + "/" + name;

  int mode = (write_files ? O_RDWR : O_RDONLY);
  int fd = open (name.c_str (), mode);
  if (fd < 0)
    raise_system_error (name.c_str ());

  struct bfd *temp = kez_bfd_fopen (name.c_str (), zorvtarget,
				    write_files ? "r+b" : "rb", fd);
  if (temp == nullptr)
    raise_system_error (name.c_str ());
  struct cleanup *bfd_chain = cleanup_push_bfd_release (temp);
  if (!bfd_check_format (temp, bfd_core))
    raise_error ("\"%s\" is not a core dump: %s", name.c_str (),
		 bfd_errmsg (bfd_get_error ()));
  cleanup_discard_to (bfd_chain);

  /* From here the open is undone as a whole on failure.  */
  target_unpush (ops);
  core_bfd = temp;
  cleanup_push (core_close_cleanup, nullptr);

  core_kezarch = kezarch_for_bfd (core_bfd);
  if (core_kezarch == nullptr
      || !kezarch_regset_from_core_section_p (core_kezarch))
    raise_error ("\"%s\": no core file handler recognizes format",
		 bfd_get_filename (core_bfd));

  core_exec_files_check ();

  core_data = (struct target_section_table *) mem_zalloc_checked (
    sizeof (struct target_section_table));
  if (build_section_table (core_bfd, &core_data->sections,
			   &core_data->sections_end))
    raise_error ("\"%s\": Can't find sections: %s",
		 bfd_get_filename (core_bfd), bfd_errmsg (bfd_get_error ()));

  if (current_program_space->ebfd == nullptr)
    set_arch_from_file (core_bfd);

  target_push (ops);
  cleanup_discard_to (old_chain);
  mem_free (expanded);

  thread_list_clear ();
  inferior_ptid = null_ptid;
  invalidate_all_regcaches ();

  asection *reg_sect = bfd_get_section_by_name (core_bfd, ".reg");
  for (asection *s = core_bfd->sections; s != nullptr; s = s->next)
    add_thread_of_section (s, reg_sect);

  if (thread_id_equal (inferior_ptid, null_ptid))
    {
      struct thread_record *lowest = thread_lowest_of_pid (-1);
      if (lowest != nullptr)
	switch_to_thread (lowest->ptid);
      else
	{
	  inferior_mark_appeared (inferior_current (), CORELOW_PID);
	  inferior_ptid = thread_id_from_pid (CORELOW_PID);
	  thread_add_silent (inferior_ptid);
	}
    }

  run_control->created_program_setup (ops, from_tty);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[] () { target_find_new_threads (); });
  if (rec.reason != 0)
    exception_report (stderr_stream, rec);

  const char *command = bfd_core_file_failing_command (core_bfd);
  if (command != nullptr)
    stdout_printf ("Core was generated by `%s'.\n", command);

  internalvar_clear (internalvar_lookup_or_create ("_exitcode"));
  internalvar_clear (internalvar_lookup_or_create ("_exitsignal"));

  int siggy = bfd_core_file_failing_signal (core_bfd);
  if (siggy > 0)
    {
      int sig = (core_kezarch != nullptr
		 && kezarch_kez_signal_from_target_p (core_kezarch))
		  ? kezarch_kez_signal_from_target (core_kezarch, siggy)
		  : signal_from_host (siggy);
      stdout_printf ("Program terminated with signal %s, %s.\n",
		     signal_name (sig), signal_description (sig));
      internalvar_set_integer (internalvar_lookup_or_create ("_exitsignal"),
			       siggy);
    }

  target_fetch_registers (current_thread_regcache (), -1);
  reinit_frame_cache ();
  frame_and_source_print (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1, 1);
}

void
core_file_command (const char *filename, int from_tty)
{
  if (filename == nullptr)
    {
      if (core_bfd != nullptr)
	core_ops.to_detach (&core_ops, nullptr, from_tty);
      else if (from_tty)
	stdout_printf ("No core file now.\n");
      return;
    }
  core_ops.to_open (&core_ops, filename, from_tty);
}

static void
init_core_ops (void)
{
  if (core_target != nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "init_core_ops: core target already exists "
			  "(\"%s\").",
			  core_target->to_longname);
  core_ops.to_shortname = "core";
  core_ops.to_longname = "Local core dump file";
  core_ops.to_doc = "Use a core file as a target.  Specify the filename of "
		    "the core file.";
  core_ops.to_open = core_open;
  core_ops.to_close = core_close;
  core_ops.to_detach = core_detach;
  core_ops.to_fetch_registers = get_core_registers;
  core_ops.to_xfer_partial = core_xfer_partial;
  core_ops.to_files_info = core_files_info;
  core_ops.to_insert_breakpoint = ignore_breakpoint;
  core_ops.to_remove_breakpoint = ignore_breakpoint;
  core_ops.to_thread_alive = core_thread_alive;
  core_ops.to_read_description = core_read_description;
  core_ops.to_pid_to_str = core_pid_to_str;
  core_ops.to_stratum = process_stratum;
  core_ops.to_has_memory = core_has_contents;
  core_ops.to_has_stack = core_has_contents;
  core_ops.to_has_registers = core_has_contents;
  core_ops.to_info_proc = core_info_proc;
  core_ops.to_magic = OPS_MAGIC;
  core_target = &core_ops;
}

void
_initialize_corelow (void)
{
  init_core_ops ();
  target_register_with_completer (&core_ops, file_name_completer);
}
