// Wire messages: the bytes each operation saves, and the loading rules that
// refuse truncated or inconsistent bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xedalun/xedalun.h"

namespace {

using Bytes = std::vector<guint8>;

// Each method appends one field in little-endian wire order and returns the builder, so a body
// reads as a chain that ends in .b to take the bytes.
struct Builder {
  Bytes b;
  Builder &
  i32 (gint32 v)
  {
    guint8 le[4];
    // The cast to unsigned comes before the shift, so a negative value yields its two's complement
    // bytes: -1 gives ff ff ff ff, and 2004 (0x7d4) gives d4 07 00 00.
    for (int i = 0; i < 4; i++)
      le[i] = static_cast<guint8> (static_cast<guint32> (v) >> (8 * i));
    b.insert (b.end (), le, le + 4);
    return *this;
  }
  Builder &
  u64 (guint64 v)
  {
    for (int i = 0; i < 8; i++)
      b.push_back (static_cast<guint8> (v >> (8 * i)));
    return *this;
  }
  Builder &
  text (const char *s)
  {
    // The + 1 takes in the terminating zero, so "db.c" adds five bytes and "" still adds one.
    b.insert (b.end (), s, s + strlen (s) + 1);
    return *this;
  }
  Builder &
  doc (const MongoBson *d)
  {
    // A document already holds its own length prefix and final zero, so nothing is put around it;
    // an empty one is the five bytes 5, 0, 0, 0, 0.
    b.insert (b.end (), d->data, d->data + d->len);
    return *this;
  }
  Builder &
  raw (Bytes more)
  {
    b.insert (b.end (), more.begin (), more.end ());
    return *this;
  }
};

Bytes
save (MongoMessage *m)
{
  // The starting value is not 0, so the check in the null branch shows that a refused save resets
  // the length itself. Callers see a refusal as an empty vector.
  gsize len = 99;
  guint8 *data = mongo_message_save_to_data (m, &len);
  Bytes out;
  if (data)
    out.assign (data, data + len);
  else
    EXPECT_EQ (len, 0u);
  g_free (data);
  return out;
}

// A new message is floating; sinking it gives the test one reference of its own, which a plain
// g_object_unref ends. The cast is unchecked, so the type passed must match T.
template <typename T>
T *
make (GType type)
{
  return reinterpret_cast<T *> (g_object_ref_sink (g_object_new (type, nullptr)));
}

// The body is what follows the 16-byte message header, so tests that reload a saved message cut
// off its first 16 bytes.
bool
load (MongoMessage *m, const Bytes &body)
{
  return mongo_message_load_from_data (m, body.data (), body.size ());
}

// The caller owns the document and must unref it, or hand it over as CommandNames does with
// take_query.
MongoBson *
int_doc (const char *key, gint32 v)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, key, v);
  return b;
}

TEST (Message, QueryLayout)
{
  auto *q = make<MongoMessageQuery> (MONGO_TYPE_MESSAGE_QUERY);
  mongo_message_set_request_id (MONGO_MESSAGE (q), 7);
  mongo_message_query_set_collection (q, "db.c");
  mongo_message_query_set_limit (q, 1);
  MongoBson *empty = mongo_bson_new_empty ();
  mongo_message_query_set_query (q, empty);
  // The 38 bytes are 16 of header, 4 of flags, 5 for "db.c" with its zero, 4 of skip, 4 of limit
  // and 5 for the empty document.
  Bytes expected
      = Builder ().i32 (38).i32 (7).i32 (0).i32 (2004).i32 (0).text ("db.c").i32 (0).i32 (1).doc (empty).b;
  EXPECT_EQ (save (MONGO_MESSAGE (q)), expected);

  MongoBson *fields = int_doc ("name", 1);
  mongo_message_query_set_fields (q, fields);
  Bytes with_fields = save (MONGO_MESSAGE (q));
  ASSERT_EQ (with_fields.size (), 38 + fields->len);
  // This compares only the lowest byte of the length field, which equals the whole length as long
  // as the message stays under 256 bytes.
  EXPECT_EQ (with_fields[0], 38 + fields->len);

  // Loading the body back gives the same fields.
  auto *back = make<MongoMessageQuery> (MONGO_TYPE_MESSAGE_QUERY);
  ASSERT_TRUE (load (MONGO_MESSAGE (back), Bytes (with_fields.begin () + 16, with_fields.end ())));
  EXPECT_STREQ (mongo_message_query_get_collection (back), "db.c");
  EXPECT_EQ (mongo_message_query_get_limit (back), 1u);
  ASSERT_NE (mongo_message_query_get_fields (back), nullptr);
  EXPECT_EQ (mongo_message_query_get_fields (back)->len, fields->len);
  // A trailing byte after the selector is refused.
  Bytes trailing (with_fields.begin () + 16, with_fields.end ());
  trailing.push_back (0);
  EXPECT_FALSE (load (MONGO_MESSAGE (back), trailing));

  mongo_bson_unref (fields);
  mongo_bson_unref (empty);
  g_object_unref (back);
  g_object_unref (q);
}

TEST (Message, CommandNames)
{
  auto *q = make<MongoMessageQuery> (MONGO_TYPE_MESSAGE_QUERY);
  EXPECT_FALSE (mongo_message_query_is_command (q));
  mongo_message_query_set_collection (q, "admin.$cmd");
  // The collection alone is not enough: the command name is the query's first key, and there is no
  // query yet.
  EXPECT_EQ (mongo_message_query_get_command_name (q), nullptr);
  // take_query consumes the reference from int_doc, so this document has no unref here.
  mongo_message_query_take_query (q, int_doc ("ismaster", 1));
  EXPECT_TRUE (mongo_message_query_is_command (q));
  EXPECT_STREQ (mongo_message_query_get_command_name (q), "ismaster");
  // The query is unchanged, so a null name now shows that it follows the current collection and is
  // not remembered from the call before.
  mongo_message_query_set_collection (q, "admin.users");
  EXPECT_EQ (mongo_message_query_get_command_name (q), nullptr);
  g_object_unref (q);
}

TEST (Message, UpdateWithoutDocumentsCarriesTwoEmptyOnes)
{
  auto *u = make<MongoMessageUpdate> (MONGO_TYPE_MESSAGE_UPDATE);
  EXPECT_EQ (MONGO_MESSAGE_GET_CLASS (u)->operation, 2001);
  Bytes out = save (MONGO_MESSAGE (u));
  // The 35 bytes are 16 of header, 4 of leading zero, 1 for the empty name, 4 of flags and 5 for
  // each empty document.
  Bytes expected = Builder ()
                       .i32 (35)
                       .i32 (0)
                       .i32 (0)
                       .i32 (2001)
                       .i32 (0)
                       .text ("")
                       .i32 (0)
                       .raw ({ 5, 0, 0, 0, 0, 5, 0, 0, 0, 0 })
                       .b;
  EXPECT_EQ (out, expected);
  // What a message saves without any setup must also load, here into the same object. The same
  // body with one more byte must not.
  ASSERT_TRUE (load (MONGO_MESSAGE (u), Bytes (out.begin () + 16, out.end ())));
  Bytes longer (out.begin () + 16, out.end ());
  longer.push_back (1);
  EXPECT_FALSE (load (MONGO_MESSAGE (u), longer));
  g_object_unref (u);
}

TEST (Message, InsertNeedsDocuments)
{
  auto *ins = make<MongoMessageInsert> (MONGO_TYPE_MESSAGE_INSERT);
  mongo_message_insert_set_collection (ins, "db.c");
  // Unlike an update, which fills in empty documents, an insert with none cannot be saved at all.
  EXPECT_TRUE (save (MONGO_MESSAGE (ins)).empty ());
  MongoBson *a = int_doc ("a", 1), *b = int_doc ("b", 2);
  GList *list = g_list_append (g_list_append (nullptr, a), b);
  mongo_message_insert_set_documents (ins, list);
  // This frees the links but not the documents. The save comes afterwards, so the message cannot
  // depend on the caller's list.
  g_list_free (list);
  Bytes out = save (MONGO_MESSAGE (ins));
  Bytes body (out.begin () + 16, out.end ());
  auto *back = make<MongoMessageInsert> (MONGO_TYPE_MESSAGE_INSERT);
  body.push_back (0); // up to three trailing bytes are ignored
  ASSERT_TRUE (load (MONGO_MESSAGE (back), body));
  EXPECT_EQ (g_list_length (mongo_message_insert_get_documents (back)), 2u);
  // With the three bytes added next, the tail is 1, 0, 0, 0: a declared length of 1, less than the
  // five bytes of even an empty document.
  body.back () = 1;
  body.insert (body.end (), { 0, 0, 0 }); // a fourth byte starts a document that does not fit
  EXPECT_FALSE (load (MONGO_MESSAGE (back), body));
  mongo_bson_unref (a);
  mongo_bson_unref (b);
  g_object_unref (back);
  g_object_unref (ins);
}

TEST (Message, ReplyCountsDocuments)
{
  // The fixed part of a reply is flags, cursor id, offset and count: 4 + 8 + 4 + 4 = 20 bytes. The
  // 19 zero bytes tried below fall one short of it.
  Bytes empty_reply = Builder ().i32 (0).u64 (0).i32 (0).i32 (0).b;
  auto *r = make<MongoMessageReply> (MONGO_TYPE_MESSAGE_REPLY);
  EXPECT_TRUE (load (MONGO_MESSAGE (r), empty_reply));
  EXPECT_EQ (mongo_message_reply_get_count (r), 0u);
  Bytes claims_one = Builder ().i32 (0).u64 (0).i32 (0).i32 (1).b;
  EXPECT_FALSE (load (MONGO_MESSAGE (r), claims_one));
  Bytes negative = Builder ().i32 (0).u64 (0).i32 (0).i32 (-1).b;
  EXPECT_FALSE (load (MONGO_MESSAGE (r), negative));
  EXPECT_FALSE (load (MONGO_MESSAGE (r), Bytes (19, 0)));

  MongoBson *d = int_doc ("ok", 1);
  // The two documents fill the count, and the two bytes of 9 after them are ignored. The cursor id
  // has eight different bytes, so a wrong byte order would show.
  Bytes two = Builder ()
                  .i32 (8)
                  .u64 (G_GUINT64_CONSTANT (0x1122334455667788))
                  .i32 (3)
                  .i32 (2)
                  .doc (d)
                  .doc (d)
                  .raw ({ 9, 9 })
                  .b;
  ASSERT_TRUE (load (MONGO_MESSAGE (r), two));
  EXPECT_EQ (mongo_message_reply_get_count (r), 2u);
  EXPECT_EQ (mongo_message_reply_get_cursor_id (r), G_GUINT64_CONSTANT (0x1122334455667788));
  EXPECT_EQ (mongo_message_reply_get_flags (r), MONGO_REPLY_AWAIT_CAPABLE);
  EXPECT_EQ (mongo_message_reply_get_offset (r), 3u);
  // A document whose declared length runs past the body.
  Bytes cut = Builder ().i32 (0).u64 (0).i32 (0).i32 (1).doc (d).b;
  cut.pop_back ();
  EXPECT_FALSE (load (MONGO_MESSAGE (r), cut));
  // A refused load leaves the message as it was: the two documents from the last good load are
  // still there.
  EXPECT_EQ (mongo_message_reply_get_count (r), 2u);
  // More empty documents than a reply may hold are refused, not held.
  Bytes crowded = Builder ().i32 (0).u64 (0).i32 (0).i32 (MONGO_MESSAGE_REPLY_MAX_DOCUMENTS + 1).b;
  // The <= adds one document more than the limit, matching the declared count, so the body is
  // consistent and only the limit can refuse it.
  for (int i = 0; i <= MONGO_MESSAGE_REPLY_MAX_DOCUMENTS; i++)
    crowded.insert (crowded.end (), { 5, 0, 0, 0, 0 });
  EXPECT_FALSE (load (MONGO_MESSAGE (r), crowded));
  EXPECT_EQ (mongo_message_reply_get_count (r), 2u);
  mongo_bson_unref (d);
  g_object_unref (r);
}

TEST (Message, SetReplyBson)
{
  auto *q = make<MongoMessageQuery> (MONGO_TYPE_MESSAGE_QUERY);
  mongo_message_set_request_id (MONGO_MESSAGE (q), 42);
  MongoBson *d = int_doc ("ok", 1);
  mongo_message_set_reply_bson (MONGO_MESSAGE (q), MONGO_REPLY_QUERY_FAILURE, d);
  MongoMessage *reply = mongo_message_get_reply (MONGO_MESSAGE (q));
  ASSERT_TRUE (MONGO_IS_MESSAGE_REPLY (reply));
  // The reply is made for the query: it takes the query's id 42 as its responseTo and has -1 for
  // its own id.
  EXPECT_EQ (mongo_message_get_request_id (reply), -1);
  EXPECT_EQ (mongo_message_get_response_to (reply), 42);
  Bytes out = save (reply);
  // The length is 16 of header plus 20 of fixed reply fields plus the document, and the count of 1
  // comes from the single document given.
  Bytes expected = Builder ()
                       .i32 (static_cast<gint32> (36 + d->len))
                       .i32 (-1)
                       .i32 (42)
                       .i32 (1)
                       .i32 (MONGO_REPLY_QUERY_FAILURE)
                       .u64 (0)
                       .i32 (0)
                       .i32 (1)
                       .doc (d)
                       .b;
  EXPECT_EQ (out, expected);
  // The test holds no reference of its own to the reply, so the pointer must not be used after
  // this call.
  mongo_message_set_reply (MONGO_MESSAGE (q), nullptr);
  EXPECT_EQ (mongo_message_get_reply (MONGO_MESSAGE (q)), nullptr);
  mongo_bson_unref (d);
  g_object_unref (q);
}

TEST (Message, GetmoreDeleteKillCursorsAndMsgBodies)
{
  auto *g = make<MongoMessageGetmore> (MONGO_TYPE_MESSAGE_GETMORE);
  Bytes getmore = Builder ().i32 (0).text ("db.c").i32 (10).u64 (99).b;
  ASSERT_TRUE (load (MONGO_MESSAGE (g), getmore));
  EXPECT_EQ (mongo_message_getmore_get_cursor_id (g), 99u);
  EXPECT_EQ (mongo_message_getmore_get_limit (g), 10u);
  getmore.push_back (0);
  EXPECT_FALSE (load (MONGO_MESSAGE (g), getmore));
  // The name has no terminating zero before the body ends, so the load must stop at the end and
  // refuse it.
  EXPECT_FALSE (load (MONGO_MESSAGE (g), Builder ().i32 (0).raw ({ 'a', 'b' }).b));
  g_object_unref (g);

  auto *del = make<MongoMessageDelete> (MONGO_TYPE_MESSAGE_DELETE);
  MongoBson *sel = int_doc ("a", 1);
  Bytes body = Builder ().i32 (0).text ("db.c").i32 (1).doc (sel).b;
  ASSERT_TRUE (load (MONGO_MESSAGE (del), body));
  EXPECT_EQ (mongo_message_delete_get_flags (del), MONGO_DELETE_SINGLE_REMOVE);
  EXPECT_EQ (mongo_message_delete_get_query (del)->len, sel->len);
  body.push_back (0);
  EXPECT_FALSE (load (MONGO_MESSAGE (del), body));
  // The byte 0xff never occurs in UTF-8. The rest of the body is well formed, so the name alone
  // causes the refusal.
  EXPECT_FALSE (load (MONGO_MESSAGE (del), Builder ().i32 (0).raw ({ 0xff, 0 }).i32 (0).doc (sel).b));
  mongo_bson_unref (sel);
  g_object_unref (del);

  auto *k = make<MongoMessageKillCursors> (MONGO_TYPE_MESSAGE_KILL_CURSORS);
  EXPECT_TRUE (load (MONGO_MESSAGE (k), Builder ().i32 (0).i32 (2).u64 (1).u64 (2).b));
  EXPECT_EQ (save (MONGO_MESSAGE (k)).size (), 16u + 8 + 16);
  EXPECT_FALSE (load (MONGO_MESSAGE (k), Builder ().i32 (0).i32 (3).u64 (1).u64 (2).b));
  // A count of 0x20000001 times 8 bytes is 0x100000008, which wraps to 8 in 32 bits, just the size
  // of the one id present. The size check must not wrap.
  EXPECT_FALSE (load (MONGO_MESSAGE (k), Builder ().i32 (0).i32 (0x20000001).u64 (1).b));
  EXPECT_TRUE (load (MONGO_MESSAGE (k), Builder ().i32 (0).i32 (0).b));
  // Only the header, the leading zero and the count are left, 16 + 8 bytes, so loading an empty
  // list replaced the two earlier ids.
  EXPECT_EQ (save (MONGO_MESSAGE (k)).size (), 24u);
  g_object_unref (k);

  auto *m = make<MongoMessageMsg> (MONGO_TYPE_MESSAGE_MSG);
  EXPECT_TRUE (load (MONGO_MESSAGE (m), Builder ().text ("hello").b));
  EXPECT_STREQ (mongo_message_msg_get_message (m), "hello");
  // The first body is terminated but is not UTF-8; the next is plain text without a terminator.
  // Either fault is enough for a refusal.
  EXPECT_FALSE (load (MONGO_MESSAGE (m), Bytes ({ 'a', 0xff, 0 })));
  EXPECT_FALSE (load (MONGO_MESSAGE (m), Bytes ({ 'a', 'b' })));
  g_object_unref (m);
}

TEST (Message, PropertiesAndTypes)
{
  auto *q = make<MongoMessageQuery> (MONGO_TYPE_MESSAGE_QUERY);
  // The values go through varargs, so each must have the type its property expects, and the null
  // ends the list.
  g_object_set (q, "collection", "db.x", "skip", 4u, "flags", MONGO_QUERY_SLAVE_OK, nullptr);
  EXPECT_STREQ (mongo_message_query_get_collection (q), "db.x");
  EXPECT_EQ (mongo_message_query_get_skip (q), 4u);
  EXPECT_EQ (mongo_message_query_get_flags (q), MONGO_QUERY_SLAVE_OK);
  GParamSpec *p = g_object_class_find_property (G_OBJECT_GET_CLASS (q), "query");
  EXPECT_STREQ (g_param_spec_get_nick (p), "MessageQuery");
  g_object_unref (q);
  EXPECT_STREQ (g_type_name (mongo_operation_get_type ()), "MongoOperation");
  EXPECT_STREQ (g_type_name (mongo_query_flags_get_type ()), "MongoQueryFlags");
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (MONGO_TYPE_MESSAGE));
  // A new message starts floating.
  GObject *fresh = G_OBJECT (g_object_new (MONGO_TYPE_MESSAGE_MSG, nullptr));
  EXPECT_TRUE (g_object_is_floating (fresh));
  g_object_ref_sink (fresh);
  g_object_unref (fresh);
}

} // namespace
