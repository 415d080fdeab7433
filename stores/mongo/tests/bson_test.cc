// BSON documents and object ids: layout, reading, the text form, refusal of
// malformed bytes, and byte-for-byte agreement with an independent peer.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "xedalun/xedalun.h"
#include "log-guard.h"

namespace {

std::string
hex (const guint8 *data, gsize len)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (gsize i = 0; i < len; i++)
    {
      out += digits[data[i] >> 4];
      out += digits[data[i] & 15];
    }
  return out;
}

// The inverse of hex: every two digits give one byte, and an odd digit at the end is ignored.
// std::stoi throws on text that does not begin with a hex digit, which fails the test.
std::vector<guint8>
unhex (const std::string &text)
{
  std::vector<guint8> out;
  for (size_t i = 0; i + 1 < text.size (); i += 2)
    out.push_back (static_cast<guint8> (std::stoi (text.substr (i, 2), nullptr, 16)));
  return out;
}

std::string
bytes_of (const MongoBson *b)
{
  return hex (b->data, b->len);
}

// Copies the text so that the library's string can be freed here. A refused document shows up as
// "(null)" in a failure message instead of crashing std::string.
std::string
text_of (const MongoBson *b, bool array = false)
{
  gchar *t = mongo_bson_to_string (b, array);
  std::string s = t ? t : "(null)";
  g_free (t);
  return s;
}

// Runs the peer script and returns its standard output.
std::string
run_peer (const char *mode, const std::string &input)
{
  // The mode is the script's one argument and input goes to its standard input. The call waits
  // until the script has finished; a failed start or a non-zero exit is recorded as a test
  // failure, and the caller goes on with whatever output there was, possibly none.
  GError *error = nullptr;
  GSubprocess *proc = g_subprocess_new (
      static_cast<GSubprocessFlags> (G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE), &error,
      PYTHON3, BSON_PEER, mode, nullptr);
  EXPECT_NE (proc, nullptr) << (error ? error->message : "");
  if (!proc)
    return "";
  gchar *out = nullptr;
  EXPECT_TRUE (g_subprocess_communicate_utf8 (proc, input.c_str (), nullptr, &out, nullptr, &error))
      << (error ? error->message : "");
  EXPECT_TRUE (g_subprocess_get_successful (proc));
  std::string result = out ? out : "";
  g_free (out);
  g_object_unref (proc);
  return result;
}

GDateTime *
utc (int y, int mo, int d, int h, int mi, double s)
{
  return g_date_time_new_utc (y, mo, d, h, mi, s);
}

// Builds a document by letting fill append to an empty one. The caller owns the result.
MongoBson *
sub (std::function<void (MongoBson *)> fill)
{
  MongoBson *b = mongo_bson_new_empty ();
  fill (b);
  return b;
}

// Takes over the caller's reference to child and drops it once the bytes are appended, so a call
// to sub can stand directly in the argument list.
void
append_child (MongoBson *b, const char *key, MongoBson *child, bool array)
{
  if (array)
    mongo_bson_append_array (b, key, child);
  else
    mongo_bson_append_bson (b, key, child);
  mongo_bson_unref (child);
}

// Drops the caller's reference to dt after the append, which lets utc be called in place.
void
append_dt (MongoBson *b, const char *key, GDateTime *dt)
{
  mongo_bson_append_date_time (b, key, dt);
  g_date_time_unref (dt);
}

// The same cases as the peer script, built with the library.
const std::map<std::string, std::function<void (MongoBson *)>> &
cases ()
{
  // The names are the link to the peer: both sides must use the same set, and the expected texts
  // further down are looked up by them too. The table is built once, on first use.
  static const std::map<std::string, std::function<void (MongoBson *)>> table = {
    { "empty", [] (MongoBson *) {} },
    { "double",
        [] (MongoBson *b) {
          mongo_bson_append_double (b, "d", 1.5);
          mongo_bson_append_double (b, "neg", -0.25);
          mongo_bson_append_double (b, "big", 1e20);
        } },
    { "string",
        [] (MongoBson *b) {
          mongo_bson_append_string (b, "s", "hello");
          // A NULL string is written as an empty one, not as a null element and not left out.
          mongo_bson_append_string (b, "empty", nullptr);
          // The literal is split after \x9f because a hex escape takes as many digits as follow:
          // the 'e' would otherwise become part of it.
          mongo_bson_append_string (b, "utf8",
              "gr\xc3\xbc\xc3\x9f"
              "e \xe2\x98\xba");
        } },
    { "document",
        [] (MongoBson *b) {
          append_child (b, "doc", sub ([] (MongoBson *d) {
            mongo_bson_append_int (d, "a", 1);
            append_child (d, "b", sub ([] (MongoBson *e) { mongo_bson_append_string (e, "c", "x"); }), false);
          }),
              false);
        } },
    { "array",
        [] (MongoBson *b) {
          append_child (b, "arr", sub ([] (MongoBson *a) {
            // Array elements are keyed by their decimal index. The builder writes these keys
            // itself; nothing in the append numbers them.
            mongo_bson_append_int (a, "0", 1);
            mongo_bson_append_string (a, "1", "two");
            append_child (a, "2", sub ([] (MongoBson *c) { mongo_bson_append_double (c, "0", 3.0); }), true);
          }),
              true);
        } },
    { "object_id",
        [] (MongoBson *b) {
          guint8 data[12];
          for (int i = 0; i < 12; i++)
            data[i] = static_cast<guint8> (i);
          MongoObjectId *id = mongo_object_id_new_from_data (data);
          mongo_bson_append_object_id (b, "_id", id);
          mongo_object_id_free (id);
        } },
    { "boolean",
        [] (MongoBson *b) {
          // A true value other than 1 must still be stored as the byte 1, which the comparison
          // with the peer's bytes checks.
          mongo_bson_append_boolean (b, "t", 7);
          mongo_bson_append_boolean (b, "f", FALSE);
        } },
    { "date_time",
        [] (MongoBson *b) {
          append_dt (b, "when", utc (2026, 12, 18, 2, 30, 15.123));
          // Half a second after 23:59:58 on the last day before 1970, so the stored count of
          // milliseconds is negative: -1500.
          append_dt (b, "before", utc (1969, 12, 31, 23, 59, 58.5));
        } },
    { "null", [] (MongoBson *b) { mongo_bson_append_null (b, "n"); } },
    { "regex",
        [] (MongoBson *b) {
          mongo_bson_append_regex (b, "r", "^ab+c$", "im");
          // NULL options are written as an empty text, so the pattern prints as /x/.
          mongo_bson_append_regex (b, "plain", "x", nullptr);
        } },
    { "int32",
        [] (MongoBson *b) {
          mongo_bson_append_int (b, "i", 1);
          mongo_bson_append_int (b, "min", G_MININT32);
          mongo_bson_append_int (b, "max", G_MAXINT32);
        } },
    { "int64",
        [] (MongoBson *b) {
          mongo_bson_append_int64 (b, "l", 5);
          mongo_bson_append_int64 (b, "min", G_MININT64);
          mongo_bson_append_int64 (b, "max", G_MAXINT64);
        } },
    { "mixed",
        [] (MongoBson *b) {
          mongo_bson_append_string (b, "name", "k\xc3\xa9y");
          mongo_bson_append_int (b, "n", 42);
          append_child (b, "tags", sub ([] (MongoBson *a) {
            mongo_bson_append_string (a, "0", "a");
            mongo_bson_append_string (a, "1", "b");
          }),
              true);
          append_child (b, "sub", sub ([] (MongoBson *d) {
            mongo_bson_append_double (d, "x", 1.0);
            mongo_bson_append_boolean (d, "ok", TRUE);
            mongo_bson_append_null (d, "nil");
          }),
              false);
          // 1 << 40 is 1099511627776, which does not fit in 32 bits, so a value cut to an int32
          // would show.
          mongo_bson_append_int64 (b, "big", G_GINT64_CONSTANT (1) << 40);
        } },
  };
  return table;
}

// The peer prints pairs of a name and the document in hex, separated by white space. Reading stops
// at the first incomplete pair, and the callers notice missing cases by size or by name.
std::map<std::string, std::string>
peer_encodings ()
{
  std::map<std::string, std::string> out;
  std::istringstream lines (run_peer ("encode", ""));
  std::string name, data;
  while (lines >> name >> data)
    out[name] = data;
  return out;
}

TEST (BsonPeer, LibraryWritesTheSameBytesAsThePeer)
{
  auto peer = peer_encodings ();
  // Equal sizes plus a match for each of our names mean that both sides have the same cases. A
  // name the peer lacks would look up as an empty string and fail the comparison.
  ASSERT_EQ (peer.size (), cases ().size ());
  for (const auto &[name, fill] : cases ())
    {
      MongoBson *b = sub (fill);
      EXPECT_EQ (bytes_of (b), peer[name]) << name;
      mongo_bson_unref (b);
    }
}

TEST (BsonPeer, PeerReadsWhatTheLibraryWrites)
{
  // Sends one line per case, the name and the document in hex, and expects one reply line for
  // each, beginning with "ok ".
  std::string input;
  for (const auto &[name, fill] : cases ())
    {
      MongoBson *b = sub (fill);
      input += name + " " + bytes_of (b) + "\n";
      mongo_bson_unref (b);
    }
  std::string out = run_peer ("check", input);
  std::istringstream lines (out);
  std::string line;
  size_t ok = 0;
  while (std::getline (lines, line))
    {
      EXPECT_EQ (line.rfind ("ok ", 0), 0u) << line;
      ok++;
    }
  // The count catches a peer that stops early: without it, missing replies would pass unnoticed.
  EXPECT_EQ (ok, cases ().size ());
}

// Reads every peer document with the iterator and compares the text form, which
// covers each element type's getter.
TEST (BsonPeer, LibraryReadsWhatThePeerWrites)
{
  auto peer = peer_encodings ();
  // In the text form int32 and int64 both print as NumberLong, doubles with six decimals, and
  // bytes above 127 as octal escapes: the two bytes 0xc3 0xbc become \303\274. An empty document
  // keeps both inner spaces.
  const std::map<std::string, std::string> expected = {
    { "empty", "{  }" },
    { "double", "{ \"d\": 1.500000, \"neg\": -0.250000, \"big\": 100000000000000000000.000000 }" },
    { "string",
        "{ \"s\": \"hello\", \"empty\": \"\", \"utf8\": \"gr\\303\\274\\303\\237e \\342\\230\\272\" }" },
    { "document", "{ \"doc\": { \"a\": NumberLong(1), \"b\": { \"c\": \"x\" } } }" },
    { "array", "{ \"arr\": [ NumberLong(1), \"two\", [ 3.000000 ] ] }" },
    { "object_id", "{ \"_id\": ObjectId(\"000102030405060708090a0b\") }" },
    { "boolean", "{ \"t\": true, \"f\": false }" },
    { "date_time", "{ \"when\": ISODate(\"2026-12-18T02:30:15.123000Z\"), \"before\": "
                   "ISODate(\"1969-12-31T23:59:58.500000Z\") }" },
    { "null", "{ \"n\": null }" },
    { "regex", "{ \"r\": /^ab+c$/im, \"plain\": /x/ }" },
    { "int32",
        "{ \"i\": NumberLong(1), \"min\": NumberLong(-2147483648), \"max\": NumberLong(2147483647) }" },
    { "int64", "{ \"l\": NumberLong(5), \"min\": NumberLong(-9223372036854775808), \"max\": "
               "NumberLong(9223372036854775807) }" },
    { "mixed", "{ \"name\": \"k\\303\\251y\", \"n\": NumberLong(42), \"tags\": [ \"a\", \"b\" ], \"sub\": { "
               "\"x\": 1.000000, \"ok\": true, \"nil\": null }, \"big\": NumberLong(1099511627776) }" },
  };
  for (const auto &[name, data] : peer)
    {
      auto raw = unhex (data);
      MongoBson *b = mongo_bson_new_from_data (raw.data (), raw.size ());
      ASSERT_NE (b, nullptr) << name;
      // at throws when the peer sends a name with no expected text, so a new case cannot go
      // unchecked.
      EXPECT_EQ (text_of (b), expected.at (name)) << name;
      mongo_bson_unref (b);
    }
}

// The texts of each element, depth first, as hex of their bytes.
void
collect_texts (MongoBsonIter *it, std::vector<std::string> &out)
{
  // Only strings are collected and only documents and arrays are entered; other elements, regexes
  // included, are passed over. The recursion works on an iterator of its own, so the outer one
  // goes on after the embedded document.
  while (mongo_bson_iter_next (it))
    switch (mongo_bson_iter_get_value_type (it))
      {
        case MONGO_BSON_UTF8: {
          gsize len = 0;
          const gchar *text = mongo_bson_iter_get_value_string (it, &len);
          out.push_back (hex (reinterpret_cast<const guint8 *> (text), len));
          break;
        }
      case MONGO_BSON_DOCUMENT:
        case MONGO_BSON_ARRAY: {
          MongoBsonIter child;
          // ASSERT_TRUE returns from this call only. The caller goes on with the texts gathered so
          // far, and the test is marked as failed.
          ASSERT_TRUE (mongo_bson_iter_recurse (it, &child));
          collect_texts (&child, out);
          break;
        }
      default:
        break;
      }
}

// Documents whose texts hold U+0000, written by the peer, read back with
// every byte of each text, and print each NUL as an escape.
TEST (BsonPeer, LibraryReadsThePeersTextsHoldingNulWhole)
{
  // Each line holds a name, the document in hex, and the wanted texts, each in hex, joined by
  // commas.
  std::istringstream lines (run_peer ("strings", ""));
  std::string line;
  int documents = 0;
  while (std::getline (lines, line))
    {
      std::istringstream fields (line);
      std::string name, data, want;
      fields >> name >> data >> want;
      SCOPED_TRACE (name);
      auto raw = unhex (data);
      MongoBson *b = mongo_bson_new_from_data (raw.data (), raw.size ());
      ASSERT_NE (b, nullptr);
      std::vector<std::string> got;
      MongoBsonIter it;
      mongo_bson_iter_init (&it, b);
      collect_texts (&it, got);
      std::string joined;
      for (size_t i = 0; i < got.size (); i++)
        joined += (i ? "," : "") + got[i];
      EXPECT_EQ (joined, want);
      // Reading must not alter the document: its bytes are still those the peer sent.
      EXPECT_EQ (bytes_of (b), data);
      if (name == "inner")
        {
          EXPECT_EQ (text_of (b), "{ \"s\": \"x\\000y\" }");
        }
      mongo_bson_unref (b);
      documents++;
    }
  // A fixed count, so that an empty or shortened answer from the peer fails instead of passing
  // with nothing compared.
  EXPECT_EQ (documents, 4);
}

TEST (Bson, EmptyAndSmallestDocuments)
{
  MongoBson *b = mongo_bson_new_empty ();
  // The smallest document is its own length, 5, as four little-endian bytes, and the closing zero.
  EXPECT_EQ (bytes_of (b), "0500000000");
  EXPECT_TRUE (mongo_bson_get_empty (b));
  EXPECT_EQ (text_of (b), "{  }");
  EXPECT_EQ (text_of (b, true), "[  ]");
  mongo_bson_append_int (b, "a", 1);
  // The 12 bytes are the length 0c000000, type 10, key "a" as 6100, value 01000000 and the closing
  // 00. The length word grows with each append and counts itself.
  EXPECT_EQ (bytes_of (b), "0c0000001061000100000000");
  EXPECT_EQ (text_of (b), "{ \"a\": NumberLong(1) }");
  EXPECT_FALSE (mongo_bson_get_empty (b));
  mongo_bson_unref (b);

  // Unlike mongo_bson_new_empty, this constructor puts in an "_id" object id, and it is the only
  // element.
  b = mongo_bson_new ();
  MongoBsonIter it;
  ASSERT_TRUE (mongo_bson_iter_init_find (&it, b, "_id"));
  EXPECT_EQ (mongo_bson_iter_get_value_type (&it), MONGO_BSON_OBJECT_ID);
  EXPECT_FALSE (mongo_bson_iter_next (&it));
  mongo_bson_unref (b);
}

TEST (Bson, ConstructorsCheckTheDeclaredLength)
{
  // Declares 12 bytes and has 12. Passing 11 makes the declared length run past the data, and
  // passing 3 leaves no room even for the length word; both are refused.
  const guint8 doc[] = { 0x0c, 0, 0, 0, 0x10, 'a', 0, 1, 0, 0, 0, 0 };
  EXPECT_EQ (mongo_bson_new_from_data (doc, sizeof doc - 1), nullptr);
  EXPECT_EQ (mongo_bson_new_from_data (doc, 3), nullptr);
  MongoBson *b = mongo_bson_new_from_data (doc, sizeof doc);
  ASSERT_NE (b, nullptr);
  MongoBson *copy = mongo_bson_dup (b);
  // Different addresses with equal bytes: the duplicate has storage of its own.
  EXPECT_NE (copy->data, b->data);
  EXPECT_EQ (bytes_of (copy), bytes_of (b));
  mongo_bson_unref (copy);
  EXPECT_EQ (mongo_bson_dup (nullptr), nullptr);

  guint8 *owned = static_cast<guint8 *> (g_memdup2 (doc, sizeof doc));
  // A refused take leaves the buffer with the caller: the next call uses the same pointer. When
  // the take succeeds the buffer itself becomes the document's data, without a copy, and is
  // released with it.
  EXPECT_EQ (mongo_bson_new_take_data (owned, 5), nullptr);
  MongoBson *taken = mongo_bson_new_take_data (owned, sizeof doc);
  ASSERT_NE (taken, nullptr);
  EXPECT_EQ (taken->data, owned);
  mongo_clear_bson (&taken);
  EXPECT_EQ (taken, nullptr);
  // Clearing twice checks that a pointer already NULL is accepted, and the next line that the
  // address itself may be NULL.
  mongo_clear_bson (&taken);
  mongo_clear_bson (nullptr);
  mongo_clear_bson (&b);
}

TEST (Bson, JoinAppendsElementsAndKeepsDuplicates)
{
  MongoBson *a = mongo_bson_new_empty ();
  mongo_bson_append_int (a, "x", 1);
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, "x", 2);
  mongo_bson_append_null (b, "y");
  // Appends b's elements after a's and leaves b as it was. Equal keys are neither merged nor
  // replaced, so "x" then occurs twice, in order.
  mongo_bson_join (a, b);
  EXPECT_EQ (text_of (a), "{ \"x\": NumberLong(1), \"x\": NumberLong(2), \"y\": null }");
  // The joined document has 4 + 7 + 7 + 3 + 1 = 22 bytes, so the lowest byte of the length word
  // holds the whole length.
  EXPECT_EQ (static_cast<guint> (a->data[0]), a->len);
  MongoBson *empty = mongo_bson_new_empty ();
  std::string before = bytes_of (a);
  mongo_bson_join (a, empty);
  EXPECT_EQ (bytes_of (a), before);
  mongo_bson_unref (empty);
  mongo_bson_unref (a);
  mongo_bson_unref (b);
}

// Appends whose arguments point into the document being grown: a join with
// itself, and keys, strings and patterns read from the document.  Each
// document starts with its buffer full, so that growing it moves the bytes.
TEST (Bson, AppendsTakeArgumentsFromTheDocumentItself)
{
  struct Case {
    const char *name;
    std::function<void (MongoBson *)> append;
    const char *text;
  };
  // Puts the iterator on the first element, whose key and value the cases then pass back as
  // arguments. What it returns points into the document's buffer, which the append may move.
  auto first = [] (MongoBson *b, MongoBsonIter *it) {
    mongo_bson_iter_init (it, b);
    ASSERT_TRUE (mongo_bson_iter_next (it));
  };
  const std::vector<Case> table = {
    { "join with itself", [] (MongoBson *b) { mongo_bson_join (b, b); },
        "{ \"key-of-some-length\": \"a-string-value-of-some-length\", "
        "\"key-of-some-length\": \"a-string-value-of-some-length\" }" },
    { "key read from the document",
        [&] (MongoBson *b) {
          MongoBsonIter it;
          first (b, &it);
          mongo_bson_append_int (b, mongo_bson_iter_get_key (&it), 7);
        },
        "{ \"key-of-some-length\": \"a-string-value-of-some-length\", "
        "\"key-of-some-length\": NumberLong(7) }" },
    { "string read from the document",
        [&] (MongoBson *b) {
          MongoBsonIter it;
          first (b, &it);
          mongo_bson_append_string (
              b, mongo_bson_iter_get_key (&it), mongo_bson_iter_get_value_string (&it, NULL));
        },
        "{ \"key-of-some-length\": \"a-string-value-of-some-length\", "
        "\"key-of-some-length\": \"a-string-value-of-some-length\" }" },
    { "pattern and options read from the document",
        [&] (MongoBson *b) {
          MongoBsonIter it;
          first (b, &it);
          const gchar *text = mongo_bson_iter_get_value_string (&it, NULL);
          // The options start two bytes into the pattern, so both arguments overlap in the same
          // buffer: "a-string-value..." and "string-value...".
          mongo_bson_append_regex (b, mongo_bson_iter_get_key (&it), text, text + 2);
          MongoBsonIter r;
          // The new element has the same key as the first, so find stops at the old string and one
          // more step reaches the regex.
          ASSERT_TRUE (mongo_bson_iter_init_find (&r, b, "key-of-some-length") && mongo_bson_iter_next (&r));
          const gchar *regex = NULL, *options = NULL;
          mongo_bson_iter_get_value_regex (&r, &regex, &options);
          EXPECT_STREQ (regex, "a-string-value-of-some-length");
          EXPECT_STREQ (options, "string-value-of-some-length");
        },
        nullptr },
  };
  for (const auto &c : table)
    {
      MongoBson *built = mongo_bson_new_empty ();
      mongo_bson_append_string (built, "key-of-some-length", "a-string-value-of-some-length");
      // A copy made from the bytes holds no room beyond them.
      MongoBson *b = mongo_bson_new_from_data (built->data, built->len);
      mongo_bson_unref (built);
      c.append (b);
      // Compares the two low bytes of the length word with the array's length; they would differ
      // if an append grew the buffer without updating the word. The regex case has no text to
      // compare, as it checks its values itself.
      EXPECT_EQ (static_cast<guint> (b->data[0] | b->data[1] << 8), b->len) << c.name;
      if (c.text)
        {
          EXPECT_EQ (text_of (b), c.text) << c.name;
        }
      mongo_bson_unref (b);
    }
}

TEST (Bson, GettersCoerceOrWarn)
{
  // Expected: the getters warn when the value is of another type.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Current ");
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_double (b, "one", 1.0);
  mongo_bson_append_double (b, "two", 2.0);
  mongo_bson_append_int64 (b, "neg", -1);
  mongo_bson_append_int (b, "zero", 0);
  mongo_bson_append_boolean (b, "t", TRUE);
  mongo_bson_append_string (b, "s", "text");
  MongoBsonIter it;
  mongo_bson_iter_init (&it, b);
  // As booleans, the double 1.0 reads true but 2.0 reads false, the int64 -1 reads true, the int32
  // 0 false, and the stored TRUE true. The order follows the appends above.
  const bool expected[] = { true, false, true, false, true };
  for (bool e : expected)
    {
      ASSERT_TRUE (mongo_bson_iter_next (&it));
      EXPECT_EQ (static_cast<bool> (mongo_bson_iter_get_value_boolean (&it)), e)
          << mongo_bson_iter_get_key (&it);
    }
  // The sixth element is the string, which the getters for other types are now tried on.
  ASSERT_TRUE (mongo_bson_iter_next (&it));
  EXPECT_TRUE (mongo_bson_iter_is_key (&it, "s"));
  EXPECT_FALSE (mongo_bson_iter_is_key (&it, nullptr));
  // Wrong-type getters return their defaults.
  EXPECT_FALSE (mongo_bson_iter_get_value_boolean (&it));
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 0);
  EXPECT_EQ (mongo_bson_iter_get_value_int64 (&it), 0);
  EXPECT_EQ (mongo_bson_iter_get_value_double (&it), 0.0);
  EXPECT_EQ (mongo_bson_iter_get_value_object_id (&it), nullptr);
  EXPECT_EQ (mongo_bson_iter_get_value_bson (&it), nullptr);
  EXPECT_EQ (mongo_bson_iter_get_value_array (&it), nullptr);
  EXPECT_EQ (mongo_bson_iter_get_value_date_time (&it), nullptr);
  MongoBsonIter child;
  EXPECT_FALSE (mongo_bson_iter_recurse (&it, &child));
  // The regex getter has no return value to serve as a default, so on a wrong type it must leave
  // the output pointer as it was.
  const gchar *untouched = "keep";
  mongo_bson_iter_get_value_regex (&it, &untouched, nullptr);
  EXPECT_STREQ (untouched, "keep");
  gsize len = 0;
  EXPECT_STREQ (mongo_bson_iter_get_value_string (&it, &len), "text");
  EXPECT_EQ (len, 4u);
  mongo_bson_unref (b);
}

// The getters a walk calls for each element, which the header reads
// inline, on an iterator that is on no element of theirs: before the first
// element, past the last, NULL.  They warn and return their defaults as
// their functions do.
TEST (Bson, GettersOffAnElementWarn)
{
  test_support::ExpectedLog unknown (G_LOG_LEVEL_WARNING, "Unknown BSON type 0x00");
  test_support::ExpectedLog wrong (G_LOG_LEVEL_WARNING, "Current ");
  test_support::ExpectedLog null (G_LOG_LEVEL_CRITICAL, "'iter != NULL'");
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, "n", 7);
  MongoBsonIter it;
  mongo_bson_iter_init (&it, b);
  // After init the iterator is before the first element, not on it. Its type is 0 until the first
  // next, and again once next has returned false.
  EXPECT_EQ (mongo_bson_iter_get_value_type (&it), 0);
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 0);
  ASSERT_TRUE (mongo_bson_iter_next (&it));
  EXPECT_EQ (mongo_bson_iter_get_value_type (&it), MONGO_BSON_INT32);
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 7);
  ASSERT_FALSE (mongo_bson_iter_next (&it));
  EXPECT_EQ (mongo_bson_iter_get_value_type (&it), 0);
  // A value no read would produce, to show that a failing string getter leaves the length alone.
  gsize len = 99;
  EXPECT_EQ (mongo_bson_iter_get_value_string (&it, &len), nullptr);
  EXPECT_EQ (len, 99u);
  EXPECT_EQ (mongo_bson_iter_get_value_type (nullptr), 0);
  EXPECT_EQ (mongo_bson_iter_get_value_string (nullptr, &len), nullptr);
  EXPECT_EQ (mongo_bson_iter_get_value_int64 (nullptr), 0);
  EXPECT_EQ (mongo_bson_iter_get_value_boolean (nullptr), FALSE);
  // The two warnings about type 0x00 come from asking the type before the first and past the last
  // element. The two about a wrong type come from the int getter before the first and the string
  // getter past the last. The four criticals are the four calls with NULL.
  EXPECT_EQ (unknown.seen (), 2);
  EXPECT_EQ (wrong.seen (), 2);
  EXPECT_EQ (null.seen (), 4);
  mongo_bson_unref (b);
}

TEST (Bson, DateTimesKeepMillisecondsBothSidesOfTheEpoch)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_date_time_ms (b, "a", 1500);
  mongo_bson_append_date_time_ms (b, "b", -1500);
  MongoBsonIter it;
  mongo_bson_iter_init (&it, b);
  // Seconds are rounded down and the microseconds stay positive: -1500 ms is -2 s plus 500000 us.
  const gint64 expected_sec[] = { 1, -2 };
  const int expected_usec[] = { 500000, 500000 };
  for (int i = 0; i < 2; i++)
    {
      ASSERT_TRUE (mongo_bson_iter_next (&it));
      GDateTime *dt = mongo_bson_iter_get_value_date_time (&it);
      ASSERT_NE (dt, nullptr);
      // -1500 ms is 1.5 s before the epoch: 23:59:58.5.
      EXPECT_EQ (g_date_time_to_unix (dt), expected_sec[i]);
      EXPECT_EQ (g_date_time_get_microsecond (dt), expected_usec[i]);
      // Writes the GDateTime back into a fresh document, to check that converting both ways
      // returns the same millisecond count on either side of 1970.
      MongoBson *round = mongo_bson_new_empty ();
      mongo_bson_append_date_time (round, "x", dt);
      MongoBsonIter r;
      ASSERT_TRUE (mongo_bson_iter_init_find (&r, round, "x"));
      EXPECT_EQ (mongo_bson_iter_get_value_date_time_ms (&r), i == 0 ? 1500 : -1500);
      mongo_bson_unref (round);
      g_date_time_unref (dt);
    }
  mongo_bson_unref (b);
}

// The GTimeVal forms: milliseconds, truncated toward zero both ways.
TEST (Bson, TimevalsAreMillisecondDates)
{
  // Expected: a value of another type is read as a date on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "is not a DateTime");
  // The first row loses its last 999 us: 1.500999 s is stored as 1500 ms. The second is -2 s plus
  // half a second, thus -1500 ms, and reads back as -1 s and -500000 us, where the GDateTime form
  // would give -2 and +500000. The last has more seconds than a signed 32-bit number can hold, so
  // it catches a narrow multiplication.
  struct Case {
    GTimeVal in;
    gint64 msec;
    GTimeVal out;
  } cases[] = {
    { { 1, 500999 }, 1500, { 1, 500000 } },
    { { -2, 500000 }, -1500, { -1, -500000 } },
    { { 0, 999 }, 0, { 0, 0 } },
    { { 4102444800, 0 }, G_GINT64_CONSTANT (4102444800000), { 4102444800, 0 } },
  };
  for (auto &c : cases)
    {
      MongoBson *b = mongo_bson_new_empty ();
      mongo_bson_append_timeval (b, "t", &c.in);
      MongoBsonIter it;
      ASSERT_TRUE (mongo_bson_iter_init_find (&it, b, "t"));
      EXPECT_EQ (mongo_bson_iter_get_value_type (&it), MONGO_BSON_DATE_TIME);
      EXPECT_EQ (mongo_bson_iter_get_value_date_time_ms (&it), c.msec);
      // Starts from values that none of the rows expects, so an output left unwritten is noticed.
      GTimeVal out = { 7, 7 };
      mongo_bson_iter_get_value_timeval (&it, &out);
      EXPECT_EQ (out.tv_sec, c.out.tv_sec) << c.msec;
      EXPECT_EQ (out.tv_usec, c.out.tv_usec) << c.msec;
      mongo_bson_unref (b);
    }
  // Another type leaves the output untouched.
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, "i", 3);
  MongoBsonIter it;
  ASSERT_TRUE (mongo_bson_iter_init_find (&it, b, "i"));
  GTimeVal out = { 7, 7 };
  mongo_bson_iter_get_value_timeval (&it, &out);
  EXPECT_EQ (out.tv_sec, 7);
  EXPECT_EQ (out.tv_usec, 7);
  mongo_bson_unref (b);
}

TEST (Bson, FindDoesNotRevisitPassedElements)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_int (b, "a", 1);
  mongo_bson_append_int (b, "b", 2);
  MongoBsonIter it;
  // The search runs forward only. "a" lies before "b", so looking for it from here reaches the end
  // without a match.
  ASSERT_TRUE (mongo_bson_iter_init_find (&it, b, "b"));
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 2);
  EXPECT_FALSE (mongo_bson_iter_find (&it, "a"));
  MongoBsonIter zero;
  // memset rather than an initializer, so that padding bytes are zero too and memcmp can compare
  // the whole struct. A failed find has to leave the iterator all zero, and a zeroed iterator
  // yields no further elements.
  memset (&zero, 0, sizeof zero);
  EXPECT_EQ (memcmp (&it, &zero, sizeof it), 0);
  EXPECT_FALSE (mongo_bson_iter_next (&it));
  mongo_bson_unref (b);
}

// A string value holding NUL bytes (U+0000, valid UTF-8 and valid BSON)
// reads whole: the value and its length cover every byte before the
// element's final NUL, the next element reads as it should, and the text
// form writes each NUL as an octal escape.  A byte that is not UTF-8 still
// ends the value, after NULs as anywhere else.
TEST (Bson, StringsHoldingNulReadWhole)
{
  struct Case {
    std::string text; // the bytes before the final NUL
    std::string value;
    const char *printed;
  };
  // The strings are given with explicit lengths because a literal alone would end at its first
  // NUL. In the last row 'b' is written \x62, since a plain b after \xff would be read as another
  // hex digit. Its value stops before 0xff, but keeps the NUL that precedes it.
  const Case cases[] = {
    { std::string ("x\0y", 3), std::string ("x\0y", 3), "\"x\\000y\"" },
    { std::string ("\0a", 2), std::string ("\0a", 2), "\"\\000a\"" },
    { std::string ("a\0", 2), std::string ("a\0", 2), "\"a\\000\"" },
    { std::string ("\0\0", 2), std::string ("\0\0", 2), "\"\\000\\000\"" },
    { std::string ("\xc3\xa9\0\xe2\x98\xba", 6), std::string ("\xc3\xa9\0\xe2\x98\xba", 6),
        "\"\\303\\251\\000\\342\\230\\272\"" },
    { std::string ("a\0\xff\x62", 4), std::string ("a\0", 2), "\"a\\000\"" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (hex (reinterpret_cast<const guint8 *> (c.text.data ()), c.text.size ()));
      std::vector<guint8> element = { 0x02, 's', 0 };
      // The length in a BSON string counts the final NUL: for "x\0y" it is 4, although the value
      // read back has length 3.
      const guint32 length = static_cast<guint32> (c.text.size () + 1);
      for (int i = 0; i < 4; i++)
        element.push_back (static_cast<guint8> (length >> (8 * i)));
      element.insert (element.end (), c.text.begin (), c.text.end ());
      element.push_back (0);
      // An int32 follows the string, so that a reader which took an inner NUL for the end of the
      // string would come out at the wrong place and miss the 9.
      element.insert (element.end (), { 0x10, 'n', 0, 9, 0, 0, 0 });
      std::vector<guint8> bytes (element.size () + 5, 0);
      std::copy (element.begin (), element.end (), bytes.begin () + 4);
      // One byte is enough for the length, as the largest of these documents has 26 bytes; the
      // other three stay zero. The last byte, zero as well, closes the document.
      bytes[0] = static_cast<guint8> (bytes.size ());
      MongoBson *b = mongo_bson_new_from_data (bytes.data (), bytes.size ());
      ASSERT_NE (b, nullptr);
      MongoBsonIter it;
      mongo_bson_iter_init (&it, b);
      ASSERT_TRUE (mongo_bson_iter_next (&it));
      gsize len = 99;
      const gchar *value = mongo_bson_iter_get_value_string (&it, &len);
      ASSERT_NE (value, nullptr);
      EXPECT_EQ (std::string (value, len), c.value);
      ASSERT_TRUE (mongo_bson_iter_next (&it));
      EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 9);
      // The text form agrees with the getter: it prints the valid part of the string and goes on
      // with the next element.
      EXPECT_EQ (text_of (b), std::string ("{ \"s\": ") + c.printed + ", \"n\": NumberLong(9) }");
      EXPECT_EQ (bytes_of (b), hex (bytes.data (), bytes.size ()));
      mongo_bson_unref (b);
    }
}

TEST (Bson, InvalidUtf8ReadsAsPrefixWithoutChangingTheDocument)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_string (b, "s", "abXcd");
  mongo_bson_append_int (b, "after", 9);
  // Changes the byte directly in the buffer, since 0xff cannot occur in UTF-8. The declared length
  // stays right, so only the text check is put to the test.
  guint8 *x = static_cast<guint8 *> (memchr (b->data, 'X', b->len));
  *x = 0xff;
  std::string before = bytes_of (b);
  MongoBsonIter it;
  mongo_bson_iter_init (&it, b);
  ASSERT_TRUE (mongo_bson_iter_next (&it));
  gsize len = 99;
  const gchar *s = mongo_bson_iter_get_value_string (&it, &len);
  // The value ends at the bad byte: "ab" from "ab\xff""cd". The length output matters here because
  // the buffer has no NUL after "ab", and the document must not get one, as the next check shows.
  EXPECT_EQ (std::string (s, len), "ab");
  EXPECT_EQ (bytes_of (b), before);
  ASSERT_TRUE (mongo_bson_iter_next (&it));
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 9);
  EXPECT_EQ (text_of (b), "{ \"s\": \"ab\", \"after\": NumberLong(9) }");
  EXPECT_EQ (bytes_of (b), before);
  mongo_bson_unref (b);
}

TEST (Bson, TextFormEscapesKeysAndStrings)
{
  MongoBson *b = mongo_bson_new_empty ();
  mongo_bson_append_string (b, "q\"k", "a\"b\x7f\xc3\xa9");
  mongo_bson_append_undefined (b, "u");
  // Quotes are escaped in keys and values alike. The byte 0x7f prints as \177, so control
  // characters do not reach the output as they are.
  EXPECT_EQ (text_of (b), "{ \"q\\\"k\": \"a\\\"b\\177\\303\\251\", \"u\": undefined }");
  mongo_bson_unref (b);
}

// Bytes placed right before an inaccessible page, so that any read past the
// end faults.
class Guarded {
public:
  // Maps two pages and closes the second to access. With pages of 4096 bytes, a document of 9
  // bytes starts at offset 4087 and its last byte is the last readable one. The bytes must fit in
  // one page.
  explicit Guarded (const std::vector<guint8> &bytes)
  {
    page_ = sysconf (_SC_PAGESIZE);
    base_ = static_cast<guint8 *> (
        mmap (nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect (base_ + page_, page_, PROT_NONE);
    guint8 *start = base_ + page_ - bytes.size ();
    memcpy (start, bytes.data (), bytes.size ());
    // The GByteArray is filled in by hand and lives inside this object, not on GLib's heap. It
    // serves for reading only: it must not be unreffed or grown.
    array_.data = start;
    array_.len = static_cast<guint> (bytes.size ());
  }
  ~Guarded ()
  {
    munmap (base_, 2 * page_);
  }
  // Lends the document; it is valid as long as this object lives.
  MongoBson *
  bson ()
  {
    return &array_;
  }

private:
  long page_;
  guint8 *base_;
  GByteArray array_;
};

// Puts the length word in front of the elements and the closing zero behind them, the five bytes
// added to the size. The elements themselves are taken unchecked, so a test can put malformed ones
// inside a correct frame.
std::vector<guint8>
doc_with (std::vector<guint8> elements)
{
  std::vector<guint8> out (elements.size () + 5, 0);
  std::copy (elements.begin (), elements.end (), out.begin () + 4);
  guint32 n = static_cast<guint32> (out.size ());
  memcpy (out.data (), &n, 4);
  return out;
}

TEST (Bson, MalformedDocumentsEndTheIterationInBounds)
{
  // Expected: the malformed documents hold an element of no known type.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Unknown type");
  struct Case {
    const char *name;
    std::vector<guint8> bytes;
    int readable; // elements read before the iteration ends
  };
  // Except for the first row the outer length is right and the damage lies inside an element: a
  // value shorter than its type needs, a string length of 100, 0 or -1, an embedded length of 64
  // with few bytes left, or one of 4 where 5 is the least. The row with type 5 has a whole int32
  // before it, so one element is read first.
  const std::vector<Case> table = {
    { "key without NUL", { 9, 0, 0, 0, 0x10, 'a', 'b', 'c', 'd' }, 0 },
    { "int32 cut short", doc_with ({ 0x10, 'a', 0, 1, 0 }), 0 },
    { "string length past end", doc_with ({ 2, 's', 0, 100, 0, 0, 0, 'x', 0 }), 0 },
    { "string length zero", doc_with ({ 2, 's', 0, 0, 0, 0, 0, 0 }), 0 },
    { "string negative length", doc_with ({ 2, 's', 0, 0xff, 0xff, 0xff, 0xff, 'x', 0 }), 0 },
    { "string without NUL", doc_with ({ 2, 's', 0, 2, 0, 0, 0, 'x', 'y' }), 0 },
    { "embedded past end", doc_with ({ 3, 'd', 0, 0x40, 0, 0, 0, 0 }), 0 },
    { "embedded too short", doc_with ({ 3, 'd', 0, 4, 0, 0, 0, 0 }), 0 },
    { "regex without options", doc_with ({ 0x0b, 'r', 0, 'a', 0 }), 0 },
    { "unknown type", doc_with ({ 0x10, 'a', 0, 1, 0, 0, 0, 5, 'b', 0, 1, 0, 0, 0, 0, 0 }), 1 },
    { "bad key", doc_with ({ 0x0a, 0xff, 0 }), 0 },
    { "object id cut short", doc_with ({ 7, 'o', 0, 1, 2, 3 }), 0 },
  };
  for (const auto &c : table)
    {
      Guarded g (c.bytes);
      MongoBsonIter it;
      mongo_bson_iter_init (&it, g.bson ());
      int read = 0;
      while (mongo_bson_iter_next (&it))
        read++;
      EXPECT_EQ (read, c.readable) << c.name;
      // The text form must cope with the same bytes: it returns a text for what could be read
      // instead of NULL, again without touching the closed page.
      gchar *text = mongo_bson_to_string (g.bson (), FALSE);
      EXPECT_NE (text, nullptr) << c.name;
      g_free (text);
    }
}

// The bytes of a string element of TEXT keyed "s", and of a null element
// keyed KEY.
std::vector<guint8>
string_element (const std::string &text)
{
  std::vector<guint8> out = { 0x02, 's', 0 };
  // Counts the final NUL, so the text "ab" declares 3. The loop writes the number lowest byte
  // first.
  const guint32 declared = static_cast<guint32> (text.size () + 1);
  for (int i = 0; i < 4; i++)
    out.push_back (static_cast<guint8> (declared >> (8 * i)));
  out.insert (out.end (), text.begin (), text.end ());
  out.push_back (0);
  return out;
}

std::vector<guint8>
null_element (const std::string &key)
{
  // 0x0a is the null type, which has no value bytes: the element is just the type and the key. The
  // key goes in unchecked, valid UTF-8 or not.
  std::vector<guint8> out = { 0x0a };
  out.insert (out.end (), key.begin (), key.end ());
  out.push_back (0);
  return out;
}

// Keys and string values of every length up to 64 bytes, with a byte
// above 127 (valid UTF-8 of two and of four bytes, a byte that is never
// UTF-8, a sequence cut short at the text's end) at every position, so
// that characters straddle every boundary of the blocks texts are read
// in: a key that is not UTF-8 ends the iteration, a valid one reads whole;
// a string reads as its longest valid prefix, the same when read again and
// through a copy of the iterator made before it was first read.  Each
// document ends at an inaccessible page, so that no read goes past it, in
// each of these layouts: the string first and a key after it that begins
// with a two-byte character (bytes above 127 right past the string's end);
// the string first and the text itself as the last key; the text as the
// key of an integer before the string, which ends the document; the text
// alone as a key, and the string alone (documents too short for a block).
TEST (Bson, TextsAreCheckedAtEveryLengthAndPosition)
{
  // In order: two bytes, four bytes, a byte that is never valid, and the first two bytes of a
  // three-byte sequence. The last becomes invalid by what follows it, a 'k' or the end of the
  // text.
  const std::string inserts[] = { "\xc3\xa9", "\xf0\x9f\x98\x80", "\xff", "\xe2\x98" };
  for (size_t length = 0; length <= 64; length++)
    for (size_t at = 0; at <= length; at++)
      for (const std::string &insert : inserts)
        {
          std::string text = std::string (length, 'k');
          // The insert is cut to the room left, so the length stays as chosen. With length 3 and
          // position 2 the four-byte character leaves only its first byte, giving an invalid text
          // with a valid prefix of 2. When the position equals the length the text stays plain
          // ASCII.
          if (at < length)
            text.replace (at, std::min (insert.size (), length - at), insert.substr (0, length - at));
          SCOPED_TRACE (hex (reinterpret_cast<const guint8 *> (text.data ()), text.size ()));
          const gchar *end = nullptr;
          // GLib's own check supplies the expected answer: whether the text is valid, and through
          // end how much of it is. For a valid text the prefix is the whole of it.
          const bool valid = g_utf8_validate (text.data (), static_cast<gssize> (text.size ()), &end);
          const size_t prefix = static_cast<size_t> (end - text.data ());
          // Two valid bytes in front do not change the verdict, so valid holds for this key as
          // well as for the text itself.
          const std::string after = "\xc3\xa9" + text;
          const std::vector<guint8> integer = { 0x12, 1, 2, 3, 4, 5, 6, 7, 8 };

          struct Layout {
            const char *name;
            std::vector<std::vector<guint8>> elements;
            int string_at; // which element is the string (-1: none)
            const std::string *key;
            int key_at; // which element has KEY (-1: none)
          };
          // Borrows the type and key from null_element, changes the type to int64 (0x12) and
          // appends the eight value bytes, leaving out the type byte that integer starts with.
          std::vector<guint8> keyed_integer = null_element (text);
          keyed_integer[0] = 0x12;
          keyed_integer.insert (keyed_integer.end (), integer.begin () + 1, integer.end ());
          const Layout layouts[] = {
            { "string, key after it", { string_element (text), null_element (after) }, 0, &after, 1 },
            { "string, text as the last key", { string_element (text), null_element (text) }, 0, &text, 1 },
            { "text keying an integer, string last", { keyed_integer, string_element (text) }, 1, &text, 0 },
            { "text as the only key", { null_element (text) }, -1, &text, 0 },
            { "string alone", { string_element (text) }, 0, nullptr, -1 },
          };
          for (const Layout &layout : layouts)
            {
              SCOPED_TRACE (layout.name);
              std::vector<guint8> elements;
              for (const auto &e : layout.elements)
                elements.insert (elements.end (), e.begin (), e.end ());
              Guarded g (doc_with (elements));
              MongoBsonIter it;
              mongo_bson_iter_init (&it, g.bson ());
              for (int i = 0; i < static_cast<int> (layout.elements.size ()); i++)
                {
                  // An invalid string still counts as an element and reads as its prefix, but an
                  // invalid key makes next return false and ends the walk.
                  const bool readable = i != layout.key_at || valid;
                  ASSERT_EQ (mongo_bson_iter_next (&it), readable) << "element " << i;
                  if (!readable)
                    break;
                  if (i == layout.key_at)
                    {
                      EXPECT_EQ (std::string (mongo_bson_iter_get_key (&it)), *layout.key);
                    }
                  if (i != layout.string_at)
                    continue;
                  // Copied before the first read of the value, so that the copy has to work out
                  // the length for itself.
                  MongoBsonIter copy = it;
                  gsize len = 99, again = 99, copied = 99;
                  const gchar *value = mongo_bson_iter_get_value_string (&it, &len);
                  EXPECT_EQ (std::string (value, len), text.substr (0, prefix));
                  mongo_bson_iter_get_value_string (&it, &again);
                  mongo_bson_iter_get_value_string (&copy, &copied);
                  EXPECT_EQ (again, len);
                  EXPECT_EQ (copied, len);
                }
              // Asks for the end only if the walk was not already cut off by an invalid key.
              if (layout.key_at < 0 || valid)
                {
                  EXPECT_FALSE (mongo_bson_iter_next (&it));
                }
            }
        }
}

TEST (Bson, RecursionStaysInsideTheEmbeddedDocument)
{
  // The inner document declares 12 bytes but holds a string that claims to
  // run on into the outer document.
  MongoBson *inner = mongo_bson_new_empty ();
  mongo_bson_append_int (inner, "a", 1);
  MongoBson *outer = mongo_bson_new_empty ();
  mongo_bson_append_bson (outer, "d", inner);
  mongo_bson_append_string (outer, "after", "tail");
  // Skips the outer length word (4), the type and key of "d" (3) and the inner length word (4),
  // which leads to the type byte of the inner int32.
  guint8 *type = static_cast<guint8 *> (memchr (outer->data + 4 + 3 + 4, 0x10, 4));
  ASSERT_NE (type, nullptr);
  *type = 2; // the int's 1 now reads as a string length running past the inner end
  MongoBsonIter it, child;
  ASSERT_TRUE (mongo_bson_iter_init_find (&it, outer, "d"));
  ASSERT_TRUE (mongo_bson_iter_recurse (&it, &child));
  // With length 1 the string would take the inner document's closing zero as its only byte. The
  // child must end there instead of reading on, and the outer iterator, which goes by the inner
  // document's declared length, still finds "after".
  EXPECT_FALSE (mongo_bson_iter_next (&child));
  ASSERT_TRUE (mongo_bson_iter_next (&it));
  EXPECT_TRUE (mongo_bson_iter_is_key (&it, "after"));
  mongo_bson_unref (inner);
  mongo_bson_unref (outer);
}

TEST (Bson, DeepNestingIsRefusedByTheTextForm)
{
  // Expected: the text form refuses the deep document with a warning.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "nested too deeply");
  MongoBson *doc = mongo_bson_new_empty ();
  // Wraps the document from the inside out, dropping each inner one once it has been appended. A
  // wrap adds 8 bytes (length 4, type 1, key 2, closing zero 1), so the result has only 5 + 2000 *
  // 8 = 16005 bytes: depth, not size, is what gets refused.
  for (int i = 0; i < 2000; i++)
    {
      MongoBson *outer = mongo_bson_new_empty ();
      mongo_bson_append_bson (outer, "d", doc);
      mongo_bson_unref (doc);
      doc = outer;
    }
  gchar *text = mongo_bson_to_string (doc, FALSE);
  EXPECT_EQ (text, nullptr);
  MongoBsonIter it;
  // The limit belongs to the text form. Stepping over the outermost element needs no recursion and
  // still works.
  mongo_bson_iter_init (&it, doc);
  EXPECT_TRUE (mongo_bson_iter_next (&it));
  mongo_bson_unref (doc);
}

TEST (ObjectId, TextAndHash)
{
  // NULL data gives an id of twelve zero bytes.
  MongoObjectId *zero = mongo_object_id_new_from_data (nullptr);
  gchar *text = mongo_object_id_to_string (zero);
  EXPECT_STREQ (text, "000000000000000000000000");
  g_free (text);
  // Pins the hash to a fixed number, so a change of the hash function does not go unnoticed.
  EXPECT_EQ (mongo_object_id_hash (zero), 1487062149u);
  // Upper-case digits are accepted but printed in lower case. The two texts refused below have 23
  // and 25 digits; exactly 24 are needed.
  MongoObjectId *id = mongo_object_id_new_from_string ("0123456789ABCDEF01234567");
  ASSERT_NE (id, nullptr);
  text = mongo_object_id_to_string (id);
  EXPECT_STREQ (text, "0123456789abcdef01234567");
  g_free (text);
  EXPECT_EQ (mongo_object_id_new_from_string ("0123456789abcdef0123456"), nullptr);
  EXPECT_EQ (mongo_object_id_new_from_string ("0123456789abcdef012345678"), nullptr);
  EXPECT_LT (mongo_object_id_compare (zero, id), 0);
  EXPECT_FALSE (mongo_object_id_equal (zero, id));
  MongoObjectId *copy = mongo_object_id_copy (id);
  EXPECT_TRUE (mongo_object_id_equal (copy, id));
  gsize len = 0;
  EXPECT_EQ (mongo_object_id_get_data (copy, &len)[1], 0x23);
  EXPECT_EQ (len, 12u);
  // Looking up the copy, which has another address, shows that hash and equality go by the bytes.
  // The set is created without a destroy function, so id is still the test's to free.
  GHashTable *set = g_hash_table_new (mongo_object_id_hash, mongo_object_id_equal);
  g_hash_table_add (set, id);
  EXPECT_TRUE (g_hash_table_contains (set, copy));
  g_hash_table_unref (set);
  EXPECT_EQ (mongo_object_id_copy (nullptr), nullptr);
  mongo_object_id_free (nullptr);
  mongo_clear_object_id (&copy);
  EXPECT_EQ (copy, nullptr);
  mongo_clear_object_id (nullptr);
  mongo_object_id_free (zero);
  mongo_object_id_free (id);
}

TEST (ObjectId, NewIdsShareMachineAndProcessAndCountUp)
{
  MongoObjectId *a = mongo_object_id_new ();
  MongoObjectId *b = mongo_object_id_new ();
  const guint8 *da = mongo_object_id_get_data (a, nullptr);
  const guint8 *db = mongo_object_id_get_data (b, nullptr);
  // Bytes 4 to 6 hold characters, not raw numbers: lower-case hex digits taken from a checksum
  // text.
  for (int i = 4; i < 7; i++)
    EXPECT_TRUE (g_ascii_isxdigit (da[i]) && !g_ascii_isupper (da[i]));
  // Three machine bytes and two process bytes are the same for both ids.
  EXPECT_EQ (memcmp (da + 4, db + 4, 5), 0);
  // The process part is the low 16 bits of the pid with the lower byte first, while the seconds
  // and the counter are stored highest byte first.
  guint16 pid = static_cast<guint16> (da[7] | (da[8] << 8));
  EXPECT_EQ (pid, static_cast<guint16> (getpid ()));
  guint32 ca = (da[9] << 16) | (da[10] << 8) | da[11];
  guint32 cb = (db[9] << 16) | (db[10] << 8) | db[11];
  // The counter has 24 bits, and the mask lets the check hold when it wraps from 0xffffff to 0. It
  // also relies on no other id being made between the two.
  EXPECT_EQ ((ca + 1) & 0xffffff, cb);
  guint32 seconds = (guint32 (da[0]) << 24) | (da[1] << 16) | (da[2] << 8) | da[3];
  // Leaves five seconds for the time between making the id and reading the clock.
  EXPECT_LE (std::abs (gint64 (seconds) - g_get_real_time () / G_USEC_PER_SEC), 5);
  // The machine part is the start of the MD5 text of the padded host name.
  char host[256] = {};
  // At most 255 bytes are filled, so the last stays zero. The checksum covers all 256 bytes,
  // padding included; hashing the name alone would give another result.
  gethostname (host, 255);
  gchar *md5 = g_compute_checksum_for_data (G_CHECKSUM_MD5, reinterpret_cast<guint8 *> (host), 256);
  EXPECT_EQ (memcmp (da + 4, md5, 3), 0);
  g_free (md5);
  mongo_object_id_free (a);
  mongo_object_id_free (b);
}

TEST (ObjectId, ForkedChildMakesIdsOfItsOwn)
{
  // The parent has made ids before forking; the child carries on from the
  // same counter, so only the process part keeps the two apart.
  MongoObjectId *before = mongo_object_id_new ();
  mongo_object_id_free (before);
  // The child sends its id back through a pipe, since memory it writes after fork is not visible
  // to the parent.
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  pid_t child = fork ();
  ASSERT_GE (child, 0);
  if (child == 0)
    {
      MongoObjectId *id = mongo_object_id_new ();
      ssize_t n = write (fds[1], mongo_object_id_get_data (id, nullptr), 12);
      // _exit ends the child at once, so it does not go on to run the remaining tests or the
      // parent's exit handlers and buffered output a second time.
      _exit (n == 12 ? 0 : 1);
    }
  // The parent closes its write end before reading. Otherwise a child that died without writing
  // would leave the read waiting for ever.
  close (fds[1]);
  guint8 theirs[12];
  ssize_t got = read (fds[0], theirs, sizeof theirs);
  close (fds[0]);
  int status = 0;
  // Reaps the child before the assertions, so that a failure there leaves no zombie behind.
  waitpid (child, &status, 0);
  ASSERT_EQ (got, 12);
  MongoObjectId *ours = mongo_object_id_new ();
  const guint8 *mine = mongo_object_id_get_data (ours, nullptr);
  // The process part must follow the process that makes the id: the child's own pid, not one
  // remembered from before the fork. Both pids are cut to 16 bits, as in the id.
  EXPECT_EQ (static_cast<guint16> (theirs[7] | (theirs[8] << 8)), static_cast<guint16> (child));
  EXPECT_EQ (static_cast<guint16> (mine[7] | (mine[8] << 8)), static_cast<guint16> (getpid ()));
  MongoObjectId *their_id = mongo_object_id_new_from_data (theirs);
  EXPECT_FALSE (mongo_object_id_equal (ours, their_id));
  mongo_object_id_free (their_id);
  mongo_object_id_free (ours);
}

TEST (ObjectId, BoxedTypes)
{
  EXPECT_STREQ (g_type_name (mongo_object_id_get_type ()), "MongoObjectId");
  EXPECT_STREQ (g_type_name (mongo_bson_get_type ()), "MongoBson");
  // The reference keeps the enum class loaded while its values are looked at, and is given back at
  // the end.
  GEnumClass *klass = static_cast<GEnumClass *> (g_type_class_ref (mongo_bson_type_get_type ()));
  EXPECT_STREQ (g_enum_get_value (klass, 0x12)->value_nick, "INT64");
  // The count guards against a type being added or dropped without this test being looked at
  // again.
  EXPECT_EQ (klass->n_values, 12u);
  g_type_class_unref (klass);
}

} // namespace
