// Back-to-back BSON documents read from files and channels.
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <string>
#include <vector>

#include "xedalun/xedalun.h"

namespace {

// Gives each test its own temporary directory with one dump file path in it; the file exists once
// the test calls write.
class StreamTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    dir_ = g_dir_make_tmp ("xedalun-stream-XXXXXX", nullptr);
    path_ = std::string (dir_) + "/dump.bson";
  }
  void
  TearDown () override
  {
    // The file goes first, since g_rmdir removes only an empty directory.
    g_unlink (path_.c_str ());
    g_rmdir (dir_);
    g_free (dir_);
  }
  void
  write (const std::vector<guint8> &bytes)
  {
    ASSERT_TRUE (g_file_set_contents (path_.c_str (), reinterpret_cast<const gchar *> (bytes.data ()),
        static_cast<gssize> (bytes.size ()), nullptr));
  }
  // The caller owns the stream and must unref it. The GFile reference can be dropped as soon as
  // loading is done.
  MongoBsonStream *
  open ()
  {
    MongoBsonStream *s = mongo_bson_stream_new ();
    GFile *file = g_file_new_for_path (path_.c_str ());
    EXPECT_TRUE (mongo_bson_stream_load_from_file (s, file, nullptr, nullptr));
    g_object_unref (file);
    return s;
  }
  gchar *dir_ = nullptr;
  std::string path_;
};

// A document of 12 bytes: length word 4, type 1, key "n" with its NUL 2, value 4, closing zero 1.
std::vector<guint8>
doc_bytes (gint32 value)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, "n", value);
  std::vector<guint8> out (b->data, b->data + b->len);
  mongo_bson_unref (b);
  return out;
}

gint32
value_of (MongoBson *b)
{
  MongoBsonIter it;
  EXPECT_TRUE (mongo_bson_iter_init_find (&it, b, "n"));
  return mongo_bson_iter_get_value_int (&it);
}

TEST_F (StreamTest, ReadsDocumentsInOrderThenEnds)
{
  auto bytes = doc_bytes (1);
  auto second = doc_bytes (2);
  bytes.insert (bytes.end (), second.begin (), second.end ());
  auto third = doc_bytes (3);
  // The third document declares 12 bytes but only 11 are there, so the stream must end after the
  // second. The second call at the end checks that it stays ended.
  bytes.insert (bytes.end (), third.begin (), third.end () - 1); // cut short
  write (bytes);
  MongoBsonStream *s = open ();
  for (gint32 expected : { 1, 2 })
    {
      MongoBson *b = mongo_bson_stream_next (s);
      ASSERT_NE (b, nullptr);
      EXPECT_EQ (value_of (b), expected);
      mongo_bson_unref (b);
    }
  EXPECT_EQ (mongo_bson_stream_next (s), nullptr);
  EXPECT_EQ (mongo_bson_stream_next (s), nullptr);
  g_object_unref (s);
}

TEST_F (StreamTest, LengthLimits)
{
  struct Case {
    gint32 length;
    bool read;
  };
  // A length of 5, an empty document, is refused; 16777216 (16 MiB) is the largest accepted and
  // one more is refused. The bytes after the length word are zero, so the outcome hangs on the
  // length alone.
  for (const Case c : { Case{ 5, false }, Case{ 16777217, false }, Case{ 16777216, true } })
    {
      std::vector<guint8> bytes (static_cast<size_t> (c.length >= 6 ? c.length : 5), 0);
      memcpy (bytes.data (), &c.length, 4);
      write (bytes);
      MongoBsonStream *s = open ();
      MongoBson *b = mongo_bson_stream_next (s);
      EXPECT_EQ (b != nullptr, c.read) << c.length;
      if (b)
        mongo_bson_unref (b);
      g_object_unref (s);
    }
}

TEST_F (StreamTest, ChannelsAndOneSourceOnly)
{
  write (doc_bytes (7));
  GIOChannel *channel = g_io_channel_new_file (path_.c_str (), "r", nullptr);
  ASSERT_NE (channel, nullptr);
  // A NULL encoding makes the channel deliver raw bytes; the default, UTF-8, would check and could
  // refuse binary data.
  g_io_channel_set_encoding (channel, nullptr, nullptr);
  MongoBsonStream *s = mongo_bson_stream_new ();
  EXPECT_EQ (mongo_bson_stream_next (s), nullptr);
  ASSERT_TRUE (mongo_bson_stream_load_from_channel (s, channel, nullptr));
  // The test gives up its reference before anything is read, so the stream has to hold its own.
  g_io_channel_unref (channel);
  GFile *file = g_file_new_for_path (path_.c_str ());
  GError *error = nullptr;
  EXPECT_FALSE (mongo_bson_stream_load_from_file (s, file, nullptr, &error));
  EXPECT_TRUE (g_error_matches (error, MONGO_BSON_STREAM_ERROR, MONGO_BSON_STREAM_ERROR_ALREADY_LOADED));
  EXPECT_STREQ (error->message, "Cannot load stream, one is already loaded.");
  g_clear_error (&error);
  g_object_unref (file);
  // The refused second load must leave the first source in place: its document still reads.
  MongoBson *b = mongo_bson_stream_next (s);
  ASSERT_NE (b, nullptr);
  EXPECT_EQ (value_of (b), 7);
  mongo_bson_unref (b);
  EXPECT_EQ (mongo_bson_stream_next (s), nullptr);
  g_object_unref (s);

  MongoBsonStream *missing = mongo_bson_stream_new ();
  GFile *nowhere = g_file_new_for_path ("/nonexistent/dump.bson");
  EXPECT_FALSE (mongo_bson_stream_load_from_file (missing, nowhere, nullptr, &error));
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND));
  g_clear_error (&error);
  g_object_unref (nowhere);
  g_object_unref (missing);
}

} // namespace
