/* Method calls per second, client to server over a private bus: a blocking
 * call through the binding's sync proxy and a reply built by the binding's
 * server, against g_dbus_connection_call_sync of the same method on the
 * same object (the anchor).  Starts its own dbus-daemon.  The two sides
 * alternate round by round (BENCH_ROUNDS, 7 by default), 5000 calls a
 * round by default since a call takes about a millisecond here; best and
 * median compared.
 *
 *     jamet_bench [calls a round]                                          */
#include <libjamet-glib-2/nebrill-core.h>

#include "rounds.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

/* The served object has no fields of its own, so GObject's instance and class structs are used
   under the names G_DEFINE_TYPE_WITH_CODE expects. */
typedef GObject BenchDisplay;
typedef GObjectClass BenchDisplayClass;

static gint
bench_get_brightness (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  (void) error;
  /* binding_calls ends the run on any value but 42, so the two places must change together. */
  return 42;
}

static void
bench_set_brightness (NebrillDeviceDisplaySync *self, gint brightness, GError **error)
{
  (void) self;
  (void) brightness;
  (void) error;
}

static gboolean
bench_get_backlight_power (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  (void) error;
  return TRUE;
}

static void
bench_set_backlight_power (NebrillDeviceDisplaySync *self, gboolean power, GError **error)
{
  (void) self;
  (void) power;
  (void) error;
}

/* Runs when the class is first set up and fills the binding's method table. The timed loops call
   only get_brightness. */
static void
bench_display_iface_init (NebrillDeviceDisplaySyncIface *iface)
{
  iface->get_brightness = bench_get_brightness;
  iface->set_brightness = bench_set_brightness;
  iface->get_backlight_power = bench_get_backlight_power;
  iface->set_backlight_power = bench_set_backlight_power;
}

GType bench_display_get_type (void);

G_DEFINE_TYPE_WITH_CODE (BenchDisplay, bench_display, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (NEBRILL_TYPE_DEVICE_DISPLAY_SYNC, bench_display_iface_init))

static void
bench_display_class_init (BenchDisplayClass *klass)
{
  (void) klass;
}

static void
bench_display_init (BenchDisplay *self)
{
  (void) self;
}

/* Set by main before it starts the server thread and connects the client, and only read after
   that. */
static gchar *address;
static GDBusConnection *server;
static GMutex lock;
static GCond ready;

static gpointer
serve (gpointer data)
{
  GMainContext *context = g_main_context_new ();
  GError *error = NULL;

  (void) data;
  /* GDBus delivers calls on a registered object through the context that was the thread's default
     at registration. Without this push they would go to the global default context, which nothing
     runs here, as main blocks in its own calls. */
  g_main_context_push_thread_default (context);
  /* The message bus flag makes GDBus say Hello to the daemon, which assigns the unique name that
     main uses as the destination. */
  server = g_dbus_connection_new_for_address_sync (address,
      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION, NULL,
      NULL, &error);
  g_assert_no_error (error);
  nebrill_device_display_sync_register_object (
      g_object_new (bench_display_get_type (), NULL), server, "/bench/display", &error);
  g_assert_no_error (error);
  g_mutex_lock (&lock);
  g_cond_signal (&ready);
  g_mutex_unlock (&lock);
  /* No code quits this loop: the thread answers calls until main returns and the process ends. */
  g_main_loop_run (g_main_loop_new (context, FALSE));
  return NULL;
}

static gchar *
start_bus (GPid *pid)
{
  /* With --nofork the daemon stays in the spawned process, so pid is the one main has to signal.
     The address goes to standard output, the pipe read below. */
  gchar *argv[] = { "dbus-daemon", "--session", "--print-address", "--nofork", NULL };
  GError *error = NULL;
  gint out;
  gchar line[512];
  gssize n;

  if (!g_spawn_async_with_pipes (
          NULL, argv, NULL, G_SPAWN_SEARCH_PATH, NULL, NULL, pid, NULL, &out, NULL, &error))
    g_error ("cannot start dbus-daemon: %s", error->message);
  /* Reads at most 511 bytes, keeping the last of the 512 for the terminator. */
  n = read (out, line, sizeof line - 1);
  if (n <= 0)
    g_error ("dbus-daemon printed no address");
  line[n] = '\0';
  /* The address arrives as a line; g_strstrip trims the newline in place and returns the copy,
     which the caller owns. */
  return g_strstrip (g_strdup (line));
}

/* Calls per second through the binding's sync proxy.  */
static gdouble
binding_calls (NebrillDeviceDisplaySync *proxy, gint calls)
{
  GError *error = NULL;
  gint64 start = g_get_monotonic_time ();

  for (gint i = 0; i < calls; i++)
    if (nebrill_device_display_sync_get_brightness (proxy, &error) != 42)
      g_error ("binding call failed: %s", error ? error->message : "wrong value");
  /* The clock counts microseconds: 5000 calls in 5000000 of them are 5 seconds, so 1000 calls a
     second. */
  return calls / ((g_get_monotonic_time () - start) / 1e6);
}

/* Calls per second of the same method with g_dbus_connection_call_sync.  */
static gdouble
plain_calls (GDBusConnection *client, const gchar *name, gint calls)
{
  GError *error = NULL;
  gint64 start = g_get_monotonic_time ();

  for (gint i = 0; i < calls; i++)
    {
      /* The expected type "(i)" turns a reply of another shape into an error. The number itself is
         not compared, unlike in binding_calls. */
      GVariant *reply
          = g_dbus_connection_call_sync (client, name, "/bench/display", "org.nebrill.Device.Display",
              "GetBrightness", NULL, G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE, -1, NULL, &error);
      if (reply == NULL)
        g_error ("plain call failed: %s", error->message);
      g_variant_unref (reply);
    }
  return calls / ((g_get_monotonic_time () - start) / 1e6);
}

int
main (int argc, char **argv)
{
  gint calls = argc > 1 ? atoi (argv[1]) : 5000;
  GPid daemon;
  GError *error = NULL;
  GDBusConnection *client;
  NebrillDeviceDisplaySync *proxy;
  const gint rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  BenchSamples binding = BENCH_SAMPLES_INIT, plain = BENCH_SAMPLES_INIT;

  address = start_bus (&daemon);
  g_mutex_lock (&lock);
  g_thread_unref (g_thread_new ("server", serve, NULL));
  while (server == NULL)
    g_cond_wait (&ready, &lock);
  g_mutex_unlock (&lock);

  /* The client has a connection of its own, apart from the server's, so calls cross the daemon.
     The proxy and the plain calls share it. */
  client = g_dbus_connection_new_for_address_sync (address,
      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION, NULL,
      NULL, &error);
  g_assert_no_error (error);
  /* The server requests no well-known name, so it is addressed by its unique one. Not loading
     properties saves a call during construction. */
  proxy = g_initable_new (NEBRILL_TYPE_DEVICE_DISPLAY_SYNC_PROXY, NULL, &error, "g-connection", client,
      "g-name", g_dbus_connection_get_unique_name (server), "g-object-path", "/bench/display",
      "g-interface-name", "org.nebrill.Device.Display", "g-flags", G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES,
      NULL);
  g_assert_no_error (error);

  for (gint r = 0; r < rounds; r++)
    {
      bench_samples_add (&binding, binding_calls (proxy, calls));
      bench_samples_add (&plain, plain_calls (client, g_dbus_connection_get_unique_name (server), calls));
    }

  g_print ("%d calls a round, %d rounds; anchor: g_dbus_connection_call_sync\n", calls, rounds);
  bench_print_header (stdout, "calls/s");
  bench_print_row (stdout, "binding proxy", &binding, &plain, BENCH_HIGHER_IS_BETTER);
  g_print ("(goal: median ratio at most 1.5)\n");
  g_object_unref (proxy);
  /* The daemon would outlive this process otherwise. Connections opened by address do not exit on
     close by default, so losing the bus does not end the program here. */
  kill (daemon, SIGTERM);
  g_spawn_close_pid (daemon);
  return 0;
}
