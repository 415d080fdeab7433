// Objects made without the construct properties they cannot work without
// (g_object_new with none, as a binding's Cls () makes them): one critical
// naming the property, then every call refuses with a critical and a
// neutral answer; nothing ends the process.  Records and stanzas that a
// binding zeroes are refused the same way.
#include <muvex/muvex.h>

#include "log-guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds the type's get_type function, not its GType, so the type is looked up inside the test that
// uses the row.
struct Unset {
  GType (*type) (void);
  // Must match the property name in the critical, where it stands between double quotes.
  const char *property;
};

class MadeWithout : public testing::TestWithParam<Unset> {};

// Runs once for each row below. The count is checked after creation and again after the last
// unref, so disposing of the unusable object must not repeat the critical.
TEST_P (MadeWithout, ReportsThePropertyOnce)
{
  // Set up before g_object_new because the critical is raised during construction. For the roster
  // row the text looked for is "session" property, with the quotes around the name.
  test_support::ExpectedLog made (
      G_LOG_LEVEL_CRITICAL, std::string ("\"") + GetParam ().property + "\" property");
  GObject *object = G_OBJECT (g_object_new (GetParam ().type (), NULL));
  // A missing property does not make creation return NULL. The caller gets a real object with a
  // reference to drop.
  ASSERT_NE (object, nullptr);
  EXPECT_EQ (made.seen (), 1);
  g_object_unref (object);
  EXPECT_EQ (made.seen (), 1);
}

// Each row pairs a type with the property its critical names. A further type needs its own row,
// with the name spelled as the critical prints it.
INSTANTIATE_TEST_SUITE_P (Types, MadeWithout,
    testing::Values (Unset{ muvex_roster_get_type, "session" },
        Unset{ muvex_pubsub_service_get_type, "session" }, Unset{ muvex_pubsub_node_get_type, "service" },
        Unset{ muvex_pep_service_get_type, "node" }, Unset{ muvex_xmpp_connection_get_type, "base-stream" },
        Unset{ muvex_c2s_porter_get_type, "connection" }, Unset{ muvex_jingle_factory_get_type, "session" },
        Unset{ muvex_jingle_info_get_type, "porter" },
        Unset{ muvex_jingle_session_get_type, "jingle-factory" },
        Unset{ muvex_jingle_content_get_type, "session" }, Unset{ muvex_ping_get_type, "porter" },
        Unset{ muvex_resource_contact_get_type, "resource" },
        Unset{ muvex_tls_session_get_type, "base-stream" },
        Unset{ muvex_tls_connection_get_type, "session" }));

// An object made without its properties, for the calls below: the
// critical of its making is expected, as are those of the refused calls.
template <typename T>
T *
made_without (GType type)
{
  // Local to this function, so it covers only the critical of the creation and is gone before the
  // caller sets up its own expectation. The text is the part of the message that does not depend
  // on the property.
  test_support::ExpectedLog made (G_LOG_LEVEL_CRITICAL, "property: it refuses every call");
  // The cast has no run-time type check, so T must be the instance struct of the type passed in.
  // The reference belongs to the caller.
  return reinterpret_cast<T *> (g_object_new (type, NULL));
}

// Callback for the asynchronous calls that must be refused. A refusal is reported by its critical
// alone, so a completion as well counts as a failure.
void
never_called (GObject *, GAsyncResult *, gpointer)
{
  ADD_FAILURE () << "a refused call completed";
}

TEST (MadeWithoutProperties, CallsAreRefused)
{
  // All objects are made before the expectation for refused calls exists, so the criticals of
  // their creation do not enter its count.
  MuvexRoster *roster = made_without<MuvexRoster> (MUVEX_TYPE_ROSTER);
  MuvexXmppConnection *connection = made_without<MuvexXmppConnection> (MUVEX_TYPE_XMPP_CONNECTION);
  MuvexC2SPorter *porter = made_without<MuvexC2SPorter> (MUVEX_TYPE_C2S_PORTER);
  MuvexPubsubNode *node = made_without<MuvexPubsubNode> (MUVEX_TYPE_PUBSUB_NODE);
  MuvexPubsubService *service = made_without<MuvexPubsubService> (MUVEX_TYPE_PUBSUB_SERVICE);
  MuvexJingleSession *jingle = made_without<MuvexJingleSession> (MUVEX_TYPE_JINGLE_SESSION);
  MuvexJingleContent *content = made_without<MuvexJingleContent> (MUVEX_TYPE_JINGLE_CONTENT);
  MuvexJingleInfo *info = made_without<MuvexJingleInfo> (MUVEX_TYPE_JINGLE_INFO);
  MuvexPepService *pep = made_without<MuvexPepService> (MUVEX_TYPE_PEP_SERVICE);
  MuvexTLSSession *tls = made_without<MuvexTLSSession> (MUVEX_TYPE_TLS_SESSION);
  // Made directly, since no critical is expected for a session without properties. It serves as a
  // valid argument to the PEP call below.
  MuvexSession *session = MUVEX_SESSION (g_object_new (MUVEX_TYPE_SESSION, NULL));

  test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "assertion");
  // Raised by one before each comparison, so each call must add exactly one critical: 1 after the
  // roster fetch, 2 after the stream open, 3 after the porter start.
  int expected = 0;
  muvex_roster_fetch_roster_async (roster, NULL, never_called, NULL);
  EXPECT_EQ (refused.seen (), ++expected);
  muvex_xmpp_connection_send_open_async (connection, "a", "b", "1.0", NULL, NULL, NULL, never_called, NULL);
  EXPECT_EQ (refused.seen (), ++expected);
  muvex_porter_start (MUVEX_PORTER (porter));
  EXPECT_EQ (refused.seen (), ++expected);
  // A valid stanza, so that the unusable porter is the reason for the refusal. The test still owns
  // it afterwards and drops it itself.
  MuvexStanza *message = muvex_stanza_new ("message", "jabber:client");
  muvex_porter_send_async (MUVEX_PORTER (porter), message, NULL, never_called, NULL);
  EXPECT_EQ (refused.seen (), ++expected);
  g_object_unref (message);
  EXPECT_EQ (muvex_pubsub_node_make_subscribe_stanza (node, "a@b", NULL, NULL), nullptr);
  EXPECT_EQ (refused.seen (), ++expected);
  EXPECT_EQ (muvex_pubsub_service_ensure_node (service, "a"), nullptr);
  EXPECT_EQ (refused.seen (), ++expected);
  muvex_jingle_session_accept (jingle);
  EXPECT_EQ (refused.seen (), ++expected);
  EXPECT_FALSE (muvex_jingle_content_sending (content));
  EXPECT_EQ (refused.seen (), ++expected);
  muvex_jingle_info_send_request (info, TRUE);
  EXPECT_EQ (refused.seen (), ++expected);
  muvex_pep_service_start (pep, session);
  EXPECT_EQ (refused.seen (), ++expected);
  // Stays NULL: a refused call breaks a precondition, which is logged as a critical and not
  // returned as a GError.
  GError *error = NULL;
  EXPECT_EQ (muvex_tls_session_handshake (tls, NULL, &error), nullptr);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (refused.seen (), ++expected);

  // The casts give the list one element type, which the range loop needs to deduce it.
  for (gpointer object : { (gpointer) roster, (gpointer) connection, (gpointer) porter, (gpointer) node,
           (gpointer) service, (gpointer) jingle, (gpointer) content, (gpointer) info, (gpointer) pep,
           (gpointer) tls, (gpointer) session })
    g_object_unref (object);
}

TEST (MadeWithoutProperties, ATLSConnectionWithoutSessionClosesAsEmpty)
{
  GIOStream *stream = made_without<GIOStream> (MUVEX_TYPE_TLS_CONNECTION);
  {
    // Expected only inside this block, so the close that follows runs without it.
    test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "self->session != NULL");
    EXPECT_EQ (g_io_stream_get_input_stream (stream), nullptr);
    EXPECT_EQ (refused.seen (), 1);
  }
  GError *error = NULL;
  // With no session there is nothing to shut down, so closing reports success and sets no error.
  EXPECT_TRUE (g_io_stream_close (stream, NULL, &error));
  EXPECT_EQ (error, nullptr);
  g_object_unref (stream);
}

TEST (ZeroedValues, AreRefused)
{
  // A stanza without its top node has no type.
  MuvexStanza *stanza = made_without<MuvexStanza> (MUVEX_TYPE_STANZA);
  MuvexXmppWriter *writer = muvex_xmpp_writer_new ();
  MuvexNode zeroed_node = {};
  MuvexDiscoIdentity zeroed_identity = {};
  MuvexDiscoIdentity *identity = muvex_disco_identity_new ("client", "pc", NULL, NULL);
  GSource *idle = g_idle_source_new ();
  {
    test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "assertion");
    // Both start with values other than NONE, so the checks below prove that the refused call
    // still wrote its outputs.
    MuvexStanzaType type = MUVEX_STANZA_TYPE_IQ;
    MuvexStanzaSubType sub_type = MUVEX_STANZA_SUB_TYPE_SET;
    muvex_stanza_get_type_info (stanza, &type, &sub_type);
    EXPECT_EQ (type, MUVEX_STANZA_TYPE_NONE);
    EXPECT_EQ (sub_type, MUVEX_STANZA_SUB_TYPE_NONE);
    EXPECT_FALSE (muvex_stanza_extract_stream_error (stanza, NULL));
    // Preset to a non-null pointer and a length of 1 for the same reason: the refused write must
    // reset both.
    const guint8 *data = reinterpret_cast<const guint8 *> ("x");
    gsize length = 1;
    muvex_xmpp_writer_write_stanza (writer, stanza, &data, &length);
    EXPECT_EQ (data, nullptr);
    EXPECT_EQ (length, 0u);
    EXPECT_EQ (muvex_node_tree_new_from_node (&zeroed_node), nullptr);
    // An idle source is a valid GSource but not a heartbeat source, so the call must tell the
    // kinds apart.
    muvex_heartbeat_source_update_interval (idle, 5);
    // One critical for each of the five calls in this block.
    EXPECT_EQ (refused.seen (), 5);
  }
  // Comparing with a zeroed identity is allowed and stands outside the block that expects
  // criticals. The zeroed one sorts first, whichever side it is passed on.
  EXPECT_GT (muvex_disco_identity_cmp (identity, &zeroed_identity), 0);
  EXPECT_LT (muvex_disco_identity_cmp (&zeroed_identity, identity), 0);
  g_source_unref (idle);
  muvex_disco_identity_free (identity);
  g_object_unref (writer);
  g_object_unref (stanza);
}

} // namespace
