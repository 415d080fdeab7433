#include "flood-fixture.h"

#include <libjamet-glib-2/nebrill-core.h>

#include "roundtrip.h"

#include <string.h>
#include <unistd.h>

/* Calls go out in batches of this many. */
#define BATCH 64

struct _RtGreedyPeer {
  GIOStream *stream;
  GSocket *socket;
  GThread *writer;
  GBytes *hello, *call;
  guint calls;
  gint written;
  gint stop;
};

static GBytes *
message_bytes (GDBusMessage *message, guint32 serial)
{
  GError *error = NULL;
  gsize size = 0;
  guchar *blob;

  g_dbus_message_set_serial (message, serial);
  blob = g_dbus_message_to_blob (message, &size, G_DBUS_CAPABILITY_FLAGS_NONE, &error);
  g_assert_no_error (error);
  g_object_unref (message);
  return g_bytes_new_take (blob, size);
}

/* Writes all of DATA unless the peer is stopped or the bus closed. */
static void
send_all (RtGreedyPeer *peer, const gchar *data, gsize size)
{
  while (size > 0 && !g_atomic_int_get (&peer->stop))
    {
      GError *error = NULL;
      gssize n;

      if (!g_socket_condition_timed_wait (peer->socket, G_IO_OUT, 20000, NULL, &error))
        {
          g_clear_error (&error);
          continue;
        }
      n = g_socket_send (peer->socket, data, size, NULL, &error);
      if (n < 0)
        {
          gboolean retry = g_error_matches (error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);

          g_clear_error (&error);
          if (!retry)
            return;
          continue;
        }
      data += n;
      size -= (gsize) n;
    }
}

static gpointer
write_calls (gpointer data)
{
  RtGreedyPeer *peer = data;
  gsize size;
  const gchar *call = g_bytes_get_data (peer->call, &size);
  gchar *batch = g_malloc (size * BATCH);
  const gchar *hello;
  gsize hello_size;
  guint32 serial = 2;

  /* The serial of a little-endian message is its second 32-bit word. */
  g_assert_true (call[0] == 'l');
  hello = g_bytes_get_data (peer->hello, &hello_size);
  send_all (peer, "BEGIN\r\n", 7);
  send_all (peer, hello, hello_size);
  while (!g_atomic_int_get (&peer->stop) && serial - 2 < peer->calls)
    {
      for (gint i = 0; i < BATCH; i++, serial++)
        {
          guint32 le = GUINT32_TO_LE (serial);

          memcpy (batch + size * i, call, size);
          memcpy (batch + size * i + 8, &le, 4);
        }
      send_all (peer, batch, size * BATCH);
      g_atomic_int_set (&peer->written, (gint) (serial - 2));
    }
  g_free (batch);
  return NULL;
}

RtGreedyPeer *
rt_greedy_peer_new (const gchar *address, const gchar *service, const gchar *path,
    const gchar *interface_name, const gchar *method, guint calls)
{
  RtGreedyPeer *peer = g_new0 (RtGreedyPeer, 1);
  GError *error = NULL;
  GString *auth = g_string_new_len ("\0AUTH EXTERNAL ", 15);
  gchar *uid = g_strdup_printf ("%u", (guint) getuid ());
  GString *line = g_string_new (NULL);
  gchar c;

  peer->stream = g_dbus_address_get_stream_sync (address, NULL, NULL, &error);
  g_assert_no_error (error);
  peer->socket = g_socket_connection_get_socket (G_SOCKET_CONNECTION (peer->stream));
  for (const gchar *p = uid; *p != '\0'; p++)
    g_string_append_printf (auth, "%02x", (guchar) *p);
  g_string_append (auth, "\r\n");
  g_assert_cmpint (g_socket_send (peer->socket, auth->str, auth->len, NULL, &error), ==, (gssize) auth->len);
  while (!g_str_has_suffix (line->str, "\r\n"))
    {
      g_assert_cmpint (g_socket_receive (peer->socket, &c, 1, NULL, &error), ==, 1);
      g_string_append_c (line, c);
    }
  g_assert_true (g_str_has_prefix (line->str, "OK "));
  g_string_free (line, TRUE);
  g_string_free (auth, TRUE);
  g_free (uid);
  g_socket_set_blocking (peer->socket, FALSE);
  peer->hello = message_bytes (g_dbus_message_new_method_call ("org.freedesktop.DBus",
                                   "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"),
      1);
  peer->call = message_bytes (g_dbus_message_new_method_call (service, path, interface_name, method), 2);
  peer->calls = calls;
  peer->writer = g_thread_new ("greedy-peer", write_calls, peer);
  return peer;
}

guint
rt_greedy_peer_written (RtGreedyPeer *peer)
{
  return (guint) g_atomic_int_get (&peer->written);
}

void
rt_greedy_peer_free (RtGreedyPeer *peer)
{
  g_atomic_int_set (&peer->stop, TRUE);
  g_thread_join (peer->writer);
  g_io_stream_close (peer->stream, NULL, NULL);
  g_object_unref (peer->stream);
  g_bytes_unref (peer->hello);
  g_bytes_unref (peer->call);
  g_free (peer);
}

typedef GObject FloodDisplay;
typedef GObjectClass FloodDisplayClass;
static gint served;
static GMutex hold_lock;
static GCond hold_cond;
static gboolean holding;

static gint
flood_get_brightness (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  (void) error;
  g_mutex_lock (&hold_lock);
  while (holding)
    g_cond_wait (&hold_cond, &hold_lock);
  g_mutex_unlock (&hold_lock);
  g_atomic_int_inc (&served);
  return RT_FLOOD_BRIGHTNESS;
}

static void
flood_set_brightness (NebrillDeviceDisplaySync *self, gint brightness, GError **error)
{
  (void) self;
  (void) brightness;
  (void) error;
}

static gboolean
flood_get_backlight_power (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  (void) error;
  return TRUE;
}

static void
flood_set_backlight_power (NebrillDeviceDisplaySync *self, gboolean power, GError **error)
{
  (void) self;
  (void) power;
  (void) error;
}

static void
flood_display_iface_init (NebrillDeviceDisplaySyncIface *iface)
{
  iface->get_brightness = flood_get_brightness;
  iface->set_brightness = flood_set_brightness;
  iface->get_backlight_power = flood_get_backlight_power;
  iface->set_backlight_power = flood_set_backlight_power;
}

GType flood_display_get_type (void);

G_DEFINE_TYPE_WITH_CODE (FloodDisplay, flood_display, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (NEBRILL_TYPE_DEVICE_DISPLAY_SYNC, flood_display_iface_init))

static void
flood_display_class_init (FloodDisplayClass *klass)
{
  (void) klass;
}

static void
flood_display_init (FloodDisplay *self)
{
  (void) self;
}

GDBusConnection *
rt_flood_caller (void)
{
  GError *error = NULL;
  GDBusConnection *connection = g_dbus_connection_new_for_address_sync (rt_session_bus (),
      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION, NULL,
      NULL, &error);

  g_assert_no_error (error);
  return connection;
}

guint
rt_flood_display_serve (const gchar *path)
{
  return rt_serve ((RtRegisterFunc) nebrill_device_display_sync_register_object,
      g_object_new (flood_display_get_type (), NULL), path);
}

gint
rt_flood_display_served (void)
{
  return g_atomic_int_get (&served);
}

void
rt_flood_display_hold (gboolean hold)
{
  g_mutex_lock (&hold_lock);
  holding = hold;
  g_cond_broadcast (&hold_cond);
  g_mutex_unlock (&hold_lock);
}
