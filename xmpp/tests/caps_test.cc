// Capabilities: the published verification strings, the cache round trip,
// trimming, recovery, and files that are not ours.
#include "test-common.h"
#include "server-session.h"

#include <glib/gstdio.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

namespace {

// Pushes the whole document into a fresh reader in one go, so the stanza can be popped straight
// away. The reader is made without a stream, so the root element of the text is itself the stanza.
// The result outlives the reader and belongs to the caller, who must unref it.
MuvexStanza *
parse (const std::string &xml)
{
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  std::string doc = "<?xml version='1.0'?>" + xml;
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (doc.data ()), doc.size ());
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  g_object_unref (reader);
  return s;
}

// Maps a null hash to the text "<null>", because a std::string can't be built from a null pointer.
// A reply that can't be hashed can then be checked with the same string comparison as a good one.
std::string
hash_of (const std::string &query)
{
  MuvexStanza *s = parse (query);
  EXPECT_NE (nullptr, s);
  gchar *h = muvex_caps_hash_compute_from_node (muvex_stanza_get_top_node (s));
  g_object_unref (s);
  std::string out = h != nullptr ? h : "<null>";
  g_free (h);
  return out;
}

TEST (CapsHash, PublishedExamplesAndMalformedForms)
{
  // The features come unsorted (disco#items before disco#info) and the last identity has neither
  // category nor type. The published string still has to come out, so the hash must sort the
  // features and leave that identity out.
  EXPECT_EQ (
      "QgayPKawpkPSDYmwT/WM94uAlu0=", hash_of ("<query xmlns='http://jabber.org/protocol/disco#info'>"
                                               "<identity category='client' name='Exodus 0.9.1' type='pc'/>"
                                               "<feature var='http://jabber.org/protocol/caps'/>"
                                               "<feature var='http://jabber.org/protocol/disco#items'/>"
                                               "<feature var='http://jabber.org/protocol/disco#info'/>"
                                               "<feature var='http://jabber.org/protocol/muc'/>"
                                               "<identity name='no category'/></query>"));
  // The form is kept apart from the query so that it can be put in once for the good case and
  // twice for the bad one. Its ip_version field has two values, and both go into the hash.
  const std::string form = "<x xmlns='jabber:x:data' type='result'>"
                           "<field var='FORM_TYPE' type='hidden'><value>"
                           "urn:xmpp:dataforms:softwareinfo</value></field>"
                           "<field var='ip_version'><value>ipv4</value><value>ipv6</value>"
                           "</field><field var='os'><value>Mac</value></field>"
                           "<field var='os_version'><value>10.5.1</value></field>"
                           "<field var='software'><value>Psi</value></field>"
                           "<field var='software_version'><value>0.11</value></field></x>";
  // The two identities differ only in language and name. The Greek one is listed second, although
  // "el" sorts before "en", so the hash is right only if identities are sorted too.
  const std::string head = "<query xmlns='http://jabber.org/protocol/disco#info'>"
                           "<identity xml:lang='en' category='client' name='Psi 0.11' type='pc'/>"
                           "<identity xml:lang='el' category='client' name='Ψ 0.11' type='pc'/>"
                           "<feature var='http://jabber.org/protocol/caps'/>"
                           "<feature var='http://jabber.org/protocol/disco#info'/>"
                           "<feature var='http://jabber.org/protocol/disco#items'/>"
                           "<feature var='http://jabber.org/protocol/muc'/>";
  EXPECT_EQ ("q07IKJEyjvHSyhy//CH0CxmKi8w=", hash_of (head + form + "</query>"));
  // Two forms with the same FORM_TYPE make the whole reply ill-formed: there must be no hash at
  // all, rather than one that skips the repeated form.
  EXPECT_EQ ("<null>", hash_of (head + form + form + "</query>"));

  /* A FORM_TYPE holding two values cannot be hashed. */
  MuvexStanza *x = parse ("<x xmlns='jabber:x:data' type='result'>"
                          "<field var='FORM_TYPE' type='hidden'><value>a</value></field></x>");
  // The form is parsed with one FORM_TYPE value and gets its second through the setter, then goes
  // to the list variant of the hash, which takes form objects instead of a node.
  MuvexDataForm *two = muvex_data_form_new_from_node (muvex_stanza_get_top_node (x), nullptr);
  const gchar *values[] = { "a", "b", nullptr };
  muvex_data_form_set_strv (two, "FORM_TYPE", values, FALSE);
  // This array and the one for forms are made without a free function, so dropping them leaves
  // their elements alone. That is why the form has an unref of its own further down.
  GPtrArray *features = g_ptr_array_new ();
  GPtrArray *identities = muvex_disco_identity_array_new ();
  GPtrArray *forms = g_ptr_array_new ();
  g_ptr_array_add (forms, two);
  EXPECT_EQ (nullptr, muvex_caps_hash_compute_from_lists (features, identities, forms));
  g_ptr_array_unref (forms);
  g_ptr_array_unref (features);
  muvex_disco_identity_array_free (identities);
  g_object_unref (two);
  g_object_unref (x);
  // Here FORM_TYPE is in order, but another field has no value element. That alone is enough to
  // refuse the hash.
  EXPECT_EQ ("<null>", hash_of (head
                                + "<x xmlns='jabber:x:data' "
                                  "type='result'><field var='FORM_TYPE' type='hidden'><value>a</value>"
                                  "</field><field var='empty'/></x></query>"));
}

// Gives each test a new temporary directory and the path of a database in it. The file does not
// exist after SetUp: the cache under test has to create it, or the test puts its own file there.
class CapsCache : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    gchar *d = g_dir_make_tmp ("muvex-caps-XXXXXX", nullptr);
    dir = d;
    g_free (d);
    path = dir + "/caps-cache.db";
  }
  void
  TearDown () override
  {
    // The file goes before the directory, since rmdir removes only empty directories. A test that
    // creates anything else in there has to remove it before it ends.
    unlink (path.c_str ());
    rmdir (dir.c_str ());
  }
  // Builds a disco#info result with a single feature, so two replies differ exactly when their var
  // differs. The caller owns the tree and must unref it.
  MuvexNodeTree *
  reply (const char *var)
  {
    return MUVEX_NODE_TREE (muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_RESULT, nullptr,
        nullptr, '(', "query", ':', "http://jabber.org/protocol/disco#info", '(', "feature", '@', "var", var,
        ')', ')', 0));
  }
  /* The cache copies what it stores: the tree stays the caller's. */
  void
  insert (MuvexCapsCache *cache, const char *key, const char *var)
  {
    MuvexNodeTree *tree = reply (var);
    muvex_caps_cache_insert (cache, key, tree);
    g_object_unref (tree);
  }
  // Counts through a database connection of its own, so the number is what is stored in the file
  // and not what a cache object remembers. It gives -1 if the query yields no row, for instance
  // when the table is missing, so 0 really means an empty table.
  int
  rows ()
  {
    sqlite3 *db;
    sqlite3_open (path.c_str (), &db);
    sqlite3_stmt *st;
    sqlite3_prepare_v2 (db, "SELECT COUNT(*) FROM capabilities", -1, &st, nullptr);
    int n = sqlite3_step (st) == SQLITE_ROW ? sqlite3_column_int (st, 0) : -1;
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize (st);
    sqlite3_close (db);
    return n;
  }
  std::string dir, path;
};

TEST_F (CapsCache, RoundTripAndTrim)
{
  // The limit is set before the first cache object is made. It is small so that a dozen inserts
  // are enough to pass it.
  g_setenv ("MUVEX_CAPS_CACHE_SIZE", "10", TRUE);
  MuvexCapsCache *cache = muvex_caps_cache_new (path.c_str ());
  EXPECT_EQ (nullptr, muvex_caps_cache_lookup (cache, "k0"));
  MuvexNodeTree *r = reply ("urn:one");
  muvex_caps_cache_insert (cache, "k0", r);
  // A second insert under a stored key must not replace the first. The comparison below is with
  // the urn:one reply, so it would fail if urn:other had won.
  insert (cache, "k0", "urn:other");
  MuvexNodeTree *got = muvex_caps_cache_lookup (cache, "k0");
  ASSERT_NE (nullptr, got);
  EXPECT_TRUE (muvex_node_equal (muvex_node_tree_get_top_node (r), muvex_node_tree_get_top_node (got)));
  g_object_unref (got);
  g_object_unref (r);
  for (int i = 1; i < 12; i++)
    insert (cache, ("k" + std::to_string (i)).c_str (), "urn:x");
  g_object_unref (cache);
  // k0 and k1 to k11 make 12 rows, two above the limit of 10, so this object did not trim again as
  // it went along. The repeated insert of k0 added no row.
  EXPECT_EQ (12, rows ());
  /* A fresh object trims on its first insert: 13 rows down to 9. */
  cache = muvex_caps_cache_new (path.c_str ());
  insert (cache, "new", "urn:y");
  // Trimming goes below the limit of 10 and does not stop at it.
  EXPECT_EQ (9, rows ());
  g_object_unref (cache);
}

TEST_F (CapsCache, BrokenReplyIsRecoveredAndForeignFilesAreKept)
{
  MuvexCapsCache *cache = muvex_caps_cache_new (path.c_str ());
  insert (cache, "k", "urn:one");
  sqlite3 *db;
  sqlite3_open (path.c_str (), &db);
  // Damages the stored reply behind the back of the open cache. The statement has no WHERE clause,
  // which is fine because "k" is the only row.
  sqlite3_exec (db, "UPDATE capabilities SET disco_reply='<broken'", nullptr, nullptr, nullptr);
  sqlite3_close (db);
  {
    MuvexLog capture;
    EXPECT_EQ (nullptr, muvex_caps_cache_lookup (cache, "k"));
  }
  // The lookup must have removed the bad row, not just passed over it: a stored key is not
  // overwritten, so a good reply could not take its place otherwise. The 0 also shows that the
  // table is still there, as a missing one would give -1.
  EXPECT_EQ (0, rows ());
  insert (cache, "k", "urn:one");
  EXPECT_EQ (1, rows ());
  g_object_unref (cache);
  // The database is removed once the cache has let go of it, to make room for a foreign file under
  // the same name.
  unlink (path.c_str ());

  /* A file that is not a cache of ours is never deleted. */
  g_file_set_contents (path.c_str (), "precious", -1, nullptr);
  {
    MuvexLog capture;
    cache = muvex_caps_cache_new (path.c_str ());
    EXPECT_TRUE (capture.has ("not a capability cache"));
  }
  // The constructor still returns an object for a foreign file. Inserting into it has no effect
  // and looking up finds nothing, so callers need no special case.
  insert (cache, "k", "urn:one");
  EXPECT_EQ (nullptr, muvex_caps_cache_lookup (cache, "k"));
  g_object_unref (cache);
  gchar *text = nullptr;
  // The file is read after the cache is released, so a write made while closing would be noticed
  // as well.
  ASSERT_TRUE (g_file_get_contents (path.c_str (), &text, nullptr, nullptr));
  EXPECT_STREQ ("precious", text);
  g_free (text);
}

TEST_F (CapsCache, SharedCacheDirectoryIsPrivate)
{
  // This directory does not exist yet, so the cache has to create it, and the mode checked below
  // is the one it chose.
  std::string sub = dir + "/nested";
  g_setenv ("MUVEX_CACHE_DIR", sub.c_str (), TRUE);
  MuvexCapsCache *shared = muvex_caps_cache_dup_shared ();
  GStatBuf st;
  ASSERT_EQ (0, g_stat (sub.c_str (), &st));
  // The mask drops the file type and keeps the permission bits. The comparison is exact: access
  // for group or others fails it, and so does a missing right for the owner.
  EXPECT_EQ (0700u, st.st_mode & 0777);
  // The reference obtained above is the test's own and is dropped separately from the shared
  // instance. Both are gone before the database file is removed.
  g_object_unref (shared);
  muvex_caps_cache_free_shared ();
  g_unsetenv ("MUVEX_CACHE_DIR");
  // TearDown knows only the outer directory and could not remove it while this one is inside, so
  // the cleanup here runs from the inside out.
  unlink ((sub + "/caps-cache.db").c_str ());
  rmdir (sub.c_str ());
}

/* Opens a stream to the private server and reads its features. */
MuvexStanza *
open_and_read_features (MuvexXmppConnection *conn)
{
  // One Pending for each call, as each holds a single result. A step that fails or times out ends
  // the function with null; otherwise the caller owns the stanza.
  Pending opened, header, read;
  // Version 1.0 matters: an XMPP server sends stream features only to a peer that announces at
  // least that version.
  muvex_xmpp_connection_send_open_async (
      conn, "xmpp.test", nullptr, "1.0", nullptr, nullptr, nullptr, on_done, &opened);
  if (!opened.wait () || !muvex_xmpp_connection_send_open_finish (conn, opened.res, nullptr))
    return nullptr;
  muvex_xmpp_connection_recv_open_async (conn, nullptr, on_done, &header);
  if (!header.wait ()
      || !muvex_xmpp_connection_recv_open_finish (
          conn, header.res, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    return nullptr;
  muvex_xmpp_connection_recv_stanza_async (conn, nullptr, on_done, &read);
  if (!read.wait ())
    return nullptr;
  return muvex_xmpp_connection_recv_stanza_finish (conn, read.res, nullptr);
}

/* The private server advertises the verification string of its own disco
 * reply in its stream features: computed from that reply it must agree. */
TEST (CapsOnServer, ServerVerificationStringMatchesItsDiscoReply)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  /* Carol's account, and the session that asks the server what it is. */
  MuvexSession *session = server_session (server, "carol");
  ASSERT_NE (nullptr, session);

  /* Signed in on a stream of its own, carol sees the server's features. */
  GSocketClient *client = g_socket_client_new ();
  GSocketConnection *socket
      = g_socket_client_connect_to_host (client, "127.0.0.1", server.c2s_port, nullptr, nullptr);
  g_object_unref (client);
  ASSERT_NE (nullptr, socket);
  MuvexXmppConnection *raw = muvex_xmpp_connection_new (G_IO_STREAM (socket));
  MuvexStanza *features = open_and_read_features (raw);
  ASSERT_NE (nullptr, features);
  // The features of the plain stream are not used, but they have to be read before TLS is
  // negotiated, or they would still be waiting in the stream.
  g_object_unref (features);
  MuvexTLSHandler *handler = muvex_tls_handler_new (FALSE);
  // The handler first drops the authorities it has and then gets the test server's own, which
  // signs the certificate for xmpp.test.
  muvex_tls_handler_forget_cas (handler);
  muvex_tls_handler_add_ca (handler, server.ca.ca ().c_str ());
  MuvexTLSConnector *tls = muvex_tls_connector_new (handler);
  g_object_unref (handler);
  Pending secured;
  muvex_tls_connector_secure_async (tls, raw, FALSE, "xmpp.test", nullptr, nullptr, on_done, &secured);
  ASSERT_TRUE (secured.wait (10000));
  MuvexXmppConnection *encrypted = muvex_tls_connector_secure_finish (tls, secured.res, nullptr);
  g_object_unref (tls);
  ASSERT_NE (nullptr, encrypted);
  // After TLS the stream starts again from its header, and the features sent now are the ones that
  // sign-in needs. The earlier ones were for the unencrypted stream.
  features = open_and_read_features (encrypted);
  ASSERT_NE (nullptr, features);
  MuvexSaslAuth *sasl = muvex_sasl_auth_new ("xmpp.test", "carol", "pw", encrypted, nullptr);
  Pending authenticated;
  muvex_sasl_auth_authenticate_async (sasl, features, TRUE, TRUE, nullptr, on_done, &authenticated);
  ASSERT_TRUE (authenticated.wait (10000));
  GError *error = nullptr;
  EXPECT_TRUE (muvex_sasl_auth_authenticate_finish (sasl, authenticated.res, &error))
      << (error != nullptr ? error->message : "");
  g_clear_error (&error);
  g_object_unref (sasl);
  g_object_unref (features);
  // A successful sign-in also restarts the stream. Without the reset the connection would refuse
  // the next open, because it has already sent one.
  muvex_xmpp_connection_reset (encrypted);
  features = open_and_read_features (encrypted);
  g_object_unref (encrypted);
  ASSERT_NE (nullptr, features);
  MuvexNode *c = muvex_node_get_child_ns (
      muvex_stanza_get_top_node (features), "c", "http://jabber.org/protocol/caps");
  ASSERT_NE (nullptr, c) << "the server advertises its capabilities";
  EXPECT_STREQ ("sha-1", muvex_node_get_attribute (c, "hash"));
  // The value is copied because the stanza that holds it is released before the comparison at the
  // end. A missing attribute becomes an empty string, which the length check then reports.
  std::string advertised
      = muvex_node_get_attribute (c, "ver") != nullptr ? muvex_node_get_attribute (c, "ver") : "";
  // A SHA-1 digest has 20 bytes. Base64 turns each started group of 3 bytes into 4 characters, so
  // 7 groups give 28.
  EXPECT_EQ (28u, advertised.size ());
  g_object_unref (features);
  g_object_unref (raw);
  g_object_unref (socket);

  // The question goes through carol's other session, whose porter matches the reply to the
  // request. The porter is borrowed from the session and is not unreffed here.
  MuvexPorter *porter = muvex_session_get_porter (session);
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr, "xmpp.test",
      '(', "query", ':', "http://jabber.org/protocol/disco#info", ')', 0);
  Pending asked;
  muvex_porter_send_iq_async (porter, iq, nullptr, on_done, &asked);
  g_object_unref (iq);
  ASSERT_TRUE (asked.wait (10000));
  MuvexStanza *reply = muvex_porter_send_iq_finish (porter, asked.res, nullptr);
  ASSERT_NE (nullptr, reply);
  MuvexNode *query = muvex_node_get_child_ns (
      muvex_stanza_get_top_node (reply), "query", "http://jabber.org/protocol/disco#info");
  ASSERT_NE (nullptr, query);
  // The hash is taken from the query element, not from the surrounding iq, just as in hash_of,
  // where the query is the top node.
  gchar *ver = muvex_caps_hash_compute_from_node (query);
  EXPECT_STREQ (advertised.c_str (), ver);
  g_free (ver);
  g_object_unref (reply);
  server_session_close (session);
}

} // namespace
