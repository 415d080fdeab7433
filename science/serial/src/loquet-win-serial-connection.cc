// The serial connection on a terminal device: raw mode with the requested
// line settings, reads that return at once, writes that give up after a
// time-out that grows with their length, and a poll every 250 ms that
// announces the bytes waiting.
#include <xenorbit/loquet-win-serial-connection.h>

#include "loquet-port-settings.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

struct _LoquetWinSerialConnectionPrivate {
  gchar *device;
  gint baud_rate;
  gint data_bits;
  gint stop_bits;
  LoquetParity parity;
  LoquetFlowControl flow_control;
  gboolean is_opened;
  int handle; // -1 when closed
  guint poll_id;
};

namespace {

enum {
  PROP_0,
  PROP_DEVICE,
  PROP_BAUD_RATE,
  PROP_DATA_BITS,
  PROP_STOP_BITS,
  PROP_PARITY,
  PROP_FLOW_CONTROL,
  PROP_IS_OPENED,
  N_PROPS
};

constexpr guint poll_interval_ms = 250;
constexpr gint write_constant_ms = 1000;
constexpr gint write_per_byte_ms = 10;

/* Programs the port's line settings; failures are not reported. */
void
program_port (int fd, const LoquetWinSerialConnectionPrivate *priv)
{
  struct termios t;
  if (tcgetattr (fd, &t) != 0)
    return;
  loquet_port_settings_apply (&t, priv->baud_rate, priv->data_bits, priv->stop_bits, priv->parity);
  tcsetattr (fd, TCSANOW, &t);
}

int
bytes_waiting (int fd)
{
  int n = 0;
  if (ioctl (fd, FIONREAD, &n) != 0)
    return 0;
  return n;
}

/* Announces each byte waiting with one "new-data", as long as the handlers
 * take them: a byte nobody reads is announced again on the next poll. */
gboolean
poll_port (gpointer data)
{
  LoquetWinSerialConnection *self = LOQUET_WIN_SERIAL_CONNECTION (g_object_ref (data));
  LoquetWinSerialConnectionPrivate *priv = self->priv;
  const int waiting = priv->is_opened ? bytes_waiting (priv->handle) : 0;
  int before = waiting;
  for (int i = 0; i < waiting && priv->is_opened; i++)
    {
      g_signal_emit_by_name (self, "new-data");
      if (!priv->is_opened)
        break;
      const int now = bytes_waiting (priv->handle);
      if (now >= before)
        break;
      before = now;
    }
  g_object_unref (self);
  return G_SOURCE_CONTINUE;
}

void
connection_close (LoquetSerialConnection *connection)
{
  LoquetWinSerialConnectionPrivate *priv = LOQUET_WIN_SERIAL_CONNECTION (connection)->priv;
  if (!priv->is_opened)
    return;
  priv->is_opened = FALSE;
  const guint poll_id = priv->poll_id;
  priv->poll_id = 0;
  ioctl (priv->handle, TIOCNXCL);
  close (priv->handle);
  priv->handle = -1;
  g_source_remove (poll_id);
}

void
connection_open (LoquetSerialConnection *connection, const gchar *device, gint baud_rate, gint data_bits,
    gint stop_bits, LoquetParity parity, LoquetFlowControl flow_control)
{
  g_return_if_fail (device != NULL);
  LoquetWinSerialConnection *self = LOQUET_WIN_SERIAL_CONNECTION (connection);
  LoquetWinSerialConnectionPrivate *priv = self->priv;
  gchar *copy = g_strdup (device);
  g_free (priv->device);
  priv->device = copy;
  priv->baud_rate = baud_rate;
  priv->data_bits = data_bits;
  priv->stop_bits = stop_bits;
  priv->parity = parity;
  priv->flow_control = flow_control;
  if (priv->is_opened)
    return;

  const int fd = open (device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return;
  // The port is ours alone while it is open.
  ioctl (fd, TIOCEXCL);
  program_port (fd, priv);
  priv->handle = fd;
  priv->poll_id = g_timeout_add_full (
      G_PRIORITY_DEFAULT, poll_interval_ms, poll_port, g_object_ref (self), g_object_unref);
  priv->is_opened = TRUE;
}

gsize
connection_read (LoquetSerialConnection *connection, guint8 *buffer, gsize length)
{
  LoquetWinSerialConnectionPrivate *priv = LOQUET_WIN_SERIAL_CONNECTION (connection)->priv;
  if (!priv->is_opened || length == 0)
    return 0;
  g_return_val_if_fail (buffer != NULL, 0);
  ssize_t n;
  do
    n = read (priv->handle, buffer, length);
  while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<gsize> (n) : 0;
}

/* Writes until everything went out or the write time-out passed. */
gsize
connection_write (LoquetSerialConnection *connection, const guint8 *data, gsize length)
{
  LoquetWinSerialConnectionPrivate *priv = LOQUET_WIN_SERIAL_CONNECTION (connection)->priv;
  if (!priv->is_opened || length == 0)
    return 0;
  g_return_val_if_fail (data != NULL, 0);
  const gint64 limit_ms
      = write_constant_ms + static_cast<gint64> (write_per_byte_ms) * MIN (length, G_MAXINT32);
  const gint64 deadline = g_get_monotonic_time () + limit_ms * 1000;
  gsize done = 0;
  while (done < length)
    {
      const ssize_t n = write (priv->handle, data + done, length - done);
      if (n > 0)
        {
          done += n;
          continue;
        }
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        break;
      const gint64 left = deadline - g_get_monotonic_time ();
      if (left <= 0)
        break;
      struct pollfd p = { priv->handle, POLLOUT, 0 };
      if (poll (&p, 1, static_cast<int> (MIN (left / 1000 + 1, G_MAXINT))) < 0 && errno != EINTR)
        break;
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        break;
    }
  return done;
}

void
connection_flush (LoquetSerialConnection *connection)
{
  LoquetWinSerialConnectionPrivate *priv = LOQUET_WIN_SERIAL_CONNECTION (connection)->priv;
  if (!priv->is_opened)
    return;
  tcflush (priv->handle, TCIFLUSH);
  tcflush (priv->handle, TCOFLUSH);
}

const gchar *
connection_get_device (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->device;
}

gint
connection_get_baud_rate (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->baud_rate;
}

gint
connection_get_data_bits (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->data_bits;
}

gint
connection_get_stop_bits (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->stop_bits;
}

LoquetParity
connection_get_parity (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->parity;
}

LoquetFlowControl
connection_get_flow_control (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->flow_control;
}

gboolean
connection_get_is_opened (LoquetSerialConnection *connection)
{
  return LOQUET_WIN_SERIAL_CONNECTION (connection)->priv->is_opened;
}

void
loquet_win_serial_connection_iface_init (LoquetSerialConnectionInterface *iface)
{
  iface->open = connection_open;
  iface->close = connection_close;
  iface->read = connection_read;
  iface->write = connection_write;
  iface->flush = connection_flush;
  iface->get_device = connection_get_device;
  iface->get_baud_rate = connection_get_baud_rate;
  iface->get_data_bits = connection_get_data_bits;
  iface->get_stop_bits = connection_get_stop_bits;
  iface->get_parity = connection_get_parity;
  iface->get_flow_control = connection_get_flow_control;
  iface->get_is_opened = connection_get_is_opened;
}

} // namespace

G_DEFINE_TYPE_WITH_CODE (LoquetWinSerialConnection, loquet_win_serial_connection, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LoquetWinSerialConnection)
        G_IMPLEMENT_INTERFACE (LOQUET_TYPE_SERIAL_CONNECTION, loquet_win_serial_connection_iface_init))

static void
loquet_win_serial_connection_init (LoquetWinSerialConnection *self)
{
  self->priv = static_cast<LoquetWinSerialConnectionPrivate *> (
      loquet_win_serial_connection_get_instance_private (self));
  self->priv->handle = -1;
}

static void
loquet_win_serial_connection_finalize (GObject *object)
{
  LoquetWinSerialConnection *self = LOQUET_WIN_SERIAL_CONNECTION (object);
  connection_close (LOQUET_SERIAL_CONNECTION (self));
  g_free (self->priv->device);
  G_OBJECT_CLASS (loquet_win_serial_connection_parent_class)->finalize (object);
}

static void
loquet_win_serial_connection_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LoquetSerialConnection *self = LOQUET_SERIAL_CONNECTION (object);
  switch (id)
    {
    case PROP_DEVICE:
      g_value_set_string (value, loquet_serial_connection_get_device (self));
      break;
    case PROP_BAUD_RATE:
      g_value_set_int (value, loquet_serial_connection_get_baud_rate (self));
      break;
    case PROP_DATA_BITS:
      g_value_set_int (value, loquet_serial_connection_get_data_bits (self));
      break;
    case PROP_STOP_BITS:
      g_value_set_int (value, loquet_serial_connection_get_stop_bits (self));
      break;
    case PROP_PARITY:
      g_value_set_enum (value, loquet_serial_connection_get_parity (self));
      break;
    case PROP_FLOW_CONTROL:
      g_value_set_enum (value, loquet_serial_connection_get_flow_control (self));
      break;
    case PROP_IS_OPENED:
      g_value_set_boolean (value, loquet_serial_connection_get_is_opened (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loquet_win_serial_connection_class_init (LoquetWinSerialConnectionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = loquet_win_serial_connection_finalize;
  object_class->get_property = loquet_win_serial_connection_get_property;
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      object_class, PROP_DEVICE, g_param_spec_string ("device", "device", "device", NULL, flags));
  g_object_class_install_property (object_class, PROP_BAUD_RATE,
      g_param_spec_int ("baud-rate", "baud-rate", "baud-rate", G_MININT, G_MAXINT, 0, flags));
  g_object_class_install_property (object_class, PROP_DATA_BITS,
      g_param_spec_int ("data-bits", "data-bits", "data-bits", G_MININT, G_MAXINT, 0, flags));
  g_object_class_install_property (object_class, PROP_STOP_BITS,
      g_param_spec_int ("stop-bits", "stop-bits", "stop-bits", G_MININT, G_MAXINT, 0, flags));
  g_object_class_install_property (object_class, PROP_PARITY,
      g_param_spec_enum ("parity", "parity", "parity", LOQUET_TYPE_PARITY, LOQUET_PARITY_NONE, flags));
  g_object_class_install_property (object_class, PROP_FLOW_CONTROL,
      g_param_spec_enum ("flow-control", "flow-control", "flow-control", LOQUET_TYPE_FLOW_CONTROL,
          LOQUET_FLOW_CONTROL_NONE, flags));
  g_object_class_install_property (object_class, PROP_IS_OPENED,
      g_param_spec_boolean ("is-opened", "is-opened", "is-opened", FALSE, flags));
}

LoquetWinSerialConnection *
loquet_win_serial_connection_construct (GType object_type)
{
  return LOQUET_WIN_SERIAL_CONNECTION (g_object_new (object_type, NULL));
}

LoquetWinSerialConnection *
loquet_win_serial_connection_new (void)
{
  return loquet_win_serial_connection_construct (LOQUET_TYPE_WIN_SERIAL_CONNECTION);
}
