/* Where a classifier keeps its token counts: an interface with one count
 * per (name, token) pair, the totals per name and over all names, and the
 * probability that a token means a name. */
#ifndef XEMARVIT_BAYES_STORAGE_H
#define XEMARVIT_BAYES_STORAGE_H

#include <glib-object.h>

G_BEGIN_DECLS

#define BAYES_TYPE_STORAGE (bayes_storage_get_type ())
#define BAYES_STORAGE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), BAYES_TYPE_STORAGE, BayesStorage))
#define BAYES_IS_STORAGE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), BAYES_TYPE_STORAGE))
#define BAYES_STORAGE_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), BAYES_TYPE_STORAGE, BayesStorageInterface))

/* Where a classifier keeps its counts.  An implementation provides all
 * four methods, which back the functions below and are called
 * synchronously by the classifier. */
typedef struct _BayesStorage BayesStorage;
typedef struct _BayesStorageInterface BayesStorageInterface;
struct _BayesStorageInterface {
  GTypeInterface parent_iface;
  void (*add_token_count) (BayesStorage *storage, const gchar *name, const gchar *token, guint count);
  gchar **(*get_names) (BayesStorage *storage);
  guint (*get_token_count) (BayesStorage *storage, const gchar *name, const gchar *token);
  gdouble (*get_token_probability) (BayesStorage *storage, const gchar *name, const gchar *token);
};
GType bayes_storage_get_type (void) G_GNUC_CONST;

/**
 * bayes_storage_add_token_count:
 * @storage: a #BayesStorage
 * @name: the name the token was seen under
 * @token: the token
 * @count: how many occurrences to add, not 0
 *
 * Adds @count (non-zero) occurrences of @token under @name.
 */
void bayes_storage_add_token_count (
    BayesStorage *storage, const gchar *name, const gchar *token, guint count);
/**
 * bayes_storage_add_token:
 * @storage: a #BayesStorage
 * @name: the name the token was seen under
 * @token: the token
 *
 * Adds one occurrence of @token under @name.
 */
void bayes_storage_add_token (BayesStorage *storage, const gchar *name, const gchar *token);
/**
 * bayes_storage_get_names:
 * @storage: a #BayesStorage
 *
 * The known names as a new NULL-terminated vector (free with g_strfreev).
 *
 * Returns: (transfer full) (array zero-terminated=1): the names
 */
gchar **bayes_storage_get_names (BayesStorage *storage);
/**
 * bayes_storage_get_token_count:
 * @storage: a #BayesStorage
 * @name: (nullable): the name, or NULL for all names
 * @token: (nullable): the token, or NULL for all tokens
 *
 * The count of @token under @name; a NULL @name means all names, a NULL
 * @token all tokens (one of them must be given).
 */
guint bayes_storage_get_token_count (BayesStorage *storage, const gchar *name, const gchar *token);
/**
 * bayes_storage_get_token_probability:
 * @storage: a #BayesStorage
 * @name: the name the token would mean
 * @token: the token
 *
 * The probability in [0, 1] that @token means @name; 0 when the token
 * says nothing about the name.
 */
gdouble bayes_storage_get_token_probability (BayesStorage *storage, const gchar *name, const gchar *token);

G_END_DECLS

#endif
