/* Value rules and edge cases of the binding that the generated round trips
 * do not reach: enumeration strings, error-name mapping, structures, array
 * growth, precondition checks, registration and signal relaying. */
#include <libjamet-glib-2/nebrill-audio.h>
#include <libjamet-glib-2/nebrill-core.h>
#include <libjamet-glib-2/nebrill-gsm.h>
#include <libjamet-glib-2/nebrill-time.h>

#include "roundtrip.h"

/* One row of the string parsing table. known selects the check: a known string must leave the
   error unset, an unknown one must set it. Rows for unknown strings carry value 0, the result of a
   failed parse. Since 0 can also be a real member ("ready" parses to 0 further down), the error is
   what tells the two apart. */
typedef struct {
  const gchar *string;
  gint value;
  gboolean known;
} EnumCase;

/* Checks both directions of the string mapping and keeps it apart from GLib's enumeration nicks.
   The first row and the class lookup below meet at one member: its D-Bus string is
   "nearest-ten-meters", its nick is "10m" and its number is 3, so "10m" must fail as a D-Bus
   string. */
static void
test_enum_strings (void)
{
  static const EnumCase accuracy[] = {
    { "nearest-ten-meters", NEBRILL_CONTEXT_LOCATION_UPDATE_ACCURACY_10M, TRUE },
    { "navigation", NEBRILL_CONTEXT_LOCATION_UPDATE_ACCURACY_NAVI, TRUE },
    { "10m", 0, FALSE },
    { "", 0, FALSE },
    { "Best", 0, FALSE },
  };
  GEnumClass *klass;

  for (gsize i = 0; i < G_N_ELEMENTS (accuracy); i++)
    {
      /* Declared inside the loop so that each row starts with a NULL error; GLib requires the
         location to be empty before a call that may fill it. */
      GError *error = NULL;
      gint value = nebrill_context_location_update_accuracy_from_string (accuracy[i].string, &error);

      g_assert_cmpint (value, ==, accuracy[i].value);
      if (accuracy[i].known)
        g_assert_no_error (error);
      else
        {
          g_assert_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
          g_assert_cmpstr (
              error->message, ==, "Invalid value for enum `NebrillContextLocationUpdateAccuracy'");
          g_error_free (error);
        }
    }
  /* Passing no error location is allowed. The parser still answers 0 for an unknown string, just
     without saying why. */
  g_assert_cmpint (nebrill_context_location_update_accuracy_from_string ("bogus", NULL), ==, 0);
  /* Probes both ends of the number range: 7 is the last member with a string, while 8 and -1 lie
     just outside and yield NULL. A table lookup without a check on both bounds would read outside
     the table here. */
  g_assert_cmpstr (nebrill_context_location_update_accuracy_to_string (7), ==, "hundred-kilometers");
  g_assert_null (nebrill_context_location_update_accuracy_to_string (8));
  g_assert_null (nebrill_context_location_update_accuracy_to_string (-1));

  /* GLib's own view of the type knows the nicks, not the D-Bus strings. */
  klass = g_type_class_ref (NEBRILL_TYPE_CONTEXT_LOCATION_UPDATE_ACCURACY);
  g_assert_cmpint (g_enum_get_value_by_nick (klass, "10m")->value, ==, 3);
  g_assert_cmpstr (
      g_enum_get_value (klass, 3)->value_name, ==, "NEBRILL_CONTEXT_LOCATION_UPDATE_ACCURACY_10M");
  g_assert_null (g_enum_get_value_by_nick (klass, "nearest-ten-meters"));
  /* The GEnumValue entries read above belong to the class, so the reference is dropped after the
     last use of them. */
  g_type_class_unref (klass);

  /* REMOVED and CRITICAL share "critical", which reads back as CRITICAL. */
  g_assert_cmpstr (
      nebrill_device_power_status_to_string (NEBRILL_DEVICE_POWER_STATUS_REMOVED), ==, "critical");
  g_assert_cmpint (
      nebrill_device_power_status_from_string ("critical", NULL), ==, NEBRILL_DEVICE_POWER_STATUS_CRITICAL);
  g_assert_cmpint (
      nebrill_device_power_status_from_string ("unknown", NULL), ==, NEBRILL_DEVICE_POWER_STATUS_UNKNOWN);
  g_assert_cmpint (nebrill_device_idle_state_from_string ("idle_dim", NULL), ==, 2);
  g_assert_cmpstr (nebrill_device_idle_state_to_string (3), ==, "idle_prelock");
  g_assert_cmpint (nebrill_gsm_sim_auth_status_from_string ("SIM PIN2", NULL), ==,
      NEBRILL_GSM_SIM_AUTH_STATUS_PIN2_REQUIRED);
  g_assert_cmpint (nebrill_gsm_sim_auth_status_from_string ("ready", NULL), ==, 0);
}

/* One expected pairing of an error domain and code with a D-Bus error name. The domain is held as
   its quark function, because a quark is handed out at run time and is not a constant; the loops
   call the function when they need the number. */
typedef struct {
  GQuark (*quark) (void);
  gint code;
  const gchar *name;
} ErrorCase;

/* Checks the mapping in each direction on its own. Encoding a local error must give the listed
   name, and an error built from that name must land in the same domain and code. For example, code
   5 of the usage domain encodes to "org.nebrill.Usage.UserExists", and that name comes back as
   code 5 of the same domain. */
static void
test_error_names (void)
{
  /* Every code of every domain, both ways. */
  const ErrorCase cases[] = {
    { nebrill_error_quark, 0, "org.nebrill.InvalidParameter" },
    { nebrill_error_quark, 1, "org.nebrill.InternalError" },
    { nebrill_error_quark, 2, "org.nebrill.SystemError" },
    { nebrill_error_quark, 3, "org.nebrill.Unsupported" },
    { nebrill_error_quark, 4, "org.nebrill.Unavailable" },
    { nebrill_usage_error_quark, 0, "org.nebrill.Usage.PolicyUnknown" },
    { nebrill_usage_error_quark, 1, "org.nebrill.Usage.PolicyDisabled" },
    { nebrill_usage_error_quark, 2, "org.nebrill.Usage.ResourceUnknown" },
    { nebrill_usage_error_quark, 3, "org.nebrill.Usage.ResourceExists" },
    { nebrill_usage_error_quark, 4, "org.nebrill.Usage.ResourceInUse" },
    { nebrill_usage_error_quark, 5, "org.nebrill.Usage.UserExists" },
    { nebrill_usage_error_quark, 6, "org.nebrill.Usage.UserUnknown" },
    { nebrill_resource_error_quark, 0, "org.nebrill.Resource.NotEnabled" },
    { nebrill_resource_error_quark, 1, "org.nebrill.Resource.UnableToEnable" },
    { nebrill_device_audio_error_quark, 0, "org.nebrill.Device.Audio.UnknownFormat" },
    { nebrill_device_audio_error_quark, 1, "org.nebrill.Device.Audio.PlayerError" },
    { nebrill_device_audio_error_quark, 2, "org.nebrill.Device.Audio.NotPlaying" },
    { nebrill_device_audio_error_quark, 3, "org.nebrill.Device.Audio.AlreadyPlaying" },
    { nebrill_device_audio_error_quark, 4, "org.nebrill.Device.Audio.ScenarioInvalid" },
    { nebrill_device_audio_error_quark, 5, "org.nebrill.Device.Audio.ScenarioStackUnderflow" },
    { nebrill_device_audio_error_quark, 6, "org.nebrill.Device.Audio.DeviceFailed" },
    { nebrill_audio_error_quark, 0, "org.nebrill.Audio.NotSupportedDevice" },
    { nebrill_audio_error_quark, 1, "org.nebrill.Audio.DeviceStackUnderflow" },
    { nebrill_gsm_error_quark, 0, "org.nebrill.GSM.DeviceNotPresent" },
    { nebrill_gsm_error_quark, 1, "org.nebrill.GSM.DeviceTimeout" },
    { nebrill_gsm_error_quark, 2, "org.nebrill.GSM.DeviceFailed" },
    { nebrill_gsm_error_quark, 3, "org.nebrill.GSM.AuthorizationRequired" },
    { nebrill_gsm_error_quark, 4, "org.nebrill.GSM.SimNotPresent" },
    { nebrill_gsm_error_quark, 5, "org.nebrill.GSM.SimAuthFailed" },
    { nebrill_gsm_error_quark, 6, "org.nebrill.GSM.SimBlocked" },
    { nebrill_gsm_error_quark, 7, "org.nebrill.GSM.SimNotFound" },
    { nebrill_gsm_error_quark, 8, "org.nebrill.GSM.SimMemoryFull" },
    { nebrill_gsm_error_quark, 9, "org.nebrill.GSM.SimInvalidIndex" },
    { nebrill_gsm_error_quark, 10, "org.nebrill.GSM.CallNotFound" },
    { nebrill_gsm_error_quark, 11, "org.nebrill.GSM.MuxChannelTaken" },
    { nebrill_gsm_error_quark, 12, "org.nebrill.GSM.MuxNoChannel" },
    { nebrill_gsm_error_quark, 13, "org.nebrill.GSM.MuxNoSession" },
    { nebrill_gsm_error_quark, 14, "org.nebrill.GSM.MuxSessionAlreadyOpen" },
    { nebrill_gsm_error_quark, 15, "org.nebrill.GSM.MuxSessionOpenError" },
    { nebrill_gsm_error_quark, 16, "org.nebrill.GSM.NetworkNotPresent" },
    { nebrill_gsm_error_quark, 17, "org.nebrill.GSM.NetworkUnauthorized" },
    { nebrill_gsm_error_quark, 18, "org.nebrill.GSM.NetworkNotSupported" },
    { nebrill_gsm_error_quark, 19, "org.nebrill.GSM.NetworkNotFound" },
    { nebrill_gsm_error_quark, 20, "org.nebrill.GSM.ContextNotFound" },
  };

  /* The text behind each domain's quark is pinned too, since another part of a process that asks
     GLib for the same text gets the same quark. */
  static const struct {
    GQuark (*quark) (void);
    const gchar *name;
  } quarks[] = {
    { nebrill_error_quark, "nebrill_error-quark" },
    { nebrill_usage_error_quark, "nebrill_usage_error-quark" },
    { nebrill_resource_error_quark, "nebrill_resource_error-quark" },
    { nebrill_device_audio_error_quark, "nebrill_device_audio_error-quark" },
    { nebrill_audio_error_quark, "nebrill_audio_error-quark" },
    { nebrill_gsm_error_quark, "nebrill_gsm_error-quark" },
  };

  /* Each domain function is called repeatedly and must return the same quark. This loop also means
     that all six domain functions have run before the name checks start, so the second loop does
     not depend on the order of its rows. */
  for (gsize i = 0; i < G_N_ELEMENTS (quarks); i++)
    {
      g_assert_cmpuint (quarks[i].quark (), ==, quarks[i].quark ());
      g_assert_cmpstr (g_quark_to_string (quarks[i].quark ()), ==, quarks[i].name);
    }
  for (gsize i = 0; i < G_N_ELEMENTS (cases); i++)
    {
      /* GLib can map only names and domains that were registered with it. An unregistered domain
         would encode to a generic name made up by GLib, and an unregistered name would decode to a
         G_IO_ERROR, so either gap fails the row. */
      GError *local = g_error_new_literal (cases[i].quark (), cases[i].code, "text");
      gchar *name = g_dbus_error_encode_gerror (local);
      GError *remote = g_dbus_error_new_for_dbus_error (cases[i].name, "remote text");

      g_assert_cmpstr (name, ==, cases[i].name);
      /* Compares domain and code only. The message is left out because GLib puts the remote error
         name in front of the remote text. */
      g_assert_error (remote, cases[i].quark (), cases[i].code);
      g_free (name);
      g_error_free (local);
      g_error_free (remote);
    }
}

/* Covers the life of the plain C structures: filling, refusing bad arguments, destroying,
   duplicating, reading from a variant and copying. They live on the stack and start zeroed;
   destroy releases what the fields hold but not the structure itself, whereas the result of dup is
   heap memory that goes to the matching free function. */
static void
test_structures (void)
{
  NebrillDataWorldConnectivityAccessPoint ap = { 0 };
  NebrillDataWorldCountry country = { 0 }, *dup;
  NebrillGSMSIMMessage message = { 0 }, copy = { 0 };
  GHashTable *table = rt_sv_table ();
  GVariant *v;

  nebrill_data_world_connectivity_access_point_init (&ap, "d", "a", "u", "p", "1", "2");
  /* The expectation has to be in place before the call: g_test_init makes criticals fatal, so an
     unexpected one would end the program. The assertion after the call then fails if the critical
     was not logged. NULL stands for the default log domain. */
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*dns2 != NULL*");
  nebrill_data_world_connectivity_access_point_init (&ap, "x", "x", "x", "x", "x", NULL);
  g_test_assert_expected_messages ();
  /* The refused call passed "x" for the first five strings. Finding "d" and "2" still in place
     shows that the arguments are checked before the first field is touched, so a refusal leaves
     the structure whole. */
  g_assert_cmpstr (ap.description, ==, "d");
  g_assert_cmpstr (ap.dns2, ==, "2");
  nebrill_data_world_connectivity_access_point_destroy (&ap);
  /* A second destroy must do no harm. That works because the first one sets the fields back to
     NULL, as the next assertion shows for description; without it the strings would be freed
     twice. */
  nebrill_data_world_connectivity_access_point_destroy (&ap);
  g_assert_null (ap.description);

  /* A zeroed structure can be duplicated: NULL strings stay NULL and do not turn into empty ones. */
  dup = nebrill_data_world_country_dup (&country);
  g_assert_null (dup->code);
  g_assert_null (dup->name);
  nebrill_data_world_country_free (dup);

  /* g_variant_new returns a floating reference. Sinking it makes this function the owner, so the
     unref further down really frees the variant. */
  v = g_variant_ref_sink (g_variant_new ("(ss)", "de", "Germany"));
  nebrill_data_world_country_from_variant (v, &country);
  /* Released before the fields are looked at on purpose: the strings must be copies, because
     pointers into the variant's data would dangle from here on. */
  g_variant_unref (v);
  g_assert_cmpstr (country.code, ==, "de");
  g_assert_cmpstr (country.name, ==, "Germany");
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*v != NULL*");
  nebrill_data_world_country_from_variant (NULL, &country);
  g_test_assert_expected_messages ();
  nebrill_data_world_country_destroy (&country);

  /* A message shares its table with its copies. */
  nebrill_gsm_sim_message_init (&message, 3, "read", "123", "now", "hello", table);
  nebrill_gsm_sim_message_copy (&message, &copy);
  g_assert_true (copy.properties == table);
  g_assert_cmpstr (copy.contents, ==, "hello");
  /* Destroys the source first and then reads the copy. The strings of the copy must therefore be
     its own, while the table is shared and has to survive on the references that remain. */
  nebrill_gsm_sim_message_destroy (&message);
  g_assert_cmpstr (copy.contents, ==, "hello");
  rt_check_sv_table (copy.properties);
  nebrill_gsm_sim_message_destroy (&copy);
  g_hash_table_unref (table);

  /* A NULL array with a nonzero length must be accepted. The free functions have to test the
     pointer before they trust the length, or they would walk seven or three elements from address
     zero. */
  nebrill_data_world_country_array_free (NULL, 7);
  nebrill_array_free (NULL, 3, g_free);
}

/* Copying a structure onto itself keeps every field: each string is copied
 * before the one it replaces is freed. */
static void
self_copy_country (void)
{
  NebrillDataWorldCountry s = { 0 };

  nebrill_data_world_country_init (&s, "de", "Germany");
  nebrill_data_world_country_copy (&s, &s);
  g_assert_cmpstr (s.code, ==, "de");
  g_assert_cmpstr (s.name, ==, "Germany");
  nebrill_data_world_country_destroy (&s);
}

static void
self_copy_access_point (void)
{
  NebrillDataWorldConnectivityAccessPoint s = { 0 };

  /* Every string differs from the others, so a copy that writes a field into its neighbour's place
     is caught as well as one that loses a field. */
  nebrill_data_world_connectivity_access_point_init (
      &s, "desc", "apn", "user", "secret", "dns-one", "dns-two");
  nebrill_data_world_connectivity_access_point_copy (&s, &s);
  g_assert_cmpstr (s.description, ==, "desc");
  g_assert_cmpstr (s.apn, ==, "apn");
  g_assert_cmpstr (s.username, ==, "user");
  g_assert_cmpstr (s.password, ==, "secret");
  g_assert_cmpstr (s.dns1, ==, "dns-one");
  g_assert_cmpstr (s.dns2, ==, "dns-two");
  nebrill_data_world_connectivity_access_point_destroy (&s);
}

static void
self_copy_sim_entry (void)
{
  NebrillGSMSIMEntry s = { 0 };

  /* Mixes a plain number with strings. The number survives self assignment by itself; the strings
     depend on the order of copying and freeing. */
  nebrill_gsm_sim_entry_init (&s, 7, "Alice Example", "+4912345678");
  nebrill_gsm_sim_entry_copy (&s, &s);
  g_assert_cmpint (s.index, ==, 7);
  g_assert_cmpstr (s.name, ==, "Alice Example");
  g_assert_cmpstr (s.number, ==, "+4912345678");
  nebrill_gsm_sim_entry_destroy (&s);
}

static void
self_copy_home_zone (void)
{
  NebrillGSMSIMHomeZone s = { 0 };

  nebrill_gsm_sim_home_zone_init (&s, "home zone one", 1, 2, 3);
  nebrill_gsm_sim_home_zone_copy (&s, &s);
  g_assert_cmpstr (s.name, ==, "home zone one");
  g_assert_cmpint (s.param3, ==, 3);
  nebrill_gsm_sim_home_zone_destroy (&s);
}

static void
self_copy_sim_message (void)
{
  NebrillGSMSIMMessage s = { 0 };
  GHashTable *table = rt_sv_table ();

  /* The message adds a shared table to the strings. Counting references: the test holds one and
     the structure takes its own, which makes two. Copying onto itself must change the count by
     nothing overall, and destroying the structure brings it back to one. */
  nebrill_gsm_sim_message_init (
      &s, 3, "status read", "+4912345678", "timestamp now", "contents hello", table);
  nebrill_gsm_sim_message_copy (&s, &s);
  g_assert_cmpstr (s.status, ==, "status read");
  g_assert_cmpstr (s.number, ==, "+4912345678");
  g_assert_cmpstr (s.timestamp, ==, "timestamp now");
  g_assert_cmpstr (s.contents, ==, "contents hello");
  g_assert_true (s.properties == table);
  rt_check_sv_table (s.properties);
  nebrill_gsm_sim_message_destroy (&s);
  /* Reads the table after the structure is gone. If the self copy had dropped one reference more
     than it took, the destroy above would have released the last one and this would read freed
     memory. */
  rt_check_sv_table (table);
  g_hash_table_unref (table);
}

static void
self_copy_provider (void)
{
  NebrillGSMNetworkProvider s = { 0 };

  nebrill_gsm_network_provider_init (&s, "status current", "short name", "long name", "26201", "act GSM");
  nebrill_gsm_network_provider_copy (&s, &s);
  g_assert_cmpstr (s.status, ==, "status current");
  g_assert_cmpstr (s.shortname, ==, "short name");
  g_assert_cmpstr (s.longname, ==, "long name");
  g_assert_cmpstr (s.mccmnc, ==, "26201");
  g_assert_cmpstr (s.act, ==, "act GSM");
  nebrill_gsm_network_provider_destroy (&s);
}

/* Same reference counting as for the message, here beside two plain fields: the identifier and the
   status must come through unchanged and the table must be the same object, not a duplicate. */
static void
self_copy_call_detail (void)
{
  NebrillGSMCallDetail s = { 0 };
  GHashTable *table = rt_sv_table ();

  nebrill_gsm_call_detail_init (&s, 4, NEBRILL_GSM_CALL_STATUS_HELD, table);
  nebrill_gsm_call_detail_copy (&s, &s);
  g_assert_cmpint (s.id, ==, 4);
  g_assert_cmpint (s.status, ==, NEBRILL_GSM_CALL_STATUS_HELD);
  g_assert_true (s.properties == table);
  nebrill_gsm_call_detail_destroy (&s);
  rt_check_sv_table (table);
  g_hash_table_unref (table);
}

static void
self_copy_wakeup_alarm (void)
{
  NebrillTimeWakeupAlarm s = { 0 };

  nebrill_time_wakeup_alarm_init (&s, "org.example.AlarmClient", 1234);
  nebrill_time_wakeup_alarm_copy (&s, &s);
  g_assert_cmpstr (s.busname, ==, "org.example.AlarmClient");
  g_assert_cmpint (s.timestamp, ==, 1234);
  nebrill_time_wakeup_alarm_destroy (&s);
}

/* Runs the self copies one after another as a single test case. A failing assertion ends the
   program, so the cases behind it do not run; its message names the function that failed. */
static void
test_structure_self_copy (void)
{
  static void (*const cases[]) (void) = {
    self_copy_country,
    self_copy_access_point,
    self_copy_sim_entry,
    self_copy_home_zone,
    self_copy_sim_message,
    self_copy_provider,
    self_copy_call_detail,
    self_copy_wakeup_alarm,
  };

  for (gsize i = 0; i < G_N_ELEMENTS (cases); i++)
    cases[i]();
}

/* Preferences whose values are made on the spot and handed over floating. */
typedef GObject FloatingPrefs;
/* The instance and class add no fields, so the GObject structures are reused as they are.
   G_DEFINE_TYPE_WITH_CODE takes the sizes from these names. */
typedef GObjectClass FloatingPrefsClass;

/* Answers with a new pair of the key and 42, still floating, so no one holds a full reference to
   it yet. The key is echoed to let the test tell one reply from the next: "first" gives ('first',
   42). */
static GVariant *
floating_prefs_get_value (NebrillPreferencesServiceSync *self, const gchar *key, GError **error)
{
  (void) self;
  (void) error;
  return g_variant_new_parsed ("(%s, 42)", key);
}

/* Fills in one method. The other slots of the interface keep their defaults, so the test must not
   call them on this object. */
static void
floating_prefs_iface_init (NebrillPreferencesServiceSyncIface *iface)
{
  iface->get_value = floating_prefs_get_value;
}

/* The type macro below defines this function without static, so it is declared here first. */
GType floating_prefs_get_type (void);

G_DEFINE_TYPE_WITH_CODE (FloatingPrefs, floating_prefs, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (NEBRILL_TYPE_PREFERENCES_SERVICE_SYNC, floating_prefs_iface_init))

static void
floating_prefs_class_init (FloatingPrefsClass *klass)
{
  (void) klass;
}

static void
floating_prefs_init (FloatingPrefs *self)
{
  (void) self;
}

/* A floating variant is taken over, not released once more than it is
 * held, and a missing one still leaves as a variant. */
static void
test_floating_values (void)
{
  static const gchar *const keys[] = { "first", "second" };
  /* The keys are string literals and get no destroy function. Each value is released with
     g_variant_unref when the table goes, which means that the table must still hold a reference of
     its own at that moment. */
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, NULL, (GDestroyNotify) g_variant_unref);
  GObject *prefs = g_object_new (floating_prefs_get_type (), NULL);
  guint id = rt_serve (nebrill_preferences_service_sync_register_object, prefs, "/prefs");
  GVariant *message;
  gchar *text;

  /* A table written into a message keeps its values. */
  g_hash_table_insert (table, "answer", g_variant_new_int32 (42));
  message = g_variant_ref_sink (nebrill_sv_table_to_variant (table));
  g_variant_unref (message);
  g_assert_cmpint (g_variant_get_int32 (g_hash_table_lookup (table, "answer")), ==, 42);
  g_hash_table_unref (table);

  for (gsize i = 0; i < G_N_ELEMENTS (keys); i++)
    {
      GError *error = NULL;
      GVariant *reply, *value;
      gchar *expected = g_strdup_printf ("('%s', 42)", keys[i]);

      /* Addresses the server by its unique name, so no well-known name has to be claimed. The
         method's result travels inside a variant, hence the reply type (v); unpacking it hands
         this loop a reference of its own to the inner value. */
      reply = g_dbus_connection_call_sync (rt_client (), g_dbus_connection_get_unique_name (rt_server ()),
          "/prefs", "org.nebrill.Preferences.Service", "GetValue", g_variant_new ("(s)", keys[i]), NULL,
          G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
      g_assert_no_error (error);
      g_assert_cmpstr (g_variant_get_type_string (reply), ==, "(v)");
      g_variant_get (reply, "(v)", &value);
      text = g_variant_print (value, FALSE);
      g_assert_cmpstr (text, ==, expected);
      g_free (text);
      g_free (expected);
      g_variant_unref (value);
      g_variant_unref (reply);
    }

  /* Boxing NULL is a caller's mistake and logs a critical, yet the result is still a usable
     variant that holds the empty tuple. Code that builds a message around it can thus go on
     without a NULL check. */
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*NULL value*");
  message = g_variant_ref_sink (nebrill_variant_new_boxed (NULL));
  g_test_assert_expected_messages ();
  text = g_variant_print (message, TRUE);
  g_assert_cmpstr (text, ==, "<()>");
  g_free (text);
  g_variant_unref (message);

  rt_unserve (id);
  /* The order matters for clarity of ownership: first the registration ends, then the test gives
     up its own reference to the object. */
  g_object_unref (prefs);
}

/* String arrays start with room for four and double, always terminated. */
static void
test_string_array_growth (void)
{
  /* Sizes chosen around the growth steps. 0 needs only the terminator, 4 fills the first room, 5
     forces the first doubling to 8 and 9 the second one to 16. At 4 the strings fit but the
     terminator still needs a place behind them. */
  static const gint sizes[] = { 0, 4, 5, 9 };

  for (gsize i = 0; i < G_N_ELEMENTS (sizes); i++)
    {
      GVariantBuilder builder;
      GVariant *value;
      gchar **array;
      /* Starts at -1 so that the empty array shows whether the length was written: it has to
         become 0. */
      gint length = -1;

      g_variant_builder_init (&builder, G_VARIANT_TYPE_STRING_ARRAY);
      for (gint j = 0; j < sizes[i]; j++)
        g_variant_builder_add (&builder, "s", j % 2 ? "odd" : "even");
      value = g_variant_ref_sink (g_variant_builder_end (&builder));
      array = nebrill_variant_to_strv (value, &length);
      g_assert_cmpint (length, ==, sizes[i]);
      /* An array without strings is still an allocated one with a terminator, not NULL, so callers
         may loop over it in either way: by length or up to the NULL. */
      g_assert_nonnull (array);
      for (gint j = 0; j < sizes[i]; j++)
        g_assert_cmpstr (array[j], ==, j % 2 ? "odd" : "even");
      g_assert_null (array[sizes[i]]);
      /* Frees the strings and the array together. The length passed is the one the reader
         reported, which does not count the terminator. */
      nebrill_string_array_free (array, length);
      g_variant_unref (value);
    }
}

/* A NULL object is a programming error: it is reported through a critical and the call returns.
   The GError stays unset, so a caller cannot learn of it from there. The patterns include the
   function's name to make sure that the wrapper itself refuses, not something it calls. */
static void
test_null_self (void)
{
  GError *error = NULL;

  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*nebrill_usage_sync_request_resource*self != NULL*");
  nebrill_usage_sync_request_resource (NULL, "name", &error);
  g_test_assert_expected_messages ();
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*nebrill_notification_alarm*self != NULL*");
  nebrill_notification_alarm (NULL, &error);
  g_test_assert_expected_messages ();
  g_assert_no_error (error);
}

/* Introspection text that describes no interface is refused with a critical
   and NULL; a good one is parsed. */
static void
test_interface_info_refusals (void)
{
  /* Different ways to fail: "a" is not markup, "<node>" is never closed, and "<node></node>"
     parses well but holds no interface. The last one needs its own check after parsing, because
     GLib sees no error in it. */
  static const char *const bad[] = { "a", "", "<node>", "<node></node>" };
  GDBusInterfaceInfo *info;

  for (gsize i = 0; i < G_N_ELEMENTS (bad); i++)
    {
      g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "bad interface description*");
      g_assert_null (nebrill_interface_info_parse (bad[i]));
      g_test_assert_expected_messages ();
    }
  /* The counterpart with one interface. The result must be the interface itself, not the enclosing
     node, and its methods must be found by name. */
  info = nebrill_interface_info_parse ("<node><interface name='org.nebrill.Test'>"
                                       "<method name='Ping'/></interface></node>");
  g_assert_nonnull (info);
  g_assert_cmpstr (info->name, ==, "org.nebrill.Test");
  g_assert_nonnull (g_dbus_interface_info_lookup_method (info, "Ping"));
  /* The information is kept for the life of the process (it is not the
     caller's): freeing it would leave its method table cached under an
     address that a later interface may be given. */
}

/* The value readers refuse a value of another type with a critical and NULL. */
static void
test_variant_readers_refuse_other_types (void)
{
  /* A plain string serves as the wrong type for all the readers below, since it is neither a
     dictionary nor an array. */
  GVariant *text = g_variant_ref_sink (g_variant_new_string ("a"));
  gint length = -1;

  /* Each expectation is used up by one message, so it is set again before every call although the
     text is the same for the three dictionary readers. */
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*is_string_dictionary*");
  g_assert_null (nebrill_variant_to_sv_table (text));
  g_test_assert_expected_messages ();
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*is_string_dictionary*");
  g_assert_null (nebrill_variant_to_ss_table (text));
  g_test_assert_expected_messages ();
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*is_string_dictionary*");
  g_assert_null (nebrill_variant_to_si_table (text));
  g_test_assert_expected_messages ();
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*is_string_array*");
  g_assert_null (nebrill_variant_to_strv (text, &length));
  g_test_assert_expected_messages ();
  /* In these patterns ? and * are wildcards, so the text matches a message that spells out the
     type aa{?*} and would match a concrete type such as aa{sv} as well. */
  g_test_expect_message (NULL, G_LOG_LEVEL_CRITICAL, "*aa{?*}*");
  g_assert_null (nebrill_variant_to_sv_table_array (text, &length));
  g_test_assert_expected_messages ();
  g_variant_unref (text);
}

/* The quark names are those under which code compiled from Vala looks for a D-Bus interface's
   proxy type, name and register function. Both flavours share one D-Bus name, but each must carry
   its own proxy and register function; mixing them up would give a Vala caller an object of the
   wrong interface. */
static void
test_type_data (void)
{
  GQuark proxy = g_quark_from_static_string ("vala-dbus-proxy-type");
  GQuark name = g_quark_from_static_string ("vala-dbus-interface-name");
  GQuark reg = g_quark_from_static_string ("vala-dbus-register-object");
  /* Evaluating these macros registers the two interface types, so it comes before the lookups; the
     data is attached to the types themselves. */
  GType async_type = NEBRILL_TYPE_GSM_SIM, sync_type = NEBRILL_TYPE_GSM_SIM_SYNC;

  g_assert_true (g_type_get_qdata (async_type, proxy) == (gpointer) nebrill_gsm_sim_proxy_get_type);
  g_assert_true (g_type_get_qdata (sync_type, proxy) == (gpointer) nebrill_gsm_sim_sync_proxy_get_type);
  g_assert_cmpstr (g_type_get_qdata (async_type, name), ==, "org.nebrill.GSM.SIM");
  g_assert_cmpstr (g_type_get_qdata (sync_type, name), ==, "org.nebrill.GSM.SIM");
  g_assert_true (g_type_get_qdata (async_type, reg) == (gpointer) nebrill_gsm_sim_register_object);
  g_assert_true (g_type_get_qdata (sync_type, reg) == (gpointer) nebrill_gsm_sim_sync_register_object);
  /* A proxy has to be usable in two roles: as a GDBusProxy for GIO's functions and as the
     interface for the binding's own calls. g_type_is_a accepts implemented interfaces as well as
     parent classes. */
  g_assert_true (g_type_is_a (nebrill_gsm_sim_proxy_get_type (), G_TYPE_DBUS_PROXY));
  g_assert_true (g_type_is_a (nebrill_gsm_sim_proxy_get_type (), async_type));
}

/* A display whose methods answer at once (sync flavour). */
typedef GObject TestDisplay;
typedef GObjectClass TestDisplayClass;
static gint display_calls;

static gint
test_display_get_brightness (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  (void) error;
  display_calls++;
  return 70;
}

/* Asserts the argument, so a value damaged on the way from the client ends the test here and not
   in the caller. */
static void
test_display_set_brightness (NebrillDeviceDisplaySync *self, gint brightness, GError **error)
{
  (void) self;
  (void) error;
  g_assert_cmpint (brightness, ==, 70);
  display_calls++;
}

/* Fails on purpose. With the error set, FALSE is not an answer: the caller gets a D-Bus error in
   place of a reply. It travels under the name org.nebrill.Unavailable and the client maps it back
   to the same domain and code. */
static gboolean
test_display_get_backlight_power (NebrillDeviceDisplaySync *self, GError **error)
{
  (void) self;
  g_set_error_literal (error, NEBRILL_ERROR, NEBRILL_ERROR_UNAVAILABLE, "no backlight");
  return FALSE;
}

static void
test_display_set_backlight_power (NebrillDeviceDisplaySync *self, gboolean power, GError **error)
{
  (void) self;
  (void) power;
  (void) error;
}

/* Fills the brightness and backlight slots with functions that return directly. This is the sync
   flavour, so there are no finish functions to supply. */
static void
test_display_iface_init (NebrillDeviceDisplaySyncIface *iface)
{
  iface->get_brightness = test_display_get_brightness;
  iface->set_brightness = test_display_set_brightness;
  iface->get_backlight_power = test_display_get_backlight_power;
  iface->set_backlight_power = test_display_set_backlight_power;
}

GType test_display_get_type (void);

G_DEFINE_TYPE_WITH_CODE (TestDisplay, test_display, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (NEBRILL_TYPE_DEVICE_DISPLAY_SYNC, test_display_iface_init))

static void
test_display_class_init (TestDisplayClass *klass)
{
  (void) klass;
}

static void
test_display_init (TestDisplay *self)
{
  (void) self;
}

/* Counts the backlight signals that arrive. It is changed and read atomically and is never set
   back, so the numbers in the test add up over its whole run. */
static volatile gint backlight_seen;

static void
on_backlight (GDBusConnection *connection, const gchar *sender, const gchar *path,
    const gchar *interface_name, const gchar *signal, GVariant *parameters, gpointer user_data)
{
  (void) connection;
  (void) sender;
  (void) path;
  (void) interface_name;
  (void) signal;
  (void) parameters;
  (void) user_data;
  g_atomic_int_inc (&backlight_seen);
}

/* Calls a method of the display interface from the client connection and waits up to five seconds.
   The blocking call does not run the default main context, so the served object must be answered
   from another thread. The caller releases the reply; on failure it gets NULL and an error to
   clear. */
static GVariant *
call (const gchar *path, const gchar *method, GVariant *args, GError **error)
{
  return g_dbus_connection_call_sync (rt_client (), g_dbus_connection_get_unique_name (rt_server ()), path,
      "org.nebrill.Device.Display", method, args, NULL, G_DBUS_CALL_FLAGS_NONE, 5000, NULL, error);
}

static void
test_registration (void)
{
  GObject *display = g_object_new (test_display_get_type (), NULL);
  GError *error = NULL;
  GVariant *reply;
  gint brightness = 0;
  guint first, second, refused;
  /* Subscribes without naming a sender or a path, so one callback counts the signals of both
     registrations. */
  guint watch = g_dbus_connection_signal_subscribe (rt_client (), NULL, "org.nebrill.Device.Display",
      "BacklightPower", NULL, NULL, G_DBUS_SIGNAL_FLAGS_NONE, on_backlight, NULL, NULL);

  first = rt_serve (nebrill_device_display_sync_register_object, display, "/display/one");
  second = rt_serve (nebrill_device_display_sync_register_object, display, "/display/two");

  /* The same interface twice at one path is refused, and the refused
   * registration holds nothing. */
  refused = nebrill_device_display_sync_register_object (display, rt_server (), "/display/one", &error);
  g_assert_cmpuint (refused, ==, 0);
  g_assert_error (error, G_IO_ERROR, G_IO_ERROR_EXISTS);
  g_clear_error (&error);
  /* One reference belongs to the test and one to each of the two live registrations, which makes
     3. A refused attempt that had kept its reference would show up as 4. */
  g_assert_cmpuint (display->ref_count, ==, 3);

  /* A method without results answers with the empty tuple, while GetBrightness wraps its single
     number in a tuple of one. */
  reply = call ("/display/one", "SetBrightness", g_variant_new ("(i)", 70), &error);
  g_assert_no_error (error);
  g_assert_true (g_variant_is_of_type (reply, G_VARIANT_TYPE_UNIT));
  g_variant_unref (reply);
  reply = call ("/display/two", "GetBrightness", NULL, &error);
  g_assert_no_error (error);
  g_assert_true (g_variant_is_of_type (reply, G_VARIANT_TYPE ("(i)")));
  g_variant_get (reply, "(i)", &brightness);
  g_assert_cmpint (brightness, ==, 70);
  g_variant_unref (reply);
  /* The error set by the display must arrive as the binding's own domain and code, not as a
     general remote error, and there is no reply to release. */
  g_assert_null (call ("/display/one", "GetBacklightPower", NULL, &error));
  g_assert_error (error, NEBRILL_ERROR, NEBRILL_ERROR_UNAVAILABLE);
  g_clear_error (&error);

  /* A property read is answered by GIO from the (empty) table. */
  reply = g_dbus_connection_call_sync (rt_client (), g_dbus_connection_get_unique_name (rt_server ()),
      "/display/one", "org.freedesktop.DBus.Properties", "GetAll",
      g_variant_new ("(s)", "org.nebrill.Device.Display"), NULL, G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
  g_assert_no_error (error);
  g_assert_true (g_variant_is_of_type (reply, G_VARIANT_TYPE ("(a{sv})")));
  {
    GVariant *values = g_variant_get_child_value (reply, 0);

    g_assert_cmpuint (g_variant_n_children (values), ==, 0);
    g_variant_unref (values);
  }
  g_variant_unref (reply);

  /* One emission, one D-Bus signal per registration. */
  g_signal_emit_by_name (display, "backlight-power", TRUE);
  /* The running count follows the live registrations: two of them make the first emission count 2,
     the second emission adds one after the first registration has gone and gives 3, and the third
     adds nothing. */
  rt_wait_count (&backlight_seen, 2);
  rt_unserve (first);
  g_signal_emit_by_name (display, "backlight-power", TRUE);
  rt_wait_count (&backlight_seen, 3);
  rt_unserve (second);
  g_signal_emit_by_name (display, "backlight-power", TRUE);
  /* A round trip orders the check after anything the emission sent. */
  g_assert_null (call ("/display/two", "GetBrightness", NULL, &error));
  /* The call above has to fail, because neither registration is left; its error is cleared so that
     the location is empty again. */
  g_clear_error (&error);
  g_assert_cmpint (g_atomic_int_get (&backlight_seen), ==, 3);
  /* Back to the test's own reference, so ending a registration released what it had taken and the
     signal handlers hold nothing either. */
  g_assert_cmpuint (display->ref_count, ==, 1);
  g_dbus_connection_signal_unsubscribe (rt_client (), watch);
  g_object_unref (display);
}

/* A display whose GetBrightness completes only when the test says so. */
typedef GObject SlowDisplay;
typedef GObjectClass SlowDisplayClass;
/* The task of the call in progress. The test owns this reference and completes the task itself;
   there is room for one call at a time. */
static GTask *slow_pending;
static volatile gint slow_started;

/* Starts a task and returns without a result. The task keeps a reference to the display, so the
   object lives as long as the call is open. */
static void
slow_get_brightness (NebrillDeviceDisplay *self, GAsyncReadyCallback callback, gpointer user_data)
{
  slow_pending = g_task_new (self, NULL, callback, user_data);
  /* Counted after the task is stored: the test waits for this number and then uses slow_pending,
     which must be there by then. */
  g_atomic_int_inc (&slow_started);
}

static gint
slow_get_brightness_finish (NebrillDeviceDisplay *self, GAsyncResult *res, GError **error)
{
  (void) self;
  return (gint) g_task_propagate_int (G_TASK (res), error);
}

/* The async flavour splits a method in two. Both halves are set, since the first hands over a
   callback that fetches the value through the second. */
static void
slow_display_iface_init (NebrillDeviceDisplayIface *iface)
{
  iface->get_brightness = slow_get_brightness;
  iface->get_brightness_finish = slow_get_brightness_finish;
}

GType slow_display_get_type (void);

G_DEFINE_TYPE_WITH_CODE (SlowDisplay, slow_display, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (NEBRILL_TYPE_DEVICE_DISPLAY, slow_display_iface_init))

static void
slow_display_class_init (SlowDisplayClass *klass)
{
  (void) klass;
}

static void
slow_display_init (SlowDisplay *self)
{
  (void) self;
}

/* Written by the callback below. As long as it is NULL the test knows that no reply has come in. */
static GVariant *slow_reply;

static void
slow_replied (GObject *source, GAsyncResult *res, gpointer user_data)
{
  GError *error = NULL;

  (void) user_data;
  slow_reply = g_dbus_connection_call_finish (G_DBUS_CONNECTION (source), res, &error);
  g_assert_no_error (error);
}

/* A call in progress when the registration goes still gets its reply. */
static void
test_call_outlives_registration (void)
{
  GObject *display = g_object_new (slow_display_get_type (), NULL);
  guint id = rt_serve (nebrill_device_display_register_object, display, "/display/slow");
  volatile gint replied = 0;
  gint brightness = 0;

  /* Made asynchronously, because the reply depends on steps that this same function takes
     afterwards; a blocking call would wait for them until it timed out. */
  g_dbus_connection_call (rt_client (), g_dbus_connection_get_unique_name (rt_server ()), "/display/slow",
      "org.nebrill.Device.Display", "GetBrightness", NULL, G_VARIANT_TYPE ("(i)"), G_DBUS_CALL_FLAGS_NONE,
      5000, NULL, slow_replied, NULL);
  /* Waits until the handler has started, so that the registration ends in the middle of the call
     and not before it arrives. */
  rt_wait_count (&slow_started, 1);
  rt_unserve (id);
  /* Completes the call with 70 after the object is no longer served. Whatever the reply needs must
     therefore be held by the call itself and not by the registration. The test then drops its own
     reference to the task. */
  g_task_return_int (slow_pending, 70);
  g_clear_object (&slow_pending);
  /* Runs the main context until the callback has stored the reply. The count bounds the number of
     rounds, and the timeout given with the call makes sure that the callback comes in the end, if
     only with an error. */
  while (slow_reply == NULL)
    {
      g_main_context_iteration (NULL, TRUE);
      replied++;
      g_assert_cmpint (replied, <, 1000);
    }
  g_variant_get (slow_reply, "(i)", &brightness);
  g_assert_cmpint (brightness, ==, 70);
  g_variant_unref (slow_reply);
  g_object_unref (display);
}

/* A proxy made for a well-known name talks to whoever owns the name: its
 * calls and the signals it hands on follow the owner when the name passes
 * from one connection to another. */
#define OWNED_NAME "org.nebrill.test.Owned"

/* The second owner's answer to any method is 80. The display registered on the first connection
   says 70, so the number alone shows which owner a call reached. */
static void
owned_method_call (GDBusConnection *connection, const gchar *sender, const gchar *path,
    const gchar *interface_name, const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
    gpointer user_data)
{
  (void) connection;
  (void) sender;
  (void) path;
  (void) interface_name;
  (void) method;
  (void) parameters;
  (void) user_data;
  g_dbus_method_invocation_return_value (invocation, g_variant_new ("(i)", 80));
}

static const GDBusInterfaceVTable owned_vtable = { owned_method_call, NULL, NULL, { NULL } };

/* Asks the bus to grant or release the name and checks the numeric answer. RequestName takes the
   name and flags, ReleaseName the name alone, and both reply with one unsigned number. The tests
   expect 1, which the D-Bus specification defines as having become the owner, or having released
   the name. */
static void
name_request (GDBusConnection *connection, const gchar *method, guint expected)
{
  GError *error = NULL;
  GVariant *reply = g_dbus_connection_call_sync (connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
      "org.freedesktop.DBus", method,
      g_str_equal (method, "RequestName") ? g_variant_new ("(su)", OWNED_NAME, 0)
                                          : g_variant_new ("(s)", OWNED_NAME),
      G_VARIANT_TYPE ("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
  guint result;

  g_assert_no_error (error);
  g_variant_get (reply, "(u)", &result);
  g_assert_cmpuint (result, ==, expected);
  g_variant_unref (reply);
}

/* Waits until the proxy itself has noticed the new owner. The bus's answer to the request is not
   enough, since the proxy learns of the change from a signal that is handled in the main context;
   that is why each round runs it once. The owner may be NULL in between, which g_strcmp0 accepts. */
static void
wait_for_owner (GDBusProxy *proxy, GDBusConnection *owner)
{
  for (gint i = 0; i < 1000; i++)
    {
      gchar *current = g_dbus_proxy_get_name_owner (proxy);
      gboolean found = g_strcmp0 (current, g_dbus_connection_get_unique_name (owner)) == 0;

      g_free (current);
      if (found)
        return;
      g_main_context_iteration (NULL, TRUE);
    }
  g_assert_not_reached ();
}

static volatile gint owned_signals;
/* Starts at -1, which is neither TRUE nor FALSE, so the first check cannot pass without a signal. */
static gint owned_power = -1;

static void
on_owned_backlight (NebrillDeviceDisplay *proxy, gboolean power, gpointer user_data)
{
  (void) proxy;
  (void) user_data;
  /* Stored before the count goes up, so once the expected count is reached the matching value is
     in place. */
  owned_power = power;
  g_atomic_int_inc (&owned_signals);
}

/* Makes one asynchronous GetBrightness call through the proxy and waits for it. The wait returns a
   result that this function owns and releases after the finish call has read it. */
static gint
owned_brightness (NebrillDeviceDisplay *proxy)
{
  GError *error = NULL;
  GAsyncResult *res;
  gint brightness;

  nebrill_device_display_get_brightness (proxy, rt_ready, NULL);
  res = rt_wait ();
  brightness = nebrill_device_display_get_brightness_finish (proxy, res, &error);
  g_assert_no_error (error);
  g_object_unref (res);
  return brightness;
}

static void
test_name_owner_change (void)
{
  /* Describes only the method that the second owner answers. Its signal is sent directly on the
     connection and needs no description here. */
  static const gchar xml[] = "<node><interface name='org.nebrill.Device.Display'>"
                             "<method name='GetBrightness'><arg type='i' direction='out'/></method>"
                             "</interface></node>";
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml (xml, NULL);
  GObject *display = g_object_new (test_display_get_type (), NULL);
  guint first = rt_serve (nebrill_device_display_sync_register_object, display, "/owned");
  GError *error = NULL;
  /* Opens a connection of its own, not the shared one that g_bus_get would give. The message bus
     flag makes it greet the bus and get a unique name, which it needs to become an owner. */
  GDBusConnection *second = g_dbus_connection_new_for_address_sync (g_getenv ("DBUS_SESSION_BUS_ADDRESS"),
      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION, NULL,
      NULL, &error);
  guint other;
  NebrillDeviceDisplay *proxy;

  g_assert_no_error (error);
  /* The same path and interface as the display above are no conflict, because registrations are
     kept per connection. */
  other = g_dbus_connection_register_object (
      second, "/owned", node->interfaces[0], &owned_vtable, NULL, NULL, &error);
  g_assert_no_error (error);
  name_request (rt_server (), "RequestName", 1);
  /* The proxy is given the well-known name, not a unique one, so it has to follow the owner by
     itself. It loads no properties, as the second owner does not describe any. */
  proxy = g_initable_new (NEBRILL_TYPE_DEVICE_DISPLAY_PROXY, NULL, &error, "g-connection", rt_client (),
      "g-name", OWNED_NAME, "g-object-path", "/owned", "g-interface-name", "org.nebrill.Device.Display",
      "g-flags", G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, NULL);
  g_assert_no_error (error);
  g_signal_connect (proxy, "backlight-power", G_CALLBACK (on_owned_backlight), NULL);
  wait_for_owner (G_DBUS_PROXY (proxy), rt_server ());

  g_assert_cmpint (owned_brightness (proxy), ==, 70);
  g_signal_emit_by_name (display, "backlight-power", TRUE);
  rt_wait_count (&owned_signals, 1);
  g_assert_cmpint (owned_power, ==, TRUE);

  /* The name moves to the second connection. */
  name_request (rt_server (), "ReleaseName", 1);
  /* The first owner has released the name before this request. With flags of 0 a request for a
     name that is still held would be queued, and the answer would not be the expected 1. */
  name_request (second, "RequestName", 1);
  wait_for_owner (G_DBUS_PROXY (proxy), second);
  g_assert_cmpint (owned_brightness (proxy), ==, 80);
  /* The display is still served by the old owner, so this sends TRUE from a connection that no
     longer has the name. The proxy must drop it and accept the FALSE from the second connection:
     the count goes from 1 to 2, and it would reach 3 if both were passed on. */
  g_signal_emit_by_name (display, "backlight-power", TRUE);
  g_dbus_connection_emit_signal (second, NULL, "/owned", "org.nebrill.Device.Display", "BacklightPower",
      g_variant_new ("(b)", FALSE), &error);
  g_assert_no_error (error);
  rt_wait_count (&owned_signals, 2);
  g_assert_cmpint (owned_power, ==, FALSE);
  /* A round trip orders the check after anything the old owner sent. */
  g_assert_cmpint (owned_brightness (proxy), ==, 80);
  g_assert_cmpint (g_atomic_int_get (&owned_signals), ==, 2);

  /* Takes things down from the outside in: the name, the proxy that follows it, the second
     registration and its connection, and then the display on the first one. */
  name_request (second, "ReleaseName", 1);
  g_object_unref (proxy);
  g_dbus_connection_unregister_object (second, other);
  g_dbus_connection_close_sync (second, NULL, NULL);
  g_object_unref (second);
  rt_unserve (first);
  g_object_unref (display);
  g_dbus_node_info_unref (node);
}

/* A peer that answers with the wrong shape, and signals the proxy does not
 * know or carries strings no enumeration member has. */
static volatile gint actions_seen;
static gint last_action = -1;

/* Gives three kinds of answer. GetResourcePolicy has the right type but a string that names no
   member, GetContextStatus has such a string followed by a good dictionary, and any other method
   returns the number 5, which is the wrong type for a caller that expects a list. */
static void
odd_method_call (GDBusConnection *connection, const gchar *sender, const gchar *path,
    const gchar *interface_name, const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
    gpointer user_data)
{
  (void) connection;
  (void) sender;
  (void) path;
  (void) interface_name;
  (void) parameters;
  (void) user_data;
  if (g_strcmp0 (method, "GetResourcePolicy") == 0)
    g_dbus_method_invocation_return_value (invocation, g_variant_new ("(s)", "bogus"));
  else if (g_strcmp0 (method, "GetContextStatus") == 0)
    g_dbus_method_invocation_return_value (invocation, g_variant_new_parsed ("('bogus', {'apn': <'x'>})"));
  else
    g_dbus_method_invocation_return_value (invocation, g_variant_new ("(i)", 5));
}

static void
on_system_action (NebrillUsage *proxy, gint action, gpointer user_data)
{
  (void) proxy;
  (void) user_data;
  last_action = action;
  g_atomic_int_inc (&actions_seen);
}

static const GDBusInterfaceVTable odd_vtable = { odd_method_call, NULL, NULL, { NULL } };

/* Serves OBJECT, a GDBusInterfaceInfo, with the odd answers above. */
static guint
register_odd (gpointer object, GDBusConnection *connection, const gchar *path, GError **error)
{
  return g_dbus_connection_register_object (connection, path, object, &odd_vtable, NULL, NULL, error);
}

static void
test_odd_replies (void)
{
  /* The declared types follow what the peer sends, not what the proxy expects: GIO compares a
     reply with this description before it sends it. ListResources is therefore declared with an i,
     so that the wrong type reaches the proxy. */
  static const gchar xml[] = "<node><interface name='org.nebrill.Usage'>"
                             "<method name='GetResourcePolicy'><arg type='s' direction='in'/><arg type='s' "
                             "direction='out'/></method>"
                             "<method name='ListResources'><arg type='i' direction='out'/></method>"
                             "</interface></node>";
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml (xml, NULL);
  guint id = rt_serve (register_odd, node->interfaces[0], "/odd");
  NebrillUsageSync *sync_proxy = rt_proxy (NEBRILL_TYPE_USAGE_SYNC_PROXY, "org.nebrill.Usage", "/odd");
  NebrillUsage *proxy = rt_proxy (NEBRILL_TYPE_USAGE_PROXY, "org.nebrill.Usage", "/odd");
  GError *error = NULL;
  gint length = -1;

  /* Two different failures. A string of the right type that names no member is an invalid argument
     and returns 0; a reply of the wrong type is an invalid signature and returns NULL. */
  g_assert_cmpint (nebrill_usage_sync_get_resource_policy (sync_proxy, "x", &error), ==, 0);
  g_assert_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
  g_assert_cmpstr (error->message, ==, "Invalid value for enum `NebrillUsageResourcePolicy'");
  g_clear_error (&error);
  g_assert_null (nebrill_usage_sync_list_resources (sync_proxy, &length, &error));
  g_assert_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_SIGNATURE);
  /* The length keeps the -1 it started with, so a failed call does not touch its out-parameter.
     Callers that did not set it themselves must check the error first. */
  g_assert_cmpint (length, ==, -1);
  g_clear_error (&error);

  g_signal_connect (proxy, "system-action", G_CALLBACK (on_system_action), NULL);
  /* Of the three signals sent here only the last may reach the handler: the first has an unknown
     name and the second carries a number in place of a string. The third has the right type, so it
     is passed on, with the unknown string turned into ALIVE. The count is then 1, and "reboot"
     makes it 2. */
  g_dbus_connection_emit_signal (
      rt_server (), NULL, "/odd", "org.nebrill.Usage", "NoSuchSignal", g_variant_new ("(s)", "reboot"), NULL);
  g_dbus_connection_emit_signal (
      rt_server (), NULL, "/odd", "org.nebrill.Usage", "SystemAction", g_variant_new ("(i)", 4), NULL);
  g_dbus_connection_emit_signal (rt_server (), NULL, "/odd", "org.nebrill.Usage", "SystemAction",
      g_variant_new ("(s)", "nonsense"), NULL);
  rt_wait_count (&actions_seen, 1);
  g_assert_cmpint (last_action, ==, NEBRILL_USAGE_SYSTEM_ACTION_ALIVE);
  g_dbus_connection_emit_signal (
      rt_server (), NULL, "/odd", "org.nebrill.Usage", "SystemAction", g_variant_new ("(s)", "reboot"), NULL);
  rt_wait_count (&actions_seen, 2);
  g_assert_cmpint (last_action, ==, NEBRILL_USAGE_SYSTEM_ACTION_REBOOT);

  g_object_unref (proxy);
  g_object_unref (sync_proxy);
  rt_unserve (id);
  g_dbus_node_info_unref (node);
}

/* A reply of several values whose enumeration string names no member: the
 * enumeration's out-parameter is written as 0 (UNKNOWN) and, when the
 * caller asked for errors, the values after it are not read. */
static void
test_unknown_enum_out (void)
{
  static const gchar xml[] = "<node><interface name='org.nebrill.GSM.PDP'>"
                             "<method name='GetContextStatus'><arg type='s' direction='out'/>"
                             "<arg type='a{sv}' direction='out'/></method>"
                             "</interface></node>";
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml (xml, NULL);
  guint id = rt_serve (register_odd, node->interfaces[0], "/odd_status");
  NebrillGSMPDPSync *sync_proxy
      = rt_proxy (NEBRILL_TYPE_GSM_PDP_SYNC_PROXY, "org.nebrill.GSM.PDP", "/odd_status");
  NebrillGSMPDP *proxy = rt_proxy (NEBRILL_TYPE_GSM_PDP_PROXY, "org.nebrill.GSM.PDP", "/odd_status");
  /* An empty table that serves as a marker. The out-parameter starts out pointing to it, so
     comparing pointers shows whether the call wrote there. */
  GHashTable *untouched = g_hash_table_new (g_str_hash, g_str_equal);

  /* Runs four combinations, through the sync and the async proxy, each with and without a place
     for the error. Both proxies must follow the same rule. */
  for (gint with_error = 0; with_error < 2; with_error++)
    for (gint async = 0; async < 2; async++)
      {
        /* Starts at ACTIVE, so that finding UNKNOWN afterwards proves that the call wrote the
           value. */
        NebrillGSMContextStatus status = NEBRILL_GSM_CONTEXT_STATUS_ACTIVE;
        GHashTable *properties = untouched;
        GError *error = NULL;

        if (async)
          {
            GAsyncResult *res;

            nebrill_gsm_pdp_get_context_status (proxy, rt_ready, NULL);
            res = rt_wait ();
            nebrill_gsm_pdp_get_context_status_finish (
                proxy, res, &status, &properties, with_error ? &error : NULL);
            g_object_unref (res);
          }
        else
          nebrill_gsm_pdp_sync_get_context_status (
              sync_proxy, &status, &properties, with_error ? &error : NULL);
        g_assert_cmpint (status, ==, NEBRILL_GSM_CONTEXT_STATUS_UNKNOWN);
        if (with_error)
          {
            g_assert_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
            g_assert_cmpstr (error->message, ==, "Invalid value for enum `NebrillGSMContextStatus'");
            g_assert_true (properties == untouched);
            g_clear_error (&error);
          }
        else
          {
            /* Without a place for the error the reading goes on past the bad string, so the
               dictionary {'apn': 'x'} arrives as a new table. It belongs to the caller and is
               released here. */
            g_assert_true (properties != untouched);
            g_assert_true (g_hash_table_contains (properties, "apn"));
            g_hash_table_unref (properties);
          }
      }

  g_hash_table_unref (untouched);
  g_object_unref (proxy);
  g_object_unref (sync_proxy);
  rt_unserve (id);
  g_dbus_node_info_unref (node);
}

/* A peer that serves the boolean RoamingAllowed as a string: the proxy's
 * getter answers FALSE, whether the value comes from the proxy's cache or
 * from a Get call, and logs nothing (a critical would end the test). */
static GVariant *
odd_get_property (GDBusConnection *connection, const gchar *sender, const gchar *path,
    const gchar *interface_name, const gchar *property, GError **error, gpointer user_data)
{
  (void) connection;
  (void) sender;
  (void) path;
  (void) interface_name;
  (void) property;
  (void) error;
  (void) user_data;
  /* Matches the type s declared in the test's description, so GIO passes it on; the mismatch
     exists only on the proxy's side, where a boolean is expected. */
  return g_variant_new_string ("yes");
}

static const GDBusInterfaceVTable odd_property_vtable = { NULL, odd_get_property, NULL, { NULL } };

static guint
register_odd_property (gpointer object, GDBusConnection *connection, const gchar *path, GError **error)
{
  return g_dbus_connection_register_object (
      connection, path, object, &odd_property_vtable, NULL, NULL, error);
}

static void
test_odd_property (void)
{
  static const gchar xml[] = "<node><interface name='org.nebrill.GSM.PDP'>"
                             "<property name='RoamingAllowed' type='s' access='read'/>"
                             "</interface></node>";
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml (xml, NULL);
  guint id = rt_serve (register_odd_property, node->interfaces[0], "/odd_pdp");
  GError *error = NULL;
  NebrillGSMPDP *fetching = rt_proxy (NEBRILL_TYPE_GSM_PDP_PROXY, "org.nebrill.GSM.PDP", "/odd_pdp");
  /* Built without flags, so GDBusProxy loads the properties while it is being set up. This proxy
     answers from its cache, and the cached value is checked below to make sure that the test takes
     that path. */
  NebrillGSMPDPSync *caching = g_initable_new (NEBRILL_TYPE_GSM_PDP_SYNC_PROXY, NULL, &error, "g-connection",
      rt_client (), "g-name", g_dbus_connection_get_unique_name (rt_server ()), "g-object-path", "/odd_pdp",
      "g-interface-name", "org.nebrill.GSM.PDP", NULL);
  GVariant *cached;

  g_assert_no_error (error);
  cached = g_dbus_proxy_get_cached_property (G_DBUS_PROXY (caching), "RoamingAllowed");
  g_assert_nonnull (cached);
  g_variant_unref (cached);
  /* A string must not be read as a boolean: "yes" does not count as true. The getters have no
     error to set, so FALSE is also what a caller sees when no usable value exists. */
  g_assert_false (nebrill_gsm_pdp_get_roaming_allowed (fetching));
  g_assert_false (nebrill_gsm_pdp_sync_get_roaming_allowed (caching));

  g_object_unref (caching);
  g_object_unref (fetching);
  rt_unserve (id);
  g_dbus_node_info_unref (node);
}

/* g_test_init comes first, as it reads the test options and makes unexpected warnings and
   criticals fatal, and the shared connections are set up before a test can use them. The counters
   above start at zero and each belongs to one test, so a test relies on running once per process.
   The exit status is that of g_test_run, 0 when nothing failed. */
int
main (int argc, char **argv)
{
  g_test_init (&argc, &argv, NULL);
  rt_setup ();
  g_test_add_func ("/binding/enum-strings", test_enum_strings);
  g_test_add_func ("/binding/error-names", test_error_names);
  g_test_add_func ("/binding/structures", test_structures);
  g_test_add_func ("/binding/structure-self-copy", test_structure_self_copy);
  g_test_add_func ("/binding/floating-values", test_floating_values);
  g_test_add_func ("/binding/string-array-growth", test_string_array_growth);
  g_test_add_func ("/binding/null-self", test_null_self);
  g_test_add_func ("/binding/type-data", test_type_data);
  g_test_add_func ("/binding/registration", test_registration);
  g_test_add_func ("/binding/odd-replies", test_odd_replies);
  g_test_add_func ("/binding/unknown-enum-out", test_unknown_enum_out);
  g_test_add_func ("/binding/odd-property", test_odd_property);
  g_test_add_func ("/binding/interface-info-refusals", test_interface_info_refusals);
  g_test_add_func ("/binding/variant-readers-refuse-other-types", test_variant_readers_refuse_other_types);
  g_test_add_func ("/binding/call-outlives-registration", test_call_outlives_registration);
  g_test_add_func ("/binding/name-owner-change", test_name_owner_change);
  return g_test_run ();
}
