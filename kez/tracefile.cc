/* Trace files: "tsave" writes what a target knows of the current trace
   through a trace writer, and the "tfile" target reads such a file back
   and serves its trace frames as a live target serves a run.  */

#include "defs.h"
#include "tracepoint.h"
#include "tracefile.h"
#include "breakpoint.h"
#include "byte-order.h"
#include "cleanups.h"
#include "exec.h"
#include "frame.h"
#include "inferior-list.h"
#include "init.h"
#include "kezarch.h"
#include "regcache.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"
#include "common/remote-hex.h"
#include "common/thread-identity.h"
#include "target-threads.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <libiberty.h>
#include <memory>
#include <readline/tilde.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Saves trace data and serves it back. A save collects status, variables, tracepoints and frames
// from the current target and hands them in a fixed order to a trace_writer, which knows the
// output format. Opening a saved file parses its definition lines up to a blank line, notes where
// the frames begin and pushes tfile_ops. Selecting a frame checks its blocks and stores their
// position in cur_offset and cur_data_size, from which registers, memory and variables are read on
// demand. The readers share one descriptor and its position, so they seek before they read.
int trace_regblock_size;

/* ------------------------------------------------------------------ */
/* Writers.  */

static const char *const stop_reason_names[]
  = { "tunknown",      "tnotrun",    "tstop", "tfull",
      "tdisconnected", "tpasscount", "terror" };

// Takes the trace buffer as one raw stream, so it overrides none of the frame calls: has_raw_data
// returns true, and trace_data_save then never makes them.
class tfile_writer : public trace_writer
{
public:
  ~tfile_writer () override
  {
    if (m_fp != nullptr)
      fclose (m_fp);
  }

  int
  save_on_target (const char *name) override
  {
    return current_target.to_save_trace_data (&current_target, name) >= 0;
  }

  void
  start (const char *name) override
  {
    char *expanded = tilde_expand (name);
    m_path = expanded;
    free (expanded);
    m_fp = fopen (m_path.c_str (), "wb");
    if (m_fp == nullptr)
      raise_error ("Unable to open file '%s' for saving trace data (%s)",
		   m_path.c_str (), strerror (errno));
  }

  void
  write_header () override
  {
    // The length is 8 and not the size of the array, which would add the closing null byte.
    // tfile_target_open compares the same 8 bytes.
    static const char header[] = "\x7fTRACE0\n";
    write_bytes (header, 8);
  }

  void
  write_regblock_type (int size) override
  {
    fprintf (m_fp, "R %x\n", size);
  }

  void
  write_status (struct trace_status *ts) override
  {
    fprintf (m_fp, "status %c;%s", ts->running ? '1' : '0',
	     stop_reason_names[ts->stop_reason]);
    if ((ts->stop_reason == tstop_command
	 || ts->stop_reason == tracepoint_error)
	&& !ts->stop_desc.empty ())
      fprintf (m_fp, ":%s", text_to_hex (ts->stop_desc).c_str ());
    fprintf (m_fp, ":%x", ts->stopping_tracepoint);
    // Negative counts and sizes are left out, and so are flags, times and texts that are zero or
    // empty. Numbers are in hex, so 10 frames give ";tframes:a".
    if (ts->traceframe_count >= 0)
      fprintf (m_fp, ";tframes:%x", ts->traceframe_count);
    if (ts->traceframes_created >= 0)
      fprintf (m_fp, ";tcreated:%x", ts->traceframes_created);
    if (ts->buffer_free >= 0)
      fprintf (m_fp, ";tfree:%x", ts->buffer_free);
    if (ts->buffer_size >= 0)
      fprintf (m_fp, ";tsize:%x", ts->buffer_size);
    if (ts->disconnected_tracing)
      fprintf (m_fp, ";disconn:%x", ts->disconnected_tracing);
    if (ts->circular_buffer)
      fprintf (m_fp, ";circular:%x", ts->circular_buffer);
    if (ts->start_time != 0)
      fprintf (m_fp, ";starttime:%s", phex_nz ((ULONGEST) ts->start_time, 8));
    if (ts->stop_time != 0)
      fprintf (m_fp, ";stoptime:%s", phex_nz ((ULONGEST) ts->stop_time, 8));
    if (!ts->notes.empty ())
      fprintf (m_fp, ";notes:%s", text_to_hex (ts->notes).c_str ());
    if (!ts->user_name.empty ())
      fprintf (m_fp, ";username:%s", text_to_hex (ts->user_name).c_str ());
    fprintf (m_fp, "\n");
  }

  void
  write_uploaded_tsv (struct uploaded_tsv *tsv) override
  {
    fprintf (m_fp, "tsv %x:%s:%x:%s\n", tsv->number,
	     phex_nz ((ULONGEST) tsv->initial_value, 8), tsv->builtin,
	     text_to_hex (tsv->name).c_str ());
  }

  void
  write_uploaded_tp (struct uploaded_tp *utp) override
  {
    std::string addr = phex_nz (utp->addr, 8);
    fprintf (m_fp, "tp T%x:%s:%c:%x:%x", utp->number, addr.c_str (),
	     utp->enabled ? 'E' : 'D', utp->step, utp->pass);
    if (utp->kind == 'F')
      fprintf (m_fp, ":F%x", utp->orig_size);
    // The condition is held as hex digits, two to a byte, so a text of 8 digits is written as
    // "X4," and the digits.
    if (!utp->cond.empty ())
      fprintf (m_fp, ":X%x,%s", (unsigned) utp->cond.size () / 2,
	       utp->cond.c_str ());
    fprintf (m_fp, "\n");
    for (const std::string &a : utp->actions)
      fprintf (m_fp, "tp A%x:%s:%s\n", utp->number, addr.c_str (), a.c_str ());
    for (const std::string &a : utp->step_actions)
      fprintf (m_fp, "tp S%x:%s:%s\n", utp->number, addr.c_str (), a.c_str ());
    // Source texts go out as Z records, each tagged with what it is: at, cond or cmd.
    auto source = [&] (const char *kind, const std::string &text) {
      fprintf (m_fp, "tp Z%x:%s:%s\n", utp->number, addr.c_str (),
	       source_string_encode (kind, text.c_str ()).c_str ());
    };
    if (!utp->at_string.empty ())
      source ("at", utp->at_string);
    if (!utp->cond_string.empty ())
      source ("cond", utp->cond_string);
    for (const std::string &c : utp->cmd_strings)
      source ("cmd", c);
    fprintf (m_fp, "tp V%x:%s:%x:%s\n", utp->number, addr.c_str (),
	     utp->hit_count, phex_nz (utp->traceframe_usage, 8));
  }

  void
  write_definition_end () override
  {
    // This blank line ends the definitions: tfile_target_open takes the byte after it as the start
    // of the first frame, so no record before it may be an empty line.
    fprintf (m_fp, "\n");
  }

  bool
  has_raw_data () const override
  {
    return true;
  }

  void
  write_raw_data (const kez_byte *buf, LONGEST len) override
  {
    write_bytes (buf, (size_t) len);
  }

  void
  end () override
  {
    static const char zeros[4] = { 0, 0, 0, 0 };
    write_bytes (zeros, 4);
    // Flushing here lets a late write error be raised; the destructor ignores what fclose returns.
    if (fflush (m_fp) != 0)
      raise_system_error (m_path.c_str ());
  }

private:
  void
  write_bytes (const void *data, size_t len)
  {
    if (fwrite (data, 1, len, m_fp) != len)
      raise_system_error (m_path.c_str ());
  }

  FILE *m_fp = nullptr;
  std::string m_path;
};

// Drives a writer through a whole save. With target_does_save set, the target writes the data
// itself and save_on_target is the only writer method called.
static void
trace_data_save (const char *filename, trace_writer *writer,
		 int target_does_save)
{
  struct trace_status *ts = trace_run_status ();
  if (target_does_save)
    {
      if (!writer->save_on_target (filename))
	raise_error ("Target failed to save trace data to '%s'.", filename);
      return;
    }
  // Refreshes the status before it is written. The result is ignored: a target such as tfile
  // returns -1 and leaves the record as it was.
  current_target.to_get_trace_status (&current_target, ts);
  writer->start (filename);
  writer->write_header ();
  writer->write_regblock_type (trace_regblock_size);
  writer->write_status (ts);

  struct uploaded_tsv *tsvs = nullptr;
  current_target.to_upload_trace_state_variables (&current_target, &tsvs);
  for (struct uploaded_tsv *u = tsvs; u != nullptr; u = u->next)
    writer->write_uploaded_tsv (u);
  uploaded_tsvs_free (&tsvs);

  struct uploaded_tp *tps = nullptr;
  current_target.to_upload_tracepoints (&current_target, &tps);
  // Brings the whole list up to date first, as write_uploaded_tp writes the hit count and buffer
  // usage held in each record.
  for (struct uploaded_tp *u = tps; u != nullptr; u = u->next)
    current_target.to_get_tracepoint_status (&current_target, nullptr, u);
  for (struct uploaded_tp *u = tps; u != nullptr; u = u->next)
    writer->write_uploaded_tp (u);
  uploaded_tps_free (&tps);
  writer->write_definition_end ();

  std::vector<kez_byte> buf (2000);
  // A writer that takes raw data gets the buffer as it comes, in pieces of up to 2000 bytes, until
  // the target returns 0.
  if (writer->has_raw_data ())
    {
      ULONGEST offset = 0;
      for (;;)
	{
	  LONGEST got = current_target.to_get_raw_trace_data (
	    &current_target, buf.data (), offset, (LONGEST) buf.size ());
	  if (got < 0)
	    raise_error ("Failure to get requested trace buffer data");
	  if (got == 0)
	    break;
	  writer->write_raw_data (buf.data (), got);
	  offset += got;
	}
    }
  else
    {
      ULONGEST offset = 0;
      // Other writers need the buffer taken apart: a frame is a 2-byte tracepoint number, a 4-byte
      // length and that many bytes of blocks, with numbers in the target's byte order.
      enum bfd_endian order = kezarch_byte_order (target_kezarch ());
      // Fills exactly len bytes, through several requests if need be, and moves offset along. The
      // end of the buffer is an error here, since a frame has already begun.
      auto read = [&] (kez_byte *to, LONGEST len) {
	LONGEST done = 0;
	while (done < len)
	  {
	    LONGEST got = current_target.to_get_raw_trace_data (
	      &current_target, to + done, offset, len - done);
	    if (got <= 0)
	      raise_error ("Failure to get requested trace buffer data");
	    done += got;
	    offset += got;
	  }
      };
      auto number = [&] (const kez_byte *p, int len) {
	return bytes_to_unsigned (p, len, order);
      };
      for (;;)
	{
	  kez_byte head[6];
	  LONGEST got = current_target.to_get_raw_trace_data (&current_target,
							      head, offset, 6);
	  // Between frames an empty answer is the normal end of the trace.
	  if (got == 0)
	    break;
	  if (got < 6)
	    {
	      if (got < 0)
		raise_error ("Failure to get requested trace buffer data");
	      read (head + got, 6 - got);
	    }
	  offset += got;
	  int tpnum = (int) number (head, 2);
	  ULONGEST length = number (head + 2, 4);
	  writer->frame_start (tpnum);
	  // Counts the type byte as well as the body: a V block adds 1 + 12 and an M block of 4 bytes
	  // adds 1 + 10 + 4, so a frame of length 28 ends after these two.
	  ULONGEST done = 0;
	  while (done < length)
	    {
	      kez_byte type;
	      read (&type, 1);
	      done++;
	      if (type == 'R')
		{
		  std::vector<kez_byte> regs (trace_regblock_size);
		  read (regs.data (), trace_regblock_size);
		  writer->frame_write_regblock (regs.data (),
						trace_regblock_size);
		  done += trace_regblock_size;
		}
	      else if (type == 'V')
		{
		  kez_byte v[12];
		  read (v, 12);
		  writer->frame_write_var_block ((int) number (v, 4),
						 (LONGEST) number (v + 4, 8));
		  done += 12;
		}
	      else if (type == 'M')
		{
		  kez_byte m[10];
		  read (m, 10);
		  ULONGEST addr = number (m, 8);
		  int len = (int) number (m + 8, 2);
		  writer->frame_write_memblock_header (addr, len);
		  done += 10;
		  // Memory is passed on in pieces no larger than buf: 5000 bytes become 2000, 2000 and
		  // 1000.
		  while (len > 0)
		    {
		      int piece = std::min (len, (int) buf.size ());
		      read (buf.data (), piece);
		      writer->frame_write_memblock_content (buf.data (),
							    piece);
		      len -= piece;
		      done += piece;
		    }
		}
	      else
		raise_error ("Unknown block type '%c' (0x%x) in trace frame",
			     type, type);
	    }
	  writer->frame_end ();
	}
    }
  writer->end ();
}

void
trace_save_tfile (const char *file, int target_saves)
{
  tfile_writer writer;
  trace_data_save (file, &writer, target_saves);
}

void
trace_save_ctf (const char *dir, int target_saves)
{
  std::unique_ptr<trace_writer> writer = ctf_writer_new ();
  trace_data_save (dir, writer.get (), target_saves);
}

static void
tsave_command (char *args, int from_tty)
{
  int target_does_save = 0, ctf = 0;
  const char *filename = nullptr;
  char **argv = args != nullptr ? buildargv (args) : nullptr;
  struct cleanup *old = cleanup_push_argv_free (argv);
  for (char **a = argv; a != nullptr && *a != nullptr; a++)
    {
      if (strcmp (*a, "-r") == 0)
	target_does_save = 1;
      else if (strcmp (*a, "-ctf") == 0)
	ctf = 1;
      else if (**a == '-')
	raise_error ("unknown option `%s'", *a);
      else
	filename = *a;
    }
  // The last word that is not an option is taken as the name. A call without arguments leaves argv
  // null, skips the loop and ends here too.
  if (filename == nullptr)
    error_argument_required ("file in which to save trace data");
  if (ctf)
    trace_save_ctf (filename, target_does_save);
  else
    trace_save_tfile (filename, target_does_save);
  if (from_tty)
    stdout_printf ("Trace data saved to %s '%s'.\n",
		   ctf ? "directory" : "file", filename);
  // filename points into argv, so the array may be freed only after the message is printed.
  cleanup_run_to (old);
}

/* ------------------------------------------------------------------ */
/* The tfile target.  */

static struct target_vector tfile_ops;
static int trace_fd = -1;
static std::string trace_filename;
static off_t trace_frames_offset;
/* The size of the file when it was opened: every frame and block read
   lies inside it.  */
static off_t trace_file_size;
// Start and length of the selected frame's blocks, past its 6-byte header. They have a meaning
// only while a frame is selected, so the readers test current_traceframe_number first.
static off_t cur_offset;
static off_t cur_data_size;

// A made-up process number: a trace file has no live process, but the session still needs a
// process and a thread to show.
static const int tfile_pid = 1;

// Reads len bytes from the current position or raises an error, so callers never see a short read.
// A read interrupted by a signal is tried again.
static void
tfile_read_exact (void *buf, size_t len)
{
  size_t done = 0;
  while (done < len)
    {
      ssize_t n = read (trace_fd, (char *) buf + done, len - done);
      if (n < 0)
	{
	  if (errno == EINTR)
	    continue;
	  raise_system_error (trace_filename.c_str ());
	}
      if (n == 0)
	raise_error ("Premature end of file while reading trace file");
      done += (size_t) n;
    }
}

static void
tfile_seek (off_t offset)
{
  if (lseek (trace_fd, offset, SEEK_SET) < 0)
    raise_system_error (trace_filename.c_str ());
}

static ULONGEST
tfile_number (const kez_byte *p, int len)
{
  return bytes_to_unsigned (p, len, kezarch_byte_order (target_kezarch ()));
}

static void
tfile_target_close (struct target_vector *)
{
  if (trace_fd < 0)
    return;
  inferior_ptid = null_ptid;
  inferior_exit_silent (tfile_pid);
  close (trace_fd);
  trace_fd = -1;
  trace_filename.clear ();
  reset_trace_frame_context ();
  // The status held a pointer into trace_filename, which has just been cleared.
  trace_run_status ()->filename = nullptr;
}

static void
tfile_target_open (struct target_vector *ops, const char *arg, int from_tty)
{
  target_open_prepare (from_tty);
  if (arg == nullptr)
    raise_error ("No trace file specified.");
  char *expanded = tilde_expand (arg);
  std::string name = expanded;
  free (expanded);
  // A name counts as absolute with a leading slash or backslash, or with a colon in second place.
  // Others get the working directory in front, so the stored name does not depend on a later
  // change of directory.
  if (name[0] != '/' && name[0] != '\\'
      && !(name.size () >= 2 && name[1] == ':'))
    name = std::string (working_directory) + "/" + name;
  int fd = open (name.c_str (), O_RDONLY);
  if (fd < 0)
    raise_system_error (name.c_str ());

  struct stat st;
  if (fstat (fd, &st) != 0)
    {
      // close may change errno, and the message has to tell why fstat failed.
      int saved = errno;
      close (fd);
      errno = saved;
      raise_system_error (name.c_str ());
    }

  // tfile_target_close resets trace_fd and trace_filename, so the earlier target goes first and
  // the new values are stored after it.
  target_unpush (ops);
  trace_filename = name;
  trace_fd = fd;
  trace_file_size = st.st_size;

  char header[8];
  // The target is not on the stack yet, so a failure closes the descriptor by hand, both here and
  // after the comparison below.
  try
    {
      tfile_read_exact (header, 8);
    }
  catch (...)
    {
      close (trace_fd);
      trace_fd = -1;
      throw;
    }
  if (memcmp (header, "\x7fTRACE0\n", 8) != 0)
    {
      close (trace_fd);
      trace_fd = -1;
      raise_error ("File is not a valid trace file.");
    }

  target_push (ops);
  /* From here an error takes the half-opened target off the stack.  */
  struct cleanup *unpush = cleanup_push_target_unpush (ops);
  // Zero stands for no register block size seen yet, which is checked once the definitions are
  // read.
  trace_regblock_size = 0;
  struct trace_status *ts = trace_run_status ();
  ts->filename = trace_filename.c_str ();
  ts->running_known = 0;
  ts->running = 0;
  ts->stop_reason = trace_stop_reason_unknown;
  // Stays -1 unless the status line gives a count; any value of zero or less leads to the warning
  // about missing frames.
  ts->traceframe_count = -1;
  ts->buffer_free = 0;
  ts->disconnected_tracing = 0;
  ts->circular_buffer = 0;

  struct uploaded_tp *tps = nullptr;
  struct uploaded_tsv *tsvs = nullptr;
  try
    {
      // Counts each byte read, with the 8 of the header, to find where the frames start. With "R
      // 10" as the only definition, 8 + 5 + 1 gives 14.
      off_t offset = 8;
      std::string line;
      for (;;)
	{
	  char c;
	  tfile_read_exact (&c, 1);
	  offset++;
	  if (c != '\n')
	    {
	      line.push_back (c);
	      if (line.size () >= 1000)
		raise_error ("Excessively long lines in trace file");
	      continue;
	    }
	  if (line.empty ())
	    break;
	  if (line.compare (0, 2, "R ") == 0)
	    {
	      /* Each register block found in a frame is checked against the
		 frame; the size itself only has to be a size.  */
	      const char *digits = line.c_str () + 2;
	      // strtoul reports overflow through errno, so it is cleared first. Text without digits
	      // yields 0, which the check after the loop refuses.
	      errno = 0;
	      unsigned long size = strtoul (digits, nullptr, 16);
	      if (errno != 0 || size > (unsigned long) INT_MAX)
		raise_error ("Invalid register block size \"%s\" in trace "
			     "file",
			     digits);
	      trace_regblock_size = (int) size;
	    }
	  else if (line.compare (0, 7, "status ") == 0)
	    trace_status_parse (line.c_str () + 7, ts);
	  else if (line.compare (0, 3, "tp ") == 0)
	    tracepoint_def_parse (line.c_str () + 3, &tps);
	  else if (line.compare (0, 4, "tsv ") == 0)
	    tsv_def_parse (line.c_str () + 4, &tsvs);
	  else
	    emit_warning ("Ignoring trace file definition \"%s\"",
			  line.c_str ());
	  line.clear ();
	}
      trace_frames_offset = offset;
      if (trace_regblock_size == 0)
	raise_error ("No register block size recorded in trace file");
    }
  catch (...)
    {
      // Both lists still belong to this function, as they have not been merged. The rethrown error
      // then takes the target off the stack through the cleanup.
      uploaded_tps_free (&tps);
      uploaded_tsvs_free (&tsvs);
      throw;
    }
  cleanup_discard_to (unpush);
  /* The file records a finished run.  */
  ts->running_known = 1;
  ts->running = 0;

  inferior_mark_appeared (inferior_current (), tfile_pid);
  inferior_ptid = thread_id_from_pid (tfile_pid);
  thread_add_silent (inferior_ptid);

  if (ts->traceframe_count <= 0)
    emit_warning ("No traceframes present in this file.");
  merge_target_tsvs (&tsvs);
  merge_target_tracepoints (&tps);
  run_control->created_program_setup (ops, from_tty);
}

static void
tfile_target_info (struct target_vector *)
{
  stdout_printf ("\t`%s'\n", trace_filename.c_str ());
}

/* The address of the frame at OFFSET: the first location of the user
   tracepoint that made it.  */
static CORE_ADDR
tfile_frame_address (off_t offset)
{
  kez_byte num[2];
  // Moves the shared file position, so the caller must seek again before its next read.
  tfile_seek (offset);
  tfile_read_exact (num, 2);
  struct tracepoint *tp
    = tracepoint_by_target_number ((int) tfile_number (num, 2));
  if (tp != nullptr && tp->loc != nullptr)
    return tp->loc->address;
  return 0;
}

static void tfile_frame_check (int tfnum, off_t start, off_t data_size);

// Walks the frames from the first, as only the length in each header tells where the next begins.
// Type 0 wants the frame numbered num; the other types take the first match after the selected
// frame, which means from frame 0 when none is selected. Returns the frame's number, with its
// tracepoint in tpp, or -1 for both.
static int
tfile_frame_find (struct target_vector *, int type, int num, CORE_ADDR addr1,
		  CORE_ADDR addr2, int *tpp)
{
  if (num == -1 && type == 0)
    {
      if (tpp != nullptr)
	*tpp = -1;
      return -1;
    }
  off_t offset = trace_frames_offset;
  int tfnum = 0;
  int current = current_traceframe_number ();
  for (;;)
    {
      kez_byte head[6];
      tfile_seek (offset);
      /* The frames end with a tracepoint number of zero, which the
	 writer follows with two more zero bytes only.  */
      tfile_read_exact (head, 2);
      int tpnum = (int) tfile_number (head, 2);
      if (tpnum == 0)
	break;
      tfile_read_exact (head + 2, 4);
      off_t size = (off_t) tfile_number (head + 2, 4);
      // Compares the length with what the file has left after this header, so that a bad one is
      // caught before it is used to move on.
      if (size > trace_file_size - (offset + 6))
	raise_error ("Trace frame %d runs past the end of the trace file",
		     tfnum);
      bool found = false;
      if (type == 0)
	found = tfnum == num;
      else if (tfnum > current)
	{
	  CORE_ADDR addr;
	  switch (type)
	    {
	    case 1:
	      found = tfile_frame_address (offset) == addr1;
	      break;
	    case 2:
	      /* NUM is the number the target knows the tracepoint by:
		 "tfind tracepoint" has already mapped the user's number,
		 and the file's tracepoints may be numbered differently in
		 this session.  */
	      found = tpnum == num;
	      break;
	    case 3:
	      addr = tfile_frame_address (offset);
	      found = addr1 <= addr && addr <= addr2;
	      break;
	    case 4:
	      addr = tfile_frame_address (offset);
	      found = addr < addr1 || addr > addr2;
	      break;
	    default:
	      raise_internal_error (__FILE__, __LINE__, "unknown tfind type");
	    }
	}
      if (found)
	{
	  // Runs before the two positions change, so a malformed frame leaves those of the selected
	  // one as they were.
	  tfile_frame_check (tfnum, offset + 6, size);
	  cur_offset = offset + 6;
	  cur_data_size = size;
	  if (tpp != nullptr)
	    *tpp = tpnum;
	  return tfnum;
	}
      // A frame at 14 with 13 bytes of blocks puts the next one at 14 + 6 + 13 = 33.
      offset += 6 + size;
      tfnum++;
    }
  if (tpp != nullptr)
    *tpp = -1;
  return -1;
}

/* Calls WANT (type, position after the type byte) for each block of the
   DATA_SIZE bytes of blocks at START until it returns true: that
   position, or -1.  A block of unknown type, or one that runs past the
   end of the blocks, is an error.  */
template <typename F>
static off_t
tfile_walk_blocks_at (off_t start, off_t data_size, F want)
{
  off_t pos = 0;
  while (pos < data_size)
    {
      kez_byte type;
      // Seeks anew on each turn, because the callback may have moved the file position.
      tfile_seek (start + pos);
      tfile_read_exact (&type, 1);
      pos++;
      // The callback runs before the length of this block is checked, so one that reads the block
      // relies on tfile_frame_check having accepted the frame.
      if (want ((char) type, start + pos))
	return start + pos;
      off_t body;
      switch (type)
	{
	case 'R':
	  body = trace_regblock_size;
	  break;
	case 'V':
	  body = 12;
	  break;
	case 'M':
	  {
	    kez_byte len[2];
	    // The length lies in bytes 8 and 9 of the body, so ten bytes must be there before it is
	    // read. A block that holds 4 bytes of memory has a body of 14.
	    if (data_size - pos < 10)
	      raise_error ("Truncated memory block in trace frame");
	    tfile_seek (start + pos + 8);
	    tfile_read_exact (len, 2);
	    body = 10 + (off_t) tfile_number (len, 2);
	  }
	  break;
	default:
	  raise_error ("Unknown block type '%c' (0x%x) in trace frame", type,
		       type);
	}
      if (body > data_size - pos)
	raise_error ("Block of type '%c' runs past the end of its trace frame",
		     type);
      pos += body;
    }
  return -1;
}

/* The same over the blocks of the selected frame.  */
template <typename F>
static off_t
tfile_walk_blocks (F want)
{
  return tfile_walk_blocks_at (cur_offset, cur_data_size, want);
}

/* Raise an error unless the DATA_SIZE bytes at START, the blocks of frame
   TFNUM, are blocks of known kinds that each lie inside the frame, so
   that looking at the frame once it is selected reads only what is
   there.  */
static void
tfile_frame_check (int tfnum, off_t start, off_t data_size)
{
  struct exception_record rec;
  std::string message;
  // The callback accepts no block, so the walk goes through the whole frame and only its own
  // checks matter. The error is caught to be raised again with the frame number.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    tfile_walk_blocks_at (start, data_size,
			  [] (char, off_t) { return false; });
  });
  if (rec.reason != 0)
    {
      message = rec.message != nullptr ? rec.message : "";
      raise_error ("Trace frame %d is malformed: %s", tfnum, message.c_str ());
    }
}

// Stands in when the frame has no register block. All registers are first marked unavailable; then
// the pc alone is filled in from the tracepoint's address, provided that address is the only one
// the frame can come from.
static void
tracefile_infer_pc (struct regcache *regcache, int regno)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  int num_regs = kezarch_num_regs (arch);
  for (int r = 0; r < num_regs; r++)
    regcache_raw_supply (regcache, r, nullptr);
  int pc = kezarch_pc_regnum (arch);
  if (pc < 0 || (regno != -1 && regno != pc))
    return;
  struct tracepoint *tp
    = find_tracepoint_by_number (current_trace_tracepoint ());
  if (tp == nullptr || tp->loc == nullptr)
    return;
  if (tp->loc->next != nullptr)
    {
      emit_warning ("Tracepoint %d has multiple locations, cannot infer $pc",
		    tp->number);
      return;
    }
  // Stepping also makes frames at instructions after the tracepoint, so its address need not be
  // the pc.
  if (tp->step_count > 0)
    {
      emit_warning ("Tracepoint %d does while-stepping, cannot infer $pc",
		    tp->number);
      return;
    }
  std::vector<kez_byte> bytes (register_size (arch, pc));
  unsigned_to_bytes (bytes.data (), (int) bytes.size (),
		     kezarch_byte_order (arch), tp->loc->address);
  regcache_raw_supply (regcache, pc, bytes.data ());
}

static void
tfile_registers_supply (struct target_vector *, struct regcache *regcache,
			int regno)
{
  if (trace_regblock_size == 0 || current_traceframe_number () < 0)
    return;
  off_t pos
    = tfile_walk_blocks ([] (char type, off_t) { return type == 'R'; });
  if (pos < 0)
    {
      tracefile_infer_pc (regcache, regno);
      return;
    }
  std::vector<kez_byte> block (trace_regblock_size);
  tfile_seek (pos);
  tfile_read_exact (block.data (), block.size ());
  struct kezarch *arch = regcache_arch_of (regcache);
  int num_regs = kezarch_num_regs (arch);
  // Registers lie in the block one after another in number order. With a block of 20 bytes and
  // registers of 8, the third would span 16 to 24 and is supplied as unavailable.
  int offset = 0;
  for (int r = 0; r < num_regs; r++)
    {
      int size = register_size (arch, r);
      /* Registers the block does not hold are unavailable.  */
      int in_block = offset + size <= trace_regblock_size;
      // A register whose state is already known is left alone.
      if (regcache_register_status (regcache, r) == REG_UNKNOWN)
	{
	  if (regno == -1 || regno == r)
	    regcache_raw_supply (regcache, r,
				 in_block ? block.data () + offset : nullptr);
	  if (regno == r)
	    break;
	}
      // Grows for skipped registers as well, or those after them would be taken from the wrong
      // place.
      offset += size;
    }
}

static enum target_xfer_status
tfile_xfer_partial (struct target_vector *, enum target_object object,
		    const char *, kez_byte *readbuf, const kez_byte *writebuf,
		    ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (object != TARGET_OBJECT_MEMORY)
    return TARGET_XFER_E_IO;
  if (writebuf != nullptr)
    raise_error ("tfile_xfer_partial: trace file is read-only");
  // Without a selected frame there is no recorded memory, so the read goes to the read-only parts
  // of the program file.
  if (current_traceframe_number () < 0)
    return exec_read_partial_read_only (readbuf, offset, len, xfered_len);
  // The longest stretch from offset that no recorded block touches. For 0x100 bytes at 0x1000 with
  // a block at 0x1040 it shrinks to 0x40, so that neither the program file nor the unavailable
  // answer covers recorded bytes.
  ULONGEST limit = len;
  ULONGEST got = 0;
  tfile_walk_blocks ([&] (char type, off_t pos) {
    if (type != 'M')
      return false;
    kez_byte head[10];
    tfile_seek (pos);
    tfile_read_exact (head, 10);
    ULONGEST start = tfile_number (head, 8);
    ULONGEST blen = tfile_number (head + 8, 2);
    // Subtracting start instead of adding blen keeps the test right for a block that reaches the
    // top of the address space.
    if (start <= offset && offset - start < blen)
      {
	// A block may hold only the beginning: one of 0x20 bytes at 0xff0 gives 0x10 bytes for a
	// longer request at 0x1000, and xfered_len tells the caller so.
	got = std::min (len, start + blen - offset);
	tfile_seek (pos + 10 + (off_t) (offset - start));
	tfile_read_exact (readbuf, got);
	return true;
      }
    if (start > offset && start < offset + len)
      limit = std::min (limit, start - offset);
    return false;
  });
  if (got > 0)
    {
      *xfered_len = got;
      return TARGET_XFER_OK;
    }
  enum target_xfer_status res
    = exec_read_partial_read_only (readbuf, offset, limit, xfered_len);
  if (res == TARGET_XFER_OK)
    return res;
  *xfered_len = limit;
  return TARGET_XFER_UNAVAILABLE;
}

static int
tfile_variable_value (struct target_vector *, int tsvnum, LONGEST *val)
{
  int found = 0;
  if (current_traceframe_number () < 0)
    return 0;
  tfile_walk_blocks ([&] (char type, off_t pos) {
    if (type != 'V')
      return false;
    kez_byte v[12];
    tfile_seek (pos);
    tfile_read_exact (v, 12);
    if ((int) tfile_number (v, 4) == tsvnum)
      {
	*val = (LONGEST) tfile_number (v + 4, 8);
	found = 1;
      }
    // Goes on after a match, so if the frame holds the variable twice the later value counts.
    return false;
  });
  return found;
}

// The caller owns the result; traceframe_contents_get keeps it in its cache.
static struct traceframe_info *
tfile_traceframe_contents (struct target_vector *)
{
  if (current_traceframe_number () < 0)
    return nullptr;
  struct traceframe_info *info = new traceframe_info;
  try
    {
      tfile_walk_blocks ([&] (char type, off_t pos) {
	if (type == 'M')
	  {
	    kez_byte head[10];
	    tfile_seek (pos);
	    tfile_read_exact (head, 10);
	    info->memory.emplace_back (tfile_number (head, 8),
				       tfile_number (head + 8, 2));
	  }
	else if (type == 'V')
	  {
	    kez_byte num[4];
	    tfile_seek (pos);
	    tfile_read_exact (num, 4);
	    info->tvars.push_back ((int) tfile_number (num, 4));
	  }
	return false;
      });
    }
  catch (...)
    {
      delete info;
      throw;
    }
  return info;
}

// The status was parsed when the file was opened and there is nothing newer to ask, so the
// caller's record is left alone.
static int
tfile_get_trace_status (struct target_vector *, struct trace_status *)
{
  return -1;
}

static void
tfile_get_tracepoint_status (struct target_vector *, struct breakpoint *,
			     struct uploaded_tp *)
{
}

// Serves as to_has_registers too: without a selected frame there is neither a stack nor a register
// to show.
static int
tfile_has_stack (struct target_vector *)
{
  return current_traceframe_number () != -1;
}

// True even without a selected frame, as reads then fall back on the program file.
static int
tfile_has_memory (struct target_vector *)
{
  return 1;
}

static int
tfile_thread_alive (struct target_vector *, struct ptid)
{
  return 1;
}

void
_initialize_tracefile (void)
{
  install_top_cmd ("tsave", COMMAND_TRACEPOINTS, tsave_command,
		   "Save the trace data to a file.\n"
		   "Use the '-ctf' option to save the data to CTF format.\n"
		   "Use the '-r' option to direct the target to save directly "
		   "to the file,\nusing its own filesystem.");
}

void
_initialize_tracefile_tfile (void)
{
  // tfile_ops is static, so a method not set here is still null when the target is registered; the
  // fields are filled before that call.
  tfile_ops.to_shortname = "tfile";
  tfile_ops.to_longname = "Local trace dump file";
  tfile_ops.to_doc = "Use a trace file as a target.  Specify the filename "
		     "of the trace file.";
  tfile_ops.to_open = tfile_target_open;
  tfile_ops.to_close = tfile_target_close;
  tfile_ops.to_files_info = tfile_target_info;
  tfile_ops.to_fetch_registers = tfile_registers_supply;
  tfile_ops.to_xfer_partial = tfile_xfer_partial;
  tfile_ops.to_trace_find = tfile_frame_find;
  tfile_ops.to_get_trace_state_variable_value = tfile_variable_value;
  tfile_ops.to_get_trace_status = tfile_get_trace_status;
  tfile_ops.to_traceframe_info = tfile_traceframe_contents;
  tfile_ops.to_get_tracepoint_status = tfile_get_tracepoint_status;
  tfile_ops.to_has_all_memory = tfile_has_memory;
  tfile_ops.to_has_memory = tfile_has_memory;
  tfile_ops.to_has_stack = tfile_has_stack;
  tfile_ops.to_has_registers = tfile_has_stack;
  tfile_ops.to_thread_alive = tfile_thread_alive;
  tfile_ops.to_stratum = process_stratum;
  tfile_ops.to_magic = OPS_MAGIC;
  target_register_with_completer (&tfile_ops, file_name_completer);
}
