/* The serial-line layer: terminal states of devices over descriptors.  */
#include "serial.h"
#include "utils.h"
#include "ui-file.h"

#include <termios.h>
#include <unistd.h>

struct serial_device
{
  int fd;
};

int serial_baud_rate = -1;

struct serial_device *
serial_adopt_fd (int fd)
{
  struct serial_device *dev
    = (struct serial_device *) mem_zalloc_checked (sizeof *dev);
  dev->fd = fd;
  return dev;
}

serial_ttystate
serial_tty_state_get (struct serial_device *dev)
{
  struct termios t;
  if (dev == nullptr || tcgetattr (dev->fd, &t) != 0)
    return nullptr;
  struct termios *copy
    = (struct termios *) mem_alloc_checked (sizeof (struct termios));
  *copy = t;
  return copy;
}

serial_ttystate
serial_tty_state_copy (struct serial_device *, serial_ttystate state)
{
  if (state == nullptr)
    return nullptr;
  struct termios *copy
    = (struct termios *) mem_alloc_checked (sizeof (struct termios));
  *copy = *(struct termios *) state;
  return copy;
}

int
serial_tty_state_set (struct serial_device *dev, serial_ttystate state)
{
  if (dev == nullptr || state == nullptr)
    return 0;
  return tcsetattr (dev->fd, TCSAFLUSH, (struct termios *) state);
}

int
serial_tty_state_set_noflush (struct serial_device *dev,
			      serial_ttystate new_state, serial_ttystate)
{
  if (dev == nullptr || new_state == nullptr)
    return 0;
  return tcsetattr (dev->fd, TCSADRAIN, (struct termios *) new_state);
}

void
serial_tty_state_print (struct serial_device *, serial_ttystate state,
			struct ui_file *stream)
{
  if (state == nullptr)
    return;
  struct termios *t = (struct termios *) state;
  stream_printf_paged (stream, "c_iflag = 0x%x, c_oflag = 0x%x,\n",
		       (unsigned) t->c_iflag, (unsigned) t->c_oflag);
  stream_printf_paged (stream, "c_cflag = 0x%x, c_lflag = 0x%x, "
		       "c_line = 0x%x.\n", (unsigned) t->c_cflag,
		       (unsigned) t->c_lflag, (unsigned) t->c_line);
  stream_printf_paged (stream, "c_cc: ");
  for (int i = 0; i < NCCS; i++)
    stream_printf_paged (stream, "0x%x ", (unsigned) t->c_cc[i]);
  stream_printf_paged (stream, "\n");
}

void
serial_tty_state_free (serial_ttystate state)
{
  mem_free (state);
}
