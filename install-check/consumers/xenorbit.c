/* A serial connection on a missing device stays closed and transfers
 * nothing.  */
#include <xenorbit/loquet.h>

int
main (void)
{
  LoquetSerialConnection *c = loquet_create_serial_connection ();
  /* The open cannot succeed on this path, yet the settings are kept: the baud rate still reads
     9600 afterwards. */
  loquet_serial_connection_open (
      c, "/nonexistent/serial", 9600, 8, 1, LOQUET_PARITY_NONE, LOQUET_FLOW_CONTROL_NONE);
  guint8 byte = 0;
  LoquetStringStream *s = loquet_string_stream_new (c);
  /* Writing to the closed connection must simply return, and the later read yields 0 bytes. */
  loquet_string_stream_write_line (s, "AT");
  int ok = !loquet_serial_connection_get_is_opened (c) && loquet_serial_connection_read (c, &byte, 1) == 0
           && loquet_serial_connection_get_baud_rate (c) == 9600;
  g_object_unref (s);
  g_object_unref (c);
  return ok ? 0 : 1;
}
