// Databases, collections and cursors against the library's own server,
// which serves eight documents in batches of two.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "xedalun/xedalun.h"

#include "main-loop.h"

namespace {

// Eight documents in batches of two take four replies: one to the query and three to getmores.
constexpr int kDocuments = 8;
constexpr int kBatch = 2;
// Must not be zero, because a zero cursor id in a reply says that no batches are left.
constexpr guint64 kCursorId = 77;

// The handlers are static and get the fixture as user data. Some fields script the next answers
// and others record what arrived; handlers and tests share them without locks because requests are
// handled from the main loop that the tests turn. GoogleTest makes a new fixture for each test, so
// the counters start at zero.
class DatabaseTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    server_ = mongo_server_new ();
    GInetAddress *loopback = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
    GSocketAddress *address = g_inet_socket_address_new (loopback, 0);
    GSocketAddress *effective = nullptr;
    // A fatal failure here keeps the test body from running; port 0 has the system choose a free
    // port.
    ASSERT_TRUE (g_socket_listener_add_address (G_SOCKET_LISTENER (server_), address, G_SOCKET_TYPE_STREAM,
        G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr));
    guint16 port = g_inet_socket_address_get_port (G_INET_SOCKET_ADDRESS (effective));
    g_object_unref (effective);
    g_object_unref (address);
    g_object_unref (loopback);
    g_signal_connect (server_, "request-query", G_CALLBACK (on_query), this);
    g_signal_connect (server_, "request-getmore", G_CALLBACK (on_getmore), this);
    // Counts the message and sends nothing back.
    g_signal_connect (server_, "request-kill_cursors",
        G_CALLBACK (+[] (MongoServer *, MongoClientContext *, MongoMessage *, gpointer d) -> gboolean {
          static_cast<DatabaseTest *> (d)->kills_++;
          return TRUE;
        }),
        this);
    g_socket_service_start (G_SOCKET_SERVICE (server_));
    std::string uri = "mongodb://127.0.0.1:" + std::to_string (port) + "/";
    connection_ = mongo_connection_new_from_uri (uri.c_str ());
    // Database and collection are got through the connection and not released by the fixture, so
    // they must not be used once connection_ has gone.
    collection_ = mongo_database_get_collection (mongo_connection_get_database (connection_, "d"), "c");
  }

  void
  TearDown () override
  {
    // Turns the loop until the limit runs out, so that messages still under way, such as a
    // kill-cursors, are dealt with before both ends are taken down.
    poll_until ([] { return false; }, 50);
    // Accepts null, which a test leaves behind when it has released the connection itself.
    g_clear_object (&connection_);
    g_socket_service_stop (G_SOCKET_SERVICE (server_));
    g_socket_listener_close (G_SOCKET_LISTENER (server_));
    g_object_unref (server_);
  }

  // Answers with the documents from FIRST up to the batch size or the end of the set, whichever
  // comes first. Starting at 6 it sends 6 and 7.
  static void
  reply_batch (MongoMessage *request, int first, guint64 cursor_id)
  {
    GList *docs = nullptr;
    for (int i = first; i < first + kBatch && i < kDocuments; i++)
      {
        MongoBson *b = mongo_bson_new_empty ();
        mongo_bson_append_int (b, "i", i);
        docs = g_list_append (docs, b);
      }
    auto *reply = MONGO_MESSAGE_REPLY (g_object_new (MONGO_TYPE_MESSAGE_REPLY, nullptr));
    mongo_message_reply_set_documents (reply, docs);
    mongo_message_reply_set_offset (reply, static_cast<guint> (first));
    // The id stays set while documents remain: a batch starting at 4 ends before 6 and keeps the
    // cursor open, one starting at 6 reaches 8 and sends zero.
    mongo_message_reply_set_cursor_id (reply, first + kBatch < kDocuments ? cursor_id : 0);
    g_list_free_full (docs, reinterpret_cast<GDestroyNotify> (mongo_bson_unref));
    mongo_message_set_reply (request, MONGO_MESSAGE (reply));
  }

  // Answers by command name, with the refusal tested first so that it overrides the other
  // settings. Branches that fill DOC share the reply at the end; plain queries answer with a reply
  // of their own and return early.
  static gboolean
  on_query (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer d)
  {
    auto *self = static_cast<DatabaseTest *> (d);
    auto *q = MONGO_MESSAGE_QUERY (m);
    const gchar *command = mongo_message_query_get_command_name (q);
    MongoBson *doc = mongo_bson_new_empty ();
    // The ismaster question is exempt, since otherwise the connection would not accept the server
    // and the refused request would not be sent.
    if (self->refuse && g_strcmp0 (command, "ismaster") != 0)
      {
        // What a server answers to a query or command it refuses: no "ok",
        // the failure flag and its error text.
        mongo_bson_append_string (doc, "$err", "unknown operator: $bad");
        mongo_bson_append_int (doc, "code", 2);
        mongo_message_set_reply_bson (m, MONGO_REPLY_QUERY_FAILURE, doc);
        mongo_bson_unref (doc);
        return TRUE;
      }
    if (g_strcmp0 (command, "ismaster") == 0)
      mongo_bson_append_boolean (doc, "ismaster", TRUE);
    else if (g_strcmp0 (command, "getlasterror") == 0)
      {
        // The outcome of the write before it: "err" is null unless it failed.
        self->acknowledged++;
        // A write error is reported beside an "ok" of 1: the getlasterror command worked, the
        // write before it did not. A false write_ok is the opposite case, in which the command
        // itself fails.
        if (self->write_error)
          {
            mongo_bson_append_string (doc, "err", self->write_error);
            mongo_bson_append_int (doc, "code", 11000);
          }
        else
          mongo_bson_append_null (doc, "err");
        mongo_bson_append_int (doc, "n", 0);
        mongo_bson_append_double (doc, "ok", self->write_ok ? 1.0 : 0.0);
        if (!self->write_ok)
          mongo_bson_append_string (doc, "errmsg", "not primary");
      }
    else if (g_strcmp0 (command, "count") == 0)
      {
        // The count test expects an integer "n" to be passed over and a double to be read, so the
        // type matters as well as the value.
        if (self->count_as_int)
          mongo_bson_append_int (doc, "n", kDocuments);
        else
          mongo_bson_append_double (doc, "n", self->count_value);
      }
    else if (command)
      {
        // Commands without an answer of their own, such as "drop", are recorded by name and
        // succeed.
        self->commands.push_back (command);
        mongo_bson_append_double (doc, "ok", 1.0);
      }
    else
      {
        // No command name means a plain query; the name recorded is the full one, with the
        // database in front, as in "d.c".
        self->collections.push_back (mongo_message_query_get_collection (q));
        mongo_bson_unref (doc);
        if (self->empty_results)
          {
            auto *reply = MONGO_MESSAGE_REPLY (g_object_new (MONGO_TYPE_MESSAGE_REPLY, nullptr));
            mongo_message_set_reply (m, MONGO_MESSAGE (reply));
          }
        else
          reply_batch (m, 0, kCursorId);
        return TRUE;
      }
    mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, doc);
    mongo_bson_unref (doc);
    return TRUE;
  }

  static gboolean
  on_getmore (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer d)
  {
    auto *self = static_cast<DatabaseTest *> (d);
    // Raised before it is used: the first getmore gives offset 1 * 2 and documents 2 and 3, the
    // third gives offset 6 and closes the cursor. The count belongs to the fixture and not to a
    // cursor, so a second walk with getmores in one test would start too far on.
    self->getmores++;
    if (self->lose_cursor)
      {
        // The server has dropped the cursor: the flag, no documents.
        auto *reply = MONGO_MESSAGE_REPLY (g_object_new (MONGO_TYPE_MESSAGE_REPLY, nullptr));
        mongo_message_reply_set_flags (reply, MONGO_REPLY_CURSOR_NOT_FOUND);
        mongo_message_set_reply (m, MONGO_MESSAGE (reply));
        return TRUE;
      }
    // Each getmore asks for the next batch after what was sent.
    reply_batch (m, self->getmores * kBatch, mongo_message_getmore_get_cursor_id (MONGO_MESSAGE_GETMORE (m)));
    return TRUE;
  }

  // What one walk saw and how it ended. It is written by callbacks, so it has to outlive the walk.
  struct Walk {
    bool done = false;
    gboolean ok = FALSE;
    std::vector<int> seen;
    // A negative value means no early stop; otherwise the walk ends after this many documents.
    int stop_after = -1;
    GError *error = nullptr;
  };

  // Walks the cursor to its end, turning the main loop until the completion has run, so callers
  // can read W straight afterwards.
  void
  walk (MongoCursor *cursor, Walk *w)
  {
    mongo_cursor_foreach_async (
        cursor,
        +[] (MongoCursor *, MongoBson *doc, gpointer d) -> gboolean {
          auto *w = static_cast<Walk *> (d);
          MongoBsonIter it;
          mongo_bson_iter_init_find (&it, doc, "i");
          w->seen.push_back (mongo_bson_iter_get_value_int (&it));
          // TRUE asks for the next document. With stop_after at 1 the first document makes the
          // size 1, the comparison fails and the walk stops there.
          return w->stop_after < 0 || static_cast<int> (w->seen.size ()) < w->stop_after;
        },
        w, nullptr, nullptr,
        +[] (GObject *s, GAsyncResult *r, gpointer d) {
          auto *w = static_cast<Walk *> (d);
          w->ok = mongo_cursor_foreach_finish (MONGO_CURSOR (s), r, &w->error);
          w->done = true;
        },
        w);
    ASSERT_TRUE (poll_until ([&] { return w->done; }));
  }

  // The server and the connection are owned by the fixture and released in TearDown; the
  // collection is borrowed from the connection.
  MongoServer *server_ = nullptr;
  MongoConnection *connection_ = nullptr;
  MongoCollection *collection_ = nullptr;
  std::vector<std::string> collections;
  std::vector<std::string> commands;
  int getmores = 0;
  // Kill-cursors messages received. They arrive after a walk has completed, so tests poll for this
  // value instead of reading it once.
  int kills_ = 0;
  bool count_as_int = false;
  // Sent as the "n" of a count answer while count_as_int is false.
  double count_value = kDocuments;
  bool empty_results = false;
  // Counts getlasterror commands that were answered; a refused one returns before the count is
  // raised.
  int acknowledged = 0;
  // When set, it is sent as "err" in acknowledgements; the text is not owned here.
  const char *write_error = nullptr;
  bool write_ok = true;
  bool refuse = false;      // queries and commands other than ismaster
  bool lose_cursor = false; // getmores
};

TEST_F (DatabaseTest, CursorsWalkBatchesUpToTheLimit)
{
  // The limit of 5 falls inside the third batch: the replies bring 0 and 1, 2 and 3, then 4 and 5,
  // and the last document must not be delivered. That takes the query and two getmores.
  MongoCursor *cursor = mongo_collection_find (collection_, nullptr, nullptr, 0, 5, MONGO_QUERY_NONE);
  EXPECT_STREQ (mongo_cursor_get_collection (cursor), "c");
  EXPECT_STREQ (mongo_cursor_get_database (cursor), "d");
  mongo_cursor_set_batch_size (cursor, kBatch);
  Walk w;
  walk (cursor, &w);
  EXPECT_TRUE (w.ok);
  EXPECT_EQ (w.seen, (std::vector<int>{ 0, 1, 2, 3, 4 }));
  EXPECT_EQ (getmores, 2);
  ASSERT_EQ (collections.size (), 1u);
  EXPECT_EQ (collections[0], "d.c");
  // The third reply still had a cursor id, because 6 and 7 were left on the server, so a walk that
  // ends at its limit has to kill the cursor.
  ASSERT_TRUE (poll_until ([&] { return kills_ == 1; }));
  g_object_unref (cursor);
}

TEST_F (DatabaseTest, WalksStopEarly)
{
  // A limit of 0 delivers nothing and is still a success; it does not mean "no limit".
  MongoCursor *none = mongo_collection_find (collection_, nullptr, nullptr, 0, 0, MONGO_QUERY_NONE);
  Walk a;
  walk (none, &a);
  EXPECT_TRUE (a.ok);
  EXPECT_TRUE (a.seen.empty ());
  g_object_unref (none);

  MongoCursor *cursor = mongo_collection_find (collection_, nullptr, nullptr, 0, 100, MONGO_QUERY_NONE);
  Walk b;
  b.stop_after = 1;
  walk (cursor, &b);
  EXPECT_TRUE (b.ok);
  EXPECT_EQ (b.seen.size (), 1u);
  // The first batch held the one document wanted, so no getmore may be sent.
  EXPECT_EQ (getmores, 0);
  // Both walks left an open cursor behind, the one with limit 0 too, which makes two kills in this
  // test.
  ASSERT_TRUE (poll_until ([&] { return kills_ == 2; }));
  g_object_unref (cursor);
}

TEST_F (DatabaseTest, FindOneAndCount)
{
  // Serves both operations below: find_one fills the document, count fills the flag and the
  // number.
  struct Got {
    bool done = false;
    MongoBson *doc = nullptr;
    GError *error = nullptr;
    gboolean counted = FALSE;
    guint64 count = 0;
  };
  auto find_one = [&] (Got *g) {
    mongo_collection_find_one_async (
        collection_, nullptr, nullptr, MONGO_QUERY_NONE, nullptr,
        +[] (GObject *s, GAsyncResult *r, gpointer d) {
          auto *g = static_cast<Got *> (d);
          g->doc = mongo_collection_find_one_finish (MONGO_COLLECTION (s), r, &g->error);
          g->done = true;
        },
        g);
    ASSERT_TRUE (poll_until ([&] { return g->done; }));
  };
  Got first;
  find_one (&first);
  ASSERT_NE (first.doc, nullptr);
  mongo_bson_unref (first.doc);
  // From here on the server answers queries with no documents, which find-one must report as an
  // error and not as a null document alone.
  empty_results = true;
  Got missing;
  find_one (&missing);
  EXPECT_EQ (missing.doc, nullptr);
  ASSERT_NE (missing.error, nullptr);
  EXPECT_STREQ (missing.error->message, "The document could not be found.");
  g_error_free (missing.error);

  auto count = [&] (Got *g) {
    mongo_collection_count_async (
        collection_, nullptr, nullptr,
        +[] (GObject *s, GAsyncResult *r, gpointer d) {
          auto *g = static_cast<Got *> (d);
          g->counted = mongo_collection_count_finish (MONGO_COLLECTION (s), r, &g->count, &g->error);
          g->done = true;
        },
        g);
    ASSERT_TRUE (poll_until ([&] { return g->done; }));
  };
  Got c1;
  count (&c1);
  EXPECT_TRUE (c1.counted);
  EXPECT_EQ (c1.count, static_cast<guint64> (kDocuments));
  // An integer "n" gives neither a count nor an error, so a caller has to look at the return value
  // and not at the error alone.
  count_as_int = true;
  Got c2;
  count (&c2);
  EXPECT_FALSE (c2.counted);
  EXPECT_EQ (c2.error, nullptr);

  // Doubles no count can be: no count, no error.
  count_as_int = false;
  for (double n :
      { -1.0, 1e30, std::numeric_limits<double>::infinity (), std::numeric_limits<double>::quiet_NaN () })
    {
      count_value = n;
      Got c;
      // Set beforehand to show that a finish without a count leaves the caller's number untouched.
      // Of the values tried, 1e30 is beyond the largest 64-bit number, about 1.8e19, and NaN fails
      // ordered comparisons.
      c.count = 5;
      count (&c);
      EXPECT_FALSE (c.counted) << n;
      EXPECT_EQ (c.error, nullptr) << n;
      EXPECT_EQ (c.count, 5u) << n;
    }
  // Zero is a valid count and must be told apart from the cases above, which also leave the error
  // null.
  count_value = 0.0;
  Got zero;
  count (&zero);
  EXPECT_TRUE (zero.counted);
  EXPECT_EQ (zero.count, 0u);
}

TEST_F (DatabaseTest, DropsNeedTheirOwners)
{
  struct Got {
    bool done = false;
    gboolean ok = FALSE;
    GError *error = nullptr;
  } dropped, orphan;
  mongo_collection_drop_async (
      collection_, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *g = static_cast<Got *> (d);
        g->ok = mongo_collection_drop_finish (MONGO_COLLECTION (s), r, &g->error);
        g->done = true;
      },
      &dropped);
  ASSERT_TRUE (poll_until ([&] { return dropped.done; }));
  EXPECT_TRUE (dropped.ok);
  ASSERT_EQ (commands.size (), 1u);
  EXPECT_EQ (commands[0], "drop");

  // Built directly and not through the connection, so that the reference released below is the one
  // the test holds on the database.
  MongoDatabase *db
      = MONGO_DATABASE (g_object_new (MONGO_TYPE_DATABASE, "connection", connection_, "name", "x", nullptr));
  MongoCollection *lonely = MONGO_COLLECTION (
      g_object_new (MONGO_TYPE_COLLECTION, "connection", connection_, "database", db, "name", "y", nullptr));
  // The collection is now without its database although the connection is alive. The drop must
  // fail with an error and not reach for the missing owner.
  g_object_unref (db);
  mongo_collection_drop_async (
      lonely, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *g = static_cast<Got *> (d);
        g->ok = mongo_collection_drop_finish (MONGO_COLLECTION (s), r, &g->error);
        g->done = true;
      },
      &orphan);
  ASSERT_TRUE (poll_until ([&] { return orphan.done; }));
  EXPECT_FALSE (orphan.ok);
  ASSERT_NE (orphan.error, nullptr);
  EXPECT_STREQ (orphan.error->message, "The connection has been lost.");
  g_error_free (orphan.error);
  // Still the one command of the first drop: the orphan's failed before anything was sent.
  EXPECT_EQ (commands.size (), 1u);
  g_object_unref (lonely);
}

// Replies whose flags say the server refused the request fail the
// operation instead of passing the server's error document on as a result,
// or a lost cursor off as the end of the walk.
TEST_F (DatabaseTest, RefusalsOfTheServerAreErrors)
{
  // Checks the error's domain and code, then frees it and returns its text. The error is passed by
  // value, so the caller's pointer must not be used again afterwards.
  auto message_of = [] (GError *error) {
    std::string text = error ? error->message : "(no error)";
    if (error)
      {
        EXPECT_TRUE (g_error_matches (error, MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED))
            << text;
      }
    g_clear_error (&error);
    return text;
  };

  // A walk whose getmore finds the cursor gone delivers the first batch and
  // fails.
  lose_cursor = true;
  // The limit of 100 lies above the eight documents, so it cannot be what ends this walk.
  MongoCursor *cursor = mongo_collection_find (collection_, nullptr, nullptr, 0, 100, MONGO_QUERY_NONE);
  mongo_cursor_set_batch_size (cursor, kBatch);
  Walk lost;
  walk (cursor, &lost);
  EXPECT_FALSE (lost.ok);
  EXPECT_EQ (lost.seen, (std::vector<int>{ 0, 1 }));
  EXPECT_EQ (message_of (lost.error), "The server no longer knows the cursor.");

  // Walking the same cursor again sends a new query. That query is refused, so no document is
  // delivered and lose_cursor, which is still set, plays no part.
  refuse = true;
  Walk refused;
  walk (cursor, &refused);
  EXPECT_FALSE (refused.ok);
  EXPECT_TRUE (refused.seen.empty ());
  EXPECT_EQ (message_of (refused.error), "Query failed: unknown operator: $bad");
  g_object_unref (cursor);

  struct Got {
    bool done = false;
    gboolean ok = FALSE;
    MongoBson *doc = nullptr;
    guint64 count = 0;
    GError *error = nullptr;
  } found, counted, dropped;
  // The three operations are started before the loop turns again, so they are under way together
  // on one connection and each must get its own result.
  mongo_collection_find_one_async (
      collection_, nullptr, nullptr, MONGO_QUERY_NONE, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *g = static_cast<Got *> (d);
        g->doc = mongo_collection_find_one_finish (MONGO_COLLECTION (s), r, &g->error);
        g->done = true;
      },
      &found);
  mongo_collection_count_async (
      collection_, nullptr, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *g = static_cast<Got *> (d);
        g->ok = mongo_collection_count_finish (MONGO_COLLECTION (s), r, &g->count, &g->error);
        g->done = true;
      },
      &counted);
  mongo_collection_drop_async (
      collection_, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *g = static_cast<Got *> (d);
        g->ok = mongo_collection_drop_finish (MONGO_COLLECTION (s), r, &g->error);
        g->done = true;
      },
      &dropped);
  ASSERT_TRUE (poll_until ([&] { return found.done && counted.done && dropped.done; }));
  EXPECT_EQ (found.doc, nullptr);
  // The server's text is the same in all three answers. The prefix tells the kind of request:
  // "Query failed" for find-one, "Command failed" for count and drop.
  EXPECT_EQ (message_of (found.error), "Query failed: unknown operator: $bad");
  EXPECT_FALSE (counted.ok);
  EXPECT_EQ (message_of (counted.error), "Command failed: unknown operator: $bad");
  EXPECT_FALSE (dropped.ok);
  EXPECT_EQ (message_of (dropped.error), "Command failed: unknown operator: $bad");
}

// Inserts, updates and deletes report what the server's acknowledgement of
// each write says.
TEST_F (DatabaseTest, WritesReportTheirAcknowledgement)
{
  struct Case {
    const char *name;
    const char *write_error;
    bool write_ok;
    bool refuse;
    const char *outcome; // "ok" or the error message
  };
  // The rows differ in where the failure sits: in "err" of a good acknowledgement, in the "ok" of
  // the acknowledgement, or in a refusal of the getlasterror command itself.
  const Case table[] = {
    { "acknowledged", nullptr, true, false, "ok" },
    { "write error", "E11000 duplicate key error", true, false,
        "Command failed: E11000 duplicate key error" },
    { "failed acknowledgement", nullptr, false, false, "Command failed: not primary" },
    { "refused acknowledgement", nullptr, true, true, "Command failed: unknown operator: $bad" },
  };
  enum {
    INSERT,
    UPDATE,
    DELETE
  };
  for (const auto &c : table)
    for (int op : { INSERT, UPDATE, DELETE })
      {
        write_error = c.write_error;
        write_ok = c.write_ok;
        refuse = c.refuse;
        // Made anew for each write. The finish function captures nothing, so the kind of write
        // travels here with the results and selects the matching finish call.
        struct Got {
          bool done = false;
          gboolean ok = FALSE;
          GError *error = nullptr;
          int op;
        } got;
        got.op = op;
        auto finish = +[] (GObject *s, GAsyncResult *r, gpointer d) {
          auto *g = static_cast<Got *> (d);
          auto *collection = MONGO_COLLECTION (s);
          g->ok = g->op == INSERT   ? mongo_collection_insert_finish (collection, r, &g->error)
                  : g->op == UPDATE ? mongo_collection_update_finish (collection, r, &g->error)
                                    : mongo_collection_delete_finish (collection, r, &g->error);
          g->done = true;
        };
        MongoBson *doc = mongo_bson_new ();
        if (op == INSERT)
          mongo_collection_insert_async (collection_, &doc, 1, MONGO_INSERT_NONE, nullptr, finish, &got);
        else if (op == UPDATE)
          mongo_collection_update_async (collection_, doc, doc, MONGO_UPDATE_NONE, nullptr, finish, &got);
        else
          mongo_collection_delete_async (collection_, doc, MONGO_DELETE_NONE, nullptr, finish, &got);
        // The test gives up its reference before the loop has turned, so a write has to manage
        // without the caller's document from here on.
        mongo_bson_unref (doc);
        ASSERT_TRUE (poll_until ([&] { return got.done; })) << c.name;
        // The "(no error)" text catches a failure reported without an error, which would match no
        // row of the table.
        std::string outcome = got.ok ? "ok" : got.error ? got.error->message : "(no error)";
        EXPECT_EQ (outcome, c.outcome) << c.name << " " << op;
        EXPECT_EQ (got.ok, got.error == nullptr) << c.name << " " << op;
        if (got.error)
          {
            EXPECT_TRUE (
                g_error_matches (got.error, MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED));
            g_error_free (got.error);
          }
      }
  // Three kinds of write in each of the first three rows. In the refused row on_query returns
  // before it counts, so its three writes add nothing.
  EXPECT_EQ (acknowledged, 9);
}

// The server answers no kill-cursors message: killing a cursor finishes
// once it is sent, and leaves the connection free to go when its owner
// drops it.
TEST_F (DatabaseTest, KilledCursorsLeaveTheConnectionFree)
{
  MongoCursor *cursor = mongo_collection_find (collection_, nullptr, nullptr, 0, 100, MONGO_QUERY_NONE);
  Walk w;
  // Stopping after the first document leaves the cursor open on the server, which causes the first
  // kill-cursors message.
  w.stop_after = 1;
  walk (cursor, &w);
  EXPECT_TRUE (w.ok);
  ASSERT_TRUE (poll_until ([&] { return kills_ == 1; }));
  g_object_unref (cursor);

  struct Killed {
    bool done = false;
    gboolean ok = FALSE;
  } killed;
  const guint64 ids[] = { kCursorId };
  // Sends the second message by hand. The finish call shows that the client is done; that the
  // server got the message is waited for separately below.
  mongo_connection_kill_cursors_async (
      connection_, ids, 1, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *k = static_cast<Killed *> (d);
        k->ok = mongo_connection_kill_cursors_finish (MONGO_CONNECTION (s), r, nullptr);
        k->done = true;
      },
      &killed);
  ASSERT_TRUE (poll_until ([&] { return killed.done; }));
  EXPECT_TRUE (killed.ok);
  EXPECT_TRUE (poll_until ([&] { return kills_ == 2; }));

  // GObject sets a weak pointer to null when the object is disposed of, which shows whether
  // something still holds a reference after the owner's has gone.
  gpointer gone = connection_;
  g_object_add_weak_pointer (G_OBJECT (connection_), &gone);
  // Also sets the member to null, so TearDown does not release the connection again.
  g_clear_object (&connection_);
  EXPECT_TRUE (poll_until ([&] { return gone == nullptr; }));
  // If the connection is still there, it holds the address of a local variable, which must be
  // taken back before this function returns.
  if (gone)
    g_object_remove_weak_pointer (G_OBJECT (gone), &gone);
}

} // namespace
