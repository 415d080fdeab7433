// The classifier, its memory storage, the word tokenizer and guesses.
#include <xemarvit/bayes.h>

#include <gtest/gtest.h>

#include "log-capture.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything the library logs while in scope.
struct LogCatcher : LogCapture {
  // Takes the log domain "Bayes" at all levels; the mask is cast because C++ does not turn an
  // integer into the flags type by itself.
  LogCatcher () : LogCapture ("Bayes", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK))
  {
  }
};

using Ranking = std::vector<std::pair<std::string, double>>;

// Copies the guesses into plain values before releasing the list, since the names belong to the
// guesses. A NULL list, which is an empty GList, gives an empty ranking.
Ranking
guess (BayesClassifier *c, const char *text)
{
  Ranking out;
  GList *list = bayes_classifier_guess (c, text);
  for (GList *l = list; l; l = l->next)
    {
      BayesGuess *g = static_cast<BayesGuess *> (l->data);
      out.emplace_back (bayes_guess_get_name (g), bayes_guess_get_probability (g));
    }
  g_list_free_full (list, reinterpret_cast<GDestroyNotify> (bayes_guess_unref));
  return out;
}

// Runs the word tokenizer alone, without a classifier. The loop reads the first element at once,
// so the tokenizer must return an array even for a text without words.
std::vector<std::string>
words (const char *text)
{
  std::vector<std::string> out;
  gchar **tokens = bayes_tokenizer_word (text, nullptr);
  for (gchar **t = tokens; *t; t++)
    out.emplace_back (*t);
  g_strfreev (tokens);
  return out;
}

// Both names hold two tokens, so the total is 4. For "buy", spam has r = 1 / 2 and e = 0, giving p
// = 1, limited to 0.9999; ham has r = 0 and e = 1 / 2, giving p = 0, raised to 0.0001. With a
// single token the combined value equals p.
TEST (Classifier, TrainedNameWinsAndTheOtherLoses)
{
  BayesClassifier *c = bayes_classifier_new ();
  bayes_classifier_train (c, "spam", "buy now");
  bayes_classifier_train (c, "ham", "hello there");
  Ranking r = guess (c, "buy");
  ASSERT_EQ (r.size (), 2u);
  EXPECT_EQ (r[0].first, "spam");
  EXPECT_NEAR (r[0].second, 0.9999, 1e-12);
  EXPECT_EQ (r[1].first, "ham");
  EXPECT_NEAR (r[1].second, 0.0001, 1e-12);

  // Repeating a token keeps the geometric mean where it is, however long
  // the text grows.
  std::string many;
  // Four hundred factors of 0.0001 are far below the smallest double, so a plain product would end
  // as 0; the expected values hold only if the mean is formed without that underflow.
  for (int i = 0; i < 400; i++)
    many += "buy ";
  r = guess (c, many.c_str ());
  ASSERT_EQ (r.size (), 2u);
  EXPECT_NEAR (r[0].second, 0.9999, 1e-9);
  EXPECT_NEAR (r[1].second, 0.0001, 1e-9);
  g_object_unref (c);
}

TEST (Classifier, NoTokensGiveNoGuessesAndTheUndecidedBandGivesZero)
{
  BayesClassifier *c = bayes_classifier_new ();
  EXPECT_TRUE (guess (c, "buy").empty ()) << "nothing trained";
  // Both names own "x" equally: r = 1 / 1 and e = 1 / 1 give p = 0.5, inside the undecided band,
  // so the token counts as 0.0 and the combined value is 0 too.
  bayes_classifier_train (c, "a", "x");
  bayes_classifier_train (c, "b", "x");
  // Names are trained by now, so the empty results come from texts that hold no word.
  EXPECT_TRUE (guess (c, "").empty ());
  EXPECT_TRUE (guess (c, "?! -- ...").empty ());
  Ranking r = guess (c, "x");
  ASSERT_EQ (r.size (), 2u);
  EXPECT_EQ (r[0].second, 0.0);
  EXPECT_EQ (r[1].second, 0.0);
  // A token never seen says nothing either.
  r = guess (c, "unknown");
  ASSERT_EQ (r.size (), 2u);
  EXPECT_EQ (r[0].second, 0.0);
  g_object_unref (c);
}

/* The probabilities worked out from the counts alone, with products and
 * powers, for a corpus where every case of the formula comes up. */
double
reference_token_probability (const std::map<std::string, std::map<std::string, int>> &corpus,
    const std::string &name, const std::string &token)
{
  // The letters match those in the storage: c is the name's total, b the total of all names, d the
  // token's count under the name and n its count under all names.
  double c = 0, b = 0, d = 0, n = 0;
  for (const auto &[label, counts] : corpus)
    for (const auto &[t, k] : counts)
      {
        b += k;
        if (label == name)
          c += k;
        if (t == token)
          {
            n += k;
            if (label == name)
              d += k;
          }
      }
  double r = std::min (1.0, d / std::max (1.0, b - c));
  double e = c == 0 ? 1.0 : std::min (1.0, (n - d) / c);
  // Stands in for the storage's NaN check: a token seen nowhere has e and r both 0.
  if (e + r == 0)
    return 0;
  double p = r / (e + r);
  if (std::fabs (p - 0.5) < 0.1)
    return 0;
  return std::min (0.9999, std::max (0.0001, p));
}

// Sport has 8 tokens, politics 7 and weather 3, 18 in total. "team" occurs twice in sport and once
// in politics, so for sport r = 2 / 10, e = 1 / 8 and p is about 0.615, just outside the undecided
// band; for politics r = 1 / 11, e = 2 / 7 and p is about 0.241.
TEST (Classifier, ProbabilitiesFollowTheCountsOfEveryName)
{
  const std::vector<std::pair<const char *, const char *>> training = {
    { "sport", "ball goal goal team win" },
    { "sport", "team match ball" },
    { "politics", "vote law team" },
    { "politics", "vote vote debate law" },
    { "weather", "rain wind sun" },
  };
  std::map<std::string, std::map<std::string, int>> corpus;
  BayesClassifier *c = bayes_classifier_new ();
  for (const auto &[name, text] : training)
    {
      bayes_classifier_train (c, name, text);
      // The reference corpus is built with the same tokenizer as the classifier uses, so a
      // difference in the results points to the arithmetic and not to the splitting.
      for (const auto &w : words (text))
        corpus[name][w]++;
    }
  for (const char *text : { "goal team vote", "rain law", "ball ball debate", "team", "sun sun wind match" })
    {
      Ranking r = guess (c, text);
      ASSERT_EQ (r.size (), 3u) << text;
      std::map<std::string, double> expected;
      for (const auto &[name, counts] : corpus)
        {
          std::vector<double> p;
          for (const auto &w : words (text))
            p.push_back (reference_token_probability (corpus, name, w));
          // P is one minus the geometric mean of 1 - p, Q one minus that of p; the last step maps
          // their balance from -1..1 to 0..1. The texts here all contain words, so the root's
          // divisor is not 0.
          double prod_complement = 1, prod = 1;
          for (double x : p)
            {
              prod_complement *= 1 - x;
              prod *= x;
            }
          double P = 1 - std::pow (prod_complement, 1.0 / p.size ());
          double Q = 1 - std::pow (prod, 1.0 / p.size ());
          expected[name] = ((P - Q) / (P + Q) + 1) * 0.5;
        }
      for (size_t i = 0; i < r.size (); i++)
        {
          EXPECT_NEAR (r[i].second, expected[r[i].first], 1e-9) << text << " " << r[i].first;
          if (i > 0)
            {
              // The order is checked in whole hundredths: a later guess may exceed the one before
              // it by 0.009, which truncates to 0, but not by 0.02, which gives 2.
              EXPECT_LT (std::trunc (100 * (r[i].second - r[i - 1].second)), 1) << text;
            }
        }
    }
  g_object_unref (c);
}

// Case is kept, underscores and digits belong to words, and letters beyond ASCII do not split one.
// Text with punctuation alone gives no words.
TEST (Tokenizer, WordsInOrderWithoutCaseFolding)
{
  // The same matches as Python's re.findall (r"\w+", text).
  const std::vector<std::pair<const char *, std::vector<std::string>>> cases = {
    { "Buy buy, BUY!", { "Buy", "buy", "BUY" } },
    { "snake_case and x2 9", { "snake_case", "and", "x2", "9" } },
    { "grüße, Ελλάδα — ok", { "grüße", "Ελλάδα", "ok" } },
    { "  ... ", {} },
  };
  for (const auto &[text, expected] : cases)
    EXPECT_EQ (words (text), expected) << text;
}

// Counts its calls through the user data, which shows that the pointer reaches the tokenizer. The
// new array is the caller's to free.
gchar **
split_on_comma (const gchar *text, gpointer data)
{
  ++*static_cast<int *> (data);
  return g_strsplit (text, ",", -1);
}

// NULL in place of an array stands for "no tokens" and must be accepted by training and guessing
// alike.
gchar **
no_tokens (const gchar *, gpointer)
{
  return nullptr;
}

// Serves both as the destroy notify of tokenizer data and as a signal handler; the latter works
// because a swapped connection passes the user data first.
void
count_notify (gpointer data)
{
  ++*static_cast<int *> (data);
}

TEST (Classifier, TokenizersAreReplacedAndTheirDataReleased)
{
  BayesClassifier *c = bayes_classifier_new ();
  int calls = 0, notified = 0;
  bayes_classifier_set_tokenizer (c, split_on_comma, &calls, nullptr);
  bayes_classifier_set_tokenizer (c, split_on_comma, &calls, nullptr);
  // Splitting at commas gives "a b" twice and "c" once, three tokens; the words "a" and "b" must
  // not appear by themselves. One call shows that the replaced tokenizer was not run as well.
  bayes_classifier_train (c, "n", "a b,a b,c");
  EXPECT_EQ (calls, 1);
  BayesStorage *s = bayes_classifier_get_storage (c);
  EXPECT_EQ (bayes_storage_get_token_count (s, "n", "a b"), 2u);
  EXPECT_EQ (bayes_storage_get_token_count (s, "n", "a"), 0u);

  bayes_classifier_set_tokenizer (c, no_tokens, &notified, count_notify);
  bayes_classifier_train (c, "n", "anything");
  // Still the three tokens trained with commas.
  EXPECT_EQ (bayes_storage_get_token_count (s, "n", nullptr), 3u)
      << "a tokenizer without tokens trains nothing";
  EXPECT_TRUE (guess (c, "a b").empty ());
  EXPECT_EQ (notified, 0);

  // A NULL tokenizer restores the default words and releases the data of the one before, here
  // raising the count to 1.
  bayes_classifier_set_tokenizer (c, nullptr, nullptr, nullptr);
  EXPECT_EQ (notified, 1) << "the previous notify runs on replacement";
  bayes_classifier_train (c, "n", "a b");
  EXPECT_EQ (bayes_storage_get_token_count (s, "n", "a"), 1u) << "back to words";

  bayes_classifier_set_tokenizer (c, no_tokens, &notified, count_notify);
  g_object_unref (c);
  EXPECT_EQ (notified, 2) << "and when the classifier goes";
}

// x holds "t" three times and "u" once, y holds "t" once. So x totals 4, "t" totals 4 over both
// names, and an unknown name or pair counts 0 instead of failing.
TEST (Storage, MemoryCountsPerNameAndOverall)
{
  BayesStorage *s = bayes_storage_memory_new ();
  bayes_storage_add_token_count (s, "x", "t", 3);
  bayes_storage_add_token (s, "x", "u");
  bayes_storage_add_token (s, "y", "t");
  EXPECT_EQ (bayes_storage_get_token_count (s, "x", "t"), 3u);
  EXPECT_EQ (bayes_storage_get_token_count (s, "x", nullptr), 4u);
  EXPECT_EQ (bayes_storage_get_token_count (s, nullptr, "t"), 4u);
  EXPECT_EQ (bayes_storage_get_token_count (s, "z", "t"), 0u);
  EXPECT_EQ (bayes_storage_get_token_count (s, "y", "u"), 0u);
  EXPECT_EQ (bayes_storage_get_token_probability (s, "z", "t"), 0.0);
  gchar **names = bayes_storage_get_names (s);
  ASSERT_EQ (g_strv_length (names), 2u);
  // Looked up by content, because the storage promises no order of names.
  EXPECT_TRUE (g_strv_contains (names, "x"));
  EXPECT_TRUE (g_strv_contains (names, "y"));
  g_strfreev (names);
  g_object_unref (s);
}

TEST (Classifier, StorageIsSharedReplacedOrRenewed)
{
  BayesClassifier *c = bayes_classifier_new ();
  BayesStorage *mine = bayes_storage_memory_new ();
  bayes_storage_add_token (mine, "spam", "buy");
  bayes_storage_add_token (mine, "ham", "hello");
  int notified = 0;
  g_signal_connect_swapped (c, "notify::storage", G_CALLBACK (count_notify), &notified);
  bayes_classifier_set_storage (c, mine);
  EXPECT_EQ (bayes_classifier_get_storage (c), mine);
  // One reference is the test's and one the classifier's.
  EXPECT_EQ (G_OBJECT (mine)->ref_count, 2u);
  EXPECT_EQ (guess (c, "buy")[0].first, "spam");

  bayes_classifier_set_storage (c, nullptr);
  EXPECT_EQ (G_OBJECT (mine)->ref_count, 1u);
  // After a reset to NULL the getter hands out a new memory storage, not NULL, and the old one has
  // lost the classifier's reference.
  BayesStorage *fresh = bayes_classifier_get_storage (c);
  EXPECT_TRUE (BAYES_IS_STORAGE_MEMORY (fresh));
  EXPECT_NE (fresh, mine);
  EXPECT_TRUE (guess (c, "buy").empty ());

  g_object_set (c, "storage", mine, nullptr);
  BayesStorage *back = nullptr;
  g_object_get (c, "storage", &back, nullptr);
  EXPECT_EQ (back, mine);
  // Reading an object property returns a reference of its own, which has to be dropped or the
  // final count of 1 would be off.
  g_object_unref (back);
  // Two calls of the setter and one g_object_set make three notifications.
  EXPECT_EQ (notified, 3);

  GParamSpec *pspec = g_object_class_find_property (G_OBJECT_GET_CLASS (c), "storage");
  EXPECT_STREQ (g_param_spec_get_nick (pspec), "Storage");
  EXPECT_STREQ (g_param_spec_get_blurb (pspec), "The storage to use for tokens.");
  g_object_unref (c);
  EXPECT_EQ (G_OBJECT (mine)->ref_count, 1u);
  g_object_unref (mine);
}

TEST (Guess, ProbabilityIsClampedAndReferencesCount)
{
  const std::vector<std::pair<double, double>> cases = { { 1.5, 1.0 }, { -0.2, 0.0 }, { 0.25, 0.25 } };
  for (const auto &[given, stored] : cases)
    {
      BayesGuess *g = bayes_guess_new ("n", given);
      EXPECT_EQ (bayes_guess_get_probability (g), stored);
      bayes_guess_unref (g);
    }
  BayesGuess *g = bayes_guess_new ("name", 0.5);
  BayesGuess *copy = static_cast<BayesGuess *> (g_boxed_copy (BAYES_TYPE_GUESS, g));
  // The boxed copy function is bayes_guess_ref, so the copy is the same pointer; freeing it drops
  // one reference and the name stays readable.
  EXPECT_EQ (copy, g);
  g_boxed_free (BAYES_TYPE_GUESS, copy);
  EXPECT_STREQ (bayes_guess_get_name (g), "name");
  bayes_guess_unref (g);
}

// The expected texts are the conditions exactly as the library spells them, spacing included, so
// rewording a check there breaks this test.
TEST (Preconditions, AreReportedWithTheirConditions)
{
  LogCatcher log;
  BayesClassifier *c = bayes_classifier_new ();
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  bayes_classifier_train (c, nullptr, "x");
  EXPECT_TRUE (log.saw_failed_check ("name"));
  bayes_classifier_train (c, "n", nullptr);
  EXPECT_TRUE (log.saw_failed_check ("text"));
  // reinterpret_cast passes the wrong type on silently; GLib's cast macro would log a warning of
  // its own.
  EXPECT_EQ (bayes_classifier_guess (reinterpret_cast<BayesClassifier *> (other), "x"), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("BAYES_IS_CLASSIFIER(classifier)"));
  bayes_classifier_set_storage (c, reinterpret_cast<BayesStorage *> (other));
  EXPECT_TRUE (log.saw_failed_check ("!storage || BAYES_IS_STORAGE(storage)"));
  int data = 0;
  // User data without a tokenizer is refused, since nothing would use it.
  bayes_classifier_set_tokenizer (c, nullptr, &data, nullptr);
  EXPECT_TRUE (log.saw_failed_check ("tokenizer || (!user_data && !notify)"));
  bayes_storage_add_token_count (bayes_classifier_get_storage (c), "n", "t", 0);
  EXPECT_TRUE (log.saw_failed_check ("count"));
  EXPECT_EQ (bayes_storage_get_token_count (bayes_classifier_get_storage (c), nullptr, nullptr), 0u);
  EXPECT_TRUE (log.saw_failed_check ("name || token"));
  EXPECT_EQ (bayes_storage_get_names (reinterpret_cast<BayesStorage *> (other)), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("BAYES_IS_STORAGE(storage)"));
  bayes_guess_unref (nullptr);
  EXPECT_TRUE (log.saw_failed_check ("guess != NULL"));
  g_object_unref (other);
  g_object_unref (c);
}

} // namespace
