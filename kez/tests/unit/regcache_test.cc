/* The register cache: raw and pseudo registers with their statuses,
   partial transfers, save and restore, and the dump.  */

#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "observers.h"
#include "reggroups.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each test gets the cache of one thread with no register supplied, so every status it sees comes
// from its own calls.
class RegcacheTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    /* A process whose registers are neither fetched nor stored.  */
    test_target::push ();
    arch = test_arch::get ();
    ASSERT_NE (arch, nullptr);
    /* A thread's cache that no target feeds: every register starts
       unknown.  */
    cache = regcache_for_thread_arch_aspace (thread_id_make (42, 1, 0), arch,
					     nullptr);
  }
  // A lookup with the same thread and architecture finds the same cache, so without this the
  // values one test supplied would show up in the next.
  void
  TearDown () override
  {
    invalidate_regcaches_for_ptid (thread_id_make (42, 1, 0));
    test_target::pop ();
  }

  // Puts a value straight into the cache without asking the target. The four bytes are
  // little-endian, so 0x04030201 is stored as 1, 2, 3, 4, the order the byte checks below rely on.
  void
  supply (int regnum, uint32_t value)
  {
    kez_byte buf[4];
    unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, value);
    regcache_raw_supply (cache, regnum, buf);
  }

  struct kezarch *arch = nullptr;
  // Borrowed from the list of thread caches: tests do not release it, unlike the copies they make
  // with regcache_clone or regcache_alloc.
  struct regcache *cache = nullptr;
};

TEST_F (RegcacheTest, LayoutPacksRawThenPseudoRegisters)
{
  EXPECT_EQ (register_size (arch, 0), 4);
  EXPECT_EQ (register_size (arch, test_arch::D01), 8);
  EXPECT_EQ (register_type (arch, test_arch::F0), test_arch::float_type ());
  EXPECT_EQ (regcache_arch_of (cache), arch);
  /* The same thread and architecture find the same cache.  */
  EXPECT_EQ (
    regcache_for_thread_arch_aspace (thread_id_make (42, 1, 0), arch, nullptr),
    cache);
}

// Reading an unknown register asks the target. As this one supplies nothing, the register turns
// absent and the buffer is zeroed. Both the buffer and the value start out nonzero, so the
// clearing can be seen.
TEST_F (RegcacheTest, UnsuppliedRegisterBecomesAbsentAndReadsZero)
{
  kez_byte buf[4] = { 1, 2, 3, 4 };
  EXPECT_EQ (regcache_register_status (cache, 3), REG_UNKNOWN);
  EXPECT_EQ (regcache_raw_read (cache, 3, buf), REG_ABSENT);
  EXPECT_EQ (buf[0] | buf[1] | buf[2] | buf[3], 0);
  EXPECT_EQ (regcache_register_status (cache, 3), REG_ABSENT);

  ULONGEST value = 99;
  EXPECT_EQ (regcache_raw_read_unsigned (cache, 3, &value), REG_ABSENT);
  EXPECT_EQ (value, 0u);

  /* Invalidating makes it unknown again.  */
  regcache_invalidate (cache, 3);
  EXPECT_EQ (regcache_register_status (cache, 3), REG_UNKNOWN);
}

TEST_F (RegcacheTest, SuppliedAndWrittenRegistersAreKnown)
{
  supply (1, 0x11223344);
  ULONGEST value;
  EXPECT_EQ (regcache_raw_read_unsigned (cache, 1, &value), REG_KNOWN);
  EXPECT_EQ (value, 0x11223344u);

  // The value is stored in four bytes as 0xfffffffe. The signed read has to extend the sign to get
  // -2 back; without that it would give 4294967294.
  regcache_raw_write_signed (cache, 2, -2);
  LONGEST svalue;
  EXPECT_EQ (regcache_cooked_read_signed (cache, 2, &svalue), REG_KNOWN);
  EXPECT_EQ (svalue, -2);

  /* A register the architecture cannot store is left alone.  */
  regcache_raw_write_unsigned (cache, test_arch::R7_READONLY, 5);
  // The write is dropped before it touches the cache, so the register does not even become known.
  EXPECT_EQ (regcache_register_status (cache, test_arch::R7_READONLY),
	     REG_UNKNOWN);

  /* A null buffer marks a register absent.  */
  regcache_raw_supply (cache, 1, nullptr);
  EXPECT_EQ (regcache_register_status (cache, 1), REG_ABSENT);
}

TEST_F (RegcacheTest, PseudoRegistersComeFromRawOnes)
{
  supply (0, 0x04030201);
  supply (1, 0x08070605);
  kez_byte buf[8];
  // The eight bytes are register 0 followed by register 1, so the two supplied values read as 1 to
  // 8.
  EXPECT_EQ (regcache_cooked_read (cache, test_arch::D01, buf), REG_KNOWN);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ (buf[i], i + 1);

  /* A pseudo register over an absent raw one is absent.  */
  regcache_raw_supply (cache, 1, nullptr);
  EXPECT_EQ (regcache_cooked_read (cache, test_arch::D01, buf), REG_ABSENT);

  kez_byte in[8] = { 9, 9, 9, 9, 7, 7, 7, 7 };
  // The write is split the other way: the first four bytes go to register 0 and the last four to
  // register 1. Register 1 was absent and becomes known with 0x07070707.
  regcache_cooked_write (cache, test_arch::D01, in);
  ULONGEST value;
  regcache_raw_read_unsigned (cache, 1, &value);
  EXPECT_EQ (value, 0x07070707u);
}

TEST_F (RegcacheTest, PartialTransfers)
{
  supply (4, 0x44332211);
  kez_byte buf[4] = { 0xee, 0xee, 0xee, 0xee };
  /* Nothing to move: known at once.  */
  EXPECT_EQ (regcache_raw_read_part (cache, 3, 0, 0, buf), REG_KNOWN);
  // A transfer of no bytes returns before the register is fetched; otherwise its status would have
  // turned to absent.
  EXPECT_EQ (regcache_register_status (cache, 3), REG_UNKNOWN);

  // Register 4 holds the bytes 11 22 33 44 in hex. Two bytes from offset 1 are 22 and 33, and they
  // land at the start of the buffer.
  EXPECT_EQ (regcache_raw_read_part (cache, 4, 1, 2, buf), REG_KNOWN);
  EXPECT_EQ (buf[0], 0x22);
  EXPECT_EQ (buf[1], 0x33);

  kez_byte patch[2] = { 0xaa, 0xbb };
  // A partial write keeps the bytes outside its range: 11 22 33 44 becomes 11 22 aa bb, which
  // reads as 0xbbaa2211.
  regcache_raw_write_part (cache, 4, 2, 2, patch);
  ULONGEST value;
  regcache_raw_read_unsigned (cache, 4, &value);
  EXPECT_EQ (value, 0xbbaa2211u);

  /* Reading part of an absent register reports it.  */
  EXPECT_EQ (regcache_cooked_read_part (cache, 6, 0, 2, buf), REG_ABSENT);
}

TEST_F (RegcacheTest, SaveCopiesOnlyTheSaveGroupAndRestoreOnlyKnown)
{
  // Two registers are left out for different reasons: the unnamed one is not in the save group,
  // while register 6 is in it but has no value to save.
  for (int r = 0; r < test_arch::NUM_RAW; r++)
    if (r != test_arch::R5_UNNAMED && r != 6)
      supply (r, 0x100 + r);

  struct regcache *snapshot = regcache_clone (cache);
  // The cleanup owns the snapshot from here on, so it is released even if an error unwinds the
  // test before cleanup_run_to.
  struct cleanup *old = cleanup_push_regcache_free (snapshot);

  /* Raw named registers are saved; the unnamed one and the pseudo
     registers are not in the save group.  */
  EXPECT_EQ (regcache_register_status (snapshot, 2), REG_KNOWN);
  EXPECT_EQ (regcache_register_status (snapshot, 6), REG_ABSENT);
  EXPECT_EQ (regcache_register_status (snapshot, test_arch::R5_UNNAMED),
	     REG_UNKNOWN);
  EXPECT_EQ (regcache_register_status (snapshot, test_arch::D01), REG_UNKNOWN);
  kez_byte buf[4] = { 1, 1, 1, 1 };
  // A saved copy has no target to ask. The unsaved register therefore stays unknown, where a live
  // cache would turn it to absent, but the buffer is still zeroed.
  EXPECT_EQ (regcache_raw_read (snapshot, test_arch::R5_UNNAMED, buf),
	     REG_UNKNOWN);
  EXPECT_EQ (buf[0], 0);

  /* Change the thread, then restore: known saved registers come back,
     the absent one is not written.  */
  supply (2, 0xdead);
  supply (6, 0x66);
  // Register 2 gets back 0x100 + 2 = 0x102. Register 6 was absent in the snapshot, so the 0x66
  // supplied since then survives.
  regcache_cpy (cache, snapshot);
  ULONGEST value;
  regcache_raw_read_unsigned (cache, 2, &value);
  EXPECT_EQ (value, 0x102u);
  regcache_raw_read_unsigned (cache, 6, &value);
  EXPECT_EQ (value, 0x66u);

  cleanup_run_to (old);
}

TEST_F (RegcacheTest, CopyNeedsOneReadOnlyCacheAndTwoDifferentOnes)
{
  EXPECT_DEATH_REPORTED (regcache_cpy (cache, cache),
			 "Assertion .src != dst. failed");
  // A second live cache, of another thread. Copying between two live caches is refused: one side
  // has to be a read-only copy, as in a save or a restore.
  struct regcache *other = regcache_for_thread_arch_aspace (
    thread_id_make (42, 2, 0), arch, nullptr);
  EXPECT_DEATH_REPORTED (regcache_cpy (cache, other),
			 "src->readonly_p \\|\\| dst->readonly_p");
  // D01 is not a raw register either, but the null buffer is checked first, so that is the
  // assertion reported.
  EXPECT_DEATH_REPORTED (regcache_raw_read (cache, test_arch::D01, nullptr),
			 "regcache != NULL && buf != NULL");
}

TEST_F (RegcacheTest, ReadOnlyCachesCopyVerbatim)
{
  supply (0, 1);
  struct regcache *a = regcache_clone (cache);
  struct regcache *b = regcache_alloc (arch, nullptr);
  // Between two read-only caches nothing is fetched or filtered and the statuses are copied as
  // they are. Register 9 was never supplied, so the clone recorded it as absent and the copy says
  // the same.
  regcache_cpy (b, a);
  EXPECT_EQ (regcache_register_status (b, 0), REG_KNOWN);
  EXPECT_EQ (regcache_register_status (b, 9), REG_ABSENT);
  EXPECT_TRUE (regcache_readonly_p (b));
  regcache_release (a);
  regcache_release (b);
}

TEST_F (RegcacheTest, ProgramCounterGoesThroughThePcRegister)
{
  supply (test_arch::PC, 0x4000);
  EXPECT_EQ (regcache_read_pc (cache), (CORE_ADDR) 0x4000);
  regcache_write_pc (cache, 0x4010);
  EXPECT_EQ (regcache_read_pc (cache), (CORE_ADDR) 0x4010);

  // An absent pc must not be read as address 0, so regcache_read_pc throws where the plain
  // register reads return zero and a status.
  regcache_raw_supply (cache, test_arch::PC, nullptr);
  std::string message;
  struct exception_record rec
    = test_run_caught ([&] () { regcache_read_pc (cache); }, &message);
  EXPECT_EQ (rec.error, ERR_NOT_AVAILABLE);
  EXPECT_EQ (message, "PC register is not available");
}

TEST_F (RegcacheTest, ThreadIdentityChangeFollowsTheCache)
{
  struct ptid old_ptid = thread_id_make (42, 1, 0);
  struct ptid new_ptid = thread_id_make (42, 9, 0);
  // The cache object stays where it is and only its thread identity changes, so the pointer held
  // by the fixture remains valid.
  observer_notify_thread_ptid_changed (old_ptid, new_ptid);
  EXPECT_TRUE (thread_id_equal (regcache_ptid (cache), new_ptid));
  // Renamed back, so that TearDown, which looks for the old identity, still finds this cache.
  observer_notify_thread_ptid_changed (new_ptid, old_ptid);
}

// The collected text is a separate heap copy, so it outlives the stream; it is freed once the
// string has its own copy.
std::string
dump_text (struct regcache *cache, enum regcache_dump_what what)
{
  struct ui_file *file = membuf_stream_new ();
  regcache_dump (cache, file, what);
  char *text = stream_collect_text (file, nullptr);
  stream_delete (file);
  std::string result (text);
  free (text);
  return result;
}

TEST_F (RegcacheTest, DumpShowsLayoutValuesAndGroups)
{
  supply (0, 0x12345678);
  regcache_raw_supply (cache, 1, nullptr);

  // The dump shows the three statuses without fetching anything: register 0 has a value, register
  // 1 is absent and prints as unavailable, and register 2 was never read and prints as invalid.
  std::string raw = dump_text (cache, regcache_dump_raw);
  EXPECT_EQ (
    raw.substr (0, raw.find ('\n')),
    " Name         Nr  Rel Offset    Size  Type            Raw value");
  EXPECT_NE (raw.find (" r0            0    0      0       4 int32_t         "
		       "0x12345678\n"),
	     std::string::npos)
    << raw;
  EXPECT_NE (raw.find (" r1            1    1      4       4 int32_t         "
		       "<unavailable>\n"),
	     std::string::npos)
    << raw;
  EXPECT_NE (raw.find (" r2            2    2      8       4 int32_t         "
		       "<invalid>\n"),
	     std::string::npos)
    << raw;
  EXPECT_NE (raw.find (" ''            5    5     20       4 int32_t"),
	     std::string::npos)
    << raw;
  /* Pseudo registers: numbered relative to the raw ones; a type without a
     name gets a footnote; "builtin_type" is cut from type names.  */
  EXPECT_NE (raw.find (" d01          10    0     40       8 _int64          "
		       "<cooked>\n"),
	     std::string::npos)
    << raw;
  // Offsets run on from the raw registers: ten of four bytes end at 40, where d01 starts, and its
  // eight bytes put f0 at 48.
  EXPECT_NE (raw.find (" f0           11    1     48       4 *1              "
		       "<cooked>\n"),
	     std::string::npos)
    << raw;
  EXPECT_NE (raw.find ("*1: Register type's name NULL.\n"), std::string::npos)
    << raw;

  std::string groups = dump_text (cache, regcache_dump_groups);
  EXPECT_NE (
    groups.find (" r0            0    0      0       4 int32_t         "
		 "general,all,save,restore\n"),
    std::string::npos)
    << groups;
  // A pseudo register is in neither save nor restore, as its contents already travel with the raw
  // registers under it.
  EXPECT_NE (
    groups.find (" f0           11    1     48       4 *1              "
		 "float,all\n"),
    std::string::npos)
    << groups;
  // The register without a name belongs to no group at all, so its last column is empty.
  EXPECT_NE (
    groups.find (" ''            5    5     20       4 int32_t         "
		 "\n"),
    std::string::npos)
    << groups;
}

/* The remote protocol's numbers and g packet offsets of the raw
   registers, in the order of their numbers.  */
TEST_F (RegcacheTest, RemoteDumpGivesProtocolNumbersAndPacketOffsets)
{
  // The packet holds the raw registers one after another, so the pc, number 9, is at 9 * 4 = 36.
  std::string remote = dump_text (cache, regcache_dump_remote);
  EXPECT_EQ (remote.substr (0, remote.find ('\n')),
	     " Name         Nr  Rel Offset    Size  Type            Rmt Nr  "
	     "g/G Offset");
  for (const char *line :
       { " r0            0    0      0       4 int32_t               0"
	 "           0\n",
	 " r2            2    2      8       4 int32_t               2"
	 "           8\n",
	 " pc            9    9     36       4 int32_t               9"
	 "          36\n",
	 /* Pseudo registers travel in no packet.  */
	 " d01          10    0     40       8 _int64          \n" })
    EXPECT_NE (remote.find (line), std::string::npos) << line << remote;
}

TEST_F (RegcacheTest, DefaultGroupsInOrder)
{
  std::string names;
  // A null group starts the walk and a null result ends it. The suffix tells user groups, "/u",
  // from internal ones, "/i"; save and restore are the internal ones.
  for (struct reggroup *g = reggroup_next (arch, nullptr); g != nullptr;
       g = reggroup_next (arch, g))
    names += std::string (reggroup_name_of (g))
	     + (reggroup_kind_of (g) == USER_REGGROUP ? "/u " : "/i ");
  EXPECT_EQ (names, "general/u float/u system/u vector/u all/u save/i "
		    "restore/i ");
  // A group that is not in the architecture's list has no successor: the walk ends and does not
  // start again from the first group.
  EXPECT_EQ (reggroup_next (arch, reggroup_create ("other", USER_REGGROUP)),
	     nullptr);
}

} // namespace
