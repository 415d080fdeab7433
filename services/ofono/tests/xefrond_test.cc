// The modem client against a stand-in telephony service on a private bus
// that takes the place of the system bus.
#include <xefrond/xefrond.h>

#include "log-capture.h"
#include "main-loop.h"
#include "private-bus.h"

#include <dbus/dbus-glib-lowlevel.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>
#include "log-guard.h"

namespace {

// Messages logged while a case runs, shown with XEFROND_TEST_VERBOSE set.
test_support::LogRecorder &logged = test_support::LogRecorder::install ("XEFROND_TEST_VERBOSE");

// A LEVEL of 0 leaves the level out of the search. Earlier messages stay recorded, so a case
// clears the recorder before the step whose message it wants to see.
bool
was_logged (std::string const &part, GLogLevelFlags level = GLogLevelFlags (0))
{
  return level == 0 ? logged.has (part) : logged.has (level, part);
}

// Starts ARGS and returns the first line the program writes.
std::string
spawn_and_read_line (std::vector<std::string> const &args, GPid *pid)
{
  // The entries point into the strings of ARGS, which must stay unchanged until the program is
  // started. The null entry added last ends the list for the spawn call.
  std::vector<char *> argv;
  for (auto const &a : args)
    argv.push_back (const_cast<char *> (a.c_str ()));
  argv.push_back (nullptr);
  int out = -1;
  GError *error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the child to the caller, who has to wait for it and close
  // PID. Of its streams only standard output is piped.
  if (!g_spawn_async_with_pipes (nullptr, argv.data (), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
          pid, nullptr, &out, nullptr, &error))
    {
      ADD_FAILURE () << error->message;
      g_error_free (error);
      return "";
    }
  std::string line;
  char c;
  // The read blocks, so the function returns once the program has written its line. If the program
  // ends early, what was read so far is returned, possibly an empty string.
  while (read (out, &c, 1) == 1 && c != '\n')
    line += c;
  // From here on nobody reads the child's standard output, so the program must not rely on writing
  // more there after its first line.
  close (out);
  return line;
}

// A connection apart from the one the library uses. Messages on the two have no fixed order
// between them, which is why cases call settle or wait_for after a control call.
GDBusConnection *control_bus;

// The private bus with the stand-in service, once per process.
class StandinBus : public ::testing::Environment {
public:
  void
  SetUp () override
  {
    std::string why;
    std::string address = bus.start (why, DBUS_DAEMON);
    ASSERT_FALSE (address.empty ()) << why;
    // Has to be set before anything in this process opens the system bus, because dbus-glib keeps
    // one shared connection per bus type and would stay on the real bus.
    g_setenv ("DBUS_SYSTEM_BUS_ADDRESS", address.c_str (), TRUE);
    // Waiting for the line "ready" keeps the cases from calling the service before it has reported
    // itself up.
    ASSERT_EQ (spawn_and_read_line ({ DEBIAN_PYTHON3, STANDIN_SCRIPT, address }, &standin_pid), "ready");
    GError *error = nullptr;
    // The message bus flag makes GIO register with the bus daemon and get a unique name; without
    // that, calls to a well-known name would not be routed.
    control_bus = g_dbus_connection_new_for_address_sync (address.c_str (),
        GDBusConnectionFlags (
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_NE (control_bus, nullptr) << error->message;
    // The bus goes away before the process ends; that must not end it.
    DBusGConnection *bus = dbus_g_bus_get (DBUS_BUS_SYSTEM, nullptr);
    ASSERT_NE (bus, nullptr);
    dbus_connection_set_exit_on_disconnect (dbus_g_connection_get_connection (bus), FALSE);
  }

  void
  TearDown () override
  {
    // Taken down in reverse order: first the client connection, then the service, then the bus
    // that both use.
    g_clear_object (&control_bus);
    if (standin_pid > 0)
      {
        // The child was spawned without automatic reaping, so it would stay behind as a zombie
        // without the waitpid.
        kill (standin_pid, SIGTERM);
        waitpid (standin_pid, nullptr, 0);
        g_spawn_close_pid (standin_pid);
      }
    bus.stop ();
  }

private:
  test_support::PrivateBus bus;
  // Stays 0 if no process was spawned. TearDown tests for that, since kill with a pid of 0 signals
  // the test's own process group.
  GPid standin_pid = 0;
};

::testing::Environment *const private_bus = ::testing::AddGlobalTestEnvironment (new StandinBus);

// Calls METHOD of the stand-in's control interface.
GVariant *
control (char const *method, GVariant *args = nullptr)
{
  GError *error = nullptr;
  // Waits up to 5000 ms for the answer. A floating ARGS is taken over by the call and the caller
  // owns the result. A failure is recorded against the case and gives null, so callers test the
  // result.
  GVariant *result = g_dbus_connection_call_sync (control_bus, "org.ofono", "/control", "org.test.Control",
      method, args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (result == nullptr)
    {
      ADD_FAILURE () << method << ": " << error->message;
      g_error_free (error);
    }
  return result;
}

// For methods whose result does not matter. After a failure there is nothing to free, and control
// has already recorded it.
void
control_void (char const *method, GVariant *args = nullptr)
{
  if (GVariant *result = control (method, args))
    g_variant_unref (result);
}

std::vector<std::string>
standin_log ()
{
  std::vector<std::string> lines;
  GVariant *result = control ("GetLog");
  if (result == nullptr)
    return lines;
  GVariantIter *iter;
  char const *line;
  // The iterator has to be freed apart from RESULT. The strings read with "&s" still belong to
  // RESULT and are copied into LINES before it goes.
  g_variant_get (result, "(as)", &iter);
  while (g_variant_iter_next (iter, "&s", &line))
    lines.emplace_back (line);
  g_variant_iter_free (iter);
  g_variant_unref (result);
  return lines;
}

// Compares whole lines, arguments included; standin_count looks at the start of a line instead.
bool
standin_got (std::string const &line)
{
  for (auto const &l : standin_log ())
    if (l == line)
      return true;
  return false;
}

// rfind with position 0 matches at the start of the line only. A short prefix also counts longer
// words: "GetProperties /m1" would count a line for /m10 as well.
int
standin_count (std::string const &prefix)
{
  int n = 0;
  for (auto const &l : standin_log ())
    if (l.rfind (prefix, 0) == 0)
      n++;
  return n;
}

// Runs the main loop until COND holds; gives up after a few seconds so
// that a fault fails the case instead of hanging it.
bool
wait_for (std::function<bool ()> const &cond)
{
  return test_support::poll_until (cond, 10000);
}

// Lets the library see everything the stand-in sent so far: a call on the
// library's own connection is answered after the messages queued before it.
void
settle ()
{
  DBusGConnection *bus = dbus_g_bus_get (DBUS_BUS_SYSTEM, nullptr);
  DBusGProxy *proxy = dbus_g_proxy_new_for_name (
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus");
  char *id = nullptr;
  // The id is not used; the reply serves as a marker. Messages read while waiting for it stay
  // queued on the connection, and the drain at the end gives them to their handlers.
  dbus_g_proxy_call (proxy, "GetId", nullptr, G_TYPE_INVALID, G_TYPE_STRING, &id, G_TYPE_INVALID);
  g_free (id);
  g_object_unref (proxy);
  test_support::drain ();
}

// PROPS is a dictionary in GVariant text form, such as "{'Powered': <true>}". It becomes part of a
// format string, so it must be well formed and free of percent signs: g_variant_new_parsed aborts
// on a text it cannot parse.
void
add_modem (char const *path, char const *props)
{
  control_void ("AddModem",
      g_variant_new_parsed (("(@o '" + std::string (path) + "', @a{sv} " + props + ")").c_str ()));
}

// VALUE may be a floating variant, as g_variant_new_string returns it; the "v" in the format wraps
// it and takes the reference over.
void
change_property (char const *path, char const *interface, char const *name, GVariant *value)
{
  control_void ("ChangeProperty", g_variant_new ("(ossv)", path, interface, name, value));
}

// PROPS has the same text form as in add_modem. Cases call this before an object connects, to have
// the values there when it first reads its properties; change_property is for changes after that.
void
set_properties (char const *path, char const *interface, char const *props)
{
  control_void ("SetProperties",
      g_variant_new_parsed (
          ("(@o '" + std::string (path) + "', '" + interface + "', @a{sv} " + props + ")").c_str ()));
}

// Names just the method, not an object, so a case arms it right before the call that is to fail,
// and after any set-up that calls the same method.
void
fail_next (char const *method, char const *name, char const *message = "refused")
{
  control_void ("FailNext", g_variant_new ("(sss)", method, name, message));
}

std::string
add_call (char const *modem, char const *state, char const *line)
{
  GVariant *result = control ("AddCall", g_variant_new ("(oss)", modem, state, line));
  // Returns an empty string if the call could not be added. The path read with "&o" points into
  // RESULT and is copied before RESULT is freed.
  char const *path = "";
  if (result)
    g_variant_get (result, "(&o)", &path);
  std::string s = path;
  if (result)
    g_variant_unref (result);
  return s;
}

class Xefrond : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    logged.clear ();
    control_void ("Reset");
    // Handles the signals that the reset caused and those left over from the case before, so that
    // they do not turn up in the new one.
    settle ();
  }

  // An interface object of TYPE for PATH, connected (or failed).
  template <typename T>
  T *
  connect_oface (GType type, char const *path)
  {
    auto *oface = MODEM_OFACE (g_object_new (type, "object-path", path, nullptr));
    // The fixture keeps the reference and gives it up in TearDown, so cases must not unref the
    // object they get.
    objects.push_back (G_OBJECT (oface));
    // The flag becomes true for success and failure alike, so callers still check
    // modem_oface_is_connected. The handler is in place before the connect call because a failure
    // can be signalled during that call.
    settled = false;
    g_signal_connect (oface, "connected",
        G_CALLBACK (+[] (ModemOface *, gboolean, gpointer data) { *static_cast<bool *> (data) = true; }),
        &settled);
    modem_oface_connect (oface);
    EXPECT_TRUE (wait_for ([this] { return settled; }));
    // Nothing checks T against TYPE here; the caller has to name a matching pair.
    return reinterpret_cast<T *> (oface);
  }

  void
  TearDown () override
  {
    // The handler set in connect_oface writes to settled, so the objects have to go before the
    // fixture does.
    for (GObject *o : objects)
      g_object_unref (o);
  }

  std::vector<GObject *> objects;
  bool settled = false;
};

// A GError with the remote name NAME as the binding reports it.
GError *
remote_error (char const *name, char const *message)
{
  DBusError derror;
  dbus_error_init (&derror);
  // The DBusError keeps these two pointers without copying, while dbus_set_g_error copies the
  // text. For a name that dbus-glib does not know, it makes a DBUS_GERROR_REMOTE_EXCEPTION and
  // stores the name behind the message's terminating null.
  dbus_set_error_const (&derror, name, message);
  GError *error = nullptr;
  dbus_set_g_error (&error, &derror);
  dbus_error_free (&derror);
  return error;
}

} // namespace

// ---- Requests and errors ----

TEST (ModemErrors, FullNamesAndNicks)
{
  // Expected: no error is handed over on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "'error != NULL'");
  // A null fqn means that no full name can be made. The short name falls back to "Code" and the
  // number, as for 77; the D-Bus errors here have a full name but still read Code0, Code16 and
  // Code31.
  struct Case {
    GQuark domain;
    int code;
    char const *fqn;
    char const *name;
  } const cases[] = {
    { MODEM_CALL_ERRORS, MODEM_CALL_ERROR_INVALID_ADDRESS, "org.ofono.Bogus.Call.InvalidAddress",
        "InvalidAddress" },
    { MODEM_OFONO_ERRORS, MODEM_OFONO_ERROR_TIMED_OUT, "org.ofono.Error.Timedout", "Timedout" },
    { MODEM_CALL_NET_ERRORS, MODEM_CALL_NET_ERROR_INTERWORKING, "org.ofono.Bogus.Call.Network.Generic",
        "Generic" },
    { MODEM_SMS_NET_ERRORS, MODEM_SMS_NET_ERROR_CS_BARRED, "org.ofono.Bogus.SMS.Network.CSBarred",
        "CSBarred" },
    { MODEM_SMS_ERRORS, MODEM_SMS_ERROR_DCS_COUNT_OVERFLOW, "org.ofono.Bogus.SMS.DCSCountOverflow",
        "DCSCountOverflow" },
    { MODEM_CALL_ERRORS, 77, nullptr, "Code77" },
    { g_quark_from_static_string ("not.registered"), 3, nullptr, "Code3" },
    { DBUS_GERROR, DBUS_GERROR_FAILED, "org.freedesktop.DBus.Error.Failed", "Code0" },
    { DBUS_GERROR, DBUS_GERROR_INVALID_ARGS, "org.freedesktop.DBus.Error.InvalidArgs", "Code16" },
    { DBUS_GERROR, DBUS_GERROR_SELINUX_SECURITY_CONTEXT_UNKNOWN,
        "org.freedesktop.DBus.Error.SELinuxSecurityContextUnknown", "Code31" },
    { DBUS_GERROR, 40, nullptr, "Code40" },
  };
  for (auto const &c : cases)
    {
      GError *error = g_error_new_literal (c.domain, c.code, "text");
      char *fqn = modem_error_fqn (error);
      EXPECT_STREQ (fqn, c.fqn) << c.name;
      // Room for names that have to be composed, such as "Code77". The returned name may point
      // into it, so it must live as long as the name is used.
      char buffer[32];
      EXPECT_STREQ (modem_error_name (error, buffer, sizeof buffer), c.name);
      g_free (fqn);
      g_error_free (error);
    }
  char buffer[32];
  EXPECT_STREQ (modem_error_name (nullptr, buffer, sizeof buffer), "NullError");
  // Unlike modem_error_name, which answers "NullError", modem_error_fqn treats a null error as a
  // broken precondition: it logs a critical and returns null.
  logged.clear ();
  EXPECT_EQ (modem_error_fqn (nullptr), nullptr);
  EXPECT_TRUE (was_logged ("error != NULL"));

  // This name belongs to no registered domain, so it has to come out of the error itself, where
  // remote_error had it stored.
  GError *remote = remote_error ("org.example.Weird", "odd");
  char *fqn = modem_error_fqn (remote);
  EXPECT_STREQ (fqn, "org.example.Weird");
  g_free (fqn);
  g_error_free (remote);
}

TEST (ModemErrors, DomainPrefixesAndEnumTypes)
{
  EXPECT_STREQ (modem_error_domain_prefix (MODEM_OFONO_ERRORS), "org.ofono.Error");
  EXPECT_STREQ (modem_error_domain_prefix (MODEM_SMS_NET_ERRORS), "org.ofono.Bogus.SMS.Network");
  // An unregistered domain gives an empty string and not null, so the result can be used as text
  // without a check.
  EXPECT_STREQ (modem_error_domain_prefix (g_quark_from_static_string ("elsewhere")), "");
  EXPECT_STREQ (g_quark_to_string (MODEM_CALL_NET_ERRORS), "org.ofono.Bogus.Call.Network");
  EXPECT_STREQ (g_type_name (MODEM_TYPE_SMS_NET_ERROR), "ModemSmsNetError");
  // Taking a reference creates the enum class if nothing has used the type yet; a mere peek could
  // return null. It is given back below.
  auto *klass = static_cast<GEnumClass *> (g_type_class_ref (MODEM_TYPE_CALL_ERROR));
  EXPECT_EQ (klass->n_values, 27u);
  // 26 is also the code that modem_call_new_error gives for causes it cannot name, so this value
  // and that function have to stay in step.
  EXPECT_EQ (g_enum_get_value_by_nick (klass, "Generic")->value, 26);
  g_type_class_unref (klass);
}

TEST (ModemErrors, FixTranslatesOnlyKnownRemoteNames)
{
  // The last three names must come through unchanged: one has a further dot after the known
  // prefix, one an unknown last part, and one no dot between prefix and name.
  struct Case {
    char const *name;
    GQuark domain;
    int code;
  } const cases[] = {
    { "org.ofono.Error.InProgress", MODEM_OFONO_ERRORS, MODEM_OFONO_ERROR_IN_PROGRESS },
    { "org.ofono.Bogus.Call.Network.UserBusy", MODEM_CALL_NET_ERRORS, MODEM_CALL_NET_ERROR_USER_BUSY },
    { "org.ofono.Bogus.SMS.CSInactive", MODEM_SMS_ERRORS, MODEM_SMS_ERROR_CS_INACTIVE },
    { "org.ofono.Error.Foo.Bar", DBUS_GERROR, DBUS_GERROR_REMOTE_EXCEPTION },
    { "org.ofono.Error.Unknown", DBUS_GERROR, DBUS_GERROR_REMOTE_EXCEPTION },
    { "org.ofono.ErrorInProgress", DBUS_GERROR, DBUS_GERROR_REMOTE_EXCEPTION },
  };
  for (auto const &c : cases)
    {
      GError *error = remote_error (c.name, "the message");
      // The error is passed by address and may come back with another domain and code, but its
      // message has to be the same.
      modem_error_fix (&error);
      EXPECT_EQ (error->domain, c.domain) << c.name;
      EXPECT_EQ (error->code, c.code) << c.name;
      EXPECT_STREQ (error->message, "the message");
      g_error_free (error);
    }
  // An error raised locally carries no remote name and is left as it is. A pointer to a null error
  // is accepted too, so callers need not test for an error first.
  GError *local = g_error_new_literal (DBUS_GERROR, DBUS_GERROR_NO_REPLY, "late");
  modem_error_fix (&local);
  EXPECT_EQ (local->code, DBUS_GERROR_NO_REPLY);
  g_error_free (local);
  GError *none = nullptr;
  modem_error_fix (&none);
  EXPECT_EQ (none, nullptr);
}

TEST (ModemErrors, RegisteringADomainAddsItOnce)
{
  GQuark domain = g_quark_from_static_string ("org.example.Modem");
  modem_error_register_mapping (domain, "org.example.Modem", MODEM_TYPE_OFONO_ERROR);
  // The same domain again, with another prefix and enum, must have no effect: the prefix of the
  // first registration stays, and NotFound is looked up in the oFono enum below.
  modem_error_register_mapping (domain, "org.example.Other", MODEM_TYPE_SMS_ERROR);
  EXPECT_STREQ (modem_error_domain_prefix (domain), "org.example.Modem");
  GError *error = remote_error ("org.example.Modem.NotFound", "gone");
  modem_error_fix (&error);
  EXPECT_EQ (error->domain, domain);
  EXPECT_EQ (error->code, MODEM_OFONO_ERROR_NOT_FOUND);
  g_error_free (error);
}

TEST (ModemDebug, DomainsAndFlagsFromTheEnvironment)
{
  // Expected: a critical of the modem log is always shown.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "always");
  // One domain is chosen when several flags are given: call wins over sms, cdma over call, audio
  // over radio and sim over settings. MODEM_LOG_DBUS and 0 give the plain "modem".
  struct Case {
    guint flags;
    char const *domain;
  } const cases[] = {
    { MODEM_LOG_CALL | MODEM_LOG_SMS, "modem-call" },
    { MODEM_LOG_DBUS, "modem" },
    { 0, "modem" },
    { MODEM_LOG_CDMA | MODEM_LOG_CALL, "modem-cdma" },
    { MODEM_LOG_RADIO | MODEM_LOG_AUDIO, "modem-audio" },
    { MODEM_LOG_GPRS, "modem-gprs" },
    { MODEM_LOG_SIM | MODEM_LOG_SETTINGS, "modem-sim" },
  };
  for (auto const &c : cases)
    EXPECT_STREQ (modem_debug_domain (c.flags), c.domain) << c.flags;

  // The two variables add up: one names call and the other sms, and the bits 0x4 and 0x10 must
  // both be on afterwards. They are read by the call below, so they have to be set before it.
  g_setenv ("MODEM_DEBUG", "call", TRUE);
  g_setenv ("CALL_DEBUG", "sms", TRUE);
  modem_debug_set_flags_from_env ();
  EXPECT_TRUE (modem_debug_flag_is_set (0x4));
  EXPECT_TRUE (modem_debug_flag_is_set (0x10));
  EXPECT_FALSE (modem_debug_flag_is_set (0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200));

  // Three calls give two entries, because the flag for SIM is off and its debug message is
  // dropped. modem_critical is recorded at warning level, which is why the expected log above
  // names a warning.
  logged.clear ();
  modem_debug (MODEM_LOG_SMS, "shown %d", 1);
  modem_debug (MODEM_LOG_SIM, "hidden");
  modem_critical (MODEM_LOG_SIM, "always");
  const std::vector<test_support::LogRecorder::Entry> entries = logged.entries ();
  ASSERT_EQ (entries.size (), 2u);
  EXPECT_EQ (entries[0].domain, "modem-sms");
  EXPECT_EQ (entries[0].text, "shown 1");
  EXPECT_EQ (entries[1].domain, "modem-sim");
  EXPECT_TRUE (entries[1].level & G_LOG_LEVEL_WARNING);
}

namespace {

// Records the order in which request data are destroyed.
std::vector<std::string> destroyed;

// Copies the text and frees nothing, so string literals can serve as request data.
void
destroy_string (gpointer data)
{
  destroyed.emplace_back (static_cast<char const *> (data));
}

} // namespace

TEST (ModemRequest, KeyedDataReplaceStealAndDestroyInOrder)
{
  destroyed.clear ();
  GObject *source = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  // GObject sets the pointer to null when the source goes away. That shows whether the request
  // holds a reference of its own, and at the end whether it gave it up.
  g_object_add_weak_pointer (source, reinterpret_cast<gpointer *> (&source));
  ModemRequest *request = _modem_request_new (source, nullptr, nullptr, nullptr);
  g_object_unref (source);
  ASSERT_NE (source, nullptr) << "the request holds its source";

  GQuark key = g_quark_from_static_string ("xefrond-test-key");
  modem_request_add_qdata_full (
      request, key, const_cast<char *> ("first"), +[] (gpointer data) { destroy_string (data); });
  // The address from before further data are added. The request must not move when it grows, since
  // others hold pointers to it.
  ModemRequest *seen = request;
  // A key in use gets the new value and the old one is destroyed at once. The new value comes
  // first in the final list, as the key was the first one added.
  modem_request_add_qdata_full (request, key, const_cast<char *> ("second"), destroy_string);
  ASSERT_EQ (destroyed, std::vector<std::string> ({ "first" }));
  EXPECT_STREQ (static_cast<char *> (modem_request_get_qdata (seen, key)), "second");

  modem_request_add_data_full (request, "named", const_cast<char *> ("named"), destroy_string);
  // The arguments are triples of key, value and destroy function, ended by a key of 0. The notifys
  // below are pairs of function and value, ended by null.
  modem_request_add_qdatas (request, g_quark_from_static_string ("xefrond-a"), const_cast<char *> ("a"),
      destroy_string, g_quark_from_static_string ("xefrond-b"), const_cast<char *> ("b"), destroy_string, 0);
  modem_request_add_notifys (
      request, destroy_string, const_cast<char *> ("n1"), destroy_string, const_cast<char *> ("n2"), nullptr);
  // Stealing hands the value back without calling its destroy function, so "stolen" must be
  // missing from the final list.
  modem_request_add_data_full (request, "stolen", const_cast<char *> ("stolen"), destroy_string);
  EXPECT_STREQ (static_cast<char *> (modem_request_steal_data (request, "stolen")), "stolen");
  EXPECT_EQ (modem_request_get_data (request, "stolen"), nullptr);
  // A name that was never made a quark gives null. "xefrond-b" was added by quark and is found by
  // its string, since both ways lead to the same key.
  EXPECT_EQ (modem_request_get_data (request, "xefrond-never-made-a-quark"), nullptr);
  EXPECT_STREQ (static_cast<char *> (modem_request_get_data (request, "xefrond-b")), "b");

  destroyed.clear ();
  _modem_request_destroy_notify (request);
  // Values go in the order in which they were added, and the plain notifys take their place in
  // that same order.
  EXPECT_EQ (destroyed, std::vector<std::string> ({ "second", "named", "a", "b", "n1", "n2" }));
  EXPECT_EQ (source, nullptr) << "the source is released with the request";
}

TEST (ModemRequest, CancelFunctionDecidesWhatCancellingMeans)
{
  destroyed.clear ();
  ModemRequest *request = _modem_request_new (nullptr, nullptr, nullptr, nullptr);
  modem_request_add_data_full (request, "tag", const_cast<char *> ("tag"), destroy_string);
  // Static because the lambda below is passed as a C callback and can capture nothing. It is set
  // to 0 separately, since a static initialiser takes effect once, even if the case is run again.
  static int cancelled;
  cancelled = 0;
  modem_request_add_cancel_notify (
      request, +[] (ModemRequest *) { cancelled++; });
  modem_request_cancel (request);
  EXPECT_EQ (cancelled, 1);
  EXPECT_TRUE (destroyed.empty ()) << "a cancel function keeps the request";
  // The function was taken out: a second cancel destroys the request.
  modem_request_cancel (request);
  EXPECT_EQ (cancelled, 1);
  EXPECT_EQ (destroyed, std::vector<std::string> ({ "tag" }));
  EXPECT_NE (modem_request_dummy_quark (), modem_request_cancel_quark ());
  EXPECT_STREQ (g_quark_to_string (modem_request_cancel_quark ()), "modem_request_cancel");
}

// ---- Modems and the manager ----

namespace {

// Entries read "signal path", followed by the IMEI or IMSI if the signal carries one. Interface
// signals give the interface name in place of the path.
std::vector<std::string> events;

// NAME is the user data given at connection. It lets one handler serve several signals and still
// tell them apart.
void
record_modem (ModemService *, Modem *modem, gpointer name)
{
  events.push_back (std::string (static_cast<char const *> (name)) + " " + modem_get_modem_path (modem));
}

void
record_modem_string (ModemService *, Modem *modem, char const *text, gpointer name)
{
  events.push_back (
      std::string (static_cast<char const *> (name)) + " " + modem_get_modem_path (modem) + " " + text);
}

// The entry does not say which modem it came from, so a case watches the interfaces of one modem
// at a time.
void
record_interface (Modem *, ModemOface *oface, gpointer name)
{
  events.push_back (std::string (static_cast<char const *> (name)) + " " + modem_oface_interface (oface));
}

// The manager, connected, with its signals recorded in EVENTS.
ModemService *
watched_service ()
{
  events.clear ();
  ModemService *service = modem_service ();
  // The service is one object for the whole process, so its handlers are connected once.
  // Connecting them again for each case would record a signal several times.
  static bool watched;
  if (!watched)
    {
      watched = true;
      for (char const *name : { "modem-added", "modem-powered", "modem-removed" })
        g_signal_connect (service, name, G_CALLBACK (record_modem), const_cast<char *> (name));
      for (char const *name : { "imei-added", "imsi-added" })
        g_signal_connect (service, name, G_CALLBACK (record_modem_string), const_cast<char *> (name));
    }
  // Later cases find the service connected already and go straight on to settle.
  if (!modem_oface_is_connected (MODEM_OFACE (service)))
    {
      modem_service_refresh (service);
      EXPECT_TRUE (wait_for ([service] { return modem_oface_is_connected (MODEM_OFACE (service)); }));
    }
  settle ();
  // Drops what was recorded while connecting and settling, including signals for modems added
  // before this call, so that a case sees just the results of its next steps.
  events.clear ();
  return service;
}

// After a timeout the case is marked as failed and null is returned. The pointer is borrowed, so a
// case that needs the modem after its removal takes a reference.
Modem *
wait_modem (ModemService *service, char const *path)
{
  EXPECT_TRUE (wait_for ([&] { return modem_service_find_by_path (service, path) != nullptr; })) << path;
  return modem_service_find_by_path (service, path);
}

// The handlers sit on the modem, not on the service, so they disappear with it and have to be set
// for each new modem.
void
watch_interfaces (Modem *modem)
{
  g_signal_connect (modem, "interface-added", G_CALLBACK (record_interface), const_cast<char *> ("added"));
  g_signal_connect (
      modem, "interface-removed", G_CALLBACK (record_interface), const_cast<char *> ("removed"));
}

} // namespace

TEST_F (Xefrond, UnregisteredInterfaceGetsNoObjectUntilItComesBack)
{
  ModemService *service = watched_service ();
  // No type is registered for this interface yet, so the modem knows the name but has no object
  // for it. The case must therefore run before those that register MODEM_TYPE_CALL_SERVICE, as
  // nothing here takes a registration back.
  add_modem ("/m0", "{'Interfaces': <['org.ofono.VoiceCallManager']>}");
  Modem *modem = wait_modem (service, "/m0");
  settle ();
  EXPECT_TRUE (modem_has_interface (modem, "org.ofono.VoiceCallManager"));
  EXPECT_FALSE (modem_supports_call (modem));

  modem_oface_register_type (MODEM_TYPE_CALL_SERVICE);
  change_property ("/m0", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv ((char const *const[]){ "org.ofono.VoiceCallManager", "x.y" }, 2));
  settle ();
  EXPECT_FALSE (modem_supports_call (modem)) << "a name that stays listed is not tried again";

  // The name has to leave the list and come back before the registered type is used: the empty
  // list drops it, and the next change brings it in as new.
  change_property ("/m0", "org.ofono.Modem", "Interfaces", g_variant_new_strv (nullptr, 0));
  change_property ("/m0", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv ((char const *const[]){ "org.ofono.VoiceCallManager" }, 1));
  EXPECT_TRUE (wait_for ([modem] { return modem_supports_call (modem); }));
}

TEST_F (Xefrond, ServiceIsOneObjectAndRegistersManagerAndModem)
{
  ModemService *service = modem_service ();
  EXPECT_EQ (service, modem_service ());
  EXPECT_EQ (modem_oface_get_type_by_interface_name ("org.ofono.Manager"), MODEM_TYPE_SERVICE);
  EXPECT_EQ (modem_oface_get_type_by_interface_name ("org.ofono.Modem"), MODEM_TYPE_MODEM);
  // Making the service registers the manager and the modem but not the SIM type. This case has to
  // run before those that register MODEM_TYPE_SIM_SERVICE.
  EXPECT_EQ (modem_oface_get_type_by_interface_name ("org.ofono.SimManager"), G_TYPE_INVALID);
  EXPECT_STREQ (modem_oface_object_path (MODEM_OFACE (service)), "/");
  EXPECT_STREQ (modem_oface_interface (MODEM_OFACE (service)), "org.ofono.Manager");
}

TEST_F (Xefrond, ModemsKnownAtStartArriveWithPropertiesInOrder)
{
  // Known before the manager connects: delivered by GetModems.
  add_modem ("/m1", "{'Powered': <true>, 'Online': <false>, 'Serial': <'35000111'>, 'Name': <'Phone'>,"
                    " 'Manufacturer': <'Acme'>, 'Model': <'M1'>, 'Revision': <'r2'>,"
                    " 'Features': <['sms', 'net']>, 'Unknown': <'ignored'>}");
  ModemService *service = watched_service ();
  Modem *modem = wait_modem (service, "/m1");
  EXPECT_TRUE (modem_is_powered (modem));
  EXPECT_FALSE (modem_is_online (modem));
  // The second number differs in its last digit alone, which shows that the whole IMEI is
  // compared.
  EXPECT_TRUE (modem_has_imei (modem, "35000111"));
  EXPECT_FALSE (modem_has_imei (modem, "35000112"));
  char *name, *manufacturer, *model, *revision, **features;
  g_object_get (modem, "name", &name, "manufacturer", &manufacturer, "model", &model, "revision", &revision,
      "features", &features, nullptr);
  EXPECT_STREQ (name, "Phone");
  EXPECT_STREQ (manufacturer, "Acme");
  EXPECT_STREQ (model, "M1");
  EXPECT_STREQ (revision, "r2");
  ASSERT_NE (features, nullptr);
  EXPECT_EQ (g_strv_length (features), 2u);
  // g_object_get returns copies of strings and string arrays, which belong to the caller.
  g_free (name), g_free (manufacturer), g_free (model), g_free (revision), g_strfreev (features);
  EXPECT_EQ (modem_service_find_by_imei (service, "35000111"), modem);
  EXPECT_TRUE (modem_oface_is_connected (MODEM_OFACE (modem)));
}

TEST_F (Xefrond, ModemAddedSignalsAndRelays)
{
  ModemService *service = watched_service ();
  add_modem ("/m2", "{'Powered': <true>, 'Serial': <'4711'>}");
  wait_modem (service, "/m2");
  // The order counts: the modem is announced first, so that a listener knows it before its power
  // state and IMEI are reported.
  EXPECT_EQ (
      events, std::vector<std::string> ({ "modem-added /m2", "modem-powered /m2", "imei-added /m2 4711" }));

  events.clear ();
  // An unpowered modem with an empty serial number is announced as added and nothing else.
  add_modem ("/m3", "{'Powered': <false>, 'Serial': <''>}");
  Modem *m3 = wait_modem (service, "/m3");
  EXPECT_EQ (events, std::vector<std::string> ({ "modem-added /m3" }));

  events.clear ();
  // Five changes give two signals. The empty serial, the unknown property and the online state
  // sent as a string are taken without an announcement.
  change_property ("/m3", "org.ofono.Modem", "Powered", g_variant_new_boolean (TRUE));
  change_property ("/m3", "org.ofono.Modem", "Serial", g_variant_new_string ("99"));
  change_property ("/m3", "org.ofono.Modem", "Serial", g_variant_new_string (""));
  change_property ("/m3", "org.ofono.Modem", "Bogus", g_variant_new_string ("x"));
  change_property ("/m3", "org.ofono.Modem", "Online", g_variant_new_string ("not a boolean"));
  settle ();
  EXPECT_EQ (events, std::vector<std::string> ({ "modem-powered /m3", "imei-added /m3 99" }));
  EXPECT_FALSE (modem_is_online (m3)) << "a value of the wrong type is dropped";

  // The same path again changes nothing.
  events.clear ();
  // Powered is false in this second announcement. The known modem must stay the same object and
  // stay powered, so the properties sent along are not applied.
  add_modem ("/m3", "{'Powered': <false>}");
  settle ();
  EXPECT_TRUE (events.empty ());
  EXPECT_EQ (modem_service_find_by_path (service, "/m3"), m3);
  EXPECT_TRUE (modem_is_powered (m3));
}

TEST_F (Xefrond, ModemRemovedForgetsTheModem)
{
  ModemService *service = watched_service ();
  add_modem ("/m4", "{}");
  Modem *modem = wait_modem (service, "/m4");
  // The service lets go of the modem on removal; this reference keeps it alive so that its
  // connection state can still be read.
  g_object_ref (modem);
  events.clear ();
  control_void ("RemoveModem", g_variant_new ("(o)", "/m4"));
  // Removing a path that was never added must raise no signal, which the list of events shows
  // below.
  control_void ("RemoveModem", g_variant_new ("(o)", "/never"));
  EXPECT_TRUE (wait_for ([service] { return modem_service_find_by_path (service, "/m4") == nullptr; }));
  settle ();
  EXPECT_EQ (events, std::vector<std::string> ({ "modem-removed /m4" }));
  EXPECT_FALSE (modem_oface_is_connected (MODEM_OFACE (modem)));
  g_object_unref (modem);
  // Without modems the result is still an array, holding just the terminating null. The array is
  // freed, while the modems in it would be borrowed.
  Modem **modems = modem_service_get_modems (service);
  EXPECT_EQ (modems[0], nullptr);
  g_free (modems);
}

TEST_F (Xefrond, FindBestPrefersOnlineOverPowered)
{
  ModemService *service = watched_service ();
  // The modems come in rising order of preference, so the answer has to change at each step: none
  // for an idle modem, then the powered one, then the online one.
  add_modem ("/idle", "{}");
  wait_modem (service, "/idle");
  EXPECT_EQ (modem_service_find_best (service), nullptr);
  add_modem ("/powered", "{'Powered': <true>}");
  Modem *powered = wait_modem (service, "/powered");
  EXPECT_EQ (modem_service_find_best (service), powered);
  add_modem ("/online", "{'Powered': <true>, 'Online': <true>}");
  Modem *online = wait_modem (service, "/online");
  EXPECT_EQ (modem_service_find_best (service), online);
  EXPECT_EQ (modem_service_find_by_path (service, nullptr), nullptr);
}

TEST_F (Xefrond, SignalsFromAnotherSenderAreIgnored)
{
  ModemService *service = watched_service ();
  control_void ("ForgeModemAdded", g_variant_new ("(o)", "/forged"));
  // The real modem is added after the forged signal. Its arrival shows that signals do get
  // through, so the missing /forged was ignored and is not just late.
  add_modem ("/real", "{}");
  wait_modem (service, "/real");
  settle ();
  EXPECT_EQ (modem_service_find_by_path (service, "/forged"), nullptr);
  EXPECT_EQ (events, std::vector<std::string> ({ "modem-added /real" }));
}

TEST_F (Xefrond, InterfacesComeAndGoWithTheirObjects)
{
  modem_oface_register_type (MODEM_TYPE_CALL_SERVICE);
  modem_oface_register_type (MODEM_TYPE_SIM_SERVICE);
  ModemService *service = watched_service ();
  set_properties ("/m5", "org.ofono.SimManager", "{'SubscriberIdentity': <'244070000000001'>}");
  add_modem ("/m5", "{}");
  Modem *modem = wait_modem (service, "/m5");
  watch_interfaces (modem);
  set_properties ("/m5", "org.ofono.SimManager", "{'SubscriberIdentity': <'244070000000001'>}");
  // Two of the three names have a registered type. The third is listed without getting an object,
  // hence the two objects counted below.
  change_property ("/m5", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv (
          (char const *const[]){ "org.ofono.VoiceCallManager", "org.ofono.SimManager", "org.ofono.Unknown" },
          3));
  EXPECT_TRUE (wait_for ([modem] { return modem_supports_call (modem) && modem_supports_sim (modem); }));
  EXPECT_FALSE (modem_supports_sms (modem));
  EXPECT_TRUE (MODEM_IS_CALL_SERVICE (modem_get_interface (modem, "org.ofono.VoiceCallManager")));
  // The IMSI is a property of the SimManager object. The modem answers from that object, and the
  // service can look the modem up by it and relays it as "imsi-added".
  EXPECT_TRUE (modem_has_imsi (modem, "244070000000001"));
  EXPECT_EQ (modem_service_find_by_imsi (service, "244070000000001"), modem);
  ModemOface **list = modem_list_interfaces (modem);
  int n = 0;
  while (list[n])
    n++;
  EXPECT_EQ (n, 2);
  g_free (list);
  // Only the presence of the entry is checked, since the order in which the two interface objects
  // finish connecting is left open.
  EXPECT_NE (std::find (events.begin (), events.end (), "imsi-added /m5 244070000000001"), events.end ());

  events.clear ();
  change_property ("/m5", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv ((char const *const[]){ "org.ofono.SimManager" }, 1));
  // SimManager is still on the list, so its object stays and nothing is reported for it; the one
  // event is the removal of the other interface.
  settle ();
  EXPECT_EQ (events, std::vector<std::string> ({ "removed org.ofono.VoiceCallManager" }));
  EXPECT_FALSE (modem_supports_call (modem));
  EXPECT_FALSE (modem_has_interface (modem, "org.ofono.VoiceCallManager"));

  // An empty identity changes "imsi" but announces nothing.
  events.clear ();
  change_property ("/m5", "org.ofono.SimManager", "SubscriberIdentity", g_variant_new_string (""));
  change_property (
      "/m5", "org.ofono.SimManager", "SubscriberIdentity", g_variant_new_string ("244070000000002"));
  settle ();
  EXPECT_EQ (events, std::vector<std::string> ({ "imsi-added /m5 244070000000002" }));
}

TEST_F (Xefrond, InterfaceLeavingWhileConnectingIsForgottenSilently)
{
  modem_oface_register_type (MODEM_TYPE_SIM_SERVICE);
  modem_oface_register_type (MODEM_TYPE_RADIO_SETTINGS);
  ModemService *service = watched_service ();
  add_modem ("/m6", "{}");
  Modem *modem = wait_modem (service, "/m6");
  watch_interfaces (modem);
  events.clear ();
  // Holding the reply keeps the new object halfway through its connection, which leaves time to
  // withdraw the interface.
  control_void ("Hold", g_variant_new ("(s)", "GetProperties"));
  change_property ("/m6", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv ((char const *const[]){ "org.ofono.SimManager" }, 1));
  // The request must have reached the service before the interface is withdrawn, or there would be
  // no pending reply for this case to deal with.
  EXPECT_TRUE (wait_for ([] { return standin_count ("GetProperties /m6") == 1; }));
  change_property ("/m6", "org.ofono.Modem", "Interfaces", g_variant_new_strv (nullptr, 0));
  settle ();
  // The late reply finds its object already dropped and must not bring the interface back or raise
  // a signal.
  control_void ("Release", g_variant_new ("(s)", "GetProperties"));
  settle ();
  EXPECT_TRUE (events.empty ()) << (events.empty () ? "" : events[0]);
  EXPECT_FALSE (modem_supports_sim (modem));

  // A failed connection is dropped without a signal, the name kept.
  fail_next ("GetProperties", "org.ofono.Error.Failed");
  change_property ("/m6", "org.ofono.Modem", "Interfaces",
      g_variant_new_strv ((char const *const[]){ "org.ofono.RadioSettings" }, 1));
  // The log still holds the first GetProperties for this path, so the failing one makes two.
  EXPECT_TRUE (wait_for ([] { return standin_count ("GetProperties /m6") == 2; }));
  settle ();
  EXPECT_TRUE (events.empty ());
  // The names tell what oFono lists, the objects what could be connected. After a failed
  // connection the name is there without an object.
  EXPECT_EQ (modem_get_interface (modem, "org.ofono.RadioSettings"), nullptr);
  EXPECT_TRUE (modem_has_interface (modem, "org.ofono.RadioSettings"));
}

TEST_F (Xefrond, ConnectionProtocolRefusesWrongStates)
{
  // Expected: the wrong states and types are tried on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "assertion");
  add_modem ("/m7", "{}");
  auto *radio = connect_oface<ModemOface> (MODEM_TYPE_RADIO_SETTINGS, "/m7");
  ASSERT_TRUE (modem_oface_is_connected (radio));
  logged.clear ();
  EXPECT_FALSE (modem_oface_connect (radio));
  EXPECT_TRUE (was_logged ("self->priv->connected == FALSE"));

  static int falses;
  falses = 0;
  g_signal_connect (radio, "connected", G_CALLBACK (+[] (ModemOface *, gboolean ok, gpointer) {
    if (!ok)
      falses++;
  }),
      nullptr);
  // Two disconnections give one signal, because the second finds the object already disconnected.
  modem_oface_disconnect (radio);
  modem_oface_disconnect (radio);
  EXPECT_EQ (falses, 1);
  EXPECT_FALSE (modem_oface_is_connected (radio));
  logged.clear ();
  // An object can be connected once in its life. After a disconnection a new object has to be made
  // for the same path.
  EXPECT_FALSE (modem_oface_connect (radio));
  EXPECT_TRUE (was_logged ("self->priv->disconnected == FALSE"));

  // Disconnecting an object that never connected emits nothing.
  auto *sim = MODEM_OFACE (g_object_new (MODEM_TYPE_SIM_SERVICE, "object-path", "/m7", nullptr));
  // This handler counts a signal whatever its result, so a count that stays at 1 shows that none
  // was sent.
  g_signal_connect (
      sim, "connected", G_CALLBACK (+[] (ModemOface *, gboolean, gpointer) { falses++; }), nullptr);
  modem_oface_disconnect (sim);
  EXPECT_EQ (falses, 1);
  g_object_unref (sim);

  logged.clear ();
  // The control connection is a GObject of an unrelated class. The type check has to answer FALSE
  // instead of reading it as an interface object.
  EXPECT_FALSE (modem_oface_is_connected (reinterpret_cast<ModemOface *> (control_bus)));
  // Two different checks are met here: G_TYPE_OBJECT is an object type without the interface
  // class, while G_TYPE_INT is no object type at all.
  EXPECT_EQ (modem_oface_get_interface_name_by_type (G_TYPE_OBJECT), nullptr);
  EXPECT_TRUE (was_logged ("MODEM_IS_OFACE_CLASS (klass)"));
  EXPECT_EQ (modem_oface_get_interface_name_by_type (G_TYPE_INT), nullptr);
  EXPECT_TRUE (was_logged ("G_TYPE_IS_OBJECT (type)"));
  EXPECT_STREQ (modem_oface_get_interface_name_by_type (MODEM_TYPE_SMS_SERVICE), "org.ofono.MessageManager");
  EXPECT_EQ (modem_oface_new ("org.ofono.NotRegistered", "/m7"), nullptr);
}

TEST_F (Xefrond, RemoteErrorsReachCallbacksTranslated)
{
  add_modem ("/m8", "{}");
  auto *radio = connect_oface<ModemOface> (MODEM_TYPE_RADIO_SETTINGS, "/m8");
  // Armed after the object has connected, because connecting sends a GetProperties of its own and
  // would use up the failure.
  fail_next ("GetProperties", "org.ofono.Error.InProgress", "busy now");
  // Static, like the three below, because the callback is a lambda without captures and could not
  // reach local variables.
  static GQuark domain;
  static int code;
  static std::string message;
  static bool done;
  done = false;
  ModemRequest *request = modem_oface_request_properties (
      radio,
      +[] (ModemOface *, ModemRequest *, GHashTable *props, GError const *error, gpointer) {
        EXPECT_EQ (props, nullptr);
        // The error is lent to the callback, so its fields are copied for the checks made after
        // the wait.
        domain = error->domain;
        code = error->code;
        message = error->message;
        done = true;
      },
      nullptr);
  ASSERT_NE (request, nullptr);
  ASSERT_TRUE (wait_for ([] { return done; }));
  EXPECT_EQ (domain, MODEM_OFONO_ERRORS);
  EXPECT_EQ (code, MODEM_OFONO_ERROR_IN_PROGRESS);
  EXPECT_EQ (message, "busy now");
}

TEST_F (Xefrond, CancellingAPendingCallDropsTheReply)
{
  add_modem ("/m9", "{}");
  auto *radio = connect_oface<ModemOface> (MODEM_TYPE_RADIO_SETTINGS, "/m9");
  // Held after the connection, whose own GetProperties is already in the log. The call to be
  // cancelled is therefore the second one waited for below.
  control_void ("Hold", g_variant_new ("(s)", "GetProperties"));
  static bool called;
  called = false;
  destroyed.clear ();
  ModemRequest *request = modem_oface_request_properties (
      radio, +[] (ModemOface *, ModemRequest *, GHashTable *, GError const *, gpointer) { called = true; },
      nullptr);
  modem_request_add_data_full (request, "x", const_cast<char *> ("freed"), destroy_string);
  EXPECT_TRUE (wait_for ([] { return standin_count ("GetProperties /m9") == 2; }));
  modem_request_cancel (request);
  // The request has to be destroyed while its reply is still held, so the cancelling itself frees
  // it and not the arrival of the reply.
  EXPECT_TRUE (wait_for ([] { return !destroyed.empty (); }));
  // The reply is now let through to a request that is gone, and the callback must stay silent.
  control_void ("Release", g_variant_new ("(s)", "GetProperties"));
  settle ();
  EXPECT_FALSE (called);
  EXPECT_EQ (destroyed, std::vector<std::string> ({ "freed" }));
}

// ---- Voice call manager ----

TEST (ModemCallAddress, ValidationReasons)
{
  // A null reason marks a valid address. The rows sit at the limits: 20 digits pass and 21 do not,
  // "123p4" passes and "123p" with nothing after the pause does not, and lower-case "abc" counts
  // as digits where "ABC" does not.
  struct Case {
    char const *address;
    char const *reason;
  } const cases[] = {
    { "+1234", nullptr },
    { "+", "too short" },
    { "", "too short" },
    { "abc", nullptr },
    { "ABC", "not a phone number" },
    { "123456789012345678901", "too long" },
    { "12345678901234567890", nullptr },
    { "123#", "invalid service code" },
    { "123p", "invalid dial string" },
    { "123p4", nullptr },
    { "123x", "invalid address" },
    { "123p4x", "invalid dial string" },
    { "*31#123", nullptr },
    { "#31#123", nullptr },
    { "URN:SERVICE:SOS", nullptr },
    { "urn:service:sos.police", nullptr },
    { "urn:service:sosx", "invalid service urn" },
    { nullptr, "no destination" },
  };
  for (auto const &c : cases)
    {
      char const *label = c.address ? c.address : "(null)";
      // Both functions have to agree on each address, and a valid one must leave the error unset.
      EXPECT_EQ (modem_call_is_valid_address (c.address), c.reason == nullptr) << label;
      GError *error = nullptr;
      EXPECT_EQ (modem_call_validate_address (c.address, &error), c.reason == nullptr) << label;
      if (c.reason)
        {
          ASSERT_NE (error, nullptr) << label;
          EXPECT_EQ (error->domain, MODEM_CALL_ERRORS);
          EXPECT_EQ (error->code, MODEM_CALL_ERROR_INVALID_ADDRESS);
          EXPECT_STREQ (error->message, c.reason) << label;
          g_error_free (error);
        }
      else
        EXPECT_EQ (error, nullptr);
    }
}

// What validation accepts is what splitting dials: both read an address
// by the same rules.
TEST (ModemCallAddress, SplittingReadsWhatValidationRead)
{
  // DIAL starts with the first character that is no longer part of the number. CLIR is 2 after
  // "*31#", 1 after "#31#" and 0 without a prefix: "#31#+123p4" gives "+123", "p4" and 1.
  struct Case {
    char const *address;
    char const *reason;
    char const *number;
    char const *dial;
    int clir;
  } const cases[] = {
    // One identity prefix; what follows it is the number.
    { "*31##31#123", nullptr, "#31#123", nullptr, 2 },
    { "#31#*31#123", nullptr, "*31#123", nullptr, 1 },
    { "#31#+123p4", nullptr, "+123", "p4", 1 },
    { "*31#", "too short", "", nullptr, 2 },
    // Upper-case A, B and C are no dialling digits; "+" only leads.
    { "+358ABCw1", "invalid address", "+358", "ABCw1", 0 },
    { "12+3", "invalid address", "12", "+3", 0 },
    // A sub-service URN is dialled as written only when its labels are
    // well-formed; one that is not is refused.
    { "urn:service:sos.police", nullptr, "urn:service:sos.police", nullptr, 0 },
    { "urn:service:sos.a-b.c1", nullptr, "urn:service:sos.a-b.c1", nullptr, 0 },
    { "urn:service:sos.", "invalid service urn", "urn:service:sos", nullptr, 0 },
    { "urn:service:sos.<script>", "invalid service urn", "urn:service:sos", nullptr, 0 },
    { "urn:service:sos.\tfire", "invalid service urn", "urn:service:sos", nullptr, 0 },
    { "urn:service:sos.\xff", "invalid service urn", "urn:service:sos", nullptr, 0 },
    { "urn:service:sos.-x", "invalid service urn", "urn:service:sos", nullptr, 0 },
    { "urn:service:sos.a..b", "invalid service urn", "urn:service:sos", nullptr, 0 },
  };
  for (auto const &c : cases)
    {
      GError *error = nullptr;
      EXPECT_EQ (modem_call_validate_address (c.address, &error), c.reason == nullptr) << c.address;
      EXPECT_STREQ (error != nullptr ? error->message : nullptr, c.reason) << c.address;
      g_clear_error (&error);
      char *number = nullptr, *dial = nullptr;
      int clir = -1;
      // Splitting does not refuse anything: for an invalid address it still returns the parts it
      // could read, so it is checked for the refused rows too. A caller that needs a valid address
      // has to validate it separately.
      modem_call_split_address (c.address, &number, &dial, &clir);
      EXPECT_STREQ (number, c.number) << c.address;
      EXPECT_STREQ (dial, c.dial) << c.address;
      EXPECT_EQ (clir, c.clir) << c.address;
      g_free (number);
      g_free (dial);
    }

  // Addresses made of the pieces these rules look at: a valid one is
  // dialled whole, as its identity prefix, number and dial string, or as
  // the URN it is.
  static char const *const pieces[] = { "urn:service:sos", "URN:Service:SOS", ".", "-", "a", "Z", "9", "\t",
    "\xff", "<", " ", "*31#", "#31#", "+", "1", "2", "#", "*", "p", "w", "P", "W", "A", "b", "c", "x" };
  // A fixed seed gives the same addresses on each run, so a failure can be repeated.
  GRand *rand = g_rand_new_with_seed (107);
  for (int i = 0; i < 20000; i++)
    {
      std::string address;
      // The upper end is excluded, so an address has one to eight pieces.
      for (int n = g_rand_int_range (rand, 1, 9); n > 0; n--)
        address += pieces[g_rand_int_range (rand, 0, G_N_ELEMENTS (pieces))];
      if (!modem_call_is_valid_address (address.c_str ()))
        continue;
      char *number = nullptr, *dial = nullptr;
      int clir = -1;
      modem_call_split_address (address.c_str (), &number, &dial, &clir);
      // Joining the parts again must give back the address itself, which shows that nothing was
      // lost, added or rewritten. CLIR is turned back into its prefix for this.
      std::string whole = std::string (clir == 2   ? "*31#"
                                       : clir == 1 ? "#31#"
                                                   : "")
                          + number + (dial ? dial : "");
      EXPECT_EQ (whole, address);
      EXPECT_NE (*number, '\0') << address;
      // Compared by address on purpose: for a valid address the function gives null or the very
      // string passed in, not a shortened URN.
      char const *urn = modem_call_get_valid_emergency_urn (address.c_str ());
      EXPECT_TRUE (urn == nullptr || urn == address.c_str ()) << address;
      g_free (number);
      g_free (dial);
    }
  g_rand_free (rand);
}

TEST (ModemCallAddress, SplittingAndEmergencyServices)
{
  struct Case {
    char const *address;
    char const *number;
    char const *dial;
    int clir;
  } const cases[] = {
    { "*31#123p45", "123", "p45", 2 },
    { "#31#123", "123", nullptr, 1 },
    { "+358abcW1", "+358abc", "W1", 0 },
    { "12345", "12345", nullptr, 0 },
    { "*31#", "", nullptr, 2 },
    { "urn:service:sos.fire", "urn:service:sos.fire", nullptr, 0 },
    { "urn:service:sos.-x", "urn:service:sos", nullptr, 0 },
  };
  // The outputs start stale: a part that is absent still gives its "none".
  static char stale[] = "stale";
  for (auto const &c : cases)
    {
      char *number = nullptr, *dial = stale;
      // 7 and the stale text stand in no row of the table, so an output that was left unwritten
      // fails the comparison.
      int clir = 7;
      modem_call_split_address (c.address, &number, &dial, &clir);
      EXPECT_STREQ (number, c.number) << c.address;
      EXPECT_STREQ (dial, c.dial) << c.address;
      EXPECT_EQ (clir, c.clir) << c.address;
      g_free (number);
      // STALE is static memory and must not be passed to g_free. DIAL still points to it only if
      // the function left the output alone.
      if (dial != stale)
        g_free (dial);
    }

  // A malformed sub-service falls back to the plain sos URN: labels may not be empty or begin or
  // end with a hyphen. "sosx" is no sos URN and gives null. Upper and lower case are kept as
  // given.
  struct Urn {
    char const *address;
    char const *result;
  } const urns[] = {
    { "urn:service:sos.police", "urn:service:sos.police" },
    { "urn:service:sos", "urn:service:sos" },
    { "URN:Service:SOS.a-b.c1", "URN:Service:SOS.a-b.c1" },
    { "urn:service:sos.-x", "urn:service:sos" },
    { "urn:service:sos.x-", "urn:service:sos" },
    { "urn:service:sos.a..b", "urn:service:sos" },
    { "urn:service:sos.", "urn:service:sos" },
    { "urn:service:sosx", nullptr },
    { "urn:service:so", nullptr },
    { "112", nullptr },
  };
  for (auto const &u : urns)
    EXPECT_STREQ (modem_call_get_valid_emergency_urn (u.address), u.result) << u.address;
  EXPECT_EQ (modem_call_get_valid_emergency_urn (nullptr), nullptr);

  // With no service the built-in numbers apply. The number is compared without its dial string, so
  // "112p1" is an emergency call and "1120" is not.
  EXPECT_STREQ (modem_call_get_emergency_service (nullptr, "112"), "urn:service:sos");
  EXPECT_STREQ (modem_call_get_emergency_service (nullptr, "112p1"), "urn:service:sos");
  EXPECT_STREQ (modem_call_get_emergency_service (nullptr, "08w"), "urn:service:sos");
  EXPECT_EQ (modem_call_get_emergency_service (nullptr, "1120"), nullptr);
  EXPECT_EQ (modem_call_get_emergency_service (nullptr, nullptr), nullptr);
  EXPECT_STREQ (
      modem_call_get_emergency_service (nullptr, "urn:service:sos.police"), "urn:service:sos.police");

  // The list is null-terminated and stays with the library, so it is copied and not freed. The
  // comparison covers the order as well.
  char const *const *builtin = modem_call_get_emergency_numbers (nullptr);
  std::vector<std::string> list (builtin, builtin + g_strv_length (const_cast<char **> (builtin)));
  EXPECT_EQ (list, std::vector<std::string> ({ "112", "911", "118", "119", "000", "110", "08", "999" }));
}

namespace {

std::vector<std::string> call_events;

// Writes "signal call remote", with "-" for a call whose remote address is null.
void
record_call (ModemCallService *, ModemCall *call, char const *remote, gpointer name)
{
  call_events.push_back (std::string (static_cast<char const *> (name)) + " " + modem_call_get_name (call)
                         + " " + (remote ? remote : "-"));
}

void
record_removed (ModemCallService *, ModemCall *call, gpointer)
{
  call_events.push_back (std::string ("removed ") + modem_call_get_name (call));
}

// done tells that the callback ran, since a null call can also mean a failed dial. A code of -1
// means that no error was reported.
struct DialResult {
  bool done = false;
  ModemCall *call = nullptr;
  GQuark domain = 0;
  int code = -1;
};

// DATA is a DialResult that must live until the callback has run or the request is cancelled. The
// error is only lent, so its domain and code are copied.
void
dial_done (ModemCallService *, ModemRequest *, ModemCall *call, GError const *error, gpointer data)
{
  auto *r = static_cast<DialResult *> (data);
  r->done = true;
  r->call = call;
  if (error)
    {
      r->domain = error->domain;
      r->code = error->code;
    }
}

struct Reply {
  bool done = false;
  GQuark domain = 0;
  int code = -1;
};

// Records into a Reply under the same rule as dial_done. The call and the request are not looked
// at.
void
call_reply (ModemCall *, ModemRequest *, GError const *error, gpointer data)
{
  auto *r = static_cast<Reply *> (data);
  r->done = true;
  if (error)
    {
      r->domain = error->domain;
      r->code = error->code;
    }
}

// The same record for callbacks that get the service as first argument. call_reply does not use
// its first two arguments, so null will do for them.
void
service_reply (ModemCallService *, ModemRequest *, GError const *error, gpointer data)
{
  call_reply (nullptr, nullptr, error, data);
}

} // namespace

class CallTest : public Xefrond {
protected:
  void
  SetUp () override
  {
    Xefrond::SetUp ();
    call_events.clear ();
    add_modem ("/mc", "{}");
    set_properties ("/mc", "org.ofono.VoiceCallManager", "{'EmergencyNumbers': <['555', '112']>}");
    // Made before the service connects, so the service has to find this call while connecting.
    existing = add_call ("/mc", "held", "+358000");
    service = connect_oface<ModemCallService> (MODEM_TYPE_CALL_SERVICE, "/mc");
    ASSERT_TRUE (modem_oface_is_connected (MODEM_OFACE (service)));
    // Connected after the service has taken over the existing call, so that call leaves no entry
    // in call_events.
    for (char const *name : { "incoming", "created" })
      g_signal_connect (service, name, G_CALLBACK (record_call), const_cast<char *> (name));
    g_signal_connect (service, "removed", G_CALLBACK (record_removed), nullptr);
    // Removes the requests made while connecting, so that the counts in the cases start at 0.
    control_void ("ClearLog");
  }

  // Dials, waits for the callback and returns its call, or null if the dial failed. Cases that
  // hold the reply or cancel the dial make the request themselves.
  ModemCall *
  dial (char const *number, int clir = 0)
  {
    DialResult r;
    EXPECT_NE (modem_call_request_dial (service, number, clir, dial_done, &r), nullptr);
    EXPECT_TRUE (wait_for ([&] { return r.done; }));
    return r.call;
  }

  // A call in STATE announced by the stand-in, once the manager has it.
  ModemCall *
  reported_call (char const *state, char const *line)
  {
    std::string path = add_call ("/mc", state, line);
    EXPECT_TRUE (wait_for ([&] { return modem_call_service_get_call (service, path.c_str ()) != nullptr; }));
    return modem_call_service_get_call (service, path.c_str ());
  }

  // Path of the held call made in SetUp; the service knows it from the start of each case.
  std::string existing;
  ModemCallService *service = nullptr;
};

TEST_F (CallTest, ConnectingAdoptsExistingCallsAndEmergencyNumbers)
{
  ModemCall *call = modem_call_service_get_call (service, existing.c_str ());
  ASSERT_NE (call, nullptr);
  EXPECT_EQ (modem_call_get_state (call), MODEM_CALL_STATE_HELD);
  EXPECT_TRUE (modem_call_is_originating (call));
  EXPECT_TRUE (modem_call_is_held (call));
  EXPECT_TRUE (modem_call_can_join (call));
  char *remote = nullptr;
  g_object_get (call, "remote", &remote, nullptr);
  EXPECT_STREQ (remote, "+358000");
  g_free (remote);
  char const *const *numbers = modem_call_get_emergency_numbers (service);
  ASSERT_EQ (g_strv_length (const_cast<char **> (numbers)), 2u);
  EXPECT_STREQ (numbers[0], "555");
  EXPECT_STREQ (modem_call_get_emergency_service (service, "555"), "urn:service:sos");
  // The numbers from the service replace the built-in ones: 911 is in the built-in list but not in
  // this service's, so it is no emergency number here.
  EXPECT_EQ (modem_call_get_emergency_service (service, "911"), nullptr);
  ModemCall **calls = modem_call_service_get_calls (service);
  EXPECT_EQ (calls[0], call);
  EXPECT_EQ (calls[1], nullptr);
  g_free (calls);
}

TEST_F (CallTest, DialPassesClirAndHandsTheCallToTheDialler)
{
  struct Case {
    // 7 stands for a value outside 0 to 2. It is sent like 0, as an empty text.
    int clir;
    char const *text;
  } const cases[] = { { 1, "enabled" }, { 2, "disabled" }, { 0, "" }, { 7, "" } };
  for (auto const &c : cases)
    {
      call_events.clear ();
      ModemCall *call = dial ("+35840", c.clir);
      ASSERT_NE (call, nullptr);
      // The last argument is logged even if it is empty, so for 0 and 7 the expected line ends in
      // a space.
      EXPECT_TRUE (standin_got (std::string ("Dial /mc +35840 ") + c.text)) << c.clir;
      EXPECT_TRUE (modem_call_is_originating (call));
      EXPECT_EQ (modem_call_get_state (call), MODEM_CALL_STATE_DIALING);
      settle ();
      EXPECT_TRUE (call_events.empty ()) << "the dialled call is not announced";
    }

  // oFono answers before it announces the call.
  control_void ("SetDialAnnounces", g_variant_new ("(b)", FALSE));
  ModemCall *call = dial ("5551234");
  ASSERT_NE (call, nullptr);
  char *remote = nullptr, *ofono_state = nullptr;
  // No announcement has supplied these values, so the number must come from the dial request and
  // the state from the library.
  g_object_get (call, "remote", &remote, "ofono-state", &ofono_state, nullptr);
  EXPECT_STREQ (remote, "5551234");
  EXPECT_STREQ (ofono_state, "dialing");
  g_free (remote);
  g_free (ofono_state);
  EXPECT_TRUE (modem_oface_is_connected (MODEM_OFACE (call)));
}

TEST_F (CallTest, FailedDialReportsTheTranslatedError)
{
  fail_next ("Dial", "org.ofono.Error.InvalidFormat", "bad number");
  DialResult r;
  modem_call_request_dial (service, "+1", 0, dial_done, &r);
  ASSERT_TRUE (wait_for ([&] { return r.done; }));
  EXPECT_EQ (r.call, nullptr);
  EXPECT_EQ (r.domain, MODEM_OFONO_ERRORS);
  EXPECT_EQ (r.code, MODEM_OFONO_ERROR_INVALID_FORMAT);
  // The log gives the full D-Bus name although the callback got a translated error, so the name
  // has to be found again from the domain and code.
  EXPECT_TRUE (
      was_logged ("call create request to \"+1\" failed: org.ofono.Error.InvalidFormat: bad number"));
}

TEST_F (CallTest, OtherCallsAreAnnouncedAfterTheOutstandingDial)
{
  // While the reply is outstanding, the service cannot tell whether a newly reported call is the
  // dialled one, so it has to hold back the announcement of +4421.
  control_void ("Hold", g_variant_new ("(s)", "Dial"));
  DialResult r;
  modem_call_request_dial (service, "+4420", 0, dial_done, &r);
  EXPECT_TRUE (wait_for ([] { return standin_count ("Dial") == 1; }));
  ModemCall *other = reported_call ("alerting", "+4421");
  ASSERT_NE (other, nullptr);
  settle ();
  EXPECT_TRUE (call_events.empty ());
  control_void ("Release", g_variant_new ("(s)", "Dial"));
  ASSERT_TRUE (wait_for ([&] { return r.done; }));
  settle ();
  // Only the other call is listed. The dialled one was handed to the callback and is not announced
  // as created.
  EXPECT_EQ (call_events,
      std::vector<std::string> ({ std::string ("created ") + modem_call_get_name (other) + " +4421" }));
}

TEST_F (CallTest, CancelledDialIsHungUpWithoutCallback)
{
  control_void ("Hold", g_variant_new ("(s)", "Dial"));
  DialResult r;
  ModemRequest *request = modem_call_request_dial (service, "+4430", 0, dial_done, &r);
  // The request must have left before it is cancelled. From then on the service may make the call,
  // so the reply is still needed to learn which call to hang up.
  EXPECT_TRUE (wait_for ([] { return standin_count ("Dial") == 1; }));
  modem_request_cancel (request);
  control_void ("Release", g_variant_new ("(s)", "Dial"));
  EXPECT_TRUE (wait_for ([] { return standin_count ("Hangup") == 1; }));
  settle ();
  EXPECT_FALSE (r.done);
}

// A dial cancelled a second time, by the application or by the service's
// disconnection, is still only marked: its reply still comes, the call it
// made is hung up, and the calls held back behind it are announced.
TEST_F (CallTest, DialCancelledTwiceIsStillHungUpWithoutCallback)
{
  // The disconnection comes second because the fixture's service cannot be used again after it.
  for (bool by_disconnection : { false, true })
    {
      SCOPED_TRACE (by_disconnection ? "cancelled, then the service disconnects" : "cancelled twice");
      control_void ("ClearLog");
      call_events.clear ();
      control_void ("Hold", g_variant_new ("(s)", "Dial"));
      DialResult r;
      ModemRequest *request = modem_call_request_dial (service, "+4431", 0, dial_done, &r);
      ASSERT_TRUE (wait_for ([] { return standin_count ("Dial") == 1; }));
      ModemCall *other = reported_call ("alerting", "+4432");
      ASSERT_NE (other, nullptr);
      // The name is copied because a disconnecting service gives up its calls, and the pointer
      // might not be valid afterwards.
      std::string other_name = modem_call_get_name (other);
      modem_request_cancel (request);
      if (by_disconnection)
        modem_oface_disconnect (MODEM_OFACE (service));
      else
        modem_request_cancel (request);
      control_void ("Release", g_variant_new ("(s)", "Dial"));
      EXPECT_TRUE (wait_for ([] { return standin_count ("Hangup") == 1; }));
      settle ();
      EXPECT_FALSE (r.done);
      // A disconnected service announces no new calls, so the events are looked at in the other
      // round only.
      if (!by_disconnection)
        {
          // The hung-up call then leaves; only the other one was created.
          ASSERT_FALSE (call_events.empty ());
          EXPECT_EQ (call_events[0], "created " + other_name + " +4432");
          EXPECT_EQ (std::count_if (call_events.begin (), call_events.end (),
                         [] (std::string const &e) { return e.rfind ("created ", 0) == 0; }),
              1);
        }
    }
}

TEST_F (CallTest, IncomingCallsAnswerAndRemoval)
{
  ModemCall *incoming = reported_call ("incoming", "+100");
  ASSERT_NE (incoming, nullptr);
  EXPECT_TRUE (modem_call_is_terminating (incoming));
  EXPECT_FALSE (modem_call_is_originating (incoming));
  std::string name = modem_call_get_name (incoming);
  std::string path = modem_call_get_path (incoming);
  EXPECT_EQ (call_events, std::vector<std::string> ({ "incoming " + name + " +100" }));

  Reply answered;
  EXPECT_NE (modem_call_request_answer (incoming, call_reply, &answered), nullptr);
  ASSERT_TRUE (wait_for ([&] { return answered.done; }));
  // -1 is the starting value of the code and shows that the callback got no error.
  EXPECT_EQ (answered.code, -1);
  EXPECT_TRUE (standin_got ("Answer " + path));
  EXPECT_TRUE (wait_for ([&] { return modem_call_is_active (incoming); }));

  ModemCall *waiting = reported_call ("waiting", "+200");
  ASSERT_NE (waiting, nullptr);
  Reply held;
  // With another call active, a waiting call is answered by HoldAndAnswer. That request goes to
  // the manager at /mc and not to the call's own path.
  modem_call_request_answer (waiting, call_reply, &held);
  ASSERT_TRUE (wait_for ([&] { return held.done; }));
  EXPECT_TRUE (standin_got ("HoldAndAnswer /mc"));

  // A call reported as already gone creates nothing.
  std::string gone = add_call ("/mc", "disconnected", "+300");
  settle ();
  EXPECT_EQ (modem_call_service_get_call (service, gone.c_str ()), nullptr);

  call_events.clear ();
  // The service drops the call on removal; this reference allows a look at its state afterwards.
  g_object_ref (incoming);
  Reply released;
  modem_call_request_release (incoming, call_reply, &released);
  ASSERT_TRUE (wait_for ([&] { return modem_call_service_get_call (service, path.c_str ()) == nullptr; }));
  EXPECT_TRUE (standin_got ("Hangup " + path));
  EXPECT_EQ (call_events, std::vector<std::string> ({ "removed " + name }));
  EXPECT_FALSE (modem_oface_is_connected (MODEM_OFACE (incoming)));
  g_object_unref (incoming);
}

TEST_F (CallTest, RequestErrorsAreTranslated)
{
  ModemCall *call = reported_call ("incoming", "+101");
  fail_next ("Answer", "org.ofono.Error.NotActive");
  Reply r;
  modem_call_request_answer (call, call_reply, &r);
  ASSERT_TRUE (wait_for ([&] { return r.done; }));
  EXPECT_EQ (r.domain, MODEM_OFONO_ERRORS);
  EXPECT_EQ (r.code, MODEM_OFONO_ERROR_NOT_ACTIVE);
}

TEST_F (CallTest, ConferenceSwapAndResume)
{
  ModemCall *held = modem_call_service_get_call (service, existing.c_str ());
  ModemCall *active = reported_call ("active", "+102");
  call_events.clear ();
  Reply conf;
  modem_call_request_conference (service, service_reply, &conf);
  ASSERT_TRUE (wait_for ([&] { return conf.done; }));
  EXPECT_TRUE (modem_call_is_member (held));
  EXPECT_TRUE (modem_call_is_member (active));

  Reply hangup, swap;
  modem_call_request_hangup_conference (service, service_reply, &hangup);
  // Sent without waiting for the hang-up. The two replies may come in either order, so the wait
  // below is for both.
  modem_call_service_swap_calls (service, service_reply, &swap);
  ASSERT_TRUE (wait_for ([&] { return hangup.done && swap.done; }));
  EXPECT_TRUE (standin_got ("HangupMultiparty /mc"));
  EXPECT_TRUE (standin_got ("SwapCalls /mc"));
  // Without a callback there is no request to hand back, so null is not a sign of failure here.
  EXPECT_EQ (modem_call_service_swap_calls (service, nullptr, nullptr), nullptr);

  static std::vector<guint> states;
  states.clear ();
  g_signal_connect (active, "state",
      G_CALLBACK (+[] (ModemCall *, guint state, gpointer) { states.push_back (state); }), nullptr);
  settle ();
  // The state changes from the swap have arrived by now; they are cleared so that only the effects
  // of the resume are recorded.
  states.clear ();
  call_events.clear ();
  modem_call_service_resume (service);
  // Resuming announces both calls again, the held one and the active one, while the state handler
  // sits on one of them and so runs once.
  EXPECT_EQ (call_events.size (), 2u);
  EXPECT_EQ (states.size (), 1u);
  EXPECT_TRUE (was_logged ("created [with state"));
}

TEST_F (CallTest, OperationsNeedAConnectedService)
{
  // Expected: the requests are made without a connected service or destination.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "assertion");
  // Never connected, although the fixture's service for the same path is: the state belongs to the
  // object and not to the path.
  auto *unconnected
      = MODEM_CALL_SERVICE (g_object_new (MODEM_TYPE_CALL_SERVICE, "object-path", "/mc", nullptr));
  logged.clear ();
  DialResult r;
  EXPECT_EQ (modem_call_request_dial (unconnected, "1", 0, dial_done, &r), nullptr);
  EXPECT_EQ (modem_call_request_conference (unconnected, service_reply, &r), nullptr);
  EXPECT_TRUE (was_logged ("self != NULL && modem_oface_is_connected (MODEM_OFACE (self))"));
  logged.clear ();
  EXPECT_EQ (modem_call_request_dial (service, nullptr, 0, dial_done, &r), nullptr);
  EXPECT_TRUE (was_logged ("destination != NULL"));
  g_object_unref (unconnected);
  // The refusals come before a message is made, so the service has seen no dial.
  EXPECT_EQ (standin_count ("Dial"), 0);
}

TEST_F (CallTest, DisconnectingTheServiceRemovesItsCalls)
{
  ModemCall *call = modem_call_service_get_call (service, existing.c_str ());
  g_object_ref (call);
  modem_oface_disconnect (MODEM_OFACE (service));
  EXPECT_EQ (modem_call_service_get_call (service, existing.c_str ()), nullptr);
  // The one event is the removal of the adopted call. The count must still be 1 after the incoming
  // call below.
  EXPECT_EQ (call_events.size (), 1u);
  EXPECT_FALSE (modem_oface_is_connected (MODEM_OFACE (call)));
  // Calls reported after that reach nobody.
  add_call ("/mc", "incoming", "+103");
  settle ();
  EXPECT_EQ (call_events.size (), 1u);
  g_object_unref (call);
}

TEST_F (Xefrond, FailedGetCallsFailsTheService)
{
  add_modem ("/mf", "{}");
  // The properties can still be read, but without the list of calls the service must not count as
  // connected. connect_oface returns after a failure too, so the state is checked here.
  fail_next ("GetCalls", "org.ofono.Error.Failed");
  auto *service = connect_oface<ModemCallService> (MODEM_TYPE_CALL_SERVICE, "/mf");
  EXPECT_FALSE (modem_oface_is_connected (MODEM_OFACE (service)));
}

// ---- Voice call objects ----

TEST_F (CallTest, StateFollowsTheOfonoState)
{
  ModemCall *call = dial ("+4440");
  ASSERT_NE (call, nullptr);
  static std::vector<guint> states;
  states.clear ();
  g_signal_connect (call, "state",
      G_CALLBACK (+[] (ModemCall *, guint state, gpointer) { states.push_back (state); }), nullptr);
  std::string path = modem_call_get_path (call);
  // One entry is expected from the four changes: the repeated state is no change, StartTime goes
  // to its own property, and Name has no property to go to.
  change_property (path.c_str (), "org.ofono.VoiceCall", "State", g_variant_new_string ("active"));
  change_property (path.c_str (), "org.ofono.VoiceCall", "State", g_variant_new_string ("active"));
  change_property (
      path.c_str (), "org.ofono.VoiceCall", "StartTime", g_variant_new_string ("2012-05-04T10:20:30"));
  change_property (path.c_str (), "org.ofono.VoiceCall", "Name", g_variant_new_string ("not mapped"));
  settle ();
  EXPECT_EQ (states, std::vector<guint> ({ MODEM_CALL_STATE_ACTIVE }));
  char *start = nullptr;
  g_object_get (call, "start-time", &start, nullptr);
  EXPECT_STREQ (start, "2012-05-04T10:20:30");
  g_free (start);
  // A state text the library does not know becomes MODEM_CALL_STATE_INVALID and is signalled like
  // another change, which makes the second entry.
  change_property (path.c_str (), "org.ofono.VoiceCall", "State", g_variant_new_string ("ringing sideways"));
  settle ();
  EXPECT_EQ (modem_call_get_state (call), MODEM_CALL_STATE_INVALID);
  EXPECT_EQ (states.size (), 2u);
}

TEST_F (CallTest, DtmfStringsAreNormalisedOrRefused)
{
  ModemCall *call = reported_call ("active", "+105");
  // SENT is what has to reach the service, or null if the string is refused; "255" is short for
  // 255 fives. Upper-case letters go out in lower case, and 255 characters is the longest string
  // taken.
  struct Case {
    std::string in;
    char const *sent;
  } const cases[] = {
    { "12ab*#", "12ab*#" },
    { "1A", "1a" },
    { "PpWwCD", "ppwwcd" },
    { "1x", nullptr },
    { "1e", nullptr },
    { std::string (255, '5'), "255" },
    { std::string (256, '6'), nullptr },
  };
  for (auto const &c : cases)
    {
      control_void ("ClearLog");
      Reply r;
      ModemRequest *request = modem_call_send_dtmf (call, c.in.c_str (), call_reply, &r);
      if (c.sent == nullptr)
        {
          EXPECT_EQ (request, nullptr) << c.in;
          continue;
        }
      ASSERT_NE (request, nullptr) << c.in;
      ASSERT_TRUE (wait_for ([&] { return r.done; }));
      std::string expect = strcmp (c.sent, "255") == 0 ? std::string (255, '5') : c.sent;
      EXPECT_TRUE (standin_got ("SendTones /mc " + expect)) << c.in;
    }
  // The log was cleared at the start of the last row, so that row has to be a refused one: a
  // string that is sent would be counted here.
  settle ();
  EXPECT_EQ (standin_count ("SendTones"), 0) << "refused strings are not sent";

  Reply started, stopped;
  // A single tone goes out as a string of one character. Both requests are made on the call but
  // are sent to the manager at /mc.
  modem_call_start_dtmf (call, '5', call_reply, &started);
  modem_call_stop_dtmf (call, call_reply, &stopped);
  ASSERT_TRUE (wait_for ([&] { return started.done && stopped.done; }));
  EXPECT_TRUE (standin_got ("SendTones /mc 5"));
  EXPECT_TRUE (standin_got ("StopTones /mc"));
  EXPECT_EQ (stopped.code, -1);
}

TEST_F (CallTest, HoldOnlyWhereTheStateAllowsIt)
{
  ModemCall *held = modem_call_service_get_call (service, existing.c_str ());
  ModemCall *active = reported_call ("active", "+106");
  // Holding a held call or resuming an active one gives null at once, without a request.
  EXPECT_EQ (modem_call_request_hold (held, TRUE, call_reply, nullptr), nullptr);
  EXPECT_EQ (modem_call_request_hold (active, FALSE, call_reply, nullptr), nullptr);
  settle ();
  EXPECT_EQ (standin_count ("SwapCalls"), 0);
  Reply hold, unhold;
  // Hold and unhold are both sent as SwapCalls, which exchanges the held and the active calls.
  // That is why the state is checked first: a needless request would bring about the opposite of
  // what was asked.
  EXPECT_NE (modem_call_request_hold (active, TRUE, call_reply, &hold), nullptr);
  ASSERT_TRUE (wait_for ([&] { return hold.done; }));
  EXPECT_EQ (standin_count ("SwapCalls"), 1);
  // The stand-in swapped the two calls.
  ASSERT_TRUE (wait_for ([&] { return modem_call_is_held (active); }));
  EXPECT_NE (modem_call_request_hold (active, FALSE, call_reply, &unhold), nullptr);
  ASSERT_TRUE (wait_for ([&] { return unhold.done; }));
  EXPECT_EQ (standin_count ("SwapCalls"), 2);
}

TEST_F (CallTest, SplitSendsPrivateChatForTheCall)
{
  ModemCall *active = reported_call ("active", "+107");
  // PrivateChat takes one call out of a conference, so there has to be a conference before the
  // split.
  Reply conf;
  modem_call_request_conference (service, service_reply, &conf);
  ASSERT_TRUE (wait_for ([&] { return conf.done; }));
  Reply split;
  ASSERT_NE (modem_call_request_split (active, call_reply, &split), nullptr);
  ASSERT_TRUE (wait_for ([&] { return split.done; }));
  EXPECT_EQ (split.code, -1);
  EXPECT_TRUE (standin_got (std::string ("PrivateChat /mc ") + modem_call_get_path (active)));
}

TEST (ModemCallObject, StatesNamesHandlersAndProperties)
{
  // Expected: the cause type admits only 0, and 1 is set on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "property 'causetype'");
  // Expected: a request of a call that is not connected.
  test_support::ExpectedLog provoked2 (G_LOG_LEVEL_CRITICAL, "modem_oface_is_connected");
  // Names are compared with regard to case, so "Active" is as unknown as a null name and both give
  // MODEM_CALL_STATE_INVALID.
  EXPECT_EQ (modem_call_state_from_ofono_state ("alerting"), MODEM_CALL_STATE_ALERTING);
  EXPECT_EQ (modem_call_state_from_ofono_state ("disconnected"), MODEM_CALL_STATE_DISCONNECTED);
  EXPECT_EQ (modem_call_state_from_ofono_state (nullptr), MODEM_CALL_STATE_INVALID);
  EXPECT_EQ (modem_call_state_from_ofono_state ("Active"), MODEM_CALL_STATE_INVALID);
  EXPECT_STREQ (modem_call_get_state_name (MODEM_CALL_STATE_WAITING), "WAITING");
  EXPECT_STREQ (modem_call_get_state_name (8), "UNKNOWN");
  EXPECT_STREQ (modem_call_get_state_name (-1), "UNKNOWN");
  EXPECT_STREQ (modem_call_get_name (nullptr), "<nil>");
  EXPECT_STREQ (modem_call_property_mapper ("LineIdentification"), "remote");
  EXPECT_EQ (modem_call_property_mapper ("Emergency"), nullptr);

  // Never connected, which is enough for the name, the handler and the local properties; a request
  // is refused at the end. The name is the last part of the path.
  auto *call = MODEM_CALL (g_object_new (MODEM_TYPE_CALL, "object-path", "/modem0/call1", nullptr));
  EXPECT_STREQ (modem_call_get_name (call), "call1");
  EXPECT_TRUE (modem_call_has_path (call, "/modem0/call1"));
  EXPECT_FALSE (modem_call_has_path (call, nullptr));

  // Just the addresses of these two serve as handlers, so they need no values.
  int a, b;
  // A free call takes the first handler offered. After that the same one is accepted again and
  // another is refused, until null sets the call free.
  EXPECT_TRUE (modem_call_try_set_handler (call, &a));
  EXPECT_FALSE (modem_call_try_set_handler (call, &b));
  EXPECT_TRUE (modem_call_try_set_handler (call, &a));
  EXPECT_TRUE (modem_call_try_set_handler (call, nullptr));
  EXPECT_TRUE (modem_call_try_set_handler (call, &b));
  EXPECT_EQ (modem_call_get_handler (call), &b);
  EXPECT_FALSE (modem_call_try_set_handler (nullptr, &a));

  logged.clear ();
  // The rejected value leaves the property at 0. The variable starts at 9, so the 0 has to come
  // from reading the property.
  g_object_set (call, "causetype", 1u, nullptr);
  guint causetype = 9;
  g_object_get (call, "causetype", &causetype, nullptr);
  EXPECT_EQ (causetype, 0u);
  // The two directions exclude each other: setting one clears the other, in both orders.
  g_object_set (call, "originating", TRUE, nullptr);
  g_object_set (call, "terminating", TRUE, nullptr);
  EXPECT_FALSE (modem_call_is_originating (call));
  g_object_set (call, "originating", TRUE, nullptr);
  EXPECT_FALSE (modem_call_is_terminating (call));

  logged.clear ();
  EXPECT_EQ (modem_call_request_release (call, nullptr, nullptr), nullptr);
  EXPECT_TRUE (was_logged ("self != NULL && modem_oface_is_connected (MODEM_OFACE (self))"));
  g_object_unref (call);
}

TEST (ModemCallObject, ErrorsFromCauses)
{
  // Type 1 leads to the network errors, types 2 and 3 to the call errors. An unknown cause becomes
  // 127 with type 1 and 26 otherwise, and the message keeps the original numbers, as in "Error 200
  // with type 1". A cause of 0 gives "None" whatever the type.
  struct Case {
    guint causetype, cause;
    char const *prefix;
    GQuark domain;
    int code;
    char const *message;
  } const cases[] = {
    { 1, 17, nullptr, MODEM_CALL_NET_ERRORS, 17, "User Busy" },
    { 1, 3, "Dial", MODEM_CALL_NET_ERRORS, 3, "Dial: No Route To Destination Error" },
    { 1, 200, nullptr, MODEM_CALL_NET_ERRORS, 127, "Error 200 with type 1" },
    { 1, 127, nullptr, MODEM_CALL_NET_ERRORS, 127, "Error Cause Not Known Because of Interworking" },
    { 5, 3, nullptr, MODEM_CALL_ERRORS, 26, "Error 3 with type 5" },
    { 2, 9, nullptr, MODEM_CALL_ERRORS, 9, "Invalid Address Error" },
    { 3, 2, "Hangup", MODEM_CALL_ERRORS, 2, "Hangup: Release By User" },
    { 3, 99, nullptr, MODEM_CALL_ERRORS, 26, "Error 99 with type 3" },
    { 1, 0, nullptr, MODEM_CALL_ERRORS, 0, "None" },
    { 7, 0, "X", MODEM_CALL_ERRORS, 0, "X: None" },
  };
  for (auto const &c : cases)
    {
      GError *error = modem_call_new_error (c.causetype, c.cause, c.prefix);
      EXPECT_EQ (error->domain, c.domain) << c.message;
      EXPECT_EQ (error->code, c.code) << c.message;
      EXPECT_STREQ (error->message, c.message);
      g_error_free (error);
    }
}

TEST (ModemCallObject, EventTonesForStatesAndErrors)
{
  // For state 7 the type matters as much as the cause: cause 2 gives -1 with type 2 and 257 with
  // type 3. A negative result can be passed on to modem_tones_start, which then just stops the
  // current tone.
  struct Case {
    guint state, causetype, cause;
    int tone;
  } const cases[] = {
    { 7, 1, 17, 72 },
    { 7, 2, 2, -1 },
    { 7, 3, 2, 257 },
    { 2, 0, 0, 70 },
    { 6, 0, 0, -1 },
    { 1, 0, 0, -2 },
    { 5, 0, 0, -2 },
    { 7, 1, 16, 257 },
    { 7, 1, 30, -1 },
    { 7, 1, 34, 73 },
    { 7, 1, 58, 73 },
    { 7, 1, 18, 74 },
    { 7, 1, 59, 74 },
    { 7, 2, 3, -1 },
    { 7, 3, 3, 74 },
    { 7, 0, 11, 73 },
    { 7, 0, 19, 72 },
    { 7, 0, 40, 74 },
    { 0, 0, 0, -1 },
    { 9, 0, 0, -1 },
  };
  for (auto const &c : cases)
    EXPECT_EQ (modem_call_event_tone (c.state, c.causetype, c.cause), c.tone)
        << c.state << "/" << c.causetype << "/" << c.cause;

  EXPECT_EQ (modem_call_error_tone (nullptr), -1);
  // A GError has no cause type, so its domain decides: code 2 gives 257 among the call errors and
  // 74 among the oFono errors.
  struct ErrorCase {
    GQuark domain;
    int code;
    int tone;
  } const errors[] = {
    { MODEM_CALL_NET_ERRORS, 34, 73 },
    { MODEM_CALL_NET_ERRORS, 100, 74 },
    { MODEM_CALL_NET_ERRORS, 17, 72 },
    { MODEM_CALL_ERRORS, 2, 257 },
    { MODEM_CALL_ERRORS, 18, 72 },
    { MODEM_OFONO_ERRORS, 2, 74 },
  };
  for (auto const &e : errors)
    {
      GError *error = g_error_new_literal (e.domain, e.code, "x");
      EXPECT_EQ (modem_call_error_tone (error), e.tone) << e.code;
      g_error_free (error);
    }
}

// ---- SMS, SIM and radio settings ----

TEST (ModemSmsAddress, ValidationReasons)
{
  // The reason is looked for inside a longer message that quotes the address. A leading "+" does
  // not count towards the length: it may be followed by 20 digits, while 21 digits are too long.
  // Letters are refused, unlike in a call address.
  struct Case {
    char const *address;
    char const *reason;
  } const cases[] = {
    { "+1234", nullptr },
    { "+", "too short" },
    { "", "too short" },
    { "0401-234", "invalid character" },
    { "abc", "invalid character" },
    { "123456789012345678901", "too long" },
    { "+12345678901234567890", nullptr },
    { "++1", "invalid character" },
    { nullptr, "NULL" },
  };
  for (auto const &c : cases)
    {
      char const *label = c.address ? c.address : "(null)";
      EXPECT_EQ (modem_sms_is_valid_address (c.address), c.reason == nullptr) << label;
      GError *error = nullptr;
      EXPECT_EQ (modem_sms_validate_address (c.address, &error), c.reason == nullptr) << label;
      if (c.reason == nullptr)
        {
          EXPECT_EQ (error, nullptr);
          continue;
        }
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, MODEM_SMS_ERRORS);
      EXPECT_EQ (error->code, MODEM_SMS_ERROR_INVALID_PARAMETER);
      EXPECT_NE (strstr (error->message, c.reason), nullptr) << error->message;
      g_error_free (error);
    }
  GError *error = nullptr;
  modem_sms_validate_address ("abc", &error);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Invalid SMS address \"abc\": invalid character");
  g_error_free (error);
  // The assignment inside the argument keeps the new error so that it can be freed below; the
  // previous one has just been freed.
  EXPECT_TRUE (modem_sms_service_is_error_serious (error = g_error_new_literal (MODEM_SMS_ERRORS, 1, "x")));
  g_error_free (error);
  EXPECT_FALSE (modem_sms_service_is_error_serious (nullptr));
}

TEST (ModemSmsTime, OffsetIsNotApplied)
{
  struct tm expect;
  memset (&expect, 0, sizeof expect);
  expect.tm_year = 2012 - 1900;
  // Months count from 0, so this is May, just as the year counts from 1900.
  expect.tm_mon = 4;
  expect.tm_mday = 4;
  expect.tm_hour = 10;
  expect.tm_min = 20;
  expect.tm_sec = 30;
  expect.tm_isdst = 0;
  time_t local = mktime (&expect);
  // mktime takes the fields as local time, and the offset in the text is left aside. The two texts
  // name moments ten hours apart and still give the same result.
  EXPECT_EQ (modem_sms_parse_time ("2012-05-04T10:20:30+0200"), local);
  EXPECT_EQ (modem_sms_parse_time ("2012-05-04T10:20:30-0800"), local);
  // A text that stops matching keeps the fields read so far.
  expect.tm_hour = expect.tm_min = expect.tm_sec = 0;
  // The earlier mktime call may have changed the struct to what applies locally, so the flag is
  // set again.
  expect.tm_isdst = 0;
  EXPECT_EQ (modem_sms_parse_time ("2012-05-04Tnoon"), mktime (&expect));
}

namespace {

struct Message {
  std::string kind, text, sender;
};
std::vector<Message> messages;

// A message without a "Sender" entry is recorded with an empty one. TEXT and the sender are
// copied, so nothing borrowed is kept after the callback.
void
record_message (ModemSMSService *, char const *text, GHashTable *info, gpointer kind)
{
  std::string sender;
  if (auto *v = static_cast<GValue *> (g_hash_table_lookup (info, "Sender")))
    sender = g_value_get_string (v);
  messages.push_back ({ static_cast<char const *> (kind), text, sender });
}

// Sends from /ms, so a case needs a modem of that path. KIND and TEXT are filled in as values by
// "%s" and need no quoting, unlike the texts given to add_modem.
void
emit_message (char const *kind, char const *text)
{
  control_void (
      "EmitMessage", g_variant_new_parsed ("(@o '/ms', %s, %s, {'Sender': <'+35850'>})", kind, text));
}

} // namespace

TEST_F (Xefrond, SmsMessagesReachTheServiceOnlyWhileConnected)
{
  messages.clear ();
  add_modem ("/ms", "{}");
  set_properties ("/ms", "org.ofono.MessageManager", "{'ServiceCenterAddress': <'+358001'>}");
  // Made by hand, because connect_oface would wait for a connection that this case holds back.
  auto *sms = MODEM_SMS_SERVICE (g_object_new (MODEM_TYPE_SMS_SERVICE, "object-path", "/ms", nullptr));
  objects.push_back (G_OBJECT (sms));
  // The handlers are connected before the service is, so a message let through too early would be
  // recorded.
  modem_sms_connect_to_incoming_message (sms, record_message, const_cast<char *> ("incoming"));
  modem_sms_connect_to_immediate_message (sms, record_message, const_cast<char *> ("immediate"));
  EXPECT_EQ (modem_sms_service_time_connected (sms), 0);

  control_void ("Hold", g_variant_new ("(s)", "GetMessages"));
  // Taken before the connection starts, as a lower bound for the time the service reports.
  time_t before = time (nullptr);
  modem_oface_connect (MODEM_OFACE (sms));
  // The service has asked for its messages but has no answer, so it is not connected yet. A
  // message that arrives in this gap must not be passed on.
  EXPECT_TRUE (wait_for ([] { return standin_count ("GetMessages") == 1; }));
  emit_message ("IncomingMessage", "too early");
  settle ();
  EXPECT_TRUE (messages.empty ());
  control_void ("Release", g_variant_new ("(s)", "GetMessages"));
  ASSERT_TRUE (wait_for ([sms] { return modem_oface_is_connected (MODEM_OFACE (sms)); }));
  EXPECT_GE (modem_sms_service_time_connected (sms), before);
  char *centre = nullptr;
  g_object_get (sms, "service-centre", &centre, nullptr);
  EXPECT_STREQ (centre, "+358001");
  g_free (centre);

  // 80 characters, to show that a longer text reaches the handler whole.
  std::string long_text (80, 'x');
  emit_message ("IncomingMessage", long_text.c_str ());
  emit_message ("ImmediateMessage", "flash");
  settle ();
  ASSERT_EQ (messages.size (), 2u);
  EXPECT_EQ (messages[0].kind, "incoming");
  EXPECT_EQ (messages[0].text, long_text);
  EXPECT_EQ (messages[0].sender, "+35850");
  EXPECT_EQ (messages[1].kind, "immediate");
  EXPECT_EQ (messages[1].text, "flash");

  modem_oface_disconnect (MODEM_OFACE (sms));
  emit_message ("IncomingMessage", "too late");
  settle ();
  EXPECT_EQ (messages.size (), 2u);
  EXPECT_EQ (modem_sms_service_time_connected (nullptr), 0);
}

TEST_F (Xefrond, SmsSendingAndSettings)
{
  add_modem ("/ms", "{}");
  auto *sms = connect_oface<ModemSMSService> (MODEM_TYPE_SMS_SERVICE, "/ms");
  ASSERT_TRUE (modem_oface_is_connected (MODEM_OFACE (sms)));

  struct Sent {
    bool done = false;
    std::string path, destination;
    bool failed = false;
  };
  // The plus sign turns the lambda into a plain function pointer, which the C interface needs. It
  // can capture nothing, so the result goes through DATA.
  auto sent_cb
      = +[] (ModemSMSService *, ModemRequest *request, char *path, GError const *error, gpointer data) {
          auto *s = static_cast<Sent *> (data);
          s->done = true;
          s->failed = error != nullptr;
          s->path = path ? path : "";
          // The library keeps the destination on the request, and it can still be read there while
          // the callback runs, for a failed sending as well.
          s->destination = static_cast<char const *> (modem_request_get_data (request, "destination"));
          // The path belongs to the callback, which has to free it. It is null after an error, and
          // g_free accepts that.
          g_free (path);
        };
  Sent ok;
  ASSERT_NE (modem_sms_request_send (sms, "+35840", "hello there", sent_cb, &ok), nullptr);
  ASSERT_TRUE (wait_for ([&] { return ok.done; }));
  EXPECT_FALSE (ok.failed);
  EXPECT_EQ (ok.destination, "+35840");
  EXPECT_EQ (ok.path.rfind ("/ms/message_", 0), 0u) << ok.path;
  EXPECT_TRUE (standin_got ("SendMessage /ms +35840 hello there"));

  fail_next ("SendMessage", "org.ofono.Error.InvalidFormat");
  Sent bad;
  modem_sms_request_send (sms, "+1", "x", sent_cb, &bad);
  ASSERT_TRUE (wait_for ([&] { return bad.done; }));
  EXPECT_TRUE (bad.failed);
  EXPECT_EQ (bad.path, "");

  // Without a callback null is returned, but the message is still sent; the last check of the case
  // waits for it.
  EXPECT_EQ (modem_sms_request_send (sms, "+2", "no reply wanted", nullptr, nullptr), nullptr);

  Reply centre, reports;
  auto reply = +[] (ModemSMSService *, ModemRequest *, GError const *error, gpointer data) {
    call_reply (nullptr, nullptr, error, data);
  };
  modem_sms_set_sc_address (sms, "+358002", reply, &centre);
  modem_sms_set_srr (sms, TRUE, reply, &reports);
  ASSERT_TRUE (wait_for ([&] { return centre.done && reports.done; }));
  EXPECT_TRUE (standin_got ("SetProperty /ms ServiceCenterAddress +358002"));
  EXPECT_TRUE (standin_got ("SetProperty /ms UseDeliveryReports True"));
  // The stand-in announces the change, which the mirror picks up.
  EXPECT_TRUE (wait_for ([sms] {
    char *c = nullptr;
    g_object_get (sms, "service-centre", &c, nullptr);
    bool same = g_strcmp0 (c, "+358002") == 0;
    g_free (c);
    return same;
  }));
  EXPECT_TRUE (wait_for ([] { return standin_count ("SendMessage /ms +2") == 1; }));
}

TEST_F (Xefrond, SimAndRadioSettingsMirrorTheirProperties)
{
  add_modem ("/mr", "{}");
  // "Other" has no property to go to and must be passed over without making the connection fail.
  set_properties ("/mr", "org.ofono.RadioSettings",
      "{'TechnologyPreference': <'umts'>, 'GsmBand': <'900'>, 'UmtsBand': <'2100'>,"
      " 'FastDormancy': <true>, 'Other': <'x'>}");
  set_properties ("/mr", "org.ofono.SimManager", "{'SubscriberIdentity': <'24405'>, 'Present': <true>}");
  // Only properties are read from this object, so a plain GObject pointer is enough.
  auto *radio = connect_oface<GObject> (MODEM_TYPE_RADIO_SETTINGS, "/mr");
  auto *sim = connect_oface<ModemSIMService> (MODEM_TYPE_SIM_SERVICE, "/mr");
  ASSERT_TRUE (modem_oface_is_connected (MODEM_OFACE (radio)));
  ASSERT_TRUE (modem_oface_is_connected (MODEM_OFACE (sim)));

  char *tech, *gsm, *umts;
  gboolean dormancy;
  g_object_get (radio, "technology-preference", &tech, "gsm-band", &gsm, "umts-band", &umts, "fast-dormancy",
      &dormancy, nullptr);
  EXPECT_STREQ (tech, "umts");
  EXPECT_STREQ (gsm, "900");
  EXPECT_STREQ (umts, "2100");
  EXPECT_TRUE (dormancy);
  g_free (tech), g_free (gsm), g_free (umts);

  change_property ("/mr", "org.ofono.RadioSettings", "TechnologyPreference", g_variant_new_string ("lte"));
  EXPECT_TRUE (wait_for ([radio] {
    char *t = nullptr;
    g_object_get (radio, "technology-preference", &t, nullptr);
    bool same = g_strcmp0 (t, "lte") == 0;
    g_free (t);
    return same;
  }));

  EXPECT_STREQ (modem_sim_get_imsi (sim), "24405");
  // The state does not follow oFono: it is 0 although "Present" is true, and changes when it is
  // set locally.
  EXPECT_EQ (modem_sim_get_state (sim), 0u);
  g_object_set (sim, "state", 4u, nullptr);
  EXPECT_EQ (modem_sim_get_state (sim), 4u);
  EXPECT_EQ (modem_sim_get_state (nullptr), 0u);
  EXPECT_EQ (modem_sim_get_imsi (nullptr), nullptr);
  change_property ("/mr", "org.ofono.SimManager", "SubscriberIdentity", g_variant_new_string ("24406"));
  EXPECT_TRUE (wait_for ([sim] { return g_strcmp0 (modem_sim_get_imsi (sim), "24406") == 0; }));
  // Dispose runs while the fixture still holds its reference, so the object remains readable and
  // has to report the state as 0 again.
  g_object_run_dispose (G_OBJECT (sim));
  EXPECT_EQ (modem_sim_get_state (sim), 0u);
}

// ---- Event tones ----

namespace {

std::vector<guint> stopped_sources;

// Notes the ids in the order in which the notifys come, so that cases can check which tone was
// reported and how often.
void
tone_stopped (ModemTones *, guint source, gpointer)
{
  stopped_sources.push_back (source);
}

} // namespace

class TonesTest : public Xefrond {
protected:
  void
  SetUp () override
  {
    Xefrond::SetUp ();
    stopped_sources.clear ();
    // A new object for each case, so that the ids start at 1 again and no tone is left over.
    tones = MODEM_TONES (g_object_new (MODEM_TYPE_TONES, nullptr));
  }

  void
  TearDown () override
  {
    if (tones)
      g_object_unref (tones);
    Xefrond::TearDown ();
  }

  // Waits until the stand-in has seen LINE.
  bool
  sent (std::string const &line)
  {
    return wait_for ([&] { return standin_got (line); });
  }

  ModemTones *tones = nullptr;
};

// A string literal, so that the compiler joins it with the literals on either side.
#define TONES_PATH "/com/Nokia/Telephony/Tones"

TEST_F (TonesTest, StartSendsTheEventWithTheBaseVolume)
{
  int volume = 0;
  g_object_get (tones, "volume", &volume, nullptr);
  EXPECT_EQ (volume, -9);
  EXPECT_EQ (modem_tones_start (tones, 70, 0), 1u);
  EXPECT_TRUE (sent ("StartEventTone " TONES_PATH " 70 -9 0"));
  // Right after the start the answer is still at least 1, since 0 would mean that the tone is not
  // playing.
  EXPECT_GE (modem_tones_is_playing (tones, 0), 1u);
  EXPECT_GE (modem_tones_is_playing (tones, 1), 1u);
  EXPECT_EQ (modem_tones_playing_event (tones, 1), 70);
  EXPECT_EQ (modem_tones_start (tones, 71, 0), 2u);
  EXPECT_EQ (modem_tones_is_playing (tones, 1), 0u) << "the first tone was stopped by the second";
  EXPECT_EQ (modem_tones_playing_event (tones, 1), -1);
  EXPECT_EQ (modem_tones_playing_event (tones, 0), 71);
}

TEST_F (TonesTest, VolumeIsClamped)
{
  // The lines show the sum with the base of -9, kept within -63 and 0: -60 makes -69 and is raised
  // to -63, 20 makes 11 and is cut to 0, and 4 gives -5.
  struct Case {
    int volume;
    char const *line;
  } const cases[] = {
    { -60, "StartEventTone " TONES_PATH " 1 -63 0" },
    { 20, "StartEventTone " TONES_PATH " 2 0 0" },
    { 4, "StartEventTone " TONES_PATH " 3 -5 0" },
  };
  // A separate event for each row, so that a row cannot be satisfied by the line of another.
  int event = 1;
  for (auto const &c : cases)
    {
      modem_tones_start_full (tones, event++, c.volume, 0, nullptr, nullptr);
      EXPECT_TRUE (sent (c.line)) << c.line;
    }
}

TEST_F (TonesTest, StoppingNotifiesAfterTheReply)
{
  guint source = modem_tones_start_full (tones, 72, 0, 0, tone_stopped, nullptr);
  modem_tones_stop (tones, source + 1);
  EXPECT_EQ (modem_tones_playing_event (tones, 0), 72) << "another id changes nothing";
  modem_tones_stop (tones, source);
  EXPECT_EQ (modem_tones_is_playing (tones, 0), 0u);
  // The main loop has not run since the stop, so the reply cannot have been handled yet.
  EXPECT_TRUE (stopped_sources.empty ()) << "the notify waits for the reply";
  ASSERT_TRUE (wait_for ([] { return !stopped_sources.empty (); }));
  EXPECT_EQ (stopped_sources, std::vector<guint> ({ source }));
  EXPECT_EQ (standin_count ("StopTone"), 1);

  // Without a notify nothing is sent.
  modem_tones_start (tones, 73, 0);
  modem_tones_stop (tones, 0);
  modem_tones_start (tones, 74, 0);
  // Messages on one connection keep their order. Once the line for 74 is logged, a StopTone sent
  // before it would be there too, so the count is final.
  EXPECT_TRUE (sent ("StartEventTone " TONES_PATH " 74 -9 0"));
  EXPECT_EQ (standin_count ("StopTone"), 1);

  // A negative event stops the current tone and starts none.
  modem_tones_start_full (tones, 75, 0, 0, tone_stopped, nullptr);
  // The duration of 100 does not matter, because a negative event returns before a timer is set.
  // The stopped tone had a notify, which makes the second report.
  EXPECT_EQ (modem_tones_start (tones, -1, 100), 0u);
  EXPECT_EQ (modem_tones_playing_event (tones, 0), -1);
  ASSERT_TRUE (wait_for ([] { return stopped_sources.size () == 2; }));
}

TEST_F (TonesTest, FailedStopStillNotifies)
{
  fail_next ("StopTone", "org.ofono.Error.Failed");
  guint source = modem_tones_start_full (tones, 5, 0, 0, tone_stopped, nullptr);
  modem_tones_stop (tones, 0);
  // The notify tells that the tone is over on this side, whatever the service answered.
  ASSERT_TRUE (wait_for ([] { return !stopped_sources.empty (); }));
  EXPECT_EQ (stopped_sources[0], source);
}

TEST_F (TonesTest, Event257IsCutTo1200Milliseconds)
{
  // 5000 ms are asked for and 1200 are sent. The local timer is cut as well, so the tone ends and
  // notifies without being stopped by the case.
  guint source = modem_tones_start_full (tones, 257, 0, 5000, tone_stopped, nullptr);
  EXPECT_TRUE (sent ("StartEventTone " TONES_PATH " 257 -9 1200"));
  ASSERT_TRUE (wait_for ([] { return !stopped_sources.empty (); }));
  EXPECT_EQ (stopped_sources, std::vector<guint> ({ source }));
  EXPECT_EQ (modem_tones_is_playing (tones, 0), 0u);
}

TEST_F (TonesTest, UserConnectionHoldsBackNetworkEvents)
{
  modem_tones_user_connection (tones, TRUE);
  // Events 5 and 256 lie on either side of the held back range from 16 to 255 and are sent at
  // once. 72 lies inside it: it gets an id and is tracked but does not reach the service.
  modem_tones_start (tones, 5, 0);
  EXPECT_TRUE (sent ("StartEventTone " TONES_PATH " 5 -9 0"));
  guint source = modem_tones_start (tones, 72, 1000);
  EXPECT_EQ (modem_tones_playing_event (tones, source), 72);
  modem_tones_start (tones, 256, 0);
  EXPECT_TRUE (sent ("StartEventTone " TONES_PATH " 256 -9 0"));
  // 256 was started after 72 and its line is in the log, so a line for 72 would have to be there
  // by now.
  EXPECT_EQ (standin_count ("StartEventTone " TONES_PATH " 72"), 0);

  // A new start sets the elapsed time back to zero; this is the tone whose remainder is sent
  // below.
  source = modem_tones_start (tones, 72, 1000);
  // Let part of the tone go by; the main loop keeps running meanwhile.
  bool waited = false;
  g_timeout_add (
      300,
      +[] (gpointer data) -> gboolean {
        *static_cast<bool *> (data) = true;
        return G_SOURCE_REMOVE;
      },
      &waited);
  ASSERT_TRUE (wait_for ([&] { return waited; }));
  modem_tones_user_connection (tones, FALSE);
  settle ();
  unsigned resent = 0;
  // The prefix fixes event and volume, which leaves the duration as the last number of the line.
  for (auto const &line : standin_log ())
    if (line.rfind ("StartEventTone " TONES_PATH " 72 -9 ", 0) == 0)
      resent = std::stoul (line.substr (line.rfind (' ') + 1));
  // At least 300 of the 1000 ms have gone by, so at most 700 are left. A remainder of 0 must not
  // be sent, as the service would take it for a tone without end.
  EXPECT_GT (resent, 0u);
  EXPECT_LE (resent, 700u);
  EXPECT_EQ (modem_tones_playing_event (tones, source), 72);

  // Up again: the playing tone is stopped at the service, still tracked.
  control_void ("ClearLog");
  modem_tones_user_connection (tones, TRUE);
  EXPECT_TRUE (sent ("StopTone " TONES_PATH));
  EXPECT_EQ (modem_tones_playing_event (tones, source), 72);
}

TEST_F (TonesTest, DisposeStopsAndRefusesFurtherCalls)
{
  // Expected: calls after dispose are refused.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "dispose_has_run");
  modem_tones_start_full (tones, 6, 0, 0, tone_stopped, nullptr);
  // Runs dispose without giving up the reference, so the calls below still have a live object to
  // be refused by.
  g_object_run_dispose (G_OBJECT (tones));
  logged.clear ();
  EXPECT_EQ (modem_tones_start (tones, 7, 0), 0u);
  EXPECT_TRUE (was_logged ("!priv->dispose_has_run"));
  modem_tones_stop (tones, 0);
  // Stopping has a check of its own, because dispose itself stops the tone and must get past it.
  EXPECT_TRUE (was_logged ("priv->dispose_has_run <= 1"));
  modem_tones_user_connection (tones, TRUE);
  EXPECT_TRUE (was_logged ("!self->priv->dispose_has_run"));
  settle ();
  EXPECT_TRUE (stopped_sources.empty ()) << "a cancelled stop notifies nobody";
}

TEST_F (Xefrond, ObjectWithoutProxyNeverConnects)
{
  // Expected: the object is made without its proxy on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "without dbus-proxy");
  logged.clear ();
  // The text is no valid D-Bus object path, so no proxy can be made for it. The object exists all
  // the same and has to refuse its work later.
  auto *sms = MODEM_OFACE (g_object_new (MODEM_TYPE_SMS_SERVICE, "object-path", "not a path", nullptr));
  EXPECT_TRUE (was_logged ("object created without dbus-proxy", G_LOG_LEVEL_WARNING));
  EXPECT_TRUE (was_logged ("object created without dbus-proxy set", G_LOG_LEVEL_WARNING));
  static int results;
  results = 0;
  g_signal_connect (sms, "connected", G_CALLBACK (+[] (ModemOface *, gboolean ok, gpointer) {
    EXPECT_FALSE (ok);
    results++;
  }),
      nullptr);
  EXPECT_FALSE (modem_oface_connect (sms));
  // The failure is signalled during the connect call itself, without the main loop running, so
  // handlers have to be connected beforehand.
  EXPECT_EQ (results, 1);
  EXPECT_FALSE (modem_oface_is_connected (sms));
  EXPECT_EQ (modem_sms_request_send (MODEM_SMS_SERVICE (sms), "+1", "x", nullptr, nullptr), nullptr);
  g_object_unref (sms);
}
