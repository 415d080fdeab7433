// The serial-connection interface and its enumerations.
#include <xenorbit/loquet-win-serial-connection.h>

#include <initializer_list>

G_DEFINE_INTERFACE (LoquetSerialConnection, loquet_serial_connection, G_TYPE_OBJECT)

static void
loquet_serial_connection_default_init (LoquetSerialConnectionInterface *iface)
{
  /* Properties go into the object class's pool, which exists once that
     class is set up: the interface may be asked for them before any
     object was made.  The class stays for the life of the process. */
  g_type_class_ref (G_TYPE_OBJECT);
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_interface_install_property (
      iface, g_param_spec_string ("device", "device", "device", NULL, flags));
  for (const char *name : { "baud-rate", "data-bits", "stop-bits" })
    g_object_interface_install_property (
        iface, g_param_spec_int (name, name, name, G_MININT, G_MAXINT, 0, flags));
  g_object_interface_install_property (
      iface, g_param_spec_enum ("parity", "parity", "parity", LOQUET_TYPE_PARITY, LOQUET_PARITY_NONE, flags));
  g_object_interface_install_property (
      iface, g_param_spec_enum ("flow-control", "flow-control", "flow-control", LOQUET_TYPE_FLOW_CONTROL,
                 LOQUET_FLOW_CONTROL_NONE, flags));
  g_object_interface_install_property (
      iface, g_param_spec_boolean ("is-opened", "is-opened", "is-opened", FALSE, flags));
  g_signal_new (
      "new-data", LOQUET_TYPE_SERIAL_CONNECTION, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
}

void
loquet_serial_connection_open (LoquetSerialConnection *self, const gchar *device, gint baud_rate,
    gint data_bits, gint stop_bits, LoquetParity parity, LoquetFlowControl flow_control)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->open != NULL);
  LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->open (
      self, device, baud_rate, data_bits, stop_bits, parity, flow_control);
}

void
loquet_serial_connection_close (LoquetSerialConnection *self)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->close != NULL);
  LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->close (self);
}

gsize
loquet_serial_connection_read (LoquetSerialConnection *self, guint8 *buffer, gsize length)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->read != NULL, 0);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->read (self, buffer, length);
}

gsize
loquet_serial_connection_write (LoquetSerialConnection *self, const guint8 *data, gsize length)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->write != NULL, 0);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->write (self, data, length);
}

void
loquet_serial_connection_flush (LoquetSerialConnection *self)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->flush != NULL);
  LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->flush (self);
}

const gchar *
loquet_serial_connection_get_device (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_device != NULL, NULL);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_device (self);
}

gint
loquet_serial_connection_get_baud_rate (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_baud_rate != NULL, 0);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_baud_rate (self);
}

gint
loquet_serial_connection_get_data_bits (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_data_bits != NULL, 0);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_data_bits (self);
}

gint
loquet_serial_connection_get_stop_bits (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_stop_bits != NULL, 0);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_stop_bits (self);
}

LoquetParity
loquet_serial_connection_get_parity (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, LOQUET_PARITY_NONE);
  g_return_val_if_fail (
      LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_parity != NULL, LOQUET_PARITY_NONE);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_parity (self);
}

LoquetFlowControl
loquet_serial_connection_get_flow_control (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, LOQUET_FLOW_CONTROL_NONE);
  g_return_val_if_fail (
      LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_flow_control != NULL, LOQUET_FLOW_CONTROL_NONE);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_flow_control (self);
}

gboolean
loquet_serial_connection_get_is_opened (LoquetSerialConnection *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_is_opened != NULL, FALSE);
  return LOQUET_SERIAL_CONNECTION_GET_INTERFACE (self)->get_is_opened (self);
}

LoquetSerialConnection *
loquet_create_serial_connection (void)
{
  return LOQUET_SERIAL_CONNECTION (loquet_win_serial_connection_new ());
}
