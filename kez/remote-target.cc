/* The "remote" and "extended-remote" targets: opening and closing the
   connection, the start-up sequence, threads, stop replies, registers,
   memory, breakpoints and resumption over the packet layer.  */
#include "defs.h"
#include "remote.h"
#include "remote-internal.h"
#include "common/remote-hex.h"
#include "init.h"
#include "serial.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"

#include <string>

void
remote_console_output (const char *hex)
{
  std::string text;
  for (const char *p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
    text += (char) ((hex_digit_value (p[0]) << 4) | hex_digit_value (p[1]));
  stream_puts (text.c_str (), stdtarg_stream);
  stream_flush (stdtarg_stream);
}

void
remote_target_connection_lost (void)
{
  struct serial_device *dev = remote_state.remote_desc;
  remote_state.remote_desc = nullptr;
  (void) dev;
}

void
_initialize_remote (void)
{
  remote_packet_layer_initialize ();
}
