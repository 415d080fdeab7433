// The classifier: training, guessing, and the default tokenizer and
// combiner.
#include <xemarvit/bayes-classifier.h>
#include <xemarvit/bayes-storage-memory.h>

#include <glib/gi18n-lib.h>

#include <cmath>

/* The checks name their conditions the way this library always has,
 * without a space before the parenthesis. */
// clang-format off
#define CHECK_CLASSIFIER() g_return_if_fail (BAYES_IS_CLASSIFIER(classifier))
#define CHECK_CLASSIFIER_VAL(val) g_return_val_if_fail (BAYES_IS_CLASSIFIER(classifier), val)
#define CHECK_OPTIONAL_STORAGE() g_return_if_fail (!storage || BAYES_IS_STORAGE(storage))
// clang-format on

struct _BayesClassifierPrivate {
  BayesStorage *storage;
  BayesTokenizer tokenizer;
  gpointer tokenizer_data;
  GDestroyNotify tokenizer_notify;
  BayesCombiner combiner;
  gpointer combiner_data;
  GDestroyNotify combiner_notify;
};

namespace {

enum {
  PROP_0,
  PROP_STORAGE,
};

GParamSpec *storage_pspec;

/* The geometric means of the probabilities and of their complements,
 * taken through logarithms so that long texts do not underflow. */
gdouble
combine_geometric_mean (BayesClassifier *, BayesGuess **guesses, guint len, const gchar *, gpointer)
{
  gdouble log_complements = 0.0;
  gdouble log_probabilities = 0.0;
  for (guint i = 0; i < len; i++)
    {
      const gdouble p = bayes_guess_get_probability (guesses[i]);
      log_complements += std::log (1.0 - p);
      log_probabilities += std::log (p);
    }
  const gdouble a = std::exp (log_complements / len);
  const gdouble b = std::exp (log_probabilities / len);
  const gdouble p = 1.0 - a;
  const gdouble q = 1.0 - b;
  return ((p - q) / (p + q) + 1.0) * 0.5;
}

/* Falling probability; probabilities closer than 0.01 compare equal. */
gint
compare_guesses (gconstpointer a, gconstpointer b)
{
  const gdouble pa
      = bayes_guess_get_probability (const_cast<BayesGuess *> (static_cast<const BayesGuess *> (a)));
  const gdouble pb
      = bayes_guess_get_probability (const_cast<BayesGuess *> (static_cast<const BayesGuess *> (b)));
  return static_cast<gint> (std::trunc (100.0 * (pb - pa)));
}

void
set_combiner (BayesClassifier *self, BayesCombiner combiner, gpointer user_data, GDestroyNotify notify)
{
  BayesClassifierPrivate *priv = self->priv;
  if (priv->combiner_notify)
    priv->combiner_notify (priv->combiner_data);
  priv->combiner = combiner;
  priv->combiner_data = user_data;
  priv->combiner_notify = notify;
}

gchar **
tokenize (BayesClassifier *self, const gchar *text)
{
  return self->priv->tokenizer (text, self->priv->tokenizer_data);
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (BayesClassifier, bayes_classifier, G_TYPE_OBJECT)

static void
bayes_classifier_init (BayesClassifier *self)
{
  self->priv = static_cast<BayesClassifierPrivate *> (bayes_classifier_get_instance_private (self));
  self->priv->storage = bayes_storage_memory_new ();
  self->priv->tokenizer = bayes_tokenizer_word;
  set_combiner (self, combine_geometric_mean, NULL, NULL);
}

static void
bayes_classifier_finalize (GObject *object)
{
  BayesClassifier *self = BAYES_CLASSIFIER (object);
  BayesClassifierPrivate *priv = self->priv;
  if (priv->tokenizer_notify)
    priv->tokenizer_notify (priv->tokenizer_data);
  set_combiner (self, NULL, NULL, NULL);
  g_clear_object (&priv->storage);
  G_OBJECT_CLASS (bayes_classifier_parent_class)->finalize (object);
}

static void
bayes_classifier_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_STORAGE:
      bayes_classifier_set_storage (BAYES_CLASSIFIER (object), BAYES_STORAGE (g_value_get_object (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
bayes_classifier_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_STORAGE:
      g_value_set_object (value, BAYES_CLASSIFIER (object)->priv->storage);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
bayes_classifier_class_init (BayesClassifierClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = bayes_classifier_finalize;
  object_class->set_property = bayes_classifier_set_property;
  object_class->get_property = bayes_classifier_get_property;
  storage_pspec = g_param_spec_object ("storage", _ ("Storage"), _ ("The storage to use for tokens."),
      BAYES_TYPE_STORAGE, static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_property (object_class, PROP_STORAGE, storage_pspec);
}

BayesClassifier *
bayes_classifier_new (void)
{
  return BAYES_CLASSIFIER (g_object_new (BAYES_TYPE_CLASSIFIER, NULL));
}

void
bayes_classifier_train (BayesClassifier *classifier, const gchar *name, const gchar *text)
{
  CHECK_CLASSIFIER ();
  g_return_if_fail (name);
  g_return_if_fail (text);
  gchar **tokens = tokenize (classifier, text);
  if (!tokens)
    return;
  for (gchar **t = tokens; *t; t++)
    bayes_storage_add_token (classifier->priv->storage, name, *t);
  g_strfreev (tokens);
}

GList *
bayes_classifier_guess (BayesClassifier *classifier, const gchar *text)
{
  CHECK_CLASSIFIER_VAL (NULL);
  g_return_val_if_fail (text, NULL);
  BayesClassifierPrivate *priv = classifier->priv;
  gchar **tokens = tokenize (classifier, text);
  if (!tokens)
    return NULL;
  gchar **names = bayes_storage_get_names (priv->storage);
  GList *result = NULL;
  for (gchar **name = names; name && *name; name++)
    {
      GList *per_token = NULL;
      for (gchar **t = tokens; *t; t++)
        per_token = g_list_prepend (
            per_token, bayes_guess_new (*t, bayes_storage_get_token_probability (priv->storage, *name, *t)));
      if (!per_token)
        continue;
      per_token = g_list_sort (g_list_reverse (per_token), compare_guesses);
      GPtrArray *array = g_ptr_array_new ();
      for (GList *l = per_token; l; l = l->next)
        g_ptr_array_add (array, l->data);
      const gdouble p = priv->combiner (
          classifier, reinterpret_cast<BayesGuess **> (array->pdata), array->len, *name, priv->combiner_data);
      g_ptr_array_free (array, TRUE);
      g_list_free_full (per_token, reinterpret_cast<GDestroyNotify> (bayes_guess_unref));
      result = g_list_prepend (result, bayes_guess_new (*name, p));
    }
  g_strfreev (names);
  g_strfreev (tokens);
  return g_list_sort (g_list_reverse (result), compare_guesses);
}

BayesStorage *
bayes_classifier_get_storage (BayesClassifier *classifier)
{
  CHECK_CLASSIFIER_VAL (NULL);
  return classifier->priv->storage;
}

void
bayes_classifier_set_storage (BayesClassifier *classifier, BayesStorage *storage)
{
  CHECK_CLASSIFIER ();
  CHECK_OPTIONAL_STORAGE ();
  BayesClassifierPrivate *priv = classifier->priv;
  BayesStorage *replacement = storage ? BAYES_STORAGE (g_object_ref (storage)) : bayes_storage_memory_new ();
  g_clear_object (&priv->storage);
  priv->storage = replacement;
  g_object_notify_by_pspec (G_OBJECT (classifier), storage_pspec);
}

void
bayes_classifier_set_tokenizer (
    BayesClassifier *classifier, BayesTokenizer tokenizer, gpointer user_data, GDestroyNotify notify)
{
  CHECK_CLASSIFIER ();
  g_return_if_fail (tokenizer || (!user_data && !notify));
  BayesClassifierPrivate *priv = classifier->priv;
  if (priv->tokenizer_notify)
    priv->tokenizer_notify (priv->tokenizer_data);
  priv->tokenizer = tokenizer ? tokenizer : bayes_tokenizer_word;
  priv->tokenizer_data = user_data;
  priv->tokenizer_notify = notify;
}

gchar **
bayes_tokenizer_word (const gchar *text, gpointer)
{
  static GRegex *gWordRegex;
  static gsize compiled;
  g_return_val_if_fail (text != NULL, NULL);
  if (g_once_init_enter (&compiled))
    {
      gWordRegex = g_regex_new ("\\w+", G_REGEX_OPTIMIZE, static_cast<GRegexMatchFlags> (0), NULL);
      g_assert (gWordRegex);
      g_once_init_leave (&compiled, 1);
    }
  GPtrArray *tokens = g_ptr_array_new ();
  GMatchInfo *match = NULL;
  g_regex_match (gWordRegex, text, static_cast<GRegexMatchFlags> (0), &match);
  while (g_match_info_matches (match))
    {
      g_ptr_array_add (tokens, g_match_info_fetch (match, 0));
      g_match_info_next (match, NULL);
    }
  g_match_info_free (match);
  g_ptr_array_add (tokens, NULL);
  return reinterpret_cast<gchar **> (g_ptr_array_free (tokens, FALSE));
}
