/* A target for the tests.  */
#include "test-target.h"

#include "event-loop.h"
#include "inferiors.h"
#include "notif.h"
#include "regcache.h"
#include "remote-utils.h"
#include "signals.h"
#include "target.h"
#include "tdesc.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

struct pending_event
{
  ptid id;
  target_waitstatus status;
};

std::vector<unsigned char> memory;
// Keyed by thread number without the process: both processes use 0x10 and 0x20, so a new process
// overwrites the registers of the last.
std::map<int, std::vector<unsigned char>> thread_regs;
// Events in the order tt_wait hands them out; starting, attaching and resuming append to the back.
std::deque<pending_event> events;
// Set by a continue that queues no event, so that tt_wait plays out the run itself; tt_wait clears
// it when the run ends.
bool running;
bool interrupted;
std::string last_resumes;
std::string last_argv;

/* In non-stop mode, events are announced through this pipe, which the
   event loop watches.  */
bool non_stop_mode;

/* The process runs "test-wrapper": its first continue ends in the trap of
   the program's start.  */
bool in_wrapper;
int event_pipe[2] = { -1, -1 };

ptid
thread_ptid (int pid, int tid)
{
  return thread_id_make (pid, tid, 0);
}

// Gives the process its two threads and resets registers and memory to known contents. The
// description's offsets and sizes are in bits, hence the divisions by 8: a 64-bit register number
// 3 becomes eight bytes of 3. The memory pattern repeats every 256 bytes, so the byte at offset
// 0x101 holds 1.
void
make_process (int pid, bool attached)
{
  process_info *p = process_add (pid, attached);
  p->tdesc = builtin_description (tdesc_amd64);
  const target_desc *d = p->tdesc;
  for (int tid : { 0x10, 0x20 })
    {
      thread_add (thread_ptid (pid, tid), nullptr);
      std::vector<unsigned char> block (d->registers_size);
      for (int n = 0; n < d->num_registers (); n++)
	memset (block.data () + d->reg_defs[n].offset / 8, n,
		d->reg_defs[n].size / 8);
      thread_regs[tid] = block;
    }
  memory.assign (test_memory_size, 0);
  for (int i = 0; i < test_memory_size - 0x1000; i++)
    memory[i] = (unsigned char) i;
}

void
remove_process (int pid)
{
  thread_for_each ([&] (thread_info *t) {
    if (thread_id_pid (t->id) == pid)
      thread_remove (t);
  });
  if (process_info *p = process_find (pid))
    process_remove (p);
}

// Records the arguments joined with "|", so "prog", "a" and "b" give "prog|a|b", and queues the
// first event for tt_wait.
int
tt_create_process (char **argv)
{
  last_argv.clear ();
  for (char **a = argv; *a != nullptr; a++)
    last_argv += std::string (a == argv ? "" : "|") + *a;
  in_wrapper = strcmp (argv[0], "test-wrapper") == 0;
  make_process (test_pid, false);
  target_waitstatus s{};
  s.kind = TARGET_WAITKIND_STOPPED;
  s.value.integer = KEZ_SIGNAL_TRAP;
  // The process is removed at once, but its exit event is still queued and its pid returned, so
  // the caller learns of the exit from tt_wait.
  if (strcmp (argv[0], "test-exit") == 0)
    {
      s.kind = TARGET_WAITKIND_EXITED;
      s.value.integer = 0;
      remove_process (test_pid);
    }
  events.push_back ({ thread_ptid (test_pid, 0x10), s });
  return test_pid;
}

int
tt_attach (unsigned long pid)
{
  if (pid != (unsigned long) test_attach_pid)
    return -1;
  make_process (test_attach_pid, true);
  target_waitstatus s{};
  s.kind = TARGET_WAITKIND_STOPPED;
  s.value.integer = KEZ_SIGNAL_STOP;
  events.push_back ({ thread_ptid (test_attach_pid, 0x10), s });
  return 0;
}

int
tt_kill (int pid)
{
  if (process_find (pid) == nullptr)
    return -1;
  remove_process (pid);
  return 0;
}

int
tt_detach (int pid)
{
  return tt_kill (pid);
}

void
tt_forget_process (int pid)
{
  remove_process (pid);
}

void
tt_wait_process_end (int)
{
}

int
tt_thread_alive (ptid id)
{
  return thread_find (id) != nullptr;
}

void
tt_resume (thread_resume *r, size_t n)
{
  /* Registers the debugger changed go back before the threads run.  */
  thread_for_each ([] (thread_info *t) { flush_thread_registers (t); });
  last_resumes.clear ();
  for (size_t i = 0; i < n; i++)
    {
      char buf[96];
      // Writes each request as pid.thread:kind and signal, with the thread in hex; two requests
      // may give "4242.10:c0;4242.20:c0". The kind indexes "cst", so its value must be 0, 1 or 2.
      snprintf (buf, sizeof buf, "%s%d.%x:%c%d", i ? ";" : "",
		thread_id_pid (r[i].thread), thread_id_lwp (r[i].thread),
		"cst"[r[i].kind], r[i].sig);
      last_resumes += buf;
    }

  // Steps are looked for before continues: the first step request with an existing thread queues
  // its trap and returns, and the other requests have no effect, even a continue earlier in the
  // array.
  for (size_t i = 0; i < n; i++)
    if (r[i].kind == resume_step)
      {
	ptid id = r[i].thread;
	if (thread_id_equal (id, minus_one_ptid) || thread_id_lwp (id) == 0)
	  id = current_thread->id;
	/* A request for a thread that does not exist resumes nothing.  */
	if (thread_find (id) == nullptr)
	  continue;
	std::vector<unsigned char> &block = thread_regs[thread_id_lwp (id)];
	const target_desc *d = builtin_description (tdesc_amd64);
	int rip = register_index (d, "rip");
	block[d->reg_defs[rip].offset / 8]++;
	target_waitstatus s{};
	s.kind = TARGET_WAITKIND_STOPPED;
	s.value.integer = KEZ_SIGNAL_TRAP;
	events.push_back ({ id, s });
	return;
      }

  bool resumes_any = false;
  for (size_t i = 0; i < n; i++)
    if (r[i].kind == resume_continue
	&& (thread_id_equal (r[i].thread, minus_one_ptid)
	    || thread_id_lwp (r[i].thread) == 0
	    || thread_find (r[i].thread) != nullptr))
      resumes_any = true;
  if (!resumes_any)
    return;

  // Checked before the exit code, so the first continue ends in the trap whatever the memory
  // holds. The flag is cleared, so the next continue takes the ordinary paths below.
  if (in_wrapper)
    {
      in_wrapper = false;
      target_waitstatus s{};
      s.kind = TARGET_WAITKIND_STOPPED;
      s.value.integer = KEZ_SIGNAL_TRAP;
      events.push_back ({ thread_ptid (test_pid, 0x10), s });
      return;
    }

  if (non_stop_mode && memory[test_memory_size - 1] != 0)
    {
      /* The process ends with the exit code, announced as an event.  */
      target_waitstatus s{};
      s.kind = TARGET_WAITKIND_EXITED;
      s.value.integer = memory[test_memory_size - 1];
      events.push_back ({ thread_id_from_pid (test_pid), s });
      (void) !write (event_pipe[1], "e", 1);
      return;
    }

  if (non_stop_mode)
    {
      /* Every thread stops at once, each with its own event.  */
      for (thread_info *t = all_threads.head; t != nullptr; t = t->next)
	{
	  target_waitstatus s{};
	  s.kind = TARGET_WAITKIND_STOPPED;
	  s.value.integer = KEZ_SIGNAL_INT;
	  // One pipe byte is written per event, matching the one that tt_wait reads for each event it
	  // returns.
	  events.push_back ({ t->id, s });
	  (void) !write (event_pipe[1], "e", 1);
	}
      return;
    }

  // Writing 7 to the last byte of memory makes the next continue queue an exit with status 7. With
  // zero there, no event is queued and tt_wait plays out the run.
  unsigned char code = memory[test_memory_size - 1];
  if (code != 0)
    {
      target_waitstatus s{};
      s.kind = TARGET_WAITKIND_EXITED;
      s.value.integer = code;
      events.push_back ({ thread_id_from_pid (test_pid), s });
      return;
    }
  running = true;
  interrupted = false;
}

// Queued events are handed out first, oldest first. With none queued, a run in progress is waited
// for, and without a run the answer is that nothing was resumed. Non-stop mode never waits for a
// run: an empty queue gives an "ignore" status at once.
ptid
tt_wait (ptid, target_waitstatus *status, int)
{
  if (non_stop_mode)
    {
      char c;
      if (events.empty () || read (event_pipe[0], &c, 1) != 1)
	{
	  status->kind = TARGET_WAITKIND_IGNORE;
	  return null_ptid;
	}
    }
  if (!events.empty ())
    {
      pending_event e = events.front ();
      events.pop_front ();
      *status = e.status;
      return e.id;
    }
  if (!running)
    {
      status->kind = TARGET_WAITKIND_NO_RESUMED;
      return null_ptid;
    }
  /* Runs until interrupted, in slices, as a real target waits.  */
  auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (5);
  // The loop ends early only through the flag that tt_request_interrupt sets, so check_interrupt
  // is called between the short sleeps to let the stub notice a request meanwhile.
  while (!interrupted && std::chrono::steady_clock::now () < deadline)
    {
      check_interrupt ();
      std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
  running = false;
  status->kind = TARGET_WAITKIND_STOPPED;
  /* A run that nobody interrupted ends with a stop without signal.  */
  status->value.integer = interrupted ? KEZ_SIGNAL_INT : KEZ_SIGNAL_0;
  return all_threads.head != nullptr ? all_threads.head->id : null_ptid;
}

void
tt_fetch_registers (regcache *cache, int)
{
  int tid = thread_id_lwp (current_thread->id);
  store_register_block (cache, thread_regs[tid].data ());
  if (tid == 0x20)
    {
      const target_desc *d = cache->tdesc;
      // The whole block was stored above, so these registers have to be withdrawn afterwards; the
      // null value marks them unavailable.
      for (int n = register_index (d, "st0"); n <= register_index (d, "fop");
	   n++)
	store_register_value (cache, n, nullptr);
    }
}

// The current thread decides whose block is overwritten, so the caller must have selected the
// right thread first.
void
tt_store_registers (regcache *cache, int)
{
  int tid = thread_id_lwp (current_thread->id);
  memcpy (thread_regs[tid].data (), cache->registers,
	  cache->tdesc->registers_size);
}

/* Whether [ADDR, ADDR + LEN) lies in the test memory, without letting the
   sum wrap past the top of the address space.  */
bool
in_range (CORE_ADDR addr, int len)
{
  if (len < 0 || addr < test_memory_base)
    return false;
  // For example, 2 bytes at 0x1fffe give offset 0xfffe and just fit in the 2 bytes left, while 3
  // bytes are refused. An empty range right at the end is accepted.
  CORE_ADDR offset = addr - test_memory_base;
  CORE_ADDR size = (CORE_ADDR) test_memory_size;
  return offset <= size && (CORE_ADDR) len <= size - offset;
}

int
tt_read_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (!in_range (addr, len))
    return -1;
  memcpy (buf, memory.data () + (addr - test_memory_base), len);
  return 0;
}

int
tt_write_memory (CORE_ADDR addr, const unsigned char *buf, int len)
{
  if (!in_range (addr, len))
    return -1;
  memcpy (memory.data () + (addr - test_memory_base), buf, len);
  return 0;
}

void
tt_request_interrupt ()
{
  interrupted = true;
}

/* What the symbol look-ups answered, for "test-symbols".  */
std::string symbol_results;

// Appends name=result:address for each look-up, with the address in hex: a result of 1 with
// address 0x1000 gives "main=1:1000". The text keeps growing if this runs again.
void
tt_look_up_symbols ()
{
  for (const char *name : { "main", "main", "missing" })
    {
      CORE_ADDR address = 0;
      int r = ask_symbol_address (name, &address, true);
      char buf[96];
      snprintf (buf, sizeof buf, "%s%s=%d:%lx",
		symbol_results.empty () ? "" : ";", name, r,
		(unsigned long) address);
      symbol_results += buf;
    }
}

int
tt_monitor_command (char *command)
{
  if (strcmp (command, "test-symbols") == 0)
    {
      send_console_output (symbol_results.c_str ());
      return 1;
    }
  if (strcmp (command, "test-reloc") == 0)
    {
      CORE_ADDR to = 0x2000;
      int r = ask_relocation (&to, 0x1000);
      char buf[64];
      snprintf (buf, sizeof buf, "%d %lx", r, (unsigned long) to);
      send_console_output (buf);
      return 1;
    }
  if (strcmp (command, "test-resumes") == 0)
    {
      send_console_output (last_resumes.c_str ());
      return 1;
    }
  if (strcmp (command, "test-argv") == 0)
    {
      send_console_output (last_argv.c_str ());
      return 1;
    }
  return 0;
}

// Returns 1 with an address made from the thread number, 0x7ff0020 for thread 0x20, or 0 for an
// unknown thread, leaving ADDRESS untouched.
int
tt_tib_address (ptid id, CORE_ADDR *address)
{
  if (thread_find (id) == nullptr)
    return 0;
  *address = 0x7ff0000 + thread_id_lwp (id);
  return 1;
}

target_ops
make_table ()
{
  // Operations not set here stay null; the tables for non-stop mode and for transfers fill in some
  // of them.
  target_ops t{};
  t.create_process = tt_create_process;
  t.attach = tt_attach;
  t.kill = tt_kill;
  t.detach = tt_detach;
  t.forget_process = tt_forget_process;
  t.wait_process_end = tt_wait_process_end;
  t.thread_alive = tt_thread_alive;
  t.resume = tt_resume;
  t.wait = tt_wait;
  t.fetch_registers = tt_fetch_registers;
  t.store_registers = tt_store_registers;
  t.read_memory = tt_read_memory;
  t.write_memory = tt_write_memory;
  t.request_interrupt = tt_request_interrupt;
  t.look_up_symbols = tt_look_up_symbols;
  t.monitor_command = tt_monitor_command;
  t.tib_address = tt_tib_address;
  return t;
}

int
tt_supports_non_stop ()
{
  return 1;
}

int
tt_is_thread_stopped (thread_info *thread)
{
  return thread->last_status.kind != TARGET_WAITKIND_IGNORE;
}

int
tt_switch_non_stop (int on)
{
  // The pipe is made and registered with the event loop only once, then kept when the mode is
  // switched off and on again.
  if (on && event_pipe[0] < 0)
    {
      if (pipe (event_pipe) != 0)
	return -1;
      watch_socket (event_pipe[0], serve_target_event, nullptr);
    }
  non_stop_mode = on;
  return 0;
}

/* A piece of DOC at OFFSET for the transfer operations.  */
int
doc_piece (const std::string &doc, CORE_ADDR offset, unsigned char *buf,
	   unsigned len)
{
  // An offset right at the end gives 0 bytes, the end of the document; only one beyond it is an
  // error. Of the 8 bytes of "exec-map", offset 5 gives "map", 8 gives nothing and 9 gives -1.
  if (offset > doc.size ())
    return -1;
  size_t n = std::min ((size_t) len, doc.size () - offset);
  memcpy (buf, doc.data () + offset, n);
  return (int) n;
}

int
tt_read_auxv (CORE_ADDR offset, unsigned char *buf, unsigned len)
{
  std::string auxv;
  for (int i = 0; i < 40; i++)
    auxv += (char) (0xa0 + i);
  return doc_piece (auxv, offset, buf, len);
}

int
tt_transfer_loadmap (const char *annex, CORE_ADDR offset, unsigned char *buf,
		     unsigned len)
{
  if (strcmp (annex, "exec") != 0)
    return -1;
  return doc_piece ("exec-map", offset, buf, len);
}

int
tt_transfer_libraries_svr4 (const char *, unsigned char *readbuf,
			    const unsigned char *, CORE_ADDR offset, int len)
{
  return doc_piece ("<library-list-svr4 version=\"1.0\"/>\n", offset, readbuf,
		    len);
}

int
tt_transfer_osdata (const char *annex, unsigned char *readbuf,
		    const unsigned char *, CORE_ADDR offset, int len)
{
  return doc_piece (std::string ("<osdata type=\"") + annex + "\"/>\n", offset,
		    readbuf, len);
}

unsigned char siginfo[16];

int
tt_transfer_siginfo (const char *, unsigned char *readbuf,
		     const unsigned char *writebuf, CORE_ADDR offset, int len)
{
  if (offset > sizeof siginfo)
    return -1;
  // Transfers are cut off at the end of the 16 bytes: 8 bytes at offset 12 move only 4. What is
  // written stays for later reads.
  int n = std::min (len, (int) (sizeof siginfo - offset));
  if (writebuf != nullptr)
    memcpy (siginfo + offset, writebuf, n);
  else
    memcpy (readbuf, siginfo + offset, n);
  return n;
}

int
tt_transfer_spu (const char *annex, unsigned char *readbuf,
		 const unsigned char *writebuf, CORE_ADDR offset, int len)
{
  if (writebuf != nullptr)
    return len;
  return doc_piece (std::string ("spu:") + annex, offset, readbuf, len);
}

int
tt_supports_btrace ()
{
  return 1;
}

} // namespace

// Defined outside the unnamed namespace, since a type inside it would differ from the one in the
// operation table's signatures. tt_enable_btrace allocates it and tt_disable_btrace frees it, so a
// handle must not be used after it is disabled.
struct btrace_target_info
{
  ptid id;
};

namespace
{

btrace_target_info *
tt_enable_btrace (ptid id)
{
  return new btrace_target_info{ id };
}

int
tt_disable_btrace (btrace_target_info *info)
{
  delete info;
  return 0;
}

int
tt_read_btrace (btrace_target_info *, text_buffer *buffer, int type)
{
  if (type == 2)
    {
      buffer->text = "E.Delta not available.";
      return -1;
    }
  if (type == 1)
    buffer->text = "<btrace version=\"1.0\"/>\n";
  else
    {
      buffer->text = "<btrace version=\"1.0\">\n";
      // The opening line is 23 bytes and each block 9, so the loop stops at 293; trimming to 290
      // leaves room for the 10 bytes of the closing line, 300 in all.
      while (buffer->text.size () < 290)
	buffer->text += "<block/>\n";
      buffer->text.resize (290);
      buffer->text += "</btrace>\n";
    }
  return 0;
}

} // namespace

const target_ops *
test_target ()
{
  // Built on the first call and kept for the whole run, so callers may hold on to the pointer.
  static const target_ops table = make_table ();
  return &table;
}

const target_ops *
test_target_non_stop ()
{
  // Starts from the common table, so the operations not replaced here are the same functions,
  // working on the same memory, registers and event queue.
  static const target_ops table = [] {
    target_ops t = make_table ();
    t.supports_non_stop = tt_supports_non_stop;
    t.switch_non_stop = tt_switch_non_stop;
    t.is_thread_stopped = tt_is_thread_stopped;
    return t;
  }();
  return &table;
}

const target_ops *
test_target_transfers ()
{
  static const target_ops table = [] {
    target_ops t = make_table ();
    t.read_auxv = tt_read_auxv;
    t.transfer_loadmap = tt_transfer_loadmap;
    t.transfer_libraries_svr4 = tt_transfer_libraries_svr4;
    t.transfer_osdata = tt_transfer_osdata;
    t.transfer_siginfo = tt_transfer_siginfo;
    t.transfer_spu = tt_transfer_spu;
    t.supports_btrace = tt_supports_btrace;
    t.enable_btrace = tt_enable_btrace;
    t.disable_btrace = tt_disable_btrace;
    t.read_btrace = tt_read_btrace;
    return t;
  }();
  return &table;
}
