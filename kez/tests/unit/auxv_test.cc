/* "info auxv" over a target that supplies the auxiliary vector: every
   entry up to the end marker in its format, and the errors for a missing,
   failed or empty vector.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"
#include "kezarch.h"
#include "observers.h"
#include "target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<kez_byte> auxv_bytes;
bool auxv_fails;

enum target_xfer_status
auxv_xfer (struct target_vector *ops, enum target_object object,
	   const char *annex, kez_byte *readbuf, const kez_byte *writebuf,
	   ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (object != TARGET_OBJECT_AUXV)
    return test_target::xfer_partial (ops, object, annex, readbuf, writebuf,
				      offset, len, xfered_len);
  if (auxv_fails)
    return TARGET_XFER_E_IO;
  if (offset >= auxv_bytes.size ())
    return TARGET_XFER_EOF;
  ULONGEST n = std::min<ULONGEST> (len, auxv_bytes.size () - offset);
  memcpy (readbuf, auxv_bytes.data () + offset, n);
  *xfered_len = n;
  return TARGET_XFER_OK;
}

void
entry (uint64_t type, uint64_t value)
{
  kez_byte b[16];
  memcpy (b, &type, 8);
  memcpy (b + 8, &value, 8);
  auxv_bytes.insert (auxv_bytes.end (), b, b + 16);
}

class AuxvTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    test_target::push ();
    test_target::ops ()->to_xfer_partial = auxv_xfer;
    target_view_rebuild ();
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN));
    auxv_bytes.clear ();
    auxv_fails = false;
    observer_notify_executable_changed ();
  }
  void
  TearDown () override
  {
    test_target::ops ()->to_xfer_partial = test_target::xfer_partial;
    test_target::pop ();
    observer_notify_executable_changed ();
  }
};

TEST_F (AuxvTest, EntriesUpToTheEnd)
{
  entry (6, 4096);
  entry (9, 0x401040);
  entry (99, 0x10);
  entry (0, 0);
  entry (6, 1);
  EXPECT_EQ (test_command ("info auxv"),
	     "6    AT_PAGESZ            System page size               4096\n"
	     "9    AT_ENTRY             Entry point of program         "
	     "0x401040\n"
	     "99   ???                                                 0x10\n"
	     "0    AT_NULL              End of vector                  0x0\n");
}

TEST_F (AuxvTest, Errors)
{
  /* Half an entry.  */
  auxv_bytes.assign (8, 0);
  EXPECT_EQ (test_command ("info auxv"), "Auxiliary vector is empty.");
  observer_notify_executable_changed ();
  auxv_fails = true;
  EXPECT_EQ (test_command ("info auxv"),
	     "No auxiliary vector found, or failed reading it.");
  test_target::get ().frames = false;
  EXPECT_EQ (test_command ("info auxv"),
	     "The program has no auxiliary information now.");
}

} // namespace
