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
 * @dictionary: a #ModelDictionary
 * @key: the key
 *
 * The reference of @key's value (unref it), or NULL for a missing key.
 *
 * Returns: (transfer full) (nullable): the reference
 */
ModelReference *model_dictionary_get_reference (ModelDictionary *dictionary, const gchar *key);
/**
 * model_dictionary_get_value:
 * @dictionary: a #ModelDictionary
 * @key: the key
 *
 * A new reference to @key's current value, or NULL.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
ModelObject *model_dictionary_get_value (ModelDictionary *dictionary, const gchar *key);
/**
 * model_dictionary_list_keys:
 * @dictionary: a #ModelDictionary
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
/**
 * model_simple_dictionary_set:
 * @simple: a #ModelSimpleDictionary
 * @key: the key, copied
 * @value: (nullable): the value, or NULL
 * @changeable: %TRUE when the key's value may change later; its reference then
 *   keeps the dictionary alive
 *
 * Sets @key to @value (NULL for none).  A changeable key's reference keeps the
 * dictionary alive; a key that is not changeable keeps its last value in its
 * reference once the dictionary is gone.
 */
void model_simple_dictionary_set (
    ModelSimpleDictionary *simple, const gchar *key, ModelObject *value, gboolean changeable);
/**
 * model_simple_dictionary_set_string:
 * @simple: a #ModelSimpleDictionary
 * @key: the key, copied
 * @value: the string, copied into a new #ModelString; not NULL
 * @changeable: %TRUE when the key's value may change later
 *
 * Sets @key to a string value, as model_simple_dictionary_set() does.
 */
void model_simple_dictionary_set_string (
    ModelSimpleDictionary *simple, const gchar *key, const gchar *value, gboolean changeable);
/**
 * model_simple_dictionary_set_integer:
 * @simple: a #ModelSimpleDictionary
 * @key: the key, copied
 * @value: the integer, held in a new #ModelInteger
 * @changeable: %TRUE when the key's value may change later
 *
 * Sets @key to an integer value, as model_simple_dictionary_set() does.
 */
void model_simple_dictionary_set_integer (
    ModelSimpleDictionary *simple, const gchar *key, gint value, gboolean changeable);
/**
 * model_simple_dictionary_set_boolean:
 * @simple: a #ModelSimpleDictionary
 * @key: the key, copied
 * @value: the boolean, held in a new #ModelBoolean
 * @changeable: %TRUE when the key's value may change later
 *
 * Sets @key to a boolean value, as model_simple_dictionary_set() does.
 */
void model_simple_dictionary_set_boolean (
    ModelSimpleDictionary *simple, const gchar *key, gboolean value, gboolean changeable);
/**
 * model_simple_dictionary_set_float:
 * @simple: a #ModelSimpleDictionary
 * @key: the key, copied
 * @value: the number, held in a new #ModelFloat
 * @changeable: %TRUE when the key's value may change later
 *
 * Sets @key to a floating-point value, as model_simple_dictionary_set()
 * does.
 */
void model_simple_dictionary_set_float (
    ModelSimpleDictionary *simple, const gchar *key, gdouble value, gboolean changeable);

G_END_DECLS

#endif
