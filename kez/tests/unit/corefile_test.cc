/* Memory helpers over the dummy target, executable-file hooks and the BFD
   target setting.  */
#include "test-arch.h"
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "corefile.h"
#include "kezarch.h"
#include "target.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Checks how the memory helpers report success and failure, the wording of memory errors, the
// hooks run for an executable file, and the value kept in zorvtarget. Before each test the fixture
// sets up the streams and makes the test architecture the target's, since the expected messages
// contain formatted addresses. Failing calls go through test_run_caught, which returns the
// exception record and can hand back the message, so reason, code and text are checked separately.
class CorefileTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    // SetUp runs before every test, so a static flag keeps the architecture initialization to once
    // per process.
    static bool arch_ready;
    if (!arch_ready)
      {
	current_architecture_init ();
	arch_ready = true;
      }
    /* Memory errors name the address in the target architecture's
       width.  */
    test_arch::setup ();
    set_target_kezarch (test_arch::get ());
  }
};

TEST_F (CorefileTest, ZeroBytesNeedNoTarget)
{
  kez_byte buf[1];
  struct exception_record rec
    = test_run_caught ([&] () { memory_read_checked (0x1000, buf, 0); });
  // A reason of 0 means that the body finished without an exception.
  EXPECT_EQ (rec.reason, 0);
}

TEST_F (CorefileTest, FailedTransfersGiveTheMemoryError)
{
  kez_byte buf[8];
  // Every row uses address 0x1000, so a single expected message serves all the helpers, whatever
  // the kind or direction of the transfer.
  struct
  {
    const char *what;
    std::function<void ()> body;
  } cases[] = {
    { "block read", [&] () { memory_read_checked (0x1000, buf, 4); } },
    { "integer read",
      [&] () { memory_read_unsigned (0x1000, 2, BFD_ENDIAN_LITTLE); } },
    { "write", [&] () { memory_write_checked (0x1000, buf, 4); } },
    { "code read", [&] () { code_read_checked (0x1000, buf, 4); } },
    { "stack read", [&] () { stack_read_checked (0x1000, buf, 4); } },
    { "string read",
      [&] () {
	char s[8];
	memory_read_cstring (0x1000, s, 8);
      } },
  };
  for (auto &c : cases)
    {
      std::string message;
      struct exception_record rec = test_run_caught (c.body, &message);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR) << c.what;
      EXPECT_EQ (rec.error, ERR_MEMORY) << c.what;
      EXPECT_EQ (message, "Cannot access memory at address 0x1000") << c.what;
    }
}

TEST_F (CorefileTest, SafeIntegerReadReportsAndReturnsZero)
{
  // The 42 shows that a failed read leaves the caller's variable alone: failure is told by the 0
  // returned and by the text on the error stream, not by an exception.
  LONGEST value = 42;
  EXPECT_EQ (memory_read_integer_safe (0x2000, 4, BFD_ENDIAN_LITTLE, &value),
	     0);
  EXPECT_EQ (value, 42);
  EXPECT_NE (test_stderr_take ().find ("Cannot access memory at address "
				       "0x2000"),
	     std::string::npos);
}

TEST_F (CorefileTest, ErrorTexts)
{
  struct kezarch *arch = target_kezarch ();
  char *text = memory_error_text (TARGET_XFER_UNAVAILABLE, arch, 0x10);
  EXPECT_STREQ (text, "Memory at address 0x10 unavailable.");
  // The caller owns the returned text.
  mem_free (text);

  std::string message;
  struct exception_record rec = test_run_caught (
    [] () { raise_memory_error (TARGET_XFER_UNAVAILABLE, 0x20); }, &message);
  // An unavailable transfer has its own error code, distinct from the ERR_MEMORY of the failed
  // transfers above.
  EXPECT_EQ (rec.error, ERR_NOT_AVAILABLE);
  EXPECT_EQ (message, "Memory at address 0x20 unavailable.");
}

// The hooks capture nothing, so they record their calls in this namespace-scope vector.
std::vector<std::string> hook_calls;

TEST_F (CorefileTest, ExecutableFileHooksRunInOrder)
{
  /* Hooks stay for good: a process no earlier test added one to.  */
  test_in_fresh_process ([] () {
    hook_calls.clear ();
    exec_file_hook_add ([] (const char *f) {
      hook_calls.push_back (std::string ("first ") + f);
    });
    // Only the first hook exists at this point, so "a.out" is recorded once, while "b.out" later
    // reaches all three in the order they were added.
    exec_file_display_hook ("a.out");
    exec_file_hook_add ([] (const char *f) {
      hook_calls.push_back (std::string ("second ") + f);
    });
    exec_file_hook_add ([] (const char *f) {
      hook_calls.push_back (std::string ("third ") + f);
    });
    exec_file_display_hook ("b.out");
    EXPECT_EQ (hook_calls,
	       (std::vector<std::string>{ "first a.out", "first b.out",
					  "second b.out", "third b.out" }));
  });
}

TEST_F (CorefileTest, ExecutableNameRequired)
{
  // With 0 a missing executable gives a null name; with 1 it is an error.
  EXPECT_EQ (exec_file_name_required (0), nullptr);
  std::string message;
  test_run_caught ([] () { exec_file_name_required (1); }, &message);
  EXPECT_EQ (message, "No executable file specified.\n"
		      "Use the \"file\" or \"exec-file\" command.");
}

TEST_F (CorefileTest, BfdTargetSetting)
{
  // Trailing blanks and tabs are dropped before the value is used, so this counts as plain "auto",
  // which is stored as null.
  zorvtarget_set ("auto  \t");
  EXPECT_EQ (zorvtarget, nullptr);
  zorvtarget_set ("pei-x86-64 ");
  EXPECT_STREQ (zorvtarget, "pei-x86-64");
  zorvtarget_set ("auto");
  EXPECT_EQ (zorvtarget, nullptr);
}

}
