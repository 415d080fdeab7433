// Stanza and stream errors, the domain registry and the enum GTypes.
#include "test-common.h"

namespace {

// Checks how stanza and stream errors turn into GErrors and back into XML, and pins the names,
// sizes and nicks of the enum types involved. Error nodes are built with error_node or by hand,
// passed through the library's conversions, and compared as fields or as XML. A GError's domain
// names the XML namespace and the nick of its code names the element, so a changed enum can change
// what is sent. The registry of domains is shared by the whole process; the one test that alters
// it restores it at the end.
#define NS_STANZAS "urn:ietf:params:xml:ns:xmpp-stanzas"
#define NS_STREAMS "urn:ietf:params:xml:ns:xmpp-streams"
#define NS_JINGLE_ERRORS "urn:xmpp:jingle:errors:1"

// Lets a NodePtr release its node with muvex_node_free, so that an ASSERT that returns early does
// not leak it.
struct NodeDeleter {
  void
  operator() (MuvexNode *n) const
  {
    muvex_node_free (n);
  }
};
using NodePtr = std::unique_ptr<MuvexNode, NodeDeleter>;

// Builds an error element from the node builder's arguments: '@' adds an attribute, '(' opens a
// child, ':' sets its namespace, '$' its text, and ')' closes it. The list has to end with 0,
// since the builder cannot tell how many arguments there are.
NodePtr
error_node (const char *ns, ...)
{
  NodePtr n (muvex_node_new ("error", ns));
  va_list ap;
  va_start (ap, ns);
  muvex_node_add_build_va (n.get (), ap);
  va_end (ap);
  return n;
}

TEST (ErrorDomains, Quarks)
{
  EXPECT_STREQ (NS_STANZAS, g_quark_to_string (MUVEX_XMPP_ERROR));
  EXPECT_STREQ (NS_STREAMS, g_quark_to_string (MUVEX_XMPP_STREAM_ERROR));
  EXPECT_STREQ (NS_JINGLE_ERRORS, g_quark_to_string (MUVEX_JINGLE_ERROR));
  EXPECT_STREQ ("http://jabber.org/protocol/si", g_quark_to_string (MUVEX_SI_ERROR));
}

TEST (ErrorDomains, EnumTypes)
{
  // The counts act as a guard: adding a value to one of these enums, or removing one, fails here
  // until the table follows.
  struct {
    GType type;
    const char *name;
    guint n_values;
  } cases[] = {
    { MUVEX_TYPE_XMPP_ERROR_TYPE, "MuvexXmppErrorType", 5 },
    { MUVEX_TYPE_XMPP_ERROR, "MuvexXmppError", 23 },
    { MUVEX_TYPE_JINGLE_ERROR, "MuvexJingleError", 4 },
    { MUVEX_TYPE_SI_ERROR, "MuvexSIError", 2 },
    { MUVEX_TYPE_XMPP_STREAM_ERROR, "MuvexXmppStreamError", 25 },
    { MUVEX_TYPE_XMPP_READER_STATE, "MuvexXmppReaderState", 4 },
    { MUVEX_TYPE_XMPP_READER_ERROR, "MuvexXmppReaderError", 2 },
  };
  for (auto &c : cases)
    {
      EXPECT_STREQ (c.name, g_type_name (c.type));
      GEnumClass *klass = static_cast<GEnumClass *> (g_type_class_ref (c.type));
      EXPECT_EQ (c.n_values, klass->n_values) << c.name;
      g_type_class_unref (klass);
    }
  EXPECT_STREQ ("xml-not-well-formed",
      muvex_enum_to_nick (MUVEX_TYPE_XMPP_STREAM_ERROR, MUVEX_XMPP_STREAM_ERROR_XML_NOT_WELL_FORMED));
}

TEST (RegisteredTypes, AllEnumerationsAndFlags)
{
  // first is the value expected to carry first_nick. It is signed because some enums start below
  // zero, such as outcast at -1; for flags it is cast to guint before the comparison.
  struct {
    GType type;
    const char *name;
    guint n_values;
    gint first;
    const char *first_nick;
  } cases[] = {
    { muvex_auth_error_get_type (), "MuvexAuthError", 11, 0, "init-failed" },
    { muvex_connector_error_get_type (), "MuvexConnectorError", 27, 0, "unknown" },
    { muvex_data_form_field_type_get_type (), "MuvexDataFormFieldType", 10, 1, "boolean" },
    { muvex_data_form_error_get_type (), "MuvexDataFormError", 2, 0, "not-form" },
    { muvex_stun_server_source_get_type (), "MuvexStunServerSource", 3, 0, "user-specified" },
    { muvex_jingle_reason_get_type (), "MuvexJingleReason", 18, 0, "unknown" },
    { muvex_muc_status_code_get_type (), "MuvexMucStatusCode", 20, 0, "unknown" },
    { muvex_muc_role_get_type (), "MuvexMucRole", 4, 0, "none" },
    { muvex_muc_affiliation_get_type (), "MuvexMucAffiliation", 5, -1, "outcast" },
    { muvex_muc_feature_get_type (), "MuvexMucFeature", 18, 1, "modern" },
    { muvex_muc_msg_type_get_type (), "MuvexMucMsgType", 4, 0, "none" },
    { muvex_muc_msg_state_get_type (), "MuvexMucMsgState", 5, -1, "none" },
    { muvex_muc_state_get_type (), "MuvexMucState", 5, 0, "created" },
    { muvex_pubsub_affiliation_state_get_type (), "MuvexPubsubAffiliationState", 6, 0, "owner" },
    { muvex_pubsub_service_error_get_type (), "MuvexPubsubServiceError", 1, 0, "reply" },
    { muvex_pubsub_subscription_state_get_type (), "MuvexPubsubSubscriptionState", 4, 0, "none" },
    { muvex_tls_verification_level_get_type (), "MuvexTLSVerificationLevel", 3, 0, "strict" },
    { muvex_tls_cert_status_get_type (), "MuvexTLSCertStatus", 13, 0, "ok" },
    { muvex_tls_cert_type_get_type (), "MuvexTLSCertType", 3, 0, "none" },
  };

  for (auto &c : cases)
    {
      EXPECT_STREQ (c.name, g_type_name (c.type));
      gpointer klass = g_type_class_ref (c.type);
      if (G_TYPE_IS_FLAGS (c.type))
        {
          // Flags are read by position, so first has to be the value declared first in the type.
          // Enums below are looked up by number, where the order does not matter.
          GFlagsClass *fc = static_cast<GFlagsClass *> (klass);
          EXPECT_EQ (c.n_values, fc->n_values) << c.name;
          EXPECT_EQ (guint (c.first), fc->values[0].value) << c.name;
          EXPECT_STREQ (c.first_nick, fc->values[0].value_nick) << c.name;
        }
      else
        {
          GEnumClass *ec = static_cast<GEnumClass *> (klass);
          EXPECT_EQ (c.n_values, ec->n_values) << c.name;
          EXPECT_STREQ (c.first_nick, muvex_enum_to_nick (c.type, c.first)) << c.name;
        }
      g_type_class_unref (klass);
    }

  EXPECT_STREQ ("signer-unauthorised",
      muvex_enum_to_nick (MUVEX_TYPE_TLS_CERT_STATUS, MUVEX_TLS_CERT_SIGNER_UNAUTHORISED));
  EXPECT_STREQ ("non-xmpp-v1-server",
      muvex_enum_to_nick (MUVEX_TYPE_CONNECTOR_ERROR, MUVEX_CONNECTOR_ERROR_NON_XMPP_V1_SERVER));
  EXPECT_STREQ ("text-private",
      muvex_enum_to_nick (MUVEX_TYPE_DATA_FORM_FIELD_TYPE, MUVEX_DATA_FORM_FIELD_TYPE_TEXT_PRIVATE));
  // The bits fit the counts above: 18 feature flags from 1 without gaps end at 1 << 17, or
  // 0x20000, and 20 status codes, the first of them 0, end at 1 << 18, or 0x40000.
  EXPECT_EQ (0x40000u, guint (MUVEX_MUC_CODE_KICKED_SHUTDOWN));
  EXPECT_EQ (0x20000u, guint (MUVEX_MUC_OBSOLETE));
}

TEST (ErrorDomains, StringsAndDescriptions)
{
  EXPECT_STREQ ("policy-violation", muvex_xmpp_error_string (MUVEX_XMPP_ERROR_POLICY_VIOLATION));
  // The enum has 23 values and 23 is not among them, so the name here and the description below
  // are both null.
  EXPECT_EQ (nullptr, muvex_xmpp_error_string ((MuvexXmppError) 23));
  EXPECT_STREQ ("the intended recipient is temporarily unavailable",
      muvex_xmpp_error_description (MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE));
  EXPECT_NE (nullptr, muvex_xmpp_error_description (MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND));
  EXPECT_EQ (nullptr, muvex_xmpp_error_description ((MuvexXmppError) 23));

  GError *e = g_error_new_literal (MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_TIE_BREAK, "");
  EXPECT_STREQ ("tie-break", muvex_xmpp_stanza_error_to_string (e));
  g_error_free (e);
  // G_IO_ERROR is not a registered domain, so there is no element name to give.
  e = g_error_new_literal (G_IO_ERROR, 1, "");
  EXPECT_EQ (nullptr, muvex_xmpp_stanza_error_to_string (e));
  g_error_free (e);
}

struct ExtractCase {
  const char *name;
  NodePtr node;
  MuvexXmppErrorType type;
  MuvexXmppError core;
  const char *message;
};

TEST (ErrorExtract, Table)
{
  // A type attribute wins over the type implied by the code: 408 alone gives wait, but with modify
  // it stays modify. Unknown codes end as undefined-condition with type cancel. 4294967698 is 2^32
  // + 402, so cutting it to 32 bits would leave 402; it has to count as unknown instead, and so
  // does -404, whose sign must not be dropped. Among several children the first known condition
  // and the last text win: conflict before gone, two over one.
  ExtractCase cases[] = {
    { "auth with text",
        error_node ("jabber:client", '@', "type", "auth", '(', "not-authorized", ':', NS_STANZAS, ')', '(',
            "text", ':', NS_STANZAS, '$', "go away", ')', 0),
        MUVEX_XMPP_ERROR_TYPE_AUTH, MUVEX_XMPP_ERROR_NOT_AUTHORIZED, "go away" },
    { "code 404", error_node ("jabber:client", '@', "code", "404", 0), MUVEX_XMPP_ERROR_TYPE_CANCEL,
        MUVEX_XMPP_ERROR_ITEM_NOT_FOUND, "" },
    { "code 408", error_node ("jabber:client", '@', "code", "408", 0), MUVEX_XMPP_ERROR_TYPE_WAIT,
        MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT, "" },
    { "code 999", error_node ("jabber:client", '@', "code", "999", 0), MUVEX_XMPP_ERROR_TYPE_CANCEL,
        MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "" },
    { "code past the int range", error_node ("jabber:client", '@', "code", "4294967698", 0),
        MUVEX_XMPP_ERROR_TYPE_CANCEL, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "" },
    { "negative code", error_node ("jabber:client", '@', "code", "-404", 0), MUVEX_XMPP_ERROR_TYPE_CANCEL,
        MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "" },
    { "type kept over code", error_node ("jabber:client", '@', "type", "modify", '@', "code", "408", 0),
        MUVEX_XMPP_ERROR_TYPE_MODIFY, MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT, "" },
    { "first condition, last text",
        error_node ("jabber:client", '(', "text", ':', NS_STANZAS, '$', "one", ')', '(', "bogus-condition",
            ':', NS_STANZAS, ')', '(', "conflict", ':', NS_STANZAS, ')', '(', "gone", ':', NS_STANZAS, ')',
            '(', "text", ':', NS_STANZAS, '$', "two", ')', 0),
        MUVEX_XMPP_ERROR_TYPE_CANCEL, MUVEX_XMPP_ERROR_CONFLICT, "two" },
    { "nothing at all", error_node ("jabber:client", 0), MUVEX_XMPP_ERROR_TYPE_CANCEL,
        MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "" },
  };

  for (auto &c : cases)
    {
      // type and spec_node start as junk, to show that both are written even when there is nothing
      // to report. The GError pointers start null, as GLib expects of error outputs.
      MuvexXmppErrorType type = (MuvexXmppErrorType) 99;
      GError *core = nullptr;
      GError *spec = nullptr;
      MuvexNode *spec_node = (MuvexNode *) 0x1;

      muvex_xmpp_error_extract (c.node.get (), &type, &core, &spec, &spec_node);
      EXPECT_EQ (c.type, type) << c.name;
      ASSERT_NE (nullptr, core) << c.name;
      EXPECT_EQ (MUVEX_XMPP_ERROR, core->domain) << c.name;
      EXPECT_EQ (c.core, core->code) << c.name;
      EXPECT_STREQ (c.message, core->message) << c.name;
      EXPECT_EQ (nullptr, spec) << c.name;
      EXPECT_EQ (nullptr, spec_node) << c.name;
      g_clear_error (&core);
    }
}

TEST (ErrorExtract, Specialised)
{
  // Of the two Jingle conditions, the first one, unknown-session, is the one reported. spec_node
  // is not freed below, unlike the two errors.
  NodePtr n = error_node ("jabber:client", '@', "type", "cancel", '(', "item-not-found", ':', NS_STANZAS, ')',
      '(', "unknown-session", ':', NS_JINGLE_ERRORS, ')', '(', "out-of-order", ':', NS_JINGLE_ERRORS, ')', 0);
  GError *core = nullptr, *spec = nullptr;
  MuvexNode *spec_node = nullptr;

  muvex_xmpp_error_extract (n.get (), nullptr, &core, &spec, &spec_node);
  ASSERT_NE (nullptr, spec);
  EXPECT_EQ (MUVEX_JINGLE_ERROR, spec->domain);
  EXPECT_EQ (MUVEX_JINGLE_ERROR_UNKNOWN_SESSION, spec->code);
  ASSERT_NE (nullptr, spec_node);
  EXPECT_STREQ ("unknown-session", spec_node->name);
  g_clear_error (&core);
  g_clear_error (&spec);

  /* an unknown name in a registered domain: element but no error */
  NodePtr m = error_node ("jabber:client", '(', "bad-request", ':', NS_STANZAS, ')', '(', "no-such-thing",
      ':', NS_JINGLE_ERRORS, ')', 0);
  // core and spec were cleared above and are null again on entry, while spec_node still holds the
  // old node and has to be replaced.
  muvex_xmpp_error_extract (m.get (), nullptr, &core, &spec, &spec_node);
  EXPECT_EQ (nullptr, spec);
  ASSERT_NE (nullptr, spec_node);
  EXPECT_STREQ ("no-such-thing", spec_node->name);
  g_clear_error (&core);
}

TEST (ErrorExtract, WrongElementWarns)
{
  MuvexLog log;
  NodePtr n (muvex_node_new ("oops", "jabber:client"));
  GError *core = nullptr;
  muvex_xmpp_error_extract (n.get (), nullptr, &core, nullptr, nullptr);
  EXPECT_EQ (nullptr, core);
  EXPECT_TRUE (log.has ("!muvex_strdiff (error->name, \"error\")"));
}

struct ToNodeCase {
  GQuark domain;
  gint code;
  const char *message;
  const char *expected_xml;
};

TEST (ErrorToNode, Table)
{
  // The core condition comes first, then the specialised one, then a text element if the message
  // is not empty. code follows the core condition, so tie-break gets 409 from conflict. type can
  // differ by specialised error: both SI errors carry bad-request and 400, but bad-profile has
  // modify and no-valid-streams has cancel.
  const ToNodeCase cases[] = {
    { MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_BAD_REQUEST, "",
        "<iq><error code=\"400\" type=\"modify\">"
        "<bad-request xmlns=\"" NS_STANZAS "\"/></error></iq>" },
    { MUVEX_SI_ERROR, MUVEX_SI_ERROR_BAD_PROFILE, "",
        "<iq><error code=\"400\" type=\"modify\">"
        "<bad-request xmlns=\"" NS_STANZAS "\"/>"
        "<bad-profile xmlns=\"http://jabber.org/protocol/si\"/></error></iq>" },
    { MUVEX_SI_ERROR, MUVEX_SI_ERROR_NO_VALID_STREAMS, "",
        "<iq><error code=\"400\" type=\"cancel\">"
        "<bad-request xmlns=\"" NS_STANZAS "\"/>"
        "<no-valid-streams xmlns=\"http://jabber.org/protocol/si\"/>"
        "</error></iq>" },
    { MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_TIE_BREAK, "",
        "<iq><error code=\"409\" type=\"cancel\">"
        "<conflict xmlns=\"" NS_STANZAS "\"/>"
        "<tie-break xmlns=\"" NS_JINGLE_ERRORS "\"/></error></iq>" },
    { MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_UNKNOWN_SESSION, "gone",
        "<iq><error code=\"404\" type=\"cancel\">"
        "<item-not-found xmlns=\"" NS_STANZAS "\"/>"
        "<unknown-session xmlns=\"" NS_JINGLE_ERRORS "\"/>"
        "<text xmlns=\"" NS_STANZAS "\">gone</text></error></iq>" },
  };

  for (const auto &c : cases)
    {
      NodePtr iq (muvex_node_new ("iq", "jabber:client"));
      GError *e = g_error_new_literal (c.domain, c.code, c.message);
      MuvexNode *err = muvex_stanza_error_to_node (e, iq.get ());
      EXPECT_STREQ ("error", err->name);
      EXPECT_EQ (c.expected_xml, node_xml (iq.get ()));

      /* and back again */
      GError *core = nullptr, *spec = nullptr;
      // An error of the core domain comes back in core, one of another domain in spec, and the
      // message is found in core either way. g_error_matches is false for a null spec, so a lost
      // error fails the test too.
      muvex_xmpp_error_extract (err, nullptr, &core, &spec, nullptr);
      if (c.domain == MUVEX_XMPP_ERROR)
        EXPECT_EQ (c.code, core->code);
      else
        EXPECT_TRUE (g_error_matches (spec, c.domain, c.code));
      EXPECT_STREQ (c.message, core->message);
      g_clear_error (&core);
      g_clear_error (&spec);
      g_error_free (e);
    }
}

TEST (ErrorToNode, UnregisteredDomainGivesBareElement)
{
  MuvexLog log;
  NodePtr iq (muvex_node_new ("iq", "jabber:client"));
  GError *e = g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "x");
  // The element is still created, but without code, type or condition, because an unregistered
  // domain gives no mapping to fill them from.
  MuvexNode *err = muvex_stanza_error_to_node (e, iq.get ());
  ASSERT_NE (nullptr, err);
  EXPECT_EQ (nullptr, err->attributes);
  EXPECT_EQ (nullptr, err->children);
  EXPECT_TRUE (log.has ("domain != NULL"));
  g_error_free (e);

  EXPECT_EQ (nullptr, muvex_stanza_error_to_node (e, nullptr));
}

TEST (StreamError, FromNode)
{
  NodePtr n (muvex_node_new ("error", "http://etherx.jabber.org/streams"));
  // An unknown condition is skipped: bogus comes first, yet conflict is what is reported, with the
  // text as the message.
  muvex_node_add_child_ns (n.get (), "bogus", NS_STREAMS);
  muvex_node_add_child_ns (n.get (), "conflict", NS_STREAMS);
  muvex_node_add_child_with_content_ns (n.get (), "text", "replaced", NS_STREAMS);
  GError *e = muvex_xmpp_stream_error_from_node (n.get ());
  EXPECT_TRUE (g_error_matches (e, MUVEX_XMPP_STREAM_ERROR, MUVEX_XMPP_STREAM_ERROR_CONFLICT));
  EXPECT_STREQ ("replaced", e->message);
  g_error_free (e);

  NodePtr empty (muvex_node_new ("error", "http://etherx.jabber.org/streams"));
  // Added without the streams namespace, unlike above, so it is not taken for a stream condition,
  // and the result falls back to UNKNOWN with an empty message.
  muvex_node_add_child (empty.get (), "conflict");
  e = muvex_xmpp_stream_error_from_node (empty.get ());
  EXPECT_EQ (MUVEX_XMPP_STREAM_ERROR_UNKNOWN, e->code);
  EXPECT_STREQ ("", e->message);
  g_error_free (e);
}

TEST (ErrorRegistry, InitSkipsBuiltinsWhenADomainExists)
{
  static MuvexXmppErrorSpecialization codes[] = {
    { "d", MUVEX_XMPP_ERROR_GONE, FALSE, MUVEX_XMPP_ERROR_TYPE_CANCEL },
  };
  // The domain borrows the SI enum as its type below, so the string for code 0 is that enum's
  // nick, no-valid-streams. Static storage keeps both tables valid while the registry may still
  // point to them.
  static MuvexXmppErrorDomain plugin = { 0, 0, codes };
  plugin.domain = g_quark_from_static_string ("urn:test:plugin-errors");
  plugin.enum_type = MUVEX_TYPE_SI_ERROR;

  // The order matters: with the registry emptied and the plugin registered, init finds a domain
  // there and leaves out the built-in ones, so the Jingle error below has no string.
  muvex_xmpp_error_deinit ();
  muvex_xmpp_error_register_domain (&plugin);
  muvex_xmpp_error_init ();

  GError *e = g_error_new_literal (MUVEX_JINGLE_ERROR, 0, "");
  EXPECT_EQ (nullptr, muvex_xmpp_stanza_error_to_string (e));
  g_error_free (e);
  e = g_error_new_literal (plugin.domain, 0, "");
  EXPECT_STREQ ("no-valid-streams", muvex_xmpp_stanza_error_to_string (e));
  g_error_free (e);

  // Restores the built-in domains for tests that run later in this process. This has to be reached
  // even after a failed check, which holds because the test uses EXPECT, which does not return
  // early.
  muvex_xmpp_error_deinit ();
  muvex_xmpp_error_init ();
  e = g_error_new_literal (MUVEX_JINGLE_ERROR, 0, "");
  EXPECT_STREQ ("out-of-order", muvex_xmpp_stanza_error_to_string (e));
  g_error_free (e);
}

} // namespace
