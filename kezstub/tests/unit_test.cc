/* Pieces of the server on their own: packet encoding, register caches
   and descriptions, the lists of processes, threads and DLLs, the event
   queue, stop replies and the event loop.  */
#include "event-loop.h"
#include "inferiors.h"
#include "notif.h"
#include "queue.h"
#include "regcache.h"
#include "remote-utils.h"
#include "test-rsp-client.h"
#include "server.h"
#include "signals.h"
#include "target.h"
#include "tdesc.h"
#include "test-target.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace
{

// The count character after '*' is the number of repeats plus 29: "aaaa" is one 'a' and three
// repeats, and 3 + 29 = 32 is a space. 96 repeats give 125, '}', the longest run used here, so the
// last three of 100 zeros follow as plain text.
TEST (StubPacketFraming, RunLengthEncoding)
{
  const struct
  {
    std::string data;
    std::string wire;
  } cases[] = {
    { "", "" },
    { "OK", "OK" },
    { "aaa", "aaa" },			/* two repeats stay plain */
    { "aaaa", "a* " },			/* three repeats */
    { std::string (8, 'x'), "x*\"xx" }, /* 7 repeats: '$' and '#' skipped */
    { std::string (7, 'x'), "x*\"x" },
    { std::string (97, '0'), "0*}" },
    { std::string (100, '0'), "0*}000" },
    { "ab" + std::string (5, 'c') + "d", "abc*!d" },
  };
  for (const auto &c : cases)
    {
      std::string framed = frame_packet (c.data.data (), c.data.size (), '$');
      EXPECT_EQ (framed, rsp_frame (c.wire)) << c.data;
      EXPECT_EQ (rsp_decode_rle (c.wire), c.data);
    }
  EXPECT_EQ (frame_packet ("Stop:T05", 8, '%'), rsp_frame ("Stop:T05", '%'));
}

TEST (StubPacketFields, AddressAndLength)
{
  CORE_ADDR addr;
  unsigned int len;
  ASSERT_TRUE (parse_addr_length ("1000,10", &addr, &len));
  EXPECT_EQ (addr, 0x1000u);
  EXPECT_EQ (len, 0x10u);
  /* At most four digits of length.  */
  ASSERT_TRUE (parse_addr_length ("ffffffffffffffff,123456", &addr, &len));
  // Sixteen hex digits fill the 64-bit address completely; the digits of the length past the
  // fourth are dropped without making the call fail.
  EXPECT_EQ (addr, ~(CORE_ADDR) 0);
  EXPECT_EQ (len, 0x1234u);
  EXPECT_FALSE (parse_addr_length ("1000", &addr, &len));
  EXPECT_FALSE (parse_addr_length ("1000,", &addr, &len));

  unsigned char data[4];
  // The last argument is the room in the data buffer. Five bytes are refused although their text
  // is well formed, and so is one byte of text for a stated length of two.
  EXPECT_TRUE (parse_addr_length_hex ("10,2:abcd", &addr, &len, data, 4));
  EXPECT_EQ (data[0], 0xab);
  EXPECT_FALSE (
    parse_addr_length_hex ("10,5:0102030405", &addr, &len, data, 4));
  EXPECT_FALSE (parse_addr_length_hex ("10,2:ab", &addr, &len, data, 4));
}

// Gives the tests one live process of the test target. The code under test keeps its state in
// globals, so SetUp resets the settings that a test may have changed.
class StubState : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    install_target (test_target ());
    the_target->create_process (const_cast<char **> (argv));
    multi_process = false;
    disable_packet_Tthread = false;
    dlls_changed = false;
  }

  void
  TearDown () override
  {
    the_target->kill (test_pid);
    clear_all ();
    multi_process = false;
  }

  const char *argv[2] = { "prog", nullptr };
};

TEST_F (StubState, ThreadIdentitiesOnTheWire)
{
  EXPECT_EQ (format_thread_id (thread_id_make (0x1092, 0x10, 0)), "10");
  EXPECT_EQ (format_thread_id (thread_id_make (1, -1, 0)), "-1");
  multi_process = true;
  EXPECT_EQ (format_thread_id (thread_id_make (0x1092, 0x10, 0)), "p1092.10");
  EXPECT_EQ (format_thread_id (thread_id_make (-1, -1, 0)), "p-1.-1");

  const char *end;
  ptid p = parse_thread_id ("p1092.10;rest", &end);
  EXPECT_TRUE (thread_id_equal (p, thread_id_make (0x1092, 0x10, 0)));
  EXPECT_STREQ (end, ";rest");
  /* A bare thread number belongs to the current thread's process.  */
  p = parse_thread_id ("20", &end);
  EXPECT_TRUE (thread_id_equal (p, thread_id_make (test_pid, 0x20, 0)));
  EXPECT_TRUE (thread_id_equal (parse_thread_id ("-1", &end), minus_one_ptid));
  EXPECT_THROW (parse_thread_id ("p1092", &end), stub_error_exception);
  /* The "." of a later identity in the same packet does not complete a
     "p" form that lacks its own.  */
  EXPECT_THROW (parse_thread_id ("p1092;s:p5.6", &end), stub_error_exception);
  EXPECT_THROW (parse_thread_id ("p1092:7.8", &end), stub_error_exception);
}

TEST_F (StubState, StopReplies)
{
  // The same status has two spellings: two hex digits without multi_process, as in W03, and an
  // unpadded number followed by the process, as in W3;process:1092, with it.
  target_waitstatus exited{ TARGET_WAITKIND_EXITED, { 3 } };
  target_waitstatus signalled{ TARGET_WAITKIND_SIGNALLED, { 9 } };
  ptid proc = thread_id_from_pid (0x1092);
  EXPECT_EQ (write_stop_reply (proc, exited), "W03");
  EXPECT_EQ (write_stop_reply (proc, signalled), "X09");
  multi_process = true;
  EXPECT_EQ (write_stop_reply (proc, exited), "W3;process:1092");
  EXPECT_EQ (write_stop_reply (proc, signalled), "X9;process:1092");
  multi_process = false;

  target_waitstatus trap{ TARGET_WAITKIND_STOPPED, { KEZ_SIGNAL_TRAP } };
  ptid t20 = thread_id_make (test_pid, 0x20, 0);
  // Registers 6, 7 and 16 travel with the stop, their numbers in hex. In thread 0x20 they are
  // filled with their own number, so register 16 is eight bytes of 0x10.
  const std::string regs = "06:0606060606060606;07:0707070707070707;"
			   "10:1010101010101010;";
  EXPECT_EQ (write_stop_reply (t20, trap), "T05" + regs + "thread:20;");

  /* A DLL load is reported once.  */
  dll_add ("kernel32.dll", 0x7ff80000);
  // Writing this reply also uses up the pending DLL change, which is why the identical call below
  // has no library entry.
  EXPECT_EQ (write_stop_reply (t20, trap),
	     "T05" + regs + "thread:20;library:;");
  EXPECT_EQ (write_stop_reply (t20, trap), "T05" + regs + "thread:20;");

  disable_packet_Tthread = true;
  EXPECT_EQ (write_stop_reply (t20, trap), "T05" + regs);

  target_waitstatus odd{ TARGET_WAITKIND_SPURIOUS, { 0 } };
  EXPECT_THROW (write_stop_reply (t20, odd), stub_error_exception);
}

TEST_F (StubState, ThreadsAndProcesses)
{
  ASSERT_NE (all_threads.head, nullptr);
  EXPECT_EQ (thread_id_lwp (current_thread->id), 0x10);
  thread_info *t = thread_add (thread_id_make (test_pid, 0x30, 0), nullptr);
  EXPECT_EQ (thread_id_lwp (current_thread->id), 0x10);
  EXPECT_EQ (t->last_status.kind, TARGET_WAITKIND_IGNORE);
  EXPECT_EQ (all_threads.tail, t);
  EXPECT_TRUE (have_started_processes ());
  EXPECT_FALSE (have_attached_processes ());
  EXPECT_TRUE (thread_id_equal (thread_for_debugger_id (t->id), t->id));
  thread_remove (t);
  EXPECT_TRUE (thread_id_equal (
    thread_for_debugger_id (thread_id_make (test_pid, 0x30, 0)), null_ptid));
}

TEST_F (StubState, DllList)
{
  dll_add ("a.dll", 0x1000);
  dll_add ("b.dll", 0x2000);
  dll_add ("c.dll", 0x3000);
  // Cleared by hand because the additions above count as changes too; otherwise the check after
  // the removal would prove nothing.
  dlls_changed = false;
  dll_remove ("other-name.dll", 0x2000); /* by base */
  EXPECT_TRUE (dlls_changed);
  dll_remove ("c.dll", ~(CORE_ADDR) 0); /* by name only */
  dll_remove ("nothing.dll", 0x9000);	/* unknown: no change */
  ASSERT_NE (all_dlls.head, nullptr);
  EXPECT_EQ (all_dlls.head->name, "a.dll");
  // Removing the last entry has to move the tail back and clear the next pointer, so that the one
  // remaining entry is both ends of the list.
  EXPECT_EQ (all_dlls.head->next, nullptr);
  EXPECT_EQ (all_dlls.tail, all_dlls.head);
  dll_clear ();
}

TEST_F (StubState, RegisterCache)
{
  thread_info *t20 = thread_find (thread_id_make (test_pid, 0x20, 0));
  regcache *regs = thread_registers (t20, true);
  std::string text = registers_to_text (regs);
  // Two hex digits per byte: 1072 characters are the 536 bytes of the tdesc_amd64 layout. Offset
  // 328 is byte 164, where st0 starts, and a register without a value reads as 'x' in place of
  // digits.
  ASSERT_EQ (text.size (), 1072u);
  EXPECT_EQ (text.substr (328, 224), std::string (224, 'x'));

  // Zeroing counts as giving a value: the ten bytes of st0 become 20 zeros, while the byte after
  // them, part of the next register, is still unknown.
  store_register_zero (regs, register_index (regs->tdesc, "st0"));
  text = registers_to_text (regs);
  EXPECT_EQ (text.substr (328, 20), std::string (20, '0'));
  EXPECT_EQ (text.substr (348, 2), "xx");

  EXPECT_EQ (fetch_register_text (regs, 16), "1010101010101010");
  unsigned char rip[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  store_register_value_by_name (regs, "rip", rip);
  EXPECT_EQ (fetch_register_text (regs, 16), "0102030405060708");

  regcache *copy = new_register_cache (regs->tdesc);
  regcache_cpy (copy, regs);
  EXPECT_EQ (registers_to_text (copy), registers_to_text (regs));
  free_register_cache (copy);
}

// The x32 layouts match their amd64 counterparts in count and size and differ here in the document
// name. AVX adds 16 registers and 256 bytes to the base layout: 57 + 16 = 73 and 536 + 256 = 792.
TEST (StubTargetDescriptions, BuiltInLayouts)
{
  const struct
  {
    builtin_tdesc which;
    int registers;
    int size;
    const char *document;
  } cases[] = {
    { tdesc_amd64, 57, 536, "amd64.xml" },
    { tdesc_amd64_avx, 73, 792, "amd64-avx.xml" },
    { tdesc_amd64_mpx, 79, 872, "amd64-mpx.xml" },
    { tdesc_amd64_avx512, 151, 2472, "amd64-avx512.xml" },
    { tdesc_x32, 57, 536, "x32.xml" },
    { tdesc_x32_avx, 73, 792, "x32-avx.xml" },
    { tdesc_x32_avx512, 151, 2472, "x32-avx512.xml" },
  };
  for (const auto &c : cases)
    {
      const target_desc *d = builtin_description (c.which);
      EXPECT_EQ (d->num_registers (), c.registers) << c.document;
      EXPECT_EQ (d->registers_size, c.size) << c.document;
      EXPECT_EQ (d->xmltarget, c.document);
      EXPECT_EQ (register_index (d, "rbp"), 6);
      EXPECT_EQ (register_index (d, "rsp"), 7);
      EXPECT_EQ (register_index (d, "rip"), 16);
      EXPECT_EQ (register_index (d, "mxcsr"), 56);
      EXPECT_EQ (register_byte_size (d, register_index (d, "st7")), 10);
    }
  const target_desc *d = builtin_description (tdesc_amd64_avx512);
  EXPECT_EQ (d->reg_defs.back ().name, "zmm31h");
  EXPECT_EQ (register_byte_size (d, d->num_registers () - 1), 32);
}

// EXPECT_EXIT runs its statement in a child process, so exiting there, or setting current_thread
// to null, leaves the test program itself untouched.
TEST (StubTargetDescriptionsDeath, FailuresEndTheProgram)
{
  EXPECT_EXIT (register_index (builtin_description (tdesc_amd64), "eax"),
	       ::testing::ExitedWithCode (1),
	       "kezstub: Unknown register eax requested");
  EXPECT_EXIT (
    {
      target_desc big;
      big.reg_defs.push_back (reg_desc{ "huge", 0, 8 * 8200 });
      layout_description (&big);
    },
    ::testing::ExitedWithCode (1), "Register packet size exceeds PBUFSIZ.");
  EXPECT_EXIT (
    {
      current_thread = nullptr;
      process_of_current_thread ();
    },
    ::testing::ExitedWithCode (1),
    "Current inferior requested, but current_inferior is NULL");
  EXPECT_EXIT (new_register_cache (default_description ()),
	       ::testing::ExitedWithCode (1),
	       "A problem internal to KEZstub has been detected.\n"
	       ".*Assertion `tdesc->registers_size != 0' failed.");
}

TEST (StubEventQueue, FirstInFirstOutAndRemoval)
{
  event_queue<int> q;
  EXPECT_TRUE (q.empty ());
  for (int i = 1; i <= 4; i++)
    q.enqueue (new int (i));
  EXPECT_EQ (q.length (), 4u);
  // Setting remove drops the element during the walk, and returning true keeps the walk going.
  // This takes out 2 and 4, one from the middle and the last one.
  q.iterate ([] (int *v, bool *remove) {
    *remove = *v % 2 == 0;
    return true;
  });
  EXPECT_EQ (q.length (), 2u);
  EXPECT_EQ (*q.peek (), 1);
  delete q.dequeue ();
  EXPECT_EQ (*q.peek (), 3);
  // Appending after the last element was removed shows that the queue's tail was corrected: 5 must
  // be reachable behind 3.
  q.enqueue (new int (5));
  delete q.dequeue ();
  EXPECT_EQ (*q.peek (), 5);
  EXPECT_EXIT (
    {
      event_queue<int> e;
      e.dequeue ();
    },
    ::testing::ExitedWithCode (1), "Assertion");
}

TEST_F (StubState, NotificationQueue)
{
  initialize_notif ();
  target_waitstatus trap{ TARGET_WAITKIND_STOPPED, { KEZ_SIGNAL_TRAP } };
  enqueue_stop_reply (thread_id_make (test_pid, 0x10, 0), trap);
  enqueue_stop_reply (thread_id_make (test_pid, 0x20, 0), trap);
  enqueue_stop_reply (thread_id_make (77, 0x20, 0), trap);
  EXPECT_EQ (notif_stop.queue->length (), 3u);
  // Writing the first pending reply does not take it off the queue: after the one entry of process
  // 77 is discarded, two are left.
  EXPECT_NE (write_first_pending ().find ("thread:10;"), std::string::npos);
  discard_stop_replies (77);
  EXPECT_EQ (notif_stop.queue->length (), 2u);

  char buf[PBUFSIZ + 1];
  // The acknowledgement removes the reply at the head and writes the next one into the same
  // buffer, hence the fresh copy of the request before each call. The second one empties the queue
  // and gets OK, as does one that arrives when nothing is queued.
  strcpy (buf, "vStopped");
  EXPECT_TRUE (answer_notification_ack (buf, 8));
  EXPECT_NE (std::string (buf).find ("thread:20;"), std::string::npos);
  strcpy (buf, "vStopped");
  EXPECT_TRUE (answer_notification_ack (buf, 8));
  EXPECT_STREQ (buf, "OK");
  strcpy (buf, "vStopped");
  EXPECT_TRUE (answer_notification_ack (buf, 8));
  EXPECT_STREQ (buf, "OK");
  strcpy (buf, "vStoppedX");
  EXPECT_FALSE (answer_notification_ack (buf, 9));
  discard_stop_replies (-1);
}

TEST (StubDebugOutput, TimestampsOnlyAtLineStarts)
{
  debug_timestamp = true;
  ::testing::internal::CaptureStderr ();
  // The first two calls make up one output line and share one timestamp. The empty output must
  // neither print a timestamp nor end the line start, or the line with c would have two or none.
  debug_print ("a");
  debug_print ("b\n");
  debug_print ("%s", "");
  debug_print ("c\n");
  std::string out = ::testing::internal::GetCapturedStderr ();
  debug_timestamp = false;
  EXPECT_TRUE (::testing::internal::RE::FullMatch (
    out, "[0-9]+:[0-9]{6} ab\n[0-9]+:[0-9]{6} c\n"))
    << out;
}

/* The event loop with a pair of connected sockets.  */
class StubEventLoop : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    initialize_event_loop ();
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
  }
  void
  TearDown () override
  {
    initialize_event_loop ();
    close (fds[0]);
    close (fds[1]);
  }

  int fds[2];
  // Static because the handler lambdas capture nothing and so have no fixture object to go
  // through; the descriptor reaches them by the data pointer instead.
  static std::string log;
};

std::string StubEventLoop::log;

TEST_F (StubEventLoop, SecondRegistrationReplacesTheHandler)
{
  log.clear ();
  watch_socket (
    fds[0],
    [] (int, void *) -> int {
      log += "first;";
      return -1;
    },
    nullptr);
  watch_socket (
    fds[0],
    [] (int, void *data) -> int {
      int fd = *(int *) data;
      char c;
      (void) !read (fd, &c, 1);
      log += "second;";
      // With no socket left to watch the loop has nothing to wait for and returns, although the
      // handler itself returns 0.
      unwatch_socket (fd);
      return 0;
    },
    &fds[0]);
  ASSERT_EQ (write (fds[1], "x", 1), 1);
  run_event_loop ();
  EXPECT_EQ (log, "second;");
}

TEST_F (StubEventLoop, CallbacksRunBeforeTheNextWait)
{
  log.clear ();
  watch_socket (
    fds[0],
    [] (int, void *data) -> int {
      int fd = *(int *) data;
      char c;
      (void) !read (fd, &c, 1);
      log += "socket;";
      // The byte is already read, so the socket will not become ready again. The loop can return
      // only if the queued callback, which unwatches the socket, runs before the next wait.
      queue_callback (
	[] (void *d) -> int {
	  log += "callback;";
	  unwatch_socket (*(int *) d);
	  return 0;
	},
	data);
      return 0;
    },
    &fds[0]);
  ASSERT_EQ (write (fds[1], "x", 1), 1);
  run_event_loop ();
  EXPECT_EQ (log, "socket;callback;");

  int id = queue_callback (
    [] (void *) -> int {
      log += "cancelled;";
      return 0;
    },
    nullptr);
  cancel_callback (id);
  run_event_loop ();
  EXPECT_EQ (log, "socket;callback;");
}

TEST_F (StubEventLoop, NonzeroCallbackEndsTheLoop)
{
  log.clear ();
  watch_socket (
    fds[0],
    [] (int, void *) -> int {
      log += "never;";
      return 0;
    },
    nullptr);
  // The socket stays registered and no byte is written to it, so the callback's return value of 1
  // is what makes the loop stop.
  queue_callback (
    [] (void *) -> int {
      log += "stop;";
      return 1;
    },
    nullptr);
  run_event_loop ();
  EXPECT_EQ (log, "stop;");
}

} // namespace
