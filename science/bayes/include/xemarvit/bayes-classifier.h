/* A naive Bayes text classifier: trained with texts labelled by a name, it
 * ranks the known names for a new text, each with a probability. */
#ifndef XEMARVIT_BAYES_CLASSIFIER_H
#define XEMARVIT_BAYES_CLASSIFIER_H

#include <xemarvit/bayes-guess.h>
#include <xemarvit/bayes-storage.h>

G_BEGIN_DECLS

#define BAYES_TYPE_CLASSIFIER (bayes_classifier_get_type ())
#define BAYES_CLASSIFIER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), BAYES_TYPE_CLASSIFIER, BayesClassifier))
#define BAYES_IS_CLASSIFIER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), BAYES_TYPE_CLASSIFIER))

/* The classifier GObject (unref it).  Training and guessing run
 * synchronously on the calling thread; the tokenizer and combiner are
 * called from them.  It takes no locks: use a classifier from one thread at
 * a time. */
typedef struct _BayesClassifier BayesClassifier;
typedef struct _BayesClassifierClass BayesClassifierClass;
typedef struct _BayesClassifierPrivate BayesClassifierPrivate;
struct _BayesClassifier {
  GObject parent_instance;
  BayesClassifierPrivate *priv;
};
struct _BayesClassifierClass {
  GObjectClass parent_class;
};

/**
 * BayesTokenizer:
 * @text: the text to split
 * @user_data: (closure): the data given with the tokenizer
 *
 * Splits @text into tokens.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): a new
 *   NULL-terminated vector of the tokens, freed by the classifier with
 *   g_strfreev; NULL means no tokens
 */
typedef gchar **(*BayesTokenizer) (const gchar *text, gpointer user_data);

/* Combines the @len per-token guesses of @name (each named after its
 * token) into the name's probability. */
typedef gdouble (*BayesCombiner) (
    BayesClassifier *classifier, BayesGuess **guesses, guint len, const gchar *name, gpointer user_data);

/**
 * bayes_classifier_new:
 *
 * A classifier with the word tokenizer, the geometric-mean combiner and a
 * new memory storage.
 *
 * Returns: (transfer full): the classifier
 */
BayesClassifier *bayes_classifier_new (void);
GType bayes_classifier_get_type (void) G_GNUC_CONST;
/**
 * bayes_classifier_train:
 * @classifier: a #BayesClassifier
 * @name: the name the text belongs to (a category, for example "spam")
 * @text: the text whose tokens are counted
 *
 * Counts every token of @text (repeats included) under @name.
 */
void bayes_classifier_train (BayesClassifier *classifier, const gchar *name, const gchar *text);
/**
 * bayes_classifier_guess:
 * @classifier: a #BayesClassifier
 * @text: the text to classify
 *
 * A new list of new guesses (free with g_list_free_full and
 * bayes_guess_unref), one per known name, sorted by falling probability;
 * empty when @text has no tokens.
 *
 * Returns: (transfer full) (element-type BayesGuess) (nullable): the guesses,
 *   NULL when there are none
 */
GList *bayes_classifier_guess (BayesClassifier *classifier, const gchar *text);
/**
 * bayes_classifier_get_storage:
 * @classifier: a #BayesClassifier
 *
 * The storage is owned by the classifier.
 *
 * Returns: (transfer none): the storage
 */
BayesStorage *bayes_classifier_get_storage (BayesClassifier *classifier);
/**
 * bayes_classifier_set_storage:
 * @classifier: a #BayesClassifier
 * @storage: (nullable): the storage, or NULL
 *
 * Uses @storage (a new reference is kept), or a new memory storage when
 * @storage is NULL.
 */
void bayes_classifier_set_storage (BayesClassifier *classifier, BayesStorage *storage);
/**
 * bayes_classifier_set_tokenizer:
 * @classifier: a #BayesClassifier
 * @tokenizer: (nullable) (scope notified) (closure user_data) (destroy notify): the
 *   tokenizer, or NULL
 * @user_data: (nullable): data for @tokenizer
 * @notify: (nullable): releases @user_data
 *
 * Installs @tokenizer, or the word tokenizer when it is NULL; the previous
 * tokenizer's @notify is called with its @user_data first.
 */
void bayes_classifier_set_tokenizer (
    BayesClassifier *classifier, BayesTokenizer tokenizer, gpointer user_data, GDestroyNotify notify);

/**
 * bayes_tokenizer_word:
 * @text: the text to split
 * @user_data: (nullable): unused
 *
 * The default tokenizer: every match of the regular expression \w+, in
 * order, without case folding.
 *
 * Returns: (transfer full) (array zero-terminated=1): the tokens
 */
gchar **bayes_tokenizer_word (const gchar *text, gpointer user_data);

G_END_DECLS

#endif
