#include "roundtrip.h"

#include <string.h>

volatile gint rt_no_reply_calls;
volatile gint rt_signals_seen;

static GDBusConnection *client, *server;
static GMainContext *server_context;
static GQuark fail_domain;
static volatile gint fail_code = -1;

static gpointer
server_thread (gpointer data)
{
  GMainLoop *loop = g_main_loop_new (server_context, FALSE);

  (void) data;
  g_main_context_push_thread_default (server_context);
  g_main_loop_run (loop);
  return NULL;
}

void
rt_setup (void)
{
  GError *error = NULL;
  const gchar *address = rt_session_bus ();

  client = g_bus_get_sync (G_BUS_TYPE_SESSION, NULL, &error);
  g_assert_no_error (error);
  server = g_dbus_connection_new_for_address_sync (address,
      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION, NULL,
      NULL, &error);
  g_assert_no_error (error);
  server_context = g_main_context_new ();
  g_thread_unref (g_thread_new ("server", server_thread, NULL));
}

GDBusConnection *
rt_client (void)
{
  return client;
}

GDBusConnection *
rt_server (void)
{
  return server;
}

typedef struct {
  RtRegisterFunc register_object;
  gpointer object;
  const gchar *path;
  guint id;
  gboolean done;
  GMutex lock;
  GCond cond;
} ServeCall;

static gboolean
serve_in_thread (gpointer data)
{
  ServeCall *call = data;
  GError *error = NULL;

  if (call->register_object != NULL)
    {
      call->id = call->register_object (call->object, server, call->path, &error);
      g_assert_no_error (error);
    }
  else
    {
      g_dbus_connection_unregister_object (server, call->id);
      /* GIO releases the registration (and with it the signal relays) from
       * an idle of this context: let it run before the caller goes on. */
      while (g_main_context_iteration (server_context, FALSE))
        ;
    }
  g_mutex_lock (&call->lock);
  call->done = TRUE;
  g_cond_signal (&call->cond);
  g_mutex_unlock (&call->lock);
  return G_SOURCE_REMOVE;
}

static guint
run_in_server (RtRegisterFunc register_object, gpointer object, const gchar *path, guint id)
{
  ServeCall call = { register_object, object, path, id, FALSE, { 0 }, { 0 } };

  g_mutex_init (&call.lock);
  g_cond_init (&call.cond);
  g_main_context_invoke (server_context, serve_in_thread, &call);
  g_mutex_lock (&call.lock);
  while (!call.done)
    g_cond_wait (&call.cond, &call.lock);
  g_mutex_unlock (&call.lock);
  g_mutex_clear (&call.lock);
  g_cond_clear (&call.cond);
  return call.id;
}

const gchar *
rt_peer (void)
{
  return g_getenv ("RT_PEER");
}

static void
peer_control (const gchar *method, GVariant *body)
{
  GError *error = NULL;
  GVariant *reply = g_dbus_connection_call_sync (client, rt_peer (), "/", "org.nebrill.Test", method, body,
      NULL, G_DBUS_CALL_FLAGS_NONE, -1, NULL, &error);

  g_assert_no_error (error);
  g_variant_unref (reply);
}

gboolean
rt_peer_emit (const gchar *interface_name, const gchar *member, const gchar *path)
{
  if (rt_peer () == NULL)
    return FALSE;
  peer_control ("Emit", g_variant_new ("(sss)", path, interface_name, member));
  return TRUE;
}

void
rt_serve_forever (void)
{
  g_print ("%s\n", g_dbus_connection_get_unique_name (server));
  for (;;)
    g_usleep (G_USEC_PER_SEC);
}

guint
rt_serve (RtRegisterFunc register_object, gpointer object, const gchar *path)
{
  guint id;

  if (rt_peer () != NULL)
    return 0;
  id = run_in_server (register_object, object, path, 0);

  g_assert_cmpuint (id, !=, 0);
  return id;
}

void
rt_unserve (guint id)
{
  if (id == 0)
    return;
  run_in_server (NULL, NULL, NULL, id);
}

gpointer
rt_proxy (GType type, const gchar *interface_name, const gchar *path)
{
  GError *error = NULL;
  gpointer proxy = g_initable_new (type, NULL, &error, "g-connection", client, "g-name",
      rt_peer () != NULL ? rt_peer () : g_dbus_connection_get_unique_name (server), "g-object-path", path,
      "g-interface-name", interface_name, "g-flags", G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, NULL);

  g_assert_no_error (error);
  return proxy;
}

static GAsyncResult *pending;

void
rt_ready (GObject *source, GAsyncResult *result, gpointer user_data)
{
  (void) source;
  (void) user_data;
  g_assert_null (pending);
  pending = g_object_ref (result);
}

/* Long enough for a loaded machine, short enough to end a hung test. */
#define WAIT_SECONDS 20

static gboolean
timed_out (gpointer data)
{
  *(gboolean *) data = TRUE;
  return G_SOURCE_REMOVE;
}

GAsyncResult *
rt_wait (void)
{
  gboolean expired = FALSE;
  guint timer = g_timeout_add_seconds (WAIT_SECONDS, timed_out, &expired);
  GAsyncResult *result;

  while (pending == NULL && !expired)
    g_main_context_iteration (NULL, TRUE);
  g_assert_false (expired);
  g_source_remove (timer);
  result = pending;
  pending = NULL;
  return result;
}

static gboolean
poll_again (gpointer data)
{
  (void) data;
  return G_SOURCE_CONTINUE;
}

/* The counter may be bumped by the server thread, which does not wake this
 * thread's main context: poll it every few milliseconds. */
void
rt_wait_count (volatile gint *counter, gint wanted)
{
  gboolean expired = FALSE;
  guint timer = g_timeout_add_seconds (WAIT_SECONDS, timed_out, &expired);
  guint poll = g_timeout_add (2, poll_again, NULL);

  while (g_atomic_int_get (counter) < wanted && !expired)
    g_main_context_iteration (NULL, TRUE);
  g_assert_false (expired);
  g_assert_cmpint (g_atomic_int_get (counter), ==, wanted);
  g_source_remove (timer);
  g_source_remove (poll);
}

void
rt_fail_with (GQuark domain, gint code)
{
  if (rt_peer () != NULL)
    {
      gchar *name = g_strdup ("");

      if (code >= 0)
        {
          GError *error = g_error_new_literal (domain, code, "failing on request");

          g_free (name);
          name = g_dbus_error_encode_gerror (error);
          g_error_free (error);
        }
      peer_control ("Fail", g_variant_new ("(s)", name));
      g_free (name);
    }
  fail_domain = domain;
  g_atomic_int_set (&fail_code, code);
}

gboolean
rt_failed (GError **error)
{
  gint code = g_atomic_int_get (&fail_code);

  if (code < 0)
    return FALSE;
  g_set_error (error, fail_domain, code, "failing on request");
  return TRUE;
}

void
rt_task_return (GTask *task)
{
  GError *error = NULL;

  if (rt_failed (&error))
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

gchar *
rt_string (const gchar *name)
{
  return g_strdup_printf ("%s-\xc3\xa4\xc3\xb6", name);
}

void
rt_check_string (const gchar *value, const gchar *name)
{
  gchar *expected = rt_string (name);

  g_assert_cmpstr (value, ==, expected);
  g_free (expected);
}

gchar *
rt_path (const gchar *name)
{
  return g_strdup_printf ("/org/nebrill/test/%s", name);
}

void
rt_check_path (const gchar *value, const gchar *name)
{
  gchar *expected = rt_path (name);

  g_assert_cmpstr (value, ==, expected);
  g_free (expected);
}

GVariant *
rt_variant (void)
{
  return g_variant_ref_sink (g_variant_new_parsed ("(int32 5, 'five', [byte 1, 2])"));
}

void
rt_check_variant (GVariant *value)
{
  GVariant *expected = rt_variant ();

  g_assert_true (g_variant_equal (value, expected));
  g_variant_unref (expected);
}

GHashTable *
rt_sv_table (void)
{
  GHashTable *table
      = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, (GDestroyNotify) g_variant_unref);

  g_hash_table_insert (table, g_strdup ("alpha"), g_variant_ref_sink (g_variant_new_int32 (1)));
  g_hash_table_insert (table, g_strdup ("beta"), g_variant_ref_sink (g_variant_new_string ("two")));
  g_hash_table_insert (
      table, g_strdup ("gamma"), g_variant_ref_sink (g_variant_new_parsed ("{'x': <true>}")));
  return table;
}

void
rt_check_sv_table (GHashTable *table)
{
  GVariant *v;

  g_assert_nonnull (table);
  g_assert_cmpuint (g_hash_table_size (table), ==, 3);
  v = g_hash_table_lookup (table, "alpha");
  g_assert_true (v != NULL && g_variant_is_of_type (v, G_VARIANT_TYPE_INT32));
  g_assert_cmpint (g_variant_get_int32 (v), ==, 1);
  v = g_hash_table_lookup (table, "beta");
  g_assert_true (v != NULL && g_variant_is_of_type (v, G_VARIANT_TYPE_STRING));
  g_assert_cmpstr (g_variant_get_string (v, NULL), ==, "two");
  v = g_hash_table_lookup (table, "gamma");
  g_assert_true (v != NULL && g_variant_is_of_type (v, G_VARIANT_TYPE ("a{sv}")));
}

GHashTable *
rt_ss_table (void)
{
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);

  g_hash_table_insert (table, g_strdup ("europe"), g_strdup ("berlin"));
  g_hash_table_insert (table, g_strdup ("asia"), g_strdup ("tokyo"));
  return table;
}

void
rt_check_ss_table (GHashTable *table)
{
  g_assert_nonnull (table);
  g_assert_cmpuint (g_hash_table_size (table), ==, 2);
  g_assert_cmpstr (g_hash_table_lookup (table, "europe"), ==, "berlin");
  g_assert_cmpstr (g_hash_table_lookup (table, "asia"), ==, "tokyo");
}

GHashTable *
rt_si_table (void)
{
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);

  g_hash_table_insert (table, g_strdup ("dim"), GINT_TO_POINTER (10));
  g_hash_table_insert (table, g_strdup ("lock"), GINT_TO_POINTER (-3));
  return table;
}

void
rt_check_si_table (GHashTable *table)
{
  g_assert_nonnull (table);
  g_assert_cmpuint (g_hash_table_size (table), ==, 2);
  g_assert_cmpint (GPOINTER_TO_INT (g_hash_table_lookup (table, "dim")), ==, 10);
  g_assert_cmpint (GPOINTER_TO_INT (g_hash_table_lookup (table, "lock")), ==, -3);
}

/* Five strings: more than the first allocation of four holds. */
gchar **
rt_strv (gint *length)
{
  gchar **array = g_new0 (gchar *, 6);

  for (gint i = 0; i < 5; i++)
    array[i] = g_strdup_printf ("element %d", i);
  *length = 5;
  return array;
}

void
rt_check_strv (gchar **array, gint length)
{
  g_assert_cmpint (length, ==, 5);
  for (gint i = 0; i < 5; i++)
    {
      gchar *expected = g_strdup_printf ("element %d", i);

      g_assert_cmpstr (array[i], ==, expected);
      g_free (expected);
    }
  g_assert_null (array[5]);
}

GHashTable **
rt_sv_table_array (gint *length)
{
  GHashTable **array = g_new0 (GHashTable *, 4);

  for (gint i = 0; i < 3; i++)
    array[i] = rt_sv_table ();
  *length = 3;
  return array;
}

void
rt_check_sv_table_array (GHashTable **array, gint length)
{
  g_assert_cmpint (length, ==, 3);
  for (gint i = 0; i < 3; i++)
    rt_check_sv_table (array[i]);
  g_assert_null (array[3]);
}

gchar *
rt_field (const gchar *name, gint index)
{
  return g_strdup_printf ("%s %d", name, index);
}

void
rt_check_field (const gchar *value, const gchar *name, gint index)
{
  gchar *expected = rt_field (name, index);

  g_assert_cmpstr (value, ==, expected);
  g_free (expected);
}
