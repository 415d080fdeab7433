/* A guess of the classifier: a name (a category, or a token while the
 * classifier combines the probabilities of one name's tokens) with its
 * probability.  Reference counted; references may be taken and dropped
 * from any thread. */
#ifndef XEMARVIT_BAYES_GUESS_H
#define XEMARVIT_BAYES_GUESS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A name and its probability: an immutable, reference-counted boxed type
 * that may be shared between threads. */
#define BAYES_TYPE_GUESS (bayes_guess_get_type ())
typedef struct _BayesGuess BayesGuess;
GType bayes_guess_get_type (void) G_GNUC_CONST;

/**
 * bayes_guess_new:
 * @name: the name guessed (copied)
 * @probability: its probability, clamped into [0, 1]
 *
 * A new guess holding a copy of @name; @probability is clamped into
 * [0, 1].
 *
 * Returns: (transfer full): the guess
 */
BayesGuess *bayes_guess_new (const gchar *name, gdouble probability);
/**
 * bayes_guess_ref:
 * @guess: a #BayesGuess
 *
 * Takes a new reference to @guess.
 *
 * Returns: (transfer full): @guess
 */
BayesGuess *bayes_guess_ref (BayesGuess *guess);
/**
 * bayes_guess_unref: (skip)
 * @guess: a #BayesGuess, whose reference the caller gives up; the last one frees it
 *
 * C only: Python releases the records it holds itself.
 */
void bayes_guess_unref (BayesGuess *guess);
/**
 * bayes_guess_get_name:
 * @guess: a #BayesGuess
 *
 * The name is owned by the guess.
 *
 * Returns: (transfer none): the name
 */
const gchar *bayes_guess_get_name (BayesGuess *guess);
/**
 * bayes_guess_get_probability:
 * @guess: a #BayesGuess
 *
 * The guess's probability, in [0, 1].
 */
gdouble bayes_guess_get_probability (BayesGuess *guess);

G_END_DECLS

#endif
