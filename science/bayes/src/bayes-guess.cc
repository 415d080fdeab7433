// Guesses: a name with its probability, reference counted.
#include <xemarvit/bayes-guess.h>

// The name is the guess's own copy and is freed with the last reference.
struct _BayesGuess {
  gint ref_count;
  gdouble probability;
  gchar *name;
};

G_DEFINE_BOXED_TYPE (BayesGuess, bayes_guess, bayes_guess_ref, bayes_guess_unref)

BayesGuess *
bayes_guess_new (const gchar *name, gdouble probability)
{
  BayesGuess *guess = g_new0 (BayesGuess, 1);
  guess->ref_count = 1;
  // Input outside 0 to 1 is pulled in: 1.5 is stored as 1.0 and -0.2 as 0.0.
  guess->probability = CLAMP (probability, 0.0, 1.0);
  guess->name = g_strdup (name);
  return guess;
}

BayesGuess *
bayes_guess_ref (BayesGuess *guess)
{
  g_return_val_if_fail (guess != NULL, NULL);
  g_return_val_if_fail (guess->ref_count > 0, NULL);
  g_atomic_int_inc (&guess->ref_count);
  return guess;
}

void
bayes_guess_unref (BayesGuess *guess)
{
  g_return_if_fail (guess != NULL);
  g_return_if_fail (guess->ref_count > 0);
  // The atomic decrement lets one thread alone see zero, so the name and the struct are freed
  // once.
  if (g_atomic_int_dec_and_test (&guess->ref_count))
    {
      g_free (guess->name);
      g_free (guess);
    }
}

// The text belongs to the guess; copy it before dropping the reference.
const gchar *
bayes_guess_get_name (BayesGuess *guess)
{
  g_return_val_if_fail (guess != NULL, NULL);
  return guess->name;
}

gdouble
bayes_guess_get_probability (BayesGuess *guess)
{
  g_return_val_if_fail (guess != NULL, 0.0);
  return guess->probability;
}
