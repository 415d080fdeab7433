// The XML stream reader and writer.
#include "test-common.h"

#include "muvex-internal.h"

#include <cstring>

namespace {

// Kept as a macro because adjacent string literals join at compile time: it can be pasted into the
// headers, the bad inputs and the expected error messages below.
#define STREAM_NS "http://etherx.jabber.org/streams"
// The bytes the writer is expected to emit for a stream header, up to the last namespace
// declaration. The closing ">" is left off so that each test appends the attributes it expects.
// Comparison is byte for byte, so the single quotes here and the double quotes of the appended
// attributes both matter.
#define HEADER_START                         \
  "<?xml version='1.0' encoding='UTF-8'?>\n" \
  "<stream:stream xmlns='jabber:client' xmlns:stream='" STREAM_NS "'"

// Hands over the bytes with an explicit length, so a piece may end anywhere, even inside a tag or
// a UTF-8 sequence.
void
push (MuvexXmppReader *reader, const std::string &text)
{
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (text.data ()), text.size ());
}

// g_object_get returns a new copy of a string property, which is freed here once it is in the
// std::string. An unset property becomes "<null>", because a std::string can't be built from a
// null pointer.
std::string
reader_prop (MuvexXmppReader *reader, const char *name)
{
  gchar *value = nullptr;
  g_object_get (reader, name, &value, NULL);
  std::string s = value != nullptr ? value : "<null>";
  g_free (value);
  return s;
}

// Leaves the stream element open, so whatever a test appends is read as a child of the stream,
// that is, as a stanza. It carries both xml:lang='en' and a plain lang='ignored' to show that only
// the first one feeds the reader's "lang" property.
const std::string header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                           "xmlns:stream='" STREAM_NS "' to='example.com' from='me@example.com' "
                           "version='1.0' xml:lang='en' id='abc' lang='ignored'>";

// Gives each test a new reader in its initial state. The fixture owns the reader and the tests own
// the stanzas they pop. A test may swap the reader for another, but must leave a live one in the
// field, since TearDown releases it.
class ReaderTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    reader = muvex_xmpp_reader_new ();
  }
  void
  TearDown () override
  {
    g_object_unref (reader);
  }
  MuvexXmppReader *reader;
};

TEST_F (ReaderTest, HeaderSplitInsideName)
{
  // The match starts at offset 22, so the cut is at 30 and the first piece ends in "<stream:s", in
  // the middle of the element name.
  size_t cut = header.find ("stream:str") + 8;
  push (reader, header.substr (0, cut));
  // Half a start tag reports nothing: the state moves on only once the whole stream tag has been
  // read.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_INITIAL, muvex_xmpp_reader_get_state (reader));
  push (reader, header.substr (cut));
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));

  EXPECT_EQ ("example.com", reader_prop (reader, "to"));
  EXPECT_EQ ("me@example.com", reader_prop (reader, "from"));
  EXPECT_EQ ("1.0", reader_prop (reader, "version"));
  EXPECT_EQ ("en", reader_prop (reader, "lang"));
  EXPECT_EQ ("abc", reader_prop (reader, "id"));
}

TEST_F (ReaderTest, StanzasQueueAndStreamEnd)
{
  // One push carries two complete stanzas with blanks around them. Both are queued, and the white
  // space between them is neither a stanza nor an error.
  push (reader, header
                    + " <message to='a'><body>one</body></message>"
                      "<presence/> ");
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));

  // Popping hands the reference to the caller, so each popped stanza is released with
  // g_object_unref.
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  EXPECT_TRUE (muvex_stanza_has_type (s, MUVEX_STANZA_TYPE_MESSAGE));
  EXPECT_STREQ ("one", muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body"));
  g_object_unref (s);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));

  // The closing tag of the iq is cut between "</i" and "q>", and the end of the stream comes in
  // the same push as the rest. At this point the presence from the first push is still queued.
  push (reader, "<iq type='get' id='1'><query xmlns='urn:q'/></i");
  push (reader, "q></stream:stream>");
  s = muvex_xmpp_reader_pop_stanza (reader);
  EXPECT_TRUE (muvex_stanza_has_type (s, MUVEX_STANZA_TYPE_PRESENCE));
  g_object_unref (s);
  // The stream has ended in the input, but the iq is still queued. The reader goes on reporting
  // OPENED until the last stanza is popped, so a caller that checks the state first doesn't lose
  // stanzas.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
  s = muvex_xmpp_reader_pop_stanza (reader);
  EXPECT_TRUE (muvex_stanza_has_type (s, MUVEX_STANZA_TYPE_IQ));
  g_object_unref (s);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_CLOSED, muvex_xmpp_reader_get_state (reader));
  EXPECT_EQ (nullptr, muvex_xmpp_reader_peek_stanza (reader));

  // Must exist before the push below, to catch the message it logs. Pushing to a closed reader
  // fails a precondition, and the log names the condition that failed.
  MuvexLog log;
  push (reader, "<more/>");
  EXPECT_TRUE (log.has ("priv->state < MUVEX_XMPP_READER_STATE_CLOSED"));
}

TEST_F (ReaderTest, ByteByByte)
{
  // The two bytes of the accented letter arrive in separate pushes, and so do the parts of "&amp;"
  // and "&lt;", so the reader has to carry unfinished characters and references over from one call
  // to the next.
  std::string all = header
                    + "<message type='chat'><body>h\xc3\xa9llo &amp; "
                      "&lt;bye&gt;</body></message></stream:stream>";
  for (char c : all)
    muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (&c), 1);

  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  EXPECT_STREQ (
      "h\xc3\xa9llo & <bye>", muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body"));
  g_object_unref (s);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_CLOSED, muvex_xmpp_reader_get_state (reader));
}

TEST_F (ReaderTest, MixedContentInPieces)
{
  /* Text around and between children is gathered per element, whatever
   * the pieces the bytes arrive in. */
  std::string all = header + "<message>a<x>b<y>c</y>d</x>e\xc3\xa9</message>";
  // Three bytes at a time cuts through tags and text runs alike.
  for (size_t i = 0; i < all.size (); i += 3)
    push (reader, all.substr (i, 3));

  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);
  // The runs "a" and "e\xc3\xa9" on either side of the child are joined. The text inside x and y
  // is not part of it: x gets "b" and "d", y gets "c".
  EXPECT_STREQ ("ae\xc3\xa9", top->content);
  MuvexNode *x = muvex_node_get_child (top, "x");
  ASSERT_NE (nullptr, x);
  EXPECT_STREQ ("bd", x->content);
  EXPECT_STREQ ("c", muvex_node_get_content_from_child (x, "y"));
  // A child that doesn't exist gives null, which a caller can tell from a child with text.
  EXPECT_EQ (nullptr, muvex_node_get_content_from_child (top, "none"));
  g_object_unref (s);
}

TEST_F (ReaderTest, LongTextInSmallReads)
{
  /* A peer may send a long text in many small reads: it arrives whole. */
  std::string text;
  // Counting upwards makes each stretch of the text different, so a piece that was lost, repeated
  // or put in the wrong place would show. A run of one letter would hide a swap.
  for (int i = 0; text.size () < 300000; i++)
    text += std::to_string (i) + ' ';
  std::string all = header + "<message><body>" + text + "</body></message>";
  for (size_t i = 0; i < all.size (); i += 1024)
    push (reader, all.substr (i, 1024));

  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  EXPECT_EQ (text, muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body"));
  g_object_unref (s);
}

TEST_F (ReaderTest, OneVeryLargePushParsesWhole)
{
  /* More than the XML parser takes in one piece: every stanza arrives, in
     order. */
  const int count = 30000;
  // With this filler a stanza takes about 393 bytes, so 30000 of them come to about 11.8 million,
  // above the ten million that the assertion below asks for.
  const std::string filler (330, 'x');
  std::string all = header;
  for (int i = 0; i < count; i++)
    all += "<message to='a@example.com' id='m" + std::to_string (i) + "'><body>" + filler
           + "</body></message>";
  // Guards the test itself: with a shorter filler or fewer stanzas the input might fit in one
  // piece and the test would pass without checking anything.
  ASSERT_GT (all.size (), 10u * 1000 * 1000);
  push (reader, all);
  int popped = 0;
  MuvexStanza *s;
  // An empty queue gives null, which ends the loop. The ids count up from m0, so a stanza that is
  // missing or out of order fails at the first wrong number.
  while ((s = muvex_xmpp_reader_pop_stanza (reader)) != nullptr)
    {
      // The "?:" without a middle part is a GNU extension: it gives the left side unless that is
      // null. Without it a missing id would compare a std::string with a null pointer.
      EXPECT_EQ ("m" + std::to_string (popped),
          muvex_node_get_attribute (muvex_stanza_get_top_node (s), "id") ?: "<none>");
      g_object_unref (s);
      popped++;
    }
  EXPECT_EQ (popped, count);
  const GError *error = muvex_xmpp_reader_get_error (reader);
  // The streamed message is evaluated only when the expectation fails, that is, when error is not
  // null, so the dereference is not reached on success.
  EXPECT_EQ (error, nullptr) << error->message;
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
}

TEST_F (ReaderTest, PrefixedAttributesAndLanguage)
{
  /* The prefix a peer uses is registered for namespaces this process
   * knows already. */
  g_quark_from_static_string ("urn:test:reader-ns");
  // The namespace must be a quark before this push: the test is about names the process knew
  // first. The q element's namespace is padded with blanks, which the reader is expected to trim.
  push (reader, header
                    + "<iq xmlns:ga='urn:test:reader-ns' ga:flag='true' "
                      "xml:lang='fr'><q xmlns=' urn:test:padded '/></iq>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);
  EXPECT_STREQ ("true", muvex_node_get_attribute_ns (top, "flag", "urn:test:reader-ns"));
  EXPECT_STREQ ("ga", muvex_node_attribute_ns_get_prefix_from_urn ("urn:test:reader-ns"));
  EXPECT_STREQ ("fr", muvex_node_get_language (top));
  // xml:lang is kept as the node's language and not as an attribute called "lang". It comes back
  // as xml:lang when the node is written.
  EXPECT_EQ (nullptr, muvex_node_get_attribute (top, "lang"));
  EXPECT_STREQ ("urn:test:padded", muvex_node_get_ns (muvex_node_get_first_child (top)));
  // Declarations for attribute prefixes follow the attributes. The iq has no xmlns of its own in
  // this output, although it took jabber:client from the stream header.
  EXPECT_EQ ("<iq ga:flag=\"true\" xml:lang=\"fr\" "
             "xmlns:ga=\"urn:test:reader-ns\"><q xmlns=\"urn:test:padded\"/></iq>",
      node_xml (top));
  g_object_unref (s);
}

TEST_F (ReaderTest, PeerNamespacesAreForgottenWithTheirNodes)
{
  // The count covers the whole process, so the test compares it with the value at the start and
  // not with zero.
  gsize before = _muvex_node_peer_namespace_count ();
  push (reader, header);
  for (int i = 0; i < 2000; i++)
    {
      std::string n = std::to_string (i);
      // Each round brings two namespaces not seen before, one for the element and one for an
      // attribute, which makes 4000 in all.
      push (reader, "<iq><q xmlns='urn:test:unique:" + n
                        + "' xmlns:p='urn:"
                          "test:unique-attr:"
                        + n + "' p:a='" + n + "'/></iq>");
      MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
      ASSERT_NE (nullptr, s);
      MuvexNode *q = muvex_node_get_first_child (muvex_stanza_get_top_node (s));
      ASSERT_STREQ (("urn:test:unique:" + n).c_str (), muvex_node_get_ns (q));
      // Looking a namespace up by its string must not register it either: the quark checks after
      // the loop would catch that too.
      ASSERT_STREQ (n.c_str (), muvex_node_get_attribute_ns (q, "a", ("urn:test:unique-attr:" + n).c_str ()));
      g_object_unref (s);
    }
  EXPECT_EQ (before, _muvex_node_peer_namespace_count ());
  // g_quark_try_string gives 0 for a string that was never made a quark. Quarks last as long as
  // the process, so turning each name a peer sends into one would let the peer grow memory without
  // end.
  EXPECT_EQ (0u, g_quark_try_string ("urn:test:unique:1999"));
  EXPECT_EQ (0u, g_quark_try_string ("urn:test:unique-attr:1999"));
  // 0 stands for no namespace, so it has no prefix.
  EXPECT_EQ (nullptr, muvex_node_attribute_ns_get_prefix_from_quark (0));
}

TEST_F (ReaderTest, PeerPrefixBecomesTheNamespacesPrefix)
{
  /* A namespace only the peer has named gets the prefix the peer used for
   * its attribute, not a generated one. */
  push (reader, header + "<x xmlns:foo='urn:bar:foo' foo:a='1'/>");
  // The top element is none of message, presence or iq, yet it is delivered as a stanza like the
  // others.
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);
  EXPECT_STREQ ("1", muvex_node_get_attribute_ns (top, "a", "urn:bar:foo"));
  // Asked twice, so that the first look-up is shown not to change the answer. The stanza is still
  // held here, which keeps the namespace in use.
  EXPECT_STREQ ("foo", muvex_node_attribute_ns_get_prefix_from_urn ("urn:bar:foo"));
  EXPECT_STREQ ("foo", muvex_node_attribute_ns_get_prefix_from_urn ("urn:bar:foo"));
  g_object_unref (s);
}

TEST_F (ReaderTest, AttributeWithUndeclaredPrefixHasNoNamespace)
{
  // The prefix u is declared nowhere. This doesn't end the stream, unlike an undeclared entity:
  // the attribute is kept under its local name x and the prefix is dropped.
  push (reader, header + "<iq><q u:x='1'/></iq>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *q = muvex_node_get_first_child (muvex_stanza_get_top_node (s));
  ASSERT_NE (nullptr, q);
  EXPECT_STREQ ("1", muvex_node_get_attribute (q, "x"));
  g_object_unref (s);
}

TEST_F (ReaderTest, PeerNamespaceMatchesOneNamedLater)
{
  // The element and attribute namespaces are first named by the peer. Everything after the pop
  // names them from the application's side, which has to find the nodes that were read earlier.
  push (reader, header
                    + "<iq><q xmlns='urn:test:late' "
                      "xmlns:l='urn:test:late-attr' l:a='v'/></iq>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);
  EXPECT_TRUE (muvex_stanza_has_type (s, MUVEX_STANZA_TYPE_IQ));

  /* Now the application names the same namespaces itself. */
  MuvexNodeTree *pattern
      = muvex_node_tree_new ("iq", "jabber:client", '(', "q", ':', "urn:test:late", ')', 0);
  MuvexNode *child = muvex_node_get_child_ns (top, "q", "urn:test:late");
  ASSERT_NE (nullptr, child);
  EXPECT_TRUE (muvex_node_has_ns (child, "urn:test:late"));
  EXPECT_TRUE (muvex_node_matches (child, "q", "urn:test:late"));
  // The pattern has only the iq and its q child. The extra attribute l:a on the node read doesn't
  // matter: a superset may hold more than the pattern, not less.
  EXPECT_TRUE (muvex_node_is_superset (top, muvex_node_tree_get_top_node (pattern)));
  // The copy is a bare node that no stanza owns, so it is freed with muvex_node_free and not by
  // releasing an object.
  MuvexNode *copy = _muvex_node_copy (top);
  EXPECT_TRUE (muvex_node_equal (copy, top));
  muvex_node_free (copy);

  // Adds a second attribute in a namespace that the first attribute already uses through the
  // peer's prefix l. The old attribute must stay readable and keep its prefix.
  muvex_node_set_attribute_ns (child, "b", "w", "urn:test:late-attr");
  EXPECT_STREQ ("v", muvex_node_get_attribute_ns (child, "a", "urn:test:late-attr"));
  // The prefix is asked for and not written into the expected text, since its value is up to the
  // library. The output then declares two prefixes for one namespace: l for the attribute read,
  // and this one for the attribute added.
  std::string generated = muvex_node_attribute_ns_get_prefix_from_urn ("urn:test:late-attr");
  EXPECT_EQ ("<iq><q l:a=\"v\" " + generated + ":b=\"w\" xmlns:" + generated
                 + "=\"urn:test:late-attr\" xmlns:l=\"urn:test:late-attr\" "
                   "xmlns=\"urn:test:late\"/></iq>",
      node_xml (top));
  g_object_unref (pattern);
  g_object_unref (s);
}

TEST_F (ReaderTest, ReadElementsCanBeChangedAndFreed)
{
  /* The reader keeps an element's attributes in the element's own memory;
   * replacing, adding and removing attributes and children afterwards, and
   * copying and freeing, work on them as on any other. */
  g_quark_from_static_string ("urn:test:edit");
  // The attributes arrive in the order to, p:x, type. The language is kept apart from them, as the
  // output below shows.
  push (reader, header
                    + "<message xmlns:p='urn:test:edit' to='a' p:x='1' "
                      "type='chat' xml:lang='de'><body>hi</body><c n='1'/><c n='2'/>"
                      "</message>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);

  // Setting an attribute that exists removes it and adds the new one at the end. From "to, p:x,
  // type", setting to gives "p:x, type, to", setting p:x gives "type, to, p:x", and the new id
  // goes last. The expected text below depends on this order.
  muvex_node_set_attribute (top, "to", "b");
  muvex_node_set_attribute_ns (top, "x", "2", "urn:test:edit");
  muvex_node_set_attribute (top, "id", "i");
  muvex_node_set_language (top, "fr");
  muvex_node_set_content (muvex_node_get_child (top, "body"), "bye");
  EXPECT_EQ ("<message type=\"chat\" to=\"b\" p:x=\"2\" id=\"i\" "
             "xml:lang=\"fr\" xmlns:p=\"urn:test:edit\"><body>bye</body>"
             "<c n=\"1\"/><c n=\"2\"/></message>",
      node_xml (top));

  // Taken after the edits and before a child is removed. The copy equals the node now and must
  // differ later, which shows that it has children of its own.
  MuvexNode *copy = _muvex_node_copy (top);
  EXPECT_TRUE (muvex_node_equal (copy, top));

  MuvexNodeIter iter;
  MuvexNode *child;
  muvex_node_iter_init (&iter, top, "c", NULL);
  ASSERT_TRUE (muvex_node_iter_next (&iter, &child));
  // Removes the child that the last call to muvex_node_iter_next returned, so it has to follow
  // such a call. The first c goes, and looking up c then finds the one with n='2'.
  muvex_node_iter_remove (&iter);
  EXPECT_STREQ ("2", muvex_node_get_attribute (muvex_node_get_child (top, "c"), "n"));
  EXPECT_FALSE (muvex_node_equal (copy, top));

  muvex_node_free (copy);
  g_object_unref (s);
}

TEST_F (ReaderTest, IdlePeerNamespacesAreBounded)
{
  /* A stream that names a new namespace in every stanza keeps only a few
   * of them once their nodes are gone: the last sixteen idle ones and the
   * eight its reader remembers. */
  gsize before = _muvex_node_peer_namespaces_kept ();
  // The header is pushed once and the 500 stanzas follow in the same stream, so what the reader
  // itself remembers counts towards the bound as well.
  push (reader, header);
  for (int i = 0; i < 500; i++)
    {
      push (reader, "<iq><q xmlns='urn:test:idle:" + std::to_string (i) + "'/></iq>");
      // The stanza is released at once, so its namespace has no nodes left and is idle before the
      // next one is read.
      g_object_unref (muvex_xmpp_reader_pop_stanza (reader));
    }
  // An upper bound and not an exact number: earlier tests may have left idle namespaces that are
  // part of "before" and get pushed out here.
  EXPECT_LE (_muvex_node_peer_namespaces_kept (), before + 16 + 8);
}

TEST_F (ReaderTest, PeerNamespaceForgottenWhileTheStreamGoesOn)
{
  /* This stream names a namespace, then others fill the idle ones kept,
   * so that the number it had is forgotten; naming it again in the same
   * stream gives a number that names it. */
  push (reader, header + "<iq><q xmlns='urn:test:comes-back'/></iq>");
  // Releasing the only stanza leaves the namespace with no node using it, so it can be pushed out
  // of the idle ones.
  g_object_unref (muvex_xmpp_reader_pop_stanza (reader));

  // A second reader does the filling, so the first one sees nothing of it and may still remember
  // the number it had for its namespace.
  MuvexXmppReader *other = muvex_xmpp_reader_new ();
  push (other, header);
  // 40 new names are more than the sixteen idle ones kept and the eight a reader remembers, 24
  // together, so the first reader's namespace is pushed out.
  for (int i = 0; i < 40; i++)
    {
      push (other, "<iq><q xmlns='urn:test:filler:" + std::to_string (i) + "'/></iq>");
      g_object_unref (muvex_xmpp_reader_pop_stanza (other));
    }
  g_object_unref (other);

  push (reader, "<iq><q xmlns='urn:test:comes-back' a='1'/></iq>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *q = muvex_node_get_first_child (muvex_stanza_get_top_node (s));
  // If the first reader went on using the number it remembered, the node could show no namespace
  // or that of one of the fillers.
  EXPECT_STREQ ("urn:test:comes-back", muvex_node_get_ns (q));
  EXPECT_TRUE (muvex_node_has_ns (q, "urn:test:comes-back"));
  g_object_unref (s);
}

TEST_F (ReaderTest, NamespaceTheProcessLearnsMidStreamIsItsQuark)
{
  /* A namespace only the peer named has a number of its own; once the
   * process knows it, the elements read after carry its quark. */
  push (reader, header + "<iq><q xmlns='urn:test:learnt'/></iq>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *q = muvex_node_get_first_child (muvex_stanza_get_top_node (s));
  // Reading the namespace and asking the node for it must leave it unknown as a quark, or the
  // second half of the test would show nothing.
  EXPECT_EQ (0u, g_quark_try_string ("urn:test:learnt"));
  EXPECT_STREQ ("urn:test:learnt", muvex_node_get_ns (q));
  g_object_unref (s);

  // From here on the process knows the name, while the reader has already read it once under
  // another number.
  GQuark learnt = g_quark_from_static_string ("urn:test:learnt");
  push (reader, "<iq><q xmlns='urn:test:learnt'/></iq>");
  s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  q = muvex_node_get_first_child (muvex_stanza_get_top_node (s));
  // Compares the stored number itself and not the text: the reader must take up the quark and not
  // reuse the number from the first stanza.
  EXPECT_EQ (learnt, q->ns);
  EXPECT_TRUE (muvex_node_has_ns_q (q, learnt));
  g_object_unref (s);
}

// One refused input. The name labels the case in the test output, code is the error code the
// reader must give, and message_part has to occur somewhere in the error message, so a case needs
// only the telling words.
struct BadInput {
  const char *name;
  std::string input;
  MuvexXmppReaderError code;
  const char *message_part;
};

// GoogleTest finds this by argument-dependent look-up, so it has to be in the same namespace as
// BadInput. It prints the name alone, since an input can be 11 MiB long.
void
PrintTo (const BadInput &c, std::ostream *os)
{
  *os << c.name;
}

// Derives directly from TestWithParam, not from ReaderTest, so the test body makes and releases
// its own reader.
class ReaderErrorTest : public ::testing::TestWithParam<BadInput> {};

TEST_P (ReaderErrorTest, Refused)
{
  const BadInput &c = GetParam ();
  MuvexXmppReader *reader = muvex_xmpp_reader_new ();
  push (reader, c.input);
  // No input holds a complete stanza before its fault, so nothing is queued and the error shows
  // right after the push, without a pop first.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_ERROR, muvex_xmpp_reader_get_state (reader));
  // The error returned is the caller's own copy and is freed below, apart from the reader.
  GError *e = muvex_xmpp_reader_get_error (reader);
  ASSERT_NE (nullptr, e);
  EXPECT_EQ (MUVEX_XMPP_READER_ERROR, e->domain);
  EXPECT_EQ (c.code, e->code);
  EXPECT_NE (nullptr, strstr (e->message, c.message_part)) << e->message;
  g_error_free (e);
  // Popping from a failed reader gives null.
  EXPECT_EQ (nullptr, muvex_xmpp_reader_pop_stanza (reader));
  g_object_unref (reader);
}

// Builds depth elements, one inside the other: nested (2) is "<a><a></a></a>". The outermost
// counts as level one, so 1000 is the deepest accepted input and 1001 the first one refused.
std::string
nested (size_t depth)
{
  std::string open, close;
  for (size_t i = 0; i < depth; i++)
    {
      open += "<a>";
      close += "</a>";
    }
  return open + close;
}

// The names are numbered so that they all differ. XML forbids the same attribute twice in a tag,
// so repeated names would be refused for that reason and the limit would not be tested.
std::string
many_attributes (int n)
{
  std::string tag = "<presence";
  for (int i = 0; i < n; i++)
    tag += " a" + std::to_string (i) + "=''";
  return tag + "/>";
}

// &lol2; would expand to eight times "lol", 24 characters. The size doesn't matter here: the case
// expects the same "not allowed" message as a bare DOCTYPE does.
const std::string entity_bomb = "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>"
                                "<!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>]>"
                                "<stream:stream xmlns='jabber:client' xmlns:stream='" STREAM_NS "'>"
                                "<message><body>&lol2;</body></message>";

// The first two cases have no valid header, since the stream start itself is at fault. For depth
// and attribute count there is one input far over the limit and one just over it, 1001 where 1000
// is allowed. The UTF-8 cases put bad bytes in text, in a value and in names, and one names a
// surrogate by reference. Cases that begin with a DOCTYPE have it before the stream element.
INSTANTIATE_TEST_SUITE_P (Inputs, ReaderErrorTest,
    ::testing::Values (BadInput{ "wrong element", "<foo xmlns='" STREAM_NS "'/>",
                           MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START,
                           "expected <stream xmlns=" STREAM_NS ">, got <foo xmlns=" STREAM_NS ">" },
        BadInput{ "wrong namespace", "<stream:stream xmlns:stream='urn:x'>",
            MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START, "got <stream xmlns=urn:x>" },
        BadInput{ "malformed", header + "<message></presence>", MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "doctype", "<?xml version='1.0'?><!DOCTYPE stream>" + header,
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "not allowed" },
        BadInput{ "entity declarations", entity_bomb, MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "not allowed" },
        BadInput{ "external entity",
            "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY x SYSTEM "
            "'file:///etc/passwd'>]>"
                + header + "<message>&x;</message>",
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "not allowed" },
        BadInput{
            "undeclared entity", header + "<message>&x;</message>", MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "very deep nesting", header + nested (400000), MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
            "deeper than 1000" },
        BadInput{ "one level too deep", header + nested (1001), MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
            "deeper than 1000" },
        BadInput{ "100,000 attributes", header + many_attributes (100000),
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "more than 1000 attributes" },
        BadInput{ "one attribute too many", header + many_attributes (1001),
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "more than 1000 attributes" },
        /* A quote in a comment or a processing instruction opens no value
     * that would hide the attributes after it. */
        BadInput{ "attributes after a quote in a comment",
            header + "<!-- it's -->" + many_attributes (100000), MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
            "more than 1000 attributes" },
        BadInput{ "attributes after a quote in a processing instruction",
            header + "<?note it's?>" + many_attributes (100000), MUVEX_XMPP_READER_ERROR_PARSE_ERROR,
            "more than 1000 attributes" },
        BadInput{ "bad UTF-8 in text",
            header
                + "<message><body>a\xff"
                  "</body></message>",
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "overlong UTF-8 in a value",
            header
                + "<message to='\xc0\xaf'>"
                  "</message>",
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{
            "surrogate in a name", header + "<m\xed\xa0\x80/>", MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "cut UTF-8 in a name", header + "<a\xc3/>", MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "surrogate by reference",
            header
                + "<message>&#xD800;"
                  "</message>",
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "" },
        BadInput{ "stanza too large",
            header + "<message><body>" + std::string (11 * 1024 * 1024, 'x') + "</body></message>",
            MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "larger than" }),
    [] (const ::testing::TestParamInfo<BadInput> &info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "100,000
      // attributes" becomes "100_000_attributes". Two names that differ only in such characters
      // would clash, and names must be unique.
      std::string n = info.param.name;
      for (auto &ch : n)
        if (!g_ascii_isalnum (ch))
          ch = '_';
      return n;
    });

TEST (ReaderLimits, AttributesCountedWhateverThePieces)
{
  /* "=" and ">" inside quoted values, CDATA sections, comments and
   * processing instructions are no attributes, and quotes in the last
   * three open no value; the count is the same however the bytes are
   * cut, and whether the values are quoted alike or not. */
  const char *values[][2] = {
    { "='=>\"'", "=\"='>\"" },
    { "='=>'", "='>='" },
    { "=\"=>\"", "=\">=\"" },
  };
  // Three value pairs, two counts and four piece sizes make 24 runs. The document is about ten
  // thousand bytes, so the largest size sends it whole, 4096 cuts it into a few pieces, and 1 cuts
  // it at every byte.
  for (const auto &value : values)
    for (int n : { 1000, 1001 })
      for (size_t piece : { size_t (1), size_t (7), size_t (4096), size_t (1) << 20 })
        {
          SCOPED_TRACE (std::to_string (n) + " attributes like a" + value[0] + " in pieces of "
                        + std::to_string (piece));
          // The first stanza holds the traps: "=" and quotes in a CDATA section, a "->" that
          // doesn't end the comment, and a ">" that doesn't end the processing instruction. An
          // empty comment stands before the iq whose attributes are counted.
          std::string xml = header
                            + "<message><![CDATA[a=b <x c='d'>]]>"
                              "<!-- it's x=\"y -> --><?pi 'a=b>?></message><!----><iq";
          // Even and odd attributes take the two forms of the pair in turn, so the kind of quote
          // may change from one attribute to the next.
          for (int i = 0; i < n; i++)
            xml += " a" + std::to_string (i) + value[i % 2];
          xml += "/>";
          MuvexXmppReader *reader = muvex_xmpp_reader_new ();
          for (size_t i = 0; i < xml.size (); i += piece)
            push (reader, xml.substr (i, piece));
          // The message before the iq is complete and within the limits, so it must arrive in
          // every run, even when the iq after it ends the stream.
          MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
          ASSERT_NE (nullptr, s);
          g_object_unref (s);
          s = muvex_xmpp_reader_pop_stanza (reader);
          // 1000 attributes are accepted and give a stanza. With 1001 there is none, and the state
          // checked below is ERROR and not OPENED.
          EXPECT_EQ (n <= 1000, s != nullptr);
          if (s != nullptr)
            g_object_unref (s);
          EXPECT_EQ (n <= 1000 ? MUVEX_XMPP_READER_STATE_OPENED : MUVEX_XMPP_READER_STATE_ERROR,
              muvex_xmpp_reader_get_state (reader));
          g_object_unref (reader);
        }
}

TEST_F (ReaderTest, NestingUpToTheLimit)
{
  push (reader, header + nested (1000));
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  size_t depth = 0;
  // Each level has one child, so following first children down to null counts the levels. The
  // stream element around the stanza is not part of the count.
  for (MuvexNode *n = muvex_stanza_get_top_node (s); n != nullptr; n = muvex_node_get_first_child (n))
    depth++;
  EXPECT_EQ (1000u, depth);
  g_object_unref (s);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
}

TEST_F (ReaderTest, ManyAttributesAndChildrenKeepTheirOrder)
{
  /* Up to the limit of attributes and namespace declarations per tag. */
  const int n = 997, kids = 100000;
  // 997 numbered attributes, the declaration of p, and the two dup attributes below make 1000,
  // exactly the limit. One more would be refused.
  std::string xml = header + "<iq xmlns:p='urn:test:many'";
  for (int i = 0; i < n; i++)
    xml += " a" + std::to_string (i) + "='" + std::to_string (i) + "'";
  /* A plain attribute replaces an earlier one with the same name in any
   * namespace, as setting it would. */
  xml += " p:dup='1=' dup=\"2'\"><![CDATA[<x a=b c=d>]]>";
  for (int i = 0; i < kids; i++)
    xml += "<c n='" + std::to_string (i) + "'/>";
  xml += "</iq>";
  push (reader, xml);

  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  MuvexNode *top = muvex_stanza_get_top_node (s);
  int i = 0;
  // Walks the list itself, since the order is what is tested. The 997 numbered attributes come
  // first, then the single dup that is left.
  for (GSList *l = top->attributes; l != nullptr; l = l->next, i++)
    {
      auto *a = static_cast<MuvexNodeAttribute *> (l->data);
      if (i < n)
        {
          ASSERT_EQ ("a" + std::to_string (i), a->key);
          ASSERT_EQ (std::to_string (i), a->value);
        }
      else
        {
          EXPECT_STREQ ("dup", a->key);
          EXPECT_STREQ ("2'", a->value);
          // A namespace of 0 marks the plain dup: it took the place of p:dup, which was read just
          // before it.
          EXPECT_EQ (0u, a->ns);
        }
    }
  // 998 attributes remain of the 1000 counted in the tag: p:dup was replaced, and the declaration
  // of p is not kept as an attribute. It also shows that the loop didn't end early.
  EXPECT_EQ (n + 1, i);
  EXPECT_STREQ ("<x a=b c=d>", top->content);

  i = 0;
  for (GSList *l = top->children; l != nullptr; l = l->next, i++)
    ASSERT_STREQ (
        std::to_string (i).c_str (), muvex_node_get_attribute (static_cast<MuvexNode *> (l->data), "n"));
  EXPECT_EQ (kids, i);
  g_object_unref (s);
}

TEST_F (ReaderTest, FewAttributesFollowTheSameReplacementRule)
{
  /* Each tag's attributes as key=value, in order, with "p:" marking the
   * namespaced ones. */
  const struct {
    const char *attributes;
    // A plain attribute replaces one earlier attribute of that name, not all of them: in the
    // fourth case a='3' takes out p:a, the first match, and q:a stays. A namespaced attribute
    // leaves a plain one before it alone, as in the second case, and one in another namespace too,
    // as in the third.
    const char *expected;
  } cases[] = {
    { "p:a='1' a='2'", "a=2" },
    { "a='1' p:a='2'", "a=1 p:a=2" },
    { "p:a='1' q:a='2'", "p:a=1 q:a=2" },
    { "p:a='1' q:a='2' a='3'", "q:a=2 a=3" },
    { "x='1' y='2' z='3'", "x=1 y=2 z=3" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.attributes);
      push (reader, header
                        + "<iq xmlns:p='urn:test:few-p' "
                          "xmlns:q='urn:test:few-q' "
                        + c.attributes + "/>");
      MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
      ASSERT_NE (nullptr, s);
      std::string got;
      for (GSList *l = muvex_stanza_get_top_node (s)->attributes; l != nullptr; l = l->next)
        {
          auto *a = static_cast<MuvexNodeAttribute *> (l->data);
          if (!got.empty ())
            got += " ";
          // The prefix is printed only when there is a namespace, so a plain attribute shows as
          // "a=2" and a namespaced one as "p:a=2".
          if (a->ns != 0)
            got += std::string (a->prefix) + ":";
          got += std::string (a->key) + "=" + a->value;
        }
      EXPECT_EQ (c.expected, got);
      g_object_unref (s);
      // Each case sends a header of its own, which needs a reader that has not opened a stream
      // yet. The new reader goes into the fixture's field, so TearDown releases the last one.
      g_object_unref (reader);
      reader = muvex_xmpp_reader_new ();
    }
}

TEST_F (ReaderTest, StanzaBeforeErrorIsDeliveredFirst)
{
  // The whole input is pushed at once: a good presence, then a message closed by the wrong tag.
  push (reader, header + "<presence/><message></iq>");
  // The parser has already met the error, but the presence is still queued, so the state stays
  // OPENED. ERROR shows once that stanza is popped.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  g_object_unref (s);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_ERROR, muvex_xmpp_reader_get_state (reader));

  // Clears the error and returns the reader to its initial state, so the same object can read a
  // new stream from its header on.
  muvex_xmpp_reader_reset (reader);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_INITIAL, muvex_xmpp_reader_get_state (reader));
  EXPECT_EQ (nullptr, muvex_xmpp_reader_get_error (reader));
  push (reader, header);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
}

// What a peer can make the parser keep or redo is bounded: new names
// without end, a reference that never ends (fed in small pieces), text
// between stanzas.  Each ends the stream with a parse error after the
// stanzas before it; white space between stanzas stays allowed.
TEST_F (ReaderTest, HostileStreamsEndWithAParseError)
{
  // The names case adds one new element name per piece, 20000 against a limit of 10000. The
  // reference case sends "&" and then 20000 bytes with no ";", eight at a time, so the 64 bytes
  // must be counted across pushes. The lambdas are called on the spot to build their lists.
  const struct {
    const char *name;
    std::vector<std::string> pieces;
    const char *message;
  } cases[] = {
    { "new names without end",
        [] {
          std::vector<std::string> v;
          for (int i = 0; i < 20000; i++)
            v.push_back ("<iq><e" + std::to_string (i) + "/></iq>");
          return v;
        }(),
        "More than 10000 distinct names in the stream" },
    { "reference without end",
        [] {
          std::vector<std::string> v{ "<message><body>&" };
          for (int i = 0; i < 2500; i++)
            v.push_back ("aaaaaaaa");
          return v;
        }(),
        "Reference longer than 64 bytes" },
    { "text between stanzas", { "<presence/> \r\n\t<presence/>", "hello", "<presence/>" },
        "Text between stanzas" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      push (reader, header);
      int stanzas = 0;
      for (const std::string &piece : c.pieces)
        {
          // A closed reader takes nothing more.
          if (muvex_xmpp_reader_get_state (reader) >= MUVEX_XMPP_READER_STATE_CLOSED)
            break;
          // The check above uses the same bound as the reader's own precondition, so a stream that
          // has failed gets no further push.
          push (reader, piece);
          // Empties the queue after each piece. An error shows in the state only when no stanza is
          // waiting, so without this the check before the next push would miss it.
          while (MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader))
            {
              stanzas++;
              g_object_unref (s);
            }
        }
      EXPECT_EQ (MUVEX_XMPP_READER_STATE_ERROR, muvex_xmpp_reader_get_state (reader));
      GError *error = muvex_xmpp_reader_get_error (reader);
      ASSERT_NE (nullptr, error);
      EXPECT_EQ (MUVEX_XMPP_READER_ERROR_PARSE_ERROR, error->code);
      // Compares the whole message, so the limits and the wording in the cases must match the
      // reader exactly.
      EXPECT_STREQ (c.message, error->message);
      g_error_free (error);
      if (strcmp (c.name, "text between stanzas") == 0)
        {
          // The first piece holds two presences with only white space between them, and both
          // arrive. "hello" then ends the stream, so the third piece is not pushed.
          EXPECT_EQ (2, stanzas);
        }
      // Makes the reader ready for the next case's header, and after the last case for the valid
      // references that follow.
      muvex_xmpp_reader_reset (reader);
    }
  // References of every valid form still pass.
  push (reader, header + "<message><body>&amp;&lt;&#x10FFFF;&#65;&quot;</body></message>");
  // The input held named, decimal and hexadecimal references, up to &#x10FFFF;, the highest
  // Unicode code point. A stanza here means the length limit refused none of them.
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  g_object_unref (s);
}

TEST (ReaderNoStream, DefaultNamespace)
{
  // With no stream element to wait for, the reader is OPENED from the start and the top element of
  // the document is itself the stanza.
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream_ns ("jabber:client");
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (reader));
  push (reader, "<?xml version='1.0'?><message to='x'><body>b</body>"
                "</message>");
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  // The message declares no namespace. It is recognised because the reader was given jabber:client
  // as the default.
  EXPECT_TRUE (muvex_stanza_has_type (s, MUVEX_STANZA_TYPE_MESSAGE));
  // The end of the top element ends the document, so the reader is CLOSED as soon as its one
  // stanza is popped.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_CLOSED, muvex_xmpp_reader_get_state (reader));
  g_object_unref (s);
  g_object_unref (reader);
}

/* ---- writer ---- */

std::string
as_string (const guint8 *data, gsize len)
{
  // Takes the length from len and doesn't rely on a terminating null. The result is a copy, so it
  // doesn't depend on what the writer does with its output later.
  return std::string (reinterpret_cast<const char *> (data), len);
}

TEST (Writer, StreamOpen)
{
  MuvexXmppWriter *w = muvex_xmpp_writer_new ();
  const guint8 *data;
  gsize len;

  // A null argument leaves its attribute out entirely; here from, xml:lang and id are missing.
  muvex_xmpp_writer_stream_open (w, "example.com", nullptr, "1.0", nullptr, nullptr, &data, &len);
  EXPECT_EQ (HEADER_START " to=\"example.com\" version=\"1.0\">\n", as_string (data, len));

  // Opening again on the same writer gives a complete header once more. The quote, the ampersand
  // and "<" in a value must be escaped, or they would end the value or break the tag.
  muvex_xmpp_writer_stream_open (w, "a\"b&c<", "f", "1.0", "en", "id1", &data, &len);
  EXPECT_EQ (HEADER_START " to=\"a&quot;b&amp;c&lt;\" from=\"f\" "
                          "version=\"1.0\" xml:lang=\"en\" id=\"id1\">\n",
      as_string (data, len));
  g_object_unref (w);
}

TEST (Writer, StanzasInStream)
{
  MuvexXmppWriter *w = muvex_xmpp_writer_new ();
  const guint8 *data;
  gsize len;

  // The same stanza is written before and after the stream is opened, to show what the open stream
  // changes.
  MuvexStanza *features = muvex_stanza_build (
      MUVEX_STANZA_TYPE_STREAM_FEATURES, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);
  muvex_xmpp_writer_write_stanza (w, features, &data, &len);
  // No stream is open, so there is no prefix to rely on and the element has to declare its
  // namespace itself.
  EXPECT_EQ ("<features xmlns=\"" STREAM_NS "\"/>", as_string (data, len));

  // All attributes are null, yet the header still declares the stream prefix, which the next
  // stanza uses.
  muvex_xmpp_writer_stream_open (w, nullptr, nullptr, nullptr, nullptr, nullptr, &data, &len);
  muvex_xmpp_writer_write_stanza (w, features, &data, &len);
  EXPECT_EQ ("<stream:features/>", as_string (data, len));

  // The text of the query is given before its item child but written after it: a node keeps its
  // content apart from its children, so their relative order is not preserved.
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr, nullptr,
      '#', "en", '@', "id", "1", '(', "query", ':', "jabber:iq:roster", '$', "text", '(', "item", '@', "jid",
      "x", ')', ')', 0);
  muvex_xmpp_writer_write_stanza (w, iq, &data, &len);
  EXPECT_EQ ("<iq type=\"set\" id=\"1\" xml:lang=\"en\">"
             "<query xmlns=\"jabber:iq:roster\"><item jid=\"x\"/>text</query></iq>",
      as_string (data, len));

  // Flushing must not forget that the stream is open: the features after it still use the stream
  // prefix and no xmlns.
  muvex_xmpp_writer_flush (w);
  muvex_xmpp_writer_write_stanza (w, features, &data, &len);
  EXPECT_EQ ("<stream:features/>", as_string (data, len));

  muvex_xmpp_writer_stream_close (w, &data, &len);
  EXPECT_EQ ("</stream:stream>\n", as_string (data, len));
  // The 16 characters of the closing tag and a line feed.
  EXPECT_EQ (17u, len);

  g_object_unref (iq);
  g_object_unref (features);
  g_object_unref (w);

  // A writer that has opened no stream still gives the same 17 bytes on closing.
  MuvexXmppWriter *fresh = muvex_xmpp_writer_new ();
  muvex_xmpp_writer_stream_close (fresh, &data, &len);
  EXPECT_EQ (17u, len);
  g_object_unref (fresh);
}

TEST (Writer, NoStreamDocuments)
{
  MuvexXmppWriter *w = muvex_xmpp_writer_new_no_stream ();
  MuvexNodeTree *tree = muvex_node_tree_new ("query", "urn:q", '@', "a", "1", 0);
  const guint8 *data;
  gsize len;
  muvex_xmpp_writer_write_node_tree (w, tree, &data, &len);
  std::string doc = as_string (data, len);
  // Found at position 0, so the document begins with the XML declaration. The encoding name and
  // what follows it are left open.
  EXPECT_EQ (0u, doc.find ("<?xml version=\"1.0\" encoding="));
  EXPECT_NE (std::string::npos, doc.find ("<query a=\"1\" xmlns=\"urn:q\"/>"));

  /* and read back with a non-streaming reader */
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  // The bytes are pushed just as the writer gave them, XML declaration included.
  muvex_xmpp_reader_push (reader, data, len);
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  ASSERT_NE (nullptr, s);
  EXPECT_TRUE (muvex_node_equal (muvex_node_tree_get_top_node (tree), muvex_stanza_get_top_node (s)));
  g_object_unref (s);
  g_object_unref (reader);

  MuvexXmppWriter *streaming = muvex_xmpp_writer_new ();
  MuvexLog log;
  // Set to values that are plainly not a result, so the null and the 0 checked below can only come
  // from the call.
  data = (const guint8 *) 0x1;
  len = 99;
  // Writing a bare node tree is refused by a writer in stream mode. The failed precondition is
  // logged and both outputs are cleared, so a caller can't go on with stale data.
  muvex_xmpp_writer_write_node_tree (streaming, tree, &data, &len);
  EXPECT_EQ (nullptr, data);
  EXPECT_EQ (0u, len);
  EXPECT_TRUE (log.has ("!writer->priv->stream_mode"));

  g_object_unref (streaming);
  g_object_unref (tree);
  g_object_unref (w);
}

TEST (WriterReader, RoundTrip)
{
  MuvexXmppWriter *w = muvex_xmpp_writer_new ();
  MuvexXmppReader *r = muvex_xmpp_reader_new ();
  const guint8 *data;
  gsize len;

  muvex_xmpp_writer_stream_open (w, "to", "from", "1.0", "en", "s1", &data, &len);
  // Each piece of output goes to the reader before the writer is called again, since data and len
  // are reused for every call.
  muvex_xmpp_reader_push (r, data, len);
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (r));

  // The body holds all five characters that XML has predefined entities for, the k attribute holds
  // an ampersand, and y has no namespace of its own inside urn:other.
  MuvexStanza *m = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, "a@b", "c@d",
      '(', "body", '$', "<&>\"'", ')', '(', "x", ':', "urn:other", '@', "k", "v&", '(', "y", ')', ')', 0);
  // An attribute in a namespace needs a prefix and a declaration in the output. The reader has to
  // turn both back into the same namespace for the nodes to be equal.
  muvex_node_set_attribute_ns (muvex_stanza_get_top_node (m), "attr", "val", "urn:test:roundtrip");
  muvex_xmpp_writer_write_stanza (w, m, &data, &len);
  muvex_xmpp_reader_push (r, data, len);
  muvex_xmpp_writer_stream_close (w, &data, &len);
  muvex_xmpp_reader_push (r, data, len);

  MuvexStanza *back = muvex_xmpp_reader_pop_stanza (r);
  ASSERT_NE (nullptr, back);
  EXPECT_TRUE (muvex_node_equal (muvex_stanza_get_top_node (m), muvex_stanza_get_top_node (back)));
  // The closing tag was pushed before the pop, so the end of the stream shows as soon as the
  // message is taken.
  EXPECT_EQ (MUVEX_XMPP_READER_STATE_CLOSED, muvex_xmpp_reader_get_state (r));

  g_object_unref (back);
  g_object_unref (m);
  g_object_unref (r);
  g_object_unref (w);
}

/* Characters that XML does not allow, not even as references, are written
 * as U+FFFD: written as they are, the peer (and this reader) refuses the
 * rest of the stream.  Tab, line feed and carriage return stay. */
TEST (WriterReader, CharactersXmlDoesNotAllow)
{
  // Each forbidden character becomes one U+FFFD: four control characters give four. U+FFFE and
  // U+FFFF are replaced, while their neighbour U+FFFC stays. The first literal is split because a
  // hex escape takes in every hex digit after it, and "b" is one.
  const struct {
    const char *given;
    const char *read_back;
  } cases[] = {
    { "a\x01"
      "b",
        "a\xef\xbf\xbd"
        "b" },
    { "\x08\x0b\x0c\x1f", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
    { "x\xef\xbf\xbe"
      "y\xef\xbf\xbf",
        "x\xef\xbf\xbd"
        "y\xef\xbf\xbd" },
    { "tab\tlf\ncr\r", "tab\tlf\ncr\r" },
    { "\xef\xbf\xbd\xef\xbf\xbc\xe2\x98\xba", "\xef\xbf\xbd\xef\xbf\xbc\xe2\x98\xba" },
  };

  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.read_back);
      MuvexXmppWriter *w = muvex_xmpp_writer_new ();
      MuvexXmppReader *r = muvex_xmpp_reader_new ();
      const guint8 *data;
      gsize len;

      // The same text goes through five places that are written separately: to and id in the
      // header here, then an attribute, the text and the language of the body in the stanza.
      muvex_xmpp_writer_stream_open (w, c.given, nullptr, "1.0", nullptr, c.given, &data, &len);
      muvex_xmpp_reader_push (r, data, len);
      MuvexStanza *m = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
          "c@d", '@', "k", c.given, '(', "body", '$', c.given, '#', c.given, ')', 0);
      muvex_xmpp_writer_write_stanza (w, m, &data, &len);
      muvex_xmpp_reader_push (r, data, len);

      MuvexStanza *back = muvex_xmpp_reader_pop_stanza (r);
      // Null would mean that the reader refused the stanza, so the bytes the writer gave are
      // printed.
      ASSERT_NE (nullptr, back) << as_string (data, len);
      EXPECT_EQ (MUVEX_XMPP_READER_STATE_OPENED, muvex_xmpp_reader_get_state (r));
      EXPECT_EQ (c.read_back, reader_prop (r, "to"));
      EXPECT_EQ (c.read_back, reader_prop (r, "id"));
      MuvexNode *top = muvex_stanza_get_top_node (back);
      // For the tab case this needs more than leaving the characters alone: an XML parser turns a
      // raw tab or line feed in an attribute value into a space, so they come back unchanged only
      // if they are written as references.
      EXPECT_STREQ (c.read_back, muvex_node_get_attribute (top, "k"));
      MuvexNode *body = muvex_node_get_child (top, "body");
      ASSERT_NE (nullptr, body);
      EXPECT_STREQ (c.read_back, body->content);
      EXPECT_STREQ (c.read_back, muvex_node_get_language (body));
      /* The node sent keeps what the caller gave. */
      EXPECT_STREQ (c.given, muvex_node_get_attribute (muvex_stanza_get_top_node (m), "k"));

      g_object_unref (back);
      g_object_unref (m);
      g_object_unref (r);
      g_object_unref (w);
    }
}

} // namespace
