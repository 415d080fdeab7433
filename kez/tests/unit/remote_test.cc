/* The remote protocol's packet layer over a socket pair and a
   pseudo-terminal: framing, checksums, acknowledgements and retries,
   run-length decoding, notifications, no-ack mode, time-outs, the
   interrupt sequences, the per-packet configuration and the qSupported
   exchange.  */
#include "test-arch.h"
#include "test-support.h"
#include "remote.h"
#include "remote-internal.h"
#include "serial.h"
#include "init.h"
#include "top.h"
#include "maint.h"
#include "main.h"
#include "utils.h"
#include "extension.h"
#include "cli/cli-cmds.h"
#include "cli/cli-decode.h"
#include "common/thread-identity.h"
#include "kezarch.h"
#include "target-descriptions.h"
#include "cleanups.h"
#include "inferior.h"
#include "language.h"
#include "target.h"
#include "test-target.h"
#include "thread.h"
#include "tracepoint.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

class RemotePacketTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    test_streams_init ();
    test_debugger_init ();
  }

  void
  SetUp () override
  {
    /* An architecture that relocates no instruction, and no thread
       selected, whose process a stop reply would name.  */
    test_arch::setup ();
    set_target_kezarch (test_arch::get ());
    saved_inferior_ptid = inferior_ptid;
    inferior_ptid = null_ptid;
    int fds[2];
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer = fds[1];
    dev = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
    ASSERT_NE (dev, nullptr);
    remote_connection_reset ();
    remote_connection_attach_device (dev);
    saved_timeout = remote_timeout;
    /* A silent peer fails a try at once.  */
    remote_timeout = 0;
    saved_watchdog = watchdog;
    remote_debug = 0;
    test_stdout_take ();
    test_stderr_take ();
  }

  void
  TearDown () override
  {
    remote_connection_detach_device ();
    remote_connection_reset ();
    serial_close_device (dev);
    close (peer);
    remote_timeout = saved_timeout;
    watchdog = saved_watchdog;
    remote_debug = 0;
    interrupt_sequence_mode = "Ctrl-C";
    test_command_output ("set remote interrupt-sequence Ctrl-C");
    inferior_ptid = saved_inferior_ptid;
  }

  struct ptid saved_inferior_ptid = null_ptid;

  /* Make TEXT ready for the client to read.  */
  void
  feed (const std::string &text)
  {
    ASSERT_EQ (write (peer, text.data (), text.size ()),
	       (ssize_t) text.size ());
  }

  /* Everything the client wrote so far.  */
  std::string
  drain ()
  {
    std::string out;
    char buf[4096];
    while (1)
      {
	struct pollfd pfd = { peer, POLLIN, 0 };
	if (poll (&pfd, 1, 0) <= 0)
	  break;
	ssize_t n = read (peer, buf, sizeof buf);
	if (n <= 0)
	  break;
	out.append (buf, n);
      }
    return out;
  }

  static std::string
  frame (const std::string &payload, char start = '$')
  {
    unsigned sum = 0;
    for (unsigned char c : payload)
      sum += c;
    char tail[4];
    snprintf (tail, sizeof tail, "#%02x", sum & 0xff);
    return start + payload + tail;
  }

  struct serial_device *dev = nullptr;
  int peer = -1;
  unsigned int saved_timeout = 2;
  int saved_watchdog = 0;
};

TEST_F (RemotePacketTest, SendFramesWithChecksumAndAwaitsAck)
{
  feed ("+");
  EXPECT_EQ (putpkt ("m1000,4"), 1);
  EXPECT_EQ (drain (), frame ("m1000,4"));

  /* Binary bytes are sent as given: the caller escapes them.  */
  feed ("+");
  EXPECT_EQ (putpkt_counted ("X0,1:}]", 7), 1);
  EXPECT_EQ (drain (), frame ("X0,1:}]"));
}

TEST_F (RemotePacketTest, NaksAndSilenceRetransmitUntilTheFourthFailure)
{
  /* One transmission and three retransmissions, then 0.  */
  feed ("----");
  EXPECT_EQ (putpkt ("g"), 0);
  std::string sent = drain ();
  EXPECT_EQ (sent, "$g#67$g#67$g#67$g#67");

  /* Silence counts as a failure too.  */
  EXPECT_EQ (putpkt ("g"), 0);
  EXPECT_EQ (drain (), "$g#67$g#67$g#67$g#67");

  /* An ack after two naks ends the tries.  */
  feed ("--+");
  EXPECT_EQ (putpkt ("g"), 1);
  EXPECT_EQ (drain (), "$g#67$g#67$g#67");
}

TEST_F (RemotePacketTest, NotificationDuringAckWaitRestartsTheCount)
{
  std::string notif = frame ("Stop:T05thread:1;", '%');
  feed ("---" + notif + "---+");
  EXPECT_EQ (putpkt ("vCont;c"), 1);
  EXPECT_EQ (remote_pending_notification_count (), 1);
  EXPECT_EQ (remote_pending_notification_take (), "Stop:T05thread:1;");
  /* Seven transmissions: the count started again after the
     notification.  */
  std::string sent = drain ();
  size_t n = 0;
  for (size_t pos = 0;
       (pos = sent.find ("$vCont;c#", pos)) != std::string::npos; pos++)
    n++;
  EXPECT_EQ (n, 7u);
}

TEST_F (RemotePacketTest, StalePacketDuringAckWaitIsSwallowedAndAcked)
{
  feed (frame ("OK") + "junk+");
  remote_debug = 1;
  EXPECT_EQ (putpkt ("Hg0"), 1);
  EXPECT_EQ (drain (), frame ("Hg0") + "+");
  std::string log = test_stderr_take ();
  EXPECT_NE (log.find ("Packet instead of Ack, ignoring it\n"),
	     std::string::npos);
  EXPECT_NE (log.find ("putpkt: Junk: junk\n"), std::string::npos);
  EXPECT_NE (log.find ("Sending packet: $Hg0#df..."), std::string::npos);
  EXPECT_NE (log.find ("Ack\n"), std::string::npos);
}

TEST_F (RemotePacketTest, NoAckModeSendsWithoutWaiting)
{
  remote_connection_set_noack (1);
  EXPECT_EQ (putpkt ("?"), 1);
  EXPECT_EQ (drain (), "$?#3f");
  /* Any two characters after '#' are accepted and nothing is acked.  */
  feed ("$S05#zz");
  EXPECT_EQ (packet_receive (0), 3);
  EXPECT_STREQ (remote_buffer (), "S05");
  EXPECT_EQ (drain (), "");
}

struct receive_case
{
  const char *name;
  std::string wire;
  int length;
  const char *payload;
  const char *acks;
};

TEST_F (RemotePacketTest, ReceiveTable)
{
  const receive_case cases[] = {
    { "plain", "$OK#9a", 2, "OK", "+" },
    { "upper-case checksum", "$T05#B9", 3, "T05", "+" },
    { "noise before the frame", "xx+$OK#9a", 2, "OK", "+" },
    /* "a*!" : '!' is 33, so 33 - 29 = 4 more copies.  */
    { "run-length", frame ("a*!"), 5, "aaaaa", "+" },
    { "run-length of the smallest count", frame ("0* "), 4, "0000", "+" },
    { "bad checksum then good", "$OK#00" + frame ("OK"), 2, "OK", "-+" },
    { "restart in the middle", "$O$OK#9a" + frame ("OK"), 2, "OK", "-+" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      feed (c.wire);
      EXPECT_EQ (packet_receive (0), c.length);
      EXPECT_STREQ (remote_buffer (), c.payload);
      EXPECT_EQ (drain (), c.acks);
    }
}

TEST_F (RemotePacketTest, InvalidRunLengthFails)
{
  const char *const bad[] = { "*!", "a*\035" };
  for (const char *payload : bad)
    {
      SCOPED_TRACE (payload);
      feed (frame (payload));
      EXPECT_EQ (packet_receive (0), -1);
      std::string out = test_stdout_take ();
      EXPECT_NE (out.find ("Invalid run length encoding: "),
		 std::string::npos);
      EXPECT_NE (out.find ("Ignoring packet error, continuing...\n"),
		 std::string::npos);
      EXPECT_STREQ (remote_buffer (), "timeout");
      drain ();
    }
}

TEST_F (RemotePacketTest, LongReplyGrowsTheBuffer)
{
  std::string payload (5000, 'x');
  payload += "*z";
  feed (frame (payload));
  int n = packet_receive (0);
  const int expected = 5000 + ('z' - 29);
  EXPECT_EQ (n, expected);
  EXPECT_GE (remote_buffer_size (), n + 1);
  EXPECT_TRUE (std::string (remote_buffer ()) == std::string (expected, 'x'));
}

TEST_F (RemotePacketTest, EndlessFrameIsRefused)
{
  /* A frame that never ends is refused once it is larger than any reply
     of the protocol; the reader recovers at the next frame.  */
  std::string endless = "$" + std::string ((4 << 20) + 16, 'a');
  std::thread writer ([&] {
    size_t off = 0;
    while (off < endless.size ())
      {
	ssize_t n = write (peer, endless.data () + off,
			   std::min<size_t> (65536, endless.size () - off));
	if (n <= 0)
	  break;
	off += n;
      }
    std::string good = frame ("OK");
    write (peer, good.data (), good.size ());
  });
  remote_timeout = 5;
  int n = packet_receive (0);
  writer.join ();
  EXPECT_EQ (n, 2);
  EXPECT_STREQ (remote_buffer (), "OK");
  EXPECT_LT (remote_buffer_size (), 16L << 20);
  drain ();
}

TEST_F (RemotePacketTest, SilenceGivesUpAfterThreeTries)
{
  remote_debug = 1;
  EXPECT_EQ (packet_receive (0), -1);
  EXPECT_STREQ (remote_buffer (), "timeout");
  EXPECT_EQ (drain (), "---+");
  std::string log = test_stderr_take ();
  EXPECT_NE (log.find ("Timed out.\n"), std::string::npos);
}

TEST_F (RemotePacketTest, NotificationsAreHandedOverAndNotAcked)
{
  feed (frame ("Stop:S05", '%') + frame ("OK"));
  int is_notif = -1;
  EXPECT_EQ (getpkt_or_notif_sane_1 (0, 0, &is_notif), 2);
  EXPECT_EQ (is_notif, 0);
  EXPECT_STREQ (remote_buffer (), "OK");
  EXPECT_EQ (drain (), "+");
  EXPECT_EQ (remote_pending_notification_take (), "Stop:S05");

  /* Expecting one: returned at once; nothing waiting: -1 without a
     nak.  */
  feed (frame ("Stop:S02", '%'));
  EXPECT_EQ (getpkt_or_notif_sane_1 (0, 1, &is_notif), 8);
  EXPECT_EQ (is_notif, 1);
  EXPECT_EQ (getpkt_or_notif_sane_1 (0, 1, &is_notif), -1);
  EXPECT_EQ (drain (), "");
  EXPECT_EQ (remote_pending_notification_take (), "Stop:S02");

  /* A notification sent again while the first waits is ignored.  */
  feed (frame ("Stop:S05", '%') + frame ("Stop:S05", '%') + frame ("OK"));
  EXPECT_EQ (packet_receive (0), 2);
  EXPECT_EQ (remote_pending_notification_count (), 1);
  remote_pending_notification_take ();
  drain ();
}

TEST_F (RemotePacketTest, DistinctNotificationsWaitInOrderAndResentOnesDoNot)
{
  remote_connection_set_noack (1);
  std::string stream;
  for (int i = 0; i < 300; i++)
    stream += frame (string_printf ("Stop:T05thread:%x;", i), '%');
  /* Sent again while the first copies wait.  */
  stream
    += frame ("Stop:T05thread:0;", '%') + frame ("Stop:T05thread:12b;", '%');
  stream += frame ("OK");
  feed (stream);
  EXPECT_EQ (packet_receive (0), 2);
  ASSERT_EQ (remote_pending_notification_count (), 300);
  EXPECT_EQ (remote_pending_notification_take (), "Stop:T05thread:0;");
  /* Once taken, the same text is news again.  */
  feed (frame ("Stop:T05thread:0;", '%') + frame ("OK"));
  EXPECT_EQ (packet_receive (0), 2);
  EXPECT_EQ (remote_pending_notification_count (), 300);
  for (int i = 1; i < 300; i++)
    EXPECT_EQ (remote_pending_notification_take (),
	       string_printf ("Stop:T05thread:%x;", i));
  EXPECT_EQ (remote_pending_notification_take (), "Stop:T05thread:0;");
  EXPECT_EQ (remote_pending_notification_count (), 0);
  EXPECT_EQ (remote_pending_notification_take (), "");
}

/* An interrupt while the stub sends bytes that never make a reply: the
   user is asked whether to give the connection up (yes, when no one is
   there to answer), and the wait ends with a quit.  */
TEST_F (RemotePacketTest, InterruptEndsTheReadOfANoisyStub)
{
  remote_timeout = 5;
  feed (std::string (60000, 'x'));
  quit_flag_set ();
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () { packet_receive (0); });
  EXPECT_EQ (rec.reason, EXC_REASON_QUIT);
  EXPECT_NE (test_stdout_take ().find ("Give up (and stop debugging it)? "),
	     std::string::npos);
  EXPECT_EQ (test_error_of ([] { packet_receive (0); }),
	     "Remote connection closed");
}

TEST_F (RemotePacketTest, ClosedAndBrokenConnectionsRaiseTargetClosed)
{
  feed ("$O");
  close (peer);
  peer = open ("/dev/null", O_RDONLY);
  std::string message;
  struct exception_record rec
    = test_run_caught ([] { packet_receive (0); }, &message);
  EXPECT_EQ (rec.error, ERR_TARGET_CLOSED);
  EXPECT_EQ (message, "Remote connection closed");

  /* The device is gone: later use fails cleanly.  */
  rec = test_run_caught ([] { putpkt ("g"); }, &message);
  EXPECT_EQ (rec.error, ERR_TARGET_CLOSED);
}

TEST_F (RemotePacketTest, WatchdogEndsAWaitForEver)
{
  watchdog = 1;
  std::string message;
  struct exception_record rec
    = test_run_caught ([] { packet_receive (1); }, &message);
  EXPECT_EQ (rec.error, ERR_TARGET_CLOSED);
  EXPECT_EQ (message, "Watchdog timeout has expired.  Target detached.");
}

TEST_F (RemotePacketTest, InterruptSequences)
{
  interrupt_sequence_send ();
  EXPECT_EQ (drain (), "\003");
  test_command_output ("set remote interrupt-sequence BREAK-g");
  interrupt_sequence_send ();
  /* The break itself is the device kind's business.  */
  std::string sent = drain ();
  ASSERT_FALSE (sent.empty ());
  EXPECT_EQ (sent.back (), 'g');
  EXPECT_EQ (test_command_output ("show remote interrupt-sequence"),
	     "Send a break signal and 'g' a.k.a. Magic SysRq g to the remote "
	     "target to interrupt the execution of Linux kernel.\n");
  test_command_output ("set remotebreak on");
  EXPECT_STREQ (interrupt_sequence_mode, "BREAK");
  test_command_output ("set remotebreak off");
  EXPECT_STREQ (interrupt_sequence_mode, "Ctrl-C");
}

void
set_flag (void *flag)
{
  *(int *) flag = 1;
}

/* A status request the stub answers with an error is reported and counts
   as no status; the error runs the cleanups of the exchange and none of
   its caller's.  */
TEST_F (RemotePacketTest, FailedTraceStatusRequestKeepsTheCallersCleanups)
{
  static struct target_vector t;
  remote_trace_fill (&t);
  feed ("+" + frame ("E05"));
  int ran = 0;
  int status = 0;
  test_run_caught ([&] () {
    struct cleanup *mark = cleanup_push (set_flag, &ran);
    struct trace_status ts = {};
    status = t.to_get_trace_status (&t, &ts);
    EXPECT_EQ (ran, 0);
    cleanup_run_to (mark);
  });
  EXPECT_EQ (status, -1);
  EXPECT_EQ (ran, 1);
  EXPECT_EQ (test_stderr_take (),
	     "qTStatus: Target returns error code '05'.\n");
}

TEST_F (RemotePacketTest, FormattedRequestsAndNoisyReplies)
{
  feed ("+" + frame ("E05"));
  EXPECT_EQ (packet_send_formatted ("m%x,%x", 0x10, 4), PACKET_ERROR);
  EXPECT_EQ (drain (), frame ("m10,4") + "+");
  feed ("+" + frame (""));
  EXPECT_EQ (packet_send_formatted ("qFoo"), PACKET_UNKNOWN);
  drain ();

  /* A relocation request the architecture cannot serve is declined
     with a warning, and the reading goes on.  */
  feed (frame ("qRelocInsn:1000;2000") + "+" + frame ("OK"));
  EXPECT_STREQ (noisy_reply_read (), "OK");
  std::string sent = drain ();
  EXPECT_EQ (sent.substr (0, sent.find ('#')), "+$E01");
  EXPECT_NE (test_stderr_take ().find ("warning: relocating instruction: "),
	     std::string::npos);
  feed (frame ("qRelocInsn:1000"));
  EXPECT_EQ (test_error_of ([] { noisy_reply_read (); }),
	     "invalid qRelocInsn packet: qRelocInsn:1000");
  drain ();

  /* Console output is printed and skipped.  */
  feed (frame ("O6869") + frame ("OK"));
  EXPECT_STREQ (noisy_reply_read (), "OK");
  EXPECT_EQ (test_stderr_take (), "hi");
  drain ();

  const struct
  {
    const char *reply;
    const char *error;
  } errors[] = {
    { "E10", "remote: error in outgoing packet." },
    { "E1a", "remote: error in outgoing packet at field #10." },
    { "E22", "Target returns error code '22'." },
  };
  for (const auto &e : errors)
    {
      feed (frame (e.reply));
      EXPECT_EQ (test_error_of ([] { noisy_reply_read (); }), e.error);
      drain ();
    }
}

TEST_F (RemotePacketTest, PacketBuildingChecksTheRoom)
{
  char buf[16];
  char *p = buf;
  long room = sizeof buf - 1;
  packet_append_text (&p, &room, "m");
  packet_append_hex_number (&p, &room, 0x7ffe0);
  packet_append_text (&p, &room, ",");
  const kez_byte bytes[] = { 0x0a, 0xff };
  packet_append_hex_bytes (&p, &room, bytes, 2);
  EXPECT_STREQ (buf, "m7ffe0,0aff");
  const kez_byte three[] = { 1, 2, 3 };
  EXPECT_EQ (
    test_error_of ([&] { packet_append_hex_bytes (&p, &room, three, 3); }),
    "Packet too long for target.");
  char num[20];
  EXPECT_EQ (hex_number_write (num, 0), 1);
  EXPECT_STREQ (num, "0");
  EXPECT_EQ (hex_number_length (0xffffffffffffffffULL), 16);
}

TEST_F (RemotePacketTest, MemoryPacketSizesAndAddressMask)
{
  EXPECT_EQ (test_command_output ("set remote memory-read-packet-size"),
	     "error: Argument required (integer, `fixed' or `limited').");
  test_command_output ("set remote memory-read-packet-size 10");
  EXPECT_EQ (memory_read_packet_size (), MIN_REMOTE_PACKET_SIZE);
  test_command_output ("set remote memory-write-packet-size 0");
  test_command_output ("set remote memory-write-packet-size fixed");
  EXPECT_EQ (memory_write_packet_size (), MAX_REMOTE_PACKET_SIZE);
  EXPECT_EQ (test_command_output ("show remote memory-write-packet-size"),
	     "The memory-write-packet-size is 0. Packets are fixed at 16384 "
	     "bytes.\n");
  EXPECT_EQ (test_command_output ("set remote memory-write-packet-size 1x"),
	     "error: Invalid memory-write-packet-size (bad syntax).");
  test_command_output ("set remote memory-write-packet-size limit");
  test_command_output ("set remote memory-read-packet-size 0");

  remote_address_size = 32;
  EXPECT_EQ (packet_address_mask (0x123456789abcULL), 0x56789abcULL);
  remote_address_size = 64;
  EXPECT_EQ (packet_address_mask (0x123456789abcULL), 0x123456789abcULL);
  remote_address_size = 0;
}

TEST_F (RemotePacketTest, MaintenancePacketShowsBothSides)
{
  feed ("+" + frame ("a*\""));
  EXPECT_EQ (test_command_output ("maintenance packet qC"),
	     "sending: \"qC\"\nreceived: \"aaaaaa\"\n");
  EXPECT_EQ (drain (), frame ("qC") + "+");
  EXPECT_EQ (test_command_output ("maintenance packet"),
	     "error: remote-packet command requires packet text as "
	     "argument");
}

/* The per-packet configuration and the qSupported exchange.  */

TEST_F (RemotePacketTest, PacketOkLearnsAndComplains)
{
  struct packet_config *x = &remote_protocol_packets[PACKET_X];
  EXPECT_EQ (packet_ok ("OK", x), PACKET_OK);
  EXPECT_EQ (x->support, PACKET_ENABLE);
  EXPECT_EQ (test_error_of ([&] { packet_ok ("", x); }),
	     "Protocol error: X (binary-download) conflicting enabled "
	     "responses.");

  struct packet_config *p = &remote_protocol_packets[PACKET_p];
  EXPECT_EQ (packet_ok ("", p), PACKET_UNKNOWN);
  EXPECT_EQ (packet_support_of (PACKET_p), PACKET_DISABLE);

  test_command_output ("set remote fetch-register-packet on");
  EXPECT_EQ (packet_support_of (PACKET_p), PACKET_ENABLE);
  EXPECT_EQ (test_error_of ([&] { packet_ok ("", p); }),
	     "Enabled packet p (fetch-register) not recognized by stub");
  EXPECT_EQ (test_command_output ("show remote p-packet"),
	     "Support for the `p' packet is currently enabled.\n");
  test_command_output ("set remote fetch-register-packet auto");

  test_command_output ("set remote binary-download-packet off");
  EXPECT_EQ (test_command_output ("show remote binary-download-packet"),
	     "Support for the `X' packet is currently disabled.\n");
  test_command_output ("set remote X-packet auto");
  EXPECT_EQ (test_command_output ("show remote X-packet"),
	     "Support for the `X' packet is auto-detected, currently "
	     "enabled.\n");

  /* The whole list leaves out the aliases and the Z-packet summary:
     each packet's line comes once.  */
  std::string all = test_command_output ("show remote");
  auto count = [&] (const std::string &needle) {
    size_t n = 0;
    for (size_t pos = all.find (needle); pos != std::string::npos;
	 pos = all.find (needle, pos + 1))
      n++;
    return n;
  };
  EXPECT_EQ (count ("Support for the `Z0' packet"), 1u);
  EXPECT_EQ (count ("Support for the `X' packet"), 1u);
  EXPECT_EQ (count ("Support for the `p' packet"), 1u);
  EXPECT_EQ (count ("The memory-read-packet-size is 0."), 1u);

  EXPECT_EQ (packet_reply_classify ("E.bad thing"), PACKET_ERROR);
  EXPECT_EQ (packet_reply_classify ("E0"), PACKET_OK);
  EXPECT_EQ (packet_reply_classify ("E012"), PACKET_OK);
}

TEST_F (RemotePacketTest, SupportedReplyTable)
{
  remote_supported_reply_apply ("PacketSize=4000;qXfer:features:read+;"
				"QStartNoAckMode+;multiprocess-;foo+;bar");
  EXPECT_EQ (remote_connection_explicit_packet_size (), 16384);
  EXPECT_GE (remote_buffer_size (), 16384);
  EXPECT_EQ (packet_support_of (PACKET_qXfer_features), PACKET_ENABLE);
  EXPECT_EQ (packet_support_of (PACKET_QStartNoAckMode), PACKET_ENABLE);
  EXPECT_EQ (packet_support_of (PACKET_multiprocess_feature), PACKET_DISABLE);
  /* Not mentioned: not supported.  */
  EXPECT_EQ (packet_support_of (PACKET_qXfer_auxv), PACKET_DISABLE);
  EXPECT_EQ (get_remote_packet_size (), 16384);
  std::string warnings = test_stderr_take ();
  EXPECT_NE (warnings.find ("unrecognized item \"bar\" in \"qSupported\" "
			    "response"),
	     std::string::npos);
  EXPECT_EQ (warnings.find ("foo"), std::string::npos);

  const struct
  {
    const char *reply;
    const char *warning;
  } warns[] = {
    { "PacketSize=5000",
      "limiting remote suggested packet size (20480 bytes) to 16384" },
    { "PacketSize+", "Remote target reported \"PacketSize\" without a size." },
    { "PacketSize=zz",
      "Remote target reported \"PacketSize\" with a bad size: \"zz\"." },
    { "a+;;b+", "empty item in \"qSupported\" response" },
    { "QStartNoAckMode=1",
      "Remote qSupported response supplied an unexpected value for "
      "\"QStartNoAckMode\"." },
  };
  for (const auto &w : warns)
    {
      SCOPED_TRACE (w.reply);
      remote_connection_reset ();
      remote_supported_reply_apply (w.reply);
      EXPECT_NE (test_stderr_take ().find (w.warning), std::string::npos);
    }
}

TEST_F (RemotePacketTest, QuerySupportedOverTheWire)
{
  feed ("+" + frame ("PacketSize=3fff;qXfer:auxv:read+"));
  remote_query_supported ();
  std::string sent = drain ();
  EXPECT_EQ (sent.substr (0, sent.find ('#')),
	     "$qSupported:multiprocess+;xmlRegisters=i386;qRelocInsn+");
  EXPECT_EQ (remote_connection_explicit_packet_size (), 0x3fff);
  EXPECT_EQ (packet_support_of (PACKET_qXfer_auxv), PACKET_ENABLE);

  /* A new connection forgets what the last stub said.  */
  remote_connection_reset ();
  EXPECT_EQ (remote_connection_explicit_packet_size (), 0);
  EXPECT_EQ (packet_support_of (PACKET_qXfer_auxv), PACKET_SUPPORT_UNKNOWN);
}

TEST_F (RemotePacketTest, DescriptionGuessedFromTheRegisterBlockSize)
{
  /* The guesses stay with the architecture for good: a process no
     earlier test registered any in.  */
  test_in_fresh_process ([&] () {
    struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    /* Without guesses the stub is not asked.  */
    EXPECT_EQ (remote_g_packet_guess_read (arch), nullptr);
    EXPECT_EQ (drain (), "");

    struct target_desc *small = allocate_target_description ();
    struct target_desc *large = allocate_target_description ();
    register_remote_g_packet_guess (arch, 4, small);
    register_remote_g_packet_guess (arch, 8, large);
    const struct
    {
      const char *reply;
      const struct target_desc *expected;
    } cases[] = {
      { "0011223344556677", large },
      { "00112233", small },
      { "001122", nullptr },
      { "E01", nullptr },
    };
    for (const auto &c : cases)
      {
	SCOPED_TRACE (c.reply);
	feed ("+" + frame (c.reply));
	EXPECT_EQ (remote_g_packet_guess_read (arch), c.expected);
	std::string sent = drain ();
	EXPECT_EQ (sent.substr (0, sent.find ('#')), "$g");
      }
  });
}

/* Stop replies.  */

TEST_F (RemotePacketTest, StopReplyTable)
{
  const struct
  {
    const char *reply;
    int kind;
    int value;
    int pid;
    int lwp;
    int core;
    CORE_ADDR watch;
  } cases[] = {
    { "T05thread:p1.2;core:3;", 1, 5, 1, 2, 3, 0 },
    { "T0bwatch:1000;thread:p2a.-1;", 1, 11, 42, -1, -1, 0x1000 },
    { "T05library:;", 3, 0, 0, 0, -1, 0 },
    { "T05replaylog:end;", 12, 0, 0, 0, -1, 0 },
    { "S02", 1, 2, 0, 0, -1, 0 },
    /* The debugger's signal numbers, not the host's: 0x1e is SIGUSR1 and
       0x0a SIGBUS.  */
    { "T1ethread:p1.2;", 1, 30, 1, 2, -1, 0 },
    { "S0a", 1, 10, 0, 0, -1, 0 },
    { "X14", 2, 20, 0, 0, -1, 0 },
    { "Sff", 1, 143, 0, 0, -1, 0 },
    { "W00", 0, 0, 0, 0, -1, 0 },
    { "W00;process:2a", 0, 0, 42, 0, -1, 0 },
    { "W07;", 0, 7, 0, 0, -1, 0 },
    /* 159 is no signal the debugger knows: the unknown signal.  */
    { "X9f", 2, 143, 0, 0, -1, 0 },
    { "Q", 11, 0, 0, 0, -1, 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.reply);
      int kind, value, nregs, core;
      struct ptid ptid;
      CORE_ADDR watch;
      remote_stop_reply_parse_for_test (c.reply, &kind, &value, &ptid, &nregs,
					&core, &watch);
      EXPECT_EQ (kind, c.kind);
      EXPECT_EQ (value, c.value);
      EXPECT_EQ (ptid.pid, c.pid);
      EXPECT_EQ (ptid.lwp, c.lwp);
      EXPECT_EQ (core, c.core);
      EXPECT_EQ (watch, c.watch);
      EXPECT_EQ (nregs, 0);
    }
}

/* A stop reply cut short after its letter or first digit has no fields:
   what an earlier, longer reply left in the buffer is not read.  */
TEST_F (RemotePacketTest, ShortStopReplyReadsNothingBeyondItsEnd)
{
  remote_connection_set_noack (1);
  for (const char *reply : { "T0", "T" })
    {
      SCOPED_TRACE (reply);
      feed (frame ("T05thread:p1.2;core:3;"));
      ASSERT_GT (packet_receive (0), 0);
      feed (frame (reply));
      ASSERT_EQ (packet_receive (0), (int) strlen (reply));
      int kind, value, nregs, core;
      struct ptid ptid;
      CORE_ADDR watch;
      remote_stop_reply_parse_for_test (remote_buffer (), &kind, &value, &ptid,
					&nregs, &core, &watch);
      EXPECT_EQ (kind, 1);
      EXPECT_EQ (value, 0);
      EXPECT_EQ (ptid.pid, 0);
      EXPECT_EQ (ptid.lwp, 0);
      EXPECT_EQ (core, -1);
    }
}

TEST_F (RemotePacketTest, MalformedStopRepliesAreErrors)
{
  const struct
  {
    const char *reply;
    const char *error;
  } cases[] = {
    { "W00;bogus", "unknown stop reply packet: W00;bogus" },
    { "W00x", "unknown stop reply packet: W00x" },
    { "T05thread", "Malformed packet(a) (missing colon): thread\n"
		   "Packet: 'T05thread'\n" },
    { "T05thread:1", "Remote register badly formatted: T05thread:1\n"
		     "here: " },
    { "T05thread:pz", "invalid remote ptid: pz" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.reply);
      int kind, value, nregs, core;
      struct ptid ptid;
      CORE_ADDR watch;
      EXPECT_EQ (test_error_of ([&] {
		   remote_stop_reply_parse_for_test (
		     c.reply, &kind, &value, &ptid, &nregs, &core, &watch);
		 }),
		 c.error);
    }
}

TEST_F (RemotePacketTest, ThreadIdentitiesOnTheWire)
{
  struct ptid ptid = remote_ptid_read ("p1f.-1", nullptr);
  EXPECT_EQ (ptid.pid, 31);
  EXPECT_EQ (ptid.lwp, -1);
  const char *end;
  ptid = remote_ptid_read ("a,b", &end);
  EXPECT_EQ (ptid.lwp, 10);
  EXPECT_STREQ (end, ",b");
  /* A stub without processes names threads alone.  */
  EXPECT_EQ (remote_ptid_write (ptid), "a");
  remote_supported_reply_apply ("multiprocess+");
  EXPECT_EQ (remote_ptid_write (thread_id_make (0x2a, -1, 0)), "p2a.-1");
}

/* Host I/O replies.  */

TEST_F (RemotePacketTest, HostIoReplies)
{
  remote_connection_set_noack (1);
  const struct
  {
    const char *reply;
    int result;
    int error;
  } opens[] = {
    { "F-1,2", -1, 2 },
    { "F5", 5, 0 },
    /* An open carries no attachment.  */
    { "F5;abc", -1, 22 },
    { "Fzz", -1, 22 },
    { "E01", -1, 22 },
    { "", -1, 88 },
  };
  for (const auto &c : opens)
    {
      SCOPED_TRACE (c.reply);
      remote_connection_reset ();
      remote_connection_set_noack (1);
      feed (frame (c.reply));
      int err = -5;
      EXPECT_EQ (remote_hostio_open ("/tmp/x", 0, 0, &err), c.result);
      EXPECT_EQ (err, c.error);
      std::string sent = drain ();
      EXPECT_EQ (sent.substr (0, sent.find ('#')),
		 "$vFile:open:2f746d702f78,0,0");
    }

  /* A pread's attachment must match its count; escapes are undone.  */
  remote_connection_reset ();
  remote_connection_set_noack (1);
  feed (frame ("F3;a}]b"));
  kez_byte buf[8];
  int err;
  EXPECT_EQ (remote_hostio_pread (3, buf, 8, 0, &err), 3);
  EXPECT_EQ (std::string ((char *) buf, 3), "a}b");
  feed (frame ("F4;ab"));
  EXPECT_EQ (test_error_of ([&] { remote_hostio_pread (3, buf, 8, 0, &err); }),
	     "Read returned 4, but 2 bytes.");
  drain ();

  /* A readlink's attachment is the link's target, as a new string.  */
  feed (frame ("F7;/bin/sh"));
  char *target = remote_hostio_readlink ("/x", &err);
  ASSERT_NE (target, nullptr);
  EXPECT_STREQ (target, "/bin/sh");
  mem_free (target);
  EXPECT_EQ (drain ().substr (0, 20), "$vFile:readlink:2f78");
  feed (frame ("F-1,2"));
  EXPECT_EQ (remote_hostio_readlink ("/x", &err), nullptr);
  EXPECT_EQ (err, 2);
  feed (frame ("F9;/bin/sh"));
  EXPECT_EQ (test_error_of ([&] { remote_hostio_readlink ("/x", &err); }),
	     "Readlink returned 9, but 7 bytes.");
  drain ();

  /* A write cannot be answered with more than was sent.  */
  const kez_byte three[] = { 'a', 'b', 'c' };
  feed (frame ("F9"));
  EXPECT_EQ (
    test_error_of ([&] { remote_hostio_pwrite (3, three, 3, 0, &err); }),
    "Remote write of 3 bytes returned 9!");
  feed (frame ("F2"));
  EXPECT_EQ (remote_hostio_pwrite (3, three, 3, 0, &err), 2);
  drain ();

  /* Without a connection: not supported.  */
  remote_connection_detach_device ();
  EXPECT_EQ (remote_hostio_unlink ("x", &err), -1);
  EXPECT_EQ (err, 88);
  EXPECT_EQ (remote_fileio_errno_to_host (2), ENOENT);
  EXPECT_EQ (remote_fileio_errno_to_host (40), -1);
}

/* Object reads: chunks, the end of an object, and the cache of the last
   object read to its end.  */

TEST_F (RemotePacketTest, ObjectReads)
{
  remote_connection_set_noack (1);
  struct packet_config *features
    = &remote_protocol_packets[PACKET_qXfer_features];
  features->support = PACKET_ENABLE;
  kez_byte buf[64];
  ULONGEST got = 0;

  feed (frame ("m<tar"));
  EXPECT_EQ (
    remote_read_qxfer ("features", "target.xml", buf, 0, 4, &got, features),
    TARGET_XFER_OK);
  EXPECT_EQ (got, 4u);
  EXPECT_EQ (std::string ((char *) buf, 4), "<tar");
  std::string sent = drain ();
  EXPECT_EQ (sent.substr (0, sent.find ('#')),
	     "$qXfer:features:read:target.xml:0,4");

  /* The last chunk; escapes are undone.  */
  feed (frame ("lget}]>"));
  EXPECT_EQ (
    remote_read_qxfer ("features", "target.xml", buf, 4, 60, &got, features),
    TARGET_XFER_OK);
  EXPECT_EQ (std::string ((char *) buf, got), "get}>");
  drain ();

  /* Asking again where the object ended: the end, without a packet.  */
  EXPECT_EQ (
    remote_read_qxfer ("features", "target.xml", buf, 9, 60, &got, features),
    TARGET_XFER_EOF);
  EXPECT_EQ (drain (), "");

  feed (frame ("m"));
  EXPECT_EQ (test_error_of ([&] {
	       remote_read_qxfer ("features", "other.xml", buf, 0, 8, &got,
				  features);
	     }),
	     "Remote qXfer reply contained no data.");
  drain ();
  feed (frame ("zzz"));
  EXPECT_EQ (test_error_of ([&] {
	       remote_read_qxfer ("features", "other.xml", buf, 0, 8, &got,
				  features);
	     }),
	     "Unknown remote qXfer reply: zzz");
  drain ();

  /* A stub that does not list the object is never asked for it.  */
  struct packet_config *auxv = &remote_protocol_packets[PACKET_qXfer_auxv];
  auxv->support = PACKET_DISABLE;
  EXPECT_EQ (remote_read_qxfer ("auxv", "", buf, 0, 8, &got, auxv),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (drain (), "");
}

/* An object is read up to a limit, past which a stub that never ends it
   is refused.  */
TEST_F (RemotePacketTest, ObjectBeyondTheLimitIsRefused)
{
  remote_connection_set_noack (1);
  struct packet_config *threads
    = &remote_protocol_packets[PACKET_qXfer_threads];
  threads->support = PACKET_ENABLE;
  kez_byte buf[64];
  ULONGEST got = 0;
  feed (frame ("m<threads>"));
  EXPECT_EQ (
    remote_read_qxfer ("threads", "", buf, (64 << 20) - 9, 9, &got, threads),
    TARGET_XFER_OK);
  drain ();
  EXPECT_EQ (test_error_of ([&] {
	       remote_read_qxfer ("threads", "", buf, 64 << 20, 9, &got,
				  threads);
	     }),
	     "Remote object threads is larger than 67108864 bytes.");
  EXPECT_EQ (drain (), "");
}

/* Object writes: the data escaped after the header, the count written
   from the reply, and nothing sent for an object the stub lacks.  */

TEST_F (RemotePacketTest, ObjectWrites)
{
  remote_connection_set_noack (1);
  struct packet_config *siginfo
    = &remote_protocol_packets[PACKET_qXfer_siginfo_write];
  siginfo->support = PACKET_ENABLE;
  const kez_byte data[] = { 'a', '}', '#', 'b' };
  ULONGEST got = 0;

  feed (frame ("4"));
  EXPECT_EQ (remote_write_qxfer ("siginfo", "", data, 0x10, 4, &got, siginfo),
	     TARGET_XFER_OK);
  EXPECT_EQ (got, 4u);
  std::string sent = drain ();
  EXPECT_EQ (sent.substr (0, sent.rfind ('#')),
	     "$qXfer:siginfo:write::10:a}]}\x03"
	     "b");

  const struct
  {
    const char *reply;
    enum target_xfer_status status;
  } replies[] = {
    { "0", TARGET_XFER_EOF },
    { "E01", TARGET_XFER_E_IO },
    /* More than was sent, or no number at all.  */
    { "9", TARGET_XFER_E_IO },
    { "zz", TARGET_XFER_E_IO },
  };
  for (const auto &c : replies)
    {
      SCOPED_TRACE (c.reply);
      feed (frame (c.reply));
      EXPECT_EQ (remote_write_qxfer ("siginfo", "", data, 0, 4, &got, siginfo),
		 c.status);
      drain ();
    }

  siginfo->support = PACKET_DISABLE;
  EXPECT_EQ (remote_write_qxfer ("siginfo", "", data, 0, 4, &got, siginfo),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (drain (), "");
}

/* File-I/O requests that need no program memory.  */

TEST_F (RemotePacketTest, FileIoRequestTable)
{
  remote_connection_set_noack (1);
  remote_fileio_reset ();
  const struct
  {
    const char *request;
    const char *reply;
  } cases[] = {
    { "Fisatty,1", "F1" },
    { "Fisatty,7", "F0" },
    { "Fisatty,-1", "F0" },
    { "Flseek,1,0,0", "F-1,1d" },
    { "Fclose,7", "F-1,9" },
    { "Fread,1,1000,4", "F-1,9" },
    { "Fsystem,0/0", "F0" },
    { "Fsystem,1000/5", "F-1,5" },
    { "Fgettimeofday,0,10", "F-1,16" },
    { "Ffrobnicate,1", "F-1,58" },
    { "Fisatty,1x", "F-1,5" },
    { "Fisatty,", "F-1,5" },
    /* An empty write to the console writes nothing.  */
    { "Fwrite,1,1000,0", "F0" },
    /* Host files stay closed while the setting is off.  */
    { "Fopen,0/0,0,0", "F-1,5" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.request);
      remote_fileio_request (c.request, 0);
      std::string sent = drain ();
      EXPECT_EQ (sent.substr (0, sent.find ('#')),
		 std::string ("$") + c.reply);
    }
  test_stderr_take ();

  /* An interrupt that arrived first answers EINTR with the C flag.  */
  remote_fileio_request ("Fisatty,1", 1);
  std::string sent = drain ();
  EXPECT_EQ (sent.substr (0, sent.find ('#')), "$F-1,4,C");

  EXPECT_EQ (test_command_output ("show remote system-call-allowed"),
	     "Calling host system(3) call from target is not allowed\n");
  EXPECT_EQ (test_command_output ("set remote system-call-allowed 1x"),
	     "error: Illegal argument for \"set remote system-call-allowed\" "
	     "command");
  EXPECT_EQ (test_command_output ("show remote file-io"),
	     "Whether the target's File-I/O requests may reach host files is "
	     "off.\n");
}

/* The remote target itself, pushed over the socket pair as if the
   start-up sequence had found a stopped program with thread 1.1; the
   stub speaks in no-ack mode.  */
class RemoteTargetTest : public RemotePacketTest
{
protected:
  void
  SetUp () override
  {
    test_target::spaces_setup ();
    saved_arch = target_kezarch_if_any ();
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX));
    language_select (language_c);
    int fds[2];
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer = fds[1];
    dev = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
    ASSERT_NE (dev, nullptr);
    saved_timeout = remote_timeout;
    remote_timeout = 0;
    saved_watchdog = watchdog;
    remote_debug = 0;
    test_command_output ("set confirm off");
    test_run_caught (
      [&] { remote_target_push_for_test (dev, 0, thread_id_make (1, 1, 0)); });
    remote_connection_set_noack (1);
    test_stdout_take ();
    test_stderr_take ();
  }

  void
  TearDown () override
  {
    /* The target closes the device when it goes.  */
    test_run_caught ([] { pop_targets_above (file_stratum); });
    /* The inferiors of the processes the stub reported stay behind the
       target; later tests find inferior 1 alone.  */
    test_target::inferiors_reset ();
    /* So do the records of threads a command still held when the
       connection was lost (marked exited, kept until the list is next
       pruned, and their numbers still known); later tests find no
       threads.  */
    thread_list_clear ();
    remote_connection_reset ();
    close (peer);
    remote_timeout = saved_timeout;
    watchdog = saved_watchdog;
    /* Later tests see the questions of the commands they run.  */
    test_command_output ("set confirm on");
    if (saved_arch != nullptr)
      set_target_kezarch (saved_arch);
    test_stdout_take ();
    test_stderr_take ();
  }

  /* The stub hangs up after what it sent.  */
  void
  hang_up ()
  {
    shutdown (peer, SHUT_WR);
  }

  /* The program runs: no command looks at its frames (and the stub is
     not asked for registers).  */
  void
  program_runs ()
  {
    set_running (thread_id_make (1, 1, 0), 1);
    set_executing (thread_id_make (1, 1, 0), 1);
  }

  struct kezarch *saved_arch = nullptr;
};

TEST_F (RemoteTargetTest, UnreadableRegistersAreAnErrorAtEveryLook)
{
  /* "p" replies of the wrong size: the current frame cannot be made,
     which each look at its registers reports, as an error.  */
  feed (frame ("OK") + frame ("00112233") + frame ("0011"));
  std::string first = test_command_output ("p $pc");
  const char prefix[]
    = "error: fetch_register_using_p returned bad register value: ";
  EXPECT_EQ (first.rfind (prefix, 0), 0u) << first;
  std::string second = test_command_output ("p $pc");
  EXPECT_EQ (second.rfind (prefix, 0), 0u) << second;
  /* The stub has nothing more to say: it timed out.  */
  std::string third = test_command_output ("info registers rip");
  EXPECT_EQ (third.compare (0, 7, "error: "), 0) << third;
  EXPECT_EQ (third.find ("internal"), std::string::npos) << third;
  drain ();
}

TEST_F (RemoteTargetTest, ConnectionLostWhileFetchingRegistersLeavesNoThread)
{
  feed (frame ("OK"));
  hang_up ();
  EXPECT_EQ (test_command_output ("p $pc"), "error: Remote connection closed");
  /* The target and its threads are gone; none is current.  */
  EXPECT_LT (current_target.to_stratum, process_stratum);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
  drain ();
}

TEST_F (RemoteTargetTest, ThreadOfNoProcessIsAnError)
{
  remote_supported_reply_apply ("multiprocess+");
  /* No threads document; the list names a thread of process 0 (any
     process), which no thread is of.  */
  feed (frame ("") + frame ("mp0.2") + frame ("l"));
  EXPECT_EQ (test_command_output ("info threads"),
	     "error: invalid remote ptid: p0.2");
  drain ();
}

TEST_F (RemoteTargetTest, ThreadsOfTwoProcessesKeepTheirInferiors)
{
  remote_supported_reply_apply ("multiprocess+");
  feed (frame ("") + frame ("mp1.1,p2.1") + frame ("l"));
  std::string out = test_command_output ("info threads");
  EXPECT_EQ (out.find ("internal"), std::string::npos) << out;
  /* The second process has an inferior of its own; the first keeps
     its.  */
  ASSERT_NE (find_inferior_pid (1), nullptr);
  ASSERT_NE (find_inferior_pid (2), nullptr);
  EXPECT_NE (find_inferior_pid (1), find_inferior_pid (2));
  EXPECT_EQ (find_inferior_pid (2)->aspace, find_inferior_pid (1)->aspace);
  drain ();
}

TEST_F (RemoteTargetTest, ConnectionLostWhileListingThreadsEndsTheCommand)
{
  /* Thread 1 lives, it is selected for the thread list, there is no
     thread list, a one-byte register block and an extra text; then the
     stub hangs up while the command asks whether the current thread
     still lives.  */
  feed (frame ("OK") + frame ("OK") + frame ("") + frame ("OK") + frame ("")
	+ frame ("F5") + frame ("F3;ab"));
  hang_up ();
  std::string out = test_command_output ("info threads");
  EXPECT_EQ (out.find ("internal"), std::string::npos) << out;
  EXPECT_LT (current_target.to_stratum, process_stratum);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
  drain ();
}

TEST_F (RemoteTargetTest, ConnectionLostWhileMakingTheSelectedFrame)
{
  /* The stub hangs up at once: "info threads" first looks at the
     selected frame of the current thread, which loses the target and
     its threads under the command.  */
  hang_up ();
  std::string out = test_command_output ("info threads");
  EXPECT_EQ (out.find ("internal"), std::string::npos) << out;
  EXPECT_LT (current_target.to_stratum, process_stratum);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
  drain ();
}

TEST_F (RemoteTargetTest, AttachToAThreadOfNoProcessIsAnError)
{
  /* The extended target this time, over a new pair.  */
  test_run_caught ([] { pop_targets_above (file_stratum); });
  close (peer);
  int fds[2];
  ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
  peer = fds[1];
  dev = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
  test_run_caught (
    [&] { remote_target_push_for_test (dev, 1, thread_id_make (1, 1, 0)); });
  remote_connection_set_noack (1);
  remote_supported_reply_apply ("multiprocess+");
  /* The program there is killed first; the attach is answered, and
     then the current thread is of process 0 rather than of the process
     attached to.  */
  feed (frame ("OK") + frame ("OK") + frame ("QCp0.1"));
  hang_up ();
  EXPECT_EQ (test_command_output ("attach 5"),
	     "error: invalid remote ptid: p0.1");
  drain ();
}

TEST_F (RemoteTargetTest, ConnectionLostWhileSteppingFromTheFrame)
{
  /* The step looks at the frame it starts from; the stub hangs up when
     asked for its registers: the step ends in that error, with no
     frame standing in for the program that is gone.  */
  hang_up ();
  EXPECT_EQ (test_command_output ("stepi"), "error: Remote connection closed");
  EXPECT_LT (current_target.to_stratum, process_stratum);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
  drain ();
}

TEST_F (RemoteTargetTest, ThreadGoneBeforeItsFrameIsRestored)
{
  /* The registers of thread 1 are read (its frame is the one to come
     back to); then the stub says the thread is gone: there is no frame
     to restore, and no thread to ask about.  */
  std::string regs = "00000000000000000000000000000000"
		     "00000000000000000000000000000000"
		     "0010000000000000f0ef000000000000"
		     + std::string (8 * 2 * 10, '0') + "0010400000000000";
  feed (frame ("OK") + frame ("") + frame (regs) + frame ("E01")
	+ frame ("E01"));
  std::string out = test_command_output ("info threads");
  EXPECT_EQ (out.find ("internal"), std::string::npos) << out;
  drain ();
}

TEST_F (RemoteTargetTest, FailedTraceStatusLeavesTheSaveItsFileName)
{
  char dir_template[] = "/tmp/kez-remote-tsave-XXXXXX";
  ASSERT_NE (mkdtemp (dir_template), nullptr);
  std::string file = std::string (dir_template) + "/trace";
  program_runs ();
  /* The status request fails; the save goes on with no variables, no
     tracepoints and an empty buffer, into the file it was given.  */
  feed (frame ("E01") + frame ("l") + frame ("l") + frame ("l"));
  std::string out = test_command_output ("tsave " + file);
  EXPECT_NE (out.compare (0, 7, "error: "), 0) << out;
  EXPECT_NE (out.find ("qTStatus: Target returns error code '01'."),
	     std::string::npos)
    << out;
  EXPECT_EQ (access (file.c_str (), F_OK), 0);
  unlink (file.c_str ());
  rmdir (dir_template);
  drain ();
}

TEST_F (RemoteTargetTest, ShortRegisterBlockLeavesRoomToWriteMemory)
{
  /* A one-byte "g" reply makes the memory packets as small as they go;
     a write at a long address still sends one byte in each.  */
  feed (frame ("OK") + frame ("") + frame ("00"));
  test_command_output ("p $pc");
  drain ();
  /* No memory map, no binary writes.  */
  feed (frame ("") + frame ("") + frame ("OK"));
  std::string out = test_command_output ("set {char} 0x7ffffffff000 = 1");
  EXPECT_EQ (out.find ("internal"), std::string::npos) << out;
  std::string sent = drain ();
  EXPECT_NE (sent.find ("$M7ffffffff000,1:01#"), std::string::npos) << sent;
}

TEST_F (RemoteTargetTest, AuxvStringWithoutItsEndIsPrintedAsRead)
{
  /* AT_EXECFN points at "ABCD" and then memory the stub cannot read:
     the string has no NUL of its own.  */
  std::string auxv;
  auto word = [&] (uint64_t v) {
    for (int i = 0; i < 8; i++)
      auxv += (char) ((v >> (8 * i)) & 0xff);
  };
  word (31);
  word (0x1000);
  word (0);
  word (0);
  std::string escaped;
  for (char c : auxv)
    if (c == '#' || c == '$' || c == '*' || c == '}')
      {
	escaped += '}';
	escaped += (char) (c ^ 0x20);
      }
    else
      escaped += c;
  program_runs ();
  /* The thread, the vector, no memory map, then the string's memory.  */
  feed (frame ("OK") + frame ("l" + escaped) + frame ("") + frame ("41424344")
	+ frame ("E01") + frame ("E01"));
  std::string out = test_command_output ("info auxv");
  EXPECT_NE (out.find ("AT_EXECFN"), std::string::npos) << out;
  EXPECT_NE (out.find ("\"ABCD\"\n"), std::string::npos) << out;
  drain ();
}

/* The remote target's own transfer of OBJECT (the one under the merged
   view), into BUF.  */
static enum target_xfer_status
remote_xfer (enum target_object object, const char *annex, kez_byte *buf,
	     ULONGEST offset, ULONGEST len, ULONGEST *got,
	     const kez_byte *writebuf = nullptr)
{
  struct target_vector *remote = current_target.beneath;
  return remote->to_xfer_partial (remote, object, annex,
				  writebuf == nullptr ? buf : nullptr,
				  writebuf, offset, len, got);
}

/* The packet text of everything the client sent, one string a packet.  */
static std::vector<std::string>
packets_of (const std::string &sent)
{
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = sent.find ('$', at)) != std::string::npos)
    {
      size_t end = sent.find ('#', at);
      if (end == std::string::npos)
	break;
      out.push_back (sent.substr (at + 1, end - at - 1));
      at = end;
    }
  return out;
}

/* Each object read goes out under its own name and annex, and its reply
   comes back as the object's bytes; a write of an object the stub only
   reads is an I/O error that sends nothing.  */
TEST_F (RemoteTargetTest, ObjectReadsNameTheirObject)
{
  program_runs ();
  const struct
  {
    enum target_object object;
    const char *annex;
    int packet;
    const char *sent;
  } cases[] = {
    { TARGET_OBJECT_SPU, "1/mem", PACKET_qXfer_spu_read,
      "qXfer:spu:read:1/mem:0,10" },
    { TARGET_OBJECT_SIGINFO, nullptr, PACKET_qXfer_siginfo_read,
      "qXfer:siginfo:read::0,10" },
    { TARGET_OBJECT_STATIC_TRACE, nullptr, PACKET_qXfer_statictrace_read,
      "qXfer:statictrace:read::0,10" },
    { TARGET_OBJECT_AUXV, nullptr, PACKET_qXfer_auxv,
      "qXfer:auxv:read::0,10" },
    { TARGET_OBJECT_FEATURES, "target.xml", PACKET_qXfer_features,
      "qXfer:features:read:target.xml:0,10" },
    { TARGET_OBJECT_LIBRARIES, nullptr, PACKET_qXfer_libraries,
      "qXfer:libraries:read::0,10" },
    { TARGET_OBJECT_LIBRARIES_SVR4, nullptr, PACKET_qXfer_libraries_svr4,
      "qXfer:libraries-svr4:read::0,10" },
    { TARGET_OBJECT_MEMORY_MAP, nullptr, PACKET_qXfer_memory_map,
      "qXfer:memory-map:read::0,10" },
    { TARGET_OBJECT_OSDATA, "processes", PACKET_qXfer_osdata,
      "qXfer:osdata:read:processes:0,10" },
    { TARGET_OBJECT_THREADS, nullptr, PACKET_qXfer_threads,
      "qXfer:threads:read::0,10" },
    { TARGET_OBJECT_TRACEFRAME_INFO, nullptr, PACKET_qXfer_traceframe_info,
      "qXfer:traceframe-info:read::0,10" },
    { TARGET_OBJECT_FDPIC, "exec", PACKET_qXfer_fdpic,
      "qXfer:fdpic:read:exec:0,10" },
    { TARGET_OBJECT_UIB, "1a2b", PACKET_qXfer_uib,
      "qXfer:uib:read:1a2b:0,10" },
    { TARGET_OBJECT_BTRACE, "all", PACKET_qXfer_btrace,
      "qXfer:btrace:read:all:0,10" },
  };
  /* The thread is selected once, before the first object.  */
  feed (frame ("OK"));
  bool first = true;
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.sent);
      remote_protocol_packets[c.packet].support = PACKET_ENABLE;
      feed (frame ("lab}]c"));
      kez_byte buf[16];
      ULONGEST got = 0;
      EXPECT_EQ (remote_xfer (c.object, c.annex, buf, 0, 16, &got),
		 TARGET_XFER_OK);
      EXPECT_EQ (std::string ((char *) buf, got), "ab}c");
      std::vector<std::string> sent = packets_of (drain ());
      std::vector<std::string> want;
      if (first)
	want.push_back ("Hg1");
      want.push_back (c.sent);
      EXPECT_EQ (sent, want);
      first = false;

      /* Only SPU memory and signal information are ever written.  */
      if (c.object == TARGET_OBJECT_SPU || c.object == TARGET_OBJECT_SIGINFO)
	continue;
      const kez_byte data[] = { 1 };
      EXPECT_EQ (remote_xfer (c.object, c.annex, buf, 0, 1, &got, data),
		 TARGET_XFER_E_IO);
      EXPECT_EQ (drain (), "");
    }
}

/* Before an object is read the stub is made to look at the thread and
   the trace frame the debugger looks at, when it is not already.  */
TEST_F (RemoteTargetTest, ObjectReadsSelectTheThreadAndTheTraceFrame)
{
  program_runs ();
  remote_protocol_packets[PACKET_qXfer_statictrace_read].support
    = PACKET_ENABLE;
  kez_byte buf[16];
  ULONGEST got = 0;
  struct ptid first = inferior_ptid;
  struct ptid second = thread_id_make (1, 2, 0);
  thread_add_silent (second);

  /* A frame is selected on the stub and the debugger alike.  */
  feed (frame ("F2T1"));
  traceframe_select (2);
  EXPECT_EQ (packets_of (drain ()), std::vector<std::string>{ "QTFrame:2" });

  const struct
  {
    const char *what;
    struct ptid thread;
    /* The stub's trace frame before the read.  */
    int stub_frame;
    std::vector<std::string> sent;
  } cases[] = {
    { "first read", first, 2, { "Hg1", "qXfer:statictrace:read::0,10" } },
    { "nothing to select", first, 2, { "qXfer:statictrace:read::0,10" } },
    { "another thread", second, 2, { "Hg2", "qXfer:statictrace:read::0,10" } },
    { "the stub left the frame",
      second,
      -1,
      { "QTFrame:2", "qXfer:statictrace:read::0,10" } },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      inferior_ptid = c.thread;
      remote_state.remote_traceframe_number = c.stub_frame;
      for (const std::string &p : c.sent)
	feed (frame (p[0] == 'Q' ? "F2T1" : p[0] == 'H' ? "OK" : "l1234"));
      EXPECT_EQ (
	remote_xfer (TARGET_OBJECT_STATIC_TRACE, nullptr, buf, 0, 16, &got),
	TARGET_XFER_OK);
      EXPECT_EQ (std::string ((char *) buf, got), "1234");
      EXPECT_EQ (packets_of (drain ()), c.sent);
    }
  inferior_ptid = first;
  reset_trace_frame_context ();
  remote_state.remote_traceframe_number = -1;
}

/* "$_sdata" holds the static trace data of the selected frame as
   characters; void when the stub has none to give.  */
TEST_F (RemoteTargetTest, StaticTraceDataVariable)
{
  program_runs ();
  remote_protocol_packets[PACKET_qXfer_statictrace_read].support
    = PACKET_ENABLE;
  /* The value printed, after its history number.  */
  auto printed = [] (const std::string &expression) {
    std::string out = test_command_output ("print " + expression);
    size_t at = out.find (" = ");
    return at == std::string::npos ? out : out.substr (at + 3);
  };
  feed (frame ("OK") + frame ("l\001\002ab"));
  EXPECT_EQ (printed ("$_sdata"), "\"\\001\\002ab\"\n");
  std::vector<std::string> sent = packets_of (drain ());
  ASSERT_EQ (sent.size (), 2u);
  EXPECT_EQ (sent[0], "Hg1");
  EXPECT_EQ (sent[1].rfind ("qXfer:statictrace:read::0,", 0), 0u) << sent[1];
  feed (frame ("l"));
  EXPECT_EQ (printed ("sizeof ($_sdata)"), "0\n");
  drain ();
  feed (frame ("E01"));
  EXPECT_EQ (printed ("$_sdata"), "void\n");
  drain ();
}

/* The generic query: the buffer size it needs, refused into a smaller
   buffer, and the reply of "qR" and the annex.  */
TEST_F (RemoteTargetTest, GenericQuery)
{
  ULONGEST got = 0;
  int size = get_remote_packet_size ();
  /* The thread is selected first, as for every object.  */
  feed (frame ("OK"));
  EXPECT_EQ (
    remote_xfer (TARGET_OBJECT_LEGACY_QUERY, "io", nullptr, 0, 0, &got),
    TARGET_XFER_OK);
  EXPECT_EQ (got, (ULONGEST) size);
  EXPECT_EQ (packets_of (drain ()), std::vector<std::string>{ "Hg1" });
  std::vector<kez_byte> buf (size);
  EXPECT_EQ (remote_xfer (TARGET_OBJECT_LEGACY_QUERY, "io", buf.data (), 0,
			  size - 1, &got),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (drain (), "");
  feed (frame ("answer"));
  EXPECT_EQ (remote_xfer (TARGET_OBJECT_LEGACY_QUERY, "io regs", buf.data (),
			  0, size, &got),
	     TARGET_XFER_OK);
  EXPECT_EQ (std::string ((char *) buf.data (), got), "answer");
  EXPECT_EQ (packets_of (drain ()), std::vector<std::string>{ "qRio regs" });
  /* A reply longer than the caller's buffer fills it and no more.  */
  feed (frame (std::string (size + 40, 'x')));
  std::vector<kez_byte> guarded (size + 40, 0);
  EXPECT_EQ (remote_xfer (TARGET_OBJECT_LEGACY_QUERY, "io", guarded.data (), 0,
			  size, &got),
	     TARGET_XFER_OK);
  EXPECT_EQ (got, (ULONGEST) size);
  EXPECT_EQ (guarded[size], 0);
  drain ();

  /* Without the connection.  */
  struct serial_device *saved = remote_state.remote_desc;
  remote_state.remote_desc = nullptr;
  EXPECT_EQ (test_error_of ([&] {
	       remote_xfer (TARGET_OBJECT_LEGACY_QUERY, "io", buf.data (), 0,
			    size, &got);
	     }),
	     "remote query is only available after target open");
  remote_state.remote_desc = saved;
  EXPECT_EQ (drain (), "");
}

/* A pseudo-terminal carries the same frames, and a break as a real
   serial break.  */
class RemotePacketPty : public RemotePacketTest
{
protected:
  void
  SetUp () override
  {
  }
  void
  TearDown () override
  {
  }
};

TEST_F (RemotePacketPty, FramesAndBreakOverATerminal)
{
  int master, slave;
  ASSERT_EQ (openpty (&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios t;
  ASSERT_EQ (tcgetattr (master, &t), 0);
  cfmakeraw (&t);
  tcsetattr (master, TCSANOW, &t);
  struct serial_device *dev
    = serial_adopt_fd_with_kind (slave, serial_interface_find ("hardwire"));
  ASSERT_NE (dev, nullptr);
  serial_raw_mode (dev);
  remote_connection_reset ();
  remote_connection_attach_device (dev);
  unsigned saved = remote_timeout;
  remote_timeout = 1;

  const char reply[] = "+$OK#9a";
  ASSERT_EQ (write (master, reply, sizeof reply - 1),
	     (ssize_t) sizeof reply - 1);
  EXPECT_EQ (putpkt ("Hc-1"), 1);
  EXPECT_EQ (packet_receive (0), 2);
  EXPECT_STREQ (remote_buffer (), "OK");
  char got[64] = {};
  usleep (10000);
  ssize_t n = read (master, got, sizeof got - 1);
  ASSERT_GT (n, 0);
  EXPECT_EQ (std::string (got, n), "$Hc-1#09+");

  interrupt_sequence_send ();
  n = read (master, got, sizeof got - 1);
  EXPECT_EQ (std::string (got, n), "\003");

  remote_timeout = saved;
  remote_connection_detach_device ();
  serial_close_device (dev);
  close (master);
}

} // namespace
