/* The "load" command: an object file's loadable sections written into the
   program's memory through the target, the program counter set to the
   file's entry point, and the transfer rate reported.  */

#include "defs.h"
#include "init.h"
#include "symfile-load.h"
#include "breakpoint-access.h"
#include "corefile.h"
#include "quit.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "target.h"
#include "target-memory.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"

#include <cstring>
#include <string>
#include <sys/time.h>
#include <vector>
#include <readline/tilde.h>

// Writes an object file's loadable sections into target memory and points the program counter at
// the file's start address. The command refreshes the executable and its symbols, settles the
// argument text and passes it to the target; target_download_file parses such a text, reads the
// sections and hands them over as blocks with load_progress as the callback. The callback adds up
// bytes and writes in one load_totals that the sections of a download share, and
// transfer_rate_report turns those sums into the closing message. The program counter is written
// after the last block, so a failed or cancelled download leaves it alone.
load_progress_hook_ftype *load_progress_hook;

struct load_totals
{
  ULONGEST total_size;
  ULONGEST data_count;
  ULONGEST write_count;
};

struct load_section_progress
{
  std::string section_name;
  ULONGEST section_size;
  CORE_ADDR lma;
  ULONGEST section_sent;
  struct load_totals *totals;
};

static void
load_progress (ULONGEST bytes, void *untyped)
{
  struct load_section_progress *args
    = (struct load_section_progress *) untyped;
  if (args == nullptr)
    return;

  // A call with no bytes before anything was sent announces the section and is not counted as a
  // write.
  if (bytes == 0 && args->section_sent == 0)
    {
      out_message (current_uiout, 0, "Loading section %s, size %s lma %s\n",
		   args->section_name.c_str (), hex_text (args->section_size),
		   format_target_address (target_kezarch (), args->lma));
      return;
    }

  // A 4096-byte section at 0x1000 sent in two halves leaves lma at 0x2000, section_sent at 4096
  // and write_count up by 2.
  args->totals->data_count += bytes;
  args->lma += bytes;
  args->section_sent += bytes;
  args->totals->write_count++;

  if (quit_requested ())
    raise_error ("Canceled the download");

  if (load_progress_hook != nullptr)
    load_progress_hook (args->section_name.c_str (), args->section_sent,
			args->section_size, args->totals->data_count,
			args->totals->total_size);
}

void
transfer_rate_report (struct ui_file *, ULONGEST data_count,
		      ULONGEST write_count, const struct timeval *start,
		      const struct timeval *end)
{
  struct ui_out *uiout = current_uiout;
  // Milliseconds; the signed microsecond difference may be negative. From 10.9 s to 12.1 s is 2000
  // - 800 = 1200, so 2400000 bytes make 2000000 bytes a second, shown as 1953 KB/sec, or 16000000
  // bits/sec under MI. Under one millisecond the count is 0 and the bits are printed without a
  // rate, which avoids dividing by zero.
  unsigned long time_count = (end->tv_sec - start->tv_sec) * 1000
			     + (end->tv_usec - start->tv_usec) / 1000;
  out_text (uiout, "Transfer rate: ");
  if (time_count > 0)
    {
      unsigned long rate = (unsigned long) (data_count * 1000 / time_count);
      if (ui_out_is_mi_like_p (uiout))
	{
	  out_field_printf (uiout, "transfer-rate", "%lu", rate * 8);
	  out_text (uiout, " bits/sec");
	}
      else if (rate < 1024)
	{
	  out_field_printf (uiout, "transfer-rate", "%lu", rate);
	  out_text (uiout, " bytes/sec");
	}
      else
	{
	  out_field_printf (uiout, "transfer-rate", "%lu", rate / 1024);
	  out_text (uiout, " KB/sec");
	}
    }
  else
    {
      out_field_printf (uiout, "transferred-bits", "%lu",
			(unsigned long) (data_count * 8));
      out_text (uiout, " bits in <1 sec");
    }
  if (write_count > 0)
    {
      out_text (uiout, ", ");
      out_field_printf (uiout, "write-rate", "%lu",
			(unsigned long) (data_count / write_count));
      out_text (uiout, " bytes/write");
    }
  out_text (uiout, ".\n");
}

void
target_download_file (const char *args, int from_tty)
{
  (void) from_tty;
  if (args == nullptr || *args == '\0')
    raise_error ("Argument required (%s).", "file to load");

  const char *cursor = args;
  char *first = arg_extract_next (&cursor);
  struct cleanup *old = cleanup_push (mem_free, first);
  char *filename = tilde_expand (first);
  cleanup_push (mem_free, filename);

  CORE_ADDR offset = 0;
  char *second = arg_extract_next (&cursor);
  if (second != nullptr)
    {
      cleanup_push (mem_free, second);
      char *end;
      // Base 0 lets the offset be written as 0x100, 0400 or 256.
      offset = strtoull (second, &end, 0);
      if (end == second)
	raise_error ("Invalid download offset:%s.", second);
      char *third = arg_extract_next (&cursor);
      if (third != nullptr)
	{
	  mem_free (third);
	  raise_error ("Too many parameters.");
	}
    }

  struct bfd *loadfile_bfd = kez_bfd_open (filename, zorvtarget, -1);
  if (loadfile_bfd == nullptr)
    raise_system_error (filename);
  cleanup_push_bfd_release (loadfile_bfd);
  if (!bfd_check_format (loadfile_bfd, bfd_object))
    raise_error ("\"%s\" is not an object file: %s", filename,
		 bfd_errmsg (bfd_get_error ()));

  struct load_totals totals = { 0, 0, 0 };
  for (asection *s = loadfile_bfd->sections; s != nullptr; s = s->next)
    totals.total_size += bfd_section_size (s);

  struct request
  {
    asection *section;
    CORE_ADDR begin;
    std::vector<kez_byte> data;
    load_section_progress progress;
  };
  std::vector<request> requests;
  for (asection *s = loadfile_bfd->sections; s != nullptr; s = s->next)
    {
      bfd_size_type size = bfd_section_size (s);
      if ((bfd_section_flags (s) & SEC_LOAD) == 0 || size == 0)
	continue;
      request r;
      r.section = s;
      // Sections go to their load address, which can differ from the address they run at: lma
      // 0x8000 with offset 0x100 gives 0x8100.
      r.begin = bfd_section_lma (s) + offset;
      r.data.resize (size);
      // Contents are read in full before the first write, so an unreadable section stops the
      // command with target memory untouched.
      if (!bfd_get_section_contents (loadfile_bfd, s, r.data.data (), 0, size))
	raise_error ("\"%s\" is not an object file: %s", filename,
		     bfd_errmsg (bfd_get_error ()));
      r.progress = { bfd_section_name (s), size, r.begin, 0, &totals };
      requests.push_back (std::move (r));
    }

  // Blocks point at the bytes and progress records inside REQUESTS, so they are made once that
  // vector has stopped growing; a later push_back could move the records and leave the pointers
  // dangling.
  std::vector<struct memory_write_request> blocks;
  for (request &r : requests)
    blocks.push_back (
      { r.begin, r.begin + r.data.size (), r.data.data (), &r.progress });

  struct timeval start_time, end_time;
  gettimeofday (&start_time, nullptr);
  if (target_write_memory_blocks (blocks, flash_discard, load_progress) != 0)
    raise_error ("Load failed");
  gettimeofday (&end_time, nullptr);

  struct kezarch *arch = target_kezarch ();
  CORE_ADDR entry = bfd_get_start_address (loadfile_bfd);
  if (arch != nullptr)
    entry = kezarch_addr_bits_remove (arch, entry);
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "Start address ");
  out_field_string (uiout, "address", format_target_address (arch, entry));
  out_text (uiout, ", load size ");
  out_field_printf (uiout, "load-size", "%lu",
		    (unsigned long) totals.data_count);
  out_text (uiout, "\n");

  regcache_write_pc (current_thread_regcache (), entry);
  reset_all_breakpoints ();
  transfer_rate_report (stdout_stream, totals.data_count, totals.write_count,
			&start_time, &end_time);
  cleanup_run_to (old);
}

/* Put a backslash before each character of NAME that the argument
   splitter would take apart.  */
static std::string
escape_file_name (const char *name)
{
  std::string out;
  for (const char *p = name; *p != '\0'; p++)
    {
      if (strchr ("\\\"' \t", *p) != nullptr)
	out.push_back ('\\');
      out.push_back (*p);
    }
  return out;
}

static void
load_command (char *arg, int from_tty)
{
  command_no_repeat ();
  // Done before the name is taken, so that symbols and memory come from the same state of the
  // file.
  exec_file_refresh ();
  reread_changed_symbol_files ();

  std::string text;
  // The executable's own name is escaped because the text goes through the argument splitter; a
  // typed argument may hold an offset and the user's own quoting, so it passes unchanged.
  if (arg == nullptr)
    text = escape_file_name (exec_file_name_required (1));
  else
    text = arg;
  target_load (text.c_str (), from_tty);
  overlay_cache_invalidate ();
}

void
_initialize_symfile_load (void)
{
  struct cmd_list_element *c = install_top_cmd (
    "load", COMMAND_FILES, load_command,
    "Dynamically load FILE into the running program, and record its "
    "symbols\nfor access from KEZ.\nA load OFFSET may also be given.");
  cmd_set_completer (c, file_name_completer);
}
