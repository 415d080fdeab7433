/* Full process record and replay over a small test machine: each
   instruction at pc P stores the byte P & 0xff at DATA + (P - CODE) and
   advances the pc by one.  The test architecture's process-record
   function logs the pc and that byte, as a real one logs what an
   instruction changes.  Recording, replay in both directions, goto,
   bookmarks, the buffer limit, user writes and the saved log's file
   format are checked.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "inferior.h"
#include "infrun.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "osabi.h"
#include "record.h"
#include "record-full.h"
#include "regcache.h"
#include "target.h"
#include "thread.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

// The low byte of CODE is zero, so the instruction at CODE + n stores plain n at DATA + n: at
// 0x400002 it writes 2 to 0x1002. The first instruction therefore writes 0 over a 0, and only the
// pc shows that it ran.
const CORE_ADDR CODE = 0x400000;
const CORE_ADDR DATA = 0x1000;
const int PID = 4711;

// The target and recording hooks below are plain functions that get no fixture, so the machine's
// state lives at namespace scope. SetUp rebuilds it for each test.
struct kezarch *machine_arch;
int pc_regnum;
/* Every raw register of the machine, 64 bytes each.  */
std::vector<kez_byte> machine_regs;
bool machine_step;

// Reads the machine's own register bytes and not a register cache, so the answer is right even
// while a cache is stale.
ULONGEST
machine_pc (void)
{
  return bytes_to_unsigned (&machine_regs[pc_regnum * 64], 8,
			    BFD_ENDIAN_LITTLE);
}

// The requested register number is ignored: one request supplies the whole set from the 64-byte
// slots.
void
machine_fetch (struct target_vector *, struct regcache *regcache, int)
{
  for (int i = 0; i < kezarch_num_regs (machine_arch); i++)
    regcache_raw_supply (regcache, i, &machine_regs[i * 64]);
}

// A negative number stores every register. For one register the others are skipped, so that a
// cache which does not hold them yet cannot overwrite their slots.
void
machine_store (struct target_vector *, struct regcache *regcache, int regno)
{
  for (int i = 0; i < kezarch_num_regs (machine_arch); i++)
    if (regno < 0 || regno == i)
      regcache_raw_collect (regcache, i, &machine_regs[i * 64]);
}

// Nothing executes here. The instruction is carried out in machine_wait, so one wait runs one
// instruction even when the resume asked to continue.
void
machine_resume (struct target_vector *, struct ptid, int step, int)
{
  machine_step = step;
}

/* Execute one instruction.  */
struct ptid
machine_wait (struct target_vector *, struct ptid,
	      struct target_waitstatus *status, int)
{
  // Both the address and the byte to store come from the pc as it was before the instruction, so
  // it is read before the register is advanced.
  ULONGEST pc = machine_pc ();
  test_target::get ().memory[DATA + (pc - CODE)] = (kez_byte) pc;
  unsigned_to_bytes (&machine_regs[pc_regnum * 64], 8, BFD_ENDIAN_LITTLE,
		     pc + 1);
  // The pc changed behind the caches' back. Without this a cached register would still give the
  // old pc, and the next instruction would be logged at the wrong address.
  invalidate_all_regcaches ();
  status->kind = TARGET_WAITKIND_STOPPED;
  status->value.sig = KEZ_SIGNAL_TRAP;
  return inferior_ptid;
}

/* One ELF note of a kind no reader knows: name "KEZ", no contents.  */
const char note_bytes[] = "\x04\0\0\0"
			  "\0\0\0\0"
			  "\x99\x09\0\0"
			  "KEZ";

char *
machine_notes (struct target_vector *, struct bfd *, int *size)
{
  *size = sizeof note_bytes;
  // The size of the array includes the literal's closing zero, which is the fourth byte of the
  // name, so 16 bytes are copied: three four-byte words and the name. The caller receives a heap
  // copy, never the constant array.
  char *data = (char *) mem_alloc_checked (sizeof note_bytes);
  memcpy (data, note_bytes, sizeof note_bytes);
  return data;
}

// Reports the one region that SetUp clears, 16 bytes at DATA, and hands the callback's result back
// unchanged. The addresses at CODE are not reported, so a saved core file gets its memory contents
// from DATA alone.
int
machine_regions (struct target_vector *, find_memory_region_ftype *func,
		 void *data)
{
  return func (DATA, 16, 1, 1, 0, 1, data);
}

// Runs before the instruction does, while the pc and the byte still have their old values, which
// is what makes undoing possible. The order register, memory, end is the order the saved file is
// checked for below. If either entry fails, -1 is returned and no end entry closes the
// instruction.
int
machine_record (struct kezarch *, struct regcache *regcache, CORE_ADDR pc)
{
  if (record_full_log_register (regcache, pc_regnum) != 0
      || record_full_log_memory (DATA + (pc - CODE), 1) != 0)
    return -1;
  return record_full_log_end ();
}

// The vector is static because the target stack keeps using it after the call. Each call copies
// the test target's operations afresh and then replaces the ones the machine handles itself; the
// rest, memory access among them, stay with the test target.
struct target_vector *
machine_ops (void)
{
  static struct target_vector t;
  t = *test_target::ops ();
  t.to_shortname = "machine";
  t.to_fetch_registers = machine_fetch;
  t.to_store_registers = machine_store;
  t.to_resume = machine_resume;
  t.to_wait = machine_wait;
  t.to_make_corefile_notes = machine_notes;
  t.to_find_memory_regions = machine_regions;
  return &t;
}

// Each test starts with the machine at CODE, zeroed data, one thread and no recording; the tests
// give the "record" command themselves.
class RecordFullTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    test_streams_init ();
    machine_arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    ASSERT_NE (machine_arch, nullptr);
    set_target_kezarch (machine_arch);
    // The hook sits on the architecture object and not on the target, so popping the targets does
    // not remove it; TearDown clears it separately.
    set_kezarch_process_record (machine_arch, machine_record);
    pc_regnum = kezarch_pc_regnum (machine_arch);
    // Assigning, not just resizing, also clears the values an earlier test left. It needs the
    // architecture, which gives the number of registers, and must come before the pc is written
    // into its slot.
    machine_regs.assign (kezarch_num_regs (machine_arch) * 64, 0);
    unsigned_to_bytes (&machine_regs[pc_regnum * 64], 8, BFD_ENDIAN_LITTLE,
		       CODE);

    test_target::reset ();
    test_target::get ().frames = false;
    test_target::fill (DATA, 16, 0);
    // The tests recognise an undone store by the zero that comes back, so each byte has to start
    // as zero.
    for (CORE_ADDR a = DATA; a < DATA + 16; a++)
      test_target::get ().memory[a] = 0;
    target_push (machine_ops ());
    inferior_mark_appeared (inferior_current (), PID);
    inferior_ptid = thread_id_make (PID, PID, 0);
    thread_add_silent (inferior_ptid);
    // The registers were filled in directly, so anything cached before this point is dropped and
    // the first read goes to machine_fetch.
    invalidate_all_regcaches ();
    execution_direction_set (0);
  }
  // Some tests end while still recording. Popping every target takes the record target off along
  // with the machine, and taking the captured output keeps leftover text out of the next test.
  void
  TearDown () override
  {
    execution_direction_set (0);
    pop_all_targets ();
    set_kezarch_process_record (machine_arch, nullptr);
    thread_list_clear ();
    inferior_ptid = null_ptid;
    inferior_current ()->pid = 0;
    test_stdout_take ();
    test_stderr_take ();
  }

  /* Resume and wait once in DIRECTION (1 reverse); the wait kind.  */
  int
  move (int reverse, int step = 1)
  {
    // The direction is global and the resume has no argument for it, so it must be set first. It
    // is put back to forward after the wait, so that commands run between moves are not taken as
    // reverse ones.
    execution_direction_set (reverse);
    // The calls go through current_target, so once recording is on the record target gets them
    // before the machine does.
    current_target.to_resume (&current_target, inferior_ptid, step,
			      KEZ_SIGNAL_0);
    struct target_waitstatus ws;
    current_target.to_wait (&current_target, inferior_ptid, &ws, 0);
    execution_direction_set (0);
    invalidate_all_regcaches ();
    return ws.kind;
  }

  ULONGEST
  pc ()
  {
    return regcache_read_pc (current_thread_regcache ());
  }

  // Reads the test target's memory directly, past the target stack, so it shows what the machine
  // really holds. Four bytes cover three executed instructions and one that never ran.
  std::string
  data ()
  {
    std::string d;
    for (CORE_ADDR a = DATA; a < DATA + 4; a++)
      d.push_back ((char) test_target::get ().memory[a]);
    return d;
  }
};

TEST_F (RecordFullTest, RecordReplayBackwardsAndForwards)
{
  EXPECT_EQ (test_command ("record"), "");
  EXPECT_EQ (test_command ("record full"),
	     "The process is already being recorded.  Use \"record stop\" to "
	     "stop recording first.");
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (move (0), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (pc (), CODE + 3);
  EXPECT_EQ (data (), std::string ("\x00\x01\x02\x00", 4));
  EXPECT_EQ (test_command ("info record"),
	     "Active record target: record-full\n"
	     "Record mode:\n"
	     "Lowest recorded instruction number is 1.\n"
	     "Highest recorded instruction number is 3.\n"
	     "Log contains 3 instructions.\n"
	     "Max logged instructions is 200000.\n");

  /* One instruction back undoes the third store.  */
  EXPECT_EQ (move (1), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (pc (), CODE + 2);
  EXPECT_EQ (data (), std::string ("\x00\x01\x00\x00", 4));
  // The current number is that of the last instruction still in effect: of three recorded, the
  // third was undone, which leaves 2.
  std::string info = test_command ("info record");
  EXPECT_NE (info.find ("Replay mode:\n"), std::string::npos) << info;
  EXPECT_NE (info.find ("Current instruction number is 2.\n"),
	     std::string::npos)
    << info;

  /* Continuing backwards runs out of history at the start.  */
  EXPECT_EQ (move (1, 0), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ (pc (), CODE);
  EXPECT_EQ (data (), std::string (4, '\0'));
  // At the start of the log even a single step has nothing to undo, so it reports the end of the
  // history and not an ordinary stop.
  EXPECT_EQ (move (1), TARGET_WAITKIND_NO_HISTORY);

  /* Forward replay restores the recorded stores without running.  */
  EXPECT_EQ (move (0), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (pc (), CODE + 1);
  // Continuing replays instructions 2 and 3 and halts at the end of the log. Had it gone on to run
  // the machine, the pc would have passed CODE + 3.
  EXPECT_EQ (move (0, 0), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ (pc (), CODE + 3);
  EXPECT_EQ (data (), std::string ("\x00\x01\x02\x00", 4));
}

TEST_F (RecordFullTest, GotoAndBookmarks)
{
  test_command ("record");
  for (int i = 0; i < 3; i++)
    move (0);
  // Being at the live end of the log does not count as replaying, although there is history behind
  // it.
  EXPECT_EQ (current_target.to_record_is_replaying (&current_target), 0);

  test_run_caught (
    [] () { current_target.to_goto_record_begin (&current_target); });
  EXPECT_NE (test_stdout_take ().find ("Go backward to insn number 0\n"),
	     std::string::npos);
  EXPECT_EQ (pc (), CODE);
  // Number 0 is the position before the first instruction, where the previous goto left the
  // program. Number 9 lies beyond the three recorded.
  EXPECT_EQ (test_error_of (
	       [] () { current_target.to_goto_record (&current_target, 0); }),
	     "Already at target insn.");
  EXPECT_EQ (test_error_of (
	       [] () { current_target.to_goto_record (&current_target, 9); }),
	     "Target insn not found.");

  test_run_caught ([] () { record_goto ("2"); });
  EXPECT_NE (test_stdout_take ().find ("Go forward to insn number 2\n"),
	     std::string::npos);
  EXPECT_EQ (pc (), CODE + 2);
  EXPECT_EQ (data (), std::string ("\x00\x01\x00\x00", 4));

  // The bookmark is the current instruction number as text. It is allocated for the caller, who
  // frees it below once the last goto has used it.
  kez_byte *mark
    = current_target.to_get_bookmark (&current_target, nullptr, 0);
  ASSERT_NE (mark, nullptr);
  EXPECT_STREQ ((char *) mark, "2");
  test_run_caught (
    [] () { current_target.to_goto_record_end (&current_target); });
  EXPECT_EQ (pc (), CODE + 3);
  test_run_caught (
    [&] () { current_target.to_goto_bookmark (&current_target, mark, 0); });
  EXPECT_EQ (pc (), CODE + 2);
  // An opening quote needs a closing one, even around a number that exists.
  EXPECT_EQ (test_error_of ([] () {
	       current_target.to_goto_bookmark (&current_target,
						(kez_byte *) "'2", 0);
	     }),
	     "Unbalanced quotes: '2");
  mem_free (mark);

  /* Deleting the log after the position ends the replay.  */
  test_stdout_take ();
  // At position 2 of 3 this removes only instruction 3. The position is then the end of the log,
  // so the mode changes from replay to record and a second delete finds nothing to remove.
  EXPECT_EQ (test_command ("record delete"), "");
  std::string info = test_command ("info record");
  EXPECT_NE (info.find ("Record mode:\n"), std::string::npos) << info;
  EXPECT_NE (info.find ("Log contains 2 instructions.\n"), std::string::npos)
    << info;
  EXPECT_EQ (test_command ("record delete"),
	     "Already at end of record list.\n");

  EXPECT_EQ (test_command ("record stop"),
	     "Process record is stopped and all execution logs are "
	     "deleted.\n");
  EXPECT_EQ (test_command ("info record"),
	     "No record target is currently active.\n");
}

// With room for two, the third instruction pushes out the first. The others keep their numbers, so
// the lowest becomes 2 and the start of the history is the state before instruction 2, with the pc
// at CODE + 1.
TEST_F (RecordFullTest, LimitDropsTheOldestInstructions)
{
  test_command ("set record full insn-number-max 2");
  test_command ("set record full stop-at-limit off");
  test_command ("record");
  for (int i = 0; i < 3; i++)
    move (0);
  std::string info = test_command ("info record");
  EXPECT_NE (info.find ("Lowest recorded instruction number is 2.\n"),
	     std::string::npos)
    << info;
  EXPECT_NE (info.find ("Log contains 2 instructions.\n"), std::string::npos)
    << info;
  /* Back over both kept instructions, then no more history.  */
  EXPECT_EQ (move (1, 0), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ (pc (), CODE + 1);

  test_command ("record stop");
  // The settings outlive the fixture, so the values the other tests count on, such as the 200000
  // shown by "info record", are put back by hand.
  test_command ("set record full insn-number-max 200000");
  test_command ("set record full stop-at-limit on");
}

TEST_F (RecordFullTest, UserMemoryWritesAreRecorded)
{
  test_command ("record");
  kez_byte value = 0x55;
  // The write goes through the target stack, so the record target can log the old byte, 0, before
  // 0x55 replaces it. The machine itself never runs in this test.
  ASSERT_EQ (target_memory_write (DATA + 8, &value, 1), 0);
  EXPECT_EQ (test_target::get ().memory[DATA + 8], 0x55);
  /* The write is one instruction of the log, the first: going back
     undoes it and reaches the start of the history.  */
  EXPECT_EQ (move (1), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ (test_target::get ().memory[DATA + 8], 0);
}

TEST_F (RecordFullTest, SavedLogHasTheFileFormat)
{
  test_command ("record");
  move (0);
  move (0);
  // The process id keeps test runs going on at the same time from writing to the same file.
  std::string path = "/tmp/kez-record-test-" + std::to_string (getpid ());
  EXPECT_EQ (test_command (("record save " + path).c_str ()),
	     "Saved core file " + path + " with execution log.\n");
  /* The program is where it was.  */
  EXPECT_EQ (pc (), CODE + 2);

  bfd *abfd = bfd_openr (path.c_str (), nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_core));
  asection *sec = bfd_get_section_by_name (abfd, "null0");
  ASSERT_NE (sec, nullptr);
  std::vector<kez_byte> bytes (bfd_section_size (sec));
  ASSERT_TRUE (
    bfd_get_section_contents (abfd, sec, bytes.data (), 0, bytes.size ()));
  int reg_size = register_size (machine_arch, pc_regnum);
  /* Magic, then per instruction a register, a memory and an end entry.  */
  ASSERT_EQ (bytes.size (), 4u + 2 * ((5 + reg_size) + (13 + 1) + 9));
  EXPECT_EQ (std::vector<kez_byte> (bytes.begin (), bytes.begin () + 4),
	     (std::vector<kez_byte>{ 0x20, 0x09, 0x10, 0x16 }));
  size_t at = 4;
  EXPECT_EQ (bytes[at], 1);
  // The fields of the format are big-endian, while the register's value keeps the machine's
  // little-endian order, so the two are decoded differently.
  EXPECT_EQ (bytes_to_unsigned (&bytes[at + 1], 4, BFD_ENDIAN_BIG),
	     (ULONGEST) pc_regnum);
  /* Forward across the entry the pc becomes the next instruction's.  */
  EXPECT_EQ (bytes_to_unsigned (&bytes[at + 5], 8, BFD_ENDIAN_LITTLE),
	     CODE + 1);
  at += 5 + reg_size;
  EXPECT_EQ (bytes[at], 2);
  EXPECT_EQ (bytes_to_unsigned (&bytes[at + 1], 4, BFD_ENDIAN_BIG), 1u);
  EXPECT_EQ (bytes_to_unsigned (&bytes[at + 5], 8, BFD_ENDIAN_BIG), DATA);
  at += 14;
  EXPECT_EQ (bytes[at], 0);
  // The instruction number follows the type byte and four bytes that are not checked here. It is 1
  // for the first instruction.
  EXPECT_EQ (bytes_to_unsigned (&bytes[at + 5], 4, BFD_ENDIAN_BIG), 1u);

  /* The memory segment holds the state at the start of the log.  */
  asection *load = nullptr;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (strncmp (bfd_section_name (s), "load", 4) == 0)
      load = s;
  ASSERT_NE (load, nullptr);
  kez_byte start[4];
  // When the save began, DATA + 1 already held 1. Reading zeros here shows that memory was written
  // out as it was before the first instruction, not as it was at the time of the command.
  ASSERT_TRUE (bfd_get_section_contents (abfd, load, start, 0, 4));
  EXPECT_EQ (std::string ((char *) start, 4), std::string (4, '\0'));
  bfd_close (abfd);
  unlink (path.c_str ());
}

TEST_F (RecordFullTest, CommandErrors)
{
  struct
  {
    const char *command;
    const char *expected;
  } cases[] = {
    { "record goto", "Command requires an argument (insn number to go to)." },
    { "record goto 3", "No record target is currently active.\n"
		       "Use one of the \"target record-<tab><tab>\" commands "
		       "first." },
    { "record function-call-history /z", "Invalid modifier: z." },
    { "record instruction-history /", "Missing modifier." },
    { "reverse-stepi", "Target machine does not support this command." },
    { "goto-bookmark \"1", "Unbalanced quotes: \"1" },
  };
  // These run before anything is recorded. "reverse-stepi" fails because the bare machine cannot
  // run backwards, and the history commands fail on their modifiers before a record target is
  // looked for.
  for (const auto &c : cases)
    EXPECT_EQ (test_command (c.command), c.expected) << c.command;

  test_command ("record");
  // With a record target on the stack, reverse execution is supported, so "reverse-step" gets far
  // enough to complain about the direction.
  execution_direction_set (1);
  EXPECT_EQ (test_command ("reverse-step"),
	     "Already in reverse mode.  Use 'step' or 'set exec-dir "
	     "forward'.");
  execution_direction_set (0);
  EXPECT_EQ (test_command ("record function-call-history 10,20 x"),
	     "Junk after argument: x.");
  EXPECT_EQ (test_command ("record function-call-history -5"),
	     "Expected positive number, got: -5.");
  // The number fits in 32 unsigned bits but is above 2147483647, the largest signed value, and is
  // refused.
  EXPECT_EQ (test_command ("set record instruction-history-size "
			   "3000000000"),
	     "integer 3000000000 out of range");
}

} // namespace
