/* libFuzzer harness of the stub's packet handling: the input is the data of
   one packet as it stands between "$" and "#".  Queries go to the query
   dispatcher over the test target (a started program of two threads),
   host-file packets to their handler in a folder of their own, and the
   condition and command items of breakpoint packets to their parser;
   every input also goes through the packets' field parsers and is framed
   for sending, and the frame must parse back.  */
#include "event-loop.h"
#include "hostio.h"
#include "mem-break.h"
#include "notif.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "test-target.h"
#include "utils.h"

#include "common-utils.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

[[noreturn]] void
error_to_stub (const char *fmt, va_list ap)
{
  char text[1024];
  vsnprintf (text, sizeof text, fmt, ap);
  stub_error ("%s", text);
}

template <typename F>
void
caught (F body)
{
  try
    {
      body ();
    }
  catch (const stub_error_exception &)
    {
    }
}

void
check_frame (const uint8_t *data, size_t size)
{
  std::string framed
    = frame_packet (reinterpret_cast<const char *> (data), size, '$');
  size_t n = framed.size ();
  if (n < 4 || framed[0] != '$' || framed[n - 3] != '#'
      || !isxdigit ((unsigned char) framed[n - 2])
      || !isxdigit ((unsigned char) framed[n - 1]))
    __builtin_trap ();
  unsigned char sum = 0;
  for (size_t i = 1; i < n - 3; i++)
    sum += (unsigned char) framed[i];
  if (sum
      != (unsigned char) (hex_digit_value (framed[n - 2]) * 16
			  + hex_digit_value (framed[n - 1])))
    __builtin_trap ();
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  common_error_hook = error_to_stub;
  install_target (test_target ());
  initialize_event_loop ();
  own_buf = static_cast<char *> (malloc (PBUFSIZ + 1));
  mem_buf = static_cast<unsigned char *> (malloc (PBUFSIZ));
  std::vector<std::string> argv{ "prog" };
  caught ([&] () { start_program (argv); });
  initialize_notif ();
  /* Host files the inputs name are made and removed here.  */
  static char dir[] = "/tmp/kezstub-fuzz-XXXXXX";
  if (mkdtemp (dir) == nullptr || chdir (dir) != 0)
    abort ();
  atexit ([] () {
    std::error_code ignored;
    std::filesystem::remove_all (dir, ignored);
  });
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size > (size_t) PBUFSIZ)
    size = PBUFSIZ;
  std::string text (reinterpret_cast<const char *> (data), size);
  int len = (int) size;

  if (size > 0 && data[0] == 'q')
    {
      memcpy (own_buf, data, size);
      own_buf[size] = '\0';
      int reply_len = -1;
      caught ([&] () { answer_query (own_buf, len, &reply_len); });
    }

  if (text.compare (0, 6, "vFile:") == 0)
    {
      memcpy (own_buf, data, size);
      own_buf[size] = '\0';
      int reply_len = -1;
      handle_vfile (own_buf, len, &reply_len);
      /* A descriptor the input opened is closed again, as a debugger
	 would: left open, they would add up over the run until no file,
	 not even the corpus, could be opened.  */
      if (text.compare (6, 5, "open:") == 0 && own_buf[0] == 'F'
	  && isxdigit ((unsigned char) own_buf[1]))
	{
	  std::string close = "vFile:close:" + std::string (own_buf + 1);
	  strcpy (own_buf, close.c_str ());
	  handle_vfile (own_buf, (int) close.size (), &reply_len);
	  if (strcmp (own_buf, "F0") != 0)
	    __builtin_trap ();
	}
    }
  if (size > 0 && (data[0] == 'Z' || data[0] == 'z'))
    {
      breakpoint bp{};
      parse_breakpoint_tail (&bp, text.c_str () + 1);
    }

  /* The fields of the packets that carry addresses, lengths and data,
     read from after the packet's letter.  */
  const char *fields = text.empty () ? "" : text.c_str () + 1;
  int fields_len = len > 0 ? len - 1 : 0;
  std::vector<unsigned char> buf (PBUFSIZ);
  CORE_ADDR addr, length;
  unsigned int count;
  const char *end;
  caught ([&] () { parse_addr_length (fields, &addr, &count); });
  caught ([&] () {
    parse_addr_length_hex (fields, &addr, &count, buf.data (), buf.size ());
  });
  caught ([&] () {
    parse_addr_length_binary (fields, fields_len, &addr, &count, buf.data (),
			      buf.size ());
  });
  caught ([&] () {
    parse_offset_binary (fields, fields_len, &addr, buf.data (), buf.size ());
  });
  caught ([&] () {
    parse_search_request (fields, fields_len, &addr, &length, buf.data (),
			  buf.size ());
  });
  caught ([&] () { parse_thread_id (fields, &end); });

  check_frame (data, size);
  return 0;
}
