// The simple dictionary: its fixed key set, its references and their
// lifetimes.
#include <xehalder/model-dictionary.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model-test-support.h"

using model_test::Counter;
using model_test::ExpectCritical;
using model_test::Watch;

namespace {

// Checks the simple dictionary by setting keys, reading them back through the base dictionary
// calls and dropping object references in a chosen order. The last argument of the setters says
// whether a key stays changeable, and that flag decides whether a reference to the key holds the
// dictionary or only the value. Weak-pointer watches show the moment an object ends, and scoped
// guards count signals or expect criticals. References are released by hand, so a missed or extra
// unref in a test would upset its lifetime checks.
ModelDictionary *
as_dictionary (ModelSimpleDictionary *simple)
{
  return MODEL_DICTIONARY (simple);
}

// The look-up returns a reference of its own, dropped here after the text has been copied, because
// the peeked characters belong to the value. A null value and a value that is no string give
// different markers, so a failure tells them apart.
std::string
string_at (ModelDictionary *dictionary, const char *key)
{
  ModelObject *v = model_dictionary_get_value (dictionary, key);
  if (!v)
    return "<none>";
  std::string s = MODEL_IS_STRING (v) ? model_string_peek (v) : "<other>";
  g_object_unref (v);
  return s;
}

TEST (ModelSimpleDictionary, KeysAreFixedByTheFirstLookUp)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  model_simple_dictionary_set_string (simple, "a", "1", FALSE);
  model_simple_dictionary_set_string (simple, "b", "2", FALSE);
  // This look-up closes the key set: "c" is refused below, although the same call before this line
  // would have added it.
  EXPECT_EQ (string_at (as_dictionary (simple), "a"), "1");
  {
    // The guard checks for its message when it is destroyed, so the braces confine the expectation
    // to the one refused call.
    ExpectCritical c ("Model", "key `c' does not exist in the dictionary and new keys may not be "
                               "added after the dictionary has been used");
    model_simple_dictionary_set_string (simple, "c", "3", FALSE);
  }
  // The FALSE flag does not make a key read-only. After the look-up only new keys are refused, and
  // "b" still goes from "2" to "two".
  model_simple_dictionary_set_string (simple, "b", "two", FALSE);
  EXPECT_EQ (string_at (as_dictionary (simple), "b"), "two");
  guint n = 0;
  gchar **keys = model_dictionary_list_keys (as_dictionary (simple), &n);
  // The refused "c" left nothing behind, and the count does not include the NULL that ends the
  // vector.
  EXPECT_EQ (n, 2u);
  EXPECT_EQ (g_strv_length (keys), 2u);
  g_strfreev (keys);
  {
    ExpectCritical c ("Model", "key `c' is not in the dictionary");
    EXPECT_EQ (model_dictionary_get_value (as_dictionary (simple), "c"), nullptr);
  }
  {
    ExpectCritical c ("Model", "key `c' is not in the dictionary");
    EXPECT_EQ (model_dictionary_get_reference (as_dictionary (simple), "c"), nullptr);
  }
  g_object_unref (simple);
}

TEST (ModelSimpleDictionary, ListingKeysDoesNotFixThem)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  model_simple_dictionary_set_integer (simple, "a", 1, FALSE);
  // The count pointer may be NULL. The vector is freed unread because only the effect of listing
  // matters: "b" must still be accepted afterwards.
  g_strfreev (model_dictionary_list_keys (as_dictionary (simple), NULL));
  model_simple_dictionary_set_integer (simple, "b", 2, FALSE);
  guint n = 0;
  g_strfreev (model_dictionary_list_keys (as_dictionary (simple), &n));
  EXPECT_EQ (n, 2u);
  g_object_unref (simple);

  simple = model_simple_dictionary_new ();
  // An empty dictionary gives a real vector holding just its NULL terminator, so the caller frees
  // it like any other.
  gchar **keys = model_dictionary_list_keys (as_dictionary (simple), &n);
  EXPECT_EQ (n, 0u);
  EXPECT_EQ (keys[0], nullptr);
  g_strfreev (keys);
  g_object_unref (simple);
}

// The keys come bucket by bucket (37 buckets by the key's string hash,
// h = h * 33 + c from 5381, top bit cleared), in the order they were added
// within a bucket.
TEST (ModelSimpleDictionary, ListsKeysBucketByBucket)
{
  std::vector<std::string> added;
  // 7919 shares no factor with 1000, so the 200 numbers are distinct, and they come out of order:
  // 0, 919, 838 and so on.
  for (int i = 0; i < 200; i++)
    added.push_back ("key" + std::to_string (i * 7919 % 1000));
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  for (const auto &k : added)
    model_simple_dictionary_set_integer (simple, k.c_str (), 0, FALSE);

  auto bucket = [] (const std::string &key) {
    // Taking the remainder after each step keeps the hash to 32 bits even where unsigned long is
    // wider. For a key "a" this gives 5381 * 33 + 97 = 177670, which falls in bucket 33.
    unsigned long h = 5381;
    for (unsigned char c : key)
      h = (h * 33 + c) % 4294967296UL;
    return (h % 2147483648UL) % 37;
  };
  std::vector<std::string> expected = added;
  // The sort has to be stable: 200 keys in 37 buckets must share some, and keys of one bucket are
  // expected in the order they were added.
  std::stable_sort (expected.begin (), expected.end (),
      [&] (const std::string &x, const std::string &y) { return bucket (x) < bucket (y); });
  guint n = 0;
  gchar **keys = model_dictionary_list_keys (as_dictionary (simple), &n);
  // A wrong count has to stop the test here, since the loop below uses n to index the expected
  // keys.
  ASSERT_EQ (n, expected.size ());
  for (guint i = 0; i < n; i++)
    EXPECT_EQ (keys[i], expected[i]) << i;
  g_strfreev (keys);
  for (const auto &k : added)
    {
      ModelObject *v = model_dictionary_get_value (as_dictionary (simple), k.c_str ());
      ASSERT_NE (v, nullptr) << k;
      g_object_unref (v);
    }
  g_object_unref (simple);
}

TEST (ModelSimpleDictionary, SettingAHeldKeyEmitsEveryTime)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  ModelObject *value = model_float_new (0.25);
  model_simple_dictionary_set (simple, "k", value, TRUE);
  model_simple_dictionary_set_boolean (simple, "other", TRUE, TRUE);
  // Both calls return the same object but each adds a reference, so one can be dropped while the
  // other stays in use.
  ModelReference *reference = model_dictionary_get_reference (as_dictionary (simple), "k");
  ModelReference *again = model_dictionary_get_reference (as_dictionary (simple), "k");
  EXPECT_EQ (reference, again);
  g_object_unref (again);
  {
    // The counter keeps a plain pointer to the reference, so this scope must end and disconnect it
    // before the reference is released.
    Counter changed (reference, "changed");
    model_simple_dictionary_set (simple, "k", value, TRUE);
    EXPECT_EQ (changed.count, 1) << "the same object emits too";
    model_simple_dictionary_set (simple, "k", value, TRUE);
    EXPECT_EQ (changed.count, 2);
    model_simple_dictionary_set_boolean (simple, "other", FALSE, TRUE);
    EXPECT_EQ (changed.count, 2);
    // NULL is a legal value. The key stays, its reference yields null without a critical, and a
    // value of another type can follow: "k" goes from float to nothing to integer.
    model_simple_dictionary_set (simple, "k", NULL, TRUE);
    EXPECT_EQ (changed.count, 3);
    EXPECT_EQ (model_reference_get_value (reference), nullptr);
    model_simple_dictionary_set_integer (simple, "k", 9, TRUE);
    ModelObject *v = model_reference_get_value (reference);
    EXPECT_EQ (model_integer_get (v), 9);
    g_object_unref (v);
  }
  g_object_unref (value);
  g_object_unref (reference);
  g_object_unref (simple);
}

TEST (ModelSimpleDictionary, ChangeableKeysKeepTheDictionaryAlive)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  Watch dictionary (simple);
  model_simple_dictionary_set_string (simple, "k", "v", TRUE);
  ModelReference *reference = model_dictionary_get_reference (as_dictionary (simple), "k");
  // The test gives up its only strong reference. The pointer stays usable below just because the
  // reference to the changeable key holds the dictionary.
  g_object_unref (simple);
  EXPECT_TRUE (dictionary.alive ());
  // Still the dictionary's value: setting it shows through the reference.
  model_simple_dictionary_set_string (simple, "k", "w", TRUE);
  ModelObject *v = model_reference_get_value (reference);
  EXPECT_STREQ (model_string_peek (v), "w");
  g_object_unref (v);
  // Releasing the reference drops the last hold, and the dictionary ends with it.
  g_object_unref (reference);
  EXPECT_FALSE (dictionary.alive ());
}

TEST (ModelSimpleDictionary, FixedKeysOutliveTheDictionary)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  Watch dictionary (simple);
  model_simple_dictionary_set_string (simple, "k", "last", FALSE);
  model_simple_dictionary_set_string (simple, "other", "x", FALSE);
  ModelReference *reference = model_dictionary_get_reference (as_dictionary (simple), "k");
  ModelObject *v = model_reference_get_value (reference);
  Watch value (v);
  // With the test's own reference gone, the watch tells whether the dictionary or the key's
  // reference still holds the value.
  g_object_unref (v);
  // A reference to a fixed key does not hold the dictionary, so it ends here and `simple` must not
  // be used again. The value is now read through the reference alone.
  g_object_unref (simple);
  EXPECT_FALSE (dictionary.alive ());
  EXPECT_TRUE (value.alive ()) << "the reference took the value over";
  v = model_reference_get_value (reference);
  EXPECT_STREQ (model_string_peek (v), "last");
  g_object_unref (v);
  g_object_unref (reference);
  EXPECT_FALSE (value.alive ());
}

TEST (ModelSimpleDictionary, ChangingTheChangeableFlagMovesTheHold)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  Watch dictionary (simple);
  model_simple_dictionary_set_integer (simple, "k", 1, FALSE);
  ModelReference *reference = model_dictionary_get_reference (as_dictionary (simple), "k");
  {
    Counter changed (reference, "changed");
    // The flag changes on a key that already has a reference. Value and flag together give one
    // emission, not two.
    model_simple_dictionary_set_integer (simple, "k", 2, TRUE);
    EXPECT_EQ (changed.count, 1);
  }
  g_object_unref (simple);
  EXPECT_TRUE (dictionary.alive ()) << "now changeable: held";
  {
    // The reference lets go of the dictionary, which ends at once; the
    // reference keeps the value it was given last.
    Counter changed (reference, "changed");
    // `simple` is unusable once this call returns, yet the emission must still reach the counter
    // connected to the reference.
    model_simple_dictionary_set_integer (simple, "k", 3, FALSE);
    EXPECT_EQ (changed.count, 1);
  }
  EXPECT_FALSE (dictionary.alive ());
  ModelObject *v = model_reference_get_value (reference);
  EXPECT_EQ (model_integer_get (v), 3);
  g_object_unref (v);
  g_object_unref (reference);
}

TEST (ModelSimpleDictionary, ReleasesItsValues)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  ModelObject *first = model_string_new ("first");
  Watch first_alive (first);
  model_simple_dictionary_set (simple, "k", first, FALSE);
  // The dictionary is now the only owner of the first value, so replacing it must end it.
  g_object_unref (first);
  model_simple_dictionary_set_string (simple, "k", "second", FALSE);
  EXPECT_FALSE (first_alive.alive ());
  ModelObject *second = model_dictionary_get_value (as_dictionary (simple), "k");
  Watch second_alive (second);
  g_object_unref (second);
  g_object_unref (simple);
  EXPECT_FALSE (second_alive.alive ());
}

TEST (ModelSimpleDictionary, ArgumentChecks)
{
  ModelSimpleDictionary *simple = model_simple_dictionary_new ();
  {
    ExpectCritical c ("Model", "*MODEL_IS_SIMPLE_DICTIONARY (simple)*");
    // The NULL value is allowed, so the NULL dictionary is the only fault in this call.
    model_simple_dictionary_set (NULL, "k", NULL, FALSE);
  }
  {
    ExpectCritical c ("Model", "*key != NULL*");
    model_simple_dictionary_set (simple, NULL, NULL, FALSE);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_DICTIONARY (dictionary)*");
    EXPECT_EQ (model_dictionary_get_value (NULL, "k"), nullptr);
  }
  {
    ExpectCritical c ("Model", "*key != NULL*");
    EXPECT_EQ (model_dictionary_get_reference (as_dictionary (simple), NULL), nullptr);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_DICTIONARY (dictionary)*");
    // A refused call returns null, unlike a listing of an empty dictionary, which returns an empty
    // vector.
    EXPECT_EQ (model_dictionary_list_keys (NULL, NULL), nullptr);
  }
  g_object_unref (simple);
}

} // namespace
