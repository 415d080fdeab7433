/* A process-stratum target for the unit tests: memory the test controls
   byte by byte, registers that are neither fetched nor stored anywhere,
   and a record of the memory requests it answered.  */
#ifndef KEZ_TESTS_TEST_TARGET_H
#define KEZ_TESTS_TEST_TARGET_H

#include "defs.h"
#include "inferior.h"
#include "target.h"
#include "dcache.h"
#include "top.h"
#include "utils.h"
#include "common/thread-identity.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_target
{

struct state
{
  /* The readable (and writable) bytes; every other address fails.  */
  std::map<CORE_ADDR, kez_byte> memory;
  /* Addresses that read but refuse writes.  */
  std::map<CORE_ADDR, bool> read_only;
  /* Each memory request: (offset, length, is_write).  */
  struct request
  {
    ULONGEST offset;
    ULONGEST len;
    bool write;
  };
  std::vector<request> requests;
  /* The contents of every other object kind, whatever the annex.  */
  std::string object;
  /* The most bytes one transfer moves (0: no limit).  */
  ULONGEST max_chunk = 0;
  int closed = 0;
  /* Whether the process has registers and a stack to show.  */
  bool frames = true;
};

inline struct state &
get (void)
{
  static struct state s;
  return s;
}

inline enum target_xfer_status
xfer_partial (struct target_vector *, enum target_object object, const char *,
	      kez_byte *readbuf, const kez_byte *writebuf, ULONGEST offset,
	      ULONGEST len, ULONGEST *xfered_len)
{
  struct state &s = get ();
  if (object != TARGET_OBJECT_MEMORY)
    {
      if (readbuf == nullptr || object == TARGET_OBJECT_AUXV)
	return TARGET_XFER_E_IO;
      if (offset >= s.object.size ())
	return TARGET_XFER_EOF;
      ULONGEST n = std::min<ULONGEST> (len, s.object.size () - offset);
      if (s.max_chunk != 0 && n > s.max_chunk)
	n = s.max_chunk;
      memcpy (readbuf, s.object.data () + offset, n);
      *xfered_len = n;
      return TARGET_XFER_OK;
    }
  s.requests.push_back ({ offset, len, writebuf != nullptr });
  if (s.max_chunk != 0 && len > s.max_chunk)
    len = s.max_chunk;
  ULONGEST done = 0;
  for (; done < len; done++)
    {
      auto it = s.memory.find (offset + done);
      if (it == s.memory.end ())
	break;
      if (writebuf != nullptr)
	{
	  if (s.read_only.count (offset + done))
	    break;
	  it->second = writebuf[done];
	}
      else
	readbuf[done] = it->second;
    }
  if (done == 0)
    return TARGET_XFER_E_IO;
  *xfered_len = done;
  return TARGET_XFER_OK;
}

inline int
yes (struct target_vector *)
{
  return 1;
}

inline int
has_frames (struct target_vector *)
{
  return get ().frames;
}

inline int
has_execution (struct target_vector *, struct ptid ptid)
{
  return !thread_id_equal (ptid, null_ptid);
}

inline void
registers_nothing (struct target_vector *, struct regcache *, int)
{
}

inline void
prepare_nothing (struct target_vector *, struct regcache *)
{
}

inline struct address_space *
thread_address_space (struct target_vector *, struct ptid)
{
  static struct address_space aspace = { 99, { nullptr, 0 } };
  return &aspace;
}

inline void
files_info (struct target_vector *)
{
  stdout_printf_paged ("\tprocess memory\n");
}

inline void
close (struct target_vector *)
{
  get ().closed++;
}

inline struct target_vector *
ops (void)
{
  static struct target_vector t;
  static bool done;
  if (!done)
    {
      done = true;
      t.to_shortname = "test";
      t.to_longname = "Test process";
      t.to_doc = "A test process.";
      t.to_stratum = process_stratum;
      t.to_xfer_partial = xfer_partial;
      t.to_has_all_memory = yes;
      t.to_has_memory = yes;
      t.to_has_stack = has_frames;
      t.to_has_registers = has_frames;
      t.to_has_execution = has_execution;
      t.to_fetch_registers = registers_nothing;
      t.to_store_registers = registers_nothing;
      t.to_prepare_to_store = prepare_nothing;
      t.to_thread_address_space = thread_address_space;
      t.to_close = close;
      t.to_files_info = files_info;
      t.to_magic = OPS_MAGIC;
      complete_target_initialization (&t);
    }
  return &t;
}

/* A test process named SHORTNAME whose methods are those of ops () as
   CHANGE changes them; made once for each call site, whose CHANGE is a
   type of its own.  */
template <typename Change>
inline struct target_vector *
variant (const char *shortname, Change change)
{
  static struct target_vector t = [&] () {
    struct target_vector v = *ops ();
    v.to_shortname = shortname;
    change (v);
    return v;
  }();
  return &t;
}

/* Empty memory for a new test process.  The data cache still holds what
   was read of the old memory, and a thread of the same number would be
   served those bytes: the debugger never learns that the memory was
   replaced, as it would by running or stopping the process, so the cache
   is emptied here.  */
inline void
reset (void)
{
  get () = state ();
  target_dcache_invalidate_current ();
}

/* Push the test target with empty memory.  */
inline void
push (void)
{
  reset ();
  target_push (ops ());
}

inline void
pop (void)
{
  target_unpush (ops ());
}

/* Fill [ADDR, ADDR + LEN) with BYTE + offset.  */
inline void
fill (CORE_ADDR addr, ULONGEST len, kez_byte first = 0)
{
  for (ULONGEST i = 0; i < len; i++)
    get ().memory[addr + i] = (kez_byte) (first + i);
}

/* The short names of the targets on the stack, from the top.  */
inline std::string
stack_names (void)
{
  std::string names;
  for (struct target_vector *t = target_stack; t != nullptr; t = t->beneath)
    names += std::string (names.empty () ? "" : " ") + t->to_shortname;
  return names;
}

/* Program space 1 with inferior 1, made once per test program after the
   modules have registered their data slots.  */
inline void
spaces_setup (void)
{
  if (current_program_space == nullptr)
    {
      targets_init ();
      program_space_init ();
      inferiors_init ();
    }
}

/* Inferior 1 current again, with its program space and no thread
   selected, and the inferiors without a process that a test added (for
   the processes a target reported) removed, as "remove-inferiors" does:
   for a test that leaves them behind.  */
inline void
inferiors_reset (void)
{
  struct inferior *first = find_inferior_by_number (1);
  if (first == nullptr)
    return;
  set_current_inferior (first);
  set_current_program_space (first->pspace);
  inferior_ptid = null_ptid;
  std::string others;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf != first && inf->pid == 0)
      others += " " + std::to_string (inf->num);
  if (!others.empty ())
    {
      std::string command = "remove-inferiors" + others;
      run_command_line (&command[0], 0);
    }
}

} // namespace test_target

#endif
