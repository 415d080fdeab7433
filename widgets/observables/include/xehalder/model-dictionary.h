/* Dictionaries of the observable data model: string keys, each with a
 * reference whose value can change.  The simple dictionary has a fixed key
 * set: keys are added until the first look-up, after which only the values
 * of existing keys may be set. */
#ifndef XEHALDER_MODEL_DICTIONARY_H
#define XEHALDER_MODEL_DICTIONARY_H

#include <xehalder/model-reference.h>

G_BEGIN_DECLS

/* The abstract dictionary: a subclass implements the three class methods,
 * which the calls below dispatch to. */
#define MODEL_TYPE_DICTIONARY (model_dictionary_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelDictionary, model_dictionary, MODEL, DICTIONARY, ModelObject)

struct _ModelDictionaryClass {
  ModelObjectClass parent_class;

  ModelReference *(*get_reference) (ModelDictionary *dictionary, const gchar *key);
  ModelObject *(*get_value) (ModelDictionary *dictionary, const gchar *key);
  gchar **(*list_keys) (ModelDictionary *dictionary, guint *n_keys);
};

/* A dictionary that holds its keys and values itself and changes only
 * through the setters below.  Dictionaries, like lists, are not locked:
 * use each from one thread; "changed" of a key's reference runs in the
 * thread that sets it. */
#define MODEL_TYPE_SIMPLE_DICTIONARY (model_simple_dictionary_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    ModelSimpleDictionary, model_simple_dictionary, MODEL, SIMPLE_DICTIONARY, ModelDictionary)

struct _ModelSimpleDictionaryClass {
  ModelDictionaryClass parent_class;
};

/**
 * model_dictionary_get_reference:
 *
 * The reference of @key's value (unref it), or NULL for a missing key.
 *
 * Returns: (transfer full) (nullable): the reference
 */
ModelReference *model_dictionary_get_reference (ModelDictionary *dictionary, const gchar *key);
/**
 * model_dictionary_get_value:
 *
 * A new reference to @key's current value, or NULL.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
ModelObject *model_dictionary_get_value (ModelDictionary *dictionary, const gchar *key);
/**
 * model_dictionary_list_keys:
 * @n_keys: (out) (optional): where the n keys is put
 *
 * A newly allocated, NULL-terminated array of copies of all keys
 * (g_strfreev it); their number goes to @n_keys when it is not NULL.
 *
 * Returns: (transfer full) (array length=n_keys zero-terminated=1): the keys
 */
gchar **model_dictionary_list_keys (ModelDictionary *dictionary, guint *n_keys);

/**
 * model_simple_dictionary_new:
 *
 * A new empty dictionary (transfer full, g_object_unref).
 *
 * Returns: (transfer full): the new simple dictionary
 */
ModelSimpleDictionary *model_simple_dictionary_new (void);
/* Sets @key to @value (NULL for none).  A changeable key's reference keeps
 * the dictionary alive; a key that is not changeable keeps its last value
 * in its reference once the dictionary is gone. */
/**
 * model_simple_dictionary_set:
 * @value: (nullable): the value, or NULL
 */
void model_simple_dictionary_set (
    ModelSimpleDictionary *simple, const gchar *key, ModelObject *value, gboolean changeable);
/**
 * model_simple_dictionary_set_string:
 */
void model_simple_dictionary_set_string (
    ModelSimpleDictionary *simple, const gchar *key, const gchar *value, gboolean changeable);
/**
 * model_simple_dictionary_set_integer:
 */
void model_simple_dictionary_set_integer (
    ModelSimpleDictionary *simple, const gchar *key, gint value, gboolean changeable);
/**
 * model_simple_dictionary_set_boolean:
 */
void model_simple_dictionary_set_boolean (
    ModelSimpleDictionary *simple, const gchar *key, gboolean value, gboolean changeable);
/**
 * model_simple_dictionary_set_float:
 */
void model_simple_dictionary_set_float (
    ModelSimpleDictionary *simple, const gchar *key, gdouble value, gboolean changeable);

G_END_DECLS

#endif
