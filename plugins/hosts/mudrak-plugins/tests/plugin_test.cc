// The plug-in interfaces: registration, the porter-available signal, and the
// checks and fall-backs of the wrapper functions, against small test
// implementations.
#include <mudrak-plugins/caps-channel-manager.h>
#include <mudrak-plugins/debug.h>
#include <mudrak-plugins/plugin.h>

#include <muvex/muvex-porter.h>

#include <gtest/gtest.h>
#include "implementation-type.h"
#include "log-capture.h"
#include "main-loop.h"

#include <string>

using test_support::register_implementation_type;

namespace {

// Checks the plug-in wrapper functions against small GObject classes that fill in different
// subsets of the interface members, so both the normal paths and the fall-backs for null members
// are reached. A type function registers its class once, and an interface init function fills the
// vtable when the class is set up. Sidecar creation goes through a helper that starts the
// asynchronous wrapper, runs the main loop until the callback has stored a result, and hands that
// result to the test. Messages that the library logs are captured for as long as a LogCapture
// object is in scope.
const gchar *const full_sidecars[] = { "org.example.Sidecar", nullptr };
// The entry with a null name ends the list; a lookup for an absent status such as "away" needs it
// to stop.
const TpPresenceStatusSpec full_statuses[] = {
  { "hidden", TP_CONNECTION_PRESENCE_TYPE_HIDDEN, TRUE, nullptr, nullptr, nullptr },
  { nullptr, TP_CONNECTION_PRESENCE_TYPE_UNSET, FALSE, nullptr, nullptr, nullptr },
};
// Pairs a presence status with a privacy list, in that order: looking up the list "invisible"
// gives the status "hidden". The pair of nulls ends the map.
const MudrakPluginPrivacyListMap full_privacy[] = { { "hidden", "invisible" }, { nullptr, nullptr } };

/* A sidecar without get_immutable_properties.  */
GType test_sidecar_get_type ();
void
test_sidecar_iface_init (gpointer g_iface, gpointer)
{
  static_cast<MudrakSidecarInterface *> (g_iface)->interface = "org.example.Sidecar";
}
GType
test_sidecar_get_type ()
{
  // The function-local static registers the type on the first call and returns the same GType
  // later; GObject refuses to register a second type under the same name. The other type functions
  // here work the same way.
  static const GType type
      = register_implementation_type ("TestSidecar", MUDRAK_TYPE_SIDECAR, test_sidecar_iface_init);
  return type;
}

/* A plug-in with everything; its sidecar creation answers a TestSidecar
 * that the task keeps.  */
GType full_plugin_get_type ();

// Completes at once, but the task reports back through the main context, so the callback runs only
// after this function has returned.
void
full_create_sidecar_async (MudrakPlugin *plugin, const gchar *, MudrakPluginConnection *, MuvexSession *,
    GAsyncReadyCallback callback, gpointer user_data)
{
  GTask *task = g_task_new (plugin, nullptr, callback, user_data);
  // The task owns the only reference to the sidecar and drops it when the task is destroyed. The
  // boolean result carries success alone; the finish function fetches the sidecar from the task
  // data.
  g_task_set_task_data (task, g_object_new (test_sidecar_get_type (), nullptr), g_object_unref);
  g_task_return_boolean (task, TRUE);
  // Drops the creator's reference; the pending completion keeps the task alive until the callback
  // has run.
  g_object_unref (task);
}

// Adds no reference, so the returned sidecar is borrowed from the task and lives no longer than it
// does. Whoever wants to keep it must take a reference before the result is released.
MudrakSidecar *
full_create_sidecar_finish (MudrakPlugin *, GAsyncResult *result, GError **error)
{
  if (!g_task_propagate_boolean (G_TASK (result), error))
    return nullptr;
  return MUDRAK_SIDECAR (g_task_get_task_data (G_TASK (result)));
}

void
full_plugin_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MudrakPluginInterface *> (g_iface);
  iface->name = "full";
  iface->version = "1.2";
  // The vtable stores pointers to static arrays, which outlive the class; the Members test
  // compares these very addresses.
  iface->sidecar_interfaces = full_sidecars;
  iface->create_sidecar_async = full_create_sidecar_async;
  iface->create_sidecar_finish = full_create_sidecar_finish;
  iface->presence_statuses = full_statuses;
  iface->privacy_list_map = full_privacy;
}
GType
full_plugin_get_type ()
{
  static const GType type
      = register_implementation_type ("FullPlugin", MUDRAK_TYPE_PLUGIN, full_plugin_iface_init);
  return type;
}

/* A plug-in that lists a sidecar but cannot make it, and has no statuses.  */
GType bare_plugin_get_type ();
// Version, statuses, privacy list map and both sidecar creation members stay null. The listed
// sidecar still passes the check for an implemented interface, so a creation request gets as far
// as the missing create_sidecar_async.
void
bare_plugin_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MudrakPluginInterface *> (g_iface);
  iface->name = "bare";
  iface->sidecar_interfaces = full_sidecars;
}
GType
bare_plugin_get_type ()
{
  static const GType type
      = register_implementation_type ("BarePlugin", MUDRAK_TYPE_PLUGIN, bare_plugin_iface_init);
  return type;
}

/* A plug-in with create_sidecar_async but no create_sidecar_finish.  */
GType half_plugin_get_type ();
void
half_plugin_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MudrakPluginInterface *> (g_iface);
  iface->name = "half";
  iface->sidecar_interfaces = full_sidecars;
  iface->create_sidecar_async = full_create_sidecar_async;
}
GType
half_plugin_get_type ()
{
  static const GType type
      = register_implementation_type ("HalfPlugin", MUDRAK_TYPE_PLUGIN, half_plugin_iface_init);
  return type;
}

/* A connection that offers only its full JID.  */
GType test_connection_get_type ();
// Returns a new string, which the caller frees with g_free.
gchar *
test_get_full_jid (MudrakPluginConnection *)
{
  return g_strdup ("romeo@example.net/orchard");
}
void
test_connection_iface_init (gpointer g_iface, gpointer)
{
  // The other members stay null, which ConnectionMembers relies on to provoke the critical
  // warnings.
  static_cast<MudrakPluginConnectionInterface *> (g_iface)->get_full_jid = test_get_full_jid;
}
GType
test_connection_get_type ()
{
  static const GType type = register_implementation_type (
      "TestConnection", MUDRAK_TYPE_PLUGIN_CONNECTION, test_connection_iface_init);
  return type;
}

// Filled in by the completion callback. Whoever receives it owns the sidecar reference or the
// error and has to release it.
struct Outcome {
  bool done = false;
  MudrakSidecar *sidecar = nullptr;
  GError *error = nullptr;
};

// Runs one creation from start to finish and returns what the callback received. The synchronous
// flag is read straight after the start call, before the main loop runs, so it is true only if the
// callback ran inside that call.
Outcome
create_sidecar (GType type, const char *iface_name, bool *synchronous)
{
  GObject *plugin = static_cast<GObject *> (g_object_new (type, nullptr));
  Outcome out;
  // The lambda captures nothing, as it has to convert to a plain C callback; the outcome travels
  // through the user data pointer instead.
  mudrak_plugin_create_sidecar_async (
      MUDRAK_PLUGIN (plugin), iface_name, nullptr, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *o = static_cast<Outcome *> (data);
        o->sidecar = mudrak_plugin_create_sidecar_finish (MUDRAK_PLUGIN (source), res, &o->error);
        o->done = true;
      },
      &out);
  *synchronous = out.done;
  // The callback writes to the local outcome through a pointer, so it has to run before this
  // function returns; the loop waits for exactly that.
  EXPECT_TRUE (test_support::run_until ([&out] { return out.done; }));
  g_object_unref (plugin);
  return out;
}

TEST (PluginInterface, TypesAndSignal)
{
  EXPECT_TRUE (G_TYPE_IS_INTERFACE (MUDRAK_TYPE_PLUGIN));
  EXPECT_STREQ (g_type_name (MUDRAK_TYPE_PLUGIN), "MudrakPlugin");
  EXPECT_STREQ (g_type_name (MUDRAK_TYPE_PLUGIN_CONNECTION), "MudrakPluginConnection");
  EXPECT_STREQ (g_type_name (MUDRAK_TYPE_SIDECAR), "MudrakSidecar");
  EXPECT_STREQ (g_type_name (MUDRAK_TYPE_CAPS_CHANNEL_MANAGER), "MudrakCapsChannelManager");
  guint n = 0;
  // Returns a newly allocated array, which is why it is freed before the variable is used again.
  GType *prereq = g_type_interface_prerequisites (MUDRAK_TYPE_CAPS_CHANNEL_MANAGER, &n);
  ASSERT_EQ (n, 1u);
  EXPECT_EQ (prereq[0], TP_TYPE_CHANNEL_MANAGER);
  g_free (prereq);
  prereq = g_type_interface_prerequisites (MUDRAK_TYPE_PLUGIN, &n);
  ASSERT_EQ (n, 1u);
  EXPECT_EQ (prereq[0], G_TYPE_OBJECT);
  g_free (prereq);

  // The signal exists once the interface is initialised (an implementation's
  // class is made).
  g_type_class_unref (g_type_class_ref (test_connection_get_type ()));
  guint id = g_signal_lookup ("porter-available", MUDRAK_TYPE_PLUGIN_CONNECTION);
  ASSERT_NE (id, 0u);
  GSignalQuery q;
  g_signal_query (id, &q);
  // Masks the flags first, so the signal may carry further flags without failing the test.
  EXPECT_EQ (q.signal_flags & (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  EXPECT_EQ (q.return_type, G_TYPE_NONE);
  ASSERT_EQ (q.n_params, 1u);
  // The static-scope bit can be combined with a parameter type as a hint on how its value is
  // passed, so it is cleared before the types are compared.
  EXPECT_EQ (q.param_types[0] & ~G_SIGNAL_TYPE_STATIC_SCOPE, MUVEX_TYPE_PORTER);
}

TEST (PluginInterface, Members)
{
  GObject *full = static_cast<GObject *> (g_object_new (full_plugin_get_type (), nullptr));
  GObject *bare = static_cast<GObject *> (g_object_new (bare_plugin_get_type (), nullptr));
  MudrakPlugin *f = MUDRAK_PLUGIN (full), *b = MUDRAK_PLUGIN (bare);

  EXPECT_STREQ (mudrak_plugin_get_name (f), "full");
  EXPECT_STREQ (mudrak_plugin_get_version (f), "1.2");
  // Compares addresses: the getter has to return the plug-in's own array, not a copy. The same
  // holds for the statuses below.
  EXPECT_EQ (mudrak_plugin_get_sidecar_interfaces (f), full_sidecars);
  EXPECT_EQ (mudrak_plugin_get_custom_presence_statuses (f), full_statuses);
  EXPECT_TRUE (mudrak_plugin_implements_sidecar (f, "org.example.Sidecar"));
  EXPECT_FALSE (mudrak_plugin_implements_sidecar (f, "org.example.Other"));

  EXPECT_TRUE (mudrak_plugin_implements_presence_status (f, "hidden"));
  EXPECT_FALSE (mudrak_plugin_implements_presence_status (f, "away"));
  EXPECT_STREQ (mudrak_plugin_presence_status_for_privacy_list (f, "invisible"), "hidden");
  EXPECT_EQ (mudrak_plugin_presence_status_for_privacy_list (f, "other"), nullptr);

  // No statuses and no map: false and null for everything.
  EXPECT_FALSE (mudrak_plugin_implements_presence_status (b, "hidden"));
  EXPECT_EQ (mudrak_plugin_presence_status_for_privacy_list (b, "invisible"), nullptr);
  EXPECT_EQ (mudrak_plugin_create_channel_managers (b, nullptr), nullptr);
  EXPECT_EQ (mudrak_plugin_get_version (b), nullptr);

  g_object_unref (full);
  g_object_unref (bare);
}

// One creation request and its expected outcome. The type is kept as a function, so the class is
// registered when the case runs rather than when the list is built.
struct SidecarCase {
  const char *label;
  GType (*type) ();
  const char *interface;
  const char *message; // nullptr: success
};

void
PrintTo (const SidecarCase &c, std::ostream *os)
{
  *os << c.label;
}

class SidecarCreation : public ::testing::TestWithParam<SidecarCase> {};

TEST_P (SidecarCreation, ReportsThroughTheCallback)
{
  const SidecarCase &c = GetParam ();
  // Starts as true, so the expected false has to come from the helper.
  bool synchronous = true;
  Outcome out = create_sidecar (c.type (), c.interface, &synchronous);
  // Failures found by the wrapper's own checks must also arrive from the main loop, so a caller
  // never sees its callback run before the start call returns.
  EXPECT_FALSE (synchronous);
  if (c.message == nullptr)
    {
      ASSERT_EQ (out.error, nullptr);
      ASSERT_NE (out.sidecar, nullptr);
      EXPECT_STREQ (mudrak_sidecar_get_interface (out.sidecar), "org.example.Sidecar");
      // The caller owns the reference it was given; the result has let go.
      EXPECT_EQ (G_OBJECT (out.sidecar)->ref_count, 1u);
      g_object_unref (out.sidecar);
    }
  else
    {
      EXPECT_EQ (out.sidecar, nullptr);
      ASSERT_NE (out.error, nullptr);
      EXPECT_TRUE (g_error_matches (out.error, TP_ERROR, TP_ERROR_NOT_IMPLEMENTED));
      EXPECT_STREQ (out.error->message, c.message);
      g_error_free (out.error);
    }
}

// "unlisted" asks for a sidecar that the plug-in doesn't name, while "no_async" and "no_finish"
// name it but lack one of the two members. The last argument turns the label into the test name,
// so labels must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, SidecarCreation,
    ::testing::Values (SidecarCase{ "made", full_plugin_get_type, "org.example.Sidecar", nullptr },
        SidecarCase{ "unlisted", full_plugin_get_type, "org.example.Other",
            "Mudrak is buggy: 'full' doesn't implement sidecar org.example.Other" },
        SidecarCase{ "no_async", bare_plugin_get_type, "org.example.Sidecar",
            "'bare' is buggy: it claims to implement org.example.Sidecar, but does not implement "
            "create_sidecar_async" },
        SidecarCase{ "no_finish", half_plugin_get_type, "org.example.Sidecar",
            "'half' is buggy: does not imlement create_sidecar_finish" }),
    [] (const ::testing::TestParamInfo<SidecarCase> &info) { return std::string (info.param.label); });

TEST (PluginInterface, FinishWithoutMemberLogsAndReturnsNull)
{
  // A result that did not come from the wrapper reaches the finish check.
  GObject *half = static_cast<GObject *> (g_object_new (half_plugin_get_type (), nullptr));
  // Made by hand with the plug-in as its source and no callback. It holds TRUE rather than an
  // error, so the finish wrapper has no stored error to pass on.
  GTask *task = g_task_new (half, nullptr, nullptr, nullptr);
  g_task_return_boolean (task, TRUE);
  // Turned on before the call so that the plug-in debug message is produced and can be captured.
  mudrak_debug_set_flags (MUDRAK_DEBUG_PLUGINS);
  LogCapture log ("mudrak");
  GError *error = nullptr;
  EXPECT_EQ (
      mudrak_plugin_create_sidecar_finish (MUDRAK_PLUGIN (half), G_ASYNC_RESULT (task), &error), nullptr);
  // Null without an error is a possible outcome here, so a caller can't take a null error as proof
  // of success.
  EXPECT_EQ (error, nullptr);
  ASSERT_EQ (log.lines.size (), 1u);
  EXPECT_NE (
      log.lines[0].find ("'half' is buggy: does not implement create_sidecar_finish"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests that the line
  // begins with the function name.
  EXPECT_EQ (log.lines[0].rfind ("mudrak_plugin_create_sidecar_finish (", 0), 0u);
  g_object_unref (task);
  g_object_unref (half);
}

// Uses the plug-in without a finish member on purpose: an error stored in the result has to be
// passed on before that member is looked at, so nothing is logged.
TEST (PluginInterface, FinishPassesOnAnErrorStoredInTheResult)
{
  GObject *half = static_cast<GObject *> (g_object_new (half_plugin_get_type (), nullptr));
  GTask *task = g_task_new (half, nullptr, nullptr, nullptr);
  g_task_return_new_error (task, G_IO_ERROR, G_IO_ERROR_CLOSED, "gone");
  LogCapture log ("mudrak");
  GError *error = nullptr;
  EXPECT_EQ (
      mudrak_plugin_create_sidecar_finish (MUDRAK_PLUGIN (half), G_ASYNC_RESULT (task), &error), nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_CLOSED));
  EXPECT_TRUE (log.lines.empty ());
  g_clear_error (&error);
  g_object_unref (task);
  g_object_unref (half);
}

TEST (PluginInterface, SidecarPropertiesFallBackToANewEmptyTable)
{
  GObject *sidecar = static_cast<GObject *> (g_object_new (test_sidecar_get_type (), nullptr));
  GHashTable *a = mudrak_sidecar_get_immutable_properties (MUDRAK_SIDECAR (sidecar));
  GHashTable *b = mudrak_sidecar_get_immutable_properties (MUDRAK_SIDECAR (sidecar));
  ASSERT_NE (a, nullptr);
  // Distinct tables mean that a caller owns the one it gets: it can change it without affecting
  // others and has to unref it.
  EXPECT_NE (a, b);
  EXPECT_EQ (g_hash_table_size (a), 0u);
  g_hash_table_unref (a);
  g_hash_table_unref (b);
  g_object_unref (sidecar);
}

TEST (PluginInterface, ConnectionMembers)
{
  GObject *conn = static_cast<GObject *> (g_object_new (test_connection_get_type (), nullptr));
  MudrakPluginConnection *c = MUDRAK_PLUGIN_CONNECTION (conn);
  gchar *jid = mudrak_plugin_connection_get_full_jid (c);
  EXPECT_STREQ (jid, "romeo@example.net/orchard");
  g_free (jid);

  {
    // Captures critical messages only; the two calls must log one each, in call order.
    LogCapture log ("mudrak", G_LOG_LEVEL_CRITICAL);
    EXPECT_EQ (mudrak_plugin_connection_get_caps (c, 1), nullptr);
    EXPECT_EQ (mudrak_plugin_connection_get_session (c), nullptr);
    ASSERT_EQ (log.lines.size (), 2u);
    EXPECT_NE (log.lines[0].find ("get_caps"), std::string::npos);
    EXPECT_NE (log.lines[1].find ("get_session"), std::string::npos);
  }
  {
    // An object without the interface at all.
    GObject *other = static_cast<GObject *> (g_object_new (G_TYPE_OBJECT, nullptr));
    LogCapture log ("mudrak", G_LOG_LEVEL_CRITICAL);
    // A reinterpret_cast, because the interface cast macro would check the type and could log a
    // warning of its own before the wrapper sees the object.
    EXPECT_EQ (mudrak_plugin_connection_get_contact_list (reinterpret_cast<MudrakPluginConnection *> (other)),
        nullptr);
    ASSERT_EQ (log.lines.size (), 1u);
    EXPECT_NE (log.lines[0].find ("get_contact_list"), std::string::npos);
    g_object_unref (other);
  }
  g_object_unref (conn);
}

} // namespace
