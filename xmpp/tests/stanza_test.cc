// Stanza building, classification, addressing and IQ replies.
#include "test-common.h"

namespace {

// Builds stanzas from a type, addresses and a variadic description, and compares their serialised
// XML with exact strings. Other tests go the opposite way, from element names, namespaces and
// attributes to a type, a sub-type or a GError. Replies are derived from a request stanza, whose
// addresses, id and contact they take over. Every description ends with a 0, and each test
// releases the stanzas it made, while top nodes stay owned by their stanza.
std::string
stanza_xml (MuvexStanza *s)
{
  return node_xml (muvex_stanza_get_top_node (s));
}

// A null address means that the attribute is left out. The expected text is compared whole, so it
// also fixes the attribute order: type, from, to.
struct BuildCase {
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  const char *from;
  const char *to;
  const char *expected;
};

TEST (StanzaBuild, Table)
{
  // AVAILABLE and NONE both give a bare presence without a type attribute. The auth row carries
  // its own xmlns because the writer's open stream only covers "jabber:client".
  const BuildCase cases[] = {
    { MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, "a@b/c", "d@e",
        "<message type=\"chat\" from=\"a@b/c\" to=\"d@e\"/>" },
    { MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_AVAILABLE, nullptr, nullptr, "<presence/>" },
    { MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, "<presence/>" },
    { MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_UNAVAILABLE, nullptr, "x@y",
        "<presence type=\"unavailable\" to=\"x@y\"/>" },
    { MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_ERROR, nullptr, nullptr, "<iq type=\"error\"/>" },
    { MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_NORMAL, nullptr, nullptr, "<iq type=\"normal\"/>" },
    { MUVEX_STANZA_TYPE_STREAM_FEATURES, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, "<stream:features/>" },
    { MUVEX_STANZA_TYPE_AUTH, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr,
        "<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\"/>" },
  };

  for (const auto &c : cases)
    {
      MuvexStanza *s = muvex_stanza_build (c.type, c.sub_type, c.from, c.to, 0);
      ASSERT_NE (nullptr, s);
      EXPECT_EQ (c.expected, stanza_xml (s));

      MuvexStanzaType type;
      // Just the type is read back. The sub-type would not survive for every row: AVAILABLE writes
      // no type attribute, and a presence without one reads as NONE.
      muvex_stanza_get_type_info (s, &type, nullptr);
      EXPECT_EQ (c.type, type);
      g_object_unref (s);
    }
}

TEST (StanzaBuild, WithDescription)
{
  // '@' sets an attribute on the node currently open, '(' opens a child, ':' gives it a namespace
  // and ')' closes it. So id lands on the iq, jid on the item, and the two closing marks end item
  // and then query. The item shows no xmlns since it shares the query's, and the ampersand in
  // "a&b" must come out escaped.
  MuvexStanza *s = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, "me@x/r", "x", '@',
      "id", "42", '(', "query", ':', "jabber:iq:roster", '(', "item", '@', "jid", "a&b", ')', ')', 0);
  EXPECT_EQ ("<iq type=\"get\" from=\"me@x/r\" to=\"x\" id=\"42\">"
             "<query xmlns=\"jabber:iq:roster\"><item jid=\"a&amp;b\"/></query></iq>",
      stanza_xml (s));
  EXPECT_STREQ ("me@x/r", muvex_stanza_get_from (s));
  EXPECT_STREQ ("x", muvex_stanza_get_to (s));
  g_object_unref (s);
}

TEST (StanzaBuild, MismatchedSubTypeIsRefused)
{
  // The capture must be in place before the refused calls, as their messages are part of what is
  // tested.
  MuvexLog log;
  EXPECT_EQ (nullptr,
      muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_GET, nullptr, nullptr, 0));
  EXPECT_TRUE (log.has ("Stanza sub-type 'get' may only be used with "
                        "stanzas of type 'iq', not of type 'message'"));
  EXPECT_TRUE (log.has ("should not be reached"));

  // UNKNOWN is a valid answer when classifying a stanza, yet it cannot be built.
  EXPECT_EQ (nullptr,
      muvex_stanza_build (MUVEX_STANZA_TYPE_UNKNOWN, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0));
  EXPECT_EQ (
      nullptr, muvex_stanza_build (MUVEX_STANZA_TYPE_NONE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0));
  EXPECT_EQ (
      nullptr, muvex_stanza_build (NUM_MUVEX_STANZA_TYPE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0));
  // NUM_MUVEX_STANZA_TYPE is not less than itself, so the last call fails this bound.
  EXPECT_TRUE (log.has ("type < NUM_MUVEX_STANZA_TYPE"));
}

// The first three fields describe the element to make, the last two what it must be classified as.
// A null type_attr leaves the attribute off, which differs from an unrecognised value: the first
// reads as NONE, the second as UNKNOWN.
struct ClassifyCase {
  const char *name;
  const char *ns;
  const char *type_attr;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
};

TEST (StanzaClassify, Table)
{
  // Type and sub-type are judged independently. An iq in "jabber:server" has an UNKNOWN type but
  // still the sub-type SET, and a success element with type "error" keeps both readings. Values
  // match by case, so "Chat" is not CHAT.
  const ClassifyCase cases[] = {
    { "iq", "jabber:client", "get", MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET },
    { "iq", "jabber:server", "set", MUVEX_STANZA_TYPE_UNKNOWN, MUVEX_STANZA_SUB_TYPE_SET },
    { "message", "jabber:client", "Chat", MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_UNKNOWN },
    { "presence", "jabber:client", nullptr, MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE },
    { "features", "http://etherx.jabber.org/streams", nullptr, MUVEX_STANZA_TYPE_STREAM_FEATURES,
        MUVEX_STANZA_SUB_TYPE_NONE },
    { "error", "http://etherx.jabber.org/streams", nullptr, MUVEX_STANZA_TYPE_STREAM_ERROR,
        MUVEX_STANZA_SUB_TYPE_NONE },
    { "success", "urn:ietf:params:xml:ns:xmpp-sasl", "error", MUVEX_STANZA_TYPE_SUCCESS,
        MUVEX_STANZA_SUB_TYPE_ERROR },
    { "whatever", "urn:x", "normal", MUVEX_STANZA_TYPE_UNKNOWN, MUVEX_STANZA_SUB_TYPE_NORMAL },
  };

  for (const auto &c : cases)
    {
      MuvexStanza *s = muvex_stanza_new (c.name, c.ns);
      if (c.type_attr != nullptr)
        muvex_node_set_attribute (muvex_stanza_get_top_node (s), "type", c.type_attr);
      MuvexStanzaType type;
      MuvexStanzaSubType sub_type;
      muvex_stanza_get_type_info (s, &type, &sub_type);
      EXPECT_EQ (c.type, type) << c.name << " " << c.ns;
      EXPECT_EQ (c.sub_type, sub_type) << c.name << " " << c.ns;
      // The single-type query must agree with the full classification, for UNKNOWN too.
      EXPECT_TRUE (muvex_stanza_has_type (s, c.type));
      g_object_unref (s);
    }
}

TEST (StanzaContacts, AddressedToContact)
{
  MuvexContactFactory *factory = muvex_contact_factory_new ();
  MuvexResourceContact *r = muvex_contact_factory_ensure_resource_contact (factory, "u@example.com/Phone");

  // The recipient is given as a contact instead of a string: its JID becomes the to attribute, and
  // the stanza also remembers the contact object itself.
  MuvexStanza *s = muvex_stanza_build_to_contact (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT,
      "me@example.com", MUVEX_CONTACT (r), '(', "body", '$', "hi", ')', 0);
  EXPECT_STREQ ("u@example.com/Phone", muvex_stanza_get_to (s));
  EXPECT_EQ (MUVEX_CONTACT (r), muvex_stanza_get_to_contact (s));

  MuvexStanza *copy = muvex_stanza_copy (s);
  // A copy duplicates the node tree only; the link to the contact is not carried over, although
  // the XML is equal.
  EXPECT_EQ (nullptr, muvex_stanza_get_to_contact (copy));
  EXPECT_TRUE (muvex_node_equal (muvex_stanza_get_top_node (s), muvex_stanza_get_top_node (copy)));

  // A null contact is accepted and yields a stanza with neither a to attribute nor a contact.
  MuvexStanza *anon = muvex_stanza_build_to_contact (
      MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr, nullptr, 0);
  EXPECT_EQ (nullptr, muvex_stanza_get_to (anon));
  EXPECT_EQ (nullptr, muvex_stanza_get_to_contact (anon));

  g_object_unref (anon);
  g_object_unref (copy);
  g_object_unref (s);
  g_object_unref (r);
  g_object_unref (factory);
}

TEST (StanzaIq, ResultSwapsAddresses)
{
  // The contact is bare while the request's from has the resource "/r". This tells apart the two
  // things a reply takes over: the address text, which must stay "a@x/r", and the contact object.
  MuvexBareContact *from = muvex_bare_contact_new ("a@x");
  MuvexStanza *req = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, "a@x/r", "b@y", '@',
      "id", "7", '(', "query", ':', "urn:q", ')', 0);
  muvex_stanza_set_from_contact (req, MUVEX_CONTACT (from));

  // The id passed here must lose against the request's own "7", or the requester could not match
  // the reply.
  MuvexStanza *res = muvex_stanza_build_iq_result (req, '@', "id", "overridden", '(', "answer", ')', 0);
  ASSERT_NE (nullptr, res);
  EXPECT_EQ ("<iq type=\"result\" from=\"b@y\" to=\"a@x/r\" id=\"7\">"
             "<answer/></iq>",
      stanza_xml (res));
  EXPECT_EQ (MUVEX_CONTACT (from), muvex_stanza_get_to_contact (res));

  // Unlike a result, an error reply repeats the request's child, the query, ahead of the nodes
  // described here.
  MuvexStanza *err = muvex_stanza_build_iq_error (req, '(', "error", '@', "type", "cancel", ')', 0);
  EXPECT_EQ ("<iq type=\"error\" from=\"b@y\" to=\"a@x/r\" id=\"7\">"
             "<query xmlns=\"urn:q\"/><error type=\"cancel\"/></iq>",
      stanza_xml (err));

  g_object_unref (err);
  g_object_unref (res);
  g_object_unref (req);
  g_object_unref (from);
}

TEST (StanzaIq, RefusedReplies)
{
  MuvexStanza *no_id
      = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr, nullptr, 0);
  // A reply takes its id from the request, so a request without one gets no reply.
  EXPECT_EQ (nullptr, muvex_stanza_build_iq_result (no_id, 0));

  MuvexLog log;
  // A result is itself an answer and must not be answered again. It has an id, so its sub-type is
  // the reason for the refusal.
  MuvexStanza *result = muvex_stanza_build (
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_RESULT, nullptr, nullptr, '@', "id", "1", 0);
  EXPECT_EQ (nullptr, muvex_stanza_build_iq_result (result, 0));
  EXPECT_TRUE (log.has ("sub_type == MUVEX_STANZA_SUB_TYPE_GET"));

  // This one has an id as well, which leaves its type as the ground for refusing it.
  MuvexStanza *msg = muvex_stanza_build (
      MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr, nullptr, '@', "id", "1", 0);
  EXPECT_EQ (nullptr, muvex_stanza_build_iq_error (msg, 0));
  EXPECT_TRUE (log.has ("type == MUVEX_STANZA_TYPE_IQ"));

  g_object_unref (msg);
  g_object_unref (result);
  g_object_unref (no_id);
}

TEST (StanzaErrors, Extract)
{
  MuvexStanza *plain
      = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr, nullptr, 0);
  GError *core = nullptr;
  // For a stanza that is no error the call returns FALSE and leaves the GError unset. Outputs the
  // caller does not want may be passed as null.
  EXPECT_FALSE (muvex_stanza_extract_errors (plain, nullptr, &core, nullptr, nullptr));
  EXPECT_EQ (nullptr, core);
  EXPECT_FALSE (muvex_stanza_extract_stream_error (plain, &core));
  EXPECT_EQ (nullptr, core);

  MuvexStanza *bare_error
      = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_ERROR, nullptr, nullptr, 0);
  // Both outputs start with values that differ from the expected ones, so the checks prove that
  // the call writes them: WAIT must become CANCEL, the default, and the dummy pointer, which is
  // never followed, must become null.
  MuvexXmppErrorType type = MUVEX_XMPP_ERROR_TYPE_WAIT;
  MuvexNode *spec_node = (MuvexNode *) 0x1;
  EXPECT_TRUE (muvex_stanza_extract_errors (bare_error, &type, &core, nullptr, &spec_node));
  EXPECT_EQ (MUVEX_XMPP_ERROR_TYPE_CANCEL, type);
  EXPECT_TRUE (g_error_matches (core, MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION));
  EXPECT_STREQ ("stanza had type='error' but no <error/> node", core->message);
  EXPECT_EQ (nullptr, spec_node);
  // Clearing also resets the pointer to null, which GLib requires before the same variable can
  // receive another error.
  g_clear_error (&core);

  // With an error node present, its type attribute replaces the CANCEL default and the name of the
  // namespaced child selects the code.
  MuvexStanza *full = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_ERROR, nullptr, nullptr,
      '(', "error", '@', "type", "wait", '(', "resource-constraint", ':',
      "urn:ietf:params:xml:ns:xmpp-stanzas", ')', ')', 0);
  EXPECT_TRUE (muvex_stanza_extract_errors (full, &type, &core, nullptr, nullptr));
  EXPECT_EQ (MUVEX_XMPP_ERROR_TYPE_WAIT, type);
  EXPECT_EQ (MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT, core->code);
  g_clear_error (&core);

  // A stream error is the top-level element itself, with its condition as a direct child in the
  // "xmpp-streams" namespace rather than "xmpp-stanzas". It is reported in an error domain of its
  // own.
  MuvexStanza *stream_error = muvex_stanza_new ("error", "http://etherx.jabber.org/streams");
  muvex_node_add_child_ns (
      muvex_stanza_get_top_node (stream_error), "system-shutdown", "urn:ietf:params:xml:ns:xmpp-streams");
  EXPECT_TRUE (muvex_stanza_extract_stream_error (stream_error, &core));
  EXPECT_TRUE (g_error_matches (core, MUVEX_XMPP_STREAM_ERROR, MUVEX_XMPP_STREAM_ERROR_SYSTEM_SHUTDOWN));
  g_clear_error (&core);

  g_object_unref (stream_error);
  g_object_unref (full);
  g_object_unref (bare_error);
  g_object_unref (plain);
}

} // namespace
