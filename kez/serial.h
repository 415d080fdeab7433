/* The serial-line layer: one kind of object, the serial device, for every
   byte stream the debugger talks over.  A device kind is a table of
   operations registered by name; the layer opens devices by name or over
   an existing descriptor, keeps the open devices with reference counts,
   forwards every operation to the device's kind, and records the traffic
   in the remote log file and the debug log.  */
#ifndef KEZ_SERIAL_H
#define KEZ_SERIAL_H

#include "defs.h"

#include <string>

/* An opaque saved terminal state.  */
typedef void *serial_ttystate;

/* Results of read_char besides bytes.  */
enum serial_rc
{
  SERIAL_ERROR = -1,
  SERIAL_TIMEOUT = -2,
  SERIAL_EOF = -3,
};

/* The value logged for a break.  */
#define SERIAL_BREAK 1235

#define SERIAL_BUFFER_SIZE 8192

typedef void serial_event_ftype (struct serial_device *dev, void *context);

struct serial_device_ops
{
  const char *name;
  int (*open) (struct serial_device *dev, const char *name);
  void (*close) (struct serial_device *dev);
  int (*adopt_fd) (struct serial_device *dev, int fd);
  int (*read_char) (struct serial_device *dev, int timeout);
  int (*write) (struct serial_device *dev, const void *buf, size_t count);
  int (*flush_output) (struct serial_device *dev);
  int (*flush_input) (struct serial_device *dev);
  int (*send_break) (struct serial_device *dev);
  void (*raw_mode) (struct serial_device *dev);
  serial_ttystate (*tty_state_get) (struct serial_device *dev);
  serial_ttystate (*tty_state_copy) (struct serial_device *dev,
				     serial_ttystate state);
  int (*tty_state_set) (struct serial_device *dev, serial_ttystate state);
  void (*tty_state_print) (struct serial_device *dev, serial_ttystate state,
			   struct ui_file *stream);
  int (*tty_state_set_noflush) (struct serial_device *dev,
				serial_ttystate new_state,
				serial_ttystate old_state);
  int (*set_baud_rate) (struct serial_device *dev, int rate);
  int (*set_stop_bits) (struct serial_device *dev, int num);
  int (*drain_output) (struct serial_device *dev);
  void (*async_mode) (struct serial_device *dev, int on);
  int (*raw_read) (struct serial_device *dev, size_t count);
  int (*raw_write) (struct serial_device *dev, const void *buf, size_t count);
  int (*bytes_available) (struct serial_device *dev, int fd);
  void (*wait_handle) (struct serial_device *dev, void **read, void **except);
  void (*wait_handle_done) (struct serial_device *dev);
};

struct serial_device
{
  int refcnt;
  int fd;
  /* A separate error stream, or -1.  */
  int error_fd;
  const struct serial_device_ops *ops;
  void *state;
  serial_ttystate ttystate;
  /* Bytes left in the receive buffer (a kind may store a negative sticky
     error).  */
  int bufcnt;
  /* The next byte of the receive buffer; null once the device is
     closed.  */
  unsigned char *bufp;
  unsigned char buf[SERIAL_BUFFER_SIZE];
  /* The name the device was opened by; null for an adopted descriptor.  */
  char *name;
  struct serial_device *next;
  int debug_p;
  int async_state;
  void *async_context;
  serial_event_ftype *async_handler;
};

/* Settings.  */
extern int serial_baud_rate;
extern char *serial_log_file;
extern const char *serial_log_base;
extern unsigned int serial_debug;

/* The registry of kinds.  */
void serial_interface_add (const struct serial_device_ops *ops);
const struct serial_device_ops *serial_interface_find (const char *name);

/* Opening and closing.  */
struct serial_device *serial_open_by_name (const char *name);
struct serial_device *serial_adopt_fd (int fd);
struct serial_device *
serial_adopt_fd_with_kind (int fd, const struct serial_device_ops *ops);
/* A connected pair of "pipe" devices, reading end first: 0, or -1 with
   errno set.  */
int serial_pipe_pair (struct serial_device *pair[2]);
struct serial_device *serial_for_fd (int fd);
/* For a device of kind "pipe" whose command ended (it is given a moment
   to), how it ended: "exited with status N" or "was killed by signal N";
   empty otherwise.  */
std::string serial_command_end_describe (struct serial_device *dev);
void serial_close_device (struct serial_device *dev);
void serial_close_keep_fd (struct serial_device *dev);
void serial_add_ref (struct serial_device *dev);
void serial_release (struct serial_device *dev);
int serial_is_still_open (struct serial_device *dev);

/* Traffic.  */
int serial_read_char (struct serial_device *dev, int timeout);
int serial_write_bytes (struct serial_device *dev, const void *buf,
			size_t count);
void serial_write_formatted (struct serial_device *dev, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
void serial_log_command_line (struct target_vector *self, const char *cmd);

/* Forwarders to the kind.  */
int serial_output_flush (struct serial_device *dev);
int serial_flush_input (struct serial_device *dev);
int serial_break_send (struct serial_device *dev);
void serial_raw_mode (struct serial_device *dev);
/* The device's present terminal state, or null when it is not a
   terminal.  */
serial_ttystate serial_tty_state_get (struct serial_device *dev);
serial_ttystate serial_tty_state_copy (struct serial_device *dev,
				       serial_ttystate state);
/* Apply STATE; 0 on success, -1 with errno set on failure.  */
int serial_tty_state_set (struct serial_device *dev, serial_ttystate state);
void serial_tty_state_print (struct serial_device *dev, serial_ttystate state,
			     struct ui_file *stream);
/* Apply NEW_STATE without discarding pending input.  */
int serial_tty_state_set_noflush (struct serial_device *dev,
				  serial_ttystate new_state,
				  serial_ttystate old_state);
void serial_tty_state_free (serial_ttystate state);
int serial_set_baud_rate (struct serial_device *dev, int rate);
int serial_set_stop_bits (struct serial_device *dev, int num);
int serial_output_drain (struct serial_device *dev);

/* Asynchronous mode: HANDLER (DEV, CONTEXT) runs when input is ready.  */
int serial_supports_async (struct serial_device *dev);
int serial_is_async (struct serial_device *dev);
void serial_set_async_handler (struct serial_device *dev,
			       serial_event_ftype *handler, void *context);

void serial_debug_set (struct serial_device *dev, int debug_p);
int serial_debug_enabled (struct serial_device *dev);

void serial_wait_handle (struct serial_device *dev, void **read,
			 void **except);
void serial_wait_handle_done (struct serial_device *dev);

/* The device kinds over this host's descriptors: serial ports and
   terminals ("hardwire"), child processes ("pipe") and network
   connections ("tcp").  */
extern const struct serial_device_ops hardwire_ops;
extern const struct serial_device_ops terminal_ops;
extern const struct serial_device_ops pipe_ops;
extern const struct serial_device_ops tcp_ops;

#endif
