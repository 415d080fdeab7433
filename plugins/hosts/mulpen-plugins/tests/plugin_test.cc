// The link-local plug-in interfaces: their wrapper functions' checks and
// fall-backs against small test implementations.
#include <mulpen-plugins/caps-channel-manager.h>
#include <mulpen-plugins/plugin.h>

#include <gtest/gtest.h>
#include "implementation-type.h"
#include "log-capture.h"
#include "main-loop.h"

#include <string>

using test_support::register_implementation_type;

namespace {

// Drives the public wrapper functions with tiny GObject types whose vtables are left partly empty
// on purpose. Each type has an init function that fills in a few members and a get_type function
// that registers it on first use. The parameterised test sends creation requests that must fail
// through the main loop, while the last test calls the remaining wrappers directly. Both plug-in
// types share this one list, so the tests can also compare its address.
const gchar *const sidecars[] = { "org.example.Sidecar", nullptr };

/* Lists a sidecar and can start making it, but has no finish.  */
GType half_plugin_get_type ();
// Having this member while create_sidecar_finish stays NULL is what sets up the no_finish case.
void
half_create_sidecar_async (MulpenPlugin *plugin, const gchar *, MulpenPluginConnection *, MuvexSession *,
    GAsyncReadyCallback callback, gpointer user_data)
{
  GTask *task = g_task_new (plugin, nullptr, callback, user_data);
  g_task_return_boolean (task, TRUE);
  // The task keeps itself alive until its callback has run, so the local reference can be dropped
  // at once.
  g_object_unref (task);
}
// Members not named here stay NULL, and the tests rely on that for create_sidecar_finish,
// initialize and create_channel_managers.
void
half_plugin_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MulpenPluginInterface *> (g_iface);
  iface->name = "half";
  iface->version = "0.1";
  iface->sidecar_interfaces = sidecars;
  iface->create_sidecar_async = half_create_sidecar_async;
}
GType
half_plugin_get_type ()
{
  // The static makes registration happen once. GObject type names are unique in a process, and
  // several tests ask for this type.
  static const GType type
      = register_implementation_type ("HalfPlugin", MULPEN_TYPE_PLUGIN, half_plugin_iface_init);
  return type;
}

/* Lists a sidecar and implements nothing.  */
GType bare_plugin_get_type ();
void
bare_plugin_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MulpenPluginInterface *> (g_iface);
  iface->name = "bare";
  iface->sidecar_interfaces = sidecars;
}
GType
bare_plugin_get_type ()
{
  static const GType type
      = register_implementation_type ("BarePlugin", MULPEN_TYPE_PLUGIN, bare_plugin_iface_init);
  return type;
}

/* A connection with only a name.  */
GType test_connection_get_type ();
const gchar *
test_get_name (MulpenPluginConnection *)
{
  return "juliet@balcony";
}
void
test_connection_iface_init (gpointer g_iface, gpointer)
{
  static_cast<MulpenPluginConnectionInterface *> (g_iface)->get_name = test_get_name;
}
GType
test_connection_get_type ()
{
  static const GType type = register_implementation_type (
      "TestConnection", MULPEN_TYPE_PLUGIN_CONNECTION, test_connection_iface_init);
  return type;
}

/* A sidecar without get_immutable_properties.  */
GType test_sidecar_get_type ();
void
test_sidecar_iface_init (gpointer g_iface, gpointer)
{
  static_cast<MulpenSidecarInterface *> (g_iface)->interface = "org.example.Sidecar";
}
GType
test_sidecar_get_type ()
{
  static const GType type
      = register_implementation_type ("TestSidecar", MULPEN_TYPE_SIDECAR, test_sidecar_iface_init);
  return type;
}

struct SidecarCase {
  const char *label;
  // A function rather than a GType value, so listing the cases registers no types; that happens
  // when a case runs.
  GType (*type) ();
  const char *interface;
  const char *message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SidecarCase; without it a failing case would be printed as raw bytes.
void
PrintTo (const SidecarCase &c, std::ostream *os)
{
  *os << c.label;
}

class MulpenSidecarCreation : public ::testing::TestWithParam<SidecarCase> {};

TEST_P (MulpenSidecarCreation, FailsThroughTheCallback)
{
  const SidecarCase &c = GetParam ();
  GObject *plugin = static_cast<GObject *> (g_object_new (c.type (), nullptr));
  struct {
    bool done = false;
    MulpenSidecar *sidecar = nullptr;
    GError *error = nullptr;
  } out;
  // The lambda has to convert to a plain C callback and so cannot capture; the results travel
  // through user_data instead. The finish function is called inside the callback, where the result
  // is still alive.
  mulpen_plugin_create_sidecar_async (
      MULPEN_PLUGIN (plugin), c.interface, nullptr, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *o = static_cast<decltype (out) *> (data);
        o->sidecar = mulpen_plugin_create_sidecar_finish (MULPEN_PLUGIN (source), res, &o->error);
        o->done = true;
      },
      &out);
  // The failure must not arrive during the call itself, so nothing may be set before the main loop
  // has run.
  EXPECT_FALSE (out.done);
  // An assertion, because without the callback the checks below would only read the initial
  // values.
  ASSERT_TRUE (test_support::run_until ([&out] { return out.done; }));
  EXPECT_EQ (out.sidecar, nullptr);
  ASSERT_NE (out.error, nullptr);
  EXPECT_TRUE (g_error_matches (out.error, TP_ERROR, TP_ERROR_NOT_IMPLEMENTED));
  EXPECT_STREQ (out.error->message, c.message);
  g_error_free (out.error);
  g_object_unref (plugin);
}

// For example, "half" lists only org.example.Sidecar, so asking it for org.example.Other gives the
// first message. The labels become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, MulpenSidecarCreation,
    ::testing::Values (SidecarCase{ "unlisted", half_plugin_get_type, "org.example.Other",
                           "Mulpen is buggy: 'half' doesn't implement sidecar org.example.Other" },
        SidecarCase{ "no_async", bare_plugin_get_type, "org.example.Sidecar",
            "'bare' is buggy: it claims to implement org.example.Sidecar, but does not implement "
            "create_sidecar" },
        SidecarCase{ "no_finish", half_plugin_get_type, "org.example.Sidecar",
            "'half' is buggy: does not implement create_sidecar_finish" }),
    [] (const ::testing::TestParamInfo<SidecarCase> &info) { return std::string (info.param.label); });

TEST (MulpenPlugin, MembersAndFallBacks)
{
  EXPECT_STREQ (g_type_name (MULPEN_TYPE_PLUGIN), "MulpenPlugin");
  EXPECT_STREQ (g_type_name (MULPEN_TYPE_PLUGIN_CONNECTION), "MulpenPluginConnection");
  EXPECT_STREQ (g_type_name (MULPEN_TYPE_SIDECAR), "MulpenSidecar");
  EXPECT_STREQ (g_type_name (MUDRAK_TYPE_CAPS_CHANNEL_MANAGER), "MudrakCapsChannelManager");

  GObject *plugin = static_cast<GObject *> (g_object_new (half_plugin_get_type (), nullptr));
  MulpenPlugin *p = MULPEN_PLUGIN (plugin);
  EXPECT_STREQ (mulpen_plugin_get_name (p), "half");
  EXPECT_STREQ (mulpen_plugin_get_version (p), "0.1");
  // Compares addresses: the wrapper hands out the plug-in's own array, not a copy.
  EXPECT_EQ (mulpen_plugin_get_sidecar_interfaces (p), sidecars);
  EXPECT_TRUE (mulpen_plugin_implements_sidecar (p, "org.example.Sidecar"));
  EXPECT_FALSE (mulpen_plugin_implements_sidecar (p, "org.example.Other"));
  {
    // Captures every level, so the empty check below shows that the missing optional members are
    // passed over without a message.
    LogCapture log ("mulpen", G_LOG_LEVEL_MASK);
    mulpen_plugin_initialize (p, nullptr, nullptr); // no initialize: nothing
    EXPECT_EQ (mulpen_plugin_create_channel_managers (p, nullptr), nullptr);
    EXPECT_TRUE (log.lines.empty ());

    // A result that did not come from the wrapper reaches the finish check.
    GTask *task = g_task_new (plugin, nullptr, nullptr, nullptr);
    g_task_return_boolean (task, TRUE);
    GError *error = nullptr;
    EXPECT_EQ (mulpen_plugin_create_sidecar_finish (p, G_ASYNC_RESULT (task), &error), nullptr);
    // The task itself succeeded, so there is no error to hand over; the missing member shows only
    // as a NULL result and one log line.
    EXPECT_EQ (error, nullptr);
    EXPECT_EQ (
        log.lines, (std::vector<std::string>{ "'half' is buggy: does not implement create_sidecar_finish" }));
    g_object_unref (task);
  }
  g_object_unref (plugin);

  GObject *conn = static_cast<GObject *> (g_object_new (test_connection_get_type (), nullptr));
  EXPECT_STREQ (mulpen_plugin_connection_get_name (MULPEN_PLUGIN_CONNECTION (conn)), "juliet@balcony");
  {
    LogCapture log ("mulpen", G_LOG_LEVEL_CRITICAL);
    // Unlike the optional plug-in members above, a missing get_session is reported as a critical
    // message that names the member.
    EXPECT_EQ (mulpen_plugin_connection_get_session (MULPEN_PLUGIN_CONNECTION (conn)), nullptr);
    // An assertion, because the next line indexes the first entry.
    ASSERT_EQ (log.lines.size (), 1u);
    EXPECT_NE (log.lines[0].find ("get_session"), std::string::npos);
  }
  g_object_unref (conn);

  GObject *sidecar = static_cast<GObject *> (g_object_new (test_sidecar_get_type (), nullptr));
  EXPECT_STREQ (mulpen_sidecar_get_interface (MULPEN_SIDECAR (sidecar)), "org.example.Sidecar");
  GHashTable *a = mulpen_sidecar_get_immutable_properties (MULPEN_SIDECAR (sidecar));
  GHashTable *b = mulpen_sidecar_get_immutable_properties (MULPEN_SIDECAR (sidecar));
  // Both tables are still alive here, so different addresses prove that each call made its own;
  // had the first been freed, the second could have reused its address.
  EXPECT_NE (a, b);
  EXPECT_EQ (g_hash_table_size (a), 0u);
  g_hash_table_unref (a);
  g_hash_table_unref (b);
  g_object_unref (sidecar);
}

} // namespace
