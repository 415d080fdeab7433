/* libFuzzer harness of what the debugger reads from a remote stub.  The
   debugger's connection is attached to one end of a socket pair, as in
   remote_test.cc; the harness plays the stub on the other end by
   writing the whole of the input's stub bytes there before the debugger
   makes its request, so that every reply (or several, or none) is
   already waiting and nothing ever waits: "remote timeout" is 0, so a
   stub that has fallen silent fails a try at once, and a stub that has
   hung up gives the end of the connection.

   The input: its first byte chooses the request (modulo the number of
   requests, below), its second byte holds flags, and the rest is what
   the stub sends, acknowledgements and framing included:

     bit 0  no-ack mode from the start (bare connections only);
     bit 1  the stub hangs up after its last byte instead of falling
	    silent (some requests always hang up: those that wait for
	    a running program, which a silent stub keeps waiting, and
	    every connection with the start-up sequence, which takes a
	    running program over);
     bit 2  the stub speaks the multiprocess extensions (bare only);
     bit 3  the extended-remote target;
     bit 4  connect with the whole start-up sequence ("target remote")
	    instead of a bare connection, which pushes the target as if
	    the start-up had found a stopped program with one thread;
     bit 5  non-stop mode (with the start-up sequence);
     bit 6  i386 instead of x86-64 GNU/Linux;
     bit 7  "set debug remote 1", the packet log.

   The packet-level requests use the connection without the target;
   the others push the remote target and run debugger commands or target
   operations.  Host files: File-I/O requests of the program reach no
   host file ("set remote file-io" stays off, and so does
   "system-call-allowed"), the program's console input is an empty pipe,
   the commands that write or read a local file ("remote get", "remote
   put", "tsave") name files in a private temporary directory of the
   harness, removed at exit, and the libraries the stub may name are
   looked for on the stub's side ("set sysroot remote:").

   With KEZ_FUZZ_ECHO set in the environment, each request, command and
   what it wrote are shown on standard error.  */
#include "fuzz-remote.h"

#include "defs.h"
#include "breakpoint.h"
#include "cli/cli-cmds.h"
#include "cli/cli-decode.h"
#include "cli/cli-script.h"
#include "event-loop.h"
#include "language.h"
#include "ui-file.h"
#include "ui-out.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "init.h"
#include "kez_bfd.h"
#include "arch-utils.h"
#include "kezarch.h"
#include "main.h"
#include "maint.h"
#include "remote.h"
#include "remote-internal.h"
#include "serial.h"
#include "target.h"
#include "target-descriptions.h"
#include "top.h"
#include "tracepoint.h"
#include "utils.h"

#include <bfd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

enum
{
  FLAG_NOACK = 1 << 0,
  FLAG_HANGUP = 1 << 1,
  FLAG_MULTIPROCESS = 1 << 2,
  FLAG_EXTENDED = 1 << 3,
  FLAG_START_UP = 1 << 4,
  FLAG_NON_STOP = 1 << 5,
  FLAG_I386 = 1 << 6,
  FLAG_DEBUG = 1 << 7,
};

/* What a request needs.  */
enum
{
  NEED_TARGET = 1 << 0,
  /* The stub always hangs up after its last byte.  */
  NEED_HANGUP = 1 << 1,
  NEED_EXTENDED = 1 << 2,
};

struct kezarch *archs[2];
bool echo;
std::string private_dir;
int peer = -1;

/* Read and drop what the debugger sent so far.  */
void
peer_drain ()
{
  char buf[65536];
  while (peer >= 0 && read (peer, buf, sizeof buf) > 0)
    ;
}

void
echo_text (const std::string &what, const std::string &text)
{
  if (echo)
    fprintf (stderr, "%s\n%s", what.c_str (), text.c_str ());
}

/* Run BODY, catching everything, and show what it wrote.  */
void
run_caught (const char *what, function_view<void ()> body)
{
  std::string message;
  struct exception_record rec = test_run_caught (body, &message);
  std::string out = test_stdout_take () + test_stderr_take ();
  if (rec.reason != 0)
    out += "error: " + message + "\n";
  echo_text (what, out);
  peer_drain ();
}

/* ------------------------------------------------------------------ */
/* Packet-level requests.  */

void
receive_frames ()
{
  /* Packets and notifications until the stub has nothing more.  */
  for (int i = 0; i < 64; i++)
    {
      int is_notif = -1;
      if (getpkt_or_notif_sane_1 (0, 0, &is_notif) < 0)
	break;
    }
  for (int i = 0; i < 8; i++)
    {
      int is_notif = -1;
      if (getpkt_or_notif_sane_1 (0, 1, &is_notif) < 0)
	break;
    }
  while (remote_pending_notification_count () > 0)
    remote_pending_notification_take ();
}

void
send_and_receive ()
{
  static const char *const packets[] = { "vCont;c", "g", "m1000,4", "?" };
  for (const char *p : packets)
    {
      if (putpkt (p) == 0)
	break;
      if (packet_receive (0) < 0)
	break;
    }
  while (remote_pending_notification_count () > 0)
    remote_pending_notification_take ();
}

void
noisy_replies ()
{
  for (int i = 0; i < 8; i++)
    run_caught ("noisy reply", [] { noisy_reply_read (); });
  run_caught ("formatted", [] { packet_send_formatted ("qFoo:%x", 16); });
}

void
supported_reply ()
{
  remote_query_supported ();
  memory_read_packet_size ();
  memory_write_packet_size ();
  /* A reply as large as the stub said packets may be.  */
  packet_receive (0);
}

void
stop_replies ()
{
  for (int i = 0; i < 16; i++)
    {
      if (packet_receive (0) < 0)
	break;
      std::string reply = remote_buffer ();
      run_caught ("stop reply", [&] {
	int kind, value, nregs, core;
	struct ptid ptid;
	CORE_ADDR watch;
	remote_stop_reply_parse_for_test (reply.c_str (), &kind, &value, &ptid,
					  &nregs, &core, &watch);
      });
    }
}

void
thread_ids ()
{
  for (int i = 0; i < 16; i++)
    {
      if (packet_receive (0) < 0)
	break;
      std::string reply = remote_buffer ();
      run_caught ("thread id", [&] {
	const char *end;
	struct ptid ptid = remote_ptid_read (reply.c_str (), &end);
	remote_ptid_write (ptid);
      });
    }
}

/* The object reads the targets make, straight on the packet layer.  */
void
object_reads ()
{
  static const struct
  {
    const char *object;
    const char *annex;
    int packet;
  } objects[] = {
    { "features", "target.xml", PACKET_qXfer_features },
    { "auxv", "", PACKET_qXfer_auxv },
    { "libraries", "", PACKET_qXfer_libraries },
    { "memory-map", "", PACKET_qXfer_memory_map },
    { "threads", "", PACKET_qXfer_threads },
    { "osdata", "processes", PACKET_qXfer_osdata },
  };
  for (const auto &o : objects)
    run_caught (o.object, [&] {
      kez_byte buf[4096];
      ULONGEST offset = 0;
      for (int i = 0; i < 16; i++)
	{
	  ULONGEST got = 0;
	  enum target_xfer_status st
	    = remote_read_qxfer (o.object, o.annex, buf, offset, sizeof buf,
				 &got, &remote_protocol_packets[o.packet]);
	  if (st != TARGET_XFER_OK)
	    break;
	  offset += got;
	}
    });
}

void
host_io ()
{
  int err;
  run_caught ("vFile:open", [&] { remote_hostio_open ("/x", 0, 0, &err); });
  run_caught ("vFile:pread", [&] {
    kez_byte buf[256];
    remote_hostio_pread (3, buf, sizeof buf, 0, &err);
  });
  run_caught ("vFile:pwrite", [&] {
    const kez_byte data[] = { 'a', '}', '$', '#', '*', 0, 'b' };
    remote_hostio_pwrite (3, data, sizeof data, 0, &err);
  });
  run_caught ("vFile:readlink", [&] {
    char *target = remote_hostio_readlink ("/x", &err);
    mem_free (target);
  });
  run_caught ("vFile:unlink", [&] { remote_hostio_unlink ("/x", &err); });
  run_caught ("vFile:close", [&] { remote_hostio_close (3, &err); });
}

/* ------------------------------------------------------------------ */
/* Requests on the pushed target.  */

/* File-I/O requests of the running program, served one by one; their
   strings and buffers are in program memory, read with "m".  */
void
fileio_requests ()
{
  for (int i = 0; i < 8; i++)
    {
      if (packet_receive (0) < 0)
	break;
      std::string request = remote_buffer ();
      if (request[0] != 'F')
	continue;
      run_caught ("File-I/O",
		  [&] { remote_fileio_request (request.c_str (), 0); });
    }
}

void
read_description ()
{
  tdesc_discard_current ();
  target_find_description ();
}

/* An object file on the stub's side, read through host I/O.  */
void
remote_object_file ()
{
  struct bfd *abfd = open_remote_bfd ("remote:/lib/libfuzz.so", nullptr);
  if (abfd == nullptr)
    return;
  bfd_check_format (abfd, bfd_object);
  kez_bfd_unref (abfd);
}

void
trace_upload ()
{
  remote_trace_start_up_variables ();
  remote_trace_start_up_tracepoints ();
}

struct request
{
  const char *name;
  unsigned needs;
  void (*code) ();
  std::vector<std::string> commands;
};

/* "@" in a command stands for the private directory.  */
const std::vector<request> requests = {
  { "frames", 0, receive_frames, {} },
  { "acks", 0, send_and_receive, {} },
  { "noisy", 0, noisy_replies, {} },
  { "qSupported", 0, supported_reply, {} },
  { "stop replies", 0, stop_replies, {} },
  { "thread ids", 0, thread_ids, {} },
  { "objects", 0, object_reads, {} },
  { "host I/O", 0, host_io, {} },
  { "connect", NEED_TARGET, nullptr, { "info threads" } },
  { "threads", NEED_TARGET, nullptr, { "info threads" } },
  { "registers",
    NEED_TARGET,
    nullptr,
    { "info registers", "p $pc", "info all-registers" } },
  { "register write", NEED_TARGET, nullptr, { "p $pc = 0x401000", "p $sp" } },
  { "memory", NEED_TARGET, nullptr, { "x/64xb 0x401000", "x/2s 0x402000" } },
  /* The registers first: the size of the stub's register block bounds
     the memory packets.  */
  { "memory write",
    NEED_TARGET,
    nullptr,
    { "p $sp", "set {char} 0x7ffffffff000 = 1",
      "set {long} 0x601000 = 0x1122334455667788",
      "set {char [48]} 0x601010 = \"0123456789#$*}abcdefghijklmnopqrstuvwxyz"
      "ABCDEFG\"" } },
  { "description", NEED_TARGET, read_description, { "info registers" } },
  { "memory map", NEED_TARGET, nullptr, { "info mem" } },
  { "auxv", NEED_TARGET, nullptr, { "info auxv" } },
  { "osdata", NEED_TARGET, nullptr, { "info os", "info os processes" } },
  { "siginfo", NEED_TARGET, nullptr, { "p $_siginfo" } },
  { "remote files",
    NEED_TARGET,
    nullptr,
    { "remote get /remote/file @/got", "remote put @/put /remote/put",
      "remote delete /remote/file" } },
  { "remote object file", NEED_TARGET, remote_object_file, {} },
  { "File-I/O", NEED_TARGET, fileio_requests, {} },
  { "continue", NEED_TARGET | NEED_HANGUP, nullptr, { "continue", "stepi" } },
  { "breakpoints",
    NEED_TARGET | NEED_HANGUP,
    nullptr,
    { "break *0x401000", "hbreak *0x401010", "watch *(int *) 0x601000",
      "continue", "delete" } },
  { "trace status", NEED_TARGET, nullptr, { "tstatus" } },
  { "trace upload",
    NEED_TARGET,
    trace_upload,
    { "info tracepoints", "info tvariables" } },
  { "trace frames",
    NEED_TARGET,
    nullptr,
    { "tfind 0", "x/4xb 0x601000", "tfind pc 0x401000", "tfind none" } },
  { "trace save", NEED_TARGET, nullptr, { "tsave @/trace" } },
  { "trace variables",
    NEED_TARGET,
    nullptr,
    { "tvariable $fuzz = 5", "info tvariables" } },
  { "static markers",
    NEED_TARGET,
    nullptr,
    { "info static-tracepoint-markers" } },
  { "monitor", NEED_TARGET | NEED_HANGUP, nullptr, { "monitor help" } },
  { "search", NEED_TARGET, nullptr, { "find 0x401000, +0x100, (char) 5" } },
  { "detach", NEED_TARGET, nullptr, { "detach" } },
  { "kill", NEED_TARGET, nullptr, { "kill" } },
  { "run", NEED_TARGET | NEED_HANGUP | NEED_EXTENDED, nullptr, { "run" } },
  { "attach",
    NEED_TARGET | NEED_HANGUP | NEED_EXTENDED,
    nullptr,
    { "attach 5" } },
};

std::string
with_private_dir (const std::string &command)
{
  std::string out;
  for (char c : command)
    if (c == '@')
      out += private_dir;
    else
      out += c;
  return out;
}

void
remove_private_dir ()
{
  if (private_dir.empty ())
    return;
  static const char *const names[] = { "got", "put", "trace" };
  for (const char *n : names)
    unlink ((private_dir + "/" + n).c_str ());
  rmdir (private_dir.c_str ());
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  fuzz_remote_setup ();
  archs[0] = fuzz_remote_archs[0];
  archs[1] = fuzz_remote_archs[1];
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;

  const char *tmp = getenv ("TMPDIR");
  std::string templ
    = std::string (tmp != nullptr && *tmp != '\0' ? tmp : "/tmp")
      + "/kez-remote-fuzz.XXXXXX";
  std::vector<char> name (templ.begin (), templ.end ());
  name.push_back ('\0');
  if (mkdtemp (name.data ()) == nullptr)
    abort ();
  private_dir = name.data ();
  atexit (remove_private_dir);
  std::string put = private_dir + "/put";
  FILE *f = fopen (put.c_str (), "w");
  if (f == nullptr)
    abort ();
  fputs ("a file put on the stub's side: }#$*\n", f);
  fclose (f);

  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 2 || size > 8192)
    return 0;
  const request &req = requests[data[0] % requests.size ()];
  unsigned flags = data[1];

  int fds[2];
  if (socketpair (AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    abort ();
  peer = fds[1];
  int bufsize = 1 << 20;
  setsockopt (fds[0], SOL_SOCKET, SO_SNDBUF, &bufsize, sizeof bufsize);
  setsockopt (peer, SOL_SOCKET, SO_SNDBUF, &bufsize, sizeof bufsize);
  fcntl (peer, F_SETFL, fcntl (peer, F_GETFL) | O_NONBLOCK);
  if (size > 2 && write (peer, data + 2, size - 2) < 0)
    abort ();
  /* The start-up takes the program over, and waits for it when it
     runs: a silent stub would keep it waiting.  */
  if ((flags & FLAG_HANGUP) || (req.needs & NEED_HANGUP)
      || ((req.needs & NEED_TARGET) && (flags & FLAG_START_UP)))
    shutdown (peer, SHUT_WR);

  struct serial_device *dev
    = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
  if (dev == nullptr)
    abort ();
  /* Kept until the end, to close it if nothing else did.  */
  serial_add_ref (dev);
  set_target_kezarch (archs[(flags & FLAG_I386) ? 1 : 0]);
  remote_timeout = 0;
  watchdog = 0;
  remote_debug = (flags & FLAG_DEBUG) != 0;
  echo_text (std::string ("request: ") + req.name, "");

  if (req.needs & NEED_TARGET)
    {
      int extended = (flags & FLAG_EXTENDED) || (req.needs & NEED_EXTENDED);
      if (flags & FLAG_START_UP)
	{
	  non_stop = (flags & FLAG_NON_STOP) != 0;
	  run_caught ("target remote",
		      [&] { remote_target_open_device (dev, extended, 0); });
	}
      else
	{
	  run_caught ("bare connection", [&] {
	    remote_target_push_for_test (dev, extended,
					 thread_id_make (1, 1, 0));
	  });
	  remote_connection_set_noack ((flags & FLAG_NOACK) != 0);
	  if (flags & FLAG_MULTIPROCESS)
	    remote_protocol_packets[PACKET_multiprocess_feature].support
	      = PACKET_ENABLE;
	}
      /* The target owns the device now, and closes it when it goes.  */
      if (req.code != nullptr)
	run_caught (req.name, req.code);
      for (const std::string &c : req.commands)
	{
	  std::string line = with_private_dir (c);
	  std::string out = test_command_output (line);
	  out += test_stdout_take () + test_stderr_take ();
	  echo_text (line, out);
	  peer_drain ();
	}
    }
  else
    {
      remote_connection_reset ();
      remote_connection_attach_device (dev);
      remote_connection_set_noack ((flags & FLAG_NOACK) != 0);
      if (flags & FLAG_MULTIPROCESS)
	remote_protocol_packets[PACKET_multiprocess_feature].support
	  = PACKET_ENABLE;
      run_caught (req.name, req.code);
      remote_connection_detach_device ();
    }

  fuzz_remote_end_input (dev);
  close (peer);
  peer = -1;
  return 0;
}
