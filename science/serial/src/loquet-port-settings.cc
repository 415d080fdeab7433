// The line settings of a port as terminal attributes.
#include "loquet-port-settings.h"

namespace {

speed_t
speed_for (gint baud_rate)
{
  switch (baud_rate)
    {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
    }
}

tcflag_t
byte_size_for (gint data_bits)
{
  switch (data_bits)
    {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
    }
}

} // namespace

void
loquet_port_settings_apply (
    struct termios *t, gint baud_rate, gint data_bits, gint stop_bits, LoquetParity parity)
{
  cfmakeraw (t);
  t->c_cflag |= CLOCAL | CREAD;
  const speed_t speed = speed_for (baud_rate);
  cfsetispeed (t, speed);
  cfsetospeed (t, speed);
  t->c_cflag = (t->c_cflag & ~CSIZE) | byte_size_for (data_bits);
  t->c_cflag &= ~(PARENB | PARODD);
  if (parity == LOQUET_PARITY_ODD)
    t->c_cflag |= PARENB | PARODD;
  else if (parity == LOQUET_PARITY_EVEN)
    t->c_cflag |= PARENB;
  if (stop_bits == 1)
    t->c_cflag &= ~CSTOPB;
  else
    t->c_cflag |= CSTOPB;
  t->c_cc[VMIN] = 0;
  t->c_cc[VTIME] = 0;
}
