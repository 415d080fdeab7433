/* The classifier ranks a trained name first.  */
#include <string.h>
#include <xemarvit/bayes.h>

int
main (void)
{
  BayesClassifier *c = bayes_classifier_new ();
  bayes_classifier_train (c, "spam", "buy now");
  bayes_classifier_train (c, "ham", "hello there");
  /* The word "buy" occurs in the spam text alone, so that name must head the list. */
  GList *guesses = bayes_classifier_guess (c, "buy");
  int ok = guesses != NULL && strcmp (bayes_guess_get_name (guesses->data), "spam") == 0;
  /* Frees the guesses together with their list. */
  g_list_free_full (guesses, (GDestroyNotify) bayes_guess_unref);
  g_object_unref (c);
  return ok ? 0 : 1;
}
