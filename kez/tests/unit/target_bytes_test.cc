/* A session without a program: the neutral answers the core relies on at
   start-up, the target integer helpers and the errors of what needs a
   program, a frame or an architecture.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"

#include "auto-load.h"
#include "corefile.h"
#include "expression.h"
#include "findvar.h"
#include "frame.h"
#include "inferior.h"
#include "infrun.h"
#include "kezarch.h"
#include "language.h"
#include "language-setting.h"
#include "main.h"
#include "objfiles.h"
#include "observers.h"
#include "source.h"
#include "symtab.h"
#include "target.h"
#include "tracepoint.h"
#include "valprint.h"
#include "value.h"
#include "breakpoint.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

class NoProgramTest : public ::testing::Test
{
protected:
  /* Tests that ran earlier in this process may have started every module
     and left state behind.  Each case starts from what a session without
     a program has: no values waiting on the chain, C as both the current
     and the expected language, and the debug and data directories of an
     installation, so that the default safe-path holds just those two (an
     unset debug-file directory would leave an empty entry that allows
     every file).  */
  void
  SetUp () override
  {
    test_streams_init ();
    value_free_to_mark (nullptr);
    language_select (language_c);
    expected_language = current_language;
    saved_debug_directory = separate_debug_directory;
    saved_data_directory = data_directory;
    separate_debug_directory = mem_strdup ("/usr/lib/debug");
    data_directory = mem_strdup ("/usr/share/kez");
    observer_notify_kez_datadir_changed ();
  }

  void
  TearDown () override
  {
    mem_free (separate_debug_directory);
    mem_free (data_directory);
    separate_debug_directory = saved_debug_directory;
    data_directory = saved_data_directory;
    observer_notify_kez_datadir_changed ();
  }

  char *saved_debug_directory = nullptr;
  char *saved_data_directory = nullptr;
};

/* Run BODY, which must raise an error; return its message.  */
std::string
error_of (function_view<void ()> body)
{
  std::string message;
  struct exception_record rec = test_run_caught (body, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  return message;
}

TEST_F (NoProgramTest, WhatNeedsAProgramRaisesOrdinaryErrors)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (error_of ([] () { current_arch (); }),
	       "No architecture is selected.");
    EXPECT_EQ (error_of ([] () { default_source_location_select (); }),
	       "No symbol table is loaded.  Use the \"file\" command.");
    EXPECT_EQ (error_of ([] () { raise_no_process (); }),
	       "You can't do that without a process to debug.");
    EXPECT_EQ (error_of ([] () { get_selected_frame ("No frame selected."); }),
	       "No frame selected.");
    /* The dummy target's answers.  */
    EXPECT_EQ (error_of ([] () { target_kill (); }),
	       "You can't do that without a process to debug.");
    EXPECT_EQ (
      error_of ([] () { target_async (inferior_event_callback, nullptr); }),
      "You can't do that when your target is `None'");

    std::string message;
    struct exception_record rec
      = test_run_caught ([] () { raise_value_optimized_out (); }, &message);
    EXPECT_EQ (rec.error, ERR_OPTIMIZED_OUT);
    EXPECT_EQ (message, "value has been optimized out");
  });
}

TEST_F (NoProgramTest, StartUpServicesAnswerAsWithoutAProgram)
{
  struct exception_record rec = test_run_caught ([] () {
    current_architecture_init ();
    target_terminal_ours ();
    run_breakpoint_commands ();
    query_disconnect_tracing (1);
    reset_trace_frame_context ();
    target_command_log ("print 1");
    target_detach (nullptr, 0);
    /* Detaching a missing core file is no error.  */
    core_file_command (nullptr, 0);
    expected_language = current_language;
    language_select (language_c);
    language_info_print (1);
    source_cache_forget ();
    source_directory_add ("/usr/src", 0);
  });
  EXPECT_EQ (rec.reason, 0);
  EXPECT_EQ (test_stdout_take (), "");
  EXPECT_EQ (test_stderr_take (), "");
  target_terminal_info (nullptr, 1);
  EXPECT_EQ (test_stdout_take (), "No saved terminal information.\n");

  EXPECT_EQ (inferiors_count_live (), 0);
  EXPECT_EQ (target_has_execution_current (), 0);
  EXPECT_EQ (target_terminal_ours_available (), 0);
  EXPECT_EQ (frames_available (), 0);
  EXPECT_EQ (selected_frame_language (), language_unknown);
  EXPECT_EQ (child_exit_code, -1);
  EXPECT_EQ (non_stop, 0);
  EXPECT_EQ (auto_load_global, 1);
  EXPECT_EQ (auto_load_local_kezinit, 1);
  /* The default safe path holds only the debug and data directories.  */
  EXPECT_EQ (auto_load_file_is_safe ("/tmp/.kezinit", "%s", "x"), 0);
  EXPECT_NE (test_stderr_take ().find ("File \"/tmp/.kezinit\" auto-loading "
				       "has been declined"),
	     std::string::npos);
  test_stdout_take ();
  EXPECT_STREQ (target_pid_to_str (4242), "process 4242");
  EXPECT_EQ (value_chain_mark (), nullptr);
  value_free_to_mark (nullptr);
}

TEST_F (NoProgramTest, LocalInitFileIsRecordedAsACopy)
{
  char path[] = "/home/user/.kezinit";
  auto_load_local_file_set (path);
  path[0] = 'X';
  EXPECT_STREQ (auto_load_local_kezinit_file, "/home/user/.kezinit");
  auto_load_local_file_set (nullptr);
  EXPECT_EQ (auto_load_local_kezinit_file, nullptr);
}

TEST_F (NoProgramTest, RegistrationKeysAreDistinct)
{
  const kezarch_data_key *a = kezarch_data_register_post (nullptr);
  const kezarch_data_key *b = kezarch_data_register_post (nullptr);
  EXPECT_NE (a, nullptr);
  EXPECT_NE (a, b);
  EXPECT_NE (objfile_registry_key_new_simple (),
	     objfile_registry_key_new_simple ());
}

struct bytes_case
{
  int len;
  enum bfd_endian order;
  kez_byte bytes[9];
  LONGEST as_signed;
  ULONGEST as_unsigned;
};

const bytes_case bytes_cases[] = {
  { 1, BFD_ENDIAN_LITTLE, { 0x80 }, -128, 0x80 },
  { 1, BFD_ENDIAN_BIG, { 0x7f }, 127, 0x7f },
  { 2, BFD_ENDIAN_LITTLE, { 0x34, 0x12 }, 0x1234, 0x1234 },
  { 2, BFD_ENDIAN_BIG, { 0x12, 0x34 }, 0x1234, 0x1234 },
  { 2, BFD_ENDIAN_BIG, { 0xff, 0xfe }, -2, 0xfffe },
  { 3, BFD_ENDIAN_LITTLE, { 0x01, 0x00, 0x80 }, -0x7fffff, 0x800001 },
  { 4, BFD_ENDIAN_LITTLE, { 0xff, 0xff, 0xff, 0xff }, -1, 0xffffffff },
  { 8,
    BFD_ENDIAN_BIG,
    { 0x80, 0, 0, 0, 0, 0, 0, 0 },
    INT64_MIN,
    0x8000000000000000ull },
  { 8,
    BFD_ENDIAN_LITTLE,
    { 1, 2, 3, 4, 5, 6, 7, 8 },
    0x0807060504030201,
    0x0807060504030201 },
};

TEST_F (NoProgramTest, TargetIntegersConvertInBothByteOrders)
{
  for (const bytes_case &c : bytes_cases)
    {
      SCOPED_TRACE (testing::Message ()
		    << "length " << c.len << ", order " << (int) c.order);
      EXPECT_EQ (bytes_to_signed (c.bytes, c.len, c.order), c.as_signed);
      EXPECT_EQ (bytes_to_unsigned (c.bytes, c.len, c.order), c.as_unsigned);

      kez_byte out[9];
      memset (out, 0xaa, sizeof out);
      signed_to_bytes (out, c.len, c.order, c.as_signed);
      EXPECT_EQ (memcmp (out, c.bytes, c.len), 0);
      EXPECT_EQ (out[c.len], 0xaa) << "wrote past the length";
      unsigned_to_bytes (out, c.len, c.order, c.as_unsigned);
      EXPECT_EQ (memcmp (out, c.bytes, c.len), 0);
    }
}

TEST_F (NoProgramTest, TargetIntegersLongerThanEightBytes)
{
  kez_byte bytes[16] = {};
  EXPECT_EQ (
    error_of ([&] () { bytes_to_signed (bytes, 9, BFD_ENDIAN_LITTLE); }),
    "That operation is not available on integers of more than 8 "
    "bytes.");
  EXPECT_EQ (
    error_of ([&] () { bytes_to_unsigned (bytes, 16, BFD_ENDIAN_BIG); }),
    "That operation is not available on integers of more than 8 "
    "bytes.");

  /* Sixteen bytes fit when the high eight are zero.  */
  ULONGEST value = 0;
  bytes[0] = 0x2a;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_LITTLE, &value),
	     1);
  EXPECT_EQ (value, 0x2au);
  bytes[15] = 1;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_LITTLE, &value),
	     0);
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_BIG, &value), 0);
  memset (bytes, 0, sizeof bytes);
  bytes[15] = 0x2b;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_BIG, &value), 1);
  EXPECT_EQ (value, 0x2bu);

  /* Storing a negative number sign-extends into the extra bytes.  */
  kez_byte out[12];
  signed_to_bytes (out, 12, BFD_ENDIAN_LITTLE, -2);
  EXPECT_EQ (out[0], 0xfe);
  for (int i = 1; i < 12; i++)
    EXPECT_EQ (out[i], 0xff) << "byte " << i;
  unsigned_to_bytes (out, 12, BFD_ENDIAN_BIG, 5);
  for (int i = 0; i < 11; i++)
    EXPECT_EQ (out[i], 0) << "byte " << i;
  EXPECT_EQ (out[11], 5);
}

TEST_F (NoProgramTest, NarrowingAndTransferStatusNames)
{
  EXPECT_EQ (long_to_int_checked (INT32_MAX), INT32_MAX);
  EXPECT_EQ (long_to_int_checked (INT32_MIN), INT32_MIN);
  for (LONGEST outside : { (LONGEST) INT32_MAX + 1, (LONGEST) INT32_MIN - 1,
			   (LONGEST) INT64_MIN })
    EXPECT_EQ (error_of ([=] () { long_to_int_checked (outside); }),
	       "Value out of range.")
      << outside;

  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_E_IO),
		"TARGET_XFER_E_IO");
  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_UNAVAILABLE),
		"TARGET_XFER_UNAVAILABLE");
  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_OK), "<unknown>");
}

TEST_F (NoProgramTest, MemoryOfTheDummyTargetIsUnreadable)
{
  kez_byte buf[4];
  EXPECT_NE (target_memory_read (0x1000, buf, sizeof buf), 0);
  EXPECT_EQ (target_stack_read (0x1000, buf, sizeof buf), -1);
  ULONGEST moved = 99;
  EXPECT_EQ (target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				  nullptr, buf, nullptr, 0x1000, 4, &moved),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (moved, 0u);
  char *text = nullptr;
  int err = 0;
  EXPECT_EQ (target_read_string (0x1000, &text, 10, &err), 0);
  EXPECT_NE (text, nullptr);
  EXPECT_NE (err, 0);
  mem_free (text);
}

TEST_F (NoProgramTest, RangeErrorsFollowTheCheckingMode)
{
  enum range_check saved = range_check_mode;
  range_check_mode = range_check_off;
  range_error_report ("index %d out of bounds", 7);
  EXPECT_EQ (test_stderr_take (), "index 7 out of bounds\n");
  range_check_mode = range_check_on;
  EXPECT_EQ (error_of ([] () { range_error_report ("index %d", 8); }),
	     "index 8");
  range_check_mode = saved;
}

TEST_F (NoProgramTest, PrintOptionsStartFromTheDefaults)
{
  struct value_print_options opts;
  print_options_user (&opts);
  EXPECT_EQ (opts.pretty_mode, 2);
  EXPECT_EQ (opts.elements_limit, 200u);
  EXPECT_EQ (opts.repeats_threshold, 10u);
  EXPECT_EQ (opts.symbol_print, 1);
  print_options_no_pretty (&opts);
  EXPECT_EQ (opts.pretty_mode, 0);
  print_options_formatted (&opts, 'x');
  EXPECT_EQ (opts.format, 'x');
  EXPECT_EQ (opts.pretty_mode, 2);
}

} // namespace
